// The settings dialog: the topic list, storing choices in the working copy, the checks
// of a single choice and of OK, applying, the lock file and the texts.
#include "config/frmEinstellungen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "common/Planerordner.h"
#include "config/frmFarbeinstellungen.h"
#include "platform/Bildschirm.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Konfigdaten.h"
#include "store/Ordnerarbeit.h"
#include "store/Sperrdatei.h"
#include "store/Stammdatenstand.h"
#include "store/Velkoraini.h"

namespace {
using namespace planer;

// Fixture for the settings dialog. Each test opens the dialog through öffnen, drives it with
// thema, option and ok, and then checks the globals and files that the base fixture sets up. The
// tests show gSettings indexed from 0, while SettingStr and SetSetting count positions from 1:
// gSettings[17] is position 18.
class EinstellungenTest : public PlanerTest {
 protected:
  void SetUp() override {
    PlanerTest::SetUp();
    // Fixes the scale at 96 dpi so that pixel positions derived from twips, such as the 720-twip
    // step checked at the end, come out the same on every machine.
    bildschirm::setzeDpi(96);
    // Takes the configuration file's stamp as the one this session has read. Tests that push the
    // file time 5 seconds ahead expect OK to refuse, so the stamp must be taken before any dialog
    // opens.
    gKonfigdatenStempel = Dateistempel_von(gDatenordner + QStringLiteral("Konfigdaten.dat"));
    // Level 2 is the administrator. The tests use 0 for employees and 1 for privileged users.
    gBenutzerstufe = 2;
  }
  void TearDown() override {
    // The dialog is destroyed first, so no window from this test is left when the scale is reset
    // and the base fixture tears down its state.
    dialog.reset();
    bildschirm::setzeDpi(0);
    PlanerTest::TearDown();
  }
  // Each call destroys the previous dialog and builds a new one, so a reference from an earlier
  // call must not be used afterwards. Waiting until the window is exposed and active lets focus
  // checks through QApplication::focusWidget succeed. processEvents then flushes what showing it
  // queued.
  frmEinstellungen& öffnen() {
    dialog = std::make_unique<frmEinstellungen>();
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QCoreApplication::processEvents();
    return *dialog;
  }
  // Captions in row order, as the list holds them at this moment; it changes when a choice
  // rebuilds the list.
  QStringList liste() const {
    QStringList r;
    for (int i = 0; i < dialog->lstListe->count(); ++i) r << dialog->lstListe->item(i)->text();
    return r;
  }
  // Dereferences currentItem, so a row must be selected; opening selects the first one.
  QString gezeigt() const { return dialog->lstListe->currentItem()->text(); }
  // A failed ASSERT here only returns from this helper. The calling test goes on running, but it
  // is already marked as failed.
  void thema(const QString& caption) {
    const auto t = dialog->lstListe->findItems(caption, Qt::MatchExactly);
    ASSERT_FALSE(t.isEmpty()) << caption.toStdString();
    dialog->lstListe->setCurrentItem(t.first());
  }
  void option(int i) { dialog->optOption[i]->click(); }
  // cmdAuswahl[3] is the button every test treats as OK; cmdAuswahl[4] is clicked as cancel, and
  // [1] and [2] serve the colour and move topics.
  void ok() { dialog->cmdAuswahl[3]->click(); }
  // Joins the decoded lines of every file in the log folder, so an entry is found whichever file
  // it went into.
  QString logbuch() const {
    QString alles;
    for (const QString& f : QDir(gLogordner).entryList(QDir::Files))
      alles += dekodierteZeilen(gLogordner + f).join(u'\n');
    return alles;
  }
  // Reads the lock file as Latin-1 and trims the outer whitespace, leaving for example
  // "text|user|name" without its CR LF.
  QString sperrdatei() const {
    return QString::fromLatin1(lesen(gDatenordner + QStringLiteral("Lockfile.txt"))).trimmed();
  }
  // Only names are listed; the tests pick out backups by the " A.dat" part of the name.
  QStringList sicherungen() const { return QDir(gSicherungsordner).entryList(QDir::Files); }
  std::unique_ptr<frmEinstellungen> dialog;
};

// Topic order expected for an employee. The privileged list inserts "Tagessummen anzeigen" at
// index 2, and without school-holiday data the first entry drops out (mid(1)).
const QStringList kMitarbeiterliste = {
    QStringLiteral("Schulferien kennzeichnen"), QStringLiteral("Kalenderwochen anzeigen"),
    QStringLiteral("Zeilen/Spalten hervorheben"), QStringLiteral("Drucken"), QStringLiteral("Farbeinstellungen")};

// One case of the topic-list check: a user level plus the changes to the settings string, hide
// digits and holiday data that should add or remove topics.
struct Listenfall {
  const char* was;
  int stufe;
  // Pairs of a 1-based position and the character written there, e.g. {28, '1'} writes
  // gSettings[27].
  std::vector<std::pair<int, char>> einstellungen;
  bool verbergen;  // hide digits set up
  bool ferien;     // school-holiday data
  // Captions that must appear, and captions that must not appear, in the rebuilt list.
  std::vector<const char*> dabei;
  std::vector<const char*> fehlt;
};

TEST_F(EinstellungenTest, ThemenlisteFolgtStufeUndEinstellungen) {
  const std::vector<Listenfall> fälle = {
      {"Verwalter mit Vorgaben",
       2,
       {},
       false,
       true,
       {"Windows-Benutzername", "Berechtigung für Eintragungen", "Krankheitstage", "Schulferien kennzeichnen",
        "Programmaufruf sperren"},
       {"Sonderurlaub", "Kommentare kennzeichnen"}},
      {"Verwalter ohne Benutzernamen",
       2,
       {{28, '1'}},
       false,
       true,
       {"Windows-Benutzername", "Urlaubstage"},
       {"Berechtigung für Eintragungen", "Anzeigeberechtigungen", "Krankheitstage"}},
      {"Sonderurlaub und Kommentare",
       2,
       {{33, '1'}, {6, '1'}},
       false,
       true,
       {"Sonderurlaub", "Kommentare kennzeichnen"},
       {}},
      {"Verbergeziffern", 2, {}, true, true, {"Urlaubstage"}, {"Krankheitstage"}},
      {"ohne Schulferien", 2, {}, false, false, {"Kalenderwochen anzeigen"}, {"Schulferien kennzeichnen"}},
  };
  // Each case changes gSettings, so the original is kept and put back before every case.
  const QString settings = gSettings;
  for (const Listenfall& f : fälle) {
    SCOPED_TRACE(f.was);
    gSettings = settings;
    // The position from the case is made into a 0-based index here.
    for (const auto& [p, c] : f.einstellungen) gSettings[p - 1] = QChar(c);
    gBenutzerstufe = f.stufe;
    // Only two set-ups are used: this digit string, which counts as hide digits set up, and "void"
    // for none.
    gSFVerbergenText = f.verbergen ? QStringLiteral("0000100") : QStringLiteral("void");
    // Entry 1 either carries one data record or the marker "NoData"; entry 0 stays empty in both.
    gFerientage = f.ferien ? QStringList{QString(), QStringLiteral("2803:") + QString(31, u'0')}
                           : QStringList{QString(), QStringLiteral("NoData")};
    // The list is built when the dialog opens, so each case needs a fresh dialog.
    öffnen();
    for (const char* c : f.dabei) EXPECT_TRUE(liste().contains(QString::fromUtf8(c))) << c;
    for (const char* c : f.fehlt) EXPECT_FALSE(liste().contains(QString::fromUtf8(c))) << c;
    // On opening, the first listed topic is the one shown, whatever the list holds.
    EXPECT_EQ(gezeigt(), liste().first());
  }
  // Employees and privileged users see their own display and printing only.
  gSettings = settings;
  gFerientage = {QString(), QStringLiteral("2803:") + QString(31, u'0')};
  gBenutzerstufe = 0;
  öffnen();
  EXPECT_EQ(liste(), kMitarbeiterliste);
  EXPECT_FALSE(dialog->lblBeschriftung[1]->isHidden());
  gBenutzerstufe = 1;
  öffnen();
  QStringList privilegiert = kMitarbeiterliste;
  privilegiert.insert(2, QStringLiteral("Tagessummen anzeigen"));
  EXPECT_EQ(liste(), privilegiert);
  gFerientage = {QString(), QStringLiteral("NoData")};
  gBenutzerstufe = 0;
  öffnen();
  // Without holiday data the employee list loses only its first topic, "Schulferien kennzeichnen".
  EXPECT_EQ(liste(), kMitarbeiterliste.mid(1));
}

// Themen counts from 1 up to kThemen. ListenNr must map each caption back to its index, and an
// unknown caption falls back to 1.
TEST_F(EinstellungenTest, ListenNrJederBeschriftung) {
  auto& d = öffnen();
  for (int i = 1; i <= frmEinstellungen::kThemen; ++i) EXPECT_EQ(d.ListenNr(d.Themen[i].caption), i) << i;
  EXPECT_EQ(d.ListenNr(QStringLiteral("Gibt es nicht")), 1);
}

// Position 18 is set first, because with display permissions in use the choice below at position
// 28 would not be the one checked.
TEST_F(EinstellungenTest, WindowsBenutzernameBautDieListeNeu) {
  gSettings[17] = u'1';  // display permissions off, so position 28 may be 1
  auto& d = öffnen();
  ASSERT_TRUE(liste().contains(QStringLiteral("Krankheitstage")));
  // At opening, the first topic is the one shown, and here that is "Windows-Benutzername"; its
  // option 2 writes '1' at position 28.
  option(2);
  EXPECT_EQ(d.SettingStr(28, 1), QStringLiteral("1"));
  // Position 28 = 1 rebuilds the list at once, without OK, and drops the topics that depend on the
  // user name.
  EXPECT_FALSE(liste().contains(QStringLiteral("Krankheitstage")));
  EXPECT_FALSE(liste().contains(QStringLiteral("Anzeigeberechtigungen")));
  // After the rebuild, the same topic stays selected with its choice still ticked, rather than
  // jumping to the first row.
  EXPECT_EQ(gezeigt(), QStringLiteral("Windows-Benutzername"));
  EXPECT_TRUE(d.optOption[2]->isChecked());
  // The program-start topic words its second option differently once position 28 is 1, and its
  // second label line is hidden.
  thema(QStringLiteral("Berechtigung zum Programmaufruf"));
  EXPECT_EQ(d.optOption[2]->text(), QStringLiteral("Nur Administratoren und Privilegierte Benutzer können den "
                                                   "Velkora aufrufen"));
  EXPECT_TRUE(d.lblOption[2]->isHidden());
}

// One choice to make in a topic, and the character the working copy must then hold at a 1-based
// position.
struct Merkfall {
  const char* thema;
  int option;  // 1-based
  int position;
  char erwartet;
};

TEST_F(EinstellungenTest, OptionenLandenInDerArbeitskopie) {
  gSettings[32] = u'1';  // special leave in use
  gSettings[5] = u'1';   // comments marked
  gSettings[17] = u'1';
  const std::vector<Merkfall> fälle = {
      {"Berechtigung zum Programmaufruf", 2, 1, '1'},
      {"Berechtigung für Eintragungen", 2, 10, '1'},
      {"Privilegierte Benutzer", 2, 11, '1'},
      {"Anzeigegruppen", 1, 17, '1'},
      {"Anzeigeberechtigungen", 1, 18, '1'},
      {"Schaltflächen anzeigen", 2, 8, '1'},
      {"An-/Abwesenheitszeiten eingeben", 2, 4, '1'},
      {"Urlaubsansprüche", 3, 30, '2'},
      {"Krankheitstage", 2, 5, '1'},
      {"Urlaubs-/Summenübersicht anzeigen", 2, 19, '1'},
      {"Kalenderwochen anzeigen", 2, 41, '1'},
      {"Zeilen/Spalten hervorheben", 4, 25, '3'},
      {"Kommentare kennzeichnen", 1, 6, '0'},
      {"Logbuch anzeigen", 3, 3, '2'},
  };
  auto& d = öffnen();
  for (const Merkfall& f : fälle) {
    SCOPED_TRACE(f.thema);
    thema(QString::fromUtf8(f.thema));
    option(f.option);
    // The stored character is not always option − 1. "Anzeigegruppen" option 1 stores '1' at 17,
    // while "Kommentare kennzeichnen" option 1 stores '0'.
    EXPECT_EQ(d.SettingStr(f.position, 1), QString(QChar(f.erwartet)));
    // The topic record keeps the 0-based choice, looked up through its caption.
    EXPECT_EQ(d.Themen[d.ListenNr(QString::fromUtf8(f.thema))].option, f.option - 1);
  }
  EXPECT_TRUE(skript->texte().empty());
  // Calendar weeks printed follow calendar weeks shown until the print boxes are used.
  EXPECT_EQ(d.SettingStr(42, 1), QStringLiteral("1"));
  thema(QStringLiteral("Schulferien kennzeichnen"));
  option(2);
  // This choice is kept in the Schulferien member, not at a position of the working copy.
  EXPECT_EQ(d.Schulferien, 1);

  // Letters, the day sums, the heading switch and the print boxes.
  thema(QStringLiteral("Urlaubstage"));
  // Vacation letters fill positions 20–23, with '#' marking an empty slot. Clearing slot 1 and
  // typing Z in slot 3 gives "#½Z#"; slot 2 keeps its stored character.
  d.txtBuchst[1]->setText(QString());
  d.txtBuchst[3]->setText(QStringLiteral("Z"));
  // The working copy follows each keystroke, before OK and before any topic switch.
  EXPECT_EQ(d.SettingStr(20, 4), QStringLiteral("#½Z#"));
  thema(QStringLiteral("Sonderurlaub"));
  d.txtBuchst[2]->setText(QStringLiteral("S"));
  // Special-leave letters take positions 34–37 in the same way: S in slot 2 gives "#S##".
  EXPECT_EQ(d.SettingStr(34, 4), QStringLiteral("#S##"));
  thema(QStringLiteral("Krankheitstage"));
  d.txtBuchst[1]->setText(QStringLiteral("D"));
  // The sick-day letter has a single slot, at position 24.
  EXPECT_EQ(d.SettingStr(24, 1), QStringLiteral("D"));
  thema(QStringLiteral("Tagessummen anzeigen"));
  d.chkTaSum[3]->click();
  // TaSum holds 24 flags; the third box sets the third one.
  EXPECT_EQ(d.TaSum, QStringLiteral("001") + QString(21, u'0'));
  thema(QStringLiteral("Zeilen/Spalten hervorheben"));
  d.chkÜberschrift->click();
  EXPECT_EQ(d.Überschrift, 1);
  thema(QStringLiteral("Drucken"));
  d.chkDrucker[1]->click();
  d.chkDrucker[2]->click();
  d.chkDrucker[3]->click();
  // Print box 1 sets position 26. After the clicks on the boxes, position 42 no longer copies
  // position 41, and box 3, the day-sum box, sets TaSumDrucken.
  EXPECT_EQ(d.SettingStr(26, 1) + d.SettingStr(42, 1), QStringLiteral("10"));
  EXPECT_EQ(d.TaSumDrucken, 1);
  thema(QStringLiteral("Kalenderwochen anzeigen"));
  // Choosing 1 and then 2 would set 42 back to '1' if it still followed 41; it stays '0' because
  // the print boxes were used.
  option(1);
  option(2);
  EXPECT_EQ(d.SettingStr(42, 1), QStringLiteral("0"));
  // Switching topics keeps every change.
  thema(QStringLiteral("Urlaubstage"));
  // Switching topics refills the boxes from the working copy, so the typed Z shows again.
  EXPECT_EQ(d.txtBuchst[3]->text(), QStringLiteral("Z"));
  EXPECT_EQ(d.SettingStr(20, 4), QStringLiteral("#½Z#"));
}

TEST_F(EinstellungenTest, EinzelpruefungenWeisenZurueckUndStellenDieOptionWiederHer) {
  // Check 1: everybody may start the program while display permissions are in use.
  gSettings[0] = u'1';
  gSettings[17] = u'0';
  auto& d = öffnen();
  thema(QStringLiteral("Berechtigung zum Programmaufruf"));
  // Option 1 is refused with the message. The tick goes back to option 2, and position 1 keeps
  // '1'.
  option(1);
  EXPECT_EQ(skript->texte().back(), QStringLiteral("Diese Einstellung kann nur gewählt werden, wenn die "
                                                   "Verwendung von Anzeigeberechtigungen deaktiviert ist"));
  EXPECT_TRUE(d.optOption[2]->isChecked());
  EXPECT_EQ(d.SettingStr(1, 1), QStringLiteral("1"));

  // Check 3: display permissions while everybody may start the program.
  gSettings[0] = u'0';
  gSettings[17] = u'1';
  // The dialog copies gSettings when it opens, so changed globals need a new dialog.
  öffnen();
  thema(QStringLiteral("Anzeigeberechtigungen"));
  option(2);
  EXPECT_TRUE(skript->texte().back().startsWith(QStringLiteral("Um Anzeigeberechtigungen vergeben zu können")));
  EXPECT_TRUE(dialog->optOption[1]->isChecked());
  EXPECT_EQ(dialog->SettingStr(18, 1), QStringLiteral("1"));

  // Check 4: lifting permissions in force asks; No keeps them.
  gSettings[0] = u'2';
  gSettings[17] = u'0';
  öffnen();
  thema(QStringLiteral("Anzeigeberechtigungen"));
  option(1);
  EXPECT_TRUE(skript->texte().back().startsWith(QStringLiteral("Es wurden Anzeigeberechtigungen vergeben.")));
  // The question is recorded as a yes/no dialog. With no Yes queued, the first click keeps option
  // 2 and positions 18 and 1 as they were.
  EXPECT_EQ(skript->protokoll.back().art, dialoge::Art::JaNein);
  EXPECT_TRUE(dialog->optOption[2]->isChecked());
  EXPECT_EQ(dialog->SettingStr(18, 1) + dialog->SettingStr(1, 1), QStringLiteral("02"));
  // The answer is queued before the click that asks. Option 1 then writes '1' at 18 and lifts
  // position 1 from 2 to 1.
  skript->antworte(dialoge::kJa);
  option(1);
  EXPECT_EQ(dialog->SettingStr(18, 1) + dialog->SettingStr(1, 1), QStringLiteral("11"));

  // Check 5: display groups cannot be switched off while a group file exists.
  gSettings[0] = u'0';
  gSettings[16] = u'0';
  // The group file is written while the in-memory groups say "NoGroups", and the refusal still
  // comes.
  schreiben(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"), kodiert({QStringLiteral("[Anzgru]")}));
  gAnzeigegruppen = {QString(), QStringLiteral("NoGroups")};
  öffnen();
  thema(QStringLiteral("Anzeigegruppen"));
  option(1);
  EXPECT_EQ(skript->texte().back(),
            QStringLiteral("Es wurden von Mitarbeitern Anzeigegruppen eingerichtet. Solange Anzeigegruppen vorhanden "
                           "sind, können Sie diese Einstellung nicht ändern."));
  EXPECT_TRUE(dialog->optOption[2]->isChecked());
  // Position 17 keeps '0' after the refusal.
  EXPECT_EQ(dialog->SettingStr(17, 1), QStringLiteral("0"));
}

TEST_F(EinstellungenTest, GespeicherterFehlzustandZeigtJedesThemaOhneMeldung) {
  // Privileged users while position 11 is 0 (as "/setting" can leave it), and display
  // permissions in force while position 18 says everybody sees all.
  gPrivilegierte = {QStringLiteral("P:Kurz Carla:carla")};
  gSettings[10] = u'0';
  gSettings[0] = u'2';
  gSettings[17] = u'1';
  auto& d = öffnen();
  // Visiting every row only shows topics. The stored contradictions must not raise a message until
  // the user makes a choice.
  for (int i = 0; i < d.lstListe->count(); ++i) d.lstListe->setCurrentRow(i);
  EXPECT_TRUE(skript->texte().empty());
  // A choice of the user's own is checked: the privileged users are reported.
  thema(QStringLiteral("Privilegierte Benutzer"));
  option(1);
  EXPECT_TRUE(skript->texte().back().startsWith(QStringLiteral("Es sind Privilegierte Benutzer vorhanden.")));
  // Exactly one message: the one for the user's own choice, and none left over from the visits.
  EXPECT_EQ(skript->texte().size(), 1u);
}

// One refused OK: what to change first, the message expected, the topic that must be shown and the
// widget that must get focus. A null fokus skips the focus check.
struct OKFall {
  const char* was;
  std::function<void(frmEinstellungen&)> vorher;  // with the dialog open
  const char* meldung;
  const char* thema;
  std::function<QWidget*(frmEinstellungen&)> fokus;
};

TEST_F(EinstellungenTest, OKPruefungenZeigenThemaMeldungUndFokus) {
  gSettings[32] = u'1';
  gSettings[33] = u'S';
  // feld(k) builds the focus getter for letter box k.
  const auto feld = [](int k) { return [k](frmEinstellungen& d) -> QWidget* { return d.txtBuchst[k]; }; };
  const std::vector<OKFall> fälle = {
      {"Nachkommastellen",
       [](frmEinstellungen& d) {
         // An entitlement of 25.5 days exists while position 30 is set to 0, so OK must refuse
         // with the decimals message.
         gUrlaubsdaten[3] = QStringLiteral("000,0:025,5:000,0:000,0:000,0");
         d.SetSetting(30, 0);
       },
       "Änderungen können nicht gespeichert werden. Es sind Urlaubsansprüche mit Nachkommastellen vorhanden.",
       "Urlaubsansprüche", nullptr},
      {"Urlaubsbuchstabe doppelt", [](frmEinstellungen& d) { d.SetSetting(23, QStringLiteral("U")); },
       "Kennbuchstabe mehrfach vorhanden", "Urlaubstage", feld(4)},
      {"Sonderurlaubsbuchstabe doppelt", [](frmEinstellungen& d) { d.SetSetting(36, QStringLiteral("S")); },
       "Kennbuchstabe mehrfach vorhanden", "Sonderurlaub", feld(3)},
      {"Verfall vor Beginn",
       [](frmEinstellungen& d) {
         // Start month index 3, lapse option 2, lapse month index 2: the lapse falls before the
         // start of the vacation year.
         d.cmbMonat[1]->setCurrentIndex(3);
         d.optResturlaub[2]->setChecked(true);
         d.cmbMonat[2]->setCurrentIndex(2);
       },
       "Datum an dem der Resturlaub verfällt muss nach dem Beginn des Urlaubsjahres liegen", "Urlaubsansprüche",
       [](frmEinstellungen& d) -> QWidget* { return d.cmbMonat[2]; }},
      {"Krankheitsbuchstabe fehlt",
       [](frmEinstellungen& d) {
         // The position and the topic record's choice are both set, then the sick-day letter is
         // emptied to '#'.
         d.SetSetting(5, 1);
         d.Themen[12].option = 1;
         d.SetSetting(24, QStringLiteral("#"));
       },
       "Kennbuchstabe fehlt", "Krankheitstage", feld(1)},
      {"Logbuch 25", [](frmEinstellungen& d) { d.txtLogbuch->setText(QStringLiteral("25")); },
       "Speicherdauer muss zwischen 1 und 24 Monate liegen", "Logbuch anzeigen",
       [](frmEinstellungen& d) -> QWidget* { return d.txtLogbuch; }},
      {"Logbuch leer", [](frmEinstellungen& d) { d.txtLogbuch->clear(); },
       "Speicherdauer muss zwischen 1 und 24 Monate liegen", "Logbuch anzeigen",
       [](frmEinstellungen& d) -> QWidget* { return d.txtLogbuch; }},
      {"Sperrtext fehlt",
       [](frmEinstellungen& d) {
         d.Themen[22].option = 1;
         d.txtSperre->clear();
       },
       "Text fehlt", "Programmaufruf sperren", [](frmEinstellungen& d) -> QWidget* { return d.txtSperre; }},
      {"Sperrtext mit Trennstrich",
       [](frmEinstellungen& d) {
         d.Themen[22].option = 1;
         // '|' separates the fields of the lock file (see the "text|user|name" checks), so it is
         // refused in the text.
         d.txtSperre->setText(QStringLiteral("Wartung|heute"));
       },
       "Unzulässiges Sonderzeichen enthalten", "Programmaufruf sperren",
       [](frmEinstellungen& d) -> QWidget* { return d.txtSperre; }},
      {"Sperrtext nicht darstellbar",
       [](frmEinstellungen& d) {
         d.Themen[22].option = 1;
         // The check mark lies outside Latin-1, the encoding the sperrdatei helper reads the lock
         // file with.
         d.txtSperre->setText(QStringLiteral("Wartung ✓"));
       },
       "Unzulässiges Sonderzeichen enthalten", "Programmaufruf sperren",
       [](frmEinstellungen& d) -> QWidget* { return d.txtSperre; }},
      {"Buchstabe nicht darstellbar", [](frmEinstellungen& d) { d.SetSetting(21, QStringLiteral("Ω")); },
       "Unzulässiges Sonderzeichen enthalten", "Urlaubstage", feld(2)},
  };
  // Each refused OK must leave the first 24 positions of the live settings as they were before the
  // case.
  const QString konfig = gSettings;
  for (const OKFall& f : fälle) {
    SCOPED_TRACE(f.was);
    // The scripted-dialog handle is fetched again for each case.
    skript = &dialoge::skript();
    // A fixed employee table, so the checks at OK see the same data in every case.
    Mitarbeiter_setzen({{u"Frei Vera", u"vera", u"000000", u"999999"},
                        {u"Verwaltung", u"", u"", u""},
                        {u"Meier Anna", u"anna", u"000000", u"999999"}});
    auto& d = öffnen();
    f.vorher(d);
    ok();
    ASSERT_FALSE(skript->texte().empty());
    EXPECT_EQ(skript->texte().back(), QString::fromUtf8(f.meldung));
    EXPECT_EQ(gezeigt(), QString::fromUtf8(f.thema));
    if (f.fokus) {
      // Focus is checked only where the case names a widget.
      EXPECT_EQ(QApplication::focusWidget(), f.fokus(d));
    }
    // A refused OK leaves the dialog open with its changes.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gSettings.left(24), konfig.left(24));
  }
}

TEST_F(EinstellungenTest, VerwalterUebernimmtInKonfigdatenMitSicherung) {
  // A lapse after the start of the vacation year reads the employee file again.
  schreiben(
      gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
      kodiert(
          {QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("Velkora:0123456789AB"), QStringLiteral("2025"),
           QStringLiteral("000000:999999:010,0:000,0:030,0:030,0:030,0:000,0:000,0:000,0:000,0:Schulz Bernd:tester")}));
  auto& d = öffnen();
  thema(QStringLiteral("Urlaubstage"));
  d.txtBuchst[1]->clear();
  d.txtBuchst[3]->setText(QStringLiteral("Z"));
  // Start month index 3 is stored as '4' at position 31 and sets gUrlaubsjahrBeginn to 4.
  d.cmbMonat[1]->setCurrentIndex(3);
  // Choosing a lapse month first presets the lapse box to the start month, index 3; index 5 is
  // then stored as '6' at position 38.
  d.optResturlaub[2]->click();
  EXPECT_EQ(d.cmbMonat[2]->currentIndex(), 3);
  d.cmbMonat[2]->setCurrentIndex(5);
  // A kept period of 24 months is stored at position 29 as the character 'O'.
  d.txtLogbuch->setText(QStringLiteral("24"));
  ok();
  EXPECT_FALSE(d.isVisible());
  // The second letter moved up into the empty first place.
  EXPECT_EQ(SettingStr(20, 4), QStringLiteral("Z½##"));
  EXPECT_EQ(SettingStr(31, 1), QStringLiteral("4"));
  EXPECT_EQ(SettingStr(38, 1), QStringLiteral("6"));
  EXPECT_EQ(SettingStr(29, 1), QStringLiteral("O"));
  EXPECT_EQ(gUrlaubsjahrBeginn, 4);
  EXPECT_EQ(gMitarbeiterNamen.value(1), QStringLiteral("Schulz Bernd"));
  // The button number for vacation is looked up again from the new first letter.
  EXPECT_EQ(gSFUrlaub, Schaltflächen_Nummer(QStringLiteral("Z"), QString()));
  // One backup is made before the shared configuration is written.
  EXPECT_EQ(sicherungen().filter(QStringLiteral(" A.dat")).size(), 1);
  const QStringList zeilen = dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  // The file on disk then holds exactly the new settings line.
  EXPECT_TRUE(zeilen.contains(gSettings));
  EXPECT_TRUE(logbuch().contains(QStringLiteral("VelkoraAdmin|Einstellungen geändert")));

  // "99" is kept as "0"; "nicht" stores no expiry month.
  öffnen();
  dialog->txtLogbuch->setText(QStringLiteral("99"));
  dialog->optResturlaub[1]->click();
  // The "nicht" option empties the lapse month box, and position 38 is then stored as '0'.
  EXPECT_EQ(dialog->cmbMonat[2]->currentIndex(), -1);
  ok();
  EXPECT_EQ(SettingStr(29, 1), QStringLiteral("0"));
  EXPECT_EQ(SettingStr(38, 1), QStringLiteral("0"));
}

TEST_F(EinstellungenTest, AnderswoGeschriebeneKonfigurationBleibtUnveraendert) {
  auto& d = öffnen();
  thema(QStringLiteral("Schaltflächen anzeigen"));
  option(2);
  thema(QStringLiteral("Programmaufruf sperren"));
  option(2);
  // Another workstation writes the configuration while the dialog is open.
  QStringList fremd = Konfigzeilen();
  fremd[4] = QStringLiteral("Andere Firma");
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(fremd));
  // A time 5 seconds ahead gives the file a stamp different from the one taken in SetUp.
  QFile(gDatenordner + QStringLiteral("Konfigdaten.dat"))
      .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  const QString vorher = gSettings;
  ok();
  // A refused OK keeps gSettings and the other workstation's file as they are, sets no lock and
  // makes no backup, but closes the dialog.
  EXPECT_EQ(skript->texte().back(), QString::fromUtf16(kStammdatenGeändert));
  EXPECT_EQ(gSettings, vorher);
  EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")), fremd);
  EXPECT_FALSE(Datei_vorhanden(gDatenordner + QStringLiteral("Lockfile.txt")));
  EXPECT_TRUE(sicherungen().isEmpty());
  EXPECT_FALSE(d.isVisible());
}

// A button move or a colour change writes the configuration from inside the dialog;
// that write is the dialog's own, so its OK still applies the other changes of the
// same opening. A write of another workstation after it still refuses the OK.
TEST_F(EinstellungenTest, EigeneVerschiebungOderFarbaenderungLaesstDasOKGelten) {
  // The original bytes, written back at the start of each of the four rounds.
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  for (const char* schreiber : {"verschieben", "farben"}) {
    for (const bool fremd : {false, true}) {
      SCOPED_TRACE(std::string(schreiber) + (fremd ? " fremd" : ""));
      schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), konfig);
      QFile(gDatenordner + QStringLiteral("Konfigdaten.dat"))
          .setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime);
      // Reads the restored file again, so memory and the file agree before the dialog opens.
      Konfigdaten_lesen();
      skript->protokoll.clear();
      auto& d = öffnen();
      thema(QStringLiteral("Schaltflächen anzeigen"));
      option(2);
      // The working copy right after the choice; the OK in the round either applies it or refuses
      // it.
      const QString gewählt = d.Einstellungen;
      if (std::string(schreiber) == "verschieben") {
        thema(QStringLiteral("Schaltflächen-Anordnung ändern"));
        d.txtSfNr[1]->setText(QStringLiteral("1"));
        d.txtSfNr[2]->setText(QStringLiteral("2"));
        // cmdAuswahl[2] moves button 1 to the place of button 2 and writes the configuration at
        // once.
        d.cmdAuswahl[2]->click();
        ASSERT_FALSE(skript->texte().empty());
        EXPECT_EQ(skript->texte().back(),
                  QStringLiteral("Schaltfläche '1' an Position von Schaltfläche '2' verschoben"));
      } else {
        thema(QStringLiteral("Farbeinstellungen"));
        // Queues the colour answer before the colour dialog opens, since the click below blocks in
        // its modal loop.
        skript->antworte(dialoge::kOK, QStringLiteral("#102030"));
        // Runs inside that modal loop: presses the first colour button and then confirms the
        // colour dialog.
        QTimer::singleShot(0, [] {
          auto* f = dynamic_cast<frmFarbeinstellungen*>(QApplication::activeModalWidget());
          ASSERT_NE(f, nullptr);
          f->cmdFarbe[1]->click();
          f->cmdAuswahl[1]->click();
        });
        d.cmdAuswahl[1]->click();
        // The answer "#102030" is stored as 0x302010, with the first pair of digits ending up in
        // the lowest byte.
        EXPECT_EQ(gGrundfarben[1], 0x302010);
      }
      const QByteArray eigen = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
      // The round only means something if the dialog's own write changed the file.
      ASSERT_NE(eigen, konfig) << "the dialog wrote nothing of its own";
      QStringList anders;
      if (fremd) {
        // Another workstation writes after the dialog's own write.
        anders = dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
        anders[4] = QStringLiteral("Andere Firma");
        schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(anders));
        QFile(gDatenordner + QStringLiteral("Konfigdaten.dat"))
            .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
      }
      ok();
      EXPECT_FALSE(d.isVisible());
      // Only a message equal to kStammdatenGeändert counts as a refusal.
      const bool abgewiesen =
          !skript->texte().empty() && skript->texte().back() == QString::fromUtf16(kStammdatenGeändert);
      EXPECT_EQ(abgewiesen, fremd);
      if (fremd) {
        EXPECT_EQ(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")), anders);
        // A refused OK applies none of this opening's other changes.
        EXPECT_NE(gSettings, gewählt);
      } else {
        EXPECT_EQ(gSettings, gewählt);
        EXPECT_TRUE(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")).contains(gewählt));
      }
    }
  }
}

