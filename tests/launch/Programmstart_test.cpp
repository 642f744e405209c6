/*
 * Tests for starting the program. They cover how command-line switches are read, and the start
 * sequence that Main() runs: the system date check, folder and pointer-file setup, removal of
 * leftover temp files, date format from the locale, and splash timing. They also cover where the
 * single-instance guard goes, and end-to-end runs of the built program as a child process that is
 * ended with SIGTERM. The Startablauf fixture prepares a program folder and an "Ablage" folder,
 * and starten() sets the global command line before it calls Main(). Checks read the dialogs
 * recorded in skript->protokoll and the globals the start fills.
 */
#include "launch/Programmstart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "common/Testumgebung.h"
#include "platform/Einzelinstanz.h"
#include "platform/Gebietsschema.h"
#include "platform/Umgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"

// Each case sets the whole argument list, then asks about one switch. The cases fix these rules:
// switch names match regardless of case, "/setpath" also answers to "path", and quotes and blanks
// around a value are dropped. "/pathfinder" is not "path", and arguments that start with "-" or
// with no "/" are not switches.
TEST(Kommandozeile, SchalterUndWerte) {
  struct Fall {
    QStringList argumente;
    const char* schalter;
    bool vorhanden;
    const char* wert;
  };
  const Fall fälle[] = {
      {{"/d:150326"}, "d:", true, "150326"},
      {{"/D:150326"}, "d:", true, "150326"},
      {{"/PATH:/srv/daten"}, "path", true, "/srv/daten"},
      {{"/path: \"/srv/mit blank/\" "}, "path", true, "/srv/mit blank/"},
      {{"/path:\"/srv/x\""}, "path", true, "/srv/x"},
      {{"/setpath:/srv/y"}, "path", true, "/srv/y"},
      {{"/setpath:/srv/y"}, "setpath", true, "/srv/y"},
      {{"/d:010125", "/path:/a/b", "/enforcestart"}, "path", true, "/a/b"},
      {{"/d:010125", "/path:/a/b", "/enforcestart"}, "d:", true, "010125"},
      {{"/d:010125", "/path:/a/b", "/enforcestart"}, "enforcestart", true, ""},
      {{"/nowelcomescreen"}, "nowelcomescreen", true, ""},
      {{"/lookback:/x/260101 1200J.dat"}, "lookback", true, "/x/260101 1200J.dat"},
      {{"/lookback"}, "lookback", true, ""},
      {{"/setting12=1"}, "setting", true, "12=1"},
      {{"/setting:12=1"}, "setting", true, "12=1"},
      {{"/a:lampenholz"}, "a:lampenholz", true, ""},
      {{"/a:falsch"}, "a:lampenholz", false, ""},
      // A blank instead of ":" hands the value over as the next argument, unless that
      // is a switch itself.
      {{"/path", "/srv/velkora"}, "path", true, "/srv/velkora"},
      {{"/setpath", "/srv/velkora", "/nowelcomescreen"}, "setpath", true, "/srv/velkora"},
      {{"/setpath", "/srv/velkora", "/nowelcomescreen"}, "nowelcomescreen", true, ""},
      {{"/path", "/path/zu/daten"}, "path", true, "/path/zu/daten"},
      {{"/path", "/settings/daten"}, "path", true, "/settings/daten"},
      {{"/path", "/nowelcomescreen"}, "path", true, ""},
      {{"/path", "/nowelcomescreen"}, "nowelcomescreen", true, ""},
      {{"/path", "/d:150326"}, "d:", true, "150326"},
      {{"/setting", "18=0"}, "setting", true, "18=0"},
      {{"/d:", "150326"}, "d:", true, "150326"},
      {{"/lookback", "/x/260101 1200J.dat"}, "lookback", true, "/x/260101 1200J.dat"},
      {{"/lookback", "/enforcestart"}, "lookback", true, ""},
      {{"/enforcestart", "/srv/velkora"}, "enforcestart", true, ""},
      {{"/enforcestart", "/srv/velkora"}, "path", false, ""},
      {{"/pathfinder:/x"}, "path", false, ""},
      {{"path:/x", "-d:150326", "/unbekannt"}, "path", false, ""},
      {{"path:/x", "-d:150326", "/unbekannt"}, "d:", false, ""},
      {{}, "d:", false, ""},
  };
  // Presence and value are checked separately: a switch can be present with an empty value, as
  // with "/lookback" alone.
  for (const auto& f : fälle) {
    Kommandozeile_setzen(f.argumente);
    const QString s = QString::fromUtf8(f.schalter);
    EXPECT_EQ(Schalter_vorhanden(s), f.vorhanden) << qPrintable(f.argumente.join(' ')) << " " << f.schalter;
    EXPECT_EQ(Aufrufparameter(s), QString::fromUtf8(f.wert)) << qPrintable(f.argumente.join(' ')) << " " << f.schalter;
  }
  // The command line is global state; clearing it keeps the last case's arguments out of later
  // tests.
  Kommandozeile_setzen({});
}

