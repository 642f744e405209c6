#include "store/Ordnerarbeit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include "platform/Cp1252.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Datenordner.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "store/Konfigdaten.h"
#include "store/Planungsfenster.h"

namespace {

const QString kKopf = QStringLiteral("[VelkoraOrdnerarbeit]");
// A real record is a few hundred bytes; anything far larger is no record, and is not
// read whole.
constexpr qint64 kHöchstgröße = 4096;

// Every step's name, which the record carries and the messages show, and the master
// files its undo writes back (none named: every one).
struct Vorgangseintrag {
  Vorgangsart art;
  const char16_t* name;
  const char* dateien[4];
};
constexpr Vorgangseintrag kVorgänge[] = {
    {Vorgangsart::Keiner, u"", {}},
    {Vorgangsart::Gründe_ändern, u"Das Ändern der An-/Abwesenheitsgründe", {"Konfigdaten.dat"}},
    {Vorgangsart::Schaltflächen_verschieben, u"Das Verschieben der Schaltflächen", {"Konfigdaten.dat"}},
    {Vorgangsart::Mitarbeiterdaten_ändern,
     u"Das Ändern der Mitarbeiterdaten",
     {"Mitarbeiterdaten.dat", "Mitarbeiteranzber.dat", "Mitarbeiteranzgru.dat"}},
    {Vorgangsart::Wiederherstellen, u"Das Wiederherstellen des Datenordners", {}},
    {Vorgangsart::Datenimport, u"Der Datenimport", {}},
    {Vorgangsart::Datenordner_verschieben, u"Das Verschieben des Datenordners", {}},
    {Vorgangsart::Alle_Daten_löschen, u"Das Löschen aller Daten", {}},
    {Vorgangsart::Bisherige_Daten_löschen, u"Das Löschen der bisherigen Daten", {}},
    {Vorgangsart::Jahreswechsel, u"Der Jahreswechsel", {}},
    {Vorgangsart::Unbekannt, u"Ein Vorgang am Datenordner", {}},
};

const Vorgangseintrag& Vorgangseintrag_von(Vorgangsart v) {
  for (const Vorgangseintrag& e : kVorgänge)
    if (e.art == v) return e;
  return kVorgänge[std::size(kVorgänge) - 1];
}

// How the record looked (its file's identity and time) when this workstation last took
// in its state, and the generation it held then.
struct Stempel {
  bool da = false;
  quint64 inode = 0;
  qint64 zeit = 0;
  qint64 größe = 0;
  bool operator==(const Stempel&) const = default;
};
struct Gemerkt {
  bool gesetzt = false;
  Stempel stempel;
  qint64 generation = 0;
  // The record said nothing waits: an unchanged record lets a save through unread.
  bool frei = true;
};
Gemerkt sGemerkt;
std::optional<Ordnerarbeit> sEigene;
// The highest generation this program has read: no write of the record goes below it.
qint64 sHöchste = 0;
// The last write of the record was refused because the step's lock was lost.
bool sVerloren = false;
// Ordneruhr_Vorsprung, once it was learned in this run.
std::optional<std::optional<qint64>> sVorsprung;

void Zustand_zurücksetzen() {
  sGemerkt = {};
  sEigene.reset();
  sHöchste = 0;
  sVerloren = false;
  sVorsprung.reset();
  gOrdneruhrProbe = nullptr;
}
VELKORA_ZUSTAND(Zustand_zurücksetzen);

Stempel Stempel_lesen() {
  struct stat st {};
  if (::stat(QFile::encodeName(Ordnerarbeit_Datei()).constData(), &st) != 0) return {};
  return {true, static_cast<quint64>(st.st_ino),
          static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, static_cast<qint64>(st.st_size)};
}

QString Artname(Ordnerart art) {
  switch (art) {
    case Ordnerart::Keine:
      return QStringLiteral("frei");
    case Ordnerart::Rückgängig:
      return QStringLiteral("zurueck");
    case Ordnerart::Vollenden:
      return QStringLiteral("vollenden");
    case Ordnerart::Löschen:
      return QStringLiteral("loeschen");
    case Ordnerart::Jahreswechsel:
      return QStringLiteral("jahreswechsel");
    case Ordnerart::Umzug:
      return QStringLiteral("umzug");
    case Ordnerart::Unlesbar:
      break;
  }
  return QString();
}

std::optional<Ordnerart> Art_aus(const QString& name) {
  for (Ordnerart a : {Ordnerart::Keine, Ordnerart::Rückgängig, Ordnerart::Vollenden, Ordnerart::Löschen,
                      Ordnerart::Jahreswechsel, Ordnerart::Umzug})
    if (Artname(a) == name) return a;
  return std::nullopt;
}

const QString kSicherungsteil = QStringLiteral("Backups/");

// A file of the record as the record names it: relative to the data folder, so that a
// workstation reaching the folder under another path finds it. Only a move's target
// lies outside and stays absolute.
QString Relativ(const QString& pfad) {
  if (pfad.startsWith(gDatenordner)) return pfad.mid(gDatenordner.size());
  return pfad;
}

// The source a record names for a finish or an undo, as a path of this workstation:
// only a file directly in the folder's "Backups/". A record of an earlier program that
// named it by this workstation's own absolute path is read the same. Nothing for
// anything else (another folder's backup, a path that climbs out, a name with a folder).
std::optional<QString> Sicherungsquelle(const QString& genannt) {
  QString rel = genannt;
  if (rel.startsWith(gDatenordner)) rel = rel.mid(gDatenordner.size());
  if (!rel.startsWith(kSicherungsteil)) return std::nullopt;
  const QString name = rel.mid(kSicherungsteil.size());
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
      name.contains(QChar(0)))
    return std::nullopt;
  return gDatenordner + kSicherungsteil + name;
}

