#pragma once
// The file layer, for the units above it: the channel (startup/Dateikanal.h), the guard
// table (startup/Wachtafel.h) and its doors (startup/Dateitueren.h), the share's
// workarounds (startup/Freigabe.h), the rights of new files (startup/Rechte.h), the
// holder of temporary names (startup/Halter.h) and the locks (startup/Dateisperre.h);
// and here the folders, the listings and the clean-up of temporary files left behind.
// Every change of a file in the data folder goes through a door, which asks the lock
// that guards the file (Wache_der_Datei) right before each change.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "startup/Dateikanal.h"
#include "startup/Dateisperre.h"
#include "startup/Dateitueren.h"
#include "startup/Freigabe.h"
#include "startup/Halter.h"
#include "startup/Rechte.h"
#include "startup/Wachtafel.h"

// How Verzeichnis_anlegen makes one folder: QDir::mkdir, unless a test puts an operation
// in its place that fails as the file system would (no folder permission stops root).
extern std::function<bool(const QString& pfad)> gOrdnerAnlegen;
void Verzeichnis_anlegen(const QString& ordner);
bool Verzeichnis_vorhanden(const QString& pfad);
void Verzeichnis_wechseln(const QString& ordner);

// File system helpers every unit shares.
bool Datei_vorhanden(const QString& pfad);
// Names (not paths) of the normal files of a folder matching a pattern with * and ?,
// compared without regard to letter case, sorted by name. `Alles`: every entry but a
// folder or a link to one (what deletion by pattern removes); `NurDateien`: plain files
// only, no link and no special file (what may be read as a month version); the other
// entries `Alles` would list go to *übrige when given.
enum class Listenart { Alles, NurDateien };
QStringList Dateiliste(const QString& ordner, const QString& muster, Listenart art = Listenart::Alles,
                       QStringList* übrige = nullptr);
// How many folders Dateiliste has listed since the program started (for measuring).
quint64 Dateilisten_bisher();
QDateTime Dateizeit(const QString& pfad);  // invalid when missing
qint64 Dateigröße(const QString& pfad);    // -1 when missing
// Removes from a folder the temporary files of whole-file writes left behind by a
// write that was killed half-way: at once when the name tells a process of this kernel
// and process namespace that is gone, otherwise once this program watched the file
// unchanged for the stale period (Datei_nachsehen), unless `behalten` then says it may
// still be wanted (a step is recorded: its files prepared beside their targets stand
// unchanged while it works). A link is never followed.
void Zwischendateien_aufräumen(const QString& ordner, const std::function<bool()>& behalten = {});
