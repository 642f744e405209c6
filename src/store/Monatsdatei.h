#pragma once
// Writing month record files on a shared data folder that several workstations write
// at the same time, without a server.
//
// Every write of a month runs under the month lock: a file "~yymm.vklock" in the data
// folder, created exclusively, which no file pattern of the program matches. Inside
// the lock the writer looks at the folder afresh, so the choice between appending and
// rewriting and the write itself cannot be split by another workstation. A rewrite
// goes to a temporary file that is renamed over the target, so no reader ever sees a
// half-written month; an append adds whole lines in one write, after a line end for a
// last line that lost its own. A lock left behind by a workstation that went away is
// taken over by the rule of startup/Dateisperre.h (never by its file time), and every
// planned end of the program releases the locks it holds.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "startup/Dateisperre.h"
#include "startup/Monatsversion.h"
#include "store/Sperrwartezeit.h"

class Dateisperre;

// How long work that a held lock must not simply skip (the start repair, the year change)
// waits for a month's lock: longer than a lock left behind by a workstation that went away
// takes to count as such, so that only a holder still at work keeps it out.
inline constexpr double kMonatssperreÜbernahmezeit = kDateisperreVeraltet + 10.0;

// The lock file of a month.
QString Monatssperre_Datei(const QString& monatsschlüssel);
// The message of a save refused because the lock could not be had.
QString Monatssperre_Meldung(const QString& monatsschlüssel);

// Holds the month lock for its lifetime. Nested locks of the same month within this
// program share the outer one. Taking over a lock left behind removes the temporary
// files of the month that its holder left.
class Monatssperre {
 public:
  // Waits at most `wartezeit` seconds for the lock; 0 tries once.
  explicit Monatssperre(const QString& monatsschlüssel, double wartezeit = kMonatssperreWartezeit);
  ~Monatssperre();
  Monatssperre(const Monatssperre&) = delete;
  Monatssperre& operator=(const Monatssperre&) = delete;
  bool gehalten() const { return mGehalten; }
  // Not 0 when the lock file could not be created (full disk, no rights): the errno.
  int fehler() const { return mFehler; }
  const QString& schlüssel() const { return mSchlüssel; }
  // The lock was taken over from a workstation that went away while it held it.
  bool übernommen() const { return mÜbernommen; }
  // How the other workstation's lock looked at the last attempt (Frei when it was had).
  Sperrstand stand() const { return mSperre->stand(); }
  // Whether the lock is still this program's, asked of the folder (freshened when so):
  // work inside it that took longer than the stale time may have lost it.
  bool noch_eigen() const;

 private:
  QString mSchlüssel;
  std::unique_ptr<Dateisperre> mSperre;
  bool mGehalten = false;
  bool mÄußere = false;
  bool mÜbernommen = false;
  int mFehler = 0;
};

// Holds the month locks of several months. While held no other workstation writes any
// of these months. They are taken in key order: a later month's lock is never taken
// while an earlier one is missing, so two workstations taking several locks never wait
// for each other crosswise. But they are watched together: while the first missing
// lock is waited for, every later one that stands there is watched too, so that a set
// of locks left behind by workstations that went away counts as left behind after one
// stale period in all, and is then taken over in one go (startup/Dateisperre.h).
class Monatssperren {
 public:
  // Waits at most `wartezeit` seconds while another workstation is seen at work on a
  // missing month (its lock freshened or taken anew). While every missing lock has
  // stood unchanged since it was first seen, and so may have been left behind, it waits
  // up to `höchstens` seconds (never less than `wartezeit`): long enough for such locks
  // to be taken over, when it is longer than the stale time. A missing lock that
  // carries `schrittHalter` (the identity of a step's holder, Dateisperre_Halter) and is
  // seen freshened ends the wait at once: that step is at work, and holds every lock it
  // has until its end. Nothing is held when it gives up.
  explicit Monatssperren(QStringList monatsschlüssel, double wartezeit = kMonatssperreWartezeit, double höchstens = 0,
                         const QByteArray& schrittHalter = {});
  virtual ~Monatssperren();
  Monatssperren(const Monatssperren&) = delete;
  Monatssperren& operator=(const Monatssperren&) = delete;
  // True when every lock is held; otherwise the key of the first month whose lock could
  // not be had is in `fehlend()` and no lock is held.
  bool gehalten() const { return mFehlend.isEmpty(); }
  const QString& fehlend() const { return mFehlend; }
  // The held lock of a month; nullptr when it is not among them.
  const Monatssperre* sperre(QStringView monatsschlüssel) const;
  QStringList schlüssel() const;
  // Freshens every held lock during long work, so that waiting workstations see the
  // holder alive.
  void auffrischen() const;

