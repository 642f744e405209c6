// Fuzz target of the folder pointer file "Velkora.dat" that every start reads: the input
// is the file as a person, an earlier program or a write cut short left it. Reading it
// never crashes or hangs; a file that is no pointer file ends the start with the start
// repair's report, and the folders it yields are absolute and end in "/".
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzzordner.h"
#include "platform/Programmende.h"
#include "startup/Ordner.h"
#include "startup/Start.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  Fuzzprogramm_einrichten(2);
  gBasisordner = Fuzz_Unterordner(QStringLiteral("Basis"));
  gProgrammordner = Fuzz_Unterordner(QStringLiteral("Programm"));
  const QString pfad = gBasisordner + QStringLiteral("Velkora.dat");
  {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(größe));
  }
  gDatenordner.clear();
  gLogordner.clear();
  gDatenordnerAlt.clear();
  try {
    Velkoradat_lesen();
  } catch (const ProgrammBeendet&) {
    QFile::remove(pfad);
    return 0;
  }
  for (const QString& o : {gDatenordner, gLogordner, gDatenordnerAlt})
    if (!o.isEmpty() && (!o.endsWith(u'/') || !QDir::isAbsolutePath(o))) std::abort();
  QFile::remove(pfad);
  return 0;
}
