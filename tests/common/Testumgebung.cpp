/*
 * Gives each test of the fixture a program in a known state: SetUp resets every unit through
 * zustand::alleZurücksetzen, then installs the start hooks, the window hooks without windows, the
 * test clock, the scripted prompts with their lock query, fixed locale values and a TEMP, user
 * name and program folder inside the temporary folder; TearDown fails the test for any prompt
 * shown under a lock and takes these settings back. ordnerEinrichten and monatsbestand fill the
 * globals as a started program on <tmp>/Data/ has them. The free functions stand in for other
 * workstations (foreign file times, lock holders, pipes, deleted files) and read and write the
 * line encoding independently of the program's codec.
 */
#include "common/Testumgebung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "launch/Programmstart.h"
#include "platform/Gebietsschema.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Stammdatensperre.h"

void VelkoraTest::SetUp() {
  // A fatal failure here makes gtest skip the test body, so no test runs without its temporary
  // folder.
  ASSERT_TRUE(mTmp.isValid());
  mOrdner = mTmp.path() + u'/';
  zustand::alleZurücksetzen();
  Starthaken_setzen();
  Fensterhaken_ohne_Fenster();
  uhr::zurücksetzen();
  uhr.einsetzen();
  skript = &dialoge::skript();
  dialoge::setzeSperrenabfrage(Gehaltene_Dateisperren);
  dialoge::unter_Sperre_gezeigt().clear();
  // Fixed values so that no test depends on the locale of the machine it runs on; TearDown sets
  // the locale back to none with std::nullopt.
  gebietsschema::setze(gebietsschema::Werte{QStringLiteral("49"), QStringLiteral("DEU"), QStringLiteral(";"),
                                            QStringLiteral("."), QStringLiteral("1"), QStringLiteral(",")});
  // TEMP and USERNAME match gTempOrdner and gBenutzername as ordnerEinrichten sets them, so the
  // environment and the globals agree.
  qputenv("TEMP", QFile::encodeName(unterordner(QStringLiteral("Temp"))));
  qputenv("USERNAME", "tester");
  umgebung::setzeProgrammordner(unterordner(QStringLiteral("Programm")));
}

// The start sequence's hooks into the windows, for the tests that run it (or parts of
// it) without windows; the program's wiring, and the tests that watch the windows
// come and go, put in their own.
void Fensterhaken_ohne_Fenster() {
  // Each hook is an empty lambda, so the start sequence can call all of them without a window
  // existing.
  gFensterhaken.splash_zeigen = [] {};
  gFensterhaken.splash_entladen = [] {};
  gFensterhaken.hauptfenster_laden = [] {};
  gFensterhaken.hauptfenster_zeigen = [] {};
  gFensterhaken.hauptfenster_neu_zeichnen = [] {};
  gFensterhaken.titel_setzen = [] {};
}

void VelkoraTest::TearDown() {
  // No prompt while this process holds a lock other workstations wait for: they would
  // wait for as long as the user reads (the few asked there by design are listed in
  // dialoge::kUnterSperreErlaubt).
  for (const dialoge::Unter_Sperre& u : dialoge::unter_Sperre_gezeigt())
    ADD_FAILURE() << "prompt shown while holding " << u.sperren.join(u',').toStdString() << ": "
                  << u.text.toStdString();
  // Cleared so that the next test does not report this test's prompts a second time.
  dialoge::unter_Sperre_gezeigt().clear();
  dialoge::setzeSperrenabfrage(nullptr);
  // Moves the working folder out of the temporary folder, which is removed together with mTmp
  // after TearDown.
  QDir::setCurrent(QDir::tempPath());
  zustand::alleZurücksetzen();
  uhr::zurücksetzen();
  gebietsschema::setze(std::nullopt);
  umgebung::setzeProgrammordner(QString());
  dialoge::skript();
}

QString VelkoraTest::unterordner(const QString& name) const {
  // mkpath also makes the parents, so unterordner("Data/Logs") works on a fresh folder and gives
  // "<tmp>/Data/Logs/".
  QDir().mkpath(mOrdner + name);
  return mOrdner + name + u'/';
}

