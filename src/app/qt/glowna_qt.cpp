/*
 * The restore program's main window, built as two fixed-size pages at the same origin, of which
 * Narysuj shows one per TFormaGlowna::Strona. Every user action goes to the TGlowna held in
 * FLogika: short ones at once through Obsluz, long ones through ObsluzWTle on the thread FPraca.
 * While FPracuje is set, TBlokada, installed on the whole application, drops mouse and key input
 * aimed at this window, and closeEvent refuses to close. The worker ends by queuing KoniecPracy to
 * the GUI thread, which joins it and carries out a close deferred in FZamknijPoPracy. Odswiez and
 * the focus calls may come from the worker and do their work through NaWatkuGui.
 */
#include "app/qt/glowna_qt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QFontInfo>
#include <QFontMetrics>

#include "app/glowna.h"
#include "app/obsluga.h"
#include "platform/srodowisko.h"
#include "ui/qt/okno_glowne.h"
#include "ui/qt/okno_komunikat.h"
#include "ui/qt/watek_gui.h"

namespace ramvel {
namespace {

// Width shared by both pages, the fixed window size and the centring in the constructor; the
// height comes from the form's Wysokosc.
constexpr int kSzerokosc = 390;

QString Q(const std::string& tekst) { return QString::fromStdString(tekst); }

// Keeps the application font's family and style and changes only its pixel size.
QFont CzcionkaArial(int piksele) {
    QFont czcionka = QApplication::font();
    czcionka.setPixelSize(piksele);
    return czcionka;
}

// setText moves the cursor to the end and drops the selection, so the text is set only when it
// differs, and a redraw during typing leaves the cursor where it was.
void UstawTekstBezSygnalu(QLineEdit* pole, const std::string& tekst) {
    if (pole->text() != Q(tekst))
        pole->setText(Q(tekst));
}

// The source pictures are drawn at 32 × 32 even where the style has only
// smaller ones.
QPixmap Obrazek32(const QIcon& ikona) {
    // pixmap(32, 32) gives a smaller picture when the icon has no 32 × 32 size; a null picture is
    // left null rather than scaled.
    QPixmap obrazek = ikona.pixmap(32, 32);
    if (obrazek.width() < 32 && !obrazek.isNull())
        obrazek = obrazek.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return obrazek;
}

// A value that does not fit its label in the window's font is drawn smaller,
// down to a size still easy to read; beyond that it is cut with "…" and the
// whole value is the label's tooltip.
void UstawWartosc(QLabel* etykieta, const std::string& tekst) {
    // Lower bound in pixels for the shrinking loop below.
    constexpr int kNajmniejszaCzcionka = 9;
    const QString wartosc = Q(tekst);
    QFont czcionka = etykieta->font();
    // QFontInfo gives the pixel size actually used, even when the application font is set in
    // points, so each call starts again from full size and not from a size an earlier, longer
    // value left.
    czcionka.setPixelSize(QFontInfo(QApplication::font()).pixelSize());
    // One pixel per step while the text is wider than the label: at 9 px the loop stops even if
    // the text still does not fit, and elidedText then cuts it.
    while (QFontMetrics(czcionka).horizontalAdvance(wartosc) > etykieta->width() &&
           czcionka.pixelSize() > kNajmniejszaCzcionka)
        czcionka.setPixelSize(czcionka.pixelSize() - 1);
    etykieta->setFont(czcionka);
    const QString widoczna = QFontMetrics(czcionka).elidedText(wartosc, Qt::ElideRight, etykieta->width());
    etykieta->setText(widoczna);
    // The tooltip is cleared when the whole value shows, so a shorter value does not keep an
    // earlier one's tooltip.
    etykieta->setToolTip(widoczna == wartosc ? QString() : wartosc);
}

// The items are rebuilt only when they differ, so a redraw leaves an unchanged list alone; the
// index is set on every call, and -1 leaves nothing selected. Neither step emits activated, which
// only the user triggers, so a redraw calls no handler.
void UstawListe(QComboBox* lista, const std::vector<std::string>& elementy, int wybrany) {
    QStringList nowe;
    for (const auto& e : elementy)
        nowe << Q(e);
    QStringList stare;
    for (int i = 0; i < lista->count(); ++i)
        stare << lista->itemText(i);
    if (nowe != stare) {
        lista->clear();
        lista->addItems(nowe);
    }
    lista->setCurrentIndex(wybrany);
}

}  // namespace

// The flags leave the window only a title, a system menu and a close button, at a fixed size. Both
// pages exist before TGlowna gets this window as its view, and FLogika must exist before the
// window is placed, since the height comes from its form.
TfGlowna::TfGlowna() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("fGlowna");
    ZbudujStrone1();
    ZbudujStrone2();
    UstawOknoGlowne(this);
    FLogika = std::make_unique<TGlowna>(*this, UstawieniaProgramu());
    // Installed on the application, the filter sees input for every widget, so it also sees clicks
    // on children of the window.
    QCoreApplication::instance()->installEventFilter(&FBlokada);
    // The keyboard starts on the chosen source, as in a radio group.
    if (QAbstractButton* zrodlo = rgRodzKopii->checkedButton())
        zrodlo->setFocus(Qt::OtherFocusReason);
    // Centred on the primary screen's available area, using kSzerokosc and the form's current
    // height.
    if (const QScreen* ekran = QApplication::primaryScreen())
        move(ekran->availableGeometry().center() - QPoint(kSzerokosc / 2, FLogika->Forma().Wysokosc / 2));
}

