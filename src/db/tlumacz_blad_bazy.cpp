/*
 * Turns a Firebird client error into a Polish message for the user. TlumaczBladBazy picks a path
 * by error code. Constraint and unique-index violations first look up a message kept for the
 * constraint or index name cut from the server's text. A raised exception looks up its name in the
 * database's RDB$EXCEPTIONS when a database is given. Other codes go through the code table, whose
 * templates WstawWartosci fills with values cut from the server's detail line by lining it up with
 * an English template. When nothing matches, a fixed unknown-error text comes back.
 */
#include "db/tlumacz_blad_bazy.h"

#include <vector>

#include "db/blad_firebird.h"
#include "db/komunikaty_bazy.h"
#include "db/kv_database.h"
#include "db/kv_sql.h"
#include "db/kv_transaction.h"
#include "platform/cp1250.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// The client's status codes this file handles itself; every other code goes through the
// KomunikatKodu table.
constexpr int32_t kNaruszenieKluczaObcego = isc_foreign_key;
constexpr int32_t kDuplikatWIndeksieUnikalnym = isc_no_dup;
constexpr int32_t kNaruszenieKluczaGlownego = isc_unique_key_violation;
constexpr int32_t kWyjatekBazy = isc_except;

// Returned when a code has no table row or its row is a rule, which is not handled here.
const char* const kNieznanyBlad = "Nieznany błąd bazy danych";

// Only a to z change; other bytes, such as those of UTF-8 letters, stay as they are, so the test
// for "AT " ignores case alone.
std::string WielkieAscii(std::string tekst) {
    for (char& c : tekst)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return tekst;
}

// The quoted name after `poczatek` (a quote followed by the name's prefix, as
// "\"FK_") up to the first `koniec` ("\" on table "), upper-cased; '' when
// the message does not hold both in that order.
std::string NazwaMiedzy(const std::string& komunikat, const std::string& poczatek, const std::string& koniec) {
    const size_t p = komunikat.find(poczatek);
    const size_t k = komunikat.find(koniec);
    if (p == std::string::npos || k == std::string::npos || k <= p)
        return {};
    return WielkieLitery(komunikat.substr(p + 1, k - p - 1));
}

// Example: a message ending in unique index "IX_A" gives IX_A; with no closing quote the rest of
// the message is taken.
std::string NazwaIndeksuUnikalnego(const std::string& komunikat) {
    const std::string znacznik = "in unique index";
    const size_t p = komunikat.find(znacznik);
    // After the words, a blank and the opening quote.
    const size_t od = p == std::string::npos ? std::string::npos : p + znacznik.size() + 2;
    if (od == std::string::npos || od > komunikat.size())
        return {};
    const size_t cudzyslow = komunikat.find('"', od);
    return WielkieLitery(komunikat.substr(od, cudzyslow == std::string::npos ? std::string::npos : cudzyslow - od));
}

