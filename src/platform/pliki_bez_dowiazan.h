#pragma once
// Creating and replacing files in directories that other users may write to.
// Ramvel runs as root and writes where the group of the database server may
// plant names, so below a directory the caller names every level is opened
// without following a link, a new file is written under a name nobody can
// guess and takes its final name by a rename, and attributes are changed on
// the open descriptor, never through a path. Functions return 0 or an errno
// value; ELOOP means a symbolic link stood where a file or directory should be.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace ramvel {

// Owns one descriptor; closes it on every way out.
class TDeskryptor {
public:
    explicit TDeskryptor(int fd = -1) noexcept : FFd(fd) {}
    ~TDeskryptor() { Zamknij(); }
    TDeskryptor(TDeskryptor&& inny) noexcept : FFd(inny.FFd) { inny.FFd = -1; }
    TDeskryptor& operator=(TDeskryptor&& inny) noexcept;
    TDeskryptor(const TDeskryptor&) = delete;
    TDeskryptor& operator=(const TDeskryptor&) = delete;

    int Fd() const { return FFd; }
    bool Otwarty() const { return FFd >= 0; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool Zamknij();

private:
    int FFd;
};

// Up to `ile` bytes from the start of the open file `plik`, fewer at its end;
// false (errno set) when a read fails.
bool CzytajPoczatek(int plik, size_t ile, std::string& bajty);

// The directory the caller names; links on that path are the caller's choice.
// Sets errno and returns a closed descriptor on failure.
TDeskryptor OtworzKatalog(const std::string& katalog);

// The level `nazwa` inside `rodzic`, never through a link (errno ELOOP or
// ENOTDIR), created with mode 0777 less the umask when missing and `utworz`.
TDeskryptor OtworzPoziom(int rodzic, const std::string& nazwa, bool utworz);

// `katalog`, then each of `poziomy` below it as OtworzPoziom does.
TDeskryptor OtworzPoziomy(const std::string& katalog, const std::vector<std::string>& poziomy, bool utworz);

// What stands at `nazwa` in `katalog`, the link itself when it is one: 0 with
// `stan` filled, or the errno (ENOENT when nothing).
int StanNazwy(int katalog, const std::string& nazwa, struct stat& stan);

// Creates `nazwa` in `katalog` (mode 0666 less the umask; in a set-group-id
// directory the directory's group and the group's rights, nothing for others:
// platform/prawa_instalacji.h) or empties the
// regular file there, never through a link (ELOOP). A read-only file gets its
// owner's write right back first, on the file itself. Anything but a regular
// file is refused (EINVAL).
int OtworzDoZapisu(int katalog, const std::string& nazwa, TDeskryptor& plik);

// A file that takes the name of `nazwaCelu` in `katalog` only when complete:
// it is written under "<nazwaCelu>.ramvel-kopia-" and sixteen random
// hexadecimal digits, created exclusively with mode 0600, and deleted when it
// never reaches its place.
class TNowyPlik {
public:
    TNowyPlik() = default;
    ~TNowyPlik();
    TNowyPlik(const TNowyPlik&) = delete;
    TNowyPlik& operator=(const TNowyPlik&) = delete;

    // An empty new file.
    int Utworz(int katalog, const std::string& nazwaCelu);
    // The inode of `plikZrodla` (an open regular file; `katalogZrodla` and
    // `nazwaZrodla` name it) under the working name: a hard link, so that no
    // byte travels and the source keeps its name. EXDEV across file systems.
    int Dowiaz(int katalogZrodla, const std::string& nazwaZrodla, int plikZrodla, int katalog,
               const std::string& nazwaCelu);

    int Fd() const { return FPlik.Fd(); }
    const std::string& NazwaRobocza() const { return FNazwaRobocza; }
    // Renames the file onto `nazwaCelu` (a link there is replaced, never
    // followed). On failure the file is gone.
    int ZastapCel();

private:
    int Przygotuj(int katalog, const std::string& nazwaCelu);
    void Porzuc();

    int FKatalog = -1;  // not owned: the caller's directory outlives us
    std::string FNazwaCelu;
    std::string FNazwaRobocza;
    TDeskryptor FPlik;
};

// Deletes the working files "<nazwaCelu>.ramvel-kopia…" a killed run left in
// `katalog`, so that none is ever taken for a database.
void UsunPozostawioneKopie(int katalog, const std::string& nazwaCelu);

// The names in the directory open as `katalog` (the descriptor stays open),
// "." and ".." left out; none when it cannot be read.
std::vector<std::string> NazwyWKataloguOtwartym(int katalog);

}  // namespace ramvel
