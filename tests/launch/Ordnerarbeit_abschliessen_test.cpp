// A step on the whole data folder that a workstation began and did not end, met by the
// next real start of another user: finished or undone in every month alike, its program
// lock and its left-behind month locks gone, and said so.
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <map>
#include <optional>

#include "common/Echter_Start.h"
#include "launch/Ordnerschritt.h"
#include "launch/Programmstart.h"
#include "platform/Dialoge.h"
#include "platform/Einzelinstanz.h"
#include "platform/Programmende.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"

namespace {

const QString kAdminHinweis = QStringLiteral(
    "Bitte stellen Sie den Datenordner über 'Datei - Datenordner wiederherstellen' aus einer Sicherung wieder her.");

// A step's program lock as this program writes it: its identity (that of the record
// that stands) on the fourth line.
QByteArray Schrittsperre(const char* zeile1) {
  return QByteArray(zeile1) + "\r\n\r\n\r\n" + Ordnerarbeit_lesen()->kennung.toLatin1() + "\r\n";
}

const QString kMonate[] = {u"2601"_qs, u"2602"_qs, u"2603"_qs, u"2604"_qs, u"2605"_qs, u"2606"_qs};

class AbgebrocheneOrdnerarbeit : public EchterStartTest {
 public:
  // One start of the program on the folder on the given day of March 2026; true when it
  // ran through to the main window, false when it ended.
  bool starten(const char* benutzer, int tag = 10) {
    uhr.datum = QDate(2026, 3, tag);
    uhr.uhrzeit = QTime(9, 0);
    einzelinstanz::freigeben();
    zustand::alleZurücksetzen();
    qputenv("USERNAME", benutzer);
    Starthaken_setzen();
    Fensterhaken_ohne_Fenster();
    gVorDerWache = vorDerWache;
    skript = &dialoge::skript();
    Kommandozeile_setzen({QStringLiteral("/path:") + ordner() + ablage, QStringLiteral("/nowelcomescreen")});
    try {
      Main();
    } catch (const ProgrammBeendet&) {
      return false;
    }
    return true;
  }
  // A deletion of all data begun and then killed: its record says it began, its program
  // lock written into the record when `programmsperre`, its locks let go.
  void Begonnenes_Loeschen_hinterlassen(bool programmsperre) {
    Ordnerarbeit a;
    a.art = Ordnerart::Löschen;
    a.vorgang = Vorgangsart::Alle_Daten_löschen;
    a.programmsperre = programmsperre;
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
    Ordnerarbeit b = *Ordnerarbeit_lesen();
    b.begonnen = true;
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_aktualisieren(b); }));
    Ordnerarbeit_loslassen();
  }
  // Every month of kMonate with the code `code` on day 1 for user p1.
  void eintragen(QChar code, int bis = 6) {
    for (int i = 0; i < bis; ++i)
      ASSERT_TRUE(Monatsdatei_speichern(kMonate[i], {QStringLiteral("A:p1:") + tage(QString(code))}));
  }
  // The code of p1 on day 1 of each month of kMonate, as the month's only version holds it.
  QString codes() const {
    QString r;
    for (const QString& m : kMonate) {
      const QStringList v = QDir(daten).entryList({m + QStringLiteral(" *Data.dat")}, QDir::Files);
      EXPECT_EQ(v.size(), 1) << qPrintable(m);
      QChar c = u'-';
      for (const QString& z : v.isEmpty() ? QStringList() : dekodierteZeilen(daten + v.first()))
        if (z.startsWith(QStringLiteral("A:p1:"))) c = z.at(5);
      r += c;
    }
    return r;
  }
  // A new folder with p1's code 1 in every month from an earlier day (the step's rewrites
  // make versions of their own day, which a way back must remove again), the "A" backup
  // of it (`rückweg`), then code 3 everywhere and a "T" backup of that (`ganz`).
  void zwei_Sicherungen(QString& rückweg, QString& ganz) {
    ASSERT_TRUE(QDir(ordner() + QStringLiteral("Ablage")).removeRecursively());
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    ASSERT_TRUE(starten("admin2", 8));
    eintragen(u'1');
    ASSERT_TRUE(starten("admin2"));
    const std::optional<QString> a = Backup_erstellen(QStringLiteral("A"));
    ASSERT_TRUE(a);
    rückweg = *a;
    eintragen(u'3');
    const std::optional<QString> t = Backup_erstellen(QStringLiteral("T"));
    ASSERT_TRUE(t);
    ganz = *t;
  }
  // The folder the starts are given (its "Data" the data folder).
  QString ablage = QStringLiteral("Ablage");
  // Set as the file channel's look before each change of every start (none when empty).
  std::function<void(const QString& pfad)> vorDerWache;
  QStringList meldungen() const {
    QStringList r;
    for (const auto& a : skript->protokoll) r << a.text;
    return r;
  }
  QString admin_logbuch() const {
    return dekodierteZeilen(daten + QStringLiteral("Logs/2603 Velkora.log")).join(u'\n');
  }
};

// A step killed half-way: the months its record names the way back for, the folder left
// half changed, its program lock in its user's name and the locks of two months left by
// its process. The next start of another user puts every month back or finishes it.
TEST_F(AbgebrocheneOrdnerarbeit, WirdBeimNaechstenStartVollendetOderRueckgaengigGemacht) {
  struct Fall {
    const char* name;
    Ordnerart art;
    bool quelleDa;
    const char* erwartet;  // p1's codes afterwards
    const char* wie;
  };
  const Fall fälle[] = {
      {"changed code buttons, undone from their backup", Ordnerart::Rückgängig, true, "111111", "rückgängig gemacht"},
      {"a restore, taken over again", Ordnerart::Vollenden, true, "333333", "zu Ende geführt"},
  };
  const qint64 beendet = Beendeter_Prozess();
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QString rückweg, ziel;
    ASSERT_NO_FATAL_FAILURE(zwei_Sicherungen(rückweg, ziel));
    // Half-way: the first three months are what the step makes of them, the rest are not.
    eintragen(u'1');
    eintragen(u'3', f.art == Ordnerart::Vollenden && !f.quelleDa ? 6 : 3);
    Ordnerarbeit a;
    a.art = f.art;
    a.vorgang = f.art == Ordnerart::Rückgängig ? Vorgangsart::Gründe_ändern : Vorgangsart::Wiederherstellen;
    a.quelle = f.art == Ordnerart::Rückgängig ? rückweg : ziel;
    a.neueTabellen = true;
    a.programmsperre = true;
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
    if (!f.quelleDa) QFile::remove(a.quelle);
    schreiben(daten + QStringLiteral("Lockfile.txt"),
              Schrittsperre("Die Daten werden gerade ersetzt. Programmaufruf zurzeit nicht möglich|admin2"));
    for (const char* m : {"2602", "2605"})
      schreiben(daten + u'~' + QString::fromLatin1(m) + QStringLiteral(".vklock"), Dateisperre_Kennung(beendet));
    // The lock of a logbook no one writes again, left by a process killed while it
    // appended a line.
    const QString logbuchsperre = daten + QStringLiteral("Logs/~2512 Velkora.log.vklock");
    schreiben(logbuchsperre, Dateisperre_Kennung(beendet));
    // A temporary file the step's process left beside a month, and one of another.
    const QString liegengeblieben =
        daten + QStringLiteral("~2601 260310 Data.dat.") + Ordnerarbeit_lesen()->prozess + QStringLiteral(".x1.vktmp");
    const QString fremd = daten + QStringLiteral("~2601 260310 Data.dat.anderer.4711.x2.vktmp");
    // The same host and process id in another process namespace of this machine: a
    // live program's write, not the step's.
    const QString andererRaum = daten + QStringLiteral("~2601 260310 Data.dat.") +
                                Ordnerarbeit_lesen()->prozess.section(u'.', 0, 1) +
                                QStringLiteral(".0000000000.x3.vktmp");
    schreiben(liegengeblieben, "halb");
    schreiben(fremd, "halb");
    schreiben(andererRaum, "halb");

    ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
    EXPECT_EQ(codes(), QString::fromLatin1(f.erwartet));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    EXPECT_FALSE(QFile::exists(liegengeblieben));
    EXPECT_TRUE(QFile::exists(fremd));
    EXPECT_TRUE(QFile::exists(andererRaum));
    QFile::remove(fremd);
    QFile::remove(andererRaum);
    for (const char* m : {"2602", "2605"})
      EXPECT_FALSE(QFile::exists(daten + u'~' + QString::fromLatin1(m) + QStringLiteral(".vklock")));
    EXPECT_FALSE(QFile::exists(logbuchsperre));
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    ASSERT_TRUE(danach);
    EXPECT_EQ(danach->art, Ordnerart::Keine);
    const QString text = Vorgangsname(a.vorgang) +
                         QStringLiteral(
                             " wurde an einem Arbeitsplatz des Benutzers 'admin2' abgebrochen "
                             "und beim Programmstart ") +
                         QString::fromUtf8(f.wie) + u'.';
    EXPECT_TRUE(meldungen().contains(text)) << qPrintable(meldungen().join(u'|'));
    EXPECT_TRUE(admin_logbuch().contains(text));
    // The next start finds nothing left to do.
    ASSERT_TRUE(starten("tester"));
    EXPECT_FALSE(meldungen().join(u'|').contains(QStringLiteral("abgebrochen")));
  }
}

