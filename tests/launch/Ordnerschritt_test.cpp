// The one shape of work on the whole data folder, as a step's work meets it: every
// month's lock before anything, the record before the first change and the program lock
// after it, and nothing said to the user while any of those stands.
#include "launch/Ordnerschritt.h"

#include <signal.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>

#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"

namespace {

// Records, at each prompt, which locks and record stood in the data folder.
struct Beobachter : dialoge::Skript {
  struct Blick {
    QString text;
    QStringList sperren;
    bool programmsperre = false;
    // Locks this program held (a lock of another workstation stays in the folder).
    QStringList gehalten;
  };
  std::vector<Blick> blicke;
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    blicke.push_back({a.text, QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden),
                      QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")), Gehaltene_Dateisperren()});
    return dialoge::Skript::zeigen(a);
  }
};

class OrdnerschrittTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({u"U"_qs, u"Löschen"_qs}, {{u"Schmidt Eva"_qs, u"eschmidt"_qs}});
    schreiben(gDatenordner + QStringLiteral("2603 260310 Data.dat"),
              kodiert({QStringLiteral("[2603]"), kKennzeile, QStringLiteral("W:NoEx")}));
    auto b = std::make_unique<Beobachter>();
    beobachter = b.get();
    dialoge::setzeDienst(std::move(b));
    skript = beobachter;
  }
  Beobachter* beobachter = nullptr;
};

// What a step's work says, and what the step itself says of it, comes once its locks,
// its program lock and its record's running state are gone; inside the work, the record
// stands first and the program lock after it.
TEST_F(OrdnerschrittTest, MeldungenErstNachDenSperren) {
  struct Fall {
    const char* name;
    Ordnerergebnis ergebnis;
    bool programmsperreDanach;
  };
  const Fall fälle[] = {
      {"done", Ordnerergebnis::Erledigt, false},
      {"nothing changed", Ordnerergebnis::Unverändert, false},
      {"inconsistent: record and lock stay for the next start", Ordnerergebnis::Inkonsistent, true},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QFile::remove(Ordnerarbeit_Datei());
    QFile::remove(gDatenordner + QStringLiteral("Lockfile.txt"));
    beobachter->blicke.clear();
    Ordnerschritt s;
    s.vorgang = Vorgangsart::Datenimport;
    s.art = Ordnerart::Vollenden;
    s.quelle = gSicherungsordner + QStringLiteral("260310 120000 T.dat");
    bool recordZuerst = false, sperreDanach = false;
    const Ordnerergebnis e = Ordnerarbeit_ausführen(s, [&](Ordnerkontext& k) {
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      recordZuerst = a && a->art == Ordnerart::Vollenden && a->quelle == s.quelle;
      sperreDanach = QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"));
      EXPECT_FALSE(Gehaltene_Dateisperren().isEmpty());
      k.melden(QStringLiteral("Aus der Arbeit"));
      Meldung(QStringLiteral("Auch so"));
      return f.ergebnis;
    });
    EXPECT_EQ(e, f.ergebnis);
    EXPECT_TRUE(recordZuerst);
    EXPECT_TRUE(sperreDanach);
    ASSERT_EQ(beobachter->blicke.size(), 2u);
    for (const Beobachter::Blick& b : beobachter->blicke) {
      EXPECT_TRUE(b.sperren.isEmpty()) << qPrintable(b.text) << ": " << qPrintable(b.sperren.join(u','));
      EXPECT_EQ(b.programmsperre, f.programmsperreDanach) << qPrintable(b.text);
    }
    EXPECT_EQ(beobachter->blicke[0].text, QStringLiteral("Aus der Arbeit"));
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    ASSERT_TRUE(danach);
    EXPECT_EQ(danach->art, f.ergebnis == Ordnerergebnis::Inkonsistent ? Ordnerart::Vollenden : Ordnerart::Keine);
    Ordnerarbeit_loslassen();
  }
}

