#include "launch/Ordnerschritt.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <exception>

#include "launch/Programmsperre.h"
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
#include "startup/Zeilencodierung.h"
#include "store/Erfassungsdaten.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Monatsdatei.h"
#include "store/Sicherung.h"
#include "store/Sperrdatei.h"

namespace {
// The program lock of a step, lifted by whoever ends the step: only while it carries the
// step's identity. A lock an administrator set, whatever its text, stays.
void Programmsperre_des_Schritts_aufheben(const Ordnerarbeit& a) { Sperrdatei_des_Schritts_entfernen(a.kennung); }

// Whether the program lock that stands is the step's own (it carries its identity).
bool Programmsperre_des_Schritts_steht(const Ordnerarbeit& a) {
  if (a.kennung.isEmpty()) return false;
  const std::optional<Sperrinhalt> s = Sperrdatei_lesen();
  return s && s->schritt == a.kennung;
}

// Whether a record names a step for the start to complete: a year change is left to its
// own completion, unless no start could finish it.
bool Zu_vollenden(const std::optional<Ordnerarbeit>& a) {
  return a && a->art != Ordnerart::Keine && (a->art != Ordnerart::Jahreswechsel || a->unvollendbar);
}

// How the start's texts end: with their last full stop, or without it where the
// program's end adds its own (Programmabbruch).
enum class Schluss { Punkt, Programmende };

// The one place the start's sentences become a text: each sentence written without its
// full stop gets one (one the store's sentence brings is kept), the sentences of a
// paragraph follow each other, and an empty line parts the paragraphs (an empty one is
// left out).
QString Sätze_verbinden(const QList<QStringList>& absätze, Schluss schluss = Schluss::Punkt) {
  QStringList teile;
  for (const QStringList& absatz : absätze) {
    if (absatz.isEmpty()) continue;
    QStringList sätze;
    for (const QString& satz : absatz) sätze << (satz.endsWith(u'.') ? satz : satz + u'.');
    teile << sätze.join(u' ');
  }
  QString text = teile.join(QStringLiteral("\r\r"));
  if (schluss == Schluss::Programmende && text.endsWith(u'.')) text.chop(1);
  return text;
}

// What the start says of a step it could not finish, held until the user's level is
// known (the configuration is read after the completion): an administrator is told to
// restore the folder, anyone else to ask an administrator to. The hint closes the last
// paragraph (an empty one: a paragraph of its own).
std::optional<QList<QStringList>> sUnvollendbarHinweis;

void Unvollendbar_melden_jetzt(QList<QStringList> absätze) {
  absätze.last() << Wiederherstellen_Hinweis();
  Meldung(Sätze_verbinden(absätze));
}

void Unvollendbar_melden(const QList<QStringList>& absätze) {
  if (gAdministratoren.isEmpty()) {
    sUnvollendbarHinweis = absätze;
    return;
  }
  Unvollendbar_melden_jetzt(absätze);
}

void Zustand_zurücksetzen() { sUnvollendbarHinweis.reset(); }
VELKORA_ZUSTAND(Zustand_zurücksetzen);

QString Verloren_Meldung(const QString& vorgang) {
  return vorgang + QStringLiteral(
                       " wurde an einem anderen Arbeitsplatz übernommen; an diesem Arbeitsplatz wurde nichts mehr "
                       "verändert.");
}

// Whether a step's source is a plain file of this folder (never what a link points to).
bool Gewöhnliche_Datei(const QString& pfad) {
  struct stat st {};
  return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// What the killed process left beside its targets: its temporary files, by the name
// that carries its machine, process id and kernel (the start that completes the step
// holds the step's locks: that process is gone, or lost them and writes nothing more).
// A record of an earlier version names machine and process id alone, which a live
// process in another namespace of the same machine may share: its files go by the
// start's clean-up rule instead.
void Zwischendateien_des_Schritts_entfernen(const Ordnerarbeit& a) {
  if (a.prozess.count(u'.') != 2) return;
  const QString teil = u'.' + a.prozess + u'.';
  // The program folder holds the pointer file a move rewrites.
  for (const QString& ordner : {gDatenordner, gLogordner, gDatenordner + QStringLiteral("Backups/"), gBasisordner})
    if (!ordner.isEmpty())
      for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A lock it took over and had moved aside (".vkstale" after its temporary name).
        const QString stamm = name.endsWith(QStringLiteral(".vkstale")) ? name.chopped(8) : name;
        if (name.startsWith(u'~') && Ist_Zwischendatei(stamm) && name.contains(teil) &&
            !Ist_Verweis_Datei(ordner + name))
          Datei_entfernen(ordner + name);
      }
}

// The locks left in the data folder a move left, its record done (those a killed step or
// completion still held): taken away at once when their process is known gone, else
// watched. No record names this folder any more, so what may still be at work in it is
// at most a lock being made this moment. An empty one is one a start killed while making
// it left: it is watched here for the short period an empty lock gets (its maker writes
// its identity right after making it), so that the folder goes now and not never, since
// no start comes back to it.
void Verlassene_Sperren_räumen() {
  // A lock a killed taker had moved aside under its temporary name, and any other
  // temporary file a killed process left: one of a process known gone goes now (the
  // others are watched), or the folder would stay for good beside the one the data went to.
  Zwischendateien_aufräumen(gDatenordner);
  const double ende = uhr::monoton() + kLeereSperreVeraltet + 0.5;
  for (int runde = 0;; ++runde) {
    bool leere = false;
    for (const QString& name :
         QDir(gDatenordner).entryList({QStringLiteral("~*.vklock")}, QDir::Files | QDir::Hidden | QDir::System)) {
      const QString pfad = gDatenordner + name;
      Verlassene_Sperre_nachsehen(pfad);
      if (Dateigröße(pfad) == 0) leere = true;
    }
    if (!leere || uhr::monoton() >= ende || runde >= 40) break;
    uhr::schlafen(0.1);
  }
}

// The data folder a move left, its record done: its locks, and the folder once nothing
// is left in it.
void Verlassenen_Ordner_räumen() {
  Verlassene_Sperren_räumen();
  // So the logbooks' locks in its log folder (never through a link in its place).
  const QString logs = gDatenordner + QStringLiteral("Logs");
  if (!Ist_Verweis_Datei(logs)) {
    Verlassene_Logbuchsperren_nachsehen(logs);
    Löschen(logs);
  }
  Löschen(gDatenordner);
}

}  // namespace

