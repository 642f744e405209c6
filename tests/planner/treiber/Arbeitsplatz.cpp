// One workstation of the end-to-end tests: starts the program as velkora does (the
// same wiring and start sequence, offscreen) and then works its main window as a user
// would, by commands read from stdin, one answer line each:
//
//   velkora_arbeitsplatz DATA_FOLDER PROGRAM_FOLDER DATE(ddmmyy) [SWITCH ...]
//
// Further switches ("/lookback") are added to the command line.
//
// The user name and the temporary folder come from USERNAME and TEMP. Prompts are
// answered by a script (messages OK, questions Yes) and collected for "prompts".
// A fatal stop after the start ends the process with its exit code and no answer; it
// writes the last prompt it showed (its message, CR as blank) to stderr as the line
// "Programmende: TEXT", after every prompt of the run as "Meldung: TEXT", so that a
// test can tell why the workstation ended.
//
//   row USER           -> "ok ROW" of the employee's grid row (0: none)
//   mark ROW DAY1 DAY2 -> drags the mouse over the grid; "ok ROW ROWSEL COL COLSEL HIGHLIGHT"
//   button N           -> clicks code button N; "ok"
//   month N            -> clicks month tab N (1 = January); "ok yymm" of the month shown
//   year N             -> clicks year tab N (1 = the planning year); "ok yymm" of the month shown
//   tick               -> one event of the polling timer; "ok COUNTER"
//   enter N            -> runs the entry of button N on the marking, as every path
//                         into an entry does (also when the button is hidden); "ok"
//   dblclick ROW DAY   -> double click on a day cell; "ok"
//   title              -> "ok CAPTION" of the main window
//   buttons            -> "ok " and the captions of the code buttons shown, "|" between them
//   bar                -> "ok " and the code buttons shown as the user sees them: each
//                         caption and its style (colours), "|" between them
//   table              -> "ok " and the stored button table: each button's letter,
//                         background colour, text colour, administrators-only flag and
//                         caption, "|" between them
//   cell ROW DAY       -> "ok TEXT" (the cell's text, "-" for an empty cell)
//   undo / redo        -> Ctrl+Z or Ctrl+Y on the month grid; "ok"
//   grid               -> "ok " and the month grid as shown: sizes, every cell's text,
//                         colours and weight, and the calendar-week labels
//   firstgrid          -> "ok " and the same, as it was when the grid was first painted
//   resize W H         -> resizes the main window (the toolkit keeps it at its minimum); "ok W H"
//   shot PATH          -> saves a picture of the main window; "ok"
//   beeps              -> "ok N" of the beeps so far (messages beep too)
//   prompts            -> "ok " and the prompt texts since the last call, " | " between them
//   await PATH         -> "waiting", then "go" once PATH exists (to act together)
//   codemove A B       -> moves code button A to the place of button B, as the settings
//                         topic "Schaltflächen-Anordnung ändern" does; "ok"
//   codedelete N       -> deletes code button N in the code-button editor and saves
//                         (the check first, its questions answered Yes); "ok"
//   codeadd L RGB TEXT -> adds code button L (background colour RGB in hex, caption
//                         TEXT, blanks included) after the last in the editor and saves; "ok"
//   codeedit N WHAT V  -> in the code-button editor, changes one thing of button N and
//                         saves (the check first, its questions answered Yes): WHAT is
//                         "letter", "back" or "fore" (a colour in hex), "admin" (0 or 1)
//                         or "caption" (V is the rest of the line, blanks included); "ok"
//   copy ROW DAY1 DAY2 -> marks the days and copies them (Ctrl and a right click); "ok"
//   paste ROW DAY      -> pastes at the cell (Shift and a right click); "ok"
//   range N DAY1 DAY2 PATH -> clicks code button N with nothing marked; in the range
//                         dialog that opens types the days, answers "waiting", and
//                         once PATH exists clicks OK; then "ok"
//   restore PATH       -> restores the data folder from the backup PATH (the rest of
//                         the line, blanks included); "ok"
//   rename OLD NEW     -> in the employee editor, types NEW over the user name OLD and
//                         applies; "ok" ("error no user OLD" when no row shows it)
//   employeename USER NEW -> in the employee editor, types NEW over the name of USER's
//                         row and applies; "ok kept" when the editor still shows NEW,
//                         "ok reset" when not, "ok closed" when the editor closed
//   settingsok         -> in the settings, switches the topic "Schaltflächen anzeigen"
//                         to its other option and clicks OK; "ok open" or "ok closed"
//   permok             -> in the display permissions, ticks the first box that can be
//                         ticked for the first group and clicks OK; "ok open" or "ok closed"
//   open WHAT          -> opens a dialog and makes its change, without its OK yet:
//                         WHAT is "settings" (the topic "Schaltflächen anzeigen" to its
//                         other option), "colours RRGGBB" (the first colour to #RRGGBB) or
//                         "holidays" (the second holiday definition ticked the other
//                         way); "ok"
//   confirm            -> clicks OK in the dialog "open" left open; "ok closed" (and
//                         the settings as this workstation holds them then) or "ok open"
//   quit               -> closes the main window; "bye"
//
// The steps on the whole data folder (codemove, codedelete, restore, rename) and the
// dialogs' OKs (settingsok, permok) run with VELKORA_TOT_ZAEHLEN set, so that the fault module (VELKORA_TOT_GESCHALTET)
// counts the file changes of the step alone.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "config/Schaltflaechen_speichern.h"
#include "config/Schaltflaechenverschiebung.h"
#include "config/frmEinstellungen.h"
#include "config/frmFarbeinstellungen.h"
#include "config/frmFeiertage.h"
#include "launch/Programmstart.h"
#include "people/frmAnzeigeberechtigungen.h"
#include "people/frmMitarbeiter.h"
#include "planner/Aenderungspruefung.h"
#include "planner/Datenexport.h"
#include "planner/Eingabe.h"
#include "planner/Programm.h"
#include "planner/frmEingabe.h"
#include "planner/frmVelkora.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Umgebung.h"
#include "startup/Start.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Velkoraini.h"
#include "widgets/Rasteransicht.h"

