// A workstation that keeps running on the data folder while an administrator moves the
// folder elsewhere or deletes all data: whatever it was told is saved must be in the
// folder the data live in afterwards, and a save that can no longer reach them ends it.
#include <signal.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "planner/Datenordnerwechsel.h"
#include "planner/Umzug.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Ordner.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"
#include "store/Stammdatensperre.h"

namespace {

class DatenordnerMitArbeitsplatzTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    daten = basis + QStringLiteral("Daten/Data/");
    Arbeitsplatzordner_anlegen(basis);
    if (HasFatalFailure()) return;
    Datenordner_durch_ersten_Start(basis);
    if (HasFatalFailure()) return;
    // The administrator acts in real time against the other workstation's month locks.
    echteWartezeiten();
    // This process is the administrator "anna"; "berta" gets a row of her own.
    gBenutzerstufe = 2;
    ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(daten));
    // The message of a save whose data folder went away, as "berta" shows it.
    verlassen = QStringLiteral("Die Daten im Ordner ") + ShowPfad(basis + QStringLiteral("Daten/"), 100) +
                QStringLiteral(
                    " wurden an einem anderen Arbeitsplatz verschoben oder gelöscht. Die Eingabe wurde nicht "
                    "gespeichert.  Bitte starten Sie das Programm neu.  Das Programm wird beendet.");
  }

  // Moves the data folder into the empty folder "Neu"; the new data folder.
  QString verschieben() {
    const QString ziel = unterordner(QStringLiteral("Neu"));
    Datenordner_verschieben_nach(*skript, ziel);
    EXPECT_EQ(gDatenordner, ziel + QStringLiteral("Data/")) << Protokoll();
    return ziel + QStringLiteral("Data/");
  }
  std::string Protokoll() const {
    std::string t;
    for (const auto& a : skript->protokoll) t += "\n> " + QString(a.text).replace(u'\r', u' ').toStdString();
    return t;
  }
  // The codes of berta's newest row of a month in a folder; empty when she has none.
  static QString Zeile_von_Berta(const QString& ordner, const QString& schlüssel) {
    QString r;
    for (const QString& name : Dateiliste(ordner, schlüssel + QStringLiteral("*Data.dat")))
      for (const QString& z : dekodierteZeilen(ordner + name))
        if (z.startsWith(QStringLiteral("A:berta:"))) r = z.mid(8);
    return r;
  }
  // No month file is left in the old data folder, nor made there again.
  void altOhneMonate() {
    EXPECT_TRUE(!QDir(daten).exists() || Dateiliste(daten, QStringLiteral("*Data.dat")).isEmpty())
        << Dateiliste(daten, QStringLiteral("*Data.dat")).join(u',').toStdString();
  }

  QString basis, daten, verlassen;
};

// What the other workstation's thread saw.
struct Verlauf {
  struct Tag {
    QString schlüssel;
    int tag;
  };
  std::vector<Tag> gespeichert;
  QStringList abgelehnt;
  bool endete = false;  // a command got no answer: the process ended
  int nachDemUmzug = 0;
  int ende = -2;
  std::string fehlerausgabe;
  QString fehler;
};

// "berta" saves one weekday after the other from today on, each as an entry of its own,
// while the administrator moves the data folder; after the move it keeps on until it
// ends or three of its saves have begun after the move. Every save it was told is done
// must be in the new folder; it must have ended with the lock or the moved-away message;
// the old folder never gets a month file again.
TEST_F(DatenordnerMitArbeitsplatzTest, SpeichernWaehrendDesVerschiebensLandetImNeuenOrdnerOderEndet) {
  if (HasFatalFailure()) return;
  // Many backups, so that the copy takes its time and the saves meet it.
  for (int i = 0; i < 1500; ++i) schreiben(gSicherungsordner + QStringLiteral("Ablage %1.dat").arg(i), "s");
  std::atomic<int> fertig{0};
  std::atomic<bool> umgezogen{false};
  Verlauf v;
  std::thread platz([&] {
    Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    const QString bereit = berta.zeile();
    if (bereit != u"ready 2604") {
      v.fehler = QStringLiteral("not ready: ") + bereit;
      fertig = -1;
      return;
    }
    const int zeile = berta.befehl(QStringLiteral("row berta")).mid(3).toInt();
    QDate tag(2026, 4, 15);
    QString schlüssel = QStringLiteral("2604");
    for (int n = 0; n < 600; ++n) {
      if (umgezogen && v.nachDemUmzug++ >= 3) break;
      while (tag.dayOfWeek() > 5) tag = tag.addDays(1);
      if (tag.month() != schlüssel.right(2).toInt()) {
        const QString a = berta.befehl(QStringLiteral("month %1").arg(tag.month()));
        if (a.isEmpty()) {
          v.endete = true;
          break;
        }
        schlüssel = a.mid(3);
      }
      // A holiday takes no entry: only a day whose cell the click changed counts as saved.
      const QString zelle = QStringLiteral("cell %1 %2").arg(zeile).arg(tag.day());
      const QString vorher = berta.befehl(zelle);
      const QString m =
          vorher.isEmpty() ? QString() : berta.befehl(QStringLiteral("mark %1 %2 %2").arg(zeile).arg(tag.day()));
      const QString k = m.isEmpty() ? QString() : berta.befehl(QStringLiteral("button 1"));
      const QString p = k.isEmpty() ? QString() : berta.befehl(QStringLiteral("prompts"));
      if (p.isEmpty()) {
        v.endete = true;
        break;
      }
      if (!m.startsWith(u"ok") || k != u"ok" || !p.startsWith(u"ok")) {
        v.fehler = m + u'/' + k + u'/' + p;
        break;
      }
      if (p == u"ok ") {
        const QString nachher = berta.befehl(zelle);
        if (nachher.isEmpty()) {
          v.endete = true;
          break;
        }
        if (nachher != vorher) v.gespeichert.push_back({schlüssel, tag.day()});
        ++fertig;
      } else {
        v.abgelehnt << p.mid(3);
      }
      tag = tag.addDays(1);
    }
    v.ende = berta.endeAbwarten();
    v.fehlerausgabe = berta.fehlerausgabe();
    if (fertig < 3) fertig = -1;
  });
  // The move begins once the workstation is saving.
  while (fertig >= 0 && fertig < 3) std::this_thread::yield();
  const bool gespeichert = fertig >= 3;
  const QString neu = gespeichert ? verschieben() : QString();
  umgezogen = true;
  platz.join();
  ASSERT_TRUE(gespeichert) << v.fehler.toStdString() << v.abgelehnt.join(u'|').toStdString() << v.fehlerausgabe;
  EXPECT_TRUE(v.fehler.isEmpty()) << v.fehler.toStdString();

  EXPECT_TRUE(v.endete) << "the workstation went on saving after the move; saves after it: " << v.nachDemUmzug;
  EXPECT_EQ(v.ende, 1) << v.fehlerausgabe;
  // The move's program lock, met by a save, says what the move is doing and that the
  // entry was not saved.
  const std::string gesperrt =
      "Programmende: Das Verschieben des Datenordners wird gerade an einem anderen Arbeitsplatz ausgeführt. Die "
      "Eingabe wurde nicht gespeichert.";
  EXPECT_TRUE(v.fehlerausgabe.find(gesperrt) != std::string::npos ||
              v.fehlerausgabe.find("Programmende: " + verlassen.toStdString()) != std::string::npos)
      << v.fehlerausgabe;
  for (const Verlauf::Tag& t : v.gespeichert) {
    const QString codes = Zeile_von_Berta(neu, t.schlüssel);
    EXPECT_TRUE(codes.size() >= t.tag && codes[t.tag - 1] != u' ')
        << "reported saved, not in the new folder: " << t.schlüssel.toStdString() << " day " << t.tag << " row '"
        << codes.toStdString() << "'";
  }
  altOhneMonate();
  // Refusals while the move held the month locks are the only other outcome.
  for (const QString& a : v.abgelehnt)
    EXPECT_TRUE(a.contains(QStringLiteral("wird gerade von einem anderen Arbeitsplatz geschrieben")))
        << a.toStdString();
}

