#include "ui/qt/front_qt.h"

#include <QApplication>
#include <QWindow>

#include "platform/srodowisko.h"
#include "ui/qt/okno_glowne.h"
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

// Every window, as it shows:
// - marks its focused control from that moment, not only after the first
//   Tab: a message window answers Enter and Space with the button that has
//   the focus, and the user must see which one it is;
// - belongs to the main window when nothing else owns it (the directory
//   picker, the error and report windows), so that a click on the main
//   window does not bury it;
// - lies inside its screen's available area.
class TPokazanieOkna : public QObject {
protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (zdarzenie->type() != QEvent::Show || !obiekt->isWidgetType())
            return false;
        auto* okno = static_cast<QWidget*>(obiekt);
        if (!okno->isWindow() || okno->windowType() == Qt::Popup || okno->windowType() == Qt::ToolTip)
            return false;
        okno->setAttribute(Qt::WA_KeyboardFocusChange);
        QWidget* glowne = OknoGlowne();
        if (glowne && okno != glowne && !okno->parentWidget() && okno->windowHandle() && glowne->windowHandle() &&
            !okno->windowHandle()->transientParent())
            okno->windowHandle()->setTransientParent(glowne->windowHandle());
        UmiescNaEkranie(okno);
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
    static TPokazanieOkna pokazanieOkna;
    QCoreApplication::instance()->installEventFilter(&pokazanieOkna);
}

}  // namespace ramvel
