// The one shape of work on the whole data folder, as a step's work meets it: every
// month's lock before anything, the record before the first change and the program lock
// after it, and nothing said to the user while any of those stands.
#include "launch/Ordnerschritt.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

namespace {

// Records, at each prompt, which locks and record stood in the data folder.
struct Beobachter : dialoge::Skript {
  struct Blick {
    QString text;
    QStringList sperren;
    bool programmsperre = false;
  };
  std::vector<Blick> blicke;
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    blicke.push_back({a.text, QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden),
                      QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"))});
    return dialoge::Skript::zeigen(a);
  }
};

class OrdnerschrittTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({u"U"_qs, u"Löschen"_qs}, {{u"Schmidt Eva"_qs, u"eschmidt"_qs}});
    schreiben(gDatenordner + QStringLiteral("2603 260310 Data.dat"),
              kodiert({QStringLiteral("[2603]"), kKennzeile, QStringLiteral("W:NoEx")}));
    auto b = std::make_unique<Beobachter>();
    beobachter = b.get();
    dialoge::setzeDienst(std::move(b));
    skript = beobachter;
  }
  Beobachter* beobachter = nullptr;
};

// What a step's work says, and what the step itself says of it, comes once its locks,
// its program lock and its record's running state are gone; inside the work, the record
// stands first and the program lock after it.
TEST_F(OrdnerschrittTest, MeldungenErstNachDenSperren) {
  struct Fall {
    const char* name;
    Ordnerergebnis ergebnis;
    bool programmsperreDanach;
  };
  const Fall fälle[] = {
      {"done", Ordnerergebnis::Erledigt, false},
      {"nothing changed", Ordnerergebnis::Unverändert, false},
      {"inconsistent: record and lock stay for the next start", Ordnerergebnis::Inkonsistent, true},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QFile::remove(Ordnerarbeit_Datei());
    QFile::remove(gDatenordner + QStringLiteral("Lockfile.txt"));
    beobachter->blicke.clear();
    Ordnerschritt s;
    s.vorgang = QStringLiteral("Das Probieren");
    s.art = Ordnerart::Vollenden;
    s.quelle = gSicherungsordner + QStringLiteral("260310 120000 T.dat");
    bool recordZuerst = false, sperreDanach = false;
    const Ordnerergebnis e = Ordnerarbeit_ausführen(s, [&](Ordnerkontext& k) {
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      recordZuerst = a && a->art == Ordnerart::Vollenden && a->quelle == s.quelle;
      sperreDanach = QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"));
      EXPECT_FALSE(Gehaltene_Dateisperren().isEmpty());
      k.melden(QStringLiteral("Aus der Arbeit"));
      Meldung(QStringLiteral("Auch so"));
      return f.ergebnis;
    });
    EXPECT_EQ(e, f.ergebnis);
    EXPECT_TRUE(recordZuerst);
    EXPECT_TRUE(sperreDanach);
    ASSERT_EQ(beobachter->blicke.size(), 2u);
    for (const Beobachter::Blick& b : beobachter->blicke) {
      EXPECT_TRUE(b.sperren.isEmpty()) << qPrintable(b.text) << ": " << qPrintable(b.sperren.join(u','));
      EXPECT_EQ(b.programmsperre, f.programmsperreDanach) << qPrintable(b.text);
    }
    EXPECT_EQ(beobachter->blicke[0].text, QStringLiteral("Aus der Arbeit"));
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    ASSERT_TRUE(danach);
    EXPECT_EQ(danach->art, f.ergebnis == Ordnerergebnis::Inkonsistent ? Ordnerart::Vollenden : Ordnerart::Keine);
    Ordnerarbeit_loslassen();
  }
}

// A month whose lock another workstation holds refuses the step before anything is
// written: no record, no program lock, no backup; said after the locks taken went.
TEST_F(OrdnerschrittTest, EineFremdeMonatssperreLaesstNichtsSchreiben) {
  // Held by a live process of this machine (the first one, which never ends).
  schreiben(Monatssperre_Datei(QStringLiteral("2603")), Dateisperre_Kennung(1));
  Ordnerschritt s;
  s.vorgang = QStringLiteral("Das Probieren");
  s.sicherung = QStringLiteral("A");
  s.wartezeit = 0;
  s.höchstens = 0;
  bool gearbeitet = false;
  const QStringList sicherungenVorher = QDir(gSicherungsordner).entryList(QDir::Files);
  const Ordnerergebnis e = Ordnerarbeit_ausführen(s, [&](Ordnerkontext&) {
    gearbeitet = true;
    return Ordnerergebnis::Erledigt;
  });
  EXPECT_EQ(e, Ordnerergebnis::Abgelehnt);
  EXPECT_FALSE(gearbeitet);
  EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
  EXPECT_EQ(QDir(gSicherungsordner).entryList(QDir::Files), sicherungenVorher);
  ASSERT_EQ(beobachter->blicke.size(), 1u);
  EXPECT_EQ(beobachter->blicke[0].text, Monatssperre_Vorgang_Meldung(s.vorgang, QStringLiteral("2603")));
  EXPECT_EQ(beobachter->blicke[0].sperren, QStringList{QStringLiteral("~2603.vklock")});
}

// Deleting all data asks, right before each deletion, whether the step's locks are still
// this program's: taken over by another workstation at the look before one file (a
// logbook, a backup, a master file, a month version), that file and everything after it
// stay, the other's write included, and the step learns it lost its locks.
TEST_F(OrdnerschrittTest, LoeschenAllerDatenFragtVorJederLoeschung) {
  const QString monat = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString dateien[] = {gLogordner + QStringLiteral("2603 Velkora.log"),
                             gSicherungsordner + QStringLiteral("260310 120000 T.dat"),
                             gDatenordner + QStringLiteral("Konfigdaten.dat"), monat};
  const QMap<QString, QByteArray> anfang = [&] {
    QMap<QString, QByteArray> r;
    for (const QString& d : dateien) r[d] = QFile::exists(d) ? lesen(d) : QByteArray("inhalt\r\n");
    return r;
  }();
  for (const QString& datei : dateien) {
    SCOPED_TRACE(datei.toStdString());
    QDir().mkpath(gLogordner);
    QDir().mkpath(gSicherungsordner);
    for (auto it = anfang.cbegin(); it != anfang.cend(); ++it) schreiben(it.key(), it.value());
    const QString fremd = gDatenordner + QStringLiteral("Fremd.dat");
    Alle_Monatssperren sperren;
    ASSERT_TRUE(sperren.gehalten());
    bool übernommen = false;
    gVorDerWache = [&](const QString& pfad) {
      if (übernommen || pfad != datei) return;
      übernommen = true;
      // Another workstation takes every lock over and writes.
      for (const QString& s : sperren.schlüssel()) schreiben(Monatssperre_Datei(s), kFremdeSperre);
      schreiben(fremd, "vom anderen\r\n");
    };
    EXPECT_EQ(Datenordner_leeren_unter(sperren), Ordnerergebnis::Verloren);
    gVorDerWache = nullptr;
    EXPECT_TRUE(übernommen);
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(lesen(fremd), QByteArray("vom anderen\r\n"));
    for (const QString& s : sperren.schlüssel()) QFile::remove(Monatssperre_Datei(s));
    QFile::remove(fremd);
  }
}

}  // namespace
