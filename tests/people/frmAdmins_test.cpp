// The administrator and privileged-user lists: the real dialog over a configuration
// file in a temporary data folder, driven by keys, with scripted prompts.
#include "people/frmAdmins.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <functional>

#include "common/Anzeige.h"
#include "common/Testnamen.h"
#include "people/Tasteneingabe.h"
#include "platform/Cp1252.h"
#include "platform/Raster.h"
#include "store/Feiertage.h"
#include "store/Stammdatenstand.h"

namespace {
using namespace anzeige;

// The refusal the dialog gives when the administrator list would lose the running user's own name;
// 'tester' is the user name the rows must keep, and the cases that drop the row holding it expect
// exactly this text.
const QString kEigenerName = QStringLiteral(
    "Änderungen können nicht gespeichert werden. Ihren eigenen Windows-Benutzernamen 'tester' können Sie nicht aus der "
    "Liste der Administratoren löschen.");
// The single text expected for a colon in a name or user name, a character outside Windows-1252
// and a control character alike.
const QString kSonderzeichen = QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen);

// Types the name first and then the user name into row k through eingeben, so the dialog sees
// keyboard input and not a direct setText.
void zeile(frmAdmins& d, int k, const QString& name, const QString& benutzer) {
  eingeben(d.txtName[k], name);
  eingeben(d.txtBenutzerID[k], benutzer);
}
// cmdAuswahl[2] is the OK button in every test here, and cmdAuswahl[3] is Cancel.
void ok(frmAdmins& d) { QTest::mouseClick(d.cmdAuswahl[2], Qt::LeftButton); }

class AdminlistenTest : public AnzeigeTest {
 protected:
  // The dialog is destroyed before the base fixture tears down its data folder and globals, so
  // nothing it holds outlives them.
  void TearDown() override {
    dialog.reset();
    AnzeigeTest::TearDown();
  }
  // The fixture's configuration with this administrator section and settings
  // positions 16 and 11, as a start reads it.
  void konfiguration(const QStringList& abschnitt, int stelle16, int stelle11) {
    // Every line after the "[Administratoren]" header is replaced by abschnitt, so the section
    // must be the last one in the file; the header itself is kept.
    QStringList z = planer::Konfigzeilen();
    z = z.mid(0, z.indexOf(QStringLiteral("[Administratoren]")) + 1) + abschnitt;
    QString settings = z[7];
    settings[15] = QChar(u'0' + stelle16);
    settings[10] = QChar(u'0' + stelle11);
    z[7] = settings;
    schreiben(konfigpfad(), kodiert(z));
    // Reading the file as a start does loads the globals the dialog works from; the bytes are then
    // kept so the tests can check for a file left exactly as written.
    Konfigdaten_lesen();
    vorher = lesen(konfigpfad());
  }
  frmAdmins& öffnen(const QString& modus) {
    // The mode is kept in the member tag, which lives as long as the fixture, and that member is
    // what the dialog is given.
    tag = modus;
    dialog = std::make_unique<frmAdmins>(tag);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    // The wait makes the dialog the active window, so that the key clicks and focus changes the
    // tests send reach its boxes.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return *dialog;
  }
  // The administrator section of the file as stored now.
  static QStringList abschnitt() {
    // Decodes the file as stored on disk and not from the globals, so it shows what a save really
    // wrote.
    const QStringList z = dekodierteZeilen(konfigpfad());
    return z.mid(z.indexOf(QStringLiteral("[Administratoren]")) + 1);
  }
  static QStringList zeilen(const frmAdmins& d) {
    QStringList r;
    // Rows are counted from 1 to kZeilen; each visible row becomes "name|user name", so an empty
    // row reads "|".
    for (int k = 1; k <= frmAdmins::kZeilen; ++k) r << d.txtName[k]->text() + u'|' + d.txtBenutzerID[k]->text();
    return r;
  }
  QStringList meldungen() const {
    // These are the texts of the scripted prompts; they are copied into a QStringList so they
    // compare directly with a case's expected list.
    const std::vector<QString> t = skript->texte();
    return QStringList(t.begin(), t.end());
  }

