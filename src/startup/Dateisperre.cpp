#include "startup/Dateisperre.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/Laufzeitfehler.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Dateikanal.h"
#include "startup/Dateitueren.h"
#include "startup/Freigabe.h"
#include "startup/Halter.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Rechte.h"

namespace {

// A lock file's attributes as the file server gives them: a file made or touched by
// anybody else (a workstation that took the lock over makes a new one, at least a stale
// period after this program last touched its own) differs in them.
struct Abdruck {
  quint64 gerät = 0, knoten = 0;
  qint64 größe = 0, geändert = 0, status = 0;
  bool operator==(const Abdruck&) const = default;
};

Abdruck Abdruck_von(const struct statx& x) {
  return Abdruck{(static_cast<quint64>(x.stx_dev_major) << 32) | x.stx_dev_minor, x.stx_ino,
                 static_cast<qint64>(x.stx_size),
                 static_cast<qint64>(x.stx_mtime.tv_sec) * 1000000000 + x.stx_mtime.tv_nsec,
                 static_cast<qint64>(x.stx_ctime.tv_sec) * 1000000000 + x.stx_ctime.tv_nsec};
}

std::optional<Abdruck> Abdruck_lesen(const QString& pfad) {
  struct statx x {};
  if (::statx(AT_FDCWD, QFile::encodeName(pfad).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC,
              STATX_BASIC_STATS, &x) != 0)
    return std::nullopt;
  if (!S_ISREG(x.stx_mode)) return std::nullopt;
  return Abdruck_von(x);
}

struct Gehalten {
  QByteArray kennung;  // what this program wrote into the lock file
  int tiefe = 0;
  double aufgefrischt = 0;
  // The file's attributes when this program last made, checked or touched it.
  std::optional<Abdruck> abdruck;
  // A look (a freshening's, the file channel's) found the file no longer this
  // program's: another workstation took it over. It stays lost until it is released.
  bool verloren = false;
};

// Locks held by this program, by path.
QHash<QString, Gehalten>& Gehaltene() {
  static QHash<QString, Gehalten> h;
  return h;
}

// When, on the monotonic clock, the first held lock is due for its next freshening
// (kDateisperreAuffrischen past its last); infinity while none is held. An earlier
// value only costs a look at the table.
double sFällig = std::numeric_limits<double>::infinity();

// What a lock file looked like when it was seen.
struct Stand {
  QByteArray inhalt;
  qint64 zeit = 0;  // modification time, nanoseconds
  qint64 größe = 0;
  bool operator==(const Stand&) const = default;
};

// How long this program has watched a foreign lock unchanged: since `seit` on the
// monotonic clock it has looked like `stand`.
struct Beobachtung {
  Stand stand;
  double seit = 0;
};
QHash<QString, Beobachtung>& Beobachtungen() {
  static QHash<QString, Beobachtung> h;
  return h;
}

// What waits for a second look: a lock (watched as the waiters watch it) or another
// file (its attributes, noted at `seit` on the monotonic clock).
struct Vorgemerkt {
  bool sperre = false;
  std::optional<Abdruck> abdruck;
  double seit = 0;
  // How long it must stand unchanged from `seit` on before it goes.
  double frist = kDateisperreVeraltet;
  std::function<void(const QString&)> wegräumen;
};
QHash<QString, Vorgemerkt>& Vorgemerkte() {
  static QHash<QString, Vorgemerkt> h;
  return h;
}

// Messages told while locks were held, shown once the last of them went.
QStringList& Nach_den_Sperren() {
  static QStringList l;
  return l;
}

const QByteArray& Eigener_Rechnerkern() { return Rechnerkern(); }

QByteArray Eigene_Kennung() { return Dateisperre_Kennung(::getpid()); }

// Opens a lock file to be read. Anybody who shares the folder can put a pipe at a lock's
// name: an open or a read that waited for a writer would hang the program for good, so
// neither waits, and a link is not followed (Unechte_Sperre_entfernen deals with both).
int Sperre_zum_Lesen_öffnen(const QString& pfad) {
  return ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

std::optional<Stand> Stand_lesen(const QString& pfad) {
  const int fd = Sperre_zum_Lesen_öffnen(pfad);
  if (fd < 0) return std::nullopt;
  Stand s;
  struct stat st {};
  if (Attribute_vom_Server(fd, &st)) {
    // No holder's lock: nothing to watch or take over.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      return std::nullopt;
    }
    s.zeit = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.größe = st.st_size;
  }
  s.inhalt = Kurz_lesen(fd);
  ::close(fd);
  return s;
}

// The identity a lock file holds, for the holder's own checks: no file time is needed.
QByteArray Inhalt(const QString& pfad) {
  const int fd = Sperre_zum_Lesen_öffnen(pfad);
  if (fd < 0) return {};
  const QByteArray r = Kurz_lesen(fd);
  ::close(fd);
  return r;
}

bool Halter_beendet(const QByteArray& inhalt) { return Dateisperre_Halterstand(inhalt) == Halterstand::Beendet; }

// How long a lock seen as `s` must stand unchanged before it counts as left behind: an
// empty one names no holder (one that ended between making it and writing it).
double Frist(const Stand& s) { return s.inhalt.isEmpty() ? kLeereSperreVeraltet : kDateisperreVeraltet; }

// Whether the lock seen as `s` was left behind by a holder that went away.
bool Verlassen(const QString& pfad, const Stand& s) {
  if (Halter_beendet(s.inhalt)) return true;
  const double jetzt = uhr::monoton();
  auto it = Beobachtungen().find(pfad);
  if (it == Beobachtungen().end() || !(it->stand == s)) {
    Beobachtungen().insert(pfad, Beobachtung{s, jetzt});
    return false;
  }
  return jetzt - it->seit >= Frist(s);
}

// One look at another holder's lock (`s` what was seen, none when no lock stands
// there), the watch brought up to date.
Sperrstand Ansehen(const QString& pfad, std::optional<Stand>& s) {
  s = Stand_lesen(pfad);
  if (!s) return Sperrstand::Frei;
  const auto vorher = Beobachtungen().constFind(pfad);
  const bool neu = vorher == Beobachtungen().cend();
  const bool gleich = !neu && vorher->stand == *s;
  if (Verlassen(pfad, *s)) return Sperrstand::Verlassen;
  return neu ? Sperrstand::Neu : gleich ? Sperrstand::Unverändert : Sperrstand::Verändert;
}

// Takes a left-behind lock away: moved aside by an atomic rename, so that of several
// workstations finding it left behind only one removes it. When what was moved aside
// is not the lock that was judged (a fresh one taken in between), it is put back.
bool Übernehmen(const QString& pfad, const Stand& gesehen) {
  // A name of this machine's own (host name, process id, random part): two machines
  // taking over at once must not move their locks onto one name.
  const QString beiseite = Eigener_Zwischenname(pfad) + QStringLiteral(".vkstale");
  const QByteArray b = QFile::encodeName(beiseite);
  if (::rename(QFile::encodeName(pfad).constData(), b.constData()) != 0) return false;
  const std::optional<Stand> s = Stand_lesen(beiseite);
  Beobachtungen().remove(pfad);
  if (s && s->inhalt == gesehen.inhalt && s->zeit == gesehen.zeit) {
    ::unlink(b.constData());
    return true;
  }
  // Fails when another lock stands there already; the moved one's holder checks its
  // lock before it writes, so dropping it only shortens its protection.
  (void)!::link(b.constData(), QFile::encodeName(pfad).constData());
  ::unlink(b.constData());
  return false;
}

}  // namespace

