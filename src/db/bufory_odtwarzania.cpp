#include "db/bufory_odtwarzania.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

constexpr uint8_t kRekordKopii = 0;
constexpr uint8_t kRekordBazy = 1;
constexpr uint8_t kRekordFizyczny = 14;
constexpr uint8_t kKoniecAtrybutow = 0;
constexpr uint8_t kBuforyStron = 13;
constexpr uint8_t kTylkoDoOdczytu = 15;
// The backup record's items known here: date, format, system, compression,
// portable format, block size, database name, volume. The later ones (key,
// compression of the whole stream, hash, encryption) mean a backup this reader
// does not vouch for.
constexpr uint8_t kOstatniAtrybutKopii = 8;
// Far more than gbak writes; a record longer than this is not a head.
constexpr int kMaksAtrybutow = 64;

constexpr int32_t kMinBuforow = 4096;
constexpr int32_t kMaksBuforow = 50000;
constexpr uint64_t kMaksBajtowBuforow = 512ull << 20;

class TCzytnikNaglowka {
public:
    explicit TCzytnikNaglowka(std::string_view bajty) : FBajty(bajty) {}

    // The record of `typ` at the current place, each attribute handed to
    // `atrybut(item, value)`; false when the bytes are not such a record or
    // `atrybut` refuses one.
    template <class F>
    bool Rekord(uint8_t typ, F atrybut) {
        if (!Bajt(typ))
            return false;
        for (int ile = 0; ile < kMaksAtrybutow; ++ile) {
            uint8_t pozycja = 0, dlugosc = 0;
            if (!Czytaj(pozycja))
                return false;
            if (pozycja == kKoniecAtrybutow)
                return true;
            if (!Czytaj(dlugosc) || dlugosc > FBajty.size() - FMiejsce)
                return false;
            if (!atrybut(pozycja, FBajty.substr(FMiejsce, dlugosc)))
                return false;
            FMiejsce += dlugosc;
        }
        return false;
    }

    // Whether the next byte is `oczekiwany`, which it then passes.
    bool Bajt(uint8_t oczekiwany) {
        uint8_t bajt = 0;
        return Czytaj(bajt) && bajt == oczekiwany;
    }

private:
    bool Czytaj(uint8_t& bajt) {
        if (FMiejsce >= FBajty.size())
            return false;
        bajt = static_cast<uint8_t>(FBajty[FMiejsce++]);
        return true;
    }

    std::string_view FBajty;
    size_t FMiejsce = 0;
};

}  // namespace

std::optional<uint32_t> BuforyStronWKopii(std::string_view poczatek) {
    poczatek = poczatek.substr(0, kNaglowekKopiiMaks);
    TCzytnikNaglowka czytnik(poczatek);
    const bool kopia = czytnik.Rekord(kRekordKopii, [](uint8_t pozycja, std::string_view) {
        return pozycja <= kOstatniAtrybutKopii;
    });
    if (!kopia)
        return std::nullopt;
    uint32_t bufory = 0;
    const bool fizyczny = czytnik.Rekord(kRekordFizyczny, [&bufory](uint8_t pozycja, std::string_view wartosc) {
        if (pozycja != kBuforyStron && pozycja != kTylkoDoOdczytu)
            return true;
        if (wartosc.empty() || wartosc.size() > 4)
            return false;
        uint32_t liczba = 0;
        for (size_t i = 0; i < wartosc.size(); ++i)
            liczba |= static_cast<uint32_t>(static_cast<uint8_t>(wartosc[i])) << (8 * i);
        if (pozycja == kTylkoDoOdczytu)
            return liczba == 0;
        bufory = liczba;
        return true;
    });
    // The logical record must follow, or the record above was read out of step.
    if (!fizyczny || !czytnik.Bajt(kRekordBazy))
        return std::nullopt;
    return bufory;
}

int32_t BuforyDoOdtwarzania(uint64_t rozmiarKopii, int32_t rozmiarStrony, uint64_t pamiec) {
    if (rozmiarStrony <= 0)
        return 0;
    const auto strona = static_cast<uint64_t>(rozmiarStrony);
    const uint64_t potrzebne = rozmiarKopii / strona * 2;
    const uint64_t limit = std::min({static_cast<uint64_t>(kMaksBuforow), kMaksBajtowBuforow / strona, pamiec / 8 / strona});
    const uint64_t bufory = std::min(potrzebne, limit);
    return bufory < static_cast<uint64_t>(kMinBuforow) ? 0 : static_cast<int32_t>(bufory);
}

std::optional<TBuforyOdtwarzania> BuforyDlaKopii(const std::string& plik, int32_t rozmiarStrony) {
    const TDeskryptor kopia(open(plik.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat dane{};
    if (!kopia.Otwarty() || fstat(kopia.Fd(), &dane) != 0 || !S_ISREG(dane.st_mode))
        return std::nullopt;
    const long stron = sysconf(_SC_PHYS_PAGES);
    const long strona = sysconf(_SC_PAGESIZE);
    const uint64_t pamiec = stron > 0 && strona > 0 ? static_cast<uint64_t>(stron) * static_cast<uint64_t>(strona) : 0;
    const int32_t podczas = BuforyDoOdtwarzania(static_cast<uint64_t>(dane.st_size), rozmiarStrony, pamiec);
    if (podczas == 0)
        return std::nullopt;
    std::string poczatek;
    if (!CzytajPoczatek(kopia.Fd(), kNaglowekKopiiMaks, poczatek))
        return std::nullopt;
    const std::optional<uint32_t> wKopii = BuforyStronWKopii(poczatek);
    if (!wKopii)
        return std::nullopt;
    return TBuforyOdtwarzania{podczas, *wKopii};
}

}  // namespace ramvel