Ordnerkontext::Ordnerkontext(const Ordnerschritt& schritt)
    : mSchritt(schritt), mStand(schritt.stand ? *schritt.stand : Stammdatenstand()) {}

Ordnerkontext::~Ordnerkontext() = default;

bool Ordnerkontext::noch_eigen() const {
  // A lock found taken over by any look of the file layer stays lost. The step's locks
  // are freshened together and so go stale together: a start takes them over together,
  // beginning with the first month's, so one look at that lock stands for the rest (as
  // the file layer's table has it for the step's own files), where a look at each would
  // cost a round trip to the share per lock.
  Dateisperren_frisch_halten();
  if (!Verlorene_Dateisperre().isEmpty()) return false;
  if (mMonate && mMonate->gehalten()) return mMonate->noch_eigen();
  return !mStammdaten || mStammdaten->noch_eigen();
}

void Ordnerkontext::melden(const QString& text) { Meldung(text); }

void Ordnerkontext::stammdaten_selbst_geschrieben() {
  gMitarbeiterdatenStempel = Dateistempel_mit_Inhalt(gDatenordner + QStringLiteral("Mitarbeiterdaten.dat"));
  gKonfigdatenStempel = Dateistempel_mit_Inhalt(gDatenordner + QStringLiteral("Konfigdaten.dat"));
  mStand = Stammdatenstand();
}

bool Ordnerkontext::stammdaten_schreiben(Stammschreibung was, const std::function<void()>& vorher) {
  return mStand.schreiben(was, vorher);
}

bool Ordnerkontext::beginnen(const QString& quelle) {
  if (mBegonnen) return true;
  // Without a backup to undo it from, a step that is undone has no record: it goes on
  // without a way back, as its warning said.
  if (mSchritt.art != Ordnerart::Rückgängig || !mRückweg.isEmpty()) {
    Ordnerarbeit a;
    a.art = mSchritt.art;
    a.vorgang = mSchritt.vorgang;
    a.quelle = mSchritt.art == Ordnerart::Rückgängig ? mRückweg : quelle.isEmpty() ? mSchritt.quelle : quelle;
    a.neueTabellen = mSchritt.neueTabellen;
    if (mVorgänger) {
      // The record no start could finish is replaced by this restore's own; a step's
      // program lock that no record names as one to complete goes (that of the record
      // replaced, or of one that does not read as a record).
      a.ersetzt = mVorgänger->kennung;
      Programmsperre_des_Schritts_aufheben(*mVorgänger);
      Verwaiste_Programmsperre_aufheben();
    }
    if (!Ordnerarbeit_beginnen(a)) {
      // Its locks lost to another start, which completed what there was: nothing to say
      // here but that (the step's end says it).
      if (Ordnerarbeit_Sperre_verloren() || !noch_eigen()) return false;
      if (const std::optional<Ordnerarbeit> weg = Ordnerarbeit_im_Weg(a); weg && !mVorgänger)
        melden(Ordnerarbeit_im_Weg_Meldung(Vorgangsname(mSchritt.vorgang), *weg));
      else
        melden(Vorgangsname(mSchritt.vorgang) + QStringLiteral(" wurde nicht durchgeführt: Die Datei ") +
               ShowPfad(Ordnerarbeit_Datei(), 100) +
               QStringLiteral(" kann nicht geschrieben werden. Es wurde keine Datei verändert."));
      return false;
    }
  }
  mBegonnen = true;
  return true;
}

void Ordnerkontext::programm_sperren() {
  if (!mBegonnen || mEigeneSperre) return;
  // It carries the step's identity: the step's end, or the start that completes it,
  // lifts it and no other. A step without a record (nothing to undo it from) gets an
  // identity no record names, so that a start after its kill lifts it too. Created
  // exclusively: a lock that stands (an administrator's) stays.
  const QString kennung =
      Ordnerarbeit_eigene() ? Ordnerarbeit_eigene()->kennung : QUuid::createUuid().toString(QUuid::WithoutBraces);
  if (!Sperrdatei_anlegen(mSchritt.sperrtext, kennung)) return;
  if (const std::optional<Sperrinhalt> s = Sperrdatei_lesen(); s && s->schritt == kennung) {
    mSperre = s->roh;
    mEigeneSperre = true;
  }
}

