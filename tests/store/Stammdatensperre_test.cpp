// The short lock of a shared file other than a month, and the stamp check written
// under it: what another workstation writes while this one waits for the lock is never
// overwritten, a lock its holder keeps refuses the write with the message that a new
// try will do, and a writer that lost its lock while it stalled writes nothing more.
#include "store/Stammdatensperre.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>

#include "common/Testumgebung.h"
#include "platform/Dialoge.h"
#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
#include "startup/Zeilencodierung.h"
#include "store/Konfigdaten.h"
#include "store/Mitarbeiterdaten.h"
#include "store/Stammdatenstand.h"

namespace {

// A lock of a workstation on another machine: its holder's process cannot be looked at.
class Stammdatensperren : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    monatsbestand({QStringLiteral("Urlaub"), QStringLiteral("Löschen")},
                  {{QStringLiteral("Anna"), QStringLiteral("anna")}});
    schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("alt")}));
  }
  static QString datei() { return gDatenordner + QStringLiteral("Feiertage.dat"); }
  // A table of buttons the configuration can hold: every list as long as the captions.
  static void Schaltflaechentabelle() {
    const qsizetype n = gSFTexte.size();
    gSFTextfarben = QList<qint32>(n, 0);
    gSFHintergrundfarben = QList<qint32>(n, 0xFFFFFF);
    gSFNurAdmins = QList<int>(n, 0);
    gSFVerbergen = QList<int>(n, 0);
    gSFKennbuchstaben = QStringList(n, QStringLiteral("U"));
  }
  // One person employed throughout, as the employee file's reader takes it.
  static void Mitarbeitertabelle() {
    Mitarbeitertabelle_dimensionieren(1);
    gBenutzerIDs[1] = QStringLiteral("anna");
    gEintrittsdaten[1] = QStringLiteral("000000");
    gAustrittsdaten[1] = QStringLiteral("999999");
    gUrlaubsdaten[1] = QStringLiteral("000,0:030,0:030,0:030,0:030,0");
    gSonderurlaubsanspruch[1] = QStringLiteral("000,0");
  }
  static QString sperre() { return Stammdatensperre::Pfad(QStringLiteral("Feiertage.dat")); }
  // Another workstation writes the file (its time a few seconds on, as a share's clock
  // may be) while it holds the lock.
  static void fremd_schreiben() {
    schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("fremd")}));
    Zeit_setzen(datei(), 5);
  }
  // At this program's first wait for the lock the other workstation, which holds it,
  // does `arbeit` and lets the lock go (or keeps it).
  void beim_ersten_Warten(std::function<void()> arbeit, bool freigeben) {
    uhr::Quellen q;
    q.schlafen = [this, arbeit, freigeben, erstes = true](double s) mutable {
      uhr.sekunden += s;
      if (!erstes) return;
      erstes = false;
      arbeit();
      if (freigeben) QFile::remove(sperre());
    };
    uhr::setze(q);
  }
};

TEST_F(Stammdatensperren, EineSperreWirdGehaltenGeteiltUndFreigegeben) {
  {
    const Stammdatensperre außen(QStringLiteral("Feiertage.dat"));
    ASSERT_TRUE(außen.gehalten());
    EXPECT_TRUE(QFile::exists(sperre()));
    EXPECT_EQ(QFileInfo(sperre()).fileName(), u"~Feiertage.dat.vklock");
    // No pattern of the program's listings takes the lock for a data file.
    EXPECT_TRUE(Dateiliste(gDatenordner, QStringLiteral("*.dat")).filter(QStringLiteral("vklock")).isEmpty());
    {
      const Stammdatensperre innen(QStringLiteral("Feiertage.dat"), 0);
      EXPECT_TRUE(innen.gehalten()) << "a lock held by this program is shared";
    }
    EXPECT_TRUE(QFile::exists(sperre())) << "the inner end keeps the outer lock";
  }
  EXPECT_FALSE(QFile::exists(sperre()));
  EXPECT_TRUE(skript->texte().empty());
}

