/*
 * Exercises the display permissions in Mitarbeiteranzber.dat and the per-user display groups in
 * Mitarbeiteranzgru.dat. At start, Anzber_und_Anzgru_init reads both into gAnzeigeberechtigung,
 * gAnzeigeberechtigungen and gAnzeigegruppen, or sets gStartfehler; the writers store them back.
 * The fixture builds an employee list of headings with user rows beneath, turns permissions on
 * with setting 1 and display groups on with setting 17, and writes encoded files whose first two
 * lines are a header and kKennzeile. Later tests drive the short lock of the groups file through
 * the test clock and replaced sleeps, a waiting folder step of another workstation, and two helper
 * processes saving at once.
 */
#include "store/Anzeigeberechtigungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <thread>

#include "common/Testumgebung.h"
#include "platform/Uhr.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Ordnerarbeit.h"
#include "store/Stammdatensperre.h"

namespace {

// Second line of the files written here, and also set into gKennzeile, so these files match what
// the program itself writes.
const QString kKennzeile = QStringLiteral("Velkora:0123456789AB");

// The employee list: a text with ":" is "user:name", anything else a heading.
void mitarbeiter(const QStringList& zeilen) {
  // Rows are stored from index 1: row i of the list goes to index i.
  Mitarbeitertabelle_dimensionieren(static_cast<int>(zeilen.size()));
  for (int i = 1; i <= zeilen.size(); ++i) {
    const QString& z = zeilen[i - 1];
    const qsizetype p = z.indexOf(u':');
    // A heading keeps its whole text as its name and gets an empty user ID.
    gMitarbeiterNamen[i] = p < 0 ? z : z.mid(p + 1);
    gBenutzerIDs[i] = p < 0 ? QString() : z.left(p);
  }
}

// Lists compared here carry an empty element first, so the real entries start at index 1.
QStringList liste(const QStringList& einträge) { return QStringList{QString()} + einträge; }

class AnzeigeTest : public VelkoraTest {
 protected:
  // Sets an ordinary user level, turns permissions on and has display groups read. In the list,
  // Tester:Tester Tom stands under the heading Lager, which makes Lager the user's own group;
  // Hochlager exists to show that names are compared whole.
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gKennzeile = kKennzeile;
    gBenutzerstufe = 0;
    SetSetting(1, 2);
    SetSetting(17, 0);
    gAdministratoren = {QStringLiteral("A:Chef Carl:chef")};
    gPrivilegierte = {QStringLiteral("NoAdmins")};
    mitarbeiter({QStringLiteral("Verwaltung"), QStringLiteral("vera:Verwaltung Vera"), QStringLiteral("Lager"),
                 QStringLiteral("Tester:Tester Tom"), QStringLiteral("Technik"), QStringLiteral("theo:Technik Theo"),
                 QStringLiteral("Hochlager"), QStringLiteral("hugo:Hoch Hugo")});
  }

  QString anzber() const { return gDatenordner + QStringLiteral("Mitarbeiteranzber.dat"); }
  QString anzgru() const { return gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"); }
  // The display groups' short lock, under the name it has always had.
  QString anzgruSperre() const { return gDatenordner + QStringLiteral("~Mitarbeiteranzgru.vklock"); }
  // Writes the permission file encoded, with its header and identification line first, as the
  // reader expects.
  void berechtigungen(const QStringList& zeilen) {
    schreiben(anzber(), kodiert(QStringList{QStringLiteral("[Mitarbeiteranzber]"), kKennzeile} + zeilen));
  }
  void gruppen(const QStringList& zeilen) {
    schreiben(anzgru(), kodiert(QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile} + zeilen));
  }
};

// With setting 1 at 0, permissions are off: the file is ignored, the user sees all groups, and
// there is no start error.
TEST_F(AnzeigeTest, OhneBerechtigungenJedeGruppeSichtbar) {
  berechtigungen({QStringLiteral("Lager|Lager:")});
  SetSetting(1, 0);
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gAnzeigeberechtigung, u"AllGroups");
  EXPECT_EQ(gAnzeigeberechtigungen, liste({QStringLiteral("AllGroups")}));
  EXPECT_TRUE(Anzeigeberechtigung_enthält(QStringLiteral("Verwaltung")));
  EXPECT_TRUE(gStartfehler.isEmpty());
}

