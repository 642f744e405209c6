// Export, import and restore of the data folder, the data folder change, the test of
// untouched default data and the report of a data-file problem at start.
#include "planner/Datenexport.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Planerdaten.h"
#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "config/Codeabbildung.h"
#include "launch/Programmsperre.h"
#include "planner/Dateibefehle.h"
#include "planner/Datenordnerwechsel.h"
#include "planner/Navigation.h"
#include "planner/Umzug.h"
#include "platform/Uhr.h"
#include "platform/Umgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Ordner.h"
#include "startup/Programmabbruch.h"
#include "startup/Umrechnungen.h"
#include "store/Ausgangszustand.h"
#include "store/Einrichtung.h"
#include "store/Erfassungsdaten.h"
#include "store/Jahreswechsel.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "widgets/QtDialoge.h"
#include "widgets/Rasteransicht.h"

namespace {
using namespace planer;

// Every "*.dat" of a folder, decoded, by name.
std::map<QString, QStringList> Datenstand(const QString& ordner) {
  std::map<QString, QStringList> stand;
  for (const QString& name : Dateiliste(ordner, QStringLiteral("*.dat"))) stand[name] = dekodierteZeilen(ordner + name);
  return stand;
}

// The first employee of the table (not a heading).
QString ErsterMitarbeiter() {
  for (int i = 1; i < gBenutzerIDs.size(); ++i)
    if (!gBenutzerIDs[i].isEmpty()) return gBenutzerIDs[i];
  return {};
}

std::string Protokoll(const dialoge::Skript& s) {
  std::string t;
  for (const auto& a : s.protokoll) t += "\n> " + QString(a.text).replace(u'\r', u' ').toStdString();
  return t;
}

bool Gezeigt(const dialoge::Skript& s, const QString& anfang) {
  for (const auto& a : s.protokoll)
    if (a.text.startsWith(anfang)) return true;
  return false;
}

// Scripted prompts that also note, at each prompt, whether the data folder holds the
// program lock: a refusal must be shown with no other workstation barred.
class Sperrbeobachter : public dialoge::Skript {
 public:
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    if (QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"))) gesperrt.push_back(a.text);
    return Skript::zeigen(a);
  }
  std::vector<QString> gesperrt;  // the prompts shown while the program lock was there
};

Sperrbeobachter& Sperrbeobachter_einsetzen() {
  auto beobachter = std::make_unique<Sperrbeobachter>();
  Sperrbeobachter& r = *beobachter;
  dialoge::setzeDienst(std::move(beobachter));
  return r;
}

class DatenexportTest : public PlanerTest {
 protected:
  void SetUp() override {
    PlanerTest::SetUp();
    // The default files the fixture does not write itself (employees, holidays).
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"),
                            gBasisordner + QStringLiteral("VelkoraFtg.dat")));
    Setup_Datenordner();
    gBenutzerstufe = 2;
    Logbuch_ergänzen(2, QStringLiteral("Eintrag vor dem Export"));
  }
  // Exports the fixture folder into a file of the temporary folder.
  QString exportieren() {
    const QString datei = unterordner(QStringLiteral("Export")) + QStringLiteral("A.vel");
    skript->antworte(dialoge::kOK, datei);
    Datenexport();
    return datei;
  }
  // Points the program at an empty second data folder with its own configuration.
  void zweiterOrdner() {
    gDatenordner = unterordner(QStringLiteral("B/Data"));
    gLogordner = unterordner(QStringLiteral("B/Data/Logs"));
    gSicherungsordner = unterordner(QStringLiteral("B/Data/Backups"));
    gIniOrdner = unterordner(QStringLiteral("B/Data/IniFiles"));
    QStringList konfig = Konfigzeilen();
    konfig[4] = QStringLiteral("Andere AG");
    schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(konfig));
    schreiben(gDatenordner + QStringLiteral("2501 250101 Data.dat"),
              kodiert({QStringLiteral("[2501]"), QStringLiteral("Velkora:0123456789AB"), QStringLiteral("NoEx:NoEx")}));
    Setup_Datenordner();
    Konfigdaten_lesen();
    gBenutzerstufe = 2;
  }
};

TEST_F(DatenexportTest, ExportUndImportGebenDieselbenDateien) {
  const std::map<QString, QStringList> a = Datenstand(gDatenordner);
  const QString datei = exportieren();
  EXPECT_TRUE(Gezeigt(*skript, QStringLiteral("Daten wurden erfolgreich nach ")));
  ASSERT_TRUE(QFile::exists(datei));

  zweiterOrdner();
  skript = &dialoge::skript();
  skript->antworte(dialoge::kOK, datei);
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(QString()));
  // Of a month with several versions only the newest, the one the folder reads, comes in.
  std::map<QString, QStringList> erwartet = a;
  for (auto it = erwartet.begin(); it != erwartet.end();) {
    const auto neuer = std::next(it);
    if (neuer != erwartet.end() && it->first.endsWith(u" Data.dat") && neuer->first.left(4) == it->first.left(4))
      it = erwartet.erase(it);
    else
      ++it;
  }
  EXPECT_EQ(Datenstand(gDatenordner), erwartet);
  EXPECT_EQ(gFirmenname, u"Muster GmbH");
  EXPECT_EQ(gImportordner, ParentDir(datei));
  // The logbooks came along, with the import's own line.
  const QStringList log = dekodierteZeilen(gLogordner + gHeuteText.left(4) + QStringLiteral(" Velkora.log"));
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log.filter(QStringLiteral("Eintrag vor dem Export")).size() == 1);
  EXPECT_TRUE(log.last().endsWith(QStringLiteral("Datenimport durchgeführt mit Datei 'A.vel'")));
  EXPECT_TRUE(QDir(gSicherungsordner).entryList({QStringLiteral("* I.dat")}, QDir::Files).isEmpty());
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
  // The import is done: its record says so, for the next start and every save.
  const std::optional<Ordnerarbeit> aufgezeichnet = Ordnerarbeit_lesen();
  ASSERT_TRUE(aufgezeichnet);
  EXPECT_EQ(aufgezeichnet->art, Ordnerart::Keine);
}