// A record of an earlier program named its backup by the absolute path of the
// workstation that wrote it; one that reaches the share under another path finds it
// under the same name in this folder's "Backups/" (read and checked like any backup
// then). Nothing when no plain file of that name stands there.
std::optional<QString> Frühere_Sicherungsquelle(const QString& genannt) {
  if (!QDir::isAbsolutePath(genannt) || genannt.contains(u'\\') || genannt.contains(QChar(0))) return std::nullopt;
  const QString name = genannt.section(u'/', -1);
  if (name.isEmpty() || name == u"." || name == u"..") return std::nullopt;
  const QString pfad = gDatenordner + kSicherungsteil + name;
  struct stat st {};
  if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return pfad;
}

// A move's target as a record may name it: an absolute path without "." or ".." in it
// (the folder dialog gives none, and a folder named through ".." may lie elsewhere than
// its name says once links are followed).
bool Umzugsziel_lesbar(const QString& ziel) {
  if (!QDir::isAbsolutePath(ziel) || ziel.contains(QChar(0)) || ziel.contains(u'\\')) return false;
  for (const QString& teil : ziel.split(u'/'))
    if (teil == u"." || teil == u"..") return false;
  return true;
}

// Why a move's target cannot be one (the rest of the sentence), judged by the folders'
// identities: empty when it lies apart from the data folder.
QString Umzugsziel_Lage(const QString& ziel) {
  switch (Lage_zum_Datenordner(ziel, gDatenordner)) {
    case Ordnerlage::Getrennt:
      break;
    case Ordnerlage::Gleich:
      return QStringLiteral(", der der Datenordner selbst ist");
    case Ordnerlage::Darin:
      return QStringLiteral(", der im Datenordner liegt");
    case Ordnerlage::Darüber:
      return QStringLiteral(", der den Datenordner enthält");
  }
  return QString();
}

Ordnerarbeit Unlesbar(const QString& schaden) {
  Ordnerarbeit a;
  a.art = Ordnerart::Unlesbar;
  a.vorgang = Vorgangsart::Unbekannt;
  a.unvollendbar = true;
  a.schaden = QStringLiteral("Die Datei ") + ShowPfad(Ordnerarbeit_Datei(), 100) + u' ' + schaden + u'.';
  return a;
}

// The record's bytes, read without following a link and never more than a record can
// be; nothing when there is none.
struct Rohform {
  bool da = false;
  QByteArray inhalt;
  QString schaden;
};
Rohform Roh_lesen() {
  const QByteArray p = QFile::encodeName(Ordnerarbeit_Datei());
  const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == ELOOP) return {true, {}, QStringLiteral("ist ein Verweis auf eine andere Datei")};
    return {true, {}, QStringLiteral("kann nicht gelesen werden")};
  }
  Rohform r{true, {}, {}};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.schaden = QStringLiteral("kann nicht gelesen werden");
  } else if (!S_ISREG(st.st_mode)) {
    r.schaden = QStringLiteral("ist keine gewöhnliche Datei");
  } else if (st.st_size > kHöchstgröße) {
    r.schaden = QStringLiteral("ist zu groß");
  } else {
    r.inhalt.resize(kHöchstgröße + 1);
    qsizetype gelesen = 0;
    for (;;) {
      const ssize_t n = ::read(fd, r.inhalt.data() + gelesen, static_cast<size_t>(r.inhalt.size() - gelesen));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.schaden = QStringLiteral("kann nicht gelesen werden");
        break;
      }
      if (n == 0) break;
      gelesen += n;
      if (gelesen > kHöchstgröße) {
        r.schaden = QStringLiteral("ist zu groß");
        break;
      }
    }
    r.inhalt.truncate(gelesen);
  }
  ::close(fd);
  return r;
}