// Fixture for runs of Main() against a fresh test folder; SetUp must run before starten().
class Startablauf : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    programm = unterordner(QStringLiteral("Programm"));
    // The holiday master file must sit in the program folder, or the first start ends (see
    // FehlendeMasterdateiBeendetDenErstenStart).
    schreiben(programm + QStringLiteral("VelkoraFtg.dat"), kodiert({QStringLiteral("[VelkoraFeiertageDat]")}));
    unterordner(QStringLiteral("Ablage"));
  }
  // Sets the arguments before Main() because Main() reads them only through the global command
  // line.
  void starten(const QStringList& argumente) {
    Kommandozeile_setzen(argumente);
    Main();
  }
  QString programm;
};

// The /d: value is DDMMYY. The cases bound the accepted range: 31.12.2024 and 01.01.2051 are
// refused, while 01.01.2025 and 31.12.2050 start.
TEST_F(Startablauf, Datumspruefung) {
  const struct {
    const char* d;
    bool startet;
    const char* text;
  } fälle[] = {
      {"/d:311224", false, "31.12.2024"}, {"/d:010125", true, ""}, {"/d:311250", true, ""},
      {"/d:010151", false, "01.01.2051"}, {"/d:320125", true, ""},  // rolls over to 1 February 2025
  };
  int n = 0;
  for (const auto& f : fälle) {
    // Only this case's dialogs may be counted below.
    skript->protokoll.clear();
    // A folder of its own for each start: a later date on a folder set up earlier
    // would be a year change.
    const QStringList argumente{QString::fromLatin1(f.d),
                                QStringLiteral("/path:") + unterordner(QStringLiteral("Ablage%1").arg(++n))};
    if (f.startet) {
      starten(argumente);
      EXPECT_TRUE(skript->protokoll.empty()) << f.d;
      // The rolled-over date 320125 must still land in an accepted year.
      EXPECT_GE(gHeute.year(), 2025);
    } else {
      // A refused date ends the program with exactly one dialog that names the date as DD.MM.YYYY.
      ERWARTE_PROGRAMMENDE(starten(argumente));
      ASSERT_EQ(skript->protokoll.size(), 1u) << f.d;
      EXPECT_EQ(skript->protokoll[0].text, QStringLiteral("Systemdatum ") + QString::fromLatin1(f.text) +
                                               QStringLiteral(" liegt außerhalb des zulässigen Bereichs.\r\rDas "
                                                              "Programm wird beendet."));
    }
  }
}

