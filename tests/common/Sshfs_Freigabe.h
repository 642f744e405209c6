#pragma once
// A folder of this machine served as a share: a local SSH server gives it out, and sshfs
// mounts it as often as a test needs, each mount standing for one workstation's client
// (with sshfs's caching as the test asks for). Needs root, FUSE, sshfs and the SSH
// server; what is missing is named, for the test to skip with.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

// Runs a program to its end: its exit code (-1 when it did not start or end normally),
// what it printed into *ausgabe.
inline int Ausführen(const QString& programm, const QStringList& argumente, QString* ausgabe = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programm, argumente);
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return -1;
  if (ausgabe) *ausgabe = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class Sshfs_Freigabe {
 public:
  Sshfs_Freigabe() = default;
  Sshfs_Freigabe(const Sshfs_Freigabe&) = delete;
  Sshfs_Freigabe& operator=(const Sshfs_Freigabe&) = delete;
  // Unmounts every mount and stops the server.
  ~Sshfs_Freigabe() {
    for (const QString& punkt : mEingehängt)
      Ausführen(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), punkt});
    if (mServer.state() != QProcess::NotRunning) {
      mServer.kill();
      mServer.waitForFinished(5000);
    }
  }

  // Serves the folder `freigabe` (a slash after it), the server's keys and settings in
  // the folder `arbeit` (a slash after it): empty when it runs, else why it cannot (a
  // missing piece of the machine; a failure of what is there fails the test as well).
  QString starten(const QString& freigabe, const QString& arbeit) {
    if (::geteuid() != 0) return QStringLiteral("needs root (FUSE mounts)");
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) return QStringLiteral("no /dev/fuse");
    for (const char* p : {"sshfs", "ssh-keygen", "fusermount3"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
        return QString::fromLatin1(p) + QStringLiteral(" is not installed (tools/setup.sh test installs it)");
    const QString sshd =
        QStandardPaths::findExecutable(QStringLiteral("sshd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (sshd.isEmpty()) return QStringLiteral("no SSH server (openssh-server)");
    mFreigabe = freigabe;
    mArbeit = arbeit;
    QDir().mkpath(QStringLiteral("/run/sshd"));
    for (const char* schlüssel : {"rechner", "schluessel"})
      if (Ausführen(QStringLiteral("ssh-keygen"),
                    {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                     QString(), QStringLiteral("-f"), arbeit + QString::fromLatin1(schlüssel)}) != 0)
        return Fehlschlag(QStringLiteral("ssh-keygen failed"));
    if (!QFile::copy(arbeit + QStringLiteral("schluessel.pub"), arbeit + QStringLiteral("zugelassen")))
      return Fehlschlag(QStringLiteral("no key"));
    mPort = Freier_Port();
    if (mPort <= 0) return Fehlschlag(QStringLiteral("no free port"));
    QFile einstellungen(arbeit + QStringLiteral("sshd_config"));
    if (!einstellungen.open(QIODevice::WriteOnly))
      return Fehlschlag(QStringLiteral("cannot write the server's settings"));
    einstellungen.write(
        QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2rechner\nAuthorizedKeysFile %2zugelassen\n"
                       "PasswordAuthentication no\nKbdInteractiveAuthentication no\nPermitRootLogin yes\n"
                       "StrictModes no\nUsePAM no\nPidFile none\nLogLevel ERROR\n"
                       "Subsystem sftp internal-sftp\n")
            .arg(mPort)
            .arg(arbeit)
            .toUtf8());
    einstellungen.close();
    mServer.start(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                         arbeit + QStringLiteral("sshd_config")});
    if (!mServer.waitForStarted(10000)) return Fehlschlag(QStringLiteral("the SSH server did not start"));
    return {};
  }

  // Mounts the share at the folder `punkt` with sshfs's options `optionen` (empty: its
  // default caching); the mount point with a slash after it, or empty with what sshfs
  // and the server said in `fehler`.
  QString einhängen(const QString& punkt, const QStringList& optionen, QString& fehler) {
    QDir().mkpath(punkt);
    QStringList argumente = {
        QStringLiteral("-p"), QString::number(mPort),
        QStringLiteral("-o"), QStringLiteral("IdentityFile=") + mArbeit + QStringLiteral("schluessel"),
        QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
        QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
        QStringLiteral("-o"), QStringLiteral("BatchMode=yes")};
    if (!optionen.isEmpty()) argumente << QStringLiteral("-o") << optionen.join(u',');
    argumente << QStringLiteral("root@127.0.0.1:") + mFreigabe << punkt;
    int code = -1;
    for (int versuch = 0; versuch < 50 && code != 0; ++versuch) {
      if (versuch > 0) QThread::msleep(100);
      code = Ausführen(QStringLiteral("sshfs"), argumente, &fehler);
    }
    if (code != 0) {
      fehler += QString::fromUtf8(mServer.readAll());
      return {};
    }
    mEingehängt << punkt;
    return punkt + u'/';
  }

 private:
  static QString Fehlschlag(const QString& was) {
    ADD_FAILURE() << qPrintable(was);
    return was;
  }

  static int Freier_Port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }

  QString mFreigabe, mArbeit;
  int mPort = 0;
  QStringList mEingehängt;
  QProcess mServer;
};
