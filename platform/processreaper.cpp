/*
 * Finds the calling user's processes by the executable path the system reports, and sends SIGTERM
 * to each one whose path passes through a folder named bundleName. Linux walks /proc, reads the
 * status file for the user ids and the exe link for the path, and signals through a process handle
 * when the kernel offers one. macOS asks libproc for the same facts, and other systems end
 * nothing. endBundleProcesses logs every id that endMatching reports.
 */
#include "platform/processreaper.h"

#include "app/logging.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <QDir>
#include <QFile>

#include <climits>
#include <sys/syscall.h>
#elif defined(Q_OS_MACOS)
#include <QVector>

#include <libproc.h>
#endif

bool liesInBundle(const QString &executablePath, const QString &bundleName)
{
    const QStringList pieces = executablePath.split(QLatin1Char('/'));
    // The bound i + 1 < size skips the last piece, the file name: "/a/X11.app" with bundle
    // "X11.app" gives false, while "/a/X11.app/X11" gives true.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces.at(i) == bundleName)
            return true;
    }
    return false;
}

namespace {

#ifdef Q_OS_LINUX

// The real and the effective user of a process, from its status file; false when it is gone.
bool processUsers(const QString &procDir, uid_t *real, uid_t *effective)
{
    QFile status(procDir + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Uid:"))
            continue;
        // The Uid line holds four ids (real, effective, saved, filesystem). Only the first two are
        // used, and both must parse.
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool realOk = false;
        bool effectiveOk = false;
        if (ids.size() < 2)
            return false;
        *real = uid_t(ids.at(0).toUInt(&realOk));
        *effective = uid_t(ids.at(1).toUInt(&effectiveOk));
        return realOk && effectiveOk;
    }
    return false;
}

QString processExecutable(const QString &procDir)
{
    char target[PATH_MAX];
    const ssize_t length
        = ::readlink(QFile::encodeName(procDir + QStringLiteral("/exe")).constData(), target, sizeof target);
    // readlink does not end the text with a zero, so the length it returns bounds the copy. A
    // failed or empty read gives an empty path, which matches no bundle.
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

// A handle that keeps naming the process it was opened for, so that a process id taken over by a
// new process between the checks and the signal is never signalled; -1 where the kernel has none.
int openProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid)
    errno = ENOSYS;
    return -1;
#endif
}

bool terminate(pid_t pid, int handle)
{
#ifdef SYS_pidfd_send_signal
    if (handle >= 0)
        return ::syscall(SYS_pidfd_send_signal, handle, SIGTERM, nullptr, 0) == 0;
#else
    Q_UNUSED(handle)
#endif
    return ::kill(pid, SIGTERM) == 0;
}

QList<qint64> endMatching(const QString &bundleName)
{
    QList<qint64> ended;
    const pid_t self = ::getpid();
    const uid_t user = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber || pid <= 1 || pid == self)
            continue;
        const int handle = openProcessHandle(pid);
        // Without pidfd support (ENOSYS) the checks go on with handle -1, and the signal falls
        // back to kill by id.
        if (handle < 0 && errno != ENOSYS)
            continue; // gone already
        const QString procDir = QStringLiteral("/proc/") + entry;
        uid_t real = 0;
        uid_t effective = 0;
        // Both the real and the effective user must be the caller's, so another user's process, or
        // a set-user-id program started by this user, is skipped.
        if (processUsers(procDir, &real, &effective) && real == user && effective == user
            && liesInBundle(processExecutable(procDir), bundleName) && terminate(pid, handle)) {
            ended.append(pid);
        }
        if (handle >= 0)
            ::close(handle);
    }
    return ended;
}

#elif defined(Q_OS_MACOS)

QList<qint64> endMatching(const QString &bundleName)
{
    QList<qint64> ended;
    // The first call sizes the buffer, and 64 spare slots leave room for processes started before
    // the second call. The loop reads no more than the second call reported.
    QVector<pid_t> pids(proc_listallpids(nullptr, 0) + 64);
    const int count = proc_listallpids(pids.data(), int(pids.size() * sizeof(pid_t)));
    const pid_t self = ::getpid();
    const uid_t user = ::getuid();
    for (int i = 0; i < count && i < pids.size(); ++i) {
        const pid_t pid = pids.at(i);
        proc_bsdinfo info;
        char path[PROC_PIDPATHINFO_MAXSIZE];
        if (pid <= 1 || pid == self
            || proc_pidinfo(pid, PROC_PIDTBSDINFO, 0, &info, sizeof info) != int(sizeof info)
            || info.pbi_ruid != user || info.pbi_uid != user || proc_pidpath(pid, path, sizeof path) <= 0)
            continue;
        if (liesInBundle(QString::fromUtf8(path), bundleName) && ::kill(pid, SIGTERM) == 0)
            ended.append(pid);
    }
    return ended;
}

#else

QList<qint64> endMatching(const QString &)
{
    qCWarning(lcPlatform) << "ending processes by their executable is not supported here";
    return {};
}

#endif

} // namespace

QList<qint64> endBundleProcesses(const QString &bundleName)
{
    const QList<qint64> ended = endMatching(bundleName);
    for (const qint64 pid : ended)
        qCInfo(lcPlatform) << "ended process" << pid << "of" << bundleName;
    return ended;
}
