#include "ui/qt/postep_op.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "aplikacja_qt.h"
#include "ui/qt/animacja.h"
#include "platform/zakonczenie.h"
#include "ui/qt/front_qt.h"
#include "ui/qt/okno_glowne.h"
#include "ui/qt/okno_komunikat.h"
#include "ui/qt/zdarzenia_qt.h"
#include "ui/qt/okno_pytanie.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PostepOp : public testing::Test {
protected:
    void SetUp() override { testy::AplikacjaQt(); }
};

struct TPrzypadekUkladu {
    const char* Opis;
    bool Przerywalny;
    int64_t Maks;
    int64_t MaksDodatkowy;
    bool Animacja;
    int Wysokosc;
    bool Pasek;
    int SzerokoscPaska;
    bool AnimacjaWidoczna;
};

TEST_F(PostepOp, UkladZalezyOdFlagIMaksimow) {
    const TPrzypadekUkladu przypadki[] = {
        {"bez paska", false, 0, 0, false, 77, false, 331, true},
        {"z paskiem", false, 500, 0, false, 98, true, 331, false},
        {"z paskiem i animacją", false, 500, 0, true, 98, true, 331, true},
        {"dwa paski", false, 500, 20, false, 98, true, 164, false},
        {"przerywalne bez paska", true, 0, 0, false, 130, false, 331, true},
        {"przerywalne, dwa paski", true, 500, 20, false, 130, true, 164, false},
        {"ujemne maksimum to brak paska", false, -5, 0, false, 77, false, 331, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TfPostepOp okno("Tekst", p.Maks, p.MaksDodatkowy, p.Przerywalny, p.Animacja, "");
        EXPECT_EQ(okno.Wysokosc(), p.Wysokosc);
        EXPECT_EQ(okno.width(), 351);
        EXPECT_EQ(!okno.PB_main1->isHidden(), p.Pasek);
        EXPECT_EQ(!okno.Bevel2->isHidden(), p.Pasek);
        EXPECT_EQ(okno.PB_main1->width(), p.SzerokoscPaska);
        EXPECT_EQ(!okno.PB_main2->isHidden(), p.MaksDodatkowy > 0);
        EXPECT_EQ(!okno.Animate1->isHidden(), p.AnimacjaWidoczna);
        EXPECT_EQ(okno.Animate1->Dziala(), p.AnimacjaWidoczna);
        EXPECT_EQ(okno.Image1->isHidden(), p.AnimacjaWidoczna);
        EXPECT_EQ(!okno.BB_Przerwij->isHidden(), p.Przerywalny);
        // Whatever is shown fits inside the client the height leaves.
        for (QWidget* kontrolka : okno.Panel->findChildren<QWidget*>()) {
            if (!kontrolka->isHidden()) {
                EXPECT_TRUE(okno.rect().contains(kontrolka->geometry()))
                    << kontrolka->metaObject()->className() << " poza oknem";
            }
        }
    }
}

TEST_F(PostepOp, PustyWpisChowaPasekANastepnyGoPokazuje) {
    TfPostepOp okno("", 0, 0, false, false, "");
    okno.UstawMaks(1000);
    EXPECT_EQ(okno.Wysokosc(), 98);
    okno.UstawPozycje(0);
    okno.UstawMaks(0);
    EXPECT_EQ(okno.Wysokosc(), 77);
    EXPECT_TRUE(okno.Animate1->Dziala());
    okno.UstawMaks(70);
    EXPECT_EQ(okno.Wysokosc(), 98);
    EXPECT_FALSE(okno.PB_main1->isHidden());
    EXPECT_FALSE(okno.Animate1->Dziala());
    EXPECT_FALSE(okno.Image1->isHidden());
}

TEST_F(PostepOp, DrugiPasekZweza_PierwszyITrzymaJegoMiejsce) {
    TfPostepOp okno("", 100, 0, false, false, "");
    okno.UstawMaksDodatkowy(10);
    EXPECT_EQ(okno.PB_main1->geometry(), QRect(10, 50, 164, 12));
    EXPECT_EQ(okno.PB_main2->geometry(), QRect(176, 50, 164, 12));
    EXPECT_FALSE(okno.PB_main1->geometry().intersects(okno.PB_main2->geometry()));
    okno.UstawMaksDodatkowy(0);
    EXPECT_EQ(okno.PB_main1->geometry(), QRect(10, 50, 331, 12));
    EXPECT_TRUE(okno.PB_main2->isHidden());
}

TEST_F(PostepOp, TytulTekstIPozycje) {
    TfPostepOp domyslny("", 0, 0, false, false, "");
    EXPECT_EQ(domyslny.windowTitle(), QStringLiteral("Operacja w toku"));
    EXPECT_EQ(domyslny.L_Opis->text(), QString());

    TfPostepOp okno("Dearchiwizacja bazy firmy: FIRMA", 1000, 0, false, false, "Kopia");
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Kopia"));
    EXPECT_EQ(okno.L_Opis->text(), QStringLiteral("Dearchiwizacja bazy firmy: FIRMA"));
    okno.UstawPozycje(250);
    EXPECT_EQ(okno.PB_main1->value(), 250);
    // The last block may carry the counter past the size: the bar is full, not reset.
    okno.UstawPozycje(1200);
    EXPECT_EQ(okno.PB_main1->value(), 1000);
}

TEST_F(PostepOp, RozmiarPonadZakresIntTrzymaProporcje) {
    TfPostepOp okno("", 0, 0, false, false, "");
    const int64_t rozmiar = 5'000'000'000;
    okno.UstawMaks(rozmiar);
    okno.UstawPozycje(rozmiar / 2);
    const double czesc = double(okno.PB_main1->value()) / okno.PB_main1->maximum();
    EXPECT_NEAR(czesc, 0.5, 0.001);
    okno.UstawPozycje(rozmiar);
    EXPECT_EQ(okno.PB_main1->value(), okno.PB_main1->maximum());
}

// Counts paints of one widget.
class TLicznikMalowania : public QObject {
public:
    int Malowan = 0;
    bool eventFilter(QObject*, QEvent* zdarzenie) override {
        if (zdarzenie->type() == QEvent::Paint)
            ++Malowan;
        return false;
    }
};

TEST_F(PostepOp, TekstMalowanyOdRazuBezPetliZdarzen) {
    // With a bar, so that no animation frame paints the window along with the label.
    TfPostepOp okno("Początek", 100, 0, false, false, "");
    okno.Pokaz();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QCoreApplication::processEvents();
    TLicznikMalowania licznik;
    okno.L_Opis->installEventFilter(&licznik);
    okno.UstawTekst("Linia serwera");
    // No event processing in between: the operation keeps the loop waiting.
    EXPECT_GE(licznik.Malowan, 1);
    okno.L_Opis->removeEventFilter(&licznik);

    okno.UstawMaks(0);
    const int klatka = okno.Animate1->Klatka();
    okno.UstawTekst("Następna linia");
    EXPECT_NE(okno.Animate1->Klatka(), klatka) << "animacja stoi, gdy pętla zdarzeń czeka";
}

enum class TSposob { Przycisk, Escape, ZamkniecieOkna };

struct TPrzypadekPrzerwania {
    const char* Opis;
    bool Przerywalny;
    TSposob Sposob;
    const char* Odpowiedz;
    bool Przerwano;
};

TEST_F(PostepOp, PrzerwanieZPytaniem) {
    const TPrzypadekPrzerwania przypadki[] = {
        {"Przerwij, Nie", true, TSposob::Przycisk, "&Nie", false},
        {"Przerwij, Tak", true, TSposob::Przycisk, "&Tak", true},
        {"Escape, Nie", true, TSposob::Escape, "&Nie", false},
        {"Escape, Tak", true, TSposob::Escape, "&Tak", true},
        {"Escape bez przycisku, Tak", false, TSposob::Escape, "&Tak", true},
        {"zamknięcie przez menedżera okien, Nie", false, TSposob::ZamkniecieOkna, "&Nie", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TSkrypt skrypt;
        skrypt.Pytanie("Czy na pewno przerwać?", p.Odpowiedz);
        TfPostepOp okno("Dearchiwizacja bazy systemowej", 0, 0, p.Przerywalny, false, "");
        okno.Pokaz();
        switch (p.Sposob) {
            case TSposob::Przycisk: okno.BB_Przerwij->click(); break;
            case TSposob::Escape: QTest::keyClick(&okno, Qt::Key_Escape); break;
            case TSposob::ZamkniecieOkna: {
                // What a window manager's close request turns into.
                QCloseEvent zamkniecie;
                QSpontaneKeyEvent::setSpontaneous(&zamkniecie);
                QApplication::instance()->notify(&okno, &zamkniecie);
                break;
            }
        }
        EXPECT_EQ(okno.Przerwano(), p.Przerwano);
        EXPECT_EQ(okno.isVisible(), !p.Przerwano);
        // The operation goes on: the window still takes its texts.
        okno.UstawTekst("dalej");
        EXPECT_EQ(okno.L_Opis->text(), QStringLiteral("dalej"));
        EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    }
}

TEST_F(PostepOp, PoPrzerwaniuEscapeNiePytaJuz) {
    TSkrypt skrypt;
    skrypt.Pytanie("Czy na pewno przerwać?", "&Tak");
    TfPostepOp okno("", 0, 0, false, false, "");
    okno.Pokaz();
    QTest::keyClick(&okno, Qt::Key_Escape);
    ASSERT_TRUE(okno.Przerwano());
    okno.Pokaz();  // a shared window shown again for the next operation
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    EXPECT_THAT(skrypt.Przebieg(), ElementsAre("Pytanie: Czy na pewno przerwać? -> &Tak"));
}

TEST_F(PostepOp, FrontQtTworzyTeOkna) {
    IPostepy* poprzednie = UstawPostepy(nullptr);
    IPytanie* poprzedniePytania = UstawPytania(nullptr);
    InstalujFrontQt();
    EXPECT_EQ(&Pytania(), &PytaniaQt());
    const QWidgetList przed = QApplication::topLevelWidgets();
    auto postep = UtworzPostep("Tekst", 10, 0, true, false, "");
    QPointer<TfPostepOp> okno;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!przed.contains(w))
            okno = qobject_cast<TfPostepOp*>(w);
    ASSERT_FALSE(okno.isNull());
    EXPECT_EQ(okno->Wysokosc(), 130);
    EXPECT_EQ(okno->L_Opis->text(), QStringLiteral("Tekst"));
    postep->UstawTekst("Dalej");
    EXPECT_EQ(okno->L_Opis->text(), QStringLiteral("Dalej"));
    postep.reset();
    EXPECT_TRUE(okno.isNull());
    UstawPostepy(poprzednie);
    UstawPytania(poprzedniePytania);
}

// The question "Czy na pewno przerwać?" as the program shows it: a Qt message
// window with its own event loop, while the window's work runs on a worker.
class PostepOpPytanieQt : public PostepOp {
protected:
    void SetUp() override {
        PostepOp::SetUp();
        FPoprzednie = UstawKomunikaty(&FKomunikaty);
    }
    void TearDown() override { UstawKomunikaty(FPoprzednie); }

    // Runs `sprawdz` every few milliseconds in whatever event loop runs,
    // until it returns true.
    static std::unique_ptr<QTimer> CoChwile(std::function<bool()> sprawdz) {
        auto zegar = std::make_unique<QTimer>();
        QObject::connect(zegar.get(), &QTimer::timeout, [z = zegar.get(), sprawdz] {
            if (sprawdz())
                z->stop();
        });
        zegar->start(5);
        return zegar;
    }

    static TfPostepOp* WidoczneOkno() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* okno = qobject_cast<TfPostepOp*>(w); okno && okno->isVisible())
                return okno;
        return nullptr;
    }

    TKomunikatyQt FKomunikaty;
    IKomunikaty* FPoprzednie = nullptr;
};

