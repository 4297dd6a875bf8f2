// Every way a restore can fail, each ending with its own messages and then
// one failure verdict, the destination byte for byte as it was (and the
// system database's rows as they were), and the three buttons enabled again.
#include <filesystem>

#include "app/forma_glowna.h"
#include "app/serwer_przed_praca.h"
#include "archive/pomoc/zapis_kvr.h"
#include "archive/zip/archiwa_testowe.h"
#include "db/kv_database.h"
#include "db/test_polaczenia.h"
#include "odtworzenie/przebieg_odtworzenia.h"
#include "platform/srodowisko.h"
#include "ui/okno_bledu_bazy.h"

namespace ramvel::testy {
namespace {

namespace fs = std::filesystem;

// The two message pieces are joined around the unpacker's specific reason, as in the ZIP cases
// below: this prefix, then the reason, then kUszkodzone.
const char* const kBladWypakowania = "Wypakowanie plików zakończone niepowodzeniem.^";
const char* const kUszkodzone = "^Archiwum kopii jest uszkodzone lub niepełne.";
const char* const kBladDearchiwizacji = "Podczas wywołania dearchiwizacji wystąpił błąd o treści: ";

class Niepowodzenia;

// One row of the parameter table. Nazwa is also the test's name through the generator in
// INSTANTIATE_TEST_SUITE_P, so each entry needs a distinct name made only of letters, digits and
// underscores.
struct TNiepowodzenie {
    const char* Nazwa;
    // Builds the program directory and the backup, sets the choices below.
    std::function<void(Niepowodzenia&)> Przygotuj;
    // The messages expected after "Start", verdict included.
    std::function<void(Niepowodzenia&)> Oczekuj;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const TNiepowodzenie& p, std::ostream* os) { *os << p.Nazwa; }

// The using-declarations make FSkrypt and Program reachable from the free lambdas in the table,
// which get the fixture only as a reference.
class Niepowodzenia : public Odtworzenie, public testing::WithParamInterface<TNiepowodzenie> {
public:
    using Odtworzenie::FSkrypt;
    using Odtworzenie::Program;

    // The backup of FIRMA in Kopia/Arch01.
    void Kopia(const std::string& archiwum, const TOpisKopiiTestowej& opis = {}) {
        // With no description given, a default-built one is written beside the archive.
        ZapiszKopie(Program().Arch(1), opis, archiwum);
    }

    // Passed to Start. Only kKopiaWInnejLokalizacji also gets a directory, Program()/"kopie";
    // every other source gets an empty one.
    int Zrodlo = kKopiaAutomatyczna;
    std::string InneMiejsce;                 // '' for "Firmy"
    std::vector<std::string> TakzeBezZmian;  // directories besides BAZA that must stay as they were
    bool RejestracjaPisze = false;           // the system database is attached (its rows are compared)
    // These owners keep the test databases and the open attachment alive until the fixture is
    // destroyed. That happens after all checks, so a database stays held for the whole restore.
    std::unique_ptr<TBazaTestowa> BazaWInnymMiejscu;
    std::unique_ptr<TkvDatabase> Trzymajaca;  // an attachment that holds a database open
    std::unique_ptr<TBazaTestowa> BazaWBazie;

