#include "store/Sicherung.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <map>
#include <optional>
#include <thread>

#include "common/Echter_Start.h"
#include "common/Testumgebung.h"
#include "launch/Programmstart.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "startup/Zeilencodierung.h"
#include "store/Jahreswechsel.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

// The most memory this process has had at one time, in KiB.
qint64 Spitzenspeicher_kb() {
  struct rusage r {};
  ::getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

const QString kKeineSicherung =
    QStringLiteral("Bei der Backupdatei handelt es sich um keine Sicherungsdatei des Velkoras");

// Every file of a folder with its bytes.
std::map<QString, QByteArray> abbild(const QString& ordner) {
  std::map<QString, QByteArray> r;
  for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden)) r[n] = lesen(ordner + n);
  return r;
}

class Sicherung : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gPlanungsjahr = 2025;
  }
  void datei(const QString& pfad, const QStringList& zeilen) { schreiben(pfad, kodiert(zeilen)); }
  // A small data folder: two data files, a month file and a logbook.
  void datenAnlegen() {
    datei(gDatenordner + QStringLiteral("Konfigdaten.dat"),
          {QStringLiteral("[Velkora]"), QStringLiteral("K"), QStringLiteral("1.16.1")});
    datei(
        gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
        {QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("K"), QStringLiteral("2025"), QStringLiteral("NoNames")});
    datei(gDatenordner + QStringLiteral("2603 260301 Data.dat"),
          {QStringLiteral("[2603]"), QStringLiteral("K"), QStringLiteral("NoEx:NoEx")});
    datei(gLogordner + QStringLiteral("2603 Velkora.log"), {QStringLiteral("260301|0800|anna|Eintrag")});
  }
  QString backup(const QString& name, const QStringList& zeilen) {
    datei(gSicherungsordner + name, zeilen);
    return gSicherungsordner + name;
  }
  // Both folders that a restore may write, with their bytes.
  std::map<QString, QByteArray> beide() {
    auto r = abbild(gDatenordner);
    for (const auto& [n, b] : abbild(gLogordner)) r[QStringLiteral("Logs/") + n] = b;
    return r;
  }
};

TEST_F(Sicherung, NamenNachArt) {
  uhr.uhrzeit = QTime(7, 5, 9);
  uhr.einsetzen();
  const struct {
    const char* art;
    const char* name;
  } fälle[] = {
      {"T", "260310 070509 T.dat"},
      {"M", "260310 070509 M.dat"},
      {"A", "260310 070509 A.dat"},
      {"E", "260310 070509 E.dat"},
      {"F", "260310 070509 F.dat"},
      // The planning year one below the current year: its year change backup bears the
      // year after the current one.
      {"J", "270310 070509 J.dat"},
      {"I", "260310 070509 I.dat"},
      // A second backup of a kind in the same second takes the next one.
      {"T", "260310 070510 T.dat"},
      {"T", "260310 070511 T.dat"},
  };
  for (const auto& f : fälle) {
    // An import copy is made by a step on the whole folder, under its locks.
    std::optional<Monatssperren_halten> schritt;
    if (QByteArray(f.art) == "I") schritt.emplace();
    const std::optional<QString> sicherung = Backup_erstellen(QString::fromLatin1(f.art));
    ASSERT_TRUE(sicherung) << f.art;
    EXPECT_EQ(*sicherung, gSicherungsordner + QString::fromLatin1(f.name));
    EXPECT_TRUE(QFile::exists(*sicherung)) << f.name;
  }
}

TEST_F(Sicherung, BeispielMitZwoelfZeilen) {
  datei(gDatenordner + QStringLiteral("Drei.dat"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  schreiben(gDatenordner + QStringLiteral("Null.dat"), {});
  // Last month's logbook: this month's also gets the backup's own logbook line.
  datei(gLogordner + QStringLiteral("2602 Velkora.log"), {QStringLiteral("x"), QStringLiteral("y")});
  // Neither the backup folder's own files nor other kinds of files are listed.
  datei(gSicherungsordner + QStringLiteral("260101 000000 T.dat"), {QStringLiteral("[VelkoraBackup]")});
  datei(gDatenordner + QStringLiteral("Lockfile.txt"), {QStringLiteral("x")});

  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  EXPECT_TRUE(skript->protokoll.empty());
  const QStringList z = dekodierteZeilen(*sicherung);
  // The empty file is left out: a restore would write it back as an empty file.
  EXPECT_EQ(z.mid(0, 10), (QStringList{"[VelkoraBackup]", "[Drei.dat]", "[3]", "a", "b", "c", "[2602 Velkora.log]",
                                       "[2]", "x", "y"}));
  // It was noted in this month's logbook, which the backup then holds too.
  ASSERT_EQ(z.size(), 13);
  EXPECT_EQ(z.mid(10, 2), (QStringList{"[2603 Velkora.log]", "[1]"}));
  EXPECT_TRUE(z[12].startsWith(QStringLiteral("10.03.26 09:30:00|tester|VelkoraAdmin|Backup: Die Datei ")));
  EXPECT_TRUE(z[12].endsWith(QStringLiteral("Null.dat' ist leer und wurde nicht gesichert")));
  // Every line is encoded, CR LF after each.
  const QByteArray roh = lesen(*sicherung);
  EXPECT_EQ(roh.count("\r\n"), 13);
  EXPECT_FALSE(roh.contains("VelkoraBackup"));
}

TEST_F(Sicherung, FehlenderOderNichtBeschreibbarerOrdnerScheitertStill) {
  datenAnlegen();
  const QString ordner = gSicherungsordner;
  gSicherungsordner = ordner + QStringLiteral("fehlt/");
  EXPECT_FALSE(Backup_erstellen(QStringLiteral("T")));
  EXPECT_TRUE(skript->protokoll.empty());
  EXPECT_TRUE(abbild(ordner).empty());
}

// A backup never replaces a file, nor writes through a link standing at its name: a
// name taken (by a backup, a link to elsewhere, a link to nothing, a folder) sends it to
// the next free second, and what stood there stays as it was.
TEST_F(Sicherung, EinBackupErsetztNieEineAndereDatei) {
  datenAnlegen();
  const QString außen = unterordner(QStringLiteral("aussen"));
  schreiben(außen + QStringLiteral("ziel.dat"), "fremd");
  const QString n0 = gSicherungsordner + QStringLiteral("260310 093000 T.dat");
  const QString n1 = gSicherungsordner + QStringLiteral("260310 093001 T.dat");
  const QString n2 = gSicherungsordner + QStringLiteral("260310 093002 T.dat");
  schreiben(n0, "anderes Backup");
  ASSERT_TRUE(QFile::link(außen + QStringLiteral("ziel.dat"), n1));
  ASSERT_TRUE(QFile::link(außen + QStringLiteral("fehlt.dat"), n2));
  QDir().mkpath(gSicherungsordner + QStringLiteral("260310 093003 T.dat"));
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  EXPECT_EQ(*sicherung, gSicherungsordner + QStringLiteral("260310 093004 T.dat"));
  EXPECT_EQ(lesen(n0), QByteArray("anderes Backup"));
  EXPECT_EQ(lesen(außen + QStringLiteral("ziel.dat")), QByteArray("fremd"));
  EXPECT_FALSE(QFile::exists(außen + QStringLiteral("fehlt.dat")));
  EXPECT_TRUE(QFileInfo(n2).isSymLink());
  EXPECT_TRUE(QFileInfo(gSicherungsordner + QStringLiteral("260310 093003 T.dat")).isDir());
  std::vector<Sicherungsblock> blöcke;
  EXPECT_TRUE(Sicherung_einlesen(*sicherung, blöcke));
  // No temporary file is left behind.
  for (const QString& n : QDir(gSicherungsordner).entryList(QDir::Files | QDir::Hidden))
    EXPECT_FALSE(Ist_Zwischendatei(n)) << qPrintable(n);
  // The import copy and the remap file get names of their own the same way.
  EXPECT_EQ(Freier_Sicherungsname(QStringLiteral("I")), u"260310 093000 I.dat");
  schreiben(gSicherungsordner + QStringLiteral("260310 093000 I.dat"), "x");
  EXPECT_EQ(Freier_Sicherungsname(QStringLiteral("I")), u"260310 093001 I.dat");
}

// Two workstations, each a process of its own, making backups as fast as they can: many
// fall in the same second, and each gets a file of its own that reads back whole.
TEST_F(Sicherung, ZweiArbeitsplaetzeInEinerSekundeMachenZweiDateien) {
  echteWartezeiten();
  monatsbestand({QStringLiteral("A"), QStringLiteral("Löschen")}, {});
  gKennzeile = QStringLiteral("Kennung");
  schreiben(gDatenordner + QStringLiteral("2603 260301 Data.dat"),
            kodiert({QStringLiteral("[2603]"), gKennzeile, QStringLiteral("NoEx:NoEx")}));
  constexpr int kJe = 15;
  std::vector<std::unique_ptr<QProcess>> ps;
  for (int i = 0; i < 2; ++i) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
             {gDatenordner, QStringLiteral("sichern"), QString::number(i), QStringLiteral("2"), QString::number(kJe),
              QStringLiteral("260310")});
    ASSERT_TRUE(p->waitForStarted(10000));
    ps.push_back(std::move(p));
  }
  for (auto& p : ps) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
    EXPECT_EQ(p->readAllStandardOutput().trimmed(), QByteArray("gesichert 15 ohne Monat 0"));
  }
  const QStringList dateien = Dateiliste(gSicherungsordner, QStringLiteral("*T.dat"));
  EXPECT_EQ(dateien.size(), 2 * kJe) << qPrintable(dateien.join(u','));
}

TEST_F(Sicherung, DateiMitLeererZeileWirdAusgelassenOhneDasBackupAbzubrechen) {
  datenAnlegen();
  // An overtime file half written by the other program, and a month file with an empty
  // line, which month files tolerate.
  schreiben(gDatenordner + QStringLiteral("ÜStunden 2026.dat"),
            kodiert({QStringLiteral("[UStunden]")}) + "\r\n" + kodiert({QStringLiteral("x")}));
  schreiben(gDatenordner + QStringLiteral("2604 260301 Data.dat"),
            kodiert({QStringLiteral("[2604]")}) + "\r\n" + kodiert({QStringLiteral("NoEx:NoEx")}));
  gStörungAnzeigen = true;  // at start, a read error would go to the start repair

  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  EXPECT_TRUE(skript->protokoll.empty());
  const QStringList z = dekodierteZeilen(*sicherung);
  EXPECT_FALSE(z.join(u'\n').contains(QStringLiteral("UStunden")));
  const qsizetype i = z.indexOf(QStringLiteral("[2604 260301 Data.dat]"));
  ASSERT_GE(i, 0);
  EXPECT_EQ(z.mid(i + 1, 4), (QStringList{"[3]", "[2604]", "", "NoEx:NoEx"}));
}

