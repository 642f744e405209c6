#pragma once
// The program lock "Lockfile.txt" in the data folder (store/Sperrdatei.h): an
// administrator's lock that bars every other user, a step's on the whole folder, or the
// fault notice the start repair leaves for the next start. Line 1 is "text|owner"
// (optionally "|display name"), line 2 the file under repair or "NoFile " and the log
// text, line 3 the date and time of the repair, line 4 a step's identity.
#include <QString>

#include "store/Sperrdatei.h"

// Ends the program when "Lockfile.txt" bars the user. A step's lock (it carries the
// step's identity) whose step a readable record names as still to be completed ends it
// with that step's state (running, killed) and `folge`, the sentence of what did not
// happen ("Die Eingabe wurde nicht gespeichert."); a step's lock that no such record
// names is left over and removed; any other lock (an administrator's, whatever its text)
// ends it with its own text.
void Sperrdatei_prüfen(const QString& folge = QString());
// Writes the start repair's lock with the repaired file (or, without one, the log
// text), created exclusively: an existing lock file stays as it is. Failures are
// ignored: the repair goes on without a lock.
void Sperrdatei_schreiben(const QString& datei, const QString& protokoll);
