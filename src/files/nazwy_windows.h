#pragma once
// Names as Windows has them. The product and its backups come from a file
// system that keeps the letter case of a name but ignores it when looking the
// name up: FIRMA.GBK, firma.gbk and Firma.Gbk are one file there. Every name
// that the flows build or read from a backup goes through this one rule
// before a file or directory is opened, created or replaced.
#include <optional>
#include <string>

namespace ramvel {

// PlikZwykly: a regular file itself, never a link to one (names on a medium
// someone else controls).
enum class TRodzajWpisu { Plik, Katalog, PlikZwykly };

// The name of the entry of `katalog` (a regular file or a link to one, or a
// directory) whose name equals `nazwa` regardless of letter case, Polish
// letters included. The exact spelling wins; among the others the smallest
// name byte for byte, the order the catalogue lists names with equal
// capitals in. nullopt when none exists, or the directory cannot be read.
// '' as `katalog` is the current directory.
std::optional<std::string> ZnajdzWpis(const std::string& katalog, const std::string& nazwa,
                                      TRodzajWpisu rodzaj = TRodzajWpisu::Plik);

// That entry's name, or `nazwa` as given when there is none: what to open,
// and what to create or replace (a replaced file keeps its own name).
std::string NazwaWKatalogu(const std::string& katalog, const std::string& nazwa,
                           TRodzajWpisu rodzaj = TRodzajWpisu::Plik);

// The same two in the directory open as `katalog`, never looked up by name.
std::optional<std::string> ZnajdzWpis(int katalog, const std::string& nazwa,
                                      TRodzajWpisu rodzaj = TRodzajWpisu::Plik);
std::string NazwaWKatalogu(int katalog, const std::string& nazwa, TRodzajWpisu rodzaj = TRodzajWpisu::Plik);

// `katalog` joined with NazwaWKatalogu.
std::string SciezkaWKatalogu(const std::string& katalog, const std::string& nazwa,
                             TRodzajWpisu rodzaj = TRodzajWpisu::Plik);

}  // namespace ramvel
