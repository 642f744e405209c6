/*
 * Routes the data-folder menu items to Menübefehl_ausführen by action name, and provides the
 * commands behind them. Each command first switches marking and highlight off, then hands off to
 * changing the data folder, export, import from a chosen file, or restore of a backup picked in
 * the recovery dialog. Störungsmeldung_anzeigen builds and shows the notice after a missing or
 * damaged data file was detected, and stops users who cannot lift the program lock.
 */
#include "planner/Dateibefehle.h"

#include <QAction>
#include <QComboBox>

#include "planner/Datenexport.h"
#include "planner/Datenordnerwechsel.h"
#include "planner/Markierung.h"
#include "planner/Menuebefehle.h"
#include "planner/Navigation.h"
#include "planner/frmRecovery.h"
#include "planner/frmVelkora.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Meldungen.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Jahreswechsel.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"
#include "store/Velkoraini.h"

namespace {
// True when no administrator is named: the list is empty, or its first entry is "NoAdmins" in any
// letter case.
bool Keine_Administratoren() {
  return gAdministratoren.isEmpty() || gAdministratoren.first().compare(u"NoAdmins", Qt::CaseInsensitive) == 0;
}
}  // namespace

// Each handler passes only its action's name; Menübefehl_ausführen decides what runs.
void mnuDatenordner_ändern_Click(frmVelkora& f) { Menübefehl_ausführen(f, QStringLiteral("mnuDatenordner_ändern")); }
void mnuDatenexport_Click(frmVelkora& f) { Menübefehl_ausführen(f, QStringLiteral("mnuDatenexport")); }
void mnuDatenimport_Click(frmVelkora& f) { Menübefehl_ausführen(f, QStringLiteral("mnuDatenimport")); }
void mnuRecovery_Click(frmVelkora& f) { Menübefehl_ausführen(f, QStringLiteral("mnuRecovery")); }

bool Datenordner_ändern(frmVelkora&) {
  Markierung_und_Highlight_Off();
  Datenverzeichnis_ändern();
  return true;
}

// Reports false even when the export succeeded, unlike the import commands, which return
// Datenimport's result.
bool Datenordner_exportieren(frmVelkora&) {
  Markierung_und_Highlight_Off();
  Datenexport();
  return false;
}

bool Datenordner_importieren(frmVelkora&) {
  Markierung_und_Highlight_Off();
  return Datenimport(QString());
}

// A cancelled recovery dialog yields an empty name and nothing is imported; otherwise the chosen
// backup's name is joined to the backup folder path, which makes Datenimport restore rather than
// ask for a file.
bool Datenordner_wiederherstellen(frmVelkora& f) {
  Markierung_und_Highlight_Off();
  const QString gewählt = Recovery_anzeigen(&f);
  if (gewählt.isEmpty()) return false;
  return Datenimport(gSicherungsordner + gewählt);
}

void Störungsmeldung_anzeigen() {
  Prozedur(QStringLiteral("frmVelkora - Störungsmeldung_anzeigen"), [&] {
    const QString sperrdatei = gDatenordner + QStringLiteral("Lockfile.txt");
    // A lock that nobody could lift is not kept.
    if (Keine_Administratoren()) Löschen(sperrdatei);

    QString betroffen;
    // After the six-character "NoFile" prefix, only the text after the last ": " is shown as the
    // month; for "NoFile a: b" that is "b". With no ": ", no affected-file line is added.
    if (gStörungsmeldung.startsWith(QStringLiteral("NoFile"))) {
      const QString rest = gStörungsmeldung.mid(6).trimmed();
      const qsizetype p = rest.lastIndexOf(QStringLiteral(": "));
      if (!rest.isEmpty() && p >= 0) betroffen = QStringLiteral("Fehlende Datei für Monat: ") + rest.mid(p + 2);
    } else if (!gStörungsmeldung.isEmpty()) {
      // Any other non-empty message is taken as a path, shortened to 170 characters.
      betroffen = QStringLiteral("Betroffene Datei: ") + ShowPfad(gStörungsmeldung, 170);
    }

    // When administrators exist, users below level 2 get the lock reason and the names of those
    // who can lift it, passed to Programmabbruch.
    if (!Keine_Administratoren() && gBenutzerstufe != 2) {
      Programmabbruch(QString(),
                      QStringLiteral("Programmaufruf gesperrt:\r\r") + gSperrmeldung +
                          QStringLiteral("\r\rDiese Sperre kann nur von folgenden Administratoren aufgehoben "
                                         "werden: ") +
                          ShowAdmins(false),
                      QStringLiteral("NoLog"));
    }
    // The repair's day and time: lock file line 3, "date|hh:nn".
    const QString datum = gSperrzeit.section(u'|', 0, 0);
    // With no "|" in gSperrzeit the time comes out empty.
    const QString zeit = gSperrzeit.section(u'|', 1, 1);
    QString text = QStringLiteral("Fehlende oder beschädigte Datendatei am ") + datum + QStringLiteral(" um ") + zeit +
                   QStringLiteral(" Uhr erkannt!\r\r");
    if (!betroffen.isEmpty()) text += betroffen + QStringLiteral("\r\r");
    text += QStringLiteral(
        "Es wurde versucht eine Standardversion oder zuletzt gespeicherte Version der Datei wiederherzustellen.\r"
        "Überprüfen Sie, ob alle An-/Abwesenheitsdaten, Mitarbeiterdaten und Einstellungen vollständig und korrekt "
        "sind.\r\r"
        "Gehen Sie so vor, um fehlende Daten wiederherzustellen:\r"
        "1) Drucken Sie über den Menüpunkt 'Ansicht - Logbuch' das Logbuch aus\r"
        "2) Setzen Sie über 'Datei - Datenordner wiederherstellen' auf einen früheren Sicherungszeitpunkt zurück\r"
        "3) Nehmen Sie die nach dem Sicherungszeitpunkt vorgenommenen Eintragungen erneut vor");
    // The lock hint appears only if the lock file is still there, so not after the deletion above
    // succeeded.
    if (Datei_vorhanden(sperrdatei))
      text += QStringLiteral(
          "\r\rDer Programmaufruf durch Mitarbeiter wurde gesperrt. Entfernen Sie abschließend die Programmsperre über "
          "'Bearbeiten - Einstellungen - Programmaufruf sperren'. Diese Meldung erscheint bis Sie die "
          "Programmsperre aufheben.");
    Meldung(text);
  });
}
