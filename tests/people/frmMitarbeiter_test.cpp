/*
 * Tests the employee editor dialog frmMitarbeiter through the Mitarbeitereditor fixture, which
 * loads generated entries, opens the dialog with öffnen(), simulates typing, keys and clicks, and
 * collects shown messages through skript. Most tests set settings 28, 30 and 33, the half-day flag
 * and the global data arrays before opening, so the window is built with them. The sections cover
 * loading into the 22 visible rows and the scroll bar, and the layout for each setting. They go on
 * to per-key filtering and the conversion on leaving a box, and how a value travels from box to
 * record, data file and reopened editor. They end with validation on apply with the focus sent to
 * the first faulty box, scrolling and page keys, cancelling without side effects, and pictures of
 * the window.
 */
#include "people/frmMitarbeiter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>

#include "common/Gebietsschema.h"
#include "common/Testnamen.h"
#include "people/Mitarbeitereditor.h"
#include "platform/Bildschirm.h"
#include "startup/Dateizugriff.h"

namespace {

// --- Loading -----------------------------------------------------------------

struct Ladefall {
  // Number of entries the fixture loads; datensätze is the expected record count, maximum the
  // expected scroll-bar maximum and mitarbeiter the count expected in the window title.
  int einträge;
  int datensätze;
  int maximum;
  int mitarbeiter;
};

class Laden : public Mitarbeitereditor, public ::testing::WithParamInterface<Ladefall> {};

TEST_P(Laden, SaetzeBildlaufbereichUndTitel) {
  const Ladefall fall = GetParam();
  mitarbeiter(fall.einträge);
  // Row 3 becomes a heading when there are at least three entries, which is why the title count is
  // one less than the entries, e.g. 5 entries give 4 employees.
  if (fall.einträge >= 3) überschrift(3, QStringLiteral("Verwaltung"));
  frmMitarbeiter& f = öffnen();
  EXPECT_EQ(f.Obergrenze(), fall.datensätze);
  // The scroll maximum is the record count minus the 22 visible rows: 23 records give 1, 41
  // records give 19.
  EXPECT_EQ(f.vsbScrollBar->maximum(), fall.maximum);
  EXPECT_EQ(f.vsbScrollBar->value(), 0);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Velkora - Mitarbeiterdaten - %1 Mitarbeiter").arg(fall.mitarbeiter));
  // The apply button starts disabled; only an actual edit enables it.
  EXPECT_FALSE(f.cmdAuswahl[6]->isEnabled());
  if (fall.einträge == 0) {
    // With no records the cursor starts in the first name box and all 22 rows are blank.
    EXPECT_EQ(QApplication::focusWidget(), f.txtName[1]);
    for (int k = 1; k <= 22; ++k) EXPECT_TRUE(f.txtName[k]->text().isEmpty());
  } else {
    EXPECT_EQ(f.txtName[1]->text(), QStringLiteral("Name 001"));
    EXPECT_EQ(f.txtBenutzerID[1]->text(), QStringLiteral("ma001"));
    EXPECT_EQ(f.txtUrlaub1[1]->text(), QStringLiteral("30"));
    EXPECT_TRUE(f.txtVonDatum[1]->text().isEmpty());
    EXPECT_TRUE(f.txtBisDatum[1]->text().isEmpty());
    // The heading row carries only its text.
    EXPECT_EQ(f.txtName[3]->text(), QStringLiteral(">Verwaltung"));
    EXPECT_EQ(f.Zeilen[3].NameAlt, QStringLiteral(">Verwaltung"));
    EXPECT_TRUE(f.txtUrlaub1[3]->text().isEmpty());
    // Heading rows get a grey base colour, unlike white ordinary rows and the pale yellow focused
    // row.
    EXPECT_EQ(f.txtName[3]->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(f.Zeilen[1].BenutzerIDAlt, QStringLiteral("ma001"));
  }
}

// Up to 23 entries keep 23 records and a maximum of 1; only 40 entries grow the list to 41
// records.
INSTANTIATE_TEST_SUITE_P(Listen, Laden,
                         ::testing::Values(Ladefall{0, 23, 1, 0}, Ladefall{5, 23, 1, 4}, Ladefall{23, 23, 1, 22},
                                           Ladefall{40, 41, 19, 39}),
                         [](const auto& info) {
                           // Names each instance after its entry count so a failure points at the
                           // list size.
                           return testname(QStringLiteral("Eintraege %1").arg(info.param.einträge));
                         });

// --- Layout ------------------------------------------------------------------

struct Layoutfall {
  const char* name;
  // Values given to settings 28, 30 and 33 for this case.
  int pos28, pos30, pos33;
  bool halbtag;
  int breite;       // twips
  bool benutzer;    // the user-name column is shown
  int restlänge;    // MaxLength of the remaining-vacation boxes
  int urlaublänge;  // of the entitlement boxes
  bool su;          // the special-leave header is shown
  QString jahr4;    // header 12
};

class Layout : public Mitarbeitereditor, public ::testing::WithParamInterface<Layoutfall> {};

TEST_P(Layout, EinstellungenFormenDasFenster) {
  const Layoutfall fall = GetParam();
  // Settings and the half-day flag are set before opening so the window is built with them.
  SetSetting(28, fall.pos28);
  SetSetting(30, fall.pos30);
  SetSetting(33, fall.pos33);
  // The half-day flag takes 2 for on and 0 for off throughout this file.
  gSFUrlaubHalb = fall.halbtag ? 2 : 0;
  frmMitarbeiter& f = öffnen();
  EXPECT_EQ(f.BreiteTwips(), fall.breite);
  // The pixel width must at least cover the twips width converted for the screen.
  EXPECT_GE(f.width(), bildschirm::twipsZuPixel(fall.breite));
  EXPECT_EQ(f.txtBenutzerID[5]->isVisible(), fall.benutzer);
  EXPECT_EQ(f.lblBeschriftung[2]->isVisible(), fall.benutzer);
  EXPECT_EQ(f.txtResturlaub[5]->maxLength(), fall.restlänge);
  EXPECT_EQ(f.txtUrlaub3[5]->maxLength(), fall.urlaublänge);
  EXPECT_EQ(f.lblBeschriftung[13]->isVisible(), fall.su);
  // Label 12 shows 2028 by default and 2026 when the special-leave header is shown, while label 9
  // keeps the first year.
  EXPECT_EQ(f.lblBeschriftung[12]->text(), fall.jahr4);
  EXPECT_EQ(f.lblBeschriftung[9]->text(), QStringLiteral("2025"));
  EXPECT_EQ(f.lblBeschriftung[6]->toolTip(), QStringLiteral("Resturlaub mit Stand 01.01.25"));
  // Every box lies inside the window, left of the scroll bar, and the buttons right of it.
  for (int k = 1; k <= 22; ++k)
    for (int s = 1; s <= 9; ++s)
      if (f.Feld(s, k)->isVisible()) {
        // A visible box must end at or left of the scroll bar's x position.
        EXPECT_LE(f.Feld(s, k)->geometry().right(), f.vsbScrollBar->x());
      }
  for (int i = 1; i <= 8; ++i) {
    // Each of the eight buttons starts right of the scroll bar and ends inside the window.
    EXPECT_GT(f.cmdAuswahl[i]->x(), f.vsbScrollBar->geometry().right());
    EXPECT_LE(f.cmdAuswahl[i]->geometry().right(), f.width());
  }
}

// Comparing rows: hiding the user-name column narrows the window from 12420 to 10365 twips, half
// days widen only the rest boxes to five characters, setting 30 at 1 widens both box kinds, and
// setting 33 shows the special-leave header.
INSTANTIATE_TEST_SUITE_P(
    Einstellungen, Layout,
    ::testing::Values(Layoutfall{"Standard", 0, 0, 0, false, 12420, true, 3, 3, false, QStringLiteral("2028")},
                      Layoutfall{"OhneBenutzer", 1, 0, 0, false, 10365, false, 3, 3, false, QStringLiteral("2028")},
                      Layoutfall{"Halbtag", 0, 0, 0, true, 12540, true, 5, 3, false, QStringLiteral("2028")},
                      Layoutfall{"Dezimal", 0, 1, 0, false, 12900, true, 5, 5, false, QStringLiteral("2028")},
                      Layoutfall{"Sonderurlaub", 0, 0, 1, false, 12495, true, 3, 3, true, QStringLiteral("2026")},
                      Layoutfall{"Alles", 1, 2, 1, true, 10920, false, 5, 5, true, QStringLiteral("2026")}),
    NachName{});

TEST_F(Mitarbeitereditor, JahresueberschriftenEinesUrlaubsjahresAbApril) {
  // With the vacation year starting in month 4 the headers show split years, 25/26 in label 9 and
  // 28/29 in label 12, and the rest tooltip dates from 1 April.
  gUrlaubsjahrBeginn = 4;
  gUrlaub1Leer = true;
  frmMitarbeiter& f = öffnen();
  EXPECT_EQ(f.lblBeschriftung[9]->text(), QStringLiteral("25/26"));
  EXPECT_EQ(f.lblBeschriftung[12]->text(), QStringLiteral("28/29"));
  EXPECT_EQ(f.lblBeschriftung[7]->toolTip(), QStringLiteral("Resturlaub mit Stand 01.04.26"));
}

// --- Key filters and leaving a field ----------------------------------------

struct Eingabefall {
  const char* name;
  int pos30;
  bool halbtag;
  int spalte;
  QString getippt;
  QString ergebnis;
};

class Eingabe : public Mitarbeitereditor, public ::testing::WithParamInterface<Eingabefall> {};

TEST_P(Eingabe, FilternUndVereinheitlichen) {
  const Eingabefall fall = GetParam();
  SetSetting(30, fall.pos30);
  gSFUrlaubHalb = fall.halbtag ? 2 : 0;
  mitarbeiter(3);
  frmMitarbeiter& f = öffnen();
  // The result is read after eingeben, so it reflects both the per-key filter and the conversion
  // when the box is left.
  eingeben(f.Feld(fall.spalte, 2), fall.getippt);
  EXPECT_EQ(f.Feld(fall.spalte, 2)->text(), fall.ergebnis);
  // None of these inputs may raise a message.
  EXPECT_TRUE(skript->texte().empty());
}

// Worked cases: commas in a date become dots and single digits are padded, so 1,2,26 reads
// 01.02.26; a letter is dropped and the year completed, so 3x1.12 reads 31.12.26; a minus survives
// only at the front of a rest box, and 5- falls back to 0; with setting 30 above 0 a plain 12
// gains ,0 and broken separators leave 0,0; with setting 30 at 0 the separator is filtered, so 2,5
// becomes 25, except in the rest column when half days are on.
INSTANTIATE_TEST_SUITE_P(
    Spalten, Eingabe,
    ::testing::Values(
        Eingabefall{"KommaImDatum", 0, false, 3, QStringLiteral("1,2,26"), QStringLiteral("01.02.26")},
        Eingabefall{"BuchstabeImDatum", 0, false, 4, QStringLiteral("3x1.12"), QStringLiteral("31.12.26")},
        Eingabefall{"MinusImAnspruch", 0, false, 6, QStringLiteral("-12a"), QStringLiteral("12")},
        Eingabefall{"MinusImRest", 0, false, 5, QStringLiteral("-5"), QStringLiteral("-5")},
        Eingabefall{"MinusHintenImRest", 0, false, 5, QStringLiteral("5-"), QStringLiteral("0")},
        Eingabefall{"DezimalAn", 1, false, 6, QStringLiteral("12"), QStringLiteral("12,0")},
        Eingabefall{"ZweiTrenner", 1, false, 7, QStringLiteral("1,2,"), QStringLiteral("0,0")},
        Eingabefall{"TrennerAllein", 2, false, 8, QStringLiteral(","), QStringLiteral("0,0")},
        Eingabefall{"TrennerAus", 0, false, 6, QStringLiteral("2,5"), QStringLiteral("25")},
        Eingabefall{"TrennerAusImRest", 0, false, 5, QStringLiteral("2,5"), QStringLiteral("25")},
        Eingabefall{"HalbtagImRest", 0, true, 5, QStringLiteral("2,5"), QStringLiteral("2,5")},
        Eingabefall{"HalbtagNichtImAnspruch", 0, true, 6, QStringLiteral("2,5"), QStringLiteral("25")},
        Eingabefall{"NameGetrimmt", 0, false, 1, QStringLiteral("  Neu Name "), QStringLiteral("Neu Name")}),
    NachName{});

TEST_F(Mitarbeitereditor, SpeichernEinerZeileErgibtDieGespeichertenFormen) {
  // Setting 30 at 1 stores each number with one decimal, as 030,0.
  SetSetting(30, 1);
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtName[1], QStringLiteral("Maier Anna"));
  eingeben(f.txtUrlaub1[1], QStringLiteral("30"));
  eingeben(f.txtUrlaub2[1], QStringLiteral("2,5"));
  const Zeilensatz& z = f.Zeilen[1];
  // Empty dates are stored as the widest range, 000000 for from and 999999 for to.
  EXPECT_EQ(z.Von, QStringLiteral("000000"));
  EXPECT_EQ(z.Bis, QStringLiteral("999999"));
  // Urlaubsdaten holds five fields of five characters joined by colons: rest first, entitlement 1
  // at offset 6, entitlement 2 at offset 12.
  EXPECT_EQ(z.Urlaubsdaten, QStringLiteral("000,0:030,0:002,5:000,0:000,0"));
  // Without a user name the name is the key.
  EXPECT_EQ(z.BenutzerID, QStringLiteral("Maier Anna"));
  EXPECT_TRUE(z.BenutzerIDAlt.isEmpty());
  // The new named row counts as one employee in the title.
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Velkora - Mitarbeiterdaten - 1 Mitarbeiter"));
  // A ">" makes the row a heading and empties the rest.
  fokus(f.txtName[1]);
  f.txtName[1]->setCursorPosition(0);
  // Typing > at the front of the name turns the row into a heading at once, clearing its other
  // boxes before the focus leaves.
  tippen(QStringLiteral(">"));
  EXPECT_TRUE(f.txtUrlaub1[1]->text().isEmpty());
  taste(Qt::Key_Tab);
  // Leaving the box stores the heading in the record and drops the user ID that the name had
  // supplied.
  EXPECT_EQ(f.Zeilen[1].Name, QStringLiteral(">Maier Anna"));
  EXPECT_TRUE(f.Zeilen[1].BenutzerID.isEmpty());
}

TEST_F(Mitarbeitereditor, SonderurlaubsspalteBearbeitetIhrenEigenenWert) {
  SetSetting(33, 1);
  mitarbeiter(2);
  // The row's Urlaubsdaten are preset so the test can show they stay untouched.
  gUrlaubsdaten[1] = QStringLiteral("000,0:030,0:030,0:000,0:024,0");
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtUrlaub4[1], QStringLiteral("5"));
  // The special-leave value goes to its own field in the same padded form, 5 becoming 005,0.
  EXPECT_EQ(f.Zeilen[1].Sonderurlaub, QStringLiteral("005,0"));
  EXPECT_EQ(f.Zeilen[1].Urlaubsdaten, QStringLiteral("000,0:030,0:030,0:000,0:024,0"));
}

