// Loaded with LD_PRELOAD into a helper process of the multi-workstation tests, to give
// it what a workstation of a real network can have:
//
//   VELKORA_UHRVERSATZ=<seconds>   its wall clock runs that far ahead (file times, which
//                                  the file system sets, do not; but a touch to "now",
//                                  utimensat or futimens without times, sets its own
//                                  time, as a client of a share does);
//   VELKORA_SPERRE_FEHLER=voll     writing a lock file ("*.vklock") fails: disk full;
//   VELKORA_SPERRE_FEHLER=rechte   creating a lock file fails: no rights;
//   VELKORA_SPERRE_FEHLER=eperm    creating a lock file that exists fails with EPERM
//                                  instead of EEXIST (a share's answer to a lost race).
//
// and a share whose folder listings and file attributes are cached: for the first
// VELKORA_LISTE_BIS listings (all when unset) of the folder VELKORA_LISTE_ORDNER,
//   VELKORA_LISTE_ALT=<name>       a file gone is still listed and its attributes still
//                                  read, but opening it or asking the server for its
//                                  rights (access) fails (ENOENT);
//   VELKORA_LISTE_ALT_OHNE_ATTRIBUTE=1  ... and its attributes are no longer cached:
//                                  looking at it fails (ENOENT) too;
//   VELKORA_LISTE_OHNE=<name>      a file there is missing from the listing.
// A cached listing gives no kinds (DT_UNKNOWN) for what it shows; a listing read by
// getdents64 through syscall() is cached as one read by readdir.
//
// and a slow network:
//   VELKORA_LANGSAM=<ms>           every sync of a file (fsync, fdatasync) takes that
//                                  many milliseconds longer (with VELKORA_TOT_GESCHALTET
//                                  only while VELKORA_TOT_ZAEHLEN is set);
//   VELKORA_LANGSAM_UMBENENNEN=<ms>  every rename takes that many milliseconds longer
//                                  (the wait comes before the rename is made), and
//                                  "Stoerung: umbenennen" goes to stderr before each;
//   VELKORA_LANGSAM_UMBENENNEN_ANZAHL=<n>  only the first n renames (all when unset);
//
// and a workstation that dies in the middle of its work:
//   VELKORA_TOT_NACH=<n>           the process kills itself (SIGKILL) instead of making
//                                  its n-th file change (write, rename, link, unlink).
//   VELKORA_TOT_GESCHALTET=1       only the changes made while VELKORA_TOT_ZAEHLEN is
//                                  set count (the process sets and clears it itself,
//                                  around the step it is to die in), and of writes only
//                                  those into regular files: a program's start and
//                                  its answers on a pipe are not counted.
//
// and a workstation that stalls in the middle of its work (a laptop suspended, a share
// that hangs) and carries on later:
//   VELKORA_HALT_NACH=<n>          the process stops itself (SIGSTOP) right after its
//                                  n-th change of a month file (a rename, link or unlink
//                                  whose source or target names "Data.dat"), and prints
//                                  "Stoerung: halt" on stderr first; SIGCONT resumes it.
//   VELKORA_STOPP_NACH=<n>         the process stops itself (SIGSTOP) right before its
//                                  n-th file change, counted as VELKORA_TOT_NACH counts
//                                  (VELKORA_TOT_GESCHALTET included), and makes that
//                                  change once it is continued (SIGCONT); with
//                                  VELKORA_STOPP_BEIM_SCHREIBEN set, at the first write
//                                  from the n-th change on (inside a file it writes,
//                                  not in the one call between a check of its locks and
//                                  the rename or delete it checked for); before it
//                                  stops it writes its process id into the file
//                                  VELKORA_STOPP_MELDUNG, when that is set;
//   VELKORA_HALT_IM_SCHREIBEN=<name>  the process stops itself (SIGSTOP) inside the
//                                  change itself, after every look at its locks: in its
//                                  first write into a file so named (an append's lines,
//                                  a logbook line); "Stoerung: halt <name>" goes to
//                                  stderr first, and its process id into
//                                  VELKORA_STOPP_MELDUNG when set; the call is made
//                                  once it is continued (SIGCONT);
//   VELKORA_HALT_IM_ZWISCHENSCHREIBEN=1  ... in its first write into the temporary file
//                                  of a whole-file write of that file ("~<name>.*.vktmp")
//                                  instead;
//   VELKORA_HALT_IM_ERSETZEN=<name>   the same in its first rename onto a file so named
//                                  (the final rename of a whole-file write);
//   VELKORA_HALT_IM_EINSETZEN=<pattern>  the same in its first link onto a file whose
//                                  name matches that shell pattern (a backup put in
//                                  place under its name, which carries the time);
//   VELKORA_RECHNERNAME=<name>     the machine's name as the process reads it (uname),
//                                  so that it counts as a workstation of another machine;
//   VELKORA_MONOTON_FAKTOR=<f>     its monotonic clock runs f times as fast: the waits
//                                  it measures (the time after which a lock counts as
//                                  left behind) pass in a f-th of the time;
//   VELKORA_STOPP_VOR_AENDERUNG=<name>  the process stops itself (SIGSTOP) right before
//                                  its VELKORA_STOPP_VOR_AENDERUNG_NR-th (1st when unset)
//                                  rename, link or removal of a file so named (the file
//                                  renamed, linked or removed, not a new name), after
//                                  "Stoerung: halt <path>" on stderr; SIGCONT resumes it
//                                  and the change is made.
//   VELKORA_HALT_BIS=<file>        with VELKORA_HALT_NACH, VELKORA_HALT_VOR or
//                                  VELKORA_STOPP_VOR_AENDERUNG: the process does not stop
//                                  but hangs inside that call (its one thread blocked, as
//                                  on a share that does not answer) until the file so
//                                  named exists, and then goes on.
//
// and a file that goes away under a writer (another workstation deleted it, or wrote
// it afresh under a newer name) between the writer's look at it and its opening:
//   VELKORA_WEG_BEIM_SCHREIBEN=<name>  the first opening for writing of the file so
//                                      named is preceded by its removal, and
//                                      "Stoerung: <name> weg" goes to stderr;
//   VELKORA_WEG_NACH=<name>            it is renamed to that name instead.
//
// and a workstation that stalls (suspended, a share that hangs) in the middle of a write:
//   VELKORA_HALT_VOR=<name>            the process stops itself (SIGSTOP) as it is about
//                                      to make the temporary file of its first whole-file
//                                      write of the file so named ("~<name>.*.vktmp"),
//                                      after "Stoerung: halt <name>" on stderr; with
//                                      VELKORA_TOT_GESCHALTET only while
//                                      VELKORA_TOT_ZAEHLEN is set.
//
// and a share that answers the rename putting a whole-file write in place of a month
// file ("*Data.dat") with an error for a moment, or for good:
//   VELKORA_ERSETZEN_FEHLER=<errno>    the first such renames fail with that error
//                                      number (nothing renamed), and each failure says
//                                      "Stoerung: ersetzen <errno>" on stderr;
//   VELKORA_ERSETZEN_ANZAHL=<n>        that many of them (1 when unset; 0: every one);
//   VELKORA_ERSETZEN_AB=<k>            the failures begin with the k-th such rename.
//
// and a watch over the file channel's look before every change of a guarded file:
//   VELKORA_WACHE_PRUEFEN=1            every rename, link, removal, change of rights or
//                                      exclusive create (the forms by a folder
//                                      descriptor included) of a file that a lock guards
//                                      by the program's own guard table (which the
//                                      helper process shows: helfer/Wachtafel.cpp)
//                                      must follow a look at a lock that guards it (its
//                                      own, or for all but a month version a month's, the
//                                      step record's or the year change's lock of its
//                                      data folder, which a step holds), with no other
//                                      file change between; a change without says
//                                      "Stoerung: ungefragt <path>" on stderr and ends
//                                      the process with exit code 86 before it is made;
//   VELKORA_WACHE_ORDNER=<folder>      only the files in that folder and below it count
//                                      (a move's copy in its new folder is its own).
//
// and a record of what reached the disk, in order:
//   VELKORA_PLATTE_PROTOKOLL=<file>    each flush of a folder (fsync on a folder) appends
//                                      "sync <folder>", each rename "rename <target>", a
//                                      line each, to that file.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long Versatz() {
  static const long v = [] {
    const char* e = std::getenv("VELKORA_UHRVERSATZ");
    return e ? std::atol(e) : 0L;
  }();
  return v;
}

