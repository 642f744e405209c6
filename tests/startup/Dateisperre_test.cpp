// A held lock stays fresh for as long as its holder works: the file channel's calls
// freshen it once every kDateisperreAuffrischen seconds at most, an event loop (a
// question waiting for the user)
// does too, and so does a wait for another lock. A lock that is no longer ours is
// never touched. A wait that lasts longer than a moment is shown through gSperrwarten.
#include "startup/Dateisperre.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "common/Testumgebung.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"

namespace {

// The modification time of a file in nanoseconds; -1 when it is missing.
qint64 Zeit_ns(const QString& pfad) {
  struct stat st {};
  if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return -1;
  return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Sets a file's time back to a day long gone, so that a freshening shows.
void Zurückstellen(const QString& pfad) {
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
}

class DateisperreTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    schreiben(probe(), "Zeile\r\n");
  }
  QString sperre() const { return gDatenordner + QStringLiteral("~probe.vklock"); }
  QString probe() const { return gDatenordner + QStringLiteral("Probe.txt"); }
};

// Each kind of the channel's file work freshens a held lock once it is due, and not
// before: a save shorter than that touches no lock.
TEST_F(DateisperreTest, DieDateiarbeitDesKanalsHaeltJedeGehalteneSperreFrisch) {
  const std::vector<std::pair<const char*, std::function<void()>>> arbeiten = {
      {"reading a file",
       [this] {
         FOpen(probe(), QStringLiteral("Input"));
         FClose();
       }},
      {"writing a file",
       [this] {
         FOpen(probe(), QStringLiteral("Output"));
         LineOutPlain(QStringLiteral("Zeile"));
         FClose();
       }},
      {"appending", [this] { ASSERT_TRUE(FOpen_anhängen_ohne_Anlegen(probe())); }},
      {"a whole-file write", [this] { ASSERT_TRUE(Datei_sicher_schreiben(probe(), "Zeile\r\n")); }},
      {"listing a folder", [] { Dateiliste(gDatenordner, QStringLiteral("*.txt")); }},
      {"deleting a file", [] { Löschen(gDatenordner + QStringLiteral("fehlt.txt")); }},
  };
  for (const auto& [fall, arbeit] : arbeiten) {
    SCOPED_TRACE(fall);
    Dateisperre s(sperre(), 0);
    ASSERT_TRUE(s.gehalten());
    const QByteArray eigen = lesen(sperre());
    Zurückstellen(sperre());
    const qint64 alt = Zeit_ns(sperre());
    uhr.sekunden += kDateisperreAuffrischen - 0.1;
    arbeit();
    FVerwerfen();
    EXPECT_EQ(Zeit_ns(sperre()), alt) << "freshened before it was due";
    uhr.sekunden += 0.2;
    arbeit();
    FVerwerfen();
    EXPECT_NE(Zeit_ns(sperre()), alt);
    EXPECT_EQ(lesen(sperre()), eigen);
  }
}