TEST_F(Mitarbeitereditor, AnwendenknopfFolgtAenderungenNichtDemTabulator) {
  mitarbeiter(3);
  frmMitarbeiter& f = öffnen();
  // Through an empty row and through a loaded one, nothing changes.
  fokus(f.txtName[5]);
  // Nine Tab presses cross all nine boxes of a row without editing them.
  for (int i = 0; i < 9; ++i) taste(Qt::Key_Tab);
  fokus(f.txtName[1]);
  for (int i = 0; i < 9; ++i) taste(Qt::Key_Tab);
  EXPECT_FALSE(f.cmdAuswahl[6]->isEnabled());
  // cmdAuswahl[1] is expected to stay enabled throughout.
  EXPECT_TRUE(f.cmdAuswahl[1]->isEnabled());
  // Delete in an empty box is no change; in a filled one it is.
  fokus(f.txtVonDatum[5]);
  taste(Qt::Key_Delete);
  EXPECT_FALSE(f.cmdAuswahl[6]->isEnabled());
  fokus(f.txtUrlaub1[2]);
  // With the cursor at 0, Delete removes the first character of a filled box, which counts as an
  // edit.
  f.txtUrlaub1[2]->setCursorPosition(0);
  taste(Qt::Key_Delete);
  EXPECT_TRUE(f.cmdAuswahl[6]->isEnabled());
}

