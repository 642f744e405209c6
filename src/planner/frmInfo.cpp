/*
 * Shows the modal Info dialog with the logo, name, version and an optional web link, plus hidden
 * administrator and diagnostic actions. Key presses become a mask of Shift (1), Ctrl (2) and Alt
 * (4) for Form_KeyDown, and keys it does not take go to QDialog. Presses and double-clicks on the
 * logo are caught by the event filter and routed to imgLogo_MouseDown and imgLogo_DblClick. The
 * country dialog is reached only through the länderdialog hook. The link shows only while
 * webadresse is set, and the state reset clears both.
 */
#include "planner/frmInfo.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Laufzeitfehler.h"
#include "platform/Zustand.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Stammdatenstand.h"
#include "widgets/Logo.h"
#include "widgets/frmStart.h"

Haken<void(QWidget*)> frmInfo::länderdialog{"frmInfo::länderdialog"};
QString frmInfo::webadresse;

namespace {
void Zustand_zurücksetzen() {
  frmInfo::länderdialog = nullptr;
  frmInfo::webadresse.clear();
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// Alt adds 4 to the mask, so a key with Alt held never equals kStrg or kStrg + kUmschalt.
constexpr int kUmschalt = 1, kStrg = 2;

bool Administrator() { return gBenutzerstufe == 2; }

// Cuts into blocks of five joined by single spaces, the last block possibly shorter: "ABCDEFGHIJK"
// gives "ABCDE FGHIJ K"; an empty string gives an empty result.
QString Fünfergruppen(const QString& s) {
  QStringList gruppen;
  for (qsizetype i = 0; i < s.size(); i += 5) gruppen << s.mid(i, 5);
  return gruppen.join(u' ');
}
}  // namespace

// Lines end in a bare carriage return; the first 50 setting characters appear in two lines of
// five-character groups, and one trailing colon is dropped from the display permission.
QString Diagnosetext() {
  const QString format =
      In_Datumsreihenfolge(QStringLiteral("tt"), QStringLiteral("mm"), QStringLiteral("jj"), gDatumstrennzeichen);
  QString berechtigung = gAnzeigeberechtigung;
  if (berechtigung.endsWith(u':')) berechtigung.chop(1);
  return QStringLiteral("Diagnoseinformationen:\r\r") + QStringLiteral("Ländereinstellung: ") + gLand + u'\r' +
         QStringLiteral("Systemdatum: ") + FormatDatumDA(gHeute) + u'\r' + QStringLiteral("Datumsformat: ") + format +
         u'\r' + QStringLiteral("Settings 1 - 25: ") + Fünfergruppen(gSettings.left(25)) + u'\r' +
         QStringLiteral("Settings 26 - 50: ") + Fünfergruppen(gSettings.mid(25, 25)) + u'\r' +
         QStringLiteral("Windows-Benutzername: ") + gBenutzername + u'\r' + QStringLiteral("Benutzerstatus: ") +
         QString::number(gBenutzerstufe) + u'\r' + QStringLiteral("Administratoren: ") + ShowAdmins(false) + u'\r' +
         QStringLiteral("Anzeigeberechtigungen: ") + berechtigung;
}

frmInfo::frmInfo(QWidget* besitzer) : QDialog(besitzer) {
  setObjectName(QStringLiteral("frmInfo"));
  setWindowTitle(QStringLiteral("Info"));
  auto* außen = new QVBoxLayout(this);
  auto* zeile = new QHBoxLayout;
  außen->addLayout(zeile);
  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setPixmap(Velkora_Logo(80));
  imgLogo->installEventFilter(this);
  zeile->addWidget(imgLogo, 0, Qt::AlignTop);
  zeile->addSpacing(12);
  auto* texte = new QVBoxLayout;
  zeile->addLayout(texte);
  for (int i = 1; i <= 3; ++i) {
    lblBeschriftung[i] = new QLabel(this);
    lblBeschriftung[i]->setObjectName(QStringLiteral("lblBeschriftung_%1").arg(i));
    texte->addWidget(lblBeschriftung[i]);
  }
  lblBeschriftung[1]->setText(QStringLiteral("Velkora"));
  QFont groß = lblBeschriftung[1]->font();
  groß.setPointSize(groß.pointSize() * 2);
  groß.setBold(true);
  lblBeschriftung[1]->setFont(groß);
  lblBeschriftung[2]->setText(Versionstext());
  lblBeschriftung[3]->setText(QStringLiteral("Programm zum Planen von An-/Abwesenheitszeiten"));
  lblHyperlink = new QLabel(this);
  lblHyperlink->setObjectName(QStringLiteral("lblHyperlink"));
  lblHyperlink->setText(QStringLiteral("<a href=\"#\">Velkora im Internet</a>"));
  lblHyperlink->setVisible(!webadresse.isEmpty());
  connect(lblHyperlink, &QLabel::linkActivated, this, [] {
    try {
      // The version parts are joined without separators: 3.1.4 appends "?v=314&p=vn" to
      // webadresse. Any exception from building or opening the URL is swallowed.
      const QString v =
          QStringLiteral("%1%2%3").arg(VELKORA_VERSION_MAJOR).arg(VELKORA_VERSION_MINOR).arg(VELKORA_VERSION_PATCH);
      QDesktopServices::openUrl(QUrl(webadresse + QStringLiteral("?v=") + v + QStringLiteral("&p=vn")));
    } catch (...) {
    }
  });
  texte->addWidget(lblHyperlink);
  texte->addStretch();
  cmdAuswahl = new QPushButton(QStringLiteral("&OK"), this);
  cmdAuswahl->setObjectName(QStringLiteral("cmdAuswahl"));
  cmdAuswahl->setDefault(true);
  connect(cmdAuswahl, &QPushButton::clicked, this, &QDialog::accept);
  auto* knöpfe = new QHBoxLayout;
  knöpfe->addStretch();
  knöpfe->addWidget(cmdAuswahl);
  außen->addLayout(knöpfe);
}

void frmInfo::Länderdialog_öffnen() { länderdialog(this); }

bool frmInfo::Form_KeyDown(int taste, int umschalt) {
  return Prozedur(QStringLiteral("frmInfo - Form_KeyDown"), [&]() -> bool {
    // The mask must match exactly, so Ctrl+Shift+F3 is not taken; a non-administrator's Ctrl+F3
    // still counts as handled and does nothing.
    if (taste == Qt::Key_F3 && umschalt == kStrg) {
      if (Administrator()) Länderdialog_öffnen();
      return true;
    }
    // Cycles the separator "." to "/" to " " and back to "."; any other separator stays as it is,
    // but the key still counts as handled.
    if (taste == Qt::Key_F4 && umschalt == kStrg) {
      // For this run only.
      if (gDatumstrennzeichen == u".")
        gDatumstrennzeichen = QStringLiteral("/");
      else if (gDatumstrennzeichen == u"/")
        gDatumstrennzeichen = QStringLiteral(" ");
      else if (gDatumstrennzeichen == u" ")
        gDatumstrennzeichen = QStringLiteral(".");
      return true;
    }
    if (taste == Qt::Key_F5 && umschalt == kStrg) {
      // Steps the order 0, 1, 2, 0; Diagnosetext shows the new format.
      gDatumsreihenfolge = (gDatumsreihenfolge + 1) % 3;
      return true;
    }
    // F9 writes one '0' per code button and sets settings 3 and 19, F10 writes "void"; both clear
    // every gSFVerbergen entry before writing.
    if ((taste == Qt::Key_F9 || taste == Qt::Key_F10) && umschalt == kStrg + kUmschalt) {
      if (!Administrator()) return true;
      // The configuration is written whole from memory: as stored now, and under the
      // file's short lock; refused, memory keeps what was read.
      CheckKonfigdaten();
      // Taken after CheckKonfigdaten; the three copies let a refused write restore memory exactly.
      const Stammdatenstand stand;
      const QString verbergenText = gSFVerbergenText;
      const QString einstellungen = gSettings;
      const QList<int> verbergen = gSFVerbergen;
      if (taste == Qt::Key_F9) {
        gSFVerbergenText = QString(Schaltflächen_Anzahl(), u'0');
        SetSetting(3, 2);
        SetSetting(19, 1);
      } else {
        gSFVerbergenText = QStringLiteral("void");
      }
      for (int& v : gSFVerbergen) v = 0;
      if (!Konfigdaten_schreiben(stand)) {
        gSFVerbergenText = verbergenText;
        gSettings = einstellungen;
        gSFVerbergen = verbergen;
      }
      return true;
    }
    return false;
  });
}

void frmInfo::imgLogo_MouseDown(int knopf, int umschalt) {
  // Only the right button with Ctrl held shows the diagnostics; eventFilter maps other buttons to
  // 1 or 4, which are ignored here.
  if (knopf == 2 && (umschalt & kStrg)) Meldung(Diagnosetext());
}

void frmInfo::imgLogo_DblClick() {
  if (Administrator()) Länderdialog_öffnen();
}

void frmInfo::keyPressEvent(QKeyEvent* e) {
  int umschalt = 0;
  if (e->modifiers() & Qt::ShiftModifier) umschalt |= kUmschalt;
  if (e->modifiers() & Qt::ControlModifier) umschalt |= kStrg;
  if (e->modifiers() & Qt::AltModifier) umschalt |= 4;
  // Unhandled keys such as Escape go on to QDialog, so the dialog still closes normally.
  if (Form_KeyDown(e->key(), umschalt)) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool frmInfo::eventFilter(QObject* o, QEvent* e) {
  if (o == imgLogo) {
    if (e->type() == QEvent::MouseButtonPress) {
      const auto* m = static_cast<QMouseEvent*>(e);
      // Only Ctrl is passed on. Returning true keeps the label from seeing the press or
      // double-click.
      const int knopf = m->button() == Qt::RightButton ? 2 : m->button() == Qt::LeftButton ? 1 : 4;
      imgLogo_MouseDown(knopf, (m->modifiers() & Qt::ControlModifier) ? kStrg : 0);
      return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
      imgLogo_DblClick();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void Info_anzeigen(QWidget* besitzer) {
  frmInfo f(besitzer);
  f.exec();
}
