#include "store/Sicherung.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Laufzeitfehler.h"
#include "platform/Text.h"
#include "platform/Uhr.h"
#include "platform/Umgebung.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Logbuch.h"
#include "startup/Meldungen.h"
#include "startup/Monatsversion.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "startup/Zeilencodierung.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Monatsreparatur.h"
#include "store/Monatszeilen.h"
#include "store/Ordnerarbeit.h"
#include "store/Stammdatensperre.h"

std::function<void(const QString& pfad)> gSicherung_vor_dem_Lesen;

namespace {

const QString kKopfzeile = QStringLiteral("[VelkoraBackup]");
const QString kKeineSicherung =
    QStringLiteral("Bei der Backupdatei handelt es sich um keine Sicherungsdatei des Velkoras");
// How long a start waits for another start making its backup. When the lock counts as
// left behind by a start that went away is the lock file's rule (startup/Dateisperre.h):
// an empty one, left by a start killed right after making it, after a few seconds.
constexpr double kSperreWartezeit = 45.0;

void Zustand_zurücksetzen() { gSicherung_vor_dem_Lesen = nullptr; }
VELKORA_ZUSTAND(Zustand_zurücksetzen);

// The hourglass for the whole of a backup or restore when the share is slow.
class Sanduhr_bei_langsamem_Netz {
 public:
  Sanduhr_bei_langsamem_Netz() : mAn(gLangsamesNetz && !gBeschäftigt) {
    if (mAn) Sanduhr_ein();
  }
  ~Sanduhr_bei_langsamem_Netz() {
    if (mAn) Sanduhr_aus();
  }
  Sanduhr_bei_langsamem_Netz(const Sanduhr_bei_langsamem_Netz&) = delete;
  Sanduhr_bei_langsamem_Netz& operator=(const Sanduhr_bei_langsamem_Netz&) = delete;

 private:
  bool mAn;
};

QString zweistellig(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }
// A time of day as a backup's name and the chooser's key give it: "hhnnss".
QString Sechsstellige_Zeit(QTime t) {
  return zweistellig(t.hour()) + zweistellig(t.minute()) + zweistellig(t.second());
}

// The name of a backup of kind `art` made `weiter` seconds after now: "yymmdd hhnnss
// K.dat"; a year-change backup carries the last year of the new window.
QString Sicherungsname(const QString& art, int weiter = 0) {
  QDate tag = FormatDatumSD(gHeuteText);
  if (!tag.isValid()) tag = gHeute;
  const QDateTime zeit = QDateTime(tag, uhr::zeit()).addSecs(weiter);
  const QDate d = zeit.date();
  const QTime t = zeit.time();
  const int jahr = art == u"J" ? gPlanungsjahr + 2 : d.year();
  return zweistellig(jahr % 100) + zweistellig(d.month()) + zweistellig(d.day()) + u' ' + Sechsstellige_Zeit(t) + u' ' +
         art + QStringLiteral(".dat");
}

// How many seconds after now a new backup looks for a free name at most: a day.
constexpr int kNamensversuche = 24 * 3600;

// The next second from `weiter` on whose name of kind `art` the backup folder does not
// list (the listing `belegt`, in lower case): names are taken only by backups other
// workstations made in the same seconds, and a workstation making many in a row would
// otherwise try each of their names in turn.
int Nächster_freier_Name(const QString& art, int weiter, const QSet<QString>& belegt) {
  while (weiter < kNamensversuche && belegt.contains(Sicherungsname(art, weiter).toLower())) ++weiter;
  return weiter;
}

QSet<QString> Belegte_Namen() {
  QSet<QString> r;
  for (const QString& n : Dateiliste(gSicherungsordner, QStringLiteral("*"))) r.insert(n.toLower());
  return r;
}

// Puts a whole temporary file under a new name without ever replacing a file there: a
// hard link, which fails when the name is taken (and never follows a link standing
// there); on a share that makes no hard links, the name is first taken by an exclusive
// create and then the file is renamed over that empty file of its own. 0 when done,
// EEXIST when the name is taken, else the errno. The temporary file is gone when done.
// kSperreVerloren when the guard's lock was lost before the file went in.
int Neu_einsetzen(const QString& zwischen, const QString& ziel) {
  const int fehler = Datei_verknüpfen(zwischen, ziel);
  if (fehler == 0) {
    Datei_entfernen(zwischen);
    return 0;
  }
  if (fehler != EPERM && fehler != ENOTSUP && fehler != EOPNOTSUPP && fehler != ENOSYS && fehler != EMLINK)
    return fehler;
  const int fd = Datei_exklusiv_anlegen(ziel, 0600);
  if (fd < 0) return errno == ENOLCK ? kSperreVerloren : errno;
  ::close(fd);
  const int e = Datei_umbenennen(zwischen, ziel);
  if (e == 0) return 0;
  // The empty file is this process's own, made a moment ago as a placeholder, and holds
  // nothing anybody wrote: it goes whatever became of the lock, with no door. A door
  // would keep it once the lock was lost, and an empty backup would stand for good.
  ::unlink(QFile::encodeName(ziel).constData());
  return e;
}

// Month record files tolerate empty lines; every other file of the program has none.
bool Ist_Monatsdatei(const QString& name) { return name.endsWith(QStringLiteral("Data.dat"), Qt::CaseInsensitive); }

// One file as a backup holds it: its lines' bytes as they stand in the file.
struct Gesicherte_Datei {
  QString name;
  QByteArray inhalt;                   // keeps the bytes the lines point into
  std::vector<QByteArrayView> zeilen;  // without their line ends; empty when `ganz`
  bool ganz = false;                   // the content goes into the backup as it stands
  qsizetype anzahl = 0;                // its number of lines
};

// Whether a file's content goes into the backup as it stands, as the copy of each of
// its lines with CR LF would give it: every line one the line encoding can have
// written (not empty, no control byte), each ended by CR LF but the last, which may
// have none. `anzahl` its number of lines then. Anything else (a line end of its own
// kind, an empty line, a control byte) goes line by line.
bool Unverändert_übernehmbar(const QByteArray& inhalt, qsizetype& anzahl) {
  const auto* p = reinterpret_cast<const unsigned char*>(inhalt.constData());
  const qsizetype n = inhalt.size();
  if (n == 0 || p[0] < 32) return false;
  if (n == 1) {
    anzahl = 1;
    return true;
  }
  // Every control byte is the CR of a CR LF or the LF of one that a line follows
  // (none: an empty line); sixteen bytes at a time where the machine has the
  // instructions for it.
  bool fehler = p[n - 1] < 32 && !(p[n - 1] == '\n' && p[n - 2] == '\r');
  qsizetype zeilenenden = p[n - 1] == '\n';
  qsizetype i = 1;
#if defined(__SSE2__)
  const auto laden = [&](qsizetype k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)); };
  const __m128i kCR = _mm_set1_epi8('\r');
  const __m128i kLF = _mm_set1_epi8('\n');
  const __m128i k31 = _mm_set1_epi8(31);
  __m128i schlecht = _mm_setzero_si128();
  // The line ends per byte lane, summed up before a lane could overflow.
  __m128i lfZähler = _mm_setzero_si128();
  int schritte = 0;
  const auto lfSumme = [&] {
    const __m128i summe = _mm_sad_epu8(lfZähler, _mm_setzero_si128());
    zeilenenden += _mm_cvtsi128_si32(summe) + _mm_cvtsi128_si32(_mm_srli_si128(summe, 8));
    lfZähler = _mm_setzero_si128();
    schritte = 0;
  };
  for (; i + 17 <= n; i += 16) {
    const __m128i c = laden(i);
    const __m128i davor = laden(i - 1);
    const __m128i danach = laden(i + 1);
    const __m128i steuer = _mm_cmpeq_epi8(_mm_min_epu8(c, k31), c);
    const __m128i danachSteuer = _mm_cmpeq_epi8(_mm_min_epu8(danach, k31), danach);
    const __m128i lf = _mm_cmpeq_epi8(c, kLF);
    const __m128i cr = _mm_and_si128(_mm_cmpeq_epi8(c, kCR), _mm_cmpeq_epi8(danach, kLF));
    const __m128i ende = _mm_andnot_si128(danachSteuer, _mm_and_si128(lf, _mm_cmpeq_epi8(davor, kCR)));
    schlecht = _mm_or_si128(schlecht, _mm_andnot_si128(_mm_or_si128(cr, ende), steuer));
    lfZähler = _mm_sub_epi8(lfZähler, lf);
    if (++schritte == 255) lfSumme();
  }
  lfSumme();
  fehler |= _mm_movemask_epi8(schlecht) != 0;
