// Work on the whole data folder killed at each of its file changes: a workstation
// process deletes or moves a code button, restores a backup or changes an employee's
// user name, and dies (the fault module) instead of making its n-th file change of
// that step. The next start, by
// another user, must open a folder in which every entry means what it meant before the
// step or what the finished step made of it, in every month alike; it removes the
// step's program lock and temporary files, marks the record done and says that the
// step broke off. A step refused for another workstation's month lock writes nothing,
// not even the program lock.
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "config/Codeabbildung.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"

namespace {

// What the entries of each month mean: month key -> "user day caption" of every coded
// day of every employee's row, sorted. A code that names no button of the table reads
// as "?" and the code.
using Bedeutung = std::map<QString, QStringList>;

// The captions of the stored button table (index = button number; the erase button
// last), read straight from the configuration file.
QStringList Knopftexte(const QString& daten) {
  const QStringList z = dekodierteZeilen(daten + QStringLiteral("Konfigdaten.dat"));
  const qsizetype a = z.indexOf(QStringLiteral("[Schaltflächen]"));
  const qsizetype b = z.indexOf(QStringLiteral("[Administratoren]"));
  QStringList texte{QString()};
  if (a < 0 || b < a) return texte;
  for (qsizetype i = a + 1; i < b; ++i) texte << z[i].section(u':', 4);
  return texte;
}

// The newest version of every month in the folder, by key; from the listing alone, so
// that it can be read beside other threads.
std::map<QString, QString> Neueste_Monate(const QString& daten) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{4}) (\\d{6}) Data\\.dat$"));
  std::map<QString, QString> neueste;
  for (const QString& name : QDir(daten).entryList(QDir::Files)) {
    const QRegularExpressionMatch m = muster.match(name);
    if (!m.hasMatch()) continue;
    QString& n = neueste[m.captured(1)];
    if (n.isEmpty() || name.left(11) > n.left(11)) n = name;
  }
  return neueste;
}

// The user names of the employee file, in lower case.
QStringList Benutzer_der_Mitarbeiterdatei(const QString& daten) {
  QStringList r;
  const QStringList z = dekodierteZeilen(daten + QStringLiteral("Mitarbeiterdaten.dat"));
  for (qsizetype i = 3; i < z.size(); ++i)
    if (z[i].contains(u':')) r << z[i].section(u':', -1).toLower();
  return r;
}

// An entry of a user the employee file does not name shows nowhere: it reads as "?" and
// the user name.
Bedeutung Bedeutung_lesen(const QString& daten) {
  const QStringList texte = Knopftexte(daten);
  const QStringList benutzer = Benutzer_der_Mitarbeiterdatei(daten);
  Bedeutung b;
  for (const auto& [schlüssel, name] : Neueste_Monate(daten)) {
    // Every employee's newest row counts.
    std::map<QString, QString> zeilen;
    for (const QString& z : dekodierteZeilen(daten + name))
      if (z.startsWith(u"A:")) zeilen[z.section(u':', 1, 1)] = z.section(u':', 2);
    QStringList einträge;
    for (const auto& [name, codes] : zeilen) {
      const QString wer = benutzer.contains(name.toLower()) ? name : QStringLiteral("?") + name;
      for (int tag = 1; tag <= codes.size(); ++tag) {
        const QChar c = codes[tag - 1];
        if (c == u' ') continue;
        QString text = QStringLiteral("?") + c;
        for (int k = 1; k < texte.size() - 1; ++k)
          if (Codezeichen(k) == c) text = texte[k];
        einträge << QStringLiteral("%1 %2 %3").arg(wer).arg(tag).arg(text);
      }
    }
    einträge.sort();
    b[schlüssel] = einträge;
  }
  return b;
}

// The months whose meaning differs between two readings.
QStringList Abweichende_Monate(const Bedeutung& a, const Bedeutung& b) {
  QStringList r;
  for (const auto& [schlüssel, einträge] : a) {
    const auto it = b.find(schlüssel);
    if (it == b.end() || it->second != einträge) r << schlüssel;
  }
  for (const auto& [schlüssel, einträge] : b)
    if (!a.count(schlüssel)) r << schlüssel;
  return r;
}

