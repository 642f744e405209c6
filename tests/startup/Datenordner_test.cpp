/*
 * Tests the data-folder startup code: choosing a folder through a scripted dialog, copying and
 * deleting folders, the move list that decides whether old data may go, the readme beside the data
 * folder, emptying subfolders, where a folder lies from the data folder, and searching for a lost
 * data folder. Each test runs on DatenordnerTest and answers dialogs through skript. Answers are
 * queued with antworte before the call and taken in order, and skript->protokoll records every
 * prompt by kind and text. Tests steer the code under test by setting globals such as gUNCPfad,
 * gPfadVorgegeben and gDatenordnerAlt.
 */
#include "startup/Datenordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "common/Testnamen.h"
#include "common/Testumgebung.h"
#include "platform/Programmende.h"
#include "startup/Dateizugriff.h"
#include "startup/Ordner.h"
#include "startup/Start.h"

namespace {

class DatenordnerTest : public VelkoraTest {
 protected:
  // The base SetUp must run before ordnerEinrichten; the tests rely on ordner(), gDatenordner and
  // gBasisordner being ready after both.
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
  }
  // Queues an OK answer carrying the given path, which the next folder dialog takes as the chosen
  // folder.
  void ordnerAntwort(const QString& ordner) { skript->antworte(dialoge::kOK, ordner); }
  // Path of the pointer file Velkora.dat in gBasisordner. A successful search leaves it in place
  // and a reset removes it, which the search tests check.
  QString zeiger() const { return gBasisordner + QStringLiteral("Velkora.dat"); }
};

// ---- Ordner_wählen ----------------------------------------------------------------

struct Wahlfall {
  const char* name;
  const char* gewählt;  // below the temporary folder; "" = cancelled
  // An entry ending in '/' is made as a folder; any other entry is made as a file holding "x",
  // after its parent folders are made.
  QStringList dateien;  // files to create below the temporary folder first
  // Returned by gOrdnerdienste.ist_administrator while this case runs.
  bool administrator;
  const char* ergebnis;  // below the temporary folder; "" = none
  // Whether at least one prompt of kind Meldung is expected in the protocol, whatever its text.
  bool meldung;
};

class OrdnerWaehlenTest : public DatenordnerTest, public ::testing::WithParamInterface<Wahlfall> {};

TEST_P(OrdnerWaehlenTest, MachtAusDerWahlEinenDatenordner) {
  const Wahlfall& f = GetParam();
  // The files and folders are made before the dialog is answered, so Ordner_wählen sees them when
  // it judges the choice.
  for (const QString& d : f.dateien) {
    if (d.endsWith(u'/')) {
      QDir().mkpath(ordner() + d);
    } else {
      QDir().mkpath(ParentDir(ordner() + d));
      schreiben(ordner() + d, "x");
    }
  }
  // The lambda captures f by reference, which stays valid because the lambda is only called within
  // this test body.
  gOrdnerdienste.ist_administrator = [&] { return f.administrator; };
  const QString gewählt = QString::fromUtf8(f.gewählt);
  // For a cancelled choice no answer is queued at all.
  if (!gewählt.isEmpty()) ordnerAntwort(ordner() + gewählt);
  const QString ergebnis = Ordner_wählen();
  const QString erwartet = QString::fromUtf8(f.ergebnis);
  // An empty expected result means a null QString, so a cancelled or refused choice must come back
  // empty.
  EXPECT_EQ(ergebnis, erwartet.isEmpty() ? QString() : ordner() + erwartet);
  // Any Meldung counts; questions or other prompt kinds in the protocol do not.
  const bool gemeldet = std::any_of(skript->protokoll.begin(), skript->protokoll.end(),
                                    [](const dialoge::Aufforderung& a) { return a.art == dialoge::Art::Meldung; });
  EXPECT_EQ(gemeldet, f.meldung);
}