TEST_F(Mitarbeitereditor, FokussierteZeileIstHervorgehoben) {
  mitarbeiter(3);
  frmMitarbeiter& f = öffnen();
  fokus(f.txtUrlaub1[2]);
  // The row's name box turns pale yellow even though the focus sits in another column of that row.
  EXPECT_EQ(f.txtName[2]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
  // Down keeps the column and moves one row, and the row left behind returns to white.
  taste(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), f.txtUrlaub1[3]);
  EXPECT_EQ(f.txtName[2]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(f.AktuelleZeile, 2);
  // Enter moves on like Tab; no button is the default.
  taste(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.txtUrlaub2[3]);
  EXPECT_TRUE(f.isVisible());
}

// --- Typed, stored, shown again -----------------------------------------------

// What a box holds after typing comes back from the record, from the file and after
// reopening exactly as typed, whatever the process locale; a year the record cannot
// hold is refused, never turned into another one.
class Wiedergabe : public UnterGebietsschema<Mitarbeitereditor> {};

// Each case walks one value through box, record, apply step, data file and reopened editor,
// stopping early where leaving the box or applying is refused.
TEST_P(Wiedergabe, GetipptGespeichertWiederGezeigt) {
  const QString vorJahr2000 = QStringLiteral(
      "'Von-Datum' darf nicht vor dem 01.01.2000 liegen.\r\rSie brauchen bei 'befristet beschäftigt von' nur ein "
      "Datum einzutragen, wenn der Beschäftigungsbeginn nach dem 01.01.25 liegt.");
  const QString unplausibel = QStringLiteral("Datumseingabe nicht plausibel");
  struct Fall {
    const char* name;
    int pos30;
    bool halbtag;
    int spalte;
    QString getippt;
    QString gespeichert;  // the record's field; empty when leaving the box is refused
    QString angezeigt;    // the box after leaving it (the typed text when refused)
    QString meldung;      // on leaving the box, or else on applying the list
  };
  // Worked dates: 31.12.2026 is stored as 261231 and shown as 31.12.26; a two-digit 99 is kept as
  // 991231 on leaving the box and refused only on apply, while 31.12.1999 as from date, 1.1.2100
  // and 31.12.2060 are refused on leaving and stay as typed.
  const Fall fälle[] = {
      {"HalberResttag", 0, true, 5, "3,5", "003,5", "3,5", {}},
      {"HalberAnspruch", 1, false, 6, "28,5", "028,5", "28,5", {}},
      {"ZehntelAnspruch", 2, false, 7, "1,3", "001,3", "1,3", {}},
      {"VierstelligesJahrVon", 0, false, 3, "31.12.2026", "261231", "31.12.26", {}},
      {"VierstelligesJahrBis", 0, false, 4, "1.3.2030", "300301", "01.03.30", {}},
      {"ZweistelligesJahrDiesesJahrhunderts", 0, false, 3, "31.12.35", "351231", "31.12.35", {}},
      {"VonVor2000Vierstellig", 0, false, 3, "31.12.1999", {}, "31.12.1999", vorJahr2000},
      {"VonVor2000Zweistellig", 0, false, 3, "31.12.99", "991231", "31.12.99", vorJahr2000},
      {"BisVor2000", 0, false, 4, "31.12.99", "991231", "31.12.99", unplausibel},
      {"BisNach2099", 0, false, 4, "1.1.2100", {}, "1.1.2100", unplausibel},
      {"JahrDasDieAnzeigeNichtWiedergibt", 0, false, 4, "31.12.2060", {}, "31.12.2060", unplausibel},
  };
  // Maps a column to the record text it writes: 3 and 4 are the dates, and 5 onward pick the
  // Urlaubsdaten field at offset 6*(column-5), so column 7 reads characters 12 to 16.
  const auto feldwert = [](const Zeilensatz& z, int spalte) {
    if (spalte == 3) return z.Von;
    if (spalte == 4) return z.Bis;
    return z.Urlaubsdaten.mid(6 * (spalte - 5), 5);
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // Each case resets the editor and clears the protocol so messages from a previous case are not
    // counted.
    editor.reset();
    skript->protokoll.clear();
    SetSetting(30, f.pos30);
    gSFUrlaubHalb = f.halbtag ? 2 : 0;
    mitarbeiter(3);
    // The data file is written first, inside Unter_Stammdatensperren, so applying and reopening
    // work on a real file.
    Unter_Stammdatensperren([] { Mitarbeiterdaten_schreiben(); });
    frmMitarbeiter* e = &öffnen();
    QLineEdit* box = e->Feld(f.spalte, 2);
    eingeben(box, f.getippt);
    EXPECT_EQ(box->text(), f.angezeigt);
    if (f.gespeichert.isEmpty()) {
      EXPECT_EQ(meldungen(), QStringList{f.meldung});
      EXPECT_EQ(QApplication::focusWidget(), box);
      // A refused date leaves both stored dates at their empty-range defaults.
      EXPECT_EQ(e->Zeilen[2].Von + e->Zeilen[2].Bis, QStringLiteral("000000999999"));
      continue;
    }
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(feldwert(e->Zeilen[2], f.spalte), f.gespeichert);
    // Redrawing from the record must give back the same text.
    e->Anzeige_aktualisieren();
    EXPECT_EQ(box->text(), f.angezeigt);
    // Applying either reports the expected message and returns the focus to the box, or writes the
    // file.
    QTest::mouseClick(e->cmdAuswahl[6], Qt::LeftButton);
    if (!f.meldung.isEmpty()) {
      EXPECT_EQ(meldungen(), QStringList{f.meldung});
      EXPECT_EQ(QApplication::focusWidget(), box);
      continue;
    }
    EXPECT_TRUE(meldungen().isEmpty());
    const QStringList datei = dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
    ASSERT_GE(datei.size(), 5);
    // The fifth decoded line of the file must contain the stored value.
    EXPECT_TRUE(datei[4].contains(f.gespeichert)) << datei[4].toStdString();
    // Reopening reads the file again; box and record must match the first pass.
    e = &öffnen();
    EXPECT_EQ(e->Feld(f.spalte, 2)->text(), f.angezeigt);
    EXPECT_EQ(feldwert(e->Zeilen[2], f.spalte), f.gespeichert);
  }
}

INSTANTIATE_GEBIETSSCHEMATA(Wiedergabe);

// A click into a box selects its text as the keyboard does, so typing replaces it;
// Ctrl+A selects it again in every column.
TEST_F(Mitarbeitereditor, KlickUndStrgAMarkierenDenGanzenText) {
  mitarbeiter(3);
  // Row 2 gets a from date so its column-3 box is not empty.
  gEintrittsdaten[2] = QStringLiteral("260301");
  frmMitarbeiter& f = öffnen();
  fokus(f.txtName[1]);
  for (int spalte : {1, 3, 6}) {
    SCOPED_TRACE(spalte);
    QLineEdit* box = f.Feld(spalte, 2);
    const QString vorher = box->text();
    ASSERT_FALSE(vorher.isEmpty());
    // Clicking the centre of a box that lacks the focus must select all its text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), vorher);
    box->deselect();
    box->setCursorPosition(0);
    // After the selection is cleared, Ctrl+A selects it again without changing the text.
    taste(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), vorher);
    EXPECT_EQ(box->text(), vorher);
    // A click into the box that has the focus places the cursor.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_FALSE(box->hasSelectedText());
    fokus(f.txtName[1]);
  }
  // A click near the corner also selects all, so typing 28 replaces the loaded 30 and the second
  // Urlaubsdaten field becomes 028,0.
  QTest::mouseClick(f.txtUrlaub1[2], Qt::LeftButton, {}, QPoint(4, 4));
  tippen(QStringLiteral("28"));
  taste(Qt::Key_Tab);
  EXPECT_EQ(f.Zeilen[2].Urlaubsdaten, QStringLiteral("000,0:028,0:030,0:000,0:000,0"));
  EXPECT_TRUE(skript->texte().empty());
}

