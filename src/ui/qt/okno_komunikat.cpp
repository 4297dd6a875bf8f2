/*
 * Implements the Qt message window: a modal dialog with an icon, read-only rich text built from
 * the program's markup, and a centred row of buttons, sized from the text's widest line and the
 * screen width. TKomunikatyQt::Pokaz builds it on the GUI thread under an owner chosen by
 * WlascicielKomunikatu, runs it, and returns the pressed button. The close box, Escape and Alt+F4
 * are refused, so the answer always comes from a button unless the window is ended from outside.
 * TWlascicielKomunikatow sets the shared owner pointer for the next message in a scope, and
 * ZamknijKomunikatyOkna and ZamknijOknaModalne end open windows by handing each its closing
 * answer.
 */
#include "ui/qt/okno_komunikat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"
#include "ui/qt/okno_glowne.h"
#include "ui/qt/watek_gui.h"
#include "ui/znaczniki.h"

namespace ramvel {
namespace {

// The text starts 55 px from the left, past the 32 px icon at x 10; the button row adds 45 px
// below the text row.
constexpr int kLewyTekstu = 55;
constexpr int kGoraTekstu = 10;
constexpr int kWysokoscPrzyciskow = 45;

QWidget*& WlascicielTeraz() {
    static QWidget* okno = nullptr;  // GUI thread only
    return okno;
}

// Picks the answer for a window ended without a click: Anuluj if offered, else Nie, else the given
// default. For example {Tak, Nie, Anuluj} gives Anuluj, and {OK} gives the default.
TKomPrzycisk KonczacaSposrod(const std::vector<TKomPrzycisk>& przyciski, TKomPrzycisk domyslny) {
    for (const TKomPrzycisk p : {TKomPrzycisk::Anuluj, TKomPrzycisk::Nie})
        if (std::find(przyciski.begin(), przyciski.end(), p) != przyciski.end())
            return p;
    return domyslny;
}

QWidget* WlascicielKomunikatu() {
    // Taken by the one message asked in its scope: a message the worker shows
    // meanwhile (the question's loop runs its calls) is not that window's.
    if (QWidget* okno = std::exchange(WlascicielTeraz(), nullptr))
        return okno;
    // Otherwise the modal window in front, then the main window, then the active window; when all
    // are null the message becomes a top-level window.
    if (QWidget* modalne = QApplication::activeModalWidget())
        return modalne;
    if (QWidget* glowne = OknoGlowne())
        return glowne;
    return QApplication::activeWindow();
}

// Anuluj is 5 px wider than the other buttons; these widths set the row's width and the buttons'
// positions.
int SzerokoscPrzycisku(TKomPrzycisk p) { return p == TKomPrzycisk::Anuluj ? 70 : 65; }

QStyle::StandardPixmap IkonaPrzycisku(TKomPrzycisk p) {
    switch (p) {
        case TKomPrzycisk::Tak: return QStyle::SP_DialogYesButton;
        case TKomPrzycisk::Nie:
        // Nie and Anuluj share the cancel icon.
        case TKomPrzycisk::Anuluj: return QStyle::SP_DialogCancelButton;
        case TKomPrzycisk::OK: return QStyle::SP_DialogOkButton;
    }
    // Reached only for a value the switch does not list.
    return QStyle::SP_DialogOkButton;
}

QStyle::StandardPixmap IkonaRodzaju(TKomRodzaj r) {
    switch (r) {
        case TKomRodzaj::Pytanie: return QStyle::SP_MessageBoxQuestion;
        case TKomRodzaj::Blad: return QStyle::SP_MessageBoxCritical;
        case TKomRodzaj::Informacja: return QStyle::SP_MessageBoxInformation;
    }
    // Reached only for a kind the switch does not list.
    return QStyle::SP_MessageBoxInformation;
}

// Windows colours are 0x00BBGGRR; system colours map onto the palette.
QColor KolorQt(uint32_t kolor) {
    // The default marker takes the palette's text colour, so the text follows the theme.
    if (kolor == kKolorDomyslny)
        return QApplication::palette().color(QPalette::WindowText);
    // With the high byte all ones, the low byte is read as an index: the listed ones map onto
    // palette roles, any other onto the text colour.
    if ((kolor & 0xFF000000u) == 0xFF000000u) {
        switch (kolor & 0xFF) {
            case 5: return QApplication::palette().color(QPalette::Base);
            case 13: return QApplication::palette().color(QPalette::Highlight);
            case 14: return QApplication::palette().color(QPalette::HighlightedText);
            case 15: return QApplication::palette().color(QPalette::Button);
            case 17: return QApplication::palette().color(QPalette::PlaceholderText);
            default: return QApplication::palette().color(QPalette::WindowText);
        }
    }
    // Otherwise the low byte is red, the next green and the next blue: 0x000000FF gives pure red,
    // 0x00FF0000 pure blue.
    return QColor(kolor & 0xFF, (kolor >> 8) & 0xFF, (kolor >> 16) & 0xFF);
}

QFont CzcionkaKomunikatu(const TTekstZeZnacznikami& tekst) {
    QFont czcionka = QApplication::font();
    // The Windows default face is not on Linux; the program's own font stands in.
    if (tekst.Czcionka != "MS Sans Serif")
        czcionka.setFamily(QString::fromStdString(tekst.Czcionka));
    if (tekst.Rozmiar > 0)
        czcionka.setPointSize(tekst.Rozmiar + 1);
    return czcionka;
}

// A rough score used only to pick the widest line: the character count plus 8, 16 or 24 for a run
// of one, two, or three or more tabs. For example "ab\t\tc" scores 5 + 16 = 21.
int WagaLinii(const QString& linia) {
    int waga = linia.size();
    if (linia.contains("\t\t\t"))
        waga += 24;
    else if (linia.contains("\t\t"))
        waga += 16;
    else if (linia.contains('\t'))
        waga += 8;
    return waga;
}

// Extra pixels added to the measured width of the widest line: 40, 80 or 120 by the longest tab
// run, as in WagaLinii.
int DodatekTabulatorow(const QString& linia) {
    if (linia.contains("\t\t\t"))
        return 120;
    if (linia.contains("\t\t"))
        return 80;
    if (linia.contains('\t'))
        return 40;
    return 0;
}

}  // namespace

void WypelnijTekstKomunikatu(QTextEdit* pole, const std::string& tresc) {
    const TTekstZeZnacznikami tekst = RozbierzZnaczniki(tresc);
    pole->setFont(CzcionkaKomunikatu(tekst));
    // The document's default font follows the widget's, so text in it and the measuring in
    // DopasujTekst start from the same face and size.
    pole->document()->setDefaultFont(pole->font());
    // Each call replaces the whole content.
    pole->clear();
    QTextCursor kursor(pole->document());
    for (const auto& kawalek : tekst.Kawalki) {
        // A chunk marked as a new paragraph opens a block with its own alignment; other chunks
        // continue the current block.
        if (kawalek.NowyAkapit) {
            QTextBlockFormat akapit;
            akapit.setAlignment(kawalek.Wyrownanie == TWyrownanie::Prawo     ? Qt::AlignRight
                                : kawalek.Wyrownanie == TWyrownanie::Srodek ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft);
            kursor.insertBlock(akapit);
        }
        // Every chunk gets a full format of its own, so no style carries over from the chunk
        // before it.
        QTextCharFormat format;
        format.setFontWeight(kawalek.Styl.Pogrubienie ? QFont::Bold : QFont::Normal);
        format.setFontItalic(kawalek.Styl.Kursywa);
        format.setFontUnderline(kawalek.Styl.Podkreslenie);
        format.setFontStrikeOut(kawalek.Styl.Przekreslenie);
        format.setForeground(KolorQt(kawalek.Styl.Kolor));
        kursor.insertText(QString::fromStdString(kawalek.Tekst), format);
    }
}

TOknoKomunikat::TOknoKomunikat(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski,
                               TKomPrzycisk domyslny, TKomRodzaj rodzaj, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FWynik(TKomPrzycisk::Tak) {
    setModal(true);
    setWindowTitle(QString::fromUtf8(TytulKomunikatu(rodzaj)));
    const QIcon ikona = style()->standardIcon(IkonaRodzaju(rodzaj));
    setWindowIcon(ikona);

    auto* obrazek = new QLabel(this);
    obrazek->setPixmap(ikona.pixmap(32, 32));
    obrazek->setGeometry(10, 10, 32, 32);

    FTekst = new QTextEdit(this);
    FTekst->setObjectName("tekst");
    FTekst->setReadOnly(true);
    FTekst->setFrameStyle(QFrame::NoFrame);
    // No scroll bars: DopasujTekst sizes the text to fit, and only a clipped Informacja turns the
    // vertical one back on.
    FTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTekst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No wrapping until DopasujTekst sets the final width.
    FTekst->setLineWrapMode(QTextEdit::NoWrap);
    // No focus, so Tab moves among the buttons only and the focus mark stays on a button.
    FTekst->setFocusPolicy(Qt::NoFocus);
    FTekst->viewport()->setCursor(Qt::ArrowCursor);
    FTekst->document()->setDocumentMargin(0);
    QPalette paleta = FTekst->palette();
    // The text area takes the button colour as its background and so blends into the dialog.
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    FTekst->setPalette(paleta);
    FTekst->installEventFilter(this);

    // Button row width: buttons plus 10 between each two.
    int szerokoscPrzyciskow = 0;
    bool domyslnyJest = false;
    for (const auto p : przyciski) {
        szerokoscPrzyciskow += SzerokoscPrzycisku(p);
        domyslnyJest = domyslnyJest || p == domyslny;
    }
    // For Tak, Nie and Anuluj: 65 + 65 + 70 + 2 × 10 = 220.
    if (!przyciski.empty())
        szerokoscPrzyciskow += 10 * static_cast<int>(przyciski.size() - 1);
    // A default that is not among the buttons falls back to Tak here; FDomyslny then stays null
    // and no button takes the focus.
    FWynik = domyslnyJest ? domyslny : TKomPrzycisk::Tak;
    FKonczaca = KonczacaSposrod(przyciski, FWynik);

    // At least 245 px (300 minus the left offset), or the buttons' width once that reaches 300;
    // 220 px of buttons gives 245.
    const int szerokoscTekstu = szerokoscPrzyciskow >= 300 ? szerokoscPrzyciskow : 300 - kLewyTekstu;
    // A provisional 90 px height; DopasujTekst sets the final size.
    FTekst->setGeometry(kLewyTekstu, kGoraTekstu, szerokoscTekstu, 100 - kGoraTekstu);

    WypelnijTekstKomunikatu(FTekst, tresc);
    const QScreen* ekran = rodzic && rodzic->screen() ? rodzic->screen() : QApplication::primaryScreen();
    // Without any screen, a 1024 by 768 area stands in.
    const QRect obszar = ekran ? ekran->availableGeometry() : QRect(0, 0, 1024, 768);
    DopasujTekst(static_cast<int>(przyciski.size()), obszar.width());

    // The left offset, the text, and 15 px on the right.
    const int szerokoscOkna = kLewyTekstu + FTekst->width() + 15;
    // At least 50 px, so the 32 px icon at y 10 fits whatever the text's height.
    const int wysokoscWiersza = std::max(FTekst->height() + 10, 50);
    int wysokoscOkna = wysokoscWiersza + kWysokoscPrzyciskow;

    // Buttons centred in their row.
    const int lewyPrzyciskow = (szerokoscOkna - szerokoscPrzyciskow) / 2;
    int x = lewyPrzyciskow;
    for (const auto p : przyciski) {
        auto* przycisk = new QPushButton(style()->standardIcon(IkonaPrzycisku(p)),
                                         QString::fromUtf8(NapisPrzycisku(p)), this);
        // Neither auto-default nor default, so Enter and Space reach keyPressEvent and press the
        // focused button instead of a fixed default.
        przycisk->setAutoDefault(false);
        przycisk->setDefault(false);
        przycisk->setGeometry(x, wysokoscWiersza + 14, SzerokoscPrzycisku(p), 25);
        przycisk->setProperty("kod", static_cast<int>(p));
        connect(przycisk, &QPushButton::clicked, this, [this, p] { Nacisnieto(p); });
        x += SzerokoscPrzycisku(p) + 10;
        FPrzyciski.push_back(przycisk);
        if (p == domyslny) {
            FDomyslny = przycisk;
            // The default button has the focus when shown, so Enter or Space presses it unless the
            // user moves the focus.
            przycisk->setFocus();
        }
    }

    // Information too tall for the screen scrolls instead.
    if (rodzaj == TKomRodzaj::Informacja && wysokoscOkna > obszar.height() - 100) {
        wysokoscOkna = obszar.height() - 100;
        const int wiersz = wysokoscOkna - 70;
        FTekst->setFixedHeight(wiersz - 10);
        FTekst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        for (auto* przycisk : FPrzyciski)
            przycisk->move(przycisk->x(), wiersz + 14);
    }
    // Fixed size: the layout above is absolute and is not redone on resize.
    setFixedSize(szerokoscOkna, wysokoscOkna);
    // Passes the kind's numeric value to the sound hook; the handler InstalujFrontQt installs
    // beeps whatever the value.
    SygnalDzwiekowy(static_cast<uint32_t>(rodzaj));
}

void TOknoKomunikat::DopasujTekst(int liczbaPrzyciskow, int szerokoscEkranu) {
    QTextDocument* dokument = FTekst->document();
    // The widest line: the first with the greatest weight.
    QTextBlock najszerszy;
    // Starting below zero lets the first block win even when empty; on equal scores the earlier
    // line stays.
    int najwiekszaWaga = -1;
    for (QTextBlock blok = dokument->begin(); blok.isValid(); blok = blok.next()) {
        const int waga = WagaLinii(blok.text());
        if (waga > najwiekszaWaga) {
            najwiekszaWaga = waga;
            najszerszy = blok;
        }
    }
    // 300 px when the document has no block.
    int zmierzona = 300;
    if (najszerszy.isValid()) {
        double suma = 0;
        for (auto it = najszerszy.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QFont czcionka = FTekst->font();
            const QTextCharFormat format = fragment.charFormat();
            // Each fragment is measured with its own weight and style, since bold and italic
            // glyphs have other widths.
            czcionka.setBold(format.fontWeight() >= QFont::Bold);
            czcionka.setItalic(format.fontItalic());
            czcionka.setUnderline(format.fontUnderline());
            czcionka.setStrikeOut(format.fontStrikeOut());
            const QFontMetricsF miara(czcionka);
            // The sum of the characters' own advances, without kerning between them.
            for (const QChar znak : fragment.text())
                suma += miara.horizontalAdvance(znak);
        }
        // 20 px of slack: 233.4 px of glyphs in a line with one tab give 234 + 40 + 20 = 294.
        zmierzona = static_cast<int>(std::ceil(suma)) + DodatekTabulatorow(najszerszy.text()) + 20;
    }
    QFont pogrubiona = FTekst->font();
    pogrubiona.setBold(true);
    // The height of capitals and a descender in bold, used as the pitch of every line.
    const int wysokoscLinii = QFontMetrics(pogrubiona).boundingRect("MYy").height();

    // Fewer buttons leave wider side margins: a 1920 px screen and two buttons give a margin of
    // 346 and a limit of 1920 - 692 - 55 - 10 = 1163.
    const double wspolczynnik = liczbaPrzyciskow >= 4 ? 0.14 : liczbaPrzyciskow == 3 ? 0.16 : liczbaPrzyciskow == 2 ? 0.18 : 0.20;
    const int margines = static_cast<int>(std::lround(szerokoscEkranu * wspolczynnik));
    const int limit = szerokoscEkranu - 2 * margines - kLewyTekstu - 10;
    int szerokosc = FTekst->width();
    // The text only grows: a measured 294 against the current 245 gives 299, and anything above
    // the limit is cut to the limit, where it wraps.
    if (zmierzona > szerokosc)
        szerokosc = zmierzona > limit ? limit : zmierzona + 5;

    FTekst->setLineWrapMode(QTextEdit::WidgetWidth);
    // Lines wider than this wrap, and lineCount then counts the wrapped lines.
    dokument->setTextWidth(szerokosc);
    int linie = 0;
    for (QTextBlock blok = dokument->begin(); blok.isValid(); blok = blok.next())
        linie += std::max(1, blok.layout() ? blok.layout()->lineCount() : 1);
    // One spare line of height: three lines at 16 px give 64.
    FTekst->setFixedSize(szerokosc, wysokoscLinii * (linie + 1));
}

void TOknoKomunikat::Nacisnieto(TKomPrzycisk przycisk) {
    FWynik = przycisk;
    // Records the pressed button as the answer; closeEvent accepts only once this flag is set.
    FMoznaZamknac = true;
    accept();
}

void TOknoKomunikat::closeEvent(QCloseEvent* zdarzenie) {
    // Only a button closes the window; Alt+F4 and the window system are refused.
    if (FMoznaZamknac)
        zdarzenie->accept();
    else
        zdarzenie->ignore();
}

void TOknoKomunikat::keyPressEvent(QKeyEvent* zdarzenie) {
    switch (zdarzenie->key()) {
        // Swallowed, so QDialog never sees it and cannot reject the window.
        case Qt::Key_Escape:
            return;  // there is no cancel button
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Only a focused button is pressed; with the focus elsewhere the key goes on to
            // QDialog.
            if (auto* przycisk = qobject_cast<QPushButton*>(focusWidget())) {
                przycisk->click();
                return;
            }
            break;
        default: {
            // The underlined letter of a caption presses its button, with or without Alt.
            const QString litera = zdarzenie->text().toUpper();
            // With the caption "&Nie" and the key n: the & is at 0, the next letter upper-cased is
            // N, and that button is clicked.
            if (litera.size() == 1)
                for (auto* przycisk : FPrzyciski) {
                    const int amp = przycisk->text().indexOf('&');
                    // amp + 1 < size keeps a trailing & from reading past the caption.
                    if (amp >= 0 && amp + 1 < przycisk->text().size() && przycisk->text().at(amp + 1).toUpper() == litera.at(0)) {
                        przycisk->click();
                        return;
                    }
                }
        }
    }
    // Other keys, and Enter or Space away from a button, go to QDialog's handling.
    QDialog::keyPressEvent(zdarzenie);
}

bool TOknoKomunikat::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == FTekst && zdarzenie->type() == QEvent::KeyPress) {
        const auto* klawisz = static_cast<QKeyEvent*>(zdarzenie);
        // Enter in the text only moves the focus to the default button, and the event is consumed,
        // so a second Enter presses it.
        if ((klawisz->key() == Qt::Key_Return || klawisz->key() == Qt::Key_Enter) && FDomyslny) {
            FDomyslny->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// The previous owner is saved so nested scopes restore it in reverse order.
TWlascicielKomunikatow::TWlascicielKomunikatow(QWidget* okno) : FPoprzedni(WlascicielTeraz()) {
    WlascicielTeraz() = okno;
}

// Restored whether or not a message took the owner in the meantime.
TWlascicielKomunikatow::~TWlascicielKomunikatow() { WlascicielTeraz() = FPoprzedni; }

void ZamknijKomunikatyOkna(QWidget* okno) {
    // findChildren searches at any depth, so message windows owned by the window's children are
    // ended as well.
    for (TOknoKomunikat* komunikat : okno->findChildren<TOknoKomunikat*>())
        if (komunikat->isVisible())
            komunikat->Zakoncz(komunikat->OdpowiedzKonczaca());
}

void ZamknijOknaModalne() {
    // The one in front first: a window behind it may only end once its own
    // nested loop gets control back.
    while (QWidget* modalne = QApplication::activeModalWidget()) {
        // A message window ends with its closing answer, another dialog is rejected, and any other
        // modal widget is asked to close.
        if (auto* komunikat = qobject_cast<TOknoKomunikat*>(modalne))
            komunikat->Zakoncz(komunikat->OdpowiedzKonczaca());
        else if (auto* dialog = qobject_cast<QDialog*>(modalne))
            dialog->reject();
        else
            modalne->close();
        if (QApplication::activeModalWidget() == modalne)
            break;  // it refused
    }
}

TKomPrzycisk TKomunikatyQt::Pokaz(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski,
                                  TKomPrzycisk domyslny, TKomRodzaj rodzaj) {
    // Captures by reference; the whole question runs in the call given to NaWatkuGui.
    return NaWatkuGui([&] {
        // A program ending on a signal waits for nobody's answer.
        if (ZakonczenieZadane())
            return KonczacaSposrod(przyciski, domyslny);
        // On the heap, owned by its window: a window that must go while the
        // question is open closes it first (ZamknijKomunikatyOkna), and
        // anything that deletes it still ends the loop below cleanly.
        QPointer<TOknoKomunikat> okno = new TOknoKomunikat(tresc, przyciski, domyslny, rodzaj, WlascicielKomunikatu());
        okno->exec();
        // The QPointer is null when the window was deleted during exec, for example together with
        // its owner.
        if (!okno)
            return KonczacaSposrod(przyciski, domyslny);
        const TKomPrzycisk wynik = okno->Wynik();
        // Deleted at once; otherwise it would live on as a child until its owner goes.
        delete okno.data();
        return wynik;
    });
}

}  // namespace ramvel