void VelkoraTest::ordnerEinrichten() {
  gHeute = uhr.datum;
  // Two digits each, year modulo 100, so 12 March 2026 gives "260312".
  gHeuteText = QStringLiteral("%1%2%3")
                   .arg(gHeute.year() % 100, 2, 10, QChar(u'0'))
                   .arg(gHeute.month(), 2, 10, QChar(u'0'))
                   .arg(gHeute.day(), 2, 10, QChar(u'0'));
  gBenutzername = QStringLiteral("tester");
  gProgrammordner = unterordner(QStringLiteral("Programm"));
  gBasisordner = gProgrammordner;
  gDatenordner = unterordner(QStringLiteral("Data"));
  gLogordner = unterordner(QStringLiteral("Data/Logs"));
  gSicherungsordner = unterordner(QStringLiteral("Data/Backups"));
  gIniOrdner = unterordner(QStringLiteral("Data/IniFiles"));
  gTempOrdner = unterordner(QStringLiteral("Temp"));
}

void VelkoraTest::monatsbestand(const QStringList& knopftexte, const QList<std::pair<QString, QString>>& mitarbeiter) {
  ordnerEinrichten();
  gDatumstrennzeichen = QStringLiteral(".");
  gSettings = Standardeinstellungen();
  gPlanungsjahr = 2025;
  gBenutzerstufe = 2;
  gKennzeile = kKennzeile;
  // Entry 0 of each list is empty so that buttons and employees count from 1; two employees give
  // names {"", a, b} and a table sized for 2.
  gSFTexte = QStringList{QString()} + knopftexte;
  gMitarbeiterNamen = QStringList{QString()};
  gBenutzerIDs = QStringList{QString()};
  for (const auto& [name, benutzer] : mitarbeiter) {
    gMitarbeiterNamen << name;
    gBenutzerIDs << benutzer;
  }
  Mitarbeitertabelle_dimensionieren(static_cast<int>(mitarbeiter.size()));
}

void Zeit_setzen(const QString& pfad, int sekunden) {
  QFile f(pfad);
  // The file is opened before its time is set because an unopened file keeps its time; -60 seconds
  // dates it a minute before now.
  EXPECT_TRUE(f.open(QIODevice::ReadWrite)) << qPrintable(pfad);
  EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(sekunden), QFileDevice::FileModificationTime));
}

Stammdatensperren_halten::Stammdatensperren_halten() : mSperren(std::make_unique<Alle_Stammdatensperren>()) {
  // EXPECT rather than ASSERT because a constructor cannot return early; fehlend() names the lock
  // that could not be had.
  EXPECT_TRUE(mSperren->gehalten()) << "the short lock of " << mSperren->fehlend().toStdString();
}
Stammdatensperren_halten::~Stammdatensperren_halten() = default;

Monatssperren_halten::Monatssperren_halten() : mSperren(std::make_unique<Alle_Monatssperren>()) {
  EXPECT_TRUE(mSperren->gehalten()) << "the lock of month " << mSperren->fehlend().toStdString();
  // A folder with no month and no planning year has no month locks, which a step never
  // meets: the program's window always has its months.
  EXPECT_FALSE(mSperren->schlüssel().isEmpty()) << "no month to lock: the planning year is not set";
}
Monatssperren_halten::~Monatssperren_halten() = default;

qint64 Beendeter_Prozess() {
  QProcess p;
  // The pid is read while "true" runs and returned after it has ended.
  p.start(QStringLiteral("true"), {});
  EXPECT_TRUE(p.waitForStarted(10000));
  const qint64 pid = p.processId();
  EXPECT_TRUE(p.waitForFinished(10000));
  EXPECT_GT(pid, 0);
  return pid;
}

QByteArray lesen(const QString& pfad) {
  QFile f(pfad);
  // An unopenable file reads as empty, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void schreiben(const QString& pfad, const QByteArray& inhalt) {
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(pfad);
  f.write(inhalt);
}

void Pipe_anlegen(const QString& pfad) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0666), 0) << qPrintable(pfad);
}

bool Hängt_an_Pipe(const QString& pfad, const std::function<void()>& schritt) {
  std::atomic<bool> fertig{false};
  std::atomic<bool> gelöst{false};
  const QByteArray p = QFile::encodeName(pfad);
  std::thread wache([&] {
    // Polls every 10 ms and starts playing the writer only after 300 rounds, about three seconds,
    // so that a step that does not hang never meets the guard.
    for (int runde = 0; !fertig; ++runde) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (runde < 300) continue;
      // Opens without waiting only while a reader waits on the pipe; the close then ends
      // that reader's read.
      const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        gelöst = true;
        ::close(fd);
      }
    }
  });
  // The destructor stops and joins the guard even when schritt throws, for example with
  // ProgrammBeendet, so the thread never outlives the flags it reads.
  struct Ende {
    std::atomic<bool>& fertig;
    std::thread& wache;
    ~Ende() {
      fertig = true;
      wache.join();
    }
  } ende{fertig, wache};
  schritt();
  // Read after ende's destructor would have run only on return, but the guard may still set it;
  // the value taken here is what it had when schritt returned.
  return gelöst;
}