// A workstation started before the data folder was moved elsewhere, or before all data
// were deleted, saves once afterwards: it is ended with the message that its folder's data
// went away and that the entry was not saved, and nothing of it reaches any folder.
TEST_F(DatenordnerMitArbeitsplatzTest, SpeichernNachDemUmzugOderLoeschenEndetOhneZuSchreiben) {
  if (HasFatalFailure()) return;
  const struct {
    const char* fall;
    bool umziehen;  // else all data are deleted
  } fälle[] = {{"moved", true}, {"all data deleted", false}};
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    if (!f.umziehen) {
      // Back to a data folder of the first start's kind in the old place.
      QDir(basis + QStringLiteral("Daten")).removeRecursively();
      QDir(basis + QStringLiteral("Neu")).removeRecursively();
      QDir().mkpath(basis + QStringLiteral("Daten"));
      ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(basis));
      ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(daten));
    }
    Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
    const int zeile = berta.zeileVon(QStringLiteral("anna"));
    ASSERT_GT(zeile, 0);

    QString neu;
    if (f.umziehen) {
      neu = verschieben();
    } else {
      skript->antworte(dialoge::kJa);
      skript->antworte(dialoge::kJa);
      EXPECT_THROW(Datenverzeichnis_löschen(true), ProgrammBeendet);
      EXPECT_EQ(skript->protokoll.back().text,
                QStringLiteral("Es wurden alle Daten erfolgreich gelöscht.\r\rDas Programm wird beendet."));
    }
    altOhneMonate();

    // Days 20 and 21 of April, as any entry.
    berta.senden(QStringLiteral("mark %1 20 21").arg(zeile));
    berta.zeile();
    const QString antwort = berta.befehl(QStringLiteral("button 1"));
    EXPECT_NE(antwort, u"ok");
    EXPECT_EQ(berta.endeAbwarten(), 1) << antwort.toStdString();
    const std::string aus = berta.fehlerausgabe();
    // The look before the entry finds the folder's data gone, and says the entry was not saved.
    EXPECT_NE(aus.find("Programmende: " + verlassen.toStdString()), std::string::npos) << aus;
    EXPECT_EQ(aus.find("Es ist folgendes Problem aufgetreten"), std::string::npos) << "no repair offered" << aus;
    altOhneMonate();
    EXPECT_FALSE(QDir(daten).exists() && QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    if (f.umziehen) {
      EXPECT_EQ(Zeile_von_Berta(neu, QStringLiteral("2604")), QString());
    }
  }
}

// ---- a move killed at any of its file changes -----------------------------------------

class GetoeteterUmzugTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    const QString ablage = ordner() + QStringLiteral("Ablage/");
    Arbeitsplatzordner_anlegen(ablage);
    if (HasFatalFailure()) return;
    Datenordner_durch_ersten_Start(ablage);
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(ablage + QStringLiteral("Daten/Data/")));
    // Entries in months of all three years of the window.
    for (const char* monat : {"2501", "2604", "2605", "2712"})
      ASSERT_TRUE(Monatsdatei_speichern(QString::fromLatin1(monat),
                                        {QStringLiteral("A:berta:") + tage(QString::fromLatin1(monat).right(2))}));
    for (const QString& name : Dateiliste(gDatenordner, QStringLiteral("*.dat")))
      vorher[name] = dekodierteZeilen(gDatenordner + name);
    ASSERT_EQ(std::count_if(vorher.begin(), vorher.end(), [](const auto& d) { return d.first.endsWith(u" Data.dat"); }),
              36);
  }
  // The copy of "Ablage" each run works on.
  QString lauf() const { return ordner() + QStringLiteral("Lauf/"); }
  QString alt() const { return lauf() + QStringLiteral("Daten/Data/"); }
  QString neu() const { return lauf() + QStringLiteral("Neu/Data/"); }
  // The move (or with "-" the deletion of all data) by a process of its own on a fresh
  // copy, killed instead of making its n-th file change; whether it ran to its end (then
  // reported done).
  bool Getöteter_Umzug(int n, const QString& ziel = QStringLiteral("Neu")) {
    Lauf_anlegen(ziel);
    return Getoeteter_Helfer(
        "velkora_umzug_helfer",
        {lauf() + QStringLiteral("Programm"), alt(), ziel == u"-" ? ziel : lauf() + ziel, QStringLiteral("150426")}, n);
  }
  // The fresh copy of "Ablage" a run works on, with the (empty) target folder `ziel`.
  void Lauf_anlegen(const QString& ziel) {
    EXPECT_TRUE(QDir(lauf()).removeRecursively());
    EXPECT_EQ(
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ordner() + QStringLiteral("Ablage/"), lauf()}),
        0);
    QDir().mkpath(lauf() + (ziel == u"-" ? QStringLiteral("Neu") : ziel));
    // The pointer file of the copy names the copy's data folder.
    zustand::alleZurücksetzen();
    gBasisordner = lauf() + QStringLiteral("Programm/");
    gDatenordner = alt();
    gLogordner = alt() + QStringLiteral("Logs/");
    Velkoradat_schreiben();
  }

  // A start by `benutzer` of a workstation still on the old folder, killed instead of its
  // m-th file change (0: not at all). Whether it opened; what it said.
  // `basis`: the folder of another workstation's "Daten" and "Programm" (the copy's own
  // when empty); `getötet`: set to whether it was killed; `bleibenMs`: how long it stays
  // open before it is closed.
  bool Starten(const QString& benutzer, int m, QString& gesagt, const QString& basis = QString(),
               bool* getötet = nullptr, int bleibenMs = 0) {
    QProcessEnvironment env;
    if (m > 0) {
      env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
      env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(m));
      env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
      env.insert(QStringLiteral("VELKORA_TOT_ZAEHLEN"), QStringLiteral("1"));
    }
    Arbeitsplatz p(benutzer, basis.isEmpty() ? lauf() : basis, QStringLiteral("150426"), {}, env);
    const QString bereit = p.zeile();
    if (bereit.startsWith(u"ready")) {
      gesagt = p.befehl(QStringLiteral("prompts"));
      if (bleibenMs > 0) QThread::msleep(bleibenMs);
      p.senden(QStringLiteral("quit"));
      p.endeAbwarten();
      if (getötet) *getötet = false;
      return true;
    }
    const int code = p.endeAbwarten();
    if (getötet) *getötet = code == -1;
    gesagt = bereit + QString::fromStdString(p.fehlerausgabe());
    return false;
  }

  // What a kill left: every user's start on the old folder opens within three tries (a
  // start that completed the step may end saying so), or an administrator's does; no
  // start ends with a run-time error.
  void Startbar(std::vector<std::string>& fehler, const std::string& wo) {
    QString gesagt;
    for (int i = 0; i < 3; ++i) {
      const bool offen = Starten(QStringLiteral("berta"), 0, gesagt);
      if (gesagt.contains(QStringLiteral("Fehler Nr."))) fehler.push_back(wo + ": " + gesagt.toStdString());
      if (offen) return;
    }
    QString admin;
    if (!Starten(QStringLiteral("anna"), 0, admin))
      fehler.push_back(wo + ": no start opened: " + gesagt.toStdString() + " / " + admin.toStdString());
  }

  // The step (`ziel` as Getöteter_Umzug takes it) killed at each of its file changes
  // past its last month file in the old folder (before it, at every `vorher`-th); at the
  // first such kill and every `jede`-th after, the start that completes it (a
  // workstation still on the old folder) is killed in turn at every second of its own
  // file changes; then Startbar.
  //
  // Part `teil` of `teile` that run side by side: of the step's kills those whose number
  // leaves `teil` divided by `teile`, and of the killed starts of each such kill its
  // share, taken in turn; the parts together make every kill and every start of the
  // whole table. Each part finds the first kill past the last month file itself,
  // looking back over the kills of the other parts before its own.
  void An_jeder_Änderung_getötet(const QString& ziel, int vorher, int jede, int teil, int teile) {
    std::vector<std::string> fehler;
    bool vollständig = false;
    int erster = 0;  // the first kill past the last month file, once known
    const auto ohneMonate = [&] { return Dateiliste(alt(), QStringLiteral("*Data.dat")).isEmpty(); };
    for (int n = 1; n <= 3000 && !vollständig && fehler.empty(); ++n) {
      const bool startGetötet = erster > 0 && (n - erster) % jede == 0;
      if (n % teile != teil && !startGetötet) continue;
      vollständig = Getöteter_Umzug(n, ziel);
      if (HasFailure()) return;
      const bool ohne = !vollständig && ohneMonate();
      if (erster == 0 && (vollständig || ohne)) {
        // The first kill past the last month file may be one of the other parts' since
        // this part's kill before: looked for back to there, then on again from it.
        erster = ohne ? n : 0;
        for (int k = n - 1; k > 0 && k > n - teile; --k) {
          const bool ganz = Getöteter_Umzug(k, ziel);
          if (!ganz && !ohneMonate()) break;
          if (!ganz) erster = k;
        }
        if (HasFailure() || erster == 0) break;
        n = erster - 1;
        vollständig = false;
        continue;
      }
      if (!vollständig && !ohne && n % vorher != 0) continue;
      if (ohne && startGetötet) {
        const QString getötet = ordner() + QStringLiteral("Getoetet/");
        QDir(getötet).removeRecursively();
        EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), lauf(), getötet}), 0);
        // This part's killed starts: every `teile`-th, beginning one part further on
        // with each such kill of the step.
        const int erstes = (teil + teile - ((n - erster) / jede) % teile) % teile;
        bool durch = false;
        for (int m = 1 + 2 * erstes; m <= 300 && !durch && fehler.empty(); m += 2 * teile) {
          QDir(lauf()).removeRecursively();
          EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), getötet, lauf()}), 0);
          QString gesagt;
          const bool offen = Starten(QStringLiteral("berta"), m, gesagt);
          // Not killed: it ran through, or ended by itself saying why.
          durch = offen || gesagt.startsWith(u"error");
          if (gesagt.contains(QStringLiteral("Fehler Nr.")))
            fehler.push_back("step " + std::to_string(n) + ", start " + std::to_string(m) + ": " +
                             gesagt.toStdString());
          if (!durch) Startbar(fehler, "step " + std::to_string(n) + ", start killed at " + std::to_string(m));
        }
      } else if (!vollständig) {
        Startbar(fehler, "step " + std::to_string(n));
      }
    }
    EXPECT_TRUE(vollständig);
    EXPECT_GT(erster, 0) << "no kill fell past the last month file";
    for (const std::string& f : fehler) ADD_FAILURE() << f;
  }

  std::map<QString, QStringList> vorher;  // every data file of the folder before the move
};

// The move killed at each of its file changes, then the next start: the pointer file
// names a folder in which every data file is as before the move (the old folder while the
// copy was not complete, the new one from then on), every month of the window has its
// version, and the start's month check finds nothing to repair. A run that is not killed
// leaves the old folder without data. In three parts that run side by side, each making
// the kills whose number leaves its own remainder divided by three.
constexpr int kTeileDesNaechstenStarts = 3;

class NaechsterStartTeil : public GetoeteterUmzugTest, public ::testing::WithParamInterface<int> {};

TEST_P(NaechsterStartTeil, DerNaechsteStartFindetAlleDatenInDemOrdnerDerZeigerdatei) {
  if (HasFatalFailure()) return;
  bool vollständig = false;
  int neuBenannt = 0;
  int n = 1;
  for (; n <= 3000 && !vollständig; ++n) {
    if (n % kTeileDesNaechstenStarts != GetParam()) continue;
    SCOPED_TRACE(n);
    vollständig = Getöteter_Umzug(n);
    if (HasFailure()) break;

    // The next start, as far as the data folder concerns it.
    zustand::alleZurücksetzen();
    skript = &dialoge::skript();
    gBasisordner = lauf() + QStringLiteral("Programm/");
    gProgrammordner = gBasisordner;
    gBenutzername = QStringLiteral("anna");
    gHeute = QDate(2026, 4, 15);
    gHeuteText = QStringLiteral("260415");
    gDatumstrennzeichen = QStringLiteral(".");
    gDezimaltrennzeichen = QStringLiteral(",");
    Velkoradat_lesen();
    ASSERT_TRUE(gDatenordner == alt() || gDatenordner == neu()) << gDatenordner.toStdString();
    {
      // Nothing is copied before the list that names it, under the record's identity,
      // stands in the new folder: a start on the old folder takes back what it names
      // (once the move began, the list goes last of all).
      const QString zeiger = gDatenordner;
      gDatenordner = alt();
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      gDatenordner = zeiger;
      QFile liste(Umzugsliste_Datei(neu()));
      const QByteArray inhalt = liste.open(QIODevice::ReadOnly) ? liste.readAll() : QByteArray();
      if (a && a->art == Ordnerart::Umzug && !a->begonnen && !Dateiliste(neu(), QStringLiteral("*.dat")).isEmpty()) {
        EXPECT_TRUE(inhalt.contains(a->kennung.toLatin1())) << "a copy without the move's list";
      }
    }
    if (gDatenordner == neu()) {
      ++neuBenannt;
      // The record in the old folder said the move had begun before the pointer file
      // named the new folder: a start of another workstation still on the old folder
      // completes the move then, and never takes back the copy this one now works on.
      gDatenordner = alt();
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      gDatenordner = neu();
      EXPECT_TRUE(!a || a->art != Ordnerart::Umzug || a->begonnen) << "the pointer file named the new folder first";
    }
    gSicherungsordner = gDatenordner + QStringLiteral("Backups/");
    gIniOrdner = gDatenordner + QStringLiteral("IniFiles/");
    try {
      Konfigdaten_lesen();
      Mitarbeiterdaten_lesen();
      Erfassungsdateien_checken();
    } catch (const ProgrammBeendet&) {
      FAIL() << "the start ended: " << (skript->texte().empty() ? QString() : skript->texte().back()).toStdString();
    }
    EXPECT_TRUE(skript->texte().empty()) << skript->texte().front().toStdString();
    for (const auto& [name, zeilen] : vorher) {
      const QString pfad = gDatenordner + name;
      ASSERT_TRUE(QFile::exists(pfad)) << name.toStdString() << " in " << gDatenordner.toStdString();
      EXPECT_EQ(dekodierteZeilen(pfad), zeilen) << name.toStdString();
    }
    if (HasFailure()) break;
  }
  EXPECT_TRUE(vollständig) << "the move did not end within " << n << " file changes";
  EXPECT_GT(neuBenannt, 1) << "no kill fell after the pointer file named the new folder";
  EXPECT_EQ(gDatenordner, neu());
  EXPECT_TRUE(Dateiliste(alt(), QStringLiteral("*.dat")).isEmpty());
  // A move that ran to its end leaves no old folder, and no list in the new one.
  EXPECT_FALSE(QDir(alt()).exists()) << QDir(alt()).entryList(QDir::AllEntries | QDir::Hidden).join(u',').toStdString();
  EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu())));
}

