/*
 * Tests for the employee table store. Mitarbeiterdaten_lesen fills six parallel global lists
 * (names, user IDs, entry dates, exit dates, leave values, special leave) from an encoded file,
 * and Mitarbeiterdaten_schreiben writes them back byte for byte under Unter_Stammdatensperren.
 * Slot 0 of each list stays empty, so the file's first table line lands at index 1. Each test
 * writes a file with datei(), reads it, then checks the globals, the written bytes or the recorded
 * messages. Later tests cover the change check with its callbacks, name lookups, the administrator
 * text and the grid search, which runs on the Testraster double.
 */
#include "store/Mitarbeiterdaten.h"

#include <QDir>
#include <QFile>
#include <memory>

#include "common/Testumgebung.h"
#include "platform/Programmende.h"
#include "startup/Dateizugriff.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"

namespace {

// The reader accepts only this first line; a file with another header ends the program with a
// message that names this header.
const QString kKopf = QStringLiteral("[Mitarbeiterdaten]");
const QString kKennzeile = QStringLiteral("Kennung 4711-ABC");

// Short layout: no entitlement with decimals, no special leave.
const QStringList kKurz{kKopf,
                        kKennzeile,
                        QStringLiteral("2025"),
                        QStringLiteral("Verwaltung"),
                        QStringLiteral("000000:999999:010,0:000:030:030:030:Müller Hans:HMueller"),
                        QStringLiteral("240301:251231:002,5:025:030:028:030:Schmidt Eva:eschmidt"),
                        QStringLiteral("Technik"),
                        QStringLiteral("230115:999999:000,0:030:030:030:030:Tester Tom:Tester")};

// Long layout: one entitlement has a decimal part, so every employee line is long.
const QStringList kLang{
    kKopf,
    kKennzeile,
    QStringLiteral("2025"),
    QStringLiteral("Verwaltung"),
    QStringLiteral("000000:999999:010,0:000,0:030,0:030,0:030,0:000,0:000,0:000,0:000,0:Müller Hans:HMueller"),
    QStringLiteral("240301:251231:002,5:027,5:030,0:028,0:030,0:003,0:000,0:000,0:000,0:Schmidt Eva:eschmidt"),
    QStringLiteral("Technik")};

// The fixture gives each test a fresh data folder, a comma decimal separator and a fixed random
// source, so the encoded bytes of two writes of the same table are equal.
class MitarbeiterdatenTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    // Leave values are held with this separator and stored with a comma; the dot-locale test swaps
    // it before reading.
    gDezimaltrennzeichen = QStringLiteral(",");
    // The line encoding draws key 'K' (75), so written files can be compared byte for byte.
    uhr::Quellen q;
    q.zufall = [] { return 43.5 / 223.0; };
    uhr::setze(q);
  }

  // The single employee file of the data folder, which every test reads and writes.
  QString pfad() const { return gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"); }
  // Overwrites the whole file with the encoded lines, so each call replaces what an earlier step
  // wrote.
  void datei(const QStringList& zeilen) { schreiben(pfad(), kodiert(zeilen)); }
  // CheckMitarbeiterdaten decides by the modification time, so the tests set it by hand to make
  // content and time change separately.
  static void zeitSetzen(const QString& p, const QDateTime& t) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  // Copies the texts the dialog script recorded, so each check sees the messages in the order they
  // were shown.
  QStringList meldungen() const {
    QStringList r;
    for (const QString& t : skript->texte()) r << t;
    return r;
  }
};

// kKurz yields five rows: 1 heading, 2 and 3 employees, 4 heading, 5 employee.
TEST_F(MitarbeiterdatenTest, KurzeZeileWirdInDieSechsFelderGelesen) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  // Five table rows; the lists themselves are one longer because of slot 0.
  ASSERT_EQ(Mitarbeiterzeilen(), 5);
  for (const QStringList* a :
       {&gBenutzerIDs, &gEintrittsdaten, &gAustrittsdaten, &gUrlaubsdaten, &gSonderurlaubsanspruch})
    EXPECT_EQ(a->size(), gMitarbeiterNamen.size());
  EXPECT_EQ(gPlanungsjahr, 2025);
  EXPECT_EQ(gMitarbeiterNamen[2], u"Müller Hans");
  EXPECT_EQ(gBenutzerIDs[2], u"HMueller");
  EXPECT_EQ(gEintrittsdaten[2], u"000000");
  EXPECT_EQ(gAustrittsdaten[2], u"999999");
  // A short line stores four whole numbers after the first value, and each is widened to one
  // decimal: "000:030:030:030" becomes "000,0:030,0:030,0:030,0". Special leave, which short lines
  // lack, reads as "000,0".
  EXPECT_EQ(gUrlaubsdaten[2], u"010,0:000,0:030,0:030,0:030,0");
  EXPECT_EQ(gSonderurlaubsanspruch[2], u"000,0");
  // Row 3 keeps its "002,5" first value, and "025" becomes "025,0".
  EXPECT_EQ(gUrlaubsdaten[3], u"002,5:025,0:030,0:028,0:030,0");
}