// A step's program lock carries the step's identity on a line of its own after the
// three a reader of three lines takes (text and owner, then no fault notice), and the
// step's end removes only that lock: an administrator's lock that stood before the step,
// or took the step's place meanwhile, stays as it is, whatever its text.
TEST_F(OrdnerschrittTest, DieProgrammsperreGehoertDemSchritt) {
  const QString pfad = gDatenordner + QStringLiteral("Lockfile.txt");
  const QByteArray admin = "Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xF6glich|tester\r\n";
  struct Fall {
    const char* name;
    bool vorher;      // the administrator's lock stands before the step
    bool mittendrin;  // it takes the step's place while the step works
  };
  const Fall fälle[] = {
      {"no lock before: the step's own goes", false, false},
      {"an administrator's lock before the step", true, false},
      {"an administrator's lock set while the step works", false, true},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QFile::remove(Ordnerarbeit_Datei());
    QFile::remove(pfad);
    if (f.vorher) schreiben(pfad, admin);
    Ordnerschritt s;
    s.vorgang = Vorgangsart::Datenimport;
    s.art = Ordnerart::Vollenden;
    s.quelle = gSicherungsordner + QStringLiteral("260310 120000 T.dat");
    QByteArray währenddessen;
    QString kennung;
    const Ordnerergebnis e = Ordnerarbeit_ausführen(s, [&](Ordnerkontext&) {
      währenddessen = lesen(pfad);
      kennung = Ordnerarbeit_lesen()->kennung;
      if (f.mittendrin) {
        QFile::remove(pfad);
        schreiben(pfad, admin);
      }
      return Ordnerergebnis::Erledigt;
    });
    EXPECT_EQ(e, Ordnerergebnis::Erledigt);
    ASSERT_FALSE(kennung.isEmpty());
    if (f.vorher) {
      EXPECT_EQ(währenddessen, admin);
    } else {
      EXPECT_TRUE(währenddessen.startsWith("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xF6glich|tester"));
      EXPECT_TRUE(währenddessen.endsWith("\r\n\r\n\r\n" + kennung.toLatin1() + "\r\n"));
      EXPECT_EQ(währenddessen.count("\r\n"), 4);
      const Sperrinhalt i = Sperrinhalt_deuten(währenddessen);
      EXPECT_TRUE(i.gültig);
      EXPECT_EQ(i.inhaber, QStringLiteral("tester"));
      EXPECT_TRUE(i.störung.isEmpty());
      EXPECT_EQ(i.schritt, kennung);
    }
    if (f.vorher || f.mittendrin)
      EXPECT_EQ(lesen(pfad), admin);
    else
      EXPECT_FALSE(QFile::exists(pfad));
  }
}

// A month whose lock another workstation holds refuses the step before anything is
// written: no record, no program lock, no backup; said after the locks taken went.
TEST_F(OrdnerschrittTest, EineFremdeMonatssperreLaesstNichtsSchreiben) {
  // Held by a live process of this machine (the first one, which never ends).
  schreiben(Monatssperre_Datei(QStringLiteral("2603")), Dateisperre_Kennung(1));
  Ordnerschritt s;
  s.vorgang = Vorgangsart::Datenimport;
  s.sicherung = QStringLiteral("A");
  s.wartezeit = 0;
  s.höchstens = 0;
  bool gearbeitet = false;
  const QStringList sicherungenVorher = QDir(gSicherungsordner).entryList(QDir::Files);
  const Ordnerergebnis e = Ordnerarbeit_ausführen(s, [&](Ordnerkontext&) {
    gearbeitet = true;
    return Ordnerergebnis::Erledigt;
  });
  EXPECT_EQ(e, Ordnerergebnis::Abgelehnt);
  EXPECT_FALSE(gearbeitet);
  EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt")));
  EXPECT_EQ(QDir(gSicherungsordner).entryList(QDir::Files), sicherungenVorher);
  ASSERT_EQ(beobachter->blicke.size(), 1u);
  EXPECT_EQ(beobachter->blicke[0].text, Monatssperre_Vorgang_Meldung(Vorgangsname(s.vorgang), QStringLiteral("2603")));
  EXPECT_EQ(beobachter->blicke[0].sperren, QStringList{QStringLiteral("~2603.vklock")});
}

