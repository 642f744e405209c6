// The steps on the whole data folder, on an organisation of 1,000 employees with 36
// months of entries: the restore of a whole backup (every data file and logbook
// replaced, after the backup of what the folder held), the import of an export file
// (the same, from a file outside the backup folder) and the deletion of a code button
// in the code-button editor (its check, which reads every month, and the save, which
// carries every month's codes over to the new numbers and writes the table). Each round
// works on a fresh copy of one data folder, with the program started on it as the
// administrator who takes the step; the copy, the start and the checks are not timed.
// Wall time: the steps wait for their syncs. The copies lie in the system's temporary
// folder, or in the folder VELKORA_BENCH_ORDNER names (a network share's mount, to
// measure the steps as a share makes them: each look at a file there is a round trip).
// Each step lies between two counting marks (Zählmarke), so that a trace of a run can
// be cut to the steps alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "Dateizugriffe.h"
#include "Programmlauf.h"
#include "Startbestand.h"
#include "config/Schaltflaechen_speichern.h"
#include "planner/Datenexport.h"
#include "platform/Dialoge.h"
#include "startup/Dateizugriff.h"
#include "startup/Zeilencodierung.h"
#include "store/Feiertage.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"

namespace {

constexpr int kMitarbeiter = kStartbestandMitarbeiter;
// The backup point restored, kept outside the data folder in the template and put into
// its backup folder for each round.
const QString kSicherungspunkt = QStringLiteral("260310 080000 T.dat");
// A comment written after the backup point, which the restore takes away.
const QString kNachDerSicherung = QStringLiteral("K:m1:01-02:Nach der Sicherung");

// Answers every question Yes and chooses `datei` when asked for a file to open, as the
// administrator taking the step does.
class Ja : public dialoge::Skript {
 public:
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    if (antworten.empty() && (a.art == dialoge::Art::JaNein || a.art == dialoge::Art::JaNeinAbbrechen))
      antworte(dialoge::kJa);
    if (antworten.empty() && a.art == dialoge::Art::DateiÖffnen) antworte(dialoge::kOK, datei);
    return Skript::zeigen(a);
  }
  QString datei;
};

// The code-button editor holding the stored table with one row emptied, as an
// administrator leaves it who clears that row's letter and caption.
class Editor_ohne_Zeile : public Knopfeditor {
 public:
  explicit Editor_ohne_Zeile(int leer) : mLeer(leer) {
    mBreitenCode = SettingStr(48, 1);
    if (mBreitenCode.isEmpty()) mBreitenCode = QStringLiteral("0");
  }
  Knopfzeile zeile(int r) const override {
    if (r == mLeer || r < 1 || r >= Schaltflächen_Anzahl()) return Knopfzeile();
    return Gespeicherte_Knopfzeile(r);
  }
  bool ersteSeiteSichtbar() const override { return true; }
  void seiteZeigen(bool) override {}
  void fokusBuchstabe(int) override {}
  void fokusText(int) override {}
  void zeileZurücksetzen(int) override {}
  QString breitenCode() const override { return mBreitenCode; }
  int breite() const override {
    return mBreitenCode == u"0" ? gSFBreite : 1800 + 30 * (mBreitenCode.toInt(nullptr, 16) - 1);
  }

 private:
  int mLeer;
  QString mBreitenCode;
};

