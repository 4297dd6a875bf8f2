/*
 * Reads where the databases live from an ini file in section MAIN, by default baza.set in the
 * program directory, and builds connection strings and service manager names from those settings.
 * Czytaj fills the public fields and uses a default for each missing key. Numbers go through
 * LiczbaUstawienia, and too long paths are refused. Under root, a DATABASE_DIR that the group able
 * to write the settings file cannot write is also refused. Any failure while reading is shown as a
 * message and becomes EPrzerwanie. SciezkaPolaczenia, ProtokolSerwisu and NazwaUslugi map the
 * remote flag and protocol numbers 0, 1 and 2 to the TCP, named pipe and SPX forms.
 */
#include "db/lokalizacja_bazy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "files/sciezki.h"
#include "platform/bledy.h"
#include "platform/plik_ini.h"
#include "platform/pliki_zaufane.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kSekcja = "MAIN";

// A result of -1 marks any character that is not a hex digit, which makes LiczbaUstawienia reject
// the whole text.
int CyfraSzesnastkowa(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A run of root does with root's rights what baza.set names. Where the
// file's group may rewrite it (the product may share it so), its content is
// that group's word: root then restores only into a database directory the
// same group may write anyway. A file only root or its owner may write is
// taken as it stands. '' when root may use the directory; otherwise why not,
// with the fix. A directory not there yet is left to the restore's checks.
std::string KatalogBazyObcy(const std::string& plikUstawien, const std::string& katalogBazy) {
    // Only a process whose effective user is root is checked.
    if (geteuid() != 0)
        return {};
    struct stat ustawienia{}, baza{};
    // Nothing is checked when either path cannot be stat'ed or the settings file's group has no
    // write bit.
    if (stat(plikUstawien.c_str(), &ustawienia) != 0 || !(ustawienia.st_mode & S_IWGRP) ||
        stat(katalogBazy.c_str(), &baza) != 0)
        return {};
    // The directory is accepted when it has the settings file's group and that group may both
    // write and search it. Mode 2770 with the same group passes.
    if (baza.st_gid == ustawienia.st_gid && (baza.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP))
        return {};
    const std::string grupa = NazwaGrupy(ustawienia.st_gid);
    return "Katalog baz danych " + katalogBazy + " (DATABASE_DIR w pliku " + plikUstawien +
           ") nie należy do tej instalacji: plik może zmieniać grupa " + grupa +
           ", a ona nie może pisać w tym katalogu, więc program uruchomiony jako root nie odtworzy w nim bazy. "
           "Jeśli to naprawdę katalog baz tej instalacji, wykonaj jako root: chgrp " + grupa + " " + katalogBazy +
           " && chmod 2770 " + katalogBazy + "; jeśli nie, popraw DATABASE_DIR w pliku " + plikUstawien +
           " i odbierz grupie prawo jego zmiany: chmod g-w " + plikUstawien + ".";
}

// Empty when the key is missing or holds an empty value.
std::string TekstNiepusty(const TPlikIni& ini, const char* klucz) {
    return ini.Czytaj(kSekcja, klucz).value_or(std::string());
}

}  // namespace

// Accepts an optional sign, then "$" or "0x"/"0X" for hex, then digits only. Spaces and any other
// character are rejected. "-12" gives -12, "$FFFFFFFF" gives -1, "2147483648" and "" give nothing,
// and "-2147483648" gives the minimum.
std::optional<int32_t> LiczbaUstawienia(const std::string& tekst) {
    size_t i = 0;
    bool ujemna = false;
    if (i < tekst.size() && (tekst[i] == '-' || tekst[i] == '+'))
        ujemna = tekst[i++] == '-';
    bool szesnastkowa = false;
    if (i < tekst.size() && tekst[i] == '$') {
        szesnastkowa = true;
        ++i;
    } else if (i + 1 < tekst.size() && tekst[i] == '0' && (tekst[i + 1] == 'x' || tekst[i + 1] == 'X')) {
        szesnastkowa = true;
        i += 2;
    }
    // A sign or prefix without digits, such as "+" or "0x", is rejected.
    if (i == tekst.size())
        return std::nullopt;
    uint64_t wartosc = 0;
    for (; i < tekst.size(); ++i) {
        const int cyfra = szesnastkowa ? CyfraSzesnastkowa(tekst[i])
                                       : (std::isdigit(static_cast<unsigned char>(tekst[i])) ? tekst[i] - '0' : -1);
        if (cyfra < 0)
            return std::nullopt;
        wartosc = wartosc * (szesnastkowa ? 16 : 10) + static_cast<uint64_t>(cyfra);
        // Hexadecimal fills all 32 bits ($FFFFFFFF is -1); decimal stays within the signed range.
        if (wartosc > (szesnastkowa ? 0xFFFFFFFFull : (ujemna ? 0x80000000ull : 0x7FFFFFFFull)))
            return std::nullopt;
    }
    // The negation is done on 64 bits and then cut to 32. For "-2147483648" the value is
    // 0x80000000, and its low 32 bits after negation are again 0x80000000, the minimum int32.
    const auto bity = static_cast<uint32_t>(ujemna ? (0 - wartosc) : wartosc);
    return static_cast<int32_t>(bity);
}