TfGlowna::~TfGlowna() {
    // The worker uses this window and FLogika, so it has to finish before members are destroyed.
    DoczekajKoncaPracy();
    // The registration is cleared only if it still points at this window.
    if (OknoGlowne() == this)
        UstawOknoGlowne(nullptr);
}

void TfGlowna::ZakonczNaSygnal() {
    // Modal windows go first, so that a worker waiting on one of them gets its answer and can end.
    ZamknijOknaModalne();
    // While working, the close waits for KoniecPracy, which reads FZamknijPoPracy.
    if (FPracuje)
        FZamknijPoPracy = true;
    else
        close();
}


// Skipped during Narysuj because its setChecked calls emit toggled, which would feed the redraw
// back into the logic. Also skipped while the worker runs, since the flow owns the form then. The
// action runs synchronously, so the callers' reference captures stay valid.
void TfGlowna::Obsluz(const std::function<void()>& akcja) {
    if (!FOdswiezanie && !FPracuje)
        ObsluzZdarzenie(akcja);
}

// A second long action while one runs, or one during a redraw, is dropped.
void TfGlowna::ObsluzWTle(std::function<void()> akcja) {
    if (FOdswiezanie || FPracuje)
        return;
    // Set before the thread starts, so TBlokada and closeEvent see the work from the first moment.
    FPracuje = true;
    // The action is moved into the thread, and a second ObsluzWTle can assign FPraca only after
    // KoniecPracy has joined the previous thread.
    FPraca = std::thread([this, akcja = std::move(akcja)] {
        ObsluzZdarzenie(akcja);
        // Queued with this as context, so KoniecPracy runs on this object's thread, the GUI
        // thread, after the worker's action has returned.
        QMetaObject::invokeMethod(this, [this] { KoniecPracy(); }, Qt::QueuedConnection);
    });
}

void TfGlowna::KoniecPracy() {
    // Joined before FPracuje is cleared, so FPraca is no longer joinable when the next ObsluzWTle
    // assigns it.
    FPraca.join();
    FPracuje = false;
    // The close asked for during the work (Zamknij, ZakonczNaSygnal) happens now, and closeEvent
    // accepts it.
    if (FZamknijPoPracy)
        close();
}

void TfGlowna::DoczekajKoncaPracy() {
    // The worker may be waiting for a window on this thread: keep the events
    // running until it has ended and KoniecPracy has joined it.
    while (FPracuje)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Returning true swallows the event. Only input to widgets whose top-level window is this one is
// dropped, so a modal window opened by the flow still takes mouse and keys. Paint, resize and
// timer events always pass.
bool TfGlowna::TBlokada::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (!FOkno.FPracuje)
        return false;
    switch (zdarzenie->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            // The flow owns the window's state while it runs: nothing typed or
            // clicked on the window may change it meanwhile.
            const auto* widzet = qobject_cast<const QWidget*>(obiekt);
            return widzet && widzet->window() == &FOkno;
        }
        default:
            return false;
    }
}

