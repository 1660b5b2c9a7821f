#include "platform/processstarter.h"

#include <QFile>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

qint64 startSessionProgram(const QString &program, const QStringList &arguments, QString *error)
{
    const QByteArray path = QFile::encodeName(program);
    QList<QByteArray> encoded {path};
    for (const QString &argument : arguments)
        encoded << argument.toLocal8Bit();
    QVector<char *> argv;
    for (QByteArray &argument : encoded)
        argv << argument.data();
    argv << nullptr;

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    // Its own session: a terminal the client was started from does not take the session with it.
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    // Signals the client ignores (a broken pipe) are the program's own business again.
    sigaddset(&signalSet, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);

    pid_t pid = 0;
    const int result = posix_spawn(&pid, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        *error = QString::fromLocal8Bit(std::strerror(result));
        return 0;
    }
    // The program is the client's child: a thread waits for its end, so that it leaves no zombie.
    // The thread holds nothing of the client's and ends with the program or with the client.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }).detach();
    return pid;
}