// A step of another workstation that the record names is told killed or running by its
// holder and its locks, not by what a look at locks this step holds itself would say:
// beside a killed step the refusal says so at once, and a dialog beside a step at work
// asks to try again later.
TEST_F(OrdnerschrittTest, GetoetetOderLaufendRichtigGesagt) {
  const qint64 tot = Beendeter_Prozess();
  uhr.einsetzen();
  const QString monatssperre = Monatssperre_Datei(QStringLiteral("2603"));
  const QString nicht = QStringLiteral("Die Änderung wurde nicht gespeichert.");
  const QString getötet = QStringLiteral(
      "Das Ändern der An-/Abwesenheitsgründe wurde nicht durchgeführt: Das Wiederherstellen des Datenordners wurde an "
      "einem Arbeitsplatz des Benutzers 'anna' abgebrochen");
  struct Fall {
    const char* name;
    QByteArray halter;  // the record's holder; empty: a record of an earlier version
    QByteArray sperre;  // what its month lock holds
    bool frisch;        // the lock is kept fresh by a holder at work
    QString schritt;    // what the step beside it is told
    QString dialog;     // what a dialog beside it is told
    bool gewartet;      // the step waited for the locks (a stale period)
  };
  const Fall fälle[] = {
      // In this order, each with a watch of its own: a lock taken over is watched no more.
      {"a record of an earlier version, its locks left on another machine", QByteArray(), "anderer|anderer-kern|4711|x",
       false, getötet,
       QStringLiteral("Das Wiederherstellen des Datenordners wird gerade an einem anderen Arbeitsplatz ausgeführt. ") +
           nicht + QStringLiteral("\r\rBitte versuchen Sie es in einigen Minuten erneut."),
       true},
      {"a killed holder of this kernel", Dateisperre_Halter(tot), Dateisperre_Kennung(tot), false, getötet,
       QStringLiteral("Das Wiederherstellen des Datenordners wurde an einem Arbeitsplatz des Benutzers 'anna' "
                      "abgebrochen. ") +
           nicht + QStringLiteral("\r\rEin Neustart des Programms schließt den Vorgang ab."),
       false},
      {"a holder of another machine at work", "anderer|anderer-kern|4711", "anderer|anderer-kern|4711|x", true,
       QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde nicht durchgeführt: Die Monatsdatei"),
       QStringLiteral("Das Wiederherstellen des Datenordners wird gerade an einem anderen Arbeitsplatz ausgeführt. ") +
           nicht + QStringLiteral("\r\rBitte versuchen Sie es in einigen Minuten erneut."),
       false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                       QStringLiteral("2"),
                       QStringLiteral("vollenden"),
                       QStringLiteral("Das Wiederherstellen des Datenordners"),
                       QStringLiteral("Backups/260310 120000 I.dat"),
                       QStringLiteral("anna"),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("1"),
                       QStringLiteral("anderer.4711"),
                       QStringLiteral("6f1c2a9e-0000-4000-8000-000000000003"),
                       QString(),
                       QString()};
    if (!f.halter.isEmpty()) zeilen << QString::fromLatin1(f.halter);
    QByteArray aufzeichnung;
    for (const QString& z : zeilen) aufzeichnung += z.toUtf8() + "\r\n";
    schreiben(Ordnerarbeit_Datei(), aufzeichnung);
    schreiben(monatssperre, f.sperre);
    if (f.frisch) Sperre_lebendig_halten(uhr, monatssperre);

    // A dialog: one look, no wait.
    const std::optional<QString> text = Ordnerarbeit_sperrt_Stammdaten();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, f.dialog);

    beobachter->blicke.clear();
    uhr.schlafprotokoll.clear();
    Ordnerschritt s;
    s.vorgang = Vorgangsart::Gründe_ändern;
    s.art = Ordnerart::Rückgängig;
    bool gearbeitet = false;
    EXPECT_EQ(Ordnerarbeit_ausführen(s,
                                     [&](Ordnerkontext&) {
                                       gearbeitet = true;
                                       return Ordnerergebnis::Erledigt;
                                     }),
              Ordnerergebnis::Abgelehnt);
    EXPECT_FALSE(gearbeitet);
    ASSERT_EQ(beobachter->blicke.size(), 1u);
    EXPECT_TRUE(beobachter->blicke.back().text.startsWith(f.schritt)) << beobachter->blicke.back().text.toStdString();
    double geschlafen = 0;
    for (double d : uhr.schlafprotokoll) geschlafen += d;
    // On the test clock: how long the step waited, not a time measured.
    if (f.gewartet)
      EXPECT_GE(geschlafen, kDateisperreVeraltet);
    else
      EXPECT_LT(geschlafen, kMonatssperreWartezeit + 1.0);
    EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufzeichnung) << "the record stands for the start that completes it";
    QFile::remove(monatssperre);
  }
}

