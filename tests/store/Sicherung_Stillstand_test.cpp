// A restore whose workstation stalls in the middle of putting the files in place (a
// laptop suspended, a share that hangs) for longer than the stale period: another
// workstation takes every month's lock over meanwhile and writes every month. Once the
// stalled one carries on, it must change nothing more (no rename, no deletion, no way
// back) and say that it was taken over.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"

namespace {

// Every data file, logbook and backup with its bytes, and the record of a step: not the
// locks, not the temporary files.
std::map<QString, QByteArray> Datenstand() {
  std::map<QString, QByteArray> r;
  for (const QString& ordner : {gDatenordner, gLogordner, gSicherungsordner})
    for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden)) {
      if (n.startsWith(u'~') && n != u"~Ordnerarbeit.vkstand") continue;
      r[ordner + n] = lesen(ordner + n);
    }
  return r;
}

class Sicherung_Stillstand : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Löschen")}, {});
    gKennzeile = QStringLiteral("Kennung");
    schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert({QStringLiteral("[Velkora]"), gKennzeile}));
    schreiben(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
              kodiert({QStringLiteral("[Mitarbeiterdaten]"), gKennzeile, QStringLiteral("2025")}));
    schreiben(gDatenordner + QStringLiteral("Feiertage.dat"), kodiert({QStringLiteral("[Feiertage]")}));
    for (int jahr = 25; jahr <= 27; ++jahr)
      for (int m = 1; m <= 12; ++m) monate << QStringLiteral("%1%2").arg(jahr).arg(m, 2, 10, QChar(u'0'));
    for (const QString& s : monate) monat(s, QStringLiteral("260101"), QStringLiteral("anna"));
    // The backup point holds the first versions; the folder has a newer one of every
    // month since.
    const std::optional<QString> gemacht = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(gemacht);
    sicherung = *gemacht;
    for (const QString& s : monate) monat(s, QStringLiteral("260305"), QStringLiteral("bert"));
  }
  void monat(const QString& schlüssel, const QString& tag, const QString& wer) {
    schreiben(gDatenordner + schlüssel + u' ' + tag + QStringLiteral(" Data.dat"),
              kodiert({u'[' + schlüssel + u']', gKennzeile, QStringLiteral("NoEx:NoEx"),
                       QStringLiteral("A:") + wer + QStringLiteral(":AB")}));
  }

  QStringList monate;
  QString sicherung;
};

