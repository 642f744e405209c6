// A save that meets the program lock of a step on the whole data folder: the lock in
// the name of the step's user is the step's own, and the save is told how the step
// stands (running, killed, or past finishing), never that an administrator barred the
// program. A lock an administrator set (before the step, or with no step at all) keeps
// its own text.
#include <unistd.h>

#include <QFile>
#include <string_view>

#include "common/Testumgebung.h"
#include "launch/Programmsperre.h"
#include "startup/Dateisperre.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"

namespace {

class ProgrammsperreOrdnerarbeitTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
  }
};

// A record as another workstation writes it.
QByteArray Aufzeichnung(const QString& art, const QString& benutzer, bool programmsperre, const QString& prozess,
                        bool unvollendbar, const QByteArray& halter = {}) {
  const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                           QStringLiteral("2"),
                           art,
                           QStringLiteral("Das Ändern der An-/Abwesenheitsgründe"),
                           art == u"frei" ? QString() : QStringLiteral("Backups/260310 120000 A.dat"),
                           benutzer,
                           programmsperre ? QStringLiteral("1") : QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("1"),
                           prozess,
                           QStringLiteral("6f1c2a9e-0000-4000-8000-000000000002"),
                           unvollendbar ? QStringLiteral("unvollendbar") : QString(),
                           QString(),
                           QString::fromLatin1(halter)};
  QByteArray r;
  for (const QString& z : zeilen) r += z.toLatin1() + "\r\n";
  return r;
}

TEST_F(ProgrammsperreOrdnerarbeitTest, SpeichernNebenDerSperreEinesSchritts) {
  const QString kSchritt = QStringLiteral("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich|chef");
  // The step's holder at work keeps its month locks fresh (below), wherever it runs.
  const QString lebend = QStringLiteral("anderer-rechner.4712");
  const QString fremd = QStringLiteral("anderer-rechner.4711");
  const QString nicht = QStringLiteral("Die Eingabe wurde nicht gespeichert.");
  const QString gesperrt = QStringLiteral("Programmaufruf gesperrt:");
  struct Fall {
    const char* name;
    QByteArray aufzeichnung;  // none: no record
    QString sperre;
    QStringList erwartet;
    QString nichtErwartet;
  };
  // A holder of this kernel whose process is gone: killed at once.
  const QByteArray tot = Dateisperre_Halter(Beendeter_Prozess());
  const Fall fälle[] = {
      {"a killed step's own lock",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false, tot),
       kSchritt,
       {QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde an einem Arbeitsplatz des Benutzers 'chef' "
                       "abgebrochen. ") +
            nicht,
        QStringLiteral("\r\rEin Neustart des Programms schließt den Vorgang ab")},
       gesperrt},
      {"the lock of a step at work",
       Aufzeichnung(u"vollenden"_qs, u"chef"_qs, true, lebend, false),
       kSchritt,
       {QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wird gerade an einem anderen Arbeitsplatz "
                       "ausgeführt. ") +
            nicht,
        QStringLiteral("Bitte starten Sie das Programm in einigen Minuten neu")},
       gesperrt},
      {"the lock of a step no start could finish",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, true),
       kSchritt,
       {nicht, QStringLiteral("Bitte wenden Sie sich an einen Administrator: Der Datenordner muss über \"Datei - "
                              "Wiederherstellen\" wiederhergestellt werden")},
       gesperrt},
      {"the locks of a killed step of another machine, watched unchanged for the stale period",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false, "anderer-rechner|anderer-kern|4711"),
       kSchritt,
       {QStringLiteral("wurde an einem Arbeitsplatz des Benutzers 'chef' abgebrochen. ") + nicht,
        QStringLiteral("\r\rEin Neustart des Programms schließt den Vorgang ab")},
       gesperrt},
      {"the locks of a step of another machine, not watched long enough",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false, "anderer-rechner|anderer-kern|4711"),
       kSchritt,
       {QStringLiteral("wird gerade an einem anderen Arbeitsplatz ausgeführt. ") + nicht},
       QStringLiteral("abgebrochen")},
      {"the user's own case is matched",
       Aufzeichnung(u"zurueck"_qs, u"Chef"_qs, true, fremd, false, tot),
       kSchritt,
       {nicht, QStringLiteral("Ein Neustart des Programms schließt den Vorgang ab")},
       gesperrt},
      {"an administrator's lock that stood before the step",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, false, fremd, false),
       QStringLiteral("Inventur bis Montag.|chef"),
       {gesperrt + QStringLiteral("\r\rInventur bis Montag.\r\rDiese Sperre kann nur von Benutzer 'chef' aufgehoben "
                                  "werden")},
       QStringLiteral("Neustart")},
      {"another administrator's lock beside a step",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false),
       QStringLiteral("Inventur bis Montag.|boss"),
       {gesperrt + QStringLiteral("\r\rInventur bis Montag.\r\rDiese Sperre kann nur von Benutzer 'boss'")},
       QStringLiteral("Neustart")},
      {"an administrator's lock, no record",
       QByteArray(),
       QStringLiteral("Inventur bis Montag.|chef"),
       {gesperrt + QStringLiteral("\r\rInventur bis Montag.")},
       QStringLiteral("Neustart")},
      {"an administrator's lock, nothing waiting",
       Aufzeichnung(u"frei"_qs, QString(), false, QString(), false),
       QStringLiteral("Inventur bis Montag.|chef"),
       {gesperrt + QStringLiteral("\r\rInventur bis Montag.")},
       QStringLiteral("Neustart")},
  };
  int monat = 0;
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    skript = &dialoge::skript();
    gStörungsmeldung.clear();
    gSperrmeldung.clear();
    QFile::remove(Ordnerarbeit_Datei());
    if (!f.aufzeichnung.isEmpty()) schreiben(Ordnerarbeit_Datei(), f.aufzeichnung);
    schreiben(gDatenordner + QStringLiteral("Lockfile.txt"), (f.sperre + QStringLiteral("\r\n")).toLatin1());
    // The step's month lock as it stands: freshened by a holder at work, left as it is by
    // one that went away.
    // A month of its own each time: what the last case's look saw is no part of this one.
    const QString monatssperre = Monatssperre_Datei(QStringLiteral("26%1").arg(++monat, 2, 10, QChar(u'0')));
    schreiben(monatssperre, "anderer-rechner|anderer-kern|4711|x");
    if (f.aufzeichnung.contains(lebend.toLatin1())) Sperre_lebendig_halten(uhr, monatssperre);
    // Watched before, by this program's earlier look: the watch is kept across looks.
    if (std::string_view(f.name).find("watched unchanged") != std::string_view::npos) {
      uhr.einsetzen();
      (void)Dateisperre_beobachten(monatssperre);
      uhr.sekunden += kDateisperreVeraltet + 1;
    }
    bool endete = false;
    try {
      Sperrdatei_prüfen(nicht);
    } catch (const ProgrammBeendet&) {
      endete = true;
    }
    uhr.einsetzen();
    QFile::remove(monatssperre);
    EXPECT_TRUE(endete);
    ASSERT_FALSE(skript->protokoll.empty());
    const QString text = skript->protokoll.back().text;
    for (const QString& t : f.erwartet) EXPECT_TRUE(text.contains(t)) << text.toStdString();
    EXPECT_FALSE(text.contains(f.nichtErwartet)) << text.toStdString();
    // The lock and the record stay for the start that completes the step.
    EXPECT_TRUE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
    EXPECT_EQ(QFile::exists(Ordnerarbeit_Datei()), !f.aufzeichnung.isEmpty());
  }
}

}  // namespace
