/*
 * Builds service parameter blocks byte by byte and drives one attachment to the service manager
 * through attach, start, query and detach. TBlokSerwisu appends items in little-endian order and
 * checks each text against its length field. TPolaczenieSerwisu owns the handle and one answer
 * buffer that every query reuses. CzekajNaKoniecUslugi and NastepnaLiniaUslugi poll through
 * Zapytaj and check for a signal between queries. CzytajLinieSerwisu and CzytajLiczbeLE take those
 * answers apart and raise EBlad when one has the wrong shape.
 */
#include "db/serwis.h"

#include <chrono>
#include <limits>
#include <thread>

#include "db/blad_firebird.h"
#include "db/lokalizacja_bazy.h"
#include "db/uzytkownik_bazy.h"
#include "platform/bledy.h"
#include "platform/zakonczenie.h"

namespace ramvel {
namespace {

// In a status vector, element 0 set to 1 opens an error list and element 1 holds the error code,
// so a zero code there means success.
bool JestBledem(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// Writes the low `dlugosc` bytes of `wartosc`, least significant first: 0x0102 with length 2 gives
// 0x02, 0x01. Higher bits are dropped.
void DopiszLE(std::string& bajty, uint32_t wartosc, size_t dlugosc) {
    for (size_t i = 0; i < dlugosc; ++i)
        bajty += static_cast<char>((wartosc >> (8 * i)) & 0xFF);
}

}  // namespace

TBlokSerwisu& TBlokSerwisu::Bajt(uint8_t bajt) {
    FBajty += static_cast<char>(bajt);
    return *this;
}

// The 16-bit length field caps the text at 65535 bytes. A 5-byte text becomes the item byte, 05
// 00, then the 5 bytes. The error message quotes only the first 100 characters.
TBlokSerwisu& TBlokSerwisu::Tekst(uint8_t pozycja, const std::string& tekst) {
    if (tekst.size() > std::numeric_limits<uint16_t>::max())
        throw EBlad("Nazwa pliku jest za długa dla serwera bazy danych: " + tekst.substr(0, 100) + "…");
    Bajt(pozycja);
    DopiszLE(FBajty, static_cast<uint32_t>(tekst.size()), 2);
    FBajty += tekst;
    return *this;
}

// With a one-byte length the text may hold at most 255 bytes.
TBlokSerwisu& TBlokSerwisu::TekstKrotki(uint8_t pozycja, const std::string& tekst) {
    if (tekst.size() > std::numeric_limits<uint8_t>::max())
        throw EBlad("Parametr połączenia z serwerem bazy danych jest za długi.");
    Bajt(pozycja);
    Bajt(static_cast<uint8_t>(tekst.size()));
    FBajty += tekst;
    return *this;
}

TBlokSerwisu& TBlokSerwisu::Liczba(uint8_t pozycja, int32_t wartosc) {
    Bajt(pozycja);
    // The cast writes a negative value in two's complement, so -1 becomes FF FF FF FF.
    DopiszLE(FBajty, static_cast<uint32_t>(wartosc), 4);
    return *this;
}

std::string ParametryPolaczeniaSerwisu(const std::string& uzytkownik, const std::string& haslo) {
    TBlokSerwisu blok;
    // The version pair opens the block, ahead of every other item, as the service parameter block
    // format expects.
    blok.Bajt(isc_spb_version).Bajt(isc_spb_current_version);
    blok.TekstKrotki(isc_spb_user_name, uzytkownik).TekstKrotki(isc_spb_password, haslo);
    blok.TekstKrotki(isc_spb_config, kKonfiguracjaKlienta);
    // Every text in this program is UTF-8 and so are Linux file names: without
    // this the client converts the names of the start requests from the
    // process locale, and under "C" a Polish letter cannot be converted.
    blok.TekstKrotki(isc_spb_utf8_filename, "");
    return blok.Bajty();
}

std::string NazwaUslugiZUstawien(const TLokalizacjaBazyFile& ustawienia) {
    return NazwaUslugi(ProtokolSerwisu(ustawienia.Zdalna, ustawienia.Protokol), ustawienia.NazwaSerwera);
}

TPolaczenieSerwisu::TPolaczenieSerwisu(const std::string& nazwaUslugi) {
    // The password goes through TekstKrotki, so a password over 255 bytes fails here, before the
    // name's length is checked.
    const std::string parametry = ParametryPolaczeniaSerwisu(kUzytkownikBazy, HasloBazy());
    if (nazwaUslugi.size() > std::numeric_limits<unsigned short>::max())
        throw EBlad("Nazwa usługi serwera bazy danych jest za długa.");
    ISC_STATUS_ARRAY status{};
    const TNazwyPlikowUtf8 nazwyUtf8;
    isc_service_attach(status, static_cast<unsigned short>(nazwaUslugi.size()), nazwaUslugi.c_str(), &FUchwyt,
                       static_cast<unsigned short>(parametry.size()), parametry.data());
    if (JestBledem(status)) {
        // Clears the handle after a failed attach so that nothing counts as attached.
        FUchwyt = 0;
        throw EBladFirebird(status);
    }
}

TPolaczenieSerwisu::~TPolaczenieSerwisu() {
    if (FUchwyt) {
        ISC_STATUS_ARRAY status{};
        // The status is not checked, because a destructor must not throw.
        isc_service_detach(status, &FUchwyt);
    }
}

void TPolaczenieSerwisu::Uruchom(const std::string& zadanie) {
    if (zadanie.size() > std::numeric_limits<unsigned short>::max())
        throw EBlad("Zlecenie dla serwera bazy danych jest za długie.");
    ISC_STATUS_ARRAY status{};
    const TNazwyPlikowUtf8 nazwyUtf8;
    // The null argument is the call's reserved handle.
    isc_service_start(status, &FUchwyt, nullptr, static_cast<unsigned short>(zadanie.size()), zadanie.data());
    if (JestBledem(status))
        throw EBladFirebird(status);
}

// `wysylane` carries send items, such as a time limit. The buffer is zero-filled before each
// query, so every call overwrites the previous answer, and a reference taken earlier then shows
// the new one.
const std::string& TPolaczenieSerwisu::Zapytaj(const std::string& elementy, const std::string& wysylane) {
    if (elementy.size() > std::numeric_limits<unsigned short>::max() ||
        wysylane.size() > std::numeric_limits<unsigned short>::max())
        throw EBlad("Zapytanie do serwera bazy danych jest za długie.");
    FOdpowiedz.assign(kBuforOdpowiedziSerwisu, '\0');
    ISC_STATUS_ARRAY status{};
    isc_service_query(status, &FUchwyt, nullptr, static_cast<unsigned short>(wysylane.size()), wysylane.data(),
                      static_cast<unsigned short>(elementy.size()), elementy.data(),
                      static_cast<unsigned short>(FOdpowiedz.size()), FOdpowiedz.data());
    if (JestBledem(status))
        throw EBladFirebird(status);
    return FOdpowiedz;
}

void TPolaczenieSerwisu::Odlacz() {
    if (!FUchwyt)
        return;
    ISC_STATUS_ARRAY status{};
    isc_service_detach(status, &FUchwyt);
    // The client drops the handle even when the detach reports an error.
    FUchwyt = 0;
    if (JestBledem(status))
        throw EBladFirebird(status);
}

uint32_t CzytajLiczbeLE(const std::string& bajty, size_t pozycja, size_t dlugosc) {
    // The check uses subtraction instead of pozycja + dlugosc, so it cannot overflow. Bytes 05 00
    // read at 0 with length 2 give 5.
    if (pozycja > bajty.size() || bajty.size() - pozycja < dlugosc)
        throw EBlad(kZlaOdpowiedzSerwisu);
    uint32_t wartosc = 0;
    for (size_t i = 0; i < dlugosc; ++i)
        wartosc |= static_cast<uint32_t>(static_cast<uint8_t>(bajty[pozycja + i])) << (8 * i);
    return wartosc;
}

void CzekajNaKoniecUslugi(TPolaczenieSerwisu& serwis) {
    // The answer is the item byte followed by a 32-bit value, and 1 means the action still runs.
    // Polling repeats every 5 ms, and a signal is checked only while the action runs.
    const std::string pytanie(1, static_cast<char>(isc_info_svc_running));
    for (;;) {
        const std::string& odpowiedz = serwis.Zapytaj(pytanie);
        if (static_cast<uint8_t>(odpowiedz[0]) != isc_info_svc_running)
            throw EBlad(kZlaOdpowiedzSerwisu);
        if (CzytajLiczbeLE(odpowiedz, 1, 4) != 1)
            return;
        if (ZakonczenieZadane())
            throw EBlad(kUslugaPrzerwanaSygnalem);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TLiniaSerwisu CzytajLinieSerwisu(const std::string& odpowiedz) {
    // Layout: byte 0 is the item, bytes 1–2 the length, the text starts at 3, then an optional
    // timeout or not-ready byte, then isc_info_end. For 62, 03 00, "abc", end: the length is 3,
    // the end sits at 6, Tekst is "abc" and Koniec is false.
    if (odpowiedz.empty() || static_cast<uint8_t>(odpowiedz[0]) != isc_info_svc_line)
        throw EBlad(kZlaOdpowiedzSerwisu);
    const size_t dlugosc = CzytajLiczbeLE(odpowiedz, 1, 2);
    size_t koniecTekstu = 3 + dlugosc;
    TLiniaSerwisu linia;
    if (koniecTekstu < odpowiedz.size() && (static_cast<uint8_t>(odpowiedz[koniecTekstu]) == isc_info_svc_timeout ||
                                            static_cast<uint8_t>(odpowiedz[koniecTekstu]) == isc_info_data_not_ready)) {
        linia.Niegotowa = true;
        ++koniecTekstu;
    }
    // The bound test also rejects a length that points past the 32000-byte buffer.
    if (koniecTekstu >= odpowiedz.size() || static_cast<uint8_t>(odpowiedz[koniecTekstu]) != isc_info_end)
        throw EBlad(kZlaOdpowiedzSerwisu);
    linia.Tekst = odpowiedz.substr(3, dlugosc);
    // Only a zero length with no timeout byte marks the end; a zero length that timed out means
    // the service just had nothing yet.
    linia.Koniec = dlugosc == 0 && !linia.Niegotowa;
    return linia;
}

const char* const kUslugaPrzerwanaSygnalem =
    "Program otrzymał polecenie zakończenia pracy (sygnał systemu), więc przerwał pracę serwera bazy danych.";

TLiniaSerwisu NastepnaLiniaUslugi(TPolaczenieSerwisu& serwis, const std::function<bool()>& porzuc) {
    const std::string pytanie(1, static_cast<char>(isc_info_svc_line));
    // The limit is 7 bytes: the timeout item, length 4 as 04 00, and the value 1 as 01 00 00 00.
    std::string limit(1, static_cast<char>(isc_info_svc_timeout));
    DopiszLE(limit, 4, 2);
    DopiszLE(limit, 1, 4);  // seconds
    // A line cut by the limit comes in parts; they are joined.
    std::string czesc;
    for (;;) {
        // Both stops are checked before every query, and each query waits at most about a second.
        if (ZakonczenieZadane())
            throw EBlad(kUslugaPrzerwanaSygnalem);
        if (porzuc && porzuc())
            throw EPrzerwanie();
        TLiniaSerwisu linia = CzytajLinieSerwisu(serwis.Zapytaj(pytanie, limit));
        // The part is kept and the query repeated until the rest of the line arrives.
        if (linia.Niegotowa) {
            czesc += linia.Tekst;
            continue;
        }
        if (linia.Koniec && !czesc.empty())
            linia.Koniec = false;  // the end comes again on the next query
        linia.Tekst = czesc + linia.Tekst;
        return linia;
    }
}

}  // namespace ramvel
