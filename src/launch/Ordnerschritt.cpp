#include "launch/Ordnerschritt.h"

#include <sys/stat.h>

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

// The program lock of a step, lifted by whoever ends the step: only while it is still
// the one the step's user wrote.
void Programmsperre_des_Schritts_aufheben(const Ordnerarbeit& a) {
  if (a.programmsperre && !a.benutzer.isEmpty() &&
      Inhaber_der_Programmsperre().compare(a.benutzer, Qt::CaseInsensitive) == 0)
    Sperrdatei_entfernen();
}

QString Verloren_Meldung(const QString& vorgang) {
  return vorgang + QStringLiteral(
                       " wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz wurde nichts mehr "
                       "verändert.");
}

// Whether a step's source is a plain file of this folder (never what a link points to).
bool Gewöhnliche_Datei(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// What the killed process left beside its targets: its temporary files.
void Zwischendateien_des_Schritts_entfernen(const Ordnerarbeit& a) {
  if (a.prozess.isEmpty()) return;
  const QString teil = u'.' + a.prozess + u'.';
  for (const QString& ordner : {gDatenordner, gLogordner, gDatenordner + QStringLiteral("Backups/")})
    for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (name.startsWith(u'~') && Ist_Zwischendatei(name) && name.contains(teil)) QFile::remove(ordner + name);
}

// For the time of a step: a backup it is about to put in place (its "A" backup, an
// import's "T" backup) asks first whether the step's locks are still its own. Its first
// month's lock stands for them all: a start takes a step's locks over together.
class Sicherung_nur_mit_Sperren {
 public:
  explicit Sicherung_nur_mit_Sperren(const Alle_Monatssperren& monate) : mVorher(gVorDemErsetzen) {
    gVorDemErsetzen = [&monate, vorher = mVorher](const QString& pfad) {
      if (vorher && !vorher(pfad)) return false;
      if (gSicherungsordner.isEmpty() || !pfad.startsWith(gSicherungsordner) || monate.schlüssel().isEmpty())
        return true;
      return monate.sperre(monate.schlüssel().first())->noch_eigen();
    };
  }
  ~Sicherung_nur_mit_Sperren() { gVorDemErsetzen = mVorher; }
  Sicherung_nur_mit_Sperren(const Sicherung_nur_mit_Sperren&) = delete;
  Sicherung_nur_mit_Sperren& operator=(const Sicherung_nur_mit_Sperren&) = delete;

 private:
  std::function<bool(const QString&)> mVorher;
};

}  // namespace

Wartungssperre::Wartungssperre() {
  Sperrdatei_prüfen();
  if (Datei_vorhanden(Sperrdateipfad())) return;
  mGeschrieben = Sperrdatei_anlegen(QString::fromUtf16(kWartungssperre));
}

Wartungssperre::~Wartungssperre() {
  if (mGeschrieben) Sperrdatei_entfernen();
}

Ordnerkontext::Ordnerkontext(const Ordnerschritt& schritt)
    : mSchritt(schritt), mStand(schritt.stand ? *schritt.stand : Stammdatenstand()) {}

Ordnerkontext::~Ordnerkontext() = default;

bool Ordnerkontext::noch_eigen() const {
  for (const QString& schlüssel : mMonate->schlüssel())
    if (!mMonate->sperre(schlüssel)->noch_eigen()) return false;
  return !mStammdaten || mStammdaten->noch_eigen();
}

void Ordnerkontext::melden(const QString& text) { Meldung(text); }

