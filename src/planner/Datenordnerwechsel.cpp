#include "planner/Datenordnerwechsel.h"

#include <QDir>
#include <QFileInfo>
#include <iterator>

#include "launch/Ordnerschritt.h"
#include "launch/Programmstart.h"
#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Umgebung.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Ordner.h"
#include "startup/Start.h"
#include "store/Ausgangszustand.h"
#include "store/Erfassungsdaten.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

namespace {
bool Hat_Monatsdateien(const QString& ordner) {
  return !ordner.isEmpty() && !Dateiliste(ordner, QStringLiteral("*Data.dat")).isEmpty();
}

// Yes/No/Cancel with the second button preselected; true for Yes.
bool Ja(const QString& text) {
  return dialoge::zeigen({dialoge::Art::JaNeinAbbrechen, text, QStringLiteral("Velkora"), {}, {}}).knopf ==
         dialoge::kJa;
}

// A path with its links resolved as far as it exists, without "." and "..".
QString Aufgelöst(const QString& pfad) {
  const QFileInfo fi(pfad);
  const QString echt = fi.canonicalFilePath();
  return echt.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : echt;
}

// Whether a path is a folder or lies inside it, by whole path components: "/srv/pub2"
// does not lie inside "/srv/pub".
bool Liegt_in(const QString& pfad, const QString& ordner) {
  const QString p = Aufgelöst(pfad), o = Aufgelöst(ordner);
  return p == o || p.startsWith(umgebung::mitSchrägstrich(o));
}

QString Angezeigter_Ordner() {
  const QString öffentlich = umgebung::publicOrdner();
  if (!öffentlich.isEmpty() && Liegt_in(gDatenordner, öffentlich))
    return öffentlich + QStringLiteral("AppData/.../Velkora");
  return ShowPfad(ParentDir(gDatenordner), 100);
}

void Unterordner_setzen(const QString& datenordner) {
  gDatenordner = datenordner;
  gSicherungsordner = datenordner + QStringLiteral("Backups/");
  gIniOrdner = datenordner + QStringLiteral("IniFiles/");
  gLogordner = datenordner + QStringLiteral("Logs/");
}

// Whether every file of `quelle` matching the pattern stands in `ziel` with its size. A
// file that changed while it was copied (a logbook line or a user's settings another
// workstation wrote meanwhile: they are not guarded by the locks the move holds) is
// copied once more, a few times at most.
bool Vollständig_kopiert(const QString& quelle, const QString& ziel, const QString& muster) {
  if (quelle.isEmpty() || !Verzeichnis_vorhanden(quelle)) return true;
  const QString q = umgebung::mitSchrägstrich(quelle), z = umgebung::mitSchrägstrich(ziel);
  for (const QString& name : Dateiliste(q, muster)) {
    for (int versuch = 0;; ++versuch) {
      const qint64 größe = Dateigröße(q + name);
      if (größe >= 0 && Dateigröße(z + name) == größe) break;
      if (größe < 0 || versuch == 3 || !Datei_kopieren(q + name, z + name)) return false;
    }
  }
  return true;
}

// What a deletion left because a link stood in the place of a subfolder, for the end
// of a message.
QString Verweise() {
  QString r;
  for (const QString& v : Verweismeldungen_abholen()) r += QStringLiteral("\r\r") + v + u'.';
  return r;
}
}  // namespace