INSTANTIATE_TEST_SUITE_P(Teile, NaechsterStartTeil, ::testing::Range(0, kTeileDesNaechstenStarts),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Teil" + std::to_string(i.param + 1) + "von" +
                                  std::to_string(kTeileDesNaechstenStarts);
                         });

// Deleting all data, and the move, killed at each of their file changes, and the start
// that completes them killed again after a kill past the step's last month file: every
// workstation still on the old folder then starts (or an administrator does), never
// ending with a run-time error. Each table in parts that run side by side: a prime
// number of them, above the few changes after which a step's or a start's work repeats
// (the starts killed in one place of each repeat are slow ones), so that every part
// gets its share of those.
constexpr int kTeileDerTafel = 11;

class GetoeteterSchrittTeil : public GetoeteterUmzugTest, public ::testing::WithParamInterface<int> {};

TEST_P(GetoeteterSchrittTeil, LoeschenUndSeineVollendungGetoetetSperrenNiemandenAus) {
  if (HasFatalFailure()) return;
  An_jeder_Änderung_getötet(QStringLiteral("-"), 10, 24, GetParam(), kTeileDerTafel);
}

TEST_P(GetoeteterSchrittTeil, UmzugUndSeineVollendungGetoetetSperrenNiemandenAus) {
  if (HasFatalFailure()) return;
  An_jeder_Änderung_getötet(QStringLiteral("Neu"), 10, 24, GetParam(), kTeileDerTafel);
}

INSTANTIATE_TEST_SUITE_P(Teile, GetoeteterSchrittTeil, ::testing::Range(0, kTeileDerTafel),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Teil" + std::to_string(i.param + 1) + "von" + std::to_string(kTeileDerTafel);
                         });

// The move's copy reaches the disk, names and all, before its record says it began: each
// folder of the copy (and the new folder's entry in the folder above) is flushed after
// the last file was put in it and before the record is written a second time.
TEST_F(GetoeteterUmzugTest, DieKopieIstAufDerPlatteBevorDerUmzugBeginnt) {
  if (HasFatalFailure()) return;
  const QString protokoll = ordner() + QStringLiteral("platte.txt");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
  env.insert(QStringLiteral("VELKORA_PLATTE_PROTOKOLL"), protokoll);
  p.setProcessEnvironment(env);
  // A fresh copy of the folder (the move killed before its first change).
  ASSERT_FALSE(Getöteter_Umzug(1));
  QFile::remove(protokoll);
  p.start(Bin("velkora_umzug_helfer"),
          {lauf() + QStringLiteral("Programm"), alt(), lauf() + QStringLiteral("Neu"), QStringLiteral("150426")});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  const QStringList zeilen = QString::fromUtf8(lesen(protokoll)).split(u'\n', Qt::SkipEmptyParts);
  const QString aufzeichnung = QStringLiteral("rename ") + alt() + QStringLiteral("~Ordnerarbeit.vkstand");
  qsizetype begonnen = -1;
  for (qsizetype i = 0, n = 0; i < zeilen.size() && begonnen < 0; ++i)
    if (zeilen[i] == aufzeichnung && ++n == 2) begonnen = i;
  ASSERT_GT(begonnen, 0) << qPrintable(zeilen.join(u'\n'));
  const QString neuOrdner = neu().chopped(1);
  for (const QString& o : {neuOrdner, neu() + QStringLiteral("Backups"), neu() + QStringLiteral("Logs"),
                           neu() + QStringLiteral("IniFiles"), lauf() + QStringLiteral("Neu")}) {
    SCOPED_TRACE(o.toStdString());
    // The last name put in that folder before the record's second write, and its flush.
    qsizetype letzte = -1, flush = -1;
    for (qsizetype i = 0; i < begonnen; ++i) {
      if (zeilen[i].startsWith(QStringLiteral("rename ") + o + u'/') && !zeilen[i].mid(7 + o.size() + 1).contains(u'/'))
        letzte = i;
      if (zeilen[i] == QStringLiteral("sync ") + o) flush = i;
    }
    EXPECT_GT(flush, letzte);
  }
}