// The kind of work the record names ("frei", "zurueck", ...); empty without a record.
QString Aufgezeichnete_Art(const QString& daten) {
  QFile f(daten + QStringLiteral("~Ordnerarbeit.vkstand"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QList<QByteArray> z = f.readAll().split('\n');
  return z.size() > 2 ? QString::fromLatin1(z[2]).trimmed() : QStringLiteral("?");
}

// The whole record, its lines joined by "/", for messages.
QString Aufzeichnung(const QString& daten) {
  QFile f(daten + QStringLiteral("~Ordnerarbeit.vkstand"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("/"));
}

// Every line of every logbook in the folder.
QStringList Logbuchzeilen(const QString& daten) {
  QStringList r;
  const QString logs = daten + QStringLiteral("Logs/");
  for (const QString& name : QDir(logs).entryList({QStringLiteral("*.log")}, QDir::Files))
    r += dekodierteZeilen(logs + name);
  return r;
}

// One step on the whole folder as a driver command; `basis` is the workstations' folder.
struct Schritt {
  const char* name;
  std::function<QString(const QString& basis)> befehl;
  // Whether the finished step changes what the entries mean (a move only renumbers).
  bool neueBedeutung;
};

const QString kRestorepunkt = QStringLiteral("260415 070000 T.dat");
const QString kText = QStringLiteral("abgebrochen und beim Programmstart");

class AbgebrocheneOrdnerarbeitTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    Arbeitsplatzordner_anlegen(basis);
    if (HasFatalFailure()) return;
    Datenordner_durch_ersten_Start(basis);
    if (HasFatalFailure()) return;
    daten = basis + QStringLiteral("Daten/Data/");
    ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(daten));
    // A third employee, whose user name a test changes.
    Mitarbeitertabelle_dimensionieren(3);
    gMitarbeiterNamen = {QString(), QStringLiteral("Admin Anna"), QStringLiteral("Beispiel Berta"),
                         QStringLiteral("Christ Carla")};
    gBenutzerIDs = {QString(), QStringLiteral("anna"), QStringLiteral("berta"), QStringLiteral("carla")};
    for (int i = 1; i <= 3; ++i) {
      gEintrittsdaten[i] = QStringLiteral("000000");
      gAustrittsdaten[i] = QStringLiteral("999999");
      gUrlaubsdaten[i] = QStringLiteral("000,0:030,0:030,0:030,0:030,0");
      gSonderurlaubsanspruch[i] = QStringLiteral("000,0");
    }
    ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
    krank = Knopf(QStringLiteral("Krank"));
    ASSERT_GT(krank, 2);
    anzahl = Schaltflächen_Anzahl() - 1;
    ASSERT_GE(anzahl, krank + 1);
  }

  int Knopf(const QString& text) const {
    for (int k = 1; k < Schaltflächen_Anzahl(); ++k)
      if (gSFTexte[k] == text) return k;
    return 0;
  }

  // Entries in every month of the window: anna "Krank" on day 1 and the first button
  // on day 2, berta the button after "Krank" on day 3 and the second one on day 4 (with
  // `anders`, other days), carla "Krank" on day 5; each month gets entries of its own day
  // too, so that no two months read alike.
  void Einträge_schreiben(bool anders = false) {
    QStringList monate;
    for (const auto& [schlüssel, name] : Neueste_Monate(daten)) monate << schlüssel;
    ASSERT_GE(monate.size(), 12);
    for (const QString& m : monate) {
      const int eigener = 5 + m.right(2).toInt();
      QString a = tage(QString()), b = tage(QString());
      a[anders ? 10 : 0] = Codezeichen(krank);
      a[1] = Codezeichen(1);
      b[anders ? 11 : 2] = Codezeichen(krank + 1);
      b[3] = Codezeichen(2);
      b[eigener] = Codezeichen(krank);
      QString c = tage(QString());
      c[4] = Codezeichen(krank);
      ASSERT_TRUE(Monatsdatei_speichern(
          m, {QStringLiteral("A:anna:") + a, QStringLiteral("A:berta:") + b, QStringLiteral("A:carla:") + c}))
          << m.toStdString();
    }
  }

  // The backup point holds the first entries; every month has others since.
  void Wiederherstellung_vorbereiten() {
    ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung);
    ASSERT_TRUE(QFile::rename(*sicherung, gSicherungsordner + kRestorepunkt));
    ASSERT_NO_FATAL_FAILURE(Einträge_schreiben(true));
    ASSERT_NO_FATAL_FAILURE(Ablegen());
  }
  // Keeps the prepared folder as "Ablage"; each run works on a copy of it.
  void Ablegen() {
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), basis + QStringLiteral("Daten"),
                                                       basis + QStringLiteral("Ablage")}),
              0);
  }

  QString Ablage() const { return basis + QStringLiteral("Ablage/Data/"); }

  // A fresh copy of the prepared folder below the workstations' folder `platz`.
  void Frische_Kopie(const QString& platz) {
    QDir(platz + QStringLiteral("Daten")).removeRecursively();
    EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), basis + QStringLiteral("Ablage"),
                                                       platz + QStringLiteral("Daten")}),
              0);
  }

  // The folder of workstation set `k`: a program folder of its own and the data folder
  // copies.
  QString Platz(int k) {
    const QString p = basis + QStringLiteral("Platz%1/").arg(k);
    if (!QDir(p + QStringLiteral("Programm")).exists()) {
      QDir().mkpath(p + QStringLiteral("Programm"));
      QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"), p + QStringLiteral("Programm/VelkoraFtg.dat"));
    }
    return p;
  }

  // What a run of the step left: whether the step ended by itself, and what failed.
  struct Lauf {
    bool vollständig = false;
    // The workstation running the step did not even start: the loop stops.
    bool ohneStart = false;
    // The next start found the step's record and finished or undid it.
    bool abgeschlossen = false;
    // The next start left the folder as the finished step makes it.
    bool wieNachher = false;
    std::vector<std::string> fehler;
  };

  // The step run by "anna" on a fresh copy at `platz`, killed instead of its n-th file
  // change (n = 0: not at all); then the next start, by "berta", and the checks.
  Lauf Einmal(const QString& platz, const Schritt& s, int n) {
    Lauf lauf;
    const auto fehler = [&](const QString& t) {
      lauf.fehler.push_back(QStringLiteral("%1 n=%2: ").arg(QString::fromLatin1(s.name)).arg(n).toStdString() +
                            t.toStdString());
    };
    Frische_Kopie(platz);
    const QString d = platz + QStringLiteral("Daten/Data/");
    {
      QProcessEnvironment env;
      if (n > 0) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
        env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(n));
        env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
      }
      Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"), {}, env);
      const QString bereit = anna.zeile();
      if (bereit != u"ready 2604") {
        fehler(QStringLiteral("anna not ready: ") + bereit + QString::fromStdString(anna.fehlerausgabe()));
        lauf.ohneStart = true;
        return lauf;
      }
      const QString antwort = anna.befehl(s.befehl(platz));
      lauf.vollständig = !antwort.isEmpty();
      if (lauf.vollständig) {
        if (antwort != u"ok") fehler(QStringLiteral("step answered ") + antwort);
        const QString meldungen = anna.befehl(QStringLiteral("prompts"));
        if (meldungen.contains(QStringLiteral("nicht durchgeführt")) || meldungen.contains(u"nicht möglich"))
          fehler(QStringLiteral("the step was refused: ") + meldungen);
        if (anna.beenden() != 0) fehler(QStringLiteral("anna did not end cleanly"));
      } else if (anna.endeAbwarten() != -1) {
        fehler(QStringLiteral("anna ended without the kill") + QString::fromStdString(anna.fehlerausgabe()));
      }
    }
    const QString art = Aufgezeichnete_Art(d);
    const QString aufzeichnung = Aufzeichnung(d);
    const bool abgebrochen = !art.isEmpty() && art != u"frei";

    // The next start, by another user, on that folder.
    QString meldungen;
    {
      Arbeitsplatz berta(QStringLiteral("berta"), platz, QStringLiteral("150426"));
      const QString bereit = berta.zeile();
      if (bereit == u"ready 2604") {
        meldungen = berta.befehl(QStringLiteral("prompts"));
        if (berta.beenden() != 0) fehler(QStringLiteral("berta did not end cleanly"));
      } else {
        // The folder is checked all the same: what the start did before it ended.
        fehler(QStringLiteral("the next start did not open (record '") + aufzeichnung + QStringLiteral("'): ") +
               bereit + QString::fromStdString(berta.fehlerausgabe()));
        meldungen = bereit;
      }
    }
    lauf.abgeschlossen = abgebrochen;
    if (abgebrochen != meldungen.contains(kText))
      fehler(QStringLiteral("record '") + art + QStringLiteral("', the next start said: ") + meldungen);
    if (abgebrochen) {
      bool geloggt = false;
      for (const QString& z : Logbuchzeilen(d)) geloggt = geloggt || z.contains(kText);
      if (!geloggt) fehler(QStringLiteral("the logbook does not say that the step broke off"));
    }
    if (lauf.vollständig && abgebrochen) fehler(QStringLiteral("a step that ended left its record: ") + art);

    const Bedeutung jetzt = Bedeutung_lesen(d);
    const QStringList alsVorher = Abweichende_Monate(vorher, jetzt);
    const QStringList alsNachher = Abweichende_Monate(nachher, jetzt);
    if (!alsVorher.isEmpty() && !alsNachher.isEmpty()) {
      QString t = QStringLiteral("months unlike before: ") + alsVorher.join(u',') + QStringLiteral("; unlike after: ") +
                  alsNachher.join(u',') + QStringLiteral(" (record was '") + art + QStringLiteral("'); table: ") +
                  Knopftexte(d).join(u'/');
      const QString m = alsNachher.first();
      if (jetzt.count(m)) t += QStringLiteral("; ") + m + QStringLiteral(" reads ") + jetzt.at(m).join(u',');
      fehler(t);
    }
    lauf.wieNachher = alsNachher.isEmpty() && (s.neueBedeutung || Knopftexte(d) != Knopftexte(Ablage()));
    if (lauf.vollständig && !alsNachher.isEmpty())
      fehler(QStringLiteral("the finished step did not change the months"));
    if (QFile::exists(d + QStringLiteral("Lockfile.txt"))) fehler(QStringLiteral("Lockfile.txt left"));
    const QStringList tmp = QDir(d).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden);
    if (!tmp.isEmpty())
      fehler(QStringLiteral("temporary files left: ") + tmp.join(u',') + QStringLiteral(" (record was '") + art +
             QStringLiteral("')"));
    const QString danach = Aufgezeichnete_Art(d);
    if (!danach.isEmpty() && danach != u"frei") fehler(QStringLiteral("the record still says ") + danach);
    return lauf;
  }

  // The step killed at its first, second, ... file change, until it ends by itself. Every
  // point is run (a step has some 150 to 250), spread over `parallel` workstation sets.
  void Getötet_an_jeder_Änderung(const Schritt& s) {
    // What the finished step makes of the folder, from a run without a kill.
    {
      const QString platz = Platz(0);
      Frische_Kopie(platz);
      vorher = Bedeutung_lesen(platz + QStringLiteral("Daten/Data/"));
      Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"));
      ASSERT_EQ(anna.zeile().toStdString(), "ready 2604") << anna.fehlerausgabe();
      ASSERT_EQ(anna.befehl(s.befehl(platz)).toStdString(), "ok");
      const QString meldungen = anna.befehl(QStringLiteral("prompts"));
      EXPECT_FALSE(meldungen.contains(QStringLiteral("nicht"))) << meldungen.toStdString();
      ASSERT_EQ(anna.beenden(), 0);
      nachher = Bedeutung_lesen(platz + QStringLiteral("Daten/Data/"));
      ASSERT_FALSE(vorher.empty());
      // Every month reads otherwise after the step: a month left in the other state
      // cannot pass for either. A move keeps every meaning and changes the table.
      if (s.neueBedeutung) {
        EXPECT_EQ(Abweichende_Monate(vorher, nachher).size(), vorher.size());
      } else {
        EXPECT_TRUE(Abweichende_Monate(vorher, nachher).isEmpty());
        EXPECT_NE(Knopftexte(Ablage()), Knopftexte(platz + QStringLiteral("Daten/Data/")));
      }
      // And a folder with one month as before the step and the others as after it reads
      // as neither.
      const QString d = platz + QStringLiteral("Daten/Data/");
      const std::map<QString, QString> alt = Neueste_Monate(Ablage()), neu = Neueste_Monate(d);
      const QString monat = alt.rbegin()->first;
      ASSERT_TRUE(QFile::remove(d + neu.at(monat)));
      ASSERT_TRUE(QFile::copy(Ablage() + alt.at(monat), d + alt.at(monat)));
      const Bedeutung gemischt = Bedeutung_lesen(d);
      EXPECT_FALSE(Abweichende_Monate(vorher, gemischt).isEmpty());
      EXPECT_EQ(Abweichende_Monate(nachher, gemischt), QStringList{monat});
    }
    constexpr int parallel = 4;
    std::atomic<int> nächstes{1};
    std::atomic<int> ende{1 << 30};  // the first n at which the step ended by itself
    std::atomic<bool> gescheitert{false};
    std::mutex m;
    std::map<int, Lauf> läufe;
    std::vector<std::thread> fäden;
    for (int k = 1; k <= parallel; ++k)
      fäden.emplace_back([&, k] {
        const QString platz = Platz(k);
        for (;;) {
          const int n = nächstes++;
          if (n >= ende || n > 5000 || gescheitert) return;
          Lauf l = Einmal(platz, s, n);
          if (l.ohneStart) gescheitert = true;
          if (l.vollständig) {
            int e = ende;
            while (n < e && !ende.compare_exchange_weak(e, n)) {
            }
          }
          std::lock_guard<std::mutex> g(m);
          läufe[n] = std::move(l);
        }
      });
    for (std::thread& t : fäden) t.join();
    if (gescheitert) {
      for (const auto& [n, l] : läufe)
        for (const std::string& f : l.fehler) ADD_FAILURE() << f;
      return;
    }
    ASSERT_LT(ende, 5000) << "the step never ended by itself";
    int getötet = 0, abgeschlossen = 0, wieNachher = 0;
    QStringList falsch;
    for (const auto& [n, l] : läufe) {
      if (n > ende) continue;
      if (n < ende) {
        ++getötet;
        abgeschlossen += l.abgeschlossen ? 1 : 0;
        wieNachher += l.wieNachher ? 1 : 0;
      }
      for (const std::string& f : l.fehler) ADD_FAILURE() << f;
      if (!l.fehler.empty()) falsch << QString::number(n);
    }
    EXPECT_TRUE(falsch.isEmpty()) << s.name
                                  << ": kill points that leave the folder wrong: " << falsch.join(u',').toStdString()
                                  << " of " << ende - 1;
    // Many kills fall after the record was written: the next start had work to do.
    EXPECT_GT(abgeschlossen, getötet / 3) << s.name;
    std::printf(
        "%s: %d kill points, %d left a step the next start completed or undid, %d left the folder as "
        "after the step\n",
        s.name, getötet, abgeschlossen, wieNachher);
  }

  QString basis, daten;
  int krank = 0, anzahl = 0;
  Bedeutung vorher, nachher;
};