#endif
  for (; i < n - 1; ++i) {
    const unsigned char c = p[i];
    if (c >= 32) continue;
    const bool cr = c == '\r' && p[i + 1] == '\n';
    const bool ende = c == '\n' && p[i - 1] == '\r' && p[i + 1] >= 32;
    fehler |= !(cr || ende);
    zeilenenden += c == '\n';
  }
  if (fehler) return false;
  anzahl = zeilenenden + (p[n - 1] != '\n');
  return true;
}

enum class Lesung { Gesichert, Ausgelassen, Leer, Weg };

// The administrator logbook line of a file left out of a backup, and why (`was` it is).
void Nicht_gesichert(const QString& pfad, const QString& was) {
  Logbuch_ergänzen(2, QStringLiteral("Backup: Die Datei ") + ShowPfad(pfad, 100) + QStringLiteral(" ist ") + was +
                          QStringLiteral(" und wurde nicht gesichert"));
}

void Leer_melden(const QString& pfad) { Nicht_gesichert(pfad, QStringLiteral("leer")); }

// Reads one listed file into the backup. An empty file (most likely one another
// program is writing right now) is not opened: reading it would hand it to the start
// repair in the middle of a backup; it is left out (Leer, for the caller to note), so
// that a restore never writes an empty file back. A link is left out too (its content
// lies outside the folder), and so is a file with a line the line encoding cannot have
// written; each gets an administrator logbook line. Weg: the file is no longer there
// (asked of the server, not of a share's cached attributes). A file that cannot be
// opened otherwise goes the file access path as any read does.
Lesung Datei_einlesen(const QString& ordner, const QString& name, std::vector<Gesicherte_Datei>& dateien) {
  const QString pfad = ordner + name;
  if (gSicherung_vor_dem_Lesen) gSicherung_vor_dem_Lesen(pfad);
  if (Ist_Verweis_Datei(pfad)) {
    Nicht_gesichert(pfad, QStringLiteral("ein Verweis"));
    return Lesung::Ausgelassen;
  }
  const qint64 größe = Dateigröße(pfad);
  if (größe < 0) return Lesung::Weg;
  if (größe == 0) return Lesung::Leer;
  if (!FOpen(pfad, QStringLiteral("Input"), QStringLiteral("IgnoreErrors"))) {
    if (!Datei_öffnenbar(pfad, false)) return Lesung::Weg;
    FOpen(pfad, QStringLiteral("Input"));  // reports the access problem
  }
  Gesicherte_Datei d{name, Kanal_Inhalt(), {}};
  if (Unverändert_übernehmbar(d.inhalt, d.anzahl)) {
    FClose();
    d.ganz = true;
    dateien.push_back(std::move(d));
    return Lesung::Gesichert;
  }
  bool lesbar = true;
  const bool monatsdatei = Ist_Monatsdatei(name);
  while (!FEOF()) {
    const QByteArrayView z = Kanal_Zeile_sehen();
    if (z.isEmpty() && !monatsdatei) {
      lesbar = false;
      break;
    }
    d.zeilen.push_back(z);
  }
  FClose();
  d.anzahl = static_cast<qsizetype>(d.zeilen.size());
  if (!lesbar || d.zeilen.empty()) {
    Nicht_gesichert(pfad, QStringLiteral("nicht lesbar"));
    return Lesung::Ausgelassen;
  }
  dateien.push_back(std::move(d));
  return Lesung::Gesichert;
}

// Adds every file of a folder matching the pattern (the logbooks). A file gone since
// the listing is not missed: the backup holds the folder as the listing showed it.
void Dateien_sammeln(const QString& ordner, const QString& muster, std::vector<Gesicherte_Datei>& dateien) {
  if (ordner.isEmpty()) return;
  for (const QString& name : Dateiliste(ordner, muster))
    if (Datei_einlesen(ordner, name, dateien) == Lesung::Leer) Leer_melden(ordner + name);
}

// How often a month whose version went since the listing is looked up again before
// it is read under its lock, and how often then.
constexpr int kVersucheOhneSperre = 4;
constexpr int kVersucheUnterSperre = 5;

// Whether a month's content ends in part of a line, as every reader of a month judges
// its last line without a line end: a whole line of the month is the file's own (kept
// as a whole line everywhere), anything else a save still appending to it.
bool Endet_abgeschnitten(const QByteArray& inhalt) {
  if (inhalt.endsWith('\n')) return false;
  bool ohneEnde = false;
  const QStringList zeilen = Zeilen_dekodieren(inhalt, &ohneEnde);
  return ohneEnde && Letzte_Zeile_abgeschnitten(zeilen.last(), zeilen.size());
}

// Adds one whole version of a month: the newest the listing showed, or, when another
// workstation has written the month anew since and deleted that version, the newest
// one then. The folder is looked at afresh for it, asking the server (a share's cached
// listing still shows the version gone and hides the new one). A month that goes on
// changing under the look is read under its lock, which holds the writers off, and so
// is one read empty or ending in part of a line (a save was appending to it just
// then): only under the lock is a month without any version one the folder no longer
// has, and an empty file or a cut last line the file's own state. The lock is waited
// for as long as a save waits for it. False when no version could be read.
bool Monat_sammeln(const Monatsversion& gelistet, std::vector<Gesicherte_Datei>& dateien) {
  const QString schlüssel = gelistet.schlüssel().toString();
  std::optional<Monatsversion> version = gelistet;
  std::optional<Monatssperre> sperre;
  for (int versuch = 1;; ++versuch) {
    if (version) {
      switch (Datei_einlesen(gDatenordner, version->name(), dateien)) {
        case Lesung::Ausgelassen:
          return true;
        case Lesung::Gesichert:
          if (sperre || !Endet_abgeschnitten(dateien.back().inhalt)) return true;
          dateien.pop_back();
          versuch = std::max(versuch, kVersucheOhneSperre);
          break;
        case Lesung::Leer:
          if (sperre) {
            Leer_melden(gDatenordner + version->name());
            return true;
          }
          versuch = std::max(versuch, kVersucheOhneSperre);
          break;
        case Lesung::Weg:
          break;
      }
    } else if (sperre) {
      return true;
    }
    if (versuch >= kVersucheOhneSperre + kVersucheUnterSperre) return false;
    if (!sperre && versuch >= kVersucheOhneSperre) {
      sperre.emplace(schlüssel, kMonatssperreWartezeit);
      if (!sperre->gehalten()) return false;
    } else {
      uhr::schlafen(0.02 * versuch);
    }
    Ordneransicht_erneuern(gDatenordner);
    version = Neueste_Monatsversion(Monatsversionen_des_Monats(gDatenordner, schlüssel), schlüssel);
  }
}