// An export whose blocks would replace months by empty ones or leave the folder
// without what the start needs is refused before anything is written, and before the
// program lock that would end every other workstation at its next save; names in
// another letter case are the folder's files and are written in their own form.
TEST_F(DatenexportTest, ImportPrueftDieBloeckeVorDemErstenSchreiben) {
  const QString datei = exportieren();
  std::vector<Sicherungsblock> original;
  ASSERT_TRUE(Sicherung_einlesen(datei, original));
  const auto monat = [&] {
    for (const Sicherungsblock& b : original)
      if (b.name.endsWith(u" Data.dat") && b.name.left(2) == gHeuteText.left(2)) return b;
    return Sicherungsblock{};
  }();
  ASSERT_FALSE(monat.name.isEmpty());
  const auto ohne = [&](const QString& name) {
    std::vector<Sicherungsblock> r;
    for (const Sicherungsblock& b : original)
      if (b.name != name) r.push_back(b);
    return r;
  };
  const QString morgen = FormatDatumDS(gHeute.addDays(1));
  const struct {
    const char* fall;
    std::function<void(std::vector<Sicherungsblock>&)> ändern;
    const char* grund;
  } fälle[] = {
      {"month twice, the later only its header",
       [&](auto& b) {
         b.push_back({monat.name, monat.zeilen.mid(0, 3)});
       },
       "ist mehrfach enthalten"},
      {"same name in another case",
       [&](auto& b) {
         b.push_back({QStringLiteral("KONFIGDATEN.DAT"), {QStringLiteral("[Velkora]")}});
       },
       "ist mehrfach enthalten"},
      {"month version dated after today",
       [&](auto& b) {
         b.push_back({monat.name.left(5) + morgen + QStringLiteral(" Data.dat"), monat.zeilen.mid(0, 3)});
       },
       "trägt ein Datum nach dem heutigen"},
      {"blank before the dot",
       [&](auto& b) {
         b.push_back({QStringLiteral("Konfigdaten .dat"), {QStringLiteral("x")}});
       },
       "ist keine Datei des Datenordners"},
      {"no employee file", [&](auto& b) { b = ohne(QStringLiteral("Mitarbeiterdaten.dat")); }, "fehlt"},
      {"no month of this year",
       [&](auto& b) {
         std::erase_if(b, [&](const Sicherungsblock& x) { return x.name.left(4) == monat.name.left(4); });
       },
       "fehlen"},
  };
  zweiterOrdner();
  const auto vorher = Datenstand(gDatenordner);
  for (const auto& f : fälle) {
    std::vector<Sicherungsblock> blöcke = original;
    f.ändern(blöcke);
    Sicherung_schreiben(datei, blöcke);
    Sperrbeobachter& beobachter = Sperrbeobachter_einsetzen();
    skript = &beobachter;
    skript->antworte(dialoge::kOK, datei);
    skript->antworte(dialoge::kJa);
    EXPECT_FALSE(Datenimport(QString())) << f.fall;
    EXPECT_TRUE(Datenstand(gDatenordner) == vorher) << f.fall;
    ASSERT_FALSE(skript->protokoll.empty()) << f.fall;
    const QString text = skript->protokoll.back().text;
    EXPECT_TRUE(text.contains(QString::fromUtf8(f.grund)) && text.endsWith(u"Es wurde keine Datei verändert."))
        << f.fall << ": " << text.toStdString();
    EXPECT_TRUE(beobachter.gesperrt.empty())
        << f.fall << ": the program lock stood while it said " << beobachter.gesperrt.front().toStdString();
    EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"))) << f.fall;
  }

  // Upper-case names are the configuration and employee files.
  std::vector<Sicherungsblock> gross = original;
  for (Sicherungsblock& b : gross)
    if (!b.name.endsWith(u".log")) b.name = b.name.toUpper();
  Sicherung_schreiben(datei, gross);
  skript = &dialoge::skript();
  skript->antworte(dialoge::kOK, datei);
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(QString())) << Protokoll(*skript);
  for (const Sicherungsblock& b : original) {
    if (b.name == u"Mitarbeiterdaten.dat") {
      EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), b.zeilen);
    }
  }
  EXPECT_TRUE(QDir(gDatenordner)
                  .entryList({QStringLiteral("KONFIGDATEN.DAT")}, QDir::Files, QDir::Name)
                  .contains(QStringLiteral("Konfigdaten.dat")));
  EXPECT_EQ(gFirmenname, u"Muster GmbH");
}

TEST_F(DatenexportTest, NurAdministratorenDerImportiertenDatenDuerfenImportieren) {
  QStringList konfig = Konfigzeilen();
  konfig.last() = QStringLiteral("A:Chefin Clara:chefin");
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(konfig));
  const QString datei = exportieren();
  zweiterOrdner();
  const auto vorher = Datenstand(gDatenordner);
  skript = &dialoge::skript();
  skript->antworte(dialoge::kOK, datei);
  EXPECT_FALSE(Datenimport(QString()));
  ASSERT_EQ(skript->protokoll.size(), 2u);  // the file dialog and the refusal, no question
  EXPECT_EQ(skript->protokoll[1].text,
            u"Sie sind mit Ihrem Windows-Benutzernamen 'tester' nicht als Administrator in den einzulesenden Daten "
            u"eingetragen.\r\rFunktion nur möglich mit Windows-Benutzername(n): chefin (Chefin Clara)");
  EXPECT_EQ(Datenstand(gDatenordner), vorher);
}

TEST_F(DatenexportTest, EinZweiterImportOhneAenderungMachtKeineTagessicherung) {
  const QString datei = exportieren();
  Dateien_löschen(gSicherungsordner, QStringLiteral("*.dat"));
  gDateiGeschrieben = true;  // as at the start of the program
  for (int durchgang = 1; durchgang <= 2; ++durchgang) {
    skript->antworte(dialoge::kOK, datei);
    skript->antworte(dialoge::kJa);
    ASSERT_TRUE(Datenimport(QString()));
    EXPECT_EQ(Dateiliste(gSicherungsordner, QStringLiteral("*T.dat")).size(), durchgang == 1 ? 1 : 0) << durchgang;
    Dateien_löschen(gSicherungsordner, QStringLiteral("*T.dat"));
  }
}