TEST_F(Sicherung, BackupUebernimmtDieZeilenBytegenauUndLaesstBeschaedigteDateienMitLogbuchzeileAus) {
  datenAnlegen();
  // A month file as workstations leave it: a line ended by LF alone, an empty line, a
  // line with a control byte (no encoder writes one) and a last line without its end.
  const QByteArray a = Zeile_kodieren(QStringLiteral("[2604]"), 70);
  const QByteArray b = Zeile_kodieren(QStringLiteral("Kennung"), 200);
  const QByteArray c = Zeile_kodieren(QStringLiteral("NoEx:NoEx"), 33);
  QByteArray steuer = Zeile_kodieren(QStringLiteral("A:anna:") + QString(31, u' '), 90);
  steuer[3] = '\x01';
  const QByteArray d = Zeile_kodieren(QStringLiteral("K:anna:01-02:Messe in Köln"), 120);
  schreiben(gDatenordner + QStringLiteral("2604 260301 Data.dat"),
            a + "\n" + b + "\r\n\r\n" + c + "\r\n" + steuer + "\r\n" + d);
  // A data file with an empty line is not one the program wrote.
  schreiben(gDatenordner + QStringLiteral("Kaputt.dat"), a + "\r\n\r\n" + b + "\r\n");

  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  const QByteArray roh = lesen(*sicherung);
  for (const QByteArray& z : {a, b, c, d}) EXPECT_TRUE(roh.contains("\r\n" + z + "\r\n")) << z.toHex().toStdString();
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  EXPECT_TRUE(roh.contains(konfig));
  // Every line of the backup is one the encoder can have written.
  EXPECT_FALSE(std::any_of(roh.begin(), roh.end(),
                           [](char ch) { return static_cast<unsigned char>(ch) < 32 && ch != '\r' && ch != '\n'; }));
  EXPECT_TRUE(roh.endsWith("\r\n"));

  const QStringList z = dekodierteZeilen(*sicherung);
  const qsizetype i = z.indexOf(QStringLiteral("[2604 260301 Data.dat]"));
  ASSERT_GE(i, 0);
  EXPECT_EQ(z.mid(i + 1, 7), (QStringList{"[6]", "[2604]", "Kennung", "", "NoEx:NoEx", Zeile_dekodieren(steuer),
                                          QStringLiteral("K:anna:01-02:Messe in Köln")}));
  EXPECT_FALSE(z.contains(QStringLiteral("[Kaputt.dat]")));
  const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.endsWith(QStringLiteral("Kaputt.dat' ist nicht lesbar und wurde nicht gesichert"));
  }));
  // And a restore takes the backup as one.
  std::vector<Sicherungsblock> blöcke;
  EXPECT_TRUE(Sicherung_einlesen(*sicherung, blöcke));
}

TEST_F(Sicherung, JedeMonatsdateiGehtMitDenZeilenDieDerKanalLiestInsBackup) {
  datenAnlegen();
  // Whole files of encoded lines go in as they stand; anything else line by line. Each
  // way gives the lines, and the count, that reading the file line by line gives.
  const QByteArray a = Zeile_kodieren(QStringLiteral("[2604]"), 70);
  const QByteArray b = Zeile_kodieren(QStringLiteral("Kennung"), 200);
  const QByteArray c = Zeile_kodieren(QStringLiteral("K:anna:01-02:Messe in Köln"), 33);
  const std::vector<QByteArray> fälle = {
      a + "\r\n" + b + "\r\n" + c + "\r\n",
      a + "\r\n" + b + "\r\n" + c,
      a,
      "A",
      a + "\r\n" + b + "\n" + c + "\r\n",
      a + "\r\n" + b + "\r" + c + "\r\n",
      a + "\r\n" + b + "\r\n" + c + "\r",
      a + "\r\n" + b + "\r\n\r\n" + c + "\r\n",
      a + "\r\n" + b + "\r\n" + c + "\r\n\r\n",
      a + "\r\n" + b + "\r\r\n" + c,
      "\r\n" + a + "\r\n" + b + "\r\n",
      a + "\r\n" + b + "\x1f" + c + "\r\n",
      a + "\r\n\n" + b,
  };
  const QString name = QStringLiteral("2604 260301 Data.dat");
  for (const QByteArray& inhalt : fälle) {
    schreiben(gDatenordner + name, inhalt);
    QStringList erwartet;
    std::vector<QByteArray> roheZeilen;
    ASSERT_TRUE(FOpen(gDatenordner + name, QStringLiteral("Input")));
    while (!FEOF()) {
      const QByteArrayView z = Kanal_Zeile_sehen();
      roheZeilen.push_back(z.toByteArray());
      erwartet << Zeile_dekodieren(z);
    }
    FClose();

    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung);
    std::vector<Sicherungsblock> blöcke;
    ASSERT_TRUE(Sicherung_einlesen(*sicherung, blöcke));
    const auto block =
        std::find_if(blöcke.begin(), blöcke.end(), [&](const Sicherungsblock& s) { return s.name == name; });
    ASSERT_NE(block, blöcke.end()) << inhalt.toHex().toStdString();
    EXPECT_EQ(block->zeilen, erwartet) << inhalt.toHex().toStdString();
    ASSERT_NE(block + 1, blöcke.end());
    EXPECT_EQ((block + 1)->name, QStringLiteral("Konfigdaten.dat"));
    const QByteArray roh = lesen(*sicherung);
    for (const QByteArray& zeile : roheZeilen) {
      if (!zeile.isEmpty() && std::none_of(zeile.begin(), zeile.end(), [](char ch) { return uchar(ch) < 32; })) {
        EXPECT_TRUE(roh.contains("\r\n" + zeile + "\r\n")) << inhalt.toHex().toStdString();
      }
    }
    EXPECT_FALSE(std::any_of(roh.begin(), roh.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 32 && ch != '\r' && ch != '\n'; }));
    QFile::remove(*sicherung);
  }
}

TEST_F(Sicherung, ZufaelligeMonatsdateienGehenMitDenZeilenDesKanalsInsBackup) {
  datenAnlegen();
  // Encoded lines of every length with, now and then, a line end of another kind, an
  // empty line or a control byte, at every position of the sixteen-byte steps.
  QRandomGenerator zufall(2603);
  const QString name = QStringLiteral("2604 260301 Data.dat");
  for (int runde = 0; runde < 80; ++runde) {
    QByteArray inhalt;
    const int zeilen = 1 + zufall.bounded(12);
    for (int k = 0; k < zeilen; ++k) {
      QString text;
      for (int n = zufall.bounded(45); n > 0; --n) text += QChar(32 + zufall.bounded(224));
      QByteArray z = Zeile_kodieren(text, static_cast<unsigned char>(32 + zufall.bounded(223)));
      if (zufall.bounded(10) == 0) z[zufall.bounded(z.size())] = static_cast<char>(zufall.bounded(32));
      inhalt += z;
      static const char* const enden[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n\r\n", "\r\r\n", ""};
      if (k + 1 < zeilen || zufall.bounded(2)) inhalt += enden[zufall.bounded(9)];
    }
    schreiben(gDatenordner + name, inhalt);
    QStringList erwartet;
    ASSERT_TRUE(FOpen(gDatenordner + name, QStringLiteral("Input")));
    while (!FEOF()) erwartet << Zeile_dekodieren(Kanal_Zeile_sehen());
    FClose();

    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung);
    std::vector<Sicherungsblock> blöcke;
    ASSERT_TRUE(Sicherung_einlesen(*sicherung, blöcke)) << inhalt.toHex().toStdString();
    const auto block =
        std::find_if(blöcke.begin(), blöcke.end(), [&](const Sicherungsblock& s) { return s.name == name; });
    ASSERT_NE(block, blöcke.end()) << inhalt.toHex().toStdString();
    ASSERT_EQ(block->zeilen, erwartet) << inhalt.toHex().toStdString();
    QFile::remove(*sicherung);
  }
}

class Wiederherstellen : public Sicherung {
 protected:
  void SetUp() override {
    Sicherung::SetUp();
    datenAnlegen();
    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung);
    gesichert = *sicherung;
    // Everything changes after the backup.
    datei(gDatenordner + QStringLiteral("Konfigdaten.dat"), {QStringLiteral("[Velkora]"), QStringLiteral("neu")});
    datei(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
          {QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("neu")});
    datei(gLogordner + QStringLiteral("2603 Velkora.log"), {QStringLiteral("neu")});
    QFile::remove(gDatenordner + QStringLiteral("2603 260301 Data.dat"));
  }
  QString gesichert;
};

TEST_F(Wiederherstellen, AlleOhneLogsUndEineDatei) {
  const QStringList konfig{"[Velkora]", "K", "1.16.1"};
  const QStringList mitarbeiter{"[Mitarbeiterdaten]", "K", "2025", "NoNames"};
  const QStringList monat{"[2603]", "K", "NoEx:NoEx"};
  const QStringList log{"260301|0800|anna|Eintrag"};
  const auto k = [&] { return dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")); };
  const auto m = [&] { return dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")); };
  const auto l = [&] { return dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log")); };

  // One file.
  EXPECT_TRUE(Restore_aus_Backupdatei(gesichert, QStringLiteral("Konfigdaten.dat")));
  EXPECT_EQ(k(), konfig);
  EXPECT_EQ(m(), (QStringList{"[Mitarbeiterdaten]", "neu"}));
  EXPECT_EQ(l(), QStringList{"neu"});
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("2603 260301 Data.dat")));

  // Without logbooks.
  const QByteArray logVorher = lesen(gLogordner + QStringLiteral("2603 Velkora.log"));
  EXPECT_TRUE(Restore_aus_Backupdatei(gesichert, QStringLiteral("NoLogs")));
  EXPECT_EQ(m(), mitarbeiter);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("2603 260301 Data.dat")), monat);
  EXPECT_EQ(lesen(gLogordner + QStringLiteral("2603 Velkora.log")), logVorher);

  // Everything; a file the backup does not hold stays.
  datei(gDatenordner + QStringLiteral("Extra.dat"), {QStringLiteral("bleibt")});
  EXPECT_TRUE(Restore_aus_Backupdatei(gesichert, QString()));
  EXPECT_EQ(l(), log);
  EXPECT_EQ(k(), konfig);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Extra.dat")), QStringList{"bleibt"});
  EXPECT_TRUE(skript->protokoll.empty());
  // No temporary file is left behind.
  for (const QString& n : QDir(gDatenordner).entryList(QDir::Files))
    EXPECT_FALSE(Ist_Zwischendatei(n)) << qPrintable(n);
}