// Whether a name lies in the pattern of a month's versions ("yymm*Data.dat"), the
// names the deletion of a month's old versions removes.
bool Im_Monatsmuster(const QString& name) {
  return name.size() > 12 && text::nurZiffern(name.left(4)) && Ist_Monatsdatei(name);
}

// Adds the files of the data folder: of every month its newest version (older ones
// are never read, and a restore would not write them), whole; a name in a month's
// pattern that is no version (a link, a name without a real date) never stands for the
// month; every other file as Datei_einlesen takes it. False, with the month key in
// `unlesbar`, when a month that has a version cannot be read.
bool Datenordner_sammeln(std::vector<Gesicherte_Datei>& dateien, QString& unlesbar) {
  if (gDatenordner.isEmpty()) return true;
  QStringList andere;
  const QHash<QString, Monatsversion> neueste =
      Neueste_Monatsversionen(Monatsversionen(gDatenordner, QStringLiteral("*.dat"), &andere));
  QStringList namen = andere;
  for (const Monatsversion& v : neueste) namen << v.name();
  std::sort(namen.begin(), namen.end());
  for (const QString& name : namen) {
    const std::optional<Monatsversion> v = Monatsversion::aus_Name(name);
    const auto monat = v ? neueste.constFind(v->schlüssel().toString()) : neueste.cend();
    if (monat != neueste.cend() && monat->name() == name) {
      if (Monat_sammeln(*monat, dateien)) continue;
      unlesbar = monat->schlüssel().toString();
      return false;
    }
    if (Im_Monatsmuster(name) && !Ist_Verweis_Datei(gDatenordner + name)) {
      Nicht_gesichert(gDatenordner + name, QStringLiteral("keine Erfassungsdatei"));
      continue;
    }
    if (Datei_einlesen(gDatenordner, name, dateien) == Lesung::Leer) Leer_melden(gDatenordner + name);
  }
  return true;
}

