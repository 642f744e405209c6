// The record of work on the whole data folder as somebody else may have left it: every
// member of the group can write the folder, and a workstation can die in the middle of
// any write. What the record names must be a file of this folder's backups, named
// relative to the folder; anything else reads as a record no start may act on, with the
// reason, and the next record write never follows what was planted beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <limits>
#include <optional>

#include "common/Testumgebung.h"
#include "platform/Cp1252.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Ordnerarbeit.h"

namespace {

class OrdnerarbeitEingabeTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
  }

  // A record as a workstation writes it, with its source and generation as given.
  static QByteArray Aufzeichnung(const QString& art, const QString& quelle, const QString& generation = u"3"_qs) {
    const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                             generation,
                             art,
                             QStringLiteral("Das Wiederherstellen des Datenordners"),
                             quelle,
                             QStringLiteral("anderer"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QStringLiteral("rechner.4711"),
                             QStringLiteral("6f1c2a9e-0000-4000-8000-000000000001"),
                             QString(),
                             QString()};
    QByteArray r;
    for (const QString& z : zeilen) r += z.toLatin1() + "\r\n";
    return r;
  }
};

// The source of a finish or an undo, as a record may name it.
TEST_F(OrdnerarbeitEingabeTest, QuelleNurImSicherungsordner) {
  const QString anderer = unterordner(QStringLiteral("Anderer/Data")) + QStringLiteral("Backups/260310 120000 A.dat");
  struct Fall {
    const char* name;
    QString quelle;
    bool angenommen;
  };
  const Fall fälle[] = {
      {"a backup of this folder, relative", QStringLiteral("Backups/260310 120000 A.dat"), true},
      {"a backup of this folder by this workstation's own path", gDatenordner + QStringLiteral("Backups/x.dat"), true},
      {"another folder's backup by its absolute path", anderer, false},
      {"a path that climbs out", QStringLiteral("../x.dat"), false},
      {"a path that climbs out of the backups", QStringLiteral("Backups/../x.dat"), false},
      {"a path that climbs out by this folder's path", gDatenordner + QStringLiteral("Backups/../../x.dat"), false},
      {"a file in a folder below the backups", QStringLiteral("Backups/sub/x.dat"), false},
      {"a file of the data folder itself", QStringLiteral("Konfigdaten.dat"), false},
      {"the backup folder itself", QStringLiteral("Backups/"), false},
      {"the backup folder's parent", QStringLiteral("Backups/.."), false},
      {"a name with a backslash", QStringLiteral("Backups/..\\x.dat"), false},
      {"an empty name", QString(), false},
  };
  for (const char* art : {"zurueck", "vollenden"}) {
    for (const Fall& f : fälle) {
      SCOPED_TRACE(std::string(art) + ": " + f.name);
      schreiben(Ordnerarbeit_Datei(), Aufzeichnung(QString::fromLatin1(art), f.quelle));
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      ASSERT_TRUE(a);
      if (f.angenommen) {
        EXPECT_EQ(a->art, QString::fromLatin1(art) == u"zurueck" ? Ordnerart::Rückgängig : Ordnerart::Vollenden);
        EXPECT_EQ(a->quelle, gDatenordner + QStringLiteral("Backups/") + f.quelle.section(u'/', -1));
        EXPECT_EQ(a->kennung, QStringLiteral("6f1c2a9e-0000-4000-8000-000000000001"));
        EXPECT_EQ(a->benutzer, QStringLiteral("anderer"));
        EXPECT_TRUE(a->schaden.isEmpty());
        EXPECT_EQ(Ordnerarbeit_zustand(*a, false), Ordnerzustand::Abgebrochen);
      } else {
        EXPECT_EQ(a->art, Ordnerart::Unlesbar);
        EXPECT_TRUE(a->quelle.isEmpty()) << a->quelle.toStdString();
        EXPECT_TRUE(a->unvollendbar);
        EXPECT_FALSE(a->schaden.isEmpty());
        EXPECT_TRUE(a->schaden.contains(QStringLiteral("Backups"))) << a->schaden.toStdString();
        EXPECT_EQ(Ordnerarbeit_zustand(*a), Ordnerzustand::Unvollendbar);
        // A save, a master-file write and a step all read what to do about it.
        const QString text = Ordnerarbeit_Wartetext(*a, Ordnerzustand::Unvollendbar,
                                                    QStringLiteral("Die Eingabe wurde nicht gespeichert."));
        EXPECT_TRUE(text.startsWith(a->schaden)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Die Eingabe wurde nicht gespeichert.")));
        EXPECT_TRUE(text.contains(QStringLiteral("'Datei - Datenordner wiederherstellen'")));
      }
    }
  }
}

// What a user reads of a step no start could finish: an administrator restores the
// folder, anyone else asks one to. Both name the menu item as the menu shows it.
TEST_F(OrdnerarbeitEingabeTest, WasNachEinemNichtAbschliessbarenVorgangZuTunIst) {
  schreiben(Ordnerarbeit_Datei(), QByteArray());
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  ASSERT_TRUE(a);
  Ordnerarbeit b;
  b.art = Ordnerart::Rückgängig;
  b.vorgang = Vorgangsart::Gründe_ändern;
  b.unvollendbar = true;
  const QString admin = QStringLiteral(
      "Bitte stellen Sie den Datenordner über 'Datei - Datenordner wiederherstellen' aus einer Sicherung wieder her.");
  const QString mitarbeiter = QStringLiteral(
      "Bitte wenden Sie sich an einen Administrator: Der Datenordner muss über 'Datei - Datenordner "
      "wiederherstellen' wiederhergestellt werden.");
  for (const int stufe : {0, 1, 2}) {
    SCOPED_TRACE(stufe);
    gBenutzerstufe = stufe;
    const QString erwartet = stufe == 2 ? admin : mitarbeiter;
    for (const Ordnerarbeit& x : {*a, b}) {
      const QString warte = Ordnerarbeit_Wartetext(x, Ordnerzustand::Unvollendbar,
                                                   QStringLiteral("Die Eingabe wurde nicht gespeichert."));
      EXPECT_TRUE(warte.endsWith(QStringLiteral("Die Eingabe wurde nicht gespeichert.\r\r") + erwartet))
          << warte.toStdString();
      const QString weg = Ordnerarbeit_im_Weg_Meldung(QStringLiteral("Der Datenimport"), x);
      EXPECT_TRUE(weg.endsWith(QStringLiteral("\r\r") + erwartet)) << weg.toStdString();
      EXPECT_FALSE(warte.contains(u'"') || weg.contains(u'"'));
    }
  }
}

// A record's step name is one of the program's own; any other (written in another
// encoding, edited by hand) is no record of this program and is never shown as a name.
TEST_F(OrdnerarbeitEingabeTest, EinFremderVorgangIstBeschaedigt) {
  const auto mit_vorgang = [](const QByteArray& vorgang) {
    QByteArray r = Aufzeichnung(QStringLiteral("zurueck"), QStringLiteral("Backups/x.dat"));
    return r.replace("Das Wiederherstellen des Datenordners", vorgang);
  };
  struct Fall {
    const char* name;
    QByteArray vorgang;
    bool angenommen;
  };
  const Fall fälle[] = {
      {"a name of the program, CP1252", QByteArray("Das \xC4ndern der An-/Abwesenheitsgr\xFCnde"), true},
      {"the same name in UTF-8", QByteArray("Das \xC3\x84ndern der An-/Abwesenheitsgr\xC3\xBCnde"), false},
      {"a name of no step", QByteArray("Das Formatieren der Festplatte"), false},
      {"a name with a trailing blank", QByteArray("Der Datenimport "), false},
      {"a name in other case", QByteArray("der datenimport"), false},
      {"empty", QByteArray(), false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    schreiben(Ordnerarbeit_Datei(), mit_vorgang(f.vorgang));
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->art, f.angenommen ? Ordnerart::Rückgängig : Ordnerart::Unlesbar);
    if (!f.angenommen) {
      EXPECT_TRUE(a->schaden.contains(QStringLiteral("ist beschädigt"))) << a->schaden.toStdString();
      EXPECT_FALSE(Ordnerarbeit_Wartetext(*a, Ordnerzustand::Unvollendbar, QString()).contains(u'\u00C3'));
    }
  }
  // Every step of the program writes a record that reads as its own.
  for (const Vorgangsart vorgang : Ordnerarbeit_Vorgänge()) {
    SCOPED_TRACE(Vorgangsname(vorgang).toStdString());
    schreiben(Ordnerarbeit_Datei(), mit_vorgang(cp1252::kodieren(Vorgangsname(vorgang))));
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->art, Ordnerart::Rückgängig);
    EXPECT_EQ(a->vorgang, vorgang);
  }
}

