#include "startup/Dateizugriff.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <functional>
#include <optional>

#include "common/Testumgebung.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Umgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Meldungen.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Velkoraini.h"

class Dateizugriff : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
  }
  QString meldung(size_t i = 0) const { return i < skript->protokoll.size() ? skript->protokoll[i].text : QString(); }
};

TEST_F(Dateizugriff, FehlendeDateiMitIgnoreErrorsScheitertStill) {
  EXPECT_FALSE(FOpen(ordner() + QStringLiteral("fehlt.dat"), QStringLiteral("Input"), QStringLiteral("IgnoreErrors")));
  EXPECT_TRUE(skript->protokoll.empty());
  EXPECT_TRUE(gOffeneDatei.isEmpty());
  // The channel is free again.
  EXPECT_TRUE(FOpen(ordner() + QStringLiteral("neu.dat"), QStringLiteral("Output")));
  FClose();
}

TEST_F(Dateizugriff, OeffnungsfehlerBeendenDasProgrammMitDerZugriffsmeldung) {
  struct Fall {
    QString pfad;
    const char* modus;
    bool mitSchreibschutzText;
  };
  std::vector<Fall> fälle = {
      {ordner() + QStringLiteral("fehlt.dat"), "Input", false},
      {ordner() + QStringLiteral("kein/Ordner.dat"), "Output", true},
      {ordner() + QStringLiteral("kein/Ordner.log"), "Append", true},
  };
  // A read-only file stops a writer; an administrator account writes it anyway.
  const QString ro = ordner() + QStringLiteral("ro.dat");
  schreiben(ro, "x");
  QFile::setPermissions(ro, QFileDevice::ReadOwner);
  const bool schreibschutzWirkt = !QFileInfo(ro).isWritable();
  if (schreibschutzWirkt) {
    fälle.push_back({ro, "Output", true});
    fälle.push_back({ro, "Append", true});
  }
  for (const auto& f : fälle) {
    skript->protokoll.clear();
    ERWARTE_PROGRAMMENDE(FOpen(f.pfad, QString::fromLatin1(f.modus)));
    ASSERT_EQ(skript->protokoll.size(), 1u) << f.modus;
    const QString m = meldung();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Die Datei '") + f.pfad +
                             QStringLiteral("' konnte nicht geöffnet werden.\r\rVermutlich haben Sie keine "
                                            "ausreichenden Zugriffsberechtigungen für den Ordner '") +
                             QFileInfo(f.pfad).absolutePath() + u'\''))
        << qPrintable(m);
    EXPECT_EQ(m.contains(QStringLiteral(", ist die Datei schreibgeschützt oder die Datei ist nicht vorhanden.")),
              f.mitSchreibschutzText)
        << f.modus;
    EXPECT_TRUE(m.endsWith(QStringLiteral("nicht vorhanden.\r\rDas Programm wird beendet."))) << qPrintable(m);
    EXPECT_TRUE(gOffeneDatei.isEmpty());
  }
  EXPECT_EQ(lesen(ro), QByteArray("x"));
}

TEST_F(Dateizugriff, AppendLegtAnUndHaengtAn) {
  const QString pfad = ordner() + QStringLiteral("2603 Velkora.log");
  for (const char* t : {"eins", "zwei"}) {
    ASSERT_TRUE(FOpen(pfad, QStringLiteral("Append")));
    LineOut(QString::fromLatin1(t));
    FClose();
  }
  EXPECT_EQ(dekodierteZeilen(pfad), (QStringList{QStringLiteral("eins"), QStringLiteral("zwei")}));
  EXPECT_TRUE(gDateiGeschrieben);
}

