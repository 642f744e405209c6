/*
 * Exercises the holiday store through GoogleTest. It checks how single date rules are evaluated,
 * how 1-based definition lists expand into dated entries over a three-year window, how the
 * pipe-separated holiday table is built, and how the per-day holiday and day-off checks follow a
 * month's exception line. File-backed fixtures derived from VelkoraTest write encoded files into a
 * test data folder, call the reading, writing and freezing functions, and then inspect the globals
 * those functions fill or the decoded lines they leave. Several tests depend on the order of calls
 * inside them, such as freezing holidays before the weekend or re-pointing the dialog script
 * before a second expected program end. The last group checks the shipped country master file
 * block by block.
 */
#include "store/Feiertage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Testnamen.h"
#include "common/Testumgebung.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Jahreswechsel.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Velkoraini.h"

namespace {

// 1-based definitions: 16 templates (the given ones, the rest empty), then further.
QStringList Definitionen(const QStringList& vorlagen, const QStringList& weitere = {}) {
  // Slot 0 stays empty so that definition n sits at index n, and templates fill slots 1 to 16.
  // With four templates the list has five entries, so twelve empty definitions are added, giving
  // seventeen before any further holidays.
  QStringList d{QString()};
  d << vorlagen;
  while (d.size() <= 16) d << kLeereFeiertagsdefinition;
  d << weitere;
  return d;
}

// Drops the empty slot 0 that the store's lists carry, so expectations can be written as plain
// lists.
QStringList Ohne_Null(const QStringList& einsBasiert) { return einsBasiert.mid(1); }

// Resolves to the master file in the build's binary directory; fixtures that need it assert that
// it exists before use.
QString MasterdateiPfad() { return QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"); }

}  // namespace

// --- Rules ---------------------------------------------------------------------------

struct Regelfall {
  // Either a six-character rule code or a fixed dd.MM. date, passed unchanged to
  // Feiertagsregel_auswerten.
  const char* regel;
  int jahr;
  // Expected result as dd.MM.yy, or empty where the rule must be rejected.
  const char* erwartet;
};

// Printed into the test names, which must not change from run to run.
void PrintTo(const Regelfall& f, std::ostream* os) { *os << f.regel << " " << f.jahr; }

class Feiertagsregel : public ::testing::TestWithParam<Regelfall> {};

TEST_P(Feiertagsregel, GibtDasDatum) {
  const Regelfall& f = GetParam();
  // Both sides are converted from UTF-8 so the table can use plain literals; a failure also prints
  // the rule and the year.
  EXPECT_EQ(Feiertagsregel_auswerten(QString::fromUtf8(f.regel), f.jahr), QString::fromUtf8(f.erwartet))
      << f.regel << " " << f.jahr;
}

// Easter Sunday 2025 is 20 April, so the expected dates for VO0200, NO0100 and NO3900 lie two days
// before it and one and thirty-nine days after it; NO0000 for 2026 gives Easter itself, 5 April.
// Each BU0000 date is the Wednesday 32 days before the fourth Sunday of Advent: 21 December 2025
// gives 19 November. 27.11.25, 03.10.25 and 12.10.26 are the fourth Thursday of November, the
// first Friday of October and the second Monday of October.
INSTANTIATE_TEST_SUITE_P(Tabelle, Feiertagsregel,
                         ::testing::Values(Regelfall{"VO0200", 2025, "18.04.25"}, Regelfall{"NO0100", 2025, "21.04.25"},
                                           Regelfall{"NO3900", 2025, "29.05.25"}, Regelfall{"BU0000", 2025, "19.11.25"},
                                           Regelfall{"BU0000", 2023, "22.11.23"},
                                           // 25 December 2022 is a Sunday: the fourth of Advent is the 18th.
                                           Regelfall{"BU0000", 2022, "16.11.22"}, Regelfall{"W44B00", 2025, "27.11.25"},
                                           Regelfall{"L10500", 2025, "26.05.25"}, Regelfall{"W11300", 2025, "03.03.25"},
                                           // The Monday before the last Monday of May (Victoria Day).
                                           Regelfall{"L11500", 2025, "19.05.25"}, Regelfall{"L10C00", 2025, "29.12.25"},
                                           Regelfall{"W51A00", 2025, "03.10.25"}, Regelfall{"W12A00", 2026, "12.10.26"},
                                           Regelfall{"24.12.", 2027, "24.12.27"}, Regelfall{"NO0000", 2026, "05.04.26"},
                                           // Not a rule the format knows, or a count that is no number.
                                           Regelfall{"VOx100", 2025, ""}, Regelfall{"NO 100", 2025, ""},
                                           Regelfall{"W1D100", 2025, ""}, Regelfall{"W1x100", 2025, ""},
                                           Regelfall{"XX0000", 2025, ""}, Regelfall{"000000", 2025, ""},
                                           Regelfall{"ab.cd.", 2025, ""}, Regelfall{"VO", 2025, ""}),
                         [](const auto& info) {
                           // Rule and year together form each case name, so no two rows may share
                           // both.
                           return testname(
                               QStringLiteral("%1 %2").arg(QString::fromUtf8(info.param.regel)).arg(info.param.jahr));
                         });

TEST(Feiertage_ermitteln, NamenFlaggenUndReihenfolge) {
  const QStringList d =
      Definitionen({QStringLiteral("1:01.01.:Neujahr"), QStringLiteral("1:06.01.:Heilige Drei Könige (BW, BY, ST)"),
                    QStringLiteral("0:VO0200:Karfreitag"), QStringLiteral("1:BU0000:Buß- und Bettag (SN)")},
                   {QStringLiteral("24.12.")});
  // Karfreitag has flag 0 and produces nothing. The further date 24.12. comes without a name, and
  // the bracketed state list is cut from Heilige Drei Könige. Within each year, entries follow
  // definition order rather than date order, and the pattern repeats for 2025, 2026 and 2027.
  const QStringList r = Feiertage_ermitteln(d, 2025);
  EXPECT_EQ(Ohne_Null(r),
            (QStringList{"250101:Neujahr", "250106:Heilige Drei Könige", "251119:Buß- und Bettag", "251224",
                         "260101:Neujahr", "260106:Heilige Drei Könige", "261118:Buß- und Bettag", "261224",
                         "270101:Neujahr", "270106:Heilige Drei Könige", "271117:Buß- und Bettag", "271224"}));
  // The table keeps only the six-digit dates, each closed by a pipe, so its first 28 characters
  // are exactly four entries of seven characters.
  EXPECT_EQ(Feiertagstabelle_bilden(r).left(28), QStringLiteral("250101|250106|251119|251224|"));
}

TEST(Feiertage_ermitteln, OhneFeiertageEinEintragNullen) {
  const QStringList r = Feiertage_ermitteln(Definitionen({QStringLiteral("0:01.01.:Neujahr")}), 2025);
  // With no active definition the result still holds the single entry 000000, so neither the list
  // nor the table is ever empty.
  EXPECT_EQ(Ohne_Null(r), QStringList{"000000"});
  EXPECT_EQ(Feiertagstabelle_bilden(r), QStringLiteral("000000|"));
}

TEST(Feiertage_ermitteln, UngueltigeDefinitionenSindLeerePlaetze) {
  // A bad count, a short line and an empty line neither crash nor move the further
  // holidays; more than 16 further holidays are not evaluated.
  QStringList weitere;
  // Twelve further dates, 01.01. to 01.12., plus the five below make 17, one more than the store
  // evaluates.
  for (int m = 1; m <= 12; ++m) weitere << QStringLiteral("01.%1.").arg(m, 2, 10, QChar(u'0'));
  weitere << "02.01."
          << "03.01."
          << "04.01."
          << "05.01."
          << "06.01.";
  // The first four templates are malformed (bad count, short, empty, missing month) and yield
  // nothing; Christmas in slot 5 is the only template entry.
  const QStringList d = Definitionen({QStringLiteral("1:NOx100:Kaputt"), QStringLiteral("1"), QString(),
                                      QStringLiteral("1:W4B:Monat fehlt"), QStringLiteral("1:25.12.:Weihnachten")},
                                     weitere);
  // Each year yields 17 entries. r[1] is Christmas, r[2] to r[13] are the first of each month, and
  // r[14] to r[17] are 02.01. to 05.01.; the seventeenth further date, 06.01., is dropped.
  const QStringList r = Feiertage_ermitteln(d, 2025);
  // Per year: Christmas and 16 further holidays.
  ASSERT_EQ(r.size() - 1, 3 * 17);
  EXPECT_EQ(r[1], QStringLiteral("251225:Weihnachten"));
  EXPECT_EQ(r[2], QStringLiteral("250101"));
  EXPECT_EQ(r[17], QStringLiteral("250105"));
  EXPECT_EQ(r[18], QStringLiteral("261225:Weihnachten"));
  EXPECT_FALSE(Feiertagstabelle_bilden(r).contains(QStringLiteral("250106|")));
}

TEST(Feiertagsdefinitionen_ordnen, WenigerAls16VorlagenVerschiebenNichts) {
  const QStringList d =
      Feiertagsdefinitionen_ordnen({QStringLiteral("1:01.01.:Neujahr"), QStringLiteral("1:25.12.:Weihnachten"),
                                    QStringLiteral("24.12."), QStringLiteral("31.12.")});
  // Four input lines become 19 entries: slot 0, the two templates in 1 and 2, empty slots 3 to 16,
  // and the two bare dates at 17 and 18.
  ASSERT_EQ(d.size(), 19);
  EXPECT_EQ(d[2], QStringLiteral("1:25.12.:Weihnachten"));
  for (int i = 3; i <= 16; ++i) EXPECT_EQ(d[i], kLeereFeiertagsdefinition);
  EXPECT_EQ(d[17], QStringLiteral("24.12."));
  EXPECT_EQ(d[18], QStringLiteral("31.12."));
}

// --- Day tests -----------------------------------------------------------------------

struct Tagfall {
  // Month exception line: weekend part, a colon, then the holiday part. NoEx in either part means
  // that part follows the current setting.
  const char* ausnahmen;
  // Current weekend setting as a run of two-letter day abbreviations.
  const char* wochenende;
  int tag;
  // Expected result of Ist_Feiertag.
  bool feiertag;
  // Expected result of Ist_Wochenende, which reports days off but does not count holidays.
  bool arbeitsfrei;
};

void PrintTo(const Tagfall& f, std::ostream* os) { *os << f.ausnahmen << " " << f.wochenende << " " << f.tag; }

class Tagestest : public ::testing::TestWithParam<Tagfall> {};

// April 2025: Good Friday the 18th and Easter Monday the 21st computed; the 19th is a
// Saturday, the 20th a Sunday, the 12th a Saturday, the 14th a Monday.
TEST_P(Tagestest, MonatApril2025) {
  const Tagfall& f = GetParam();
  // Only 18 and 21 April matter here; 250101 shows that the table may also hold dates outside the
  // tested month.
  const QString tabelle = QStringLiteral("250101|250418|250421|");
  const QString a = QString::fromUtf8(f.ausnahmen), w = QString::fromUtf8(f.wochenende);
  EXPECT_EQ(Ist_Feiertag(QStringLiteral("2504"), f.tag, a, tabelle), f.feiertag) << f.ausnahmen << " " << f.tag;
  EXPECT_EQ(Ist_Wochenende(QStringLiteral("2504"), f.tag, a, w), f.arbeitsfrei) << f.ausnahmen << " " << f.tag;
}

// In the weekend part, a prefix (NoEx or a frozen day list) is followed by extra off days such as
// 14|. In the holiday part, NoEx followed by days adds those days to the computed holidays, while
// bare days replace the computed holidays entirely. The 18th is a holiday but not a day off under
// SaSo.
INSTANTIATE_TEST_SUITE_P(
    Ausnahmezeilen, Tagestest,
    ::testing::Values(
        // Nothing frozen: computed holidays, current weekend.
        Tagfall{"NoEx:NoEx", "SaSo", 18, true, false}, Tagfall{"NoEx:NoEx", "SaSo", 19, false, true},
        Tagfall{"NoEx:NoEx", "So", 19, false, false}, Tagfall{"NoEx:NoEx", "SaSo", 14, false, false},
        // Frozen SaSo with an empty holiday part: no holidays, Saturday stays off after
        // the weekend was changed to Sunday alone.
        Tagfall{"SaSo:", "So", 18, false, false}, Tagfall{"SaSo:", "So", 21, false, false},
        Tagfall{"SaSo:", "So", 19, false, true}, Tagfall{"SaSo:", "So", 20, false, true},
        // An extra non-working day under the current weekend.
        Tagfall{"NoEx14|:NoEx", "SaSo", 14, false, true}, Tagfall{"NoEx14|:NoEx", "SaSo", 15, false, false},
        Tagfall{"NoEx14|:NoEx", "SaSo", 18, true, false},
        // An extra holiday besides the computed ones; a frozen list replaces them.
        Tagfall{"NoEx:NoEx15|", "SaSo", 15, true, false}, Tagfall{"NoEx:NoEx15|", "SaSo", 18, true, false},
        Tagfall{"NoEx:21|", "SaSo", 18, false, false}, Tagfall{"NoEx:21|", "SaSo", 21, true, false},
        // A day past the month's end is neither.
        Tagfall{"NoEx:NoEx", "MoDiMiDoFrSaSo", 31, false, false}),
    [](const auto& info) {
      // The name combines exception line, weekend and day, so every row must differ in at least
      // one of these.
      return testname(QStringLiteral("%1 %2 Tag %3")
                          .arg(QString::fromUtf8(info.param.ausnahmen), QString::fromUtf8(info.param.wochenende))
                          .arg(info.param.tag));
    });

TEST(Ist_Wochenende, JahrAusDemSchluessel2031) {
  // 4 January 2031 is a Saturday (in 1931 it was a Sunday).
  EXPECT_TRUE(Ist_Wochenende(QStringLiteral("3101"), 4, QStringLiteral("NoEx:NoEx"), QStringLiteral("Sa")));
  EXPECT_FALSE(Ist_Wochenende(QStringLiteral("3101"), 5, QStringLiteral("NoEx:NoEx"), QStringLiteral("Sa")));
}

// --- Files ---------------------------------------------------------------------------

class FeiertageTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    // A planning year of 2025 makes the computed window 2025 to 2027, which the reading tests rely
    // on.
    gPlanungsjahr = 2025;
  }
  QString feiertagsdatei() const { return gDatenordner + QStringLiteral("Feiertage.dat"); }
  void masterBereitstellen() {
    ASSERT_TRUE(QFile::exists(MasterdateiPfad())) << qPrintable(MasterdateiPfad());
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing
    // target.
    QFile::remove(gBasisordner + QStringLiteral("VelkoraFtg.dat"));
    ASSERT_TRUE(QFile::copy(MasterdateiPfad(), gBasisordner + QStringLiteral("VelkoraFtg.dat")));
  }
};

