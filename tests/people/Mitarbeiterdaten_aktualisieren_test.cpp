/*
 * Checks what pressing the editor's apply button writes: the employee list, user renames carried
 * into month and overtime files, deletions with their absence lines, display rights and display
 * groups, and the administrator logbook. The Anwenden fixture stores five rows through leute,
 * which writes the list under the master-data locks and reads it back, so the editor opens on data
 * that matches the file. monat writes a coded month file, and logbook pulls out the administrator
 * lines. Each test opens the editor, changes records through satz or the input boxes, calls
 * anwenden, then compares files, logbook and scripted prompts.
 */
#include "people/Mitarbeiterdaten_aktualisieren.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/Testnamen.h"
#include "people/Mitarbeitereditor.h"
#include "startup/Dateizugriff.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Erfassungsdaten.h"
#include "store/Stammdatenstand.h"

namespace {

// Month 2603 of the tests' window and its today's-version name.
const QString kHeute = QStringLiteral("2603 260310 Data.dat");

class Anwenden : public Mitarbeitereditor {
 protected:
  void SetUp() override {
    Mitarbeitereditor::SetUp();
    gSFTexte = QStringList{QString(), QStringLiteral("U"), QStringLiteral("Löschen")};
    // Rows with an empty user name get no dates or vacation, as the heading "Team" does. Row
    // numbers start at 1: Team 1, kl 2, klm 3, anna 4, bert 5, so satz(6) is the first free row.
    leute({{QStringLiteral("Team"), QString()},
           {QStringLiteral("Klein Karl"), QStringLiteral("kl")},
           {QStringLiteral("Klemm Maria"), QStringLiteral("klm")},
           {QStringLiteral("Anders Anna"), QStringLiteral("anna")},
           {QStringLiteral("Berg Bert"), QStringLiteral("bert")}});
  }

  // Sizes the tables to l.size() and fills entries 1 to l.size(). Each person gets entry 000000,
  // exit 999999 and the same vacation and special-leave strings. Any other test's earlier contents
  // are replaced.
  static void leute(const QList<std::pair<QString, QString>>& l) {
    Mitarbeitertabelle_dimensionieren(static_cast<int>(l.size()));
    for (int i = 1; i <= l.size(); ++i) {
      const bool person = !l[i - 1].second.isEmpty();
      gMitarbeiterNamen[i] = l[i - 1].first;
      gBenutzerIDs[i] = l[i - 1].second;
      gEintrittsdaten[i] = person ? QStringLiteral("000000") : QString();
      gAustrittsdaten[i] = person ? QStringLiteral("999999") : QString();
      gUrlaubsdaten[i] = person ? QStringLiteral("000,0:030,0:030,0:000,0:000,0") : QString();
      gSonderurlaubsanspruch[i] = person ? QStringLiteral("000,0") : QString();
    }
    // Writing needs the master-data locks. The ASSERT only ends this helper, so a failed write
    // still lets the calling test run on.
    ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
    Mitarbeiterdaten_lesen();
  }

