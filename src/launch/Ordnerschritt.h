#pragma once
// Work on the data folder as a whole (a restore, an import, a move, deleting all data,
// changing or moving code buttons, renaming or removing employees), in one function
// that owns its order, so that each step only says what its work is:
//   - the lock of every month (a save under way is waited for, and one after the step
//     finds its record); without every one nothing is written;
//   - then the short lock of every master file, held to the step's end: the step or its
//     undo may write any of them back, so no administrator's OK may fall between its
//     backup and its end (one meanwhile is refused, and the dialog stays open);
//   - a step of another workstation that waits on the folder refuses this one;
//   - the master files are still as the step's dialog read them;
//   - the backup the step is undone from, made only once the step will begin;
//   - the record (store/Ordnerarbeit.h), written before the first change, and the
//     program lock, which ends every other workstation at its next save;
//   - the work; every write under the locks asks first whether they are still its own
//     (a holder that stalled past the stale time has lost them to the start that
//     completes the step, and changes nothing more);
//   - the step's own program lock goes, the record is marked done (the generation
//     moved on only when something changed), the locks go;
//   - and only then the user reads what happened: no lock stands while a message does.
// A step left by an error that ended it half-way, or kept (an inconsistent folder),
// leaves its record and program lock for the next start, which finishes or undoes it in
// a step of its own, in the same order: one that takes the record over.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Stammdatensperre.h"
#include "store/Stammdatenstand.h"

// The program lock's text while a step runs, unless the step names one of its own.
inline constexpr char16_t kWartungssperre[] = u"Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich";

enum class Ordnerergebnis;

// What a step is.
struct Ordnerschritt {
  // Its kind, which also names it in the messages (Vorgangsname).
  Vorgangsart vorgang = Vorgangsart::Keiner;
  // How the next start completes it when it dies half-way.
  Ordnerart art = Ordnerart::Rückgängig;
  // The program lock's text while the step runs.
  QString sperrtext = QString::fromUtf16(kWartungssperre);
  // The kind of the backup made once the step will begin ("A"), which the undo writes
  // back; none when empty.
  QString sicherung;
  // Without that backup the step does not begin: the user reads `sicherungsfehler`.
  // When that is empty the step goes on without a way back (nothing to undo it from, so
  // no record either), after the warning `sicherungswarnung`.
  QString sicherungsfehler;
  QString sicherungswarnung;
  // The administrator logbook's line when the backup could not be made.
  QString sicherungsprotokoll;
  // The backup a restore or import takes over; the new folder of a move.
  QString quelle;
  // The step gives the folder new code tables or user names.
  bool neueTabellen = false;
  // The record and the program lock are written by the work itself (Ordnerkontext::
  // beginnen, programm_sperren), once its own checks have passed; otherwise before the
  // work.
  bool späterBeginnen = false;
  // An administrator's restore of a whole backup: it goes past a record no start could
  // finish, and ends it.
  bool überUnvollendbar = false;
  // The stamps of the master files as the step's dialog read them (nothing: taken now);
  // which files the step asks about.
  std::optional<Stammdatenstand> stand;
  bool standMitarbeiter = false;
  bool standKonfiguration = false;
  // How long the month locks are waited for (Monatssperren); the master files' short
  // locks, taken after them, as long as any writer of those waits, up to `höchstens`.
  double wartezeit = kMonatssperreWartezeit;
  double höchstens = kMonatssperreÜbernahmezeit;
  // The holder of the step the start completes (Ordnerarbeit::halter): one of its month
  // locks seen freshened ends the wait for the locks at once.
  QByteArray schrittHalter;
  // The start's completion of a step killed half-way: the step takes the record that
  // waits on the folder over (the step goes on under its own identity) instead of
  // writing one of its own. Nothing refuses it, it checks no stamps, makes no backup and
  // no program lock, and its end is the end of the step it completes: a deletion's
  // record cleared before its program lock goes, any other's program lock lifted before
  // its record is marked done (naming the copy of a restore, import or undo); a step it
  // could not finish (its work returns Inkonsistent) marked so for an administrator's
  // restore, and its program lock lifted. It says nothing itself: not getting the locks
  // (Abgelehnt) or losing them (Verloren) is for its caller to tell, once they went.
  bool übernehmen = false;
  // Called with the step's result once its record is done and its program lock lifted,
  // while its locks are still held: the removal of a file they guard that the record
  // named (an import copy), which must not go before the record is done.
  std::function<void(Ordnerergebnis)> abschluss;
};

enum class Ordnerergebnis {
  Abgelehnt,     // refused before its first change (the user was told why)
  Unverändert,   // began, and changed nothing after all
  Erledigt,      // done
  Verloren,      // its locks were lost to another workstation: it changed nothing more
  Inkonsistent,  // failed half-way: record and program lock stay for the next start
};