// A start on an empty "Ablage" builds Data with Logs, Backups and IniFiles under it, and writes
// the pointer file. It also loads and shows the main window once each.
TEST_F(Startablauf, StartetInEinemLeerenOrdner) {
  int geladen = 0, gezeigt = 0;
  gFensterhaken.hauptfenster_laden = [&] { ++geladen; };
  gFensterhaken.hauptfenster_zeigen = [&] { ++gezeigt; };
  starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage"),
           QStringLiteral("/nowelcomescreen")});
  // The hooks capture this test's locals by reference; resetting them keeps later tests from
  // calling into a finished frame.
  gFensterhaken = {};
  EXPECT_TRUE(skript->protokoll.empty());
  // "/d:150326" reads as day 15, month 03, year 26, giving 2026-03-15; gHeuteText holds the same
  // date as YYMMDD, "260315".
  EXPECT_EQ(gHeute, QDate(2026, 3, 15));
  EXPECT_EQ(gHeuteText, QStringLiteral("260315"));
  const QString daten = ordner() + QStringLiteral("Ablage/Data/");
  EXPECT_EQ(gDatenordner, daten);
  EXPECT_EQ(gLogordner, daten + QStringLiteral("Logs/"));
  EXPECT_EQ(gSicherungsordner, daten + QStringLiteral("Backups/"));
  EXPECT_EQ(gIniOrdner, daten + QStringLiteral("IniFiles/"));
  EXPECT_EQ(gTempOrdner, ordner() + QStringLiteral("Temp/"));
  EXPECT_EQ(gBenutzername, QStringLiteral("tester"));
  EXPECT_EQ(gIniDateiname, QStringLiteral("Velkora_tester.ini"));
  EXPECT_TRUE(gPfadVorgegeben);
  EXPECT_TRUE(gDatenordnerAngelegt);
  for (const QString& o : {gLogordner, gSicherungsordner, gIniOrdner})
    EXPECT_TRUE(QFileInfo(o).isDir()) << qPrintable(o);
  // The pointer file stores the data and log folders as full paths with trailing slashes.
  EXPECT_EQ(dekodierteZeilen(programm + QStringLiteral("Velkora.dat")),
            (QStringList{QStringLiteral("[Velkora]"), QStringLiteral("data_pfad=") + daten,
                         QStringLiteral("log_pfad=") + daten + QStringLiteral("Logs/")}));
  EXPECT_EQ(geladen, 1);
  EXPECT_EQ(gezeigt, 1);
}

