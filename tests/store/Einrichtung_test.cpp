/*
 * Tests how a data folder is set up on a first start. Default files for the configuration, the
 * employee data, the holidays and 36 month files are written only where none exists, and they
 * decode to the expected lines. A month's stray names and links never count as versions of that
 * month. EinrichtungTest prepares the folder, a fixed identifying line and planning year 2025.
 * Erststart also clears the company globals, puts the holiday master file into the base folder and
 * can move the test clock. Each test runs a setup call, reads the files back through the decoding
 * helpers, and some then run the program's readers to check that no message appears.
 */
#include "store/Einrichtung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Testumgebung.h"
#include "platform/Gebietsschema.h"
#include "platform/Uhr.h"
#include "startup/Dateizugriff.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"

namespace {

class EinrichtungTest : public VelkoraTest {
 protected:
  // The base setup runs first, then the folder. The two globals are set last because the written
  // defaults take them: "Kennung A" and "2025" reappear in the employee file tested below.
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gKennzeile = QStringLiteral("Kennung A");
    gPlanungsjahr = 2025;
  }
};

// Two workstations set up one empty folder at the same moment: the default file the
// other one wrote while this one was writing its own stays; this one's is dropped.
TEST_F(EinrichtungTest, VomAnderenArbeitsplatzInzwischenGeschriebeneStandarddateiBleibt) {
  const QString pfad = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  // This differs from this workstation's own file only in its identifying line, "Kennung B"
  // against "Kennung A", so the final bytes show whose file won.
  const QByteArray anderer = kodiert({QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("Kennung B"),
                                      QStringLiteral("2025"), QStringLiteral("NoNames")});
  bool geschrieben = false;
  // The moment this one's file is written and about to be put in place.
  gVorDerWache = [&](const QString& p) {
    // The hook acts once, and only for the employee file. The flag blocks a second write and lets
    // the test prove that the hook fired.
    if (p != pfad || geschrieben) return;
    schreiben(pfad, anderer);
    geschrieben = true;
  };
  Unter_Stammdatensperren(Inst_Mitarbeiterdaten_schreiben);
  EXPECT_TRUE(geschrieben);
  EXPECT_EQ(lesen(pfad), anderer);
  // Only the one name is left, so no temporary file of this workstation's remains after its own
  // file was dropped.
  EXPECT_EQ(QDir(gDatenordner).entryList(QDir::Files), QStringList{QStringLiteral("Mitarbeiterdaten.dat")});
}

TEST_F(EinrichtungTest, StandarddateiWirdGanzGeschrieben) {
  const QString pfad = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  Unter_Stammdatensperren(Inst_Mitarbeiterdaten_schreiben);
  EXPECT_EQ(dekodierteZeilen(pfad), (QStringList{QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("Kennung A"),
                                                 QStringLiteral("2025"), QStringLiteral("NoNames")}));
  EXPECT_EQ(QDir(gDatenordner).entryList(QDir::Files), QStringList{QStringLiteral("Mitarbeiterdaten.dat")});
}

// A link or a name without a real writing day under a month's pattern is no version of
// the month: the month still gets its default file, and the other name is left as it is.
TEST_F(EinrichtungTest, VerweisOderFremderNameErsetztKeinenMonat) {
  // This file lies outside the data folder and serves as a link target. Comparing its bytes at the
  // end shows that a link's target is never written.
  const QString außen = unterordner(QStringLiteral("Draussen")) + QStringLiteral("2603 260301 Data.dat");
  schreiben(außen, kodiert({QStringLiteral("[2603]"), QStringLiteral("Kennung B"), QStringLiteral("NoEx:NoEx")}));
  const QByteArray außenVorher = lesen(außen);
  const std::vector<Fremder_Monatsname> fälle =
      Fremde_Monatsnamen(QStringLiteral("2603"), QStringLiteral("260301"), außen, ordner() + QStringLiteral("fehlt"));
  for (const auto& f : fälle) {
    SCOPED_TRACE(f.fall);
    // The System flag widens the listing so that a link left by the previous case is removed too.
    // Each case then starts with no month names at all.
    for (const QString& n :
         QDir(gDatenordner).entryList({QStringLiteral("*Data.dat")}, QDir::AllEntries | QDir::System))
      ASSERT_TRUE(QFile::remove(gDatenordner + n));
    const QString fremd = gDatenordner + f.name;
    // An empty target means a plain file with a month's content under the stray name. Otherwise
    // the name is made a link.
    if (f.ziel.isEmpty())
      schreiben(fremd, kodiert({QStringLiteral("[2603]"), QStringLiteral("Kennung B"), QStringLiteral("NoEx:NoEx")}));
    else
      ASSERT_TRUE(QFile::link(f.ziel, fremd));
    // Only a plain file's bytes are kept. For a link, the check is on its target instead.
    const QByteArray fremdVorher = f.ziel.isEmpty() ? lesen(fremd) : QByteArray();

    Inst_Erfassungsdateien_anlegen();
    const QList<Monatsversion> märz = Monatsversionen_des_Monats(gDatenordner, u"2603");
    ASSERT_EQ(märz.size(), 1);
    // The single version must be the default named from "2603" and today's writing day, carrying
    // this test's identifying line rather than "Kennung B".
    EXPECT_EQ(märz[0].name(), Monatsversion::zu(u"2603", gHeuteText).name());
    EXPECT_EQ(dekodierteZeilen(gDatenordner + märz[0].name()),
              (QStringList{QStringLiteral("[2603]"), QStringLiteral("Kennung A"), QStringLiteral("NoEx:NoEx")}));
    // Every month of the window has its file, the other name is untouched.
    EXPECT_EQ(Monatsversionen(gDatenordner, QStringLiteral("*Data.dat")).size(), 36);
    const QFileInfo info(fremd);
    if (f.ziel.isEmpty()) {
      EXPECT_EQ(lesen(fremd), fremdVorher);
    } else {
      EXPECT_TRUE(info.isSymLink());
      EXPECT_EQ(info.symLinkTarget(), f.ziel);
    }
    EXPECT_EQ(lesen(außen), außenVorher);
  }
}

