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
#include <memory>

#include "store/Sperrwartezeit.h"

class Dateisperre;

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

 private:
  QString mDateiname;
  std::unique_ptr<Dateisperre> mSperre;
};

// The message of a change refused because the file's lock could not be had: another
// workstation writes the file just now, and a new try in a moment will do.
QString Stammdatensperre_Meldung(const QString& dateiname);
// The message of a change not written because the file's lock was taken over by another
// workstation while this one stalled inside it.
QString Stammdatensperre_übernommen_Meldung(const QString& dateiname);
