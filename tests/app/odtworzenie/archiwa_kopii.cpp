/*
 * Builds backups for the restore tests. OpisKopii writes the description text and encodes it as
 * CP1250, ZipKopii and KvrKopii pack the same list of files into an archive of either kind, and
 * ZapiszKopie puts an archive and its description side by side in one directory.
 */
#include "odtworzenie/archiwa_kopii.h"

#include <filesystem>

#include "archive/pomoc/zapis_kvr.h"
#include "archive/zip/archiwa_testowe.h"
#include "platform/cp1250.h"
#include "wspolne/testy.h"

namespace ramvel::testy {

std::string OpisKopii(const TOpisKopiiTestowej& opis) {
    const std::string tekst = "[Kopia]\r\nIloscDysk=" + std::to_string(opis.IloscDysk) +
                              "\r\nNazwaSkr=" + opis.NazwaSkr + "\r\nPodKatalog=" + opis.PodKatalog +
                              "\r\nId=" + std::to_string(opis.Id) + "\r\nCzas=" + opis.Czas +
                              "\r\nProgramName=MORVANTA_SQL\r\nWersja=2.1\r\nLicencjaNazwa=Biuro Rachunkowe"
                              "\r\nLicencjaNr=1234\r\nArchiveExt=" + opis.ArchiveExt + "\r\n";
    // The whole description, fixed fields included, is converted before it is returned.
    return Utf8NaCp1250(tekst).value();
}

std::string ZipKopii(const std::vector<TPlikArchiwum>& pliki) {
    std::vector<TWpisTestowy> wpisy;
    for (const auto& plik : pliki) {
        TWpisTestowy wpis;
        wpis.Nazwa = plik.Nazwa;
        wpis.Dane = plik.Dane;
        wpis.Metoda = 8;
        wpisy.push_back(wpis);
    }
    return ZbudujZip(wpisy);
}

std::string KvrKopii(const std::vector<TPlikArchiwum>& pliki) {
    TZapisKvr zapis;
    for (const auto& plik : pliki)
        zapis.Plik(plik.Nazwa, plik.Dane);
    // The terminator goes after every file, and only then are the bytes taken.
    return zapis.Terminator().Bajty();
}

void ZapiszKopie(const std::string& katalog, const TOpisKopiiTestowej& opis, const std::string& archiwum) {
    std::filesystem::create_directories(katalog);
    // With PodKatalog "FIRMA" and ArchiveExt "zip", this writes FIRMA.zip and then FIRMA.ini in
    // `katalog`.
    ZapiszPlik(katalog + "/" + opis.PodKatalog + "." + opis.ArchiveExt, archiwum);
    ZapiszPlik(katalog + "/" + opis.PodKatalog + ".ini", OpisKopii(opis));
}

}  // namespace ramvel::testy