// A line without a colon becomes a heading row: only the name slot is filled and the other five
// stay empty.
TEST_F(MitarbeiterdatenTest, UeberschriftenSindZeilenOhneDoppelpunkt) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  for (int z : {1, 4}) {
    EXPECT_EQ(gMitarbeiterNamen[z], z == 1 ? u"Verwaltung" : u"Technik");
    EXPECT_TRUE(gBenutzerIDs[z].isEmpty());
    EXPECT_TRUE(gEintrittsdaten[z].isEmpty());
    EXPECT_TRUE(gAustrittsdaten[z].isEmpty());
    EXPECT_TRUE(gUrlaubsdaten[z].isEmpty());
    EXPECT_TRUE(gSonderurlaubsanspruch[z].isEmpty());
  }
}

// A long line holds five leave values, special leave and three more values, then name and user ID.
// Only the first five values and special leave reach the lists, here "003,0".
TEST_F(MitarbeiterdatenTest, LangeZeileLiestDezimalenUndSonderurlaub) {
  datei(kLang);
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gUrlaubsdaten[3], u"002,5:027,5:030,0:028,0:030,0");
  EXPECT_EQ(gSonderurlaubsanspruch[3], u"003,0");
  EXPECT_EQ(gMitarbeiterNamen[3], u"Schmidt Eva");
  EXPECT_EQ(gBenutzerIDs[3], u"eschmidt");
}

// Both layouts come back byte for byte, with the held line 2 and the planning year.
TEST_F(MitarbeiterdatenTest, BeideFormateWerdenBytegenauZurueckgeschrieben) {
  // The file is removed before each write, so the output must come only from the lists. The short
  // or long layout comes from the values, not from the file that was read.
  for (const QStringList* inhalt : {&kKurz, &kLang}) {
    datei(*inhalt);
    Mitarbeiterdaten_lesen();
    QFile::remove(pfad());
    EXPECT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
    EXPECT_EQ(lesen(pfad()), kodiert(*inhalt)) << qPrintable(inhalt->join(u'\n'));
  }
}

// With a dot locale the lists hold dots after the read, and the writer turns them back into
// commas.
TEST_F(MitarbeiterdatenTest, PunktGebietsschemaLiestMitPunktUndSpeichertKomma) {
  gDezimaltrennzeichen = QStringLiteral(".");
  datei(kLang);
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gUrlaubsdaten[3], u"002.5:027.5:030.0:028.0:030.0");
  EXPECT_EQ(gSonderurlaubsanspruch[3], u"003.0");
  EXPECT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(lesen(pfad()), kodiert(kLang));

  // A short file read under the dot locale is still written short, so the layout choice does not
  // depend on the separator.
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gSonderurlaubsanspruch[2], u"000.0");
  EXPECT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(lesen(pfad()), kodiert(kKurz));
}

// Three cases make every employee line long: a decimal in the third leave value, a decimal in the
// fifth, or non-zero special leave. The "002,5" first value that kKurz already has does not count.
TEST_F(MitarbeiterdatenTest, EinDezimalerAnspruchOderSonderurlaubMachtJedeZeileLang) {
  struct Fall {
    QStringList* feld;
    QString wert;
  };
  const Fall fälle[] = {{&gUrlaubsdaten, QStringLiteral("002,5:025,0:027,5:028,0:030,0")},
                        {&gUrlaubsdaten, QStringLiteral("002,5:025,0:030,0:028,0:030,5")},
                        {&gSonderurlaubsanspruch, QStringLiteral("001,0")}};
  for (const Fall& f : fälle) {
    datei(kKurz);
    Mitarbeiterdaten_lesen();
    (*f.feld)[3] = f.wert;
    // Snapshot of all six lists, compared after write and reread to prove the long layout loses
    // nothing.
    const QStringList vorher[] = {gMitarbeiterNamen, gBenutzerIDs,  gEintrittsdaten,
                                  gAustrittsdaten,   gUrlaubsdaten, gSonderurlaubsanspruch};
    ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
    const QStringList zeilen = dekodierteZeilen(pfad());
    ASSERT_EQ(zeilen.size(), kKurz.size());
    for (int i : {4, 5, 7}) {
      // Position 23 is inside the second leave value. In "000000:999999:010,0:000,0" it is the
      // comma of "000,0", while a short line has a colon there.
      EXPECT_EQ(zeilen[i].mid(23, 1), u",") << qPrintable(zeilen[i]);
      // Positions 49 to 67 run from after special leave through the three extra values. The writer
      // fills them with zeros because the lists do not hold them.
      EXPECT_EQ(zeilen[i].mid(49, 19), u":000,0:000,0:000,0:") << qPrintable(zeilen[i]);
    }
    // Heading lines stay bare names even when the employee lines are long.
    EXPECT_EQ(zeilen[3], u"Verwaltung");
    Mitarbeiterdaten_lesen();
    const QStringList nachher[] = {gMitarbeiterNamen, gBenutzerIDs,  gEintrittsdaten,
                                   gAustrittsdaten,   gUrlaubsdaten, gSonderurlaubsanspruch};
    for (int a = 0; a < 6; ++a) EXPECT_EQ(nachher[a], vorher[a]) << "array " << a;
  }
}

