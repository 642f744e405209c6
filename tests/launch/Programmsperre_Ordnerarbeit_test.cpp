// A save that meets the program lock of a step on the whole data folder: the lock that
// carries the step's identity is the step's own, and the save is told how the step
// stands (running, killed), never that an administrator barred the program. A lock
// an administrator set (before the step, beside it, or with no step at all) keeps its
// own text, whatever that text is. A step's lock that no readable record names as a
// step to complete bars nobody and goes.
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

const QString kKennung = QStringLiteral("6f1c2a9e-0000-4000-8000-000000000002");
// The lock a step writes: text and owner, no fault notice, its identity.
QString Schrittsperre(const QString& kennung = kKennung) {
  return QStringLiteral("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich|chef\r\n\r\n\r\n") +
         kennung;
}

TEST_F(ProgrammsperreOrdnerarbeitTest, SpeichernNebenDerSperreEinesSchritts) {
  const QString kSchritt = Schrittsperre();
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
      {"a step's lock, whatever the name of its user in the record",
       Aufzeichnung(u"zurueck"_qs, u"jemand"_qs, false, fremd, false, tot),
       kSchritt,
       {nicht, QStringLiteral("Ein Neustart des Programms schließt den Vorgang ab")},
       gesperrt},
      {"an administrator's lock with a step's text beside a killed step",
       Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false),
       QStringLiteral("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich|chef"),
       {gesperrt + QStringLiteral("\r\rDie Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich.\r\r"
                                  "Diese Sperre kann nur von Benutzer 'chef' aufgehoben werden")},
       QStringLiteral("Neustart")},
      {"an administrator's lock beside a record that does not read as one",
       QByteArray("[VelkoraOrdnerarbeit]\r\n2\r\nzur"),
       QStringLiteral("Inventur bis Montag.|chef"),
       {gesperrt + QStringLiteral("\r\rInventur bis Montag.\r\rDiese Sperre kann nur von Benutzer 'chef'")},
       QStringLiteral("Administrator")},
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

// A step's lock that no readable record names as a step still to be completed was left
// behind (the end of a deletion killed between its record and its lock, a record no
// start could finish, a record that does not read as one): it bars nobody and goes,
// before a save as at the start. An administrator's lock in the same place stays and
// bars with its own text, whatever its text.
TEST_F(ProgrammsperreOrdnerarbeitTest, EineUebriggebliebeneSchrittsperreSperrtNiemanden) {
  const QString fremd = QStringLiteral("anderer-rechner.4711");
  const QString admin = QStringLiteral("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich|chef");
  struct Fall {
    const char* name;
    QByteArray aufzeichnung;  // none: no record
  };
  QByteArray andererSchritt = Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, false);
  andererSchritt.replace("000000000002", "000000000009");
  const Fall fälle[] = {
      {"no record", QByteArray()},
      {"nothing waiting", Aufzeichnung(u"frei"_qs, QString(), false, QString(), false)},
      {"another step's record", andererSchritt},
      {"its record marked as no start could finish it", Aufzeichnung(u"zurueck"_qs, u"chef"_qs, true, fremd, true)},
      {"a record cut short", QByteArray("[VelkoraOrdnerarbeit]\r\n2\r\nzur")},
      {"an empty record", QByteArray("")},
  };
  const QString sperrdatei = gDatenordner + QStringLiteral("Lockfile.txt");
  for (const bool schritt : {true, false}) {
    for (const Fall& f : fälle) {
      SCOPED_TRACE(std::string(schritt ? "a step's lock: " : "an administrator's lock: ") + f.name);
      skript = &dialoge::skript();
      gStörungsmeldung.clear();
      gSperrmeldung.clear();
      QFile::remove(Ordnerarbeit_Datei());
      if (f.name != std::string("no record")) schreiben(Ordnerarbeit_Datei(), f.aufzeichnung);
      schreiben(sperrdatei, ((schritt ? Schrittsperre() : admin) + QStringLiteral("\r\n")).toLatin1());
      bool endete = false;
      try {
        Sperrdatei_prüfen(QStringLiteral("Die Eingabe wurde nicht gespeichert."));
      } catch (const ProgrammBeendet&) {
        endete = true;
      }
      EXPECT_EQ(endete, !schritt);
      EXPECT_EQ(QFile::exists(sperrdatei), !schritt);
      if (!schritt) {
        ASSERT_FALSE(skript->protokoll.empty());
        EXPECT_TRUE(skript->protokoll.back().text.startsWith(QStringLiteral("Programmaufruf gesperrt:")))
            << skript->protokoll.back().text.toStdString();
      }
    }
  }
}

}  // namespace