// Anybody who shares the folder can put a pipe or a folder at a lock's name: neither
// hangs nor bars the start's clean-up or an administrator's restore. A pipe goes as a
// link does; a folder is renamed aside with what it holds, and the user is told where.
TEST_F(Wiederherstellen, NichtsAmNamenEinerSperreHaeltStartUndWiederherstellungAuf) {
  const struct {
    const char* fall;
    bool ordner;
  } arten[] = {{"a pipe", false}, {"a folder with something in it", true}};
  for (const char* name : {"~2603.vklock", "~Ordnerarbeit.vklock"})
    for (const auto& art : arten) {
      SCOPED_TRACE(testing::Message() << art.fall << " at " << name);
      const QString pfad = gDatenordner + QString::fromLatin1(name);
      if (art.ordner) {
        ASSERT_TRUE(QDir().mkdir(pfad));
        schreiben(pfad + QStringLiteral("/behalten.txt"), "behalten");
      } else {
        Pipe_anlegen(pfad);
      }
      datei(gDatenordner + QStringLiteral("Konfigdaten.dat"), {QStringLiteral("[Velkora]"), QStringLiteral("neu")});
      skript->protokoll.clear();
      EXPECT_FALSE(Hängt_an_Pipe(pfad, [] { Reste_aufräumen(false); }));
      EXPECT_FALSE(Hängt_an_Pipe(pfad, [&] { EXPECT_TRUE(Restore_aus_Backupdatei(gesichert, QString())); }));
      // Every month's lock and the record's, as a step or the completion of a killed one
      // takes them.
      EXPECT_FALSE(Hängt_an_Pipe(pfad, [] {
        const Alle_Monatssperren alle;
        EXPECT_TRUE(alle.gehalten());
      }));
      EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")),
                (QStringList{"[Velkora]", "K", "1.16.1"}));
      struct stat st {};
      EXPECT_FALSE(::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && !S_ISREG(st.st_mode));
      const QStringList beiseite = QDir(gDatenordner)
                                       .entryList({QString::fromLatin1(name) + QStringLiteral(".beiseite-*")},
                                                  QDir::AllEntries | QDir::Hidden | QDir::System);
      if (!art.ordner) {
        EXPECT_TRUE(beiseite.isEmpty());
        EXPECT_TRUE(skript->texte().empty());
        continue;
      }
      ASSERT_EQ(beiseite.size(), 1);
      const QString neu = gDatenordner + beiseite[0];
      EXPECT_EQ(lesen(neu + QStringLiteral("/behalten.txt")), QByteArray("behalten"));
      EXPECT_EQ(
          skript->texte(),
          std::vector<QString>{QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                               QStringLiteral(" ist keine gewöhnliche Datei. Sie wurde nicht gelöscht, sondern in ") +
                               ShowPfad(neu, 100) + QStringLiteral(" umbenannt.")});
      QDir(neu).removeRecursively();
    }
}

TEST_F(Wiederherstellen, DateiDieDasBackupNichtHatIstKeinErfolg) {
  const QString pfad = backup(QStringLiteral("260310 100000 A.dat"),
                              {"[VelkoraBackup]", "[Konfigdaten.dat]", "[1]", "x", "[ÜStunden 2026.dat]", "[0]"});
  const auto vorher = beide();
  EXPECT_FALSE(Restore_aus_Backupdatei(gesichert, QStringLiteral("Feiertage.dat")));
  // Held, but empty when it was backed up: restoring it would repair nothing.
  EXPECT_FALSE(Restore_aus_Backupdatei(pfad, QStringLiteral("ÜStunden 2026.dat")));
  EXPECT_EQ(beide(), vorher);
  // The whole backup writes it as it was.
  EXPECT_TRUE(Restore_aus_Backupdatei(pfad, QString()));
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("ÜStunden 2026.dat")), QByteArray());
  EXPECT_TRUE(QFile::exists(gDatenordner + QStringLiteral("ÜStunden 2026.dat")));
}

TEST_F(Wiederherstellen, NeuestesBackupIstTagesMonatsAenderungsOderExportbackup) {
  // Newer files of the other kinds are passed over.
  const QStringList fremd{"[VelkoraBackup]", "[Konfigdaten.dat]", "[1]", "fremd"};
  for (const char* n : {"260310 100000 F.dat", "280310 100000 J.dat", "000000 000000 I.dat"}) {
    backup(QString::fromLatin1(n), fremd);
    QFile f(gSicherungsordner + QString::fromLatin1(n));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
  }
  // An older daily backup.
  const QString alt = backup(QStringLiteral("260301 100000 T.dat"), fremd);
  {
    QFile f(alt);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addDays(-9), QFileDevice::FileModificationTime);
  }
  EXPECT_TRUE(Restore_aus_Backupdatei(QString(), QStringLiteral("Konfigdaten.dat")));
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")),
            (QStringList{"[Velkora]", "K", "1.16.1"}));

  // With only repair, year-change and temporary backups there is nothing to restore from.
  QFile::remove(gesichert);
  QFile::remove(alt);
  const auto vorher = beide();
  EXPECT_FALSE(Restore_aus_Backupdatei(QString(), QString()));
  EXPECT_EQ(beide(), vorher);
  EXPECT_TRUE(skript->protokoll.empty());
}

TEST_F(Wiederherstellen, AbgelehntesBackupAendertNichts) {
  const QByteArray gut = lesen(gesichert);
  QByteArray abgeschnitten = gut;
  abgeschnitten.chop(abgeschnitten.size() - abgeschnitten.lastIndexOf("\r\n", abgeschnitten.size() - 3) - 2);
  const struct {
    const char* fall;
    QByteArray inhalt;
  } fälle[] = {
      {"wrong header", kodiert({"[VelkoraExport]", "[Konfigdaten.dat]", "[1]", "x"})},
      {"plain text", QByteArray("[VelkoraBackup]\r\n[Konfigdaten.dat]\r\n[1]\r\nx\r\n")},
      {"empty file", QByteArray()},
      {"path in a name",
       kodiert({"[VelkoraBackup]", "[Konfigdaten.dat]", "[1]", "x", "[../Konfigdaten.dat]", "[1]", "x"})},
      {"folder in a name", kodiert({"[VelkoraBackup]", "[Logs/2603 Velkora.log]", "[1]", "x"})},
      {"backslash path", kodiert({"[VelkoraBackup]", "[..\\Konfigdaten.dat]", "[1]", "x"})},
      {"absolute path", kodiert({"[VelkoraBackup]", "[/tmp/x.dat]", "[1]", "x"})},
      {"control character", kodiert({"[VelkoraBackup]", "[Konfig\x7f.dat]", "[1]", "x"})},
      {"dot dot", kodiert({"[VelkoraBackup]", "[..]", "[0]"})},
      {"other extension", kodiert({"[VelkoraBackup]", "[Velkora_tester.ini]", "[1]", "x"})},
      {"count beyond the end",
       kodiert({"[VelkoraBackup]", "[Konfigdaten.dat]", "[1]", "x", "[Mitarbeiterdaten.dat]", "[5]", "a"})},
      {"count not a number", kodiert({"[VelkoraBackup]", "[Konfigdaten.dat]", "[x]", "x"})},
      {"count without brackets", kodiert({"[VelkoraBackup]", "[Konfigdaten.dat]", "1", "x"})},
      {"empty line in a block",
       kodiert({"[VelkoraBackup]", "[Konfigdaten.dat]", "[2]", "x"}) + "\r\n" + kodiert({"y"})},
      {"truncated", abgeschnitten},
  };
  const QString pfad = gSicherungsordner + QStringLiteral("Import.dat");
  const auto vorher = beide();
  for (const auto& f : fälle) {
    skript->protokoll.clear();
    schreiben(pfad, f.inhalt);
    for (const QString& filter : {QString(), QStringLiteral("NoLogs"), QStringLiteral("Konfigdaten.dat")}) {
      EXPECT_FALSE(Restore_aus_Backupdatei(pfad, filter)) << f.fall;
      EXPECT_EQ(beide(), vorher) << f.fall;
    }
    ASSERT_EQ(skript->texte().size(), 3u) << f.fall;
    EXPECT_EQ(skript->texte()[0], kKeineSicherung) << f.fall;
  }
  EXPECT_FALSE(QFile::exists(ordner() + QStringLiteral("Konfigdaten.dat")));
  // The untouched backup still restores.
  EXPECT_TRUE(Restore_aus_Backupdatei(gesichert, QString()));
}

// A restore checks every target before it writes the first file: stopping half-way
// would leave the folder a mix of two points in time.
TEST_F(Wiederherstellen, EinNichtSchreibbaresZielStopptDieWiederherstellungVorDemErstenSchreiben) {
  QDir().mkpath(gDatenordner + QStringLiteral("Ordner.dat"));
  const QString lang = QString(248, u'a') + QStringLiteral(".dat");
  const struct {
    const char* fall;
    QString name;
  } fälle[] = {
      {"a name too long for its temporary name", lang},
      {"a name of an existing folder", QStringLiteral("Ordner.dat")},
  };
  for (const auto& f : fälle) {
    skript->protokoll.clear();
    const QString pfad =
        backup(QStringLiteral("Import.dat"), {"[VelkoraBackup]", "[Konfigdaten.dat]", "[1]", "x", "[2603 Velkora.log]",
                                              "[1]", "y", u'[' + f.name + u']', "[1]", "z"});
    const auto vorher = beide();
    for (const QString& filter : {QString(), QStringLiteral("NoLogs")}) {
      EXPECT_FALSE(Restore_aus_Backupdatei(pfad, filter)) << f.fall;
      EXPECT_EQ(beide(), vorher) << f.fall;
    }
    ASSERT_EQ(skript->texte().size(), 2u) << f.fall;
    EXPECT_TRUE(skript->texte()[0].contains(QStringLiteral("Es wurde keine Datei verändert"))) << f.fall;
    // The file alone, when asked for, is still restored.
    EXPECT_TRUE(Restore_aus_Backupdatei(pfad, QStringLiteral("Konfigdaten.dat"))) << f.fall;
    EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")), QStringList{"x"});
  }
}

TEST_F(Sicherung, EineSicherungUebergehtVerweiseUndLeereDateienMitLogbuchzeile) {
  datenAnlegen();
  const QString außen = unterordner(QStringLiteral("Draussen")) + QStringLiteral("geheim.txt");
  schreiben(außen, kodiert({QStringLiteral("geheim")}));
  ASSERT_EQ(::symlink(QFile::encodeName(außen).constData(),
                      QFile::encodeName(gDatenordner + QStringLiteral("Verweis.dat")).constData()),
            0);
  schreiben(gDatenordner + QStringLiteral("Leer.dat"), {});
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  const QStringList z = dekodierteZeilen(*sicherung);
  EXPECT_FALSE(z.contains(QStringLiteral("[Verweis.dat]")));
  EXPECT_FALSE(z.contains(QStringLiteral("geheim")));
  EXPECT_FALSE(z.contains(QStringLiteral("[Leer.dat]")));
  EXPECT_TRUE(z.contains(QStringLiteral("[Konfigdaten.dat]")));
  const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"));
  const auto hat = [&](const QString& ende) {
    return std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.endsWith(ende); });
  };
  EXPECT_TRUE(hat(QStringLiteral("Verweis.dat' ist ein Verweis und wurde nicht gesichert")));
  EXPECT_TRUE(hat(QStringLiteral("Leer.dat' ist leer und wurde nicht gesichert")));
}