namespace {

bool Pfad_vorhanden(const QByteArray& p) {
  struct stat st {};
  return ::lstat(p.constData(), &st) == 0;
}

// The exclusive create of a lock file. A network share does not always answer "exists"
// when another workstation made the file a moment earlier (some say "no rights", some
// "I/O error"): a failed create counts as "held by another" whenever the path stands
// there afterwards. Only a failure with the path absent, twice, is a real error.
int Exklusiv_öffnen(const QByteArray& p, int* fd, mode_t modus) {
  return Wiederholt_versuchen(
      [&] {
        *fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus);
        if (*fd >= 0) return 0;
        const int e = errno == 0 ? EIO : errno;
        return e == EEXIST || Pfad_vorhanden(p) ? EEXIST : e;
      },
      [](int fehler, int bisher) { return fehler != EEXIST && (bisher == 1 || (fehler == EINTR && bisher <= 10)); });
}

}  // namespace

namespace {

// Sperrdatei_anlegen, and the attributes of the lock file as it was made (none when
// they could not be had): one look at the file just written, before it is closed,
// gives them together with what its rights need. Attributes the close still changes
// (a share's client that sends the content only then) only make the first look read
// the file.
int Anlegen(const QString& pfad, const QByteArray& kennung, std::optional<Abdruck>* abdruck) {
  const QByteArray p = QFile::encodeName(pfad);
  // The lock takes its folder's rights; asked for by the create itself, they seldom
  // need setting afterwards.
  Sperrdateirechte rechte;
  const bool mitRechten = Sperrdatei_Rechte(pfad, rechte);
  int fd = -1;
  if (const int e = Exklusiv_öffnen(p, &fd, mitRechten ? static_cast<mode_t>(rechte.modus) : 0666); e != 0) return e;
  int fehler = 0;
  qsizetype geschrieben = 0;
  while (geschrieben < kennung.size()) {
    const ssize_t n = ::write(fd, kennung.constData() + geschrieben, static_cast<size_t>(kennung.size() - geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fehler = n < 0 ? errno : ENOSPC;
      break;
    }
    geschrieben += n;
  }
  if (fehler == 0 && (mitRechten || abdruck)) {
    struct statx x {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &x) == 0) {
      bool geändert = false;
      if (mitRechten && x.stx_gid != rechte.gruppe)
        geändert |= ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(rechte.gruppe)) == 0;
      if (mitRechten && (x.stx_mode & 07777) != rechte.modus)
        geändert |= ::fchmod(fd, static_cast<mode_t>(rechte.modus)) == 0;
      // Rights set after the look changed the file's status time.
      if (abdruck && !geändert) *abdruck = Abdruck_von(x);
    }
  }
  if (::close(fd) != 0 && fehler == 0) fehler = errno == EINTR ? 0 : errno;
  if (fehler == EEXIST) fehler = EIO;
  if (fehler != 0) {
    ::unlink(p.constData());
    if (abdruck) abdruck->reset();
  }
  return fehler;
}

}  // namespace

