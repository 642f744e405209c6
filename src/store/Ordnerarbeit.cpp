#include "store/Ordnerarbeit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/Cp1252.h"
#include "platform/Programmende.h"
#include "platform/Zustand.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Planungsfenster.h"

namespace {

const QString kKopf = QStringLiteral("[VelkoraOrdnerarbeit]");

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
};
Gemerkt sGemerkt;
std::optional<Ordnerarbeit> sEigene;

void Zustand_zurücksetzen() {
  sGemerkt = {};
  sEigene.reset();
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
  }
  return QString();
}

std::optional<Ordnerart> Art_aus(const QString& name) {
  for (Ordnerart a :
       {Ordnerart::Keine, Ordnerart::Rückgängig, Ordnerart::Vollenden, Ordnerart::Löschen, Ordnerart::Jahreswechsel})
    if (Artname(a) == name) return a;
  return std::nullopt;
}

// The record is written beside itself under one fixed name and renamed into place: only
// a holder of every month's lock writes it (the year change those of the months it drops,
// under its own lock besides), and a write killed half-way leaves nothing but that one
// file, which the next record write takes again and the start's completion removes.
QString Neue_Datei() { return gDatenordner + QStringLiteral("~Ordnerarbeit.vkneu"); }

bool Schreiben(const Ordnerarbeit& a) {
  const QStringList zeilen{kKopf,
                           QString::number(a.generation),
                           Artname(a.art),
                           a.vorgang,
                           a.quelle,
                           a.benutzer,
                           a.programmsperre ? QStringLiteral("1") : QStringLiteral("0"),
                           QString::number(a.jahr),
                           a.neueTabellen ? QStringLiteral("1") : QStringLiteral("0"),
                           a.prozess};
  QByteArray inhalt;
  for (const QString& z : zeilen) inhalt += cp1252::kodieren(z) + "\r\n";
  QFile f(Neue_Datei());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  Rechte_wie_Nachbarn(f.handle(), Ordnerarbeit_Datei());
  bool ok = f.write(inhalt) == inhalt.size() && f.flush() && ::fsync(f.handle()) == 0;
  f.close();
  ok = ok && Wiederholt_versuchen(
                 [&] {
                   return ::rename(QFile::encodeName(Neue_Datei()).constData(),
                                   QFile::encodeName(Ordnerarbeit_Datei()).constData()) == 0
                              ? 0
                              : errno;
                 },
                 [](int fehler, int bisher) { return bisher < 8 && (fehler == EBUSY || fehler == EINTR); }) == 0;
  if (!ok) QFile::remove(Neue_Datei());
  return ok;
}

void Merken(const Stempel& s, qint64 generation) { sGemerkt = {true, s, generation}; }

}  // namespace

QString Eigener_Prozessteil() {
  // "~x.<host>.<pid>.<random>.vktmp": the host may hold dots, the random part does not.
  QString n = QFileInfo(Eigener_Zwischenname(QStringLiteral("/x"))).fileName().mid(3);
  n.chop(n.size() - n.lastIndexOf(u'.'));  // ".vktmp"
  n.chop(n.size() - n.lastIndexOf(u'.'));  // the random part
  return n;
}

bool Ordnerarbeit_vorhanden() { return QFile::exists(Ordnerarbeit_Datei()) || Ordnerarbeit_Rest_vorhanden(); }

bool Ordnerarbeit_Rest_vorhanden() { return QFile::exists(Neue_Datei()); }

void Ordnerarbeit_Rest_entfernen() { QFile::remove(Neue_Datei()); }

QString Ordnerarbeit_Datei() { return gDatenordner + QStringLiteral("~Ordnerarbeit.vkstand"); }

std::optional<Ordnerarbeit> Ordnerarbeit_lesen() {
  if (gDatenordner.isEmpty()) return std::nullopt;
  std::optional<QStringList> z;
  try {
    z = Alle_Zeilen_lesen_wie(Ordnerarbeit_Datei(), {.art = Zeilenart::Klartext,
                                                     .leer = Leerzeilenart::Leer,
                                                     .ganz = false,
                                                     .kopf = kKopf,
                                                     .fehlerIgnorieren = true});
  } catch (const ProgrammBeendet&) {
    throw;
  } catch (...) {
    FVerwerfen();
    return std::nullopt;
  }
  if (!z) return std::nullopt;
  z->removeFirst();  // the header
  if (z->size() < 8) return std::nullopt;
  const std::optional<Ordnerart> art = Art_aus(z->at(1));
  if (!art) return std::nullopt;
  Ordnerarbeit a;
  a.generation = z->at(0).toLongLong();
  a.art = *art;
  a.vorgang = z->at(2);
  a.quelle = z->at(3);
  a.benutzer = z->at(4);
  a.programmsperre = z->at(5) == u"1";
  a.jahr = z->at(6).toInt();
  a.neueTabellen = z->value(7) == u"1";
  a.prozess = z->value(8);
  return a;
}

