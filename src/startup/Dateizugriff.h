#pragma once
// The one file channel of the program: one open file at a time, opened by FOpen and
// closed by FClose, read and written line by line (LineIn/LineOut in the line
// encoding, or plain). A shared data folder means a file may be seen empty while
// another workstation writes it, and a whole-file write must never be seen half
// done: "Output" writes go to a temporary file in the same folder that replaces the
// target on FClose. Each call of the channel also keeps the locks the program holds
// fresh (startup/Dateisperre.h), so that long work made of file work keeps them. Every
// change of a file in the data folder goes through it (renames, links and deletions
// included), and it asks the lock that guards the file (Wache_der_Datei) right before
// each change.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

#include "platform/Haken.h"
#include "startup/Dateisperre.h"

struct stat;

// State of the channel.
extern QString gOffeneDatei;    // full path of the open file, empty when none
extern bool gDateiGeschrieben;  // some FOpen of this run wrote
extern bool gLangsamesNetz;     // a close took more than 0.2 s
// Called when a close took more than 0.2 s, so that the user's settings remember the
// slow share. Set by the start sequence, as the settings sit above the file channel,
// and left by a reset of the state.
extern Haken<void()> gLangsamesNetzGesehen;

bool FOpen(const QString& pfad, const QString& modus, const QString& option = QString());
// Opens an existing file for "Append" and never makes it: false, with nothing open and
// nothing said, when the file is not there or is a link (a month file another
// workstation replaced meanwhile: an append that made it anew would make a month without
// its header). Any other failure ends the program as FOpen does.
bool FOpen_anhängen_ohne_Anlegen(const QString& pfad);
// Closes the channel; a pending "Output" write replaces its target now. When the
// target's guard was lost, the target stays as it is: for a month version the write
// fails (ENOLCK), for any other file nothing is raised, and the writer learns it from
// Verlorene_Dateisperre. The same when a lock was found lost before the "Output"
// opening: then that made no temporary file at all.
void FClose();
// Closes the channel and drops a pending "Output" write (the target stays as it was):
// for the error paths, which must not leave a half-written file behind.
void FVerwerfen();
// Whether the error being handled came from FClose writing out the open file's lines
// (gOffeneDatei still names it): the file itself is intact, only the write failed.
bool Ausschreibfehler();
// True when the channel holds no further line (or no file is open for reading).
bool FEOF();

// Raw lines of the open channel, for the line encoding and for plain files.
QByteArray Kanal_Zeile_lesen();  // the next line without its line end
// The same as a view into the channel's content (valid until the channel closes, or
// as long as a copy of Kanal_Inhalt() lives).
QByteArrayView Kanal_Zeile_sehen();
// The whole content of the file open for reading (shared, not copied).
QByteArray Kanal_Inhalt();
bool Kanal_letzte_Zeile_unvollständig();  // the line just read had no line end
// The file open for reading holds bytes but does not end in a line end: a file written
// whole always does, so its last line was cut off.
bool Kanal_ohne_letztes_Zeilenende();
// A damaged data file (cut short, a line that does not split into its fields): hands
// it to the start repair, naming the line when one is given (> 0). Never returns.
[[noreturn]] void Datei_beschädigt(const QString& pfad, int zeile = 0);
void Kanal_Zeile_schreiben(const QByteArray& zeile);  // adds CR LF
// Bytes already made of whole lines (each with its CR LF), taken over without a copy
// when nothing was written before.
void Kanal_Bytes_schreiben(const QByteArray& bytes);
// Plain text lines (Windows-1252): the per-user settings, lock file, readme, CSV.
QString LineInPlain();
void LineOutPlain(const QString& text);

void Dateifehler(int code, const QString& pfad, const QString& header, const QString& prozedur);

