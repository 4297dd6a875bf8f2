// The program itself told to end by SIGTERM or SIGINT, as a desktop logout or
// a Ctrl+C does: whatever the database client installed for those signals,
// it ends promptly with the status that names the signal. In the terminal
// during the server's restore the work stops as if cancelled (destination
// unchanged, a log line, no raw client error); idle, in the terminal and in
// the window, it ends at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "narzedzia_firebirda.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/kopie_baz.h"
#include "odtworzenie/program_odtwarzania.h"
#include "platform/plik_ini.h"
#include "serwer_testowy.h"
#include "wspolne/testy.h"

namespace ramvel::testy {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::HasSubstr;
using testing::Not;

// The program run as a child: its standard input a pipe held open (so that a
// question waits), its output and errors read together.
class TProgram {
public:
    TProgram(const std::vector<std::string>& argumenty, const std::vector<std::string>& zmienne = {}) {
        int wejscie[2], wyjscie[2];
        if (pipe2(wejscie, O_CLOEXEC) != 0 || pipe2(wyjscie, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv{RAMVEL_PROGRAM};
        argv.insert(argv.end(), argumenty.begin(), argumenty.end());
        std::vector<char*> wskazniki;
        for (auto& a : argv)
            wskazniki.push_back(a.data());
        wskazniki.push_back(nullptr);
        FPid = fork();
        if (FPid == 0) {
            dup2(wejscie[0], 0);
            dup2(wyjscie[1], 1);
            dup2(wyjscie[1], 2);
            for (const auto& z : zmienne)
                putenv(const_cast<char*>(z.c_str()));
            execv(wskazniki[0], wskazniki.data());
            _exit(127);
        }
        close(wejscie[0]);
        close(wyjscie[1]);
        FWejscie = wejscie[1];
        FWyjscie = wyjscie[0];
    }
    ~TProgram() {
        if (FPid > 0 && !FZakonczony) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        close(FWejscie);
        close(FWyjscie);
    }

    // Reads what the program wrote until `warunek` holds for it or the time
    // runs out; true when it held.
    bool CzekajNa(const std::function<bool(const std::string&)>& warunek, milliseconds limit) {
        const auto koniec = steady_clock::now() + limit;
        while (!warunek(FTekst)) {
            const auto zostalo = std::chrono::duration_cast<milliseconds>(koniec - steady_clock::now()).count();
            if (zostalo <= 0)
                return false;
            pollfd p{FWyjscie, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::min<long long>(zostalo, 50))) > 0) {
                char bufor[4096];
                const ssize_t n = read(FWyjscie, bufor, sizeof bufor);
                if (n > 0 && FTekst.size() < (1u << 22))
                    FTekst.append(bufor, static_cast<size_t>(n));
            }
            if (!warunek(FTekst) && Zakonczyl())
                return false;
        }
        return true;
    }

    // Whether the program waits in a read of its standard input now.
    bool CzekaNaWejscie() const {
        std::ifstream wywolanie("/proc/" + std::to_string(FPid) + "/syscall");
        std::string numer, deskryptor;
        wywolanie >> numer >> deskryptor;
        return numer == "0" && (deskryptor == "0x0" || deskryptor == "0");
    }

    // Sends `sygnal` and waits for the end, ten seconds at most (then the
    // program is killed); the time it took.
    milliseconds Zakoncz(int sygnal) {
        const auto poczatek = steady_clock::now();
        kill(FPid, sygnal);
        while (!Zakonczyl() && steady_clock::now() - poczatek < std::chrono::seconds(10))
            CzekajNa([](const std::string&) { return false; }, milliseconds(20));
        const auto czas = std::chrono::duration_cast<milliseconds>(steady_clock::now() - poczatek);
        if (!Zakonczyl()) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &FStan, 0);
            FZakonczony = true;
        }
        return czas;
    }

    // Whether the program has stopped itself (SIGSTOP at a test moment)
    // within `limit`, reading its output meanwhile.
    bool CzekajNaZatrzymanie(milliseconds limit) {
        return CzekajNa(
            [this](const std::string&) {
                std::ifstream stan("/proc/" + std::to_string(FPid) + "/stat");
                std::string pid, nazwa, litera;
                stan >> pid >> nazwa >> litera;
                return litera == "T";
            },
            limit);
    }
    void Wyslij(int sygnal) const { kill(FPid, sygnal); }

    int Stan() const { return FStan; }
    const std::string& Tekst() const { return FTekst; }

