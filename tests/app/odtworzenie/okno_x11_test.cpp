// The main window in a real window system: an X server with a window manager,
// which scripts/testy.sh starts for the tests (RAMVEL_EKRAN_TESTOW). While the
// server restores a backup for seconds, the window's thread keeps answering,
// and the restore's progress window is on screen with the server's lines
// drawn, on the first restore and on the next one in the same program run.
// The user's Escape in a progress window, answered late or taken by the ZIP
// extraction itself, and the program told to end while it restores.
// Messages are scripted; every other window is the program's own, and so is
// the progress window's question "Czy na pewno przerwać?".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/forma_glowna.h"
#include "app/qt/glowna_qt.h"
#include "db/uzytkownik_bazy.h"
#include "files/sciezki.h"
#include "narzedzia_firebirda.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/kopie_baz.h"
#include "odtworzenie/program_odtwarzania.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"
#include "platform/zakonczenie.h"
#include "ui/qt/front_qt.h"
#include "ui/qt/okno_komunikat.h"
#include "ui/qt/watek_gui.h"
#include "ui/qt/postep_op.h"
#include "ui/skrypt/raport_skryptu.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel::testy {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kJednaFirma = "Znaleziono kopię jednej firmy.";
constexpr const char* kUdane = "Odtworzenie z kopii wykonano poprawnie.";

std::string EkranTestow() {
    for (const char* zmienna : {"RAMVEL_EKRAN_TESTOW", "DISPLAY"})
        if (const char* ekran = std::getenv(zmienna); ekran && *ekran)
            return ekran;
    return {};
}

// The program's application on the X server, with the program's font and its
// Qt windows installed; made once, never destroyed (Qt's statics may go first).
void AplikacjaX11() {
    static QApplication* aplikacja = [] {
        setenv("DISPLAY", EkranTestow().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char nazwa[] = "testy_app_okno_x11";
        static char* argv[] = {nazwa, nullptr};
        auto* a = new QApplication(argc, argv);
        QFont czcionka(QStringLiteral("DejaVu Sans"));
        czcionka.setPixelSize(11);
        QApplication::setFont(czcionka);
        InstalujFrontQt();
        return a;
    }();
    (void)aplikacja;
}

// Dark pixels in the label's place on the screen, as the X server holds it:
// the text was drawn there, not only set.
bool TekstNaEkranie(const QLabel& etykieta) {
    const QPoint miejsce = etykieta.mapToGlobal(QPoint(0, 0));
    const QImage obraz =
        etykieta.screen()->grabWindow(0, miejsce.x(), miejsce.y(), etykieta.width(), etykieta.height()).toImage();
    int ciemne = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            ciemne += qGray(obraz.pixel(x, y)) < 90;
    return ciemne >= 20;
}

// What the GUI thread did while a handler's work ran on the worker.
struct TObserwacja {
    qint64 NajdluzszaPrzerwaMs = 0;  // between two rounds of its event loop
    qint64 CzasPracyMs = 0;
    // The texts of progress windows seen exposed with their text on screen.
    std::set<std::string> TekstyNaEkranie;
    // From the first to the last moment a progress window was seen exposed.
    qint64 CzasOknaPostepuMs = 0;
};

TObserwacja Obserwuj(TfGlowna& okno) {
    TObserwacja wynik;
    QElapsedTimer praca, odOstatniego, odOkna, odZrzutu;
    praca.start();
    odOstatniego.start();
    QTimer zegar;
    zegar.setInterval(10);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        wynik.NajdluzszaPrzerwaMs = std::max(wynik.NajdluzszaPrzerwaMs, odOstatniego.elapsed());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* postep = qobject_cast<TfPostepOp*>(w);
            if (!postep || !postep->isVisible() || !postep->windowHandle() || !postep->windowHandle()->isExposed())
                continue;
            if (!odOkna.isValid())
                odOkna.start();
            wynik.CzasOknaPostepuMs = odOkna.elapsed();
            // A look at the screen now and then: the look itself costs the
            // loop a few milliseconds.
            if (!odZrzutu.isValid() || odZrzutu.elapsed() >= 100) {
                odZrzutu.start();
                if (TekstNaEkranie(*postep->L_Opis))
                    wynik.TekstyNaEkranie.insert(postep->L_Opis->text().toStdString());
            }
        }
        odOstatniego.restart();
    });
    zegar.start();
    okno.DoczekajKoncaPracy();
    wynik.CzasPracyMs = praca.elapsed();
    return wynik;
}