// What a holder promises the workstations that watch its locks: however long it works,
// no lock it holds stands unchanged for longer than the freshening interval and the
// call under way, so for half the stale period at most when each call returns within a
// third of it; and none is freshened more often than the interval allows, for each
// freshening costs a share round trips. Calls of several lengths up to that third, two
// locks held, each looked at after every call.
TEST_F(DateisperreTest, KeineSperreStehtLaengerAlsDieHalbeFristWennJederAufrufEinDrittelDauert) {
  const QStringList pfade = {sperre(), gDatenordner + QStringLiteral("~zweite.vklock")};
  for (const double dauer : {0.3, 1.0, 4.0, 7.0, kDateisperreVeraltet / 3}) {
    SCOPED_TRACE(dauer);
    const Dateisperre a(pfade[0], 0), b(pfade[1], 0);
    ASSERT_TRUE(a.gehalten() && b.gehalten());
    struct Verlauf {
      double zuletzt = 0, längste = 0, kürzeste = 1e9;
    };
    std::vector<Verlauf> verlauf(pfade.size(), Verlauf{uhr.sekunden});
    for (const QString& p : pfade) Zurückstellen(p);
    const qint64 zurück = Zeit_ns(pfade[0]);
    const double anfang = uhr.sekunden;
    while (uhr.sekunden - anfang < 4 * kDateisperreVeraltet) {
      // A call of the channel: its file work at its start, then the time it takes.
      FOpen(probe(), QStringLiteral("Input"));
      FClose();
      for (qsizetype i = 0; i < pfade.size(); ++i) {
        if (Zeit_ns(pfade[i]) == zurück) continue;
        Verlauf& v = verlauf[i];
        v.längste = std::max(v.längste, uhr.sekunden - v.zuletzt);
        v.kürzeste = std::min(v.kürzeste, uhr.sekunden - v.zuletzt);
        v.zuletzt = uhr.sekunden;
        Zurückstellen(pfade[i]);
      }
      uhr.sekunden += dauer;
    }
    for (qsizetype i = 0; i < pfade.size(); ++i) {
      SCOPED_TRACE(pfade[i].toStdString());
      const Verlauf& v = verlauf[i];
      const double längste = std::max(v.längste, uhr.sekunden - v.zuletzt);
      EXPECT_LE(längste, kDateisperreAuffrischen + dauer);
      EXPECT_LE(längste, kDateisperreVeraltet / 2);
      EXPECT_GE(v.kürzeste, kDateisperreAuffrischen) << "freshened more often than the interval";
      EXPECT_TRUE(Dateisperre_noch_eigen(pfade[i]));
    }
  }
}

// A lock that another workstation took over (its file holds another identity) is not
// ours to freshen: it stays as that one made it.
TEST_F(DateisperreTest, EineUebernommeneSperreWirdNichtAufgefrischt) {
  Dateisperre s(sperre(), 0);
  ASSERT_TRUE(s.gehalten());
  QFile::remove(sperre());
  schreiben(sperre(), "anderer|anderer-kern|1|x");
  Zurückstellen(sperre());
  const qint64 alt = Zeit_ns(sperre());
  uhr.sekunden += kDateisperreAuffrischen + 1;
  FOpen(probe(), QStringLiteral("Input"));
  FClose();
  EXPECT_EQ(Zeit_ns(sperre()), alt);
  EXPECT_FALSE(s.noch_eigen());
  EXPECT_EQ(lesen(sperre()), QByteArray("anderer|anderer-kern|1|x"));
}

// While a question or message waits for its user, the program does no file work: the
// event loop that the dialog runs keeps the lock fresh.
TEST_F(DateisperreTest, WaehrendEinerFrageHaeltDieEreignisschleifeDieSperreFrisch) {
  Dateisperre s(sperre(), 0);
  ASSERT_TRUE(s.gehalten());
  Zurückstellen(sperre());
  const qint64 alt = Zeit_ns(sperre());
  uhr.sekunden += kDateisperreAuffrischen + 1;
  QEventLoop schleife;
  QTimer::singleShot(800, &schleife, &QEventLoop::quit);
  schleife.exec();
  EXPECT_NE(Zeit_ns(sperre()), alt);
  EXPECT_TRUE(s.noch_eigen());
}

