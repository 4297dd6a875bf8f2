// Company keys name files: only a plain file name is let through, and a key
// whose database would be the system database's is refused with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/klucz_firmy.h"

namespace ramvel {
namespace {

TEST(KluczFirmy, TylkoZwyklaNazwaPliku) {
    struct {
        const char* Klucz;
        bool Nazwa;
    } const przypadki[] = {
        {"FIRMA", true},         {"PIEKARNIA.NOWA", true}, {"Łódź", true},      {"FIRMA.", true},
        {"A:B", false},          {"x..y", true},           {"", false},         {".", false},
        {"..", false},           {"../x/ESC", false},      {"x/y", false},      {"/FIRMA", false},
        {"a\\b", false},         {"..\\FIRMA", false},     {"C:FIRMA", false},  {"c:", false},
        {"TAB\tX", false},       {"FIRMA\n", false},       {"A\x7f", false},    {"A\xc2\x81" "B", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KluczJestNazwaPliku(p.Klucz), p.Nazwa) << p.Klucz;
}

TEST(KluczFirmy, PowodOdrzucenia) {
    EXPECT_EQ(PowodOdrzuceniaKlucza("FIRMA", "FIRMA.fdb", "systemkv.fdb"), "");
    EXPECT_EQ(PowodOdrzuceniaKlucza("SYSTEMKV.NOWA", "SYSTEMKV.fdb", "systemkv.fdb"),
              "Baza firmy \"SYSTEMKV.NOWA\" miałaby nazwę pliku bazy systemowej (SYSTEMKV.fdb). Kopia tej firmy nie "
              "zostanie odtworzona, aby nie zastąpić danych systemowych.");
    // A control character is shown, not sent to the window as it is.
    EXPECT_EQ(PowodOdrzuceniaKlucza("../\x1b[2J", ".fdb", "systemkv.fdb"),
              "Identyfikator firmy \"../?[2J\" nie może być nazwą pliku. Kopia tej firmy nie zostanie odtworzona.");
}

// Characters are counted, not bytes: 40 Polish letters fit, 41 letters do not.
TEST(KluczFirmy, DlugoscWKolumnachBazySystemowej) {
    std::string czterdziesci;
    for (int i = 0; i < 40; ++i)
        czterdziesci += "ą";
    EXPECT_EQ(PowodOdrzuceniaRejestracji(czterdziesci, std::string(80, 'o')), "");
    EXPECT_THAT(PowodOdrzuceniaRejestracji(czterdziesci + "x", ""),
                testing::StartsWith("Identyfikator firmy \"" + czterdziesci + "x\" ma 41 znaków, a baza systemowa "
                                    "przyjmuje najwyżej 40 (kolumna IDENTYFIKATOR tabeli FIRMA)."));
    EXPECT_THAT(PowodOdrzuceniaRejestracji("FIRMA", std::string(81, 'o')),
                testing::StartsWith("Opis firmy \"" + std::string(81, 'o') + "\" ma 81 znaków"));
}

}  // namespace
}  // namespace ramvel
