/*
 * Reads the process's mount table, decodes each line into device, mount point and type, then keeps
 * only the mount points a user picks directories from and attaches volume labels to them.
 * ZamontowaneTeraz reads the file and hands its text to CzytajTabliceMontowan.
 * SystemyPlikowDoWyboru filters that list with DoWyboru and looks each device up in the map
 * EtykietyUrzadzen builds from the label links. That map is keyed by canonical device paths, so
 * the mount table's device names are canonicalised the same way before the lookup.
 */
#include "platform/systemy_plikow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ramvel {
namespace {

// The mount table of a busy machine is a few hundred lines; this is far more.
constexpr std::streamsize kNajwiekszaTablica = 4 * 1024 * 1024;

// Reads 8 KiB at a time until end of file, a failed open or the cap, so a file that cannot be
// opened gives an empty string. The cap is checked before each read, so the text can pass it by up
// to one chunk.
std::string CzytajPlikSystemowy(const std::string& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    std::string tresc;
    char bufor[8192];
    while (plik && static_cast<std::streamsize>(tresc.size()) < kNajwiekszaTablica) {
        plik.read(bufor, sizeof bufor);
        // gcount also covers the short last read, which sets failbit and so ends the loop after
        // this append.
        tresc.append(bufor, static_cast<size_t>(plik.gcount()));
    }
    return tresc;
}

// Gives -1 for a character that is no hex digit or whose value is not below the base, e.g. '8' in
// base 8.
int WartoscCyfry(char znak, int podstawa) {
    int wartosc = -1;
    if (znak >= '0' && znak <= '9')
        wartosc = znak - '0';
    else if (znak >= 'a' && znak <= 'f')
        wartosc = znak - 'a' + 10;
    else if (znak >= 'A' && znak <= 'F')
        wartosc = znak - 'A' + 10;
    return wartosc < podstawa ? wartosc : -1;
}

// "\040" (the mount table) or "\x20" (udev's link names): a backslash, an
// optional 'x', and a fixed number of digits; anything else stays as written.
std::string Odkoduj(std::string_view tekst, bool szesnastkowo) {
    const int podstawa = szesnastkowo ? 16 : 8;
    const size_t cyfr = szesnastkowo ? 2 : 3;
    const size_t przedrostek = szesnastkowo ? 2 : 1;
    std::string wynik;
    // Example: octal "a\040b" meets the backslash at i = 1, reads 0, 4, 0 as 32 and appends a
    // blank; hex "\x41" gives 'A'.
    for (size_t i = 0; i < tekst.size(); ++i) {
        // The length test makes sure every digit is present, so a backslash near the end with too
        // few characters after it is copied as written.
        if (tekst[i] == '\\' && i + przedrostek + cyfr <= tekst.size() && (!szesnastkowo || tekst[i + 1] == 'x')) {
            int wartosc = 0;
            bool dobre = true;
            for (size_t j = 0; j < cyfr && dobre; ++j) {
                const int cyfra = WartoscCyfry(tekst[i + przedrostek + j], podstawa);
                dobre = cyfra >= 0;
                // After a bad digit the value is meaningless, but it is never used because dobre
                // is false.
                wartosc = wartosc * podstawa + cyfra;
            }
            // Three octal digits can reach 511 ("\777"); anything over a byte is left as written.
            if (dobre && wartosc < 256) {
                wynik += static_cast<char>(wartosc);
                // One less than the escape's length, because the loop's ++i moves past its last
                // character.
                i += przedrostek + cyfr - 1;
                continue;
            }
        }
        wynik += tekst[i];
    }
    return wynik;
}

// Splits on runs of blanks and tabs, so no field is ever empty, and a blank line gives no fields.
std::vector<std::string_view> Pola(std::string_view linia) {
    std::vector<std::string_view> pola;
    size_t i = 0;
    while (i < linia.size()) {
        while (i < linia.size() && (linia[i] == ' ' || linia[i] == '\t'))
            ++i;
        const size_t poczatek = i;
        while (i < linia.size() && linia[i] != ' ' && linia[i] != '\t')
            ++i;
        if (i > poczatek)
            pola.push_back(linia.substr(poczatek, i - poczatek));
    }
    return pola;
}

bool DoWyboru(const std::string& katalog) {
    // The prefixes end in '/', so "/mediax" is not taken, and neither is "/media" itself, while
    // "/mnt" is.
    const auto pod = [&](const char* gdzie) { return katalog.rfind(gdzie, 0) == 0; };
    return katalog == "/" || katalog == "/home" || pod("/media/") || pod("/run/media/") || pod("/mnt/") ||
           katalog == "/mnt";
}

std::string PrawdziwaSciezka(const std::string& sciezka) {
    if (sciezka.empty() || sciezka.front() != '/')
        return sciezka;  // "proc", "overlay": no device file behind it
    std::error_code blad;
    // Resolves links such as /dev/disk/by-uuid/... to the device file they point at, which is the
    // form of the label map's keys; on failure the name is kept as written.
    const auto prawdziwa = std::filesystem::canonical(sciezka, blad);
    return blad ? sciezka : prawdziwa.string();
}

}  // namespace

