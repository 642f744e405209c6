// The short lock of a shared file other than a month, and the stamp check written
// under it: what another workstation writes while this one waits for the lock is never
// overwritten, and a lock its holder keeps refuses the write with the message.
#include "store/Stammdatensperre.h"

#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "common/Testumgebung.h"
#include "platform/Uhr.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"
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
        EXPECT_EQ(skript->texte().back(), QString::fromUtf16(kStammdatenGeändert));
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
    bool geschrieben;
  } fälle[] = {
      {"no other workstation", false, false, false, true},
      {"another one writes while this one waits, then lets go", true, true, true, false},
      {"another one holds the lock without writing, then lets go", true, true, false, true},
      {"another one keeps its lock", true, false, false, false},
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
    const bool ok = stand.schreiben(false, false, [&] {
      lief = true;
      EXPECT_TRUE(QFile::exists(sperre())) << "written inside the lock";
      schreiben(datei(), kodiert({QStringLiteral("[Feiertage]"), kKennzeile, QStringLiteral("eigen")}));
    });
    EXPECT_EQ(ok, f.geschrieben);
    EXPECT_EQ(lief, f.geschrieben);
    const QString erwartet = f.geschrieben      ? QStringLiteral("eigen")
                             : f.fremdSchreiben ? QStringLiteral("fremd")
                                                : QStringLiteral("alt");
    EXPECT_EQ(dekodierteZeilen(datei()).value(2), erwartet);
    if (f.geschrieben) {
      EXPECT_TRUE(skript->texte().empty());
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
  // A table of buttons the configuration can hold: every list as long as the captions.
  const qsizetype n = gSFTexte.size();
  gSFTextfarben = QList<qint32>(n, 0);
  gSFHintergrundfarben = QList<qint32>(n, 0xFFFFFF);
  gSFNurAdmins = QList<int>(n, 0);
  gSFVerbergen = QList<int>(n, 0);
  gSFKennbuchstaben = QStringList(n, QStringLiteral("U"));
  Konfigdaten_schreiben();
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

}  // namespace