Ordnerergebnis Ordnerkontext::ausführen(const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit) {
  // The master files' locks are watched from now on, together with the months' locks.
  Alle_Stammdatensperren::Beobachten();
  mMonate = std::make_unique<Alle_Monatssperren>(mSchritt.wartezeit, mSchritt.höchstens, mSchritt.schrittHalter);
  if (!mMonate->gehalten()) {
    if (!mSchritt.übernehmen) melden(Monatssperre_Vorgang_Meldung(Vorgangsname(mSchritt.vorgang), mMonate->fehlend()));
    return Ordnerergebnis::Abgelehnt;
  }
  // The months first, then every master file, in the one order of all writers: from the
  // first look at the files to the end no other workstation writes any of them.
  mStammdaten = std::make_unique<Alle_Stammdatensperren>(kMonatssperreWartezeit, mSchritt.höchstens);
  if (!mStammdaten->gehalten()) {
    if (!mSchritt.übernehmen)
      melden(Stammdatensperre_Vorgang_Meldung(Vorgangsname(mSchritt.vorgang), mStammdaten->fehlend()));
    return Ordnerergebnis::Abgelehnt;
  }
  if (mSchritt.übernehmen) {
    if (const std::optional<Ordnerergebnis> e = übernehmen()) return *e;
  } else if (const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen(); a && a->art != Ordnerart::Keine) {
    const bool darüber = mSchritt.überUnvollendbar && Ordnerarbeit_unvollendbar(*a);
    Ordnerarbeit neu;
    neu.art = mSchritt.art;
    if (darüber) {
      mVorgänger = a;
    } else if (Ordnerarbeit_im_Weg(neu)) {
      melden(Ordnerarbeit_im_Weg_Meldung(Vorgangsname(mSchritt.vorgang), *a));
      return Ordnerergebnis::Abgelehnt;
    }
  }
  if ((mSchritt.standMitarbeiter || mSchritt.standKonfiguration) &&
      !mStand.unverändert(mSchritt.standMitarbeiter, mSchritt.standKonfiguration))
    return Ordnerergebnis::Abgelehnt;
  if (!mSchritt.sicherung.isEmpty()) {
    if (const std::optional<QString> sicherung = Backup_erstellen(mSchritt.sicherung)) {
      mRückweg = *sicherung;
    } else if (!noch_eigen()) {
      // Its locks went to another start meanwhile: nothing was changed, and nothing is.
      melden(Verloren_Meldung(Vorgangsname(mSchritt.vorgang)));
      return Ordnerergebnis::Verloren;
    } else {
      if (!mSchritt.sicherungsprotokoll.isEmpty()) Logbuch_ergänzen(2, mSchritt.sicherungsprotokoll);
      if (!mSchritt.sicherungsfehler.isEmpty()) {
        melden(mSchritt.sicherungsfehler);
        return Ordnerergebnis::Abgelehnt;
      }
      melden(mSchritt.sicherungswarnung);
    }
  }
  if (!mSchritt.späterBeginnen && !mSchritt.übernehmen) {
    if (!beginnen()) {
      const Ordnerergebnis e =
          Ordnerarbeit_Sperre_verloren() || !noch_eigen() ? Ordnerergebnis::Verloren : Ordnerergebnis::Abgelehnt;
      abschliessen(e);
      return e;
    }
    // Asked again now that the record stands: a master-file write of another
    // workstation that came before it is seen here, one after it refuses itself.
    if ((mSchritt.standMitarbeiter || mSchritt.standKonfiguration) &&
        !mStand.unverändert(mSchritt.standMitarbeiter, mSchritt.standKonfiguration)) {
      abschliessen(Ordnerergebnis::Unverändert);
      return Ordnerergebnis::Abgelehnt;
    }
    programm_sperren();
  }
  Ordnerergebnis e = Ordnerergebnis::Abgelehnt;
  try {
    e = arbeit(*this);
  } catch (...) {
    // Ended by an error half-way: the record and the program lock stay for the next
    // start, which finishes or undoes the step.
    if (mBegonnen) Ordnerarbeit_loslassen();
    throw;
  }
  // A step taken over is the record this program holds: one that went meanwhile went
  // to another start.
  if (mBegonnen && (Ordnerarbeit_Sperre_verloren() || !noch_eigen() || (mÜbernommen && !Ordnerarbeit_eigene())))
    e = Ordnerergebnis::Verloren;
  return abschliessen(e);
}