// Page 1 is built: the source choice, the path for "w innej lokalizacji" with its browse button,
// and Start and Wyjście. The positions are absolute pixels within kSzerokosc.
void TfGlowna::ZbudujStrone1() {
    panRodzKopii = new QWidget(this);
    panRodzKopii->setObjectName("panRodzKopii");
    panRodzKopii->setGeometry(0, 0, kSzerokosc, kWysokoscPanRodzKopii);

    auto* grupa = new QGroupBox(QString::fromUtf8(" Odtwórz z kopii "), panRodzKopii);
    grupa->setObjectName("rgRodzKopii");
    grupa->setGeometry(52, 8, 328, 108);
    rgRodzKopii = new QButtonGroup(this);
    const char* elementy[] = {"na dyskietce", "automatycznej", "w innej lokalizacji"};
    const QStyle::StandardPixmap obrazki[] = {QStyle::SP_DriveFDIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DirOpenIcon};
    // The button id i matches the index of imgKopia and the form's RodzKopii, which Narysuj uses
    // to check a button and show one picture.
    for (int i = 0; i < 3; ++i) {
        auto* element = new QRadioButton(QString::fromUtf8(elementy[i]), grupa);
        element->setGeometry(14, 24 + i * 26, 300, 20);
        rgRodzKopii->addButton(element, i);
        imgKopia[i] = new QLabel(panRodzKopii);
        imgKopia[i]->setPixmap(Obrazek32(style()->standardIcon(obrazki[i])));
        imgKopia[i]->setGeometry(10, 16 + i * 26, 32, 32);
    }
    // idClicked comes only from a user click, not from setChecked in Narysuj.
    connect(rgRodzKopii, &QButtonGroup::idClicked, this, [this](int id) { Obsluz([&] { FLogika->rgRodzKopiiClick(id); }); });

    edPathInnaLok = new QLineEdit(panRodzKopii);
    edPathInnaLok->setObjectName("edPathInnaLok");
    edPathInnaLok->setFont(CzcionkaArial(12));
    edPathInnaLok->setGeometry(52, 124, 304, 22);
    // Lets eventFilter turn F6 in this field into the browse button.
    edPathInnaLok->installEventFilter(this);
    // The typed text goes straight into the form, with no handler and no redraw;
    // UstawTekstBezSygnalu later finds the same text and leaves the field alone.
    connect(edPathInnaLok, &QLineEdit::textEdited, this, [this](const QString& t) { FLogika->Forma().PathInnaLok = t.toStdString(); });
    slbtnInnaLok = new QToolButton(panRodzKopii);
    slbtnInnaLok->setText("...");
    slbtnInnaLok->setGeometry(358, 124, 22, 22);
    // Browsing can open windows and wait for them, so it runs on the worker like Start.
    connect(slbtnInnaLok, &QToolButton::clicked, this, [this] { ObsluzWTle([this] { FLogika->slbtnInnaLokClick(); }); });

    btnStart = new QPushButton("Start", panRodzKopii);
    btnStart->setObjectName("btnStart");
    btnStart->setGeometry(212, 154, 80, 25);
    btnStart->setDefault(true);
    connect(btnStart, &QPushButton::clicked, this, [this] { ObsluzWTle([this] { FLogika->btnStartClick(); }); });
    btnAnuluj = new QPushButton(QString::fromUtf8("Wyjście"), panRodzKopii);
    btnAnuluj->setGeometry(300, 154, 80, 25);
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { Obsluz([&] { FLogika->btnAnulujClick(); }); });
}

