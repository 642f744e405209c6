/*
 * Exercises the dialog that edits the table of absence buttons, where each row holds a letter, a
 * caption, text and background colours, a chkPublic box and, optionally, a hide box. The fixture
 * writes a December version with codes for anna and tester, a one-employee file and the
 * configuration's stamp. Each test opens the editor with öffnen, changes rows with leeren and
 * füllen, and presses OK with ok. It then checks the month files, the configuration, the global
 * button arrays, the backups, the log and the texts the dialog script recorded. The script also
 * supplies each answer a question needs, queued in advance with antworte.
 */
#include "config/frmAnAbwesenheitsgruende.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>
#include <memory>
#include <vector>

#include "common/Planerordner.h"
#include "config/Schaltflaechen_speichern.h"
#include "launch/Ordnerschritt.h"
#include "platform/Bildschirm.h"
#include "platform/Cp1252.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Sicherung.h"
#include "store/Stammdatenstand.h"
#include "store/Velkoraini.h"

namespace {
using namespace planer;

// December's only version: the month whose codes every save that renumbers buttons must rewrite,
// and which a save that keeps the numbers must leave untouched.
const QString kDezember = QStringLiteral("2512 251215 Data.dat");

// Each test gets a December with the day codes "1234568" for anna and " 6 8 2" for tester, plus a
// vacation line for anna that no remap touches.
class KnopfeditorTest : public PlanerTest {
 protected:
  void SetUp() override {
    PlanerTest::SetUp();
    // A fixed 96 dpi makes bildschirm::twipsZuPixel give the same pixels on every machine, so the
    // width checks hold; TearDown sets it back to 0.
    bildschirm::setzeDpi(96);
    // Every test opens the editor at this user level; the validation tests below depend on the
    // settings the fixture holds.
    gBenutzerstufe = 2;
    monatSchreiben(kDezember, {QStringLiteral("A:anna:") + tage(QStringLiteral("1234568")),
                               QStringLiteral("K:anna:02-04:Urlaub 2345"),
                               QStringLiteral("A:tester:") + tage(QStringLiteral(" 6 8 2"))});
    // A single employee line, written so that the save can be shown to leave this file byte for
    // byte unchanged.
    schreiben(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
              kodiert({QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("Velkora:0123456789AB"),
                       QStringLiteral("Meier Anna:anna:000000:999999:000,0:000,0:000,0:000,0:000,0:000,0")}));
    // The stamp is taken from the configuration as the fixture left it. A configuration written
    // later with a newer time therefore counts as changed elsewhere, as the test at the end shows.
    gKonfigdatenStempel = Dateistempel_von(gDatenordner + QStringLiteral("Konfigdaten.dat"));
    // The decoded lines are kept so that the remap test can prove the employee file was not
    // rewritten.
    mMitarbeiter = dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  }
  void TearDown() override {
    // The editor is destroyed first, while the DPI and the base fixture's globals still stand.
    editor.reset();
    bildschirm::setzeDpi(0);
    PlanerTest::TearDown();
  }
  // Any earlier editor is replaced and destroyed. The wait for exposure and the processEvents call
  // let the show handlers lay out pages and widths before a test reads them. The returned
  // reference is valid until the next öffnen or editor.reset().
  frmAnAbwesenheitsgruende& öffnen() {
    editor = std::make_unique<frmAnAbwesenheitsgruende>();
    editor->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    QCoreApplication::processEvents();
    return *editor;
  }
  // A row with neither letter nor caption counts as a deleted button, which is why a save then
  // asks the deletion question.
  void leeren(int r) {
    editor->txtBuchst[r]->clear();
    editor->txtCaption[r]->clear();
  }
  void füllen(int r, const QString& buchstabe, const QString& text) {
    editor->txtBuchst[r]->setText(buchstabe);
    editor->txtCaption[r]->setText(text);
  }
  // cmdAuswahl[3] is OK. In these tests cmdAuswahl[1] switches pages and cmdAuswahl[2] opens the
  // help.
  void ok() { QTest::mouseClick(editor->cmdAuswahl[3], Qt::LeftButton); }
  QStringList dezember() const { return dekodierteZeilen(gDatenordner + kDezember); }
  // December as a save must leave it: the header, two fixed lines, and the vacation line unchanged
  // around the two remapped code rows.
  QStringList monatszeilen(const QString& anna, const QString& tester) const {
    return {QStringLiteral("[2512]"),
            QStringLiteral("Velkora:0123456789AB"),
            QStringLiteral("NoEx:NoEx"),
            QStringLiteral("A:anna:") + tage(anna),
            QStringLiteral("K:anna:02-04:Urlaub 2345"),
            QStringLiteral("A:tester:") + tage(tester)};
  }
  // The backup folder's file names; tests filter " A.dat" for the copy made before a change and "*
  // I.dat" for the one a failed restore leaves.
  QStringList sicherungen() const { return QDir(gSicherungsordner).entryList(QDir::Files); }
  // All log files are joined, so a test can search without knowing which file was written; the
  // result is empty when no log exists.
  QString letzteLogzeilen() const {
    QString alles;
    for (const QString& f : QDir(gLogordner).entryList(QDir::Files))
      alles += dekodierteZeilen(gLogordner + f).join(u'\n');
    return alles;
  }
  QStringList mMitarbeiter;
  std::unique_ptr<frmAnAbwesenheitsgruende> editor;
};

TEST_F(KnopfeditorTest, ZeigtDieGespeichertenSchaltflaechenUndLeereZeilenOhneLoeschschaltflaeche) {
  auto& e = öffnen();
  EXPECT_EQ(e.windowTitle(), QStringLiteral("Velkora - An-/Abwesenheitsgründe"));
  EXPECT_EQ(e.txtBuchst[5]->text(), QStringLiteral("K"));
  EXPECT_EQ(e.txtCaption[6]->text(), QStringLiteral("Sonstiges"));
  EXPECT_TRUE(e.chkPublic[5]->isChecked());
  EXPECT_EQ(e.Hintergrundfarbe[3], kZeitausgleich);
  // Rows 7 to 24 are empty, so their controls are disabled. cmdFarbe[r] is row r's text colour and
  // cmdFarbe[r + 24] its background colour.
  for (int r = 7; r <= 24; ++r) {
    EXPECT_TRUE(e.txtBuchst[r]->text().isEmpty()) << r;
    EXPECT_FALSE(e.cmdFarbe[r]->isEnabled()) << r;
    EXPECT_FALSE(e.cmdFarbe[r + 24]->isEnabled()) << r;
    EXPECT_FALSE(e.chkPublic[r]->isEnabled()) << r;
  }
  // Rows 7 to 12 are empty and the second page too: no page switch.
  EXPECT_FALSE(e.cmdAuswahl[1]->isEnabled());
  // "void": no hide column, the window 900 twips narrower.
  EXPECT_TRUE(e.chkHide[1]->isHidden());
  EXPECT_TRUE(e.lblBeschriftung[11]->isHidden());
  // Without the hide column, the window is the base 9660 twips minus 900, plus the button width
  // and 360. Compare the test with the column shown, which drops the 900.
  EXPECT_EQ(e.width(), bildschirm::twipsZuPixel(9660 - 900 + e.Schaltflächenbreite + 360));
}

// One renumbering: the rows emptied or filled, and the December codes, button count and log
// letters expected after OK.
struct Umbaufall {
  const char* name;
  std::vector<int> leer;  // rows emptied
  std::vector<int> neu;   // rows filled with a new button
  int knöpfe;             // buttons afterwards
  const char* anna;       // December codes afterwards
  const char* tester;
  const char* buchstaben;  // letters afterwards
};

TEST_F(KnopfeditorTest, SpeichernBildetJedeMonatsdateiUmUndSchreibtDieNeueTabelle) {
  // In "button 2 deleted", anna's "1234568" becomes "1 23457". Code 1 stays, code 2 turns blank,
  // and each higher code drops by one (8 becomes 7). Tester's " 6 8 2" becomes " 5 7 " in the same
  // way.
  const Umbaufall fälle[] = {
      {"button 2 deleted", {2}, {}, 5, "1 23457", " 5 7 ", "U, Z, D, K, S"},
      {"a seventh added", {}, {7}, 7, "1234569", " 6 9 2", "U, ½, Z, D, K, S, N"},
      {"2 deleted, one added in row 9", {2}, {9}, 6, "1 23458", " 5 8 ", "U, Z, D, K, S, N"},
      {"2 and 4 deleted", {2, 4}, {}, 4, "1 2 346", " 4 6 ", "U, Z, K, S"},
  };
  // Snapshots that let every case start from the same configuration, March and employee bytes.
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  const QByteArray märz = lesen(gDatenordner + QStringLiteral("2603 260310 Data.dat"));
  const QByteArray mitarbeiter = lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  for (const Umbaufall& f : fälle) {
    SCOPED_TRACE(f.name);
    // Every case starts from the same folder and table.
    monatSchreiben(kDezember, {QStringLiteral("A:anna:") + tage(QStringLiteral("1234568")),
                               QStringLiteral("K:anna:02-04:Urlaub 2345"),
                               QStringLiteral("A:tester:") + tage(QStringLiteral(" 6 8 2"))});
    schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), konfig);
    schreiben(gDatenordner + QStringLiteral("2603 260310 Data.dat"), märz);
    // The table is read back from the restored configuration, so the editor opens on the original
    // six buttons.
    Konfigdaten_lesen();
    skript = &dialoge::skript();
    // Four Yes answers are queued for the questions the save asks, such as one per deleted row.
    for (int i = 0; i < 4; ++i) skript->antworte(dialoge::kJa);

