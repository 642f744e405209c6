#include "startup/Halter.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>
#include <cerrno>
#include <ctime>

namespace {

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

}  // namespace

Halterstand Halter_einschätzen(const Halterkennung& halter, const Halterkennung& eigen, bool eigeneIstRest) {
  const auto boot = [](const QByteArray& kern) { return kern.left(kern.indexOf('/')); };
  if (halter.rechner != eigen.rechner || boot(halter.kern).isEmpty() || boot(eigen.kern).isEmpty() ||
      halter.kern != eigen.kern || halter.pid <= 0)
    return Halterstand::Unbestimmt;
  if (halter.pid == eigen.pid) return eigeneIstRest ? Halterstand::Beendet : Halterstand::Lebt;
  return ::kill(static_cast<pid_t>(halter.pid), 0) != 0 && errno == ESRCH ? Halterstand::Beendet : Halterstand::Lebt;
}

Halterkennung Eigene_Halterkennung() {
  return Halterkennung{QSysInfo::machineHostName().toUtf8().replace('|', '_'), Rechnerkern(), ::getpid()};
}

std::optional<Halterkennung> Halterkennung_lesen(const QByteArray& kennung) {
  const QList<QByteArray> teile = kennung.split('|');
  if (teile.size() != 4 && teile.size() != 3) return std::nullopt;
  bool ok = false;
  const qint64 pid = teile[2].toLongLong(&ok);
  return Halterkennung{teile[0], teile[1], ok ? pid : 0};
}

bool Ist_Zwischendatei(const QString& name) { return name.endsWith(kZwischenEndung); }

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

bool Zwischenname_möglich(const QString& ziel) {
  // The longest name Zwischenname gives: "~", the name, ".", the host name, ".", the
  // process number, ".", the kernel's ten characters, ".", up to seven characters of the
  // random number, the ending.
  const QByteArray name = QFile::encodeName(QFileInfo(ziel).fileName());
  return name.size() + 2 + 17 + 10 + 11 + 1 + 7 + kZwischenEndung.size() <= NAME_MAX;
}

QByteArray Kurz_lesen(int fd) {
  QByteArray r;
  char puffer[512];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    r.append(puffer, n);
    if (static_cast<size_t>(n) < sizeof puffer || r.size() >= 4096) break;
  }
  return r;
}

std::optional<Prozessstand> Prozessstand_lesen(qint64 pid) {
  const int fd = ::open(("/proc/" + QByteArray::number(pid) + "/stat").constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const QByteArray zeile = Kurz_lesen(fd);
  ::close(fd);
  // The name in parentheses may hold anything: the fields are counted after its end.
  const qsizetype klammer = zeile.lastIndexOf(')');
  if (klammer < 0) return std::nullopt;
  const QList<QByteArray> felder = zeile.mid(klammer + 2).split(' ');
  // From the state (field 3 of the line) on: the start time is field 22.
  if (felder.size() < 20 || felder[0].isEmpty()) return std::nullopt;
  bool ok = false;
  const qint64 ticks = felder[19].toLongLong(&ok);
  const long proSekunde = ::sysconf(_SC_CLK_TCK);
  timespec wand{};
  timespec boot{};
  if (!ok || proSekunde <= 0 || ::clock_gettime(CLOCK_REALTIME, &wand) != 0 ||
      ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
    return std::nullopt;
  const qint64 bootAufWand =
      (static_cast<qint64>(wand.tv_sec) - boot.tv_sec) * 1000000000 + (wand.tv_nsec - boot.tv_nsec);
  const char zustand = felder[0].at(0);
  const qint64 seitBoot = ticks / proSekunde * 1000000000 + ticks % proSekunde * 1000000000 / proSekunde;
  return Prozessstand{bootAufWand + seitBoot, !QByteArrayView("TtZXx").contains(zustand)};
}