const char* Fehler() {
  static const char* f = std::getenv("VELKORA_SPERRE_FEHLER");
  return f ? f : "";
}

bool Sperrdatei(const char* pfad) {
  const size_t n = pfad ? std::strlen(pfad) : 0;
  return n >= 7 && std::strcmp(pfad + n - 7, ".vklock") == 0;
}

bool Sperrdatei_fd(int fd) {
  char link[64];
  char ziel[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, ziel, sizeof ziel - 1);
  if (n <= 0) return false;
  ziel[n] = 0;
  return Sperrdatei(ziel);
}

template <class F>
F Original(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

const char* Umgebung(const char* name) {
  const char* e = std::getenv(name);
  return e && *e ? e : nullptr;
}

// VELKORA_PLATTE_PROTOKOLL: one line of what reached the disk.
void Platte_protokollieren(const char* art, const char* pfad) {
  const char* datei = Umgebung("VELKORA_PLATTE_PROTOKOLL");
  if (!datei || !pfad) return;
  const int alt = errno;
  static auto öffnen = Original<int (*)(const char*, int, ...)>("open");
  static auto schreiben = Original<ssize_t (*)(int, const void*, size_t)>("write");
  const int fd = öffnen(datei, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    char zeile[4200];
    const int n = std::snprintf(zeile, sizeof zeile, "%s %s\n", art, pfad);
    if (n > 0) schreiben(fd, zeile, static_cast<size_t>(std::min<int>(n, sizeof zeile - 1)));
    ::close(fd);
  }
  errno = alt;
}

// Listings of the cached folder so far.
int sListungen = 0;

bool Zwischengespeichert() {
  const char* bis = Umgebung("VELKORA_LISTE_BIS");
  return !bis || sListungen <= std::atoi(bis);
}

const char* Name_von(const char* pfad) {
  const char* s = pfad ? std::strrchr(pfad, '/') : nullptr;
  return s ? s + 1 : pfad;
}

// Whether a path names the file the cached listing still shows although it is gone.
bool Alt(const char* pfad) {
  const char* alt = Umgebung("VELKORA_LISTE_ALT");
  return alt && pfad && Zwischengespeichert() && std::strcmp(Name_von(pfad), alt) == 0;
}

// Whether looking at that file still gives its cached attributes.
bool Alte_Attribute_da() { return !Umgebung("VELKORA_LISTE_ALT_OHNE_ATTRIBUTE"); }

// VELKORA_WEG_BEIM_SCHREIBEN: removes (or renames) the file before its first opening
// for writing.
void Weg_vor_dem_Schreiben(const char* pfad, int flags) {
  static bool geschehen = false;
  const char* weg = Umgebung("VELKORA_WEG_BEIM_SCHREIBEN");
  if (geschehen || !weg || !pfad || (flags & O_ACCMODE) == O_RDONLY || std::strcmp(Name_von(pfad), weg) != 0) return;
  geschehen = true;
  const int alt = errno;
  if (const char* nach = Umgebung("VELKORA_WEG_NACH")) {
    char ziel[4096];
    const size_t ordner = static_cast<size_t>(Name_von(pfad) - pfad);
    std::snprintf(ziel, sizeof ziel, "%.*s%s", static_cast<int>(ordner), pfad, nach);
    static auto umbenennen = Original<int (*)(const char*, const char*)>("rename");
    umbenennen(pfad, ziel);
  } else {
    static auto löschen = Original<int (*)(const char*)>("unlink");
    löschen(pfad);
  }
  std::fprintf(stderr, "Stoerung: %s weg\n", weg);
  errno = alt;
}

bool Geschaltet();
void Bewacht_ändern_in(int ordner, const char* name);

// The stall of VELKORA_HALT_NACH and VELKORA_HALT_VOR, after `meldung` on stderr: a stop
// (SIGSTOP), or with VELKORA_HALT_BIS a hang inside the call until that file exists.
void Halten(const char* meldung) {
  const int alt = errno;
  std::fputs(meldung, stderr);
  std::fflush(stderr);
  if (const char* bis = Umgebung("VELKORA_HALT_BIS")) {
    while (::access(bis, F_OK) != 0) ::usleep(10000);
  } else {
    ::raise(SIGSTOP);
  }
  errno = alt;
}

// VELKORA_HALT_VOR: stops the process before it makes the temporary file of its first
// whole-file write of the file so named.
void Halt_vor_dem_Schreiben(const char* pfad, int flags) {
  static bool geschehen = false;
  const char* name = Umgebung("VELKORA_HALT_VOR");
  if (geschehen || !name || !pfad || !(flags & O_CREAT)) return;
  if (Geschaltet() && !Umgebung("VELKORA_TOT_ZAEHLEN")) return;
  const char* datei = Name_von(pfad);
  const size_t n = std::strlen(name);
  const size_t m = std::strlen(datei);
  if (m < n + 8 || datei[0] != '~' || std::strncmp(datei + 1, name, n) != 0 || datei[n + 1] != '.' ||
      std::strcmp(datei + m - 6, ".vktmp") != 0)
    return;
  geschehen = true;
  char meldung[4200];
  std::snprintf(meldung, sizeof meldung, "Stoerung: halt %s\n", name);
  Halten(meldung);
}

int Öffnen(const char* name, const char* pfad, int flags, mode_t mode) {
  using Open = int (*)(const char*, int, ...);
  static Open open_ = Original<Open>("open");
  static Open open64_ = Original<Open>("open64");
  Weg_vor_dem_Schreiben(pfad, flags);
  Halt_vor_dem_Schreiben(pfad, flags);
  if ((flags & O_CREAT) && (flags & O_EXCL)) Bewacht_ändern_in(AT_FDCWD, pfad);
  if ((flags & O_CREAT) && std::strcmp(Fehler(), "rechte") == 0 && Sperrdatei(pfad)) {
    errno = EACCES;
    return -1;
  }
  if (Alt(pfad) && !(flags & O_CREAT)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = (std::strcmp(name, "open64") == 0 ? open64_ : open_)(pfad, flags, mode);
  if (fd < 0 && errno == EEXIST && std::strcmp(Fehler(), "eperm") == 0 && Sperrdatei(pfad)) errno = EPERM;
  return fd;
}

// The listing being read of the cached folder, and whether it has given the file
// that is gone yet.
DIR* sListe = nullptr;
bool sAltGegeben = false;

template <class Eintrag>
Eintrag* Eintrag_lesen(DIR* d, Eintrag* (*original)(DIR*)) {
  for (;;) {
    Eintrag* e = original(d);
    if (d != sListe || !Zwischengespeichert()) return e;
    if (!e) {
      const char* alt = Umgebung("VELKORA_LISTE_ALT");
      if (!alt || sAltGegeben) return nullptr;
      sAltGegeben = true;
      static Eintrag eintrag;
      std::memset(&eintrag, 0, sizeof eintrag);
      std::snprintf(eintrag.d_name, sizeof eintrag.d_name, "%s", alt);
      eintrag.d_type = DT_REG;
      eintrag.d_ino = 4711;
      eintrag.d_reclen = sizeof eintrag;
      return &eintrag;
    }
    const char* ohne = Umgebung("VELKORA_LISTE_OHNE");
    if (ohne && std::strcmp(e->d_name, ohne) == 0) continue;
    const char* alt = Umgebung("VELKORA_LISTE_ALT");
    if (alt && std::strcmp(e->d_name, alt) == 0) continue;
    return e;
  }
}

bool Gecachter_Ordner(const char* pfad) {
  const char* ordner = Umgebung("VELKORA_LISTE_ORDNER");
  if (!ordner || !pfad) return false;
  size_t n = std::strlen(ordner);
  while (n > 1 && ordner[n - 1] == '/') --n;
  size_t m = std::strlen(pfad);
  while (m > 1 && pfad[m - 1] == '/') --m;
  return n == m && std::strncmp(ordner, pfad, n) == 0;
}

// Attributes of the file that is gone, as the cache still has them.
int Alte_Attribute(struct stat* st) {
  if (!Alte_Attribute_da()) {
    errno = ENOENT;
    return -1;
  }
  std::memset(st, 0, sizeof *st);
  st->st_mode = S_IFREG | 0644;
  st->st_nlink = 1;
  st->st_size = 64;
  st->st_ino = 4711;
  st->st_mtime = ::time(nullptr);
  return 0;
}

// Whether the changes to count are gated by VELKORA_TOT_ZAEHLEN.
bool Geschaltet() {
  static const bool g = Umgebung("VELKORA_TOT_GESCHALTET") != nullptr;
  return g;
}

// Writes this process's id into the file VELKORA_STOPP_MELDUNG names, when set, before
// the process stops itself.
void Stopp_melden() {
  const char* meldung = Umgebung("VELKORA_STOPP_MELDUNG");
  if (!meldung) return;
  // Written beside and renamed into place, so that the test reads it whole.
  char neu[4096];
  std::snprintf(neu, sizeof neu, "%s.neu", meldung);
  static auto umbenennen = Original<int (*)(const char*, const char*)>("rename");
  using Open = int (*)(const char*, int, ...);
  static Open öffnen = Original<Open>("open");
  static auto schreiben = Original<ssize_t (*)(int, const void*, size_t)>("write");
  const int d = öffnen(neu, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (d < 0) return;
  char zahl[32];
  const int länge = std::snprintf(zahl, sizeof zahl, "%ld\n", static_cast<long>(::getpid()));
  const bool ganz = schreiben(d, zahl, static_cast<size_t>(länge)) == länge;
  ::close(d);
  if (ganz) umbenennen(neu, meldung);
}

// Counts one file change; the one named by VELKORA_TOT_NACH is never made. `fd`: the
// file a write goes to (-1 for the other changes).
void Änderung(int fd = -1) {
  static const long tot = [] {
    const char* e = std::getenv("VELKORA_TOT_NACH");
    return e ? std::atol(e) : 0L;
  }();
  static const long stopp = [] {
    const char* e = std::getenv("VELKORA_STOPP_NACH");
    return e ? std::atol(e) : 0L;
  }();
  static long n = 0;
  if (tot <= 0 && stopp <= 0) return;
  if (Geschaltet()) {
    if (!Umgebung("VELKORA_TOT_ZAEHLEN")) return;
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) return;
  }
  ++n;
  if (tot > 0 && n >= tot) ::raise(SIGKILL);
  static bool gestoppt = false;
  if (stopp > 0 && !gestoppt && n >= stopp && (fd >= 0 || !Umgebung("VELKORA_STOPP_BEIM_SCHREIBEN"))) {
    gestoppt = true;
    const int alt = errno;
    Stopp_melden();
    ::raise(SIGSTOP);
    errno = alt;
  }
}

// VELKORA_HALT_IM_SCHREIBEN: stops the process inside its first write into the file so
// named (`fd`); VELKORA_HALT_IM_ERSETZEN: inside its first rename onto it (`ziel`);
// VELKORA_HALT_IM_EINSETZEN (`einsetzen`): inside its first link onto a name matching it.
void Halt_im_Schreiben(int fd, const char* ziel, bool einsetzen = false) {
  static bool geschehen = false;
  const char* name = Umgebung(einsetzen ? "VELKORA_HALT_IM_EINSETZEN"
                              : fd >= 0 ? "VELKORA_HALT_IM_SCHREIBEN"
                                        : "VELKORA_HALT_IM_ERSETZEN");
  if (geschehen || !name) return;
  char pfad[4096] = {};
  if (fd >= 0) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, pfad, sizeof pfad - 1);
    if (n <= 0) return;
    pfad[n] = 0;
    ziel = pfad;
  }
  const char* datei = ziel ? Name_von(ziel) : nullptr;
  if (!datei) return;
  if (fd >= 0 && Umgebung("VELKORA_HALT_IM_ZWISCHENSCHREIBEN")) {
    // "~<name>.<...>.vktmp"
    const size_t n = std::strlen(name);
    const size_t m = std::strlen(datei);
    if (m < n + 8 || datei[0] != '~' || std::strncmp(datei + 1, name, n) != 0 || datei[n + 1] != '.' ||
        std::strcmp(datei + m - 6, ".vktmp") != 0)
      return;
  } else if (einsetzen ? ::fnmatch(name, datei, 0) != 0 : std::strcmp(datei, name) != 0) {
    return;
  }
  geschehen = true;
  const int alt = errno;
  Stopp_melden();
  std::fprintf(stderr, "Stoerung: halt %s\n", name);
  std::fflush(stderr);
  ::raise(SIGSTOP);
  errno = alt;
}