// A user named in gAdministratoren, at level 2, sees everything even though the file has no line
// for that user's group.
TEST_F(AnzeigeTest, AdministratorenSehenAlleGruppenOhneEigeneZeile) {
  berechtigungen({QStringLiteral("Lager|Lager:")});
  gBenutzername = QStringLiteral("chef");
  gBenutzerstufe = 2;
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gAnzeigeberechtigung, u"AllGroups");
  EXPECT_TRUE(gStartfehler.isEmpty());
}

TEST_F(AnzeigeTest, EigeneBerechtigungAusDerGruppeUeberDerBenutzerzeile) {
  // Each line reads "group|visible groups:", and the user's group is the heading above the user's
  // row. Of two lines for Lager, the first is used. With no line for it, with only a longer name
  // such as Lagerhalle, or with no file, the user sees just the own group.
  struct Fall {
    const char* name;
    QStringList zeilen;  // empty: no permission file
    const char* erwartet;
  };
  const std::vector<Fall> fälle{
      {"own line",
       {QStringLiteral("Verwaltung|Verwaltung:Lager:"), QStringLiteral("Lager|Lager:Technik:"),
        QStringLiteral("Lager|Verwaltung:")},
       "Lager:Technik:"},
      {"no line for the group", {QStringLiteral("Verwaltung|Verwaltung:Lager:")}, "Lager:"},
      {"a longer heading is another group", {QStringLiteral("Lagerhalle|Technik:")}, "Lager:"},
      {"no permissions defined", {}, "Lager:"},
  };
  for (const Fall& f : fälle) {
    // File and result are cleared per case so that nothing from the previous case leaks into the
    // next.
    QFile::remove(anzber());
    gAnzeigeberechtigung.clear();
    if (!f.zeilen.isEmpty()) berechtigungen(f.zeilen);
    Anzber_und_Anzgru_init();
    EXPECT_EQ(gAnzeigeberechtigung, QString::fromUtf8(f.erwartet)) << f.name;
    EXPECT_TRUE(gStartfehler.isEmpty()) << f.name;
  }
  // The user's row is found ignoring case.
  EXPECT_EQ(gBenutzername, u"tester");
  // Membership compares whole names: Lage does not match as a prefix, and Technik is absent
  // because the last case left only Lager:.
  EXPECT_TRUE(Anzeigeberechtigung_enthält(QStringLiteral("Lager")));
  EXPECT_FALSE(Anzeigeberechtigung_enthält(QStringLiteral("Lage")));
  EXPECT_FALSE(Anzeigeberechtigung_enthält(QStringLiteral("Technik")));
}

TEST_F(AnzeigeTest, BenutzerOhneBerechtigungBekommtDenStartfehler) {
  const QString admins = QStringLiteral("Chef Carl (chef)");
  // A privileged user missing from the list gets an extra clause about not being entered and the
  // offer to be entered. An ordinary employee whose row has no heading above only gets the
  // request. Both end with the administrators as "name (user)", built from "A:Chef Carl:chef".
  struct Fall {
    const char* name;
    int stufe;
    QStringList liste;
    QString erwartet;
  };
  const QString kopf =
      QStringLiteral("Ihrem Windows-Benutzernamen 'tester' wurden keine Anzeigeberechtigungen zugeordnet");
  const QString bitte =
      QStringLiteral(".\r\rBitten Sie einen der folgenden Administratoren, Ihnen Anzeigeberechtigung zu erteilen");
  const std::vector<Fall> fälle{
      {"privileged user without a row",
       1,
       {QStringLiteral("Verwaltung"), QStringLiteral("vera:Vera")},
       kopf +
           QStringLiteral(
               " oder Sie sind nicht mit diesem Windows-Benutzernamen als Mitarbeiter im Velkora eingetragen") +
           bitte + QStringLiteral(" oder Sie als Mitarbeiter einzutragen: ") + admins},
      {"employee whose row has no heading above",
       0,
       {QStringLiteral("tester:Tester Tom"), QStringLiteral("Lager"), QStringLiteral("vera:Vera")},
       kopf + bitte + QStringLiteral(": ") + admins},
  };
  for (const Fall& f : fälle) {
    gStartfehler.clear();
    gBenutzerstufe = f.stufe;
    mitarbeiter(f.liste);
    berechtigungen({QStringLiteral("Lager|Lager:")});
    Anzber_und_Anzgru_init();
    EXPECT_EQ(gStartfehler, f.erwartet) << f.name;
  }
  // An error found earlier in the start stays the one reported.
  gStartfehler = QStringLiteral("früher");
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gStartfehler, u"früher");

  // Without permission lines a row above the first heading is no fault.
  gStartfehler.clear();
  QFile::remove(anzber());
  Anzber_und_Anzgru_init();
  EXPECT_TRUE(gStartfehler.isEmpty());
}