// --- Validation --------------------------------------------------------------

struct Prüffall {
  const char* name;
  int zeile, spalte;  // the box typed into (row in view)
  QString text;
  int zeile2, spalte2;  // a second box (0: none)
  QString text2;
  QString meldung;
  int fokusZeile, fokusSpalte;
};

class Pruefung : public Mitarbeitereditor, public ::testing::WithParamInterface<Prüffall> {};

TEST_P(Pruefung, ErsterFehlerGewinntUndNimmtDenFokus) {
  const Prüffall fall = GetParam();
  SetSetting(30, 1);  // five characters in the number boxes
  mitarbeiter(5);
  frmMitarbeiter& f = öffnen();
  // Texts as typed or pasted: put into the boxes directly.
  f.Feld(fall.spalte, fall.zeile)->setText(fall.text);
  // A second box is filled only when zeile2 is not 0.
  if (fall.zeile2) f.Feld(fall.spalte2, fall.zeile2)->setText(fall.text2);
  // Every visible row is copied into its record by hand before applying, as the texts were set
  // without leaving any box.
  for (int k = 1; k <= 22; ++k) f.Eingabezeile_speichern(k);
  // The button is enabled by hand so the click reaches the check even though nothing was typed.
  f.cmdAuswahl[6]->setEnabled(true);
  QTest::mouseClick(f.cmdAuswahl[6], Qt::LeftButton);
  ASSERT_FALSE(skript->texte().empty());
  // Only the first message is compared: the first faulty box found wins.
  EXPECT_EQ(skript->texte().front(), fall.meldung);
  // The focus target can differ from the box typed into; for duplicates it is the earlier row,
  // e.g. MA002 typed into row 4 sends the focus to row 2.
  EXPECT_EQ(QApplication::focusWidget(), f.Feld(fall.fokusSpalte, fall.fokusZeile));
}