// The points the restore stalls at, each right after a change of a month file: it links
// each target's old version aside and renames the new one in (two changes per month),
// then moves the newer versions the backup does not hold aside (one each), then removes
// the old versions' second names; or, when a month fails to go in, puts the old versions
// back one by one. Stopped as a whole (a laptop suspended), or hanging inside one call
// (a share that does not answer) while the process itself runs on: its one thread
// freshens nothing meanwhile, so its locks go stale all the same.
TEST_F(Sicherung_Stillstand, NachDerUebernahmeAendertDerAngehalteneNichtsMehr) {
  const struct {
    const char* fall;
    int nach;
    int fehlschlag = 0;              // the month rename that fails (the way back follows), 0: none
    bool hängt = false;              // hangs inside the call instead of being stopped
    const char* vor = nullptr;       // stalls at the temporary file of this file's write instead
    const char* änderung = nullptr;  // stalls at the first change of the file so named instead
    const char* hinein = nullptr;    // stalls inside the write of this file's temporary file instead
  } punkte[] = {
      {"after the first old version was linked aside", 1},
      {"after the first month went in", 2},
      {"half-way through the months", 37},
      {"after the last month went in", 72},
      {"half-way through moving the newer versions aside", 90},
      {"with every file in place, before the second names go", 108},
      {"half-way through removing the second names", 140},
      // Month 20 does not go in: its old version and month 19's are put back, then the
      // restore stalls.
      {"on the way back after a month failed to go in", 40, 20},
      // A call that hangs past the stale period and then returns: not the final rename
      // of a write (whose temporary file the take-over removes, so that it fails when
      // it returns), but a call before one. The holder must make no change after it.
      {"hanging in writing a month's temporary file", 0, 0, true, "2612 260101 Data.dat"},
      {"hanging in linking a month's old version aside, half-way through the months", 37, 0, true},
      {"hanging in linking the configuration's old version aside", 0, 0, true, nullptr, "Konfigdaten.dat"},
      // Inside the write of a month's file beside its target, which the take-over of the
      // months removes: the file read back is gone, and that is the take-over, not a file
      // that cannot be written.
      {"stopped inside writing a month's temporary file", 0, 0, false, nullptr, nullptr, "2612 260101 Data.dat"},
  };
  const std::map<QString, QByteArray> anfang = Datenstand();
  for (const auto& p : punkte) {
    SCOPED_TRACE(p.fall);
    // The folder as it was before the restore.
    for (const QString& ordner : {gDatenordner, gLogordner})
      for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden)) QFile::remove(ordner + n);
    for (const auto& [pfad, bytes] : anfang) schreiben(pfad, bytes);

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString weiter = tmp.path() + QStringLiteral("/weiter");
    QProcess helfer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
    if (p.hinein) {
      env.insert(QStringLiteral("VELKORA_HALT_IM_SCHREIBEN"), QString::fromUtf8(p.hinein));
      env.insert(QStringLiteral("VELKORA_HALT_IM_ZWISCHENSCHREIBEN"), QStringLiteral("1"));
    } else if (p.vor)
      env.insert(QStringLiteral("VELKORA_HALT_VOR"), QString::fromUtf8(p.vor));
    else if (p.änderung)
      env.insert(QStringLiteral("VELKORA_STOPP_VOR_AENDERUNG"), QString::fromUtf8(p.änderung));
    else
      env.insert(QStringLiteral("VELKORA_HALT_NACH"), QString::number(p.nach));
    if (p.hängt) env.insert(QStringLiteral("VELKORA_HALT_BIS"), weiter);
    env.insert(QStringLiteral("VELKORA_WACHE_PRUEFEN"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELKORA_SICHERUNG"), sicherung);
    if (p.fehlschlag > 0) {
      env.insert(QStringLiteral("VELKORA_ERSETZEN_FEHLER"), QString::number(EACCES));
      env.insert(QStringLiteral("VELKORA_ERSETZEN_AB"), QString::number(p.fehlschlag));
    }
    helfer.setProcessEnvironment(env);
    helfer.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
                 {gDatenordner, QStringLiteral("wiederherstellen"), QStringLiteral("1"), QStringLiteral("1"),
                  QStringLiteral("0"), QStringLiteral("260310")});
    ASSERT_TRUE(helfer.waitForStarted(10000));
    const qint64 pid = helfer.processId();
    QByteArray fehler;
    if (p.hängt) {
      // It says so right before it hangs.
      helfer.setReadChannel(QProcess::StandardError);
      for (int i = 0; i < 300 && !fehler.contains("Stoerung: halt") && helfer.state() == QProcess::Running; ++i) {
        helfer.waitForReadyRead(100);
        fehler += helfer.readAllStandardError();
      }
      ASSERT_TRUE(fehler.contains("Stoerung: halt")) << fehler.constData();
      EXPECT_FALSE(Angehalten(pid));
    } else {
      for (int i = 0; i < 3000 && !Angehalten(pid) && helfer.state() == QProcess::Running; ++i) QThread::msleep(10);
      ASSERT_TRUE(Angehalten(pid)) << helfer.readAllStandardError().constData();
    }

    {
      // Another workstation: the stalled one's locks stand unchanged for the stale period
      // (on this test's clock) and are taken over; it writes every month anew, and the
      // configuration (whose temporary file the take-over of the months leaves).
      Alle_Monatssperren sperren;
      ASSERT_TRUE(sperren.gehalten()) << qPrintable(sperren.fehlend());
      for (const QString& s : monate) {
        for (const QString& n : QDir(gDatenordner).entryList({s + QStringLiteral(" *Data.dat")}, QDir::Files))
          QFile::remove(gDatenordner + n);
        monat(s, QStringLiteral("260310"), QStringLiteral("carla"));
      }
      schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"),
                kodiert({QStringLiteral("[Velkora]"), gKennzeile, QStringLiteral("A:carla:CD")}));
    }
    const std::map<QString, QByteArray> übernommen = Datenstand();

    if (p.hängt)
      schreiben(weiter, "weiter");
    else
      ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(helfer.waitForFinished(60000));
    const QByteArray aus = helfer.readAllStandardOutput();
    fehler += helfer.readAllStandardError();
    EXPECT_EQ(helfer.exitCode(), 0) << fehler.constData();
    if (p.fehlschlag > 0) {
      EXPECT_TRUE(fehler.contains("Stoerung: ersetzen")) << fehler.constData();
    }
    EXPECT_EQ(aus.trimmed(), QByteArray("ergebnis ") + QByteArray::number(static_cast<int>(Übernahme::Übernommen)));
    // Nothing renamed, deleted or put back since the other workstation's writes.
    EXPECT_TRUE(Datenstand() == übernommen);
    for (const QString& s : monate) {
      const QStringList v = QDir(gDatenordner).entryList({s + QStringLiteral(" *Data.dat")}, QDir::Files);
      ASSERT_EQ(v, QStringList{s + QStringLiteral(" 260310 Data.dat")}) << qPrintable(s);
    }
  }
}