// The number that starts at the 10th character of "Exception 17." and ends
// before the first "." (leading blanks allowed); 0 when there is none.
int NumerWyjatku(const std::string& linia) {
    // For "Exception 17." the dot is at 12, so characters 9 to 11 give " 17", the blank is skipped
    // and 17 comes back; a dot before index 9, a non-digit or a value above 2147483647 gives 0,
    // which callers read as no number.
    const size_t kropka = linia.find('.');
    if (kropka == std::string::npos || kropka < 9)
        return 0;
    std::string cyfry = linia.substr(9, kropka - 9);
    size_t i = 0;
    while (i < cyfry.size() && cyfry[i] == ' ')
        ++i;
    if (i == cyfry.size())
        return 0;
    long long wartosc = 0;
    for (; i < cyfry.size(); ++i) {
        if (cyfry[i] < '0' || cyfry[i] > '9')
            return 0;
        wartosc = wartosc * 10 + (cyfry[i] - '0');
        if (wartosc > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<int>(wartosc);
}

// Reads the exception's name in a transaction of its own, committed afterwards; '' when no row has
// that number, 0 included.
std::string NazwaWyjatku(TkvDatabase& baza, int numer) {
    TkvTransaction transakcja(&baza);
    transakcja.Rozpocznij();
    TkvSQL polecenie(&baza, &transakcja);
    polecenie.SQL = {"SELECT RDB$EXCEPTION_NAME", "FROM RDB$EXCEPTIONS",
                     "WHERE RDB$EXCEPTION_NUMBER = " + std::to_string(numer)};
    polecenie.Wykonaj();
    std::string nazwa;
    if (polecenie.LiczbaPobranych() > 0)
        nazwa = Przytnij(polecenie.Pole(0).JakoTekst(), kSpacje);
    polecenie.Zamknij();
    transakcja.Zatwierdz();
    return nazwa;
}

std::string TlumaczWyjatek(const std::string& komunikat, TkvDatabase* baza) {
    const auto linie = Linie(komunikat, TKoniecLinii::LF);
    if (baza) {
        // The number stands on the third line in the layout the rule was made
        // for; Firebird 3 puts it on the second and the exception's name on
        // the third, so the second line is the fallback.
        int numer = linie.size() >= 3 ? NumerWyjatku(linie[2]) : 0;
        if (numer == 0 && linie.size() >= 2)
            numer = NumerWyjatku(linie[1]);
        const std::string tekst = KomunikatWyjatku(NazwaWyjatku(*baza, numer));
        if (!tekst.empty())
            return "Wyjątek: \r" + tekst;
    }
    // Reached when the lookup gave no text or no database was given: the number is copied from the
    // server's detail line into the Polish template; '' only when no detail line is found.
    std::string wynik = WstawWartosci("Wyjątek <digit>", komunikat, "Exception <digit>");
    if (!wynik.empty())
        return wynik;
    // Otherwise the line before the first one starting with "AT " in any case (that line itself
    // when it is the first), then the fifth line, then a fixed text.
    for (size_t i = 0; i < linie.size(); ++i)
        if (WielkieAscii(linie[i].substr(0, 3)) == "AT ")
            return linie[i == 0 ? 0 : i - 1];
    return linie.size() >= 5 ? linie[4] : std::string("Nieznany błąd bazy danych.");
}

// Positions count from 1, as in the rule: "the position of ... in ...", 0 when absent.
size_t Pozycja(const std::string& szukany, const std::string& tekst) {
    const size_t p = tekst.find(szukany);
    return p == std::string::npos ? 0 : p + 1;
}

// Replaces the text from the first "<" to the first ">" after it by `wartosc`.
void ZastapPierwszyZnacznik(std::string& tekst, const std::string& wartosc) {
    const size_t otwarcie = tekst.find('<');
    if (otwarcie == std::string::npos)
        return;
    const size_t zamkniecie = tekst.find('>', otwarcie);
    if (zamkniecie == std::string::npos)
        return;
    tekst.replace(otwarcie, zamkniecie - otwarcie + 1, wartosc);
}

// The rule on single-byte text, as the messages came from the server.
std::string WstawWartosciBajtowo(const std::string& szablonPolski, const std::string& komunikat,
                                 const std::string& szablonAngielski) {
    const auto linie = Linie(komunikat, TKoniecLinii::LF);
    std::string szczegol;
    // The detail line depends on how many lines came: the 2nd of 2, the 4th of 4, the 5th of 6;
    // any other count gives '' and so an empty result.
    if (linie.size() == 2)
        szczegol = linie[1];
    else if (linie.size() == 4)
        szczegol = linie[3];
    else if (linie.size() == 6)
        szczegol = linie[4];
    if (szczegol.empty())
        return {};

    std::string wynik = szablonPolski;
    std::string wzor = szablonAngielski;
    // Markers go in this fixed order, and only those the Polish template holds; each found value
    // replaces the first marker of both templates, so the English one then lines up with the
    // detail and the positions of later markers stay right.
    for (const char* znacznik : {"<string>", "<string2>", "<string3>", "<long>", "<long2>", "<digit>", "<digit2>"}) {
        const std::string z = znacznik;
        if (wynik.find(z) == std::string::npos)
            continue;
        // The marker's 1-based position in the English template is read as the value's position in
        // the detail; a marker absent there starts at 1.
        size_t start = Pozycja(z, wzor);
        const std::string reszta = start == 0 ? std::string() : wzor.substr(start - 1 + z.size());
        if (start == 0)
            start = 1;
        // The literal text between this marker and the next '<' is searched in the detail to find
        // where the value ends; a marker at the end, or one directly followed by another, runs to
        // the detail's end.
        const size_t mniejszy = reszta.find('<');
        size_t koniec;
        if (mniejszy == std::string::npos || mniejszy == 0)
            koniec = szczegol.size() + 1;
        else
            koniec = Pozycja(reszta.substr(0, mniejszy), szczegol);
        std::string wartosc;
        // Example: template "Exception <digit>", detail "Exception 17": start 11, nothing follows
        // so koniec is 13, and the value is "17". When the end lies before the start, the value
        // runs to the next blank instead.
        if (start < koniec) {
            wartosc = start - 1 < szczegol.size() ? szczegol.substr(start - 1, koniec - start) : std::string();
        } else if (start - 1 < szczegol.size()) {
            const size_t odstep = szczegol.find(' ', start - 1);
            wartosc = szczegol.substr(start - 1, odstep == std::string::npos ? std::string::npos : odstep - (start - 1));
        }
        ZastapPierwszyZnacznik(wynik, wartosc);
        ZastapPierwszyZnacznik(wzor, wartosc);
    }
    return wynik;
}

}  // namespace

std::string WstawWartosci(const std::string& szablonPolski, const std::string& komunikat,
                          const std::string& szablonAngielski) {
    // Positions must count characters as the single-byte texts did, so the
    // rule runs on Windows-1250; every text here came from it.
    const auto polski = Utf8NaCp1250(szablonPolski);
    const auto tresc = Utf8NaCp1250(komunikat);
    const auto angielski = Utf8NaCp1250(szablonAngielski);
    if (polski && tresc && angielski)
        return Cp1250NaUtf8(WstawWartosciBajtowo(*polski, *tresc, *angielski));
    // When any of the three texts has no Windows-1250 form, the rule runs on the UTF-8 bytes as
    // they are.
    return WstawWartosciBajtowo(szablonPolski, komunikat, szablonAngielski);
}

std::string TlumaczBladBazy(const EBladFirebird& blad, TkvDatabase* baza) {
    const std::string komunikat = blad.what();
    // Named violations first try the message kept for that constraint or index; the template
    // fallbacks hold no markers, so they return the Polish text as it is, or '' when no detail
    // line is found.
    switch (blad.KodBledu) {
        case kNaruszenieKluczaObcego: {
            const std::string tekst = KomunikatOgraniczenia(NazwaMiedzy(komunikat, "\"FK_", "\" on table "));
            if (!tekst.empty())
                return tekst;
            return WstawWartosci("Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi.",
                                 komunikat, "Violation of FOREIGN KEY constraint \"<string>\" on table \"<string2>\"");
        }
        case kDuplikatWIndeksieUnikalnym: {
            const std::string tekst = KomunikatIndeksu(NazwaIndeksuUnikalnego(komunikat));
            if (!tekst.empty())
                return tekst;
            return WstawWartosci("Taka pozycja w tabeli już istnieje.", komunikat,
                                 "attempt to store duplicate value (visible to active transactions) in unique index "
                                 "\"<string>\"");
        }
        case kNaruszenieKluczaGlownego: {
            const std::string tekst = KomunikatIndeksu(NazwaMiedzy(komunikat, "\"PK_", "\" on table "));
            if (!tekst.empty())
                return tekst;
            return WstawWartosci("Taka pozycja w tabeli już istnieje.", komunikat,
                                 "violation of PRIMARY or UNIQUE KEY constraint \"<string>\" on table \"<string2>\"");
        }
        case kWyjatekBazy: return TlumaczWyjatek(komunikat, baza);
        default: break;
    }
    // Any other code: a template row is filled from the message, a text row is returned as it is,
    // and a rule row or a code with no row gives kNieznanyBlad.
    const auto wiersz = KomunikatKodu(blad.KodBledu);
    if (!wiersz)
        return kNieznanyBlad;
    switch (wiersz->Rodzaj) {
        case TKomunikatKodu::TRodzaj::Szablon: return WstawWartosci(wiersz->Polski, komunikat, wiersz->Angielski);
        case TKomunikatKodu::TRodzaj::Tekst: return wiersz->Polski;
        case TKomunikatKodu::TRodzaj::Regula: break;
    }
    return kNieznanyBlad;
}

}  // namespace ramvel
