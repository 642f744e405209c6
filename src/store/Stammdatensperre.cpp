/*
 * Wraps one Dateisperre per master file and adds the user messages around it. Stammdatensperre
 * takes its lock in the constructor and answers through it; noch_eigen freshens the lock before
 * asking whether it is still held. Alle_Stammdatensperren takes one Stammdatensperre per file in
 * Stammdateien order and drops all of them as soon as one cannot be had.
 */
#include "store/Stammdatensperre.h"

#include <QDir>
#include <algorithm>

#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"

QString Stammdatensperre::Pfad(const QString& dateiname) { return Stammdateisperre_Pfad(dateiname); }

// A nonzero fehler is reported at once as a file-access error naming the lock file; the object
// still exists, and gehalten then answers from the Dateisperre.
Stammdatensperre::Stammdatensperre(const QString& dateiname, double wartezeit)
    : mDateiname(dateiname), mSperre(std::make_unique<Dateisperre>(Pfad(dateiname), wartezeit)) {
  if (mSperre->fehler() != 0) Dateisperre_Fehler(mSperre->pfad(), mSperre->fehler());
}

Stammdatensperre::~Stammdatensperre() = default;

void Stammdatensperre::Beobachten(const QString& dateiname) { (void)Dateisperre_beobachten(Pfad(dateiname)); }

bool Stammdatensperre::gehalten() const { return mSperre->gehalten(); }

Sperrstand Stammdatensperre::stand() const { return mSperre->stand(); }

bool Stammdatensperre::gehalten_sonst_melden() const {
  if (gehalten()) return true;
  Meldung(Stammdatensperre_Meldung(mDateiname));
  return false;
}

bool Stammdatensperre::noch_eigen() const {
  // Freshened first when due, so that the question is the last file call before the
  // caller's change.
  mSperre->auffrischen();
  return mSperre->noch_eigen();
}

// Built once, on the first call, in kStammdateien order; every writer of several master files
// relies on this one order when taking their locks.
const QStringList& Stammdateien() {
  static const QStringList dateien = [] {
    QStringList r;
    for (const Stammdatei& d : kStammdateien) r << QString::fromUtf16(d.name);
    return r;
  }();
  return dateien;
}

// The deadline covers the whole set, not each file. Example: wartezeit 5 and höchstens 30 give 30
// s from now. With höchstens 0 the deadline is 5 s, and the first attempt usually uses all of it,
// so no retry follows. Each retry waits at most the time left, but never less than 0.05 s.
Alle_Stammdatensperren::Alle_Stammdatensperren(double wartezeit, double höchstens) {
  const double grenze = uhr::monoton() + std::max(wartezeit, höchstens);
  for (const QString& datei : Stammdateien()) {
    auto sperre = std::make_unique<Stammdatensperre>(datei, wartezeit);
    // A lock nobody freshened while it was waited for may be one left behind: waited
    // for on until it counts as such, but no longer than `höchstens`.
    while (!sperre->gehalten() && sperre->stand() != Sperrstand::Verändert && uhr::monoton() < grenze)
      sperre = std::make_unique<Stammdatensperre>(datei, std::max(0.05, std::min(wartezeit, grenze - uhr::monoton())));
    // Locks already taken are released last to first, and only mFehlend is kept, so gehalten() is
    // false.
    if (!sperre->gehalten()) {
      mFehlend = datei;
      while (!mSperren.empty()) mSperren.pop_back();
      return;
    }
    mSperren.push_back(std::move(sperre));
  }
}

Alle_Stammdatensperren::~Alle_Stammdatensperren() {
  // Let go in reverse order of taking.
  while (!mSperren.empty()) mSperren.pop_back();
}

// Stops at the first lock no longer owned; the locks after it are not freshened.
bool Alle_Stammdatensperren::noch_eigen() const {
  for (const auto& s : mSperren)
    if (!s->noch_eigen()) return false;
  return true;
}

void Alle_Stammdatensperren::Beobachten() {
  for (const QString& datei : Stammdateien()) Stammdatensperre::Beobachten(datei);
}

QString Stammdatensperre_Meldung(const QString& dateiname) {
  return QStringLiteral("Die Datei ") + ShowPfad(gDatenordner + dateiname, 100) +
         QStringLiteral(
             " wird gerade von einem anderen Arbeitsplatz geschrieben. Die Änderung wurde nicht gespeichert.\r\r"
             "Bitte versuchen Sie es in einigen Sekunden erneut.");
}

QString Stammdatensperre_Vorgang_Meldung(const QString& vorgang, const QString& dateiname) {
  return vorgang + QStringLiteral(" wurde nicht durchgeführt: Die Datei ") + ShowPfad(gDatenordner + dateiname, 100) +
         QStringLiteral(
             " wird gerade von einem anderen Arbeitsplatz geschrieben.\r\rBitte versuchen Sie es in einigen "
             "Sekunden erneut.");
}

QString Stammdatensperre_übernommen_Meldung(const QString& dateiname) {
  return QStringLiteral("Die Sperre der Datei ") + ShowPfad(gDatenordner + dateiname, 100) +
         QStringLiteral(
             " wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz wurde nichts mehr verändert. "
             "Die Änderung wurde nicht gespeichert.");
}
