/*
 * Reports a failure of the database layer once and turns it into EPrzerwanie. ObsluzBladBazy shows
 * a Firebird error in the error window, with text from TlumaczBladBazy and the details from
 * SzczegolyBleduBazy. It shows any other exception as a plain message unless NieJestPrzerwaniem
 * rejects it, and then raises. A Firebird error with the network code sets a process-wide flag and
 * calls the replaceable termination function. Once that flag is set, each later call raises at
 * once without showing anything. The flag and the termination function are function-local statics,
 * created on first use.
 */
#include "db/obsluga_bledu_bazy.h"

#include <cstdlib>

#include "db/blad_firebird.h"
#include "db/kv_database.h"
#include "db/tlumacz_blad_bazy.h"
#include "platform/bledy.h"
#include "platform/teksty_proste.h"
#include "ui/komunikaty.h"
#include "ui/okno_bledu_bazy.h"

namespace ramvel {
namespace {

bool& Konczy() {
    static bool konczy = false;
    return konczy;
}

std::function<void(int)>& Zakonczenie() {
    static std::function<void(int)> zakoncz = [](int kod) { std::exit(kod); };
    return zakoncz;
}

}  // namespace

std::function<void(int)> UstawZakonczenieProgramu(std::function<void(int)> zakoncz) {
    // The moved-from static is assigned anew on the next line before anything can call it.
    auto poprzednie = std::move(Zakonczenie());
    Zakonczenie() = std::move(zakoncz);
    return poprzednie;
}

bool ProgramKonczySie() { return Konczy(); }

void ResetujKoniecProgramu() { Konczy() = false; }

std::vector<std::string> SzczegolyBleduBazy(const EBladFirebird& blad, const std::string& nazwaBazy,
                                            const std::string& nazwaObiektu, const std::string& tekstSQL) {
    std::vector<std::string> szczegoly = {
        "Kod wyjątku : " + std::to_string(blad.KodBledu),
        "Kod SQL : " + std::to_string(blad.KodSQL),
        "Baza danych :" + nazwaBazy,
        "Obiekt :" + nazwaObiektu,
        "",
    };
    const auto tresc = Linie(blad.what(), TKoniecLinii::CR_LF_CRLF);
    // The server text's first line follows "Treść : ", and the rest follow as lines of their own.
    // An empty text leaves "Treść : " alone.
    szczegoly.push_back("Treść : " + (tresc.empty() ? std::string() : tresc.front()));
    for (size_t i = 1; i < tresc.size(); ++i)
        szczegoly.push_back(tresc[i]);
    if (!tekstSQL.empty()) {
        // Three empty lines and "Skrypt:" set the SQL apart from the error text. An empty SQL adds
        // nothing.
        szczegoly.insert(szczegoly.end(), {"", "", "", "Skrypt:"});
        for (auto& linia : Linie(tekstSQL, TKoniecLinii::CR_LF_CRLF))
            szczegoly.push_back(std::move(linia));
    }
    return szczegoly;
}

void PokazBladBazy(const EBladFirebird& blad, const std::string& nazwaBazy, const std::string& nazwaObiektu,
                   const std::string& tekstSQL, TkvDatabase* baza) {
    const std::string tekst = TlumaczBladBazy(blad, baza);
    OknoBleduBazy().Pokaz(tekst, SzczegolyBleduBazy(blad, nazwaBazy, nazwaObiektu, tekstSQL));
}

void ObsluzBladBazy(TkvDatabase* baza, const std::string& nazwaObiektu, const std::exception* blad,
                    const std::string& tekstSQL) {
    if (!blad)
        return;
    // After a fatal error, later failures end the operation without a window.
    if (Konczy())
        throw EPrzerwanie();
    if (const auto* bladBazy = dynamic_cast<const EBladFirebird*>(blad)) {
        PokazBladBazy(*bladBazy, baza ? baza->Name : std::string(), nazwaObiektu, tekstSQL, baza);
        if (bladBazy->KodBledu == kKodBleduKonczacegoProgram) {
            // The program cannot go on without its server; the window said so.
            Konczy() = true;
            // The flag is set before this call, so when a test's termination function returns, the
            // EPrzerwanie below is still raised.
            Zakonczenie()(1);
        }
    } else if (NieJestPrzerwaniem(*blad)) {
        KomunikatBlad(std::string("błąd: \r") + blad->what());
    }
    throw EPrzerwanie();
}

}  // namespace ramvel
