// The Qt windows used from a worker thread: every call reaches the GUI
// thread, its result or its exception comes back to the worker, and a window
// made for the worker is made and destroyed on the GUI thread.
#include "ui/qt/watek_gui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "aplikacja_qt.h"
#include "ui/kursor.h"
#include "ui/okna_paka.h"
#include "ui/postep.h"
#include "ui/qt/front_qt.h"
#include "ui/qt/okna_paka_qt.h"
#include "ui/qt/postep_op.h"
#include "ui/skrypt/skrypt.h"
#include "ui/zdarzenia_okien.h"

namespace ramvel {
namespace {

// Runs `praca` on a worker while this (the GUI) thread keeps its events
// running, as the main window does; returns when the worker has ended.
template <class F>
void NaWatkuRoboczym(F praca) {
    std::atomic<bool> koniec = false;
    std::thread watek([&] {
        praca();
        koniec = true;
    });
    while (!koniec)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    watek.join();
}

class WatekGui : public testing::Test {
protected:
    void SetUp() override {
        testy::AplikacjaQt();
        InstalujFrontQt();
    }
};

TEST_F(WatekGui, WynikIWyjatekWracajaDoWatkuRoboczego) {
    QThread* watekGui = QApplication::instance()->thread();
    QThread* gdzie = nullptr;
    int wynik = 0;
    std::string blad;
    bool naGuiWRoboczym = true;
    NaWatkuRoboczym([&] {
        naGuiWRoboczym = NaWatkuGuiTeraz();
        wynik = NaWatkuGui([&] {
            gdzie = QThread::currentThread();
            return 42;
        });
        try {
            NaWatkuGui([] { throw std::runtime_error("z wątku okien"); });
        } catch (const std::runtime_error& e) {
            blad = e.what();
        }
    });
    EXPECT_FALSE(naGuiWRoboczym);
    EXPECT_EQ(gdzie, watekGui);
    EXPECT_EQ(wynik, 42);
    EXPECT_EQ(blad, "z wątku okien");
    // On the GUI thread itself the call is direct.
    EXPECT_TRUE(NaWatkuGuiTeraz());
    EXPECT_EQ(NaWatkuGui([] { return QThread::currentThread(); }), watekGui);
}

TEST_F(WatekGui, OknoPostepuZWatkuRoboczegoZyjeNaWatkuGui) {
    QPointer<TfPostepOp> okno;
    QThread* watekOkna = nullptr;
    bool widoczne = false;
    QString tekst;
    NaWatkuRoboczym([&] {
        std::unique_ptr<IPostep> postep = UtworzPostep("Dearchiwizacja bazy firmy: FIRMA");
        postep->Pokaz();
        postep->UstawTekst("gbak: restoring table BLOKADA");
        NaWatkuGui([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<TfPostepOp*>(w); o && o->isVisible())
                    okno = o;
            if (okno) {
                watekOkna = okno->thread();
                widoczne = okno->isVisible();
                tekst = okno->L_Opis->text();
            }
        });
        EXPECT_FALSE(postep->Przerwano());
    });
    EXPECT_EQ(watekOkna, QApplication::instance()->thread());
    EXPECT_TRUE(widoczne);
    EXPECT_EQ(tekst, "gbak: restoring table BLOKADA");
    // The worker let the window go: it was destroyed, on this thread.
    EXPECT_TRUE(okno.isNull());
}

template <class T>
T* WidoczneOkno() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* okno = qobject_cast<T*>(w); okno && okno->isVisible())
            return okno;
    return nullptr;
}