    öffnen();
    for (int r : f.leer) leeren(r);
    for (int r : f.neu) füllen(r, QStringLiteral("N"), QStringLiteral("Neu"));
    ok();
    EXPECT_FALSE(editor->isVisible());

    EXPECT_EQ(dezember(), monatszeilen(QString::fromUtf8(f.anna), QString::fromUtf8(f.tester)));
    // The table holds one entry more than the buttons: its last entry is "Löschen", as the next
    // line checks.
    EXPECT_EQ(Schaltflächen_Anzahl(), f.knöpfe + 1);
    EXPECT_EQ(gSFTexte.last(), QStringLiteral("Löschen"));
    EXPECT_EQ(gSFTextfarben.size(), gSFTexte.size());
    EXPECT_EQ(gSFVerbergen.size(), gSFTexte.size());
    // The table on disk is the one in memory.
    const QStringList konfigzeilen = dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
    // Exactly one "Löschen" line means the table was rewritten whole, not appended to.
    EXPECT_EQ(konfigzeilen.filter(QStringLiteral(":Löschen")).size(), 1);
    EXPECT_TRUE(letzteLogzeilen().contains(QStringLiteral("Schaltflächen geändert: %1 Schaltflächen: ").arg(f.knöpfe) +
                                           QString::fromUtf8(f.buchstaben)));
    // Other data files are not written at all (each write encodes anew, so the bytes
    // would differ): a dialog open on one of them elsewhere is not made out of date. No
    // remap file and no lock left.
    EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), mMitarbeiter);
    EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")), mitarbeiter);
    // No " I.dat" copy remains; the failed-restore test below shows when one does.
    EXPECT_TRUE(Dateiliste(gSicherungsordner, QStringLiteral("* I.dat")).isEmpty());
    EXPECT_FALSE(Datei_vorhanden(gDatenordner + QStringLiteral("Lockfile.txt")));
    EXPECT_TRUE(QDir(gDatenordner).entryList({QStringLiteral("*.vklock")}, QDir::Files | QDir::Hidden).isEmpty());
    editor.reset();
  }
}

