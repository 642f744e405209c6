// Fuzz target of the record of work on the whole data folder: the input is the record
// as any member of the group may have written it, or a write killed half-way left it.
// Reading it, telling its state and wording what a workstation is told never crash or
// hang, and what does not read as a record is never taken for one that names a file
// outside the folder's backups.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzzordner.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Start.h"
#include "store/Ordnerarbeit.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  zustand::alleZurücksetzen();
  uhr::Quellen q;
  q.schlafen = [](double) {};
  q.monoton = [] {
    static double t = 0;
    return t += 1.0;
  };
  uhr::setze(q);
  dialoge::skript();
  gBenutzername = QStringLiteral("fuzz");
  gDatenordner = Fuzzordner()->path() + QStringLiteral("/Data/");
  QDir().mkpath(gDatenordner);
  {
    QFile f(Ordnerarbeit_Datei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(größe));
  }
  if (const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen()) {
    if ((a->art == Ordnerart::Rückgängig || a->art == Ordnerart::Vollenden) &&
        !a->quelle.startsWith(gDatenordner + QStringLiteral("Backups/")))
      std::abort();
    if (!a->kopie.isEmpty() && !a->kopie.startsWith(gDatenordner + QStringLiteral("Backups/"))) std::abort();
    for (Ordnerzustand z : {Ordnerzustand::Läuft, Ordnerzustand::Abgebrochen, Ordnerzustand::Unvollendbar})
      (void)Ordnerarbeit_Wartetext(*a, z, QStringLiteral("Die Eingabe wurde nicht gespeichert."));
    (void)Ordnerarbeit_zustand(*a, false);
    (void)Ordnerarbeit_im_Weg(Ordnerarbeit{});
  }
  QFile::remove(Ordnerarbeit_Datei());
  return 0;
}