private:
    bool Zakonczyl() {
        if (!FZakonczony && waitpid(FPid, &FStan, WNOHANG) == FPid)
            FZakonczony = true;
        return FZakonczony;
    }

    pid_t FPid = -1;
    int FWejscie = -1;
    int FWyjscie = -1;
    int FStan = 0;
    bool FZakonczony = false;
    std::string FTekst;
};

TEST(Sygnaly, KonsolaWTrakcieOdtwarzaniaNaSerwerze) {
    CzekajNaSerwer(5000);
    RAMVEL_WYMAGAJ_SERWERA();
    for (const int sygnal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sygnal));
        TProgramOdtwarzania program(DdlBazySystemowej());
        ZapiszKopie(program.Arch(1) + "/2008_10", {},
                    ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
        TProgram ramvel({"--konsola", "--katalog=" + program.Katalog(), "--zrodlo=automatyczna", "--firma=FIRMA",
                         "--cel=firmy", "--akceptuj"});
        // The server's first line: its restore runs.
        ASSERT_TRUE(ramvel.CzekajNa([](const std::string& t) { return t.find("gbak:") != std::string::npos; },
                                    milliseconds(60000)))
            << ramvel.Tekst();
        const milliseconds czas = ramvel.Zakoncz(sygnal);
        EXPECT_LT(czas.count(), 5000);
        ASSERT_TRUE(WIFEXITED(ramvel.Stan())) << ramvel.Tekst();
        EXPECT_EQ(WEXITSTATUS(ramvel.Stan()), 128 + sygnal) << ramvel.Tekst();
        EXPECT_THAT(ramvel.Tekst(), Not(HasSubstr("Connection shutdown")));
        EXPECT_THAT(ramvel.Tekst(), HasSubstr("Odtworzenie z kopii nie powiodło się."));
        EXPECT_THAT(ramvel.Tekst(), HasSubstr("Program zakończono sygnałem"));
        EXPECT_THAT(ramvel.Tekst(), Not(HasSubstr("Wejście programu zostało zamknięte")));
        EXPECT_FALSE(std::ifstream(program.Baza() + "/FIRMA.fdb").good());
        const std::vector<std::string> linie = program.LinieDziennika();
        ASSERT_EQ(linie.size(), 1u);
        EXPECT_THAT(linie[0], HasSubstr("wynik=niepowodzenie"));
    }
}

// A signal that comes once the destination has been replaced stops nothing:
// the restore ends as done, in the log and on the terminal, with status 0.
TEST(Sygnaly, KonsolaPoZastapieniuKonczySieJakWykonana) {
    CzekajNaSerwer(5000);
    RAMVEL_WYMAGAJ_SERWERA();
    for (const int sygnal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sygnal));
        TProgramOdtwarzania program(DdlBazySystemowej());
        ZapiszKopie(program.Arch(1) + "/2008_10", {},
                    ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
        TProgram ramvel({"--konsola", "--katalog=" + program.Katalog(), "--zrodlo=automatyczna", "--firma=FIRMA",
                         "--cel=firmy", "--akceptuj"},
                        {"RAMVEL_TEST_ZATRZYMAJ_W=po-zastapieniu"});
        // Stopped right after the rename put the database in place.
        ASSERT_TRUE(ramvel.CzekajNaZatrzymanie(milliseconds(60000))) << ramvel.Tekst();
        ramvel.Wyslij(sygnal);
        ramvel.Zakoncz(SIGCONT);
        ASSERT_TRUE(WIFEXITED(ramvel.Stan())) << ramvel.Tekst();
        EXPECT_EQ(WEXITSTATUS(ramvel.Stan()), 0) << ramvel.Tekst();
        EXPECT_THAT(ramvel.Tekst(), HasSubstr("Odtworzenie z kopii wykonano poprawnie."));
        EXPECT_THAT(ramvel.Tekst(), Not(HasSubstr("nie zostało wykonane")));
        EXPECT_THAT(ramvel.Tekst(), Not(HasSubstr("nie powiodło się")));
        EXPECT_EQ(Wiersze(program.Baza() + "/FIRMA.fdb", "select TRESC from DANE"),
                  std::vector<std::string>{kDaneFirmy});
        const std::vector<std::string> linie = program.LinieDziennika();
        ASSERT_EQ(linie.size(), 1u);
        EXPECT_THAT(linie[0], HasSubstr("wynik=poprawnie"));
    }
}

