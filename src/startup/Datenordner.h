#pragma once
// Choosing, moving, finding and deleting the data folder, and the readme beside it.
//
// A data folder is recognised by holding at least one month record file ("*Data.dat").
// The folder shown to the user is always the parent of the data folder.
#include <QList>
#include <QString>
#include <memory>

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
// Takes back the copy of a move that had not reached its end: in `neu` only the files
// whose names and sizes match those of the old folder go, and only when the readme the
// move wrote there first is present; no link is followed. False when it is not the
// move's copy.
bool Umzug_zurücknehmen(const QString& alt, const QString& altLogs, const QString& neu);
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