TEST_F(Sicherung, Aufraeumen) {
  const struct {
    const char* fall;
    QDate heute;
    QStringList dateien;
    const char* muster;
    int behalten;
    QStringList gelöscht;
  } fälle[] = {
      {"eight old daily backups: the oldest goes",
       QDate(2026, 3, 20),
       {"260301 090000 T.dat", "260302 090000 T.dat", "260303 090000 T.dat", "260304 090000 T.dat",
        "260305 090000 T.dat", "260306 090000 T.dat", "260307 090000 T.dat", "260308 090000 T.dat"},
       "*T.dat",
       7,
       {"260301 090000 T.dat"}},
      {"two of today and six older: the oldest is only six days old",
       QDate(2026, 3, 10),
       {"260304 090000 T.dat", "260305 090000 T.dat", "260306 090000 T.dat", "260307 090000 T.dat",
        "260308 090000 T.dat", "260309 090000 T.dat", "260310 080000 T.dat", "260310 090000 T.dat"},
       "*T.dat",
       7,
       {}},
      {"two of today and six older: the oldest is seven days old",
       QDate(2026, 3, 10),
       {"260303 090000 T.dat", "260305 090000 T.dat", "260306 090000 T.dat", "260307 090000 T.dat",
        "260308 090000 T.dat", "260309 090000 T.dat", "260310 080000 T.dat", "260310 090000 T.dat"},
       "*T.dat",
       7,
       {"260303 090000 T.dat"}},
      {"across a month end six days are six days",
       QDate(2026, 3, 2),
       {"260224 090000 A.dat", "260225 090000 A.dat", "260226 090000 A.dat", "260227 090000 A.dat",
        "260228 090000 A.dat", "260301 090000 A.dat"},
       "*A.dat",
       5,
       {}},
      {"across a year end",
       QDate(2026, 1, 3),
       {"251228 090000 M.dat", "251230 090000 M.dat", "260101 090000 M.dat", "260102 090000 M.dat"},
       "*M.dat",
       3,
       {}},
      {"across a year end, old enough",
       QDate(2026, 1, 3),
       {"251226 090000 M.dat", "251230 090000 M.dat", "260101 090000 M.dat", "260102 090000 M.dat"},
       "*M.dat",
       3,
       {"251226 090000 M.dat"}},
      {"every export backup goes, also today's",
       QDate(2026, 3, 10),
       {"260310 090000 E.dat", "260301 090000 E.dat"},
       "*E.dat",
       0,
       {"260301 090000 E.dat", "260310 090000 E.dat"}},
      {"one repair backup is kept",
       QDate(2026, 3, 30),
       {"260301 090000 F.dat", "260302 090000 F.dat", "260303 090000 F.dat"},
       "*F.dat",
       1,
       {"260301 090000 F.dat", "260302 090000 F.dat"}},
      {"no more than the count: nothing goes",
       QDate(2026, 3, 30),
       {"250101 090000 T.dat", "250102 090000 T.dat"},
       "*T.dat",
       7,
       {}},
      {"other kinds are left alone",
       QDate(2026, 3, 30),
       {"250101 090000 T.dat", "250101 090000 J.dat", "000000 000000 I.dat", "250101 090000 M.dat"},
       "*T.dat",
       0,
       {"250101 090000 T.dat"}},
  };
  for (const auto& f : fälle) {
    QDir(gSicherungsordner).removeRecursively();
    QDir().mkpath(gSicherungsordner);
    for (const QString& n : f.dateien) schreiben(gSicherungsordner + n, "x");
    gHeute = f.heute;
    gHeuteText = FormatDatumDS(f.heute);
    Alte_Dateien_löschen(gSicherungsordner, QString::fromLatin1(f.muster), f.behalten);
    QStringList übrig = f.dateien;
    for (const QString& n : f.gelöscht) übrig.removeAll(n);
    übrig.sort();
    EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*")), übrig) << f.fall;
  }
}

// The rotation at the start never removes the backup that a waiting step's record names
// as its source, however old: the start that completes or undoes the step needs it.
TEST_F(Sicherung, AlteBackupsBehaltenDieQuelleEinesWartendenSchritts) {
  gHeute = QDate(2026, 3, 30);
  gHeuteText = FormatDatumDS(gHeute);
  const QStringList namen{"260301 090000 A.dat", "260302 090000 A.dat", "260303 090000 A.dat", "260304 090000 A.dat",
                          "260305 090000 A.dat", "260306 090000 A.dat", "260307 090000 A.dat"};
  for (const QString& n : namen) schreiben(gSicherungsordner + n, "x");
  Ordnerarbeit a;
  a.art = Ordnerart::Rückgängig;
  a.vorgang = Vorgangsart::Mitarbeiterdaten_ändern;
  a.quelle = gSicherungsordner + QStringLiteral("260301 090000 A.dat");
  a.benutzer = gBenutzername;
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
  Alte_Dateien_löschen(gSicherungsordner, QStringLiteral("*A.dat"), 5);
  EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*A.dat")),
            (QStringList{"260301 090000 A.dat", "260303 090000 A.dat", "260304 090000 A.dat", "260305 090000 A.dat",
                         "260306 090000 A.dat", "260307 090000 A.dat"}));
  // Once the step is done, it goes like any other.
  ASSERT_TRUE(Unter_Monatssperren([] { return Ordnerarbeit_beenden(false); }));
  Alte_Dateien_löschen(gSicherungsordner, QStringLiteral("*A.dat"), 5);
  EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*A.dat")).size(), 5);
  EXPECT_FALSE(QFile::exists(gSicherungsordner + QStringLiteral("260301 090000 A.dat")));
}

// A backup or import file far larger than any the program writes is refused as damaged
// by its size, before it is read: a sparse file of 300 MB takes no memory to read.
TEST_F(Sicherung, UebergrosseSicherungWirdNichtGelesen) {
  datenAnlegen();
  const QString pfad = gSicherungsordner + QStringLiteral("260310 100000 T.dat");
  {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kodiert({QStringLiteral("[VelkoraBackup]")}));
    ASSERT_TRUE(f.resize(qint64{300} * 1024 * 1024));
  }
  const auto vorher = abbild(gDatenordner);
  const qint64 speicherVorher = Spitzenspeicher_kb();
  std::vector<Sicherungsblock> blöcke;
  EXPECT_FALSE(Sicherung_einlesen(pfad, blöcke));
  EXPECT_EQ(Kopie_in_Sicherung(pfad, QStringLiteral("Konfigdaten.dat")), Kopie::Fehlt);
  EXPECT_FALSE(Restore_aus_Backupdatei(pfad, QString()));
  const std::vector<QString> texte = skript->texte();
  EXPECT_EQ(texte, std::vector<QString>{kKeineSicherung});
  EXPECT_EQ(abbild(gDatenordner), vorher);
  // Not one copy of the file was read into memory.
  EXPECT_LT(Spitzenspeicher_kb() - speicherVorher, 100 * 1024);
}

