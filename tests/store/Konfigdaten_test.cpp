/*
 * Tests the configuration store: reading the encoded configuration file into globals, writing it
 * back, widening older settings strings, the user level from the administrator lists, button code
 * helpers, reloading after another workstation changes the file, the version check and failure
 * handling. Each test builds a line list from standardZeilen, edits lines through the index
 * constants and mitStelle, encodes and stores it with ablegen, calls Konfigdaten_lesen and then
 * checks the globals. Every write runs inside Unter_Stammdatensperren. Fatal errors are expected
 * through ERWARTE_PROGRAMMENDE, and dialog texts are read back from skript.
 */
#include "store/Konfigdaten.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/Testumgebung.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"

namespace {

// The full 50-character settings string; positions count from 1, as in Setting and mitStelle, so
// position 16 here is '1', 25 is '3' and 39 is '0'.
const QString kStandard = QStringLiteral("0000000000000101110U½##K310030100####0000010000000");

// The configuration file of a new data folder, line by line.
QStringList standardZeilen() {
  // Index 0 of the returned list is the first file line; the k-constants below index into this
  // list, and tests replace or insert lines in it before encoding.
  return {
      QStringLiteral("[Velkora]"),
      QStringLiteral("Velkora:0123456789AB"),
      QStringLiteral("1.16.1"),
      QStringLiteral("[Firma]"),
      QStringLiteral("Muster GmbH"),
      QString(),
      QStringLiteral("[Settings]"),
      kStandard,
      QStringLiteral("Einrichtung:2603"),
      QStringLiteral("void"),
      QStringLiteral("[Wochenende]"),
      QStringLiteral("SaSo"),
      QStringLiteral("[Grundfarben]"),
      QStringLiteral("&HFFFFFF"),
      QStringLiteral("&HE8E8E8"),
      QStringLiteral("&HC0C0FF"),
      QStringLiteral("&HFFF8F4"),
      QStringLiteral("&HFFE8CE"),
      QStringLiteral("&HAFAFAF"),
      QStringLiteral("&HE8FFFF"),
      QStringLiteral("&HE8FFFF"),
      QStringLiteral("&HC0FFFF"),
      QStringLiteral("[Schaltflächen]"),
      QStringLiteral("&H000000:&H80FF80:0:U:Urlaub"),
      QStringLiteral("&H000000:&H80FF80:0:½:½ Urlaub"),
      QStringLiteral("&H000000:&H80C0FF:0:Z:Zeitausgleich"),
      QStringLiteral("&H000000:&H80FFFF:0:D:Dienstreise"),
      QStringLiteral("&H000000:&H8F8FFF:1:K:Krank"),
      QStringLiteral("&H000000:&HFFFF80:0:S:Sonstiges"),
      QStringLiteral("&HFFFFFF:&HFFFFFF:0: :Löschen"),
      QStringLiteral("[Administratoren]"),
      QStringLiteral("A:<Name Vorname>:tester"),
  };
}
// Zero-based indices into standardZeilen(): 7 is the settings string, 8 the setup line, 9 the hide
// line (one digit per button, here "void"), 13 the first of nine colours, 23 the first of seven
// buttons and 30 the administrators header.
constexpr int kSettingsZeile = 7;
constexpr int kEinrichtungsZeile = 8;
constexpr int kVerbergenZeile = 9;
constexpr int kErsteFarbe = 13;
constexpr int kErsterKnopf = 23;
constexpr int kAdminKopf = 30;

// Joins pieces into one settings string.
QString v(std::initializer_list<QStringView> teile) {
  QString r;
  for (QStringView t : teile) r += t;
  return r;
}

// Overwrites as many characters as wert has, starting at the 1-based position, so mitStelle(s, 30,
// "00") sets positions 30 and 31 and keeps the length.
QString mitStelle(QString s, int position, const QString& wert) {
  s.replace(position - 1, wert.size(), wert);
  return s;
}

// Everything the reader fills, to compare two reads.
struct Stand {
  // stand() fills these in declaration order, so a new field must be added to both at the same
  // place.
  QString kennzeile, version, firma, zusatz, settings, einrichtung, verbergenText, wochenende;
  std::array<qint32, 10> farben;
  QList<qint32> textfarben, hintergrundfarben;
  QList<int> nurAdmins, verbergen;
  QStringList buchstaben, texte, admins, privilegierte;
  int stufe, urlaub, urlaubHalb, verborgen, jahrBeginn, verfall, breite, monate;
  // The defaulted comparison checks every member, which lets a test show that a failed or repeated
  // read changed nothing.
  bool operator==(const Stand&) const = default;
};
// Copies the globals into a value, so a later read cannot alter the snapshot.
Stand stand() {
  return {gKennzeile,           gVersionszeile,     gFirmenname,        gFirmenzusatz,     gSettings,
          gEinrichtungszeile,   gSFVerbergenText,   gWochenende,        gGrundfarben,      gSFTextfarben,
          gSFHintergrundfarben, gSFNurAdmins,       gSFVerbergen,       gSFKennbuchstaben, gSFTexte,
          gAdministratoren,     gPrivilegierte,     gBenutzerstufe,     gSFUrlaub,         gSFUrlaubHalb,
          gSFVerborgen,         gUrlaubsjahrBeginn, gResturlaubVerfall, gSFBreite,         gMonateSeitEinrichtung};
}

class KonfigdatenTest : public VelkoraTest {
 protected:
  // Each test starts from a newly set up data folder without a configuration file, which the
  // missing-file test relies on.
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    pfad = gDatenordner + QStringLiteral("Konfigdaten.dat");
  }
  // Uses line key 'L', the key festerSchlüssel makes the writer draw, so files from ablegen and
  // from Konfigdaten_schreiben can be compared byte by byte.
  void ablegen(const QStringList& zeilen) { schreiben(pfad, kodiert(zeilen, 'L')); }
  // Every line key the writer draws becomes 'L', so a written file can be compared
  // byte by byte.
  void festerSchlüssel() {
    uhr::Quellen q;
    q.zufall = [] { return (76.5 - 32.0) / 223.0; };
    uhr::setze(q);
  }
  QStringList mitAdmins(const QStringList& admins, const QString& stelle16 = QStringLiteral("2")) {
    // Keeps everything up to and including the administrators header, then appends the given
    // entries and sets settings position 16; with position 16 at 1 the level tests get 2 even for
    // an unlisted login.
    QStringList z = standardZeilen().mid(0, kAdminKopf + 1) + admins;
    z[kSettingsZeile] = mitStelle(kStandard, 16, stelle16);
    return z;
  }
  void dateizeitSetzen(const QDateTime& zeit) {
    QFile f(pfad);
    // An ASSERT here only returns from this helper, so the calling test goes on even if the time
    // could not be set.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
  }
  QString pfad;
};

