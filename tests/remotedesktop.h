#pragma once

// A real remote desktop on this machine, for the end-to-end test and the session benchmark:
// virtual X displays (Xvfb), FreeRDP's shadow server serving one of them on a loopback port, and
// a look at the windows of a display. Every process is started and ended by its own id.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RemoteDesktop {

// The programs a real session needs, by name; empty when all are installed.
inline QStringList missingPrograms()
{
    QStringList missing;
    for (const char *name : {"Xvfb", "xfreerdp", "freerdp-shadow-cli", "xwininfo", "stdbuf"}) {
        if (QStandardPaths::findExecutable(QLatin1String(name)).isEmpty())
            missing << QLatin1String(name);
    }
    return missing;
}

// A display number nobody holds (no lock file, no socket), from VELMAR_TEST_DISPLAYS ("81-89" by
// default), other than those in taken; -1 when there is none.
inline int freeDisplay(const QList<int> &taken = {})
{
    const QString range = qEnvironmentVariable("VELMAR_TEST_DISPLAYS", QStringLiteral("81-89"));
    const int first = range.section(QLatin1Char('-'), 0, 0).toInt();
    const int last = range.section(QLatin1Char('-'), 1, 1).toInt();
    for (int n = first; n > 0 && n <= last; ++n) {
        if (!taken.contains(n) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return n;
    }
    return -1;
}

// A loopback port that was free a moment ago.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool portAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(500);
}

// An Xvfb display. Started with fork and exec rather than QProcess, so that it can run before
// the application object exists (the test's own windows go to it).
class VirtualDisplay
{
public:
    ~VirtualDisplay() { stop(); }

    bool start(int number, const QString &geometry)
    {
        const QByteArray name = ':' + QByteArray::number(number);
        const QByteArray screen = geometry.toLatin1() + "x24";
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0) {
#ifdef Q_OS_LINUX
            // A test that dies without stopping its display (a sanitizer report ends it at once)
            // must not leave Xvfb behind, holding the test runner's output open until its time-out.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
            execlp("Xvfb", "Xvfb", name.constData(), "-screen", "0", screen.constData(), "-nolisten", "tcp",
                "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        pid = child;
        display = number;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (QFile::exists(socket))
                return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return false;
            }
            QThread::msleep(20);
        }
        stop();
        return false;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

    QString name() const { return QStringLiteral(":%1").arg(display); }
    int number() const { return display; }
    bool running() const { return pid > 0; }

private:
    pid_t pid = 0;
    int display = 0;
};

// FreeRDP's shadow server for one display, without authentication (no system account), on a
// loopback port. Its certificate lives in home.
class ShadowServer
{
public:
    ~ShadowServer() { stop(); }

    bool start(const QString &display, quint16 port, const QString &home)
    {
        QDir().mkpath(home);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(home + QStringLiteral("/shadow.log"));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("freerdp-shadow-cli"),
            {QStringLiteral("/bind-address:127.0.0.1"), QStringLiteral("/port:%1").arg(port),
                QStringLiteral("-auth")});
        if (!process.waitForStarted(10000))
            return false;
        // It makes its certificate first, which takes a moment on a slow machine.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
            if (portAnswers(port))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    qint64 processId() const { return process.processId(); }

private:
    QProcess process;
};

// Ids of the viewable windows of display whose name contains name.
inline QStringList visibleWindows(const QString &display, const QString &name)
{
    const auto run = [&display](const QStringList &args) {
        QProcess xwininfo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        xwininfo.setProcessEnvironment(env);
        xwininfo.start(QStringLiteral("xwininfo"), args);
        xwininfo.waitForFinished(10000);
        return QString::fromUtf8(xwininfo.readAllStandardOutput());
    };
    QStringList ids;
    const QStringList lines
        = run({QStringLiteral("-root"), QStringLiteral("-tree")}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("0x")) || !trimmed.contains(QLatin1Char('"') + name))
            continue;
        const QString id = trimmed.section(QLatin1Char(' '), 0, 0);
        if (run({QStringLiteral("-id"), id}).contains(QLatin1String("Map State: IsViewable")))
            ids << id;
    }
    return ids;
}

// The processes the stand-ins noted in their id folder (VELMAR_STANDIN_PID_DIR).
inline QList<qint64> standinPids(const QString &folder)
{
    QList<qint64> pids;
    const QStringList files = QDir(folder).entryList({QStringLiteral("standin-*")}, QDir::Files);
    for (const QString &name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.toLongLong() > 0)
                pids << line.toLongLong();
        }
    }
    return pids;
}

// Ends what the stand-ins left running, each by its id, and forgets them.
inline void endStandins(const QString &folder)
{
    for (const qint64 pid : standinPids(folder))
        kill(pid_t(pid), SIGTERM);
    const QStringList files = QDir(folder).entryList({QStringLiteral("standin-*")}, QDir::Files);
    for (const QString &name : files)
        QFile::remove(QDir(folder).filePath(name));
}

} // namespace RemoteDesktop
