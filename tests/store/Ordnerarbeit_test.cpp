// The record of work on the whole data folder, as a save meets it under its month lock:
// a step running or killed half-way keeps every line out, a step that gave the folder
// new code tables or user names since this workstation read its own ends it, and a year
// change running closes only the months it drops.
#include "store/Ordnerarbeit.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <ctime>

#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"

namespace {

class OrdnerarbeitTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({u"U"_qs, u"K"_qs, u"Löschen"_qs}, {{u"Schmidt Eva"_qs, u"eschmidt"_qs}});
    schreiben(pfad(), kodiert({QStringLiteral("[2603]"), kKennzeile, QStringLiteral("W:NoEx"),
                               QStringLiteral("A:eschmidt:") + tage(QStringLiteral("1"))}));
  }
  QString pfad() const { return gDatenordner + QStringLiteral("2603 260310 Data.dat"); }
  QStringList versionen() const { return Dateiliste(gDatenordner, QStringLiteral("2603*Data.dat")); }
  bool speichern() {
    return Monatsdatei_speichern(QStringLiteral("2603"), {QStringLiteral("A:eschmidt:") + tage(QStringLiteral("12"))});
  }
  // A step of another workstation, begun (and with `beenden` ended) on the folder after
  // this workstation noted the state it read its tables with.
  static void anderswo(Ordnerart art, bool neueTabellen, bool beenden, int jahr = 0) {
    const QByteArray gelesen = lesen(Ordnerarbeit_Datei());
    Ordnerarbeit a;
    a.art = art;
    a.vorgang = Vorgangsart::Gründe_ändern;
    a.neueTabellen = neueTabellen;
    a.jahr = jahr;
    a.benutzer = QStringLiteral("anderer");
    if (art == Ordnerart::Rückgängig || art == Ordnerart::Vollenden)
      a.quelle = gDatenordner + QStringLiteral("Backups/260310 120000 A.dat");
    // Under the step's locks, as that workstation held them.
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
    if (!beenden) return;
    // The end as the other workstation writes it; what this one noted stays its own.
    ASSERT_TRUE(Unter_Monatssperren([] { return Ordnerarbeit_beenden(); }));
    const QByteArray danach = lesen(Ordnerarbeit_Datei());
    if (gelesen.isEmpty())
      QFile::remove(Ordnerarbeit_Datei());
    else
      schreiben(Ordnerarbeit_Datei(), gelesen);
    Ordnerstand_merken();
    schreiben(Ordnerarbeit_Datei(), danach);
  }
};

TEST_F(OrdnerarbeitTest, OhneAufzeichnungWirdGespeichert) {
  Ordnerstand_merken();
  EXPECT_TRUE(speichern());
  EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
  EXPECT_TRUE(skript->texte().empty());
}

// The cases a save meets after this workstation read its tables: what another
// workstation did on the whole folder meanwhile.
TEST_F(OrdnerarbeitTest, SpeichernNachDemGelesenenStand) {
  struct Fall {
    const char* name;
    Ordnerart art;
    bool neueTabellen;
    bool beendet;
    bool gespeichert;  // false: the program ends, nothing written
    const char* meldung;
  };
  const Fall fälle[] = {
      {"a step killed half-way", Ordnerart::Rückgängig, true, false, false,
       "Das Ändern der An-/Abwesenheitsgründe wurde an einem Arbeitsplatz des Benutzers 'anderer' abgebrochen. Die "
       "Eingabe wurde nicht gespeichert.\r\rEin Neustart des Programms schließt den Vorgang ab"},
      {"a restore running", Ordnerart::Vollenden, true, false, false, "Die Eingabe wurde nicht gespeichert."},
      {"a step that left the tables, ended", Ordnerart::Vollenden, false, true, true, ""},
      {"a step that gave new tables, ended", Ordnerart::Rückgängig, true, true, false,
       "Die An-/Abwesenheitsgründe oder die Mitarbeiterdaten wurden an einem anderen Arbeitsplatz geändert. Die "
       "Eingabe wurde nicht gespeichert."},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // A folder without a record; the step the last case left running is nobody's here.
    Ordnerarbeit_loslassen();
    QFile::remove(Ordnerarbeit_Datei());
    skript->protokoll.clear();
    Ordnerstand_merken();
    anderswo(f.art, f.neueTabellen, f.beendet);
    const QByteArray vorher = lesen(gDatenordner + versionen().value(0));
    const QStringList namenVorher = versionen();
    if (f.gespeichert) {
      EXPECT_TRUE(speichern());
      EXPECT_TRUE(skript->texte().empty());
      continue;
    }
    ERWARTE_PROGRAMMENDE(speichern());
    EXPECT_EQ(versionen(), namenVorher);
    EXPECT_EQ(lesen(gDatenordner + versionen().value(0)), vorher);
    ASSERT_FALSE(skript->texte().empty());
    EXPECT_TRUE(skript->texte().back().contains(QString::fromUtf8(f.meldung))) << qPrintable(skript->texte().back());
  }
}