// The work ends, or lets its window go, while the window's question is open:
// the question closes as answered "Nie", the window goes only after the
// question's loop has given control back (deleting it inside that loop freed
// the question on the stack), and nothing is left on screen.
TEST_F(PostepOpPytanieQt, KoniecPracyZamykaOtwartePytanie) {
    enum class TKoniec { OknoPuszczone, OknoZamkniete };
    for (const TKoniec koniec : {TKoniec::OknoPuszczone, TKoniec::OknoZamkniete}) {
        SCOPED_TRACE(koniec == TKoniec::OknoPuszczone ? "okno puszczone" : "okno zamknięte (wspólne okno ZIP)");
        std::promise<void> pokazane, otwarte;
        std::future<void> pokazanePrzyszle = pokazane.get_future();
        std::future<void> otwartePrzyszle = otwarte.get_future();
        std::unique_ptr<IPostep> postep;
        std::thread praca([&] {
            postep = PostepyQt().Utworz("Dearchiwizacja bazy firmy: FIRMA", 0, 0, false, false, "");
            postep->Pokaz();
            pokazane.set_value();
            otwartePrzyszle.wait();
            if (koniec == TKoniec::OknoPuszczone)
                postep.reset();
            else
                postep->Zamknij();
        });
        while (pokazanePrzyszle.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QPointer<TfPostepOp> okno = WidoczneOkno();
        ASSERT_FALSE(okno.isNull());

        QPointer<TOknoKomunikat> pytanie;
        const auto zegar = CoChwile([&] {
            pytanie = qobject_cast<TOknoKomunikat*>(QApplication::activeModalWidget());
            if (pytanie)
                otwarte.set_value();
            return !pytanie.isNull();
        });
        // The window must outlive the handler that runs the question's loop.
        bool poPytaniu = false;
        bool zniszczoneWPetli = false;
        QObject::connect(okno.data(), &QObject::destroyed, [&] { zniszczoneWPetli = !poPytaniu; });
        // Returns when the question's loop has ended.
        QTest::keyClick(okno.data(), Qt::Key_Escape);
        poPytaniu = true;
        praca.join();
        EXPECT_FALSE(zniszczoneWPetli);
        EXPECT_TRUE(pytanie.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qobject_cast<TOknoKomunikat*>(QApplication::activeModalWidget()), nullptr);
        if (koniec == TKoniec::OknoPuszczone) {
            EXPECT_TRUE(okno.isNull());
        } else {
            ASSERT_FALSE(okno.isNull());
            EXPECT_FALSE(okno->isVisible());
            EXPECT_FALSE(okno->Przerwano());
            postep.reset();
            EXPECT_TRUE(okno.isNull());
        }
    }
}

// The window and its question belong to the main window: the window manager
// keeps them above it. A message of the worker does too.
TEST_F(PostepOpPytanieQt, OknaNalezaDoOknaGlownego) {
    QWidget glowne;
    UstawOknoGlowne(&glowne);
    auto postep = PostepyQt().Utworz("Tekst", 0, 0, true, false, "");
    postep->Pokaz();
    TfPostepOp* okno = WidoczneOkno();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->parentWidget(), &glowne);
    EXPECT_TRUE(okno->isWindow());

    QWidget* wlasciciel = nullptr;
    const auto zegar = CoChwile([&] {
        auto* pytanie = qobject_cast<TOknoKomunikat*>(QApplication::activeModalWidget());
        if (pytanie) {
            wlasciciel = pytanie->parentWidget();
            pytanie->Zakoncz(TKomPrzycisk::Nie);
        }
        return pytanie != nullptr;
    });
    okno->BB_Przerwij->click();
    EXPECT_EQ(wlasciciel, okno);  // the progress window's own question
    EXPECT_FALSE(okno->Przerwano());

    zegar->start(5);
    KomunikatInfo("Informacja");
    EXPECT_EQ(wlasciciel, &glowne);
    postep.reset();
    UstawOknoGlowne(nullptr);
}