// VELKORA_MONOTON_FAKTOR: how much faster the monotonic clock runs.
long Monotonfaktor() {
  static const long f = [] {
    const char* e = std::getenv("VELKORA_MONOTON_FAKTOR");
    const long v = e ? std::atol(e) : 1L;
    return v > 1 ? v : 1L;
  }();
  return f;
}

// Counts one change of a month file (`a` or `b` names one); stops the process right
// after the one named by VELKORA_HALT_NACH.
void Monatsänderung_gemacht(const char* a, const char* b) {
  static const long halt = [] {
    const char* e = std::getenv("VELKORA_HALT_NACH");
    return e ? std::atol(e) : 0L;
  }();
  static long n = 0;
  if (halt <= 0 || !((a && std::strstr(a, "Data.dat")) || (b && std::strstr(b, "Data.dat")))) return;
  if (++n != halt) return;
  Halten("Stoerung: halt\n");
}

// VELKORA_STOPP_VOR_AENDERUNG: stops the process before the change of `pfad` when it is
// the one named.
void Vor_der_Änderung(const char* pfad) {
  const char* name = Umgebung("VELKORA_STOPP_VOR_AENDERUNG");
  if (!name || !pfad || std::strcmp(Name_von(pfad), name) != 0) return;
  static const long nr = [] {
    const char* e = Umgebung("VELKORA_STOPP_VOR_AENDERUNG_NR");
    return e && std::atol(e) > 0 ? std::atol(e) : 1L;
  }();
  static long n = 0;
  if (++n != nr) return;
  char meldung[4200];
  std::snprintf(meldung, sizeof meldung, "Stoerung: halt %s\n", pfad);
  Halten(meldung);
}