    // A company database FIRMA.fdb in BAZA, held open by a running program.
    void TrzymajBazeWBazie() {
        // The database file must exist before the attachment connects to it. Once Connected(true)
        // returns, the program's own copy of FIRMA.fdb meets a file in use.
        BazaWBazie = std::make_unique<TBazaTestowa>(Baza("FIRMA.fdb"));
        Trzymajaca = std::make_unique<TkvDatabase>();
        Trzymajaca->KatalogBazy = Program().Baza();
        Trzymajaca->PlikBazy = "FIRMA.fdb";
        Trzymajaca->UstawPolaczenie();
        Trzymajaca->Connected(true);
    }
};

// Each case runs in four steps: prepare, snapshot the destination, restore with the scripted
// answers, then compare with the snapshot.
TEST_P(Niepowodzenia, KonczaSieWerdyktemIBezZmianWCelu) {
    const TNiepowodzenie& p = GetParam();
    p.Przygotuj(*this);
    // A fatal assertion inside Przygotuj leaves the setup incomplete, so nothing after it would
    // mean anything.
    if (HasFatalFailure())
        return;
    // When registration runs, systemkv.fdb in BAZA may change on disk even when its rows end up
    // unchanged. It is therefore left out of the byte comparison and checked by its rows below.
    // The map is taken by value, so the snapshots are not changed.
    const auto bezSystemowej = [this](std::map<std::string, std::string> pliki) {
        if (RejestracjaPisze)
            pliki.erase("systemkv.fdb");
        return pliki;
    };
    // Both snapshots are taken before Start. Rows are ordered by company and then user, so two
    // equal row lists mean the same registrations.
    const bool jestSystemowa = fs::exists(Baza("systemkv.fdb"));
    std::vector<std::string> firmy;
    if (jestSystemowa)
        firmy = Wiersze(Baza("systemkv.fdb"), "select F.ID_FIRMA, F.IDENTYFIKATOR, P.ID_UZYTKOWNIK from FIRMA F "
                                              "left join PRAWODOFIRMY P on P.ID_FIRMA = F.ID_FIRMA order by 1, 3");
    // inne[i] holds the snapshot of TakzeBezZmian[i]; the loop at the end relies on this index
    // match.
    const auto baza = Zawartosc(FProgram->Baza());
    std::vector<std::map<std::string, std::string>> inne;
    for (const auto& katalog : TakzeBezZmian)
        inne.push_back(Zawartosc(katalog));

    ASSERT_NO_FATAL_FAILURE(Start(Zrodlo, Zrodlo == kKopiaWInnejLokalizacji ? Program() / "kopie" : ""));
    // The expected messages and answers are queued before Odtworz runs the restore that consumes
    // them.
    p.Oczekuj(*this);
    EXPECT_FALSE(Odtworz(InneMiejsce));

    // Each line of the run adds at most one, even if it holds both verdicts. So an extra kUdane
    // after kNieudane gives 2, and a run with no verdict gives 0; both fail.
    int werdykty = 0;
    for (const auto& linia : FSkrypt.Przebieg())
        werdykty += linia.find(kNieudane) != std::string::npos || linia.find(kUdane) != std::string::npos;
    EXPECT_EQ(werdykty, 1);
    // FProgram->Baza() is the same directory that was snapshotted at the start of the test.
    EXPECT_EQ(bezSystemowej(Zawartosc(FProgram->Baza())), bezSystemowej(baza));
    for (size_t i = 0; i < TakzeBezZmian.size(); ++i)
        EXPECT_EQ(Zawartosc(TakzeBezZmian[i]), inne[i]) << TakzeBezZmian[i];
    if (jestSystemowa) {
        EXPECT_EQ(Wiersze(Baza("systemkv.fdb"), "select F.ID_FIRMA, F.IDENTYFIKATOR, P.ID_UZYTKOWNIK from FIRMA F "
                                                "left join PRAWODOFIRMY P on P.ID_FIRMA = F.ID_FIRMA order by 1, 3"),
                  firmy);
    }
    // Checked last, once the restore has finished and its failure has been reported.
    SprawdzPrzyciski();
}

// A valid backup of a company database, used as FIRMA.gbk in every case that needs the archive
// itself to be sound.
const std::string& Gbk() { return KopiaBazyFirmy(); }

// The copy into "Firmy" refused while FIRMA.fdb is held open, and given up.
void KopiaDoFirmyPorzucona(Niepowodzenia& t) {
    // Shared by the two cases that hold FIRMA.fdb open in BAZA. The overwrite warning is accepted,
    // the copy then fails with ETXTBSY, the retry is declined, and only then does the verdict
    // come.
    t.FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak")
        .Blad("Błąd kopiowania pliku: FIRMA.fdb\r\r" + OpisBleduSystemu(ETXTBSY))
        .Pytanie(kPytanieOPonowienie, "&Nie")
        .Blad(kNieudane);
}

// Each entry becomes its own test,
// Odtworzenie/Niepowodzenia.KonczaSieWerdyktemIBezZmianWCelu/Nazwa.
const TNiepowodzenie kNiepowodzenia[] = {
    {"NieznanyRodzajArchiwum",
     [](Niepowodzenia& t) {
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         TOpisKopiiTestowej opis;
         opis.ArchiveExt = "rar";
         // Written after Kopia, so the description the restore reads names "rar" even though the
         // bytes are a ZIP.
         ZapiszPlik(t.Program().Arch(1) + "/FIRMA.ini", OpisKopii(opis));
     },
     [](Niepowodzenia& t) { t.FSkrypt.Blad("Nieznany format archiwum. Nie można rozpakować").Blad(kNieudane); }},
    {"UszkodzonyKvr",
     [](Niepowodzenia& t) {
         TOpcjePliku zlyZnacznik;
         // The only file entry gets end marker 1. The expected message reports this as an
         // unreadable end of FIRMA.gbk, and "kvp" makes the restore read the archive as KVR.
         zlyZnacznik.ZnacznikKonca = 1;
         TOpisKopiiTestowej opis;
         opis.ArchiveExt = "kvp";
         t.Kopia(TZapisKvr().Plik("FIRMA.gbk", Gbk(), zlyZnacznik).Terminator().Bajty(), opis);
     },
     [](Niepowodzenia& t) {
         t.FSkrypt
             .Blad("Błąd odczytu zakończenia pliku. Archiwum \"" + t.Program().Arch(1) +
                   "/FIRMA.kvp\" jest uszkodzone: błąd odczytu zakończenia pliku \"FIRMA.gbk\".")
             .Blad(kNieudane);
     }},
    {"PlikNieJestZipem", [](Niepowodzenia& t) { t.Kopia("to nie jest archiwum ZIP"); },
     [](Niepowodzenia& t) {
         t.FSkrypt.Blad(std::string(kBladWypakowania) + "Zbiór nie jest poprawnym archiwum ZIP" + kUszkodzone)
             .Blad(kNieudane);
     }},
    {"ZipZBlednaSumaKontrolna",
     [](Niepowodzenia& t) {
         TWpisTestowy wpis;
         wpis.Nazwa = "FIRMA.gbk";
         wpis.Dane = Gbk();
         // Method 8 is deflate. The data stays intact and only the stored CRC differs from it by
         // its lowest bit, so the failure comes from the checksum alone.
         wpis.Metoda = 8;
         wpis.Crc = Crc32(Gbk()) ^ 1;
         t.Kopia(ZbudujZip({wpis}));
     },
     [](Niepowodzenia& t) {
         t.FSkrypt.Blad(std::string(kBladWypakowania) + "Błąd sumy CRC" + kUszkodzone).Blad(kNieudane);
     }},
    {"KopiaBazyNieJestKopia", [](Niepowodzenia& t) { t.Kopia(ZipKopii({{"FIRMA.gbk", std::string(4096, 'x')}})); },
     [](Niepowodzenia& t) {
         // What the server's "Expected backup description record." means.
         t.FSkrypt
             .Blad(std::string(kBladDearchiwizacji) +
                   "plik FIRMA.gbk nie jest kopią bazy danych: serwer nie znalazł w nim nagłówka kopii programu "
                   "gbak. Archiwum zawiera pod tą nazwą inny plik albo plik uszkodzony na samym początku.")
             .Blad(kNieudane);
     }},
    {"RejestracjaOdrzuconaPrzezBaze",
     [](Niepowodzenia& t) {
         // The trigger raises the exception on every PRAWODOFIRMY insert, so registering the
         // company fails inside the database after the backup has been unpacked.
         t.Program(DdlBazySystemowej({"create exception DZIENUZYT_ODDO 'zakres godzin'",
                                      "create trigger PRAWODOFIRMY_BI for PRAWODOFIRMY before insert as begin "
                                      "exception DZIENUZYT_ODDO; end"}));
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         t.RejestracjaPisze = true;
     },
     [](Niepowodzenia& t) {
         t.FSkrypt.Oczekuj(kTytulOknaBleduBazy, "Wyjątek: \rNiepoprawny zakres godzin pracy dla operatora.", "Ok")
             .Blad(kNieudane);
     }},
    {"RejestracjaBezBazySystemowej",
     [](Niepowodzenia& t) {
         t.Program({});
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
     },
     [](Niepowodzenia& t) {
         // The expected text comes from the same connection test run with the stored settings, so
         // it matches whatever this machine's server answers. The assertion makes sure the
         // connection really fails here.
         TTestDatabaseConnect test;
         test.CzytajUstawienia();
         ASSERT_FALSE(test.Testuj(false));
         t.FSkrypt.Blad("Błąd podczas łączenia z bazą danych.\r" + test.OstatniBlad)
             .Info(CoSprawdzicWPolaczeniu())
             .Blad(kNieudane);
     }},
    {"KatalogDocelowyNieDoUtworzenia",
     [](Niepowodzenia& t) {
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         fs::create_directories(t.Program() / "miejsce");
         ZapiszPlik(t.Program() / "miejsce/plik", "zwykły plik");
         // "plik" is a regular file, so no directory can be made beneath it. Here the verdict is
         // expected before the directory message, and the untouched "miejsce" is compared byte for
         // byte.
         t.InneMiejsce = t.Program() / "miejsce/plik/cel";
         t.TakzeBezZmian = {t.Program() / "miejsce"};
     },
     [](Niepowodzenia& t) { t.FSkrypt.Blad(kNieudane).Blad("Nie można utworzyć katalogu: " + t.InneMiejsce); }},
    {"KopiaOdrzuconaBoBazaOtwarta",
     [](Niepowodzenia& t) {
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         t.InneMiejsce = t.Program() / "inne";
         fs::create_directories(t.InneMiejsce);
         // The other location gets its own held-open FIRMA.fdb. Unlike the cases that copy into
         // "Firmy", no overwrite question is expected before the copy error.
         UdostepnijSerwerowi(t.InneMiejsce);
         t.BazaWInnymMiejscu = std::make_unique<TBazaTestowa>(t.InneMiejsce + "/FIRMA.fdb");
         t.Trzymajaca = std::make_unique<TkvDatabase>();
         t.Trzymajaca->KatalogBazy = t.InneMiejsce;
         t.Trzymajaca->PlikBazy = "FIRMA.fdb";
         t.Trzymajaca->UstawPolaczenie();
         t.Trzymajaca->Connected(true);
         t.TakzeBezZmian = {t.InneMiejsce};
     },
     [](Niepowodzenia& t) {
         t.FSkrypt.Blad("Błąd kopiowania pliku: FIRMA.fdb\r\r" + OpisBleduSystemu(ETXTBSY))
             .Pytanie(kPytanieOPonowienie, "&Nie")
             .Blad(kNieudane);
     }},
    // The copy into "Firmy" is given up after the company was registered:
    // the registration is taken back, the rows are as they were.
    {"KopiaDoFirmyPorzuconaPoRejestracji",
     [](Niepowodzenia& t) {
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         t.TrzymajBazeWBazie();
         // Registration happens before the copy fails, so the row check proves it is taken back.
         t.RejestracjaPisze = true;
     },
     KopiaDoFirmyPorzucona},
    // Registered before the run: the failure leaves that registration alone.
    {"KopiaPorzuconaFirmaZarejestrowanaWczesniej",
     [](Niepowodzenia& t) {
         // Company 20 with a right for user 2 exists before the run. Equal rows afterwards show
         // that the rollback removes only what this run added.
         t.Program(DdlBazySystemowej({"insert into FIRMA values (20, 'FIRMA', 'Firma testowa')",
                                      "insert into PRAWODOFIRMY values (20, 2)"}));
         t.Kopia(ZipKopii({{"FIRMA.gbk", Gbk()}}));
         t.TrzymajBazeWBazie();
         t.RejestracjaPisze = true;
     },
     KopiaDoFirmyPorzucona},
    // No database of the company among the unpacked files: said so before
    // anything is registered or copied.
    {"KopiaBezBazyFirmy",
     [](Niepowodzenia& t) {
         // The archive unpacks without error but holds no FIRMA.gbk, so the missing database is
         // the first and only problem reported.
         t.Kopia(ZipKopii({{"INNA.txt", "nie baza"}}));
         t.RejestracjaPisze = true;
     },
     [](Niepowodzenia& t) {
         t.FSkrypt.Blad("Kopia nie zawiera bazy danych firmy FIRMA (brak pliku FIRMA.fdb).").Blad(kNieudane);
     }},
    {"RezygnacjaZDyskietek",
     [](Niepowodzenia& t) {
         TOpisKopiiTestowej opis;
         opis.ArchiveExt = "kvp";
         opis.IloscDysk = 3;
         const std::string archiwum = KvrKopii({{"FIRMA.gbk", Gbk()}});
         // A piece size of size/3+1 always gives three pieces. For example, 3001 bytes cut at 1001
         // gives 1001, 1001 and 999, whereas cutting at 1000 would give four.
         const auto wolumeny = Potnij(archiwum, archiwum.size() / 3 + 1);
         fs::create_directories(t.Program() / "dyskietka1");
         ZapiszPlik(t.Program() / "dyskietka1/FIRMA.ini", OpisKopii(opis));
         // Only the first volume is on the inserted diskette. Cancelling the request for the
         // second leaves the copy in Temp ending inside FIRMA.gbk, as the expected message says.
         ZapiszPlik(t.Program() / "dyskietka1/FIRMA.KVP", wolumeny[0]);
         t.Program().Wloz(t.Program() / "dyskietka1");
         // Set last, after the diskette is inserted; Start reads it once the whole setup is done.
         t.Zrodlo = kKopiaNaDyskietce;
     },
     [](Niepowodzenia& t) {
         const std::string prosze = "Proszę włożyć dyskietkę o nazwie \"Kopia FIRMA 2008_10 nr ";
         const std::string temp = t.Program() / "Temp";
         t.FSkrypt.Pytanie(prosze + "1\"", "&OK")
             .Pytanie(prosze + "2\"", "&Anuluj")
             .Blad("Archiwum \"" + temp + "/FIRMA.KVP\" jest niekompletne: kończy się w pliku \"FIRMA.gbk\". Brak "
                   "paczki \"" + temp + "/FIRMA.s00\" albo archiwum zostało ucięte.")
             .Blad(kNieudane);
     }},
};

INSTANTIATE_TEST_SUITE_P(Odtworzenie, Niepowodzenia, testing::ValuesIn(kNiepowodzenia),
                         [](const testing::TestParamInfo<TNiepowodzenie>& info) { return info.param.Nazwa; });

}  // namespace
}  // namespace ramvel::testy
