/*
 * Reads and rewrites INI-style settings files whose bytes are Windows-1250, matching section and
 * key names whatever their case. WartoscIni, ZmienWartoscIni and WygladaJakPlikIni work on a whole
 * file's bytes split into lines. TPlikIni reads through WczytajPlik, first from its main file and
 * then from a fallback file, and hands values out as UTF-8. A plain file is saved by building the
 * new content in memory and writing it through ZapiszPlikWKatalogu. An installation file (owner
 * set) is opened after a trusted walk, locked with flock and rewritten in place.
 */
#include "platform/plik_ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/bledy.h"
#include "platform/cp1250.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// Names compare as Windows compares them: the same letters in any case.
bool NazwyRowne(std::string_view zPliku, const std::string& szukana) {
    // The name from the file is converted from Windows-1250 first, then both sides are
    // upper-cased, so "[ustawienia]" matches "Ustawienia".
    return WielkieLitery(Cp1250NaUtf8(zPliku)) == WielkieLitery(szukana);
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> NazwaSekcji(std::string_view linia) {
    linia = PrzytnijWidok(linia, kOdstepyPlikuIni);
    if (linia.empty() || linia.front() != '[')
        return std::nullopt;
    // Text after ']' is ignored, so "[Sekcja] ; note" names "Sekcja"; a line holding '[' with no
    // ']' is no header.
    const size_t zamkniecie = linia.find(']');
    if (zamkniecie == std::string_view::npos)
        return std::nullopt;
    return PrzytnijWidok(linia.substr(1, zamkniecie - 1), kOdstepyPlikuIni);
}

struct TPara {
    std::string_view Klucz;
    std::string_view Wartosc;
};

std::optional<TPara> ParaKluczWartosc(std::string_view linia) {
    const std::string_view przycieta = PrzytnijWidok(linia, kOdstepyPlikuIni);
    // Only ';' starts a comment here; a '#' line that holds '=' is taken as a pair.
    if (przycieta.empty() || przycieta.front() == ';')
        return std::nullopt;
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    const size_t rownosc = przycieta.find('=');
    if (rownosc == std::string_view::npos)
        return std::nullopt;
    TPara para{PrzytnijWidok(przycieta.substr(0, rownosc), kOdstepyPlikuIni),
               PrzytnijWidok(przycieta.substr(rownosc + 1), kOdstepyPlikuIni)};
    if (para.Klucz.empty())
        return std::nullopt;
    const std::string_view w = para.Wartosc;
    // Matching quotes of either kind are dropped, so 'x' gives x, while a lone quote or mismatched
    // quotes stay as written.
    if (w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front())
        para.Wartosc = w.substr(1, w.size() - 2);
    return para;
}

// Where a section starts and ends (line indices) in the file, first occurrence.
struct TZakres {
    size_t Naglowek;
    size_t Koniec;  // index of the next section line or linie.size()
};

// The first matching header wins and its range ends at the next header of any name, so a repeated
// section later in the file is never searched.
std::optional<TZakres> ZnajdzSekcje(const std::string& bajty, const std::vector<TLinia>& linie,
                                    const std::string& sekcja) {
    for (size_t i = 0; i < linie.size(); ++i) {
        const auto nazwa = NazwaSekcji(std::string_view(bajty).substr(linie[i].Poczatek,
                                                                      linie[i].Koniec - linie[i].Poczatek));
        if (!nazwa || !NazwyRowne(*nazwa, sekcja))
            continue;
        size_t koniec = i + 1;
        while (koniec < linie.size() &&
               !NazwaSekcji(std::string_view(bajty).substr(linie[koniec].Poczatek,
                                                           linie[koniec].Koniec - linie[koniec].Poczatek)))
            ++koniec;
        return TZakres{i, koniec};
    }
    return std::nullopt;
}

std::string_view TrescLinii(const std::string& bajty, const TLinia& linia) {
    return std::string_view(bajty).substr(linia.Poczatek, linia.Koniec - linia.Poczatek);
}

// The file's own line end is taken from its first '\n': "a\r\nb" gives "\r\n" and "a\nb" gives
// "\n"; a file with no '\n', an empty one included, gets "\r\n".
std::string KoniecLiniiPliku(const std::string& bajty) {
    const size_t lf = bajty.find('\n');
    if (lf == std::string::npos)
        return "\r\n";
    return (lf > 0 && bajty[lf - 1] == '\r') ? "\r\n" : "\n";
}

// Settings, baza.set and descriptions are a few kilobytes; a file far beyond
// that (or a device in its place) is no settings file, and reading it whole
// would only fill the memory.
constexpr size_t kNajwiekszyPlikIni = 1024 * 1024;

// EISDIR, EINVAL and EFBIG get texts telling the user what stands at the path; the size limit
// prints as 1024*1024/1024/1024 = 1 MB.
std::string OpisBleduOdczytu(const std::string& sciezka, int blad) {
    if (blad == EISDIR)
        return "Nie można odczytać pliku " + sciezka + ": w jego miejscu jest katalog. Usuń go albo zmień jego "
               "nazwę, a program utworzy plik ustawień od nowa.";
    if (blad == EINVAL)
        return "Plik " + sciezka + " nie jest zwykłym plikiem, więc nie odczytano go jako pliku ustawień.";
    if (blad == EFBIG)
        return "Plik " + sciezka + " jest większy niż " + std::to_string(kNajwiekszyPlikIni / 1024 / 1024) +
               " MB, więc nie jest plikiem ustawień i nie został odczytany.";
    return "Nie można odczytać pliku " + sciezka + ": " + std::strerror(blad);
}

std::string NieJestPlikiemUstawien(const std::string& sciezka) {
    return "Plik " + sciezka + " nie jest plikiem ustawień (ma wiersze, które nie są sekcją, komentarzem ani "
           "parą klucz=wartość), więc program go nie użył i go nie zmieni.";
}

// nullopt for a missing file; EBlad for one that exists but cannot be read,
// is no regular file or is larger than kNajwiekszyPlikIni. A file of the
// installation (`wlasciciel` set) is read only when trusted and only when it
// reads as a settings file.
std::optional<std::string> WczytajPlik(const std::string& sciezka, const std::optional<uid_t>& wlasciciel) {
    std::string bajty;
    TOcenaPliku ocena;
    // With an owner, CzytajZaufany also judges the file into ocena; without one, CzytajMalyPlik
    // reads it under the same size cap.
    const int blad = wlasciciel ? CzytajZaufany(sciezka, *wlasciciel, kNajwiekszyPlikIni, bajty, ocena)
                                : CzytajMalyPlik(sciezka, kNajwiekszyPlikIni, bajty);
    if (blad == 0) {
        if (wlasciciel && !WygladaJakPlikIni(bajty))
            throw EBlad(NieJestPlikiemUstawien(sciezka));
        return bajty;
    }
    // ENOTDIR counts as missing, like ENOENT: a path whose directory part is a file holds no
    // settings.
    if (blad == ENOENT || blad == ENOTDIR)
        return std::nullopt;
    // A negative result carries no errno but a verdict in ocena, whose Komunikat gives the text
    // for the user.
    if (blad < 0)
        throw EBlad(ocena.Komunikat(sciezka));
    throw EBlad(OpisBleduOdczytu(sciezka, blad));
}

// Where a write of `sciezka` goes: its directory and its name.
std::pair<std::string, std::string> KatalogINazwa(const std::string& sciezka) {
    // A bare name is written in ".", and "/x.ini" in "/" rather than in an empty directory.
    const size_t ukosnik = sciezka.rfind('/');
    if (ukosnik == std::string::npos)
        return {".", sciezka};
    return {ukosnik == 0 ? "/" : sciezka.substr(0, ukosnik), sciezka.substr(ukosnik + 1)};
}

}  // namespace