TEST_F(AnzeigeTest, BerechtigungsdateiHinUndZurueck) {
  // The empty middle entry is dropped, both from the written file and from the list in memory
  // after the write.
  gAnzeigeberechtigungen =
      liste({QStringLiteral("Verwaltung|Verwaltung:Lager:"), QString(), QStringLiteral("Lager|Lager:Technik:")});
  Unter_Stammdatensperren(Mitarbeiteranzber_schreiben);
  EXPECT_EQ(dekodierteZeilen(anzber()),
            (QStringList{QStringLiteral("[Mitarbeiteranzber]"), kKennzeile,
                         QStringLiteral("Verwaltung|Verwaltung:Lager:"), QStringLiteral("Lager|Lager:Technik:")}));
  EXPECT_EQ(gAnzeigeberechtigungen,
            liste({QStringLiteral("Verwaltung|Verwaltung:Lager:"), QStringLiteral("Lager|Lager:Technik:")}));

  // An empty list removes the file.
  gAnzeigeberechtigungen = liste({QString(), QString()});
  Unter_Stammdatensperren(Mitarbeiteranzber_schreiben);
  EXPECT_FALSE(QFileInfo::exists(anzber()));
  // When every entry is empty, the file is removed and the list holds only the NoGroups marker.
  EXPECT_EQ(gAnzeigeberechtigungen, liste({QStringLiteral("NoGroups")}));
}

TEST_F(AnzeigeTest, FalscherKopfIstEinDateifehler) {
  // The groups file's header stands in the permission file, so reading ends the program after the
  // start repair's question.
  schreiben(anzber(), kodiert({QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("Lager|Lager:")}));
  ERWARTE_PROGRAMMENDE(Anzber_und_Anzgru_init());
  // The start repair asks with the problem named.
  ASSERT_FALSE(skript->texte().empty());
  EXPECT_TRUE(skript->texte().front().contains(QStringLiteral("Der Dateiheader [Mitarbeiteranzber] der Datei")));

  schreiben(anzgru(), kodiert({QStringLiteral("[Mitarbeiteranzber]"), kKennzeile}));
  // Permissions are off here, so the bad permission file is skipped and the groups file with the
  // wrong header is what gets reported.
  SetSetting(1, 0);
  skript = &dialoge::skript();
  ERWARTE_PROGRAMMENDE(Anzber_und_Anzgru_init());
  ASSERT_FALSE(skript->texte().empty());
  EXPECT_TRUE(skript->texte().front().contains(QStringLiteral("Der Dateiheader [Mitarbeiteranzgru] der Datei")));
}

