#include "startup/Wachtafel.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/Umgebung.h"
#include "startup/Halter.h"
#include "startup/Monatsversion.h"
#include "startup/Start.h"

namespace {

// The lock file of the month a month version's name belongs to.
QString Monatssperre_Pfad(const QString& name) {
  return gDatenordner + u'~' + name.left(4) + QStringLiteral(".vklock");
}

// Whether `pfad` lies directly in `ordner` (a folder path with or without its '/').
bool Direkt_in(const QString& pfad, const QString& ordner) {
  if (ordner.isEmpty()) return false;
  return umgebung::mitSchrägstrich(QFileInfo(pfad).absolutePath()) ==
         umgebung::mitSchrägstrich(QFileInfo(ordner).absoluteFilePath());
}

}  // namespace

QString ParentDir(const QString& pfad) {
  if (pfad.isEmpty()) return {};
  const qsizetype i = pfad.lastIndexOf(u'/', pfad.size() - 2);
  return i < 0 ? QString() : pfad.left(i + 1);
}

QString ShowDatei(const QString& pfad) {
  QString p = pfad;
  if (p.endsWith(u'/')) p.chop(1);
  return p.mid(p.lastIndexOf(u'/') + 1);
}

QString ShowPfad(const QString& pfad, int maxLaenge) {
  QString p = pfad;
  // The root keeps its one slash: without it the path would read as no path at all.
  if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  if (p.size() > maxLaenge) {
    const int h = std::max(0, (maxLaenge - 10) / 2);
    p = p.left(h) + QStringLiteral(" ... ") + p.right(h);
  }
  return u'\'' + p + u'\'';
}

// Whether a path lies in the data folder or the log folder (or below them): the files
// there are the program's own, and none of them is ever a link.
bool Im_Datenbereich(const QString& pfad) {
  const QString p = QFileInfo(pfad).absolutePath() + u'/';
  for (const QString& ordner : {gDatenordner, gLogordner}) {
    if (ordner.isEmpty()) continue;
    const QString o = umgebung::mitSchrägstrich(QFileInfo(ordner).absoluteFilePath());
    if (p.startsWith(o)) return true;
  }
  return false;
}

// Whether a path is a month version of the data folder.
bool Ist_Monatsversion_im_Datenordner(const QString& pfad) {
  if (gDatenordner.isEmpty()) return false;
  const QFileInfo fi(pfad);
  return Ist_Monatsdateiname(fi.fileName()) &&
         umgebung::mitSchrägstrich(fi.absolutePath()) ==
             umgebung::mitSchrägstrich(QFileInfo(gDatenordner).absoluteFilePath());
}

// The locks a step on the whole folder holds: every month's lock and the record's lock
// (which it holds whatever months there are), or the year change's own lock. The first
// one held, in the order of their names (empty when none is).
QString Erste_Schrittsperre() {
  QString erste;
  for (const QString& p : Gehaltene_Dateisperren()) {
    if (!Direkt_in(p, gDatenordner)) continue;
    const QString name = QFileInfo(p).fileName();
    const bool monat = name.size() == 12 && name.startsWith(u'~') && name.endsWith(QStringLiteral(".vklock")) &&
                       std::all_of(name.begin() + 1, name.begin() + 5, [](QChar c) { return c.isDigit(); });
    if ((monat || name == u"~Ordnerarbeit.vklock" || name == u"Velkora Jahreswechsel.lock") &&
        (erste.isEmpty() || p < erste))
      erste = p;
  }
  return erste;
}

// Whether this program holds the lock that guards a file (an unguarded file has none).
bool Wachsperre_gehalten(const Wache& w) { return !w.sperre.isEmpty() && Dateisperre_gehalten(w.sperre); }

const Stammdatei* Stammdatei_zu(const QString& name) {
  for (const Stammdatei& d : kStammdateien)
    if (name.compare(QStringView(d.name), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

QString Stammdateisperre_Pfad(const QString& dateiname) {
  if (const Stammdatei* d = Stammdatei_zu(dateiname)) return gDatenordner + QString::fromUtf16(d->sperre);
  return gDatenordner + u'~' + dateiname + QStringLiteral(".vklock");
}

QString Sicherungssperre_Pfad() {
  return Sicherungsordner_von(gDatenordner) + QStringLiteral("Velkora Sicherung.lock");
}

QString Logbuchsperre(const QString& pfad) {
  return ParentDir(pfad) + u'~' + ShowDatei(pfad) + QStringLiteral(".vklock");
}

Wache Wache_der_Datei(const QString& pfad) {
  const QString name = QFileInfo(pfad).fileName();
  // Temporary files are private to their writer by their name; lock files are the
  // guards themselves.
  if (name.isEmpty() || Ist_Zwischendatei(name) || name.endsWith(QStringLiteral(".vklock")) ||
      name.endsWith(QStringLiteral(".vkstale")))
    return {};
  if (Direkt_in(pfad, gDatenordner)) {
    if (Ist_Monatsversion_im_Datenordner(pfad)) return {Wachart::Monat, Monatssperre_Pfad(name)};
    if (name == u"Lockfile.txt") return {Wachart::Programmsperre, QString()};
    if (name == u"~Ordnerarbeit.vkstand" || name == u"~Ordnerarbeit.vkneu" || name == u"Velkora Jahreswechsel.stand")
      return {Wachart::Schritt, Erste_Schrittsperre()};
    // The overtime files, which another program writes: this one changes them only in a
    // step on the whole folder (an employee's user name renamed, a restore, an import)
    // or in a restore that takes the same locks (the look back's own folder), so they
    // are guarded as the step's record is.
    if (name.startsWith(QStringLiteral("ÜStunden "), Qt::CaseInsensitive) &&
        name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
      return {Wachart::Schritt, Erste_Schrittsperre()};
    if (Stammdatei_zu(name)) return {Wachart::Stammdatei, Stammdateisperre_Pfad(name)};
    return {};
  }
  // The backups and logbooks of that data folder, whichever folders the run has set up
  // so far (a start completes a step before it sets up its backup folder).
  if (Direkt_in(pfad, Sicherungsordner_von(gDatenordner)) &&
      name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
    // "yymmdd hhnnss I.dat": an import copy or a remap file, which a step names.
    if (name.endsWith(QStringLiteral(" I.dat"), Qt::CaseInsensitive)) return {Wachart::Schritt, Erste_Schrittsperre()};
    return {Wachart::Sicherung, Sicherungssperre_Pfad()};
  }
  const QString log =
      gLogordner.isEmpty() && !gDatenordner.isEmpty() ? gDatenordner + QStringLiteral("Logs/") : gLogordner;
  if (Direkt_in(pfad, log) && name.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive))
    return {Wachart::Logbuch, Logbuchsperre(pfad)};
  // This user's settings (IniFiles/) and everything outside the folders.
  return {};
}
