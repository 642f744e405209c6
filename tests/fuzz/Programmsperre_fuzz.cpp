// Fuzz target of the program lock "Lockfile.txt": the input is the lock file as any
// member of the group may have written it, an earlier program wrote it, or a write cut
// short left it. The lock check before a save never crashes or hangs; a step's lock
// that no record names bars nobody and goes, a line 1 without "|" goes, and an
// administrator's lock of another user bars and stays as it was.
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzzordner.h"
#include "launch/Programmsperre.h"
#include "platform/Programmende.h"
#include "startup/Start.h"
#include "store/Ordnerarbeit.h"
#include "store/Sperrdatei.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  Fuzzprogramm_einrichten(0);
  Fuzzordner_leeren();
  const QByteArray inhalt(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(größe));
  {
    QFile f(Sperrdatei_Pfad());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(inhalt);
  }
  const Sperrinhalt s = Sperrinhalt_deuten(inhalt);
  bool endete = false;
  try {
    Sperrdatei_prüfen(QStringLiteral("Die Eingabe wurde nicht gespeichert."));
  } catch (const ProgrammBeendet&) {
    endete = true;
  }
  const bool da = QFile::exists(Sperrdatei_Pfad());
  // No record stands: a step's lock is left over, and bars nobody.
  if (!s.gültig && (da || endete)) std::abort();
  if (s.gültig && !s.schritt.isEmpty() && s.störung.isEmpty() && (da || endete)) std::abort();
  // Another user's lock without a fault notice or step identity bars, and stays whole.
  if (s.gültig && s.schritt.isEmpty() && s.störung.isEmpty() && s.inhaber.toLower() != u"fuzz" && (!endete || !da))
    std::abort();
  if (da) {
    QFile f(Sperrdatei_Pfad());
    if (f.open(QIODevice::ReadOnly) && f.readAll() != inhalt) std::abort();
  }
  Fuzzordner_leeren();
  return 0;
}
