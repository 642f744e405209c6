/*
 * Shows the program settings as a topic list beside a frame holding the selected topic's controls,
 * all working on a copy of the settings string (Einstellungen) plus a few user values in members.
 * Themen_aufbauen fills a fixed topic table; Listenfeld_aufbauen lists what this user may see, and
 * each selection runs Einstellungen_anzeigen, which lays out the frame and stores the recorded
 * choice again through optOption_Click and Einstellungen_merken. OK runs Plausibilitätsprüfung,
 * then Einstellungen_übernehmen writes lock file, configuration and user values, with mStand, a
 * snapshot from opening, guarding against writes of other workstations.
 */
#include "config/frmEinstellungen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <map>

#include "config/Schaltflaechenverschiebung.h"
#include "config/frmFarbeinstellungen.h"
#include "platform/Bildschirm.h"
#include "platform/Cp1252.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Raster.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"
#include "store/Velkoraini.h"
#include "widgets/Fensterhilfen.h"

namespace {

// Prefix for the procedure names passed to Prozedur.
const QString kName = QStringLiteral("frmEinstellungen - ");

// Window geometry in twips.
constexpr int kRand = 120;
constexpr int kListenbreite = 3600;
// The frame starts right of the list and its two 120-twip margins: 3600 + 240 = 3840 twips.
constexpr int kRahmenLinks = kListenbreite + 2 * kRand;
constexpr int kRahmenbreite = 7200;
constexpr int kRahmenhöhe = 4200;
constexpr int kKnopfhöhe = 375;
constexpr int kZeilenhöhe = 255;  // one line of the list and of option captions
// Day-sum and move previews are laid out 810 twips apart within a row and 420 twips apart between
// rows.
constexpr int kVorschauabstand = 810;
constexpr int kVorschauzeile = 420;

int px(double twips) { return bildschirm::twipsZuPixel(twips); }

// Topic texts mark their line breaks with '|'.
QString Zeilen(const QString& text) { return QString(text).replace(u'|', u'\n'); }

// Appended to the school-holiday explanation when the data are stale; the leading "||" leaves a
// blank line after the normal text.
const QString kVeraltet = QStringLiteral(
    "||Die Schulferiendaten sind nicht mehr aktuell. Eine aktualisierte|Datei 'Ferientage.dat' für den Datenordner "
    "erhalten Sie beim An-|bieter des Programms.");

// Start of the print explanation; Einstellungen_anzeigen completes it according to whether any day
// sum is chosen.
const QString kDruckenAnfang = QStringLiteral(
    "Sie können einstellen, ob beim Drucken die Gitternetzlinien mit aus-|gedruckt werden sollen. Bei der "
    "Monatsübersicht können Sie im Kopf|die Kalenderwochen und am Ende der letzten Seite die ");

// The data count as present only with more than one entry and a second entry that is not the
// "NoData" marker.
bool Schulferiendaten_vorhanden() { return gFerientage.size() > 1 && gFerientage[1] != u"NoData"; }

QString Sperrdateipfad() { return gDatenordner + QStringLiteral("Lockfile.txt"); }

// A refusal of this dialog's OK beside another workstation's step on the whole folder,
// shown: nothing when there is none; otherwise whether the dialog stays open. A step that
// rewrites the configuration leaves the dialog's copy out of date: no retry of it could
// succeed, so the dialog goes.
std::optional<bool> Neben_Schritt_verweigert() {
  // The configuration file counts as stamped only for an administrator while the global
  // Setting(39) is not 1.
  QStringList gestempelt;
  if (gBenutzerstufe == 2 && Setting(39) != 1) gestempelt << QStringLiteral("Konfigdaten.dat");
  const std::optional<Stammdatenverweigerung> v = Ordnerarbeit_verweigert_Stammdaten(gestempelt);
  if (!v) return std::nullopt;
  Meldung(v->text);
  // true keeps the dialog open; a refusal that marks the configuration as outdated closes it.
  return !v->veraltet;
}

// The program lock carries a step's identity: it is that step's, and goes with it.
bool Sperre_eines_Schritts() {
  const std::optional<Sperrinhalt> s = Sperrdatei_lesen();
  return s && !s->schritt.isEmpty();
}

// A letter of a letter box as the working copy holds it: "#" for none.
QString Buchstabe(const QLineEdit* box) { return box->text().trimmed().isEmpty() ? QStringLiteral("#") : box->text(); }

}  // namespace

