// An administrator's settings OK a few milliseconds before or after another
// administrator's step on the whole folder (a code-button delete, an employee rename),
// with and without that step killed half-way and completed by the next start: a change
// the OK reported saved is never lost, neither by the step's write-back nor by its undo;
// a refused OK keeps its dialog open while the step runs. Both workstations are program
// processes of their own; this process makes the folder and reads the result.
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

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

  QString basis, daten;
};

TEST_F(OkNebenSchritt, KeineGespeicherteAenderungGehtVerloren) {
  ASSERT_NO_FATAL_FAILURE(Datenordner_durch_ersten_Start(basis));
  uhr::zurücksetzen();
  daten = basis + QStringLiteral("Daten/Data/");
  gKennzeile.clear();
  Als_Anna(daten);
  ASSERT_NO_FATAL_FAILURE(Mitarbeiter_schreiben({{QStringLiteral("Admin Anna"), QStringLiteral("anna")},
                                                 {QStringLiteral("Beispiel Berta"), QStringLiteral("berta")},
                                                 {QStringLiteral("Muster Carl"), QStringLiteral("carl")}}));
  // Both are administrators.
  gAdministratoren << QStringLiteral("A:Beispiel Berta:berta");
  Konfigdaten_schreiben();

  // Which setting the settings OK of the driver changes: found by one OK alone.
  int position = 0;
  {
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
  }

  struct Schritt {
    const char* was;
    // The step's command at its k-th run (the rename goes back and forth).
    std::function<QString(int k)> befehl;
    // What anna does before the race, so that the step has something to do.
    std::function<QString(int k)> vorbereitung;
  } schritte[] = {
      {"code-button delete", [](int) { return QStringLiteral("codedelete 1"); },
       [](int k) {
         const QChar buchstabe = QStringLiteral("EFGHIJLM")[k % 8];
         return QStringLiteral("codeadd %1 80FF80 Extra %1").arg(buchstabe);
       }},
      {"employee rename",
       [](int k) { return k % 2 == 0 ? QStringLiteral("rename carl carx") : QStringLiteral("rename carx carl"); },
       [](int) { return QString(); }},
  };
  int gespeichert = 0, abgelehnt = 0;
  for (const Schritt& s : schritte) {
    int k = 0;
    for (const bool getötet : {false, true}) {
      for (const bool okZuerst : {true, false}) {
        for (const int abstand : {0, 30}) {
          SCOPED_TRACE(testing::Message() << s.was << (getötet ? ", killed" : "") << ", "
                                          << (okZuerst ? "OK first" : "step first") << ", " << abstand << " ms");
          const QString vorher = einstellungen();
          const QChar neu = vorher[position - 1] == u'1' ? u'2' : u'1';
          QString okAntwort, okMeldungen;
          bool beendet = true;
          {
            if (const QString v = s.vorbereitung(k); !v.isEmpty()) {
              Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"));
              ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
              anna.ok(v);
              ASSERT_EQ(anna.ok(QStringLiteral("prompts")), QString());
              ASSERT_EQ(anna.beenden(), 0);
            }
            QProcessEnvironment env;
            if (getötet) {
              // Killed in the middle of its work: after its backup and record.
              env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
              env.insert(QStringLiteral("VELKORA_TOT_NACH"), QStringLiteral("4"));
              env.insert(QStringLiteral("VELKORA_TOT_GESCHALTET"), QStringLiteral("1"));
            }
            Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"), {}, env);
            Arbeitsplatz berta(QStringLiteral("berta"), basis, QStringLiteral("150426"));
            ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
            ASSERT_EQ(berta.zeile(), u"ready 2604") << berta.fehlerausgabe();
            const auto ok = [&] { berta.senden(QStringLiteral("settingsok")); };
            const auto schritt = [&] { anna.senden(s.befehl(k)); };
            if (okZuerst) {
              ok();
              if (abstand > 0) QThread::msleep(abstand);
              schritt();
            } else {
              schritt();
              if (abstand > 0) QThread::msleep(abstand);
              ok();
            }
            okAntwort = berta.zeile();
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
            okMeldungen = berta.ok(QStringLiteral("prompts"));
            EXPECT_EQ(berta.beenden(), 0);
          }
          if (!beendet) {
            // The next start completes or undoes the killed step.
            Arbeitsplatz anna(QStringLiteral("anna"), basis, QStringLiteral("150426"));
            ASSERT_EQ(anna.zeile(), u"ready 2604") << anna.fehlerausgabe();
            ASSERT_EQ(anna.beenden(), 0);
          }
          ASSERT_TRUE(okAntwort == u"ok closed" || okAntwort == u"ok open") << okAntwort.toStdString();
          const bool okGespeichert = okAntwort == u"ok closed" && okMeldungen.isEmpty();
          const QString jetzt = einstellungen();
          if (okGespeichert) {
            ++gespeichert;
            EXPECT_EQ(jetzt[position - 1], neu) << "the setting reported saved is gone";
          } else {
            ++abgelehnt;
            EXPECT_EQ(jetzt[position - 1], vorher[position - 1]) << okMeldungen.toStdString();
          }
          // A dialog is never told to start the program anew, and one refused for a
          // moment (a step at work) keeps what was typed.
          EXPECT_FALSE(okMeldungen.contains(QStringLiteral("Bitte starten Sie das Programm")))
              << okMeldungen.toStdString();
          if (okMeldungen.contains(QStringLiteral(" wird gerade ")))
            EXPECT_EQ(okAntwort, u"ok open") << okMeldungen.toStdString();
          ++k;
        }
      }
    }
  }
  // Both outcomes were met: the OK was not always before or always after the step.
  RecordProperty("gespeichert", gespeichert);
  RecordProperty("abgelehnt", abgelehnt);
}

}  // namespace
