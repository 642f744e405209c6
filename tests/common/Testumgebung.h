#pragma once
// A clean program for each test: every unit's state reset, scripted prompts, a test
// clock, a German locale and a temporary folder that stands in for the machine.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"

class VelkoraTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The temporary folder, ending in "/".
  QString ordner() const { return mOrdner; }
  // Creates a sub folder of the temporary folder (and its parents); returns it with "/".
  QString unterordner(const QString& name) const;
  // Sets the folder globals as a started program on data folder <tmp>/Data/ has them.
  void ordnerEinrichten();
  // A started program's state for the month record tests: the folders, "." as date
  // separator, planning year 2025, the default settings, an administrator, the opaque
  // line kKennzeile, the captions of the code buttons (the erase button last) and the
  // employee table as (name, user name) pairs, a heading with an empty user name.
  void monatsbestand(const QStringList& knopftexte, const QList<std::pair<QString, QString>>& mitarbeiter);

  dialoge::Skript* skript = nullptr;
  uhr::Testuhr uhr;

 private:
  QTemporaryDir mTmp;
  QString mOrdner;
};

// The start sequence's hooks into the windows as inert stand-ins, for tests that run
// without the program's wiring and without windows; the set-up installs them.
void Fensterhaken_ohne_Fenster();

// Waits block for real on a real monotonic clock, for tests against another process
// that holds a lock in real time; the date and the time of day stay the test clock's.
void echteWartezeiten();

// Every wait of the program passes on the test clock `uhr`, and at each one another
// workstation still at work freshens its lock file `sperrdatei`: that lock never counts
// as left behind, however long the program waits.
void Sperre_lebendig_halten(uhr::Testuhr& uhr, const QString& sperrdatei);

// The locks the program's own writers hold, for a test that writes shared files itself
// (a fixture that lays out a data folder through the program's writers, or a test that
// stands in for another workstation): the file layer refuses every change of a guarded
// file whose lock this process does not hold (startup/Dateizugriff.h). The locks of one
// process are shared, so these may be taken inside locks the test holds already; none
// may be held across a point where another process of the test waits for it.
class Alle_Stammdatensperren;
class Alle_Monatssperren;
// The short lock of every master file, in their one order, as a step, the set-up or a
// dialog's OK holds them for the configuration, the employee file, the holidays and the
// display files; a test fails when one cannot be had.
class Stammdatensperren_halten {
 public:
  Stammdatensperren_halten();
  ~Stammdatensperren_halten();
  Stammdatensperren_halten(const Stammdatensperren_halten&) = delete;
  Stammdatensperren_halten& operator=(const Stammdatensperren_halten&) = delete;

 private:
  std::unique_ptr<Alle_Stammdatensperren> mSperren;
};
// Every month's lock, as a step on the whole folder holds them around its record
// (store/Ordnerarbeit.h) and its import copy or remap file; a test fails when one cannot
// be had.
class Monatssperren_halten {
 public:
  Monatssperren_halten();
  ~Monatssperren_halten();
  Monatssperren_halten(const Monatssperren_halten&) = delete;
  Monatssperren_halten& operator=(const Monatssperren_halten&) = delete;

 private:
  std::unique_ptr<Alle_Monatssperren> mSperren;
};
// `schreibe()` under those locks, with its result.
// The configuration written straight from memory, with no check: for a test that sets a
// folder up (under Unter_Stammdatensperren) or plays another workstation's write.
void Konfigdaten_schreiben();
template <class F>
decltype(auto) Unter_Stammdatensperren(F&& schreibe) {
  const Stammdatensperren_halten sperren;
  return std::forward<F>(schreibe)();
}
template <class F>
decltype(auto) Unter_Monatssperren(F&& schreibe) {
  const Monatssperren_halten sperren;
  return std::forward<F>(schreibe)();
}

// A name under a month's pattern that is no version of the month, as a case of a table:
// `ziel` is the target of a link, empty for a plain file.
struct Fremder_Monatsname {
  const char* fall;
  QString name;
  QString ziel;
};
// The usual three for the month `schlüssel` written on `tag` (yymmdd): a link to a month
// file elsewhere (`außen`), a link to nothing (`fehlt`), and a name without a real
// writing day (day 99 of that month).
inline std::vector<Fremder_Monatsname> Fremde_Monatsnamen(const QString& schlüssel, const QString& tag,
                                                          const QString& außen, const QString& fehlt) {
  const QString version = schlüssel + u' ' + tag + QStringLiteral(" Data.dat");
  return {{"a link to a month file elsewhere", version, außen},
          {"a link to nothing", version, fehlt},
          {"a stray name", schlüssel + u' ' + tag.left(4) + QStringLiteral("99 Data.dat"), QString()}};
}

// The opaque line 2 of the data files the month record tests write.
inline const QString kKennzeile = QStringLiteral("Kennung 4711-ABC");
// 31 code characters from a shorter text, padded with blanks.
inline QString tage(const QString& anfang) { return anfang.leftJustified(31, u' '); }

// Sets a file's modification time `sekunden` from now, as another workstation's clock
// would give it (the file is opened for it: an unopened one keeps its time).
void Zeit_setzen(const QString& pfad, int sekunden);
// The content of a lock file of a workstation on another machine, at work.
inline const QByteArray kFremdeSperre = "anderer-rechner|anderer-kern|4711|abc";
// The process id of a process of this machine that has ended (a lock holder that went
// away); a test fails when none could be run.
qint64 Beendeter_Prozess();
// Makes a named pipe at `pfad`, as anybody who shares a folder can; the test fails when
// it cannot be made.
void Pipe_anlegen(const QString& pfad);
// Runs `schritt` and says whether it hung on the pipe at `pfad` (an open or a read that
// waits for a writer): a guard then plays that writer once the step has not returned
// for some seconds, so that a test fails instead of hanging for ever.
bool Hängt_an_Pipe(const QString& pfad, const std::function<void()>& schritt);
// Files as bytes.
QByteArray lesen(const QString& pfad);
void schreiben(const QString& pfad, const QByteArray& inhalt);
// Removes every file of a folder that matches the pattern (as Dateiliste lists it),
// straight from the file system as another workstation or a user would; true when none
// is left.
bool Dateien_löschen(const QString& ordner, const QString& muster);
// An independent reading of the line encoding, for checking written files.
QStringList dekodierteZeilen(const QString& pfad);
QByteArray kodiert(const QStringList& zeilen, unsigned char schlüssel = 'K');
// The lines in the program's own line encoding over Windows-1252, key 'K'; an empty
// text is an empty line of the file, without even a key character.
QByteArray kodierteDatei(const QStringList& zeilen);

// Expects a fatal stop from the statement and returns the exception's code.
#define ERWARTE_PROGRAMMENDE(stmt)                              \
  do {                                                          \
    bool _beendet = false;                                      \
    try {                                                       \
      stmt;                                                     \
    } catch (const ProgrammBeendet&) {                          \
      _beendet = true;                                          \
    }                                                           \
    EXPECT_TRUE(_beendet) << "the program did not end: " #stmt; \
  } while (0)