// A decimal in the first leave value alone keeps the line short: "012,5" is written as it stands
// and the other four fall back to three digits.
TEST_F(MitarbeiterdatenTest, DezimalerResturlaubBehaeltDasKurzeFormat) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  gUrlaubsdaten[2] = QStringLiteral("012,5:000,0:030,0:030,0:030,0");
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(dekodierteZeilen(pfad())[4], u"000000:999999:012,5:000:030:030:030:Müller Hans:HMueller");
}

// Clearing a user ID turns the row into a heading. It is written as the bare name, and reading it
// back leaves its dates and leave values empty.
TEST_F(MitarbeiterdatenTest, MitarbeiterOhneBenutzernamenWirdAlsUeberschriftGeschriebenUndGelesen) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  gBenutzerIDs[3].clear();
  gMitarbeiterNamen[3] = QStringLiteral("Vertrieb");
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(dekodierteZeilen(pfad())[5], u"Vertrieb");
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gMitarbeiterNamen[3], u"Vertrieb");
  EXPECT_TRUE(gUrlaubsdaten[3].isEmpty());
  EXPECT_TRUE(gEintrittsdaten[3].isEmpty());
}

// The year goes out as plain digits. Zeroing it before the reread proves the value comes back from
// the file.
TEST_F(MitarbeiterdatenTest, PlanungsjahrWirdAlsZahlGeschrieben) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  gPlanungsjahr = 2026;
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(dekodierteZeilen(pfad())[2], u"2026");
  gPlanungsjahr = 0;
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gPlanungsjahr, 2026);
}

// A file with only the three head lines and one with an added "NoNames" line both give the same
// list: slot 0 plus the single entry "NoNames". Reading kKurz first proves the earlier table is
// replaced and not merged.
TEST_F(MitarbeiterdatenTest, NoNamesIstDieLeereListe) {
  const QStringList nurKopf{kKopf, kKennzeile, QStringLiteral("2025")};
  for (const QStringList& inhalt : {nurKopf, nurKopf + QStringList{QStringLiteral("NoNames")}}) {
    datei(kKurz);
    Mitarbeiterdaten_lesen();
    skript->protokoll.clear();
    datei(inhalt);
    Mitarbeiterdaten_lesen();
    EXPECT_EQ(gMitarbeiterNamen, (QStringList{QString(), QStringLiteral("NoNames")}));
    EXPECT_EQ(gBenutzerIDs.size(), 2);
    EXPECT_EQ(gUrlaubsdaten.size(), 2);
    // An empty list counts as no employees recorded and raises exactly one hint message.
    EXPECT_FALSE(Mitarbeiter_erfasst());
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Es wurden noch keine Mitarbeiterdaten erfasst. Bitte rufen Sie "
                                                      "den Menüpunkt 'Bearbeiten - Mitarbeiter' auf.")});
  }
  // The empty list is stored as in the default data of a new folder.
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  // Writing the empty list stores the "NoNames" line, so the short file without it is never
  // reproduced.
  EXPECT_EQ(lesen(pfad()), kodiert(nurKopf + QStringList{QStringLiteral("NoNames")}));

  skript->protokoll.clear();
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  EXPECT_TRUE(Mitarbeiter_erfasst());
  // A real table clears the state again and shows no hint.
  EXPECT_TRUE(meldungen().isEmpty());
}

// Both a wrong header and a missing file end the program, each with its own message.
TEST_F(MitarbeiterdatenTest, FalscherKopfOderFehlendeDateiEndetMitKlarerMeldung) {
  datei({QStringLiteral("[Velkora]"), kKennzeile, QStringLiteral("2025")});
  ERWARTE_PROGRAMMENDE(Mitarbeiterdaten_lesen());
  ASSERT_FALSE(meldungen().isEmpty());
  // The start repair asks with the problem named.
  EXPECT_TRUE(meldungen().first().contains(QStringLiteral("Der Dateiheader [Mitarbeiterdaten] der Datei ")));
  // After the failed read no file is left marked as open.
  EXPECT_TRUE(gOffeneDatei.isEmpty());

  QFile::remove(pfad());
  skript = &dialoge::skript();
  ERWARTE_PROGRAMMENDE(Mitarbeiterdaten_lesen());
  EXPECT_TRUE(meldungen().first().contains(QStringLiteral("Mitarbeiterdaten.dat' wurde nicht gefunden.")));
}

