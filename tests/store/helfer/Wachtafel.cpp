// The program's own guard table, for the fault module's watch (VELKORA_WACHE_PRUEFEN)
// loaded into a helper process: the watch looks up this function in the process and
// asks it about every file a changing call names, so that it judges by the very table
// the file layer asks, not by a copy of its own.
#include <QFile>
#include <cstdio>

#include "startup/Dateizugriff.h"
#include "startup/Start.h"

// 0: no lock guards the file; 1: only its own lock (`sperre`, a month version's); 2: its
// own lock (`sperre`, may be empty) or a lock of a step on the whole folder, that is a
// month's or the year change's lock directly in the data folder `datenordner`.
extern "C" __attribute__((visibility("default"))) int velkora_wachtafel(const char* pfad, char* sperre,
                                                                        size_t sperrgröße, char* datenordner,
                                                                        size_t ordnergröße) {
  const Wache w = Wache_der_Datei(QFile::decodeName(pfad));
  std::snprintf(sperre, sperrgröße, "%s", QFile::encodeName(w.sperre).constData());
  std::snprintf(datenordner, ordnergröße, "%s", QFile::encodeName(gDatenordner).constData());
  switch (w.art) {
    case Wachart::Privat:
    case Wachart::Programmsperre:
      return 0;
    case Wachart::Monat:
      return 1;
    default:
      return 2;
  }
}