// Whether a line is kept byte for byte: one the line encoding can have written. An
// empty line (month files tolerate them) or one with a control byte is written anew
// from its text, which the restore then reads as before.
bool Wie_kodiert(QByteArrayView z) {
  return !z.isEmpty() && std::none_of(z.begin(), z.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// The whole backup file: the header line, then per file its name and line count in
// brackets and its lines. Each line decodes to the text the file's line decodes to.
QByteArray Sicherungsinhalt(const std::vector<Gesicherte_Datei>& dateien) {
  const auto kopf = [](const QString& name) { return u'[' + name + u']'; };
  // An encoded line has at most one byte per character plus its key.
  qsizetype größe = kKopfzeile.size() + 3;
  for (const Gesicherte_Datei& d : dateien) {
    größe += d.name.size() + 5 + QString::number(d.anzahl).size() + 5;
    if (d.ganz) größe += d.inhalt.size() + 2;
    for (const QByteArrayView z : d.zeilen) größe += std::max<qsizetype>(z.size(), 1) + 2;
  }
  QByteArray b;
  b.reserve(größe);
  const auto zeile = [&](const QString& text) {
    b += Zeile_kodieren(text, Zufallsschlüssel());
    b += "\r\n";
  };
  zeile(kKopfzeile);
  for (const Gesicherte_Datei& d : dateien) {
    zeile(kopf(d.name));
    zeile(kopf(QString::number(d.anzahl)));
    if (d.ganz) {
      b.append(d.inhalt);
      if (!d.inhalt.endsWith('\n')) b.append("\r\n", 2);
      continue;
    }
    for (const QByteArrayView z : d.zeilen) {
      if (Wie_kodiert(z)) {
        b += z;
        b += "\r\n";
      } else {
        zeile(Zeile_dekodieren(z));
      }
    }
  }
  return b;
}

bool Kein_Treffer(const QStringList& muster) {
  for (const QString& m : muster)
    if (!Dateiliste(gSicherungsordner, m).isEmpty()) return false;
  return true;
}

// The kind letter of a backup's name (the character before ".dat").
QChar Art_der_Sicherung(const QString& name) {
  if (name.size() < 5 || !name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) return {};
  return name[name.size() - 5].toUpper();
}

// The newest backup of the backup folder by file time among the kinds that hold the
// data as they were in normal use: daily, monthly, before a change, export.
QString Neueste_Sicherung() {
  QString beste;
  QDateTime besteZeit;
  for (const QString& name : Dateiliste(gSicherungsordner, QStringLiteral("*.dat"))) {
    if (!QStringLiteral("TMAE").contains(Art_der_Sicherung(name))) continue;
    const QDateTime zeit = Dateizeit(gSicherungsordner + name);
    if (beste.isEmpty() || zeit >= besteZeit) {
      beste = name;
      besteZeit = zeit;
    }
  }
  return beste.isEmpty() ? QString() : gSicherungsordner + beste;
}

using Block = Sicherungsblock;

// A name a backup may write: a bare file name of a data file or logbook. Anything else
// could write outside the data and log folders.
bool Gültiger_Name(const QString& name) {
  const QString klein = name.toLower();
  if (!klein.endsWith(QStringLiteral(".dat")) && !klein.endsWith(QStringLiteral(".log"))) return false;
  if (name.size() <= 4 || name.startsWith(u'.')) return false;
  for (const QChar c : name) {
    if (c == u'/' || c == u'\\' || c == u':' || !c.isPrint()) return false;
  }
  return true;
}

bool In_Klammern(const QString& s) { return s.size() >= 2 && s.startsWith(u'[') && s.endsWith(u']'); }

// Reads and checks a whole backup; false when it is not one (header, any block's name
// or count, a line the program cannot have written), or far larger than any the program
// writes (kSicherung_höchstens): a backup holds of every month one version, and an
// entry line of an employee's month is under 100 bytes, so 1,000 employees over the
// three years of the window come to some 4 MB; a comment of 80 characters on every day
// of every one of them adds some 100 MB, and three years of logbooks of such a site some
// tens of MB. A file above the limit is refused by its size, before it is read.
// Nothing is written here.
bool Sicherung_lesen(const QString& pfad, std::vector<Block>& blöcke) {
  const qint64 größe = Dateigröße(pfad);
  if (größe == 0 || größe > kSicherung_höchstens) return false;
  FOpen(pfad, QStringLiteral("Input"));
  std::vector<QByteArray> roh;
  while (!FEOF()) roh.push_back(Kanal_Zeile_lesen());
  FClose();

  if (roh.empty() || Zeile_dekodieren(roh[0]) != kKopfzeile) return false;
  std::size_t i = 1;
  // Empty lines at the very end carry nothing.
  std::size_t ende = roh.size();
  while (ende > 1 && roh[ende - 1].isEmpty()) --ende;
  while (i < ende) {
    if (ende - i < 2) return false;
    const QString namenszeile = Zeile_dekodieren(roh[i]);
    const QString zahlzeile = Zeile_dekodieren(roh[i + 1]);
    if (roh[i].isEmpty() || roh[i + 1].isEmpty() || !In_Klammern(namenszeile) || !In_Klammern(zahlzeile)) return false;
    Block b;
    b.name = namenszeile.mid(1, namenszeile.size() - 2);
    const QString zahl = zahlzeile.mid(1, zahlzeile.size() - 2);
    if (!Gültiger_Name(b.name) || !text::nurZiffern(zahl) || zahl.size() > 9) return false;
    const std::size_t n = zahl.toULongLong();
    i += 2;
    if (n > ende - i) return false;
    for (std::size_t k = 0; k < n; ++k, ++i) {
      if (roh[i].isEmpty()) return false;
      b.zeilen << Zeile_dekodieren(roh[i]);
    }
    blöcke.push_back(std::move(b));
  }
  return true;
}

// The date of a file name's first six characters when they are one (yymmdd).
QDate Datum_des_Namens(const QString& name) {
  const QString s = name.left(6);
  if (s.size() != 6 || !text::nurZiffern(s)) return {};
  return FormatDatumSD(s);
}

// The name a block has in the data or log folder, matched as Windows matches names
// (letter case aside) and given in the program's own form; empty for a name of no file
// of those folders. The master files a backup holds (kStammdateien), the month
// versions "yymm yymmdd Data.dat", the overtime files "ÜStunden yyyy.dat" and the
// logbooks "yymm Velkora.log" and "yymm ÜStunden.log".
QString Dateiname_im_Ordner(const QString& name) {
  if (const Stammdatei* d = Stammdatei_zu(name); d && d->gesichert) return QString::fromUtf16(d->name);
  const auto endet = [&](qsizetype vorn, const QString& ende) {
    return name.size() == vorn + ende.size() && text::nurZiffern(name.left(vorn - 1)) && name.at(vorn - 1) == u' ' &&
           name.endsWith(ende, Qt::CaseInsensitive);
  };
  // Only a name with a real month and writing day is a version.
  if (const std::optional<Monatsversion> v = Monatsversion::aus_Name(name))
    return Monatsversion::zu(v->schlüssel(), v->tag()).name();
  if (name.size() == 17 && name.startsWith(QStringLiteral("ÜStunden "), Qt::CaseInsensitive) &&
      text::nurZiffern(name.mid(9, 4)) && name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
    return QStringLiteral("ÜStunden ") + name.mid(9, 4) + QStringLiteral(".dat");
  if (endet(5, QStringLiteral("Velkora.log"))) return name.left(4) + QStringLiteral(" Velkora.log");
  if (endet(5, QStringLiteral("ÜStunden.log"))) return name.left(4) + QStringLiteral(" ÜStunden.log");
  return QString();
}

bool Ist_Logbuch(const QString& name) { return name.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive); }

// Brings the blocks of a whole backup into the form the folders take: every name in
// its own form, of a month only its newest version. Empty when they can go in as they
// are, else why not (the folder has not been touched yet).
QString Satz_prüfen(std::vector<Block>& blöcke) {
  QHash<QString, qsizetype> gesehen;
  QList<Monatsversion> versionen;
  for (Block& b : blöcke) {
    const QString name = Dateiname_im_Ordner(b.name);
    if (name.isEmpty()) return QStringLiteral("'") + b.name + QStringLiteral("' ist keine Datei des Datenordners");
    if (gesehen.contains(name.toLower()))
      return QStringLiteral("die Datei '") + name + QStringLiteral("' ist mehrfach enthalten");
    gesehen.insert(name.toLower(), 0);
    b.name = name;
    const std::optional<Monatsversion> v = Monatsversion::aus_Name(name);
    if (!v) continue;
    if (v->tag() > gHeuteText)
      return QStringLiteral("die Erfassungsdatei '") + name + QStringLiteral("' trägt ein Datum nach dem heutigen");
    versionen << *v;
  }
  const QHash<QString, Monatsversion> neuesteVersion = Neueste_Monatsversionen(versionen);
  // Older versions of a month would never be read: they are not written.
  std::erase_if(blöcke, [&](const Block& b) {
    const std::optional<Monatsversion> v = Monatsversion::aus_Name(b.name);
    if (!v) return false;
    const auto neueste = neuesteVersion.constFind(v->schlüssel().toString());
    return neueste == neuesteVersion.cend() || neueste->stamm() != v->stamm();
  });
  // What the start needs: the three master files and every month of the planning
  // window from this year on.
  const auto enthalten = [&](const QString& n) { return gesehen.contains(n.toLower()); };
  for (const char* n : {"Konfigdaten.dat", "Mitarbeiterdaten.dat", "Feiertage.dat"})
    if (!enthalten(QString::fromLatin1(n)))
      return QStringLiteral("die Datei '") + QString::fromLatin1(n) + QStringLiteral("' fehlt");
  const auto mitarbeiter =
      std::find_if(blöcke.begin(), blöcke.end(), [](const Block& b) { return b.name == u"Mitarbeiterdaten.dat"; });
  const int planungsjahr = mitarbeiter->zeilen.size() > 2 ? text::zahl(mitarbeiter->zeilen[2]) : 0;
  if (planungsjahr < 1990 || planungsjahr > 9000)
    return QStringLiteral("die Datei 'Mitarbeiterdaten.dat' nennt kein Planungsjahr");
  QStringList fehlend;
  for (int index = 0; index < 36; ++index) {
    const int jahr = planungsjahr + index / 12;
    const QString schlüssel = zweistellig(jahr % 100) + zweistellig(index % 12 + 1);
    if (jahr >= gHeute.year() && !neuesteVersion.contains(schlüssel)) fehlend << Monatsangabe(schlüssel);
  }
  if (!fehlend.isEmpty())
    return QStringLiteral("die Erfassungsdatei(en) für folgende(n) Monat(e) fehlen: ") +
           fehlend.join(QStringLiteral(", "));
  return QString();
}

// One file of a restore: the target, the temporary file beside it that takes its
// place and, while the old file is kept for going back, that old file's second name.
struct Umstellung {
  QString ziel, neu, alt;
  bool entfernen = false;   // a file the backup does not hold: it goes
  bool eingesetzt = false;  // this process renamed `neu` into the target's place
};

// How putting the files in place ended.
enum class Umgestellt {
  Fertig,          // every file in place
  Zurückgenommen,  // a failure, and everything done so far undone
  Halb,            // a failure, and the undo failed too
  Übernommen,      // a lock was lost on the way: nothing was changed after that
};

// Puts the prepared files in place; on a failure everything done so far is undone.
// Every rename and deletion that concerns a target goes through the file channel, which
// asks the target's guard right before it, and so do the removals of the
// second names and of the unused temporary files: once a lock was lost (another
// workstation took it over from this one, which stalled longer than the stale period,
// and may have completed or undone the step and written since), nothing more is
// changed, the undo included, and the temporary files stay for the one who took over.
// The undo deletes only targets this process itself put in place.
Umgestellt Umstellen(std::vector<Umstellung>& liste) {
  std::size_t fertig = 0;
  bool ok = true;
  for (; fertig < liste.size() && ok; ++fertig) {
    Umstellung& u = liste[fertig];
    const QByteArray ziel = QFile::encodeName(u.ziel);
    struct stat st {};
    if (::lstat(ziel.constData(), &st) == 0) {
      // The old file keeps a second name until all are in place; the target itself
      // is never missing for a reader.
      u.alt = Eigener_Zwischenname(u.ziel);
      // A second name changes no target, but is made only while the step is still this
      // program's (both doors ask the target's guard): one that lost its locks leaves
      // nothing more behind.
      const int e = u.entfernen ? Datei_umbenennen(u.ziel, u.alt) : Datei_verknüpfen(u.ziel, u.alt);
      if (e == kSperreVerloren) {
        u.alt.clear();
        return Umgestellt::Übernommen;
      }
      ok = e == 0;
      if (!ok) u.alt.clear();
    }
    if (ok && !u.entfernen) {
      const int e = Datei_umbenennen(u.neu, u.ziel);
      if (e == kSperreVerloren) return Umgestellt::Übernommen;
      ok = u.eingesetzt = e == 0;
    }
    if (!ok) ++fertig;
  }
  if (ok) {
    for (const Umstellung& u : liste) {
      if (!u.alt.isEmpty() && Datei_entfernen(u.alt, u.ziel) == kSperreVerloren) return Umgestellt::Übernommen;
    }
    return Umgestellt::Fertig;
  }
  bool zurück = true;
  for (std::size_t i = fertig; i-- > 0;) {
    const Umstellung& u = liste[i];
    if (!u.alt.isEmpty()) {
      // Asked before the second name is looked for too: one the taker of the lock
      // removed is no sign that nothing is left to put back.
      const int e = Datei_umbenennen(u.alt, u.ziel);
      if (e == kSperreVerloren) return Umgestellt::Übernommen;
      if (e != 0 && e != ENOENT) zurück = false;
    } else if (u.eingesetzt) {
      // A file the folder did not have before: this process put it there.
      const int e = Datei_entfernen(u.ziel);
      if (e == kSperreVerloren) return Umgestellt::Übernommen;
      if (e != 0 && e != ENOENT) zurück = false;
    }
  }
  for (const Umstellung& u : liste)
    if (!u.neu.isEmpty() && !u.eingesetzt && Datei_entfernen(u.neu, u.ziel) == kSperreVerloren)
      return Umgestellt::Übernommen;
  return zurück ? Umgestellt::Zurückgenommen : Umgestellt::Halb;
}

const QString kNichtsVerändert = QStringLiteral(". Es wurde keine Datei verändert.");

Übernahme Nicht_schreibbar(const QString& datei) {
  Meldung(QStringLiteral("Die Sicherung kann nicht wiederhergestellt werden: die Datei ") + ShowPfad(datei, 100) +
          QStringLiteral(" kann nicht geschrieben werden") + kNichtsVerändert);
  return Übernahme::Unverändert;
}

}  // namespace

// The restore proper: everything the backup holds for the filter is written beside
// its target as a temporary file, read back, and only then put in place; with
// `ersetzen` the data files and logbooks the backup does not hold go too.
struct Sicherungsübernahme::Stand {
  Sanduhr_bei_langsamem_Netz sanduhr;
  QString pfad;
  QString filter;
  bool ersetzen = false;
  const Monatssperren* sperren = nullptr;
  std::vector<Block> blöcke;
  std::vector<Umstellung> liste;
  std::vector<const Block*> quelle;
  // The month locks taken here, and the short locks of a restore outside a step.
  std::vector<std::unique_ptr<Monatssperre>> zusätzlich;
  std::vector<std::unique_ptr<Stammdatensperre>> stammdaten;
  std::unique_ptr<Alle_Monatssperren> schritt;
  bool geprüft = false;
  bool vorbereitet = false;
  bool umgestellt = false;

  ~Stand() {
    if (vorbereitet && !umgestellt) verwerfen();
  }
  bool alle() const { return filter.isEmpty(); }
  bool ohneLogs() const { return filter == u"NoLogs"; }

  void verwerfen() {
    for (Umstellung& u : liste) {
      if (!u.neu.isEmpty()) QFile::remove(u.neu);
      u.neu.clear();
    }
    vorbereitet = false;
  }
  // Nothing was changed and nothing will be: the temporary files and the locks taken here
  // go, so that none is held while the user reads why.
  void aufgeben() {
    verwerfen();
    geprüft = false;
    stammdaten.clear();
    zusätzlich.clear();
    schritt.reset();
  }
  // A lock another workstation holds refuses the restore: nothing changed, and the user
  // reads why once every lock taken here went.
  inline static const QString kVorgang = Vorgangsname(Vorgangsart::Wiederherstellen);
  bool abgelehnt(const QString& meldung) {
    aufgeben();
    Meldung(meldung);
    return false;
  }

  // Every month replaced or removed is held: the caller holds the folder's months, and a
  // month only the backup knows (an older window) is taken here, so that no save of
  // another workstation can cut through the switch of any month. A restore without the
  // caller's locks (a repair, the look back's own folder) takes every month it writes here.
  bool monat_sperren(const QString& z) {
    const std::optional<Monatsversion> v = Monatsversion::aus_Name(QFileInfo(z).fileName());
    if (!v || !z.startsWith(gDatenordner)) return true;
    const QString schlüssel = v->schlüssel().toString();
    if ((sperren && sperren->sperre(schlüssel)) || (schritt && schritt->sperre(schlüssel))) return true;
    if (std::any_of(zusätzlich.begin(), zusätzlich.end(), [&](const auto& s) { return s->schlüssel() == schlüssel; }))
      return true;
    auto sperre = std::make_unique<Monatssperre>(schlüssel);
    if (!sperre->gehalten()) return abgelehnt(Monatssperre_Vorgang_Meldung(kVorgang, schlüssel));
    zusätzlich.push_back(std::move(sperre));
    return true;
  }

  // Reads and checks the backup and every target, and takes the locks: nothing written.
  bool prüfen() {
    if (pfad.isEmpty()) return false;
    if (!Sicherung_lesen(pfad, blöcke)) {
      Meldung(kKeineSicherung);
      return false;
    }
    if (ersetzen) {
      const QString grund = Satz_prüfen(blöcke);
      if (!grund.isEmpty()) {
        Meldung(QStringLiteral("Die Sicherung ") + ShowPfad(pfad, 100) +
                QStringLiteral(" kann nicht übernommen werden: ") + grund + kNichtsVerändert);
        return false;
      }
    }
    const auto ziel = [](const Block& b) { return (Ist_Logbuch(b.name) ? gLogordner : gDatenordner) + b.name; };
    const auto gewählt = [&](const Block& b) {
      if (!(alle() || (ohneLogs() && !Ist_Logbuch(b.name)) ||
            (!ohneLogs() && b.name.compare(filter, Qt::CaseInsensitive) == 0)))
        return false;
      // A file that was empty when backed up is no repair of that file.
      return alle() || ohneLogs() || !b.zeilen.isEmpty();
    };
    // Every target is checked before the first file is written: a restore that stops
    // half-way would leave the folder a mix of two points in time.
    for (const Block& b : blöcke) {
      if (!gewählt(b)) continue;
      const QString z = ziel(b);
      if (!Zwischenname_möglich(z) || Verzeichnis_vorhanden(z)) {
        Nicht_schreibbar(z);
        return false;
      }
      liste.push_back(Umstellung{z, QString(), QString()});
      quelle.push_back(&b);
    }
    // A single file that the backup does not hold was not restored.
    if (liste.empty() && !alle() && !ohneLogs()) return false;
    // A file guarded as a step's own (the overtime files) is written as a step writes
    // it: a restore outside a step (the look back's own folder) takes every month's lock
    // and the record's first, whatever months the backup holds.
    if (!sperren && std::any_of(liste.begin(), liste.end(),
                                [](const Umstellung& u) { return Wache_der_Datei(u.ziel).art == Wachart::Schritt; })) {
      schritt = std::make_unique<Alle_Monatssperren>();
      if (!schritt->gehalten()) {
        const QString fehlend = schritt->fehlend();
        schritt.reset();
        return abgelehnt(Monatssperre_Vorgang_Meldung(kVorgang, fehlend));
      }
    }
    for (const Umstellung& u : liste)
      if (!monat_sperren(u.ziel)) return false;
    // A restore outside a step takes the short lock of every master file it writes too,
    // after the months and in the one order of those locks; a step's own locks cover them.
    if (!sperren)
      for (const QString& datei : Stammdateien()) {
        const bool geschrieben = std::any_of(liste.begin(), liste.end(), [&](const Umstellung& u) {
          return u.ziel.compare(gDatenordner + datei, Qt::CaseInsensitive) == 0;
        });
        if (!geschrieben) continue;
        auto sperre = std::make_unique<Stammdatensperre>(datei);
        if (!sperre->gehalten()) return abgelehnt(Stammdatensperre_Vorgang_Meldung(kVorgang, datei));
        stammdaten.push_back(std::move(sperre));
      }
    geprüft = true;
    return true;
  }

  // Whether a lock this restore works under was taken over by another workstation.
  bool verloren() const {
    Dateisperren_frisch_halten();
    if (!Verlorene_Dateisperre().isEmpty()) return true;
    if (schritt && !schritt->noch_eigen()) return true;
    return sperren && !sperren->schlüssel().isEmpty() && !sperren->sperre(sperren->schlüssel().first())->noch_eigen();
  }

  // Every file beside its target, read back; then what goes with them is listed.
  bool vorbereiten() {
    if (!geprüft || vorbereitet || umgestellt) return false;
    vorbereitet = true;
    for (std::size_t i = 0; i < quelle.size(); ++i) {
      QByteArray inhalt;
      for (const QString& z : quelle[i]->zeilen) inhalt += Zeile_kodieren(z, Zufallsschlüssel()) + "\r\n";
      liste[i].neu = Zwischendatei_schreiben(liste[i].ziel, inhalt);
      // Read back: what stands in the temporary file is what goes in place.
      bool gleich = !liste[i].neu.isEmpty();
      if (gleich) {
        QFile f(liste[i].neu);
        gleich = f.open(QIODevice::ReadOnly) && f.readAll() == inhalt;
      }
      if (!gleich) {
        const QString ziel = liste[i].ziel;
        aufgeben();
        // Its locks taken over meanwhile (the workstation stalled past the stale period,
        // and the start that took them over removed what stood beside the targets): that
        // start completes the restore, and the step says so, not that a file failed.
        if (!verloren()) Nicht_schreibbar(ziel);
        return false;
      }
    }
    if (ersetzen) {
      // Files the backup does not hold (older month versions, other logbooks) go with
      // the rest, so that no older state shows through.
      for (const auto& [ordner, muster] :
           {std::pair{gDatenordner, QStringLiteral("*.dat")}, std::pair{gLogordner, QStringLiteral("*.log")}}) {
        // Without the logbooks they stay as they are, every line written since included.
        if (ohneLogs() && muster == u"*.log") continue;
        for (const QString& name : Dateiliste(ordner, muster)) {
          const QString z = ordner + name;
          const bool gehalten = std::any_of(liste.begin(), liste.end(), [&](const Umstellung& u) {
            return !u.entfernen && u.ziel.compare(z, Qt::CaseInsensitive) == 0;
          });
          if (!gehalten) liste.push_back(Umstellung{z, QString(), QString(), true});
        }
      }
    }
    // (A month that cannot be had gives up, and says so.)
    for (const Umstellung& u : liste)
      if (u.entfernen && !monat_sperren(u.ziel)) return false;
    return true;
  }

  Übernahme umstellen() {
    if (!vorbereitet || umgestellt) return Übernahme::Unverändert;
    umgestellt = true;
    // The file channel asks each target's guard: a month its own lock, any other file its
    // own lock, or while the step does not hold that, the step's first month lock, which
    // another workstation takes over together with the rest.
    switch (Umstellen(liste)) {
      case Umgestellt::Fertig:
        return Übernahme::Ersetzt;
      case Umgestellt::Übernommen:
        return Übernahme::Übernommen;
      case Umgestellt::Halb:
        return Übernahme::Inkonsistent;
      case Umgestellt::Zurückgenommen:
        break;
    }
    stammdaten.clear();
    zusätzlich.clear();
    Meldung(QStringLiteral("Die Sicherung ") + ShowPfad(pfad, 100) +
            QStringLiteral(" konnte nicht vollständig übernommen werden") + kNichtsVerändert);
    return Übernahme::Unverändert;
  }
};

Sicherungsübernahme::Sicherungsübernahme() = default;
Sicherungsübernahme::Sicherungsübernahme(std::unique_ptr<Stand> stand) : mStand(std::move(stand)) {}
Sicherungsübernahme::Sicherungsübernahme(Sicherungsübernahme&&) noexcept = default;
Sicherungsübernahme& Sicherungsübernahme::operator=(Sicherungsübernahme&&) noexcept = default;
Sicherungsübernahme::~Sicherungsübernahme() = default;

bool Sicherungsübernahme::geprüft() const { return mStand && mStand->geprüft; }

bool Sicherungsübernahme::vorbereiten() {
  return Prozedur(QStringLiteral("modVelkora - Sicherungsübernahme::vorbereiten"),
                  [&]() -> bool { return mStand && mStand->vorbereiten(); });
}

Übernahme Sicherungsübernahme::umstellen() {
  return Prozedur(QStringLiteral("modVelkora - Sicherungsübernahme::umstellen"),
                  [&]() -> Übernahme { return mStand ? mStand->umstellen() : Übernahme::Unverändert; });
}

namespace {

// The backup checked for the filter, under the caller's month locks when it gives them
// (not held: nothing is checked, and nothing can be put in place).
Sicherungsübernahme Geprüft(const QString& sicherung, const QString& filter, bool ersetzen,
                            const Monatssperren* sperren) {
  if (sperren && !sperren->gehalten()) return Sicherungsübernahme();
  auto stand = std::make_unique<Sicherungsübernahme::Stand>();
  stand->pfad = sicherung.isEmpty() ? Neueste_Sicherung() : sicherung;
  stand->filter = filter;
  stand->ersetzen = ersetzen;
  stand->sperren = sperren;
  stand->prüfen();
  return Sicherungsübernahme(std::move(stand));
}

Übernahme Zurückschreiben(const QString& sicherung, const QString& filter, bool ersetzen,
                          const Monatssperren* sperren = nullptr) {
  Sicherungsübernahme ü = Geprüft(sicherung, filter, ersetzen, sperren);
  if (!ü.geprüft()) return Übernahme::Unverändert;
  // Its locks lost while it prepared the files: the workstation that took them over
  // has the folder now.
  if (!ü.vorbereiten()) return Verlorene_Dateisperre().isEmpty() ? Übernahme::Unverändert : Übernahme::Übernommen;
  return ü.umstellen();
}
}  // namespace

std::optional<QString> Backup_erstellen(const QString& art) {
  return Prozedur(QStringLiteral("modVelkora - Backup_erstellen"), [&]() -> std::optional<QString> {
    if (!Verzeichnis_vorhanden(gSicherungsordner)) return std::nullopt;
    Sanduhr_bei_langsamem_Netz sanduhr;
    const QString vorläufig = gSicherungsordner + Sicherungsname(art);
    std::vector<Gesicherte_Datei> dateien;
    QString unlesbar;
    if (!Datenordner_sammeln(dateien, unlesbar)) {
      // A backup without a month is no backup point: its restore would be refused.
      Logbuch_ergänzen(2, QStringLiteral("Backup: Die Sicherung ") + ShowPfad(vorläufig, 100) +
                              QStringLiteral(" ist unvollständig und wurde nicht erstellt: Monat ") +
                              Monatsangabe(unlesbar) + QStringLiteral(" nicht lesbar"));
      return std::nullopt;
    }
    Dateien_sammeln(gLogordner, QStringLiteral("*.log"), dateien);
    // The backup goes in under the backup lock (shared when the caller holds it already),
    // taken only now, after any month's lock the reading took: the file layer asks it
    // right before the backup takes its name, and a holder that lost it puts none in.
    const Dateisperre sperre(Sicherungssperre_Pfad(), kSperreWartezeit);
    if (!sperre.gehalten()) return std::nullopt;
    // Written whole beside its name first, then put under the first free name from now's
    // second on: two workstations making a backup in the same second (an employee change
    // beside a step on the whole folder) get two files, and a step's backup that its
    // record names is never replaced.
    const QString zwischen = Zwischendatei_schreiben(vorläufig, Sicherungsinhalt(dateien));
    if (zwischen.isEmpty()) return std::nullopt;
    for (int weiter = 0; weiter < kNamensversuche; ++weiter) {
      const QString name = Sicherungsname(art, weiter);
      // The file channel asks the backup lock, and the step's locks while this program
      // holds them, right before the backup takes its name: a step that lost its locks
      // while it wrote the backup puts none in place (kSperreVerloren), and the start
      // that took them over completes the step.
      const QString pfad = gSicherungsordner + name;
      const int fehler = Neu_einsetzen(zwischen, pfad);
      if (fehler == 0) return pfad;
      if (fehler != EEXIST) break;
      // Taken: the folder is listed (a link or folder the listing leaves out is tried and
      // passed over as well).
      weiter = Nächster_freier_Name(art, weiter + 1, Belegte_Namen()) - 1;
    }
    QFile::remove(zwischen);
    return std::nullopt;
  });
}

QString Freier_Sicherungsname(const QString& art) {
  const QSet<QString> belegt = Belegte_Namen();
  for (int weiter = 0;; ++weiter) {
    weiter = Nächster_freier_Name(art, weiter, belegt);
    const QString name = Sicherungsname(art, weiter);
    struct stat st {};
    if (::lstat(QFile::encodeName(gSicherungsordner + name).constData(), &st) != 0 || weiter >= kNamensversuche)
      return name;
  }
}

bool Backup_erstellen_wenn_fehlend(const QString& art, const QStringList& muster) {
  return Prozedur(QStringLiteral("modVelkora - Backup_erstellen_wenn_fehlend"), [&]() -> bool {
    if (!Verzeichnis_vorhanden(gSicherungsordner) || !Kein_Treffer(muster)) return false;
    // Without the lock (a folder that takes no file, a holder that never lets go) the
    // second look below still keeps most starts from repeating the backup.
    const Dateisperre sperre(Sicherungssperre_Pfad(), kSperreWartezeit);
    if (!Kein_Treffer(muster)) return false;
    return Backup_erstellen(art).has_value();
  });
}

bool Restore_aus_Backupdatei(const QString& sicherung, const QString& filter) {
  return Prozedur(QStringLiteral("modVelkora - Restore_aus_Backupdatei"),
                  [&]() -> bool { return Zurückschreiben(sicherung, filter, false) == Übernahme::Ersetzt; });
}

Übernahme Sicherung_zurückschreiben(const QString& sicherung, const QString& filter) {
  return Prozedur(QStringLiteral("modVelkora - Sicherung_zurückschreiben"),
                  [&]() -> Übernahme { return Zurückschreiben(sicherung, filter, false); });
}

Sicherungsübernahme Sicherung_prüfen(const QString& sicherung, const Monatssperren& sperren) {
  return Prozedur(QStringLiteral("modVelkora - Sicherung_prüfen"),
                  [&]() -> Sicherungsübernahme { return Geprüft(sicherung, QString(), true, &sperren); });
}

Übernahme Sicherung_übernehmen(const QString& sicherung, const Monatssperren& sperren) {
  return Prozedur(QStringLiteral("modVelkora - Sicherung_übernehmen"),
                  [&]() -> Übernahme { return Zurückschreiben(sicherung, QString(), true, &sperren); });
}

Übernahme Sicherung_zurücknehmen(const QString& sicherung, const Monatssperren& sperren) {
  return Prozedur(QStringLiteral("modVelkora - Sicherung_zurücknehmen"),
                  [&]() -> Übernahme { return Zurückschreiben(sicherung, QStringLiteral("NoLogs"), true, &sperren); });
}

bool Kopie_lesbar(const QString& name, const QStringList& zeilen) {
  if (const std::optional<Monatsversion> v = Monatsversion::aus_Name(name))
    return Monatskopie_unbeschädigt(v->schlüssel().toString(), zeilen).has_value();
  const auto ist = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  if (ist("Konfigdaten.dat")) return Konfigdaten_lesbar(zeilen);
  if (ist("Mitarbeiterdaten.dat")) return Mitarbeiterdaten_lesbar(zeilen);
  for (const char* kopf : {"Feiertage", "Ferientage", "Mitarbeiteranzber", "Mitarbeiteranzgru"})
    if (ist((QByteArray(kopf) + ".dat").constData())) return zeilen.value(0) == u'[' + QLatin1String(kopf) + u']';
  return !zeilen.isEmpty();
}

Kopie Kopie_in_Sicherung(const QString& sicherung, const QString& name) {
  return Prozedur(QStringLiteral("modVelkora - Kopie_in_Sicherung"), [&]() -> Kopie {
    std::vector<Block> blöcke;
    if (!Sicherung_lesen(sicherung, blöcke)) return Kopie::Fehlt;
    // Of a month the newest version the backup holds; a block whose name is no version
    // never stands for the month.
    const std::optional<Monatsversion> monat = Monatsversion::aus_Name(name);
    QString kopieName = name;
    if (monat) {
      QList<Monatsversion> versionen;
      for (const Block& b : blöcke)
        if (std::optional<Monatsversion> v = Monatsversion::aus_Name(b.name)) versionen << std::move(*v);
      const std::optional<Monatsversion> neueste = Neueste_Monatsversion(versionen, monat->schlüssel());
      if (!neueste) return Kopie::Fehlt;
      kopieName = neueste->name();
    }
    const auto kopie = std::find_if(blöcke.begin(), blöcke.end(), [&](const Block& b) {
      return monat ? b.name == kopieName : b.name.compare(kopieName, Qt::CaseInsensitive) == 0;
    });
    if (kopie == blöcke.end()) return Kopie::Fehlt;
    return Kopie_lesbar(kopie->name, kopie->zeilen) ? Kopie::Heil : Kopie::Beschädigt;
  });
}

QString Keine_heile_Kopie_Meldung(const QString& name, bool standard) {
  return QStringLiteral(
             "Wiederherstellen aus Backup nicht möglich: Keine Sicherung enthält eine unbeschädigte "
             "Kopie der Datei ") +
         ShowPfad(name, 100) + u'.' +
         (standard ? QStringLiteral(" Die Datei wurde durch eine Standardversion ersetzt.") : QString());
}

bool Sicherung_einlesen(const QString& pfad, std::vector<Sicherungsblock>& blöcke) {
  return Prozedur(QStringLiteral("modVelkora - Sicherung_einlesen"),
                  [&]() -> bool { return Sicherung_lesen(pfad, blöcke); });
}

// The file name of the source a waiting step's record names (a backup it is completed
// or undone from); empty when no step waits.
QString Quelle_der_Ordnerarbeit() {
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!a || a->art == Ordnerart::Keine || a->quelle.isEmpty()) return QString();
  return QFileInfo(a->quelle).fileName();
}

