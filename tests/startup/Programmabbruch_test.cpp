/*
 * Checks how the program ends, on purpose or on an error: Programmabbruch, Startfehler_melden, the
 * handler behind Prozedur, Pause and the holding back of messages. The fixture routes the logbook
 * service into a list of "kind:text" lines and reads the last shown dialog from the script's
 * protocol, so each case compares both the message and the logbook entry. Calls that must end the
 * program run inside ERWARTE_PROGRAMMENDE. An output file opened with FOpen before the ending is
 * then checked to be discarded, with gOffeneDatei empty. The enforcestart cases show the handler
 * returning instead of ending while gStörungAnzeigen and gStartErzwingen are both set.
 */
#include "startup/Programmabbruch.h"

#include <QFile>

#include "common/Testumgebung.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ProgrammabbruchTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    gStartzeit = uhr.sekunden;  // the run started at 09:30:00 of the test clock
    // Lines are collected instead of written, each as kind, colon, text; for example kind 2 with
    // the text "Startfehler: Defekt" gives "2:Startfehler: Defekt".
    gAbbruchdienste.logbuch = [this](int art, const QString& t) { logbuch << QStringLiteral("%1:%2").arg(art).arg(t); };
  }

  // Writes a file with the given content into the data folder and returns its full path; the
  // default content is one line ending in CR LF.
  QString datei(const QString& name, const QByteArray& inhalt = "x\r\n") {
    const QString p = gDatenordner + name;
    schreiben(p, inhalt);
    return p;
  }
  // Returns an empty text when nothing was shown, so a missing message fails the comparison
  // instead of calling back() on an empty protocol.
  QString letzteMeldung() const { return skript->protokoll.empty() ? QString() : skript->protokoll.back().text; }

  QStringList logbuch;
};

const QString kEnde = QStringLiteral("\r\rDas Programm wird beendet.");
// What a stop shows for a text: the text with a full stop, then the end.
QString Stopp(const QString& text) { return text + u'.' + kEnde; }

// --- Programmabbruch -------------------------------------------------------------

TEST_F(ProgrammabbruchTest, AbbruchtexteUndLogbuchzeilen) {
  // An empty zeile means no logbook line is expected. Option NoLog suppresses the line, another
  // non-empty option replaces the default line, and an empty text leaves only the closing
  // sentence, with no full stop or separator before it.
  struct Fall {
    QString text, option, meldung, zeile;
  } fälle[] = {
      {QStringLiteral("Datei fehlt"), QString(), Stopp(QStringLiteral("Datei fehlt")),
       QStringLiteral("2:Programmabbruch durch 'modX - Y' - Datei fehlt")},
      {QStringLiteral("Datei fehlt"), QStringLiteral("NoLog"), Stopp(QStringLiteral("Datei fehlt")), QString()},
      {QString(), QStringLiteral("NoLog"), QStringLiteral("Das Programm wird beendet"), QString()},
      {QStringLiteral("Kaputt"), QStringLiteral("Eigene Zeile"), Stopp(QStringLiteral("Kaputt")),
       QStringLiteral("2:Eigene Zeile")},
  };
  for (const Fall& f : fälle) {
    logbuch.clear();
    // Set before each case so the check below proves that this abort cleared it, not an earlier
    // one.
    gDatenordnerAngelegt = true;
    ERWARTE_PROGRAMMENDE(Programmabbruch(QStringLiteral("modX - Y"), f.text, f.option));
    EXPECT_EQ(letzteMeldung(), f.meldung);
    EXPECT_EQ(skript->protokoll.back().art, dialoge::Art::Meldung);
    EXPECT_EQ(logbuch, f.zeile.isEmpty() ? QStringList() : QStringList{f.zeile}) << qPrintable(f.text + f.option);
    EXPECT_FALSE(gDatenordnerAngelegt) << "the unload must keep the data folder";
  }
}

TEST_F(ProgrammabbruchTest, AbbruchEntlaedtHauptfensterUndVerwirftHalbGeschriebeneDatei) {
  const QString p = datei(QStringLiteral("Konfigdaten.dat"), "alt\r\n");
  int entladen = 0;
  programmende::setzeEntladen([&] { ++entladen; });
  // An output file is open with a partial line when the abort comes: the unload hook must run
  // exactly once, and the old content must survive.
  ASSERT_TRUE(FOpen(p, QStringLiteral("Output")));
  LineOutPlain(QStringLiteral("halb"));
  ERWARTE_PROGRAMMENDE(Programmabbruch(QString(), QStringLiteral("Abbruch"), QStringLiteral("NoLog")));
  // Cleared before the checks so no later test calls the lambda, which holds a reference to this
  // local counter.
  programmende::setzeEntladen(nullptr);
  EXPECT_EQ(entladen, 1);
  EXPECT_EQ(lesen(p), QByteArray("alt\r\n"));
  EXPECT_TRUE(gOffeneDatei.isEmpty());
}