// A move whose copy fails (a folder in the target stands where its first month goes)
// takes its copy back; killed at each of its file changes, the next start tells what it
// did with the copy from the move's list, which goes only after the record was ended:
// never that the target held no list. Once the move or that start ended the record,
// nothing of the move is left in the target (but for a kill right after the move's own
// end of its record, which no start learns of).
TEST_F(GetoeteterUmzugTest, EinZurueckgenommenerUmzugLaesstSeineListeBisZuletzt) {
  if (HasFatalFailure()) return;
  // The move, its first month's place in the target taken by a folder, killed instead of
  // its n-th file change; whether it ran to its end.
  const auto umzug = [&](int n) {
    Lauf_anlegen(QStringLiteral("Neu"));
    const QString erster = Dateiliste(alt(), QStringLiteral("*Data.dat")).value(0);
    EXPECT_FALSE(erster.isEmpty());
    EXPECT_TRUE(QDir().mkpath(neu() + erster));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(n));
    p.setProcessEnvironment(env);
    p.start(Bin("velkora_umzug_helfer"),
            {lauf() + QStringLiteral("Programm"), alt(), lauf() + QStringLiteral("Neu"), QStringLiteral("150426")});
    EXPECT_TRUE(p.waitForFinished(60000));
    const bool durch = p.exitStatus() == QProcess::NormalExit;
    if (durch) {
      EXPECT_TRUE(p.readAllStandardError().contains("konnten nicht vollst"));
    }
    return durch;
  };
  // Before its first write into the target (its record and locks) a kill leaves what the
  // other kill tables see: the first kill after it, looked for by halves.
  const auto geschrieben = [&] { return !QDir(neu()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty(); };
  int unten = 1, oben = 400;
  while (unten < oben) {
    const int mitte = (unten + oben) / 2;
    if (umzug(mitte) || geschrieben())
      oben = mitte;
    else
      unten = mitte + 1;
  }
  if (HasFailure()) return;
  int gesagtBeendet = 0;  // kills after which the next start ended the move's record
  int mitListe = 0;       // of those, kills that left the move's list
  bool durch = false;
  for (int n = unten; n <= 400 && !durch; ++n) {
    SCOPED_TRACE(n);
    durch = umzug(n);
    bool beendet = durch;
    if (!durch) {
      // Killed while it wrote its list (before the list took its name), the target holds
      // none indeed; from then on it does until the record is ended.
      const QString liste = Umzugsliste_Datei(neu());
      const bool listeHalb =
          !QFile::exists(liste) &&
          !QDir(neu()).entryList({u'~' + QFileInfo(liste).fileName() + u'*'}, QDir::Files | QDir::Hidden).isEmpty();
      // Its readme beside the target: it had begun the copy.
      const bool kopiert =
          QFile::exists(liste) && QFile::exists(lauf() + QStringLiteral("Neu/Lies mich - Velkora.txt"));
      QString gesagt;
      Starten(QStringLiteral("berta"), 0, gesagt);
      if (!listeHalb) {
        EXPECT_FALSE(gesagt.contains(QStringLiteral("keine Liste"))) << gesagt.toStdString();
      }
      beendet = gesagt.contains(QStringLiteral("Das Verschieben des Datenordners wurde"));
      if (kopiert && beendet) {
        EXPECT_TRUE(gesagt.contains(QStringLiteral("abgebrochen und beim Programmstart rückgängig gemacht")))
            << gesagt.toStdString();
      }
      if (beendet) ++gesagtBeendet;
      if (beendet && !listeHalb) ++mitListe;
    }
    if (beendet) {
      EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu())));
      EXPECT_FALSE(QFile::exists(lauf() + QStringLiteral("Neu/Lies mich - Velkora.txt")));
    }
    const QStringList zwischen =
        QDir(neu()).entryList({QStringLiteral("~*.vktmp")}, QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_TRUE(zwischen.isEmpty()) << zwischen.join(u',').toStdString();
    if (HasFailure()) return;
  }
  EXPECT_TRUE(durch);
  EXPECT_GT(gesagtBeendet, 3);
  EXPECT_GT(mitListe, 0);
}

// ---- a move killed once it began, met by a workstation that cannot reach its target ----

// The kill points of the move from its note that it began to its end, in parts that run
// side by side (part p takes every kTeile-th point from the p-th on).
constexpr int kTeile = 6;

class UnerreichbaresZiel : public GetoeteterUmzugTest, public ::testing::WithParamInterface<int> {
 protected:
  // Whether the mover's pointer file names the new folder (from shortly after the record
  // says the move began until its end).
  bool Zeiger_auf_neu() {
    zustand::alleZurücksetzen();
    gBasisordner = lauf() + QStringLiteral("Programm/");
    gProgrammordner = gBasisordner;
    Velkoradat_lesen();
    return gDatenordner == neu();
  }
  // What a workstation of the old folder must leave as it is: its data files, backups and
  // record by their bytes, and the names of the lock files there.
  std::map<QString, QByteArray> Altbestand() const {
    std::map<QString, QByteArray> r;
    for (const QString& unter : {QString(), QStringLiteral("Backups/")})
      for (const QString& name : QDir(alt() + unter).entryList({QStringLiteral("*.dat")}, QDir::Files))
        r[unter + name] = lesen(alt() + unter + name);
    if (QFile::exists(alt() + QStringLiteral("~Ordnerarbeit.vkstand")))
      r[QStringLiteral("~Ordnerarbeit.vkstand")] = lesen(alt() + QStringLiteral("~Ordnerarbeit.vkstand"));
    for (const QString& name : QDir(alt()).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      r[name] = "(Sperre)";
    return r;
  }
  // A save of berta's line in April 2026 at a workstation of the new folder (this process).
  void Im_neuen_Ordner_speichern() {
    zustand::alleZurücksetzen();
    skript = &dialoge::skript();
    gBasisordner = lauf() + QStringLiteral("Programm/");
    gProgrammordner = gBasisordner;
    Als_Anna(neu());
    ASSERT_TRUE(Monatsdatei_speichern(QStringLiteral("2604"), {QStringLiteral("A:berta:") + tage(u"U"_qs)}));
  }
};

// The move killed at each of its file changes from its note that it began to its end.
// A workstation of the old folder that cannot reach the new one (renamed away) starts: it
// is told where the data are, changes nothing of the old folder's data, backups and record,
// leaves no lock of its own and lifts the move's program lock. A save is then made in the
// new folder (back again), and the next start on the old folder completes the move: the
// old data are gone, and the new folder holds every data file as before the move, with the
// save.
TEST_P(UnerreichbaresZiel, EinStartOhneNeuenOrdnerSchreibtNichtsUndDerNaechsteVollendet) {
  if (HasFatalFailure()) return;
  // The first point whose kill leaves the pointer file on the new folder; the note that
  // the move began comes a few changes before it.
  int unten = 1, oben = 2000;
  while (unten < oben) {
    const int mitte = (unten + oben) / 2;
    Getöteter_Umzug(mitte);
    if (Zeiger_auf_neu())
      oben = mitte;
    else
      unten = mitte + 1;
  }
  const int erster = std::max(1, unten - 8);
  const QString weg = lauf() + QStringLiteral("Weg");
  int geprüft = 0;
  bool vollständig = false;
  for (int n = erster + GetParam(); !vollständig && !HasFailure(); n += kTeile) {
    SCOPED_TRACE(n);
    vollständig = Getöteter_Umzug(n);
    if (vollständig) break;
    zustand::alleZurücksetzen();
    gDatenordner = alt();
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    if (!a || a->art != Ordnerart::Umzug || !a->begonnen) continue;
    ++geprüft;
    const std::map<QString, QByteArray> vorherAlt = Altbestand();
    ASSERT_TRUE(QDir().rename(lauf() + QStringLiteral("Neu"), weg));

    QString gesagt;
    Starten(QStringLiteral("berta"), 0, gesagt);
    EXPECT_TRUE(gesagt.contains(QStringLiteral("Die Daten liegen jetzt im Ordner '") + lauf() +
                                QStringLiteral("Neu', der an diesem Arbeitsplatz nicht erreichbar ist.")))
        << gesagt.toStdString();
    EXPECT_FALSE(gesagt.contains(QStringLiteral("wiederherstell")) || gesagt.contains(QStringLiteral("Fehler Nr.")))
        << gesagt.toStdString();
    QStringList anders;
    const std::map<QString, QByteArray> nachher = Altbestand();
    for (const auto& [name, bytes] : nachher)
      if (!vorherAlt.count(name) || vorherAlt.at(name) != bytes) anders << name;
    for (const auto& e : vorherAlt)
      if (!nachher.count(e.first) && !e.first.endsWith(QStringLiteral(".vklock"))) anders << e.first;
    EXPECT_TRUE(anders.isEmpty()) << qPrintable(anders.join(u'\n'));
    EXPECT_FALSE(QFile::exists(alt() + QStringLiteral("Lockfile.txt")));

    ASSERT_TRUE(QDir().rename(weg, lauf() + QStringLiteral("Neu")));
    ASSERT_NO_FATAL_FAILURE(Im_neuen_Ordner_speichern());
    EXPECT_FALSE(Starten(QStringLiteral("berta"), 0, gesagt));
    EXPECT_TRUE(gesagt.contains(QStringLiteral("abgebrochen und beim Programmstart zu Ende geführt")))
        << gesagt.toStdString();
    // Nothing of the move is left: no old folder, no list, no temporary file.
    EXPECT_FALSE(QDir(alt()).exists()) << qPrintable(
        QDir(alt()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u','));
    EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu())));
    for (const QString& o : {neu(), lauf() + QStringLiteral("Programm/")}) {
      const QStringList zwischen = QDir(o).entryList({QStringLiteral("~*.vktmp")}, QDir::Files | QDir::Hidden);
      EXPECT_TRUE(zwischen.isEmpty()) << qPrintable(o + zwischen.join(u','));
    }
    for (const auto& [name, zeilen] : vorher) {
      if (name.startsWith(u"2604 ")) continue;
      ASSERT_TRUE(QFile::exists(neu() + name)) << name.toStdString();
      EXPECT_EQ(dekodierteZeilen(neu() + name), zeilen) << name.toStdString();
    }
    const QStringList april = Dateiliste(neu(), QStringLiteral("2604*Data.dat"));
    ASSERT_EQ(april.size(), 1);
    EXPECT_TRUE(dekodierteZeilen(neu() + april.first()).contains(QStringLiteral("A:berta:") + tage(u"U"_qs)));
  }
  EXPECT_TRUE(vollständig);
  EXPECT_GT(geprüft, 0) << "no kill of this part fell after the move began";
}