std::optional<Ordnerergebnis> Ordnerkontext::übernehmen() {
  // Read again under the locks: another start may have completed it meanwhile. A year
  // change is left to its own completion.
  std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen();
  if (!Zu_vollenden(a)) return Ordnerergebnis::Unverändert;
  // The step goes on under its own identity, whoever completes it.
  Ordnerarbeit_fortsetzen(*a);
  // What the process before this one left goes first; then the record names this
  // process, so that a start after this one, killed in turn, removes what this one
  // leaves (and a start beside it on this machine sees the step at work).
  Zwischendateien_des_Schritts_entfernen(*a);
  // A move this workstation cannot complete is left as it stands, naming the process
  // that holds it: this start only looks at it and goes on, and a start beside it (on
  // this machine too) that reaches both folders completes it.
  if (!Umzug_offen(*a) && (a->prozess != Eigener_Prozessteil() || a->halter != Eigener_Halter())) {
    Ordnerarbeit b = *a;
    b.prozess = Eigener_Prozessteil();
    b.halter = Eigener_Halter();
    if (Ordnerarbeit_aktualisieren(b)) {
      a = b;
    } else if (Ordnerarbeit_Sperre_verloren()) {
      // Another start took the locks over meanwhile: it completes the step.
      Ordnerarbeit_loslassen();
      return Ordnerergebnis::Verloren;
    }
  }
  // Only a deletion that had begun, or whose program lock still stands, is one: a
  // record alone deletes nothing, and is cleared.
  if (a->art == Ordnerart::Löschen && !a->begonnen && !Programmsperre_des_Schritts_steht(*a)) {
    Ordnerarbeit_beenden(false);
    Ordnerarbeit_Rest_entfernen();
    return Ordnerergebnis::Unverändert;
  }
  mÜbernommen = a;
  mBegonnen = true;
  return std::nullopt;
}

Ordnerergebnis Ordnerkontext::abschliessen(Ordnerergebnis e) {
  if (mÜbernommen) return übernommen_abschliessen(e);
  switch (e) {
    case Ordnerergebnis::Verloren:
      // The start that took the locks over finishes the step and lifts its lock.
      Ordnerarbeit_loslassen();
      melden(Verloren_Meldung(Vorgangsname(mSchritt.vorgang)));
      return e;
    case Ordnerergebnis::Inkonsistent:
      Ordnerarbeit_loslassen();
      return e;
    case Ordnerergebnis::Abgelehnt:
    case Ordnerergebnis::Unverändert:
    case Ordnerergebnis::Erledigt:
      break;
  }
  if (!mBegonnen) return e;
  // The lock first: a save that meets no lock waits for its month and then finds the
  // record done; one that met the lock with the record done would read an
  // administrator's lock.
  if (mEigeneSperre && Sperrdatei_entfernen_wenn(mSperre)) gSperrmeldung.clear();
  // A restore's or import's working copy goes after the record is done (before, a kill
  // would leave a record whose source is gone): the done record names it, so that the
  // next start removes it at once when this program dies in between.
  const std::optional<Ordnerarbeit>& eigene = Ordnerarbeit_eigene();
  const QString kopie = eigene && eigene->art == Ordnerart::Vollenden ? eigene->quelle : QString();
  if (eigene && !Ordnerarbeit_beenden(e == Ordnerergebnis::Erledigt, kopie) && Ordnerarbeit_Sperre_verloren()) {
    melden(Verloren_Meldung(Vorgangsname(mSchritt.vorgang)));
    // Taken over at its very end: what its caller does after a finished step (what is
    // left of an old folder deleted, a working copy removed) is no longer its to do.
    return Ordnerergebnis::Verloren;
  }
  return e;
}

Ordnerergebnis Ordnerkontext::übernommen_abschliessen(Ordnerergebnis e) {
  const Ordnerarbeit& a = *mÜbernommen;
  switch (e) {
    case Ordnerergebnis::Verloren:
      // Another start took the locks over meanwhile: it completes the step.
      Ordnerarbeit_loslassen();
      return e;
    case Ordnerergebnis::Inkonsistent: {
      // A move left open (its new folder out of this workstation's reach) stays as it is
      // for a start that reaches both folders. Anything else is marked for an
      // administrator's restore, which alone goes past it; the step's files stay as they
      // are. Either way the step's program lock goes, so that an administrator can start
      // (the record alone keeps every save and step out now), unless the mark could not
      // be written.
      bool aufheben = true;
      if (!mOffen) {
        Ordnerarbeit u = a;
        u.unvollendbar = true;
        aufheben = Ordnerarbeit_aktualisieren(u);
      }
      if (aufheben) Programmsperre_des_Schritts_aufheben(a);
      Ordnerarbeit_loslassen();
      return e;
    }
    case Ordnerergebnis::Abgelehnt:
    case Ordnerergebnis::Unverändert:
    case Ordnerergebnis::Erledigt:
      break;
  }
  Zwischendateien_des_Schritts_entfernen(a);
  Ordnerarbeit_Rest_entfernen();
  // Under every month's lock no step is under way: the remap file of a code-button
  // step, import copies no record names and what dead writers left go while the
  // record still stands, so that a kill before it is cleared leaves them to the
  // start that completes the step once more. The step's own source goes after.
  if (a.art != Ordnerart::Löschen) Reste_aufräumen(true);
  if (a.art == Ordnerart::Löschen) {
    // A deletion's record is cleared before its lock goes: whether a deletion
    // that had not begun is completed depends on that lock.
    if (!Ordnerarbeit_beenden() && Ordnerarbeit_Sperre_verloren()) return Ordnerergebnis::Verloren;
    Programmsperre_des_Schritts_aufheben(a);
  } else {
    // The lock goes before the record is cleared: a kill in between leaves the
    // record, and the next start, whoever makes it, completes the step once more
    // (taking the backup over again changes nothing more). The other way round it
    // would leave a lock that only the step's user can lift.
    Programmsperre_des_Schritts_aufheben(a);
    // A move that did not take the data away (Unverändert) leaves this folder in use,
    // and its record with it. The done record still names the import copy or working
    // copy of a restore: killed before it goes, the next start removes it at once.
    const bool mitKopie = a.art == Ordnerart::Vollenden || a.art == Ordnerart::Rückgängig;
    // Taken over at its very end: what follows a finished completion (the old folder of
    // a move deleted) is no longer its to do.
    if (!Ordnerarbeit_beenden(e == Ordnerergebnis::Erledigt, mitKopie ? a.quelle : QString()) &&
        Ordnerarbeit_Sperre_verloren())
      return Ordnerergebnis::Verloren;
  }
  // The import copy or working copy of a restore the record named.
  if (a.art != Ordnerart::Löschen) {
    Reste_aufräumen(true);
    Erledigte_Kopie_entfernen();
  }
  return e;
}

