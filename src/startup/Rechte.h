#pragma once
// The rights of the files the program makes in the shared folders: a new file takes
// those of the folder it is shared in, whatever the process's umask.
#include <QString>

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
