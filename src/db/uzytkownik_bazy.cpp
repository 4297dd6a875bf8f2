/*
 * Supplies the database user's password and a guard that gives the calling thread a UTF-8
 * character type around an attach. HasloBazy prefers the environment variable and reads the
 * password file only when that variable is unset or empty. The file is opened through the
 * trusted-file checks, then its permission bits and its text are checked, and both sources share
 * the same check of the password's form. TNazwyPlikowUtf8 keeps the locale it made and the one it
 * displaced, so its destructor can put the thread back and free its own.
 */
#include "db/uzytkownik_bazy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <langinfo.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "files/prawa_zapisu.h"
#include "files/sciezki.h"
#include "platform/bledy.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// A password file is a line of ten characters; anything much longer is not one.
constexpr size_t kNajdluzszyPlikHasla = 64;

// Exactly ten characters, each 0-9 or A-F; lower-case hexadecimal is refused.
bool MaPostacHasla(const std::string& haslo) {
    if (haslo.size() != 10)
        return false;
    for (char c : haslo)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::string HasloZPliku(const std::string& plik) {
    // The installation's owner owns the directory of baza.set.
    TOcenaPliku ocena;
    const TDeskryptor fd =
        OtworzZaufany(plik, WlascicielInstalacji(KatalogNadrzedny(plik)), TDostepZaufany::Odczyt, ocena);
    // When the open fails, the reason is chosen in order: a missing file gets instructions to
    // create it, then the trusted-file check's reason, then a missing read right, then the
    // system's error.
    if (!fd.Otwarty()) {
        if (ocena.Blad == ENOENT)
            throw EBlad(std::string("Brak hasła użytkownika bazy danych ") + kUzytkownikBazy +
                        ": ustaw zmienną " + kZmiennaHaslaBazy + " albo utwórz plik " + plik +
                        " (bash scripts/firebird.sh haslo " + KatalogNadrzedny(plik) + ").");
        if (!ocena.Powod.empty())
            throw EBlad(ocena.Komunikat(plik));
        if (const auto brak = BrakPrawaOdczytu(plik))
            throw EBlad(*brak);
        throw EBlad("Nie można odczytać pliku " + plik + ": " + OpisBleduOdczytuSystemu(ocena.Blad));
    }
    struct stat opis {};
    if (fstat(fd.Fd(), &opis) != 0)
        throw EBlad("Nie można odczytać pliku " + plik + ": " + OpisOstatniegoBledu());
    // The members of the installation's group (the group of the directory
    // it lies in) may read it, since each of them restores; nobody else.
    struct stat katalog {};
    const bool grupaInstalacji =
        stat(KatalogNadrzedny(plik).c_str(), &katalog) == 0 && katalog.st_gid == opis.st_gid;
    // Example: mode 0640 passes when the file's group is the directory's; 0644 fails for the
    // others' read bit, and any group or others write bit fails.
    if ((opis.st_mode & (S_IROTH | S_IWGRP | S_IWOTH)) || ((opis.st_mode & S_IRGRP) && !grupaInstalacji))
        throw EBlad("Plik " + plik + " z hasłem bazy danych mogą czytać lub zmieniać inni użytkownicy. "
                    "Ustaw prawa tylko dla właściciela i grupy instalacji: chgrp " + NazwaGrupy(katalog.st_gid) +
                    " " + plik + " && chmod 640 " + plik);
    std::string bajty;
    // Reading one byte past the limit tells a 64-byte file from a longer one, which is refused
    // before any trimming.
    if (!CzytajPoczatek(fd.Fd(), kNajdluzszyPlikHasla + 1, bajty))
        throw EBlad("Nie można odczytać pliku " + plik + ": " + OpisOstatniegoBledu());
    if (bajty.size() > kNajdluzszyPlikHasla)
        throw EBlad("Plik " + plik + " nie zawiera hasła bazy danych (dziesięciu cyfr szesnastkowych).");
    const std::string haslo = Przytnij(bajty, kSpacjeTabulatoryIKonceLinii);
    if (!MaPostacHasla(haslo))
        throw EBlad("Plik " + plik + " nie zawiera hasła bazy danych (dziesięciu cyfr szesnastkowych).");
    return haslo;
}

}  // namespace

std::string HasloBazy(const std::string& katalog) {
    // A set, non-empty variable wins and no file is read; its text is trimmed and checked like the
    // file's.
    if (const char* zmienna = std::getenv(kZmiennaHaslaBazy); zmienna && *zmienna) {
        const std::string haslo = Przytnij(zmienna, kSpacjeTabulatoryIKonceLinii);
        if (!MaPostacHasla(haslo))
            throw EBlad(std::string("Zmienna ") + kZmiennaHaslaBazy +
                        " nie zawiera hasła bazy danych (dziesięciu cyfr szesnastkowych).");
        return haslo;
    }
    return HasloZPliku(PolaczSciezke(katalog.empty() ? KatalogProgramu() : katalog, kPlikHaslaBazy));
}

TNazwyPlikowUtf8::TNazwyPlikowUtf8() {
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8")
        return;
    // glibc always has C.UTF-8; without it the names keep the old behaviour.
    FUtf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // When C.UTF-8 cannot be made, or the codeset is already UTF-8, FUtf8 stays null and the
    // destructor has nothing to undo.
    if (FUtf8)
        FPoprzedni = uselocale(FUtf8);
}

TNazwyPlikowUtf8::~TNazwyPlikowUtf8() {
    if (!FUtf8)
        return;
    // The thread returns to its previous locale before ours is freed, because a locale still in
    // use by the thread must not be freed.
    uselocale(FPoprzedni);
    freelocale(FUtf8);
}

}  // namespace ramvel