TEST_F(FeiertageTest, LesenBerechnetDieFeiertageDesFensters) {
  // File layout: header, identification line, country, then definitions; here three templates
  // followed by one bare date.
  schreiben(feiertagsdatei(), kodiert({"[Feiertage]", "KZ", "Deutschland", "1:01.01.:Neujahr",
                                       "0:06.01.:Heilige Drei Könige (BW, BY, ST)", "1:VO0200:Karfreitag", "24.12."}));
  Feiertage_lesen();
  EXPECT_EQ(gLand, QStringLiteral("Deutschland"));
  EXPECT_EQ(gKennzeile, QStringLiteral("KZ"));
  // Reading places bare dates after slot 16, so four definition lines give 18 entries.
  ASSERT_EQ(gFeiertagsdefinitionen.size(), 18);
  EXPECT_EQ(gFeiertagsdefinitionen[17], QStringLiteral("24.12."));
  EXPECT_EQ(Ohne_Null(gFeiertagsdaten).mid(0, 3), (QStringList{"250101:Neujahr", "250418:Karfreitag", "251224"}));
  // Neujahr, Karfreitag and 24.12. are active while Heilige Drei Könige has flag 0: three per year
  // over three years gives nine.
  EXPECT_EQ(gFeiertagsdaten.size() - 1, 9);
  EXPECT_TRUE(gFeiertagsTabelle.contains(QStringLiteral("270326|")));  // Good Friday 2027
}

