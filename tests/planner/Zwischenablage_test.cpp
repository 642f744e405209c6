// The entry clipboard in the loaded main window: Ctrl and a right click copy the
// marked cells, Shift and a right click paste them, continuing in the next month for the
// same employees. One table of cases, each from a copy in March 2026 to a paste.
#include "planner/Zwischenablage.h"

#include <QFile>
#include <functional>
#include <memory>
#include <vector>

#include "Fensterbedienung.h"
#include "planner/Undo.h"

namespace {
using namespace planer;

// Expected when the paste finds nothing copied. This happens in the empty-clipboard case, and also
// after a copy that the lower user level refused.
const QString kLeer = QStringLiteral(
    "Einfügen nicht möglich, Zwischenablage ist leer. Markieren Sie einen Eintrag und kopieren Sie diesen mit "
    "STRG-Taste und rechtem Mausklick in die Zwischenablage.");
// Expected when a pasted block runs past the target month's last day. A queued kJa carries the
// rest into the next month for the same rows.
const QString kFortsetzen = QStringLiteral("Möchten Sie das Einfügen im nächsten Monat fortsetzen?");

// Every case of the table loads this fixture's data folder. SetUp writes March once, and the loop
// writes it again before each load.
class ZwischenablageTest : public FensterbedienungTest {
 protected:
  void SetUp() override {
    FensterbedienungTest::SetUp();
    märzSchreiben();
  }
  void märzSchreiben() {
    // The newest March: a few codes for vera and anna, ten days of vacation for the
    // tester from the 16th on (weekends and the holiday included).
    monatSchreiben(QStringLiteral("2603 260311 Data.dat"),
                   {QStringLiteral("A:vera:") + Codes({{16, '1'}, {17, '3'}, {18, '4'}}),
                    QStringLiteral("A:anna:") + Codes({{16, '6'}, {17, '6'}, {18, '1'}}),
                    QStringLiteral("A:tester:") + Codes({{16, '1'},
                                                         {17, '1'},
                                                         {18, '1'},
                                                         {19, '1'},
                                                         {20, '1'},
                                                         {21, '1'},
                                                         {22, '1'},
                                                         {23, '1'},
                                                         {24, '1'},
                                                         {25, '1'}}),
                    QStringLiteral("A:carla:") + Codes({{23, '4'}})});
  }
};

// The marked block spans rows from von to bis in grid order and days vonTag to bisTag. The copying
// click goes on von's row at vonTag, which is the block's first cell.
struct Kopie {
  const char16_t* von = nullptr;  // nullptr: nothing is copied
  const char16_t* bis = nullptr;
  int vonTag = 0, bisTag = 0;
};
// The cell the Shift right click hits. The year and month tabs are switched first, and only where
// they differ from the current ones. With year tabs starting at 2025, jahr 1 with monat 3 is April
// 2026, and jahr 2 with monat 11 is December 2027, the window's last month.
struct Ziel {
  int jahr;   // year tab (0 = 2025)
  int monat;  // month tab (0 = January)
  const char16_t* benutzer;
  int tag;
};
// One expected row: the codes letzteZeile reads for that month key and login. Both sides are
// trimmed, so an empty codes string expects a row with no code at all.
struct Zeile {
  const char16_t* monat;
  const char16_t* benutzer;
  QString codes;
};
// One case. stufe goes to gBenutzerstufe. antworten are queued before the paste and must all be
// used. meldungen are the prompt texts in the order shown. zeilen are the rows checked afterwards.
struct Fall {
  const char* was;
  int stufe;
  int pos12;   // settings position 12: entries on non-working days
  bool willi;  // an employee above the tester who leaves at the end of April
  Kopie kopie;
  Ziel ziel;
  std::vector<int> antworten;
  std::vector<QString> meldungen;
  std::vector<Zeile> zeilen;
};

// Worked case two: ten days copied from the 16th to the 25th and pasted on 25 April fill the 25th
// to the 30th, six days. The question is answered yes, and the other four days go to 1 to 4 May.
// In case three, willi leaves at the end of April, so the middle row of the anna-to-tester block
// has no May target. A message names him, and only the tester's part goes on.
TEST_F(ZwischenablageTest, KopierenUndEinfuegen) {
  const QString zehnTage = Codes(
      {{16, '1'}, {17, '1'}, {18, '1'}, {19, '1'}, {20, '1'}, {21, '1'}, {22, '1'}, {23, '1'}, {24, '1'}, {25, '1'}});
  const std::vector<Fall> fälle = {
      {"a block of two rows over a heading",
       2,
       0,
       false,
       {u"vera", u"anna", 16, 18},
       {1, 3, u"tester", 7},
       {},
       {},
       {{u"2604", u"tester", Codes({{7, '1'}, {8, '3'}, {9, '4'}})},
        {u"2604", u"carla", Codes({{7, '6'}, {8, '6'}, {9, '1'}})}}},
      {"ten days on the 25th of a 30-day month go on in the next month",
       2,
       1,
       true,
       {u"tester", u"tester", 16, 25},
       {1, 3, u"tester", 25},
       {dialoge::kJa},
       {kFortsetzen},
       {{u"2604", u"tester", Codes({{25, '1'}, {26, '1'}, {27, '1'}, {28, '1'}, {29, '1'}, {30, '1'}})},
        {u"2605", u"tester", Codes({{1, '1'}, {2, '1'}, {3, '1'}, {4, '1'}})},
        {u"2605", u"willi", QString()}}},
      {"a row whose employee has left is left out in the next month",
       2,
       1,
       true,
       {u"anna", u"tester", 16, 25},
       {1, 3, u"anna", 25},
       {dialoge::kJa},
       {kFortsetzen, Einfügen_ohne_Mitarbeiter_Meldung(QStringLiteral("Weg Willi"))},
       {{u"2604", u"anna", Codes({{25, '6'}, {26, '6'}, {27, '1'}})},
        {u"2604", u"tester", Codes({{25, '1'}, {26, '1'}, {27, '1'}, {28, '1'}, {29, '1'}, {30, '1'}})},
        {u"2605", u"tester", Codes({{1, '1'}, {2, '1'}, {3, '1'}, {4, '1'}})}}},
      {"ten days not continued",
       2,
       1,
       false,
       {u"tester", u"tester", 16, 25},
       {1, 3, u"tester", 25},
       {},
       {kFortsetzen},
       {{u"2604", u"tester", Codes({{25, '1'}, {26, '1'}, {27, '1'}, {28, '1'}, {29, '1'}, {30, '1'}})},
        {u"2605", u"tester", QString()}}},
      {"December of the last year of the window asks nothing",
       2,
       1,
       false,
       {u"tester", u"tester", 16, 25},
       {2, 11, u"tester", 25},
       {},
       {},
       {{u"2712", u"tester", Codes({{25, '1'}, {26, '1'}, {27, '1'}, {28, '1'}, {29, '1'}, {30, '1'}, {31, '1'}})}}},
      {"a copied empty day erases",
       0,
       0,
       false,
       {u"tester", u"tester", 26, 26},
       {1, 2, u"tester", 24},
       {},
       {},
       {{u"2603", u"tester", QString(zehnTage).replace(23, 1, u' ')}}},
      {"an employee may not copy two rows",
       0,
       0,
       false,
       {u"anna", u"tester", 16, 17},
       {1, 2, u"tester", 27},
       {},
       {QStringLiteral("Die Markierung darf sich nur bei Administratoren über mehr als eine Zeile erstrecken"), kLeer},
       {{u"2603", u"tester", zehnTage}}},
      {"the empty clipboard", 2, 0, false, {}, {1, 2, u"tester", 27}, {}, {kLeer}, {{u"2603", u"tester", zehnTage}}},
  };
  // The table holds UTF-16 literals, while grid rows and file rows are looked up by QString.
  const auto benutzer = [](const char16_t* b) { return QString::fromUtf16(b); };
  for (const Fall& fall : fälle) {
    SCOPED_TRACE(fall.was);
    // The list with willi is set before March is written and loaded. He then stands between anna
    // and tester, so the anna-to-tester block spans three rows.
    if (fall.willi)
      Mitarbeiter_setzen({{u"Frei Vera", u"vera", u"000000", u"999999"},
                          {u"Verwaltung", u"", u"", u""},
                          {u"Meier Anna", u"anna", u"000000", u"999999"},
                          {u"Weg Willi", u"willi", u"000000", u"260430"},
                          {u"Schulz Bernd", u"tester", u"000000", u"999999"},
                          {u"Lager", u"", u"", u""},
                          {u"Kurz Carla", u"carla", u"260320", u"999999"}});
    // Rewritten on each pass so that every case starts from the same March data.
    märzSchreiben();
    laden();
    // Both settings are made after loading and before the copy. stufe 0 is the level whose mark
    // may not span two rows.
    gBenutzerstufe = fall.stufe;
    SetSetting(12, fall.pos12);
    // The Kopie days refer to March 2026, so each case must start on that month.
    ASSERT_EQ(gMonatsschlüssel, u"2603");
    // The empty-clipboard case has no von, so nothing is marked or copied.
    if (fall.kopie.von) {
      // The block is marked by dragging first; the Ctrl right click on its first cell then copies
      // it.
      ziehen(zeile(benutzer(fall.kopie.von)), fall.kopie.vonTag, fall.kopie.bisTag, zeile(benutzer(fall.kopie.bis)));
      kopieren(zeile(benutzer(fall.kopie.von)), fall.kopie.vonTag);
    }
    if (fall.ziel.jahr != fenster->tabJahre->currentIndex()) jahr(fall.ziel.jahr);
    if (fall.ziel.monat != fenster->tabMonate->currentIndex()) monat(fall.ziel.monat);
    // Answers are queued ahead of the paste. With none queued, as in the not-continued case, the
    // question still shows, but May stays empty.
    for (int a : fall.antworten) skript->antworte(a);
    einfügen(zeile(benutzer(fall.ziel.benutzer)), fall.ziel.tag);
    EXPECT_EQ(skript->texte(), fall.meldungen);
    // An empty queue afterwards shows that each queued answer met a question.
    EXPECT_TRUE(skript->antworten.empty());
    for (const Zeile& z : fall.zeilen)
      EXPECT_EQ(letzteZeile(QString::fromUtf16(z.monat), benutzer(z.benutzer)).trimmed(), z.codes.trimmed())
          << QString::fromUtf16(z.monat).toStdString() << " " << benutzer(z.benutzer).toStdString();

    // Cleanup for the next case: the window goes, and the prompt log is cleared. The month files
    // whose names end in " 260312 Data.dat" are removed, and the employee list is set back without
    // willi.
    fenster.reset();
    skript->protokoll.clear();
    for (const QString& datei : Dateiliste(gDatenordner, QStringLiteral("* 260312 Data.dat")))
      QFile::remove(gDatenordner + datei);
    Mitarbeiter_setzen({{u"Frei Vera", u"vera", u"000000", u"999999"},
                        {u"Verwaltung", u"", u"", u""},
                        {u"Meier Anna", u"anna", u"000000", u"999999"},
                        {u"Schulz Bernd", u"tester", u"000000", u"999999"},
                        {u"Lager", u"", u"", u""},
                        {u"Kurz Carla", u"carla", u"260320", u"999999"},
                        {u"Alt Dieter", u"dieter", u"000000", u"260228"}});
  }
}

// The paste is one undo step, also when it went on in the next month: two steps then.
TEST_F(ZwischenablageTest, EinfuegenIstEinRueckgaengigschrittUndEinEinzelnerCodeWiederholtDieLetzteSchaltflaeche) {
  laden();
  gBenutzerstufe = 2;
  const int vera = zeile(QStringLiteral("vera")), ich = zeile(QStringLiteral("tester"));
  // A block over vera and anna, days 16 to 18. The heading between them is not copied, so the
  // clipboard holds two strings, one per row, each being that row's codes in day order.
  ziehen(vera, 16, 18, zeile(QStringLiteral("anna")));
  kopieren(vera, 16);
  ASSERT_EQ(Zwischenablage(), (QStringList{QStringLiteral("134"), QStringLiteral("661")}));
  monat(3);
  const int carla = zeile(QStringLiteral("carla"));
  // Pasted on the tester's 7 April, anna's row lands on carla's row, so carla's 8th shows anna's
  // code 6 as "S".
  einfügen(ich, 7);
  ASSERT_EQ(raster().TextMatrix(carla, 8), u"S");
  EXPECT_EQ(Undostapel(1).eintrag, u">");
  // One undo empties the three days of both rows and brings the undo position back to 0, so the
  // paste was a single step.
  undo();
  for (int d = 7; d <= 9; ++d) {
    EXPECT_EQ(raster().TextMatrix(ich, d), QString()) << d;
    EXPECT_EQ(raster().TextMatrix(carla, d), QString()) << d;
  }
  EXPECT_EQ(Undoposition(), 0);

  // A code button puts its code into the clipboard: the paste repeats it, no question.
  ziehen(ich, 14, 14);
  // Pressing code button 3 with the tester's 14th marked puts just that code into the clipboard.
  // Pasting it on carla's 15th then asks nothing.
  knopf(3);
  ASSERT_EQ(Zwischenablage(), QStringList{QStringLiteral("3")});
  einfügen(carla, 15);
  EXPECT_EQ(raster().TextMatrix(carla, 15), u"Z");
  EXPECT_TRUE(skript->texte().empty());
  EXPECT_EQ(Undostapel(3).eintrag.mid(12, 8), u"A:carla:") << "a single code records no group";
}

// Answers Yes to the overwrite question, after another workstation has written
// meanwhile.
class FremdSchreibenBeiFrage : public dialoge::Skript {
 public:
  std::function<void()> beiFrage;
  // On the first yes/no prompt, it runs the hook and clears it so later prompts pass straight
  // through. It then queues a yes before the base class shows and answers the prompt.
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    if (a.art == dialoge::Art::JaNein && beiFrage) {
      beiFrage();
      beiFrage = nullptr;
      antworte(dialoge::kJa);
    }
    return Skript::zeigen(a);
  }
};