// An empty name selects baza.set in the program directory.
TLokalizacjaBazyFile::TLokalizacjaBazyFile(const std::string& plik)
    : FPlik(plik.empty() ? PolaczSciezke(KatalogProgramu(), "baza.set") : plik),
      FIni(std::make_unique<TPlikIni>(TPlikIni::Instalacji(FPlik, WlascicielInstalacji(KatalogNadrzedny(FPlik))))) {}

TLokalizacjaBazyFile::~TLokalizacjaBazyFile() = default;

void TLokalizacjaBazyFile::Czytaj() {
    try {
        const auto zdalna = FIni->Czytaj(kSekcja, "REMOTE");
        const auto zdalnaLiczba = zdalna ? LiczbaUstawienia(*zdalna) : std::nullopt;
        // A missing or unparseable REMOTE means remote. Only a value that parses to 0, such as "0"
        // or "$0", means local.
        Zdalna = !zdalnaLiczba || *zdalnaLiczba != 0;

        NazwaSerwera = FIni->Czytaj(kSekcja, "SERWER_NAME").value_or("localhost");

        const auto protokol = FIni->Czytaj(kSekcja, "PROTOCOL_NAME");
        const auto protokolLiczba = protokol ? LiczbaUstawienia(*protokol) : std::nullopt;
        // A missing or unparseable value gives 0, and only the low byte is kept. 256 becomes 0,
        // and -1 becomes 255, for which SciezkaPolaczenia gives "".
        Protokol = static_cast<uint8_t>(protokolLiczba.value_or(0) & 0xFF);

        KatalogBazy = TekstNiepusty(*FIni, "DATABASE_DIR");
        // The default BAZA directory is not checked by KatalogBazyObcy; only a DATABASE_DIR taken
        // from the file is.
        if (KatalogBazy.empty())
            KatalogBazy = PolaczSciezke(KatalogProgramu(), "BAZA");
        else if (const std::string obcy = KatalogBazyObcy(FPlik, KatalogBazy); !obcy.empty())
            throw EBlad(obcy);

        KatalogWspolny = TekstNiepusty(*FIni, "SHARED_DIR");
        if (KatalogWspolny.empty())
            KatalogWspolny = PolaczSciezke(KatalogProgramu(), "SHARED");

        KatalogProfilu = TekstNiepusty(*FIni, "PROFIL_DIR");
        // This falls back to KatalogWspolny after that field got its own default, so it may be
        // SHARED in the program directory.
        if (KatalogProfilu.empty())
            KatalogProfilu = KatalogWspolny;

        // All three paths are checked after their defaults are applied.
        for (const std::string* katalog : {&KatalogBazy, &KatalogWspolny, &KatalogProfilu})
            if (SciezkaZaDluga(*katalog))
                throw EBlad("Katalog w pliku " + FPlik + " jest za długi. " + OpisZaDlugiejSciezki(*katalog));

        RozszerzenieBazy = TekstNiepusty(*FIni, "DATABASE_FILE_EXT");
        if (RozszerzenieBazy.empty())
            RozszerzenieBazy = ".gdb";
    } catch (const std::exception& blad) {
        // Fields set before the failure keep their new values.
        KomunikatBlad(std::string("Błąd czytania ustawień dostępu do bazy danych.\r") + blad.what());
        throw EPrzerwanie();
    }
}

// For path P on server S, protocol 0 gives "S:P", 1 gives "\\S\P" and 2 gives "S@P". Any other
// number gives an empty string, and a local database gets P alone.
std::string SciezkaPolaczenia(bool zdalna, const std::string& nazwaSerwera, uint8_t protokol,
                              const std::string& plikBazy, const std::string& katalog) {
    const std::string sciezka = PolaczSciezke(katalog, plikBazy);
    if (!zdalna)
        return sciezka;
    switch (protokol) {
        case 0: return nazwaSerwera + ":" + sciezka;
        case 1: return "\\\\" + nazwaSerwera + "\\" + sciezka;
        case 2: return nazwaSerwera + "@" + sciezka;
        default: return {};
    }
}

TProtokolSerwisu ProtokolSerwisu(bool zdalna, uint8_t protokol) {
    if (!zdalna)
        return TProtokolSerwisu::psLokalny;
    switch (protokol) {
        case 0: return TProtokolSerwisu::psTCP;
        case 1: return TProtokolSerwisu::psNamedPipe;
        case 2: return TProtokolSerwisu::psSPX;
        // An unknown protocol number falls back to the local service here, while SciezkaPolaczenia
        // gives an empty path for it.
        default: return TProtokolSerwisu::psLokalny;
    }
}

std::string NazwaUslugi(TProtokolSerwisu protokol, const std::string& nazwaSerwera) {
    switch (protokol) {
        case TProtokolSerwisu::psTCP: return nazwaSerwera + ":service_mgr";
        case TProtokolSerwisu::psSPX: return nazwaSerwera + "@service_mgr";
        case TProtokolSerwisu::psNamedPipe: return "\\\\" + nazwaSerwera + "\\service_mgr";
        case TProtokolSerwisu::psLokalny: return "service_mgr";
    }
    // Reached only for a value outside the named enumerators.
    return {};
}

}  // namespace ramvel