Ordnerergebnis Ordnerarbeit_ausführen(const Ordnerschritt& schritt,
                                      const std::function<Ordnerergebnis(Ordnerkontext&)>& arbeit) {
  Meldungen_aufschieben aufschub;
  Ordnerergebnis e;
  {
    Ordnerkontext k(schritt);
    e = k.ausführen(arbeit);
    if (schritt.abschluss) schritt.abschluss(e);
  }
  aufschub.zeigen();
  return e;
}

Ordnerergebnis Datenordner_leeren_unter(const Alle_Monatssperren& sperren) {
  // Noted before the first delete: a start after a kill completes the deletion.
  if (const std::optional<Ordnerarbeit>& eigene = Ordnerarbeit_eigene(); eigene && !eigene->begonnen) {
    Ordnerarbeit a = *eigene;
    a.begonnen = true;
    if (!Ordnerarbeit_aktualisieren(a))
      return Ordnerarbeit_Sperre_verloren() ? Ordnerergebnis::Verloren : Ordnerergebnis::Unverändert;
  }
  // Each deletion asks its month's lock right before it; one found lost stays lost.
  for (const QString& schlüssel : sperren.schlüssel()) {
    Monat_löschen(*sperren.sperre(schlüssel));
    if (!Verlorene_Dateisperre().isEmpty()) return Ordnerergebnis::Verloren;
  }
  if (!sperren.noch_eigen()) return Ordnerergebnis::Verloren;
  // Each subfolder by its own name: a link put in its place is reported and left, and
  // nothing in the folder it points to is deleted.
  const QString log = gLogordner.isEmpty() ? gDatenordner + QStringLiteral("Logs/") : gLogordner;
  // Each deletion asks its file's guard (the step's locks where the file's own is not
  // held): once one was lost, nothing more is deleted.
  bool verloren = false;
  for (const auto& [ordner, muster] : {std::pair{log, QStringLiteral("*.log")},
                                       std::pair{gDatenordner + QStringLiteral("IniFiles/"), QStringLiteral("*.ini")},
                                       std::pair{gDatenordner + QStringLiteral("Backups/"), QStringLiteral("*.dat")}}) {
    Unterordner_leeren(ordner, muster, &verloren);
    if (verloren) return Ordnerergebnis::Verloren;
  }
  for (const QString& name : Dateiliste(gDatenordner, QStringLiteral("*.dat")))
    if (!Löschen(gDatenordner + name)) return Ordnerergebnis::Verloren;
  return Ordnerergebnis::Erledigt;
}

bool Datenordner_leeren(const QString& sperrtext, Vorgangsart vorgang) {
  Ordnerschritt s;
  s.vorgang = vorgang;
  s.art = Ordnerart::Löschen;
  s.sperrtext = sperrtext;
  const Ordnerergebnis e =
      Ordnerarbeit_ausführen(s, [](Ordnerkontext& k) { return Datenordner_leeren_unter(k.monate()); });
  return e == Ordnerergebnis::Erledigt;
}

namespace {
// Whether the record says that nothing runs any more: a step that ended meanwhile lets the
// start go on.
bool Ordnerarbeit_zu_Ende() {
  const std::optional<Ordnerarbeit> jetzt = Ordnerarbeit_lesen();
  return !jetzt || jetzt->art == Ordnerart::Keine;
}

// What a record write killed half-way left, and the copy a completion killed after its
// record was done left: removed once no step holds the months. The usual start, with
// neither, takes no lock here.
void Reste_ohne_Schritt_entfernen(const std::optional<Ordnerarbeit>& gefunden) {
  const bool kopie = gefunden && gefunden->art == Ordnerart::Keine && !gefunden->kopie.isEmpty();
  if (!Ordnerarbeit_Rest_vorhanden() && !kopie) return;
  const Alle_Monatssperren frei(0.0, 0.0);
  if (!frei.gehalten()) return;
  if (Ordnerarbeit_Rest_vorhanden()) Ordnerarbeit_Rest_entfernen();
  if (kopie) Erledigte_Kopie_entfernen();
}

// What the start's completion of one step did: its result, and its sentences (each
// without its full stop, unless the store's sentence brings one).
struct Vollendung {
  // Erledigt; Unverändert for a move that did not take the data away (this folder stays
  // in use); Inkonsistent for a step it could not finish, or left open.
  Ordnerergebnis ergebnis = Ordnerergebnis::Erledigt;
  QStringList sätze;
  // A move this workstation cannot complete while another may: left as it stands.
  bool offen = false;
  // The new folder of a move this start completed.
  QString umzugsziel;
  // The new folder of a move this start took back, with the move's identity: what is
  // left of its copy goes once the record is done.
  QString zurückgenommen, zurückKennung;
  // The data are gone here, the logbooks with them: the program ends, as the deletion
  // or move does.
  bool programmende = false;

