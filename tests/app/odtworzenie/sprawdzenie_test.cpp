// A backup checked without restoring it, and a restore taken back: through
// the terminal program on a program directory with good and damaged backups,
// the real server doing the restores and the validation. Nothing of the
// installation may change by a check, and every run leaves one line in the
// log, never with the password.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "app/konsola/ramvel_konsola.h"
#include "app/sprawdz_kopie.h"
#include "app/zachowane_bazy.h"
#include "db/blad_firebird.h"
#include "db/kv_database.h"
#include "db/sprawdzenie_bazy.h"
#include "db/uzytkownik_bazy.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"
#include "odtworzenie/przebieg_odtworzenia.h"

namespace ramvel::testy {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

class Sprawdzenie : public Odtworzenie {
protected:
    int Uruchom(TOpcjeKonsoli opcje, const std::string& wejscie = "") {
        if (opcje.Zrodlo.empty())
            opcje.Zrodlo = "automatyczna";
        std::istringstream in(wejscie);
        std::ostringstream out;
        const int wynik = UruchomWKonsoli(opcje, in, out);
        FWyjscie = out.str();
        return wynik;
    }

    // What a check must leave as it was: BAZA byte for byte and Temp. Any
    // attachment rewrites a database's header, so the system database's rows
    // are read only after the bytes were compared.
    struct TPliki {
        std::map<std::string, std::string> Baza, Temp;
    };
    TPliki Pliki() const {
        const std::string temp = *FProgram / "Temp";
        return {Zawartosc(FProgram->Baza()), KatalogIstnieje(temp) ? Zawartosc(temp) : std::map<std::string, std::string>{}};
    }
    void SprawdzNietkniete(const TPliki& przed) const {
        const TPliki po = Pliki();
        EXPECT_EQ(po.Baza, przed.Baza);
        EXPECT_EQ(po.Temp, przed.Temp);
        EXPECT_THAT(Wiersze(Baza("systemkv.fdb"), "select ID_FIRMA, IDENTYFIKATOR from FIRMA order by 1"),
                    ElementsAre("10|INNA"));
        EXPECT_THAT(Wpisy(".sprawdzenie-"), testing::IsEmpty());
    }

    // Entries of the program directory whose name begins with `przedrostek`.
    std::vector<std::string> Wpisy(const std::string& przedrostek) const {
        std::vector<std::string> nazwy;
        DIR* katalog = opendir(FProgram->Katalog().c_str());
        while (const dirent* wpis = katalog ? readdir(katalog) : nullptr)
            if (std::string(wpis->d_name).rfind(przedrostek, 0) == 0)
                nazwy.push_back(wpis->d_name);
        if (katalog)
            closedir(katalog);
        return nazwy;
    }

    std::vector<std::string> LinieDziennika() const { return FProgram->LinieDziennika(); }