  static void monat(const QString& name, const QStringList& rest) {
    // A month file starts with "[" plus the first four characters of the name, so "2603 260301
    // Data.dat" gives "[2603]". Then come kKennzeile and "NoEx:NoEx", and the data lines follow.
    QStringList z{QStringLiteral("[") + name.left(4) + u']', kKennzeile, QStringLiteral("NoEx:NoEx")};
    z << rest;
    schreiben(gDatenordner + name, kodiert(z));
    // Drops any cached month contents so the editor reads the file just written.
    Erfassungsdaten_Cache_verwerfen();
  }
  static QStringList dateien() { return QDir(gDatenordner).entryList(QDir::Files, QDir::Name); }
  // The administrator lines of this month's logbook, without date, time and user.
  static QStringList logbuch(const QString& name = QStringLiteral("2603 Velkora.log")) {
    QStringList r;
    // A month with no logbook yet gives an empty list rather than a read error.
    if (!QFile::exists(gLogordner + name)) return r;
    for (const QString& z : dekodierteZeilen(gLogordner + name)) {
      const qsizetype p = z.indexOf(QStringLiteral("Admin|"));
      // "Admin|" is six characters, so mid(p + 6) keeps only the text after the marker.
      if (p >= 0) r << z.mid(p + 6);
    }
    return r;
  }
  // Changes a record and applies with the button.
  void anwenden() {
    // A disabled QPushButton ignores clicks. Enabling it first lets the click reach the handler
    // even when satz changed a record without going through an input box.
    editor->cmdAuswahl[6]->setEnabled(true);
    QTest::mouseClick(editor->cmdAuswahl[6], Qt::LeftButton);
  }
  // Gives a reference into the editor's own records, so an assignment changes what apply will
  // write.
  Zeilensatz& satz(int i) { return editor->Zeilen[static_cast<size_t>(i)]; }
};

// An apply with nothing changed disables the button. It leaves the data folder, the list's
// timestamp, the backup folder and the logbook as they were.
TEST_F(Anwenden, OhneAenderungWirdNichtsGeschrieben) {
  const QStringList vorher = dateien();
  const QDateTime zeit = Dateizeit(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  frmMitarbeiter& f = öffnen();
  anwenden();
  EXPECT_FALSE(f.cmdAuswahl[6]->isEnabled());
  EXPECT_EQ(dateien(), vorher);
  EXPECT_EQ(Dateizeit(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), zeit);
  EXPECT_TRUE(QDir(gSicherungsordner).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(logbuch().isEmpty());
}

// Bert has no absence lines, so removing him asks nothing. Row 6 is filled by hand with the same
// dates and vacation as the seeded persons.
TEST_F(Anwenden, NeueGeaenderteUndEntfernteMitarbeiterWerdenProtokolliert) {
  frmMitarbeiter& f = öffnen();
  satz(4).Name = QStringLiteral("Anders Anne");  // changed
  satz(5) = Zeilensatz{};                        // removed, no absences
  satz(6).Name = QStringLiteral("Neu Nina");
  satz(6).BenutzerID = QStringLiteral("nina");
  satz(6).Von = QStringLiteral("000000");
  satz(6).Bis = QStringLiteral("999999");
  satz(6).Urlaubsdaten = QStringLiteral("000,0:030,0:030,0:000,0:000,0");
  satz(6).Sonderurlaub = QStringLiteral("000,0");
  // Refreshes the page from the records changed through satz before applying.
  f.Anzeige_aktualisieren();
  anwenden();
  EXPECT_TRUE(skript->texte().empty());
  EXPECT_EQ(gMitarbeiterNamen,
            (QStringList{QString(), QStringLiteral("Team"), QStringLiteral("Klein Karl"), QStringLiteral("Klemm Maria"),
                         QStringLiteral("Anders Anne"), QStringLiteral("Neu Nina")}));
  // The common part of each logged record: entry, exit, the five vacation fields, special leave,
  // then name and user name.
  const QString e = QStringLiteral("000000:999999:000,0:030,0:030,0:000,0:000,0:000,0:");
  // The logbook gives a change as a "from" line for the old record and an "auf" line for the new
  // one. The deletion stands between them, and the new employee comes last.
  EXPECT_EQ(logbuch(),
            (QStringList{QStringLiteral("Mitarbeiter geändert von: ") + e + QStringLiteral("Anders Anna:anna"),
                         QStringLiteral("Mitarbeiter gelöscht: ") + e + QStringLiteral("Berg Bert:bert"),
                         QStringLiteral("Mitarbeiter geändert auf: ") + e + QStringLiteral("Anders Anne:anna"),
                         QStringLiteral("Mitarbeiter neu: ") + e + QStringLiteral("Neu Nina:nina")}));
  // The apply writes a single backup.
  EXPECT_EQ(QDir(gSicherungsordner).entryList(QDir::Files).size(), 1);
}

TEST_F(Anwenden, UmbenennenReichtInJedenMonatInJederSchreibweise) {
  // The month holds kl as "KL" and "kL" and also has klm, a longer name that starts with kl. Only
  // exact matches of kl, in any case, are renamed.
  monat(QStringLiteral("2603 260301 Data.dat"),
        {QStringLiteral("A:KL:") + tage(QStringLiteral("1")), QStringLiteral("A:klm:") + tage(QStringLiteral("11")),
         QStringLiteral("K:kL:01-01:Arzt"), QStringLiteral("A:anna:") + tage(QStringLiteral(" 1"))});
  monat(QStringLiteral("2604 260301 Data.dat"), {QStringLiteral("A:anna:") + tage(QStringLiteral("1"))});
  const QDateTime april = Dateizeit(gDatenordner + QStringLiteral("2604 260301 Data.dat"));
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  EXPECT_EQ(gBenutzerIDs[2], QStringLiteral("Kl2"));
  // After the apply the record's loaded user name equals the new one.
  EXPECT_EQ(satz(2).BenutzerIDAlt, QStringLiteral("Kl2"));
  // The month becomes today's version; the other month keeps its file and stamp.
  EXPECT_EQ(dateien().filter(QStringLiteral("Data.dat")),
            (QStringList{kHeute, QStringLiteral("2604 260301 Data.dat")}));
  EXPECT_EQ(Dateizeit(gDatenordner + QStringLiteral("2604 260301 Data.dat")), april);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + kHeute).mid(3),
            (QStringList{QStringLiteral("A:Kl2:") + tage(QStringLiteral("1")),
                         QStringLiteral("A:klm:") + tage(QStringLiteral("11")), QStringLiteral("K:Kl2:01-01:Arzt"),
                         QStringLiteral("A:anna:") + tage(QStringLiteral(" 1"))}));
  EXPECT_EQ(logbuch(), QStringList{QStringLiteral("Mitarbeiter umbenannt - kl auf Kl2")});
  // The rename leaves no lock file behind in the data folder.
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
}

// A month whose last line was cut inside its codes (another user's) is not rewritten
// without it in silence: the rename reports it as a read does, after the day's "F"
// backup that keeps the month as it was, and keeps every other line.
TEST_F(Anwenden, UmbenennenMeldetEineAbgeschnitteneLetzteZeile) {
  const QString name = QStringLiteral("2603 260301 Data.dat");
  monat(name,
        {QStringLiteral("A:kl:") + tage(QStringLiteral("1")), QStringLiteral("A:anna:") + tage(QStringLiteral("11"))});
  // The first 16 bytes of a coded line for bert form the cut last line. The intact lines before it
  // keep their codes.
  const QByteArray geschnitten = kodiert({QStringLiteral("A:bert:") + tage(QStringLiteral("1111"))}).left(16);
  schreiben(gDatenordner + name, lesen(gDatenordner + name) + geschnitten);
  const QByteArray vorher = lesen(gDatenordner + name);
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  EXPECT_EQ(gBenutzerIDs[2], QStringLiteral("Kl2"));
  EXPECT_EQ(dekodierteZeilen(gDatenordner + kHeute).mid(3),
            (QStringList{QStringLiteral("A:Kl2:") + tage(QStringLiteral("1")),
                         QStringLiteral("A:anna:") + tage(QStringLiteral("11"))}));
  // The rewritten month ends on a complete CRLF line, and the cut bytes are not carried over.
  EXPECT_TRUE(lesen(gDatenordner + kHeute).endsWith("\r\n"));
  // The faulty-data line is logged before the rename line.
  EXPECT_EQ(logbuch(), (QStringList{QStringLiteral("Fehlerhafte Daten erkannt in Monat 03.2026 bei bert"),
                                    QStringLiteral("Mitarbeiter umbenannt - kl auf Kl2")}));
  const QStringList f_backups = Dateiliste(gSicherungsordner, gHeuteText + QStringLiteral("*F.dat"));
  ASSERT_EQ(f_backups.size(), 1);
  // The backup holds the month with its cut line as it stood.
  EXPECT_TRUE(lesen(gSicherungsordner + f_backups[0]).contains(vorher.right(16)));
}

TEST_F(Anwenden, UeberstundenabschnitteFolgenIhremBenutzer) {
  // Only the second field of a user header is a user name. "[1|KL|Klein]" is renamed, while
  // "[2|anna|kl]" (kl in the third field) and "[3|klm]" stay.
  QStringList ü{QStringLiteral("[UStunden]"),
                QStringLiteral("x"),
                QStringLiteral("x"),
                QStringLiteral("x"),
                QStringLiteral("x"),
                QStringLiteral("[UStdDaten]"),
                QStringLiteral("2026"),
                QStringLiteral("[1|KL|Klein]"),
                QStringLiteral("01.03.26|2,5"),
                QStringLiteral("[2|anna|kl]"),
                QStringLiteral("[3|klm]")};
  schreiben(gDatenordner + QStringLiteral("ÜStunden 2026.dat"), kodiert(ü));
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  ü[7] = QStringLiteral("[1|Kl2|Klein]");
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("ÜStunden 2026.dat")), ü);
  // The overtime rename is logged once, in the overtime logbook of month 2603.
  const QStringList log = dekodierteZeilen(gLogordner + QStringLiteral("2603 ÜStunden.log"));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].endsWith(QStringLiteral("Mitarbeiter umbenannt - kl auf Kl2"))) << log[0].toStdString();
}