TEST_F(KonfigdatenTest, StandardDateiWirdGelesenUndByteGleichZurueckgeschrieben) {
  // Without the fixed key the writer draws a random one, and the byte comparison after writing
  // would fail.
  festerSchlüssel();
  const QByteArray original = kodiert(standardZeilen(), 'L');
  schreiben(pfad, original);
  Konfigdaten_lesen();

  EXPECT_EQ(gKennzeile, u"Velkora:0123456789AB");
  EXPECT_EQ(gFirmenname, u"Muster GmbH");
  // The empty line after the company name reads as an empty addition and is written back as an
  // empty line.
  EXPECT_EQ(gFirmenzusatz, u"");
  EXPECT_EQ(gSettings, kStandard);
  EXPECT_EQ(gSettings.size(), 50);
  // The '½' at position 21 shows that positions count characters, not encoded bytes.
  EXPECT_EQ(SettingStr(21, 1), u"½");
  EXPECT_EQ(Setting(25), 3);
  // Seven buttons, with the erase button last; index 0 of every button list is unused, so button k
  // sits at index k.
  ASSERT_EQ(Schaltflächen_Anzahl(), 7);
  EXPECT_EQ(gSFKennbuchstaben[2], u"½");
  EXPECT_EQ(gSFTexte[2], u"½ Urlaub");
  EXPECT_EQ(gSFTexte[7], u"Löschen");
  EXPECT_EQ(gSFKennbuchstaben[7], u" ");
  EXPECT_EQ(gSFHintergrundfarben[5], 0x8F8FFF);
  EXPECT_EQ(gSFNurAdmins[5], 1);
  EXPECT_EQ(gSFTextfarben[7], 0xFFFFFF);
  EXPECT_EQ(gGrundfarben[1], 0xFFFFFF);
  EXPECT_EQ(gGrundfarben[3], 0xC0C0FF);
  EXPECT_EQ(gGrundfarben[9], 0xC0FFFF);
  EXPECT_EQ(gWochenende, u"SaSo");
  EXPECT_EQ(gSFUrlaub, 1);
  EXPECT_EQ(gSFUrlaubHalb, 2);
  EXPECT_EQ(gSFUrlaub2, 0);
  EXPECT_EQ(gSFSonderurlaub, 0);
  EXPECT_EQ(gSFVerborgen, 0);  // position 5 is 0
  EXPECT_EQ(gUrlaubsjahrBeginn, 1);
  EXPECT_EQ(gResturlaubVerfall, 0);
  EXPECT_EQ(gSFBreite, 0);
  EXPECT_EQ(gMonateSeitEinrichtung, 0);
  EXPECT_EQ(gBenutzerstufe, 2);
  EXPECT_EQ(gAdministratoren, QStringList{u"A:<Name Vorname>:tester"_qs});
  // A file without P entries reads the privileged list as the single word NoAdmins.
  EXPECT_EQ(gPrivilegierte, QStringList{u"NoAdmins"_qs});
  EXPECT_TRUE(gKonfigdatenStempel.gleich_gesehen(Dateistempel_von(pfad)));

  Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  EXPECT_EQ(lesen(pfad), original);
  EXPECT_EQ(dekodierteZeilen(pfad), standardZeilen());
}

