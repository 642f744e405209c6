#include "store/Sperrdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QUuid>
#include <cerrno>

#include "platform/Cp1252.h"
#include "platform/Programmende.h"
#include "platform/Zustand.h"
#include "startup/Dateizugriff.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Ordnerarbeit.h"

QString gSperrmeldung;
QString gSperrzeit;

namespace {
void Zustand_zurücksetzen() {
  gSperrmeldung.clear();
  gSperrzeit.clear();
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// A lock is a line or four; anything far larger is none, and is not read whole.
constexpr qsizetype kHöchstgröße = 64 * 1024;

// The bytes at `pfad`, never through a link and never more than kHöchstgröße + 1: nothing
// when no plain file stands there.
std::optional<QByteArray> Roh_lesen(const QByteArray& pfad) {
  const int fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  QByteArray r(kHöchstgröße + 1, '\0');
  qsizetype gelesen = 0;
  while (gelesen < r.size()) {
    const ssize_t n = ::read(fd, r.data() + gelesen, static_cast<size_t>(r.size() - gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    gelesen += n;
  }
  ::close(fd);
  r.truncate(gelesen);
  return r;
}

// Puts the whole file `zwischen` in place at `ziel` without ever replacing what stands
// there: a hard link, which fails when the name is taken; on a share that makes no hard
// links the name is first taken by an exclusive create, then the file renamed over that
// empty file of its own. 0 when done, EEXIST when a lock stands, else the errno.
int Einsetzen(const QByteArray& zwischen, const QByteArray& ziel) {
  if (::link(zwischen.constData(), ziel.constData()) == 0) return 0;
  const int fehler = errno;
  if (fehler != EPERM && fehler != ENOTSUP && fehler != EOPNOTSUPP && fehler != ENOSYS && fehler != EMLINK)
    return fehler;
  const int fd = ::open(ziel.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  if (::rename(zwischen.constData(), ziel.constData()) == 0) return 0;
  const int e = errno;
  ::unlink(ziel.constData());
  return e;
}

// Whether a lock that stands may be replaced by the settings dialog of this user: its
// own lock, the repair's, or one that is no lock at all. A step's never.
bool Ersetzbar(const Sperrinhalt& s) {
  if (!s.schritt.isEmpty()) return false;
  if (!s.gültig || !s.störung.isEmpty()) return true;
  return s.inhaber.compare(gBenutzername, Qt::CaseInsensitive) == 0;
}
}  // namespace

QString Sperrdatei_Pfad() { return gDatenordner + QStringLiteral("Lockfile.txt"); }

Sperrinhalt Sperrinhalt_deuten(const QByteArray& roh) {
  Sperrinhalt s;
  s.roh = roh;
  if (roh.size() > kHöchstgröße) return s;
  QList<QByteArray> zeilen = roh.split('\n');
  if (zeilen.size() > 1 && zeilen.last().isEmpty()) zeilen.removeLast();
  QStringList z;
  for (QByteArray& zeile : zeilen) {
    if (zeile.endsWith('\r')) zeile.chop(1);
    z << cp1252::dekodieren(zeile);
  }
  s.zeilen = roh.isEmpty() ? 0 : static_cast<int>(z.size());
  const QString erste = z.value(0);
  const qsizetype trenner = erste.indexOf(u'|');
  s.gültig = trenner >= 0;
  if (s.gültig) {
    s.text = erste.left(trenner);
    s.inhaber = erste.mid(trenner + 1);
    if (const qsizetype i = s.inhaber.indexOf(u'|'); i >= 0) {
      s.anzeigename = s.inhaber.mid(i + 1);
      s.inhaber = s.inhaber.left(i);
    }
  }
  s.störung = z.value(1);
  s.zeit = z.value(2);
  s.schritt = z.value(3).trimmed();
  return s;
}

std::optional<Sperrinhalt> Sperrdatei_lesen() {
  if (gDatenordner.isEmpty()) return std::nullopt;
  const std::optional<QByteArray> roh = Roh_lesen(QFile::encodeName(Sperrdatei_Pfad()));
  if (!roh) return std::nullopt;
  return Sperrinhalt_deuten(*roh);
}

bool Sperrdatei_entfernen_wenn(const QByteArray& roh) {
  const QByteArray pfad = QFile::encodeName(Sperrdatei_Pfad());
  // Moved aside under a name of this program's own first, and looked at there: a lock
  // another wrote in the moment between the look and the removal is put back.
  const QByteArray beiseite = QFile::encodeName(Eigener_Zwischenname(Sperrdatei_Pfad()));
  if (::rename(pfad.constData(), beiseite.constData()) != 0) {
    struct stat st {};
    return ::lstat(pfad.constData(), &st) != 0 && errno == ENOENT;
  }
  const std::optional<QByteArray> jetzt = Roh_lesen(beiseite);
  if (jetzt && *jetzt == roh) {
    ::unlink(beiseite.constData());
    return true;
  }
  if (!jetzt) {
    // No plain file (put there in the moment between): back where it stood.
    (void)!::rename(beiseite.constData(), pfad.constData());
    return false;
  }
  // Fails when yet another lock stands there now: that one stays, the moved one goes.
  (void)!::link(beiseite.constData(), pfad.constData());
  ::unlink(beiseite.constData());
  return false;
}

int Sperrdatei_neu_anlegen(const QStringList& zeilen) {
  QByteArray inhalt;
  for (const QString& z : zeilen) inhalt += cp1252::kodieren(z) + "\r\n";
  // Written whole and on disk beside its place first, then put there without replacing
  // what stands there.
  const QString zwischen = Zwischendatei_schreiben(Sperrdatei_Pfad(), inhalt);
  if (zwischen.isEmpty()) return EIO;
  const QByteArray z = QFile::encodeName(zwischen);
  const int fehler = Einsetzen(z, QFile::encodeName(Sperrdatei_Pfad()));
  ::unlink(z.constData());
  return fehler;
}

QString Sperrzeile(const QString& sperrtext) {
  const QString name = Name_zu_BenutzerID(gBenutzername);
  return sperrtext + u'|' + gBenutzername + (name.isEmpty() ? QString() : u'|' + name);
}

bool Sperrdatei_anlegen(const QString& sperrtext, const QString& schritt) {
  try {
    QStringList zeilen{Sperrzeile(sperrtext)};
    if (!schritt.isEmpty()) zeilen << QString() << QString() << schritt;
    // A lock that stands meanwhile is looked at: this user's own is replaced, another's
    // stays. Twice at most: a third lock in the moment between is another's.
    for (int versuch = 0; versuch < 3; ++versuch) {
      const int e = Sperrdatei_neu_anlegen(zeilen);
      if (e == 0) {
        gSperrmeldung = sperrtext;
        return true;
      }
      if (e != EEXIST) return false;
      const std::optional<Sperrinhalt> steht = Sperrdatei_lesen();
      if (!steht) {
        struct stat st {};
        // A link or folder in its place is no one's lock; the lock check removes it.
        if (::lstat(QFile::encodeName(Sperrdatei_Pfad()).constData(), &st) == 0) return false;
        continue;
      }
      if (!schritt.isEmpty() || !Ersetzbar(*steht)) return false;
      Sperrdatei_entfernen_wenn(steht->roh);
    }
  } catch (const ProgrammBeendet&) {
    throw;
  } catch (...) {
    FVerwerfen();
  }
  return false;
}

bool Sperrdatei_entfernen() {
  const std::optional<Sperrinhalt> steht = Sperrdatei_lesen();
  if (steht) {
    // A step's lock goes with its step, never from the settings dialog.
    if (!steht->schritt.isEmpty()) return false;
    Sperrdatei_entfernen_wenn(steht->roh);
  } else {
    Löschen(Sperrdatei_Pfad());
  }
  if (Datei_vorhanden(Sperrdatei_Pfad())) return false;
  gSperrmeldung.clear();
  return true;
}

void Sperrdatei_des_Schritts_entfernen(const QString& kennung) {
  if (kennung.isEmpty()) return;
  const std::optional<Sperrinhalt> steht = Sperrdatei_lesen();
  if (!steht || steht->schritt != kennung) return;
  if (Sperrdatei_entfernen_wenn(steht->roh)) gSperrmeldung.clear();
}

bool Verwaiste_Programmsperre_aufheben() {
  const std::optional<Sperrinhalt> steht = Sperrdatei_lesen();
  if (!steht || steht->schritt.isEmpty()) return false;
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (a && a->art != Ordnerart::Keine && a->art != Ordnerart::Unlesbar && !a->unvollendbar &&
      a->kennung == steht->schritt)
    return false;
  if (!Sperrdatei_entfernen_wenn(steht->roh)) return false;
  gSperrmeldung.clear();
  return true;
}
