#pragma once
// The record of work on the data folder as a whole: "~Ordnerarbeit.vkstand" in the data
// folder.
//
// Work that rewrites, replaces or removes the month files as a whole (a restore, an
// import, deleting all data, moving the data folder, the year change, changing or
// moving code buttons, renaming or removing employees) writes the record before its
// first change and marks it done after its last one. Killed in between, it leaves the
// record: the next start, whoever makes it and under whatever path it reaches the
// folder, finishes the work or puts every file back (launch/Ordnerschritt.h), and until
// then no workstation's save writes into what the work left half done.
//
// Every file the record names is named relative to the data folder, so that a
// workstation that reaches the share under another path finds it; the one exception is
// the target of a move, which lies outside. A record belongs to one step: it carries an
// identity of its own, and its completion keeps it.
//
// The record also counts the steps that gave the folder new code tables or user names
// (its generation). A workstation notes the generation together with the tables it
// read; a save that finds another one under its month lock was coded by a table that no
// longer holds, and writes nothing. The generation never goes back: every write carries
// the highest one this program has read.
//
// The record is shared with every member of the group that may write the folder, and a
// workstation may die in the middle of any write: what it says is checked before it is
// acted on, and a record that does not read as one is reported, never taken as truth.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

enum class Ordnerart {
  Keine,          // nothing running
  Rückgängig,     // undone by writing the data files of `quelle` (a backup) back
  Vollenden,      // finished by taking over the whole backup `quelle` (restore, import)
  Löschen,        // finished by deleting the rest of the data
  Jahreswechsel,  // the year change to `jahr`, completed by the year change's own start check
  Umzug,          // a move of the data folder to `quelle` (the one absolute path a record holds)
  Unlesbar,       // a record that does not read as one: no start can finish what it stands for
};

// What a step on the whole folder is. The record names it by the text the messages name
// it by (Vorgangsname), as every version of the program wrote it.
enum class Vorgangsart {
  Keiner,                     // a done record names no step
  Gründe_ändern,              // the code buttons changed in their editor
  Schaltflächen_verschieben,  // the code buttons moved
  Mitarbeiterdaten_ändern,    // employees renamed or removed
  Wiederherstellen,           // a restore of the data folder
  Datenimport,
  Datenordner_verschieben,
  Alle_Daten_löschen,
  Bisherige_Daten_löschen,
  Jahreswechsel,
  Unbekannt,  // a text that names none of the program's steps
};

struct Ordnerarbeit {
  qint64 generation = 0;
  Ordnerart art = Ordnerart::Keine;
  // What the step is.
  Vorgangsart vorgang = Vorgangsart::Keiner;
  // The file the step is finished or undone from, as an absolute path of this
  // workstation (the record holds it relative to the data folder); the new folder of a
  // move.
  QString quelle;
  // The user who started it, and whether no program lock ("Lockfile.txt") stood when it
  // began. Which lock is the step's own is said by the lock itself: it carries the
  // step's identity (store/Sperrdatei.h).
  QString benutzer;
  bool programmsperre = false;
  int jahr = 0;
  // The step gives the folder new code tables or user names: the generation moves on
  // when it ends.
  bool neueTabellen = false;
  // The part of the temporary files' names that names the step's process (its machine,
  // process id and kernel), so that the start that completes it removes what it left.
  QString prozess;
  // The identity of the step's holder as its lock files carry it (host, kernel boot
  // and process namespace, process id: "host|boot/ns|pid"): its locks are the lock
  // files that carry it, and on this kernel and namespace its process tells whether it
  // lives. Empty in a record of an earlier version.
  QString halter;
  // The step's own identity: two records are the same step only when it is the same.
  QString kennung;
  // The start could not finish or undo the step (its backup unreadable or gone): only
  // an administrator's restore of a whole backup goes past it.
  bool unvollendbar = false;
  // A deletion of all data has begun to delete (noted before its first delete); a move
  // has copied everything and is about to name the new folder in the pointer file.
  bool begonnen = false;
  // Why a record that does not read as one was refused (Ordnerart::Unlesbar).
  QString schaden;
  // A done record (Ordnerart::Keine) of a step completed at a start: the step's import
  // or working copy, still to be removed. Only a file directly in the folder's
  // "Backups/" is read as one; the record names it in the place of the source.
  QString kopie;
  // Set on a new step only (never written): the identity of the record no start could
  // finish that this step, an administrator's restore of a whole backup, takes the place
  // of ("" for a record that does not read as one).
  std::optional<QString> ersetzt;
};

// How a step that a record shows stands, as another workstation sees it.
enum class Ordnerzustand {
  Läuft,         // its holder is at work: its locks are kept fresh
  Abgebrochen,   // its holder went away: the next start finishes or undoes it
  Unvollendbar,  // no start could finish it: an administrator restores the folder
};