template <class T>
T* Element(QWidget& okno, const char* nazwa) {
    T* element = okno.findChild<T*>(nazwa);
    EXPECT_NE(element, nullptr) << nazwa;
    return element;
}

// The messages of the script, but the progress window's question as the
// program shows it (a Qt window whose loop runs inside the progress window),
// and every message once the program is told to end.
class TKomunikatyZPytaniemQt : public IKomunikaty {
public:
    TKomunikatyZPytaniemQt() : FSkryptu(&Komunikaty()) { UstawKomunikaty(this); }
    ~TKomunikatyZPytaniemQt() override { UstawKomunikaty(FSkryptu); }
    TKomPrzycisk Pokaz(const std::string& tresc, const std::vector<TKomPrzycisk>& przyciski, TKomPrzycisk domyslny,
                       TKomRodzaj rodzaj) override {
        if (tresc == kPytanieOPrzerwanie) {
            ++Pytania;
            return FQt.Pokaz(tresc, przyciski, domyslny, rodzaj);
        }
        if (ZakonczenieZadane())
            return FQt.Pokaz(tresc, przyciski, domyslny, rodzaj);
        return FSkryptu->Pokaz(tresc, przyciski, domyslny, rodzaj);
    }
    std::atomic<int> Pytania = 0;

private:
    IKomunikaty* FSkryptu;
    TKomunikatyQt FQt;
};

// The program's progress windows with a pause point the test controls: the
// worker that shows the first window whose text begins with `tekst` runs
// `wGui` on the GUI thread and then waits for `dalej`. For the shared ZIP
// window (no text) the point is its first entry, when the extraction watches
// Escape already.
class TPostepyZPauza : public IPostepy {
public:
    TPostepyZPauza(std::string tekst, std::function<void()> wGui, std::shared_future<void> dalej)
        : FTekst(std::move(tekst)), FWGui(std::move(wGui)), FDalej(std::move(dalej)), FPoprzednie(&Postepy()) {
        UstawPostepy(this);
    }
    ~TPostepyZPauza() override { UstawPostepy(FPoprzednie); }

    std::unique_ptr<IPostep> Utworz(const std::string& tekst, int64_t maksGlowny, int64_t maksDodatkowy,
                                    bool przerywalny, bool animacja, const std::string& tytul) override {
        auto okno = FPoprzednie->Utworz(tekst, maksGlowny, maksDodatkowy, przerywalny, animacja, tytul);
        const bool wybrane = tekst.rfind(FTekst, 0) == 0;
        return std::make_unique<TOkno>(*this, std::move(okno), wybrane && !FTekst.empty(), wybrane && FTekst.empty());
    }

private:
    class TOkno : public IPostep {
    public:
        TOkno(TPostepyZPauza& postepy, std::unique_ptr<IPostep> okno, bool poPokazaniu, bool naWpisie)
            : FPostepy(postepy), FOkno(std::move(okno)), FPoPokazaniu(poPokazaniu), FNaWpisie(naWpisie) {}
        void UstawTekst(const std::string& tekst) override { FOkno->UstawTekst(tekst); }
        void UstawPozycje(int64_t pozycja) override { FOkno->UstawPozycje(pozycja); }
        void UstawMaks(int64_t maks) override {
            FOkno->UstawMaks(maks);
            if (FNaWpisie)
                FPostepy.Pauza();
        }
        void UstawMaksDodatkowy(int64_t maks) override { FOkno->UstawMaksDodatkowy(maks); }
        void UstawPrzerywalny(bool przerywalny) override { FOkno->UstawPrzerywalny(przerywalny); }
        void Pokaz() override {
            FOkno->Pokaz();
            if (FPoPokazaniu)
                FPostepy.Pauza();
        }
        void Zamknij() override { FOkno->Zamknij(); }
        bool Przerwano() const override { return FOkno->Przerwano(); }
        void TylkoCzekanie() override { FOkno->TylkoCzekanie(); }

    private:
        TPostepyZPauza& FPostepy;
        std::unique_ptr<IPostep> FOkno;
        bool FPoPokazaniu, FNaWpisie;
    };