// The event loop's timer wakes the program only while it holds a lock: it starts with
// the first lock taken, runs on while any is held, and stops with the last one released
// (by its holder or by the release of all), so that an idle program sleeps.
TEST_F(DateisperreTest, DieUhrDerEreignisschleifeLaeuftNurWaehrendEineSperreGehaltenWird) {
  const auto läuft = [] {
    const auto* uhrwerk = QCoreApplication::instance()->findChild<QTimer*>(QStringLiteral("Dateisperren_frisch_halten"),
                                                                           Qt::FindDirectChildrenOnly);
    return uhrwerk && uhrwerk->isActive();
  };
  const QString zweite = gDatenordner + QStringLiteral("~zweite.vklock");
  EXPECT_FALSE(läuft());
  {
    Dateisperre s(sperre(), 0);
    ASSERT_TRUE(s.gehalten());
    EXPECT_TRUE(läuft());
    {
      Dateisperre innen(sperre(), 0);
      Dateisperre andere(zweite, 0);
      ASSERT_TRUE(andere.gehalten());
    }
    EXPECT_TRUE(läuft()) << "stopped while a lock was still held";
  }
  EXPECT_FALSE(läuft());
  {
    Dateisperre s(sperre(), 0);
    ASSERT_TRUE(s.gehalten());
    EXPECT_TRUE(läuft()) << "not started again with a lock taken after an idle time";
    Dateisperren_freigeben();
    EXPECT_FALSE(läuft());
  }
  // Started again, it keeps a lock fresh across a waiting event loop.
  Dateisperre s(sperre(), 0);
  ASSERT_TRUE(s.gehalten());
  Zurückstellen(sperre());
  const qint64 alt = Zeit_ns(sperre());
  uhr.sekunden += kDateisperreAuffrischen + 1;
  QEventLoop schleife;
  QTimer::singleShot(800, &schleife, &QEventLoop::quit);
  schleife.exec();
  EXPECT_NE(Zeit_ns(sperre()), alt);
}

// A program that waits for one lock keeps the locks it holds already fresh.
TEST_F(DateisperreTest, WerAufEineSperreWartetHaeltSeineAnderenFrisch) {
  const QString fremd = gDatenordner + QStringLiteral("~fremd.vklock");
  schreiben(fremd, "anderer|anderer-kern|1|x");
  Dateisperre eigene(sperre(), 0);
  ASSERT_TRUE(eigene.gehalten());
  Zurückstellen(sperre());
  const qint64 alt = Zeit_ns(sperre());
  Sperre_lebendig_halten(uhr, fremd);
  const Dateisperre warten(fremd, 2 * kDateisperreAuffrischen);
  EXPECT_FALSE(warten.gehalten());
  EXPECT_NE(Zeit_ns(sperre()), alt);
}

// A wait that lasts longer than a moment is shown while it lasts and hidden at its end;
// a lock had at once, or soon, shows nothing.
TEST_F(DateisperreTest, EinLangesWartenWirdGezeigtBisEsEndet) {
  enum class Halter { Keiner, Beendet, Leer, Lebendig };
  const struct {
    const char* fall;
    Halter halter;
    bool gehalten;
    bool gezeigt;
  } fälle[] = {
      {"a free lock", Halter::Keiner, true, false},
      {"a lock of a process of this machine that ended", Halter::Beendet, true, false},
      {"an empty lock, left behind after a few seconds", Halter::Leer, true, true},
      {"a live holder, for the whole wait", Halter::Lebendig, false, true},
  };
  const qint64 beendet = Beendeter_Prozess();
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    uhr.einsetzen();
    QFile::remove(sperre());
    if (f.halter == Halter::Beendet) schreiben(sperre(), Dateisperre_Kennung(beendet));
    if (f.halter == Halter::Leer) schreiben(sperre(), "");
    if (f.halter == Halter::Lebendig) {
      schreiben(sperre(), "anderer|anderer-kern|1|x");
      Sperre_lebendig_halten(uhr, sperre());
    }
    std::vector<std::pair<bool, double>> gemeldet;
    const double anfang = uhr.sekunden;
    gSperrwarten = [&](bool wartet) { gemeldet.emplace_back(wartet, uhr.sekunden - anfang); };
    {
      const Dateisperre s(sperre(), 5);
      EXPECT_EQ(s.gehalten(), f.gehalten);
      if (f.gezeigt) {
        ASSERT_FALSE(gemeldet.empty());
        EXPECT_TRUE(gemeldet.front().first);
        EXPECT_GE(gemeldet.front().second, kSperrwartenAnzeigen);
        EXPECT_LT(gemeldet.front().second, kSperrwartenAnzeigen + 0.1);
      }
    }
    if (f.gezeigt) {
      ASSERT_GE(gemeldet.size(), 2u);
      EXPECT_FALSE(gemeldet.back().first) << "the window stays after the wait";
      for (size_t i = 0; i + 1 < gemeldet.size(); ++i) EXPECT_TRUE(gemeldet[i].first);
    } else {
      EXPECT_TRUE(gemeldet.empty());
    }
    gSperrwarten = nullptr;
  }
}

}  // namespace