// A data folder made as the cold start's is made (a first start on 1 March 2026, 1,000
// employees in two groups, in each of the 36 months an entry line with codes of the six
// default buttons for every employee and a comment for every tenth); then the backup
// point, and one comment written after it.
struct Vorlage {
  QTemporaryDir tmp;
  QString basis;
  bool ok = false;
  Vorlage() {
    basis = tmp.path() + u'/';
    for (const char* o : {"Programm", "Daten", "Temp", "Laufzeit"}) QDir().mkpath(basis + QLatin1String(o));
    // A runtime folder of its own for the single-instance guard: another run of the
    // benchmark on this machine does not bar the starts.
    QFile::setPermissions(basis + QStringLiteral("Laufzeit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(basis + QStringLiteral("Laufzeit")));
    Umgebung_setzen(basis);
    QFile::copy(QStringLiteral(VELKORA_BIN_DIR "/VelkoraFtg.dat"), basis + QStringLiteral("Programm/VelkoraFtg.dat"));
    frmVelkora* f = Programm_starten(basis, QStringLiteral("010326"));
    if (!f) return;
    QStringList märz;
    Startbestand_füllen([&](const QString& schlüssel, const QStringList& zeilen) {
      if (schlüssel == u"2603") märz = zeilen;
    });
    const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
    const bool gesichert = sicherung && QFile::rename(*sicherung, basis + kSicherungspunkt);
    gMonatsschlüssel = QStringLiteral("2603");
    Monatsdatei_speichern(gMonatsschlüssel, märz << kNachDerSicherung);
    Programm_beenden(f);
    ok = gesichert && Märzzeilen(basis + QStringLiteral("Daten/Data/")).contains(kNachDerSicherung);
  }

  static void Umgebung_setzen(const QString& basis) {
    qputenv("TEMP", QFile::encodeName(basis + QStringLiteral("Temp")));
    qputenv("USERNAME", "chefin");
  }

  // The lines of the newest version of March 2026.
  static QStringList Märzzeilen(const QString& daten) {
    const QStringList versionen = Dateiliste(daten, QStringLiteral("2603*Data.dat"));
    if (versionen.isEmpty()) return {};
    QFile f(daten + versionen.last());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Zeilen_dekodieren(f.readAll());
  }
};

const Vorlage& Ordner() {
  static const Vorlage v;
  return v;
}

// One round's copy of the template with the program started on it on 12 March 2026;
// prompts are answered Yes and kept.
struct Runde {
  QTemporaryDir tmp{Rundenort()};
  // The user's temporary folder stays on this machine, as a workstation's does.
  QTemporaryDir lokal;
  QString basis, daten;
  frmVelkora* f = nullptr;
  Ja* skript = nullptr;
  explicit Runde(const Vorlage& v) {
    basis = tmp.path() + u'/';
    daten = basis + QStringLiteral("Daten/Data/");
    if (!Kopieren(v.basis + QStringLiteral("Programm"), basis + QStringLiteral("Programm")) ||
        !Kopieren(v.basis + QStringLiteral("Daten"), basis + QStringLiteral("Daten")) ||
        !QFile::copy(v.basis + kSicherungspunkt, daten + QStringLiteral("Backups/") + kSicherungspunkt))
      return;
    Vorlage::Umgebung_setzen(basis);
    qputenv("TEMP", QFile::encodeName(lokal.path()));
    f = Programm_starten(basis, QStringLiteral("120326"));
    Wie_nach_dem_Zeigen();
    auto ja = std::make_unique<Ja>();
    skript = ja.get();
    dialoge::setzeDienst(std::move(ja));
  }
  ~Runde() {
    if (f) Programm_beenden(f);
    // The benchmarks after this one find the program's state as it was before any
    // start, not this copy's folder (gone with it) and its tables.
    zustand::alleZurücksetzen();
    dialoge::skript();
  }
  QString Meldungen() const {
    QStringList t;
    for (const auto& a : skript->protokoll) t << a.text;
    return t.join(QStringLiteral(" | "));
  }
};

}  // namespace

namespace {

// A restore of the backup point (`import` false) or an import of the same file as an
// export file lying beside the data folder, chosen in the file dialog.
void Ordner_ersetzen(benchmark::State& state, bool import) {
  const Vorlage& v = Ordner();
  if (!v.ok) {
    state.SkipWithError("the data folder could not be made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto runde = std::make_unique<Runde>(v);
    if (!runde->f) {
      state.SkipWithError("the program did not start on the copy of the data folder");
      break;
    }
    QString punkt = runde->daten + QStringLiteral("Backups/") + kSicherungspunkt;
    if (import) {
      const QString exportdatei = runde->basis + QStringLiteral("Velkora Datenexport.vel");
      if (!QFile::copy(v.basis + kSicherungspunkt, exportdatei)) {
        state.SkipWithError("the export file could not be laid out");
        break;
      }
      runde->skript->datei = exportdatei;
      punkt.clear();
    }
    state.ResumeTiming();
    Zählmarke(true);

    const bool ersetzt = Datenimport(punkt);

    Zählmarke(false);
    state.PauseTiming();
    const QStringList märz = Vorlage::Märzzeilen(runde->daten);
    const bool ok = ersetzt && Dateiliste(runde->daten, QStringLiteral("*Data.dat")).size() == 36 &&
                    märz.size() > kMitarbeiter && !märz.contains(kNachDerSicherung);
    if (!ok) {
      const std::string meldungen = runde->Meldungen().toStdString();
      state.SkipWithError(("the step did not put the backup point back: " + meldungen).c_str());
      break;
    }
    runde.reset();
    state.ResumeTiming();
  }
}

}  // namespace

static void BM_Wiederherstellen_1000_Mitarbeiter_36_Monate(benchmark::State& state) { Ordner_ersetzen(state, false); }
BENCHMARK(BM_Wiederherstellen_1000_Mitarbeiter_36_Monate)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Importieren_1000_Mitarbeiter_36_Monate(benchmark::State& state) { Ordner_ersetzen(state, true); }
BENCHMARK(BM_Importieren_1000_Mitarbeiter_36_Monate)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Schaltflaeche_loeschen_1000_Mitarbeiter_36_Monate(benchmark::State& state) {
  const Vorlage& v = Ordner();
  if (!v.ok) {
    state.SkipWithError("the data folder could not be made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto runde = std::make_unique<Runde>(v);
    if (!runde->f) {
      state.SkipWithError("the program did not start on the copy of the data folder");
      break;
    }
    const int vorher = Schaltflächen_Anzahl();
    // "Zeitausgleich", the third of the six: its entries go, the codes of the three
    // after it move down by one.
    Editor_ohne_Zeile editor(3);
    state.ResumeTiming();
    Zählmarke(true);

    const bool geprüft = Plausibilitätsprüfung(editor);
    if (geprüft) Schaltflächen_aktualisieren(editor);

    Zählmarke(false);
    state.PauseTiming();
    bool umgeschrieben = false;
    for (const QString& z : Vorlage::Märzzeilen(runde->daten)) {
      if (!z.startsWith(u"A:")) continue;
      const QString codes = z.right(31);
      if (codes.contains(u'6')) {
        umgeschrieben = false;
        break;
      }
      if (codes.contains(u'5')) umgeschrieben = true;
    }
    if (!geprüft || Schaltflächen_Anzahl() != vorher - 1 || !umgeschrieben) {
      const std::string meldungen = runde->Meldungen().toStdString();
      state.SkipWithError(("the button was not deleted with every month carried over: " + meldungen).c_str());
      break;
    }
    runde.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Schaltflaeche_loeschen_1000_Mitarbeiter_36_Monate)->Unit(benchmark::kMillisecond)->UseRealTime();
