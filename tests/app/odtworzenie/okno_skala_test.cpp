// The main window on a small screen scaled up, as a laptop's 1280 × 800 at a
// scale of 1.5 shows it: page 2, taller than page 1, must not grow past the
// screen's bottom, where its buttons could not be reached. The test runs its
// own X server of that size with a window manager, since the scale is fixed
// when the application starts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QPixmap>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/forma_glowna.h"
#include "app/qt/glowna_qt.h"
#include "db/uzytkownik_bazy.h"
#include "narzedzia_firebirda.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/kopie_baz.h"
#include "odtworzenie/program_odtwarzania.h"
#include "platform/srodowisko.h"
#include "ui/qt/front_qt.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel::testy {
namespace {

bool JestProgram(const char* nazwa) {
    return std::system((std::string("command -v ") + nazwa + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Uruchom(const std::vector<std::string>& argumenty, const std::string& ekran) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!ekran.empty())
            setenv("DISPLAY", ekran.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : argumenty)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// An X server of 1280 × 800 on a free display with openbox on it, for this
// program's run.
class TEkran {
public:
    TEkran() {
        for (int numer = 150; numer < 250; ++numer) {
            const std::string blokada = "/tmp/.X" + std::to_string(numer) + "-lock";
            if (access(blokada.c_str(), F_OK) == 0 || access(("/tmp/.X11-unix/X" + std::to_string(numer)).c_str(), F_OK) == 0)
                continue;
            FEkran = ":" + std::to_string(numer);
            FSerwer = Uruchom({"Xvfb", FEkran, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, "");
            for (int i = 0; i < 200 && access(("/tmp/.X11-unix/X" + std::to_string(numer)).c_str(), F_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (access(("/tmp/.X11-unix/X" + std::to_string(numer)).c_str(), F_OK) == 0)
                break;
            Zatrzymaj(FSerwer);
            FEkran.clear();
        }
        if (!FEkran.empty())
            FMenedzer = Uruchom({"openbox"}, FEkran);
    }
    ~TEkran() {
        Zatrzymaj(FMenedzer);
        Zatrzymaj(FSerwer);
    }
    const std::string& Nazwa() const { return FEkran; }

private:
    static void Zatrzymaj(pid_t& pid) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    std::string FEkran;
    pid_t FSerwer = -1;
    pid_t FMenedzer = -1;
};

TEST(OknoNaMalymEkranie, Strona2WSkali15MiesciSieNaEkranie1280x800) {
    if (!JestProgram("Xvfb") || !JestProgram("openbox")) {
        if (WCI())
            FAIL() << "brak Xvfb albo openbox (CI=true)";
        GTEST_SKIP() << "brak Xvfb albo openbox";
    }
    CzekajNaSerwer(5000);
    RAMVEL_WYMAGAJ_SERWERA();
    static TEkran ekran;
    ASSERT_FALSE(ekran.Nazwa().empty());
    setenv("DISPLAY", ekran.Nazwa().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    static int argc = 1;
    static char nazwa[] = "testy_app_okno_skala";
    static char* argv[] = {nazwa, nullptr};
    static QApplication* aplikacja = new QApplication(argc, argv);
    (void)aplikacja;
    QFont czcionka(QStringLiteral("DejaVu Sans"));
    czcionka.setPixelSize(11);
    QApplication::setFont(czcionka);
    InstalujFrontQt();
    // A window manager takes a moment to manage the screen.
    QElapsedTimer czekanie;
    czekanie.start();

    TProgramOdtwarzania program(DdlBazySystemowej());
    ZapiszKopie(program.Arch(1) + "/2008_10", {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    TSkrypt skrypt;

    TfGlowna okno;
    okno.show();
    while (!(okno.windowHandle() && okno.windowHandle()->isExposed()) && czekanie.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(okno.windowHandle()->isExposed());
    const QRect obszar = okno.screen()->availableGeometry();
    ASSERT_LE(obszar.height(), 534);  // 800 / 1.5: the scale is in force

    okno.findChild<QGroupBox*>("rgRodzKopii")->findChildren<QRadioButton*>().at(kKopiaAutomatyczna)->click();
    skrypt.Info("Znaleziono kopię jednej firmy.");
    okno.findChild<QPushButton*>("btnStart")->click();
    okno.DoczekajKoncaPracy();
    ASSERT_TRUE(okno.findChild<QWidget*>("panOdtworz")->isVisible());
    // The window manager's answer to the move comes through the event queue.
    czekanie.restart();
    while (czekanie.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    // To look at what the test saw: RAMVEL_ZRZUT_EKRANU=file.png.
    if (const char* zrzut = std::getenv("RAMVEL_ZRZUT_EKRANU"))
        okno.screen()->grabWindow(0).save(QString::fromLocal8Bit(zrzut));
    EXPECT_TRUE(obszar.contains(okno.frameGeometry())) << "okno " << okno.frameGeometry().y() << "+"
                                                       << okno.frameGeometry().height() << " na ekranie do "
                                                       << obszar.bottom();
    for (QPushButton* przycisk : okno.findChild<QWidget*>("panOdtworz")->findChildren<QPushButton*>()) {
        if (!przycisk->isVisible())
            continue;
        const QRect miejsce(przycisk->mapToGlobal(QPoint(0, 0)), przycisk->size());
        EXPECT_TRUE(obszar.contains(miejsce)) << przycisk->text().toStdString() << " na y=" << miejsce.y();
    }
    EXPECT_TRUE(skrypt.Bledy().empty());
}

}  // namespace
}  // namespace ramvel::testy