std::optional<std::string> WartoscIni(const std::string& bajty, const std::string& sekcja,
                                      const std::string& klucz) {
    // Uses the same line split as ZmienWartoscIni and WygladaJakPlikIni, so the key found here is
    // the one they see.
    const auto linie = PodzielNaLinie(bajty, TKoniecLinii::CR_LF_CRLF);
    const auto zakres = ZnajdzSekcje(bajty, linie, sekcja);
    if (!zakres)
        return std::nullopt;
    // Only the first matching key in the section counts; later duplicates are never read.
    for (size_t i = zakres->Naglowek + 1; i < zakres->Koniec; ++i) {
        const auto para = ParaKluczWartosc(TrescLinii(bajty, linie[i]));
        if (para && NazwyRowne(para->Klucz, klucz))
            return std::string(para->Wartosc);
    }
    return std::nullopt;
}

bool WygladaJakPlikIni(const std::string& bajty) {
    // A NUL is never part of a text the product writes.
    if (bajty.find('\0') != std::string::npos)
        return false;
    // Each line must be blank, a ';' or '#' comment, a header, or hold an '='; a single other
    // line, such as a lone "abc", rejects the file.
    for (const TLinia& linia : PodzielNaLinie(bajty, TKoniecLinii::CR_LF_CRLF)) {
        const std::string_view tresc = PrzytnijWidok(TrescLinii(bajty, linia), kOdstepyPlikuIni);
        if (tresc.empty() || tresc.front() == ';' || tresc.front() == '#' || NazwaSekcji(tresc) ||
            tresc.find('=') != std::string_view::npos)
            continue;
        return false;
    }
    return true;
}

