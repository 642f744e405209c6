/*
 * The employee-data dialog keeps a scrolling grid of kZeilen rows, each with nine boxes, over the
 * record list Zeilen, which is filled from the global employee arrays on load. Form_Load lays out
 * labels, boxes and buttons in twips, moves columns according to the settings, widens the columns
 * to fit the font, and copies in the records. Anzeige_aktualisieren writes records ErsteZeile+1
 * onward into the boxes. When a box is left, its text is normalised and Eingabezeile_speichern
 * writes the row back, which enables Übernehmen (button 6) if the row's change key differs.
 * Übernehmen and OK (button 8) check every record with Plausibilitätsprüfung before
 * Mitarbeiterdaten_aktualisieren runs. A name starting with '>' marks a heading row.
 */
#include "people/frmMitarbeiter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Bildschirm.h"
#include "platform/Cp1252.h"
#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Raster.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "widgets/Fensterhilfen.h"
#include "widgets/LineEditTextfeld.h"

// The help window hook: button 5 and F1 call it with this dialog.
Haken<void(QWidget*)> frmMitarbeiter::hilfe{"frmMitarbeiter::hilfe"};
Haken<QString(QWidget*, const QString&, const QString&, const QString&)> frmMitarbeiter::eingabe{
    "frmMitarbeiter::eingabe"};

namespace {

// The prefix for every procedure name passed to Prozedur in this file.
const QString kFenster = QStringLiteral("frmMitarbeiter - ");

// Only the first character of the global decimal separator is used, and a comma stands in when it
// is empty. Zahlwert parses with it, and Format0 and the vacation checks write and test with it.
QString Trenner() { return gDezimaltrennzeichen.isEmpty() ? QStringLiteral(",") : gDezimaltrennzeichen.left(1); }
// Only the first character of the global date separator is used, and a dot stands in when it is
// empty. The date key filter and Datum_aus_Anzeige rely on this single character.
QString Datumstrenner() { return gDatumstrennzeichen.isEmpty() ? QStringLiteral(".") : gDatumstrennzeichen.left(1); }

// A number typed with the locale's separator; an empty or unreadable text counts 0.
double Zahlwert(const QString& t) {
  QString s = t.trimmed();
  s.replace(Trenner(), QStringLiteral("."));
  bool ok = false;
  const double w = s.toDouble(&ok);
  return ok ? w : 0.0;
}

// VB-like "0.0" and "0": away from zero at the half.
QString Format0(double w, bool eineStelle) {
  if (eineStelle) {
    // The value is rounded to tenths with half away from zero. For 2.25 the product 22.5 rounds to
    // 23, which gives 2.3, shown as "2,3" with a comma separator.
    const double r = std::round(w * 10.0) / 10.0;
    QString s = QString::number(r, 'f', 1);
    // A small negative value such as -0.04 rounds to negative zero. Its text is folded so that it
    // shows as plain zero.
    if (s == u"-0.0") s = QStringLiteral("0.0");
    return s.replace(u'.', Trenner());
  }
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  const long long r = std::llround(w);
  return QString::number(r);
}

// The value k (1 to 5) of a vacation text.
QString Wert(const QString& urlaubsdaten, int k) { return urlaubsdaten.mid(6 * (k - 1), 5); }

// A date box's text as a date; invalid when it is no complete display date. Its year
// is read as the date check reads two digits (from 50 on the last century), so that a
// start before 2000 is refused rather than stored as a year of this century.
QDate Datum_aus_Anzeige(const QString& t) {
  const QString s = Datumstrenner();
  // The text must be exactly eight characters long with the date separator at positions 2 and 5. A
  // four-digit year or a missing separator gives an invalid date, and the checks below then skip
  // the text.
  if (t.size() != 8 || t.mid(2, 1) != s || t.mid(5, 1) != s) return {};
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!t[i].isDigit()) return {};
  // The stored form read back here holds two year digits, then two month digits, then two day
  // digits. Example: "05.03.98" gives year 98, read as 1998, while a year of 49 becomes 2049.
  // QDate returns an invalid date for an impossible day or month.
  const QString stamm = FormatDatumAS(t);
  const int jj = stamm.left(2).toInt();
  return QDate(jj >= 50 ? 1900 + jj : 2000 + jj, stamm.mid(2, 2).toInt(), stamm.mid(4, 2).toInt());
}

// 1 January 2000 in the locale's order with a four-digit year.
QString Untergrenze_Text() { return Datum_lang(QDate(2000, 1, 1), Datumstrenner()); }

// The message used both when a start before 2000 is typed and when the list check finds one. It
// names the lower bound in four-digit form and the first day of the planning year.
QString Von_Datum_zu_früh() {
  return QStringLiteral("'Von-Datum' darf nicht vor dem ") + Untergrenze_Text() +
         QStringLiteral(
             " liegen.\r\rSie brauchen bei 'befristet beschäftigt von' nur ein Datum "
             "einzutragen, wenn der Beschäftigungsbeginn nach dem ") +
         FormatDatumDA(QDate(gPlanungsjahr, 1, 1)) + QStringLiteral(" liegt.");
}

}  // namespace

// A record counts as empty only when all eight of its text fields are empty.
bool Zeilensatz::leer() const {
  return Von.isEmpty() && Bis.isEmpty() && Urlaubsdaten.isEmpty() && Sonderurlaub.isEmpty() && Name.isEmpty() &&
         BenutzerID.isEmpty() && BenutzerIDAlt.isEmpty() && NameAlt.isEmpty();
}

// The change key is every field except NameAlt, concatenated. Eingabezeile_speichern compares the
// key before and after a row is written back to decide whether Übernehmen turns on.
QString Zeilensatz::Änderungskennung() const {
  return Name + Von + Bis + Urlaubsdaten + Sonderurlaub + BenutzerID + BenutzerIDAlt;
}

// Passes the window prefix, kZeilen visible rows and nine columns to Zeilendialog. Form_Load then
// builds the whole window before the constructor returns.
frmMitarbeiter::frmMitarbeiter(QWidget* besitzer) : Zeilendialog(kFenster, kZeilen, 9, besitzer) {
  setObjectName(QStringLiteral("frmMitarbeiter"));
  setModal(true);
  Form_Load();
}