int Sperrdatei_anlegen(const QString& pfad, const QByteArray& kennung) { return Anlegen(pfad, kennung, nullptr); }

QByteArray Dateisperre_Kennung(qint64 pid) {
  return Eigene_Halterkennung().rechner + '|' + Eigener_Rechnerkern() + '|' + QByteArray::number(pid) + '|' +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

namespace {

// Whether the lock file is still this program's: one look at its attributes, unchanged
// since this program last made, checked or touched it; when they changed, its content
// decides (and its attributes are noted anew when it is still ours). Where the share's
// client answers looks from a cache of its own (Vergessen_vor_dem_Lesen_nötig), the
// attributes it gives may be those this program noted long after another workstation
// took the lock over, or removed it; an opening, though, is asked of the server, and a
// read of what it opened gives the server's content (at most as long as the client
// remembers the file, which cuts another's identity short but never makes it ours, nor
// a removed file readable). There the content alone decides, with no attributes asked
// or noted, and no forgetting made first: it would only have the client ask again for
// the attributes that decide nothing there.
bool Noch_unsere(const QString& pfad, Gehalten& g) {
  if (Vergessen_vor_dem_Lesen_nötig(QFileInfo(pfad).absolutePath())) {
    g.abdruck.reset();
    return Inhalt(pfad) == g.kennung;
  }
  const std::optional<Abdruck> jetzt = Abdruck_lesen(pfad);
  if (!jetzt) return false;
  if (g.abdruck && *jetzt == *g.abdruck) return true;
  if (Inhalt(pfad) != g.kennung) return false;
  g.abdruck = jetzt;
  return true;
}

void Freigeben(const QString& pfad, Gehalten g) {
  // Only our own lock: one taken over from us belongs to another now.
  if (Noch_unsere(pfad, g)) ::unlink(QFile::encodeName(pfad).constData());
}

void Ereignisschleife_frisch_halten();

void Alle_freigeben() {
  const auto alle = Gehaltene();
  Gehaltene().clear();
  for (auto it = alle.cbegin(); it != alle.cend(); ++it) Freigeben(it.key(), it.value());
  Ereignisschleife_frisch_halten();
}

void Ende_einrichten() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    std::atexit(&Alle_freigeben);
    programmende::beimEnde(&Alle_freigeben);
  });
}

