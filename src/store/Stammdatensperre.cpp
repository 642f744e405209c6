#include "store/Stammdatensperre.h"

#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"

QString Stammdatensperre::Pfad(const QString& dateiname) { return Stammdateisperre_Pfad(dateiname); }

Stammdatensperre::Stammdatensperre(const QString& dateiname, double wartezeit)
    : mDateiname(dateiname), mSperre(std::make_unique<Dateisperre>(Pfad(dateiname), wartezeit)) {
  if (mSperre->fehler() != 0) Dateisperre_Fehler(mSperre->pfad(), mSperre->fehler());
}

Stammdatensperre::~Stammdatensperre() = default;

void Stammdatensperre::Beobachten(const QString& dateiname) { (void)Dateisperre_beobachten(Pfad(dateiname)); }

bool Stammdatensperre::gehalten() const { return mSperre->gehalten(); }

bool Stammdatensperre::gehalten_sonst_melden() const {
  if (gehalten()) return true;
  Meldung(Stammdatensperre_Meldung(mDateiname));
  return false;
}

bool Stammdatensperre::noch_eigen() const {
  // Freshened first when due, so that the question is the last file call before the
  // caller's change.
  mSperre->auffrischen();
  return mSperre->noch_eigen();
}

QString Stammdatensperre_Meldung(const QString& dateiname) {
  return QStringLiteral("Die Datei ") + ShowPfad(gDatenordner + dateiname, 100) +
         QStringLiteral(
             " wird gerade von einem anderen Arbeitsplatz geschrieben. Die Änderung wurde nicht gespeichert.\r\r"
             "Bitte versuchen Sie es in einigen Sekunden erneut.");
}

QString Stammdatensperre_übernommen_Meldung(const QString& dateiname) {
  return QStringLiteral("Die Sperre der Datei ") + ShowPfad(gDatenordner + dateiname, 100) +
         QStringLiteral(
             " wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz wurde nichts mehr verändert. "
             "Die Änderung wurde nicht gespeichert.");
}