namespace {

// The month grid and the calendar-week strip as the user sees them, in one line.
QString Rasterabzug(const frmVelkora& f) {
  const Raster& g = f.msgFlexGrid->raster();
  QStringList teile;
  teile << QStringLiteral("%1x%2").arg(g.Rows()).arg(g.Cols());
  QStringList breiten;
  for (int c = 0; c < g.Cols(); ++c) breiten << QString::number(g.ColWidth(c));
  teile << breiten.join(u',');
  for (int r = 0; r < g.Rows(); ++r) {
    QStringList zellen{QString::number(g.RowHeight(r))};
    for (int c = 0; c < g.Cols(); ++c)
      zellen << QStringLiteral("%1/%2/%3/%4")
                    .arg(QString(g.TextMatrix(r, c)).replace(u'\r', QStringLiteral("\\r")))
                    .arg(g.Vordergrund(r, c))
                    .arg(g.Hintergrund(r, c))
                    .arg(g.CellFontBold(r, c) ? 1 : 0);
    teile << zellen.join(u',');
  }
  const Raster& kw = f.msgFlexKaWo->raster();
  QStringList wochen{f.msgFlexKaWo->isHidden() ? QStringLiteral("KW hidden") : QStringLiteral("KW")};
  for (int c = 0; c < kw.Cols(); ++c) wochen << kw.TextMatrix(0, c);
  teile << wochen.join(u',');
  return teile.join(QStringLiteral(" | "));
}

// Keeps the grid as it was at its first paint.
class Erstes_Bild : public QObject {
 public:
  Erstes_Bild(frmVelkora& f) : QObject(&f), mF(f) { f.msgFlexGrid->viewport()->installEventFilter(this); }
  QString abzug;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && abzug.isEmpty()) abzug = Rasterabzug(mF);
    return QObject::eventFilter(o, e);
  }

 private:
  frmVelkora& mF;
};