// 40 killed rewrites must not leave 40 files in the shared folder for good. One of a
// process of this kernel that is gone goes at the start; any other once it stood
// unchanged for the stale period while the program watched it (its event loop looks
// again), whatever its file time says.
TEST_F(Startablauf, DerStartEntferntZwischendateienAbgebrochenerSchreibvorgaenge) {
  // The test clock lets the stale period pass by raising uhr.sekunden instead of waiting.
  uhr.einsetzen();
  const QString daten = unterordner(QStringLiteral("Ablage/Data"));
  const QString sicherungen = unterordner(QStringLiteral("Ablage/Data/Backups"));
  // Builds the middle part of a temp-file name this process would write, with its own pid swapped
  // for one of a process that has ended. Such a file looks like one left by a dead process of this
  // kernel.
  const QString tot = u'.' +
                      Eigener_Zwischenteil().replace(u'.' + QString::number(::getpid()) + u'.',
                                                     u'.' + QString::number(Beendeter_Prozess()) + u'.') +
                      u'.';
  const QDateTime jetzt = QDateTime::currentDateTime();
  const struct {
    QString pfad;
    int alterMinuten;
    bool sofort;    // gone at the start
    bool geändert;  // written again while watched: a write under way
  } fälle[] = {
      {daten + QStringLiteral("~Konfigdaten.dat") + tot + QStringLiteral("k1.vktmp"), 0, true, false},
      {sicherungen + QStringLiteral("~260314 080000 T.dat") + tot + QStringLiteral("k3.vktmp"), -5, true, false},
      {daten + QStringLiteral("~2603 260314 Data.dat.4711.k2.vktmp"), 61, false, false},
      {daten + QStringLiteral("~Mitarbeiterdaten.dat.4712.k5.vktmp"), -10, false, false},
      {daten + QStringLiteral("~Mitarbeiterdaten.dat.4712.k4.vktmp"), 120, false, true},
  };
  // Each file gets a modification time of now minus alterMinuten minutes. For example, 61 gives
  // 3660 s ago and -10 gives ten minutes ahead, so the file time alone never decides removal.
  for (const auto& f : fälle) {
    schreiben(f.pfad, "halb");
    QFile d(f.pfad);
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    ASSERT_TRUE(d.setFileTime(jetzt.addSecs(-60LL * f.alterMinuten), QFileDevice::FileModificationTime));
  }
  starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage")});
  // Only the two dead-process files are gone at the start, one of them dated in the future. The
  // 61- and 120-minute-old files of other pids stay.
  for (const auto& f : fälle) EXPECT_EQ(QFile::exists(f.pfad), !f.sofort) << "at the start: " << qPrintable(f.pfad);
  uhr.sekunden += 10;
  for (const auto& f : fälle)
    if (f.geändert) schreiben(f.pfad, "halb und mehr");
  Nachschau_jetzt();
  // The stale period since the start, not since the last change.
  uhr.sekunden += kDateisperreVeraltet - 5;
  // At this second look, the unchanged files have stood for the stale period plus 5 s since the
  // start. The rewritten one has stood only the stale period minus 5 s since its change, so it
  // alone stays.
  Nachschau_jetzt();
  for (const auto& f : fälle) EXPECT_EQ(QFile::exists(f.pfad), f.geändert) << "watched: " << qPrintable(f.pfad);
}

// A trailing slash makes no difference, and "Data/" is appended to the given folder. A value
// ending in DATA/ is, in these cases, taken as the data folder itself.
TEST_F(Startablauf, DatenordnerAusDerKommandozeile) {
  const struct {
    QString wert;
    QString ordner;
  } fälle[] = {
      {ordner() + QStringLiteral("Ablage"), ordner() + QStringLiteral("Ablage/Data/")},
      {ordner() + QStringLiteral("Ablage/"), ordner() + QStringLiteral("Ablage/Data/")},
      {ordner() + QStringLiteral("Ablage/DATA/"), ordner() + QStringLiteral("Ablage/DATA/")},
  };
  for (const auto& f : fälle) {
    // The switch name is written in capitals on purpose; matching ignores case.
    starten({QStringLiteral("/d:150326"), QStringLiteral("/PATH:") + f.wert});
    EXPECT_EQ(gDatenordner, f.ordner);
  }
}

TEST_F(Startablauf, OrdnerNachEinemBlankIstDerDatenordner) {
  const QString arbeit = unterordner(QStringLiteral("Arbeit"));
  // The current folder is set to "Arbeit" so the test can check that nothing is created there.
  QDir::setCurrent(arbeit);
  starten({QStringLiteral("/d:150326"), QStringLiteral("/setpath"), ordner() + QStringLiteral("Ablage")});
  EXPECT_EQ(gDatenordner, ordner() + QStringLiteral("Ablage/Data/"));
  EXPECT_TRUE(dekodierteZeilen(programm + QStringLiteral("Velkora.dat"))
                  .contains(QStringLiteral("data_pfad=") + ordner() + QStringLiteral("Ablage/Data/")));
  // The separate argument after "/setpath" was taken as the folder, not resolved against or
  // written into the current folder.
  EXPECT_TRUE(QDir(arbeit).isEmpty());
}