void Alte_Dateien_löschen(const QString& ordner, const QString& muster, int behalten) {
  Prozedur(QStringLiteral("modVelkora - Alte_Dateien_löschen"), [&] {
    const QString o = umgebung::mitSchrägstrich(ordner);
    QStringList namen = Dateiliste(o, muster);
    if (namen.size() <= behalten) return;
    // Backups go only under the backup lock; without it, another time.
    std::optional<Dateisperre> sperre;
    if (Wache_der_Datei(o + namen.front()).art == Wachart::Sicherung) {
      sperre.emplace(Sicherungssperre_Pfad(), 1.0);
      if (!sperre->gehalten()) return;
    }
    const auto präfix = [](const QString& name) {
      const qsizetype blank = name.indexOf(u' ');
      return blank < 0 ? name : name.left(blank);
    };
    std::stable_sort(namen.begin(), namen.end(), [&](const QString& a, const QString& b) {
      return präfix(a).compare(präfix(b), Qt::CaseInsensitive) < 0;
    });
    // The source of a waiting step stays, whatever its age: the start that completes
    // or undoes the step needs it. Matched by name alone, so that a record written
    // under another path to the same folder protects it too.
    const QString quelle = Quelle_der_Ordnerarbeit();
    for (qsizetype i = 0; i < namen.size() - behalten; ++i) {
      if (!quelle.isEmpty() && namen[i].compare(quelle, Qt::CaseInsensitive) == 0) continue;
      // Only files named by a date must be more than six days old; the monthly
      // logbooks ("yymm Velkora.log") go by the count alone.
      const QDate datum = Datum_des_Namens(namen[i]);
      if (behalten != 0 && datum.isValid() && datum.daysTo(gHeute) <= 6) continue;
      // A logbook goes only under its own lock, so that no line appended to it just now
      // goes with it; without the lock it goes another time.
      std::optional<Dateisperre> logbuch;
      if (Wache_der_Datei(o + namen[i]).art == Wachart::Logbuch) {
        logbuch.emplace(Logbuchsperre(o + namen[i]), 1.0);
        if (!logbuch->gehalten()) continue;
      }
      if (!Löschen(o + namen[i])) return;
    }
  });
}

