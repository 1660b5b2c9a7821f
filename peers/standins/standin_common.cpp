#include "standin_common.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

// Messages from info level upward are shown by default.
Q_LOGGING_CATEGORY(lcStandin, "velmar.standin", QtInfoMsg)

QStringList commandLineArgs(int argc, char *argv[])
{
    QStringList args;
    // Skips argv[0], the program's own path.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void recordEntry(const QJsonObject &entry)
{
    const QString path = qEnvironmentVariable("VELMAR_STANDIN_RECORD");
    if (path.isEmpty())
        return;
    QFile file(path);
    // Unbuffered append: the whole line goes out in one write, so stand-ins running at the same
    // time never interleave within a line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qCWarning(lcStandin) << "cannot open record file" << path << file.errorString();
        return;
    }
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    if (file.write(line) != line.size())
        qCWarning(lcStandin) << "cannot write record file" << path << file.errorString();
}

void recordInvocation(const QString &program, const QStringList &args)
{
    recordEntry(
        {{QStringLiteral("program"), program}, {QStringLiteral("args"), QJsonArray::fromStringList(args)}});
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // An unset, unparsable or negative value gives the fallback; 0 is accepted.
    return ok && value >= 0 ? value : fallback;
}

bool handOverRequested()
{
    // An unset variable is empty, not "0", so hand-over is on unless the variable is exactly "0".
    return qEnvironmentVariable("VELMAR_STANDIN_REAL") != QLatin1String("0");
}

QString findInPath(const QStringList &names)
{
    // The first name found wins, so the order of names is the order of preference.
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

static QString pidFilePath()
{
    const QString folder = qEnvironmentVariable("VELMAR_STANDIN_PID_DIR");
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/standin-") + QString::number(QCoreApplication::applicationPid());
}

void notePid(qint64 pid)
{
    const QString path = pidFilePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write(QByteArray::number(pid) + '\n') < 0)
        qCWarning(lcStandin) << "cannot note a process id in" << path << file.errorString();
}

void forgetPids()
{
    const QString path = pidFilePath();
    if (!path.isEmpty())
        QFile::remove(path);
}