// Read afresh after the step, the tables are the folder's: saving goes on.
TEST_F(OrdnerarbeitTest, NachDemNeuLesenDerTabellenWirdWiederGespeichert) {
  Ordnerstand_merken();
  anderswo(Ordnerart::Rückgängig, true, true);
  Ordnerstand_merken();
  EXPECT_TRUE(speichern());
  EXPECT_TRUE(skript->texte().empty());
}

// A year change to 2027 running (or killed half-way) closes the months of 2026 to every
// workstation, whether it takes a lock over or not; the months both windows share stay
// open, and once the change is complete nothing is closed any more.
TEST_F(OrdnerarbeitTest, EinLaufenderJahreswechselSchliesstNurDieWegfallendenMonate) {
  Ordnerstand_merken();
  anderswo(Ordnerart::Jahreswechsel, false, false, 2027);
  const QByteArray vorher = lesen(pfad());
  EXPECT_FALSE(speichern());
  EXPECT_EQ(lesen(pfad()), vorher);
  ASSERT_EQ(skript->texte().size(), 1u);
  EXPECT_TRUE(skript->texte().front().startsWith(
      QStringLiteral("Der Jahreswechsel wurde an einem anderen Arbeitsplatz durchgeführt. Die Monatsdatei 03.2026")));

  skript->protokoll.clear();
  anderswo(Ordnerart::Jahreswechsel, false, false, 2026);
  EXPECT_TRUE(speichern());
  EXPECT_TRUE(skript->texte().empty());

  ASSERT_TRUE(Unter_Monatssperren([] { return Ordnerarbeit_beenden(); }));
  EXPECT_TRUE(speichern());
}

// The record is written whole and read back; the generation goes on only after a step
// that gave new tables, and a deletion of all data takes the record with it.
TEST_F(OrdnerarbeitTest, GenerationZaehltNurNeueTabellen) {
  const Monatssperren_halten sperren;
  Ordnerarbeit a;
  a.art = Ordnerart::Rückgängig;
  a.vorgang = Vorgangsart::Schaltflächen_verschieben;
  a.quelle = gSicherungsordner + QStringLiteral("260310 120000 A.dat");
  a.neueTabellen = true;
  a.programmsperre = true;
  ASSERT_TRUE(Ordnerarbeit_beginnen(a));
  std::optional<Ordnerarbeit> gelesen = Ordnerarbeit_lesen();
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->art, Ordnerart::Rückgängig);
  EXPECT_EQ(gelesen->vorgang, a.vorgang);
  EXPECT_EQ(gelesen->quelle, a.quelle);
  EXPECT_EQ(gelesen->benutzer, gBenutzername);
  EXPECT_TRUE(gelesen->programmsperre);
  EXPECT_EQ(gelesen->generation, 0);
  ASSERT_TRUE(Ordnerarbeit_beenden());
  gelesen = Ordnerarbeit_lesen();
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->art, Ordnerart::Keine);
  EXPECT_EQ(gelesen->generation, 1);

  a.neueTabellen = false;
  ASSERT_TRUE(Ordnerarbeit_beginnen(a));
  EXPECT_EQ(Ordnerarbeit_lesen()->generation, 1);
  ASSERT_TRUE(Ordnerarbeit_beenden());
  EXPECT_EQ(Ordnerarbeit_lesen()->generation, 1);

  a.art = Ordnerart::Löschen;
  ASSERT_TRUE(Ordnerarbeit_beginnen(a));
  ASSERT_TRUE(Ordnerarbeit_beenden());
  EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
}

}  // namespace

