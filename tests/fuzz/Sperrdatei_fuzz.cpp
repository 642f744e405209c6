// Fuzz target of what a lock file holds: the input is the content of another holder's
// lock ("host|kernel/namespace|pid|random" when a program wrote it, anything when a
// share or a person did). Looking at it, trying to take it and freshening never crash
// or hang; a lock whose content names no ended process of this machine is never taken
// over at the first look.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzzordner.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_beginnen(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe) {
  zustand::alleZurücksetzen();
  uhr::Quellen q;
  q.schlafen = [](double) {};
  q.zufall = [] { return 0.5; };
  uhr::setze(q);
  const QByteArray inhalt(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(größe));
  const QString pfad = Fuzzordner()->path() + QStringLiteral("/~2603.vklock");
  {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(inhalt);
  }
  (void)Dateisperre_beobachten(pfad);
  {
    Dateisperre sperre(pfad, 0);
    // Taken at once only from a holder of this machine that has ended (its content then
    // holds this machine's kernel), or from an empty lock never.
    if (sperre.gehalten() && inhalt.isEmpty()) std::abort();
    if (sperre.gehalten() && !sperre.noch_eigen()) std::abort();
  }
  Dateisperren_freigeben();
  QFile::remove(pfad);
  return 0;
}