frmMitarbeiter::~frmMitarbeiter() { mFokusfeld = nullptr; }

// Maps a 1-based column (1 name to 9 fourth entitlement, the same order as the spalten table in
// Form_Load) and a screen row to its box. It returns null for a row outside 1..kZeilen or a column
// outside 1..9.
QLineEdit* frmMitarbeiter::Feld(int spalte, int zeile) const {
  if (zeile < 1 || zeile > kZeilen) return nullptr;
  switch (spalte) {
    case 1:
      return txtName[zeile];
    case 2:
      return txtBenutzerID[zeile];
    case 3:
      return txtVonDatum[zeile];
    case 4:
      return txtBisDatum[zeile];
    case 5:
      return txtResturlaub[zeile];
    case 6:
      return txtUrlaub1[zeile];
    case 7:
      return txtUrlaub2[zeile];
    case 8:
      return txtUrlaub3[zeile];
    case 9:
      return txtUrlaub4[zeile];
    default:
      return nullptr;
  }
}

// The remaining-vacation column takes one decimal when decimal entitlements are on or
// gSFUrlaubHalb is positive. It controls the width of column 5, its key filter, its rounding and
// its display.
bool frmMitarbeiter::Dezimal_Rest() const { return Setting(30) > 0 || gSFUrlaubHalb > 0; }