// The wait of a slow network after a sync (VELKORA_LANGSAM).
void Langsam() {
  static const long ms = [] {
    const char* e = std::getenv("VELKORA_LANGSAM");
    return e ? std::atol(e) : 0L;
  }();
  if (ms <= 0 || (Geschaltet() && !Umgebung("VELKORA_TOT_ZAEHLEN"))) return;
  ::usleep(static_cast<useconds_t>(ms) * 1000);
}

// The wait of a slow network at a rename (VELKORA_LANGSAM_UMBENENNEN).
void Langsam_umbenennen() {
  static const long ms = [] {
    const char* e = std::getenv("VELKORA_LANGSAM_UMBENENNEN");
    return e ? std::atol(e) : 0L;
  }();
  static const long anzahl = [] {
    const char* e = std::getenv("VELKORA_LANGSAM_UMBENENNEN_ANZAHL");
    return e ? std::atol(e) : 0L;
  }();
  static long n = 0;
  if (ms <= 0 || (anzahl > 0 && ++n > anzahl)) return;
  const int alt = errno;
  std::fputs("Stoerung: umbenennen\n", stderr);
  std::fflush(stderr);
  ::usleep(static_cast<useconds_t>(ms) * 1000);
  errno = alt;
}

// VELKORA_ERSETZEN_FEHLER: whether this rename onto a month file fails (errno set).
bool Ersetzen_stören(const char* ziel) {
  const char* fehler = Umgebung("VELKORA_ERSETZEN_FEHLER");
  const size_t n = ziel ? std::strlen(ziel) : 0;
  if (!fehler || n < 8 || std::strcmp(ziel + n - 8, "Data.dat") != 0) return false;
  static const long anzahl = [] {
    const char* e = Umgebung("VELKORA_ERSETZEN_ANZAHL");
    return e ? std::atol(e) : 1L;
  }();
  static const long ab = [] {
    const char* e = Umgebung("VELKORA_ERSETZEN_AB");
    return e ? std::atol(e) : 1L;
  }();
  static long gesehen = 0;
  if (++gesehen < ab) return false;
  static long bisher = 0;
  if (anzahl > 0 && bisher >= anzahl) return false;
  ++bisher;
  const int nummer = std::atoi(fehler);
  std::fprintf(stderr, "Stoerung: ersetzen %d\n", nummer);
  errno = nummer;
  return true;
}

