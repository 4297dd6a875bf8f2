// Today's diskettes: sticks and memory cards mounted where the desktop's
// automounter puts them, drive A: with no setting at all. Each test runs in
// a child process with a mount namespace of its own, where /media and /run
// are empty tmpfs: a medium is put in by mounting a prepared directory there
// and pulled out by unmounting it, between two questions, and nothing of this
// machine's own mounts is seen or changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/dyskietki.h"
#include "app/lista_firm.h"
#include "app/szczegoly_kopii.h"
#include "app/szukaj_kopii.h"
#include "app/zrodla_kopii.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

namespace fs = std::filesystem;

const char* const kBrakPrzestrzeni = "brak przestrzeni nazw";
const char* const kZacheta = "Proszę włożyć dyskietkę o nazwie \"Kopia ";
const char* const kWlozDyskietke = "Włóż dyskietkę. Czy kontynuować?";
const char* const kInnaKopia =
    "Nieprawidłowa identyfikacja dyskietki. Włożona dyskietka pochodzi z innej kopii. Włóż poprawny dysk.";
const char* const kZleSkopiowany =
    "Plik został źle skopiowany. Być może dyskietka jest uszkodzona.^Czy spróbować jeszcze raz?";
const double k2008_10_10 = 39731.0;
// A question the script did not expect is answered with the window's default
// (OK), which a prompt loop asks again for ever: a child that has not ended
// by then is killed, and the test fails instead of hanging.
constexpr unsigned kNajdluzejSekund = 60;

