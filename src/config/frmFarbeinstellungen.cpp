/*
 * Shows and stores the eight grid colours. Form_Load copies gGrundfarben into the working array
 * Farben, builds the colour buttons and a fixed-size preview grid, and wires the grid's pointer
 * events. Every change to Farben, from the colour chooser or the standard button, goes through
 * Vorschau_aktualisieren, which repaints the buttons and the preview. The pointer handlers call
 * Highlight_On and Highlight_Off to act out the chosen highlight mode, and share the global
 * gMauszelle to skip repaints while the pointer stays on one cell. OK puts Farben into
 * gGrundfarben and, for shared users, into the configuration, which is checked against the state
 * read when the dialog opened.
 */
#include "config/frmFarbeinstellungen.h"

#include <QColor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Bildschirm.h"
#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Raster.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "widgets/Bildschirmstand.h"
#include "widgets/Fensterhilfen.h"
#include "widgets/Rasteransicht.h"

namespace {

// Prefix of the procedure names passed to Prozedur.
const QString kName = QStringLiteral("frmFarbeinstellungen - ");
// One header row plus ten name rows, and one name column plus nine day columns; these sizes must
// match the kopf and namen arrays in Raster_aufbauen.
constexpr int kZeilen = 11;
constexpr int kSpalten = 10;
// Column 2 plays today, columns 4 and 5 the weekend, column 8 a holiday.
constexpr int kHeute = 2;
// Column 8 is headed "Mi 8" and plays a holiday.
constexpr int kFeiertag = 8;

bool Wochenende(int spalte) { return spalte == 4 || spalte == 5; }
// Rows 1, 4 and 9 hold the department headings Geschäftsführung, Verwaltung and Lager.
bool Überschriftzeile(int zeile) { return zeile == 1 || zeile == 4 || zeile == 9; }

// Switches the grid's drawing off for its lifetime and back to what it was, so that
// nested repaints show only the finished picture.
class Zeichenpause {
 public:
  // Each pause remembers the previous redraw state, so nested pauses (Vorschau_aktualisieren
  // calling Highlight_Off) keep drawing off until the outermost one ends.
  explicit Zeichenpause(Raster& g) : mRaster(g), mVorher(g.Redraw()) { g.setRedraw(false); }
  ~Zeichenpause() { mRaster.setRedraw(mVorher); }

 private:
  Raster& mRaster;
  bool mVorher;
};

// Runs a handler of the preview's events; its run-time errors are ignored.
template <class F>
void Ohne_Fehlermeldung(F&& f) {
  // Only Laufzeitfehler is swallowed; any other exception still propagates out of the handler.
  try {
    f();
  } catch (const Laufzeitfehler&) {
  }
}

}  // namespace

