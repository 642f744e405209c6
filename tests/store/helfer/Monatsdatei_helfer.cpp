// One workstation of the multi-workstation tests of the month writer: a separate
// process that writes or reads month 2603 of a shared data folder.
//
//   velkora_monatsdatei_helfer <data folder> <mode> <number> <processes> <count> <today yymmdd>
//
// Modes: "anhaengen" saves <count> entry lines for its users w<number>u0..u4;
// "tageswechsel" does the same with its own date (each of its saves and the next
// save of the others then writes the month afresh); "kompaktieren" compacts <count>
// times; "lesen" reads the month <count> times as an employee, so any line it cannot
// parse ends it; "endlos" fills the month with 2000 employees and compacts it until
// killed; "umschreiben" saves <count> lines like "anhaengen" but goes on after a save
// refused for the lock and prints "abgelehnt <refused> <count>" at the end;
// "tag" reads the month, says "bereit", waits for the file named by VELKORA_LOS and
// then saves a change of day <number> of user w0u0 (or VELKORA_BENUTZER) to code <count> as a change of that
// day onto the row it read; "halten" takes the month lock, says "bereit" and runs the
// event loop until SIGTERM ends it; VELKORA_MITARBEITER=n adds employees m0 to m<n-1>
// to the table; "abbruch" takes the month lock and stops the
// program through the fatal stop; "netz" saves <count> lines, each for a user of its
// own (w<number>s<j>, so that a line a rewrite drops is not made good by a later save),
// also compacting before every VELKORA_VERDICHTEN-th save, goes on after a save refused
// for the lock and prints "ok <j>" (flushed) for every save j that succeeded.
// VELKORA_MONAT=yymm makes "netz" save into that month instead of 2603, with the
// planning year 20yy (the month lies in the window's first year, which a year change
// drops); it then goes on after any refusal, printing "abgelehnt <j> <message>"
// (flushed), and saves until the file VELKORA_STOPP exists (at least <count> times).
// In "netz" and "anhaengen" a workstation left running past midnight moves on to the
// next day: VELKORA_TAGESWECHSEL=n after every n-th save, VELKORA_MITTERNACHT=j once,
// after save j. "halten" keeps its lock fresh as a workstation at work does (its
// event loop, or its wait); with VELKORA_LOS it waits for that file instead of a signal,
// then deletes the month file VELKORA_LOESCHEN (the version its save had read) and
// ends, releasing the lock; with VELKORA_ANHAENGEN=<user> it first saves one entry line
// of that user (code "1" on day 1) inside the lock it still holds, as a workstation
// that finishes its save. VELKORA_MONAT=yymm makes "halten" hold that month's lock
// instead of 2603's. "pruefen" runs the start's month check as an administrator
// until the file VELKORA_STOPP exists (at least <count> times) and prints "geprueft
// <n>"; "sichern" makes backups of kind "T" the same way, reads each back and prints
// "gesichert <n> ohne Monat <m>": every backup made must hold an undamaged month;
// "wiederherstellen" restores the whole backup VELKORA_SICHERUNG under every month's
// lock as user w<number> and prints "ergebnis <n>" (the number of its Übernahme); with
// VELKORA_LOS it says "bereit" once it holds the locks and waits for that file first,
// with VELKORA_ENDE it keeps holding them after its result until that file exists;
// with VELKORA_AUFZEICHNEN set it records the step as the program does (the record is
// written once the files are prepared beside their targets, and ended afterwards).
// "aufraeumen" does what a start does with what others left (Reste_aufräumen), then
// runs its event loop for the stale period and 3 s more, so that what it watched is
// looked at again, and prints "nachgesehen"; "schritt" writes a step's record under
// every month's lock.
// "sonde" makes one change of the file VELKORA_SONDE_DATEI (below the data folder) past
// the file layer's doors, for the fault module's watch, by the call VELKORA_SONDE_AUFRUF
// ("unlinkat", "renameat" and "chmod" of the file, "linkat" of "Sonde.vktmp" beside it
// onto its name, "unlink"); with VELKORA_SONDE_SPERRE (a lock below the data folder) it
// takes that lock and looks at it right before, else it looks at no lock. It prints
// "gemacht <result of the call>".
// Exit code 0 when every save succeeded and nothing was reported; a fatal stop prints
// its message and the run-time error reported on stderr and gives 5.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Programmende.h"
#include "platform/Signale.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Ordnerarbeit.h"
#include "store/Sicherung.h"