// What a killed or stalled holder left in the folders goes at the next start, by one
// rule: at once when the identity it carries names a process of this kernel and
// namespace that is gone; otherwise only once this program watched it unchanged for
// the stale period on its own clock. File times never decide, however far another
// workstation's clock is off: the start looks, its event loop looks again. An import
// copy or remap file no record names goes at once when every month's lock and the
// record's can be had at once: no step is between its copy and its record then.
TEST_F(Sicherung, ResteGehenNurNachDerEinenRegel) {
  uhr.einsetzen();
  const QString tot = QString::number(Beendeter_Prozess());
  const QString lebend = QString::number(::getpid() == 1 ? 2 : 1);  // init: a process that exists
  // "<host>.<pid>.<kernel>" of this process: its kernel part names this kernel.
  const QStringList eigen = Eigener_Prozessteil().split(u'.');
  ASSERT_EQ(eigen.size(), 3);
  const auto zwischen = [&](const QString& ordner, const QString& ziel, const QString& teil) {
    return ordner + u'~' + ziel + u'.' + teil + QStringLiteral(".abc.vktmp");
  };
  const QString hierTot = eigen[0] + u'.' + tot + u'.' + eigen[2];
  const QString hierLebend = eigen[0] + u'.' + lebend + u'.' + eigen[2];
  // Another namespace of this machine (a process id there means nothing here), and a
  // name of an earlier version, which names no kernel.
  const QString andererKern = eigen[0] + u'.' + tot + QStringLiteral(".0000000000");
  const QString ohneKern = eigen[0] + u'.' + tot;
  enum Wann { Sofort, NachDemZusehen, Nie };
  const struct {
    const char* fall;
    QString pfad;
    QByteArray inhalt;
    int uhrversatz;     // seconds the file time lies off this machine's clock
    bool aufgefrischt;  // changed between the two looks, as a holder at work does
    Wann weg;
  } fälle[] = {
      {"a month lock of a process of this kernel that is gone", gDatenordner + QStringLiteral("~2301.vklock"),
       Dateisperre_Kennung(tot.toLongLong()), 0, false, Sofort},
      {"a short lock of a process of this kernel that is gone",
       gDatenordner + QStringLiteral("~Konfigdaten.dat.vklock"), Dateisperre_Kennung(tot.toLongLong()), 0, false,
       Sofort},
      {"a month lock another machine left", gDatenordner + QStringLiteral("~2302.vklock"), "andere|anderer-kern|4711|x",
       0, false, NachDemZusehen},
      {"another machine's lock, its clock 90 s behind", gDatenordner + QStringLiteral("~2303.vklock"),
       "andere|anderer-kern|4712|x", -90, false, NachDemZusehen},
      {"another machine's lock, its clock 90 s ahead", gDatenordner + QStringLiteral("~2304.vklock"),
       "andere|anderer-kern|4713|x", 90, false, NachDemZusehen},
      {"a live holder's lock, freshened, its clock 90 s behind", gDatenordner + QStringLiteral("~2305.vklock"),
       "andere|anderer-kern|4714|x", -90, true, Nie},
      {"a live holder's lock, freshened, its clock 90 s ahead", gDatenordner + QStringLiteral("~2306.vklock"),
       "andere|anderer-kern|4715|x", 90, true, Nie},
      {"a live process's lock of this kernel, freshened", gDatenordner + QStringLiteral("~2307.vklock"),
       Dateisperre_Kennung(lebend.toLongLong()), 0, true, Nie},
      {"a killed A backup's write", zwischen(gSicherungsordner, QStringLiteral("260310 093000 A.dat"), hierTot),
       QByteArray(), -4000, false, Sofort},
      {"a killed write of the employee file", zwischen(gDatenordner, QStringLiteral("Mitarbeiterdaten.dat"), hierTot),
       QByteArray(), 0, false, Sofort},
      {"a write of a live process of this kernel", zwischen(gLogordner, QStringLiteral("2603 Velkora.log"), hierLebend),
       QByteArray(), 0, true, Nie},
      // Of a file whose lock no row leaves behind: a take-over of that lock would take
      // every temporary file of the file with it.
      {"a write of the same process id in another namespace",
       zwischen(gDatenordner, QStringLiteral("Ferientage.dat"), andererKern), QByteArray(), -4000, false,
       NachDemZusehen},
      {"a write named as an earlier version named it",
       zwischen(gDatenordner, QStringLiteral("Feiertage.dat"), ohneKern), QByteArray(), 0, false, NachDemZusehen},
      {"another machine's write an hour old by its clock",
       zwischen(gDatenordner, QStringLiteral("Mitarbeiteranzgru.dat"), QStringLiteral("andere.4711.kkkkkkkkkk")),
       QByteArray(), -4000, false, NachDemZusehen},
      {"another machine's write at work, its clock 90 s behind",
       zwischen(gDatenordner, QStringLiteral("Mitarbeiteranzber.dat"), QStringLiteral("andere.4712.kkkkkkkkkk")),
       QByteArray(), -90, true, Nie},
      {"an import copy no step names", gSicherungsordner + QStringLiteral("260310 083000 I.dat"), QByteArray(), -4000,
       false, Sofort},
      {"an import copy just made", gSicherungsordner + QStringLiteral("260310 093000 I.dat"), QByteArray(), 0, false,
       Sofort},
      {"a backup", gSicherungsordner + QStringLiteral("260310 083000 T.dat"), QByteArray(), -4000, false, Nie},
  };
  for (const auto& f : fälle) {
    schreiben(f.pfad, f.inhalt.isEmpty() ? QByteArray("x") : f.inhalt);
    Zeit_setzen(f.pfad, f.uhrversatz);
  }
  uhr.schlafprotokoll.clear();
  Reste_aufräumen(false);
  EXPECT_TRUE(uhr.schlafprotokoll.empty()) << "the start does not wait for what it watches";
  for (const auto& f : fälle) EXPECT_EQ(QFile::exists(f.pfad), f.weg != Sofort) << "at the start: " << f.fall;
  // Just short of the stale period nothing more goes.
  uhr.sekunden += kDateisperreVeraltet - 1;
  for (const auto& f : fälle)
    if (f.aufgefrischt) {
      schreiben(f.pfad, f.inhalt.isEmpty() ? QByteArray("xy") : f.inhalt);
      Zeit_setzen(f.pfad, f.uhrversatz + 1);
    }
  Nachschau_jetzt();
  for (const auto& f : fälle) EXPECT_EQ(QFile::exists(f.pfad), f.weg != Sofort) << "before the period: " << f.fall;
  uhr.sekunden += 2;
  Nachschau_jetzt();
  for (const auto& f : fälle) EXPECT_EQ(QFile::exists(f.pfad), f.weg == Nie) << "after the period: " << f.fall;
  EXPECT_TRUE(Nachschau_offen()) << "the holders at work are still watched";
  // A holder at work stays so however long it works: freshened within every period.
  for (int runde = 0; runde < 3; ++runde) {
    uhr.sekunden += kDateisperreVeraltet - 1;
    for (const auto& f : fälle)
      if (f.aufgefrischt) Zeit_setzen(f.pfad, f.uhrversatz + 2 + runde);
    Nachschau_jetzt();
  }
  uhr.sekunden += 2;
  Nachschau_jetzt();
  for (const auto& f : fälle) {
    if (f.aufgefrischt) {
      EXPECT_TRUE(QFile::exists(f.pfad)) << "after a long time at work: " << f.fall;
    }
  }
}

// While a step is recorded, its files prepared beside their targets and its source
// stay, however long they stood; its import copies and remap files go only with every
// month's lock held.
TEST_F(Sicherung, ResteNebenEinemWartendenSchritt) {
  uhr.einsetzen();
  const QString fremd = gDatenordner + QStringLiteral("~2603 260310 Data.dat.andere.4711.kkkkkkkkkk.abc.vktmp");
  const QStringList eigen = Eigener_Prozessteil().split(u'.');  // host, process id, kernel
  ASSERT_EQ(eigen.size(), 3);
  const QString toterHier = gDatenordner + QStringLiteral("~Konfigdaten.dat.") + eigen[0] + u'.' +
                            QString::number(Beendeter_Prozess()) + u'.' + eigen[2] + QStringLiteral(".abc.vktmp");
  // A month's lock a start of a process known gone took over, moved aside and was killed
  // before it removed it.
  const QString totBeiseite = gDatenordner + QStringLiteral("~~2603.vklock.") + eigen[0] + u'.' +
                              QString::number(Beendeter_Prozess()) + u'.' + eigen[2] +
                              QStringLiteral(".abc.vktmp.vkstale");
  const QString quelle = gSicherungsordner + QStringLiteral("260310 090000 I.dat");
  const QString umbau = gSicherungsordner + QStringLiteral("260310 090001 I.dat");
  for (const QString& p : {fremd, toterHier, totBeiseite, quelle, umbau}) schreiben(p, "x");
  Ordnerarbeit a;
  a.art = Ordnerart::Vollenden;
  a.vorgang = Vorgangsart::Datenimport;
  a.quelle = quelle;
  a.benutzer = gBenutzername;
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
  Reste_aufräumen(false);
  EXPECT_FALSE(QFile::exists(toterHier)) << "a write of a process known gone";
  EXPECT_FALSE(QFile::exists(totBeiseite)) << "a lock moved aside by a process known gone";
  uhr.sekunden += 2 * kDateisperreVeraltet;
  Nachschau_jetzt();
  for (const QString& p : {fremd, quelle, umbau}) EXPECT_TRUE(QFile::exists(p)) << qPrintable(p);
  // Under every month's lock, as the start that completes a step clears up.
  Unter_Monatssperren([] { Reste_aufräumen(true); });
  EXPECT_TRUE(QFile::exists(quelle));
  EXPECT_FALSE(QFile::exists(umbau));
  ASSERT_TRUE(Unter_Monatssperren([] { return Ordnerarbeit_beenden(false); }));
  Unter_Monatssperren([] { Reste_aufräumen(true); });
  EXPECT_FALSE(QFile::exists(quelle));
}

// A link put in the place of a subfolder (the backups, the logbooks, the user settings)
// leads to a folder that is not the program's: the start's clean-up removes nothing
// there, neither what it would remove at once nor what it watched, and the
// administrator logbook names the link.
TEST_F(Sicherung, ResteDurchEinenVerweisBleiben) {
  uhr.einsetzen();
  const QStringList eigen = Eigener_Prozessteil().split(u'.');  // host, process id, kernel
  ASSERT_EQ(eigen.size(), 3);
  const QString tot = eigen[0] + u'.' + QString::number(Beendeter_Prozess()) + u'.' + eigen[2];
  const QString draussen = ordner() + QStringLiteral("Draussen/");
  const struct {
    const char* fall;
    QString unterordner;
  } fälle[] = {
      {"the backups", gSicherungsordner},
      {"the user settings", gDatenordner + QStringLiteral("IniFiles/")},
      {"the logbooks", gLogordner},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    QDir(draussen).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(draussen));
    // What the clean-up would remove in a folder of its own: a dead process's write, an
    // import copy, another machine's write.
    const QStringList kanarien{draussen + QStringLiteral("~260310 093000 A.dat.") + tot + QStringLiteral(".abc.vktmp"),
                               draussen + QStringLiteral("260310 083000 I.dat"),
                               draussen + QStringLiteral("~2603 Velkora.log.andere.4711.kkkkkkkkkk.abc.vktmp")};
    for (const QString& k : kanarien) schreiben(k, "kanarie");
    const QString o = f.unterordner.chopped(1);
    QDir(o).removeRecursively();
    QFile::remove(o);
    ASSERT_TRUE(QFile::link(draussen.chopped(1), o));
    Reste_aufräumen(false);
    uhr.sekunden += 2 * kDateisperreVeraltet;
    Nachschau_jetzt();
    Unter_Monatssperren([] { Reste_aufräumen(true); });
    for (const QString& k : kanarien) {
      EXPECT_TRUE(QFile::exists(k)) << qPrintable(k);
      EXPECT_EQ(lesen(k), QByteArray("kanarie"));
    }
    EXPECT_TRUE(QFileInfo(o).isSymLink()) << "the link itself stays";
    QFile::remove(o);
    ASSERT_TRUE(QDir().mkpath(o));
    if (f.unterordner != gLogordner) {
      QString logbuch;
      for (const QString& n : QDir(gLogordner).entryList({QStringLiteral("*Velkora.log")}, QDir::Files))
        logbuch += dekodierteZeilen(gLogordner + n).join(u'\n');
      EXPECT_TRUE(logbuch.contains(QStringLiteral("ist ein Verweis; darin wurde nichts gelöscht")))
          << qPrintable(logbuch);
    }
  }
}

TEST_F(Sicherung, MonatslogbuecherGehenNurNachDerAnzahl) {
  gHeute = QDate(2026, 3, 10);
  const QStringList logs{"2501 Velkora.log", "2502 Velkora.log", "2603 Velkora.log", "2602 Velkora.log"};
  for (const QString& n : logs) schreiben(gLogordner + n, "x");
  schreiben(gLogordner + QStringLiteral("2603 ÜStunden.log"), "x");
  Alte_Dateien_löschen(gLogordner, QStringLiteral("*Velkora.log"), 2);
  EXPECT_EQ(Dateiliste(gLogordner, QStringLiteral("*")),
            (QStringList{"2602 Velkora.log", "2603 Velkora.log", "2603 ÜStunden.log"}));
}