// Page 2 is built: the company and date lists, the details of the chosen copy, the acceptance box,
// the unpack target and the action buttons.
void TfGlowna::ZbudujStrone2() {
    panOdtworz = new QWidget(this);
    panOdtworz->setObjectName("panOdtworz");
    panOdtworz->setGeometry(0, 0, kSzerokosc, kWysokoscStrony2);

    auto* labZnalezioneKopie = new QLabel("Znalezione kopie firm", panOdtworz);
    labZnalezioneKopie->setGeometry(10, 6, 370, 16);
    cmbKopie = new QComboBox(panOdtworz);
    cmbKopie->setObjectName("cmbKopie");
    cmbKopie->setFont(CzcionkaArial(12));
    cmbKopie->setGeometry(10, 22, 370, 24);
    // activated, unlike currentIndexChanged, is not emitted when UstawListe sets the index.
    connect(cmbKopie, &QComboBox::activated, this, [this](int i) { Obsluz([&] { FLogika->cmbKopieChange(i); }); });

    auto* labDataCzasKopii = new QLabel("Data i czas wykonania kopii", panOdtworz);
    labDataCzasKopii->setGeometry(10, 50, 370, 16);
    cmbDataKopii = new QComboBox(panOdtworz);
    cmbDataKopii->setObjectName("cmbDataKopii");
    cmbDataKopii->setFont(CzcionkaArial(12));
    cmbDataKopii->setGeometry(10, 66, 370, 24);
    connect(cmbDataKopii, &QComboBox::activated, this, [this](int i) { Obsluz([&] { FLogika->cmbDataKopiiChange(i); }); });

    auto* gbDaneKopii = new QGroupBox(" Dane o kopii ", panOdtworz);
    gbDaneKopii->setGeometry(10, 96, 370, 176);
    const char* podpisy[] = {"Identyfikator", "Opis firmy", "Data i czas", "Ilość dyskietek", "Dane licencji", "Dane programu"};
    // Pointers to the members let one loop create and name all six value labels.
    QLabel** wartosci[] = {&labIdent, &labOpis, &labDataCzas, &labIlDysk, &L_DaneLic, &L_DaneProg};
    const char* nazwy[] = {"labIdent", "labOpis", "labDataCzas", "labIlDysk", "L_DaneLic", "L_DaneProg"};
    QFont pogrubiona = QApplication::font();
    pogrubiona.setBold(true);
    // Rows are 21 px apart from y = 20; the sixth starts at 20 + 5 × 21 = 125 and ends at 143,
    // above the checkbox at 150.
    for (int i = 0; i < 6; ++i) {
        auto* podpis = new QLabel(QString::fromUtf8(podpisy[i]), gbDaneKopii);
        podpis->setGeometry(10, 20 + i * 21, 100, 18);
        *wartosci[i] = new QLabel(gbDaneKopii);
        (*wartosci[i])->setObjectName(nazwy[i]);
        (*wartosci[i])->setFont(pogrubiona);
        (*wartosci[i])->setGeometry(112, 20 + i * 21, 250, 18);
    }
    cbAccept = new QCheckBox(QString::fromUtf8("Tak, chcę odtworzyć kopię tej firmy"), gbDaneKopii);
    cbAccept->setObjectName("cbAccept");
    cbAccept->setGeometry(10, 150, 350, 20);
    // toggled also fires on setChecked in Narysuj; Obsluz drops that call because FOdswiezanie is
    // set.
    connect(cbAccept, &QCheckBox::toggled, this, [this](bool z) { Obsluz([&] { FLogika->cbAcceptClick(z); }); });

    auto* gbRozpakuj = new QGroupBox(" Rozpakuj do katalogu ", panOdtworz);
    gbRozpakuj->setGeometry(10, 278, 370, 84);
    rbRozpakDoFirmy = new QRadioButton("Firmy", gbRozpakuj);
    rbRozpakDoFirmy->setGeometry(10, 22, 100, 20);
    // clicked rather than toggled, so the two radio buttons react only to the user, not to Narysuj
    // setting them.
    connect(rbRozpakDoFirmy, &QRadioButton::clicked, this, [this] { Obsluz([&] { FLogika->rbRozpakDoFirmyClick(); }); });
    rpRozpakWInne = new QRadioButton("W inne miejsce", gbRozpakuj);
    rpRozpakWInne->setGeometry(10, 50, 120, 20);
    connect(rpRozpakWInne, &QRadioButton::clicked, this, [this] { Obsluz([&] { FLogika->rpRozpakWInneClick(); }); });
    edPathRozpakuj = new QLineEdit(gbRozpakuj);
    edPathRozpakuj->setObjectName("edPathRozpakuj");
    edPathRozpakuj->setFont(CzcionkaArial(12));
    edPathRozpakuj->setGeometry(132, 49, 202, 22);
    edPathRozpakuj->installEventFilter(this);
    // As with edPathInnaLok, typing updates the form directly, without a handler.
    connect(edPathRozpakuj, &QLineEdit::textEdited, this, [this](const QString& t) { FLogika->Forma().PathRozpakuj = t.toStdString(); });
    slBtnRozpakuj = new QToolButton(gbRozpakuj);
    slBtnRozpakuj->setText("...");
    slBtnRozpakuj->setGeometry(336, 49, 22, 22);
    connect(slBtnRozpakuj, &QToolButton::clicked, this, [this] { ObsluzWTle([this] { FLogika->slBtnRozpakujClick(); }); });
    // Beside "Firmy", in the row's free space: what it puts back is the
    // chosen company's database in Firmy, the place a restore there replaced.
    btnCofnijOdtworzenie = new QPushButton(QString::fromUtf8("Cofnij ostatnie odtworzenie"), gbRozpakuj);
    btnCofnijOdtworzenie->setObjectName("btnCofnijOdtworzenie");
    btnCofnijOdtworzenie->setGeometry(132, 18, 226, 24);
    btnCofnijOdtworzenie->setToolTip(
        QString::fromUtf8("Przywraca bazę wybranej firmy w wersji zachowanej przed ostatnim odtworzeniem"));
    connect(btnCofnijOdtworzenie, &QPushButton::clicked, this,
            [this] { ObsluzWTle([this] { FLogika->btnCofnijOdtworzenieClick(); }); });

    btnCofnij = new QPushButton(QString::fromUtf8("Wróć"), panOdtworz);
    btnCofnij->setGeometry(124, 376, 80, 25);
    connect(btnCofnij, &QPushButton::clicked, this, [this] { Obsluz([&] { FLogika->btnCofnijClick(); }); });
    btnOdtworz = new QPushButton(QString::fromUtf8("Odtwórz"), panOdtworz);
    btnOdtworz->setObjectName("btnOdtworz");
    btnOdtworz->setGeometry(212, 376, 80, 25);
    btnOdtworz->setDefault(true);
    connect(btnOdtworz, &QPushButton::clicked, this, [this] { ObsluzWTle([this] { FLogika->btnOdtworzClick(); }); });
    btnWyjscie = new QPushButton(QString::fromUtf8("Wyjście"), panOdtworz);
    btnWyjscie->setGeometry(300, 376, 80, 25);
    // Wyjście on page 2 runs the same handler as Wyjście on page 1.
    connect(btnWyjscie, &QPushButton::clicked, this, [this] { Obsluz([&] { FLogika->btnAnulujClick(); }); });
    // In the free corner left of the row, so the page's own buttons stay where they are.
    btnSprawdz = new QPushButton(QString::fromUtf8("Sprawdź kopię"), panOdtworz);
    btnSprawdz->setObjectName("btnSprawdz");
    btnSprawdz->setGeometry(10, 376, 106, 25);
    connect(btnSprawdz, &QPushButton::clicked, this, [this] { ObsluzWTle([this] { FLogika->btnSprawdzClick(); }); });

    // Tab goes as the eye reads the page: top to bottom, and left to right
    // within a row, whatever order the controls were made in.
    QWidget* const kolejnosc[] = {cmbKopie,   cmbDataKopii,         cbAccept,
                                  rbRozpakDoFirmy, btnCofnijOdtworzenie, rpRozpakWInne,
                                  edPathRozpakuj,  slBtnRozpakuj,        btnSprawdz,
                                  btnCofnij,       btnOdtworz,           btnWyjscie};
    // Each widget is chained to the next: 12 widgets give 11 pairs.
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        QWidget::setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
}

