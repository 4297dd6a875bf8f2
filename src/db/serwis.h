#pragma once
// One connection to the Firebird service manager, shared by the restore, the
// server-information and the configuration services: the parameter blocks,
// the attach, start and query calls, and the detach on every way out.
#include <ibase.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ramvel {

class TLokalizacjaBazyFile;

// Every query is answered into a buffer of this size.
inline constexpr size_t kBuforOdpowiedziSerwisu = 32000;

// The bytes of a service parameter block or request. Format notes: a start
// request's text item is the item byte, a 16-bit little-endian length and the
// bytes; an integer item is the item byte and a 32-bit little-endian value; a
// flag is the item byte alone. The attach block's texts carry a one-byte
// length. A text too long for its length field raises EBlad.
class TBlokSerwisu {
public:
    TBlokSerwisu& Bajt(uint8_t bajt);
    TBlokSerwisu& Flaga(uint8_t pozycja) { return Bajt(pozycja); }
    TBlokSerwisu& Tekst(uint8_t pozycja, const std::string& tekst);
    TBlokSerwisu& TekstKrotki(uint8_t pozycja, const std::string& tekst);
    TBlokSerwisu& Liczba(uint8_t pozycja, int32_t wartosc);
    const std::string& Bajty() const { return FBajty; }

private:
    std::string FBajty;
};

// The attach block: isc_spb_version, isc_spb_current_version, the user name
// and the password, then the client configuration that keeps the attachment
// away from an engine inside our own process.
std::string ParametryPolaczeniaSerwisu(const std::string& uzytkownik, const std::string& haslo);

// The service name from the settings read by `ustawienia` (Zdalna, Protokol,
// NazwaSerwera).
std::string NazwaUslugiZUstawien(const TLokalizacjaBazyFile& ustawienia);

class TPolaczenieSerwisu {
public:
    // Attaches as the database user with the data layer's password; the
    // client's error (EBladFirebird) when the service manager cannot be reached.
    explicit TPolaczenieSerwisu(const std::string& nazwaUslugi);
    // Detaches when still attached; an error of that detach is swallowed,
    // since a failure that got here is already on its way to the caller.
    ~TPolaczenieSerwisu();
    TPolaczenieSerwisu(const TPolaczenieSerwisu&) = delete;
    TPolaczenieSerwisu& operator=(const TPolaczenieSerwisu&) = delete;

    // isc_service_start with the request's bytes; EBladFirebird on failure.
    void Uruchom(const std::string& zadanie);
    // isc_service_query with the request items; the answer buffer
    // (kBuforOdpowiedziSerwisu bytes, zero-filled past the answer).
    // EBladFirebird on failure.
    const std::string& Zapytaj(const std::string& elementy, const std::string& wysylane = {});
    // Detaches and reports the detach's error.
    void Odlacz();

private:
    isc_svc_handle FUchwyt = 0;
    std::string FOdpowiedz;
};

// Polls `serwis` (isc_info_svc_running) until the action started on it ends;
// the action's failure comes as the query's EBladFirebird.
void CzekajNaKoniecUslugi(TPolaczenieSerwisu& serwis);

// The answer to one isc_info_svc_line query. Format notes: it must be the item
// 62, a 16-bit little-endian length L, L bytes and isc_info_end; L = 0 means
// the service has no more output. Between the bytes and isc_info_end a query
// with a time limit may carry isc_info_svc_timeout or isc_info_data_not_ready:
// no line yet, the service still runs. Any other shape raises EBlad.
struct TLiniaSerwisu {
    bool Koniec = false;
    bool Niegotowa = false;
    std::string Tekst;
};
TLiniaSerwisu CzytajLinieSerwisu(const std::string& odpowiedz);

// The text of the failure raised when the program is ending on a signal while
// the server works for it.
extern const char* const kUslugaPrzerwanaSygnalem;

// The next line of the service's output, or Koniec. It asks with a time
// limit of a second, so that a program ending on a signal (platform/
// zakonczenie.h) stops waiting within it: then it raises EBlad with
// kUslugaPrzerwanaSygnalem and the caller's way out detaches. The server has
// no way to stop a running restore: after the detach its gbak finishes on its
// own, writing into a file the failure path has already removed.
// `porzuc`, asked as often (at least once a second), is the user's stop: when
// it holds, the wait ends with EPrzerwanie and the server's job likewise goes
// on by itself; the caller tells the user.
TLiniaSerwisu NastepnaLiniaUslugi(TPolaczenieSerwisu& serwis, const std::function<bool()>& porzuc = {});

// A 16- or 32-bit little-endian number at `pozycja` of `bajty`, which must hold
// it (EBlad otherwise).
uint32_t CzytajLiczbeLE(const std::string& bajty, size_t pozycja, size_t dlugosc);

// The message of an answer that is not what was asked for.
inline constexpr const char* kZlaOdpowiedzSerwisu =
    "Menedżer usług serwera bazy danych przysłał odpowiedź w nieoczekiwanej postaci.";

}  // namespace ramvel
