#pragma once
// Which lock guards which file of the shared folders: the one table the doors of the
// file layer ask right before every change, built on the folder context (the data,
// log and backup folders of the run) and on the locks this program holds. Below the
// lock layer (startup/Dateisperre.h), which keeps those locks, and the file layer.
#include <QString>
#include <QStringList>

// Path names: the folder a path lies in (with its '/'), its last component, the path
// as a message shows it (quoted, shortened to maxLaenge).
QString ParentDir(const QString& pfad);
QString ShowDatei(const QString& pfad);
QString ShowPfad(const QString& pfad, int maxLaenge = 100);

// Whether a path lies in the data folder or the log folder (or below them): the files
// there are the program's own, and none of them is ever a link.
bool Im_Datenbereich(const QString& pfad);
// Whether a path is a month version of the data folder.
bool Ist_Monatsversion_im_Datenordner(const QString& pfad);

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
// Whether this program holds the lock that guards a file (an unguarded file has none).
bool Wachsperre_gehalten(const Wache& w);
// The locks a step on the whole folder holds: every month's lock and the record's lock
// (which it holds whatever months there are), or the year change's own lock. The first
// one held, in the order of their names (empty when none is).
QString Erste_Schrittsperre();

// The locks this program holds, as the lock layer (startup/Dateisperre.h) keeps them:
// what the table and the doors ask of them.
// Freshens every held lock that is due (kDateisperreAuffrischen after its last
// freshening or its making). The file channel calls it at each of its calls: when no
// lock is due, it costs one look at the monotonic clock and nothing else, so that a
// save or a step shorter than that makes no file-system call for it.
void Dateisperren_frisch_halten();
// Whether this program holds the lock of that path now (by the path as it was taken).
bool Dateisperre_gehalten(const QString& pfad);
// Whether this program holds the lock of that path and its file still names this
// program, as Dateisperre::noch_eigen asks it: one look at the file's attributes (its
// content read only when they changed; where the share's client answers looks from a
// cache of its own, its content alone), freshened when it is due. The file channel's
// look before every change of a guarded file (Dateizugriff.h).
bool Dateisperre_noch_eigen(const QString& pfad);
// The locks this program holds now (their paths).
QStringList Gehaltene_Dateisperren();
// A held lock that a look found taken over by another workstation (the file channel's
// look before a change, a freshening, Dateisperre_noch_eigen): the first such by path,
// empty when none. It counts as lost until it is released, so that work under it learns
// of the loss from whichever change was refused, and changes nothing more.
QString Verlorene_Dateisperre();