// The part of this process's temporary file names that names it (Ordnerarbeit::prozess).
QString Eigener_Prozessteil();
// This process as the record names a step's holder (Ordnerarbeit::halter).
QString Eigener_Halter();

// The record's path in the data folder.
QString Ordnerarbeit_Datei();
// The record as it stands; nothing when there is none or it says nothing runs. A record
// that does not read as one (damaged, too large, not a plain file, a source outside the
// backup folder, a step name that is none of the program's) is one of the kind Unlesbar,
// with the reason. A record of an earlier program (no identity) that named its backup by
// another workstation's absolute path takes that name from this folder's "Backups/".
std::optional<Ordnerarbeit> Ordnerarbeit_lesen();
// Whether the step's holder is a process of this kernel and namespace that is at work:
// its process id names a live process, not stopped, other than this one, that started
// before the record was last written (its start time in /proc against the record's
// file time, both on the data folder's clock: Ordneruhr_Vorsprung). A process id used
// again by a process started since is not the holder. One look at the process and at
// the record's attributes; nothing is waited for.
bool Ordnerarbeit_Halter_am_Werk(const Ordnerarbeit& a);
// How far the clock that gives the data folder's file times runs ahead of this
// machine's, in nanoseconds; none when it cannot be had. 0 on a local disk; on a
// network file system, where the share's server sets the times by its own clock, it is
// learned once per run from a private file made in the folder and removed again.
std::optional<qint64> Ordneruhr_Vorsprung();
// For tests: stands in for the probe of a network file system (asked at each look), as
// a share whose clock differs from this machine's would answer it. Empty in the program.
extern std::function<std::optional<qint64>()> gOrdneruhrProbe;
// How the step of a record stands. Killed (Abgebrochen) when its holder names a
// process of this kernel and namespace that is gone, when this program itself holds
// every month's lock while the record still names the step, when the step holds no
// lock any more, or when this program has watched its locks unchanged for the stale
// period (one look per call, the watch kept across calls: nothing waits here);
// otherwise running, and so at once when its holder is at work on this kernel
// (Ordnerarbeit_Halter_am_Werk). Without `beobachten` (a look from inside a month lock,
// which a step at work would hold) a step that is not this program's own counts as
// gone.
Ordnerzustand Ordnerarbeit_zustand(const Ordnerarbeit& a, bool beobachten = true);
// Whether no start can finish the step: its record does not read as one, or a start
// marked it so. Only an administrator's restore goes past it.
bool Ordnerarbeit_unvollendbar(const Ordnerarbeit& a);
// The sentence that a step runs: "<Vorgang> wird gerade an einem anderen Arbeitsplatz
// ausgeführt."
QString Ordnerarbeit_Läuft_Satz(const Ordnerarbeit& a);
// The sentence that a step could not be finished: the damage of a record that does not
// read as one, else "<Vorgang> wurde an einem Arbeitsplatz des Benutzers '<Benutzer>'
// abgebrochen und konnte nicht abgeschlossen werden."
QString Ordnerarbeit_Unvollendbar_Satz(const Ordnerarbeit& a);
// Whether this workstation reaches the folder a move goes to: only a plain folder there,
// never a link.
bool Umzugsziel_erreichbar(const Ordnerarbeit& a);
// A move that began (the old data may be going already) to a folder this workstation
// cannot reach: nothing may be written into the old folder here, and only a start that
// reaches both folders completes it.
bool Umzug_offen(const Ordnerarbeit& a);
// The record of the data folder, when it is such a move.
std::optional<Ordnerarbeit> Offener_Umzug();
// Where the user is sent by such a move: "Die Daten liegen jetzt im Ordner '<Ziel>', der
// an diesem Arbeitsplatz nicht erreichbar ist. Bitte wählen Sie diesen Ordner über
// 'Datei - Datenordner ändern' aus."
QString Umzug_offen_Satz(const Ordnerarbeit& a);
// What a workstation is told of a waiting step: that it runs, was killed, or could not
// be finished, and what to do; `folge` is the sentence of what did not happen ("Die
// Eingabe wurde nicht gespeichert."), left out when empty. Of a move this workstation
// cannot complete (Umzug_offen), where the data are now.
QString Ordnerarbeit_Wartetext(const Ordnerarbeit& a, Ordnerzustand zustand, const QString& folge);
// A step of another workstation that the record shows running, killed and not yet
// completed, or left unfinishable, which the step `neu` must not write over. The same
// step (its identity; for the year change its year) is none.
std::optional<Ordnerarbeit> Ordnerarbeit_im_Weg(const Ordnerarbeit& neu);
// What a user is told to do about a step no start could finish: an administrator to
// restore the folder from a backup, anyone else to ask an administrator to.
QString Wiederherstellen_Hinweis();
// The same for an administrator or anyone else, whoever the user is (the logbook's line
// is an administrator's).
QString Wiederherstellen_Hinweis(bool administrator);
// The step as messages name it and the record carries it ("Das Ändern der
// An-/Abwesenheitsgründe"); "" for none, "Ein Vorgang am Datenordner" for an unknown one.
QString Vorgangsname(Vorgangsart v);
// The step a record's text names: the one place the record's text is read. Any text that
// is not exactly one of the program's names is Unbekannt, a step that rewrites every
// master file; a running step of that kind (or of none) makes the record damaged.
Vorgangsart Vorgangsart_aus(const QString& name);
// The program's steps on the whole folder, every one a record may name as running.
const std::vector<Vorgangsart>& Ordnerarbeit_Vorgänge();
// The message of a step (`vorgang`) refused for that one.
QString Ordnerarbeit_im_Weg_Meldung(const QString& vorgang, const Ordnerarbeit& im_Weg);

