// Backups written by Windows programs, whose names differ in letter case from
// the names the restore builds: upper-case .GBK files, a base name cased
// otherwise than the company key, ready database files, automatic backup
// folders in any case, an existing database in another case. Each ends with
// one database file per company, under the name the product expects, opened
// by the server; the company registered once. Keys that would name the wrong
// files change nothing and say why.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/forma_glowna.h"
#include "files/teksty.h"
#include "platform/cp1250.h"
#include "odtworzenie/przebieg_odtworzenia.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// The backup of `opis` under `katalog` (relative to the program directory),
// the archive and its description named `plik` + the extension given.
void KopiaWindows(const TProgramOdtwarzania& program, const std::string& katalog, const TOpisKopiiTestowej& opis,
                  const std::string& archiwum, const std::string& plikArchiwum, const std::string& plikOpisu) {
    fs::create_directories(program / katalog);
    ZapiszPlik(program / (katalog + "/" + plikArchiwum), archiwum);
    ZapiszPlik(program / (katalog + "/" + plikOpisu), OpisKopii(opis));
}

// The database files of a directory (extension `rozszerzenie`, letter case ignored).
std::vector<std::string> PlikiBaz(const std::string& katalog, const std::string& rozszerzenie) {
    std::vector<std::string> pliki;
    for (const auto& [plik, skrot] : Zawartosc(katalog)) {
        const size_t kropka = plik.rfind('.');
        if (kropka != std::string::npos && TekstyRowne(plik.substr(kropka), rozszerzenie))
            pliki.push_back(plik);
    }
    return pliki;
}

struct TKopiaZWindowsa {
    const char* Nazwa;
    std::string Klucz;
    std::string ArchiveExt;     // "zip" or "kvp"
    std::string Katalog;        // where the backup lies, relative to the program directory
    std::string PlikArchiwum;   // its archive's and description's names on disk
    std::string PlikOpisu;
    std::vector<std::pair<std::string, bool>> Wpisy;  // stored name, true for a .gbk, false for a ready database
    std::string Rozszerzenie = ".fdb";
    bool WInneMiejsce = false;
    std::string Okno;  // the restore window's company text; '' when nothing is restored
};

void PrintTo(const TKopiaZWindowsa& p, std::ostream* os) { *os << p.Nazwa; }

class KopieZWindowsa : public Odtworzenie, public testing::WithParamInterface<TKopiaZWindowsa> {};

TEST_P(KopieZWindowsa, OdtwarzajaJednaBazePodNazwaKlucza) {
    const TKopiaZWindowsa& p = GetParam();
    TProgramOdtwarzania& program = Program(DdlBazySystemowej(), p.Rozszerzenie);
    TOpisKopiiTestowej opis;
    opis.PodKatalog = p.Klucz;
    opis.ArchiveExt = p.ArchiveExt;
    std::vector<TPlikArchiwum> pliki;
    // Windows stores the entries' names in its code page.
    for (const auto& [nazwa, kopia] : p.Wpisy)
        pliki.push_back({Utf8NaCp1250(nazwa).value(), kopia ? KopiaBazyFirmy() : BazaFirmy()});
    KopiaWindows(program, p.Katalog, opis, p.ArchiveExt == "zip" ? ZipKopii(pliki) : KvrKopii(pliki), p.PlikArchiwum,
                 p.PlikOpisu);
    const bool automatyczna = TekstyRowne(p.Katalog.substr(0, 5), "kopia");
    ASSERT_NO_FATAL_FAILURE(Start(automatyczna ? kKopiaAutomatyczna : kKopiaWInnejLokalizacji,
                                  automatyczna ? "" : program / p.Katalog));
    EXPECT_THAT(FGlowna->Forma().Firmy, ElementsAre(p.Klucz));
    FSkrypt.Info(kUdane);
    const std::string cel = p.WInneMiejsce ? program / "odtworzone" : program.Baza();
    if (p.WInneMiejsce) {
        // The server opens the copied file through the directory's group.
        fs::create_directory(cel);
        UdostepnijSerwerowi(cel);
    }
    EXPECT_TRUE(Odtworz(p.WInneMiejsce ? cel : ""));

    const std::string plik = p.Klucz + p.Rozszerzenie;
    const std::string systemowa = "systemkv" + p.Rozszerzenie;
    EXPECT_THAT(PlikiBaz(cel, p.Rozszerzenie),
                UnorderedElementsAreArray(p.WInneMiejsce ? std::vector<std::string>{plik}
                                                         : std::vector<std::string>{plik, systemowa}));
    EXPECT_THAT(Wiersze(cel + "/" + plik, "select TRESC from DANE"), ElementsAre(kDaneFirmy));
    if (p.Okno.empty())
        EXPECT_THAT(Okna(), testing::Not(testing::Contains(testing::HasSubstr("Dearchiwizacja"))));
    else
        EXPECT_THAT(Okna(), testing::Contains("Postęp pokazany: Dearchiwizacja bazy firmy: " + p.Okno));
    const std::string zapytanie = "select count(distinct F.ID_FIRMA), count(P.ID_UZYTKOWNIK) from FIRMA F left join "
                                  "PRAWODOFIRMY P on P.ID_FIRMA = F.ID_FIRMA where F.IDENTYFIKATOR = '" +
                                  p.Klucz + "'";
    EXPECT_THAT(Wiersze(program.Baza() + "/" + systemowa, zapytanie),
                ElementsAre(p.WInneMiejsce ? "0|0" : "1|3"));
    SprawdzPrzyciski();
}