TEST_F(Stammdatensperren, FremdeSperreVerweigertNachDerWartezeitMitDerMeldung) {
  struct Fall {
    const char* was;
    QByteArray inhalt;
    bool gehalten;
  } fälle[] = {
      {"a holder at work elsewhere", kFremdeSperre, false},
      {"a holder on this machine whose process ended", Dateisperre_Kennung(0x7ffffff0), true},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    schreiben(sperre(), f.inhalt);
    const double anfang = uhr.sekunden;
    {
      const Stammdatensperre s(QStringLiteral("Feiertage.dat"));
      EXPECT_EQ(s.gehalten(), f.gehalten);
      EXPECT_EQ(s.gehalten_sonst_melden(), f.gehalten);
      if (!f.gehalten) {
        EXPECT_GE(uhr.sekunden - anfang, kMonatssperreWartezeit) << "it waited as a month save waits";
        EXPECT_LT(uhr.sekunden - anfang, kDateisperreVeraltet) << "and never took a working holder's lock over";
        ASSERT_FALSE(skript->texte().empty());
        EXPECT_EQ(skript->texte().back(), Stammdatensperre_Meldung(QStringLiteral("Feiertage.dat")));
      }
    }
    EXPECT_EQ(QFile::exists(sperre()), !f.gehalten) << "only the own lock is removed";
    QFile::remove(sperre());
  }
}

// The stamp asked before the work may be out of date at the write: the write asks again
// inside the lock.
TEST_F(Stammdatensperren, GeschriebenWirdNurWasKeinAndererInzwischenGeschriebenHat) {
  struct Fall {
    const char* was;
    bool fremdeSperre;  // another workstation holds the lock when the write begins
    bool freigeben;     // and lets it go after its own write
    bool fremdSchreiben;
    Stammdatenausgang ausgang;
  } fälle[] = {
      {"no other workstation", false, false, false, Stammdatenausgang::Geschrieben},
      {"another one writes while this one waits, then lets go", true, true, true, Stammdatenausgang::Geändert},
      {"another one holds the lock without writing, then lets go", true, true, false, Stammdatenausgang::Geschrieben},
      {"another one keeps its lock", true, false, false, Stammdatenausgang::Gesperrt},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("alt")}));
    Zeit_setzen(datei(), -60);
    uhr.einsetzen();
    skript = &dialoge::skript();
    Stammdatenstand stand;
    stand.dazu(QStringLiteral("Feiertage.dat"));
    // Asked before the work: nothing written yet by anybody else.
    ASSERT_TRUE(stand.unverändert(false, false));
    if (f.fremdeSperre) schreiben(sperre(), kFremdeSperre);
    beim_ersten_Warten(
        f.fremdSchreiben ? std::function<void()>(&fremd_schreiben) : [] {}, f.freigeben);
    bool lief = false;
    const bool geschrieben = f.ausgang == Stammdatenausgang::Geschrieben;
    const Stammdatenergebnis ergebnis = stand.schreiben(Stammschreibung::Keine, [&] {
      lief = true;
      EXPECT_TRUE(QFile::exists(sperre())) << "written inside the lock";
      schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("eigen")}));
    });
    EXPECT_EQ(ergebnis.ausgang, f.ausgang);
    EXPECT_EQ(static_cast<bool>(ergebnis), geschrieben);
    EXPECT_EQ(lief, geschrieben);
    const QString erwartet = geschrieben        ? QStringLiteral("eigen")
                             : f.fremdSchreiben ? QStringLiteral("fremd")
                                                : QStringLiteral("alt");
    EXPECT_EQ(dekodierteZeilen(datei()).value(2), erwartet);
    if (geschrieben) {
      EXPECT_TRUE(skript->texte().empty());
    } else if (f.ausgang == Stammdatenausgang::Gesperrt) {
      EXPECT_EQ(skript->texte(), std::vector<QString>{Stammdatensperre_Meldung(QStringLiteral("Feiertage.dat"))});
    } else {
      EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
    }
    EXPECT_EQ(QFile::exists(sperre()), f.fremdeSperre && !f.freigeben) << "no own lock is left";
    QFile::remove(sperre());
  }
}

