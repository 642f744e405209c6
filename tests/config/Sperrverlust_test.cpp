// An administrator's OK that stalls inside its short lock (a laptop suspended, a share
// that hangs) for longer than the stale period, while another administrator takes the
// lock over and saves again and again: once it goes on, it replaces nothing and says
// so. The stalled workstation is a program process of its own, stopped by the fault
// module as it is about to write the file; this process is the other administrator.
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <fstream>
#include <functional>
#include <string>

#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"
#include "store/Stammdatensperre.h"
#include "store/Stammdatenstand.h"

namespace {

class Sperrverlust : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    Arbeitsplatzordner_anlegen(basis);
  }

  // A first start makes the data folder; this process then writes two employee groups
  // and puts the display permissions in force, as the administrator "anna".
  void datenordnerAnlegen() {
    ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(basis));
    uhr::zurücksetzen();
    daten = basis + QStringLiteral("Daten/Data/");
    gKennzeile.clear();
    Als_Anna(daten);
    const QList<std::pair<QString, QString>> leute = {{QStringLiteral("Team A"), QString()},
                                                      {QStringLiteral("Admin Anna"), QStringLiteral("anna")},
                                                      {QStringLiteral("Team B"), QString()},
                                                      {QStringLiteral("Beispiel Berta"), QStringLiteral("berta")}};
    ASSERT_NO_FATAL_FAILURE(Mitarbeiter_schreiben(leute));
    SetSetting(1, 2);
    Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
    gBenutzerstufe = 2;
  }

  QString basis, daten;
};