void frmMitarbeiter::Form_Load() {
  Prozedur(kFenster + QStringLiteral("Form_Load"), [&] {
    // Another workstation may have changed the configuration or the list meanwhile.
    CheckKonfigdaten();
    CheckMitarbeiterdaten();
    Stand = Stammdatenstand();

    // Geometry in twips, applied at the end.
    std::map<QWidget*, QRect> lage;
    // Moves a widget's twips rectangle sideways by dx, so a negative dx moves it left.
    const auto links = [&](QWidget* w, int dx) { lage[w].translate(dx, 0); };

    // Index 0 is unused. Labels 9 to 12 get their year texts later, and label 13 is the header of
    // the special-leave column.
    const QString beschriftungen[14] = {QString(),
                                        QStringLiteral("Name Vorname"),
                                        QStringLiteral("Windows-\nBenutzername"),
                                        QStringLiteral("befristet beschäftigt"),
                                        QStringLiteral("von"),
                                        QStringLiteral("bis"),
                                        QStringLiteral("Rest-"),
                                        QStringLiteral("urlaub"),
                                        QStringLiteral("Urlaubsanspruch"),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QStringLiteral("SU")};
    const QRect beschriftungsLage[14] = {QRect(),
                                         QRect(240, 360, 2775, 240),
                                         QRect(3015, 240, 2055, 480),
                                         QRect(5175, 240, 1710, 240),
                                         QRect(5175, 480, 855, 240),
                                         QRect(6030, 480, 855, 240),
                                         QRect(7020, 240, 645, 240),
                                         QRect(7020, 480, 645, 240),
                                         QRect(7680, 240, 1515, 240),
                                         QRect(7635, 480, 525, 240),
                                         QRect(8175, 480, 525, 240),
                                         QRect(8715, 480, 525, 240),
                                         QRect(9255, 480, 525, 240),
                                         QRect(9300, 240, 435, 240)};
    for (int i = 1; i <= 13; ++i) {
      auto* l = new QLabel(beschriftungen[i], this);
      l->setObjectName(QStringLiteral("lblBeschriftung_%1").arg(i));
      // Labels 1, 2, 3 and 8 are left-aligned; all others are centred over their columns.
      l->setAlignment(i == 1 || i == 2 || i == 3 || i == 8 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      lblBeschriftung[i] = l;
      lage[l] = beschriftungsLage[i];
    }

    // Columns: name, user name, from, to, remaining vacation, entitlements 1 to 4.
    struct Spalte {
      const char16_t* name;
      int links, breite, länge;
      std::array<QLineEdit*, kZeilen + 1>* feld;
    };
    const Spalte spalten[10] = {{},
                                {u"txtName", 240, 2775, 40, &txtName},
                                {u"txtBenutzerID", 3015, 2055, 40, &txtBenutzerID},
                                // Room for a four-digit year, shown in two digits once checked.
                                {u"txtVonDatum", 5175, 855, 10, &txtVonDatum},
                                {u"txtBisDatum", 6030, 855, 10, &txtBisDatum},
                                {u"txtResturlaub", 7065, 435, 3, &txtResturlaub},
                                {u"txtUrlaub1", 7680, 435, 3, &txtUrlaub1},
                                {u"txtUrlaub2", 8220, 435, 3, &txtUrlaub2},
                                {u"txtUrlaub3", 8760, 435, 3, &txtUrlaub3},
                                {u"txtUrlaub4", 9300, 435, 3, &txtUrlaub4}};
    // Each created control is passed in order: row by row, column by column, then the remaining
    // parts and the buttons.
    QWidget* vorher = nullptr;
    for (int z = 1; z <= kZeilen; ++z) {
      for (int s = 1; s <= 9; ++s) {
        // Row z sits at z*360+480 twips, so row 1 starts at 840 and row 2 at 1200. Each row is 360
        // twips high.
        auto* e = Zeilenfeld_anlegen(QString::fromUtf16(spalten[s].name), spalten[s].länge, s, z,
                                     QRect(spalten[s].links, z * 360 + 480, spalten[s].breite, 360), lage, vorher);
        e->setFrame(true);
        if (s >= 3) {
          // Number and date boxes take only what their key filter lets through.
          e->setContextMenuPolicy(Qt::NoContextMenu);
          e->setDragEnabled(false);
          e->setAcceptDrops(false);
        }
        (*spalten[s].feld)[z] = e;
      }
      // The row number is copied so that each box's handler keeps its own row.
      const int zeile = z;
      // textChanged also fires on programmatic setText and clear. txtName_Change returns early
      // while mAnzeigen is set, so refilling the grid does not clear rows.
      connect(txtName[z], &QLineEdit::textChanged, this, [this, zeile] { txtName_Change(zeile); });
    }
    Fang_und_Leiste_anlegen(QRect(240, 840, 375, 360), QRect(9900, 840, 255, 7935), lage, vorher);

    // Buttons 3 and 4 have no caption; they get arrow icons and tooltips right below.
    const QString knöpfe[9] = {QString(),
                               QStringLiteral("Zeile &einfügen"),
                               QStringLiteral("Zeile &löschen"),
                               QString(),
                               QString(),
                               QStringLiteral("&Hilfe ..."),
                               QStringLiteral("&Übernehmen"),
                               QStringLiteral("&Abbrechen"),
                               QStringLiteral("&OK")};
    const QRect knopfLage[9] = {QRect(),
                                QRect(10380, 840, 1800, 495),
                                QRect(10380, 1560, 1800, 495),
                                QRect(11040, 2400, 495, 495),
                                QRect(11040, 3120, 495, 495),
                                QRect(10380, 6000, 1800, 495),
                                QRect(10380, 6840, 1800, 495),
                                QRect(10380, 7560, 1800, 495),
                                QRect(10380, 8280, 1800, 495)};
    Knöpfe_anlegen(
        knöpfe, knopfLage, cmdAuswahl, [this](int i) { cmdAuswahl_Click(i); }, lage, vorher);
    cmdAuswahl[3]->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdAuswahl[4]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdAuswahl[3]->setToolTip(QStringLiteral("Zeile nach oben verschieben"));
    cmdAuswahl[4]->setToolTip(QStringLiteral("Zeile nach unten verschieben"));

    // The window's base size in twips. rechtsTeil adds to the width for each column block that is
    // shifted or widened.
    mBreite = 12420;
    mHöhe = 9135;
    // Applies f to the box of one column in every visible row.
    const auto alleZeilen = [&](int spalte, const std::function<void(QLineEdit*)>& f) {
      for (int z = 1; z <= kZeilen; ++z) f(Feld(spalte, z));
    };
    // Moves the scroll bar and buttons 1 to 8 sideways by dx and grows the window width by the
    // same amount.
    const auto rechtsTeil = [&](int dx) {
      links(vsbScrollBar, dx);
      for (int i = 1; i <= 8; ++i) links(cmdAuswahl[i], dx);
      mBreite += dx;
    };

    // Year headers.
    for (int j = 0; j < 4; ++j) {
      const int jahr = gPlanungsjahr + j;
      // A vacation year starting in January shows the plain year. Otherwise it shows two two-digit
      // years: a year ending in 99 gives "99/00" because of the modulo and the zero padding.
      lblBeschriftung[9 + j]->setText(
          gUrlaubsjahrBeginn <= 1
              ? QString::number(jahr)
              : QStringLiteral("%1/%2").arg(jahr % 100, 2, 10, QChar(u'0')).arg((jahr + 1) % 100, 2, 10, QChar(u'0')));
    }

    // Without Windows user names the user-name column goes.
    if (Setting(28) == 1) {
      lblBeschriftung[2]->hide();
      alleZeilen(2, [](QLineEdit* e) { e->hide(); });
      // 2055 is the width of the user-name column. Labels 3 to 12 and columns 3 to 9 move left by
      // that width. Label 13 is left out because it is either hidden or placed relative to label
      // 12 further down.
      for (int i = 3; i <= 12; ++i) links(lblBeschriftung[i], -2055);
      for (int s = 3; s <= 9; ++s) alleZeilen(s, [&](QLineEdit* e) { links(e, -2055); });
      rechtsTeil(-2055);
    }
    // Decimal remaining vacation.
    if (Dezimal_Rest()) {
      // Column 5 grows from 435 to 555 twips, which is 120 more. Labels 8 to 13 and columns 6 to 9
      // therefore move 120 right, and label 7 is aligned with the shifted label 6.
      links(lblBeschriftung[6], 60);
      lage[lblBeschriftung[7]].moveLeft(lage[lblBeschriftung[6]].left());
      for (int i = 8; i <= 13; ++i) links(lblBeschriftung[i], 120);
      alleZeilen(5, [&](QLineEdit* e) {
        lage[e].setWidth(555);
        e->setMaxLength(5);
      });
      for (int s = 6; s <= 9; ++s) alleZeilen(s, [&](QLineEdit* e) { links(e, 120); });
      rechtsTeil(120);
    }
    // Decimal entitlements.
    if (Setting(30) > 0) {
      const bool januar = gUrlaubsjahrBeginn <= 1;
      links(lblBeschriftung[8], januar ? 75 : 45);
      links(lblBeschriftung[9], januar ? 75 : 45);
      links(lblBeschriftung[10], januar ? 195 : 165);
      links(lblBeschriftung[11], januar ? 315 : 285);
      links(lblBeschriftung[12], januar ? 435 : 405);
      links(lblBeschriftung[13], januar ? 435 : 405);
      // Each entitlement box widens by 120 twips and shifts by (s-6)*120: column 6 by 0, 7 by 120,
      // 8 by 240 and 9 by 360. The 360 twips added to the window match the last shift.
      for (int s = 6; s <= 9; ++s)
        alleZeilen(s, [&](QLineEdit* e) {
          lage[e].setWidth(555);
          e->setMaxLength(5);
          links(e, (s - 6) * 120);
        });
      rechtsTeil(360);
    }
    // The tooltip's date is the first day of the vacation year's start month, clamped to 1..12.
    // The year is the planning year, or the next year when gUrlaub1Leer is set. A start month of 4
    // gives the first of April.
    const QDate stand(gPlanungsjahr + (gUrlaub1Leer ? 1 : 0), std::clamp(gUrlaubsjahrBeginn, 1, 12), 1);
    const QString tipp = QStringLiteral("Resturlaub mit Stand ") + FormatDatumDA(stand);
    lblBeschriftung[6]->setToolTip(tipp);
    lblBeschriftung[7]->setToolTip(tipp);
    // The last column edits the special-leave entitlement while special leave is in use.
    if (Setting(33) == 0) {
      lblBeschriftung[13]->hide();
    } else {
      // Column 9 moves 75 twips right. Label 12 is placed over it and shows the year after the
      // planning year, while label 13 ("SU") sits in the header line above label 12.
      alleZeilen(9, [&](QLineEdit* e) { links(e, 75); });
      lage[lblBeschriftung[12]].moveLeft(lage[txtUrlaub4[1]].left() + 15 + (Setting(30) > 0 ? 60 : 0));
      lage[lblBeschriftung[13]].moveLeft(lage[lblBeschriftung[12]].left() - (Setting(30) > 0 ? 0 : 30));
      lblBeschriftung[12]->setText(QString::number(gPlanungsjahr + 1));
      lblBeschriftung[13]->show();
      rechtsTeil(75);
    }
    // The font must be set before the metrics below are measured, or the column scale would be
    // based on the wrong font.
    SetSchriftart(this);
    // The twips layout was drawn for a narrower font than many systems have: the
    // columns widen as much as a full date and the date columns' header need.
    const auto px = [](double twips) { return bildschirm::twipsZuPixel(twips); };
    double sx = 1.0;
    const QFontMetrics datum(txtVonDatum[1]->font());
    // sx becomes the factor by which a date box must grow to fit "88.88.88" plus 12 pixels. If
    // px(855) were 57 and the text 70 pixels wide, sx would be 82/57, about 1.44. A narrower font
    // leaves sx at 1.
    sx = std::max(sx, (datum.horizontalAdvance(QStringLiteral("88.88.88")) + 12.0) / px(855));
    const QFontMetrics kopf(lblBeschriftung[3]->font());
    sx = std::max(sx, (kopf.horizontalAdvance(lblBeschriftung[3]->text()) + 4.0) / px(1710));
    // Only horizontal positions are scaled. Left and right edges are converted separately, so
    // boxes that shared an edge in twips still share it after rounding.
    for (const auto& [w, r] : lage)
      w->setGeometry(px(r.left() * sx), px(r.top()), px((r.left() + r.width()) * sx) - px(r.left() * sx),
                     px(r.height()));
    setFixedSize(px(mBreite * sx), px(mHöhe));
    Enter_wie_Tab(this);
    // Keys, focus changes and clicks of every control pass the window's one filter.
    Ereignisse_verbinden();

    // Row buttons 1 to 4 stay off until a box gets the focus, and Übernehmen stays off until
    // something changes. Colour code 1 is the normal row look.
    for (int i = 1; i <= 4; ++i) cmdAuswahl[i]->setEnabled(false);
    cmdAuswahl[6]->setEnabled(false);
    for (int z = 1; z <= kZeilen; ++z) Farbe_setzen(z, 1);

    // Records from the employee table.
    const int n = Mitarbeiterzeilen();
    // A single entry named "NoNames" means an empty list, so no records are copied and showEvent
    // puts the focus in the first name box.
    const bool keine = n == 1 && gMitarbeiterNamen[1] == u"NoNames";
    // Index 0 stays unused. There are at least 23 record slots, plus a spare one when there are
    // more than 23 records: 5 records give 24 entries, 30 records give 32.
    Zeilen.assign(static_cast<size_t>(n > 23 ? n + 1 : 23) + 1, Zeilensatz{});
    if (!keine) {
      for (int i = 1; i <= n; ++i) {
        Zeilensatz& z = Zeilen[static_cast<size_t>(i)];
        // An entry without a user name is loaded as a heading whose name has a '>' prefix. Only
        // employees get dates, vacation data and a user name, and BenutzerIDAlt keeps the user
        // name as loaded.
        if (gBenutzerIDs[i].isEmpty()) {
          z.Name = z.NameAlt = QStringLiteral(">") + gMitarbeiterNamen[i];
        } else {
          z.Von = gEintrittsdaten[i];
          z.Bis = gAustrittsdaten[i];
          z.Urlaubsdaten = gUrlaubsdaten[i];
          z.Sonderurlaub = gSonderurlaubsanspruch[i];
          z.Name = gMitarbeiterNamen[i];
          z.BenutzerID = z.BenutzerIDAlt = gBenutzerIDs[i];
        }
      }
    }
    {
      // Signals are blocked so that setting the range and value does not run the scroll handling
      // before ErsteZeile is set. The maximum lets the last page end at Obergrenze.
      const QSignalBlocker b(vsbScrollBar);
      vsbScrollBar->setMinimum(0);
      vsbScrollBar->setMaximum(Obergrenze() - kZeilen);
      vsbScrollBar->setPageStep(kZeilen);
      vsbScrollBar->setSingleStep(1);
      vsbScrollBar->setValue(0);
    }
    ErsteZeile = 0;
    Anzeige_aktualisieren();
  });
}

void frmMitarbeiter::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (Mitarbeiterzeilen() == 1 && gMitarbeiterNamen[1] == u"NoNames") txtName[1]->setFocus(Qt::OtherFocusReason);
}