TEST_F(AnzeigeTest, AnzeigegruppenWerdenGegenListeUndBerechtigungBereinigt) {
  // Stored groups are cleaned against the employee headings and, when permissions are on, against
  // the groups the user may see. Unknown or forbidden members are dropped, a group left empty
  // disappears, and members are put into the employee list's order. Example:
  // Meine|Verwaltung:Technik:Lager: under Lager|Lager:Technik: loses Verwaltung and becomes
  // Meine|Lager:Technik:.
  struct Fall {
    const char* name;
    QString berechtigung;  // the permission line of the group Lager, or empty for permissions off
    QStringList gespeichert;
    QStringList erwartet;
  };
  const std::vector<Fall> fälle{
      {"a group seeing two others",
       QStringLiteral("Lager|Lager:Technik:"),
       {QStringLiteral("Meine|Verwaltung:Technik:Lager:"), QStringLiteral("Nur Technik|Technik:")},
       {QStringLiteral("Meine|Lager:Technik:"), QStringLiteral("Nur Technik|Technik:")}},
      {"group reduced when its groups disappear",
       QString(),
       {QStringLiteral("Alle|Verwaltung:Alte Abteilung:Lager:"), QStringLiteral("Weg|Alte Abteilung:"),
        QStringLiteral("Rest|Technik:")},
       {QStringLiteral("Alle|Verwaltung:Lager:"), QStringLiteral("Rest|Technik:")}},
      {"members compared whole",
       QString(),
       {QStringLiteral("Hoch|Hochlager:"), QStringLiteral("Tief|Lager:Technik:")},
       {QStringLiteral("Hoch|Hochlager:"), QStringLiteral("Tief|Lager:Technik:")}},
      {"member list order follows the employee list",
       QString(),
       {QStringLiteral("Quer|Hochlager:Verwaltung:"), QStringLiteral("Zwei|Technik:Lager:")},
       {QStringLiteral("Quer|Verwaltung:Hochlager:"), QStringLiteral("Zwei|Lager:Technik:")}},
  };
  for (const Fall& f : fälle) {
    SetSetting(1, f.berechtigung.isEmpty() ? 0 : 2);
    if (!f.berechtigung.isEmpty()) berechtigungen({f.berechtigung});
    // Another user's block comes first, and the current user's block is headed [TESTER], so the
    // block must be found ignoring case.
    gruppen(QStringList{QStringLiteral("[anna]"), QStringLiteral("Annas|Verwaltung:")} +
            QStringList{QStringLiteral("[TESTER]")} + f.gespeichert);
    Anzber_und_Anzgru_init();
    EXPECT_EQ(gAnzeigegruppen, liste(f.erwartet)) << f.name;
    // The count leaves out the placeholder at index 0.
    EXPECT_EQ(Anzeigegruppen_Anzahl(), f.erwartet.size()) << f.name;
    // Cleaning only holds the result in memory.
    EXPECT_EQ(dekodierteZeilen(anzgru()).mid(5), f.gespeichert) << f.name;
  }
}