// A full disk (here: the file size limit) lets an append through only in part: the
// file must keep no piece of a line, which the next append would run into.
TEST_F(Dateizugriff, MisslungenesAnhaengenHinterlaesstKeinenZeilenteil) {
  const QString pfad = ordner() + QStringLiteral("2612 261209 Data.dat");
  const QByteArray vorher = kodiert({QStringLiteral("[2612]"), QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx")});
  schreiben(pfad, vorher);
  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Append")));
  LineOut(QStringLiteral("A:tester:") + QString(31, u'1'));
  LineOut(QStringLiteral("A:zweiter:") + QString(31, u'2'));
  rlimit alt{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
  rlimit knapp = alt;
  knapp.rlim_cur = static_cast<rlim_t>(vorher.size() + 20);
  const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &knapp), 0);
  bool fehler = false;
  try {
    FClose();
  } catch (const Laufzeitfehler&) {
    fehler = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &alt);
  std::signal(SIGXFSZ, alterHandler);
  EXPECT_TRUE(fehler);
  EXPECT_EQ(lesen(pfad), vorher);
}

TEST_F(Dateizugriff, OutputErsetztDieDateiErstBeimSchliessen) {
  const QString pfad = ordner() + QStringLiteral("Konfigdaten.dat");
  schreiben(pfad, kodiert({QStringLiteral("alt")}));
  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Output")));
  LineOut(QStringLiteral("neu"));
  // Another workstation reading now still sees the whole old file.
  EXPECT_EQ(dekodierteZeilen(pfad), QStringList{QStringLiteral("alt")});
  FClose();
  EXPECT_EQ(dekodierteZeilen(pfad), QStringList{QStringLiteral("neu")});
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Files), (QStringList{QStringLiteral("Konfigdaten.dat")}));
}

TEST_F(Dateizugriff, VerworfenesSchreibenLaesstDieAlteDatei) {
  const QString pfad = ordner() + QStringLiteral("Konfigdaten.dat");
  schreiben(pfad, kodiert({QStringLiteral("alt")}));
  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Output")));
  LineOut(QStringLiteral("halb"));
  FVerwerfen();
  EXPECT_EQ(dekodierteZeilen(pfad), QStringList{QStringLiteral("alt")});
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Files), (QStringList{QStringLiteral("Konfigdaten.dat")}));
}

TEST_F(Dateizugriff, ZweitesOeffnenScheitertUndSchliesstDasErste) {
  ASSERT_TRUE(FOpen(ordner() + QStringLiteral("a.dat"), QStringLiteral("Output")));
  EXPECT_FALSE(FOpen(ordner() + QStringLiteral("b.dat"), QStringLiteral("Output"), QStringLiteral("IgnoreErrors")));
  EXPECT_TRUE(gOffeneDatei.isEmpty());
  EXPECT_FALSE(QFile::exists(ordner() + QStringLiteral("a.dat")));
}

TEST_F(Dateizugriff, AufLeereDateiWirdZweimalGewartet) {
  const QString pfad = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  schreiben(pfad, {});
  // The other workstation finishes its write while we wait.
  uhr::Quellen q;
  q.schlafen = [&](double s) {
    uhr.schlafprotokoll.push_back(s);
    if (uhr.schlafprotokoll.size() == 2) schreiben(pfad, kodiert({QStringLiteral("[Mitarbeiterdaten]")}));
  };
  uhr::setze(q);
  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Input")));
  EXPECT_EQ(LineIn(), QStringLiteral("[Mitarbeiterdaten]"));
  FClose();
  EXPECT_EQ(uhr.schlafprotokoll, (std::vector<double>{1.5, 1.5}));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(meldung(), QStringLiteral("Die Datei '") + pfad +
                           QStringLiteral("' wird gerade von jemand anderem benutzt. Bitte einige Sekunden warten und "
                                          "dann fortsetzen."));
}

TEST_F(Dateizugriff, LeereDateiVonAnderemProzessInzwischenGefuellt) {
  uhr::zurücksetzen();  // real waits: the other process runs on its own clock
  const QString pfad = gDatenordner + QStringLiteral("Feiertage.dat");
  schreiben(pfad, {});
  QProcess anderer;
  anderer.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep 1; printf 'Ax\\r\\n' > '%1'").arg(pfad)});
  ASSERT_TRUE(anderer.waitForStarted());
  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Input")));
  EXPECT_FALSE(FEOF());
  FClose();
  anderer.waitForFinished();
}

