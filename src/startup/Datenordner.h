#pragma once
// Choosing, moving, finding and deleting the data folder, and the readme beside it.
//
// A data folder is recognised by holding at least one month record file ("*Data.dat").
// The folder shown to the user is always the parent of the data folder.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Haken.h"

// A data folder typed by the user (Alt+F5): when set, it replaces the folder dialog once.
extern QString gUNCPfad;

// What the folder choice needs of the data store above it; set by the start sequence
// (launch/Programmstart.h, Starthaken_setzen) and left by a reset of the state.
struct Ordnerdienste {
  // The current user is an administrator.
  Haken<bool()> ist_administrator{"gOrdnerdienste.ist_administrator"};
  // Deletes every data file of the data folder (Datenverzeichnis_löschen) as one step
  // on the whole folder: every other workstation is barred from saving into it, the
  // months go under their locks, and a deletion killed half-way is completed by the
  // next start (all data, `alle`, or the old data after a change of folder). False,
  // after the user has been told, when it could not begin (another workstation holds a
  // month's lock): then nothing was deleted.
  Haken<bool(bool alle)> daten_leeren{"gOrdnerdienste.daten_leeren"};
};
extern Ordnerdienste gOrdnerdienste;

// The platform's folder dialog; empty when cancelled. The path ends in "/".
QString BrowseForFolder();
// Chooses a folder (gUNCPfad first) and turns it into a data folder path: a picked
// "Logs", "Backups" or "IniFiles" folder of a data folder gives that data folder, a
// folder without data gets "Data/". Empty when nothing was chosen or the choice was
// refused (a folder the pointer file cannot store, a foreign non-empty folder).
QString Ordner_wählen();
// True when the folder holds no file and no subfolder (also when it does not exist).
bool Check_ob_Ordner_leer(const QString& ordner);
// Whether the current user is an administrator in the configuration that the file
// holds (a configuration file or a backup of a data folder); reports when not.
bool Check_ob_Admin(const QString& konfigdatei);
// Writes "Lies mich - Velkora.txt" into the parent of the data folder; the program
// ends when that folder takes no file.
void Liesmichdatei_schreiben(const QString& datenordner);
// Copies every file of the source folder that matches the pattern into the target
// (created when missing), keeping the files' modification times. Warns when the target
// already holds such files. False when a file could not be copied (the rest is tried).
bool Verzeichnis_kopieren(const QString& quelle, const QString& ziel, const QString& muster);
// What a move of the data folder copies: each folder of the old data folder (`alt`, its
// logbooks in `altLogs`) with the pattern of its files, and where it goes in `neu`.
struct Umzugsteil {
  QString quelle, ziel, muster;
};
QList<Umzugsteil> Umzugsteile(const QString& alt, const QString& altLogs, const QString& neu);
// The list a move writes into the new data folder before its first copy
// ("~Umzug.vkliste"): the identity of the move's record and every file it copies, named
// relative to the new folder ("Konfigdaten.dat", "Backups/…"), with its size. Only what
// the list names is ever removed from that folder again, and only while the list carries
// the identity of the record that asks.
QString Umzugsliste_Datei(const QString& neu);
// Writes the list for the files that `teile` copies into `neu` as they stand in their
// source folders now (the folder `neu` made when missing); once they are `kopiert`, with
// the sizes of the copies, leaving out a file that was not copied. A name Windows-1252
// cannot hold (a user's settings file named after the user) is listed too, in a line
// of its own form. False when it could not be written.
bool Umzugsliste_schreiben(const QString& neu, const QString& kennung, const QList<Umzugsteil>& teile,
                           bool kopiert = false);