 protected:
  // Lets every lock go, as when the lock of the month `fehlend` could not be had.
  void aufgeben(const QString& fehlend);

 private:
  std::vector<std::unique_ptr<Monatssperre>> mSperren;
  QString mFehlend;
};

// The month lock of every month that has a record file in the data folder and of every
// month of the window. While held no workstation writes a month file. A workstation at
// work on a month refuses it after the writer's usual wait; locks that stand unchanged
// (left behind by a workstation that went away, so the work must not be refused for
// them again and again) are waited for until they are taken over.
//
// After the months it takes the lock of the step record ("~Ordnerarbeit.vklock"),
// which only a holder of every month's lock ever takes: the guard of the step's record
// and of the step's own files, held from before the record is written to after it is
// cleared whatever months there are. A deletion of all data or a move that removed the
// last month file leaves no month to lock, and the start that completes it must still
// hold a guard for the record it rewrites.
class Alle_Monatssperren : public Monatssperren {
 public:
  explicit Alle_Monatssperren(double wartezeit = kMonatssperreWartezeit, double höchstens = kMonatssperreÜbernahmezeit,
                              const QByteArray& schrittHalter = {});
  ~Alle_Monatssperren() override;
  // Whether the step still holds its locks: the first month's when there is one (a
  // start takes a step's locks over beginning with it), else the record's.
  bool noch_eigen() const;
  // The record's lock file of the data folder.
  static QString Schrittsperre_Datei();

 private:
  std::unique_ptr<Dateisperre> mSchritt;
};

// The one way names of a month's pattern leave the data folder: each of `namen` (file
// names in the data folder, versions or stray names alike) is deleted under the month
// lock `sperre`, which the caller holds, so that no deletion can cut through another
// workstation's save of that month. A name of another month is not touched. False,
// with nothing deleted, when the lock is not held.
bool Monatsnamen_löschen(const Monatssperre& sperre, const QStringList& namen);
// Every name of the month's pattern ("yymm*Data.dat") as the folder lists it inside
// the held lock, but `bleibt` (when given), through Monatsnamen_löschen.
bool Monat_löschen(const Monatssperre& sperre, const QString& bleibt = QString());

// The text of a piece of work on the whole data folder (`vorgang`, e.g. "Der
// Datenimport") refused because another workstation holds the lock of a month.
QString Monatssperre_Vorgang_Meldung(const QString& vorgang, const QString& monatsschlüssel);

// Saves lines ("A:" or "K:" lines) into a month: appended to today's version when it
// exists, otherwise today's version is written afresh from the newest version (the
// compact body of Monatsdatei_kompakte_Zeilen: every user's newest line) followed by the
// lines. With no lines the month is rewritten compactly under today's date. Beside a
// newer version today's version is written afresh from that one, not appended to. Then
// the version read and every older one are deleted; a newer version that appears only
// now (a share's cached listing hid it) is not deleted unread: today's version is
// written again from it.
// Still inside the lock the own stamp of the month is taken (Monatsstand.h), unless
// another workstation had written the month since the own stamp; a rewrite first reads
// the employee file again when it changed.
// False, after the refusal message, when the lock could not be had: nothing written.
// A lock file that cannot be created at all (full disk, no rights) ends the program
// with the file-access message naming the lock file and the cause.
bool Monatsdatei_speichern(const QString& monatsschlüssel, const QStringList& zeilen);