// The code-button editor holding the stored table, with one row emptied: what a user
// leaves after clearing that row's letter and caption; or with a row filled in after
// the last button.
class Knopfeditor_ohne_Zeile : public Knopfeditor {
 public:
  explicit Knopfeditor_ohne_Zeile(int leer, const Knopfzeile& neu = {}) : mLeer(leer), mNeu(neu) {
    mBreitenCode = SettingStr(48, 1);
    if (mBreitenCode.isEmpty()) mBreitenCode = QStringLiteral("0");
  }
  Knopfzeile zeile(int r) const override {
    if (r == Schaltflächen_Anzahl()) return mNeu;
    if (r == mLeer || r < 1 || r >= Schaltflächen_Anzahl()) return Knopfzeile();
    return Gespeicherte_Knopfzeile(r);
  }
  bool ersteSeiteSichtbar() const override { return true; }
  void seiteZeigen(bool) override {}
  void fokusBuchstabe(int) override {}
  void fokusText(int) override {}
  void zeileZurücksetzen(int) override {}
  QString breitenCode() const override { return mBreitenCode; }
  int breite() const override {
    return mBreitenCode == u"0" ? gSFBreite : 1800 + 30 * (mBreitenCode.toInt(nullptr, 16) - 1);
  }

 private:
  int mLeer;
  Knopfzeile mNeu;
  QString mBreitenCode;
};

// The code-button editor holding the stored table with one row changed.
class Knopfeditor_mit_Zeile : public Knopfeditor_ohne_Zeile {
 public:
  Knopfeditor_mit_Zeile(int r, const Knopfzeile& zeile) : Knopfeditor_ohne_Zeile(0), mR(r), mZeile(zeile) {}
  Knopfzeile zeile(int r) const override { return r == mR ? mZeile : Knopfeditor_ohne_Zeile::zeile(r); }

 private:
  int mR;
  Knopfzeile mZeile;
};

// Runs a step on the whole data folder with the fault module's count on.
template <class F>
auto gezählt(F&& schritt) {
  qputenv("VELKORA_TOT_ZAEHLEN", "1");
  auto r = schritt();
  qunsetenv("VELKORA_TOT_ZAEHLEN");
  return r;
}

void antworten(const QString& text) {
  std::fprintf(stdout, "%s\n", text.toUtf8().constData());
  std::fflush(stdout);
}

class Arbeitsplatz {
 public:
  Arbeitsplatz(frmVelkora& f, dialoge::Skript& skript, const Erstes_Bild& erstes)
      : mF(f), mSkript(skript), mErstes(erstes) {}