TEST_F(AbgebrocheneOrdnerarbeitTest, LoeschenEinerSchaltflaecheGetoetetAnJederDateiaenderung) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  // The first button goes: "Krank" and every button after it move down by one.
  Getötet_an_jeder_Änderung({"codedelete", [](const QString&) { return QStringLiteral("codedelete 1"); }, true});
}

TEST_F(AbgebrocheneOrdnerarbeitTest, VerschiebenEinerSchaltflaecheGetoetetAnJederDateiaenderung) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  // "Krank" goes to the first place; the buttons before it move up by one.
  const int k = krank;
  Getötet_an_jeder_Änderung(
      {"codemove", [k](const QString&) { return QStringLiteral("codemove %1 1").arg(k); }, false});
}

TEST_F(AbgebrocheneOrdnerarbeitTest, WiederherstellenGetoetetAnJederDateiaenderung) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Wiederherstellung_vorbereiten());
  Getötet_an_jeder_Änderung({"restore",
                             [](const QString& platz) {
                               return QStringLiteral("restore ") + platz + QStringLiteral("Daten/Data/Backups/") +
                                      kRestorepunkt;
                             },
                             true});
}

// A restore on a share so slow that preparing its files beside their targets takes
// longer than the stale period (every sync a second), while another workstation starts
// beside it as soon as the first of them stands: that start's clean-up of what others
// left removes none of them, since the step's record stands before the first is
// written, and the restore completes.
TEST_F(AbgebrocheneOrdnerarbeitTest, LangsamVorbereitetesWiederherstellenNebenEinemStart) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Wiederherstellung_vorbereiten());
  const QString platz = Platz(1);
  Frische_Kopie(platz);
  const QString d = platz + QStringLiteral("Daten/Data/");
  const Bedeutung davor = Bedeutung_lesen(d);

  QProcessEnvironment env;
  env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
  env.insert(QStringLiteral("VELKORA_LANGSAM"), QStringLiteral("1000"));
  env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
  Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"), {}, env);
  ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
  const QStringList monate = QDir(d).entryList({QStringLiteral("* Data.dat")}, QDir::Files);
  ASSERT_GE(monate.size(), 36);
  anna.senden(QStringLiteral("restore ") + d + QStringLiteral("Backups/") + kRestorepunkt);
  const auto vorbereitet = [&] {
    return QDir(d).entryList({QStringLiteral("~* Data.dat.*.vktmp")}, QDir::Files | QDir::Hidden).size();
  };
  // (The command reaches the workstation through this test's event loop.)
  for (int i = 0; i < 6000 && vorbereitet() == 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_GT(vorbereitet(), 0) << anna.fehlerausgabe();

  Arbeitsplatz berta(QStringLiteral("berta"), platz, QStringLiteral("150426"));
  QString antwort;
  for (int i = 0; i < 4 && antwort.isEmpty(); ++i) antwort = anna.zeile();
  EXPECT_EQ(antwort, u"ok") << anna.fehlerausgabe();
  const QString meldungen = anna.befehl(QStringLiteral("prompts"));
  EXPECT_FALSE(meldungen.contains(QStringLiteral("nicht"))) << meldungen.toStdString();
  EXPECT_EQ(anna.beenden(), 0);
  // The other start: opened once the restore was done, or told that it ran.
  const QString bereit = berta.zeile();
  if (bereit == u"ready 2604") {
    EXPECT_EQ(berta.beenden(), 0);
  }

  // Every month as the backup point holds it, and nothing of the step left.
  const Bedeutung jetzt = Bedeutung_lesen(d);
  EXPECT_EQ(Abweichende_Monate(davor, jetzt).size(), davor.size());
  EXPECT_TRUE(QDir(d).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_FALSE(QFile::exists(d + QStringLiteral("Lockfile.txt")));
  const QString art = Aufgezeichnete_Art(d);
  EXPECT_TRUE(art.isEmpty() || art == u"frei") << art.toStdString();
}

TEST_F(AbgebrocheneOrdnerarbeitTest, UmbenennenEinesMitarbeitersGetoetetAnJederDateiaenderung) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  // carla's entries in every month go with her new user name.
  Getötet_an_jeder_Änderung({"rename", [](const QString&) { return QStringLiteral("rename carla carola"); }, true});
}