void Reste_aufräumen(bool alleMonate) {
  Prozedur(QStringLiteral("modVelkora - Reste_aufräumen"), [&] {
    const std::optional<Ordnerarbeit> arbeit = Ordnerarbeit_lesen();
    const bool wartet = arbeit && arbeit->art != Ordnerart::Keine;
    const QString quelle = wartet ? QFileInfo(arbeit->quelle).fileName() : QString();
    // Asked again when a watched file is about to go: a step recorded meanwhile may want
    // its files prepared beside their targets, and its source.
    const auto schritt_wartet = [] {
      const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
      return a && a->art != Ordnerart::Keine;
    };
    // The folders as they lie in the data folder: at a start that completes a step the
    // program has not named its backup and settings folders yet.
    const QString daten = umgebung::mitSchrägstrich(gDatenordner);
    const QString sicherungen = daten + QStringLiteral("Backups/");
    for (const QString& ordner : {gDatenordner, gLogordner, sicherungen, daten + QStringLiteral("IniFiles/")}) {
      if (ordner.isEmpty() || !Verzeichnis_vorhanden(ordner)) continue;
      const QString o = umgebung::mitSchrägstrich(ordner);
      // A link in the place of a subfolder leads to a folder that is not the program's:
      // nothing there is removed, and the administrator logbook says where it stands
      // (unless the log folder is itself that link: nothing is written through it).
      if (o != daten && Ist_Verweis_Datei(o.chopped(1))) {
        const QString text = QStringLiteral("Der Ordner ") + ShowPfad(o.chopped(1), 100) +
                             QStringLiteral(" ist ein Verweis; darin wurde nichts gelöscht.");
        if (o != umgebung::mitSchrägstrich(gLogordner)) Logbuch_ergänzen(2, text);
        continue;
      }
      Zwischendateien_aufräumen(o, schritt_wartet);
      if (o == umgebung::mitSchrägstrich(gLogordner)) Verlassene_Logbuchsperren_nachsehen(o);
      for (const QString& name : QDir(o).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString pfad = o + name;
        // A month's or a shared file's lock that a workstation left (killed while it
        // saved, or between a step's record and its locks): without this, every newly
        // started program would watch it for a stale period before its save.
        if (o == daten && name.startsWith(u'~') && name.endsWith(QStringLiteral(".vklock"))) {
          Verlassene_Sperre_nachsehen(pfad);
          continue;
        }
        if (o != sicherungen || Art_der_Sicherung(name) != u'I') continue;
        if (!quelle.isEmpty() && name.compare(quelle, Qt::CaseInsensitive) == 0) continue;
        if (alleMonate) {
          Löschen(pfad);
        } else if (!wartet) {
          // An import copy and a remap file are made under every month's lock and the
          // record's, before the step's record names them: one goes only when no step is
          // recorded and those locks can be had at once (no step is under way, between
          // its copy and its record or otherwise), at once or once it was watched.
          const auto weg = [schritt_wartet](const QString& p) {
            if (schritt_wartet() || Ist_Verweis_Datei(p)) return false;
            const Alle_Monatssperren frei(0.0, 0.0);
            return frei.gehalten() && !schritt_wartet() && Löschen(p);
          };
          if (!weg(pfad)) Datei_nachsehen(pfad, [weg](const QString& p) { weg(p); });
        }
      }
    }
  });
}

