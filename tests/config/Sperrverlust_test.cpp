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
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Arbeitsplatzprozess.h"
#include "common/Helferprozess.h"
#include "common/Sshfs_Freigabe.h"
#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Wachtafel.h"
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
         return stand.schreiben(Stammschreibung::Keine, [] { Mitarbeiteranzber_schreiben(); });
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
  // The stalled workstation reaches the folder through an sshfs mount with these
  // options (its client answers looks from a cache of its own); none: the folder itself.
  std::optional<QStringList> sshfs = std::nullopt;
  // What the other workstation does once the stalled one goes on, before its answer.
  std::function<void()> weiter = nullptr;
  // The day it starts on (ddmmyy); without `beginnen` it stalls in its start already.
  QString datum = QStringLiteral("150426");
  // What the folder is given before it starts.
  std::function<void()> vorbereiten = [] {};
  // Its monotonic clock runs that many times as fast (the fault module's
  // VELKORA_MONOTON_FAKTOR), so that its waits pass in a part of the time.
  int schneller = 1;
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
  const QString heute = daten + QStringLiteral("2604 260415 Data.dat");
  // The lines of today's version that are anna's, as it stood before the stall.
  qsizetype annasMonatszeilen = 0;
  const auto monatszeilen_von = [&](const QString& wer) {
    return dekodierteZeilen(heute).filter(QStringLiteral("A:") + wer + u':').size();
  };
  int andereEinstellungen = 0;
  // A settings OK, stalled in its final rename; the other administrator saves meanwhile.
  const auto einstellungen_ok = [](Arbeitsplatz& a) { a.senden(QStringLiteral("settingsok")); };
  const auto andere_einstellungen = [&] {
    gKennzeile.clear();
    Konfigdaten_lesen();
    Stammdatenstand stand;
    stand.dazu(QStringLiteral("Konfigdaten.dat"));
    uhr.sekunden += kDateisperreVeraltet;
    gFirmenname = QStringLiteral("Anderswo %1").arg(++andereEinstellungen);
    ASSERT_TRUE(Konfigdaten_schreiben(stand));
    gespeichert = QString::fromLatin1(lesen(daten + QStringLiteral("Konfigdaten.dat")).toHex());
  };
  const auto andere_einstellungen_stehen = [&] {
    EXPECT_EQ(lesen(daten + QStringLiteral("Konfigdaten.dat")).toHex().toStdString(), gespeichert.toStdString())
        << "the other administrator's save is still there";
  };
  // anna's entry of a working day not entered before (each row its own, so that it
  // changes the row), stalled in the write of its append to today's version.
  const int annasTage[] = {23, 24, 27, 28, 30};
  size_t annasRunde = 0;
  int annasTag = 0;
  const auto anna_hängt_an = [&](Arbeitsplatz& a) {
    // The first entry of the day writes today's version afresh, a later one appends.
    const int r = a.zeileVon(QStringLiteral("anna"));
    if (!QFile::exists(heute)) a.eintragen(r, 22, 22, 2);
    for (const QChar c : reihe(QStringLiteral("anna")))
      if (c != u' ') code = c;
    annasZeilen = zeilen_von(QStringLiteral("anna")).size();
    annasMonatszeilen = monatszeilen_von(QStringLiteral("anna"));
    ASSERT_LT(annasRunde, std::size(annasTage));
    annasTag = annasTage[annasRunde++];
    a.markieren(r, annasTag, annasTag);
    a.senden(QStringLiteral("button 2"));
  };
  // The other workstation's entry for berta on day 24, as the month lock it holds.
  std::unique_ptr<Monatssperre> dritte;
  const auto berta_speichern = [&] {
    QString tage(31, u' ');
    tage[23] = code;
    EXPECT_TRUE(Monatsdatei_speichern(QStringLiteral("2604"), {QStringLiteral("A:berta:") + tage}));
  };
  // The month lock taken over on the same day, berta's entry saved inside it.
  const auto dritte_übernimmt = [&] {
    Dateisperre_beobachten(Monatssperre_Datei(QStringLiteral("2604")));
    uhr.sekunden += kDateisperreVeraltet;
    dritte = std::make_unique<Monatssperre>(QStringLiteral("2604"));
    ASSERT_TRUE(dritte->gehalten());
    berta_speichern();
  };
  const auto annas_eintrag_steht = [&] {
    const QString anna = reihe(QStringLiteral("anna"));
    ASSERT_EQ(anna.size(), 31);
    EXPECT_NE(code, u' ');
    EXPECT_EQ(anna.at(annasTag - 1), code) << "the entry the user was told is saved";
    const QString berta = reihe(QStringLiteral("berta"));
    ASSERT_EQ(berta.size(), 31);
    EXPECT_EQ(berta.at(23), code) << "the other workstation's save";
  };
  // The stalled append went into the version that is still the newest: it stands there
  // once, and the save is logged once.
  const auto annas_eintrag_steht_einmal = [&] {
    annas_eintrag_steht();
    EXPECT_EQ(monatszeilen_von(QStringLiteral("anna")), annasMonatszeilen + 1) << "the line went in once";
    EXPECT_EQ(zeilen_von(QStringLiteral("anna")).size(), annasZeilen + 1) << "the save is logged once";
  };
  // The third workstation keeps the month lock fresh, as a long step does, until the
  // stalled one's save has been logged, or for three times as long as the save made anew
  // waits for the lock on the stalled one's faster clock.
  constexpr int kSchneller = 10;
  const auto dritte_hält_über_das_Warten = [&] {
    QDeadlineTimer frist(static_cast<qint64>(3000 * (kDateisperreVeraltet + kMonatssperreWartezeit) / kSchneller));
    uhr.einsetzen();
    while (zeilen_von(QStringLiteral("anna")).size() == annasZeilen && !frist.hasExpired()) {
      uhr.sekunden += kDateisperreAuffrischen;
      Dateisperren_frisch_halten();
      QThread::msleep(50);
    }
    uhr::zurücksetzen();
    dritte.reset();
  };
  // An sshfs client that keeps what it looked at for a minute.
  const QStringList zwischenspeichernd = {QStringLiteral("cache_timeout=60")};
  const Stillstand_im_Schreiben fälle[] = {
      {"a settings OK, in its final rename", "VELKORA_HALT_IM_ERSETZEN", QStringLiteral("Konfigdaten.dat"),
       einstellungen_ok, andere_einstellungen, QStringLiteral("ok closed"),
       Stammdatensperre_übernommen_Meldung(QStringLiteral("Konfigdaten.dat")), andere_einstellungen_stehen},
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
      {"an append to today's version, in its write, while a third workstation holds the month lock as it goes on",
       "VELKORA_HALT_IM_SCHREIBEN", QStringLiteral("2604 260415 Data.dat"), anna_hängt_an, dritte_übernimmt,
       QStringLiteral("ok"), QString(), annas_eintrag_steht_einmal, std::nullopt,
       [&] {
         // Longer than a save waits for a lock in use, far shorter than the stale period.
         QThread::msleep(static_cast<unsigned long>((kMonatssperreWartezeit + 2) * 1000));
         dritte.reset();
       }},
      {"an append to today's version, in its write, while a third workstation keeps the month lock past the whole "
       "wait of the save made anew",
       "VELKORA_HALT_IM_SCHREIBEN", QStringLiteral("2604 260415 Data.dat"), anna_hängt_an, dritte_übernimmt,
       QStringLiteral("ok"), QString(), annas_eintrag_steht_einmal, std::nullopt, dritte_hält_über_das_Warten,
       QStringLiteral("150426"), [] {}, kSchneller},
      {"an append to today's version, in its write, beside a workstation that took the month lock over and let it go",
       "VELKORA_HALT_IM_SCHREIBEN", QStringLiteral("2604 260415 Data.dat"), anna_hängt_an,
       [&] {
         dritte_übernimmt();
         dritte.reset();
       },
       QStringLiteral("ok"), QString(), annas_eintrag_steht_einmal},
      {"a settings OK, in its final rename, through a client that caches", "VELKORA_HALT_IM_ERSETZEN",
       QStringLiteral("Konfigdaten.dat"), einstellungen_ok, andere_einstellungen, QStringLiteral("ok closed"),
       Stammdatensperre_übernommen_Meldung(QStringLiteral("Konfigdaten.dat")), andere_einstellungen_stehen,
       zwischenspeichernd},
      {"an append to today's version, in its write, through a client that caches, beside a compaction",
       "VELKORA_HALT_IM_SCHREIBEN", QStringLiteral("2604 260415 Data.dat"), anna_hängt_an,
       [&] {
         // Today's version written afresh, with berta's entry: the stalled append goes
         // into the version it replaced.
         Dateisperre_beobachten(Monatssperre_Datei(QStringLiteral("2604")));
         uhr.sekunden += kDateisperreVeraltet;
         EXPECT_TRUE(Monatsdatei_kompaktieren(QStringLiteral("2604")));
         berta_speichern();
       },
       QStringLiteral("ok"), QString(),
       [&] {
         annas_eintrag_steht();
         EXPECT_EQ(zeilen_von(QStringLiteral("anna")).size(), annasZeilen + 1) << "the save is logged once";
       },
       zwischenspeichernd},
      {"an append to today's version, in its write, beside a workstation two days later", "VELKORA_HALT_IM_SCHREIBEN",
       QStringLiteral("2604 260415 Data.dat"), anna_hängt_an,
       [&] {
         gHeute = QDate(2026, 4, 17);
         gHeuteText = QStringLiteral("260417");
         Dateisperre_beobachten(Monatssperre_Datei(QStringLiteral("2604")));
         uhr.sekunden += kDateisperreVeraltet;
         berta_speichern();
         gHeute = QDate(2026, 4, 15);
         gHeuteText = QStringLiteral("260415");
         EXPECT_FALSE(QFile::exists(heute));
       },
       QStringLiteral("ok"), QString(), annas_eintrag_steht},
      {"the first entry of a day, in the final rename of the day's version", "VELKORA_HALT_IM_ERSETZEN",
       QStringLiteral("2604 260420 Data.dat"),
       [&](Arbeitsplatz& a) {
         a.markieren(a.zeileVon(QStringLiteral("anna")), 29, 29);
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
       std::nullopt, nullptr, QStringLiteral("200426")},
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
       std::nullopt, nullptr, QStringLiteral("010526"),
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
       std::nullopt, nullptr, QStringLiteral("020526")},
  };
  // The share that the rows through sshfs mount, served from the first such row on.
  QTemporaryDir freigabeOrdner;
  Sshfs_Freigabe freigabe;
  QString freigabeFehlt;
  bool freigabeGestartet = false;
  int mounts = 0;
  for (const Stillstand_im_Schreiben& f : fälle) {
    SCOPED_TRACE(f.was);
    QString wo = basis;
    if (f.sshfs) {
      if (!freigabeGestartet) {
        freigabeGestartet = true;
        freigabeFehlt = freigabe.starten(basis, freigabeOrdner.path() + u'/');
      }
      if (!freigabeFehlt.isEmpty()) continue;
      QString fehler;
      wo = freigabe.einhängen(freigabeOrdner.path() + QStringLiteral("/m%1").arg(++mounts), *f.sshfs, fehler);
      ASSERT_FALSE(wo.isEmpty()) << qPrintable(fehler);
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), Bin("velkora_stoerungen.so"));
    env.insert(QString::fromLatin1(f.halt), f.datei);
    if (f.schneller > 1) env.insert(QStringLiteral("VELKORA_MONOTON_FAKTOR"), QString::number(f.schneller));
    f.vorbereiten();
    Arbeitsplatz angehalten(QStringLiteral("anna"), wo, f.datum, {}, env);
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
    if (f.weiter) f.weiter();
    EXPECT_EQ(angehalten.zeile(), f.antwort) << angehalten.fehlerausgabe();
    // The stalled one names the files by its own path to them.
    const QString meldungen =
        angehalten.ok(QStringLiteral("prompts")).replace(wo + QStringLiteral("Daten/Data/"), daten);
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
  if (!freigabeFehlt.isEmpty()) GTEST_SKIP() << "the rows through sshfs: " << qPrintable(freigabeFehlt);
}

}  // namespace