// May be called from the worker; the drawing itself happens on the GUI thread.
void TfGlowna::Odswiez(const TFormaGlowna& f) {
    NaWatkuGui([&] { Narysuj(f); });
}

void TfGlowna::Narysuj(const TFormaGlowna& f) {
    // While set, signals from the setChecked calls below are not passed on to the logic (see
    // Obsluz).
    FOdswiezanie = true;
    setWindowTitle(Q(f.Tytul));
    // Both pages sit at (0, 0), so only the one matching Strona is shown.
    panRodzKopii->setVisible(f.Strona == 1);
    panOdtworz->setVisible(f.Strona == 2);
    // Resized only on a change of height, and re-placed on screen only when the window is already
    // shown.
    if (size() != QSize(kSzerokosc, f.Wysokosc)) {
        setFixedSize(kSzerokosc, f.Wysokosc);
        // Page 2 grows downward from where page 1 stood: on a small or
        // scaled screen its buttons would end below the screen's bottom.
        if (isVisible())
            UmiescNaEkranie(this);
    }

    // A RodzKopii outside 0..2 finds no button, leaves the check as it was and hides all three
    // pictures.
    if (auto* element = rgRodzKopii->button(f.RodzKopii))
        element->setChecked(true);
    for (int i = 0; i < 3; ++i)
        imgKopia[i]->setVisible(i == f.RodzKopii);
    UstawTekstBezSygnalu(edPathInnaLok, f.PathInnaLok);
    edPathInnaLok->setVisible(f.PathInnaLokWidoczna);
    slbtnInnaLok->setVisible(f.PathInnaLokWidoczna);

    UstawListe(cmbKopie, f.Firmy, f.WybranaFirma);
    UstawListe(cmbDataKopii, f.Kopie, f.WybranaKopia);
    UstawWartosc(labIdent, f.Ident);
    UstawWartosc(labOpis, f.Opis);
    UstawWartosc(labDataCzas, f.DataCzas);
    UstawWartosc(labIlDysk, f.IlDysk);
    UstawWartosc(L_DaneLic, f.DaneLic);
    UstawWartosc(L_DaneProg, f.DaneProg);
    cbAccept->setChecked(f.Akceptacja);
    rbRozpakDoFirmy->setChecked(f.RozpakDoFirmy);
    rpRozpakWInne->setChecked(!f.RozpakDoFirmy);
    UstawTekstBezSygnalu(edPathRozpakuj, f.PathRozpakuj);
    edPathRozpakuj->setVisible(f.PathRozpakujWidoczna);
    slBtnRozpakuj->setVisible(f.PathRozpakujWidoczna);
    // Start and the first page's Wyjście are not locked by PrzyciskiZablokowane; undoing the last
    // restore also needs CofniecieMozliwe.
    btnCofnij->setEnabled(!f.PrzyciskiZablokowane);
    btnOdtworz->setEnabled(!f.PrzyciskiZablokowane);
    btnWyjscie->setEnabled(!f.PrzyciskiZablokowane);
    btnSprawdz->setEnabled(!f.PrzyciskiZablokowane);
    btnCofnijOdtworzenie->setEnabled(!f.PrzyciskiZablokowane && f.CofniecieMozliwe);
    FOdswiezanie = false;
}

