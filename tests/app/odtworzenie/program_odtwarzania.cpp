/*
 * Builds the program directory the restore tests run in and the helpers they check results with.
 * The constructor writes baza.set and the password file into its temporary directory, makes that
 * the program directory with no parameters, maps drive A to "stacja" in the settings, and creates
 * BAZA shared with the server's group; the destructor drops the system database, then puts back
 * the previous parameters and directory. The remaining functions look up the firebird group and
 * user, hash a directory's files, read query rows through the server, and read a file's owner,
 * rights and inode.
 */
#include "odtworzenie/program_odtwarzania.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "archive/zip/sha256.h"
#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_transaction.h"
#include "db/uzytkownik_bazy.h"
#include "files/sciezki.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"

namespace ramvel::testy {

namespace fs = std::filesystem;

TProgramOdtwarzania::TProgramOdtwarzania(const std::vector<std::string>& ddlSystemowej, const std::string& rozszerzenie)
    : FPoprzedniKatalog(KatalogProgramu()), FPoprzednieParametry(ParametryProgramu()) {
    ZapiszPlik(FKatalog / "baza.set", "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=" + Baza() +
                                          "\r\nDATABASE_FILE_EXT=" + rozszerzenie + "\r\n");
    // The password as the set-up script leaves it beside baza.set; the
    // restores read it from there (the tests' own connections use the
    // environment).
    const char* haslo = std::getenv(kZmiennaHaslaBazy);
    // Throwing here leaves the program directory and parameters unchanged, because the switch to
    // this directory comes only after the files are written.
    if (!haslo)
        throw std::runtime_error("brak RAMVEL_HASLO_BAZY");
    ZapiszPlik(FKatalog / kPlikHaslaBazy, std::string(haslo) + "\n");
    // Only the owner may read the password.
    chmod((FKatalog / kPlikHaslaBazy).c_str(), 0600);
    // The previous directory and parameters were saved in the initializer list; the destructor
    // sets them back.
    UstawKatalogProgramu(FKatalog.Sciezka());
    UstawParametry(std::vector<std::string>{});
    TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "A", FKatalog / "stacja");

    fs::create_directory(Baza());
    UdostepnijSerwerowi(Baza());
    // With no statements FSystemowa stays null and BAZA holds no system database.
    if (!ddlSystemowej.empty())
        FSystemowa = std::make_unique<TBazaTestowa>(Baza() + "/systemkv" + rozszerzenie, 3, ddlSystemowej);
}

TProgramOdtwarzania::~TProgramOdtwarzania() {
    // The reverse of construction: the system database goes while this is still the program
    // directory.
    FSystemowa.reset();
    UstawParametry(FPoprzednieParametry);
    UstawKatalogProgramu(FPoprzedniKatalog);
}

std::string TProgramOdtwarzania::Arch(int numer) const {
    // Numbers below 10 get a leading zero: 7 gives Kopia/Arch07, 12 gives Kopia/Arch12.
    return FKatalog / ("Kopia/Arch" + std::string(numer < 10 ? "0" : "") + std::to_string(numer));
}

std::vector<std::string> TProgramOdtwarzania::LinieDziennika() const {
    // A missing log leaves the stream unopened, so the first getline fails and the list is empty.
    std::ifstream plik(FKatalog / "ramvel.log");
    std::vector<std::string> linie;
    for (std::string linia; std::getline(plik, linia);)
        linie.push_back(linia);
    return linie;
}

void TProgramOdtwarzania::Wloz(const std::string& dyskietka) const {
    const std::string stacja = FKatalog / "stacja";
    // Removes only the previous link, not the directory it led to; a missing entry is not an
    // error.
    fs::remove(stacja);
    if (!dyskietka.empty())
        fs::create_directory_symlink(dyskietka, stacja);
}

gid_t GrupaFirebird() {
    const group* grupa = getgrnam("firebird");
    if (!grupa)
        throw std::runtime_error("brak grupy firebird");
    return grupa->gr_gid;
}

uid_t UzytkownikFirebird() {
    const passwd* uzytkownik = getpwnam("firebird");
    if (!uzytkownik)
        throw std::runtime_error("brak użytkownika firebird");
    return uzytkownik->pw_uid;
}

void UdostepnijSerwerowi(const std::string& katalog) {
    // Owner -1 keeps the owner; 02770 gives owner and group full rights, others none, and the
    // setgid bit so new entries take group firebird.
    if (chown(katalog.c_str(), static_cast<uid_t>(-1), GrupaFirebird()) != 0 || chmod(katalog.c_str(), 02770) != 0)
        throw std::runtime_error("nie można udostępnić serwerowi " + katalog);
}

std::map<std::string, std::string> Zawartosc(const std::string& katalog) {
    std::map<std::string, std::string> pliki;
    // Directory links are not descended into; a missing `katalog` throws. A file at
    // katalog/a/b.fdb gets the key "a/b.fdb".
    for (const auto& wpis : fs::recursive_directory_iterator(katalog))
        if (wpis.is_regular_file())
            pliki[fs::relative(wpis.path(), katalog).string()] = Sha256Hex(CzytajPlik(wpis.path().string()));
    return pliki;
}

std::vector<std::string> Wiersze(const std::string& plikBazy, const std::string& zapytanie) {
    TkvDatabase baza;
    baza.KatalogBazy = KatalogNadrzedny(plikBazy);
    baza.PlikBazy = NazwaPliku(plikBazy);
    baza.UstawPolaczenie();
    baza.Connected(true);
    return WierszeZapytania(baza, zapytanie);
}

TWlasciciel Wlasciciel(const std::string& plik) {
    struct stat s{};
    // stat follows links, so a link reports its target.
    if (stat(plik.c_str(), &s) != 0)
        throw std::runtime_error("brak pliku " + plik);
    return {s.st_uid, s.st_gid, static_cast<mode_t>(s.st_mode & 07777), s.st_ino};
}

}  // namespace ramvel::testy
