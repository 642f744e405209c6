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

#include "store/Monatsdatei.h"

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
  // now, and the user reads kStammdatenGeändert (store/Stammdatenstand.h): the change
  // must not be written.
  bool gehalten_sonst_melden() const;
  // The lock file of a file of the data folder.
  static QString Pfad(const QString& dateiname);

 private:
  std::unique_ptr<Dateisperre> mSperre;
};
