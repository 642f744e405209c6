#include "store/Stammdatenstand.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Ordnerarbeit.h"
#include "store/Stammdatensperre.h"

namespace {
const QString kMitarbeiterdatei = QStringLiteral("Mitarbeiterdaten.dat");
const QString kKonfigdatei = QStringLiteral("Konfigdaten.dat");
}  // namespace

Stammdatenstand::Stammdatenstand() : mMitarbeiter(gMitarbeiterdatenStempel), mKonfiguration(gKonfigdatenStempel) {
  Stammdatensperre::Beobachten(kMitarbeiterdatei);
  Stammdatensperre::Beobachten(kKonfigdatei);
}

void Stammdatenstand::dazu(const QString& dateiname) {
  Stammdatensperre::Beobachten(dateiname);
  for (Weitere& w : mWeitere)
    if (w.name == dateiname) {
      w.stempel = Dateistempel_mit_Inhalt(gDatenordner + dateiname);
      return;
    }
  mWeitere.append({dateiname, Dateistempel_mit_Inhalt(gDatenordner + dateiname)});
}

void Stammdatenstand::gesperrt_dazu(const QString& dateiname) {
  Stammdatensperre::Beobachten(dateiname);
  if (!mNurGesperrt.contains(dateiname)) mNurGesperrt << dateiname;
}

void Stammdatenstand::Mitarbeiterdatei_ohne_Sperre_fragen() { mMitarbeiterOhneSperre = true; }

QStringList Stammdatenstand::geändert(bool mitarbeiter, bool konfiguration, bool mitInhalt) const {
  QStringList r;
  if (Setting(39) == 1) return r;
  const auto fragen = [&](const QString& name, const Dateistempel& stempel) {
    const QString pfad = gDatenordner + name;
    if (mInhaltGeändert.contains(name) ||
        !(mitInhalt ? Dateistempel_unverändert(pfad, stempel) : Dateistempel_vom_Server(pfad).gleich_gesehen(stempel)))
      r << name;
  };
  if (mitarbeiter) fragen(kMitarbeiterdatei, mMitarbeiter);
  if (konfiguration) fragen(kKonfigdatei, mKonfiguration);
  for (const Weitere& w : mWeitere) fragen(w.name, w.stempel);
  return r;
}

bool Stammdatenstand::fremdGeschrieben(bool mitarbeiter, bool konfiguration) const {
  return !geändert(mitarbeiter, konfiguration, false).isEmpty();
}

bool Stammdatenstand::unverändert(bool mitarbeiter, bool konfiguration) const {
  if (!fremdGeschrieben(mitarbeiter, konfiguration)) return true;
  Meldung(QString::fromUtf16(kStammdatenGeändert));
  return false;
}