TEST_F(ProgrammabbruchTest, MisslungeneLogbuchzeileImAbbruchKreistNicht) {
  // The logbook service itself fails inside a Prozedur with error 61; the abort must still show
  // exactly one message rather than entering the error handler again.
  gAbbruchdienste.logbuch = [](int, const QString&) {
    Prozedur(QStringLiteral("modVelkora - Logbuch_ergänzen"), [] { fehler::auslösen(61); });
  };
  ERWARTE_PROGRAMMENDE(Programmabbruch(QString(), QStringLiteral("Abbruch"), QString()));
  EXPECT_EQ(skript->protokoll.size(), 1u);
}

// Without the start repair above (a unit tested on its own), a damaged file still
// ends the program, with its description.
TEST_F(ProgrammabbruchTest, StartfehlerOhneReparaturBeendetMitDemText) {
  // Emptying the abort hook removes the start repair, so the damaged file leads straight to the
  // message and to a logbook line prefixed "Startfehler: ".
  gAbbruchhaken = {};
  ERWARTE_PROGRAMMENDE(Startfehler_melden(QStringLiteral("Defekt"), gDatenordner + QStringLiteral("x.dat"), QString()));
  EXPECT_EQ(letzteMeldung(), QStringLiteral("Defekt.\r\rDas Programm wird beendet."));
  EXPECT_EQ(logbuch, QStringList{QStringLiteral("2:Startfehler: Defekt")});
}

// --- Pause -------------------------------------------------------------------------

TEST_F(ProgrammabbruchTest, PauseWartetAbJetztOderAbDemStart) {
  // A negative s waits until its magnitude after the start; an s of zero or more waits from now,
  // in whole milliseconds. Example: s -1.25 with 0.5 s already run sleeps 1.25 - 0.5 = 0.75. With
  // 2.0 s run nothing is left, so there is no sleep at all, while 0.0 still sleeps once for 0.
  struct Fall {
    double s, seitStart;
    std::vector<double> schlaf;
  } fälle[] = {
      {-1.25, 2.0, {}},                                               // past already: returns at once
      {-1.25, 0.5, {0.75}},                                           // the rest up to 1.25 s after the start
      {0.0, 0.0, {0.0}},    {1.5, 9.0, {1.5}}, {0.0004, 0.0, {0.0}},  // whole milliseconds
  };
  for (const Fall& f : fälle) {
    uhr.schlafprotokoll.clear();
    // Clock and start time are set per case so that seitStart is exactly the elapsed time the case
    // names.
    uhr.sekunden = 1000.0 + f.seitStart;
    gStartzeit = 1000.0;
    Pause(f.s);
    EXPECT_EQ(uhr.schlafprotokoll, f.schlaf) << f.s << " after " << f.seitStart;
  }
}

// --- Programmabbruch_Fehler ----------------------------------------------------------

TEST_F(ProgrammabbruchTest, FehlerbehandlungUnterscheidetDateifehlerVonAnderenFehlern) {
  gFirmenname = QStringLiteral("Muster GmbH");
  const QString offen = gDatenordner + QStringLiteral("Feiertage.dat");
  const QString version = QStringLiteral("modVelkora - Test - v1.16.1");
  const QString anwendungsfehler = QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
  // Errors 52 and 76 count as file errors. With a file open, the message names the last opened
  // file and the logbook line ends in " - Datei" plus its path; without one, the message names the
  // data folder without its trailing slash. Errors 51 and 77 get the general module message with
  // the generic text, 51 even while a file is open.
  struct Fall {
    int n;
    bool dateiOffen;
    QString meldung, text, zeile;
  } fälle[] = {
      {52, true,
       QStringLiteral("Es ist ein Fehler beim Dateizugriff aufgetreten.\r\rZuletzt geöffnete Datei: '") + offen +
           QStringLiteral("'\r\rUrsache: Dateiname oder -nummer falsch (Fehler Nr. 52)") + kEnde,
       QStringLiteral("Dateiname oder -nummer falsch"), QStringLiteral(" - Datei ") + offen},
      {76, false,
       QStringLiteral("Es ist ein Fehler beim Dateizugriff aufgetreten. Prüfen Sie, ob auf den Ordner '") +
           ordner().chopped(1) +
           QStringLiteral("' zugegriffen werden kann.\r\rUrsache: Pfad nicht gefunden (Fehler Nr. 76)") + kEnde,
       QStringLiteral("Pfad nicht gefunden"), QString()},
      {51, true,
       QStringLiteral("Es ist folgender Fehler aufgetreten in Modul '") + version +
           QStringLiteral("mus':\r\rFehler Nr. 51\r") + anwendungsfehler + kEnde,
       anwendungsfehler, QString()},
      {77, false,
       QStringLiteral("Es ist folgender Fehler aufgetreten in Modul '") + version +
           QStringLiteral("mus':\r\rFehler Nr. 77\r") + anwendungsfehler + kEnde,
       anwendungsfehler, QString()},
  };
  for (const Fall& f : fälle) {
    logbuch.clear();
    if (f.dateiOffen) {
      // Opened before the error so the handler must discard it: the new file must not exist
      // afterwards.
      ASSERT_TRUE(FOpen(offen, QStringLiteral("Output")));
    }
    ERWARTE_PROGRAMMENDE(Prozedur(QStringLiteral("modVelkora - Test"), [&] { fehler::auslösen(f.n); }));
    EXPECT_EQ(letzteMeldung(), f.meldung) << f.n;
    EXPECT_EQ(logbuch, QStringList{QStringLiteral("2:Programmabbruch durch '") + version +
                                   QStringLiteral("' - Fehler Nr. %1 - ").arg(f.n) + f.text + f.zeile});
    EXPECT_TRUE(gOffeneDatei.isEmpty());
    EXPECT_FALSE(QFile::exists(offen)) << "a half-written file must not replace the target";
  }
}