// What guards each file the program writes in the data folder (and its log and backup
// folders): the one table the file channel asks, right before every create, append,
// rename, replace, link or delete of such a file, whether the change may be made.
enum class Wachart {
  // Unguarded: the temporary files of whole-file writes ("~….vktmp", private to their
  // writer by their name), this user's settings (IniFiles/*.ini), the lock files
  // themselves, and every file outside those folders.
  Privat,
  Monat,       // a month version "yymm yymmdd Data.dat": its month lock "~yymm.vklock"
  Stammdatei,  // a master file (configuration, employees, holidays, display groups and
               // permissions): its own short lock (Stammdateisperre_Pfad)
  Sicherung,   // a backup in Backups/: the backup lock (Sicherungssperre_Pfad)
  Logbuch,     // a logbook in Logs/: its logbook lock (Logbuchsperre)
  // The record of a step on the whole folder and its scratch file, the year change's
  // note, the overtime files ("ÜStunden *.dat", which only a step renames users in), an
  // import copy or remap file ("… I.dat" in Backups/): the step's locks, every
  // month's lock (the year change: its own lock), of which the first held one is asked.
  Schritt,
  // "Lockfile.txt": made by an exclusive create and removed only by its owner (the
  // program lock's own rules); the channel asks no lock for it.
  Programmsperre,
};
struct Wache {
  Wachart art = Wachart::Privat;
  QString sperre;  // the lock file that guards it (for Schritt: the one asked)
};
Wache Wache_der_Datei(const QString& pfad);
// The master files of the data folder: the one table of them, which the guard, the
// start repair, the backup and the writers that take several of their short locks
// read. In the one order in which a writer that holds several of those locks takes
// them: the employee file, the configuration, then the others.
struct Stammdatei {
  const char16_t* name;    // its name in the data folder, in the program's own form
  const char16_t* sperre;  // the name of its short lock file in the data folder
  bool gesichert;          // whether a backup holds it
};
inline constexpr Stammdatei kStammdateien[] = {
    {u"Mitarbeiterdaten.dat", u"~Mitarbeiterdaten.dat.vklock", true},
    {u"Konfigdaten.dat", u"~Konfigdaten.dat.vklock", true},
    {u"Mitarbeiteranzber.dat", u"~Mitarbeiteranzber.dat.vklock", true},
    // The display groups keep the lock name they have always had.
    {u"Mitarbeiteranzgru.dat", u"~Mitarbeiteranzgru.vklock", true},
    {u"Feiertage.dat", u"~Feiertage.dat.vklock", true},
    {u"Ferientage.dat", u"~Ferientage.dat.vklock", true},
};
// The table's row of a file name (letter case aside, as Windows matches names), or none.
const Stammdatei* Stammdatei_zu(const QString& name);
// The lock files of the table.
QString Stammdateisperre_Pfad(const QString& dateiname);
QString Sicherungssperre_Pfad();
// The lock that appends to a logbook of the log folder and its clean-up share, so that
// no line lands between the clean-up's reading and its replacing the file.
QString Logbuchsperre(const QString& pfad);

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
// How Löschen removes one file and Verzeichnis_anlegen makes one folder: QFile::remove
// and QDir::mkdir, unless a test puts an operation in their place that fails as the
// file system would (no folder permission stops root).
extern std::function<bool(const QString& pfad)> gDateiEntfernen;
extern std::function<bool(const QString& pfad)> gOrdnerAnlegen;
QString ParentDir(const QString& pfad);
QString ShowDatei(const QString& pfad);
QString ShowPfad(const QString& pfad, int maxLaenge = 100);
void Verzeichnis_anlegen(const QString& ordner);
bool Verzeichnis_vorhanden(const QString& pfad);
void Verzeichnis_wechseln(const QString& ordner);

// File system helpers every unit shares.
bool Datei_vorhanden(const QString& pfad);
// Names (not paths) of the normal files of a folder matching a pattern with * and ?,
// compared without regard to letter case, sorted by name. `Alles`: every entry but a
// folder or a link to one (what deletion by pattern removes); `NurDateien`: plain files
// only, no link and no special file (what may be read as a month version); the other
// entries `Alles` would list go to *übrige when given.
enum class Listenart { Alles, NurDateien };
QStringList Dateiliste(const QString& ordner, const QString& muster, Listenart art = Listenart::Alles,
                       QStringList* übrige = nullptr);