// A step's kind is what the record's name says: every name the program writes reads as
// its kind and is written back byte for byte, and what the kind's undo writes decides
// which dialogs beside a step at work close. A name of no kind (never written by this
// program) counts as a step that rewrites every master file.
TEST_F(OrdnerarbeitEingabeTest, DieArtEinesVorgangsUndWasErSchreibt) {
  const QString konfig = QStringLiteral("Konfigdaten.dat"), mitarbeiter = QStringLiteral("Mitarbeiterdaten.dat"),
                berechtigungen = QStringLiteral("Mitarbeiteranzber.dat"),
                gruppen = QStringLiteral("Mitarbeiteranzgru.dat"), feiertage = QStringLiteral("Feiertage.dat");
  const QStringList stammdaten{konfig, mitarbeiter, berechtigungen, gruppen, feiertage};
  // The planning year whose window's months a write of the record is made under.
  gPlanungsjahr = 2025;
  struct Fall {
    QByteArray name;  // as the record carries it, CP1252
    Vorgangsart art;
    QStringList schreibt;  // the master files its undo writes; empty: every one
  };
  const Fall fälle[] = {
      {"", Vorgangsart::Keiner, {}},
      {"Das \xC4ndern der An-/Abwesenheitsgr\xFCnde", Vorgangsart::Gründe_ändern, {konfig}},
      {"Das Verschieben der Schaltfl\xE4"
       "chen",
       Vorgangsart::Schaltflächen_verschieben,
       {konfig}},
      {"Das \xC4ndern der Mitarbeiterdaten",
       Vorgangsart::Mitarbeiterdaten_ändern,
       {mitarbeiter, berechtigungen, gruppen}},
      {"Das Wiederherstellen des Datenordners", Vorgangsart::Wiederherstellen, {}},
      {"Der Datenimport", Vorgangsart::Datenimport, {}},
      {"Das Verschieben des Datenordners", Vorgangsart::Datenordner_verschieben, {}},
      {"Das L\xF6schen aller Daten", Vorgangsart::Alle_Daten_löschen, {}},
      {"Das L\xF6schen der bisherigen Daten", Vorgangsart::Bisherige_Daten_löschen, {}},
      {"Der Jahreswechsel", Vorgangsart::Jahreswechsel, {}},
      // No kind's name.
      {"Das \xC4ndern der Mitarbeiterdaten ", Vorgangsart::Unbekannt, {}},
      {"Das \xC3\x84ndern der An-/Abwesenheitsgr\xC3\xBCnde", Vorgangsart::Unbekannt, {}},
      {"das verschieben der schaltfl\xE4"
       "chen",
       Vorgangsart::Unbekannt,
       {}},
      {"Ein Vorgang am Datenordner", Vorgangsart::Unbekannt, {}},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(cp1252::dekodieren(f.name).toStdString());
    EXPECT_EQ(Vorgangsart_aus(cp1252::dekodieren(f.name)), f.art);
    Ordnerarbeit undo;
    undo.art = Ordnerart::Rückgängig;
    undo.vorgang = f.art;
    for (const QString& datei : stammdaten)
      EXPECT_EQ(Ordnerarbeit_schreibt(undo, datei), f.schreibt.isEmpty() || f.schreibt.contains(datei))
          << datei.toStdString();
    if (f.art == Vorgangsart::Unbekannt) continue;

    // Read from a record of another workstation and written back by this program.
    const QString art = f.art == Vorgangsart::Keiner ? QStringLiteral("frei") : QStringLiteral("zurueck");
    schreiben(
        Ordnerarbeit_Datei(),
        Aufzeichnung(art, QStringLiteral("Backups/x.dat")).replace("Das Wiederherstellen des Datenordners", f.name));
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->art, f.art == Vorgangsart::Keiner ? Ordnerart::Keine : Ordnerart::Rückgängig);
    EXPECT_EQ(a->vorgang, f.art);
    {
      const Monatssperren_halten sperren;
      ASSERT_TRUE(Ordnerarbeit_aktualisieren(*a));
    }
    EXPECT_EQ(lesen(Ordnerarbeit_Datei()).split('\n').value(3), f.name + '\r');
  }
}

