// Ramvel: restores one company's data of Morvanta PRO from a backup.
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

#include "app/konsola/ramvel_konsola.h"
#include "app/qt/glowna_qt.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "platform/wersja.h"
#include "platform/zakonczenie.h"
#include "ui/qt/front_qt.h"

namespace {

void Pomoc() {
    std::printf(
        "Użycie: ramvel [OPCJE]\n"
        "Odtwarza dane jednej firmy programu Morvanta PRO z kopii zapasowej.\n\n"
        "  --katalog=KATALOG  katalog programu Morvanta PRO (ten z plikiem baza.set)\n"
        "  --konsola          praca w terminalu (wybierana sama, gdy nie ma ekranu)\n"
        "  /S:NAZWA           nazwa komputera zamiast nazwy hosta\n"
        "  --help             ten opis\n"
        "  --version          wersja programu\n\n"
        "W terminalu wybory obu stron można podać opcjami (pytania odtwarzania są wtedy\n"
        "czytane ze standardowego wejścia: t/n, TAK dla potwierdzenia):\n"
        "  --zrodlo=dyskietka|automatyczna|inna\n"
        "  --sciezka=KATALOG  katalog z kopiami dla --zrodlo=inna\n"
        "  --firma=KLUCZ      firma (identyfikator)\n"
        "  --kopia=N          kopia firmy: 1 = najstarsza (domyślnie najnowsza)\n"
        "  --cel=firmy|KATALOG\n"
        "  --akceptuj         \"Tak, chcę odtworzyć kopię tej firmy\"\n"
        "  --dane-systemowe=tak|nie\n"
        "                     odpowiedź na pytanie o dane systemowe kopii (tak: odtwarza\n"
        "                     je bez potwierdzenia słowem TAK), gdy kopia je zawiera\n"
        "  --sprawdz          sprawdza kopię bez odtwarzania (raport, nic nie jest zmieniane)\n"
        "  --wszystkie        z --sprawdz: najnowsza kopia każdej firmy, tabela wyników\n"
        "  --kopia=wszystkie  z --sprawdz: każda kopia, nie tylko najnowsza\n"
        "  --cofnij           z --firma=KLUCZ: przywraca bazę sprzed ostatniego odtworzenia\n\n"
        "Bez --katalog katalog programu podaje zmienna RAMVEL_KATALOG, plik\n"
        "~/.config/ramvel/katalog, plik /etc/ramvel/katalog, a na końcu katalog pliku\n"
        "ramvel; gdy nie ma w nim baza.set, program pyta o katalog i go zapamiętuje.\n"
        "Pytanie bez odpowiedzi na końcu wejścia (np. </dev/null) kończy pracę kodem 1,\n"
        "zanim cokolwiek zostanie zmienione.\n"
        "Kod wyjścia: 0 gdy odtworzenie się udało, 1 gdy nie, 2 przy błędnym użyciu,\n"
        "3 gdy sprawdzenia kopii nie wykonano (serwer bazy danych nie działa, przerwano),\n"
        "143 (SIGTERM) lub 130 (SIGINT, Ctrl+C), gdy program zakończono sygnałem.\n"
        "Więcej: man ramvel\n");
}

// A second signal while the first is being dealt with ends the program at
// once: the user insists, or the work does not stop.
void ZakonczNatychmiast(int sygnal) { _exit(128 + sygnal); }

extern "C" void NicNieRob(int) {}

// The terminal program waits on its input in one thread: a signal of its
// own, with no restart, breaks that read, and the question then gets the
// answer the end of input gives.
void OdbierajSygnalyWKonsoli() {
    struct sigaction przerwanie{};
    przerwanie.sa_handler = NicNieRob;
    sigemptyset(&przerwanie.sa_mask);
    przerwanie.sa_flags = 0;
    sigaction(SIGUSR2, &przerwanie, nullptr);
    const pthread_t glowny = pthread_self();
    ramvel::UruchomOdbiorSygnalow([glowny](int sygnal) {
        if (!ramvel::ZadajZakonczenia(sygnal))
            ZakonczNatychmiast(sygnal);
        pthread_kill(glowny, SIGUSR2);
    });
}

// The window program: the main window ends on the GUI thread. Once the event
// loop has returned nobody is left to ask, and a signal ends the process.
std::atomic<ramvel::TfGlowna*> GOkno{nullptr};

void OdbierajSygnalyWOknie() {
    ramvel::UruchomOdbiorSygnalow([](int sygnal) {
        ramvel::TfGlowna* okno = GOkno.load();
        if (!ramvel::ZadajZakonczenia(sygnal) || !okno)
            ZakonczNatychmiast(sygnal);
        QMetaObject::invokeMethod(okno, [okno] { okno->ZakonczNaSygnal(); }, Qt::QueuedConnection);
    });
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            Pomoc();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ramvel %s\n", ramvel::WersjaProgramu("FileVersion").c_str());
            return 0;
        }
    }
    ramvel::UstawParametry(argc, argv);
    ramvel::UstawPunktyZeSrodowiska();
    // Before any thread exists, so that every thread (Qt's, the database
    // client's) inherits the block and the signals come to our own thread.
    ramvel::ZablokujSygnalyZakonczenia();

    bool konsola = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    for (const auto& p : ramvel::ParametryProgramu())
        konsola = konsola || p == "--konsola";
    ramvel::TOpcjeKonsoli opcje;
    std::string blad;
    if (!ramvel::CzytajOpcjeKonsoli(ramvel::ParametryProgramu(), opcje, blad)) {
        std::fprintf(stderr, "ramvel: %s\nSpróbuj: ramvel --help\n", blad.c_str());
        return 2;
    }
    if (konsola) {
        OdbierajSygnalyWKonsoli();
        return ramvel::KodWyjscia(ramvel::UruchomWKonsoli(opcje, std::cin, std::cout));
    }

    QApplication aplikacja(argc, argv);
    QApplication::setApplicationName("Ramvel");
    // Fixed-size windows are laid out for this face and size.
    QFont czcionka("DejaVu Sans");
    czcionka.setPixelSize(11);
    QApplication::setFont(czcionka);
    QTranslator tlumaczenieQt;
    if (tlumaczenieQt.load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&tlumaczenieQt);
    ramvel::InstalujFrontQt();

    ramvel::TfGlowna okno;
    GOkno = &okno;
    OdbierajSygnalyWOknie();
    okno.show();
    const int wynik = QApplication::exec();
    GOkno = nullptr;
    return ramvel::KodWyjscia(wynik);
}