// Each way of naming a path switch without a folder ends the start with one dialog. Neither a data
// folder nor a pointer file is created.
TEST_F(Startablauf, PathOhneOrdnerWirdAbgewiesenNieDerAktuelleOrdner) {
  const QString arbeit = unterordner(QStringLiteral("Arbeit"));
  for (const QStringList& argumente :
       {QStringList{QStringLiteral("/path")}, QStringList{QStringLiteral("/setpath")},
        QStringList{QStringLiteral("/setpath:")}, QStringList{QStringLiteral("/path"), QStringLiteral("/enforcestart")},
        QStringList{QStringLiteral("/setpath: \"\"")}}) {
    SCOPED_TRACE(argumente.join(u' ').toStdString());
    skript->protokoll.clear();
    QDir::setCurrent(arbeit);
    // The dialog repeats the switch as the user typed it, "/setpath" or "/path", including the ":"
    // and quoted-empty forms.
    const QString schalter =
        argumente[0].startsWith(QStringLiteral("/setpath")) ? QStringLiteral("/setpath") : QStringLiteral("/path");
    ERWARTE_PROGRAMMENDE(starten(QStringList{QStringLiteral("/d:150326")} + argumente));
    ASSERT_EQ(skript->protokoll.size(), 1u);
    EXPECT_EQ(skript->protokoll[0].text, QStringLiteral("Beim Aufrufparameter ") + schalter +
                                             QStringLiteral(" fehlt der Ordner. Geben Sie den Datenordner an, z. B. ") +
                                             schalter + QStringLiteral(":/srv/velkora.\r\rDas Programm wird beendet."));
    EXPECT_TRUE(QDir(arbeit).isEmpty()) << "no data folder in the current folder";
    EXPECT_FALSE(QFile::exists(programm + QStringLiteral("Velkora.dat"))) << "no pointer file";
  }
}

// The first start leaves setting 18 at 1. A start with "/setting" and the value as the next
// argument writes 18=0 and then ends the program.
TEST_F(Startablauf, SettingMitBlankAendertDieStelle) {
  starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage"),
           QStringLiteral("/nowelcomescreen")});
  ASSERT_EQ(Setting(18), 1);
  ERWARTE_PROGRAMMENDE(
      starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage"),
               QStringLiteral("/setting"), QStringLiteral("18=0")}));
  // Clearing the in-memory settings and reading Konfigdaten again makes the check see what reached
  // the file, not a cached value.
  gSettings.clear();
  Konfigdaten_lesen();
  EXPECT_EQ(Setting(18), 0);
}

TEST_F(Startablauf, GebietsschemaBestimmtDieDatumsform) {
  // A locale with order 0 and separator "/" shows 31.12.2024 month first, as 12/31/2024, in the
  // refusal dialog.
  gebietsschema::setze(gebietsschema::Werte{QStringLiteral("1"), QStringLiteral("USA"), QStringLiteral(","),
                                            QStringLiteral("/"), QStringLiteral("0"), QStringLiteral(".")});
  ERWARTE_PROGRAMMENDE(starten({QStringLiteral("/d:311224")}));
  EXPECT_EQ(gDatumstrennzeichen, QStringLiteral("/"));
  EXPECT_EQ(gDatumsreihenfolge, 0);
  EXPECT_EQ(gDezimaltrennzeichen, QStringLiteral("."));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_TRUE(skript->protokoll[0].text.startsWith(QStringLiteral("Systemdatum 12/31/2024 ")));

  // A locale with the fifth value "7" and every other value empty leaves the separator and order
  // from the earlier call unchanged.
  gebietsschema::setze(gebietsschema::Werte{{}, {}, {}, {}, QStringLiteral("7"), {}});
  Datumsformat_ermitteln();
  EXPECT_EQ(gDatumstrennzeichen, QStringLiteral("/"));
  EXPECT_EQ(gDatumsreihenfolge, 0);
}

