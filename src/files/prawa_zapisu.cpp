#include "files/prawa_zapisu.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/prawa_instalacji.h"
#include "files/sciezki.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

// Whether the group database lists the user in `gid`, whatever the process
// acts with.
bool WGrupieWedlugSystemu(uid_t uid, gid_t gid) {
    const passwd* konto = getpwuid(uid);
    if (!konto)
        return false;
    const std::string nazwa = konto->pw_name;
    const gid_t podstawowa = konto->pw_gid;
    if (podstawowa == gid)
        return true;
    int ile = 64;
    std::vector<gid_t> grupy(static_cast<size_t>(ile));
    if (getgrouplist(nazwa.c_str(), podstawowa, grupy.data(), &ile) < 0) {
        grupy.resize(static_cast<size_t>(ile));
        if (getgrouplist(nazwa.c_str(), podstawowa, grupy.data(), &ile) < 0)
            return false;
    }
    for (int i = 0; i < ile; ++i)
        if (grupy[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

bool TylkoDoOdczytu(const std::string& sciezka) {
    struct statvfs system{};
    return statvfs(sciezka.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY);
}

std::string NaSystemieTylkoDoOdczytu(const std::string& sciezka) {
    return "Katalog " + sciezka +
           " leży na systemie plików zamontowanym tylko do odczytu: nikt nie może w nim pisać, jakiekolwiek są "
           "prawa katalogu. Wybierz katalog na innym systemie plików albo niech administrator zamontuje ten do "
           "zapisu.";
}

// What an administrator runs so that user `kto` may use `sciezka` as a member
// of group `grupa`: the group joined, and what the entry lacks for it.
std::string Naprawa(const std::string& kto, uid_t uid, const std::string& sciezka, const struct stat& stan,
                    gid_t grupa, const char* prawa) {
    const std::string nazwaGrupy = NazwaGrupy(grupa);
    std::string polecenia;
    if (stan.st_gid != grupa)
        polecenia = "chgrp " + nazwaGrupy + " " + sciezka + " && ";
    polecenia += std::string("chmod ") + prawa + " " + sciezka;
    std::string tekst = " Administrator nadaje je grupie " + nazwaGrupy + " poleceniem: " + polecenia;
    if (!WGrupieWedlugSystemu(uid, grupa))
        tekst += ", a użytkownika " + kto + " dopisuje do niej: usermod -aG " + nazwaGrupy + " " + kto +
                 " (zmiana działa od następnego zalogowania)";
    return tekst + ".";
}

// The user acting without a group that would let them in: not a member, or
// added since the login.
std::string BrakGrupy(const std::string& kto, uid_t uid, const std::string& sciezka, gid_t grupa,
                      const char* czynnosc) {
    const std::string nazwaGrupy = NazwaGrupy(grupa);
    if (WGrupieWedlugSystemu(uid, grupa))
        return std::string(czynnosc) + " " + sciezka + " mogą członkowie grupy " + nazwaGrupy + ". Użytkownik " +
               kto + " został do niej dopisany po zalogowaniu: musi wylogować się i zalogować ponownie.";
    return std::string(czynnosc) + " " + sciezka + " mogą członkowie grupy " + nazwaGrupy + ", a użytkownik " + kto +
           " do niej nie należy. Administrator dopisuje go poleceniem: usermod -aG " + nazwaGrupy + " " + kto +
           " (zmiana działa od następnego zalogowania).";
}

gid_t GrupaSerwera() {
    const group* wpis = getgrnam(kGrupaSerwera);
    return wpis ? wpis->gr_gid : static_cast<gid_t>(-1);
}

}  // namespace

// The groups the process acts with now; a group added to the user since the
// login is not among them until the next one.
bool DzialaWGrupie(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int ile = getgroups(0, nullptr);
    if (ile <= 0)
        return false;
    std::vector<gid_t> grupy(static_cast<size_t>(ile));
    const int odczytane = getgroups(ile, grupy.data());
    for (int i = 0; i < odczytane; ++i)
        if (grupy[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

std::string NajblizszyIstniejacy(const std::string& katalog) {
    std::filesystem::path sciezka = std::filesystem::absolute(katalog).lexically_normal();
    std::error_code blad;
    while (!std::filesystem::exists(sciezka, blad) && sciezka.has_relative_path())
        sciezka = sciezka.parent_path();
    std::string wynik = sciezka.string();
    while (wynik.size() > 1 && wynik.back() == '/')
        wynik.pop_back();
    return wynik;
}


std::optional<std::string> BrakPrawaZapisu(const std::string& katalog) {
    return BrakPrawaZapisu(katalog, GrupaSerwera());
}

std::optional<std::string> BrakPrawaZapisu(const std::string& katalog, gid_t grupa) {
    // Its parents would be walked one by one, each walk as long as the path.
    if (SciezkaZaDluga(katalog))
        return OpisZaDlugiejSciezki(katalog);
    const std::string sprawdzany = NajblizszyIstniejacy(katalog);
    const uid_t uid = geteuid();
    const std::string kto = NazwaUzytkownika(uid);
    struct stat s{};
    if (stat(sprawdzany.c_str(), &s) != 0) {
        const int blad = errno;
        return "Użytkownik " + kto + " nie może dotrzeć do katalogu " + sprawdzany + ": " + OpisBleduSystemu(blad) +
               (blad == EACCES ? " Administrator musi mu dać prawo wejścia (x) do katalogów na tej ścieżce." : "");
    }
    // A file where a directory should be is no matter of rights: creating
    // the directory fails later and says so in its own words.
    if (!S_ISDIR(s.st_mode))
        return std::nullopt;
    // Before the rights: a read-only mount (a bind mount too) refuses even
    // those who may write, and the rights check would blame the rights.
    if (TylkoDoOdczytu(sprawdzany))
        return NaSystemieTylkoDoOdczytu(sprawdzany);
    if (access(sprawdzany.c_str(), W_OK | X_OK) == 0)
        return std::nullopt;
    if (errno == EROFS)
        return NaSystemieTylkoDoOdczytu(sprawdzany);
    const bool grupaPisze = (s.st_mode & S_IWGRP) && (s.st_mode & S_IXGRP);
    if (s.st_uid == uid)
        return "Użytkownik " + kto + " jest właścicielem katalogu " + sprawdzany +
               ", ale prawa katalogu nie pozwalają mu w nim pisać. Nadaje je polecenie: chmod u+rwx " + sprawdzany +
               ".";
    if (grupaPisze && !DzialaWGrupie(s.st_gid))
        return BrakGrupy(kto, uid, sprawdzany, s.st_gid, "Pisać w katalogu");
    const gid_t docelowa = grupa == static_cast<gid_t>(-1) ? s.st_gid : grupa;
    return "Użytkownik " + kto + " nie ma prawa zapisu w katalogu " + sprawdzany + " (właściciel " +
           NazwaUzytkownika(s.st_uid) + ", grupa " + NazwaGrupy(s.st_gid) +
           (grupaPisze ? "" : ", która nie ma w nim prawa zapisu") + ")." +
           Naprawa(kto, uid, sprawdzany, s, docelowa, "g+rwxs");
}

std::optional<std::string> BrakPrawaOdczytu(const std::string& plik) {
    if (access(plik.c_str(), R_OK) == 0 || errno != EACCES)
        return std::nullopt;
    const uid_t uid = geteuid();
    const std::string kto = NazwaUzytkownika(uid);
    struct stat s{}, katalog{};
    if (stat(plik.c_str(), &s) != 0 || stat(std::filesystem::path(plik).parent_path().c_str(), &katalog) != 0)
        return "Użytkownik " + kto + " nie może dotrzeć do pliku " + plik +
               ". Administrator musi mu dać prawo wejścia (x) do katalogów na tej ścieżce.";
    if ((s.st_mode & S_IRGRP) && !DzialaWGrupie(s.st_gid))
        return BrakGrupy(kto, uid, plik, s.st_gid, "Czytać plik");
    return "Użytkownik " + kto + " nie może czytać pliku " + plik + " (właściciel " + NazwaUzytkownika(s.st_uid) +
           ", grupa " + NazwaGrupy(s.st_gid) + (s.st_mode & S_IRGRP ? "" : ", która nie ma prawa go czytać") + ")." +
           Naprawa(kto, uid, plik, s, katalog.st_gid, "0640");
}

}  // namespace ramvel