// The configuration's write of the dialogs goes through one place: the lock of the
// configuration file and the check of its stamp inside it.
TEST_F(Stammdatensperren, KonfigurationsschreibenPrueftInDerSperre) {
  Schaltflaechentabelle();
  Unter_Stammdatensperren([] { Konfigdaten_schreiben(); });
  Konfigdaten_lesen();
  const Stammdatenstand stand;
  const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
  const QString konfigsperre = Stammdatensperre::Pfad(QStringLiteral("Konfigdaten.dat"));
  schreiben(konfigsperre, kFremdeSperre);
  uhr::Quellen q;
  q.schlafen = [this, konfig, konfigsperre, erstes = true](double s) mutable {
    uhr.sekunden += s;
    if (!erstes) return;
    erstes = false;
    QStringList z = dekodierteZeilen(konfig);
    z[4] = QStringLiteral("Andere Firma");
    schreiben(konfig, kodiert(z));
    Zeit_setzen(konfig, 5);
    QFile::remove(konfigsperre);
  };
  uhr::setze(q);
  gFirmenname = QStringLiteral("Eigene Firma");
  EXPECT_FALSE(Konfigdaten_schreiben(stand));
  EXPECT_EQ(dekodierteZeilen(konfig).value(4), u"Andere Firma");
  EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
  EXPECT_FALSE(QFile::exists(konfigsperre));
}

// Another workstation rewrites a master file within the second of the version this one
// read or wrote, at the same size: a share that carries whole seconds shows the same
// time and size. Under the file's lock the OK compares the content too and is refused;
// the next opening of the menu item reads the file again, whatever its time says.
// Without a change by another workstation the OK goes through, also a second one after
// this workstation's own write.
TEST_F(Stammdatensperren, GleicheZeitUndGroesseVerbergenKeineFremdeAenderung) {
  Schaltflaechentabelle();
  gFirmenname = QStringLiteral("Firma A");
  Mitarbeitertabelle();
  const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
  const QString mitarbeiter = gDatenordner + QStringLiteral("Mitarbeiterdaten.dat");
  // The other workstation's write: a part of a line replaced by another of its length, the
  // file's time put back to the very time it had.
  const auto fremd_gleich_schreiben = [](const QString& pfad, const QString& alt, const QString& neu) {
    struct stat vorher {};
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &vorher), 0);
    QStringList z = dekodierteZeilen(pfad);
    const auto zeile = std::find_if(z.begin(), z.end(), [&](const QString& t) { return t.contains(alt); });
    ASSERT_NE(zeile, z.end()) << qPrintable(alt);
    zeile->replace(alt, neu);
    schreiben(pfad, kodiert(z));
    const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0), 0);
    ASSERT_TRUE(Dateistempel_von(pfad).gleich_gesehen(
        {vorher.st_mtim.tv_sec * 1000000000 + vorher.st_mtim.tv_nsec, vorher.st_size}));
  };
  // The configuration's OK, and what the next opening reads of its line.
  const auto firma_c = [](const Stammdatenstand& s) {
    gFirmenname = QStringLiteral("Firma C");
    return Konfigdaten_schreiben(s);
  };
  const auto firma_lesen = [] {
    CheckKonfigdaten();
    return gFirmenname;
  };
  struct Fall {
    const char* was;
    std::function<void()> vorher;                                  // this workstation's read or write
    std::function<Stammdatenergebnis(const Stammdatenstand&)> ok;  // its OK
    QString pfad, alt, neu;                                        // the other's change, or none
    std::function<QString()> nachlesen;                            // the next opening's read: what it shows of the line
  } fälle[] = {
      {"the configuration, read", [] { Konfigdaten_lesen(); }, firma_c, konfig, QStringLiteral("Firma A"),
       QStringLiteral("Firma B"), firma_lesen},
      {"the configuration, after this workstation's own write",
       [] {
         gFirmenname = QStringLiteral("Firma A");
         ASSERT_TRUE(Konfigdaten_schreiben(Stammdatenstand()));
       },
       firma_c, konfig, QStringLiteral("Firma A"), QStringLiteral("Firma B"), firma_lesen},
      {"the employee file, read", [] { Mitarbeiterdaten_lesen(); },
       [](const Stammdatenstand& s) {
         return s.schreiben(Stammschreibung::Mitarbeiterdatei, [] { gMitarbeiterNamen[1] = QStringLiteral("Alma"); });
       },
       mitarbeiter, QStringLiteral("Anna"), QStringLiteral("Berta").left(4),
       [] {
         CheckMitarbeiterdaten();
         return gMitarbeiterNamen.value(1);
       }},
      {"a further file asked about", [] {},
       [](const Stammdatenstand& s) {
         return s.schreiben(Stammschreibung::Keine, [] {
           schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("eig")}));
         });
       },
       datei(), QStringLiteral("alt"), QStringLiteral("neu"), [] { return dekodierteZeilen(datei()).value(2); }},
  };
  for (const Fall& f : fälle) {
    for (const bool fremd : {true, false}) {
      SCOPED_TRACE(std::string(f.was) + (fremd ? ", changed by another workstation" : ", unchanged"));
      schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("alt")}));
      gFirmenname = QStringLiteral("Firma A");
      gMitarbeiterNamen[1] = QStringLiteral("Anna");
      Unter_Stammdatensperren([] {
        Konfigdaten_schreiben();
        Mitarbeiterdaten_schreiben();
      });
      Konfigdaten_lesen();
      Mitarbeiterdaten_lesen();
      ASSERT_NO_FATAL_FAILURE(f.vorher());
      skript = &dialoge::skript();
      Stammdatenstand stand;
      stand.dazu(QStringLiteral("Feiertage.dat"));
      if (fremd) {
        ASSERT_NO_FATAL_FAILURE(fremd_gleich_schreiben(f.pfad, f.alt, f.neu));
      }
      const QByteArray davor = lesen(f.pfad);
      const Stammdatenergebnis e = f.ok(stand);
      if (fremd) {
        EXPECT_EQ(e.ausgang, Stammdatenausgang::Geändert);
        EXPECT_EQ(lesen(f.pfad), davor) << "the other's change stays";
        EXPECT_EQ(skript->texte(), std::vector<QString>{QString::fromUtf16(kStammdatenGeändert)});
        EXPECT_EQ(f.nachlesen(), f.neu) << "read again at the next opening";
      } else {
        EXPECT_TRUE(e) << "no change of another workstation refuses it";
        EXPECT_NE(lesen(f.pfad), davor);
        EXPECT_TRUE(skript->texte().empty());
      }
    }
  }
}