TEST_F(DatenexportTest, VorgabenameTraegtDasHeutigeDatum) {
  gHeute = QDate(2026, 3, 3);
  struct Fall {
    const char16_t* trenner;
    int reihenfolge;
    const char16_t* name;
  };
  for (const Fall& f : {Fall{u".", 1, u"Velkora Datenexport vom 03.03.2026.vel"},
                        Fall{u"/", 0, u"Velkora Datenexport vom 03-03-2026.vel"},
                        Fall{u"-", 2, u"Velkora Datenexport vom 2026-03-03.vel"}}) {
    gDatumstrennzeichen = QString::fromUtf16(f.trenner);
    gDatumsreihenfolge = f.reihenfolge;
    EXPECT_EQ(Datenexport_Vorgabename(), QString::fromUtf16(f.name));
  }
  gImportordner = QStringLiteral("/srv/Exporte/");
  Datenexport();  // cancelled in the dialog
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(skript->protokoll[0].vorgabe, u"/srv/Exporte/Velkora Datenexport vom 2026-03-03.vel");
  EXPECT_EQ(skript->protokoll[0].titel, u"Velkora - Datenexport");
}

TEST_F(DatenexportTest, EinExportDerNichtGeschriebenWerdenKannWirdGemeldet) {
  // The chosen file cannot be replaced: a folder of that name stands there.
  const QString ziel = unterordner(QStringLiteral("Export/A.vel"));
  skript->antworte(dialoge::kOK, ziel.chopped(1));
  Datenexport();
  EXPECT_FALSE(Gezeigt(*skript, QStringLiteral("Daten wurden erfolgreich")));
  EXPECT_TRUE(Gezeigt(*skript, QStringLiteral("Die Datei ")));
  EXPECT_TRUE(QFileInfo(ziel).isDir());
}

TEST_F(DatenexportTest, WiederherstellenNenntDieSicherungImLogbuch) {
  const std::optional<QString> gemacht = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(gemacht);
  const QString sicherung = gSicherungsordner + QStringLiteral("260302 080000 T.dat");
  ASSERT_TRUE(QFile::rename(*gemacht, sicherung));
  // An entry after the backup point is gone after the restore.
  monatSchreiben(QStringLiteral("2603 260312 Data.dat"), {QStringLiteral("A:vera:") + Codes({{1, '1'}})});
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(sicherung));
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("2603 260312 Data.dat")));
  const QStringList log = dekodierteZeilen(gLogordner + gHeuteText.left(4) + QStringLiteral(" Velkora.log"));
  EXPECT_TRUE(
      log.last().endsWith(QStringLiteral("Datenordner wiederhergestellt mit Sicherung vom 02.03.26, 08:00:00 Uhr")))
      << log.last().toStdString();
}

// ---- the untouched default data -----------------------------------------------------

class AusgangszustandTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gDatumstrennzeichen = QStringLiteral(".");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"),
                            gBasisordner + QStringLiteral("VelkoraFtg.dat")));
    gHeute = QDate(2026, 3, 12);
    gHeuteText = QStringLiteral("260312");
    Setup_Datenordner();
    Konfigdaten_lesen();
    Mitarbeiterdaten_lesen();
  }
};

TEST_F(AusgangszustandTest, NurDieUnberuehrtenStandarddaten) { EXPECT_TRUE(Check_ob_Ausgangszustand()); }

TEST_F(AusgangszustandTest, EinZweiterLogbucheintragBeendetDenAusgangszustand) {
  Logbuch_ergänzen(1, QStringLiteral("Eintrag"));
  EXPECT_FALSE(Check_ob_Ausgangszustand());
}

TEST_F(AusgangszustandTest, EinEintragBeendetDenAusgangszustand) {
  // The default employee gets a Windows user name, so that an entry can be his.
  gBenutzerIDs[1] = QStringLiteral("max");
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  ASSERT_TRUE(Check_ob_Ausgangszustand());
  const QStringList dateien = Dateiliste(gDatenordner, QStringLiteral("2603*Data.dat"));
  ASSERT_EQ(dateien.size(), 1);
  const QString datei = dateien.first();
  QStringList zeilen = dekodierteZeilen(gDatenordner + datei);
  zeilen << QStringLiteral("A:") + ErsterMitarbeiter() + u':' + tage(QStringLiteral("1"));
  schreiben(gDatenordner + datei, kodiert(zeilen));
  Erfassungsdaten_Cache_verwerfen();
  EXPECT_FALSE(Check_ob_Ausgangszustand());
}

TEST_F(AusgangszustandTest, EineUeberstundendateiBeendetDenAusgangszustand) {
  schreiben(gDatenordner + QStringLiteral("ÜStunden 2026.dat"), "x");
  EXPECT_FALSE(Check_ob_Ausgangszustand());
}

TEST_F(AusgangszustandTest, ImportInDieStandarddatenFragtNicht) {
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("E"));
  ASSERT_TRUE(sicherung);
  const QString datei = *sicherung;
  skript->antworte(dialoge::kOK, datei);
  ASSERT_TRUE(Datenimport(QString()));
  for (const auto& a : skript->protokoll) EXPECT_NE(a.art, dialoge::Art::JaNein) << a.text.toStdString();
}

TEST_F(AusgangszustandTest, EinImportZweiJahreZurueckMachtZweiJahreswechsel) {
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("E"));
  ASSERT_TRUE(sicherung);
  const QString datei = *sicherung;
  ASSERT_EQ(gPlanungsjahr, 2025);
  gHeute = QDate(2028, 1, 5);
  gHeuteText = QStringLiteral("280105");
  skript->antworte(dialoge::kOK, datei);
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(QString()));
  EXPECT_EQ(gPlanungsjahr, 2027) << Protokoll(*skript);
  EXPECT_FALSE(Dateiliste(gDatenordner, QStringLiteral("2912*Data.dat")).isEmpty());
}