std::string ZmienWartoscIni(const std::string& bajty, const std::string& sekcja, const std::string& klucz,
                            const std::string& wartoscCp1250) {
    const auto linie = PodzielNaLinie(bajty, TKoniecLinii::CR_LF_CRLF);
    // New lines reuse the file's line end, so an added key never mixes CRLF into an LF file.
    const std::string koniecLinii = KoniecLiniiPliku(bajty);
    // A key that cannot be written in Windows-1250 goes in as its UTF-8 bytes.
    const std::string kluczCp = Utf8NaCp1250(klucz).value_or(klucz);
    const std::string nowaLinia = kluczCp + "=" + wartoscCp1250;
    const auto zakres = ZnajdzSekcje(bajty, linie, sekcja);
    // A missing section is appended with its one pair, after the last line gets a line end if it
    // had none.
    if (!zakres) {
        std::string wynik = bajty;
        if (!wynik.empty() && wynik.back() != '\n' && wynik.back() != '\r')
            wynik += koniecLinii;
        // Appended piece by piece: GCC 12 misreads "[" + a string as an
        // overlapping copy (-Wrestrict) in optimised builds.
        wynik.append("[").append(Utf8NaCp1250(sekcja).value_or(sekcja)).append("]");
        wynik.append(koniecLinii).append(nowaLinia).append(koniecLinii);
        return wynik;
    }
    for (size_t i = zakres->Naglowek + 1; i < zakres->Koniec; ++i) {
        const auto para = ParaKluczWartosc(TrescLinii(bajty, linie[i]));
        // An existing key is replaced in place: only the bytes from its line start to its line end
        // change, so its line end and the lines around it stay.
        if (para && NazwyRowne(para->Klucz, klucz))
            return bajty.substr(0, linie[i].Poczatek) + nowaLinia + bajty.substr(linie[i].Koniec);
    }
    // A new key goes after the section's last non-blank line.
    size_t ostatnia = zakres->Naglowek;
    for (size_t i = zakres->Naglowek + 1; i < zakres->Koniec; ++i)
        if (!PrzytnijWidok(TrescLinii(bajty, linie[i]), kOdstepyPlikuIni).empty())
            ostatnia = i;
    // NastepnaOd equals Koniec only when no line end follows the line. With no non-blank line in
    // the section, the pair goes right after the header.
    const TLinia& po = linie[ostatnia];
    if (po.NastepnaOd == po.Koniec)  // the file ends on this line without a line end
        return bajty + koniecLinii + nowaLinia + koniecLinii;
    return bajty.substr(0, po.NastepnaOd) + nowaLinia + koniecLinii + bajty.substr(po.NastepnaOd);
}