TEST_F(FeiertageTest, FehlendeDateiUndFalscherKopfBeendenDenStart) {
  // With no file at all, reading takes the error path that ends the program.
  ERWARTE_PROGRAMMENDE(Feiertage_lesen());
  // The start repair asks with the problem named.
  EXPECT_TRUE(skript->texte().front().contains(QStringLiteral("wurde nicht gefunden")));
  // skript is pointed at dialoge::skript() again before the second failure, whose message must
  // name the expected header.
  skript = &dialoge::skript();
  schreiben(feiertagsdatei(), kodiert({"[Feiertag]", "KZ", "Deutschland"}));
  ERWARTE_PROGRAMMENDE(Feiertage_lesen());
  EXPECT_TRUE(skript->texte().front().contains(QStringLiteral("[Feiertage]")));
}

TEST_F(FeiertageTest, SchreibenUndWiederLesen) {
  gKennzeile = QStringLiteral("KZ");
  gLand = QStringLiteral("France");
  gFeiertagsdefinitionen = Definitionen({QStringLiteral("1:14.07.:Fête nationale")}, {QStringLiteral("02.01.")});
  // Writing runs inside the master data locks via Unter_Stammdatensperren.
  Unter_Stammdatensperren(Feiertage_schreiben);
  const QStringList z = dekodierteZeilen(feiertagsdatei());
  // Three header lines plus 17 definitions: the 15 empty template slots are written too, followed
  // by the one further date.
  ASSERT_EQ(z.size(), 3 + 17);
  EXPECT_EQ(z.mid(0, 4), (QStringList{"[Feiertage]", "KZ", "France", "1:14.07.:Fête nationale"}));
  EXPECT_EQ(z.last(), QStringLiteral("02.01."));
  // Clearing the definitions first shows that the 18 entries read back come from the file.
  gFeiertagsdefinitionen.clear();
  Feiertage_lesen();
  EXPECT_EQ(gFeiertagsdefinitionen.size(), 18);
  EXPECT_EQ(gFeiertagsdaten[1], QStringLiteral("250714:Fête nationale"));
  EXPECT_EQ(gFeiertagsdaten[2], QStringLiteral("250102"));
}

