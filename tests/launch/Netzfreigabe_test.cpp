// Two machines on one data folder over a network file system, as a site runs them: one
// temporary folder served by a local SSH server and mounted twice with sshfs and its
// default caching (listings and file attributes cached for seconds), each mount
// standing for one machine; the second machine's processes run in a process-id
// namespace of their own, so process ids mean nothing across the two (the share and its
// mounts: common/Sshfs_Freigabe.h). Needs root, FUSE, sshfs and the SSH server; skipped
// with the reason where one is missing.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/Arbeitsplatzprozess.h"
#include "common/Sshfs_Freigabe.h"
#include "common/Testumgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "store/Sicherung.h"
#include "store/Stammdatensperre.h"
#include "store/Stammdatenstand.h"

namespace {

QString Bin(const QString& name) { return QStringLiteral(VELKORA_BIN_DIR "/") + name; }

// The codes the month helper writes for its save j.
QString Codes(int j) {
  QString s = QStringLiteral("1");
  for (int v = j; v > 0; v /= 5) s += QChar(u'1' + v % 5);
  return s.leftJustified(31, u' ');
}

// sshfs with every cache off, as the README recommends for a shared data folder.
const QStringList kOhneZwischenspeicher = {QStringLiteral("dir_cache=no"), QStringLiteral("attr_timeout=0"),
                                           QStringLiteral("entry_timeout=0"), QStringLiteral("negative_timeout=0")};

// One process of one machine and what it printed.
struct Maschinenprozess {
  std::unique_ptr<QProcess> p;
  int nummer = -1;  // the helper's number (its users w<nummer>u0..u4)
  bool getötet = false;
};

class Netzfreigabe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root (FUSE mounts, process-id namespaces)";
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) GTEST_SKIP() << "no /dev/fuse";
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
      GTEST_SKIP() << "unshare is not installed (tools/setup.sh test installs it)";
    if (Ausführen(QStringLiteral("unshare"), {QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("true")}) != 0)
      GTEST_SKIP() << "process-id namespaces are not available";
    ASSERT_TRUE(mTmp.isValid());
    const QString t = mTmp.path() + u'/';
    mFreigabe = t + QStringLiteral("freigabe/");
    QDir().mkpath(mFreigabe);
    if (const QString fehlt = mSshfs.starten(mFreigabe, t); !fehlt.isEmpty()) GTEST_SKIP() << qPrintable(fehlt);
    for (int m = 1; m <= 2; ++m) {
      QString fehler;
      mMount[m - 1] = einhängen(QStringLiteral("m%1").arg(m), {}, fehler);
      if (mMount[m - 1].isEmpty()) GTEST_SKIP() << "sshfs mount failed: " << qPrintable(fehler);
    }
  }

  // Mounts the share once more at the test's folder `name` with sshfs's options
  // `optionen` (empty: its default caching); the mount point with a slash after it, or
  // empty with what sshfs and the server said.
  QString einhängen(const QString& name, const QStringList& optionen, QString& fehler) {
    return mSshfs.einhängen(mTmp.path() + u'/' + name, optionen, fehler);
  }

  void TearDown() override {
    for (Maschinenprozess& a : mAlle)
      if (a.p && a.p->state() != QProcess::NotRunning) {
        a.p->kill();
        a.p->waitForFinished(5000);
      }
    for (const auto& p : mSchleifen)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }

  // Starts a program as a process of machine 1 or 2 (the second in its own process-id
  // namespace; killing it kills what it runs).
  std::unique_ptr<QProcess> starten(int maschine, const QString& programm, const QStringList& argumente,
                                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    if (maschine == 2) {
      p->setProgram(QStringLiteral("unshare"));
      p->setArguments(
          QStringList{QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("--kill-child=SIGKILL"), programm} +
          argumente);
    } else {
      p->setProgram(programm);
      p->setArguments(argumente);
    }
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }

  // Sends a signal to the program a process of `maschine` runs (on machine 2 the child
  // that unshare started in the namespace).
  static void signalisieren(QProcess& p, int maschine, int signal) {
    qint64 pid = p.processId();
    if (maschine == 2) {
      QFile kinder(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
      for (int i = 0; i < 100; ++i) {
        if (kinder.open(QIODevice::ReadOnly)) {
          const qint64 kind = kinder.readAll().trimmed().split(' ').value(0).toLongLong();
          kinder.close();
          if (kind > 0) {
            pid = kind;
            break;
          }
        }
        QThread::msleep(50);
      }
    }
    ::kill(static_cast<pid_t>(pid), signal);
  }

  // A month writer of machine `maschine` on the data folder "Data" of the share.
  // `umgebung`: further variables of the helper ("NAME=value").
  Maschinenprozess& schreiber(int maschine, int nummer, int anzahl, const QString& heute, int verdichten,
                              const QStringList& umgebung = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELKORA_VERDICHTEN"), QString::number(verdichten));
    for (const QString& e : umgebung) env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    Maschinenprozess a;
    a.nummer = nummer;
    a.p = starten(maschine, Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                  {mMount[maschine - 1] + QStringLiteral("Data/"), QStringLiteral("netz"), QString::number(nummer),
                   QStringLiteral("24"), QString::number(anzahl), heute},
                  env);
    mAlle.push_back(std::move(a));
    return mAlle.back();
  }

  // A helper of machine `maschine` that runs `modus` over and over on the share's data
  // folder until schleifen_beenden: "pruefen" the start's month check, "sichern" a
  // backup, each read back for the month.
  void schleife(int maschine, const QString& modus, const QString& heute) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELKORA_STOPP"), mTmp.path() + QStringLiteral("/stopp"));
    mSchleifen.push_back(starten(maschine, Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                                 {mMount[maschine - 1] + QStringLiteral("Data/"), modus, QStringLiteral("0"),
                                  QStringLiteral("1"), QStringLiteral("1"), heute},
                                 env));
  }
  // Stops the loops: each ran at least once, none ended otherwise than with 0 (no start
  // ended, every backup held the month).
  void schleifen_beenden(const char* phase) {
    schreiben(mTmp.path() + QStringLiteral("/stopp"), "stopp");
    for (const auto& p : mSchleifen) {
      ASSERT_TRUE(p->waitForFinished(120000)) << phase;
      const QByteArray aus = p->readAllStandardOutput();
      EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << phase;
      EXPECT_EQ(p->exitCode(), 0) << phase << ": " << aus.constData() << p->readAllStandardError().constData();
      EXPECT_TRUE(aus.startsWith("geprueft ") || (aus.startsWith("gesichert ") && aus.contains(" ohne Monat 0\n")))
          << phase << ": " << aus.constData();
    }
    mSchleifen.clear();
    QFile::remove(mTmp.path() + QStringLiteral("/stopp"));
  }
  // Every file of month 2603 on the share begins with the month's header.
  void kopf_in_jeder_Version(const char* phase) {
    const QString daten = mFreigabe + QStringLiteral("Data/");
    for (const QString& v : Dateiliste(daten, QStringLiteral("2603*Data.dat")))
      EXPECT_EQ(dekodierteZeilen(daten + v).value(0).toStdString(), "[2603]")
          << phase << ": " << qPrintable(v) << " has no header";
  }

  // Waits for every writer; none may end otherwise than normally with 0, unless it was
  // killed. Then every save a writer reported done stands in the newest version of the
  // month (as the server holds it): each save has a user of its own, whose line is
  // that save's.
  void prüfen(const char* phase) {
    QHash<QString, int> gemeldet;  // user -> the save reported done
    for (Maschinenprozess& a : mAlle) {
      if (!a.p) continue;
      ASSERT_TRUE(a.p->state() == QProcess::NotRunning || a.p->waitForFinished(300000)) << phase;
      const QString aus = QString::fromUtf8(a.p->readAllStandardOutput());
      const QString fehler = QString::fromUtf8(a.p->readAllStandardError());
      if (!a.getötet) {
        EXPECT_EQ(a.p->exitStatus(), QProcess::NormalExit) << phase << " writer " << a.nummer;
        EXPECT_EQ(a.p->exitCode(), 0) << phase << " writer " << a.nummer << ": " << qPrintable(fehler);
      }
      for (const QString& z : aus.split(u'\n', Qt::SkipEmptyParts)) {
        if (!z.startsWith(QStringLiteral("ok "))) continue;
        const int j = z.mid(3).toInt();
        gemeldet[QStringLiteral("w%1s%2").arg(a.nummer).arg(j)] = j;
      }
    }
    const QString daten = mFreigabe + QStringLiteral("Data/");
    QStringList versionen = Dateiliste(daten, QStringLiteral("2603*Data.dat"));
    ASSERT_FALSE(versionen.isEmpty()) << phase;
    versionen.sort();
    QHash<QString, QString> letzte;
    for (const QString& z : dekodierteZeilen(daten + versionen.last()))
      if (z.startsWith(QStringLiteral("A:"))) letzte[z.section(u':', 1, 1)] = z.section(u':', 2);
    QHash<QString, int> nachCodes;
    for (int j = 0; j < 2000; ++j) nachCodes.insert(Codes(j), j);
    int verloren = 0;
    for (auto it = gemeldet.cbegin(); it != gemeldet.cend(); ++it) {
      const int steht = nachCodes.value(letzte.value(it.key()), -1);
      if (steht < it.value()) ++verloren;
      EXPECT_GE(steht, it.value()) << phase << ": " << qPrintable(it.key()) << " lost its save " << it.value();
    }
    EXPECT_EQ(verloren, 0) << phase << ", of " << gemeldet.size() << " users";
    EXPECT_FALSE(gemeldet.isEmpty()) << phase << ": no save went through";
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("~2603.vklock"))) << phase;
    mAlle.clear();
  }

  QTemporaryDir mTmp;
  // Machine 2 appends a line to a month machine 1 (at the mount `eins`) has looked at;
  // machine 1 then compacts it.
  void umschreiben_nach_dem_Anhängen(const QString& eins) {
    const QString daten = mFreigabe + QStringLiteral("Data/");
    QDir().mkpath(daten);
    const QString m1 = eins + QStringLiteral("Data/");
    const QString m2 = mMount[1] + QStringLiteral("Data/");
    const QString name = QStringLiteral("2603 260310 Data.dat");
    // A loop like the others: the tear-down stops it however the test ends.
    mSchleifen.push_back(starten(
        1, QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("exec 3>>'%1laufend.txt'; while :; do printf x >&3; done").arg(eins)}));
    for (int runde = 0; runde < 5; ++runde) {
      schreiben(daten + name, kodiert({QStringLiteral("[2603]"), QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx"),
                                       QStringLiteral("A:w0u1:") + Codes(1)}));
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(m1 + name).constData(), &st), 0);
      QString aus;
      ASSERT_EQ(Ausführen(Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                          {m2, QStringLiteral("anhaengen"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("260310")},
                          &aus),
                0)
          << qPrintable(aus);
      ASSERT_EQ(Ausführen(Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                          {m1, QStringLiteral("kompaktieren"), QStringLiteral("0"), QStringLiteral("2"),
                           QStringLiteral("1"), QStringLiteral("260310")},
                          &aus),
                0)
          << qPrintable(aus);
      const QStringList versionen = Dateiliste(daten, QStringLiteral("2603*Data.dat"));
      ASSERT_EQ(versionen, QStringList{name});
      const QStringList zeilen = dekodierteZeilen(daten + name);
      EXPECT_TRUE(zeilen.contains(QStringLiteral("A:w1u0:") + Codes(0)))
          << "round " << runde << ": " << qPrintable(zeilen.join(u'|'));
      EXPECT_TRUE(zeilen.contains(QStringLiteral("A:w0u1:") + Codes(1))) << "round " << runde;
    }
  }

  // Unmounted and stopped before the temporary folder goes.
  Sshfs_Freigabe mSshfs;
  QString mFreigabe;
  QString mMount[2];
  std::vector<Maschinenprozess> mAlle;
  std::vector<std::unique_ptr<QProcess>> mSchleifen;
};