INSTANTIATE_TEST_SUITE_P(Teile, UnerreichbaresZiel, ::testing::Range(0, kTeile));

// ---- the start completing a move killed in turn ---------------------------------------

// Where the move was killed before the start that completes it. Its kill points run in
// this order: its first removal in the old folder, its removal of the old months, its
// last change before its record's end (every data file gone), then the removal of the
// record, of the old folder's locks and of the folder itself, and last its list in the
// new folder. The list going before the record would leave a record whose move no start
// could complete, so the last points are the ones around the record's end and the list.
enum class Umzugsabbruch {
  ErsteEntfernung,  // right after it removed its first file in the old folder
  Monatsmitte,      // with half of the old folder's months removed
  VorDemEnde,       // its last change before its record's end
  NachDemEnde,      // its first change after its record's end
  VorDerListe,      // its last change before its list goes
};

// Whether the record stands in the old folder at a kill point: until then a start on
// the old folder completes the move; after it no record names the move there any more,
// and only a start on the new folder (whose list names the old folder) finishes it.
bool Aufzeichnung_steht(Umzugsabbruch wo) { return wo < Umzugsabbruch::NachDemEnde; }

// One entry of the table: where the move was killed, whether the start that completes it
// runs on the new folder (a workstation whose data folder is the new one, as the mover's
// after its pointer file switched) or on the old, and its part of `teile` (those
// starts' kill points whose number leaves `teil` divided by `teile`).
struct Vollendungsfall {
  Umzugsabbruch wo;
  bool vomNeuen;
  int teil, teile;
};

// The parts of each kill point and folder: enough that each entry stays well within a
// minute while several run side by side. Once the old months are gone the completion
// takes the old folder's locks away, four changes each, and a kill at one of them makes
// the next start watch an empty lock for its period: a prime number of parts other than
// that gives each part its share of those slow ones.
std::vector<Vollendungsfall> Vollendungsfaelle() {
  struct Stelle {
    Umzugsabbruch wo;
    int teileAlt, teileNeu;  // 0: no completing start on that folder
  };
  const Stelle stellen[] = {
      {Umzugsabbruch::ErsteEntfernung, 8, 8}, {Umzugsabbruch::Monatsmitte, 7, 7}, {Umzugsabbruch::VorDemEnde, 7, 7},
      {Umzugsabbruch::NachDemEnde, 0, 7},     {Umzugsabbruch::VorDerListe, 0, 3},
  };
  std::vector<Vollendungsfall> r;
  for (const Stelle& s : stellen)
    for (const bool vomNeuen : {false, true}) {
      const int teile = vomNeuen ? s.teileNeu : s.teileAlt;
      for (int teil = 0; teil < teile; ++teil) r.push_back({s.wo, vomNeuen, teil, teile});
    }
  return r;
}

std::string Vollendungsname(const ::testing::TestParamInfo<Vollendungsfall>& i) {
  static const char* const stellen[] = {"ErsteEntfernung", "Monatsmitte", "VorDemEnde", "NachDemEnde", "VorDerListe"};
  const Vollendungsfall& f = i.param;
  return std::string(stellen[static_cast<int>(f.wo)]) + (f.vomNeuen ? "_Neu_Teil" : "_Alt_Teil") +
         std::to_string(f.teil + 1) + "von" + std::to_string(f.teile);
}

class GetoeteteVollendung : public GetoeteterUmzugTest, public ::testing::WithParamInterface<Vollendungsfall> {
 protected:
  // The first kill point of the move (into `umzug`) after which `vorbei` holds, or the
  // move ran to its end; looked for by halves.
  int Erster_Abbruch(const QString& umzug, const std::function<bool()>& vorbei) {
    int unten = 1, oben = 2000;
    while (unten < oben) {
      const int mitte = (unten + oben) / 2;
      if (Getöteter_Umzug(mitte, umzug) || vorbei())
        oben = mitte;
      else
        unten = mitte + 1;
    }
    return unten;
  }
  int Monate_alt() const { return int(Dateiliste(alt(), QStringLiteral("*Data.dat")).size()); }
  // The move's record that stands in the old folder, begun.
  bool Umzug_aufgezeichnet() {
    zustand::alleZurücksetzen();
    gDatenordner = alt();
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    return a && a->art == Ordnerart::Umzug && a->begonnen;
  }
};