bool Dateien_löschen(const QString& ordner, const QString& muster) {
  const QString o = umgebung::mitSchrägstrich(ordner);
  for (const QString& name : Dateiliste(o, muster)) {
    QFile::setPermissions(o + name, QFile::permissions(o + name) | QFileDevice::WriteOwner);
    QFile::remove(o + name);
  }
  // The folder is listed again, so a file that could not be removed makes the result false.
  return Dateiliste(o, muster).isEmpty();
}

// Written from the description of the encoding, not from the program's codec, so
// that a fault in the codec cannot hide itself.
QStringList dekodierteZeilen(const QString& pfad) {
  QStringList r;
  const QByteArray alles = lesen(pfad);
  for (const QByteArray& z : alles.split('\n')) {
    QByteArray zeile = z;
    if (zeile.endsWith('\r')) zeile.chop(1);
    if (zeile.isEmpty()) continue;
    // The first byte is the key; each following byte has the running key (k+1) mod 64 subtracted,
    // wrapping below 32 by adding 224. With key 'K' (75), k starts at 11, so 'M' (77) decodes to
    // 77-12 = 65, 'A', and byte 40 gives 28+224 = 252.
    int k = static_cast<unsigned char>(zeile[0]) % 64;
    QString t;
    for (int i = 1; i < zeile.size(); ++i) {
      k = (k + 1) % 64;
      int d = static_cast<unsigned char>(zeile[i]) - k;
      if (d < 32) d += 224;
      t += QString::fromLatin1(QByteArray(1, static_cast<char>(d)));  // Latin-1 covers the test texts
    }
    r << t;
  }
  return r;
}

// The inverse of dekodierteZeilen: 'A' with key 'K' becomes 65+12 = 77, and 252 becomes 264-224 =
// 40. Characters below 32 are dropped without moving the key, and every line, even an empty one,
// gets its key byte and CR LF.
QByteArray kodiert(const QStringList& zeilen, unsigned char schlüssel) {
  QByteArray r;
  for (const QString& t : zeilen) {
    r += static_cast<char>(schlüssel);
    int k = schlüssel % 64;
    for (char c : t.toLatin1()) {
      const int a = static_cast<unsigned char>(c);
      if (a < 32) continue;
      k = (k + 1) % 64;
      int e = a + k;
      if (e > 255) e -= 224;
      r += static_cast<char>(e);
    }
    r += "\r\n";
  }
  return r;
}

void echteWartezeiten() {
  // Static so the capture-free lambdas can read it; each call restarts it, so the monotonic time
  // starts near zero.
  static QElapsedTimer seit;
  seit.start();
  uhr::Quellen echt;
  echt.monoton = [] { return seit.nsecsElapsed() / 1e9; };
  echt.schlafen = [](double s) { QThread::usleep(static_cast<unsigned long>(s * 1e6)); };
  uhr::setze(echt);
}

void Sperre_lebendig_halten(uhr::Testuhr& uhr, const QString& sperrdatei) {
  uhr::Quellen q;
  // uhr is captured by reference and must outlive the installed clock sources. After two waits of
  // 5 s the lock file's time is now plus 10 s, keeping it as fresh as the test clock says.
  q.schlafen = [&uhr, sperrdatei](double sekunden) {
    uhr.sekunden += sekunden;
    QFile d(sperrdatei);
    if (d.open(QIODevice::ReadWrite))
      d.setFileTime(QDateTime::currentDateTime().addSecs(static_cast<qint64>(uhr.sekunden)),
                    QFileDevice::FileModificationTime);
  };
  uhr::setze(q);
}

QByteArray kodierteDatei(const QStringList& zeilen) {
  QByteArray r;
  for (const QString& z : zeilen) {
    // An empty text gives only CR LF, without a key character, unlike kodiert.
    if (!z.isEmpty()) r += Zeile_kodieren(z, 'K');
    r += "\r\n";
  }
  return r;
}

// The one way past the checked write, for tests alone.
struct Stammdaten_Testzugang {
  static void Konfigdaten_schreiben() { Stammdatenstand::Konfigdatei_schreiben(); }
};

void Konfigdaten_schreiben() { Stammdaten_Testzugang::Konfigdaten_schreiben(); }
