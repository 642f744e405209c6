#pragma once
// The share's workarounds: what a network client of the shared folders needs so that
// this workstation sees what another one wrote (the link and unlink that make the
// client forget a file before a whole read, the mount probe that tells where that is
// needed), stamps and attributes as the file server holds them, and the retries of
// the share's passing answers.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <limits>

struct stat;

// Runs an operation on a shared folder again while the share's answer may pass: a
// network client can answer "busy", "stale", "not there" for a moment and then do the
// same operation at once. `versuch` returns 0 when done, else the errno of its failure;
// `nochmals(fehler, bisher)` tells whether that failure after `bisher` tries is worth
// another. Each further try follows a short random pause (so that workstations do not
// retry in step) that grows with every try. The errno of the last try, 0 when one
// succeeded.
int Wiederholt_versuchen(const std::function<int()>& versuch,
                         const std::function<bool(int fehler, int bisher)>& nochmals);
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
// Right before a look whose answer must be the server's (a master file's stamp): the
// client is made to forget what it cached of the file as Vor_dem_ganzen_Lesen does,
// whichever lock guards it, on every mount where Vergessen_vor_dem_Lesen_nötig says
// so; true there. A forced look does not get past a client that answers from a cache
// of its own (as sshfs does for its cache's timeout), and the forgetting takes only
// while the server still holds the file: a look at a file removed meanwhile may still
// be answered from the cache, an opening is not.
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
// The digest of a content, which a stamp with content carries.
quint64 Inhaltsdigest(QByteArrayView inhalt);
// A share's server may keep file times in whole seconds: a master file written again
// within the second of the version before it, at the same size, would carry that
// version's stamp, and a workstation that read the version before would take it for
// unchanged. The new version (the temporary file `fd`, before it replaces the target)
// then takes the second after the old version's time.
void Stempel_weiterstellen(int fd, const QString& ziel);
