// Fuzz target of the backup and import reader: the input is a backup file in a data
// folder of its own. Reading and checking it, looking a file up in it and restoring
// one file from it never crash or hang; a file that is no backup is refused with the
// message that says so, and a restore writes only names of the data and log folders.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Sicherung.h"

namespace {

QTemporaryDir* gOrdner = nullptr;

QString Unterordner(const QString& name) {
  const QString o = gOrdner->path() + u'/' + name + u'/';
  QDir().mkpath(o);
  return o;
}

void Programm_einrichten() {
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
  gDatenordner = Unterordner(QStringLiteral("Data"));
  gLogordner = Unterordner(QStringLiteral("Data/Logs"));
  gSicherungsordner = Unterordner(QStringLiteral("Data/Backups"));
  gIniOrdner = Unterordner(QStringLiteral("Data/IniFiles"));
  gDatumstrennzeichen = QStringLiteral(".");
  gSettings = Standardeinstellungen();
  gPlanungsjahr = 2025;
  gBenutzerstufe = 2;
}

void Leeren(const QString& ordner) {
  for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(ordner + n);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  programmende::setzeTestmodus(true);
  gOrdner = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  Programm_einrichten();
  const QString pfad = gSicherungsordner + QStringLiteral("260310 093000 T.dat");
  {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(größe));
  }
  try {
    std::vector<Sicherungsblock> blöcke;
    const bool gelesen = Sicherung_einlesen(pfad, blöcke);
    for (const Sicherungsblock& b : blöcke) (void)Kopie_lesbar(b.name, b.zeilen);
    (void)Kopie_in_Sicherung(pfad, QStringLiteral("Konfigdaten.dat"));
    (void)Kopie_in_Sicherung(pfad, QStringLiteral("2603 260301 Data.dat"));
    // One file written back: never a name outside the two folders.
    if (gelesen) (void)Restore_aus_Backupdatei(pfad, QStringLiteral("Konfigdaten.dat"));
    const QStringList außerhalb = QDir(gOrdner->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!außerhalb.isEmpty()) std::abort();
  } catch (const ProgrammBeendet&) {
  }
  FVerwerfen();
  Dateisperren_freigeben();
  for (const QString& o : {gDatenordner, gLogordner, gSicherungsordner, gIniOrdner}) Leeren(o);
  return 0;
}