  QString tag;
  QByteArray vorher;  // the file as the fixture wrote it
  std::unique_ptr<frmAdmins> dialog;
};

// Two administrators, the second carrying the running user's own name, so a save from this list
// passes the own-name rule unless that row is changed.
const QStringList kZweiAdmins = {QStringLiteral("A:Chef Carl:carl"), QStringLiteral("A:Schulz Bernd:tester")};

// One opening of the dialog: the stored list, what is typed, what OK gives.
struct Fall {
  const char* name;
  QStringList gespeichert;  // the administrator section before
  // The two settings positions written before the dialog opens, each 0..9.
  int stelle16, stelle11;
  // "A" edits the administrator list and "P" the privileged users.
  const char* modus;
  bool schalter;  // the administrator-override switch
  // Optional; when empty, OK is clicked on the list exactly as loaded.
  std::function<void(frmAdmins&)> bedienen;
  QStringList meldungen;
  // The section after OK; empty when the file must stay as it was (and the dialog
  // closed exactly when no message came).
  QStringList danach;
  // The two settings positions expected after a successful save, checked only when danach is not
  // empty.
  int neu16, neu11;
};

// Lets gtest print a case by its name instead of dumping the struct.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// Each case gives the stored section, the settings, the mode and the switch, the input, and then
// the expected messages and result. Some patterns can be read from the table. "*" in both columns
// of any row makes the saved list "A:*:*" alone, drops every P line and turns position 16 to 1 and
// position 11 to 0. Mode P keeps the A lines as stored and rewrites only the P lines. A refused OK
// (the own name missing, a doubled user name in any letter case, a forbidden character) leaves the
// file untouched.
const Fall kFälle[] = {
    {"KeineAdminsOhneSchalterVerweigertOk",
     {QStringLiteral("NoAdmins")},
     0,
     0,
     "A",
     false,
     {},
     {kEigenerName},
     {},
     0,
     0},
    {"KeineAdminsMitSchalterSchreibtNichts", {QStringLiteral("NoAdmins")}, 0, 0, "A", true, {}, {}, {}, 0, 0},
    {"ErgaenzteZeileOhneBenutzernameWirdVerweigert",
     {QStringLiteral("A:<Name Vorname>:")},
     1,
     0,
     "A",
     false,
     {},
     {QStringLiteral("Bitte Windows-Benutzername eingeben")},
     {},
     1,
     0},
    {"ErgaenzteListeOhneLeereZeileWirdGespeichert",
     {QStringLiteral("A:<Name Vorname>:")},
     1,
     0,
     "A",
     false,
     [](frmAdmins& d) { eingeben(d.txtName[1], QString()); },
     {},
     {QStringLiteral("A:<Name Vorname>:tester")},
     0,
     0},
    {"AlleBenutzerInZeile1LeertPrivilegierte",
     kZweiAdmins + QStringList{QStringLiteral("P:Meier Anna:anna")},
     0,
     1,
     "A",
     false,
     [](frmAdmins& d) { zeile(d, 1, QStringLiteral("*"), QStringLiteral("*")); },
     {},
     {QStringLiteral("A:*:*"), QStringLiteral("A:Schulz Bernd:tester")},
     1,
     0},
    {"AlleBenutzerInZeile2UnterGeleerterZeile1",
     {QStringLiteral("A:Chef Carl:carl")},
     0,
     1,
     "A",
     false,
     [](frmAdmins& d) {
       // Row 1 is emptied before "*" goes into row 2, so the saved list holds no empty entry and
       // "*" is its only line.
       zeile(d, 1, QString(), QString());
       zeile(d, 2, QStringLiteral("*"), QStringLiteral("*"));
     },
     {},
     {QStringLiteral("A:*:*")},
     1,
     0},
    {"EigeneZeileEntfernenWirdVerweigert",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) { zeile(d, 2, QString(), QString()); },
     {kEigenerName},
     {},
     0,
     0},
    {"ModusPBrauchtDenEigenenNamenNichtUndSetztStelle16Zurueck",
     {QStringLiteral("A:Chef Carl:carl"), QStringLiteral("A:Schulz Bernd:tester"), QStringLiteral("P:Meier Anna:anna")},
     1,
     1,
     "P",
     false,
     [](frmAdmins& d) { zeile(d, 1, QStringLiteral("Kurz Carla"), QStringLiteral("carla")); },
     {},
     {QStringLiteral("A:Chef Carl:carl"), QStringLiteral("A:Schulz Bernd:tester"),
      QStringLiteral("P:Kurz Carla:carla")},
     0,
     1},
    {"ModusPUnterAlleBenutzerSpeichertKeinePrivilegierten",
     {QStringLiteral("A:*:*"), QStringLiteral("P:Meier Anna:anna")},
     1,
     1,
     "P",
     false,
     [](frmAdmins& d) { zeile(d, 2, QStringLiteral("Kurz Carla"), QStringLiteral("carla")); },
     {},
     {QStringLiteral("A:*:*")},
     1,
     0},
    {"BenutzernameInAndererSchreibweiseIstDoppelt",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) { zeile(d, 3, QStringLiteral("Carl Zwei"), QStringLiteral("CARL")); },
     {QStringLiteral("Benutzername 'carl' ist doppelt vorhanden")},
     {},
     0,
     0},
    {"DoppelpunktImNamen",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) { zeile(d, 3, QStringLiteral("Carl:Zwei"), QStringLiteral("carl2")); },
     {kSonderzeichen},
     {},
     0,
     0},
    {"DoppelpunktImBenutzernamen",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) { zeile(d, 3, QStringLiteral("Carl Zwei"), QStringLiteral("carl:2")); },
     {kSonderzeichen},
     {},
     0,
     0},
    {"ZeichenAusserhalbWindows1252",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) {
       // A name that types cleanly is entered first, so only the later setText brings in a
       // character outside Windows-1252, a character that is not typed through eingeben here.
       zeile(d, 3, QStringLiteral("Nowak Lukasz"), QStringLiteral("lukasz"));
       d.txtName[3]->setText(QStringLiteral("Nowak Łukasz"));  // pasted
     },
     {kSonderzeichen},
     {},
     0,
     0},
    {"SteuerzeichenImBenutzernamen",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) {
       // The user name is left empty at first, so the control character reaches the box only
       // through the following setText.
       zeile(d, 3, QStringLiteral("Carl Zwei"), QString());
       d.txtBenutzerID[3]->setText(QStringLiteral("carl\u00012"));  // pasted
     },
     {kSonderzeichen},
     {},
     0,
     0},
    {"LeerzeichenAmRandWerdenEntfernt",
     kZweiAdmins,
     0,
     0,
     "A",
     false,
     [](frmAdmins& d) {
       // These expectations run before OK, so they show that spaces at both ends are removed as
       // the text is entered and not only when saving.
       zeile(d, 3, QStringLiteral("  Kurz Carla "), QStringLiteral(" carla  "));
       EXPECT_EQ(d.txtName[3]->text(), u"Kurz Carla");
       EXPECT_EQ(d.txtBenutzerID[3]->text(), u"carla");
     },
     {},
     kZweiAdmins + QStringList{QStringLiteral("A:Kurz Carla:carla")},
     0,
     0},
    {"OkOhneAenderungSchreibtNichts", kZweiAdmins, 0, 1, "A", false, {}, {}, {}, 0, 1},
};