// A rename that stalled until another start took the step's locks over (and undid the
// step) renames no user in the overtime files any more, and says nothing of it in the
// overtime logbook.
TEST_F(Anwenden, UeberstundenBleibenWennDerSchrittSeineSperrenVerlor) {
  const QByteArray vorher = kodiert({QStringLiteral("[UStunden]"), QStringLiteral("x"), QStringLiteral("x"),
                                     QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("[UStdDaten]"),
                                     QStringLiteral("2026"), QStringLiteral("[1|kl|Klein]")});
  const QString überstunden = gDatenordner + QStringLiteral("ÜStunden 2026.dat");
  schreiben(überstunden, vorher);
  bool übernommen = false;
  // The hook runs before each guarded file step. On its first call for the overtime file it
  // overwrites every hidden "~*.vklock" in the data folder with kFremdeSperre, so the step finds
  // its locks held by another start.
  gVorDerWache = [&](const QString& pfad) {
    if (übernommen || !pfad.endsWith(QStringLiteral("ÜStunden 2026.dat"))) return;
    übernommen = true;
    for (const QString& m : QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      schreiben(gDatenordner + m, kFremdeSperre);
  };
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  // Cleared so that no later code calls the hook, which refers to this test's locals.
  gVorDerWache = nullptr;
  EXPECT_TRUE(übernommen);
  EXPECT_EQ(lesen(überstunden), vorher);
  EXPECT_FALSE(QFile::exists(gLogordner + QStringLiteral("2603 ÜStunden.log")));
}

TEST_F(Anwenden, UeberstundenkoepfeWerdenGelesenWieDieUebersichtSieLiest) {
  // A header without a field 2 names nobody; an empty line of the other program's
  // file stays an empty line.
  QStringList ü{QStringLiteral("[UStunden]"),
                QString(),
                QString(),
                QString(),
                QString(),
                QStringLiteral("[UStdDaten]"),
                QStringLiteral("2027"),
                QStringLiteral("[1|kl]"),
                QString(),
                QStringLiteral("[2|Kl||]"),
                QStringLiteral("U5")};
  schreiben(gDatenordner + QStringLiteral("ÜStunden 2027.dat"), kodiert(ü.mid(0, 8)) + "\r\n" + kodiert(ü.mid(9)));
  frmMitarbeiter& f = öffnen();
  eingeben(f.txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  ü[9] = QStringLiteral("[2|Kl2||]");
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("ÜStunden 2027.dat")), ü);
}