// A dialog refused beside a step at work is told to call its menu item again later, and
// goes, when the step rewrites a file whose stamp the dialog checks (its copy will be out
// of date); otherwise it is told to try again and stays. Beside a killed step the text
// says so whatever the files.
TEST_F(OrdnerschrittTest, EinDialogNebenEinemSchrittGehtNurWennDerSchrittSeineDateiRueckschreibt) {
  const qint64 tot = Beendeter_Prozess();
  uhr.einsetzen();
  const QString monatssperre = Monatssperre_Datei(QStringLiteral("2603"));
  const QString konfig = QStringLiteral("Konfigdaten.dat"), mitarbeiter = QStringLiteral("Mitarbeiterdaten.dat"),
                gruppen = QStringLiteral("Mitarbeiteranzgru.dat");
  struct Fall {
    const char* vorgang;
    const char* art;
    QStringList gestempelt;
    bool veraltet;
  };
  const Fall fälle[] = {
      {"Das Ändern der An-/Abwesenheitsgründe", "zurueck", {konfig}, true},
      {"Das Ändern der An-/Abwesenheitsgründe", "zurueck", {mitarbeiter}, false},
      {"Das Ändern der An-/Abwesenheitsgründe", "zurueck", {mitarbeiter, gruppen}, false},
      {"Das Verschieben der Schaltflächen", "zurueck", {konfig}, true},
      {"Das Verschieben der Schaltflächen", "zurueck", {mitarbeiter}, false},
      {"Das Ändern der Mitarbeiterdaten", "zurueck", {konfig}, false},
      {"Das Ändern der Mitarbeiterdaten", "zurueck", {mitarbeiter}, true},
      {"Das Ändern der Mitarbeiterdaten", "zurueck", {gruppen}, true},
      {"Das Wiederherstellen des Datenordners", "vollenden", {konfig}, true},
      {"Das Wiederherstellen des Datenordners", "vollenden", {mitarbeiter}, true},
      {"Der Datenimport", "vollenden", {konfig, mitarbeiter}, true},
      // A writer that checks no stamp.
      {"Das Wiederherstellen des Datenordners", "vollenden", {}, false},
  };
  for (const bool getötet : {false, true})
    for (const Fall& f : fälle) {
      SCOPED_TRACE(testing::Message() << f.vorgang << ", " << f.gestempelt.join(u',').toStdString()
                                      << (getötet ? ", killed" : ", at work"));
      const QString vorgang = QString::fromUtf8(f.vorgang);
      const QByteArray halter = getötet ? Dateisperre_Halter(tot) : "anderer|anderer-kern|4711";
      const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                               QStringLiteral("2"),
                               QString::fromLatin1(f.art),
                               vorgang,
                               QStringLiteral("Backups/260310 120000 I.dat"),
                               QStringLiteral("anna"),
                               QStringLiteral("0"),
                               QStringLiteral("0"),
                               QStringLiteral("1"),
                               QStringLiteral("anderer.4711"),
                               QStringLiteral("6f1c2a9e-0000-4000-8000-000000000003"),
                               QString(),
                               QString(),
                               QString::fromLatin1(halter)};
      QByteArray aufzeichnung;
      for (const QString& z : zeilen) aufzeichnung += z.toLatin1() + "\r\n";
      schreiben(Ordnerarbeit_Datei(), aufzeichnung);
      schreiben(monatssperre, getötet ? Dateisperre_Kennung(tot) : "anderer|anderer-kern|4711|x");
      if (!getötet) Sperre_lebendig_halten(uhr, monatssperre);

      const std::optional<Stammdatenverweigerung> v = Ordnerarbeit_verweigert_Stammdaten(f.gestempelt);
      ASSERT_TRUE(v);
      const QString nicht = QStringLiteral("Die Änderung wurde nicht gespeichert.");
      if (getötet) {
        EXPECT_FALSE(v->veraltet);
        EXPECT_EQ(v->text, vorgang + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers 'anna' abgebrochen. ") +
                               nicht + QStringLiteral("\r\rEin Neustart des Programms schließt den Vorgang ab."));
      } else {
        EXPECT_EQ(v->veraltet, f.veraltet);
        EXPECT_EQ(v->text,
                  vorgang + QStringLiteral(" wird gerade an einem anderen Arbeitsplatz ausgeführt. ") + nicht +
                      (f.veraltet ? QStringLiteral("\r\rBitte rufen Sie den Menüpunkt in einigen Minuten erneut auf.")
                                  : QStringLiteral("\r\rBitte versuchen Sie es in einigen Minuten erneut.")));
      }
      // The dialog without stamps is told as before.
      EXPECT_EQ(Ordnerarbeit_sperrt_Stammdaten(), std::optional<QString>(Ordnerarbeit_verweigert_Stammdaten({})->text));
      QFile::remove(monatssperre);
    }
}

}  // namespace

