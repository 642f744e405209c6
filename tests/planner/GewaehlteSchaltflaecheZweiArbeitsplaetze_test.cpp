// An administrator changes the code buttons at one workstation while another, open all
// along, goes on entering: what the second one saves is the absence its user chose (the
// button as its bar showed it: letter, caption and colour), numbered as the table now
// stored numbers it, or nothing with a message when that absence was changed or is
// gone. The clipboard and the undo stack replay nothing once a code they hold numbers
// a button of another letter or colour, and stay when only what the codes do not
// carry changed. Both workstations are real program processes; the month file is read
// back with the independent decoder.
#include <QDir>
#include <QStringList>

#include "common/Arbeitsplatzprozess.h"
#include "common/Testumgebung.h"
#include "planner/Eingabe.h"
#include "planner/Undo.h"
#include "startup/Dateizugriff.h"
#include "store/Konfigdaten.h"

namespace {

// The stored default buttons: 1 "Urlaub" (U), 2 "½ Urlaub", 3 "Zeitausgleich" (Z),
// 4 "Dienstreise" (D), 5 "Krank" (K, administrators only), 6 "Sonstiges" (S),
// 7 "Löschen"; 8 is the non-working-day mark. The days are working days after
// "today", 15.04.2026, so that no question about the past comes up.
constexpr int kVon = 21, kBis = 22, kFrei = 23;

QString Codes(std::initializer_list<std::pair<int, char>> tage) {
  QString c(31, u' ');
  for (const auto& [tag, zeichen] : tage) c[tag - 1] = QChar(zeichen);
  return c;
}
QString Zweitage(char zeichen) { return Codes({{kVon, zeichen}, {kBis, zeichen}}); }

QString Prompttext(const QString& text) { return QString(text).replace(u'\r', u' '); }

// One case: what B does before A's change (each an "ok" command, no message), A's
// change, and B's action after it, with the row B's last saved line must hold and the
// message B shows. "%r" stands for B's grid row, "%s" for the signal file the range
// dialog waits on: A's change comes while that dialog stands open.
struct Fall {
  const char* name;
  QStringList vorher;
  QStringList änderung;
  QStringList tat;
  QString zeile;
  QString meldung;
};

class GewaehlteSchaltflaecheTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    Arbeitsplatzordner_anlegen(basis);
    daten = basis + QStringLiteral("Daten/Data/");
  }

  // The data folder of a first start, with anna (administrator) and berta. Entries by
  // keyboard are allowed (the range dialog); the change timer is off, so that B looks
  // at the folder only when its user acts; every user sees every button.
  void datenordnerAnlegen() {
    Datenordner_durch_ersten_Start(basis);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(daten));
    SetSetting(4, 1);
    SetSetting(8, 0);
    SetSetting(32, 1);
    Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  }

  // Berta's last line in the newest version of April; empty without one.
  QString bertasZeile() {
    const QStringList versionen = Dateiliste(daten, QStringLiteral("2604*Data.dat"));
    if (versionen.isEmpty()) return QString();
    QString gefunden;
    for (const QString& z : dekodierteZeilen(daten + versionen.last()))
      if (z.startsWith(QStringLiteral("A:berta:"))) gefunden = z.mid(8);
    return gefunden;
  }

  void durchspielen(const Fall& f) {
    SCOPED_TRACE(f.name);
    ASSERT_NO_FATAL_FAILURE(datenordnerAnlegen());
    Arbeitsplatz b(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    ASSERT_EQ(b.zeile(), u"ready 2604") << b.fehlerausgabe();
    const int r = b.zeileVon(QStringLiteral("berta"));
    ASSERT_GT(r, 0);
    const QString signal = basis + QStringLiteral("los");
    const auto befehl = [&](const QString& c) {
      return QString(c).replace(QStringLiteral("%r"), QString::number(r)).replace(QStringLiteral("%s"), signal);
    };
    for (const QString& c : f.vorher) b.ok(befehl(c));
    EXPECT_EQ(b.ok(QStringLiteral("prompts")).toStdString(), "") << "before the change";

    const QString alteLeiste = b.ok(QStringLiteral("bar"));
    QString neueLeiste;
    const auto ändern = [&] {
      Arbeitsplatz a(QStringLiteral("anna"), basis, QStringLiteral("150426"));
      ASSERT_EQ(a.zeile(), u"ready 2604") << a.fehlerausgabe();
      EXPECT_EQ(a.ok(QStringLiteral("bar")), alteLeiste);
      const QString alteTabelle = a.ok(QStringLiteral("table"));
      for (const QString& c : f.änderung) a.ok(c);
      EXPECT_NE(a.ok(QStringLiteral("table")), alteTabelle) << "the change was not saved";
      EXPECT_EQ(a.beenden(), 0);
      // The bar of a workstation started afterwards.
      Arbeitsplatz neu(QStringLiteral("anna"), basis, QStringLiteral("150426"));
      ASSERT_EQ(neu.zeile(), u"ready 2604") << neu.fehlerausgabe();
      neueLeiste = neu.ok(QStringLiteral("bar"));
      EXPECT_EQ(neu.beenden(), 0);
    };
    bool geändert = false;
    for (const QString& c : f.tat) {
      if (c.startsWith(u"range")) {
        // A changes the table while B's range dialog stands open.
        b.senden(befehl(c));
        ASSERT_EQ(b.zeile(), u"waiting") << b.fehlerausgabe();
        ASSERT_NO_FATAL_FAILURE(ändern());
        geändert = true;
        schreiben(signal, "los");
        EXPECT_EQ(b.zeile(), u"ok") << b.fehlerausgabe();
        continue;
      }
      if (!geändert && !c.startsWith(u"mark") && !c.startsWith(u"copy")) {
        ASSERT_NO_FATAL_FAILURE(ändern());
        geändert = true;
      }
      b.ok(befehl(c));
    }
    EXPECT_EQ(b.ok(QStringLiteral("prompts")).toStdString(), Prompttext(f.meldung).toStdString());
    EXPECT_EQ(bertasZeile().toStdString(), f.zeile.toStdString());
    // The bar B shows now is the stored table's (captions and colours), also after a move.
    EXPECT_EQ(b.ok(QStringLiteral("bar")).toStdString(), neueLeiste.toStdString());
    EXPECT_EQ(b.beenden(), 0) << b.fehlerausgabe();
  }

  // The case, then the folder emptied for the next one.
  void durchspielen_und_aufräumen(const Fall& f) {
    durchspielen(f);
    ASSERT_TRUE(QDir(basis).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(basis));
  }

  QString basis, daten;
};

