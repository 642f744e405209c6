// An administrator's settings OK or employee-editor apply a few milliseconds before or
// after another administrator's step on the whole folder (a code-button delete, an
// employee rename), with and without that step killed half-way and completed by the next
// start: a change the OK reported saved is never lost, neither by the step's write-back
// nor by its undo. A refused OK keeps its dialog open while the step runs, unless the step
// rewrites the file whose stamp the dialog checks: then no retry could succeed, and the
// dialog closes. Both workstations are program processes of their own; this process makes
// the folder and reads the result.
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <fstream>
#include <string>

#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "platform/Uhr.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"

namespace {

class OkNebenSchritt : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    basis = ordner();
    Arbeitsplatzordner_anlegen(basis);
  }

  // The settings as the folder holds them now.
  QString einstellungen() {
    gKennzeile.clear();
    Konfigdaten_lesen();
    return gSettings;
  }

  // The folder of a first start with the employees anna, berta (both administrators)
  // and carl; which setting the driver's settings OK switches, found by one OK alone.
  void ordnerAnlegen() {
    ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(basis));
    uhr::zurücksetzen();
    daten = basis + QStringLiteral("Daten/Data/");
    gKennzeile.clear();
    Als_Anna(daten);
    ASSERT_NO_FATAL_FAILURE(Mitarbeiter_schreiben({{QStringLiteral("Admin Anna"), QStringLiteral("anna")},
                                                   {QStringLiteral("Beispiel Berta"), QStringLiteral("berta")},
                                                   {QStringLiteral("Muster Carl"), QStringLiteral("carl")}}));
    gAdministratoren << QStringLiteral("A:Beispiel Berta:berta");
    Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
    const QString vorher = einstellungen();
    Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"));
    ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
    ASSERT_EQ(berta.ok(QStringLiteral("settingsok")), u"closed");
    ASSERT_EQ(berta.beenden(), 0);
    const QString nachher = einstellungen();
    ASSERT_EQ(vorher.size(), nachher.size());
    for (int i = 0; i < vorher.size(); ++i)
      if (vorher[i] != nachher[i]) {
        ASSERT_EQ(position, 0) << "one setting changes";
        position = i + 1;
      }
    ASSERT_NE(position, 0);
    // Each OK switches between these two.
    wertA = vorher[position - 1];
    wertB = nachher[position - 1];
  }

  // What an OK of the settings (`einstellungen`) or of the employee editor changes, as
  // the folder holds it now: the setting, or the name of anna's row.
  QString wert(bool einstellungenOk) {
    if (einstellungenOk) return QString(einstellungen()[position - 1]);
    Mitarbeiterdaten_lesen();
    for (int i = 1; i < gBenutzerIDs.size(); ++i)
      if (gBenutzerIDs[i] == u"anna") return gMitarbeiterNamen[i];
    return QString();
  }
  // The OK's command at its k-th run, and what it makes of that value.
  QString okBefehl(bool einstellungenOk, int k) {
    return einstellungenOk ? QStringLiteral("settingsok") : QStringLiteral("employeename anna ") + neuerWert(false, k);
  }
  QString neuerWert(bool einstellungenOk, int k) {
    if (!einstellungenOk) return QStringLiteral("Anna") + QChar(u'a' + k % 26);
    return QString(einstellungen()[position - 1] == wertA ? wertB : wertA);
  }

  // The rename's command: the employee under the name the folder has now (a killed
  // rename may have been undone).
  QString umbenennen() {
    Mitarbeiterdaten_lesen();
    for (int i = 1; i < gBenutzerIDs.size(); ++i)
      if (gBenutzerIDs[i] == u"carx") return QStringLiteral("rename carx carl");
    return QStringLiteral("rename carl carx");
  }

  // A button added by anna's workstation when a delete took one, so that a code-button
  // delete always has as many to renumber.
  void knopfHinzufügen() {
    einstellungen();
    if (Schaltflächen_Anzahl() >= 7) return;
    QString buchstabe;
    for (const QChar c : QStringLiteral("EFGHIJLMNOPQRTVW"))
      if (!gSFKennbuchstaben.contains(QString(c))) {
        buchstabe = c;
        break;
      }
    Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"));
    ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
    anna.ok(QStringLiteral("codeadd %1 80FF80 Extra %1").arg(buchstabe));
    ASSERT_EQ(anna.ok(QStringLiteral("prompts")), QString());
    ASSERT_EQ(anna.beenden(), 0);
  }

  // The checks after one OK: a change reported saved is there; one refused left the
  // value alone. A dialog refused for a step at work that rewrites the file whose stamp
  // it checks (`veraltet`: the settings beside a code-button delete, the employee editor
  // beside a rename) closed and said to call the menu item again; any other kept what
  // was typed and said to try again.
  void prüfen(bool einstellungenOk, bool veraltet, const QString& antwort, const QString& meldungen, const QString& neu,
              const QString& alt) {
    const QString offen = einstellungenOk ? QStringLiteral("ok open") : QStringLiteral("ok kept");
    const QString zu = einstellungenOk ? QStringLiteral("ok closed") : QStringLiteral("ok reset");
    const QString geschlossen = QStringLiteral("ok closed");
    ASSERT_TRUE(antwort == offen || antwort == zu || antwort == geschlossen) << antwort.toStdString();
    const QString jetzt = wert(einstellungenOk);
    if ((!einstellungenOk || antwort == zu) && meldungen.isEmpty()) {
      ++gespeichert;
      EXPECT_EQ(jetzt, neu) << "the change reported saved is gone";
    } else {
      ++abgelehnt;
      EXPECT_EQ(jetzt, alt) << meldungen.toStdString();
    }
    EXPECT_FALSE(meldungen.contains(QStringLiteral("Bitte starten Sie das Programm"))) << meldungen.toStdString();
    const QString läuft = QStringLiteral(" wird gerade an einem anderen Arbeitsplatz ausgeführt.");
    if (meldungen.contains(QStringLiteral(" wird gerade ")) && !meldungen.contains(läuft)) {
      // A file's short lock held for a moment (the step's, before its record stands).
      EXPECT_EQ(antwort, offen) << meldungen.toStdString();
    }
    if (meldungen.contains(läuft)) {
      const QString später = veraltet ? QStringLiteral("Bitte rufen Sie den Menüpunkt in einigen Minuten erneut auf.")
                                      : QStringLiteral("Bitte versuchen Sie es in einigen Minuten erneut.");
      EXPECT_TRUE(meldungen.contains(später)) << meldungen.toStdString();
      EXPECT_EQ(antwort, veraltet ? geschlossen : offen) << meldungen.toStdString();
    }
  }

  QString basis, daten;
  int position = 0;
  QChar wertA, wertB;
  int gespeichert = 0, abgelehnt = 0;
};

