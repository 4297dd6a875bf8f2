/*
 * Parses a small tag markup into styled pieces of text. RozbierzZnaczniki first turns line breaks
 * into left-alignment tags and takes up to two leading font and size tags. It then scans for <...>
 * tags and hands the text and tags to TBudowniczy, which keeps the current style, the style new
 * paragraphs start from and the alignment, and merges neighbouring text of one style into one
 * piece. KolorZTekstu reads colours as decimal numbers, as hex after '$', or as names from
 * kKolory. A tag that is not recognised stays in the text with its brackets.
 */
#include "ui/znaczniki.h"

#include <charconv>
#include <utility>

#include "platform/cp1250.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// Succeeds only when the whole string is a number. For base 10 a leading '+' is skipped by hand,
// and a '-' is left to from_chars. Empty input, trailing characters or overflow give false; for
// example "+12" gives 12 and "3x" fails.
bool NaLiczbe(const std::string& tekst, long long& wynik, int podstawa = 10) {
    if (tekst.empty())
        return false;
    const char* poczatek = tekst.data();
    const char* koniec = tekst.data() + tekst.size();
    if (podstawa == 10 && (*poczatek == '+'))
        ++poczatek;
    const auto [ptr, ec] = std::from_chars(poczatek, koniec, wynik, podstawa);
    return ec == std::errc() && ptr == koniec;
}

struct TNazwaKoloru {
    const char* Nazwa;
    uint32_t Wartosc;
};

constexpr uint32_t kSystemowy = 0xFF000000;
// KolorZTekstu matches names in any letter case and takes the first match. The entries from
// clBackground on are kSystemowy plus a small index.
constexpr TNazwaKoloru kKolory[] = {
    {"clAqua", 0xFFFF00}, {"clBlack", 0x000000}, {"clBlue", 0xFF0000}, {"clCream", 0xF0FBFF},
    {"clDkGray", 0x808080}, {"clFuchsia", 0xFF00FF}, {"clGray", 0x808080}, {"clGreen", 0x008000},
    {"clLime", 0x00FF00}, {"clLtGray", 0xC0C0C0}, {"clMaroon", 0x000080}, {"clMedGray", 0xA4A0A0},
    {"clMoneyGreen", 0xC0DCC0}, {"clNavy", 0x800000}, {"clOlive", 0x008080}, {"clPurple", 0x800080},
    {"clRed", 0x0000FF}, {"clSilver", 0xC0C0C0}, {"clSkyBlue", 0xF0CAA6}, {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF}, {"clYellow", 0x00FFFF},
    {"clBackground", kSystemowy + 1}, {"clActiveCaption", kSystemowy + 2},
    {"clInactiveCaption", kSystemowy + 3}, {"clMenu", kSystemowy + 4}, {"clWindow", kSystemowy + 5},
    {"clWindowFrame", kSystemowy + 6}, {"clMenuText", kSystemowy + 7}, {"clWindowText", kSystemowy + 8},
    {"clCaptionText", kSystemowy + 9}, {"clActiveBorder", kSystemowy + 10},
    {"clInactiveBorder", kSystemowy + 11}, {"clAppWorkSpace", kSystemowy + 12},
    {"clHighlight", kSystemowy + 13}, {"clHighlightText", kSystemowy + 14}, {"clBtnFace", kSystemowy + 15},
    {"clBtnShadow", kSystemowy + 16}, {"clGrayText", kSystemowy + 17}, {"clBtnText", kSystemowy + 18},
    {"clInactiveCaptionText", kSystemowy + 19}, {"clBtnHighlight", kSystemowy + 20},
    {"cl3DDkShadow", kSystemowy + 21}, {"cl3DLight", kSystemowy + 22}, {"clInfoText", kSystemowy + 23},
    {"clInfoBk", kSystemowy + 24}, {"clGradientActiveCaption", kSystemowy + 27},
    {"clGradientInactiveCaption", kSystemowy + 28}, {"clDefault", kKolorDomyslny},
};