// A line that does not split into its fields is damage: read as an employee without a
// user name, the next rewrite of a month would drop that employee's entries.
TEST_F(MitarbeiterdatenTest, BeschaedigteMitarbeiterzeilenGehenZurStartreparatur) {
  // The first line has too few fields. The second has eight fields, one short of a short line, so
  // a name is read but no user ID.
  for (const QString& zeile :
       {QStringLiteral("000000:999"), QStringLiteral("000000:999999:010,0:000:030:030:030:Nur Name")}) {
    datei(kKurz);
    Mitarbeiterdaten_lesen();
    skript->protokoll.clear();
    datei({kKopf, kKennzeile, QStringLiteral("2025"), zeile});
    ERWARTE_PROGRAMMENDE(Mitarbeiterdaten_lesen());
    ASSERT_FALSE(meldungen().isEmpty());
    // The message gives the 1-based file line, here 4, the first line after the year.
    EXPECT_TRUE(meldungen().first().contains(QStringLiteral("Mitarbeiterdaten.dat' ist beschädigt (Zeile 4).")))
        << qPrintable(meldungen().first());
    // A failed read replaces nothing: the table from the previous good read stays.
    EXPECT_EQ(Mitarbeiterzeilen(), 5) << "the table read before stays";
    // The program end leaves a fault message and a lock file behind; both are cleared so the next
    // round starts as the first did.
    gStörungsmeldung.clear();
    QFile::remove(gDatenordner + QStringLiteral("Lockfile.txt"));
  }
}

// The file stores "Tester", and the current user matches it in every letter case.
TEST_F(MitarbeiterdatenTest, AktuellerBenutzerWirdInJederSchreibweiseGefunden) {
  datei(kKurz);
  for (const char* name : {"tester", "TESTER", "TeStEr"}) {
    gBenutzername = QString::fromLatin1(name);
    Mitarbeiterdaten_lesen();
    EXPECT_TRUE(gIstMitarbeiter) << name;
  }
  gBenutzername = QStringLiteral("fremd");
  Mitarbeiterdaten_lesen();
  EXPECT_FALSE(gIstMitarbeiter);
}

// When setting 1 is 1 or 2, a user at level 0 who is not in the table gets a start error. The
// error lists only the administrators, without the privileged entries. Setting 0, a listed user,
// or level 1 or 2 each leave it empty.
TEST_F(MitarbeiterdatenTest, NichtGelisteterBenutzerBekommtStartfehlerWennNurGelisteteStartenDuerfen) {
  gAdministratoren = QStringList{QStringLiteral("A:Chef Carl:cchef"), QStringLiteral("A:Boss Berta:bboss")};
  gPrivilegierte = QStringList{QStringLiteral("P:Vize Viktor:vvize")};
  datei(kKurz);
  struct Fall {
    int setting1;
    const char* benutzer;
    int stufe;
    bool fehler;
  };
  const Fall fälle[] = {{1, "fremd", 0, true},   {2, "fremd", 0, true},  {0, "fremd", 0, false},
                        {1, "TESTER", 0, false}, {1, "fremd", 1, false}, {1, "fremd", 2, false}};
  for (const Fall& f : fälle) {
    gStartfehler.clear();
    SetSetting(1, f.setting1);
    gBenutzername = QString::fromLatin1(f.benutzer);
    gBenutzerstufe = f.stufe;
    Mitarbeiterdaten_lesen();
    if (f.fehler)
      EXPECT_EQ(gStartfehler, QStringLiteral("Sie sind mit Ihrem Windows-Benutzernamen 'fremd' nicht als Mitarbeiter "
                                             "im Velkora eingetragen.\r\rBitte wenden Sie sich zur Aufnahme in den "
                                             "Velkora an einen Administrator: Chef Carl (cchef), Boss Berta (bboss)"));
    else
      EXPECT_TRUE(gStartfehler.isEmpty()) << f.setting1 << f.benutzer << f.stufe;
  }
}