const TKopiaZWindowsa kKopieZWindowsa[] = {
    {"DuzeGbkWZipieWFolderachMalymiLiterami", "FIRMA", "zip", "kopia/arch01/2008_10", "FIRMA.ZIP", "FIRMA.INI",
     {{"FIRMA.GBK", true}}, ".fdb", false, "FIRMA"},
    {"DuzeGbkWKvrWFolderachWielkimiLiterami", "FIRMA", "kvp", "KOPIA/ARCH01", "FIRMA.KVP", "firma.ini",
     {{"BAZA\\FIRMA.GBK", true}}, ".fdb", false, "FIRMA"},
    {"NazwaKopiiInnaWielkoscNizKlucz", "STOLARNIA", "zip", "Kopia/Arch02", "STOLARNIA.zip", "STOLARNIA.ini",
     {{"Stolarnia.gbk", true}}, ".fdb", false, "Stolarnia"},
    {"GotowaBazaFdb", "FIRMA", "zip", "Kopia/Arch01", "FIRMA.zip", "FIRMA.ini", {{"FIRMA.FDB", false}}, ".fdb",
     false, ""},
    {"GotowaBazaGdb", "FIRMA", "kvp", "Kopia/Arch01", "FIRMA.kvp", "FIRMA.ini", {{"Firma.GDB", false}}, ".gdb",
     false, ""},
    {"DoInnegoKatalogu", "STOLARNIA", "kvp", "kopie", "Stolarnia.KVP", "STOLARNIA.INI", {{"stolarnia.GBK", true}},
     ".fdb", true, "stolarnia"},
    // A key with Polish letters names the archive, the backup and the database:
    // the server is given UTF-8 names whatever the locale the program runs in.
    {"PolskieLiteryWKluczu", "ŁÓDŹ", "zip", "Kopia/Arch01", "ŁÓDŹ.zip", "ŁÓDŹ.ini", {{"ŁÓDŹ.gbk", true}}, ".fdb",
     false, "ŁÓDŹ"},
    {"PolskieLiteryDoInnegoKatalogu", "ŻÓŁW", "kvp", "kopie", "ŻÓŁW.kvp", "ŻÓŁW.ini", {{"Żółw.GBK", true}}, ".fdb",
     true, "Żółw"},
};

INSTANTIATE_TEST_SUITE_P(Odtworzenie, KopieZWindowsa, testing::ValuesIn(kKopieZWindowsa),
                         [](const testing::TestParamInfo<TKopiaZWindowsa>& info) { return info.param.Nazwa; });

// A diskette written by a Windows tool: the names on it in lower case, the
// key in capitals. The reader finds the description and the volume, and the
// restore unpacks them under the names they were copied with.
TEST_F(Odtworzenie, DyskietkaZNazwamiMalymiLiterami) {
    TOpisKopiiTestowej opis;
    opis.ArchiveExt = "kvp";
    const std::string dyskietka = Program() / "dyskietka";
    KopiaWindows(*FProgram, "dyskietka", opis, KvrKopii({{"FIRMA.GBK", KopiaBazyFirmy()}}), "firma.kvp", "Firma.Ini");
    FProgram->Wloz(dyskietka);
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaNaDyskietce));
    FSkrypt.Pytanie("Proszę włożyć dyskietkę o nazwie \"Kopia FIRMA_2008_10", "&OK").Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_THAT(PlikiBaz(FProgram->Baza(), ".fdb"), ElementsAre("FIRMA.fdb", "systemkv.fdb"));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
}

// SYSTEMKV.GBK is the system data whatever its case: restored after the typed
// TAK, and copied over the installation's systemkv.fdb, not beside it.
TEST_F(Odtworzenie, SystemkvWielkimiLiteramiPoWpisanymTak) {
    ZapiszKopie(Program().Arch(4), {},
                ZipKopii({{"FIRMA.GBK", KopiaBazyFirmy()}, {"SYSTEMKV.GBK", KopiaBazySystemowej()}}));
    BezZachowanychWersji();  // the verdict is compared to the letter
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    OczekujPotwierdzenia(FSkrypt, kTytulDanychSystemowych, kPytanieODaneSystemowe, "TAK");
    FSkrypt.Info(kUdane);
    EXPECT_TRUE(Odtworz());

    EXPECT_THAT(Okna(), testing::Contains("Postęp pokazany: Dearchiwizacja bazy systemowej"));
    EXPECT_THAT(PlikiBaz(FProgram->Baza(), ".fdb"), ElementsAre("FIRMA.fdb", "systemkv.fdb"));
    EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select ID_FIRMA, IDENTYFIKATOR, OPIS from FIRMA"),
                ElementsAre("5|FIRMA|Firma z kopii"));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
}

