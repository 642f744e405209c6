#pragma once
// What a dialog holds while it rewrites shared data that other workstations read and
// write: the program lock that bars every other workstation's saves, and the month
// locks of every month of the data folder.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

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

// The one shape of work on the whole data folder (a restore, an import, a move,
// deleting all data, changing or moving code buttons, renaming or removing employees):
// first the lock of every month (Alle_Monatssperren: a save under way is waited for,
// and the save that comes after finds the record, store/Ordnerarbeit.h); then, once the
// work is sure to begin, the record of the step (`beginnen`, before its first change)
// and the program lock (`programm_sperren`), which ends every other workstation at its
// next save. Without every month's lock nothing is written, not even the program lock.
// The program lock is written only when no lock file exists. At the end the step's own
// program lock goes, and then the record is marked done; a step left by an error that
// ended it half-way (or kept, `behalten`: an inconsistent folder) leaves both for the
// next start, which finishes it or puts every file back.
class Datensperre {
 public:
  // Waits for the months' locks as Alle_Monatssperren does (`wartezeit` while another
  // workstation is seen at work, up to `höchstens` for locks that may be left behind).
  explicit Datensperre(double wartezeit = kMonatssperreWartezeit, double höchstens = kMonatssperreÜbernahmezeit);
  ~Datensperre();
  Datensperre(const Datensperre&) = delete;
  Datensperre& operator=(const Datensperre&) = delete;
  bool gehalten() const { return mMonate.gehalten(); }
  // The month whose lock could not be had.
  const QString& fehlend() const { return mMonate.fehlend(); }
  const Alle_Monatssperren& monate() const { return mMonate; }
  // Notes the step in the record before its first change; only with every month's lock
  // held. False, after a message naming `vorgang`, when the record cannot be written.
  bool beginnen(Ordnerart art, const QString& vorgang, const QString& quelle = QString(), bool neueTabellen = false);
  // Writes the program lock with `sperrtext`; only with every month's lock held.
  void programm_sperren(const QString& sperrtext);
  void behalten() { mBehalten = true; }

 private:
  Alle_Monatssperren mMonate;
  bool mEigene = false;
  bool mBehalten = false;
};

// A step on the whole folder that a workstation began and did not end (killed, or ended
// by an error half-way), found at the start: finished (a restore or import taken over
// once more, a deletion of all data completed) or undone (the backup it made first written
// back), under every month's lock; then its program lock goes, and the user and the
// administrator logbook are told what was done. A year change is left to its own
// completion. Nothing when no such step is recorded.
void Abgebrochene_Ordnerarbeit_abschliessen();

// The data folder made ready for its files to go (deleting all data, or the old folder
// after a move): a Datensperre, under which every month's versions are deleted. Nothing,
// after the message naming `vorgang` (e.g. "Das Löschen aller Daten"), when another
// workstation holds a month's lock: then nothing was deleted. The data folder's other
// files are to go while the returned lock is held, so that no save of another workstation
// finds the folder half deleted.
std::shared_ptr<Datensperre> Monatsdaten_räumen(const QString& sperrtext, const QString& vorgang);