namespace {

// A step killed half-way at another workstation keeps its record until a start has
// completed it: no other step writes over it (its way back would be lost), not even one
// of the same kind from the same backup; the completion, which carries the step's own
// identity, takes it over as it stands.
TEST_F(OrdnerarbeitTest, EinAbgebrochenerVorgangWirdNichtUeberschrieben) {
  Ordnerarbeit wiederherstellen;
  wiederherstellen.art = Ordnerart::Vollenden;
  wiederherstellen.vorgang = Vorgangsart::Wiederherstellen;
  wiederherstellen.quelle = gSicherungsordner + QStringLiteral("260310 120000 T.dat");
  wiederherstellen.benutzer = QStringLiteral("anderer");
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(wiederherstellen); }));
  const QByteArray aufgezeichnet = lesen(Ordnerarbeit_Datei());
  // Killed: this program is not the one that began it.
  zustand::alleZurücksetzen();
  ordnerEinrichten();

  Ordnerarbeit knöpfe;
  knöpfe.art = Ordnerart::Rückgängig;
  knöpfe.vorgang = Vorgangsart::Gründe_ändern;
  const std::optional<Ordnerarbeit> weg = Ordnerarbeit_im_Weg(knöpfe);
  ASSERT_TRUE(weg);
  EXPECT_EQ(Ordnerarbeit_im_Weg_Meldung(Vorgangsname(knöpfe.vorgang), *weg),
            QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde nicht durchgeführt: Das Wiederherstellen des "
                           "Datenordners wurde an einem Arbeitsplatz des Benutzers 'anderer' abgebrochen.\r\rEin "
                           "Neustart des Programms schließt den Vorgang ab."));
  EXPECT_FALSE(Ordnerarbeit_beginnen(knöpfe));
  EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufgezeichnet);

  wiederherstellen.benutzer.clear();
  EXPECT_TRUE(Ordnerarbeit_im_Weg(wiederherstellen));
  EXPECT_FALSE(Ordnerarbeit_beginnen(wiederherstellen));
  EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufgezeichnet);

  // The completion: the step as the record names it, continued unchanged.
  const std::optional<Ordnerarbeit> stand = Ordnerarbeit_lesen();
  ASSERT_TRUE(stand);
  EXPECT_FALSE(Ordnerarbeit_im_Weg(*stand));
  {
    const Monatssperren_halten sperren;
    EXPECT_TRUE(Ordnerarbeit_beginnen(*stand));
    EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufgezeichnet);
    EXPECT_EQ(Ordnerarbeit_eigene()->benutzer, QStringLiteral("anderer"));
    EXPECT_TRUE(Ordnerarbeit_beenden());
  }
  EXPECT_FALSE(Ordnerarbeit_im_Weg(knöpfe));
}

