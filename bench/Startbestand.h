#pragma once
// The data folder the cold start and the whole-folder steps are measured on, filled
// into the program started on it: 1,000 employees in two groups and, in each of the 36
// months from 2025 to 2027, an entry line with codes of the six default buttons for
// every employee and a comment for every tenth.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>

#include "store/Feiertage.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Stammdatensperre.h"

inline constexpr int kStartbestandMitarbeiter = 1000;

// Where a round's copy of the data folder is made: in the system's temporary folder, or
// in the folder VELKORA_BENCH_ORDNER names (a network share's mount, to measure a step
// as a share makes it: each look at a file there is a round trip).
inline QString Rundenort() {
  const QString ort = qEnvironmentVariable("VELKORA_BENCH_ORDNER");
  return (ort.isEmpty() ? QDir::tempPath() : ort) + QStringLiteral("/velkora-bench-XXXXXX");
}

// A copy of the folder `von` with everything in it, for a round of its own.
inline bool Kopieren(const QString& von, const QString& nach) {
  QDir().mkpath(nach);
  const QDir d(von);
  for (const QFileInfo& i : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString ziel = nach + u'/' + i.fileName();
    if (i.isDir() ? !Kopieren(i.filePath(), ziel) : !QFile::copy(i.filePath(), ziel)) return false;
  }
  return true;
}

// Writes the employees and the months; `monat` is told each month's key and lines once
// they are saved.
inline void Startbestand_füllen(
    const std::function<void(const QString& schlüssel, const QStringList& zeilen)>& monat = nullptr) {
  constexpr int anzahl = kStartbestandMitarbeiter;
  Mitarbeitertabelle_dimensionieren(anzahl + 2);
  int i = 0;
  for (int n = 0; n < anzahl + 2; ++n) {
    ++i;
    if (n == 0 || n == anzahl / 2 + 1) {
      gMitarbeiterNamen[i] = QStringLiteral("Abteilung %1").arg(n);
      continue;
    }
    gMitarbeiterNamen[i] = QStringLiteral("Mitarbeiter %1").arg(n, 4, 10, QChar(u'0'));
    gBenutzerIDs[i] = QStringLiteral("m%1").arg(n);
    gEintrittsdaten[i] = QStringLiteral("000000");
    gAustrittsdaten[i] = QStringLiteral("999999");
    gUrlaubsdaten[i] = QStringLiteral("000,0:030,0:030,0:030,0:030,0");
    gSonderurlaubsanspruch[i] = QStringLiteral("000,0");
  }
  {
    // Under the file's short lock, as the program writes it.
    const Stammdatensperre sperre(QStringLiteral("Mitarbeiterdaten.dat"));
    Mitarbeiterdaten_schreiben();
  }
  for (int jahr = 2025; jahr <= 2027; ++jahr)
    for (int m = 1; m <= 12; ++m) {
      const QString schlüssel = QStringLiteral("%1%2").arg(jahr % 100, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
      QStringList zeilen;
      for (int p = 1; p <= anzahl; ++p) {
        QString codes(31, u' ');
        for (int t = 0; t < 4; ++t) codes[(p * 7 + t * 3 + m) % 28] = QChar(u'1' + (p + t) % 6);
        zeilen << QStringLiteral("A:m%1:").arg(p) + codes;
        if (p % 10 == 0) zeilen << QStringLiteral("K:m%1:01-28:Projekt %2").arg(p).arg(m);
      }
      gMonatsschlüssel = schlüssel;
      Monatsdatei_speichern(schlüssel, zeilen);
      if (monat) monat(schlüssel, zeilen);
    }
}