// The one choice of what a checked write replaces both names the master files asked
// about under their locks and writes them: another workstation's change to a master
// file, or its lock on one, refuses exactly the writes that replace that file (and the
// display-group save that asks about the employee file without its lock or a write),
// and a write replaces its own files and no other.
TEST_F(Stammdatensperren, EinSchreibenFragtGenauNachDenDateienDieEsSchreibt) {
  struct Fall {
    const char* was;
    Stammschreibung schreibung;
    bool mitarbeiterFragen;  // asked about the employee file without its lock
    bool mitarbeiter;        // replaces the employee file
    bool konfiguration;      // replaces the configuration
    bool gestempelt;         // takes the configuration's stamp from the file as written
  } fälle[] = {
      {"none of its own", Stammschreibung::Keine, false, false, false, false},
      {"none, the employee file asked about", Stammschreibung::Keine, true, false, false, false},
      {"the employee file", Stammschreibung::Mitarbeiterdatei, false, true, false, false},
      {"the employee file, errors passed over", Stammschreibung::Mitarbeiterdatei_trotz_Fehlern, false, true, false,
       false},
      {"the configuration", Stammschreibung::Konfiguration, false, false, true, false},
      {"the configuration, stamped", Stammschreibung::Konfiguration_gestempelt, false, false, true, true},
  };
  Schaltflaechentabelle();
  Mitarbeitertabelle();
  enum class Anderer { Nichts, Schreibt, Sperrt };
  const QString mitarbeiterName = QStringLiteral("Mitarbeiterdaten.dat");
  const QString konfigName = QStringLiteral("Konfigdaten.dat");
  const QString mitarbeiter = gDatenordner + mitarbeiterName;
  const QString konfig = gDatenordner + konfigName;
  for (const Fall& f : fälle)
    for (const Anderer anderer : {Anderer::Nichts, Anderer::Schreibt, Anderer::Sperrt})
      for (const bool anMitarbeiter : {true, false}) {
        if (anderer == Anderer::Nichts && !anMitarbeiter) continue;
        SCOPED_TRACE(std::string(f.was) +
                     (anderer == Anderer::Nichts     ? ", no other workstation"
                      : anderer == Anderer::Schreibt ? ", another one wrote "
                                                     : ", another one holds the lock of ") +
                     (anderer == Anderer::Nichts ? ""
                      : anMitarbeiter            ? "the employee file"
                                                 : "the configuration"));
        gFirmenname = QStringLiteral("Firma A");
        gMitarbeiterNamen[1] = QStringLiteral("Anna");
        Unter_Stammdatensperren([] {
          Konfigdaten_schreiben();
          Mitarbeiterdaten_schreiben();
        });
        Zeit_setzen(mitarbeiter, -60);
        Zeit_setzen(konfig, -60);
        Konfigdaten_lesen();
        Mitarbeiterdaten_lesen();
        skript = &dialoge::skript();
        Stammdatenstand stand;
        if (f.mitarbeiterFragen) stand.Mitarbeiterdatei_ohne_Sperre_fragen();
        const QString& fremd = anMitarbeiter ? mitarbeiter : konfig;
        const QString fremdeSperre = Stammdatensperre::Pfad(anMitarbeiter ? mitarbeiterName : konfigName);
        if (anderer == Anderer::Schreibt) {
          gFirmenname = QStringLiteral("Firma B");
          gMitarbeiterNamen[1] = QStringLiteral("Berta");
          Unter_Stammdatensperren(
              [&] { anMitarbeiter ? (void)Mitarbeiterdaten_schreiben() : Konfigdaten_schreiben(); });
          Zeit_setzen(fremd, 5);
        }
        if (anderer == Anderer::Sperrt) schreiben(fremdeSperre, kFremdeSperre);
        gFirmenname = QStringLiteral("Firma C");
        gMitarbeiterNamen[1] = QStringLiteral("Carla");
        const QByteArray mitarbeiterDavor = lesen(mitarbeiter);
        const QByteArray konfigDavor = lesen(konfig);
        const Dateistempel stempelDavor = gKonfigdatenStempel;

        const Stammdatenergebnis e = stand.schreiben(f.schreibung);

        const bool betroffen =
            anMitarbeiter ? f.mitarbeiter || (f.mitarbeiterFragen && anderer == Anderer::Schreibt) : f.konfiguration;
        const Stammdatenausgang erwartet = anderer == Anderer::Nichts || !betroffen ? Stammdatenausgang::Geschrieben
                                           : anderer == Anderer::Schreibt           ? Stammdatenausgang::Geändert
                                                                                    : Stammdatenausgang::Gesperrt;
        EXPECT_EQ(e.ausgang, erwartet);
        const bool geschrieben = erwartet == Stammdatenausgang::Geschrieben;
        EXPECT_EQ(lesen(mitarbeiter) != mitarbeiterDavor, geschrieben && f.mitarbeiter);
        EXPECT_EQ(lesen(konfig) != konfigDavor, geschrieben && f.konfiguration);
        if (geschrieben && f.gestempelt) {
          EXPECT_EQ(gKonfigdatenStempel, Dateistempel_mit_Inhalt(konfig)) << "the own write is the file's stamp";
        } else if (erwartet != Stammdatenausgang::Geändert) {
          EXPECT_EQ(gKonfigdatenStempel, stempelDavor) << "the next look reads the file again";
        }
        QFile::remove(fremdeSperre);
      }
}

