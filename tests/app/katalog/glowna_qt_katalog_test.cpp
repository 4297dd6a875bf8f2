/*
 * Drives the restore window TfGlowna through its widgets, found by object name or caption, while a
 * TSkrypt answers every message, question and directory prompt in place of the user. Each test
 * builds a temporary program directory holding a settings file and backups, shows the window,
 * picks a source radio button, then clicks or sends keys. It then calls DoczekajKoncaPracy so the
 * flow has finished before the checks run. Each message a flow shows must be queued in FSkrypt
 * before the action that raises it, and TearDown fails the test if the script recorded errors. The
 * height 210 goes with the source-choice page and 412 with the page listing companies and backups.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "app/qt/glowna_qt.h"
#include "app/zachowane_bazy.h"
#include "files/sciezki.h"
#include "katalog/kopie_testowe.h"
#include "platform/srodowisko.h"
#include "ui/qt/watek_gui.h"
#include "ui/skrypt/skrypt.h"
#include "ui/skrypt/wybor_katalogu_skryptu.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::IsEmpty;

// Creates one QApplication for the whole test program on first use. argc and argv are static
// because Qt needs them to stay valid for the application's lifetime. LC_ALL is set before
// construction so the locale Qt reads at start is Polish.
QApplication& Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "testy";
    static char* argv[] = {nazwa, nullptr};
    static QApplication* aplikacja = [] {
        setenv("LC_ALL", "pl_PL.UTF-8", 1);
        return new QApplication(argc, argv);  // never destroyed: Qt's statics may go first
    }();
    return *aplikacja;
}

// Looks a child up by object name. A missing one is recorded as a non-fatal failure naming it, and
// nullptr is returned, so a test that must not go on checks the result with ASSERT_NE.
template <class T>
T* Element(QWidget& okno, const char* nazwa) {
    T* element = okno.findChild<T*>(nazwa);
    EXPECT_NE(element, nullptr) << nazwa;
    return element;
}

// Matches the caption exactly and returns the first button found. If none matches, it records the
// failure with the caption and returns nullptr.
QPushButton* Przycisk(QWidget& okno, const QString& napis) {
    for (auto* przycisk : okno.findChildren<QPushButton*>())
        if (przycisk->text() == napis)
            return przycisk;
    ADD_FAILURE() << "brak przycisku " << napis.toStdString();
    return nullptr;
}

// Sends a key press only, with no release and no text. sendEvent delivers it synchronously to the
// given widget whether or not that widget has the focus.
void Klawisz(QWidget* cel, int klawisz) {
    QKeyEvent nacisniecie(QEvent::KeyPress, klawisz, Qt::NoModifier);
    QApplication::sendEvent(cel, &nacisniecie);
}

// A key pressed and released, with the text it types.
void Nacisnij(QWidget* cel, int klawisz, const QString& tekst) {
    // Both press and release are sent, because a button such as a check box acts on the release of
    // the space bar.
    QKeyEvent nacisniecie(QEvent::KeyPress, klawisz, Qt::NoModifier, tekst);
    QApplication::sendEvent(cel, &nacisniecie);
    QKeyEvent puszczenie(QEvent::KeyRelease, klawisz, Qt::NoModifier, tekst);
    QApplication::sendEvent(cel, &puszczenie);
}

// The constructor remembers the current program directory, makes sure the QApplication exists, and
// points the program directory at a fresh temporary one. The destructor body restores the old
// directory before the members, and with them the temporary directory, are destroyed.
class GlownaQtKatalog : public testing::Test {
protected:
    GlownaQtKatalog() : FPoprzedniKatalog(KatalogProgramu()) {
        Aplikacja();
        UstawKatalogProgramu(FProgram.Sciezka());
        // Start needs this settings file. The last test deletes it to make Start fail with the
        // wrong-location message.
        testy::ZapiszPlik(FProgram / "baza.set", "[MAIN]\r\nREMOTE=0\r\n");
    }
    ~GlownaQtKatalog() override { UstawKatalogProgramu(FPoprzedniKatalog); }
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }

    // Clicks the radio button at the given position in the group rgRodzKopii. In these tests, 1
    // scans the program's own Kopia tree and 2 uses the path typed in edPathInnaLok.
    void WybierzZrodlo(TfGlowna& okno, int element) {
        auto* grupa = Element<QGroupBox>(okno, "rgRodzKopii");
        grupa->findChildren<QRadioButton*>().at(element)->click();
    }

    testy::TKatalogTymczasowy FProgram;
    std::string FPoprzedniKatalog;
    TSkrypt FSkrypt;
};

// Four backups lie in nested archive folders, and Mazury appears in two of them, so the scan
// reports three companies, not four. Lodz and Łódź stay separate companies.
TEST_F(GlownaQtKatalog, StartPokazujeStronę2ZKatalogiem) {
    testy::ZapiszKopie(FProgram / "Kopia/Arch01/2008_10", "Mazury", "Mazury", "2008-10-10 9:05");
    testy::ZapiszKopie(FProgram / "Kopia/Arch02/2008_11", "Mazury", "Mazury", "2008-11-03 14:30");
    testy::ZapiszKopie(FProgram / "Kopia/Arch02/2008_11", "Łódź", "Łódź", "2008-11-03 14:30");
    testy::ZapiszKopie(FProgram / "Kopia/Arch02", "Lodz", "Lodz", "2008-11-03 14:30");
    TfGlowna okno;
    okno.show();
    EXPECT_EQ(okno.height(), 210);
    WybierzZrodlo(okno, 1);
    FSkrypt.Info("Znaleziono kopię 3 firm.");
    Przycisk(okno, "Start")->click();
    okno.DoczekajKoncaPracy();

    // The backup page replaces the source page and the window grows from 210 to 412.
    EXPECT_EQ(okno.height(), 412);
    EXPECT_FALSE(Element<QWidget>(okno, "panRodzKopii")->isVisible());
    EXPECT_TRUE(Element<QWidget>(okno, "panOdtworz")->isVisible());
    auto* firmy = Element<QComboBox>(okno, "cmbKopie");
    ASSERT_EQ(firmy->count(), 3);
    // In Polish order Lodz sorts before Łódź, and the first company is preselected.
    EXPECT_EQ(firmy->itemText(0), "Lodz");
    EXPECT_EQ(firmy->itemText(1), "Łódź");
    EXPECT_EQ(firmy->itemText(2), "Mazury");
    EXPECT_EQ(firmy->currentIndex(), 0);

    auto* kopie = Element<QComboBox>(okno, "cmbDataKopii");
    auto* akceptacja = Element<QCheckBox>(okno, "cbAccept");
    akceptacja->click();
    ASSERT_TRUE(akceptacja->isChecked());
    // activated is emitted by hand because setCurrentIndex does not emit it, and the window reacts
    // to that signal.
    firmy->setCurrentIndex(2);
    emit firmy->activated(2);
    ASSERT_EQ(kopie->count(), 2);
    // Of Mazury's two backups the newer one, from 2008-11-03, sits last and is preselected. Its
    // entry is the date, two spaces and the archive extension.
    EXPECT_EQ(kopie->currentIndex(), 1);
    EXPECT_EQ(kopie->currentText(), "3.11.2008 14:30:00  zip");
    EXPECT_EQ(Element<QLabel>(okno, "labDataCzas")->text(), "3.11.2008 14:30:00");
    EXPECT_EQ(Element<QLabel>(okno, "L_DaneProg")->text(), "Morvanta PRO 2.1");
    // Changing the company clears the acceptance tick, so data accepted for one company never
    // carries over to another.
    EXPECT_FALSE(akceptacja->isChecked());

    akceptacja->click();
    kopie->setCurrentIndex(0);
    emit kopie->activated(0);
    EXPECT_EQ(Element<QLabel>(okno, "labDataCzas")->text(), "10.10.2008 09:05:00");
    // Choosing another backup of the same company clears the tick as well.
    EXPECT_FALSE(akceptacja->isChecked());

    Przycisk(okno, QString::fromUtf8("Wróć"))->click();
    EXPECT_EQ(okno.height(), 210);
}

// F6 in either path field opens the directory chooser, here routed to the script by
// TWyborKataloguSkryptu. The answer is written into that field.
TEST_F(GlownaQtKatalog, F6OtwieraWybórKatalogu) {
    TWyborKataloguSkryptu wybor(FSkrypt);
    TfGlowna okno;
    okno.show();
    WybierzZrodlo(okno, 2);
    auto* zrodlo = Element<QLineEdit>(okno, "edPathInnaLok");
    // The expected prompt and its answer must be queued before the key, since the chooser runs
    // during the wait that follows.
    FSkrypt.Oczekuj("Katalog", "Podaj katalog: Podaj katalog w którym jest kopia []", "/media/usb");
    Klawisz(zrodlo, Qt::Key_F6);
    okno.DoczekajKoncaPracy();
    EXPECT_EQ(zrodlo->text(), "/media/usb");

    auto* cel = Element<QLineEdit>(okno, "edPathRozpakuj");
    FSkrypt.Oczekuj("Katalog", "Podaj katalog: Podaj katalog do którego odtworzyć dane []", "/dane");
    Klawisz(cel, Qt::Key_F6);
    okno.DoczekajKoncaPracy();
    EXPECT_EQ(cel->text(), "/dane");
}

// Start with an empty source path shows a message and moves the focus to the empty field. Start is
// given the focus first, so the check proves the focus was moved and not just left there.
TEST_F(GlownaQtKatalog, PustaŚcieżkaDostajeFokus) {
    TfGlowna okno;
    okno.show();
    okno.activateWindow();
    // The focus checks need the window to be active, because QApplication::focusWidget reports
    // nothing while no window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    WybierzZrodlo(okno, 2);
    Przycisk(okno, "Start")->setFocus();
    FSkrypt.Info("Podaj katalog źródłowy.");
    Przycisk(okno, "Start")->click();
    okno.DoczekajKoncaPracy();
    EXPECT_EQ(QApplication::focusWidget(), Element<QLineEdit>(okno, "edPathInnaLok"));
    EXPECT_EQ(okno.height(), 210);
}

// Enter from any control presses the page's default button, Escape its
// cancel button; the refused restore leaves the focus on the acceptance box,
// where the space bar ticks it.
TEST_F(GlownaQtKatalog, EnterIEscapeStronIFokusNaAkceptacji) {
    testy::ZapiszKopie(FProgram / "Kopia/Arch01/2008_10", "Mazury", "Mazury", "2008-10-10 9:05");
    TfGlowna okno;
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    WybierzZrodlo(okno, 1);
    FSkrypt.Info("Znaleziono kopię jednej firmy.");
    // Return on a radio button presses the default button of the first page, Start.
    Klawisz(Element<QGroupBox>(okno, "rgRodzKopii")->findChildren<QRadioButton*>().at(1), Qt::Key_Return);
    okno.DoczekajKoncaPracy();
    ASSERT_EQ(okno.height(), 412);

    auto* akceptacja = Element<QCheckBox>(okno, "cbAccept");
    FSkrypt.Info("Zaakceptuj dane firmy.");
    // Enter on the company list presses Odtwórz, which refuses because nothing is accepted yet.
    Klawisz(Element<QComboBox>(okno, "cmbKopie"), Qt::Key_Enter);
    okno.DoczekajKoncaPracy();
    EXPECT_EQ(QApplication::focusWidget(), akceptacja);
    Nacisnij(QApplication::focusWidget(), Qt::Key_Space, " ");
    EXPECT_TRUE(akceptacja->isChecked());

    // Escape on the second page goes back to the first and leaves the window open. On the first
    // page, Escape closes it.
    Klawisz(akceptacja, Qt::Key_Escape);
    EXPECT_EQ(okno.height(), 210);
    EXPECT_TRUE(okno.isVisible());
    Klawisz(Element<QGroupBox>(okno, "rgRodzKopii")->findChildren<QRadioButton*>().at(1), Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

// A value too long for its label is drawn smaller, and past that cut with
// "…" and whole in its tooltip: the licence number can always be read.
TEST_F(GlownaQtKatalog, DlugaWartoscDajeSiePrzeczytac) {
    // Of the two licence names, the first fits once the font is smaller; the second is too long
    // even then.
    struct TPrzypadek {
        const char* Licencja;
        bool Calosc;  // shown whole, in a smaller face
    } przypadki[] = {
        {"Biuro Rachunkowe „Bilans” Łódź", true},
        {"Spółdzielnia Mieszkaniowa i Biuro Rachunkowe „Bilans” w Łodzi, oddział Bałuty", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Licencja);
        testy::TKatalogTymczasowy kopie;
        // FIRMA.ini beside FIRMA.zip is read as that archive's description.
        testy::ZapiszPlik(kopie / "FIRMA.zip", "PK\x05\x06");
        testy::ZapiszPlik(kopie / "FIRMA.ini", testy::Opis({{"IloscDysk", "1"},
                                                            {"NazwaSkr", "Firma"},
                                                            {"PodKatalog", "FIRMA"},
                                                            {"Id", "7"},
                                                            {"Czas", "2008-11-03 9:05"},
                                                            {"ProgramName", "MORVANTA_SQL"},
                                                            {"Wersja", "2.1"},
                                                            {"LicencjaNazwa", p.Licencja},
                                                            {"LicencjaNr", "48213"},
                                                            {"ArchiveExt", "zip"}}));
        TfGlowna okno;
        okno.show();
        WybierzZrodlo(okno, 2);
        Element<QLineEdit>(okno, "edPathInnaLok")->setText(QString::fromStdString(kopie.Sciezka()));
        // setText does not emit textEdited, so the test emits it itself, as a user's edit would.
        emit Element<QLineEdit>(okno, "edPathInnaLok")->textEdited(QString::fromStdString(kopie.Sciezka()));
        FSkrypt.Info("Znaleziono kopię jednej firmy.");
        Przycisk(okno, "Start")->click();
        okno.DoczekajKoncaPracy();

        const auto* licencja = Element<QLabel>(okno, "L_DaneLic");
        const QString pelna = QString::fromUtf8(p.Licencja) + ", Nr = 48213";
        // In both cases the drawn text fits the label's width, and the font never shrinks below 9
        // pixels.
        EXPECT_LE(QFontMetrics(licencja->font()).horizontalAdvance(licencja->text()), licencja->width());
        EXPECT_GE(licencja->font().pixelSize(), 9);
        if (p.Calosc) {
            EXPECT_EQ(licencja->text(), pelna);
            EXPECT_TRUE(licencja->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(licencja->text().endsWith(QChar(0x2026))) << licencja->text().toStdString();
            EXPECT_EQ(licencja->toolTip(), pelna);
        }
    }
}

// "Cofnij ostatnie odtworzenie" sits in the destination group's free row,
// clear of every other control, and is on only for a company whose database
// has a kept version. Confirmed, it puts that version back on the worker,
// with the buttons off meanwhile, and stays on for the version it replaced.
TEST_F(GlownaQtKatalog, CofniecieOdtworzeniaDlaFirmyZZachowanaWersja) {
    testy::ZapiszKopie(FProgram / "Kopia/Arch01/2008_10", "Mazury", "Mazury", "2008-10-10 9:05");
    testy::ZapiszKopie(FProgram / "Kopia/Arch01/2008_10", "Lodz", "Lodz", "2008-10-10 9:05");
    std::filesystem::create_directory(FProgram / "BAZA");
    const std::string baza = FProgram / "BAZA/Mazury.gdb";
    // The version a restore kept, as the restore keeps it.
    testy::ZapiszPlik(baza, "sprzed odtworzenia");
    {
        // Builds a kept version the way a restore does: the old file is written, a TZachowanieBazy
        // is made, the new file is renamed over the old, and the result is confirmed. The block
        // ends the object's life before the window starts.
        TZachowanieBazy zachowanie(TKatalogDocelowy(FProgram / "BAZA"), "Mazury.gdb", 2);
        testy::ZapiszPlik(baza + ".nowa", "po odtworzeniu");
        std::filesystem::rename(baza + ".nowa", baza);
        zachowanie.Zatwierdz();
    }
    // ZachowaneWersje lists the kept copies of baza. The only one is used in the expected question
    // and message below.
    const std::string zachowana = NazwaPliku(ZachowaneWersje(baza).at(0));
    TfGlowna okno;
    okno.show();
    WybierzZrodlo(okno, 1);
    FSkrypt.Info("Znaleziono kopię 2 firm.");
    Przycisk(okno, "Start")->click();
    okno.DoczekajKoncaPracy();
    ASSERT_EQ(okno.height(), 412);

    auto* cofnij = Element<QPushButton>(okno, "btnCofnijOdtworzenie");
    ASSERT_NE(cofnij, nullptr);
    EXPECT_TRUE(cofnij->isVisible());
    // The caption must fit with at least 8 pixels to spare.
    EXPECT_LT(QFontMetrics(cofnij->font()).horizontalAdvance(cofnij->text()), cofnij->width() - 8);
    const QRect miejsce(cofnij->mapTo(&okno, QPoint(0, 0)), cofnij->size());
    // Every other visible widget of this window is checked for overlap with the button. Its
    // ancestors are skipped because they contain it by nature, and widgets in other windows are
    // skipped because their coordinates do not compare.
    for (auto* inny : okno.findChildren<QWidget*>()) {
        if (inny == cofnij || !inny->isVisible() || inny->isAncestorOf(cofnij) || inny->window() != &okno)
            continue;
        const QRect jego(inny->mapTo(&okno, QPoint(0, 0)), inny->size());
        EXPECT_FALSE(miejsce.intersects(jego)) << inny->metaObject()->className() << " "
                                               << inny->objectName().toStdString();
    }
    auto* firmy = Element<QComboBox>(okno, "cmbKopie");
    ASSERT_EQ(firmy->itemText(0), "Lodz");
    // Lodz, preselected first, has no kept version, so the button is off. Choosing Mazury turns it
    // on.
    EXPECT_FALSE(cofnij->isEnabled());
    firmy->setCurrentIndex(1);
    emit firmy->activated(1);
    ASSERT_TRUE(cofnij->isEnabled());

    bool wylaczonyPodczasPracy = false;
    FSkrypt
        .Pytanie("Czy przywrócić bazę firmy Mazury w wersji sprzed odtworzenia z " + CzasZachowanej(zachowana) +
                     " (plik " + zachowana +
                     ")?^Obecna baza firmy zostanie zachowana, więc także to przywrócenie można cofnąć.",
                 "&Tak")
        .Info("Przywrócono wersję pliku Mazury.gdb sprzed odtworzenia (" + zachowana + ").")
        .Potem([&] {
            // The script's callback runs while the work is still going, so the widget state is
            // read on the GUI thread through NaWatkuGui.
            NaWatkuGui([&] {
                wylaczonyPodczasPracy = !cofnij->isEnabled() && !Przycisk(okno, QString::fromUtf8("Odtwórz"))->isEnabled();
            });
        });
    cofnij->click();
    okno.DoczekajKoncaPracy();
    EXPECT_TRUE(wylaczonyPodczasPracy);
    EXPECT_EQ(testy::CzytajPlik(baza), "sprzed odtworzenia");
    // The version that was just replaced has itself been kept, so the undo button stays on.
    EXPECT_TRUE(cofnij->isEnabled());
}

// While a handler's work runs the window refuses to close and a second click
// starts nothing; a flow that closes the window closes it once it has ended.
TEST_F(GlownaQtKatalog, PodczasPracyOknoNieZamykaSie) {
    testy::ZapiszKopie(FProgram / "Kopia/Arch01/2008_10", "Mazury", "Mazury", "2008-10-10 9:05");
    TfGlowna okno;
    okno.show();
    WybierzZrodlo(okno, 1);
    bool pracowalo = false;
    bool zamkniete = true;
    // Inside the work, close is refused and a second Start is ignored. If that click started a
    // flow, its message would be unscripted and TearDown would report it.
    FSkrypt.Info("Znaleziono kopię jednej firmy.").Potem([&] {
        NaWatkuGui([&] {
            pracowalo = okno.Pracuje();
            zamkniete = okno.close();
            Przycisk(okno, "Start")->click();
        });
    });
    Przycisk(okno, "Start")->click();
    okno.DoczekajKoncaPracy();
    EXPECT_TRUE(pracowalo);
    EXPECT_FALSE(zamkniete);
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.height(), 412);

    Przycisk(okno, QString::fromUtf8("Wróć"))->click();
    std::filesystem::remove(FProgram / "baza.set");
    FSkrypt.Info("Niewłaściwe miejsce uruchomienia programu. Nie można znależć katalogu danych.^"
                 "Program zostanie zakończony.");
    Przycisk(okno, "Start")->click();
    okno.DoczekajKoncaPracy();
    // The failing flow closes the window only after its message has been shown and the flow has
    // ended.
    EXPECT_FALSE(okno.isVisible());
}

}  // namespace
}  // namespace ramvel