TEST_F(KnopfeditorTest, GeloeschteUndHinzugefuegteSchaltflaechenWerdenProtokolliert) {
  // One Yes covers the single deletion question; adding row 9 asks nothing.
  skript->antworte(dialoge::kJa);
  öffnen();
  leeren(2);
  füllen(9, QStringLiteral("N"), QStringLiteral("Neu"));
  ok();
  const QString log = letzteLogzeilen();
  EXPECT_TRUE(log.contains(QStringLiteral("Schaltfläche gelöscht: Nr. 2: ½ - ½ Urlaub")));
  EXPECT_TRUE(log.contains(QStringLiteral("Schaltfläche hinzugefügt: Nr. 9: N - Neu")));
  // The question named the button and its records.
  ASSERT_FALSE(skript->protokoll.empty());
  EXPECT_TRUE(skript->protokoll[0].text.startsWith(
      QStringLiteral("Zur Schaltfläche '½ - ½ Urlaub' sind An-/Abwesenheitsdaten vorhanden. Ein Löschen")));
  EXPECT_EQ(skript->protokoll[0].art, dialoge::Art::JaNein);
  // Exactly one backup was taken before the change.
  EXPECT_EQ(sicherungen().filter(QStringLiteral(" A.dat")).size(), 1);
}

// OK without changes writes nothing at all. A colour change alone takes a backup and rewrites the
// configuration, but December keeps its time, since no button number moved.
TEST_F(KnopfeditorTest, UnveraenderteZeilenSchreibenNichtsUndFarbenAlleinBrauchenKeinUmbilden) {
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  öffnen();
  ok();
  EXPECT_TRUE(sicherungen().isEmpty());
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Konfigdaten.dat")), konfig);
  EXPECT_TRUE(letzteLogzeilen().isEmpty());

  const QDateTime dezemberZeit = Dateizeit(gDatenordner + kDezember);
  // The colour dialog answers black for the background of row 3.
  skript->antworte(dialoge::kOK, QStringLiteral("#000000"));  // background 0
  öffnen();
  QTest::mouseClick(editor->cmdFarbe[24 + 3], Qt::LeftButton);
  EXPECT_EQ(editor->Hintergrundfarbe[3], 0);
  ok();
  EXPECT_EQ(sicherungen().filter(QStringLiteral(" A.dat")).size(), 1);
  EXPECT_EQ(Dateizeit(gDatenordner + kDezember), dezemberZeit);
  EXPECT_EQ(gSFHintergrundfarben[3], 1);  // a background of 0 is stored as 1
  // The stored configuration line carries the background as 1, matching the value in memory.
  EXPECT_TRUE(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat"))
                  .contains(QStringLiteral("&H000000:&H000001:0:Z:Zeitausgleich")));
}

// A change that keeps every button's number (here a colour) rewrites the configuration
// alone, under its short lock: no program lock stands meanwhile, so no other
// workstation's save is ended by it; an administrator's lock that stands stays as it is.
TEST_F(KnopfeditorTest, EineFarbeAlleinSperrtKeinenAnderenArbeitsplatz) {
  // The first pass runs with no program lock, the second with a lock this administrator wrote
  // beforehand.
  const QString sperrdatei = gDatenordner + QStringLiteral("Lockfile.txt");
  for (const QByteArray& vorher : {QByteArray(), QByteArray("Umzug|tester\r\n")}) {
    SCOPED_TRACE(vorher.constData());
    if (!vorher.isEmpty()) schreiben(sperrdatei, vorher);
    int gelesen = 0;
    const qint32 farbe = gSFHintergrundfarben[3];
    // The hook fires whenever the save reads, and each time finds the lock file exactly as it was.
    // So no program lock is set or removed during a save of colours only.
    gSicherung_vor_dem_Lesen = [&](const QString&) {
      ++gelesen;
      EXPECT_EQ(Datei_vorhanden(sperrdatei) ? lesen(sperrdatei) : QByteArray(), vorher);
    };
    skript = &dialoge::skript();
    // A different colour on each pass, so the second pass is also a change and saves.
    skript->antworte(dialoge::kOK, vorher.isEmpty() ? QStringLiteral("#000000") : QStringLiteral("#000080"));
    öffnen();
    QTest::mouseClick(editor->cmdFarbe[24 + 3], Qt::LeftButton);
    ok();
    gSicherung_vor_dem_Lesen = nullptr;
    EXPECT_GT(gelesen, 0);
    EXPECT_EQ(Datei_vorhanden(sperrdatei) ? lesen(sperrdatei) : QByteArray(), vorher);
    EXPECT_NE(gSFHintergrundfarben[3], farbe);
    // No message of any kind may be shown.
    for (const QString& t : skript->texte())
      if (!t.isEmpty()) ADD_FAILURE() << qPrintable(t);
  }
}

