#pragma once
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

}  // namespace ramvel
