/*
 * Names the buttons and titles, makes the terminal the default front end for messages, and wraps
 * Komunikat in shortcuts that fix the buttons, the default and the kind. Each call reaches
 * whichever front end is installed at that moment.
 */
#include "ui/komunikaty.h"

#include "ui/konsola/konsola.h"

namespace ramvel {

const char* NapisPrzycisku(TKomPrzycisk przycisk) {
    // '&' marks the accelerator letter; the terminal front end strips it. Values outside the enum
    // fall through to "".
    switch (przycisk) {
        case TKomPrzycisk::Tak: return "&Tak";
        case TKomPrzycisk::Nie: return "&Nie";
        case TKomPrzycisk::Anuluj: return "&Anuluj";
        case TKomPrzycisk::OK: return "&OK";
    }
    return "";
}

const char* TytulKomunikatu(TKomRodzaj rodzaj) {
    switch (rodzaj) {
        case TKomRodzaj::Pytanie: return "Pytanie";
        case TKomRodzaj::Blad: return "Błąd";
        case TKomRodzaj::Informacja: return "Informacja";
    }
    return "";
}

template <>
IKomunikaty& TFront<IKomunikaty>::Domyslny() {
    // Konsola is never destroyed, so this reference stays valid even while statics are being torn
    // down.
    return Konsola().Komunikaty();
}

TKomPrzycisk Komunikat(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski,
                       TKomPrzycisk domyslny, TKomRodzaj rodzaj) {
    return Komunikaty().Pokaz(tresc, przyciski, domyslny, rodzaj);
}

void KomunikatInfo(const std::string& tresc) {
    Komunikat(tresc, {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Informacja);
}

void KomunikatBlad(const std::string& tresc) {
    Komunikat(tresc, {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Blad);
}

bool KomunikatPytanie(const std::string& tresc) {
    // Only the default differs from KomunikatPytanieNie: a front end that gets no answer returns
    // the default, so here no answer counts as yes.
    return Komunikat(tresc, {TKomPrzycisk::Tak, TKomPrzycisk::Nie}, TKomPrzycisk::Tak, TKomRodzaj::Pytanie) ==
           TKomPrzycisk::Tak;
}

bool KomunikatPytanieNie(const std::string& tresc) {
    // With Nie as the default, a window closed without an answer counts as no.
    return Komunikat(tresc, {TKomPrzycisk::Tak, TKomPrzycisk::Nie}, TKomPrzycisk::Nie, TKomRodzaj::Pytanie) ==
           TKomPrzycisk::Tak;
}

bool KomunikatOkAnuluj(const std::string& tresc) {
    // Only OK counts as consent; Anuluj or any other result gives false.
    return Komunikat(tresc, {TKomPrzycisk::OK, TKomPrzycisk::Anuluj}, TKomPrzycisk::OK, TKomRodzaj::Pytanie) ==
           TKomPrzycisk::OK;
}

}  // namespace ramvel