// A read that fails after the opening (here on a folder) gives no content at all, so
// that no caller takes the bytes before the failure for the whole file.
TEST_F(Dateizugriff, GanzLesenMeldetEinenLesefehler) {
  const QString pfad = ordner() + QStringLiteral("zum_lesen.dat");
  schreiben(pfad, "A:anna\r\n");
  struct Fall {
    QString pfad;
    bool gelingt;
    QByteArray inhalt;
  };
  const Fall fälle[] = {{pfad, true, "A:anna\r\n"}, {ordner(), false, {}}};
  for (const Fall& f : fälle) {
    const int fd = ::open(QFile::encodeName(f.pfad).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << qPrintable(f.pfad);
    QByteArray inhalt = "vorher";
    EXPECT_EQ(Ganz_lesen(fd, 0, inhalt), f.gelingt) << qPrintable(f.pfad);
    EXPECT_EQ(inhalt, f.inhalt) << qPrintable(f.pfad);
    ::close(fd);
  }
}

TEST_F(Dateizugriff, NurLeerBleibendeDatendateienSindSchaeden) {
  struct Fall {
    QString pfad;
    bool schaden;
  };
  const Fall fälle[] = {
      {gIniOrdner + QStringLiteral("Velkora_tester.ini"), false},
      {gLogordner + QStringLiteral("2603 Velkora.log"), false},
      {gDatenordner + QStringLiteral("Lockfile.txt"), false},
      {gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"), true},
  };
  for (const auto& f : fälle) {
    skript->protokoll.clear();
    schreiben(f.pfad, {});
    if (f.schaden) {
      ERWARTE_PROGRAMMENDE(FOpen(f.pfad, QStringLiteral("Input")));
      ASSERT_GE(skript->protokoll.size(), 2u);
      EXPECT_TRUE(
          skript->protokoll[1].text.contains(QStringLiteral("Die Datei '") + f.pfad + QStringLiteral("' ist leer.")));
      EXPECT_EQ(lesen(f.pfad), QByteArray()) << "nothing is changed before the repair is accepted";
    } else {
      ASSERT_TRUE(FOpen(f.pfad, QStringLiteral("Input"))) << qPrintable(f.pfad);
      EXPECT_TRUE(FEOF());
      FClose();
      EXPECT_EQ(skript->protokoll.size(), 1u) << "only the wait message";
    }
  }
}

TEST_F(Dateizugriff, LangsamesSchliessenMarkiertDieFreigabeAlsLangsam) {
  for (const auto& [dauer, langsam] : std::vector<std::pair<double, bool>>{{0.2, false}, {0.25, true}}) {
    gLangsamesNetz = false;
    gBenutzerwerte[31] = 0;
    double t = 0;
    uhr::Quellen q;
    q.monoton = [&t, schritt = dauer] {
      const double r = t;
      t += schritt;
      return r;
    };
    uhr::setze(q);
    ASSERT_TRUE(FOpen(ordner() + QStringLiteral("x.dat"), QStringLiteral("Output")));
    FClose();
    EXPECT_EQ(gLangsamesNetz, langsam) << dauer;
    EXPECT_EQ(gBenutzerwerte[31], langsam ? 1 : 0) << dauer;
  }
}

TEST(Pfade, ShowPfadParentDirShowDatei) {
  const QString lang120 = QStringLiteral("/") + QString(119, u'a');
  EXPECT_EQ(ShowPfad(lang120, 100), u'\'' + lang120.left(45) + QStringLiteral(" ... ") + lang120.right(45) + u'\'');
  EXPECT_EQ(ShowPfad(lang120, 100).size(), 95 + 2);
  const QString lang100 = QStringLiteral("/") + QString(99, u'b');
  EXPECT_EQ(ShowPfad(lang100, 100), u'\'' + lang100 + u'\'');
  EXPECT_EQ(ShowPfad(lang100 + u'/', 100), u'\'' + lang100 + u'\'');
  EXPECT_EQ(ShowPfad(QStringLiteral("/srv/Daten/"), 100), QStringLiteral("'/srv/Daten'"));

  const struct {
    const char* pfad;
    const char* parent;
    const char* datei;
  } fälle[] = {
      {"/srv/Daten/Logs/", "/srv/Daten/", "Logs"},
      {"/srv/Daten/Logs", "/srv/Daten/", "Logs"},
      {"/srv/Daten/", "/srv/", "Daten"},
      {"Datei.dat", "", "Datei.dat"},
      {"", "", ""},
  };
  for (const auto& f : fälle) {
    EXPECT_EQ(ParentDir(QString::fromUtf8(f.pfad)), QString::fromUtf8(f.parent)) << f.pfad;
    EXPECT_EQ(ShowDatei(QString::fromUtf8(f.pfad)), QString::fromUtf8(f.datei)) << f.pfad;
  }
}

TEST_F(Dateizugriff, DateienUndOrdnerLoeschen) {
  const QString o = unterordner(QStringLiteral("weg"));
  Löschen(o + QStringLiteral("nicht da.dat"));
  schreiben(o + QStringLiteral("a.dat"), "1");
  schreiben(o + QStringLiteral("B.DAT"), "2");
  schreiben(o + QStringLiteral("c.log"), "3");
  QFile::setPermissions(o + QStringLiteral("a.dat"), QFileDevice::ReadOwner);
  for (const QString& name : Dateiliste(o, QStringLiteral("*.dat"))) Löschen(o + name);
  EXPECT_EQ(QDir(o).entryList(QDir::Files), QStringList{QStringLiteral("c.log")});
  Löschen(o + QStringLiteral("c.log"));
  QDir::setCurrent(o);
  Löschen(o);
  EXPECT_FALSE(QFileInfo::exists(o));
  EXPECT_EQ(umgebung::mitSchrägstrich(QDir::currentPath()), QDir(gTempOrdner).canonicalPath() + u'/');
}

TEST_F(Dateizugriff, OrdnerWerdenEbeneFuerEbeneAngelegt) {
  Verzeichnis_anlegen(ordner() + QStringLiteral("neu/"));
  EXPECT_TRUE(Verzeichnis_vorhanden(ordner() + QStringLiteral("neu/")));
  // A folder under a missing one is not made; the message names the missing folder
  // rather than blaming the rights.
  ERWARTE_PROGRAMMENDE(Verzeichnis_anlegen(ordner() + QStringLiteral("a/b/c/")));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(meldung(), QStringLiteral("Der Ordner '") + ordner() +
                           QStringLiteral("a/b/c' konnte nicht angelegt werden, weil der Ordner '") + ordner() +
                           QStringLiteral("a/b' nicht vorhanden ist.\r\rDas Programm wird beendet."));
  EXPECT_FALSE(Verzeichnis_vorhanden(ordner() + QStringLiteral("a")));
}

TEST_F(Dateizugriff, OrdnerDerInEinemVorhandenenNichtAnlegbarIstNenntDieRechte) {
  const QString vorhanden = unterordner(QStringLiteral("vorhanden"));
  // The file system refuses the folder as a write-protected parent would; root
  // would get past the folder's permissions.
  gOrdnerAnlegen = [](const QString&) { return false; };
  ERWARTE_PROGRAMMENDE(Verzeichnis_anlegen(vorhanden + QStringLiteral("neu/")));
  ASSERT_EQ(skript->protokoll.size(), 1u);
  EXPECT_EQ(meldung(), QStringLiteral("Der Ordner '") + vorhanden +
                           QStringLiteral("neu' konnte nicht angelegt werden.\r\rVermutlich haben Sie keine "
                                          "ausreichenden Zugriffsberechtigungen.\r\rDas Programm wird beendet."));
  EXPECT_FALSE(Verzeichnis_vorhanden(vorhanden + QStringLiteral("neu")));
}

TEST_F(Dateizugriff, ListeIgnoriertGrossKleinschreibungUndZwischendateien) {
  const QString o = unterordner(QStringLiteral("liste"));
  schreiben(o + QStringLiteral("2501 260305 Data.dat"), "x");
  schreiben(o + QStringLiteral("2502 260305 DATA.DAT"), "x");
  schreiben(o + QStringLiteral("~2503 260305 Data.dat.1.abc.vktmp"), "x");
  EXPECT_EQ(Dateiliste(o, QStringLiteral("*Data.dat")),
            (QStringList{QStringLiteral("2501 260305 Data.dat"), QStringLiteral("2502 260305 DATA.DAT")}));
}

// An append to a month file never makes the file: one another workstation replaced
// meanwhile would come back as a month of one line without its header.
TEST_F(Dateizugriff, AnhaengenOhneAnlegenMachtKeineDatei) {
  const QString pfad = ordner() + QStringLiteral("2603 260310 Data.dat");
  EXPECT_FALSE(FOpen_anhängen_ohne_Anlegen(pfad));
  EXPECT_FALSE(QFileInfo::exists(pfad));
  EXPECT_TRUE(gOffeneDatei.isEmpty());
  EXPECT_TRUE(skript->protokoll.empty());

  ASSERT_TRUE(FOpen(pfad, QStringLiteral("Output")));
  LineOut(QStringLiteral("[2603]"));
  FClose();
  ASSERT_TRUE(FOpen_anhängen_ohne_Anlegen(pfad));
  LineOut(QStringLiteral("A:x:1"));
  FClose();
  EXPECT_EQ(dekodierteZeilen(pfad), (QStringList{QStringLiteral("[2603]"), QStringLiteral("A:x:1")}));

  // Nor through a link, which is no month version: as a file that is not there.
  const QString ziel = ordner() + QStringLiteral("ziel.txt");
  schreiben(ziel, "x\r\n");
  const QString verweis = ordner() + QStringLiteral("2603 260311 Data.dat");
  ASSERT_TRUE(QFile::link(ziel, verweis));
  EXPECT_FALSE(FOpen_anhängen_ohne_Anlegen(verweis));
  EXPECT_EQ(lesen(ziel), QByteArray("x\r\n"));
  EXPECT_TRUE(skript->protokoll.empty());
}

// Plain files only: what may be read as a month version.
TEST_F(Dateizugriff, ListeNurDateienLaesstVerweiseAus) {
  schreiben(ordner() + QStringLiteral("a.dat"), "x");
  ASSERT_TRUE(QFile::link(ordner() + QStringLiteral("a.dat"), ordner() + QStringLiteral("b.dat")));
  ASSERT_TRUE(QDir(ordner()).mkdir(QStringLiteral("c.dat")));
  ASSERT_TRUE(QFile::link(ordner() + QStringLiteral("c.dat"), ordner() + QStringLiteral("d.dat")));
  EXPECT_EQ(Dateiliste(ordner(), QStringLiteral("*.dat")), (QStringList{u"a.dat"_qs, u"b.dat"_qs}));
  QStringList übrige;
  EXPECT_EQ(Dateiliste(ordner(), QStringLiteral("*.dat"), Listenart::NurDateien, &übrige), QStringList{u"a.dat"_qs});
  EXPECT_EQ(übrige, QStringList{u"b.dat"_qs});
}

namespace {

// A month version of the data folder is removed or replaced by the channel only while
// this program holds the month's lock: without it, deleting, a whole-file write and a
// safe write stop with the programming error naming the file, and the file stays as it
// was. Other names, and month names outside the data folder, are no concern of the lock.
TEST_F(Dateizugriff, MonatsdateiNurUnterIhrerSperreGeloeschtOderErsetzt) {
  const QString monat = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString sperre = gDatenordner + QStringLiteral("~2603.vklock");
  QDir().mkpath(gSicherungsordner);
  const struct {
    const char* was;
    std::function<void(const QString&)> tun;
    bool danachDa;  // the file is there after the step
  } arten[] = {
      {"delete", [](const QString& p) { Löschen(p); }, false},
      {"whole-file write",
       [](const QString& p) {
         FOpen(p, QStringLiteral("Output"));
         LineOutPlain(QStringLiteral("neu"));
         FClose();
       },
       true},
      {"safe write", [](const QString& p) { Datei_sicher_schreiben(p, "neu\r\n"); }, true},
  };
  for (const auto& a : arten) {
    SCOPED_TRACE(a.was);
    // Without the lock (and with another month's lock held): refused, nothing changed.
    for (const bool andereSperre : {false, true}) {
      schreiben(monat, "alt\r\n");
      std::optional<Dateisperre> andere;
      if (andereSperre) andere.emplace(gDatenordner + QStringLiteral("~2604.vklock"), 0.0);
      try {
        a.tun(monat);
        ADD_FAILURE() << "no error";
      } catch (const Laufzeitfehler& e) {
        EXPECT_EQ(e.nummer(), fehler::kMonatsdateiOhneSperre);
        EXPECT_EQ(e.beschreibung(), Monatsdatei_ohne_Sperre_Text(monat));
      }
      FVerwerfen();
      EXPECT_EQ(lesen(monat), "alt\r\n");
      EXPECT_EQ(QDir(gDatenordner).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden), QStringList());
    }
    // Under the month's lock.
    {
      const Dateisperre gehalten(sperre, 0.0);
      ASSERT_TRUE(gehalten.gehalten());
      a.tun(monat);
    }
    EXPECT_EQ(QFile::exists(monat), a.danachDa);
    // Not a guarded file: no lock asked for.
    for (const QString& pfad :
         {gDatenordner + QStringLiteral("2603 kopie Data.dat"), ordner() + QStringLiteral("2603 260310 Data.dat")}) {
      schreiben(pfad, "alt\r\n");
      EXPECT_NO_THROW(a.tun(pfad)) << pfad.toStdString();
    }
    QFile::remove(monat);
  }
}

// Every other file the table guards is changed by the channel only while this program
// holds its lock: a master file, the display groups, a backup, a logbook, a step's record
// and its import copy. Without the lock, deleting, a whole-file write and an append stop
// with the programming error naming the file, and the file stays as it was; under the
// lock each is made.
TEST_F(Dateizugriff, JedeBewachteDateiNurUnterIhrerSperre) {
  QDir().mkpath(gSicherungsordner);
  QDir().mkpath(gLogordner);
  const QString monatssperre = gDatenordner + QStringLiteral("~2603.vklock");
  const struct {
    const char* art;
    QString pfad;
    QString sperre;
  } dateien[] = {
      {"a master file", gDatenordner + QStringLiteral("Konfigdaten.dat"),
       gDatenordner + QStringLiteral("~Konfigdaten.dat.vklock")},
      {"the display groups", gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"),
       gDatenordner + QStringLiteral("~Mitarbeiteranzgru.vklock")},
      {"a backup", gSicherungsordner + QStringLiteral("260310 120000 T.dat"),
       gSicherungsordner + QStringLiteral("Velkora Sicherung.lock")},
      {"a month version in the backups", gSicherungsordner + QStringLiteral("2603 260310 Data.dat"),
       gSicherungsordner + QStringLiteral("Velkora Sicherung.lock")},
      {"a logbook", gLogordner + QStringLiteral("2603 Velkora.log"),
       gLogordner + QStringLiteral("~2603 Velkora.log.vklock")},
      {"a step's record", gDatenordner + QStringLiteral("~Ordnerarbeit.vkstand"), monatssperre},
      {"an import copy", gSicherungsordner + QStringLiteral("260310 120000 I.dat"), monatssperre},
  };
  const struct {
    const char* was;
    std::function<void(const QString&)> tun;
    QByteArray danach;       // the file's content after the step ("" for removed)
    bool ohneDatei = false;  // the step begins with the file not there
  } arten[] = {
      {"delete", [](const QString& p) { Löschen(p); }, QByteArray()},
      {"whole-file write",
       [](const QString& p) {
         FOpen(p, QStringLiteral("Output"));
         LineOutPlain(QStringLiteral("neu"));
         FClose();
       },
       "neu\r\n"},
      {"append",
       [](const QString& p) {
         FOpen(p, QStringLiteral("Append"));
         LineOutPlain(QStringLiteral("neu"));
         FClose();
       },
       "alt\r\nneu\r\n"},
      // An append that finds no file makes none without its guard either.
      {"append to a file not there",
       [](const QString& p) {
         QFile::remove(p);
         FOpen(p, QStringLiteral("Append"));
         LineOutPlain(QStringLiteral("neu"));
         FClose();
       },
       "neu\r\n", true},
  };
  for (const auto& d : dateien) {
    SCOPED_TRACE(d.art);
    if (d.sperre != monatssperre) {
      EXPECT_EQ(Wache_der_Datei(d.pfad).sperre, d.sperre) << "the lock of the table";
    }
    for (const auto& a : arten) {
      SCOPED_TRACE(a.was);
      schreiben(d.pfad, "alt\r\n");
      try {
        a.tun(d.pfad);
        ADD_FAILURE() << "no error";
      } catch (const Laufzeitfehler& e) {
        EXPECT_EQ(e.nummer(), fehler::kDateiOhneSperre);
        EXPECT_EQ(e.beschreibung(), Datei_ohne_Sperre_Text(d.pfad));
      }
      FVerwerfen();
      if (a.ohneDatei) {
        EXPECT_FALSE(QFile::exists(d.pfad)) << "nothing made";
      } else {
        EXPECT_EQ(lesen(d.pfad), "alt\r\n");
      }
      for (const QString& o : {gDatenordner, gSicherungsordner, gLogordner})
        EXPECT_EQ(QDir(o).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden), QStringList());
      {
        const Dateisperre gehalten(d.sperre, 0.0);
        ASSERT_TRUE(gehalten.gehalten());
        a.tun(d.pfad);
      }
      EXPECT_EQ(QFile::exists(d.pfad) ? lesen(d.pfad) : QByteArray(), a.danach);
      QFile::remove(d.pfad);
    }
  }
}

// The logbook appender's one exception: while it appends without the lock it could not
// have in time, a line goes into that logbook, and into no other; no other change of it
// goes unasked.
TEST_F(Dateizugriff, EineLogbuchzeileOhneSperreNurVomAnhaengen) {
  QDir().mkpath(gLogordner);
  const QString logbuch = gLogordner + QStringLiteral("2603 Velkora.log");
  const QString anderes = gLogordner + QStringLiteral("2603 ÜStunden.log");
  const auto anhängen = [](const QString& p) {
    FOpen(p, QStringLiteral("Append"));
    LineOutPlain(QStringLiteral("Zeile"));
    FClose();
  };
  schreiben(anderes, "alt\r\n");
  {
    const Logbuchzeile_ohne_Sperre ohne(logbuch);
    anhängen(logbuch);
    EXPECT_THROW(anhängen(anderes), Laufzeitfehler);
    FVerwerfen();
  }
  EXPECT_EQ(lesen(logbuch), "Zeile\r\n");
  EXPECT_EQ(lesen(anderes), "alt\r\n");
  EXPECT_THROW(anhängen(logbuch), Laufzeitfehler);
  FVerwerfen();
  EXPECT_THROW(Löschen(logbuch), Laufzeitfehler);
  EXPECT_EQ(lesen(logbuch), "Zeile\r\n");
}

}  // namespace