// One rename case, where an empty row field leaves that row's user name as loaded.
struct Konfliktfall {
  const char* name;
  // Row 2 (kl) and row 4 (anna) get new user names; row 5 is bert.
  QString zeile2, zeile4, zeile5;
  QString meldung;  // empty: accepted
};

class Konflikt : public Anwenden, public ::testing::WithParamInterface<Konfliktfall> {};

TEST_P(Konflikt, UmbenennungenDieZweiMitarbeiterVereinenWuerdenWerdenAbgelehnt) {
  const Konfliktfall fall = GetParam();
  monat(QStringLiteral("2603 260301 Data.dat"), {QStringLiteral("A:anna:") + tage(QStringLiteral("1")),
                                                 QStringLiteral("A:bert:") + tage(QStringLiteral("11"))});
  // Used to prove that a refused case leaves the employee file byte for byte as it was.
  const QByteArray vorher = lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  öffnen();
  if (!fall.zeile2.isEmpty()) satz(2).BenutzerID = fall.zeile2;
  if (!fall.zeile4.isEmpty()) satz(4).BenutzerID = fall.zeile4;
  if (!fall.zeile5.isEmpty()) satz(5).BenutzerID = fall.zeile5;
  editor->Anzeige_aktualisieren();
  anwenden();
  // On a refusal only the one message appears, nothing is written, anna keeps row 4 and the button
  // stays enabled to retry. An accepted case disables the button.
  if (!fall.meldung.isEmpty()) {
    EXPECT_EQ(skript->texte(), std::vector<QString>{fall.meldung});
    EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), vorher);
    EXPECT_EQ(gBenutzerIDs[4], QStringLiteral("anna"));
    EXPECT_TRUE(editor->cmdAuswahl[6]->isEnabled());
  } else {
    EXPECT_TRUE(skript->texte().empty());
    EXPECT_FALSE(editor->cmdAuswahl[6]->isEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Konflikt,
    ::testing::Values(
        // anna -> Bert above bert -> carl: in the files both would end up as carl.
        Konfliktfall{"NachUntenInAnderemFall",
                     {},
                     QStringLiteral("Bert"),
                     QStringLiteral("carl"),
                     QStringLiteral("Ändern des Mitarbeiter-/Benutzernamens von anna auf bert nicht möglich, da bert "
                                    "bereits existiert.")},
        Konfliktfall{"NachUnten",
                     {},
                     QStringLiteral("bert"),
                     QStringLiteral("carl"),
                     QStringLiteral("Ändern des Mitarbeiter-/Benutzernamens von anna auf bert nicht möglich, da bert "
                                    "bereits existiert.")},
        // anna -> dora above bert -> anna: row 5 takes the name row 4 gives up.
        Konfliktfall{"FreigegebenVonOben", {}, QStringLiteral("dora"), QStringLiteral("ANNA"), {}},
        // kl -> anna above anna -> dora: a row may not take the name of a later one.
        Konfliktfall{"VonUntenGenommen",
                     QStringLiteral("anna"),
                     QStringLiteral("dora"),
                     {},
                     QStringLiteral("Ändern des Mitarbeiter-/Benutzernamens von kl auf anna nicht möglich, da anna "
                                    "bereits existiert.")},
        Konfliktfall{"Tausch", {}, QStringLiteral("BERT"), QStringLiteral("anna"), {}}),
    NachName{});

TEST_F(Anwenden, KetteWeiterUntenWirdInZeilenfolgeAusgefuehrt) {
  monat(QStringLiteral("2603 260301 Data.dat"), {QStringLiteral("A:anna:") + tage(QStringLiteral("1")),
                                                 QStringLiteral("A:bert:") + tage(QStringLiteral("11"))});
  öffnen();
  // bert -> carl in row 5 and anna -> bert in row 4 would clash; moved so bert goes first.
  std::swap(satz(4), satz(5));
  satz(4).BenutzerID = QStringLiteral("carl");
  satz(5).BenutzerID = QStringLiteral("Bert");
  editor->Anzeige_aktualisieren();
  anwenden();
  EXPECT_TRUE(skript->texte().empty());
  // The month's anna line becomes "Bert" and its bert line becomes "carl", each in its original
  // position.
  EXPECT_EQ(dekodierteZeilen(gDatenordner + kHeute).mid(3),
            (QStringList{QStringLiteral("A:Bert:") + tage(QStringLiteral("1")),
                         QStringLiteral("A:carl:") + tage(QStringLiteral("11"))}));
}

TEST_F(Anwenden, TauschBeruehrtKeinenMonat) {
  monat(QStringLiteral("2603 260301 Data.dat"), {QStringLiteral("A:anna:") + tage(QStringLiteral("1"))});
  öffnen();
  satz(4).BenutzerID = QStringLiteral("bert");
  satz(5).BenutzerID = QStringLiteral("anna");
  editor->Anzeige_aktualisieren();
  anwenden();
  // A swap rewrites no month: the only month file keeps its name and is not turned into today's
  // version.
  EXPECT_EQ(dateien().filter(QStringLiteral("Data.dat")), QStringList{QStringLiteral("2603 260301 Data.dat")});
  const QStringList log = logbuch();
  // The swap line comes first, followed by a "from" line and an "auf" line for each of the two
  // records: 1 + 2 × 2 = 5 lines.
  ASSERT_EQ(log.size(), 5);
  EXPECT_EQ(log[0], QStringLiteral("Überkreuz-Tausch Mitarbeiter-/Benutzername anna mit bert"));
  EXPECT_TRUE(log[1].startsWith(QStringLiteral("Mitarbeiter geändert von: ")));
  EXPECT_TRUE(log[3].startsWith(QStringLiteral("Mitarbeiter geändert auf: ")));
}

TEST_F(Anwenden, EntfernenVonMitarbeiternMitAbwesenheitenFragtEinmalUndTilgtIhreZeilen) {
  // "Anna" in capitals counts as anna's line too, as do her K line and bert's line. Only kl's line
  // belongs to a kept employee.
  monat(QStringLiteral("2603 260301 Data.dat"),
        {QStringLiteral("A:Anna:") + tage(QStringLiteral("1")), QStringLiteral("K:anna:01-01:Kur"),
         QStringLiteral("A:bert:") + tage(QStringLiteral("11")), QStringLiteral("A:kl:") + tage(QStringLiteral("1"))});
  öffnen();
  satz(4) = Zeilensatz{};
  satz(5) = Zeilensatz{};
  editor->Anzeige_aktualisieren();
  // No: nothing written.
  const QByteArray vorher = lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  // Both removals lead to one prompt naming both employees, not one prompt each.
  skript->antworte(dialoge::kNein);
  anwenden();
  ASSERT_EQ(skript->texte().size(), 1u);
  EXPECT_EQ(skript->texte()[0],
            QStringLiteral("Folgende Mitarbeiter werden gelöscht, zu denen An-/Abwesenheitsdaten vorhanden sind: "
                           "Anders Anna, Berg Bert\r\rMöchten Sie fortsetzen und die An-/Abwesenheitsdaten dieser "
                           "Mitarbeiter löschen?"));
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), vorher);
  EXPECT_EQ(dateien().filter(QStringLiteral("Data.dat")), QStringList{QStringLiteral("2603 260301 Data.dat")});
  // Yes: the list is written and their lines are gone with them.
  skript->antworte(dialoge::kJa);
  anwenden();
  // With yes the list keeps Team, kl and klm, and today's month keeps only kl's line.
  EXPECT_EQ(Mitarbeiterzeilen(), 3);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + kHeute).mid(3),
            QStringList{QStringLiteral("A:kl:") + tage(QStringLiteral("1"))});
}