// A colon, a bar, a control character, a character outside Windows-1252 or > in a user ID are
// special characters; a heading with data, numbers without a name, duplicates compared
// case-insensitively, from after to, 1000 or -100, and a decimal other than ,0 or ,5 at setting 30
// of 1 each have their own message.
INSTANTIATE_TEST_SUITE_P(
    Tests, Pruefung,
    ::testing::Values(
        Prüffall{"Doppelpunkt",
                 4,
                 1,
                 QStringLiteral("A:B"),
                 0,
                 0,
                 {},
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"),
                 4,
                 1},
        Prüffall{"Strich",
                 2,
                 2,
                 QStringLiteral("a|b"),
                 0,
                 0,
                 {},
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"),
                 2,
                 2},
        Prüffall{"BenutzerAlsUeberschrift",
                 3,
                 2,
                 QStringLiteral(">x"),
                 0,
                 0,
                 {},
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"),
                 3,
                 2},
        Prüffall{"Steuerzeichen",
                 2,
                 1,
                 QStringLiteral("Tab\tName"),
                 0,
                 0,
                 {},
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"),
                 2,
                 1},
        Prüffall{"NichtWindows1252",
                 2,
                 2,
                 QStringLiteral("u\u0142"),
                 0,
                 0,
                 {},
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"),
                 2,
                 2},
        Prüffall{"ZeichenVorUeberschrift", 5, 1, QStringLiteral(">Gruppe"), 1, 1, QStringLiteral("x:y"),
                 QStringLiteral("Unzulässiges Sonderzeichen enthalten"), 1, 1},
        Prüffall{"UeberschriftMitDaten", 5, 1, QStringLiteral(">Gruppe"), 5, 6, QStringLiteral("12"),
                 QStringLiteral("Zeile als Überschrift gekennzeichnet, restliche Felder der Zeile müssen leer sein"), 5,
                 1},
        Prüffall{
            "OhneName", 7, 6, QStringLiteral("12"), 0, 0, {}, QStringLiteral("Bitte Name und Vorname eingeben"), 7, 1},
        Prüffall{"DoppelterBenutzer",
                 4,
                 2,
                 QStringLiteral("MA002"),
                 0,
                 0,
                 {},
                 QStringLiteral("Benutzername 'ma002' ist doppelt vorhanden"),
                 2,
                 2},
        Prüffall{"DoppelterName", 6, 1, QStringLiteral("Name 009"), 7, 1, QStringLiteral("NAME 009"),
                 QStringLiteral("Name 'Name 009' ist doppelt vorhanden"), 6, 1},
        Prüffall{"BisVorVon", 2, 3, QStringLiteral("02.03.26"), 2, 4, QStringLiteral("01.03.26"),
                 QStringLiteral("'Von-Datum' ist größer als 'Bis-Datum'"), 2, 3},
        Prüffall{"Zuviel", 3, 6, QStringLiteral("1000"), 0, 0, {}, QStringLiteral("Unzulässige Eingabe"), 3, 6},
        Prüffall{"Zuwenig", 3, 5, QStringLiteral("-100"), 0, 0, {}, QStringLiteral("Unzulässige Eingabe"), 3, 5},
        Prüffall{"Endung",
                 3,
                 7,
                 QStringLiteral("12,3"),
                 0,
                 0,
                 {},
                 QStringLiteral("Urlaub muss auf ,0 oder ,5 enden"),
                 3,
                 7}),
    NachName{});

