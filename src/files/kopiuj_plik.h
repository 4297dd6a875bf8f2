#pragma once
#include <sys/stat.h>

#include <string>

namespace ramvel {

// How the bytes may reach the target.
enum class TSposobKopii {
    // Always a copy: the source stays a file of its own (a diskette's volume).
    Kopia,
    // On one file system the verified source file itself, given a second
    // name beside the target, is renamed onto it: no byte travels and the
    // source keeps its name. For working files nobody writes to afterwards.
    BezPrzepisania,
};

// Why a copy failed, for a caller that decides what to offer next: a retry
// can help a file another program holds, never a full disk.
enum class TBladKopii { Brak, BrakMiejsca, Inny };

// Copies one file and proves the copy: diskettes and free space are checked
// first, the copy is written beside the target under a name nobody can guess
// and renamed onto it only once its size is verified, so a failed copy never
// replaces a good file with a half-written one (and a working file a killed
// run left is deleted). A target that another program holds locked (a
// database the server has open) is refused, and so is a target or source that
// is a symbolic link. A replaced target keeps its owner, group and mode. Every
// failure is shown once: "Błąd kopiowania pliku: " + name + "\r\r" + reason;
// for want of space the reason names the target's directory, the bytes the
// copy needs and those free, and `blad` (when given) says BrakMiejsca. A copy
// that only renames (BezPrzepisania on one file system) needs no space.
bool KopiujPlik(const std::string& zrodlo, const std::string& cel, bool zdejmijTylkoDoOdczytu,
                TSposobKopii sposob = TSposobKopii::Kopia, TBladKopii* blad = nullptr);

// An open source file: the descriptor read, and the directory descriptor and
// name it has there (for the link of BezPrzepisania, which is made only when
// that name still leads to this very file; Katalog -1: always a copy).
struct TPlikOtwarty {
    int Plik = -1;
    int Katalog = -1;
    std::string Nazwa;
};

// KopiujPlik between descriptors: no directory is looked up by name, so a
// directory renamed or swapped for a link meanwhile changes nothing. The
// target `nazwaCelu` of the open directory `katalogCelu` is refused when it is
// a link or held by another program; `umieszczony` (may be null) gets what
// bears the target's name afterwards. Failures are shown as KopiujPlik shows
// them, a want of room naming `opisKatalogu` (the target's directory as the
// user knows it) when given; `rodzaj` (may be null) gets the failure's kind.
bool KopiujPlikOtwarty(const TPlikOtwarty& zrodlo, int katalogCelu, const std::string& nazwaCelu,
                       bool zdejmijTylkoDoOdczytu, TSposobKopii sposob, struct stat* umieszczony = nullptr,
                       const std::string& opisKatalogu = "", TBladKopii* rodzaj = nullptr);

}  // namespace ramvel