  // Marked for an administrator's restore at the step's end.
  bool unvollendbar() const { return ergebnis == Ordnerergebnis::Inkonsistent && !offen; }
};

// "<Vorgang> wurde an einem Arbeitsplatz des Benutzers '<Benutzer>' abgebrochen"
QString Abgebrochen_Satz(const Ordnerarbeit& a) {
  return Vorgangsname(a.vorgang) + QStringLiteral(" wurde an einem Arbeitsplatz des Benutzers '") + a.benutzer +
         QStringLiteral("' abgebrochen");
}

// A step completed (`wie`: "zu Ende geführt", "rückgängig gemacht", "beendet"), with what
// more there is to say of it.
Vollendung Vollendet(const Ordnerarbeit& a, const QString& wie, const QStringList& weiter = {}) {
  Vollendung v;
  v.sätze << Abgebrochen_Satz(a) + QStringLiteral(" und beim Programmstart ") + wie << weiter;
  return v;
}

// A step this start could not finish, and why (nothing when the work said so itself).
Vollendung Unvollendbar(const Ordnerarbeit& a, const QString& grund = QString()) {
  Vollendung v;
  v.ergebnis = Ordnerergebnis::Inkonsistent;
  v.sätze << Ordnerarbeit_Unvollendbar_Satz(a);
  if (!grund.isEmpty()) v.sätze << grund;
  return v;
}

// A restore or import taken over once more (Vollenden), or undone from the backup it made
// first (Rückgängig).
Vollendung Sicherung_vollenden(const Ordnerarbeit& a, const Alle_Monatssperren& monate) {
  const QString sicherung = QStringLiteral("Die Sicherung ") + ShowPfad(a.quelle, 100);
  if (!Gewöhnliche_Datei(a.quelle)) {
    // A folder, a pipe or a link there is something, not nothing.
    struct stat st {};
    return Unvollendbar(a, sicherung + (::lstat(QFile::encodeName(a.quelle).constData(), &st) == 0
                                            ? QStringLiteral(" ist keine gewöhnliche Datei")
                                            : QStringLiteral(" ist nicht vorhanden")));
  }
  const bool zurück = a.art == Ordnerart::Rückgängig;
  const Übernahme ü = zurück ? Sicherung_zurücknehmen(a.quelle, monate) : Sicherung_übernehmen(a.quelle, monate);
  if (ü != Übernahme::Ersetzt) return Unvollendbar(a, sicherung + QStringLiteral(" ist nicht lesbar"));
  return Vollendet(a, zurück ? QStringLiteral("rückgängig gemacht") : QStringLiteral("zu Ende geführt"));
}

// A deletion of all data: what it left is deleted.
Vollendung Löschen_vollenden(const Ordnerarbeit& a, const Alle_Monatssperren& monate) {
  if (Datenordner_leeren_unter(monate) != Ordnerergebnis::Erledigt) return Unvollendbar(a);
  Vollendung v = Vollendet(a, QStringLiteral("zu Ende geführt"));
  v.programmende = true;
  return v;
}

// A move: completed when it had begun to take the old data away, else taken back.
Vollendung Umzug_vollenden(const Ordnerarbeit& a, const Alle_Monatssperren& monate) {
  // The one absolute path a record holds: only a plain folder, never a link.
  const bool erreichbar = Umzugsziel_erreichbar(a);
  const QString neuEltern = ShowPfad(ParentDir(umgebung::mitSchrägstrich(a.quelle)), 100);
  if (a.begonnen) {
    // The data live on, complete, in the new folder, which this workstation cannot
    // reach: a start that reaches it completes the move. Nothing here is changed, and
    // the user is sent there.
    if (!erreichbar) {
      Vollendung v;
      v.ergebnis = Ordnerergebnis::Inkonsistent;
      v.offen = true;
      v.sätze << Abgebrochen_Satz(a) << Umzug_offen_Satz(a)
              << QStringLiteral("Bis dahin kann an diesem Arbeitsplatz nichts gespeichert werden");
      return v;
    }
    // The copy was complete when the move noted that it began; the old data go only
    // while the new folder still holds every file of the move's list, and the list names
    // the whole of the data.
    if (!Umzugsliste_vollständig(a.quelle, a.kennung, gDatenordner))
      return Unvollendbar(a, QStringLiteral("Der Ordner ") + ShowPfad(a.quelle, 100) +
                                 QStringLiteral(" enthält nicht alle Dateien, die dorthin kopiert wurden"));
    // This workstation's pointer file names the new folder first: killed while the old
    // data go, the next start here is on the complete new folder. The move's list goes
    // last, once the record is done.
    Zeigerdatei_schreiben_für(umgebung::mitSchrägstrich(a.quelle));
    if (Datenordner_leeren_unter(monate) != Ordnerergebnis::Erledigt) return Unvollendbar(a);
    Vollendung v =
        Vollendet(a, QStringLiteral("zu Ende geführt"), {QStringLiteral("Der Datenordner ist jetzt ") + neuEltern});
    v.umzugsziel = a.quelle;
    v.programmende = true;
    return v;
  }
  // Not begun: the move had only copied, and the old folder is whole. It did not take
  // the data away, and leaves this folder in use.
  const QString verblieben = QStringLiteral("dort kann eine unvollständige Kopie der Daten verblieben sein");
  Vollendung v;
  if (!erreichbar) {
    v = Vollendet(a, QStringLiteral("beendet"),
                  {QStringLiteral("Der Ordner ") + neuEltern +
                   QStringLiteral(" ist an diesem Arbeitsplatz nicht erreichbar; ") + verblieben});
  } else {
    const Rücknahme r = Umzug_zurücknehmen(a.quelle, a.kennung);
    if (r.entfernt > 0 || r.kopiert)
      v = Vollendet(a, QStringLiteral("rückgängig gemacht"));
    else if (!r.liste)
      v = Vollendet(
          a, QStringLiteral("beendet"),
          {QStringLiteral("Im Ordner ") + neuEltern +
           QStringLiteral(" wurde nichts gelöscht, da er keine Liste der dorthin kopierten Dateien enthält; ") +
           verblieben});
    else
      v = Vollendet(a, QStringLiteral("beendet"));
    if (r.liste) {
      v.zurückgenommen = a.quelle;
      v.zurückKennung = a.kennung;
    }
  }
  v.ergebnis = Ordnerergebnis::Unverändert;
  return v;
}

// The completion of the step the record names, by its kind.
Vollendung Schritt_vollenden(const Ordnerarbeit& a, const Alle_Monatssperren& monate) {
  switch (a.art) {
    case Ordnerart::Rückgängig:
    case Ordnerart::Vollenden:
      return Sicherung_vollenden(a, monate);
    case Ordnerart::Löschen:
      return Löschen_vollenden(a, monate);
    case Ordnerart::Umzug:
      return Umzug_vollenden(a, monate);
    case Ordnerart::Unlesbar:
    case Ordnerart::Keine:
    case Ordnerart::Jahreswechsel:
      break;
  }
  return Unvollendbar(a);
}

// The start's completion as a step of its own that takes the record over. The locks
// tell: one of a process of this kernel that is gone is taken at once; a holder at work
// on another machine keeps its locks fresh, and the wait gives up as soon as one of them
// is seen freshened (a record of an earlier version names no holder: its wait gives up
// after the usual time); locks left on another machine are taken once they stood
// unchanged for the stale period. The master files' locks too, taken after the months',
// as the step took them: its completion or undo may write any master file back. The
// administrator logbook is told under the locks, once the step's end is written.
// `vollendung` is what the work did, when it ran.
Ordnerergebnis Übernehmen_und_vollenden(const Ordnerarbeit& gefunden, std::optional<Vollendung>& vollendung) {
  Ordnerschritt schritt;
  schritt.vorgang = gefunden.vorgang;
  schritt.art = gefunden.art;
  schritt.übernehmen = true;
  schritt.wartezeit = kMonatssperreÜbernahmezeit;
  schritt.schrittHalter = gefunden.halter.toUtf8();
  schritt.abschluss = [&](Ordnerergebnis e) {
    if (e == Ordnerergebnis::Verloren || !vollendung || vollendung->offen) return;
    if (vollendung->unvollendbar())
      Logbuch_ergänzen(2, Sätze_verbinden({vollendung->sätze + QStringList{Wiederherstellen_Hinweis(true)}}));
    else if (!vollendung->programmende)
      Logbuch_ergänzen(2, Sätze_verbinden({vollendung->sätze}));
  };
  return Ordnerarbeit_ausführen(schritt, [&](Ordnerkontext& k) {
    vollendung = Schritt_vollenden(k.übernommen(), k.monate());
    if (vollendung->offen) k.offen_lassen();
    return vollendung->ergebnis;
  });
}

// What the user reads of a completion, once every lock went.
void Vollendung_melden(const Vollendung& v, Meldungen_aufschieben& danach) {
  QList<QStringList> absätze{v.sätze};
  if (v.offen) {
    Meldung(Sätze_verbinden(absätze));
    return;
  }
  // The locks' own files kept the old folder until now. The move's list goes last: a
  // kill before it leaves the list of a move whose record is done, which the next start
  // on the new folder removes; the other way round a record would stand whose move no
  // start could complete.
  if (!v.umzugsziel.isEmpty()) {
    if (Verzeichnis_vorhanden(gDatenordner)) {
      Verlassene_Sperren_räumen();
      Verzeichnis_löschen(gDatenordner, QStringLiteral("*.dat"));
    }
    Umzugsliste_entfernen(v.umzugsziel);
  }
  // So for a move taken back: a kill before its list goes leaves a list the next start
  // finds, never a record whose copy seems to have had none.
  if (!v.zurückgenommen.isEmpty()) Umzugsrest_entfernen(v.zurückgenommen, v.zurückKennung);
  // A program lock without a step's identity stays (an administrator's, or one an
  // earlier version's step left, which cannot be told apart): the user learns who bars
  // the start now that the step is done.
  if (!v.unvollendbar() && v.umzugsziel.isEmpty())
    if (const std::optional<Sperrinhalt> s = Sperrdatei_lesen();
        s && s->gültig && s->schritt.isEmpty() && s->störung.isEmpty())
      absätze.first() << QStringLiteral("Der Programmaufruf ist noch durch eine Sperre des Benutzers '") + s->inhaber +
                             QStringLiteral("' gesperrt")
                      << QStringLiteral("Diese Sperre kann nur von Benutzer '") + s->inhaber +
                             QStringLiteral(
                                 "' über 'Bearbeiten - Einstellungen - Programmaufruf sperren' aufgehoben "
                                 "werden");
  // A link in the place of a subfolder was left: the user is told where.
  for (const QString& verweis : Verweismeldungen_abholen()) absätze << QStringList{verweis};
  if (v.unvollendbar()) {
    Unvollendbar_melden(absätze);
    return;
  }
  if (v.programmende) {
    // What the completion had to say under its locks (a folder renamed aside at a
    // lock's name) comes before the end, which drops what is held.
    danach.zeigen();
    Programmabbruch(QString(), Sätze_verbinden(absätze, Schluss::Programmende), QStringLiteral("NoLog"));
  }
  Meldung(Sätze_verbinden(absätze));
}
}  // namespace