namespace {

std::optional<std::string> CzytajZPliku(const std::string& sciezka, const std::optional<uid_t>& wlasciciel,
                                        const std::string& sekcja, const std::string& klucz) {
    // A missing file gives nullopt like a missing key; an unreadable or foreign file raises EBlad
    // from WczytajPlik.
    const auto bajty = WczytajPlik(sciezka, wlasciciel);
    if (!bajty)
        return std::nullopt;
    const auto wartosc = WartoscIni(*bajty, sekcja, klucz);
    if (!wartosc)
        return std::nullopt;
    // Values are stored in Windows-1250 and handed out as UTF-8.
    return Cp1250NaUtf8(*wartosc);
}

void DopiszKlucze(const std::string& sciezka, const std::optional<uid_t>& wlasciciel, const std::string& sekcja,
                  std::vector<std::string>& klucze) {
    const auto bajty = WczytajPlik(sciezka, wlasciciel);
    if (!bajty)
        return;
    const auto linie = PodzielNaLinie(*bajty, TKoniecLinii::CR_LF_CRLF);
    const auto zakres = ZnajdzSekcje(*bajty, linie, sekcja);
    if (!zakres)
        return;
    for (size_t i = zakres->Naglowek + 1; i < zakres->Koniec; ++i) {
        const auto para = ParaKluczWartosc(TrescLinii(*bajty, linie[i]));
        if (!para)
            continue;
        std::string nazwa = Cp1250NaUtf8(para->Klucz);
        bool juzJest = false;
        // Duplicates are dropped whatever their case, so when both files hold a key, the main
        // file's spelling wins because it is read first.
        for (const auto& k : klucze)
            juzJest = juzJest || WielkieLitery(k) == WielkieLitery(nazwa);
        if (!juzJest)
            klucze.push_back(std::move(nazwa));
    }
}

}  // namespace

// The owner set here makes reads go through CzytajZaufany and makes Zapisz write through
// ZapiszWMiejscu.
TPlikIni TPlikIni::Instalacji(std::string sciezka, uid_t wlasciciel, std::string zapasowa) {
    TPlikIni plik(std::move(sciezka), std::move(zapasowa));
    plik.FWlasciciel = wlasciciel;
    return plik;
}

std::optional<std::string> TPlikIni::Czytaj(const std::string& sekcja, const std::string& klucz) const {
    auto wartosc = CzytajZPliku(FSciezka, FWlasciciel, sekcja, klucz);
    // The fallback is read only when the main file or its key is missing; an EBlad from the main
    // file propagates and skips it.
    if (!wartosc && !FZapasowa.empty())
        wartosc = CzytajZPliku(FZapasowa, FWlasciciel, sekcja, klucz);
    return wartosc;
}

std::string TPlikIni::CzytajTekst(const std::string& sekcja, const std::string& klucz,
                                  const std::string& domyslny) const {
    return Czytaj(sekcja, klucz).value_or(domyslny);
}

std::vector<std::string> TPlikIni::Klucze(const std::string& sekcja) const {
    std::vector<std::string> klucze;
    DopiszKlucze(FSciezka, FWlasciciel, sekcja, klucze);
    if (!FZapasowa.empty())
        DopiszKlucze(FZapasowa, FWlasciciel, sekcja, klucze);
    return klucze;
}