// The move (into "Zweit/Daten", the data folder of a second set of workstations) killed
// at one of the points above; the start that completes it, on the old or on the new
// folder, killed at each of its file changes; then the next start, in turn on the new
// folder and on the old one (a workstation that reaches both; on the old folder only
// while the move's record stands there, since no start on it learns of the move once
// the record went). That start tells its user that the move was completed, if the
// record still stood; the move is then complete: every data file of before stands in
// the new folder as it was, and nothing of the move is left: no old folder (with its
// locks), record or list, no empty lock in the new folder, no temporary file in it or
// in the program folders.
TEST_P(GetoeteteVollendung, DerNaechsteStartSchliesstDenUmzugAb) {
  if (HasFatalFailure()) return;
  const Vollendungsfall fall = GetParam();
  const QString zweit = lauf() + QStringLiteral("Zweit/");
  const QString ziel = zweit + QStringLiteral("Daten/Data/");
  const QString umzug = QStringLiteral("Zweit/Daten");
  const QString aufzeichnung = alt() + QStringLiteral("~Ordnerarbeit.vkstand");
  const auto ohneAufzeichnung = [&] { return Monate_alt() == 0 && !QFile::exists(aufzeichnung); };
  int abbruch = 0;
  switch (fall.wo) {
    case Umzugsabbruch::ErsteEntfernung:
      abbruch = Erster_Abbruch(umzug, [&] { return Monate_alt() < 36; });
      break;
    case Umzugsabbruch::Monatsmitte:
      abbruch = Erster_Abbruch(umzug, [&] { return Monate_alt() <= 18; });
      break;
    case Umzugsabbruch::VorDemEnde:
      abbruch = Erster_Abbruch(umzug, ohneAufzeichnung) - 1;
      break;
    case Umzugsabbruch::NachDemEnde:
      abbruch = Erster_Abbruch(umzug, ohneAufzeichnung);
      break;
    case Umzugsabbruch::VorDerListe:
      abbruch = Erster_Abbruch(umzug, [&] { return Monate_alt() == 0 && !QFile::exists(Umzugsliste_Datei(ziel)); }) - 1;
      break;
  }
  SCOPED_TRACE("move killed at " + std::to_string(abbruch));
  ASSERT_FALSE(Getöteter_Umzug(abbruch, umzug));
  // What the move left there, as the point's name says.
  const int monate = Monate_alt();
  ASSERT_EQ(Aufzeichnung_steht(fall.wo), Umzug_aufgezeichnet());
  ASSERT_TRUE(QFile::exists(Umzugsliste_Datei(ziel)));
  if (fall.wo == Umzugsabbruch::ErsteEntfernung) {
    ASSERT_EQ(monate, 35);
  } else if (fall.wo == Umzugsabbruch::Monatsmitte) {
    ASSERT_EQ(monate, 18);
  } else {
    ASSERT_EQ(monate, 0);
    ASSERT_TRUE(QDir(alt()).exists());
  }
  ASSERT_NO_FATAL_FAILURE(Arbeitsplatzordner_anlegen(zweit));
  const QString getötet = ordner() + QStringLiteral("Getoetet/");
  QDir(getötet).removeRecursively();
  ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), lauf(), getötet}), 0);
  // The empty locks in the new folder, its logbooks' and backups' folders.
  const auto leereSperren = [&] {
    QStringList r;
    for (const QString& o : {ziel, ziel + QStringLiteral("Logs/"), ziel + QStringLiteral("Backups/")})
      for (const QString& n : QDir(o).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
        if (QFileInfo(o + n).size() == 0) r << o + n;
    return r;
  };
  int getötete = 0;
  for (int m = 1 + fall.teil; m <= 2000; m += fall.teile) {
    SCOPED_TRACE("start killed at " + std::to_string(m));
    QDir(lauf()).removeRecursively();
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), getötet, lauf()}), 0);
    QString gesagt;
    bool tot = false;
    Starten(QStringLiteral("berta"), m, gesagt, fall.vomNeuen ? zweit : QString(), &tot);
    if (!tot) break;
    ++getötete;
    // The next start: every second one on the old folder, while the record stands there.
    // An empty lock the killed start left in the new folder is watched by a start there
    // for the empty-lock period: it stays open past that period.
    const bool aufgezeichnet = Umzug_aufgezeichnet();
    const bool vomAlten = getötete % 2 == 0 && aufgezeichnet;
    const int bleiben = leereSperren().isEmpty() ? 0 : int((kLeereSperreVeraltet + 2.0) * 1000);
    const bool offen = Starten(QStringLiteral("anna"), 0, gesagt, vomAlten ? QString() : zweit, nullptr, bleiben);
    SCOPED_TRACE(vomAlten ? "next start on the old folder" : "next start on the new folder");
    EXPECT_FALSE(gesagt.contains(QStringLiteral("Fehler Nr.")) || gesagt.contains(QStringLiteral("wiederherstell")))
        << gesagt.toStdString();
    if (aufgezeichnet) {
      EXPECT_FALSE(offen);
      EXPECT_TRUE(gesagt.contains(QStringLiteral("abgebrochen und beim Programmstart zu Ende geführt")))
          << gesagt.toStdString();
    } else {
      EXPECT_TRUE(offen) << gesagt.toStdString();
    }
    EXPECT_FALSE(QDir(alt()).exists()) << qPrintable(
        QDir(alt()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u','));
    EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(ziel)));
    EXPECT_TRUE(leereSperren().isEmpty()) << qPrintable(leereSperren().join(u','));
    // The program folder of the workstation that started last.
    for (const QString& o : {ziel, (vomAlten ? lauf() : zweit) + QStringLiteral("Programm/")}) {
      const QStringList zwischen = QDir(o).entryList({QStringLiteral("~*.vktmp")}, QDir::Files | QDir::Hidden);
      EXPECT_TRUE(zwischen.isEmpty()) << qPrintable(o + zwischen.join(u','));
    }
    for (const auto& [name, zeilen] : vorher) {
      ASSERT_TRUE(QFile::exists(ziel + name)) << name.toStdString();
      EXPECT_EQ(dekodierteZeilen(ziel + name), zeilen) << name.toStdString();
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(getötete, 0);
}

INSTANTIATE_TEST_SUITE_P(Teile, GetoeteteVollendung, ::testing::ValuesIn(Vollendungsfaelle()), Vollendungsname);

// ---- a move or a deletion of all data stalled before a guarded change ---------------

// A data folder's data files, logbooks and backups with their bytes, the record of a step
// and the program lock: not the locks, not the temporary files, not the users' settings
// (each user's own).
std::map<QString, QByteArray> Ordnerstand(const QString& daten) {
  std::map<QString, QByteArray> r;
  for (const QString& ordner : {daten, daten + QStringLiteral("Logs/"), daten + QStringLiteral("Backups/")})
    for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (n.startsWith(u'~') && n != u"~Ordnerarbeit.vkstand") continue;
      QFile f(ordner + n);
      r[ordner + n] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unlesbar)");
    }
  return r;
}

// The move and the deletion of all data, each stopped (SIGSTOP, a workstation that
// stalls) right before one of its guarded changes in the old folder: before the file
// channel's look at the guard of one deletion of each kind, or before its end lifts its
// program lock. Another workstation takes every month's and every master file's lock
// over once they stood unchanged for the stale period (on this test's clock), lifts the
// step's program lock as the start that completes a step does, and an administrator sets
// a lock of her own; it writes the very files the stopped one was about to delete and the
// record of its own step. Then the stopped one carries on: it says that it was taken
// over, and nothing of the other's writes is deleted or replaced, the administrator's
// lock included. Under the fault module's watch no guarded file may change without the
// file channel's look (exit code 86 and "ungefragt" otherwise).
class Bewachte_Loeschung : public GetoeteterUmzugTest {};