constexpr int kSpeicherungen = 200;

TEST_F(Netzfreigabe, ZweiMaschinenVerlierenNichtsHaltenNichtAnUndRichtenDenOrdnerEinmalEin) {
  QDir().mkpath(mFreigabe + QStringLiteral("Data"));
  // 4 + 4 writers, appends mixed with compactions, all on one date.
  for (int i = 0; i < 8; ++i) schreiber(1 + i % 2, i, kSpeicherungen, QStringLiteral("260310"), 5);
  ASSERT_NO_FATAL_FAILURE(prüfen("mixed"));

  // Every save a rewrite: each writer has a date of its own.
  for (int i = 0; i < 8; ++i) schreiber(1 + i % 2, i, kSpeicherungen / 4, QStringLiteral("2603%1").arg(11 + i), 0);
  ASSERT_NO_FATAL_FAILURE(prüfen("rewrites"));

  // Writers of machine 1 killed again and again while machine 2 saves; machine 1's
  // next writer takes the lock of a killed one over at once (its process is gone).
  for (int i = 0; i < 4; ++i) schreiber(2, 8 + i, kSpeicherungen / 2, QStringLiteral("260318"), 7);
  for (int runde = 0; runde < 6; ++runde) {
    std::vector<size_t> opfer;
    for (int i = 0; i < 2; ++i) {
      schreiber(1, 12 + 2 * runde + i, kSpeicherungen, QStringLiteral("260318"), 3);
      opfer.push_back(mAlle.size() - 1);
    }
    QThread::msleep(300 + QRandomGenerator::global()->bounded(700));
    for (size_t k : opfer) {
      ::kill(static_cast<pid_t>(mAlle[k].p->processId()), SIGKILL);
      mAlle[k].getötet = true;
    }
  }
  // The lock of the last writer killed is taken over by the next one on its machine,
  // also when machine 2's writers were done before it.
  schreiber(1, 24, 5, QStringLiteral("260318"), 0);
  ASSERT_NO_FATAL_FAILURE(prüfen("kills"));

  // 4 first starts of the real program on an empty data folder at once, two on each
  // machine: the folder is set up once, every start goes on to its main window, and
  // none leaves the start repair's lock behind.
  const QString inst = mTmp.path() + QStringLiteral("/Programm/");
  QDir().mkpath(inst);
  ASSERT_TRUE(QFile::copy(Bin(QStringLiteral("velkora")), inst + QStringLiteral("velkora")));
  ASSERT_TRUE(QFile::copy(Bin(QStringLiteral("VelkoraFtg.dat")), inst + QStringLiteral("VelkoraFtg.dat")));
  QFile::setPermissions(inst + QStringLiteral("velkora"), QFile::permissions(Bin(QStringLiteral("velkora"))));
  QDir().mkpath(mFreigabe + QStringLiteral("Neu"));
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < 4; ++i) {
    const QString temp = mTmp.path() + QStringLiteral("/Temp%1").arg(i);
    QDir().mkpath(temp);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TEMP"), temp);
    env.insert(QStringLiteral("USERNAME"), QStringLiteral("start%1").arg(i));
    env.remove(QStringLiteral("ProgramFiles"));
    starts.push_back(
        starten(1 + i % 2, inst + QStringLiteral("velkora"),
                {QStringLiteral("/d:150326"), QStringLiteral("/path:") + mMount[i % 2] + QStringLiteral("Neu"),
                 QStringLiteral("/nowelcomescreen")},
                env));
  }
  const QString neu = mFreigabe + QStringLiteral("Neu/Data/");
  // Each start has come through to its main window when its user's settings are saved
  // at the end, which only the main window's unload does.
  QThread::msleep(8000);
  for (int i = 0; i < 4; ++i) signalisieren(*starts[i], 1 + i % 2, SIGTERM);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(starts[i]->waitForFinished(30000));
    EXPECT_EQ(starts[i]->exitCode(), 0) << "start " << i << ": " << starts[i]->readAllStandardError().constData();
    EXPECT_TRUE(QFile::exists(neu + QStringLiteral("IniFiles/Velkora_start%1.ini").arg(i))) << "start " << i;
  }
  EXPECT_FALSE(QFile::exists(neu + QStringLiteral("Lockfile.txt")));
  EXPECT_FALSE(QFile::exists(neu + QStringLiteral("~Einrichtung.vklock")));
  // One folder id line in every file.
  QSet<QString> kennungen;
  const QStringList monate = Dateiliste(neu, QStringLiteral("*Data.dat"));
  EXPECT_EQ(monate.size(), 36);
  for (const QString& d : QStringList{QStringLiteral("Konfigdaten.dat"), QStringLiteral("Mitarbeiterdaten.dat"),
                                      QStringLiteral("Feiertage.dat")} +
                              monate)
    kennungen.insert(dekodierteZeilen(neu + d).value(1));
  EXPECT_EQ(kennungen.size(), 1) << qPrintable(QStringList(kennungen.begin(), kennungen.end()).join(u' '));
}