// ---- another workstation during an import -----------------------------------------

class ImportMitArbeitsplatzTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    Arbeitsplatzordner_anlegen(basis);
  }
  // The data folder of a first start, this process as "anna" on it beside "berta", and
  // the backup of the employee list that the restore takes (`sicherung`).
  void neben_Berta() {
    ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(basis));
    ASSERT_NO_FATAL_FAILURE(Als_Anna_mit_Berta(basis + QStringLiteral("Daten/Data/")));
    const QStringList sicherungen = Dateiliste(gSicherungsordner, QStringLiteral("*M.dat"));
    ASSERT_FALSE(sicherungen.isEmpty());
    sicherung = gSicherungsordner + sicherungen.first();
  }
  QString basis, sicherung;
};

TEST_F(ImportMitArbeitsplatzTest, EinSpeichernWaehrendDesImportsWirdGestoppt) {
  // This process is the administrator who restores the start's backup.
  ASSERT_NO_FATAL_FAILURE(neben_Berta());
  const QString daten = gDatenordner;

  Arbeitsplatz andere(QStringLiteral("berta"), basis, QStringLiteral("150426"));
  ASSERT_EQ(andere.zeile(), u"ready 2604") << andere.fehlerausgabe();
  const int zeile = andere.zeileVon(QStringLiteral("berta"));
  ASSERT_GT(zeile, 0);
  QString antwort;
  gDatenimport_vor_dem_Ersetzen = [&] {
    EXPECT_TRUE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    andere.markieren(zeile, 20, 21);
    antwort = andere.befehl(QStringLiteral("button 1"));
  };
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(sicherung));
  EXPECT_NE(antwort, u"ok");
  EXPECT_EQ(andere.endeAbwarten(), 1) << antwort.toStdString() << andere.fehlerausgabe();
  EXPECT_EQ(andere.zeile(), QString());
  // Nothing of the stopped workstation reached the month, and the lock is lifted.
  for (const QString& name : Dateiliste(daten, QStringLiteral("2604*Data.dat")))
    for (const QString& z : dekodierteZeilen(daten + name))
      EXPECT_FALSE(z.contains(QStringLiteral("A:"))) << z.toStdString();
  EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
}

// The import copy is new in the folder and carries the time it was made, not its
// source's: no start anywhere takes it for an old leftover before the record names it.
TEST_F(ImportMitArbeitsplatzTest, DieImportkopieTraegtDieZeitIhresEntstehens) {
  ASSERT_NO_FATAL_FAILURE(neben_Berta());
  Zeit_setzen(sicherung, -3600);
  const QDateTime vorher = QDateTime::currentDateTime().addSecs(-60);
  bool gesehen = false;
  gDatenimport_vor_dem_Ersetzen = [&] {
    const QStringList kopien = Dateiliste(gSicherungsordner, QStringLiteral("* I.dat"));
    ASSERT_EQ(kopien.size(), 1);
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(QFileInfo(a->quelle).fileName(), kopien.first());
    EXPECT_GE(QFileInfo(gSicherungsordner + kopien.first()).lastModified(), vorher);
    gesehen = true;
  };
  skript->antworte(dialoge::kJa);
  ASSERT_TRUE(Datenimport(sicherung));
  EXPECT_TRUE(gesehen);
  EXPECT_TRUE(Dateiliste(gSicherungsordner, QStringLiteral("* I.dat")).isEmpty());
}

