#pragma once
// The small text chores every layer meets: blanks at the ends of a text, a
// text cut into lines, the characters of a UTF-8 text counted. Each caller
// names the rule it reads its texts by, since the texts come from different
// places (typed lines, ini files, the server's messages, paths).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ramvel {

// Sets of blank characters for Przytnij.
inline constexpr std::string_view kSpacje = " ";
inline constexpr std::string_view kSpacjeITabulatory = " \t";
inline constexpr std::string_view kSpacjeTabulatoryIKonceLinii = " \t\r\n";
// Private-profile files end a value at a NUL too, so a NUL is padding there.
inline constexpr std::string_view kOdstepyPlikuIni = std::string_view(" \t\0", 3);

enum class TKoncePrzycinania { Oba, TylkoKoniec };

// The text without the characters of `odstepy` at its ends (at its end alone
// with TylkoKoniec). The view points into `tekst`.
std::string_view PrzytnijWidok(std::string_view tekst, std::string_view odstepy,
                               TKoncePrzycinania konce = TKoncePrzycinania::Oba);
inline std::string Przytnij(std::string_view tekst, std::string_view odstepy,
                            TKoncePrzycinania konce = TKoncePrzycinania::Oba) {
    return std::string(PrzytnijWidok(tekst, odstepy, konce));
}

// What ends a line. A line end at the very end of a text adds no empty line
// after it, and an empty text has no lines.
enum class TKoniecLinii {
    LF,          // LF or CR LF; a CR not followed by LF stays in the line
    CR_LF_CRLF,  // CR LF, a lone CR or a lone LF
};

struct TLinia {
    size_t Poczatek;    // first byte of the line
    size_t Koniec;      // one past its last byte, the line end excluded
    size_t NastepnaOd;  // first byte after the line end
};

// Where each line lies, for a caller that rewrites a text in place.
std::vector<TLinia> PodzielNaLinie(std::string_view tekst, TKoniecLinii koniecLinii);
// The lines themselves, without their line ends.
std::vector<std::string> Linie(std::string_view tekst, TKoniecLinii koniecLinii);

// How bytes that are not well-formed UTF-8 are counted.
enum class TLiczenieZnakow {
    // As NastepnyZnakUtf8 reads the text: every byte it cannot take into a
    // character is one character (U+FFFD) of its own.
    JakDekoder,
    // Every byte that is not a continuation byte (10xxxxxx) starts a
    // character; stray continuation bytes count for nothing.
    BajtyPoczatkowe,
};
size_t LiczbaZnakowUtf8(std::string_view tekst, TLiczenieZnakow liczenie);

// The text for one line of a log, a table or a status line: every control
// character (tabs and line ends included) becomes a blank.
std::string WJednejLinii(std::string tekst);

}  // namespace ramvel