// Every file below a folder but the month locks, by path, with its contents.
std::map<QString, QByteArray> Dateistand(const QString& ordner) {
  std::map<QString, QByteArray> r;
  QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pfad = it.next();
    if (!pfad.endsWith(QStringLiteral(".vklock"))) r[pfad] = lesen(pfad);
  }
  return r;
}

// Another workstation holds the lock of one month: deleting or moving a code button, or
// changing a user name, is refused after the usual wait, with the whole-folder message, and writes nothing, not
// even the program lock for a moment.
TEST_F(AbgebrocheneOrdnerarbeitTest, EineGehalteneMonatssperreLaesstNichtsSchreiben) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  const struct {
    QString befehl;
    QString meldung;
  } fälle[] = {
      {QStringLiteral("codedelete 1"),
       QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde nicht durchgeführt: Die Monatsdatei 05.2026 ")},
      {QStringLiteral("codemove %1 1").arg(krank),
       QStringLiteral("Das Verschieben der Schaltflächen wurde nicht durchgeführt: Die Monatsdatei 05.2026 ")},
      {QStringLiteral("rename carla carola"),
       QStringLiteral("Das Ändern der Mitarbeiterdaten wurde nicht durchgeführt: Die Monatsdatei 05.2026 ")},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.befehl.toStdString());
    const QString platz = Platz(0);
    Frische_Kopie(platz);
    const QString d = platz + QStringLiteral("Daten/Data/");
    QProcess halter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELKORA_MONAT"), QStringLiteral("2605"));
    halter.setProcessEnvironment(env);
    halter.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
                 {d, QStringLiteral("halten"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("260415")});
    ASSERT_TRUE(halter.waitForStarted(10000));
    ASSERT_TRUE(halter.waitForReadyRead(60000));
    ASSERT_EQ(halter.readLine().trimmed(), QByteArray("bereit"));
    ASSERT_TRUE(QFile::exists(d + QStringLiteral("~2605.vklock")));

    Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"));
    ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
    const auto vorher = Dateistand(d);
    // The program lock is watched for while the step waits and gives up.
    std::atomic<bool> fertig{false}, gesperrt{false};
    std::thread wache([&] {
      while (!fertig) {
        if (QFile::exists(d + QStringLiteral("Lockfile.txt"))) gesperrt = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const QString antwort = anna.befehl(f.befehl);
    fertig = true;
    wache.join();
    EXPECT_EQ(antwort, u"ok");
    const QStringList meldungen = anna.ok(QStringLiteral("prompts")).split(QStringLiteral(" | "));
    EXPECT_TRUE(meldungen.last().startsWith(f.meldung)) << meldungen.join(u'\n').toStdString();
    EXPECT_FALSE(gesperrt) << "the program lock was written";
    const auto nachher = Dateistand(d);
    EXPECT_EQ(nachher.size(), vorher.size());
    for (const auto& [pfad, inhalt] : nachher) {
      const auto it = vorher.find(pfad);
      EXPECT_TRUE(it != vorher.end() && it->second == inhalt) << "written: " << pfad.toStdString();
    }
    EXPECT_EQ(anna.beenden(), 0);
    halter.terminate();
    EXPECT_TRUE(halter.waitForFinished(60000));
  }
}

}  // namespace

namespace {

// The completion of a step killed half-way is a step of its own, and can die too: the
// start that completes it ("berta") is killed at each of its own file changes, and a
// third start ("carla") completes it after all. And the start that completes it may
// reach the folder under another path than the step did (another drive letter, another
// mount point, a link to the folder): what the record names must be found all the same.
class VollendungGetoetetTest : public AbgebrocheneOrdnerarbeitTest {
 protected:
  // How the next start reaches the folder the step was killed in.
  enum class Weg {
    Gleich,      // the same path
    Verschoben,  // the folder now lies under another path, the old one is gone
    Verweis,     // a link elsewhere leads to the folder, the old path is gone
  };

  // The step run by "anna" on a fresh copy at `platz`, killed instead of its n-th file
  // change. False when it ended by itself; `fehler` gets what went wrong.
  bool Anna_töten(const QString& platz, const Schritt& s, int n, std::vector<std::string>& fehler, bool frisch = true) {
    if (frisch) Frische_Kopie(platz);
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(n));
    env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
    Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"), {}, env);
    const QString bereit = anna.zeile();
    if (bereit != u"ready 2604") {
      fehler.push_back("anna not ready: " + bereit.toStdString() + anna.fehlerausgabe());
      return false;
    }
    if (!anna.befehl(s.befehl(platz)).isEmpty()) {
      anna.beenden();
      return false;
    }
    if (anna.endeAbwarten() != -1) fehler.push_back("anna ended without the kill" + anna.fehlerausgabe());
    return true;
  }

  // Moves the data folder below `platz` away from its path as `weg` says; the folder
  // the next starts are given (their "Daten" below it).
  QString Umlegen(const QString& platz, Weg weg) {
    if (weg == Weg::Gleich) return platz;
    const QString zweiter = platz + QStringLiteral("Zweiter Weg/");
    QDir().mkpath(zweiter + QStringLiteral("Programm"));
    QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"), zweiter + QStringLiteral("Programm/VelkoraFtg.dat"));
    const QString ziel = weg == Weg::Verschoben ? zweiter + QStringLiteral("Daten") : platz + QStringLiteral("Echt");
    EXPECT_TRUE(QDir().rename(platz + QStringLiteral("Daten"), ziel));
    if (weg == Weg::Verweis) {
      EXPECT_TRUE(QFile::link(ziel, zweiter + QStringLiteral("Daten")));
    }
    return zweiter;
  }

  // Removes what an earlier run left below `platz` on another path.
  static void Aufräumen(const QString& platz) {
    const QString zweiter = platz + QStringLiteral("Zweiter Weg/");
    if (QFileInfo(zweiter + QStringLiteral("Daten")).isSymLink()) QFile::remove(zweiter + QStringLiteral("Daten"));
    QDir(zweiter).removeRecursively();
    QDir(platz + QStringLiteral("Echt")).removeRecursively();
  }

  // A start by `benutzer` at `platz`, killed instead of its m-th file change from its
  // beginning (m = 0: not at all). Whether it opened; its messages.
  bool Starten(const QString& benutzer, const QString& platz, int m, QString& meldungen,
               std::vector<std::string>& fehler) {
    QProcessEnvironment env;
    if (m > 0) {
      env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
      env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(m));
      // Every change to a file counts, from the program's first on; its answers on the
      // pipe do not.
      env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
      env.insert(QStringLiteral("VELKORA_TOT_ZAEHLEN"), QStringLiteral("1"));
    }
    Arbeitsplatz p(benutzer, platz, QStringLiteral("150426"), {}, env);
    const QString bereit = p.zeile();
    if (bereit == u"ready 2604") {
      meldungen = p.befehl(QStringLiteral("prompts"));
      if (m == 0) {
        if (p.beenden() != 0) fehler.push_back(benutzer.toStdString() + " did not end cleanly");
      } else {
        // Perhaps killed on its way out: what it completed is checked all the same.
        p.senden(QStringLiteral("quit"));
        p.endeAbwarten();
      }
      return true;
    }
    const int ende = p.endeAbwarten();
    if (m == 0 || ende != -1)
      fehler.push_back(benutzer.toStdString() + " did not open: " + bereit.toStdString() + p.fehlerausgabe());
    meldungen = bereit;
    return false;
  }

  // What a folder must be after the last start: one readable version of every month,
  // every one as before the step (`art` "zurueck": the step was undone) or as after it
  // ("vollenden": it was finished; anything else: either, alike in every month), no
  // program lock, no temporary file, and a record that says nothing waits.
  void Ordner_prüfen(const QString& d, const QString& art, std::vector<std::string>& fehler) {
    static const QRegularExpression muster(QStringLiteral("^(\\d{4}) (\\d{6}) Data\\.dat$"));
    std::map<QString, int> versionen;
    for (const QString& name : QDir(d).entryList(QDir::Files)) {
      const QRegularExpressionMatch m = muster.match(name);
      if (!m.hasMatch()) continue;
      ++versionen[m.captured(1)];
      const QStringList z = dekodierteZeilen(d + name);
      if (z.isEmpty() || z.first() != u'[' + m.captured(1) + u']')
        fehler.push_back("unreadable month file " + name.toStdString());
    }
    for (const auto& [schlüssel, anzahl] : versionen)
      if (anzahl != 1) fehler.push_back(QStringLiteral("%1 versions of %2").arg(anzahl).arg(schlüssel).toStdString());
    for (const auto& [schlüssel, einträge] : vorher)
      if (!versionen.count(schlüssel)) fehler.push_back("month file gone: " + schlüssel.toStdString());

    const Bedeutung jetzt = Bedeutung_lesen(d);
    const QStringList alsVorher = Abweichende_Monate(vorher, jetzt);
    const QStringList alsNachher = Abweichende_Monate(nachher, jetzt);
    const bool zurück = art == u"zurueck", vollenden = art == u"vollenden";
    if ((zurück || !vollenden) && !alsVorher.isEmpty() && (zurück || !alsNachher.isEmpty()))
      fehler.push_back(("months unlike before: " + alsVorher.join(u',') + "; unlike after: " + alsNachher.join(u',') +
                        " (record was '" + art + "')")
                           .toStdString());
    if (vollenden && !alsNachher.isEmpty())
      fehler.push_back(("months unlike the finished step: " + alsNachher.join(u',')).toStdString());

    if (QFile::exists(d + QStringLiteral("Lockfile.txt")))
      fehler.push_back("Lockfile.txt left: " + lesen(d + QStringLiteral("Lockfile.txt")).toStdString());
    const QStringList tmp = QDir(d).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden);
    if (!tmp.isEmpty()) fehler.push_back("temporary files left: " + tmp.join(u',').toStdString());
    const QString danach = Aufgezeichnete_Art(d);
    if (!danach.isEmpty() && danach != u"frei") fehler.push_back("the record still says " + danach.toStdString());
  }

  // From the folder `getötet` (what the killed step left, its record saying `art`), at
  // `platz`: the start by "berta" killed at its m-th file change, then a start by
  // "carla". Whether berta's start opened.
  bool Vollendung_getötet(const QString& platz, const QString& getötet, const QString& art, int m,
                          std::vector<std::string>& fehler) {
    QDir(platz + QStringLiteral("Daten")).removeRecursively();
    EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), getötet, platz + QStringLiteral("Daten")}),
              0);
    const QString d = platz + QStringLiteral("Daten/Data/");
    QString meldungen;
    const bool geöffnet = Starten(QStringLiteral("berta"), platz, m, meldungen, fehler);
    const QString zwischen = Aufgezeichnete_Art(d);
    const bool wartet = !zwischen.isEmpty() && zwischen != u"frei";
    if (!Starten(QStringLiteral("carla"), platz, 0, meldungen, fehler)) return geöffnet;
    if (wartet != meldungen.contains(kText))
      fehler.push_back(("record '" + zwischen + "' after berta, carla's start said: " + meldungen).toStdString());
    if (meldungen.contains(QStringLiteral("nicht lesbar")) || meldungen.contains(QStringLiteral("Programmaufruf")))
      fehler.push_back(("carla's start said: " + meldungen).toStdString());
    Ordner_prüfen(d, art, fehler);
    // The completion takes the step's working copy of a restore and the remap file of
    // a code-button step with it.
    const QStringList kopien = QDir(d + QStringLiteral("Backups/")).entryList({QStringLiteral("* I.dat")}, QDir::Files);
    if (!kopien.isEmpty()) fehler.push_back("copies left in Backups: " + kopien.join(u',').toStdString());
    return geöffnet;
  }

  // What the step leaves when it runs to its end, from a run without a kill.
  void Vorher_und_nachher(const Schritt& s) {
    const QString platz = Platz(0);
    Frische_Kopie(platz);
    vorher = Bedeutung_lesen(platz + QStringLiteral("Daten/Data/"));
    Arbeitsplatz anna(QStringLiteral("anna"), platz, QStringLiteral("150426"));
    ASSERT_EQ(anna.zeile().toStdString(), "ready 2604") << anna.fehlerausgabe();
    ASSERT_EQ(anna.befehl(s.befehl(platz)).toStdString(), "ok");
    ASSERT_EQ(anna.beenden(), 0);
    nachher = Bedeutung_lesen(platz + QStringLiteral("Daten/Data/"));
    ASSERT_FALSE(vorher.empty());
    ASSERT_EQ(Abweichende_Monate(vorher, nachher).size(), vorher.size());
  }

  // The step killed at every `schritt`-th of its file changes; of the kill points that
  // leave a record, `anzahl` spread over the step; from each, the completing start
  // killed at every `vollSchritt`-th of its own file changes, counted from the
  // program's start, each kill point of the step at another offset (a full sweep of
  // both is some 250 x 330 runs of two starts, far too slow for a test: the strides
  // keep it to a few minutes).
  void Vollendung_an_jeder_Änderung_getötet(const Schritt& s, int schritt, int anzahl, int vollSchritt) {
    ASSERT_NO_FATAL_FAILURE(Vorher_und_nachher(s));
    struct Punkt {
      int n;
      QString art;
      QString ordner;
    };
    std::vector<Punkt> punkte;
    std::vector<std::string> fehler;
    for (int n = 3; n < 5000; n += schritt) {
      if (!Anna_töten(Platz(0), s, n, fehler)) break;
      const QString art = Aufgezeichnete_Art(Platz(0) + QStringLiteral("Daten/Data/"));
      if (art.isEmpty() || art == u"frei") continue;
      punkte.push_back({n, art, basis + QStringLiteral("Getoetet%1").arg(n)});
    }
    for (const std::string& f : fehler) ADD_FAILURE() << f;
    ASSERT_FALSE(punkte.empty());
    std::vector<Punkt> gewählt;
    for (int i = 0; i < anzahl; ++i) {
      const size_t k = anzahl == 1 ? 0 : (punkte.size() - 1) * i / (anzahl - 1);
      if (gewählt.empty() || gewählt.back().n != punkte[k].n) gewählt.push_back(punkte[k]);
    }
    int läufe = 0;
    for (size_t i = 0; i < gewählt.size(); ++i) {
      const Punkt& p = gewählt[i];
      // Each kill point of the step samples other kill points of its completion.
      const int versatz = static_cast<int>(i) % vollSchritt;
      // The folder as the kill at p.n left it, kept for every run from it.
      ASSERT_TRUE(Anna_töten(Platz(0), s, p.n, fehler));
      ASSERT_EQ(Aufgezeichnete_Art(Platz(0) + QStringLiteral("Daten/Data/")), p.art);
      ASSERT_EQ(
          QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), Platz(0) + QStringLiteral("Daten"), p.ordner}),
          0);
      constexpr int parallel = 4;
      std::atomic<int> nächstes{0};
      std::atomic<int> ende{1 << 30};  // the first m at which berta's start opened
      std::mutex mx;
      std::map<int, std::vector<std::string>> fehlerJe;
      std::vector<std::thread> fäden;
      for (int k = 1; k <= parallel; ++k)
        fäden.emplace_back([&, k] {
          const QString platz = Platz(k);
          for (;;) {
            const int m = 1 + versatz + vollSchritt * nächstes++;
            if (m >= ende || m > 5000) return;
            std::vector<std::string> f;
            if (Vollendung_getötet(platz, p.ordner, p.art, m, f)) {
              int e = ende;
              while (m < e && !ende.compare_exchange_weak(e, m)) {
              }
            }
            std::lock_guard<std::mutex> g(mx);
            fehlerJe[m] = std::move(f);
          }
        });
      for (std::thread& t : fäden) t.join();
      EXPECT_LT(ende, 5000) << s.name << " n=" << p.n << ": the completion never opened";
      QStringList falsch;
      for (const auto& [m, f] : fehlerJe) {
        if (m > ende) continue;
        ++läufe;
        for (const std::string& t : f) ADD_FAILURE() << s.name << " n=" << p.n << " m=" << m << ": " << t;
        if (!f.empty()) falsch << QString::number(m);
      }
      EXPECT_TRUE(falsch.isEmpty()) << s.name << " killed at " << p.n << " (record '" << p.art.toStdString()
                                    << "'): completion kill points that leave the folder wrong: "
                                    << falsch.join(u',').toStdString();
      std::printf("%s: killed at %d (record '%s'), its completion killed at %d points up to %d\n", s.name, p.n,
                  p.art.toUtf8().constData(), static_cast<int>(fehlerJe.size()), ende.load());
    }
    EXPECT_GT(läufe, 10);
  }

  // The step killed at every `schritt`-th of its file changes, and the next start made
  // on the folder under another path (alternating a moved folder and a link to it).
  void Auf_anderem_Weg_vollendet(const Schritt& s, int schritt) {
    ASSERT_NO_FATAL_FAILURE(Vorher_und_nachher(s));
    constexpr int parallel = 4;
    std::atomic<int> nächstes{0};
    std::atomic<bool> ende{false};
    std::atomic<int> abgeschlossen{0};
    std::mutex mx;
    std::map<int, std::vector<std::string>> fehlerJe;
    std::vector<std::thread> fäden;
    for (int k = 1; k <= parallel; ++k)
      fäden.emplace_back([&, k] {
        const QString platz = Platz(k);
        for (;;) {
          const int i = nächstes++;
          const int n = 2 + schritt * i;
          if (ende || n > 5000) return;
          std::vector<std::string> f;
          Aufräumen(platz);
          if (!Anna_töten(platz, s, n, f)) {
            ende = true;
            std::lock_guard<std::mutex> g(mx);
            if (!f.empty()) fehlerJe[n] = std::move(f);
            return;
          }
          const QString art = Aufgezeichnete_Art(platz + QStringLiteral("Daten/Data/"));
          const bool wartet = !art.isEmpty() && art != u"frei";
          const QString zweiter = Umlegen(platz, i % 2 == 0 ? Weg::Verschoben : Weg::Verweis);
          QString meldungen;
          if (Starten(QStringLiteral("berta"), zweiter, 0, meldungen, f)) {
            if (wartet != meldungen.contains(kText))
              f.push_back(("record '" + art + "', the start on the other path said: " + meldungen).toStdString());
            if (wartet) ++abgeschlossen;
          }
          Ordner_prüfen(zweiter + QStringLiteral("Daten/Data/"), art, f);
          Aufräumen(platz);
          std::lock_guard<std::mutex> g(mx);
          fehlerJe[n] = std::move(f);
        }
      });
    for (std::thread& t : fäden) t.join();
    QStringList falsch;
    for (const auto& [n, f] : fehlerJe) {
      for (const std::string& t : f) ADD_FAILURE() << s.name << " n=" << n << ": " << t;
      if (!f.empty()) falsch << QString::number(n);
    }
    EXPECT_TRUE(falsch.isEmpty()) << s.name << ": kill points that leave the folder wrong on the other path: "
                                  << falsch.join(u',').toStdString();
    EXPECT_GT(abgeschlossen, 3) << s.name;
    std::printf("%s: %d kill points, %d completed or undone on another path\n", s.name,
                static_cast<int>(fehlerJe.size()), abgeschlossen.load());
  }

  // A step (the driver command `befehl`, named `vorgang`) of "anna" on another machine
  // stopped while it writes a file, after its record; the rest in the test below.
  // `gestoppt`: whether the step stopped at `punkt` (a file change after its record).
  void Angehalten_übernommen(const QString& befehl, const QString& vorgang, bool prüfeMeldung, int punkt,
                             bool& gestoppt);

  static Schritt Wiederherstellen() {
    return {"restore",
            [](const QString& platz) {
              return QStringLiteral("restore ") + platz + QStringLiteral("Daten/Data/Backups/") + kRestorepunkt;
            },
            true};
  }
  static Schritt Knopf_löschen() {
    return {"codedelete", [](const QString&) { return QStringLiteral("codedelete 1"); }, true};
  }
};