void frmMitarbeiter::Überschrift_formatieren(int zeile) {
  Prozedur(kFenster + QStringLiteral("Überschrift formatieren"), [&] { Farbe_setzen(zeile, 5); });
}

// Example: the stored text "012,5" reads as 12.5 and shows as "12,5" with decimals, or as "13"
// without.
QString frmMitarbeiter::Zahl_anzeigen(const QString& wert, bool dezimal) const {
  return Format0(Zahlwert(wert), dezimal);
}

QStringList frmMitarbeiter::Anzeigetexte(const Zeilensatz& z) const {
  // Ten entries with index 0 unused, matching Feld's column numbers. An empty record gives all
  // empty texts, and a heading gives only its name.
  QStringList t(10);
  if (z.Name.isEmpty()) return t;
  t[1] = z.Name;
  if (z.Überschrift()) return t;
  t[2] = z.BenutzerID;
  // "000000" and "999999" are the stored forms of an open start and an open end, as written by
  // Eingabezeile_speichern. Both show as empty boxes.
  t[3] = z.Von == u"000000" || z.Von.isEmpty() ? QString() : FormatDatumSA(z.Von);
  t[4] = z.Bis == u"999999" || z.Bis.isEmpty() ? QString() : FormatDatumSA(z.Bis);
  t[5] = Zahl_anzeigen(Wert(z.Urlaubsdaten, 1), Dezimal_Rest());
  const bool dez = Setting(30) > 0;
  for (int k = 2; k <= 4; ++k) t[4 + k] = Zahl_anzeigen(Wert(z.Urlaubsdaten, k), dez);
  // Column 9 shows the fifth vacation value, or the special-leave entitlement when special leave
  // is in use.
  t[9] = Zahl_anzeigen(Setting(33) == 0 ? Wert(z.Urlaubsdaten, 5) : z.Sonderurlaub, dez);
  return t;
}