// Whether a write of the record was refused because the step's lock was lost (the file
// channel asks the step's locks right before every write of the record), or a lock this
// program holds was found taken over since (Verlorene_Dateisperre).
bool Ordnerarbeit_Sperre_verloren();

// Notes the step as running, before its first change: written whole and on disk. False
// when it could not be written, the lock was lost, or another step is in the way
// (Ordnerarbeit_im_Weg): the step must not begin then. A step that carries the identity
// of the record that stands is that step continued: the record stays as it is.
bool Ordnerarbeit_beginnen(const Ordnerarbeit& arbeit);
// Takes a record that stands over as this program's running step, unchanged (the start
// that completes a step killed half-way).
void Ordnerarbeit_fortsetzen(const Ordnerarbeit& arbeit);
// The running step of this program, if it began one.
const std::optional<Ordnerarbeit>& Ordnerarbeit_eigene();
// Writes the running step's record again with what changed in `arbeit` (a deletion
// that has begun, a step that could not be finished). False when it could not be
// written.
bool Ordnerarbeit_aktualisieren(const Ordnerarbeit& arbeit);
// Marks the running step of the record done (the generation moved on when it gave new
// tables, unless `geändert` is false: it changed nothing after all) and notes the new
// state as this workstation's own: it has read the tables the step left. A deletion of
// all data, and a move that took the data elsewhere, removes the record instead. The
// done record names `kopie` (Ordnerarbeit::kopie) when given. False when the record
// could not be written.
bool Ordnerarbeit_beenden(bool geändert = true, const QString& kopie = QString());
// With every month's lock held, once the copy a done record names is gone: the record
// written again without it. False when it could not be written.
bool Ordnerarbeit_Kopie_abhaken();
// Forgets this program's running step without writing anything (its lock was lost:
// another workstation completes it).
void Ordnerarbeit_loslassen();
// Whether the data folder holds a record, or what a write of one killed half-way left.
bool Ordnerarbeit_vorhanden();
// Whether such a remainder is there, and removing it (only with every month's lock held).
bool Ordnerarbeit_Rest_vorhanden();
void Ordnerarbeit_Rest_entfernen();

// Notes the record's state together with the tables this workstation is about to read:
// at the start and whenever it reads the code table or the employee list afresh.
void Ordnerstand_merken();
// Right before a save writes into a month, under that month's lock: one look at the
// record. True when the save may write. A step waiting on the folder, or one that gave
// the folder new tables since this workstation read its own, ends the program with a
// message saying that the entry was not saved; a year change running refuses a month it
// drops (the message shown), and false is returned.
bool Ordnerstand_erlaubt_Speichern(const QString& monatsschlüssel);
// Before a write of a shared master file (the configuration, the employees, holidays,
// colours, display groups and permissions): while another workstation's step waits on
// the folder, its undo or completion would write the file back, so nothing may be
// written. The text telling so (ending "Die Änderung wurde nicht gespeichert."), or
// nothing when the write may go on.
std::optional<QString> Ordnerarbeit_sperrt_Stammdaten();
// The same refusal for a writer that took the stamps of the master files `gestempelt`
// (file names in the data folder) when it read them, and checks them before it writes.
struct Stammdatenverweigerung {
  QString text;
  // The step at work writes one of those files: once it is done the writer's copy is
  // out of date, and no retry of it can succeed. The text then tells the user to call
  // the menu item again in a few minutes, and the dialog closes; otherwise the text asks
  // for a new try in a few minutes, and the dialog stays open with what was typed.
  bool veraltet = false;
};
std::optional<Stammdatenverweigerung> Ordnerarbeit_verweigert_Stammdaten(const QStringList& gestempelt);
// Whether a step of the kind of `a` writes the master file `dateiname` as its work: one
// undone by writing its backup's data files back writes what its kind backs up (a change
// or move of the code buttons the configuration, a change of the employees the employee
// file and the display permissions and groups); every other step (a restore, an import,
// a move of the folder, a deletion, the year change, a step of an unknown kind) every
// master file.
bool Ordnerarbeit_schreibt(const Ordnerarbeit& a, const QString& dateiname);