  // Runs one command; false after "quit".
  bool ausführen(const QString& zeile) {
    const QStringList w = zeile.split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty()) return true;
    const QString befehl = w[0];
    const auto zahl = [&](int i) { return i < w.size() ? w[i].toInt() : -1; };
    Raster& g = mF.msgFlexGrid->raster();
    if (befehl == u"row" && w.size() == 2) {
      int gefunden = 0;
      for (int r = 1; r < g.Rows() && gefunden == 0; ++r)
        if (g.TextMatrix(r, 32).compare(w[1], Qt::CaseInsensitive) == 0) gefunden = r;
      antworten(QStringLiteral("ok %1").arg(gefunden));
    } else if (befehl == u"mark" && w.size() == 4) {
      ziehen(zahl(1), zahl(2), zahl(3));
      antworten(QStringLiteral("ok %1 %2 %3 %4 %5")
                    .arg(g.Row())
                    .arg(g.RowSel())
                    .arg(g.Col())
                    .arg(g.ColSel())
                    .arg(g.HighLight()));
    } else if (befehl == u"button" && w.size() == 2) {
      const int n = zahl(1);
      if (n < 1 || n > 25 || !mF.cmdAuswahl[n]->isVisible()) {
        antworten(QStringLiteral("error no button %1").arg(n));
      } else {
        QTest::mouseClick(mF.cmdAuswahl[n], Qt::LeftButton);
        antworten(QStringLiteral("ok"));
      }
    } else if (befehl == u"month" && w.size() == 2) {
      const int i = zahl(1) - 1;
      if (i < 0 || i >= mF.tabMonate->count()) {
        antworten(QStringLiteral("error no month tab ") + w[1]);
      } else {
        QTest::mouseClick(mF.tabMonate, Qt::LeftButton, {}, mF.tabMonate->tabRect(i).center());
        antworten(QStringLiteral("ok ") + gMonatsschlüssel);
      }
    } else if (befehl == u"year" && w.size() == 2) {
      const int i = zahl(1) - 1;
      if (i < 0 || i >= mF.tabJahre->count() || !mF.tabJahre->isTabEnabled(i)) {
        antworten(QStringLiteral("error no year tab ") + w[1]);
      } else {
        QTest::mouseClick(mF.tabJahre, Qt::LeftButton, {}, mF.tabJahre->tabRect(i).center());
        antworten(QStringLiteral("ok ") + gMonatsschlüssel);
      }
    } else if (befehl == u"tick") {
      mF.änderungsprüfung().tmrTimer1_Timer();
      antworten(QStringLiteral("ok %1").arg(mF.änderungsprüfung().zähler()));
    } else if (befehl == u"enter" && w.size() == 2) {
      Tabellenzeile_ändern(zahl(1));
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"dblclick" && w.size() == 3) {
      const QPoint p = punkt(zahl(1), zahl(2));
      bewegen(p, Qt::NoButton);
      QTest::mouseDClick(vp(), Qt::LeftButton, {}, p);
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"buttons") {
      QStringList texte;
      for (int i = 1; i <= 25; ++i)
        if (!mF.cmdAuswahl[i]->isHidden()) texte << mF.cmdAuswahl[i]->text();
      antworten(QStringLiteral("ok ") + texte.join(u'|'));
    } else if (befehl == u"bar") {
      QStringList knöpfe;
      for (int i = 1; i <= 25; ++i)
        if (!mF.cmdAuswahl[i]->isHidden()) knöpfe << mF.cmdAuswahl[i]->text() + u' ' + mF.cmdAuswahl[i]->styleSheet();
      antworten(QStringLiteral("ok ") + knöpfe.join(u'|'));
    } else if (befehl == u"table") {
      QStringList knöpfe;
      for (int i = 1; i <= Schaltflächen_Anzahl(); ++i)
        knöpfe << QStringLiteral("%1:%2:%3:%4:%5")
                      .arg(gSFKennbuchstaben.value(i))
                      .arg(gSFHintergrundfarben.value(i), 0, 16)
                      .arg(gSFTextfarben.value(i), 0, 16)
                      .arg(gSFNurAdmins.value(i))
                      .arg(gSFTexte.value(i));
      antworten(QStringLiteral("ok ") + knöpfe.join(u'|'));
    } else if (befehl == u"title") {
      antworten(QStringLiteral("ok ") + mF.windowTitle());
    } else if (befehl == u"cell" && w.size() == 3) {
      const QString t = g.TextMatrix(zahl(1), zahl(2));
      antworten(QStringLiteral("ok ") + (t.isEmpty() ? QStringLiteral("-") : t));
    } else if (befehl == u"undo" || befehl == u"redo") {
      QTest::keyClick(mF.msgFlexGrid, befehl == u"undo" ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"grid") {
      antworten(QStringLiteral("ok ") + Rasterabzug(mF));
    } else if (befehl == u"firstgrid") {
      antworten(mErstes.abzug.isEmpty() ? QStringLiteral("error not painted yet")
                                        : QStringLiteral("ok ") + mErstes.abzug);
    } else if (befehl == u"resize" && w.size() == 3) {
      mF.resize(zahl(1), zahl(2));
      QApplication::processEvents();
      antworten(QStringLiteral("ok %1 %2").arg(mF.width()).arg(mF.height()));
    } else if (befehl == u"shot" && w.size() == 2) {
      antworten(mF.grab().save(w[1]) ? QStringLiteral("ok") : QStringLiteral("error not saved: ") + w[1]);
    } else if (befehl == u"beeps") {
      antworten(QStringLiteral("ok %1").arg(mSkript.pieptöne));
    } else if (befehl == u"prompts") {
      QStringList texte;
      for (size_t i = mGemeldet; i < mSkript.protokoll.size(); ++i)
        texte << QString(mSkript.protokoll[i].text).replace(u'\r', u' ');
      mGemeldet = mSkript.protokoll.size();
      antworten(QStringLiteral("ok ") + texte.join(QStringLiteral(" | ")));
    } else if (befehl == u"await" && w.size() == 2) {
      antworten(QStringLiteral("waiting"));
      QDeadlineTimer frist(120000);
      while (!QFile::exists(w[1]) && !frist.hasExpired()) QThread::usleep(200);
      antworten(QFile::exists(w[1]) ? QStringLiteral("go") : QStringLiteral("error timeout"));
    } else if (befehl == u"codemove" && w.size() == 3) {
      QString summen = gTaSum[1].leftJustified(24, u'0').left(24);
      gezählt([&] { return Schaltflächen_verschieben(w[1], w[2], summen); });
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"codedelete" && w.size() == 2) {
      Knopfeditor_ohne_Zeile editor(zahl(1));
      gezählt([&] {
        if (Plausibilitätsprüfung(editor)) Schaltflächen_aktualisieren(editor);
        return 0;
      });
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"codeadd" && w.size() >= 4) {
      Knopfzeile neu;
      neu.buchstabe = w[1];
      neu.hintergrund = static_cast<qint32>(w[2].toUInt(nullptr, 16));
      neu.text = zeile.trimmed().section(u' ', 3);
      Knopfeditor_ohne_Zeile editor(0, neu);
      gezählt([&] {
        if (Plausibilitätsprüfung(editor)) Schaltflächen_aktualisieren(editor);
        return 0;
      });
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"codeedit" && w.size() >= 4 && zahl(1) >= 1 && zahl(1) < Schaltflächen_Anzahl()) {
      Knopfzeile z = Gespeicherte_Knopfzeile(zahl(1));
      if (w[2] == u"letter")
        z.buchstabe = w[3];
      else if (w[2] == u"back")
        z.hintergrund = static_cast<qint32>(w[3].toUInt(nullptr, 16));
      else if (w[2] == u"fore")
        z.textfarbe = static_cast<qint32>(w[3].toUInt(nullptr, 16));
      else if (w[2] == u"admin")
        z.nurAdmins = zahl(3);
      else if (w[2] == u"caption")
        z.text = zeile.trimmed().section(u' ', 3);
      Knopfeditor_mit_Zeile editor(zahl(1), z);
      gezählt([&] {
        if (Plausibilitätsprüfung(editor)) Schaltflächen_aktualisieren(editor);
        return 0;
      });
      antworten(QStringLiteral("ok"));
    } else if ((befehl == u"copy" && w.size() == 4) || (befehl == u"paste" && w.size() == 3)) {
      const bool kopieren = befehl == u"copy";
      if (kopieren) ziehen(zahl(1), zahl(2), zahl(3));
      const QPoint p = punkt(zahl(1), zahl(2));
      bewegen(p, Qt::NoButton);
      const Qt::KeyboardModifier taste = kopieren ? Qt::ControlModifier : Qt::ShiftModifier;
      QTest::mousePress(vp(), Qt::RightButton, taste, p);
      QTest::mouseRelease(vp(), Qt::RightButton, taste, p);
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"range" && w.size() == 5) {
      bereichsdialog(zahl(1), w[2], w[3], w[4]);
    } else if (befehl == u"restore" && w.size() >= 2) {
      // The path may hold blanks (a backup's name does).
      const QString pfad = zeile.trimmed().section(u' ', 1);
      gezählt([&] { return Datenimport(pfad); });
      antworten(QStringLiteral("ok"));
    } else if (befehl == u"rename" && w.size() == 3) {
      umbenennen(w[1], w[2]);
    } else if (befehl == u"employeename" && w.size() == 3) {
      namen_ändern(w[1], w[2]);
    } else if (befehl == u"settingsok") {
      frmEinstellungen d(&mF);
      d.show();
      const auto thema = d.lstListe->findItems(QStringLiteral("Schaltflächen anzeigen"), Qt::MatchExactly);
      if (!thema.isEmpty()) d.lstListe->setCurrentItem(thema.first());
      d.optOption[d.optOption[1]->isChecked() ? 2 : 1]->click();
      gezählt([&] {
        d.cmdAuswahl[3]->click();
        return 0;
      });
      antworten(d.isVisible() ? QStringLiteral("ok open") : QStringLiteral("ok closed"));
    } else if (befehl == u"permok") {
      QString tag;
      for (const QString& h : Gruppenüberschriften()) tag += h + u':';
      frmAnzeigeberechtigungen d(tag, &mF);
      d.show();
      for (size_t j = 1; j < d.chkMitarbeitergruppe.size(); ++j) {
        QCheckBox* box = d.chkMitarbeitergruppe[j];
        if (box->isEnabled() && !box->isChecked()) {
          box->click();
          break;
        }
      }
      gezählt([&] {
        d.cmdAuswahl[3]->click();
        return 0;
      });
      antworten(d.isVisible() ? QStringLiteral("ok open") : QStringLiteral("ok closed"));
    } else if (befehl == u"open" && w.size() >= 2) {
      öffnen(w[1], w.value(2, QStringLiteral("102030")));
    } else if (befehl == u"confirm" && mOffen) {
      gezählt([&] {
        mOffenOK->click();
        return 0;
      });
      const bool offen = mOffen->isVisible();
      mOffen.reset();
      antworten(offen ? QStringLiteral("ok open") : QStringLiteral("ok closed ") + gSettings);
    } else if (befehl == u"quit") {
      mF.close();
      antworten(QStringLiteral("bye"));
      return false;
    } else {
      antworten(QStringLiteral("error unknown command: ") + zeile);
    }
    return true;
  }