frmEinstellungen::frmEinstellungen(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("frmEinstellungen"));
  setWindowTitle(QStringLiteral("Velkora - Einstellungen"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Form_Load();
}

// ---------------------------------------------------------------------------------------
// The working copy

int frmEinstellungen::Setting(int position) const {
  const QString c = SettingStr(position, 1);
  return (c.size() == 1 && c[0] >= u'0' && c[0] <= u'9') ? c[0].unicode() - u'0' : 0;
}

// mid clips, so a position past the end or a length of 0 gives an empty string.
QString frmEinstellungen::SettingStr(int position, int länge) const {
  if (position < 1 || länge < 0) return {};
  return Einstellungen.mid(position - 1, länge);
}

// Replaces one character in place and never grows the copy: a position outside it or a value that
// is not exactly one character raises error 5.
void frmEinstellungen::SetSetting(int position, const QString& wert) {
  if (position < 1 || position > Einstellungen.size() || wert.size() != 1) fehler::auslösen(5);
  Einstellungen[position - 1] = wert[0];
}

// Numbers from 10 up have two characters and so raise error 5 in the overload above.
void frmEinstellungen::SetSetting(int position, int wert) { SetSetting(position, QString::number(wert)); }

// ---------------------------------------------------------------------------------------
// Opening

void frmEinstellungen::Themen_aufbauen() {
  // setzen fills one topic: klasse decides who sees it in the list (1 every user, 2
  // administrators, 3 administrators unless the copy's Setting(28) is 1), versatz moves the
  // explanation 180 twips per unit, option is the 0-based radio button recorded at opening, and a
  // '|' in a text starts its second line.
  const auto setzen = [this](int nr, int klasse, int optionen, int art, const char16_t* caption, double versatz,
                             int option, std::initializer_list<const char16_t*> texte, const char16_t* erklärung) {
    Thema& t = Themen[nr];
    t.klasse = klasse;
    t.optionen = optionen;
    // The layout kind picks the frame's controls: 0 options only, 1 four letter boxes, 2
    // vacation-year months, 3 one letter box under the options, 4 day-sum previews, 5 heading
    // checkbox, 6 logbook months, 7 print boxes, 8 button move, 9 lock text, 10 colour button.
    t.art = art;
    t.caption = QString::fromUtf16(caption);
    t.versatz = versatz;
    t.option = option;
    int i = 1;
    for (const char16_t* text : texte) t.texte[i++] = QString::fromUtf16(text);
    t.erklärung = QString::fromUtf16(erklärung);
  };
  const int n = mKnöpfe;
  setzen(1, 2, 2, 0, u"Windows-Benutzername", -1.25, ::Setting(28),
         {u"Alle Mitarbeiter oder ein Teil der Mitarbeiter verfügt über einen|Windows-Benutzernamen",
          u"Die Mitarbeiter verfügen nicht über einen Windows-Benutzernamen"},
         u"Über den Windows-Benutzernamen werden die Anzeige- und Einga-|beberechtigungen der Mitarbeiter "
         u"gesteuert. Verfügen die Mitarbeiter|über keine Windows-Benutzerkennung, stehen einige Einstellmöglich-|"
         u"keiten nicht zur Verfügung und die Spalte Windows-Benutzername im|Menüpunkt 'Bearbeiten - Mitarbeiter' "
         u"wird nicht angezeigt.");
  // Stored values 1 and 2 both record option 1; the second text is filled in by
  // Einstellungen_anzeigen from the copy's Setting(28).
  setzen(2, 2, 2, 0, u"Berechtigung zum Programmaufruf", 0, ::Setting(1) == 0 ? 0 : 1,
         {u"Alle Mitarbeiter können den Velkora aufrufen", u""},
         u"Sie können einstellen, ob alle Mitarbeiter das Programm aufrufen kön-|nen oder nur die Mitarbeiter, die "
         u"mit Ihrem Windows-Benutzernamen im|Velkora eingetragen sind.");
  setzen(3, 3, 2, 0, u"Berechtigung für Eintragungen", 0, ::Setting(10),
         {u"Mitarbeiter können selbst Eintragungen im Velkora|vornehmen",
          u"Nur Administratoren und Privilegierte Benutzer können Eintragungen|vornehmen"},
         u"Sollen Mitarbeiter selbst zu Eintragungen berechtigt sein, wird über den|unter 'Bearbeiten - "
         u"Mitarbeiter' eingetragenen Windows-Benutzerna-|men gesteuert, dass Mitarbeiter nur für sich selbst "
         u"Eintragungen vor-|nehmen können.");
  setzen(4, 2, 2, 0, u"Privilegierte Benutzer", -2.25, ::Setting(11),
         {u"Nur Administratoren können Einträge für andere Mitarbeiter vor-|nehmen",
          u"Neben Administratoren können Privilegierte Benutzer Einträge für|andere Mitarbeiter vornehmen"},
         u"Wenn Sie die Option 'Neben Administratoren können Privilegierte Be-|nutzer Einträge für andere "
         u"Mitarbeiter vornehmen' wählen, wird im Menü|'Bearbeiten' der zusätzliche Menüpunkt 'Privilegierte "
         u"Benutzer' ange-|zeigt. Mitarbeiter, die Sie dort eintragen, können Eintragungen für an-|dere Mitarbeiter "
         u"vornehmen und dabei auch die Schaltflächen verwen-|den, die unter 'Bearbeiten - "
         u"An-/Abwesenheitsgründe' mit 'Nur für Admi-|nistratoren' gekennzeichnet sind. Weitere "
         u"Administrationsberechtigung|erhalten Privilegierte Benutzer nicht.");
  // Settings 18 and 17 hold the opposite of these topics' choices: option 0 means the setting is
  // 1.
  setzen(5, 3, 2, 0, u"Anzeigeberechtigungen", 0, ::Setting(18) == 0 ? 1 : 0,
         {u"Mitarbeiter können die An-/Abwesenheitszeiten aller anderen|Mitarbeiter anzeigen",
          u"Anzeigeberechtigungen verwenden und festlegen, inwieweit|Mitarbeiter die Daten anderer Mitarbeiter "
          u"anzeigen können"},
         u"Wenn Sie Anzeigeberechtigungen verwenden, erhalten Sie im Menü|'Bearbeiten' den zusätzlichen Menüpunkt "
         u"'Anzeigeberechtigungen'.|Sie können darüber festlegen, inwieweit Mitarbeiter die Daten anderer|"
         u"Mitarbeiter anzeigen können.");
  setzen(6, 2, 2, 0, u"Anzeigegruppen", -1.5, ::Setting(17) == 0 ? 1 : 0,
         {u"Keine Anzeigegruppen verwenden", u"Anzeigegruppen verwenden"},
         u"Um bei einer großen Anzahl an Mitarbeitern weniger in der langen Mit-|arbeiterliste blättern zu müssen, "
         u"können Sie die Mitarbeiter in Anzeige-|gruppen aufteilen. Wenn Sie Anzeigegruppen verwenden, erhalten "
         u"Sie|im Menü 'Bearbeiten' den zusätzlichen Menüpunkt 'Anzeigegruppen'.");
  setzen(7, 2, 2, 0, u"Schaltflächen anzeigen", -0.5, ::Setting(8),
         {u"Mitarbeitern werden alle Schaltflächen angezeigt",
          u"Nur für Administratoren vorgesehene Schaltflächen werden Mit-|arbeitern nicht angezeigt"},
         u"Sie können einstellen, ob Schaltflächen für An-/Abwesenheitsgründe,|die Administratoren und "
         u"Privilegierten Benutzern vorbehalten sind, auch|nur den Administratoren und Privilegierten Benutzern "
         u"angezeigt werden|oder ob sie für alle Mitarbeiter sichtbar sind.");
  setzen(8, 2, 2, 0, u"An-/Abwesenheitszeiten eingeben", -1.5, ::Setting(4),
         {u"An-Abwesenheitszeiten werden über die Maus eingegeben",
          u"An-/Abwesenheitszeiten können über die Maus oder die Tastatur|eingegeben werden"},
         u"Standardmäßig werden An-/Abwesenheitszeiten über die Maus ein-|gegeben, indem der gewünschte Zeitraum "
         u"markiert und auf den ent-|sprechenden An-/Abwesenheitsgrund geklickt wird. Daneben können|Sie Eingaben "
         u"auch über die Tastatur vornehmen. Beim Klicken auf|einen An-/Abwesenheitsgrund öffnet sich eine "
         u"Dialogbox, in der Sie|die Eingabe vornehmen können.");
  setzen(9, 2, 0, 1, u"Urlaubstage", 0, 0,
         {u"Kennbuchstabe für ganze Urlaubstage", u"Kennbuchstabe für halbe Urlaubstage (Angabe optional)",
          u"Zweiter Kennbuchstabe für ganze Urlaubstage (Angabe optional)",
          u"Zweiter Kennbuchstabe für halbe Urlaubstage (Angabe optional)"},
         u"Möchten Sie die Urlaubsübersicht im Menü 'Ansicht' nutzen, tragen Sie|die Kennbuchstaben der "
         u"Schaltflächen ein, die Sie für Urlaubtage ver-|wenden. Wenn Sie getrennte Schaltflächen für geplanten "
         u"und geneh-|migten Urlaub verwenden, können Sie einen zweiten Kennbuchstaben|eingeben. Dann werden auch "
         u"diese Schaltflächen in der Urlaubsüber-|sicht berücksichtigt.");
  setzen(
      10, 2, 0, 1, u"Sonderurlaub", 0, 0,
      {u"Kennbuchstabe für ganze Tage Sonderurlaub (optional)", u"Kennbuchstabe für halbe Tage Sonderurlaub (optional)",
       u"Zweiter Kennbuchstabe für ganze Tage Sonderurlaub (optional)",
       u"Zweiter Kennbuchstabe für halbe Tage Sonderurlaub (optional)"},
      u"Möchten Sie die Übersicht für Sonderurlaub im Menü 'Ansicht' nutzen,|tragen Sie die Kennbuchstaben der "
      u"Schaltflächen ein, die Sie für Son-|derurlaub verwenden. Wenn Sie getrennte Schaltflächen für "
      u"geplanten|und genehmigten Urlaub verwenden, können Sie einen zweiten Kenn-|buchstaben eingeben. Dann "
      u"werden auch diese Schaltflächen in der|Übersicht für Sonderurlaub berücksichtigt.");
  setzen(11, 2, 3, 2, u"Urlaubsansprüche", 0, ::Setting(30),
         {u"Urlaubsansprüche als ganze Tage eingeben", u"Urlaubsansprüche als ganze und halbe Tage eingeben",
          u"Urlaubsansprüche mit Nachkommastelle eingeben", u"Das Urlaubsjahr beginnt am 1."},
         u"Sie können festlegen, ob Sie Urlaubsansprüche im Menü 'Bearbeiten -|Mitarbeiter' mit oder ohne "
         u"Nachkommastelle eingeben möchten. Wei-|ter können Sie Einstellungen zum Urlaubsjahr vornehmen.");
  setzen(12, 3, 2, 3, u"Krankheitstage", -0.5, ::Setting(5),
         {u"Mitarbeiter können die Krankheitstage anderer Mitarbeiter sehen",
          u"Mitarbeiter können nur eigene Krankheitstage sehen", u"als Kennbuchstabe für Krankheitstage verwenden"},
         u"Wenn Mitarbeiter die Krankheitstage anderer Mitarbeiter nicht sehen|sollen, können Sie den "
         u"Kennbuchstaben der Schaltfläche angeben, die|Sie für den Abwesenheitsgrund Krank verwenden. "
         u"Eintragungen mit|dieser Schaltfläche werden Mitarbeitern nicht angezeigt. Administra-|toren und "
         u"Privilegierten Benutzern werden die Krankheitszeiten aller|Mitarbeiter angezeigt.");
  setzen(13, 2, 2, 0, u"Urlaubs-/Summenübersicht anzeigen", 0, ::Setting(19),
         {u"Urlaubs- und Summenübersicht allen Mitarbeitern anzeigen",
          u"Urlaubs- und Summenübersicht nur Administratoren und Privile-|gierten Benutzern anzeigen"},
         u"Sie können einstellen, ob die Urlaubs- und Summenübersicht nur von|Administratoren und Privilegierten "
         u"Benutzern oder von allen Mitarbei-|tern angezeigt werden kann.");
  setzen(14, 1, 2, 0, u"Schulferien kennzeichnen", 0, gBenutzerwerte[27],
         {u"Schulferien kennzeichnen", u"Schulferien nicht kennzeichnen"},
         u"Sie können einstellen, ob in der Überschriftzeile der Monatsübersicht|Schulferien farblich "
         u"gekennzeichnet werden.");
  // Stale data add kVeraltet, and the explanation moves up 2.5 units to make room.
  if (FerienVeraltet) {
    Themen[14].erklärung += kVeraltet;
    Themen[14].versatz = -2.5;
  }
  setzen(15, 1, 2, 0, u"Kalenderwochen anzeigen", 0, gBenutzerwerte[28],
         {u"Kalenderwochen nicht anzeigen", u"Kalenderwochen anzeigen"},
         u"Sie können einstellen, ob in der Überschriftzeile der Monatsübersicht|die Kalenderwochen mit angezeigt "
         u"werden. Sollen die Kalenderwochen|mit ausgedruckt werden, können Sie dies unter 'Drucken' einstellen.");
  // More than 16 buttons need a third preview row, so the explanation moves down one unit.
  setzen(16, 2, 0, 4, u"Tagessummen anzeigen", n <= 16 ? 0 : 1, 0, {},
         u"Sie können einstellen, für welche An-/Abwesenheitsgründe Sie eine|Tagessumme am unteren "
         u"Bildschirmrand anzeigen möchten.");
  setzen(17, 1, 4, 5, u"Zeilen/Spalten hervorheben", 0, gBenutzerwerte[22],
         {u"Aktuelle Zeile und Spalte nicht hervorheben", u"Aktuelle Zeile beim Klicken auf den Namen hervorheben",
          u"Aktuelle Zeile beim Bewegen mit der Maus hervorheben",
          u"Aktuelle Zeile und Spalte beim Bewegen mit der Maus hervorheben"},
         u"Sie können einstellen, ob Sie die aktuelle Zeile oder Spalte der Mo-|natsübersicht farblich "
         u"hervorheben möchten. Die gewünschte Farbe|können Sie in den Farbeinstellungen unter 'Aktuelle "
         u"Zeile/Spalte'|einstellen. Weiter können Sie Zeilen mit Überschriften hervorheben.");
  setzen(
      18, 2, 2, 0, u"Kommentare kennzeichnen", 0, ::Setting(6),
      {u"Zellen mit Kommentaren mit Fettschrift kennzeichnen", u"Zellen mit Kommentaren nicht gesondert kennzeichnen"},
      u"Sie können einstellen, ob An-/Abwesenheitszeiten, zu denen ein Kom-|mentar eingegeben wurde, mit "
      u"Fettschrift gekennzeichnet werden oder|nicht.");
  setzen(19, 2, 3, 6, u"Logbuch anzeigen", 4.5, ::Setting(3),
         {u"Mitarbeiter können das Benutzer- und Administrationslogbuch|anzeigen",
          u"Mitarbeiter können nur das Benutzerlogbuch anzeigen", u"Mitarbeiter können kein Logbuch anzeigen "},
         u"Sie können einstellen, inwieweit Mitarbeiter Einsicht in das Logbuch er-|halten und wie lange das "
         u"Logbuch gespeichert werden soll.");
  // The third option gets a second line, which Einstellungen_anzeigen shows under it.
  if (::Setting(28) == 0) Themen[19].texte[3] += QStringLiteral(" (außer eigene Eintra-|gungen)");
  setzen(20, 1, 0, 7, u"Drucken", 0, 0,
         {u"Gitternetzlinien mit ausdrucken", u"Kalenderwochen in der Monatsübersicht drucken",
          u"Tagessummen in der Monatsübersicht mit ausdrucken", u"Am Ende der Monatsübersicht Legende drucken"},
         u"");
  setzen(21, 2, 0, 8, u"Schaltflächen-Anordnung ändern", n <= 16 ? 0 : 1, 0, {},
         u"Sie können die Reihenfolge der Schaltflächen ändern. Geben Sie die|Nr. der Schaltfläche ein, die Sie "
         u"verschieben möchten und die Nr. der|Schaltfläche, an dessen Position sie verschoben werden soll.");
  // The lock option starts ticked whenever a lock message is currently set.
  setzen(22, 2, 2, 9, u"Programmaufruf sperren", 2, gSperrmeldung.isEmpty() ? 0 : 1,
         {u"Mitarbeiter können den Velkora aufrufen und|Eingaben vornehmen",
          u"Programmaufruf sperren. Mitarbeiter können keine Eingaben mehr|vornehmen und erhalten beim "
          u"Programmaufruf den Hinweis"},
         u"Sie können eine Sperre setzen, während Sie z.B. Änderungen an der|Konfiguration vornehmen oder eine "
         u"Datenwiederherstellung durchfüh-|ren. Ab dem Setzen der Sperre können Mitarbeiter keine Eingaben|mehr "
         u"vornehmen und das Programm nicht mehr aufrufen.");
  setzen(23, 1, 0, 10, u"Farbeinstellungen", 0, 0, {}, u"");
}

void frmEinstellungen::Form_Load() {
  Prozedur(kName + QStringLiteral("Form_Load"), [&] {
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    SetSchriftart(this);
    CheckKonfigdaten();
    // Snapshot of the configuration as read now; Einstellungen_übernehmen and eigenes_Schreiben
    // compare against it to detect writes of other workstations.
    mStand.emplace();
    // Number of buttons handled here, never negative.
    mKnöpfe = std::max(0, Schaltflächen_Anzahl() - 1);

    // School-holiday data that end before January of the window's third year.
    FerienVeraltet = false;
    if (Schulferiendaten_vorhanden()) {
      // The limit is (gPlanungsjahr + 2) mod 100 as two digits followed by "01", compared as text
      // with the first four characters of the last holiday entry.
      const QString grenze =
          QStringLiteral("%1").arg((gPlanungsjahr + 2) % 100, 2, 10, QChar(u'0')) + QStringLiteral("01");
      FerienVeraltet = gFerientage.last().left(4) < grenze;
    }
    Themen_aufbauen();

    // The user's own display values become the defaults of the settings string.
    ::SetSetting(25, std::clamp(gBenutzerwerte[22], 0, 9));
    ::SetSetting(26, std::clamp(gBenutzerwerte[23], 0, 9));
    ::SetSetting(27, std::clamp(gBenutzerwerte[24], 0, 9));
    ::SetSetting(41, std::clamp(gBenutzerwerte[28], 0, 9));
    ::SetSetting(42, std::clamp(gBenutzerwerte[29], 0, 9));

    Überschrift = gBenutzerwerte[26];
    Schulferien = gBenutzerwerte[27];
    TaSumDrucken = gBenutzerwerte[30];
    // The copy is taken after the user values above went into the global string, so it starts with
    // them.
    Einstellungen = gSettings;
    // One character per button, exactly 24: a shorter stored string is padded with '0', a longer
    // one cut.
    TaSum = gTaSum[1].leftJustified(24, u'0').left(24);
    // While the two print values agree, the week-number choice of topic 15 is copied into print
    // setting 42; touching the print boxes ends that.
    Druckboxen_unberührt = gBenutzerwerte[28] == gBenutzerwerte[29];
    // Lock state at opening, against which Sperre_geändert compares.
    mSperreAnfang = !gSperrmeldung.isEmpty();

    lblBeschriftung[1] = new QLabel(QStringLiteral("Einstellungen"), this);
    lblBeschriftung[1]->setObjectName(QStringLiteral("lblBeschriftung1"));
    lstListe = new QListWidget(this);
    lstListe->setObjectName(QStringLiteral("lstListe"));
    lstListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fraRahmen = new QGroupBox(this);
    fraRahmen->setObjectName(QStringLiteral("fraRahmen"));
    platzieren(fraRahmen, kRahmenLinks, 60, kRahmenbreite, kRahmenhöhe);

    mOptionen = new QButtonGroup(this);
    for (int i = 1; i <= 4; ++i) {
      optOption[i] = new QRadioButton(fraRahmen);
      optOption[i]->setObjectName(QStringLiteral("optOption%1").arg(i));
      // Button ids 1..4 give Ausgewählte_Option its 0-based option as id - 1.
      mOptionen->addButton(optOption[i], i);
      // clicked comes only from the user, not from setChecked; Einstellungen_anzeigen calls
      // optOption_Click itself with nutzer false.
      connect(optOption[i], &QRadioButton::clicked, this, [this, i] { optOption_Click(i, true); });
      lblOption[i] = new QLabel(fraRahmen);
      lblOption[i]->setObjectName(QStringLiteral("lblOption%1").arg(i));
      lblOption[i]->hide();
      txtBuchst[i] = new QLineEdit(fraRahmen);
      txtBuchst[i]->setObjectName(QStringLiteral("txtBuchst%1").arg(i));
      txtBuchst[i]->setMaxLength(1);
      txtBuchst[i]->setAlignment(Qt::AlignCenter);
      txtBuchst[i]->installEventFilter(this);
      // textChanged also fires for setText; only a box shown for the current topic stores its
      // letter.
      connect(txtBuchst[i], &QLineEdit::textChanged, this, [this, i] {
        if (!txtBuchst[i]->isHidden()) Einstellungen_merken(i);
      });
      lblBuchst[i] = new QLabel(fraRahmen);
      lblBuchst[i]->setObjectName(QStringLiteral("lblBuchst%1").arg(i));
      chkDrucker[i] = new QCheckBox(fraRahmen);
      chkDrucker[i]->setObjectName(QStringLiteral("chkDrucker%1").arg(i));
      connect(chkDrucker[i], &QCheckBox::clicked, this, [this, i] {
        if (!chkDrucker[i]->isHidden()) Einstellungen_merken(0, true);
      });
    }

    // The vacation year.
    mResturlaub = new QButtonGroup(this);
    lblMonat[1] = new QLabel(fraRahmen);
    lblMonat[2] = new QLabel(QStringLiteral("Der Resturlaub verfällt"), fraRahmen);
    for (int i = 1; i <= 2; ++i) {
      lblMonat[i]->setObjectName(QStringLiteral("lblMonat%1").arg(i));
      cmbMonat[i] = new QComboBox(fraRahmen);
      cmbMonat[i]->setObjectName(QStringLiteral("cmbMonat%1").arg(i));
      for (int m = 1; m <= 12; ++m) cmbMonat[i]->addItem(Monatsname(m));
      // activated fires only on the user's choice, not on setCurrentIndex.
      connect(cmbMonat[i], &QComboBox::activated, this, [this] { cmbMonat_Click(); });
      optResturlaub[i] = new QRadioButton(i == 1 ? QStringLiteral("nicht") : QStringLiteral("am 1."), fraRahmen);
      optResturlaub[i]->setObjectName(QStringLiteral("optResturlaub%1").arg(i));
      mResturlaub->addButton(optResturlaub[i], i);
      connect(optResturlaub[i], &QRadioButton::clicked, this, [this, i] { optResturlaub_Click(i); });
    }
    // An expiry of 0 ticks "nicht" and leaves the expiry month empty (index -1).
    optResturlaub[gResturlaubVerfall == 0 ? 1 : 2]->setChecked(true);
    cmbMonat[1]->setCurrentIndex(std::clamp(gUrlaubsjahrBeginn, 1, 12) - 1);
    cmbMonat[2]->setCurrentIndex(gResturlaubVerfall == 0 ? -1 : std::clamp(gResturlaubVerfall, 1, 12) - 1);

    chkÜberschrift = new QCheckBox(QStringLiteral("Zeilen mit Überschriften hervorheben"), fraRahmen);
    chkÜberschrift->setObjectName(QStringLiteral("chkUeberschrift"));
    chkÜberschrift->setChecked(Überschrift != 0);
    connect(chkÜberschrift, &QCheckBox::clicked, this, [this] {
      if (!chkÜberschrift->isHidden()) Einstellungen_merken(0, true);
    });

    lblLogbuch[1] = new QLabel(QStringLiteral("Logbuch"), fraRahmen);
    lblLogbuch[2] = new QLabel(QStringLiteral("Monate lang speichern"), fraRahmen);
    lblLogbuch[1]->setObjectName(QStringLiteral("lblLogbuch1"));
    lblLogbuch[2]->setObjectName(QStringLiteral("lblLogbuch2"));
    txtLogbuch = new QLineEdit(fraRahmen);
    txtLogbuch->setObjectName(QStringLiteral("txtLogbuch"));
    txtLogbuch->setMaxLength(2);
    txtLogbuch->setAlignment(Qt::AlignRight);
    txtLogbuch->installEventFilter(this);
    // A stored 0 stands for 99 months in the box; Einstellungen_übernehmen turns 99 back into 0.
    txtLogbuch->setText(::SettingStr(29, 1) == u"0" ? QStringLiteral("99")
                                                    : QString::number(HexDec(::SettingStr(29, 1))));

    Vorschau_anlegen();

    txtSperre = new QLineEdit(fraRahmen);
    txtSperre->setObjectName(QStringLiteral("txtSperre"));
    txtSperre->installEventFilter(this);
    txtSperre->setText(gSperrmeldung.isEmpty()
                           ? QStringLiteral("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich")
                           : gSperrmeldung);
    // Kept for Sperre_geändert, which compares the text only while the lock stays on.
    mSperrtextAnfang = txtSperre->text();

    lblBeschriftung[2] = new QLabel(fraRahmen);
    lblBeschriftung[2]->setObjectName(QStringLiteral("lblBeschriftung2"));
    lblBeschriftung[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const char16_t* knöpfe[5] = {nullptr, u"&Farbeinstellungen ändern ...", u"&Schaltfläche verschieben", u"&OK",
                                 u"&Abbrechen"};
    for (int i = 1; i <= 4; ++i) {
      // The colour and move buttons live inside the frame and come and go with their topics; OK
      // and Cancel sit on the dialog.
      cmdAuswahl[i] = new QPushButton(QString::fromUtf16(knöpfe[i]), i <= 2 ? static_cast<QWidget*>(fraRahmen) : this);
      cmdAuswahl[i]->setObjectName(QStringLiteral("cmdAuswahl%1").arg(i));
      cmdAuswahl[i]->setAutoDefault(false);
      connect(cmdAuswahl[i], &QPushButton::clicked, this, [this, i] { cmdAuswahl_Click(i); });
    }
    cmdAuswahl[3]->setDefault(true);

    // Layout comes before the list is filled; Listenfeld_aufbauen blocks the row signal and shows
    // the first topic itself.
    Anordnen();
    connect(lstListe, &QListWidget::currentRowChanged, this, [this](int zeile) {
      if (zeile >= 0) Einstellungen_anzeigen();
    });
    Listenfeld_aufbauen();
  });
}

// Widgets exist for at most 24 buttons, so every loop over them in this file stops at 24; they are
// positioned each time a topic shows them.
void frmEinstellungen::Vorschau_anlegen() {
  for (int i = 1; i <= mKnöpfe && i <= 24; ++i) {
    shpVorschau[i] = new QFrame(fraRahmen);
    shpVorschau[i]->setObjectName(QStringLiteral("shpVorschau%1").arg(i));
    shpVorschau[i]->setFrameShape(QFrame::Box);
    shpVorschau[i]->setAutoFillBackground(true);
    QPalette rahmen = shpVorschau[i]->palette();
    // The preview outline takes colour gGrundfarben[6] through the palette's WindowText.
    rahmen.setColor(QPalette::WindowText, zuQColor(gGrundfarben[6]));
    shpVorschau[i]->setPalette(rahmen);
    txtVorschau[i] = new QLabel(fraRahmen);
    txtVorschau[i]->setObjectName(QStringLiteral("txtVorschau%1").arg(i));
    txtVorschau[i]->setAlignment(Qt::AlignCenter);
    txtVorschau[i]->setFocusPolicy(Qt::NoFocus);
    chkTaSum[i] = new QCheckBox(fraRahmen);
    chkTaSum[i]->setObjectName(QStringLiteral("chkTaSum%1").arg(i));
    connect(chkTaSum[i], &QCheckBox::clicked, this, [this, i] {
      if (!chkTaSum[i]->isHidden()) Einstellungen_merken(0, true);
    });
    lblVorschau[i] = new QLabel(QStringLiteral("%1.").arg(i), fraRahmen);
    lblVorschau[i]->setObjectName(QStringLiteral("lblVorschau%1").arg(i));
    lblVorschau[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  lblVorschau[25] = new QLabel(QStringLiteral("Schaltfläche mit der Nr."), fraRahmen);
  lblVorschau[26] = new QLabel(QStringLiteral("verschieben an die Position von Nr."), fraRahmen);
  lblVorschau[25]->setObjectName(QStringLiteral("lblVorschau25"));
  lblVorschau[26]->setObjectName(QStringLiteral("lblVorschau26"));
  for (int i = 1; i <= 2; ++i) {
    txtSfNr[i] = new QLineEdit(fraRahmen);
    txtSfNr[i]->setObjectName(QStringLiteral("txtSfNr%1").arg(i));
    txtSfNr[i]->setMaxLength(2);
    txtSfNr[i]->setAlignment(Qt::AlignRight);
    txtSfNr[i]->installEventFilter(this);
    // The move button is enabled only while both number boxes hold text.
    connect(txtSfNr[i], &QLineEdit::textChanged, this,
            [this] { cmdAuswahl[2]->setEnabled(!txtSfNr[1]->text().isEmpty() && !txtSfNr[2]->text().isEmpty()); });
  }
}

// Sizes the list and the window and places the topic controls at their default positions;
// Einstellungen_anzeigen moves some of them per topic.
void frmEinstellungen::Anordnen() {
  // The list: long for administrators, below the heading for everybody else.
  const bool admin = gBenutzerstufe == 2;
  int zeilen = 0;
  // Counts rows with the same hiding rules as Listenfeld_aufbauen, for the list height.
  for (int i = 1; i <= kThemen; ++i) {
    const QString& c = Themen[i].caption;
    if (c == u"Sonderurlaub" && ::Setting(33) == 0) continue;
    if (c == u"Krankheitstage" && gSFVerbergenText != u"void") continue;
    if (c == u"Schulferien kennzeichnen" && !Schulferiendaten_vorhanden()) continue;
    if (c == u"Kommentare kennzeichnen" && ::Setting(6) == 0) continue;
    if (admin || Themen[i].klasse == 1 || (gBenutzerstufe == 1 && i == 16)) ++zeilen;
  }
  mListenzeilen = zeilen;
  lblBeschriftung[1]->setVisible(!admin);
  platzieren(lblBeschriftung[1], kRand, kRand, kListenbreite, kZeilenhöhe);
  // Administrators have no heading, so their list starts at 150 twips; others start under the
  // heading at 120 + 255 + 60 = 435.
  const int listenOben = admin ? 60 + 90 : kRand + kZeilenhöhe + 60;
  // At least six lines high: 6 rows give 6·255 + 90 = 1620 twips.
  const int listenHöhe = std::max(zeilen, 6) * kZeilenhöhe + 90;
  platzieren(lstListe, kRand, listenOben, kListenbreite, listenHöhe);
  // OK and Cancel go under the list or under the frame's bottom, whichever is lower: a list from
  // 435 to 2055 puts them at max(2175, 3885) = 3885.
  const int knopfOben = std::max(listenOben + listenHöhe + kRand, 60 + kRahmenhöhe - kKnopfhöhe);
  platzieren(cmdAuswahl[3], kRand, knopfOben, 1500, kKnopfhöhe);
  platzieren(cmdAuswahl[4], kRand + kListenbreite - 1500, knopfOben, 1500, kKnopfhöhe);
  // Width is 3840 + 7200 + 120 = 11160 twips; the height follows the button row.
  setFixedSize(px(kRahmenLinks + kRahmenbreite + kRand), px(knopfOben + kKnopfhöhe + kRand));

  // The topic controls inside the frame.
  for (int i = 1; i <= 4; ++i) {
    platzieren(txtBuchst[i], 240, 480 * i - 30, 375, 315);
    platzieren(lblBuchst[i], 735, 480 * i, 6200, kZeilenhöhe);
  }
  platzieren(lblMonat[1], 240, 1875, 2300, kZeilenhöhe);
  platzieren(cmbMonat[1], 2580, 1830, 1500, 330);
  platzieren(lblMonat[2], 240, 2265, 2300, kZeilenhöhe);
  platzieren(optResturlaub[1], 2580, 2250, 900, kZeilenhöhe + 30);
  platzieren(optResturlaub[2], 3540, 2250, 900, kZeilenhöhe + 30);
  platzieren(cmbMonat[2], 4500, 2220, 1500, 330);
  platzieren(chkÜberschrift, 240, 2145, 6600, kZeilenhöhe);
  platzieren(lblLogbuch[1], 240, 2490, 900, kZeilenhöhe);
  platzieren(txtLogbuch, 1140, 2445, 450, 315);
  platzieren(lblLogbuch[2], 1710, 2490, 3000, kZeilenhöhe);
  for (int i = 1; i <= 4; ++i) platzieren(chkDrucker[i], 240, 480 * i, 6600, kZeilenhöhe);
  platzieren(txtSperre, 510, 1800, 6300, 315);
  platzieren(cmdAuswahl[1], 240, 480, 3000, kKnopfhöhe);
}

// Rebuilds the topic list for the current user and the copy's settings, selects the first row and
// shows it.
void frmEinstellungen::Listenfeld_aufbauen() {
  Prozedur(kName + QStringLiteral("Listenfeld_aufbauen"), [&] {
    {
      // Blocked so clearing and refilling fire no row changes; the single Einstellungen_anzeigen
      // below follows.
      const QSignalBlocker sperre(lstListe);
      lstListe->clear();
      for (int i = 1; i <= kThemen; ++i) {
        const QString& c = Themen[i].caption;
        // Special leave appears only while the global setting 33 is not 0, the sick-day topic only
        // in "void" mode, the school-holiday topic only with data, the comment topic only while
        // the global setting 6 is not 0.
        if (c == u"Sonderurlaub" && ::Setting(33) == 0) continue;
        if (c == u"Krankheitstage" && gSFVerbergenText != u"void") continue;
        if (c == u"Schulferien kennzeichnen" && !Schulferiendaten_vorhanden()) continue;
        if (c == u"Kommentare kennzeichnen" && ::Setting(6) == 0) continue;
        const int klasse = Themen[i].klasse;
        // Administrators see classes 1 and 2, and class 3 unless the copy's Setting(28) is 1; user
        // level 1 also sees topic 16; everyone else sees class 1 only.
        const bool zeigen = gBenutzerstufe == 2 ? (klasse == 1 || klasse == 2 || Setting(28) != 1)
                                                : (klasse == 1 || (gBenutzerstufe == 1 && i == 16));
        if (zeigen) lstListe->addItem(c);
      }
      lstListe->setCurrentRow(0);
    }
    Einstellungen_anzeigen();
  });
}

// Finds a topic by comparing captions after Extrahiere_Konsonanten; an unmatched or empty caption
// gives topic 1.
int frmEinstellungen::ListenNr(const QString& caption) const {
  return Prozedur(kName + QStringLiteral("ListenNr"), [&] {
    const QString gesucht = Extrahiere_Konsonanten(caption);
    for (int i = 1; i <= kThemen; ++i)
      if (Extrahiere_Konsonanten(Themen[i].caption) == gesucht) return i;
    return 1;
  });
}

// With no button checked, option 0.
int frmEinstellungen::Ausgewählte_Option() const {
  const int id = mOptionen->checkedId();
  return id >= 1 ? id - 1 : 0;
}

// Selecting the row fires Einstellungen_anzeigen through the row signal; when it is already
// current no signal comes, so it is called directly. A topic not listed is ignored.
void frmEinstellungen::Thema_zeigen(int nr) {
  const auto treffer = lstListe->findItems(Themen[nr].caption, Qt::MatchExactly);
  if (treffer.isEmpty()) return;
  if (lstListe->currentItem() == treffer.first())
    Einstellungen_anzeigen();
  else
    lstListe->setCurrentItem(treffer.first());
}

// Lays out the frame for the current topic, then stores its recorded option again. Called on every
// row change and after a refused choice, so it must bring the controls back to Themen[n] exactly.
void frmEinstellungen::Einstellungen_anzeigen() {
  Prozedur(kName + QStringLiteral("Einstellungen_anzeigen"), [&] {
    const QString text = lstListe->currentItem() ? lstListe->currentItem()->text() : QString();
    // No current row gives an empty text and so topic 1.
    const int n = ListenNr(text);
    Thema& t = Themen[n];
    fraRahmen->setTitle(t.caption);

    if (n == 2)
      t.texte[2] = Setting(28) == 0
                       ? QStringLiteral(
                             "Nur eingetragene Mitarbeiter, Administratoren und Privilegierte|Benutzer "
                             "können den Velkora aufrufen")
                       : QStringLiteral("Nur Administratoren und Privilegierte Benutzer können den Velkora aufrufen");

    // Letter boxes: all four for the vacation and special-leave letters, the first for
    // the sick-day letter.
    for (int i = 1; i <= 4; ++i) {
      const bool sichtbar = t.art == 1 || (t.art == 3 && i == 1);
      txtBuchst[i]->setVisible(sichtbar);
      lblBuchst[i]->setVisible(sichtbar);
      if (!sichtbar) continue;
      // Letter positions: 24 for the sick-day letter, 20 to 23 for vacation, 34 to 37 for special
      // leave; "#" is shown as an empty box.
      const int position = t.art == 3 ? 24 : (text == u"Urlaubstage" ? 19 + i : 33 + i);
      const QString c = SettingStr(position, 1);
      txtBuchst[i]->setText(c == u"#" ? QString() : c);
    }

    // Options with their second lines; an option below a two-line one moves down.
    int verschiebung = 0;
    for (int i = 1; i <= 4; ++i) {
      optOption[i]->setVisible(t.optionen >= i);
      const QString& ot = t.texte[i];
      const qsizetype strich = ot.indexOf(u'|');
      // Kinds 1, 4, 7, 8 and 10 keep their texts whole, for labels and boxes or not at all.
      const bool optionstext = t.art == 0 || t.art == 2 || t.art == 3 || t.art == 5 || t.art == 6 || t.art == 9;
      // Each option sits 480 twips below the last, plus 240 for every second line above it: two
      // two-line options put option 2 at 960 - 15 + 240 = 1185 and its second line at 1440.
      platzieren(optOption[i], 240, 480 * i - 15 + verschiebung, 6700, kZeilenhöhe + 30);
      platzieren(lblOption[i], 510, 480 * i + 240 + verschiebung, 6030, kZeilenhöhe);
      if (i <= t.optionen && optionstext && strich >= 0) {
        optOption[i]->setText(ot.left(strich));
        lblOption[i]->setText(ot.mid(strich + 1));
        lblOption[i]->show();
        verschiebung += 240;
      } else {
        optOption[i]->setText(i <= t.optionen ? ot : QString());
        lblOption[i]->hide();
      }
    }
    if (t.art == 1)
      for (int i = 1; i <= 4; ++i) lblBuchst[i]->setText(t.texte[i]);
    if (t.art == 3) {
      lblBuchst[1]->setText(t.texte[3]);
      // The sick-day letter goes under the two options; other topics put box 1 back in the first
      // row.
      platzieren(txtBuchst[1], 240, 480 * 3 - 30, 375, 315);
      platzieren(lblBuchst[1], 735, 480 * 3, 6200, kZeilenhöhe);
    } else {
      platzieren(txtBuchst[1], 240, 480 - 30, 375, 315);
      platzieren(lblBuchst[1], 735, 480, 6200, kZeilenhöhe);
    }
    // The vacation-year topic's fourth text heads the start-month line.
    if (t.art == 2) lblMonat[1]->setText(t.texte[4]);

    for (QWidget* w : {static_cast<QWidget*>(lblMonat[1]), static_cast<QWidget*>(lblMonat[2]),
                       static_cast<QWidget*>(cmbMonat[1]), static_cast<QWidget*>(cmbMonat[2]),
                       static_cast<QWidget*>(optResturlaub[1]), static_cast<QWidget*>(optResturlaub[2])})
      w->setVisible(t.art == 2);
    chkÜberschrift->setVisible(t.art == 5);
    lblLogbuch[1]->setVisible(t.art == 6);
    lblLogbuch[2]->setVisible(t.art == 6);
    txtLogbuch->setVisible(t.art == 6);
    txtSperre->setVisible(t.art == 9);
    cmdAuswahl[1]->setVisible(t.art == 10);
    if (t.art == 6) {
      // Below the options and the second line of the last one.
      const int oben = 480 * 3 + verschiebung + 480;
      platzieren(lblLogbuch[1], 240, oben + 45, 900, kZeilenhöhe);
      platzieren(txtLogbuch, 1140, oben, 450, 315);
      platzieren(lblLogbuch[2], 1710, oben + 45, 3000, kZeilenhöhe);
    }
    // The lock topic's two second lines give 960 + 480 + 360 = 1800 twips, the position Anordnen
    // also uses.
    if (t.art == 9) platzieren(txtSperre, 510, 480 * 2 + verschiebung + 360, 6300, 315);

    // Print boxes; without any day sum the day-sum box is left out.
    for (int i = 1; i <= 4; ++i) chkDrucker[i]->setVisible(t.art == 7);
    if (t.art == 7) {
      for (int i = 1; i <= 4; ++i) chkDrucker[i]->setText(t.texte[i]);
      chkDrucker[1]->setChecked(Setting(26) == 1);
      chkDrucker[2]->setChecked(Setting(42) == 1);
      chkDrucker[3]->setChecked(TaSumDrucken == 1);
      chkDrucker[4]->setChecked(Setting(27) == 1);
      // Without any chosen day sum the day-sum print box is hidden and box 4 moves up into its
      // row; the explanation and its offset change with it.
      const bool summen = TaSum.contains(u'1');
      chkDrucker[3]->setVisible(summen);
      platzieren(chkDrucker[4], 240, summen ? 480 * 4 : 480 * 3, 6600, kZeilenhöhe);
      t.versatz = summen ? 1.5 : 0;
      t.erklärung = kDruckenAnfang + (summen ? QStringLiteral("Tagessum-|men und die Legende der Schaltflächen "
                                                              "ausdrucken.")
                                             : QStringLiteral("Legende der|Schaltflächen ausdrucken."));
    }

    // Previews of the code buttons: eight to a row.
    const bool vorschau = t.art == 4 || t.art == 8;
    // Day-sum previews start at 480 twips, move previews at 420 and 360 twips further right to
    // leave room for the number labels.
    const int vorschauOben = t.art == 4 ? 480 : 420;
    for (int i = 1; i <= mKnöpfe && i <= 24; ++i) {
      // Eight to a row: button 10 is row 1, column 1, so for day sums it sits at left 240 + 810 =
      // 1050 and top 480 + 420 = 900.
      const int reihe = (i - 1) / 8, spalte = (i - 1) % 8;
      const int oben = vorschauOben + reihe * kVorschauzeile;
      const int links = 240 + spalte * kVorschauabstand + (t.art == 8 ? 360 : 0);
      platzieren(shpVorschau[i], links, oben, 330, 330);
      platzieren(txtVorschau[i], links + 30, oben + 30, 270, 270);
      platzieren(chkTaSum[i], links + 390, oben + 30, 300, 270);
      platzieren(lblVorschau[i], links - 390, oben + 30, 360, 270);
      txtVorschau[i]->setText(gSFKennbuchstaben.value(i));
      txtVorschau[i]->setStyleSheet(
          QStringLiteral("color: %1; background-color: %2;")
              .arg(zuQColor(gSFTextfarben.value(i)).name(), zuQColor(gSFHintergrundfarben.value(i)).name()));
      QPalette p = shpVorschau[i]->palette();
      p.setColor(QPalette::Window, zuQColor(gSFHintergrundfarben.value(i)));
      shpVorschau[i]->setPalette(p);
      shpVorschau[i]->setVisible(vorschau);
      txtVorschau[i]->setVisible(vorschau);
      chkTaSum[i]->setVisible(t.art == 4);
      chkTaSum[i]->setChecked(TaSum.mid(i - 1, 1) == u"1");
      lblVorschau[i]->setVisible(t.art == 8);
    }
    // Rows of eight, rounded up: 20 buttons give 3 rows and the move controls at 420 + 1260 + 60 =
    // 1740 twips.
    const int reihen = std::max(1, (std::min(mKnöpfe, 24) + 7) / 8);
    const int zugOben = 420 + reihen * kVorschauzeile + 60;
    platzieren(lblVorschau[25], 240, zugOben + 45, 2000, kZeilenhöhe);
    platzieren(txtSfNr[1], 2280, zugOben, 420, 315);
    platzieren(lblVorschau[26], 2820, zugOben + 45, 3300, kZeilenhöhe);
    platzieren(txtSfNr[2], 6180, zugOben, 420, 315);
    platzieren(cmdAuswahl[2], 240, zugOben + 435, 3000, kKnopfhöhe);
    for (QWidget* w :
         {static_cast<QWidget*>(lblVorschau[25]), static_cast<QWidget*>(lblVorschau[26]),
          static_cast<QWidget*>(txtSfNr[1]), static_cast<QWidget*>(txtSfNr[2]), static_cast<QWidget*>(cmdAuswahl[2])})
      w->setVisible(t.art == 8);
    cmdAuswahl[2]->setEnabled(!txtSfNr[1]->text().isEmpty() && !txtSfNr[2]->text().isEmpty());

    // The explanation: its lower edge stays where it is, its top follows the offset.
    // It never covers the controls above it, whatever their height in this font.
    int unten = 0;
    // Lowest edge of the visible frame controls, ignoring the explanation itself.
    for (QWidget* w : fraRahmen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != lblBeschriftung[2] && !w->isHidden() && !(t.optionen == 0 && w == optOption[1]))
        unten = std::max(unten, w->geometry().bottom() + 1);
    // The top is 2400 twips shifted 180 per unit of versatz, but at least 90 twips under the
    // lowest control: versatz -1.25 gives 2175. The label reaches down to 4020 twips and gets
    // height 0 when its top is below that.
    const int oben = std::max(px(2400 + 180 * t.versatz), unten + px(90));
    lblBeschriftung[2]->setGeometry(px(240), oben, px(6700), std::max(0, px(4020) - oben));
    lblBeschriftung[2]->setText(Zeilen(t.erklärung));

    // The recorded option, stored again through the same path as a click.
    const int i = std::clamp(t.option + 1, 1, 4);
    optOption[i]->setChecked(true);
    optOption_Click(i, false);
  });
}

// ---------------------------------------------------------------------------------------
// Events

void frmEinstellungen::optOption_Click(int index, bool nutzer) {
  if (!optOption[index]->isChecked()) return;
  const QString text = lstListe->currentItem() ? lstListe->currentItem()->text() : QString();
  const bool krank = text == u"Krankheitstage";
  txtBuchst[1]->setEnabled(!krank || index != 1);
  lblBuchst[1]->setEnabled(!krank || index != 1);
  if (text == u"Programmaufruf sperren") {
    txtSperre->setEnabled(index != 1);
    if (index == 2 && nutzer) txtSperre->setFocus();
  }
  Einstellungen_merken(0, nutzer);
}

void frmEinstellungen::optResturlaub_Click(int index) {
  // "nicht" clears the expiry month; "am 1." without a month takes the start month.
  if (index == 1)
    cmbMonat[2]->setCurrentIndex(-1);
  else if (cmbMonat[2]->currentIndex() < 0)
    cmbMonat[2]->setCurrentIndex(cmbMonat[1]->currentIndex());
}

// Choosing any expiry month ticks "am 1."; it runs also for the start-month box, changing nothing
// while no expiry month is set.
void frmEinstellungen::cmbMonat_Click() {
  if (cmbMonat[2]->currentIndex() >= 0) optResturlaub[2]->setChecked(true);
}

void frmEinstellungen::cmdAuswahl_Click(int index) {
  Prozedur(kName + QStringLiteral("cmdAuswahl_Click"), [&] {
    switch (index) {
      case 1:
        // Setting 25 of the copy goes along as the dialog's Tag property.
        setProperty("Tag", SettingStr(25, 1));
        // Both the colour change and the move write the configuration at once, through
        // eigenes_Schreiben.
        eigenes_Schreiben([this] { frmFarbeinstellungen::anzeigen(this, Setting(25), chkÜberschrift->isChecked()); });
        break;
      case 2:
        eigenes_Schreiben([this] {
          // The number boxes empty only on a successful move; the redisplay after it refreshes the
          // previews.
          if (Schaltflächen_verschieben(txtSfNr[1]->text(), txtSfNr[2]->text(), TaSum)) {
            txtSfNr[1]->clear();
            txtSfNr[2]->clear();
          }
        });
        Einstellungen_anzeigen();
        break;
      case 3:
        // OK closes only after every check passes and Einstellungen_übernehmen allows it.
        if (!Plausibilitätsprüfung()) return;
        if (Einstellungen_übernehmen()) accept();
        break;
      default:
        reject();
    }
  });
}

void frmEinstellungen::eigenes_Schreiben(const std::function<void()>& schreiben) {
  // A button move or a colour change writes the configuration at once; that write is
  // this dialog's own and must not refuse its OK later. A write of another workstation
  // from before it still does.
  const bool fremd = mStand->fremdGeschrieben(false, true);
  schreiben();
  if (!fremd) mStand.emplace();
}

bool frmEinstellungen::eventFilter(QObject* ziel, QEvent* e) {
  auto* feld = qobject_cast<QLineEdit*>(ziel);
  if (feld && e->type() == QEvent::FocusIn) {
    QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
  } else if (feld && e->type() == QEvent::FocusOut) {
    const QString t = feld->text().trimmed();
    if (t != feld->text()) feld->setText(t);
  } else if ((ziel == txtLogbuch || ziel == txtSfNr[1] || ziel == txtSfNr[2]) && e->type() == QEvent::KeyPress) {
    // The number boxes take digits and Backspace; moving keys pass.
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Swallows printable keys that are not a single digit: "7" and Backspace pass, "a" or "-" is
    // dropped, and keys with no text, such as arrows, go through.
    if (!t.isEmpty() && k->key() != Qt::Key_Backspace && t.at(0).isPrint() &&
        !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9'))
      return true;
  }
  return QDialog::eventFilter(ziel, e);
}

// ---------------------------------------------------------------------------------------
// Storing a choice and the checks

namespace {
// Topic number and the setting that holds its choice unchanged.
const std::map<int, int> kEinfacheThemen = {{3, 10}, {4, 11}, {7, 8}, {8, 4}, {11, 30}, {13, 19}, {18, 6}, {19, 3}};
}  // namespace

// Stores the current topic's choice into the working copy or a member. index 0 comes from an
// option or checkbox and records the option; 1 to 4 come from a letter box and store only that
// letter.
void frmEinstellungen::Einstellungen_merken(int index, bool prüfen) {
  Prozedur(kName + QStringLiteral("Einstellungen_merken"), [&] {
    if (!lstListe->currentItem()) return;
    const int n = ListenNr(lstListe->currentItem()->text());
    const int option = Ausgewählte_Option();
    bool neuAufbauen = false;
    switch (n) {
      case 1: {
        const int vorher = Setting(28);
        SetSetting(28, option);
        // Setting 28 decides whether class-3 topics are listed, so a change rebuilds the list.
        neuAufbauen = vorher != option;
        break;
      }
      case 2:
        // Option 1 keeps the stored value 2 while the global setting 1 is 2 and the copy's display
        // permissions (setting 18 = 0) are on.
        if (option == 1 && ::SettingStr(1, 1) == u"2" && Setting(18) == 0)
          SetSetting(1, 2);
        else
          SetSetting(1, option);
        break;
      case 5:
        SetSetting(18, option == 0 ? 1 : 0);
        // Turning permissions back on restores value 2 of setting 1 when the global value was 2
        // and the copy holds 1.
        if (::SettingStr(1, 1) == u"2" && Setting(1) == 1 && Setting(18) == 0) SetSetting(1, 2);
        break;
      case 6:
        SetSetting(17, option == 0 ? 1 : 0);
        break;
      case 9:
        if (index >= 1 && index <= 4) SetSetting(19 + index, Buchstabe(txtBuchst[index]));
        break;
      case 10:
        if (index >= 1 && index <= 4) SetSetting(33 + index, Buchstabe(txtBuchst[index]));
        break;
      case 12:
        // The letter is stored only from box 1; every call stores the option.
        if (index == 1) SetSetting(24, Buchstabe(txtBuchst[1]));
        SetSetting(5, option);
        break;
      case 14:
        Schulferien = option;
        break;
      case 15:
        SetSetting(41, option);
        // Until the print boxes are touched, the print week-number setting follows the display
        // choice.
        if (Druckboxen_unberührt) SetSetting(42, Setting(41));
        break;
      case 16: {
        QString auswahl;
        // One '0' or '1' per shown button, padded with '0' to 24.
        for (int i = 1; i <= mKnöpfe && i <= 24; ++i) auswahl += chkTaSum[i]->isChecked() ? u'1' : u'0';
        TaSum = auswahl.leftJustified(24, u'0');
        break;
      }
      case 17:
        SetSetting(25, option);
        Überschrift = chkÜberschrift->isChecked() ? 1 : 0;
        break;
      case 20:
        // Also reached when the print topic is merely shown, since Einstellungen_anzeigen stores
        // its recorded option through this path, and that ends the coupling with topic 15.
        SetSetting(26, chkDrucker[1]->isChecked() ? 1 : 0);
        SetSetting(42, chkDrucker[2]->isChecked() ? 1 : 0);
        TaSumDrucken = chkDrucker[3]->isChecked() ? 1 : 0;
        SetSetting(27, chkDrucker[4]->isChecked() ? 1 : 0);
        Druckboxen_unberührt = false;
        break;
      default:
        // The other topics store their choice as it is in one setting.
        if (const auto p = kEinfacheThemen.find(n); p != kEinfacheThemen.end()) SetSetting(p->second, option);
        break;
    }
    // A refused choice is undone by redisplay: Einstellungen_anzeigen checks the recorded option
    // and stores it again with prüfen false, writing the old value back into the copy.
    if (index == 0) {
      if (!prüfen || PlausibilitätsEinzelprüfung())
        Themen[n].option = option;
      else
        Einstellungen_anzeigen();
    }
    if (neuAufbauen) Listenfeld_aufbauen();
  });
}

// Checks the copy after one choice and reports the first conflict; false makes
// Einstellungen_merken undo the choice.
bool frmEinstellungen::PlausibilitätsEinzelprüfung() {
  const QString thema = lstListe->currentItem() ? lstListe->currentItem()->text() : QString();
  // Letting everybody start the program (setting 1 = 0) or having no Windows names (setting 28 =
  // 1) is refused while display permissions are on (setting 18 = 0).
  if ((thema == u"Berechtigung zum Programmaufruf" && Setting(1) == 0 && Setting(18) == 0) ||
      (thema == u"Windows-Benutzername" && Setting(28) == 1 && Setting(18) == 0)) {
    Meldung(QStringLiteral(
        "Diese Einstellung kann nur gewählt werden, wenn die Verwendung von Anzeigeberechtigungen deaktiviert ist"));
    return false;
  }
  // Checked for every topic, not only topic 4: while privileged users are listed, any choice is
  // refused as long as the copy's setting 11 is 0.
  if (!gPrivilegierte.isEmpty() && gPrivilegierte.first() != u"NoAdmins" && Setting(11) == 0) {
    Meldung(
        QStringLiteral("Es sind Privilegierte Benutzer vorhanden. Löschen Sie zuerst die Privilegierten Benutzer "
                       "unter 'Bearbeiten - Privilegierte Benutzer'."));
    return false;
  }
  // Display permissions need setting 1 other than 0.
  if (thema == u"Anzeigeberechtigungen" && Setting(18) == 0 && Setting(1) == 0) {
    Meldung(
        QStringLiteral("Um Anzeigeberechtigungen vergeben zu können, muss unter 'Berechtigung zum "
                       "Programmaufruf' eingestellt sein, dass nur eingetragene Mitarbeiter das Programm aufrufen "
                       "können."));
    return false;
  }
  // Turning permissions off while setting 1 holds 2 needs confirmation and then lowers it to 1.
  if (thema == u"Anzeigeberechtigungen" && Setting(18) == 1 && Setting(1) == 2) {
    if (!Frage(QStringLiteral("Es wurden Anzeigeberechtigungen vergeben. Möchten Sie wirklich alle "
                              "Anzeigebeschränkungen aufheben und den Mitarbeitern erlauben, die "
                              "An-/Abwesenheitszeiten aller Mitarbeiter anzuzeigen?"),
               QStringLiteral("Velkora")))
      return false;
    SetSetting(1, 1);
  }
  // Turning groups off (copy 17 = 1, global 17 = 0) is refused while the group file exists.
  if (Setting(17) == 1 && ::Setting(17) == 0 &&
      Datei_vorhanden(gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"))) {
    Meldung(QStringLiteral("Es wurden ") +
            (Anzeigegruppen_Anzahl() == 0 ? QStringLiteral("von Mitarbeitern ") : QString()) +
            QStringLiteral("Anzeigegruppen eingerichtet. Solange Anzeigegruppen vorhanden sind, können Sie diese "
                           "Einstellung nicht ändern."));
    return false;
  }
  return true;
}

// Checks the whole copy before it is applied. Each refusal shows the topic concerned, reports,
// focuses the offending control and returns false; some steps only ask and stop when declined.
bool frmEinstellungen::Plausibilitätsprüfung() {
  return Prozedur(kName + QStringLiteral("Plausibilitätsprüfung"), [&]() -> bool {
    const auto melden = [this](int thema, const QString& text, QWidget* fokus) {
      Thema_zeigen(thema);
      Meldung(text);
      if (fokus) fokus->setFocus();
      return false;
    };

    // Permissions in effect with value 2 and off in the copy: all restrictions go, so the user
    // must confirm.
    if (::SettingStr(1, 1) == u"2" && Setting(18) == 1) {
      Thema_zeigen(5);
      if (!Frage(QStringLiteral("Es werden jetzt alle Anzeigebeschränkungen gelöscht.\r\rMöchten Sie fortsetzen?"),
                 QStringLiteral("Velkora")))
        return false;
    }

    // Entitlements with decimals that the chosen entry form cannot show.
    if (Setting(30) <= 1) {
      // Digits that must not appear at the checked places: entry form 0 (whole days) allows none
      // of 1..9, form 1 (whole and half days) allows 5, so "3" fails and "5" passes there.
      const QString verboten =
          QStringLiteral("1234") + (Setting(30) == 0 ? QStringLiteral("5") : QString()) + QStringLiteral("6789");
      for (int r = 1; r <= Mitarbeiterzeilen(); ++r) {
        const QString u = gUrlaubsdaten.value(r);
        if (u.isEmpty()) continue;
        bool treffer = false;
        // Characters 11, 17, 23 and 29 of each employee's vacation data and the last one of the
        // special-leave entitlement are checked.
        for (int stelle : {11, 17, 23, 29})
          if (u.size() >= stelle && verboten.contains(u[stelle - 1])) treffer = true;
        const QString s = gSonderurlaubsanspruch.value(r);
        if (!s.isEmpty() && verboten.contains(s.back())) treffer = true;
        if (treffer) {
          Meldung(
              QStringLiteral("Änderungen können nicht gespeichert werden. Es sind Urlaubsansprüche mit "
                             "Nachkommastellen vorhanden."));
          Thema_zeigen(11);
          return false;
        }
      }
    }

    // Letters a file line cannot hold.
    const auto zulässig = [](const QString& c) { return c == u"#" || cp1252::eingabeZulässig(c); };
    for (int k = 1; k <= 4; ++k) {
      if (!zulässig(SettingStr(19 + k, 1)))
        return melden(9, QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen), txtBuchst[k]);
      if (!zulässig(SettingStr(33 + k, 1)))
        return melden(10, QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen), txtBuchst[k]);
    }
    if (!zulässig(SettingStr(24, 1)))
      return melden(12, QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen), txtBuchst[1]);

    // Each pair of the four vacation letters and of the four special-leave letters must differ
    // unless both are "#"; the later box is reported.
    for (int i = 1; i <= 3; ++i)
      for (int j = i + 1; j <= 4; ++j) {
        const QString a = SettingStr(19 + i, 1), b = SettingStr(19 + j, 1);
        if (a == b && a != u"#") return melden(9, QStringLiteral("Kennbuchstabe mehrfach vorhanden"), txtBuchst[j]);
        const QString c = SettingStr(33 + i, 1), d = SettingStr(33 + j, 1);
        if (c == d && c != u"#") return melden(10, QStringLiteral("Kennbuchstabe mehrfach vorhanden"), txtBuchst[j]);
      }

    // A letter that several buttons of the same kind share cannot name one of them.
    const auto geteilt = [this](const QString& buchstabe) {
      // Two buttons with that letter and the same admin-only flag count as shared.
      for (int a = 1; a <= mKnöpfe; ++a)
        for (int b = a + 1; b <= mKnöpfe; ++b)
          if (gSFKennbuchstaben.value(a) == buchstabe && gSFKennbuchstaben.value(b) == buchstabe &&
              gSFNurAdmins.value(a) == gSFNurAdmins.value(b))
            return true;
      return false;
    };
    // Checked only while the global special-leave letters read "0####".
    if (::SettingStr(33, 5) == u"0####")
      for (int k = 1; k <= 4; ++k) {
        const QString c = SettingStr(19 + k, 1);
        if (c != u"#" && geteilt(c))
          return melden(9,
                        QStringLiteral("Kennbuchstabe '") + c +
                            QStringLiteral("' kann für Urlaubstage nicht verwendet werden, so lange mehr als eine "
                                           "Schaltfläche mit diesem Kennbuchstaben vorhanden ist"),
                        txtBuchst[k]);
      }

    // The expiry month may equal but not precede the start month.
    if (optResturlaub[2]->isChecked() && cmbMonat[2]->currentIndex() < cmbMonat[1]->currentIndex())
      return melden(
          11, QStringLiteral("Datum an dem der Resturlaub verfällt muss nach dem Beginn des Urlaubsjahres liegen"),
          cmbMonat[2]);

    // In "void" mode with only own sick days visible, the sick-day letter is required and must not
    // be shared.
    if (gSFVerbergenText == u"void" && Setting(5) == 1) {
      if (SettingStr(24, 1) == u"#") return melden(12, QStringLiteral("Kennbuchstabe fehlt"), txtBuchst[1]);
      if (geteilt(SettingStr(24, 1)))
        return melden(12,
                      QStringLiteral("Kennbuchstabe '") + SettingStr(24, 1) +
                          QStringLiteral("' kann für Krankheitstage nicht verwendet werden, so lange mehr als eine "
                                         "Schaltfläche mit diesem Kennbuchstaben vorhanden ist"),
                      txtBuchst[1]);
    }

    const QString monate = txtLogbuch->text();
    bool zahl = false;
    const int wert = monate.toInt(&zahl);
    // Accepts 1 to 24 or exactly "99": "30" is refused, and so is "0".
    if (monate.isEmpty() || !zahl || wert < 1 || (wert > 24 && monate != u"99"))
      return melden(19, QStringLiteral("Speicherdauer muss zwischen 1 und 24 Monate liegen"), txtLogbuch);
    // Shortening below the current period asks first; a stored 0 counts as 99.
    const int bisher = ::SettingStr(29, 1) == u"0" ? 99 : HexDec(::SettingStr(29, 1));
    if (wert < bisher && !Frage(QStringLiteral("Hinweis: Logbucheinträge, die älter als ") + monate +
                                    QStringLiteral(" Monate sind, werden gelöscht.\r\rMöchten Sie fortsetzen?"),
                                QStringLiteral("Velkora")))
      return false;

    if (Themen[22].option == 1) {
      const QString sperre = txtSperre->text();
      if (sperre.isEmpty()) return melden(22, QStringLiteral("Text fehlt"), txtSperre);
      // The lock's reader splits at the first "|".
      if (sperre.contains(u'|') || !cp1252::eingabeZulässig(sperre))
        return melden(22, QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen), txtSperre);
    }

    // Clearing every vacation letter is only a notice; the check still passes.
    if (SettingStr(20, 4) == u"####" && ::SettingStr(20, 4) != u"####")
      Meldung(
          QStringLiteral("Hinweis: Es wurde kein Kennbuchstabe für Urlaub angegeben. Die Urlaubsübersicht wird "
                         "künftig nicht mehr angezeigt."));
    return true;
  });
}

// ---------------------------------------------------------------------------------------
// Applying

bool frmEinstellungen::Sperre_geändert() const {
  const bool gesperrt = Themen[22].option == 1;
  return gesperrt != mSperreAnfang || (gesperrt && txtSperre->text() != mSperrtextAnfang);
}

// Applies in this order: letters, months and logbook into the copy; the lock file; the user
// values; then, only when the copy differs, backup, settings and configuration file. Returns false
// to keep the dialog open; an early return with offenLassen false lets it close.
bool frmEinstellungen::Einstellungen_übernehmen() {
  bool offenLassen = false;
  Prozedur(kName + QStringLiteral("Einstellungen_übernehmen"), [&] {
    // Second letters move up into an empty first place.
    for (const auto& [erste, zweite] : {std::pair{20, 22}, {21, 23}, {34, 36}, {35, 37}}) {
      if (SettingStr(erste, 1) == u"#" && SettingStr(zweite, 1) != u"#") {
        SetSetting(erste, SettingStr(zweite, 1));
        SetSetting(zweite, QStringLiteral("#"));
      }
    }
    SetSetting(31, DecHex(cmbMonat[1]->currentIndex() + 1));
    // Expiry is 0 for "nicht" or no month, otherwise the month number through DecHex.
    SetSetting(38, optResturlaub[1]->isChecked() || cmbMonat[2]->currentIndex() < 0
                       ? QStringLiteral("0")
                       : DecHex(cmbMonat[2]->currentIndex() + 1));
    SetSetting(29, txtLogbuch->text() == u"99" ? QStringLiteral("0") : DecHex(txtLogbuch->text().toInt()));

    // Returning at the snapshot check below leaves offenLassen false: the dialog closes with
    // nothing written.
    const bool admin = gBenutzerstufe == 2;
    // Nothing is written over a configuration another workstation wrote since this one
    // read it.
    if (admin && (Einstellungen != gSettings || Sperre_geändert()) && !mStand->unverändert(false, true)) return;

    // The lock file changes only when the user changed the lock here: a lock set
    // elsewhere since, or the repair's notice, stays as it is.
    if (admin && Sperre_geändert()) {
      if (Themen[22].option == 0) {
        // A step's program lock (shown ticked to the same administrator at another
        // workstation) is not this dialog's to lift: the step's own text says what stands.
        // One no record names as still to be completed is left over, and goes.
        if (Sperre_eines_Schritts() && !Verwaiste_Programmsperre_aufheben()) {
          // A step's refusal decides whether the dialog stays open; without one the lock file goes
          // like any other.
          if (const std::optional<bool> offen = Neben_Schritt_verweigert()) {
            offenLassen = *offen;
            return;
          }
        }
        // A failed removal is reported only while no step's lock is still in place.
        if (!Sperrdatei_entfernen() && !Sperre_eines_Schritts())
          Meldung(QStringLiteral("Fehler: Die Sperrdatei ") + ShowPfad(Sperrdateipfad(), 100) +
                  QStringLiteral(" konnte nicht gelöscht werden. Bitte löschen Sie diese Datei manuell."));
        gSperrmeldung.clear();
      } else {
        // While a step on the whole folder runs or waits, its program lock is its own:
        // an administrator's set beside it would outlast it or be taken for it.
        if (const std::optional<bool> offen = Neben_Schritt_verweigert()) {
          offenLassen = *offen;
          return;
        }
        // A failure keeps the dialog open unless Sperrdatei_anlegen found the configuration
        // outdated.
        if (!Sperrdatei_anlegen()) {
          offenLassen = !mVeraltet;
          return;
        }
      }
      // Done: an OK again after a refused write below does not do it twice.
      mSperreAnfang = Themen[22].option == 1;
      mSperrtextAnfang = txtSperre->text();
    }

    // Day sums apply to this user; gBenutzerwerte[25] becomes 0 when no button is chosen and 1
    // otherwise.
    if (TaSum != gTaSum[1]) {
      gTaSum[1] = TaSum;
      gBenutzerwerte[25] = TaSum == QString(24, u'0') ? 0 : 1;
      gBenutzerwerteSumme = 0;
    }
    gBenutzerwerte[26] = Überschrift;
    gBenutzerwerte[27] = Schulferien;
    gBenutzerwerte[30] = TaSumDrucken;
    Ferientage_suchen();

    // Settings unchanged: done, with lock and user values already applied.
    if (Einstellungen == gSettings) return;
    // While another workstation's step waits on the folder its undo would write the
    // configuration back: no backup, no write. The dialog stays open with what was typed,
    // for a new try once the step ended.
    if (const std::optional<bool> offen = Neben_Schritt_verweigert()) {
      offenLassen = *offen;
      return;
    }
    Sanduhr_Warten_ein();
    const auto unterschied = [this](int von, int bis) {
      return Einstellungen.mid(von - 1, bis - von + 1) != gSettings.mid(von - 1, bis - von + 1);
    };
    // A backup is made only when positions 1 to 24 or 28 to 39 changed; its failure stops with
    // nothing written and the dialog closing.
    if (unterschied(1, 24) || unterschied(28, 39)) {
      if (!Backup_erstellen(QStringLiteral("A"))) {
        Logbuch_ergänzen(2, QStringLiteral("Backup vor Ändern von Einstellungen konnte nicht erstellt werden"));
        Meldung(QStringLiteral("Speichern der Einstellungen nicht möglich, da Backup nicht erstellt werden konnte"));
        Sanduhr_Warten_aus();
        return;
      }
    }
    // Kept to roll back the global string if the configuration write fails.
    const QString vorher = gSettings;
    gSettings = Einstellungen;
    // Derived values are fixed on the global string: no Windows names turns display permissions
    // off, permissions on with Mitarbeiteranzber.dat present set setting 1 to 2, and setting 33
    // records whether any special-leave letter exists.
    if (::Setting(28) == 1 && ::Setting(18) == 0) ::SetSetting(18, 1);
    if (::Setting(18) == 0 && Datei_vorhanden(gDatenordner + QStringLiteral("Mitarbeiteranzber.dat")))
      ::SetSetting(1, 2);
    ::SetSetting(33, ::SettingStr(34, 4) == u"####" ? 0 : 1);
    // Another workstation's OK may have come between the check above and this write:
    // refused then, the settings stay as this workstation read them. A lock another
    // workstation holds for a moment keeps the dialog open for a new try.
    if (admin) {
      const Stammdatenergebnis geschrieben = Konfigdaten_schreiben(*mStand);
      if (!geschrieben) {
        // The rollback restores the whole string, derived values included; the dialog stays open
        // only when the write failed on a lock.
        gSettings = vorher;
        Sanduhr_Warten_aus();
        offenLassen = geschrieben.gesperrt();
        return;
      }
    }
    // The user's display values follow the applied string.
    gBenutzerwerte[22] = ::Setting(25);
    gBenutzerwerte[23] = ::Setting(26);
    gBenutzerwerte[24] = ::Setting(27);
    gBenutzerwerte[28] = ::Setting(41);
    gBenutzerwerte[29] = ::Setting(42);
    gBenutzerwerteSumme = 0;
    // Only administrators re-read the configuration and log the change; an expiry month of 2 or
    // later that comes after the start month also re-reads the employee data.
    if (admin) {
      Konfigdaten_lesen();
      gUrlaub1Leer = false;
      if (gResturlaubVerfall >= 2 && gResturlaubVerfall > gUrlaubsjahrBeginn) Mitarbeiterdaten_lesen();
      Logbuch_ergänzen(2, QStringLiteral("Einstellungen geändert"));
    }
    Sanduhr_Warten_aus();
  });
  // true lets the caller close the dialog.
  return !offenLassen;
}

// Creates the lock file with the typed text. On failure, a step's refusal sets mVeraltet when it
// closes the dialog; otherwise the failure is reported and mVeraltet stays false, so
// Einstellungen_übernehmen keeps the dialog open.
bool frmEinstellungen::Sperrdatei_anlegen() {
  mVeraltet = false;
  if (::Sperrdatei_anlegen(txtSperre->text())) return true;
  // A step that began meanwhile holds the lock file.
  if (const std::optional<bool> offen = Neben_Schritt_verweigert())
    mVeraltet = !*offen;
  else
    Meldung(QStringLiteral("Fehler: Die Sperrdatei ") + ShowPfad(Sperrdateipfad(), 100) +
            QStringLiteral(" konnte nicht angelegt werden"));
  return false;
}
