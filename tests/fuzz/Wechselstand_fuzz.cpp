// Fuzz target of the note of a year change under way ("Velkora Jahreswechsel.stand"):
// the input is the note as any member of the group may have written it, or a write cut
// short left it. Reading it never crashes or hangs, and what it yields is no year
// change or one of a four-digit year begun on a six-digit day.
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzzordner.h"
#include "startup/Start.h"
#include "store/Jahreswechsel.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  Fuzzprogramm_einrichten(2);
  const QString pfad = gDatenordner + QStringLiteral("Velkora Jahreswechsel.stand");
  {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(größe));
  }
  const Wechselstand s = Wechselstand_lesen();
  if (s.jahr != 0) {
    if (s.jahr < 1000 || s.jahr > 9999 || s.begonnen.size() != 6) std::abort();
    for (const QChar c : s.begonnen)
      if (c < u'0' || c > u'9') std::abort();
  } else if (!s.begonnen.isEmpty()) {
    std::abort();
  }
  QFile::remove(pfad);
  return 0;
}