// A restore or an import keeps what the folder holds, whoever wrote it: after a restore
// another workstation enters an absence, and the next restore makes a "T" backup first
// that holds it. A restore right after another, with nothing written in between, makes
// none.
TEST_F(ImportMitArbeitsplatzTest, EinWiederherstellenSichertWasEinAndererArbeitsplatzSeitherSpeicherte) {
  ASSERT_NO_FATAL_FAILURE(neben_Berta());
  // The point restored: the folder with berta's row, outside the backup folder.
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
  ASSERT_TRUE(sicherung);
  const QString punkt = unterordner(QStringLiteral("Punkt")) + QStringLiteral("260415 070000 T.dat");
  ASSERT_TRUE(QFile::rename(*sicherung, punkt));
  const auto tagessicherungen = [] { return Dateiliste(gSicherungsordner, QStringLiteral("*T.dat")); };
  const auto wiederherstellen = [&] {
    skript = &dialoge::skript();
    skript->antworte(dialoge::kJa);
    ASSERT_TRUE(Datenimport(punkt)) << Protokoll(*skript);
  };

  ASSERT_NO_FATAL_FAILURE(wiederherstellen());
  ASSERT_TRUE(Dateien_löschen(gSicherungsordner, QStringLiteral("*T.dat")));
  ASSERT_NO_FATAL_FAILURE(wiederherstellen());
  EXPECT_TRUE(tagessicherungen().isEmpty()) << "nothing written since the last restore";

  {
    Arbeitsplatz andere(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    ASSERT_EQ(andere.zeile(), u"ready 2604") << andere.fehlerausgabe();
    const int zeile = andere.zeileVon(QStringLiteral("berta"));
    ASSERT_GT(zeile, 0);
    andere.eintragen(zeile, 20, 21, 1);
    EXPECT_EQ(andere.beenden(), 0) << andere.fehlerausgabe();
  }
  // The workstation's own start may have made the day's backup, before the entry.
  const QStringList davor = tagessicherungen();
  ASSERT_NO_FATAL_FAILURE(wiederherstellen());
  QStringList t = tagessicherungen();
  t.removeIf([&](const QString& n) { return davor.contains(n); });
  ASSERT_EQ(t.size(), 1) << qPrintable(tagessicherungen().join(u' '));
  std::vector<Sicherungsblock> blöcke;
  ASSERT_TRUE(Sicherung_einlesen(gSicherungsordner + t.first(), blöcke));
  QString april;
  for (const Sicherungsblock& b : blöcke)
    if (b.name.startsWith(u"2604"))
      for (const QString& z : b.zeilen)
        if (z.startsWith(u"A:berta:")) april = z.mid(8);
  ASSERT_GE(april.size(), 21);
  EXPECT_NE(april[19], u' ');
  EXPECT_NE(april[20], u' ');
  // The restore itself put the folder back to the point, without the entry.
  for (const QString& name : Dateiliste(gDatenordner, QStringLiteral("2604*Data.dat")))
    for (const QString& z : dekodierteZeilen(gDatenordner + name))
      EXPECT_FALSE(z.startsWith(u"A:berta:") && z.mid(8).trimmed().size() > 0) << z.toStdString();
}

// Another workstation stopped inside a save of April (a real process holding the month
// lock past the wait): restore and import take every month's lock before anything else,
// so they give up with a message naming the month, replace nothing and never write the
// program lock; a workstation that saves May while they wait is not ended but saves.
TEST_F(ImportMitArbeitsplatzTest, EineGehalteneMonatssperreLaesstDieDatenUnberuehrt) {
  ASSERT_NO_FATAL_FAILURE(neben_Berta());
  const QString daten = gDatenordner;
  gDatenimport_vor_dem_Ersetzen = [] { ADD_FAILURE() << "nothing may be replaced"; };

  // The waits for the month locks are real, the holder being a real process. The first
  // wait inside them, once the locks of the months before April are this program's, is
  // when the other workstation saves.
  echteWartezeiten();
  std::function<void()> beimWarten;
  uhr::Quellen warten;
  warten.schlafen = [&](double s) {
    if (beimWarten && QFile::exists(Monatssperre_Datei(QStringLiteral("2603")))) {
      const auto einmal = std::exchange(beimWarten, nullptr);
      einmal();
    }
    QThread::usleep(static_cast<unsigned long>(s * 1e6));
  };
  uhr::setze(warten);

  const struct {
    const char* was;
    bool wiederherstellen;
    QString vorgang;
    int tag;  // the day of May the other workstation enters
  } fälle[] = {
      {"Wiederherstellen", true, QStringLiteral("Das Wiederherstellen des Datenordners"), 20},
      {"Import", false, QStringLiteral("Der Datenimport"), 22},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.was);
    const QString los = basis + QStringLiteral("los");
    QFile::remove(los);
    const auto halter = Helfer_starten({QStringLiteral("halten"), QStringLiteral("0"), QStringLiteral("1"),
                                        QStringLiteral("1"), QStringLiteral("260415")},
                                       {QStringLiteral("VELKORA_MONAT=2604"), QStringLiteral("VELKORA_LOS=") + los});
    Helfer_bereit(*halter);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::exists(Monatssperre_Datei(QStringLiteral("2604"))));

    Arbeitsplatz andere(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    ASSERT_EQ(andere.zeile(), u"ready 2604") << andere.fehlerausgabe();
    ASSERT_EQ(andere.ok(QStringLiteral("month 5")), u"2605");
    const int zeile = andere.zeileVon(QStringLiteral("berta"));
    ASSERT_GT(zeile, 0);
    const auto vorher = Datenstand(daten);

    bool gespeichert = false;
    QString antwort;
    beimWarten = [&] {
      EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt"))) << "no program lock while waiting";
      andere.markieren(zeile, f.tag, f.tag);
      antwort = andere.befehl(QStringLiteral("button 1"));
      gespeichert = true;
    };
    skript = &dialoge::skript();
    if (!f.wiederherstellen) skript->antworte(dialoge::kOK, sicherung);
    skript->antworte(dialoge::kJa);
    EXPECT_FALSE(Datenimport(f.wiederherstellen ? sicherung : QString()));
    ASSERT_TRUE(gespeichert) << "the other workstation saved while the locks were waited for";
    ASSERT_FALSE(skript->protokoll.empty());
    EXPECT_EQ(skript->protokoll.back().text,
              f.vorgang + QStringLiteral(" wurde nicht durchgeführt: Die Monatsdatei 04.2026 wird gerade von einem "
                                         "anderen Arbeitsplatz geschrieben.\r\rBitte versuchen Sie es in einigen "
                                         "Minuten erneut."));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));

    // The other workstation saved and works on.
    EXPECT_EQ(antwort, u"ok");
    EXPECT_EQ(andere.ok(QStringLiteral("prompts")), QString());
    EXPECT_NE(andere.zelle(zeile, f.tag), u"-");
    // Nothing replaced: every file as before but May, which holds the other's entry.
    auto nachher = Datenstand(daten);
    QStringList mai;
    for (auto it = nachher.begin(); it != nachher.end();) {
      if (it->first.startsWith(u"2605")) {
        mai += it->second;
        it = nachher.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = vorher.begin(); it != vorher.end(); ++it) {
      if (!it->first.startsWith(u"2605")) {
        EXPECT_EQ(nachher[it->first], it->second) << it->first.toStdString();
      }
    }
    EXPECT_EQ(nachher.size(), static_cast<size_t>(std::count_if(vorher.begin(), vorher.end(), [](const auto& d) {
                return !d.first.startsWith(u"2605");
              })));
    EXPECT_TRUE(std::any_of(mai.begin(), mai.end(), [](const QString& z) { return z.startsWith(u"A:berta:"); }))
        << mai.join(u'\n').toStdString();
    EXPECT_EQ(andere.beenden(), 0) << andere.fehlerausgabe();

    schreiben(los, "los");
    const Ergebnis e = Helfer_abwarten(*halter, 60000);
    EXPECT_EQ(e.code, 0) << qPrintable(e.fehler);
  }
}

// ---- changing and moving the data folder -------------------------------------------

