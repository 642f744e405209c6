/*
 * Tests the display-group dialog, driven through its buttons: cmdAuswahl 1 adds, 2 renames and 3
 * deletes a group, 5 cancels and 6 is OK. A combo box lists the user's group names, and one
 * checkbox per employee group (from index 1) holds the ticks of the selected group. The name
 * prompt is replaced by a fixture lambda fed from a queue, while yes/no questions and messages go
 * to the shared script. Saved groups live in a file with a "[user]" block per user and
 * "name|group:group:" lines, and a save rewrites only the running user's block. The tests check
 * the combo, the ticks, the prompts and that file.
 */
#include "people/frmAnzeigegruppen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "common/Anzeige.h"
#include "people/Gruppenspalten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

namespace {
using namespace anzeige;

class Anzeigegruppen : public AnzeigeTest {
 protected:
  void SetUp() override {
    AnzeigeTest::SetUp();
    // Three employee groups and the AllGroups permission give the dialog three checkboxes,
    // Verwaltung, Lager and Versand, in that order.
    gruppen({QStringLiteral("Verwaltung"), QStringLiteral("Lager"), QStringLiteral("Versand")});
    gAnzeigeberechtigung = QStringLiteral("AllGroups");
    // The input box answers from a queue and keeps its prompts.
    frmAnzeigegruppen::eingabe = [this](QWidget*, const QString& beschriftung, const QString& vorgabe,
                                        const QString& titel) {
      EXPECT_TRUE(vorgabe.isEmpty());
      EXPECT_EQ(titel, u"Anzeigegruppen");
      eingaben.push_back(beschriftung);
      if (antworten.empty()) return QString();
      const QString a = antworten.front();
      antworten.pop_front();
      return a;
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it is cleared before the fixture goes away and no later
    // test can call it.
    frmAnzeigegruppen::eingabe = nullptr;
    AnzeigeTest::TearDown();
  }
  // The current user's groups as stored, and the rest of the file.
  void gespeichert(const QStringList& zeilen) {
    // Index 0 is an empty slot, and the stored lines follow from index 1. The block is written
    // under the current gBenutzername, so a test can store blocks for two users by changing the
    // name between calls.
    gAnzeigegruppen = QStringList{QString()} + zeilen;
    ASSERT_TRUE(Mitarbeiteranzgru_schreiben());
  }
  // The file's first two lines are left out, so the comparison starts at the first user block.
  static QStringList datei() { return dekodierteZeilen(anzgrupfad()).mid(2); }
  static QStringList namen(frmAnzeigegruppen& d) {
    QStringList r;
    for (int i = 0; i < d.cmbMitarbeitergruppe->count(); ++i) r << d.cmbMitarbeitergruppe->itemText(i);
    return r;
  }
  std::deque<QString> antworten;
  QStringList eingaben;
};

TEST_F(Anzeigegruppen, BenutzerOhneGruppenBekommtAlleMitarbeiterGespeichertBeiOk) {
  auto d = anzeigegruppenÖffnen();
  // With no stored groups the user gets one group named "Alle Mitarbeiter" with every employee
  // group ticked, so the tick string is "111".
  EXPECT_EQ(namen(*d), QStringList{QStringLiteral("Alle Mitarbeiter")});
  EXPECT_EQ(häkchen(*d), u"111");
  EXPECT_FALSE(QFile::exists(anzgrupfad())) << "nothing before OK";
  d->cmdAuswahl[6]->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(datei(),
            (QStringList{QStringLiteral("[tester]"), QStringLiteral("Alle Mitarbeiter|Verwaltung:Lager:Versand:")}));
  // Unlike the administrator list, a save here leaves the logbook empty.
  EXPECT_TRUE(logbuch().isEmpty()) << "the display groups write no logbook line";
}

// Beside another workstation's step at work the OK saves nothing. The dialog, whose
// headings come from the employee file, closes when the step rewrites that file (its
// copy will be out of date) and says to call the menu item again; beside a step that
// leaves the file as it is it stays open for a new try.
TEST_F(Anzeigegruppen, NebenEinemSchrittGehtDerDialogNurWennDerSchrittDieMitarbeiterdatenSchreibt) {
  struct Fall {
    const char* vorgang;
    bool geschlossen;
  };
  for (const Fall& f :
       {Fall{"Das Ändern der Mitarbeiterdaten", true}, Fall{"Das Ändern der An-/Abwesenheitsgründe", false}}) {
    SCOPED_TRACE(f.vorgang);
    const QString vorgang = QString::fromUtf8(f.vorgang);
    QByteArray aufzeichnung;
    // Each entry is written as Latin-1 with CR LF, forming the record of another workstation's
    // step at work.
    for (const QString& z : {QStringLiteral("[VelkoraOrdnerarbeit]"), QStringLiteral("2"), QStringLiteral("zurueck"),
                             vorgang, QStringLiteral("Backups/260310 120000 A.dat"), QStringLiteral("chefin"),
                             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                             QStringLiteral("anderer.4711"), QStringLiteral("6f1c2a9e-0000-4000-8000-000000000003"),
                             QString(), QString(), QStringLiteral("anderer|anderer-kern|4711")})
      aufzeichnung += z.toLatin1() + "\r\n";
    schreiben(Ordnerarbeit_Datei(), aufzeichnung);
    // The step at work holds a month's lock on another machine.
    schreiben(Monatssperre_Datei(QStringLiteral("2603")), "anderer|anderer-kern|4711|x");
    // The count is taken first so that the one message from this pass can be picked out.
    const size_t vorher = skript->texte().size();
    auto d = anzeigegruppenÖffnen();
    d->cmdAuswahl[6]->click();
    EXPECT_FALSE(QFile::exists(anzgrupfad())) << "nothing saved";
    EXPECT_EQ(d->isVisible(), !f.geschlossen);
    ASSERT_EQ(skript->texte().size(), vorher + 1);
    EXPECT_EQ(skript->texte().back(),
              vorgang +
                  QStringLiteral(" wird gerade an einem anderen Arbeitsplatz ausgeführt. Die Änderung wurde nicht "
                                 "gespeichert.\r\r") +
                  (f.geschlossen ? QStringLiteral("Bitte rufen Sie den Menüpunkt in einigen Minuten erneut auf.")
                                 : QStringLiteral("Bitte versuchen Sie es in einigen Minuten erneut.")));
    // Both files are removed so that the second case starts without the first case's step.
    d.reset();
    QFile::remove(Ordnerarbeit_Datei());
    QFile::remove(Monatssperre_Datei(QStringLiteral("2603")));
  }
}

TEST_F(Anzeigegruppen, LoeschenDerLetztenGruppeSpeichertKeineGruppenUndBehaeltAndereBenutzerbloecke) {
  // Anna's block is stored first under her name; switching back to the test user then adds a
  // separate block for the test user.
  gBenutzername = QStringLiteral("anna");
  gespeichert({QStringLiteral("Annas|Lager:")});
  gBenutzername = QStringLiteral("tester");
  gespeichert({QStringLiteral("Mein Blick|Verwaltung:Versand:")});
  auto d = anzeigegruppenÖffnen();
  EXPECT_EQ(häkchen(*d), u"101");
  // The script answers Yes to the delete question.
  skript->antworte(dialoge::kJa);
  d->cmdAuswahl[3]->click();
  EXPECT_EQ(skript->texte().back(), u"Möchten Sie die Anzeigegruppe 'Mein Blick' wirklich löschen?");
  // With the last group gone, the combo holds one empty entry and only the add button stays
  // enabled.
  EXPECT_EQ(namen(*d), QStringList{QString()});
  EXPECT_FALSE(d->cmbMitarbeitergruppe->isEnabled());
  EXPECT_FALSE(d->cmdAuswahl[2]->isEnabled());
  EXPECT_FALSE(d->cmdAuswahl[3]->isEnabled());
  EXPECT_FALSE(box(*d, 1)->isEnabled());
  EXPECT_TRUE(d->cmdAuswahl[1]->isEnabled());
  d->cmdAuswahl[6]->click();
  // The global list stores the "NoGroups" marker, and the file loses the test user's block while
  // Anna's stays.
  EXPECT_EQ(gAnzeigegruppen, (QStringList{QString(), QStringLiteral("NoGroups")}));
  EXPECT_EQ(datei(), (QStringList{QStringLiteral("[anna]"), QStringLiteral("Annas|Lager:")}));
}

TEST_F(Anzeigegruppen, AbgelehnteFrageLoeschtNichts) {
  gespeichert({QStringLiteral("Mein Blick|Verwaltung:")});
  auto d = anzeigegruppenÖffnen();
  d->cmdAuswahl[3]->click();  // the script answers No
  EXPECT_EQ(namen(*d), QStringList{QStringLiteral("Mein Blick")});
}

// A name another group has in other letter case is refused, for adding and renaming,
// the renamed group's own name included.
TEST_F(Anzeigegruppen, NurInGrossKleinschreibungVerschiedeneNamenWerdenAbgelehnt) {
  gespeichert({QStringLiteral("Lager|Lager:"), QStringLiteral("Büro|Verwaltung:")});
  // The first pass adds "LAGER". The other two passes rename the selected "Büro", once to "lager"
  // and once to its own name in capitals.
  for (const auto& [knopf, antwort] :
       {std::pair{1, QStringLiteral("LAGER")}, {2, QStringLiteral("lager")}, {2, QStringLiteral("BÜRO")}}) {
    auto d = anzeigegruppenÖffnen();  // "Büro" selected
    // The expectation below compares the whole list of texts with one message, so each pass reads
    // the script afresh.
    skript = &dialoge::skript();
    antworten = {antwort};
    d->cmdAuswahl[knopf]->click();
    EXPECT_EQ(namen(*d), (QStringList{QStringLiteral("Büro"), QStringLiteral("Lager")})) << qPrintable(antwort);
    EXPECT_EQ(skript->texte(), std::vector<QString>{QStringLiteral("Eine Anzeigegruppe mit dem Namen '") + antwort +
                                                    QStringLiteral("' existiert bereits")});
  }
}

TEST_F(Anzeigegruppen, NeueNamenNehmenIhrenSortiertenPlatzUndUmbenennenBehaeltDieHaken) {
  gespeichert({QStringLiteral("Mitte|Lager:"), QStringLiteral("Zentrale|Verwaltung:Versand:")});
  auto d = anzeigegruppenÖffnen();
  // Both names are answered in order: the first add takes "Äußeres" and the second add takes
  // "alle".
  antworten = {QStringLiteral("Äußeres"), QStringLiteral("alle")};
  d->cmdAuswahl[1]->click();
  EXPECT_EQ(eingaben.back(), u"Anzeigegruppe hinzufügen:\r\rName der Anzeigegruppe");
  EXPECT_EQ(d->cmbMitarbeitergruppe->currentText(), u"Äußeres");
  EXPECT_EQ(häkchen(*d), u"000") << "a new group starts without ticks";
  // Box 2 is Lager, so Äußeres is saved as "Äußeres|Lager:".
  QTest::mouseClick(box(*d, 2), Qt::LeftButton);
  d->cmdAuswahl[1]->click();
  // The order ignores case and sorts Ä with A: "alle" comes first and "Äußeres" comes before
  // "Mitte".
  EXPECT_EQ(namen(*d), (QStringList{QStringLiteral("alle"), QStringLiteral("Äußeres"), QStringLiteral("Mitte"),
                                    QStringLiteral("Zentrale")}));
  EXPECT_EQ(d->cmbMitarbeitergruppe->currentIndex(), 0);
  // Box 3 is Versand, ticked for the newly selected "alle".
  QTest::mouseClick(box(*d, 3), Qt::LeftButton);
  // "Zentrale" becomes "Anfang" and moves up with its ticks.
  d->cmbMitarbeitergruppe->setCurrentIndex(3);
  antworten = {QStringLiteral("Anfang")};
  d->cmdAuswahl[2]->click();
  EXPECT_EQ(eingaben.back(), u"Anzeigegruppe 'Zentrale' umbenennen:\r\rName der Anzeigegruppe ändern auf");
  EXPECT_EQ(namen(*d), (QStringList{QStringLiteral("alle"), QStringLiteral("Anfang"), QStringLiteral("Äußeres"),
                                    QStringLiteral("Mitte")}));
  EXPECT_EQ(d->cmbMitarbeitergruppe->currentText(), u"Anfang");
  // "101" keeps Verwaltung and Versand, the ticks Zentrale was stored with.
  EXPECT_EQ(häkchen(*d), u"101");
  d->cmdAuswahl[6]->click();
  EXPECT_EQ(datei(), (QStringList{QStringLiteral("[tester]"), QStringLiteral("alle|Versand:"),
                                  QStringLiteral("Anfang|Verwaltung:Versand:"), QStringLiteral("Äußeres|Lager:"),
                                  QStringLiteral("Mitte|Lager:")}));
}

TEST_F(Anzeigegruppen, LangerNameWirdInDerUmbenennungsfrageGekuerzt) {
  const QString lang = QStringLiteral("Eine sehr lange Anzeigegruppe mit vielen Wörtern");
  gespeichert({lang + QStringLiteral("|Lager:")});
  auto d = anzeigegruppenÖffnen();
  d->cmdAuswahl[2]->click();  // cancelled
  // Only the first 32 characters of the name are shown, followed by " ...".
  EXPECT_EQ(eingaben.back(), QStringLiteral("Anzeigegruppe '") + lang.left(32) +
                                 QStringLiteral(" ...' umbenennen:\r\rName der Anzeigegruppe ändern auf"));
  EXPECT_EQ(namen(*d), QStringList{lang}) << "a cancelled prompt changes nothing";
}

TEST_F(Anzeigegruppen, NichtMehrSichtbareGespeicherteGruppenEntfallen) {
  gespeichert({QStringLiteral("Blick|Verwaltung:Lager:Versand:")});
  // With level 0 and a permission for Lager and Versand only, the dialog builds boxes for these
  // two; the vector's size 3 includes the unused index 0.
  gBenutzerstufe = 0;
  gAnzeigeberechtigung = QStringLiteral("Lager:Versand:");
  auto d = anzeigegruppenÖffnen();
  ASSERT_EQ(d->chkMitarbeitergruppe.size(), 3u);
  EXPECT_EQ(box(*d, 1)->text(), u"Lager");
  EXPECT_EQ(häkchen(*d), u"11");
  d->cmdAuswahl[6]->click();
  // The stored Verwaltung tick has no box, so it is dropped on save.
  EXPECT_EQ(datei(), (QStringList{QStringLiteral("[tester]"), QStringLiteral("Blick|Lager:Versand:")}));
}

TEST_F(Anzeigegruppen, GruppeOhneHakenSperrtOkUndWirdGewaehlt) {
  gespeichert({QStringLiteral("Alpha|Lager:"), QStringLiteral("Beta|Versand:")});
  const QByteArray vorher = lesen(anzgrupfad());
  auto d = anzeigegruppenÖffnen();
  d->cmbMitarbeitergruppe->setCurrentIndex(1);
  // Clicking box 3 removes Beta's only tick (Versand) while Beta is selected.
  QTest::mouseClick(box(*d, 3), Qt::LeftButton);
  // Alpha is selected again, so the refusal must find the untickied group itself.
  d->cmbMitarbeitergruppe->setCurrentIndex(0);
  d->cmdAuswahl[6]->click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(skript->texte(),
            std::vector<QString>{QStringLiteral("Der Anzeigegruppe 'Beta' wurde keine Mitarbeitergruppe zugeordnet")});
  // The refusal selects the group without ticks, and the file keeps its bytes.
  EXPECT_EQ(d->cmbMitarbeitergruppe->currentText(), u"Beta");
  EXPECT_EQ(lesen(anzgrupfad()), vorher);
}

TEST_F(Anzeigegruppen, AbbrechenVerwirftAlles) {
  auto d = anzeigegruppenÖffnen();
  antworten = {QStringLiteral("Neu")};
  // The group added here must vanish with Cancel; no file is written, and the global list keeps
  // the "NoGroups" marker.
  d->cmdAuswahl[1]->click();
  d->cmdAuswahl[5]->click();
  EXPECT_FALSE(QFile::exists(anzgrupfad()));
  EXPECT_EQ(gAnzeigegruppen, (QStringList{QString(), QStringLiteral("NoGroups")}));
}

TEST_F(Anzeigegruppen, Bildschirmfotos) {
  auto klein = anzeigegruppenÖffnen();
  EXPECT_TRUE(klein->grab().save(bilderordner() + QStringLiteral("Anzeigegruppen_klein.png")));
  QStringList namen;
  // Forty long names with "&" test many boxes and captions that contain that character.
  for (int i = 1; i <= 40; ++i) namen << QStringLiteral("Abteilung Nummer %1 & Co").arg(i);
  gruppen(namen);
  auto groß = anzeigegruppenÖffnen();
  EXPECT_TRUE(groß->grab().save(bilderordner() + QStringLiteral("Anzeigegruppen_gross.png")));
  // Nothing clipped or covered: each button shows its whole caption, none overlaps.
  for (auto* d : {klein.get(), groß.get()})
    for (int i = 1; i <= 6; ++i) {
      EXPECT_GE(d->cmdAuswahl[i]->width(), d->cmdAuswahl[i]->sizeHint().width()) << i;
      EXPECT_TRUE(d->rect().contains(d->cmdAuswahl[i]->geometry())) << i;
      for (int k = i + 1; k <= 6; ++k)
        EXPECT_FALSE(d->cmdAuswahl[i]->geometry().intersects(d->cmdAuswahl[k]->geometry()));
    }
  const QRect innen = groß->rect();
  // The loop starts at 1 because index 0 of the box vector holds no box.
  for (size_t j = 1; j < groß->chkMitarbeitergruppe.size(); ++j)
    EXPECT_TRUE(innen.contains(groß->chkMitarbeitergruppe[j]->geometry())) << j;
}

}  // namespace
