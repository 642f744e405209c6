// An administrator's move of the data folder as a process of its own, so that a test
// can kill it at any of its file changes (the fault module's VELKORA_TOT_NACH):
//
//   velkora_umzug_helfer <program folder> <data folder> <target folder> <today yymmdd>
//
// The pointer file lies in the program folder. Reads the configuration, the employees
// and the holidays as a start does, then moves the data folder into the empty target
// folder, every question answered so that it goes ahead. Prints the prompts' texts to
// stderr; exit code 0 when the move was reported done.
#include <QApplication>
#include <QDate>
#include <cstdio>

#include "launch/Programmstart.h"
#include "planner/Programm.h"
#include "planner/Umzug.h"
#include "platform/Dialoge.h"
#include "platform/Umgebung.h"
#include "startup/Dateizugriff.h"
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
  Datenordner_verschieben_nach(skript, umgebung::mitSchrägstrich(a[3]));
  for (const QString& t : skript.texte()) std::fprintf(stderr, "%s\n", t.toUtf8().constData());
  const bool fertig =
      !skript.texte().empty() && skript.texte().back().startsWith(u"Der Datenordner wurde geändert auf ");
  return fertig ? 0 : 1;
}