TEST_F(GewaehlteSchaltflaecheTest, DerGewaehlteGrundWirdGespeichertWieDieTabelleIhnJetztNummeriert) {
  const QString markieren = QStringLiteral("mark %r 21 22");
  const QStringList mitUrlaub{markieren, QStringLiteral("button 1")};
  const QString wegZ = QStringLiteral("codedelete 3"), wegD = QStringLiteral("codedelete 4");
  const QString kNach1 = QStringLiteral("codemove 5 1"), sNach5 = QStringLiteral("codemove 6 5");
  const QString neuH = QStringLiteral("codeadd H C0C0C0 Homeoffice");
  const QString knopfWeg = Eintrag_verworfen_Meldung_Schaltfläche(QStringLiteral("Zeitausgleich"));
  // "Urlaub" deleted and a button added: as many buttons as before, and "½ Urlaub", of
  // the same green, moved up into the place of "Urlaub".
  const QStringList urlaubErsetzt{QStringLiteral("codedelete 1"), neuH};
  const QString urlaubWeg = Eintrag_verworfen_Meldung_Schaltfläche(QStringLiteral("Urlaub"));
  const QString undoWeg = Codetabelle_geändert_Meldung(false), einfügenWeg = Codetabelle_geändert_Meldung(true);
  const QString leer = Codes({});

  const Fall fälle[] = {
      // A code button.
      {"Dienstreise nach dem Loeschen von Zeitausgleich", {}, {wegZ}, {markieren, "button 4"}, Zweitage('3'), {}},
      {"der geloeschte Zeitausgleich", {}, {wegZ}, {markieren, "button 3"}, {}, knopfWeg},
      {"der durch einen neuen Grund ersetzte Urlaub", {}, urlaubErsetzt, {markieren, "button 1"}, {}, urlaubWeg},
      {"Urlaub nach dem Verschieben von Krank", {}, {kNach1}, {markieren, "button 1"}, Zweitage('2'), {}},
      {"Sonstiges nach dem Loeschen von Dienstreise", mitUrlaub, {wegD}, {markieren, "button 6"}, Zweitage('5'), {}},
      {"Loeschen nach einem neuen Grund", mitUrlaub, {neuH}, {markieren, "button 7"}, leer, {}},
      {"Loeschen nach zwei geloeschten Gruenden", mitUrlaub, {wegD, wegD}, {markieren, "button 7"}, leer, {}},
      // The change timer looked first: the bar it rebuilt is the one clicked.
      {"Urlaub nach dem Zeitgeber", {}, {kNach1}, {"tick", markieren, "button 2"}, Zweitage('2'), {}},
      // The range dialog, opened before the change.
      {"Bereichsdialog: Urlaub nach dem Verschieben von Krank", {}, {kNach1}, {"range 1 21 22 %s"}, Zweitage('2'), {}},
      {"Bereichsdialog: Dienstreise nach dem Loeschen", {}, {wegZ}, {"range 4 21 22 %s"}, Zweitage('3'), {}},
      {"Bereichsdialog: der geloeschte Zeitausgleich", {}, {wegZ}, {"range 3 21 22 %s"}, {}, knopfWeg},
      {"Bereichsdialog: der ersetzte Urlaub", {}, urlaubErsetzt, {"range 1 21 22 %s"}, {}, urlaubWeg},
      // The non-working-day mark: always the number after the last button.
      {"Arbeitsfrei nach einem neuen Grund", {}, {neuH}, {"dblclick %r 23"}, Codes({{kFrei, '9'}}), {}},
      {"Arbeitsfrei nach dem Loeschen", {}, {wegZ}, {"dblclick %r 23"}, Codes({{kFrei, '7'}}), {}},
      // A paste of codes of the old table.
      {"Einfuegen nach dem Verschieben", mitUrlaub, {kNach1}, {"paste %r 23"}, Zweitage('2'), einfügenWeg},
      {"Einfuegen nach dem Loeschen", mitUrlaub, {wegZ}, {"paste %r 23"}, Zweitage('1'), einfügenWeg},
      {"Einfuegen einer Kopie nach einem neuen Grund",
       {markieren, "button 4", "copy %r 21 21"},
       {neuH},
       {"paste %r 23"},
       Zweitage('4'),
       einfügenWeg},
      // Undo and redo of steps of the old table.
      {"Rueckgaengig nach dem Verschieben", {markieren, "button 6"}, {sNach5}, {"undo"}, Zweitage('5'), undoWeg},
      {"Rueckgaengig nach einem neuen Grund", mitUrlaub, {neuH}, {"undo"}, Zweitage('1'), undoWeg},
      {"Rueckgaengig nach dem Zeitgeber", {markieren, "button 6"}, {sNach5}, {"tick", "undo"}, Zweitage('5'), undoWeg},
      {"Einfuegen nach dem Zeitgeber", mitUrlaub, {kNach1}, {"tick", "paste %r 23"}, Zweitage('2'), einfügenWeg},
      {"Wiederherstellen nach dem Verschieben", {markieren, "button 6", "undo"}, {sNach5}, {"redo"}, leer, undoWeg},
      {"Wiederherstellen nach dem Loeschen", {markieren, "button 4", "undo"}, {wegZ}, {"redo"}, leer, undoWeg},
  };
  for (const Fall& f : fälle) ASSERT_NO_FATAL_FAILURE(durchspielen_und_aufräumen(f));
}

