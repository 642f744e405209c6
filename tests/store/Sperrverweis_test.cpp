// A lock path that holds no regular file (a link, a folder) was set by no workstation:
// it never blocks. The link itself goes, never what it points to, and the
// administrator logbook names it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "common/Testumgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Start.h"
#include "store/Anzeigeberechtigungen.h"
#include "store/Monatsdatei.h"
#include "store/Stammdatensperre.h"

namespace {

// Fixture for the lock-path cases: a month stock with one employee, plus a foreign file in the
// test folder that the links point at and whose content must never change.
class Sperrverweise : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    // Two codes and the single employee Anna (user anna) give the month save in the test something
    // to write.
    monatsbestand({QStringLiteral("Urlaub"), QStringLiteral("Löschen")},
                  {{QStringLiteral("Anna"), QStringLiteral("anna")}});
    ziel = ordner() + QStringLiteral("anderswo.txt");
    schreiben(ziel, "fremde Datei\r\n");
  }
  // Reads the decoded lines of the logbook file "2603 Velkora.log" and drops each line's first 18
  // characters, so the rest can be compared whole with the expected text.
  QStringList logbuch() const {
    QStringList r;
    for (const QString& z : dekodierteZeilen(gLogordner + QStringLiteral("2603 Velkora.log"))) r << z.mid(18);
    return r;
  }
  QString ziel;
};