class Adminliste : public AdminlistenTest, public ::testing::WithParamInterface<Fall> {};

// Runs one case: the file is written, the globals are set, the dialog is opened, the input is
// applied and OK is clicked.
TEST_P(Adminliste, OkGibtMeldungUndKonfiguration) {
  const Fall& f = GetParam();
  konfiguration(f.gespeichert, f.stelle16, f.stelle11);
  // The switch is set before the dialog opens.
  gAdministratorSchalter = f.schalter;
  frmAdmins& d = öffnen(QString::fromLatin1(f.modus));
  if (f.bedienen) f.bedienen(d);
  ok(d);
  EXPECT_EQ(meldungen(), f.meldungen);
  // For a refusal or a no-op, the file must keep its exact bytes and the logbook must stay empty;
  // the dialog then stays open exactly when a message came.
  if (f.danach.isEmpty()) {
    EXPECT_EQ(lesen(konfigpfad()), vorher);
    EXPECT_TRUE(logbuch().isEmpty());
    EXPECT_EQ(d.isVisible(), !f.meldungen.isEmpty());
    return;
  }
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(abschnitt(), f.danach);
  // The positions are checked by reading the written file again as a start would, not from
  // whatever the dialog left in the globals.
  Konfigdaten_lesen();
  EXPECT_EQ(Setting(16), f.neu16);
  EXPECT_EQ(Setting(11), f.neu11);
  // A save writes two logbook lines, the old and the new list, as
  // DieLogbuchzeilenNennenAlteUndNeueListe shows.
  EXPECT_EQ(logbuch().size(), 2);
}