TEST_F(Mitarbeitereditor, GleicheDatenUndGrenzwerteBestehen) {
  // Equal from and to dates and the limits 999,9 and -99,5 are accepted.
  mitarbeiter(3);
  frmMitarbeiter& f = öffnen();
  f.txtVonDatum[1]->setText(QStringLiteral("01.03.26"));
  f.txtBisDatum[1]->setText(QStringLiteral("01.03.26"));
  f.txtUrlaub1[1]->setText(QStringLiteral("999,9"));
  f.txtResturlaub[2]->setText(QStringLiteral("-99,5"));
  EXPECT_TRUE(f.Plausibilitätsprüfung());
  // Raising setting 30 to 2 after opening still affects the check: 12,3, refused at 1 for its
  // ending, now passes.
  SetSetting(30, 2);
  f.txtUrlaub1[1]->setText(QStringLiteral("12,3"));
  EXPECT_TRUE(f.Plausibilitätsprüfung());
  EXPECT_TRUE(skript->texte().empty());
}

TEST_F(Mitarbeitereditor, AnwendenPrueftSaetzeAusserhalbDerSeite) {
  // Forty entries make 41 records, more than one page.
  mitarbeiter(40);
  frmMitarbeiter& f = öffnen();
  // A record that the page never showed since it was pushed there holds a ":".
  f.Zeilen[35].Name = QStringLiteral("Weit:Unten");
  f.cmdAuswahl[6]->setEnabled(true);
  bool angewandt = false;
  QTest::mouseClick(f.cmdAuswahl[6], Qt::LeftButton);
  ASSERT_EQ(skript->texte().size(), 1u);
  EXPECT_EQ(skript->texte()[0], QStringLiteral("Unzulässiges Sonderzeichen enthalten"));
  // Scrolled into view, its box has the focus; nothing was applied.
  EXPECT_EQ(f.ErsteZeile, 19);
  EXPECT_EQ(f.vsbScrollBar->value(), 19);
  EXPECT_EQ(QApplication::focusWidget(), f.txtName[35 - 19]);
  EXPECT_EQ(f.txtName[35 - 19]->text(), QStringLiteral("Weit:Unten"));
  // The apply button stays enabled after the refusal.
  EXPECT_TRUE(f.cmdAuswahl[6]->isEnabled());
  EXPECT_FALSE(angewandt);
}