// How many folders Dateiliste has listed since the program started (for measuring).
quint64 Dateilisten_bisher();
QDateTime Dateizeit(const QString& pfad);  // invalid when missing
qint64 Dateigröße(const QString& pfad);    // -1 when missing
// Runs an operation on a shared folder again while the share's answer may pass: a
// network client can answer "busy", "stale", "not there" for a moment and then do the
// same operation at once. `versuch` returns 0 when done, else the errno of its failure;
// `nochmals(fehler, bisher)` tells whether that failure after `bisher` tries is worth
// another. Each further try follows a short random pause (so that workstations do not
// retry in step) that grows with every try. The errno of the last try, 0 when one
// succeeded.
int Wiederholt_versuchen(const std::function<int()>& versuch,
                         const std::function<bool(int fehler, int bisher)>& nochmals);
// Writes a whole file so that no reader sees it half written: a temporary file in the
// same folder is renamed over the target (the rename tried again while the share's
// answer may pass, as the channel's "Output" does). False when it could not be written.
bool Datei_sicher_schreiben(const QString& pfad, const QByteArray& inhalt);
// The first half of that: the temporary file beside the target, written and on disk,
// for the caller to rename over the target (or remove). Empty when it failed, and when
// a lock this program holds was found taken over and the target is guarded (a logbook
// aside): a holder that lost its locks makes no file in the folders any more.
QString Zwischendatei_schreiben(const QString& ziel, const QByteArray& inhalt);
// A name for a temporary file beside `ziel` that no other workstation uses: the target's
// name, this machine's host name, the process id, this kernel and process namespace
// (Rechnerkern, ten characters) and a random part, ending in the channel's temporary
// ending. Create it exclusively.
QString Eigener_Zwischenname(const QString& ziel);
// Whether a file can be opened now, asked of the file server itself: on a share whose
// listings and file attributes are cached, a file made by another workstation a
// moment ago is missing from the listing, and one it removed is still listed. False
// only when the file is not there (a file that exists but cannot be read counts).
// With `verweisFolgen` false a link is not there: a month version is a plain file.
bool Datei_öffnenbar(const QString& pfad, bool verweisFolgen = true);
// Makes the next listing of a folder ask the file server: a share drops its cached
// listing of a folder in which this workstation itself made or removed a file, so a
// file of its own is made exclusively and removed again. Does nothing when the folder
// takes no file.
void Ordneransicht_erneuern(const QString& ordner);
// A file just created in the data folder (or the log folder, or below them) takes the
// rights of the folder it is shared in, whatever the process's umask: the mode of its
// family's files (a month version the mode and group of the version before it), the
// folder's group. A replaced file keeps its own mode and group instead (the channel's
// whole-file writes do that themselves). Files elsewhere are left as they are.
void Rechte_wie_Nachbarn(int fd, const QString& pfad);
// The rights Rechte_wie_Nachbarn gives a lock file ("….vklock", which belongs to no
// family: its folder's mode and group), looked up before the file is made, so that the
// exclusive create asks for the mode itself and in the usual case nothing is left to
// change. Nothing when the lock lies outside the data and log folders (the umask
// decides there) or its folder cannot be looked at.
struct Sperrdateirechte {
  unsigned modus = 0;  // permission bits (0666 at most)
  unsigned gruppe = 0;
};
bool Sperrdatei_Rechte(const QString& pfad, Sperrdateirechte& rechte);
// The file whose mode and group the next whole-file write of `ziel` gives it when it
// makes `ziel` new, for a caller that knows it (a month writer: the version it read,
// the newest other version of the month), so that no listing looks for it. Holds for
// that one write only.
void Rechte_Vorbild_vormerken(const QString& ziel, const QString& vorbild);
// The attributes of an open file as its server holds them now, into *st (false when
// they cannot be had). A share may answer a plain fstat from attributes it cached a
// moment ago, and a FUSE client such as sshfs ends every read at the size it cached:
// a file another machine appended to just now would be read short, and a rewrite made
// from it would drop those lines. Asking afresh makes the kernel fetch the attributes,
// and with them the size its reads end at; a client that keeps a cache of its own (as
// sshfs does) still answers from it, which Vor_dem_ganzen_Lesen has it forget first.
bool Attribute_vom_Server(int fd, struct stat* st);
// Opens a file of the data folder to be read (-1 with errno when it cannot be). Anybody
// who shares the folder can put a pipe at a file's name: neither the open nor a read
// waits for a writer, so what stands there reads as empty instead of hanging the
// program.
int Zum_Lesen_öffnen(const QString& pfad);
// Whether a folder lies on a network file system (a share, or one mounted through
// FUSE, as sshfs), asked once per folder.
bool Auf_Netzlaufwerk(const QString& ordner);
// Right before a file of the data folder is opened to be read whole: when this program
// holds the lock that guards it (so that what it reads is the basis of what it writes
// back) and the folder lies on a network file system, the client is made to forget
// what it cached of the file, by a link of the file to a private name and the removal
// of that name. A client keeps a file's attributes for seconds after another
// workstation replaced or extended the file, and its reads end at the size it
// remembers: the lines at the end would be missing. Nothing on a local disk, and
// nothing on an sshfs mount whose client, asked once per mount by a probe with two
// private files, shows a change it did not make itself at once (as one mounted with
// its caches off does).
void Vor_dem_ganzen_Lesen(const QString& pfad);
// Right before a look whose answer must be the server's (whether a lock file still
// names this program, a master file's stamp): the client is made to forget what it
// cached of the file as Vor_dem_ganzen_Lesen does, whichever lock guards it, on every
// mount where Vergessen_vor_dem_Lesen_nötig says so; true there. A forced look does not
// get past a client that answers from a cache of its own (as sshfs does for its cache's
// timeout), and the forgetting takes only while the server still holds the file: a
// look at a file removed meanwhile may still be answered from the cache, an opening
// is not.
bool Vor_dem_Blick_zum_Server(const QString& pfad);
// Whether Vor_dem_ganzen_Lesen and Dateistempel_vom_Server make the client of the folder
// forget what it cached of a file: on a network file system, unless the folder lies on
// an sshfs mount whose probe showed a change made past the file's name at once, to a
// look and to a read. Makes no probe itself: until Vergessen_vor_dem_Lesen_erproben
// has answered for the mount, the answer is yes.
bool Vergessen_vor_dem_Lesen_nötig(const QString& ordner);
// Probes the client of the sshfs mount the folder lies on, once per mount and run, for
// Vergessen_vor_dem_Lesen_nötig: a few calls on the share, which the program makes from
// its event loop once its main window shows, where no one waits on them. Nothing on
// any other folder; no probe once a lock of this program was found lost (the probe
// would be a new file then), so the pair stays.
void Vergessen_vor_dem_Lesen_erproben(const QString& ordner);
// A file's stamp: its modification time and size, and a digest of its content when it
// was taken with it. What a writer of a master file compares under the file's short
// lock with the stamp this workstation took when it last read or wrote the file, so
// that another workstation's write between is never undone. Time and size alone do not
// tell: a share may carry whole seconds, and two writes within one second at the same
// size leave both equal.
struct Dateistempel {
  qint64 zeit = 0;    // modification time, nanoseconds since the epoch
  qint64 größe = -1;  // -1: the file is not there
  // The content's digest (never 0), held in this program's memory only; 0 for a stamp
  // taken by a look alone (Dateistempel_von, Dateistempel_vom_Server).
  quint64 inhalt = 0;
  bool vorhanden() const { return größe >= 0; }
  // Whether a look at the file tells the two apart: time and size.
  bool gleich_gesehen(const Dateistempel& s) const { return zeit == s.zeit && größe == s.größe; }
  // Makes the next look take the file for changed, whatever its time says: after a
  // write refused for a change its time and size do not show, the file is read again.
  void vergessen() { zeit = std::numeric_limits<qint64>::min(); }
  bool operator==(const Dateistempel&) const = default;
};
// The stamp as this workstation's client answers a look at the path (one look, which a
// share may answer from what it cached a moment ago): enough to see whether a file
// this workstation read may have changed since, never to decide that a write undoes
// nothing.
Dateistempel Dateistempel_von(const QString& pfad);
// The stamp as the file server holds it now: on a network file system the client is
// made to forget what it cached of the file (as Vor_dem_ganzen_Lesen does, whether or not
// this program holds the file's lock, and where it does), and the attributes are asked of the opened file
// (Attribute_vom_Server); a share's client answers even a forced look at a path from its
// cache. On a local disk one look at the path.
Dateistempel Dateistempel_vom_Server(const QString& pfad);
// The stamp as the server holds it now with its content's digest: as
// Dateistempel_vom_Server (the client made to forget what it cached first, where it
// keeps what others changed), then the opened file read whole. One read of the file.
// A file whose attributes or content cannot be had gets a stamp no file matches.
Dateistempel Dateistempel_mit_Inhalt(const QString& pfad);
// The stamp of the file the channel read last, taken on the opened file as it was read
// (Zuletzt_gelesen) with the digest of what was read, when that was `pfad`; otherwise as
// Dateistempel_mit_Inhalt.
Dateistempel Dateistempel_gelesen(const QString& pfad);
// The stamp of a master file this program has just replaced whole through the channel
// (under its lock): time and size as the server holds them, the digest of what the
// channel wrote, so that no read is needed. That digest is given once; when the
// channel's last whole-file write was not of `pfad`, or was asked for already, as
// Dateistempel_mit_Inhalt.
Dateistempel Dateistempel_geschrieben(const QString& pfad);
// Whether the file still is the version `stempel` was taken of, asked as the server
// holds it now: its time and size, and its content when the stamp holds a digest (one
// read). For a writer under the file's lock: equal times and sizes never hide a change,
// whoever made it and on whatever file system.
bool Dateistempel_unverändert(const QString& pfad, const Dateistempel& stempel);
// Reads all of an open file. The read asks for one byte more than the file's
// attributes give: a shorter answer past that size is the end, so a file costs one
// read, and one larger than its (cached) attributes say is read on to its end. False
// (and `inhalt` empty) when a read fails: part of a file is never taken for all of it.
bool Ganz_lesen(int fd, qint64 attributgröße, QByteArray& inhalt);
// The last file the channel read ("Input"): its path, its content (shared, not
// copied) and its attributes as the opening saw them; an empty path when none was read
// since the last reset. A month writer takes its stamp of the month from it instead of
// opening the file again.
struct Gelesene_Datei {
  QString pfad;
  QByteArray inhalt;
  qint64 zeit = 0;  // modification time, nanoseconds since the epoch
  quint64 gerät = 0;
  quint64 inode = 0;
  qint64 größe = -1;   // by the attributes
  unsigned modus = 0;  // permission bits
  unsigned gruppe = 0;
};
const Gelesene_Datei& Zuletzt_gelesen();
// Whether a file name is one of the channel's temporary files.
bool Ist_Zwischendatei(const QString& name);
// Whether a whole-file write of the target can have its temporary file beside it (the
// temporary name is longer than the target's name).
bool Zwischenname_möglich(const QString& ziel);
// Whether the last component of a path is a symbolic link. Appends never follow one,
// reads of the data and log folders refuse one, backups skip one, Löschen removes the
// link itself.
bool Ist_Verweis_Datei(const QString& pfad);
// Removes from a folder the temporary files of whole-file writes left behind by a
// write that was killed half-way: at once when the name tells a process of this kernel
// and process namespace that is gone, otherwise once this program watched the file
// unchanged for the stale period (Datei_nachsehen), unless `behalten` then says it may
// still be wanted (a step is recorded: its files prepared beside their targets stand
// unchanged while it works). A link is never followed.
void Zwischendateien_aufräumen(const QString& ordner, const std::function<bool()>& behalten = {});
// Whether a temporary file's name names a process of this kernel and process namespace
// that no longer exists (Zwischendatei_Halterstand).
bool Zwischendatei_Halter_beendet(const QString& name);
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
// The holder a temporary file's name names, seen by the process `eigen` (the name
// carries a digest of the kernel, which tells only whether it is that process's own);
// none for a name that carries no holder. Zwischendatei_Halterstand: the answer of
// Halter_einschätzen for it, seen by this process.
std::optional<Halterkennung> Zwischendatei_Halter(const QString& name, const Halterkennung& eigen);
Halterstand Zwischendatei_Halterstand(const QString& name);
// This kernel's boot and process namespace ("boot id/pid:[n]"): a process id means
// something only to a process that shares both.
const QByteArray& Rechnerkern();
// A kernel as a temporary file's name carries it: ten letters and digits, longer than
// any random part, so that a name tells it.
QString Rechnerkern_Zeichen(const QByteArray& kern);
// The part of this process's temporary file names that names it: host, process id and
// kernel ("<host>.<pid>.<kernel>").
QString Eigener_Zwischenteil();

// Puts the channel back to its start state: closed, a pending write dropped, nothing
// written yet. For tests.
void Dateizugriff_zurücksetzen();