void Erledigte_Kopie_entfernen() {
  Prozedur(QStringLiteral("modVelkora - Erledigte_Kopie_entfernen"), [&] {
    const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
    if (!a || a->art != Ordnerart::Keine || a->kopie.isEmpty()) return;
    // The note goes only once the copy is gone: killed before, the next start removes it.
    if (Art_der_Sicherung(QFileInfo(a->kopie).fileName()) == u'I' && Datei_vorhanden(a->kopie) && !Löschen(a->kopie))
      return;
    Ordnerarbeit_Kopie_abhaken();
  });
}

QStringList Sicherungspunkte(const QString& ordner, bool nachName, bool rückblick) {
  const QString o = umgebung::mitSchrägstrich(ordner);
  QStringList liste;
  for (const QString& name : Dateiliste(o, QStringLiteral("*.dat"))) {
    const QChar art = Art_der_Sicherung(name);
    if (rückblick ? art != u'J' : (art == u'F' || art == u'J' || art == u'I')) continue;
    QString schlüssel;
    if (nachName) {
      schlüssel = name.left(6) + name.mid(7, 6);
    } else {
      const QDateTime zeit = Dateizeit(o + name);
      schlüssel = FormatDatumDS(zeit.date()) + Sechsstellige_Zeit(zeit.time());
    }
    liste << schlüssel + u'|' + name;
  }
  std::sort(liste.begin(), liste.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
  return liste;
}

QString Sicherungspunkt_Text(const QString& eintrag) {
  const QString s = eintrag.section(u'|', 0, 0);
  return QStringLiteral("Sicherung vom ") + FormatDatumSA(s.left(6)) + QStringLiteral(", ") + s.mid(6, 2) + u':' +
         s.mid(8, 2) + u':' + s.mid(10, 2) + QStringLiteral(" Uhr");
}