TEST(Sygnaly, KonsolaCzekajacaNaOdpowiedz) {
    TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "baza.set", "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=" + (katalog / "BAZA") + "\r\n");
    ZapiszPlik(katalog / "ramvel.ini", "[NAPEDY]\r\nA=" + (katalog / "brak") + "\r\n");
    // The diskette prompt, with its input still open: it waits for an answer.
    TProgram ramvel({"--konsola", "--katalog=" + katalog.Sciezka(), "--zrodlo=dyskietka"});
    const auto czeka = [&](const std::string&) { return ramvel.CzekaNaWejscie(); };
    ASSERT_TRUE(ramvel.CzekajNa(czeka, milliseconds(20000))) << ramvel.Tekst();
    const milliseconds czas = ramvel.Zakoncz(SIGTERM);
    EXPECT_LT(czas.count(), 1000);
    ASSERT_TRUE(WIFEXITED(ramvel.Stan())) << ramvel.Tekst();
    EXPECT_EQ(WEXITSTATUS(ramvel.Stan()), 128 + SIGTERM) << ramvel.Tekst();
}

std::string EkranTestow() {
    for (const char* zmienna : {"RAMVEL_EKRAN_TESTOW", "DISPLAY"})
        if (const char* ekran = std::getenv(zmienna); ekran && *ekran)
            return ekran;
    return {};
}

// Whether the X server shows a window whose name holds `nazwa`.
bool OknoNaEkranie(const std::string& ekran, const std::string& nazwa) {
    const std::string polecenie = "xwininfo -display '" + ekran + "' -root -tree 2>/dev/null";
    FILE* potok = popen(polecenie.c_str(), "r");
    if (!potok)
        return false;
    std::string tekst;
    char bufor[4096];
    size_t n;
    while ((n = fread(bufor, 1, sizeof bufor, potok)) > 0 && tekst.size() < (1u << 22))
        tekst.append(bufor, n);
    pclose(potok);
    return tekst.find(nazwa) != std::string::npos;
}

TEST(Sygnaly, BezczynneOknoKonczySieJakWyjscie) {
    const std::string ekran = EkranTestow();
    if (ekran.empty()) {
        if (WCI())
            FAIL() << "brak ekranu testów (CI=true): scripts/testy.sh uruchamia Xvfb i openbox";
        GTEST_SKIP() << "brak ekranu (RAMVEL_EKRAN_TESTOW, DISPLAY)";
    }
    TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "baza.set", "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=" + (katalog / "BAZA") + "\r\n");
    TProgram ramvel({"--katalog=" + katalog.Sciezka()}, {"DISPLAY=" + ekran, "QT_QPA_PLATFORM=xcb"});
    const auto pokazane = [&](const std::string&) { return OknoNaEkranie(ekran, "Ramvel dla programu"); };
    ASSERT_TRUE(ramvel.CzekajNa(pokazane, milliseconds(20000))) << ramvel.Tekst();
    const milliseconds czas = ramvel.Zakoncz(SIGTERM);
    EXPECT_LT(czas.count(), 1000);
    ASSERT_TRUE(WIFEXITED(ramvel.Stan())) << ramvel.Tekst();
    EXPECT_EQ(WEXITSTATUS(ramvel.Stan()), 128 + SIGTERM) << ramvel.Tekst();
    // As "Wyjście": the settings were saved.
    EXPECT_EQ(TPlikIni(katalog / "ramvel.ini").Czytaj("USTAWIENIA", "RodzOdtwarz").value_or(""), "0");
}

}  // namespace
}  // namespace ramvel::testy
