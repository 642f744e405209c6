#pragma once
// Who made a file of the shared folders: the identity a lock, a temporary name or a
// step's record carries (host, kernel boot and process namespace, process id), what a
// process id tells of its holder seen from here, and the temporary names of whole-file
// writes, which carry their writer's identity. Below the lock layer and the file layer,
// which both ask it.
#include <QByteArray>
#include <QString>
#include <optional>

// The ending of every temporary file of a whole-file write.
inline const QString kZwischenEndung = QStringLiteral(".vktmp");

// Who wrote a lock, a temporary name or a step's record, as each carries it: the host
// name, the kernel ("boot id/pid:[n]", Rechnerkern) and the process id.
struct Halterkennung {
  QByteArray rechner;
  QByteArray kern;
  qint64 pid = 0;
};
// What a process id tells of its holder seen from here.
enum class Halterstand {
  Beendet,     // its process is gone: what it left may go at once
  Lebt,        // its process runs
  Unbestimmt,  // cannot be told from here: decided by watching for the stale period
};
// The one answer for every kind of identity. A process id means something only on the
// same host, the same boot and the same process namespace. The namespace part is the
// same constant on every machine, so a boot id missing on either side (it could not be
// read) tells nothing, and neither does a host name that differs. `eigeneIstRest`: an
// identity naming this very process is a leftover of an earlier run with the same id
// (the caller knows that this process holds no such thing), else this process itself.
Halterstand Halter_einschätzen(const Halterkennung& halter, const Halterkennung& eigen, bool eigeneIstRest);
// This process's identity, as a lock and a record carry it.
Halterkennung Eigene_Halterkennung();
// The identity in a lock's content ("host|kernel|pid|random") or a holder's identity
// ("host|kernel|pid"); none when it is neither.
std::optional<Halterkennung> Halterkennung_lesen(const QByteArray& kennung);

// Whether a file name is one of the channel's temporary files.
bool Ist_Zwischendatei(const QString& name);
// Whether a whole-file write of the target can have its temporary file beside it (the
// temporary name is longer than the target's name).
bool Zwischenname_möglich(const QString& ziel);
// A name for a temporary file beside `ziel` that no other workstation uses: the target's
// name, this machine's host name, the process id, this kernel and process namespace
// (Rechnerkern, ten characters) and a random part, ending in the channel's temporary
// ending. Create it exclusively.
QString Eigener_Zwischenname(const QString& ziel);
// Whether a temporary file's name names a process of this kernel and process namespace
// that no longer exists (Zwischendatei_Halterstand).
bool Zwischendatei_Halter_beendet(const QString& name);
// The holder a temporary file's name names, seen by the process `eigen` (the name
// carries a digest of the kernel, which tells only whether it is that process's own);
// none for a name that carries no holder. Zwischendatei_Halterstand: the answer of
// Halter_einschätzen for it, seen by this process.
std::optional<Halterkennung> Zwischendatei_Halter(const QString& name, const Halterkennung& eigen);
Halterstand Zwischendatei_Halterstand(const QString& name);
// This kernel's boot and process namespace ("boot id/pid:[n]"): a process id means
// something only to a process that shares both.
const QByteArray& Rechnerkern();
// A kernel as a temporary file's name carries it: ten letters and digits, longer than
// any random part, so that a name tells it.
QString Rechnerkern_Zeichen(const QByteArray& kern);
// The part of this process's temporary file names that names it: host, process id and
// kernel ("<host>.<pid>.<kernel>").
QString Eigener_Zwischenteil();

// When the process `pid` of this kernel started, in nanoseconds of the wall clock as it
// stands now, and whether it is running (not stopped, not ended): from its line in
// /proc, read as a stream (the file's size says 0). The start is counted from the boot
// in clock ticks, and placed on the wall clock by the boot clock, so that a wall clock
// set since moves it along.
struct Prozessstand {
  qint64 start = 0;
  bool läuft = false;
};
std::optional<Prozessstand> Prozessstand_lesen(qint64 pid);

// What a short file written in one piece (a lock's identity, a process's line in /proc)
// holds from where the open file `fd` stands, at most about 4 KiB: an interrupted read is
// made again, and a read shorter than asked for is its end, which spares a share one
// more round trip. The caller closes `fd`.
QByteArray Kurz_lesen(int fd);
