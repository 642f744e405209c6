#pragma once
// An exclusive lock file that workstations sharing a folder use to take turns at a
// read-modify-write of a shared file (a month, the display groups, a logbook).
//
// The lock is a small file created exclusively; it holds the holder's identity (host,
// kernel boot, process namespace, process id and a random part). It is made whole or
// not at all: every write and the close are checked, and a lock that could not be
// written completely is removed again, so a full disk never leaves an empty lock.
//
// A lock whose holder has gone away is taken over. Wall-clock time is not trusted for
// that, since workstations' clocks differ: a lock counts as left behind only when
//   - its holder ran on this very host, kernel boot and process namespace (a boot id
//     that could not be read on either side tells nothing: Halter_einschätzen) and
//     that process no longer exists, or
//   - the waiting workstation has watched it unchanged (same content, same file time)
//     for kDateisperreVeraltet seconds of its own monotonic clock (the watch is kept
//     across attempts, so a refused save followed by a retry counts the whole time),
//   - or it is empty and has stayed so for kLeereSperreVeraltet seconds: a holder
//     writes its identity right after creating the file, so an empty lock is one
//     whose holder ended in between (a holder slower than that finds its lock gone
//     before it writes and gives up).
// Every held lock is freshened while its holder works: each call of the program's own
// file work (the file channel, the waits for other locks) freshens every lock that is
// due, kDateisperreAuffrischen seconds after its making or its last freshening, and so
// does any event loop that runs meanwhile (a question or a window waiting for the
// user), so that no step, however long, can forget it. A freshening touches only a
// lock whose file still holds this program's identity. Every held lock is released on
// each end of the program that the program controls.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Haken.h"
#include "startup/Halter.h"
#include "startup/Wachtafel.h"

inline constexpr double kDateisperreVeraltet = 30.0;
inline constexpr double kLeereSperreVeraltet = 2.0;
// How often a holder freshens each lock it holds: at most once in this many seconds,
// at its first file call once they have passed. A holder whose file calls each return
// within a third of the stale period so leaves a lock unchanged for half the stale
// period at most, and a watcher on a share that shows it a change some seconds late
// still sees every freshening well before it would take the lock over. Each freshening
// costs the share three round trips per lock; a step shorter than this makes none.
inline constexpr double kDateisperreAuffrischen = 5.0;
static_assert(kDateisperreAuffrischen + kDateisperreVeraltet / 3 <= kDateisperreVeraltet / 2);

// What a waiter sees of a lock it does not hold, at one look.
enum class Sperrstand {
  Frei,         // no lock file
  Neu,          // there, and not watched before
  Unverändert,  // as it was at the last look
  Verändert,    // other than at the last look: its holder freshened or replaced it
  Verlassen,    // left behind by the rule above: the next attempt takes it over
};

class Dateisperre {
 public:
  // Tries for at most `wartezeit` seconds of the monotonic clock. A lock of the same
  // path already held by this program is shared (nested).
  Dateisperre(const QString& pfad, double wartezeit);
  ~Dateisperre();
  Dateisperre(const Dateisperre&) = delete;
  Dateisperre& operator=(const Dateisperre&) = delete;

  bool gehalten() const { return mGehalten; }
  // Not 0 when the lock file could not be created for another reason than another
  // holder (full disk, no rights, read-only folder): the errno value.
  int fehler() const { return mFehler; }
  // The lock was taken over from a holder that had gone away (files it left behind
  // may be cleaned up now).
  bool übernommen() const { return mÜbernommen; }
  // Whether the lock file still holds this program's identity; freshens it when so and
  // it is due (kDateisperreAuffrischen after its last freshening or its making).
  bool noch_eigen();
  // Freshens the lock's file time when it is due (at most once in
  // kDateisperreAuffrischen), so waiting workstations see the holder alive.
  void auffrischen();
  const QString& pfad() const { return mPfad; }
  // How the other holder's lock looked at the last attempt (Frei when it was had).
  Sperrstand stand() const { return mStand; }

 private:
  QString mPfad;
  Sperrstand mStand = Sperrstand::Frei;
  bool mGehalten = false;
  bool mÜbernommen = false;
  int mFehler = 0;
};

// A lock file that could not be created (full disk, no rights) is a failure of file
// access: raises the run-time error for the cause (61 disk full, 70 access denied, 76
// path not found, else 75) with the lock file as the file last opened, so the central
// handler's file-access message names the file and the cause.
[[noreturn]] void Dateisperre_Fehler(const QString& pfad, int fehlernummer);

