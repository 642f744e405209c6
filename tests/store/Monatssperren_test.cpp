// The locks of several months are taken in key order but watched together: a set left
// behind by workstations that went away counts as left behind after one stale period
// in all, while a workstation at work on one of the months keeps work on the whole
// folder out after the writer's usual wait. Nothing is held when the locks cannot all
// be had, and the locks already had stay fresh while the others are waited for.
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <functional>
#include <vector>

#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Start.h"
#include "store/Monatsdatei.h"

namespace {

const QByteArray kFremd = "abgestuerzt|anderer-kern|1|x";
const QByteArray kLebendig = "anderer|anderer-kern|2|y";

class MonatssperrenTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({u"U"_qs, u"Löschen"_qs}, {{u"Müller Hans"_qs, u"HMueller"_qs}});
  }
  // The twelve months of 2025.
  static QStringList jahr() {
    QStringList r;
    for (int m = 1; m <= 12; ++m) r << QStringLiteral("25%1").arg(m, 2, 10, QChar(u'0'));
    return r;
  }
  // A lock another workstation left behind: nobody changes it any more.
  static void verlassen(const QString& schlüssel) { schreiben(Monatssperre_Datei(schlüssel), kFremd); }
  // Whether no lock of these months is this program's (none held, none left).
  static bool keineEigene(const QStringList& schlüssel) {
    const QByteArray kennung = Dateisperre_Kennung(::getpid());
    const QByteArray eigen = kennung.left(kennung.lastIndexOf('|') + 1);
    for (const QString& s : schlüssel) {
      const QString p = Monatssperre_Datei(s);
      if (QFile::exists(p) && lesen(p).startsWith(eigen)) return false;
    }
    return true;
  }
  // Every wait of the program passes on the test clock; at each, another workstation
  // still at work freshens the locks `lebendige`, and `beobachten` sees the folder.
  void warten(const QStringList& lebendige, std::function<void()> beobachten = nullptr) {
    uhr::Quellen q;
    q.schlafen = [this, lebendige, beobachten](double sekunden) {
      uhr.sekunden += sekunden;
      for (const QString& s : lebendige) {
        QFile f(Monatssperre_Datei(s));
        if (f.open(QIODevice::ReadWrite))
          f.setFileTime(QDateTime::currentDateTime().addSecs(static_cast<qint64>(uhr.sekunden)),
                        QFileDevice::FileModificationTime);
      }
      if (beobachten) beobachten();
    };
    uhr::setze(q);
  }
};

// However many of the months' locks were left behind, they are taken over after one
// stale period in all (the year change waits for its twelve months so), not one after
// the other.
TEST_F(MonatssperrenTest, ZurueckgelasseneSperrenZaehlenNachEinerFristAlleAlsVerlassen) {
  const struct {
    const char* fall;
    QStringList verlassene;
  } fälle[] = {
      {"one lock", {u"2503"_qs}},
      {"two locks, the first and the last", {u"2501"_qs, u"2512"_qs}},
      {"all twelve", jahr()},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    for (const QString& s : f.verlassene) verlassen(s);
    const double anfang = uhr.sekunden;
    {
      const Monatssperren sperren(jahr(), kMonatssperreÜbernahmezeit);
      ASSERT_TRUE(sperren.gehalten()) << qPrintable(sperren.fehlend());
      EXPECT_GE(uhr.sekunden - anfang, kDateisperreVeraltet);
      EXPECT_LT(uhr.sekunden - anfang, kDateisperreVeraltet + 1.0);
      for (const QString& s : jahr()) {
        EXPECT_EQ(sperren.sperre(s)->übernommen(), f.verlassene.contains(s)) << qPrintable(s);
        EXPECT_NE(lesen(Monatssperre_Datei(s)), kFremd) << qPrintable(s);
      }
    }
    for (const QString& s : jahr()) EXPECT_FALSE(QFile::exists(Monatssperre_Datei(s))) << qPrintable(s);
  }
}

