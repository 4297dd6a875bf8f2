// The engine's Qt windows offscreen: what they show, their sizes, Anuluj, and
// the error list's closing rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/okna_paka.h"
#include "ui/qt/front_qt.h"
#include "ui/qt/okna_paka_qt.h"

namespace ramvel {
namespace {

// One QApplication for the whole process, created on the first call and never deleted; argc and
// argv are static because QApplication needs them to stay valid for as long as it exists.
QApplication& Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "test";
    static char* argv[] = {nazwa, nullptr};
    static QApplication* aplikacja = new QApplication(argc, argv);
    return *aplikacja;
}

// Returns the visible top-level widget with this object name, or nullptr when there is none or
// when qobject_cast finds it is not a T.
template <typename T>
T* Okno(const char* nazwa) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nazwa && w->isVisible())
            return qobject_cast<T*>(w);
    return nullptr;
}

// Looks up a QLabel child by object name and returns its current text.
QString Tekst(QWidget* okno, const char* kontrolka) { return okno->findChild<QLabel*>(kontrolka)->text(); }

TEST(OknaPakaQt, OknoPostepuPokazujeStanSilnikaIPrzyjmujeAnuluj) {
    Aplikacja();
    InstalujFrontQt();
    // The previous window set is kept so that it can be put back at the end of the test.
    IOknaPaka* poprzednie = UstawOknaPaka(&OknaPakaQt());
    {
        // The window lives as long as this handle; once the block ends, no fwinPak is left
        // visible.
        auto postep = OknaPaka().OtworzPostep();
        auto* okno = Okno<TfwinPak>("fwinPak");
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(okno->size(), QSize(413, 139));
        EXPECT_FALSE(okno->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(okno->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(Tekst(okno, "Label1"), "Plik:");
        EXPECT_EQ(Tekst(okno, "L_fileName"), "---");
        EXPECT_EQ(Tekst(okno, "Label3"), "Czas od począkku:");
        EXPECT_EQ(Tekst(okno, "L_proc"), "00 %");
        EXPECT_EQ(okno->findChild<QPushButton*>("Button1")->text(), "Anuluj");
        EXPECT_TRUE(postep->NaEkranie());  // the engine shows its final state a moment

        postep->UstawTytul("Odtwarzanie z archiwum: KOPIA.s01");
        postep->UstawNazwePliku("pomijanie : FIRMA.GBK");
        postep->UstawPasekCalosci(40, 80);
        // A maximum of 0 would turn a QProgressBar into a busy indicator; the window keeps the
        // file bar's maximum above zero.
        postep->UstawPasekPliku(0, 0);
        postep->UstawProcent("50 %");
        postep->UstawCzasDoKonca("00:01:05");
        EXPECT_EQ(okno->windowTitle(), "Odtwarzanie z archiwum: KOPIA.s01");
        EXPECT_EQ(Tekst(okno, "L_fileName"), "pomijanie : FIRMA.GBK");
        EXPECT_EQ(okno->findChild<QProgressBar*>("PB_all")->value(), 40);
        EXPECT_EQ(okno->findChild<QProgressBar*>("PB_all")->maximum(), 80);
        EXPECT_GT(okno->findChild<QProgressBar*>("PB_file")->maximum(), 0);  // never the busy indicator
        EXPECT_EQ(Tekst(okno, "L_proc"), "50 %");
        EXPECT_EQ(Tekst(okno, "L_estimated"), "00:01:05");

        EXPECT_FALSE(postep->Anulowano());
        // The window has no close box, so a close request leaves it on screen; only Anuluj marks
        // the work as cancelled.
        okno->close();  // no close box: closing is refused
        EXPECT_TRUE(okno->isVisible());
        okno->findChild<QPushButton*>("Button1")->click();
        EXPECT_TRUE(postep->Anulowano());
    }
    EXPECT_EQ(Okno<TfwinPak>("fwinPak"), nullptr);
    UstawOknaPaka(poprzednie);
}

TEST(OknaPakaQt, ListaBledowPokazujeWszystkieLinieDoZamknij) {
    Aplikacja();
    bool sprawdzono = false;
    // PokazListeBledow blocks in the window's own event loop, and this zero-delay timer runs
    // inside that loop. Clicking Button1 closes the window, which lets the call return; sprawdzono
    // proves the checks ran.
    QTimer::singleShot(0, [&] {
        auto* okno = Okno<TfwinPakError>("fwinPakError");
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(okno->windowTitle(), "Błędy - Komunikaty");
        EXPECT_EQ(okno->size(), QSize(456, 306));
        auto* memo = okno->findChild<QPlainTextEdit*>("Memo1");
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Lines are joined with '\n', with no trailing newline.
        EXPECT_EQ(memo->toPlainText(), "000 - pierwszy\n001 - drugi, dłuższy wiersz");
        sprawdzono = true;
        okno->findChild<QPushButton*>("Button1")->click();
    });
    OknaPakaQt().PokazListeBledow({"000 - pierwszy", "001 - drugi, dłuższy wiersz"});
    EXPECT_TRUE(sprawdzono);
}

}  // namespace
}  // namespace ramvel