// lstat judges a link itself, not its target. The result is true only when the path exists and is
// not a regular file, so a missing path gives false.
bool Ist_Verweis_oder_Ordner(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Crosses three locks with five kinds of non-file at the lock path: 15 cases, each traced by lock
// and kind.
TEST_F(Sperrverweise, SperreDieKeineDateiIstBlockiertNieUndWirdProtokolliert) {
  struct Sperre {
    const char* was;
    std::function<QString()> pfad;
    std::function<bool()> nehmen;  // takes the lock and does its work; true when it went through
  } sperren[] = {
      {"Monat", [] { return Monatssperre_Datei(QStringLiteral("2603")); },
       [] {
         // The month save writes one line for anna; its result says whether the save went through.
         return Monatsdatei_speichern(QStringLiteral("2603"), {QStringLiteral("A:anna:") + tage(QStringLiteral("1"))});
       }},
      {"Logbuch", [] { return gLogordner + QStringLiteral("~2603 Velkora.log.vklock"); },
       [] {
         Logbuch_ergänzen(1, QStringLiteral("Eintrag"));
         // The log file is removed before each case, so content after the append shows that this
         // append went through.
         return lesen(gLogordner + QStringLiteral("2603 Velkora.log")).size() > 0;
       }},
      {"Anzeigegruppen", [] { return Stammdatensperre::Pfad(QStringLiteral("Mitarbeiteranzgru.dat")); },
       [] {
         // Constructing the lock takes it; gehalten tells whether taking succeeded.
         const Stammdatensperre s(QStringLiteral("Mitarbeiteranzgru.dat"));
         return s.gehalten();
       }},
  };
  struct Art {
    const char* was;
    std::function<void(const QString& pfad, const QString& ziel)> anlegen;
    // What may hold somebody's files is renamed aside, never deleted, and the user told.
    bool beiseite = false;
  } arten[] = {
      {"Verweis auf eine Datei",
       [](const QString& p, const QString& z) {
         ASSERT_EQ(::symlink(QFile::encodeName(z).constData(), QFile::encodeName(p).constData()), 0);
       }},
      {"Verweis ins Leere",
       [](const QString& p, const QString& z) {
         // SetUp never writes the ".fehlt" name, so this link dangles.
         ASSERT_EQ(
             ::symlink(QFile::encodeName(z + QStringLiteral(".fehlt")).constData(), QFile::encodeName(p).constData()),
             0);
       }},
      {"leerer Ordner", [](const QString& p, const QString&) { ASSERT_TRUE(QDir().mkdir(p)); }},
      {"Pipe", [](const QString& p, const QString&) { Pipe_anlegen(p); }},
      {"Ordner mit Inhalt",
       [](const QString& p, const QString&) {
         // The one kind marked beiseite: a folder with a file in it.
         ASSERT_TRUE(QDir().mkdir(p));
         schreiben(p + QStringLiteral("/behalten.txt"), "behalten");
       },
       true},
  };
  for (const Sperre& s : sperren)
    for (const Art& a : arten) {
      SCOPED_TRACE(std::string(s.was) + " / " + a.was);
      // Clearing the log and the dialog record lets each case's checks see only its own entries.
      QFile::remove(gLogordner + QStringLiteral("2603 Velkora.log"));
      skript->protokoll.clear();
      const QString pfad = s.pfad();
      a.anlegen(pfad, ziel);
      // An hour old: no watch of its age may be needed to see it is no lock.
      const double vorher = uhr.sekunden;
      EXPECT_FALSE(Hängt_an_Pipe(pfad, [&] { EXPECT_TRUE(s.nehmen()); }));
      // The test clock must move by less than a second, so the path was never waited on as a held
      // lock.
      EXPECT_LT(uhr.sekunden - vorher, 1.0) << "waited for a lock that was none";
      // Afterwards the path holds nothing or a regular file.
      EXPECT_FALSE(Ist_Verweis_oder_Ordner(pfad));
      EXPECT_EQ(lesen(ziel), QByteArray("fremde Datei\r\n")) << "the link's target is never touched";
      // A removable non-file only leaves a logbook line, with no dialog text.
      if (!a.beiseite) {
        EXPECT_TRUE(logbuch().contains(QStringLiteral("tester|VelkoraAdmin|Die Sperrdatei ") + ShowPfad(pfad, 100) +
                                       QStringLiteral(" war keine Datei und wurde entfernt")))
            << qPrintable(logbuch().join(u'\n'));
        EXPECT_TRUE(skript->texte().empty());
        continue;
      }
      const QFileInfo fi(pfad);
      // The renamed folder is found by the lock's name followed by ".beiseite-" and any suffix.
      const QStringList beiseite =
          fi.dir().entryList({fi.fileName() + QStringLiteral(".beiseite-*")}, QDir::Dirs | QDir::Hidden);
      // Exactly one renamed copy must exist, so the folder was moved and not copied again.
      ASSERT_EQ(beiseite.size(), 1);
      const QString neu = fi.dir().filePath(beiseite[0]);
      EXPECT_EQ(lesen(neu + QStringLiteral("/behalten.txt")), QByteArray("behalten"));
      const QString text = QStringLiteral("Die Datei ") + ShowPfad(pfad, 100) +
                           QStringLiteral(" ist keine gewöhnliche Datei. Sie wurde nicht gelöscht, sondern in ") +
                           ShowPfad(neu, 100) + QStringLiteral(" umbenannt.");
      // The same text goes once to the user and once into the logbook.
      EXPECT_EQ(skript->texte(), std::vector<QString>{text});
      EXPECT_TRUE(logbuch().contains(QStringLiteral("tester|VelkoraAdmin|") + text))
          << qPrintable(logbuch().join(u'\n'));
      // Removing the renamed folder means the next lock's cases start without it.
      QDir(neu).removeRecursively();
    }
}

// A regular lock file naming another process (getpid() + 1) is a real lock. It stays, and a
// missing path is not removed either; neither call writes to the logbook.
TEST_F(Sperrverweise, EchteSperrdateiBleibtStehen) {
  const QString pfad = Monatssperre_Datei(QStringLiteral("2603"));
  schreiben(pfad, Dateisperre_Kennung(::getpid() + 1));
  EXPECT_FALSE(Unechte_Sperre_entfernen(pfad));
  EXPECT_TRUE(QFile::exists(pfad));
  EXPECT_FALSE(Unechte_Sperre_entfernen(pfad + QStringLiteral(".fehlt")));
  EXPECT_TRUE(logbuch().isEmpty());
}

}  // namespace