// Workstations whose dates differ on two machines: each writer moves on one day after
// every 5 saves, starts run their month check on both machines all the time (a start
// removes the versions it finds old) and backups are made. Then a night: every writer
// goes from the 10th to the 11th once, each at another moment. Every save reported
// done stands in the newest version, the month keeps its header, no writer and no
// start stops, every backup holds the month.
TEST_F(Netzfreigabe, TageAuseinanderMitStartsAufBeidenMaschinen) {
  const QString daten = mFreigabe + QStringLiteral("Data/");
  QDir().mkpath(daten);
  // Every other month of the starts' years has a file: the month check misses none.
  for (int jahr = 26; jahr <= 27; ++jahr)
    for (int m = 1; m <= 12; ++m) {
      const QString schlüssel = QStringLiteral("%1%2").arg(jahr).arg(m, 2, 10, QChar(u'0'));
      if (schlüssel != u"2603")
        schreiben(daten + schlüssel + QStringLiteral(" 260101 Data.dat"),
                  kodiert({u'[' + schlüssel + u']', QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx")}));
    }
  // The month as the day before left it.
  schreiben(daten + QStringLiteral("2603 260309 Data.dat"),
            kodiert({QStringLiteral("[2603]"), QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx"),
                     QStringLiteral("A:vorher:") + Codes(1)}));
  for (int m = 1; m <= 2; ++m) schleife(m, QStringLiteral("pruefen"), QStringLiteral("260311"));
  schleife(1, QStringLiteral("sichern"), QStringLiteral("260311"));
  for (int i = 0; i < 8; ++i)
    schreiber(1 + i % 2, i, kSpeicherungen, QStringLiteral("2603%1").arg(10 + i % 2), 0,
              {QStringLiteral("VELKORA_TAGESWECHSEL=5")});
  // The starts stop once the writers are done, so that no start's lock is left to see.
  for (Maschinenprozess& a : mAlle) EXPECT_TRUE(a.p->state() == QProcess::NotRunning || a.p->waitForFinished(300000));
  ASSERT_NO_FATAL_FAILURE(schleifen_beenden("day after day"));
  ASSERT_NO_FATAL_FAILURE(prüfen("day after day"));
  kopf_in_jeder_Version("day after day");

  for (int m = 1; m <= 2; ++m) schleife(m, QStringLiteral("pruefen"), QStringLiteral("260311"));
  schleife(1, QStringLiteral("sichern"), QStringLiteral("260311"));
  for (int i = 0; i < 8; ++i)
    schreiber(1 + i % 2, 30 + i, kSpeicherungen, QStringLiteral("260310"), 7,
              {QStringLiteral("VELKORA_MITTERNACHT=%1").arg(10 + 23 * i)});
  // The starts stop once the writers are done, so that no start's lock is left to see.
  for (Maschinenprozess& a : mAlle) EXPECT_TRUE(a.p->state() == QProcess::NotRunning || a.p->waitForFinished(300000));
  ASSERT_NO_FATAL_FAILURE(schleifen_beenden("midnight"));
  ASSERT_NO_FATAL_FAILURE(prüfen("midnight"));
  kopf_in_jeder_Version("midnight");
}

// Machine 1 has looked at the month (its client keeps the attributes for seconds) when
// machine 2 appends a line to it; machine 1 then compacts the month under its lock while
// it writes elsewhere on the share all the time (a write while a file is opened keeps
// sshfs from taking the attributes it fetched then). The compaction reads the month
// whole: machine 2's line stays.
TEST_F(Netzfreigabe, EineUmschreibungLiestWasDieAndereMaschineEbenAnhaengte) {
  ASSERT_NO_FATAL_FAILURE(umschreiben_nach_dem_Anhängen(mMount[0]));
}

// The same with machine 1's share mounted with every cache off, as the README
// recommends: its reads go without the link and unlink, and still see the line.
TEST_F(Netzfreigabe, OhneZwischenspeicherLiestEineUmschreibungOhneVergessenWasDieAndereAnhaengte) {
  QString fehler;
  const QString ohne = einhängen(QStringLiteral("ohne"), kOhneZwischenspeicher, fehler);
  ASSERT_FALSE(ohne.isEmpty()) << qPrintable(fehler);
  QDir().mkpath(mFreigabe + QStringLiteral("Data"));
  Vergessen_vor_dem_Lesen_erproben(ohne + QStringLiteral("Data"));
  ASSERT_FALSE(Vergessen_vor_dem_Lesen_nötig(ohne + QStringLiteral("Data")));
  ASSERT_NO_FATAL_FAILURE(umschreiben_nach_dem_Anhängen(ohne));
}

// The link and unlink pairs that make a client forget a file, as the share's server
// saw them in its folder `ordner` while `schritt` ran: private names ("~...") made and
// removed again without ever being written, unlike a temporary file or the probe's.
int Paare_auf_dem_Server(const QString& ordner, const std::function<void()>& schritt) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  constexpr uint32_t kGeschrieben = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM;
  if (fd < 0 ||
      ::inotify_add_watch(fd, QFile::encodeName(ordner).constData(), IN_CREATE | IN_DELETE | kGeschrieben) < 0) {
    ADD_FAILURE() << "no inotify watch on " << qPrintable(ordner);
    if (fd >= 0) ::close(fd);
    return -1;
  }
  schritt();
  QHash<QByteArray, uint32_t> namen;
  alignas(inotify_event) char puffer[65536];
  for (ssize_t n; (n = ::read(fd, puffer, sizeof puffer)) > 0;)
    for (ssize_t i = 0; i < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
      if (e->len > 0 && e->name[0] == '~') namen[QByteArray(e->name)] |= e->mask;
      i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  ::close(fd);
  int paare = 0;
  for (const uint32_t m : std::as_const(namen)) paare += (m & IN_CREATE) && (m & IN_DELETE) && !(m & kGeschrieben);
  return paare;
}

// The link and unlink before a whole read are made where the client would otherwise
// answer from what it cached: with sshfs's default caching, and with only sshfs's own
// cache off (the kernel then keeps attributes for a second); not with every cache off,
// and never on a local disk. Until the probe of a mount has answered (it is made from
// the event loop once the main window shows), a save there makes the pair: the look at
// the stamp a master file's write compares makes it on the share. Two folders of one
// mount have one answer, and the probe leaves no file behind.
TEST_F(Netzfreigabe, VorDemLesenVergisstNurEinClientDerAenderungenVerschweigt) {
  QString fehler;
  const QString ohne = einhängen(QStringLiteral("ohne"), kOhneZwischenspeicher, fehler);
  ASSERT_FALSE(ohne.isEmpty()) << qPrintable(fehler);
  const QString nurSshfs = einhängen(QStringLiteral("nur_sshfs"), {QStringLiteral("dir_cache=no")}, fehler);
  ASSERT_FALSE(nurSshfs.isEmpty()) << qPrintable(fehler);
  for (const QString& d : {QStringLiteral("Data"), QStringLiteral("Data/Backups")}) QDir().mkpath(mFreigabe + d);
  const QString lokal = mTmp.path() + QStringLiteral("/lokal");
  QDir().mkpath(lokal);
  schreiben(mFreigabe + QStringLiteral("Data/Konfigdaten.dat"), "[Velkora]\r\n");
  // The pairs the look at the master file's stamp makes on the share through `mount`.
  const auto paare = [&](const QString& mount) {
    return Paare_auf_dem_Server(mFreigabe + QStringLiteral("Data"), [&] {
      EXPECT_TRUE(Dateistempel_vom_Server(mount + QStringLiteral("Data/Konfigdaten.dat")).vorhanden());
    });
  };
  const struct {
    QString ordner;
    bool nötig;
  } fälle[] = {
      {mMount[0] + QStringLiteral("Data"), true},
      {mMount[1] + QStringLiteral("Data/Backups"), true},
      {ohne + QStringLiteral("Data"), false},
      {ohne + QStringLiteral("Data/Backups"), false},
      {nurSshfs + QStringLiteral("Data/Backups"), true},
      {nurSshfs + QStringLiteral("Data"), true},
      {lokal, false},
  };
  // Before any probe: the pair on every mount, so also before a save on the mount that
  // needs none.
  for (const auto& f : fälle)
    EXPECT_EQ(Vergessen_vor_dem_Lesen_nötig(f.ordner), f.ordner != lokal) << "unprobed " << qPrintable(f.ordner);
  EXPECT_EQ(paare(ohne), 1) << "a save before the probe answered";
  for (const auto& f : fälle) Vergessen_vor_dem_Lesen_erproben(f.ordner);
  for (const auto& f : fälle) EXPECT_EQ(Vergessen_vor_dem_Lesen_nötig(f.ordner), f.nötig) << qPrintable(f.ordner);
  EXPECT_EQ(paare(ohne), 0) << "a save after the probe answered that the client hides nothing";
  EXPECT_EQ(paare(mMount[0]), 1) << "a save on a mount with sshfs's default caches";
  QFile::remove(mFreigabe + QStringLiteral("Data/Konfigdaten.dat"));
  for (const QString& d : {QStringLiteral("Data"), QStringLiteral("Data/Backups")})
    EXPECT_EQ(QDir(mFreigabe + d).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{}) << qPrintable(d);
}

// Whether a lock held through a client with sshfs's default caches is still this
// workstation's is asked of the server: the client still shows the lock file as this
// workstation made it after another holder took it over (an identity of this one's
// form with another random part, longer, as long as or shorter than this one's, read
// at most as long as the client remembers the file) or took it over and let it go, and
// the look says the lock is lost; the release then leaves the other's lock as it is.
// Neither the look nor the release has the client forget the file by a link and
// unlink: the opening of the lock gets past its cache.
TEST_F(Netzfreigabe, DerBlickAufDieEigeneSperreFragtDenServerOhneVergessen) {
  const QString daten = mFreigabe + QStringLiteral("Data/");
  QDir().mkpath(daten);
  const struct {
    const char* was;
    bool übernommen;
    // The other identity's length against this workstation's; none: the lock let go.
    std::optional<int> längenunterschied;
  } fälle[] = {
      {"nobody touched it", false, std::nullopt},       {"taken over with a longer identity", true, 7},
      {"taken over with an identity as long", true, 0}, {"taken over with a shorter identity", true, -7},
      {"taken over and let go", true, std::nullopt},
  };
  int nummer = 0;
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.was);
    // A lock of its own for each case: the client remembers the one before as there.
    const QString name = QStringLiteral("~%1.vklock").arg(2601 + nummer++);
    const QString pfad = mMount[0] + QStringLiteral("Data/") + name;
    auto sperre = std::make_unique<Dateisperre>(pfad, 0);
    ASSERT_TRUE(sperre->gehalten());
    ASSERT_TRUE(sperre->noch_eigen());
    const QByteArray unsere = lesen(daten + name);
    QByteArray andere;
    if (f.übernommen) {
      // As a taker does: the lock moved aside and removed, its own made exclusively.
      ASSERT_TRUE(QFile::rename(daten + name, daten + QStringLiteral("~beiseite.vkstale")));
      ASSERT_TRUE(QFile::remove(daten + QStringLiteral("~beiseite.vkstale")));
      if (f.längenunterschied) {
        andere = unsere.left(unsere.lastIndexOf('|') + 1);
        andere = andere.leftJustified(unsere.size() + *f.längenunterschied, 'z');
        schreiben(daten + name, andere);
      }
      // The client still shows what it had.
      ASSERT_TRUE(QFileInfo::exists(pfad));
    }
    bool eigen = false;
    EXPECT_EQ(Paare_auf_dem_Server(daten,
                                   [&] {
                                     eigen = sperre->noch_eigen();
                                     sperre.reset();
                                   }),
              0);
    EXPECT_EQ(eigen, !f.übernommen);
    if (andere.isEmpty())
      EXPECT_FALSE(QFile::exists(daten + name));
    else
      EXPECT_EQ(lesen(daten + name).toStdString(), andere.toStdString()) << "the other's lock stays";
  }
}

// A workstation's first save of a master file, right after its start: the main window
// has had the share's client probed from the event loop before, so on a mount with
// every cache off the save makes no link and unlink, on one with sshfs's default caches
// it makes them.
TEST_F(Netzfreigabe, DieErsteSpeicherungNachDemStartKenntDieAntwortDerProbe) {
  QString fehler;
  const QString ohne = einhängen(QStringLiteral("ohne"), kOhneZwischenspeicher, fehler);
  ASSERT_FALSE(ohne.isEmpty()) << qPrintable(fehler);
  ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(mFreigabe));
  ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(mMount[0]));
  const struct {
    QString mount;
    bool paare;
  } fälle[] = {{ohne, false}, {mMount[0], true}};
  for (const auto& f : fälle) {
    SCOPED_TRACE(qPrintable(f.mount));
    Arbeitsplatz anna(QStringLiteral("anna"), f.mount, QStringLiteral("150426"));
    ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
    ASSERT_EQ(anna.ok(QStringLiteral("open settings")), QString());
    QString antwort;
    const int paare = Paare_auf_dem_Server(mFreigabe + QStringLiteral("Daten/Data"),
                                           [&] { antwort = anna.befehl(QStringLiteral("confirm")); });
    EXPECT_TRUE(antwort.startsWith(u"ok closed")) << qPrintable(antwort) << anna.fehlerausgabe();
    EXPECT_EQ(paare > 0, f.paare) << paare;
    EXPECT_EQ(anna.beenden(), 0);
  }
}

