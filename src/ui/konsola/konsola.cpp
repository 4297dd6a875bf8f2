#include "ui/konsola/konsola.h"

#include <iostream>
#include <memory>

#include "platform/cp1250.h"
#include "platform/teksty_proste.h"
#include "platform/zakonczenie.h"
#include "ui/znaczniki.h"

namespace ramvel {

class TKonsola::TKomunikatyKonsoli : public IKomunikaty {
public:
    explicit TKomunikatyKonsoli(TKonsola& konsola) : FKonsola(konsola) {}

    TKomPrzycisk Pokaz(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski,
                       TKomPrzycisk domyslny, TKomRodzaj rodzaj) override {
        std::ostream& out = FKonsola.Wyjscie();
        out << "\n== " << TytulKomunikatu(rodzaj) << " ==\n" << TekstBezZnacznikow(tresc) << "\n";
        bool domyslnyJest = false;
        for (const auto p : przyciski)
            domyslnyJest = domyslnyJest || p == domyslny;
        if (przyciski.size() <= 1) {
            // A lone OK needs no answer; waiting for Enter would stall scripts.
            out.flush();
            return przyciski.empty() ? domyslny : przyciski.front();
        }
        for (;;) {
            out << "[";
            for (size_t i = 0; i < przyciski.size(); ++i) {
                if (i)
                    out << "/";
                out << Klawisz(przyciski[i]) << "=" << BezAmpersandu(NapisPrzycisku(przyciski[i]));
                if (przyciski[i] == domyslny)
                    out << "*";
            }
            out << "] " << std::flush;
            std::string linia;
            if (!FKonsola.CzytajLinie(linia)) {
                out << "\n";
                return OdpowiedzBezWejscia(przyciski, domyslny);
            }
            const std::string odpowiedz = WielkieLitery(Przytnij(linia, kSpacjeTabulatoryIKonceLinii));
            if (odpowiedz.empty() && domyslnyJest)
                return domyslny;
            for (const auto p : przyciski)
                if (odpowiedz == std::string(1, Klawisz(p) - 'a' + 'A') ||
                    odpowiedz == WielkieLitery(BezAmpersandu(NapisPrzycisku(p))))
                    return p;
            out << "Nie rozumiem odpowiedzi \"" << ZnakiWidoczne(linia) << "\".\n";
        }
    }

private:
    // With no input left, a question that would come back (a diskette
    // prompt, a retry) must end its loop: cancel or no where offered.
    static TKomPrzycisk OdpowiedzBezWejscia(const std::vector<TKomPrzycisk>& przyciski, TKomPrzycisk domyslny) {
        for (const TKomPrzycisk konczacy : {TKomPrzycisk::Anuluj, TKomPrzycisk::Nie})
            for (const auto p : przyciski)
                if (p == konczacy)
                    return p;
        return domyslny;
    }
    static char Klawisz(TKomPrzycisk p) {
        switch (p) {
            case TKomPrzycisk::Tak: return 't';
            case TKomPrzycisk::Nie: return 'n';
            case TKomPrzycisk::Anuluj: return 'a';
            case TKomPrzycisk::OK: return 'o';
        }
        return '?';
    }
    static std::string BezAmpersandu(const std::string& napis) {
        std::string wynik;
        for (char c : napis)
            if (c != '&')
                wynik += c;
        return wynik;
    }

    TKonsola& FKonsola;
};

TKonsola::TKonsola(std::istream& wejscie, std::ostream& wyjscie)
    : FWejscie(wejscie), FWyjscie(wyjscie), FKomunikaty(new TKomunikatyKonsoli(*this)) {}

TKonsola::~TKonsola() = default;

IKomunikaty& TKonsola::Komunikaty() { return *FKomunikaty; }

bool TKonsola::CzytajLinie(std::string& linia) {
    // A program ending on a signal reads no more: its questions get the
    // answer the end of input gives. The signal's thread breaks a read
    // already waiting (ramvel --konsola), which then fails the same way.
    if (!ZakonczenieZadane() && std::getline(FWejscie, linia) && !ZakonczenieZadane())
        return true;
    FWejscieZakonczone = true;
    if (FPrzerywaj) {
        FWyjscie << "\n" << std::flush;
        // The cause now, before the verdicts the way out shows; a signal
        // names itself when the run ends.
        if (!ZakonczenieZadane() && !FBrakOdpowiedziPokazany) {
            FBrakOdpowiedziPokazany = true;
            FKomunikaty->Pokaz(kBrakOdpowiedzi, {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Blad);
        }
        throw EBrakOdpowiedzi();
    }
    return false;
}

TKonsola& Konsola() {
    // Never destroyed: messages may still be shown while statics go away.
    static TKonsola* konsola = new TKonsola(std::cin, std::cerr);
    return *konsola;
}

std::string TekstBezZnacznikow(const std::string& tresc) {
    std::string wynik;
    for (const auto& kawalek : RozbierzZnaczniki(tresc).Kawalki) {
        if (kawalek.NowyAkapit)
            wynik += '\n';
        wynik += kawalek.Tekst;
    }
    return ZnakiWidoczne(wynik);
}

const char* const kBrakOdpowiedzi =
    "Wejście programu zostało zamknięte, a potrzebna była odpowiedź. Przerwano z kodem wyjścia 1.";

std::string ZnakiWidoczne(const std::string& tekst) {
    static const char cyfry[] = "0123456789ABCDEF";
    std::string wynik;
    wynik.reserve(tekst.size());
    for (size_t i = 0; i < tekst.size(); ++i) {
        const auto znak = static_cast<unsigned char>(tekst[i]);
        if (znak == '\r') {
            // CR LF stays one line end; a lone CR would overwrite the line.
            if (i + 1 >= tekst.size() || tekst[i + 1] != '\n')
                wynik += '\n';
        } else if ((znak < 0x20 && znak != '\n' && znak != '\t') || znak == 0x7F) {
            wynik += "\\x";
            wynik += cyfry[znak >> 4];
            wynik += cyfry[znak & 0x0F];
        } else if (znak == 0xC2 && i + 1 < tekst.size() && static_cast<unsigned char>(tekst[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(tekst[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: the C1 controls, CSI (U+009B) among them.
            const auto drugi = static_cast<unsigned char>(tekst[++i]);
            wynik += "\\u00";
            wynik += cyfry[drugi >> 4];
            wynik += cyfry[drugi & 0x0F];
        } else {
            wynik += tekst[i];
        }
    }
    return wynik;
}

}  // namespace ramvel
