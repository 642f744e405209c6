#pragma once
// The doors of the file layer: every change of a file in the shared folders (a rename,
// a link, a removal, an exclusive create, a write at a place) goes through one of them,
// and each asks the file's guard (startup/Wachtafel.h) right before its change. The
// changes made beside them stand in the list of docs/shared-folder.md.
#include <QByteArray>
#include <QString>
#include <functional>

#include "startup/Wachtafel.h"

// Every door below asks the file's guard itself, right before its change, with no
// other file call between: every held lock that is due is freshened, then the guard is
// looked at. The change is made when the file is unguarded or its guard is held and its
// lock file still names this program. It is refused when the lock is held but was taken
// over by another workstation (a holder that stalled past the stale period), and so is
// every further change of a guarded file but a logbook's, until that lock is released
// (Verlorene_Dateisperre names it for the writer's message). A backup made while this
// program holds a step's locks asks those too, and while a step on the whole folder is
// under way, a file whose own lock it does not hold is asked by the step's locks
// instead. A guard not held at all is a programming error, the run-time error
// kDateiOhneSperre naming the file: for a month version with Monatsdatei_ohne_Sperre_Text,
// for every other kind with Datei_ohne_Sperre_Text. The one file changed without its
// guard is a logbook whose line the appender puts in though its lock could not be had
// (Logbuchzeile_ohne_Sperre).
// For its lifetime lets the lines appended to the logbook `pfad` go in without its lock:
// taken by the logbook appender alone, when the lock could not be had in time (a lost
// logbook line is worse than one a clean-up running that long may miss). Every other
// change of that logbook, and of every other file, still asks its guard.
class Logbuchzeile_ohne_Sperre {
 public:
  explicit Logbuchzeile_ohne_Sperre(const QString& pfad);
  ~Logbuchzeile_ohne_Sperre();
  Logbuchzeile_ohne_Sperre(const Logbuchzeile_ohne_Sperre&) = delete;
  Logbuchzeile_ohne_Sperre& operator=(const Logbuchzeile_ohne_Sperre&) = delete;

 private:
  QString mVorher;
};
// Called with the file's path at the start of every door's look at the guard, before
// the locks are freshened and the guard looked at: empty, unless a test stops the
// process there (as a workstation stalls right before a change) to see that the look
// then finds the lock taken over.
extern std::function<void(const QString& pfad)> gVorDerWache;
// What the calls below give when the guard's lock was lost (no errno): nothing changed.
inline constexpr int kSperreVerloren = -2;
// A rename, hard link, removal of one file, each through the channel: the guard of every
// path concerned asked right before (kSperreVerloren when lost), then the call made. 0
// when done, else the errno. Datei_verknüpfen never replaces what stands at `nach`; it
// asks the guard of `von` as well, as the link gives that file a second name.
// Datei_entfernen with `zugehörig`: `pfad` is a private name that belongs to that
// guarded file (its old version's second name, its temporary file), and goes only while
// that file's guard is still this program's.
int Datei_umbenennen(const QString& von, const QString& nach);
int Datei_verknüpfen(const QString& von, const QString& nach);
int Datei_entfernen(const QString& pfad, const QString& zugehörig = QString());
// The removal of the entry `name` of the open folder `ordner` (never through a link in
// the folder's place), `pfad` its path for the guard: as Datei_entfernen.
int Datei_entfernen_in(int ordner, const QByteArray& name, const QString& pfad);
// Writes `bytes` into the file `pfad` open as `fd` at `stelle` and onto the disk, as
// Datei_entfernen: 0, kSperreVerloren (nothing written) or the errno.
int Datei_schreiben_bei(int fd, const QString& pfad, qint64 stelle, const QByteArray& bytes);
// Creates `pfad` exclusively (never through a link) for writing: the descriptor, or -1
// with errno set (ENOLCK when the guard's lock was lost).
int Datei_exklusiv_anlegen(const QString& pfad, int modus = 0666);

// Removes a file, a link (never its target) or an empty folder; nothing when the path is
// not there. A guarded file (Wache_der_Datei) only after its guard was asked: false, and
// nothing removed, when its lock was lost; a guarded file without its lock held is a
// programming error, raised as the run-time error kDateiOhneSperre (for a month version
// with Monatsdatei_ohne_Sperre_Text).
bool Löschen(const QString& pfad);
namespace fehler {
// A guarded file created, changed or removed without its guard held at all.
inline constexpr int kDateiOhneSperre = 5;
// The same error, as a month version's writers know it.
inline constexpr int kMonatsdateiOhneSperre = kDateiOhneSperre;
}  // namespace fehler
QString Monatsdatei_ohne_Sperre_Text(const QString& pfad);
QString Datei_ohne_Sperre_Text(const QString& pfad);
// How Löschen removes one file: QFile::remove, unless a test puts an operation in its
// place that fails as the file system would (no folder permission stops root).
extern std::function<bool(const QString& pfad)> gDateiEntfernen;
// Whether the last component of a path is a symbolic link. Appends never follow one,
// reads of the data and log folders refuse one, backups skip one, Löschen removes the
// link itself.
bool Ist_Verweis_Datei(const QString& pfad);
// The clean-up of every take-over: once the lock `sperre` was taken from a holder that
// went away or stalled past the stale period, and is held by the one that took it,
// removes every temporary file of the files that lock guards (a month version, a master
// file, a logbook, a backup), whoever's name it carries, the names of earlier versions
// included: no one else can be writing them now, and a write of the lost holder that
// resumes inside its final rename then fails instead of putting back what it read
// before the take-over. The temporary files of files other locks guard stay. Called by
// the lock layer alone (startup/Dateisperre.h), for a writer that takes the lock over
// as well as for a workstation that only clears it.
void Zwischendateien_nach_Übernahme_entfernen(const QString& sperre);
// The look every door makes right before its change: true when the change may be made
// (see above). Only the doors ask it, the channel's own among them (its appends and
// whole-file replacements): a change made beside them would go unguarded however
// carefully it asked.
bool Wache_fragen(const QString& pfad);