TEST_F(DatenexportTest, VerschiebenBehaeltJedeDateiUndIhreZeit) {
  schreiben(gSicherungsordner + QStringLiteral("260301 080000 T.dat"), "s");
  schreiben(gIniOrdner + QStringLiteral("Velkora_tester.ini"), "i");
  const QString alt = gDatenordner;
  std::map<QString, QDateTime> vorher;
  const QDateTime zeit(QDate(2026, 1, 5), QTime(7, 0, 0));
  for (const QString& unter :
       {QString(), QStringLiteral("Backups/"), QStringLiteral("IniFiles/"), QStringLiteral("Logs/")})
    for (const QString& name : QDir(alt + unter).entryList(QDir::Files)) {
      QFile f(alt + unter + name);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.setFileTime(zeit.addSecs(vorher.size()), QFileDevice::FileModificationTime);
      f.close();
      vorher[unter + name] = Dateizeit(alt + unter + name);
    }
  const QString ziel = unterordner(QStringLiteral("Neu"));
  Datenordner_verschieben_nach(*skript, ziel);
  EXPECT_EQ(gDatenordner, ziel + QStringLiteral("Data/"));
  EXPECT_EQ(gLogordner, gDatenordner + QStringLiteral("Logs/"));
  // The logbook of this month took the line of the move after its copy.
  const QString logbuch = QStringLiteral("Logs/") + gHeuteText.left(4) + QStringLiteral(" Velkora.log");
  for (const auto& [name, t] : vorher) {
    EXPECT_TRUE(QFile::exists(gDatenordner + name)) << name.toStdString();
    if (name != logbuch) {
      EXPECT_EQ(Dateizeit(gDatenordner + name), t) << name.toStdString();
    }
  }
  EXPECT_TRUE(dekodierteZeilen(gDatenordner + logbuch)
                  .last()
                  .endsWith(QStringLiteral("Daten verschoben nach ") + ShowPfad(ziel, 100)));
  EXPECT_FALSE(QFile::exists(alt + QStringLiteral("Konfigdaten.dat")));
  EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("Lies mich - Velkora.txt")));
  EXPECT_TRUE(QFile::exists(gBasisordner + QStringLiteral("Velkora.dat")));
  EXPECT_EQ(skript->protokoll.back().text, QStringLiteral("Der Datenordner wurde geändert auf ") + ShowPfad(ziel, 100));
}

// A move refused for a month lock another workstation holds leaves the chosen folder
// as it was, empty: chosen again once the lock is gone, it takes the data.
TEST_F(DatenexportTest, EinAbgelehntesVerschiebenLaesstDenGewaehltenOrdnerLeer) {
  const QString alt = gDatenordner;
  const QString sperre = Monatssperre_Datei(QStringLiteral("2603"));
  schreiben(sperre, Dateisperre_Kennung(::getppid()));
  Sperre_lebendig_halten(uhr, sperre);
  const QString ziel = unterordner(QStringLiteral("Neu"));
  Datenordner_verschieben_nach(*skript, ziel);
  ASSERT_FALSE(skript->protokoll.empty());
  EXPECT_EQ(skript->protokoll.back().text,
            Monatssperre_Vorgang_Meldung(QStringLiteral("Das Verschieben des Datenordners"), QStringLiteral("2603")));
  EXPECT_EQ(gDatenordner, alt);
  EXPECT_TRUE(Check_ob_Ordner_leer(ziel))
      << QDir(ziel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u',').toStdString();

  ASSERT_TRUE(QFile::remove(sperre));
  skript = &dialoge::skript();
  Datenordner_verschieben_nach(*skript, ziel);
  EXPECT_EQ(gDatenordner, ziel + QStringLiteral("Data/")) << Protokoll(*skript);
  EXPECT_TRUE(QFile::exists(ziel + QStringLiteral("Lies mich - Velkora.txt")));
  EXPECT_EQ(skript->protokoll.back().text, QStringLiteral("Der Datenordner wurde geändert auf ") + ShowPfad(ziel, 100));
}

// Deleting all data beside a workstation that ends or starts at that moment: what it
// makes again in the data folder (its settings folder, empty or with its settings file
// or the temporary file of that write) is removed or at least not taken for data that
// could not be deleted. A data file that stays is.
TEST_F(DatenexportTest, AllesLoeschenZaehltNurUebrigeDatenAlsFehlschlag) {
  const struct {
    const char* fall;
    const char* datei;  // made in "IniFiles" again once the data files go; "" for none
    bool datenBleiben;  // "Feiertage.dat" cannot be removed
  } fälle[] = {
      {"an empty settings folder made again", "", false},
      {"a settings file written again", "Velkora_berta.ini", false},
      {"the temporary file of that write", "~Velkora_berta.ini.pc.4711.x1.vktmp", false},
      {"a data file that stays", "", true},
  };
  const QString daten = gDatenordner;
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    for (const QString& unter : {QStringLiteral("Logs"), QStringLiteral("Backups"), QStringLiteral("IniFiles")})
      QDir().mkpath(daten + unter);
    Setup_Datenordner();
    ASSERT_TRUE(QFile::exists(daten + QStringLiteral("Konfigdaten.dat")));
    gDateiEntfernen = [&](const QString& pfad) {
      if (f.datenBleiben && pfad.endsWith(u"/Feiertage.dat")) return false;
      const bool weg = QFile::remove(pfad);
      // Another workstation ends right now and stores its settings.
      if (pfad == daten + QStringLiteral("Konfigdaten.dat")) {
        QDir().mkpath(daten + QStringLiteral("IniFiles"));
        if (*f.datei) schreiben(daten + QStringLiteral("IniFiles/") + QString::fromLatin1(f.datei), "x");
      }
      return weg;
    };
    skript = &dialoge::skript();
    skript->antworte(dialoge::kJa);
    skript->antworte(dialoge::kJa);
    EXPECT_THROW(Datenverzeichnis_löschen(true), ProgrammBeendet);
    gDateiEntfernen = [](const QString& pfad) { return QFile::remove(pfad); };
    ASSERT_FALSE(skript->protokoll.empty());
    EXPECT_EQ(skript->protokoll.back().text,
              f.datenBleiben
                  ? QStringLiteral("Es konnten nicht alle Daten gelöscht werden. Löschen Sie den Ordner ") +
                        ShowPfad(daten, 100) + QStringLiteral(" manuell.\r\rDas Programm wird beendet.")
                  : QStringLiteral("Es wurden alle Daten erfolgreich gelöscht.\r\rDas Programm wird beendet."))
        << Protokoll(*skript);
    if (!f.datenBleiben) {
      EXPECT_FALSE(QDir(daten).exists())
          << QDir(daten + QStringLiteral("IniFiles")).entryList().join(u',').toStdString();
    }
    QDir(daten).removeRecursively();
    QDir().mkpath(daten);
  }
}