void Zustand_zurücksetzen() {
  Alle_freigeben();
  Nach_den_Sperren().clear();
  Beobachtungen().clear();
  Vorgemerkte().clear();
  sFällig = std::numeric_limits<double>::infinity();
  gSperrwarten = nullptr;
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

void Zeit_setzen(const QString& pfad) { ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), nullptr, 0); }

// Freshens a lock this program has just found its own, and notes its new attributes
// where Noch_unsere compares them (it noted some when it found the lock ours).
void Frisch_machen(const QString& pfad, Gehalten& g) {
  Zeit_setzen(pfad);
  if (g.abdruck) g.abdruck = Abdruck_lesen(pfad);
}

// Freshens a held lock that is due at `jetzt`: its file time, when the file still holds
// our identity; a lock taken over from us is another's now, stays as it is and is
// marked lost.
void Fällige_auffrischen(const QString& pfad, Gehalten& g, double jetzt) {
  g.aufgefrischt = jetzt;
  if (g.verloren) return;
  if (Noch_unsere(pfad, g))
    Frisch_machen(pfad, g);
  else
    g.verloren = true;
}

// Freshens every held lock that is due at `jetzt`.
void Fällige_auffrischen(double jetzt) {
  sFällig = std::numeric_limits<double>::infinity();
  for (auto it = Gehaltene().begin(); it != Gehaltene().end(); ++it) {
    if (jetzt - it->aufgefrischt >= kDateisperreAuffrischen) Fällige_auffrischen(it.key(), *it, jetzt);
    sFällig = std::min(sFällig, it->aufgefrischt + kDateisperreAuffrischen);
  }
}

// While an event loop runs (a question, a message or a window waiting for the user),
// no file work of the program freshens its locks: a timer of the loop does, so that a
// holder that waits for its user is not taken for one that went away. Made with the
// first lock taken, in the thread of the application, it runs only while a lock is
// held: started with the first, stopped with the last, so that an idle program is not
// woken for nothing. Its pointer is never destroyed, since the locks are also released
// at the exit of the process, after the statics are gone.
void Ereignisschleife_frisch_halten() {
  static QPointer<QTimer>* const uhrwerk = new QPointer<QTimer>;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return;
  if (Gehaltene().isEmpty()) {
    if (*uhrwerk) (*uhrwerk)->stop();
    return;
  }
  if (!*uhrwerk) {
    *uhrwerk = new QTimer(app);
    (*uhrwerk)->setObjectName(QStringLiteral("Dateisperren_frisch_halten"));
    (*uhrwerk)->setInterval(500);
    QObject::connect(uhrwerk->data(), &QTimer::timeout, [] { Dateisperren_frisch_halten(); });
  }
  if (!(*uhrwerk)->isActive()) (*uhrwerk)->start();
}

}  // namespace

Haken<void(bool wartet)> gSperrwarten{"gSperrwarten"};

Sperrwarten::Sperrwarten() : mSeit(uhr::monoton()) {}

Sperrwarten::~Sperrwarten() {
  // Empty in a program without windows: then nothing was shown.
  if (mGezeigt && gSperrwarten) gSperrwarten(false);
}

void Sperrwarten::weiter() {
  if (!mGezeigt && uhr::monoton() - mSeit < kSperrwartenAnzeigen) return;
  // Empty in a program without windows (the store's workers, tests): nothing to show.
  if (!gSperrwarten) return;
  mGezeigt = true;
  gSperrwarten(true);
}

void Dateisperren_frisch_halten() {
  if (Gehaltene().isEmpty()) return;
  const double jetzt = uhr::monoton();
  if (jetzt >= sFällig) Fällige_auffrischen(jetzt);
}

Sperrstand Dateisperre_beobachten(const QString& pfad) {
  // A lock this program holds is free for it.
  if (Gehaltene().contains(pfad)) return Sperrstand::Frei;
  std::optional<Stand> s;
  return Ansehen(pfad, s);
}

// After this many seconds of waiting a waiter looks for the lock more often.
constexpr double kLangeGewartet = 0.5;