// A restore whose locks another workstation took over while this one stalled right after
// it last freshened them (its next freshening not yet due): it makes no file beside any
// target, for the one that took the locks over has removed what stood there and would
// find nothing more to remove. It changes nothing and says that it was taken over.
TEST_F(Sicherung_Stillstand, NachDerUebernahmeEntstehtKeineZwischendateiMehr) {
  const std::map<QString, QByteArray> vorher = Datenstand();
  Alle_Monatssperren sperren;
  ASSERT_TRUE(sperren.gehalten()) << qPrintable(sperren.fehlend());
  // Taken over: each month's lock names another program now.
  for (const QString& s : monate) schreiben(Monatssperre_Datei(s), Dateisperre_Kennung(::getppid()));
  EXPECT_EQ(Sicherung_zurückschreiben(sicherung, QStringLiteral("NoLogs")), Übernahme::Übernommen);
  const QStringList zwischen =
      QDir(gDatenordner).entryList({QStringLiteral("~*.vktmp")}, QDir::Files | QDir::Hidden | QDir::System);
  EXPECT_TRUE(zwischen.isEmpty()) << qPrintable(zwischen.join(u','));
  EXPECT_TRUE(Datenstand() == vorher);
}

}  // namespace

namespace {

// Every kind of guarded change, each with the workstation stopped right before the file
// channel's look at the file's guard (as one that stalls right before the change):
// another workstation takes the lock over once it stood unchanged for the stale period
// and writes, then the stopped one carries on. Nothing of the other's writes may be
// undone, and under the fault module's watch no guarded file may change without that
// look (exit code 86 and "ungefragt" otherwise).
class Bewachte_Aenderung : public Sicherung_Stillstand {};

TEST_F(Bewachte_Aenderung, NachDerUebernahmeBleibtDasGeschriebeneDesAnderen) {
  // What the other workstation takes over: the one month's lock, every month's, or the
  // backup lock.
  enum class Übernimmt { Monat, Alle, Sicherung };
  const struct {
    const char* fall;
    const char* modus;  // of the month helper
    const char* heute;
    const char* datei;  // the file before whose change it stops
    int blick;          // at the how-many-th look at that file
    Übernimmt wer;
    int fehlschlag = 0;  // the month rename that fails in a restore (0: none)
  } fälle[] = {
      {"an append to a month", "anhaengen", "260305", "2603 260305 Data.dat", 1, Übernimmt::Monat},
      {"a month's version replaced", "kompaktieren", "260305", "2603 260305 Data.dat", 1, Übernimmt::Monat},
      {"a month's older version deleted", "anhaengen", "260310", "2603 260305 Data.dat", 1, Übernimmt::Monat},
      {"a restore putting a month in place", "wiederherstellen", "260310", "2603 260101 Data.dat", 2, Übernimmt::Alle},
      {"a restore putting a master file in place", "wiederherstellen", "260310", "Konfigdaten.dat", 2, Übernimmt::Alle},
      {"a restore removing a file the backup does not hold", "wiederherstellen", "260310", "2603 260305 Data.dat", 1,
       Übernimmt::Alle},
      // The second month does not go in: the first one's old version is put back.
      {"a restore's way back", "wiederherstellen", "260310", "2501 260101 Data.dat", 3, Übernimmt::Alle, 2},
      {"a backup put in under its name", "sichern", "260310", " T.dat", 1, Übernimmt::Sicherung},
      {"a step's record put in place", "schritt", "260310", "~Ordnerarbeit.vkstand", 1, Übernimmt::Alle},
  };
  const std::map<QString, QByteArray> anfang = Datenstand();
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    for (const QString& ordner : {gDatenordner, gLogordner})
      for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden)) QFile::remove(ordner + n);
    for (const auto& [pfad, bytes] : anfang) schreiben(pfad, bytes);

    QProcess helfer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_WACHE_PRUEFEN"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELKORA_STOPP_VOR_WACHE"), QString::fromUtf8(f.datei));
    env.insert(QStringLiteral("VELKORA_STOPP_VOR_WACHE_NR"), QString::number(f.blick));
    env.insert(QStringLiteral("VELKORA_SICHERUNG"), sicherung);
    if (f.fehlschlag > 0) {
      env.insert(QStringLiteral("VELKORA_ERSETZEN_FEHLER"), QString::number(EACCES));
      env.insert(QStringLiteral("VELKORA_ERSETZEN_AB"), QString::number(f.fehlschlag));
    }
    helfer.setProcessEnvironment(env);
    helfer.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
                 {gDatenordner, QString::fromUtf8(f.modus), QStringLiteral("0"), QStringLiteral("1"),
                  QStringLiteral("1"), QString::fromUtf8(f.heute)});
    ASSERT_TRUE(helfer.waitForStarted(10000));
    const qint64 pid = helfer.processId();
    for (int i = 0; i < 3000 && !Angehalten(pid) && helfer.state() == QProcess::Running; ++i) QThread::msleep(10);
    if (!Angehalten(pid)) {
      helfer.waitForFinished(1000);
      ADD_FAILURE() << "not stopped: " << helfer.exitCode() << helfer.readAllStandardOutput().constData()
                    << helfer.readAllStandardError().constData();
      helfer.kill();
      helfer.waitForFinished();
      continue;
    }

    {
      // The other workstation: what it writes lands in the very file the stopped one
      // was about to change.
      const QString carla = QStringLiteral("A:carla:CD");
      if (f.wer == Übernimmt::Monat) {
        Monatssperre sperre(QStringLiteral("2603"), 120);
        ASSERT_TRUE(sperre.gehalten());
        QFile d(gDatenordner + QStringLiteral("2603 260305 Data.dat"));
        ASSERT_TRUE(d.open(QIODevice::Append));
        d.write(kodiert({carla}));
      } else if (f.wer == Übernimmt::Sicherung) {
        const Dateisperre sperre(Sicherungssperre_Pfad(), 120);
        ASSERT_TRUE(sperre.gehalten());
        ASSERT_TRUE(Backup_erstellen(QStringLiteral("T")));
      } else {
        Alle_Monatssperren sperren;
        ASSERT_TRUE(sperren.gehalten()) << qPrintable(sperren.fehlend());
        for (const QString& s : monate) {
          QFile d(gDatenordner + s + QStringLiteral(" 260305 Data.dat"));
          ASSERT_TRUE(d.open(QIODevice::Append));
          d.write(kodiert({carla}));
        }
        schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"),
                  kodiert({QStringLiteral("[Velkora]"), gKennzeile, carla}));
        // The record of the step the other workstation completes meanwhile.
        schreiben(gDatenordner + QStringLiteral("~Ordnerarbeit.vkstand"), "der andere Schritt\r\n");
      }
    }
    const std::map<QString, QByteArray> übernommen = Datenstand();

    ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(helfer.waitForFinished(60000));
    const QByteArray fehler = helfer.readAllStandardError();
    EXPECT_NE(helfer.exitCode(), 86) << fehler.constData();
    EXPECT_FALSE(fehler.contains("ungefragt")) << fehler.constData();
    if (f.wer == Übernimmt::Alle) {
      EXPECT_EQ(helfer.readAllStandardOutput().trimmed(),
                std::string_view(f.modus) == "schritt"
                    ? QByteArray("ergebnis 0 verloren")
                    : QByteArray("ergebnis ") + QByteArray::number(static_cast<int>(Übernahme::Übernommen)));
    }
    // Nothing renamed, replaced, appended or deleted since the other workstation wrote.
    const std::map<QString, QByteArray> danach = Datenstand();
    QStringList anders;
    for (const auto& [pfad, bytes] : übernommen)
      if (!danach.count(pfad) || danach.at(pfad) != bytes) anders << pfad;
    for (const auto& [pfad, bytes] : danach)
      if (!übernommen.count(pfad)) anders << pfad + QStringLiteral(" (new)");
    EXPECT_TRUE(anders.isEmpty()) << qPrintable(anders.join(u'\n')) << fehler.constData();
  }
}

}  // namespace

