// A disk without room: the unpacking refused before any byte when the
// archive declares more than is free, a disk that fills up all the same told
// as such, and a full destination told without the question meant for a file
// another program holds. Each on a small tmpfs of its own (root only).
#include <filesystem>

#include "app/forma_glowna.h"
#include "app/odtworz.h"
#include "archive/pomoc/zapis_kvr.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "ui/postep.h"
#include "platform/miejsce_na_dysku.h"
#include "platform/srodowisko.h"
#include "platform/tablica_napedow.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMegabajt = 1024 * 1024;

// Two megabytes of zeros pack into a few kilobytes: a small bomb.
const std::string& Zera() {
    static const std::string zera(2 * kMegabajt, '\0');
    return zera;
}

// Many small files: each takes a whole page of the tmpfs, so that 300 of
// them fill a megabyte though together they declare 30 kB.
std::vector<TPlikArchiwum> DrobnePliki() {
    std::vector<TPlikArchiwum> pliki;
    for (int i = 0; i < 300; ++i)
        pliki.push_back({"P" + std::to_string(i) + ".TXT", std::string(100, static_cast<char>('a' + i % 26))});
    return pliki;
}

class MiejsceRozpakowania : public Odtworzenie {};

// What the check and the restore share: the unpacking of one archive into a
// directory, ZIP and KVR alike.
TEST_F(MiejsceRozpakowania, ArchiwumWiekszeNizWolneMiejsceOdrzuconeZgory) {
    struct TPrzypadek {
        const char* Opis;
        const char* Rodzaj;
        std::string Archiwum;
        bool Zgory;  // refused before the first byte; otherwise the disk fills up during the unpacking
    };
    const TPrzypadek przypadki[] = {
        {"bomba ZIP", "zip", ZipKopii({{"FIRMA.gbk", Zera()}}), true},
        {"bomba KVR", "KVP", KvrKopii({{"FIRMA.gbk", Zera()}}), true},
        {"drobne pliki ZIP", "zip", ZipKopii(DrobnePliki()), false},
        {"drobne pliki KVR", "KVP", KvrKopii(DrobnePliki()), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TKatalogTymczasowy katalog;
        fs::create_directories(katalog / "cel");
        TMalySystemPlikow maly(katalog / "cel", kMegabajt);
        RAMVEL_WYMAGAJ_MONTOWANIA(maly);
        ZapiszPlik(katalog / ("FIRMA." + std::string(p.Rodzaj)), p.Archiwum);
        const std::string wolne = OpisRozmiaru(WolneBajty(katalog / "cel"));
        Program();
        if (!FGlowna)
            FGlowna = std::make_unique<TGlowna>(FWidok, PlikUstawien());
        TRekKat kopia;
        const std::unique_ptr<IPostep> postepZip = UtworzPostep();
        TOdtwarzanie odtwarzanie(*FGlowna, kopia, *postepZip);
        try {
            odtwarzanie.RozpakujKopie(katalog / "FIRMA", katalog / "cel", p.Rodzaj);
            ADD_FAILURE() << "rozpakowano bez miejsca";
        } catch (const EBrakMiejsca& brak) {
            EXPECT_EQ(brak.Katalog, katalog / "cel");
            if (p.Zgory) {
                EXPECT_STREQ(brak.what(), ("Za mało miejsca na dysku: rozpakowanie kopii w katalogu \"" +
                                           katalog / "cel" + "\" wymaga 2,0 MB, a wolne jest " + wolne + ".")
                                              .c_str());
                EXPECT_TRUE(fs::is_empty(katalog / "cel"));
            } else {
                EXPECT_THAT(brak.what(), testing::StartsWith("Zabrakło miejsca na dysku podczas rozpakowania kopii "
                                                             "w katalogu \"" + katalog / "cel" +
                                                             "\": kopia wymaga 29,3 kB, wolne jest "));
            }
        }
    }
}

// The restore of the bomb into a small Temp/Baza: refused before it unpacks,
// the cause told before the verdict, nothing changed.
TEST_F(MiejsceRozpakowania, OdtworzenieBombyOdrzuconeZanimCokolwiekZapisze) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", Zera()}}));
    fs::create_directories(Program().Rozpakowanie());
    TMalySystemPlikow maly(Program().Rozpakowanie(), kMegabajt);
    RAMVEL_WYMAGAJ_MONTOWANIA(maly);
    const auto baza = Zawartosc(FProgram->Baza());
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt
        .Blad("Za mało miejsca na dysku: rozpakowanie kopii w katalogu \"" + Program().Rozpakowanie() +
              "\" wymaga 2,0 MB, a wolne jest " + OpisRozmiaru(WolneBajty(Program().Rozpakowanie())) + ".")
        .Blad(kNieudane);
    EXPECT_FALSE(Odtworz());
    EXPECT_TRUE(RoboczePuste());
    EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
    SprawdzPrzyciski();
}

// The server runs out of room in Temp/Baza while it restores the database:
// the directory is named, not only the server's English words.
TEST_F(MiejsceRozpakowania, SerwerBezMiejscaWKataloguRoboczym) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    fs::create_directories(Program().Rozpakowanie());
    // Room for the backup, not for the database it becomes.
    TMalySystemPlikow maly(Program().Rozpakowanie(), KopiaBazyFirmy().size() + 64 * 1024);
    RAMVEL_WYMAGAJ_MONTOWANIA(maly);
    const auto baza = Zawartosc(FProgram->Baza());
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt
        .Blad("Podczas wywołania dearchiwizacji wystąpił błąd o treści: Zabrakło miejsca na dysku w katalogu \"" +
              Program().Rozpakowanie() +
              "\": serwer bazy danych nie zmieścił tam odtwarzanej bazy. Zwolnij miejsce na tym dysku i spróbuj "
              "ponownie.")
        .Blad(kNieudane);
    EXPECT_FALSE(Odtworz());
    EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
    SprawdzPrzyciski();
}

// A destination without room for the database: said where and how much, and
// no question whether Morvanta is running, which cannot help.
TEST_F(MiejsceRozpakowania, PelnyCelBezPytaniaOPonowienie) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.fdb", BazaFirmy()}}));
    const std::string inne = Program() / "inne";
    fs::create_directories(inne);
    TMalySystemPlikow maly(inne, 64 * 1024);
    RAMVEL_WYMAGAJ_MONTOWANIA(maly);
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt
        .Blad("Błąd kopiowania pliku: FIRMA.fdb\r\rBrak miejsca na dysku docelowym: skopiowanie pliku do katalogu \"" +
              inne + "\" wymaga " + OpisRozmiaru(static_cast<int64_t>(BazaFirmy().size())) + ", a wolne jest " +
              OpisRozmiaru(WolneBajty(inne)) + ".")
        .Blad(kNieudane);
    EXPECT_FALSE(Odtworz(inne));
    EXPECT_TRUE(fs::is_empty(inne));
    SprawdzPrzyciski();
}

}  // namespace
}  // namespace ramvel::testy