// Worked cases: choosing "Firma/Data/Logs" beside a month file gives "Firma/Data/". "Voll" holding
// a foreign file gives a message and nothing for administrators, but "Voll/Data/" for others. An
// empty "Leer" gives "Leer/Data/". A folder name containing U+4E2D is refused with a message.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, OrdnerWaehlenTest,
    ::testing::Values(
        Wahlfall{"Abgebrochen", "", {}, true, "", false},
        Wahlfall{"LogsOrdnerGibtSeinenDatenordner",
                 "Firma/Data/Logs",
                 {"Firma/Data/2603 260301 Data.dat"},
                 false,
                 "Firma/Data/",
                 false},
        Wahlfall{"BackupsOrdnerGibtSeinenDatenordner",
                 "Firma/DATA/Backups",
                 {"Firma/DATA/x.dat"},
                 true,
                 "Firma/DATA/",
                 false},
        Wahlfall{"OrdnerMitMonatsdateien", "Anderswo", {"Anderswo/2603 260301 Data.dat"}, true, "Anderswo/", false},
        Wahlfall{"FremderVollerOrdnerFuerAdministratoren", "Voll", {"Voll/brief.txt"}, true, "", true},
        Wahlfall{"FremderVollerOrdnerFuerAndere", "Voll", {"Voll/brief.txt"}, false, "Voll/Data/", false},
        Wahlfall{
            "OrdnerMitDataUnterordner", "Firma2", {"Firma2/brief.txt", "Firma2/Data/"}, true, "Firma2/Data/", false},
        Wahlfall{"LeererOrdnerBekommtData", "Leer", {"Leer/"}, true, "Leer/Data/", false},
        Wahlfall{"NichtSpeicherbarerPfad", "Ordner \u4e2d", {"Ordner \u4e2d/"}, true, "", true}),
    NachName{});

// A path in gUNCPfad is taken without any dialog: "Data/" is appended and the protocol stays
// empty.
TEST_F(DatenordnerTest, EinGetippterPfadErsetztDenDialog) {
  gUNCPfad = unterordner(QStringLiteral("Server/Freigabe"));
  EXPECT_EQ(Ordner_wählen(), gUNCPfad + QStringLiteral("Data/"));
  EXPECT_TRUE(skript->protokoll.empty());
}

// ---- copying and deleting ---------------------------------------------------------

TEST_F(DatenordnerTest, KopierenBehaeltDieDateizeitenUndWarntVorUeberschreiben) {
  const QString quelle = unterordner(QStringLiteral("Quelle"));
  const QString ziel = ordner() + QStringLiteral("Ziel/");
  schreiben(quelle + QStringLiteral("a.dat"), "eins");
  schreiben(quelle + QStringLiteral("b.dat"), "zwei");
  schreiben(quelle + QStringLiteral("c.log"), "drei");
  // An old time chosen so that a copy which did not keep the modification time would show a
  // different one.
  const QDateTime alt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5));
  {
    // The QFile is scoped so that it is closed before the copy reads the file.
    QFile f(quelle + QStringLiteral("a.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(alt, QFileDevice::FileModificationTime);
  }
  // The "*.dat" pattern leaves c.log behind, so the target ends up with exactly a.dat and b.dat.
  EXPECT_TRUE(Verzeichnis_kopieren(quelle, ziel, QStringLiteral("*.dat")));
  EXPECT_EQ(Dateiliste(ziel, QStringLiteral("*")), (QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}));
  EXPECT_EQ(Dateizeit(ziel + QStringLiteral("a.dat")), alt);
  EXPECT_EQ(lesen(ziel + QStringLiteral("b.dat")), "zwei");
  EXPECT_TRUE(skript->protokoll.empty());

  // Copying again onto the existing files still succeeds, but it raises exactly one warning for
  // the folder.
  EXPECT_TRUE(Verzeichnis_kopieren(quelle, ziel, QStringLiteral("*.dat")));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_TRUE(skript->protokoll[0].text.startsWith(QStringLiteral("Warnung: Im Ordner ")));
}

