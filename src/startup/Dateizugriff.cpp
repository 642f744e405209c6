#include "startup/Dateizugriff.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/Cp1252.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Text.h"
#include "platform/Uhr.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"

QString gOffeneDatei;
bool gDateiGeschrieben = false;
bool gLangsamesNetz = false;
Haken<void()> gLangsamesNetzGesehen{"gLangsamesNetzGesehen"};
std::function<bool(const QString& pfad)> gDateiEntfernen = [](const QString& pfad) { return QFile::remove(pfad); };
std::function<bool(const QString& pfad)> gOrdnerAnlegen = [](const QString& pfad) { return QDir().mkdir(pfad); };
std::function<void(const QString& pfad)> gVorDerWache;

namespace {

// The logbook whose line the appender puts in without its lock just now (empty when none).
QString sLogbuchOhneSperre;

const QString kZwischenEndung = QStringLiteral(".vktmp");

enum class Modus { Zu, Lesen, Schreiben, Anhängen };

struct Kanal {
  Modus modus = Modus::Zu;
  QString pfad;
  // Reading: the whole file, read at open.
  QByteArray inhalt;
  qsizetype pos = 0;
  bool letzteUnvollständig = false;
  // Writing: the lines, written in one go at close.
  QByteArray puffer;
  std::unique_ptr<QFile> datei;  // the temporary file (Output)
  int anhängen = -1;             // the target's descriptor (Append)
  // Output opened with no temporary file, as a lock was found lost (Zwischendatei_erlaubt):
  // the close replaces nothing, as when its guard refuses the rename.
  bool ohneZwischendatei = false;
};

Kanal gKanal;
// The last file read whole through the channel.
Gelesene_Datei sZuletzt;
// The master file the channel replaced whole last, and the digest of what it wrote.
struct Geschrieben {
  QString pfad;
  quint64 inhalt = 0;
};
Geschrieben sGeschrieben;
// The neighbour named by Rechte_Vorbild_vormerken for the next whole-file write.
struct Vorgemerkt {
  QString ziel, vorbild;
};
Vorgemerkt sVorbild;
// The last FClose failed while writing its lines out; the file it names is intact.
bool sAusschreibfehler = false;

void Kanal_zurücksetzen() {
  if (gKanal.datei) {
    gKanal.datei->close();
    if (gKanal.modus == Modus::Schreiben) QFile::remove(gKanal.datei->fileName());
  }
  if (gKanal.anhängen >= 0) ::close(gKanal.anhängen);
  sVorbild = Vorgemerkt{};
  gKanal = Kanal{};
}

void Zustand_zurücksetzen() {
  Kanal_zurücksetzen();
  sZuletzt = Gelesene_Datei{};
  sGeschrieben = Geschrieben{};
  gOffeneDatei.clear();
  sAusschreibfehler = false;
  gDateiGeschrieben = false;
  gLangsamesNetz = false;
  gDateiEntfernen = [](const QString& pfad) { return QFile::remove(pfad); };
  gOrdnerAnlegen = [](const QString& pfad) { return QDir().mkdir(pfad); };
  gVorDerWache = nullptr;
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

bool Wache_fragen(const QString& pfad);

// Whether the last component of a path is a symbolic link (whatever it points to).
bool Ist_Verweis(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether a path lies in the data folder or the log folder (or below them): the files
// there are the program's own, and none of them is ever a link.
bool Im_Datenbereich(const QString& pfad) {
  const QString p = QFileInfo(pfad).absolutePath() + u'/';
  for (const QString& ordner : {gDatenordner, gLogordner}) {
    if (ordner.isEmpty()) continue;
    const QString o = umgebung::mitSchrägstrich(QFileInfo(ordner).absoluteFilePath());
    if (p.startsWith(o)) return true;
  }
  return false;
}

}  // namespace

namespace {

// The program's own data files of the data folder, which the start repair may restore
// from a backup: an empty one is damage. Files other programs write there (the overtime
// files) and files elsewhere are not.
bool Ist_eigene_Datendatei(const QString& pfad) {
  if (gDatenordner.isEmpty()) return false;
  const QFileInfo fi(pfad);
  if (umgebung::mitSchrägstrich(fi.absolutePath()) !=
      umgebung::mitSchrägstrich(QFileInfo(gDatenordner).absoluteFilePath()))
    return false;
  const QString name = fi.fileName();
  return Stammdatei_zu(name) || Ist_Monatsdateiname(name);
}

// The lock file of the month a month version's name belongs to.
QString Monatssperre_Pfad(const QString& name) {
  return gDatenordner + u'~' + name.left(4) + QStringLiteral(".vklock");
}

// Whether a path is a month version of the data folder.
bool Ist_Monatsversion_im_Datenordner(const QString& pfad) {
  if (gDatenordner.isEmpty()) return false;
  const QFileInfo fi(pfad);
  return Ist_Monatsdateiname(fi.fileName()) &&
         umgebung::mitSchrägstrich(fi.absolutePath()) ==
             umgebung::mitSchrägstrich(QFileInfo(gDatenordner).absoluteFilePath());
}

// Whether `pfad` lies directly in `ordner` (a folder path with or without its '/').
bool Direkt_in(const QString& pfad, const QString& ordner) {
  if (ordner.isEmpty()) return false;
  return umgebung::mitSchrägstrich(QFileInfo(pfad).absolutePath()) ==
         umgebung::mitSchrägstrich(QFileInfo(ordner).absoluteFilePath());
}

// The locks a step on the whole folder holds: every month's lock and the record's lock
// (which it holds whatever months there are), or the year change's own lock. The first
// one held, in the order of their names (empty when none is).
QString Erste_Schrittsperre() {
  QString erste;
  for (const QString& p : Gehaltene_Dateisperren()) {
    if (!Direkt_in(p, gDatenordner)) continue;
    const QString name = QFileInfo(p).fileName();
    const bool monat = name.size() == 12 && name.startsWith(u'~') && name.endsWith(QStringLiteral(".vklock")) &&
                       std::all_of(name.begin() + 1, name.begin() + 5, [](QChar c) { return c.isDigit(); });
    if ((monat || name == u"~Ordnerarbeit.vklock" || name == u"Velkora Jahreswechsel.lock") &&
        (erste.isEmpty() || p < erste))
      erste = p;
  }
  return erste;
}

// The error of a write that failed, by its cause: a full disk or quota is named as such.
[[noreturn]] void Schreibfehler(int fehlernummer) {
  if (fehlernummer == ENOSPC || fehlernummer == EDQUOT || fehlernummer == EFBIG) fehler::auslösen(61);
  if (fehlernummer == EACCES || fehlernummer == EPERM || fehlernummer == EROFS)
    fehler::auslösen(fehler::kZugriffVerweigert);
  if (fehlernummer == EIO) fehler::auslösen(57);
  fehler::auslösen(fehler::kPfadZugriffsfehler);
}

// A whole-file write replaces a file that other accounts of a shared group may have to
// write too: the new file takes the replaced file's mode and group (as far as this
// account may set them), not what the process's umask gives a new file.
void Rechte_übernehmen(int fd, const QString& ziel) {
  struct stat alt {};
  if (::lstat(QFile::encodeName(ziel).constData(), &alt) != 0 || !S_ISREG(alt.st_mode)) {
    Rechte_wie_Nachbarn(fd, ziel);
    return;
  }
  struct stat neu {};
  if (::fstat(fd, &neu) != 0) return;
  if (neu.st_gid != alt.st_gid) (void)!::fchown(fd, static_cast<uid_t>(-1), alt.st_gid);
  if ((neu.st_mode & 07777) != (alt.st_mode & 07777)) (void)!::fchmod(fd, alt.st_mode & 07777);
}

// This machine's host name as it may stand in a file name: at most 16 letters, digits
// and '-' (two machines on one share with the same process id must not meet).
QString Rechnername_aus(const QString& host) {
  QString r;
  for (QChar c : host)
    if (r.size() < 16 && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-')) r += c;
  return r.isEmpty() ? QStringLiteral("x") : r;
}
const QString& Rechnername() {
  static const QString n = Rechnername_aus(QSysInfo::machineHostName());
  return n;
}

// Whether this program holds the lock that guards a file (an unguarded file has none).
bool Wachsperre_gehalten(const Wache& w) { return !w.sperre.isEmpty() && Dateisperre_gehalten(w.sperre); }

// A guarded file whose guard this program does not hold: a programming error, raised
// naming the file, unless a step's locks stand in for it (not for a month version) or
// it is the logbook the appender writes without its lock (Logbuchzeile_ohne_Sperre).
void Ohne_Wache_verbieten(const Wache& w, const QString& pfad) {
  if (w.art == Wachart::Monat) throw Laufzeitfehler(fehler::kMonatsdateiOhneSperre, Monatsdatei_ohne_Sperre_Text(pfad));
  if (!Erste_Schrittsperre().isEmpty()) return;
  if (w.art == Wachart::Logbuch && sLogbuchOhneSperre == pfad) return;
  throw Laufzeitfehler(fehler::kDateiOhneSperre, Datei_ohne_Sperre_Text(pfad));
}

// Opens a file for appending; a file this call creates takes the mode and group of its
// neighbours in a shared folder. -1 when it cannot be opened. Without `anlegen` a
// missing file is not made (-1 with ENOENT).
int Zum_Anhängen_öffnen(const QString& pfad, bool anlegen) {
  const QByteArray p = QFile::encodeName(pfad);
  constexpr int kArt = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
  for (int versuch = 0; versuch < 3; ++versuch) {
    int fd = ::open(p.constData(), kArt);
    if (fd >= 0 || errno != ENOENT || !anlegen) return fd;
    // Making the file is a change of it like the lines that follow: its guard is asked
    // right before (a guard not held at all is raised before anything is made).
    if (!Wache_fragen(pfad)) {
      errno = ENOLCK;
      return -1;
    }
    fd = ::open(p.constData(), kArt | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      Rechte_wie_Nachbarn(fd, pfad);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return ::open(p.constData(), kArt | O_CREAT, 0666);
}

QString Zwischenname(const QString& ziel) { return Eigener_Zwischenname(ziel); }

// Whether a whole-file write of `ziel` may make its temporary file beside it: not once a
// lock this program holds was found taken over and the target is guarded (a logbook
// aside). Nothing of the work under way goes in any more, and the workstation that took
// the lock over has removed what this one had beside its targets: a file made now would
// be left behind. The target's own lock, when held, is looked at for real: a holder
// that stalled right after its last freshening learns of the take-over only so.
bool Zwischendatei_erlaubt(const QString& ziel) {
  const Wache w = Wache_der_Datei(ziel);
  if (w.art == Wachart::Privat || w.art == Wachart::Programmsperre || w.art == Wachart::Logbuch) return true;
  return Verlorene_Dateisperre().isEmpty() && (!Wachsperre_gehalten(w) || Dateisperre_noch_eigen(w.sperre));
}

// How often a whole-file write tries to put its temporary file in the target's place
// before the failure counts: with the growing pauses some two seconds, far longer than
// another process of this machine keeps a data file open to read it.
constexpr int kErsetzenVersuche = 8;

void Stempel_weiterstellen(int fd, const QString& ziel);
quint64 Inhaltsdigest(QByteArrayView inhalt);

// What Zwischendatei_einsetzen gives when the guard's lock of a file other than a month
// version was lost (no errno): the writer learns it from the lock (Verlorene_Dateisperre).
constexpr int kNichtErsetzt = -1;

// Renames a whole-file write's temporary file over its target: 0, or the errno of the
// last try. A share's client that still knows the target as open here (another process
// of this machine reads it) first moves it aside on the server; when another
// workstation removed it there meanwhile, that move, and with it the rename, fails with
// "not there" until the reader has closed it. That answer, and a share's other passing
// ones, are tried again; "not there" only while the temporary file itself is there, for
// without it no try can succeed. The target goes in place only while its guard's lock
// still names this program, asked right before each try (another workstation took the
// lock over from a writer that stalled, and may have written the file since): else
// ENOLCK for a month version, kNichtErsetzt for any other file.
int Zwischendatei_einsetzen(const QString& zwischen, const QString& ziel) {
  if (sGeschrieben.pfad == ziel) sGeschrieben = Geschrieben{};
  Dateisperren_frisch_halten();
  const bool monat = Ist_Monatsversion_im_Datenordner(ziel);
  const QByteArray von = QFile::encodeName(zwischen);
  const QByteArray nach = QFile::encodeName(ziel);
  const int ursache = Wiederholt_versuchen(
      [&] {
        // The guard asked right before each try: a month's writer learns it by ENOLCK,
        // any other writer's target simply stays as it is.
        if (!Wache_fragen(ziel)) return monat ? ENOLCK : kNichtErsetzt;
        return ::rename(von.constData(), nach.constData()) == 0 ? 0 : errno;
      },
      [&](int fehler, int bisher) {
        if (bisher >= kErsetzenVersuche) return false;
        switch (fehler) {
          case EINTR:
          case EAGAIN:
          case EBUSY:
          case ESTALE:
          case EIO:
          case EPERM:
            return true;
          case ENOENT: {
            struct stat st {};
            return ::lstat(von.constData(), &st) == 0;
          }
          default:
            return false;
        }
      });
  // A rename that failed after its look may have stalled inside the call past the stale
  // period: the workstation that took the lock over then removed this write's temporary
  // file. The writer learns of the lost lock, not of a file it could not write.
  if (ursache != 0 && ursache != ENOLCK && ursache != kNichtErsetzt && !Wache_fragen(ziel))
    return monat ? ENOLCK : kNichtErsetzt;
  return ursache;
}

[[noreturn]] void Öffnungsfehler(const QString& pfad, bool schreiben) {
  const QFileInfo fi(pfad);
  if (!QFileInfo(fi.absolutePath()).isDir()) fehler::auslösen(fehler::kPfadNichtGefunden);
  if (!schreiben && !fi.exists()) fehler::auslösen(fehler::kDateiNichtGefunden);
  if (fi.isDir()) fehler::auslösen(fehler::kPfadZugriffsfehler);
  fehler::auslösen(fehler::kZugriffVerweigert);
}

QByteArray Datei_lesen(const QString& pfad) {
  sZuletzt = Gelesene_Datei{};
  Vor_dem_ganzen_Lesen(pfad);
  const int fd = Zum_Lesen_öffnen(pfad);
  if (fd < 0) Öffnungsfehler(pfad, false);
  struct stat st {};
  const bool stand = Attribute_vom_Server(fd, &st);
  QByteArray inhalt;
  const bool ganz = Ganz_lesen(fd, stand ? st.st_size : 0, inhalt);
  ::close(fd);
  if (!ganz) Öffnungsfehler(pfad, false);
  if (stand) {
    sZuletzt.pfad = pfad;
    sZuletzt.inhalt = inhalt;
    sZuletzt.zeit = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    sZuletzt.gerät = static_cast<quint64>(st.st_dev);
    sZuletzt.inode = static_cast<quint64>(st.st_ino);
    sZuletzt.größe = st.st_size;
    sZuletzt.modus = st.st_mode & 07777;
    sZuletzt.gruppe = st.st_gid;
  }
  return inhalt;
}

// `anlegen` false: an append never makes the file, and a file that is gone or a link in
// its place is raised as a file not found.
void Öffnen(const QString& pfad, Modus modus, bool anlegen = true) {
  if (gKanal.modus != Modus::Zu) fehler::auslösen(fehler::kDateiBereitsGeöffnet);
  if (pfad.isEmpty()) fehler::auslösen(52);
  Kanal k;
  k.modus = modus;
  k.pfad = pfad;
  if (modus == Modus::Lesen) {
    // One look at the path: a folder, or a link in the data folder, is not read; a link
    // elsewhere is read unless it leads to a folder. The look stays before the opening:
    // on a share that caches file attributes, reads without it were seen to miss lines
    // another machine had just written.
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) fehler::auslösen(fehler::kPfadZugriffsfehler);
      if (S_ISLNK(st.st_mode) && (Im_Datenbereich(pfad) || QFileInfo(pfad).isDir()))
        fehler::auslösen(fehler::kPfadZugriffsfehler);
    }
    k.inhalt = Datei_lesen(pfad);
  } else if (modus == Modus::Anhängen) {
    // An append never follows a link: it would grow a file outside the data folder.
    // The open itself refuses one (O_NOFOLLOW), so no look at the path comes first.
    const int fd = Zum_Anhängen_öffnen(pfad, anlegen);
    if (fd < 0) {
      // A month file that is gone, or a link in its place, is no month file to append to.
      if (!anlegen && (errno == ENOENT || errno == ELOOP)) fehler::auslösen(fehler::kDateiNichtGefunden);
      if (errno == ELOOP) fehler::auslösen(fehler::kPfadZugriffsfehler);
      Öffnungsfehler(pfad, true);
    }
    k.anhängen = fd;
  } else {
    // A folder or a read-only file in the target's place is not replaced. A target that
    // a share's cached attributes still show after another workstation removed it asks
    // the server for its rights and learns it is gone: it is no obstacle, the write
    // makes it anew.
    const QByteArray p = QFile::encodeName(pfad);
    struct stat st {};
    if (::stat(p.constData(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || (::access(p.constData(), W_OK) != 0 && errno != ENOENT)))
      Öffnungsfehler(pfad, true);
    if (!Zwischendatei_erlaubt(pfad)) {
      k.ohneZwischendatei = true;
    } else {
      k.datei = std::make_unique<QFile>(Zwischenname(pfad));
      if (!k.datei->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) Öffnungsfehler(pfad, true);
    }
  }
  gKanal = std::move(k);
}

// Writes all bytes straight to a descriptor, so that a failure keeps its cause in
// *ursache (errno).
bool Vollständig_schreiben(int fd, const QByteArray& daten, qint64* teil = nullptr, int* ursache = nullptr) {
  qint64 geschrieben = 0;
  if (teil) *teil = 0;
  while (geschrieben < daten.size()) {
    const ssize_t n = ::write(fd, daten.constData() + geschrieben, static_cast<size_t>(daten.size() - geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (ursache) *ursache = n < 0 ? errno : ENOSPC;
      return false;
    }
    geschrieben += n;
    if (teil) *teil = geschrieben;
  }
  return true;
}

bool Vollständig_schreiben(QFile& f, const QByteArray& daten, qint64* teil = nullptr, int* ursache = nullptr) {
  if (!f.flush()) {
    if (teil) *teil = 0;
    if (ursache) *ursache = EIO;
    return false;
  }
  return Vollständig_schreiben(f.handle(), daten, teil, ursache);
}

// Whether what was written reached the disk. A network share often reports a full
// disk or quota only here: a file that did not get there must not replace the target.
// A file system that cannot sync at all is no failure.
bool Auf_Platte(int fd, int* ursache = nullptr) {
  if (::fdatasync(fd) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return true;
  if (ursache) *ursache = errno;
  return false;
}

// Writes out what the channel holds; throws a run-time error when that fails (the
// target then stays as it was for "Output").
void Kanal_abschließen() {
  Kanal k = std::move(gKanal);
  gKanal = Kanal{};
  if (k.modus == Modus::Anhängen && k.anhängen >= 0) {
    const int fd = k.anhängen;
    // The guard asked right before the lines go out: a lock lost meanwhile appends
    // nothing, and the writer learns it as a failed write (ENOLCK).
    bool gefragt = false;
    try {
      gefragt = Wache_fragen(k.pfad);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (!gefragt) {
      ::close(fd);
      Schreibfehler(ENOLCK);
    }
    // One write of whole lines: another workstation appending at the same moment
    // cannot interleave inside our lines.
    qint64 teil = 0;
    int ursache = 0;
    bool ok = Vollständig_schreiben(fd, k.puffer, &teil, &ursache);
    // The appended lines are whole on the disk before the caller lets go of its lock
    // or reports the save: one sync per opening, however many lines it took.
    if (ok && !Auf_Platte(fd, &ursache)) {
      ::close(fd);
      Schreibfehler(ursache);
    }
    if (!ok && teil > 0) {
      // A full disk took only part of the lines: that part would run into the next
      // line appended, so it is cut off again, unless someone appended behind it.
      const off_t ende = ::lseek(fd, 0, SEEK_CUR);
      struct stat st {};
      if (ende >= teil && ::fstat(fd, &st) == 0 && st.st_size == ende) (void)!::ftruncate(fd, ende - teil);
    }
    ::close(fd);
    if (!ok) Schreibfehler(ursache);
    return;
  }
  if (k.ohneZwischendatei) {
    // The guard's lock was lost: as a rename the guard refuses.
    if (Ist_Monatsversion_im_Datenordner(k.pfad)) Schreibfehler(ENOLCK);
    return;
  }
  if (!k.datei) return;
  const QString zwischen = k.datei->fileName();
  int ursache = 0;
  bool ok = Vollständig_schreiben(*k.datei, k.puffer, nullptr, &ursache);
  if (ok) ok = Auf_Platte(k.datei->handle(), &ursache);
  if (ok) Rechte_übernehmen(k.datei->handle(), k.pfad);
  const bool stammdatei = Wache_der_Datei(k.pfad).art == Wachart::Stammdatei;
  if (ok && stammdatei) Stempel_weiterstellen(k.datei->handle(), k.pfad);
  sVorbild = Vorgemerkt{};
  k.datei->close();
  if (ok) {
    try {
      ursache = Zwischendatei_einsetzen(zwischen, k.pfad);
    } catch (...) {
      // A guard not held at all: the target stays as it was.
      QFile::remove(zwischen);
      throw;
    }
    ok = ursache == 0;
  }
  if (ok && stammdatei) sGeschrieben = {k.pfad, Inhaltsdigest(k.puffer)};
  if (!ok) {
    QFile::remove(zwischen);
    // The guard's lock was lost: the writer learns it from the lock, and tells its user.
    if (ursache == kNichtErsetzt) return;
    Schreibfehler(ursache);
  }
}

}  // namespace

void Dateizugriff_zurücksetzen() { Zustand_zurücksetzen(); }

namespace {

// The file of the same family whose mode (and, for a month version, group) a new file
// takes: for a month version the newest other version of that month, else any other
// month; for any other file a file of the folder with the same ending. `eigeneGruppe`
// tells whether the group comes with it. Empty when the folder holds none.
QString Vorbild(const QString& ordner, const QString& name, bool& eigeneGruppe) {
  eigeneGruppe = false;
  const QDir d(ordner);
  const QStringList alle = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::Reversed);
  // The look at the file itself (whether it is a link) comes last, for a candidate only.
  const auto passend = [&](const QString& n) {
    return n.compare(name, Qt::CaseInsensitive) != 0 && !Ist_Zwischendatei(n) && !Ist_Verweis(d.filePath(n));
  };
  if (const std::optional<Monatsversion> eigene = Monatsversion::aus_Name(name)) {
    for (const QString& n : alle)
      if (const auto v = Monatsversion::aus_Name(n); v && v->gleicher_Monat(*eigene) && passend(n)) {
        eigeneGruppe = true;
        return d.filePath(n);
      }
    for (const QString& n : alle)
      if (Ist_Monatsdateiname(n) && passend(n)) return d.filePath(n);
    return {};
  }
  const qsizetype punkt = name.lastIndexOf(u'.');
  if (punkt <= 0) return {};
  const QString endung = name.mid(punkt);
  for (const QString& n : alle)
    if (n.endsWith(endung, Qt::CaseInsensitive) && passend(n)) return d.filePath(n);
  return {};
}

}  // namespace

void Rechte_wie_Nachbarn(int fd, const QString& pfad) {
  if (!Im_Datenbereich(pfad)) return;
  const QFileInfo fi(pfad);
  bool eigeneGruppe = false;
  QString vorbild;
  const QString vorgemerkt = sVorbild.ziel == pfad ? sVorbild.vorbild : QString();
  // The version a rewrite was made from was read through the channel just now: its
  // rights came with that opening, which refuses a link in the data folder.
  const bool gelesen =
      !vorgemerkt.isEmpty() && sZuletzt.pfad == vorgemerkt && sZuletzt.größe >= 0 && Im_Datenbereich(vorgemerkt);
  if (!vorgemerkt.isEmpty() && (gelesen || !Ist_Verweis(vorgemerkt)) &&
      QFileInfo(vorgemerkt).fileName().compare(fi.fileName(), Qt::CaseInsensitive) != 0) {
    // Named by the caller: the neighbour a listing would find.
    const QString n = QFileInfo(vorgemerkt).fileName();
    vorbild = vorgemerkt;
    const std::optional<Monatsversion> ziel = Monatsversion::aus_Name(fi.fileName());
    const std::optional<Monatsversion> von = Monatsversion::aus_Name(n);
    eigeneGruppe = ziel && von && ziel->gleicher_Monat(*von);
  } else if (!fi.fileName().endsWith(QStringLiteral(".vklock"))) {
    // A lock file belongs to no family: the folder's rights are what another
    // workstation needs to read it, and no listing is made for each lock taken.
    vorbild = Vorbild(fi.absolutePath(), fi.fileName(), eigeneGruppe);
  }
  struct stat v {};
  bool mitVorbild = false;
  if (vorbild == vorgemerkt && gelesen) {
    v.st_mode = static_cast<mode_t>(sZuletzt.modus);
    v.st_gid = static_cast<gid_t>(sZuletzt.gruppe);
    mitVorbild = true;
  } else {
    mitVorbild = !vorbild.isEmpty() && ::stat(QFile::encodeName(vorbild).constData(), &v) == 0;
  }
  // Without a neighbour the folder's own rights tell who shares it: whoever may read
  // or write the folder may read or write its files. A version of the same month
  // gives both mode and group, and the folder is not looked at.
  struct stat ordner {};
  if (!(mitVorbild && eigeneGruppe) && ::stat(QFile::encodeName(fi.absolutePath()).constData(), &ordner) != 0) return;
  const mode_t modus = mitVorbild ? (v.st_mode & 0666) : (ordner.st_mode & 0666);
  const gid_t gruppe = mitVorbild && eigeneGruppe ? v.st_gid : ordner.st_gid;
  struct stat neu {};
  if (::fstat(fd, &neu) != 0) return;
  if (neu.st_gid != gruppe) (void)!::fchown(fd, static_cast<uid_t>(-1), gruppe);
  if ((neu.st_mode & 07777) != modus) (void)!::fchmod(fd, modus);
}

bool Sperrdatei_Rechte(const QString& pfad, Sperrdateirechte& rechte) {
  if (!Im_Datenbereich(pfad)) return false;
  struct stat ordner {};
  if (::stat(QFile::encodeName(QFileInfo(pfad).absolutePath()).constData(), &ordner) != 0) return false;
  rechte.modus = ordner.st_mode & 0666;
  rechte.gruppe = ordner.st_gid;
  return true;
}

void Rechte_Vorbild_vormerken(const QString& ziel, const QString& vorbild) { sVorbild = Vorgemerkt{ziel, vorbild}; }

[[noreturn]] void Öffnungsabbruch(const QString& pfad, const QString& modus);

bool FOpen_anhängen_ohne_Anlegen(const QString& pfad) {
  Dateisperren_frisch_halten();
  try {
    gOffeneDatei = pfad;
    sAusschreibfehler = false;
    Öffnen(pfad, Modus::Anhängen, false);
    gDateiGeschrieben = true;
    return true;
  } catch (const Laufzeitfehler& e) {
    FVerwerfen();
    if (e.nummer() == fehler::kDateiNichtGefunden) return false;
  }
  // Any other failure ends the program as an opening for "Append" does, without an
  // opening that could make the file.
  Öffnungsabbruch(pfad, QStringLiteral("Append"));
}

bool FOpen(const QString& pfad, const QString& modus, const QString& option) {
  // Every call of the channel keeps the locks this program holds fresh (each every
  // kDateisperreAuffrischen seconds, see Dateisperre.h): a long step made of file work cannot forget them.
  Dateisperren_frisch_halten();
  gOffeneDatei = pfad;
  sAusschreibfehler = false;
  try {
    const QString m = modus.toLower();
    const Modus art = m == u"input" ? Modus::Lesen : m == u"append" ? Modus::Anhängen : Modus::Schreiben;
    Öffnen(pfad, art);
    if (art == Modus::Lesen && gKanal.inhalt.isEmpty()) {
      // Seen empty: most likely another workstation is writing it right now.
      FVerwerfen();
      gOffeneDatei = pfad;
      Sanduhr_Mauszeiger(true);
      Pause(1.5);
      Meldung(
          QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
          QStringLiteral(" wird gerade von jemand anderem benutzt. Bitte einige Sekunden warten und dann fortsetzen."));
      Sanduhr_Mauszeiger(true);
      Pause(1.5);
      Sanduhr_Mauszeiger(false);
      Öffnen(pfad, art);
      // Only one of the program's own data files of the data folder that stays empty
      // is damage the start repair can mend; an empty logbook, lock file, settings
      // file, overtime file or file beside the program is left to its reader.
      if (gStörungsmeldung.isEmpty() && gKanal.inhalt.isEmpty() && Ist_eigene_Datendatei(pfad)) {
        Startfehler_melden(QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) + QStringLiteral(" ist leer."), pfad,
                           QString());
      }
    }
    if (art != Modus::Lesen) gDateiGeschrieben = true;
    return true;
  } catch (const Laufzeitfehler& e) {
    FVerwerfen();
    // A guarded file about to be made without its guard is a programming error, not a
    // failure of the opening: it goes to the central handler as it is.
    if (e.nummer() == fehler::kDateiOhneSperre) throw;
    if (option.compare(u"IgnoreErrors", Qt::CaseInsensitive) == 0) return false;
    Öffnungsabbruch(pfad, modus);
  }
}

// The failure of an opening that IgnoreErrors does not cover: the file-access message
// and the end of the program.
void Öffnungsabbruch(const QString& pfad, const QString& modus) {
  const bool lesen = modus.compare(u"Input", Qt::CaseInsensitive) == 0;
  Programmabbruch(QString(),
                  QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                      QStringLiteral(" konnte nicht geöffnet werden.\r\rVermutlich haben Sie keine ausreichenden "
                                     "Zugriffsberechtigungen für den Ordner ") +
                      ShowPfad(ParentDir(pfad), 100) +
                      (lesen ? QString() : QStringLiteral(", ist die Datei schreibgeschützt")) +
                      QStringLiteral(" oder die Datei ist nicht vorhanden"),
                  QStringLiteral("Fehler beim Dateizugriff auf ") + ShowPfad(pfad, 100) + QStringLiteral(", Modus '") +
                      modus + u'\'');
}

void FClose() {
  Dateisperren_frisch_halten();
  const double t0 = uhr::monoton();
  // The name stays while the lines are written out: a write that fails (a full disk)
  // is reported with the file it concerns.
  try {
    Kanal_abschließen();
  } catch (...) {
    sAusschreibfehler = true;
    throw;
  }
  gOffeneDatei.clear();
  // A long write out (a large file on a slow share) counts as work too.
  Dateisperren_frisch_halten();
  const double dauer = uhr::monoton() - t0;
  if (static_cast<float>(dauer) > 0.2f) {
    gLangsamesNetz = true;
    gLangsamesNetzGesehen();
  }
  if (gBeschäftigt) QCoreApplication::processEvents();
}

bool Ausschreibfehler() { return sAusschreibfehler && !gOffeneDatei.isEmpty(); }

void FVerwerfen() {
  sAusschreibfehler = false;
  gOffeneDatei.clear();
  Kanal_zurücksetzen();
}

bool FEOF() { return gKanal.modus != Modus::Lesen || gKanal.pos >= gKanal.inhalt.size(); }

QByteArray Kanal_Zeile_lesen() { return Kanal_Zeile_sehen().toByteArray(); }

QByteArray Kanal_Inhalt() { return gKanal.modus == Modus::Lesen ? gKanal.inhalt : QByteArray(); }

QByteArrayView Kanal_Zeile_sehen() {
  Dateisperren_frisch_halten();
  if (gKanal.modus != Modus::Lesen) fehler::auslösen(fehler::kFalscherDateimodus);
  if (gKanal.pos >= gKanal.inhalt.size()) fehler::auslösen(fehler::kEingabeHinterDateiende);
  const QByteArray& d = gKanal.inhalt;
  const char* anfang = d.constData() + gKanal.pos;
  const char* schluss = d.constData() + d.size();
  // The line ends at the first CR or LF; both are searched for by memchr, the LF only
  // before the CR.
  const char* e = static_cast<const char*>(std::memchr(anfang, '\r', static_cast<size_t>(schluss - anfang)));
  if (!e) e = schluss;
  if (const void* lf = std::memchr(anfang, '\n', static_cast<size_t>(e - anfang))) e = static_cast<const char*>(lf);
  const QByteArrayView zeile(anfang, e - anfang);
  qsizetype ende = e - d.constData();
  gKanal.letzteUnvollständig = ende >= d.size();
  if (ende < d.size() && d[ende] == '\r') ++ende;
  if (ende < d.size() && d[ende] == '\n') ++ende;
  gKanal.pos = ende;
  return zeile;
}

bool Kanal_letzte_Zeile_unvollständig() { return gKanal.letzteUnvollständig; }

bool Kanal_ohne_letztes_Zeilenende() {
  if (gKanal.modus != Modus::Lesen || gKanal.inhalt.isEmpty()) return false;
  const char letztes = gKanal.inhalt.back();
  return letztes != '\n' && letztes != '\r';
}

void Datei_beschädigt(const QString& pfad, int zeile) {
  FVerwerfen();
  Startfehler_melden(QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) + QStringLiteral(" ist beschädigt") +
                         (zeile > 0 ? QStringLiteral(" (Zeile ") + QString::number(zeile) + u')' : QString()) + u'.',
                     pfad, QString());
}

void Kanal_Zeile_schreiben(const QByteArray& zeile) {
  Dateisperren_frisch_halten();
  if (gKanal.modus != Modus::Schreiben && gKanal.modus != Modus::Anhängen)
    fehler::auslösen(gKanal.modus == Modus::Zu ? 52 : fehler::kFalscherDateimodus);
  gKanal.puffer += zeile;
  gKanal.puffer += "\r\n";
}

void Kanal_Bytes_schreiben(const QByteArray& bytes) {
  Dateisperren_frisch_halten();
  if (gKanal.modus != Modus::Schreiben && gKanal.modus != Modus::Anhängen)
    fehler::auslösen(gKanal.modus == Modus::Zu ? 52 : fehler::kFalscherDateimodus);
  if (gKanal.puffer.isEmpty())
    gKanal.puffer = bytes;
  else
    gKanal.puffer += bytes;
}

QString LineInPlain() { return cp1252::dekodieren(Kanal_Zeile_lesen()); }
void LineOutPlain(const QString& text) { Kanal_Zeile_schreiben(cp1252::kodieren(text)); }

void Dateifehler(int code, const QString& pfad, const QString& header, const QString& prozedur) {
  const QString p = ShowPfad(pfad, 100);
  const QString neu = QStringLiteral(" Installieren Sie das Programm erneut, um dieses Problem zu beheben");
  switch (code) {
    case 1:
      Startfehler_melden(QStringLiteral("Die Datei ") + p + QStringLiteral(" wurde nicht gefunden."), pfad, QString());
      break;
    case 2:
      Startfehler_melden(QStringLiteral("Der Dateiheader [") + header + QStringLiteral("] der Datei ") + p +
                             QStringLiteral(" wurde nicht erkannt."),
                         pfad, QString());
      break;
    case 3:
      Programmabbruch(prozedur, QStringLiteral("Die Datei ") + p + QStringLiteral(" wurde nicht gefunden.") + neu,
                      QString());
      break;
    case 4:
      Programmabbruch(prozedur,
                      QStringLiteral("Der Dateiheader [") + header + QStringLiteral("] der Datei ") + p +
                          QStringLiteral(" wurde nicht erkannt.") + neu,
                      QString());
      break;
    default:
      break;
  }
}

const Stammdatei* Stammdatei_zu(const QString& name) {
  for (const Stammdatei& d : kStammdateien)
    if (name.compare(QStringView(d.name), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

QString Stammdateisperre_Pfad(const QString& dateiname) {
  if (const Stammdatei* d = Stammdatei_zu(dateiname)) return gDatenordner + QString::fromUtf16(d->sperre);
  return gDatenordner + u'~' + dateiname + QStringLiteral(".vklock");
}

QString Sicherungssperre_Pfad() {
  return Sicherungsordner_von(gDatenordner) + QStringLiteral("Velkora Sicherung.lock");
}

QString Logbuchsperre(const QString& pfad) {
  return ParentDir(pfad) + u'~' + ShowDatei(pfad) + QStringLiteral(".vklock");
}

Wache Wache_der_Datei(const QString& pfad) {
  const QString name = QFileInfo(pfad).fileName();
  // Temporary files are private to their writer by their name; lock files are the
  // guards themselves.
  if (name.isEmpty() || Ist_Zwischendatei(name) || name.endsWith(QStringLiteral(".vklock")) ||
      name.endsWith(QStringLiteral(".vkstale")))
    return {};
  if (Direkt_in(pfad, gDatenordner)) {
    if (Ist_Monatsversion_im_Datenordner(pfad)) return {Wachart::Monat, Monatssperre_Pfad(name)};
    if (name == u"Lockfile.txt") return {Wachart::Programmsperre, QString()};
    if (name == u"~Ordnerarbeit.vkstand" || name == u"~Ordnerarbeit.vkneu" || name == u"Velkora Jahreswechsel.stand")
      return {Wachart::Schritt, Erste_Schrittsperre()};
    // The overtime files, which another program writes: this one changes them only in a
    // step on the whole folder (an employee's user name renamed, a restore, an import)
    // or in a restore that takes the same locks (the look back's own folder), so they
    // are guarded as the step's record is.
    if (name.startsWith(QStringLiteral("ÜStunden "), Qt::CaseInsensitive) &&
        name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
      return {Wachart::Schritt, Erste_Schrittsperre()};
    if (Stammdatei_zu(name)) return {Wachart::Stammdatei, Stammdateisperre_Pfad(name)};
    return {};
  }
  // The backups and logbooks of that data folder, whichever folders the run has set up
  // so far (a start completes a step before it sets up its backup folder).
  if (Direkt_in(pfad, Sicherungsordner_von(gDatenordner)) &&
      name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
    // "yymmdd hhnnss I.dat": an import copy or a remap file, which a step names.
    if (name.endsWith(QStringLiteral(" I.dat"), Qt::CaseInsensitive)) return {Wachart::Schritt, Erste_Schrittsperre()};
    return {Wachart::Sicherung, Sicherungssperre_Pfad()};
  }
  const QString log =
      gLogordner.isEmpty() && !gDatenordner.isEmpty() ? gDatenordner + QStringLiteral("Logs/") : gLogordner;
  if (Direkt_in(pfad, log) && name.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive))
    return {Wachart::Logbuch, Logbuchsperre(pfad)};
  // This user's settings (IniFiles/) and everything outside the folders.
  return {};
}

namespace {
// The look every door makes right before its change (Dateizugriff.h): true when the
// change may be made. Only the doors ask it: a change made beside them would go
// unguarded however carefully it asked.
bool Wache_fragen(const QString& pfad) {
  if (gVorDerWache) gVorDerWache(pfad);
  Dateisperren_frisch_halten();
  const Wache w = Wache_der_Datei(pfad);
  if (w.art == Wachart::Privat || w.art == Wachart::Programmsperre) return true;
  // Once any lock this program holds was found taken over, the work under it changes
  // nothing more, whatever file it comes to next (a logbook line is no part of it).
  const bool verloren = w.art != Wachart::Logbuch && !Verlorene_Dateisperre().isEmpty();
  if (Wachsperre_gehalten(w)) {
    if (verloren || !Dateisperre_noch_eigen(w.sperre)) return false;
    // A backup a step makes (its "A" backup) goes in only while the step is still this
    // program's: one whose locks were taken over puts none in after the take-over.
    if (w.art == Wachart::Sicherung)
      if (const QString schritt = Erste_Schrittsperre(); !schritt.isEmpty()) return Dateisperre_noch_eigen(schritt);
    return true;
  }
  // A month version's writers rely on no one else touching it: a programming error.
  if (w.art == Wachart::Monat) Ohne_Wache_verbieten(w, pfad);
  if (verloren) return false;
  Ohne_Wache_verbieten(w, pfad);
  // A step on the whole folder that writes a file without that file's own lock is asked
  // by its own locks, which a start that completes it takes over together.
  if (const QString schritt = Erste_Schrittsperre(); !schritt.isEmpty()) return Dateisperre_noch_eigen(schritt);
  return true;
}
}  // namespace

Logbuchzeile_ohne_Sperre::Logbuchzeile_ohne_Sperre(const QString& pfad)
    : mVorher(std::exchange(sLogbuchOhneSperre, pfad)) {}
Logbuchzeile_ohne_Sperre::~Logbuchzeile_ohne_Sperre() { sLogbuchOhneSperre = mVorher; }

int Datei_umbenennen(const QString& von, const QString& nach) {
  if (!Wache_fragen(von) || !Wache_fragen(nach)) return kSperreVerloren;
  return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0 ? 0 : errno;
}

int Datei_verknüpfen(const QString& von, const QString& nach) {
  if (!Wache_fragen(von) || !Wache_fragen(nach)) return kSperreVerloren;
  return ::link(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0 ? 0 : errno;
}

int Datei_entfernen(const QString& pfad, const QString& zugehörig) {
  if ((!zugehörig.isEmpty() && !Wache_fragen(zugehörig)) || !Wache_fragen(pfad)) return kSperreVerloren;
  return ::unlink(QFile::encodeName(pfad).constData()) == 0 ? 0 : errno;
}

int Datei_entfernen_in(int ordner, const QByteArray& name, const QString& pfad) {
  if (!Wache_fragen(pfad)) return kSperreVerloren;
  return ::unlinkat(ordner, name.constData(), 0) == 0 ? 0 : errno;
}

int Datei_schreiben_bei(int fd, const QString& pfad, qint64 stelle, const QByteArray& bytes) {
  if (!Wache_fragen(pfad)) return kSperreVerloren;
  qsizetype geschrieben = 0;
  while (geschrieben < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + geschrieben, static_cast<size_t>(bytes.size() - geschrieben),
                               static_cast<off_t>(stelle + geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    geschrieben += n;
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

int Datei_exklusiv_anlegen(const QString& pfad, int modus) {
  if (!Wache_fragen(pfad)) {
    errno = ENOLCK;
    return -1;
  }
  return ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                static_cast<mode_t>(modus));
}

QString Monatsdatei_ohne_Sperre_Text(const QString& pfad) {
  return QStringLiteral("Monatsdatei ohne ihre Monatssperre gelöscht oder ersetzt: ") + pfad;
}

QString Datei_ohne_Sperre_Text(const QString& pfad) {
  return QStringLiteral("Datei ohne ihre Sperre angelegt, geändert oder gelöscht: ") + pfad;
}

bool Löschen(const QString& pfad) {
  Dateisperren_frisch_halten();
  try {
    QString p = pfad;
    if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    // One look at the path tells a link, a folder and a file apart (a save deletes
    // versions on every first save of a day).
    const QByteArray name = QFile::encodeName(p);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
      // The link itself goes; its target (and the target's mode) stays as it is.
      if (!Wache_fragen(p)) return false;
      ::unlink(name.constData());
    } else if (S_ISDIR(st.st_mode)) {
      QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
      const QString aktuell = umgebung::mitSchrägstrich(QDir::currentPath()).toLower();
      const QString ziel = umgebung::mitSchrägstrich(p).toLower();
      if (aktuell.startsWith(ziel)) QDir::setCurrent(umgebung::tempOrdner());
      QDir().rmdir(p);
    } else {
      // A write-protected file is made writable first, as a read-only file must be
      // before it can be deleted on the workstations' own file systems. That changes
      // the file too: its guard is asked before it, so a lost lock leaves its mode as
      // it was.
      if (!(st.st_mode & S_IWUSR)) {
        if (!Wache_fragen(p)) return false;
        (void)!::chmod(name.constData(), (st.st_mode & 07777) | S_IWUSR);
      }
      // The look at the guard, the last file call before the removal.
      if (!Wache_fragen(p)) return false;
      gDateiEntfernen(p);
    }
  } catch (const Laufzeitfehler& e) {
    // A guard not held is the caller's fault, not the file's: it is raised.
    if (e.nummer() == fehler::kMonatsdateiOhneSperre) throw;
  } catch (...) {
  }
  return true;
}

QString ParentDir(const QString& pfad) {
  if (pfad.isEmpty()) return {};
  const qsizetype i = pfad.lastIndexOf(u'/', pfad.size() - 2);
  return i < 0 ? QString() : pfad.left(i + 1);
}

QString ShowDatei(const QString& pfad) {
  QString p = pfad;
  if (p.endsWith(u'/')) p.chop(1);
  return p.mid(p.lastIndexOf(u'/') + 1);
}

QString ShowPfad(const QString& pfad, int maxLaenge) {
  QString p = pfad;
  // The root keeps its one slash: without it the path would read as no path at all.
  if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  if (p.size() > maxLaenge) {
    const int h = std::max(0, (maxLaenge - 10) / 2);
    p = p.left(h) + QStringLiteral(" ... ") + p.right(h);
  }
  return u'\'' + p + u'\'';
}

void Verzeichnis_anlegen(const QString& ordner) {
  QString o = ordner;
  if (o.size() > 1 && o.endsWith(u'/')) o.chop(1);
  if (!gOrdnerAnlegen(o) && !QFileInfo(o).isDir()) {
    // A folder whose parent is missing cannot be made, whatever the rights: name the
    // missing folder.
    const QString eltern = QFileInfo(o).absolutePath();
    if (!QFileInfo(eltern).isDir())
      Programmabbruch(QString(),
                      QStringLiteral("Der Ordner ") + ShowPfad(ordner, 100) +
                          QStringLiteral(" konnte nicht angelegt werden, weil der Ordner ") + ShowPfad(eltern, 100) +
                          QStringLiteral(" nicht vorhanden ist"),
                      QStringLiteral("NoLog"));
    Programmabbruch(QString(),
                    QStringLiteral("Der Ordner ") + ShowPfad(ordner, 100) +
                        QStringLiteral(" konnte nicht angelegt werden.\r\rVermutlich haben Sie keine ausreichenden "
                                       "Zugriffsberechtigungen"),
                    QStringLiteral("NoLog"));
  }
  Verzeichnis_wechseln(ordner);
}

bool Verzeichnis_vorhanden(const QString& pfad) { return !pfad.isEmpty() && QFileInfo(pfad).isDir(); }

void Verzeichnis_wechseln(const QString& ordner) {
  if (!QDir::setCurrent(ordner)) {
    Programmabbruch(QString(),
                    QStringLiteral("Auf den Ordner ") + ShowPfad(ordner, 100) +
                        QStringLiteral(" konnte nicht zugegriffen werden.\r\rVermutlich ist der Ordner nicht vorhanden "
                                       "oder Sie haben keine ausreichenden Zugriffsberechtigungen in diesem Ordner"),
                    QStringLiteral("NoLog"));
  }
}

bool Datei_vorhanden(const QString& pfad) {
  const QFileInfo fi(pfad);
  return fi.exists() && fi.isFile();
}

namespace {
quint64 sDateilisten = 0;
}

quint64 Dateilisten_bisher() { return sDateilisten; }

QStringList Dateiliste(const QString& ordner, const QString& muster, Listenart art, QStringList* übrige) {
  Dateisperren_frisch_halten();
  ++sDateilisten;
  QStringList r;
  // The folder's entries straight from the system (every save lists the data folder):
  // the kind of an entry comes with its name, so only a link, or an entry of unknown
  // kind, is looked at. Every entry but a folder or a link to one is listed, hidden and
  // special ones and broken links included.
  const QString o = ordner.isEmpty() ? QStringLiteral(".") : ordner;
  // Read by getdents64 from a plain opening of the folder: the folder's attributes,
  // which opendir asks for first, say nothing a listing needs.
  const int fd = ::open(QFile::encodeName(o).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return r;
  const QString basis = umgebung::mitSchrägstrich(o);
  alignas(8) char puffer[32768];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (long pos = 0; pos < n;) {
      // struct linux_dirent64: inode, offset, record length, type, name.
      const char* e = puffer + pos;
      unsigned short länge = 0;
      std::memcpy(&länge, e + 16, sizeof länge);
      const unsigned char typ = static_cast<unsigned char>(e[18]);
      const char* roh = e + 19;
      pos += länge;
      if (länge == 0) break;
      if (typ == DT_DIR) continue;
      const QString name = QFile::decodeName(roh);
      if (name == u"." || name == u".." || !text::passtMuster(name, muster) || Ist_Zwischendatei(name)) continue;
      if (art == Listenart::NurDateien && typ != DT_REG) {
        // The kind the listing gives; only an entry of unknown kind is looked at, and
        // then without following a link.
        struct stat st {};
        const bool gesehen = typ == DT_UNKNOWN && ::lstat(QFile::encodeName(basis + name).constData(), &st) == 0;
        if (gesehen && S_ISREG(st.st_mode)) {
          r << name;
          continue;
        }
        if (gesehen && S_ISDIR(st.st_mode)) continue;
        if (übrige) {
          // What `Alles` would list of it: anything but a link to a folder.
          struct stat ziel {};
          const bool ordner = (typ == DT_LNK || (gesehen && S_ISLNK(st.st_mode))) &&
                              ::stat(QFile::encodeName(basis + name).constData(), &ziel) == 0 && S_ISDIR(ziel.st_mode);
          if (!ordner) *übrige << name;
        }
        continue;
      }
      if (typ == DT_LNK || typ == DT_UNKNOWN) {
        struct stat st {};
        if (::stat(QFile::encodeName(basis + name).constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      }
      r << name;
    }
  }
  ::close(fd);
  std::sort(r.begin(), r.end());
  if (übrige) std::sort(übrige->begin(), übrige->end());
  return r;
}

QDateTime Dateizeit(const QString& pfad) {
  const QFileInfo fi(pfad);
  return fi.exists() ? fi.lastModified() : QDateTime();
}

qint64 Dateigröße(const QString& pfad) {
  const QFileInfo fi(pfad);
  return fi.exists() ? fi.size() : -1;
}

QString Zwischendatei_schreiben(const QString& ziel, const QByteArray& inhalt) {
  Dateisperren_frisch_halten();
  if (!Zwischendatei_erlaubt(ziel)) return QString();
  const QString zwischen = Zwischenname(ziel);
  QFile f(zwischen);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QString();
  bool ok = Vollständig_schreiben(f, inhalt);
  if (ok) ok = Auf_Platte(f.handle());
  if (ok) Rechte_übernehmen(f.handle(), ziel);
  f.close();
  if (!ok) QFile::remove(zwischen);
  return ok ? zwischen : QString();
}

bool Datei_sicher_schreiben(const QString& pfad, const QByteArray& inhalt) {
  const QString zwischen = Zwischendatei_schreiben(pfad, inhalt);
  if (zwischen.isEmpty()) return false;
  bool ok = false;
  try {
    ok = Zwischendatei_einsetzen(zwischen, pfad) == 0;
  } catch (...) {
    // A guard not held at all: the target stays as it was.
    QFile::remove(zwischen);
    throw;
  }
  if (!ok) QFile::remove(zwischen);
  return ok;
}

bool Ist_Zwischendatei(const QString& name) { return name.endsWith(kZwischenEndung); }

int Wiederholt_versuchen(const std::function<int()>& versuch,
                         const std::function<bool(int fehler, int bisher)>& nochmals) {
  for (int bisher = 1;; ++bisher) {
    const int fehler = versuch();
    if (fehler == 0 || !nochmals(fehler, bisher)) return fehler;
    // 10 to 30 ms after the first try, twice that after each further one, from the
    // sixth on 320 to 960 ms.
    uhr::schlafen(0.01 * static_cast<double>(1 << std::min(bisher - 1, 5)) * (1.0 + 2.0 * uhr::zufall()));
    Dateisperren_frisch_halten();
  }
}

int Zum_Lesen_öffnen(const QString& pfad) {
  return ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool Attribute_vom_Server(int fd, struct stat* st) {
  struct statx x {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &x) != 0)
    return (errno == ENOSYS || errno == EINVAL) && ::fstat(fd, st) == 0;
  *st = {};
  st->st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
  st->st_ino = x.stx_ino;
  st->st_mode = x.stx_mode;
  st->st_nlink = x.stx_nlink;
  st->st_uid = x.stx_uid;
  st->st_gid = x.stx_gid;
  st->st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
  st->st_size = static_cast<off_t>(x.stx_size);
  st->st_blksize = static_cast<blksize_t>(x.stx_blksize);
  st->st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
  st->st_atim = {x.stx_atime.tv_sec, x.stx_atime.tv_nsec};
  st->st_mtim = {x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec};
  st->st_ctim = {x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec};
  return true;
}

bool Auf_Netzlaufwerk(const QString& ordner) {
  // FUSE, NFS, CIFS, SMB2, SMB, 9P, Ceph, AFS.
  static constexpr unsigned long kNetz[] = {0x65735546, 0x6969,     0xFF534D42, 0xFE534D42,
                                            0x517B,     0x01021997, 0x00C36400, 0x5346414F};
  static QHash<QString, bool> bekannt;
  const auto it = bekannt.constFind(ordner);
  if (it != bekannt.cend()) return *it;
  struct statfs f {};
  const bool netz =
      ::statfs(QFile::encodeName(ordner).constData(), &f) == 0 &&
      std::find(std::begin(kNetz), std::end(kNetz), static_cast<unsigned long>(f.f_type)) != std::end(kNetz);
  bekannt.insert(ordner, netz);
  return netz;
}

namespace {
// A link changes the file as the client sees it (its link count), so the client drops
// what it cached of it; the file's content and times stay as they are.
void Zwischengespeichertes_vergessen(const QString& pfad) {
  const QByteArray zwischen = QFile::encodeName(Eigener_Zwischenname(pfad));
  if (::link(QFile::encodeName(pfad).constData(), zwischen.constData()) == 0) ::unlink(zwischen.constData());
}

Dateistempel Stempel_aus(const struct stat& st) {
  return {static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, static_cast<qint64>(st.st_size)};
}
}  // namespace

namespace {
// The sshfs mount the folder's device is, as the kernel's table of this process's
// mounts names it: its device, mount point and source, which tell a mount made anew on
// a device number used before from the one before; empty where the device is no sshfs
// mount.
QByteArray sshfs_Einhängung(dev_t gerät) {
  QFile tafel(QStringLiteral("/proc/self/mountinfo"));
  if (!tafel.open(QIODevice::ReadOnly)) return {};
  const QByteArray kennung = QByteArray::number(major(gerät)) + ':' + QByteArray::number(minor(gerät));
  for (const QByteArray& zeile : tafel.readAll().split('\n')) {
    // "<id> <parent> <major:minor> <root> <mount point> <options> ... - <type> <source> ..."
    const QList<QByteArray> felder = zeile.split(' ');
    const qsizetype trenner = felder.indexOf(QByteArrayLiteral("-"));
    if (felder.size() > 4 && felder[2] == kennung && trenner > 0 && trenner + 2 < felder.size())
      return felder[trenner + 1] == "fuse.sshfs" ? kennung + ' ' + felder[4] + ' ' + felder[trenner + 2] : QByteArray();
  }
  return {};
}

// Whether a file of this folder, changed by another machine, is still answered with what
// the client took of it before: its size to a look, and a read ending there. The client
// is made to show it: a private file is linked to a second private name and extended
// through that one, which the client does not know for the first name, just as it
// would not know of another machine's write. The first name must then show the new size
// and content to a look, to a forced look and to a read. Only sshfs is asked so: it
// keeps its files apart by name, as the probe needs; on any other share, and whenever
// the probe cannot be made or tells nothing, the answer is yes.
bool Client_verschweigt_Änderungen(const QString& ordner) {
  const QString basis = umgebung::mitSchrägstrich(ordner) + u'~';
  const QByteArray erster = QFile::encodeName(Eigener_Zwischenname(basis));
  const QByteArray zweiter = QFile::encodeName(Eigener_Zwischenname(basis));
  const int fd = ::open(erster.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  bool frisch = ::write(fd, "x", 1) == 1;
  frisch = ::close(fd) == 0 && frisch;
  const auto lesen = [](const QByteArray& name, QByteArray& inhalt) {
    inhalt.clear();
    const int f = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (f < 0) return false;
    char puffer[8];
    const ssize_t n = ::read(f, puffer, sizeof puffer);
    ::close(f);
    if (n < 0) return false;
    inhalt = QByteArray(puffer, n);
    return true;
  };
  const auto größe = [](const QByteArray& name, bool erzwungen) -> qint64 {
    struct statx x {};
    return ::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW | (erzwungen ? AT_STATX_FORCE_SYNC : 0), STATX_SIZE,
                   &x) == 0
               ? static_cast<qint64>(x.stx_size)
               : -1;
  };
  const bool verknüpft = frisch && ::link(erster.constData(), zweiter.constData()) == 0;
  QByteArray inhalt;
  // The first name looked at and read, as a writer looks at a month before its lock.
  frisch = verknüpft && größe(erster, false) == 1 && lesen(erster, inhalt) && inhalt == "x";
  if (frisch) {
    const int f = ::open(zweiter.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    frisch = f >= 0 && ::write(f, "y", 1) == 1;
    if (f >= 0) frisch = ::close(f) == 0 && frisch;
  }
  frisch = frisch && lesen(erster, inhalt) && inhalt == "xy" && größe(erster, false) == 2 && größe(erster, true) == 2;
  if (verknüpft) ::unlink(zweiter.constData());
  ::unlink(erster.constData());
  return !frisch;
}

// The answer of each sshfs mount's probe; a mount not yet probed has none.
QHash<QByteArray, bool>& Antworten_der_Proben() {
  static QHash<QByteArray, bool> antworten;
  return antworten;
}

// The sshfs mount a folder of a network file system lies on (sshfs_Einhängung); empty
// for a folder on a local disk or on another share. Asked once per folder.
QByteArray sshfs_Einhängung_von(const QString& ordner) {
  static QHash<QString, QByteArray> bekannt;
  if (const auto it = bekannt.constFind(ordner); it != bekannt.cend()) return *it;
  QByteArray einhängung;
  struct stat st {};
  if (Auf_Netzlaufwerk(ordner) && ::stat(QFile::encodeName(ordner).constData(), &st) == 0)
    einhängung = sshfs_Einhängung(st.st_dev);
  bekannt.insert(ordner, einhängung);
  return einhängung;
}
}  // namespace

bool Vergessen_vor_dem_Lesen_nötig(const QString& ordner) {
  if (!Auf_Netzlaufwerk(ordner)) return false;
  const QByteArray einhängung = sshfs_Einhängung_von(ordner);
  // Until the mount's probe has answered, the pair is made.
  return einhängung.isEmpty() || Antworten_der_Proben().value(einhängung, true);
}

void Vergessen_vor_dem_Lesen_erproben(const QString& ordner) {
  const QByteArray einhängung = sshfs_Einhängung_von(ordner);
  if (einhängung.isEmpty() || Antworten_der_Proben().contains(einhängung)) return;
  // After a lost lock the probe would be a new file: the pair stays.
  if (!Verlorene_Dateisperre().isEmpty()) return;
  Antworten_der_Proben().insert(einhängung, Client_verschweigt_Änderungen(ordner));
}

void Vor_dem_ganzen_Lesen(const QString& pfad) {
  if (Wachsperre_gehalten(Wache_der_Datei(pfad))) Vor_dem_Blick_zum_Server(pfad);
}

bool Vor_dem_Blick_zum_Server(const QString& pfad) {
  if (!Vergessen_vor_dem_Lesen_nötig(QFileInfo(pfad).absolutePath())) return false;
  Zwischengespeichertes_vergessen(pfad);
  return true;
}

Dateistempel Dateistempel_von(const QString& pfad) {
  struct stat st {};
  if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return {};
  return Stempel_aus(st);
}

Dateistempel Dateistempel_vom_Server(const QString& pfad) {
  const QString ordner = QFileInfo(pfad).absolutePath();
  if (!Auf_Netzlaufwerk(ordner)) return Dateistempel_von(pfad);
  Vor_dem_Blick_zum_Server(pfad);
  const int fd = Zum_Lesen_öffnen(pfad);
  if (fd < 0) return {};
  struct stat st {};
  const bool gut = Attribute_vom_Server(fd, &st);
  ::close(fd);
  // Attributes that cannot be had match no stamp: the write is refused, never made
  // over a change it cannot see.
  return gut ? Stempel_aus(st) : Dateistempel{-1, -2};
}

namespace {
// A share's server may keep file times in whole seconds: a master file written again
// within the second of the version before it, at the same size, would carry that
// version's stamp, and a workstation that read the version before would take it for
// unchanged. The new version (the temporary file, before it replaces the target) then
// takes the second after the old version's time.
void Stempel_weiterstellen(int fd, const QString& ziel) {
  if (!Auf_Netzlaufwerk(QFileInfo(ziel).absolutePath())) return;
  const Dateistempel alt = Dateistempel_vom_Server(ziel);
  struct stat st {};
  if (!alt.vorhanden() || !Attribute_vom_Server(fd, &st)) return;
  constexpr qint64 kSekunde = 1000000000;
  const Dateistempel neu = Stempel_aus(st);
  if (neu.größe != alt.größe || neu.zeit / kSekunde > alt.zeit / kSekunde) return;
  const struct timespec zeiten[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(alt.zeit / kSekunde + 1), 0}};
  (void)::futimens(fd, zeiten);
}
}  // namespace

namespace {
// The digest of a content: held in this program's memory only, never written. A fixed
// seed other than 0 lets Qt take its fast hash where the processor has one.
quint64 Inhaltsdigest(QByteArrayView inhalt) {
  constexpr size_t kSaat = 0x5eed;
  const quint64 h = static_cast<quint64>(qHashBits(inhalt.data(), static_cast<size_t>(inhalt.size()), kSaat));
  // 0 stands for a stamp taken without the content.
  return h != 0 ? h : 1;
}
}  // namespace

Dateistempel Dateistempel_mit_Inhalt(const QString& pfad) {
  const QString ordner = QFileInfo(pfad).absolutePath();
  if (Auf_Netzlaufwerk(ordner) && Vergessen_vor_dem_Lesen_nötig(ordner)) Zwischengespeichertes_vergessen(pfad);
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  QByteArray inhalt;
  const bool gut = Attribute_vom_Server(fd, &st) && Ganz_lesen(fd, st.st_size, inhalt);
  ::close(fd);
  // What cannot be had matches no stamp: the write is refused, never made over a change
  // it cannot see.
  if (!gut) return {-1, -2};
  Dateistempel s = Stempel_aus(st);
  s.inhalt = Inhaltsdigest(inhalt);
  return s;
}

Dateistempel Dateistempel_gelesen(const QString& pfad) {
  if (sZuletzt.pfad.isEmpty() || sZuletzt.pfad != pfad) return Dateistempel_mit_Inhalt(pfad);
  return {sZuletzt.zeit, sZuletzt.größe, Inhaltsdigest(sZuletzt.inhalt)};
}

Dateistempel Dateistempel_geschrieben(const QString& pfad) {
  if (sGeschrieben.pfad.isEmpty() || sGeschrieben.pfad != pfad) return Dateistempel_mit_Inhalt(pfad);
  // Taken once: a later question may come after another workstation's write.
  const quint64 inhalt = std::exchange(sGeschrieben, Geschrieben{}).inhalt;
  Dateistempel s = Dateistempel_vom_Server(pfad);
  if (s.vorhanden()) s.inhalt = inhalt;
  return s;
}

bool Dateistempel_unverändert(const QString& pfad, const Dateistempel& stempel) {
  // A stamp taken by a look alone can only be compared by a look.
  if (stempel.inhalt == 0) return Dateistempel_vom_Server(pfad).gleich_gesehen(stempel);
  return Dateistempel_mit_Inhalt(pfad) == stempel;
}

bool Ganz_lesen(int fd, qint64 attributgröße, QByteArray& r) {
  r.clear();
  qsizetype gelesen = 0;
  qsizetype gewünscht = static_cast<qsizetype>(std::max<qint64>(attributgröße, 0)) + 1;
  for (;;) {
    if (r.size() < gelesen + gewünscht) r.resize(gelesen + gewünscht);
    const ssize_t n = ::read(fd, r.data() + gelesen, static_cast<size_t>(gewünscht));
    if (n < 0 && errno == EINTR) continue;
    // A read that fails half-way (a share gone, a bad sector) gives no file: what came
    // before would be taken for all of it.
    if (n < 0) {
      r.clear();
      return false;
    }
    if (n == 0) break;
    gelesen += n;
    if (n < gewünscht && gelesen >= attributgröße) break;
    gewünscht = std::max<qsizetype>(65536, gewünscht - n);
  }
  r.resize(gelesen);
  return true;
}

const Gelesene_Datei& Zuletzt_gelesen() { return sZuletzt; }

namespace {
QByteArray Erste_Zeile(const char* pfad) {
  QFile f(QString::fromLatin1(pfad));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readLine().trimmed();
}

}  // namespace

QString Rechnerkern_Zeichen(const QByteArray& kern) {
  const QByteArray h = QCryptographicHash::hash(kern, QCryptographicHash::Sha1);
  quint64 n = 0;
  for (int i = 0; i < 8; ++i) n = (n << 8) | static_cast<quint8>(h[i]);
  return QString::number(n % 3656158440062976ULL, 36).rightJustified(10, u'0');  // 36^10
}

namespace {
// This kernel's boot and process namespace in a temporary file's name.
const QString& Rechnerkern_Zeichen() {
  static const QString z = Rechnerkern_Zeichen(Rechnerkern());
  return z;
}
}  // namespace

const QByteArray& Rechnerkern() {
  static const QByteArray k = [] {
    char ns[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    return Erste_Zeile("/proc/sys/kernel/random/boot_id") + '/' + QByteArray(ns, n > 0 ? n : 0);
  }();
  return k;
}

QString Eigener_Zwischenname(const QString& ziel) {
  const QFileInfo fi(ziel);
  return fi.absolutePath() + QStringLiteral("/~") + fi.fileName() + u'.' + Rechnername() + u'.' +
         QString::number(QCoreApplication::applicationPid()) + u'.' + Rechnerkern_Zeichen() + u'.' +
         QString::number(QRandomGenerator::global()->generate(), 36) + kZwischenEndung;
}

QString Eigener_Zwischenteil() {
  return Rechnername() + u'.' + QString::number(QCoreApplication::applicationPid()) + u'.' + Rechnerkern_Zeichen();
}

std::optional<Halterkennung> Zwischendatei_Halter(const QString& name, const Halterkennung& eigen) {
  // "~<name>.<host>.<pid>.<kernel>.<random>.vktmp"; the names of earlier versions carry
  // no kernel and say nothing. The name holds the host as Rechnername writes it and a
  // digest of the kernel: the one it names is this kernel when the digests agree, and
  // another one (whatever it is) when not.
  const QStringList teile = name.split(u'.');
  if (teile.size() < 6 || !Ist_Zwischendatei(name)) return std::nullopt;
  const QString& kern = teile[teile.size() - 3];
  const QString& host = teile[teile.size() - 5];
  bool ok = false;
  const qint64 pid = teile[teile.size() - 4].toLongLong(&ok);
  Halterkennung h;
  // Another host's name as one no host name written whole ends in.
  h.rechner = host == Rechnername_aus(QString::fromUtf8(eigen.rechner)) ? eigen.rechner : host.toUtf8() + '.';
  h.kern = kern == Rechnerkern_Zeichen(eigen.kern) ? eigen.kern : QByteArrayLiteral("?/?");
  h.pid = ok ? pid : 0;
  return h;
}

Halterstand Zwischendatei_Halterstand(const QString& name) {
  const Halterkennung eigen = Eigene_Halterkennung();
  const std::optional<Halterkennung> h = Zwischendatei_Halter(name, eigen);
  if (!h) return Halterstand::Unbestimmt;
  // This process's own id: its own write, under way.
  return Halter_einschätzen(*h, eigen, false);
}

bool Zwischendatei_Halter_beendet(const QString& name) {
  return Zwischendatei_Halterstand(name) == Halterstand::Beendet;
}

void Zwischendateien_nach_Übernahme_entfernen(const QString& sperre) {
  const QString ordner = ParentDir(sperre);
  const QStringList namen = QDir(ordner).entryList({QStringLiteral("~*") + kZwischenEndung},
                                                   QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString& name : namen) {
    if (!Ist_Zwischendatei(name)) continue;
    // "~<target>.<anything>.vktmp", whatever holder and version wrote it: the target is
    // the shortest name up to a dot that the table guards (no guarded name runs on past a
    // dot into another's).
    Wache w;
    for (qsizetype punkt = name.indexOf(u'.', 1); punkt > 1 && w.art == Wachart::Privat;
         punkt = name.indexOf(u'.', punkt + 1))
      w = Wache_der_Datei(ordner + name.mid(1, punkt - 1));
    // Only what that lock guards, and only a kind whose writer replaces its file whole
    // under it: a step's own files go by the step's completion.
    if (w.art != Wachart::Monat && w.art != Wachart::Stammdatei && w.art != Wachart::Logbuch &&
        w.art != Wachart::Sicherung)
      continue;
    if (w.sperre == sperre) Löschen(ordner + name);
  }
}

bool Datei_öffnenbar(const QString& pfad, bool verweisFolgen) {
  const int fd =
      ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (verweisFolgen ? 0 : O_NOFOLLOW));
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno != ENOENT && errno != ENOTDIR && (verweisFolgen || errno != ELOOP);
}

void Ordneransicht_erneuern(const QString& ordner) {
  const QByteArray p = QFile::encodeName(Eigener_Zwischenname(umgebung::mitSchrägstrich(ordner) + u'~'));
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::close(fd);
  ::unlink(p.constData());
}

bool Ist_Verweis_Datei(const QString& pfad) { return Ist_Verweis(pfad); }

bool Zwischenname_möglich(const QString& ziel) {
  // The longest name Zwischenname gives: "~", the name, ".", the host name, ".", the
  // process number, ".", the kernel's ten characters, ".", up to seven characters of the
  // random number, the ending.
  const QByteArray name = QFile::encodeName(QFileInfo(ziel).fileName());
  return name.size() + 2 + 17 + 10 + 11 + 1 + 7 + kZwischenEndung.size() <= NAME_MAX;
}

void Zwischendateien_aufräumen(const QString& ordner, const std::function<bool()>& behalten) {
  if (ordner.isEmpty() || !Verzeichnis_vorhanden(ordner)) return;
  const QDir d(ordner);
  for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    // A lock taken over is moved aside under a temporary name of the taker with
    // ".vkstale" after it, and removed at once: a taker killed in between leaves it.
    const QString stamm = name.endsWith(QStringLiteral(".vkstale")) ? name.chopped(8) : name;
    if (!name.startsWith(u'~') || !Ist_Zwischendatei(stamm)) continue;
    const QString pfad = d.filePath(name);
    if (Ist_Verweis(pfad)) continue;
    // No file time is held against a clock: another workstation's may differ by
    // minutes. A write of a process known gone goes now; any other only once it stood
    // unchanged for the stale period while this program watched it, and `behalten`
    // still says no when it goes.
    if (Zwischendatei_Halter_beendet(stamm)) {
      QFile::remove(pfad);
    } else if (!(behalten && behalten())) {
      Datei_nachsehen(pfad, [behalten](const QString& p) {
        if (!(behalten && behalten()) && !Ist_Verweis(p)) QFile::remove(p);
      });
    }
  }
}
