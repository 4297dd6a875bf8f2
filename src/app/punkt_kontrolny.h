#pragma once
// Named moments of a restore at which a test can have the process die, so
// that what a kill leaves behind is tested at each moment rather than at a
// time a sleep happens to hit. With RAMVEL_TEST_ZABIJ_W naming the moment the
// process kills itself there (SIGKILL, nothing of ours runs after it); with
// RAMVEL_TEST_ZATRZYMAJ_W it stops itself (SIGSTOP), for a test that kills it
// from outside. Without either variable nothing happens.
namespace ramvel {

// The moments, in the order a restore passes them.
inline constexpr const char* kPunktyKontrolne[] = {
    "start",                    // the lock and the record taken, nothing else done
    "po-rozpakowaniu",          // the archive unpacked into Temp/Baza
    "w-trakcie-odtwarzania",    // the server's restore running (its first line read)
    "po-odtworzeniu",           // every database restored by the server
    "po-rejestracji",           // the company registered, not committed
    "przed-zastapieniem",       // what is to be replaced on disk, nothing replaced yet
    "po-zachowaniu",            // the kept version made, before the replace
    "po-zastapieniu",           // the company's database replaced, not committed
    "po-zastapieniu-systemowej",  // the system database replaced too
    "po-zatwierdzeniu",         // the registration committed
    "po-dzienniku",             // the result in the log, before the verdict
    "po-werdykcie",             // the verdict shown
};

void PunktKontrolny(const char* moment);

}  // namespace ramvel