TEST_F(Sicherung, Auswahlliste) {
  for (const char* n : {"260302 080000 T.dat", "260301 120000 M.dat", "260305 070000 A.dat", "260306 070000 E.dat",
                        "260307 070000 F.dat", "270101 070000 J.dat", "280101 060000 J.dat", "000000 000000 I.dat"})
    schreiben(gSicherungsordner + QString::fromLatin1(n), "x");
  schreiben(gSicherungsordner + QStringLiteral("Velkora Sicherung.lock"), "x");

  EXPECT_EQ(Sicherungspunkte(gSicherungsordner, true, false),
            (QStringList{"260306070000|260306 070000 E.dat", "260305070000|260305 070000 A.dat",
                         "260302080000|260302 080000 T.dat", "260301120000|260301 120000 M.dat"}));
  EXPECT_EQ(Sicherungspunkte(gSicherungsordner, true, true),
            (QStringList{"280101060000|280101 060000 J.dat", "270101070000|270101 070000 J.dat"}));

  // By file time: the key is the time stamp, whatever the name says.
  const QDateTime zeiten[] = {
      QDateTime(QDate(2026, 3, 9), QTime(6, 7, 8)), QDateTime(QDate(2026, 3, 8), QTime(23, 0, 1)),
      QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0)), QDateTime(QDate(2026, 2, 1), QTime(0, 0, 0))};
  const char* namen[] = {"260301 120000 M.dat", "260306 070000 E.dat", "260305 070000 A.dat", "260302 080000 T.dat"};
  for (int i = 0; i < 4; ++i) {
    QFile f(gSicherungsordner + QString::fromLatin1(namen[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zeiten[i], QFileDevice::FileModificationTime));
  }
  const QStringList nachZeit = Sicherungspunkte(gSicherungsordner, false, false);
  ASSERT_EQ(nachZeit.size(), 4);
  EXPECT_EQ(nachZeit[0], QStringLiteral("260309060708|260301 120000 M.dat"));
  EXPECT_EQ(nachZeit[1], QStringLiteral("260308230001|260306 070000 E.dat"));

  gDatumsreihenfolge = 1;
  gDatumstrennzeichen = QStringLiteral(".");
  EXPECT_EQ(Sicherungspunkt_Text(nachZeit[0]), QStringLiteral("Sicherung vom 09.03.26, 06:07:08 Uhr"));
  gDatumsreihenfolge = 0;
  gDatumstrennzeichen = QStringLiteral("/");
  EXPECT_EQ(Sicherungspunkt_Text(QStringLiteral("260302080000|260302 080000 T.dat")),
            QStringLiteral("Sicherung vom 03/02/26, 08:00:00 Uhr"));

  EXPECT_TRUE(Sicherungspunkte(ordner() + QStringLiteral("leer"), true, false).isEmpty());
}

// Two workstations starting at the same moment: the other one holds the backup folder's
// lock and makes today's daily backup meanwhile; this one then makes none.
TEST_F(Sicherung, GleichzeitigStartendeArbeitsplaetzeMachenEinTagesbackup) {
  datenAnlegen();
  const QStringList muster{gHeuteText + QStringLiteral("*M.dat"), gHeuteText + QStringLiteral("*T.dat")};
  const QString sperre = gSicherungsordner + QStringLiteral("Velkora Sicherung.lock");
  const QString andere = gSicherungsordner + QStringLiteral("260310 092959 T.dat");
  // The other workstation, alive on this machine, works on its backup for a second of
  // this one's waiting (freshening its lock), then writes it and lets go.
  schreiben(sperre, Dateisperre_Kennung(::getppid()));
  const double anfang = uhr.sekunden;
  uhr::Quellen q;
  q.schlafen = [&](double sekunden) {
    uhr.sekunden += sekunden;
    if (!QFile::exists(sperre)) return;
    if (uhr.sekunden - anfang < 1.0) {
      QFile f(sperre);
      if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime().addSecs(static_cast<qint64>(uhr.sekunden)),
                      QFileDevice::FileModificationTime);
      return;
    }
    schreiben(andere, kodiert({QStringLiteral("[VelkoraBackup]")}));
    QFile::remove(sperre);
  };
  uhr::setze(q);
  EXPECT_FALSE(Backup_erstellen_wenn_fehlend(QStringLiteral("T"), muster));
  EXPECT_GE(uhr.sekunden - anfang, 1.0);
  EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*.dat")), QStringList{QStringLiteral("260310 092959 T.dat")});
  EXPECT_FALSE(QFile::exists(sperre));

  // With the lock free and no backup of today, this one makes it, once.
  uhr.einsetzen();
  QFile::remove(andere);
  EXPECT_TRUE(Backup_erstellen_wenn_fehlend(QStringLiteral("T"), muster));
  EXPECT_FALSE(Backup_erstellen_wenn_fehlend(QStringLiteral("T"), muster));
  EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*.dat")), QStringList{QStringLiteral("260310 093000 T.dat")});
  EXPECT_FALSE(QFile::exists(sperre));
}

// A start killed while it held the backup folder's lock leaves it behind: the next
// start waits no longer than that lock's own stale time before it makes the backup (an
// empty one, left right after it was made, a few seconds; one of this machine whose
// process ended, not at all).
TEST_F(Sicherung, EineZurueckgelasseneSicherungssperreHaeltDenStartNurKurzAuf) {
  const qint64 beendet = Beendeter_Prozess();
  const struct {
    const char* fall;
    QByteArray inhalt;
    double mindestens, höchstens;
  } fälle[] = {
      {"empty", QByteArray(), kLeereSperreVeraltet, kLeereSperreVeraltet + 1.0},
      {"of an ended process of this machine", Dateisperre_Kennung(beendet), 0.0, 0.0},
      {"of another machine's start that went away", "start|anderer-kern|7|x", kDateisperreVeraltet,
       kDateisperreVeraltet + 1.0},
  };
  datenAnlegen();
  const QStringList muster{gHeuteText + QStringLiteral("*T.dat")};
  const QString sperre = gSicherungsordner + QStringLiteral("Velkora Sicherung.lock");
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    for (const QString& n : Dateiliste(gSicherungsordner, QStringLiteral("*.dat")))
      QFile::remove(gSicherungsordner + n);
    schreiben(sperre, f.inhalt);
    const double anfang = uhr.sekunden;
    EXPECT_TRUE(Backup_erstellen_wenn_fehlend(QStringLiteral("T"), muster));
    EXPECT_GE(uhr.sekunden - anfang, f.mindestens);
    EXPECT_LE(uhr.sekunden - anfang, f.höchstens);
    EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*T.dat")).size(), 1);
    EXPECT_FALSE(QFile::exists(sperre));
  }
}

// A backup made while every month's lock is held (a restore's preparation, a year
// change's backup) that takes far longer than the stale time, as on a slow share: its
// own file work keeps every lock fresh, so a workstation watching them never sees one
// unchanged long enough to take it over. Without that work (a holder that went away)
// the same watch finds them left behind.
TEST_F(Sicherung, EineLangeSicherungHaeltJedeMonatssperreFrisch) {
  datenAnlegen();
  for (int m = 4; m <= 12; ++m) {
    const QString s = QStringLiteral("26%1").arg(m, 2, 10, QChar(u'0'));
    datei(gDatenordner + s + QStringLiteral(" 260301 Data.dat"),
          {u'[' + s + u']', QStringLiteral("K"), QStringLiteral("NoEx:NoEx")});
  }
  const struct {
    const char* fall;
    double schritt;  // seconds each file's read takes
    double mindestens;
    bool arbeitet;
  } fälle[] = {
      {"a preparation of 40 s", 3.5, 40.0, true},
      {"a preparation of 120 s", 10.0, 120.0, true},
      {"a holder that went away", 3.5, 40.0, false},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    const Alle_Monatssperren sperren;
    ASSERT_TRUE(sperren.gehalten());
    // The watch of a waiting workstation: how long it has seen each lock unchanged. The
    // file time is set back after each look (the test's steps take no real time, and a
    // file system's clock may not tell them apart), so a freshening since shows.
    const QDateTime zurück(QDate(2020, 1, 1), QTime(0, 0));
    std::map<QString, std::pair<QByteArray, double>> gesehen;
    double längste = 0;
    const auto schauen = [&] {
      for (const QString& s : sperren.schlüssel()) {
        const QString p = Monatssperre_Datei(s);
        QFile d(p);
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        const bool aufgefrischt = d.fileTime(QFileDevice::FileModificationTime) != zurück;
        const QByteArray inhalt = d.readAll();
        ASSERT_TRUE(d.setFileTime(zurück, QFileDevice::FileModificationTime));
        auto it = gesehen.find(s);
        if (it == gesehen.end() || it->second.first != inhalt || aufgefrischt) {
          gesehen[s] = {inhalt, uhr.sekunden};
          continue;
        }
        längste = std::max(längste, uhr.sekunden - it->second.second);
      }
    };
    schauen();
    const double anfang = uhr.sekunden;
    if (f.arbeitet) {
      gSicherung_vor_dem_Lesen = [&](const QString&) {
        uhr.sekunden += f.schritt;
        schauen();
      };
      ASSERT_TRUE(Backup_erstellen(QStringLiteral("T")));
      gSicherung_vor_dem_Lesen = nullptr;
    } else {
      while (uhr.sekunden - anfang < f.mindestens) {
        uhr.sekunden += f.schritt;
        schauen();
      }
    }
    schauen();
    EXPECT_GE(uhr.sekunden - anfang, f.mindestens);
    if (f.arbeitet) {
      EXPECT_LT(längste, kDateisperreVeraltet);
      for (const QString& s : sperren.schlüssel()) EXPECT_TRUE(sperren.sperre(s)->noch_eigen()) << qPrintable(s);
    } else {
      EXPECT_GE(längste, kDateisperreVeraltet);
    }
  }
}

// Another workstation writing a month anew between the backup's listing and its read
// of the version listed: its save writes the month under its own day and deletes the
// version it replaced. The month stands in every backup, in the version the folder
// holds once the backup is done.
class Sicherung_neben_Schreibern : public Sicherung {
 protected:
  void SetUp() override {
    Sicherung::SetUp();
    datenAnlegen();
    gDatumstrennzeichen = QStringLiteral(".");
    fassung(QStringLiteral("2604 260301 Data.dat"), QStringLiteral("[2604]"), 0);
  }
  void fassung(const QString& name, const QString& kopf, int n) {
    datei(gDatenordner + name,
          {kopf, QStringLiteral("K"), QStringLiteral("NoEx:NoEx"), QStringLiteral("K:anna:01-02:Fassung %1").arg(n)});
  }
  static QStringList versionen(const QString& schlüssel) {
    return Dateiliste(gDatenordner, schlüssel + QStringLiteral("*Data.dat"));
  }
  // Before the backup reads a version of March, `mal` times (-1: every time; not while
  // the month's lock is held when `sperreAchten`): a save of the 9th or the 8th writes
  // the month afresh and deletes the version read, or, with `löschen`, the month goes.
  void schreiberEinsetzen(int mal, bool sperreAchten, bool löschen = false) {
    gSicherung_vor_dem_Lesen = [=, this](const QString& pfad) {
      const QString name = pfad.mid(gDatenordner.size());
      if (!name.startsWith(QStringLiteral("2603 ")) || (mal >= 0 && geschrieben >= mal)) return;
      if (sperreAchten && QFile::exists(Monatssperre_Datei(QStringLiteral("2603")))) return;
      ++geschrieben;
      if (!löschen)
        fassung(name.mid(5, 6) == u"260309" ? QStringLiteral("2603 260308 Data.dat")
                                            : QStringLiteral("2603 260309 Data.dat"),
                QStringLiteral("[2603]"), geschrieben);
      ASSERT_TRUE(QFile::remove(pfad));
    };
  }
  // The data files of a backup whose names begin with `anfang`.
  std::vector<Sicherungsblock> monatsblöcke(const QString& sicherung, const QString& anfang) {
    std::vector<Sicherungsblock> blöcke;
    EXPECT_TRUE(Sicherung_einlesen(sicherung, blöcke));
    std::erase_if(blöcke, [&](const Sicherungsblock& b) {
      return !b.name.startsWith(anfang) || !b.name.endsWith(QStringLiteral(".dat"));
    });
    return blöcke;
  }
  int geschrieben = 0;
};

