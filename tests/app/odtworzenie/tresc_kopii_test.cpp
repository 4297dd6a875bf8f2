// What a backup holds is checked before it replaces anything: system data
// that is a company's backup, and two backups of one database that differ in
// letter case, are refused by the restore with nothing changed, and the check
// reports the same.
#include <sstream>

#include "app/konsola/ramvel_konsola.h"
#include "odtworzenie/przebieg_odtworzenia.h"

namespace ramvel::testy {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;


class TrescKopii : public Odtworzenie {
protected:
    int Sprawdz() {
        TOpcjeKonsoli opcje;
        opcje.Zrodlo = "automatyczna";
        opcje.Sprawdz = true;
        opcje.Firma = "FIRMA";
        std::istringstream in;
        std::ostringstream out;
        const int wynik = UruchomWKonsoli(opcje, in, out);
        FWyjscie = out.str();
        return wynik;
    }
    std::string Firmy() {
        return testing::PrintToString(Wiersze(Baza("systemkv.fdb"), "select ID_FIRMA, IDENTYFIKATOR from FIRMA order by 1"));
    }
    std::string FWyjscie;
};

// A company's backup under the system data's name: the typed TAK does not let
// it replace the system database, nor is the company restored or registered.
TEST_F(TrescKopii, FalszyweDaneSystemoweOdrzucone) {
    ZapiszKopie(Program().Arch(1), {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"systemkv.gbk", KopiaBazyFirmy()}}));
    ZapiszPlik(Baza("FIRMA.fdb"), "baza sprzed odtworzenia");
    const TWlasciciel systemowa = Wlasciciel(Baza("systemkv.fdb"));
    const auto baza = Zawartosc(FProgram->Baza());

    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    OczekujPotwierdzenia(FSkrypt, kTytulDanychSystemowych, kPytanieODaneSystemowe, "TAK");
    FSkrypt.Pytanie(Ostrzezenie("FIRMA"), "&Tak")
        .Blad("Dane systemowe z kopii (systemkv.fdb) nie są bazą systemową: brak tabel FIRMA, UZYTKOWNIK, "
              "PRAWODOFIRMY.^Baza systemowa nie zostanie nimi zastąpiona. Niczego nie zmieniono.")
        .Blad(kNieudane);
    EXPECT_FALSE(Odtworz());

    EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
    EXPECT_EQ(Wlasciciel(Baza("systemkv.fdb")).Wezel, systemowa.Wezel);
    EXPECT_EQ(Firmy(), R"({ "10|INNA" })");

    EXPECT_EQ(Sprawdz(), 1) << FWyjscie;
    EXPECT_THAT(FWyjscie, HasSubstr("\nKopia jest niepoprawna. systemkv.gbk: to nie jest kopia bazy systemowej (brak "
                                    "tabel FIRMA, UZYTKOWNIK, PRAWODOFIRMY), odtworzenie nie zastąpi nią danych "
                                    "systemowych\n"));
}

// A real system database passes the same rule (the tables may be in any
// letter case of the archive's file name).
TEST_F(TrescKopii, PrawdziweDaneSystemowePrzechodza) {
    ZapiszKopie(Program().Arch(1), {},
                ZipKopii({{"FIRMA.gbk", KopiaBazyFirmy()}, {"SYSTEMKV.GBK", KopiaBazySystemowej()}}));
    BezZachowanychWersji();
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    OczekujPotwierdzenia(FSkrypt, kTytulDanychSystemowych, kPytanieODaneSystemowe, "TAK");
    FSkrypt.Info(kUdane);
    EXPECT_TRUE(Odtworz());
    EXPECT_EQ(Firmy(), R"({ "5|FIRMA" })");
    EXPECT_EQ(Sprawdz(), 0) << FWyjscie;
}

// FIRMA.GBK and firma.gbk would both become FIRMA.fdb, the second silently
// winning: refused right after the unpacking, before the server restores
// anything, and reported by the check.
TEST_F(TrescKopii, DwieKopieJednejBazyOdrzucone) {
    ZapiszKopie(Program().Arch(1), {},
                ZipKopii({{"FIRMA.GBK", KopiaBazyFirmy()}, {"firma.gbk", DuzaKopiaBazyFirmy()}}));
    const auto baza = Zawartosc(FProgram->Baza());
    ASSERT_NO_FATAL_FAILURE(Start(kKopiaAutomatyczna));
    FSkrypt
        .Blad("Archiwum kopii zawiera dwa pliki tej samej bazy, różniące się tylko wielkością liter w nazwie: "
              "FIRMA.GBK i firma.gbk. Nie wiadomo, który z nich jest właściwy, więc kopia nie zostanie "
              "odtworzona.^Niczego nie zmieniono.")
        .Blad(kNieudane);
    EXPECT_FALSE(Odtworz());
    EXPECT_EQ(Zawartosc(FProgram->Baza()), baza);
    for (const auto& linia : FSkrypt.Przebieg())
        EXPECT_THAT(linia, testing::Not(HasSubstr("Dearchiwizacja")));
    EXPECT_EQ(Firmy(), R"({ "10|INNA" })");

    EXPECT_EQ(Sprawdz(), 1) << FWyjscie;
    EXPECT_THAT(FWyjscie, HasSubstr("\nKopia jest niepoprawna. Archiwum kopii zawiera dwa pliki tej samej bazy"));
}

}  // namespace
}  // namespace ramvel::testy
