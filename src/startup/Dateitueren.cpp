#include "startup/Dateitueren.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "platform/Laufzeitfehler.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Halter.h"

namespace {
// What the door `Löschen` does to a file once its guard agreed, unless a test puts a
// failing removal in its place.
bool Datei_löschen_ohne_Wache(const QString& pfad) { return QFile::remove(pfad); }
}  // namespace

std::function<bool(const QString& pfad)> gDateiEntfernen = Datei_löschen_ohne_Wache;
std::function<void(const QString& pfad)> gVorDerWache;

namespace {

// The logbook whose line the appender puts in without its lock just now (empty when none).
QString sLogbuchOhneSperre;

void Zustand_zurücksetzen() {
  gDateiEntfernen = Datei_löschen_ohne_Wache;
  gVorDerWache = nullptr;
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// A guarded file whose guard this program does not hold: a programming error, raised
// naming the file, unless a step's locks stand in for it (not for a month version) or
// it is the logbook the appender writes without its lock (Logbuchzeile_ohne_Sperre).
void Ohne_Wache_verbieten(const Wache& w, const QString& pfad) {
  if (w.art == Wachart::Monat) throw Laufzeitfehler(fehler::kMonatsdateiOhneSperre, Monatsdatei_ohne_Sperre_Text(pfad));
  if (!Erste_Schrittsperre().isEmpty()) return;
  if (w.art == Wachart::Logbuch && sLogbuchOhneSperre == pfad) return;
  throw Laufzeitfehler(fehler::kDateiOhneSperre, Datei_ohne_Sperre_Text(pfad));
}

}  // namespace

bool Ist_Verweis_Datei(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Wache_fragen(const QString& pfad) {
  if (gVorDerWache) gVorDerWache(pfad);
  Dateisperren_frisch_halten();
  const Wache w = Wache_der_Datei(pfad);
  if (w.art == Wachart::Privat || w.art == Wachart::Programmsperre) return true;
  // Once any lock this program holds was found taken over, the work under it changes
  // nothing more, whatever file it comes to next (a logbook line is no part of it).
  const bool verloren = w.art != Wachart::Logbuch && !Verlorene_Dateisperre().isEmpty();
  if (Wachsperre_gehalten(w)) {
    if (verloren || !Dateisperre_noch_eigen(w.sperre)) return false;
    // A backup a step makes (its "A" backup) goes in only while the step is still this
    // program's: one whose locks were taken over puts none in after the take-over.
    if (w.art == Wachart::Sicherung)
      if (const QString schritt = Erste_Schrittsperre(); !schritt.isEmpty()) return Dateisperre_noch_eigen(schritt);
    return true;
  }
  // A month version's writers rely on no one else touching it: a programming error.
  if (w.art == Wachart::Monat) Ohne_Wache_verbieten(w, pfad);
  if (verloren) return false;
  Ohne_Wache_verbieten(w, pfad);
  // A step on the whole folder that writes a file without that file's own lock is asked
  // by its own locks, which a start that completes it takes over together.
  if (const QString schritt = Erste_Schrittsperre(); !schritt.isEmpty()) return Dateisperre_noch_eigen(schritt);
  return true;
}

Logbuchzeile_ohne_Sperre::Logbuchzeile_ohne_Sperre(const QString& pfad)
    : mVorher(std::exchange(sLogbuchOhneSperre, pfad)) {}
Logbuchzeile_ohne_Sperre::~Logbuchzeile_ohne_Sperre() { sLogbuchOhneSperre = mVorher; }

int Datei_umbenennen(const QString& von, const QString& nach) {
  if (!Wache_fragen(von) || !Wache_fragen(nach)) return kSperreVerloren;
  return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0 ? 0 : errno;
}

int Datei_verknüpfen(const QString& von, const QString& nach) {
  if (!Wache_fragen(von) || !Wache_fragen(nach)) return kSperreVerloren;
  return ::link(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0 ? 0 : errno;
}

int Datei_entfernen(const QString& pfad, const QString& zugehörig) {
  if ((!zugehörig.isEmpty() && !Wache_fragen(zugehörig)) || !Wache_fragen(pfad)) return kSperreVerloren;
  return ::unlink(QFile::encodeName(pfad).constData()) == 0 ? 0 : errno;
}

int Datei_entfernen_in(int ordner, const QByteArray& name, const QString& pfad) {
  if (!Wache_fragen(pfad)) return kSperreVerloren;
  return ::unlinkat(ordner, name.constData(), 0) == 0 ? 0 : errno;
}

int Datei_schreiben_bei(int fd, const QString& pfad, qint64 stelle, const QByteArray& bytes) {
  if (!Wache_fragen(pfad)) return kSperreVerloren;
  qsizetype geschrieben = 0;
  while (geschrieben < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + geschrieben, static_cast<size_t>(bytes.size() - geschrieben),
                               static_cast<off_t>(stelle + geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    geschrieben += n;
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

int Datei_exklusiv_anlegen(const QString& pfad, int modus) {
  if (!Wache_fragen(pfad)) {
    errno = ENOLCK;
    return -1;
  }
  return ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                static_cast<mode_t>(modus));
}

QString Monatsdatei_ohne_Sperre_Text(const QString& pfad) {
  return QStringLiteral("Monatsdatei ohne ihre Monatssperre gelöscht oder ersetzt: ") + pfad;
}

QString Datei_ohne_Sperre_Text(const QString& pfad) {
  return QStringLiteral("Datei ohne ihre Sperre angelegt, geändert oder gelöscht: ") + pfad;
}

bool Löschen(const QString& pfad) {
  Dateisperren_frisch_halten();
  try {
    QString p = pfad;
    if (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    // One look at the path tells a link, a folder and a file apart (a save deletes
    // versions on every first save of a day).
    const QByteArray name = QFile::encodeName(p);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
      // The link itself goes; its target (and the target's mode) stays as it is.
      if (Datei_entfernen(p) == kSperreVerloren) return false;
    } else if (S_ISDIR(st.st_mode)) {
      QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
      const QString aktuell = umgebung::mitSchrägstrich(QDir::currentPath()).toLower();
      const QString ziel = umgebung::mitSchrägstrich(p).toLower();
      if (aktuell.startsWith(ziel)) QDir::setCurrent(umgebung::tempOrdner());
      QDir().rmdir(p);
    } else {
      // A write-protected file is made writable first, as a read-only file must be
      // before it can be deleted on the workstations' own file systems. That changes
      // the file too: its guard is asked before it, so a lost lock leaves its mode as
      // it was.
      if (!(st.st_mode & S_IWUSR)) {
        if (!Wache_fragen(p)) return false;
        (void)!::chmod(name.constData(), (st.st_mode & 07777) | S_IWUSR);
      }
      // The look at the guard, the last file call before the removal.
      if (!Wache_fragen(p)) return false;
      gDateiEntfernen(p);
    }
  } catch (const Laufzeitfehler& e) {
    // A guard not held is the caller's fault, not the file's: it is raised.
    if (e.nummer() == fehler::kMonatsdateiOhneSperre) throw;
  } catch (...) {
  }
  return true;
}

void Zwischendateien_nach_Übernahme_entfernen(const QString& sperre) {
  const QString ordner = ParentDir(sperre);
  const QStringList namen = QDir(ordner).entryList({QStringLiteral("~*") + kZwischenEndung},
                                                   QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString& name : namen) {
    if (!Ist_Zwischendatei(name)) continue;
    // "~<target>.<anything>.vktmp", whatever holder and version wrote it: the target is
    // the shortest name up to a dot that the table guards (no guarded name runs on past a
    // dot into another's).
    Wache w;
    for (qsizetype punkt = name.indexOf(u'.', 1); punkt > 1 && w.art == Wachart::Privat;
         punkt = name.indexOf(u'.', punkt + 1))
      w = Wache_der_Datei(ordner + name.mid(1, punkt - 1));
    // Only what that lock guards, and only a kind whose writer replaces its file whole
    // under it: a step's own files go by the step's completion.
    if (w.art != Wachart::Monat && w.art != Wachart::Stammdatei && w.art != Wachart::Logbuch &&
        w.art != Wachart::Sicherung)
      continue;
    if (w.sperre == sperre) Löschen(ordner + name);
  }
}