// A done record of a step completed at a start names the step's copy until it is gone:
// the copy goes, then the note. A name that is no import or working copy directly in
// "Backups/" never makes anything be deleted, and the record stays readable.
TEST_F(OrdnerarbeitTest, EineErledigteKopieGehtNurAusDemSicherungsordner) {
  const QString sicherungen = gDatenordner + QStringLiteral("Backups/");
  QDir().mkpath(sicherungen);
  const QString kopie = sicherungen + QStringLiteral("260310 120000 I.dat");
  const QString fremd = gDatenordner + QStringLiteral("Fremd I.dat");
  const struct {
    const char* genannt;  // what the record names in the place of the copy
    QString bleibt;       // the file that must stay ("": the copy must go)
  } fälle[] = {
      {"Backups/260310 120000 I.dat", QString()},
      {"Backups/260310 120000 A.dat", sicherungen + QStringLiteral("260310 120000 A.dat")},
      {"Fremd I.dat", fremd},
      {"Backups/../Fremd I.dat", fremd},
      {"Backups/", fremd},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.genannt);
    for (const QString& p : {kopie, fremd, sicherungen + QStringLiteral("260310 120000 A.dat")})
      schreiben(p, QByteArray("x"));
    Ordnerarbeit a;
    a.art = Ordnerart::Vollenden;
    a.vorgang = Vorgangsart::Wiederherstellen;
    a.quelle = kopie;
    // Under the step's locks, as the restore and the start that removes its copy hold them.
    const Monatssperren_halten sperren;
    ASSERT_TRUE(Ordnerarbeit_beginnen(a));
    ASSERT_TRUE(Ordnerarbeit_beenden(true, kopie));
    const std::optional<Ordnerarbeit> erledigt = Ordnerarbeit_lesen();
    ASSERT_TRUE(erledigt);
    EXPECT_EQ(erledigt->art, Ordnerart::Keine);
    EXPECT_EQ(erledigt->kopie, kopie);
    schreiben(Ordnerarbeit_Datei(), lesen(Ordnerarbeit_Datei()).replace("Backups/260310 120000 I.dat", f.genannt));
    const qint64 generation = Ordnerarbeit_lesen()->generation;
    Erledigte_Kopie_entfernen();
    if (f.bleibt.isEmpty()) {
      EXPECT_FALSE(QFile::exists(kopie));
    } else {
      EXPECT_TRUE(QFile::exists(f.bleibt));
      EXPECT_TRUE(QFile::exists(kopie));
    }
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    ASSERT_TRUE(danach);
    EXPECT_EQ(danach->art, Ordnerart::Keine);
    EXPECT_TRUE(danach->kopie.isEmpty());
    EXPECT_EQ(danach->generation, generation);
  }
}

// A step killed half-way whose process id a process started since took over is not at
// work, however far the share's clock runs ahead of this machine's: the process's start
// is held against the record's time on the share's clock. The step's own process, at
// work, is told as such on a share whose clock runs behind too.
TEST_F(OrdnerarbeitTest, EinLebenderProzessMitDerNummerDesHaltersGiltNachDerUhrDerFreigabe) {
  const auto wanduhr = [] {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  const qint64 vorher = wanduhr();
  QProcess lebt;
  lebt.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(lebt.waitForStarted());
  const qint64 nachher = wanduhr();
  Ordnerarbeit a;
  a.art = Ordnerart::Löschen;
  a.vorgang = Vorgangsart::Alle_Daten_löschen;
  a.halter = QString::fromUtf8(Dateisperre_Halter(lebt.processId()));
  schreiben(Ordnerarbeit_Datei(), "x");
  constexpr qint64 kSekunde = 1000000000;
  const struct {
    const char* fall;
    qint64 vorsprung;  // of the share's clock, seconds
    bool halterLebt;   // the record was written by that process, after its start
  } fälle[] = {
      {"the share 90 s ahead, the id taken since", 90, false},
      {"the share 10 min ahead, the id taken since", 600, false},
      {"the share 10 min behind, the id taken since", -600, false},
      {"the share 90 s ahead, the holder at work", 90, true},
      {"the share 10 min behind, the holder at work", -600, true},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    gOrdneruhrProbe = [&f] { return std::optional<qint64>(f.vorsprung * kSekunde); };
    // The record's time as the share's server set it when it was written: a second
    // before the process started, or a second after.
    const qint64 geschrieben = (f.halterLebt ? nachher + kSekunde : vorher - kSekunde) + f.vorsprung * kSekunde;
    const timespec zeiten[2] = {{0, UTIME_OMIT}, {geschrieben / kSekunde, geschrieben % kSekunde}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Ordnerarbeit_Datei()).constData(), zeiten, 0), 0);
    EXPECT_EQ(Ordnerarbeit_Halter_am_Werk(a), f.halterLebt);
  }
  lebt.kill();
  lebt.waitForFinished();
}

}  // namespace