// --- The default files of a first start ---------------------------------------------

class Erststart : public EinrichtungTest {
 protected:
  void SetUp() override {
    EinrichtungTest::SetUp();
    // Setup_Datenordner reads this master file, so each test gets a fresh copy from the build
    // folder. One test overwrites it to provoke the header error.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"),
                            gBasisordner + QStringLiteral("VelkoraFtg.dat")));
    // With these cleared, the setup must make its own identifying line. The configuration test
    // checks that the line is non-empty and equals gKennzeile afterwards.
    gKennzeile.clear();
    gFirmenname.clear();
    gFirmenzusatz.clear();
    gSettings = Standardeinstellungen();
  }
  // This sets the test clock's date, puts the clock in place, and then sets up the folder again
  // under the new date.
  void heute(const QDate& d) {
    uhr.datum = d;
    uhr.einsetzen();
    ordnerEinrichten();
  }
  QStringList zeilen(const QString& name) const { return dekodierteZeilen(gDatenordner + name); }
  QStringList meldungen() const {
    QStringList r;
    // The script's texts are the messages shown so far, so an empty list means that no dialog
    // appeared.
    for (const QString& t : skript->texte()) r << t;
    return r;
  }
};

TEST_F(Erststart, KonfigurationDekodiertZuDenVorgaben) {
  Setup_Datenordner();
  const QStringList z = zeilen(QStringLiteral("Konfigdaten.dat"));
  // On a size mismatch, the whole decoded file is printed to show which line shifted.
  ASSERT_EQ(z.size(), 32) << qPrintable(z.join(u'\n'));
  EXPECT_EQ(z[0], u"[Velkora]");
  EXPECT_FALSE(z[1].isEmpty());
  EXPECT_EQ(z[1], gKennzeile) << "every file of the new folder has the same opaque line";
  EXPECT_EQ(z[2], Programmversion());
  EXPECT_EQ(z.mid(3, 4), (QStringList{"[Firma]", "Firmenname", "", "[Settings]"}));
  EXPECT_EQ(z[7], Standardeinstellungen());
  EXPECT_EQ(z[7].size(), 50);
  EXPECT_EQ(z.mid(9, 4), (QStringList{"void", "[Wochenende]", "SaSo", "[Grundfarben]"}));
  EXPECT_EQ(z[13], u"&HFFFFFF");
  EXPECT_EQ(z[22], u"[Schaltflächen]");
  EXPECT_EQ(z[23], u"&H000000:&H80FF80:0:U:Urlaub");
  EXPECT_EQ(z[27], u"&H000000:&H8F8FFF:1:K:Krank");
  EXPECT_EQ(z[29], u"&HFFFFFF:&HFFFFFF:0: :Löschen");
  EXPECT_EQ(z[30], u"[Administratoren]");
  EXPECT_EQ(z[31], u"A:<Name Vorname>:tester");
  // The reader takes it as it is: six code buttons and the erase button, the first
  // user as the administrator placeholder.
  Konfigdaten_lesen();
  EXPECT_EQ(Schaltflächen_Anzahl(), 7);
  EXPECT_EQ(gAdministratoren, QStringList{QStringLiteral("A:<Name Vorname>:tester")});
  EXPECT_EQ(gWochenende, u"SaSo");
  EXPECT_EQ(gFirmenname, u"Firmenname");
  EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(Erststart, FeiertageFolgenDemLand) {
  struct Fall {
    const char* was;
    QString landnummer;
    QString land;
    QString erste;
  } fälle[] = {
      {"German", QStringLiteral("49"), QStringLiteral("Deutschland"), QStringLiteral("1:01.01.:Neujahr")},
      // A country the master file does not hold: no name, sixteen empty definitions.
      {"unknown", QStringLiteral("998"), QString(), kLeereFeiertagsdefinition},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    QFile::remove(gDatenordner + QStringLiteral("Feiertage.dat"));
    gebietsschema::setze(gebietsschema::Werte{f.landnummer, QStringLiteral("XXX"), QStringLiteral(";"),
                                              QStringLiteral("."), QStringLiteral("1"), QStringLiteral(",")});
    Setup_Datenordner();
    const QStringList z = zeilen(QStringLiteral("Feiertage.dat"));
    ASSERT_EQ(z.size(), 19);
    EXPECT_EQ(z[0], u"[Feiertage]");
    EXPECT_EQ(z[2], f.land);
    EXPECT_EQ(z[3], f.erste);
    if (f.land.isEmpty()) {
      for (int i = 3; i < 19; ++i) EXPECT_EQ(z[i], kLeereFeiertagsdefinition) << i;
    }
    // Reading back must raise no message, even for a country with only empty definitions.
    Feiertage_lesen();
    EXPECT_TRUE(meldungen().isEmpty());
  }
}

TEST_F(Erststart, SechsunddreissigMonatsdateienAbDemPlanungsjahr) {
  // The planning year stays 2025 from the fixture although today is 5 March 2026. The months
  // therefore run from 2501 to 2712, each with writing day 260305.
  heute(QDate(2026, 3, 5));
  Setup_Datenordner();
  EXPECT_EQ(gPlanungsjahr, 2025);
  EXPECT_EQ(zeilen(QStringLiteral("Mitarbeiterdaten.dat")),
            (QStringList{"[Mitarbeiterdaten]", gKennzeile, "2025", "NoNames"}));
  const QStringList monate = Dateiliste(gDatenordner, QStringLiteral("*Data.dat"));
  ASSERT_EQ(monate.size(), 36);
  for (int i = 0; i < 36; ++i) {
    // Traced: i=0 gives "2501", i=13 gives 25+1 and 13%12+1=2, so "2602", and i=35 gives "2712".
    const QString schlüssel = QStringLiteral("%1%2").arg(25 + i / 12).arg(i % 12 + 1, 2, 10, QChar(u'0'));
    EXPECT_EQ(monate[i], schlüssel + QStringLiteral(" 260305 Data.dat"));
    EXPECT_EQ(zeilen(monate[i]), (QStringList{u'[' + schlüssel + u']', gKennzeile, "NoEx:NoEx"})) << i;
  }
  // What the start reads next finds everything in place.
  Mitarbeiterdaten_lesen();
  EXPECT_EQ(gPlanungsjahr, 2025);
  // All 36 months are present, so the check has nothing to report.
  Erfassungsdateien_checken();
  EXPECT_TRUE(meldungen().isEmpty());
}

TEST_F(Erststart, VorhandeneKonfigurationBehaeltIhreBytes) {
  const QByteArray eigene = kodiert({QStringLiteral("[Velkora]"), QStringLiteral("Kennung X"), QStringLiteral("1.0.0"),
                                     QStringLiteral("[Firma]"), QStringLiteral("Muster")});
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"), eigene);
  // The modification time is compared as well, which shows that the file was not even rewritten
  // with the same bytes.
  const QDateTime zeit = QFileInfo(gDatenordner + QStringLiteral("Konfigdaten.dat")).lastModified();
  Setup_Datenordner();
  EXPECT_EQ(lesen(gDatenordner + QStringLiteral("Konfigdaten.dat")), eigene);
  EXPECT_EQ(QFileInfo(gDatenordner + QStringLiteral("Konfigdaten.dat")).lastModified(), zeit);
  // The other default files were written beside it.
  EXPECT_TRUE(QFile::exists(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat")));
  EXPECT_TRUE(QFile::exists(gDatenordner + QStringLiteral("Feiertage.dat")));
}

TEST_F(Erststart, MasterdateiMitFalscherErsterZeileFordertNeuinstallation) {
  const QString master = gBasisordner + QStringLiteral("VelkoraFtg.dat");
  // The second line looks like a country entry, but the first line is not the header the reader
  // demands.
  schreiben(master, kodiert({QStringLiteral("[Feiertage]"), QStringLiteral("[049 Deutschland]")}));
  const QByteArray vorher = lesen(master);
  // The setup must end the program with exactly one message naming the expected header. The master
  // file stays unchanged and no holiday file is written into the data folder.
  ERWARTE_PROGRAMMENDE(Setup_Datenordner());
  ASSERT_EQ(meldungen().size(), 1);
  EXPECT_EQ(meldungen()[0], QStringLiteral("Der Dateiheader [VelkoraFeiertageDat] der Datei ") + ShowPfad(master) +
                                QStringLiteral(" wurde nicht erkannt. Installieren Sie das Programm erneut, um "
                                               "dieses Problem zu beheben.\r\rDas Programm wird beendet."));
  EXPECT_EQ(lesen(master), vorher);
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Feiertage.dat")));
}

}  // namespace