// Hervorhebung and Überschrift are set before Form_Load, which already reads them to label button
// 7 and paint the first preview.
frmFarbeinstellungen::frmFarbeinstellungen(QWidget* owner, int hervorhebung, bool überschrift)
    : QDialog(owner), Hervorhebung(hervorhebung), Überschrift(überschrift) {
  setObjectName(QStringLiteral("frmFarbeinstellungen"));
  setWindowTitle(QStringLiteral("Velkora - Farbeinstellungen"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);
  Form_Load();
}

// The result of exec is ignored because OK has already applied the colours before accept.
void frmFarbeinstellungen::anzeigen(QWidget* owner, int hervorhebung, bool überschrift) {
  frmFarbeinstellungen f(owner, hervorhebung, überschrift);
  f.exec();
}

void frmFarbeinstellungen::Form_Load() {
  Prozedur(kName + QStringLiteral("Form_Load"), [&] {
    // A privileged user's or administrator's save writes the configuration whole from
    // memory: it must be the one this workstation read.
    mStand = Stammdatenstand();

    auto* fraFarbe = new QGroupBox(QStringLiteral("Farbe einstellen für"), this);
    auto* farben = new QVBoxLayout(fraFarbe);
    // Index 0 is unused so that button k edits Farben[k].
    const char16_t* texte[9] = {nullptr,
                                u"Arbeits&tage ...",
                                u"&Wochenende ...",
                                u"&Feiertage ...",
                                u"&Namen ...",
                                u"Ü&berschriften ...",
                                u"&Rahmenlinien ...",
                                u"Aktueller Tag (&Kopf) ...",
                                u"Aktuelle &Zeile/Spalte ..."};
    for (int k = 1; k <= 8; ++k) {
      auto* b = new QPushButton(QString::fromUtf16(texte[k]), fraFarbe);
      b->setObjectName(QStringLiteral("cmdFarbe%1").arg(k));
      b->setAutoDefault(false);
      b->setAutoFillBackground(true);
      b->setMinimumWidth(bildschirm::twipsZuPixel(2895));
      // k is captured by value, so each button keeps its own colour index.
      connect(b, &QPushButton::clicked, this, [this, k] { Farbe_wählen(k); });
      farben->addWidget(b);
      cmdFarbe[k] = b;
    }
    farben->addStretch();

    fraVorschau = new QGroupBox(QStringLiteral("Vorschau"), this);
    fraVorschau->setObjectName(QStringLiteral("fraVorschau"));
    auto* vorschau = new QVBoxLayout(fraVorschau);
    msgFlexGrid = new Rasteransicht(fraVorschau);
    msgFlexGrid->setObjectName(QStringLiteral("msgFlexGrid"));
    msgFlexGrid->setFocusPolicy(Qt::NoFocus);
    vorschau->addWidget(msgFlexGrid, 0, Qt::AlignCenter);

    auto* fraStandard = new QGroupBox(QStringLiteral("Standardeinstellungen wiederherstellen"), this);
    auto* standard = new QHBoxLayout(fraStandard);
    cmdStandard = new QPushButton(QStringLiteral("&Standard"), fraStandard);
    cmdStandard->setObjectName(QStringLiteral("cmdStandard"));
    cmdStandard->setAutoDefault(false);
    connect(cmdStandard, &QPushButton::clicked, this, [this] { Standard_Click(); });
    standard->addWidget(cmdStandard);
    standard->addStretch();

    const char16_t* auswahl[3] = {nullptr, u"&OK", u"&Abbrechen"};
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    for (int i = 1; i <= 2; ++i) {
      cmdAuswahl[i] = new QPushButton(QString::fromUtf16(auswahl[i]), this);
      cmdAuswahl[i]->setObjectName(QStringLiteral("cmdAuswahl%1").arg(i));
      cmdAuswahl[i]->setAutoDefault(false);
      cmdAuswahl[i]->setMinimumWidth(bildschirm::twipsZuPixel(1515));
      knöpfe->addWidget(cmdAuswahl[i]);
    }
    connect(cmdAuswahl[1], &QPushButton::clicked, this, [this] {
      if (Farbeinstellungen_aktualisieren()) accept();
    });
    connect(cmdAuswahl[2], &QPushButton::clicked, this, [this] { reject(); });

    auto* raster = new QGridLayout(this);
    raster->addWidget(fraFarbe, 0, 0);
    raster->addWidget(fraVorschau, 0, 1);
    raster->addWidget(fraStandard, 1, 0);
    raster->addLayout(knöpfe, 1, 1, Qt::AlignBottom);
    // The dialog takes the size of its contents and cannot be resized.
    raster->setSizeConstraint(QLayout::SetFixedSize);

    SetSchriftart(this);
    // Farben must be filled before the first Vorschau_aktualisieren, which reads all eight
    // entries.
    for (int k = 1; k <= 8; ++k) Farben[k] = gGrundfarben[k];
    Raster_aufbauen();
    // In every highlight mode Highlight_On paints the name cell with colour 7, so the button's
    // caption names both.
    if (Hervorhebung > 0) cmdFarbe[7]->setText(QStringLiteral("Aktueller Na&me/Tag ..."));

    msgFlexGrid->beiMouseMove = [this](const Rasteransicht::Mausereignis&) { msgFlexGrid_MouseMove(); };
    msgFlexGrid->beiMouseDown = [this](const Rasteransicht::Mausereignis&) { msgFlexGrid_MouseDown(); };
    msgFlexGrid->beiMouseUp = [this](const Rasteransicht::Mausereignis&) { msgFlexGrid_MouseUp(); };
    // Leaving the grid is the pointer's move over the frame around it.
    msgFlexGrid->beiMausVerlassen = [this] { fraVorschau_MouseMove(); };
    // Paints buttons and preview with the colours read from gGrundfarben.
    Vorschau_aktualisieren();
  });
}

void frmFarbeinstellungen::Raster_aufbauen() {
  Raster& g = msgFlexGrid->raster();
  g.setRows(kZeilen);
  g.setCols(kSpalten);
  g.setFixedRows(1);
  g.setFixedCols(1);
  // The preview shows colours only: a click marks nothing.
  g.setHighLight(0);
  const char16_t* kopf[kSpalten] = {u"Name", u"Mi 1", u"Do 2", u"Fr 3", u"Sa 4",
                                    u"So 5", u"Mo 6", u"Di 7", u"Mi 8", u"Do 9"};
  const char16_t* namen[kZeilen] = {nullptr,       u"Geschäftsführung", u"Berger Anna", u"Huber Paul",  u"Verwaltung",
                                    u"Keller Eva", u"Lang Martin",      u"Roth Sabine", u"Vogel Jonas", u"Lager",
                                    u"Winter Karl"};
  for (int c = 0; c < kSpalten; ++c) g.setTextMatrix(0, c, QString::fromUtf16(kopf[c]));
  for (int r = 1; r < kZeilen; ++r) g.setTextMatrix(r, 0, QString::fromUtf16(namen[r]));
  for (int c = 1; c < kSpalten; ++c) g.setFixedAlignment(c, Raster::MitteMitte);

  // Widths and heights from the grid's font, so that every text fits at any screen
  // resolution; the width scaled by the layout factor as the month grid's is.
  const QFontMetrics fm(msgFlexGrid->font());
  const auto twips = [](int pixel) { return static_cast<int>(std::ceil(bildschirm::pixelZuTwips(pixel))); };
  int name = 0, tag = 0;
  for (int r = 1; r < kZeilen; ++r) name = std::max(name, fm.horizontalAdvance(g.TextMatrix(r, 0)));
  for (int c = 1; c < kSpalten; ++c) tag = std::max(tag, fm.horizontalAdvance(g.TextMatrix(0, c)));
  const double faktor = gSkalierung > 0 ? gSkalierung : 1.0;
  // The widest name plus two average characters, turned into twips rounded up and then scaled; a
  // scale factor of 0 or below counts as 1.
  g.setColWidth(0, static_cast<int>(twips(name + fm.averageCharWidth() * 2) * faktor));
  for (int c = 1; c < kSpalten; ++c)
    g.setColWidth(c, static_cast<int>(twips(tag + fm.averageCharWidth() * 2) * faktor));
  // Rows never get lower than the grid's standard row height.
  const int höhe = std::max(Raster::kStandardZeilenhöhe, twips(fm.height() + 4));
  for (int r = 0; r < kZeilen; ++r) g.setRowHeight(r, höhe);

  // The grid is sized to the sum of its column and row pixels plus its frame on both sides, so
  // every cell shows without scroll bars.
  int breite = 0, hoch = 0;
  for (int c = 0; c < kSpalten; ++c) breite += g.spaltenPixel(c);
  for (int r = 0; r < kZeilen; ++r) hoch += g.zeilenPixel(r);
  msgFlexGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  msgFlexGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int rahmen = 2 * msgFlexGrid->frameWidth();
  msgFlexGrid->setFixedSize(breite + rahmen, hoch + rahmen);
}

void frmFarbeinstellungen::Farbe_wählen(int k) {
  Prozedur(kName + QStringLiteral("Farbe_wählen"), [&] {
    dialoge::Aufforderung a;
    a.art = dialoge::Art::Farbe;
    // The chooser starts on the colour now in use for this button.
    a.vorgabe = zuQColor(Farben[k]).name();
    const dialoge::Antwort antwort = dialoge::zeigen(a);
    // A cancelled chooser or an invalid colour leaves Farben as it was.
    if (antwort.knopf != dialoge::kOK || !QColor(antwort.wert).isValid()) return;
    Farben[k] = ausQColor(QColor(antwort.wert));
    Vorschau_aktualisieren();
  });
}

void frmFarbeinstellungen::Standard_Click() {
  Prozedur(kName + QStringLiteral("cmdStandard_Click"), [&] {
    // Only the dialog's copy is reset; nothing is applied before OK.
    for (int k = 1; k <= 8; ++k) Farben[k] = kStandard[k];
    Vorschau_aktualisieren();
  });
}

void frmFarbeinstellungen::Vorschau_aktualisieren() {
  Prozedur(kName + QStringLiteral("Vorschau_aktualisieren"), [&] {
    // Each button's background shows its own colour.
    for (int k = 1; k <= 8; ++k) {
      QPalette p = cmdFarbe[k]->palette();
      p.setColor(QPalette::Button, zuQColor(Farben[k]));
      cmdFarbe[k]->setPalette(p);
    }
    Raster& g = msgFlexGrid->raster();
    Zeichenpause pause(g);
    g.setBackColor(Farben[1]);
    g.setGridColor(Farben[6]);
    g.setGridColorFixed(Farben[6]);
    g.setCellBackColor(0, kHeute, Farben[7]);
    // Repaints the cells with the current day marked, as far as the mode allows.
    Highlight_Off(true);
  });
}

void frmFarbeinstellungen::Highlight_Off(bool heute) {
  Prozedur(kName + QStringLiteral("Highlight_Off"), [&] {
    // Modes 0 to 2 always mark the current day; mode 3 marks it only when asked, so a column
    // highlight replaces it. A non-zero Setting(9) suppresses the mark in every mode.
    if (Hervorhebung < 3) heute = true;
    if (Setting(9) != 0) heute = false;
    Raster& g = msgFlexGrid->raster();
    Zeichenpause pause(g);
    for (int c = 0; c < kSpalten; ++c) {
      for (int r = 0; r < kZeilen; ++r) {
        qint32 farbe = 0;
        if (r == 0) {
          farbe = c == kHeute && heute ? Farben[7] : g.BackColorFixed();
        } else {
          // Later assignments win: heading row over holiday over weekend over current day over
          // name column. Row 4, column 8 gets colour 3 when Überschrift is false and colour 5 when
          // it is true; row 1, column 0 always gets colour 5.
          farbe = g.CellBackColor(r, c).value_or(Farben[1]);
          if (g.TextMatrix(r, c).isEmpty()) farbe = Farben[1];
          if (c == 0) farbe = Farben[4];
          if (c == kHeute && heute) farbe = Farben[8];
          if (Wochenende(c)) farbe = Farben[2];
          if (c == kFeiertag) farbe = Farben[3];
          if (Überschriftzeile(r) && (Überschrift || c == 0)) farbe = Farben[5];
        }
        g.setCellBackColor(r, c, farbe);
      }
    }
  });
}

void frmFarbeinstellungen::Highlight_On(int zeile, int spalte) {
  Prozedur(kName + QStringLiteral("Highlight_On"), [&] {
    // Clears the previous highlight first, with false, so that in mode 3 the current day's column
    // is not marked while a row or column is.
    Highlight_Off(false);
    // Over the header row the preview is left without a highlight.
    if (zeile == 0) return;
    Raster& g = msgFlexGrid->raster();
    Zeichenpause pause(g);
    const auto leer = [&](int r, int c) { return g.TextMatrix(r, c).isEmpty(); };
    // With Überschrift set, heading rows keep their heading colour inside a highlight; all other
    // cells get colour 8.
    const auto markiert = [&](int r) { return Überschriftzeile(r) && Überschrift ? Farben[5] : Farben[8]; };
    g.setCellBackColor(zeile, 0, Farben[7]);
    for (int c = 1; c < kSpalten; ++c)
      if (leer(zeile, c) && !Wochenende(c) && c != kFeiertag) g.setCellBackColor(zeile, c, markiert(zeile));
    // Only mode 3 also highlights the column under the pointer, header included.
    if (Hervorhebung == 3 && spalte > 0) {
      g.setCellBackColor(0, spalte, Farben[7]);
      for (int r = 1; r < kZeilen; ++r)
        if (leer(r, spalte)) g.setCellBackColor(r, spalte, markiert(r));
    }
  });
}

void frmFarbeinstellungen::msgFlexGrid_MouseMove() {
  Ohne_Fehlermeldung([&] {
    const Raster& g = msgFlexGrid->raster();
    // One number per cell, unique while there are fewer than 32 columns; row 3, column 5 gives 3 *
    // 32 + 5 = 101.
    const int zelle = g.MouseRow() * 32 + g.MouseCol();
    if (zelle == gMauszelle) return;
    gMauszelle = zelle;
    // Modes 2 and 3 follow the pointer; modes 0 and 1 only record the cell.
    if (Hervorhebung > 1) Highlight_On(g.MouseRow(), g.MouseCol());
  });
}

void frmFarbeinstellungen::msgFlexGrid_MouseDown() {
  Ohne_Fehlermeldung([&] {
    const Raster& g = msgFlexGrid->raster();
    // Mode 1 highlights a row only while the button is held on a name that is not a heading;
    // MouseUp clears it again.
    if (Hervorhebung == 1 && g.MouseCol() == 0 && !Überschriftzeile(g.MouseRow())) Highlight_On(g.MouseRow(), 0);
  });
}

void frmFarbeinstellungen::msgFlexGrid_MouseUp() {
  Ohne_Fehlermeldung([&] {
    if (Hervorhebung == 1) Highlight_Off(false);
  });
}

void frmFarbeinstellungen::fraVorschau_MouseMove() {
  Ohne_Fehlermeldung([&] {
    Highlight_Off(true);
    // Coming back onto the same cell highlights it again.
    gMauszelle = 0;
  });
}

bool frmFarbeinstellungen::Farbeinstellungen_aktualisieren() {
  bool offenLassen = false;
  Prozedur(kName + QStringLiteral("Farbeinstellungen_aktualisieren"), [&] {
    bool geändert = false;
    // Compares only colours 1 to 8; colour 9 is not edited here.
    for (int k = 1; k <= 8; ++k) geändert = geändert || Farben[k] != gGrundfarben[k];
    // With nothing changed, nothing is written and the dialog closes.
    if (!geändert) return;
    const bool gemeinsam = gBenutzerstufe >= 1;
    // Nothing changes, in memory or on disk, over a configuration another workstation
    // wrote since this one read it.
    if (gemeinsam && !mStand.unverändert(false, true)) return;
    // Copies taken before the change, so a refused write can put both arrays back.
    const auto grundfarben = gGrundfarben;
    const auto hintergrundfarben = gSFHintergrundfarben;
    for (int k = 1; k <= 8; ++k) gGrundfarben[k] = Farben[k];
    // The last school-holiday background follows the working-day colour.
    if (!gSFHintergrundfarben.isEmpty()) gSFHintergrundfarben.last() = Farben[1];
    gGrundfarben[9] = kFokusfarbe;
    // Employees' colours change in memory only.
    if (!gemeinsam) return;
    // Asked again around the write: refused, the colours stay as read.
    const Stammdatenergebnis geschrieben = Konfigdaten_schreiben(mStand);
    if (!geschrieben) {
      gGrundfarben = grundfarben;
      gSFHintergrundfarben = hintergrundfarben;
      // The dialog stays open only when the write was refused because of the lock; after any other
      // failure it closes with the old colours restored.
      offenLassen = geschrieben.gesperrt();
      return;
    }
    Logbuch_ergänzen(2, QStringLiteral("Farbeinstellungen geändert"));
  });
  // True closes the dialog; false keeps it open with the chosen colours.
  return !offenLassen;
}
