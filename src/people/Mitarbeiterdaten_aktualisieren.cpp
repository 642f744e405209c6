// The apply step of the employee editor and the carrying of changed user names and
// headings into the month records, the overtime files, the display permissions and
// the display groups.
#include "people/Mitarbeiterdaten_aktualisieren.h"

#include <QPushButton>
#include <QSet>
#include <map>
#include <optional>

#include "launch/Ordnerschritt.h"
#include "people/frmMitarbeiter.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Monatszeilen.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "store/Stammdatensperre.h"
#include "store/Ueberstunden.h"

namespace {

// Prefix of every procedure name this file hands to Prozedur.
const QString kF = QStringLiteral("frmMitarbeiter - ");
// Marker meaning no groups: as the first line of the display group file, and as entry 1 of the
// display permissions and of gAnzeigegruppen.
const QString kNoGroups = QStringLiteral("NoGroups");

// User names and headings are compared in any letter case, as the files may hold them.
bool Gleich(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// gDatenordner is joined without a separator, so it has to end with one.
QString Anzgrupfad() { return gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"); }

// One entry of the state text: an employee with all six values, a heading by its text.
QStringList Zustand() {
  QStringList r;
  // Rows are 1-based. A row with no user name is a heading and adds only its text, so two states
  // differ as soon as a heading or any of an employee's six values changes.
  for (int i = 1; i <= Mitarbeiterzeilen(); ++i) {
    if (gBenutzerIDs[i].isEmpty())
      r << gMitarbeiterNamen[i];
    else
      r << gEintrittsdaten[i] + u':' + gAustrittsdaten[i] + u':' + gUrlaubsdaten[i] + u':' + gSonderurlaubsanspruch[i] +
               u':' + gMitarbeiterNamen[i] + u':' + gBenutzerIDs[i];
  }
  return r;
}

// The user name of an employee entry: behind the first ":" from the 51st character on.
QString Benutzer_des_Eintrags(const QString& e) {
  // The search starts at index 50, so colons among the leading values are skipped. An entry with
  // no colon from there on, such as a heading, gives an empty name.
  const qsizetype p = e.indexOf(u':', 50);
  return p < 0 ? QString() : e.mid(p + 1);
}

// The user part of an administrator or privileged-user entry ("A:name:user").
QString Benutzerteil(const QString& eintrag) {
  // The search starts at index 2 and so passes the "A:" prefix. For example, "A:name:user" has its
  // colon at 6 and yields "user".
  const qsizetype p = eintrag.indexOf(u':', 2);
  return p < 0 ? QString() : eintrag.mid(p + 1);
}

// A list "a:b:" rebuilt from the headings of the table that it names, in list order.
QString Liste_neu(const QString& alt, const QStringList& überschriften) {
  QString r;
  const QString such = u':' + alt;
  // The leading ':' lets the first entry match like the others, and the match is case-sensitive.
  // Example: alt "B:X:A:" with headings {A,B,C} gives "A:B:", so unknown entries and duplicates
  // drop and the order follows the table.
  for (const QString& h : überschriften)
    if (such.contains(u':' + h + u':')) r += h + u':';
  return r;
}

// The changed headings of the editor's rows: (old, new) without ">".
std::vector<std::pair<QString, QString>> Geänderte_Überschriften(const frmMitarbeiter& f) {
  std::vector<std::pair<QString, QString>> r;
  for (int i = 1; i <= f.Obergrenze(); ++i) {
    const Zeilensatz& z = f.Zeilen[static_cast<size_t>(i)];
    // Both the current and the old name must be headings (leading '>') and must differ. A bare ">"
    // on either side is not a rename.
    if (z.Name.startsWith(u'>') && z.NameAlt.startsWith(u'>') && z.Name != z.NameAlt && z.Name != u">" &&
        z.NameAlt != u">")
      r.emplace_back(z.NameAlt.mid(1), z.Name.mid(1));
  }
  return r;
}

// Replaces the list entry alt by neu in "a:b:" lists.
QString Listeneintrag_ersetzen(const QString& liste, const QString& alt, const QString& neu) {
  QString such = u':' + liste;
  // Every ":alt:" is replaced, and mid(1) strips the added colon again. Example: "A:B:" with A→C
  // becomes ":C:B:", then "C:B:".
  such.replace(u':' + alt + u':', u':' + neu + u':');
  return such.mid(1);
}

}  // namespace

// --- Display groups of all users -------------------------------------------------

void Alle_Anzeigegruppen_lesen(Anzeigegruppendatei& d) {
  Prozedur(kF + QStringLiteral("Alle_Anzeigegruppen_lesen"), [&] {
    const QStringList zeilen = Alle_Zeilen_lesen(Anzgrupfad());
    // A missing or empty file leaves `d` as it was.
    if (zeilen.isEmpty()) return;
    d.zeilen = zeilen;
    // Snapshot of the lines from index 2 on. Anzeigegruppen_aktualisieren compares against it and
    // writes only when something changed.
    d.alt = zeilen.mid(2).join(QString());
  });
}

void Alle_Anzeigegruppen_schreiben(const Anzeigegruppendatei& d) {
  Prozedur(kF + QStringLiteral("Alle_Anzeigegruppen_schreiben"), [&] {
    QStringList zeilen;
    for (const QString& z : d.zeilen)
      if (!z.isEmpty()) zeilen << z;
    // Three lines means the two leading lines plus at least one group or block line. With fewer,
    // the file is deleted and the global list falls back to the no-groups state.
    if (zeilen.size() >= 3) {
      Alle_Zeilen_schreiben(Anzgrupfad(), zeilen);
      // Re-reads the written file, so the global groups match what is on disk.
      Mitarbeiteranzgru_lesen();
    } else {
      gAnzeigegruppen = QStringList{QString(), kNoGroups};
      Löschen(Anzgrupfad());
    }
  });
}

void BenId_in_AnzGru_umbenennen(Anzeigegruppendatei& d, const QString& alt, const QString& neu) {
  // User blocks start with "[user]" lines from index 2 on. The match ignores case, and the new
  // name is written as given.
  for (int i = 2; i < d.zeilen.size(); ++i)
    if (Gleich(d.zeilen[i], u'[' + alt + u']')) d.zeilen[i] = u'[' + neu + u']';
}

void Anzeigegruppen_aktualisieren(Anzeigegruppendatei& d, const std::vector<std::pair<QString, QString>>& umbenannt,
                                  const QStringList& überschriftenDerZeilen) {
  Prozedur(kF + QStringLiteral("Anzeigegruppen_aktualisieren"), [&] {
    QStringList& z = d.zeilen;
    // Users with a settings file keep their block.
    QStringList mitIni;
    // A settings file's user is what follows its first '_', minus ".ini". For example,
    // "x_maier.ini" gives "maier".
    for (const QString& datei : Dateiliste(gIniOrdner, QStringLiteral("*.ini"))) {
      const qsizetype p = datei.indexOf(u'_');
      if (p >= 0) mitIni << datei.mid(p + 1).chopped(4);
    }
    // Renamed headings are replaced in the lists of group lines ("name|a:b:"). Block headers and
    // lines without '|' are skipped.
    for (const auto& [alt, neu] : umbenannt)
      for (int i = 2; i < z.size(); ++i) {
        const qsizetype p = z[i].indexOf(u'|');
        if (z[i].startsWith(u'[') || p < 0) continue;
        const QString liste = z[i].mid(p + 1);
        if ((u':' + liste).contains(u':' + alt + u':'))
          z[i] = z[i].left(p + 1) + Listeneintrag_ersetzen(liste, alt, neu);
      }
    const QString alle = QStringLiteral("Alle Mitarbeiter|");
    // The "Alle Mitarbeiter" group always lists every heading of the table, in row order.
    for (int i = 2; i < z.size(); ++i)
      if (z[i].startsWith(alle)) {
        QString liste;
        for (const QString& h : überschriftenDerZeilen) liste += h + u':';
        z[i] = alle + liste;
      }
    // Blocks of users nobody knows any more.
    const auto bekannt = [&](const QString& benutzer) {
      for (int i = 1; i <= Mitarbeiterzeilen(); ++i)
        if (!gBenutzerIDs[i].isEmpty() && Gleich(gBenutzerIDs[i], benutzer)) return true;
      for (const QStringList* l : {&gAdministratoren, &gPrivilegierte})
        for (const QString& e : *l)
          if (e != u"NoAdmins" && Gleich(Benutzerteil(e), benutzer)) return true;
      for (const QString& n : mitIni)
        if (Gleich(n, benutzer)) return true;
      return false;
    };
    bool leeren = false;
    for (int i = 2; i < z.size(); ++i) {
      // `leeren` carries from a block header to every line below it until the next header. An
      // unknown user's header and all of its groups are cleared. With no ']', mid takes the rest
      // of the line.
      if (z[i].startsWith(u'[')) {
        const qsizetype e = z[i].indexOf(u']');
        leeren = !bekannt(z[i].mid(1, e < 0 ? -1 : e - 1));
      }
      if (leeren) z[i].clear();
    }
    const QStringList überschriften = Gruppenüberschriften();
    for (int i = 2; i < z.size(); ++i) {
      if (z[i].isEmpty() || z[i].startsWith(u'[')) continue;
      const qsizetype p = z[i].indexOf(u'|');
      if (p < 0) continue;
      // Each group keeps only headings that still exist, in their current order.
      z[i] = z[i].left(p + 1) + Liste_neu(z[i].mid(p + 1), überschriften);
    }
    // Groups without employee groups, then blocks without groups.
    bool gruppeDarunter = false;
    // Walking upward, `gruppeDarunter` records whether a group lies between a header and the next
    // header below it. A group whose list has no ':' is cleared first, so a block left with no
    // group loses its header too.
    for (qsizetype i = z.size() - 1; i >= 2; --i) {
      if (z[i].isEmpty()) continue;
      if (z[i].startsWith(u'[')) {
        if (!gruppeDarunter) z[i].clear();
        gruppeDarunter = false;
      } else if (!z[i].contains(u':')) {
        z[i].clear();
      } else {
        gruppeDarunter = true;
      }
    }
    // Cleared lines still take part in this comparison, and the writer drops them.
    if (z.mid(2).join(QString()) != d.alt) Alle_Anzeigegruppen_schreiben(d);
  });
}

// --- Display permissions ---------------------------------------------------------

void Anzeigeberechtigungen_aktualisieren(const std::vector<std::pair<QString, QString>>& umbenannt) {
  Prozedur(kF + QStringLiteral("Anzeigeberechtigungen_aktualisieren"), [&] {
    QStringList& b = gAnzeigeberechtigungen;
    // Snapshot of entries 1 on, so the file is written only when the update changed something.
    const QString alt = b.mid(1).join(QString());
    const auto schlüssel = [](const QString& z) { return z.section(u'|', 0, 0); };
    const auto liste = [](const QString& z) {
      const qsizetype p = z.indexOf(u'|');
      return p < 0 ? QString() : z.mid(p + 1);
    };
    for (const auto& [von, auf] : umbenannt)
      for (int i = 1; i < b.size(); ++i) {
        if (b[i].isEmpty()) continue;
        QString k = schlüssel(b[i]), l = liste(b[i]);
        if (k == von) k = auf;
        if ((u':' + l).contains(u':' + von + u':')) l = Listeneintrag_ersetzen(l, von, auf);
        b[i] = k + u'|' + l;
      }
    const QStringList überschriften = Gruppenüberschriften();
    for (const QString& h : überschriften) {
      bool da = false;
      for (int i = 1; i < b.size() && !da; ++i) da = !b[i].isEmpty() && schlüssel(b[i]) == h;
      // A heading with no line yet gets one that permits only itself. For example, heading H gets
      // "H|H:".
      if (!da) b << h + u'|' + h + u':';
    }
    for (int i = 1; i < b.size(); ++i) {
      if (b[i].isEmpty() || b[i] == kNoGroups) continue;
      // A line whose key is no longer a heading is cleared. The marker line is kept.
      if (!überschriften.contains(schlüssel(b[i]))) b[i].clear();
    }
    for (int i = 1; i < b.size(); ++i) {
      if (b[i].isEmpty() || b[i] == kNoGroups) continue;
      // Lists are reduced to existing headings, in table order.
      b[i] = schlüssel(b[i]) + u'|' + Liste_neu(liste(b[i]), überschriften);
    }
    // "NoGroups" gives way once a line exists.
    if (b.size() > 2 && b[1] == kNoGroups) b.removeAt(1);
    if (b.mid(1).join(QString()) != alt) Mitarbeiteranzber_schreiben();
  });
}

// --- Month records and overtime files --------------------------------------------

QString Monatszeile_umbenannt(const QString& zeile, const Umbenennungen& umbenannt) {
  const Monatszeilenform f = Form_der_Monatszeile(zeile);
  // Lines that are not month lines pass unchanged.
  if (!f.monatszeile()) return zeile;
  const QString benutzer = f.benutzer(zeile).toString();
  for (const auto& [alt, neu] : umbenannt)
    if (Gleich(benutzer, alt)) return zeile.left(2) + neu + zeile.mid(f.trenner);
  return zeile;
}

bool Monatsdateien_anpassen(const Umbenennungen& umbenannt, const QStringList& entfernt) {
  return Prozedur(kF + QStringLiteral("BenId_umbenennen"), [&] {
    const auto ändern = [&](const std::optional<Monatsversion>&,
                            const QStringList& zeilen) -> std::optional<QStringList> {
      QStringList neu;
      bool geändert = false;
      for (int i = 0; i < zeilen.size(); ++i) {
        const QString& z = zeilen[i];
        // The first three lines are kept unchanged as the file's head.
        if (i < 3) {
          neu << z;
          continue;
        }
        const Monatszeilenform f = Form_der_Monatszeile(z);
        if (f.monatszeile()) {
          const QString benutzer = f.benutzer(z).toString();
          bool weg = false;
          for (const QString& e : entfernt) weg = weg || Gleich(e, benutzer);
          // Month lines of removed users are dropped in any letter case. This counts as a change.
          if (weg) {
            geändert = true;
            continue;
          }
        }
        const QString u = Monatszeile_umbenannt(z, umbenannt);
        geändert = geändert || u != z;
        neu << u;
      }
      // std::nullopt tells the caller that this version needs no rewrite.
      if (!geändert) return std::nullopt;
      return neu;
    };
    // Another workstation saving a month holds its lock for a moment: it is waited for.
    Alle_Monatsdateien_umschreiben(ändern);
    return true;
  });
}

void BenId_in_ÜStd_umbenennen(const QString& alt, const QString& neu) {
  Prozedur(kF + QStringLiteral("BenId_in_ÜStd_umbenennen"), [&] {
    for (const QString& datei : Dateiliste(gDatenordner, QStringLiteral("ÜStunden *.dat"))) {
      const QString pfad = gDatenordner + datei;
      QStringList zeilen;
      int zeile = 0;
      // A file that cannot be read raises the path access error and ends the rename.
      if (!ÜStunden_Zeilen(pfad, zeilen, zeile)) fehler::auslösen(fehler::kPfadZugriffsfehler);
      bool geändert = false;
      // The first seven lines are skipped. Only a header that reads as a header and names `alt` in
      // any case is rewritten.
      for (int i = 7; i < zeilen.size(); ++i) {
        // The header read as the overtime overview reads it: a header that names
        // nobody there is left as it is.
        const ÜStd_Kopf kopf = ÜStd_Kopfzeile(zeilen[i]);
        if (!kopf.lesbar || !Gleich(kopf.benutzer, alt)) continue;
        zeilen[i] = ÜStd_Kopf_umbenannt(zeilen[i], kopf, neu);
        geändert = true;
      }
      // A file is written only when one of its headers changed.
      if (geändert) Alle_Zeilen_schreiben(pfad, zeilen);
      // A step whose locks were taken over writes none of them, and says nothing of a
      // rename it did not make (the step's end tells its user).
      if (!Verlorene_Dateisperre().isEmpty()) return;
    }
    if (!Verlorene_Dateisperre().isEmpty()) return;
    // The overtime logbook gets the rename once, after every file, and only when no lock was lost
    // along the way.
    Logbuch_ÜStd_ergänzen(2, QStringLiteral("Mitarbeiter umbenannt - ") + alt + QStringLiteral(" auf ") + neu);
  });
}

// --- Housekeeping ----------------------------------------------------------------

bool Erfassungsdaten_zu_Mitarbeiter_vorhanden(const QString& benutzer) {
  return Prozedur(kF + QStringLiteral("Erfassungsdaten_zu_Mitarbeiter_vorhanden"), [&] {
    // All recorded data is read again on each call, so every removed employee costs one full read.
    Alle_Erfassungsdaten_einlesen(true);
    // Rows are bounded by both the employee table and the data table. Any month cell that is not
    // blank counts as data.
    for (int i = 1; i <= Mitarbeiterzeilen() && i <= gErfassungsdaten.zeilen(); ++i) {
      if (!Gleich(gBenutzerIDs[i], benutzer)) continue;
      for (int m = 1; m <= Erfassungstabelle::kMonate; ++m)
        if (!gErfassungsdaten(i, m).trimmed().isEmpty()) return true;
    }
    return false;
  });
}

void Alte_ini_Dateien_löschen() {
  Prozedur(kF + QStringLiteral("Alte_ini_Dateien_löschen"), [&] {
    QStringList benutzer;
    for (int i = 1; i <= Mitarbeiterzeilen(); ++i)
      if (!gBenutzerIDs[i].isEmpty()) benutzer << gBenutzerIDs[i];
    for (const QStringList* l : {&gAdministratoren, &gPrivilegierte})
      for (const QString& e : *l)
        if (e != u"NoAdmins") benutzer << Benutzerteil(e);
    for (const QString& datei : Dateiliste(gIniOrdner, QStringLiteral("*.ini"))) {
      bool inGebrauch = false;
      // Only with Setting(28) at 0 is a file matched to a known user, through "_user.ini" in any
      // case. Otherwise every settings file is weighed by age alone.
      if (Setting(28) == 0)
        for (const QString& b : benutzer)
          if (!b.isEmpty() && datei.toLower().contains(u'_' + b.toLower() + QStringLiteral(".ini"))) inGebrauch = true;
      if (inGebrauch) continue;
      const QDateTime zeit = Dateizeit(gIniOrdner + datei);
      // A file goes once its time is valid and lies more than 90 days before gHeute.
      if (zeit.isValid() && zeit.date().daysTo(gHeute) > 90) Löschen(gIniOrdner + datei);
    }
  });
}

// --- The apply step --------------------------------------------------------------

bool Mitarbeiterdaten_aktualisieren(frmMitarbeiter& f) {
  return Prozedur(kF + QStringLiteral("Mitarbeiterdaten_aktualisieren"), [&]() -> bool {
    auto& Z = f.Zeilen;
    const int n = f.Obergrenze();
    Sanduhr_Warten_ein();

    Anzeigegruppendatei gruppen;
    // With Setting(17) at 1 the group file is not read here. An empty list gives an empty
    // value(0), which also counts as in use, so the update at the end reads the file afresh
    // anyway.
    if (Datei_vorhanden(Anzgrupfad()) && Setting(17) != 1) Alle_Anzeigegruppen_lesen(gruppen);
    const bool gruppenInGebrauch = gruppen.zeilen.value(0) != kNoGroups;
    // Permissions apply only when entry 1 is not the marker and Setting(1) is 2.
    const bool berechtigungenInKraft = gAnzeigeberechtigungen.value(1) != kNoGroups && Setting(1) == 2;

    // A heading may take the name of a later one only when the two swap.
    if (gruppenInGebrauch || berechtigungenInKraft) {
      for (int i = 1; i <= n; ++i) {
        Zeilensatz& a = Z[static_cast<size_t>(i)];
        if (!a.Name.startsWith(u'>') || a.NameAlt.isEmpty() || a.NameAlt == a.Name) continue;
        for (int j = i + 1; j <= n; ++j) {
          Zeilensatz& b = Z[static_cast<size_t>(j)];
          // A later row whose old heading is a's new one must have taken a's old heading.
          // Otherwise the rename is refused before anything is written.
          if (b.NameAlt != a.Name) continue;
          if (b.Name != a.NameAlt) {
            Meldung(QStringLiteral("Ändern der Überschrift von ") + a.NameAlt.mid(1) + QStringLiteral(" auf ") +
                    b.NameAlt.mid(1) + QStringLiteral(" nicht möglich, da ") + b.NameAlt.mid(1) +
                    QStringLiteral(" bereits existiert."));
            return false;
          }
          // For a swap (">A"→">B" and ">B"→">A") both rows are marked unchanged.
          // Geänderte_Überschriften then skips them, and the group and permission lists keep their
          // entries under each name.
          a.NameAlt = a.Name;
          b.NameAlt = b.Name;
        }
      }
    }
    // A user name may take that of a later row only when the two swap. User names
    // are compared in any letter case, as the files hold them.
    for (int i = 1; i <= n; ++i) {
      Zeilensatz& a = Z[static_cast<size_t>(i)];
      if (a.Name.startsWith(u'>') || a.BenutzerID.isEmpty() || a.BenutzerIDAlt.isEmpty() ||
          a.BenutzerID == a.BenutzerIDAlt)
        continue;
      for (int j = i + 1; j <= n; ++j) {
        Zeilensatz& b = Z[static_cast<size_t>(j)];
        // User names are matched the same way as headings, but in any letter case.
        if (b.BenutzerIDAlt.isEmpty() || !Gleich(b.BenutzerIDAlt, a.BenutzerID)) continue;
        if (!Gleich(b.BenutzerID, a.BenutzerIDAlt)) {
          Meldung(QStringLiteral("Ändern des Mitarbeiter") +
                  (Setting(28) == 1 ? QStringLiteral("s") : QStringLiteral("-/Benutzernamens")) +
                  QStringLiteral(" von ") + a.BenutzerIDAlt + QStringLiteral(" auf ") + b.BenutzerIDAlt +
                  QStringLiteral(" nicht möglich, da ") + b.BenutzerIDAlt + QStringLiteral(" bereits existiert."));
          return false;
        }
        Logbuch_ergänzen(2, QStringLiteral("Überkreuz-Tausch Mitarbeiter") +
                                (Setting(28) == 1 ? QString() : QStringLiteral("-/Benutzername")) + u' ' +
                                a.BenutzerIDAlt + QStringLiteral(" mit ") + b.BenutzerIDAlt);
        // Swapped rows no longer count as renamed. Their month and overtime lines stay under each
        // user name, and only the logbook records the swap.
        a.BenutzerIDAlt = a.BenutzerID;
        b.BenutzerIDAlt = b.BenutzerID;
      }
    }
    // Employees that are gone, and those of them with recorded absences.
    QStringList behalten;
    for (int i = 1; i <= n; ++i) {
      const Zeilensatz& z = Z[static_cast<size_t>(i)];
      // The name each kept row is known by in the files: its old name when it had one, otherwise
      // its new one.
      if (!z.BenutzerID.isEmpty()) behalten << (z.BenutzerIDAlt.isEmpty() ? z.BenutzerID : z.BenutzerIDAlt);
    }
    QStringList entfernt, mitDaten;
    for (int i = 1; i <= Mitarbeiterzeilen(); ++i) {
      const QString& b = gBenutzerIDs[i];
      if (b.isEmpty()) continue;
      bool bleibt = false;
      // An employee of the current table who matches no kept row is removed.
      for (const QString& k : behalten) bleibt = bleibt || Gleich(k, b);
      if (bleibt) continue;
      entfernt << b;
      if (Erfassungsdaten_zu_Mitarbeiter_vorhanden(b)) mitDaten << gMitarbeiterNamen[i];
    }
    if (!mitDaten.isEmpty()) {
      Sanduhr_Warten_aus();
      const QString frage =
          mitDaten.size() == 1
              ? QStringLiteral("Der Mitarbeiter ") + mitDaten[0] +
                    QStringLiteral(
                        " wird gelöscht. Zu diesem Mitarbeiter sind An-/Abwesenheitsdaten vorhanden, die "
                        "jetzt gelöscht werden.\r\rMöchten Sie fortsetzen und die An-/Abwesenheitsdaten "
                        "dieses Mitarbeiters löschen?")
              : QStringLiteral(
                    "Folgende Mitarbeiter werden gelöscht, zu denen An-/Abwesenheitsdaten vorhanden sind: ") +
                    mitDaten.join(QStringLiteral(", ")) +
                    QStringLiteral(
                        "\r\rMöchten Sie fortsetzen und die An-/Abwesenheitsdaten dieser Mitarbeiter "
                        "löschen?");
      // Declining stops everything before any write.
      if (!Frage(frage, QStringLiteral("Velkora"))) return false;
      Sanduhr_Warten_ein();
    }
    // Another workstation's list written meanwhile is not overwritten.
    if (!f.Stand.unverändert(true, false)) {
      Sanduhr_Warten_aus();
      return false;
    }

    // Taken before the globals below are overwritten. The logbook and the no-change test compare
    // against it.
    const QStringList altZustand = Zustand();
    int zeilen = 0;
    for (int i = 1; i <= n; ++i)
      if (!Z[static_cast<size_t>(i)].Name.isEmpty()) ++zeilen;
    Mitarbeitertabelle_dimensionieren(std::max(zeilen, 1));
    // With no row left, row 1 holds the "NoNames" marker with empty values, and the table keeps
    // one row.
    if (zeilen == 0) {
      gMitarbeiterNamen[1] = QStringLiteral("NoNames");
      gBenutzerIDs[1].clear();
      gEintrittsdaten[1].clear();
      gAustrittsdaten[1].clear();
      gUrlaubsdaten[1].clear();
      gSonderurlaubsanspruch[1].clear();
    }
    QStringList überschriftenDerZeilen;
    for (int i = 1, k = 0; i <= n; ++i) {
      const Zeilensatz& z = Z[static_cast<size_t>(i)];
      if (z.Name.isEmpty()) continue;
      // `k` packs the remaining rows together. A heading row stores its text without '>' and empty
      // values, and is also collected in row order for "Alle Mitarbeiter".
      ++k;
      if (z.Name.startsWith(u'>')) {
        gMitarbeiterNamen[k] = z.Name.mid(1);
        gBenutzerIDs[k].clear();
        gEintrittsdaten[k].clear();
        gAustrittsdaten[k].clear();
        gUrlaubsdaten[k].clear();
        gSonderurlaubsanspruch[k].clear();
        überschriftenDerZeilen << z.Name.mid(1);
      } else {
        gEintrittsdaten[k] = z.Von;
        gAustrittsdaten[k] = z.Bis;
        gUrlaubsdaten[k] = z.Urlaubsdaten;
        gSonderurlaubsanspruch[k] = z.Sonderurlaub;
        gMitarbeiterNamen[k] = z.Name;
        gBenutzerIDs[k] = z.BenutzerID;
      }
    }
    const QStringList neuZustand = Zustand();
    // The button is disabled in every case before returning.
    f.cmdAuswahl[6]->setEnabled(false);
    // Nothing changed, so no file is written and the call counts as done.
    if (altZustand == neuZustand) {
      Sanduhr_Warten_aus();
      return true;
    }

    Umbenennungen umbenannt;
    for (int i = 1; i <= n; ++i) {
      const Zeilensatz& z = Z[static_cast<size_t>(i)];
      // Compared exactly, so a change in letter case alone also counts as a rename.
      if (!z.BenutzerIDAlt.isEmpty() && !z.BenutzerID.isEmpty() && z.BenutzerIDAlt != z.BenutzerID)
        umbenannt.emplace_back(z.BenutzerIDAlt, z.BenutzerID);
    }
    // Renaming or removing employees is work on the whole folder (launch/Ordnerschritt.h):
    // the record lets the next start undo a change killed half-way from the backup made
    // first. Any other change writes the employee file alone. Either way the employee
    // file is the first change: written only while it still is the one this dialog read,
    // asked again under the file's short lock, so that of two administrators applying at
    // once the later is refused; the months then stay as they are.
    const bool dateienÄndern = !umbenannt.empty() || !entfernt.isEmpty();
    const QString sicherungsprotokoll =
        QStringLiteral("Backup vor Ändern der Mitarbeiterdaten konnte nicht erstellt werden");
    const QString sicherungswarnung =
        QStringLiteral("Warnung: Backup vor Ändern der Mitarbeiterdaten konnte nicht erstellt werden");
    const auto zurück = [] {
      // Reading the employee file again undoes the in-memory table built above.
      Mitarbeiterdaten_lesen();
      Sanduhr_Warten_aus();
      return false;
    };
    QStringList neueNamen, alteNamen;
    const auto umbenennen_in_Dateien = [&](bool gesichert) {
      // The removed employees' lines go only when a backup holds them.
      const QStringList weg = gesichert ? entfernt : QStringList();
      if (!umbenannt.empty() || !weg.isEmpty()) Monatsdateien_anpassen(umbenannt, weg);
      // Overtime files are scanned once for each renamed user, and only when any exist.
      const bool überstunden = !Dateiliste(gDatenordner, QStringLiteral("ÜStunden *.dat")).isEmpty();
      for (int i = 1; i <= n; ++i) {
        Zeilensatz& z = Z[static_cast<size_t>(i)];
        if (z.BenutzerIDAlt.isEmpty() || z.BenutzerID.isEmpty() || z.BenutzerIDAlt == z.BenutzerID) continue;
        if (überstunden) BenId_in_ÜStd_umbenennen(z.BenutzerIDAlt, z.BenutzerID);
        // Renamed names are collected so the logbook below does not also report them as deleted or
        // new.
        neueNamen << z.BenutzerID;
        alteNamen << z.BenutzerIDAlt;
      }
    };
    Sanduhr_Warten_ein();
    if (dateienÄndern) {
      Ordnerschritt schritt;
      schritt.vorgang = Vorgangsart::Mitarbeiterdaten_ändern;
      schritt.sicherung = QStringLiteral("A");
      schritt.sicherungswarnung = sicherungswarnung;
      schritt.sicherungsprotokoll = sicherungsprotokoll;
      schritt.neueTabellen = true;
      schritt.stand = f.Stand;
      schritt.standMitarbeiter = true;
      const Ordnerergebnis ergebnis = Ordnerarbeit_ausführen(schritt, [&](Ordnerkontext& k) {
        // The employee file is written first. If it is refused, nothing else changes and the step
        // ends as unchanged.
        if (!k.stammdaten_schreiben(Stammschreibung::Mitarbeiterdatei)) return Ordnerergebnis::Unverändert;
        Mitarbeiterdaten_lesen();
        // A non-empty way back is taken as proof that the backup exists.
        umbenennen_in_Dateien(!k.rückweg().isEmpty());
        return Ordnerergebnis::Erledigt;
      });
      // Any other result restores the table from the file and ends with false.
      if (ergebnis != Ordnerergebnis::Erledigt) return zurück();
    } else {
      // While another workstation's step waits on the folder its undo would write the
      // employee file back: no backup, no write.
      QStringList gestempelt;
      // With Setting(39) at 1 the employee file is left out of this list.
      if (Setting(39) != 1) gestempelt << QStringLiteral("Mitarbeiterdaten.dat");
      if (const std::optional<Stammdatenverweigerung> v = Ordnerarbeit_verweigert_Stammdaten(gestempelt)) {
        Meldung(v->text);
        f.Veraltet = v->veraltet;
        return zurück();
      }
      // A failed backup is logged and reported, but the write still goes ahead. The hourglass
      // comes back after the message.
      if (!Backup_erstellen(QStringLiteral("A"))) {
        Logbuch_ergänzen(2, sicherungsprotokoll);
        Meldung(sicherungswarnung);
        Sanduhr_Warten_ein();
      }
      if (const Stammdatenergebnis e = f.Stand.schreiben(Stammschreibung::Mitarbeiterdatei); !e) {
        // Refused for a step at work that rewrites the employee file, not for a write
        // already made.
        f.Veraltet = e.ausgang == Stammdatenausgang::Geändert && !f.Stand.fremdGeschrieben(true, false);
        return zurück();
      }
      Mitarbeiterdaten_lesen();
    }
    // The dialog's read state is reset once the file is written.
    f.Stand = Stammdatenstand();
    for (int i = 1; i <= n; ++i) {
      Zeilensatz& z = Z[static_cast<size_t>(i)];
      if (z.BenutzerIDAlt.isEmpty() || z.BenutzerID.isEmpty() || z.BenutzerIDAlt == z.BenutzerID) continue;
      Logbuch_ergänzen(
          2, QStringLiteral("Mitarbeiter umbenannt - ") + z.BenutzerIDAlt + QStringLiteral(" auf ") + z.BenutzerID);
      // The old name is set to the current one, so a later apply from the same dialog does not
      // rename again.
      z.BenutzerIDAlt = z.BenutzerID;
    }

    // Logbook: changed, removed and new employees.
    const auto benutzerIn = [](const QStringList& zustand, const QString& b) {
      for (const QString& e : zustand)
        if (Benutzer_des_Eintrags(e) == b) return true;
      return false;
    };
    for (const QString& e : altZustand) {
      // Headings carry no ':' and are skipped. An employee whose user still exists is logged as
      // changed. A user missing afterwards is logged as deleted, unless it is the old name of a
      // rename, which was already logged above.
      if (!e.contains(u':') || neuZustand.contains(e)) continue;
      const QString b = Benutzer_des_Eintrags(e);
      if (benutzerIn(neuZustand, b))
        Logbuch_ergänzen(2, QStringLiteral("Mitarbeiter geändert von: ") + e);
      else if (!alteNamen.contains(b))
        Logbuch_ergänzen(2, QStringLiteral("Mitarbeiter gelöscht: ") + e);
    }
    for (const QString& e : neuZustand) {
      // Mirrors the loop above: new entries are logged as changed, or as new unless they are the
      // new name of a rename.
      if (!e.contains(u':') || altZustand.contains(e)) continue;
      const QString b = Benutzer_des_Eintrags(e);
      if (benutzerIn(altZustand, b))
        Logbuch_ergänzen(2, QStringLiteral("Mitarbeiter geändert auf: ") + e);
      else if (!neueNamen.contains(b))
        Logbuch_ergänzen(2, QStringLiteral("Mitarbeiter neu: ") + e);
    }

    // Taken after swaps were neutralised above, so only real heading renames reach the lists.
    const auto überschriften = Geänderte_Überschriften(f);
    // Each file as it is now, carried over and written under its short lock (the lock
    // looked at right before the file is replaced, a refusal said once it went), so that
    // a change another administrator or user stored meanwhile stays.
    if (berechtigungenInKraft) {
      Stammdatenstand berechtigungen;
      berechtigungen.gesperrt_dazu(QStringLiteral("Mitarbeiteranzber.dat"));
      berechtigungen.schreiben(Stammschreibung::Keine, [&] {
        // The permissions are read again under the file's lock before they are carried over.
        Mitarbeiteranzber_neu_lesen();
        Anzeigeberechtigungen_aktualisieren(überschriften);
      });
    }
    if (gruppenInGebrauch) {
      Stammdatenstand gruppen;
      gruppen.gesperrt_dazu(QStringLiteral("Mitarbeiteranzgru.dat"));
      gruppen.schreiben(Stammschreibung::Keine, [&] {
        Anzeigegruppendatei jetzt;
        // The group file is read afresh. A file missing by now, or marked as no groups, is left
        // alone.
        if (Datei_vorhanden(Anzgrupfad())) Alle_Anzeigegruppen_lesen(jetzt);
        if (jetzt.zeilen.value(0) != kNoGroups) {
          // Renamed users' blocks are renamed first. The update then drops blocks of users it no
          // longer finds.
          for (const auto& [alt, neu] : umbenannt) BenId_in_AnzGru_umbenennen(jetzt, alt, neu);
          Anzeigegruppen_aktualisieren(jetzt, überschriften, überschriftenDerZeilen);
        }
      });
    }
    // Re-initialised after both files, and only then are stale settings files removed.
    Anzber_und_Anzgru_init();
    Alte_ini_Dateien_löschen();
    Sanduhr_Warten_aus();
    return true;
  });
}
