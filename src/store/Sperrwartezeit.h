#pragma once
// How long a writer of a shared data file (a month, or a master file under its short
// lock) waits for the file's lock before its write is refused. When a lock counts as
// left behind by a workstation that went away is the lock file's rule
// (startup/Dateisperre.h).
inline constexpr double kMonatssperreWartezeit = 5.0;