TEST_F(FeiertageTest, AltesFormatNimmtDeutschlandAusDerMasterdatei) {
  masterBereitstellen();
  QStringList alt{"[Feiertage]", "KZ"};
  // Old layout: 16 definitions follow the identification line directly, with no country line.
  for (int i = 0; i < 16; ++i) alt << QStringLiteral("1:01.01.:Alt");
  alt << "31.12.";
  schreiben(feiertagsdatei(), kodiert(alt));
  Feiertage_lesen();
  EXPECT_EQ(gLand, QStringLiteral("Deutschland"));
  ASSERT_EQ(gFeiertagsdefinitionen.size(), 18);
  // The templates come from the master's German block, not from the file, while the further date
  // 31.12. is still taken from the file.
  EXPECT_EQ(gFeiertagsdefinitionen[1], QStringLiteral("1:01.01.:Neujahr"));
  EXPECT_EQ(gFeiertagsdefinitionen[17], QStringLiteral("31.12."));
  EXPECT_TRUE(gFeiertagsTabelle.contains(QStringLiteral("251231|")));
  EXPECT_TRUE(gFeiertagsTabelle.contains(QStringLiteral("260403|")));  // Karfreitag 2026
  // The file stays in the old format until it is written.
  EXPECT_EQ(dekodierteZeilen(feiertagsdatei()).value(2), QStringLiteral("1:01.01.:Alt"));
}

TEST_F(FeiertageTest, TagestestsNehmenDenGeladenenMonat) {
  gFeiertagsTabelle = QStringLiteral("250418|");
  gWochenende = QStringLiteral("SaSo");
  // CheckFeiertag and CheckWochenende read the month, table, weekend and exceptions from these
  // globals, so each must be set before the calls.
  gMonatsschlüssel = QStringLiteral("2504");
  EXPECT_TRUE(CheckFeiertag(18));
  EXPECT_TRUE(CheckWochenende(19));
  EXPECT_FALSE(CheckWochenende(18));
  // A frozen Friday weekend with an empty holiday part: 18 April, a Friday, turns from holiday
  // into day off, and Saturday the 19th becomes a working day.
  gMonatsAusnahmen = QStringLiteral("Fr:");
  EXPECT_FALSE(CheckFeiertag(18));
  EXPECT_TRUE(CheckWochenende(18));
  EXPECT_FALSE(CheckWochenende(19));
}

// --- School holidays -----------------------------------------------------------------

class FerientageTest : public FeiertageTest {
 protected:
  QString datei() const { return gDatenordner + QStringLiteral("Ferientage.dat"); }
  // Builds a line of a four-character key, a colon and 31 flags, 36 characters in all, with days
  // ab to bis inclusive set to 1.
  static QString zeile(const QString& key, int ab, int bis) {
    QString flags(31, u'0');
    for (int d = ab; d <= bis; ++d) flags[d - 1] = u'1';
    return key + u':' + flags;
  }
  QStringList gut() const {
    // Header, a line x, a numeric colour, two empty lines, then one March entry and two April
    // entries.
    return {"[Ferientage]", "x", "12632256", "", "", zeile("2503", 3, 7), zeile("2504", 14, 25), zeile("2504", 22, 25)};
  }
};

