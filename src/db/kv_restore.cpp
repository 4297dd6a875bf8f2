/*
 * Restores Firebird backups through the service manager and prepares the result for use. Wykonaj
 * reads baza.set and, on a local server, checks each backup's format against the server version.
 * It then sends the request that ZadanieOdtworzenia builds from SlowoOpcji, PlikiKopii and
 * PlikiBazy. Each output line goes to TKoniecOdtwarzania, and as UTF-8 to OnLinia. Afterwards it
 * attaches to the new database for AktualizujPlatforme and the optional lock cleanup and
 * forced-writes switch, then detaches. OdtworzenieKopiiBazy and OdtworzKopieBazy preset a verbose,
 * replacing restore of one file into one file.
 */
#include "db/kv_restore.h"

#include "db/blad_firebird.h"
#include "db/format_kopii.h"
#include "db/kv_config_db.h"
#include "db/kv_database.h"
#include "db/kv_serwer_info.h"
#include "db/lokalizacja_bazy.h"
#include "db/po_odtworzeniu.h"
#include "db/serwis.h"
#include "files/sciezki.h"
#include "platform/bledy.h"
#include "platform/cp1250.h"
#include "platform/teksty_proste.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kRozszerzenieKopii = ".gbk";

// gbak's last line of a restore that went to its end, and the one Firebird 3
// may write after it. The server's lines carry a "gbak:" prefix and trailing
// blanks; the texts are the same in every server language, as the server has
// only English messages.
const char* const kLiniaZakonczenia = "finishing, closing, and going home";
const char* const kLiniaFlag = "ONLINE and FORCED WRITES";

bool KonczySieNa(const std::string& tekst, const std::string& koncowka) {
    // A tekst shorter than koncowka never matches, which also keeps the start index of compare
    // from going negative.
    return tekst.size() >= koncowka.size() && tekst.compare(tekst.size() - koncowka.size(), koncowka.size(), koncowka) == 0;
}

// The server sends its lines as bytes: UTF-8 on a Linux server, Windows-1250
// from an old Windows one; the latter is converted so nothing reaches the
// window as broken text.
std::string LiniaJakoUtf8(const std::string& bajty) {
    size_t pozycja = 0;
    while (pozycja < bajty.size()) {
        const size_t przed = pozycja;
        const char32_t znak = NastepnyZnakUtf8(bajty, pozycja);
        // A 0xFFFD from the decoder that does not come from the bytes EF BF BD themselves marks a
        // sequence that is not UTF-8. One such sequence is enough for the whole line to be
        // converted as Windows-1250.
        if (znak == 0xFFFD && bajty.compare(przed, 3, "\xEF\xBF\xBD") != 0)
            return Cp1250NaUtf8(bajty);
    }
    return bajty;
}

std::string ListaPlikow(const std::vector<std::string>& pliki) {
    std::string lista;
    for (const auto& plik : pliki)
        lista += (lista.empty() ? "\"" : ", \"") + plik + "\"";
    return lista;
}

}  // namespace

std::string SufiksPliku(int32_t i, int32_t n, const std::string& rozszerzenie) {
    // Trace with n = 3: i = 1 gives ".gbk", i = 2 gives ".gbk1", i = 3 gives ".gbkK". With n = 1,
    // only i = 1 yields a suffix. Any i outside 1..n gives an empty string.
    if (i == 1)
        return rozszerzenie;
    if (i > 1 && i < n)
        return rozszerzenie + std::to_string(i - 1);
    if (i == n && n > 1)
        return rozszerzenie + "K";
    return std::string();
}

int32_t SlowoOpcji(const TkvRestore& odtworzenie) {
    // Replace or create is the base value; no_shadow and deactivate_idx are OR-ed in as separate
    // bits.
    int32_t slowo = odtworzenie.Zastap ? isc_spb_res_replace : isc_spb_res_create;
    if (!odtworzenie.ZachowajCienie)
        slowo |= isc_spb_res_no_shadow;
    if (odtworzenie.WylaczIndeksy)
        slowo |= isc_spb_res_deactivate_idx;
    return slowo;
}