TEST_F(Sicherung_neben_Schreibern, HaeltDieVersionDieDenGelistetenErsetzt) {
  const struct {
    const char* fall;
    int mal;
    bool löschen;
    int mindestens;  // writes seen
  } fälle[] = {
      {"written anew once", 1, false, 1},
      {"written anew at every look until the backup holds the lock", -1, false, 4},
      {"the month went entirely", 1, true, 1},
  };
  for (const auto& f : fälle) {
    for (const QString& n : versionen(QStringLiteral("2603"))) QFile::remove(gDatenordner + n);
    fassung(QStringLiteral("2603 260301 Data.dat"), QStringLiteral("[2603]"), 0);
    geschrieben = 0;
    schreiberEinsetzen(f.mal, true, f.löschen);
    skript->protokoll.clear();

    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung) << f.fall;
    EXPECT_GE(geschrieben, f.mindestens) << f.fall;
    EXPECT_TRUE(skript->protokoll.empty()) << f.fall;
    const std::vector<Sicherungsblock> märz = monatsblöcke(*sicherung, QStringLiteral("2603"));
    const QStringList jetzt = versionen(QStringLiteral("2603"));
    if (f.löschen) {
      EXPECT_TRUE(jetzt.isEmpty()) << f.fall;
      EXPECT_TRUE(märz.empty()) << f.fall;
    } else {
      ASSERT_EQ(jetzt.size(), 1) << f.fall;
      ASSERT_EQ(märz.size(), 1u) << f.fall << ": the backup lacks the month";
      EXPECT_EQ(märz[0].name, jetzt[0]) << f.fall;
      EXPECT_EQ(märz[0].zeilen, dekodierteZeilen(gDatenordner + jetzt[0])) << f.fall;
    }
    // The months nobody wrote, and the other files, are there as ever.
    const std::vector<Sicherungsblock> april = monatsblöcke(*sicherung, QStringLiteral("2604"));
    ASSERT_EQ(april.size(), 1u) << f.fall;
    EXPECT_EQ(april[0].name, QStringLiteral("2604 260301 Data.dat")) << f.fall;
    EXPECT_EQ(monatsblöcke(*sicherung, QStringLiteral("Konfigdaten.dat")).size(), 1u) << f.fall;
    EXPECT_FALSE(QFile::exists(Monatssperre_Datei(QStringLiteral("2603")))) << f.fall;
  }
}

// A save appending to the version listed while the backup reads it: the backup sees it
// empty or ending in part of a line, and reads it again under the month lock, which the
// save holds until its lines are whole.
TEST_F(Sicherung_neben_Schreibern, EinMonatMittenImAnhaengenWirdUnterDerSperreGelesen) {
  const QString name = QStringLiteral("2603 260301 Data.dat");
  const QByteArray vorher = kodiert({QStringLiteral("[2603]"), QStringLiteral("K"), QStringLiteral("NoEx:NoEx")});
  const QByteArray zeile = kodiert({QStringLiteral("K:anna:01-02:angehängt")});
  const struct {
    const char* fall;
    QByteArray gesehen;  // what the backup reads without the lock
  } fälle[] = {
      {"part of the appended line", vorher + zeile.left(9)},
      {"an empty file", QByteArray()},
  };
  for (const auto& f : fälle) {
    schreiben(gDatenordner + name, vorher);
    QFile::remove(gLogordner + QStringLiteral("2603 Velkora.log"));
    gSicherung_vor_dem_Lesen = [&](const QString& pfad) {
      if (!pfad.endsWith(name)) return;
      schreiben(pfad, QFile::exists(Monatssperre_Datei(QStringLiteral("2603"))) ? vorher + zeile : f.gesehen);
    };
    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(sicherung) << f.fall;
    const std::vector<Sicherungsblock> märz = monatsblöcke(*sicherung, QStringLiteral("2603"));
    ASSERT_EQ(märz.size(), 1u) << f.fall;
    EXPECT_EQ(märz[0].zeilen, (QStringList{"[2603]", "K", "NoEx:NoEx", "K:anna:01-02:angehängt"})) << f.fall;
    EXPECT_FALSE(QFile::exists(gLogordner + QStringLiteral("2603 Velkora.log"))) << f.fall;
    EXPECT_FALSE(QFile::exists(Monatssperre_Datei(QStringLiteral("2603")))) << f.fall;
  }
}

// A month that cannot be read (its version goes at every look, also under the lock,
// or the lock is held by a workstation that does not let go meanwhile): no backup,
// not even part of one, and the administrator logbook says why.
TEST_F(Sicherung_neben_Schreibern, OhneLesbarenMonatEntstehtKeinBackup) {
  const struct {
    const char* fall;
    bool sperreHalten;  // another workstation holds the month lock
  } fälle[] = {
      {"the version goes under the lock too", false},
      {"the lock is held by another workstation", true},
  };
  for (const auto& f : fälle) {
    for (const QString& n : versionen(QStringLiteral("2603"))) QFile::remove(gDatenordner + n);
    fassung(QStringLiteral("2603 260301 Data.dat"), QStringLiteral("[2603]"), 0);
    QFile::remove(gLogordner + QStringLiteral("2603 Velkora.log"));
    QProcess halter;
    if (f.sperreHalten) {
      halter.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
                   {gDatenordner, QStringLiteral("halten"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("260310")});
      ASSERT_TRUE(halter.waitForReadyRead(60000)) << halter.readAllStandardError().constData();
      ASSERT_EQ(halter.readLine(), QByteArray("bereit\n"));
    }
    geschrieben = 0;
    schreiberEinsetzen(-1, false);

    EXPECT_FALSE(Backup_erstellen(QStringLiteral("T"))) << f.fall;
    EXPECT_TRUE(abbild(gSicherungsordner).empty()) << f.fall << ": a backup point without March";
    const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"));
    ASSERT_EQ(log.size(), 1) << f.fall;
    EXPECT_TRUE(log[0].contains(QStringLiteral("|VelkoraAdmin|Backup: Die Sicherung "))) << qPrintable(log[0]);
    EXPECT_TRUE(log[0].contains(QStringLiteral("260310 093000 T.dat"))) << qPrintable(log[0]);
    EXPECT_TRUE(
        log[0].endsWith(QStringLiteral(" ist unvollständig und wurde nicht erstellt: Monat 03.2026 nicht lesbar")))
        << qPrintable(log[0]);
    EXPECT_TRUE(skript->protokoll.empty()) << f.fall;
    if (f.sperreHalten) {
      halter.terminate();
      ASSERT_TRUE(halter.waitForFinished(60000));
    }
    EXPECT_FALSE(QFile::exists(Monatssperre_Datei(QStringLiteral("2603")))) << f.fall;
  }
}

// A month whose last line has no line end, read while another workstation holds the
// month lock longer than the backup waits for it: a whole entry line is the file's own,
// as every reader of a month keeps it, and goes into the backup without the lock; only
// part of a line stands for a save still appending, and then no backup is made.
TEST_F(Sicherung_neben_Schreibern, NurEinAbgeschnittenesEndeBrauchtDieSperre) {
  const QString name = QStringLiteral("2603 260301 Data.dat");
  const QStringList kopf{QStringLiteral("[2603]"), QStringLiteral("K"), QStringLiteral("NoEx:NoEx")};
  const QString ganz = QStringLiteral("A:anna:") + tage(QStringLiteral("UU"));
  const struct {
    const char* fall;
    QString letzte;  // written without CR LF
    bool gesichert;
  } fälle[] = {
      {"a whole entry line", ganz, true},
      {"part of an entry line", ganz.left(20), false},
      {"a whole comment line", QStringLiteral("K:anna:01-02:ohne Zeilenende"), true},
  };
  QProcess halter;
  halter.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
               {gDatenordner, QStringLiteral("halten"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                QStringLiteral("260310")});
  ASSERT_TRUE(halter.waitForReadyRead(60000)) << halter.readAllStandardError().constData();
  ASSERT_EQ(halter.readLine(), QByteArray("bereit\n"));
  ASSERT_TRUE(QFile::exists(Monatssperre_Datei(QStringLiteral("2603"))));
  for (const auto& f : fälle) {
    for (const auto& [n, b] : abbild(gSicherungsordner)) QFile::remove(gSicherungsordner + n);
    QFile::remove(gLogordner + QStringLiteral("2603 Velkora.log"));
    QByteArray inhalt = kodiert(kopf + QStringList{f.letzte});
    ASSERT_TRUE(inhalt.endsWith("\r\n"));
    inhalt.chop(2);
    schreiben(gDatenordner + name, inhalt);

    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    EXPECT_EQ(sicherung.has_value(), f.gesichert) << f.fall;
    EXPECT_EQ(lesen(gDatenordner + name), inhalt) << f.fall;
    EXPECT_TRUE(skript->protokoll.empty()) << f.fall;
    if (f.gesichert) {
      ASSERT_TRUE(sicherung) << f.fall;
      const std::vector<Sicherungsblock> märz = monatsblöcke(*sicherung, QStringLiteral("2603"));
      ASSERT_EQ(märz.size(), 1u) << f.fall;
      EXPECT_EQ(märz[0].name, name) << f.fall;
      EXPECT_EQ(märz[0].zeilen, kopf + QStringList{f.letzte}) << f.fall;
      EXPECT_FALSE(QFile::exists(gLogordner + QStringLiteral("2603 Velkora.log"))) << f.fall;
    } else {
      EXPECT_TRUE(abbild(gSicherungsordner).empty()) << f.fall << ": a backup point without March";
      const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"));
      ASSERT_EQ(log.size(), 1) << f.fall;
      EXPECT_TRUE(
          log[0].endsWith(QStringLiteral(" ist unvollständig und wurde nicht erstellt: Monat 03.2026 nicht lesbar")))
          << qPrintable(log[0]);
    }
  }
  halter.terminate();
  ASSERT_TRUE(halter.waitForFinished(60000));
  EXPECT_FALSE(QFile::exists(Monatssperre_Datei(QStringLiteral("2603"))));
}

