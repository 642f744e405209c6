#include "startup/Datenordner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include "platform/Cp1252.h"
#include "platform/Dialoge.h"
#include "platform/Laufzeitfehler.h"
#include "platform/Text.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Ordner.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"

QString gUNCPfad;
Ordnerdienste gOrdnerdienste;

namespace {
const QString kLiesmich = QStringLiteral("Lies mich - Velkora.txt");

// What deletions left because something other than a folder stood at a folder's name,
// until the user's message of the work takes it.
QStringList sVerweismeldungen;

void Zustand_zurücksetzen() {
  gUNCPfad.clear();
  sVerweismeldungen.clear();
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

bool Ist_Administrator() { return gOrdnerdienste.ist_administrator(); }

bool Hat_Monatsdateien(const QString& ordner) {
  return !ordner.isEmpty() && !Dateiliste(ordner, QStringLiteral("*Data.dat")).isEmpty();
}

// What another workstation made in the data folder while its data went: a workstation
// ending at that moment writes its settings into "IniFiles" (the folder stays, with the
// file or the write's temporary file), one starting makes its folders again. Those are
// removed once more; the channel's temporary files go with their folder's files.
void Reste_löschen() {
  const QString ini = QStringLiteral("IniFiles/");
  for (const QString& unter : {ini, QStringLiteral("Logs/"), QStringLiteral("Backups/")}) {
    Unterordner_leeren(gDatenordner + unter, [&](const QString& name) {
      return (unter == ini && name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) || Ist_Zwischendatei(name);
    });
  }
  Löschen(gDatenordner);
}

// Whether a data file or logbook is left in the folder or a folder below it. Empty
// folders, or a user's settings file, that another workstation made again after the
// deletion are no data that were not deleted.
bool Daten_übrig(const QString& ordner) {
  if (!Verzeichnis_vorhanden(ordner)) return false;
  QDirIterator it(ordner, {QStringLiteral("*.dat"), QStringLiteral("*.log")}, QDir::Files | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  return it.hasNext();
}

// Window events between the files of a long copy or deletion, only on a slow share.
void Ereignisse_bei_langsamem_Netz() {
  if (gLangsamesNetz && QCoreApplication::instance()) QCoreApplication::processEvents();
}

const QString kUmzugsliste = QStringLiteral("~Umzug.vkliste");
const QByteArray kUmzugslistenkopf = "[VelkoraUmzug]";
// A list names a few thousand files at most; anything far larger is no list.
constexpr qint64 kUmzugslisteHöchstens = 16 * 1024 * 1024;
// The subfolders a move copies into, as the list names them.
const QStringList kUmzugsunterordner{QString(), QStringLiteral("Backups"), QStringLiteral("IniFiles"),
                                     QStringLiteral("Logs")};

QString Ohne_Schrägstrich(QString pfad) {
  while (pfad.size() > 1 && pfad.endsWith(u'/')) pfad.chop(1);
  return pfad;
}

// A folder that is kept open, closed at its end.
struct Ordner_fd {
  int fd = -1;
  Ordner_fd() = default;
  explicit Ordner_fd(int f) : fd(f) {}
  Ordner_fd(Ordner_fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  Ordner_fd& operator=(Ordner_fd&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~Ordner_fd() {
    if (fd >= 0) ::close(fd);
  }
  explicit operator bool() const { return fd >= 0; }
};

// A folder by its path, links on the way followed (the configured path may hold them).
Ordner_fd Ordner_öffnen(const QString& pfad) {
  return Ordner_fd(::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Something other than a folder (a link, a file) at a folder's name: reported by its
// path and left as it is. The administrator logbook takes the line unless the log folder
// is itself what is reported: nothing is written through a link.
void Kein_Ordner_melden(const QString& pfad, bool verweis) {
  const QString text = QStringLiteral("Der Ordner ") + ShowPfad(pfad, 100) +
                       (verweis ? QStringLiteral(" ist ein Verweis und wurde nicht gelöscht")
                                : QStringLiteral(" ist kein Ordner und wurde nicht gelöscht"));
  struct stat st {};
  const QString logs = Ohne_Schrägstrich(gLogordner);
  if (!logs.isEmpty() && (::lstat(QFile::encodeName(logs).constData(), &st) != 0 || S_ISDIR(st.st_mode)))
    Logbuch_ergänzen(2, text);
  if (!sVerweismeldungen.contains(text)) sVerweismeldungen << text;
}

// A subfolder opened by its own name in the folder `eltern`, never through a link in its
// place. Nothing when it is not there; when something other than a folder stands there,
// nothing and `kein` set (after the report naming `pfad`).
Ordner_fd Unterordner_öffnen(int eltern, const QByteArray& name, const QString& pfad, bool* kein = nullptr) {
  const int fd = ::openat(eltern, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return Ordner_fd(fd);
  struct stat st {};
  if (::fstatat(eltern, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
    Kein_Ordner_melden(pfad, S_ISLNK(st.st_mode));
    if (kein) *kein = true;
  }
  return {};
}

// The names in an open folder that are no folder (files, links, special files).
QList<QByteArray> Namen_ausser_Ordnern(int fd) {
  QList<QByteArray> namen;
  const int kopie = ::dup(fd);
  if (kopie < 0) return namen;
  DIR* dir = ::fdopendir(kopie);
  if (!dir) {
    ::close(kopie);
    return namen;
  }
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray n(e->d_name);
    if (n == "." || n == "..") continue;
    struct stat st {};
    if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) continue;
    namen << n;
  }
  ::closedir(dir);
  return namen;
}

// The temporary files (plain files only) in the folder `fd` of whole-file writes whose
// names begin with one of `anfänge` ("~<name>.").
void Zwischendateien_entfernen_in(int fd, const QStringList& anfänge) {
  for (const QByteArray& roh : Namen_ausser_Ordnern(fd)) {
    const QString name = QFile::decodeName(roh);
    if (!Ist_Zwischendatei(name) ||
        std::none_of(anfänge.begin(), anfänge.end(), [&](const QString& a) { return name.startsWith(a); }))
      continue;
    struct stat st {};
    if (::fstatat(fd, roh.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(fd, roh.constData(), 0);
  }
}

// One line of a move's list: the file relative to the new folder and its size.
struct Listeneintrag {
  QString unter;  // "" or the subfolder
  QString name;
  qint64 größe = -1;
};
struct Umzugsliste {
  QString kennung;
  QString alt;  // the old data folder (empty in a list of an earlier version)
  QList<Listeneintrag> dateien;
};

// A name the list may hold: one plain name, no folder in it.
bool Einfacher_Name(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(QChar(0));
}

// The list of a move in `neu`, read without following a link and never larger than a
// list can be; nothing when there is none or it does not read as one.
std::optional<Umzugsliste> Umzugsliste_lesen(int ordner) {
  const int fd =
      ::openat(ordner, QFile::encodeName(kUmzugsliste).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const auto zu = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kUmzugslisteHöchstens) return std::nullopt;
  QByteArray inhalt;
  if (!Ganz_lesen(fd, st.st_size, inhalt) || inhalt.size() > kUmzugslisteHöchstens || !inhalt.endsWith("\r\n"))
    return std::nullopt;
  QList<QByteArray> zeilen = inhalt.split('\n');
  zeilen.removeLast();
  for (QByteArray& z : zeilen) {
    if (!z.endsWith('\r')) return std::nullopt;
    z.chop(1);
  }
  if (zeilen.size() < 2 || zeilen.first() != kUmzugslistenkopf || zeilen.at(1).isEmpty()) return std::nullopt;
  Umzugsliste l;
  l.kennung = cp1252::dekodieren(zeilen.at(1));
  for (qsizetype i = 2; i < zeilen.size(); ++i) {
    const QByteArray& roh = zeilen.at(i);
    // The old data folder, an absolute path with its UTF-8 bytes percent-encoded.
    if (i == 2 && roh.startsWith('/')) {
      l.alt = QString::fromUtf8(QByteArray::fromPercentEncoding(roh));
      continue;
    }
    // "size|name" in Windows-1252, or "size#name" with the name's UTF-8 bytes
    // percent-encoded, for a name Windows-1252 cannot hold.
    qsizetype strich = 0;
    while (strich < roh.size() && roh.at(strich) >= '0' && roh.at(strich) <= '9') ++strich;
    if (strich == 0 || strich >= roh.size() || (roh.at(strich) != '|' && roh.at(strich) != '#')) return std::nullopt;
    Listeneintrag e;
    bool ok = false;
    e.größe = roh.left(strich).toLongLong(&ok);
    if (!ok || e.größe < 0) return std::nullopt;
    const QString pfad = roh.at(strich) == '|'
                             ? cp1252::dekodieren(roh.mid(strich + 1))
                             : QString::fromUtf8(QByteArray::fromPercentEncoding(roh.mid(strich + 1)));
    const qsizetype schnitt = pfad.indexOf(u'/');
    e.unter = schnitt < 0 ? QString() : pfad.left(schnitt);
    e.name = schnitt < 0 ? pfad : pfad.mid(schnitt + 1);
    if (!kUmzugsunterordner.contains(e.unter) || !Einfacher_Name(e.name)) return std::nullopt;
    l.dateien << e;
  }
  return l;
}

// The list in `neu` when it carries the identity `kennung`.
std::optional<Umzugsliste> Eigene_Umzugsliste(int ordner, const QString& kennung) {
  std::optional<Umzugsliste> l = Umzugsliste_lesen(ordner);
  if (!l || kennung.isEmpty() || l->kennung != kennung) return std::nullopt;
  return l;
}

// The subfolders of `neu` the list names, each opened by its own name ("" is `neu`
// itself); a link in the place of one is reported and stays closed.
std::map<QString, Ordner_fd> Listenordner_öffnen(int ordner, const QString& neu, const Umzugsliste& l) {
  std::map<QString, Ordner_fd> r;
  for (const Listeneintrag& e : l.dateien) {
    if (r.count(e.unter)) continue;
    r[e.unter] = e.unter.isEmpty() ? Ordner_fd(::dup(ordner))
                                   : Unterordner_öffnen(ordner, QFile::encodeName(e.unter), neu + e.unter);
  }
  return r;
}
}  // namespace

QString BrowseForFolder() {
  const dialoge::Antwort a = dialoge::zeigen(
      {dialoge::Art::Ordner, QString(), QStringLiteral("Ordner für An-/Abwesenheitsdaten auswählen:"), QString(), {}});
  return a.wert.isEmpty() ? QString() : umgebung::mitSchrägstrich(a.wert);
}

QString Ordner_wählen() {
  return Prozedur(QStringLiteral("modOrdner - Ordner_wählen"), [&]() -> QString {
    QString ordner = !gUNCPfad.isEmpty() ? gUNCPfad : BrowseForFolder();
    if (ordner.isEmpty()) return {};
    ordner = umgebung::mitSchrägstrich(ordner);
    // The pointer file stores the folder in Windows-1252.
    if (!cp1252::eingabeZulässig(ordner)) {
      Meldung(QStringLiteral("Der Ordner ") + ShowPfad(ordner, 100) +
              QStringLiteral(" enthält Zeichen, die nicht gespeichert werden können. Bitte wählen Sie einen anderen "
                             "Ordner aus."));
      return {};
    }
    const QString klein = ordner.toLower();
    for (const QString& unter :
         {QStringLiteral("data/backups/"), QStringLiteral("data/inifiles/"), QStringLiteral("data/logs/")}) {
      if (klein.endsWith(unter)) {
        ordner = ParentDir(ordner);
        break;
      }
    }
    if (Hat_Monatsdateien(ordner) || ordner.toLower().endsWith(QStringLiteral("/data/"))) return ordner;
    if (Ist_Administrator() && !Check_ob_Ordner_leer(ordner) &&
        !Verzeichnis_vorhanden(ordner + QStringLiteral("Data"))) {
      Meldung(
          QStringLiteral("Der Ordner ") + ShowPfad(ordner, 100) +
          QStringLiteral(" ist nicht leer. Bitte wählen Sie einen leeren Ordner aus, damit Daten des Velkoras nicht "
                         "mit anderen Daten vermischt werden."));
      return {};
    }
    return ordner + QStringLiteral("Data/");
  });
}

bool Check_ob_Ordner_leer(const QString& ordner) {
  return QDir(ordner).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool Check_ob_Admin(const QString& konfigdatei) {
  return Prozedur(QStringLiteral("modOrdner - Check_ob_Admin"), [&]() -> bool {
    const QString benutzer = gBenutzername.toLower();
    QStringList andere;
    bool zugelassen = false;
    FOpen(konfigdatei, QStringLiteral("Input"));
    bool imAbschnitt = false;
    while (!FEOF() && !zugelassen) {
      const QString z = Zeile_dekodieren(Kanal_Zeile_lesen());
      if (!imAbschnitt) {
        imAbschnitt = z == u"[Administratoren]";
        continue;
      }
      if (z.startsWith(u'[')) break;
      if (z == u"A:*:*" || z == u"NoAdmins" || z.startsWith(QStringLiteral("A:<"))) {
        zugelassen = true;
        break;
      }
      const QStringList felder = z.mid(2).split(u':');
      for (const QString& f : felder)
        if (f.toLower() == benutzer) zugelassen = true;
      if (!zugelassen && z.size() > 2) {
        const QString rest = z.mid(2);
        const qsizetype p = rest.indexOf(u':');
        andere << (p < 0 ? rest : rest.mid(p + 1) + QStringLiteral(" (") + rest.left(p) + u')');
      }
    }
    FClose();
    if (!zugelassen) {
      Meldung(QStringLiteral("Sie sind mit Ihrem Windows-Benutzernamen '") + gBenutzername +
              QStringLiteral("' nicht als Administrator in den einzulesenden Daten eingetragen.\r\rFunktion nur "
                             "möglich mit Windows-Benutzername(n): ") +
              andere.join(u'\r'));
    }
    return zugelassen;
  });
}

void Liesmichdatei_schreiben(const QString& datenordner) {
  Prozedur(QStringLiteral("modOrdner - Liesmichdatei_schreiben"), [&] {
    const QString eltern = ParentDir(datenordner);
    QStringList zeilen{QString(), QString(), QString()};
    for (const char16_t* z :
         {u"\tDieser Ordner enthält die Daten des Programms", u"\tVelkora. Nehmen Sie in diesem Ord-",
          u"\tner keine Änderungen vor. Jede Änderung kann die",
          u"\tFunktionsfähigkeit des Programms beeinträchtigen."})
      zeilen << QString::fromUtf16(z);
    if (!Alle_Zeilen_schreiben_wie(eltern + kLiesmich, zeilen,
                                   {.art = Zeilenart::Klartext, .fehlerIgnorieren = true})) {
      Programmabbruch(QString(),
                      QStringLiteral("Der Datenordner kann nicht in ") + ShowPfad(eltern, 100) +
                          QStringLiteral(" gespeichert werden.\r\rVermutlich haben Sie keine ausreichenden "
                                         "Zugriffsberechtigungen. Bitten Sie einen Administrator, diese Funktion für "
                                         "Sie durchzuführen"),
                      QStringLiteral("NoLog"));
    }
  });
}

bool Verzeichnis_kopieren(const QString& quelle, const QString& ziel, const QString& muster) {
  return Prozedur(QStringLiteral("modOrdner - Verzeichnis_kopieren"), [&]() -> bool {
    if (quelle.isEmpty() || !Verzeichnis_vorhanden(quelle)) return true;
    const QString q = umgebung::mitSchrägstrich(quelle), z = umgebung::mitSchrägstrich(ziel);
    if (Verzeichnis_vorhanden(z)) {
      if (!Dateiliste(z, muster).isEmpty())
        Meldung(QStringLiteral("Warnung: Im Ordner ") + ShowPfad(z, 100) +
                QStringLiteral(" befinden sich bereits Dateien. Diese werden ggf. durch Dateien aus dem Ordner ") +
                ShowPfad(q, 100) + QStringLiteral(" überschrieben."));
    } else {
      QDir().mkpath(z);
    }
    bool alle = true;
    for (const QString& name : Dateiliste(q, muster)) {
      if (!Datei_kopieren(q + name, z + name)) alle = false;
      Ereignisse_bei_langsamem_Netz();
    }
    return alle;
  });
}

QList<Umzugsteil> Umzugsteile(const QString& alt, const QString& altLogs, const QString& neu) {
  return {{alt, neu, QStringLiteral("*.dat")},
          {alt + QStringLiteral("Backups/"), neu + QStringLiteral("Backups/"), QStringLiteral("*.dat")},
          {alt + QStringLiteral("IniFiles/"), neu + QStringLiteral("IniFiles/"), QStringLiteral("*.ini")},
          {altLogs, neu + QStringLiteral("Logs/"), QStringLiteral("*.log")}};
}

QString Umzugsliste_Datei(const QString& neu) { return umgebung::mitSchrägstrich(neu) + kUmzugsliste; }

bool Umzugsliste_schreiben(const QString& neu, const QString& kennung, const QList<Umzugsteil>& teile, bool kopiert) {
  if (kennung.isEmpty() || !QDir().mkpath(neu)) return false;
  const QString n = umgebung::mitSchrägstrich(neu);
  QByteArray inhalt = kUmzugslistenkopf + "\r\n" + cp1252::kodieren(kennung) + "\r\n";
  // The old folder the move empties: a start on the new folder finishes a move killed
  // after its pointer file named the new folder.
  if (!teile.isEmpty() && teile.first().quelle.startsWith(u'/'))
    inhalt += umgebung::mitSchrägstrich(teile.first().quelle).toUtf8().toPercentEncoding("/") + "\r\n";
  for (const Umzugsteil& t : teile) {
    if (t.quelle.isEmpty() || !Verzeichnis_vorhanden(t.quelle)) continue;
    const QString q = umgebung::mitSchrägstrich(t.quelle);
    // The subfolder as the list names it: the target's path below the new folder.
    const QString unter = Ohne_Schrägstrich(umgebung::mitSchrägstrich(t.ziel).mid(n.size()));
    if (!umgebung::mitSchrägstrich(t.ziel).startsWith(n) || !kUmzugsunterordner.contains(unter)) return false;
    for (const QString& name : Dateiliste(q, t.muster)) {
      if (!Einfacher_Name(name)) return false;
      const qint64 größe = Dateigröße((kopiert ? umgebung::mitSchrägstrich(t.ziel) : q) + name);
      if (größe < 0) continue;
      const QString pfad = unter.isEmpty() ? name : unter + u'/' + name;
      if (cp1252::eingabeZulässig(pfad))
        inhalt += QByteArray::number(größe) + '|' + cp1252::kodieren(pfad) + "\r\n";
      else
        inhalt += QByteArray::number(größe) + '#' + pfad.toUtf8().toPercentEncoding("/") + "\r\n";
    }
  }
  return Datei_sicher_schreiben(Umzugsliste_Datei(neu), inhalt);
}

bool Umzugsliste_vollständig(const QString& neu, const QString& kennung, const QString& alt) {
  const Ordner_fd ordner = Ordner_öffnen(neu);
  if (!ordner) return false;
  const std::optional<Umzugsliste> l = Eigene_Umzugsliste(ordner.fd, kennung);
  if (!l) return false;
  // What the data are: the employee file, the configuration and the old folder's months.
  const QStringList stammdaten{QStringLiteral("Mitarbeiterdaten.dat"), QStringLiteral("Konfigdaten.dat")};
  QStringList nötig = stammdaten;
  for (const Monatsversion& v : Monatsversionen(umgebung::mitSchrägstrich(alt), QStringLiteral("*Data.dat")))
    nötig << v.name();
  for (const QString& name : nötig)
    if (std::none_of(l->dateien.begin(), l->dateien.end(),
                     [&](const Listeneintrag& e) { return e.unter.isEmpty() && e.name == name; }))
      return false;
  // The copy was whole when the move noted that it began; work in the new folder since
  // then rewrites and grows files, makes newer month versions (removing the older) and
  // lets old backups and logbooks go. So what must stand is the employee file and the
  // configuration, and each listed month in its listed version or a newer one.
  const auto gewöhnlich = [&](const QByteArray& name) {
    struct stat st {};
    return ::fstatat(ordner.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
  };
  QList<Monatsversion> da;
  for (const QByteArray& roh : Namen_ausser_Ordnern(ordner.fd))
    if (const std::optional<Monatsversion> v = Monatsversion::aus_Name(QFile::decodeName(roh)); v && gewöhnlich(roh))
      da << *v;
  for (const Listeneintrag& e : l->dateien) {
    if (!e.unter.isEmpty()) continue;
    if (const std::optional<Monatsversion> v = Monatsversion::aus_Name(e.name)) {
      if (std::none_of(da.begin(), da.end(),
                       [&](const Monatsversion& w) { return w.gleicher_Monat(*v) && !v->neuer_als(w); }))
        return false;
    } else if (stammdaten.contains(e.name) && !gewöhnlich(QFile::encodeName(e.name))) {
      return false;
    }
  }
  return true;
}

bool Umzugskopie_auf_Platte(const QString& neu) {
  // Each file of the copy was on disk before it took its name (the whole-file write
  // syncs it); what is left are the names: the subfolders' and the new folder's entries,
  // and the new folder's own in the folder above it.
  const QString n = umgebung::mitSchrägstrich(neu);
  QStringList ordner;
  for (const QString& teil : kUmzugsunterordner)
    if (!teil.isEmpty()) ordner << n + teil;
  ordner << Ohne_Schrägstrich(n) << Ohne_Schrägstrich(ParentDir(n));
  for (const QString& o : ordner) {
    const int fd = ::open(QFile::encodeName(o).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    // A subfolder the move did not make (nothing to copy into it).
    if (fd < 0) {
      if (errno == ENOENT && o != Ohne_Schrägstrich(n)) continue;
      return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EBADF;
    ::close(fd);
    if (!ok) return false;
  }
  return true;
}

std::optional<Umzugsherkunft> Umzugsliste_Herkunft(const QString& neu) {
  const Ordner_fd ordner = Ordner_öffnen(neu);
  if (!ordner) return std::nullopt;
  const std::optional<Umzugsliste> l = Umzugsliste_lesen(ordner.fd);
  if (!l || l->alt.isEmpty()) return std::nullopt;
  return Umzugsherkunft{l->alt, l->kennung};
}

void Umzugsliste_entfernen(const QString& neu) {
  const Ordner_fd ordner = Ordner_öffnen(neu);
  if (ordner) ::unlinkat(ordner.fd, QFile::encodeName(kUmzugsliste).constData(), 0);
}

Rücknahme Umzug_zurücknehmen(const QString& neu, const QString& kennung) {
  Rücknahme r;
  const QString n = umgebung::mitSchrägstrich(neu);
  const Ordner_fd ordner = Ordner_öffnen(n);
  if (!ordner) return r;
  // Only a folder whose list the move itself wrote there holds its copy; whatever else
  // lies there is not the program's to remove, but for the temporary file of the list's
  // own write killed before the list took its name.
  const std::optional<Umzugsliste> l = Eigene_Umzugsliste(ordner.fd, kennung);
  if (!l) {
    Zwischendateien_entfernen_in(ordner.fd, {u'~' + kUmzugsliste + u'.'});
    return r;
  }
  r.liste = true;
  // The readme goes with the rest, after the record: a start after a kill in between
  // still sees that the copy had begun.
  if (const QString eltern = ParentDir(n); !eltern.isEmpty()) r.kopiert = Datei_vorhanden(eltern + kLiesmich);
  std::map<QString, Ordner_fd> unter = Listenordner_öffnen(ordner.fd, n, *l);
  for (const Listeneintrag& e : l->dateien) {
    const Ordner_fd& u = unter[e.unter];
    if (!u) continue;
    const QByteArray name = QFile::encodeName(e.name);
    struct stat st {};
    if (::fstatat(u.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != e.größe)
      continue;
    if (::unlinkat(u.fd, name.constData(), 0) == 0) ++r.entfernt;
    Ereignisse_bei_langsamem_Netz();
  }
  // The copy's temporary files: the whole-file write of a listed file, killed before it
  // put the file in place ("~<name>.….vktmp").
  for (auto& [teil, u] : unter) {
    if (!u) continue;
    QStringList anfänge;
    for (const Listeneintrag& e : l->dateien)
      if (e.unter == teil) anfänge << u'~' + e.name + u'.';
    if (teil.isEmpty()) anfänge << u'~' + kUmzugsliste + u'.';
    Zwischendateien_entfernen_in(u.fd, anfänge);
  }
  return r;
}

void Umzugsrest_entfernen(const QString& neu, const QString& kennung) {
  const QString n = umgebung::mitSchrägstrich(neu);
  const Ordner_fd ordner = Ordner_öffnen(n);
  if (!ordner || !Eigene_Umzugsliste(ordner.fd, kennung)) return;
  // A subfolder the copy made goes when nothing is in it (never a link in its place).
  for (const QString& teil : kUmzugsunterordner)
    if (!teil.isEmpty()) ::unlinkat(ordner.fd, QFile::encodeName(teil).constData(), AT_REMOVEDIR);
  const QString eltern = ParentDir(n);
  if (!eltern.isEmpty()) {
    ::unlink(QFile::encodeName(eltern + kLiesmich).constData());
    // The readme's own temporary file, of a write killed half-way.
    const QString anfang = u'~' + kLiesmich + u'.';
    for (const QString& name : QDir(eltern).entryList(QDir::Files | QDir::Hidden | QDir::System))
      if (name.startsWith(anfang) && Ist_Zwischendatei(name)) ::unlink(QFile::encodeName(eltern + name).constData());
  }
  ::unlinkat(ordner.fd, QFile::encodeName(kUmzugsliste).constData(), 0);
  // The folder the copy went into goes too once nothing is left in it (the file layer
  // removes an empty folder only): a move taken back leaves no empty data folder behind.
  // A link in its place is no folder the move made, and stays.
  if (const QString o = Ohne_Schrägstrich(n); !Ist_Verweis_Datei(o)) Löschen(o);
}

Ordnerlage Lage_zum_Datenordner(const QString& ordner, const QString& datenordner) {
  struct Kennung {
    dev_t gerät;
    ino_t inode;
    bool operator==(const Kennung&) const = default;
  };
  const auto kennung = [](const struct stat& st) { return Kennung{st.st_dev, st.st_ino}; };
  struct stat st {};
  if (::stat(QFile::encodeName(datenordner).constData(), &st) != 0) return Ordnerlage::Getrennt;
  const Kennung daten = kennung(st);
  // The folder, or the nearest folder above it that is there: a folder not (yet) there
  // lies where that one lies.
  QString pfad = QDir::cleanPath(ordner);
  bool selbst = true;
  while (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (pfad == u"/" || !pfad.startsWith(u'/')) return Ordnerlage::Getrennt;
    pfad = QDir::cleanPath(pfad + QStringLiteral("/.."));
    selbst = false;
  }
  const Kennung ziel = kennung(st);
  if (ziel == daten) return selbst ? Ordnerlage::Gleich : Ordnerlage::Darin;
  // Up from a folder through its real parents (".." of the folder itself, not of its
  // name): whether one of them is `gesucht`.
  const auto darüber = [&](const QString& von, const Kennung& gesucht) {
    int fd = ::open(QFile::encodeName(von).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0) {
      struct stat jetzt {};
      struct stat oben {};
      if (::fstat(fd, &jetzt) != 0 || ::fstatat(fd, "..", &oben, 0) != 0) break;
      if (kennung(oben) == kennung(jetzt)) break;  // the root
      if (kennung(oben) == gesucht) {
        ::close(fd);
        return true;
      }
      const int weiter = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = weiter;
    }
    if (fd >= 0) ::close(fd);
    return false;
  };
  if (darüber(pfad, daten)) return Ordnerlage::Darin;
  if (selbst && darüber(datenordner, ziel)) return Ordnerlage::Darüber;
  return Ordnerlage::Getrennt;
}

void Zeigerdatei_schreiben_für(const QString& datenordner) {
  const QString daten = std::exchange(gDatenordner, datenordner);
  const QString logs = std::exchange(gLogordner, datenordner + QStringLiteral("Logs/"));
  const auto zurück = qScopeGuard([&] {
    gDatenordner = daten;
    gLogordner = logs;
  });
  Velkoradat_schreiben();
}

bool Unterordner_leeren(const QString& ordner, const std::function<bool(const QString& name)>& passt, bool* verloren) {
  const QString o = Ohne_Schrägstrich(ordner);
  const qsizetype schnitt = o.lastIndexOf(u'/');
  if (o.isEmpty() || schnitt < 0 || schnitt == o.size() - 1) return true;
  const Ordner_fd eltern = Ordner_öffnen(schnitt == 0 ? QStringLiteral("/") : o.left(schnitt));
  if (!eltern) return true;
  const QByteArray name = QFile::encodeName(o.mid(schnitt + 1));
  bool kein = false;
  const Ordner_fd fd = Unterordner_öffnen(eltern.fd, name, o, &kein);
  if (!fd) return !kein;
  for (const QByteArray& roh : Namen_ausser_Ordnern(fd.fd)) {
    const QString name = QFile::decodeName(roh);
    if (!passt(name)) continue;
    // Each deletion asks its file's guard (the step's locks where the file's own is not
    // held): once one was lost, nothing more goes.
    if (Datei_entfernen_in(fd.fd, roh, o + u'/' + name) == kSperreVerloren) {
      if (verloren) *verloren = true;
      return true;
    }
    Ereignisse_bei_langsamem_Netz();
  }
  // Only when empty; never a link put there meanwhile.
  ::unlinkat(eltern.fd, name.constData(), AT_REMOVEDIR);
  return true;
}

QStringList Verweismeldungen_abholen() { return std::exchange(sVerweismeldungen, {}); }

bool Unterordner_leeren(const QString& ordner, const QString& muster, bool* verloren) {
  return Unterordner_leeren(
      ordner, [&](const QString& name) { return text::passtMuster(name, muster) && !Ist_Zwischendatei(name); },
      verloren);
}

namespace {
// A folder once it is empty; for the data folder also the readme in its parent.
void Leeren_Ordner_löschen(const QString& o) {
  Löschen(o);
  if (o.compare(gDatenordner, Qt::CaseInsensitive) == 0) {
    const QString eltern = ParentDir(o);
    if (!eltern.isEmpty()) {
      if (Datei_vorhanden(eltern + kLiesmich)) Löschen(eltern + kLiesmich);
      if (eltern.endsWith(QStringLiteral("/AnAbwesenheitsdaten/"), Qt::CaseInsensitive)) Löschen(eltern);
    }
  }
}
}  // namespace

bool Verzeichnis_löschen(const QString& ordner, const QString& muster) {
  return Prozedur(QStringLiteral("modOrdner - Verzeichnis_löschen"), [&]() -> bool {
    if (ordner.isEmpty()) return true;
    const QString o = umgebung::mitSchrägstrich(ordner);
    for (const QString& name : Dateiliste(o, muster)) {
      // Each deletion asks its file's guard: once a lock was lost, nothing more goes.
      if (!Löschen(o + name)) return false;
      Ereignisse_bei_langsamem_Netz();
    }
    Leeren_Ordner_löschen(o);
    return true;
  });
}

void Datenverzeichnis_löschen(bool fragen) {
  Prozedur(QStringLiteral("modOrdner - Datenverzeichnis_löschen"), [&] {
    if (fragen) {
      if (!Frage(QStringLiteral("Achtung! Möchten Sie wirklich alle vorhandenen An-/Abwesenheits- und Mitarbeiterdaten "
                                "unwiederbringlich löschen?"),
                 QStringLiteral("Velkora")))
        return;
      if (!Frage(QStringLiteral("Es werden jetzt alle vorhandenen An-/Abwesenheits- und Mitarbeiterdaten "
                                "unwiederbringlich gelöscht.\r\rMöchten Sie fortsetzen?"),
                 QStringLiteral("Velkora")))
        return;
    }
    if (!gOrdnerdienste.daten_leeren(fragen)) return;
    // The locks' own files kept the data folder until now. A data file still there was
    // not deleted by the step under its lock (or was written since): it stays, and the
    // user is told so below.
    if (Verzeichnis_vorhanden(gDatenordner)) Leeren_Ordner_löschen(umgebung::mitSchrägstrich(gDatenordner));
    if (!fragen) return;
    Velkoradat_löschen(false);
    if (Verzeichnis_vorhanden(gDatenordner)) Reste_löschen();
    // A link in the place of a subfolder was left, and the user is told where.
    QString verweise;
    for (const QString& v : Verweismeldungen_abholen()) verweise += QStringLiteral(".\r\r") + v;
    if (Daten_übrig(gDatenordner))
      Programmabbruch(QString(),
                      QStringLiteral("Es konnten nicht alle Daten gelöscht werden. Löschen Sie den Ordner ") +
                          ShowPfad(gDatenordner, 100) + QStringLiteral(" manuell") + verweise,
                      QStringLiteral("NoLog"));
    Programmabbruch(QString(), QStringLiteral("Es wurden alle Daten erfolgreich gelöscht") + verweise,
                    QStringLiteral("NoLog"));
  });
}

void Datenverzeichnis_suchen() {
  Prozedur(QStringLiteral("modOrdner - Datenverzeichnis_suchen"), [&] {
    while (!gDatenordner.isEmpty() && !Hat_Monatsdateien(gDatenordner)) {
      if (Frage(QStringLiteral("Die An-/Abwesenheitsdaten wurden nicht im Ordner ") +
                    ShowPfad(ParentDir(gDatenordner), 100) +
                    QStringLiteral(" gefunden.\r\rMöchten Sie nach dem Ordner mit den An-/Abwesenheitsdaten suchen?"),
                QStringLiteral("Velkora")))
        gDatenordner = Ordner_wählen();
      else
        gDatenordner.clear();
    }
    if (!gDatenordner.isEmpty()) {
      gDatenordnerAlt.clear();
      // The logbooks lie in the data folder's "Logs", or beside the data folder.
      const QString innen = gDatenordner + QStringLiteral("Logs/");
      const QString daneben = ParentDir(gDatenordner) + QStringLiteral("Logs/");
      const bool nurDaneben = Dateiliste(innen, QStringLiteral("*.log")).isEmpty() &&
                              !Dateiliste(daneben, QStringLiteral("*.log")).isEmpty();
      gLogordner = nurDaneben ? daneben : innen;
      Velkoradat_schreiben();
      return;
    }
    gLogordner.clear();
    if (gPfadVorgegeben) Programmabbruch(QString(), QString(), QStringLiteral("NoLog"));
    if (!Frage(QStringLiteral("Keine An-/Abwesenheitsdaten gefunden. Möchten Sie auf den Ausgangszustand "
                              "zurücksetzen?"),
               QStringLiteral("Velkora")))
      Programmabbruch(QString(), QString(), QStringLiteral("NoLog"));
    if (gDatenordnerAlt.isEmpty())
      Velkoradat_löschen(false);
    else
      Velkoradat_schreiben();
  });
}
