/*
 * Decides where the client keeps its shared files. checkSharedFolder names the per-user folder
 * and, except on macOS, opens it without following links, creates it when missing, and requires
 * the caller's effective user as owner with no group or other rights. When that check reports a
 * problem, sharedFolderPath falls back to a single private temporary folder for the run and warns
 * once for each refused folder.
 */
#include "platform/sharedfolder.h"

#include "app/logging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifndef Q_OS_MACOS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef Q_OS_MACOS
// Opens the folder itself, never what a link at its place points to, so that the checks and the
// change of rights apply to the very folder that is looked at.
static SharedFolderProblem checkFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing folder is created; mkpath may make its parents as well, and the folder is
    // then opened again under the same rules.
    if (fd < 0 && errno == ENOENT) {
        if (!QDir().mkpath(folder))
            return SharedFolderProblem::CannotCreate;
        fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        struct stat link;
        if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return SharedFolderProblem::Link;
        // A link at the path makes the O_NOFOLLOW open fail, so lstat tells that case apart. A
        // file in the way of O_DIRECTORY gives ENOTDIR.
        return errno == ENOTDIR ? SharedFolderProblem::NotAFolder : SharedFolderProblem::CannotCreate;
    }
    struct stat info;
    SharedFolderProblem problem = SharedFolderProblem::None;
    if (::fstat(fd, &info) != 0) {
        problem = SharedFolderProblem::CannotCreate;
    } else if (info.st_uid != ::geteuid()) {
        problem = SharedFolderProblem::OtherOwner;
    } else if ((info.st_mode & 07077) != 0) {
        qCInfo(lcPlatform) << "making the shared folder owner-only:" << folder;
        if (::fchmod(fd, 0700) != 0)
            problem = SharedFolderProblem::CannotCreate;
    }
    ::close(fd);
    return problem;
}
#endif

SharedFolderState checkSharedFolder()
{
    SharedFolderState state;
#ifdef Q_OS_MACOS
    state.folder = QStringLiteral("/Users/Shared/");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QStringLiteral("/velmar/Shared");
    state.folder = folder + QLatin1Char('/');
    state.problem = checkFolder(folder);
#endif
    return state;
}

QString sharedFolderPath()
{
    const SharedFolderState state = checkSharedFolder();
    if (state.problem == SharedFolderProblem::None)
        return state.folder;

    static QString lastRefused;
    if (lastRefused != state.folder) {
        lastRefused = state.folder;
        // Indexed by the enum's value, so its order must follow SharedFolderProblem: None,
        // CannotCreate, NotAFolder, Link, OtherOwner.
        static const char *const why[]
            = {"", "cannot be created", "is not a folder", "is a link", "belongs to another user"};
        qCWarning(lcPlatform).nospace() << "not using the shared folder " << state.folder << ": it "
                                        << why[int(state.problem)] << "; this run keeps its files apart";
    }
    // Made on the first refusal and kept for the rest of the run, so every later call returns the
    // same folder.
    static QTemporaryDir privateFolder(QDir::tempPath() + QStringLiteral("/velmar-XXXXXX"));
    if (!privateFolder.isValid()) {
        // Nothing can be created below a device file: every write fails, every read finds nothing.
        qCWarning(lcPlatform) << "no private folder either:" << privateFolder.errorString();
        return QStringLiteral("/dev/null/");
    }
    return privateFolder.path() + QLatin1Char('/');
}

QString sharedFilePath(const QString &name)
{
    return sharedFolderPath() + name;
}