// A's change leaves every button's number, or changes one thing of a button: the
// button B's user clicked is entered only when the table still holds it with its letter,
// caption and colour; otherwise nothing is entered, the bar is rebuilt and the message
// asks to choose again (a second click on the rebuilt bar saves). The clipboard and the
// undo stack stay while every code still numbers a button of the same letter and
// colour, and are emptied, with the note, once one does not.
TEST_F(GewaehlteSchaltflaecheTest, EinGeaenderterGrundWirdNichtFuerDenGelesenenGehalten) {
  const QString markieren = QStringLiteral("mark %r 21 22");
  const QStringList mitUrlaub{markieren, QStringLiteral("button 1")};
  const QStringList mitZeitausgleich{markieren, QStringLiteral("button 3")};
  const QStringList zweimal{markieren, QStringLiteral("button 3"), markieren, QStringLiteral("button 3")};
  const QString bereich = QStringLiteral("range 3 21 22 %s");
  // "Urlaub" gives its letter U to "½ Urlaub", of the same green.
  const QStringList uWandert{QStringLiteral("codeedit 1 letter R"), QStringLiteral("codeedit 2 letter U")};
  const QStringList getauscht{QStringLiteral("codeedit 3 caption Dienstreise"),
                              QStringLiteral("codeedit 4 caption Zeitausgleich")};
  const QStringList farbe{QStringLiteral("codeedit 3 back C0C0C0")};
  const QStringList buchstabe{QStringLiteral("codeedit 3 letter Y")};
  const QStringList beschriftung{QStringLiteral("codeedit 3 caption Gleitzeit")};
  const QStringList buchstabeUndBeschriftung{QStringLiteral("codeedit 3 letter Y"),
                                             QStringLiteral("codeedit 3 caption Gleitzeit")};
  // After the message the marking stays: one click on the rebuilt bar enters.
  const QStringList nochmals{markieren, QStringLiteral("button 3"), QStringLiteral("button 3")};
  const QStringList textfarbe{QStringLiteral("codeedit 3 fore FF0000")};
  const QStringList nurAdmins{QStringLiteral("codeedit 3 admin 1")};
  const QString urlaubGeändert = Eintrag_verworfen_Meldung_Schaltfläche_geändert(QStringLiteral("Urlaub"));
  const QString zGeändert = Eintrag_verworfen_Meldung_Schaltfläche_geändert(QStringLiteral("Zeitausgleich"));
  const QString undoWeg = Codetabelle_geändert_Meldung(false), einfügenWeg = Codetabelle_geändert_Meldung(true);
  const QString leer = Codes({});
  const QString dreiZ = Codes({{kVon, '3'}, {kBis, '3'}, {23, '3'}});

  const Fall fälle[] = {
      // The letter moved to another button of the same colour: "Urlaub" does not save
      // "½ Urlaub"; the rebuilt bar's "Urlaub" saves under its number.
      {"U wandert: Klick auf Urlaub", {}, uWandert, {markieren, "button 1"}, {}, urlaubGeändert},
      {"U wandert: zweiter Klick",
       {},
       uWandert,
       {markieren, "button 1", markieren, "button 1"},
       Zweitage('1'),
       urlaubGeändert},
      {"U wandert: Bereichsdialog", {}, uWandert, {"range 1 21 22 %s"}, {}, urlaubGeändert},
      {"U wandert: Rueckgaengig", mitUrlaub, uWandert, {"undo"}, Zweitage('1'), undoWeg},
      {"U wandert: Einfuegen", mitUrlaub, uWandert, {"paste %r 23"}, Zweitage('1'), einfügenWeg},
      // Two captions swapped: "Zeitausgleich" does not save "Dienstreise". Every code
      // keeps its letter and colour: undo and paste go on.
      {"getauscht: Klick auf Zeitausgleich", {}, getauscht, {markieren, "button 3"}, {}, zGeändert},
      {"getauscht: Bereichsdialog", {}, getauscht, {bereich}, {}, zGeändert},
      {"getauscht: Rueckgaengig", mitZeitausgleich, getauscht, {"undo"}, leer, {}},
      {"getauscht: Einfuegen", mitZeitausgleich, getauscht, {"paste %r 23"}, dreiZ, {}},
      // Only the colour.
      {"Farbe: Klick", {}, farbe, {markieren, "button 3"}, {}, zGeändert},
      {"Farbe: zweiter Klick", {}, farbe, zweimal, Zweitage('3'), zGeändert},
      {"Farbe: ein Klick nach der Meldung", {}, farbe, nochmals, Zweitage('3'), zGeändert},
      {"Farbe: Bereichsdialog", {}, farbe, {bereich}, {}, zGeändert},
      {"Farbe: Rueckgaengig", mitZeitausgleich, farbe, {"undo"}, Zweitage('3'), undoWeg},
      {"Farbe: Einfuegen", mitZeitausgleich, farbe, {"paste %r 23"}, Zweitage('3'), einfügenWeg},
      // Only the letter.
      {"Buchstabe: Klick", {}, buchstabe, {markieren, "button 3"}, {}, zGeändert},
      {"Buchstabe: zweiter Klick", {}, buchstabe, zweimal, Zweitage('3'), zGeändert},
      {"Buchstabe: ein Klick nach der Meldung", {}, buchstabe, nochmals, Zweitage('3'), zGeändert},
      {"U wandert: ein Klick nach der Meldung",
       {},
       uWandert,
       {markieren, "button 1", "button 1"},
       Zweitage('1'),
       urlaubGeändert},
      // Letter and caption together: the button stands where it stood, in its colour,
      // with its records.
      {"Buchstabe und Beschriftung: Klick", {}, buchstabeUndBeschriftung, {markieren, "button 3"}, {}, zGeändert},
      {"Buchstabe und Beschriftung: ein Klick nach der Meldung",
       {},
       buchstabeUndBeschriftung,
       nochmals,
       Zweitage('3'),
       zGeändert},
      {"Buchstabe und Beschriftung: Bereichsdialog", {}, buchstabeUndBeschriftung, {bereich}, {}, zGeändert},
      {"Buchstabe: Rueckgaengig", mitZeitausgleich, buchstabe, {"undo"}, Zweitage('3'), undoWeg},
      {"Buchstabe: Einfuegen", mitZeitausgleich, buchstabe, {"paste %r 23"}, Zweitage('3'), einfügenWeg},
      // Only the caption.
      {"Beschriftung: Klick", {}, beschriftung, {markieren, "button 3"}, {}, zGeändert},
      {"Beschriftung: zweiter Klick", {}, beschriftung, zweimal, Zweitage('3'), zGeändert},
      {"Beschriftung: ein Klick nach der Meldung", {}, beschriftung, nochmals, Zweitage('3'), zGeändert},
      {"Beschriftung: Rueckgaengig", mitZeitausgleich, beschriftung, {"undo"}, leer, {}},
      {"Beschriftung: Wiederherstellen", {markieren, "button 3", "undo"}, beschriftung, {"redo"}, Zweitage('3'), {}},
      {"Beschriftung: Einfuegen", mitZeitausgleich, beschriftung, {"paste %r 23"}, dreiZ, {}},
      // Only the text colour: all the user saw is still there.
      {"Textfarbe: Klick", {}, textfarbe, {markieren, "button 3"}, Zweitage('3'), {}},
      {"Textfarbe: Bereichsdialog", {}, textfarbe, {bereich}, Zweitage('3'), {}},
      {"Textfarbe: Rueckgaengig", mitZeitausgleich, textfarbe, {"undo"}, leer, {}},
      {"Textfarbe: Einfuegen", mitZeitausgleich, textfarbe, {"paste %r 23"}, dreiZ, {}},
      // Only the administrators-only flag (berta is a privileged user, whom it does not
      // bar): the button is what the user saw, and undo and paste go on.
      {"Nur Administratoren: Klick", {}, nurAdmins, {markieren, "button 3"}, Zweitage('3'), {}},
      {"Nur Administratoren: Rueckgaengig", mitZeitausgleich, nurAdmins, {"undo"}, leer, {}},
      {"Nur Administratoren: Einfuegen", mitZeitausgleich, nurAdmins, {"paste %r 23"}, dreiZ, {}},
  };
  for (const Fall& f : fälle) ASSERT_NO_FATAL_FAILURE(durchspielen_und_aufräumen(f));
}