std::vector<TSystemPlikow> CzytajTabliceMontowan(std::string_view tresc) {
    std::vector<TSystemPlikow> systemy;
    while (!tresc.empty()) {
        const size_t koniec = tresc.find('\n');
        const std::string_view linia = tresc.substr(0, koniec);
        // A last line with no newline is still parsed, and then the loop ends.
        tresc = koniec == std::string_view::npos ? std::string_view() : tresc.substr(koniec + 1);
        const auto pola = Pola(linia);
        // Skips lines of fewer than three fields and mount points that are not absolute; pola[1]
        // is never empty, so front() is valid.
        if (pola.size() < 3 || pola[1].front() != '/')
            continue;
        // The label stays empty here; only SystemyPlikowDoWyboru fills it in.
        systemy.push_back({Odkoduj(pola[0], false), Odkoduj(pola[1], false), Odkoduj(pola[2], false), {}});
    }
    return systemy;
}

std::map<std::string, std::string> EtykietyUrzadzen(const std::string& katalogEtykiet) {
    std::map<std::string, std::string> etykiety;
    std::error_code blad;
    // A missing directory or an error while iterating ends the loop, returning what was gathered
    // so far.
    for (std::filesystem::directory_iterator it(katalogEtykiet, blad), koniec; !blad && it != koniec;
         it.increment(blad)) {
        std::error_code bladLinku;
        const auto urzadzenie = std::filesystem::canonical(it->path(), bladLinku);
        // Links that cannot be resolved are skipped; when two names resolve to one device, the one
        // met later in the listing wins.
        if (!bladLinku)
            etykiety[urzadzenie.string()] = Odkoduj(it->path().filename().string(), true);
    }
    return etykiety;
}

std::vector<TSystemPlikow> SystemyPlikowDoWyboru(const std::vector<TSystemPlikow>& zamontowane,
                                                 const std::map<std::string, std::string>& etykiety) {
    std::vector<TSystemPlikow> wynik;
    for (const TSystemPlikow& system : zamontowane) {
        if (!DoWyboru(system.Katalog))
            continue;
        TSystemPlikow wpis = system;
        const auto etykieta = etykiety.find(PrawdziwaSciezka(system.Urzadzenie));
        if (etykieta != etykiety.end())
            wpis.Etykieta = etykieta->second;
        // Replacing in place keeps a mount point where it first appeared but takes the later
        // entry, so /media/x mounted from sdb1 and then sdc1 gives one entry, sdc1, at sdb1's
        // position.
        const auto juz = std::find_if(wynik.begin(), wynik.end(),
                                      [&](const TSystemPlikow& s) { return s.Katalog == wpis.Katalog; });
        if (juz != wynik.end())
            *juz = wpis;
        else
            wynik.push_back(wpis);
    }
    return wynik;
}

std::vector<TSystemPlikow> ZamontowaneTeraz() {
    return CzytajTabliceMontowan(CzytajPlikSystemowy("/proc/self/mounts"));
}

// The live mount table, with labels from the default label directory.
std::vector<TSystemPlikow> SystemyPlikowDoWyboru() { return SystemyPlikowDoWyboru(ZamontowaneTeraz(), EtykietyUrzadzen()); }

}  // namespace ramvel