// Records, for each prompt, whether this program held any short lock of the data folder
// then: the user may take any time to read it, and meanwhile every other workstation
// would wait.
class Sperrzeuge : public dialoge::Skript {
 public:
  dialoge::Antwort zeigen(const dialoge::Aufforderung& a) override {
    bool gehalten = false;
    for (const char* datei : {"Konfigdaten.dat", "Mitarbeiterdaten.dat", "Feiertage.dat"})
      gehalten = gehalten || Dateisperre_gehalten(Stammdatensperre::Pfad(QString::fromLatin1(datei)));
    unterSperre.push_back(gehalten);
    return dialoge::Skript::zeigen(a);
  }
  std::vector<bool> unterSperre;
};

TEST_F(Stammdatensperren, EineVerweigerungWirdErstNachDerFreigabeGezeigt) {
  for (const bool freigeben : {true, false}) {
    SCOPED_TRACE(freigeben ? "another one wrote meanwhile" : "another one keeps its lock");
    auto zeuge = std::make_unique<Sperrzeuge>();
    Sperrzeuge& z = *zeuge;
    dialoge::setzeDienst(std::move(zeuge));
    Zeit_setzen(datei(), -60);
    Stammdatenstand stand;
    stand.dazu(QStringLiteral("Feiertage.dat"));
    schreiben(sperre(), kFremdeSperre);
    beim_ersten_Warten(&fremd_schreiben, freigeben);
    EXPECT_FALSE(stand.schreiben(Stammschreibung::Konfiguration, [] { ADD_FAILURE() << "nothing is written"; }));
    EXPECT_EQ(z.unterSperre, std::vector<bool>{false});
    QFile::remove(sperre());
  }
}