// Work on the whole folder (a restore, an import, a move) gets through on one attempt
// beside locks left behind, waiting one stale period at most; a workstation at work on
// a month (its lock freshened) refuses it after the writer's usual wait, whatever else
// is left behind, and nothing is held or taken over then.
TEST_F(MonatssperrenTest, GanzerOrdnerWartetAufVerlasseneAberNichtAufArbeitende) {
  const struct {
    const char* fall;
    QStringList verlassene, lebendige;
    bool gehalten;
  } fälle[] = {
      {"two left behind", {u"2502"_qs, u"2507"_qs}, {}, true},
      {"a live holder", {}, {u"2505"_qs}, false},
      {"left behind before a live holder", {u"2502"_qs}, {u"2505"_qs}, false},
      {"left behind after a live holder", {u"2509"_qs}, {u"2505"_qs}, false},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    uhr.einsetzen();
    for (const QString& s : jahr()) QFile::remove(Monatssperre_Datei(s));
    for (const QString& s : f.verlassene) verlassen(s);
    for (const QString& s : f.lebendige) schreiben(Monatssperre_Datei(s), kLebendig);
    warten(f.lebendige);
    const double anfang = uhr.sekunden;
    const Alle_Monatssperren sperren;
    EXPECT_EQ(sperren.gehalten(), f.gehalten);
    const double gewartet = uhr.sekunden - anfang;
    if (f.gehalten) {
      EXPECT_GE(gewartet, kDateisperreVeraltet);
      EXPECT_LT(gewartet, kDateisperreVeraltet + 1.0);
      for (const QString& s : f.verlassene) EXPECT_TRUE(sperren.sperre(s)->übernommen());
      continue;
    }
    EXPECT_GE(gewartet, kMonatssperreWartezeit);
    EXPECT_LT(gewartet, kMonatssperreWartezeit + 1.0);
    EXPECT_EQ(sperren.fehlend(), std::min(f.verlassene.value(0, u"9999"_qs), f.lebendige.first()));
    EXPECT_TRUE(sperren.schlüssel().isEmpty());
    EXPECT_TRUE(keineEigene(jahr()));
    for (const QString& s : f.verlassene) EXPECT_EQ(lesen(Monatssperre_Datei(s)), kFremd);
  }
}

// While a later month's lock is waited for, the earlier ones already had are freshened
// as often as they are due: a workstation watching them never sees them unchanged for
// longer than that.
TEST_F(MonatssperrenTest, GehalteneSperrenBleibenWaehrendDesWartensFrisch) {
  const QString erste = Monatssperre_Datei(u"2501"_qs);
  // The file time is set back after each look (the test's waits take no real time, and
  // a file system's clock may not tell them apart), so a freshening since shows.
  const QDateTime zurück(QDate(2020, 1, 1), QTime(0, 0));
  double seit = uhr.sekunden, längste = 0;
  int gesehen = 0;
  schreiben(Monatssperre_Datei(u"2506"_qs), kLebendig);
  warten({u"2506"_qs}, [&] {
    QFile d(erste);
    if (!d.open(QIODevice::ReadWrite)) return;
    ++gesehen;
    if (d.fileTime(QFileDevice::FileModificationTime) != zurück) seit = uhr.sekunden;
    d.setFileTime(zurück, QFileDevice::FileModificationTime);
    längste = std::max(längste, uhr.sekunden - seit);
  });
  const Monatssperren sperren(jahr(), 20.0);
  EXPECT_FALSE(sperren.gehalten());
  EXPECT_EQ(sperren.fehlend(), u"2506");
  EXPECT_GT(gesehen, 100);
  EXPECT_LT(längste, kDateisperreAuffrischen + 0.1);
  EXPECT_TRUE(keineEigene(jahr()));
}