TEST_F(AnzeigeTest, NurEigeneGruppeSichtbarHeisstKeineAnzeigegruppen) {
  // The user may see only the own group, so every stored display group is dropped as pointless.
  berechtigungen({QStringLiteral("Lager|Lager:")});
  gruppen({QStringLiteral("[tester]"), QStringLiteral("Eins|Lager:"), QStringLiteral("Zwei|Lager:Technik:")});
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gAnzeigegruppen, liste({QStringLiteral("NoGroups")}));
  EXPECT_EQ(Anzeigegruppen_Anzahl(), 0);
  EXPECT_FALSE(QFileInfo::exists(anzgru())) << "the only user's block is gone, and with it the file";

  // A renamed heading: the group whose only member it was disappears; when none is
  // left the user's block leaves the file and the others stay.
  SetSetting(1, 0);
  // Altlager is no heading, so Alt loses its only member.
  gruppen({QStringLiteral("[tester]"), QStringLiteral("Alt|Altlager:"), QStringLiteral("[vera]"),
           QStringLiteral("Veras|Verwaltung:")});
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gAnzeigegruppen, liste({QStringLiteral("NoGroups")}));
  EXPECT_EQ(dekodierteZeilen(anzgru()), (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile,
                                                     QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:")}));
}

TEST_F(AnzeigeTest, AbgeschalteteAnzeigegruppenWerdenNichtGelesen) {
  // Setting 17 at 1 switches display groups off: the file is not read, and the selected group
  // index 3 is reset to 0.
  SetSetting(1, 0);
  SetSetting(17, 1);
  gruppen({QStringLiteral("[tester]"), QStringLiteral("Eins|Lager:"), QStringLiteral("Zwei|Technik:")});
  gAnzeigegruppe = 3;
  Anzber_und_Anzgru_init();
  EXPECT_EQ(gAnzeigegruppen, liste({QStringLiteral("NoGroups")}));
  EXPECT_EQ(gAnzeigegruppe, 0);
}

TEST_F(AnzeigeTest, SpeichernErsetztNurDenBlockDesBenutzers) {
  // The stored block is headed [Tester] while the user name is tester.
  gruppen({QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:"), QStringLiteral("[Tester]"),
           QStringLiteral("Alt|Lager:"), QStringLiteral("Alt2|Technik:"), QStringLiteral("[theo]"),
           QStringLiteral("Theos|Technik:")});
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:Technik:"), QStringLiteral("Neu2|Hochlager:")});
  Mitarbeiteranzgru_schreiben();
  // The user's block is written first, under the lower-case name, followed by the other blocks in
  // their stored order.
  EXPECT_EQ(
      dekodierteZeilen(anzgru()),
      (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile, QStringLiteral("[tester]"),
                   QStringLiteral("Neu|Lager:Technik:"), QStringLiteral("Neu2|Hochlager:"), QStringLiteral("[vera]"),
                   QStringLiteral("Veras|Verwaltung:"), QStringLiteral("[theo]"), QStringLiteral("Theos|Technik:")}));

  // Removing the own groups keeps the others'.
  gAnzeigegruppen = liste({QStringLiteral("NoGroups")});
  Mitarbeiteranzgru_schreiben();
  EXPECT_EQ(dekodierteZeilen(anzgru()), (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile,
                                                     QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:"),
                                                     QStringLiteral("[theo]"), QStringLiteral("Theos|Technik:")}));

  // A first save creates the file.
  QFile::remove(anzgru());
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:")});
  Mitarbeiteranzgru_schreiben();
  EXPECT_EQ(dekodierteZeilen(anzgru()), (QStringList{QStringLiteral("[Mitarbeiteranzgru]"), kKennzeile,
                                                     QStringLiteral("[tester]"), QStringLiteral("Neu|Lager:")}));
  EXPECT_FALSE(QFileInfo::exists(anzgruSperre())) << "the lock is released";
}

TEST_F(AnzeigeTest, ZurueckgelasseneSperreWirdNachDerVeraltungszeitUebernommen) {
  // Left behind on another machine: watched from the moment the dialog opened on the
  // file, and taken over by the save once it stood unchanged for the stale period.
  schreiben(anzgruSperre(), "vera|anderer-rechner|4711|abc");
  // The lock lives next to the file, under its name prefixed with ~ and ending in .vklock.
  ASSERT_EQ(Stammdatensperre::Pfad(QStringLiteral("Mitarbeiteranzgru.dat")), anzgruSperre());
  // Watching starts here. The clock then moves on by exactly the stale period with the lock
  // unchanged, which lets the save take it over.
  Stammdatensperre::Beobachten(QStringLiteral("Mitarbeiteranzgru.dat"));
  uhr.sekunden += kDateisperreVeraltet;
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:")});
  EXPECT_TRUE(Mitarbeiteranzgru_schreiben());
  EXPECT_EQ(dekodierteZeilen(anzgru()).value(3), u"Neu|Lager:");
  EXPECT_FALSE(QFileInfo::exists(anzgruSperre()));
  // Only the data file is left: neither the taken-over lock nor any other file remains in the
  // folder.
  const QStringList übrig = QDir(gDatenordner).entryList(QDir::Files);
  EXPECT_EQ(übrig, QStringList{QStringLiteral("Mitarbeiteranzgru.dat")});
}

