#include "store/Stammdatensperre.h"

#include "startup/Dateisperre.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Stammdatenstand.h"

QString Stammdatensperre::Pfad(const QString& dateiname) {
  return gDatenordner + u'~' + dateiname + QStringLiteral(".vklock");
}

Stammdatensperre::Stammdatensperre(const QString& dateiname, double wartezeit)
    : mSperre(std::make_unique<Dateisperre>(Pfad(dateiname), wartezeit)) {
  if (mSperre->fehler() != 0) Dateisperre_Fehler(mSperre->pfad(), mSperre->fehler());
}

Stammdatensperre::~Stammdatensperre() = default;

bool Stammdatensperre::gehalten() const { return mSperre->gehalten(); }

bool Stammdatensperre::gehalten_sonst_melden() const {
  if (gehalten()) return true;
  Meldung(QString::fromUtf16(kStammdatenGeändert));
  return false;
}