// ValuesIn runs one test per entry of kFälle, and NachName{} supplies the names of the instances.
INSTANTIATE_TEST_SUITE_P(Faelle, Adminliste, ::testing::ValuesIn(kFälle), NachName{});

TEST_F(AdminlistenTest, LeereListeZeigtSechsLeereZeilenUeberSiebenEintraegen) {
  konfiguration({QStringLiteral("NoAdmins")}, 0, 0);
  frmAdmins& d = öffnen(QStringLiteral("A"));
  EXPECT_EQ(d.windowTitle(), u"Velkora - Administratoren");
  // With an empty list Obergrenze is 7 and six rows are shown, so the scroll bar runs from 0 to 7
  // - 6 = 1, and a page is one screen of six rows.
  EXPECT_EQ(d.Obergrenze(), 7);
  // Geladen keeps the section as read, including the "NoAdmins" marker line.
  EXPECT_EQ(d.Geladen, QStringList{QStringLiteral("NoAdmins")});
  EXPECT_EQ(zeilen(d), QStringList(6, QStringLiteral("|")));
  EXPECT_EQ(d.vsbScrollBar->maximum(), 1);
  EXPECT_EQ(d.vsbScrollBar->pageStep(), 6);
}

TEST_F(AdminlistenTest, ErsteinrichtungErgaenztDenEigenenNamenInBeidenModi) {
  for (const QString& modus : {QStringLiteral("A"), QStringLiteral("P")}) {
    // The file is rewritten on each pass, so the P pass starts from the same uncompleted list and
    // not from what the A pass changed.
    konfiguration({QStringLiteral("A:<Name Vorname>:"), QStringLiteral("P:Meier Anna:anna")}, 1, 1);
    frmAdmins& d = öffnen(modus);
    // On opening, an entry "<Name Vorname>" with an empty user name is followed by a second one
    // carrying the running user's name, in both modes.
    EXPECT_EQ(gAdministratoren,
              (QStringList{QStringLiteral("A:<Name Vorname>:"), QStringLiteral("A:<Name Vorname>:tester")}));
    if (modus == u"A") {
      EXPECT_EQ(zeilen(d).mid(0, 3), (QStringList{QStringLiteral("<Name Vorname>|"),
                                                  QStringLiteral("<Name Vorname>|tester"), QStringLiteral("|")}));
    } else {
      EXPECT_EQ(d.windowTitle(), u"Velkora - Privilegierte Benutzer");
      EXPECT_EQ(zeilen(d).first(), u"Meier Anna|anna");
      // A save of the privileged list takes the completed administrator list along.
      zeile(d, 2, QStringLiteral("Kurz Carla"), QStringLiteral("carla"));
      ok(d);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(abschnitt(),
                (QStringList{QStringLiteral("A:<Name Vorname>:"), QStringLiteral("A:<Name Vorname>:tester"),
                             QStringLiteral("P:Meier Anna:anna"), QStringLiteral("P:Kurz Carla:carla")}));
    }
    // The dialog is destroyed before the next pass opens a new one.
    dialog.reset();
  }
}

