#pragma once
// What a dialog holds while it rewrites shared data that other workstations read and
// write: the program lock that bars every other workstation's saves, and the month
// locks of every month of the data folder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

#include "store/Monatsdatei.h"

// The lock text written while a dialog rewrites data files.
inline constexpr char16_t kWartungssperre[] = u"Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich";

// Holds the program lock for its lifetime: runs the lock check (another user's lock
// ends the program) and, when no "Lockfile.txt" exists, writes one in this user's name,
// which it removes again at its end. A lock that was there before is left as it is.
class Wartungssperre {
 public:
  Wartungssperre();
  ~Wartungssperre();
  Wartungssperre(const Wartungssperre&) = delete;
  Wartungssperre& operator=(const Wartungssperre&) = delete;
  bool geschrieben() const { return mGeschrieben; }

 private:
  bool mGeschrieben = false;
};

// What keeps every other workstation from writing the data folder while its data are
// replaced, moved or deleted as a whole: first the lock of every month (Alle_Monatssperren:
// a save under way is waited for), then, once the work is sure to begin, the program lock
// (`programm_sperren`), which ends every other workstation at its next save. Without
// every month's lock nothing is written, not even the program lock. The program lock is
// written only when no lock file exists, and removed at the end unless kept (an
// inconsistent folder bars the others until an administrator has looked at it).
class Datensperre {
 public:
  Datensperre() = default;
  ~Datensperre();
  Datensperre(const Datensperre&) = delete;
  Datensperre& operator=(const Datensperre&) = delete;
  bool gehalten() const { return mMonate.gehalten(); }
  // The month whose lock could not be had.
  const QString& fehlend() const { return mMonate.fehlend(); }
  const Alle_Monatssperren& monate() const { return mMonate; }
  // Writes the program lock with `sperrtext`; only with every month's lock held.
  void programm_sperren(const QString& sperrtext);
  void behalten() { mBehalten = true; }

 private:
  Alle_Monatssperren mMonate;
  bool mEigene = false;
  bool mBehalten = false;
};

// The data folder made ready for its files to go (deleting all data, or the old folder
// after a move): a Datensperre, under which every month's versions are deleted. Nothing,
// after the message naming `vorgang` (e.g. "Das Löschen aller Daten"), when another
// workstation holds a month's lock: then nothing was deleted. The data folder's other
// files are to go while the returned lock is held, so that no save of another workstation
// finds the folder half deleted.
std::shared_ptr<Datensperre> Monatsdaten_räumen(const QString& sperrtext, const QString& vorgang);
