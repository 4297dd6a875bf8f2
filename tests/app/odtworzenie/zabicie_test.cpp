// The program killed (SIGKILL, by its own test hook) at each moment of a
// restore over an existing company database, then run again: no company is
// left registered without its database, every replaced database has its line
// in the log and its kept version, and the next run's first words say what it
// found.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/glowna.h"
#include "app/konsola/ramvel_konsola.h"
#include "app/zachowane_bazy.h"
#include "app/zadania_serwera.h"
#include "odtworzenie/przebieg_odtworzenia.h"

extern char** environ;

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const char* const kStaraBaza = "stara baza firmy, sprzed odtworzenia";

class Zabicie : public Odtworzenie {
protected:
    // `ramvel --konsola` restoring FIRMA into BAZA with the overwrite warning
    // answered, killed by its hook at `moment`; its wait status.
    int UruchomIZabij(const std::string& moment) {
        const std::string wejscie = Program() / "wejscie";
        const std::string wyjscie = Program() / "wyjscie";
        ZapiszPlik(wejscie, "t\n");
        std::vector<std::string> argumenty = {RAMVEL_PROGRAM, "--konsola", "--katalog=" + Program().Katalog(),
                                              "--zrodlo=automatyczna", "--firma=FIRMA", "--cel=firmy", "--akceptuj"};
        std::vector<std::string> srodowisko;
        for (char** z = environ; *z; ++z)
            if (std::strncmp(*z, "RAMVEL_TEST_", 12) != 0 && std::strncmp(*z, "RAMVEL_KATALOG=", 15) != 0)
                srodowisko.emplace_back(*z);
        srodowisko.push_back("RAMVEL_TEST_ZABIJ_W=" + moment);
        std::vector<char*> argv, envp;
        for (auto& a : argumenty)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : srodowisko)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t dziecko = fork();
        if (dziecko == 0) {
            const int we = open(wejscie.c_str(), O_RDONLY);
            const int wy = open(wyjscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (we < 0 || wy < 0 || dup2(we, 0) < 0 || dup2(wy, 1) < 0 || dup2(wy, 2) < 0)
                _exit(127);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        int stan = 0;
        waitpid(dziecko, &stan, 0);
        FWyjscieZabitego = CzytajPlik(wyjscie);
        return stan;
    }

    // The next run, in this process: the same restore, answered the same way.
    int NastepneUruchomienie() {
        TOpcjeKonsoli opcje;
        opcje.Zrodlo = "automatyczna";
        opcje.Firma = "FIRMA";
        opcje.Cel = "firmy";
        opcje.Akceptuj = true;
        std::istringstream in("t\n");
        std::ostringstream out;
        const int wynik = UruchomWKonsoli(opcje, in, out);
        FWyjscie = out.str();
        return wynik;
    }

    // The company's database before the restore; a replaced file keeps its
    // mode, so the server must be able to write this one.
    void StaraBaza() {
        ZapiszPlik(Baza("FIRMA.fdb"), kStaraBaza);
        ASSERT_EQ(chmod(Baza("FIRMA.fdb").c_str(), 0660), 0);
    }

    int Zarejestrowane() {
        return std::stoi(
            Wiersze(Baza("systemkv.fdb"), "select count(*) from FIRMA where IDENTYFIKATOR = 'FIRMA'").at(0));
    }
    bool BazaZKopii() { return CzytajPlik(Baza("FIRMA.fdb")) != kStaraBaza; }

    std::vector<std::string> LinieDziennika() const { return FProgram->LinieDziennika(); }
    // A line of the log names the company's database as replaced and, as its
    // kept version, a file that holds the database from before the restore.
    bool DziennikZnaZastapienieStarej() const {
        for (const auto& linia : LinieDziennika()) {
            const std::string pole = "\tzachowano=";
            const size_t p = linia.find(pole);
            if (linia.find("\tzastąpiono=" + Baza("FIRMA.fdb")) == std::string::npos || p == std::string::npos)
                continue;
            std::string zachowana = linia.substr(p + pole.size());
            zachowana = zachowana.substr(0, zachowana.find('\t'));
            if (!zachowana.empty() && fs::exists(zachowana) && CzytajPlik(zachowana) == kStaraBaza)
                return true;
        }
        return false;
    }

    std::string FWyjscieZabitego;
    std::string FWyjscie;
};

TEST_F(Zabicie, KazdyMomentDajeStanKtoryNastepneUruchomienieRozumie) {
    const struct {
        const char* Moment;
        bool Zastapiona;   // the company's database from the backup after the kill
        const char* Slowa;  // what the next run's report says; nullptr: no report
    } przypadki[] = {
        {"start", false, "zostało przerwane, zanim serwer odtworzył bazy z kopii.^Niczego nie zastąpiono"},
        {"po-rozpakowaniu", false, "zostało przerwane, zanim serwer odtworzył bazy z kopii.^Niczego nie zastąpiono"},
        {"w-trakcie-odtwarzania", false, "zostało przerwane podczas odtwarzania baz przez serwer."},
        {"po-odtworzeniu", false, "przed zastąpieniem którejkolwiek.^Niczego nie zastąpiono"},
        {"po-rejestracji", false, "a firma nie została zarejestrowana."},
        {"przed-zastapieniem", false, "podczas zastępowania baz.^Niczego nie zastąpiono"},
        {"po-zachowaniu", false, "podczas zastępowania baz.^Niczego nie zastąpiono"},
        {"po-zastapieniu", true, "Dokończono rejestrację firmy FIRMA w bazie systemowej."},
        {"po-zatwierdzeniu", true, "podczas zastępowania baz.^Zastąpiono danymi z kopii: "},
        {"po-dzienniku", true, "zakończyło się (wynik: poprawnie)"},
        // The record goes before the verdict: a run killed while its
        // verdict waits had ended, and there is nothing to report.
        {"po-werdykcie", true, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Moment);
        FProgram.reset();
        Program();
        // A server job that outlives its client needs a backup the server
        // takes seconds for.
        const bool dluga = std::string(p.Moment) == "w-trakcie-odtwarzania";
        ZapiszKopie(Program().Arch(1), {},
                    ZipKopii({{"FIRMA.gbk", dluga ? DlugaKopiaBazyFirmy() : KopiaBazyFirmy()}}));
        StaraBaza();

        const int stan = UruchomIZabij(p.Moment);
        ASSERT_TRUE(WIFSIGNALED(stan) && WTERMSIG(stan) == SIGKILL) << stan << "\n" << FWyjscieZabitego;
        EXPECT_EQ(BazaZKopii(), p.Zastapiona);
        // Never registered without the database in place.
        if (!BazaZKopii()) {
            EXPECT_EQ(Zarejestrowane(), 0);
        }

        // The server still restores for the killed run; the next one waits.
        if (dluga) {
            EXPECT_THAT(PlikiZajete(FProgram->Rozpakowanie()), testing::Contains("FIRMA.fdb"));
        }
        EXPECT_EQ(NastepneUruchomienie(), 0) << FWyjscie;
        const std::string pierwsze = "\n== Informacja ==\nPoprzednie odtwarzanie firmy FIRMA";
        if (p.Slowa) {
            EXPECT_THAT(FWyjscie, StartsWith(pierwsze)) << FWyjscie;
            std::string slowa = p.Slowa;
            for (size_t d; (d = slowa.find('^')) != std::string::npos;)
                slowa.replace(d, 1, "\n");
            EXPECT_THAT(FWyjscie.substr(0, FWyjscie.find(TytulOknaGlownego())), HasSubstr(slowa)) << FWyjscie;
            // Told once: the report comes before the program's title, never again.
            EXPECT_EQ(FWyjscie.find(pierwsze, 1), std::string::npos);
        } else {
            EXPECT_THAT(FWyjscie, Not(HasSubstr("Poprzednie odtwarzanie"))) << FWyjscie;
        }
        EXPECT_THAT(FWyjscie, HasSubstr("Odtworzenie z kopii wykonano poprawnie."));

        // Now the restore is done: registered once, the backup's data in place,
        // the killed run's replace (if it came) in the log with its kept version.
        EXPECT_EQ(Zarejestrowane(), 1);
        EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), testing::ElementsAre(kDaneFirmy));
        EXPECT_TRUE(DziennikZnaZastapienieStarej());
        const std::vector<std::string> wersje = ZachowaneWersje(Baza("FIRMA.fdb"));
        EXPECT_EQ(wersje.size(), p.Zastapiona ? 2u : 1u);
        EXPECT_FALSE(fs::exists(*FProgram / ".ramvel-odtwarzanie.stan"));
    }
}

// The same run with a moment the hook does not know: nothing is killed, and
// the replace is in the log with its kept version as after any restore.
TEST_F(Zabicie, NieznanyMomentNieZabija) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    StaraBaza();
    const int stan = UruchomIZabij("nie-ma-takiego");
    ASSERT_TRUE(WIFEXITED(stan)) << FWyjscieZabitego;
    EXPECT_EQ(WEXITSTATUS(stan), 0) << FWyjscieZabitego;
    EXPECT_THAT(FWyjscieZabitego, Not(HasSubstr("Poprzednie odtwarzanie")));
    EXPECT_EQ(Zarejestrowane(), 1);
    EXPECT_TRUE(DziennikZnaZastapienieStarej());
}

}  // namespace
}  // namespace ramvel::testy