TEST_F(FerientageTest, LiestEintraegeUndFindetDenMonat) {
  gMonatsschlüssel = QStringLiteral("2504");
  schreiben(datei(), kodiert(gut()));
  Ferientage_lesen();
  // Index 0 plus the three entries.
  ASSERT_EQ(gFerientage.size(), 4);
  EXPECT_EQ(gFerienfarbe, 12632256);
  EXPECT_EQ(gFerienIndex, 3);  // the last entry of the month
  gMonatsschlüssel = QStringLiteral("2503");
  Ferientage_suchen();
  EXPECT_EQ(gFerienIndex, 1);
  gMonatsschlüssel = QStringLiteral("2505");
  Ferientage_suchen();
  EXPECT_EQ(gFerienIndex, 0);
  // Setting slot 27 switches the marking off, and the search then reports 0 even for March, which
  // has an entry.
  gBenutzerwerte[27] = 1;  // school holidays not marked
  gMonatsschlüssel = QStringLiteral("2503");
  Ferientage_suchen();
  EXPECT_EQ(gFerienIndex, 0);
}

TEST_F(FerientageTest, EineFehlerhafteZeileVerwirftAlles) {
  gMonatsschlüssel = QStringLiteral("2503");
  QStringList z = gut();
  // Cut to 35 characters, the line keeps only 30 flags. One such line makes the reader drop every
  // entry and leave only NoData.
  z << zeile("2505", 1, 1).left(35);
  schreiben(datei(), kodiert(z));
  Ferientage_lesen();
  EXPECT_EQ(Ohne_Null(gFerientage), QStringList{"NoData"});
  EXPECT_EQ(gFerienIndex, 0);
  z = gut();
  // Replacing the colon by a digit keeps the length at 36 but still discards the whole file.
  z[6] = QStringLiteral("25040") + z[6].mid(5);  // no ":" as 5th character
  schreiben(datei(), kodiert(z));
  Ferientage_lesen();
  EXPECT_EQ(Ohne_Null(gFerientage), QStringList{"NoData"});
}

TEST_F(FerientageTest, FehlendeLeereOderFremdeDateiOhneMeldung) {
  gMonatsschlüssel = QStringLiteral("2503");
  // A missing file, an empty file and a wrong header all end in NoData without any dialog being
  // recorded.
  Ferientage_lesen();
  EXPECT_EQ(Ohne_Null(gFerientage), QStringList{"NoData"});
  schreiben(datei(), QByteArray());
  Ferientage_lesen();
  EXPECT_EQ(Ohne_Null(gFerientage), QStringList{"NoData"});
  QStringList z = gut();
  z[0] = QStringLiteral("[Feiertage]");
  schreiben(datei(), kodiert(z));
  Ferientage_lesen();
  EXPECT_EQ(Ohne_Null(gFerientage), QStringList{"NoData"});
  EXPECT_TRUE(skript->protokoll.empty());
}

TEST_F(FerientageTest, NichtNumerischeFarbeGehtZurFehlerbehandlung) {
  QStringList z = gut();
  z[2] = QStringLiteral("blau");
  schreiben(datei(), kodiert(z));
  // A colour that is not a number leads to the error handling that ends the program.
  ERWARTE_PROGRAMMENDE(Ferientage_lesen());
}

TEST_F(FerientageTest, MitgelieferteDateiKommtInEinenOrdnerOhneEine) {
  gMonatsschlüssel = QStringLiteral("2503");
  // The file placed in the program folder is copied unchanged into the data folder, which has none
  // yet.
  schreiben(gProgrammordner + QStringLiteral("Ferientage.dat"), kodiert(gut()));
  Ferientage_lesen();
  EXPECT_EQ(lesen(datei()), kodiert(gut()));
  EXPECT_EQ(gFerienIndex, 1);
  // A data folder that has its own file keeps it.
  QStringList eigen = gut();
  // Removing one entry tells the data folder's own file apart from the shipped one.
  eigen.removeLast();
  schreiben(datei(), kodiert(eigen));
  Ferientage_lesen();
  EXPECT_EQ(lesen(datei()), kodiert(eigen));
  // No copy in look-back mode.
  QFile::remove(datei());
  // In look-back mode nothing is copied, so the data folder stays without a file.
  gRückblick = true;
  Ferientage_lesen();
  EXPECT_FALSE(QFile::exists(datei()));
}

// --- Exception markers ----------------------------------------------------------------

class AusnahmenTest : public FeiertageTest {
 protected:
  void SetUp() override {
    FeiertageTest::SetUp();  // today: 10 March 2026
    // The data mixes 2026 dates with Christmas 2025, so freezing finds days for both December and
    // January.
    gFeiertagsdaten = QStringList{QString(),           "260101:Neujahr",          "260106:Heilige Drei Könige",
                                  "260403:Karfreitag", "251225:1. Weihnachtstag", "251226:2. Weihnachtstag"};
  }
  QString monat(const QString& name, const QString& ausnahmen, const QStringList& rest = {"A:max:U"}) {
    const QString pfad = gDatenordner + name;
    // Header is the name's first four characters in brackets, then an identification line, the
    // exception line and the remaining lines. The name is month key, a six-digit version and
    // Data.dat.
    QStringList z{u'[' + name.left(4) + u']', "KZ", ausnahmen};
    z << rest;
    schreiben(pfad, kodiert(z));
    return pfad;
  }
  // The third line is the exception line; value(2) yields an empty string for shorter files.
  static QString zeile3(const QString& pfad) { return dekodierteZeilen(pfad).value(2); }
};