// What the work of a step has at hand.
class Ordnerkontext {
 public:
  const Alle_Monatssperren& monate() const { return *mMonate; }
  // The backup made for the step; empty when none was made.
  const QString& rückweg() const { return mRückweg; }
  // Writes the record (once), naming `quelle` as the file the step is finished from
  // (the schritt's own when empty). False, after the message, when the record could not
  // be written: nothing may change then.
  bool beginnen(const QString& quelle = QString());
  bool begonnen() const { return mBegonnen; }
  // Writes the program lock (once), after the record, carrying the record's identity;
  // a lock that stands already stays, and is no part of the step.
  void programm_sperren();
  // Whether every lock of the step, month and short locks, is still this program's
  // (asked of the folder).
  bool noch_eigen() const;
  // Writes the master files of `was` under their short locks after `vorher`, checked
  // against the stamps the step began with (Stammdatenstand::schreiben). False, with
  // nothing written and the message held for the end, when another workstation wrote
  // one meanwhile.
  bool stammdaten_schreiben(Stammschreibung was, const std::function<void()>& vorher = {});
  // The step itself has just rewritten the master files (its restore of a remapped
  // backup): their stamps as they stand now are its own, and its later writes are
  // checked against them.
  void stammdaten_selbst_geschrieben();
  // Shown once the step's locks went.
  void melden(const QString& text);
  const Ordnerschritt& schritt() const { return mSchritt; }
  // The record a step that completes another took over (Ordnerschritt::übernehmen), as
  // it stood when the work began.
  const Ordnerarbeit& übernommen() const { return *mÜbernommen; }
  // A step taken over that this start cannot complete while another may (a move whose
  // new folder this workstation cannot reach): its end (Inkonsistent) leaves the record
  // as it is, unmarked, and lifts the step's program lock, so that the record alone keeps
  // every save out.
  void offen_lassen() { mOffen = true; }

 private:
  friend Ordnerergebnis Ordnerarbeit_ausführen(const Ordnerschritt&,
                                               const std::function<Ordnerergebnis(Ordnerkontext&)>&);
  explicit Ordnerkontext(const Ordnerschritt& schritt);
  ~Ordnerkontext();
  Ordnerergebnis ausführen(const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit);
  std::optional<Ordnerergebnis> übernehmen();
  // The step's end; Verloren when its locks were found lost there.
  Ordnerergebnis abschliessen(Ordnerergebnis ergebnis);
  Ordnerergebnis übernommen_abschliessen(Ordnerergebnis ergebnis);

  const Ordnerschritt& mSchritt;
  std::unique_ptr<Alle_Monatssperren> mMonate;
  std::unique_ptr<Alle_Stammdatensperren> mStammdaten;
  Stammdatenstand mStand;
  QString mRückweg;
  bool mBegonnen = false;
  bool mOffen = false;
  bool mEigeneSperre = false;
  QByteArray mSperre;
  std::optional<Ordnerarbeit> mVorgänger;
  std::optional<Ordnerarbeit> mÜbernommen;
};

// Runs the step `schritt` with its work `arbeit` in the order above, and returns what
// came of it. The work returns Erledigt, Unverändert or Inkonsistent (or Abgelehnt when
// its own checks refused before its first change); a lost lock makes it Verloren, and
// the user reads "… wurde an einem anderen Arbeitsplatz übernommen; an diesem
// Arbeitsplatz wurde nichts mehr verändert."
Ordnerergebnis Ordnerarbeit_ausführen(const Ordnerschritt& schritt,
                                      const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit);

// Deletes every data file of the folder (months, master files, logbooks, user settings,
// backups) as a step of its own: the one way the folder is emptied. Its subfolders are
// opened by their own names: a link in the place of one is left and reported, and
// nothing is deleted through it. `sperrtext` is the program lock's text, `vorgang` the
// step's kind. False, after the message, when it could not begin.
bool Datenordner_leeren(const QString& sperrtext, Vorgangsart vorgang);
// The same work inside a step that holds every month's lock (`sperren`): a move's
// removal of the old folder (at the move or at its completion), and the completion of
// a deletion killed half-way, which deletes what it left.
Ordnerergebnis Datenordner_leeren_unter(const Alle_Monatssperren& sperren);

// A step on the whole folder that a workstation began and did not end (killed, or ended
// by an error half-way), found at the start: finished (a restore or import taken over
// once more, a deletion of all data completed, a move completed or undone) or undone
// (the backup it made first written back), as a step that takes its record over
// (Ordnerschritt::übernehmen), in the steps' order; then its program lock goes, and the
// user and the administrator logbook are told what was done, once every lock went (the
// user also who still bars the start, when a program lock without a step's identity
// stands). A step at work, or one another start took over meanwhile, ends the program:
// at once when its holder is a process of this kernel at work
// (Ordnerarbeit_Halter_am_Werk), as soon as one of its locks is seen freshened when it
// is one of another machine; a step found ended meanwhile lets the start go on. A move
// is completed only when its new folder holds every file of the move's list, and taken
// back only as far as that list names files there. A step that cannot be finished (its
// backup gone or unreadable) is marked so for an administrator's restore, and a step's
// program lock that no record names as one to complete goes, so that an administrator
// can start. A year change is left to its own completion.
void Abgebrochene_Ordnerarbeit_abschliessen();
// A start on a folder a move copied into: a move killed after the mover's pointer file
// named the new folder, while it emptied the old one, is completed on the old folder
// (the program ends then, as after any completed move); the move's list left after its
// end goes.
void Umzug_im_alten_Ordner_abschliessen();
// What the start's completion says of a step that no start could finish, when it came
// before the user's level was known: shown once the configuration is read (the start
// calls it then), with what this user is to do.
void Ordnerarbeit_Hinweis_zeigen();