TEST_F(AdminlistenTest, DieLogbuchzeilenNennenAlteUndNeueListe) {
  konfiguration(kZweiAdmins, 0, 0);
  frmAdmins& d = öffnen(QStringLiteral("A"));
  zeile(d, 1, QStringLiteral("Chef Carla"), QStringLiteral("carla"));
  ok(d);
  const QStringList l = logbuch();
  ASSERT_EQ(l.size(), 2);
  // Each line ends with the list as "name:user name; " pairs, the old list first and the new one
  // second.
  EXPECT_TRUE(l[0].endsWith(QStringLiteral("VelkoraAdmin|Administratoren alt: Chef Carl:carl; Schulz Bernd:tester;")))
      << l[0].toStdString();
  EXPECT_TRUE(l[1].endsWith(QStringLiteral("VelkoraAdmin|Administratoren neu: Chef Carla:carla; Schulz Bernd:tester;")))
      << l[1].toStdString();
}

TEST_F(AdminlistenTest, DieBenutzerstufeFolgtDerGeschriebenenDatei) {
  konfiguration({QStringLiteral("A:Chef Carl:carl")}, 0, 1);
  // Starting at level 0 shows that the level is raised by the save itself.
  gBenutzerstufe = 0;
  frmAdmins& d = öffnen(QStringLiteral("P"));
  // The user name differs from 'tester' only in case, and it still raises the user's level to 1,
  // so the comparison here ignores case.
  zeile(d, 1, QStringLiteral("Schulz Bernd"), QStringLiteral("TESTER"));
  ok(d);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(abschnitt(), (QStringList{QStringLiteral("A:Chef Carl:carl"), QStringLiteral("P:Schulz Bernd:TESTER")}));
  EXPECT_EQ(gBenutzerstufe, 1);
}

TEST_F(AdminlistenTest, TippenInDieLetzteZeileAmEndeFuegtEineZeileAn) {
  konfiguration(kZweiAdmins, 0, 0);
  frmAdmins& d = öffnen(QStringLiteral("A"));
  // With two entries Obergrenze is 7, so the scroll bar's maximum is 1; scrolling there makes
  // ErsteZeile 1 and puts the last list slot into row 6.
  d.vsbScrollBar->setValue(d.vsbScrollBar->maximum());
  ASSERT_EQ(d.ErsteZeile, 1);
  ASSERT_EQ(d.Obergrenze(), 7);
  fokus(d.txtName[6]);
  // The first character typed into the last slot adds one slot, which takes Obergrenze to 8 and
  // the scroll maximum to 8 - 6 = 2.
  QTest::keyClicks(d.txtName[6], QStringLiteral("K"));
  EXPECT_EQ(d.Obergrenze(), 8);
  EXPECT_EQ(d.vsbScrollBar->maximum(), 2);
  QTest::keyClicks(d.txtName[6], QStringLiteral("urz"));
  EXPECT_EQ(d.Obergrenze(), 8) << "one row per row typed into";
}

