// A cold start of an organisation of 1,000 employees with 36 months of entries, from
// the start sequence to the first month shown in the main window, including the daily
// backup of the data folder that the first start of a day makes; the completion of a
// step killed on this machine at the next start; and a start beside a step at work,
// until it is told so; and the first save after a start, as the user makes it once the
// main window shows. Runs the program's start in this process on the offscreen
// platform. Each round's copy of the data folder lies where Rundenort() says (a share's
// mount with VELKORA_BENCH_ORDNER); the user's temporary folder stays on this machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "Dateizugriffe.h"
#include "Programmlauf.h"
#include "Startbestand.h"
#include "launch/Ordnerschritt.h"
#include "planner/Monatsspeicher.h"
#include "planner/frmVelkora.h"
#include "platform/Cp1252.h"
#include "platform/Dialoge.h"
#include "platform/Programmende.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "store/Feiertage.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"
#include "widgets/Rasteransicht.h"

namespace {

// A data folder made by a first start on 1 March 2026 (with the month's backup), then
// filled with 1,000 employees in two groups and, in each of the 36 months, an entry
// line for every employee and a comment for every tenth.
struct Vorlage {
  QTemporaryDir tmp;
  QString basis;
  bool ok = false;
  Vorlage() {
    basis = tmp.path() + u'/';
    QDir().mkpath(basis + QStringLiteral("Programm"));
    QDir().mkpath(basis + QStringLiteral("Daten"));
    QDir().mkpath(basis + QStringLiteral("Temp"));
    qputenv("TEMP", QFile::encodeName(basis + QStringLiteral("Temp")));
    qputenv("USERNAME", "chefin");
    // A runtime folder of its own for the single-instance guard: another run of the
    // benchmark on this machine does not bar the starts.
    QDir().mkpath(basis + QStringLiteral("Laufzeit"));
    QFile::setPermissions(basis + QStringLiteral("Laufzeit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(basis + QStringLiteral("Laufzeit")));
    QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"), basis + QStringLiteral("Programm/VelkoraFtg.dat"));
    frmVelkora* f = Programm_starten(basis, QStringLiteral("010326"));
    if (!f) return;
    Startbestand_füllen();
    Programm_beenden(f);
    ok = true;
  }
};

// A round's copy of the template: its folder where the round's program looks for its
// data (on a share's mount when one is named, Rundenort), and the user's temporary
// folder on the local disk, set as TEMP. `entfernen` removes both, for a benchmark to do
// outside its timed part: on a share that takes a round trip a file.
struct Rundenkopie {
  std::unique_ptr<QTemporaryDir> tmp = std::make_unique<QTemporaryDir>(Rundenort());
  std::unique_ptr<QTemporaryDir> lokal = std::make_unique<QTemporaryDir>();
  const QString basis = tmp->path() + u'/';
  const QString daten = basis + QStringLiteral("Daten/Data/");
  explicit Rundenkopie(const Vorlage& vorlage) {
    Kopieren(vorlage.basis, tmp->path());
    qputenv("TEMP", QFile::encodeName(lokal->path()));
  }
  void entfernen() {
    tmp.reset();
    lokal.reset();
  }
};

// Whether the benchmark's template folder was made; a benchmark without one is skipped.
bool Vorlage_bereit(const Vorlage& vorlage, benchmark::State& state) {
  if (!vorlage.ok) state.SkipWithError("the data folder could not be made");
  return vorlage.ok;
}

// The start alone, apart from the set-up around it, so that an instruction count
// (callgrind's inclusive cost of this function) takes in nothing else.
[[gnu::noinline]] frmVelkora* Gemessener_Start(const QString& basis) {
  return Programm_starten(basis, QStringLiteral("120326"));
}

// `zweiVersionen`: every month also has an older version beside its newest, as after
// saves of workstations a day apart; the start's month check deletes them, each under
// its month's lock.
void Kaltstart(benchmark::State& state, bool zweiVersionen) {
  static Vorlage vorlage;
  if (!Vorlage_bereit(vorlage, state)) return;
  int zeilen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rundenkopie runde(vorlage);
    const QString& basis = runde.basis;
    const QString& daten = runde.daten;
    if (zweiVersionen)
      for (const QString& n : Dateiliste(daten, QStringLiteral("* 260301 Data.dat")))
        QFile::copy(daten + n, daten + QString(n).replace(QStringLiteral(" 260301 "), QStringLiteral(" 260228 ")));
    state.ResumeTiming();

    // 12 March: the month's backup exists, so this first start of the day makes the daily one.
    frmVelkora* f = Gemessener_Start(basis);

    state.PauseTiming();
    const bool gesichert = !Dateiliste(gSicherungsordner, QStringLiteral("260312*T.dat")).isEmpty();
    const bool aufgeräumt = Dateiliste(daten, QStringLiteral("* 260228 Data.dat")).isEmpty();
    zeilen = f ? f->msgFlexGrid->raster().Rows() - 1 : 0;
    if (!f || !gesichert || !aufgeräumt || gMonatsschlüssel != u"2603") {
      state.SkipWithError("the start did not show March 2026 with its daily backup and one version a month");
      if (f) Programm_beenden(f);
      break;
    }
    Programm_beenden(f);
    runde.entfernen();
    state.ResumeTiming();
  }
  state.counters["Zeilen"] = zeilen;
  qint64 bytes = 0;
  for (const QString& n : Dateiliste(vorlage.basis + QStringLiteral("Daten/Data/"), QStringLiteral("*Data.dat")))
    bytes += QFileInfo(vorlage.basis + QStringLiteral("Daten/Data/") + n).size();
  state.counters["Monatsdateien_kB"] = static_cast<double>(bytes / 1024);
}

// A process id of this machine that no longer exists.
qint64 Beendete_Prozessnummer() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A fresh copy of the template in `tmp`, the program started on it and one backup of
// kind `art` made, the program ended again: the data folder and the backup's name, or
// none when the start or the backup failed.
struct Gesicherter_Ordner {
  QString daten;
  QString sicherung;
};
std::optional<Gesicherter_Ordner> Ordner_mit_Sicherung(const Vorlage& vorlage, QTemporaryDir& tmp, const QString& art) {
  const QString basis = tmp.path() + u'/';
  Kopieren(vorlage.basis, tmp.path());
  qputenv("TEMP", QFile::encodeName(basis + QStringLiteral("Temp")));
  frmVelkora* f = Programm_starten(basis, QStringLiteral("120326"));
  const std::optional<QString> gemacht = f ? Backup_erstellen(art) : std::nullopt;
  std::optional<Gesicherter_Ordner> ordner;
  if (gemacht) ordner = Gesicherter_Ordner{gDatenordner, QFileInfo(*gemacht).fileName()};
  if (f) Programm_beenden(f);
  return ordner;
}

}  // namespace

// A code-button step killed half-way on this machine: its record ("undo from the A
// backup"), its program lock and its 36 month locks stand. The start's completion on
// the same machine, measured alone: its holder is known gone, so the locks are taken at
// once and the backup's data files are written back.
static void BM_Neustart_nach_lokal_getoetetem_Schritt(benchmark::State& state) {
  static Vorlage vorlage;
  if (!Vorlage_bereit(vorlage, state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto tmp = std::make_unique<QTemporaryDir>();
    const std::optional<Gesicherter_Ordner> ordner = Ordner_mit_Sicherung(vorlage, *tmp, QStringLiteral("A"));
    if (!ordner) {
      state.SkipWithError("the start or its A backup failed");
      break;
    }
    const QString daten = ordner->daten;
    const QString sicherung = ordner->sicherung;
    const qint64 tot = Beendete_Prozessnummer();
    const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                             QStringLiteral("1"),
                             QStringLiteral("zurueck"),
                             QStringLiteral("Das Ändern der An-/Abwesenheitsgründe"),
                             QStringLiteral("Backups/") + sicherung,
                             QStringLiteral("chefin"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QString(),
                             QStringLiteral("6f1c2a9e-0000-4000-8000-000000000009"),
                             QString(),
                             QString(),
                             QString::fromUtf8(Dateisperre_Halter(tot))};
    QByteArray aufzeichnung;
    for (const QString& z : zeilen) aufzeichnung += cp1252::kodieren(z) + "\r\n";
    const auto ablegen = [](const QString& pfad, const QByteArray& inhalt) {
      QFile d(pfad);
      return d.open(QIODevice::WriteOnly) && d.write(inhalt) == inhalt.size();
    };
    bool ok = ablegen(daten + QStringLiteral("~Ordnerarbeit.vkstand"), aufzeichnung) &&
              // The step's program lock carries its identity on a line of its own.
              ablegen(daten + QStringLiteral("Lockfile.txt"),
                      cp1252::kodieren(QStringLiteral("Die Daten werden gerade umgestellt. Programmaufruf zurzeit "
                                                      "nicht möglich|chefin\r\n\r\n\r\n")) +
                          "6f1c2a9e-0000-4000-8000-000000000009\r\n");
    for (const QString& n : Dateiliste(daten, QStringLiteral("*Data.dat")))
      ok = ok && ablegen(daten + u'~' + n.left(4) + QStringLiteral(".vklock"), Dateisperre_Kennung(tot));
    if (!ok) {
      state.SkipWithError("the killed step could not be laid out");
      break;
    }
    state.ResumeTiming();

    Abgebrochene_Ordnerarbeit_abschliessen();

    state.PauseTiming();
    const std::optional<Ordnerarbeit> danach = Ordnerarbeit_lesen();
    const bool fertig = (!danach || danach->art == Ordnerart::Keine) &&
                        !QFile::exists(daten + QStringLiteral("Lockfile.txt")) &&
                        QDir(daten).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden).isEmpty();
    zustand::alleZurücksetzen();
    // The folder removed untimed: the completion alone is measured.
    tmp.reset();
    state.ResumeTiming();
    if (!fertig) {
      state.SkipWithError("the step was not completed");
      break;
    }
  }
}
BENCHMARK(BM_Neustart_nach_lokal_getoetetem_Schritt)->Unit(benchmark::kMillisecond)->Iterations(5);

// A restore at work on the folder: its record and its 36 month locks stand. Its holder
// is a live process of this machine (argument 0), or one of another machine that
// freshens its locks every kDateisperreAuffrischen seconds as a holder at work does
// (argument 1): the start begins right after a freshening, the longest it can take to
// see the next. Measured: the start's completion until it tells that the step runs and
// the program ends.
static void BM_Start_neben_laufendem_Schritt(benchmark::State& state) {
  static Vorlage vorlage;
  if (!Vorlage_bereit(vorlage, state)) return;
  const bool anderer = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir tmp;
    const std::optional<Gesicherter_Ordner> ordner = Ordner_mit_Sicherung(vorlage, tmp, QStringLiteral("T"));
    if (!ordner) {
      state.SkipWithError("the start or its backup failed");
      break;
    }
    const QString daten = ordner->daten;
    const QString sicherung = ordner->sicherung;
    // The holder: started before it wrote its record.
    pid_t kind = 0;
    QByteArray halter = "anderer-rechner|anderer-kern|4711";
    QByteArray sperre = halter + "|abc";
    if (!anderer) {
      kind = ::fork();
      if (kind == 0) {
        ::sleep(600);
        ::_exit(0);
      }
      halter = Dateisperre_Halter(kind);
      sperre = Dateisperre_Kennung(kind);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const QStringList zeilen{QStringLiteral("[VelkoraOrdnerarbeit]"),
                             QStringLiteral("1"),
                             QStringLiteral("vollenden"),
                             QStringLiteral("Das Wiederherstellen des Datenordners"),
                             QStringLiteral("Backups/") + sicherung,
                             QStringLiteral("chefin"),
                             QStringLiteral("1"),
                             QStringLiteral("0"),
                             QStringLiteral("1"),
                             QString(),
                             QStringLiteral("6f1c2a9e-0000-4000-8000-000000000010"),
                             QString(),
                             QString(),
                             QString::fromUtf8(halter)};
    QByteArray aufzeichnung;
    for (const QString& z : zeilen) aufzeichnung += cp1252::kodieren(z) + "\r\n";
    const auto ablegen = [](const QString& pfad, const QByteArray& inhalt) {
      QFile d(pfad);
      return d.open(QIODevice::WriteOnly) && d.write(inhalt) == inhalt.size();
    };
    bool ok = ablegen(daten + QStringLiteral("~Ordnerarbeit.vkstand"), aufzeichnung);
    QList<QByteArray> sperren;
    for (const QString& n : Dateiliste(daten, QStringLiteral("*Data.dat"))) {
      sperren << QFile::encodeName(daten + u'~' + n.left(4) + QStringLiteral(".vklock"));
      ok = ok && ablegen(QFile::decodeName(sperren.back()), sperre);
    }
    if (!ok) {
      state.SkipWithError("the running step could not be laid out");
      break;
    }
    // The other machine's holder freshens its locks as it works; it has just done so.
    std::atomic<bool> halt{false};
    std::thread auffrischen;
    if (anderer)
      auffrischen = std::thread([&] {
        auto nächste = std::chrono::steady_clock::now();
        while (!halt) {
          nächste += std::chrono::milliseconds(static_cast<int>(kDateisperreAuffrischen * 1000));
          while (!halt && std::chrono::steady_clock::now() < nächste)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          if (halt) break;
          for (const QByteArray& p : sperren) ::utimensat(AT_FDCWD, p.constData(), nullptr, 0);
        }
      });
    // What the user is told.
    dialoge::Skript& skript = dialoge::skript();
    programmende::setzeTestmodus(true);
    state.ResumeTiming();

    bool beendet = false;
    try {
      Abgebrochene_Ordnerarbeit_abschliessen();
    } catch (const ProgrammBeendet&) {
      beendet = true;
    }

    state.PauseTiming();
    programmende::setzeTestmodus(false);
    const std::vector<QString> texte = skript.texte();
    const bool gesagt =
        beendet && !texte.empty() &&
        texte.back().startsWith(QStringLiteral(
            "Das Wiederherstellen des Datenordners wird gerade an einem anderen Arbeitsplatz ausgeführt."));
    halt = true;
    if (auffrischen.joinable()) auffrischen.join();
    if (kind > 0) {
      ::kill(kind, SIGKILL);
      ::waitpid(kind, nullptr, 0);
    }
    zustand::alleZurücksetzen();
    state.ResumeTiming();
    if (!gesagt) {
      state.SkipWithError("the start was not told that the step runs");
      break;
    }
  }
}
BENCHMARK(BM_Start_neben_laufendem_Schritt)
    ->ArgName("anderer_Rechner")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

static void BM_Kaltstart_1000_Mitarbeiter_36_Monate(benchmark::State& state) { Kaltstart(state, false); }
BENCHMARK(BM_Kaltstart_1000_Mitarbeiter_36_Monate)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_Kaltstart_1000_Mitarbeiter_36_Monate_zwei_Versionen(benchmark::State& state) { Kaltstart(state, true); }
BENCHMARK(BM_Kaltstart_1000_Mitarbeiter_36_Monate_zwei_Versionen)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

// The first save after a start, as the user makes it: a fresh copy of the data folder,
// the program started on it on 12 March 2026 and its event loop run for 300 ms with the
// main window shown (what it does once the window shows is done by then, long before a
// user's first click), then one changed day of an employee's row saved as the grid
// saves it, the entry line and its logbook line; only the save timed. `anhängen`: March
// has a version of the start's day, so the line is appended; else the save is the
// day's first, which writes the month afresh. The save lies between two counting marks
// (Zählmarke), so that a trace of a run can be cut to it.
void Erste_Speicherung(benchmark::State& state, bool anhängen) {
  static Vorlage vorlage;
  if (!Vorlage_bereit(vorlage, state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    Rundenkopie runde(vorlage);
    const QString& basis = runde.basis;
    const QString& daten = runde.daten;
    if (anhängen)
      for (const QString& n : Dateiliste(daten, QStringLiteral("2603 * Data.dat")))
        QFile::rename(daten + n, daten + QStringLiteral("2603 260312 Data.dat"));
    frmVelkora* f = Programm_starten(basis, QStringLiteral("120326"));
    if (!f || gMonatsschlüssel != u"2603") {
      state.SkipWithError("the start did not show March 2026");
      if (f) Programm_beenden(f);
      break;
    }
    QTest::qWait(300);
    // Employee m7's 20 March, empty in the folder as filled.
    const QString zeile = QStringLiteral("A:m7:") + QString(31, u' ').replace(19, 1, u'2');
    state.ResumeTiming();
    Zählmarke(true);

    const bool gespeichert = Datensatz_speichern(zeile, QStringLiteral("A:m7:") + QString(31, u' '));
    Logbuch_ergänzen(1, QStringLiteral("m7|B2|200326|200326"));

    Zählmarke(false);
    state.PauseTiming();
    const QStringList versionen = Dateiliste(daten, QStringLiteral("2603*Data.dat"));
    const bool heute = versionen.size() == 1 && versionen.front() == u"2603 260312 Data.dat";
    Programm_beenden(f);
    runde.entfernen();
    state.ResumeTiming();
    if (!gespeichert || !heute) {
      state.SkipWithError("the save did not leave March as today's one version");
      break;
    }
  }
}

}  // namespace

static void BM_Erste_Speicherung_nach_dem_Start(benchmark::State& state, bool anhängen) {
  Erste_Speicherung(state, anhängen);
}
BENCHMARK_CAPTURE(BM_Erste_Speicherung_nach_dem_Start, erstes_des_Tages, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Erste_Speicherung_nach_dem_Start, anhaengen, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