Dateisperre::Dateisperre(const QString& pfad, double wartezeit) : mPfad(pfad) {
  auto& gehalten = Gehaltene();
  if (auto it = gehalten.find(pfad); it != gehalten.end()) {
    ++it->tiefe;
    mGehalten = true;
    return;
  }
  Ende_einrichten();
  const QByteArray kennung = Eigene_Kennung();
  const double ende = uhr::monoton() + wartezeit;
  // Made at the first pause: a lock had at once is no wait.
  std::optional<Sperrwarten> warten;
  for (;;) {
    std::optional<Abdruck> abdruck;
    const int e = Anlegen(pfad, kennung, &abdruck);
    if (e == 0) {
      const double jetzt = uhr::monoton();
      gehalten.insert(pfad, Gehalten{kennung, 1, jetzt, abdruck});
      mStand = Sperrstand::Frei;
      sFällig = std::min(sFällig, jetzt + kDateisperreAuffrischen);
      Beobachtungen().remove(pfad);
      Ereignisschleife_frisch_halten();
      mGehalten = true;
      // Under the lock just had: the temporary files of whoever lost it go now.
      if (mÜbernommen) Zwischendateien_nach_Übernahme_entfernen(pfad);
      return;
    }
    if (e != EEXIST) {
      mFehler = e;
      mÜbernommen = false;
      return;
    }
    if (Unechte_Sperre_entfernen(pfad)) continue;
    // A folder where the lock belongs that could not be moved aside (no right to rename
    // in the folder) is nobody's lock and no one's to take over: the lock is refused
    // naming its path.
    if (struct stat st{}; ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
      mFehler = EISDIR;
      mÜbernommen = false;
      return;
    }
    std::optional<Stand> s;
    mStand = Ansehen(pfad, s);
    if (mStand == Sperrstand::Verlassen && Übernehmen(pfad, *s)) {
      mÜbernommen = true;
      continue;
    }
    if (uhr::monoton() >= ende) {
      mÜbernommen = false;
      return;
    }
    // A short, slightly random wait, so that waiting workstations do not retry in step;
    // shorter when the lock was released just now. Never none: a share whose cached
    // view still shows a released lock would have this loop spin without end. A holder
    // that saves again and again lets go only for a moment between its saves (each of
    // which waits for the disk): one that has waited a while looks more often, so that
    // it is not shut out until its time runs out.
    const bool lange = uhr::monoton() - (ende - wartezeit) >= kLangeGewartet;
    if (!warten) warten.emplace();
    uhr::schlafen(lange || !s ? 0.001 + 0.004 * uhr::zufall() : 0.02 + 0.03 * uhr::zufall());
    // Locks this program holds already stay fresh while it waits for this one.
    Dateisperren_frisch_halten();
    warten->weiter();
  }
}

Dateisperre::~Dateisperre() {
  if (!mGehalten) return;
  auto& gehalten = Gehaltene();
  auto it = gehalten.find(mPfad);
  if (it == gehalten.end()) return;
  if (--it->tiefe > 0) return;
  const Gehalten g = *it;
  gehalten.erase(it);
  Freigeben(mPfad, g);
  Ereignisschleife_frisch_halten();
  // Not while an error unwinds the work: its own message says what happened. A message
  // box ends nothing in the program; in tests the end of the program that a message may
  // be answered with cannot pass a destructor and is dropped.
  if (!gehalten.isEmpty() || std::uncaught_exceptions() > 0) return;
  for (const QString& text : std::exchange(Nach_den_Sperren(), {})) {
    try {
      Meldung(text);
    } catch (const ProgrammBeendet&) {
    }
  }
}

bool Dateisperre::noch_eigen() { return mGehalten && Dateisperre_noch_eigen(mPfad); }

bool Dateisperre_noch_eigen(const QString& pfad) {
  auto it = Gehaltene().find(pfad);
  if (it == Gehaltene().end() || it->verloren) return false;
  if (!Noch_unsere(pfad, *it)) {
    it->verloren = true;
    return false;
  }
  // A waiter takes a lock over only once it has seen it unchanged for the stale period:
  // one made or freshened less than kDateisperreAuffrischen ago needs no new file time.
  const double jetzt = uhr::monoton();
  if (jetzt - it->aufgefrischt >= kDateisperreAuffrischen) {
    Frisch_machen(pfad, *it);
    it->aufgefrischt = jetzt;
  }
  return true;
}

void Dateisperre::auffrischen() {
  auto it = Gehaltene().find(mPfad);
  if (!mGehalten || it == Gehaltene().end()) return;
  const double jetzt = uhr::monoton();
  if (jetzt - it->aufgefrischt < kDateisperreAuffrischen) return;
  Fällige_auffrischen(mPfad, *it, jetzt);
}

