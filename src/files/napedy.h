#pragma once
// Drives and free space, on top of the drive table of platform/.
#include <cstdint>
#include <string>
#include <vector>

namespace ramvel {

// True when the drive's medium is present and readable; for A: when any of
// the removable media mounted now is. A lower-case letter counts as upper
// case; a non-letter raises EBlad "Błędny identyfikator napędu.".
bool SprawdzNaped(char litera);

// The drive's directories that hold a readable medium now, in the drive
// table's order.
std::vector<std::string> NosnikiNapedu(char litera);

// True for a path written with the letter A: or B:, or lying under one of
// the directories the drive table gives for A: or B: now.
bool JestDyskietka(const std::string& sciezka);
// Of those directories, the one `sciezka` lies under (the deepest); '' when
// none.
std::string KatalogNosnika(const std::string& sciezka);
// 'A' or 'B' for a diskette path, else 0.
char LiteraDyskietki(const std::string& sciezka);
// A path written with a drive letter ("A:\kopia\x.kvp") in its Linux form under
// the drive's directory; other paths unchanged.
std::string SciezkaNaNapedzie(const std::string& sciezka);

// Free bytes on the drive's medium, at most 2^31-1; -1 on failure.
int32_t WolneNaDyskietce(char litera);
// Free kilobytes of the file system of a path, at most 2^31-1; -1 on failure.
int32_t WolneKB(const std::string& sciezka);

}  // namespace ramvel
