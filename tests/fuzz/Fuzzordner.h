#pragma once
// What the fuzz targets share: the Qt application and the test mode of the program's
// end, one temporary folder for the whole run, and a started program's state on a data
// folder inside it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"

inline QTemporaryDir*& Fuzzordner() {
  static QTemporaryDir* ordner = nullptr;
  return ordner;
}

// For LLVMFuzzerInitialize.
inline void Fuzz_beginnen(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  programmende::setzeTestmodus(true);
  Fuzzordner() = new QTemporaryDir;
}

inline QString Fuzz_Unterordner(const QString& name) {
  const QString o = Fuzzordner()->path() + u'/' + name + u'/';
  QDir().mkpath(o);
  return o;
}

// A started program of the user level `stufe` on the data folder "Data" of the run's
// folder, on 10.03.2026, with a clock whose waits do not block.
inline void Fuzzprogramm_einrichten(int stufe) {
  zustand::alleZurücksetzen();
  uhr::Quellen q;
  q.heute = [] { return QDate(2026, 3, 10); };
  q.zeit = [] { return QTime(9, 30); };
  q.schlafen = [](double) {};
  q.zufall = [] { return 0.5; };
  uhr::setze(q);
  dialoge::skript();
  gHeute = QDate(2026, 3, 10);
  gHeuteText = QStringLiteral("260310");
  gBenutzername = QStringLiteral("fuzz");
  gDatenordner = Fuzz_Unterordner(QStringLiteral("Data"));
  gLogordner = Fuzz_Unterordner(QStringLiteral("Data/Logs"));
  gSicherungsordner = Fuzz_Unterordner(QStringLiteral("Data/Backups"));
  gIniOrdner = Fuzz_Unterordner(QStringLiteral("Data/IniFiles"));
  gDatumstrennzeichen = QStringLiteral(".");
  gSettings = Standardeinstellungen();
  gPlanungsjahr = 2025;
  gBenutzerstufe = stufe;
}

// Every file of the run's folders goes, for the next input.
inline void Fuzzordner_leeren() {
  for (const QString& o : {gDatenordner, gLogordner, gSicherungsordner, gIniOrdner})
    for (const QString& n : QDir(o).entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(o + n);
}