    void Pauza() {
        if (FByla.exchange(true))
            return;
        NaWatkuGui(FWGui);
        // What wGui posted is handled before this returns.
        NaWatkuGui([] {});
        FDalej.wait();
    }

    std::string FTekst;
    std::function<void()> FWGui;
    std::shared_future<void> FDalej;
    IPostepy* FPoprzednie;
    std::atomic<bool> FByla = false;
};

// The visible progress window whose text begins with `tekst` (any, for '').
TfPostepOp* OknoPostepu(const std::string& tekst) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* okno = qobject_cast<TfPostepOp*>(w);
            okno && okno->isVisible() && okno->L_Opis->text().toStdString().rfind(tekst, 0) == 0)
            return okno;
    return nullptr;
}

// Escape as the user types it: queued, handled by whatever loop runs.
void WyslijEscape(QWidget* okno) {
    QCoreApplication::postEvent(okno, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(okno, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

// The verdict of a restore the user stopped before anything changed.
std::string WerdyktPrzerwania(const TProgramOdtwarzania& program, bool serwerKonczySam = false) {
    std::string werdykt = "Odtworzenie z kopii nie powiodło się.^Odtwarzanie przerwano na żądanie użytkownika. "
                          "Niczego nie zmieniono: katalog docelowy " + program.Baza() +
                          " jest taki jak przed odtwarzaniem, w bazie systemowej niczego nie zarejestrowano.";
    if (serwerKonczySam)
        werdykt += "^Serwer bazy danych sam dokończy rozpoczętą dearchiwizację w katalogu roboczym " +
                   program.Rozpakowanie() + "; nie zmieni to niczego w katalogu docelowym.";
    return werdykt;
}

// A key typed as the user types it: into whatever window the window manager
// has given the focus, not to a window the test names.
void WpiszKlawisz(const char* klawisz) {
    const std::string polecenie =
        "xdotool key --clearmodifiers " + std::string(klawisz) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(polecenie.c_str()), 0) << polecenie;
}

class OknoWSystemieOkien : public testing::Test {
protected:
    void SetUp() override {
        if (EkranTestow().empty()) {
            if (WCI())
                FAIL() << "brak ekranu testów (CI=true): scripts/testy.sh uruchamia Xvfb i openbox";
            GTEST_SKIP() << "brak ekranu (RAMVEL_EKRAN_TESTOW, DISPLAY): scripts/testy.sh uruchamia Xvfb i openbox";
        }
        CzekajNaSerwer(5000);
        RAMVEL_WYMAGAJ_SERWERA();
        AplikacjaX11();
        FSkrypt = std::make_unique<TSkrypt>();
    }
    void TearDown() override {
        if (FSkrypt) {
            EXPECT_THAT(FSkrypt->Bledy(), IsEmpty());
        }
    }

    std::unique_ptr<TSkrypt> FSkrypt;
};

// The main window on the screen, on page 1 with the automatic backups chosen.
void PokazOkno(TfGlowna& okno) {
    okno.show();
    QElapsedTimer czekanie;
    czekanie.start();
    while (!(okno.windowHandle() && okno.windowHandle()->isExposed()) && czekanie.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(okno.windowHandle()->isExposed());
    okno.activateWindow();
    Element<QGroupBox>(okno, "rgRodzKopii")->findChildren<QRadioButton*>().at(kKopiaAutomatyczna)->click();
}

TEST_F(OknoWSystemieOkien, OknoOdpowiadaAOknoOdtwarzaniaPokazujeSerwer) {
    TProgramOdtwarzania program(DdlBazySystemowej());
    ZapiszKopie(program.Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    // The program finds its password beside baza.set, as it does when installed.
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    // The second restore replaces the first one's database; keeping no
    // version leaves the verdict without a file name that holds the time.
    TPlikIni(PlikUstawien()).Zapisz("USTAWIENIA", "ZachowanychWersji", "0");

    TfGlowna okno;
    PokazOkno(okno);

    for (int przebieg = 1; przebieg <= 2; ++przebieg) {
        SCOPED_TRACE("odtworzenie " + std::to_string(przebieg));
        FSkrypt->Info(kJednaFirma);
        Element<QPushButton>(okno, "btnStart")->click();
        okno.DoczekajKoncaPracy();
        ASSERT_TRUE(Element<QWidget>(okno, "panOdtworz")->isVisible());
        Element<QCheckBox>(okno, "cbAccept")->click();
        if (przebieg == 2)
            FSkrypt->Pytanie("Odtworzenie bazy FIRMA z kopii spowoduje zastąpienie aktualnych danych \r\nw bazie "
                             "FIRMA danymi z kopii.\r\nZalecane jest aby wykonać kopię danych odtwarzanej firmy."
                             "\r\nCzy została wykonana kopia bazy FIRMA?",
                             "&Tak");
        FSkrypt->Info(kUdane);
        Element<QPushButton>(okno, "btnOdtworz")->click();
        ASSERT_TRUE(okno.Pracuje());
        const TObserwacja obserwacja = Obserwuj(okno);

        // A restore long enough to show the difference: a GUI thread that
        // did the work itself would stand still for all of it, five times
        // the bound below at the least (on a quiet machine the restore takes
        // under two seconds).
        EXPECT_GE(obserwacja.CzasOknaPostepuMs, 1000);
        EXPECT_LT(obserwacja.NajdluzszaPrzerwaMs, 200);
        std::printf("odtworzenie %d: praca %lld ms, okna postępu %lld ms, najdłuższa przerwa pętli %lld ms\n",
                    przebieg, static_cast<long long>(obserwacja.CzasPracyMs),
                    static_cast<long long>(obserwacja.CzasOknaPostepuMs),
                    static_cast<long long>(obserwacja.NajdluzszaPrzerwaMs));
        EXPECT_THAT(obserwacja.TekstyNaEkranie, Contains(HasSubstr("gbak")));
        EXPECT_TRUE(Element<QWidget>(okno, "panRodzKopii")->isVisible());
        EXPECT_TRUE(okno.isVisible());
    }
}

// Escape in the progress window of the database restore and of the backup
// check: the question opens, the work goes on and ends while it is open. The
// question closes with the work (no crash: the window is not destroyed while
// the question's loop runs in it), one verdict follows, one log line, and
// nothing is left for a late answer.
TEST_F(OknoWSystemieOkien, EscapeIPoznaOdpowiedzWOknieBazy) {
    struct {
        const char* Opis;
        const char* Okno;
        bool Sprawdzenie;
    } const przypadki[] = {
        {"odtworzenie", "Dearchiwizacja bazy firmy: FIRMA", false},
        {"sprawdzenie kopii", "Sprawdzanie kopii bazy: FIRMA", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TProgramOdtwarzania program(DdlBazySystemowej());
        ZapiszKopie(program.Arch(1) + "/2008_10", {},
                    ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
        TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
        TRaportySkryptu raporty(*FSkrypt);
        TKomunikatyZPytaniemQt komunikaty;
        std::promise<void> otwarte;
        TPostepyZPauza postepy(p.Okno, [&] { WyslijEscape(OknoPostepu(p.Okno)); }, otwarte.get_future().share());

        TfGlowna okno;
        PokazOkno(okno);
        FSkrypt->Info(kJednaFirma);
        Element<QPushButton>(okno, "btnStart")->click();
        okno.DoczekajKoncaPracy();
        ASSERT_TRUE(Element<QWidget>(okno, "panOdtworz")->isVisible());

        QPointer<TOknoKomunikat> pytanie;
        bool bylo = false;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            if (bylo)
                return;
            pytanie = qobject_cast<TOknoKomunikat*>(QApplication::activeModalWidget());
            if (pytanie) {
                bylo = true;
                otwarte.set_value();
            }
        });
        zegar.start(10);
        if (p.Sprawdzenie) {
            Element<QPushButton>(okno, "btnSprawdz")->click();
        } else {
            Element<QCheckBox>(okno, "cbAccept")->click();
            FSkrypt->Info(kUdane);
            Element<QPushButton>(okno, "btnOdtworz")->click();
        }
        okno.DoczekajKoncaPracy();
        zegar.stop();

        EXPECT_TRUE(bylo);
        EXPECT_EQ(komunikaty.Pytania, 1);
        // The late answer finds nothing to answer.
        EXPECT_TRUE(pytanie.isNull() || !pytanie->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (p.Sprawdzenie) {
            ASSERT_EQ(raporty.Pokazane().size(), 1u);
            EXPECT_THAT(raporty.Pokazane()[0], HasSubstr("FIRMA"));
        } else {
            EXPECT_TRUE(PlikIstnieje(program.Baza() + "/FIRMA.fdb"));
        }
        EXPECT_EQ(program.LinieDziennika().size(), 1u);
        EXPECT_TRUE(okno.isVisible());
    }
}

// Escape in the ZIP extraction's window: the extraction stops on it
// ("Rezygnacja użytkownika"), and that stop is the answer: no question is
// asked, none is left after the one verdict, which says the user stopped it.
TEST_F(OknoWSystemieOkien, EscapeWRozpakowaniuZipNieZostawiaPytania) {
    TProgramOdtwarzania program(DdlBazySystemowej());
    ZapiszKopie(program.Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    TKomunikatyZPytaniemQt komunikaty;
    std::promise<void> dalej;
    dalej.set_value();
    TPostepyZPauza postepy("", [] { WyslijEscape(OknoPostepu("")); }, dalej.get_future().share());

    TfGlowna okno;
    PokazOkno(okno);
    FSkrypt->Info(kJednaFirma);
    Element<QPushButton>(okno, "btnStart")->click();
    okno.DoczekajKoncaPracy();
    Element<QCheckBox>(okno, "cbAccept")->click();
    FSkrypt->Blad(WerdyktPrzerwania(program));
    Element<QPushButton>(okno, "btnOdtworz")->click();
    okno.DoczekajKoncaPracy();
    QCoreApplication::processEvents();

    EXPECT_EQ(komunikaty.Pytania, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TOknoKomunikat*>(w) && w->isVisible());
    EXPECT_FALSE(PlikIstnieje(program.Baza() + "/FIRMA.fdb"));
    EXPECT_EQ(program.LinieDziennika().size(), 1u);
}

// The program told to end (what SIGTERM does) while the server restores: the
// restore stops as if cancelled, no message waits for an answer, the window
// closes, the destination is as before and the run has its log line.
TEST_F(OknoWSystemieOkien, ZakonczenieWTrakcieOdtwarzania) {
    TProgramOdtwarzania program(DdlBazySystemowej());
    ZapiszKopie(program.Arch(1) + "/2008_10", {},
                ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
    TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
    TKomunikatyZPytaniemQt komunikaty;
    TfGlowna okno;
    std::promise<void> dalej;
    dalej.set_value();
    TPostepyZPauza postepy("Dearchiwizacja bazy firmy", [&] {
        ZadajZakonczenia(SIGTERM);
        okno.ZakonczNaSygnal();
    }, dalej.get_future().share());
    struct TZapomnij {
        ~TZapomnij() { ZapomnijZakonczenie(); }
    } zapomnij;

    PokazOkno(okno);
    FSkrypt->Info(kJednaFirma);
    Element<QPushButton>(okno, "btnStart")->click();
    okno.DoczekajKoncaPracy();
    Element<QCheckBox>(okno, "cbAccept")->click();
    QElapsedTimer czas;
    czas.start();
    Element<QPushButton>(okno, "btnOdtworz")->click();
    okno.DoczekajKoncaPracy();
    QCoreApplication::processEvents();

    EXPECT_LT(czas.elapsed(), 5000);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(PlikIstnieje(program.Baza() + "/FIRMA.fdb"));
    const std::vector<std::string> linie = program.LinieDziennika();
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_THAT(linie[0], HasSubstr("niepowodzenie"));
}

// Escape typed at the keyboard while a restore's progress window is up, in
// every phase: the window has the focus without a click, so the key asks
// "Czy na pewno przerwać?" (the ZIP extraction takes it as its stop at once);
// "Tak" stops the restore there. The destination stays as it was, nothing is
// registered, one verdict says the user stopped it, one log line.
TEST_F(OknoWSystemieOkien, EscapeZKlawiaturyZatrzymujeOdtwarzanieWKazdejFazie) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        if (WCI())
            FAIL() << "brak xdotool (CI=true): scripts/zaleznosci.sh go instaluje";
        GTEST_SKIP() << "brak xdotool: scripts/zaleznosci.sh go instaluje";
    }
    const struct {
        const char* Opis;
        const char* Okno;  // the text the window begins with; '' for the ZIP extraction's
        bool Pyta;
        bool SerwerKonczySam;
    } przypadki[] = {
        {"rozpakowanie", "", false, false},
        {"serwer", "Dearchiwizacja bazy firmy: FIRMA", true, true},
        {"kopiowanie", "Kopiowanie pliku FIRMA.fdb", true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TProgramOdtwarzania program(DdlBazySystemowej());
        ZapiszKopie(program.Arch(1) + "/2008_10", {},
                    ZipKopii({{"FIRMA.gbk", DlugaKopiaBazyFirmy()}, {"FIRMA.ini", OpisKopii({})}}));
        TZmiennaSrodowiska bezHasla(kZmiennaHaslaBazy, nullptr);
        TKomunikatyZPytaniemQt komunikaty;
        // The worker waits in the chosen window until the key has done its work.
        std::promise<void> dalej;
        TPostepyZPauza postepy(p.Okno, [] {}, dalej.get_future().share());

        TfGlowna okno;
        PokazOkno(okno);
        FSkrypt->Info(kJednaFirma);
        Element<QPushButton>(okno, "btnStart")->click();
        okno.DoczekajKoncaPracy();
        ASSERT_TRUE(Element<QWidget>(okno, "panOdtworz")->isVisible());
        Element<QCheckBox>(okno, "cbAccept")->click();
        FSkrypt->Blad(WerdyktPrzerwania(program, p.SerwerKonczySam));

        QElapsedTimer odPokazania, odKlawisza;
        bool zwolniony = false;
        bool kliknieto = false;
        bool aktywneOkno = false;
        const auto zwolnij = [&] {
            if (!zwolniony) {
                zwolniony = true;
                dalej.set_value();
            }
        };
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            if (!odKlawisza.isValid()) {
                TfPostepOp* postep = OknoPostepu(p.Okno);
                if (!postep || !postep->windowHandle() || !postep->windowHandle()->isExposed())
                    return;
                if (!odPokazania.isValid())
                    odPokazania.start();
                // Time for the window manager; no click, no wait for the focus.
                if (odPokazania.elapsed() < 500)
                    return;
                aktywneOkno = QApplication::activeWindow() == postep;
                WpiszKlawisz("Escape");
                odKlawisza.start();
                return;
            }
            if (!p.Pyta) {
                // The extraction reads the key when it goes on.
                if (odKlawisza.elapsed() >= 300)
                    zwolnij();
                return;
            }
            if (auto* pytanie = qobject_cast<TOknoKomunikat*>(QApplication::activeModalWidget());
                pytanie && !kliknieto) {
                for (QPushButton* przycisk : pytanie->Przyciski())
                    if (przycisk->text() == QStringLiteral("&Tak"))
                        przycisk->click();
                kliknieto = true;
                return;
            }
            // "Tak" has taken effect once the question's loop has returned
            // and hidden the window.
            if (kliknieto && !OknoPostepu(p.Okno))
                zwolnij();
            // A key that reached no window leaves the work waiting: let it end.
            if (odKlawisza.elapsed() >= 5000)
                zwolnij();
        });
        zegar.start(20);
        Element<QPushButton>(okno, "btnOdtworz")->click();
        okno.DoczekajKoncaPracy();
        zegar.stop();
        zwolnij();
        QCoreApplication::processEvents();
        std::printf("%s: od klawisza do końca pracy %lld ms\n", p.Opis,
                    static_cast<long long>(odKlawisza.isValid() ? odKlawisza.elapsed() : -1));

        EXPECT_TRUE(aktywneOkno);
        EXPECT_EQ(komunikaty.Pytania, p.Pyta ? 1 : 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(PlikIstnieje(program.Baza() + "/FIRMA.fdb"));
        const std::vector<std::string> linie = program.LinieDziennika();
        ASSERT_EQ(linie.size(), 1u);
        EXPECT_THAT(linie[0], HasSubstr("wynik=przerwano na żądanie użytkownika"));
        // Hidden, the progress window gave the focus back.
        EXPECT_TRUE(okno.isActiveWindow() || QApplication::activeWindow() == nullptr);
        EXPECT_TRUE(okno.isVisible());
    }
}

}  // namespace
}  // namespace ramvel::testy