void TPlikIni::Zapisz(const std::string& sekcja, const std::string& klucz, const std::string& wartosc) {
    const auto wartoscCp = Utf8NaCp1250(wartosc);
    if (!wartoscCp)
        throw EBlad("Tekstu \"" + wartosc + "\" nie można zapisać w pliku " + FSciezka +
                    ": zawiera znaki spoza strony kodowej Windows-1250.");
    if (FWlasciciel) {
        ZapiszWMiejscu(*wartoscCp, sekcja, klucz);
        return;
    }
    // A missing file starts out empty, so the first save creates a file holding just the section
    // and the key.
    const std::string stare = WczytajPlik(FSciezka, FWlasciciel).value_or("");
    const std::string nowe = ZmienWartoscIni(stare, sekcja, klucz, *wartoscCp);
    // Unchanged content returns early, so nothing is written and the file keeps its modification
    // time and rights.
    if (nowe == stare)
        return;
    // Written beside under a name nobody can guess and renamed, so that a
    // failed write leaves the old file whole and no planted link is followed.
    const auto [katalog, nazwa] = KatalogINazwa(FSciezka);
    const TDeskryptor otwarty = OtworzKatalog(katalog);
    int blad = otwarty.Otwarty() ? 0 : errno;
    if (blad == 0) {
        struct stat stary{};
        mode_t prawa = 0;
        // An existing regular file lends its mode bits; otherwise 0666 less the umask is used, so
        // umask 022 gives 0644.
        if (StanNazwy(otwarty.Fd(), nazwa, stary) == 0 && S_ISREG(stary.st_mode)) {
            prawa = stary.st_mode & 0777;
        } else {
            // The umask can only be read by setting it, so it is set to 0 and restored at once.
            prawa = umask(0);
            umask(prawa);
            prawa = 0666 & ~prawa;
        }
        blad = ZapiszPlikWKatalogu(otwarty.Fd(), nazwa, nowe, prawa);
        if (blad == 0) {
            // The settings of a shared program directory are rewritten by
            // whichever member saves them last: the new file keeps the old
            // one's group and mode, so the others may still write it.
            const TDeskryptor nowy(openat(otwarty.Fd(), nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (nowy.Otwarty())
                PrawaZastepujacegoPliku(nowy.Fd(), otwarty.Fd(), S_ISREG(stary.st_mode) ? &stary : nullptr);
        }
    }
    // An error opening the directory was taken from errno right after OtworzKatalog, before later
    // calls could change it.
    if (blad != 0)
        throw EBlad("Nie można zapisać pliku " + FSciezka + ": " + std::strerror(blad));
}

void TPlikIni::ZapiszWMiejscu(const std::string& wartoscCp1250, const std::string& sekcja,
                              const std::string& klucz) {
    const auto [katalog, nazwa] = KatalogINazwa(FSciezka);
    const auto nieMozna = [this](int blad) {
        return EBlad("Nie można zapisać pliku " + FSciezka + ": " + OpisBleduSystemu(blad));
    };
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    int blad = OtworzSciezkeZaufana(katalog, otwarty, brakujace);
    // A directory level that does not exist yet counts as ENOENT, because this path creates no
    // directories.
    if (blad == 0 && !brakujace.empty())
        blad = ENOENT;
    if (blad != 0)
        throw nieMozna(blad);
    TOcenaPliku ocena;
    TDeskryptor plik = OtworzZaufany(otwarty.Fd(), katalog, nazwa, *FWlasciciel, TDostepZaufany::OdczytIZapis, ocena);
    bool nowy = false;
    // A new file is created only when OtworzZaufany found none; any other refusal falls through to
    // the throw below.
    if (!plik.Otwarty() && ocena.Blad == ENOENT) {
        // Made here, never over a name someone else took meanwhile.
        const mode_t maska = umask(0);
        umask(maska);
        // O_EXCL with O_NOFOLLOW fails rather than open a file or link that appeared after the
        // check.
        plik = TDeskryptor(openat(otwarty.Fd(), nazwa.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666 & ~maska));
        if (!plik.Otwarty())
            throw nieMozna(errno);
        UdostepnijPlikJakKatalog(plik.Fd(), otwarty.Fd());
        nowy = true;
    }
    if (!plik.Otwarty())
        throw ocena.Uzywalny() || ocena.Powod.empty() ? nieMozna(ocena.Blad) : EBlad(ocena.Komunikat(FSciezka));
    // Two members saving at once each change their own key of what the
    // other left.
    while (flock(plik.Fd(), LOCK_EX) != 0)
        if (errno != EINTR)
            throw nieMozna(errno);
    std::string stare;
    if (!nowy) {
        // The content is read only after the lock is held, so the change applies to what another
        // writer saved last; a new file stays empty.
        if (const int bladOdczytu = CzytajCalyOtwarty(plik.Fd(), kNajwiekszyPlikIni, stare))
            throw EBlad(OpisBleduOdczytu(FSciezka, bladOdczytu));
        if (!WygladaJakPlikIni(stare))
            throw EBlad(NieJestPlikiemUstawien(FSciezka));
    }
    const std::string nowe = ZmienWartoscIni(stare, sekcja, klucz, wartoscCp1250);
    if (nowe == stare)
        return;
    // After writing from the start, the file is cut to the new length so a shorter text leaves no
    // old tail, and fsync runs before returning.
    blad = ZapiszOdPoczatku(plik.Fd(), nowe);
    if (blad == 0 && ftruncate(plik.Fd(), static_cast<off_t>(nowe.size())) != 0)
        blad = errno;
    if (blad == 0 && fsync(plik.Fd()) != 0)
        blad = errno;
    if (blad != 0)
        throw nieMozna(blad);
}

}  // namespace ramvel