// Setting 30 is the start character and setting 37 the expiry character. In these cases
// gUrlaub1Leer is true exactly where the expiry character sorts after the start one and every
// employee's second leave value is zero.
TEST_F(MitarbeiterdatenTest, Urlaub1LeerWennUrlaubVerfaelltUndKeinUrlaub1GesetztIst) {
  struct Fall {
    char beginn;
    char verfall;
    bool urlaub1Gesetzt;
    bool erwartet;
  };
  const Fall fälle[] = {{'1', '4', false, true},  {'1', '4', true, false},  {'1', '0', false, false},
                        {'1', '1', false, false}, {'4', '4', false, false}, {'4', '5', false, true},
                        {'1', 'C', false, true},  {'C', 'B', false, false}};
  for (const Fall& f : fälle) {
    gSettings[30] = QChar::fromLatin1(f.beginn);
    gSettings[37] = QChar::fromLatin1(f.verfall);
    QStringList inhalt = kKurz;
    inhalt[7] = f.urlaub1Gesetzt ? QStringLiteral("230115:999999:000,0:001:030:030:030:Tester Tom:Tester")
                                 : QStringLiteral("230115:999999:000,0:000:030:030:030:Tester Tom:Tester");
    // Row 3's second value is zeroed, so only row 5 decides whether any second value is set.
    inhalt[5] = QStringLiteral("240301:251231:002,5:000:030:028:030:Schmidt Eva:eschmidt");
    datei(inhalt);
    Mitarbeiterdaten_lesen();
    EXPECT_EQ(gUrlaub1Leer, f.erwartet) << f.beginn << f.verfall << f.urlaub1Gesetzt;
  }
  // A half day counts as an entitlement.
  gSettings[30] = u'1';
  gSettings[37] = u'4';
  QStringList inhalt = kLang;
  // In the long layout "000,5" is non-zero and clears the flag; the copy puts the same value on
  // both employee rows.
  inhalt[4] =
      QStringLiteral("000000:999999:010,0:000,5:030,0:030,0:030,0:000,0:000,0:000,0:000,0:Müller Hans:HMueller");
  inhalt[5] = inhalt[4];
  datei(inhalt);
  Mitarbeiterdaten_lesen();
  EXPECT_FALSE(gUrlaub1Leer);
}

// Lookup order, as the cases show: privileged entries override administrator entries and the
// table, in any letter case. The "<Name Vorname>" placeholder is skipped. An entry whose name
// equals its user name yields empty, and so does an empty user name, even though heading rows have
// empty IDs.
TEST_F(MitarbeiterdatenTest, BenutzernameAusTabelleUndAdministratorlisten) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  gAdministratoren = QStringList{QStringLiteral("A:<Name Vorname>:eschmidt"), QStringLiteral("A:Chef Carl:CChef"),
                                 QStringLiteral("A:tester:tester")};
  gPrivilegierte = QStringList{QStringLiteral("P:Vize Viktor:vvize"), QStringLiteral("P:Eva Schmidt-Kurz:ESCHMIDT")};
  struct Fall {
    const char* benutzer;
    const char* name;
  };
  const Fall fälle[] = {
      {"hmueller", "Müller Hans"},       // employee table, other letter case
      {"HMUELLER", "Müller Hans"},       //
      {"cchef", "Chef Carl"},            // administrator entry
      {"VVize", "Vize Viktor"},          // privileged entry
      {"eschmidt", "Eva Schmidt-Kurz"},  // the privileged entry overrides; the placeholder names nobody
      {"tester", ""},                    // the name equals the user name
      {"niemand", ""},
      {"", ""},  // heading rows have no user name and must not answer
  };
  for (const Fall& f : fälle)
    EXPECT_EQ(Name_zu_BenutzerID(QString::fromUtf8(f.benutzer)), QString::fromUtf8(f.name)) << f.benutzer;

  // A list holding only "NoAdmins" counts as empty, so the lookup falls back to the table name.
  gPrivilegierte = QStringList{QStringLiteral("NoAdmins")};
  EXPECT_EQ(Name_zu_BenutzerID(QStringLiteral("eschmidt")), u"Schmidt Eva");
}

// Each entry "X:name:id" becomes "name (id)", joined with ", ". With true the privileged entries
// come first, then the administrators, and a "NoAdmins" list adds nothing.
TEST_F(MitarbeiterdatenTest, ShowAdminsListetNamenMitBenutzernamen) {
  gAdministratoren = QStringList{QStringLiteral("A:Chef Carl:cchef"), QStringLiteral("A:Boss Berta:bboss")};
  gPrivilegierte = QStringList{QStringLiteral("P:Vize Viktor:vvize")};
  EXPECT_EQ(ShowAdmins(false), u"Chef Carl (cchef), Boss Berta (bboss)");
  EXPECT_EQ(ShowAdmins(true), u"Vize Viktor (vvize), Chef Carl (cchef), Boss Berta (bboss)");
  gPrivilegierte = QStringList{QStringLiteral("NoAdmins")};
  EXPECT_EQ(ShowAdmins(true), u"Chef Carl (cchef), Boss Berta (bboss)");
  gAdministratoren = QStringList{QStringLiteral("NoAdmins")};
  EXPECT_EQ(ShowAdmins(true), u"");
  gAdministratoren = QStringList{QStringLiteral("A:*:*")};
  EXPECT_EQ(ShowAdmins(false), u"* (*)");
}