void Ordnerkontext::stammdaten_selbst_geschrieben() {
  gMitarbeiterdatenZeit = Dateizeit(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  gKonfigdatenZeit = Dateizeit(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  mStand = Stammdatenstand();
}

bool Ordnerkontext::stammdaten_schreiben(bool mitarbeiter, bool konfiguration, const std::function<void()>& schreibe) {
  return mStand.schreiben(mitarbeiter, konfiguration, schreibe);
}

bool Ordnerkontext::beginnen(const QString& quelle) {
  if (mBegonnen) return true;
  // Without a backup to undo it from, a step that is undone has no record: it goes on
  // without a way back, as its warning said.
  if (mSchritt.art != Ordnerart::Rückgängig || !mRückweg.isEmpty()) {
    Ordnerarbeit a;
    a.art = mSchritt.art;
    a.vorgang = mSchritt.vorgang;
    a.quelle = mSchritt.art == Ordnerart::Rückgängig ? mRückweg : quelle.isEmpty() ? mSchritt.quelle : quelle;
    a.neueTabellen = mSchritt.neueTabellen;
    if (mVorgänger) {
      // The record no start could finish is replaced by this restore's own.
      a.ersetzt = mVorgänger->kennung;
      Programmsperre_des_Schritts_aufheben(*mVorgänger);
    }
    if (!Ordnerarbeit_beginnen(a)) {
      // Its locks lost to another start, which completed what there was: nothing to say
      // here but that (the step's end says it).
      if (Ordnerarbeit_Sperre_verloren() || !noch_eigen()) return false;
      if (const std::optional<Ordnerarbeit> weg = Ordnerarbeit_im_Weg(a); weg && !mVorgänger)
        melden(Ordnerarbeit_im_Weg_Meldung(mSchritt.vorgang, *weg));
      else
        melden(mSchritt.vorgang + QStringLiteral(" wurde nicht durchgeführt: Die Datei ") +
               ShowPfad(Ordnerarbeit_Datei(), 100) +
               QStringLiteral(" kann nicht geschrieben werden. Es wurde keine Datei verändert."));
      return false;
    }
  }
  mBegonnen = true;
  return true;
}

void Ordnerkontext::programm_sperren() {
  if (!mBegonnen || mEigeneSperre) return;
  if (!Datei_vorhanden(Sperrdateipfad())) mEigeneSperre = Sperrdatei_anlegen(mSchritt.sperrtext);
}

Ordnerergebnis Ordnerkontext::ausführen(const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit) {
  // The master files' locks are watched from now on, together with the months' locks.
  Alle_Stammdatensperren::Beobachten();
  mMonate = std::make_unique<Alle_Monatssperren>(mSchritt.wartezeit, mSchritt.höchstens);
  if (!mMonate->gehalten()) {
    melden(Monatssperre_Vorgang_Meldung(mSchritt.vorgang, mMonate->fehlend()));
    return Ordnerergebnis::Abgelehnt;
  }
  // The months first, then every master file, in the one order of all writers: from the
  // first look at the files to the end no other workstation writes any of them.
  mStammdaten = std::make_unique<Alle_Stammdatensperren>(mSchritt.wartezeit, mSchritt.höchstens);
  if (!mStammdaten->gehalten()) {
    melden(Stammdatensperre_Vorgang_Meldung(mSchritt.vorgang, mStammdaten->fehlend()));
    return Ordnerergebnis::Abgelehnt;
  }
  // Every write of the record asks first whether the step's locks are still its own, and
  // so does every backup it puts in place.
  const Ordnerarbeit_Eigentum eigentum([this] { return noch_eigen(); });
  const Sicherung_nur_mit_Sperren sicherung(*mMonate);
  if (const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen(); a && a->art != Ordnerart::Keine) {
    const bool darüber = mSchritt.überUnvollendbar && Ordnerarbeit_zustand(*a, false) == Ordnerzustand::Unvollendbar;
    Ordnerarbeit neu;
    neu.art = mSchritt.art;
    if (darüber) {
      mVorgänger = a;
    } else if (Ordnerarbeit_im_Weg(neu)) {
      melden(Ordnerarbeit_im_Weg_Meldung(mSchritt.vorgang, *a));
      return Ordnerergebnis::Abgelehnt;
    }
  }
  if ((mSchritt.standMitarbeiter || mSchritt.standKonfiguration) &&
      !mStand.unverändert(mSchritt.standMitarbeiter, mSchritt.standKonfiguration))
    return Ordnerergebnis::Abgelehnt;
  if (!mSchritt.sicherung.isEmpty()) {
    if (Backup_erstellen(mSchritt.sicherung)) {
      mRückweg = gSicherungsordner + gSicherungsdatei;
    } else if (!noch_eigen()) {
      // Its locks went to another start meanwhile: nothing was changed, and nothing is.
      melden(Verloren_Meldung(mSchritt.vorgang));
      return Ordnerergebnis::Verloren;
    } else {
      if (!mSchritt.sicherungsprotokoll.isEmpty()) Logbuch_ergänzen(2, mSchritt.sicherungsprotokoll);
      if (!mSchritt.sicherungsfehler.isEmpty()) {
        melden(mSchritt.sicherungsfehler);
        return Ordnerergebnis::Abgelehnt;
      }
      melden(mSchritt.sicherungswarnung);
    }
  }
  if (!mSchritt.späterBeginnen) {
    if (!beginnen()) {
      const Ordnerergebnis e =
          Ordnerarbeit_Sperre_verloren() || !noch_eigen() ? Ordnerergebnis::Verloren : Ordnerergebnis::Abgelehnt;
      abschliessen(e);
      return e;
    }
    // Asked again now that the record stands: a master-file write of another
    // workstation that came before it is seen here, one after it refuses itself.
    if ((mSchritt.standMitarbeiter || mSchritt.standKonfiguration) &&
        !mStand.unverändert(mSchritt.standMitarbeiter, mSchritt.standKonfiguration)) {
      abschliessen(Ordnerergebnis::Unverändert);
      return Ordnerergebnis::Abgelehnt;
    }
    programm_sperren();
  }
  Ordnerergebnis e = Ordnerergebnis::Abgelehnt;
  try {
    e = arbeit(*this);
  } catch (...) {
    // Ended by an error half-way: the record and the program lock stay for the next
    // start, which finishes or undoes the step.
    if (mBegonnen) Ordnerarbeit_loslassen();
    throw;
  }
  if (mBegonnen && (Ordnerarbeit_Sperre_verloren() || !noch_eigen())) e = Ordnerergebnis::Verloren;
  abschliessen(e);
  return e;
}

void Ordnerkontext::abschliessen(Ordnerergebnis e) {
  switch (e) {
    case Ordnerergebnis::Verloren:
      // The start that took the locks over finishes the step and lifts its lock.
      Ordnerarbeit_loslassen();
      melden(Verloren_Meldung(mSchritt.vorgang));
      return;
    case Ordnerergebnis::Inkonsistent:
      Ordnerarbeit_loslassen();
      return;
    case Ordnerergebnis::Abgelehnt:
    case Ordnerergebnis::Unverändert:
    case Ordnerergebnis::Erledigt:
      break;
  }
  if (!mBegonnen) return;
  // The lock first: a save that meets no lock waits for its month and then finds the
  // record done; one that met the lock with the record done would read an
  // administrator's lock.
  if (mEigeneSperre) Sperrdatei_entfernen();
  if (Ordnerarbeit_eigene() && !Ordnerarbeit_beenden(e == Ordnerergebnis::Erledigt) && Ordnerarbeit_Sperre_verloren())
    melden(Verloren_Meldung(mSchritt.vorgang));
}

Ordnerergebnis Ordnerarbeit_ausführen(const Ordnerschritt& schritt,
                                      const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit) {
  Meldungen_aufschieben aufschub;
  Ordnerergebnis e;
  {
    Ordnerkontext k(schritt);
    e = k.ausführen(arbeit);
  }
  aufschub.zeigen();
  return e;
}

Ordnerergebnis Datenordner_leeren_unter(const Alle_Monatssperren& sperren) {
  // Noted before the first delete: a start after a kill completes the deletion.
  if (const std::optional<Ordnerarbeit>& eigene = Ordnerarbeit_eigene(); eigene && !eigene->begonnen) {
    Ordnerarbeit a = *eigene;
    a.begonnen = true;
    if (!Ordnerarbeit_aktualisieren(a))
      return Ordnerarbeit_Sperre_verloren() ? Ordnerergebnis::Verloren : Ordnerergebnis::Unverändert;
  }
  for (const QString& schlüssel : sperren.schlüssel()) {
    const Monatssperre& s = *sperren.sperre(schlüssel);
    if (!s.noch_eigen()) return Ordnerergebnis::Verloren;
    Monat_löschen(s);
  }
  if (!sperren.schlüssel().isEmpty() && !sperren.sperre(sperren.schlüssel().first())->noch_eigen())
    return Ordnerergebnis::Verloren;
  const QString log = gLogordner.isEmpty() ? gDatenordner + QStringLiteral("Logs/") : gLogordner;
  Verzeichnis_löschen(log, QStringLiteral("*.log"));
  Verzeichnis_löschen(gDatenordner + QStringLiteral("IniFiles/"), QStringLiteral("*.ini"));
  Verzeichnis_löschen(gDatenordner + QStringLiteral("Backups/"), QStringLiteral("*.dat"));
  for (const QString& name : Dateiliste(gDatenordner, QStringLiteral("*.dat"))) Löschen(gDatenordner + name);
  return Ordnerergebnis::Erledigt;
}

bool Datenordner_leeren(const QString& sperrtext, const QString& vorgang) {
  Ordnerschritt s;
  s.vorgang = vorgang;
  s.art = Ordnerart::Löschen;
  s.sperrtext = sperrtext;
  const Ordnerergebnis e =
      Ordnerarbeit_ausführen(s, [](Ordnerkontext& k) { return Datenordner_leeren_unter(k.monate()); });
  return e == Ordnerergebnis::Erledigt;
}

void Abgebrochene_Ordnerarbeit_abschliessen() {
  // What it has to say is shown here, once every lock of the completion went.
  Meldungen_aufschieben danach;
  Prozedur(QStringLiteral("modVelkora - Abgebrochene_Ordnerarbeit_abschliessen"), [&] {
    Meldungen_aufschieben aufschub;
    QString text;
    bool beenden = false;
    {
      const std::optional<Ordnerarbeit> gefunden = Ordnerarbeit_lesen();
      if (!gefunden || gefunden->art == Ordnerart::Keine ||
          (gefunden->art == Ordnerart::Jahreswechsel && !gefunden->unvollendbar)) {
        // What a record write killed half-way left: removed once no step holds the
        // months. The usual start, with no such remainder, takes no lock here.
        if (!Ordnerarbeit_Rest_vorhanden()) return;
        const Alle_Monatssperren frei(0.0, 0.0);
        if (frei.gehalten()) Ordnerarbeit_Rest_entfernen();
        return;
      }
      const Ordnerzustand zustand = Ordnerarbeit_zustand(*gefunden);
      if (zustand == Ordnerzustand::Unvollendbar) {
        // Nothing this start can do: an administrator restores the folder, and until
        // then nobody's save writes into it.
        Meldung(Ordnerarbeit_Wartetext(*gefunden, zustand, QString())
                    .replace(QStringLiteral(". \r\r"), QStringLiteral(".\r\r")));
        return;
      }
      // A holder at work (the step itself, or another start finishing it) is left to it.
      const QString läuft = Ordnerarbeit_Wartetext(*gefunden, Ordnerzustand::Läuft, QString())
                                .replace(QStringLiteral(". \r\r"), QStringLiteral(".\r\r"))
                                .chopped(1);
      if (zustand == Ordnerzustand::Läuft) Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
      // The step's own locks were left behind by a workstation that went away: waited for
      // until they count as such. The master files' locks too, watched together with the
      // months' and taken after them, as the step took them: its completion or undo may
      // write any master file back.
      Alle_Stammdatensperren::Beobachten();
      const Alle_Monatssperren sperren(kMonatssperreÜbernahmezeit);
      if (!sperren.gehalten()) Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
      const Alle_Stammdatensperren stammdaten(kMonatssperreWartezeit, kMonatssperreÜbernahmezeit);
      if (!stammdaten.gehalten()) Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
      const Ordnerarbeit_Eigentum eigentum([&] {
        for (const QString& schlüssel : sperren.schlüssel())
          if (!sperren.sperre(schlüssel)->noch_eigen()) return false;
        return stammdaten.noch_eigen();
      });
      std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      if (!a || a->art == Ordnerart::Keine || (a->art == Ordnerart::Jahreswechsel && !a->unvollendbar)) return;
      // The step goes on under its own identity, whoever completes it.
      Ordnerarbeit_fortsetzen(*a);
      // What the process before this one left goes first; then the record names this
      // process, so that a start after this one, killed in turn, removes what this one
      // leaves (and a start beside it on this machine sees the step at work).
      Zwischendateien_des_Schritts_entfernen(*a);
      if (a->prozess != Eigener_Prozessteil()) {
        Ordnerarbeit b = *a;
        b.prozess = Eigener_Prozessteil();
        if (Ordnerarbeit_aktualisieren(b)) {
          a = b;
        } else if (Ordnerarbeit_Sperre_verloren()) {
          // Another start took the locks over meanwhile: it completes the step.
          Ordnerarbeit_loslassen();
          Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
        }
      }
      bool ok = true;
      QString wie = QStringLiteral("zu Ende geführt");
      QString grund;
      QString umzugsziel;
      switch (a->art) {
        case Ordnerart::Rückgängig:
        case Ordnerart::Vollenden: {
          if (a->art == Ordnerart::Rückgängig) wie = QStringLiteral("rückgängig gemacht");
          if (!Gewöhnliche_Datei(a->quelle)) {
            ok = false;
            grund = QStringLiteral("Die Sicherung ") + ShowPfad(a->quelle, 100) +
                    (Datei_vorhanden(a->quelle) ? QStringLiteral(" ist keine gewöhnliche Datei.")
                                                : QStringLiteral(" ist nicht vorhanden."));
            break;
          }
          const Übernahme ü = a->art == Ordnerart::Rückgängig ? Sicherung_zurücknehmen(a->quelle, sperren)
                                                              : Sicherung_übernehmen(a->quelle, sperren);
          ok = ü == Übernahme::Ersetzt;
          if (!ok)
            grund = QStringLiteral("Die Sicherung ") + ShowPfad(a->quelle, 100) + QStringLiteral(" ist nicht lesbar.");
          break;
        }
        case Ordnerart::Löschen:
          // Only a deletion that had begun, or whose program lock still stands, is one:
          // a record alone deletes nothing.
          if (!a->begonnen &&
              !(a->programmsperre && Inhaber_der_Programmsperre().compare(a->benutzer, Qt::CaseInsensitive) == 0)) {
            Ordnerarbeit_beenden(false);
            Ordnerarbeit_Rest_entfernen();
            return;
          }
          ok = Datenordner_leeren_unter(sperren) == Ordnerergebnis::Erledigt;
          break;
        case Ordnerart::Umzug: {
          // The one absolute path a record holds: only a plain folder, never a link.
          struct stat st {};
          if (::lstat(QFile::encodeName(QDir::cleanPath(a->quelle)).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            ok = false;
            grund = QStringLiteral("Der Ordner ") + ShowPfad(a->quelle, 100) +
                    QStringLiteral(" ist nicht vorhanden oder kein gewöhnlicher Ordner.");
            break;
          }
          if (a->begonnen) {
            // The new folder is complete: what is left here goes, and this start ends,
            // naming it.
            ok = Datenordner_leeren_unter(sperren) == Ordnerergebnis::Erledigt;
            umzugsziel = a->quelle;
          } else {
            Umzug_zurücknehmen(gDatenordner, gLogordner, a->quelle);
            wie = QStringLiteral("rückgängig gemacht");
          }
          break;
        }
        case Ordnerart::Unlesbar:
        case Ordnerart::Keine:
        case Ordnerart::Jahreswechsel:
          ok = false;
          break;
      }
      if (Ordnerarbeit_Sperre_verloren() || !Ordnerarbeit_eigene() ||
          (!sperren.schlüssel().isEmpty() && !sperren.sperre(sperren.schlüssel().first())->noch_eigen()) ||
          !stammdaten.noch_eigen()) {
        // Another start took the locks over meanwhile: it completes the step.
        Ordnerarbeit_loslassen();
        Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
      }
      if (!ok) {
        // Marked for an administrator's restore, which alone goes past it; the step's
        // files stay as they are.
        Ordnerarbeit u = *a;
        u.unvollendbar = true;
        // The record alone keeps every save and step out now; the step's program lock
        // goes, so that an administrator can start and restore the folder.
        if (Ordnerarbeit_aktualisieren(u)) Programmsperre_des_Schritts_aufheben(*a);
        Ordnerarbeit_loslassen();
        text = a->vorgang +
               QStringLiteral(
                   " wurde an einem anderen Arbeitsplatz abgebrochen und konnte nicht abgeschlossen "
                   "werden. ") +
               grund +
               QStringLiteral(
                   " Bitte stellen Sie den Datenordner über \"Datei - Wiederherstellen\" aus einer Sicherung "
                   "wieder her.");
        Logbuch_ergänzen(2, text);
      } else {
        Zwischendateien_des_Schritts_entfernen(*a);
        Ordnerarbeit_Rest_entfernen();
        if (a->art == Ordnerart::Löschen) {
          // A deletion's record is cleared before its lock goes: whether a deletion
          // that had not begun is completed depends on that lock.
          Ordnerarbeit_beenden();
          Programmsperre_des_Schritts_aufheben(*a);
        } else {
          // The lock goes before the record is cleared: a kill in between leaves the
          // record, and the next start, whoever makes it, completes the step once more
          // (taking the backup over again changes nothing more). The other way round it
          // would leave a lock that only the step's user can lift.
          Programmsperre_des_Schritts_aufheben(*a);
          Ordnerarbeit_beenden();
        }
        // Under every month's lock no step is under way: its import copy and what dead
        // writers left go too.
        if (a->art != Ordnerart::Löschen) Reste_aufräumen(true);
        text = a->vorgang + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a->benutzer +
               QStringLiteral("' abgebrochen und beim Programmstart ") + wie + u'.';
        // The data are gone, the logbooks with them: the program ends as the deletion does.
        if (!umzugsziel.isEmpty())
          text += QStringLiteral(" Der Datenordner ist jetzt ") + ShowPfad(ParentDir(umzugsziel), 100) + u'.';
        if (a->art == Ordnerart::Löschen || !umzugsziel.isEmpty())
          beenden = true;
        else
          Logbuch_ergänzen(2, text);
      }
    }
    if (beenden) Programmabbruch(QString(), text.chopped(1), QStringLiteral("NoLog"));
    Meldung(text);
  });
  danach.zeigen();
}
