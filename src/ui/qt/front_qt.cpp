#include "ui/qt/front_qt.h"

#include <QApplication>

#include "platform/srodowisko.h"
#include "ui/qt/okno_komunikat.h"
#include "ui/qt/okno_pytanie.h"
#include "ui/qt/postep_op.h"
#include "ui/qt/zdarzenia_qt.h"
#include "ui/zdarzenia_okien.h"
#include "ui/qt/sel_dir.h"
#include "ui/wybor_katalogu.h"
#include "ui/okno_bledu_bazy.h"
#include "ui/qt/ib_error_wnd.h"
#include "ui/qt/okna_paka_qt.h"
#include "ui/kursor.h"
#include "ui/qt/kursor_qt.h"
#include "ui/qt/okno_raportu.h"
#include "ui/qt/watek_gui.h"
#include "ui/raport.h"

namespace ramvel {
namespace {

// Every window marks its focused control from the moment it shows, not only
// after the first Tab: a message window answers Enter and Space with the
// button that has the focus, and the user must see which one it is.
class TZnaczenieFokusu : public QObject {
protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (zdarzenie->type() == QEvent::Show && obiekt->isWidgetType()) {
            auto* okno = static_cast<QWidget*>(obiekt);
            if (okno->isWindow())
                okno->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

}  // namespace

void InstalujFrontQt() {
    static TKomunikatyQt komunikaty;
    UstawKomunikaty(&komunikaty);
    UstawSygnalDzwiekowy([](uint32_t) { NaWatkuGui([] { QApplication::beep(); }); });
    UstawPostepy(&PostepyQt());
    UstawPytania(&PytaniaQt());
    static TZdarzeniaQt zdarzenia;
    UstawZdarzeniaOkien(&zdarzenia);
    static TWyborKataloguQt wyborKatalogu;
    UstawWyborKatalogu(&wyborKatalogu);
    UstawOknoBleduBazy(&OknoBleduBazyQt());
    UstawOknaPaka(&OknaPakaQt());
    UstawRaporty(&RaportyQt());
    static TKursorQt kursor;
    UstawKursor(&kursor);
    static TZnaczenieFokusu znaczenieFokusu;
    QCoreApplication::instance()->installEventFilter(&znaczenieFokusu);
}

}  // namespace ramvel