namespace {

// The start that finds a step it cannot finish says what to do by the user's level,
// which the start learns only after the completion: until then the text is held, and
// shown once the level is known.
TEST_F(OrdnerschrittTest, WasNachEinemNichtAbschliessbarenSchrittZuTunIstNachDerStufe) {
  const QString mitarbeiter = QStringLiteral(
      "Bitte wenden Sie sich an einen Administrator: Der Datenordner muss über 'Datei - Datenordner "
      "wiederherstellen' wiederhergestellt werden.");
  const QString admin = QStringLiteral(
      "Bitte stellen Sie den Datenordner über 'Datei - Datenordner wiederherstellen' aus einer Sicherung wieder her.");
  struct Fall {
    const char* name;
    bool stufeBekannt;
    int stufe;
    QString erwartet;
  };
  const Fall fälle[] = {
      {"an employee, level known", true, 0, mitarbeiter},
      {"an administrator, level known", true, 2, admin},
      {"an employee, level learnt afterwards", false, 0, mitarbeiter},
      {"an administrator, level learnt afterwards", false, 2, admin},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    Ordnerarbeit a;
    a.art = Ordnerart::Rückgängig;
    a.vorgang = Vorgangsart::Gründe_ändern;
    a.quelle = gSicherungsordner + QStringLiteral("260310 120000 A.dat");  // not there
    a.benutzer = QStringLiteral("chefin");
    QFile::remove(Ordnerarbeit_Datei());
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
    Ordnerarbeit_loslassen();
    beobachter->blicke.clear();
    gAdministratoren = f.stufeBekannt ? QStringList{QStringLiteral("A:Chefin:chefin")} : QStringList();
    gBenutzerstufe = f.stufe;
    Abgebrochene_Ordnerarbeit_abschliessen();
    if (!f.stufeBekannt) {
      EXPECT_TRUE(beobachter->blicke.empty());
      Ordnerarbeit_Hinweis_zeigen();
    }
    ASSERT_EQ(beobachter->blicke.size(), 1u);
    const QString text = beobachter->blicke.back().text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde an einem Arbeitsplatz des "
                                       "Benutzers 'chefin' abgebrochen und konnte nicht abgeschlossen werden.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ist nicht vorhanden.")));
    EXPECT_TRUE(text.endsWith(f.erwartet)) << text.toStdString();
    ASSERT_TRUE(Ordnerarbeit_lesen());
    EXPECT_TRUE(Ordnerarbeit_lesen()->unvollendbar);
    // Shown once only.
    Ordnerarbeit_Hinweis_zeigen();
    EXPECT_EQ(beobachter->blicke.size(), 1u);
  }
}

