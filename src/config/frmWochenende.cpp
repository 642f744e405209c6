/*
 * Edits which weekdays are non-working, together with the lock on entries for those days and
 * holidays. Form_Load rereads the configuration, takes the file stamps into mStand, checks the
 * boxes from gWochenende and lays the dialog out from the captions' own widths. OK runs
 * Wochenenddaten_aktualisieren, which writes the lock first and then the weekdays. Each write is
 * refused when another workstation changed the configuration since the stamps were taken.
 * gWochenende holds the two-letter codes of the checked days run together, so Saturday and Sunday
 * give "SaSo".
 */
#include "config/frmWochenende.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "config/Ausnahmezeitraum.h"
#include "platform/Bildschirm.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "widgets/Fensterhilfen.h"

Haken<void(QWidget*)> frmWochenende::hilfe{"frmWochenende::hilfe"};

namespace {
int px(double twips) { return bildschirm::twipsZuPixel(twips); }
int tw(int pixel) { return static_cast<int>(bildschirm::pixelZuTwips(pixel) + 0.5); }

const QString kName = QStringLiteral("frmWochenende - ");
}  // namespace

// Maps 1 to 7 (Monday to Sunday) to the code stored in gWochenende. Through the clamp, values
// below 1 give the empty entry 0 and values above 7 give the Sunday code.
const QString& Wochentagscode(int tag) {
  static const QString kCodes[] = {QString(),
                                   QStringLiteral("Mo"),
                                   QStringLiteral("Di"),
                                   QStringLiteral("Mi"),
                                   QStringLiteral("Do"),
                                   QStringLiteral("Fr"),
                                   QStringLiteral("Sa"),
                                   QStringLiteral("So")};
  return kCodes[std::clamp(tag, 0, 7)];
}

frmWochenende::frmWochenende(QWidget* besitzer) : QDialog(besitzer) {
  setObjectName(QStringLiteral("frmWochenende"));
  setWindowTitle(QStringLiteral("Velkora - Arbeitsfreie Tage"));
  setModal(true);
  lblBeschriftung = new QLabel(QStringLiteral("Wochentage, die arbeitsfrei sind:"), this);
  lblBeschriftung->setObjectName(QStringLiteral("lblBeschriftung"));
  const char16_t* tage[] = {nullptr,       u"Montag",  u"Dienstag", u"Mittwoch",
                            u"Donnerstag", u"Freitag", u"Samstag",  u"Sonntag"};
  for (int k = 1; k <= 7; ++k) {
    chkWochenende[k] = new QCheckBox(QString::fromUtf16(tage[k]), this);
    chkWochenende[k]->setObjectName(QStringLiteral("chkWochenende_%1").arg(k));
  }
  chkEingabe = new QCheckBox(
      QStringLiteral("Arbeitsfreie Tage und Feiertage für die Eingabe von An-/Abwesenheitszeiten sperren"), this);
  chkEingabe->setObjectName(QStringLiteral("chkEingabe"));
  const char16_t* knöpfe[] = {nullptr, u"&Hilfe ...", u"&OK", u"&Abbrechen"};
  for (int i = 1; i <= 3; ++i) {
    cmdAuswahl[i] = new QPushButton(QString::fromUtf16(knöpfe[i]), this);
    cmdAuswahl[i]->setObjectName(QStringLiteral("cmdAuswahl_%1").arg(i));
    cmdAuswahl[i]->setAutoDefault(false);
    connect(cmdAuswahl[i], &QPushButton::clicked, this, [this, i] { cmdAuswahl_Click(i); });
  }
  Form_Load();
}

void frmWochenende::Form_Load() {
  Prozedur(kName + QStringLiteral("Form_Load"), [&] {
    Sanduhr_Warten_ein();
    SetSchriftart(this);
    // Another workstation may have changed the weekend since this one read it.
    CheckKonfigdaten();
    mStand = Stammdatenstand();
    lblBeschriftung->setText(lblBeschriftung->text() + Wirksamkeitshinweis());
    // A day counts as checked when its code occurs anywhere in gWochenende.
    for (int k = 1; k <= 7; ++k) chkWochenende[k]->setChecked(gWochenende.contains(Wochentagscode(k)));
    chkEingabe->setChecked(Setting(12) == 0);

    // The weekdays in one row, each as wide as its caption needs.
    const int rand = 360, abstand = 180;
    lblBeschriftung->setGeometry(px(rand), px(300), lblBeschriftung->sizeHint().width(), px(255));
    int links = rand;
    for (int k = 1; k <= 7; ++k) {
      const int breite = tw(chkWochenende[k]->sizeHint().width());
      chkWochenende[k]->setGeometry(px(links), px(780), px(breite), px(255));
      links += breite + abstand;
    }
    // links ends one gap past the last box. Two boxes of 900 and 1000 twips give 360 + 900 + 180 +
    // 1000 + 180 = 2620, so the row ends at 2440.
    const int zeile = links - abstand;
    const int eingabe = tw(chkEingabe->sizeHint().width());
    chkEingabe->setGeometry(px(rand), px(1380), px(eingabe), px(255));
    const int knopfBreite = 1455, knopfAbstand = 180;
    // The widest of the weekday row, the lock box, the heading and the three buttons, plus the
    // right margin.
    const int innenBreite = std::max({zeile, rand + eingabe, tw(lblBeschriftung->sizeHint().width()) + rand,
                                      3 * knopfBreite + 2 * knopfAbstand + rand}) +
                            rand;
    // The buttons are right-aligned. For innenBreite 6000, OK (i = 2) starts at 6000 - 360 - 2 *
    // 1455 - 180 = 2550 and cancel at 4185, ending 360 twips before the edge.
    for (int i = 1; i <= 3; ++i)
      cmdAuswahl[i]->setGeometry(px(innenBreite - rand - (4 - i) * knopfBreite - (3 - i) * knopfAbstand), px(1980),
                                 px(knopfBreite), px(375));
    setFixedSize(px(innenBreite), px(2715));
    Sanduhr_Warten_aus();
  });
}