// VELKORA_WACHE_PRUEFEN: the lock files looked at (statx) since the last file change.
bool Wache_prüfen() {
  static const bool p = Umgebung("VELKORA_WACHE_PRUEFEN") != nullptr;
  return p;
}
constexpr int kGesehenHöchstens = 8;
char sGesehen[kGesehenHöchstens][4096];
int sGesehenAnzahl = 0;

bool Endet_mit(const char* s, const char* ende) {
  const size_t n = std::strlen(s), m = std::strlen(ende);
  return n >= m && std::strcmp(s + n - m, ende) == 0;
}

void Sperre_gesehen(const char* pfad) {
  if (!Wache_prüfen() || !pfad || !(Endet_mit(pfad, ".vklock") || Endet_mit(pfad, ".lock"))) return;
  for (int i = 0; i < sGesehenAnzahl; ++i)
    if (std::strcmp(sGesehen[i], pfad) == 0) return;
  if (sGesehenAnzahl == kGesehenHöchstens) return;
  std::snprintf(sGesehen[sGesehenAnzahl++], sizeof sGesehen[0], "%s", pfad);
}

bool Ziffern(const char* s, int n) {
  for (int i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Whether the lock at `sperre` was looked at since the last change.
bool Gesehen(const char* sperre) {
  for (int i = 0; i < sGesehenAnzahl; ++i)
    if (std::strcmp(sGesehen[i], sperre) == 0) return true;
  return false;
}

// Whether a lock of a step on the whole folder was looked at: a month's lock
// "~yymm.vklock", the step record's lock or the year change's lock directly in the data folder `ordner` (with its
// '/').
bool Schrittsperre_gesehen(const char* ordner) {
  const size_t länge = std::strlen(ordner);
  if (länge == 0) return false;
  for (int i = 0; i < sGesehenAnzahl; ++i) {
    const char* g = sGesehen[i];
    if (std::strncmp(g, ordner, länge) != 0 || std::strchr(g + länge, '/')) continue;
    const char* n = g + länge;
    if ((std::strlen(n) == 12 && n[0] == '~' && Ziffern(n + 1, 4) && Endet_mit(n, ".vklock")) ||
        std::strcmp(n, "~Ordnerarbeit.vklock") == 0 || std::strcmp(n, "Velkora Jahreswechsel.lock") == 0)
      return true;
  }
  return false;
}

// The program's own guard table, which the process under watch shows (the helpers'
// Wachtafel.cpp): 0 unguarded, 1 its own lock only, 2 its own lock or a step's.
using Wachtafel = int (*)(const char* pfad, char* sperre, size_t sperrgröße, char* datenordner, size_t ordnergröße);
Wachtafel Tafel() {
  static const Wachtafel t = reinterpret_cast<Wachtafel>(::dlsym(RTLD_DEFAULT, "velkora_wachtafel"));
  return t;
}

// The path a call names by a folder descriptor and a name in it.
void Pfad_in(int ordner, const char* name, char* pfad, size_t größe) {
  if (!name) {
    pfad[0] = 0;
    return;
  }
  if (name[0] == '/') {
    std::snprintf(pfad, größe, "%s", name);
    return;
  }
  char o[4096] = {};
  if (ordner == AT_FDCWD) {
    if (!::getcwd(o, sizeof o)) o[0] = 0;
  } else {
    char verweis[64];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", ordner);
    const ssize_t l = ::readlink(verweis, o, sizeof o - 1);
    o[l > 0 ? l : 0] = 0;
  }
  std::snprintf(pfad, größe, "%s/%s", o, name);
}

// Checks a change of `pfad` against the looks since the last change; ends the process
// when it concerns a guarded file whose guard was not looked at.
void Bewacht_ändern(const char* pfad) {
  if (!Wache_prüfen() || !pfad) return;
  if (const char* ordner = Umgebung("VELKORA_WACHE_ORDNER"); ordner && std::strncmp(pfad, ordner, std::strlen(ordner)))
    return;
  if (!Tafel()) {
    std::fprintf(stderr, "Stoerung: keine Wachtafel %s\n", pfad);
    std::fflush(stderr);
    ::_exit(86);
  }
  static char sperre[4096], datenordner[4096];
  const int art = Tafel()(pfad, sperre, sizeof sperre, datenordner, sizeof datenordner);
  const bool ok = art == 0 || (sperre[0] && Gesehen(sperre)) || (art == 2 && Schrittsperre_gesehen(datenordner));
  sGesehenAnzahl = 0;
  if (ok) return;
  std::fprintf(stderr, "Stoerung: ungefragt %s\n", pfad);
  std::fflush(stderr);
  ::_exit(86);
}

// The same for a path named by a folder descriptor and a name in it.
void Bewacht_ändern_in(int ordner, const char* name) {
  if (!Wache_prüfen() || !name) return;
  char pfad[8192];
  Pfad_in(ordner, name, pfad, sizeof pfad);
  Bewacht_ändern(pfad);
}

// A rename: both names are asked for, the source's look first.
void Bewacht_umbenennen(int altOrdner, const char* alt, int neuOrdner, const char* neu) {
  if (!Wache_prüfen()) return;
  const int gesehen = sGesehenAnzahl;
  Bewacht_ändern_in(altOrdner, alt);
  sGesehenAnzahl = gesehen;
  Bewacht_ändern_in(neuOrdner, neu);
}

}  // namespace

extern "C" {

int rename(const char* alt, const char* neu) {
  static auto f = Original<int (*)(const char*, const char*)>("rename");
  Vor_der_Änderung(alt);
  Bewacht_umbenennen(AT_FDCWD, alt, AT_FDCWD, neu);
  Änderung();
  Langsam_umbenennen();
  Halt_im_Schreiben(-1, neu);
  if (Ersetzen_stören(neu)) return -1;
  const int r = f(alt, neu);
  if (r == 0) Platte_protokollieren("rename", neu);
  Monatsänderung_gemacht(alt, neu);
  return r;
}

int link(const char* alt, const char* neu) {
  static auto f = Original<int (*)(const char*, const char*)>("link");
  Vor_der_Änderung(alt);
  Bewacht_ändern_in(AT_FDCWD, neu);
  Änderung();
  Halt_im_Schreiben(-1, neu, true);
  const int r = f(alt, neu);
  Monatsänderung_gemacht(alt, neu);
  return r;
}

int unlink(const char* pfad) {
  static auto f = Original<int (*)(const char*)>("unlink");
  Vor_der_Änderung(pfad);
  Bewacht_ändern_in(AT_FDCWD, pfad);
  Änderung();
  const int r = f(pfad);
  Monatsänderung_gemacht(pfad, nullptr);
  return r;
}

// The forms by a folder descriptor, and the change of a file's rights, are watched too
// (the counts of changes above stay those of the plain calls).
int renameat(int altOrdner, const char* alt, int neuOrdner, const char* neu) {
  static auto f = Original<int (*)(int, const char*, int, const char*)>("renameat");
  Bewacht_umbenennen(altOrdner, alt, neuOrdner, neu);
  return f(altOrdner, alt, neuOrdner, neu);
}

int renameat2(int altOrdner, const char* alt, int neuOrdner, const char* neu, unsigned int flags) {
  static auto f = Original<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  Bewacht_umbenennen(altOrdner, alt, neuOrdner, neu);
  return f(altOrdner, alt, neuOrdner, neu, flags);
}

int linkat(int altOrdner, const char* alt, int neuOrdner, const char* neu, int flags) {
  static auto f = Original<int (*)(int, const char*, int, const char*, int)>("linkat");
  Bewacht_ändern_in(neuOrdner, neu);
  return f(altOrdner, alt, neuOrdner, neu, flags);
}

int unlinkat(int ordner, const char* pfad, int flags) {
  static auto f = Original<int (*)(int, const char*, int)>("unlinkat");
  if (!(flags & AT_REMOVEDIR)) Bewacht_ändern_in(ordner, pfad);
  return f(ordner, pfad, flags);
}

int openat(int ordner, const char* pfad, int flags, ...) {
  using F = int (*)(int, const char*, int, ...);
  static F f = Original<F>("openat");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  if ((flags & O_CREAT) && (flags & O_EXCL)) Bewacht_ändern_in(ordner, pfad);
  return f(ordner, pfad, flags, mode);
}

int chmod(const char* pfad, mode_t modus) {
  static auto f = Original<int (*)(const char*, mode_t)>("chmod");
  Bewacht_ändern_in(AT_FDCWD, pfad);
  return f(pfad, modus);
}

int fchmodat(int ordner, const char* pfad, mode_t modus, int flags) {
  static auto f = Original<int (*)(int, const char*, mode_t, int)>("fchmodat");
  Bewacht_ändern_in(ordner, pfad);
  return f(ordner, pfad, modus, flags);
}

int fsync(int fd) {
  static auto f = Original<int (*)(int)>("fsync");
  const int r = f(fd);
  if (struct stat st{}; r == 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    char link[64], pfad[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (::readlink(link, pfad, sizeof pfad - 1) > 0) Platte_protokollieren("sync", pfad);
  }
  Langsam();
  return r;
}

int fdatasync(int fd) {
  static auto f = Original<int (*)(int)>("fdatasync");
  const int r = f(fd);
  Langsam();
  return r;
}

int clock_gettime(clockid_t uhr, struct timespec* ts) {
  using F = int (*)(clockid_t, struct timespec*);
  static F f = Original<F>("clock_gettime");
  const int r = f(uhr, ts);
  if (r == 0 && (uhr == CLOCK_REALTIME || uhr == CLOCK_REALTIME_COARSE)) ts->tv_sec += Versatz();
  if (r == 0 && Monotonfaktor() > 1 && uhr == CLOCK_MONOTONIC) {
    // Faster from the first look on: the times stay near where they were.
    static const __int128 beginn = static_cast<__int128>(ts->tv_sec) * 1000000000 + ts->tv_nsec;
    const __int128 jetzt = static_cast<__int128>(ts->tv_sec) * 1000000000 + ts->tv_nsec;
    const __int128 schnell = beginn + (jetzt - beginn) * Monotonfaktor();
    ts->tv_sec = static_cast<time_t>(schnell / 1000000000);
    ts->tv_nsec = static_cast<long>(schnell % 1000000000);
  }
  return r;
}

// A touch to "now" with this process's own clock: sshfs and SMB clients send the
// client's time to the server.
int utimensat(int ordner, const char* pfad, const struct timespec zeiten[2], int flags) {
  static auto f = Original<int (*)(int, const char*, const struct timespec*, int)>("utimensat");
  if (zeiten || Versatz() == 0) return f(ordner, pfad, zeiten, flags);
  struct timespec jetzt[2];
  clock_gettime(CLOCK_REALTIME, &jetzt[0]);
  jetzt[1] = jetzt[0];
  return f(ordner, pfad, jetzt, flags);
}

int futimens(int fd, const struct timespec zeiten[2]) {
  static auto f = Original<int (*)(int, const struct timespec*)>("futimens");
  if (zeiten || Versatz() == 0) return f(fd, zeiten);
  struct timespec jetzt[2];
  clock_gettime(CLOCK_REALTIME, &jetzt[0]);
  jetzt[1] = jetzt[0];
  return f(fd, jetzt);
}

int uname(struct utsname* u) {
  static auto f = Original<int (*)(struct utsname*)>("uname");
  const int r = f(u);
  if (const char* name = Umgebung("VELKORA_RECHNERNAME"); r == 0 && name)
    std::snprintf(u->nodename, sizeof u->nodename, "%s", name);
  return r;
}

int gettimeofday(struct timeval* tv, void* tz) {
  using F = int (*)(struct timeval*, void*);
  static F f = Original<F>("gettimeofday");
  const int r = f(tv, tz);
  if (r == 0) tv->tv_sec += Versatz();
  return r;
}

time_t time(time_t* t) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  if (t) *t = ts.tv_sec;
  return ts.tv_sec;
}

int open(const char* pfad, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  return Öffnen("open", pfad, flags, mode);
}

int open64(const char* pfad, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  return Öffnen("open64", pfad, flags, mode);
}

DIR* opendir(const char* pfad) {
  using F = DIR* (*)(const char*);
  static F f = Original<F>("opendir");
  DIR* d = f(pfad);
  if (d && Gecachter_Ordner(pfad)) {
    ++sListungen;
    sListe = d;
    sAltGegeben = false;
  }
  return d;
}

int closedir(DIR* d) {
  using F = int (*)(DIR*);
  static F f = Original<F>("closedir");
  if (d == sListe) sListe = nullptr;
  return f(d);
}

struct dirent* readdir(DIR* d) {
  static auto f = Original<struct dirent* (*)(DIR*)>("readdir");
  return Eintrag_lesen(d, f);
}

struct dirent64* readdir64(DIR* d) {
  static auto f = Original<struct dirent64* (*)(DIR*)>("readdir64");
  return Eintrag_lesen(d, f);
}

int stat(const char* pfad, struct stat* st) {
  static auto f = Original<int (*)(const char*, struct stat*)>("stat");
  return Alt(pfad) ? Alte_Attribute(st) : f(pfad, st);
}

int lstat(const char* pfad, struct stat* st) {
  static auto f = Original<int (*)(const char*, struct stat*)>("lstat");
  return Alt(pfad) ? Alte_Attribute(st) : f(pfad, st);
}

int access(const char* pfad, int art) {
  static auto f = Original<int (*)(const char*, int)>("access");
  if (Alt(pfad)) {
    errno = ENOENT;
    return -1;
  }
  return f(pfad, art);
}

// The program's own listing: getdents64 through syscall(). A listing of the cached
// folder is counted when it begins (the folder read from its start); what it gives is
// filtered as readdir's, and the file that is gone comes at its end, of unknown kind.
long syscall(long nummer, ...) {
  va_list ap;
  va_start(ap, nummer);
  long a[6];
  for (long& x : a) x = va_arg(ap, long);
  va_end(ap);
  using F = long (*)(long, ...);
  static F f = Original<F>("syscall");
  if (nummer != SYS_getdents64 || !Umgebung("VELKORA_LISTE_ORDNER"))
    return f(nummer, a[0], a[1], a[2], a[3], a[4], a[5]);
  const int fd = static_cast<int>(a[0]);
  char* puffer = reinterpret_cast<char*>(a[1]);
  const size_t größe = static_cast<size_t>(a[2]);
  char verweis[64], ziel[4096];
  std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", fd);
  const ssize_t l = ::readlink(verweis, ziel, sizeof ziel - 1);
  if (l <= 0) return f(nummer, a[0], a[1], a[2], a[3], a[4], a[5]);
  ziel[l] = 0;
  if (!Gecachter_Ordner(ziel)) return f(nummer, a[0], a[1], a[2], a[3], a[4], a[5]);
  static int sFd = -1;
  if (::lseek(fd, 0, SEEK_CUR) == 0) {
    ++sListungen;
    sFd = fd;
    sAltGegeben = false;
  }
  long n = f(nummer, a[0], a[1], a[2], a[3], a[4], a[5]);
  if (n < 0 || fd != sFd || !Zwischengespeichert()) return n;
  const char* ohne = Umgebung("VELKORA_LISTE_OHNE");
  const char* alt = Umgebung("VELKORA_LISTE_ALT");
  // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
  long behalten = 0;
  for (long pos = 0; pos < n;) {
    char* e = puffer + pos;
    unsigned short länge = 0;
    std::memcpy(&länge, e + 16, sizeof länge);
    if (länge == 0) break;
    pos += länge;
    const char* name = e + 19;
    if ((ohne && std::strcmp(name, ohne) == 0) || (alt && std::strcmp(name, alt) == 0)) continue;
    e[18] = static_cast<char>(DT_UNKNOWN);
    std::memmove(puffer + behalten, e, länge);
    behalten += länge;
  }
  if (n == 0 && alt && !sAltGegeben) {
    const size_t namenslänge = std::strlen(alt) + 1;
    const unsigned short länge = static_cast<unsigned short>((19 + namenslänge + 7) & ~size_t{7});
    if (länge <= größe) {
      sAltGegeben = true;
      std::memset(puffer, 0, länge);
      const unsigned long long inode = 4711;
      const long long weiter = 0x7fffffffLL;
      std::memcpy(puffer, &inode, sizeof inode);
      std::memcpy(puffer + 8, &weiter, sizeof weiter);
      std::memcpy(puffer + 16, &länge, sizeof länge);
      puffer[18] = static_cast<char>(DT_UNKNOWN);
      std::memcpy(puffer + 19, alt, namenslänge);
      return länge;
    }
  }
  return behalten;
}

int statx(int dirfd, const char* pfad, int flags, unsigned int maske, struct statx* st) {
  static auto f = Original<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  Sperre_gesehen(pfad);
  if (Alt(pfad) && !Alte_Attribute_da()) {
    errno = ENOENT;
    return -1;
  }
  if (Alt(pfad)) {
    std::memset(st, 0, sizeof *st);
    st->stx_mask = STATX_BASIC_STATS;
    st->stx_mode = S_IFREG | 0644;
    st->stx_nlink = 1;
    st->stx_size = 64;
    st->stx_ino = 4711;
    st->stx_mtime.tv_sec = ::time(nullptr);
    return 0;
  }
  return f(dirfd, pfad, flags, maske, st);
}

ssize_t write(int fd, const void* daten, size_t n) {
  using F = ssize_t (*)(int, const void*, size_t);
  static F f = Original<F>("write");
  Änderung(fd);
  if (fd > 2) Halt_im_Schreiben(fd, nullptr);
  if (std::strcmp(Fehler(), "voll") == 0 && Sperrdatei_fd(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return f(fd, daten, n);
}
}