// Another workstation as a real process that holds a month's lock and waits in its
// event loop (as a question waiting for its user does): its lock stays fresh, so work on
// the whole folder is refused after the usual wait, not after the stale time, and takes
// nothing over. Once that workstation is gone, the work gets through at once.
TEST_F(MonatssperrenTest, EinWartenderArbeitsplatzHaeltSeineSperreUeberDieFristHinaus) {
  echteWartezeiten();
  const auto halter = Helfer_starten({QStringLiteral("halten"), QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("1"), QStringLiteral("250310")},
                                     {QStringLiteral("VELKORA_MONAT=2506")});
  Helfer_bereit(*halter);
  if (HasFatalFailure()) return;
  const QString sperre = Monatssperre_Datei(u"2506"_qs);
  const QByteArray fremd = lesen(sperre);
  ASSERT_FALSE(fremd.isEmpty());
  // Seen unchanged for longer than the stale time, the lock would be taken over.
  schreiben(Monatssperre_Datei(u"2509"_qs), kFremd);
  {
    const Monatssperren sperren(jahr(), kMonatssperreWartezeit, kMonatssperreÜbernahmezeit);
    EXPECT_FALSE(sperren.gehalten());
    EXPECT_EQ(sperren.fehlend(), u"2506");
  }
  EXPECT_EQ(lesen(sperre), fremd);
  EXPECT_EQ(lesen(Monatssperre_Datei(u"2509"_qs)), kFremd);
  EXPECT_TRUE(keineEigene(jahr()));

  halter->kill();
  ASSERT_TRUE(halter->waitForFinished(60000));
  uhr.einsetzen();
  const double anfang = uhr.sekunden;
  const Monatssperren sperren(jahr(), kMonatssperreWartezeit, kMonatssperreÜbernahmezeit);
  EXPECT_TRUE(sperren.gehalten());
  EXPECT_TRUE(sperren.sperre(u"2506"_qs)->übernommen());
  EXPECT_LT(uhr.sekunden - anfang, kDateisperreVeraltet + 1.0);
}

// A wait of several months' locks is shown while it lasts, once it lasts a moment.
TEST_F(MonatssperrenTest, DasWartenWirdGezeigtBisEsEndet) {
  verlassen(u"2504"_qs);
  std::vector<bool> gemeldet;
  double erstmals = -1;
  const double anfang = uhr.sekunden;
  gSperrwarten = [&](bool wartet) {
    if (gemeldet.empty()) erstmals = uhr.sekunden - anfang;
    gemeldet.push_back(wartet);
  };
  {
    const Monatssperren sperren(jahr(), kMonatssperreÜbernahmezeit);
    ASSERT_TRUE(sperren.gehalten());
  }
  ASSERT_GE(gemeldet.size(), 2u);
  EXPECT_GE(erstmals, kSperrwartenAnzeigen);
  EXPECT_LT(erstmals, kSperrwartenAnzeigen + 0.1);
  EXPECT_FALSE(gemeldet.back());
  EXPECT_EQ(std::count(gemeldet.begin(), gemeldet.end(), false), 1);
}

}  // namespace

// The deletion door asks the month's lock before each deletion: a deleter that stalled
// and lost the lock to another workstation (the year change, a step on the whole folder)
// deletes nothing more of the month, and says so.
TEST_F(MonatssperrenTest, LoeschenNurMitEigenerSperre) {
  const QStringList namen{"2503 250301 Data.dat", "2503 250302 Data.dat"};
  for (const QString& n : namen) schreiben(gDatenordner + n, "x");
  Monatssperre sperre(QStringLiteral("2503"));
  ASSERT_TRUE(sperre.gehalten());
  // Another workstation took the lock over meanwhile.
  ASSERT_TRUE(QFile::remove(Monatssperre_Datei(QStringLiteral("2503"))));
  schreiben(Monatssperre_Datei(QStringLiteral("2503")), kFremdeSperre);
  EXPECT_FALSE(Monat_löschen(sperre));
  EXPECT_FALSE(Monatsnamen_löschen(sperre, namen));
  for (const QString& n : namen) EXPECT_TRUE(QFile::exists(gDatenordner + n)) << qPrintable(n);
  EXPECT_EQ(lesen(Monatssperre_Datei(QStringLiteral("2503"))), kFremdeSperre);
}