// A step whose backup is gone, damaged or no plain file cannot be finished or undone:
// the start says so and marks the record, its program lock goes so that an
// administrator can start, every save is refused with what to do, and only an
// administrator's restore of a whole backup goes past the record and ends it.
TEST_F(AbgebrocheneOrdnerarbeit, EinNichtAbschliessbarerVorgangWartetAufDasWiederherstellen) {
  struct Fall {
    const char* name;
    void (*beschädigen)(const QString& sicherung, const QString& anderswo);
    const char* grund;
  };
  const Fall fälle[] = {
      {"the backup removed", [](const QString& s, const QString&) { QFile::remove(s); }, "ist nicht vorhanden."},
      {"the backup damaged", [](const QString& s, const QString&) { schreiben(s, "kaputt\r\n"); }, "ist nicht lesbar."},
      {"the backup a link",
       [](const QString& s, const QString& anderswo) {
         QFile::rename(s, anderswo);
         QFile::link(anderswo, s);
       },
       "ist keine gewöhnliche Datei."},
      {"the backup a folder",
       [](const QString& s, const QString&) {
         QFile::remove(s);
         QDir().mkdir(s);
       },
       "ist keine gewöhnliche Datei."},
      {"the backup a FIFO",
       [](const QString& s, const QString&) {
         QFile::remove(s);
         ::mkfifo(QFile::encodeName(s).constData(), 0600);
       },
       "ist keine gewöhnliche Datei."},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QString rückweg, ganz;
    ASSERT_NO_FATAL_FAILURE(zwei_Sicherungen(rückweg, ganz));
    eintragen(u'2', 3);
    Ordnerarbeit a;
    a.art = Ordnerart::Rückgängig;
    a.vorgang = Vorgangsart::Gründe_ändern;
    a.quelle = rückweg;
    a.neueTabellen = true;
    ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
    schreiben(daten + QStringLiteral("Lockfile.txt"),
              Schrittsperre("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich|admin2"));
    f.beschädigen(rückweg, ordner() + QStringLiteral("anderswo.dat"));

    ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
    const QString gesagt = meldungen().join(u'|');
    EXPECT_TRUE(
        gesagt.contains(QStringLiteral("Das Ändern der An-/Abwesenheitsgründe wurde an einem Arbeitsplatz des "
                                       "Benutzers 'admin2' abgebrochen und konnte nicht abgeschlossen werden.")))
        << qPrintable(gesagt);
    EXPECT_TRUE(gesagt.contains(QString::fromUtf8(f.grund))) << qPrintable(gesagt);
    EXPECT_TRUE(gesagt.contains(kAdminHinweis)) << qPrintable(gesagt);
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    ASSERT_TRUE(Ordnerarbeit_lesen());
    EXPECT_TRUE(Ordnerarbeit_lesen()->unvollendbar);
    // Nothing of the half-done folder was touched.
    EXPECT_EQ(codes(), QStringLiteral("222333"));

    // Every later start is told, and a save is refused with what to do.
    ASSERT_TRUE(starten("tester"));
    EXPECT_TRUE(meldungen().join(u'|').contains(kAdminHinweis)) << qPrintable(meldungen().join(u'|'));
    ERWARTE_PROGRAMMENDE(Monatsdatei_speichern(kMonate[0], {QStringLiteral("A:p1:") + tage(QStringLiteral("9"))}));
    EXPECT_TRUE(meldungen().back().contains(QStringLiteral("Die Eingabe wurde nicht gespeichert.")))
        << qPrintable(meldungen().back());
    EXPECT_EQ(codes(), QStringLiteral("222333"));

    // Another step is refused; an administrator's restore of a whole backup ends it.
    ASSERT_TRUE(starten("admin2"));
    Ordnerschritt anderer;
    anderer.vorgang = Vorgangsart::Datenimport;
    anderer.art = Ordnerart::Vollenden;
    const auto übernehmen = [&](Ordnerkontext& k) {
      return k.beginnen(ganz) && Sicherung_übernehmen(ganz, k.monate()) == Übernahme::Ersetzt
                 ? Ordnerergebnis::Erledigt
                 : Ordnerergebnis::Unverändert;
    };
    EXPECT_EQ(Ordnerarbeit_ausführen(anderer, übernehmen), Ordnerergebnis::Abgelehnt);
    EXPECT_EQ(codes(), QStringLiteral("222333"));
    Ordnerschritt wiederherstellen = anderer;
    wiederherstellen.vorgang = Vorgangsart::Wiederherstellen;
    wiederherstellen.überUnvollendbar = true;
    EXPECT_EQ(Ordnerarbeit_ausführen(wiederherstellen, übernehmen), Ordnerergebnis::Erledigt);
    EXPECT_EQ(codes(), QStringLiteral("333333"));
    ASSERT_TRUE(Ordnerarbeit_lesen());
    EXPECT_EQ(Ordnerarbeit_lesen()->art, Ordnerart::Keine);
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    ASSERT_TRUE(starten("tester"));
    EXPECT_FALSE(meldungen().join(u'|').contains(QStringLiteral("abgebrochen")));
    QFile::remove(ordner() + QStringLiteral("anderswo.dat"));
    QDir().rmdir(rückweg);
    QFile::remove(rückweg);
  }
}

// A record of a deletion that never began (no program lock of its user stands, nothing
// noted as deleted) deletes nothing: the start clears it.
TEST_F(AbgebrocheneOrdnerarbeit, EineLoeschaufzeichnungOhneBeginnLoeschtNichts) {
  ASSERT_TRUE(starten("admin2"));
  eintragen(u'1');
  Ordnerarbeit a;
  a.art = Ordnerart::Löschen;
  a.vorgang = Vorgangsart::Alle_Daten_löschen;
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));

  ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
  EXPECT_EQ(codes(), QStringLiteral("111111"));
  const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
  EXPECT_TRUE(!danach || danach->art == Ordnerart::Keine);
}

// Every file below a folder (links not followed) with its bytes; a link as its target's
// name.
std::map<QString, QByteArray> Baum(const QString& wurzel) {
  std::map<QString, QByteArray> r;
  QDirIterator it(wurzel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pfad = it.next();
    const QFileInfo fi(pfad);
    if (fi.isSymLink())
      r[pfad] = "-> " + QFile::encodeName(fi.symLinkTarget());
    else if (fi.isFile()) {
      QFile f(pfad);
      r[pfad] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    } else {
      r[pfad] = "/";
    }
  }
  return r;
}

