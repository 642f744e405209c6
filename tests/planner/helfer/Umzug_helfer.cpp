// An administrator's move of the data folder as a process of its own, so that a test
// can kill it at any of its file changes (the fault module's VELKORA_TOT_NACH) or stop
// it at one:
//
//   velkora_umzug_helfer <program folder> <data folder> <target folder> <today yymmdd>
//
// The pointer file lies in the program folder. Reads the configuration, the employees
// and the holidays as a start does, then moves the data folder into the empty target
// folder, every question answered so that it goes ahead; with "-" as the target folder
// it deletes all data instead ('Alle Daten löschen', both questions answered yes).
// Prints the prompts' texts to stderr; exit code 0 when the move or deletion was
// reported done. VELKORA_STOPP_VOR_WACHE: see below.
#include <signal.h>

#include <QApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>

#include "launch/Programmstart.h"
#include "planner/Programm.h"
#include "planner/Umzug.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Umgebung.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Start.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() < 5) return 64;
  Programm_verdrahten();
  Starthaken_setzen();
  dialoge::Skript& skript = dialoge::skript();
  gProgrammordner = umgebung::mitSchrägstrich(a[1]);
  gBasisordner = gProgrammordner;
  gDatenordner = umgebung::mitSchrägstrich(a[2]);
  gLogordner = gDatenordner + QStringLiteral("Logs/");
  gSicherungsordner = gDatenordner + QStringLiteral("Backups/");
  gIniOrdner = gDatenordner + QStringLiteral("IniFiles/");
  gTempOrdner = umgebung::tempOrdner();
  gBenutzername = QStringLiteral("anna");
  gBenutzerstufe = 2;
  gHeuteText = a[4];
  gHeute = QDate(2000 + gHeuteText.left(2).toInt(), gHeuteText.mid(2, 2).toInt(), gHeuteText.mid(4, 2).toInt());
  gDezimaltrennzeichen = QStringLiteral(",");
  gDatumstrennzeichen = QStringLiteral(".");
  Konfigdaten_lesen();
  Mitarbeiterdaten_lesen();
  Feiertage_lesen();
  // VELKORA_STOPP_VOR_WACHE=<path>: the process stops itself (SIGSTOP) right before the
  // file channel's look at the guard of its VELKORA_STOPP_VOR_WACHE_NR-th (1st when
  // unset) change of a file whose path ends so, after "Stoerung: halt <path>" on stderr,
  // as a workstation that stalls right before that change.
  if (const QString name = qEnvironmentVariable("VELKORA_STOPP_VOR_WACHE"); !name.isEmpty()) {
    const int nr = std::max(1, qEnvironmentVariableIntValue("VELKORA_STOPP_VOR_WACHE_NR"));
    gVorDerWache = [name, nr, n = 0](const QString& pfad) mutable {
      if (!pfad.endsWith(name) || ++n != nr) return;
      std::fprintf(stderr, "Stoerung: halt %s\n", pfad.toUtf8().constData());
      std::fflush(stderr);
      ::raise(SIGSTOP);
    };
  }
  const bool löschen = a[3] == u"-";
  if (löschen) {
    // Its end, done or not, stops the program: seen here, with what it said.
    programmende::setzeTestmodus(true);
    skript.antworte(dialoge::kJa);  // delete everything?
    skript.antworte(dialoge::kJa);  // go on?
    try {
      Datenverzeichnis_löschen(true);
    } catch (const ProgrammBeendet&) {
    }
  } else {
    Datenordner_verschieben_nach(skript, umgebung::mitSchrägstrich(a[3]));
  }
  for (const QString& t : skript.texte()) std::fprintf(stderr, "%s\n", t.toUtf8().constData());
  const QString fertig = löschen ? QStringLiteral("Es wurden alle Daten erfolgreich gelöscht")
                                 : QStringLiteral("Der Datenordner wurde geändert auf ");
  return !skript.texte().empty() && skript.texte().back().startsWith(fertig) ? 0 : 1;
}