// A workstation that stalled inside its short lock longer than the stale period (a
// laptop suspended, a share that hung) finds its lock taken over by another, which
// saved meanwhile: it replaces and removes nothing more, and says so.
TEST_F(Stammdatensperren, WerSeineSperreVerlorHatVeraendertNichtsMehr) {
  struct Fall {
    const char* was;
    std::function<void(const QString& pfad)> ändern;
  } fälle[] = {
      {"a write through the file channel",
       [](const QString& pfad) {
         Alle_Zeilen_schreiben(pfad, {QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("eigen")});
       }},
      {"a whole-file write of bytes",
       [](const QString& pfad) {
         EXPECT_FALSE(Datei_sicher_schreiben(
             pfad, kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("eigen")})));
       }},
      {"a removal", [](const QString& pfad) { Löschen(pfad); }},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.was);
    auto zeuge = std::make_unique<Sperrzeuge>();
    Sperrzeuge& z = *zeuge;
    dialoge::setzeDienst(std::move(zeuge));
    Schaltflaechentabelle();
    const Dateistempel gelesen = gKonfigdatenStempel;
    Stammdatenstand stand;
    stand.dazu(QStringLiteral("Feiertage.dat"));
    const QString konfig = gDatenordner + QStringLiteral("Konfigdaten.dat");
    const QByteArray konfigVorher = lesen(konfig);
    const auto ergebnis = stand.schreiben(Stammschreibung::Konfiguration, [&] {
      // Meanwhile the other workstation took the lock over and saved.
      schreiben(sperre(), kFremdeSperre);
      fremd_schreiben();
      f.ändern(datei());
      // Nor anything after: the configuration, whose lock is still this program's.
      Alle_Zeilen_schreiben(konfig, {QStringLiteral("[Velkora]")});
      gKonfigdatenStempel = Dateistempel_von(konfig);
    });
    EXPECT_EQ(ergebnis.ausgang, Stammdatenausgang::Übernommen);
    EXPECT_EQ(dekodierteZeilen(datei()).value(2), u"fremd") << "the other's save stays";
    EXPECT_EQ(lesen(konfig), konfigVorher);
    EXPECT_EQ(gKonfigdatenStempel, gelesen) << "the next check reads the files anew";
    EXPECT_EQ(z.texte(), std::vector<QString>{Stammdatensperre_übernommen_Meldung(QStringLiteral("Feiertage.dat"))});
    EXPECT_EQ(z.unterSperre, std::vector<bool>{false});
    EXPECT_EQ(lesen(sperre()), kFremdeSperre) << "the other's lock stands";
    EXPECT_TRUE(Dateiliste(gDatenordner, QStringLiteral("*.vktmp")).isEmpty()) << "no temporary file is left";
    QFile::remove(sperre());
    schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("alt")}));
  }
}

// A lock left behind at another workstation is watched from the first look: a dialog
// that opened on the file takes it over at its OK once it stood unchanged for the stale
// period; without that look the first OK is refused with the lock's message and keeps
// what was typed, and a later one within the same program takes it over.
TEST_F(Stammdatensperren, EineVerlasseneSperreWirdAbDemErstenBlickBeobachtet) {
  for (const bool dialogSah : {true, false}) {
    SCOPED_TRACE(dialogSah ? "seen when the dialog opened" : "first seen at the OK");
    skript = &dialoge::skript();
    Zeit_setzen(datei(), -60);
    if (dialogSah) schreiben(sperre(), kFremdeSperre);
    Stammdatenstand stand;
    stand.dazu(QStringLiteral("Feiertage.dat"));
    if (!dialogSah) {
      schreiben(sperre(), kFremdeSperre);
      const Stammdatenergebnis erstes =
          stand.schreiben(Stammschreibung::Keine, [] { ADD_FAILURE() << "nothing is written"; });
      EXPECT_TRUE(erstes.gesperrt());
      EXPECT_EQ(skript->texte(), std::vector<QString>{Stammdatensperre_Meldung(QStringLiteral("Feiertage.dat"))});
    }
    uhr.sekunden += kDateisperreVeraltet;
    const double anfang = uhr.sekunden;
    bool lief = false;
    EXPECT_TRUE(stand.schreiben(Stammschreibung::Keine, [&] { lief = true; }));
    EXPECT_TRUE(lief);
    EXPECT_LT(uhr.sekunden - anfang, 1.0) << "taken over without a wait";
    EXPECT_FALSE(QFile::exists(sperre()));
  }
}

}  // namespace
