#pragma once
// The small window that says the program waits for another workstation: shown while a
// wait for another workstation's lock lasts longer than a moment (a start that waits
// for a repair or a year change going on elsewhere, work on the whole data folder), so
// that nobody takes the quiet program for a crashed one. It has no buttons and takes
// no input; it goes when the wait ends.
#include <QWidget>

class QLabel;

class frmSperrwarten : public QWidget {
 public:
  frmSperrwarten();

  QLabel* lblText = nullptr;
};

// The window's text.
QString Sperrwarten_Text();
// The slot of the lock waits (startup/Dateisperre.h, gSperrwarten): true shows the window
// (the first time painted at once, as the program serves no events while it waits),
// false removes it.
void Sperrwarten_anzeigen(bool wartet);
// The shown window, or nullptr.
frmSperrwarten* Sperrwarten_Fenster();