TEST_F(AusnahmenTest, FeiertageEinfrierenNurVorDemLaufendenMonat) {
  const QString dez = monat("2512 251201 Data.dat", "NoEx:NoEx");
  const QString jan = monat("2601 260105 Data.dat", "NoEx:NoEx15|");
  const QString feb = monat("2602 260201 Data.dat", "NoEx:NoEx");
  const QString febAlt = monat("2602 260115 Data.dat", "NoEx:NoEx");
  const QString mär = monat("2603 260301 Data.dat", "NoEx:NoEx");
  const QString apr = monat("2604 260301 Data.dat", "NoEx:NoEx");
  const QByteArray märVorher = lesen(mär), aprVorher = lesen(apr);
  // Mode F with an empty value writes the computed holiday days into months before the running
  // month, March 2026; March and April keep their bytes.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  // December 2025 receives 25| and 26| from the two Christmas entries in the data.
  EXPECT_EQ(zeile3(dez), QStringLiteral("NoEx:25|26|"));
  EXPECT_EQ(zeile3(jan), QStringLiteral("NoEx:01|06|15|"));  // the month's own holiday stays
  EXPECT_EQ(zeile3(feb), QStringLiteral("NoEx:"));           // frozen: no holiday
  // An older version is never read (the newest wins) and goes at the next start check.
  EXPECT_EQ(zeile3(febAlt), QStringLiteral("NoEx:NoEx"));
  EXPECT_EQ(lesen(mär), märVorher);
  EXPECT_EQ(lesen(apr), aprVorher);
  // Every other line is kept.
  EXPECT_EQ(dekodierteZeilen(jan), (QStringList{"[2601]", "KZ", "NoEx:01|06|15|", "A:max:U"}));
  // The frozen months then have those holidays whatever is computed later.
  EXPECT_TRUE(Ist_Feiertag("2601", 6, zeile3(jan), QStringLiteral("000000|")));
  EXPECT_FALSE(Ist_Feiertag("2602", 2, zeile3(feb), QStringLiteral("260202|")));
}

TEST_F(AusnahmenTest, EinGefrorenerTeilUeberstehtEineZweiteAenderung) {
  const QString jan = monat("2601 260105 Data.dat", "NoEx:NoEx");
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  // Freezing the weekend after the holidays keeps the frozen holiday part, giving SaSo:01|06|.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("W"), QStringLiteral("SaSo"));
  EXPECT_EQ(zeile3(jan), QStringLiteral("SaSo:01|06|"));
  const QByteArray vorher = lesen(jan);
  gFeiertagsdaten = QStringList{QString(), "260115:Neu"};
  // Once both parts are frozen, new holiday data and a different weekend leave the file byte for
  // byte as it was.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("W"), QStringLiteral("So"));
  EXPECT_EQ(lesen(jan), vorher);  // unchanged, not even rewritten
}

TEST_F(AusnahmenTest, WochenendeEinfrierenUndZuruecksetzen) {
  const QString jan = monat("2601 260105 Data.dat", "NoEx12|:NoEx");
  const QString feb = monat("2602 260201 Data.dat", "MoSaSo03|:04|");
  // Mode W with SaSo replaces only a NoEx prefix; February, already frozen to MoSaSo, keeps its
  // prefix.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("W"), QStringLiteral("SaSo"));
  EXPECT_EQ(zeile3(jan), QStringLiteral("SaSo12|:NoEx"));
  EXPECT_EQ(zeile3(feb), QStringLiteral("MoSaSo03|:04|"));
  // A reset lets the months follow the current weekend again; their extra days stay.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("W"), QStringLiteral("NoEx"));
  EXPECT_EQ(zeile3(jan), QStringLiteral("NoEx12|:NoEx"));
  EXPECT_EQ(zeile3(feb), QStringLiteral("NoEx03|:04|"));
  // F with NoEx resets the holiday part. The frozen list 04| carries no extra days to keep, so it
  // becomes plain NoEx.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QStringLiteral("NoEx"));
  EXPECT_EQ(zeile3(feb), QStringLiteral("NoEx03|:NoEx"));
}

TEST_F(AusnahmenTest, EinfrierenWartetAufDieMonatssperreEinesAnderenArbeitsplatzes) {
  // The version equals today's date, 10 March 2026, so January is still before the running month
  // and is to be frozen.
  const QString jan = monat("2601 260310 Data.dat", "NoEx:NoEx");
  const QByteArray vorher = lesen(jan);
  // Another workstation is writing January right now.
  const QString sperre = Monatssperre_Datei(QStringLiteral("2601"));
  // A lock file in another workstation's name blocks January.
  schreiben(sperre, "anderer Arbeitsplatz");
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  EXPECT_EQ(lesen(jan), vorher) << "nothing is written past another workstation's lock";
  // Exactly one dialog appears, naming the month as 01.2026 and asking to retry.
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(skript->protokoll[0].text,
            QStringLiteral("Die Monatsdatei 01.2026 wird gerade von einem anderen Arbeitsplatz geschrieben. Die "
                           "Eingabe wurde nicht gespeichert.\r\rBitte versuchen Sie es in einigen Sekunden erneut."));
  EXPECT_TRUE(QFile::exists(sperre)) << "another workstation's lock stays";

  QFile::remove(sperre);
  // With the lock gone, the same call freezes January, and the data folder then holds only the
  // month file itself.
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  EXPECT_EQ(dekodierteZeilen(jan), (QStringList{"[2601]", "KZ", "NoEx:01|06|", "A:max:U"}));
  const QStringList rest = QDir(gDatenordner).entryList(QDir::Files);
  EXPECT_EQ(rest, QStringList{"2601 260310 Data.dat"});  // no temporary or lock file left behind
}

