/*
 * Checks a backup's contents before they are restored. BrakujaceTabeleWBazie reads a database's
 * table names through NazwyTabelBazy, and BrakujaceTabeleSystemowe compares them with
 * kTabeleBazySystemowej. OpisBrakujacychTabel turns the missing names into a message.
 * KopieJednejBazy finds two archive files that would become one database file, and
 * OpisKopiiJednejBazy words the refusal.
 */
#include "app/tresc_kopii.h"

#include <algorithm>
#include <exception>

#include "app/opis_kopii.h"
#include "db/sprawdzenie_bazy.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"

namespace ramvel {
namespace {

// Strictly longer, so a name that is only the extension, such as ".gbk", does not count. The tail
// is compared with TekstyRowne.
bool MaRozszerzenie(const std::string& nazwa, const std::string& rozszerzenie) {
    return nazwa.size() > rozszerzenie.size() &&
           TekstyRowne(nazwa.substr(nazwa.size() - rozszerzenie.size()), rozszerzenie);
}

}  // namespace

std::vector<std::string> BrakujaceTabeleSystemowe(const std::vector<std::string>& tabele) {
    std::vector<std::string> brak;
    for (const char* wymagana : kTabeleBazySystemowej) {
        bool jest = false;
        for (const auto& t : tabele)
            jest = jest || t == wymagana;
        if (!jest)
            brak.push_back(wymagana);
    }
    return brak;
}

std::string OpisBrakujacychTabel(const std::vector<std::string>& brakujace) {
    std::string lista;
    for (const auto& t : brakujace)
        lista += (lista.empty() ? "" : ", ") + t;
    return std::string(brakujace.size() == 1 ? "brak tabeli " : "brak tabel ") + lista;
}

std::vector<std::string> BrakujaceTabeleWBazie(const std::string& plik, std::string& blad) {
    try {
        return BrakujaceTabeleSystemowe(NazwyTabelBazy(plik));
    } catch (const std::exception& e) {
        // An exception for which NieJestPrzerwaniem is false gets a fixed text instead of its own
        // what().
        blad = NieJestPrzerwaniem(e) ? e.what() : "serwer nie otworzył bazy";
        // On failure every required table counts as missing, so an unreadable file never passes as
        // a system database.
        return BrakujaceTabeleSystemowe({});
    }
}

std::vector<std::string> KopieJednejBazy(const std::vector<std::string>& nazwy, const std::string& rozszerzenie,
                                         const std::function<std::string(const std::string&)>& plikBazy) {
    struct TWpis {
        std::string Nazwa;
        std::string Baza;
        // Only entries of the same kind are paired: a .gbk next to the database it restores into
        // is not a clash.
        bool Kopia;
    };
    std::vector<TWpis> wpisy;
    for (const auto& nazwa : nazwy) {
        // A .gbk is keyed by plikBazy of its stem, so "Firma.gbk" and "FIRMA.gbk" clash when
        // plikBazy("Firma") and plikBazy("FIRMA") differ only in case. With an empty
        // `rozszerzenie`, only .gbk files take part.
        if (MaRozszerzenie(nazwa, ".gbk"))
            wpisy.push_back({nazwa, plikBazy(ZmienRozszerzenie(nazwa, "")), true});
        else if (!rozszerzenie.empty() && MaRozszerzenie(nazwa, rozszerzenie))
            wpisy.push_back({nazwa, nazwa, false});
    }
    // A backup beside the ready database it restores into is the usual
    // shape; two of one kind leave the choice of content to chance.
    for (size_t i = 0; i < wpisy.size(); ++i)
        for (size_t j = i + 1; j < wpisy.size(); ++j)
            if (wpisy[i].Kopia == wpisy[j].Kopia && TekstyRowne(wpisy[i].Baza, wpisy[j].Baza))
                return {std::min(wpisy[i].Nazwa, wpisy[j].Nazwa), std::max(wpisy[i].Nazwa, wpisy[j].Nazwa)};
    // No clashing pair, including when `nazwy` is empty.
    return {};
}

std::string OpisKopiiJednejBazy(const std::vector<std::string>& para) {
    return "Archiwum kopii zawiera dwa pliki tej samej bazy, różniące się tylko wielkością liter w nazwie: " +
           para.at(0) + " i " + para.at(1) +
           ". Nie wiadomo, który z nich jest właściwy, więc kopia nie zostanie odtworzona.";
}

}  // namespace ramvel
