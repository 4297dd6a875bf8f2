/*
 * Drives the TfrmPytanie confirmation dialog through QTest. Each test calls ZadajPytanie through
 * the fixture's Zapytaj, which queues the simulated user's actions to run once the dialog is
 * active and arms a five-second guard against a dialog left open. The tests pin these behaviours:
 * Tak answers yes only when the box holds TAK; the box takes at most three characters, in
 * capitals; every other way of closing answers no; Enter on the box and the starting focus behave
 * as checked; '^' in the question becomes a line break; the box starts empty on every ask; and the
 * texts fit the window.
 */
#include "ui/qt/okno_pytanie.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <functional>

#include "aplikacja_qt.h"

namespace ramvel {
namespace {

// The two '^' separators become the two newlines counted in TekstTytulIPustePoleNaStart.
const char* const kPytanieODaneSystemowe =
    "Znaleziono dane systemowe.^Odtworzenie danych systemowych spwoduje, że wszystkie aktualne wspólne dane, "
    "takie jak spis firm, użytkowników, itp. zostaną zastąpione danymi sprzed wykonania kopii.^Czy na pewno "
    "odtworzyć dane systemowe?";

class OknoPytanie : public testing::Test {
protected:
    void SetUp() override { testy::AplikacjaQt(); }

    // Asks on `okno`; `uzytkownik` acts once the dialog is up and active. A
    // dialog still open after five seconds fails the test instead of hanging it.
    bool Zapytaj(TfrmPytanie& okno, std::function<void()> uzytkownik, const std::string& tresc = "Pytanie?") {
        // ZadajPytanie blocks in the dialog's modal loop, so this callback runs inside that loop.
        // Using okno as the context drops the callback if the dialog is destroyed first.
        QTimer::singleShot(0, &okno, [&okno, uzytkownik] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&okno));
            uzytkownik();
        });
        // The guard is local, so it can fire only while ZadajPytanie is still running. reject
        // closes the dialog as a refusal, so the call returns and the test goes on.
        QTimer straznik;
        straznik.setSingleShot(true);
        QObject::connect(&straznik, &QTimer::timeout, &okno, [&okno] {
            ADD_FAILURE() << "okno pytania nie zostało zamknięte";
            okno.reject();
        });
        straznik.start(5000);
        return okno.ZadajPytanie("Odtwarzanie danych systemowych", tresc);
    }
};

// Tak is clicked three times: with an empty box, with "ta", and with "tak". The dialog must stay
// open after each of the first two clicks, and otwartePoPustym is true only if it did.
TEST_F(OknoPytanie, TakWymagaWpisanegoTAK) {
    TfrmPytanie okno;
    bool otwartePoPustym = false;
    QString wpisane;
    const bool wynik = Zapytaj(okno, [&] {
        okno.btnTak->click();
        otwartePoPustym = okno.isVisible();
        QTest::keyClicks(okno.edPotwierdz, "ta");
        okno.btnTak->click();
        otwartePoPustym = otwartePoPustym && okno.isVisible();
        QTest::keyClicks(okno.edPotwierdz, "k");
        wpisane = okno.edPotwierdz->text();
        okno.btnTak->click();
    });
    EXPECT_TRUE(otwartePoPustym) << "\"&Tak\" zamknęło okno bez wpisanego TAK";
    EXPECT_EQ(wpisane, QStringLiteral("TAK"));
    EXPECT_TRUE(wynik);
}

// Typing "takk" leaves "TAK": the box is upper-cased and the fourth character is refused.
TEST_F(OknoPytanie, PoleMaTrzyZnakiWielkimiLiterami) {
    TfrmPytanie okno;
    QString wpisane;
    Zapytaj(okno, [&] {
        QTest::keyClicks(okno.edPotwierdz, "takk");
        wpisane = okno.edPotwierdz->text();
        okno.btnNie->click();
    });
    EXPECT_EQ(wpisane, QStringLiteral("TAK"));

    // The same dialog is asked again, so the box is cleared first.
    Zapytaj(okno, [&] {
        okno.edPotwierdz->clear();
        // QTest types ASCII only: Polish letters come as the keyboard sends them.
        for (const QString& litera : {QStringLiteral("ż"), QStringLiteral("ą")}) {
            // A key event that carries its text directly, since QTest types ASCII only; the box
            // upper-cases ż and ą to ŻĄ.
            QKeyEvent klawisz(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, litera);
            QApplication::sendEvent(okno.edPotwierdz, &klawisz);
        }
        wpisane = okno.edPotwierdz->text();
        okno.btnNie->click();
    });
    EXPECT_EQ(wpisane, QStringLiteral("ŻĄ"));
}