namespace {

// A folder with something in it where a lock belongs is no holder's lock and bars
// nobody: it is never deleted, but renamed aside with all it holds, the user is told
// where it went (once the locks held went), and the lock is had at once.
TEST_F(DateisperreTest, EinOrdnerAnStelleDerSperreWirdBeiseiteGestelltUndGemeldet) {
  const QString pfad = gDatenordner + QStringLiteral("~2603.vklock");
  ASSERT_TRUE(QDir().mkpath(pfad));
  schreiben(pfad + QStringLiteral("/inhalt"), "x");
  QString gemeldet;
  {
    // Taken inside another lock: no message while a lock is held.
    const Dateisperre außen(sperre(), 0.0);
    ASSERT_TRUE(außen.gehalten());
    {
      const double vorher = uhr.sekunden;
      const Dateisperre s(pfad, 3.0);
      EXPECT_TRUE(s.gehalten());
      EXPECT_LT(uhr.sekunden - vorher, 1.0) << "waited for a folder";
      EXPECT_TRUE(QFileInfo(pfad).isFile());
    }
    EXPECT_TRUE(skript->texte().empty());
  }
  ASSERT_EQ(skript->texte().size(), 1u);
  const QStringList beiseite =
      QDir(gDatenordner).entryList({QStringLiteral("~2603.vklock.beiseite-*")}, QDir::Dirs | QDir::Hidden);
  ASSERT_EQ(beiseite.size(), 1) << qPrintable(beiseite.join(u' '));
  EXPECT_EQ(lesen(gDatenordner + beiseite[0] + QStringLiteral("/inhalt")), QByteArray("x"));
  EXPECT_EQ(skript->texte().front(),
            QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                QStringLiteral(" ist keine gewöhnliche Datei. Sie wurde nicht gelöscht, sondern in ") +
                ShowPfad(gDatenordner + beiseite[0], 100) + QStringLiteral(" umbenannt."));
  EXPECT_FALSE(QFile::exists(pfad)) << "the lock went with its holder";
}

// A lock file that names no holder (its maker was killed before it wrote it) does not
// outlive the run that finds it: the start notes it without waiting, and the event
// loop's second look, due after the empty-lock period of its own watch, removes it. A
// holder's lock is watched for the whole stale period.
TEST_F(DateisperreTest, EineLeereSperreGehtNachIhrerEigenenFrist) {
  uhr.einsetzen();
  const struct {
    const char* fall;
    QByteArray inhalt;
    double frist;
  } fälle[] = {
      {"an empty lock", QByteArray(), kLeereSperreVeraltet},
      {"another machine's lock", kFremdeSperre, kDateisperreVeraltet},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    schreiben(sperre(), f.inhalt);
    // Made by the other clock an hour ago: its file time decides nothing.
    Zeit_setzen(sperre(), -3600);
    uhr.schlafprotokoll.clear();
    Verlassene_Sperre_nachsehen(sperre());
    EXPECT_TRUE(uhr.schlafprotokoll.empty()) << "the start does not wait for it";
    EXPECT_TRUE(QFile::exists(sperre()));
    // The event loop's look is due when the period of this lock ends.
    const QTimer* nachschau = QCoreApplication::instance()->findChild<QTimer*>(QStringLiteral("Nachschau"));
    ASSERT_NE(nachschau, nullptr);
    EXPECT_TRUE(nachschau->isActive());
    EXPECT_GE(nachschau->interval(), static_cast<int>(f.frist * 1000));
    EXPECT_LE(nachschau->interval(), static_cast<int>(f.frist * 1000) + 500);
    uhr.sekunden += kLeereSperreVeraltet;
    Nachschau_jetzt();
    EXPECT_EQ(QFile::exists(sperre()), f.frist > kLeereSperreVeraltet);
    uhr.sekunden += kDateisperreVeraltet;
    Nachschau_jetzt();
    EXPECT_FALSE(QFile::exists(sperre()));
    EXPECT_FALSE(Nachschau_offen());
  }
}

}  // namespace