// Workstations' clocks differ from the share's: machine 2 runs 90 s behind, and a
// client of a share sets a touched file's time by its own clock. A start on machine 1
// beside machine 2's restore at work, which keeps its locks fresh, removes no lock:
// neither at once nor after watching them for the stale period; the restore then puts
// its files in place.
TEST_F(Netzfreigabe, UhrenAuseinanderEinStartNebenEinerWiederherstellungRaeumtKeineSperreWeg) {
  const QString daten = mFreigabe + QStringLiteral("Data/");
  QDir().mkpath(daten + QStringLiteral("Backups"));
  QDir().mkpath(daten + QStringLiteral("Logs"));
  schreiben(daten + QStringLiteral("Konfigdaten.dat"),
            kodiert({QStringLiteral("[Velkora]"), QStringLiteral("Kennung")}));
  schreiben(daten + QStringLiteral("Mitarbeiterdaten.dat"),
            kodiert({QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("Kennung"), QStringLiteral("2025")}));
  schreiben(daten + QStringLiteral("Feiertage.dat"), kodiert({QStringLiteral("[Feiertage]")}));
  const auto monate = [&](const QString& tag) {
    for (int jahr = 25; jahr <= 27; ++jahr)
      for (int m = 1; m <= 12; ++m) {
        const QString schlüssel = QStringLiteral("%1%2").arg(jahr).arg(m, 2, 10, QChar(u'0'));
        schreiben(daten + schlüssel + u' ' + tag + QStringLiteral(" Data.dat"),
                  kodiert({u'[' + schlüssel + u']', QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx"),
                           QStringLiteral("A:w0u0:") + Codes(m)}));
      }
  };
  monate(QStringLiteral("260101"));
  // The backup point, made by machine 1.
  const QString stopp = mTmp.path() + QStringLiteral("/stopp");
  schreiben(stopp, "stopp");
  QProcessEnvironment einmal = QProcessEnvironment::systemEnvironment();
  einmal.insert(QStringLiteral("VELKORA_STOPP"), stopp);
  auto sichern = starten(1, Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                         {mMount[0] + QStringLiteral("Data/"), QStringLiteral("sichern"), QStringLiteral("0"),
                          QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("260311")},
                         einmal);
  ASSERT_TRUE(sichern->waitForFinished(120000));
  ASSERT_EQ(sichern->exitCode(), 0) << sichern->readAllStandardError().constData();
  QFile::remove(stopp);
  const QStringList sicherungen = Dateiliste(daten + QStringLiteral("Backups/"), QStringLiteral("*T.dat"));
  ASSERT_EQ(sicherungen.size(), 1);
  // Newer versions since: the restore has something to replace.
  monate(QStringLiteral("260305"));

  // Machine 2's restore, its clock 90 s behind, holding every month's lock at work.
  const QString los = mTmp.path() + QStringLiteral("/los");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LD_PRELOAD"), Bin(QStringLiteral("velkora_stoerungen.so")));
  env.insert(QStringLiteral("VELKORA_UHRVERSATZ"), QStringLiteral("-90"));
  env.insert(QStringLiteral("VELKORA_LOS"), los);
  env.insert(QStringLiteral("VELKORA_SICHERUNG"), mMount[1] + QStringLiteral("Data/Backups/") + sicherungen.first());
  Maschinenprozess wiederherstellung;
  wiederherstellung.p =
      starten(2, Bin(QStringLiteral("velkora_monatsdatei_helfer")),
              {mMount[1] + QStringLiteral("Data/"), QStringLiteral("wiederherstellen"), QStringLiteral("2"),
               QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("260311")},
              env);
  ASSERT_TRUE(wiederherstellung.p->waitForReadyRead(120000));
  ASSERT_EQ(wiederherstellung.p->readLine().trimmed(), "bereit")
      << wiederherstellung.p->readAllStandardError().constData();
  const auto sperren = [&] {
    std::map<QString, QByteArray> r;
    for (const QString& n : QDir(daten).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      r[n] = lesen(daten + n);
    return r;
  };
  const std::map<QString, QByteArray> vorher = sperren();
  ASSERT_GE(vorher.size(), 36u);

  // Machine 1's start: what it does with what others left, and its look again once the
  // stale period has passed.
  auto start = starten(1, Bin(QStringLiteral("velkora_monatsdatei_helfer")),
                       {mMount[0] + QStringLiteral("Data/"), QStringLiteral("aufraeumen"), QStringLiteral("0"),
                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("260311")});
  ASSERT_TRUE(start->waitForFinished(120000));
  EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().constData();
  EXPECT_EQ(start->readAllStandardOutput(), "nachgesehen\n");
  EXPECT_EQ(sperren(), vorher) << "every lock of the restore at work stands, as its own";

  schreiben(los, "los");
  ASSERT_TRUE(wiederherstellung.p->waitForFinished(120000));
  const QByteArray fehler = wiederherstellung.p->readAllStandardError();
  EXPECT_EQ(wiederherstellung.p->exitCode(), 0) << fehler.constData();
  EXPECT_EQ(wiederherstellung.p->readAllStandardOutput(),
            QByteArray("ergebnis ") + QByteArray::number(static_cast<int>(Übernahme::Ersetzt)) + '\n')
      << fehler.constData();
  mAlle.push_back(std::move(wiederherstellung));
  EXPECT_TRUE(Dateiliste(daten, QStringLiteral("* 260305 Data.dat")).isEmpty()) << "the backup's months stand";
}

// Two administrators, anna at machine 1 and berta at machine 2, each with a dialog
// opened before either OK, press OK a moment apart (0.05 s or 1 s, in either order).
// Each client keeps the configuration's attributes for seconds. Each change is kept as
// the server holds the files, or refused with the text of a change made meanwhile or of
// the file's short lock; none is reported saved and then lost. Two dialogs that write
// different files (the settings, the holidays) both stay saved. After a code-button
// move, the other machine's settings OK a second later is refused: its button table
// would read every record of the moved buttons as another absence.
TEST_F(Netzfreigabe, StammdatenZweierAdministratorenBleibenGespeichertOderWerdenAbgelehnt) {
  ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(mFreigabe));
  ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(mMount[0]));
  const QString daten = mFreigabe + QStringLiteral("Daten/Data/");
  const QString konfig = daten + QStringLiteral("Konfigdaten.dat");
  const QString feiertage = daten + QStringLiteral("Feiertage.dat");
  ASSERT_TRUE(QFile::exists(konfig));
  Arbeitsplatz anna(QStringLiteral("anna"), mMount[0], QStringLiteral("150426"));
  Arbeitsplatz berta(QStringLiteral("berta"), mMount[1], QStringLiteral("150426"));
  ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
  ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
  const QString geändert = QString::fromUtf16(kStammdatenGeändert);
  const QString gesperrt = Stammdatensperre_Meldung(QStringLiteral("Konfigdaten.dat")).replace(u'\r', u' ');
  // The line after a section's heading in the configuration as the server holds it.
  const auto zeile_nach = [&](const QString& abschnitt) {
    const QStringList z = dekodierteZeilen(konfig);
    return z.value(static_cast<int>(z.indexOf(abschnitt)) + 1);
  };
  // Presses OK at the first, then `abstand` ms later at the second; whether each was
  // saved (closed without a message), each refusal being one of the two texts.
  const auto bestätigen = [&](Arbeitsplatz& erster, Arbeitsplatz& zweiter, int abstand, QString antwort[2]) {
    std::array<bool, 2> gespeichert{};
    erster.senden(QStringLiteral("confirm"));
    QThread::msleep(static_cast<unsigned long>(abstand));
    zweiter.senden(QStringLiteral("confirm"));
    Arbeitsplatz* beide[2] = {&erster, &zweiter};
    for (int i = 0; i < 2; ++i) antwort[i] = beide[i]->zeile();
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(antwort[i].startsWith(u"ok ")) << i << ": " << qPrintable(antwort[i]) << beide[i]->fehlerausgabe();
      const QString meldungen = beide[i]->ok(QStringLiteral("prompts"));
      gespeichert[static_cast<size_t>(i)] = antwort[i].startsWith(u"ok closed") && meldungen.isEmpty();
      if (!gespeichert[static_cast<size_t>(i)]) {
        EXPECT_TRUE(meldungen == geändert || meldungen == gesperrt) << i << ": " << qPrintable(meldungen);
      }
    }
    return gespeichert;
  };

  struct Fall {
    bool einstellungenZuerst;
    int abstand;
  };
  int runde = 0;
  for (const Fall f : {Fall{true, 50}, Fall{true, 1000}, Fall{false, 50}, Fall{false, 1000}, Fall{true, 50}}) {
    SCOPED_TRACE(QStringLiteral("round %1: %2 first, %3 ms apart")
                     .arg(runde)
                     .arg(f.einstellungenZuerst ? u"settings" : u"colours")
                     .arg(f.abstand)
                     .toStdString());
    const QString farbe = QStringLiteral("1020%1").arg(30 + runde);
    ++runde;
    ASSERT_EQ(anna.ok(QStringLiteral("open settings")), QString());
    ASSERT_EQ(berta.ok(QStringLiteral("open colours ") + farbe), QString());
    QString antwort[2];
    const std::array<bool, 2> g = f.einstellungenZuerst ? bestätigen(anna, berta, f.abstand, antwort)
                                                        : bestätigen(berta, anna, f.abstand, antwort);
    const bool einstellungen = g[f.einstellungenZuerst ? 0 : 1];
    const bool farben = g[f.einstellungenZuerst ? 1 : 0];
    const QString annasEinstellungen = antwort[f.einstellungenZuerst ? 0 : 1].mid(10);
    if (einstellungen) {
      EXPECT_EQ(zeile_nach(QStringLiteral("[Settings]")), annasEinstellungen) << "settings lost";
    }
    if (farben) {
      EXPECT_EQ(zeile_nach(QStringLiteral("[Grundfarben]")),
                QStringLiteral("&H") + farbe.mid(4, 2) + farbe.mid(2, 2) + farbe.left(2))
          << "colours lost";
    }
    EXPECT_TRUE(einstellungen || farben) << "one of the two was first";
  }

  {
    SCOPED_TRACE("holidays beside settings");
    const QByteArray vorher = lesen(feiertage);
    ASSERT_EQ(anna.ok(QStringLiteral("open settings")), QString());
    ASSERT_EQ(berta.ok(QStringLiteral("open holidays")), QString());
    QString antwort[2];
    const std::array<bool, 2> g = bestätigen(anna, berta, 50, antwort);
    EXPECT_TRUE(g[0] && g[1]) << "different files: both saved";
    if (g[0]) {
      EXPECT_EQ(zeile_nach(QStringLiteral("[Settings]")), antwort[0].mid(10));
    }
    if (g[1]) {
      EXPECT_NE(lesen(feiertage), vorher);
    }
  }

  {
    SCOPED_TRACE("a settings OK a second after a code-button move at the other machine");
    ASSERT_EQ(berta.ok(QStringLiteral("open settings")), QString());
    const QByteArray vorher = lesen(konfig);
    ASSERT_EQ(anna.ok(QStringLiteral("codemove 2 5")), QString());
    // The move's own question and note.
    anna.ok(QStringLiteral("prompts"));
    const QByteArray verschoben = lesen(konfig);
    ASSERT_NE(verschoben, vorher) << "the move was made";
    QThread::msleep(1000);
    const QString antwort = berta.befehl(QStringLiteral("confirm"));
    const QString meldungen = berta.ok(QStringLiteral("prompts"));
    EXPECT_FALSE(antwort.startsWith(u"ok closed") && meldungen.isEmpty()) << "refused";
    EXPECT_TRUE(meldungen == geändert || meldungen == gesperrt) << qPrintable(meldungen);
    EXPECT_EQ(lesen(konfig), verschoben) << "the button table the months were remapped to stays";
  }
  EXPECT_EQ(anna.beenden(), 0);
  EXPECT_EQ(berta.beenden(), 0);
}

