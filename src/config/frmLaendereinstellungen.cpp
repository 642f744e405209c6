/*
 * Lets the user pick a country from the headers of the master holiday file and apply that
 * country's holiday set. The constructor builds the widgets and calls Form_Load, which rereads the
 * configuration, fills the codes and names from the file and preselects a country. OK then runs
 * Ländereinstellung_übernehmen, which writes the configuration and the holidays under the file
 * locks of a copy of mStand. mCodes and mNamen share one 1-based index whose entry 0 is empty, so
 * combo row r belongs to index r + 1.
 */
#include "config/frmLaendereinstellungen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/Bildschirm.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Einrichtung.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "widgets/Fensterhilfen.h"

namespace {
int px(double twips) { return bildschirm::twipsZuPixel(twips); }

const QString kName = QStringLiteral("frmLaendereinstellungen - ");

// The country of the default data that settings position 15 names.
QString Ländervariante(int wert) {
  switch (wert) {
    case 0:
      return QStringLiteral("Deutschland");
    case 1:
      return QStringLiteral("United States");
    case 2:
      return QStringLiteral("France");
    case 3:
      return QStringLiteral("España");
    default:
      return {};
  }
}
}  // namespace

frmLaendereinstellungen::frmLaendereinstellungen(QWidget* besitzer) : QDialog(besitzer) {
  setObjectName(QStringLiteral("frmLaendereinstellungen"));
  setWindowTitle(QStringLiteral("Velkora - Land"));
  setModal(true);
  lblBeschriftung = new QLabel(QStringLiteral("Feiertage folgendes Landes verwenden:"), this);
  lblBeschriftung->setObjectName(QStringLiteral("lblBeschriftung"));
  cmbLänderliste = new QComboBox(this);
  cmbLänderliste->setObjectName(QStringLiteral("cmbLaenderliste"));
  const char16_t* knöpfe[] = {nullptr, u"&OK", u"&Abbrechen"};
  for (int i = 1; i <= 2; ++i) {
    cmdAuswahl[i] = new QPushButton(QString::fromUtf16(knöpfe[i]), this);
    cmdAuswahl[i]->setObjectName(QStringLiteral("cmdAuswahl_%1").arg(i));
    cmdAuswahl[i]->setAutoDefault(false);
    connect(cmdAuswahl[i], &QPushButton::clicked, this, [this, i] { cmdAuswahl_Click(i); });
  }
  lblBeschriftung->setGeometry(px(360), px(300), px(3735), px(255));
  cmbLänderliste->setGeometry(px(360), px(660), px(3735), px(330));
  cmdAuswahl[1]->setGeometry(px(4395), px(300), px(1455), px(375));
  cmdAuswahl[2]->setGeometry(px(4395), px(780), px(1455), px(375));
  setFixedSize(px(6210), px(1515));
  Form_Load();
}

void frmLaendereinstellungen::Form_Load() {
  Prozedur(kName + QStringLiteral("Form_Load"), [&] {
    SetSchriftart(this);
    // The confirmation is stored in the configuration: start from what is stored now.
    CheckKonfigdaten();
    mStand = Stammdatenstand();
    Länder_aus_VelkoraFeiertageDat_lesen();
    int gleich = 0, variante = 0;
    const QString vorgabe = Ländervariante(Setting(15));
    // Combo row i - 1 shows name i. The current country wins over the default variant, and the
    // first match of each is kept.
    for (int i = 1; i < mNamen.size(); ++i) {
      cmbLänderliste->addItem(mNamen[i]);
      if (gleich == 0 && mNamen[i] == gLand) gleich = i;
      if (variante == 0 && !vorgabe.isEmpty() && mNamen[i] == vorgabe) variante = i;
    }
    const int wahl = gleich > 0 ? gleich : variante;
    // With neither match wahl stays 0, so index -1 leaves no row chosen and OK disabled.
    cmbLänderliste->setCurrentIndex(wahl - 1);
    // Without a country there is nothing to apply.
    connect(cmbLänderliste, &QComboBox::currentIndexChanged, this, [this] { Auswahl_geändert(); });
    // The handler is connected only after the preselection, so this call sets the button's first
    // state.
    Auswahl_geändert();
  });
}

void frmLaendereinstellungen::Auswahl_geändert() { cmdAuswahl[1]->setEnabled(cmbLänderliste->currentIndex() >= 0); }

void frmLaendereinstellungen::Länder_aus_VelkoraFeiertageDat_lesen() {
  Prozedur(kName + QStringLiteral("Länder_aus_VelkoraFeiertageDat_lesen"), [&] {
    const QString pfad = gBasisordner + QStringLiteral("VelkoraFtg.dat");
    const std::optional<QStringList> zeilen =
        Alle_Zeilen_lesen_wie(pfad, {.kopf = QStringLiteral("[VelkoraFeiertageDat]")});
    // With an unreadable file both lists keep only their empty entry, so the combo box stays
    // empty.
    if (!zeilen) {
      Dateifehler(4, pfad, QStringLiteral("VelkoraFeiertageDat"),
                  kName + QStringLiteral("Länder_aus_VelkoraFeiertageDat_lesen"));
      return;
    }
    // The header itself names no country.
    for (const QString& z : zeilen->mid(1)) {
      if (!z.startsWith(u'[')) continue;
      // A header such as "[abc Name]" gives the code from characters 1 to 3 and the name from
      // character 5 up to, but not including, the last character. A header of six characters or
      // fewer gets an empty name.
      mCodes << z.mid(1, 3);
      mNamen << (z.size() > 6 ? z.mid(5, z.size() - 6) : QString());
    }
  });
}

bool frmLaendereinstellungen::Ländereinstellung_übernehmen() {
  bool offenLassen = false;
  Prozedur(kName + QStringLiteral("Ländereinstellung_übernehmen"), [&] {
    const int i = cmbLänderliste->currentIndex() + 1;
    // These early returns leave offenLassen false, so the caller closes the dialog without
    // anything being written.
    if (i < 1 || i >= mCodes.size()) return;
    // The configuration is written whole from memory: a change another workstation
    // stored since the dialog opened would be undone.
    if (!mStand.unverändert(false, true)) return;
    // Asked again under the file's short lock, and written inside it; the holidays,
    // replaced whole by the country's, under their own.
    Stammdatenstand stand = mStand;
    // The locks are added to a copy, so a refused write leaves mStand as it was.
    stand.gesperrt_dazu(QStringLiteral("Feiertage.dat"));
    const Stammdatenergebnis geschrieben = stand.schreiben(Stammschreibung::Konfiguration, [&] {
      VelkoraFeiertageDat_lesen(mCodes[i]);
      Feiertage_schreiben();
      Feiertage_lesen();
      SetSetting(14, 0);
    });
    if (!geschrieben) {
      // Only a lock that could not be had keeps the dialog open; any other refusal closes it.
      offenLassen = geschrieben.gesperrt();
      return;
    }
    mStand = Stammdatenstand();
    Logbuch_ergänzen(2, QStringLiteral("Ländereinstellung geändert auf ") + gLand);
  });
  return !offenLassen;
}

void frmLaendereinstellungen::cmdAuswahl_Click(int index) {
  Prozedur(kName + QStringLiteral("cmdAuswahl_Click"), [&] {
    if (index == 1) {
      if (cmbLänderliste->currentIndex() < 0) return;
      if (Ländereinstellung_übernehmen()) accept();
    } else {
      reject();
    }
  });
}
