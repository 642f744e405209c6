// Hostile and shared files: links never lead a write or read out of the data folder,
// a rewrite keeps the replaced file's mode and group, temporary files left behind by a
// killed write are cleared, and a failed write-out names its file and cause.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>
#include <string_view>

#include "common/Testumgebung.h"
#include "platform/Laufzeitfehler.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"

namespace {

class Dateischutz : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    draußen = unterordner(QStringLiteral("Draussen"));
  }
  static bool verweisen(const QString& ziel, const QString& verweis) {
    return ::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(verweis).constData()) == 0;
  }
  static mode_t modus(const QString& pfad) {
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_mode & 07777;
  }
  static gid_t gruppe(const QString& pfad) {
    struct stat st {};
    ::stat(QFile::encodeName(pfad).constData(), &st);
    return st.st_gid;
  }
  QStringList meldungen() const {
    QStringList r;
    for (const QString& t : skript->texte()) r << t;
    return r;
  }
  QString draußen;
};

// --- Links ---------------------------------------------------------------------------

TEST_F(Dateischutz, AnhaengenUndLesenVonDatendateienVerweigernEinenVerweis) {
  const QString außen = draußen + QStringLiteral("fremd.txt");
  schreiben(außen, "fremd\r\n");
  struct Fall {
    QString verweis;
    const char* modus;
  } fälle[] = {
      {gDatenordner + QStringLiteral("2603 260310 Data.dat"), "Append"},
      {gLogordner + QStringLiteral("2603 Velkora.log"), "Append"},
      {gDatenordner + QStringLiteral("Konfigdaten.dat"), "Input"},
      {gLogordner + QStringLiteral("2602 Velkora.log"), "Input"},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(qPrintable(f.verweis));
    ASSERT_TRUE(verweisen(außen, f.verweis));
    EXPECT_FALSE(FOpen(f.verweis, QString::fromLatin1(f.modus), QStringLiteral("IgnoreErrors")));
    EXPECT_TRUE(gOffeneDatei.isEmpty());
    EXPECT_EQ(lesen(außen), QByteArray("fremd\r\n"));
  }
  // The logbook writer falls back to the temporary folder; the outside file stays.
  Logbuch_ergänzen(2, QStringLiteral("Eintrag"));
  EXPECT_EQ(lesen(außen), QByteArray("fremd\r\n"));
  // A link outside the data folder (beside the program) is read as before.
  const QString neben = gBasisordner + QStringLiteral("Velkora.dat");
  ASSERT_TRUE(verweisen(außen, neben));
  ASSERT_TRUE(FOpen(neben, QStringLiteral("Input")));
  FClose();
}

TEST_F(Dateischutz, GanzesSchreibenErsetztDenVerweisNichtSeinZiel) {
  const QString außen = draußen + QStringLiteral("fremd.txt");
  schreiben(außen, "fremd\r\n");
  const QString verweis = gDatenordner + QStringLiteral("Feiertage.dat");
  ASSERT_TRUE(verweisen(außen, verweis));
  const Dateisperre sperre(Stammdateisperre_Pfad(QStringLiteral("Feiertage.dat")), 0.0);
  ASSERT_TRUE(sperre.gehalten());
  ASSERT_TRUE(FOpen(verweis, QStringLiteral("Output")));
  LineOut(QStringLiteral("[Feiertage]"));
  FClose();
  EXPECT_EQ(lesen(außen), QByteArray("fremd\r\n"));
  EXPECT_FALSE(QFileInfo(verweis).isSymLink());
  EXPECT_EQ(dekodierteZeilen(verweis), QStringList{QStringLiteral("[Feiertage]")});
}