TEST_F(AdminlistenTest, PfeiltastenUndFokusstoppBlaetternUndFaerbenDieZeile) {
  QStringList liste;
  for (int i = 1; i <= 9; ++i) liste << QStringLiteral("A:Person %1:p%1").arg(i);
  // Ten entries make Obergrenze 11, so the scroll maximum checked next is 11 - 6 = 5.
  konfiguration(liste + QStringList{QStringLiteral("A:Schulz Bernd:tester")}, 0, 0);
  frmAdmins& d = öffnen(QStringLiteral("A"));
  ASSERT_EQ(d.vsbScrollBar->maximum(), 5);
  fokus(d.txtBenutzerID[5]);
  // Focus in either box of a row colours that row's name box with gGrundfarben[9], while the other
  // rows keep gGrundfarben[1].
  EXPECT_EQ(d.txtName[5]->palette().color(QPalette::Base), zuQColor(gGrundfarben[9]));
  EXPECT_EQ(d.txtName[4]->palette().color(QPalette::Base), zuQColor(gGrundfarben[1]));
  // The first Down moves from row 5 to row 6; the second finds no row below and scrolls by one
  // instead, so focus stays in row 6, which now shows entry 1 + 6 = 7, that is "p7".
  taste(Qt::Key_Down);
  taste(Qt::Key_Down);
  EXPECT_EQ(d.ErsteZeile, 1) << "down from the last row moves the list by one";
  EXPECT_EQ(QApplication::focusWidget(), d.txtBenutzerID[6]);
  EXPECT_EQ(d.txtBenutzerID[6]->text(), u"p7");
  // Tab from the last user name box goes to the focus stop, which scrolls once more (ErsteZeile 2)
  // and puts focus into the name box of row 6.
  taste(Qt::Key_Tab);  // to the focus stop
  EXPECT_EQ(d.ErsteZeile, 2);
  EXPECT_EQ(QApplication::focusWidget(), d.txtName[6]);
  fokus(d.txtName[1]);
  // Up from row 1 scrolls back, so row 1 shows entry 1 + 1 = 2, "Person 2", and focus stays in row
  // 1.
  taste(Qt::Key_Up);
  EXPECT_EQ(d.ErsteZeile, 1);
  EXPECT_EQ(QApplication::focusWidget(), d.txtName[1]);
  EXPECT_EQ(d.txtName[1]->text(), u"Person 2");
  // A faulty row holds the list where it is.
  eingeben(d.txtBenutzerID[1], QString());
  fokus(d.txtName[1]);
  taste(Qt::Key_Up);
  EXPECT_EQ(d.ErsteZeile, 1);
  EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Bitte Windows-Benutzername eingeben")});
  EXPECT_EQ(QApplication::focusWidget(), d.txtBenutzerID[1]);
}

TEST_F(AdminlistenTest, AbbrechenVerwirftDieAenderungen) {
  konfiguration(kZweiAdmins, 0, 0);
  frmAdmins& d = öffnen(QStringLiteral("A"));
  zeile(d, 3, QStringLiteral("Kurz Carla"), QStringLiteral("carla"));
  QTest::mouseClick(d.cmdAuswahl[3], Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // Both the bytes on disk and the global list are still what the fixture wrote.
  EXPECT_EQ(lesen(konfigpfad()), vorher);
  EXPECT_EQ(gAdministratoren, kZweiAdmins);
}

// Another workstation's process writes the configuration: before the dialog opens, the
// dialog shows its lists; after, the dialog's save would undo its change and is refused.
TEST_F(AdminlistenTest, EineAnAndererStelleGeschriebeneKonfigurationWirdNichtUeberschrieben) {
  // The section is written as a start reads it; the other workstation's writes below then replace
  // the whole file twice.
  konfiguration(kZweiAdmins, 0, 0);
  Unter_Stammdatensperren(Feiertage_schreiben);  // what a reload of the configuration reads besides it
  // The other process replaces the file whole, as a workstation's write does.
  const auto fremdSchreiben = [](const QStringList& z) {
    // The content is first written beside the target. After a short pause, the shell copies it to
    // a ".neu" file and moves that over the target. In the sh -c script, $0 and $1 are the two
    // arguments that follow, the side file and the configuration path.
    const QString quelle = konfigpfad() + QStringLiteral(".fremd");
    schreiben(quelle, kodiert(z));
    QThread::msleep(20);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$1.neu\" && mv \"$1.neu\" \"$1\""),
                                 quelle, konfigpfad()}),
              0);
  };
  // This first write, made before the dialog opens, adds a privileged user that the dialog must
  // show.
  fremdSchreiben(dekodierteZeilen(konfigpfad()) + QStringList{QStringLiteral("P:Meier Anna:anna")});
  frmAdmins& d = öffnen(QStringLiteral("P"));
  EXPECT_EQ(zeilen(d).first(), u"Meier Anna|anna") << "the dialog starts from the file as it is now";

  // Written again by the other process after the dialog opened.
  QStringList z = dekodierteZeilen(konfigpfad());
  // The second write, made while the dialog is open, changes another line of the file and leaves
  // the lists alone.
  z[4] = QStringLiteral("Andere GmbH");
  fremdSchreiben(z);
  // These bytes are the other process's version; the refused save must leave them untouched.
  const QByteArray fremd = lesen(konfigpfad());

  zeile(d, 2, QStringLiteral("Kurz Carla"), QStringLiteral("carla"));
  ok(d);
  // The save is refused with the message about changed master data, the foreign file stays as it
  // is, the global privileged list keeps what was read at opening, and no logbook line is written.
  EXPECT_EQ(meldungen(), QStringList{QString::fromUtf16(kStammdatenGeändert)});
  EXPECT_EQ(lesen(konfigpfad()), fremd);
  EXPECT_EQ(gPrivilegierte, QStringList{QStringLiteral("P:Meier Anna:anna")});
  EXPECT_TRUE(logbuch().isEmpty());
}

}  // namespace

