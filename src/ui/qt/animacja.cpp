/*
 * Draws the busy ring. A 100 ms timer advances the frame index modulo eight and repaints, and each
 * paint draws eight dots whose opacity falls with their distance behind the current frame.
 */
#include "ui/qt/animacja.h"

#include <QPainter>
#include <cmath>

namespace ramvel {

TAnimacja::TAnimacja(QWidget* rodzic) : QWidget(rodzic) {
    FZegar.setInterval(100);
    connect(&FZegar, &QTimer::timeout, this, &TAnimacja::NastepnaKlatka);
}

void TAnimacja::Uruchom(bool dziala) {
    if (dziala)
        FZegar.start();
    else
        FZegar.stop();
}

void TAnimacja::NastepnaKlatka() {
    FKlatka = (FKlatka + 1) % kLiczbaKlatek;
    // repaint paints at once rather than queueing, so a frame advanced by the owner shows even
    // while window messages are not running.
    repaint();
}

void TAnimacja::paintEvent(QPaintEvent*) {
    QPainter malarz(this);
    malarz.setRenderHint(QPainter::Antialiasing);
    const QPointF srodek(width() / 2.0, height() / 2.0);
    // Subtracting 2 keeps the dots, of radius 1.6, inside the widget.
    const double promien = std::min(width(), height()) / 2.0 - 2.0;
    const QColor kolor = palette().color(QPalette::WindowText);
    for (int i = 0; i < kLiczbaKlatek; ++i) {
        const double kat = 2 * M_PI * i / kLiczbaKlatek;
        // The dots fade behind the dark one, so the ring seems to turn.
        const int za = (FKlatka - i + kLiczbaKlatek) % kLiczbaKlatek;
        QColor kropka = kolor;
        // 0 steps behind gives alpha 1.0; 7 steps gives 1.0 - 0.8 = 0.2.
        kropka.setAlphaF(1.0 - 0.8 * za / (kLiczbaKlatek - 1));
        malarz.setPen(Qt::NoPen);
        malarz.setBrush(kropka);
        // Angle 0 lies at the top, and the negated cosine sends the dots round clockwise.
        malarz.drawEllipse(srodek + QPointF(promien * std::sin(kat), -promien * std::cos(kat)), 1.6, 1.6);
    }
}

}  // namespace ramvel