    std::string FWyjscie;
};

TEST_F(Sprawdzenie, DobraKopiaZipIKvrJestPoprawna) {
    Program();
    for (const std::string rodzaj : {"zip", "kvp"}) {
        SCOPED_TRACE(rodzaj);
        TOpisKopiiTestowej opis;
        opis.ArchiveExt = rodzaj;
        const std::vector<TPlikArchiwum> pliki = {{"FIRMA.gbk", KopiaBazyFirmy()}, {"systemkv.gbk", KopiaBazySystemowej()}};
        std::filesystem::remove_all(FProgram->Arch(1));
        ZapiszKopie(FProgram->Arch(1), opis, rodzaj == "zip" ? ZipKopii(pliki) : KvrKopii(pliki));
        const TPliki przed = Pliki();
        TOpcjeKonsoli opcje;
        opcje.Sprawdz = true;
        opcje.Firma = "FIRMA";
        EXPECT_EQ(Uruchom(opcje), 0) << FWyjscie;
        EXPECT_THAT(FWyjscie, AllOf(HasSubstr("== Sprawdzenie kopii firmy FIRMA ==\nFirma:       FIRMA\n"),
                                    HasSubstr("\nKopia bazy FIRMA.gbk\n"), HasSubstr("\nKopia bazy systemkv.gbk\n"),
                                    HasSubstr("Tabele:              3, wierszy razem 3\n"),
                                    HasSubstr("    DANE                             1\n"),
                                    HasSubstr("  Sprawdzenie serwera: bez błędów\n"),
                                    HasSubstr("\nKopia jest poprawna.\n")));
        EXPECT_THAT(FWyjscie, Not(HasSubstr("Błąd")));
        SprawdzNietkniete(przed);
    }
}

TEST_F(Sprawdzenie, WszystkieNazywaDokladnieZleINicNieRusza) {
    Program();
    const auto kopia = [&](int arch, const std::string& klucz, const std::string& archiwum) {
        TOpisKopiiTestowej opis;
        opis.PodKatalog = klucz;
        ZapiszKopie(FProgram->Arch(arch), opis, archiwum);
    };
    kopia(1, "DOBRA", ZipKopii({{"DOBRA.gbk", KopiaBazyFirmy()}}));
    std::string zepsute = ZipKopii({{"ZEPSUTA.gbk", KopiaBazyFirmy()}});
    zepsute.resize(zepsute.size() / 2);
    kopia(2, "ZEPSUTA", zepsute);
    // A sound archive whose database backup is no backup at all; its key is
    // longer than the table's column.
    kopia(3, "SMIECI_W_ARCHIWUM", ZipKopii({{"SMIECI_W_ARCHIWUM.gbk", std::string(4096, 'x')}}));
    // An archive without the company's database.
    kopia(4, "PUSTA", ZipKopii({{"opis.txt", "bez bazy"}}));
    const TPliki przed = Pliki();
    // The password the program reads, to be sure the log never holds it.
    const std::string haslo = HasloBazy(FProgram->Katalog());

    TOpcjeKonsoli opcje;
    opcje.Sprawdz = true;
    opcje.Wszystkie = true;
    EXPECT_EQ(Uruchom(opcje), 1) << FWyjscie;
    std::vector<std::string> tabela;
    std::istringstream wyjscie(FWyjscie.substr(FWyjscie.find("\nSprawdzenie kopii\n") + 1));
    for (std::string linia; std::getline(wyjscie, linia);)
        tabela.push_back(linia);
    using testing::StartsWith;
    EXPECT_THAT(tabela,
                ElementsAre("Sprawdzenie kopii", StartsWith("Firma "),
                            AllOf(StartsWith("DOBRA "), testing::EndsWith(" Kopia jest poprawna.")),
                            AllOf(StartsWith("PUSTA "), HasSubstr(" Kopia jest niepoprawna. W archiwum nie ma")),
                            AllOf(StartsWith("SMIECI_W_ARCHIWUM "),
                                  HasSubstr(" Kopia jest niepoprawna. SMIECI_W_ARCHIWUM.gbk: ")),
                            AllOf(StartsWith("ZEPSUTA "), HasSubstr(" Kopia jest niepoprawna. Archiwum kopii"))))
        << FWyjscie;
    // The columns line up: every row's verdict begins under "Wynik".
    ASSERT_THAT(tabela, SizeIs(6));
    const size_t kolumnaWyniku = tabela[1].find(" Wynik");
    ASSERT_NE(kolumnaWyniku, std::string::npos) << tabela[1];
    for (size_t i = 2; i < tabela.size(); ++i)
        EXPECT_EQ(tabela[i].find(" Kopia jest "), kolumnaWyniku) << tabela[i];
    SprawdzNietkniete(przed);

    const std::vector<std::string> dziennik = LinieDziennika();
    ASSERT_THAT(dziennik, SizeIs(4));
    for (const auto& linia : dziennik) {
        EXPECT_THAT(linia, HasSubstr("\tczynność=sprawdzenie\t"));
        EXPECT_THAT(linia, Not(HasSubstr(haslo)));
    }
    EXPECT_THAT(dziennik[0], AllOf(HasSubstr("\tfirma=DOBRA\t"), HasSubstr("\tarchiwum=" + FProgram->Arch(1) + "/DOBRA.zip\t"),
                                   testing::EndsWith("\twynik=Kopia jest poprawna.")));
}

// The restore through the terminal keeps the database it replaces, names it in
// the verdict, and --cofnij puts it back; each run is one line of the log.
TEST_F(Sprawdzenie, OdtworzenieMoznaCofnac) {
    ZapiszKopie(Program().Arch(1), {}, ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}}));
    const std::string stara = "baza firmy sprzed odtworzenia";
    ZapiszPlik(Baza("FIRMA.fdb"), stara);
    // As a database of the installation: the replaced file's owner and mode
    // carry over to the restored one, which the server must open.
    ASSERT_EQ(chown(Baza("FIRMA.fdb").c_str(), static_cast<uid_t>(-1), GrupaFirebird()), 0);
    ASSERT_EQ(chmod(Baza("FIRMA.fdb").c_str(), 0660), 0);
    TOpcjeKonsoli opcje;
    opcje.Firma = "FIRMA";
    opcje.Cel = "firmy";
    opcje.Akceptuj = true;
    ASSERT_EQ(Uruchom(opcje, "t\n"), 0) << FWyjscie;

    const std::vector<std::string> zachowane = ZachowaneWersje(Baza("FIRMA.fdb"));
    ASSERT_THAT(zachowane, SizeIs(1));
    EXPECT_EQ(CzytajPlik(zachowane[0]), stara);
    EXPECT_THAT(FWyjscie, HasSubstr("Odtworzenie z kopii wykonano poprawnie.\nPoprzednią wersję pliku FIRMA.fdb "
                                    "zachowano jako " + NazwaPliku(zachowane[0]) + "."));
    EXPECT_THAT(Wiersze(Baza("FIRMA.fdb"), "select TRESC from DANE"), ElementsAre(kDaneFirmy));

    TOpcjeKonsoli cofnij;
    cofnij.Cofnij = true;
    cofnij.Firma = "firma";
    {
        // While the server holds the database (a running program) nothing is
        // put back, and the second name the refused replace gave the current
        // file goes again.
        TkvDatabase program;
        program.KatalogBazy = FProgram->Baza();
        program.PlikBazy = "FIRMA.fdb";
        program.UstawPolaczenie();
        program.Connected(true);
        const ino_t wezel = Wlasciciel(Baza("FIRMA.fdb")).Wezel;
        EXPECT_EQ(Uruchom(cofnij, "n\n"), 1) << FWyjscie;
        EXPECT_THAT(FWyjscie, HasSubstr(OpisBleduSystemu(ETXTBSY)));
        EXPECT_EQ(Wlasciciel(Baza("FIRMA.fdb")).Wezel, wezel);
        EXPECT_EQ(ZachowaneWersje(Baza("FIRMA.fdb")), zachowane);
        program.Connected(false);
    }
    const std::string odtworzona = CzytajPlik(Baza("FIRMA.fdb"));
    EXPECT_EQ(Uruchom(cofnij), 0) << FWyjscie;
    EXPECT_EQ(CzytajPlik(Baza("FIRMA.fdb")), stara);
    // The version taken back is kept in its turn.
    const std::vector<std::string> poCofnieciu = ZachowaneWersje(Baza("FIRMA.fdb"));
    ASSERT_THAT(poCofnieciu, SizeIs(1));
    EXPECT_EQ(CzytajPlik(poCofnieciu[0]), odtworzona);

    const std::vector<std::string> dziennik = LinieDziennika();
    ASSERT_THAT(dziennik, SizeIs(3));
    EXPECT_THAT(dziennik[0], AllOf(HasSubstr("\tczynność=odtworzenie\t"), HasSubstr("\tzastąpiono=" + Baza("FIRMA.fdb") + "\t"),
                                   HasSubstr("\tzachowano=" + zachowane[0] + "\t"), testing::EndsWith("\twynik=poprawnie")));
    EXPECT_THAT(dziennik[1], AllOf(HasSubstr("\tczynność=cofnięcie\t"), testing::EndsWith("\twynik=niepowodzenie")));
    EXPECT_THAT(dziennik[2], AllOf(HasSubstr("\tczynność=cofnięcie\t"), testing::EndsWith("\twynik=poprawnie")));
}


