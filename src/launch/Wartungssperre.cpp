#include "launch/Wartungssperre.h"

#include <QDir>
#include <QFile>
#include <exception>

#include "launch/Programmsperre.h"
#include "platform/Programmende.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"

namespace {
QString Sperrdateipfad() { return gDatenordner + QStringLiteral("Lockfile.txt"); }

// The owner named in the program lock's first line ("text|owner[|display name]"); empty
// when there is none.
QString Inhaber_der_Programmsperre() {
  if (!Datei_vorhanden(Sperrdateipfad())) return QString();
  std::optional<QStringList> z;
  try {
    z = Alle_Zeilen_lesen_wie(Sperrdateipfad(), {.art = Zeilenart::Klartext,
                                                 .leer = Leerzeilenart::Leer,
                                                 .ganz = false,
                                                 .kopf = QString(),
                                                 .fehlerIgnorieren = true});
  } catch (const ProgrammBeendet&) {
    throw;
  } catch (...) {
    FVerwerfen();
    return QString();
  }
  if (!z || z->isEmpty()) return QString();
  return z->first().section(u'|', 1, 1);
}
}  // namespace

Wartungssperre::Wartungssperre() {
  Sperrdatei_prüfen();
  if (Datei_vorhanden(Sperrdateipfad())) return;
  mGeschrieben = Sperrdatei_anlegen(QString::fromUtf16(kWartungssperre));
}

Wartungssperre::~Wartungssperre() {
  if (mGeschrieben) Sperrdatei_entfernen();
}

Datensperre::Datensperre(double wartezeit, double höchstens) : mMonate(wartezeit, höchstens) {}

bool Datensperre::beginnen(Ordnerart art, const QString& vorgang, const QString& quelle, bool neueTabellen) {
  if (!mMonate.gehalten()) return false;
  Ordnerarbeit a;
  a.art = art;
  a.vorgang = vorgang;
  a.quelle = quelle;
  a.neueTabellen = neueTabellen;
  if (const std::optional<Ordnerarbeit> weg = Ordnerarbeit_im_Weg(a)) {
    Meldung(Ordnerarbeit_im_Weg_Meldung(vorgang, *weg));
    return false;
  }
  if (Ordnerarbeit_beginnen(a)) return true;
  Meldung(vorgang + QStringLiteral(" wurde nicht durchgeführt: Die Datei ") + ShowPfad(Ordnerarbeit_Datei(), 100) +
          QStringLiteral(" kann nicht geschrieben werden. Es wurde keine Datei verändert."));
  return false;
}

void Datensperre::programm_sperren(const QString& sperrtext) {
  if (!mMonate.gehalten() || mEigene) return;
  if (!Datei_vorhanden(Sperrdateipfad())) mEigene = Sperrdatei_anlegen(sperrtext);
}

Datensperre::~Datensperre() {
  // Left by an error half-way, or kept for an inconsistent folder: the lock and the
  // record stay for the next start, which finishes or undoes the step.
  if (mBehalten || std::uncaught_exceptions() > 0) return;
  if (mEigene) Sperrdatei_entfernen();
  if (Ordnerarbeit_eigene()) Ordnerarbeit_beenden();
}

std::shared_ptr<Datensperre> Monatsdaten_räumen(const QString& sperrtext, const QString& vorgang) {
  auto sperre = std::make_shared<Datensperre>();
  if (!sperre->gehalten()) {
    Meldung(Monatssperre_Vorgang_Meldung(vorgang, sperre->fehlend()));
    return nullptr;
  }
  if (!sperre->beginnen(Ordnerart::Löschen, vorgang)) return nullptr;
  sperre->programm_sperren(sperrtext);
  for (const QString& schlüssel : sperre->monate().schlüssel()) Monat_löschen(*sperre->monate().sperre(schlüssel));
  return sperre;
}

