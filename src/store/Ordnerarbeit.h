#pragma once
// The record of work on the data folder as a whole: "~Ordnerarbeit.vkstand" in the data
// folder.
//
// Work that rewrites, replaces or removes the month files as a whole (a restore, an
// import, deleting all data, the year change, changing or moving code buttons, renaming
// or removing employees) writes the record before its first change and marks it done
// after its last one. Killed in between, it leaves the record "running": the next start,
// whoever makes it, finishes the work or puts every file back (launch/Wartungssperre.h),
// and until then no workstation's save writes into what the work left half done.
//
// The record also counts the steps that gave the folder new code tables or user names
// (its generation). A workstation notes the generation together with the tables it
// read; a save that finds another one under its month lock was coded by a table that no
// longer holds, and writes nothing.
#include <QString>
#include <optional>

enum class Ordnerart {
  Keine,          // nothing running
  Rückgängig,     // undone by writing the data files of `quelle` (a backup) back
  Vollenden,      // finished by taking over the whole backup `quelle` (restore, import)
  Löschen,        // finished by deleting the rest of the data
  Jahreswechsel,  // the year change to `jahr`, completed by the year change's own start check
};

struct Ordnerarbeit {
  qint64 generation = 0;
  Ordnerart art = Ordnerart::Keine;
  // What the step is, as the messages name it ("Das Ändern der An-/Abwesenheitsgründe").
  QString vorgang;
  QString quelle;
  // The user who started it, and whether the program lock ("Lockfile.txt") in that
  // user's name is the step's own (it was not there before), to go when the step ends.
  QString benutzer;
  bool programmsperre = false;
  int jahr = 0;
  // The step gives the folder new code tables or user names: the generation moves on
  // when it ends.
  bool neueTabellen = false;
  // The part of the temporary files' names that names the step's process (its machine
  // and process id), so that the start that completes it removes what it left.
  QString prozess;
};

// The part of this process's temporary file names that names it (Ordnerarbeit::prozess).
QString Eigener_Prozessteil();

// The record's path in the data folder.
QString Ordnerarbeit_Datei();
// The record as it stands; nothing when there is none (or none that reads as one).
std::optional<Ordnerarbeit> Ordnerarbeit_lesen();
// A step of another workstation that the record shows running, or killed and not yet
// completed, which the step `neu` must not write over: the start that completes it needs
// its record. The same step begun again (its completion, a year change redone) is none.
std::optional<Ordnerarbeit> Ordnerarbeit_im_Weg(const Ordnerarbeit& neu);
// The message of a step (`vorgang`) refused for that one.
QString Ordnerarbeit_im_Weg_Meldung(const QString& vorgang, const Ordnerarbeit& im_Weg);
// Notes the step as running, before its first change: written whole and on disk. False
// when it could not be written, or another step is in the way (Ordnerarbeit_im_Weg): the
// step must not begin then.
bool Ordnerarbeit_beginnen(const Ordnerarbeit& arbeit);
// The running step of this program, if it began one.
const std::optional<Ordnerarbeit>& Ordnerarbeit_eigene();
// Marks the running step of the record done (the generation moved on when it gave new
// tables, unless `geändert` is false: it changed nothing after all) and notes the new
// state as this workstation's own: it has read the tables the step left. False when the
// record could not be written.
bool Ordnerarbeit_beenden(bool geändert = true);
// Whether the data folder holds a record, or what a write of one killed half-way left.
bool Ordnerarbeit_vorhanden();
// Whether such a remainder is there, and removing it (only with every month's lock held).
bool Ordnerarbeit_Rest_vorhanden();
void Ordnerarbeit_Rest_entfernen();

// Notes the record's state together with the tables this workstation is about to read:
// at the start and whenever it reads the code table or the employee list afresh.
void Ordnerstand_merken();
// Right before a save writes into a month, under that month's lock: one look at the
// record. True when the save may write. A step running on the folder, or one that gave
// the folder new tables since this workstation read its own, ends the program with a
// message saying that the entry was not saved; a year change running refuses a month it
// drops (the message shown), and false is returned.
bool Ordnerstand_erlaubt_Speichern(const QString& monatsschlüssel);
