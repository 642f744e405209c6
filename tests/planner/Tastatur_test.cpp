// The keys of the main window, pressed on the month grid as a user would: messages,
// search, printing, row heights and button widths, the write test, the typed data
// folder, and the deleting keys that only administrators may use.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "Fensterbedienung.h"
#include "common/Modaldialog.h"
#include "planner/Diagnosebefehle.h"
#include "planner/frmKommentar.h"
#include "startup/Datenordner.h"
#include "startup/Ordner.h"
#include "startup/Start.h"
#include "store/Feiertage.h"
#include "store/Jahreswechsel.h"
#include "store/Konfigdaten.h"
#include "store/Sperrdatei.h"
#include "store/Velkoraini.h"
#include "views/frmJahresuebersicht.h"

namespace {
using namespace planer;

// Fixture for the key tests: every test starts as a user at level 2 who is also an employee, and
// tests that need another level set gBenutzerstufe again before they call laden().
class TastaturTest : public FensterbedienungTest {
 protected:
  // The base SetUp runs first, so the levels set here are not overwritten by whatever it resets.
  void SetUp() override {
    FensterbedienungTest::SetUp();
    Unter_Stammdatensperren(Feiertage_schreiben);
    gBenutzerstufe = 2;
    gIstMitarbeiter = true;
  }
  // Sends one press and release to the month grid. Modifiers default to none, so plain keys like
  // F3, F4 and F10 need no second argument.
  void taste(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(fenster->msgFlexGrid, k, m); }
  // The comment dialog, as input box, gets the answer typed and accepted.
  void eingeben(const QString& text) {
    beimDialog<frmKommentar>([text](frmKommentar& d) {
      d.txtKommentar->setText(text);
      d.cmdAuswahl[1]->click();
    });
  }
  // Lists only files, sorted by name, so two listings compare equal whenever the same files are
  // present, whatever order they were created in.
  QStringList dateienImDatenordner() { return QDir(gDatenordner).entryList(QDir::Files, QDir::Name); }
};

// Each key must show exactly one message with the listed text.
TEST_F(TastaturTest, MeldungstastenZeigenIhrenText) {
  struct Fall {
    Qt::Key taste;
    Qt::KeyboardModifiers umschalt;
    QString text;
  };
  laden();
  const std::vector<Fall> fälle = {
      {Qt::Key_F4, Qt::ControlModifier, QStringLiteral("Windows-Benutzername: tester")},
      {Qt::Key_F4, Qt::AltModifier, QStringLiteral("Administratoren: ") + ShowAdmins(false)},
      {Qt::Key_F5, Qt::ControlModifier, QStringLiteral("Datenordner: ") + ShowPfad(ParentDir(gDatenordner), 100)},
      {Qt::Key_C, Qt::ControlModifier, QStringLiteral("Kopieren mit STRG + rechter Maustaste, siehe Handbuch")},
      {Qt::Key_Insert, Qt::ControlModifier, QStringLiteral("Kopieren mit STRG + rechter Maustaste, siehe Handbuch")},
      {Qt::Key_F8, Qt::ControlModifier, QStringLiteral("Löschen erfolgreich")},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.text.toStdString());
    // The log is cleared for every case, so texte() holds only the message of this key.
    skript->protokoll.clear();
    taste(f.taste, f.umschalt);
    EXPECT_EQ(skript->texte(), std::vector<QString>{f.text});
  }
  // Even after Ctrl+F8, whose message reports a deletion, Velkoraini_vorhanden() must be false.
  EXPECT_FALSE(Velkoraini_vorhanden());
}