std::vector<std::string> PlikiKopii(const TkvRestore& odtworzenie) {
    // A named PlikKopii takes precedence over NazwaKopii and IloscPlikowKopii and always yields
    // exactly one file.
    if (!odtworzenie.PlikKopii.empty())
        return {PolaczSciezke(odtworzenie.KatalogKopii, odtworzenie.PlikKopii)};
    std::vector<std::string> pliki;
    // With IloscPlikowKopii at 0 or below the loop does not run and the request names no backup
    // file.
    for (int32_t i = 1; i <= odtworzenie.IloscPlikowKopii; ++i) {
        std::string plik = PolaczSciezke(odtworzenie.KatalogKopii, odtworzenie.NazwaKopii) +
                           SufiksPliku(i, odtworzenie.IloscPlikowKopii, kRozszerzenieKopii);
        if (!plik.empty())
            pliki.push_back(std::move(plik));
    }
    return pliki;
}

std::vector<std::string> PlikiBazy(const TkvRestore& odtworzenie, const std::string& rozszerzenieBazy) {
    // Same rule as for the backups: a named PlikBazy yields one file and ignores NazwaBazy and
    // IloscPlikowBazy.
    if (!odtworzenie.PlikBazy.empty())
        return {PolaczSciezke(odtworzenie.KatalogBazy, odtworzenie.PlikBazy)};
    std::vector<std::string> pliki;
    for (int32_t i = 1; i <= odtworzenie.IloscPlikowBazy; ++i) {
        std::string plik = PolaczSciezke(odtworzenie.KatalogBazy, odtworzenie.NazwaBazy) +
                           SufiksPliku(i, odtworzenie.IloscPlikowBazy, rozszerzenieBazy);
        if (!plik.empty())
            pliki.push_back(std::move(plik));
    }
    return pliki;
}

std::string ZadanieOdtworzenia(const TkvRestore& odtworzenie, const std::string& rozszerzenieBazy) {
    TBlokSerwisu zadanie;
    zadanie.Bajt(isc_action_svc_restore);
    zadanie.Liczba(isc_spb_options, SlowoOpcji(odtworzenie));
    if (odtworzenie.Szczegolowo)
        zadanie.Flaga(isc_spb_verbose);
    if (odtworzenie.RozmiarStrony > 0)
        zadanie.Liczba(isc_spb_res_page_size, odtworzenie.RozmiarStrony);
    for (const auto& plik : PlikiKopii(odtworzenie))
        zadanie.Tekst(isc_spb_bkp_file, plik);
    for (const auto& plik : PlikiBazy(odtworzenie, rozszerzenieBazy)) {
        zadanie.Tekst(isc_spb_dbname, plik);
        // Each database file is followed by its length in pages, the same StronyPlikuBazy for
        // every file.
        zadanie.Liczba(isc_spb_res_length, odtworzenie.StronyPlikuBazy);
    }
    return zadanie.Bajty();
}

void TKoniecOdtwarzania::Linia(const std::string& linia) {
    const std::string tekst = Przytnij(linia, kSpacjeTabulatoryIKonceLinii);
    // Trace: a line ending in the completion text sets FZakonczone. A flags line right after it
    // keeps it set. Any other line clears it, including an empty line and a flags line without the
    // completion line before it.
    if (KonczySieNa(tekst, kLiniaZakonczenia))
        FZakonczone = true;
    else if (!(FZakonczone && tekst.find(kLiniaFlag) != std::string::npos))
        FZakonczone = false;
}