void Abgebrochene_Ordnerarbeit_abschliessen() {
  // What it has to say is shown here, once every lock of the completion went.
  Meldungen_aufschieben danach;
  Prozedur(QStringLiteral("modVelkora - Abgebrochene_Ordnerarbeit_abschliessen"), [&] {
    const std::optional<Ordnerarbeit> gefunden = Ordnerarbeit_lesen();
    if (!Zu_vollenden(gefunden)) {
      Reste_ohne_Schritt_entfernen(gefunden);
      return;
    }
    if (Ordnerarbeit_unvollendbar(*gefunden)) {
      // Nothing this start can do: an administrator restores the folder, and until
      // then the record alone keeps every save out. A step's program lock no record
      // names as one to complete goes, so that an administrator can start.
      Verwaiste_Programmsperre_aufheben();
      Unvollendbar_melden({{Ordnerarbeit_Unvollendbar_Satz(*gefunden)}, {}});
      return;
    }
    // A holder at work (the step itself, or another start finishing it) is left to it.
    const QString läuft = Sätze_verbinden({{Ordnerarbeit_Läuft_Satz(*gefunden)},
                                           {QStringLiteral("Bitte starten Sie das Programm in einigen Minuten neu")}},
                                          Schluss::Programmende);
    // Its process at work on this kernel is known at once: no lock need be waited for.
    if (Ordnerarbeit_Halter_am_Werk(*gefunden) && !Ordnerarbeit_zu_Ende())
      Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
    std::optional<Vollendung> vollendung;
    const Ordnerergebnis ergebnis = Übernehmen_und_vollenden(*gefunden, vollendung);
    // Every lock went with the step. Not had (unless the step ended meanwhile), or taken
    // over by another start meanwhile: that start completes the step.
    if (ergebnis == Ordnerergebnis::Verloren || (ergebnis == Ordnerergebnis::Abgelehnt && !Ordnerarbeit_zu_Ende()))
      Programmabbruch(QString(), läuft, QStringLiteral("NoLog"));
    // Completed by another start before this one held the locks, or a record alone.
    if (vollendung) Vollendung_melden(*vollendung, danach);
  });
  danach.zeigen();
}