// Creates a lock file exclusively and whole: 0 when made, EEXIST when it exists (also
// when the create failed with another error but the path stands there afterwards, as a
// share may answer a lost race with "no rights"), otherwise the errno of what failed,
// tried twice (a half-made file is removed again).
int Sperrdatei_anlegen(const QString& pfad, const QByteArray& inhalt);
// The identity a lock file of process `pid` on this machine holds (for tests: a lock
// of a process that has ended).
QByteArray Dateisperre_Kennung(qint64 pid);

// A lock path that holds no regular file (a symbolic link, a folder, a pipe) is no
// holder's lock: it is removed (a link itself, never what it points to; a folder only
// when empty) and an administrator logbook line names it; a folder with something in it
// is renamed aside (Beiseite_Name) and reported so (Beiseite_gestellt_melden). True when
// the path is free so; false when the path is a regular file, missing, or could not be
// cleared.
bool Unechte_Sperre_entfernen(const QString& pfad);

// What stands at a name of the data folder and is no regular file, and may hold what
// somebody keeps, is never deleted: it is renamed to this name beside it, of its own.
QString Beiseite_Name(const QString& pfad);
// Tells the user and the administrator logbook that what stood at `pfad` was renamed
// to `beiseite`.
void Beiseite_gestellt_melden(const QString& pfad, const QString& beiseite);

// Releases every lock this program holds (planned ends; the test reset).
void Dateisperren_freigeben();

// The same look without an attempt to take the lock: the watch of a lock, kept across
// attempts, is brought up to date.
Sperrstand Dateisperre_beobachten(const QString& pfad);

// A wait for another workstation's lock, as the user sees it: from
// kSperrwartenAnzeigen seconds of waiting on, the slot is called with true at each turn
// of the wait, and once with false when the wait ends. Set by the program's wiring to a
// small window; empty in the store's worker processes and in tests that run without
// windows, and then nothing is shown.
inline constexpr double kSperrwartenAnzeigen = 1.0;
extern Haken<void(bool wartet)> gSperrwarten;

// One wait, reported through gSperrwarten once it has lasted long enough.
class Sperrwarten {
 public:
  Sperrwarten();
  ~Sperrwarten();
  Sperrwarten(const Sperrwarten&) = delete;
  Sperrwarten& operator=(const Sperrwarten&) = delete;
  // A turn of the wait: shows (or keeps showing) the wait once it has lasted long enough.
  void weiter();

 private:
  double mSeit = 0;
  bool mGezeigt = false;
};
// The identity of a holder as its lock files carry it, without their random part:
// host, kernel boot and process namespace, process id ("host|boot/ns|pid").
QByteArray Dateisperre_Halter(qint64 pid);
// Whether an identity (a holder's, or a lock's whole content) names a process of this
// very kernel and process namespace that no longer exists (Halter_einschätzen).
bool Dateisperre_Halter_beendet(const QByteArray& kennung);

// The answer for a lock's content (this process's own id: a leftover, as this program
// holds no such lock) or a holder's identity (this process's own id: this process).
Halterstand Dateisperre_Halterstand(const QByteArray& kennung);
// Whether the lock file names that holder (Dateisperre_Halter).
bool Dateisperre_von(const QString& pfad, const QByteArray& halter);

// What another workstation may have left behind (its locks, its temporary files, an
// import copy) goes by the one rule above, never by a file time held against another
// clock: at once when the identity it carries names a process of this kernel and
// namespace that is gone, otherwise only once this program has watched it unchanged
// for the stale period on its own monotonic clock. A start must not wait that long for
// it: it notes what it found, and the event loop looks again once the stale period has
// passed (Nachschau_jetzt). So locks left behind on another machine cost a waiting
// workstation one stale period at most, however many there are.
//
// A lock: taken away at once when its holder is known gone, else watched as a waiter
// watches it, and taken away as a waiter would take it over when it stood unchanged;
// the event loop's look at a lock that names no holder (its maker ended before it wrote
// it) is due after the empty-lock period, so that it goes within the run that found it.
// What stands at its name and is no regular file is set aside at once
// (Unechte_Sperre_entfernen).
void Verlassene_Sperre_nachsehen(const QString& pfad);
// Any other file: `wegräumen` is called for it once it stood unchanged (the same file,
// size and times) for the stale period; it decides and removes. A file that changed
// meanwhile is watched anew.
void Datei_nachsehen(const QString& pfad, std::function<void(const QString&)> wegräumen);
// The second look, now: what stood unchanged for the stale period goes. Called by the
// event loop's timer once the stale period of the earliest noted file has passed, while
// files are noted; a test calls it after moving its clock on.
void Nachschau_jetzt();
// Whether files are noted for a second look.
bool Nachschau_offen();