TEST_F(Dateischutz, LoeschenEinesVerweisesEntferntDenVerweisSelbst) {
  const QString außen = draußen + QStringLiteral("fremd.txt");
  schreiben(außen, "fremd");
  ASSERT_EQ(::chmod(QFile::encodeName(außen).constData(), 0444), 0);
  const QString ordnerAußen = unterordner(QStringLiteral("Draussen/Ordner"));
  ASSERT_EQ(::chmod(QFile::encodeName(ordnerAußen).constData(), 0555), 0);
  for (const QString& ziel : {außen, ordnerAußen}) {
    const QString verweis = gDatenordner + QStringLiteral("verweis.dat");
    ASSERT_TRUE(verweisen(ziel, verweis));
    const mode_t vorher = modus(ziel);
    Löschen(verweis);
    EXPECT_FALSE(QFileInfo(verweis).isSymLink()) << qPrintable(ziel);
    EXPECT_TRUE(QFileInfo::exists(ziel));
    EXPECT_EQ(modus(ziel), vorher) << qPrintable(ziel);
  }
  EXPECT_EQ(lesen(außen), QByteArray("fremd"));
  ::chmod(QFile::encodeName(ordnerAußen).constData(), 0755);
}

// --- Sharing a folder by group -------------------------------------------------------

TEST_F(Dateischutz, GanzesSchreibenBehaeltRechteUndGruppeDerErsetztenDatei) {
  const QString kanal = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString sicher = gDatenordner + QStringLiteral("Feiertage.dat");
  // A month version is written only under its month's lock.
  const Dateisperre sperre(gDatenordner + QStringLiteral("~2603.vklock"), 0.0);
  ASSERT_TRUE(sperre.gehalten());
  const mode_t maske = ::umask(022);
  for (const QString& pfad : {kanal, sicher}) {
    schreiben(pfad, kodiert({QStringLiteral("alt")}));
    ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), 0660), 0);
  }
  // Another group than our own, where this account may set one (an administrator may).
  const gid_t andere = getegid() + 4711;
  const bool gruppeSetzbar = ::chown(QFile::encodeName(kanal).constData(), static_cast<uid_t>(-1), andere) == 0 &&
                             ::chown(QFile::encodeName(sicher).constData(), static_cast<uid_t>(-1), andere) == 0;

  ASSERT_TRUE(FOpen(kanal, QStringLiteral("Output")));
  LineOut(QStringLiteral("neu"));
  FClose();
  ASSERT_TRUE(Datei_sicher_schreiben(sicher, kodiert({QStringLiteral("neu")})));
  ::umask(maske);

  for (const QString& pfad : {kanal, sicher}) {
    SCOPED_TRACE(qPrintable(pfad));
    EXPECT_EQ(dekodierteZeilen(pfad), QStringList{QStringLiteral("neu")});
    EXPECT_EQ(modus(pfad), 0660u);
    if (gruppeSetzbar) {
      EXPECT_EQ(gruppe(pfad), andere);
    }
  }
  // A new file takes the mode of the files of its kind beside it and the folder's
  // group, whatever the umask; a new month version the mode and group of the version
  // before it.
  const QString neu = gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat");
  const QString version = gDatenordner + QStringLiteral("2603 260311 Data.dat");
  ::umask(027);
  for (const QString& pfad : {neu, version}) {
    ASSERT_TRUE(FOpen(pfad, QStringLiteral("Output")));
    LineOut(QStringLiteral("x"));
    FClose();
  }
  ::umask(maske);
  EXPECT_EQ(modus(neu), 0660u);
  EXPECT_EQ(gruppe(neu), gruppe(gDatenordner));
  EXPECT_EQ(modus(version), 0660u);
  if (gruppeSetzbar) {
    EXPECT_EQ(gruppe(version), andere);
  }
}

// --- Temporary files of killed writes --------------------------------------------------