// Ctrl+Plus and Ctrl+Minus change value 32 in steps of 15 and clamp it to 285..1200.
TEST_F(TastaturTest, ZeilenhoeheBleibtZwischen285Und1200) {
  struct Fall {
    int vorher;
    Qt::Key taste;
    int nachher;
  };
  laden();
  // For example, 1195 plus 15 would be 1210, which is clamped to 1200. At 285, Minus stays at 285.
  for (const Fall& f : {Fall{300, Qt::Key_Plus, 315}, Fall{1200, Qt::Key_Plus, 1200}, Fall{1195, Qt::Key_Plus, 1200},
                        Fall{300, Qt::Key_Minus, 285}, Fall{285, Qt::Key_Minus, 285}}) {
    SCOPED_TRACE(f.vorher);
    gBenutzerwerte[32] = f.vorher;
    // Value 33 is reset before each press and must be 1 afterwards, even in the clamped cases
    // where the height does not change.
    gBenutzerwerte[33] = 0;
    taste(f.taste, Qt::ControlModifier);
    EXPECT_EQ(gBenutzerwerte[32], f.nachher);
    EXPECT_EQ(gBenutzerwerte[33], 1);
  }
  // The plus of the numeric pad, and plus typed with Shift.
  gBenutzerwerte[32] = 300;
  // Two presses starting from 300 give 300 + 15 + 15 = 330. So the keypad plus and the plus typed
  // with Shift both count as Plus, and grid row 1 takes the new height.
  taste(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  taste(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gBenutzerwerte[32], 330);
  EXPECT_EQ(raster().RowHeight(1), 330);
}

// Ctrl+Alt+Plus and Ctrl+Alt+Minus change gSFBreite in steps of 30, held between 1800 and 2370.
TEST_F(TastaturTest, SchaltflaechenbreiteInSchrittenUndAusDerKonfiguration) {
  struct Fall {
    int vorher;
    Qt::Key taste;
    int nachher;
  };
  laden();
  for (const Fall& f : {Fall{1800, Qt::Key_Plus, 1830}, Fall{2370, Qt::Key_Plus, 2370}, Fall{1830, Qt::Key_Minus, 1800},
                        Fall{1800, Qt::Key_Minus, 1800}}) {
    SCOPED_TRACE(f.vorher);
    gSFBreite = f.vorher;
    taste(f.taste, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(gSFBreite, f.nachher);
  }
  // With setting 47 set to '3' and user values 36 and 37 set to 1 and 1830, Ctrl+Alt+A leaves the
  // width at 1860, one step above 1830. It also clears both user values.
  gSettings[47] = u'3';
  gBenutzerwerte[36] = 1;
  gBenutzerwerte[37] = 1830;
  taste(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(gSFBreite, 1860);
  EXPECT_EQ(gBenutzerwerte[36], 0);
  EXPECT_EQ(gBenutzerwerte[37], 0);
}

// Plain F10 and F11 switch gLangsamesNetz on and off. With Ctrl+Shift the same two keys instead
// set value 34, and the other way round: F11 sets it to 1 and F10 sets it to 0.
TEST_F(TastaturTest, SchalterTastenSetzenIhreWerte) {
  laden();
  taste(Qt::Key_F10);
  EXPECT_TRUE(gLangsamesNetz);
  taste(Qt::Key_F11);
  EXPECT_FALSE(gLangsamesNetz);
  taste(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gBenutzerwerte[34], 1);
  taste(Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gBenutzerwerte[34], 0);
}

// Ctrl+F9 toggles between the two font names.
TEST_F(TastaturTest, StrgF9ZweimalKehrtZurErstenSchriftZurueck) {
  laden();
  gSchriftart = QStringLiteral("Microsoft Sans Serif");
  taste(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(gSchriftart, u"MS Sans Serif");
  taste(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(gSchriftart, u"Microsoft Sans Serif");
  // An empty font name is treated like the second name, so the next press gives the first one.
  gSchriftart.clear();
  taste(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(gSchriftart, u"MS Sans Serif");
  EXPECT_TRUE(skript->protokoll.empty()) << "the Windows fonts stand for the program font without a warning";
}

// F4 moves to the user's own row with highlight mode 1.
TEST_F(TastaturTest, SucheFindetEigeneZeileUndNamen) {
  laden();
  taste(Qt::Key_F4);
  EXPECT_EQ(raster().Row(), zeile(QStringLiteral("tester")));
  EXPECT_EQ(raster().HighLight(), 1);
  // The answer is queued before Ctrl+F, so the input box that the key opens receives "er".
  eingeben(QStringLiteral("er"));
  taste(Qt::Key_F, Qt::ControlModifier);
  const int erste = raster().Row();
  EXPECT_TRUE(raster().TextMatrix(erste, 0).contains(u"er", Qt::CaseInsensitive));
  // F3 must find a later row that also contains the text, ignoring case.
  taste(Qt::Key_F3);
  EXPECT_GT(raster().Row(), erste) << "the search goes on below the last hit";
  EXPECT_TRUE(raster().TextMatrix(raster().Row(), 0).contains(u"er", Qt::CaseInsensitive));
}

TEST_F(TastaturTest, StrgUmschaltJOeffnetDieJahresuebersichtDerRasterzeilen) {
  frmVelkora& f = laden();
  QString tag;
  // Tag is read while the dialog is still open, so the check sees the value the window held for
  // the year overview.
  beimDialog<frmJahresuebersicht>([&](frmJahresuebersicht& d) {
    tag = f.Tag;
    d.close();
  });
  taste(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tag, u"T");
}

// Ctrl+F6 reports "Test OK" and leaves no file behind in the data folder.
TEST_F(TastaturTest, SchreibtestLaesstNichtsZurueckUndRuehrtDieSperreNichtAn) {
  laden();
  const QStringList vorher = dateienImDatenordner();
  taste(Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(skript->texte(), std::vector<QString>{QStringLiteral("Test OK")});
  EXPECT_EQ(dateienImDatenordner(), vorher);

  // While an administrator's lock is set the key does nothing.
  const QString sperre = gDatenordner + QStringLiteral("Lockfile.txt");
  // A lock written by "admin" together with a set gSperrmeldung makes the key show nothing, and
  // the lock file must keep its exact bytes.
  schreiben(sperre, QByteArray("Wartung|admin\r\n"));
  gSperrmeldung = QStringLiteral("Wartung");
  skript->protokoll.clear();
  taste(Qt::Key_F6, Qt::ControlModifier);
  EXPECT_TRUE(skript->protokoll.empty());
  EXPECT_EQ(lesen(sperre), QByteArray("Wartung|admin\r\n"));
  gSperrmeldung.clear();
  // Each call yields a new name, and none contains "Lockfile", so the test file cannot collide
  // with the lock.
  EXPECT_NE(Schreibtest_Dateiname(), Schreibtest_Dateiname());
  EXPECT_FALSE(Schreibtest_Dateiname().contains(u"Lockfile"));
}

// CheckSchreibberechtigung is called directly, once for each kind of failure, and each call must
// show its own message naming the folder.
TEST_F(TastaturTest, SchreibtestNenntDenOrdnerDerNichtBeschreibbarIst) {
  laden();
  const QString datenordner = gDatenordner;
  // A folder that cannot take a file (not even for root): it does not exist.
  gDatenordner = ordner() + QStringLiteral("fehlt/");
  CheckSchreibberechtigung();
  EXPECT_EQ(skript->texte(),
            std::vector<QString>{QStringLiteral("Fehler: Testdatei im Ordner ") + ShowPfad(gDatenordner) +
                                 QStringLiteral(" konnte nicht angelegt werden")});
  gDatenordner = datenordner;
  // A file that cannot be deleted again.
  skript->protokoll.clear();
  // The remove hook reports failure, so the test file stays and the message names the deletion.
  // The hook is reset right after this one call.
  gDateiEntfernen = [](const QString&) { return false; };
  CheckSchreibberechtigung();
  gDateiEntfernen = nullptr;
  EXPECT_EQ(skript->texte(),
            std::vector<QString>{QStringLiteral("Fehler: Testdatei im Ordner ") + ShowPfad(gDatenordner) +
                                 QStringLiteral(" konnte nicht gelöscht werden")});
  // The file left by the failed deletion is removed, so the data folder is clean again for the
  // tests that follow.
  for (const QString& d : dateienImDatenordner())
    if (d.startsWith(u"Schreibtest")) QFile::remove(gDatenordner + d);
}

// Alt+F5 takes the folder typed into the input box. A relative path or "/" is refused, a missing
// folder is named in the message, and an empty input shows nothing.
TEST_F(TastaturTest, AltF5NimmtNurEinenAbsolutenVorhandenenOrdner) {
  struct Fall {
    QString eingabe;
    QString meldung;
  };
  laden();
  const QString fehlt = ordner() + QStringLiteral("Freigabe/fehlt");
  const std::vector<Fall> fälle = {
      {QStringLiteral("daten/ordner"), QStringLiteral("Unzulässige Eingabe")},
      {QStringLiteral("/"), QStringLiteral("Unzulässige Eingabe")},
      {fehlt, QStringLiteral("Der Ordner ") + ShowPfad(fehlt) + QStringLiteral(" wurde nicht gefunden")},
      {QString(), QString()},
  };
  const QString datenordner = gDatenordner;
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.eingabe.toStdString());
    skript->protokoll.clear();
    eingeben(f.eingabe);
    taste(Qt::Key_F5, Qt::AltModifier);
    // An empty expected message means no dialog at all.
    EXPECT_EQ(skript->texte(), f.meldung.isEmpty() ? std::vector<QString>{} : std::vector<QString>{f.meldung});
    // In every case neither gUNCPfad nor the data folder may change.
    EXPECT_TRUE(gUNCPfad.isEmpty());
    EXPECT_EQ(gDatenordner, datenordner);
  }
}

// A folder that exists goes to the change of the data folder in place of the folder
// dialog, without the question whether to change it.
TEST_F(TastaturTest, AltF5MitVorhandenemOrdnerWechseltOhneOrdnerdialog) {
  // Level 0 is set before laden(), so the window loads for this user.
  gBenutzerstufe = 0;
  laden();
  const QString leer = unterordner(QStringLiteral("Freigabe/leer"));
  eingeben(leer);
  taste(Qt::Key_F5, Qt::AltModifier);  // "search another folder?" answered No
  // The only dialog must be the question whose text begins with "Im Ordner ".
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_TRUE(skript->protokoll[0].text.startsWith(u"Im Ordner ")) << skript->protokoll[0].text.toStdString();
  EXPECT_TRUE(gUNCPfad.isEmpty());
}

// At load the window takes the user's font when this machine has it; a missing one
// gives way to the program font, or to the design font.
TEST_F(TastaturTest, FormLoadPrueftDieSchriftDesBenutzers) {
  // The application's own font family exists on this machine, so the window must keep it.
  const QString vorhanden = QApplication::font().family();
  gSchriftart = vorhanden;
  frmVelkora& f = laden();
  EXPECT_EQ(gSchriftart, vorhanden);
  EXPECT_EQ(f.font().family(), vorhanden);
  // The window is destroyed, so the second laden() runs the load again with the missing font.
  fenster.reset();
  gSchriftart = QStringLiteral("Keine solche Schrift");
  laden();
  EXPECT_TRUE(gSchriftart.isEmpty() || gSchriftart == u"Microsoft Sans Serif") << gSchriftart.toStdString();
  EXPECT_TRUE(skript->protokoll.empty());
}

// Ctrl+Shift+F8 asks its question only for an administrator outside a look back. Declining that
// question must leave the data files untouched.
TEST_F(TastaturTest, AlleDatenUndZeigerdateiLoeschenNurAdministratorenAusserhalbDesRueckblicks) {
  struct Fall {
    const char* wer;
    int stufe;
    bool rückblick;
    bool gefragt;
  };
  for (const Fall& f : {Fall{"employee", 0, false, false}, Fall{"privileged user", 1, false, false},
                        Fall{"administrator in a look back", 2, true, false}, Fall{"administrator", 2, false, true}}) {
    SCOPED_TRACE(f.wer);
    gBenutzerstufe = f.stufe;
    gRückblick = f.rückblick;
    laden();
    // The pointer file is written anew for every case, so each case checks its own deletion.
    const QString zeiger = gBasisordner + QStringLiteral("Velkora.dat");
    schreiben(zeiger, QByteArray("x\r\n"));
    const QStringList daten = dateienImDatenordner();
    skript->protokoll.clear();
    taste(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);  // answered No
    EXPECT_EQ(!skript->protokoll.empty(), f.gefragt);
    EXPECT_EQ(dateienImDatenordner(), daten);
    // Alt+F8 removes the pointer file only in the case that was asked.
    taste(Qt::Key_F8, Qt::AltModifier);
    EXPECT_EQ(QFile::exists(zeiger), !f.gefragt);
    // The window is destroyed after each case, so the next laden() starts with the new level and
    // look-back flag.
    fenster.reset();
  }
  // gRückblick is a global, so it is restored here for the tests that follow.
  gRückblick = false;
}

// Alt+F7 must show exactly one message, the one confirming that a backup was made.
TEST_F(TastaturTest, TagessicherungMitAltF7) {
  laden();
  taste(Qt::Key_F7, Qt::AltModifier);
  EXPECT_EQ(skript->texte(), std::vector<QString>{QStringLiteral("Backup wurde erstellt")});
}

}  // namespace