// What a worker sets after every block (the engine's bars and labels, a
// progress window's position and line) does not wait for the GUI thread: the
// worker ends while this thread runs no events at all, and the next turn of
// the loop draws the newest values.
TEST_F(WatekGui, CzesteZmianyNieCzekajaNaWatekGui) {
    IOknaPaka* poprzednie = UstawOknaPaka(&OknaPakaQt());
    {
        std::unique_ptr<IOknoPostepuPaka> pak = OknaPaka().OtworzPostep();
        std::unique_ptr<IPostep> postep = UtworzPostep("start", 1000);
        postep->Pokaz();
        std::atomic<bool> koniec = false;
        std::thread watek([&] {
            for (int i = 1; i <= 1000; ++i) {
                pak->UstawPasekPliku(i, 1000);
                pak->UstawProcent(std::to_string(i / 10) + " %");
                postep->UstawPozycje(i);
                postep->UstawTekst("blok " + std::to_string(i));
            }
            koniec = true;
        });
        for (int i = 0; i < 500 && !koniec; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(koniec) << "the worker waited for the GUI thread";
        while (!koniec)  // let a waiting worker finish, so the test ends
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        watek.join();
        QCoreApplication::processEvents();

        auto* oknoPaka = WidoczneOkno<TfwinPak>();
        auto* oknoPostepu = WidoczneOkno<TfPostepOp>();
        ASSERT_NE(oknoPaka, nullptr);
        ASSERT_NE(oknoPostepu, nullptr);
        EXPECT_EQ(oknoPaka->findChild<QProgressBar*>("PB_file")->value(), 1000);
        EXPECT_EQ(oknoPaka->findChild<QLabel*>("L_proc")->text(), "100 %");
        EXPECT_EQ(oknoPostepu->L_Opis->text(), "blok 1000");
        EXPECT_EQ(oknoPostepu->PB_main1->value(), oknoPostepu->PB_main1->maximum());
    }
    UstawOknaPaka(poprzednie);
}

// Escape in a progress window asks "Czy na pewno przerwać?" on the GUI
// thread while the operation on the worker goes on; it may end, and let its
// window go, before the answer comes: the window hides at once and is
// destroyed once the question's handler has returned, never inside it.
TEST_F(WatekGui, OknoZnikaZanimPadnieOdpowiedzOPrzerwanie) {
    std::atomic<int> etap = 0;
    std::thread watek([&] {
        auto postep = UtworzPostep("Dearchiwizacja bazy firmy: FIRMA", 0, 0, true);
        postep->Pokaz();
        etap = 1;
        while (etap != 2)
            std::this_thread::yield();
        postep.reset();
        etap = 3;
    });
    while (etap != 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QPointer<TfPostepOp> okno;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<TfPostepOp*>(w); o && o->isVisible() && o->BB_Przerwij->isVisible())
            okno = o;
    ASSERT_FALSE(okno.isNull());

    TSkrypt skrypt;
    skrypt.Pytanie(kPytanieOPrzerwanie, "&Tak").Potem([&] {
        etap = 2;
        while (etap != 3)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    okno->BB_Przerwij->click();
    watek.join();
    ASSERT_FALSE(okno.isNull());
    EXPECT_FALSE(okno->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
    EXPECT_THAT(skrypt.Bledy(), testing::IsEmpty());
}

TEST_F(WatekGui, KursorIKlawiszPrzerwaniaZWatkuRoboczego) {
    NaWatkuRoboczym([] { Kursor().Ustaw(TKursor::Klepsydra); });
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(Kursor().Biezacy(), TKursor::Klepsydra);
    NaWatkuRoboczym([] { Kursor().Ustaw(TKursor::Normalny); });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Escape pressed in any window while the job on the worker watches for it.
    QWidget okno;
    okno.show();
    std::atomic<int> etap = 0;
    bool przedNacisnieciem = true;
    bool poNacisnieciu = false;
    bool poOdczycie = true;
    std::thread watek([&] {
        {
            TNasluchPrzerwania nasluch;
            przedNacisnieciem = ZdarzeniaOkien().PrzerwanieWcisniete();
            etap = 1;
            while (etap != 2)
                std::this_thread::yield();
            poNacisnieciu = ZdarzeniaOkien().PrzerwanieWcisniete();
            poOdczycie = ZdarzeniaOkien().PrzerwanieWcisniete();
        }
        etap = 3;
    });
    while (etap != 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QKeyEvent nacisniecie(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent puszczenie(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&okno, &nacisniecie);
    QApplication::sendEvent(&okno, &puszczenie);
    etap = 2;
    while (etap != 3)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    watek.join();
    EXPECT_FALSE(przedNacisnieciem);
    EXPECT_TRUE(poNacisnieciu);   // pressed and released since the last question
    EXPECT_FALSE(poOdczycie);     // told once
}

}  // namespace
}  // namespace ramvel