TEST_F(KnopfeditorTest, AbgebrocheneFarbwahlBehaeltDieFarbe) {
  öffnen();
  // The script cancels the colour dialog; the log shows it opened with black, and the text colour
  // stays 0.
  QTest::mouseClick(editor->cmdFarbe[1], Qt::LeftButton);  // the script cancels
  EXPECT_EQ(skript->protokoll.back().art, dialoge::Art::Farbe);
  EXPECT_EQ(skript->protokoll.back().vorgabe, QStringLiteral("#000000"));
  EXPECT_EQ(editor->Textfarbe[1], 0);
}

// One refused input: how the row is changed, the message expected, and the widget that must get
// the focus.
struct Prüffall {
  const char* name;
  std::function<void(frmAnAbwesenheitsgruende&)> ändern;
  const char16_t* meldung;
  std::function<QWidget*(frmAnAbwesenheitsgruende&)> fokus;
};

TEST_F(KnopfeditorTest, PruefungLehntMitIhrenMeldungenUndFokusAb) {
  // Each case changes one field on a freshly opened editor and expects exactly that message, with
  // the dialog still open.
  const Prüffall fälle[] = {
      {"colon in a letter", [](auto& e) { e.txtBuchst[3]->setText(":"); }, u"Unzulässiges Sonderzeichen enthalten",
       [](auto& e) { return e.txtBuchst[3]; }},
      {"hash in a letter", [](auto& e) { e.txtBuchst[4]->setText("#"); }, u"Unzulässiges Sonderzeichen enthalten",
       [](auto& e) { return e.txtBuchst[4]; }},
      {"letter outside Windows-1252", [](auto& e) { e.txtBuchst[4]->setText(QString(QChar(0x20AC + 1))); },
       u"Unzulässiges Sonderzeichen enthalten", [](auto& e) { return e.txtBuchst[4]; }},
      {"ampersand in a caption", [](auto& e) { e.txtCaption[2]->setText("A&B"); },
       u"Unzulässiges Sonderzeichen enthalten", [](auto& e) { return e.txtCaption[2]; }},
      {"caption outside Windows-1252", [](auto& e) { e.txtCaption[2]->setText(QStringLiteral("Reise ✈")); },
       u"Unzulässiges Sonderzeichen enthalten", [](auto& e) { return e.txtCaption[2]; }},
      {"caption missing", [](auto& e) { e.txtBuchst[7]->setText("X"); }, u"Schaltflächenbeschriftung fehlt",
       [](auto& e) { return e.txtCaption[7]; }},
      {"letter missing", [](auto& e) { e.txtCaption[7]->setText("Extra"); }, u"Kennbuchstabe fehlt",
       [](auto& e) { return e.txtBuchst[7]; }},
      {"same letter, same background",
       [](auto& e) {
         e.txtBuchst[7]->setText("D");
         e.txtCaption[7]->setText("Dienstgang");
         // Row 7 gets row 4's letter and the same background, so the pair clashes; the focus goes
         // to the earlier row, 4.
         e.Hintergrundfarbe[7] = kDienstreise;
       },
       u"Kennbuchstabe 'D' bei gleicher Hintergrundfarbe doppelt vorhanden (Schaltfläche 4 und Schaltfläche 7)",
       [](auto& e) { return e.txtBuchst[4]; }},
      {"vacation letter twice",
       [](auto& e) {
         e.txtBuchst[7]->setText("U");
         e.txtCaption[7]->setText("Urlaub 2");
         // A background of its own does not help: 'U' is the vacation letter, so any second 'U' is
         // refused, with the focus on row 1.
         e.Hintergrundfarbe[7] = 0x123456;
       },
       u"Kennbuchstabe 'U' darf nicht doppelt vorhanden sein, wenn er unter 'Bearbeiten - Einstellungen - "
       u"Urlaubstage' als Kennbuchstabe für Urlaubstage verwendet wird",
       [](auto& e) { return e.txtBuchst[1]; }},
      {"sick-day letter twice",
       [](auto& e) {
         // Setting 5 is set to 1 for this case only and reset to 0 after each case. Row 7 is
         // refused even with chkPublic ticked.
         SetSetting(5, 1);
         e.txtBuchst[7]->setText("K");
         e.txtCaption[7]->setText("Kind krank");
         e.Hintergrundfarbe[7] = 0x123456;
         e.chkPublic[7]->setChecked(true);
       },
       u"Kennbuchstabe 'K' darf nicht doppelt vorhanden sein, wenn er unter 'Bearbeiten - Einstellungen - "
       u"Krankheitstage' als Kennbuchstabe für Krankheitstage verwendet wird",
       [](auto& e) { return e.txtBuchst[5]; }},
  };
  for (const Prüffall& f : fälle) {
    SCOPED_TRACE(f.name);
    skript = &dialoge::skript();
    auto& e = öffnen();
    f.ändern(e);
    ok();
    // Exactly one message means validation stopped at the first fault, before any question was
    // asked.
    ASSERT_EQ(skript->texte().size(), 1u);
    EXPECT_EQ(skript->texte()[0], QString::fromUtf16(f.meldung));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.fokus(e));
    editor.reset();
    SetSetting(5, 0);
  }
  // No refused case took a backup.
  EXPECT_TRUE(sicherungen().isEmpty());
}

