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

#include "Fuzzordner.h"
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
#include "store/Stammdatensperre.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  Fuzzprogramm_einrichten(2);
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
    // One file written back, under its short lock as the program writes it: never a
    // name outside the two folders.
    if (gelesen) {
      const Stammdatensperre sperre(QStringLiteral("Konfigdaten.dat"));
      (void)Restore_aus_Backupdatei(pfad, QStringLiteral("Konfigdaten.dat"));
    }
    const QStringList außerhalb = QDir(Fuzzordner()->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!außerhalb.isEmpty()) std::abort();
  } catch (const ProgrammBeendet&) {
  }
  FVerwerfen();
  Dateisperren_freigeben();
  Fuzzordner_leeren();
  return 0;
}