namespace {

// A restore on a slow share: every rename takes seconds, so the whole step runs well
// past the stale period, while another workstation starts three times (its clean-up of
// what others left, then its event loop long enough to watch every lock for the stale
// period) and tries a save into a month each time. The step's every call returns well
// within the stale period, so each of its locks stays fresh however long it runs.
class Langsamer_Halter : public Sicherung_Stillstand {};

TEST_F(Langsamer_Halter, KeineSperreWirdUebernommenUndJedeSpeicherungWartetOderKommtDanach) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString los = tmp.path() + QStringLiteral("/los");
  const QString ende = tmp.path() + QStringLiteral("/ende");
  const QString helfer = QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer");

  QProcess schritt;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
  // The first 16 renames take 3 s each, the step nearly 50 s in all: the locks of the
  // months put in place later stand untouched by any rename of theirs all that while.
  // The step is recorded as the program records it, so that a start keeps the files it
  // prepared beside their targets.
  env.insert(QStringLiteral("VELKORA_LANGSAM_UMBENENNEN"), QStringLiteral("3000"));
  env.insert(QStringLiteral("VELKORA_LANGSAM_UMBENENNEN_ANZAHL"), QStringLiteral("16"));
  env.insert(QStringLiteral("VELKORA_SICHERUNG"), sicherung);
  env.insert(QStringLiteral("VELKORA_LOS"), los);
  env.insert(QStringLiteral("VELKORA_ENDE"), ende);
  env.insert(QStringLiteral("VELKORA_AUFZEICHNEN"), QStringLiteral("1"));
  schritt.setProcessEnvironment(env);
  schritt.start(helfer, {gDatenordner, QStringLiteral("wiederherstellen"), QStringLiteral("1"), QStringLiteral("1"),
                         QStringLiteral("1"), QStringLiteral("260310")});
  ASSERT_TRUE(schritt.waitForStarted(10000));
  ASSERT_TRUE(schritt.waitForReadyRead(60000)) << schritt.readAllStandardError().constData();
  ASSERT_EQ(schritt.readLine().trimmed(), "bereit") << schritt.readAllStandardError().constData();

