// The main window in a real window system: an X server with a window manager,
// which scripts/testy.sh starts for the tests (RAMVEL_EKRAN_TESTOW). While the
// server restores a backup for seconds, the window's thread keeps answering,
// and the restore's progress window is on screen with the server's lines
// drawn, on the first restore and on the next one in the same program run.
// Messages are scripted; every other window is the program's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/forma_glowna.h"
#include "app/qt/glowna_qt.h"
#include "db/uzytkownik_bazy.h"
#include "narzedzia_firebirda.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/kopie_baz.h"
#include "odtworzenie/program_odtwarzania.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"
#include "ui/qt/front_qt.h"
#include "ui/qt/postep_op.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel::testy {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kJednaFirma = "Znaleziono kopię jednej firmy.";
constexpr const char* kUdane = "Odtworzenie z kopii wykonano poprawnie.";

std::string EkranTestow() {
    for (const char* zmienna : {"RAMVEL_EKRAN_TESTOW", "DISPLAY"})
        if (const char* ekran = std::getenv(zmienna); ekran && *ekran)
            return ekran;
    return {};
}

// The program's application on the X server, with the program's font and its
// Qt windows installed; made once, never destroyed (Qt's statics may go first).
void AplikacjaX11() {
    static QApplication* aplikacja = [] {
        setenv("DISPLAY", EkranTestow().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char nazwa[] = "testy_app_okno_x11";
        static char* argv[] = {nazwa, nullptr};
        auto* a = new QApplication(argc, argv);
        QFont czcionka(QStringLiteral("DejaVu Sans"));
        czcionka.setPixelSize(11);
        QApplication::setFont(czcionka);
        InstalujFrontQt();
        return a;
    }();
    (void)aplikacja;
}

// Dark pixels in the label's place on the screen, as the X server holds it:
// the text was drawn there, not only set.
bool TekstNaEkranie(const QLabel& etykieta) {
    const QPoint miejsce = etykieta.mapToGlobal(QPoint(0, 0));
    const QImage obraz =
        etykieta.screen()->grabWindow(0, miejsce.x(), miejsce.y(), etykieta.width(), etykieta.height()).toImage();
    int ciemne = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            ciemne += qGray(obraz.pixel(x, y)) < 90;
    return ciemne >= 20;
}

// What the GUI thread did while a handler's work ran on the worker.
struct TObserwacja {
    qint64 NajdluzszaPrzerwaMs = 0;  // between two rounds of its event loop
    qint64 CzasPracyMs = 0;
    // The texts of progress windows seen exposed with their text on screen.
    std::set<std::string> TekstyNaEkranie;
    // From the first to the last moment a progress window was seen exposed.
    qint64 CzasOknaPostepuMs = 0;
};

TObserwacja Obserwuj(TfGlowna& okno) {
    TObserwacja wynik;
    QElapsedTimer praca, odOstatniego, odOkna, odZrzutu;
    praca.start();
    odOstatniego.start();
    QTimer zegar;
    zegar.setInterval(10);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        wynik.NajdluzszaPrzerwaMs = std::max(wynik.NajdluzszaPrzerwaMs, odOstatniego.elapsed());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* postep = qobject_cast<TfPostepOp*>(w);
            if (!postep || !postep->isVisible() || !postep->windowHandle() || !postep->windowHandle()->isExposed())
                continue;
            if (!odOkna.isValid())
                odOkna.start();
            wynik.CzasOknaPostepuMs = odOkna.elapsed();
            // A look at the screen now and then: the look itself costs the
            // loop a few milliseconds.
            if (!odZrzutu.isValid() || odZrzutu.elapsed() >= 100) {
                odZrzutu.start();
                if (TekstNaEkranie(*postep->L_Opis))
                    wynik.TekstyNaEkranie.insert(postep->L_Opis->text().toStdString());
            }
        }
        odOstatniego.restart();
    });
    zegar.start();
    okno.DoczekajKoncaPracy();
    wynik.CzasPracyMs = praca.elapsed();
    return wynik;
}