void Umzug_im_alten_Ordner_abschliessen() {
  if (gDatenordner.isEmpty()) return;
  const std::optional<Umzugsherkunft> h = Umzugsliste_Herkunft(gDatenordner);
  if (!h || Lage_zum_Datenordner(h->alt, gDatenordner) != Ordnerlage::Getrennt) return;
  const QString daten = gDatenordner;
  // The old folder with its own subfolders, until its completion is done, however it ends.
  std::optional<Auf_anderem_Datenordner> alt(std::in_place, umgebung::mitSchrägstrich(h->alt));
  const std::optional<Ordnerarbeit> a = Ordnerarbeit_vorhanden() ? Ordnerarbeit_lesen() : std::nullopt;
  const bool seiner = a && a->art == Ordnerart::Umzug && a->kennung == h->kennung;
  // The move that wrote the list, begun and so past its copy: completed on the old
  // folder as a start there would (which ends the program once the old data went).
  if (seiner && a->begonnen && !a->unvollendbar && Lage_zum_Datenordner(a->quelle, daten) == Ordnerlage::Gleich)
    Abgebrochene_Ordnerarbeit_abschliessen();
  // The old folder (or the folder it lay in) is there, and holds no step: the move's
  // record went with the old data, and its list was the last thing left of it.
  const bool ohne = (!a || a->art == Ordnerart::Keine) &&
                    (Verzeichnis_vorhanden(gDatenordner) || Verzeichnis_vorhanden(ParentDir(gDatenordner)));
  if (ohne && !a && Verzeichnis_vorhanden(gDatenordner)) Verlassenen_Ordner_räumen();
  alt.reset();
  if (ohne) Umzugsliste_entfernen(gDatenordner);
}

void Ordnerarbeit_Hinweis_zeigen() {
  if (!sUnvollendbarHinweis) return;
  const QList<QStringList> absätze = *sUnvollendbarHinweis;
  sUnvollendbarHinweis.reset();
  Unvollendbar_melden_jetzt(absätze);
}