Ordnerarbeit Deuten(const QByteArray& inhalt) {
  if (inhalt.isEmpty()) return Unlesbar(QStringLiteral("ist leer"));
  if (!inhalt.endsWith("\r\n")) return Unlesbar(QStringLiteral("ist unvollständig"));
  QList<QByteArray> roh = inhalt.split('\n');
  roh.removeLast();  // after the last line end
  QStringList z;
  for (QByteArray& zeile : roh) {
    if (!zeile.endsWith('\r')) return Unlesbar(QStringLiteral("ist beschädigt"));
    zeile.chop(1);
    if (zeile.contains('\r') || zeile.contains('\0')) return Unlesbar(QStringLiteral("ist beschädigt"));
    z << cp1252::dekodieren(zeile);
  }
  if (z.isEmpty() || z.first() != kKopf || z.size() < 9) return Unlesbar(QStringLiteral("ist beschädigt"));
  z.removeFirst();
  bool ok = false;
  const qint64 generation = z.at(0).toLongLong(&ok);
  // A generation at its end could not move on without wrapping round.
  if (!ok || generation < 0 || generation >= std::numeric_limits<qint64>::max() / 2)
    return Unlesbar(QStringLiteral("ist beschädigt"));
  const std::optional<Ordnerart> art = Art_aus(z.at(1));
  if (!art) return Unlesbar(QStringLiteral("ist beschädigt"));
  Ordnerarbeit a;
  a.generation = generation;
  a.art = *art;
  a.vorgang = Vorgangsart_aus(z.at(2));
  a.benutzer = z.at(4);
  a.programmsperre = z.at(5) == u"1";
  a.jahr = z.at(6).toInt();
  a.neueTabellen = z.value(7) == u"1";
  a.prozess = z.value(8);
  a.kennung = z.value(9);
  a.unvollendbar = z.value(10) == u"unvollendbar";
  a.begonnen = z.value(11) == u"begonnen";
  // The holder as its locks name it; anything else is no identity and reads as a record
  // of an earlier version, which names none.
  if (const QStringList h = z.value(12).split(u'|');
      h.size() == 3 && !h[0].isEmpty() && !h[1].isEmpty() && h[2].toLongLong() > 0)
    a.halter = z.value(12);
  // A step's name is one of the program's own: anything else (another encoding, a hand
  // edit) is no record of this program, and is never shown as a step's name.
  if (a.art != Ordnerart::Keine &&
      std::ranges::find(Ordnerarbeit_Vorgänge(), a.vorgang) == Ordnerarbeit_Vorgänge().end())
    return Unlesbar(QStringLiteral("ist beschädigt"));
  switch (a.art) {
    case Ordnerart::Rückgängig:
    case Ordnerart::Vollenden: {
      std::optional<QString> q = Sicherungsquelle(z.at(3));
      // An earlier program's record carries no identity of its step.
      if (!q && a.kennung.isEmpty()) q = Frühere_Sicherungsquelle(z.at(3));
      if (!q) {
        Ordnerarbeit u = Unlesbar(QStringLiteral("nennt als Sicherung ") + ShowPfad(z.at(3), 100) +
                                  QStringLiteral(", die nicht im Ordner 'Backups' des Datenordners liegt"));
        u.generation = generation;
        return u;
      }
      a.quelle = *q;
      break;
    }
    case Ordnerart::Umzug: {
      if (!Umzugsziel_lesbar(z.at(3))) return Unlesbar(QStringLiteral("ist beschädigt"));
      // The undo removes what the move copied there, the completion this folder's data:
      // a target that is this folder, or lies in it or above it, is none.
      const QString lage = Umzugsziel_Lage(z.at(3));
      if (!lage.isEmpty()) {
        Ordnerarbeit u = Unlesbar(QStringLiteral("nennt als neuen Datenordner ") + ShowPfad(z.at(3), 100) + lage);
        u.generation = generation;
        return u;
      }
      a.quelle = z.at(3);
      break;
    }
    case Ordnerart::Keine:
      // Anything but a file directly in "Backups/" names no copy: nothing else is ever
      // removed for a done record.
      if (std::optional<QString> k = Sicherungsquelle(z.at(3))) a.kopie = *k;
      break;
    case Ordnerart::Löschen:
    case Ordnerart::Jahreswechsel:
    case Ordnerart::Unlesbar:
      break;
  }
  return a;
}

// The record is written beside itself under one fixed name and renamed into place: only
// a holder of every month's lock writes it (the year change those of the months it drops,
// under its own lock besides), and a write killed half-way leaves nothing but that one
// file, which the next record write makes anew and the start's completion removes.
QString Neue_Datei() { return gDatenordner + QStringLiteral("~Ordnerarbeit.vkneu"); }