TEST_F(KonfigdatenTest, ZweimalLesenGibtDenselbenStand) {
  QStringList z = standardZeilen();
  // The P entry goes to gPrivilegierte, and the third digit of the hide line marks button 3.
  z << QStringLiteral("P:Muster Max:max");
  z[kVerbergenZeile] = QStringLiteral("0010000");
  ablegen(z);
  Konfigdaten_lesen();
  const Stand erster = stand();
  Konfigdaten_lesen();
  // The second read replaces the lists instead of appending to them, so the sizes stay 8, 1 and 1
  // and the snapshot matches.
  EXPECT_TRUE(stand() == erster);
  EXPECT_EQ(Schaltflächen_Anzahl(), 7);
  EXPECT_EQ(gSFTexte.size(), 8);
  EXPECT_EQ(gSFVerbergen.size(), 8);
  EXPECT_EQ(gSFVerbergen[3], 1);
  EXPECT_EQ(gAdministratoren.size(), 1);
  EXPECT_EQ(gPrivilegierte.size(), 1);
}

TEST_F(KonfigdatenTest, AeltereSettingsWerdenBeimLesenUmgestellt) {
  const QString z13 = QStringLiteral("0000000000000");
  // Shorter strings are widened to 50: 24-character ones get the following block from the variant
  // chosen by position 15, and 40-character ones are padded with ten zeros and, when position 31
  // is 0, take positions 30-31 from the variant. A full string with positions 33-37 all 0 gets
  // them back from the variant.
  const struct {
    QString alt, neu;
  } fälle[] = {
      // 24 characters, each country variant.
      {v({z13, u"0", u"0", u"000000000"}),
       v({z13, u"0", u"0", u"001", u"0", u"U½##K", u"00000", u"01", u"0", u"0####", u"0000000000000"})},
      {v({z13, u"0", u"1", u"000000000"}),
       v({z13, u"0", u"1", u"001", u"0", u"V½##S", u"00000", u"01", u"0", u"0####", u"0000000000000"})},
      {v({z13, u"0", u"2", u"000000000"}),
       v({z13, u"0", u"2", u"001", u"0", u"C½##M", u"00000", u"16", u"0", u"1R½##", u"0000000000000"})},
      {v({z13, u"0", u"3", u"000000000"}),
       v({z13, u"0", u"3", u"001", u"0", u"V½##E", u"00000", u"01", u"0", u"0####", u"0000000000000"})},
      // Position 1 = 2 keeps position 18; position 28 takes position 10.
      {u"200000000100000000000000"_qs,
       v({u"200000000100000000", u"0", u"U½##K", u"000", u"1", u"0", u"01", u"0", u"0####", u"0000000000000"})},
      // 40 characters with position 31 "0": 30 and 31 from the country, 41-50 "0".
      {mitStelle(mitStelle(kStandard.left(40), 15, u"2"_qs), 30, u"00"_qs),
       mitStelle(mitStelle(kStandard, 15, u"2"_qs), 30, u"16"_qs).left(40) + u"0000000000"_qs},
      {mitStelle(kStandard.left(40), 30, u"10"_qs), kStandard.left(40) + u"0000000000"_qs},
      // 40 characters with position 31 set: only padded.
      {mitStelle(kStandard.left(40), 30, u"13"_qs), mitStelle(kStandard.left(40), 30, u"13"_qs) + u"0000000000"_qs},
      // Positions 33-37 all "0" in a full string.
      {mitStelle(kStandard, 33, u"00000"_qs), kStandard},
      {kStandard, kStandard},
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.alt.toStdString());
    // Guards the table itself: every expected string must be 50 characters long.
    ASSERT_EQ(f.neu.size(), 50);
    QStringList z = standardZeilen();
    z[kSettingsZeile] = f.alt;
    ablegen(z);
    // Clearing the identification line makes each read take it again, as a first read would.
    gKennzeile.clear();
    Konfigdaten_lesen();
    EXPECT_EQ(gSettings, f.neu);
  }
}