// A workstation that was running when a step on the whole folder was killed half-way
// saves beside the step's program lock, which stands in the step's user's name: it is
// told that the step broke off and that a new start completes it, not that an
// administrator barred the program. An administrator's own lock keeps its own text.
TEST_F(VollendungGetoetetTest, SpeichernNebenDerProgrammsperreEinesGetoetetenSchritts) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  const QString platz = Platz(1);
  const QString d = platz + QStringLiteral("Daten/Data/");
  struct Fall {
    const char* name;
    bool getötet;  // anna's code-button delete killed half-way; else her own lock
    QStringList erwartet;
    QStringList nicht;
  };
  const Fall fälle[] = {
      {"a killed step's program lock",
       true,
       {QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde an einem Arbeitsplatz des Benutzers 'anna' "
                       "abgebrochen. Die Eingabe wurde nicht gespeichert."),
        QStringLiteral("Ein Neustart des Programms schließt den Vorgang ab")},
       {QStringLiteral("Programmaufruf gesperrt")}},
      {"an administrator's maintenance lock",
       false,
       {QStringLiteral("Programmaufruf gesperrt:  Inventur bis Montag.  Diese Sperre kann nur von Benutzer 'anna'")},
       {QStringLiteral("abgebrochen"), QStringLiteral("Neustart")}},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // berta runs while anna's step is killed half-way: at the first kill point after
    // which the step's program lock stands beside its record.
    std::unique_ptr<Arbeitsplatz> b;
    bool bereit = false;
    std::vector<std::string> fehler;
    for (int n = 2; n < 400 && !bereit; n += 3) {
      // The berta of the kill point before has ended before the next one starts: the
      // program allows one copy per user.
      b.reset();
      Frische_Kopie(platz);
      b = std::make_unique<Arbeitsplatz>(QStringLiteral("berta"), platz, QStringLiteral("150426"));
      ASSERT_EQ(b->zeile(), u"ready 2604") << b->fehlerausgabe();
      if (!f.getötet) {
        schreiben(d + QStringLiteral("Lockfile.txt"), "Inventur bis Montag.|anna\r\n");
        bereit = true;
      } else if (!Anna_töten(platz, Knopf_löschen(), n, fehler, false)) {
        break;
      } else {
        bereit = QFile::exists(d + QStringLiteral("Lockfile.txt")) && Aufgezeichnete_Art(d) == u"zurueck";
      }
    }
    for (const std::string& t : fehler) ADD_FAILURE() << t;
    ASSERT_TRUE(bereit) << "no kill point left the program lock and the record";
    ASSERT_TRUE(lesen(d + QStringLiteral("Lockfile.txt")).contains("|anna"));
    Arbeitsplatz& berta = *b;
    const int zeile = berta.zeileVon(QStringLiteral("berta"));
    ASSERT_GT(zeile, 0);
    auto stand = Dateistand(d);
    berta.markieren(zeile, 20, 20);
    berta.senden(QStringLiteral("button 2"));
    EXPECT_EQ(berta.zeile(), QString()) << "the save went on";
    // Ended by the program's stop, not killed.
    EXPECT_NE(berta.endeAbwarten(), -1);
    const QString aus = QString::fromStdString(berta.fehlerausgabe());
    const QString ende = aus.section(QStringLiteral("Programmende: "), -1).section(u'\n', 0, 0);
    for (const QString& t : f.erwartet) EXPECT_TRUE(ende.contains(t)) << ende.toStdString();
    for (const QString& t : f.nicht) EXPECT_FALSE(ende.contains(t)) << ende.toStdString();
    // Nothing was written: every file as it was, but the user's own settings, which
    // the program keeps at its end.
    auto danach = Dateistand(d);
    std::erase_if(danach, [](const auto& e) { return e.first.contains(QStringLiteral("/IniFiles/")); });
    std::erase_if(stand, [](const auto& e) { return e.first.contains(QStringLiteral("/IniFiles/")); });
    EXPECT_EQ(danach.size(), stand.size());
    for (const auto& [pfad, inhalt] : danach) {
      const auto it = stand.find(pfad);
      EXPECT_TRUE(it != stand.end() && it->second == inhalt) << "written: " << pfad.toStdString();
    }
  }
}