  const auto sperren = [] {
    std::map<QString, QByteArray> r;
    for (const QString& n : QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      r[n] = lesen(gDatenordner + n);
    return r;
  };
  // Every lock of the step, with the identity of its holder.
  const std::map<QString, QByteArray> vorher = sperren();
  ASSERT_GE(vorher.size(), static_cast<size_t>(monate.size()));
  schreiben(los, "los");

  // The other workstation's starts and saves, at the step's 1st, 4th and 7th rename.
  std::vector<std::unique_ptr<QProcess>> starts, speicherungen;
  const auto starten = [&](const QString& modus, int nummer) {
    auto p = std::make_unique<QProcess>();
    p->start(helfer, {gDatenordner, modus, QString::number(nummer), QStringLiteral("1"), QStringLiteral("1"),
                      QStringLiteral("260310")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  };
  QByteArray aus, fehler;
  schritt.setReadChannel(QProcess::StandardError);
  QElapsedTimer höchstens;
  höchstens.start();
  while (!aus.contains('\n') && schritt.state() == QProcess::Running && höchstens.elapsed() < 300000) {
    schritt.waitForReadyRead(200);
    fehler += schritt.readAllStandardError();
    aus += schritt.readAllStandardOutput();
    const qsizetype umbenannt = fehler.count("Stoerung: umbenennen");
    while (starts.size() < 3 && umbenannt >= 1 + 3 * static_cast<qsizetype>(starts.size())) {
      starts.push_back(starten(QStringLiteral("aufraeumen"), 0));
      speicherungen.push_back(starten(QStringLiteral("netz"), 2 + static_cast<int>(speicherungen.size())));
    }
  }
  ASSERT_EQ(starts.size(), 3u) << aus.constData() << fehler.constData();
  ASSERT_TRUE(aus.contains('\n')) << fehler.constData();

  // The locks as the step leaves them: each still its own.
  const std::map<QString, QByteArray> nachher = sperren();
  QStringList verloren;
  for (const auto& [name, kennung] : vorher)
    if (!nachher.count(name) || nachher.at(name) != kennung) verloren << name;
  EXPECT_TRUE(verloren.isEmpty()) << qPrintable(verloren.join(u'\n'));
  schreiben(ende, "ende");
  ASSERT_TRUE(schritt.waitForFinished(60000));
  fehler += schritt.readAllStandardError();
  aus += schritt.readAllStandardOutput();
  EXPECT_EQ(schritt.exitCode(), 0) << fehler.constData();
  EXPECT_EQ(aus, QByteArray("ergebnis ") + QByteArray::number(static_cast<int>(Übernahme::Ersetzt)) + '\n')
      << fehler.constData();

  for (const auto& p : starts) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
    EXPECT_EQ(p->readAllStandardOutput(), "nachgesehen\n");
  }
  // Each save was refused for the lock (anything else ends the helper with another
  // code) or landed after the step: its line is in the month now.
  QStringList gelandet;
  for (size_t i = 0; i < speicherungen.size(); ++i) {
    QProcess& p = *speicherungen[i];
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray a = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << a.constData() << p.readAllStandardError().constData();
    EXPECT_TRUE(a.isEmpty() || a == "ok 0\n") << a.constData();
    if (a == "ok 0\n") gelandet << QStringLiteral("A:w%1s0:").arg(2 + i);
  }
  for (const QString& s : monate) {
    const QStringList v = QDir(gDatenordner).entryList({s + QStringLiteral(" *Data.dat")}, QDir::Files);
    if (s != u"2603" || gelandet.isEmpty()) {
      EXPECT_EQ(v.join(u','), s + QStringLiteral(" 260101 Data.dat"));
      continue;
    }
    ASSERT_FALSE(v.isEmpty());
    const QByteArray neueste = lesen(gDatenordner + v.last());
    EXPECT_FALSE(v.contains(s + QStringLiteral(" 260305 Data.dat"))) << qPrintable(v.join(u'\n'));
    for (const QString& zeile : gelandet) EXPECT_TRUE(neueste.contains(zeile.toLatin1())) << qPrintable(zeile);
  }
}

}  // namespace
