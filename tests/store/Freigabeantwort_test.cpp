// A share that answers the rename putting a rewritten month in place with an error:
// for a moment (a client that still knows the old version as open here while another
// workstation removed it, a busy or stale connection) the save goes through without a
// word; for good, the program ends with the file-access message and leaves the month as
// it was. Played with the month writer's helper process and the fault module.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <ostream>

#include "common/Helferprozess.h"
#include "common/Testumgebung.h"
#include "startup/Dateizugriff.h"
#include "startup/Start.h"

namespace {

// The codes the helper writes for its save j (as in the helper).
QString Codes(int j) {
  QString s = QStringLiteral("1");
  for (int v = j; v > 0; v /= 5) s += QChar(u'1' + v % 5);
  return s.leftJustified(31, u' ');
}

struct Antwort {
  const char* name;
  int fehler;            // the errno of the rename
  int anzahl;            // how many renames fail; 0: every one
  int nummer;            // the run-time error that ends the program; 0: the save goes through
  bool nochmals = true;  // a passing answer, tried again
};

void PrintTo(const Antwort& a, std::ostream* os) { *os << a.name; }

class Freigabeantwort : public VelkoraTest, public ::testing::WithParamInterface<Antwort> {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
  }
  static QString version(const QString& tag) { return gDatenordner + QStringLiteral("2603 ") + tag + " Data.dat"; }
};

TEST_P(Freigabeantwort, ErsetzenDerMonatsdatei) {
  const Antwort& a = GetParam();
  // Yesterday's version: today's save writes the month afresh under today's date, and
  // so renames its temporary file onto the month file.
  schreiben(version(QStringLiteral("260310")),
            kodiert({QStringLiteral("[2603]"), QStringLiteral("Kennung"), QStringLiteral("NoEx:NoEx"),
                     QStringLiteral("A:w0u1:") + tage(QStringLiteral("2"))}));
  const QByteArray vorher = lesen(version(QStringLiteral("260310")));
  auto p = Helfer_starten({QStringLiteral("anhaengen"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("260311")},
                          {QStringLiteral("LD_PRELOAD=") + Bin("velkora_stoerungen.so"),
                           QStringLiteral("VELKORA_ERSETZEN_FEHLER=%1").arg(a.fehler),
                           QStringLiteral("VELKORA_ERSETZEN_ANZAHL=%1").arg(a.anzahl)});
  const Ergebnis e = Helfer_abwarten(*p, 60000);
  EXPECT_TRUE(e.normal);
  const qsizetype gestört = e.fehler.count(QStringLiteral("Stoerung: ersetzen %1\n").arg(a.fehler));
  EXPECT_FALSE(QFile::exists(gDatenordner + QStringLiteral("~2603.vklock")));
  EXPECT_TRUE(QDir(gDatenordner).entryList({QStringLiteral("*.vktmp")}, QDir::Files | QDir::Hidden).isEmpty())
      << "a temporary file was left behind";
  if (a.nummer == 0) {
    // Tried again, and nothing said: no message, the line in today's version, the
    // old one gone.
    EXPECT_EQ(gestört, a.anzahl) << qPrintable(e.fehler);
    EXPECT_EQ(e.code, 0) << qPrintable(e.fehler);
    EXPECT_FALSE(QFile::exists(version(QStringLiteral("260310"))));
    const QStringList zeilen = dekodierteZeilen(version(QStringLiteral("260311")));
    EXPECT_EQ(zeilen.value(0), QStringLiteral("[2603]"));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("A:w0u0:") + Codes(0))) << qPrintable(zeilen.join(u'|'));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("A:w0u1:") + tage(QStringLiteral("2"))))
        << qPrintable(zeilen.join(u'|'));
  } else {
    // A passing answer is tried again before it counts, any other is not; then the
    // file-access message with the cause, and the month as it was.
    if (a.nochmals)
      EXPECT_GT(gestört, 1) << qPrintable(e.fehler);
    else
      EXPECT_EQ(gestört, 1) << qPrintable(e.fehler);
    EXPECT_EQ(e.code, 5) << "a fatal stop with the file-access message: " << qPrintable(e.fehler);
    EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Stoerung: ersetzen"))) << qPrintable(e.fehler);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("Es ist ein Fehler beim Dateizugriff aufgetreten.")))
        << qPrintable(e.fehler);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("Fehler %1: ").arg(a.nummer))) << qPrintable(e.fehler);
    EXPECT_FALSE(e.fehler.contains(QStringLiteral("anderen Arbeitsplatz"))) << qPrintable(e.fehler);
    EXPECT_EQ(lesen(version(QStringLiteral("260310"))), vorher);
    EXPECT_FALSE(QFile::exists(version(QStringLiteral("260311"))));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Antworten, Freigabeantwort,
    ::testing::Values(Antwort{"NichtDaEinmal", ENOENT, 1, 0}, Antwort{"NichtDaDreimal", ENOENT, 3, 0},
                      Antwort{"BelegtEinmal", EBUSY, 1, 0}, Antwort{"VeraltetEinmal", ESTALE, 1, 0},
                      Antwort{"EAFehlerEinmal", EIO, 1, 0}, Antwort{"NichtDaImmer", ENOENT, 0, 75},
                      Antwort{"BelegtImmer", EBUSY, 0, 75}, Antwort{"KeineRechte", EACCES, 0, 70, false}),
    [](const ::testing::TestParamInfo<Antwort>& i) { return std::string(i.param.name); });

}  // namespace