namespace {

constexpr int kBenutzerJeProzess = 5;

QString Benutzer(int prozess, int u) { return QStringLiteral("w%1u%2").arg(prozess).arg(u); }

// The codes of save j: j in base 5 with the digits "1".."5", so every save is told
// apart and no line is blank.
QString Codes(int j) {
  QString s = QStringLiteral("1");
  for (int v = j; v > 0; v /= 5) s += QChar(u'1' + v % 5);
  return s.leftJustified(31, u' ');
}

void Datum_setzen(const QDate& d) {
  gHeute = d;
  gHeuteText = d.toString(QStringLiteral("yyMMdd"));
}

// After save j (0-based) of a workstation left running: the next day when the
// environment says so.
void Nach_der_Speicherung(int j) {
  static const int alle = qEnvironmentVariableIntValue("VELKORA_TAGESWECHSEL");
  static const int mitternacht =
      qEnvironmentVariableIsEmpty("VELKORA_MITTERNACHT") ? -1 : qEnvironmentVariableIntValue("VELKORA_MITTERNACHT");
  if ((alle > 0 && (j + 1) % alle == 0) || j == mitternacht) Datum_setzen(gHeute.addDays(1));
}

// Until the stop file exists, and at least `mindestens` times.
bool Weiter(int runde, int mindestens) {
  static const QString stopp = qEnvironmentVariable("VELKORA_STOPP");
  return runde < mindestens || (!stopp.isEmpty() && !QFile::exists(stopp));
}

// Whether a backup holds the month 2603, undamaged.
bool Monat_gesichert(const QString& sicherung) {
  std::vector<Sicherungsblock> blöcke;
  if (!Sicherung_einlesen(sicherung, blöcke)) return false;
  QList<Monatsversion> versionen;
  for (const Sicherungsblock& b : blöcke)
    if (std::optional<Monatsversion> v = Monatsversion::aus_Name(b.name)) versionen << std::move(*v);
  const std::optional<Monatsversion> version = Neueste_Monatsversion(versionen, u"2603");
  if (!version) return false;
  const auto neueste =
      std::find_if(blöcke.begin(), blöcke.end(), [&](const Sicherungsblock& b) { return b.name == version->name(); });
  return neueste != blöcke.end() && !neueste->zeilen.isEmpty() && neueste->zeilen.first() == u"[2603]" &&
         Kopie_lesbar(neueste->name, neueste->zeilen);
}

}  // namespace

int Ausführen(QCoreApplication& app, dialoge::Skript& skript);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // What the program's wiring does when a write took long (it notes the slow network
  // in the user's settings) has no place here; a slow write is no fault.
  gLangsamesNetzGesehen = [] {};
  // A fatal stop says why instead of vanishing; a planned end by signal really ends.
  programmende::setzeTestmodus(app.arguments().value(2) != u"halten" && app.arguments().value(2) != u"abbruch");
  dialoge::Skript& skript = dialoge::skript();
  try {
    return Ausführen(app, skript);
  } catch (const ProgrammBeendet&) {
    for (const QString& t : skript.texte()) std::fprintf(stderr, "%s\n", t.toUtf8().constData());
    // The error the central handler reported.
    std::fprintf(stderr, "Fehler %d: %s\n", gErr.nummer, gErr.beschreibung.toUtf8().constData());
    return 5;
  }
}

