/*
 * Turns transaction parameter names into a Firebird parameter block and manages one transaction
 * handle with a nesting depth. DefaultDatabase registers the transaction in its database's
 * FTransakcje set, and the destructor removes it again. Rozpocznij starts the transaction or
 * counts one level deeper. Zatwierdz and Wycofaj both go through Zakoncz, which uses the retaining
 * calls while levels remain and ends the transaction when none does. Rozpocznij and Zakoncz send
 * their failures to ObsluzBladBazy, while StartTransaction lets Start's EBladFirebird through.
 */
#include "db/kv_transaction.h"

#include "db/blad_firebird.h"
#include "db/kv_database.h"
#include "db/obsluga_bledu_bazy.h"

namespace ramvel {
namespace {

struct TPozycjaTransakcji {
    const char* Nazwa;
    char Pozycja;
};

constexpr TPozycjaTransakcji kPozycjeTransakcji[] = {
    {"consistency", isc_tpb_consistency}, {"concurrency", isc_tpb_concurrency},
    {"wait", isc_tpb_wait},               {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},               {"write", isc_tpb_write},
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version}, {"no_rec_version", isc_tpb_no_rec_version},
};

}  // namespace

// Names must match exactly and in lower case. {"read_committed", "nowait"} gives the version byte,
// then isc_tpb_read_committed, then isc_tpb_nowait. An empty list gives the version byte alone,
// and a repeated name adds its item twice.
std::string BlokParametrowTransakcji(const std::vector<std::string>& nazwy) {
    std::string blok(1, static_cast<char>(isc_tpb_version3));
    for (const auto& nazwa : nazwy) {
        const TPozycjaTransakcji* znana = nullptr;
        for (const auto& p : kPozycjeTransakcji)
            if (nazwa == p.Nazwa)
                znana = &p;
        if (!znana)
            throw EBladFirebird("Nieznany parametr transakcji: " + nazwa);
        blok += znana->Pozycja;
    }
    return blok;
}

TkvTransaction::TkvTransaction(TkvDatabase* baza) { DefaultDatabase(baza); }

TkvTransaction::~TkvTransaction() {
    // The handle is non-zero only while the transaction is active, so only a live transaction is
    // rolled back.
    if (FUchwyt) {
        ISC_STATUS_ARRAY status{};
        isc_rollback_transaction(status, &FUchwyt);
    }
    if (FBaza)
        FBaza->FTransakcje.erase(this);
}

void TkvTransaction::DefaultDatabase(TkvDatabase* baza) {
    // The object leaves the old database's set before it joins the new one, so the old database
    // keeps no pointer to it.
    if (FBaza)
        FBaza->FTransakcje.erase(this);
    FBaza = baza;
    if (FBaza)
        FBaza->FTransakcje.insert(this);
}

void TkvTransaction::Start() {
    if (!FBaza)
        throw EBladFirebird("Transakcja nie ma przypisanej bazy danych.");
    if (!FBaza->Connected())
        throw EBladFirebird("Baza danych nie jest połączona.");
    const std::string blok = BlokParametrowTransakcji(TRParams);
    ISC_STATUS_ARRAY status{};
    isc_start_transaction(status, &FUchwyt, 1, FBaza->Uchwyt(), static_cast<unsigned short>(blok.size()),
                          blok.data());
    // Status element 0 equal to 1 with a non-zero element 1 is the client library's form of an
    // error. The handle is zeroed so that Active() stays false.
    if (status[0] == 1 && status[1]) {
        FUchwyt = 0;
        throw EBladFirebird(status);
    }
}

void TkvTransaction::Rozpocznij() {
    try {
        if (!Active()) {
            Start();
            FZaglebienie = 1;
        } else {
            // A transaction started by StartTransaction has depth 0, so its first Rozpocznij
            // counts to 1.
            ++FZaglebienie;
        }
    } catch (const std::exception& blad) {
        ObsluzBladBazy(FBaza, "TkvTransaction", &blad, "");
    }
}

void TkvTransaction::StartTransaction() {
    if (!Active())
        Start();
}

void TkvTransaction::Zakoncz(bool zatwierdz) {
    // Depth 2 becomes 1 and commits retaining, and depth 1 becomes 0 and commits. An active
    // transaction at depth 0, one started through StartTransaction, goes to -1 and is ended.
    if (FZaglebienie <= 0 && !Active())
        return;
    try {
        // The level is taken off before the server call, so a failed commit or rollback still uses
        // it up.
        --FZaglebienie;
        ISC_STATUS_ARRAY status{};
        if (FZaglebienie > 0) {
            if (zatwierdz)
                isc_commit_retaining(status, &FUchwyt);
            else
                isc_rollback_retaining(status, &FUchwyt);
        } else {
            if (zatwierdz)
                isc_commit_transaction(status, &FUchwyt);
            else
                isc_rollback_transaction(status, &FUchwyt);
        }
        SprawdzStatus(status);
    } catch (const std::exception& blad) {
        ObsluzBladBazy(FBaza, "TkvTransaction", &blad, "");
    }
}

void TkvTransaction::Zatwierdz() { Zakoncz(true); }

void TkvTransaction::Wycofaj() { Zakoncz(false); }

}  // namespace ramvel