// Cases of one key each, every one in a fresh program directory.
class KluczeFirm : public Odtworzenie {
protected:
    // The backup of `klucz` in Kopia/Arch01, its database backup stored as `gbk`.
    void NowyProgram(const std::string& klucz, const std::string& gbk) {
        FGlowna.reset();
        FProgram.reset();
        TOpisKopiiTestowej opis;
        opis.PodKatalog = klucz;
        ZapiszKopie(Program().Arch(1), opis, ZipKopii({{gbk, KopiaBazyFirmy()}}));
    }
};

// The database already in BAZA under another spelling is the company's: the
// warning names that file, "&Nie" leaves it, "&Tak" replaces that very file
// (its owner and mode kept) and no second file appears beside it. A dotted
// key is cut at its dot like the product cuts it: the warning names the
// other company's file it would replace.
TEST_F(KluczeFirm, IstniejacaBazaWInnejWielkosciLiter) {
    struct {
        std::string Klucz, Istniejaca;
    } const przypadki[] = {{"PIEKARNIA", "Piekarnia.fdb"}, {"PIEKARNIA.NOWA", "PIEKARNIA.fdb"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Klucz);
        NowyProgram(p.Klucz, p.Klucz + ".GBK");
        BezZachowanychWersji();  // the verdict is compared to the letter
        ZapiszPlik(Baza(p.Istniejaca), "dane firmy sprzed odtworzenia");
        ASSERT_EQ(chown(Baza(p.Istniejaca).c_str(), UzytkownikFirebird(), GrupaFirebird()), 0);
        ASSERT_EQ(chmod(Baza(p.Istniejaca).c_str(), 0640), 0);
        const auto przed = Zawartosc(FProgram->Baza());
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));

        FSkrypt.Pytanie(Ostrzezenie(p.Klucz, p.Istniejaca), "&Nie").Blad(kNieudane);
        EXPECT_FALSE(Odtworz());
        EXPECT_EQ(Zawartosc(FProgram->Baza()), przed);

        FSkrypt.Pytanie(Ostrzezenie(p.Klucz, p.Istniejaca), "&Tak").Info(kUdane);
        EXPECT_TRUE(Odtworz());
        EXPECT_THAT(PlikiBaz(FProgram->Baza(), ".fdb"), testing::UnorderedElementsAre(p.Istniejaca, "systemkv.fdb"));
        EXPECT_THAT(Wiersze(Baza(p.Istniejaca), "select TRESC from DANE"), ElementsAre(kDaneFirmy));
        const TWlasciciel po = Wlasciciel(Baza(p.Istniejaca));
        EXPECT_EQ(po.Uzytkownik, UzytkownikFirebird());
        EXPECT_EQ(po.Grupa, GrupaFirebird());
        EXPECT_EQ(po.Prawa, 0640u);
    }
}

// A key whose database file would be the system database's is refused
// before anything is unpacked, into "Firmy" and elsewhere alike.
TEST_F(KluczeFirm, KluczBazySystemowejOdrzuconyPrzedRozpakowaniem) {
    struct {
        std::string Klucz, PlikBazy, Cel;
    } const przypadki[] = {
        {"systemkv", "systemkv.fdb", ""}, {"SYSTEMKV.NOWA", "SYSTEMKV.fdb", ""}, {"Systemkv", "Systemkv.fdb", "inne"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Klucz);
        NowyProgram(p.Klucz, p.Klucz + ".gbk");
        // Reading the system database writes to it: read before the files are taken.
        const auto firmy = Wiersze(Baza("systemkv.fdb"), "select ID_FIRMA, IDENTYFIKATOR from FIRMA order by 1");
        const auto przed = Zawartosc(FProgram->Katalog());
        ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
        FSkrypt
            .Blad("Baza firmy \"" + p.Klucz + "\" miałaby nazwę pliku bazy systemowej (" + p.PlikBazy +
                  "). Kopia tej firmy nie zostanie odtworzona, aby nie zastąpić danych systemowych.")
            .Blad(kNieudane);
        EXPECT_FALSE(Odtworz(p.Cel.empty() ? "" : Program() / p.Cel));
        // Only the record of the run is new (the lock leaves no file).
        auto po = Zawartosc(FProgram->Katalog());
        EXPECT_EQ(po.erase("ramvel.log"), 1u);
        EXPECT_EQ(po, przed);
        EXPECT_FALSE(fs::exists(FProgram->Rozpakowanie()));
        SprawdzPrzyciski();
        EXPECT_EQ(Wiersze(Baza("systemkv.fdb"), "select ID_FIRMA, IDENTYFIKATOR from FIRMA order by 1"), firmy);
    }
}

}  // namespace
}  // namespace ramvel::testy
