#pragma once
// The program's main window as the other windows see it: their owner, so that
// the window manager keeps them above it (a click on the main window must not
// bury a progress window or a question under it), and the screen they keep to.
class QWidget;

namespace ramvel {

// Set by the main window for its lifetime; null otherwise (tests of one window).
void UstawOknoGlowne(QWidget* okno);
QWidget* OknoGlowne();

// Moves a window shown or about to be shown so that it lies, frame included,
// inside its screen's available area (no panel over it), as far as its size
// lets it: up and left first where it runs past the bottom or the right.
void UmiescNaEkranie(QWidget* okno);

}  // namespace ramvel
