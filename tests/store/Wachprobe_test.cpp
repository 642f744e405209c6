// The fault module's watch (VELKORA_WACHE_PRUEFEN) judges every changing call by the
// program's own guard table, the forms by a folder descriptor included: a change of a
// guarded file that no look at its guard preceded ends the helper process, one right
// after such a look goes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/Testumgebung.h"
#include "startup/Start.h"

namespace {

class Wachprobe : public VelkoraTest {
 protected:
  void SetUp() override {
    VelkoraTest::SetUp();
    ordnerEinrichten();
    QDir().mkpath(gSicherungsordner);
    QDir().mkpath(gLogordner);
  }
  // Runs the probe; its exit code and what it said on stdout and stderr.
  static std::pair<int, QByteArray> sonde(const char* datei, const char* aufruf, const char* sperre) {
    QProcess helfer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELKORA_BIN_DIR "/velkora_stoerungen.so"));
    env.insert(QStringLiteral("VELKORA_WACHE_PRUEFEN"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELKORA_SONDE_DATEI"), QString::fromUtf8(datei));
    env.insert(QStringLiteral("VELKORA_SONDE_AUFRUF"), QString::fromLatin1(aufruf));
    if (sperre) env.insert(QStringLiteral("VELKORA_SONDE_SPERRE"), QString::fromUtf8(sperre));
    helfer.setProcessEnvironment(env);
    helfer.start(QStringLiteral(VELKORA_BIN_DIR "/velkora_monatsdatei_helfer"),
                 {gDatenordner, QStringLiteral("sonde"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("260310")});
    if (!helfer.waitForFinished(30000)) {
      helfer.kill();
      helfer.waitForFinished();
      return {-1, "timed out"};
    }
    return {helfer.exitCode(), helfer.readAllStandardOutput() + helfer.readAllStandardError()};
  }
};

}  // namespace

TEST_F(Wachprobe, JederAenderndeAufrufBrauchtDenBlickAufSeineWache) {
  const struct {
    const char* datei;
    const char* sperre;  // the lock whose look makes the change a guarded one
  } dateien[] = {
      {"2603 260310 Data.dat", "~2603.vklock"},
      {"Backups/260310 101010 T.dat", "Backups/Velkora Sicherung.lock"},
      {"Logs/2603 Velkora.log", "Logs/~2603 Velkora.log.vklock"},
      {"Velkora Jahreswechsel.stand", "Velkora Jahreswechsel.lock"},
      {"ÜStunden 2026.dat", "~2603.vklock"},
  };
  for (const auto& d : dateien) {
    for (const char* aufruf : {"unlinkat", "renameat", "linkat", "chmod", "unlink"}) {
      for (const bool geschaut : {true, false}) {
        SCOPED_TRACE(std::string(d.datei) + " " + aufruf + (geschaut ? " after a look" : " without a look"));
        const QString pfad = gDatenordner + QString::fromUtf8(d.datei);
        const QString ordner = QFileInfo(pfad).absolutePath() + u'/';
        QFile::remove(ordner + QStringLiteral("Sonde.weg"));
        schreiben(ordner + QStringLiteral("Sonde.vktmp"), "sonde\r\n");
        if (std::string_view(aufruf) == "linkat")
          QFile::remove(pfad);
        else
          schreiben(pfad, "alt\r\n");
        const auto [code, ausgabe] = sonde(d.datei, aufruf, geschaut ? d.sperre : nullptr);
        if (geschaut) {
          EXPECT_EQ(code, 0) << ausgabe.constData();
          EXPECT_TRUE(ausgabe.contains("gemacht 0")) << ausgabe.constData();
        } else {
          EXPECT_EQ(code, 86) << ausgabe.constData();
          EXPECT_TRUE(ausgabe.contains("Stoerung: ungefragt " + QFile::encodeName(pfad))) << ausgabe.constData();
          EXPECT_FALSE(ausgabe.contains("gemacht")) << "the change was made";
        }
      }
    }
  }
}