TEST_F(Anwenden, EinEntfernterMitarbeiterMitAbwesenheiten) {
  monat(QStringLiteral("2603 260301 Data.dat"), {QStringLiteral("A:bert:") + tage(QStringLiteral("11"))});
  öffnen();
  satz(5) = Zeilensatz{};
  editor->Anzeige_aktualisieren();
  skript->antworte(dialoge::kNein);
  anwenden();
  // With a single employee the prompt uses the singular wording.
  EXPECT_EQ(skript->texte(),
            std::vector<QString>{QStringLiteral(
                "Der Mitarbeiter Berg Bert wird gelöscht. Zu diesem Mitarbeiter sind An-/Abwesenheitsdaten vorhanden, "
                "die jetzt gelöscht werden.\r\rMöchten Sie fortsetzen und die An-/Abwesenheitsdaten dieses "
                "Mitarbeiters löschen?")});
}

TEST_F(Anwenden, OhneBackupGehtKeineZeileVerloren) {
  monat(QStringLiteral("2603 260301 Data.dat"), {QStringLiteral("A:bert:") + tage(QStringLiteral("11"))});
  // The backup folder is a file: no backup can be written.
  QDir(gSicherungsordner).removeRecursively();
  // chopped(1) drops the folder path's trailing separator, so the plain file takes the folder's
  // name.
  schreiben(gSicherungsordner.chopped(1), "x");
  öffnen();
  satz(5) = Zeilensatz{};
  editor->Anzeige_aktualisieren();
  skript->antworte(dialoge::kJa);
  anwenden();
  // The list is still written without bert (4 rows), but with no backup his month lines stay, and
  // the warning is among the prompts.
  EXPECT_EQ(Mitarbeiterzeilen(), 4);
  EXPECT_TRUE(
      std::find(skript->texte().begin(), skript->texte().end(),
                QStringLiteral("Warnung: Backup vor Ändern der Mitarbeiterdaten konnte nicht erstellt werden")) !=
      skript->texte().end());
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("2603 260301 Data.dat")).mid(3),
            QStringList{QStringLiteral("A:bert:") + tage(QStringLiteral("11"))});
}

