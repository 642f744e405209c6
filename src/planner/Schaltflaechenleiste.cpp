#include "planner/Schaltflaechenleiste.h"

#include <QColor>
#include <QFontMetrics>
#include <QPushButton>
#include <cmath>

#include "planner/frmVelkora.h"
#include "platform/Bildschirm.h"
#include "platform/Raster.h"
#include "platform/Zustand.h"
#include "store/Konfigdaten.h"
#include "store/Velkoraini.h"

namespace {

// A button as the bar was built with it.
struct Gezeigter_Knopf {
  Knopfkennung kennung;
  Farbwert vorne = 0;
  int nurAdmins = 0;
};
// The table the bar was last built from, buttons 1 to n (element 0 unused); empty
// before the first build.
std::vector<Gezeigter_Knopf> sGezeigt;

void Leiste_zurücksetzen() { sGezeigt.clear(); }
VELKORA_ZUSTAND(Leiste_zurücksetzen);

std::vector<Gezeigter_Knopf> Tabelle_jetzt() {
  const int n = Schaltflächen_Anzahl();
  std::vector<Gezeigter_Knopf> t(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) t[static_cast<size_t>(i)] = {Kennung(i), gSFTextfarben.value(i), gSFNurAdmins.value(i)};
  return t;
}

bool Gleich(const std::vector<Gezeigter_Knopf>& a, const std::vector<Gezeigter_Knopf>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 1; i < a.size(); ++i) {
    const Knopfkennung &x = a[i].kennung, &y = b[i].kennung;
    if (x.art != y.art || x.buchstabe != y.buchstabe || x.hinten != y.hinten || x.beschriftung != y.beschriftung ||
        a[i].vorne != b[i].vorne || a[i].nurAdmins != b[i].nurAdmins)
      return false;
  }
  return true;
}

}  // namespace

Knopfkennung Kennung(int index) {
  const int n = Schaltflächen_Anzahl();
  if (index == n + 1) return {2, {}, 0, {}, index, n};
  if (index == n) return {1, {}, 0, gSFTexte.value(index), index, n};
  return {0, gSFKennbuchstaben.value(index), gSFHintergrundfarben.value(index), gSFTexte.value(index), index, n};
}

int Knopf_wiederfinden(const Knopfkennung& k) {
  const int n = Schaltflächen_Anzahl();
  if (k.art == 2) return n + 1;
  if (k.art == 1) return n;
  // Letter and colour alone would take another button that got the letter, or a caption
  // that now stands for another absence, for the one the user chose.
  for (int i = 1; i < n; ++i)
    if (gSFKennbuchstaben[i] == k.buchstabe && gSFHintergrundfarben[i] == k.hinten && gSFTexte[i] == k.beschriftung)
      return i;
  return 0;
}

bool Knopf_geändert(const Knopfkennung& k, const std::vector<Knopfkennung>& gesehen) {
  if (k.art != 0) return false;
  const int n = Schaltflächen_Anzahl();
  for (int i = 1; i < n; ++i)
    if ((gSFKennbuchstaben[i] == k.buchstabe && gSFHintergrundfarben[i] == k.hinten) || gSFTexte[i] == k.beschriftung)
      return true;
  if (k.anzahl != n || k.nummer < 1 || k.nummer >= n || gSFHintergrundfarben.value(k.nummer) != k.hinten) return false;
  // Every new button gets the same colour, and buttons share colours: when the button
  // now in its place is one that was seen elsewhere, that one moved up into the place
  // of this one, which was deleted.
  const Knopfkennung jetzt = Kennung(k.nummer);
  for (size_t j = 1; j < gesehen.size(); ++j) {
    const Knopfkennung& g = gesehen[j];
    if (static_cast<int>(j) != k.nummer && g.art == 0 &&
        ((g.buchstabe == jetzt.buchstabe && g.hinten == jetzt.hinten) || g.beschriftung == jetzt.beschriftung))
      return false;
  }
  return true;
}

std::vector<Knopfkennung> Knopfnummerierung() {
  const int n = Schaltflächen_Anzahl();
  std::vector<Knopfkennung> t(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) t[static_cast<size_t>(i)] = Kennung(i);
  return t;
}

bool Gleich_nummeriert(const std::vector<Knopfkennung>& a, const std::vector<Knopfkennung>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 1; i < a.size(); ++i)
    if (a[i].art != b[i].art || a[i].buchstabe != b[i].buchstabe || a[i].hinten != b[i].hinten) return false;
  return true;
}

std::vector<Knopfkennung> Gezeigte_Nummerierung() {
  const int n = Gezeigte_Schaltflächen_Anzahl();
  std::vector<Knopfkennung> t(static_cast<size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) t[static_cast<size_t>(i)] = Gezeigte_Kennung(i);
  return t;
}

Knopfkennung Gezeigte_Kennung(int index) {
  if (sGezeigt.empty()) return Kennung(index);
  const int n = Gezeigte_Schaltflächen_Anzahl();
  if (index == n + 1) return {2, {}, 0, {}, index, n};
  if (index < 1 || index > n) return {};
  return sGezeigt[static_cast<size_t>(index)].kennung;
}

