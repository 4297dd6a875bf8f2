/*
 * Parses service manager info answers and asks a server for its version. Both parsers walk an
 * answer of tagged items up to isc_info_end and throw EBlad with kZlaOdpowiedzSerwisu on an
 * unexpected item or a length past the buffer. TkvSerwerInfo takes its server from baza.set when
 * asked to. Pobierz validates the configuration answer first, then reads the version answer.
 * PobierzWersjeSerwera turns a rejected login into kWersjaNieznana for both texts.
 */
#include "db/kv_serwer_info.h"

#include <ibase.h>

#include "db/blad_firebird.h"
#include "db/lokalizacja_bazy.h"
#include "db/serwis.h"
#include "platform/bledy.h"
#include "platform/cp1250.h"

namespace ramvel {
namespace {

// The user name and password are not defined on the server.
constexpr int32_t kLoginOdrzucony = isc_login;

uint8_t BajtNa(const std::string& bajty, size_t pozycja) {
    // Each item byte is read through here, so an answer that stops before isc_info_end throws
    // instead of reading past its end.
    if (pozycja >= bajty.size())
        throw EBlad(kZlaOdpowiedzSerwisu);
    return static_cast<uint8_t>(bajty[pozycja]);
}

// A text item's bytes after its item byte at `pozycja`; moves past them.
std::string CzytajTekst(const std::string& bajty, size_t& pozycja) {
    // Layout: item byte, a two-byte little-endian length, then the text. Example: at pozycja 0
    // with length 5, the text is bytes 3 to 7 and pozycja becomes 8.
    const size_t dlugosc = CzytajLiczbeLE(bajty, pozycja + 1, 2);
    const size_t poczatek = pozycja + 3;
    // The remaining size is compared by subtraction, so a large dlugosc cannot overflow poczatek +
    // dlugosc.
    if (poczatek > bajty.size() || bajty.size() - poczatek < dlugosc)
        throw EBlad(kZlaOdpowiedzSerwisu);
    pozycja = poczatek + dlugosc;
    return bajty.substr(poczatek, dlugosc);
}

}  // namespace

void SprawdzOdpowiedzKonfiguracji(const std::string& odpowiedz) {
    size_t pozycja = 0;
    for (;;) {
        const uint8_t element = BajtNa(odpowiedz, pozycja);
        if (element == isc_info_end)
            return;
        if (element == isc_info_svc_get_config) {
            ++pozycja;
            // Entries inside the configuration item are a tag byte, a two-byte length and that
            // many bytes; each is skipped whole until isc_info_flag_end.
            while (BajtNa(odpowiedz, pozycja) != isc_info_flag_end) {
                const size_t dlugosc = CzytajLiczbeLE(odpowiedz, pozycja + 1, 2);
                pozycja += 3;
                if (odpowiedz.size() - pozycja < dlugosc)
                    throw EBlad(kZlaOdpowiedzSerwisu);
                pozycja += dlugosc;
            }
            // Steps past isc_info_flag_end to the next top-level item.
            ++pozycja;
        } else if (element >= isc_info_svc_user_dbpath && element <= isc_info_svc_get_env_msg) {
            // A text this answer does not need: checked and passed over.
            CzytajTekst(odpowiedz, pozycja);
        } else {
            throw EBlad(kZlaOdpowiedzSerwisu);
        }
    }
}

TWersjaSerwera CzytajOdpowiedzWersji(const std::string& odpowiedz) {
    TWersjaSerwera wynik;
    bool sa[3] = {false, false, false};
    size_t pozycja = 0;
    for (;;) {
        const uint8_t element = BajtNa(odpowiedz, pozycja);
        if (element == isc_info_end)
            break;
        // Only the three requested items are accepted, each at most once; sa is indexed by the
        // item's offset from isc_info_svc_version.
        if (element < isc_info_svc_version || element > isc_info_svc_implementation ||
            sa[element - isc_info_svc_version])
            throw EBlad(kZlaOdpowiedzSerwisu);
        sa[element - isc_info_svc_version] = true;
        if (element == isc_info_svc_version) {
            // The services version is a four-byte little-endian number, so this item takes five
            // bytes in all.
            wynik.WersjaUslug = CzytajLiczbeLE(odpowiedz, pozycja + 1, 4);
            pozycja += 5;
        } else if (element == isc_info_svc_server_version) {
            // The server's texts are converted from Windows-1250 to UTF-8 before they are stored.
            wynik.Wersja = Cp1250NaUtf8(CzytajTekst(odpowiedz, pozycja));
        } else {
            wynik.Implementacja = Cp1250NaUtf8(CzytajTekst(odpowiedz, pozycja));
        }
    }
    // An answer missing one of the three items is rejected just like one with an extra item.
    if (!(sa[0] && sa[1] && sa[2]))
        throw EBlad(kZlaOdpowiedzSerwisu);
    return wynik;
}

TkvSerwerInfo::TkvSerwerInfo(bool czytajUstawienia) {
    if (!czytajUstawienia)
        return;
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    NazwaSerwera = ustawienia.NazwaSerwera;
    Zdalna = ustawienia.Zdalna;
    Protokol = ustawienia.Protokol;
}

void TkvSerwerInfo::Pobierz(std::string& wersja, std::string& implementacja) {
    // A local setup without a server name goes to localhost; a remote one keeps NazwaSerwera as it
    // is.
    const std::string serwer = NazwaSerwera.empty() && !Zdalna ? std::string("localhost") : NazwaSerwera;
    TPolaczenieSerwisu serwis(NazwaUslugi(ProtokolSerwisu(Zdalna, Protokol), serwer));
    // The configuration answer is only validated here; nothing from it is kept.
    SprawdzOdpowiedzKonfiguracji(serwis.Zapytaj(std::string(1, static_cast<char>(isc_info_svc_get_config))));
    const char pytanie[] = {isc_info_svc_version, isc_info_svc_server_version, isc_info_svc_implementation};
    const TWersjaSerwera odpowiedz = CzytajOdpowiedzWersji(serwis.Zapytaj(std::string(pytanie, sizeof pytanie)));
    serwis.Odlacz();
    wersja = odpowiedz.Wersja;
    implementacja = odpowiedz.Implementacja;
}

void PobierzWersjeSerwera(std::string& wersja, std::string& implementacja) {
    // Cleared first so that an error thrown later leaves no old values in the caller's strings.
    wersja.clear();
    implementacja.clear();
    TkvSerwerInfo info(true);
    try {
        info.Pobierz(wersja, implementacja);
    } catch (const EBladFirebird& blad) {
        // Only a rejected login becomes kWersjaNieznana; every other Firebird error is rethrown.
        if (blad.KodBledu != kLoginOdrzucony)
            throw;
        wersja = kWersjaNieznana;
        implementacja = kWersjaNieznana;
    }
}

}  // namespace ramvel