void Dateisperren_freigeben() { Alle_freigeben(); }

bool Dateisperre_gehalten(const QString& pfad) { return Gehaltene().contains(pfad); }

QString Verlorene_Dateisperre() {
  QString erste;
  for (auto it = Gehaltene().cbegin(); it != Gehaltene().cend(); ++it)
    if (it->verloren && (erste.isEmpty() || it.key() < erste)) erste = it.key();
  return erste;
}

QByteArray Dateisperre_Halter(qint64 pid) {
  const QByteArray k = Dateisperre_Kennung(pid);
  return k.left(k.lastIndexOf('|'));
}

bool Dateisperre_Halter_beendet(const QByteArray& kennung) { return Halter_beendet(kennung); }

Halterstand Dateisperre_Halterstand(const QByteArray& kennung) {
  const std::optional<Halterkennung> h = Halterkennung_lesen(kennung);
  if (!h) return Halterstand::Unbestimmt;
  return Halter_einschätzen(*h, Eigene_Halterkennung(), kennung.count('|') == 3);
}

bool Dateisperre_von(const QString& pfad, const QByteArray& halter) {
  if (halter.isEmpty()) return false;
  const QByteArray inhalt = Inhalt(pfad);
  return inhalt.startsWith(halter + '|') && inhalt.count('|') == 3;
}

namespace {

// A lock only cleared, not wanted: its clean-up is made under it all the same, had for
// that moment (the temporary files of a workstation that took it in between are that
// one's own, and stay).
void Nach_Übernahme_aufräumen(const QString& pfad) {
  const Dateisperre kurz(pfad, 0);
  // One that took it over itself has cleaned up already.
  if (kurz.gehalten() && !kurz.übernommen()) Zwischendateien_nach_Übernahme_entfernen(pfad);
}

// The event loop's second look, due once the earliest noted file has stood for the
// stale period. One timer at a time; none without an application in this thread.
void Nachschau_planen() {
  static QPointer<QTimer>* const uhrwerk = new QPointer<QTimer>;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread() || Vorgemerkte().isEmpty()) return;
  double frühestens = std::numeric_limits<double>::infinity();
  for (const Vorgemerkt& v : std::as_const(Vorgemerkte())) frühestens = std::min(frühestens, v.seit + v.frist);
  const double bis = frühestens - uhr::monoton();
  if (!*uhrwerk) {
    *uhrwerk = new QTimer(app);
    (*uhrwerk)->setObjectName(QStringLiteral("Nachschau"));
    (*uhrwerk)->setSingleShot(true);
    QObject::connect(uhrwerk->data(), &QTimer::timeout, [] { Nachschau_jetzt(); });
  }
  // A little past the period, so that the look finds it passed.
  (*uhrwerk)->start(static_cast<int>(std::clamp(bis, 0.0, 3600.0) * 1000.0) + 250);
}

// Notes a watched lock for the second look, due when its period would end.
void Sperre_vormerken(const QString& pfad) {
  const Beobachtung b = Beobachtungen().value(pfad);
  Vorgemerkte().insert(pfad, Vorgemerkt{true, std::nullopt, b.seit, Frist(b.stand), nullptr});
}

}  // namespace

void Verlassene_Sperre_nachsehen(const QString& pfad) {
  if (Gehaltene().contains(pfad)) return;
  // A pipe, a link or a folder is nobody's lock: set aside now.
  if (Unechte_Sperre_entfernen(pfad)) return;
  std::optional<Stand> s;
  // Its holder known gone (a process of this kernel), or watched unchanged long enough
  // already: taken away now, as a waiter would.
  if (Ansehen(pfad, s) == Sperrstand::Verlassen) {
    if (s && Übernehmen(pfad, *s)) {
      Nach_Übernahme_aufräumen(pfad);
      return;
    }
  }
  if (!s) return;
  Sperre_vormerken(pfad);
  Nachschau_planen();
}

void Datei_nachsehen(const QString& pfad, std::function<void(const QString&)> wegräumen) {
  const std::optional<Abdruck> a = Abdruck_lesen(pfad);
  if (!a) return;
  Vorgemerkte().insert(pfad, Vorgemerkt{false, a, uhr::monoton(), kDateisperreVeraltet, std::move(wegräumen)});
  Nachschau_planen();
}

