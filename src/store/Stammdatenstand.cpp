#include "store/Stammdatenstand.h"

#include <memory>
#include <vector>

#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Stammdatensperre.h"

namespace {
const QString kMitarbeiterdatei = QStringLiteral("Mitarbeiterdaten.dat");
const QString kKonfigdatei = QStringLiteral("Konfigdaten.dat");
}  // namespace

Stammdatenstand::Stammdatenstand() : mMitarbeiter(gMitarbeiterdatenZeit), mKonfiguration(gKonfigdatenZeit) {}

void Stammdatenstand::dazu(const QString& dateiname) {
  for (Weitere& w : mWeitere)
    if (w.name == dateiname) {
      w.zeit = Dateizeit(gDatenordner + dateiname);
      return;
    }
  mWeitere.append({dateiname, Dateizeit(gDatenordner + dateiname)});
}

bool Stammdatenstand::fremdGeschrieben(bool mitarbeiter, bool konfiguration) const {
  if (Setting(39) == 1) return false;
  if ((mitarbeiter && Dateizeit(gDatenordner + kMitarbeiterdatei) != mMitarbeiter) ||
      (konfiguration && Dateizeit(gDatenordner + kKonfigdatei) != mKonfiguration))
    return true;
  for (const Weitere& w : mWeitere)
    if (Dateizeit(gDatenordner + w.name) != w.zeit) return true;
  return false;
}

bool Stammdatenstand::unverändert(bool mitarbeiter, bool konfiguration) const {
  if (!fremdGeschrieben(mitarbeiter, konfiguration)) return true;
  Meldung(QString::fromUtf16(kStammdatenGeändert));
  return false;
}

bool Stammdatenstand::schreiben(bool mitarbeiter, bool konfiguration, const std::function<void()>& schreibe) const {
  // Always in this order, so that two writers of several files never wait for each
  // other's second lock.
  QStringList dateien;
  if (mitarbeiter) dateien << kMitarbeiterdatei;
  if (konfiguration) dateien << kKonfigdatei;
  for (const Weitere& w : mWeitere)
    if (!dateien.contains(w.name)) dateien << w.name;
  std::vector<std::unique_ptr<Stammdatensperre>> sperren;
  for (const QString& datei : dateien) {
    sperren.push_back(std::make_unique<Stammdatensperre>(datei));
    if (!sperren.back()->gehalten_sonst_melden()) return false;
  }
  if (!unverändert(mitarbeiter, konfiguration)) return false;
  schreibe();
  return true;
}