// Only a plain file whose name holds a real month and writing day is a version: a link,
// a writing day in month 13 or on the 30th of February, never stands for the month in a
// backup, nor is one taken as the month's newest version when a backup is read. Of a
// month the backup holds the newest version alone.
TEST_F(Sicherung, FremdeNamenUndVerweiseSindKeinMonat) {
  datenAnlegen();
  gDatumstrennzeichen = QStringLiteral(".");
  const auto monat = [&](const QString& name, const QString& text) {
    datei(gDatenordner + name, {QStringLiteral("[2603]"), QStringLiteral("K"), QStringLiteral("NoEx:NoEx"),
                                QStringLiteral("K:anna:01-02:") + text});
  };
  monat(QStringLiteral("2603 260305 Data.dat"), QStringLiteral("neueste"));
  monat(QStringLiteral("2603 261305 Data.dat"), QStringLiteral("Monat 13"));
  monat(QStringLiteral("2603 260230 Data.dat"), QStringLiteral("30. Februar"));
  const QString außen = unterordner(QStringLiteral("Draussen")) + QStringLiteral("2603 260309 Data.dat");
  datei(außen, {QStringLiteral("[2603]"), QStringLiteral("K"), QStringLiteral("NoEx:NoEx")});
  ASSERT_EQ(::symlink(QFile::encodeName(außen).constData(),
                      QFile::encodeName(gDatenordner + QStringLiteral("2603 260309 Data.dat")).constData()),
            0);
  // A month with nothing but a stray name has no version: the backup is made without it.
  monat(QStringLiteral("2605 269905 Data.dat"), QStringLiteral("kein Tag"));

  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  std::vector<Sicherungsblock> blöcke;
  ASSERT_TRUE(Sicherung_einlesen(*sicherung, blöcke));
  QStringList monate;
  for (const Sicherungsblock& b : blöcke)
    if (b.name.endsWith(QStringLiteral("Data.dat"))) monate << b.name;
  EXPECT_EQ(monate, (QStringList{"2603 260305 Data.dat"}));
  const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"));
  const auto hat = [&](const QString& ende) {
    return std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.endsWith(ende); });
  };
  for (const char* n : {"2603 261305 Data.dat", "2603 260230 Data.dat", "2605 269905 Data.dat"})
    EXPECT_TRUE(hat(QString::fromLatin1(n) + QStringLiteral("' ist keine Erfassungsdatei und wurde nicht gesichert")))
        << n;
  EXPECT_TRUE(hat(QStringLiteral("2603 260309 Data.dat' ist ein Verweis und wurde nicht gesichert")));

  // A backup that holds a stray name beside the month: the month's copy is the version's.
  const QString fremd =
      backup(QStringLiteral("260310 100000 T.dat"), {"[VelkoraBackup]", "[2603 260305 Data.dat]", "[3]", "[2603]", "K",
                                                     "NoEx:NoEx", "[2603 261305 Data.dat]", "[1]", "kaputt"});
  EXPECT_EQ(Kopie_in_Sicherung(fremd, QStringLiteral("2603 260301 Data.dat")), Kopie::Heil);
  const QString nurFremd = backup(QStringLiteral("260310 110000 T.dat"),
                                  {"[VelkoraBackup]", "[2603 261305 Data.dat]", "[3]", "[2603]", "K", "NoEx:NoEx"});
  EXPECT_EQ(Kopie_in_Sicherung(nurFremd, QStringLiteral("2603 260301 Data.dat")), Kopie::Fehlt);
}

// The first start sets up the data folder.
// A run-time error inside a restore or the start's backup reaches the user and the
// administrator logbook with the name of the function it arose in, the only place it
// names: each of them under its own. The error is raised where each goes its own way:
// while a lock is waited for (the start's look at the backup folder, the check of a
// backup, and the preparation that also removes what the backup does not hold), and
// right before the first file is put in place.
TEST_F(Sicherung, EinLaufzeitfehlerNenntSeineFunktion) {
  datenAnlegen();
  // A whole backup point of the window from this year on, and a month of an older window
  // that the folder no longer has: no lock held for the folder covers that one.
  QStringList satz{QStringLiteral("[VelkoraBackup]")};
  const auto block = [&](const QString& name, const QStringList& zeilen) {
    satz << u'[' + name + u']' << u'[' + QString::number(zeilen.size()) + u']' << zeilen;
  };
  block(QStringLiteral("Konfigdaten.dat"), {QStringLiteral("[Velkora]"), QStringLiteral("K")});
  block(QStringLiteral("Mitarbeiterdaten.dat"),
        {QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("K"), QStringLiteral("2025")});
  block(QStringLiteral("Feiertage.dat"), {QStringLiteral("[Feiertage]")});
  block(QStringLiteral("2401 240131 Data.dat"), {QStringLiteral("[2401]"), QStringLiteral("K")});
  for (int jahr = 26; jahr <= 27; ++jahr)
    for (int m = 1; m <= 12; ++m) {
      const QString schlüssel = QStringLiteral("%1%2").arg(jahr).arg(m, 2, 10, QChar(u'0'));
      block(schlüssel + QStringLiteral(" 260301 Data.dat"), {u'[' + schlüssel + u']', QStringLiteral("K")});
    }
  const QString pfad = backup(QStringLiteral("260309 080000 T.dat"), satz);

  // Another workstation at work on a month or on a backup, its lock kept fresh; the
  // error is raised once the wait for it is shown.
  const auto fremd = [&](const char* monat) {
    const QString sperre = monat ? Monatssperre_Datei(QString::fromLatin1(monat)) : Sicherungssperre_Pfad();
    schreiben(sperre, Dateisperre_Kennung(::getppid()));
    Sperre_lebendig_halten(uhr, sperre);
    gSperrwarten = [](bool wartet) {
      if (wartet) fehler::auslösen(fehler::kIndexAusserhalb);
    };
  };
  const struct {
    const char* name;
    bool alleMonate;    // the caller holds every month's lock, as a step does
    const char* fremd;  // the month whose lock another workstation holds; "" the backup folder's
    std::function<void(const Monatssperren&)> aufruf;
  } fälle[] = {
      {"Backup_erstellen_wenn_fehlend", false, "",
       [&](const Monatssperren&) {
         Backup_erstellen_wenn_fehlend(QStringLiteral("T"), {gHeuteText + QStringLiteral("*T.dat")});
       }},
      {"Restore_aus_Backupdatei", false, "2401",
       [&](const Monatssperren&) { Restore_aus_Backupdatei(pfad, QString()); }},
      {"Sicherung_zurückschreiben", false, "2401",
       [&](const Monatssperren&) { Sicherung_zurückschreiben(pfad, QStringLiteral("NoLogs")); }},
      {"Sicherung_prüfen", true, "2401", [&](const Monatssperren& s) { Sicherung_prüfen(pfad, s); }},
      {"Sicherung_übernehmen", true, "2401", [&](const Monatssperren& s) { Sicherung_übernehmen(pfad, s); }},
      {"Sicherung_zurücknehmen", true, "2401", [&](const Monatssperren& s) { Sicherung_zurücknehmen(pfad, s); }},
      {"Sicherungsübernahme::vorbereiten", true, nullptr,
       [&](const Monatssperren& s) {
         Sicherungsübernahme ü = Sicherung_prüfen(pfad, s);
         ASSERT_TRUE(ü.geprüft());
         // A month of an older window written since the folder's months were locked, and
         // still being written: the restore removes it, under its lock.
         datei(gDatenordner + QStringLiteral("2402 240229 Data.dat"), {QStringLiteral("[2402]"), QStringLiteral("K")});
         fremd("2402");
         ü.vorbereiten();
       }},
      {"Sicherungsübernahme::umstellen", true, nullptr,
       [&](const Monatssperren& s) {
         Sicherungsübernahme ü = Sicherung_prüfen(pfad, s);
         ASSERT_TRUE(ü.geprüft());
         ASSERT_TRUE(ü.vorbereiten());
         gVorDerWache = [](const QString&) { fehler::auslösen(fehler::kIndexAusserhalb); };
         ü.umstellen();
       }},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.name);
    skript = &dialoge::skript();
    {
      const Monatssperren keine(QStringList{});
      std::optional<Alle_Monatssperren> alle;
      if (f.alleMonate) {
        alle.emplace();
        ASSERT_TRUE(alle->gehalten());
      }
      if (f.fremd) fremd(*f.fremd ? f.fremd : nullptr);
      ERWARTE_PROGRAMMENDE(f.aufruf(alle ? *alle : keine));
    }
    gSperrwarten = nullptr;
    gVorDerWache = nullptr;
    uhr.einsetzen();
    for (const QString& p :
         {Sicherungssperre_Pfad(), Monatssperre_Datei(QStringLiteral("2401")),
          Monatssperre_Datei(QStringLiteral("2402")), gDatenordner + QStringLiteral("2402 240229 Data.dat")})
      QFile::remove(p);
    ASSERT_FALSE(skript->protokoll.empty());
    const QString meldung = skript->protokoll.back().text;
    EXPECT_TRUE(meldung.contains(QStringLiteral("Modul 'modVelkora - ") + QString::fromUtf8(f.name) + u' '))
        << qPrintable(meldung);
    EXPECT_TRUE(meldung.contains(QStringLiteral("Fehler Nr. 9"))) << qPrintable(meldung);
  }
}

class Startsicherung : public EchterStartTest {
 protected:
  QStringList starten(const char* datum) {
    zustand::alleZurücksetzen();
    Kommandozeile_setzen({QString::fromLatin1(datum), QStringLiteral("/path:") + ordner() + QStringLiteral("Ablage"),
                          QStringLiteral("/nowelcomescreen")});
    Main();
    return Dateiliste(daten + QStringLiteral("Backups/"), QStringLiteral("*.dat"));
  }
};

TEST_F(Startsicherung, MonatsDannTagesbackups) {
  // The first day of a month: the monthly backup, and no daily one beside it.
  EXPECT_EQ(starten("/d:010326"), QStringList{"260301 093000 M.dat"});
  EXPECT_TRUE(gMerker);
  // A second start that day makes none.
  EXPECT_EQ(starten("/d:010326"), QStringList{"260301 093000 M.dat"});
  EXPECT_FALSE(gMerker);
  // The next day: only the daily backup.
  EXPECT_EQ(starten("/d:020326"), (QStringList{"260301 093000 M.dat", "260302 093000 T.dat"}));
  EXPECT_TRUE(gMerker);
  EXPECT_EQ(starten("/d:020326").size(), 2);
  const QStringList z = dekodierteZeilen(daten + QStringLiteral("Backups/260302 093000 T.dat"));
  EXPECT_EQ(z.value(0), QStringLiteral("[VelkoraBackup]"));
  const qsizetype konfig = z.indexOf(QStringLiteral("[Konfigdaten.dat]"));
  ASSERT_GT(konfig, 0);
  EXPECT_EQ(z.value(konfig + 2), QStringLiteral("[Velkora]"));
}

}  // namespace