TEST_F(Anwenden, InzwischenAnderswoGeschriebeneListeWirdNichtUeberschrieben) {
  öffnen();
  // Another workstation writes the employee file after the editor opened.
  QFile datei(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
  // Setting the file time 5 seconds into the future makes the file look newer than when the editor
  // read it.
  ASSERT_TRUE(datei.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  datei.close();
  const QByteArray vorher = lesen(datei.fileName());
  satz(4).Name = QStringLiteral("Anders Anne");
  editor->Anzeige_aktualisieren();
  anwenden();
  EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
  EXPECT_EQ(lesen(datei.fileName()), vorher);
  EXPECT_EQ(gMitarbeiterNamen[4], QStringLiteral("Anders Anna"));
  // After the refusal the editor stays open with its changes, so the same apply can be tried
  // again.
  EXPECT_TRUE(editor->isVisible());
  // Position 39 switches the check off.
  skript = &dialoge::skript();
  // After this, the same apply writes the change and shows no prompt.
  SetSetting(39, 1);
  anwenden();
  EXPECT_TRUE(skript->texte().empty());
  EXPECT_EQ(gMitarbeiterNamen[4], QStringLiteral("Anders Anne"));
}

TEST_F(Anwenden, BerechtigungenFolgenDenUeberschriften) {
  SetSetting(1, 2);
  // Each permission entry names a heading before "|" and the headings it may show after it.
  gAnzeigeberechtigungen = QStringList{QString(), QStringLiteral("Team|Team:Alt:"), QStringLiteral("Alt|Alt:")};
  leute({{QStringLiteral("Team"), QString()},
         {QStringLiteral("Klein Karl"), QStringLiteral("kl")},
         {QStringLiteral("Alt"), QString()},
         {QStringLiteral("Anders Anna"), QStringLiteral("anna")}});
  öffnen();
  satz(1).Name = QStringLiteral(">Kern");  // renamed
  satz(3) = Zeilensatz{};                  // removed
  satz(5).Name = QStringLiteral(">Neu");   // added
  editor->Anzeige_aktualisieren();
  anwenden();
  // The renamed heading Team becomes Kern, and the removed heading Alt disappears from Kern's
  // list. The new heading Neu takes the second entry, showing only itself.
  EXPECT_EQ(gAnzeigeberechtigungen, (QStringList{QString(), QStringLiteral("Kern|Kern:"), QStringLiteral("Neu|Neu:")}));
}

TEST_F(Anwenden, AnzeigegruppenAllerBenutzerFolgenUeberschriftenUndBenutzern) {
  SetSetting(17, 0);
  // The ini file keeps the "[ehemalig]" section even though no row has that user.
  schreiben(gIniOrdner + QStringLiteral("Velkora_ehemalig.ini"), "x");
  schreiben(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"),
            kodiert({QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("[KL]"),
                     QStringLiteral("Alle Mitarbeiter|Team:"), QStringLiteral("Meine|Team:"),
                     QStringLiteral("[niemand]"), QStringLiteral("Alle Mitarbeiter|Team:"),
                     QStringLiteral("[ehemalig]"), QStringLiteral("Nur Team|Team:")}));
  öffnen();
  eingeben(editor->txtBenutzerID[2], QStringLiteral("Kl2"));
  satz(6).Name = QStringLiteral(">Lager");
  editor->Anzeige_aktualisieren();
  anwenden();
  // [KL] follows the rename to [Kl2], and only "Alle Mitarbeiter" gains the new heading Lager.
  // "[niemand]", which has neither a row nor an ini file, is dropped.
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat")),
            (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("[Kl2]"),
                         QStringLiteral("Alle Mitarbeiter|Team:Lager:"), QStringLiteral("Meine|Team:"),
                         QStringLiteral("[ehemalig]"), QStringLiteral("Nur Team|Team:")}));
}