TEST_F(AusnahmenTest, BeschaedigteUndFremdeDateienBleibenUnberuehrt) {
  const QString kurz = gDatenordner + QStringLiteral("2601 260105 Data.dat");
  // Three files the freezing must skip: one with only two lines, one whose header names another
  // month, and one whose name has no month pattern.
  schreiben(kurz, kodiert({"[2601]", "KZ"}));
  const QString fremd = monat("2512 251201 Data.dat", "NoEx:NoEx");
  schreiben(fremd, kodiert({"[2511]", "KZ", "NoEx:NoEx"}));  // header of another month
  const QString anders = gDatenordner + QStringLiteral("Sicherung Data.dat");
  schreiben(anders, kodiert({"[x]", "KZ", "NoEx:NoEx"}));
  const QByteArray a = lesen(kurz), b = lesen(fremd), c = lesen(anders);
  Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
  EXPECT_EQ(lesen(kurz), a);
  EXPECT_EQ(lesen(fremd), b);
  EXPECT_EQ(lesen(anders), c);
  // Skipped files produce no dialog.
  EXPECT_TRUE(skript->protokoll.empty());
}

// Only a month with a version is marked: a link or a name without a real writing day
// under the pattern of a month that has no file takes nothing with it, not even that
// month's lock, which another workstation may hold just then.
TEST_F(AusnahmenTest, VerweisOderFremderNameIstKeinMonat) {
  const QString jan = monat("2601 260105 Data.dat", "NoEx:NoEx");
  const QString außen = unterordner(QStringLiteral("Draussen")) + QStringLiteral("2512 251201 Data.dat");
  schreiben(außen, kodiert({"[2512]", "KZ", "NoEx:NoEx", "A:max:U"}));
  const QByteArray außenVorher = lesen(außen);
  const QString sperre = Monatssperre_Datei(QStringLiteral("2512"));
  schreiben(sperre, "anderer Arbeitsplatz");
  const std::vector<Fremder_Monatsname> fälle =
      Fremde_Monatsnamen(QStringLiteral("2512"), QStringLiteral("251201"), außen, ordner() + QStringLiteral("fehlt"));
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    const QString fremd = gDatenordner + f.name;
    QFile::remove(fremd);
    // An empty target means the case is a plain file with valid month content; otherwise the name
    // is created as a symbolic link.
    if (f.ziel.isEmpty())
      schreiben(fremd, kodiert({"[2512]", "KZ", "NoEx:NoEx", "A:max:U"}));
    else
      ASSERT_TRUE(QFile::link(f.ziel, fremd));
    const QByteArray fremdVorher = f.ziel.isEmpty() ? lesen(fremd) : QByteArray();
    // Clearing the log lets each case be judged on its own dialogs only.
    skript->protokoll.clear();

    Ausnahmedaten_in_Erfassungdateien_übernehmen(QStringLiteral("F"), QString());
    EXPECT_TRUE(skript->protokoll.empty())
        << (skript->protokoll.empty() ? std::string() : skript->protokoll[0].text.toStdString());
    // January is frozen as usual, while the outside file, the plain file or the link, and the held
    // 2512 lock all stay as they were.
    EXPECT_EQ(zeile3(jan), QStringLiteral("NoEx:01|06|"));
    EXPECT_EQ(lesen(außen), außenVorher);
    if (f.ziel.isEmpty()) {
      EXPECT_EQ(lesen(fremd), fremdVorher);
    } else {
      EXPECT_TRUE(QFileInfo(fremd).isSymLink());
      EXPECT_EQ(QFileInfo(fremd).symLinkTarget(), f.ziel);
    }
    EXPECT_TRUE(QFile::exists(sperre)) << "another workstation's lock stays";
    QFile::remove(fremd);
  }
}

// --- The shipped country holiday master file ------------------------------------------

class Masterdatei : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(MasterdateiPfad())) << qPrintable(MasterdateiPfad());
    // Every test in this fixture works on the decoded lines of the shipped file.
    zeilen = dekodierteZeilen(MasterdateiPfad());
  }
  QStringList zeilen;
};

TEST_F(Masterdatei, JederBlockHat16AuswertbareDefinitionen) {
  ASSERT_FALSE(zeilen.isEmpty());
  EXPECT_EQ(zeilen[0], QStringLiteral("[VelkoraFeiertageDat]"));
  QStringList köpfe;
  for (qsizetype i = 1; i < zeilen.size(); ++i) {
    // A block runs from a line starting with '[' to the next such line.
    if (!zeilen[i].startsWith(u'[')) continue;
    köpfe << zeilen[i];
    qsizetype n = 0;
    for (qsizetype j = i + 1; j < zeilen.size() && !zeilen[j].startsWith(u'['); ++j, ++n) {
      const QString& def = zeilen[j];
      SCOPED_TRACE(qPrintable(zeilen[i] + u' ' + def));
      // Each definition is a 0 or 1 flag, a colon, a six-character rule, a colon and a name: at
      // least 11 characters.
      ASSERT_GE(def.size(), 11);
      EXPECT_TRUE(def[0] == u'0' || def[0] == u'1');
      EXPECT_EQ(def[1], u':');
      EXPECT_EQ(def[8], u':');
      for (int jahr = 2025; jahr <= 2050; ++jahr) {
        const QString d = Feiertagsregel_auswerten(def.mid(2, 6), jahr);
        // The rule result dd.MM.yy is rebuilt as dd.MM.yyyy, so an impossible day fails the
        // validity check. The last two characters must match the year, as 18.04.25 does for 2025.
        const QDate datum = QDate::fromString(d.left(6) + QString::number(jahr), QStringLiteral("dd.MM.yyyy"));
        ASSERT_TRUE(datum.isValid()) << jahr;
        ASSERT_EQ(d.mid(6), QStringLiteral("%1").arg(jahr % 100, 2, 10, QChar(u'0'))) << jahr;
      }
    }
    EXPECT_EQ(n, 16) << qPrintable(zeilen[i]);
  }
  // The blocks must appear exactly in this order and with these headers.
  EXPECT_EQ(köpfe,
            (QStringList{"[049 Deutschland]", "[001 United States]", "[033 France]", "[034 España]", "[002 Canada]"}));
}