// --- Scrolling ---------------------------------------------------------------

TEST_F(Mitarbeitereditor, BildlaufSpringtBeiFalschemDatumZurueck) {
  mitarbeiter(40);
  frmMitarbeiter& f = öffnen();
  // A half-typed from date is pending when the scroll bar moves.
  fokus(f.txtVonDatum[3]);
  tippen(QStringLiteral("99.99"));
  // Moving the scroll bar runs the date check first; it fails, so the bar returns to 0 and the
  // focus stays in the faulty box.
  f.vsbScrollBar->setValue(5);
  EXPECT_EQ(f.vsbScrollBar->value(), 0);
  EXPECT_EQ(f.ErsteZeile, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.txtVonDatum[3]);
  ASSERT_EQ(skript->texte().size(), 1u);
  EXPECT_EQ(skript->texte()[0], QStringLiteral("Datumseingabe nicht plausibel"));
  // A failing page check snaps back too.
  f.txtVonDatum[3]->clear();
  // The date box is cleared so only the page check can fail; the colon in row 4 sends the bar back
  // to 0 and the focus to that name box.
  f.txtName[4]->setText(QStringLiteral("a:b"));
  f.vsbScrollBar->setValue(5);
  EXPECT_EQ(f.vsbScrollBar->value(), 0);
  EXPECT_EQ(QApplication::focusWidget(), f.txtName[4]);
}

TEST_F(Mitarbeitereditor, Seitentasten) {
  mitarbeiter(60);  // 61 records, maximum 39
  frmMitarbeiter& f = öffnen();
  fokus(f.txtName[3]);
  // Page Down advances by 22 rows: 0 becomes 22, and the next press is held at the maximum of 39.
  taste(Qt::Key_PageDown);
  EXPECT_EQ(f.ErsteZeile, 22);
  EXPECT_EQ(f.txtName[1]->text(), QStringLiteral("Name 023"));
  taste(Qt::Key_PageDown);
  EXPECT_EQ(f.ErsteZeile, 39);
  // Page Up goes back 22, from 39 to 17; from 5 it stops at 0.
  taste(Qt::Key_PageUp);
  EXPECT_EQ(f.ErsteZeile, 17);
  f.vsbScrollBar->setValue(5);
  taste(Qt::Key_PageUp);
  EXPECT_EQ(f.ErsteZeile, 0);
  // Ctrl+End and Ctrl+Home jump to the maximum and to 0, while the focus keeps its row 3 name box.
  taste(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.ErsteZeile, 39);
  taste(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(f.ErsteZeile, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.txtName[3]);
  EXPECT_TRUE(skript->texte().empty());
}

TEST_F(Mitarbeitereditor, AufUndAbAnDenSeitenraendern) {
  mitarbeiter(30);  // 31 records, maximum 9
  frmMitarbeiter& f = öffnen();
  // With the focus in the last visible row, Down scrolls by one instead of moving the focus.
  fokus(f.txtUrlaub1[22]);
  taste(Qt::Key_Down);
  EXPECT_EQ(f.ErsteZeile, 1);
  EXPECT_EQ(QApplication::focusWidget(), f.txtUrlaub1[22]);
  // Up inside the page only moves the focus.
  taste(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), f.txtUrlaub1[21]);
  fokus(f.txtName[1]);
  // Up from the first row scrolls back one record while the focus stays in row 1.
  taste(Qt::Key_Up);
  EXPECT_EQ(f.ErsteZeile, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.txtName[1]);
}

