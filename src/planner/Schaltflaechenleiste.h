#pragma once
// The code-button bar of the main window: which buttons of the button table are
// shown to this user, and how wide they are.
#include <QColor>
#include <QString>
#include <vector>

#include "platform/Raster.h"

// What identifies a button across a reload of the button table: the erase button and
// the non-working-day mark by their kind, a code button by what the user saw of it,
// its letter, caption and background colour.
struct Knopfkennung {
  int art = 0;  // 0 code button, 1 erase button, 2 non-working-day mark
  QString buchstabe;
  Farbwert hinten = 0;
  QString beschriftung;
  // Where the button stood when it was seen: its number, and the number of buttons of
  // that table (the erase button included).
  int nummer = 0;
  int anzahl = 0;
};
// Button `index` (1 to the number of buttons + 1, the last the non-working-day mark) of
// the table held now.
Knopfkennung Kennung(int index);
// The button's number in the table held now; 0 when the table holds no button with
// everything the user saw of it: letter, caption and background colour.
int Knopf_wiederfinden(const Knopfkennung& k);
// A code button Knopf_wiederfinden no longer finds was changed rather than deleted: the
// table still holds a button with its letter and background colour (what its entries
// in the month records mean) or one with its caption (what the user read), or it still
// has as many buttons as the seen one and the button at its number kept its background
// colour while being none of the buttons seen at another number (a change of letter and
// caption together keeps the button and its records; a button that moved up into the
// place of a deleted one does not make that one changed). `gesehen` is the numbering
// the button was seen in (Knopfnummerierung or Gezeigte_Nummerierung of then).
bool Knopf_geändert(const Knopfkennung& k, const std::vector<Knopfkennung>& gesehen);
// The buttons 1 to n of the table held now by their numbers (element 0 unused): what
// the codes of the month lines, the entry clipboard and the undo stack mean.
std::vector<Knopfkennung> Knopfnummerierung();
// Two numberings give every code the same button (captions aside).
bool Gleich_nummeriert(const std::vector<Knopfkennung>& a, const std::vector<Knopfkennung>& b);

// Button `index` as the bar shows it: the table it was built from, which a check that
// read another workstation's change since may have replaced; the table's own before
// the bar was first built.
Knopfkennung Gezeigte_Kennung(int index);
// The buttons 1 to n as the bar shows them (element 0 unused).
std::vector<Knopfkennung> Gezeigte_Nummerierung();
// The number of buttons of the table the bar shows (the erase button included).
int Gezeigte_Schaltflächen_Anzahl();
// The bar shows another table than the one held now: other buttons, captions, colours
// or rights.
bool Schaltflächenleiste_veraltet();

// The narrowest and widest button, in twips.
inline constexpr int kSchaltflächeSchmal = 1800;
inline constexpr int kSchaltflächeBreit = 2370;

// Whether each button 1 to n of the table (n = the erase button) is shown to the
// current user; element 0 unused.
std::vector<bool> Sichtbare_Schaltflächen();
// The automatic button width for the widest caption (twips).
int Schaltflächenbreite_aus_Text(int breitesteTextbreite);
// A width held inside the narrowest and the widest button.
int Schaltflächenbreite_begrenzen(int breite);
// The user's own width (per-user values 36 and 37) in place of the configured one.
void Schaltflächenbreite_des_Benutzers();
// The style of a code button: its face flat in the code's background colour, its
// caption in the code's text colour (black or white where that would not show).
QString Schaltflächenstil(Farbwert hintergrund, Farbwert text);
QColor Schaltflächentextfarbe(Farbwert hintergrund, Farbwert text);