TEST_F(DatenexportTest, DerselbeOrdnerAendertNichts) {
  skript->antworte(dialoge::kJa);
  skript->antworte(dialoge::kOK, ParentDir(gDatenordner));
  const QString vorher = gDatenordner;
  Datenverzeichnis_ändern();
  EXPECT_EQ(gDatenordner, vorher);
  EXPECT_EQ(skript->protokoll.size(), 2u);
}

TEST_F(DatenexportTest, UmschaltenLiestDieDatenDesAnderenOrdners) {
  const QString alt = gDatenordner;
  zweiterOrdner();
  const QString neu = gDatenordner;
  gDatenordner = alt;
  gLogordner = alt + QStringLiteral("Logs/");
  Konfigdaten_lesen();
  gBenutzerstufe = 0;  // an employee may point at existing data
  skript->antworte(dialoge::kJa);
  skript->antworte(dialoge::kOK, ParentDir(neu));
  try {
    Datenverzeichnis_ändern();
  } catch (const ProgrammBeendet&) {
    ADD_FAILURE() << Protokoll(*skript);
  }
  EXPECT_EQ(gDatenordner, neu) << Protokoll(*skript);
  EXPECT_EQ(gFirmenname, u"Andere AG");
  EXPECT_TRUE(QFile::exists(alt + QStringLiteral("Konfigdaten.dat")));  // not the default folder: kept
}

// ---- menu items and the report after a start repair --------------------------------

TEST_F(DatenexportTest, DateibefehleNachStufeUndRueckblick) {
  // The availability of the four items by level and look-back mode.
  struct Fall {
    int stufe;
    bool rückblick;
    bool ändern, export_;
  };
  for (const Fall& f : {Fall{2, false, true, true}, Fall{1, false, true, false}, Fall{0, false, true, false},
                        Fall{2, true, false, false}}) {
    frmVelkora fenster;
    gBenutzerstufe = f.stufe;
    gRückblick = f.rückblick;
    fenster.Menüpunkte_aktivieren();
    EXPECT_EQ(fenster.aktion(QStringLiteral("mnuDatenordner_ändern"))->isEnabled(), f.ändern);
    for (const char* n : {"mnuDatenexport", "mnuDatenimport", "mnuRecovery"})
      EXPECT_EQ(fenster.aktion(QString::fromUtf8(n))->isEnabled(), f.export_) << n << " " << f.stufe;
  }
  gRückblick = false;
}

class StoerungsmeldungTest : public PlanerFensterTest {
 protected:
  void SetUp() override {
    PlanerFensterTest::SetUp();
    schreiben(gDatenordner + QStringLiteral("Lockfile.txt"),
              "Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xf6glich|chefin\r\n" +
                  QFile::encodeName(gDatenordner) + "Feiertage.dat\r\n11.03.26|09:15\r\n");
    Sperrdatei_prüfen();
    gStörungAnzeigen = true;
  }
};

TEST_F(StoerungsmeldungTest, AdministratorenSehenDieReparatur) {
  gBenutzerstufe = 2;
  fensterLaden();
  ASSERT_FALSE(skript->protokoll.empty());
  const QString text = skript->protokoll.back().text;
  SCOPED_TRACE(Protokoll(*skript));
  EXPECT_TRUE(text.startsWith(QStringLiteral("Fehlende oder beschädigte Datendatei am 11.03.26 um 09:15 Uhr erkannt!")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Betroffene Datei: ") +
                            ShowPfad(gDatenordner + QStringLiteral("Feiertage.dat"), 170)));
  EXPECT_TRUE(text.contains(QStringLiteral("Der Programmaufruf durch Mitarbeiter wurde gesperrt.")));
  EXPECT_FALSE(gStörungAnzeigen);
}

TEST_F(StoerungsmeldungTest, MitarbeiterBleibenGesperrt) {
  gBenutzerstufe = 0;
  ERWARTE_PROGRAMMENDE(fensterLaden());
  fenster.reset(frmVelkora::instanz());
  ASSERT_FALSE(skript->protokoll.empty());
  EXPECT_TRUE(
      skript->protokoll.back().text.startsWith(QStringLiteral("Programmaufruf gesperrt:\r\rWegen Wartungsarbeiten")))
      << skript->protokoll.back().text.toStdString();
  EXPECT_TRUE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
}

}  // namespace

namespace {
// The main window over the fixture, the import through its menu command.
class FensterImportTest : public PlanerFensterTest {
 protected:
  void SetUp() override {
    PlanerFensterTest::SetUp();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"),
                            gBasisordner + QStringLiteral("VelkoraFtg.dat")));
    Setup_Datenordner();
    // The fixture's employees, as a file.
    for (int i = 1; i < gMitarbeiterNamen.size(); ++i) {
      const bool person = !gBenutzerIDs[i].isEmpty();
      gUrlaubsdaten[i] = person ? QStringLiteral("000,0:030,0:030,0:030,0:030,0") : QString();
      gSonderurlaubsanspruch[i] = person ? QStringLiteral("000,0") : QString();
    }
    ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
    gBenutzerstufe = 2;
  }
};

