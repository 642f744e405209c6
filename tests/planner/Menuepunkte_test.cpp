// Which menu items of the loaded main window are shown and enabled for the settings,
// the user's level, an own row and the look-back mode; the change polling switched by
// settings position 32, also when the configuration is read again.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <vector>

#include "Fensterbedienung.h"
#include "planner/Menuebefehle.h"
#include "planner/Undo.h"
#include "planner/Zwischenablage.h"
#include "store/Feiertage.h"
#include "store/Jahreswechsel.h"

namespace {
using namespace planer;

// Every action the tests look up by name, the four menus and the two separators mnuLeer1 and
// mnuLeer2 included; the table test checks each one's visibility and enabled state, while the
// administrator test skips menus and separators.
const QStringList kAlle = {
    QStringLiteral("mnuDatei"),           QStringLiteral("mnuDatenordner_ändern"),
    QStringLiteral("mnuDatenexport"),     QStringLiteral("mnuDatenimport"),
    QStringLiteral("mnuRecovery"),        QStringLiteral("mnuLeer1"),
    QStringLiteral("mnuDrucken"),         QStringLiteral("mnuLeer2"),
    QStringLiteral("mnuBeenden"),         QStringLiteral("mnuBearbeiten"),
    QStringLiteral("mnuMitarbeiter"),     QStringLiteral("mnuAnzeigeberechtigungen"),
    QStringLiteral("mnuAnzeigegruppen"),  QStringLiteral("mnuAnAbwesenheitsgründe"),
    QStringLiteral("mnuWochenende"),      QStringLiteral("mnuFeiertage"),
    QStringLiteral("mnuAdministratoren"), QStringLiteral("mnuPrivilegierteBenutzer"),
    QStringLiteral("mnuEinstellungen"),   QStringLiteral("mnuAnsicht"),
    QStringLiteral("mnuJahresübersicht"), QStringLiteral("mnuUrlaubsübersicht"),
    QStringLiteral("mnuRTTÜbersicht"),    QStringLiteral("mnuSummenübersicht"),
    QStringLiteral("mnuLogbuch"),         QStringLiteral("mnuHelp"),
    QStringLiteral("mnuHilfe"),           QStringLiteral("mnuInfo"),
};

// The items only an administrator may use, and those closed in look-back mode.
const QStringList kAdministrator = {
    QStringLiteral("mnuDatenexport"),
    QStringLiteral("mnuDatenimport"),
    QStringLiteral("mnuRecovery"),
    QStringLiteral("mnuMitarbeiter"),
    QStringLiteral("mnuAnzeigeberechtigungen"),
    QStringLiteral("mnuAnAbwesenheitsgründe"),
    QStringLiteral("mnuWochenende"),
    QStringLiteral("mnuFeiertage"),
    QStringLiteral("mnuAdministratoren"),
    QStringLiteral("mnuPrivilegierteBenutzer"),
};
// The look-back cases expect these disabled: the whole edit menu through mnuBearbeiten, the
// logbook, and four names that kAdministrator also holds, so a case adding both lists gets
// duplicates that the QSet below folds together.
const QStringList kRückblick = {
    QStringLiteral("mnuDatenordner_ändern"), QStringLiteral("mnuDatenexport"), QStringLiteral("mnuDatenimport"),
    QStringLiteral("mnuRecovery"),           QStringLiteral("mnuBearbeiten"),  QStringLiteral("mnuLogbuch"),
};
// Disabled for an employee when position 19 is 1. The year overview stays apart in kJahr because
// it is also disabled for an employee without an own row, whatever position 19 holds.
const QStringList kÜbersichten = {QStringLiteral("mnuUrlaubsübersicht"), QStringLiteral("mnuRTTÜbersicht"),
                                  QStringLiteral("mnuSummenübersicht")};
const QString kJahr = QStringLiteral("mnuJahresübersicht");
// Disabled for an employee only when position 3 is 2 and position 28 is 1 together; either one
// alone leaves it open.
const QString kLogbuch = QStringLiteral("mnuLogbuch");
// Hidden by the fixture's settings: display groups and permissions not in use, no
// privileged users, no special leave.
const QStringList kVerborgen = {QStringLiteral("mnuAnzeigegruppen"), QStringLiteral("mnuAnzeigeberechtigungen"),
                                QStringLiteral("mnuPrivilegierteBenutzer"), QStringLiteral("mnuRTTÜbersicht")};

// One row of the table test: the globals to set before loading, and what the loaded window must
// then show.
struct Fall {
  const char* was;
  // Written to gBenutzerstufe: 2 in the administrator cases, 1 for a privileged user, 0 for an
  // employee.
  int stufe;
  bool eigeneZeile;
  bool rückblick;
  // Each number is a 1-based position in gSettings and only the first character after '=' is
  // written, so "32=1" puts '1' at index 31.
  QString einstellungen;  // position=character pairs, "17=0 18=0"
  // Items whose action must be invisible; every other name in kAlle must be visible.
  QStringList verborgen;
  // Items for which Menüpunkt_freigegeben must return false. The action itself is enabled only
  // when its name is in neither list.
  QStringList gesperrt;
  bool abfrage;  // the change polling runs
};

class MenuepunkteTest : public FensterbedienungTest {};

TEST_F(MenuepunkteTest, PunkteFolgenEinstellungenStufeEigenerZeileUndRueckblick) {
  const std::vector<Fall> fälle = {
      {"administrator", 2, true, false, {}, kVerborgen, {}, true},
      {"privileged user", 1, false, false, {}, kVerborgen, kAdministrator, true},
      {"employee with an own row", 0, true, false, {}, kVerborgen, kAdministrator, true},
      {"employee without an own row", 0, false, false, {}, kVerborgen, kAdministrator + QStringList{kJahr}, true},
      {"everything in use", 2, true, false, QStringLiteral("11=1 17=0 18=0 33=1"), {}, {}, true},
      {"no vacation code",
       2,
       true,
       false,
       QStringLiteral("20=# 21=# 22=# 23=#"),
       kVerborgen + QStringList{QStringLiteral("mnuUrlaubsübersicht")},
       {},
       true},
      {"one vacation code", 2, true, false, QStringLiteral("20=# 21=# 22=# 23=U"), kVerborgen, {}, true},
      {"overviews closed to employees", 0, true, false, QStringLiteral("19=1"), kVerborgen,
       kAdministrator + kÜbersichten, true},
      {"overviews closed to employees, privileged user", 1, true, false, QStringLiteral("19=1"), kVerborgen,
       kAdministrator, true},
      {"logbook closed to employees", 0, true, false, QStringLiteral("3=2 28=1"), kVerborgen,
       kAdministrator + QStringList{kLogbuch}, true},
      {"logbook closed to employees, privileged user", 1, true, false, QStringLiteral("3=2 28=1"), kVerborgen,
       kAdministrator, true},
      {"logbook open without position 28", 0, true, false, QStringLiteral("3=2"), kVerborgen, kAdministrator, true},
      {"logbook open without position 3", 0, true, false, QStringLiteral("3=1 28=1"), kVerborgen, kAdministrator, true},
      {"look-back, administrator", 2, true, true, {}, kVerborgen, kRückblick, true},
      {"look-back, employee without an own row", 0, false, true, QStringLiteral("19=1"), kVerborgen,
       kAdministrator + kRückblick + kÜbersichten + QStringList{kJahr}, true},
      {"no polling", 2, true, false, QStringLiteral("32=1"), kVerborgen, {}, false},
      {"polling with position 32 at 2", 2, true, false, QStringLiteral("32=2"), kVerborgen, {}, true},
  };
  // The fixture's settings, restored before each case so that a case's changes never leak into the
  // next one.
  const QString einstellungen = gSettings;
  for (const Fall& fall : fälle) {
    SCOPED_TRACE(fall.was);
    gSettings = einstellungen;
    for (const QString& paar : fall.einstellungen.split(u' ', Qt::SkipEmptyParts))
      gSettings[paar.section(u'=', 0, 0).toInt() - 1] = paar.section(u'=', 1)[0];
    gBenutzerstufe = fall.stufe;
    gIstMitarbeiter = fall.eigeneZeile;
    gRückblick = fall.rückblick;
    // The globals above must be set before loading, because the menu state is judged for the
    // window that laden builds.
    frmVelkora& f = laden();
    const QSet<QString> verborgen(fall.verborgen.begin(), fall.verborgen.end());
    const QSet<QString> gesperrt(fall.gesperrt.begin(), fall.gesperrt.end());
    for (const QString& name : kAlle) {
      const QAction* a = f.aktion(name);
      ASSERT_NE(a, nullptr) << name.toStdString();
      EXPECT_EQ(a->isVisible(), !verborgen.contains(name)) << name.toStdString();
      EXPECT_EQ(f.Menüpunkt_freigegeben(name), !gesperrt.contains(name)) << name.toStdString();
      // A hidden action also counts as disabled in Qt: its key does nothing either.
      EXPECT_EQ(a->isEnabled(), !verborgen.contains(name) && !gesperrt.contains(name)) << name.toStdString();
    }
    // Only position 32 at '1' stops the polling timer; the case with '2' shows that any other
    // value keeps it running.
    EXPECT_EQ(f.änderungsprüfung().tmrTimer1()->isActive(), fall.abfrage);
    fenster.reset();
  }
  // gRückblick is a global that outlives this test; it is cleared so that later tests do not load
  // in look-back mode.
  gRückblick = false;
}

// No item stands enabled without a command behind it, and an administrator may use
// every item he sees.
TEST_F(MenuepunkteTest, JederSichtbarePunktEinesAdministratorsIstFreigegebenUndHatSeinenBefehl) {
  gBenutzerstufe = 2;
  frmVelkora& f = laden();
  for (const QString& name : kAlle) {
    const QAction* a = f.aktion(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    // Menus and separators carry no command of their own, so only the leaf items are checked
    // against Menübefehl_zu.
    if (a->menu() || a->isSeparator()) continue;
    EXPECT_NE(Menübefehl_zu(name), nullptr) << name.toStdString();
    // Hidden items are skipped here, since Qt reports a hidden action as disabled anyway.
    if (a->isVisible()) {
      EXPECT_TRUE(a->isEnabled()) << name.toStdString();
    }
  }
}

// The level-bound release is fixed when the window loads, while the year overview's release is
// worked out again on every call to Menüpunkte_aktivieren.
TEST_F(MenuepunkteTest, FuerDieStufeGesperrterPunktBleibtGesperrtWennDieStufeSteigt) {
  gBenutzerstufe = 0;
  gIstMitarbeiter = false;
  frmVelkora& f = laden();
  ASSERT_FALSE(f.Menüpunkt_freigegeben(QStringLiteral("mnuMitarbeiter")));
  ASSERT_FALSE(f.Menüpunkt_freigegeben(kJahr));
  gBenutzerstufe = 2;
  f.Menüpunkte_aktivieren();
  EXPECT_FALSE(f.Menüpunkt_freigegeben(QStringLiteral("mnuMitarbeiter"))) << "only from the next start";
  EXPECT_TRUE(f.Menüpunkt_freigegeben(kJahr)) << "worked out anew each time";
}

// Another workstation switches the polling off and on again in the shared configuration;
// each reload also empties the clipboard and the undo history.
TEST_F(MenuepunkteTest, NeuGeleseneStelleZweiunddreissigSchaltetDieAbfrage) {
  Unter_Stammdatensperren(Feiertage_schreiben);
  gBenutzerstufe = 2;
  frmVelkora& f = laden();
  ASSERT_TRUE(f.änderungsprüfung().tmrTimer1()->isActive());
  const int ich = zeile(QStringLiteral("tester"));
  int tag = 16;
  // Two rounds: 1 switches the polling off, then 0 switches it on again; tag moves from 16 to 17
  // so that each round enters a different day.
  for (const int wert : {1, 0}) {
    // One entry sets the undo position to 2 and the clipboard to code "1", so that the reload's
    // emptying of both can be seen.
    eintragen(ich, tag, tag, 1);
    ASSERT_EQ(Undoposition(), 2);
    ASSERT_EQ(Zwischenablage(), QStringList{QStringLiteral("1")});
    const QString pfad = gDatenordner + QStringLiteral("Konfigdaten.dat");
    const QDateTime zeit = QFileInfo(pfad).lastModified();
    SetSetting(32, wert);
    Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    // The file time is moved 60 s past its earlier value in the first round (tag 16) and 120 s in
    // the second (tag 17), so it always lies past the time read before.
    ASSERT_TRUE(datei.setFileTime(zeit.addSecs(60 * (tag - 15)), QFileDevice::FileModificationTime));
    datei.close();
    // Flipped back after writing, so that only reading the file again can bring the written value
    // into Setting(32).
    SetSetting(32, 1 - wert);  // what this workstation still holds
    // Changing the shown month is where the configuration is read again; the checks below see the
    // state after that reload.
    monat(2);
    EXPECT_EQ(Setting(32), wert) << "read again";
    EXPECT_EQ(f.änderungsprüfung().tmrTimer1()->isActive(), wert != 1);
    EXPECT_EQ(Undoposition(), 0);
    EXPECT_EQ(Zwischenablage(), QStringList{QStringLiteral("NoEntry")});
    gBenutzerstufe = 2;
    ++tag;
  }
}

}  // namespace