// The text with its line breaks turned into alignment tags.
std::string ZnacznikiLinii(const std::string& tresc) {
    std::string wynik;
    wynik.reserve(tresc.size());
    // Each '^' or '\r' becomes <A:LEFT> and each '\n' is dropped, so a CRLF pair makes one
    // paragraph break and a lone '\n' makes none. For example "a^b" becomes "a<A:LEFT>b".
    for (const char c : tresc) {
        if (c == '^' || c == '\r')
            wynik += "<A:LEFT>";
        else if (c != '\n')
            wynik += c;
    }
    return wynik;
}

// Holds the style of the text being written (FStyl), the style a new paragraph starts with
// (FStylLinii) and the current alignment. It appends pieces straight into the result it was given.
class TBudowniczy {
public:
    explicit TBudowniczy(TTekstZeZnacznikami& wynik) : FWynik(wynik) {}

    void Pisz(const std::string& tekst) {
        if (tekst.empty())
            return;
        auto& kawalki = FWynik.Kawalki;
        // Text in the same style as the last piece extends that piece. This includes the empty
        // piece an alignment tag leaves, which then takes the paragraph's first text: "<A:RIGHT>x"
        // gives one right-aligned piece "x", and "<B>a</B><B>b" gives one bold piece "ab".
        if (!kawalki.empty() && !FNowyAkapit && kawalki.back().Styl == FStyl) {
            kawalki.back().Tekst += tekst;
            return;
        }
        kawalki.push_back({tekst, FStyl, FNowyAkapit, FWyrownanie});
        FNowyAkapit = false;
    }

    // Returns false for a tag that is not markup (it is then written as text).
    bool Znacznik(const std::string& zawartosc) {
        // Spaces and tabs around the tag, its name and its value are ignored, and names match in
        // any case, so "< b >" and "<c : clRed>" both work.
        const std::string tresc = Przytnij(zawartosc, kSpacjeITabulatory);
        const size_t dwukropek = tresc.find(':');
        if (dwukropek == std::string::npos) {
            const std::string nazwa = WielkieLitery(tresc);
            // On/off tags only set a flag and do not nest: "<B><B>x</B>y" leaves y plain.
            if (nazwa == "B" || nazwa == "/B")
                FStyl.Pogrubienie = nazwa == "B";
            else if (nazwa == "I" || nazwa == "/I")
                FStyl.Kursywa = nazwa == "I";
            else if (nazwa == "U" || nazwa == "/U")
                FStyl.Podkreslenie = nazwa == "U";
            else if (nazwa == "S" || nazwa == "/S")
                FStyl.Przekreslenie = nazwa == "S";
            else
                return false;
            // The paragraph style follows every style and colour change, so bold stays on across
            // an alignment tag.
            FStylLinii = FStyl;
            return true;
        }
        const std::string nazwa = WielkieLitery(Przytnij(tresc.substr(0, dwukropek), kSpacjeITabulatory));
        const std::string wartosc = Przytnij(tresc.substr(dwukropek + 1), kSpacjeITabulatory);
        if (nazwa == "COLOR" || nazwa == "C") {
            // An unknown colour name gives kKolorDomyslny; the tag is still taken as markup.
            FStyl.Kolor = KolorZTekstu(wartosc);
            FStylLinii.Kolor = FStyl.Kolor;
            return true;
        }
        if (nazwa == "ALIGN" || nazwa == "A") {
            const std::string v = WielkieLitery(wartosc);
            FStyl = FStylLinii;
            FNowyAkapit = true;
            // Any value other than RIGHT or CENTER, an empty one included, means left.
            FWyrownanie = v == "RIGHT" ? TWyrownanie::Prawo : v == "CENTER" ? TWyrownanie::Srodek : TWyrownanie::Lewo;
            // An empty paragraph still shows as a line.
            FWynik.Kawalki.push_back({"", FStyl, true, FWyrownanie});
            FNowyAkapit = false;
            return true;
        }
        // A name:value tag with any other name, such as <F:x> after the leading ones, is written
        // back as text.
        return false;
    }

private:
    TTekstZeZnacznikami& FWynik;
    TStylZnakow FStyl;
    TStylZnakow FStylLinii;
    bool FNowyAkapit = false;
    TWyrownanie FWyrownanie = TWyrownanie::Lewo;
};

}  // namespace