TEST_F(KonfigdatenTest, BenutzerstufeFolgtDenListen) {
  // Level 2 comes from NoAdmins, from position 16 at 1, from a matching A entry, or when there is
  // no A entry at all; a matching P entry gives 1, otherwise 0. Logins match without regard to
  // case but as a whole word: 'tester' matches TESTER but not xtester. An A match wins over a P
  // match in either order. P:*:* gives 1 on its own but 0 next to another P entry.
  const struct {
    QStringList admins;
    QString stelle16;
    int stufe;
  } fälle[] = {
      {{u"NoAdmins"_qs}, u"2"_qs, 2},
      {{u"A:*:*"_qs}, u"1"_qs, 2},
      {{u"A:Chef Hans:chef"_qs}, u"1"_qs, 2},
      {{u"A:Chef Hans:chef"_qs}, u"2"_qs, 0},
      {{u"A:Chef Hans:chef"_qs, u"P:Muster Max:TESTER"_qs}, u"2"_qs, 1},
      {{u"P:Muster Max:tester"_qs, u"A:Muster Max:Tester"_qs}, u"2"_qs, 2},
      {{u"A:Muster Max:tester"_qs, u"P:Muster Max:tester"_qs}, u"2"_qs, 2},
      {{u"A:Chef Hans:chef"_qs, u"P:*:*"_qs}, u"2"_qs, 1},
      {{u"A:Chef Hans:chef"_qs, u"P:Muster Max:max"_qs, u"P:*:*"_qs}, u"2"_qs, 0},
      {{u"A:Chef Hans:chef"_qs, u"P:Muster Max:xtester"_qs}, u"2"_qs, 0},
      {{u"P:Muster Max:tester"_qs}, u"2"_qs, 2},  // no administrator at all
  };
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.admins.join(u" | ").toStdString() + " 16=" + f.stelle16.toStdString());
    ablegen(mitAdmins(f.admins, f.stelle16));
    Konfigdaten_lesen();
    EXPECT_EQ(gBenutzerstufe, f.stufe);
  }
}

TEST_F(KonfigdatenTest, ListenWerdenGetrenntUndNoAdminsZurueckgeschrieben) {
  ablegen(mitAdmins({u"NoAdmins"_qs}));
  Konfigdaten_lesen();
  EXPECT_EQ(gAdministratoren, QStringList{u"NoAdmins"_qs});
  EXPECT_EQ(gPrivilegierte, QStringList{u"NoAdmins"_qs});
  Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  // When both lists are NoAdmins, the word is written once, as the only line under the header.
  EXPECT_EQ(dekodierteZeilen(pfad).mid(kAdminKopf), (QStringList{u"[Administratoren]"_qs, u"NoAdmins"_qs}));

  ablegen(mitAdmins({u"P:Muster Max:max"_qs, u"A:Chef Hans:chef"_qs, u"P:Frau Eva:eva"_qs}));
  Konfigdaten_lesen();
  EXPECT_EQ(gAdministratoren, QStringList{u"A:Chef Hans:chef"_qs});
  EXPECT_EQ(gPrivilegierte, (QStringList{u"P:Muster Max:max"_qs, u"P:Frau Eva:eva"_qs}));
  Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  // A entries are written first, then the P entries in the order they were read, whatever order
  // the file had.
  EXPECT_EQ(dekodierteZeilen(pfad).mid(kAdminKopf + 1),
            (QStringList{u"A:Chef Hans:chef"_qs, u"P:Muster Max:max"_qs, u"P:Frau Eva:eva"_qs}));
}

TEST_F(KonfigdatenTest, AdministratorSchalterUeberstehtNeuesLesen) {
  ablegen(mitAdmins({u"A:Chef Hans:chef"_qs}));
  Konfigdaten_lesen();
  EXPECT_EQ(gBenutzerstufe, 0);
  // The switch is not cleared by reading and lifts the level on the next read.
  gAdministratorSchalter = true;
  Konfigdaten_lesen();
  EXPECT_EQ(gBenutzerstufe, 2);
}

TEST_F(KonfigdatenTest, SFHexUndSFDecAnDenGrenzen) {
  ablegen(standardZeilen());
  Konfigdaten_lesen();
  ASSERT_EQ(Schaltflächen_Anzahl(), 7);
  const struct {
    int nummer;
    QString zeichen;
  } hex[] = {{0, u" "_qs}, {1, u"1"_qs}, {6, u"6"_qs}, {7, u" "_qs}, {8, u"8"_qs}, {9, u" "_qs}, {-1, u" "_qs}};
  // With seven buttons the erase button's number 7 renders as a blank, as do 0, 9 and -1, while 8
  // renders as its digit.
  for (const auto& f : hex) EXPECT_EQ(SFHex(f.nummer), f.zeichen) << f.nummer;
  EXPECT_EQ(SFDec(u"1"_qs), 1);
  EXPECT_EQ(SFDec(u"8"_qs), 8);
  EXPECT_EQ(SFDec(u"Q"_qs), 26);
  // A blank, an unknown letter such as R, and an empty string all decode to the erase button's
  // number, which is the button count (7 here); Q decodes to 26 whatever the count.
  EXPECT_EQ(SFDec(u" "_qs), 7);
  EXPECT_EQ(SFDec(u"R"_qs), 7);
  EXPECT_EQ(SFDec(QString()), 7);
  for (int k = 1; k <= 8; ++k) {
    if (k != 7) {
      EXPECT_EQ(SFDec(SFHex(k)), k);
    }
  }

  // The largest table: 25 buttons, the non-working-day mark takes the last code.
  QStringList z = standardZeilen().mid(0, kErsterKnopf);
  // Buttons 1-24 take the letters b to y, and the erase button becomes number 25, the largest
  // count the reader accepts; the hide line needs 25 digits to match.
  for (int i = 1; i < 25; ++i) z << QStringLiteral("&H000000:&H80FF80:0:%1:Knopf").arg(QChar(u'a' + i));
  z << QStringLiteral("&HFFFFFF:&HFFFFFF:0: :Löschen") << u"[Administratoren]"_qs << u"NoAdmins"_qs;
  z[kVerbergenZeile] = QString(25, u'0');
  ablegen(z);
  Konfigdaten_lesen();
  ASSERT_EQ(Schaltflächen_Anzahl(), 25);
  // Codes go on past 9 with letters, so 24 is O; 25 is the erase button and renders blank, and 26
  // is Q.
  EXPECT_EQ(SFHex(24), u"O");
  EXPECT_EQ(SFHex(25), u" ");
  EXPECT_EQ(SFHex(26), u"Q");
  EXPECT_EQ(SFHex(27), u" ");
  EXPECT_EQ(SFDec(u"Q"_qs), 26);
}