// A record an earlier program wrote (no identity of its step) named its backup by the
// absolute path of its workstation. Reached under another path, the backup of that name
// in this folder's "Backups/" is taken when it stands there as a plain file; a record of
// this program naming another folder's backup is still refused.
TEST_F(OrdnerarbeitEingabeTest, EineFruehereAufzeichnungNimmtDieSicherungDiesesOrdners) {
  const QString name = QStringLiteral("260310 120000 A.dat");
  schreiben(gSicherungsordner + name, "Sicherung\r\n");
  QDir().mkpath(gSicherungsordner + QStringLiteral("ein Ordner.dat"));
  // Generation, kind, step, source, user, lock, year, new tables, process: no identity.
  const auto früher = [](const QString& quelle) {
    QByteArray r =
        "[VelkoraOrdnerarbeit]\r\n2\r\nzurueck\r\nDas Verschieben der Schaltfl\xE4"
        "chen\r\n";
    r += QFile::encodeName(quelle) + "\r\nanderer\r\n1\r\n0\r\n1\r\nrechner.4711\r\n";
    return r;
  };
  struct Fall {
    const char* name;
    QByteArray aufzeichnung;
    bool angenommen;
  };
  const Fall fälle[] = {
      {"an earlier record under another mount path", früher(u"/mnt/anders/Data/Backups/"_qs + name), true},
      {"an earlier record, relative", früher(u"Backups/"_qs + name), true},
      {"an earlier record naming a file this folder's backups lack",
       früher(QStringLiteral("/mnt/anders/Data/Backups/260311 120000 A.dat")), false},
      {"an earlier record naming a folder there", früher(QStringLiteral("/mnt/anders/Data/Backups/ein Ordner.dat")),
       false},
      {"an earlier record naming the folder itself", früher(QStringLiteral("/mnt/anders/Data/Backups/..")), false},
      {"a record of this program under another mount path",
       Aufzeichnung(QStringLiteral("zurueck"), u"/mnt/anders/Data/Backups/"_qs + name), false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    schreiben(Ordnerarbeit_Datei(), f.aufzeichnung);
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    if (f.angenommen) {
      EXPECT_EQ(a->art, Ordnerart::Rückgängig);
      EXPECT_EQ(a->quelle, gSicherungsordner + name);
      EXPECT_TRUE(a->kennung.isEmpty());
    } else {
      EXPECT_EQ(a->art, Ordnerart::Unlesbar);
      EXPECT_TRUE(a->quelle.isEmpty());
    }
  }
}

// A record that is no record: too large, empty, cut short, a link, a generation that
// could not move on; each reads as one no start may act on, with its reason, and
// nothing but the record itself is read.
TEST_F(OrdnerarbeitEingabeTest, BeschaedigteAufzeichnung) {
  const QByteArray gut = Aufzeichnung(QStringLiteral("vollenden"), QStringLiteral("Backups/x.dat"));
  const QString ziel = ordner() + QStringLiteral("fremd.vkstand");
  schreiben(ziel, gut);
  struct Fall {
    const char* name;
    std::function<void()> anlegen;
    const char* grund;  // part of the reason
  };
  const QString datei = Ordnerarbeit_Datei();
  const Fall fälle[] = {
      {"over 4096 bytes", [&] { schreiben(datei, gut + QByteArray(4097 - gut.size(), ' ').append("\r\n")); },
       "zu groß"},
      {"empty", [&] { schreiben(datei, QByteArray()); }, "leer"},
      {"cut short", [&] { schreiben(datei, gut.left(gut.size() / 2)); }, "unvollständig"},
      {"a line without its CR",
       [&] {
         QByteArray b = gut;
         b.remove(b.indexOf("\r\n"), 1);
         schreiben(datei, b);
       },
       "beschädigt"},
      {"a link to a good record",
       [&] { ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(datei).constData()), 0); },
       "Verweis"},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(datei)); }, "keine gewöhnliche Datei"},
      {"a generation at its maximum",
       [&] {
         schreiben(datei, Aufzeichnung(QStringLiteral("vollenden"), QStringLiteral("Backups/x.dat"),
                                       QString::number(std::numeric_limits<qint64>::max())));
       },
       "beschädigt"},
      {"a generation past its maximum",
       [&] {
         schreiben(datei, Aufzeichnung(QStringLiteral("frei"), QString(), QStringLiteral("99999999999999999999999")));
       },
       "beschädigt"},
      {"a negative generation",
       [&] { schreiben(datei, Aufzeichnung(QStringLiteral("frei"), QString(), QStringLiteral("-1"))); }, "beschädigt"},
      {"an unknown kind", [&] { schreiben(datei, Aufzeichnung(QStringLiteral("alles"), QString())); }, "beschädigt"},
      {"a move to a relative folder",
       [&] { schreiben(datei, Aufzeichnung(QStringLiteral("umzug"), QStringLiteral("Neu/Data"))); }, "beschädigt"},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QFile::remove(datei);
    QDir().rmdir(datei);
    ASSERT_NO_FATAL_FAILURE(f.anlegen());
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->art, Ordnerart::Unlesbar);
    EXPECT_TRUE(a->unvollendbar);
    EXPECT_TRUE(a->quelle.isEmpty());
    EXPECT_TRUE(a->schaden.contains(QString::fromUtf8(f.grund))) << a->schaden.toStdString();
    EXPECT_TRUE(a->schaden.contains(QStringLiteral("~Ordnerarbeit.vkstand"))) << a->schaden.toStdString();
    EXPECT_TRUE(Ordnerarbeit_vorhanden());
    // No step begins past it.
    Ordnerarbeit neu;
    neu.art = Ordnerart::Rückgängig;
    neu.vorgang = Vorgangsart::Gründe_ändern;
    neu.quelle = gSicherungsordner + QStringLiteral("260310 120000 A.dat");
    EXPECT_TRUE(Ordnerarbeit_im_Weg(neu));
    EXPECT_FALSE(Ordnerarbeit_beginnen(neu));
  }
  QDir().rmdir(datei);
  EXPECT_EQ(lesen(ziel), gut);
}