uint32_t KolorZTekstu(const std::string& wartosc) {
    long long liczba = 0;
    // For example "$FF" gives 255. A value that fails as a number is looked up as a colour name,
    // and no match gives kKolorDomyslny. The cast keeps the low 32 bits, so "-1" gives 0xFFFFFFFF.
    if (!wartosc.empty() && wartosc.front() == '$') {
        if (NaLiczbe(wartosc.substr(1), liczba, 16))
            return static_cast<uint32_t>(liczba);
    } else if (NaLiczbe(wartosc, liczba)) {
        return static_cast<uint32_t>(liczba);
    }
    const std::string szukana = WielkieLitery(wartosc);
    for (const auto& kolor : kKolory)
        if (WielkieLitery(kolor.Nazwa) == szukana)
            return kolor.Wartosc;
    return kKolorDomyslny;
}

TTekstZeZnacznikami RozbierzZnaczniki(const std::string& tresc) {
    TTekstZeZnacznikami wynik;
    // Line breaks become tags before the leading tags are read. A text that opens with a break,
    // like "^<F:Arial>x", therefore starts with <A:LEFT>, takes no font, and shows "<F:Arial>" as
    // text.
    std::string tekst = ZnacznikiLinii(tresc);

    // At most two leading tags may choose the font and its size.
    for (int i = 0; i < 2; ++i) {
        // Each leading tag must be name:value, and here "S" means size (in the body, <S> with no
        // value means strikethrough). The font value is kept untrimmed. A size that is not a whole
        // number is dropped, but its tag is still removed. The first tag of any other kind ends
        // the loop and is left for the scan below.
        if (tekst.empty() || tekst.front() != '<')
            break;
        const size_t zamkniecie = tekst.find('>');
        if (zamkniecie == std::string::npos)
            break;
        const std::string zawartosc = tekst.substr(1, zamkniecie - 1);
        const size_t dwukropek = zawartosc.find(':');
        if (dwukropek == std::string::npos)
            break;
        const std::string nazwa = WielkieLitery(zawartosc.substr(0, dwukropek));
        const std::string wartosc = zawartosc.substr(dwukropek + 1);
        if (nazwa == "FONT" || nazwa == "F") {
            wynik.Czcionka = wartosc;
        } else if (nazwa == "SIZE" || nazwa == "S") {
            long long rozmiar;
            if (NaLiczbe(Przytnij(wartosc, kSpacjeITabulatory), rozmiar))
                wynik.Rozmiar = static_cast<int>(rozmiar);
        } else {
            break;
        }
        tekst.erase(0, zamkniecie + 1);
    }

    TBudowniczy pisarz(wynik);
    // Text before each '<' is written as it is. A '<' with no '>' after it ends the scan, with the
    // rest kept as text.
    size_t pozycja = 0;
    while (pozycja < tekst.size()) {
        const size_t otwarcie = tekst.find('<', pozycja);
        if (otwarcie == std::string::npos) {
            pisarz.Pisz(tekst.substr(pozycja));
            break;
        }
        pisarz.Pisz(tekst.substr(pozycja, otwarcie - pozycja));
        const size_t zamkniecie = tekst.find('>', otwarcie + 1);
        if (zamkniecie == std::string::npos) {
            pisarz.Pisz(tekst.substr(otwarcie));
            break;
        }
        // For example, "a<b<B>c" writes "a", then "<b" as text, then reads <B>, so "c" is bold.
        const size_t kolejneOtwarcie = tekst.find('<', otwarcie + 1);
        if (kolejneOtwarcie < zamkniecie) {
            // The earlier "<" was plain text; the tag may start at the later one.
            pisarz.Pisz(tekst.substr(otwarcie, kolejneOtwarcie - otwarcie));
            pozycja = kolejneOtwarcie;
            continue;
        }
        const std::string zawartosc = tekst.substr(otwarcie + 1, zamkniecie - otwarcie - 1);
        // A tag that is not recognised goes back into the text with its brackets, in the current
        // style.
        if (!pisarz.Znacznik(zawartosc))
            pisarz.Pisz(tekst.substr(otwarcie, zamkniecie - otwarcie + 1));
        pozycja = zamkniecie + 1;
    }
    return wynik;
}

}  // namespace ramvel