// The start's completion of a killed step is a step that takes the record over: beside a
// holder at work it gets no lock, and taken over by another start while it works (at
// its first write of the record, or of a month) it changes nothing more. Either way the
// program ends saying that the step runs elsewhere, once every lock of the completion
// went, and the record stays for the start that holds the step.
TEST_F(OrdnerschrittTest, EineVollendungNebenEinemAnderenHalterBeendetDasProgrammNachDenSperren) {
  uhr.einsetzen();
  schreiben(gDatenordner + QStringLiteral("Konfigdaten.dat"),
            kodiert({QStringLiteral("[Velkora]"), QStringLiteral("K"), QStringLiteral("1.16.1")}));
  schreiben(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"),
            kodiert({QStringLiteral("[Mitarbeiterdaten]"), QStringLiteral("K"), QStringLiteral("2025"),
                     QStringLiteral("NoNames")}));
  schreiben(gDatenordner + QStringLiteral("Feiertage.dat"), kodiert({QStringLiteral("[Feiertage]")}));
  // The months of the planning window from this year on, which a backup must hold.
  for (int jahr = 26; jahr <= 27; ++jahr)
    for (int m = jahr == 26 ? 4 : 1; m <= 12; ++m)
      schreiben(gDatenordner + QStringLiteral("%1%2 260301 Data.dat").arg(jahr).arg(m, 2, 10, QChar(u'0')),
                kodiert({QStringLiteral("[%1%2]").arg(jahr).arg(m, 2, 10, QChar(u'0')), kKennzeile,
                         QStringLiteral("W:NoEx")}));
  for (const char* m : {"2601", "2602"})
    schreiben(gDatenordner + QString::fromLatin1(m) + QStringLiteral(" 260301 Data.dat"),
              kodiert({u'[' + QString::fromLatin1(m) + u']', kKennzeile, QStringLiteral("W:NoEx")}));
  const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("A"));
  ASSERT_TRUE(sicherung);
  const QString rückweg = *sicherung;
  // A version the step wrote after its backup, which its undo removes.
  const QString neuer = gDatenordner + QStringLiteral("2603 260311 Data.dat");
  const QString monatssperre = Monatssperre_Datei(QStringLiteral("2603"));
  const QString läuft = QStringLiteral(
      "Das Ändern der An-/Abwesenheitsgründe wird gerade an einem anderen Arbeitsplatz ausgeführt.\r\rBitte starten "
      "Sie das Programm in einigen Minuten neu.\r\rDas Programm wird beendet.");
  enum class Wann { Nie, Aufzeichnung, Monat };
  struct Fall {
    const char* name;
    QByteArray halter;  // the record's holder
    bool frisch;        // its month lock kept fresh by a holder at work
    Wann übernommen;    // where another start takes the locks over
  };
  const Fall fälle[] = {
      {"a holder at work on another machine", "anderer|anderer-kern|4711", true, Wann::Nie},
      {"taken over at its first write of the record", Dateisperre_Halter(Beendeter_Prozess()), false,
       Wann::Aufzeichnung},
      {"taken over at its first write of a month", Dateisperre_Halter(Beendeter_Prozess()), false, Wann::Monat},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    schreiben(neuer, kodiert({QStringLiteral("[2603]"), kKennzeile, QStringLiteral("W:NoEx")}));
    const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                             QStringLiteral("2"),
                             QStringLiteral("zurueck"),
                             QStringLiteral("Das Ändern der An-/Abwesenheitsgründe"),
                             QStringLiteral("Backups/") + QFileInfo(rückweg).fileName(),
                             QStringLiteral("anna"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("anderer.4711"),
                             QStringLiteral("6f1c2a9e-0000-4000-8000-000000000004"),
                             QString(),
                             QString(),
                             QString::fromLatin1(f.halter)};
    QByteArray aufzeichnung;
    for (const QString& z : zeilen) aufzeichnung += z.toLatin1() + "\r\n";
    schreiben(Ordnerarbeit_Datei(), aufzeichnung);
    if (f.frisch) {
      schreiben(monatssperre, f.halter + "|x");
      Sperre_lebendig_halten(uhr, monatssperre);
    }
    const QString fremd = gDatenordner + QStringLiteral("Fremd.dat");
    bool übernommen = false;
    gVorDerWache = [&](const QString& pfad) {
      const bool hier = f.übernommen == Wann::Aufzeichnung ? pfad.startsWith(Ordnerarbeit_Datei())
                        : f.übernommen == Wann::Monat      ? pfad.endsWith(QStringLiteral(" Data.dat"))
                                                           : false;
      if (übernommen || !hier) return;
      übernommen = true;
      // Another start takes every lock over and writes.
      for (const QString& m : QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
        schreiben(gDatenordner + m, kFremdeSperre);
      schreiben(fremd, "vom anderen\r\n");
    };
    const QMap<QString, QByteArray> vorher = [] {
      QMap<QString, QByteArray> r;
      for (const QString& n : QDir(gDatenordner).entryList({QStringLiteral("*.dat")}, QDir::Files))
        r[n] = lesen(gDatenordner + n);
      return r;
    }();
    beobachter->blicke.clear();
    EXPECT_THROW(Abgebrochene_Ordnerarbeit_abschliessen(), ProgrammBeendet);
    gVorDerWache = nullptr;
    EXPECT_EQ(übernommen, f.übernommen != Wann::Nie);
    ASSERT_EQ(beobachter->blicke.size(), 1u);
    EXPECT_EQ(beobachter->blicke[0].text, läuft) << qPrintable(beobachter->blicke[0].text);
    EXPECT_TRUE(beobachter->blicke[0].gehalten.isEmpty()) << qPrintable(beobachter->blicke[0].gehalten.join(u','));
    EXPECT_TRUE(Gehaltene_Dateisperren().isEmpty());
    // Nothing more changed: the months as they were (the other's file beside them), the
    // record as the other start found it, neither done nor marked unfinishable.
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
      EXPECT_EQ(lesen(gDatenordner + it.key()), it.value()) << qPrintable(it.key());
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    ASSERT_TRUE(danach);
    EXPECT_EQ(danach->art, Ordnerart::Rückgängig);
    EXPECT_FALSE(danach->unvollendbar);
    EXPECT_FALSE(Ordnerarbeit_eigene());
    if (f.übernommen != Wann::Monat) {
      EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufzeichnung);
    }
    for (const QString& m : QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      QFile::remove(gDatenordner + m);
    QFile::remove(fremd);
  }
}

