/*
 * Holds process-wide state in function-local statics: the parameters, the directory named by
 * --katalog and the beep hook. It finds the program directory from a fixed order of sources,
 * chooses which ramvel.ini is read and written, and turns errno values into Polish text. Nothing
 * about the directory is cached: each KatalogProgramu call reads the environment and the setting
 * files again, so UstawParametry or UstawKatalogProgramu takes effect on the next call.
 */
#include "platform/srodowisko.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/bledy.h"
#include "platform/katalogi_uzytkownika.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

std::vector<std::string>& Parametry() {
    static std::vector<std::string> parametry;
    return parametry;
}

std::string& WybranyKatalog() {
    static std::string katalog;
    return katalog;
}

std::function<void(uint32_t)>& Sygnal() {
    static std::function<void(uint32_t)> sygnal;
    return sygnal;
}

std::string BezKoncowegoUkosnika(std::string katalog) {
    // "/opt/m//" becomes "/opt/m", while a lone "/" is kept as it is.
    while (katalog.size() > 1 && katalog.back() == '/')
        katalog.pop_back();
    return katalog;
}

std::string Bezwzgledna(const std::string& sciezka) {
    std::error_code blad;
    // When absolute fails, the path is kept as given, with only its trailing slashes removed.
    const auto bezwzgledna = std::filesystem::absolute(sciezka, blad);
    return BezKoncowegoUkosnika(blad ? sciezka : bezwzgledna.string());
}

// The directory a setting file names, or '' when it names none.
std::string KatalogZUstawienia(const std::string& plik) {
    // A line naming a directory: a file of more than a few kilobytes, or no
    // regular file at all, names none.
    std::string tresc;
    // Any nonzero result from CzytajMalyPlik, including for a file over 64 KiB, means no directory
    // is named.
    if (CzytajMalyPlik(plik, 64 * 1024, tresc) != 0)
        return {};
    // Only the first meaningful line counts: "# m\n  /opt/m/ \n" gives "/opt/m", while a relative
    // first line gives '' and later lines are not tried.
    for (const auto& linia : Linie(tresc, TKoniecLinii::LF)) {
        const std::string katalog = Przytnij(linia, kSpacjeTabulatoryIKonceLinii);
        if (katalog.empty() || katalog.front() == '#')
            continue;
        return katalog.front() == '/' ? BezKoncowegoUkosnika(katalog) : std::string();
    }
    return {};
}

bool TenSamKatalog(const std::string& a, const std::string& b) {
    std::error_code blad;
    // Any error, such as either path being missing, counts as not the same directory.
    return std::filesystem::equivalent(a, b, blad);
}