TEST_F(OknoPytanie, KazdeInneZamkniecieToNie) {
    struct TPrzypadek {
        const char* Opis;
        std::function<void(TfrmPytanie&)> Zamknij;
    };
    const TPrzypadek przypadki[] = {
        {"TAK i &Nie", [](TfrmPytanie& o) { o.btnNie->click(); }},
        {"TAK i Escape", [](TfrmPytanie& o) { QTest::keyClick(&o, Qt::Key_Escape); }},
        {"TAK i zamknięcie okna", [](TfrmPytanie& o) { o.close(); }},
    };
    // Every case types TAK first, so a false result comes from the way of closing, not from an
    // empty box.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TfrmPytanie okno;
        const bool wynik = Zapytaj(okno, [&] {
            QTest::keyClicks(okno.edPotwierdz, "TAK");
            p.Zamknij(okno);
        });
        EXPECT_FALSE(wynik);
    }
}

TEST_F(OknoPytanie, EnterWybieraTakTylkoGdyPoleMaTAK) {
    TfrmPytanie okno;
    bool otwartePoPierwszymEnter = false;
    // Enter with "TA" leaves the dialog open; after "K" completes TAK, the same Enter accepts.
    const bool wynik = Zapytaj(okno, [&] {
        okno.edPotwierdz->setFocus();
        QTest::keyClicks(okno.edPotwierdz, "TA");
        QTest::keyClick(okno.edPotwierdz, Qt::Key_Return);
        otwartePoPierwszymEnter = okno.isVisible();
        QTest::keyClicks(okno.edPotwierdz, "K");
        QTest::keyClick(okno.edPotwierdz, Qt::Key_Return);
    });
    EXPECT_TRUE(otwartePoPierwszymEnter);
    EXPECT_TRUE(wynik);
}

TEST_F(OknoPytanie, FokusNaNieIEnterNaNimOdmawia) {
    TfrmPytanie okno;
    QWidget* fokus = nullptr;
    // The focus is read before any key is pressed, so it shows which widget has focus when the
    // dialog opens; Enter on Nie refuses.
    const bool wynik = Zapytaj(okno, [&] {
        fokus = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(fokus, okno.btnNie);
    EXPECT_FALSE(wynik);
}

TEST_F(OknoPytanie, TekstTytulIPustePoleNaStart) {
    TfrmPytanie okno;
    QString tekst, tytul, poleNaStart;
    Zapytaj(
        okno,
        [&] {
            tekst = okno.labPytanie->text();
            tytul = okno.windowTitle();
            poleNaStart = okno.edPotwierdz->text();
            QTest::keyClicks(okno.edPotwierdz, "TAK");
            okno.btnTak->click();
        },
        kPytanieODaneSystemowe);
    EXPECT_EQ(tekst.count('\n'), 2);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Znaleziono dane systemowe.\nOdtworzenie")));
    EXPECT_FALSE(tekst.contains('^'));
    EXPECT_EQ(tytul, QStringLiteral("Odtwarzanie danych systemowych"));
    EXPECT_EQ(poleNaStart, QString());

    // The same dialog asked again starts from an empty box.
    bool otwarte = false;
    // The first ask ended with TAK typed, yet the box starts empty again; that is why Tak leaves
    // the dialog open here, and Nie then closes it.
    Zapytaj(okno, [&] {
        poleNaStart = okno.edPotwierdz->text();
        okno.btnTak->click();
        otwarte = okno.isVisible();
        okno.btnNie->click();
    });
    EXPECT_EQ(poleNaStart, QString());
    EXPECT_TRUE(otwarte);
}

TEST_F(OknoPytanie, TekstyMieszcząSięWOknie) {
    TfrmPytanie okno;
    // The tests check the fixed dialog size of 492×180.
    EXPECT_EQ(okno.size(), QSize(492, 180));
    const QRect pole = okno.edPotwierdz->geometry();
    // The instruction label must end to the left of the box and start within the window.
    EXPECT_LE(okno.labPotwierdz->geometry().right(), pole.left() - 1) << "instrukcja wchodzi pod pole";
    EXPECT_GE(okno.labPotwierdz->x(), 0);
    // Three capitals fit the box without scrolling: the style's frame and the
    // line edit's own margin of 2 pixels on each side come off its width.
    QStyleOptionFrame opcja;
    opcja.initFrom(okno.edPotwierdz);
    opcja.lineWidth = okno.edPotwierdz->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcja, okno.edPotwierdz);
    // The text width is the style's content rect minus 2 pixels on each side; for example, a
    // 40-pixel content rect leaves 36 pixels, which must hold "TAK" without scrolling.
    const int naTekst =
        okno.edPotwierdz->style()->subElementRect(QStyle::SE_LineEditContents, &opcja, okno.edPotwierdz).width() - 4;
    EXPECT_LE(okno.edPotwierdz->fontMetrics().horizontalAdvance(QStringLiteral("TAK")), naTekst);
    // The question of the restore, wrapped, stays within its label.
    okno.labPytanie->setText(QString::fromUtf8(kPytanieODaneSystemowe).replace('^', '\n'));
    // heightForWidth gives the wrapped height of the real restore question at the label's current
    // width, which must not exceed the label's height.
    const int wysokoscTekstu = okno.labPytanie->heightForWidth(okno.labPytanie->width());
    EXPECT_GT(wysokoscTekstu, 0);
    EXPECT_LE(wysokoscTekstu, okno.labPytanie->height());
}

}  // namespace
}  // namespace ramvel