// A start beside a step at work says so at once, not after the wait for the step's
// locks: beside a holder of this kernel by its live process, beside one of another
// machine as soon as one of its locks is seen freshened. A process id that a process
// started after the record now uses, and a holder that was stopped, are judged by the
// locks, as a holder of another machine that went away: they stood unchanged, and the
// start completes the step once they stood so for the stale period (a record of a
// deletion that had not begun: its completion clears it, and the start goes on). A step
// found ended when the wait gives up lets the start go on.
TEST_F(OrdnerschrittTest, EinStartNebenEinemLaufendenSchrittSagtEsSogleich) {
  const QString läuft = QStringLiteral(
      "Das Löschen aller Daten wird gerade an einem anderen Arbeitsplatz ausgeführt.\r\rBitte starten Sie das "
      "Programm in einigen Minuten neu.\r\rDas Programm wird beendet.");
  const QByteArray anderer = "anderer|anderer-kern|4711";
  enum class Halter { Lebend, Später_gestartet, Angehalten, Anderer_frisch, Anderer_fertig, Anderer_verlassen };
  struct Fall {
    const char* name;
    Halter halter;
    bool gesagt;  // told that the step runs (else the step completed)
  };
  const Fall fälle[] = {
      {"a live process of this kernel", Halter::Lebend, true},
      {"its process id used by a process started after the record", Halter::Später_gestartet, false},
      {"a stopped process of this kernel", Halter::Angehalten, false},
      {"another machine, its lock freshened", Halter::Anderer_frisch, true},
      // It has cleared its record and is about to let its locks go.
      {"another machine, its step ended as its lock is seen freshened", Halter::Anderer_fertig, false},
      {"another machine, its lock left behind", Halter::Anderer_verlassen, false},
  };
  int nr = 0;
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    // A month of the window of its own for each case: a lock watched in one is not
    // watched anew in the next.
    const QString monatssperre = Monatssperre_Datei(QStringLiteral("270%1").arg(++nr));
    QProcess prozess;
    QByteArray halter = anderer;
    QByteArray sperre = anderer + "|x";
    const bool hier =
        f.halter == Halter::Lebend || f.halter == Halter::Später_gestartet || f.halter == Halter::Angehalten;
    if (hier) {
      prozess.start(QStringLiteral("sleep"), {QStringLiteral("120")});
      ASSERT_TRUE(prozess.waitForStarted(10000));
      // A holder starts well before it writes its record; the file system's time of
      // the record may lag the clock by a tick.
      QThread::msleep(50);
      halter = Dateisperre_Halter(prozess.processId());
      sperre = Dateisperre_Kennung(prozess.processId());
    }
    if (f.halter == Halter::Angehalten) {
      ASSERT_EQ(::kill(static_cast<pid_t>(prozess.processId()), SIGSTOP), 0);
      for (int i = 0; i < 500 && !Angehalten(prozess.processId()); ++i) QThread::msleep(10);
      ASSERT_TRUE(Angehalten(prozess.processId()));
    }
    QByteArray aufzeichnung;
    for (const QString& z :
         {QStringLiteral("[VelkoraOrdnerarbeit]"), QStringLiteral("2"), QStringLiteral("loeschen"),
          QStringLiteral("Das Löschen aller Daten"), QString(), QStringLiteral("anna"), QStringLiteral("1"),
          QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("anderer.4711"),
          QStringLiteral("6f1c2a9e-0000-4000-8000-00000000001%1").arg(nr), QString(), QString(),
          QString::fromLatin1(halter)})
      aufzeichnung += z.toLatin1() + "\r\n";
    schreiben(Ordnerarbeit_Datei(), aufzeichnung);
    // Written before that process started, by the record's time.
    if (f.halter == Halter::Später_gestartet) Zeit_setzen(Ordnerarbeit_Datei(), -60);
    schreiben(monatssperre, sperre);
    uhr.einsetzen();
    if (f.halter == Halter::Anderer_frisch || f.halter == Halter::Anderer_fertig) {
      // The holder freshens its lock once a freshening period has passed, as it does.
      uhr::Quellen q;
      q.schlafen = [this, monatssperre, fertig = f.halter == Halter::Anderer_fertig, anfang = uhr.sekunden,
                    zuletzt = 0.0](double sekunden) mutable {
        uhr.sekunden += sekunden;
        if (uhr.sekunden - anfang - zuletzt < kDateisperreAuffrischen) return;
        zuletzt = uhr.sekunden - anfang;
        // A deletion's end removes its record.
        if (fertig) QFile::remove(Ordnerarbeit_Datei());
        QFile d(monatssperre);
        if (d.open(QIODevice::ReadWrite))
          d.setFileTime(QDateTime::currentDateTime().addSecs(static_cast<qint64>(zuletzt)),
                        QFileDevice::FileModificationTime);
      };
      uhr::setze(q);
    }
    beobachter->blicke.clear();
    const double anfang = uhr.sekunden;
    if (f.gesagt) {
      EXPECT_THROW(Abgebrochene_Ordnerarbeit_abschliessen(), ProgrammBeendet);
      EXPECT_EQ(beobachter->blicke.size(), 1u);
      for (const Beobachter::Blick& b : beobachter->blicke) {
        EXPECT_EQ(b.text, läuft) << qPrintable(b.text);
        EXPECT_TRUE(b.gehalten.isEmpty());
      }
      EXPECT_EQ(lesen(Ordnerarbeit_Datei()), aufzeichnung) << "the record stands for the step";
      // On the test clock: how long the start waited, not a time measured.
      EXPECT_LE(uhr.sekunden - anfang, f.halter == Halter::Lebend ? 1.0 : kDateisperreAuffrischen + 1.0);
    } else {
      EXPECT_NO_THROW(Abgebrochene_Ordnerarbeit_abschliessen());
      EXPECT_TRUE(beobachter->blicke.empty());
      EXPECT_FALSE(Ordnerarbeit_lesen()) << "the record of a deletion that had not begun is cleared";
      if (f.halter == Halter::Anderer_fertig)
        EXPECT_LE(uhr.sekunden - anfang, kDateisperreAuffrischen + 1.0);
      else
        EXPECT_GE(uhr.sekunden - anfang, kDateisperreVeraltet);
    }
    EXPECT_TRUE(Gehaltene_Dateisperren().isEmpty());
    if (hier) {
      ::kill(static_cast<pid_t>(prozess.processId()), SIGKILL);
      prozess.waitForFinished(10000);
    }
    QFile::remove(monatssperre);
    QFile::remove(Ordnerarbeit_Datei());
  }
}

