#pragma once
// Backups of the data folder and the logbooks, and restoring from them.
//
// A backup file lies in the backup folder and is named "yymmdd hhnnss K.dat" (K the
// kind letter). A backup never replaces another file: when the name of its second is
// taken, it gets the next free second. Every line is line-encoded: "[VelkoraBackup]", then for every data
// file (of a month its newest version) and logbook a block of "[name]", "[n]" and the
// file's n lines.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Monatssperren;

// A backup or import file larger than this is no file of the program: it is refused as
// damaged before it is read, so that a stray huge file never fills the memory. A real
// one stays far below (see Sicherung.cpp).
inline constexpr qint64 kSicherung_höchstens = qint64{256} * 1024 * 1024;

// A name of the backup folder for a new file of kind `art` that no file there has: now's
// second, or the next free one, as "yymmdd hhnnss K.dat". For the import copy and the
// remap file of a code change ("I"), which are made only under every month's lock, so
// that no other workstation makes one at the same moment.
QString Freier_Sicherungsname(const QString& art);

// Writes one backup of the given kind; the path of the file it became (the name it got,
// see above) on success. Of every month the backup holds one whole version, the newest,
// even while other workstations write the month anew meanwhile; a month whose version
// cannot be read makes no backup at all: nothing, no file, and an administrator logbook
// line that says so.
std::optional<QString> Backup_erstellen(const QString& art);
// Called with the path of every file of the data and log folders a backup is about to
// read, after the folder was listed: for tests, to change the folder in between.
extern std::function<void(const QString& pfad)> gSicherung_vor_dem_Lesen;
// The start's monthly or daily backup: made only when the backup folder holds no file
// matching any of the patterns, checked again under the backup folder's lock, so that
// workstations starting at the same moment make one backup between them. True when
// this call made it.
bool Backup_erstellen_wenn_fehlend(const QString& art, const QStringList& muster);
// Writes the files held in a backup back. An empty path takes the newest backup of
// kind T, M, A or E. Filter empty: every file; "NoLogs": the data files only; a file
// name: that file only (the start repair picks a backup whose copy of it reads without
// damage, Kopie_in_Sicherung). Nothing is written unless the whole backup reads correctly.
// Every file is written beside its target, read back, and all are put in place
// together: on any failure the folders are as before and the message says so. The lock
// of every month it writes is held while it does (a lock the caller holds is shared; any
// other is taken here, refused with the whole-folder message when another workstation
// holds it); false, with nothing said, when a lock was lost on the way (Übernommen).
bool Restore_aus_Backupdatei(const QString& sicherung, const QString& filter);
enum class Übernahme { Ersetzt, Unverändert, Inkonsistent, Übernommen };
// The same restore with how it ended: Ersetzt when every file went in; Übernommen when
// a lock was lost on the way (nothing said: the caller's step was taken over);
// Inkonsistent when putting the files in place failed and so did going back; otherwise
// Unverändert, after the message.
Übernahme Sicherung_zurückschreiben(const QString& sicherung, const QString& filter);

// The whole restore of an import or of a backup point, in three calls, so that the step
// that runs it writes its record and its program lock between them, in its own code:
//   - Sicherung_prüfen reads and checks the backup: every name is a file of the data or
//     log folder (matched regardless of letter case and written in its own form), none
//     twice, no month version dated after today, the files the start needs are there;
//     of a month with several versions only the newest is written. Every target is
//     checked, and the lock of a month only the backup knows is taken. Nothing is
//     written. The step's record goes after it: a backup that fails a check records
//     nothing, and from the record on a kill leaves a folder the next start completes
//     from the same file.
//   - vorbereiten writes every file beside its target and reads it back, and lists the
//     data files and logbooks the backup does not hold, which go in the same step. A
//     start elsewhere keeps the temporary files of a process it cannot see while a
//     step is recorded: they are written only once the record stands. The program lock,
//     which stops the other workstations, goes after it: a restore refused before stops
//     none.
//   - umstellen puts them in place together. Inkonsistent when that failed and so did
//     going back (nothing said yet). Übernommen when a lock this step held was taken
//     over by another workstation while it put the files in place (it stalled longer
//     than the stale period): every rename, link and deletion asks its lock right before
//     it (a month its month's lock, any other file the first lock held), and from the
//     first no on nothing more was changed, the way back included; the other
//     workstation completes or undoes the step. Nothing said yet: the caller says "…
//     wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz wurde
//     nichts mehr verändert." Going back removes only files this process itself put in
//     place.
// It replaces and removes month versions, so it runs only under every month's lock,
// held by the caller (`sperren`); without them nothing is changed. The locks it took
// itself are held until the object goes; so are the temporary files prepared and not
// put in place, which then go (after umstellen, whatever is left stays as it ended).
class Sicherungsübernahme {
 public:
  struct Stand;
  Sicherungsübernahme();
  explicit Sicherungsübernahme(std::unique_ptr<Stand> stand);
  Sicherungsübernahme(Sicherungsübernahme&&) noexcept;
  Sicherungsübernahme& operator=(Sicherungsübernahme&&) noexcept;
  ~Sicherungsübernahme();
  // Whether the backup passed every check (false: the user was told why, or there was
  // nothing to restore).
  bool geprüft() const;
  // False, after the message, when a file could not be prepared or the lock of a month
  // to remove could not be had: nothing changed, nothing prepared is left.
  bool vorbereiten();
  // Puts the prepared files in place; Unverändert, after the message, when that failed
  // and everything was put back.
  Übernahme umstellen();

