/*
 * Trims texts, finds the lines of a text under either line-end rule, and counts UTF-8 characters
 * in two ways. Linie builds its strings from the positions PodzielNaLinie reports, so both keep
 * one rule.
 */
#include "platform/teksty_proste.h"

#include "platform/cp1250.h"

namespace ramvel {

std::string_view PrzytnijWidok(std::string_view tekst, std::string_view odstepy, TKoncePrzycinania konce) {
    if (konce == TKoncePrzycinania::Oba) {
        const size_t pierwszy = tekst.find_first_not_of(odstepy);
        // Text made only of blanks is emptied here, and the end search below then finds nothing
        // and returns an empty view.
        tekst.remove_prefix(pierwszy == std::string_view::npos ? tekst.size() : pierwszy);
    }
    const size_t ostatni = tekst.find_last_not_of(odstepy);
    return tekst.substr(0, ostatni == std::string_view::npos ? 0 : ostatni + 1);
}

std::vector<TLinia> PodzielNaLinie(std::string_view tekst, TKoniecLinii koniecLinii) {
    std::vector<TLinia> linie;
    size_t pozycja = 0;
    while (pozycja < tekst.size()) {
        size_t koniec = pozycja;
        size_t nastepna;
        if (koniecLinii == TKoniecLinii::LF) {
            const size_t lf = tekst.find('\n', pozycja);
            koniec = lf == std::string_view::npos ? tekst.size() : lf;
            nastepna = lf == std::string_view::npos ? tekst.size() : lf + 1;
            if (koniec > pozycja && tekst[koniec - 1] == '\r')
                --koniec;
        } else {
            while (koniec < tekst.size() && tekst[koniec] != '\n' && tekst[koniec] != '\r')
                ++koniec;
            nastepna = koniec;
            // CR LF is one line end, but "\n\r" is two: "a\n\rb" gives "a", then an empty line,
            // then "b".
            if (nastepna < tekst.size() && tekst[nastepna] == '\r')
                ++nastepna;
            if (nastepna < tekst.size() && tekst[nastepna] == '\n')
                ++nastepna;
        }
        linie.push_back({pozycja, koniec, nastepna});
        // The loop stops once pozycja reaches the size, so a line end at the very end adds no
        // empty line.
        pozycja = nastepna;
    }
    return linie;
}

std::vector<std::string> Linie(std::string_view tekst, TKoniecLinii koniecLinii) {
    std::vector<std::string> linie;
    for (const TLinia& linia : PodzielNaLinie(tekst, koniecLinii))
        linie.emplace_back(tekst.substr(linia.Poczatek, linia.Koniec - linia.Poczatek));
    return linie;
}

size_t LiczbaZnakowUtf8(std::string_view tekst, TLiczenieZnakow liczenie) {
    size_t znakow = 0;
    if (liczenie == TLiczenieZnakow::JakDekoder) {
        // The count depends on NastepnyZnakUtf8 moving pozycja past each character it reads.
        for (size_t pozycja = 0; pozycja < tekst.size(); ++znakow)
            NastepnyZnakUtf8(tekst, pozycja);
    } else {
        for (const char bajt : tekst)
            if ((static_cast<unsigned char>(bajt) & 0xC0) != 0x80)
                ++znakow;
    }
    return znakow;
}

std::string WJednejLinii(std::string tekst) {
    for (char& znak : tekst)
        if (static_cast<unsigned char>(znak) < 0x20 || znak == 0x7f)
            znak = ' ';
    return tekst;
}

}  // namespace ramvel
