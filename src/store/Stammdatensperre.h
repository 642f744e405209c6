#pragma once
// The short lock of one shared data file other than a month ("Konfigdaten.dat",
// "Mitarbeiterdaten.dat", "Feiertage.dat", ...): a file "~<name>.vklock" in the data
// folder, which no file pattern of the program matches. A writer that asks whether the
// file still carries the stamp it read it with, and then writes it whole, holds the
// lock around both, so that no other workstation's write can fall between the answer
// and the write. Only such writers take it; it is held for the check and the write
// alone, never while the user is asked something.
//
// It is a Dateisperre (startup/Dateisperre.h): a lock whose holder went away is taken
// over by that rule, a lock this program holds already is shared, and every planned end
// of the program releases it.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "startup/Dateisperre.h"
#include "store/Sperrwartezeit.h"

class Stammdatensperre {
 public:
  // `dateiname` is the file's name in the data folder. Waits at most `wartezeit`
  // seconds, as a month save waits for its month. A lock file that cannot be created
  // at all (full disk, no rights) raises the file-access error naming it, as the month
  // lock does.
  explicit Stammdatensperre(const QString& dateiname, double wartezeit = kMonatssperreWartezeit);
  ~Stammdatensperre();
  Stammdatensperre(const Stammdatensperre&) = delete;
  Stammdatensperre& operator=(const Stammdatensperre&) = delete;

  bool gehalten() const;
  // Whether the lock is held; when not, another workstation is writing the file just
  // now, and the user reads Stammdatensperre_Meldung: the change must not be written.
  bool gehalten_sonst_melden() const;
  // Whether the lock file still names this program (freshened when so), asked of the
  // folder: a holder that stalled longer than the stale period may have lost it to
  // another workstation, and then must change nothing more.
  bool noch_eigen() const;
  const QString& dateiname() const { return mDateiname; }
  // The lock file of a file of the data folder.
  static QString Pfad(const QString& dateiname);
  // One look at the file's lock without taking it: a lock that stands there is watched
  // from now on, so that one left behind by a workstation that went away counts as such
  // (and is taken over by the next attempt) once it stood unchanged for the stale period
  // since this look. Taken when a dialog opens on the file: a user who types for a while
  // is not refused for a lock left behind, nor told so again and again. Costs one
  // failed opening when no lock stands there.
  static void Beobachten(const QString& dateiname);
  // How the other holder's lock looked at the last attempt (startup/Dateisperre.h).
  Sperrstand stand() const;

 private:
  QString mDateiname;
  std::unique_ptr<Dateisperre> mSperre;
};

// Every master file of the data folder (kStammdateien, startup/Dateizugriff.h), in the
// one order in which a writer that holds several of their short locks takes them (after
// the month locks, when it holds those): the employee file, the configuration, then the
// others. Two writers that each want several never wait for each other crosswise.
const QStringList& Stammdateien();

// The short lock of every master file, taken in that order and held for the object's
// lifetime: by a writer that can write any of them back (a step on the whole folder and
// its undo, the start's completion of one, the first start's set-up, the start's
// repair, the year change), from before its first check of the files to its end, so
// that no administrator's OK can fall between its backup and its write-back and be
// reported saved and then lost.
class Alle_Stammdatensperren {
 public:
  // Each lock is waited for as Stammdatensperre waits, `wartezeit` seconds; a lock that
  // stood unchanged all that time (its holder may have gone away) up to `höchstens`
  // seconds in all, long enough to take it over when that is longer than the stale
  // period. Nothing is held when one could not be had.
  explicit Alle_Stammdatensperren(double wartezeit = kMonatssperreWartezeit, double höchstens = 0);
  ~Alle_Stammdatensperren();
  Alle_Stammdatensperren(const Alle_Stammdatensperren&) = delete;
  Alle_Stammdatensperren& operator=(const Alle_Stammdatensperren&) = delete;
  bool gehalten() const { return mFehlend.isEmpty(); }
  // The file whose lock could not be had.
  const QString& fehlend() const { return mFehlend; }
  // Whether every lock file still names this program (each freshened when due).
  bool noch_eigen() const;
  // One look at every master file's lock (Stammdatensperre::Beobachten), so that locks
  // left behind are watched from now on, together with the month locks waited for next.
  static void Beobachten();

 private:
  std::vector<std::unique_ptr<Stammdatensperre>> mSperren;
  QString mFehlend;
};

// The message of a change refused because the file's lock could not be had: another
// workstation writes the file just now, and a new try in a moment will do.
QString Stammdatensperre_Meldung(const QString& dateiname);
// The same for a step on the whole folder (`vorgang`, e.g. "Der Datenimport").
QString Stammdatensperre_Vorgang_Meldung(const QString& vorgang, const QString& dateiname);
// The message of a change not written because the file's lock was taken over by another
// workstation while this one stalled inside it.
QString Stammdatensperre_übernommen_Meldung(const QString& dateiname);
