#include "planner/Datenexport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "launch/Ordnerschritt.h"
#include "launch/Programmstart.h"
#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Zustand.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Ordner.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "store/Ausgangszustand.h"
#include "store/Erfassungsdaten.h"
#include "store/Feiertage.h"
#include "store/Jahreswechsel.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"
#include "store/Velkoraini.h"

Haken<void()> gDatenimport_vor_dem_Ersetzen{"gDatenimport_vor_dem_Ersetzen"};

namespace {
// The data folder as this program's last import or restore left it (Ordnerabdruck);
// none before the first of the run.
std::optional<QByteArray> sNachDemImport;

void Zustand_zurücksetzen() {
  gDatenimport_vor_dem_Ersetzen = nullptr;
  sNachDemImport.reset();
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// What the data folder holds, from one listing each of the data and the log folder:
// every data file and logbook by name, size, modification time and file identity.
// Two alike mean that no workstation wrote there in between; a save appends or puts a
// new file in place, which changes at least one of them.
QByteArray Ordnerabdruck() {
  QByteArray r;
  const std::pair<QString, QByteArray> ordner[] = {{gDatenordner, ".dat"}, {gLogordner, ".log"}};
  for (const auto& [pfad, endung] : ordner) {
    const QByteArray p = QFile::encodeName(pfad);
    r += p + '\n';
    DIR* d = ::opendir(p.constData());
    if (!d) continue;
    std::vector<QByteArray> zeilen;
    while (const dirent* e = ::readdir(d)) {
      const QByteArray name(e->d_name);
      if (!name.toLower().endsWith(endung)) continue;
      struct stat st {};
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      zeilen.push_back(name + '|' + QByteArray::number(static_cast<qint64>(st.st_size)) + '|' +
                       QByteArray::number(static_cast<qint64>(st.st_mtim.tv_sec)) + '.' +
                       QByteArray::number(static_cast<qint64>(st.st_mtim.tv_nsec)) + '|' +
                       QByteArray::number(static_cast<quint64>(st.st_ino)) + '|' +
                       QByteArray::number(static_cast<quint64>(st.st_mode)));
    }
    ::closedir(d);
    std::sort(zeilen.begin(), zeilen.end());
    for (const QByteArray& z : zeilen) r += z + '\n';
  }
  return r;
}

const QString kSperrtext = QStringLiteral("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich");

QString Zwischenspeicherfehler() {
  return QStringLiteral("Fehler beim Zwischenspeichern von Dateien im Ordner ") + ShowPfad(gSicherungsordner, 100) +
         QStringLiteral(". Funktion kann nicht ausgeführt werden.");
}

}  // namespace

QString Datenexport_Vorgabename() {
  // The locale's short form, with the year in four digits.
  return QStringLiteral("Velkora Datenexport vom ") + Datum_lang(gHeute).replace(u'/', u'-') + QStringLiteral(".vel");
}

void Datenexport() {
  Prozedur(QStringLiteral("frmVelkora - Datenexport"), [&] {
    const dialoge::Antwort a =
        dialoge::zeigen({dialoge::Art::DateiSpeichern, QString(), QStringLiteral("Velkora - Datenexport"),
                         gImportordner + Datenexport_Vorgabename(), QStringLiteral("Velkora - Datenexport (*.vel)")});
    if (a.wert.isEmpty()) return;
    const QString ziel = a.wert;
    gImportordner = ParentDir(ziel);
    Sanduhr_Warten_ein();
    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("E"));
    if (!sicherung) {
      Meldung(Zwischenspeicherfehler());
      return;
    }
    // A copy that did not reach the chosen file (a folder without write access, a file
    // that cannot be replaced) is no export.
    if (!Datei_kopieren(*sicherung, ziel)) {
      Meldung(QStringLiteral("Die Datei ") + ShowPfad(ziel, 100) +
              QStringLiteral(" konnte nicht geschrieben werden. Die Daten wurden nicht exportiert."));
      return;
    }
    Meldung(QStringLiteral("Daten wurden erfolgreich nach ") + ShowPfad(gImportordner, 100) +
            QStringLiteral(" exportiert"));
  });
}