TEST_F(FensterImportTest, NachDemImportZeigtDasFensterDieImportiertenDaten) {
  const QString datei = unterordner(QStringLiteral("Export")) + QStringLiteral("A.vel");
  skript->antworte(dialoge::kOK, datei);
  Datenexport();
  // Other data in the folder now: another company, March without entries.
  QStringList konfig = Konfigzeilen();
  konfig[4] = QStringLiteral("Andere AG");
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(konfig));
  Dateien_löschen(gDatenordner, QStringLiteral("2603*Data.dat"));
  Konfigdaten_lesen();
  gBenutzerstufe = 2;
  Erfassungsdaten_Cache_verwerfen();
  frmVelkora& f = fensterLaden();
  ASSERT_EQ(gMonatsschlüssel, u"2603");
  EXPECT_EQ(f.msgFlexGrid->raster().TextMatrix(3, 2), u"");
  EXPECT_TRUE(f.aktion(QStringLiteral("mnuDatenimport"))->isEnabled());

  skript = &dialoge::skript();
  skript->antworte(dialoge::kOK, datei);
  skript->antworte(dialoge::kJa);
  f.aktion(QStringLiteral("mnuDatenimport"))->trigger();
  ASSERT_FALSE(skript->protokoll.empty());
  EXPECT_EQ(skript->protokoll.back().text, u"Die Daten wurden erfolgreich importiert") << Protokoll(*skript);
  EXPECT_EQ(f.msgFlexGrid->raster().TextMatrix(3, 2), u"U");
  EXPECT_TRUE(gHauptfensterTitel.contains(QStringLiteral("Muster GmbH")));
}
}  // namespace

namespace {
// A second import right after the first, both through the menu with the window's
// after-steps: only the first makes a daily backup, as nothing was written between.
TEST_F(FensterImportTest, ZweiterImportOhneZwischenzeitlichesSchreibenMachtKeineTagessicherung) {
  const QString datei = unterordner(QStringLiteral("Export")) + QStringLiteral("A.vel");
  skript->antworte(dialoge::kOK, datei);
  Datenexport();
  frmVelkora& f = fensterLaden();
  gDateiGeschrieben = true;  // as at the start of every run
  const auto tagessicherungen = [] { return Dateiliste(gSicherungsordner, QStringLiteral("*T.dat")); };
  const auto importieren = [&] {
    skript = &dialoge::skript();
    skript->antworte(dialoge::kOK, datei);
    skript->antworte(dialoge::kJa);
    f.aktion(QStringLiteral("mnuDatenimport"))->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(skript->protokoll.empty());
    EXPECT_EQ(skript->protokoll.back().text, u"Die Daten wurden erfolgreich importiert") << Protokoll(*skript);
  };
  importieren();
  const QStringList erste = tagessicherungen();
  ASSERT_EQ(erste.size(), 1) << "the first import of a run makes one";
  ASSERT_TRUE(QFile::remove(gSicherungsordner + erste.first()));
  // The redisplay after the import has stored the user's settings.
  ASSERT_TRUE(QFile::exists(gIniOrdner + gIniDateiname));

  importieren();
  EXPECT_TRUE(tagessicherungen().isEmpty()) << qPrintable(tagessicherungen().join(u' '));

  // A change of data in between calls for one again.
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  importieren();
  EXPECT_EQ(tagessicherungen().size(), 1);
}
}  // namespace

namespace {
// "Datenordner ändern" names the public folder only for a data folder inside it: by
// whole path components, with links resolved.
TEST_F(FensterImportTest, DatenordnerAendernNenntDenOeffentlichenOrdnerNurWennErDarinLiegt) {
  frmVelkora& f = fensterLaden();
  ASSERT_TRUE(QFile::link(ordner(), ordner() + QStringLiteral("Verweis")));
  const QString eltern = ShowPfad(ParentDir(gDatenordner), 100);
  const struct {
    QString öffentlich;
    bool darin;
  } fälle[] = {
      {ordner(), true},
      {gDatenordner, true},
      {ordner() + QStringLiteral("Verweis"), true},
      {ordner() + QStringLiteral("Verweis/Data"), true},
      {ordner() + QStringLiteral("Da"), false},      // the same characters, not a folder of the path
      {ordner() + QStringLiteral("Public"), false},  // the first 15 characters alike
      {ordner() + QStringLiteral("Data/Logs"), false},
  };
  for (const auto& fall : fälle) {
    SCOPED_TRACE(fall.öffentlich.toStdString());
    qputenv("PUBLIC", QFile::encodeName(fall.öffentlich));
    skript = &dialoge::skript();
    skript->antworte(dialoge::kNein);
    f.aktion(QStringLiteral("mnuDatenordner_ändern"))->trigger();
    ASSERT_FALSE(skript->protokoll.empty());
    const QString gezeigt =
        fall.darin ? umgebung::mitSchrägstrich(fall.öffentlich) + QStringLiteral("AppData/.../Velkora") : eltern;
    EXPECT_EQ(skript->protokoll.front().text, QStringLiteral("Aktueller Datenordner ist ") + gezeigt +
                                                  QStringLiteral(".\r\rMöchten Sie den Datenordner ändern?"));
  }
  qunsetenv("PUBLIC");
}
}  // namespace

namespace {
// The data export from the menu, with the program's own dialogs, after a start that
// left the current folder in the data folder: the save dialog opens in the user's
// documents folder.
TEST_F(FensterImportTest, DatenexportDialogOeffnetImDokumentenordner) {
  frmVelkora& f = fensterLaden();
  const QString heim = unterordner(QStringLiteral("Heim"));
  const QByteArray altesHeim = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(heim));
  const QByteArray altesXdg = qgetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CONFIG_HOME");
  QDir(heim).mkpath(QStringLiteral("Documents"));
  const QString aktuell = QDir::currentPath();
  QDir::setCurrent(gIniOrdner);
  gImportordner.clear();
  dialoge::setzeDienst(std::make_unique<dialoge::QtDienst>());
  QString ordner;
  std::function<void()> beobachten = [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(10, beobachten);
      return;
    }
    ordner = QDir(d->directory()).canonicalPath();
    d->reject();
  };
  QTimer::singleShot(10, beobachten);
  f.aktion(QStringLiteral("mnuDatenexport"))->trigger();
  skript = &dialoge::skript();
  QDir::setCurrent(aktuell);
  qputenv("HOME", altesHeim);
  if (!altesXdg.isEmpty()) qputenv("XDG_CONFIG_HOME", altesXdg);
  EXPECT_EQ(ordner.toStdString(), QDir(heim + QStringLiteral("Documents")).canonicalPath().toStdString());
  EXPECT_TRUE(Dateiliste(gSicherungsordner, QStringLiteral("*E.dat")).isEmpty()) << "cancelled: no export";
}
}  // namespace