TEST_F(EinstellungenTest, SicherungNurFuerGeteilteStellen) {
  // Highlight mode and calendar weeks are the user's own defaults: no backup.
  auto& d = öffnen();
  thema(QStringLiteral("Zeilen/Spalten hervorheben"));
  // Option 3 stores '2' at position 25, and option 2 of the calendar-week topic stores '1' at 41.
  option(3);
  thema(QStringLiteral("Kalenderwochen anzeigen"));
  option(2);
  ok();
  EXPECT_TRUE(sicherungen().filter(QStringLiteral(" A.dat")).isEmpty());
  EXPECT_EQ(SettingStr(25, 1) + SettingStr(41, 1), QStringLiteral("21"));
  // The user's own values follow the positions: index 22 holds position 25, and indices 28 and 29
  // hold positions 41 and 42.
  EXPECT_EQ(gBenutzerwerte[22], 2);
  EXPECT_EQ(gBenutzerwerte[28], 1);
  EXPECT_EQ(gBenutzerwerte[29], 1);
  EXPECT_EQ(gBenutzerwerteSumme, 0);
  EXPECT_TRUE(dekodierteZeilen(gDatenordner + QStringLiteral("Konfigdaten.dat")).contains(gSettings));
  (void)d;

  // A failed backup stops before the settings string changes.
  QDir(gSicherungsordner).removeRecursively();
  const QString vorher = gSettings;
  öffnen();
  thema(QStringLiteral("Schaltflächen anzeigen"));
  option(2);
  ok();
  EXPECT_EQ(skript->texte().back(),
            QStringLiteral("Speichern der Einstellungen nicht möglich, da Backup nicht erstellt werden konnte"));
  EXPECT_TRUE(logbuch().contains(QStringLiteral("Backup vor Ändern von Einstellungen konnte nicht erstellt werden")));
  // gSettings keeps its old value and the dialog still closes.
  EXPECT_EQ(gSettings, vorher);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(EinstellungenTest, RegelnDerStimmigkeitBeimUebernehmen) {
  gSettings[17] = u'1';
  gSettings[32] = u'1';
  gSettings[33] = u'S';
  // A permission file, used by the second OK below.
  schreiben(gDatenordner + QStringLiteral("Mitarbeiteranzber.dat"), kodiert({QStringLiteral("[Anzber]")}));
  auto& d = öffnen();
  // Position 28 = 1 forces position 18 to 1; the special-leave letter removed sets 33 to 0.
  d.SetSetting(28, 1);
  d.SetSetting(18, 0);
  d.SetSetting(34, QStringLiteral("#"));
  ok();
  EXPECT_EQ(SettingStr(18, 1), QStringLiteral("1"));
  EXPECT_EQ(SettingStr(33, 1), QStringLiteral("0"));
  // Position 1 ends up as '0' after this OK.
  EXPECT_EQ(SettingStr(1, 1), QStringLiteral("0"));
  // Position 18 = 0 with a permission file makes position 1 = 2.
  öffnen();
  // With 28 back at 0, position 18 = 0 plus the permission file gives position 1 = 2.
  dialog->SetSetting(28, 0);
  dialog->SetSetting(18, 0);
  ok();
  EXPECT_EQ(SettingStr(1, 1), QStringLiteral("2"));
}

TEST_F(EinstellungenTest, MitarbeiterAendertNurImSpeicher) {
  gBenutzerstufe = 0;
  // The flag before the click; the print box must flip it.
  const int gitter = gBenutzerwerte[23];
  const QByteArray konfig = lesen(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  auto& d = öffnen();
  thema(QStringLiteral("Zeilen/Spalten hervorheben"));
  option(2);
  d.chkÜberschrift->click();
  thema(QStringLiteral("Drucken"));
  d.chkDrucker[1]->click();
  ok();
  // The employee's choices reach the live settings and the own values; box 1 flips index 23.
  EXPECT_EQ(Setting(25), 1);
  EXPECT_EQ(gBenutzerwerte[22], 1);
  EXPECT_EQ(gBenutzerwerte[26], 1);
  EXPECT_EQ(gBenutzerwerte[23], 1 - gitter);
  // Nothing is written, logged or backed up for an employee.
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Konfigdaten.dat")), konfig);
  EXPECT_FALSE(logbuch().contains(QStringLiteral("Einstellungen geändert")));
  EXPECT_TRUE(sicherungen().filter(QStringLiteral(" A.dat")).isEmpty());
}

TEST_F(EinstellungenTest, AbbrechenAendertNurDieEigenenAnzeigewerte) {
  // Own values that differ from the settings string; cancel must copy them to positions 25–27, 41
  // and 42.
  gBenutzerwerte[22] = 2;
  gBenutzerwerte[23] = 1;
  gBenutzerwerte[24] = 1;
  gBenutzerwerte[28] = 1;
  gBenutzerwerte[29] = 0;
  QString erwartet = gSettings;
  erwartet[24] = u'2';
  erwartet[25] = u'1';
  erwartet[26] = u'1';
  erwartet[40] = u'1';
  erwartet[41] = u'0';
  auto& d = öffnen();
  thema(QStringLiteral("Schaltflächen anzeigen"));
  option(2);
  // cmdAuswahl[4] cancels. The button choice is dropped, and only the own display values land in
  // gSettings.
  d.cmdAuswahl[4]->click();
  EXPECT_EQ(gSettings, erwartet);
  EXPECT_TRUE(sicherungen().filter(QStringLiteral(" A.dat")).isEmpty());
}

TEST_F(EinstellungenTest, FremdeSperreUndStoerungshinweisBleibenUnberuehrt) {
  const QString pfad = gDatenordner + QStringLiteral("Lockfile.txt");
  // A lock another administrator set after this program read the configuration.
  schreiben(pfad, "Umzug|chefin|Chefin Clara\r\n");
  gSperrmeldung = QStringLiteral("Umzug");
  öffnen();
  thema(QStringLiteral("Schaltflächen anzeigen"));
  option(2);
  ok();
  // An unrelated OK leaves the other administrator's lock as it is.
  EXPECT_EQ(sperrdatei(), QStringLiteral("Umzug|chefin|Chefin Clara"));
  // The start repair's notice, which bars nobody, does not become a lock.
  schreiben(pfad, "Wartung|tester\r\nStörung beim letzten Lauf\r\n");
  öffnen();
  ok();
  EXPECT_TRUE(lesen(pfad).startsWith("Wartung|tester\r\nSt"));
  // Choosing to lift the lock removes it.
  öffnen();
  thema(QStringLiteral("Programmaufruf sperren"));
  // Option 1 disables the text box, and OK removes the file and clears the in-memory text.
  option(1);
  EXPECT_FALSE(dialog->txtSperre->isEnabled());
  ok();
  EXPECT_FALSE(Datei_vorhanden(pfad));
  EXPECT_TRUE(gSperrmeldung.isEmpty());
}

// While a step on the whole folder waits (or runs), its program lock is its own: an
// administrator's lock is refused with that step's text, nothing is written, and the
// dialog stays open with what was typed.
TEST_F(EinstellungenTest, KeineSperreNebenEinemWartendenSchritt) {
  const QString pfad = gDatenordner + QStringLiteral("Lockfile.txt");
  // A folder-step record in the step file; its title is what the refusal message quotes.
  schreiben(Ordnerarbeit_Datei(),
            "[VelkoraOrdnerarbeit]\r\n2\r\nzurueck\r\nDas Verschieben der Schaltfl\xE4"
            "chen\r\n"
            "Backups/260310 120000 A.dat\r\nchefin\r\n1\r\n0\r\n1\r\nanderer-rechner.4711\r\n"
            "6f1c2a9e-0000-4000-8000-000000000003\r\n\r\n\r\n");
  auto& d = öffnen();
  thema(QStringLiteral("Programmaufruf sperren"));
  option(2);
  d.txtSperre->setText(QStringLiteral("Inventur bis Montag"));
  ok();
  // No lock file and no lock text are left behind while the step waits.
  EXPECT_FALSE(QFile::exists(pfad));
  EXPECT_TRUE(gSperrmeldung.isEmpty());
  ASSERT_FALSE(skript->texte().empty());
  EXPECT_TRUE(skript->texte().back().startsWith(QStringLiteral(
      "Das Verschieben der Schaltflächen wurde an einem Arbeitsplatz des Benutzers 'chefin' abgebrochen.")))
      << skript->texte().back().toStdString();
  EXPECT_TRUE(skript->texte().back().contains(QStringLiteral("Die Änderung wurde nicht gespeichert.")));
  // The dialog stays open and keeps the typed text, so the same dialog can be confirmed again.
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.txtSperre->text(), QStringLiteral("Inventur bis Montag"));
  // Once the step is completed the lock is set.
  QFile::remove(Ordnerarbeit_Datei());
  ok();
  // The lock line holds text, user and full name, separated by '|'.
  EXPECT_EQ(sperrdatei(), QStringLiteral("Inventur bis Montag|tester|Schulz Bernd"));
}

// A step's program lock carries the same administrator's name, so the settings show it
// ticked as his own: unticking it removes nothing while the step waits to be completed,
// and says what stands (never that the file must be deleted by hand); once no record
// names the step, the lock left over goes.
TEST_F(EinstellungenTest, DieSperreEinesSchrittsBleibtBeimAbwaehlen) {
  const QString pfad = gDatenordner + QStringLiteral("Lockfile.txt");
  // Its fourth line repeats the identifier in the step record below, which ties this lock to the
  // step.
  const QByteArray sperre =
      "Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xF6glich|tester|Schulz Bernd\r\n\r\n\r\n"
      "6f1c2a9e-0000-4000-8000-000000000003\r\n";
  schreiben(Ordnerarbeit_Datei(),
            "[VelkoraOrdnerarbeit]\r\n2\r\nzurueck\r\nDas Verschieben der Schaltfl\xE4"
            "chen\r\n"
            "Backups/260310 120000 A.dat\r\nchefin\r\n1\r\n0\r\n1\r\nanderer-rechner.4711\r\n"
            "6f1c2a9e-0000-4000-8000-000000000003\r\n\r\n\r\n");
  schreiben(pfad, sperre);
  gSperrmeldung = QStringLiteral("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich");
  auto& d = öffnen();
  thema(QStringLiteral("Programmaufruf sperren"));
  // The lock carries the current user's name, so the topic opens with it ticked as his own.
  ASSERT_TRUE(d.optOption[2]->isChecked());
  option(1);
  ok();
  // The file keeps every byte while the step waits.
  EXPECT_EQ(lesen(pfad), sperre);
  ASSERT_FALSE(skript->texte().empty());
  for (const QString& t : skript->texte()) EXPECT_FALSE(t.contains(QStringLiteral("manuell"))) << t.toStdString();
  // The message ends with a hint that restarting the program completes the step.
  EXPECT_EQ(skript->texte().back(),
            QStringLiteral("Das Verschieben der Schaltflächen wurde an einem Arbeitsplatz des Benutzers 'chefin' "
                           "abgebrochen. Die Änderung wurde nicht gespeichert.\r\rEin Neustart des Programms "
                           "schließt den Vorgang ab."));
  EXPECT_TRUE(d.isVisible());
  // Completed by a start: the lock no record names goes with the next OK.
  QFile::remove(Ordnerarbeit_Datei());
  // Count of messages so far; the next OK must add none.
  const size_t gezeigt = skript->texte().size();
  ok();
  // With no record naming the step, the lock left over is removed without a message.
  EXPECT_FALSE(QFile::exists(pfad));
  EXPECT_EQ(skript->texte().size(), gezeigt);
  EXPECT_TRUE(gSperrmeldung.isEmpty());
}

TEST_F(EinstellungenTest, SperreTraegtNameUndText) {
  auto& d = öffnen();
  thema(QStringLiteral("Programmaufruf sperren"));
  // The default text is shown, and the box stays disabled until option 2 is chosen.
  EXPECT_EQ(d.txtSperre->text(), QStringLiteral("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich"));
  EXPECT_FALSE(d.txtSperre->isEnabled());
  option(2);
  EXPECT_TRUE(d.txtSperre->isEnabled());
  d.txtSperre->setText(QStringLiteral("Inventur bis Montag"));
  ok();
  EXPECT_EQ(sperrdatei(), QStringLiteral("Inventur bis Montag|tester|Schulz Bernd"));
  EXPECT_EQ(gSperrmeldung, QStringLiteral("Inventur bis Montag"));
}

TEST_F(EinstellungenTest, ErklaerungstexteUndVeralteteSchulferien) {
  gFerientage = {QString(), QStringLiteral("2612:") + QString(31, u'0')};  // before January 2027
  auto& d = öffnen();
  // The explanation label split at its line breaks; the counts below pin the wrapping.
  const auto zeilen = [&] { return d.lblBeschriftung[2]->text().split(u'\n'); };
  thema(QStringLiteral("Privilegierte Benutzer"));
  EXPECT_EQ(zeilen().size(), 8);
  thema(QStringLiteral("Farbeinstellungen"));
  // The colour topic shows no text but shows the button that opens the colour dialog.
  EXPECT_TRUE(d.lblBeschriftung[2]->text().isEmpty());
  EXPECT_FALSE(d.cmdAuswahl[1]->isHidden());
  thema(QStringLiteral("Schulferien kennzeichnen"));
  EXPECT_EQ(zeilen().size(), 6);
  EXPECT_EQ(zeilen()[3], QStringLiteral("Die Schulferiendaten sind nicht mehr aktuell. Eine aktualisierte"));
  EXPECT_FALSE(d.lblBeschriftung[2]->text().contains(QStringLiteral("www")));
  // The print topic without a day sum: three boxes, the legend in the third place.
  thema(QStringLiteral("Drucken"));
  // With no day sums, box 3 is hidden and box 4 takes its place, at the same y.
  EXPECT_TRUE(d.chkDrucker[3]->isHidden());
  EXPECT_EQ(d.chkDrucker[4]->y(), d.chkDrucker[3]->y());
  EXPECT_TRUE(d.lblBeschriftung[2]->text().endsWith(QStringLiteral("Legende der\nSchaltflächen ausdrucken.")));
  thema(QStringLiteral("Tagessummen anzeigen"));
  // Turning on a day sum brings back box 3 and the longer legend text.
  d.chkTaSum[1]->click();
  thema(QStringLiteral("Drucken"));
  EXPECT_FALSE(d.chkDrucker[3]->isHidden());
  EXPECT_TRUE(d.lblBeschriftung[2]->text().endsWith(
      QStringLiteral("Tagessum-\nmen und die Legende der Schaltflächen ausdrucken.")));
  // A second line for a long option; the options below move down.
  thema(QStringLiteral("Logbuch anzeigen"));
  // The first option continues on the label "anzeigen"; option 3 is cut with a hyphen.
  EXPECT_EQ(d.lblOption[1]->text(), QStringLiteral("anzeigen"));
  EXPECT_EQ(d.optOption[3]->text(), QStringLiteral("Mitarbeiter können kein Logbuch anzeigen  (außer eigene Eintra-"));
  // Two options are 720 twips apart, one line more than usual. At 96 dpi, 720 twips (1440 per
  // inch) is 48 pixels.
  EXPECT_EQ(d.optOption[2]->y() - d.optOption[1]->y(), bildschirm::twipsZuPixel(720));
  // The kept period in months, shown when this topic opens.
  EXPECT_EQ(d.txtLogbuch->text(), QStringLiteral("3"));
}

TEST_F(EinstellungenTest, NummernfelderNehmenNurZiffern) {
  auto& d = öffnen();
  thema(QStringLiteral("Schaltflächen-Anordnung ändern"));
  EXPECT_FALSE(d.cmdAuswahl[2]->isEnabled());
  // Letters typed into the number box are dropped: "a2b" leaves "2".
  QTest::keyClicks(d.txtSfNr[1], QStringLiteral("a2b"));
  EXPECT_EQ(d.txtSfNr[1]->text(), QStringLiteral("2"));
  // The move button needs both numbers, so it stays disabled until the second box is filled.
  EXPECT_FALSE(d.cmdAuswahl[2]->isEnabled());
  QTest::keyClicks(d.txtSfNr[2], QStringLiteral("4"));
  EXPECT_TRUE(d.cmdAuswahl[2]->isEnabled());
  // Typing a button number fills the preview: preview 5 shows that button's letter K.
  EXPECT_FALSE(d.lblVorschau[6]->isHidden());
  EXPECT_EQ(d.txtVorschau[5]->text(), QStringLiteral("K"));
  EXPECT_TRUE(d.chkTaSum[1]->isHidden());
}

}  // namespace