void Abgebrochene_Ordnerarbeit_abschliessen() {
  Prozedur(QStringLiteral("modVelkora - Abgebrochene_Ordnerarbeit_abschliessen"), [&] {
    const std::optional<Ordnerarbeit> gefunden = Ordnerarbeit_lesen();
    if (!gefunden || gefunden->art == Ordnerart::Keine || gefunden->art == Ordnerart::Jahreswechsel) {
      // What a record write killed half-way left: removed once no step holds the months.
      // The usual start, with no such remainder, takes no lock here.
      if (!Ordnerarbeit_Rest_vorhanden()) return;
      const Datensperre frei(0.0, 0.0);
      if (frei.gehalten()) Ordnerarbeit_Rest_entfernen();
      return;
    }
    // The step's own locks were left behind by a workstation that went away: waited for
    // until they count as such. A holder still at work is another start finishing it.
    Datensperre sperre(kMonatssperreÜbernahmezeit);
    if (!sperre.gehalten())
      Programmabbruch(
          QString(),
          gefunden->vorgang + QStringLiteral(" wurde an einem anderen Arbeitsplatz abgebrochen und wird gerade "
                                             "abgeschlossen. Bitte starten Sie das Programm in einigen Minuten neu"),
          QStringLiteral("NoLog"));
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    if (!a || a->art == Ordnerart::Keine || a->art == Ordnerart::Jahreswechsel) return;
    bool ok = true;
    QString wie;
    switch (a->art) {
      case Ordnerart::Rückgängig:
        ok = Datei_vorhanden(a->quelle) && Sicherung_zurücknehmen(a->quelle, sperre.monate()) == Übernahme::Ersetzt;
        wie = QStringLiteral("rückgängig gemacht");
        break;
      case Ordnerart::Vollenden:
        // The copy the step took its files from goes only after every file is in place:
        // without it, the folder is whole already.
        if (Datei_vorhanden(a->quelle)) ok = Sicherung_übernehmen(a->quelle, sperre.monate()) == Übernahme::Ersetzt;
        wie = QStringLiteral("zu Ende geführt");
        break;
      case Ordnerart::Löschen:
        wie = QStringLiteral("zu Ende geführt");
        break;
      case Ordnerart::Keine:
      case Ordnerart::Jahreswechsel:
        return;
    }
    if (!ok) {
      const QString text = a->vorgang +
                           QStringLiteral(
                               " wurde an einem anderen Arbeitsplatz abgebrochen und konnte "
                               "nicht abgeschlossen werden. Die Sicherung ") +
                           ShowPfad(a->quelle, 100) +
                           QStringLiteral(
                               " ist nicht lesbar. Bitte stellen Sie den Datenordner über \"Datei - "
                               "Wiederherstellen\" aus einer Sicherung wieder her.");
      Logbuch_ergänzen(2, text);
      Meldung(text);
      return;
    }
    if (a->art == Ordnerart::Löschen) {
      // The months went first; what is left goes now, as the step would have done.
      for (const QString& schlüssel : sperre.monate().schlüssel()) Monat_löschen(*sperre.monate().sperre(schlüssel));
      const QString log = gLogordner.isEmpty() ? gDatenordner + QStringLiteral("Logs/") : gLogordner;
      Verzeichnis_löschen(log, QStringLiteral("*.log"));
      Verzeichnis_löschen(gDatenordner + QStringLiteral("IniFiles/"), QStringLiteral("*.ini"));
      Verzeichnis_löschen(gDatenordner + QStringLiteral("Backups/"), QStringLiteral("*.dat"));
      for (const QString& name : Dateiliste(gDatenordner, QStringLiteral("*.dat"))) Löschen(gDatenordner + name);
    }
    // What the killed process left beside its targets: its temporary files.
    if (!a->prozess.isEmpty()) {
      const QString teil = u'.' + a->prozess + u'.';
      for (const QString& ordner : {gDatenordner, gLogordner, gDatenordner + QStringLiteral("Backups/")})
        for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System))
          if (name.startsWith(u'~') && Ist_Zwischendatei(name) && name.contains(teil)) QFile::remove(ordner + name);
    }
    if (a->programmsperre && Inhaber_der_Programmsperre().compare(a->benutzer, Qt::CaseInsensitive) == 0)
      Sperrdatei_entfernen();
    Ordnerarbeit_beenden();
    const QString text = a->vorgang + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a->benutzer +
                         QStringLiteral("' abgebrochen und beim Programmstart ") + wie + u'.';
    // The data are gone, the logbooks with them: the program ends as the deletion does.
    if (a->art == Ordnerart::Löschen) Programmabbruch(QString(), text.chopped(1), QStringLiteral("NoLog"));
    Logbuch_ergänzen(2, text);
    Meldung(text);
  });
}