TEST_F(Startablauf, FehlendeMasterdateiBeendetDenErstenStart) {
  // Without the master file, the start ends with one dialog that gives its full path and asks for
  // a reinstall.
  QFile::remove(programm + QStringLiteral("VelkoraFtg.dat"));
  ERWARTE_PROGRAMMENDE(
      starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage")}));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(skript->protokoll[0].text,
            QStringLiteral("Die Datei '") + programm + QStringLiteral("VelkoraFtg.dat'") +
                QStringLiteral(" wurde nicht gefunden. Installieren Sie das Programm erneut, um dieses Problem zu "
                               "beheben.\r\rDas Programm wird beendet."));
}

TEST_F(Startablauf, FehlenderTempordnerWirdGenanntNichtAlsLaufendeKopieGenommen) {
  // The guard the test environment holds is released first, so this start must set up its own
  // guard. The missing TEMP folder then has to be reported as such, not as another running copy.
  einzelinstanz::freigeben();
  const QString fehlt = ordner() + QStringLiteral("gibt es nicht");
  qputenv("TEMP", QFile::encodeName(fehlt));
  ERWARTE_PROGRAMMENDE(starten({QStringLiteral("/d:150326")}));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(skript->protokoll[0].text,
            QStringLiteral("Der Ordner für temporäre Dateien '") + fehlt +
                QStringLiteral("' (Umgebungsvariable TEMP) ist nicht vorhanden.\r\rDas Programm wird beendet."));
}

// With the parent of "Ablage" missing, the dialog names the missing folder and does not point to
// access rights.
TEST_F(Startablauf, DatenordnerUnterFehlendemOrdnerNenntDenFehlenden) {
  const QString fehlt = ordner() + QStringLiteral("fehlt");
  ERWARTE_PROGRAMMENDE(
      starten({QStringLiteral("/d:150326"), QStringLiteral("/path:") + fehlt + QStringLiteral("/Ablage")}));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  const QString& text = skript->protokoll[0].text;
  EXPECT_TRUE(
      text.contains(QStringLiteral("weil der Ordner '") + fehlt + QStringLiteral("/Ablage' nicht vorhanden ist")))
      << qPrintable(text);
  EXPECT_FALSE(text.contains(QStringLiteral("Zugriffsberechtigungen")));
}

TEST_F(Startablauf, Titelzeile) {
  // With no data loaded, the title is the program name followed by " - " and nothing else.
  Titelzeile();
  EXPECT_EQ(gHauptfensterTitel, QStringLiteral("Velkora - "));
}

// The guard lies in the login's runtime folder only when no other account can put a
// file there (which would bar every start or lead it elsewhere); never in TEMP while
// there is such a folder.
TEST(Einzelinstanz, LiegtNurImEigenenLaufzeitordner) {
  // TEMP points to the temporary folder, so the last check shows the guard never falls back to
  // TEMP while a runtime folder is set.
  QTemporaryDir tmp;
  const QString basis = tmp.path() + u'/';
  // The variable is saved here and restored at the end, so later tests see the environment they
  // started with.
  const QByteArray vorher = qgetenv("XDG_RUNTIME_DIR");
  qputenv("TEMP", QFile::encodeName(basis));
  struct Fall {
    const char* name;
    QFile::Permissions rechte;
    bool verweis;
    bool genommen;
  };
  const QFile::Permissions eigen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const Fall fälle[] = {
      {"eigen", eigen, false, true},
      {"lesbar", eigen | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther, false, true},
      {"gruppe", eigen | QFile::WriteGroup, false, false},
      {"alle", eigen | QFile::WriteOther, false, false},
      {"verweis", eigen, true, false},
  };
  // A folder is taken only when no other account can write to it. Owner-only and
  // read-only-for-others folders pass; group- or world-writable folders and symlinks do not.
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    const QString ordner = basis + QString::fromLatin1(f.name);
    if (f.verweis) {
      // The link's target is owner-only, so only its being a link can make the folder unfit.
      QDir().mkpath(ordner + QStringLiteral("-ziel"));
      QFile::setPermissions(ordner + QStringLiteral("-ziel"), f.rechte);
      ASSERT_TRUE(QFile::link(ordner + QStringLiteral("-ziel"), ordner));
    } else {
      QDir().mkpath(ordner);
      ASSERT_TRUE(QFile::setPermissions(ordner, f.rechte));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ordner));
    const QString gewählt = einzelinstanz::ordner();
    EXPECT_FALSE(gewählt.isEmpty());
    // A chosen folder is returned with a trailing slash.
    EXPECT_EQ(gewählt == ordner + u'/', f.genommen) << gewählt.toStdString();
    EXPECT_NE(gewählt, basis);
  }
  qputenv("XDG_RUNTIME_DIR", vorher);
}