Stammdatenergebnis Stammdatenstand::schreiben(Stammschreibung was, const std::function<void()>& vorher,
                                              bool still) const {
  const bool mitarbeiterSchreiben =
      was == Stammschreibung::Mitarbeiterdatei || was == Stammschreibung::Mitarbeiterdatei_trotz_Fehlern;
  const bool konfiguration = was == Stammschreibung::Konfiguration || was == Stammschreibung::Konfiguration_gestempelt;
  const bool mitarbeiter = mitarbeiterSchreiben || mMitarbeiterOhneSperre;
  // Always in the one order of every writer of several master files (a step takes them
  // all), so that two writers never wait for each other's second lock.
  QStringList gefragt;
  if (mitarbeiterSchreiben) gefragt << kMitarbeiterdatei;
  if (konfiguration) gefragt << kKonfigdatei;
  for (const Weitere& w : mWeitere) gefragt << w.name;
  gefragt << mNurGesperrt;
  QStringList dateien;
  for (const QString& datei : Stammdateien())
    if (gefragt.contains(datei, Qt::CaseInsensitive)) dateien << datei;
  for (const QString& datei : gefragt)
    if (!dateien.contains(datei, Qt::CaseInsensitive)) dateien << datei;
  // The files whose stamps are asked about: a step at work that rewrites one of them
  // leaves the caller's copy out of date.
  QStringList gestempelt;
  if (Setting(39) != 1) {
    if (mitarbeiter) gestempelt << kMitarbeiterdatei;
    if (konfiguration) gestempelt << kKonfigdatei;
    for (const Weitere& w : mWeitere) gestempelt << w.name;
  }
  Stammdatenergebnis ergebnis;
  QString meldung;
  const auto schritt_verweigert = [&]() -> bool {
    const std::optional<Stammdatenverweigerung> v = Ordnerarbeit_verweigert_Stammdaten(gestempelt);
    if (!v) return false;
    ergebnis.ausgang = v->veraltet ? Stammdatenausgang::Geändert : Stammdatenausgang::Gesperrt;
    meldung = v->text;
    return true;
  };
  {
    std::vector<std::unique_ptr<Stammdatensperre>> sperren;
    for (const QString& datei : dateien) {
      sperren.push_back(std::make_unique<Stammdatensperre>(datei));
      if (!sperren.back()->gehalten()) {
        // Held by a step of another workstation on the whole folder once its record
        // stands: that takes minutes, not seconds.
        if (!schritt_verweigert()) {
          ergebnis.ausgang = Stammdatenausgang::Gesperrt;
          meldung = Stammdatensperre_Meldung(datei);
        }
        break;
      }
    }
    // Asked of the content as well: a change within one second at the same size leaves
    // time and size as they were.
    if (const QStringList fremd = ergebnis ? geändert(mitarbeiter, konfiguration, true) : QStringList();
        !fremd.isEmpty()) {
      ergebnis.ausgang = Stammdatenausgang::Geändert;
      meldung = QString::fromUtf16(kStammdatenGeändert);
      // The next opening of the menu item reads the files again, whatever their time
      // says, and this copy stays refused.
      if (fremd.contains(kMitarbeiterdatei)) gMitarbeiterdatenStempel.vergessen();
      if (fremd.contains(kKonfigdatei)) gKonfigdatenStempel.vergessen();
      for (const QString& name : fremd)
        if (!mInhaltGeändert.contains(name)) mInhaltGeändert << name;
    }
    // While another workstation's step waits on the folder, its undo or completion would
    // write the file back: what is written now would be reported saved and then lost.
    if (ergebnis) schritt_verweigert();
    if (ergebnis) {
      const Dateistempel mitarbeiterStempel = gMitarbeiterdatenStempel;
      const Dateistempel konfigStempel = gKonfigdatenStempel;
      if (vorher) vorher();
      if (mitarbeiterSchreiben) {
        const bool trotzFehlern = was == Stammschreibung::Mitarbeiterdatei_trotz_Fehlern;
        if (!Mitarbeiterdaten_schreiben(trotzFehlern ? QStringLiteral("IgnoreErrors") : QString()) && trotzFehlern)
          ergebnis.ausgang = Stammdatenausgang::Fehlgeschlagen;
      }
      if (konfiguration) {
        Konfigdatei_schreiben();
        if (was == Stammschreibung::Konfiguration_gestempelt)
          gKonfigdatenStempel = Dateistempel_geschrieben(gDatenordner + kKonfigdatei);
      }
      // The file channel asked each file's lock right before it replaced or removed it:
      // once one was found taken over, nothing more was changed, and the lock says which.
      if (const QString sperre = Verlorene_Dateisperre(); !sperre.isEmpty()) {
        QString verloren = dateien.front();
        for (const auto& s : sperren)
          if (Stammdatensperre::Pfad(s->dateiname()) == sperre) verloren = s->dateiname();
        ergebnis.ausgang = Stammdatenausgang::Übernommen;
        meldung = Stammdatensperre_übernommen_Meldung(verloren);
        gMitarbeiterdatenStempel = mitarbeiterStempel;
        gKonfigdatenStempel = konfigStempel;
      }
    }
  }
  // Never while a lock is held: the user may take any time to read it.
  if (!meldung.isEmpty() && !still) Meldung(meldung);
  return ergebnis;
}