// Forty entries of about 50 characters each run far past the limit. The result is the first 450
// characters of the full text plus " ...", so 454 in all, even if the cut falls inside an entry.
TEST_F(MitarbeiterdatenTest, ShowAdminsKuerztLangeListenNach450Zeichen) {
  QStringList ganz;
  gAdministratoren.clear();
  for (int i = 1; i <= 40; ++i) {
    const QString name = QStringLiteral("Administratorin Mustermann-Beispiel %1").arg(i);
    const QString id = QStringLiteral("admin%1").arg(i);
    gAdministratoren << QStringLiteral("A:") + name + u':' + id;
    ganz << name + QStringLiteral(" (") + id + u')';
  }
  const QString r = ShowAdmins(false);
  EXPECT_EQ(r.size(), 454);
  EXPECT_TRUE(r.endsWith(u" ..."));
  EXPECT_EQ(r.left(450), ganz.join(QStringLiteral(", ")).left(450));
}

// Another workstation rewrites the file; the next check picks the new list up and every
// cache on the employee table hears of it.
TEST_F(MitarbeiterdatenTest, PruefungLiestNeuNachdemEinAndererArbeitsplatzDieDateiNeuSchrieb) {
  datei(kKurz);
  // Last read long ago: even a list read weeks before must be refreshed.
  zeitSetzen(pfad(), QDateTime(uhr.datum.addDays(-30), QTime(8, 0)));
  Mitarbeiterdaten_lesen();
  int gemeldet = 0;
  const int nummer = Nach_Mitarbeiterdaten_lesen_anmelden([&] { ++gemeldet; });

  // Same time, so no reread and no callback.
  CheckMitarbeiterdaten();
  EXPECT_EQ(gemeldet, 0) << "unchanged file read again";

  QStringList neu = kKurz;
  neu << QStringLiteral("250401:999999:000,0:020:030:030:030:Neu Nina:nneu");
  datei(neu);
  // Time moved one day on, so the check rereads and picks up the added row 6.
  zeitSetzen(pfad(), QDateTime(uhr.datum.addDays(-29), QTime(8, 0)));
  CheckMitarbeiterdaten();
  EXPECT_EQ(gemeldet, 1);
  ASSERT_EQ(Mitarbeiterzeilen(), 6);
  EXPECT_EQ(gBenutzerIDs[6], u"nneu");
  // The stamp is kept in nanoseconds: the epoch milliseconds times 1,000,000.
  EXPECT_EQ(gMitarbeiterdatenStempel.zeit,
            QDateTime(uhr.datum.addDays(-29), QTime(8, 0)).toMSecsSinceEpoch() * 1000000);

  // The stamp now matches, so a second check does nothing.
  CheckMitarbeiterdaten();
  EXPECT_EQ(gemeldet, 1);
  // After unregistering, the reread still happens (back to five rows) but the callback is no
  // longer called.
  Nach_Mitarbeiterdaten_lesen_abmelden(nummer);
  datei(kKurz);
  CheckMitarbeiterdaten();
  EXPECT_EQ(gemeldet, 1) << "unregistered function called";
  EXPECT_EQ(Mitarbeiterzeilen(), 5);
}

// The check compares time only. Setting 39 at 1 turns it off, and at 0 the changed time triggers a
// reread of the long content.
TEST_F(MitarbeiterdatenTest, PruefungTutNichtsWennAbgeschaltetOderZeitUnveraendert) {
  datei(kKurz);
  const QDateTime t(uhr.datum, QTime(7, 0));
  zeitSetzen(pfad(), t);
  Mitarbeiterdaten_lesen();

  // Same time stamp, other content: not read.
  datei(kLang);
  zeitSetzen(pfad(), t);
  CheckMitarbeiterdaten();
  EXPECT_EQ(gSonderurlaubsanspruch[3], u"000,0");

  SetSetting(39, 1);
  zeitSetzen(pfad(), t.addSecs(60));
  CheckMitarbeiterdaten();
  EXPECT_EQ(gSonderurlaubsanspruch[3], u"000,0");

  SetSetting(39, 0);
  CheckMitarbeiterdaten();
  EXPECT_EQ(gSonderurlaubsanspruch[3], u"003,0");
}

// The write replaces the file in place, so no other file remains in the data folder.
TEST_F(MitarbeiterdatenTest, SchreibenErsetztDieDateiGanzOhneZwischendatei) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  ASSERT_TRUE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(QDir(gDatenordner).entryList(QDir::Files), QStringList{QStringLiteral("Mitarbeiterdaten.dat")});

  // Arrays out of step: nothing is written and the file stays as it was.
  gUrlaubsdaten.removeLast();
  ERWARTE_PROGRAMMENDE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
  EXPECT_EQ(lesen(pfad()), kodiert(kKurz));
  EXPECT_EQ(QDir(gDatenordner).entryList(QDir::Files), QStringList{QStringLiteral("Mitarbeiterdaten.dat")});
}