struct Schritt {
  const char* was;
  bool knöpfe;  // a code-button delete (else an employee rename)
};
const Schritt kSchritte[] = {{"code-button delete", true}, {"employee rename", false}};

// The OK and the step sent 0 or 30 ms apart, either first, the step left to run or
// killed half-way and completed by the next start.
TEST_F(OkNebenSchritt, KeineGespeicherteAenderungGehtVerloren) {
  ASSERT_NO_FATAL_FAILURE(ordnerAnlegen());
  int k = 0;
  for (const bool einstellungenOk : {true, false})
    for (const Schritt& s : kSchritte) {
      for (const bool getötet : {false, true}) {
        for (const bool okZuerst : {true, false}) {
          for (const int abstand : {0, 30}) {
            SCOPED_TRACE(testing::Message() << (einstellungenOk ? "settings OK, " : "employee editor, ") << s.was
                                            << (getötet ? ", killed" : "") << ", "
                                            << (okZuerst ? "OK first" : "step first") << ", " << abstand << " ms");
            if (s.knöpfe) {
              ASSERT_NO_FATAL_FAILURE(knopfHinzufügen());
            }
            ++k;
            const QString befehl = s.knöpfe ? QStringLiteral("codedelete 1") : umbenennen();
            const QString alt = wert(einstellungenOk);
            const QString neu = neuerWert(einstellungenOk, k);
            const QString okText = okBefehl(einstellungenOk, k);
            QString antwort, meldungen;
            bool beendet = true;
            {
              QProcessEnvironment env;
              if (getötet) {
                env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
                env.insert(QStringLiteral("VELKORA_TOT_NACH"), QStringLiteral("4"));
                env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
              }
              Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"), {}, env);
              Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"));
              ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
              ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
              const auto ok = [&] { berta.senden(okText); };
              const auto schritt = [&] { anna.senden(befehl); };
              if (okZuerst) {
                ok();
                if (abstand > 0) QThread::msleep(abstand);
                schritt();
              } else {
                schritt();
                if (abstand > 0) QThread::msleep(abstand);
                ok();
              }
              antwort = berta.zeile();
              const QString schrittAntwort = anna.zeile();
              beendet = !schrittAntwort.isEmpty();
              if (beendet) {
                EXPECT_EQ(schrittAntwort, u"ok");
                anna.ok(QStringLiteral("prompts"));
                EXPECT_EQ(anna.beenden(), 0);
              } else {
                EXPECT_TRUE(getötet) << anna.fehlerausgabe();
                anna.endeAbwarten();
              }
              meldungen = berta.ok(QStringLiteral("prompts"));
              EXPECT_EQ(berta.beenden(), 0);
            }
            if (!beendet) {
              // The next start completes or undoes the killed step.
              Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"));
              ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
              ASSERT_EQ(anna.beenden(), 0);
            }
            ASSERT_NO_FATAL_FAILURE(prüfen(einstellungenOk, einstellungenOk == s.knöpfe, antwort, meldungen, neu, alt));
          }
        }
      }
    }
}

