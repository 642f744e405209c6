#include "startup/Rechte.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "platform/Zustand.h"
#include "startup/Dateikanal.h"
#include "startup/Dateitueren.h"
#include "startup/Halter.h"
#include "startup/Monatsversion.h"
#include "startup/Wachtafel.h"

namespace {

// The neighbour named by Rechte_Vorbild_vormerken for the next whole-file write.
struct Vorgemerkt {
  QString ziel, vorbild;
};
Vorgemerkt sVorbild;

void Zustand_zurücksetzen() { sVorbild = Vorgemerkt{}; }
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// The file of the same family whose mode (and, for a month version, group) a new file
// takes: for a month version the newest other version of that month, else any other
// month; for any other file a file of the folder with the same ending. `eigeneGruppe`
// tells whether the group comes with it. Empty when the folder holds none.
QString Vorbild(const QString& ordner, const QString& name, bool& eigeneGruppe) {
  eigeneGruppe = false;
  const QDir d(ordner);
  const QStringList alle = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::Reversed);
  // The look at the file itself (whether it is a link) comes last, for a candidate only.
  const auto passend = [&](const QString& n) {
    return n.compare(name, Qt::CaseInsensitive) != 0 && !Ist_Zwischendatei(n) && !Ist_Verweis_Datei(d.filePath(n));
  };
  if (const std::optional<Monatsversion> eigene = Monatsversion::aus_Name(name)) {
    for (const QString& n : alle)
      if (const auto v = Monatsversion::aus_Name(n); v && v->gleicher_Monat(*eigene) && passend(n)) {
        eigeneGruppe = true;
        return d.filePath(n);
      }
    for (const QString& n : alle)
      if (Ist_Monatsdateiname(n) && passend(n)) return d.filePath(n);
    return {};
  }
  const qsizetype punkt = name.lastIndexOf(u'.');
  if (punkt <= 0) return {};
  const QString endung = name.mid(punkt);
  for (const QString& n : alle)
    if (n.endsWith(endung, Qt::CaseInsensitive) && passend(n)) return d.filePath(n);
  return {};
}

}  // namespace

void Rechte_wie_Nachbarn(int fd, const QString& pfad) {
  if (!Im_Datenbereich(pfad)) return;
  const QFileInfo fi(pfad);
  bool eigeneGruppe = false;
  QString vorbild;
  const QString vorgemerkt = sVorbild.ziel == pfad ? sVorbild.vorbild : QString();
  // The version a rewrite was made from was read through the channel just now: its
  // rights came with that opening, which refuses a link in the data folder.
  const bool gelesen = !vorgemerkt.isEmpty() && Zuletzt_gelesen().pfad == vorgemerkt && Zuletzt_gelesen().größe >= 0 &&
                       Im_Datenbereich(vorgemerkt);
  if (!vorgemerkt.isEmpty() && (gelesen || !Ist_Verweis_Datei(vorgemerkt)) &&
      QFileInfo(vorgemerkt).fileName().compare(fi.fileName(), Qt::CaseInsensitive) != 0) {
    // Named by the caller: the neighbour a listing would find.
    const QString n = QFileInfo(vorgemerkt).fileName();
    vorbild = vorgemerkt;
    const std::optional<Monatsversion> ziel = Monatsversion::aus_Name(fi.fileName());
    const std::optional<Monatsversion> von = Monatsversion::aus_Name(n);
    eigeneGruppe = ziel && von && ziel->gleicher_Monat(*von);
  } else if (!fi.fileName().endsWith(QStringLiteral(".vklock"))) {
    // A lock file belongs to no family: the folder's rights are what another
    // workstation needs to read it, and no listing is made for each lock taken.
    vorbild = Vorbild(fi.absolutePath(), fi.fileName(), eigeneGruppe);
  }
  struct stat v {};
  bool mitVorbild = false;
  if (vorbild == vorgemerkt && gelesen) {
    v.st_mode = static_cast<mode_t>(Zuletzt_gelesen().modus);
    v.st_gid = static_cast<gid_t>(Zuletzt_gelesen().gruppe);
    mitVorbild = true;
  } else {
    mitVorbild = !vorbild.isEmpty() && ::stat(QFile::encodeName(vorbild).constData(), &v) == 0;
  }
  // Without a neighbour the folder's own rights tell who shares it: whoever may read
  // or write the folder may read or write its files. A version of the same month
  // gives both mode and group, and the folder is not looked at.
  struct stat ordner {};
  if (!(mitVorbild && eigeneGruppe) && ::stat(QFile::encodeName(fi.absolutePath()).constData(), &ordner) != 0) return;
  const mode_t modus = mitVorbild ? (v.st_mode & 0666) : (ordner.st_mode & 0666);
  const gid_t gruppe = mitVorbild && eigeneGruppe ? v.st_gid : ordner.st_gid;
  struct stat neu {};
  if (::fstat(fd, &neu) != 0) return;
  if (neu.st_gid != gruppe) (void)!::fchown(fd, static_cast<uid_t>(-1), gruppe);
  if ((neu.st_mode & 07777) != modus) (void)!::fchmod(fd, modus);
}

bool Sperrdatei_Rechte(const QString& pfad, Sperrdateirechte& rechte) {
  if (!Im_Datenbereich(pfad)) return false;
  struct stat ordner {};
  if (::stat(QFile::encodeName(QFileInfo(pfad).absolutePath()).constData(), &ordner) != 0) return false;
  rechte.modus = ordner.st_mode & 0666;
  rechte.gruppe = ordner.st_gid;
  return true;
}

void Rechte_Vorbild_vormerken(const QString& ziel, const QString& vorbild) { sVorbild = Vorgemerkt{ziel, vorbild}; }