TEST_F(Masterdatei, LaenderblockLiefertNameUnd16Definitionen) {
  const Ländervorlage de = Länderblock(zeilen, QStringLiteral("049"));
  EXPECT_TRUE(de.gefunden);
  EXPECT_EQ(de.land, QStringLiteral("Deutschland"));
  EXPECT_EQ(de.definitionen.size(), 16);
  EXPECT_EQ(Länderblock(zeilen, QStringLiteral("034")).land, QStringLiteral("España"));
  // An unknown code gives no country name and 16 empty definitions, so callers always receive a
  // full block.
  const Ländervorlage keins = Länderblock(zeilen, QStringLiteral("000"));
  EXPECT_FALSE(keins.gefunden);
  EXPECT_TRUE(keins.land.isEmpty());
  EXPECT_EQ(keins.definitionen, QStringList(16, kLeereFeiertagsdefinition));
  // A block cut short by the end of the file is filled with empty entries.
  const Ländervorlage kurz = Länderblock({"[VelkoraFeiertageDat]", "[049 Deutschland]", "1:01.01.:Neujahr",
                                          "[001 United States]", "1:04.07.:Independence Day"},
                                         QStringLiteral("049"));
  EXPECT_EQ(kurz.definitionen.size(), 16);
  EXPECT_EQ(kurz.definitionen[1], kLeereFeiertagsdefinition);
}

TEST_F(Masterdatei, DeutscheFeiertageAnBekanntenDaten) {
  QStringList defs{QString()};
  for (QString d : Länderblock(zeilen, QStringLiteral("049")).definitionen) {
    // Setting every flag to 1 makes all 16 German definitions count, regional ones included.
    d[0] = u'1';  // every regional holiday too
    defs << d;
  }
  const QString t2026 = Feiertagstabelle_bilden(Feiertage_ermitteln(defs, 2026));
  for (const char* tag : {"260101", "260106", "260308", "260403", "260406", "260501", "260514", "260525", "260604",
                          "260815", "261003", "261031", "261101", "261118", "261225", "261226"})
    EXPECT_TRUE(t2026.contains(QString::fromUtf8(tag) + u'|')) << tag;
  // 48 pipes equal three years times 16 definitions, so each definition yields exactly one date
  // per year.
  EXPECT_EQ(t2026.count(u'|'), 3 * 16);
  // Easter on 25 March 2035 and on 25 April 2038.
  const QString t2035 = Feiertagstabelle_bilden(Feiertage_ermitteln(defs, 2035));
  for (const char* tag : {"350323", "350326", "350503", "350514", "350524", "351121"})
    EXPECT_TRUE(t2035.contains(QString::fromUtf8(tag) + u'|')) << tag;
  const QString t2038 = Feiertagstabelle_bilden(Feiertage_ermitteln(defs, 2038));
  for (const char* tag : {"380423", "380426", "380603", "380614", "380624", "381117"})
    EXPECT_TRUE(t2038.contains(QString::fromUtf8(tag) + u'|')) << tag;
  // Only the nationwide holidays are in use by default, regional ones carry their states.
  const Ländervorlage de = Länderblock(zeilen, QStringLiteral("049"));
  // Flag 0 must hold exactly for names ending in ')', the ones carrying a state list.
  for (const QString& d : de.definitionen) EXPECT_EQ(d[0] == u'0', d.endsWith(u')')) << qPrintable(d);
  const QStringList standard = Feiertage_ermitteln(QStringList{QString()} + de.definitionen, 2026);
  // With the shipped flags, nine definitions are active: 27 entries over three years.
  EXPECT_EQ(standard.size() - 1, 3 * 9);
  EXPECT_EQ(standard[1], QStringLiteral("260101:Neujahr"));
}

TEST_F(Masterdatei, BeweglicheFeiertageAndererLaender) {
  const auto tabelle = [&](const char* code, int jahr) {
    // Slot 0 is prepended and the shipped flags are kept, so only the default holidays count.
    return Feiertagstabelle_bilden(
        Feiertage_ermitteln(QStringList{QString()} + Länderblock(zeilen, QString::fromUtf8(code)).definitionen, jahr));
  };
  // The window reaches 2027, so Thanksgiving 2027 (25 November) appears in a 2026 table.
  const QString us = tabelle("001", 2026);
  // MLK Day, Washington's Birthday, Memorial Day, Labor Day, Columbus Day, Thanksgiving.
  for (const char* tag : {"260119", "260216", "260525", "260907", "261012", "261126", "271125"})
    EXPECT_TRUE(us.contains(QString::fromUtf8(tag) + u'|')) << tag;
  // 260518 is Victoria Day 2026, inside the window that starts in 2025.
  const QString ca = tabelle("002", 2025);
  // Good Friday, Victoria Day, Labour Day, Thanksgiving.
  for (const char* tag : {"250418", "250519", "250901", "251013", "260518"})
    EXPECT_TRUE(ca.contains(QString::fromUtf8(tag) + u'|')) << tag;
  const QString fr = tabelle("033", 2025);
  for (const char* tag : {"250421", "250529", "250609", "250714"})
    EXPECT_TRUE(fr.contains(QString::fromUtf8(tag) + u'|')) << tag;
  EXPECT_FALSE(fr.contains(QStringLiteral("250418|")));  // Good Friday only in Alsace-Moselle
  const QString es = tabelle("034", 2025);
  EXPECT_TRUE(es.contains(QStringLiteral("250418|")));
  EXPECT_FALSE(es.contains(QStringLiteral("250417|")));  // Maundy Thursday not nationwide
}
