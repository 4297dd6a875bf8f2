#include "ui/qt/okno_glowne.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ramvel {
namespace {

QPointer<QWidget>& Glowne() {
    static QPointer<QWidget> okno;
    return okno;
}

}  // namespace

void UstawOknoGlowne(QWidget* okno) { Glowne() = okno; }

QWidget* OknoGlowne() { return Glowne().data(); }

void UmiescNaEkranie(QWidget* okno) {
    const QScreen* ekran = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect obszar = ekran->availableGeometry();
    // The frame the window manager put around it; before the first show it
    // is not known yet, and the title bar is what counts at the bottom.
    const QRect ramka = okno->frameGeometry();
    const QRect klient = okno->geometry();
    const int gora = klient.top() - ramka.top();
    const int lewa = klient.left() - ramka.left();
    const int dol = ramka.bottom() - klient.bottom();
    const int prawa = ramka.right() - klient.right();
    const int szerokosc = klient.width() + lewa + prawa;
    const int wysokosc = klient.height() + gora + dol;

    int x = ramka.left();
    int y = ramka.top();
    if (x + szerokosc > obszar.left() + obszar.width())
        x = obszar.left() + obszar.width() - szerokosc;
    if (y + wysokosc > obszar.top() + obszar.height())
        y = obszar.top() + obszar.height() - wysokosc;
    x = std::max(x, obszar.left());
    y = std::max(y, obszar.top());
    if (x != ramka.left() || y != ramka.top())
        okno->move(x, y);
}

}  // namespace ramvel