// While a job watches Escape itself (the ZIP extraction), the press is that
// job's stop and nothing else: the window asks nothing. Once the job has
// ended, Escape asks again.
TEST_F(PostepOp, EscapeObserwowanyPrzezPraceNiePyta) {
    TSkrypt skrypt;
    TZdarzeniaQt zdarzenia;
    TfPostepOp okno("", 100, 0, false, false, "");
    okno.Pokaz();
    zdarzenia.Rozpocznij();
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_TRUE(zdarzenia.PrzerwanieWcisniete());
    EXPECT_FALSE(okno.Przerwano());
    EXPECT_TRUE(okno.isVisible());
    zdarzenia.Zakoncz();
    EXPECT_THAT(skrypt.Przebieg(), IsEmpty());

    skrypt.Pytanie("Czy na pewno przerwać?", "&Nie");
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    EXPECT_THAT(skrypt.Przebieg(), ElementsAre("Pytanie: Czy na pewno przerwać? -> &Nie"));
}

// A program ending on a signal waits for nobody: a message open then closes
// with the answer that ends what asked, and later ones get that answer
// without a window.
TEST_F(PostepOpPytanieQt, ZakonczenieNaSygnalZamykaIOdpowiadaZaUzytkownika) {
    struct {
        std::vector<TKomPrzycisk> Przyciski;
        TKomPrzycisk Domyslny;
        TKomPrzycisk Konczaca;
    } const przypadki[] = {
        {{TKomPrzycisk::Tak, TKomPrzycisk::Nie}, TKomPrzycisk::Tak, TKomPrzycisk::Nie},
        {{TKomPrzycisk::Tak, TKomPrzycisk::Nie, TKomPrzycisk::Anuluj}, TKomPrzycisk::Tak, TKomPrzycisk::Anuluj},
        {{TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomPrzycisk::OK},
    };
    for (const auto& p : przypadki) {
        bool bylo = false;
        const auto zegar = CoChwile([&] {
            if (!QApplication::activeModalWidget())
                return false;
            bylo = true;
            ZadajZakonczenia(SIGTERM);
            ZamknijOknaModalne();
            return true;
        });
        EXPECT_EQ(Komunikat("Pytanie?", p.Przyciski, p.Domyslny, TKomRodzaj::Pytanie), p.Konczaca);
        EXPECT_TRUE(bylo);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Asked after the signal: no window at all.
        EXPECT_EQ(Komunikat("Następne?", p.Przyciski, p.Domyslny, TKomRodzaj::Pytanie), p.Konczaca);
        ZapomnijZakonczenie();
    }
}

}  // namespace
}  // namespace ramvel