// Lowercase 'u' is a different letter from 'U'. A second 'U' passes when its chkPublic box is
// ticked, without any message.
TEST_F(KnopfeditorTest, BuchstabenUnterscheidenGrossKleinUndUrlaubsbuchstabeDarfSichNurFuerAdministratorenWiederholen) {
  auto& e = öffnen();
  füllen(7, QStringLiteral("u"), QStringLiteral("unbezahlt"));
  e.Hintergrundfarbe[7] = kUrlaub;
  füllen(8, QStringLiteral("U"), QStringLiteral("Urlaub Leitung"));
  e.chkPublic[8]->setChecked(true);
  EXPECT_TRUE(Plausibilitätsprüfung(e));
  EXPECT_TRUE(skript->texte().empty());
}

TEST_F(KnopfeditorTest, NeinAufDieLoeschfrageSetztDieZeileZurueck) {
  auto& e = öffnen();
  // Emptying row 1 asks the deletion question. The script's answer puts letter and caption back
  // and focuses the letter.
  leeren(1);
  ok();  // the script answers No
  ASSERT_EQ(skript->texte().size(), 1u);
  EXPECT_TRUE(skript->texte()[0].endsWith(QStringLiteral("wirklich löschen?")));
  EXPECT_EQ(e.txtBuchst[1]->text(), QStringLiteral("U"));
  EXPECT_EQ(e.txtCaption[1]->text(), QStringLiteral("Urlaub"));
  EXPECT_EQ(QApplication::focusWidget(), e.txtBuchst[1]);
  EXPECT_TRUE(e.isVisible());

  // A change of both letter and caption is asked about too; a change of one is not.
  e.txtBuchst[3]->setText("Y");
  e.txtCaption[3]->setText("Ausgleich");
  skript->antworte(dialoge::kJa);
  EXPECT_TRUE(Plausibilitätsprüfung(e));
  EXPECT_TRUE(skript->texte().back().endsWith(QStringLiteral(
      "\r\rMöchten Sie wirklich gleichzeitig Kennbuchstabe und Beschriftung dieser Schaltfläche ändern?")));
  const size_t vorher = skript->texte().size();
  // Changing only the letter passes without any new text.
  e.txtBuchst[3]->setText("Z");
  EXPECT_TRUE(Plausibilitätsprüfung(e));
  EXPECT_EQ(skript->texte().size(), vorher);
}

TEST_F(KnopfeditorTest, KeineSchaltflaecheUebrigWirdNachDenFragenAbgelehnt) {
  auto& e = öffnen();
  // Six Yes answers let every deletion question through. The check that at least one button is
  // left comes after them and refuses the save, so the table keeps 6 buttons plus "Löschen".
  for (int i = 0; i < 6; ++i) skript->antworte(dialoge::kJa);
  for (int r = 1; r <= 6; ++r) leeren(r);
  ok();
  EXPECT_EQ(skript->texte().back(), QStringLiteral("Es muss mindestens eine Schaltfläche vorhanden sein"));
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(Schaltflächen_Anzahl(), 7);
}

// Two failure paths that must leave the month, the configuration and the table in memory exactly
// as before.
TEST_F(KnopfeditorTest, MisslungenesBackupOderWiederherstellenLaesstDateienUndTabelleWieSieWaren) {
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  const QByteArray dez = lesen(gDatenordner + kDezember);
  const QStringList texte = gSFTexte;

  // With the backup folder gone, the backup fails before anything is written or locked.
  QDir(gSicherungsordner).removeRecursively();
  skript->antworte(dialoge::kJa);
  öffnen();
  leeren(2);
  ok();
  EXPECT_EQ(skript->texte().back(),
            QStringLiteral("Ändern der An-/Abwesenheitsgründe nicht möglich. Backup vor Ändern der "
                           "An-/Abwesenheitsgründe konnte nicht erstellt werden."));
  EXPECT_TRUE(letzteLogzeilen().contains(
      QStringLiteral("Backup vor Ändern der An-/Abwesenheitsgründe konnte nicht erstellt werden")));
  EXPECT_EQ(gSFTexte, texte);
  EXPECT_EQ(lesen(gDatenordner + kDezember), dez);
  EXPECT_FALSE(Datei_vorhanden(gDatenordner + QStringLiteral("Lockfile.txt")));

  // The folder comes back, and the restore hook reports no change taken over. The save fails after
  // the remap and must put everything back.
  gSicherungsordner = unterordner(QStringLiteral("Data/Backups"));
  gKnopfRestore = [](const QString&, const QString&) { return Übernahme::Unverändert; };
  skript = &dialoge::skript();
  skript->antworte(dialoge::kJa);
  öffnen();
  leeren(2);
  ok();
  EXPECT_TRUE(skript->texte().back().startsWith(
      QStringLiteral("Ändern der An-/Abwesenheitsgründe nicht möglich. Fehler beim Wiederherstellen der Datei ")));
  EXPECT_TRUE(skript->texte().back().endsWith(QStringLiteral(". Möglicherweise besteht ein inkonsistenter Zustand.")));
  EXPECT_EQ(gSFTexte, texte);
  // All parallel button arrays keep the same length as the texts.
  for (qsizetype n : {gSFTextfarben.size(), gSFHintergrundfarben.size(), gSFNurAdmins.size(), gSFKennbuchstaben.size(),
                      gSFVerbergen.size()})
    EXPECT_EQ(n, gSFTexte.size());
  EXPECT_EQ(lesen(gDatenordner + kDezember), dez);
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Konfigdaten.dat")), konfig);
  // The failed restore leaves its " I.dat" copy in the backup folder.
  EXPECT_FALSE(Dateiliste(gSicherungsordner, QStringLiteral("* I.dat")).isEmpty());
}

