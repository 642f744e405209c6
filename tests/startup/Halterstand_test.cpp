// Whether what another process left (a lock, a temporary file, a step's record) may go
// at once: one answer for all three, read from what each carries. A process id tells
// something only on the same host, boot and process namespace; everything else is left
// to the watch over the stale period.
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "common/Testumgebung.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"

namespace {

const QByteArray kNamensraum = QByteArrayLiteral("pid:[4026531836]");
const QByteArray kKern = QByteArrayLiteral("7c1d2a9e-0b3f-4f57-9d0e-3a4b5c6d7e8f/") + kNamensraum;
const QByteArray kAndererNamensraum = QByteArrayLiteral("7c1d2a9e-0b3f-4f57-9d0e-3a4b5c6d7e8f/pid:[4026532999]");
const QByteArray kAndererStart = QByteArrayLiteral("0d9e8f7a-6b5c-4d3e-2f1a-0b9c8d7e6f5a/") + kNamensraum;
const QByteArray kOhneStart = QByteArrayLiteral("/") + kNamensraum;

// The three forms: a lock's content, a holder's identity in a step's record, and a
// temporary file's name.
Halterstand Als_Sperre(const Halterkennung& h, const Halterkennung& eigen) {
  const std::optional<Halterkennung> k =
      Halterkennung_lesen(h.rechner + '|' + h.kern + '|' + QByteArray::number(h.pid) + QByteArrayLiteral("|x7f3k"));
  return k ? Halter_einschätzen(*k, eigen, true) : Halterstand::Unbestimmt;
}
Halterstand Als_Halter(const Halterkennung& h, const Halterkennung& eigen) {
  const std::optional<Halterkennung> k =
      Halterkennung_lesen(h.rechner + '|' + h.kern + '|' + QByteArray::number(h.pid));
  return k ? Halter_einschätzen(*k, eigen, false) : Halterstand::Unbestimmt;
}
Halterstand Als_Zwischenname(const Halterkennung& h, const Halterkennung& eigen) {
  const QString name = QStringLiteral("~2603 260310 Data.dat.") + QString::fromUtf8(h.rechner) + u'.' +
                       QString::number(h.pid) + u'.' + Rechnerkern_Zeichen(h.kern) + QStringLiteral(".1x2y3.vktmp");
  const std::optional<Halterkennung> k = Zwischendatei_Halter(name, eigen);
  return k ? Halter_einschätzen(*k, eigen, false) : Halterstand::Unbestimmt;
}

const char* Text(Halterstand s) {
  return s == Halterstand::Beendet ? "gone" : s == Halterstand::Lebt ? "alive" : "cannot tell";
}

}  // namespace

TEST(Halterstand, EineAntwortFuerSperreZwischennameUndSchritt) {
  const qint64 tot = Beendeter_Prozess();
  const qint64 lebt = ::getppid();
  const qint64 selbst = ::getpid();
  using enum Halterstand;
  struct Fall {
    const char* fall;
    Halterkennung halter, eigen;
    Halterstand sperre, schritt, zwischen;
  };
  const Fall fälle[] = {
      {"same kernel, its process gone", {"ws1", kKern, tot}, {"ws1", kKern, selbst}, Beendet, Beendet, Beendet},
      {"same kernel, its process alive", {"ws1", kKern, lebt}, {"ws1", kKern, selbst}, Lebt, Lebt, Lebt},
      {"another process namespace",
       {"ws1", kAndererNamensraum, tot},
       {"ws1", kKern, selbst},
       Unbestimmt,
       Unbestimmt,
       Unbestimmt},
      {"another boot", {"ws1", kAndererStart, tot}, {"ws1", kKern, selbst}, Unbestimmt, Unbestimmt, Unbestimmt},
      {"another host, the same kernel text",
       {"ws2", kKern, tot},
       {"ws1", kKern, selbst},
       Unbestimmt,
       Unbestimmt,
       Unbestimmt},
      // Machines whose boot id cannot be read carry the same namespace constant.
      {"no boot id on either side, two hosts",
       {"ws2", kOhneStart, tot},
       {"ws1", kOhneStart, selbst},
       Unbestimmt,
       Unbestimmt,
       Unbestimmt},
      {"no boot id on either side, one host",
       {"ws1", kOhneStart, tot},
       {"ws1", kOhneStart, selbst},
       Unbestimmt,
       Unbestimmt,
       Unbestimmt},
      {"no boot id here", {"ws1", kKern, tot}, {"ws1", kOhneStart, selbst}, Unbestimmt, Unbestimmt, Unbestimmt},
      {"no boot id there", {"ws1", kOhneStart, tot}, {"ws1", kKern, selbst}, Unbestimmt, Unbestimmt, Unbestimmt},
      // A lock with this process's id that this process does not hold was left by an
      // earlier run with the same id; a record or a temporary name with it is its own.
      {"this process's own id", {"ws1", kKern, selbst}, {"ws1", kKern, selbst}, Beendet, Lebt, Lebt},
  };
  for (const Fall& f : fälle) {
    SCOPED_TRACE(f.fall);
    EXPECT_STREQ(Text(Als_Sperre(f.halter, f.eigen)), Text(f.sperre)) << "lock";
    EXPECT_STREQ(Text(Als_Halter(f.halter, f.eigen)), Text(f.schritt)) << "record";
    EXPECT_STREQ(Text(Als_Zwischenname(f.halter, f.eigen)), Text(f.zwischen)) << "temporary name";
  }
}

// What this program writes is read with this machine's own identity: a holder of this
// kernel that is gone is known gone in each form.
TEST(Halterstand, DieEigenenFormenDiesesRechners) {
  if (Rechnerkern().startsWith('/')) GTEST_SKIP() << "this machine's boot id cannot be read";
  const qint64 tot = Beendeter_Prozess();
  EXPECT_EQ(Dateisperre_Halterstand(Dateisperre_Kennung(tot)), Halterstand::Beendet);
  EXPECT_EQ(Dateisperre_Halterstand(Dateisperre_Halter(tot)), Halterstand::Beendet);
  EXPECT_EQ(Dateisperre_Halterstand(Dateisperre_Kennung(::getpid())), Halterstand::Beendet);
  EXPECT_EQ(Dateisperre_Halterstand(Dateisperre_Halter(::getpid())), Halterstand::Lebt);
  QString name = QFileInfo(Eigener_Zwischenname(QStringLiteral("/tmp/a.dat"))).fileName();
  EXPECT_EQ(Zwischendatei_Halterstand(name), Halterstand::Lebt);
  const QString teil = Eigener_Zwischenteil();
  name.replace(teil, teil.section(u'.', 0, 0) + u'.' + QString::number(tot) + u'.' + teil.section(u'.', 2));
  EXPECT_EQ(Zwischendatei_Halterstand(name), Halterstand::Beendet) << qPrintable(name);
}