TEST_F(KonfigdatenTest, ZweiKnoepfeMitEinemBuchstaben) {
  QStringList z = standardZeilen();
  // The new button goes in before the erase line.
  z.insert(kErsterKnopf + 6, QStringLiteral("&H000000:&HC0C0C0:1:K:Kur"));  // button 7, the erase button 8
  z[kSettingsZeile] = mitStelle(kStandard, 5, u"1"_qs);
  z[kVerbergenZeile] = QStringLiteral("00000000");
  ablegen(z);
  Konfigdaten_lesen();
  ASSERT_EQ(Schaltflächen_Anzahl(), 8);
  // Buttons 5 and 7 both carry K and are both administrator-only; in that case the lookup returns
  // 7.
  EXPECT_EQ(Schaltflächen_Nummer(u"K"_qs, QString()), 7);
  // Position 5 at 1 makes the reader hide button 7 through gSFVerborgen, although the hide line is
  // all zeros.
  EXPECT_EQ(gSFVerborgen, 7);
  EXPECT_EQ(gSFVerbergen[7], 1);
  EXPECT_EQ(gSFVerbergen[5], 0);
  EXPECT_EQ(Schaltflächen_Nummer(u"k"_qs, QString()), 0);  // letters are case-sensitive
  EXPECT_EQ(Schaltflächen_Nummer(u"#"_qs, QString()), 0);

  // The administrator-only button wins also when it comes first.
  gSFNurAdmins[5] = 1;
  gSFNurAdmins[7] = 0;
  EXPECT_EQ(Schaltflächen_Nummer(u"K"_qs, QString()), 5);
  gSFNurAdmins[5] = 0;
  EXPECT_EQ(Schaltflächen_Nummer(u"K"_qs, QString()), 5);  // the first plain one
}

TEST_F(KonfigdatenTest, FrankreichUnterscheidetHalbeTageAmText) {
  QStringList z = standardZeilen();
  z.insert(kErsterKnopf + 6, QStringLiteral("&H000000:&HC0C0C0:0:½:½ RTT"));
  // Position 15 at 2 together with '1R½##' at positions 33-37 enables the variant in which two
  // half-day buttons share ½ and are told apart by the text argument: an empty text finds the
  // vacation half day, 'RTT' finds the other.
  z[kSettingsZeile] = mitStelle(mitStelle(kStandard, 15, u"2"_qs), 33, u"1R½##"_qs);
  ablegen(z);
  Konfigdaten_lesen();
  EXPECT_EQ(Schaltflächen_Nummer(u"½"_qs, QString()), 2);
  EXPECT_EQ(Schaltflächen_Nummer(u"½"_qs, u"RTT"_qs), 7);
  EXPECT_EQ(gSFUrlaubHalb, 2);
  EXPECT_EQ(gSFSonderurlaubHalb, 7);
  EXPECT_EQ(gSFSonderurlaub, 0);  // no "R" button

  // The RTT half day first: the caption still tells them apart; without special
  // leave (position 33 = 0) the first match is taken for vacation.
  gSFTexte[2] = u"½ RTT"_qs;
  gSFTexte[7] = u"½ Urlaub"_qs;
  EXPECT_EQ(Schaltflächen_Nummer(u"½"_qs, QString()), 7);
  EXPECT_EQ(Schaltflächen_Nummer(u"½"_qs, u"RTT"_qs), 2);
  // SetSetting changes gSettings only in memory, and the lookup sees the change on its next call.
  SetSetting(33, 0);
  EXPECT_EQ(Schaltflächen_Nummer(u"½"_qs, QString()), 2);
}

