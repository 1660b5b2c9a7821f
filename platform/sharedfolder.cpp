#include "platform/sharedfolder.h"

#include "app/logging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString sharedFolderPath()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/Users/Shared/");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QStringLiteral("/velmar/Shared");
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            qCWarning(lcPlatform) << "cannot create the shared folder" << folder;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder + QLatin1Char('/');
#endif
}

QString sharedFilePath(const QString &name)
{
    return sharedFolderPath() + name;
}