// The step stopped at one of its file changes, from its first ones (its backup) to its
// last, while the OK is pressed; then it goes on, or is killed and completed by the next
// start. Whatever the point, the OK is refused (the step holds the master files' locks
// from before its backup to its end), never saved and then lost; its dialog stays open
// unless the step rewrites the file whose stamp it checks.
TEST_F(OkNebenSchritt, EinOkWaehrendDesSchrittsWirdAbgelehntStattVerloren) {
  ASSERT_NO_FATAL_FAILURE(ordnerAnlegen());
  const QString meldung = basis + QStringLiteral("gestoppt");
  int k = 0, angehalten = 0;
  for (const bool einstellungenOk : {true, false})
    for (const Schritt& s : kSchritte) {
      for (const int n : {25, 40, 55}) {
        for (const bool getötet : {false, true}) {
          SCOPED_TRACE(testing::Message() << (einstellungenOk ? "settings OK, " : "employee editor, ") << s.was
                                          << ", stopped before change " << n << (getötet ? ", killed" : ""));
          if (s.knöpfe) {
            ASSERT_NO_FATAL_FAILURE(knopfHinzufügen());
          }
          ++k;
          const QString befehl = s.knöpfe ? QStringLiteral("codedelete 1") : umbenennen();
          const QString alt = wert(einstellungenOk);
          const QString neu = neuerWert(einstellungenOk, k);
          const QString okText = okBefehl(einstellungenOk, k);
          QFile::remove(meldung);
          QString antwort, meldungen;
          {
            QProcessEnvironment env;
            env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
            env.insert(QStringLiteral("VELKORA_STOPP_NACH"), QString::number(n));
            env.insert(QStringLiteral("VELKORA_STOPP_MELDUNG"), meldung);
            env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
            // Killed a few changes after it went on: once its record stands, the next
            // start undoes it from its backup.
            if (getötet) env.insert(QStringLiteral("VELKORA_TOT_NACH"), QString::number(n + 4));
            Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"), {}, env);
            // berta's waits pass faster: the step's locks stand for a fifth of the time.
            QProcessEnvironment schnell;
            schnell.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
            schnell.insert(QStringLiteral("VELKORA_MONOTON_FAKTOR"), QStringLiteral("5"));
            Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"), {}, schnell);
            ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
            ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
            anna.senden(befehl);
            QDeadlineTimer frist(60000);
            while (!QFile::exists(meldung) && anna.pid() > 0 && !frist.hasExpired()) {
              QCoreApplication::processEvents();
              QThread::msleep(5);
            }
            bool gestoppt = QFile::exists(meldung);
            if (gestoppt) {
              while (!Angehalten(anna.pid()) && !frist.hasExpired()) QThread::msleep(5);
              gestoppt = Angehalten(anna.pid());
            }
            // Stopped once it holds the master files' locks (not while it still takes the
            // months'): the OK must be refused.
            const bool gesperrt = gestoppt && lesen(daten + QStringLiteral("~Konfigdaten.dat.vklock"))
                                                  .contains('|' + QByteArray::number(anna.pid()) + '|');
            if (gesperrt) ++angehalten;
            antwort = berta.befehl(okText);
            meldungen = berta.ok(QStringLiteral("prompts"));
            EXPECT_EQ(berta.beenden(), 0);
            if (gesperrt) {
              // Closed only when the step at work rewrites what the dialog checked.
              const bool zu =
                  einstellungenOk == s.knöpfe &&
                  meldungen.contains(QStringLiteral(" wird gerade an einem anderen Arbeitsplatz ausgeführt."));
              EXPECT_EQ(antwort, zu                ? u"ok closed"
                                 : einstellungenOk ? u"ok open"
                                                   : u"ok kept")
                  << meldungen.toStdString();
            }
            if (gestoppt) ::kill(static_cast<pid_t>(anna.pid()), SIGCONT);
            const QString schrittAntwort = anna.zeile();
            if (schrittAntwort.isEmpty()) {
              EXPECT_TRUE(getötet) << anna.fehlerausgabe();
              anna.endeAbwarten();
            } else {
              EXPECT_EQ(schrittAntwort, u"ok") << anna.fehlerausgabe();
              anna.ok(QStringLiteral("prompts"));
              EXPECT_EQ(anna.beenden(), 0);
            }
          }
          {
            // The next start completes or undoes a killed step.
            Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"));
            ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
            ASSERT_EQ(anna.beenden(), 0);
          }
          ASSERT_NO_FATAL_FAILURE(prüfen(einstellungenOk, einstellungenOk == s.knöpfe, antwort, meldungen, neu, alt));
        }
      }
    }
  EXPECT_GT(angehalten, 0);
}

}  // namespace
