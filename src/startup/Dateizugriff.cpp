#include "startup/Dateizugriff.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "platform/Text.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Programmabbruch.h"

std::function<bool(const QString& pfad)> gOrdnerAnlegen = [](const QString& pfad) { return QDir().mkdir(pfad); };

namespace {

void Zustand_zurücksetzen() {
  gOrdnerAnlegen = [](const QString& pfad) { return QDir().mkdir(pfad); };
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

}  // namespace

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

}  // namespace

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

void Zwischendateien_aufräumen(const QString& ordner, const std::function<bool()>& behalten) {
  if (ordner.isEmpty() || !Verzeichnis_vorhanden(ordner)) return;
  const QDir d(ordner);
  for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    // A lock taken over is moved aside under a temporary name of the taker with
    // ".vkstale" after it, and removed at once: a taker killed in between leaves it.
    const QString stamm = name.endsWith(QStringLiteral(".vkstale")) ? name.chopped(8) : name;
    if (!name.startsWith(u'~') || !Ist_Zwischendatei(stamm)) continue;
    const QString pfad = d.filePath(name);
    if (Ist_Verweis_Datei(pfad)) continue;
    // No file time is held against a clock: another workstation's may differ by
    // minutes. A write of a process known gone goes now; any other only once it stood
    // unchanged for the stale period while this program watched it, and `behalten`
    // still says no when it goes.
    if (Zwischendatei_Halter_beendet(stamm)) {
      QFile::remove(pfad);
    } else if (!(behalten && behalten())) {
      Datei_nachsehen(pfad, [behalten](const QString& p) {
        if (!(behalten && behalten()) && !Ist_Verweis_Datei(p)) QFile::remove(p);
      });
    }
  }
}