bool KatalogDoZapisu(const std::string& katalog) {
    // access checks the real user and group. When /proc/self/exe cannot be read, the executable's
    // parent is empty and matches no directory.
    return !TenSamKatalog(katalog, std::filesystem::path(PlikProgramu()).parent_path().string()) &&
           access(katalog.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void UstawParametry(int argc, char** argv) {
    std::vector<std::string> parametry;
    for (int i = 1; i < argc; ++i)
        parametry.emplace_back(argv[i]);
    UstawParametry(std::move(parametry));
}

void UstawParametry(std::vector<std::string> parametry) {
    static const std::string kKatalog = "--katalog=";
    // A prefix test: the last non-empty "--katalog=" wins, and a bare "--katalog=" is ignored.
    for (const auto& p : parametry)
        if (p.rfind(kKatalog, 0) == 0 && p.size() > kKatalog.size())
            WybranyKatalog() = Bezwzgledna(p.substr(kKatalog.size()));
    Parametry() = std::move(parametry);
}

const std::vector<std::string>& ParametryProgramu() { return Parametry(); }

std::string PlikProgramu() {
    std::error_code blad;
    const auto sciezka = std::filesystem::read_symlink("/proc/self/exe", blad);
    return blad ? std::string() : sciezka.string();
}

TKatalogProgramu ZnajdzKatalogProgramu(const TMiejscaKataloguProgramu& miejsca) {
    // The first source with a value wins. The variable is made absolute against the current
    // directory here, while Parametr already is absolute.
    if (!miejsca.Parametr.empty())
        return {miejsca.Parametr, TSkadKatalog::Parametr, "opcja --katalog"};
    if (!miejsca.Zmienna.empty())
        return {Bezwzgledna(miejsca.Zmienna), TSkadKatalog::Zmienna, "zmienna środowiska RAMVEL_KATALOG"};
    if (auto katalog = KatalogZUstawienia(miejsca.UstawienieUzytkownika); !katalog.empty())
        return {std::move(katalog), TSkadKatalog::UstawienieUzytkownika,
                "ustawienie użytkownika w pliku " + miejsca.UstawienieUzytkownika};
    if (auto katalog = KatalogZUstawienia(miejsca.UstawienieSystemu); !katalog.empty())
        return {std::move(katalog), TSkadKatalog::UstawienieSystemu,
                "ustawienie systemu w pliku " + miejsca.UstawienieSystemu};
    // With an empty PlikProgramu this yields an empty directory.
    return {std::filesystem::path(miejsca.PlikProgramu).parent_path().string(), TSkadKatalog::PlikProgramu,
            "katalog pliku programu " + miejsca.PlikProgramu};
}

TMiejscaKataloguProgramu MiejscaKataloguProgramu() {
    const char* zmienna = std::getenv("RAMVEL_KATALOG");
    return {WybranyKatalog(), zmienna ? zmienna : "", PlikKataloguUzytkownika(), kPlikKataloguSystemu,
            PlikProgramu()};
}

TKatalogProgramu ZnajdzKatalogProgramu() { return ZnajdzKatalogProgramu(MiejscaKataloguProgramu()); }

std::string KatalogProgramu() { return ZnajdzKatalogProgramu().Katalog; }

// Unlike "--katalog=", this value is not made absolute; only its trailing slashes are removed.
void UstawKatalogProgramu(std::string katalog) { WybranyKatalog() = BezKoncowegoUkosnika(std::move(katalog)); }

std::string PlikKataloguUzytkownika() { return KatalogKonfiguracjiUzytkownika() + "/katalog"; }

void ZapamietajKatalogProgramu(const std::string& katalog) {
    const std::string plik = PlikKataloguUzytkownika();
    // Under a name nobody can guess and renamed, in the directory opened
    // once: a link planted at a fixed name is never written through.
    const TDeskryptor otwarty = OtworzKatalogUzytkownika(KatalogKonfiguracjiUzytkownika());
    const std::string tresc = "# Katalog programu Morvanta PRO dla programu ramvel\n" + katalog + "\n";
    // When the directory did not open, the errno from that failed open is reported.
    const int blad = otwarty.Otwarty() ? ZapiszPlikWKatalogu(otwarty.Fd(), "katalog", tresc, 0644) : errno;
    if (blad != 0)
        throw EBlad("Nie można zapamiętać katalogu programu w pliku " + plik + ": " + OpisBleduSystemu(blad));
}

bool KatalogProgramuDoZapisu() { return KatalogDoZapisu(KatalogProgramu()); }

std::string PlikUstawien() {
    const std::string katalog = KatalogProgramu();
    const std::string plik = katalog + "/ramvel.ini";
    // A member never creates the shared file: one of theirs would be
    // nobody else's to trust. The installation's owner (or root) creates it;
    // until then every member keeps their own.
    const bool jest = faccessat(AT_FDCWD, plik.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    const uid_t ja = geteuid();
    // The shared file is used only in a writable program directory other than the executable's. An
    // existing file must be writable by this user; a missing one may be created only by root or
    // the installation's owner.
    if (KatalogDoZapisu(katalog) &&
        (jest ? access(plik.c_str(), W_OK) == 0 : (ja == 0 || ja == WlascicielInstalacji(katalog))))
        return plik;
    return KatalogKonfiguracjiUzytkownika() + "/ramvel.ini";
}

TPlikIni UstawieniaProgramu() {
    const std::string plik = PlikUstawien();
    const std::string wKataloguProgramu = KatalogProgramu() + "/ramvel.ini";
    const uid_t wlasciciel = WlascicielInstalacji(KatalogProgramu());
    // When the program directory's own file is used, it is read alone. Otherwise the user's file
    // is opened with that file passed as the one it is read over.
    if (plik == wKataloguProgramu)
        return TPlikIni::Instalacji(plik, wlasciciel);
    UtworzKatalogUzytkownika(KatalogKonfiguracjiUzytkownika());
    return TPlikIni::Instalacji(plik, wlasciciel, wKataloguProgramu);
}

std::string NazwaHosta() {
    char nazwa[256] = {};
    // One byte is held back so that the zeroed array still ends in a terminator when the name is
    // truncated.
    if (gethostname(nazwa, sizeof nazwa - 1) != 0)
        return {};
    return nazwa;
}

uint32_t LicznikMs() {
    const auto teraz = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, the count wraps every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(teraz).count());
}

void SygnalDzwiekowy(uint32_t rodzaj) {
    // An installed hook replaces the bell entirely.
    if (Sygnal()) {
        Sygnal()(rodzaj);
        return;
    }
    // The bell is written only to a terminal, so a redirected stderr gets no '\a' bytes.
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

void UstawSygnalDzwiekowy(std::function<void(uint32_t)> sygnal) { Sygnal() = std::move(sygnal); }

std::string OpisBleduSystemu(int kod) {
    // The user reads Polish; the C library here speaks English only.
    switch (kod) {
        case EPERM: return "Operacja niedozwolona.";
        case ENOENT: return "Nie ma takiego pliku ani katalogu.";
        case EIO: return "Błąd wejścia/wyjścia.";
        case EACCES: return "Odmowa dostępu.";
        case EBUSY: return "Urządzenie lub zasób jest zajęty.";
        case EEXIST: return "Plik już istnieje.";
        case EXDEV: return "Niedozwolone dowiązanie między urządzeniami.";
        case ENOTDIR: return "To nie jest katalog.";
        case EISDIR: return "To jest katalog.";
        case EINVAL: return "Nieprawidłowy argument.";
        case EMFILE: return "Za dużo otwartych plików.";
        case ETXTBSY: return "Plik jest w użyciu.";
        case EFBIG: return "Plik jest za duży.";
        case ENOSPC: return "Brak miejsca na urządzeniu.";
        case EROFS: return "System plików jest tylko do odczytu.";
        case ENAMETOOLONG: return "Za długa nazwa pliku.";
        case ENOTEMPTY: return "Katalog nie jest pusty.";
        case EDQUOT: return "Przekroczono przydział dyskowy.";
        // Every path Ramvel writes through is opened without following links,
        // so this is nearly always a link planted where a file should be.
        // A read says so itself (OpisBleduOdczytuSystemu).
        case ELOOP: return "W miejscu pliku lub katalogu jest dowiązanie symboliczne; program nie zapisuje przez dowiązania.";
        case ESTALE: return "Plik został podmieniony w trakcie kopiowania.";
        // An unlisted code keeps its number and the C library's own text.
        default: return "Błąd systemu nr " + std::to_string(kod) + " (" + std::strerror(kod) + ").";
    }
}

std::string OpisOstatniegoBledu() { return OpisBleduSystemu(errno); }

std::string OpisBleduOdczytuSystemu(int kod) {
    // Only ELOOP reads differently for a read; every other code uses the text from
    // OpisBleduSystemu.
    if (kod == ELOOP)
        return "W miejscu pliku lub katalogu jest dowiązanie symboliczne; program nie czyta przez dowiązania.";
    return OpisBleduSystemu(kod);
}

}  // namespace ramvel