// Whether `neu` holds the list with that identity, and whether the list names at least
// the employee file, the configuration and every month file the old folder `alt` holds,
// and `neu` holds those two files and each listed month in its listed version or a newer
// one, plain files (never through a link): only then is the copy the whole of the data,
// and the old data may go. Work done in `neu` since the copy (files rewritten or grown,
// newer month versions, old backups and logbooks gone) leaves it whole. A list that
// names less (none at all) is no complete copy, whatever stands beside it.
bool Umzugsliste_vollständig(const QString& neu, const QString& kennung, const QString& alt);
// Flushes the names of a move's copy to disk (its files are on disk as they are written):
// the subfolders of `neu`, `neu` itself and the folder above it, each where its file
// system offers a folder's flush. False when one could not be flushed.
bool Umzugskopie_auf_Platte(const QString& neu);
// The list goes: the last thing a move leaves in its new folder.
void Umzugsliste_entfernen(const QString& neu);
// The old data folder and the record's identity that the list in `neu` names; nothing
// when there is no list or it names no old folder (a list of an earlier version).
struct Umzugsherkunft {
  QString alt, kennung;
};
std::optional<Umzugsherkunft> Umzugsliste_Herkunft(const QString& neu);
// What taking back a move's copy found.
struct Rücknahme {
  bool liste = false;    // `neu` held the list with the record's identity
  bool kopiert = false;  // the move had begun its copy (its readme stood beside `neu`)
  int entfernt = 0;      // files of the copy removed
};
// Takes back the copy of a move that had not reached its end: from `neu` only the files
// on its list (with that identity) whose sizes match, and the copy's temporary files
// beside them. No link is followed; a link in the place of a subfolder is reported and
// left alone. The list stays, for Umzugsrest_entfernen once the record is ended: a start
// after a kill in between still finds the move's list.
Rücknahme Umzug_zurücknehmen(const QString& neu, const QString& kennung);
// What is left of a move taken back, once its record is ended: the readme beside `neu`,
// the empty subfolders, the list last, then `neu` when empty. Only in a folder whose list
// carries the identity `kennung`.
void Umzugsrest_entfernen(const QString& neu, const QString& kennung);
// Where a folder lies from the data folder, judged by the folders' identities (device
// and inode, up through the parents), not by their names: another name for the same
// folder (a link, another mount of it) is the same folder.
enum class Ordnerlage { Getrennt, Gleich, Darin, Darüber };
Ordnerlage Lage_zum_Datenordner(const QString& ordner, const QString& datenordner);
// The pointer file naming the data folder `datenordner` (and its logbooks), while the
// program itself still works on the folder it names now.
void Zeigerdatei_schreiben_für(const QString& datenordner);
// Deletes in the folder `ordner` every file whose name `passt` (the channel's temporary
// files as well, when it says so), then the folder itself once it is empty. The folder
// is opened by its own name in its parent (links higher up the path are followed),
// never through a link in its place: a link, or anything but a folder, there is left as
// it is and reported by its path. False when such a thing stood there. Each deletion asks
// its file's guard first; once a lock was lost nothing more is deleted and `verloren` is
// set.
bool Unterordner_leeren(const QString& ordner, const std::function<bool(const QString& name)>& passt,
                        bool* verloren = nullptr);
// The same for the files matching a pattern with * and ?.
bool Unterordner_leeren(const QString& ordner, const QString& muster, bool* verloren = nullptr);
// The reports of what was left so ("Der Ordner '…' ist ein Verweis und wurde nicht
// gelöscht", without a full stop) since they were last taken, for the message that tells
// the user how the work ended. Each also went to the administrator logbook.
QStringList Verweismeldungen_abholen();
// Deletes the matching files of a folder, then the folder itself; for the data folder
// also the readme in its parent. False, with nothing more deleted, when a deletion was
// refused because the lock guarding the file was lost (Löschen).
bool Verzeichnis_löschen(const QString& ordner, const QString& muster);
// Deletes all data: logbooks, per-user files, backups and data files, while no other
// workstation can save into the folder (gOrdnerdienste.daten_leeren); a workstation still
// running on it is stopped at its next save. With questions (fragen) the user confirms
// twice, the pointer file goes too and the program ends with the result: a failure only
// when a data file or logbook is left, not for a folder or a settings file another
// workstation made again meanwhile.
void Datenverzeichnis_löschen(bool fragen);
// At start: the data folder holds no data; offer to search for it or to reset.
void Datenverzeichnis_suchen();
