// Whole restores from sticks, in the terminal: file-system images holding
// KVR backups with their descriptions are mounted read-only where the
// desktop mounts a member's sticks, as the program asks for them, and no
// setting names a drive. The mount needs a namespace of its own, which
// only a process that has started no thread yet can enter: the test runs its
// own program again under `unshare -m`, and that run does the restore.
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/konsola/ramvel_konsola.h"
#include "archive/pomoc/zapis_kvr.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

const char* const kZmiennaPrzestrzeni = "RAMVEL_TEST_W_PRZESTRZENI_NOSNIKOW";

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

// A stick: a directory of files made into an ext2 image (sticks are FAT,
// but build machines often lack vfat), mounted read-only where the desktop
// mounts a member's stick.
class TStick {
public:
    TStick(const std::string& katalog, const std::map<std::string, std::string>& pliki) : FZawartosc(katalog + "/pliki") {
        fs::create_directories(FZawartosc);
        for (const auto& [nazwa, bajty] : pliki)
            ZapiszPlik(FZawartosc + "/" + nazwa, bajty);
        fs::create_directory(katalog + "/obraz");
        FObraz = katalog + "/obraz/stick.img";
        Utworzony = std::system(("mke2fs -q -t ext2 -d '" + FZawartosc + "' '" + FObraz + "' 4096 >/dev/null").c_str()) == 0;
        FPrzed = Stan();
    }
    // Without loop devices (some containers) the same files come in by a
    // read-only bind mount.
    void Wloz(const std::string& punkt) {
        fs::create_directories(punkt);
        ZObrazu = std::system(("mount -o loop,ro '" + FObraz + "' '" + punkt + "' 2>/dev/null").c_str()) == 0;
        if (!ZObrazu && std::system(("mount --bind -o ro '" + FZawartosc + "' '" + punkt + "'").c_str()) != 0)
            throw std::runtime_error("nie zamontowano " + punkt);
    }
    static void Wyjmij(const std::string& punkt) {
        if (umount2(punkt.c_str(), 0) != 0)
            throw std::runtime_error("nie odmontowano " + punkt);
        fs::remove(punkt);
    }
    // The image byte for byte and the files it was made from, as before.
    bool Niezmieniony() const { return Stan() == FPrzed; }

    bool Utworzony = false;
    bool ZObrazu = false;

private:
    std::map<std::string, std::string> Stan() const {
        auto stan = Zawartosc(FZawartosc);
        stan["obraz"] = Zawartosc(KatalogNadrzednyObrazu())["stick.img"];
        return stan;
    }
    std::string KatalogNadrzednyObrazu() const { return fs::path(FObraz).parent_path(); }

    std::string FZawartosc;
    std::string FObraz;
    std::map<std::string, std::string> FPrzed;
};

