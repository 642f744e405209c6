// The display permissions and groups beside another administrator's work: the
// permission dialog starts from the file as stored and writes nothing over a change made
// to it since; a display group is never stored under headings that changed since its
// dialog was filled, and a group that drops out is named to its user.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "common/Anzeige.h"
#include "people/frmAnzeigeberechtigungen.h"
#include "people/frmAnzeigegruppen.h"
#include "platform/Uhr.h"
#include "startup/Dateizugriff.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Stammdatensperre.h"
#include "store/Stammdatenstand.h"

namespace {
using namespace anzeige;

class Anzeigedateien : public AnzeigeTest {
 protected:
  void SetUp() override {
    AnzeigeTest::SetUp();
    gruppen({QStringLiteral("Verwaltung"), QStringLiteral("Lager"), QStringLiteral("Versand")});
  }
  static QStringList kopf() { return {QStringLiteral("[Mitarbeiteranzber]"), gKennzeile}; }
  // Another administrator's program writes the permission file (its clock a few
  // seconds on); this one's configuration stays as it is.
  static void fremd_berechtigungen(const QStringList& zeilen) {
    schreiben(anzberpfad(), kodiert(kopf() + zeilen));
    Zeit_setzen(anzberpfad(), 5);
  }
  static QStringList berechtigungsdatei() { return dekodierteZeilen(anzberpfad()).mid(2); }
  std::unique_ptr<frmAnzeigeberechtigungen> berechtigungenÖffnen() {
    QString tag = QStringLiteral("Verwaltung:Lager:Versand:");
    auto d = std::make_unique<frmAnzeigeberechtigungen>(tag);
    d->show();
    return d;
  }
};

const QStringList kGelesen{QStringLiteral("Verwaltung|Verwaltung:"), QStringLiteral("Lager|Lager:"),
                           QStringLiteral("Versand|Versand:")};
// Administrator B gives group 3 sight of group 1.
const QStringList kVonB{QStringLiteral("Verwaltung|Verwaltung:"), QStringLiteral("Lager|Lager:"),
                        QStringLiteral("Versand|Verwaltung:Versand:")};

// B's OK came after A's program read the permissions (a second or an hour before A
// opens the dialog): A's dialog shows B's change, and A's OK keeps it.
TEST_F(Anzeigedateien, DerBerechtigungsdialogBeginntMitDerGespeichertenDatei) {
  berechtigungen(kGelesen);
  ASSERT_EQ(gAnzeigeberechtigungen.mid(1), kGelesen);
  fremd_berechtigungen(kVonB);
  auto d = berechtigungenÖffnen();
  d->cmbMitarbeitergruppe->setCurrentIndex(2);
  EXPECT_EQ(häkchen(*d), u"101") << "B's change is what the dialog shows";
  // A gives group 1 sight of group 2.
  d->cmbMitarbeitergruppe->setCurrentIndex(0);
  QTest::mouseClick(box(*d, 2), Qt::LeftButton);
  d->cmdAuswahl[3]->click();
  EXPECT_EQ(berechtigungsdatei(),
            (QStringList{QStringLiteral("Verwaltung|Verwaltung:Lager:"), QStringLiteral("Lager|Lager:"), kVonB[2]}));
}

// B's OK comes while A's dialog is open, before A's OK or while A's OK waits for the
// file's lock (B's OK holding it): A's OK is refused and B's change stays.
TEST_F(Anzeigedateien, EinInzwischenGespeicherterBerechtigungswechselWirdNichtUeberschrieben) {
  for (const bool währendDesWartens : {false, true}) {
    SCOPED_TRACE(währendDesWartens ? "while A waits for the lock" : "before A's OK");
    berechtigungen(kGelesen);
    uhr.einsetzen();
    skript = &dialoge::skript();
    auto d = berechtigungenÖffnen();
    const QString sperre = Stammdatensperre::Pfad(QStringLiteral("Mitarbeiteranzber.dat"));
    if (währendDesWartens) {
      schreiben(sperre, kFremdeSperre);
      uhr::Quellen q;
      q.schlafen = [this, sperre, erstes = true](double s) mutable {
        uhr.sekunden += s;
        if (!erstes) return;
        erstes = false;
        fremd_berechtigungen(kVonB);
        QFile::remove(sperre);
      };
      uhr::setze(q);
    } else {
      fremd_berechtigungen(kVonB);
    }
    QTest::mouseClick(box(*d, 2), Qt::LeftButton);
    d->cmdAuswahl[3]->click();
    EXPECT_EQ(berechtigungsdatei(), kVonB);
    EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
    EXPECT_EQ(gAnzeigeberechtigungen.mid(1), kGelesen) << "memory keeps what the dialog started from";
    EXPECT_FALSE(QFile::exists(sperre));
    EXPECT_TRUE(logbuch().isEmpty());
  }
}

// B's OK holds the permission file's lock for longer than A's OK waits: A is told to try
// again in a moment, and A's dialog stays open with its ticks; the next OK stores them.
TEST_F(Anzeigedateien, EinGehaltenesSchlossLaesstDenBerechtigungsdialogOffen) {
  berechtigungen(kGelesen);
  uhr.einsetzen();
  skript = &dialoge::skript();
  auto d = berechtigungenÖffnen();
  const QString sperre = Stammdatensperre::Pfad(QStringLiteral("Mitarbeiteranzber.dat"));
  schreiben(sperre, kFremdeSperre);
  QTest::mouseClick(box(*d, 2), Qt::LeftButton);
  d->cmdAuswahl[3]->click();
  EXPECT_EQ(skript->texte(), std::vector<QString>{Stammdatensperre_Meldung(QStringLiteral("Mitarbeiteranzber.dat"))});
  EXPECT_TRUE(d->isVisible()) << "what was ticked stays for a new try";
  EXPECT_EQ(häkchen(*d), u"110");
  EXPECT_EQ(berechtigungsdatei(), kGelesen);
  EXPECT_EQ(gAnzeigeberechtigungen.mid(1), kGelesen);
  QFile::remove(sperre);
  d->cmdAuswahl[3]->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(berechtigungsdatei(), (QStringList{QStringLiteral("Verwaltung|Verwaltung:Lager:"),
                                               QStringLiteral("Lager|Lager:"), QStringLiteral("Versand|Versand:")}));
  // Only the usual note on the employees before the first heading follows.
  ASSERT_EQ(skript->texte().size(), 2u);
  EXPECT_TRUE(skript->texte().back().startsWith(QStringLiteral("Hinweis:")));
}

// Another workstation changed the employee file after this program last read it (an
// hour ago, say): the display-group dialog opens on the file as stored now, so its OK is
// stored, not refused.
TEST_F(Anzeigedateien, DerAnzeigegruppendialogBeginntMitDerGespeichertenMitarbeiterdatei) {
  skript = &dialoge::skript();
  gAnzeigeberechtigung = QStringLiteral("AllGroups");
  const QString mitarbeiterdatei = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  Zeit_setzen(mitarbeiterdatei, 5);
  ASSERT_FALSE(gMitarbeiterdatenStempel.gleich_gesehen(Dateistempel_von(mitarbeiterdatei)));
  auto d = anzeigegruppenÖffnen();
  EXPECT_TRUE(gMitarbeiterdatenStempel.gleich_gesehen(Dateistempel_von(mitarbeiterdatei)));
  QTest::mouseClick(box(*d, 3), Qt::LeftButton);
  d->cmdAuswahl[6]->click();
  EXPECT_TRUE(skript->texte().empty()) << skript->texte().front().toStdString();
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(Datei_vorhanden(anzgrupfad()));
}

// The administrator renamed heading "Lager" and carried the new name into every user's
// display groups after the user's dialog was filled: the user's OK would store the old
// heading, so it is refused, and the carried groups stay.
TEST_F(Anzeigedateien, AnzeigegruppeNachGeaenderterMitarbeiterdateiWirdNichtGespeichert) {
  const QString mitarbeiterdatei = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  schreiben(mitarbeiterdatei, "vorher\r\n");
  gMitarbeiterdatenStempel = Dateistempel_von(mitarbeiterdatei);
  gAnzeigeberechtigung = QStringLiteral("AllGroups");
  gAnzeigegruppen = QStringList{QString(), QStringLiteral("Meine|Verwaltung:Lager:")};
  ASSERT_TRUE(Mitarbeiteranzgru_schreiben());
  auto d = anzeigegruppenÖffnen();
  QTest::mouseClick(box(*d, 3), Qt::LeftButton);
  // The editor's apply: the employee file first, then every block of the groups.
  schreiben(mitarbeiterdatei, "nachher\r\n");
  Zeit_setzen(mitarbeiterdatei, 5);
  const QStringList getragen{QStringLiteral("[Mitarbeiteranzgru]"), gKennzeile, QStringLiteral("[tester]"),
                             QStringLiteral("Meine|Verwaltung:Hochregal:")};
  schreiben(anzgrupfad(), kodiert(getragen));
  d->cmdAuswahl[6]->click();
  EXPECT_EQ(dekodierteZeilen(anzgrupfad()), getragen);
  EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
  EXPECT_FALSE(d->isVisible()) << "the headings are out of date: the dialog closes";
  EXPECT_EQ(gAnzeigegruppen, (QStringList{QString(), QStringLiteral("Meine|Verwaltung:Lager:")}));
}

// A group that the clean-up drops is named to its user, once in a run.
TEST_F(Anzeigedateien, EineEntfallendeAnzeigegruppeWirdIhremBenutzerGenannt) {
  struct Fall {
    const char* was;
    QString berechtigung;
    QStringList gespeichert;
    QStringList meldungen;
  } fälle[] = {
      {"every member still there",
       QStringLiteral("AllGroups"),
       {QStringLiteral("Eins|Verwaltung:"), QStringLiteral("Zwei|Lager:Versand:")},
       {}},
      {"one group's only member gone",
       QStringLiteral("AllGroups"),
       {QStringLiteral("Eins|Verwaltung:"), QStringLiteral("Alt|Gruppe 1:"), QStringLiteral("Zwei|Lager:")},
       {QStringLiteral("Die Anzeigegruppe 'Alt' wurde entfernt, da ihre Mitarbeitergruppen nicht mehr vorhanden "
                       "sind oder Ihnen nicht mehr angezeigt werden.")}},
      {"every group's members gone",
       QStringLiteral("AllGroups"),
       {QStringLiteral("Weg|Gruppe 1:"), QStringLiteral("Älter|Gruppe 2:")},
       {QStringLiteral("Die Anzeigegruppen 'Weg', 'Älter' wurden entfernt, da ihre Mitarbeitergruppen nicht mehr "
                       "vorhanden sind oder Ihnen nicht mehr angezeigt werden.")}},
      {"a member no longer visible",
       QStringLiteral("Verwaltung:Lager:"),
       {QStringLiteral("Eins|Verwaltung:"), QStringLiteral("Fern|Versand:")},
       {QStringLiteral("Die Anzeigegruppe 'Fern' wurde entfernt, da ihre Mitarbeitergruppen nicht mehr vorhanden "
                       "sind oder Ihnen nicht mehr angezeigt werden.")}},
      {"a single visible group",
       QStringLiteral("Lager:"),
       {QStringLiteral("Eins|Lager:"), QStringLiteral("Zwei|Lager:Versand:")},
       {QStringLiteral("Die Anzeigegruppen 'Eins', 'Zwei' wurden entfernt, da Ihnen nur eine Mitarbeitergruppe "
                       "angezeigt wird.")}},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    skript = &dialoge::skript();
    gAnzeigeberechtigung = f.berechtigung;
    schreiben(anzgrupfad(),
              kodiert(QStringList{QStringLiteral("[Mitarbeiteranzgru]"), gKennzeile, QStringLiteral("[tester]")} +
                      f.gespeichert));
    Mitarbeiteranzgru_lesen();
    const std::vector<QString> texte = skript->texte();
    EXPECT_EQ(QStringList(texte.begin(), texte.end()), f.meldungen);
    // Read again in the same run (a reload): told already.
    if (QFile::exists(anzgrupfad())) Mitarbeiteranzgru_lesen();
    EXPECT_EQ(skript->texte().size(), f.meldungen.size());
  }
}

// Another workstation's employee-editor OK holds the employee file's lock: a display-group
// save writes only the group file, so it neither waits for that lock nor names a file it
// does not write; the groups are stored at once.
TEST_F(Anzeigedateien, EineAnzeigegruppeWartetNichtAufDieSperreDerMitarbeiterdatei) {
  skript = &dialoge::skript();
  uhr.einsetzen();
  gAnzeigeberechtigung = QStringLiteral("AllGroups");
  const QString sperre = Stammdatensperre::Pfad(QStringLiteral("Mitarbeiterdaten.dat"));
  auto d = anzeigegruppenÖffnen();
  schreiben(sperre, kFremdeSperre);
  const double vorher = uhr.sekunden;
  QTest::mouseClick(box(*d, 3), Qt::LeftButton);
  d->cmdAuswahl[6]->click();
  EXPECT_TRUE(skript->texte().empty()) << skript->texte().front().toStdString();
  EXPECT_EQ(uhr.sekunden, vorher) << "no wait for the employee file's lock";
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(Datei_vorhanden(anzgrupfad()));
  EXPECT_EQ(lesen(sperre), kFremdeSperre) << "the other workstation's lock stands";
}

}  // namespace