// `zadanie` in a child process whose mounts are its own, /media and /run
// empty there; its result, or kBrakPrzestrzeni when no namespace can be had.
std::string WlasnaPrzestrzen(const std::function<std::string()>& zadanie) {
    return testy::WykonajJako(0, 0, {}, [&]() -> std::string {
        alarm(kNajdluzejSekund);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return kBrakPrzestrzeni;
        for (const char* miejsce : {"/media", "/run"})
            if (mount("tmpfs", miejsce, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
                return kBrakPrzestrzeni;
        return zadanie();
    });
}

#define RAMVEL_WYMAGAJ_PRZESTRZENI(wynik)                                                          \
    do {                                                                                           \
        if ((wynik) == kBrakPrzestrzeni) {                                                         \
            if (testy::WCI())                                                                      \
                FAIL() << "montowanie w osobnej przestrzeni nazw jest niedostępne (CI=true)";      \
            GTEST_SKIP() << "montowanie w osobnej przestrzeni nazw jest tu niedostępne";           \
        }                                                                                          \
    } while (0)

#define RAMVEL_WYMAGAJ_ROOTA()                                                                     \
    do {                                                                                           \
        if (geteuid() != 0)                                                                        \
            GTEST_SKIP() << "wymaga roota (montowanie nośników w osobnej przestrzeni nazw)";        \
    } while (0)

// The prepared directory `zrodlo` put in as the medium at `punkt`, as the
// automounter does with a stick (it creates the mount point); read-only when
// asked. Throws when the mount fails, which the child reports.
void Wloz(const std::string& zrodlo, const std::string& punkt, bool tylkoDoOdczytu = false) {
    fs::create_directories(punkt);
    if (mount(zrodlo.c_str(), punkt.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        (tylkoDoOdczytu && mount(nullptr, punkt.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
        throw std::runtime_error("nie zamontowano " + punkt);
}

// Pulled out: unmounted, and the mount point gone as the automounter leaves it.
void Wyjmij(const std::string& punkt) {
    if (umount2(punkt.c_str(), MNT_DETACH) != 0)
        throw std::runtime_error("nie odmontowano " + punkt);
    fs::remove(punkt);
}

std::string Opis(int id, int iloscDysk, const std::string& klucz = "FIRMA") {
    return "[Kopia]\r\nPodKatalog=" + klucz + "\r\nId=" + std::to_string(id) + "\r\nIloscDysk=" +
           std::to_string(iloscDysk) + "\r\nCzas=2008-10-10 12:00\r\nArchiveExt=kvp\r\n";
}

// Every file below `katalog` with its bytes and time of change: what a
// medium holds, to compare before and after.
std::map<std::string, std::string> Stan(const std::string& katalog) {
    std::map<std::string, std::string> stan;
    for (const auto& wpis : fs::recursive_directory_iterator(katalog)) {
        struct stat s{};
        lstat(wpis.path().c_str(), &s);
        std::string opis = std::to_string(s.st_mode) + " " + std::to_string(s.st_mtim.tv_sec) + "." +
                           std::to_string(s.st_mtim.tv_nsec);
        if (wpis.is_regular_file() && !wpis.is_symlink())
            opis += " " + testy::CzytajPlik(wpis.path());
        stan[fs::relative(wpis.path(), katalog)] = opis;
    }
    return stan;
}

std::string Lista(const std::vector<std::string>& elementy) {
    std::string tekst;
    for (const auto& e : elementy)
        tekst += (tekst.empty() ? "" : ", ") + e;
    return tekst;
}

// What a test of the set reader checks, gathered in the child.
struct TWynikZestawu {
    bool Wczytany = false;
    std::vector<std::string> Bledy;        // the script's faults
    std::vector<std::string> Skopiowane;   // Temp afterwards: name=bytes
    bool NosnikiNiezmienione = true;

    std::string Tekst() const {
        return std::string(Wczytany ? "wczytany" : "przerwany") + "\nbłędy: " + Lista(Bledy) +
               "\nskopiowane: " + Lista(Skopiowane) + "\nnośniki niezmienione: " + (NosnikiNiezmienione ? "tak" : "nie");
    }
};

// The program directory, the prepared diskettes and the chosen backup, set
// up by the parent; the child runs the reader against them.
class NosnikiWymienne : public ::testing::Test {
protected:
    void SetUp() override {
        FWybrana.NazwaPliku = "/media/jan/KOPIA/FIRMA.aaa";
        FWybrana.PodKatalog = "FIRMA";
        FWybrana.Id = 7;
        FWybrana.IloscDysk = 3;
        FWybrana.Czas = k2008_10_10 + 0.5;
        fs::create_directory(Program());
    }

    std::string Program() const { return FKatalog / "program"; }
    std::string Temp() const { return Program() + "/Temp"; }
    std::string Zacheta(int numer) const { return kZacheta + TekstDyskietki(FWybrana, numer); }

    // A prepared diskette: directory `nazwa` with the description of backup
    // `id` and the files given (name → bytes; '' leaves the description out).
    std::string Dyskietka(const std::string& nazwa, int id, const std::map<std::string, std::string>& pliki,
                          bool zOpisem = true) {
        const std::string katalog = FKatalog / nazwa;
        fs::create_directories(katalog);
        if (zOpisem)
            testy::ZapiszPlik(katalog + "/FIRMA.ini", Opis(id, FWybrana.IloscDysk));
        for (const auto& [plik, bajty] : pliki)
            testy::ZapiszPlik(katalog + "/" + plik, bajty);
        return katalog;
    }

    // The reader run in the child as user `uid` once `przygotuj` has put in
    // what is in before it starts; the diskettes prepared are compared
    // before and after.
    std::string Czytaj(const std::function<void(TSkrypt&)>& skrypt, const std::function<void()>& przygotuj = {},
                       uid_t uid = 0, gid_t gid = 0, const std::vector<gid_t>& grupy = {}) {
        return WlasnaPrzestrzen([&] {
            std::map<std::string, std::map<std::string, std::string>> przed;
            for (const auto& wpis : fs::directory_iterator(FKatalog.Sciezka()))
                if (wpis.is_directory() && wpis.path().filename() != "program")
                    przed[wpis.path().filename()] = Stan(wpis.path());
            if (przygotuj)
                przygotuj();
            return testy::WykonajJako(uid, gid, grupy, [&] {
                alarm(kNajdluzejSekund);
                TWynikZestawu wynik;
                {
                    testy::TKatalogProgramuNaCzas program(Program());
                    TSkrypt s;
                    skrypt(s);
                    TRekKat sprawdzana;
                    wynik.Wczytany = WczytajDyskietki(FWybrana, sprawdzana, Temp());
                    wynik.Bledy = s.Bledy();
                }
                for (const auto& wpis : fs::directory_iterator(Temp()))
                    wynik.Skopiowane.push_back(wpis.path().filename().string() + "=" + testy::CzytajPlik(wpis.path()));
                std::sort(wynik.Skopiowane.begin(), wynik.Skopiowane.end());
                for (const auto& [nazwa, stan] : przed)
                    wynik.NosnikiNiezmienione = wynik.NosnikiNiezmienione && Stan(FKatalog / nazwa) == stan;
                return wynik.Tekst();
            });
        });
    }

    testy::TKatalogTymczasowy FKatalog;
    TRekKat FWybrana;
};

std::string Oczekiwany(bool wczytany, const std::vector<std::string>& skopiowane) {
    TWynikZestawu w;
    w.Wczytany = wczytany;
    w.Skopiowane = skopiowane;
    return w.Tekst();
}

// Three volumes copied onto three sticks put in one after another as the
// prompts ask, another backup's stick in between; then the same volumes all
// on one stick mounted read-only, on one that is full, and one directory per
// diskette on a stick. No setting names a drive, and nothing on a medium changes.
TEST_F(NosnikiWymienne, ZestawZKilkuNosnikowAlboJednego) {
    RAMVEL_WYMAGAJ_ROOTA();
    const std::string d1 = Dyskietka("d1", 7, {{"FIRMA.KVP", "jeden"}});
    const std::string d2 = Dyskietka("d2", 7, {{"FIRMA.S00", "dwa"}});
    const std::string d3 = Dyskietka("d3", 7, {{"FIRMA.S01", "trzy"}});
    const std::string inna = Dyskietka("inna", 8, {{"FIRMA.S00", "obca"}});
    const std::string wszystkie =
        Dyskietka("wszystkie", 7, {{"FIRMA.KVP", "jeden"}, {"firma.s00", "dwa"}, {"FIRMA.S01", "trzy"}});
    Dyskietka("katalogi/dysk1", 7, {{"FIRMA.KVP", "jeden"}});
    Dyskietka("katalogi/dysk2", 7, {{"FIRMA.S00", "dwa"}});
    Dyskietka("katalogi/dysk3", 7, {{"FIRMA.S01", "trzy"}});
    const std::vector<std::string> caly = {"FIRMA.KVP=jeden", "FIRMA.S01=trzy", "firma.s00=dwa"};

    struct {
        const char* Nazwa;
        std::function<void()> Przygotuj;
        std::function<void(TSkrypt&)> Skrypt;
        std::vector<std::string> Skopiowane;
    } const przypadki[] = {
        {"trzy nośniki po kolei",
         [&] {},
         [&](TSkrypt& s) {
             s.Oczekuj("Pytanie", Zacheta(1), "&OK", [&] { Wloz(d1, "/media/jan/KOPIA"); })
                 .Oczekuj("Pytanie", Zacheta(2), "&OK", [&] {
                     Wyjmij("/media/jan/KOPIA");
                     Wloz(inna, "/media/jan/INNA");
                 })
                 .Oczekuj("Pytanie", kInnaKopia, "&OK", [&] {
                     Wyjmij("/media/jan/INNA");
                     Wloz(d2, "/run/media/jan/KOPIA2");
                 })
                 // The second stick stays in: the third is found beside it.
                 .Oczekuj("Pytanie", Zacheta(3), "&OK", [&] { Wloz(d3, "/media/KOPIA3"); });
         },
         {"FIRMA.KVP=jeden", "FIRMA.S00=dwa", "FIRMA.S01=trzy"}},
        {"wszystkie na jednym, tylko do odczytu",
         [&] { Wloz(wszystkie, "/media/jan/KOPIA", true); },
         [&](TSkrypt& s) {
             s.Oczekuj("Pytanie", Zacheta(1), "&OK").Oczekuj("Pytanie", Zacheta(2), "&OK").Oczekuj("Pytanie", Zacheta(3), "&OK");
         },
         caly},
        {"wszystkie na pełnym",
         [&] {
             // A stick with not one byte free: nothing needs room there.
             fs::create_directories("/media/jan/PELNY");
             if (mount("tmpfs", "/media/jan/PELNY", "tmpfs", 0, "size=128k,mode=0755") != 0)
                 throw std::runtime_error("nie zamontowano /media/jan/PELNY");
             for (const auto& wpis : fs::directory_iterator(wszystkie))
                 fs::copy_file(wpis.path(), "/media/jan/PELNY" / wpis.path().filename());
             const int wypelnienie = open("/media/jan/PELNY/wypelnienie", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
             const std::string blok(4096, 'w');
             while (write(wypelnienie, blok.data(), blok.size()) > 0) {
             }
             close(wypelnienie);
             struct statvfs stan{};
             if (statvfs("/media/jan/PELNY", &stan) != 0 || stan.f_bavail != 0)
                 throw std::runtime_error("/media/jan/PELNY nie jest pełny");
         },
         [&](TSkrypt& s) {
             s.Oczekuj("Pytanie", Zacheta(1), "&OK").Oczekuj("Pytanie", Zacheta(2), "&OK").Oczekuj("Pytanie", Zacheta(3), "&OK");
         },
         caly},
        {"katalog na każdą dyskietkę",
         [&] { Wloz(FKatalog / "katalogi", "/media/jan/DYSKIETKI"); },
         [&](TSkrypt& s) {
             s.Oczekuj("Pytanie", Zacheta(1), "&OK").Oczekuj("Pytanie", Zacheta(2), "&OK").Oczekuj("Pytanie", Zacheta(3), "&OK");
         },
         {"FIRMA.KVP=jeden", "FIRMA.S00=dwa", "FIRMA.S01=trzy"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        const std::string wynik = Czytaj(p.Skrypt, p.Przygotuj);
        RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
        EXPECT_EQ(wynik, Oczekiwany(true, p.Skopiowane));
    }
}

// The messages of the checks when the media in are not the right ones: none
// at all, one without the description, one of the set with the wrong volume.
TEST_F(NosnikiWymienne, KomunikatyKontroliNaNosnikach) {
    RAMVEL_WYMAGAJ_ROOTA();
    const std::string bezOpisu = Dyskietka("bez_opisu", 7, {{"FIRMA.KVP", "jeden"}}, false);
    const std::string d1 = Dyskietka("d1", 7, {{"FIRMA.KVP", "jeden"}});
    const std::string d3 = Dyskietka("d3", 7, {{"FIRMA.S01", "trzy"}});
    const std::string wynik = Czytaj([&](TSkrypt& s) {
        s.Oczekuj("Pytanie", Zacheta(1), "&OK")
            .Oczekuj("Pytanie", Zacheta(1), "&OK", [&] { Wloz(bezOpisu, "/media/jan/PUSTY"); })  // nothing in: asked again
            .Oczekuj("Pytanie", "Niewłaściwa dyskietka - brak pliku ini.", "&OK", [&] {
                Wyjmij("/media/jan/PUSTY");
                Wloz(d1, "/media/jan/KOPIA");
            })
            .Oczekuj("Pytanie", Zacheta(2), "&OK", [&] {
                Wyjmij("/media/jan/KOPIA");
                Wloz(d3, "/media/jan/KOPIA");
            })
            .Oczekuj("Pytanie",
                     "Niewłaściwa dyskietka. Być może pomylono numery kolejnych dyskietek. Brak pliku "
                     "\"/media/jan/KOPIA/FIRMA.S00\".",
                     "&Anuluj");
    });
    RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
    EXPECT_EQ(wynik, Oczekiwany(false, {"FIRMA.KVP=jeden"}));
}

// A link or a FIFO where a volume should be is no volume: it is neither
// followed nor read (a FIFO opened for reading would hang the restore), and
// the user is told the volume is missing.
TEST_F(NosnikiWymienne, DowiazanieAniFifoNieSaWolumenem) {
    RAMVEL_WYMAGAJ_ROOTA();
    testy::ZapiszPlik(FKatalog / "tajny", "nie dla członków grupy");
    FWybrana.IloscDysk = 1;
    struct {
        const char* Nazwa;
        std::function<void(const std::string&)> Podloz;
    } const przypadki[] = {
        {"dowiązanie", [&](const std::string& k) { fs::create_symlink(FKatalog / "tajny", k + "/FIRMA.KVP"); }},
        {"FIFO", [](const std::string& k) { ASSERT_EQ(mkfifo((k + "/FIRMA.KVP").c_str(), 0666), 0); }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        const std::string katalog = Dyskietka(p.Nazwa, 7, {});
        p.Podloz(katalog);
        const std::string wynik = Czytaj(
            [&](TSkrypt& s) {
                s.Oczekuj("Pytanie", Zacheta(1), "&OK")
                    .Oczekuj("Pytanie",
                             "Niewłaściwa dyskietka. Być może pomylono numery kolejnych dyskietek. Brak pliku "
                             "\"/media/jan/KOPIA/FIRMA.KVP\".",
                             "&Anuluj");
            },
            [&] { Wloz(katalog, "/media/jan/KOPIA"); });
        RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
        EXPECT_EQ(wynik, Oczekiwany(false, {}));
    }
}

// A read error while a volume is copied (the stick pulled out): the copy
// question, and no part of the volume in Temp; "Tak" copies it again from
// wherever it is then, "Nie" gives up with nothing half-copied left behind.
// The error is injected where the volume has just been opened: its
// descriptor is swapped for one that cannot be read.
TEST_F(NosnikiWymienne, BladOdczytuPodczasKopiowania) {
    RAMVEL_WYMAGAJ_ROOTA();
    FWybrana.IloscDysk = 1;
    const std::string d1 = Dyskietka("d1", 7, {{"FIRMA.KVP", std::string(200000, 'k')}});
    const std::string zepsuty = FKatalog / "zepsuty";
    testy::ZapiszPlik(zepsuty, "");
    const std::string powod = "Błąd kopiowania pliku: FIRMA.KVP\r\r" + OpisBleduSystemu(EBADF);
    struct {
        const char* Odpowiedz;
        bool Wczytany;
        std::vector<std::string> Skopiowane;
    } const przypadki[] = {
        {"&Tak", true, {"FIRMA.KVP=" + std::string(200000, 'k')}},
        {"&Nie", false, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Odpowiedz);
        const std::string wynik = Czytaj(
            [&](TSkrypt& s) {
                int ile = 0;
                UstawPunktKontrolny([&, ile](std::string_view moment) mutable {
                    if (moment != "dyskietki:wolumen-otwarty" || ile++ > 0)
                        return;
                    // The volume's descriptor now reads nothing: write-only.
                    const int nieczytelny = open(zepsuty.c_str(), O_WRONLY | O_CLOEXEC);
                    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
                        std::error_code blad;
                        if (fs::read_symlink(fd.path(), blad) == "/media/jan/KOPIA/FIRMA.KVP")
                            dup2(nieczytelny, std::stoi(fd.path().filename()));
                    }
                    close(nieczytelny);
                });
                s.Oczekuj("Pytanie", Zacheta(1), "&OK")
                    .Blad(powod)
                    .Oczekuj("Pytanie", kZleSkopiowany, p.Odpowiedz);
                if (p.Wczytany)
                    s.Oczekuj("Pytanie", Zacheta(1), "&OK", [&] {
                        Wyjmij("/media/jan/KOPIA");
                        Wloz(d1, "/media/jan/KOPIA");
                    });
            },
            [&] { Wloz(d1, "/media/jan/KOPIA"); });
        UstawPunktKontrolny({});
        RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
        EXPECT_EQ(wynik, Oczekiwany(p.Wczytany, p.Skopiowane));
    }
}

// The desktop mounts a stick with the user as its owner; a member of the
// installation's group reads it as root does.
TEST_F(NosnikiWymienne, JakoRootIJakoUzytkownik) {
    RAMVEL_WYMAGAJ_ROOTA();
    const passwd* nikt = getpwnam("nobody");
    if (!nikt)
        GTEST_SKIP() << "brak użytkownika nobody";
    // A member of the installation's group (firebird) where there is one.
    std::vector<gid_t> grupaInstalacji;
    if (const group* firebird = getgrnam("firebird"))
        grupaInstalacji.push_back(firebird->gr_gid);
    FWybrana.IloscDysk = 1;
    const std::string d1 = Dyskietka("d1", 7, {{"FIRMA.KVP", "jeden"}});
    for (const auto& wpis : fs::recursive_directory_iterator(FKatalog.Sciezka()))
        ASSERT_EQ(lchown(wpis.path().c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    ASSERT_EQ(chown(FKatalog.Sciezka().c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    ASSERT_EQ(chmod(d1.c_str(), 0700), 0);  // the owner's alone, as a stick's root often is
    for (const uid_t uid : {nikt->pw_uid, uid_t(0)}) {
        SCOPED_TRACE(uid);
        fs::remove_all(Temp());
        const std::string wynik =
            Czytaj([&](TSkrypt& s) { s.Oczekuj("Pytanie", Zacheta(1), "&OK"); },
                   [&] { Wloz(d1, "/media/nobody/KOPIA"); }, uid, uid == 0 ? 0 : nikt->pw_gid, grupaInstalacji);
        RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
        EXPECT_EQ(wynik, Oczekiwany(true, {"FIRMA.KVP=jeden"}));
    }
}

// The catalogue's source "na dyskietce": with nothing mounted it asks, and
// after "Tak" looks again; it then lists the backups of every medium in,
// each named in the details, FAT's letter case ignored, a description or a
// directory behind a link left out.
TEST(ZrodloNaDyskietce, KazdyNosnikBezUstawien) {
    RAMVEL_WYMAGAJ_ROOTA();
    testy::TKatalogTymczasowy katalog;
    fs::create_directory(katalog / "program");
    fs::create_directories(katalog / "stick/2008_10");
    fs::create_directories(katalog / "karta");
    testy::ZapiszPlik(katalog / "stick/firma.kvp", "x");
    testy::ZapiszPlik(katalog / "stick/Firma.Ini", Opis(7, 1));
    testy::ZapiszPlik(katalog / "stick/2008_10/INNA.zip", "x");
    testy::ZapiszPlik(katalog / "stick/2008_10/INNA.ini", Opis(9, 1, "INNA"));
    testy::ZapiszPlik(katalog / "stick/LINK.kvp", "x");
    testy::ZapiszPlik(katalog / "opis-poza-nosnikiem", Opis(1, 1, "LINK"));
    fs::create_symlink(katalog / "opis-poza-nosnikiem", katalog / "stick/LINK.ini");
    // A directory of backups named as the catalogue's, but a link off the stick.
    fs::create_directory(katalog / "poza");
    testy::ZapiszPlik(katalog / "poza/OBCA.zip", "x");
    testy::ZapiszPlik(katalog / "poza/OBCA.ini", Opis(5, 1, "OBCA"));
    fs::create_directory_symlink(katalog / "poza", katalog / "stick/2008_11");
    testy::ZapiszPlik(katalog / "karta/TRZECIA.KVP", "x");
    testy::ZapiszPlik(katalog / "karta/TRZECIA.ini", Opis(3, 2, "TRZECIA"));
    const std::string wynik = WlasnaPrzestrzen([&] {
        testy::TKatalogProgramuNaCzas program(katalog / "program");
        TSkrypt s;
        s.Pytanie(kWlozDyskietke, "&Tak").Pytanie(kWlozDyskietke, "&Tak").Potem([&] {
            Wloz(katalog / "stick", "/media/jan/KOPIA", true);
            Wloz(katalog / "karta", "/run/media/jan/KARTA");
        });
        const TKatalogiZrodla zrodlo = KatalogiZrodla(0, katalog / "program", "");
        TListaFirm lista;
        for (const auto& k : zrodlo.Katalogi)
            SzukajKopii(k, lista, nullptr, zrodlo.Nosniki ? fs::path(k).filename().string() : "");
        std::ostringstream opis;
        opis << Lista(zrodlo.Katalogi) << "\n" << Lista(s.Bledy()) << "\n";
        for (int f = 0; f < lista.Ilosc(); ++f)
            for (const auto& kopia : lista.Firma(f)->Kopie)
                opis << kopia->NazwaPliku << " | " << SzczegolyKopii(*kopia).IlDysk << "\n";
        return opis.str();
    });
    RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
    EXPECT_EQ(wynik,
              "/media/jan/KOPIA, /run/media/jan/KARTA\n\n"
              "/media/jan/KOPIA/firma.aaa | 1 (nośnik \"KOPIA\")\n"
              "/media/jan/KOPIA/2008_10/INNA.aaa | 1 (nośnik \"KOPIA\")\n"
              "/run/media/jan/KARTA/TRZECIA.aaa | 2 (nośnik \"KARTA\")\n");
}

// "Nie" to the question ends the search without scanning anything.
TEST(ZrodloNaDyskietce, NieKonczyBezNosnika) {
    RAMVEL_WYMAGAJ_ROOTA();
    const std::string wynik = WlasnaPrzestrzen([] {
        TSkrypt s;
        s.Pytanie(kWlozDyskietke, "&Nie");
        const TKatalogiZrodla zrodlo = KatalogiZrodla(0, "/nie-ma", "");
        return std::to_string(static_cast<int>(zrodlo.Stan)) + " " + std::to_string(zrodlo.Katalogi.size()) + " " +
               Lista(s.Bledy());
    });
    RAMVEL_WYMAGAJ_PRZESTRZENI(wynik);
    EXPECT_EQ(wynik, std::to_string(static_cast<int>(TStanZrodla::Rezygnacja)) + " 0 ");
}

}  // namespace
}  // namespace ramvel
