/*
 * Checks the dialog that lists the data-folder backups to restore. Each test writes one-byte
 * backup files into the backup folder and sets their modification times. It then builds
 * frmRecovery and reads the combo box texts, their order, the buttons' states and the chosen file
 * name. The list starts in file-time order; F3 sorts it by name and F2 by file time again. The
 * date in an entry follows the current order: in name order it comes from the file name, in time
 * order from the file time. Recovery_anzeigen is driven through a timer that clicks inside the
 * modal loop.
 */
#include "planner/frmRecovery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Testumgebung.h"
#include "startup/Start.h"
#include "store/Jahreswechsel.h"
#include "store/Sicherung.h"

namespace {

// Collects the item texts in list order, so a comparison checks both contents and order.
QStringList einträge(const QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

// Date order 1 with "." as the separator gives the day-first texts the tests expect, such as
// "04.03.26".
class Recovery : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gDatumsreihenfolge = 1;
    gDatumstrennzeichen = QStringLiteral(".");
  }
  // The content is a single "x". Only the name and the modification time matter, and the time is
  // set after writing, so that time and name can disagree on purpose.
  void sicherung(const char* name, const QDateTime& zeit) {
    const QString pfad = gSicherungsordner + QString::fromLatin1(name);
    schreiben(pfad, "x");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
  }
};

TEST_F(Recovery, ListetSicherungspunkteNeuesteZuerstUndWaehltEinen) {
  // The names and the time stamps disagree about the order.
  sicherung("260302 080000 T.dat", QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
  sicherung("260301 120000 M.dat", QDateTime(QDate(2026, 3, 4), QTime(9, 0, 0)));
  sicherung("260303 070000 F.dat", QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
  sicherung("270101 070000 J.dat", QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
  sicherung("000000 000000 I.dat", QDateTime(QDate(2026, 3, 6), QTime(9, 0, 0)));

  frmRecovery f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Velkora - Datenordner wiederherstellen"));
  EXPECT_EQ(f.lblBeschriftung->text(), QStringLiteral("Vorhandene Sicherungszeitpunkte"));
  EXPECT_EQ(f.cmdAuswahl[1]->text(), QStringLiteral("&Hilfe ..."));
  EXPECT_EQ(f.cmdAuswahl[2]->text(), QStringLiteral("&Datenordner wiederherstellen"));
  EXPECT_EQ(f.cmdAuswahl[3]->text(), QStringLiteral("&Abbrechen"));
  EXPECT_TRUE(f.gewählt().isEmpty());
  // By file time at first.
  EXPECT_EQ(einträge(f.cmbDateiliste), (QStringList{QStringLiteral("Sicherung vom 04.03.26, 09:00:00 Uhr"),
                                                    QStringLiteral("Sicherung vom 02.03.26, 08:00:00 Uhr")}));
  EXPECT_EQ(f.cmbDateiliste->currentIndex(), 0);
  // F3 by name, F2 by file time again.
  QTest::keyClick(&f, Qt::Key_F3);
  // Sorted by name, M's entry shows 01.03.26 from its name, where the time order showed 04.03.26
  // from its file time.
  EXPECT_EQ(einträge(f.cmbDateiliste), (QStringList{QStringLiteral("Sicherung vom 02.03.26, 08:00:00 Uhr"),
                                                    QStringLiteral("Sicherung vom 01.03.26, 12:00:00 Uhr")}));
  f.cmbDateiliste->setCurrentIndex(1);
  // F2 resets the selection to index 0, the newest by file time.
  QTest::keyClick(&f, Qt::Key_F2);
  EXPECT_EQ(f.cmbDateiliste->currentIndex(), 0);
  EXPECT_EQ(f.cmbDateiliste->itemText(0), QStringLiteral("Sicherung vom 04.03.26, 09:00:00 Uhr"));

  // After F2, index 1 is T, the older by file time. Restoring accepts the dialog with T's file
  // name.
  f.cmbDateiliste->setCurrentIndex(1);
  f.cmdAuswahl[2]->click();
  EXPECT_EQ(f.gewählt(), QStringLiteral("260302 080000 T.dat"));
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

// In the Rückblick mode only J is listed, by its name's date 01.01.27, while T is left out.
TEST_F(Recovery, RueckblickListetNurJahreswechselbackups) {
  sicherung("260302 080000 T.dat", QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
  sicherung("270101 070000 J.dat", QDateTime(QDate(2026, 1, 1), QTime(7, 0, 0)));
  gRückblick = true;
  frmRecovery f;
  QTest::keyClick(&f, Qt::Key_F3);
  EXPECT_EQ(einträge(f.cmbDateiliste), QStringList{QStringLiteral("Sicherung vom 01.01.27, 07:00:00 Uhr")});
  f.cmdAuswahl[2]->click();
  EXPECT_EQ(f.gewählt(), QStringLiteral("270101 070000 J.dat"));
}

// With only F present, the list shows a placeholder and is disabled, and so is the restore button.
// Help and cancel stay usable.
TEST_F(Recovery, LeererOrdnerBietetNurAbbrechenUndHilfe) {
  sicherung("260303 070000 F.dat", QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
  int hilfen = 0;
  // hilfe is static, so it is set back to nullptr before this test's counter goes out of scope.
  // The help button and F1 count one call each.
  frmRecovery::hilfe = [&](QWidget*) { ++hilfen; };
  frmRecovery f;
  EXPECT_EQ(einträge(f.cmbDateiliste), QStringList{QStringLiteral("Keine Sicherungsdatei vorhanden")});
  EXPECT_FALSE(f.cmbDateiliste->isEnabled());
  EXPECT_FALSE(f.cmdAuswahl[2]->isEnabled());
  EXPECT_TRUE(f.cmdAuswahl[1]->isEnabled());
  EXPECT_TRUE(f.cmdAuswahl[3]->isEnabled());
  f.cmdAuswahl[1]->click();
  QTest::keyClick(&f, Qt::Key_F1);
  EXPECT_EQ(hilfen, 2);
  frmRecovery::hilfe = nullptr;
  f.cmdAuswahl[3]->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_TRUE(f.gewählt().isEmpty());
}

// The modal chooser gives the backup chosen, nothing when cancelled.
TEST_F(Recovery, AnzeigenGibtDieGewaehlteSicherung) {
  sicherung("260302 080000 T.dat", QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
  sicherung("260301 120000 M.dat", QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0)));
  const struct {
    int knopf;
    int eintrag;
    const char* gewählt;
  } fälle[] = {{3, 0, ""}, {2, 1, "260301 120000 M.dat"}, {2, 0, "260302 080000 T.dat"}};
  for (const auto& f : fälle) {
    // Queued before the modal call and run inside its event loop, it picks the entry on the
    // visible frmRecovery and clicks the button.
    QTimer::singleShot(0, [&f] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fenster = dynamic_cast<frmRecovery*>(w); fenster && fenster->isVisible()) {
          fenster->cmbDateiliste->setCurrentIndex(f.eintrag);
          fenster->cmdAuswahl[f.knopf]->click();
        }
    });
    EXPECT_EQ(Recovery_anzeigen(nullptr), QString::fromLatin1(f.gewählt)) << f.knopf << ' ' << f.eintrag;
  }
}

}  // namespace