TEST_F(KonfigdatenTest, AbgeleiteteWerteAusDenSettings) {
  QStringList z = standardZeilen();
  // Position 31 'C' reads as 12 for the start of the vacation year, position 38 '3' as 3 for the
  // expiry, and position 48 'A' as the width 1800 + 30 * 9; the '0' at position 48 in kStandard
  // gives width 0.
  QString s = mitStelle(kStandard, 31, u"C"_qs);
  s = mitStelle(s, 38, u"3"_qs);
  s = mitStelle(s, 48, u"A"_qs);
  z[kSettingsZeile] = s;
  ablegen(z);
  Konfigdaten_lesen();
  EXPECT_EQ(gUrlaubsjahrBeginn, 12);
  EXPECT_EQ(gResturlaubVerfall, 3);
  EXPECT_EQ(gSFBreite, 1800 + 30 * 9);

  z[kSettingsZeile] = kStandard;
  ablegen(z);
  Konfigdaten_lesen();
  EXPECT_EQ(gSFBreite, 0);
}

TEST_F(KonfigdatenTest, MonateSeitEinrichtung) {
  // Today is 10 March 2026.
  const struct {
    QString zeile;
    int monate;
  } fälle[] = {{Einrichtungszeile(QDate(2026, 3, 1)), 0},
               {u"Einrichtung:2510"_qs, 5},
               {u"Einrichtung:2412"_qs, 15},
               {u"Einrichtung:2301"_qs, 20},
               {u"Einrichtung:2704"_qs, 0},
               {u"Einrichtung:26xx"_qs, 20},
               {u"x7Hq2"_qs, 20}};
  for (const auto& f : fälle) {
    QStringList z = standardZeilen();
    z[kEinrichtungsZeile] = f.zeile;
    ablegen(z);
    Konfigdaten_lesen();
    EXPECT_EQ(gMonateSeitEinrichtung, f.monate) << f.zeile.toStdString();
    // The raw line is kept exactly as read, even when it cannot be parsed.
    EXPECT_EQ(gEinrichtungszeile, f.zeile);
  }
  // The day is ignored; only year and month go into the line.
  EXPECT_EQ(Einrichtungszeile(QDate(2026, 3, 5)), u"Einrichtung:2603");
}

TEST_F(KonfigdatenTest, KennzeileWirdNurGenommenSolangeSieLeerIst) {
  ablegen(standardZeilen());
  Konfigdaten_lesen();
  QStringList z = standardZeilen();
  // A second read keeps the identification line already held and writes that one back, not the one
  // in the file.
  z[1] = u"Velkora:FFFFFFFFFFFF"_qs;
  ablegen(z);
  Konfigdaten_lesen();
  EXPECT_EQ(gKennzeile, u"Velkora:0123456789AB");
  Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  EXPECT_EQ(dekodierteZeilen(pfad)[1], u"Velkora:0123456789AB");

  // A new identification line has the same prefix and the same 20-character length as the default
  // one.
  const QString neu = Kennzeile_neu();
  EXPECT_TRUE(neu.startsWith(u"Velkora:")) << neu.toStdString();
  EXPECT_EQ(neu.size(), 20);
}

TEST_F(KonfigdatenTest, SetSettingLaesstNurEineZifferZu) {
  SetSetting(12, 1);
  EXPECT_EQ(Setting(12), 1);
  const QString vorher = gSettings;
  // Values above 9 or below 0 and positions outside 1-50 throw, and gSettings stays unchanged.
  for (const auto& [pos, wert] : {std::pair{12, 10}, {12, -1}, {0, 1}, {51, 1}}) {
    EXPECT_THROW(SetSetting(pos, wert), Laufzeitfehler) << pos << "=" << wert;
  }
  EXPECT_EQ(gSettings, vorher);
  EXPECT_EQ(Setting(20), 0);  // a letter reads as 0
  // Positions outside 1-50 also read as 0 instead of throwing.
  EXPECT_EQ(Setting(0), 0);
  EXPECT_EQ(Setting(51), 0);
  EXPECT_EQ(SettingStr(20, 5), u"U½##K");
}

TEST_F(KonfigdatenTest, SchalterSettingAendertEineStelleUndEndet) {
  ablegen(standardZeilen());
  Konfigdaten_lesen();
  // Both the ':' and the space form of the switch are accepted; Modify_Setting writes the file and
  // ends the program without showing a dialog.
  Kommandozeile_setzen({u"/setting:12=1"_qs});
  ERWARTE_PROGRAMMENDE(Modify_Setting());
  QStringList erwartet = standardZeilen();
  erwartet[kSettingsZeile] = mitStelle(kStandard, 12, u"1"_qs);
  EXPECT_EQ(dekodierteZeilen(pfad), erwartet);
  EXPECT_TRUE(skript->texte().empty());

  Kommandozeile_setzen({u"/setting 50=7"_qs});
  ERWARTE_PROGRAMMENDE(Modify_Setting());
  EXPECT_EQ(dekodierteZeilen(pfad)[kSettingsZeile].right(1), u"7");
}

