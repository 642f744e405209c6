// The program lock "Lockfile.txt" as its writers meet what stands there: it is created
// exclusively and whole, it replaces only this user's own lock, the repair's notice or
// a file that is no lock, and it never goes through a link or into a folder. A step's
// lock stays for its step; a lock is removed only while it holds what its remover read.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "common/Testumgebung.h"
#include "startup/Start.h"
#include "store/Sperrdatei.h"

namespace {

class ProgrammsperreDateiTest : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    ziel = ordner() + QStringLiteral("anderswo.txt");
    schreiben(ziel, "fremde Datei\r\n");
  }
  QString ziel;
};

TEST_F(ProgrammsperreDateiTest, AnlegenNebenDemWasDaSteht) {
  const QString pfad = Sperrdatei_Pfad();
  const QByteArray schritt = "Wegen Wartungsarbeiten|tester\r\n\r\n\r\n6f1c2a9e-0000-4000-8000-000000000004\r\n";
  struct Fall {
    const char* name;
    std::function<void()> anlegen;  // what stands there
    bool angelegt;
  };
  const Fall fälle[] = {
      {"nothing", [] {}, true},
      {"this user's own lock", [&] { schreiben(pfad, "Alt|tester\r\n"); }, true},
      {"this user's own lock, other case", [&] { schreiben(pfad, "Alt|TESTER|Name\r\n"); }, true},
      {"the repair's notice", [&] { schreiben(pfad, "Wartung|chefin\r\nKonfigdaten.dat\r\n10.03.26|09:15\r\n"); },
       true},
      {"a file that is no lock", [&] { schreiben(pfad, "Dummy\r\n"); }, true},
      {"another administrator's lock", [&] { schreiben(pfad, "Alt|chefin\r\n"); }, false},
      {"a step's lock in this user's name", [&] { schreiben(pfad, schritt); }, false},
      {"a link to a file elsewhere",
       [&] { ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(pfad).constData()), 0); },
       false},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(pfad)); }, false},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.name);
    QFile::remove(pfad);
    QDir().rmdir(pfad);
    ASSERT_NO_FATAL_FAILURE(f.anlegen());
    struct stat vorher {};
    const bool stand = ::lstat(QFile::encodeName(pfad).constData(), &vorher) == 0;
    const QByteArray inhalt = stand && S_ISREG(vorher.st_mode) ? lesen(pfad) : QByteArray();
    gSperrmeldung.clear();
    EXPECT_EQ(Sperrdatei_anlegen(QStringLiteral("Inventur")), f.angelegt);
    if (f.angelegt) {
      EXPECT_TRUE(lesen(pfad).startsWith("Inventur|tester"));
      EXPECT_EQ(lesen(pfad).count("\r\n"), 1);
      EXPECT_EQ(gSperrmeldung, QStringLiteral("Inventur"));
    } else {
      struct stat danach {};
      ASSERT_EQ(::lstat(QFile::encodeName(pfad).constData(), &danach), 0);
      EXPECT_EQ(danach.st_mode & S_IFMT, vorher.st_mode & S_IFMT);
      if (S_ISREG(vorher.st_mode)) {
        EXPECT_EQ(lesen(pfad), inhalt);
      }
      EXPECT_TRUE(gSperrmeldung.isEmpty());
    }
    EXPECT_EQ(lesen(ziel), QByteArray("fremde Datei\r\n"));
    // Nothing of this program's own is left beside it.
    EXPECT_TRUE(QDir(gDatenordner).entryList({QStringLiteral("~Lockfile*")}, QDir::Files | QDir::Hidden).isEmpty());
  }
  QDir().rmdir(pfad);
}

// A step's lock goes with its step only; a lock that changed since it was read stays.
TEST_F(ProgrammsperreDateiTest, EntfernenNurWasGelesenWurde) {
  const QString pfad = Sperrdatei_Pfad();
  ASSERT_TRUE(Sperrdatei_anlegen(QStringLiteral("Umbau"), QStringLiteral("kennung-1")));
  EXPECT_EQ(Sperrdatei_lesen()->schritt, QStringLiteral("kennung-1"));
  // The settings dialog lifts no step's lock; another step's end neither.
  EXPECT_FALSE(Sperrdatei_entfernen());
  Sperrdatei_des_Schritts_entfernen(QStringLiteral("kennung-2"));
  EXPECT_TRUE(QFile::exists(pfad));
  // Read, then replaced by another's: the removal of what was read leaves the new one.
  const QByteArray gelesen = Sperrdatei_lesen()->roh;
  QFile::remove(pfad);
  schreiben(pfad, "Inventur|chefin\r\n");
  EXPECT_FALSE(Sperrdatei_entfernen_wenn(gelesen));
  EXPECT_EQ(lesen(pfad), QByteArray("Inventur|chefin\r\n"));
  Sperrdatei_des_Schritts_entfernen(QStringLiteral("kennung-1"));
  EXPECT_EQ(lesen(pfad), QByteArray("Inventur|chefin\r\n"));
  // Its own step's end removes it.
  QFile::remove(pfad);
  ASSERT_TRUE(Sperrdatei_anlegen(QStringLiteral("Umbau"), QStringLiteral("kennung-1")));
  Sperrdatei_des_Schritts_entfernen(QStringLiteral("kennung-1"));
  EXPECT_FALSE(QFile::exists(pfad));
  // This user's own lock without a step goes from the settings dialog.
  ASSERT_TRUE(Sperrdatei_anlegen(QStringLiteral("Inventur")));
  EXPECT_TRUE(Sperrdatei_entfernen());
  EXPECT_FALSE(QFile::exists(pfad));
  EXPECT_TRUE(gSperrmeldung.isEmpty());
}

}  // namespace