bool frmWochenende::Wochenenddaten_aktualisieren() {
  bool offenLassen = false;
  Prozedur(kName + QStringLiteral("Wochenenddaten_aktualisieren"), [&] {
    // The configuration is written whole from memory: a change another workstation
    // stored since the dialog opened would be undone.
    if (!mStand.unverändert(false, true)) return;
    // The lock counts even when the weekdays stay as they are.
    const QString vorher = gSettings;
    // Setting the value first and then comparing the whole settings string shows whether the lock
    // changed at all.
    SetSetting(12, chkEingabe->isChecked() ? 0 : 1);
    if (gSettings != vorher) {
      // Asked again under the file's short lock: of two administrators pressing OK at
      // once one is kept and the other refused.
      if (const Stammdatenergebnis geschrieben = Konfigdaten_schreiben(mStand); !geschrieben) {
        // Restoring the settings keeps memory in line with the file when the write is refused.
        gSettings = vorher;
        offenLassen = geschrieben.gesperrt();
        return;
      }
      // Takes the stamps again after this write; the second write below checks against them.
      mStand = Stammdatenstand();
    }

    const QString alt = gWochenende;
    QString neu;
    bool hinzu = false;
    // neu lists the checked days from Monday to Sunday and is compared with the stored string as a
    // whole. hinzu marks a day that was not non-working before.
    for (int k = 1; k <= 7; ++k) {
      if (!chkWochenende[k]->isChecked()) continue;
      neu += Wochentagscode(k);
      if (!alt.contains(Wochentagscode(k))) hinzu = true;
    }
    // A lock change already written stays, even when the weekdays are unchanged or the question
    // below is declined.
    if (neu == alt) return;
    // The warning is asked only while the lock is on (position 12 = 0), a day is added and future
    // data exist.
    if (Setting(12) == 0 && hinzu && Künftige_Daten_vorhanden() &&
        !Frage(
            QStringLiteral("Hinweis: Für die Zeit ab ") + Wirksamkeitsdatum() +
                QStringLiteral(" sind An-/Abwesenheitsdaten vorhanden. Wenn bereits Daten für künftige Wochenendtage "
                               "erfasst wurden, müssen diese manuell berichtigt werden.\r\rMöchten Sie fortsetzen und "
                               "die Wochenendtage ändern?"),
            QStringLiteral("Velkora")))
      return;
    Sanduhr_Warten_ein();
    // The months before the current one keep their weekdays once they hold data;
    // otherwise every month follows the new weekend.
    Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("W"),
                                                 Vergangene_Monate_einfrieren() ? alt : QStringLiteral("NoEx"));
    // Set before writing because the configuration is written from memory; it is restored below if
    // the write is refused.
    gWochenende = neu;
    if (const Stammdatenergebnis geschrieben = Konfigdaten_schreiben(mStand); !geschrieben) {
      gWochenende = alt;
      offenLassen = geschrieben.gesperrt();
      Sanduhr_Warten_aus();
      return;
    }
    mStand = Stammdatenstand();
    Logbuch_ergänzen(2, QStringLiteral("Wochenende alt: ") + alt);
    Logbuch_ergänzen(2, QStringLiteral("Wochenende neu: ") + neu);
    Sanduhr_Warten_aus();
  });
  // Also true, so the dialog closes, when nothing was written because of a conflict or a declined
  // question.
  return !offenLassen;
}

void frmWochenende::cmdAuswahl_Click(int index) {
  Prozedur(kName + QStringLiteral("cmdAuswahl_Click"), [&] {
    switch (index) {
      case 1:
        hilfe(this);
        break;
      case 2:
        if (Wochenenddaten_aktualisieren()) accept();
        break;
      case 3:
        reject();
        break;
    }
  });
}

void frmWochenende::keyPressEvent(QKeyEvent* e) {
  // F1 opens the help, as the help button does.
  if (e->key() == Qt::Key_F1) {
    e->accept();
    cmdAuswahl_Click(1);
    return;
  }
  QDialog::keyPressEvent(e);
}
