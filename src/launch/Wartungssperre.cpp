#include "launch/Wartungssperre.h"

#include "launch/Programmsperre.h"
#include "platform/Programmende.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sperrdatei.h"

namespace {
QString Sperrdateipfad() { return gDatenordner + QStringLiteral("Lockfile.txt"); }
}  // namespace

Wartungssperre::Wartungssperre() {
  Sperrdatei_prüfen();
  if (Datei_vorhanden(Sperrdateipfad())) return;
  mGeschrieben = Sperrdatei_anlegen(QString::fromUtf16(kWartungssperre));
}

Wartungssperre::~Wartungssperre() {
  if (mGeschrieben) Sperrdatei_entfernen();
}

void Datensperre::programm_sperren(const QString& sperrtext) {
  if (!mMonate.gehalten() || mEigene) return;
  if (!Datei_vorhanden(Sperrdateipfad())) mEigene = Sperrdatei_anlegen(sperrtext);
}

Datensperre::~Datensperre() {
  if (mEigene && !mBehalten) Sperrdatei_entfernen();
}

std::shared_ptr<Datensperre> Monatsdaten_räumen(const QString& sperrtext, const QString& vorgang) {
  auto sperre = std::make_shared<Datensperre>();
  if (!sperre->gehalten()) {
    Meldung(Monatssperre_Vorgang_Meldung(vorgang, sperre->fehlend()));
    return nullptr;
  }
  sperre->programm_sperren(sperrtext);
  for (const QString& schlüssel : sperre->monate().schlüssel()) Monat_löschen(*sperre->monate().sperre(schlüssel));
  return sperre;
}