TEST_F(KonfigdatenTest, UngueltigerSchalterSettingLaesstDieDateiUnberuehrt) {
  ablegen(standardZeilen());
  const QByteArray original = lesen(pfad);
  // Each malformed value ends the program without a message and leaves both the file bytes and
  // gSettings as they were: a position out of range, a value above 9 or negative, a missing '=',
  // or a missing or non-digit part.
  for (const QString& wert : {u"0=1"_qs, u"51=1"_qs, u"12=12"_qs, u"121"_qs, u"12="_qs, u"=1"_qs, u"12=a"_qs,
                              u"1a=1"_qs, u"-1=1"_qs, u"12=-1"_qs, QString()}) {
    SCOPED_TRACE(wert.toStdString());
    // Cleared for the same reason as in the upgrade test, so each round reads like a first start.
    gKennzeile.clear();
    Konfigdaten_lesen();
    Kommandozeile_setzen({u"/setting:"_qs + wert});
    ERWARTE_PROGRAMMENDE(Modify_Setting());
    EXPECT_EQ(lesen(pfad), original);
    EXPECT_EQ(gSettings, kStandard);
  }
  EXPECT_TRUE(skript->texte().empty());
}

TEST_F(KonfigdatenTest, AenderungEinesAnderenArbeitsplatzesWirdUebernommen) {
  ablegen(standardZeilen());
  dateizeitSetzen(QDateTime(uhr.datum, QTime(8, 0)));
  // A reload also re-reads the holidays.
  QStringList feiertage{QStringLiteral("[Feiertage]"), QStringLiteral("Velkora:TEST"), QStringLiteral("Deutschland")};
  for (int i = 0; i < 16; ++i) feiertage << QStringLiteral("0:000000:");
  // CheckKonfigdaten reloads the holidays too, so a readable holiday file must exist before the
  // reload.
  schreiben(gDatenordner + QStringLiteral("Feiertage.dat"), kodiert(feiertage));
  Konfigdaten_lesen();
  gMerker = false;
  // The file time still equals the stamp of the last read, so nothing is reloaded and gMerker
  // stays false.
  CheckKonfigdaten();
  EXPECT_FALSE(gMerker);  // unchanged file: nothing to do

  // Ten days later, on a workstation that has been running all along, another one
  // renames a button.
  uhr.datum = uhr.datum.addDays(10);
  gHeute = uhr.datum;
  QStringList z = standardZeilen();
  z[1] = u"Velkora:NEU"_qs;
  z[kErsterKnopf + 2] = QStringLiteral("&H000000:&H80C0FF:0:G:Gleitzeit");
  ablegen(z);
  // The new modification time differs from the stamp taken by the last read, which is what
  // triggers the reload.
  dateizeitSetzen(QDateTime(uhr.datum, QTime(8, 0)));

  CheckKonfigdaten();
  EXPECT_TRUE(gMerker);
  EXPECT_EQ(gSFTexte[3], u"Gleitzeit");
  // A reload takes the new identification line, unlike a plain second read.
  EXPECT_EQ(gKennzeile, u"Velkora:NEU");
  EXPECT_TRUE(gKonfigdatenStempel.gleich_gesehen(Dateistempel_von(pfad)));
}

TEST_F(KonfigdatenTest, OhneNachladenBeiStelle39) {
  QStringList z = standardZeilen();
  // Position 39 at 1 turns reloading off, so the newer, changed file is ignored.
  z[kSettingsZeile] = mitStelle(kStandard, 39, u"1"_qs);
  ablegen(z);
  Konfigdaten_lesen();
  z[kErsterKnopf] = QStringLiteral("&H000000:&H80FF80:0:U:Ferien");
  ablegen(z);
  dateizeitSetzen(Dateizeit(pfad).addSecs(60));
  gMerker = false;
  CheckKonfigdaten();
  EXPECT_FALSE(gMerker);
  EXPECT_EQ(gSFTexte[1], u"Urlaub");
}

TEST_F(KonfigdatenTest, VersionspruefungSchreibtOderMeldet) {
  const QString neuer =
      u"Es ist eine neue Programmversion verfügbar. Bitte installieren Sie die neueste Programmversion."_qs;
  const struct {
    QString version;
    bool neuGeschrieben;
    bool meldung;
  } fälle[] = {{u"1.15.3"_qs, true, false},  {u"1.9.0"_qs, true, false},  {u"1.16.1"_qs, false, false},
               {u"1.16.10"_qs, false, true}, {u"1.17.0"_qs, false, true}, {u"2.0.0"_qs, false, true}};
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.version.toStdString());
    skript = &dialoge::skript();
    QStringList z = standardZeilen();
    z[2] = f.version;
    ablegen(z);
    const QByteArray vorher = lesen(pfad);
    Konfigdaten_lesen();
    Versionsnr_checken();
    if (f.neuGeschrieben) {
      EXPECT_EQ(dekodierteZeilen(pfad)[2], u"1.16.1");
    } else {
      EXPECT_EQ(lesen(pfad), vorher);
    }
    const auto texte = skript->texte();
    EXPECT_EQ(texte.size(), f.meldung ? 1u : 0u);
    if (f.meldung && !texte.empty()) {
      EXPECT_EQ(texte[0], neuer);
    }
  }
}