// The month files of a folder, by name, with their contents.
std::map<QString, QByteArray> Monatsdateien(const QString& d) {
  std::map<QString, QByteArray> r;
  for (const QString& name : QDir(d).entryList({QStringLiteral("* Data.dat")}, QDir::Files)) r[name] = lesen(d + name);
  return r;
}

// The generation a record names; -1 without one.
qint64 Generation(const QString& d) {
  QFile f(d + QStringLiteral("~Ordnerarbeit.vkstand"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> z = f.readAll().split('\n');
  return z.size() > 1 ? z[1].trimmed().toLongLong() : -1;
}

// A workstation of another machine stalls in the middle of a step on the whole folder
// (stopped at one of its file changes) for longer than its locks stay fresh; another
// workstation starts meanwhile, takes the step over, undoes it and saves. Once the
// stalled one carries on it writes nothing more: no month file deleted or replaced, the
// record not written over, its generation not gone back; it tells its user that the
// step was taken over, and the save the other workstation was told of is there.
struct Angehaltener_Schritt {
  const char* name;
  QString befehl;
  QString vorgang;
  // Whether what the resumed step tells its user is checked too.
  bool meldung;
};

TEST_F(VollendungGetoetetTest, EinAngehaltenerSchrittSchreibtNachDerUebernahmeNichtsMehr) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  const Angehaltener_Schritt fälle[] = {
      {"codedelete", QStringLiteral("codedelete 1"), QStringLiteral("Das Ändern der An-/Abwesenheitsgründe"), true},
      {"rename", QStringLiteral("rename carla carola"), QStringLiteral("Das Ändern der Mitarbeiterdaten"), true},
  };
  // Early, in the middle and late in the step: whatever change it stalled at, it changes
  // nothing more, leaves no file, and says that it was taken over.
  for (const auto& f : fälle) {
    int gestoppt = 0;
    for (const int punkt : {40, 60, 100, 150}) {
      SCOPED_TRACE(testing::Message() << f.name << ", stopped at change " << punkt);
      bool hier = false;
      Angehalten_übernommen(f.befehl, f.vorgang, f.meldung, punkt, hier);
      if (hier) ++gestoppt;
      if (HasFatalFailure()) return;
    }
    EXPECT_GE(gestoppt, 2) << f.name;
  }
}

void VollendungGetoetetTest::Angehalten_übernommen(const QString& befehl, const QString& vorgang, bool prüfeMeldung,
                                                   int punkt, bool& gestoppt) {
  const struct {
    QString befehl;
    QString vorgang;
  } f{befehl, vorgang};
  const QString platz = Platz(1);
  const QString d = platz + QStringLiteral("Daten/Data/");
  const QString meldung = platz + QStringLiteral("gestoppt");
  {
    const Bedeutung ursprung = Bedeutung_lesen(Ablage());
    // anna's step, stopped at a file change after it wrote its record.
    std::unique_ptr<Arbeitsplatz> anna;
    qint64 pid = 0;
    for (const int n : {punkt}) {
      anna.reset();
      Frische_Kopie(platz);
      QFile::remove(meldung);
      QProcessEnvironment env;
      env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
      env.insert(QStringLiteral("VELKORA_STOPP_NACH"), QString::number(n));
      env.insert(QStringLiteral("VELKORA_STOPP_MELDUNG"), meldung);
      // Stopped while it writes a file: the rename or delete that follows asks first.
      env.insert(QStringLiteral("VELKORA_STOPP_BEIM_SCHREIBEN"), QStringLiteral("1"));
      env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
      env.insert(QStringLiteral("VELKORA_RECHNERNAME"), QStringLiteral("anderer-rechner"));
      anna =
          std::make_unique<Arbeitsplatz>(QStringLiteral("anna"), platz, QStringLiteral("150426"), QStringList{}, env);
      ASSERT_EQ(anna->zeile(), u"ready 2604") << anna->fehlerausgabe();
      anna->senden(f.befehl);
      // The event loop hands the command to the process.
      for (int i = 0; i < 3000 && !QFile::exists(meldung); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!QFile::exists(meldung)) continue;  // the step ended before that change
      pid = lesen(meldung).trimmed().toLongLong();
      for (int i = 0; i < 500 && !Angehalten(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(Angehalten(pid));
      if (Aufgezeichnete_Art(d) == u"zurueck") break;
      ::kill(static_cast<pid_t>(pid), SIGCONT);
      pid = 0;
    }
    // The step ended before that change, or had not written its record yet.
    if (pid == 0) return;
    gestoppt = true;
    ASSERT_TRUE(QFile::exists(d + QStringLiteral("Lockfile.txt")));

    // berta starts meanwhile: the stalled step's locks count as left behind after the
    // stale time (her clock runs faster, so that the test need not wait it out).
    QProcessEnvironment schnell;
    schnell.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
    schnell.insert(QStringLiteral("VELKORA_MONOTON_FAKTOR"), QStringLiteral("8"));
    {
      Arbeitsplatz berta(QStringLiteral("berta"), platz, QStringLiteral("150426"), {}, schnell);
      ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
      const QString gesagt = berta.ok(QStringLiteral("prompts"));
      EXPECT_TRUE(gesagt.contains(f.vorgang + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers 'anna' "
                                                             "abgebrochen und beim Programmstart rückgängig gemacht")))
          << gesagt.toStdString();
      const int r = berta.zeileVon(QStringLiteral("berta"));
      ASSERT_GT(r, 0);
      berta.eintragen(r, 20, 20, 2);
      EXPECT_EQ(berta.beenden(), 0);
    }
    EXPECT_EQ(Aufgezeichnete_Art(d), u"frei");
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("Lockfile.txt")));
    const auto monate = Monatsdateien(d);
    const QByteArray aufzeichnung = lesen(d + QStringLiteral("~Ordnerarbeit.vkstand"));
    const qint64 generation = Generation(d);
    // berta's entry is in April's month file, and everything else as before the step.
    Bedeutung jetzt = Bedeutung_lesen(d);
    ASSERT_TRUE(jetzt.count(QStringLiteral("2604")));
    QStringList& april = jetzt[QStringLiteral("2604")];
    const qsizetype i = april.indexOf(QRegularExpression(QStringLiteral("berta 20 .*")));
    EXPECT_GE(i, 0) << april.join(u',').toStdString();
    if (i >= 0) april.removeAt(i);
    EXPECT_TRUE(Abweichende_Monate(ursprung, jetzt).isEmpty())
        << Abweichende_Monate(ursprung, jetzt).join(u',').toStdString();

    // anna carries on.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);
    if (prüfeMeldung) {
      EXPECT_EQ(anna->zeile(), u"ok") << anna->fehlerausgabe() << Logbuchzeilen(d).join(u'\n').toStdString();
      const QString gesagt = anna->ok(QStringLiteral("prompts"));
      EXPECT_TRUE(gesagt.contains(f.vorgang + QStringLiteral(" wurde an einem anderen Arbeitsplatz übernommen; an "
                                                             "diesem Arbeitsplatz wurde nichts mehr verändert.")))
          << gesagt.toStdString();
      EXPECT_EQ(anna->beenden(), 0);
    } else if (anna->zeile() == u"ok") {
      EXPECT_EQ(anna->beenden(), 0);
    } else {
      // Ended by the program's stop, not killed.
      EXPECT_NE(anna->endeAbwarten(), -1);
    }
    anna.reset();
    const auto danach = Monatsdateien(d);
    EXPECT_EQ(danach.size(), monate.size());
    for (const auto& [name, inhalt] : monate) {
      const auto it = danach.find(name);
      EXPECT_TRUE(it != danach.end() && it->second == inhalt) << "changed or gone: " << name.toStdString();
    }
    EXPECT_EQ(lesen(d + QStringLiteral("~Ordnerarbeit.vkstand")), aufzeichnung);
    EXPECT_GE(Generation(d), generation);
    EXPECT_FALSE(QFile::exists(d + QStringLiteral("Lockfile.txt")));
    const QStringList tmp = QDir(d).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(tmp.isEmpty()) << tmp.join(u',').toStdString();
  }
}

TEST_F(VollendungGetoetetTest, WiederherstellenUndSeineVollendungGetoetet) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Wiederherstellung_vorbereiten());
  Vollendung_an_jeder_Änderung_getötet(Wiederherstellen(), 25, 2, 6);
}

TEST_F(VollendungGetoetetTest, LoeschenEinerSchaltflaecheUndSeineVollendungGetoetet) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  Vollendung_an_jeder_Änderung_getötet(Knopf_löschen(), 25, 2, 6);
}

TEST_F(VollendungGetoetetTest, WiederherstellenAufAnderemWegVollendet) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Wiederherstellung_vorbereiten());
  Auf_anderem_Weg_vollendet(Wiederherstellen(), 5);
}

TEST_F(VollendungGetoetetTest, LoeschenEinerSchaltflaecheAufAnderemWegVollendet) {
  if (HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Einträge_schreiben());
  ASSERT_NO_FATAL_FAILURE(Ablegen());
  Auf_anderem_Weg_vollendet(Knopf_löschen(), 5);
}

}  // namespace