 private:
  std::unique_ptr<Stand> mStand;
};
Sicherungsübernahme Sicherung_prüfen(const QString& sicherung, const Monatssperren& sperren);
// The three together, for a caller whose record stands already.
Übernahme Sicherung_übernehmen(const QString& sicherung, const Monatssperren& sperren);
// The data files as the backup holds them, and no other (a month version written since
// goes), the logbooks left as they are: the way back for a step on the whole folder that
// made the backup first and was killed half-way. Checked and put in place as
// Sicherung_übernehmen does, under every month's lock held by the caller.
Übernahme Sicherung_zurücknehmen(const QString& sicherung, const Monatssperren& sperren);
// One file held in a backup: its name and its lines.
struct Sicherungsblock {
  QString name;
  QStringList zeilen;
};
// Whether the lines of a data file, as a backup holds them, read without damage by the
// rules the start reads the live file with: a month record file and the employee and
// configuration files by their readers' checks, the other data files by their header.
bool Kopie_lesbar(const QString& name, const QStringList& zeilen);
// How a backup holds one data file (its name in any letter case): not at all (or the
// file is no backup), damaged, or undamaged by Kopie_lesbar. Of a month the newest
// version it holds counts.
enum class Kopie { Fehlt, Beschädigt, Heil };
Kopie Kopie_in_Sicherung(const QString& sicherung, const QString& name);
// The message of a repair that found no undamaged copy of a file in any backup;
// `standard`: the default version of the file stands in its place.
QString Keine_heile_Kopie_Meldung(const QString& name, bool standard);
// Reads and checks a whole backup without writing anything; false when it is not one
// (its header, any block's name or count, a line the program cannot have written).
bool Sicherung_einlesen(const QString& pfad, std::vector<Sicherungsblock>& blöcke);
// Removes the oldest files of one kind, keeping the newest `behalten`. A backup that the
// record of a step on the whole folder names as its source is never removed.
void Alte_Dateien_löschen(const QString& ordner, const QString& muster, int behalten);
// What a workstation that died or stalled left behind, for the start to remove. No
// file time is held against a clock (the workstations' clocks may differ from the
// share's by minutes): a file goes at once when the identity it carries names a process
// of this kernel and namespace that is gone, otherwise only once this program watched
// it unchanged for the stale period (Datei_nachsehen: the event loop looks again; the
// start does not wait):
//   - in the data folder, the month and short locks left behind (Verlassene_Sperre_nachsehen);
//   - in the data, log, backup and settings folders, the temporary files of whole-file
//     writes (Zwischendateien_aufräumen); while a step is recorded only those of a
//     process known gone, since a step's files prepared beside their targets stand
//     unchanged while it works;
//   - in the backup folder, the import copies and remap files ("… I.dat") that the
//     record of a waiting step does not name: with `alleMonate` at once (the caller
//     holds every month's lock, so no step can be under way); without it only when no
//     step is recorded and every month's lock can be had when the file is to go (a
//     step makes them under every month's lock before its record names them).
// A link is never followed.
void Reste_aufräumen(bool alleMonate);
// With every month's lock held: the import or working copy ("… I.dat") that a done
// record names as left by a step completed at a start is removed, and then the record's
// note of it. A copy of any other kind is never removed for it.
void Erledigte_Kopie_entfernen();

// The backup points the backup chooser lists, as "key|file name", newest first: in
// look-back mode only year-change backups, otherwise neither year-change nor repair
// backups (nor the temporary import copy). The key is the date and time of the name
// (nachName) or of the file's time stamp, as yymmddhhnnss.
QStringList Sicherungspunkte(const QString& ordner, bool nachName, bool rückblick);
// "Sicherung vom <date>, hh:mm:ss Uhr" for an entry of that list (date and time of its key).
QString Sicherungspunkt_Text(const QString& eintrag);