TEST_F(KonfigdatenTest, FalscherKopfMeldetDenAbschnitt) {
  const struct {
    int zeile;
    QString name;
  } fälle[] = {{0, u"Velkora"_qs},      {3, u"Firma"_qs},           {6, u"Settings"_qs},        {10, u"Wochenende"_qs},
               {12, u"Grundfarben"_qs}, {22, u"Schaltflaechen"_qs}, {30, u"Administratoren"_qs}};
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.name.toStdString());
    skript = &dialoge::skript();
    QStringList z = standardZeilen();
    z[f.zeile] = u"[Anders]"_qs;
    ablegen(z);
    ERWARTE_PROGRAMMENDE(Konfigdaten_lesen());
    ASSERT_FALSE(skript->texte().empty());
    EXPECT_TRUE(skript->texte()[0].contains(u"Der Dateiheader ["_qs + f.name + u"] der Datei"_qs))
        << skript->texte()[0].toStdString();
  }
}

TEST_F(KonfigdatenTest, FehlendeDateiWirdGemeldet) {
  // SetUp writes no configuration file, so the read finds none and ends the program.
  ERWARTE_PROGRAMMENDE(Konfigdaten_lesen());
  ASSERT_FALSE(skript->texte().empty());
  EXPECT_TRUE(skript->texte()[0].contains(u"Konfigdaten.dat' wurde nicht gefunden."));
}

TEST_F(KonfigdatenTest, BeschaedigteDateiLaesstDenStandUnveraendert) {
  ablegen(standardZeilen());
  Konfigdaten_lesen();
  const Stand vorher = stand();

  // Each variant breaks one rule: ten colours instead of nine, a colour without the &H form, a
  // letter as the administrator flag, a hide line shorter than the button count, 26 buttons where
  // 25 is the most, and a file cut off after three buttons.
  QStringList zuVieleFarben = standardZeilen();
  zuVieleFarben.insert(kErsteFarbe, u"&H000000"_qs);
  QStringList keineFarbe = standardZeilen();
  keineFarbe[kErsteFarbe + 1] = u"grau"_qs;
  QStringList keineZiffer = standardZeilen();
  keineZiffer[kErsterKnopf] = u"&H000000:&H80FF80:x:U:Urlaub"_qs;
  QStringList kurzeVerbergenZeile = standardZeilen();
  kurzeVerbergenZeile[kVerbergenZeile] = u"000000"_qs;  // 6 digits for 7 buttons
  QStringList zuVieleKnöpfe = standardZeilen();
  for (int i = 0; i < 19; ++i) zuVieleKnöpfe.insert(kErsterKnopf, u"&H000000:&H80FF80:0:X:Mehr"_qs);  // 26
  QStringList abgeschnitten = standardZeilen().mid(0, kErsterKnopf + 3);

  for (const QStringList& z :
       {zuVieleFarben, keineFarbe, keineZiffer, kurzeVerbergenZeile, zuVieleKnöpfe, abgeschnitten}) {
    ablegen(z);
    ERWARTE_PROGRAMMENDE(Konfigdaten_lesen());
    // A failing read must leave every global as it was, with nothing half-updated.
    EXPECT_TRUE(stand() == vorher);
  }
}

TEST_F(KonfigdatenTest, SchreibenVerweigertMehrAls25Knoepfe) {
  ablegen(standardZeilen());
  Konfigdaten_lesen();
  const QByteArray vorher = lesen(pfad);
  while (Schaltflächen_Anzahl() < 26) {
    // Inserting at index 1 keeps index 0 unused and the erase button last, and every list grows in
    // step so their sizes agree.
    gSFTextfarben.insert(1, 0);
    gSFHintergrundfarben.insert(1, 0);
    gSFNurAdmins.insert(1, 0);
    gSFKennbuchstaben.insert(1, u"X"_qs);
    gSFTexte.insert(1, u"Mehr"_qs);
    gSFVerbergen.insert(1, 0);
  }
  // The writer ends the program on 26 buttons before it touches the file.
  ERWARTE_PROGRAMMENDE(Unter_Stammdatensperren([] { Konfigdaten_schreiben(); }));
  EXPECT_EQ(lesen(pfad), vorher);
}

}  // namespace
