#include "widgets/frmSperrwarten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "platform/Uhr.h"
#include "widgets/Logo.h"

namespace {
QPointer<frmSperrwarten> gFenster;
// Since when the window was last painted.
QElapsedTimer gGemalt;
}  // namespace

QString Sperrwarten_Text() {
  return QStringLiteral("Velkora wartet auf einen anderen Arbeitsplatz, der gerade Daten schreibt …");
}

frmSperrwarten::frmSperrwarten()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmSperrwarten"));
  setWindowTitle(QStringLiteral("Velkora"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* zeile = new QHBoxLayout(this);
  zeile->setContentsMargins(20, 16, 24, 16);
  zeile->setSpacing(16);
  auto* logo = new QLabel(this);
  logo->setPixmap(Velkora_Logo(48));
  zeile->addWidget(logo, 0, Qt::AlignTop);
  lblText = new QLabel(Sperrwarten_Text(), this);
  lblText->setObjectName(QStringLiteral("lblText"));
  lblText->setWordWrap(true);
  lblText->setMinimumWidth(320);
  zeile->addWidget(lblText, 1);
  // The waiting program serves no events: a window enlarged or maximised meanwhile
  // would be neither laid out nor painted again. So it keeps the size of its content.
  zeile->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
}

void Sperrwarten_anzeigen(bool wartet) {
  if (!wartet) {
    if (gFenster) delete gFenster.data();
    return;
  }
  if (gFenster) {
    // Painted again now and then, as nothing else does while the program waits (a
    // window moved over it and away again).
    if (gGemalt.elapsed() >= 500) {
      gFenster->repaint();
      gGemalt.restart();
    }
    return;
  }
  gFenster = new frmSperrwarten();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect b = s->availableGeometry();
    gFenster->move(b.center() - gFenster->rect().center());
  }
  gFenster->show();
  // The waiting program serves no window events: the window is painted here, once the
  // windowing system has put it on the screen, as the splash window is. No timer runs
  // meanwhile: the program's own timers must not start work inside the wait.
  if (QWindow* w = gFenster->windowHandle()) {
    for (int i = 0; i < 50 && !w->isExposed(); ++i) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
      if (!w->isExposed()) uhr::schlafen(0.01);
    }
  }
  gFenster->repaint();
  QGuiApplication::sync();
  gGemalt.start();
}

frmSperrwarten* Sperrwarten_Fenster() { return gFenster.data(); }