bool Schreiben(const Ordnerarbeit& a) {
  const QStringList zeilen{kKopf,
                           QString::number(std::max(a.generation, sHöchste)),
                           Artname(a.art),
                           Vorgangsname(a.vorgang),
                           Relativ(a.art == Ordnerart::Keine ? a.kopie : a.quelle),
                           a.benutzer,
                           a.programmsperre ? QStringLiteral("1") : QStringLiteral("0"),
                           QString::number(a.jahr),
                           a.neueTabellen ? QStringLiteral("1") : QStringLiteral("0"),
                           a.prozess,
                           a.kennung,
                           a.unvollendbar ? QStringLiteral("unvollendbar") : QString(),
                           a.begonnen ? QStringLiteral("begonnen") : QString(),
                           a.halter};
  QByteArray inhalt;
  for (const QString& z : zeilen) inhalt += cp1252::kodieren(z) + "\r\n";
  sVerloren = false;
  // Made new, never opened through what stands under that name: a link put there would
  // have the write land in whatever file it points to.
  if (const int e = Datei_entfernen(Neue_Datei()); e != 0 && e != ENOENT) {
    if (e == kSperreVerloren) sVerloren = true;
    return false;
  }
  const int fd = Datei_exklusiv_anlegen(Neue_Datei());
  if (fd < 0) {
    if (errno == ENOLCK) sVerloren = true;
    return false;
  }
  Rechte_wie_Nachbarn(fd, Ordnerarbeit_Datei());
  qsizetype geschrieben = 0;
  while (geschrieben < inhalt.size()) {
    const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, static_cast<size_t>(inhalt.size() - geschrieben));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    geschrieben += n;
  }
  bool ok = geschrieben == inhalt.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // The file channel asks the lock the step runs under right before the record takes
  // its place: a holder that stalled past the stale time may have lost it to a start
  // that completes the step, and must not write over what that start wrote.
  ok = ok && Wiederholt_versuchen(
                 [&] {
                   const int e = Datei_umbenennen(Neue_Datei(), Ordnerarbeit_Datei());
                   if (e == kSperreVerloren) sVerloren = true;
                   return e;
                 },
                 [](int fehler, int bisher) { return bisher < 8 && (fehler == EBUSY || fehler == EINTR); }) == 0;
  // The scratch file's name is every step's: one whose lock was lost leaves it.
  if (!ok) Datei_entfernen(Neue_Datei());
  if (ok) sHöchste = std::max(sHöchste, a.generation);
  return ok;
}

void Merken(const Stempel& s, qint64 generation, bool frei = true) { sGemerkt = {true, s, generation, frei}; }

// The month locks that stand in the data folder ("~yymm.vklock").
QStringList Monatssperren_im_Ordner() {
  QStringList pfade;
  for (const QString& name : QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden)) {
    const QString schlüssel = name.mid(1, name.size() - 8);
    if (schlüssel.size() == 4 && std::all_of(schlüssel.begin(), schlüssel.end(), [](QChar c) { return c.isDigit(); }))
      pfade << gDatenordner + name;
  }
  return pfade;
}

// What stands in the place of the record or of its scratch file and is no plain file (a
// folder, a pipe, a link): renamed aside under a name of its own, never deleted, and
// reported by its path, so that the record can be written again.
void Fremdes_beiseite_stellen() {
  for (const QString& pfad : {Ordnerarbeit_Datei(), Neue_Datei()}) {
    const QByteArray p = QFile::encodeName(pfad);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    const QString beiseite = Beiseite_Name(pfad);
    if (Datei_umbenennen(pfad, beiseite) != 0) continue;
    Beiseite_gestellt_melden(pfad, beiseite);
  }
}

}  // namespace

QString Eigener_Prozessteil() { return Eigener_Zwischenteil(); }

QString Eigener_Halter() { return QString::fromUtf8(Dateisperre_Halter(::getpid())); }

bool Ordnerarbeit_vorhanden() {
  return QFileInfo::exists(Ordnerarbeit_Datei()) || QFileInfo(Ordnerarbeit_Datei()).isSymLink() ||
         Ordnerarbeit_Rest_vorhanden();
}

bool Ordnerarbeit_Rest_vorhanden() {
  struct stat st {};
  return ::lstat(QFile::encodeName(Neue_Datei()).constData(), &st) == 0;
}

void Ordnerarbeit_Rest_entfernen() { Datei_entfernen(Neue_Datei()); }

QString Ordnerarbeit_Datei() { return gDatenordner + QStringLiteral("~Ordnerarbeit.vkstand"); }

std::optional<Ordnerarbeit> Ordnerarbeit_lesen() {
  if (gDatenordner.isEmpty()) return std::nullopt;
  const Rohform r = Roh_lesen();
  if (!r.da) return std::nullopt;
  if (!r.schaden.isEmpty()) return Unlesbar(r.schaden);
  Ordnerarbeit a = Deuten(r.inhalt);
  sHöchste = std::max(sHöchste, a.generation);
  return a;
}

