#pragma once
// What the program knows of the process it runs in: its parameters, its
// program directory, the host, a millisecond tick, the beep, system error texts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/plik_ini.h"

namespace ramvel {

// Kept for WartoscParametru and NazwaKomputera; "--katalog=DIR" also names the
// program directory (installations where the binary lies elsewhere, the demo,
// the tests).
void UstawParametry(int argc, char** argv);
void UstawParametry(std::vector<std::string> parametry);
const std::vector<std::string>& ParametryProgramu();

// The running executable (/proc/self/exe).
std::string PlikProgramu();

// The program directory (Morvanta PRO's, where baza.set lies) is named by the
// first of: "--katalog=" (or UstawKatalogProgramu), the environment variable
// RAMVEL_KATALOG, the user's setting, the system's setting, and last the
// executable's own directory, which keeps a copy installed inside the
// product's directory working without any of them. A setting is a file whose
// first line that is neither empty nor a "#" comment is an absolute directory.
enum class TSkadKatalog { Parametr, Zmienna, UstawienieUzytkownika, UstawienieSystemu, PlikProgramu };
struct TMiejscaKataloguProgramu {
    std::string Parametr;               // "--katalog=" made absolute, or ''
    std::string Zmienna;                // RAMVEL_KATALOG, or ''
    std::string UstawienieUzytkownika;  // path of the user's setting file
    std::string UstawienieSystemu;      // path of the system's setting file
    std::string PlikProgramu;           // the executable
};
struct TKatalogProgramu {
    std::string Katalog;  // absolute, no trailing '/'
    TSkadKatalog Skad;
    std::string Opis;  // for the user: where it came from, e.g. "opcja --katalog"
};
TKatalogProgramu ZnajdzKatalogProgramu(const TMiejscaKataloguProgramu& miejsca);
// The places of this process.
TMiejscaKataloguProgramu MiejscaKataloguProgramu();
TKatalogProgramu ZnajdzKatalogProgramu();
std::string KatalogProgramu();
void UstawKatalogProgramu(std::string katalog);

// The user's setting of the program directory: "katalog" in the user's
// configuration directory; the system's one is kPlikKataloguSystemu.
std::string PlikKataloguUzytkownika();
inline constexpr const char* kPlikKataloguSystemu = "/etc/ramvel/katalog";
// Writes the user's setting; EBlad with a Polish message when it cannot.
void ZapamietajKatalogProgramu(const std::string& katalog);

// The user may create, rename and remove files in the program directory, and
// it is not the executable's own directory (/usr/bin when installed), where
// nothing is ever written. Where it is false, files of the user go to the
// user's directories (platform/katalogi_uzytkownika.h).
bool KatalogProgramuDoZapisu();

// The program's settings file, "ramvel.ini": the program directory's own while
// the user may write it; otherwise the one in the user's configuration
// directory, which is then read first and written alone.
std::string PlikUstawien();
// PlikUstawien() read over the program directory's file where they differ;
// creates the user's configuration directory when its file is the one used.
TPlikIni UstawieniaProgramu();

// gethostname; '' when it fails.
std::string NazwaHosta();

// Milliseconds, wrapping at 2^32 like the system tick it stands for.
uint32_t LicznikMs();

// The beep of a message kind (0 question, 1 error, 3 information, 0xFFFFFFFF a
// plain beep). The Qt program routes it to the desktop; elsewhere it rings the
// terminal's bell.
void SygnalDzwiekowy(uint32_t rodzaj);
void UstawSygnalDzwiekowy(std::function<void(uint32_t)> sygnal);

// strerror's text for an errno value.
std::string OpisBleduSystemu(int kod);
std::string OpisOstatniegoBledu();
// The same for a failed read: a link is refused there too, and the text says
// it was a read.
std::string OpisBleduOdczytuSystemu(int kod);

}  // namespace ramvel
