#pragma once
// A second workstation as a real process: the month writer's helper program
// (tests/store/helfer/Monatsdatei_helfer.cpp) on this test's data folder, started,
// waited for until it is ready, and waited for to its end.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <fstream>
#include <memory>
#include <string>

#include "startup/Start.h"

// Whether the process `pid` is stopped (SIGSTOP, or stopped by a tracer), by its state
// in /proc (read as a stream: the file's size says 0).
inline bool Angehalten(qint64 pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string z;
  std::getline(f, z);
  const size_t klammer = z.rfind(')');
  return klammer != std::string::npos && z.size() > klammer + 2 && (z[klammer + 2] == 'T' || z[klammer + 2] == 't');
}

inline QString Bin(const char* name) { return QStringLiteral(VELKORA_BIN_DIR "/") + QString::fromLatin1(name); }

// How a helper process ended, with what it printed.
struct Ergebnis {
  int code = -1;
  bool normal = false;
  QString aus, fehler;
};

// The helper on gDatenordner with the arguments after the folder; `umgebung` adds
// "NAME=value" entries to this process's environment.
inline std::unique_ptr<QProcess> Helfer_starten(const QStringList& argumente, const QStringList& umgebung = {}) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& e : umgebung) env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
  p->setProcessEnvironment(env);
  p->setProgram(Bin("velkora_monatsdatei_helfer"));
  p->setArguments(QStringList{gDatenordner} + argumente);
  p->start();
  EXPECT_TRUE(p->waitForStarted(10000));
  return p;
}

// Waits for the helper's "bereit" line.
inline void Helfer_bereit(QProcess& p) {
  ASSERT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().constData();
  ASSERT_EQ(p.readLine(), QByteArray("bereit\n"));
}

// Waits at most `ms` for the helper's end.
inline Ergebnis Helfer_abwarten(QProcess& p, int ms) {
  Ergebnis e;
  EXPECT_TRUE(p.waitForFinished(ms));
  e.normal = p.exitStatus() == QProcess::NormalExit;
  e.code = p.exitCode();
  e.aus = QString::fromUtf8(p.readAllStandardOutput());
  e.fehler = QString::fromUtf8(p.readAllStandardError());
  return e;
}

// The helper program `programm` run with the fault module, which kills it instead of
// its n-th file change. Whether it ran to its end (then with nothing reported).
inline bool Getoeteter_Helfer(const char* programm, const QStringList& argumente, int n) {
  QProcess p;
  QStringList env = QProcess::systemEnvironment();
  env << QStringLiteral("LD_PRELOAD=") + Bin("velkora_stoerungen.so") << QStringLiteral("VELKORA_TOT_NACH=%1").arg(n);
  p.setEnvironment(env);
  p.start(Bin(programm), argumente);
  EXPECT_TRUE(p.waitForFinished(60000));
  const bool vollständig = p.exitStatus() == QProcess::NormalExit;
  if (vollständig) {
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  }
  return vollständig;
}