// Going on after the error, its message waits for the locks of the work it broke off:
// shown once they went, by the call that shows what that work held back.
TEST_F(ProgrammabbruchTest, EnforcestartZeigtDieMeldungErstNachDenSperren) {
  gStörungAnzeigen = true;
  gStartErzwingen = true;
  // Created outside the lock's scope so the held message outlives the lock's release.
  Meldungen_aufschieben aufschub;
  {
    const Dateisperre sperre(gDatenordner + QStringLiteral("~Arbeit.vklock"), 0);
    ASSERT_TRUE(sperre.gehalten());
    // The error arises while the lock is held, so its message is held back instead of shown.
    Prozedur(QStringLiteral("modVelkora - Main"), [] { fehler::auslösen(13); });
    EXPECT_TRUE(skript->protokoll.empty()) << "nothing shown under the lock";
  }
  aufschub.zeigen();
  EXPECT_EQ(letzteMeldung(), QStringLiteral("Es ist folgender Fehler aufgetreten in Modul 'modVelkora - Main - "
                                            "v1.16.1':\r\rFehler Nr. 13\rTypen unverträglich"));
}

// Messages held back are shown by the named call, never by the end of the hold: a
// message may end the program, by an exception that must not leave a destructor.
TEST_F(ProgrammabbruchTest, AufgeschobeneMeldungenZeigtNurDerAufruf) {
  {
    // The hold ends without zeigen, so "eins" stays held back and nothing is shown here.
    Meldungen_aufschieben aufschub;
    Meldung(QStringLiteral("eins"));
  }
  EXPECT_TRUE(skript->protokoll.empty());
  {
    Meldungen_aufschieben aufschub;
    Meldung(QStringLiteral("zwei"));
    // Shows the held "zwei" together with the earlier "eins", in that order.
    aufschub.zeigen();
  }
  EXPECT_EQ(skript->texte(), (std::vector<QString>{QStringLiteral("eins"), QStringLiteral("zwei")}))
      << "what no call showed comes with the next message shown";
}

TEST_F(ProgrammabbruchTest, EnforcestartLaesstDenStartWeiterlaufen) {
  gStörungAnzeigen = true;
  gStartErzwingen = true;
  bool beendet = false;
  try {
    // ProgrammBeendet is how an ending leaves the call; here it must not arrive.
    Prozedur(QStringLiteral("modVelkora - Main"), [] { fehler::auslösen(13); });
  } catch (const ProgrammBeendet&) {
    beendet = true;
  }
  EXPECT_FALSE(beendet) << "with /enforcestart the handler returns during the start";
  EXPECT_EQ(letzteMeldung(), QStringLiteral("Es ist folgender Fehler aufgetreten in Modul 'modVelkora - Main - "
                                            "v1.16.1':\r\rFehler Nr. 13\rTypen unverträglich"));
  EXPECT_EQ(logbuch,
            QStringList{QStringLiteral(
                "2:Programmabbruch durch 'modVelkora - Main - v1.16.1' - Fehler Nr. 13 - Typen unverträglich")});
  // Outside the start the switch changes nothing.
  gStörungAnzeigen = false;
  // With gStörungAnzeigen off, the same error ends the program with the closing sentence.
  ERWARTE_PROGRAMMENDE(Prozedur(QStringLiteral("modVelkora - Main"), [] { fehler::auslösen(13); }));
  EXPECT_TRUE(letzteMeldung().endsWith(kEnde));
}

}  // namespace