namespace {

// A lock taken from a holder that went away, by a writer that takes it over or by a
// workstation that only clears it, takes every temporary file of the files it guards
// with it, whoever's name it carries (the holder that lost it, another one, an earlier
// version's name): a write of the lost holder that resumes inside its final rename then
// fails instead of landing after the take-over. Those of files another lock guards stay.
TEST_F(DateisperreTest, DieUebernahmeEntferntJedeZwischendateiDerBewachtenDateien) {
  const qint64 beendet = Beendeter_Prozess();
  QString verlierer = Eigener_Zwischenteil();
  verlierer.replace(u'.' + QString::number(QCoreApplication::applicationPid()) + u'.',
                    u'.' + QString::number(beendet) + u'.');
  const QString anderer = QStringLiteral("anderer.4711.0000000000");
  const QString frühere = QStringLiteral("12");  // an earlier version's name: no host, no kernel
  const struct {
    const char* fall;
    QString ordner;
    std::function<QString(const QString& ziel)> sperre;
    const char* ziel;
    const char* fremdesZiel;  // guarded by another lock, or by a step
  } arten[] = {
      {"a month", gDatenordner, [](const QString&) { return gDatenordner + QStringLiteral("~2603.vklock"); },
       "2603 260310 Data.dat", "2604 260310 Data.dat"},
      {"a master file", gDatenordner,
       [](const QString&) { return Stammdateisperre_Pfad(QStringLiteral("Konfigdaten.dat")); }, "Konfigdaten.dat",
       "Mitarbeiterdaten.dat"},
      {"a logbook", gLogordner, [](const QString& z) { return Logbuchsperre(gLogordner + z); }, "2603 Velkora.log",
       "2604 Velkora.log"},
      {"a backup", gSicherungsordner, [](const QString&) { return Sicherungssperre_Pfad(); }, "260310 093000 M.dat",
       "260310 093000 I.dat"},
  };
  for (const auto& a : arten)
    for (const bool schreiber : {true, false}) {
      SCOPED_TRACE(testing::Message() << a.fall << (schreiber ? ", taken over by a writer" : ", cleared"));
      const QString ziel = QString::fromUtf8(a.ziel), fremd = QString::fromUtf8(a.fremdesZiel);
      const QString sperre = a.sperre(ziel);
      ASSERT_EQ(Wache_der_Datei(a.ordner + ziel).sperre, sperre) << "the lock of the table";
      ASSERT_NE(Wache_der_Datei(a.ordner + fremd).sperre, sperre);
      const auto zwischen = [&](const QString& z, const QString& halter) {
        return a.ordner + u'~' + z + u'.' + halter + QStringLiteral(".abc.vktmp");
      };
      QStringList weg, bleiben;
      for (const QString& halter : {verlierer, anderer, frühere}) {
        weg << zwischen(ziel, halter);
        bleiben << zwischen(fremd, halter);
      }
      for (const QString& p : weg + bleiben) schreiben(p, "halb");
      schreiben(sperre, Dateisperre_Kennung(beendet));
      if (schreiber) {
        const Dateisperre s(sperre, 1);
        EXPECT_TRUE(s.gehalten());
      } else {
        Verlassene_Sperre_nachsehen(sperre);
        EXPECT_FALSE(QFile::exists(sperre));
      }
      for (const QString& p : weg) EXPECT_FALSE(QFile::exists(p)) << p.toStdString() << ": a late rename would land";
      for (const QString& p : bleiben) EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
      for (const QString& p : weg + bleiben + QStringList{sperre}) QFile::remove(p);
    }
}

}  // namespace