// A file time says nothing (another workstation's clock may be off by an hour): a
// temporary file goes once it stood unchanged for the stale period while this program
// watched it, and not before, whatever its time.
TEST_F(Dateischutz, ZwischendateienGehenErstNachDemZusehen) {
  uhr.einsetzen();
  const QDateTime jetzt = QDateTime::currentDateTime();
  struct Fall {
    const char* name;
    int alterMinuten;
    bool geändert;  // written again between the looks: a write under way
    bool bleibt;
  } fälle[] = {
      {"~Konfigdaten.dat.4711.abc.vktmp", 90, false, false},
      {"~2603 260310 Data.dat.99.x1.vktmp", -90, false, false},
      {"~Mitarbeiterdaten.dat.12.vktmp", 0, false, false},
      // Another workstation's write in progress, however old its time.
      {"~Feiertage.dat.4712.abd.vktmp", 120, true, true},
      // Not ours.
      {"Notiz.vktmp", 300, false, true},
      {"~Notiz.txt", 300, false, true},
      {"Konfigdaten.dat", 300, false, true},
  };
  const auto zeit = [&](const Fall& f, int sekunden) {
    QFile d(gDatenordner + QString::fromUtf8(f.name));
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    ASSERT_TRUE(d.setFileTime(jetzt.addSecs(-60LL * f.alterMinuten + sekunden), QFileDevice::FileModificationTime));
  };
  for (const Fall& f : fälle) {
    schreiben(gDatenordner + QString::fromUtf8(f.name), "x");
    zeit(f, 0);
  }
  Zwischendateien_aufräumen(gDatenordner);
  for (const Fall& f : fälle) EXPECT_TRUE(QFile::exists(gDatenordner + QString::fromUtf8(f.name))) << f.name;
  uhr.sekunden += kDateisperreVeraltet / 2;
  for (const Fall& f : fälle)
    if (f.geändert) zeit(f, 5);
  Nachschau_jetzt();
  uhr.sekunden += kDateisperreVeraltet / 2 + 1;
  Nachschau_jetzt();
  for (const Fall& f : fälle) EXPECT_EQ(QFile::exists(gDatenordner + QString::fromUtf8(f.name)), f.bleibt) << f.name;
}

// --- A failed write-out --------------------------------------------------------------

TEST_F(Dateischutz, VolleFestplatteNenntDateiUndUrsache) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  const QString voll = QStringLiteral("/dev/full");
  for (const bool start : {false, true}) {
    SCOPED_TRACE(start ? "during the start" : "while running");
    skript->protokoll.clear();
    gStörungAnzeigen = start;
    ERWARTE_PROGRAMMENDE(Prozedur(QStringLiteral("modVelkora - Test"), [&] {
      FOpen(voll, QStringLiteral("Append"));
      LineOut(QStringLiteral("Zeile"));
      FClose();
    }));
    // No repair is offered: the write failed, the file is not damaged.
    ASSERT_EQ(meldungen().size(), 1) << qPrintable(meldungen().join(u'\n'));
    EXPECT_TRUE(meldungen()[0].contains(QStringLiteral("Zuletzt geöffnete Datei: '/dev/full'")))
        << qPrintable(meldungen()[0]);
    EXPECT_TRUE(meldungen()[0].contains(QStringLiteral("Ursache: Datenträger voll (Fehler Nr. 61)")))
        << qPrintable(meldungen()[0]);
    EXPECT_TRUE(gOffeneDatei.isEmpty());
  }
}

}  // namespace