TEST_F(KnopfeditorTest, AnderswoSeitDemLesenGeschriebeneKonfigurationWirdNichtUeberschrieben) {
  const QByteArray dez = lesen(gDatenordner + kDezember);
  öffnen();
  leeren(2);
  skript->antworte(dialoge::kJa);
  // Another workstation writes the configuration while the editor is open.
  QStringList fremd = Konfigzeilen();
  fremd[5] = QStringLiteral("Andere Firma");
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(fremd));
  // A time 5 s ahead gives the file a stamp different from the one read at SetUp. The save must
  // then refuse with kStammdatenGeändert, write nothing and take no backup.
  QFile(gDatenordner + QStringLiteral("Konfigdaten.dat"))
      .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  ok();
  EXPECT_EQ(skript->texte().back(), QString::fromUtf16(kStammdatenGeändert));
  EXPECT_EQ(lesen(gDatenordner + kDezember), dez);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")), fremd);
  EXPECT_TRUE(sicherungen().isEmpty());
}

TEST_F(KnopfeditorTest, SchaltflaechenbreiteAutomatischUndInSchritten) {
  auto& e = öffnen();
  // Measured text widths are fixed: "Zeitausgleich" gives 1700 twips, every other caption 600.
  e.textmessung = [](const QString& t) { return t == u"Zeitausgleich" ? 1700 : 600; };
  e.SFBreiteCode = QStringLiteral("0");
  // With the widest caption at 1700, Ctrl+Alt+A sets 1960 and keeps the code "0" for automatic.
  QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(e.Schaltflächenbreite, 1960);
  EXPECT_EQ(e.SFBreiteCode, QStringLiteral("0"));
  QTest::keyClick(&e, Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(e.Schaltflächenbreite, 1990);
  EXPECT_EQ(e.SFBreiteCode, QStringLiteral("7"));
  EXPECT_EQ(e.cmdVorschau[1]->width(), bildschirm::twipsZuPixel(1990));
  // One step is 30 twips (1960 to 1990). Thirty more would pass 2370, so the width stops there; 30
  // steps down likewise stop at 1800.
  for (int i = 0; i < 30; ++i) QTest::keyClick(&e, Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(e.Schaltflächenbreite, 2370);
  EXPECT_EQ(e.SFBreiteCode, QStringLiteral("K"));
  for (int i = 0; i < 30; ++i)
    QTest::keyClick(&e, Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(e.Schaltflächenbreite, 1800);
  EXPECT_EQ(e.SFBreiteCode, QStringLiteral("1"));

  // The width alone is a change: saved with its code, the user's own width follows.
  ok();
  // The saved code is the first character of setting 48, and the user's values 36 and 37 carry 1
  // and the width.
  EXPECT_EQ(SettingStr(48, 1), QStringLiteral("1"));
  EXPECT_EQ(gSFBreite, 1800);
  EXPECT_EQ(gBenutzerwerte[36], 1);
  EXPECT_EQ(gBenutzerwerte[37], 1800);
}

TEST_F(KnopfeditorTest, SeitenwechselPrueftZuerstUndTauschtDieSeiten) {
  auto& e = öffnen();
  // Filling rows 7 to 12 with the letters 'h' to 'm' fills the first page, which enables the
  // switch.
  for (int r = 7; r <= 12; ++r) füllen(r, QString(QChar(u'a' + r)), QStringLiteral("Grund %1").arg(r));
  EXPECT_TRUE(e.cmdAuswahl[1]->isEnabled());
  // A colon in a caption fails validation, so the switch does not happen and the first page stays.
  e.txtCaption[12]->setText(QStringLiteral("A:B"));
  QTest::mouseClick(e.cmdAuswahl[1], Qt::LeftButton);
  EXPECT_TRUE(e.ersteSeiteSichtbar());
  e.txtCaption[12]->setText(QStringLiteral("Grund 12"));
  QTest::mouseClick(e.cmdAuswahl[1], Qt::LeftButton);
  EXPECT_FALSE(e.ersteSeiteSichtbar());
  EXPECT_TRUE(e.txtBuchst[1]->isHidden());
  EXPECT_FALSE(e.txtBuchst[13]->isHidden());
  EXPECT_EQ(e.cmdAuswahl[1]->text(), QStringLiteral("<< Zurück"));
  // Emptying a row of the first page keeps the way back while the second page is empty.
  füllen(13, QStringLiteral("Q"), QStringLiteral("Dreizehn"));
  leeren(12);
  EXPECT_TRUE(e.cmdAuswahl[1]->isEnabled());
  leeren(13);
  EXPECT_FALSE(e.cmdAuswahl[1]->isEnabled());
}

TEST_F(KnopfeditorTest, PaarAufDerVerborgenenSeiteWirdGezeigtBevorDerFokusDorthinGeht) {
  auto& e = öffnen();
  for (int r = 7; r <= 14; ++r) füllen(r, QString(QChar(u'a' + r)), QStringLiteral("Grund %1").arg(r));
  QTest::mouseClick(e.cmdAuswahl[1], Qt::LeftButton);
  ASSERT_FALSE(e.ersteSeiteSichtbar());
  // Settings changed since: letter "a" of rows 13 and 14 now counts as vacation.
  füllen(13, QStringLiteral("V"), QStringLiteral("Urlaub A"));
  füllen(14, QStringLiteral("V"), QStringLiteral("Urlaub B"));
  e.Hintergrundfarbe[14] = 0x111111;
  QTest::mouseClick(e.cmdAuswahl[1], Qt::LeftButton);  // back to the first page
  ASSERT_TRUE(e.ersteSeiteSichtbar());
  // Character 19 of the settings makes 'V' the vacation letter. Validation then refuses the pair,
  // shows the second page and focuses row 13.
  gSettings[19] = u'V';
  EXPECT_FALSE(Plausibilitätsprüfung(e));
  EXPECT_FALSE(e.ersteSeiteSichtbar());
  EXPECT_EQ(QApplication::focusWidget(), e.txtBuchst[13]);
}

TEST_F(KnopfeditorTest, LeerenEinerZeileLoeschtUndSperrtIhreSchalter) {
  auto& e = öffnen();
  ASSERT_TRUE(e.chkPublic[5]->isChecked());
  // Clearing a row unticks chkPublic and disables it and the colour button.
  leeren(5);
  EXPECT_FALSE(e.chkPublic[5]->isChecked());
  EXPECT_FALSE(e.chkPublic[5]->isEnabled());
  EXPECT_FALSE(e.cmdFarbe[5]->isEnabled());
}

TEST_F(KnopfeditorTest, VerbergenspalteWennDieFunktionEingerichtetIst) {
  // One character per button; row 5's '1' shows as a ticked hide box, and the column is then
  // shown.
  gSFVerbergenText = QStringLiteral("0000100");
  auto& e = öffnen();
  EXPECT_FALSE(e.chkHide[1]->isHidden());
  EXPECT_TRUE(e.chkHide[5]->isChecked());
  EXPECT_EQ(e.width(), bildschirm::twipsZuPixel(9660 + e.Schaltflächenbreite + 360));
  e.chkHide[2]->setChecked(true);
  ok();
  // Ticking row 2 sets its character, and OK stores the string.
  EXPECT_EQ(gSFVerbergenText, QStringLiteral("0100100"));
}

// Another workstation appends to March while the buttons are saved: its saves wait
// for the month lock and none of its lines is lost by the restore of the remapped copy;
// once the new table stands, its next save is refused and ends it.
TEST_F(KnopfeditorTest, SpeicherungenEinesAnderenArbeitsplatzesWaehrendDesUmbildensBleiben) {
  // Enough saves that the other workstation is still at it when this save is done,
  // also on a busy machine.
  constexpr int kSpeicherungen = 15000;
  // The month locks are waited for in real time, as the other workstation holds them.
  echteWartezeiten();
  // The helper acts as another workstation that appends to March again and again, reporting each
  // save on stdout as "ok <id>".
  QProcess p;
  p.setProgram(QStringLiteral(VELKORA_BIN_DIR) + QStringLiteral("/velkora_monatsdatei_helfer"));
  p.setArguments({gDatenordner, QStringLiteral("netz"), QStringLiteral("0"), QStringLiteral("1"),
                  QString::number(kSpeicherungen), QStringLiteral("260310")});
  const QString märz = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const int anfang = static_cast<int>(dekodierteZeilen(märz).size());
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  // The save begins while the other workstation is under way.
  for (int i = 0; i < 2000 && dekodierteZeilen(märz).size() < anfang + 20; ++i) QThread::msleep(5);
  öffnen();
  // Adding a seventh button moves every code 8 to 9, so the helper's table is out of date once the
  // save is done.
  füllen(7, QStringLiteral("N"), QStringLiteral("Neu"));  // "8" becomes "9"
  ok();
  const bool nochDabei = p.state() != QProcess::NotRunning;
  // The other workstation was still saving when the save was done.
  EXPECT_TRUE(nochDabei);
  if (nochDabei) {
    ASSERT_TRUE(p.waitForFinished(120000));
  }
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Schaltflächen_Anzahl(), 8) << skript->texte().size()
                                       << (skript->texte().empty() ? "" : qPrintable(skript->texte()[0]));
  // Its saves after the change were coded by the table it had read: the first of them
  // ended it with the message, and nothing of it was written.
  EXPECT_EQ(p.exitCode(), 5);
  // The helper's first save after the new table was refused with this message, which goes with
  // exit code 5.
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                  .contains(QStringLiteral("Die An-/Abwesenheitsgründe oder die Mitarbeiterdaten wurden an einem "
                                           "anderen Arbeitsplatz geändert. Die Eingabe wurde nicht gespeichert.")));

  // Every save it was told was done is in the month; no other of its lines is.
  QSet<QString> gemeldet;
  // Every id the helper reported becomes the prefix of the line it wrote, e.g. "ok 12" becomes
  // "A:w0s12:". Those prefixes must equal the ones found in March.
  for (const QByteArray& z : p.readAllStandardOutput().split('\n'))
    if (z.startsWith("ok ")) gemeldet.insert(QStringLiteral("A:w0s") + QString::fromLatin1(z.mid(3).trimmed()) + u':');
  EXPECT_FALSE(gemeldet.isEmpty());
  QSet<QString> geschrieben;
  const QStringList zeilen = dekodierteZeilen(märz);
  for (const QString& z : zeilen)
    if (z.startsWith(QStringLiteral("A:w0s"))) geschrieben.insert(z.section(u':', 0, 1) + u':');
  EXPECT_EQ(geschrieben, gemeldet);
  // The fixture's own entries were remapped: anna's marks "8" are now "9".
  EXPECT_TRUE(zeilen.contains(QStringLiteral("A:ANNA:") +
                              Codes({{2, '1'}, {3, '3'}, {4, '5'}, {5, '9'}, {12, '1'}, {19, '9'}, {26, '1'}})));
}

TEST_F(KnopfeditorTest, ProgrammsperreHaeltAndereVomBackupBisZumWiederherstellenAbUndEigeneSperreBleibt) {
  const QString sperrdatei = gDatenordner + QStringLiteral("Lockfile.txt");
  QString währenddessen;
  // The hook runs while the remapped copy is restored and records the lock file's first line at
  // that moment.
  gKnopfRestore = [&](const QString& sicherung, const QString& filter) {
    // Its first line: a step's lock carries the step's identity further down.
    währenddessen = cp1252::dekodieren(lesen(sperrdatei)).section(QStringLiteral("\r\n"), 0, 0);
    return Sicherung_zurückschreiben(sicherung, filter);
  };
  skript->antworte(dialoge::kJa);
  öffnen();
  leeren(2);
  ok();
  // During the save the lock names the maintenance step, this user and the employee. Afterwards it
  // is gone.
  EXPECT_EQ(währenddessen, QString::fromUtf16(kWartungssperre) + QStringLiteral("|tester|Schulz Bernd"));
  EXPECT_FALSE(Datei_vorhanden(sperrdatei));

  // A lock this administrator set himself is neither replaced nor removed.
  schreiben(sperrdatei, "Umzug|tester\r\n");
  skript->antworte(dialoge::kJa);
  öffnen();
  leeren(3);
  ok();
  EXPECT_EQ(währenddessen, QStringLiteral("Umzug|tester"));
  EXPECT_EQ(lesen(sperrdatei), QByteArray("Umzug|tester\r\n"));
}

// "&Hilfe ..." and F1 open the help over the editor, on either page.
TEST_F(KnopfeditorTest, HilfeknopfUndF1OeffnenDieHilfeUeberDemEditor) {
  std::vector<QString> aufrufer;
  // The hook records which widget opened the help; each of the three openings must be the editor
  // itself.
  frmAnAbwesenheitsgruende::hilfe = [&](QWidget* w) { aufrufer.push_back(w->objectName()); };
  auto& e = öffnen();
  ASSERT_TRUE(e.cmdAuswahl[2]->isEnabled());
  QTest::mouseClick(e.cmdAuswahl[2], Qt::LeftButton);
  e.txtCaption[3]->setFocus();
  QTest::keyClick(e.txtCaption[3], Qt::Key_F1);
  // The page is switched, and F1 sent to the window still opens the help over the editor.
  e.Switch_Schaltfläche();
  QTest::keyClick(&e, Qt::Key_F1);
  frmAnAbwesenheitsgruende::hilfe = nullptr;
  EXPECT_EQ(aufrufer, std::vector<QString>(3, QStringLiteral("frmAnAbwesenheitsgruende")));
  EXPECT_TRUE(e.isVisible());
}

TEST_F(KnopfeditorTest, Bildschirmfotos) {
  gSFVerbergenText = QStringLiteral("0000100");
  // The editor is captured at the narrowest and widest widths the step test reaches. Each image
  // goes to the test folder, and also to VELKORA_BILDER when that is set.
  for (int breite : {1800, 2370}) {
    auto& e = öffnen();
    // SFBreite_aktualisieren is given the difference from the current width, which brings the
    // width to the target.
    int s = breite - e.Schaltflächenbreite;
    e.SFBreite_aktualisieren(s);
    const QImage bild = e.grab().toImage();
    ASSERT_FALSE(bild.isNull());
    const QString name = QStringLiteral("AnAbwesenheitsgruende_%1.png").arg(breite);
    EXPECT_TRUE(bild.save(ordner() + name));
    const QString ziel = qEnvironmentVariable("VELKORA_BILDER");
    if (!ziel.isEmpty()) bild.save(QDir(ziel).filePath(name));
  }
}

}  // namespace
