#include "startup/Dateikanal.h"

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
#include "startup/Dateitueren.h"
#include "startup/Halter.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Rechte.h"
#include "startup/Start.h"
#include "startup/Wachtafel.h"

QString gOffeneDatei;
bool gDateiGeschrieben = false;
bool gLangsamesNetz = false;
Haken<void()> gLangsamesNetzGesehen{"gLangsamesNetzGesehen"};

namespace {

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
// The last FClose failed while writing its lines out; the file it names is intact.
bool sAusschreibfehler = false;

// A whole-file write's own temporary file, once its write failed or was dropped: through
// the file layer's door for removals (the file is private by its name, so no lock is
// asked, but the door keeps the held locks fresh and the tests' watch sees it).
void Zwischendatei_verwerfen(const QString& zwischen) { (void)Datei_entfernen(zwischen); }

void Kanal_zurücksetzen() {
  if (gKanal.datei) {
    gKanal.datei->close();
    if (gKanal.modus == Modus::Schreiben) Zwischendatei_verwerfen(gKanal.datei->fileName());
  }
  if (gKanal.anhängen >= 0) ::close(gKanal.anhängen);
  Rechte_Vorbild_vormerken(QString(), QString());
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
}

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
  const int ursache = Wiederholt_versuchen(
      [&] {
        // The guard asked right before each try, by the door: a month's writer learns a
        // lost lock by ENOLCK, any other writer's target simply stays as it is.
        const int e = Datei_umbenennen(zwischen, ziel);
        if (e == kSperreVerloren) return monat ? ENOLCK : kNichtErsetzt;
        return e;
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
  Rechte_Vorbild_vormerken(QString(), QString());
  k.datei->close();
  if (ok) {
    try {
      ursache = Zwischendatei_einsetzen(zwischen, k.pfad);
    } catch (...) {
      // A guard not held at all: the target stays as it was.
      Zwischendatei_verwerfen(zwischen);
      throw;
    }
    ok = ursache == 0;
  }
  if (ok && stammdatei) sGeschrieben = {k.pfad, Inhaltsdigest(k.puffer)};
  if (!ok) {
    Zwischendatei_verwerfen(zwischen);
    // The guard's lock was lost: the writer learns it from the lock, and tells its user.
    if (ursache == kNichtErsetzt) return;
    Schreibfehler(ursache);
  }
}

}  // namespace

void Dateizugriff_zurücksetzen() { Zustand_zurücksetzen(); }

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
  if (!ok) Zwischendatei_verwerfen(zwischen);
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
    Zwischendatei_verwerfen(zwischen);
    throw;
  }
  if (!ok) Zwischendatei_verwerfen(zwischen);
  return ok;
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

const Gelesene_Datei& Zuletzt_gelesen() { return sZuletzt; }