bool Datenimport(const QString& pfad) {
  return Prozedur(QStringLiteral("frmVelkora - Datenimport"), [&]() -> bool {
    const bool wiederherstellen = !pfad.isEmpty();
    QString datei = pfad;
    if (!wiederherstellen) {
      const dialoge::Antwort a =
          dialoge::zeigen({dialoge::Art::DateiÖffnen, QString(), QStringLiteral("Velkora - Datenimport"), gImportordner,
                           QStringLiteral("Velkora - Datenimport (*.vel)")});
      if (a.wert.isEmpty()) return false;
      datei = a.wert;
      gImportordner = ParentDir(datei);
    }
    // An empty file would be taken for one another workstation is writing; one far larger
    // than any export is none, and is not copied whole.
    if (Dateigröße(datei) <= 0 || Dateigröße(datei) > kSicherung_höchstens) {
      Meldung(QStringLiteral("Bei der Datei ") + ShowPfad(datei, 100) +
              QStringLiteral(" handelt es sich um keine Exportdatei des Velkoras"));
      return false;
    }
    if (!Check_ob_Admin(datei)) {
      Sanduhr_Warten_aus();
      return false;
    }
    if (!Check_ob_Ausgangszustand() &&
        !Frage(QStringLiteral("Achtung! Alle derzeit vorhandenen An-/Abwesenheitsdaten, Mitarbeiterdaten und "
                              "Programmeinstellungen werden vollständig ersetzt.\r\rStellen Sie sicher, dass "
                              "momentan niemand anders den Velkora in Benutzung hat.\r\rMöchten Sie fortsetzen?"),
               QStringLiteral("Velkora")))
      return false;

    Sanduhr_Warten_ein();
    // A step on the whole folder. The program lock, which ends every other workstation at
    // its next save, only once the files are about to be replaced: a restore that cannot
    // begin, or stops before, ends none, and says so.
    Ordnerschritt schritt;
    schritt.vorgang = wiederherstellen ? Vorgangsart::Wiederherstellen : Vorgangsart::Datenimport;
    schritt.art = Ordnerart::Vollenden;
    schritt.sperrtext = kSperrtext;
    schritt.neueTabellen = true;
    schritt.späterBeginnen = true;
    // An administrator's restore of a whole backup is the way out of a step no start
    // could finish.
    schritt.überUnvollendbar = wiederherstellen && gBenutzerstufe == 2;
    // The copy the step takes over, under a name of its own in the backup folder.
    QString kopie;
    // A copy no record names any more goes while the step's locks, which guard it, are
    // still held: the step's record, when it began, is marked done by now. One of a step
    // that lost its locks or was left half done stays for the start that completes it.
    schritt.abschluss = [&](Ordnerergebnis e) {
      if (!kopie.isEmpty() &&
          (e == Ordnerergebnis::Erledigt || e == Ordnerergebnis::Unverändert || e == Ordnerergebnis::Abgelehnt))
        Löschen(kopie);
    };
    const Ordnerergebnis ergebnis = Ordnerarbeit_ausführen(schritt, [&](Ordnerkontext& k) {
      kopie = gSicherungsordner + Freier_Sicherungsname(QStringLiteral("I"));
      Löschen(kopie);
      if (Datei_vorhanden(kopie)) {
        k.melden(QStringLiteral("Löschen alter Dateien im Ordner ") + ShowPfad(gSicherungsordner, 100) +
                 QStringLiteral(" nicht möglich. Vermutlich haben Sie keine ausreichenden Zugriffsberechtigungen für "
                                "diesen Ordner. Funktion kann nicht ausgeführt werden."));
        return Ordnerergebnis::Abgelehnt;
      }
      // The copy carries the time it was made, not the source's: it is new in this folder.
      if (!Datei_kopieren(datei, kopie, false)) {
        k.melden(Zwischenspeicherfehler());
        return Ordnerergebnis::Abgelehnt;
      }
      // What the folder holds now is kept, whoever wrote it, unless it is still what this
      // program's last import made it: with every month's lock held, no save can come
      // between this look and the replacement.
      const bool unverändert = sNachDemImport && *sNachDemImport == Ordnerabdruck();
      if (!unverändert && !Backup_erstellen(QStringLiteral("T"))) {
        Löschen(kopie);
        // Its locks lost while it wrote the backup: none was put in place.
        if (!k.noch_eigen()) return Ordnerergebnis::Verloren;
        k.melden(Zwischenspeicherfehler());
        return Ordnerergebnis::Abgelehnt;
      }
      // All files at once, the ones the import does not hold (older month versions,
      // other logbooks) going with them; a failure leaves the folder as it was. The
      // order is the step's: the copy checked (refused, it records nothing and stops
      // nobody), the record, the files prepared beside their targets (a start elsewhere
      // keeps them once the record stands), the program lock, the switch.
      Sicherungsübernahme übernahme = Sicherung_prüfen(kopie, k.monate());
      if (!übernahme.geprüft()) return Ordnerergebnis::Abgelehnt;
      if (!k.beginnen(kopie))
        return Ordnerarbeit_Sperre_verloren() ? Ordnerergebnis::Verloren : Ordnerergebnis::Abgelehnt;
      // The copy goes once the record is marked done (Ordnerschritt::abschluss): a kill
      // in between leaves a record whose source is there.
      if (!übernahme.vorbereiten()) return Ordnerergebnis::Unverändert;
      k.programm_sperren();
      // Empty in the program: only a test fills it.
      if (gDatenimport_vor_dem_Ersetzen) gDatenimport_vor_dem_Ersetzen();
      switch (übernahme.umstellen()) {
        case Übernahme::Ersetzt:
          break;
        case Übernahme::Unverändert:
          return Ordnerergebnis::Unverändert;
        case Übernahme::Inkonsistent:
          k.melden(QStringLiteral("Der Datenimport war fehlerhaft. Es besteht ein inkonsistenter Zustand."));
          return Ordnerergebnis::Inkonsistent;
        case Übernahme::Übernommen:
          // The start that took the locks over completes the step from the copy the
          // record names: it stays for that start.
          return Ordnerergebnis::Verloren;
      }
      // The opaque line of the imported files is the one held from now on.
      gKennzeile.clear();
      Konfigdaten_lesen();
      Mitarbeiterdaten_lesen();
      Feiertage_lesen();
      if (SettingStr(48, 1) == u"0") gSFBreite = 0;
      gBenutzerwerte[36] = 0;
      gBenutzerwerte[37] = 0;
      Ferientage_lesen();
      Erfassungsdaten_Cache_verwerfen();
      return Ordnerergebnis::Erledigt;
    });
    if (ergebnis != Ordnerergebnis::Erledigt) {
      Sanduhr_Warten_aus();
      return false;
    }

    const QString name = ShowDatei(datei);
    const QString zeile = wiederherstellen ? QStringLiteral("Datenordner wiederhergestellt mit Sicherung vom ") +
                                                 FormatDatumSA(name.left(6)) + QStringLiteral(", ") + name.mid(7, 2) +
                                                 u':' + name.mid(9, 2) + u':' + name.mid(11, 2) + QStringLiteral(" Uhr")
                                           : QStringLiteral("Datenimport durchgeführt mit Datei '") + name + u'\'';
    Logbuch_ergänzen(2, zeile);
    if (!Dateiliste(gDatenordner, QStringLiteral("ÜStunden *.dat")).isEmpty()) Logbuch_ÜStd_ergänzen(2, zeile);

    while (gPlanungsjahr + 1 < gHeute.year())
      if (!Jahreswechsel()) break;

    Titelzeile();
    Sanduhr_Warten_aus();
    gDateiGeschrieben = false;
    sNachDemImport = Ordnerabdruck();
    return true;
  });
}