int Ausführen(QCoreApplication& app, dialoge::Skript& skript) {
  const QStringList a = app.arguments();
  if (a.size() < 7) return 64;
  const QString modus = a[2];
  const int nummer = a[3].toInt();
  const int prozesse = a[4].toInt();
  const int anzahl = a[5].toInt();

  gDatenordner = a[1].endsWith(u'/') ? a[1] : a[1] + u'/';
  Datum_setzen(QDate(2000 + a[6].left(2).toInt(), a[6].mid(2, 2).toInt(), a[6].mid(4, 2).toInt()));
  gLogordner = gDatenordner + QStringLiteral("Logs/");
  gSicherungsordner = gDatenordner + QStringLiteral("Backups/");
  // The share's client probed before the first save, as a workstation's event loop
  // probes it once its window shows.
  Vergessen_vor_dem_Lesen_erproben(gDatenordner);
  gDatumstrennzeichen = QStringLiteral(".");
  gSettings = Standardeinstellungen();
  const QString anderer = qEnvironmentVariable("VELKORA_MONAT");
  gPlanungsjahr = anderer.isEmpty() ? 2025 : 2000 + anderer.left(2).toInt();
  gKennzeile = QStringLiteral("Kennung");
  gSFTexte = QStringList{QString(),           QStringLiteral("A"), QStringLiteral("B"),      QStringLiteral("C"),
                         QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("Löschen")};
  QStringList ids{QString()};
  if (modus == u"endlos") {
    for (int i = 0; i < 2000; ++i) ids << QStringLiteral("m%1").arg(i);
  } else {
    for (int p = 0; p < prozesse; ++p)
      for (int u = 0; u < kBenutzerJeProzess; ++u) ids << Benutzer(p, u);
  }
  // The employee whose row "tag" changes.
  const QString tagBenutzer = qEnvironmentVariableIsEmpty("VELKORA_BENUTZER")
                                  ? QStringLiteral("w0u0")
                                  : qEnvironmentVariable("VELKORA_BENUTZER");
  if (modus == u"tag" && !ids.contains(tagBenutzer)) ids << tagBenutzer;
  if (!qEnvironmentVariableIsEmpty("VELKORA_ANHAENGEN")) ids << qEnvironmentVariable("VELKORA_ANHAENGEN");
  // More employees in the table (m0, m1, ...), for a month of realistic size.
  for (int i = 0, n = qEnvironmentVariableIntValue("VELKORA_MITARBEITER"); i < n && modus != u"endlos"; ++i)
    ids << QStringLiteral("m%1").arg(i);
  Mitarbeitertabelle_dimensionieren(static_cast<int>(ids.size()) - 1);
  gBenutzerIDs = ids;
  gMitarbeiterNamen = ids;
  // An employee: a line the reader cannot use ends the program instead of a repair.
  gBenutzerstufe = modus == u"lesen" ? 0 : 2;

  const QString schlüssel = anderer.isEmpty() ? QStringLiteral("2603") : anderer;
  bool ok = true;
  // VELKORA_STOPP_VOR_WACHE=<name>: the process stops itself (SIGSTOP) right before the
  // file channel's look at the guard of the VELKORA_STOPP_VOR_WACHE_NR-th (1st when
  // unset) change of a file whose name ends so, after "Stoerung: halt <path>"
  // on stderr, as a workstation that stalls right before that change.
  if (const QString name = qEnvironmentVariable("VELKORA_STOPP_VOR_WACHE"); !name.isEmpty()) {
    const int nr = std::max(1, qEnvironmentVariableIntValue("VELKORA_STOPP_VOR_WACHE_NR"));
    gVorDerWache = [name, nr, n = 0](const QString& pfad) mutable {
      if (!QFileInfo(pfad).fileName().endsWith(name) || ++n != nr) return;
      std::fprintf(stderr, "Stoerung: halt %s\n", pfad.toUtf8().constData());
      std::fflush(stderr);
      ::raise(SIGSTOP);
    };
  }
  if (modus == u"anhaengen" || modus == u"tageswechsel") {
    for (int j = 0; j < anzahl && ok; ++j) {
      ok = Monatsdatei_speichern(schlüssel,
                                 {QStringLiteral("A:") + Benutzer(nummer, j % kBenutzerJeProzess) + u':' + Codes(j)});
      Nach_der_Speicherung(j);
    }
  } else if (modus == u"umschreiben") {
    int abgelehnt = 0;
    for (int j = 0; j < anzahl; ++j) {
      if (Monatsdatei_speichern(schlüssel,
                                {QStringLiteral("A:") + Benutzer(nummer, j % kBenutzerJeProzess) + u':' + Codes(j)}))
        continue;
      ++abgelehnt;
      if (skript.texte().empty() || skript.texte().back() != Monatssperre_Meldung(schlüssel)) return 2;
      skript.protokoll.clear();
    }
    std::printf("abgelehnt %d %d\n", abgelehnt, anzahl);
  } else if (modus == u"netz") {
    const int verdichten = qEnvironmentVariableIntValue("VELKORA_VERDICHTEN");
    // A refusal for the lock is the only message a save may give.
    const auto abgelehnt = [&] {
      if (skript.texte().empty() || skript.texte().back() != Monatssperre_Meldung(schlüssel)) return false;
      skript.protokoll.clear();
      return true;
    };
    // In another month every refusal is told, by the save's number, for the test to
    // match against what reached the folder.
    const auto gemeldet = [&](int j) {
      if (anderer.isEmpty()) return abgelehnt();
      const QString text = skript.texte().empty() ? QString() : skript.texte().back();
      skript.protokoll.clear();
      std::printf("abgelehnt %d %s\n", j, QString(text).replace(u'\r', u' ').toUtf8().constData());
      std::fflush(stdout);
      return true;
    };
    for (int j = 0; anderer.isEmpty() ? j < anzahl : Weiter(j, anzahl); ++j) {
      if (verdichten > 0 && j % verdichten == verdichten - 1 && !Monatsdatei_kompaktieren(schlüssel) && !abgelehnt())
        return 2;
      if (Monatsdatei_speichern(schlüssel, {QStringLiteral("A:w%1s%2:").arg(nummer).arg(j) + Codes(j)})) {
        std::printf("ok %d\n", j);
        std::fflush(stdout);
      } else if (!gemeldet(j)) {
        return 2;
      }
      Nach_der_Speicherung(j);
    }
  } else if (modus == u"tag") {
    Erfassungsdaten_lesen(schlüssel);
    QString vorher(31, u' ');
    for (qsizetype e = 1; e < gMonatsEinträge.size(); ++e)
      if (gMonatsEinträge[e].section(u':', 0, 0).compare(tagBenutzer, Qt::CaseInsensitive) == 0)
        vorher = gMonatsEinträge[e].section(u':', 1);
    QString nachher = vorher;
    nachher[nummer - 1] = QChar(u'0' + anzahl);
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    const QString los = qEnvironmentVariable("VELKORA_LOS");
    while (!los.isEmpty() && !QFile::exists(los)) QThread::usleep(200);
    ok = Monatsdatei_zeilen_speichern(
        schlüssel,
        QList<Monatszeile>{{QStringLiteral("A:") + tagBenutzer + u':' + nachher, Geänderte_Tage(vorher, nachher)}});
  } else if (modus == u"halten" || modus == u"abbruch") {
    signale::beimBeenden([] { programmende::beenden(0); });
    const QString monat =
        qEnvironmentVariableIsEmpty("VELKORA_MONAT") ? schlüssel : qEnvironmentVariable("VELKORA_MONAT");
    Monatssperre sperre(monat);
    if (!sperre.gehalten()) return 2;
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    if (modus == u"abbruch")
      Programmabbruch(QStringLiteral("Test"), QStringLiteral("Halt im Schreiben"), QStringLiteral("NoLog"));
    const QString los = qEnvironmentVariable("VELKORA_LOS");
    if (los.isEmpty()) return app.exec();
    // A save between its write and its deletion of the version it read: a workstation
    // at work, whose work keeps its lock fresh.
    while (!QFile::exists(los)) {
      QThread::usleep(1000);
      Dateisperren_frisch_halten();
    }
    const QString eigene = qEnvironmentVariable("VELKORA_ANHAENGEN");
    if (!eigene.isEmpty() && !Monatsdatei_speichern(monat, {QStringLiteral("A:") + eigene + u':' + Codes(0)})) return 2;
    const QString weg = qEnvironmentVariable("VELKORA_LOESCHEN");
    if (!weg.isEmpty() && !QFile::remove(gDatenordner + weg)) return 2;
    return 0;
  } else if (modus == u"pruefen") {
    int n = 0;
    for (; Weiter(n, anzahl); ++n) Erfassungsdateien_checken();
    std::printf("geprueft %d\n", n);
  } else if (modus == u"sichern") {
    QDir().mkpath(gSicherungsordner);
    QDir().mkpath(gLogordner);
    int n = 0, ohne = 0;
    for (; Weiter(n, anzahl); ++n) {
      const std::optional<QString> sicherung = Backup_erstellen(QStringLiteral("T"));
      if (!sicherung || !Monat_gesichert(*sicherung)) {
        ++ohne;
        std::vector<Sicherungsblock> blöcke;
        // A backup refused (its lock taken over) is not there to be read.
        if (sicherung) Sicherung_einlesen(*sicherung, blöcke);
        QStringList namen;
        for (const Sicherungsblock& b : blöcke)
          if (b.name.startsWith(u"2603")) namen << b.name + QStringLiteral(" (%1)").arg(b.zeilen.size());
        std::fprintf(stderr, "Sicherung %d ohne Monat: %s: %s\n", n,
                     sicherung.value_or(QStringLiteral("keine")).toUtf8().constData(),
                     namen.join(QStringLiteral(", ")).toUtf8().constData());
      }
    }
    std::printf("gesichert %d ohne Monat %d\n", n, ohne);
    if (ohne > 0) return 4;
  } else if (modus == u"wiederherstellen") {
    // The restore of the whole backup VELKORA_SICHERUNG under every month's lock, as
    // user w<number>; prints "ergebnis <outcome>" (the number of Übernahme).
    gBenutzername = QStringLiteral("w%1").arg(nummer);
    Alle_Monatssperren sperren;
    if (!sperren.gehalten()) return 2;
    // With VELKORA_LOS: says "bereit" once it holds every month's lock and goes on
    // once that file exists, keeping its locks fresh meanwhile, as a workstation at work.
    if (const QString los = qEnvironmentVariable("VELKORA_LOS"); !los.isEmpty()) {
      std::fputs("bereit\n", stdout);
      std::fflush(stdout);
      while (!QFile::exists(los)) {
        QThread::usleep(1000);
        Dateisperren_frisch_halten();
      }
    }
    const QString quelle = qEnvironmentVariable("VELKORA_SICHERUNG");
    // With VELKORA_AUFZEICHNEN the step's record goes between the check and the files
    // prepared beside their targets, as the program's restore writes it.
    bool aufgezeichnet = false;
    const Übernahme e = [&] {
      Sicherungsübernahme ü = Sicherung_prüfen(quelle, sperren);
      if (!ü.geprüft()) return Übernahme::Unverändert;
      if (!qEnvironmentVariableIsEmpty("VELKORA_AUFZEICHNEN")) {
        Ordnerarbeit a;
        a.art = Ordnerart::Vollenden;
        a.vorgang = Vorgangsart::Wiederherstellen;
        a.quelle = quelle;
        a.benutzer = gBenutzername;
        a.prozess = Eigener_Prozessteil();
        a.kennung = QStringLiteral("schritt%1").arg(QCoreApplication::applicationPid());
        aufgezeichnet = Ordnerarbeit_beginnen(a);
        if (!aufgezeichnet) return Übernahme::Unverändert;
      }
      // A lock lost while the files were prepared: taken over, as the program's step
      // finds it afterwards.
      if (!ü.vorbereiten()) return Verlorene_Dateisperre().isEmpty() ? Übernahme::Unverändert : Übernahme::Übernommen;
      return ü.umstellen();
    }();
    if (aufgezeichnet) Ordnerarbeit_beenden(e == Übernahme::Ersetzt);
    std::printf("ergebnis %d\n", static_cast<int>(e));
    std::fflush(stdout);
    // With VELKORA_ENDE: the locks as the step leaves them, for the test to look at.
    if (const QString ende = qEnvironmentVariable("VELKORA_ENDE"); !ende.isEmpty()) {
      while (!QFile::exists(ende)) {
        QThread::usleep(1000);
        Dateisperren_frisch_halten();
      }
    }
  } else if (modus == u"aufraeumen") {
    Reste_aufräumen(false);
    QTimer::singleShot(static_cast<int>((kDateisperreVeraltet + 3.0) * 1000.0), &app, &QCoreApplication::quit);
    app.exec();
    std::printf("nachgesehen\n");
    std::fflush(stdout);
  } else if (modus == u"schritt") {
    // A step's record written under every month's lock, as user w<number>; prints
    // "ergebnis 1" when it stands, else "ergebnis 0" and whether the lock was lost.
    gBenutzername = QStringLiteral("w%1").arg(nummer);
    Alle_Monatssperren sperren;
    if (!sperren.gehalten()) return 2;
    Ordnerarbeit a;
    a.art = Ordnerart::Löschen;
    a.vorgang = Vorgangsart::Alle_Daten_löschen;
    a.benutzer = gBenutzername;
    a.prozess = Eigener_Prozessteil();
    a.kennung = QStringLiteral("schritt%1").arg(QCoreApplication::applicationPid());
    const bool steht = Ordnerarbeit_beginnen(a);
    std::printf("ergebnis %d%s\n", steht ? 1 : 0, Ordnerarbeit_Sperre_verloren() ? " verloren" : "");
    std::fflush(stdout);
  } else if (modus == u"sonde") {
    const QString datei = gDatenordner + qEnvironmentVariable("VELKORA_SONDE_DATEI");
    const QString sperrdatei = qEnvironmentVariable("VELKORA_SONDE_SPERRE");
    std::optional<Dateisperre> sperre;
    if (!sperrdatei.isEmpty()) {
      sperre.emplace(gDatenordner + sperrdatei, 0);
      if (!sperre->gehalten() || !Dateisperre_noch_eigen(gDatenordner + sperrdatei)) return 2;
    }
    const QFileInfo fi(datei);
    const QByteArray name = QFile::encodeName(fi.fileName());
    const int ordner = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QString aufruf = qEnvironmentVariable("VELKORA_SONDE_AUFRUF");
    int r = -1;
    if (aufruf == u"unlinkat")
      r = ::unlinkat(ordner, name.constData(), 0);
    else if (aufruf == u"renameat")
      r = ::renameat(ordner, name.constData(), ordner, "Sonde.weg");
    else if (aufruf == u"linkat")
      r = ::linkat(ordner, "Sonde.vktmp", ordner, name.constData(), 0);
    else if (aufruf == u"chmod")
      r = ::chmod(QFile::encodeName(datei).constData(), 0600);
    else if (aufruf == u"unlink")
      r = ::unlink(QFile::encodeName(datei).constData());
    std::printf("gemacht %d\n", r);
    std::fflush(stdout);
  } else if (modus == u"kompaktieren") {
    for (int j = 0; j < anzahl && ok; ++j) ok = Monatsdatei_kompaktieren(schlüssel);
  } else if (modus == u"lesen") {
    for (int j = 0; j < anzahl; ++j) Erfassungsdaten_lesen(schlüssel);
  } else if (modus == u"endlos") {
    QStringList zeilen;
    for (int i = 1; i < ids.size(); ++i) zeilen << QStringLiteral("A:") + ids[i] + u':' + Codes(i);
    ok = Monatsdatei_speichern(schlüssel, zeilen);
    if (!ok) return 2;
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    for (int j = 0; ok; ++j) {
      ok = Monatsdatei_kompaktieren(schlüssel);
      if (ok)
        ok = Monatsdatei_speichern(schlüssel, {QStringLiteral("A:") + ids[1 + j % 2000] + u':' + Codes(j % 2000 + 1)});
    }
  } else {
    return 64;
  }
  for (const QString& t : skript.texte()) std::fprintf(stderr, "%s\n", t.toLocal8Bit().constData());
  if (!skript.texte().empty()) return 3;
  return ok ? 0 : 2;
}
