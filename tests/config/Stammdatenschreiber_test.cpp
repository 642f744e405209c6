// The settings, colours and holidays dialogs write the configuration or the holiday
// file whole. Another administrator's OK at the same moment holds the file's short lock
// and writes while this one's OK waits for it: this OK is refused with the message and
// the other's change stays; a lock the other keeps refuses it as well, with the message
// that a new try in a moment will do, and the dialog stays open with what was entered.
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/Feiertagsdialoge.h"
#include "config/frmEinstellungen.h"
#include "config/frmFarbeinstellungen.h"
#include "config/frmFeiertage.h"
#include "platform/Uhr.h"
#include "startup/Dateizugriff.h"
#include "store/Stammdatensperre.h"
#include "store/Stammdatenstand.h"

namespace {
using namespace feiertage;

class Stammdatenschreiber : public Feiertagsdialoge {};

struct Dialogfall {
  const char* was;
  QString datei;  // the file the OK writes whole
  int zeile;      // the line the other workstation changes
  // Opens the dialog with a change in it and returns its OK; the dialog stays in `halter`.
  std::function<std::function<void()>(std::shared_ptr<QWidget>&)> öffnen;
};

TEST_F(Stammdatenschreiber, DasOkNebenDemEinesAnderenArbeitsplatzesUeberschreibtNichts) {
  const std::vector<Dialogfall> dialoge{
      {"settings", QStringLiteral("Konfigdaten.dat"), 4,
       [](std::shared_ptr<QWidget>& halter) {
         gBenutzerstufe = 2;
         auto d = std::make_shared<frmEinstellungen>();
         d->show();
         const auto t = d->lstListe->findItems(QStringLiteral("Schaltflächen anzeigen"), Qt::MatchExactly);
         EXPECT_FALSE(t.isEmpty());
         if (!t.isEmpty()) d->lstListe->setCurrentItem(t.first());
         d->optOption[2]->click();
         halter = d;
         return std::function<void()>([d] { d->cmdAuswahl[3]->click(); });
       }},
      {"colours", QStringLiteral("Konfigdaten.dat"), 4,
       [](std::shared_ptr<QWidget>& halter) {
         gBenutzerstufe = 1;
         auto d = std::make_shared<frmFarbeinstellungen>(nullptr, 0, false);
         d->show();
         QTest::mouseClick(d->cmdStandard, Qt::LeftButton);
         halter = d;
         return std::function<void()>([d] { QTest::mouseClick(d->cmdAuswahl[1], Qt::LeftButton); });
       }},
      {"holidays", QStringLiteral("Feiertage.dat"), 2,
       [this](std::shared_ptr<QWidget>& halter) {
         std::shared_ptr<frmFeiertage> d = zeigen<frmFeiertage>();
         QTest::mouseClick(d->cmdAuswahl[1], Qt::LeftButton);
         fokus(d->txtFeiertage[1]);
         QTest::keyClicks(d->txtFeiertage[1], QStringLiteral("24.12"));
         fokus(d->txtFeiertage[2]);
         halter = d;
         return std::function<void()>([d] { QTest::mouseClick(d->cmdAuswahl[3], Qt::LeftButton); });
       }},
  };
  for (const Dialogfall& f : dialoge) {
    for (const bool freigeben : {true, false}) {
      SCOPED_TRACE(std::string(f.was) + (freigeben ? ", the other writes and lets go" : ", the other keeps its lock"));
      // This workstation has read both files as they are.
      gKennzeile.clear();
      Konfigdaten_lesen();
      Feiertage_lesen();
      uhr.einsetzen();
      skript = &dialoge::skript();
      const QString pfad = gDatenordner + f.datei;
      const QString sperre = Stammdatensperre::Pfad(f.datei);
      std::shared_ptr<QWidget> halter;
      const std::function<void()> ok = f.öffnen(halter);
      const QStringList vorher = dekodierteZeilen(pfad);
      const QString einstellungen = gSettings;
      const auto farben = gGrundfarben;
      // The other administrator's OK has taken the lock a moment before this one's.
      schreiben(sperre, kFremdeSperre);
      QStringList fremd = vorher;
      fremd[f.zeile] = QStringLiteral("Anderswo geändert");
      uhr::Quellen q;
      q.schlafen = [this, pfad, sperre, fremd, freigeben, erstes = true](double s) mutable {
        uhr.sekunden += s;
        if (!erstes || !freigeben) return;
        erstes = false;
        schreiben(pfad, kodiert(fremd));
        Zeit_setzen(pfad, 5);
        QFile::remove(sperre);
      };
      uhr::setze(q);
      ok();
      EXPECT_EQ(dekodierteZeilen(pfad), freigeben ? fremd : vorher) << "the other's change stays, nothing over it";
      ASSERT_FALSE(skript->texte().empty());
      EXPECT_EQ(skript->texte().back(),
                freigeben ? QString::fromUtf16(kStammdatenGeändert) : Stammdatensperre_Meldung(f.datei));
      EXPECT_EQ(halter->isVisible(), !freigeben) << "only a lock held for a moment keeps the dialog open";
      EXPECT_EQ(gSettings, einstellungen) << "memory keeps what was read";
      EXPECT_EQ(gGrundfarben, farben);
      EXPECT_EQ(QFile::exists(sperre), !freigeben) << "only the other's lock may stand";
      halter.reset();
      QFile::remove(sperre);
      // Back to the fixture's files for the next case.
      schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), kodiert(planer::Konfigzeilen()));
      feiertageSchreiben(QStringLiteral("Deutschland"), Deutsche_Definitionen());
    }
  }
}

}  // namespace