// A whole-file write of a month goes in place only while the month's lock still names
// this program, asked right before the rename: a writer that stalled and lost its lock
// to another workstation leaves the month as that one wrote it. Without the lock held at
// all, the write is the programming error of the tripwire.
TEST_F(Dateischutz, MonatWirdNurMitEigenerSperreErsetzt) {
  const QString monat = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString sperrdatei = gDatenordner + QStringLiteral("~2603.vklock");
  schreiben(monat, "alt");
  try {
    Datei_sicher_schreiben(monat, "neu");
    ADD_FAILURE() << "written without the lock";
  } catch (const Laufzeitfehler& e) {
    EXPECT_EQ(e.nummer(), fehler::kMonatsdateiOhneSperre);
  }
  EXPECT_EQ(lesen(monat), QByteArray("alt"));

  Dateisperre sperre(sperrdatei, 0);
  ASSERT_TRUE(sperre.gehalten());
  ASSERT_TRUE(Datei_sicher_schreiben(monat, "alt")) << "written under its own lock";
  // Another workstation took the lock over meanwhile.
  ASSERT_TRUE(QFile::remove(sperrdatei));
  schreiben(sperrdatei, kFremdeSperre);
  EXPECT_FALSE(Datei_sicher_schreiben(monat, "neu"));
  EXPECT_EQ(lesen(monat), QByteArray("alt"));
  EXPECT_EQ(Verlorene_Dateisperre(), sperrdatei) << "the writer learns which lock it lost";
  for (const QString& n : QDir(gDatenordner).entryList(QDir::Files | QDir::Hidden))
    EXPECT_FALSE(Ist_Zwischendatei(n)) << qPrintable(n);
}