namespace {

// Every control lies inside the dialog, no row box over another control, and every
// text fits its control.
void LayoutPruefen(const frmAdmins& d) {
  // The dialog's own rect is used because the controls' geometries are given relative to the
  // dialog.
  const QRect innen = d.rect();
  QList<QWidget*> teile;
  for (int k = 1; k <= frmAdmins::kZeilen; ++k) teile << d.txtName[k] << d.txtBenutzerID[k];
  for (int i = 1; i <= 2; ++i) teile << d.lblBeschriftung[i];
  for (int i = 1; i <= 3; ++i) teile << d.cmdAuswahl[i];
  teile << d.vsbScrollBar;
  // Every pair is tested in both orders, which is enough for a few dozen controls.
  for (QWidget* w : teile) {
    EXPECT_TRUE(innen.contains(w->geometry())) << w->objectName().toStdString();
    for (QWidget* v : teile)
      if (v != w) {
        EXPECT_FALSE(w->geometry().intersects(v->geometry())) << w->objectName().toStdString();
      }
    // The width must reach the minimum size hint so that no row box or button is squeezed below
    // what Qt needs to draw it.
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
  }
  // Labels and buttons must also reach their full size hint, so that their captions are never cut.
  for (int i = 1; i <= 2; ++i) EXPECT_GE(d.lblBeschriftung[i]->width(), d.lblBeschriftung[i]->sizeHint().width());
  for (int i = 1; i <= 3; ++i) EXPECT_GE(d.cmdAuswahl[i]->width(), d.cmdAuswahl[i]->sizeHint().width());
}

}  // namespace

TEST_F(AdminlistenTest, BilderLeerUndMitTausendEintraegen) {
  // The empty list is pictured first, in mode A.
  konfiguration({QStringLiteral("NoAdmins")}, 0, 0);
  frmAdmins& leer = öffnen(QStringLiteral("A"));
  LayoutPruefen(leer);
  EXPECT_TRUE(leer.grab().save(bilderordner() + QStringLiteral("Administratoren_leer.png")));
  dialog.reset();

  QStringList liste;
  for (int i = 1; i <= 1000; ++i)
    liste << QStringLiteral("P:Mitarbeiterin mit langem Namen %1:benutzer.mit.langem.namen%1").arg(i);
  // The single administrator is the running user, so the privileged list of 1000 long entries can
  // be saved. Obergrenze is then 1000 + 1 = 1001.
  konfiguration(QStringList{QStringLiteral("A:Schulz Bernd:tester")} + liste, 0, 1);
  for (const int dpi : {96, 168}) {
    // The same dialog is checked at two scalings, so the layout must keep its rules at 168 dpi as
    // well as at 96.
    bildschirm::setzeDpi(dpi);
    frmAdmins& voll = öffnen(QStringLiteral("P"));
    EXPECT_EQ(voll.Obergrenze(), 1001);
    voll.vsbScrollBar->setValue(voll.vsbScrollBar->maximum());
    fokus(voll.txtName[3]);
    // After scrolling to the end, row 6 shows the empty slot after the last entry.
    EXPECT_EQ(voll.txtName[6]->text(), QString());
    LayoutPruefen(voll);
    EXPECT_TRUE(voll.grab().save(bilderordner() + QStringLiteral("Privilegierte_Benutzer_1000_%1dpi.png").arg(dpi)));
    dialog.reset();
  }
}