// The months, master files and backups of a data folder.
std::map<QString, QByteArray> Datenbestand(const QString& daten) {
  std::map<QString, QByteArray> r;
  for (const QString& unter : {QString(), QStringLiteral("Backups/")})
    for (const QString& name : QDir(daten + unter).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
      QFile f(daten + unter + name);
      r[unter + name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
  return r;
}

// A move's record as another workstation, or a hand, may have written it: the move to
// `ziel` of the identity `kennung`.
void Umzugsaufzeichnung_schreiben(const QString& daten, const QString& ziel, const QString& kennung, bool begonnen) {
  QByteArray r = "[VelkoraOrdnerarbeit]\r\n0\r\numzug\r\nDas Verschieben des Datenordners\r\n";
  r += QFile::encodeName(ziel) + "\r\nadmin2\r\n0\r\n0\r\n0\r\nanderer.4711\r\n" + kennung.toLatin1() + "\r\n\r\n" +
       (begonnen ? "begonnen" : "") + "\r\n";
  schreiben(daten + QStringLiteral("~Ordnerarbeit.vkstand"), r);
}

// A move's copy of the data folder into `ziel`: every file, or the months of 2026's
// first two months only.
void Kopie_anlegen(const QString& daten, const QString& ziel, bool ganz) {
  for (const Umzugsteil& t : Umzugsteile(daten, daten + QStringLiteral("Logs/"), ziel)) {
    QDir().mkpath(t.ziel);
    for (const QString& name : QDir(t.quelle).entryList({t.muster}, QDir::Files)) {
      if (!ganz && !(t.quelle == daten && (name.startsWith(u"2601") || name.startsWith(u"2602")))) continue;
      QFile::remove(t.ziel + name);
      ASSERT_TRUE(QFile::copy(t.quelle + name, t.ziel + name)) << qPrintable(name);
    }
  }
}

// A move record written by hand, or by a workstation that was killed, met by the next
// start of another user. The move's undo removes only what the move's own list names,
// in a folder whose list carries the record's identity; a target that is the data
// folder, lies in it or above it is refused when the record is read, by the folders'
// identities; a begun move removes the old data only when the target holds every file
// of its list; a target this workstation cannot reach leaves the old folder as it is.
TEST_F(AbgebrocheneOrdnerarbeit, EinUmzugNimmtNurSeineEigeneKopieZurueck) {
  enum class Ausgang {
    Zurück,        // the copy taken back, the record cleared, the folder stays
    Nichts,        // nothing removed in the target, the record cleared, the folder stays
    Abgelehnt,     // the record refused as it was read: nothing done
    Unvollendbar,  // begun, but the target does not hold the copy: nothing done
    Vollendet,     // the old data removed, the pointer file on the new folder
    Offen,         // begun, the target out of reach: nothing done, the record left unmarked
  };
  const QString kennung = QStringLiteral("umzug-4711");
  struct Fall {
    const char* name;
    bool begonnen;
    // Prepares the target and gives its path (ending in "/").
    std::function<QString()> ziel;
    Ausgang ausgang;
    const char* gesagt;  // part of what the start says
    const char* nichtGesagt = nullptr;
  };
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  const QString andere = ordner() + QStringLiteral("Andere/Data/");
  const auto liste = [&](const QString& ziel, const QString& k) {
    ASSERT_TRUE(Umzugsliste_schreiben(ziel, k, Umzugsteile(daten, daten + QStringLiteral("Logs/"), ziel)));
  };
  // The move's own list with only the lines `behalten` keeps (the heading and identity
  // stay): a list another hand cut short.
  const auto gekürzte_liste = [&](const std::function<bool(const QByteArray&)>& behalten) {
    liste(neu, kennung);
    QList<QByteArray> zeilen = lesen(Umzugsliste_Datei(neu)).split('\n');
    QByteArray r = zeilen.at(0) + '\n' + zeilen.at(1) + '\n';
    for (qsizetype i = 2; i < zeilen.size(); ++i)
      if (!zeilen.at(i).isEmpty() && behalten(zeilen.at(i))) r += zeilen.at(i) + '\n';
    schreiben(Umzugsliste_Datei(neu), r);
  };
  const Fall fälle[] = {
      {"its own half copy, with its list", false,
       [&] {
         liste(neu, kennung);
         Kopie_anlegen(daten, neu, false);
         // Not the move's: another size than the list says.
         schreiben(neu + QStringLiteral("Konfigdaten.dat"), "fremd");
         // The temporary file of a copy killed half-way.
         schreiben(neu + QStringLiteral("~Mitarbeiterdaten.dat.rechner.4711.x1.vktmp"), "halb");
         schreiben(neu + QStringLiteral("~~Umzug.vkliste.rechner.4711.x2.vktmp"), "halb");
         schreiben(ordner() + QStringLiteral("Neu/~Lies mich - Velkora.txt.rechner.4711.x3.vktmp"), "halb");
         schreiben(ordner() + QStringLiteral("Neu/Lies mich - Velkora.txt"), "\r\n");
         return neu;
       },
       Ausgang::Zurück, "abgebrochen und beim Programmstart rückgängig gemacht."},
      {"its list, nothing copied yet", false,
       [&] {
         liste(neu, kennung);
         return neu;
       },
       Ausgang::Zurück, "abgebrochen und beim Programmstart beendet.", "rückgängig"},
      {"its list's temporary file alone (the list's write killed)", false,
       [&] {
         QDir().mkpath(neu);
         schreiben(neu + QStringLiteral("~~Umzug.vkliste.rechner.4711.x2.vktmp"), "halb");
         return neu;
       },
       Ausgang::Nichts, "keine Liste der dorthin kopierten Dateien", "rückgängig"},
      {"another data folder with the readme beside it", false,
       [&] {
         Kopie_anlegen(daten, andere, true);
         schreiben(ordner() + QStringLiteral("Andere/Lies mich - Velkora.txt"), "\r\n");
         return andere;
       },
       Ausgang::Nichts, "keine Liste der dorthin kopierten Dateien", "rückgängig"},
      {"its list naming a file outside its folder", false,
       [&] {
         Kopie_anlegen(daten, andere, true);
         liste(neu, kennung);
         QFile l(Umzugsliste_Datei(neu));
         EXPECT_TRUE(l.open(QIODevice::Append));
         l.write(QByteArray::number(QFileInfo(andere + QStringLiteral("Konfigdaten.dat")).size()) +
                 "|../../Andere/Data/Konfigdaten.dat\r\n");
         return neu;
       },
       Ausgang::Nichts, "keine Liste der dorthin kopierten Dateien", "rückgängig"},
      {"another data folder with the list of another move", false,
       [&] {
         Kopie_anlegen(daten, andere, true);
         liste(andere, QStringLiteral("ein-anderer-umzug"));
         schreiben(ordner() + QStringLiteral("Andere/Lies mich - Velkora.txt"), "\r\n");
         return andere;
       },
       Ausgang::Nichts, "keine Liste der dorthin kopierten Dateien", "rückgängig"},
      {"a target this workstation cannot reach", false, [&] { return ordner() + QStringLiteral("Freigabe/Neu/Data/"); },
       Ausgang::Nichts, "' abgebrochen und beim Programmstart beendet. Der Ordner '", "rückgängig"},
      {"a target this workstation cannot reach, said so", false,
       [&] { return ordner() + QStringLiteral("Freigabe/Neu/Data/"); }, Ausgang::Nichts,
       " ist an diesem Arbeitsplatz nicht erreichbar; dort kann eine unvollständige Kopie der Daten verblieben sein."},
      {"the data folder itself", false, [&] { return daten; }, Ausgang::Abgelehnt, ", der der Datenordner selbst ist.",
       "rückgängig"},
      {"the data folder under another name (a link)", false,
       [&] {
         EXPECT_TRUE(QFile::link(daten.chopped(1), ordner() + QStringLiteral("Verweis")));
         return ordner() + QStringLiteral("Verweis/");
       },
       Ausgang::Abgelehnt, ", der der Datenordner selbst ist."},
      {"a folder in the data folder", false, [&] { return daten + QStringLiteral("Backups/"); }, Ausgang::Abgelehnt,
       ", der im Datenordner liegt."},
      {"a folder not there yet in the data folder", true, [&] { return daten + QStringLiteral("Neu/Data/"); },
       Ausgang::Abgelehnt, ", der im Datenordner liegt."},
      {"the folder above the data folder", false, [&] { return ordner() + QStringLiteral("Ablage/"); },
       Ausgang::Abgelehnt, ", der den Datenordner enthält."},
      {"a begun move to /", true, [&] { return QStringLiteral("/"); }, Ausgang::Abgelehnt,
       "nennt als neuen Datenordner '/', der den Datenordner enthält."},
      {"a begun move to a whole copy without its list", true,
       [&] {
         Kopie_anlegen(daten, neu, true);
         return neu;
       },
       Ausgang::Unvollendbar, "enthält nicht alle Dateien, die dorthin kopiert wurden."},
      {"a begun move whose copy lost a file", true,
       [&] {
         liste(neu, kennung);
         Kopie_anlegen(daten, neu, true);
         EXPECT_TRUE(QFile::remove(neu + QStringLiteral("Mitarbeiterdaten.dat")));
         return neu;
       },
       Ausgang::Unvollendbar, "enthält nicht alle Dateien, die dorthin kopiert wurden."},
      {"a begun move to a target this workstation cannot reach", true,
       [&] { return ordner() + QStringLiteral("Freigabe/Neu/Data/"); }, Ausgang::Offen,
       "Das Verschieben des Datenordners wurde an einem Arbeitsplatz des Benutzers 'admin2' abgebrochen. Die Daten "
       "liegen jetzt im Ordner '",
       "wiederherstellen"},
      {"a begun move with an empty list", true,
       [&] {
         Kopie_anlegen(daten, neu, true);
         gekürzte_liste([](const QByteArray&) { return false; });
         return neu;
       },
       Ausgang::Unvollendbar, "enthält nicht alle Dateien, die dorthin kopiert wurden."},
      {"a begun move whose list names one file", true,
       [&] {
         Kopie_anlegen(daten, neu, true);
         gekürzte_liste([](const QByteArray& z) { return z.contains("|Mitarbeiterdaten.dat"); });
         return neu;
       },
       Ausgang::Unvollendbar, "enthält nicht alle Dateien, die dorthin kopiert wurden."},
      {"a begun move whose list lacks a month", true,
       [&] {
         Kopie_anlegen(daten, neu, true);
         gekürzte_liste([](const QByteArray& z) { return !z.contains("|2603 "); });
         return neu;
       },
       Ausgang::Unvollendbar, "enthält nicht alle Dateien, die dorthin kopiert wurden."},
      {"a begun move with its list and the whole copy", true,
       [&] {
         liste(neu, kennung);
         Kopie_anlegen(daten, neu, true);
         return neu;
       },
       Ausgang::Vollendet, "zu Ende geführt. Der Datenordner ist jetzt '"},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    for (const char* o : {"Ablage", "Neu", "Andere", "Verweis", "Kanarien"}) {
      QFile::remove(ordner() + QString::fromLatin1(o));
      QDir(ordner() + QString::fromLatin1(o)).removeRecursively();
    }
    QFile::remove(ordner() + QStringLiteral("Programm/Velkora.dat"));
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    ASSERT_TRUE(starten("admin2"));
    eintragen(u'1');
    ASSERT_TRUE(Backup_erstellen(QStringLiteral("A")));
    const QString ziel = f.ziel();
    if (HasFatalFailure()) return;
    Umzugsaufzeichnung_schreiben(daten, ziel, kennung, f.begonnen);
    const std::map<QString, QByteArray> vorher = Datenbestand(daten);
    const std::map<QString, QByteArray> andereVorher = Baum(ordner() + QStringLiteral("Andere"));
    const std::map<QString, QByteArray> neuVorher = Baum(ordner() + QStringLiteral("Neu"));
    ASSERT_GT(vorher.size(), 10u);

    const bool weiter = starten("tester");
    const QString gesagt = meldungen().join(u'|');
    EXPECT_TRUE(gesagt.contains(QString::fromUtf8(f.gesagt))) << qPrintable(gesagt);
    if (f.nichtGesagt) {
      EXPECT_FALSE(gesagt.contains(QString::fromUtf8(f.nichtGesagt))) << qPrintable(gesagt);
    }
    // Another folder is never touched.
    EXPECT_EQ(Baum(ordner() + QStringLiteral("Andere")), andereVorher);
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    switch (f.ausgang) {
      case Ausgang::Zurück:
      case Ausgang::Nichts:
        EXPECT_TRUE(weiter) << qPrintable(gesagt);
        EXPECT_EQ(Datenbestand(daten), vorher);
        EXPECT_TRUE(danach && danach->art == Ordnerart::Keine);
        // The user and the administrator logbook read the same.
        EXPECT_TRUE(admin_logbuch().contains(QString::fromUtf8(f.gesagt)));
        break;
      case Ausgang::Abgelehnt:
        EXPECT_EQ(Datenbestand(daten), vorher);
        ASSERT_TRUE(danach);
        EXPECT_EQ(danach->art, Ordnerart::Unlesbar);
        EXPECT_EQ(Baum(ordner() + QStringLiteral("Neu")), neuVorher);
        break;
      case Ausgang::Unvollendbar:
        EXPECT_EQ(Datenbestand(daten), vorher);
        ASSERT_TRUE(danach);
        EXPECT_TRUE(danach->unvollendbar);
        EXPECT_EQ(Baum(ordner() + QStringLiteral("Neu")), neuVorher);
        break;
      case Ausgang::Offen: {
        // The start goes on to the main window; the record stays as it was, for a start
        // that reaches the new folder.
        EXPECT_TRUE(weiter) << qPrintable(gesagt);
        EXPECT_EQ(Datenbestand(daten), vorher);
        ASSERT_TRUE(danach);
        EXPECT_EQ(danach->art, Ordnerart::Umzug);
        EXPECT_TRUE(danach->begonnen);
        EXPECT_FALSE(danach->unvollendbar);
        EXPECT_TRUE(meldungen().contains(
            QStringLiteral("Das Verschieben des Datenordners wurde an einem Arbeitsplatz des Benutzers 'admin2' "
                           "abgebrochen. Die Daten liegen jetzt im Ordner '") +
            ordner() +
            QStringLiteral("Freigabe/Neu', der an diesem Arbeitsplatz nicht erreichbar ist. Bitte wählen Sie diesen "
                           "Ordner über 'Datei - Datenordner ändern' aus. Bis dahin kann an diesem Arbeitsplatz "
                           "nichts gespeichert werden.")))
            << qPrintable(gesagt);
        const QString zeiger = dekodierteZeilen(ordner() + QStringLiteral("Programm/Velkora.dat")).join(u'|');
        EXPECT_FALSE(zeiger.contains(QStringLiteral("Freigabe"))) << qPrintable(zeiger);
        break;
      }
      case Ausgang::Vollendet: {
        EXPECT_FALSE(weiter);
        // The old folder is gone, the new one holds every file, and the pointer file
        // names it.
        EXPECT_FALSE(QDir(daten).exists())
            << qPrintable(QDir(daten).entryList(QDir::AllEntries | QDir::Hidden).join(u','));
        EXPECT_EQ(Datenbestand(neu), vorher);
        EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu)));
        const QString zeiger = dekodierteZeilen(ordner() + QStringLiteral("Programm/Velkora.dat")).join(u'|');
        EXPECT_TRUE(zeiger.contains(ordner() + QStringLiteral("Neu"))) << qPrintable(zeiger);
        break;
      }
    }
    if (f.ausgang == Ausgang::Zurück || f.ausgang == Ausgang::Nichts) {
      // No temporary file of the move's list is left.
      EXPECT_TRUE(QDir(neu).entryList({QStringLiteral("~~Umzug.vkliste.*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    if (f.ausgang == Ausgang::Zurück) {
      // Only what the move's list names, with its size, went, and its temporary files,
      // the readme and the list last.
      for (const QString& name : QDir(neu).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_EQ(name, QStringLiteral("Konfigdaten.dat"));
      EXPECT_TRUE(
          QDir(ordner() + QStringLiteral("Neu")).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
      EXPECT_TRUE(QDir(neu).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
      // A copy taken back whole leaves no empty data folder behind.
      if (!QFile::exists(neu + QStringLiteral("Konfigdaten.dat"))) {
        EXPECT_FALSE(QDir(neu).exists());
      }
    }
  }
}

// The mover killed after its pointer file named the new folder, while it emptied the old
// one (part of the months gone, its record, program lock and a month lock left there):
// its next start, on the new folder, completes the move on the old one, says so and
// ends; the start after it opens the new folder, and nothing of the move is left. A
// list whose move had ended (killed before the list went) goes by itself, and so does
// the old folder, though the completion was killed while it held a logbook's lock there.
TEST_F(AbgebrocheneOrdnerarbeit, DerNaechsteStartImNeuenOrdnerVollendetDenUmzug) {
  const QString kennung = QStringLiteral("umzug-2711");
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  const qint64 beendet = Beendeter_Prozess();
  for (const int fall : {0, 1, 2}) {
    const bool erledigt = fall > 0;
    SCOPED_TRACE(fall == 2  ? "the move had ended, a logbook lock left in the old folder"
                 : erledigt ? "the move had ended"
                            : "killed while the old data went");
    for (const char* o : {"Ablage", "Neu"}) QDir(ordner() + QString::fromLatin1(o)).removeRecursively();
    ablage = QStringLiteral("Ablage");
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    const QString alt = daten;
    ASSERT_TRUE(starten("admin2"));
    eintragen(u'1');
    Kopie_anlegen(daten, neu, true);
    ASSERT_TRUE(Umzugsliste_schreiben(neu, kennung, Umzugsteile(daten, daten + QStringLiteral("Logs/"), neu), true));
    const std::map<QString, QByteArray> kopie = Datenbestand(neu);
    if (erledigt) {
      ASSERT_TRUE(QDir(alt).removeRecursively());
      if (fall == 2) {
        ASSERT_TRUE(QDir().mkpath(alt + QStringLiteral("Logs")));
        schreiben(alt + QStringLiteral("Logs/~2604 Velkora.log.vklock"), Dateisperre_Kennung(beendet));
      }
    } else {
      Umzugsaufzeichnung_schreiben(daten, neu, kennung, true);
      schreiben(daten + QStringLiteral("Lockfile.txt"),
                Schrittsperre("Der Datenordner wird gerade verschoben. Programmaufruf zurzeit nicht möglich|admin2"));
      for (const QString& name :
           QDir(daten).entryList({QStringLiteral("2601*Data.dat"), QStringLiteral("2602*Data.dat")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(daten + name));
    }

    ablage = QStringLiteral("Neu");
    daten = neu;
    const bool weiter = starten("admin2");
    const QString gesagt = meldungen().join(u'|');
    EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu)));
    EXPECT_FALSE(QDir(alt).exists()) << qPrintable(
        QDir(alt).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u','));
    if (erledigt) {
      EXPECT_TRUE(weiter) << qPrintable(gesagt);
    } else {
      EXPECT_FALSE(weiter);
      EXPECT_EQ(Datenbestand(neu), kopie);
      EXPECT_TRUE(gesagt.contains(
          QStringLiteral("Das Verschieben des Datenordners wurde an einem Arbeitsplatz des Benutzers 'admin2' "
                         "abgebrochen und beim Programmstart zu Ende geführt. Der Datenordner ist jetzt '") +
          ordner() + QStringLiteral("Neu'.")))
          << qPrintable(gesagt);
      EXPECT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
    }
  }
  ablage = QStringLiteral("Ablage");
}

// A move killed while it removed the old data, met by a start at a workstation that
// cannot reach the new folder (renamed away here), at three points of the removal: that
// start writes nothing into the old folder (no month, master file, default file or
// backup, no repair), leaves the record as the move left it and no lock of its own, and
// sends the user to the new folder; a save there is refused with that text and leaves the
// program running. Once the new folder is back, and after work was saved there (a newer
// month version, a logbook grown, an old backup gone), the next start on the old folder
// completes the move, and that work stands.
TEST_F(AbgebrocheneOrdnerarbeit, EinUmzugInEinenUnerreichbarenOrdnerSchreibtNichtsInDenAlten) {
  const QString kennung = QStringLiteral("umzug-3711");
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  const QString weg = ordner() + QStringLiteral("Weg");
  struct Fall {
    const char* name;
    QStringList entfernt;  // what the move had removed from the old folder
    bool weiter;           // whether the start goes on to the main window
  };
  const Fall fälle[] = {
      {"two months gone", {QStringLiteral("2601*Data.dat"), QStringLiteral("2602*Data.dat")}, true},
      {"every month gone", {QStringLiteral("*Data.dat")}, true},
      {"every month and the master files gone",
       {QStringLiteral("*Data.dat"), QStringLiteral("Konfigdaten.dat"), QStringLiteral("Mitarbeiterdaten.dat")},
       false},
  };
  const QString offen = QStringLiteral(
      "Das Verschieben des Datenordners wurde an einem Arbeitsplatz des Benutzers 'admin2' "
      "abgebrochen. ");
  const QString wählen = QStringLiteral("Die Daten liegen jetzt im Ordner '") + ordner() +
                         QStringLiteral(
                             "Neu', der an diesem Arbeitsplatz nicht erreichbar ist. Bitte wählen Sie "
                             "diesen Ordner über 'Datei - Datenordner ändern' aus.");
  // The old folder as far as this workstation may touch it: everything but its logbooks,
  // users' settings and the move's program lock (which the start lifts).
  const auto bestand = [&] {
    std::map<QString, QByteArray> r = Baum(daten);
    std::erase_if(r, [&](const auto& e) {
      return e.first.startsWith(daten + QStringLiteral("Logs")) ||
             e.first.startsWith(daten + QStringLiteral("IniFiles")) ||
             e.first == daten + QStringLiteral("Lockfile.txt");
    });
    return r;
  };
  // The paths in which two such states differ.
  const auto unterschiede = [](const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b) {
    QStringList r;
    for (const auto& [pfad, inhalt] : a)
      if (!b.contains(pfad) || b.at(pfad) != inhalt) r << pfad;
    for (const auto& e : b)
      if (!a.contains(e.first)) r << e.first;
    return r;
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    for (const char* o : {"Ablage", "Neu", "Weg"}) QDir(ordner() + QString::fromLatin1(o)).removeRecursively();
    QFile::remove(ordner() + QStringLiteral("Programm/Velkora.dat"));
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    const QString alt = daten;
    ASSERT_TRUE(starten("admin2"));
    eintragen(u'1');
    Kopie_anlegen(daten, neu, true);
    ASSERT_TRUE(Umzugsliste_schreiben(neu, kennung, Umzugsteile(daten, daten + QStringLiteral("Logs/"), neu), true));
    Umzugsaufzeichnung_schreiben(daten, neu, kennung, true);
    schreiben(daten + QStringLiteral("Lockfile.txt"),
              Schrittsperre("Der Datenordner wird gerade verschoben. Programmaufruf zurzeit nicht möglich|admin2"));
    for (const QString& name : QDir(daten).entryList(f.entfernt, QDir::Files)) ASSERT_TRUE(QFile::remove(daten + name));
    ASSERT_TRUE(QDir().rename(ordner() + QStringLiteral("Neu"), weg));
    const std::map<QString, QByteArray> vorher = bestand();

    // On a day of its own: a start that may write makes its day's backup.
    const bool weiter = starten("tester", 11);
    const QString gesagt = meldungen().join(u'|');
    EXPECT_EQ(weiter, f.weiter) << qPrintable(gesagt);
    EXPECT_FALSE(gesagt.contains(QStringLiteral("wiederherstell"))) << qPrintable(gesagt);
    if (f.weiter) {
      EXPECT_TRUE(meldungen().contains(
          offen + wählen + QStringLiteral(" Bis dahin kann an diesem Arbeitsplatz nichts gespeichert werden.")))
          << qPrintable(gesagt);
    } else {
      EXPECT_TRUE(gesagt.contains(offen.trimmed() + QStringLiteral("\r\r") + wählen.chopped(1) +
                                  QStringLiteral(".\r\rDas Programm wird beendet.")))
          << qPrintable(gesagt);
    }
    EXPECT_EQ(unterschiede(bestand(), vorher), QStringList());
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    if (f.weiter) {
      // A save and a dialog's OK are refused with where the data are, and the program
      // goes on.
      skript->protokoll.clear();
      bool gespeichert = true;
      EXPECT_NO_THROW(gespeichert = Monatsdatei_speichern(kMonate[2], {QStringLiteral("A:p1:") + tage(u"5"_qs)}));
      EXPECT_FALSE(gespeichert);
      EXPECT_EQ(meldungen(), QStringList{offen + QStringLiteral("Die Eingabe wurde nicht gespeichert.\r\r") + wählen});
      EXPECT_EQ(Ordnerarbeit_sperrt_Stammdaten(),
                offen + QStringLiteral("Die Änderung wurde nicht gespeichert.\r\r") + wählen);
      EXPECT_EQ(unterschiede(bestand(), vorher), QStringList());
    }

    // The new folder back, and work saved in it meanwhile.
    ASSERT_TRUE(QDir().rename(weg, ordner() + QStringLiteral("Neu")));
    zustand::alleZurücksetzen();
    gDatenordner = neu;
    gLogordner = neu + QStringLiteral("Logs/");
    gSicherungsordner = neu + QStringLiteral("Backups/");
    gHeute = QDate(2026, 3, 12);
    gHeuteText = QStringLiteral("260312");
    ASSERT_TRUE(Monatsdatei_speichern(kMonate[2], {QStringLiteral("A:p1:") + tage(u"7"_qs)}));
    QFile log(neu + QStringLiteral("Logs/2603 Velkora.log"));
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write("mehr\r\n");
    log.close();
    for (const QString& name : QDir(neu + QStringLiteral("Backups/")).entryList({QStringLiteral("*.dat")}, QDir::Files))
      ASSERT_TRUE(QFile::remove(neu + QStringLiteral("Backups/") + name));
    const std::map<QString, QByteArray> gearbeitet = Datenbestand(neu);

    daten = alt;
    EXPECT_FALSE(starten("tester", 13));
    const QString danach = meldungen().join(u'|');
    EXPECT_TRUE(danach.contains(QStringLiteral("abgebrochen und beim Programmstart zu Ende geführt. Der Datenordner "
                                               "ist jetzt '") +
                                ordner() + QStringLiteral("Neu'.")))
        << qPrintable(danach);
    EXPECT_FALSE(QDir(alt).exists());
    EXPECT_FALSE(QFile::exists(Umzugsliste_Datei(neu)));
    EXPECT_EQ(unterschiede(Datenbestand(neu), gearbeitet), QStringList());
    daten = neu;
    EXPECT_EQ(codes(), QStringLiteral("117111"));
  }
}

// A link put in the place of a subfolder (Backups, Logs, IniFiles) or of a file, by a
// member of the group, pointing to files elsewhere: deleting all data, a move's removal
// of the old data (its completion at the next start) and a move's undo (of its copy in
// the new folder) delete nothing through it. The link of a subfolder stays and is
// reported by its path; the files elsewhere stay as they were.
TEST_F(AbgebrocheneOrdnerarbeit, KeinLoeschenDurchEinenVerweis) {
  enum class Arbeit { AllesLöschen, UmzugVollenden, UmzugZurücknehmen };
  struct Stelle {
    const char* name;
    QString unter;   // the subfolder ("" for the data folder itself)
    QString datei;   // a file's link; empty: the subfolder is the link
    QString ersatz;  // the canary's own file when the place holds none of its kind
  };
  const Stelle stellen[] = {
      {"Backups", QStringLiteral("Backups"), QString(), QStringLiteral("Kanarie.dat")},
      {"Logs", QStringLiteral("Logs"), QString(), QStringLiteral("2501 Velkora.log")},
      {"IniFiles", QStringLiteral("IniFiles"), QString(), QStringLiteral("kanarie.ini")},
      {"a backup's name", QStringLiteral("Backups"), QStringLiteral("*"), QString()},
      {"a master file's name", QString(), QStringLiteral("Feiertage.dat"), QString()},
  };
  const QString kennung = QStringLiteral("umzug-0815");
  const QString neu = ordner() + QStringLiteral("Neu/Data/");
  const QString kanarien = ordner() + QStringLiteral("Kanarien/");
  for (const Arbeit arbeit : {Arbeit::AllesLöschen, Arbeit::UmzugVollenden, Arbeit::UmzugZurücknehmen}) {
    for (const Stelle& st : stellen) {
      // The start reads the master files of its folder: no link there before it.
      if (arbeit == Arbeit::UmzugVollenden && st.unter.isEmpty()) continue;
      SCOPED_TRACE(std::string(arbeit == Arbeit::AllesLöschen     ? "deleting all data"
                               : arbeit == Arbeit::UmzugVollenden ? "a move's removal of the old data"
                                                                  : "a move's undo") +
                   ", a link at " + st.name);
      for (const char* o : {"Ablage", "Neu", "Kanarien"}) QDir(ordner() + QString::fromLatin1(o)).removeRecursively();
      daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
      ASSERT_TRUE(starten("admin2"));
      eintragen(u'1');
      ASSERT_TRUE(Backup_erstellen(QStringLiteral("A")));
      schreiben(daten + QStringLiteral("IniFiles/kanarie.ini"), "[x]\r\n");
      if (arbeit != Arbeit::AllesLöschen) {
        ASSERT_TRUE(Umzugsliste_schreiben(neu, kennung, Umzugsteile(daten, daten + QStringLiteral("Logs/"), neu)));
        Kopie_anlegen(daten, neu, true);
        Umzugsaufzeichnung_schreiben(daten, neu, kennung, arbeit == Arbeit::UmzugVollenden);
      }
      // The folder the link is put in: the new one for the undo, else the data folder.
      const QString f = (arbeit == Arbeit::UmzugZurücknehmen ? neu : daten) + st.unter +
                        (st.unter.isEmpty() ? QString() : QStringLiteral("/"));
      QString verweis;
      if (st.datei.isEmpty()) {
        // A folder elsewhere with files of the names and sizes the folder holds (those
        // the move's list names). The logbook of this month stays out: this start writes
        // into it through the link.
        const QString k = kanarien + st.unter + u'/';
        QDir().mkpath(k);
        for (const QString& name : QDir(f).entryList(QDir::Files)) {
          if (arbeit == Arbeit::UmzugZurücknehmen || !name.startsWith(u"2603")) {
            ASSERT_TRUE(QFile::copy(f + name, k + name));
          }
        }
        schreiben(k + st.ersatz, "kanarie");
        ASSERT_TRUE(QDir(f).removeRecursively());
        verweis = f.chopped(1);
        ASSERT_TRUE(QFile::link(k.chopped(1), verweis));
      } else {
        const QString name =
            st.datei == u"*" ? QDir(f).entryList({QStringLiteral("*.dat")}, QDir::Files).value(0) : st.datei;
        ASSERT_FALSE(name.isEmpty());
        QDir().mkpath(kanarien);
        ASSERT_TRUE(QFile::copy(f + name, kanarien + name));
        ASSERT_TRUE(QFile::remove(f + name));
        ASSERT_TRUE(QFile::link(kanarien + name, f + name));
      }
      const std::map<QString, QByteArray> vorher = Baum(kanarien);
      ASSERT_FALSE(vorher.empty());

      switch (arbeit) {
        case Arbeit::AllesLöschen:
          skript->antworte(dialoge::kJa);
          skript->antworte(dialoge::kJa);
          EXPECT_THROW(Datenverzeichnis_löschen(true), ProgrammBeendet);
          EXPECT_TRUE(QDir(daten).entryList({QStringLiteral("*Data.dat")}, QDir::Files).isEmpty());
          break;
        case Arbeit::UmzugVollenden:
          EXPECT_FALSE(starten("tester"));
          EXPECT_TRUE(meldungen().join(u'|').contains(QStringLiteral("zu Ende geführt")))
              << qPrintable(meldungen().join(u'|'));
          EXPECT_TRUE(QDir(daten).entryList({QStringLiteral("*Data.dat")}, QDir::Files).isEmpty());
          break;
        case Arbeit::UmzugZurücknehmen:
          EXPECT_TRUE(starten("tester"));
          EXPECT_TRUE(meldungen().join(u'|').contains(QStringLiteral("rückgängig gemacht")))
              << qPrintable(meldungen().join(u'|'));
          EXPECT_TRUE(QDir(neu).entryList({QStringLiteral("*Data.dat")}, QDir::Files).isEmpty());
          break;
      }
      // The files elsewhere are as they were.
      const std::map<QString, QByteArray> nachher = Baum(kanarien);
      for (const auto& [pfad, inhalt] : vorher) {
        const auto n = nachher.find(pfad);
        ASSERT_TRUE(n != nachher.end()) << qPrintable(pfad);
        EXPECT_EQ(n->second, inhalt) << qPrintable(pfad);
      }
      if (!verweis.isEmpty()) {
        // The link stays, and the user is told where it is.
        EXPECT_TRUE(QFileInfo(verweis).isSymLink());
        EXPECT_TRUE(meldungen().join(u'|').contains(QStringLiteral("Der Ordner '") + verweis +
                                                    QStringLiteral("' ist ein Verweis und wurde nicht gelöscht.")))
            << qPrintable(meldungen().join(u'|'));
      }
    }
  }
}

// Deleting all data killed after some of the months were gone: the next start deletes
// the rest instead of writing empty months over the gaps, and ends saying so.
TEST_F(AbgebrocheneOrdnerarbeit, EinAbgebrochenesLoeschenWirdZuEndeGefuehrt) {
  ASSERT_TRUE(starten("admin2"));
  eintragen(u'1');
  Ordnerarbeit a;
  a.art = Ordnerart::Löschen;
  a.vorgang = Vorgangsart::Alle_Daten_löschen;
  a.programmsperre = true;
  ASSERT_TRUE(Unter_Monatssperren([&] { return Ordnerarbeit_beginnen(a); }));
  for (const QString& name :
       QDir(daten).entryList({QStringLiteral("2601*Data.dat"), QStringLiteral("2602*Data.dat")}, QDir::Files))
    ASSERT_TRUE(QFile::remove(daten + name));
  schreiben(daten + QStringLiteral("Lockfile.txt"),
            Schrittsperre("Die Daten werden gerade gelöscht. Programmaufruf zurzeit nicht möglich|admin2"));

  EXPECT_FALSE(starten("tester"));
  EXPECT_TRUE(QDir(daten).entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty());
  EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
  ASSERT_FALSE(meldungen().isEmpty());
  EXPECT_EQ(meldungen().back().toStdString(),
            QStringLiteral("Das Löschen aller Daten wurde an einem Arbeitsplatz des Benutzers 'admin2' abgebrochen und "
                           "beim Programmstart zu Ende geführt.\r\rDas Programm wird beendet.")
                .toStdString());
}

// Anybody who shares the folder can put a pipe or a folder at a lock's name: the start
// of any user beside a killed step neither hangs nor takes the step for one at work. It
// completes the step; a folder is renamed aside with what it holds, and the user reads
// where it went.
TEST_F(AbgebrocheneOrdnerarbeit, NichtsAmNamenEinerSperreHaeltDenAbschlussAuf) {
  const struct {
    const char* fall;
    bool ordner;
  } arten[] = {{"a pipe", false}, {"a folder with something in it", true}};
  for (const char* name : {"~Ordnerarbeit.vklock", "~2603.vklock"})
    for (const auto& art : arten) {
      SCOPED_TRACE(testing::Message() << art.fall << " at " << name);
      ASSERT_TRUE(QDir(ordner() + QStringLiteral("Ablage")).removeRecursively());
      daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
      ASSERT_TRUE(starten("admin2"));
      eintragen(u'1');
      ASSERT_NO_FATAL_FAILURE(Begonnenes_Loeschen_hinterlassen(false));
      const QString pfad = daten + QString::fromLatin1(name);
      if (art.ordner) {
        ASSERT_TRUE(QDir().mkdir(pfad));
        schreiben(pfad + QStringLiteral("/behalten.txt"), "behalten");
      } else {
        Pipe_anlegen(pfad);
      }

      EXPECT_FALSE(Hängt_an_Pipe(pfad, [&] { EXPECT_FALSE(starten("tester")); }));
      EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
      ASSERT_FALSE(meldungen().isEmpty());
      EXPECT_EQ(meldungen().back().toStdString(),
                QStringLiteral("Das Löschen aller Daten wurde an einem Arbeitsplatz des Benutzers 'admin2' abgebrochen "
                               "und beim Programmstart zu Ende geführt.\r\rDas Programm wird beendet.")
                    .toStdString());
      const QStringList beiseite = QDir(daten).entryList({QString::fromLatin1(name) + QStringLiteral(".beiseite-*")},
                                                         QDir::AllEntries | QDir::Hidden | QDir::System);
      if (!art.ordner) {
        EXPECT_TRUE(beiseite.isEmpty());
        continue;
      }
      ASSERT_EQ(beiseite.size(), 1);
      EXPECT_EQ(lesen(daten + beiseite[0] + QStringLiteral("/behalten.txt")), QByteArray("behalten"));
      EXPECT_TRUE(
          meldungen().contains(QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                               QStringLiteral(" ist keine gewöhnliche Datei. Sie wurde nicht gelöscht, sondern in ") +
                               ShowPfad(daten + beiseite[0], 100) + QStringLiteral(" umbenannt.")))
          << qPrintable(meldungen().join(u'|'));
    }
}

// Deleting all data killed after its last month file went (or with the master files
// gone too): no month is left to lock, and the start that completes it still rewrites
// the record under the step's guard, deletes the rest and ends saying so. A start after
// that opens the empty folder.
TEST_F(AbgebrocheneOrdnerarbeit, EinLoeschenOhneMonatsdateienWirdZuEndeGefuehrt) {
  for (const bool stammdaten : {false, true}) {
    SCOPED_TRACE(stammdaten ? "ohne Stammdateien" : "ohne Monatsdateien");
    ASSERT_TRUE(QDir(ordner() + QStringLiteral("Ablage")).removeRecursively());
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    ASSERT_TRUE(starten("admin2"));
    eintragen(u'1');
    ASSERT_NO_FATAL_FAILURE(Begonnenes_Loeschen_hinterlassen(true));
    for (const QString& name :
         QDir(daten).entryList({stammdaten ? QStringLiteral("*.dat") : QStringLiteral("*Data.dat")}, QDir::Files))
      ASSERT_TRUE(QFile::remove(daten + name));
    schreiben(daten + QStringLiteral("Lockfile.txt"),
              Schrittsperre("Die Daten werden gerade gelöscht. Programmaufruf zurzeit nicht möglich|admin2"));

    EXPECT_FALSE(starten("tester"));
    EXPECT_TRUE(QDir(daten).entryList({QStringLiteral("*.dat")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(Ordnerarbeit_Datei()));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("~Ordnerarbeit.vkneu")));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    ASSERT_FALSE(meldungen().isEmpty());
    EXPECT_EQ(meldungen().back().toStdString(),
              QStringLiteral("Das Löschen aller Daten wurde an einem Arbeitsplatz des Benutzers 'admin2' abgebrochen "
                             "und beim Programmstart zu Ende geführt.\r\rDas Programm wird beendet.")
                  .toStdString());
    EXPECT_TRUE(starten("admin2")) << qPrintable(meldungen().join(u'|'));
  }
}

// A start completing a deletion of all data that stalls before it comes to the backups,
// while another start takes its locks over and makes its start backup: once it goes on,
// it finds its locks lost at the first backup and deletes none, though it completes the
// step before it set up the backup folder for itself.
TEST_F(AbgebrocheneOrdnerarbeit, EinUebernommenesLoeschenEntferntKeinBackup) {
  ASSERT_TRUE(starten("admin2"));
  eintragen(u'1');
  ASSERT_NO_FATAL_FAILURE(Begonnenes_Loeschen_hinterlassen(true));
  schreiben(daten + QStringLiteral("Lockfile.txt"),
            Schrittsperre("Die Daten werden gerade gelöscht. Programmaufruf zurzeit nicht möglich|admin2"));
  const QString sicherungen = daten + QStringLiteral("Backups/");
  schreiben(sicherungen + QStringLiteral("260309 090000 T.dat"), "frühere Sicherung\r\n");
  const QString neue = sicherungen + QStringLiteral("260310 091500 M.dat");
  // The completion comes to this user's settings right before the backups: the other
  // start takes over there, and its backup is among those the completion then lists.
  schreiben(daten + QStringLiteral("IniFiles/andere.ini"), "[Velkora]\r\n");

  bool übernommen = false;
  vorDerWache = [&](const QString& pfad) {
    if (übernommen || !pfad.startsWith(daten + QStringLiteral("IniFiles/"))) return;
    übernommen = true;
    // Another start takes every lock of the step over and makes its start backup.
    for (const QString& s : QDir(daten).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden))
      schreiben(daten + s, kFremdeSperre);
    schreiben(neue, "Sicherung des anderen\r\n");
  };
  const QStringList vorher = QDir(sicherungen).entryList({QStringLiteral("*.dat")}, QDir::Files);
  EXPECT_FALSE(starten("tester"));
  vorDerWache = nullptr;
  ASSERT_TRUE(übernommen);
  EXPECT_EQ(lesen(neue), QByteArray("Sicherung des anderen\r\n"));
  for (const QString& name : vorher) EXPECT_TRUE(QFile::exists(sicherungen + name)) << qPrintable(name);
}

// A record write killed half-way in a folder whose data went (a deletion of all data
// that had not begun): the start removes its scratch file under the record's lock and
// sets the empty folder up.
TEST_F(AbgebrocheneOrdnerarbeit, DerRestEinesAufzeichnensOhneMonatsdateienGeht) {
  ASSERT_TRUE(starten("admin2"));
  for (const QString& name : QDir(daten).entryList({QStringLiteral("*.dat")}, QDir::Files))
    ASSERT_TRUE(QFile::remove(daten + name));
  const QString rest = daten + QStringLiteral("~Ordnerarbeit.vkneu");
  schreiben(rest, "[VelkoraOrdnerarbeit]\r\n0\r\nzur");
  ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
  EXPECT_FALSE(QFile::exists(rest));
}

}  // namespace

namespace {

// A record write killed half-way leaves its scratch file and no record: the step had not
// begun. The next start removes the file once no step holds the months.
TEST_F(AbgebrocheneOrdnerarbeit, DerRestEinesAbgebrochenenAufzeichnensGeht) {
  ASSERT_TRUE(starten("admin2"));
  const QString rest = daten + QStringLiteral("~Ordnerarbeit.vkneu");
  schreiben(rest, "[VelkoraOrdnerarbeit]\r\n0\r\nzur");
  ASSERT_TRUE(starten("tester"));
  EXPECT_FALSE(QFile::exists(rest));
  EXPECT_FALSE(meldungen().join(u'|').contains(QStringLiteral("abgebrochen")));
}

}  // namespace

namespace {

// Past any record the start cannot act on, an administrator starts and restores a whole
// backup: a record cut short, empty, naming its source outside "Backups/", with a step
// name that is none of the program's, or a folder in its place. The step's program lock
// (it carries an identity no readable record names) goes at the first start, so every
// user starts and is told what to do; every save is refused; the administrator's
// restore goes past the record, a folder in its place renamed aside and reported, never
// deleted.
TEST_F(AbgebrocheneOrdnerarbeit, EinAdministratorKommtAnJederUnlesbarenAufzeichnungVorbei) {
  const auto aufzeichnung = [](const QByteArray& vorgang, const QByteArray& quelle) {
    return "[VelkoraOrdnerarbeit]\r\n7\r\nzurueck\r\n" + vorgang + "\r\n" + quelle +
           "\r\nadmin2\r\n1\r\n0\r\n1\r\nrechner.4711\r\n6f1c2a9e-0000-4000-8000-000000000007\r\n\r\n\r\n";
  };
  const QByteArray vorgang = "Das \xC4ndern der An-/Abwesenheitsgr\xFCnde";
  struct Fall {
    const char* name;
    QByteArray aufzeichnung;  // none: a folder in its place
    const char* schaden;
  };
  const QByteArray gut = aufzeichnung(vorgang, "Backups/260310 090000 A.dat");
  const Fall fälle[] = {
      {"cut short", gut.left(gut.size() / 2), "ist unvollständig"},
      {"empty", QByteArray(""), "ist leer"},
      {"its source outside the backups", aufzeichnung(vorgang, "/mnt/anders/Data/Backups/260310 090000 A.dat"),
       "nicht im Ordner 'Backups'"},
      {"a step name of no step of the program",
       aufzeichnung("Das \xC3\x84ndern der An-/Abwesenheitsgr\xC3\xBCnde", "Backups/260310 090000 A.dat"),
       "ist beschädigt"},
      {"a folder in its place", QByteArray(), "ist keine gewöhnliche Datei"},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QString rückweg, ganz;
    ASSERT_NO_FATAL_FAILURE(zwei_Sicherungen(rückweg, ganz));
    eintragen(u'2', 3);
    const QString datei = Ordnerarbeit_Datei();
    if (f.aufzeichnung.isNull()) {
      ASSERT_TRUE(QDir().mkpath(datei + QStringLiteral("/darin")));
      schreiben(datei + QStringLiteral("/darin/etwas.txt"), "bleibt\r\n");
    } else {
      schreiben(datei, f.aufzeichnung);
    }
    schreiben(daten + QStringLiteral("Lockfile.txt"),
              "Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xF6glich|admin2\r\n\r\n\r\n"
              "6f1c2a9e-0000-4000-8000-000000000007\r\n");

    // Another user starts: the lock went, the record stays, what to do is said.
    ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("Lockfile.txt")));
    const QString gesagt = meldungen().join(u'|');
    EXPECT_TRUE(gesagt.contains(QString::fromUtf8(f.schaden))) << qPrintable(gesagt);
    EXPECT_TRUE(gesagt.contains(kAdminHinweis)) << qPrintable(gesagt);
    ERWARTE_PROGRAMMENDE(Monatsdatei_speichern(kMonate[0], {QStringLiteral("A:p1:") + tage(QStringLiteral("9"))}));
    EXPECT_EQ(codes(), QStringLiteral("222333"));

    // The administrator's restore of a whole backup ends it.
    ASSERT_TRUE(starten("admin2")) << qPrintable(meldungen().join(u'|'));
    Ordnerschritt wiederherstellen;
    wiederherstellen.vorgang = Vorgangsart::Wiederherstellen;
    wiederherstellen.art = Ordnerart::Vollenden;
    wiederherstellen.überUnvollendbar = true;
    EXPECT_EQ(Ordnerarbeit_ausführen(wiederherstellen,
                                     [&](Ordnerkontext& k) {
                                       return k.beginnen(ganz) &&
                                                      Sicherung_übernehmen(ganz, k.monate()) == Übernahme::Ersetzt
                                                  ? Ordnerergebnis::Erledigt
                                                  : Ordnerergebnis::Unverändert;
                                     }),
              Ordnerergebnis::Erledigt)
        << qPrintable(meldungen().join(u'|'));
    EXPECT_EQ(codes(), QStringLiteral("333333"));
    ASSERT_TRUE(Ordnerarbeit_lesen());
    EXPECT_EQ(Ordnerarbeit_lesen()->art, Ordnerart::Keine);
    if (f.aufzeichnung.isNull()) {
      const QStringList beiseite =
          QDir(daten).entryList({QStringLiteral("~Ordnerarbeit.vkstand.beiseite-*")}, QDir::Dirs | QDir::Hidden);
      ASSERT_EQ(beiseite.size(), 1);
      EXPECT_EQ(lesen(daten + beiseite.first() + QStringLiteral("/darin/etwas.txt")), QByteArray("bleibt\r\n"));
      EXPECT_TRUE(meldungen().join(u'|').contains(beiseite.first())) << qPrintable(meldungen().join(u'|'));
    }
    ASSERT_TRUE(starten("tester"));
    EXPECT_FALSE(meldungen().join(u'|').contains(QStringLiteral("Datenordner wiederherstellen")));
  }
}

// A step left waiting by an earlier program, whose record named its backup by the path
// under which that workstation reached the share: a start under another path completes
// it from the backup of that name in this folder's "Backups/". Its program lock, which
// carries no step identity, stays as an administrator's would, for its user to lift.
TEST_F(AbgebrocheneOrdnerarbeit, EinWartenderSchrittEinerFrueherenFassung) {
  QString rückweg, ganz;
  ASSERT_NO_FATAL_FAILURE(zwei_Sicherungen(rückweg, ganz));
  eintragen(u'2', 3);
  schreiben(Ordnerarbeit_Datei(),
            "[VelkoraOrdnerarbeit]\r\n0\r\nzurueck\r\nDas \xC4ndern der An-/Abwesenheitsgr\xFCnde\r\n"
            "/mnt/anderer Weg/Data/Backups/" +
                QFile::encodeName(QFileInfo(rückweg).fileName()) + "\r\nadmin2\r\n1\r\n0\r\n1\r\nrechner.4711\r\n");
  const QByteArray sperre = "Wegen Wartungsarbeiten Programmaufruf zurzeit nicht m\xF6glich|admin2\r\n";
  schreiben(daten + QStringLiteral("Lockfile.txt"), sperre);

  ASSERT_TRUE(starten("admin2")) << qPrintable(meldungen().join(u'|'));
  EXPECT_EQ(codes(), QStringLiteral("111111"));
  EXPECT_TRUE(meldungen().join(u'|').contains(QStringLiteral("abgebrochen und beim Programmstart rückgängig gemacht.")))
      << qPrintable(meldungen().join(u'|'));
  ASSERT_TRUE(Ordnerarbeit_lesen());
  EXPECT_EQ(Ordnerarbeit_lesen()->art, Ordnerart::Keine);
  EXPECT_EQ(lesen(daten + QStringLiteral("Lockfile.txt")), sperre);
}

// After it completed a waiting step, the start says who still bars the start: a program
// lock that carries no step identity stays (it cannot be told from an administrator's),
// and its owner alone can lift it. Every other user is told so before the lock's own
// notice ends the program; the step's own lock goes with the step and is not spoken of.
TEST_F(AbgebrocheneOrdnerarbeit, NachDemSchrittWirdGesagtWerDenProgrammaufrufNochSperrt) {
  const QString kennung = QStringLiteral("6f1c2a9e-0000-4000-8000-000000000011");
  const QString gesperrt = QStringLiteral(
      "abgebrochen und beim Programmstart rückgängig gemacht. Der Programmaufruf ist noch durch eine Sperre des "
      "Benutzers 'admin2' gesperrt. Diese Sperre kann nur von Benutzer 'admin2' über 'Bearbeiten - Einstellungen - "
      "Programmaufruf sperren' aufgehoben werden.");
  struct Fall {
    const char* name;
    QByteArray sperre;  // Lockfile.txt
    const char* benutzer;
    bool gestartet;  // the start ran through to the main window
    bool gesagt;     // the lock is spoken of
    bool sperreBleibt;
  };
  const QByteArray ohne = "Die Daten werden gerade ersetzt|admin2\r\n";
  const Fall fälle[] = {
      {"a lock without a step identity, another user starts", ohne, "tester", false, true, true},
      {"a lock without a step identity, its owner starts", ohne, "admin2", true, true, true},
      {"the step's own lock", ohne.trimmed() + "\r\n\r\n\r\n" + kennung.toLatin1() + "\r\n", "tester", true, false,
       false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QString rückweg, ganz;
    ASSERT_NO_FATAL_FAILURE(zwei_Sicherungen(rückweg, ganz));
    eintragen(u'2', 3);
    schreiben(Ordnerarbeit_Datei(),
              "[VelkoraOrdnerarbeit]\r\n0\r\nzurueck\r\nDas \xC4ndern der An-/Abwesenheitsgr\xFCnde\r\n"
              "Backups/" +
                  QFile::encodeName(QFileInfo(rückweg).fileName()) + "\r\nadmin2\r\n1\r\n0\r\n1\r\nrechner.4711\r\n" +
                  kennung.toLatin1() + "\r\n\r\n\r\n");
    schreiben(daten + QStringLiteral("Lockfile.txt"), f.sperre);

    EXPECT_EQ(starten(f.benutzer), f.gestartet) << qPrintable(meldungen().join(u'|'));
    EXPECT_EQ(codes(), QStringLiteral("111111"));
    const QString gesagt = meldungen().join(u'|');
    EXPECT_TRUE(gesagt.contains(QStringLiteral("abgebrochen und beim Programmstart rückgängig gemacht.")))
        << qPrintable(gesagt);
    EXPECT_EQ(gesagt.contains(gesperrt), f.gesagt) << qPrintable(gesagt);
    EXPECT_EQ(gesagt.contains(QStringLiteral("Der Programmaufruf ist noch")), f.gesagt) << qPrintable(gesagt);
    if (!f.gestartet) {
      EXPECT_TRUE(meldungen().back().startsWith(QStringLiteral("Programmaufruf gesperrt:"))) << qPrintable(gesagt);
    }
    EXPECT_EQ(QFile::exists(daten + QStringLiteral("Lockfile.txt")), f.sperreBleibt);
  }
}

// A year-change record whose year is not the one the next change moves to is reached by
// no change: the start clears it, and saves into every month of the window go through.
// One of the next year stays for the change that redoes it.
TEST_F(AbgebrocheneOrdnerarbeit, EinJahreswechselOhneWechselWirdAufgehoben) {
  for (const int jahr : {2031, 2024, 2026}) {
    SCOPED_TRACE(jahr);
    ASSERT_TRUE(QDir(ordner() + QStringLiteral("Ablage")).removeRecursively());
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
    ASSERT_TRUE(starten("admin2"));
    ASSERT_EQ(gPlanungsjahr, 2025);
    schreiben(Ordnerarbeit_Datei(),
              "[VelkoraOrdnerarbeit]\r\n0\r\njahreswechsel\r\nDer Jahreswechsel\r\n\r\nadmin2\r\n"
              "0\r\n" +
                  QByteArray::number(jahr) +
                  "\r\n0\r\nrechner.4711\r\n6f1c2a9e-0000-4000-8000-000000000008\r\n\r\n\r\n");
    ASSERT_TRUE(starten("tester")) << qPrintable(meldungen().join(u'|'));
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->art, jahr == 2026 ? Ordnerart::Jahreswechsel : Ordnerart::Keine);
    if (jahr != 2026) {
      EXPECT_TRUE(Monatsdatei_speichern(u"2501"_qs, {QStringLiteral("A:p1:") + tage(u"4"_qs)}));
    }
  }
}

}  // namespace