// The one table of guards, and the file layer's look before every change of a guarded
// file: under its guard the change is made; once another workstation took the lock over
// (the lock file names another holder), no rename, link, removal, whole-file write or
// append of it is made, and the file stays as the other one left it.
TEST_F(Dateischutz, JedeBewachteAenderungFragtIhreSperre) {
  QDir().mkpath(gSicherungsordner);
  QDir().mkpath(gLogordner);
  const QString tabelle[][3] = {
      // file, guard, lock file
      {gDatenordner + QStringLiteral("2603 260310 Data.dat"), QStringLiteral("Monat"),
       gDatenordner + QStringLiteral("~2603.vklock")},
      {gDatenordner + QStringLiteral("Konfigdaten.dat"), QStringLiteral("Stammdatei"),
       gDatenordner + QStringLiteral("~Konfigdaten.dat.vklock")},
      {gDatenordner + QStringLiteral("Mitarbeiteranzgru.dat"), QStringLiteral("Stammdatei"),
       gDatenordner + QStringLiteral("~Mitarbeiteranzgru.vklock")},
      {gSicherungsordner + QStringLiteral("260310 101010 T.dat"), QStringLiteral("Sicherung"),
       gSicherungsordner + QStringLiteral("Velkora Sicherung.lock")},
      {gLogordner + QStringLiteral("2603 Velkora.log"), QStringLiteral("Logbuch"),
       gLogordner + QStringLiteral("~2603 Velkora.log.vklock")},
      {gDatenordner + QStringLiteral("~Ordnerarbeit.vkstand"), QStringLiteral("Schritt"),
       gDatenordner + QStringLiteral("~2603.vklock")},
      {gSicherungsordner + QStringLiteral("260310 101010 I.dat"), QStringLiteral("Schritt"),
       gDatenordner + QStringLiteral("~2603.vklock")},
      // The overtime files: only a step renames users in them.
      {gDatenordner + QStringLiteral("ÜStunden 2026.dat"), QStringLiteral("Schritt"),
       gDatenordner + QStringLiteral("~2603.vklock")},
      {gDatenordner + QStringLiteral("Velkora Jahreswechsel.stand"), QStringLiteral("Schritt"),
       gDatenordner + QStringLiteral("Velkora Jahreswechsel.lock")},
  };
  const auto art = [](const QString& pfad) {
    switch (Wache_der_Datei(pfad).art) {
      case Wachart::Monat:
        return QStringLiteral("Monat");
      case Wachart::Stammdatei:
        return QStringLiteral("Stammdatei");
      case Wachart::Sicherung:
        return QStringLiteral("Sicherung");
      case Wachart::Logbuch:
        return QStringLiteral("Logbuch");
      case Wachart::Schritt:
        return QStringLiteral("Schritt");
      case Wachart::Programmsperre:
        return QStringLiteral("Programmsperre");
      case Wachart::Privat:
        break;
    }
    return QStringLiteral("Privat");
  };
  EXPECT_EQ(art(gDatenordner + QStringLiteral("Lockfile.txt")), QStringLiteral("Programmsperre"));
  for (const QString& privat :
       {Eigener_Zwischenname(gDatenordner + QStringLiteral("Konfigdaten.dat")),
        gDatenordner + QStringLiteral("IniFiles/anna.ini"), gDatenordner + QStringLiteral("~2603.vklock"),
        ordner() + QStringLiteral("Konfigdaten.dat")})
    EXPECT_EQ(art(privat), QStringLiteral("Privat")) << qPrintable(privat);

  const struct {
    const char* was;
    std::function<bool(const QString&)> tun;  // true when it says the change was made
  } änderungen[] = {
      {"rename onto it", [](const QString& p) { return Datei_umbenennen(p + QStringLiteral(".neu"), p) == 0; }},
      {"rename away", [](const QString& p) { return Datei_umbenennen(p, p + QStringLiteral(".weg")) == 0; }},
      // Made where the other workstation has removed the file.
      {"link",
       [](const QString& p) {
         QFile::remove(p);
         return Datei_verknüpfen(p + QStringLiteral(".neu"), p) == 0;
       }},
      {"remove", [](const QString& p) { return Datei_entfernen(p) == 0; }},
      {"remove from its open folder",
       [](const QString& p) {
         const int ordner = ::open(QFile::encodeName(ParentDir(p)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         const int e = Datei_entfernen_in(ordner, QFile::encodeName(ShowDatei(p)), p);
         ::close(ordner);
         return e == 0;
       }},
      {"write at its end",
       [](const QString& p) {
         const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR | O_CLOEXEC);
         const int e = Datei_schreiben_bei(fd, p, 5, "neu\r\n");
         ::close(fd);
         return e == 0;
       }},
      {"remove a private name of it",
       [](const QString& p) {
         const QString zweit = Eigener_Zwischenname(p);
         schreiben(zweit, "zweit");
         const bool weg = Datei_entfernen(zweit, p) == 0;
         if (!weg) QFile::remove(zweit);
         return weg;
       }},
      {"delete", [](const QString& p) { return Löschen(p) && !QFile::exists(p); }},
      {"safe write", [](const QString& p) { return Datei_sicher_schreiben(p, "neu\r\n"); }},
      {"append",
       [](const QString& p) {
         try {
           FOpen(p, QStringLiteral("Append"));
           LineOutPlain(QStringLiteral("neu"));
           FClose();
           return true;
         } catch (const Laufzeitfehler&) {
           FVerwerfen();
           return false;
         }
       }},
  };
  for (const auto& zeile : tabelle) {
    const QString& datei = zeile[0];
    SCOPED_TRACE(datei.toStdString());
    EXPECT_EQ(art(datei), zeile[1]);
    EXPECT_EQ(Wache_der_Datei(datei).sperre.isEmpty(), zeile[1] == u"Schritt");
    for (const auto& ä : änderungen) {
      SCOPED_TRACE(ä.was);
      for (const bool übernommen : {false, true}) {
        schreiben(datei, "alt\r\n");
        schreiben(datei + QStringLiteral(".neu"), "neu\r\n");
        Dateisperre sperre(zeile[2], 0);
        ASSERT_TRUE(sperre.gehalten());
        if (übernommen) {
          // Another workstation took the lock over meanwhile.
          ASSERT_TRUE(QFile::remove(zeile[2]));
          schreiben(zeile[2], kFremdeSperre);
        }
        const QByteArray vorher = übernommen && std::string_view(ä.was) == "link" ? QByteArray() : lesen(datei);
        EXPECT_EQ(ä.tun(datei), !übernommen);
        if (übernommen) {
          EXPECT_EQ(QFile::exists(datei) ? lesen(datei) : QByteArray(), vorher);
        }
        FVerwerfen();
        if (übernommen) {
          QFile::remove(zeile[2]);
        }
      }
      QFile::remove(datei);
      QFile::remove(datei + QStringLiteral(".neu"));
      QFile::remove(datei + QStringLiteral(".weg"));
    }
  }
}

// A write-protected file is made writable before it is deleted: that is a change of it
// too, which a lock lost meanwhile forbids like the deletion.
TEST_F(Dateischutz, SchreibgeschuetztBleibtSchreibgeschuetztWennDieSperreVerlorenIst) {
  const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
  const QString sperrdatei = Stammdateisperre_Pfad(QStringLiteral("Konfigdaten.dat"));
  schreiben(konfig, "alt\r\n");
  ASSERT_TRUE(QFile::setPermissions(konfig, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  const mode_t vorher = modus(konfig);
  {
    const Dateisperre sperre(sperrdatei, 0);
    ASSERT_TRUE(sperre.gehalten());
    ASSERT_TRUE(QFile::remove(sperrdatei));
    schreiben(sperrdatei, kFremdeSperre);
    EXPECT_FALSE(Löschen(konfig));
    EXPECT_EQ(modus(konfig), vorher);
    EXPECT_EQ(lesen(konfig), QByteArray("alt\r\n"));
    QFile::remove(sperrdatei);
  }
  const Dateisperre sperre(sperrdatei, 0);
  ASSERT_TRUE(sperre.gehalten());
  EXPECT_TRUE(Löschen(konfig));
  EXPECT_FALSE(QFile::exists(konfig));
}

// A backup a step makes goes in only while the step's locks are still this program's,
// though its own lock, the backup lock, is.
TEST_F(Dateischutz, SicherungEinesUebernommenenSchrittsGehtNichtEin) {
  QDir().mkpath(gSicherungsordner);
  const QString zwischen = gSicherungsordner + QStringLiteral("neu.vktmp");
  const QString sicherung = gSicherungsordner + QStringLiteral("260310 101010 A.dat");
  schreiben(zwischen, "[VelkoraBackup]\r\n");
  const Dateisperre sicherungssperre(Sicherungssperre_Pfad(), 0);
  const Dateisperre monat(gDatenordner + QStringLiteral("~2603.vklock"), 0);
  ASSERT_TRUE(sicherungssperre.gehalten() && monat.gehalten());
  ASSERT_TRUE(QFile::remove(gDatenordner + QStringLiteral("~2603.vklock")));
  schreiben(gDatenordner + QStringLiteral("~2603.vklock"), kFremdeSperre);
  EXPECT_EQ(Datei_verknüpfen(zwischen, sicherung), kSperreVerloren);
  EXPECT_FALSE(QFile::exists(sicherung));
  QFile::remove(gDatenordner + QStringLiteral("~2603.vklock"));
}

// A write under several locks (a dialog's OK over two master files) that lost one of
// them while it stalled changes nothing more, not even the file whose own lock is still
// this program's: the freshening after the stall finds the lost one, the file layer
// refuses every further guarded change and names the lock, until that lock is released.
// A logbook line is no part of the work and still goes.
TEST_F(Dateischutz, EineVerloreneSperreLaesstKeineAndereAenderungMehrZu) {
  QDir().mkpath(gLogordner);
  const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
  const QString logbuch = gLogordner + QStringLiteral("2603 Velkora.log");
  const QString verloren = Stammdateisperre_Pfad(QStringLiteral("Mitarbeiterdaten.dat"));
  schreiben(konfig, "alt\r\n");
  const Dateisperre eigene(Stammdateisperre_Pfad(QStringLiteral("Konfigdaten.dat")), 0);
  {
    const Dateisperre andere(verloren, 0);
    ASSERT_TRUE(eigene.gehalten() && andere.gehalten());
    EXPECT_TRUE(Verlorene_Dateisperre().isEmpty());
    // The stall: another workstation took the employee file's lock over meanwhile.
    uhr.sekunden += kDateisperreVeraltet;
    ASSERT_TRUE(QFile::remove(verloren));
    schreiben(verloren, kFremdeSperre);
    EXPECT_FALSE(Datei_sicher_schreiben(konfig, "neu\r\n"));
    EXPECT_EQ(lesen(konfig), QByteArray("alt\r\n"));
    EXPECT_EQ(Verlorene_Dateisperre(), verloren);
    EXPECT_EQ(Datei_entfernen(konfig), kSperreVerloren);
    EXPECT_TRUE(QFile::exists(konfig));
    {
      // A logbook line under its own lock is no part of the work that lost its lock.
      const Dateisperre logbuchsperre(Logbuchsperre(logbuch), 0);
      ASSERT_TRUE(logbuchsperre.gehalten());
      FOpen(logbuch, QStringLiteral("Append"));
      LineOutPlain(QStringLiteral("Zeile"));
      FClose();
    }
    EXPECT_EQ(lesen(logbuch), QByteArray("Zeile\r\n"));
    EXPECT_EQ(lesen(verloren), kFremdeSperre) << "the other's lock stands";
  }
  // Released, it no longer counts.
  EXPECT_TRUE(Verlorene_Dateisperre().isEmpty());
  EXPECT_TRUE(Datei_sicher_schreiben(konfig, "neu\r\n"));
  EXPECT_EQ(lesen(konfig), QByteArray("neu\r\n"));
  QFile::remove(verloren);
}

// A holder that found one of its locks taken over (it stalled past the stale period)
// makes no file in the data folder any more, not even the temporary file of a
// whole-file write: the workstation that took the lock over has removed what stood
// beside the targets, and a file made now would be left behind. The write is refused as
// a rename its guard refuses.
TEST_F(Dateischutz, NachEinerVerlorenenSperreEntstehtKeineZwischendateiMehr) {
  const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
  const QString monat = gDatenordner + QStringLiteral("2603 260310 Data.dat");
  const QString verloren = Stammdateisperre_Pfad(QStringLiteral("Mitarbeiterdaten.dat"));
  schreiben(konfig, "alt\r\n");
  schreiben(monat, "alt\r\n");
  const auto zwischendateien = [] {
    return QDir(gDatenordner).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden);
  };
  const Dateisperre eigene(Stammdateisperre_Pfad(QStringLiteral("Konfigdaten.dat")), 0);
  const Dateisperre monatssperre(gDatenordner + QStringLiteral("~2603.vklock"), 0);
  {
    const Dateisperre andere(verloren, 0);
    ASSERT_TRUE(eigene.gehalten() && monatssperre.gehalten() && andere.gehalten());
    uhr.sekunden += kDateisperreVeraltet;
    ASSERT_TRUE(QFile::remove(verloren));
    schreiben(verloren, kFremdeSperre);

    ASSERT_TRUE(FOpen(konfig, QStringLiteral("Output")));
    EXPECT_EQ(Verlorene_Dateisperre(), verloren);
    EXPECT_TRUE(zwischendateien().isEmpty()) << zwischendateien().join(u',').toStdString();
    LineOutPlain(QStringLiteral("neu"));
    FClose();
    EXPECT_EQ(lesen(konfig), QByteArray("alt\r\n"));

    ASSERT_TRUE(FOpen(monat, QStringLiteral("Output")));
    EXPECT_TRUE(zwischendateien().isEmpty()) << zwischendateien().join(u',').toStdString();
    LineOutPlain(QStringLiteral("neu"));
    EXPECT_THROW(FClose(), Laufzeitfehler);
    FVerwerfen();
    EXPECT_EQ(lesen(monat), QByteArray("alt\r\n"));

    EXPECT_TRUE(Zwischendatei_schreiben(konfig, "neu\r\n").isEmpty());
    EXPECT_TRUE(zwischendateien().isEmpty()) << zwischendateien().join(u',').toStdString();
  }
  QFile::remove(verloren);
}