// A folder of the same name makes the file impossible to open. With "IgnoreErrors" the write
// returns false and shows nothing; without it the program ends.
TEST_F(MitarbeiterdatenTest, OeffnungsfehlerGibtMitIgnoreErrorsFalschSonstEndeDesProgramms) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  QFile::remove(pfad());
  ASSERT_TRUE(QDir().mkdir(pfad()));  // a folder where the file belongs cannot be written
  EXPECT_FALSE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(QStringLiteral("IgnoreErrors")); }));
  EXPECT_TRUE(skript->texte().empty());
  ERWARTE_PROGRAMMENDE(Unter_Stammdatensperren([] { return Mitarbeiterdaten_schreiben(); }));
}

// Dimensioning to n makes all six lists n + 1 long. Existing rows keep their values when growing
// (row 5 still "Tester") and when shrinking to 2.
TEST_F(MitarbeiterdatenTest, DimensionierenHaeltAlleSechsFelderGleich) {
  datei(kKurz);
  Mitarbeiterdaten_lesen();
  Mitarbeitertabelle_dimensionieren(7);
  for (const QStringList* a :
       {&gMitarbeiterNamen, &gBenutzerIDs, &gEintrittsdaten, &gAustrittsdaten, &gUrlaubsdaten, &gSonderurlaubsanspruch})
    EXPECT_EQ(a->size(), 8);
  EXPECT_EQ(gBenutzerIDs[5], u"Tester");
  Mitarbeitertabelle_dimensionieren(2);
  EXPECT_EQ(gUrlaubsdaten.size(), 3);
  EXPECT_EQ(gMitarbeiterNamen[2], u"Müller Hans");
}

// A grid of a window for the search: names in column 0, user names in column 32.
class Testraster : public Mitarbeiterraster {
 public:
  // An empty element goes in front so grid rows are 1-based, like the table with its unused slot
  // 0.
  Testraster(QStringList namen, QStringList ids, int sichtbar) : mNamen(namen), mIds(ids), mSichtbar(sichtbar) {
    mNamen.prepend(QString());
    mIds.prepend(QString());
  }
  // The search keeps its state per window and tells windows apart by this pointer, so two grids
  // count as two windows.
  const void* fenster() const override { return this; }
  int zeilen() const override { return static_cast<int>(mNamen.size()); }
  QString name(int z) const override { return mNamen[z]; }
  QString benutzer(int z) const override { return mIds[z]; }
  int obersteZeile() const override { return oben; }
  void setzeObersteZeile(int z) override { oben = z; }
  int sichtbareZeilen() const override { return mSichtbar; }
  // Rows oben to oben + mSichtbar - 1 are on screen; with oben 1 and 5 visible rows, that is rows
  // 1 to 5.
  bool zeileSichtbar(int z) const override { return z >= oben && z < oben + mSichtbar; }
  void zeileMarkieren(int z) override { markiert = z; }
  // Each prompt is recorded, and an empty string stands for a cancelled input box once the queued
  // answers run out.
  QString eingabe(const QString& aufforderung) override {
    aufforderungen << aufforderung;
    return antworten.isEmpty() ? QString() : antworten.takeFirst();
  }
  int oben = 1;
  int markiert = 0;
  QStringList antworten;
  QStringList aufforderungen;

 private:
  QStringList mNamen, mIds;
  int mSichtbar;
};

// Twelve rows with five on screen; rows 1 and 5 are headings with empty user names.
Testraster rasterMitZwölfZeilen() {
  return Testraster(
      {"Verwaltung", "Meierhof Anna", "Schulz Bernd", "Meier Tom", "Technik", "Lang Lena", "Kurz Karl", "Weber Wim",
       "Vogel Vera", "Meiser Max", "Otto Olga", "Paul Pia"},
      {"", "ameierhof", "bschulz", "Tester", "", "llang", "kkurz", "wweber", "vvogel", "mmeiser", "oottO", "ppaul"}, 5);
}

// Matching is case-insensitive on part of the name: "MEI" hits rows 2, 4 and 10 in turn. Row 2 is
// on screen and not the last visible row, so there is no scroll.
TEST_F(MitarbeiterdatenTest, SucheFindetNamenInJederSchreibweiseUndGehtBisZumDatenende) {
  Testraster r = rasterMitZwölfZeilen();
  r.antworten << QStringLiteral("MEI");
  Mitarbeiter_suchen_G(r, true, false);
  EXPECT_EQ(r.aufforderungen,
            QStringList{QStringLiteral("Mitarbeiter suchen:\r\rName des Mitarbeiters||Mitarbeiter suchen")});
  EXPECT_EQ(r.markiert, 2);
  EXPECT_EQ(r.oben, 1);

  Mitarbeiter_suchen_G(r, false, false);
  EXPECT_EQ(r.markiert, 4);
  Mitarbeiter_suchen_G(r, false, false);
  EXPECT_EQ(r.markiert, 10);
  EXPECT_EQ(r.oben, 9);  // 10 - Int(5 / 2) + 1
  EXPECT_TRUE(skript->texte().empty());

  // Past the last hit the search reports the data end and forgets its text, so the next call asks
  // again.
  Mitarbeiter_suchen_G(r, false, false);
  EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Datenende erreicht")});
  // The next search starts again at row 1 and asks for a name.
  r.antworten << QStringLiteral("meier");
  Mitarbeiter_suchen_G(r, false, false);
  EXPECT_EQ(r.aufforderungen.size(), 2);
  EXPECT_EQ(r.markiert, 2);
}

