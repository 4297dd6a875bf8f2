#pragma once
// Every window of the program scripted at once, for a test that drives whole
// flows: messages and questions (Skrypt), progress windows, the typed
// confirmation, the archive engine's windows, the database error window and
// the directory picker and the report window, each installed for the bundle's lifetime and answered
// from the one script.
#include "ui/skrypt/okna_paka_skryptu.h"
#include "ui/skrypt/okno_bledu_bazy_skryptu.h"
#include "ui/skrypt/postep_skryptu.h"
#include "ui/skrypt/pytanie_skryptu.h"
#include "ui/skrypt/raport_skryptu.h"
#include "ui/skrypt/skrypt.h"
#include "ui/skrypt/wybor_katalogu_skryptu.h"

namespace ramvel {

struct TFrontSkryptu {
    TSkrypt Skrypt;
    TPostepySkryptu Postepy{Skrypt};
    TPytaniaSkryptu Pytania{Skrypt};
    TOknaPakaSkryptu OknaPaka{Skrypt};
    TOknoBleduBazySkryptu OknoBledu{Skrypt};
    TWyborKataloguSkryptu WyborKatalogu{Skrypt};
    TRaportySkryptu Raporty{Skrypt};
};

}  // namespace ramvel