// Deleting all data asks, right before each deletion, whether the step's locks are still
// this program's: taken over by another workstation at the look before one file (a
// logbook, a backup, a master file, a month version), that file and everything after it
// stay, the other's write included, and the step learns it lost its locks.
TEST_F(OrdnerschrittTest, LoeschenAllerDatenFragtVorJederLoeschung) {
  const QString monat = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString dateien[] = {gLogordner + QStringLiteral("2603 Velkora.log"),
                             gSicherungsordner + QStringLiteral("260310 120000 T.dat"),
                             gDatenordner + QStringLiteral("Konfigdaten.dat"), monat};
  const QMap<QString, QByteArray> anfang = [&] {
    QMap<QString, QByteArray> r;
    for (const QString& d : dateien) r[d] = QFile::exists(d) ? lesen(d) : QByteArray("inhalt\r\n");
    return r;
  }();
  for (const QString& datei : dateien) {
    SCOPED_TRACE(datei.toStdString());
    QDir().mkpath(gLogordner);
    QDir().mkpath(gSicherungsordner);
    for (auto it = anfang.cbegin(); it != anfang.cend(); ++it) schreiben(it.key(), it.value());
    const QString fremd = gDatenordner + QStringLiteral("Fremd.dat");
    Alle_Monatssperren sperren;
    ASSERT_TRUE(sperren.gehalten());
    bool übernommen = false;
    gVorDerWache = [&](const QString& pfad) {
      if (übernommen || pfad != datei) return;
      übernommen = true;
      // Another workstation takes every lock over and writes.
      for (const QString& s : sperren.schlüssel()) schreiben(Monatssperre_Datei(s), kFremdeSperre);
      schreiben(fremd, "vom anderen\r\n");
    };
    EXPECT_EQ(Datenordner_leeren_unter(sperren), Ordnerergebnis::Verloren);
    gVorDerWache = nullptr;
    EXPECT_TRUE(übernommen);
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(lesen(fremd), QByteArray("vom anderen\r\n"));
    for (const QString& s : sperren.schlüssel()) QFile::remove(Monatssperre_Datei(s));
    QFile::remove(fremd);
  }
}

}  // namespace