TEST_F(ZwischenablageTest, WasEinAndererArbeitsplatzWaehrendDerUeberschreibfrageSchriebBleibt) {
  // A reference is kept before ownership moves into setzeDienst, so the hook can be set later.
  auto eigenes = std::make_unique<FremdSchreibenBeiFrage>();
  FremdSchreibenBeiFrage& dienst = *eigenes;
  dialoge::setzeDienst(std::move(eigenes));
  laden();
  gBenutzerstufe = 2;
  const int vera = zeile(QStringLiteral("vera")), ich = zeile(QStringLiteral("tester"));
  ziehen(vera, 16, 18);
  kopieren(vera, 16);
  const QString datei = gDatenordner + QStringLiteral("2603 260311 Data.dat");
  // While the overwrite question is open, the hook appends a new tester row to March's file: codes
  // on the 16th and 23rd to 25th, and a 6 on the 26th.
  dienst.beiFrage = [&] {
    QStringList zeilen = dekodierteZeilen(datei);
    zeilen << QStringLiteral("A:tester:") + Codes({{16, '1'}, {23, '1'}, {24, '1'}, {25, '1'}, {26, '6'}});
    schreiben(datei, kodiert(zeilen));
  };
  // Vera's 1, 3 and 4 land on the 23rd to 25th over the tester's vacation, which raises the
  // question once. The stored row keeps the other workstation's 16th and 26th and takes the paste
  // on the 23rd to 25th.
  einfügen(ich, 23);
  ASSERT_EQ(dienst.texte().size(), 1u);
  EXPECT_TRUE(dienst.texte()[0].startsWith(u"Achtung! Durch das Einfügen"));
  EXPECT_EQ(letzteZeile(QStringLiteral("2603"), QStringLiteral("tester")),
            Codes({{16, '1'}, {23, '1'}, {24, '3'}, {25, '4'}, {26, '6'}}));
  EXPECT_EQ(raster().TextMatrix(ich, 26), u"S");
  EXPECT_EQ(raster().TextMatrix(ich, 24), u"Z");
}

}  // namespace