void frmMitarbeiter::Anzeige_aktualisieren() {
  Prozedur(kFenster + QStringLiteral("Anzeige_aktualisieren"), [&] {
    // While this flag is set, txtName_Change ignores the textChanged signals caused by clearing
    // and refilling the boxes.
    mAnzeigen = true;
    for (int k = 1; k <= kZeilen; ++k) {
      for (int s = 1; s <= 9; ++s) Feld(s, k)->clear();
      // The current row keeps colour 9; all other rows return to the normal colour.
      if (Farbe(k) != 9) Farbe_setzen(k, 1);
    }
    txtBlind->clear();
    for (int k = 1; k <= kZeilen; ++k) {
      const int r = ErsteZeile + k;
      if (r > Obergrenze()) break;
      const Zeilensatz& z = Zeilen[static_cast<size_t>(r)];
      // A record without a name leaves its row's boxes empty.
      if (z.Name.isEmpty()) continue;
      const QStringList t = Anzeigetexte(z);
      for (int s = 1; s <= 9; ++s) Feld(s, k)->setText(t[s]);
      if (z.Überschrift() && Farbe(k) != 9) Überschrift_formatieren(k);
    }
    mAnzeigen = false;
    // Once the view is scrolled to the bottom, Eingabezeile_hinzufügen runs after every refresh.
    if (vsbScrollBar->value() == vsbScrollBar->maximum()) Eingabezeile_hinzufügen();
    Mitarbeiteranzahl_anzeigen();
  });
}

void frmMitarbeiter::Eingabezeile_speichern(int k) {
  Prozedur(kFenster + QStringLiteral("Eingabezeile_speichern"), [&] {
    // Screen row k shows record ErsteZeile+k. A row outside the grid or beyond Obergrenze is not
    // written back.
    const int r = ErsteZeile + k;
    if (k < 1 || k > kZeilen || r > Obergrenze()) return;
    Zeilensatz& z = Zeilen[static_cast<size_t>(r)];
    const QString alt = z.Änderungskennung();
    // A heading keeps only its name; every other field is cleared.
    if (txtName[k]->text().startsWith(u'>')) {
      z.Name = txtName[k]->text();
      z.Von.clear();
      z.Bis.clear();
      z.Urlaubsdaten.clear();
      z.Sonderurlaub.clear();
      z.BenutzerID.clear();
    } else {
      // An empty date box is stored as the open-start or open-end form that Anzeigetexte shows as
      // empty.
      z.Von = txtVonDatum[k]->text().isEmpty() ? QStringLiteral("000000") : FormatDatumAS(txtVonDatum[k]->text());
      z.Bis = txtBisDatum[k]->text().isEmpty() ? QStringLiteral("999999") : FormatDatumAS(txtBisDatum[k]->text());
      // Without special leave, column 9 is the fifth vacation value. With special leave, the
      // record keeps its old fifth value and column 9 goes to Sonderurlaub instead.
      const QString fünfter = Setting(33) == 0 ? txtUrlaub4[k]->text() : Wert(z.Urlaubsdaten, 5);
      z.Urlaubsdaten =
          QStringList{BenFormat(txtResturlaub[k]->text()), BenFormat(txtUrlaub1[k]->text()),
                      BenFormat(txtUrlaub2[k]->text()), BenFormat(txtUrlaub3[k]->text()), BenFormat(fünfter)}
              .join(u':');
      z.Sonderurlaub = BenFormat(Setting(33) == 0 ? z.Sonderurlaub : txtUrlaub4[k]->text());
      z.Name = txtName[k]->text();
      // An employee without a user name is keyed by his name. This is the key that
      // Mitarbeiteranzahl_anzeigen counts and that the duplicate check compares.
      z.BenutzerID = txtBenutzerID[k]->text().isEmpty() ? txtName[k]->text() : txtBenutzerID[k]->text();
    }
    QString neu = z.Änderungskennung();
    // Ersetzen swaps the comma in the all-zero form for the locale separator, so the comparison
    // matches the formatted fields.
    const QString standard =
        Ersetzen(QStringLiteral("000000999999000,0:000,0:000,0:000,0:000,0000,0"), QStringLiteral(","), Trenner());
    // A new record that ends up in the all-zero form counts as unchanged, so passing through a
    // blank row does not turn on Übernehmen.
    if (alt.isEmpty() && neu == standard) neu.clear();
    if (neu != alt) cmdAuswahl[6]->setEnabled(true);
  });
}

bool frmMitarbeiter::Zeile_anhängen() {
  // While a row is moved the list keeps its length.
  if (Zeilenmodus == u"verschieben") return false;
  Zeilen.emplace_back();
  return true;
}

void frmMitarbeiter::Mitarbeiteranzahl_anzeigen() {
  int n = 0;
  // Headings have an empty BenutzerID, so only employees are counted in the title.
  for (int r = 1; r <= Obergrenze(); ++r)
    if (!Zeilen[static_cast<size_t>(r)].BenutzerID.isEmpty()) ++n;
  setWindowTitle(QStringLiteral("Velkora - Mitarbeiterdaten - %1 Mitarbeiter").arg(n));
}

void frmMitarbeiter::txtName_Change(int zeile) {
  if (mAnzeigen) return;
  Prozedur(kFenster + QStringLiteral("txtName_Change"), [&] {
    // Typing '>' as the first character of a name turns the row into a heading and empties its
    // other eight boxes at once.
    if (txtName[zeile]->text().startsWith(u'>'))
      for (int s = 2; s <= 9; ++s) Feld(s, zeile)->clear();
    // Typing a name in the last visible row while scrolled to the bottom adds an input row.
    if (zeile == kZeilen && vsbScrollBar->value() == vsbScrollBar->maximum()) Eingabezeile_hinzufügen();
  });
}

void frmMitarbeiter::Zeile_abwählen(int zeile) {
  Farbe_setzen(zeile, 1);
  // A heading gets its heading colour back once the row is no longer current.
  if (txtName[zeile]->text().startsWith(u'>')) Überschrift_formatieren(zeile);
}