// A heading that stands twice in the table is one group: a display group names it once.
TEST_F(Anwenden, DoppelteUeberschriftStehtInDenListenEinmal) {
  SetSetting(17, 0);
  leute({{QStringLiteral("Team"), QString()},
         {QStringLiteral("Klein Karl"), QStringLiteral("kl")},
         {QStringLiteral("Team"), QString()},
         {QStringLiteral("Anders Anna"), QStringLiteral("anna")}});
  schreiben(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"),
            kodiert({QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("[KL]"),
                     QStringLiteral("Alle Mitarbeiter|Team:")}));
  öffnen();
  eingeben(editor->txtBenutzerID[2], QStringLiteral("Kl2"));
  anwenden();
  // The second "Team" row raises no prompt and does not add a second Team to the group.
  EXPECT_TRUE(skript->texte().empty());
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat")),
            (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("[Kl2]"),
                         QStringLiteral("Alle Mitarbeiter|Team:")}));
}

TEST_F(Anwenden, AlteEinstellungsdateienEntfallen) {
  const auto ini = [](const QString& name, int tageAlt) {
    const QString pfad = gIniOrdner + name;
    schreiben(pfad, "x");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Backdates the file by tageAlt days at noon against the program's today, not the machine's
    // clock.
    ASSERT_TRUE(f.setFileTime(QDateTime(gHeute.addDays(-tageAlt), QTime(12, 0)), QFileDevice::FileModificationTime));
  };
  ini(QStringLiteral("Velkora_weg89.ini"), 89);
  ini(QStringLiteral("Velkora_weg91.ini"), 91);
  ini(QStringLiteral("Velkora_KL.ini"), 200);
  Alte_ini_Dateien_löschen();
  // weg91 is older than 90 days and belongs to no user, so it goes. weg89 is younger, and KL
  // matches user kl without case.
  EXPECT_EQ(QDir(gIniOrdner).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("Velkora_KL.ini"), QStringLiteral("Velkora_weg89.ini")}));
  SetSetting(28, 1);
  // With position 28 set to 1, Velkora_KL.ini is deleted as well, while weg89 is still too young.
  Alte_ini_Dateien_löschen();
  EXPECT_EQ(QDir(gIniOrdner).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("Velkora_weg89.ini")});
}

}  // namespace