template <class T>
T* Element(QWidget& okno, const char* nazwa) {
    T* element = okno.findChild<T*>(nazwa);
    EXPECT_NE(element, nullptr) << nazwa;
    return element;
}

class OknoWSystemieOkien : public testing::Test {
protected:
    void SetUp() override {
        if (EkranTestow().empty()) {
            if (WCI())
                FAIL() << "brak ekranu testów (CI=true): scripts/testy.sh uruchamia Xvfb i openbox";
            GTEST_SKIP() << "brak ekranu (RAMVEL_EKRAN_TESTOW, DISPLAY): scripts/testy.sh uruchamia Xvfb i openbox";
        }
        CzekajNaSerwer(5000);
        RAMVEL_WYMAGAJ_SERWERA();
        AplikacjaX11();
        FSkrypt = std::make_unique<TSkrypt>();
    }
    void TearDown() override {
        if (FSkrypt) {
            EXPECT_THAT(FSkrypt->Bledy(), IsEmpty());
        }
    }

    std::unique_ptr<TSkrypt> FSkrypt;
};

TEST_F(OknoWSystemieOkien, OknoOdpowiadaAOknoOdtwarzaniaPokazujeSerwer) {
    TProgramOdtwarzania program(DdlBazySystemowej());
    ZapiszKopie(program.Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    // The program finds its password beside baza.set, as it does when installed.
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    // The second restore replaces the first one's database; keeping no
    // version leaves the verdict without a file name that holds the time.
    TPlikIni(PlikUstawien()).Zapisz("USTAWIENIA", "ZachowanychWersji", "0");

    TfGlowna okno;
    okno.show();
    QElapsedTimer czekanie;
    czekanie.start();
    while (!(okno.windowHandle() && okno.windowHandle()->isExposed()) && czekanie.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(okno.windowHandle()->isExposed());
    okno.activateWindow();
    Element<QGroupBox>(okno, "rgRodzKopii")->findChildren<QRadioButton*>().at(kKopiaAutomatyczna)->click();

    for (int przebieg = 1; przebieg <= 2; ++przebieg) {
        SCOPED_TRACE("odtworzenie " + std::to_string(przebieg));
        FSkrypt->Info(kJednaFirma);
        Element<QPushButton>(okno, "btnStart")->click();
        okno.DoczekajKoncaPracy();
        ASSERT_TRUE(Element<QWidget>(okno, "panOdtworz")->isVisible());
        Element<QCheckBox>(okno, "cbAccept")->click();
        if (przebieg == 2)
            FSkrypt->Pytanie("Odtworzenie bazy FIRMA z kopii spowoduje zastąpienie aktualnych danych \r\nw bazie "
                             "FIRMA danymi z kopii.\r\nZalecane jest aby wykonać kopię danych odtwarzanej firmy."
                             "\r\nCzy została wykonana kopia bazy FIRMA?",
                             "&Tak");
        FSkrypt->Info(kUdane);
        Element<QPushButton>(okno, "btnOdtworz")->click();
        ASSERT_TRUE(okno.Pracuje());
        const TObserwacja obserwacja = Obserwuj(okno);

        // A restore long enough to show the difference: a GUI thread that
        // did the work itself would stand still for all of it, five times
        // the bound below at the least (on a quiet machine the restore takes
        // under two seconds).
        EXPECT_GE(obserwacja.CzasOknaPostepuMs, 1000);
        EXPECT_LT(obserwacja.NajdluzszaPrzerwaMs, 200);
        std::printf("odtworzenie %d: praca %lld ms, okna postępu %lld ms, najdłuższa przerwa pętli %lld ms\n",
                    przebieg, static_cast<long long>(obserwacja.CzasPracyMs),
                    static_cast<long long>(obserwacja.CzasOknaPostepuMs),
                    static_cast<long long>(obserwacja.NajdluzszaPrzerwaMs));
        EXPECT_THAT(obserwacja.TekstyNaEkranie, Contains(HasSubstr("gbak")));
        EXPECT_TRUE(Element<QWidget>(okno, "panRodzKopii")->isVisible());
        EXPECT_TRUE(okno.isVisible());
    }
}

}  // namespace
}  // namespace ramvel::testy