void frmMitarbeiter::TextBox_GotFocus(int zeile) {
  Prozedur(kFenster + QStringLiteral("TextBox_GotFocus"), [&] {
    // Exactly one row is current, also when the focus came back without leaving a box
    // (a search sets it while the window waits to be active again).
    for (int k = 1; k <= kZeilen; ++k)
      if (k != zeile && Farbe(k) == 9) Zeile_abwählen(k);
    // Colour 9 marks the current row, which eventFilter and Anzeige_aktualisieren leave alone.
    Farbe_setzen(zeile, 9);
    Text_markieren();
    // Insert, delete, up and down are enabled here. eventFilter disables them again when the focus
    // goes to buttons 5 to 8.
    for (int i = 1; i <= 4; ++i) cmdAuswahl[i]->setEnabled(true);
  });
}

void frmMitarbeiter::TextBox_LostFocus(int spalte, int zeile) {
  Prozedur(kFenster + QStringLiteral("TextBox_LostFocus"), [&] {
    Zeile_abwählen(zeile);
    QLineEdit* e = Feld(spalte, zeile);
    QString t = e->text();
    const QString sep = Trenner();
    if (spalte <= 2) {
      t = t.trimmed();
    } else if (spalte == 5) {
      // A lone '-' or a minus anywhere but first becomes 0, since the key filter lets '-' into
      // column 5 at any position.
      if (t == u"-" || t.indexOf(u'-', 1) > 0) t = QStringLiteral("0");
      if (Dezimal_Rest()) {
        // With decimals, a lone separator, "-" followed by the separator, or two separators become
        // 0. Any other text is rounded to one decimal: "2,25" becomes "2,3" and ",5" becomes
        // "0,5".
        if (t == QStringLiteral("-") + sep || t == sep || t.count(sep) >= 2) t = QStringLiteral("0");
        if (!t.isEmpty()) t = Format0(Zahlwert(t), true);
      }
    } else if (spalte >= 6 && Setting(30) >= 1) {
      // Entitlement columns get the same rounding when decimals are on. They need no minus
      // handling because their key filter lets no '-' through.
      if (t == sep || t.count(sep) >= 2) t = QStringLiteral("0");
      if (!t.isEmpty()) t = Format0(Zahlwert(t), true);
    }
    if (t != e->text()) {
      const bool a = mAnzeigen;
      e->setText(t);
      mAnzeigen = a;
    }
    // The row is written back on every leave of a box. A change of name or user name can change
    // the employee count in the title.
    Eingabezeile_speichern(zeile);
    if (spalte <= 2) Mitarbeiteranzahl_anzeigen();
    AktuelleZeile = zeile;
  });
}

bool frmMitarbeiter::Datum_prüfen(QLineEdit* feld) {
  // CheckDatum may rewrite the box. The code reads the box afterwards as the two-digit display
  // form, and ablehnen puts back the text as typed.
  LineEditTextfeld t(feld);
  const QString getippt = feld->text();
  QDate gelesen;
  const bool gültig = CheckDatum(t, false, &gelesen);
  const auto ablehnen = [&](const QString& meldung) {
    // The flag lets eventFilter close the dialog when the Abbrechen button loses the focus while
    // this refusal is pending.
    gDatumsprüfungOffen = true;  // as after a date the check refused itself
    feld->setText(getippt);
    Meldung(meldung);
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
    return false;
  };
  // A start typed with a year before 2000 gets the message of the list check.
  if (!gültig && Position(feld).first == 3 && gelesen.isValid() && gelesen.year() < 2000)
    return ablehnen(Von_Datum_zu_früh());
  // Any other invalid entry goes through CheckDatum a second time with true, and that call's
  // result is returned.
  if (!gültig) return CheckDatum(t, true);
  // The box shows two digits of the year, read back from 50 on as the last century:
  // a four-digit year the box cannot show again is refused, not turned into another.
  const QDate angezeigt = Datum_aus_Anzeige(feld->text());
  // Example: "01.01.2060" displays as "01.01.60", which reads back as 1960. The years differ, so
  // the date is refused instead of silently becoming 1960.
  if (angezeigt.isValid() && angezeigt.year() != gelesen.year())
    return ablehnen(QStringLiteral("Datumseingabe nicht plausibel"));
  return true;
}

bool frmMitarbeiter::Feld_gültig(QLineEdit* feld) {
  const auto [spalte, zeile] = Position(feld);
  // Only the two date columns can be refused; every other box counts as valid.
  if (spalte != 3 && spalte != 4) return true;
  return Datum_prüfen(feld);
}

