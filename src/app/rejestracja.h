#pragma once
// The company restored into the product's own database directory is entered
// in the system database: table FIRMA, and a right to it for every user.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ramvel {

class TkvDatabase;

// Connects `baza` to the system database once the connection test passes.
// When it fails, after the test's own message, the user is told how to set the
// connection up and the operation ends with EPrzerwanie.
void PolaczZBazaSystemowa(TkvDatabase& baza);

// A registration that nobody sees until Zatwierdz: the rows are inserted in a
// transaction held open meanwhile, so that a restore can copy the database
// into place first. Whatever ends the run before Zatwierdz (a failure, the
// user, the process killed) takes the rows back: the destructor rolls back,
// and the server rolls back the transaction of a connection that died.
class TRejestracjaFirmy {
public:
    // Connects and inserts as ZarejestrujFirme does, without committing.
    TRejestracjaFirmy(const std::string& identyfikator, const std::string& opis);
    ~TRejestracjaFirmy();
    TRejestracjaFirmy(const TRejestracjaFirmy&) = delete;
    TRejestracjaFirmy& operator=(const TRejestracjaFirmy&) = delete;

    // The number of the company this registration inserted; nullopt when it
    // was registered already.
    std::optional<int64_t> Numer() const { return FNumer; }
    // Commits; a failure is shown in the database error window and ends
    // with EPrzerwanie.
    void Zatwierdz();

private:
    struct TPolaczenie;
    std::unique_ptr<TPolaczenie> FPolaczenie;
    std::optional<int64_t> FNumer;
};

// Registers the company `identyfikator` (the catalogue record's PodKatalog)
// with the description `opis` (its NazwaSkr), unless a row with both values
// is there already. One transaction; the values go in as statement parameters
// and are stored exactly as given. A failing statement is shown in the
// database error window and ends with EPrzerwanie, nothing of it kept.
// The number of the company when this call inserted it; nullopt when it was
// registered already.
std::optional<int64_t> ZarejestrujFirme(const std::string& identyfikator, const std::string& opis);

// Takes back a registration when the restore fails after it: the FIRMA row
// numbered `numer` and its PRAWODOFIRMY rows go, in one transaction. The
// caller is on its way out with a failure of its own, so a failure here is
// shown (connection test or database error window) and not raised.
void WycofajRejestracje(int64_t numer);

}  // namespace ramvel
