#pragma once
// The stamp check of the dialogs that write the employee file or the configuration:
// a dialog takes the stamps this workstation last read or wrote the two files with
// when it opens, and before it changes anything it asks whether the files still
// carry them. When another workstation wrote one of them meanwhile, writing the
// dialog's copy would undo that workstation's change, so the dialog changes nothing.
//
// A stamp is the file's time and size as the file server holds them (startup/
// Dateizugriff.h, Dateistempel_vom_Server), taken the same way when this workstation
// read or wrote the file: a share's client answers a plain look from what it cached,
// and would report a file unchanged that another workstation wrote a second ago. It
// holds the digest of what was read or written too: a share may carry whole seconds,
// and a change within one second at the same size leaves time and size as they were.
// The question before the work looks at time and size alone; the one under the locks
// reads each file asked about once for its content.
//
// Asked once before the work, the answer may be out of date by the time of the write:
// `schreiben` asks again under the files' short locks (store/Stammdatensperre.h) and
// writes while it holds them, so that of two workstations writing at the same moment
// one is kept and the other refused, or both are kept. Immediately before each file
// it replaces or removes, the file channel asks whether the file's lock is still its
// own: a workstation that stalled inside them longer than the stale period may have
// lost them to another, and then writes nothing more.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "startup/Dateizugriff.h"

inline constexpr char16_t kStammdatenGeändert[] =
    u"Änderungen können nicht gespeichert werden, da die Daten inzwischen an einem anderen Arbeitsplatz geändert "
    u"wurden. Bitte rufen Sie den Menüpunkt erneut auf.";

// What a checked write came to.
enum class Stammdatenausgang {
  Geschrieben,
  // A file's short lock could not be had: another workstation writes it just now (or a
  // step of another workstation on the whole folder that leaves the files asked about
  // as they are). A dialog keeps what was typed, for a new try in a moment.
  Gesperrt,
  // Another workstation wrote a file since the stamps were taken, or a step of another
  // workstation on the whole folder is at work that rewrites one: the dialog's copy is
  // out of date, and the dialog closes.
  Geändert,
  // A lock was taken over by another workstation while this one stalled inside it;
  // whatever was not yet in place then was not written.
  Übernommen,
  // The employee file could not be written by a write that passes over its errors; the
  // old file stays as it was.
  Fehlgeschlagen,
};
// The master files a checked write replaces (kStammdateien, startup/Dateizugriff.h): the
// one choice that names them, for the question under their short locks, and writes them,
// from what this workstation holds, once the caller's own work has run inside the locks.
enum class Stammschreibung {
  // No master file of its own: only the further files the caller names (dazu,
  // gesperrt_dazu) and writes.
  Keine,
  Mitarbeiterdatei,
  // The employee file, a failed write told (Fehlgeschlagen) instead of ending the program.
  Mitarbeiterdatei_trotz_Fehlern,
  // The configuration; its stamp stays the one of the last read, so that the next look
  // at the file reads it again.
  Konfiguration,
  // The configuration, its stamp then taken from the file as written: a further checked
  // write of the same dialog is not refused for its own.
  Konfiguration_gestempelt,
};

struct Stammdatenergebnis {
  Stammdatenausgang ausgang = Stammdatenausgang::Geschrieben;
  // Whether the change was written (what most callers ask).
  operator bool() const { return ausgang == Stammdatenausgang::Geschrieben; }
  bool gesperrt() const { return ausgang == Stammdatenausgang::Gesperrt; }
};

class Stammdatenstand {
 public:
  // The stamps of the last own read or write (gMitarbeiterdatenStempel, gKonfigdatenStempel).
  // The files' short locks are looked at once (Stammdatensperre::Beobachten): one left
  // behind at another workstation is then taken over by the write, after the stale
  // period counted from now.
  Stammdatenstand();
  // Keeps as well the stamp a further file of the data folder carries now (none when
  // it is missing), for a dialog that reads it just after: the file is asked about
  // with every question below. Taken before the read, a write that falls between
  // makes the stamp differ, never the copy.
  void dazu(const QString& dateiname);
  // A further file of the data folder that `schreiben` writes under its short lock
  // without a stamp to ask about: one the writer reads again inside the lock, or
  // replaces whole whatever it holds.
  void gesperrt_dazu(const QString& dateiname);
  // The employee file is asked about inside the other files' short locks without its own,
  // and not written: for a writer of a file into which the employee editor carries its
  // changes under that file's lock after it wrote the employee file, so that no write of
  // the employee file is missed, and an employee-editor OK need not wait for this writer.
  void Mitarbeiterdatei_ohne_Sperre_fragen();
  // False, after the message, when another workstation wrote the employee file (with
  // mitarbeiter) or the configuration (with konfiguration) since, as far as a look at
  // their times and sizes tells (or `schreiben` found their content changed). Always
  // true while settings position 39 is 1.
  bool unverändert(bool mitarbeiter, bool konfiguration) const;
  // The same question without the message: true when a file no longer carries its stamp.
  bool fremdGeschrieben(bool mitarbeiter, bool konfiguration) const;
  // Writes the master files of `was` under the short locks of the files asked about
  // (those of `was`, the further ones), once they have been asked again inside the
  // locks; `vorher` runs first, inside them, for the caller's own work: what goes into
  // the master files, and the further files. Not written, with nothing written, when
  // another workstation wrote one of them since or is writing one just now; not written
  // either when a lock was lost meanwhile (a file not yet in place stays as the other
  // workstation left it, and the stamps of this workstation's last read stay too, so
  // that the next check reads the files anew). A file found changed in its content alone
  // is read again by the next check whatever its time says. The message of a refusal is
  // shown once the locks are released; with `still` it is not shown, for a writer that
  // says what it has to say itself (or need not: another workstation wrote meanwhile).
  Stammdatenergebnis schreiben(Stammschreibung was, const std::function<void()>& vorher = {}, bool still = false) const;

 private:
  // Tests set a folder up through it under the files' short locks.
  friend struct Stammdaten_Testzugang;
  // The configuration written from memory, unchecked: written only by `schreiben`.
  static void Konfigdatei_schreiben();
  struct Weitere {
    QString name;
    Dateistempel stempel;
  };
  Dateistempel mMitarbeiter;
  Dateistempel mKonfiguration;
  bool mMitarbeiterOhneSperre = false;  // asked without its lock, and not written
  QList<Weitere> mWeitere;
  QStringList mNurGesperrt;
  // The files `schreiben` found changed in their content since the stamps were taken.
  mutable QStringList mInhaltGeändert;
  // The files asked about that another workstation wrote since the stamps were taken:
  // by time and size, and `mitInhalt` by content too.
  QStringList geändert(bool mitarbeiter, bool konfiguration, bool mitInhalt) const;
};