void frmMitarbeiter::Feld_verlassen(QLineEdit* feld, QWidget* neu) {
  const auto [spalte, zeile] = Position(feld);
  if (spalte == 3 || spalte == 4) {
    // Cancelling leaves an unconfirmed date alone.
    if (neu == cmdAuswahl[7]) return;
    // A refused date keeps the focus, and the early return skips TextBox_LostFocus, so the row is
    // not written back.
    if (!Datum_prüfen(feld)) {
      feld->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  TextBox_LostFocus(spalte, zeile);
}

void frmMitarbeiter::Seite_zeigen(int datensatz) {
  // The record is shown in screen row 11 when the clamp allows. For record 40, ErsteZeile becomes
  // 29, so record 40 is row 40 - 29 = 11.
  const int erste = std::clamp(datensatz - 11, 0, vsbScrollBar->maximum());
  if (erste == ErsteZeile) return;
  ErsteZeile = erste;
  Wert_setzen(erste);
  Anzeige_aktualisieren();
}

bool frmMitarbeiter::Plausibilitätsprüfung(bool alleDatensätze) {
  return Prozedur(kFenster + QStringLiteral("Plausibilitätsprüfung"), [&] {
    // The texts to check, per record: the boxes for the rows in view, the display
    // form of the record for the others.
    const int erster = alleDatensätze ? 1 : ErsteZeile + 1;
    const int letzter = alleDatensätze ? Obergrenze() : std::min(ErsteZeile + kZeilen, Obergrenze());
    std::vector<QStringList> texte;
    // The texts are collected before any message scrolls the view. Rows in view come from the
    // boxes, which may hold entries not yet written back.
    texte.reserve(static_cast<size_t>(std::max(0, letzter - erster + 1)));
    for (int r = erster; r <= letzter; ++r) {
      const int k = r - ErsteZeile;
      if (k >= 1 && k <= kZeilen) {
        QStringList t(10);
        for (int s = 1; s <= 9; ++s) t[s] = Feld(s, k)->text();
        texte.push_back(t);
      } else {
        texte.push_back(Anzeigetexte(Zeilen[static_cast<size_t>(r)]));
      }
    }
    const auto text = [&](int r, int s) -> const QString& { return texte[static_cast<size_t>(r - erster)][s]; };
    const auto melden = [&](int r, int s, const QString& meldung) {
      // A record out of view is scrolled into view first. The focus then goes to its box at the
      // new ErsteZeile.
      if (r - ErsteZeile < 1 || r - ErsteZeile > kZeilen) Seite_zeigen(r);
      Meldung(meldung);
      Feld(s, r - ErsteZeile)->setFocus(Qt::OtherFocusReason);
      return false;
    };

    // Characters that would break the line in the file, and a user name that would
    // read as a heading.
    for (int r = erster; r <= letzter; ++r)
      for (int s = 1; s <= 9; ++s) {
        const QString& t = text(r, s);
        // A ':' or '|' is refused in any box, and so is a user name starting with '>' or any text
        // cp1252::eingabeZulässig does not allow.
        if (t.contains(u':') || t.contains(u'|') || (s == 2 && t.startsWith(u'>')) || !cp1252::eingabeZulässig(t))
          return melden(r, s, QString::fromUtf16(cp1252::kUnzulässigesSonderzeichen));
      }
    // Headings carry only their text; an employee needs a name.
    for (int r = erster; r <= letzter; ++r) {
      bool andere = false;
      for (int s = 2; s <= 9; ++s) andere = andere || !text(r, s).isEmpty();
      if (!andere) continue;
      if (text(r, 1).startsWith(u'>'))
        return melden(
            r, 1, QStringLiteral("Zeile als Überschrift gekennzeichnet, restliche Felder der Zeile müssen leer sein"));
      if (text(r, 1).isEmpty()) return melden(r, 1, QStringLiteral("Bitte Name und Vorname eingeben"));
    }
    // A user name (or the name of an employee without one) only once in the list.
    for (int r = erster; r <= letzter; ++r) {
      if (text(r, 1).startsWith(u'>')) continue;
      // The key is compared case-insensitively with the stored BenutzerID of every record. A
      // record written back already counts itself once, so only a second match is reported.
      const QString schlüssel = (text(r, 2).isEmpty() ? text(r, 1) : text(r, 2)).toLower();
      int anzahl = 0;
      for (int i = 1; i <= Obergrenze(); ++i) {
        const QString& b = Zeilen[static_cast<size_t>(i)].BenutzerID;
        if (!b.isEmpty() && b.toLower() == schlüssel) ++anzahl;
        if (anzahl > 1) break;
      }
      if (anzahl > 1) {
        if (!text(r, 2).isEmpty())
          return melden(r, 2,
                        QStringLiteral("Benutzername '") + text(r, 2) + QStringLiteral("' ist doppelt vorhanden"));
        return melden(r, 1, QStringLiteral("Name '") + text(r, 1) + QStringLiteral("' ist doppelt vorhanden"));
      }
    }
    // Employment dates.
    const QDate untergrenze(2000, 1, 1);
    for (int r = erster; r <= letzter; ++r) {
      // Texts that are not a complete display date give an invalid date, and the comparisons below
      // skip them.
      const QDate von = text(r, 3).isEmpty() ? QDate() : Datum_aus_Anzeige(text(r, 3));
      const QDate bis = text(r, 4).isEmpty() ? QDate() : Datum_aus_Anzeige(text(r, 4));
      if (von.isValid() && untergrenze.daysTo(von) < 0) return melden(r, 3, Von_Datum_zu_früh());
      if (von.isValid() && bis.isValid() && von.daysTo(bis) < 0)
        return melden(r, 3, QStringLiteral("'Von-Datum' ist größer als 'Bis-Datum'"));
      // An end before 2000 would be stored as the same day a century later.
      if (bis.isValid() && untergrenze.daysTo(bis) < 0)
        return melden(r, 4, QStringLiteral("Datumseingabe nicht plausibel"));
    }
    // Vacation numbers.
    const QString sep = Trenner();
    for (int r = erster; r <= letzter; ++r)
      for (int s = 5; s <= 9; ++s) {
        const QString& t = text(r, s);
        const double w = Zahlwert(t);
        // Values must lie strictly between -100 and 1000; unreadable text counts as 0 and passes.
        if (w >= 1000 || w <= -100) return melden(r, s, QStringLiteral("Unzulässige Eingabe"));
        // When Setting(30) is at most 1, a decimal must end in separator-0 or separator-5: "2,5"
        // passes and "2,3" is refused.
        if (Setting(30) <= 1 && t.contains(sep) && t.right(2) != sep + u'0' && t.right(2) != sep + u'5')
          return melden(
              r, s,
              QStringLiteral("Urlaub muss auf ") + sep + QStringLiteral("0 oder ") + sep + QStringLiteral("5 enden"));
      }
    return true;
  });
}

void frmMitarbeiter::cmdAuswahl_Click(int index) {
  Prozedur(kFenster + QStringLiteral("cmdAuswahl_Click"), [&] {
    // A click leaves the box first, as the mouse does.
    if ((index == 6 || index == 8) && mFokusfeld) {
      cmdAuswahl[index]->setFocus(Qt::OtherFocusReason);
      if (mFokusfeld) return;
    }
    switch (index) {
      case 1:
        Zeile_einfügen();
        break;
      case 2:
        Zeile_löschen();
        break;
      case 3:
        Zeile_verschieben(QStringLiteral("auf"));
        break;
      case 4:
        Zeile_verschieben(QStringLiteral("ab"));
        break;
      case 5:
        hilfe(this);
        break;
      case 6:
        // Übernehmen keeps the dialog open when saving succeeds. If saving fails and Veraltet is
        // set, the dialog closes.
        if (Plausibilitätsprüfung(true) && !Mitarbeiterdaten_aktualisieren(*this) && Veraltet) reject();
        break;
      case 7:
        reject();
        break;
      case 8:
        // OK closes with accept only after both the check and the save succeed. A failure with
        // Veraltet set closes with reject; any other failure keeps the dialog open.
        if (Plausibilitätsprüfung(true) && Mitarbeiterdaten_aktualisieren(*this))
          accept();
        else if (Veraltet)
          reject();
        break;
      default:
        break;
    }
  });
}

bool frmMitarbeiter::Taste_gefiltert(int spalte, QLineEdit* feld, QKeyEvent* k) {
  const QString t = k->text();
  // Keys without text, such as the arrows and Delete, are never filtered. True means the key is
  // swallowed.
  if (t.isEmpty()) return false;
  switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
      return false;
    default:
      break;
  }
  // Selecting and copying the text is no input; pasting would pass the filter.
  if (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy)) return false;
  const QChar c = t[0];
  if (spalte == 3 || spalte == 4) {
    // Date boxes accept ASCII digits and the date separator. A comma is swallowed and the date
    // separator is inserted in its place.
    if (c.isDigit() && c.unicode() < 128) return false;
    if (QString(c) == Datumstrenner()) return false;
    if (c == u',') feld->insert(Datumstrenner());
    return true;
  }
  const QString sep = Trenner();
  if (spalte == 5) {
    // Column 5 accepts digits and '-', plus the decimal separator only when it takes decimals.
    if (QStringLiteral("-1234567890").contains(c)) return false;
    return !(Dezimal_Rest() && QString(c) == sep);
  }
  // Entitlement columns accept digits, plus the separator when decimal entitlements are on.
  if (QStringLiteral("1234567890").contains(c)) return false;
  return !(Setting(30) >= 1 && QString(c) == sep);
}