// A link planted where the next record write makes its new file: the write makes a
// file of its own, and the file the link points to keeps its contents and its mode.
TEST_F(OrdnerarbeitEingabeTest, EinVerweisAnDerStelleDerNeuenDateiWirdNichtVerfolgt) {
  const QString ziel = ordner() + QStringLiteral("geheim.txt");
  schreiben(ziel, "nur fuer mich\n");
  ASSERT_EQ(::chmod(QFile::encodeName(ziel).constData(), 0600), 0);
  const QString neu = gDatenordner + QStringLiteral("~Ordnerarbeit.vkneu");
  ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(neu).constData()), 0);
  // A link to a file that does not exist yet is not made either.
  const QString ungeboren = ordner() + QStringLiteral("ungeboren.txt");

  // The planning year whose window's months the step locks.
  gPlanungsjahr = 2025;
  Ordnerarbeit a;
  a.art = Ordnerart::Rückgängig;
  a.vorgang = Vorgangsart::Schaltflächen_verschieben;
  a.quelle = gSicherungsordner + QStringLiteral("260310 120000 A.dat");
  {
    const Monatssperren_halten sperren;
    ASSERT_TRUE(Ordnerarbeit_beginnen(a));
    ASSERT_EQ(::symlink(QFile::encodeName(ungeboren).constData(), QFile::encodeName(neu).constData()), 0);
    ASSERT_TRUE(Ordnerarbeit_beenden());
  }

  EXPECT_EQ(lesen(ziel), QByteArray("nur fuer mich\n"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(ziel).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_FALSE(QFile::exists(ungeboren));
  // The record is a plain file of its own, and reads as the step that ended.
  ASSERT_EQ(::lstat(QFile::encodeName(Ordnerarbeit_Datei()).constData(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  const std::optional<Ordnerarbeit> gelesen = Ordnerarbeit_lesen();
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->art, Ordnerart::Keine);
  // Nothing is left beside it.
  EXPECT_FALSE(QFileInfo::exists(neu) || QFileInfo(neu).isSymLink());
}

// The record names its source relative to the data folder: a workstation that reaches
// the folder under another path reads the same backup of its own folder.
TEST_F(OrdnerarbeitEingabeTest, DieQuelleStehtRelativZumDatenordner) {
  // The planning year whose window's months the step locks.
  gPlanungsjahr = 2025;
  Ordnerarbeit a;
  a.art = Ordnerart::Vollenden;
  a.vorgang = Vorgangsart::Wiederherstellen;
  a.quelle = gSicherungsordner + QStringLiteral("260310 120000 T.dat");
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
  const QStringList zeilen = QString::fromLatin1(lesen(Ordnerarbeit_Datei())).split(QStringLiteral("\r\n"));
  ASSERT_GT(zeilen.size(), 4);
  EXPECT_EQ(zeilen[4], QStringLiteral("Backups/260310 120000 T.dat"));
  EXPECT_FALSE(QString::fromLatin1(lesen(Ordnerarbeit_Datei())).contains(ordner()));
  const QString kennung = Ordnerarbeit_eigene()->kennung;
  EXPECT_FALSE(kennung.isEmpty());
  Ordnerarbeit_loslassen();

  // The same folder under another path.
  const QString anders = ordner() + QStringLiteral("Anderer Weg");
  ASSERT_EQ(::symlink(QFile::encodeName(gDatenordner).constData(), QFile::encodeName(anders).constData()), 0);
  gDatenordner = anders + u'/';
  gSicherungsordner = gDatenordner + QStringLiteral("Backups/");
  const std::optional<Ordnerarbeit> gelesen = Ordnerarbeit_lesen();
  ASSERT_TRUE(gelesen);
  EXPECT_EQ(gelesen->art, Ordnerart::Vollenden);
  EXPECT_EQ(gelesen->quelle, gSicherungsordner + QStringLiteral("260310 120000 T.dat"));
  EXPECT_EQ(gelesen->kennung, kennung);
}

}  // namespace
