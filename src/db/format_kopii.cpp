/*
 * Reads the backup format number from the first bytes of a gbak backup and checks it against the
 * local server before a restore. The server's version text is cut to major.minor and looked up in
 * kFormaty for the newest format it restores. A newer backup raises EBlad with a message naming
 * the version that first wrote that format. An unknown server, an unreadable file or an
 * unrecognised head all let the restore go on unchecked.
 */
#include "db/format_kopii.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <regex>

#include "platform/bledy.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

constexpr uint8_t kRekordKopii = 0;
constexpr uint8_t kAtrybutFormatu = 2;

struct TSerwerIFormat {
    const char* Wersja;  // major.minor as the server names itself
    int32_t Format;      // the newest format its restore reads
    // Several versions may share one format, and only the one marked Pierwszy is named as its
    // writer, so format 11 points to 4.0, not 5.0.
    bool Pierwszy;       // whether this version's gbak introduced that format
};

constexpr TSerwerIFormat kFormaty[] = {
    {"2.5", 9, true}, {"3.0", 10, true}, {"4.0", 11, true}, {"5.0", 11, false}, {"6.0", 12, true},
};

// "3.0" of "LI-V3.0.12.33787 Firebird 3.0": the numbers after the platform's "-V".
std::optional<std::string> WersjaGlowna(const std::string& wersjaSerwera) {
    // The pattern needs a third number after the minor one; "LI-V3.0.12.33787" yields "3" and "0",
    // while "LI-V3.0" alone does not match.
    static const std::regex kWzor(R"(-[VTB](\d+)\.(\d+)\.)");
    std::smatch dopasowanie;
    if (!std::regex_search(wersjaSerwera, dopasowanie, kWzor))
        return std::nullopt;
    return dopasowanie[1].str() + "." + dopasowanie[2].str();
}

}  // namespace

std::optional<int32_t> FormatKopii(std::string_view poczatek) {
    // The record type, the item, its length, then the number.
    if (poczatek.size() < 4 || static_cast<uint8_t>(poczatek[0]) != kRekordKopii ||
        static_cast<uint8_t>(poczatek[1]) != kAtrybutFormatu)
        return std::nullopt;
    const size_t dlugosc = static_cast<uint8_t>(poczatek[2]);
    // A length outside 1 to 4, or longer than the bytes given, rejects the head; e.g. bytes 0, 2,
    // 1, 10 yield format 10, read little-endian.
    if (dlugosc < 1 || dlugosc > 4 || poczatek.size() < 3 + dlugosc)
        return std::nullopt;
    uint32_t format = 0;
    for (size_t i = 0; i < dlugosc; ++i)
        format |= static_cast<uint32_t>(static_cast<uint8_t>(poczatek[3 + i])) << (8 * i);
    // No gbak has written more than a handful of versions; anything larger
    // is a file that only happens to begin with these bytes.
    if (format < 1 || format > 100)
        return std::nullopt;
    return static_cast<int32_t>(format);
}

std::optional<int32_t> NajnowszyFormatSerwera(const std::string& wersjaSerwera) {
    const auto wersja = WersjaGlowna(wersjaSerwera);
    if (!wersja)
        return std::nullopt;
    // The match is on the exact major.minor text, so "3.1" or "2.1" find nothing and the check is
    // skipped.
    for (const auto& s : kFormaty)
        if (*wersja == s.Wersja)
            return s.Format;
    return std::nullopt;
}

std::optional<std::string> SerwerFormatu(int32_t format) {
    for (const auto& s : kFormaty)
        if (s.Format == format && s.Pierwszy)
            return std::string(s.Wersja);
    return std::nullopt;
}

std::string KomunikatZaNowejKopii(const std::string& plik, int32_t format, const std::string& wersjaSerwera,
                                  int32_t najnowszy) {
    // A version text that does not parse is shown whole rather than dropped.
    const std::string lokalny = WersjaGlowna(wersjaSerwera).value_or(wersjaSerwera);
    const auto autor = SerwerFormatu(format);
    // With no known first writer, the message can only say the backup comes from a server newer
    // than the local one.
    const std::string kopii = autor ? "Firebird " + *autor + " lub nowszy" : "Firebird nowszy niż " + lokalny;
    std::string komunikat = "Kopii " + plik + " nie można odtworzyć na tym komputerze: wykonał ją serwer " + kopii +
                            " (format kopii " + std::to_string(format) + "), a serwer na tym komputerze to Firebird " +
                            lokalny + ", który odtwarza kopie w formacie do " + std::to_string(najnowszy) + ". ";
    if (autor)
        komunikat += "Zainstaluj serwer Firebird " + *autor + " (w Debianie pakiet firebird" + *autor +
                     "-server) albo odtwórz kopię na komputerze z takim serwerem.";
    else
        komunikat += "Zainstaluj nowszy serwer Firebird albo odtwórz kopię na komputerze, na którym ją wykonano.";
    return komunikat + " Nic nie zostało zmienione.";
}

void SprawdzFormatKopii(const std::string& plik, const std::string& wersjaSerwera) {
    // Checked first, so for an unknown server the file is never opened.
    const auto najnowszy = NajnowszyFormatSerwera(wersjaSerwera);
    if (!najnowszy)
        return;
    // O_NONBLOCK keeps open from waiting on a FIFO, which the S_ISREG test then refuses.
    const TDeskryptor kopia(open(plik.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat dane{};
    if (!kopia.Otwarty() || fstat(kopia.Fd(), &dane) != 0 || !S_ISREG(dane.st_mode))
        return;
    std::string poczatek;
    if (!CzytajPoczatek(kopia.Fd(), kNaglowekFormatuKopii, poczatek))
        return;
    const auto format = FormatKopii(poczatek);
    // Only a strictly newer format is refused; e.g. a format 11 backup on a 3.0 server (10) throws
    // and names 4.0 as what to install.
    if (format && *format > *najnowszy)
        throw EBlad(KomunikatZaNowejKopii(plik, *format, wersjaSerwera, *najnowszy));
}

}  // namespace ramvel
