// Bearbeiten - Feiertage and Bearbeiten - Wochenende of the main window, and the about
// box's way to the country dialog.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include "common/Feiertagsdialoge.h"
#include "common/Modaldialog.h"
#include "config/frmFeiertage.h"
#include "config/frmLaendereinstellungen.h"
#include "config/frmWochenende.h"
#include "planner/Feiertagsbefehle.h"
#include "planner/frmInfo.h"
#include "planner/frmVelkora.h"
#include "platform/Programmende.h"
#include "platform/Raster.h"
#include "store/Stammdatensperre.h"
#include "widgets/Rasteransicht.h"

namespace {
using namespace feiertage;

// Each test starts from the base setup with the dialog handlers wired in, and keeps ownership of
// the main window it loads so that TearDown can destroy it.
class FeiertagsmenueTest : public Feiertagsdialoge {
 protected:
  void SetUp() override {
    Feiertagsdialoge::SetUp();
    Feiertagsdialoge_verdrahten();
  }
  // The window is released and the unload hook set back to null before the base TearDown runs, so
  // no test's window carries over into the next test.
  void TearDown() override {
    fenster.reset();
    programmende::setzeEntladen(nullptr);
    Feiertagsdialoge::TearDown();
  }
  // Takes ownership of the instance that frmVelkora::instanz() returns after loading, then shows
  // it. A window that never gets exposed is recorded as a failure, but the reference is still
  // returned.
  frmVelkora& fensterLaden() {
    Hauptfenster_laden();
    fenster.reset(frmVelkora::instanz());
    fenster->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    return *fenster;
  }
  std::unique_ptr<frmVelkora> fenster;
};

// Position 14 '1' leads to the yes/no question first. '0' with a country goes straight to the
// holidays. '0' with no country goes to the country dialog instead.
TEST_F(FeiertagsmenueTest, DasLandWirdBestaetigtOderGewaehltBevorDieFeiertageKommen) {
  struct Fall {
    const char* name;
    char position14;
    const char16_t* land;
    int antwort;      // to the question; 0: no question expected
    bool landwählen;  // the country dialog is expected; it applies France
    bool abbrechen;   // ... or is cancelled
    bool feiertage;   // the holidays dialog is expected
    char danach14;
  };
  int länder = 0, feiertage = 0;
  // Traced for "Nein" and "Nein und Abbrechen". For "Nein", the question is answered No, France is
  // chosen with button 1, the holidays open, position 14 becomes '0' and gLand is France. For
  // "Nein und Abbrechen", button 2 cancels instead, so no holidays dialog opens, position 14 stays
  // '1' and gLand stays Deutschland.
  for (const Fall& f : {Fall{"bestaetigt", '0', u"Deutschland", 0, false, false, true, '0'},
                        Fall{"Ja", '1', u"Deutschland", dialoge::kJa, false, false, true, '0'},
                        Fall{"Nein", '1', u"Deutschland", dialoge::kNein, true, false, true, '0'},
                        Fall{"Nein und Abbrechen", '1', u"Deutschland", dialoge::kNein, true, true, false, '1'},
                        Fall{"ohne Land", '0', u"", 0, true, false, true, '0'}}) {
    SCOPED_TRACE(f.name);
    // The entry "14=x" is read back further down as index 13 of the stored settings.
    konfiguration(QStringLiteral("2603"), {QStringLiteral("14=") + QChar(f.position14)});
    feiertageSchreiben(QString::fromUtf16(f.land), Deutsche_Definitionen());
    Feiertage_lesen();
    // Cleared so that only the messages raised by the menu action itself are counted.
    skript->protokoll.clear();
    frmVelkora& w = fensterLaden();
    EXPECT_TRUE(w.aktion(QStringLiteral("mnuFeiertage"))->isEnabled());
    länder = feiertage = 0;
    // Only the dialogs expected are answered: a handler left waiting would act in a
    // later case.
    if (f.landwählen)
      beimDialog<frmLaendereinstellungen>([&länder, abbrechen = f.abbrechen](frmLaendereinstellungen& d) {
        ++länder;
        d.cmbLänderliste->setCurrentIndex(d.cmbLänderliste->findText(QStringLiteral("France")));
        d.cmdAuswahl[abbrechen ? 2 : 1]->click();
      });
    if (f.feiertage)
      beimDialog<frmFeiertage>([&feiertage](frmFeiertage& d) {
        ++feiertage;
        // Only the opening is counted; the dialog is left through the button at index 4.
        d.cmdAuswahl[4]->click();
      });
    // Queued before the trigger, because the question is asked while trigger() runs.
    if (f.antwort != 0) skript->antworte(f.antwort);
    w.aktion(QStringLiteral("mnuFeiertage"))->trigger();
    if (f.antwort != 0) {
      ASSERT_EQ(skript->protokoll.size(), 1u);
      EXPECT_EQ(skript->protokoll[0].art, dialoge::Art::JaNein);
      EXPECT_EQ(skript->protokoll[0].text,
                QStringLiteral("Es werden die Feiertage für das Land 'Deutschland' verwendet.\r\rIst diese "
                               "Ländereinstellung korrekt?"));
    } else {
      EXPECT_TRUE(skript->protokoll.empty());
    }
    EXPECT_EQ(länder, f.landwählen ? 1 : 0);
    EXPECT_EQ(feiertage, f.feiertage ? 1 : 0);
    EXPECT_EQ(gespeicherteEinstellungen()[13], QChar(f.danach14));
    // The country changes only when France was chosen and not cancelled. Otherwise it stays as
    // written, even when empty.
    EXPECT_EQ(gLand, f.landwählen && !f.abbrechen ? QStringLiteral("France") : QString::fromUtf16(f.land));
    // Each case loads its own window, so the previous one is destroyed here.
    fenster.reset();
  }
}

// The confirmation is written with the whole configuration: under the file's short
// lock. Another workstation holding it refuses the confirmation with the lock's message;
// nothing is written, the question comes again next time, and no holidays dialog opens.
TEST_F(FeiertagsmenueTest, DieBestaetigungWirdUnterDerKurzenSperreGeschrieben) {
  konfiguration(QStringLiteral("2603"), {QStringLiteral("14=1")});
  feiertageSchreiben(QStringLiteral("Deutschland"), Deutsche_Definitionen());
  Feiertage_lesen();
  frmVelkora& w = fensterLaden();
  const QString sperre = Stammdatensperre::Pfad(QStringLiteral("Konfigdaten.dat"));
  // A lock file written in another workstation's name is put in place before the action runs.
  schreiben(sperre, kFremdeSperre);
  uhr.einsetzen();
  skript->protokoll.clear();
  skript->antworte(dialoge::kJa);
  w.aktion(QStringLiteral("mnuFeiertage"))->trigger();
  // First the yes/no question, then the lock message that refuses the write.
  ASSERT_EQ(skript->protokoll.size(), 2u);
  EXPECT_EQ(skript->protokoll[1].text, Stammdatensperre_Meldung(QStringLiteral("Konfigdaten.dat")));
  // Both the file and the setting in memory still hold 1, so the question comes again.
  EXPECT_EQ(gespeicherteEinstellungen()[13], u'1');
  EXPECT_EQ(Setting(14), 1);
  // Removed so that later tests find the configuration unlocked.
  QFile::remove(sperre);
}

TEST_F(FeiertagsmenueTest, WochenendeOeffnetDenDialogUndZeigtDenMonatNeu) {
  frmVelkora& w = fensterLaden();
  EXPECT_TRUE(w.aktion(QStringLiteral("mnuWochenende"))->isEnabled());
  bool gesehen = false;
  beimDialog<frmWochenende>([&](frmWochenende& d) {
    gesehen = true;
    // Per the expected "FrSaSo", box 5 adds Friday to the Saturday and Sunday already set.
    d.chkWochenende[5]->setChecked(true);
    d.cmdAuswahl[2]->click();
  });
  w.aktion(QStringLiteral("mnuWochenende"))->trigger();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(gWochenende, u"FrSaSo");
  // Friday 13 March is now shown as a non-working day like Saturday 14.
  const Raster& g = w.msgFlexGrid->raster();
  int zeile = 0;
  // Searches the data rows, starting after row 0, for the row whose column 32 holds "tester".
  for (int r = 1; r < g.Rows() && zeile == 0; ++r)
    if (g.TextMatrix(r, 32) == u"tester") zeile = r;
  ASSERT_GT(zeile, 0);
  // Column 13 is 13 March and column 14 is 14 March. Column 12 still has the working-day colour.
  EXPECT_EQ(g.CellBackColor(zeile, 13), g.CellBackColor(zeile, 14));
  EXPECT_NE(g.CellBackColor(zeile, 12), g.CellBackColor(zeile, 14));
}

TEST_F(FeiertagsmenueTest, DerInfodialogOeffnetDenLaenderdialogFuerAdministratoren) {
  frmVelkora& w = fensterLaden();
  int länder = 0;
  // The country handler is registered inside the info handler, so it is armed only once the info
  // box is open.
  beimDialog<frmInfo>([&](frmInfo& i) {
    beimDialog<frmLaendereinstellungen>([&](frmLaendereinstellungen& d) {
      ++länder;
      d.cmdAuswahl[2]->click();
    });
    // Ctrl+F3 on the info box opens the country dialog, which button 2 then cancels.
    QTest::keyClick(&i, Qt::Key_F3, Qt::ControlModifier);
    i.accept();
  });
  Info_anzeigen(&w);
  EXPECT_EQ(länder, 1);
}

// ---- screenshots (only with VELKORA_BILDER set) ---------------------------------------

TEST_F(FeiertagsmenueTest, Bildschirmfotos) {
  const QString ziel = qEnvironmentVariable("VELKORA_BILDER");
  // Without a target directory, the test is skipped instead of failing.
  if (ziel.isEmpty()) GTEST_SKIP() << "VELKORA_BILDER not set";
  QDir().mkpath(ziel);
  konfiguration(QStringLiteral("2501"));
  monatSchreiben(QStringLiteral("2602 260205 Data.dat"), {QStringLiteral("A:anna:") + planer::Codes({{7, '1'}})});
  {
    // The fewest controls: two named definitions, compact.
    QStringList defs = Deutsche_Definitionen();
    // Indices 2 to 15 are emptied, so only the first two definitions remain.
    for (int i = 2; i < 16; ++i) defs[i] = kLeereFeiertagsdefinition;
    feiertageSchreiben(QStringLiteral("Deutschland"), defs);
    frmFeiertage d;
    d.show();
    d.grab().save(ziel + QStringLiteral("/frmFeiertage_klein.png"));
  }
  {
    QStringList defs = Deutsche_Definitionen();
    // Appends 16 dates, from t=1 giving "11.12." up to t=16 giving "26.12.", to enlarge the
    // dialog.
    for (int t = 1; t <= 16; ++t) defs << QStringLiteral("%1.12.").arg(t + 10);
    feiertageSchreiben(QStringLiteral("Deutschland"), defs);
    frmFeiertage d;
    d.show();
    d.grab().save(ziel + QStringLiteral("/frmFeiertage_gross.png"));
    // Switches to slash-separated month/day order for one capture, then restores "." and order 1
    // for later tests.
    gDatumstrennzeichen = QStringLiteral("/");
    gDatumsreihenfolge = 0;
    frmFeiertage m;
    m.show();
    m.grab().save(ziel + QStringLiteral("/frmFeiertage_mdy.png"));
    gDatumstrennzeichen = QStringLiteral(".");
    gDatumsreihenfolge = 1;
  }
  {
    frmWochenende d;
    d.show();
    d.grab().save(ziel + QStringLiteral("/frmWochenende.png"));
  }
  {
    frmLaendereinstellungen d;
    d.show();
    d.grab().save(ziel + QStringLiteral("/frmLaendereinstellungen.png"));
  }
  // The larger font of a high-resolution screen.
  bildschirm::setzeDpi(144);
  QFont groß = QApplication::font();
  groß.setPointSizeF(groß.pointSizeF() * 1.5);
  QApplication::setFont(groß);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<QDialog> d;
    if (i == 0) d = std::make_unique<frmFeiertage>();
    if (i == 1) d = std::make_unique<frmWochenende>();
    if (i == 2) d = std::make_unique<frmLaendereinstellungen>();
    d->show();
    // Each file is named after the dialog's objectName, so the three captures do not overwrite one
    // another.
    d->grab().save(ziel + QStringLiteral("/%1_144dpi.png").arg(d->objectName()));
  }
  // Dividing by the same factor returns the font to its earlier size for the tests that follow.
  groß.setPointSizeF(groß.pointSizeF() / 1.5);
  QApplication::setFont(groß);
}

}  // namespace