// Pictures of the dialog for looking at it: VELKORA_BILDER names the folder.
TEST_F(EinstellungenTest, BilderDerThemen) {
  const QString ziel = qEnvironmentVariable("VELKORA_BILDER");
  // Pictures are only taken when the folder variable is set; otherwise the run is skipped.
  if (ziel.isEmpty()) GTEST_SKIP() << "VELKORA_BILDER not set";
  gSettings[32] = u'1';
  gSettings[5] = u'1';
  // One set of pictures per scale: 96 and 144 dpi.
  for (int dpi : {96, 144}) {
    bildschirm::setzeDpi(dpi);
    gBenutzerstufe = 0;
    öffnen();
    dialog->grab().save(ziel + QStringLiteral("/mitarbeiter_%1.png").arg(dpi));
    gBenutzerstufe = 2;
    // 24 code buttons fill three rows of previews.
    while (Schaltflächen_Anzahl() < 25) {
      // Each new button goes in before the last entry, which stays last. Its letter is 'a' + n,
      // and its colour moves up by 40 per step.
      const qsizetype n = gSFTexte.size() - 1;
      gSFTexte.insert(n, QStringLiteral("Grund %1").arg(n));
      gSFKennbuchstaben.insert(n, QString(QChar(static_cast<char16_t>(u'a' + n))));
      gSFTextfarben.insert(n, 0);
      gSFHintergrundfarben.insert(n, static_cast<qint32>(0x80FF80 + 40 * n));
      gSFNurAdmins.insert(n, 0);
      gSFVerbergen.insert(n, 0);
    }
    öffnen();
    for (const char* t : {"Windows-Benutzername", "Privilegierte Benutzer", "Urlaubstage", "Urlaubsansprüche",
                          "Krankheitstage", "Tagessummen anzeigen", "Zeilen/Spalten hervorheben", "Logbuch anzeigen",
                          "Drucken", "Schaltflächen-Anordnung ändern", "Programmaufruf sperren", "Farbeinstellungen"}) {
      thema(QString::fromUtf8(t));
      QString name = QString::fromUtf8(t);
      // Non-letters become '_', so "Zeilen/Spalten hervorheben" becomes
      // "Zeilen_Spalten_hervorheben".
      name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QStringLiteral("_"));
      // Named topic_dpi.png, so the two scales do not overwrite each other.
      dialog->grab().save(ziel + QStringLiteral("/%1_%2.png").arg(name).arg(dpi));
    }
  }
}