void Datenverzeichnis_ändern() {
  Prozedur(QStringLiteral("modOrdner - Datenverzeichnis_ändern"), [&] {
    const bool unc = !gUNCPfad.isEmpty();
    if (!unc && !Frage(QStringLiteral("Aktueller Datenordner ist ") + Angezeigter_Ordner() +
                           QStringLiteral(".\r\rMöchten Sie den Datenordner ändern?"),
                       QStringLiteral("Velkora")))
      return;
    QString neu = Ordner_wählen();
    // Below administrator level only a folder that holds data can be chosen.
    if (gBenutzerstufe != 2) {
      while (!neu.isEmpty() && !Hat_Monatsdateien(neu)) {
        if (!Ja(QStringLiteral("Im Ordner ") + ShowPfad(ParentDir(neu), 100) +
                QStringLiteral(" wurden keine An-/Abwesenheitsdaten gefunden.\r\rMöchten Sie nach einem anderen "
                               "Ordner suchen?")))
          return;
        if (unc) {
          gUNCPfad.clear();
          return;
        }
        neu = Ordner_wählen();
      }
    }
    if (neu.isEmpty() || neu.toLower() == gDatenordner.toLower()) return;
    Velkoradat_schreiben();

    const QString alt = gDatenordner;
    const QString altEltern = ShowPfad(ParentDir(alt), 100);
    const QString neuEltern = ShowPfad(ParentDir(neu), 100);
    const bool standard = alt.toLower() == (gBasisordner + QStringLiteral("Data/")).toLower();
    if (!Hat_Monatsdateien(neu)) {
      if (!standard) {
        if (!Ja(QStringLiteral("Im Ordner ") + neuEltern +
                QStringLiteral(" wurden keine An-/Abwesenheitsdaten gefunden.\r\rMöchten Sie den Datenordner von ") +
                altEltern + QStringLiteral(" nach ") + neuEltern + QStringLiteral(" verschieben?")))
          return;
        if (!Ja(QStringLiteral("Wenn Sie den Datenordner an einen anderen Ort verschieben und der Velkora auf weiteren "
                               "PCs installiert ist, müssen Sie ggf. auch auf diesen PCs den Datenordner über 'Datei - "
                               "Datenordner ändern' neu zuweisen. Stellen Sie sicher, dass momentan niemand anders "
                               "den Velkora in Benutzung hat.\r\rMöchten Sie fortfahren und die "
                               "An-/Abwesenheitsdaten vom Ordner ") +
                altEltern + QStringLiteral(" in den Ordner ") + neuEltern + QStringLiteral(" verschieben?")))
          return;
      }
      Sanduhr_Warten_ein();
      // A step on the whole folder (launch/Ordnerschritt.h): from the copy on no
      // workstation on the old folder writes there any more: a save under way is waited
      // for and reaches the copy, a later one is ended by the program lock, and one after
      // the old data are gone finds no employee file and is refused. Killed before the
      // record says the move began (its copy complete), the next start on the old folder
      // takes back what the move's list names in the new one; killed after, it completes
      // the move.
      Ordnerschritt schritt;
      schritt.vorgang = Vorgangsart::Datenordner_verschieben;
      schritt.art = Ordnerart::Umzug;
      schritt.quelle = neu;
      schritt.sperrtext =
          QStringLiteral("Der Datenordner wird gerade verschoben. Programmaufruf zurzeit nicht möglich");
      // The move's identity, once its copy was taken back.
      QString zurückgenommen;
      const Ordnerergebnis ergebnis = Ordnerarbeit_ausführen(schritt, [&](Ordnerkontext& k) {
        const QString kennung = Ordnerarbeit_eigene() ? Ordnerarbeit_eigene()->kennung : QString();
        const QList<Umzugsteil> teile = Umzugsteile(alt, gLogordner, neu);
        const auto nicht_kopiert = [&] {
          Umzug_zurücknehmen(neu, kennung);
          zurückgenommen = kennung;
          k.melden(QStringLiteral("Die Daten konnten nicht vollständig in den Ordner ") + neuEltern +
                   QStringLiteral(" kopiert werden. Der Datenordner bleibt ") + altEltern + u'.' + Verweise());
          return Ordnerergebnis::Unverändert;
        };
        // Before the first copy: the list of what the move copies, under the record's
        // identity. Only what it names is ever taken back out of the new folder.
        if (!Umzugsliste_schreiben(neu, kennung, teile)) return nicht_kopiert();
        // Only for a move that happens: a refused one would leave the chosen folder no
        // longer empty, and choosing it again would be refused.
        Liesmichdatei_schreiben(neu);
        for (const Umzugsteil& t : teile) {
          // The copy goes into subfolders of its own, never through a link put in their
          // place (the chosen folder's own path may hold links).
          if (Verzeichnis_vorhanden(t.quelle) && !QDir().mkpath(t.ziel)) return nicht_kopiert();
          if ((t.ziel != neu && Ist_Verweis_Datei(t.ziel.chopped(1))) ||
              !Verzeichnis_kopieren(t.quelle, t.ziel, t.muster) || !Vollständig_kopiert(t.quelle, t.ziel, t.muster))
            return nicht_kopiert();
        }
        // The list once more, with the sizes as copied (a settings file or logbook may have
        // been written since it was first written): the start that completes the move
        // finds every file of it there.
        // On disk, names and all, before the record says the move began: from then on the
        // old data go, and a power loss must not leave a copy that only looks complete.
        if (!Umzugsliste_schreiben(neu, kennung, teile, true) || !Umzugsliste_vollständig(neu, kennung, alt) ||
            !Umzugskopie_auf_Platte(neu))
          return nicht_kopiert();
        // Noted before the pointer file names the new folder: a start after a kill on the
        // old one then completes the move instead of taking the copy back.
        if (const std::optional<Ordnerarbeit>& eigene = Ordnerarbeit_eigene()) {
          Ordnerarbeit a = *eigene;
          a.begonnen = true;
          if (!Ordnerarbeit_aktualisieren(a)) {
            if (Ordnerarbeit_Sperre_verloren()) return Ordnerergebnis::Verloren;
            return nicht_kopiert();
          }
        }
        // The pointer file names the new folder before anything of the old one goes: a
        // move that dies while it removes the old data leaves the next start on the
        // complete new folder, and what stays in the old one is only left over.
        Zeigerdatei_schreiben_für(neu);
        return Datenordner_leeren_unter(k.monate());
      });
      if (ergebnis != Ordnerergebnis::Erledigt) {
        // The rest of the copy taken back, its list last, once the record is ended: a kill
        // before leaves the list to the start that ends the record.
        if (ergebnis != Ordnerergebnis::Verloren && !zurückgenommen.isEmpty())
          Umzugsrest_entfernen(neu, zurückgenommen);
        Sanduhr_Warten_aus();
        return;
      }
      // The locks' own files kept the old folder until now. The move's list goes last,
      // once the record is done: a kill before it leaves a list the next start on the
      // new folder removes, never a record whose move no start could complete.
      if (Verzeichnis_vorhanden(alt)) Verzeichnis_löschen(alt, QStringLiteral("*.dat"));
      Umzugsliste_entfernen(neu);
      Unterordner_setzen(neu);
      Logbuch_ergänzen(2, QStringLiteral("Datenordner geändert und Daten verschoben nach ") + neuEltern);
      Sanduhr_Warten_aus();
    } else {
      // Whether the default folder holds data someone entered (asked before it is deleted).
      const bool echteDaten = standard && !Check_ob_Ausgangszustand();
      gKennzeile.clear();
      gDatenordner = neu;
      Konfigdaten_lesen();
      Mitarbeiterdaten_lesen();
      Feiertage_lesen();
      Ferientage_lesen();
      gDatenordner = alt;
      if (standard &&
          (!echteDaten || Frage(QStringLiteral("Der Datenordner wurde geändert auf ") + neuEltern +
                                    QStringLiteral(".\r\rKönnen die bisherigen An-/Abwesenheitsdaten unter ") +
                                    altEltern + QStringLiteral(" gelöscht werden?"),
                                QStringLiteral("Velkora"))))
        Datenverzeichnis_löschen(false);
      Unterordner_setzen(neu);
      for (const QString& o : {gSicherungsordner, gIniOrdner, gLogordner})
        if (!Verzeichnis_vorhanden(o)) Verzeichnis_anlegen(o);
      Titelzeile();
    }
    Erfassungsdaten_Cache_verwerfen();
    Velkoradat_schreiben();
    Meldung(QStringLiteral("Der Datenordner wurde geändert auf ") + neuEltern + Verweise());
  });
}