// A redo after another workstation renamed the code's button names the caption the code
// has now in the user logbook, and an undo after it cancels that very line.
TEST_F(GewaehlteSchaltflaecheTest, WiederherstellenNenntDieBeschriftungVonJetzt) {
  ASSERT_NO_FATAL_FAILURE(datenordnerAnlegen());
  Arbeitsplatz b(QStringLiteral("berta"), basis, QStringLiteral("150426"));
  ASSERT_EQ(b.zeile(), u"ready 2604") << b.fehlerausgabe();
  const int r = b.zeileVon(QStringLiteral("berta"));
  ASSERT_GT(r, 0);
  b.ok(QStringLiteral("mark %1 21 22").arg(r));
  b.ok(QStringLiteral("button 3"));
  b.ok(QStringLiteral("undo"));
  {
    Arbeitsplatz a(QStringLiteral("anna"), basis, QStringLiteral("150426"));
    ASSERT_EQ(a.zeile(), u"ready 2604") << a.fehlerausgabe();
    a.ok(QStringLiteral("codeedit 3 caption Gleitzeit"));
    EXPECT_EQ(a.beenden(), 0);
  }
  b.ok(QStringLiteral("redo"));
  b.ok(QStringLiteral("undo"));
  EXPECT_EQ(b.ok(QStringLiteral("prompts")).toStdString(), "");
  EXPECT_EQ(b.beenden(), 0) << b.fehlerausgabe();
  EXPECT_EQ(bertasZeile().toStdString(), Codes({}).toStdString());

  // The user lines of berta's row, without their heads ("dd.mm.yy hh:nn:ss|berta|").
  QStringList zeilen;
  for (const QString& z : dekodierteZeilen(daten + QStringLiteral("Logs/2604 Velkora.log")))
    if (z.mid(18).startsWith(QStringLiteral("berta|berta|"))) zeilen << z.mid(24);
  const QStringList erwartet{
      QStringLiteral("berta|Zeitausgleich|210426|220426"), QStringLiteral("berta|Zeitausgleich|210426|220426:Storno"),
      QStringLiteral("berta|Gleitzeit|210426|220426"), QStringLiteral("berta|Gleitzeit|210426|220426:Storno")};
  EXPECT_EQ(zeilen.join(u'\n').toStdString(), erwartet.join(u'\n').toStdString());
}

}  // namespace