bool Ordnerarbeit_Halter_am_Werk(const Ordnerarbeit& a) {
  const QByteArray halter = a.halter.toUtf8();
  const std::optional<Halterkennung> h = Halterkennung_lesen(halter);
  // This program's own step is known to it (Ordnerarbeit_eigene); its own process id
  // in a record it does not hold is one an earlier run left. Only a process of this
  // host, kernel and namespace can be looked at here.
  if (!h || h->pid <= 0 || h->pid == ::getpid() || Dateisperre_Halterstand(halter) != Halterstand::Lebt) return false;
  const std::optional<Prozessstand> p = Prozessstand_lesen(h->pid);
  if (!p || !p->läuft) return false;
  // Workstations' clocks may differ from the share's by minutes: the process's start
  // is put on the share's clock, never held against its file time as it is.
  const std::optional<qint64> vorsprung = Ordneruhr_Vorsprung();
  if (!vorsprung) return false;
  // The record's time as the share gives it, asked afresh; never through a link.
  const int fd =
      ::open(QFile::encodeName(Ordnerarbeit_Datei()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool gelesen = Attribute_vom_Server(fd, &st);
  ::close(fd);
  if (!gelesen) return false;
  return p->start + *vorsprung < static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::function<std::optional<qint64>()> gOrdneruhrProbe;

namespace {

qint64 Wanduhr_jetzt() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The share's clock against this machine's: a private file made in the data folder
// takes its time from the server as it is made; this machine's clock is read around
// that, and the file goes again.
std::optional<qint64> Vorsprung_messen() {
  const QByteArray name = QFile::encodeName(Eigener_Zwischenname(gDatenordner + u'~'));
  const qint64 vorher = Wanduhr_jetzt();
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool gelesen = Attribute_vom_Server(fd, &st);
  const qint64 nachher = Wanduhr_jetzt();
  ::close(fd);
  ::unlink(name.constData());
  if (!gelesen) return std::nullopt;
  return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec - (vorher + (nachher - vorher) / 2);
}

}  // namespace

std::optional<qint64> Ordneruhr_Vorsprung() {
  if (gOrdneruhrProbe) return gOrdneruhrProbe();
  if (!sVorsprung) sVorsprung = Auf_Netzlaufwerk(gDatenordner) ? Vorsprung_messen() : std::optional<qint64>(0);
  return *sVorsprung;
}

bool Ordnerarbeit_unvollendbar(const Ordnerarbeit& a) { return a.art == Ordnerart::Unlesbar || a.unvollendbar; }

Ordnerzustand Ordnerarbeit_zustand(const Ordnerarbeit& a, bool beobachten) {
  if (Ordnerarbeit_unvollendbar(a)) return Ordnerzustand::Unvollendbar;
  if (sEigene && sEigene->kennung == a.kennung) return Ordnerzustand::Läuft;
  const QByteArray halter = a.halter.toUtf8();
  // Its process, on this kernel and in this namespace, is gone.
  if (!halter.isEmpty() && Dateisperre_Halter_beendet(halter)) return Ordnerzustand::Abgebrochen;
  // A step at work holds every month's lock: when this program holds them all, the
  // step the record still names holds none.
  const QStringList monate = Monatssperren_im_Ordner();
  if (!monate.isEmpty() && std::all_of(monate.begin(), monate.end(), Dateisperre_gehalten))
    return Ordnerzustand::Abgebrochen;
  if (!beobachten) return Ordnerzustand::Abgebrochen;
  // Its process, on this kernel and in this namespace, is at work: no lock need be
  // watched for that.
  if (Ordnerarbeit_Halter_am_Werk(a)) return Ordnerzustand::Läuft;
  // The step's locks are those that carry its holder's identity (a record of an
  // earlier version names none: then the month locks); another workstation's save is
  // no sign of the step.
  QStringList sperren;
  if (halter.isEmpty()) {
    sperren = monate;
  } else {
    for (const QString& name :
         QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden | QDir::System))
      if (Dateisperre_von(gDatenordner + name, halter)) sperren << gDatenordner + name;
  }
  const auto noch_derselbe = [&] {
    const std::optional<Ordnerarbeit> jetzt = Ordnerarbeit_lesen();
    return jetzt && jetzt->art != Ordnerart::Keine && jetzt->kennung == a.kennung;
  };
  // A step at work writes its record only while it holds its locks, and clears it
  // before it lets them go: none left while the record still names it is a step gone.
  if (sperren.isEmpty()) return noch_derselbe() ? Ordnerzustand::Abgebrochen : Ordnerzustand::Läuft;
  // A holder at work keeps its locks fresh, on this machine or another; one that
  // stopped (a laptop suspended, a process halted) does not, though its process lives.
  // Only locks watched unchanged for the stale period on this program's own clock are
  // left behind: a holder slowed by a share is not.
  bool verlassen = false;
  for (const QString& pfad : sperren) {
    const Sperrstand s = Dateisperre_beobachten(pfad);
    if (s == Sperrstand::Verändert) return Ordnerzustand::Läuft;
    verlassen = verlassen || s == Sperrstand::Verlassen;
  }
  return verlassen && noch_derselbe() ? Ordnerzustand::Abgebrochen : Ordnerzustand::Läuft;
}

QString Ordnerarbeit_Läuft_Satz(const Ordnerarbeit& a) {
  return Vorgangsname(a.vorgang) + QStringLiteral(" wird gerade an einem anderen Arbeitsplatz ausgeführt.");
}

QString Ordnerarbeit_Unvollendbar_Satz(const Ordnerarbeit& a) {
  if (a.art == Ordnerart::Unlesbar) return a.schaden;
  return Vorgangsname(a.vorgang) + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a.benutzer +
         QStringLiteral("' abgebrochen und konnte nicht abgeschlossen werden.");
}

bool Umzugsziel_erreichbar(const Ordnerarbeit& a) {
  struct stat st {};
  return ::lstat(QFile::encodeName(QDir::cleanPath(a.quelle)).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Umzug_offen(const Ordnerarbeit& a) {
  return a.art == Ordnerart::Umzug && a.begonnen && !a.unvollendbar && !Umzugsziel_erreichbar(a);
}

std::optional<Ordnerarbeit> Offener_Umzug() {
  if (gDatenordner.isEmpty() || !Ordnerarbeit_vorhanden()) return std::nullopt;
  std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!a || !Umzug_offen(*a)) return std::nullopt;
  return a;
}

QString Umzug_offen_Satz(const Ordnerarbeit& a) {
  return QStringLiteral("Die Daten liegen jetzt im Ordner ") +
         ShowPfad(ParentDir(umgebung::mitSchrägstrich(a.quelle)), 100) +
         QStringLiteral(
             ", der an diesem Arbeitsplatz nicht erreichbar ist. Bitte wählen Sie diesen Ordner über 'Datei - "
             "Datenordner ändern' aus.");
}

QString Ordnerarbeit_Wartetext(const Ordnerarbeit& a, Ordnerzustand zustand, const QString& folge) {
  const QString danach = folge.isEmpty() ? QString() : u' ' + folge;
  // The move goes on only where both folders are reached: a restart here completes
  // nothing, whether or not the move still runs elsewhere.
  if (zustand != Ordnerzustand::Unvollendbar && Umzug_offen(a))
    return Vorgangsname(a.vorgang) + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a.benutzer +
           QStringLiteral("' abgebrochen.") + danach + QStringLiteral("\r\r") + Umzug_offen_Satz(a);
  switch (zustand) {
    case Ordnerzustand::Läuft:
      return Ordnerarbeit_Läuft_Satz(a) + danach +
             QStringLiteral("\r\rBitte starten Sie das Programm in einigen Minuten neu.");
    case Ordnerzustand::Abgebrochen:
      return Vorgangsname(a.vorgang) + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a.benutzer +
             QStringLiteral("' abgebrochen.") + danach +
             QStringLiteral("\r\rEin Neustart des Programms schließt den Vorgang ab.");
    case Ordnerzustand::Unvollendbar:
      break;
  }
  return Ordnerarbeit_Unvollendbar_Satz(a) + danach + QStringLiteral("\r\r") + Wiederherstellen_Hinweis();
}

QString Wiederherstellen_Hinweis() { return Wiederherstellen_Hinweis(gBenutzerstufe == 2); }

QString Wiederherstellen_Hinweis(bool administrator) {
  if (administrator)
    return QStringLiteral(
        "Bitte stellen Sie den Datenordner über 'Datei - Datenordner wiederherstellen' aus einer Sicherung wieder "
        "her.");
  return QStringLiteral(
      "Bitte wenden Sie sich an einen Administrator: Der Datenordner muss über 'Datei - Datenordner "
      "wiederherstellen' wiederhergestellt werden.");
}

const std::vector<Vorgangsart>& Ordnerarbeit_Vorgänge() {
  static const std::vector<Vorgangsart> vorgänge = [] {
    std::vector<Vorgangsart> v;
    for (const Vorgangseintrag& e : kVorgänge)
      if (e.art != Vorgangsart::Keiner && e.art != Vorgangsart::Unbekannt) v.push_back(e.art);
    return v;
  }();
  return vorgänge;
}

QString Vorgangsname(Vorgangsart v) { return QString::fromUtf16(Vorgangseintrag_von(v).name); }

Vorgangsart Vorgangsart_aus(const QString& name) {
  for (const Vorgangseintrag& e : kVorgänge)
    if (e.art != Vorgangsart::Unbekannt && name == QStringView(e.name)) return e.art;
  return Vorgangsart::Unbekannt;
}

std::optional<Ordnerarbeit> Ordnerarbeit_im_Weg(const Ordnerarbeit& neu) {
  std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!a || a->art == Ordnerart::Keine || sEigene) return std::nullopt;
  if (a->unvollendbar && neu.ersetzt && *neu.ersetzt == a->kennung) return std::nullopt;
  if (!a->unvollendbar && !neu.kennung.isEmpty() && a->kennung == neu.kennung) return std::nullopt;
  // The year change is redone by whichever start comes next: the same year is the same
  // change.
  if (!a->unvollendbar && a->art == Ordnerart::Jahreswechsel && neu.art == Ordnerart::Jahreswechsel &&
      a->jahr == neu.jahr)
    return std::nullopt;
  return a;
}

QString Ordnerarbeit_im_Weg_Meldung(const QString& vorgang, const Ordnerarbeit& im_Weg) {
  const QString nicht = vorgang + QStringLiteral(" wurde nicht durchgeführt: ");
  switch (Ordnerarbeit_zustand(im_Weg)) {
    case Ordnerzustand::Läuft:
      return nicht + Ordnerarbeit_Läuft_Satz(im_Weg) +
             QStringLiteral("\r\rBitte versuchen Sie es in einigen Minuten erneut.");
    case Ordnerzustand::Abgebrochen:
      return nicht + Vorgangsname(im_Weg.vorgang) + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") +
             im_Weg.benutzer + QStringLiteral("' abgebrochen.\r\rEin Neustart des Programms schließt den Vorgang ab.");
    case Ordnerzustand::Unvollendbar:
      break;
  }
  return nicht + Ordnerarbeit_Unvollendbar_Satz(im_Weg) + QStringLiteral("\r\r") + Wiederherstellen_Hinweis();
}

bool Ordnerarbeit_Sperre_verloren() { return sVerloren || !Verlorene_Dateisperre().isEmpty(); }

bool Ordnerarbeit_beginnen(const Ordnerarbeit& arbeit) {
  if (Ordnerarbeit_im_Weg(arbeit)) return false;
  // An administrator's restore of a whole backup goes past anything in the record's
  // place.
  if (arbeit.ersetzt) Fremdes_beiseite_stellen();
  const std::optional<Ordnerarbeit> bisher = Ordnerarbeit_lesen();
  if (bisher && bisher->art != Ordnerart::Keine && !bisher->unvollendbar && !arbeit.kennung.isEmpty() &&
      bisher->kennung == arbeit.kennung) {
    sEigene = *bisher;
    return true;
  }
  Ordnerarbeit a = arbeit;
  // The generation goes on from the highest one seen.
  a.generation = std::max({bisher ? bisher->generation : 0, sHöchste, sGemerkt.generation});
  if (a.benutzer.isEmpty()) a.benutzer = gBenutzername;
  // Noted for programs that read it; the lock the step writes carries its identity, and
  // that alone makes it the step's.
  a.programmsperre = !QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"));
  a.prozess = Eigener_Prozessteil();
  a.halter = Eigener_Halter();
  if (a.kennung.isEmpty()) a.kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A step begun inside another of this program's (the year change after an import)
  // ends both: what the outer one gave the folder still counts.
  if (sEigene) a.neueTabellen = a.neueTabellen || sEigene->neueTabellen;
  if (!Schreiben(a)) return false;
  sEigene = a;
  return true;
}

void Ordnerarbeit_fortsetzen(const Ordnerarbeit& arbeit) { sEigene = arbeit; }

const std::optional<Ordnerarbeit>& Ordnerarbeit_eigene() { return sEigene; }

bool Ordnerarbeit_aktualisieren(const Ordnerarbeit& arbeit) {
  if (!Schreiben(arbeit)) return false;
  if (sEigene && sEigene->kennung == arbeit.kennung) sEigene = arbeit;
  return true;
}

void Ordnerarbeit_loslassen() { sEigene.reset(); }

bool Ordnerarbeit_beenden(bool geändert, const QString& kopie) {
  const std::optional<Ordnerarbeit> läuft = sEigene ? sEigene : Ordnerarbeit_lesen();
  if (!läuft || läuft->art == Ordnerart::Keine) {
    sEigene.reset();
    return true;
  }
  if (läuft->art == Ordnerart::Löschen || (läuft->art == Ordnerart::Umzug && geändert)) {
    // The folder's data are gone (deleted, or moved elsewhere): the record goes with
    // them, and the folder with it, unless the step's lock was lost (the file channel
    // asks it right before the removal).
    sVerloren = false;
    if (!Löschen(Ordnerarbeit_Datei())) {
      sVerloren = true;
      return false;
    }
    sEigene.reset();
    sGemerkt = {};
    return !Datei_vorhanden(Ordnerarbeit_Datei());
  }
  Ordnerarbeit frei;
  frei.generation = std::max(läuft->generation, sHöchste) + (läuft->neueTabellen && geändert ? 1 : 0);
  frei.kopie = kopie;
  if (!Schreiben(frei)) return false;
  sEigene.reset();
  Merken(Stempel_lesen(), frei.generation);
  return true;
}

bool Ordnerarbeit_Kopie_abhaken() {
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!a || a->art != Ordnerart::Keine || a->kopie.isEmpty()) return true;
  Ordnerarbeit frei;
  frei.generation = a->generation;
  return Schreiben(frei);
}

void Ordnerstand_merken() {
  if (gDatenordner.isEmpty()) return;
  const Stempel s = Stempel_lesen();
  const std::optional<Ordnerarbeit> a = s.da ? Ordnerarbeit_lesen() : std::nullopt;
  Merken(s, a ? a->generation : 0, !a || a->art == Ordnerart::Keine);
}

bool Ordnerstand_erlaubt_Speichern(const QString& monatsschlüssel) {
  // The usual save: the record is as it was when the tables were read.
  const Stempel s = Stempel_lesen();
  if (sGemerkt.gesetzt && sGemerkt.frei && s == sGemerkt.stempel) return true;
  const std::optional<Ordnerarbeit> a = s.da ? Ordnerarbeit_lesen() : std::nullopt;
  if (!sGemerkt.gesetzt) {
    // Nothing noted yet (a program that never read the tables through the start):
    // what stands now is what it works with.
    Merken(s, a ? a->generation : 0, !a || a->art == Ordnerart::Keine);
    if (!a || a->art == Ordnerart::Keine) return true;
  }
  if (!a) {
    // No record: nothing to hold against.
    Merken(s, sGemerkt.generation);
    return true;
  }
  if (a->art == Ordnerart::Jahreswechsel && !a->unvollendbar) {
    // The change keeps the months both windows share; only the months it drops are
    // closed, from before its first change until the next start completed it.
    if (2000 + QStringView(monatsschlüssel).left(2).toInt() >= a->jahr) return true;
    Meldung(Monat_ausserhalb_des_Fensters_Meldung(monatsschlüssel));
    return false;
  }
  // Inside this month's lock, which a step at work would hold, a step that stands in the
  // record is one whose holder went away (or one no start could finish). A move this
  // workstation cannot complete leaves the program running: the user chooses the new
  // folder at once.
  if (Umzug_offen(*a)) {
    Meldung(
        Ordnerarbeit_Wartetext(*a, Ordnerzustand::Abgebrochen, QStringLiteral("Die Eingabe wurde nicht gespeichert.")));
    return false;
  }
  if (a->art != Ordnerart::Keine)
    Programmabbruch(
        QString(),
        Ordnerarbeit_Wartetext(
            *a,
            a->art == Ordnerart::Unlesbar || a->unvollendbar ? Ordnerzustand::Unvollendbar : Ordnerzustand::Abgebrochen,
            QStringLiteral("Die Eingabe wurde nicht gespeichert."))
            .chopped(1),
        QStringLiteral("NoLog"));
  if (a->generation != sGemerkt.generation)
    Programmabbruch(QString(),
                    QStringLiteral("Die An-/Abwesenheitsgründe oder die Mitarbeiterdaten wurden an einem anderen "
                                   "Arbeitsplatz geändert. Die Eingabe wurde nicht gespeichert.\r\rBitte starten Sie "
                                   "das Programm neu"),
                    QStringLiteral("NoLog"));
  Merken(s, a->generation);
  return true;
}

std::optional<QString> Ordnerarbeit_sperrt_Stammdaten() {
  if (const std::optional<Stammdatenverweigerung> v = Ordnerarbeit_verweigert_Stammdaten({})) return v->text;
  return std::nullopt;
}

std::optional<Stammdatenverweigerung> Ordnerarbeit_verweigert_Stammdaten(const QStringList& gestempelt) {
  if (gDatenordner.isEmpty()) return std::nullopt;
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  // This program's own step writes the master files as its work; a year change writes
  // them itself and leaves the window's master files to everybody.
  if (!a || a->art == Ordnerart::Keine || (sEigene && sEigene->kennung == a->kennung)) return std::nullopt;
  if (a->art == Ordnerart::Jahreswechsel && !a->unvollendbar) return std::nullopt;
  // A move this workstation cannot complete is told as such, whether or not it still
  // runs elsewhere: the user is sent to the new folder.
  const Ordnerzustand zustand = Umzug_offen(*a) ? Ordnerzustand::Abgebrochen : Ordnerarbeit_zustand(*a);
  const QString nicht = QStringLiteral("Die Änderung wurde nicht gespeichert.");
  if (zustand != Ordnerzustand::Läuft) return Stammdatenverweigerung{Ordnerarbeit_Wartetext(*a, zustand, nicht)};
  const QString läuft = Ordnerarbeit_Läuft_Satz(*a) + u' ' + nicht;
  // A step at work that rewrites a file the writer checked leaves it a copy that is out
  // of date: a retry of it would be refused again, so the dialog goes.
  if (std::any_of(gestempelt.begin(), gestempelt.end(), [&](const QString& d) { return Ordnerarbeit_schreibt(*a, d); }))
    return Stammdatenverweigerung{
        läuft + QStringLiteral("\r\rBitte rufen Sie den Menüpunkt in einigen Minuten erneut auf."), true};
  // Nothing the writer read goes out of date: it stays for a new try, and needs no new
  // start for a step at work.
  return Stammdatenverweigerung{läuft + QStringLiteral("\r\rBitte versuchen Sie es in einigen Minuten erneut.")};
}

bool Ordnerarbeit_schreibt(const Ordnerarbeit& a, const QString& dateiname) {
  // Only an undo writes back no more than the step backed up.
  if (a.art != Ordnerart::Rückgängig) return true;
  const Vorgangseintrag& e = Vorgangseintrag_von(a.vorgang);
  if (!e.dateien[0]) return true;
  for (const char* const* d = e.dateien; *d; ++d)
    if (dateiname.compare(QLatin1String(*d), Qt::CaseInsensitive) == 0) return true;
  return false;
}
