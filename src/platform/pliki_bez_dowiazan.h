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
#include <utility>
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

// A directory files are written into: its path, which names it in messages
// and reports, and, when the caller holds it open, the descriptor every write
// goes through (not owned), so that its name may be swapped meanwhile to no
// effect. Without one the path is opened, following links on it.
struct TKatalogDocelowy {
    TKatalogDocelowy(std::string sciezka, int otwarty = -1) : Sciezka(std::move(sciezka)), Otwarty(otwarty) {}
    TKatalogDocelowy(const char* sciezka) : Sciezka(sciezka) {}
    bool empty() const { return Sciezka.empty() && Otwarty < 0; }

    std::string Sciezka;
    int Otwarty = -1;
};

// `katalog` opened (its descriptor duplicated when it holds one), then each of
// `poziomy` as OtworzPoziom does.
TDeskryptor OtworzPoziomy(const TKatalogDocelowy& katalog, const std::vector<std::string>& poziomy, bool utworz);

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

// `poziomy` below the open directory `katalog`, each as OtworzPoziom opens it;
// with none, a descriptor of `katalog` itself.
TDeskryptor OtworzPoziomy(int katalog, const std::vector<std::string>& poziomy, bool utworz);

// A working directory `nazwa` inside `rodzic` that no other user controls:
// created (mode 0700) when missing, opened without following a link, and
// refused with EPERM when another user owns it (ENOTDIR, ELOOP as above).
TDeskryptor OtworzKatalogWlasny(int rodzic, const std::string& nazwa);

// Deletes everything inside the open directory `katalog`, descending into
// subdirectories by descriptor and never through a link; what cannot be
// deleted stays.
void UsunZawartoscOtwartego(int katalog);

// The directory `sciezka` (absolute, at most PATH_MAX bytes, else
// ENAMETOOLONG), reached level by level from "/". A symbolic link on the way
// is followed only where nobody but root or this user could have put it (its
// directory writable by no one else, or sticky and the link theirs); any
// other is refused with ELOOP. The deepest level that exists is opened into
// `istniejacy`; the levels missing below it, uncreated, go to `brakujace`.
int OtworzSciezkeZaufana(const std::string& sciezka, TDeskryptor& istniejacy, std::vector<std::string>& brakujace);

// Whether `sciezka`, resolved as another program (the database server)
// resolves it, links followed, names the very file or directory open as
// `otwarty`: false once the path has been swapped for a link elsewhere.
bool SciezkaToOtwarty(const std::string& sciezka, int otwarty);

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

// `tresc` written from the start of the open file `plik` (what lies beyond
// it stays). 0 or the errno.
int ZapiszOdPoczatku(int plik, const std::string& tresc);

// `tresc` as the whole file `nazwa` of `katalog`, or nothing changed: a
// TNowyPlik given `prawa`, flushed, then renamed onto the name (a link there
// is replaced, never followed). 0 or the errno.
int ZapiszPlikWKatalogu(int katalog, const std::string& nazwa, const std::string& tresc, mode_t prawa);

// The open file `plik` read whole from its start: only a regular file (EISDIR,
// EINVAL otherwise) of at most `limit` bytes (EFBIG). 0 or the errno.
int CzytajCalyOtwarty(int plik, size_t limit, std::string& tresc);

// A settings or description file read whole, bounded: only a regular file (a
// device, FIFO or directory is refused with EINVAL, even behind a link the
// owner made) of at most `limit` bytes (EFBIG). 0 or the errno; ENOENT when
// nothing is there.
int CzytajMalyPlik(const std::string& sciezka, size_t limit, std::string& tresc);
// The same for `nazwa` in `katalog`, where a link is refused (ELOOP).
int CzytajMalyPlik(int katalog, const std::string& nazwa, size_t limit, std::string& tresc);

// Deletes the working files "<nazwaCelu>.ramvel-kopia…" a killed run left in
// `katalog`, so that none is ever taken for a database.
void UsunPozostawioneKopie(int katalog, const std::string& nazwaCelu);

// The names in the directory open as `katalog` (the descriptor stays open),
// "." and ".." left out; none when it cannot be read.
std::vector<std::string> NazwyWKataloguOtwartym(int katalog);

}  // namespace ramvel