// The real program, installed into a temporary folder beside the folders "Ablage" and
// "Temp", started offscreen from the folder "Arbeit".
void Programm_starten(QProcess& p, const QTemporaryDir& tmp, const QStringList& argumente) {
  // Installing into the temporary folder makes the program write its pointer file Velkora.dat
  // there, not beside the build.
  const QString inst = tmp.path() + QStringLiteral("/Programm/");
  for (const char* o : {"/Programm", "/Ablage", "/Temp", "/Arbeit"}) QDir().mkpath(tmp.path() + QString::fromLatin1(o));
  const QString bin = QStringLiteral(VELKORA_BIN_DIR);
  ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/velkora"), inst + QStringLiteral("velkora")));
  ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/VelkoraFtg.dat"), inst + QStringLiteral("VelkoraFtg.dat")));
  // The copy's permissions are set to match the original so the copied binary can still be run.
  QFile::setPermissions(inst + QStringLiteral("velkora"), QFile::permissions(bin + QStringLiteral("/velkora")));
  auto env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the real program start with no display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TEMP"), tmp.path() + QStringLiteral("/Temp"));
  // The user name sets the ini file name that the SIGTERM test looks for, Velkora_prozess.ini.
  env.insert(QStringLiteral("USERNAME"), QStringLiteral("prozess"));
  env.remove(QStringLiteral("ProgramFiles"));
  p.setProcessEnvironment(env);
  // The process starts in "Arbeit", which the tests expect to find empty afterwards.
  p.setWorkingDirectory(tmp.path() + QStringLiteral("/Arbeit"));
  p.start(inst + QStringLiteral("velkora"), argumente);
  // In gtest, a failed ASSERT in this helper returns only from the helper; the calling test
  // carries on.
  ASSERT_TRUE(p.waitForStarted());
}