std::optional<Ordnerarbeit> Ordnerarbeit_im_Weg(const Ordnerarbeit& neu) {
  std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!a || a->art == Ordnerart::Keine || sEigene) return std::nullopt;
  if (a->art == neu.art && a->quelle == neu.quelle && a->jahr == neu.jahr) return std::nullopt;
  return a;
}

QString Ordnerarbeit_im_Weg_Meldung(const QString& vorgang, const Ordnerarbeit& im_Weg) {
  return vorgang + QStringLiteral(" wurde nicht durchgeführt: ") + im_Weg.vorgang +
         QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + im_Weg.benutzer +
         QStringLiteral(
             "' abgebrochen und ist noch nicht abgeschlossen.\r\rBitte starten Sie das Programm neu, damit "
             "der Programmstart ihn abschließt.");
}

bool Ordnerarbeit_beginnen(const Ordnerarbeit& arbeit) {
  if (Ordnerarbeit_im_Weg(arbeit)) return false;
  Ordnerarbeit a = arbeit;
  // The generation goes on from the one the folder holds.
  const std::optional<Ordnerarbeit> bisher = Ordnerarbeit_lesen();
  a.generation = bisher ? bisher->generation : 0;
  if (a.benutzer.isEmpty()) a.benutzer = gBenutzername;
  // The program lock the step is about to write is its own: the start that completes it
  // lifts it. One that stands already (an administrator's) stays.
  a.programmsperre = !QFile::exists(gDatenordner + QStringLiteral("Lockfile.txt"));
  a.prozess = Eigener_Prozessteil();
  // A step begun inside another of this program's (the year change after an import)
  // ends both: what the outer one gave the folder still counts.
  if (sEigene) a.neueTabellen = a.neueTabellen || sEigene->neueTabellen;
  if (!Schreiben(a)) return false;
  sEigene = a;
  return true;
}

const std::optional<Ordnerarbeit>& Ordnerarbeit_eigene() { return sEigene; }

bool Ordnerarbeit_beenden(bool geändert) {
  const std::optional<Ordnerarbeit> läuft = sEigene ? sEigene : Ordnerarbeit_lesen();
  if (!läuft || läuft->art == Ordnerart::Keine) {
    sEigene.reset();
    return true;
  }
  if (läuft->art == Ordnerart::Löschen) {
    // The folder's data are gone: the record goes with them.
    Löschen(Ordnerarbeit_Datei());
    sEigene.reset();
    sGemerkt = {};
    return !Datei_vorhanden(Ordnerarbeit_Datei());
  }
  Ordnerarbeit frei;
  frei.generation = läuft->generation + (läuft->neueTabellen && geändert ? 1 : 0);
  if (!Schreiben(frei)) return false;
  sEigene.reset();
  Merken(Stempel_lesen(), frei.generation);
  return true;
}

void Ordnerstand_merken() {
  if (gDatenordner.isEmpty()) return;
  const Stempel s = Stempel_lesen();
  const std::optional<Ordnerarbeit> a = s.da ? Ordnerarbeit_lesen() : std::nullopt;
  Merken(s, a ? a->generation : 0);
}

bool Ordnerstand_erlaubt_Speichern(const QString& monatsschlüssel) {
  // The usual save: the record is as it was when the tables were read.
  const Stempel s = Stempel_lesen();
  if (sGemerkt.gesetzt && s == sGemerkt.stempel) return true;
  const std::optional<Ordnerarbeit> a = s.da ? Ordnerarbeit_lesen() : std::nullopt;
  if (!sGemerkt.gesetzt) {
    // Nothing noted yet (a program that never read the tables through the start):
    // what stands now is what it works with.
    Merken(s, a ? a->generation : 0);
    if (!a || a->art == Ordnerart::Keine) return true;
  }
  if (!a) {
    // No record that reads as one (none was ever written, or it is being replaced this
    // very moment): nothing to hold against.
    if (!s.da) Merken(s, sGemerkt.generation);
    return true;
  }
  if (a->art == Ordnerart::Jahreswechsel) {
    // The change keeps the months both windows share; only the months it drops are
    // closed, from before its first change until the next start completed it.
    if (2000 + QStringView(monatsschlüssel).left(2).toInt() >= a->jahr) return true;
    Meldung(Monat_ausserhalb_des_Fensters_Meldung(monatsschlüssel));
    return false;
  }
  if (a->art != Ordnerart::Keine)
    Programmabbruch(QString(),
                    QStringLiteral("Die Daten werden gerade an einem anderen Arbeitsplatz geändert (") + a->vorgang +
                        QStringLiteral("). Die Eingabe wurde nicht gespeichert.\r\rBitte starten Sie das Programm in "
                                       "einigen Minuten neu"),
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