// A move's list. A user's settings file named after a user whose name Windows-1252
// cannot hold is copied and listed like any other file. A copy is whole without such a
// file (work in the new folder may remove it), not without a listed month. The old data
// may go only when the list names the employee file, the configuration and every month
// file of the old folder. A list of the earlier form (no old folder, every name in
// Windows-1252) reads as before.
TEST_F(DatenordnerTest, DieUmzugslisteNenntJedeDateiUndDieGanzenDaten) {
  const QString alt = unterordner(QStringLiteral("Alt/Data"));
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  // A settings file named with U+0142, a character outside Windows-1252, copied and listed like
  // any other file.
  const QString łukasz = QStringLiteral("IniFiles/Velkora_\u0142ukasz.ini");
  ASSERT_TRUE(QDir().mkpath(alt + QStringLiteral("IniFiles")));
  for (const QString& name : {QStringLiteral("Mitarbeiterdaten.dat"), QStringLiteral("Konfigdaten.dat"),
                              QStringLiteral("2601 260101 Data.dat"), QStringLiteral("2602 260201 Data.dat"),
                              QStringLiteral("IniFiles/Velkora_anna.ini"), łukasz})
    schreiben(alt + name, name.toUtf8());
  // The parts are built from the old data folder, its log folder and the new folder. Each part
  // carries a source, a target and a pattern, and the copy loop below uses all three.
  const QList<Umzugsteil> teile = Umzugsteile(alt, alt + QStringLiteral("Logs/"), neu);
  // The list is written before copying and written again with true after every part is copied.
  // Completeness is checked only after that second write.
  ASSERT_TRUE(Umzugsliste_schreiben(neu, QStringLiteral("k1"), teile));
  for (const Umzugsteil& t : teile) ASSERT_TRUE(Verzeichnis_kopieren(t.quelle, t.ziel, t.muster));
  ASSERT_TRUE(Umzugsliste_schreiben(neu, QStringLiteral("k1"), teile, true));
  EXPECT_EQ(lesen(neu + łukasz), łukasz.toUtf8());
  EXPECT_TRUE(Umzugsliste_vollständig(neu, QStringLiteral("k1"), alt));
  const std::optional<Umzugsherkunft> h = Umzugsliste_Herkunft(neu);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->alt, alt);
  EXPECT_EQ(h->kennung, QStringLiteral("k1"));
  // The name is listed with a leading '#' and its UTF-8 bytes percent-encoded: U+0142 is C5 82 in
  // UTF-8, which gives "%C5%82".
  EXPECT_TRUE(lesen(Umzugsliste_Datei(neu)).contains("#IniFiles/Velkora_%C5%82ukasz.ini\r\n"));
  ASSERT_TRUE(QFile::remove(neu + łukasz));
  EXPECT_TRUE(Umzugsliste_vollständig(neu, QStringLiteral("k1"), alt));
  // Moving a listed month out of the new folder makes the copy not whole. It is moved back
  // afterwards so the later checks start from a whole copy.
  ASSERT_TRUE(QFile::rename(neu + QStringLiteral("2602 260201 Data.dat"), ordner() + QStringLiteral("weg.dat")));
  EXPECT_FALSE(Umzugsliste_vollständig(neu, QStringLiteral("k1"), alt));
  ASSERT_TRUE(QFile::rename(ordner() + QStringLiteral("weg.dat"), neu + QStringLiteral("2602 260201 Data.dat")));

  // Lists of the earlier form, each line "size|name": whole only with the employee file,
  // the configuration and both months.
  const auto zeile = [&](const QString& name) {
    // A line in the earlier form: the file's size in the old folder, '|', its Latin-1 name, then
    // CRLF.
    return QByteArray::number(QFileInfo(alt + name).size()) + '|' + name.toLatin1() + "\r\n";
  };
  const QByteArray alle = zeile(QStringLiteral("Mitarbeiterdaten.dat")) + zeile(QStringLiteral("Konfigdaten.dat")) +
                          zeile(QStringLiteral("2601 260101 Data.dat")) + zeile(QStringLiteral("2602 260201 Data.dat"));
  struct Fall {
    const char* name;
    QByteArray zeilen;
    bool ganz;
  };
  const Fall fälle[] = {
      {"every file", alle, true},
      {"an empty list", QByteArray(), false},
      {"one file", zeile(QStringLiteral("Mitarbeiterdaten.dat")), false},
      {"a month lacking", QByteArray(alle).replace(zeile(QStringLiteral("2602 260201 Data.dat")), ""), false},
      {"the configuration lacking", QByteArray(alle).replace(zeile(QStringLiteral("Konfigdaten.dat")), ""), false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // An earlier-form list is the header line, the key line, then the entries. The key k2 matches
    // the one passed below, so only the entries decide the result.
    schreiben(Umzugsliste_Datei(neu), "[VelkoraUmzug]\r\nk2\r\n" + f.zeilen);
    EXPECT_EQ(Umzugsliste_vollständig(neu, QStringLiteral("k2"), alt), f.ganz);
    // An earlier-form list carries no old folder, so no origin can be read from it.
    EXPECT_FALSE(Umzugsliste_Herkunft(neu));
  }
  schreiben(Umzugsliste_Datei(neu), "[VelkoraUmzug]\r\nk2\r\n" + alle);
  // With all four earlier-form lines in the list, the reversal reports the list and counts four
  // removals, one per line.
  const Rücknahme r = Umzug_zurücknehmen(neu, QStringLiteral("k2"));
  EXPECT_TRUE(r.liste);
  EXPECT_EQ(r.entfernt, 4);
}