int Gezeigte_Schaltflächen_Anzahl() {
  return sGezeigt.empty() ? Schaltflächen_Anzahl() : static_cast<int>(sGezeigt.size()) - 1;
}

bool Schaltflächenleiste_veraltet() { return !sGezeigt.empty() && !Gleich(sGezeigt, Tabelle_jetzt()); }

std::vector<bool> Sichtbare_Schaltflächen() {
  const int n = Schaltflächen_Anzahl();
  std::vector<bool> sichtbar(static_cast<size_t>(std::max(n, 0)) + 1, false);
  const bool mitarbeiter = gBenutzerstufe < 1;
  int anzahl = 0;
  for (int i = 1; i <= n; ++i) {
    sichtbar[i] = !(gSFNurAdmins.value(i) != 0 && mitarbeiter && Setting(8) > 0);
    if (sichtbar[i]) ++anzahl;
  }
  // The erase button alone erases nothing; employees who may not enter for
  // themselves may not erase either.
  if (n >= 1 && sichtbar[n] && (anzahl == 1 || (mitarbeiter && (Setting(10) == 1 || Setting(28) == 1))))
    sichtbar[n] = false;
  return sichtbar;
}

QColor Schaltflächentextfarbe(Farbwert hintergrund, Farbwert text) {
  const QColor h = zuQColor(hintergrund), t = zuQColor(text);
  const auto hell = [](const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
  // A caption in (nearly) its background's colour could not be read: black or white
  // instead, whichever stands out.
  if (std::abs(hell(h) - hell(t)) >= 60) return t;
  return hell(h) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

QString Schaltflächenstil(Farbwert hintergrund, Farbwert text) {
  // Flat in the code's colours, so that the button looks like the cells it fills; a
  // thin frame shows its edge, a thicker one that it is pressed or has the focus.
  const QString h = zuQColor(hintergrund).name(), t = Schaltflächentextfarbe(hintergrund, text).name();
  return QStringLiteral(
             "QPushButton { background-color: %1; color: %2; border: 1px solid #808080; padding: 0px 2px; }"
             "QPushButton:focus { border: 1px solid #000000; }"
             "QPushButton:pressed { border: 2px solid #404040; }")
      .arg(h, t);
}

int Schaltflächenbreite_aus_Text(int w) { return Schaltflächenbreite_begrenzen(w + w % 30 + 240); }

int Schaltflächenbreite_begrenzen(int breite) { return std::clamp(breite, kSchaltflächeSchmal, kSchaltflächeBreit); }

void Schaltflächenbreite_des_Benutzers() {
  if (gBenutzerwerte[36] == 1 && gBenutzerwerte[37] >= kSchaltflächeSchmal && gBenutzerwerte[37] <= kSchaltflächeBreit)
    gSFBreite = gBenutzerwerte[37];
}

std::vector<QPushButton*> frmVelkora::Schaltflächen_setzen() {
  sGezeigt = Tabelle_jetzt();
  std::vector<QPushButton*> gezeigt;
  const int n = std::min(Schaltflächen_Anzahl(), 25);
  const std::vector<bool> sichtbar = Sichtbare_Schaltflächen();
  for (int i = 1; i <= 25; ++i) {
    QPushButton* b = cmdAuswahl[i];
    if (i > n || mNurLesen) {
      b->hide();
      continue;
    }
    b->setText(gSFTexte.value(i));
    b->setStyleSheet(Schaltflächenstil(gSFHintergrundfarben.value(i), gSFTextfarben.value(i)));
    b->setVisible(sichtbar[i]);
    if (sichtbar[i]) gezeigt.push_back(b);
  }
  if (gSFBreite == 0) SetSchaltflächen(gSFBreite);
  return gezeigt;
}

void frmVelkora::SetSchaltflächen(int& breite) {
  const QFontMetrics m(font());
  int w = 0;
  const int n = std::min(Schaltflächen_Anzahl(), 25);
  for (int i = 1; i <= n; ++i) {
    if (cmdAuswahl[i]->isHidden()) continue;
    const int t = static_cast<int>(std::lround(bildschirm::pixelZuTwips(m.horizontalAdvance(cmdAuswahl[i]->text()))));
    w = std::max(w, t);
  }
  breite = Schaltflächenbreite_aus_Text(w);
}

void frmVelkora::Schaltflächenschrift_setzen(const std::vector<QPushButton*>& knöpfe, int breite) {
  // Measured with the window's font, so a button set smaller once is not grown
  // back at the next layout.
  const QFontMetrics m(font());
  for (QPushButton* b : knöpfe) {
    const double text = bildschirm::pixelZuTwips(m.horizontalAdvance(b->text()));
    QFont f = b->font();
    f.setPointSize(text > breite - 240 ? 9 : 10);
    b->setFont(f);
  }
}

void frmVelkora::Schaltflächenbreite_ändern(int& schritt) {
  // Held inside the range the per-user file accepts, so the chosen width is
  // also the one the next start reads.
  gSFBreite = Schaltflächenbreite_begrenzen(gSFBreite + schritt);
  gBenutzerwerte[36] = 1;
  gBenutzerwerte[37] = gSFBreite;
  Form_Resize();
}