 private:
  QWidget* vp() const { return mF.msgFlexGrid->viewport(); }
  QPoint punkt(int r, int c) const {
    mF.msgFlexGrid->zeileZeigen(r);
    return mF.msgFlexGrid->zellenRechteck(r, c).center();
  }
  void bewegen(const QPoint& p, Qt::MouseButtons knöpfe) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), vp()->mapToGlobal(QPointF(p)), Qt::NoButton, knöpfe, Qt::NoModifier);
    QApplication::sendEvent(vp(), &e);
  }
  // The employee editor opened, a user name typed over and applied, as a user does.
  void umbenennen(const QString& alt, const QString& neu) {
    if (Mitarbeiterfeld_ändern(alt, neu, &frmMitarbeiter::txtBenutzerID)) antworten(QStringLiteral("ok"));
  }

  // The employee editor opened, the name of the user's row typed over and applied; then
  // whether the editor still shows what was typed ("kept") or not ("reset").
  void namen_ändern(const QString& benutzer, const QString& neu) {
    bool behalten = false, offen = true;
    if (Mitarbeiterfeld_ändern(benutzer, neu, &frmMitarbeiter::txtName, &behalten, &offen))
      antworten(!offen     ? QStringLiteral("ok closed")
                : behalten ? QStringLiteral("ok kept")
                           : QStringLiteral("ok reset"));
  }

  // The employee editor opened, the field `feld` of the row of user `benutzer` typed over
  // with `neu` and applied; `behalten`: whether the field still shows `neu` afterwards;
  // `offen`: whether the editor is still open. False, after the error answer, when the
  // editor or the row was not there.
  bool Mitarbeiterfeld_ändern(const QString& benutzer, const QString& neu,
                              decltype(frmMitarbeiter::txtName) frmMitarbeiter::*feld, bool* behalten = nullptr,
                              bool* offen = nullptr) {
    frmMitarbeiter editor(&mF);
    editor.show();
    QApplication::setActiveWindow(&editor);
    if (!QTest::qWaitForWindowActive(&editor)) {
      antworten(QStringLiteral("error the employee editor did not become active"));
      return false;
    }
    int zeile = 0;
    for (int r = 1; r <= frmMitarbeiter::kZeilen && zeile == 0; ++r)
      if (editor.txtBenutzerID[r]->text() == benutzer) zeile = r;
    if (zeile == 0) {
      antworten(QStringLiteral("error no user ") + benutzer);
      return false;
    }
    QLineEdit* f = (editor.*feld)[zeile];
    f->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f->selectAll();
    QTest::keyClicks(f, neu);
    QTest::keyClick(f, Qt::Key_Tab);
    gezählt([&] {
      QTest::mouseClick(editor.cmdAuswahl[6], Qt::LeftButton);
      return 0;
    });
    if (behalten) *behalten = (editor.*feld)[zeile]->text() == neu;
    if (offen) *offen = editor.isVisible();
    editor.close();
    QApplication::setActiveWindow(&mF);
    return true;
  }

  // The range dialog of a button clicked with nothing marked: filled in, held open
  // until `signal` exists, and confirmed.
  void bereichsdialog(int knopf, const QString& von, const QString& bis, const QString& signal) {
    if (knopf < 1 || knopf > 25 || !mF.cmdAuswahl[knopf]->isVisible()) {
      antworten(QStringLiteral("error no button %1").arg(knopf));
      return;
    }
    bool gezeigt = false;
    QTimer wache;
    wache.setInterval(10);
    QObject::connect(&wache, &QTimer::timeout, &wache, [&] {
      auto* d = dynamic_cast<frmEingabe*>(QApplication::activeModalWidget());
      if (!d || gezeigt) return;
      gezeigt = true;
      d->txtVonDatum->setText(von);
      d->txtBisDatum->setText(bis);
      antworten(QStringLiteral("waiting"));
      QDeadlineTimer frist(120000);
      while (!QFile::exists(signal) && !frist.hasExpired()) QThread::usleep(200);
      QTest::mouseClick(d->cmdAuswahl[1], Qt::LeftButton);
    });
    wache.start();
    QTest::mouseClick(mF.cmdAuswahl[knopf], Qt::LeftButton);
    antworten(gezeigt ? QStringLiteral("ok") : QStringLiteral("error no range dialog"));
  }

  // Press on the first day, move with the button held to the last, release there.
  void ziehen(int r, int von, int bis) {
    const QPoint a = punkt(r, von), b = punkt(r, bis);
    bewegen(a, Qt::NoButton);
    QTest::mousePress(vp(), Qt::LeftButton, {}, a);
    bewegen(b, Qt::LeftButton);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, b);
  }

  frmVelkora& mF;
  dialoge::Skript& mSkript;
  // The dialog "open" left open for "confirm", and its OK button.
  std::unique_ptr<QDialog> mOffen;
  QPushButton* mOffenOK = nullptr;

  void öffnen(const QString& was, const QString& farbe) {
    if (was == u"settings") {
      auto d = std::make_unique<frmEinstellungen>(&mF);
      d->show();
      const auto thema = d->lstListe->findItems(QStringLiteral("Schaltflächen anzeigen"), Qt::MatchExactly);
      if (!thema.isEmpty()) d->lstListe->setCurrentItem(thema.first());
      d->optOption[d->optOption[1]->isChecked() ? 2 : 1]->click();
      mOffenOK = d->cmdAuswahl[3];
      mOffen = std::move(d);
    } else if (was == u"colours") {
      auto d = std::make_unique<frmFarbeinstellungen>(&mF, 0, false);
      d->show();
      mSkript.antworte(dialoge::kOK, u'#' + farbe);
      d->cmdFarbe[1]->click();
      mOffenOK = d->cmdAuswahl[1];
      mOffen = std::move(d);
    } else if (was == u"holidays") {
      auto d = std::make_unique<frmFeiertage>(&mF);
      d->show();
      d->chkFeiertage[2]->setChecked(!d->chkFeiertage[2]->isChecked());
      mOffenOK = d->cmdAuswahl[3];
      mOffen = std::move(d);
    } else {
      antworten(QStringLiteral("error unknown dialog ") + was);
      return;
    }
    // The colour picker's prompt is no message of the OK.
    mGemeldet = mSkript.protokoll.size();
    antworten(QStringLiteral("ok"));
  }
  const Erstes_Bild& mErstes;
  size_t mGemeldet = 0;
};

