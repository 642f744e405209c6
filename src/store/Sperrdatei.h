#pragma once
// The program lock: "Lockfile.txt" in the data folder bars every other user at start and
// before every save of a month record (Sperrdatei_prüfen).
//
// Plain text, lines ending in CR LF. The first line holds the lock text, "|", the Windows
// user name of who set it and, optionally, "|" and that user's display name. The start
// repair writes the file it repaired (or "NoFile " and the log text) on the second line
// and the day and time of the repair on the third. A step on the whole data folder
// (store/Ordnerarbeit.h) leaves those two empty and writes its identity on a fourth line,
// so that a program that reads three lines takes its lock for one without a fault notice.
// A lock that carries a step's identity belongs to that step: it goes at the step's end,
// or once no readable record names the step as one still to be completed. Any other lock
// (an administrator's from the settings dialog, the repair's) stays whatever its text,
// until its owner or the settings dialog lifts it.
//
// The file is created exclusively and whole (a reader never sees it half written), and
// removed only while it still holds what the remover read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

extern QString gSperrmeldung;  // lock text of the lock file; empty = no lock
extern QString gSperrzeit;     // lock file line 3, for the main window's notice

// What a program lock holds.
struct Sperrinhalt {
  QByteArray roh;       // the file's bytes, as read
  int zeilen = 0;       // how many lines it has
  bool gültig = false;  // line 1 holds "|"
  QString text;         // the lock text
  QString inhaber;      // who set it
  QString anzeigename;  // that user's display name, when given
  QString störung;      // line 2
  QString zeit;         // line 3
  QString schritt;      // line 4: the identity of the step whose lock it is; empty for any other
};

// The path of "Lockfile.txt" in the data folder.
QString Sperrdatei_Pfad();
// Splits a lock file's bytes into its parts.
Sperrinhalt Sperrinhalt_deuten(const QByteArray& roh);
// The lock as it stands: nothing when there is none, or no plain file stands there (a link
// is never followed). At most 64 KB are read; a larger file reads as invalid.
std::optional<Sperrinhalt> Sperrdatei_lesen();
// Removes the lock only while it still holds `roh`: one set by another meanwhile stays.
// True when this lock is gone afterwards.
bool Sperrdatei_entfernen_wenn(const QByteArray& roh);

// A lock's first line in this user's name: the lock text, "|", the current Windows user
// name, and "|" with the user's display name when one is known.
QString Sperrzeile(const QString& sperrtext);
// Writes the lock file as the settings dialog sets it: the lock text, "|", the current
// Windows user name, and "|" with the user's display name when one is known; with a
// step's identity (`schritt`) on line 4. Created exclusively: a lock that stands stays,
// unless it is this user's own without a step's identity, or the repair's, which it
// replaces. Holds the lock text in gSperrmeldung. False when it could not be written, or
// another's lock stands.
bool Sperrdatei_anlegen(const QString& sperrtext, const QString& schritt = QString());
// Creates the lock file exclusively with these lines: 0 when made, EEXIST when a lock
// stands, else an errno (EIO when it could not be written).
int Sperrdatei_neu_anlegen(const QStringList& zeilen);
// Removes the lock file and the held lock text, as the settings dialog lifts a lock: a
// lock without a step's identity only (a step's goes with its step). False when a lock is
// still there.
bool Sperrdatei_entfernen();
// The program lock of the step with the identity `kennung`, removed when it is that
// step's own.
void Sperrdatei_des_Schritts_entfernen(const QString& kennung);
// A lock that carries a step's identity while no readable record names that step as
// one still to be completed (none, another step, one no start could finish, a record
// that does not read as one) is left over: removed. The record is read after the lock,
// so a step that wrote its record and then its lock is always seen. True when one went.
bool Verwaiste_Programmsperre_aufheben();
