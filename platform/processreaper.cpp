#include "platform/processreaper.h"

#include "app/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct ProcessLine
{
    qint64 pid;
    QString commandLine;
};

QList<ProcessLine> processTable()
{
    QList<ProcessLine> table;
#ifdef Q_OS_LINUX
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray raw = cmdline.readAll();
        raw.replace('\0', ' ');
        table.append({pid, QString::fromLocal8Bit(raw).trimmed()});
    }
#else
    QProcess ps;
    ps.start(QStringLiteral("/bin/ps"), {QStringLiteral("-axo"), QStringLiteral("pid=,command=")});
    if (!ps.waitForFinished(5000))
        return table;
    const QList<QByteArray> lines = ps.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        const int blank = trimmed.indexOf(' ');
        if (blank <= 0)
            continue;
        bool isNumber = false;
        const qint64 pid = trimmed.left(blank).toLongLong(&isNumber);
        if (isNumber)
            table.append({pid, QString::fromLocal8Bit(trimmed.mid(blank + 1))});
    }
#endif
    return table;
}

} // namespace

QList<qint64> endProcessesMatching(const QString &needle)
{
    QList<qint64> ended;
    const qint64 self = QCoreApplication::applicationPid();
    const QList<ProcessLine> table = processTable();
    for (const ProcessLine &process : table) {
        if (process.pid <= 1 || process.pid == self || !process.commandLine.contains(needle))
            continue;
        if (::kill(pid_t(process.pid), SIGTERM) == 0) {
            ended.append(process.pid);
            qCInfo(lcPlatform) << "ended process" << process.pid;
        }
    }
    return ended;
}