// One line to save. An entry line ("A:" + user + ":" + 31 code characters) with `tage`
// is a change of those days only (bit d for day d): the line written is the
// employee's newest line as read inside the month lock, with only these days taken
// from `zeile`, so that another workstation's entry on other days of the same row,
// saved a moment earlier, stays. Without `tage` (and for comment lines) the line is
// written as given.
struct Monatszeile {
  QString zeile;
  std::optional<quint32> tage;
};
bool Monatsdatei_zeilen_speichern(const QString& monatsschlüssel, const QList<Monatszeile>& zeilen);
// The version the last save of this month appended to, when it appended: its listing
// inside the lock showed no newer version, so that is the newest. Nothing after any
// other save: a rewrite's deletions may leave a version beside its own that only a new
// listing shows.
std::optional<Monatsversion> Monatsdatei_angehängte_Version(const QString& monatsschlüssel);
// The days (bit d for day d) in which two rows of 31 code characters differ; a row may
// be given as its whole entry line. Nothing when either is not such a row.
std::optional<quint32> Geänderte_Tage(const QString& vorher, const QString& nachher);
// The entry line `zeile` with only the days `tage` laid over the row `basis` (31 code
// characters; blanks when empty); a line that is no good entry line as it is.
QString Tage_übernehmen(const QString& basis, const QString& zeile, quint32 tage);
// The compact rewrite of a month under today's date.
bool Monatsdatei_kompaktieren(const QString& monatsschlüssel);

// How Monatsdatei_umschreiben writes and what it tells.
struct Umschreibart {
  // The content becomes today's version even when the newest version is another day's;
  // without it the newest version is replaced under its own name (a month without a
  // file always becomes today's).
  bool unterHeute = false;
  // The refusal message is shown when the lock cannot be had (and when the month left
  // the folder's window).
  bool meldenBeiSperre = true;
  // False instead of ending the program when the lock file or the month file cannot be
  // written.
  bool fehlerIgnorieren = false;
  // A last line cut off is reported; false for the repair of that damage, which has
  // reported it itself.
  bool schnittMelden = true;
};

// Rewrites a month under its lock from its newest version, as read inside the lock:
// `ändern` gets the newest version (none when the month has no file) and its lines
// (lines 1 to 3 and on; an unterminated last line is left out unless it is a whole line
// of the month) and returns the whole new content, or nothing to leave the month as it
// is. The content replaces the newest version under its own name, or, with
// `.unterHeute` or when the month has no file, becomes today's version, after which the
// version read and every older one are deleted. A last line cut off (damage inside the
// lock, left out of the lines `ändern` gets) is reported as a read reports a damaged
// line (logbook, the day's "F" backup) and left out, or, when it cannot be so reported,
// kept at the end as it stands: never dropped without a word. True when written or when
// nothing was to be written.
using Monatsänderung =
    std::function<std::optional<QStringList>(const std::optional<Monatsversion>& version, const QStringList& zeilen)>;
bool Monatsdatei_umschreiben(const QString& monatsschlüssel, const Monatsänderung& ändern,
                             const Umschreibart& art = {});

// Rewrites every month that has a record file in the data folder, one month after the
// other, each under today's date (Monatsdatei_umschreiben with `.unterHeute`). A month
// whose lock another workstation holds is waited for and never skipped: one still
// refused after two minutes is reported, and the wait goes on once the user has read
// the message. Pending window events run between the attempts.
void Alle_Monatsdateien_umschreiben(const Monatsänderung& ändern);

// The compact body of a month as a rewrite writes it: for every user with a non-blank
// line, its last entry line and its comments as day runs; the employees of the table in
// list order first, then users the table does not know. Built from gMonatsEinträge and
// gMonatsKommentare.
QStringList Monatsdatei_kompakte_Zeilen();