// May be called from the worker, so the check and the close happen on the GUI thread.
void TfGlowna::Zamknij() {
    // A flow on the worker closes the window once it has ended.
    NaWatkuGui([this] {
        if (FPracuje)
            FZamknijPoPracy = true;
        else
            close();
    });
}

// Focus is set on the GUI thread even when the flow asks from the worker.
void TfGlowna::FokusNaAkceptacji() {
    NaWatkuGui([this] { cbAccept->setFocus(Qt::OtherFocusReason); });
}

void TfGlowna::FokusNaPathInnaLok() {
    NaWatkuGui([this] { edPathInnaLok->setFocus(Qt::OtherFocusReason); });
}

// This also covers the title bar's close button.
void TfGlowna::closeEvent(QCloseEvent* zdarzenie) {
    // The flow on the worker still uses the window and the settings.
    if (FPracuje) {
        zdarzenie->ignore();
        return;
    }
    // The logic's closing step runs only for a close that is accepted.
    FLogika->FormClose();
    zdarzenie->accept();
}

void TfGlowna::keyPressEvent(QKeyEvent* zdarzenie) {
    // A plain window has no default or cancel button of its own: Enter from
    // any control presses the focused button or else the page's default one,
    // Escape the page's cancel button.
    const bool strona1 = panRodzKopii->isVisible();
    QPushButton* przycisk = nullptr;
    if (zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) {
        // A focused push button wins over the page's default, so Enter on Wróć goes back rather
        // than restoring.
        przycisk = qobject_cast<QPushButton*>(focusWidget());
        if (!przycisk)
            przycisk = strona1 ? btnStart : btnOdtworz;
    } else if (zdarzenie->key() == Qt::Key_Escape) {
        przycisk = strona1 ? btnAnuluj : btnCofnij;
    }
    // A hidden or disabled target, such as a locked button on page 2, lets the key go on to the
    // normal handling.
    if (przycisk && przycisk->isVisible() && przycisk->isEnabled()) {
        przycisk->click();
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

// Installed only on the two path fields: F6 in either one presses its browse button and is
// consumed; any other key or object gets the normal handling.
bool TfGlowna::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(zdarzenie)->key() == Qt::Key_F6) {
        if (obiekt == edPathInnaLok)
            slbtnInnaLok->click();
        else if (obiekt == edPathRozpakuj)
            slBtnRozpakuj->click();
        else
            return QWidget::eventFilter(obiekt, zdarzenie);
        return true;
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

}  // namespace ramvel
