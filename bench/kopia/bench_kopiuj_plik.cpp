// Putting a database file in place: KopiujPlik's copy (the kernel's
// copy_file_range) and its way without a copy (a second name and a rename,
// for the working files of a restore), against the read/write copy with 64 KB
// buffers it used before and against cp of the same file, in one run, on one
// file system. Every way ends with the target flushed (fsync) except cp, which
// does not flush; the source is flushed before each turn, so that only the
// putting in place is measured. Prints the median of each way and its ratio
// to cp.
//
//   bench_kopiuj_plik [directory [megabytes [turns]]]   (default: ., 128, 5)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/kopiuj_plik.h"
#include "platform/srodowisko.h"

namespace {

using namespace ramvel;

double Sekundy(const std::function<bool()>& krok) {
    const auto poczatek = std::chrono::steady_clock::now();
    if (!krok()) {
        std::fprintf(stderr, "bench: krok się nie udał\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - poczatek).count();
}

bool Zsynchronizuj(const std::string& plik) {
    const int fd = open(plik.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

// The copy as KopiujPlik made it before: 64 KB reads and writes, fsync, rename.
bool StaraKopia(const std::string& zrodlo, const std::string& cel) {
    const std::string tymczasowy = cel + ".stara";
    const int we = open(zrodlo.c_str(), O_RDONLY | O_CLOEXEC);
    const int wy = open(tymczasowy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = we >= 0 && wy >= 0;
    std::vector<char> bufor(1 << 16);
    while (ok) {
        const ssize_t n = read(we, bufor.data(), bufor.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t zapisane = 0; ok && zapisane < n;) {
            const ssize_t w = write(wy, bufor.data() + zapisane, static_cast<size_t>(n - zapisane));
            ok = w > 0;
            zapisane += w;
        }
    }
    ok = ok && fsync(wy) == 0;
    if (we >= 0)
        close(we);
    if (wy >= 0)
        ok = close(wy) == 0 && ok;
    return ok && rename(tymczasowy.c_str(), cel.c_str()) == 0;
}

// The kernel's copy alone, without the flush: what separates KopiujPlik's
// copy from cp.
bool KopiaJadraBezFsync(const std::string& zrodlo, const std::string& cel) {
    const int we = open(zrodlo.c_str(), O_RDONLY | O_CLOEXEC);
    const int wy = open(cel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    struct stat s{};
    bool ok = we >= 0 && wy >= 0 && fstat(we, &s) == 0;
    for (off_t zostalo = s.st_size; ok && zostalo > 0;) {
        const ssize_t n = copy_file_range(we, nullptr, wy, nullptr, static_cast<size_t>(zostalo), 0);
        ok = n > 0;
        zostalo -= n;
    }
    if (we >= 0)
        close(we);
    if (wy >= 0)
        ok = close(wy) == 0 && ok;
    return ok;
}

double Mediana(std::vector<double> czasy) {
    std::sort(czasy.begin(), czasy.end());
    return czasy[czasy.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string katalog = argc > 1 ? argv[1] : ".";
    const long megabajty = argc > 2 ? std::atol(argv[2]) : 128;
    const int tury = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string roboczy = katalog + "/ramvel-bench-kopia-XXXXXX";
    std::vector<char> nazwa(roboczy.begin(), roboczy.end());
    nazwa.push_back('\0');
    if (!mkdtemp(nazwa.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = nazwa.data();
    UstawKatalogProgramu(dir);
    const std::string zrodlo = dir + "/Temp_FIRMA.fdb";
    const std::string cel = dir + "/FIRMA.fdb";
    {
        // Database-like pages: partly repeated, partly random.
        std::mt19937_64 los(7);
        std::vector<uint64_t> strona(8192 / 8);
        const int fd = open(zrodlo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
        for (long i = 0; fd >= 0 && i < megabajty * 128; ++i) {
            for (size_t j = 0; j < strona.size(); ++j)
                strona[j] = j % 4 == 0 ? los() : j;
            if (write(fd, strona.data(), 8192) != 8192)
                return 1;
        }
        if (fd < 0 || fsync(fd) != 0 || close(fd) != 0)
            return 1;
    }

    std::vector<double> cp, jadro, stara, kopia, bezKopii;
    for (int t = 0; t < tury; ++t) {
        const std::string polecenie = "cp '" + zrodlo + "' '" + cel + ".cp'";
        Zsynchronizuj(zrodlo);
        cp.push_back(Sekundy([&] { return std::system(polecenie.c_str()) == 0; }));
        unlink((cel + ".cp").c_str());
        Zsynchronizuj(zrodlo);
        jadro.push_back(Sekundy([&] { return KopiaJadraBezFsync(zrodlo, cel + ".jadro"); }));
        unlink((cel + ".jadro").c_str());
        Zsynchronizuj(zrodlo);
        stara.push_back(Sekundy([&] { return StaraKopia(zrodlo, cel); }));
        Zsynchronizuj(zrodlo);
        kopia.push_back(Sekundy([&] { return KopiujPlik(zrodlo, cel, true, TSposobKopii::Kopia); }));
        Zsynchronizuj(zrodlo);
        bezKopii.push_back(Sekundy([&] { return KopiujPlik(zrodlo, cel, true, TSposobKopii::BezPrzepisania); }));
        unlink(cel.c_str());
    }
    const double wzorzec = Mediana(cp);
    std::printf("plik %ld MB, %d tur, mediana w sekundach i stosunek do cp:\n", megabajty, tury);
    const struct {
        const char* Nazwa;
        double Czas;
    } wyniki[] = {
        {"cp (bez fsync)", wzorzec},
        {"copy_file_range bez fsync", Mediana(jadro)},
        {"dawny odczyt/zapis po 64 KB + fsync", Mediana(stara)},
        {"KopiujPlik: copy_file_range + fsync", Mediana(kopia)},
        {"KopiujPlik: bez kopii (dowiązanie, fsync, rename)", Mediana(bezKopii)},
    };
    for (const auto& w : wyniki)
        std::printf("  %-52s %8.3f s  %6.2fx\n", w.Nazwa, w.Czas, w.Czas / wzorzec);
    unlink(zrodlo.c_str());
    unlink((dir + "/ramvel.ini").c_str());
    rmdir(dir.c_str());
    return 0;
}