// Work done in the new folder after the copy leaves it whole: files rewritten, grown or
// shrunk, a month replaced by a newer version, backups, logbooks and settings removed by
// housekeeping. A master file or a listed month gone in every version, or only an older
// version of it there, leaves it not whole.
TEST_F(DatenordnerTest, SpaetereArbeitImNeuenOrdnerLaesstDieKopieGanz) {
  const QString alt = unterordner(QStringLiteral("Alt/Data"));
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  for (const QString& name :
       {QStringLiteral("Mitarbeiterdaten.dat"), QStringLiteral("Konfigdaten.dat"), QStringLiteral("Feiertage.dat"),
        QStringLiteral("2601 260101 Data.dat"), QStringLiteral("2602 260201 Data.dat"),
        QStringLiteral("Backups/260201 0900 T.dat"), QStringLiteral("Logs/2602 Velkora.log")}) {
    // Backups and Logs subfolders are made first so their files can be written.
    QDir().mkpath(QFileInfo(alt + name).absolutePath());
    schreiben(alt + name, name.toUtf8());
  }
  // The parts are computed once from the old folder and reused by every case.
  const QList<Umzugsteil> teile = Umzugsteile(alt, alt + QStringLiteral("Logs/"), neu);
  struct Fall {
    const char* name;
    std::function<void()> arbeit;
    bool ganz;
  };
  const Fall fälle[] = {
      {"nothing done", [] {}, true},
      {"a month and the configuration rewritten longer, the employee file shorter",
       [&] {
         schreiben(neu + QStringLiteral("2601 260101 Data.dat"), "viel mehr als vorher\r\n");
         schreiben(neu + QStringLiteral("Konfigdaten.dat"), "ganz andere Einstellungen\r\n");
         schreiben(neu + QStringLiteral("Mitarbeiterdaten.dat"), "x");
       },
       true},
      {"a month replaced by a newer version",
       [&] {
         // The same month key 2602 with the later date 260315 counts as a newer version of the
         // listed 260201.
         ASSERT_TRUE(
             QFile::rename(neu + QStringLiteral("2602 260201 Data.dat"), neu + QStringLiteral("2602 260315 Data.dat")));
       },
       true},
      {"a backup, a logbook and a master file of display removed",
       [&] {
         ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Backups/260201 0900 T.dat")));
         ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Logs/2602 Velkora.log")));
         ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Feiertage.dat")));
       },
       true},
      {"a month gone", [&] { ASSERT_TRUE(QFile::remove(neu + QStringLiteral("2602 260201 Data.dat"))); }, false},
      {"only an older version of a month",
       [&] {
         // The date 260115 is earlier than the listed 260201, so only an older version remains.
         ASSERT_TRUE(
             QFile::rename(neu + QStringLiteral("2602 260201 Data.dat"), neu + QStringLiteral("2602 260115 Data.dat")));
       },
       false},
      {"a version of another month in its place",
       [&] {
         // The key changes from 2602 to 2603, so nothing of the listed month is left.
         ASSERT_TRUE(
             QFile::rename(neu + QStringLiteral("2602 260201 Data.dat"), neu + QStringLiteral("2603 260301 Data.dat")));
       },
       false},
      {"the configuration gone", [&] { ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Konfigdaten.dat"))); }, false},
      {"the employee file a folder",
       [&] {
         ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Mitarbeiterdaten.dat")));
         ASSERT_TRUE(QDir().mkpath(neu + QStringLiteral("Mitarbeiterdaten.dat")));
       },
       false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // Each case changes the new folder, so it is rebuilt from scratch: removed, listed, copied,
    // then listed again.
    QDir(ordner() + QStringLiteral("Neu")).removeRecursively();
    ASSERT_TRUE(Umzugsliste_schreiben(neu, QStringLiteral("k1"), teile));
    for (const Umzugsteil& t : teile) ASSERT_TRUE(Verzeichnis_kopieren(t.quelle, t.ziel, t.muster));
    ASSERT_TRUE(Umzugsliste_schreiben(neu, QStringLiteral("k1"), teile, true));
    f.arbeit();
    EXPECT_EQ(Umzugsliste_vollständig(neu, QStringLiteral("k1"), alt), f.ganz);
  }
}

// The readme is expected in ordner(), not inside gDatenordner.
TEST_F(DatenordnerTest, LiesmichdateiLiegtNebenDemDatenordner) {
  Liesmichdatei_schreiben(gDatenordner);
  EXPECT_EQ(lesen(ordner() + QStringLiteral("Lies mich - Velkora.txt")),
            QByteArray("\r\n\r\n\r\n\tDieser Ordner enth\xe4lt die Daten des Programms\r\n"
                       "\tVelkora. Nehmen Sie in diesem Ord-\r\n"
                       "\tner keine \xc4nderungen vor. Jede \xc4nderung kann die\r\n"
                       "\tFunktionsf\xe4higkeit des Programms beeintr\xe4\x63htigen.\r\n"));
  // Deleting the data folder also removes the readme that lies beside it.
  Verzeichnis_löschen(gDatenordner, QStringLiteral("*.dat"));
  EXPECT_FALSE(QFile::exists(ordner() + QStringLiteral("Lies mich - Velkora.txt")));
}

// A folder that does not exist counts as empty, and a subfolder alone makes a folder not empty.
TEST_F(DatenordnerTest, OrdnerLeerErkenntDateienUndUnterordner) {
  const QString o = unterordner(QStringLiteral("Pruef"));
  EXPECT_TRUE(Check_ob_Ordner_leer(o));
  EXPECT_TRUE(Check_ob_Ordner_leer(o + QStringLiteral("gibtsnicht/")));
  QDir().mkpath(o + QStringLiteral("unter"));
  EXPECT_FALSE(Check_ob_Ordner_leer(o));
}

// ---- Datenverzeichnis_suchen ------------------------------------------------------

TEST_F(DatenordnerTest, SuchenFindetDenGewaehltenOrdnerUndSchreibtDenZeiger) {
  // A month file marks this folder as holding data. The queued answers are Ja to the question to
  // search, then OK with this folder.
  const QString gefunden = unterordner(QStringLiteral("Neu/Data"));
  schreiben(gefunden + QStringLiteral("2603 260301 Data.dat"), "x");
  gDatenordnerAlt = gDatenordner;
  skript->antworte(dialoge::kJa);
  ordnerAntwort(gefunden);
  Datenverzeichnis_suchen();
  EXPECT_EQ(gDatenordner, gefunden);
  EXPECT_EQ(gLogordner, gefunden + QStringLiteral("Logs/"));
  // Once a folder is found, the pending old folder is cleared and the log folder follows the new
  // data folder.
  EXPECT_EQ(gDatenordnerAlt, u"");
  EXPECT_TRUE(QFile::exists(zeiger()));
}

TEST_F(DatenordnerTest, SuchenMitNeinEndetNachDerRueckfrage) {
  // With both answers Nein, the third prompt announcing the end takes no queued answer, and the
  // search must end the program.
  skript->antworte(dialoge::kNein);  // no search
  skript->antworte(dialoge::kNein);  // no reset
  ERWARTE_PROGRAMMENDE(Datenverzeichnis_suchen());
  ASSERT_EQ(skript->protokoll.size(), 3u);
  EXPECT_TRUE(
      skript->protokoll[0].text.startsWith(QStringLiteral("Die An-/Abwesenheitsdaten wurden nicht im Ordner ")));
  EXPECT_EQ(skript->protokoll[1].text,
            u"Keine An-/Abwesenheitsdaten gefunden. Möchten Sie auf den Ausgangszustand zurücksetzen?");
  EXPECT_EQ(skript->protokoll[2].text, u"Das Programm wird beendet");
}

TEST_F(DatenordnerTest, SuchenAufEinemVorgegebenenOrdnerFragtNichtNachDemZuruecksetzen) {
  // With a given path, the reset question is skipped, so one Nein leads straight to the closing
  // prompt.
  gPfadVorgegeben = true;
  skript->antworte(dialoge::kNein);
  ERWARTE_PROGRAMMENDE(Datenverzeichnis_suchen());
  ASSERT_EQ(skript->protokoll.size(), 2u);
  EXPECT_EQ(skript->protokoll[1].text, u"Das Programm wird beendet");
}

TEST_F(DatenordnerTest, ZuruecksetzenLoeschtDenZeigerOhneAnstehendenWechsel) {
  // The pointer exists beforehand and gDatenordnerAlt is not set. Nein to searching and Ja to
  // resetting must clear gDatenordner and remove the pointer.
  schreiben(zeiger(), "x");
  skript->antworte(dialoge::kNein);
  skript->antworte(dialoge::kJa);
  Datenverzeichnis_suchen();
  EXPECT_EQ(gDatenordner, u"");
  EXPECT_FALSE(QFile::exists(zeiger()));
}

}  // namespace

namespace {

// ---- Unterordner_leeren, Lage_zum_Datenordner ---------------------------------------

QByteArray Inhalt(const QString& pfad) {
  // A file that cannot be opened reads as empty, so a removed link target fails the "kanarie"
  // comparisons below.
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder emptied by name: its matching files go (a link among them as a link), the
// rest and the folder it lies in stay, and the folder goes once empty. A link in the
// folder's place is left, with the files it points to, and reported by its path; a link
// higher up the path is followed.
TEST_F(DatenordnerTest, EinUnterordnerWirdNurUnterSeinemNamenGeleert) {
  const QString daten = unterordner(QStringLiteral("Ablage/Data"));
  const QString anderswo = unterordner(QStringLiteral("Anderswo"));
  schreiben(anderswo + QStringLiteral("a.dat"), "kanarie");
  schreiben(anderswo + QStringLiteral("b.log"), "kanarie");

  // A plain folder, with a link to a file elsewhere among its files.
  const QString backups = unterordner(QStringLiteral("Ablage/Data/Backups"));
  schreiben(backups + QStringLiteral("1.dat"), "x");
  schreiben(backups + QStringLiteral("2.txt"), "x");
  // A link among the matching files points to a file outside the folder. Only the link may go; its
  // target must keep its content.
  ASSERT_TRUE(QFile::link(anderswo + QStringLiteral("a.dat"), backups + QStringLiteral("3.dat")));
  EXPECT_TRUE(Unterordner_leeren(backups, QStringLiteral("*.dat")));
  // QDir::System is included so that a link whose target is gone would still be listed.
  EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("2.txt")});
  EXPECT_EQ(Inhalt(anderswo + QStringLiteral("a.dat")), "kanarie");
  QFile::remove(backups + QStringLiteral("2.txt"));
  // Once only matching files are left, emptying also removes the folder itself.
  EXPECT_TRUE(Unterordner_leeren(backups, QStringLiteral("*.dat")));
  EXPECT_FALSE(QFileInfo::exists(backups));
  EXPECT_TRUE(Verweismeldungen_abholen().isEmpty());

  // A link in the place of the folder.
  ASSERT_TRUE(QFile::link(anderswo.chopped(1), daten + QStringLiteral("Logs")));
  // A link in the folder's place makes emptying fail. The link and the files behind it stay, and
  // one message naming the path is collected.
  EXPECT_FALSE(Unterordner_leeren(daten + QStringLiteral("Logs/"), QStringLiteral("*")));
  EXPECT_TRUE(QFileInfo(daten + QStringLiteral("Logs")).isSymLink());
  EXPECT_EQ(Inhalt(anderswo + QStringLiteral("a.dat")), "kanarie");
  EXPECT_EQ(Inhalt(anderswo + QStringLiteral("b.log")), "kanarie");
  EXPECT_EQ(Verweismeldungen_abholen(),
            QStringList{QStringLiteral("Der Ordner ") + ShowPfad(daten + QStringLiteral("Logs"), 100) +
                        QStringLiteral(" ist ein Verweis und wurde nicht gelöscht")});

  // A link higher up: the folder below it is emptied.
  const QString echt = unterordner(QStringLiteral("Echt/Logs"));
  schreiben(echt + QStringLiteral("2603 Velkora.log"), "x");
  // Weg leads to Echt, so emptying "Weg/Logs/" must remove the real Echt/Logs.
  ASSERT_TRUE(QFile::link(ordner() + QStringLiteral("Echt"), ordner() + QStringLiteral("Weg")));
  EXPECT_TRUE(Unterordner_leeren(ordner() + QStringLiteral("Weg/Logs/"), QStringLiteral("*.log")));
  EXPECT_FALSE(QFileInfo::exists(echt));
}

// Where a folder lies from the data folder goes by the folders themselves: another
// name for the same folder is the same folder.
TEST_F(DatenordnerTest, DieLageZumDatenordnerGehtNachDenOrdnernSelbst) {
  const QString daten = unterordner(QStringLiteral("Ablage/Data"));
  unterordner(QStringLiteral("Ablage/Data/Backups"));
  unterordner(QStringLiteral("Neu"));
  // Verweis names Ablage/Data and Oben names Ablage, giving other names for the same folders.
  ASSERT_TRUE(QFile::link(daten.chopped(1), ordner() + QStringLiteral("Verweis")));
  ASSERT_TRUE(QFile::link(ordner() + QStringLiteral("Ablage"), ordner() + QStringLiteral("Oben")));
  // Worked cases: "Oben/Data" is the data folder reached through another name, so it counts as the
  // same folder. "Ablage/Data2/" shares the text prefix "Ablage/Data" but is a separate folder,
  // and "/" lies above everything.
  const struct {
    QString ordner;
    Ordnerlage lage;
  } fälle[] = {
      {daten, Ordnerlage::Gleich},
      {ordner() + QStringLiteral("Verweis/"), Ordnerlage::Gleich},
      {ordner() + QStringLiteral("Oben/Data"), Ordnerlage::Gleich},
      {daten + QStringLiteral("Backups/"), Ordnerlage::Darin},
      {ordner() + QStringLiteral("Verweis/Backups/"), Ordnerlage::Darin},
      {daten + QStringLiteral("Neu/Data/"), Ordnerlage::Darin},
      {ordner() + QStringLiteral("Ablage/"), Ordnerlage::Darüber},
      {ordner() + QStringLiteral("Oben/"), Ordnerlage::Darüber},
      {QStringLiteral("/"), Ordnerlage::Darüber},
      {ordner() + QStringLiteral("Neu/"), Ordnerlage::Getrennt},
      {ordner() + QStringLiteral("Neu/Data/"), Ordnerlage::Getrennt},
      {ordner() + QStringLiteral("Ablage/Data2/"), Ordnerlage::Getrennt},
  };
  // Compared as int so that a failure prints plain numbers, with the folder streamed alongside.
  for (const auto& f : fälle)
    EXPECT_EQ(static_cast<int>(Lage_zum_Datenordner(f.ordner, daten)), static_cast<int>(f.lage))
        << qPrintable(f.ordner);
}

}  // namespace