void Nachschau_jetzt() {
  const double jetzt = uhr::monoton();
  const QHash<QString, Vorgemerkt> alle = Vorgemerkte();
  for (auto it = alle.cbegin(); it != alle.cend(); ++it) {
    const QString& pfad = it.key();
    if (it->sperre) {
      if (Gehaltene().contains(pfad)) {
        Vorgemerkte().remove(pfad);
        continue;
      }
      std::optional<Stand> s;
      const Sperrstand stand = Ansehen(pfad, s);
      if (stand == Sperrstand::Frei) {
        Vorgemerkte().remove(pfad);
      } else if (stand == Sperrstand::Verlassen) {
        Vorgemerkte().remove(pfad);
        if (Übernehmen(pfad, *s)) Nach_Übernahme_aufräumen(pfad);
      } else {
        // Its holder is at work (watched anew, until it lets the lock go), or not yet
        // watched long enough: looked at again when its period would end.
        Sperre_vormerken(pfad);
      }
      continue;
    }
    const std::optional<Abdruck> a = Abdruck_lesen(pfad);
    if (!a) {
      Vorgemerkte().remove(pfad);
    } else if (*a != *it->abdruck) {
      Vorgemerkte()[pfad] = Vorgemerkt{false, a, jetzt, it->frist, it->wegräumen};
    } else if (jetzt - it->seit >= it->frist) {
      Vorgemerkte().remove(pfad);
      if (it->wegräumen) it->wegräumen(pfad);
    }
  }
  Nachschau_planen();
}

bool Nachschau_offen() { return !Vorgemerkte().isEmpty(); }

QStringList Gehaltene_Dateisperren() { return Gehaltene().keys(); }

bool Unechte_Sperre_entfernen(const QString& pfad) {
  const QByteArray p = QFile::encodeName(pfad);
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0 || S_ISREG(st.st_mode)) return false;
  // Moved aside first: when another workstation removed the same link and took a
  // real lock in between, that lock is what was moved, and it goes back.
  const QByteArray beiseite =
      QFile::encodeName(pfad + u'.' + QString::number(::getpid()) + u'.' +
                        QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".vkstale"));
  if (::rename(p.constData(), beiseite.constData()) != 0) return false;
  if (::lstat(beiseite.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    (void)!::link(beiseite.constData(), p.constData());
    ::unlink(beiseite.constData());
    return false;
  }
  // A link goes itself, whatever it points to; its target is never touched.
  const bool weg = S_ISDIR(st.st_mode) ? ::rmdir(beiseite.constData()) == 0 : ::unlink(beiseite.constData()) == 0;
  if (weg) {
    Beobachtungen().remove(pfad);
    Sperrverweis_gemeldet(pfad);
    return true;
  }
  // A folder with something in it is not the program's to delete: it stays, under a
  // name that says where it stood.
  const QString bleibe = Beiseite_Name(pfad);
  if (!S_ISDIR(st.st_mode) || ::rename(beiseite.constData(), QFile::encodeName(bleibe).constData()) != 0) {
    (void)!::rename(beiseite.constData(), p.constData());
    return false;
  }
  Beobachtungen().remove(pfad);
  Beiseite_gestellt_melden(pfad, bleibe);
  return true;
}

QString Beiseite_Name(const QString& pfad) {
  return pfad + QStringLiteral(".beiseite-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void Beiseite_gestellt_melden(const QString& pfad, const QString& beiseite) {
  const QString text = QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                       QStringLiteral(" ist keine gewöhnliche Datei. Sie wurde nicht gelöscht, sondern in ") +
                       ShowPfad(beiseite, 100) + QStringLiteral(" umbenannt.");
  Verwalterzeile_gemeldet(text);
  // Other workstations wait for the locks held while the user reads: the message waits
  // for the last of them to go, or is held with the messages of the work that holds them.
  if (Gehaltene().isEmpty() || Meldungen_aufgeschoben())
    Meldung(text);
  else
    Nach_den_Sperren() << text;
}

void Dateisperre_Fehler(const QString& pfad, int fehlernummer) {
  int nummer = fehler::kPfadZugriffsfehler;
  switch (fehlernummer) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      nummer = 61;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      nummer = fehler::kZugriffVerweigert;
      break;
    case ENOENT:
    case ENOTDIR:
      nummer = fehler::kPfadNichtGefunden;
      break;
    default:
      break;
  }
  gOffeneDatei = pfad;
  fehler::auslösen(nummer);
}