TEST_F(Sperrverlust, EinAngehaltenesOkErsetztNachDerUebernahmeNichtsMehr) {
  ASSERT_NO_FATAL_FAILURE(datenordnerAnlegen());
  struct Fall {
    const char* was;
    QString datei;
    QString befehl;
    // The other administrator's n-th save, through the checked write.
    std::function<Stammdatenergebnis(const Stammdatenstand& stand, int n)> speichern;
  } fälle[] = {
      {"a settings OK", QStringLiteral("Konfigdaten.dat"), QStringLiteral("settingsok"),
       [](const Stammdatenstand& stand, int n) {
         gFirmenname = QStringLiteral("Anderswo %1").arg(n);
         return Konfigdaten_schreiben(stand);
       }},
      {"a display-permission OK", QStringLiteral("Mitarbeiteranzber.dat"), QStringLiteral("permok"),
       [](const Stammdatenstand& stand, int n) {
         gAnzeigeberechtigungen = {
             QString(), QStringLiteral("Team A|Team A:"),
             n % 2 == 0 ? QStringLiteral("Team B|Team B:") : QStringLiteral("Team B|Team A:Team B:")};
         return stand.schreiben(false, false, [] { Mitarbeiteranzber_schreiben(); });
       }},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    const QString pfad = daten + f.datei;
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_HALT_VOR"), f.datei);
    env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
    Arbeitsplatz angehalten(QStringLiteral("anna"), basis, QStringLiteral("150426"), {}, env);
    ASSERT_EQ(angehalten.zeile(), u"ready 2604") << angehalten.fehlerausgabe();
    // Its OK stops inside the short lock, after the stamp check, about to write.
    angehalten.senden(f.befehl);
    // The command goes out through the event loop.
    QDeadlineTimer frist(60000);
    while (!Angehalten(angehalten.pid()) && !frist.hasExpired()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    ASSERT_TRUE(Angehalten(angehalten.pid())) << angehalten.fehlerausgabe();
    ASSERT_TRUE(QFile::exists(Stammdatensperre::Pfad(f.datei)));

    // The other administrator, on its own clock: the stopped holder's lock stands
    // unchanged from its first look on, and is taken over after the stale period.
    uhr.einsetzen();
    gKennzeile.clear();
    Konfigdaten_lesen();
    Mitarbeiteranzber_neu_lesen();
    QByteArray gespeichert;
    for (int n = 1; n <= 10; ++n) {
      Stammdatenstand stand;
      stand.dazu(f.datei);
      if (n == 1) uhr.sekunden += kDateisperreVeraltet;
      skript = &dialoge::skript();
      const Stammdatenergebnis e = f.speichern(stand, n);
      ASSERT_TRUE(e) << "save " << n << ": " << (skript->texte().empty() ? "" : skript->texte().back().toStdString());
      gespeichert = lesen(pfad);
      gKennzeile.clear();
      Konfigdaten_lesen();
    }
    EXPECT_FALSE(QFile::exists(Stammdatensperre::Pfad(f.datei)));

    // Going on, the stalled OK finds its lock gone: nothing replaced, the user told.
    ASSERT_EQ(::kill(static_cast<pid_t>(angehalten.pid()), SIGCONT), 0);
    EXPECT_EQ(angehalten.zeile(), u"ok closed") << angehalten.fehlerausgabe();
    const QString meldungen = angehalten.ok(QStringLiteral("prompts"));
    EXPECT_TRUE(
        meldungen.contains(QStringLiteral("wurde an einem anderen Arbeitsplatz übernommen; an diesem "
                                          "Arbeitsplatz wurde nichts mehr verändert. Die Änderung wurde "
                                          "nicht gespeichert.")))
        << meldungen.toStdString();
    EXPECT_TRUE(meldungen.contains(f.datei)) << meldungen.toStdString();
    EXPECT_EQ(lesen(pfad), gespeichert) << "every save of the other administrator is still there";
    EXPECT_EQ(angehalten.beenden(), 0);
    EXPECT_EQ(lesen(pfad), gespeichert);
    EXPECT_TRUE(Dateiliste(daten, QStringLiteral("*.vktmp")).isEmpty());
    uhr::zurücksetzen();
  }
}

// The rows of a workstation stalled inside the change itself, after its last look at
// its lock (a laptop suspended in the middle of the write, a share that hangs in it),
// while another workstation takes that lock over and writes.
struct Stillstand_im_Schreiben {
  const char* was;
  const char* halt;  // the fault module's variable
  QString datei;     // the file whose write or rename it stalls in
  // What the stalled workstation does up to its stall (the command it stalls in last).
  std::function<void(Arbeitsplatz& a)> beginnen;
  // The other workstation (this process), once the lock counts as left behind.
  std::function<void()> andere;
  // The stalled one's answer to its command once it goes on, and what it says.
  QString antwort;
  QString meldung;  // "" when nothing
  // What the folder holds afterwards.
  std::function<void()> prüfen;
  // The day it starts on (ddmmyy); without `beginnen` it stalls in its start already.
  QString datum = QStringLiteral("150426");
  // What the folder is given before it starts.
  std::function<void()> vorbereiten = [] {};
};

// Once the stalled workstation goes on, nothing the other one wrote is undone, a change
// it was told is saved is there, a change it loses it is told of, and it goes on working.
TEST_F(Sperrverlust, ImSchreibenAngehaltenGehtNichtsVerlorenUndDasProgrammLaeuftWeiter) {
  ASSERT_NO_FATAL_FAILURE(datenordnerAnlegen());
  const QString log = daten + QStringLiteral("Logs/2604 Velkora.log");
  const auto zeilen_von = [&](const QString& wer) {
    QStringList r;
    for (const QString& z : dekodierteZeilen(log))
      if (z.contains(u'|' + wer + u'|')) r << z;
    return r;
  };
  // An employee's row in the newest version of April.
  const auto reihe = [](const QString& benutzer) {
    EXPECT_TRUE(Erfassungsdaten_lesen(QStringLiteral("2604")));
    // A later line of the employee overrides an earlier one.
    QString r;
    for (const QString& e : gMonatsEinträge)
      if (e.startsWith(benutzer + u':')) r = e.mid(benutzer.size() + 1);
    return r;
  };
  QString gespeichert;
  qsizetype annasZeilen = 0;
  QChar code;
  const Stillstand_im_Schreiben fälle[] = {
      {"a settings OK, in its final rename", "VELKORA_HALT_IM_ERSETZEN", QStringLiteral("Konfigdaten.dat"),
       [](Arbeitsplatz& a) { a.senden(QStringLiteral("settingsok")); },
       [&] {
         gKennzeile.clear();
         Konfigdaten_lesen();
         Stammdatenstand stand;
         stand.dazu(QStringLiteral("Konfigdaten.dat"));
         uhr.sekunden += kDateisperreVeraltet;
         gFirmenname = QStringLiteral("Anderswo");
         ASSERT_TRUE(Konfigdaten_schreiben(stand));
         gespeichert = QString::fromLatin1(lesen(daten + QStringLiteral("Konfigdaten.dat")).toHex());
       },
       QStringLiteral("ok closed"), Stammdatensperre_übernommen_Meldung(QStringLiteral("Konfigdaten.dat")),
       [&] {
         EXPECT_EQ(lesen(daten + QStringLiteral("Konfigdaten.dat")).toHex().toStdString(), gespeichert.toStdString())
             << "the other administrator's save is still there";
       }},
      {"a logbook line, in its write", "VELKORA_HALT_IM_SCHREIBEN", QStringLiteral("2604 Velkora.log"),
       [&](Arbeitsplatz& a) {
         annasZeilen = zeilen_von(QStringLiteral("anna")).size();
         a.markieren(a.zeileVon(QStringLiteral("anna")), 21, 21);
         a.senden(QStringLiteral("button 2"));
       },
       [&] {
         Dateisperre_beobachten(Logbuchsperre(log));
         uhr.sekunden += kDateisperreVeraltet;
         gBenutzername = QStringLiteral("andere");
         Logbuch_ergänzen(1, QStringLiteral("Eintrag der anderen"));
         gBenutzername = QStringLiteral("anna");
         EXPECT_EQ(zeilen_von(QStringLiteral("andere")).size(), 1);
       },
       QStringLiteral("ok"), QString(),
       [&] {
         EXPECT_EQ(zeilen_von(QStringLiteral("anna")).size(), annasZeilen + 1) << "the line went in once";
         EXPECT_EQ(zeilen_von(QStringLiteral("andere")).size(), 1);
       }},
      {"an append to today's version, in its write, beside a workstation two days later", "VELKORA_HALT_IM_SCHREIBEN",
       QStringLiteral("2604 260415 Data.dat"),
       [&](Arbeitsplatz& a) {
         // The first entry of the day writes today's version afresh, a later one appends.
         const int r = a.zeileVon(QStringLiteral("anna"));
         if (!QFile::exists(daten + QStringLiteral("2604 260415 Data.dat"))) a.eintragen(r, 22, 22, 2);
         for (const QChar c : reihe(QStringLiteral("anna")))
           if (c != u' ') code = c;
         a.markieren(r, 23, 23);
         a.senden(QStringLiteral("button 2"));
       },
       [&] {
         gHeute = QDate(2026, 4, 17);
         gHeuteText = QStringLiteral("260417");
         Dateisperre_beobachten(Monatssperre_Datei(QStringLiteral("2604")));
         uhr.sekunden += kDateisperreVeraltet;
         QString tage(31, u' ');
         tage[23] = code;
         EXPECT_TRUE(Monatsdatei_speichern(QStringLiteral("2604"), {QStringLiteral("A:berta:") + tage}));
         gHeute = QDate(2026, 4, 15);
         gHeuteText = QStringLiteral("260415");
         EXPECT_FALSE(QFile::exists(daten + QStringLiteral("2604 260415 Data.dat")));
       },
       QStringLiteral("ok"), QString(),
       [&] {
         const QString anna = reihe(QStringLiteral("anna"));
         ASSERT_EQ(anna.size(), 31);
         EXPECT_NE(code, u' ');
         EXPECT_EQ(anna.at(22), code) << "the entry the user was told is saved";
         const QString berta = reihe(QStringLiteral("berta"));
         ASSERT_EQ(berta.size(), 31);
         EXPECT_EQ(berta.at(23), code) << "the other workstation's save";
       }},
      {"the first entry of a day, in the final rename of the day's version", "VELKORA_HALT_IM_ERSETZEN",
       QStringLiteral("2604 260420 Data.dat"),
       [&](Arbeitsplatz& a) {
         a.markieren(a.zeileVon(QStringLiteral("anna")), 24, 24);
         a.senden(QStringLiteral("button 2"));
       },
       [&] {
         gHeute = QDate(2026, 4, 20);
         gHeuteText = QStringLiteral("260420");
         Dateisperre_beobachten(Monatssperre_Datei(QStringLiteral("2604")));
         uhr.sekunden += kDateisperreVeraltet;
         QString tage(31, u' ');
         tage[24] = code;
         EXPECT_TRUE(Monatsdatei_speichern(QStringLiteral("2604"), {QStringLiteral("A:berta:") + tage}));
         gHeute = QDate(2026, 4, 15);
         gHeuteText = QStringLiteral("260415");
         gespeichert = QString::fromLatin1(lesen(daten + QStringLiteral("2604 260420 Data.dat")).toHex());
       },
       QStringLiteral("ok"), Monatssperre_Meldung(QStringLiteral("2604")).replace(u'\r', u' '),
       [&] {
         EXPECT_EQ(lesen(daten + QStringLiteral("2604 260420 Data.dat")).toHex().toStdString(),
                   gespeichert.toStdString())
             << "the other workstation's save is still there";
       },
       QStringLiteral("200426")},
      // The start of a new month cleans the last month's logbook up: a line of it and its
      // cancellation go, and the rest is written whole.
      {"a logbook's clean-up, in its final rename", "VELKORA_HALT_IM_ERSETZEN", QStringLiteral("2604 Velkora.log"),
       nullptr,
       [&] {
         Dateisperre_beobachten(Logbuchsperre(log));
         uhr.sekunden += kDateisperreVeraltet;
         gBenutzername = QStringLiteral("dritte");
         Logbuch_ergänzen(1, QStringLiteral("Eintrag der dritten"));
         gBenutzername = QStringLiteral("anna");
       },
       QStringLiteral("ready 2605"), QString(),
       [&] { EXPECT_EQ(zeilen_von(QStringLiteral("dritte")).size(), 1) << "the line appended after the take-over"; },
       QStringLiteral("010526"),
       [] {
         // Something for the clean-up to take out.
         Logbuch_ergänzen(1, QStringLiteral("Eintrag zum Stornieren"));
         Logbuch_ergänzen(1, QStringLiteral("Eintrag zum Stornieren:Storno"));
       }},
      // The first start of a day makes the day's backup, written whole beside the folder's
      // backups and then linked in under its name.
      {"a day's backup, in putting it in place", "VELKORA_HALT_IM_EINSETZEN", QStringLiteral("260502 *T.dat"), nullptr,
       [&] {
         Dateisperre_beobachten(Sicherungssperre_Pfad());
         uhr.sekunden += kDateisperreVeraltet;
         EXPECT_TRUE(Backup_erstellen(QStringLiteral("T")));
       },
       QStringLiteral("ready 2605"), QString(),
       [&] {
         EXPECT_EQ(Dateiliste(daten + QStringLiteral("Backups/"), QStringLiteral("260502 *")), QStringList())
             << "no backup went in after the take-over";
       },
       QStringLiteral("020526")},
  };
  for (const Stillstand_im_Schreiben& f : fälle) {
    SCOPED_TRACE(f.was);
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
    env.insert(QString::fromLatin1(f.halt), f.datei);
    f.vorbereiten();
    Arbeitsplatz angehalten(QStringLiteral("anna"), basis, f.datum, {}, env);
    if (f.beginnen) {
      ASSERT_EQ(angehalten.zeile(), u"ready 2604") << angehalten.fehlerausgabe();
      f.beginnen(angehalten);
    }
    // The command goes out through the event loop.
    QDeadlineTimer frist(60000);
    while (!Angehalten(angehalten.pid()) && !frist.hasExpired()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    ASSERT_TRUE(Angehalten(angehalten.pid())) << angehalten.fehlerausgabe();

    // The other workstation, on its own clock: the stopped holder's lock stands
    // unchanged from its first look on, and is taken over after the stale period.
    uhr.einsetzen();
    skript = &dialoge::skript();
    f.andere();
    uhr::zurücksetzen();

    ASSERT_EQ(::kill(static_cast<pid_t>(angehalten.pid()), SIGCONT), 0);
    EXPECT_EQ(angehalten.zeile(), f.antwort) << angehalten.fehlerausgabe();
    const QString meldungen = angehalten.ok(QStringLiteral("prompts"));
    if (f.meldung.isEmpty())
      EXPECT_EQ(meldungen.toStdString(), "");
    else
      EXPECT_TRUE(meldungen.contains(f.meldung)) << meldungen.toStdString();
    // It goes on working.
    EXPECT_GT(angehalten.zeileVon(QStringLiteral("anna")), 0);
    EXPECT_EQ(angehalten.beenden(), 0);
    f.prüfen();
    const QStringList übrig = QDir(daten).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(übrig.isEmpty()) << übrig.join(u',').toStdString();
  }
}

}  // namespace
