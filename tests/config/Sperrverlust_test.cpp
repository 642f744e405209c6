// An administrator's OK that stalls inside its short lock (a laptop suspended, a share
// that hangs) for longer than the stale period, while another administrator takes the
// lock over and saves again and again: once it goes on, it replaces nothing and says
// so. The stalled workstation is a program process of its own, stopped by the fault
// module as it is about to write the file; this process is the other administrator.
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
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
#include "store/Anzeigeberechtigungen.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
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

}  // namespace
