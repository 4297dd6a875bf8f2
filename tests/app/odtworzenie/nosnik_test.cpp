// A whole restore from a stick, in the terminal: a file-system image holding
// a one-volume KVR backup with its description is mounted read-only where
// the desktop mounts a member's stick, once the program has asked for it, and
// no setting names a drive. The mount needs a namespace of its own, which
// only a process that has started no thread yet can enter: the test runs its
// own program again under `unshare -m`, and that run does the restore.
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <sstream>

#include "app/konsola/ramvel_konsola.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

const char* const kZmiennaPrzestrzeni = "RAMVEL_TEST_W_PRZESTRZENI_NOSNIKOW";
const char* const kPunkt = "/media/jan/KOPIA";

// Standard input typed by a user who does something (puts a stick in)
// before each answer.
class TWejscieUzytkownika : public std::streambuf {
public:
    explicit TWejscieUzytkownika(std::deque<std::pair<std::function<void()>, std::string>> odpowiedzi)
        : FOdpowiedzi(std::move(odpowiedzi)) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (FOdpowiedzi.empty())
            return traits_type::eof();
        auto [akcja, linia] = std::move(FOdpowiedzi.front());
        FOdpowiedzi.pop_front();
        if (akcja)
            akcja();
        FLinia = linia + "\n";
        setg(FLinia.data(), FLinia.data(), FLinia.data() + FLinia.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::deque<std::pair<std::function<void()>, std::string>> FOdpowiedzi;
    std::string FLinia;
};

// Run only by the test below, in its own mount namespace.
TEST_F(Odtworzenie, DISABLED_ZeStickaWKonsoli) {
    if (!std::getenv(kZmiennaPrzestrzeni))
        GTEST_SKIP() << "uruchamia go OdtworzenieZeSticka.WKonsoliBezUstawien";
    ASSERT_EQ(mount("tmpfs", "/media", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755"), 0);
    Program();
    TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "A", "");  // no drive named: A: is what is mounted
    TOpisKopiiTestowej opis;
    opis.ArchiveExt = "kvp";
    const std::string zawartosc = Program() / "zawartosc";
    ZapiszKopie(zawartosc, opis, KvrKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    fs::rename(zawartosc + "/FIRMA.kvp", zawartosc + "/FIRMA.KVP");
    const std::string obrazy = Program() / "obrazy";
    fs::create_directory(obrazy);
    const std::string obraz = obrazy + "/kopia.img";
    ASSERT_EQ(std::system(("mke2fs -q -t ext2 -d '" + zawartosc + "' '" + obraz + "' 4096 >/dev/null").c_str()), 0);
    const auto obrazPrzed = Zawartosc(obrazy);
    const auto zawartoscPrzed = Zawartosc(zawartosc);
    bool zObrazu = false;
    const auto wloz = [&] {
        fs::create_directories(kPunkt);
        // Without loop devices (some containers) the same files come in by
        // a read-only bind mount.
        zObrazu = std::system(("mount -o loop,ro '" + obraz + "' " + kPunkt + " 2>/dev/null").c_str()) == 0;
        if (!zObrazu)
            ASSERT_EQ(std::system(("mount --bind -o ro '" + zawartosc + "' " + kPunkt).c_str()), 0);
    };

    TOpcjeKonsoli opcje;
    opcje.Zrodlo = "dyskietka";
    opcje.Firma = "FIRMA";
    opcje.Cel = "firmy";
    opcje.Akceptuj = true;
    // "Tak" to the diskette question once the stick is in; Enter to the
    // prompt for the diskette, which takes its OK.
    TWejscieUzytkownika uzytkownik({{{}, "t"}, {wloz, "t"}, {{}, ""}});
    std::istream wejscie(&uzytkownik);
    std::ostringstream wyjscie;
    const int wynik = UruchomWKonsoli(opcje, wejscie, wyjscie);
    const std::string tekst = wyjscie.str();
    EXPECT_EQ(wynik, 0) << tekst;
    const std::string pytanie = "Włóż dyskietkę. Czy kontynuować?";
    const size_t pierwsze = tekst.find(pytanie);
    ASSERT_NE(pierwsze, std::string::npos) << tekst;
    EXPECT_NE(tekst.find(pytanie, pierwsze + 1), std::string::npos) << "asked again after Tak with nothing in";
    EXPECT_THAT(tekst, HasSubstr("  Ilość dyskietek: 1 (nośnik \"KOPIA\")\n"));
    EXPECT_THAT(tekst, HasSubstr("Proszę włożyć dyskietkę o nazwie \"Kopia FIRMA_2008_10"));
    EXPECT_THAT(tekst, HasSubstr("Odtworzenie z kopii wykonano poprawnie."));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
    EXPECT_EQ(umount2(kPunkt, 0), 0);
    // Nothing on the medium changed: the image byte for byte.
    EXPECT_EQ(Zawartosc(obrazy), obrazPrzed);
    EXPECT_EQ(Zawartosc(zawartosc), zawartoscPrzed);
    std::printf("nośnik: %s\n", zObrazu ? "obraz ext2" : "katalog");
}

TEST(OdtworzenieZeSticka, WKonsoliBezUstawien) {
    if (geteuid() != 0)
        GTEST_SKIP() << "wymaga roota (montowanie nośnika w osobnej przestrzeni nazw)";
    RAMVEL_WYMAGAJ_PROGRAMU("mke2fs");
    RAMVEL_WYMAGAJ_PROGRAMU("unshare");
    if (std::system("unshare -m --propagation private true 2>/dev/null") != 0) {
        if (WCI())
            FAIL() << "unshare -m jest niedostępne (CI=true)";
        GTEST_SKIP() << "montowanie w osobnej przestrzeni nazw jest tu niedostępne";
    }
    const std::string program = fs::read_symlink("/proc/self/exe");
    const std::string polecenie = std::string(kZmiennaPrzestrzeni) + "=1 unshare -m --propagation private '" +
                                  program +
                                  "' --gtest_also_run_disabled_tests "
                                  "--gtest_filter=Odtworzenie.DISABLED_ZeStickaWKonsoli 2>&1";
    FILE* potok = popen(polecenie.c_str(), "r");
    ASSERT_NE(potok, nullptr);
    std::string wyjscie;
    char bufor[4096];
    for (size_t n; (n = fread(bufor, 1, sizeof bufor, potok)) > 0;)
        wyjscie.append(bufor, n);
    const int stan = pclose(potok);
    EXPECT_EQ(stan, 0) << wyjscie;
    EXPECT_THAT(wyjscie, HasSubstr("[  PASSED  ] 1 test.")) << wyjscie;
    // Tell which kind of medium this machine allowed.
    const size_t nosnik = wyjscie.find("nośnik: ");
    if (nosnik != std::string::npos)
        RecordProperty("nosnik", wyjscie.substr(nosnik + 9, wyjscie.find('\n', nosnik) - nosnik - 9));
}

}  // namespace
}  // namespace ramvel::testy