TEST_F(Bewachte_Loeschung, NachDerUebernahmeBleibtDasGeschriebeneDesAnderen) {
  if (HasFatalFailure()) return;
  // A backup and a logbook in the folder, so that each kind of file is deleted.
  ASSERT_TRUE(Backup_erstellen(QStringLiteral("T")));
  Logbuch_ergänzen(2, QStringLiteral("Probe"));
  const QString ablage = gDatenordner;
  const QStringList monate = Dateiliste(ablage, QStringLiteral("*Data.dat"));
  const QStringList logbücher = Dateiliste(ablage + QStringLiteral("Logs/"), QStringLiteral("*.log"));
  const QStringList sicherungen = Dateiliste(ablage + QStringLiteral("Backups/"), QStringLiteral("*.dat"));
  ASSERT_FALSE(monate.isEmpty());
  ASSERT_FALSE(logbücher.isEmpty());
  ASSERT_FALSE(sicherungen.isEmpty());
  // What the other workstation writes, relative to the data folder.
  const QString monat = monate.first();
  const QString logbuch = QStringLiteral("Logs/") + logbücher.first();
  const QString sicherung = QStringLiteral("Backups/") + sicherungen.first();
  const QString konfiguration = QStringLiteral("Konfigdaten.dat");
  const QString mitarbeiter = QStringLiteral("Mitarbeiterdaten.dat");

  const struct {
    const char* fall;
    bool umziehen;                   // else all data are deleted
    QString wache;                   // stopped before the look at the guard of this file's change
    const char* änderung = nullptr;  // or before the first change of the file so named
    int nr = 1;                      // at the how-many-th look at that file
  } fälle[] = {
      {"the move deleting an old month version", true, monat},
      {"the move deleting a logbook", true, logbuch},
      {"the move deleting a backup", true, sicherung},
      {"the move deleting a master file", true, konfiguration},
      {"the move's end lifting its program lock", true, QString(), "Lockfile.txt"},
      // The record says the deletion began before its first deletion (its second write).
      {"deleting all data noting in its record that it began", false, QStringLiteral("~Ordnerarbeit.vkstand"), nullptr,
       2},
      {"deleting all data: a month version", false, monat},
      {"deleting all data: a backup", false, sicherung},
      {"deleting all data: a master file", false, mitarbeiter},
      {"the end of deleting all data lifting its program lock", false, QString(), "Lockfile.txt"},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    ASSERT_TRUE(QDir(lauf()).removeRecursively());
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), ordner() + QStringLiteral("Ablage/"), lauf()}),
        0);
    QDir().mkpath(lauf() + QStringLiteral("Neu"));
    // This process is the other workstation on the copy.
    zustand::alleZurücksetzen();
    skript = &dialoge::skript();
    gBasisordner = lauf() + QStringLiteral("Programm/");
    Als_Anna(alt());
    Velkoradat_schreiben();

    QProcess helfer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_WACHE_PRUEFEN"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELKORA_WACHE_ORDNER"), alt());
    if (f.änderung)
      env.insert(QStringLiteral("VELKORA_STOPP_VOR_AENDERUNG"), QString::fromLatin1(f.änderung));
    else
      env.insert(QStringLiteral("VELKORA_STOPP_VOR_WACHE"), alt() + f.wache);
    env.insert(QStringLiteral("VELKORA_STOPP_VOR_WACHE_NR"), QString::number(f.nr));
    helfer.setProcessEnvironment(env);
    helfer.start(Bin("velkora_umzug_helfer"),
                 {lauf() + QStringLiteral("Programm"), alt(),
                  f.umziehen ? lauf() + QStringLiteral("Neu") : QStringLiteral("-"), QStringLiteral("150426")});
    ASSERT_TRUE(helfer.waitForStarted(10000));
    const qint64 pid = helfer.processId();
    for (int i = 0; i < 3000 && !Angehalten(pid) && helfer.state() == QProcess::Running; ++i) QThread::msleep(10);
    if (!Angehalten(pid)) {
      helfer.waitForFinished(1000);
      ADD_FAILURE() << "not stopped: " << helfer.exitCode() << helfer.readAllStandardError().constData();
      helfer.kill();
      helfer.waitForFinished();
      continue;
    }

    {
      // The other workstation takes the stopped one's locks over as the start that
      // completes its step does: the months first, then the master files, all watched
      // together.
      Alle_Stammdatensperren::Beobachten();
      Alle_Monatssperren monatssperren;
      ASSERT_TRUE(monatssperren.gehalten()) << qPrintable(monatssperren.fehlend());
      const Alle_Stammdatensperren stammdaten(kMonatssperreWartezeit, kMonatssperreÜbernahmezeit);
      ASSERT_TRUE(stammdaten.gehalten()) << qPrintable(stammdaten.fehlend());
      if (const std::optional<Sperrinhalt> s = Sperrdatei_lesen(); s && !s->schritt.isEmpty())
        Sperrdatei_des_Schritts_entfernen(s->schritt);
      gBenutzername = QStringLiteral("chefin");
      ASSERT_TRUE(Sperrdatei_anlegen(QStringLiteral("Wartung")));
      gBenutzername = QStringLiteral("anna");
      for (const QString& datei : {monat, logbuch, sicherung, konfiguration, mitarbeiter}) {
        QDir().mkpath(QFileInfo(alt() + datei).absolutePath());
        schreiben(alt() + datei, "vom anderen Arbeitsplatz\r\n");
      }
      schreiben(alt() + QStringLiteral("~Ordnerarbeit.vkstand"), "der andere Schritt\r\n");
    }
    const std::map<QString, QByteArray> übernommen = Ordnerstand(alt());

    ::kill(static_cast<pid_t>(pid), SIGCONT);
    ASSERT_TRUE(helfer.waitForFinished(60000));
    const QString fehler = QString::fromUtf8(helfer.readAllStandardError());
    EXPECT_NE(helfer.exitCode(), 86) << fehler.toStdString();
    EXPECT_FALSE(fehler.contains(u"ungefragt")) << fehler.toStdString();
    EXPECT_TRUE(
        fehler.contains(QStringLiteral(" wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz "
                                       "wurde nichts mehr verändert.")))
        << fehler.toStdString();
    // Nothing deleted, replaced or written since the other workstation wrote.
    const std::map<QString, QByteArray> danach = Ordnerstand(alt());
    QStringList anders;
    for (const auto& [pfad, bytes] : übernommen)
      if (!danach.count(pfad) || danach.at(pfad) != bytes) anders << pfad;
    for (const auto& [pfad, bytes] : danach)
      if (!übernommen.count(pfad)) anders << pfad + QStringLiteral(" (new)");
    EXPECT_TRUE(anders.isEmpty()) << qPrintable(anders.join(u'\n')) << fehler.toStdString();
  }
}

}  // namespace