// A master file's version is its content: SFTP carries whole seconds, and a write
// within the second of the version a machine read, at the same size, shows that machine
// the same time and size. Each row changes the configuration so, then puts the file's
// time back to the very time it had (as a write within that second leaves it); the OK
// that the machine on the other mount then makes from the version before is refused
// with the true text, the change stays, and the next opening of the dialog reads the
// file again: its OK keeps the change.
TEST_F(Netzfreigabe, EineStammdateiIstGeaendertWennIhrInhaltSichAenderteBeiGleicherZeitUndGroesse) {
  ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(mFreigabe));
  ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(mMount[0]));
  const QString konfig = mFreigabe + QStringLiteral("Daten/Data/Konfigdaten.dat");
  const QString konfigAmMount = mMount[0] + QStringLiteral("Daten/Data/Konfigdaten.dat");
  // A workstation on the share's own disk, one on each mount.
  Arbeitsplatz clara(QStringLiteral("clara"), mFreigabe, QStringLiteral("150426"));
  Arbeitsplatz anna(QStringLiteral("anna"), mMount[0], QStringLiteral("150426"));
  Arbeitsplatz berta(QStringLiteral("berta"), mMount[1], QStringLiteral("150426"));
  for (Arbeitsplatz* a : {&clara, &anna, &berta}) ASSERT_EQ(a->zeile(), u"ready 2604") << a->fehlerausgabe();
  // A writer on the first mount, which replaces the file whole as the program does.
  const auto ersetzen = [&](const QByteArray& inhalt) {
    const QString neu = konfigAmMount + QStringLiteral(".neu");
    schreiben(neu, inhalt);
    ASSERT_EQ(::rename(QFile::encodeName(neu).constData(), QFile::encodeName(konfigAmMount).constData()), 0);
  };
  // The line after `abschnitt` made `plus` characters longer, or (0) its last
  // character another one.
  const auto zeile_ändern = [&](const QString& abschnitt, int plus) {
    QStringList z = dekodierteZeilen(konfigAmMount);
    QString& zeile = z[z.indexOf(abschnitt) + 1];
    if (plus > 0)
      zeile += QString(plus, u'7');
    else
      zeile.back() = zeile.back() == u'7' ? u'8' : u'7';
    ersetzen(kodiert(z));
  };
  // Every line but the settings string, which the settings OK writes.
  const auto ohne_Einstellungen = [](QStringList z) {
    z.removeAt(z.indexOf(QStringLiteral("[Settings]")) + 1);
    return z;
  };
  struct Fall {
    const char* was;
    QString dialog;  // what the machine on the second mount has open
    std::function<void()> ändern;
  } fälle[] = {
      {"a code-button move on a mount", QStringLiteral("settings"),
       [&] {
         ASSERT_EQ(anna.ok(QStringLiteral("codemove 2 5")), QString());
         anna.ok(QStringLiteral("prompts"));
       }},
      {"a settings OK on the share's own disk", QStringLiteral("colours 203040"),
       [&] {
         ASSERT_EQ(clara.ok(QStringLiteral("open settings")), QString());
         EXPECT_TRUE(clara.befehl(QStringLiteral("confirm")).startsWith(u"ok closed"));
         EXPECT_EQ(clara.ok(QStringLiteral("prompts")), QString());
       }},
      {"three writes on a mount with sizes S, S+2, S", QStringLiteral("colours 304050"),
       [&] {
         const QByteArray vorher = lesen(konfig);
         zeile_ändern(QStringLiteral("[Firma]"), 2);
         ersetzen(vorher);
         zeile_ändern(QStringLiteral("[Firma]"), 0);
       }},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    ASSERT_EQ(berta.ok(QStringLiteral("open ") + f.dialog), QString());
    const QByteArray gelesen = lesen(konfig);
    struct stat vorher {};
    ASSERT_EQ(::stat(QFile::encodeName(konfig).constData(), &vorher), 0);
    ASSERT_NO_FATAL_FAILURE(f.ändern());
    const QByteArray geändert = lesen(konfig);
    const QStringList geänderteZeilen = dekodierteZeilen(konfig);
    ASSERT_NE(geändert, gelesen) << "the change was made";
    ASSERT_EQ(geändert.size(), gelesen.size()) << "at the same size";
    const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(konfig).constData(), zeiten, 0), 0);
    berta.befehl(QStringLiteral("confirm"));
    EXPECT_EQ(berta.ok(QStringLiteral("prompts")), QString::fromUtf16(kStammdatenGeändert));
    EXPECT_EQ(lesen(konfig), geändert) << "the change stays";
    ASSERT_EQ(berta.ok(QStringLiteral("open settings")), QString());
    EXPECT_TRUE(berta.befehl(QStringLiteral("confirm")).startsWith(u"ok closed"));
    EXPECT_EQ(berta.ok(QStringLiteral("prompts")), QString());
    EXPECT_EQ(ohne_Einstellungen(dekodierteZeilen(konfig)), ohne_Einstellungen(geänderteZeilen))
        << "read again before the OK";
  }
  EXPECT_EQ(clara.beenden(), 0);
  EXPECT_EQ(anna.beenden(), 0);
  EXPECT_EQ(berta.beenden(), 0);
}