// Waits until the started program has set up its data folder and runs, then ends it as
// a logout ends it.
void Bis_zum_Hauptfenster_und_Sigterm(QProcess& p, const QString& datenordner) {
  // The appearance of IniFiles is taken as the sign that the data folder is set up. It is polled
  // up to 100 times at 50 ms, about 5 s in all.
  const QString ini = datenordner + QStringLiteral("IniFiles");
  for (int i = 0; i < 100 && !QFileInfo(ini).isDir(); ++i) QThread::msleep(50);
  ASSERT_TRUE(QFileInfo(ini).isDir()) << p.readAllStandardError().constData();
  // The extra 300 ms and the state check show the program went on running after setup instead of
  // ending early.
  QThread::msleep(300);
  ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().constData();
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  // Waits up to 10 s. A normal exit with code 0 shows SIGTERM was handled as an orderly end, not
  // as a kill.
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

// Started on an empty data folder and ended as a logout ends it.
TEST(Programm, StartetInEinemLeerenOrdnerUndEndetBeiSigterm) {
  // One full start and end of the built program on an empty data folder, checked through the files
  // left behind.
  QTemporaryDir tmp;
  QProcess p;
  Programm_starten(p, tmp,
                   {QStringLiteral("/d:150326"), QStringLiteral("/path:") + tmp.path() + QStringLiteral("/Ablage"),
                    QStringLiteral("/nowelcomescreen")});
  const QString daten = tmp.path() + QStringLiteral("/Ablage/Data/");
  Bis_zum_Hauptfenster_und_Sigterm(p, daten);
  // The pointer file lands in the program's install folder.
  EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/Programm/Velkora.dat")));
  // The end went through the main window's unload: the user's settings are saved.
  EXPECT_TRUE(QFile::exists(daten + QStringLiteral("IniFiles/Velkora_prozess.ini")));
  // The first start set up the data folder.
  EXPECT_TRUE(QFile::exists(daten + QStringLiteral("Konfigdaten.dat")));
}

// "velkora /path FOLDER", as a shell passes it: two arguments.
TEST(Programm, OrdnerAlsEigenesArgumentOeffnetDiesenOrdner) {
  // Checks that the folder passed as its own argument is used and that nothing lands in the
  // working folder.
  QTemporaryDir tmp;
  QProcess p;
  Programm_starten(p, tmp,
                   {QStringLiteral("/d:150326"), QStringLiteral("/path"), tmp.path() + QStringLiteral("/Ablage"),
                    QStringLiteral("/nowelcomescreen")});
  Bis_zum_Hauptfenster_und_Sigterm(p, tmp.path() + QStringLiteral("/Ablage/Data/"));
  EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/Ablage/Data/Konfigdaten.dat")));
  EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/Arbeit")).isEmpty()) << "nothing in the current folder";
}

// Starts with or without "/nowelcomescreen"; counts the splash's show and unload and
// tells whether the start waited for the splash's 1.25 s.
struct Splashbilanz {
  // How many times the splash hooks ran during one Main() call.
  int gezeigt = 0, entladen = 0;
  bool gewartet = false;
};
// Each hook is replaced so only the splash is counted and no window is really loaded or shown. The
// hooks are reset afterwards, because they capture the local result.
Splashbilanz SplashStart(uhr::Testuhr& uhr, const QString& ordner, bool ohneSplash) {
  Splashbilanz b;
  gFensterhaken.splash_zeigen = [&] { ++b.gezeigt; };
  gFensterhaken.splash_entladen = [&] { ++b.entladen; };
  gFensterhaken.hauptfenster_laden = [] {};
  gFensterhaken.hauptfenster_zeigen = [] {};
  // Only sleeps from this start may decide whether it waited.
  uhr.schlafprotokoll.clear();
  QStringList argumente{QStringLiteral("/d:150326"), QStringLiteral("/path:") + ordner};
  if (ohneSplash) argumente << QStringLiteral("/nowelcomescreen");
  Kommandozeile_setzen(argumente);
  Main();
  gFensterhaken = {};
  // A wait counts when any recorded sleep lies above 0.5 s and at most 1.25 s, the longest the
  // splash is held.
  b.gewartet = std::any_of(uhr.schlafprotokoll.begin(), uhr.schlafprotokoll.end(),
                           [](double s) { return s > 0.5 && s <= 1.25; });
  return b;
}

// With "/nowelcomescreen", the splash is neither shown nor unloaded and no splash wait is made.
TEST_F(Startablauf, NowelcomescreenZeigtKeinenStartbildschirmUndWartetNicht) {
  const Splashbilanz b = SplashStart(uhr, ordner() + QStringLiteral("Ablage"), true);
  EXPECT_EQ(b.gezeigt, 0);
  EXPECT_EQ(b.entladen, 0);
  EXPECT_FALSE(b.gewartet);
}

// Without the switch, the splash is shown and unloaded once each, and the start waits for it.
TEST_F(Startablauf, StartbildschirmBleibtBisEinUndEineViertelSekundeNachDemStart) {
  const Splashbilanz b = SplashStart(uhr, ordner() + QStringLiteral("Ablage"), false);
  EXPECT_EQ(b.gezeigt, 1);
  EXPECT_EQ(b.entladen, 1);
  EXPECT_TRUE(b.gewartet);
}