// Answers every question with Yes (entries for past days and the like); messages OK.
class JaSkript : public dialoge::Skript {
 public:
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    if (antworten.empty() && (a.art == dialoge::Art::JaNein || a.art == dialoge::Art::JaNeinAbbrechen))
      antworte(dialoge::kJa);
    return Skript::zeigen(a);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() < 4) {
    std::fprintf(stderr, "usage: velkora_arbeitsplatz DATA_FOLDER PROGRAM_FOLDER DATE(ddmmyy) [SWITCH ...]\n");
    return 2;
  }
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  app.setQuitOnLastWindowClosed(true);
  Programm_verdrahten();
  auto skriptDienst = std::make_unique<JaSkript>();
  JaSkript& skript = *skriptDienst;
  dialoge::setzeDienst(std::move(skriptDienst));
  umgebung::setzeProgrammordner(QDir(a[2]).absolutePath());
  Kommandozeile_setzen(QStringList{QStringLiteral("/d:") + a[3], QStringLiteral("/path:") + QDir(a[1]).absolutePath(),
                                   QStringLiteral("/nowelcomescreen")} +
                       a.mid(4));
  // A start that ends the program says why instead of vanishing.
  programmende::setzeTestmodus(true);
  bool beendet = false;
  try {
    Main();
  } catch (const ProgrammBeendet&) {
    beendet = true;
  }
  programmende::setzeTestmodus(false);
  frmVelkora* f = frmVelkora::instanz();
  if (beendet || !f || !f->isVisible()) {
    QStringList texte;
    for (const auto& p : skript.protokoll) texte << QString(p.text).replace(u'\r', u' ');
    antworten(QStringLiteral("error no main window: ") + texte.join(QStringLiteral(" | ")));
    return 1;
  }
  // Nothing has been painted yet: the start shows the window, the event loop paints it.
  const Erstes_Bild* erstes = new Erstes_Bild(*f);
  f->showNormal();
  f->resize(1400, 700);
  QApplication::setActiveWindow(f);
  if (!QTest::qWaitForWindowActive(f)) {
    antworten(QStringLiteral("error the main window did not become active"));
    return 1;
  }
  Arbeitsplatz platz(*f, skript, *erstes);
  programmende::beimEnde([&skript] {
    for (const auto& p : skript.protokoll)
      std::fprintf(stderr, "Meldung: %s\n", QString(p.text).replace(u'\r', u' ').toUtf8().constData());
    const QString text = skript.protokoll.empty() ? QString() : skript.protokoll.back().text;
    std::fprintf(stderr, "Programmende: %s\n", QString(text).replace(u'\r', u' ').toUtf8().constData());
  });
  antworten(QStringLiteral("ready ") + gMonatsschlüssel);

  // Commands arrive on stdin; each is run in the event loop, one after the other.
  QByteArray puffer;
  bool läuft = false;
  QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
    char block[4096];
    const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
    if (n <= 0) {
      // The test went away: end as the user would.
      eingabe.setEnabled(false);
      if (frmVelkora* fenster = frmVelkora::instanz()) fenster->close();
      QApplication::quit();
      return;
    }
    puffer.append(block, n);
    if (läuft) return;
    läuft = true;
    qsizetype ende;
    while ((ende = puffer.indexOf('\n')) >= 0) {
      const QString zeile = QString::fromUtf8(puffer.left(ende)).trimmed();
      puffer.remove(0, ende + 1);
      if (!platz.ausführen(zeile)) {
        eingabe.setEnabled(false);
        break;
      }
    }
    läuft = false;
  });
  return app.exec();
}