// A mount whose client remembers a missing name for seconds (negative_timeout) still
// remembers the configuration as missing when the program starts: the start looks for
// it past that cache and reads it as it is, asks nothing and replaces nothing.
TEST_F(Netzfreigabe, EinStartFindetDieKonfigurationDieDerClientAlsFehlendKennt) {
  ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(mFreigabe));
  ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(mMount[0]));
  QString fehler;
  const QString punkt = einhängen(QStringLiteral("m3"), {QStringLiteral("negative_timeout=10")}, fehler);
  ASSERT_FALSE(punkt.isEmpty()) << qPrintable(fehler);
  const QString konfig = mFreigabe + QStringLiteral("Daten/Data/Konfigdaten.dat");
  const QByteArray amMount = QFile::encodeName(punkt + QStringLiteral("Daten/Data/Konfigdaten.dat"));
  const QByteArray vorher = lesen(konfig);
  ASSERT_TRUE(QFile::rename(konfig, konfig + QStringLiteral(".weg")));
  struct stat st {};
  ASSERT_NE(::stat(amMount.constData(), &st), 0);
  ASSERT_TRUE(QFile::rename(konfig + QStringLiteral(".weg"), konfig));
  ASSERT_NE(::stat(amMount.constData(), &st), 0) << "the client still remembers it missing";
  Arbeitsplatz dora(QStringLiteral("dora"), punkt, QStringLiteral("150426"));
  EXPECT_EQ(dora.zeile(), u"ready 2604") << dora.fehlerausgabe();
  EXPECT_EQ(dora.ok(QStringLiteral("prompts")), QString());
  EXPECT_EQ(lesen(konfig), vorher);
  EXPECT_EQ(dora.beenden(), 0);
}

}  // namespace