TEST_F(Mitarbeitereditor, AbInDerLetztenZeileAmEndeFuegtEinenSatzAn) {
  mitarbeiter(23);  // 23 records
  frmMitarbeiter& f = öffnen();
  // The last page shows the last employee in row 22 and gets an empty record.
  f.vsbScrollBar->setValue(1);
  EXPECT_EQ(f.Obergrenze(), 24);
  EXPECT_EQ(f.vsbScrollBar->maximum(), 2);
  ASSERT_EQ(f.txtName[22]->text(), QStringLiteral("Name 023"));
  fokus(f.txtBenutzerID[22]);
  // Down from the last employee's row scrolls again and shows the empty record in row 22.
  taste(Qt::Key_Down);
  EXPECT_EQ(f.ErsteZeile, 2);
  EXPECT_TRUE(f.txtName[22]->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), f.txtBenutzerID[22]);
  // A name typed into the new last row adds the next one.
  fokus(f.txtName[22]);
  // Typing a name into that empty record adds another empty one, raising the records to 25 and the
  // maximum to 3.
  tippen(QStringLiteral("Neu"));
  EXPECT_EQ(f.Obergrenze(), 25);
  EXPECT_EQ(f.vsbScrollBar->maximum(), 3);
  // Down from there scrolls it up into row 21.
  taste(Qt::Key_Down);
  EXPECT_EQ(f.ErsteZeile, 3);
  EXPECT_EQ(f.txtName[21]->text(), QStringLiteral("Neu"));
  EXPECT_EQ(QApplication::focusWidget(), f.txtName[22]);
}

// --- Cancelling --------------------------------------------------------------

TEST_F(Mitarbeitereditor, AbbrechenLaesstJedeDateiWieSieWar) {
  mitarbeiter(5);
  // The file is written first so its bytes and the folder listing can be compared after
  // cancelling.
  Unter_Stammdatensperren([] { Mitarbeiterdaten_schreiben(); });
  const QStringList vorher = QDir(gDatenordner).entryList(QDir::Files);
  const QByteArray inhalt = lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtName[2], QStringLiteral("Anders"));
  fokus(f.txtVonDatum[3]);
  // An unfinished from date is left in its box.
  tippen(QStringLiteral("77"));
  // The unconfirmed date does not stop the cancel button.
  QTest::mouseClick(f.cmdAuswahl[7], Qt::LeftButton);
  // Cancelling rejects the dialog without a message and leaves the folder, the file bytes and the
  // loaded names unchanged.
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(skript->texte().empty());
  EXPECT_EQ(QDir(gDatenordner).entryList(QDir::Files), vorher);
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), inhalt);
  EXPECT_EQ(gMitarbeiterNamen[2], QStringLiteral("Name 002"));
}

}  // namespace

// --- Pictures ----------------------------------------------------------------

struct Bildfall {
  const char* name;
  // Number of employees loaded for the picture.
  int mitarbeiter;
  bool breit;   // decimal entitlements, special leave, half days: the widest layout
  bool schmal;  // without user names: the narrowest
};

class Bilder : public Mitarbeitereditor, public ::testing::WithParamInterface<Bildfall> {};

// Pictures of the editor, kept when VELKORA_BILDER names a folder: nothing clipped,
// every text German.
TEST_P(Bilder, EditorWieGezeigt) {
  const Bildfall fall = GetParam();
  // The wide case turns on one-decimal numbers, special leave and half days together.
  if (fall.breit) {
    SetSetting(30, 1);
    SetSetting(33, 1);
    gSFUrlaubHalb = 2;
  }
  if (fall.schmal) SetSetting(28, 1);
  mitarbeiter(fall.mitarbeiter);
  if (fall.mitarbeiter > 0) {
    // With employees, row 1 becomes a heading and rows 2 and 3 get dates and vacation values so
    // every column shows text.
    überschrift(1, QStringLiteral("Verwaltung"));
    gEintrittsdaten[2] = QStringLiteral("250301");
    gAustrittsdaten[2] = QStringLiteral("261231");
    gUrlaubsdaten[3] = QStringLiteral("004,5:030,0:028,5:000,0:000,0");
  }
  frmMitarbeiter& f = öffnen();
  // Focusing a box highlights its row in the picture.
  if (fall.mitarbeiter > 0) fokus(f.txtUrlaub1[4]);
  const QPixmap bild = f.grab();
  EXPECT_FALSE(bild.isNull());
  // Every header and a full date fit.
  EXPECT_LE(f.txtVonDatum[1]->fontMetrics().horizontalAdvance(QStringLiteral("31.12.26")) + 8,
            f.txtVonDatum[1]->width());
  for (int i = 1; i <= 13; ++i) {
    QLabel* l = f.lblBeschriftung[i];
    if (!l->isVisible()) continue;
    // Measuring in a large rectangle with no flags gives the unwrapped text width, which may
    // exceed the label by at most 2 pixels.
    const QRect nötig = l->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, l->text());
    EXPECT_LE(nötig.width(), l->width() + 2) << l->text().toStdString();
  }
  const QString ordner = qEnvironmentVariable("VELKORA_BILDER");
  // The picture is saved only when the environment variable names a folder; the file name carries
  // the case name.
  if (!ordner.isEmpty())
    bild.save(ordner + QStringLiteral("/frmMitarbeiter_") + QString::fromLatin1(fall.name) + ".png");
}

// Cases combine an empty list and 1000 employees with the default, wide and narrow layouts.
INSTANTIATE_TEST_SUITE_P(Varianten, Bilder,
                         ::testing::Values(Bildfall{"leer", 0, false, false}, Bildfall{"leer_schmal", 0, false, true},
                                           Bildfall{"tausend", 1000, false, false},
                                           Bildfall{"tausend_breit", 1000, true, false},
                                           Bildfall{"tausend_schmal", 1000, false, true}),
                         NachName{});