void TkvRestore::Wykonaj() {
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    // The empty directory is filled in on the object itself, so both ZadanieOdtworzenia and the
    // later attach use the directory from baza.set.
    if (KatalogBazy.empty())
        KatalogBazy = ustawienia.KatalogBazy;

    TKoniecOdtwarzania koniec;
    {
        TPolaczenieSerwisu serwis(NazwaUslugiZUstawien(ustawienia));
        // A local server refuses a backup of a newer format only once the
        // restore has begun; its head tells before anything is touched.
        if (!ustawienia.Zdalna) {
            const char pytanie[] = {isc_info_svc_version, isc_info_svc_server_version, isc_info_svc_implementation};
            const TWersjaSerwera wersja = CzytajOdpowiedzWersji(serwis.Zapytaj(std::string(pytanie, sizeof pytanie)));
            for (const std::string& plik : PlikiKopii(*this))
                SprawdzFormatKopii(plik, wersja.Wersja);
        }
        serwis.Uruchom(ZadanieOdtworzenia(*this, ustawienia.RozszerzenieBazy));
        for (;;) {
            // Porzuc is handed to the wait so that the user's stop can end it between lines.
            const TLiniaSerwisu linia = NastepnaLiniaUslugi(serwis, Porzuc);
            if (linia.Koniec)
                break;
            // The completion check gets the raw server bytes; only OnLinia receives the UTF-8
            // form.
            koniec.Linia(linia.Tekst);
            if (OnLinia)
                OnLinia(*this, LiniaJakoUtf8(linia.Tekst));
        }
        // The completion line is only looked for when Szczegolowo asked for the server's verbose
        // output.
        if (Szczegolowo && !koniec.Zakonczone())
            throw EBlad("Nie udało się odtworzyć bazy danych z pliku kopii " + ListaPlikow(PlikiKopii(*this)) +
                        ": serwer przerwał odtwarzanie przed jego końcem, nie zgłaszając błędu. "
                        "Plik kopii jest prawdopodobnie uszkodzony lub niepełny.");
        serwis.Odlacz();
    }

    TkvDatabase baza;
    baza.Zdalna = ustawienia.Zdalna;
    baza.NazwaSerwera = ustawienia.NazwaSerwera;
    baza.Protokol = ustawienia.Protokol;
    baza.KatalogBazy = KatalogBazy;
    // Without PlikBazy, the attach uses NazwaBazy plus the extension, which is the name
    // SufiksPliku(1, …) gave the first database file.
    baza.PlikBazy = PlikBazy.empty() ? NazwaBazy + ustawienia.RozszerzenieBazy : PlikBazy;
    baza.UstawPolaczenie();
    baza.Connected(true);
    AktualizujPlatforme(baza);
    if (UsunBlokady)
        ramvel::UsunBlokady(baza);
    if (UstawForcedWrites) {
        try {
            ramvel::UstawForcedWrites(baza, true);
        } catch (const EPrzerwanie&) {
            throw;
        } catch (const std::exception& blad) {
            KomunikatBlad(std::string("Nie powiodła sie próba ustawiania parametru \"ForcedWrites\". Błąd: ") +
                          blad.what());
        }
    }
    // Connected(false) reports detach errors, which the destructor alone would swallow.
    baza.Connected(false);
}

TkvRestore OdtworzenieKopiiBazy(const std::string& katalog, const std::string& plikKopii,
                                const std::string& plikBazy) {
    TkvRestore odtworzenie;
    odtworzenie.PlikKopii = plikKopii;
    odtworzenie.PlikBazy = plikBazy;
    odtworzenie.KatalogKopii = katalog;
    odtworzenie.KatalogBazy = katalog;
    odtworzenie.IloscPlikowKopii = 1;
    odtworzenie.Zastap = true;
    odtworzenie.ZachowajCienie = false;
    odtworzenie.UstawForcedWrites = false;
    // Szczegolowo is set so that a restore cut short without an error is caught by the
    // completion-line check.
    odtworzenie.Szczegolowo = true;
    return odtworzenie;
}

void OdtworzKopieBazy(const std::string& katalog, const std::string& plikKopii, const std::string& plikBazy,
                      TkvRestore::TZdarzenieLinii onLinia, std::function<bool()> porzuc) {
    TkvRestore odtworzenie = OdtworzenieKopiiBazy(katalog, plikKopii, plikBazy);
    odtworzenie.OnLinia = std::move(onLinia);
    odtworzenie.Porzuc = std::move(porzuc);
    odtworzenie.Wykonaj();
}

}  // namespace ramvel