TEST_F(MitarbeiterdatenTest, SucheMeldetUnbekanntenNamenUndAbbruch) {
  Testraster r = rasterMitZwölfZeilen();
  r.antworten << QStringLiteral("Xaver");
  Mitarbeiter_suchen_G(r, true, false);
  EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Name 'Xaver' nicht gefunden")});
  EXPECT_EQ(r.markiert, 0);

  Mitarbeiter_suchen_G(r, true, false);  // cancelled input box
  EXPECT_EQ(meldungen().size(), 1);
  EXPECT_EQ(r.markiert, 0);
}

// Row 6 is off screen (rows 1 to 5), so oben becomes 6 - Int(5 / 2) + 1 = 5.
TEST_F(MitarbeiterdatenTest, SucheRolltWennDerTrefferDieLetzteSichtbareZeileIst) {
  Testraster r = rasterMitZwölfZeilen();
  r.antworten << QStringLiteral("lang");
  Mitarbeiter_suchen_G(r, true, false);
  EXPECT_EQ(r.markiert, 6);
  EXPECT_EQ(r.oben, 5);  // row 6 was hidden: 6 - 2 + 1

  r.oben = 1;
  // Row 5 is the last visible row, so it also scrolls: 5 - 2 + 1 = 4. Headings are searched like
  // names.
  r.antworten << QStringLiteral("technik");
  Mitarbeiter_suchen_G(r, true, false);
  EXPECT_EQ(r.markiert, 5);
  EXPECT_EQ(r.oben, 4);  // last visible row

  r.oben = 1;
  r.antworten << QStringLiteral("schulz");
  Mitarbeiter_suchen_G(r, true, false);
  EXPECT_EQ(r.oben, 1);  // visible and not the last row: no scroll
}

// Window b has no search of its own yet, so even a continuing call prompts and starts from row 1.
TEST_F(MitarbeiterdatenTest, SucheInEinemAnderenFensterBeginntNeu) {
  Testraster a = rasterMitZwölfZeilen();
  Testraster b = rasterMitZwölfZeilen();
  a.antworten << QStringLiteral("mei");
  Mitarbeiter_suchen_G(a, true, false);
  b.antworten << QStringLiteral("paul");
  Mitarbeiter_suchen_G(b, false, false);
  EXPECT_EQ(b.aufforderungen.size(), 1);
  EXPECT_EQ(b.markiert, 12);
}

// The own-row search compares the grid's user names with the current user name in any letter case
// and needs no prompt.
TEST_F(MitarbeiterdatenTest, EigeneZeileSuchenFindetDieZeileDesBenutzersNachBenutzername) {
  // Two employees of the same name: a search by name would find the first one, the
  // own row is the one with the user's Windows user name.
  datei({kKopf, kKennzeile, QStringLiteral("2025"),
         QStringLiteral("000000:999999:000,0:030:030:030:030:Meier:ameierhof"),
         QStringLiteral("000000:999999:000,0:030:030:030:030:Meier:tester")});
  Mitarbeiterdaten_lesen();
  Testraster r({"Meier", "Meier"}, {"ameierhof", "Tester"}, 5);
  gBenutzername = QStringLiteral("TESTER");
  Mitarbeiter_suchen_G(r, false, true);
  EXPECT_EQ(r.markiert, 2);
  EXPECT_TRUE(r.aufforderungen.isEmpty());

  // The own-row search keeps no search to continue.
  r.antworten << QStringLiteral("meier");
  Mitarbeiter_suchen_G(r, false, false);
  EXPECT_EQ(r.aufforderungen.size(), 1);
  EXPECT_EQ(r.markiert, 1);

  gBenutzername = QStringLiteral("fremd");
  Mitarbeiter_suchen_G(r, false, true);
  EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Windows-Benutzername 'fremd' nicht gefunden")});

  // With setting 28 at 1 the own-row search marks no row.
  SetSetting(28, 1);
  r.markiert = 0;
  gBenutzername = QStringLiteral("tester");
  Mitarbeiter_suchen_G(r, false, true);
  EXPECT_EQ(r.markiert, 0);
}

}  // namespace
