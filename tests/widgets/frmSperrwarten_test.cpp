// The window of a wait for another workstation's lock: shown once while the wait lasts,
// with its German text, and gone when the wait ends.
#include "widgets/frmSperrwarten.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

TEST(Sperrwartefenster, ErscheintEinmalWaehrendDesWartensUndGehtAmEnde) {
  ASSERT_EQ(Sperrwarten_Fenster(), nullptr);
  Sperrwarten_anzeigen(true);
  frmSperrwarten* fenster = Sperrwarten_Fenster();
  ASSERT_NE(fenster, nullptr);
  EXPECT_TRUE(fenster->isVisible());
  EXPECT_EQ(fenster->lblText->text(),
            QStringLiteral("Velkora wartet auf einen anderen Arbeitsplatz, der gerade Daten schreibt …"));
  // It takes no input: the waiting program serves none.
  EXPECT_TRUE(fenster->testAttribute(Qt::WA_ShowWithoutActivating));
  // Each further turn of the wait keeps the one window.
  for (int i = 0; i < 3; ++i) Sperrwarten_anzeigen(true);
  EXPECT_EQ(Sperrwarten_Fenster(), fenster);
  int fenster_offen = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"frmSperrwarten") ++fenster_offen;
  EXPECT_EQ(fenster_offen, 1);

  Sperrwarten_anzeigen(false);
  EXPECT_EQ(Sperrwarten_Fenster(), nullptr);
  Sperrwarten_anzeigen(false);
  EXPECT_EQ(Sperrwarten_Fenster(), nullptr);
}

}  // namespace

namespace {

// The waiting program serves no window events, so a window the user enlarged would be
// painted only where it was laid out: it keeps the size of its content instead, and
// what it shows is the whole window.
TEST(Sperrwartefenster, BehaeltSeineGroesseAuchVergroessertOderMaximiert) {
  Sperrwarten_anzeigen(true);
  frmSperrwarten* fenster = Sperrwarten_Fenster();
  ASSERT_NE(fenster, nullptr);
  const QSize fest = fenster->size();
  EXPECT_EQ(fenster->minimumSize(), fest);
  EXPECT_EQ(fenster->maximumSize(), fest);
  EXPECT_TRUE(fenster->lblText->geometry().bottom() < fest.height());
  EXPECT_TRUE(fenster->lblText->geometry().right() < fest.width());
  fenster->resize(fest.width() * 3, fest.height() * 5);
  EXPECT_EQ(fenster->size(), fest);
  // Nothing offers to maximise it: the window manager keeps to its fixed size.
  EXPECT_FALSE(fenster->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(fenster->windowFlags().testFlag(Qt::CustomizeWindowHint));
  // A picture to look at: VELKORA_BILDER names the folder.
  if (const QString ziel = qEnvironmentVariable("VELKORA_BILDER"); !ziel.isEmpty()) {
    EXPECT_TRUE(fenster->grab().save(ziel + QStringLiteral("/frmSperrwarten.png")));
  }
  Sperrwarten_anzeigen(false);
}

}  // namespace