bool frmMitarbeiter::Form_KeyDown(QKeyEvent* k) {
  return Prozedur(kFenster + QStringLiteral("Form_KeyDown"), [&] {
    // Only Ctrl, Shift and Alt are compared, so strg means Ctrl alone: Ctrl+Shift+Home is not
    // treated as Ctrl+Home.
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool strg = mods == Qt::ControlModifier;
    const int v = vsbScrollBar->value(), max = vsbScrollBar->maximum();
    switch (k->key()) {
      case Qt::Key_F1:
        hilfe(this);
        return true;
      case Qt::Key_F3:
        Mitarbeiter_suchen_L(false, false);
        return true;
      case Qt::Key_F4:
        Mitarbeiter_suchen_L(true, true);
        return true;
      case Qt::Key_F:
        if (!strg) break;
        Mitarbeiter_suchen_L(true, false);
        return true;
      case Qt::Key_PageUp:
        // Paging moves by kZeilen records and stops at 0 or at the scroll bar's maximum.
        vsbScrollBar->setValue(v >= kZeilen ? v - kZeilen : 0);
        return true;
      case Qt::Key_PageDown:
        vsbScrollBar->setValue(max >= v + kZeilen ? v + kZeilen : max);
        return true;
      case Qt::Key_Home:
        if (!strg) break;
        vsbScrollBar->setValue(0);
        return true;
      case Qt::Key_End:
        if (!strg) break;
        vsbScrollBar->setValue(max);
        return true;
      default:
        if (Pfeiltaste(k)) return true;
        break;
    }
    // A key that changes a box's text makes the list changed.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      const QString t = k->text();
      const bool ändert = k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && !e->text().isEmpty()) ||
                          (!t.isEmpty() && t[0] > u' ' && !(mods & Qt::ControlModifier));
      if (ändert) cmdAuswahl[6]->setEnabled(true);
    }
    return false;
  });
}

bool frmMitarbeiter::Taste(QWidget* w, QKeyEvent* k) {
  // Window keys come first; a key they handle never reaches the column filter.
  if (Form_KeyDown(k)) return true;
  const auto [spalte, zeile] = Position(w);
  if (spalte >= 3) return Taste_gefiltert(spalte, static_cast<QLineEdit*>(w), k);
  return false;
}

bool frmMitarbeiter::eventFilter(QObject* ziel, QEvent* e) {
  QWidget* w = Fensterelement(ziel);
  if (!w) return false;
  switch (e->type()) {
    case QEvent::FocusIn:
      // Focus entering buttons 5 to 8 disables the row buttons 1 to 4 again.
      for (int i = 5; i <= 8; ++i)
        if (w == cmdAuswahl[i])
          for (int j = 1; j <= 4; ++j) cmdAuswahl[j]->setEnabled(false);
      break;
    case QEvent::FocusOut: {
      const auto* f = static_cast<QFocusEvent*>(e);
      // Losing the focus to another window or to a popup does not count as leaving the control.
      if (f->reason() == Qt::ActiveWindowFocusReason || f->reason() == Qt::PopupFocusReason) break;
      // When the Abbrechen button loses the focus while a refused date is pending, the flag is
      // reset and the dialog closes.
      if (w == cmdAuswahl[7] && gDatumsprüfungOffen) {
        gDatumsprüfungOffen = false;
        reject();
        return false;
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      const auto [spalte, zeile] = Position(w);
      // A double-click in columns 7 to 9 calls Zelle_aus_Vorjahr_übernehmen for that box.
      if (spalte >= 7) Zelle_aus_Vorjahr_übernehmen(static_cast<QLineEdit*>(w));
      return false;
    }
    case QEvent::MouseButtonPress: {
      for (int i = 10; i <= 12; ++i) {
        if (w != lblBeschriftung[i]) continue;
        const auto mods =
            static_cast<QMouseEvent*>(e)->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Ctrl+Alt with no Shift on year labels 10 and 11, or on label 12 unless Setting(33) is 1,
        // calls Urlaub_aus_Vorjahr_übernehmen.
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && (i < 12 || Setting(33) != 1))
          Urlaub_aus_Vorjahr_übernehmen(i);
      }
      return false;
    }
    default:
      break;
  }
  return Zeilendialog::eventFilter(ziel, e);
}

// The dialog lives on the stack: exec blocks until accept or reject, and the dialog is destroyed
// when this function returns.
void Mitarbeiter_bearbeiten(QWidget* besitzer) {
  frmMitarbeiter f(besitzer);
  f.exec();
}
