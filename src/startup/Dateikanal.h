#pragma once
// The one file channel of the program: one open file at a time, opened by FOpen and
// closed by FClose, read and written line by line (LineIn/LineOut in the line
// encoding, or plain). A shared data folder means a file may be seen empty while
// another workstation writes it, and a whole-file write must never be seen half
// done: "Output" writes go to a temporary file in the same folder that replaces the
// target on FClose. Each call of the channel also keeps the locks the program holds
// fresh, so that long work made of file work keeps them. Its appends and replacements
// are doors (startup/Dateitueren.h): each asks the file's guard right before.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/Haken.h"
#include "startup/Freigabe.h"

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

// Writes a whole file so that no reader sees it half written: a temporary file in the
// same folder is renamed over the target (the rename tried again while the share's
// answer may pass, as the channel's "Output" does). False when it could not be written.
bool Datei_sicher_schreiben(const QString& pfad, const QByteArray& inhalt);
// The first half of that: the temporary file beside the target, written and on disk,
// for the caller to rename over the target (or remove). Empty when it failed, and when
// a lock this program holds was found taken over and the target is guarded (a logbook
// aside): a holder that lost its locks makes no file in the folders any more.
QString Zwischendatei_schreiben(const QString& ziel, const QByteArray& inhalt);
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

// Puts the channel back to its start state: closed, a pending write dropped, nothing
// written yet. For tests.
void Dateizugriff_zurücksetzen();