TEST_F(AnzeigeTest, AufSperreWirdGewartetSolangeIhrInhaberArbeitet) {
  // A holder that keeps working (its lock changes) is not taken over, and its lock
  // is not removed by us: we wait until it is released.
  int runde = 0;
  const double anfang = uhr.sekunden;
  uhr::Quellen q;
  // Each sleep advances the test clock. Until half of kMonatssperreWartezeit has passed, the
  // holder rewrites its lock, with content that changes every 100 sleeps (round 250 writes content
  // ending in 2); after that it removes the lock.
  q.schlafen = [&](double s) {
    uhr.sekunden += s;
    ++runde;
    if (uhr.sekunden - anfang < kMonatssperreWartezeit / 2)
      schreiben(anzgruSperre(), QByteArray("vera|rechner|1|") + QByteArray::number(runde / 100));
    else
      QFile::remove(anzgruSperre());
  };
  uhr::setze(q);
  schreiben(anzgruSperre(), "vera|rechner|1|0");
  gruppen({QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:")});
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:")});
  EXPECT_TRUE(Mitarbeiteranzgru_schreiben());
  EXPECT_GE(uhr.sekunden - anfang, kMonatssperreWartezeit / 2);
  // Vera's block, already in the file before the save, must survive the save that waited.
  EXPECT_TRUE(dekodierteZeilen(anzgru()).contains(QStringLiteral("Veras|Verwaltung:")));
  EXPECT_FALSE(QFileInfo::exists(anzgruSperre()));
}

// A holder that keeps working past the wait: the save is refused with a message, and
// nothing is written without the lock.
TEST_F(AnzeigeTest, SpeichernWirdVerweigertWennDieSperreBelegtBleibt) {
  gruppen({QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:")});
  const QByteArray vorher = lesen(anzgru());
  int runde = 0;
  uhr::Quellen q;
  // Here the holder never lets go: the lock's content changes every 20 sleeps for as long as the
  // save waits.
  q.schlafen = [&](double s) {
    uhr.sekunden += s;
    ++runde;
    schreiben(anzgruSperre(), QByteArray("vera|rechner|1|") + QByteArray::number(runde / 20));
  };
  uhr::setze(q);
  schreiben(anzgruSperre(), "vera|rechner|1|0");
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:")});
  EXPECT_FALSE(Mitarbeiteranzgru_schreiben());
  EXPECT_EQ(lesen(anzgru()), vorher);
  ASSERT_EQ(skript->texte().size(), 1u);
  // The single message shown is the lock message for this file.
  EXPECT_EQ(skript->texte()[0], Stammdatensperre_Meldung(QStringLiteral("Mitarbeiteranzgru.dat")));
  EXPECT_TRUE(QFileInfo::exists(anzgruSperre())) << "the other's lock stays";
}

// While a step on the whole folder of another workstation waits, its undo or completion
// would write the file back: the save is refused, nothing is written, and the user is
// told why.
TEST_F(AnzeigeTest, SpeichernWirdVerweigertSolangeEinSchrittWartet) {
  gruppen({QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:")});
  const QByteArray vorher = lesen(anzgru());
  // The planning year whose window's months the step locks.
  gPlanungsjahr = 2025;
  // An undo of an employee data change from a backup file, begun under the month locks as a step
  // on the whole folder.
  Ordnerarbeit a;
  a.art = Ordnerart::Rückgängig;
  a.vorgang = Vorgangsart::Mitarbeiterdaten_ändern;
  a.quelle = gSicherungsordner + QStringLiteral("260310 120000 A.dat");
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
  // As another workstation's step: this program no longer counts it its own.
  Ordnerarbeit_loslassen();
  gAnzeigegruppen = liste({QStringLiteral("Neu|Lager:")});
  EXPECT_FALSE(Mitarbeiteranzgru_schreiben());
  EXPECT_EQ(lesen(anzgru()), vorher);
  ASSERT_EQ(skript->texte().size(), 1u);
  // The refusal names the waiting step's kind first and says the change was not saved; afterwards
  // no group lock is left behind.
  EXPECT_TRUE(skript->texte()[0].startsWith(Vorgangsname(a.vorgang))) << skript->texte()[0].toStdString();
  EXPECT_TRUE(skript->texte()[0].contains(QStringLiteral("Die Änderung wurde nicht gespeichert.")))
      << skript->texte()[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(anzgruSperre()));
}

// --- two programs saving at the same moment ----------------------------------------

const char* const kKindVariable = "VELKORA_ANZGRU_KIND";
// Users per helper process; each user saves one block of two lines.
constexpr int kBlöckeJeProzess = 40;

// Run as a separate process by SpeichernZweierProzesseBehaeltJedenBlock: saves display
// groups for many users, one after the other, in the given data folder.
TEST_F(AnzeigeTest, KindprozessSpeichertAnzeigegruppen) {
  // The job comes as "data folder|name prefix". Without it, this test is skipped when it runs in
  // the normal suite.
  const QString auftrag = qEnvironmentVariable(kKindVariable);
  if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the helper process of the two-process test";
  const QStringList teile = auftrag.split(u'|');
  ASSERT_EQ(teile.size(), 2);
  uhr::zurücksetzen();  // real waits between real processes
  gDatenordner = teile[0];
  const QString start = gDatenordner + QStringLiteral("start");
  // Waits up to 1000 × 5 ms, five seconds, for the start file, so that both helpers begin saving
  // at about the same moment.
  for (int i = 0; i < 1000 && !QFileInfo::exists(start); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (int i = 1; i <= kBlöckeJeProzess; ++i) {
    // Users prefix1 to prefix40, each saving a single group that carries the user's name.
    gBenutzername = teile[1] + QString::number(i);
    gAnzeigegruppen = liste({QStringLiteral("Gruppe ") + gBenutzername + QStringLiteral("|Lager:")});
    Mitarbeiteranzgru_schreiben();
  }
}

TEST_F(AnzeigeTest, SpeichernZweierProzesseBehaeltJedenBlock) {
  gruppen({QStringLiteral("[vera]"), QStringLiteral("Veras|Verwaltung:")});
  std::vector<std::unique_ptr<QProcess>> prozesse;
  // Each helper is this test binary, filtered to the helper test and given its job through the
  // environment; its output and errors are merged for the failure messages.
  for (const QString& name : {QStringLiteral("anna"), QStringLiteral("bernd")}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kKindVariable), gDatenordner + u'|' + name);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=AnzeigeTest.KindprozessSpeichertAnzeigegruppen")});
    ASSERT_TRUE(p->waitForStarted(10000));
    prozesse.push_back(std::move(p));
  }
  // Created only after both helpers have started, so they begin saving together.
  schreiben(gDatenordner + QStringLiteral("start"), "los");
  for (auto& p : prozesse) {
    ASSERT_TRUE(p->waitForFinished(120000));
    const QString ausgabe = QString::fromLocal8Bit(p->readAll());
    EXPECT_EQ(p->exitCode(), 0) << qPrintable(ausgabe);
    // A pass count of one and no SKIPPED prove that the helper really saved instead of skipping.
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(ausgabe);
    EXPECT_FALSE(ausgabe.contains(QStringLiteral("SKIPPED"))) << qPrintable(ausgabe);
  }

  const QStringList zeilen = dekodierteZeilen(anzgru());
  ASSERT_GE(zeilen.size(), 2);
  EXPECT_EQ(zeilen[0], u"[Mitarbeiteranzgru]");
  EXPECT_EQ(zeilen[1], kKennzeile);
  QStringList fehlend;
  for (const QString& name : {QStringLiteral("anna"), QStringLiteral("bernd")}) {
    for (int i = 1; i <= kBlöckeJeProzess; ++i) {
      const QString benutzer = name + QString::number(i);
      // Each user's heading must be present and followed by exactly that user's group line.
      const qsizetype k = zeilen.indexOf(u'[' + benutzer + u']');
      if (k < 0 || zeilen.value(k + 1) != QStringLiteral("Gruppe ") + benutzer + QStringLiteral("|Lager:"))
        fehlend << benutzer;
    }
  }
  EXPECT_TRUE(fehlend.isEmpty()) << "lost blocks: " << qPrintable(fehlend.join(u' '));
  EXPECT_TRUE(zeilen.contains(QStringLiteral("Veras|Verwaltung:")));
  // Header and identification line make 2, Vera's block 2, and 2 processes × 40 users × 2 lines
  // make 160: 164 lines in all, so no block was lost or written twice.
  EXPECT_EQ(zeilen.size(), 2 + 2 + 2 * 2 * kBlöckeJeProzess);
  EXPECT_FALSE(QFileInfo::exists(anzgruSperre()));
}

}  // namespace