// Run only by the test below, in its own mount namespace.
TEST_F(Odtworzenie, DISABLED_ZeStickaWKonsoli) {
    if (!std::getenv(kZmiennaPrzestrzeni))
        GTEST_SKIP() << "uruchamia go OdtworzenieZeSticka.WKonsoliBezUstawien";
    ASSERT_EQ(mount("tmpfs", "/media", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755"), 0);
    Program();
    TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "A", "");  // no drive named: A: is what is mounted

    // A one-volume backup of JEDEN; a three-volume one of TRZY, copied one
    // volume to a stick, and also all on one stick; a stick of another backup.
    TOpisKopiiTestowej jeden;
    jeden.PodKatalog = "JEDEN";
    jeden.ArchiveExt = "kvp";
    TOpisKopiiTestowej trzy = jeden;
    trzy.PodKatalog = "TRZY";
    trzy.IloscDysk = 3;
    TOpisKopiiTestowej inna = trzy;
    inna.Id = 8;
    const std::string archiwum = KvrKopii({{"TRZY.gbk", KopiaBazyFirmy()}});
    const auto wolumeny = Potnij(archiwum, archiwum.size() / 3 + 1);
    ASSERT_EQ(wolumeny.size(), 3u);
    const std::string katalog = Program() / "sticki";
    TStick stickJeden(katalog + "/jeden",
                      {{"JEDEN.ini", OpisKopii(jeden)}, {"JEDEN.KVP", KvrKopii({{"JEDEN.gbk", KopiaBazyFirmy()}})}});
    TStick stick1(katalog + "/1", {{"TRZY.ini", OpisKopii(trzy)}, {"TRZY.KVP", wolumeny[0]}});
    TStick stick2(katalog + "/2", {{"TRZY.ini", OpisKopii(trzy)}, {"TRZY.S00", wolumeny[1]}});
    TStick stick3(katalog + "/3", {{"TRZY.ini", OpisKopii(trzy)}, {"TRZY.S01", wolumeny[2]}});
    TStick stickInny(katalog + "/inny", {{"TRZY.ini", OpisKopii(inna)}, {"TRZY.S00", wolumeny[1]}});
    TStick wszystkie(katalog + "/wszystkie", {{"TRZY.ini", OpisKopii(trzy)},
                                               {"TRZY.KVP", wolumeny[0]},
                                               {"TRZY.S00", wolumeny[1]},
                                               {"TRZY.S01", wolumeny[2]}});
    for (const TStick* s : {&stickJeden, &stick1, &stick2, &stick3, &stickInny, &wszystkie})
        ASSERT_TRUE(s->Utworzony);

    const std::string wlozDyskietke = "Włóż dyskietkę. Czy kontynuować?";
    const std::string prosze = "Proszę włożyć dyskietkę o nazwie \"Kopia ";
    const std::string innaKopia = "Nieprawidłowa identyfikacja dyskietki. Włożona dyskietka pochodzi z innej kopii.";
    using TOdpowiedzi = std::deque<std::pair<std::function<void()>, std::string>>;
    struct {
        const char* Opis;
        std::string Firma;
        std::function<void()> Przygotuj;
        TOdpowiedzi Odpowiedzi;
        std::vector<std::string> Pytania;  // in this order, in the output
        std::vector<const char*> Punkty;   // unmounted at the end
    } przypadki[] = {
        {"jeden wolumen, stick włożony po pytaniu",
         "JEDEN",
         [] {},
         // "Tak" with nothing in: asked again; then the stick, "Tak"; Enter
         // takes the diskette prompt's OK.
         {{{}, "t"}, {[&] { stickJeden.Wloz("/media/jan/KOPIA"); }, "t"}, {{}, ""}},
         {wlozDyskietke, wlozDyskietke, "  Ilość dyskietek: 1 (nośnik \"KOPIA\")\n",
          prosze + "JEDEN_2008_10"},
         {"/media/jan/KOPIA"}},
        {"trzy sticki po kolei, inny pomiędzy",
         "TRZY",
         [&] { stick1.Wloz("/media/jan/KOPIA1"); },
         {{{}, ""},
          {[&] {
               TStick::Wyjmij("/media/jan/KOPIA1");
               stickInny.Wloz("/media/jan/INNY");
           },
           ""},
          {[&] {
               TStick::Wyjmij("/media/jan/INNY");
               stick2.Wloz("/media/jan/KOPIA2");
           },
           ""},
          // The second stays in: the third is found beside it.
          {[&] { stick3.Wloz("/media/jan/KOPIA3"); }, ""}},
         {"  Ilość dyskietek: 3 (nośnik \"KOPIA1\")\n", prosze + "TRZY 2008_10 nr 1\"",
          prosze + "TRZY 2008_10 nr 2\"", innaKopia, prosze + "TRZY 2008_10 nr 3\""},
         {"/media/jan/KOPIA2", "/media/jan/KOPIA3"}},
        {"trzy wolumeny na jednym sticku",
         "TRZY",
         [&] { wszystkie.Wloz("/media/jan/WSZYSTKIE"); },
         {{{}, ""}, {{}, ""}, {{}, ""}, {{}, "t"}},  // the last: the overwrite warning of TRZY restored above
         {prosze + "TRZY 2008_10 nr 1\"", prosze + "TRZY 2008_10 nr 2\"", prosze + "TRZY 2008_10 nr 3\"",
          "Odtworzenie bazy TRZY z kopii spowoduje zastąpienie"},
         {"/media/jan/WSZYSTKIE"}},
    };
    for (auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        p.Przygotuj();
        TOpcjeKonsoli opcje;
        opcje.Zrodlo = "dyskietka";
        opcje.Firma = p.Firma;
        opcje.Cel = "firmy";
        opcje.Akceptuj = true;
        TWejscieUzytkownika uzytkownik(std::move(p.Odpowiedzi));
        std::istream wejscie(&uzytkownik);
        std::ostringstream wyjscie;
        const int wynik = UruchomWKonsoli(opcje, wejscie, wyjscie);
        const std::string tekst = wyjscie.str();
        EXPECT_EQ(wynik, 0) << tekst;
        size_t od = 0;
        for (const std::string& pytanie : p.Pytania) {
            const size_t gdzie = tekst.find(pytanie, od);
            EXPECT_NE(gdzie, std::string::npos) << pytanie << "\n" << tekst;
            od = gdzie == std::string::npos ? od : gdzie + 1;
        }
        EXPECT_THAT(tekst, HasSubstr("Odtworzenie z kopii wykonano poprawnie."));
        EXPECT_THAT(Wiersze(Baza(p.Firma + ".fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
        for (const char* punkt : p.Punkty)
            TStick::Wyjmij(punkt);
    }
    for (const TStick* s : {&stickJeden, &stick1, &stick2, &stick3, &stickInny, &wszystkie})
        EXPECT_TRUE(s->Niezmieniony());
    std::printf("nośnik: %s\n", stickJeden.ZObrazu ? "obraz ext2" : "katalog");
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