// The service reports a validation that could not be done, and what a
// validation found, as the error of its calls, not as lines of output: what is
// no sound database must never come back as a clean validation. The damaged
// page has its header garbled too, so the server refuses it by its type
// without reading its records (garbled records alone brought the server down).
TEST_F(Sprawdzenie, WalidacjaTegoCoNieJestBazaNieJestCzysta) {
    Program();
    TKatalogSprawdzenia roboczy;
    const auto baza = [&](const std::string& nazwa, const std::string& tresc) {
        const std::string plik = PolaczSciezke(roboczy.Sciezka(), nazwa);
        ZapiszPlik(plik, tresc);
        EXPECT_EQ(chmod(plik.c_str(), 0660), 0);
        return plik;
    };
    const std::string wzor = CzytajPlik(Baza("systemkv.fdb"));
    // The header page: type, flags, a reserved word, generation, SCN and the
    // page's number (16 bytes), then the page size as a 16-bit number.
    ASSERT_GT(wzor.size(), 18u);
    const size_t strona = static_cast<uint8_t>(wzor[16]) | static_cast<size_t>(static_cast<uint8_t>(wzor[17])) << 8;
    const uint8_t kStronaDanych = 5;
    size_t danych = 0;
    for (size_t s = 1; danych == 0 && strona > 0 && (s + 1) * strona <= wzor.size(); ++s)
        if (static_cast<uint8_t>(wzor[s * strona]) == kStronaDanych)
            danych = s;
    ASSERT_NE(danych, 0u) << "systemkv.fdb has no data page";
    std::string uszkodzona = wzor;
    for (size_t i = danych * strona; i < (danych + 1) * strona; i += 7)
        uszkodzona[i] = static_cast<char>(uszkodzona[i] ^ 0x5a);

    EXPECT_THAT(WalidujBaze(baza("DOBRA.fdb", wzor)), testing::IsEmpty());
    EXPECT_THROW(WalidujBaze(baza("USZKODZONA.fdb", uszkodzona)), EBladFirebird);
    EXPECT_THROW(WalidujBaze(baza("SMIECI.fdb", std::string(4 * 8192, 'x'))), EBladFirebird);
    EXPECT_THROW(WalidujBaze(PolaczSciezke(roboczy.Sciezka(), "BRAK.fdb")), EBladFirebird);
}

}  // namespace
}  // namespace ramvel::testy
