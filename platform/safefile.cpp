#include "platform/safefile.h"

#include "app/logging.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && name != QLatin1String(".") && !name.contains(QChar(0));
}

bool replaceFileWith(const QString &finishedPath, const QString &path, QString *error)
{
    // A file its owner made read-only is not replaced behind the owner's back.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isSymLink() && !(existing.permissions() & QFile::WriteOwner)) {
        QFile::remove(finishedPath);
        if (error)
            *error = QStringLiteral("the file is read-only");
        qCWarning(lcPlatform) << "not replacing read-only file" << path;
        return false;
    }
    // Someone else's doing, or a left-over: the link itself goes, whatever it points to stays.
    if (existing.isSymLink())
        qCWarning(lcPlatform) << "replacing a link at" << path << "that pointed to"
                              << existing.symLinkTarget();
    QFile::setPermissions(finishedPath, QFile::ReadOwner | QFile::WriteOwner);
    // Readers that cache a file by size and modification time (QSettings does) must see the change
    // even when two writes of the same size fall into the same clock tick.
    const QDateTime previous = QFileInfo(path).lastModified();
    if (previous.isValid() && QFileInfo(finishedPath).lastModified() <= previous) {
        QFile stamp(finishedPath);
        if (stamp.open(QIODevice::ReadWrite))
            stamp.setFileTime(previous.addMSecs(1), QFileDevice::FileModificationTime);
    }
    if (std::rename(QFile::encodeName(finishedPath).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(finishedPath);
        if (error)
            *error = reason;
        qCWarning(lcPlatform) << "cannot replace" << path << ":" << reason;
        return false;
    }
    return true;
}

bool writeFileReplacing(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    QTemporaryFile temporary(
        info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".XXXXXX"));
    if (!temporary.open() || temporary.write(data) != data.size() || !temporary.flush()) {
        if (error)
            *error = temporary.errorString();
        qCWarning(lcPlatform) << "cannot write" << path << ":" << temporary.errorString();
        return false;
    }
    temporary.close();
    if (!replaceFileWith(temporary.fileName(), path, error))
        return false;
    temporary.setAutoRemove(false);
    return true;
}
