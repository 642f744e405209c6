#include "startup/Freigabe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>

#include "platform/Uhr.h"
#include "platform/Umgebung.h"
#include "startup/Halter.h"
#include "startup/Wachtafel.h"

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

// The digest of a content: held in this program's memory only, never written. A fixed
// seed other than 0 lets Qt take its fast hash where the processor has one.
quint64 Inhaltsdigest(QByteArrayView inhalt) {
  constexpr size_t kSaat = 0x5eed;
  const quint64 h = static_cast<quint64>(qHashBits(inhalt.data(), static_cast<size_t>(inhalt.size()), kSaat));
  // 0 stands for a stamp taken without the content.
  return h != 0 ? h : 1;
}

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
