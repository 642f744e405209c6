#include "store/Anzeigeberechtigungen.h"

#include <QSet>

#include "platform/Laufzeitfehler.h"
#include "platform/Zustand.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Stammdatenstand.h"

QStringList gAnzeigeberechtigungen{QString(), QStringLiteral("AllGroups")};
QString gAnzeigeberechtigung;
QStringList gAnzeigegruppen{QString(), QStringLiteral("NoGroups")};
int gAnzeigegruppe = 0;

namespace {

const QString kAllGroups = QStringLiteral("AllGroups");
const QString kNoGroups = QStringLiteral("NoGroups");
const QString kAnzberKopf = QStringLiteral("[Mitarbeiteranzber]");
const QString kAnzgruKopf = QStringLiteral("[Mitarbeiteranzgru]");

// The opaque second line of the permission file as last read.
QString sAnzberKennzeile;

QStringList Einzeln(const QString& eintrag) { return {QString(), eintrag}; }

void Zustand_zurücksetzen() {
  gAnzeigeberechtigungen = Einzeln(kAllGroups);
  gAnzeigeberechtigung.clear();
  gAnzeigegruppen = Einzeln(kNoGroups);
  gAnzeigegruppe = 0;
  sAnzberKennzeile.clear();
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

QString Anzberpfad() { return gDatenordner + QStringLiteral("Mitarbeiteranzber.dat"); }
QString Anzgrupfad() { return gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"); }

QString Erster(const QStringList& liste) { return liste.value(1); }

QString Benutzerblock() { return u'[' + gBenutzername + u']'; }

// The current user's block replaced by gAnzeigegruppen, every other user's block kept, in
// the file as it is now (read inside its lock).
void Anzgru_einsetzen() {
  const QString pfad = Anzgrupfad();
  QStringList alt;
  if (Datei_vorhanden(pfad)) alt = Alle_Zeilen_lesen(pfad);
  if (alt.isEmpty()) alt << kAnzgruKopf;
  if (alt.size() < 2) alt << gKennzeile;

  const QString block = Benutzerblock();
  QStringList neu{alt[0], alt[1]};
  if (Erster(gAnzeigegruppen) != kNoGroups) {
    neu << block;
    for (int i = 1; i < gAnzeigegruppen.size(); ++i)
      if (!gAnzeigegruppen[i].isEmpty()) neu << gAnzeigegruppen[i];
  }
  bool eigenerBlock = false;
  for (int i = 2; i < alt.size(); ++i) {
    const QString& z = alt[i];
    if (z.startsWith(u'[')) eigenerBlock = z.compare(block, Qt::CaseInsensitive) == 0;
    if (!eigenerBlock) neu << z;
  }
  if (neu.size() <= 2)
    Löschen(pfad);
  else
    Alle_Zeilen_schreiben(pfad, neu);
}

}  // namespace

// --- permissions and display groups ----------------------------------------------

namespace {

// The display groups whose dropping the user was told of in this run, as "user|group":
// a group the file still holds is dropped again at every read, and told once.
QSet<QString>& Gemeldete_Gruppen() {
  static QSet<QString> s;
  return s;
}
void Gemeldete_zurücksetzen() { Gemeldete_Gruppen().clear(); }
VELKORA_ZUSTAND(Gemeldete_zurücksetzen);

// Tells the user which of his display groups are gone: `nurEine` when he sees a single
// employee group (display groups have no use then), otherwise each of `namen` was left
// without an employee group he may see.
void Anzeigegruppen_entfallen_melden(const QStringList& namen, bool nurEine) {
  QStringList neu;
  for (const QString& n : namen)
    if (!Gemeldete_Gruppen().contains(gBenutzername.toLower() + u'|' + n)) neu << n;
  if (neu.isEmpty()) return;
  for (const QString& n : neu) Gemeldete_Gruppen().insert(gBenutzername.toLower() + u'|' + n);
  QString liste;
  for (const QString& n : neu) liste += (liste.isEmpty() ? QString() : QStringLiteral(", ")) + u'\'' + n + u'\'';
  const bool eine = neu.size() == 1;
  const QString gruppen = (eine ? QStringLiteral("Die Anzeigegruppe ") : QStringLiteral("Die Anzeigegruppen ")) +
                          liste +
                          (eine ? QStringLiteral(" wurde entfernt, da ") : QStringLiteral(" wurden entfernt, da "));
  if (nurEine)
    Meldung(gruppen + QStringLiteral("Ihnen nur eine Mitarbeitergruppe angezeigt wird."));
  else
    Meldung(gruppen + QStringLiteral("ihre Mitarbeitergruppen nicht mehr vorhanden sind oder Ihnen nicht mehr "
                                     "angezeigt werden."));
}

}  // namespace

int Anzeigegruppen_Anzahl() {
  if (Erster(gAnzeigegruppen) == kNoGroups) return 0;
  return std::max(0, static_cast<int>(gAnzeigegruppen.size()) - 1);
}

bool Anzeigeberechtigung_enthält(const QString& gruppe) {
  return gAnzeigeberechtigung == kAllGroups || (u':' + gAnzeigeberechtigung).contains(u':' + gruppe + u':');
}

void Anzber_und_Anzgru_init() {
  Prozedur(QStringLiteral("modVelkora - Anzber_und_Anzgru_init"), [] {
    const bool berechtigungen = Setting(1) == 2;
    gAnzeigeberechtigungen = Einzeln(berechtigungen ? kNoGroups : kAllGroups);
    if (berechtigungen) {
      if (Datei_vorhanden(Anzberpfad())) Mitarbeiteranzber_lesen();
      Anzeigeberechtigungen_ermitteln();
    } else {
      gAnzeigeberechtigung = kAllGroups;
    }
    gAnzeigegruppen = Einzeln(kNoGroups);
    if (Datei_vorhanden(Anzgrupfad()) && Setting(17) != 1) Mitarbeiteranzgru_lesen();
    gAnzeigegruppe = 0;
  });
}

void Anzeigeberechtigungen_ermitteln() {
  Prozedur(QStringLiteral("modVelkora - Anzeigeberechtigungen_ermitteln"), [] {
    if (gBenutzerstufe == 2) {
      gAnzeigeberechtigung = kAllGroups;
      return;
    }
    const QString ich = gBenutzername.toLower();
    QString gruppe;
    bool hatZeile = false;
    if (!(gMitarbeiterNamen.size() == 2 && gMitarbeiterNamen[1] == u"NoNames")) {
      for (int i = 1; i <= Mitarbeiterzeilen() && i < gBenutzerIDs.size(); ++i) {
        if (gBenutzerIDs[i].isEmpty()) {
          if (!gMitarbeiterNamen[i].isEmpty()) gruppe = gMitarbeiterNamen[i];
        } else if (gBenutzerIDs[i].toLower() == ich) {
          hatZeile = true;
          break;
        }
      }
    }
    const bool definiert = Erster(gAnzeigeberechtigungen) != kNoGroups;
    if (!hatZeile || (definiert && gruppe.isEmpty())) {
      if (gStartfehler.isEmpty()) {
        const bool privilegiert = gBenutzerstufe == 1;
        gStartfehler =
            QStringLiteral("Ihrem Windows-Benutzernamen '") + gBenutzername +
            QStringLiteral("' wurden keine Anzeigeberechtigungen zugeordnet") +
            (privilegiert ? QStringLiteral(" oder Sie sind nicht mit diesem Windows-Benutzernamen als Mitarbeiter "
                                           "im Velkora eingetragen")
                          : QString()) +
            QStringLiteral(
                ".\r\rBitten Sie einen der folgenden Administratoren, Ihnen Anzeigeberechtigung zu erteilen") +
            (privilegiert ? QStringLiteral(" oder Sie als Mitarbeiter einzutragen") : QString()) +
            QStringLiteral(": ") + ShowAdmins(false);
      }
      return;
    }
    if (definiert) {
      const QString präfix = gruppe + u'|';
      for (int i = 1; i < gAnzeigeberechtigungen.size(); ++i) {
        if (gAnzeigeberechtigungen[i].startsWith(präfix)) {
          gAnzeigeberechtigung = gAnzeigeberechtigungen[i].mid(präfix.size());
          return;
        }
      }
    }
    // No line for the group (or none defined yet): the own group only.
    if (gAnzeigeberechtigung.isEmpty() && !gruppe.isEmpty()) gAnzeigeberechtigung = gruppe + u':';
  });
}

void Anzeigegruppen_bereinigen() {
  Prozedur(QStringLiteral("modVelkora - Anzeigegruppen_bereinigen"), [] {
    const QStringList überschriften = Gruppenüberschriften();
    QStringList neu{QString()};
    QStringList ohneMitglieder, alle;
    for (int i = 1; i < gAnzeigegruppen.size(); ++i) {
      const QString& eintrag = gAnzeigegruppen[i];
      if (eintrag.isEmpty() || eintrag == kNoGroups) continue;
      const qsizetype strich = eintrag.indexOf(u'|');
      const QString name = strich < 0 ? eintrag : eintrag.left(strich);
      // Members are compared whole: "Lager" is not a member of a group holding "Hochlager".
      const QString alt = strich < 0 ? QString() : u':' + eintrag.mid(strich + 1);
      QString mitglieder;
      for (const QString& h : überschriften) {
        if (alt.contains(u':' + h + u':') && Anzeigeberechtigung_enthält(h)) mitglieder += h + u':';
      }
      alle << name;
      if (!mitglieder.isEmpty())
        neu << name + u'|' + mitglieder;
      else
        ohneMitglieder << name;
    }
    const bool nurEineGruppe = gAnzeigeberechtigung != kAllGroups && gAnzeigeberechtigung.count(u':') <= 1;
    if (nurEineGruppe && neu.size() > 1) {
      Anzeigegruppen_entfallen_melden(alle, true);
    } else {
      Anzeigegruppen_entfallen_melden(ohneMitglieder, false);
    }
    if (neu.size() == 1 || nurEineGruppe) {
      gAnzeigegruppen = Einzeln(kNoGroups);
      Mitarbeiteranzgru_schreiben();
    } else {
      gAnzeigegruppen = neu;
    }
  });
}

void Mitarbeiteranzber_lesen() {
  const QString name = QStringLiteral("modVelkora - Mitarbeiteranzber_lesen");
  Prozedur(name, [&] {
    const QString pfad = Anzberpfad();
    FOpen(pfad, QStringLiteral("Input"));
    // Cut short, the file would be read as fewer permissions or groups and written so.
    if (Kanal_ohne_letztes_Zeilenende()) Datei_beschädigt(pfad);
    if (LineIn() != kAnzberKopf) {
      FVerwerfen();
      Dateifehler(2, pfad, QStringLiteral("Mitarbeiteranzber"), name);
      return;
    }
    const QString kennzeile = LineIn();
    QStringList zeilen{QString()};
    while (!FEOF()) zeilen << LineIn();
    FClose();
    sAnzberKennzeile = kennzeile;
    if (gKennzeile.isEmpty()) gKennzeile = kennzeile;
    if (zeilen.size() > 1) gAnzeigeberechtigungen = zeilen;
  });
}

void Mitarbeiteranzber_neu_lesen() {
  Prozedur(QStringLiteral("modVelkora - Mitarbeiteranzber_neu_lesen"), [] {
    if (Setting(1) != 2) return;
    gAnzeigeberechtigungen = Einzeln(kNoGroups);
    if (Datei_vorhanden(Anzberpfad())) Mitarbeiteranzber_lesen();
  });
}

void Mitarbeiteranzber_schreiben() {
  Prozedur(QStringLiteral("modVelkora - Mitarbeiteranzber_schreiben"), [] {
    const QString pfad = Anzberpfad();
    QStringList zeilen;
    for (int i = 1; i < gAnzeigeberechtigungen.size(); ++i) {
      const QString& z = gAnzeigeberechtigungen[i];
      // The sentinels are no permission lines; stored, one would read back as a state.
      if (!z.isEmpty() && z != kNoGroups && z != kAllGroups) zeilen << z;
    }
    if (zeilen.isEmpty()) {
      Löschen(pfad);
      gAnzeigeberechtigungen = Einzeln(Setting(1) == 2 ? kNoGroups : kAllGroups);
      return;
    }
    zeilen.prepend(gKennzeile.isEmpty() ? sAnzberKennzeile : gKennzeile);
    zeilen.prepend(kAnzberKopf);
    Alle_Zeilen_schreiben(pfad, zeilen);
    Mitarbeiteranzber_lesen();
  });
}

void Mitarbeiteranzgru_lesen() {
  const QString name = QStringLiteral("modVelkora - Mitarbeiteranzgru_lesen");
  Prozedur(name, [&] {
    const QString pfad = Anzgrupfad();
    // What the file holds for the user now, also when the user's block has gone.
    gAnzeigegruppen = Einzeln(kNoGroups);
    FOpen(pfad, QStringLiteral("Input"));
    // Cut short, the file would be read as fewer permissions or groups and written so.
    if (Kanal_ohne_letztes_Zeilenende()) Datei_beschädigt(pfad);
    if (LineIn() != kAnzgruKopf) {
      FVerwerfen();
      Dateifehler(2, pfad, QStringLiteral("Mitarbeiteranzgru"), name);
      return;
    }
    const QString kennzeile = LineIn();
    if (gKennzeile.isEmpty()) gKennzeile = kennzeile;
    const QString block = Benutzerblock();
    bool imBlock = false;
    QStringList genommen{QString()};
    while (!FEOF()) {
      const QString z = LineIn();
      if (!imBlock) {
        imBlock = z.compare(block, Qt::CaseInsensitive) == 0;
        continue;
      }
      if (z.startsWith(u'[')) break;
      if (!z.isEmpty()) genommen << z;
    }
    FClose();
    if (genommen.size() > 1) {
      gAnzeigegruppen = genommen;
      Anzeigegruppen_bereinigen();
    }
  });
}

bool Mitarbeiteranzgru_schreiben(const Stammdatenstand* stand, bool* veraltet) {
  return Prozedur(QStringLiteral("modVelkora - Mitarbeiteranzgru_schreiben"), [stand, veraltet]() -> bool {
    // Read and written whole under the file's short lock, so that another workstation's
    // save between the read and the write is never lost; refused while another step on
    // the whole folder waits (its undo would write the file back). With the dialog's
    // stamps, asked inside the lock as well whether the employee file changed: the
    // employee editor carries renamed headings into every block inside this lock, after
    // it wrote the employee file, so groups named by the old headings are never written
    // after the carry. The employee file's own lock is not needed for that: an editor OK
    // never waits for a display-group save.
    Stammdatenstand jetzt = stand ? *stand : Stammdatenstand();
    if (stand) jetzt.Mitarbeiterdatei_ohne_Sperre_fragen();
    jetzt.gesperrt_dazu(QStringLiteral("Mitarbeiteranzgru.dat"));
    const Stammdatenergebnis e = jetzt.schreiben(Stammschreibung::Keine, [] { Anzgru_einsetzen(); });
    if (veraltet) *veraltet = e.ausgang == Stammdatenausgang::Geändert;
    return static_cast<bool>(e);
  });
}
