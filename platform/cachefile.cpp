/*
 * Writes a cache file in place through one descriptor opened without following links, so the
 * checks on type, link count and mode and the write itself all apply to the same file. A symbolic
 * link or a second hard link at the path is unlinked once and the open is retried; finding one
 * again fails. The existing bytes are compared first, so an equal file is left untouched and
 * reports Unchanged.
 */
#include "platform/cachefile.h"

#include "app/logging.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads back data.size() bytes from offset 0. A shorter file reaches end of file (pread returns 0)
// and counts as different, and so does a read error.
static bool sameContent(int fd, const QByteArray &data)
{
    QByteArray existing(data.size(), Qt::Uninitialized);
    qint64 done = 0;
    while (done < existing.size()) {
        const ssize_t got = ::pread(fd, existing.data() + done, size_t(existing.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return existing == data;
}

// previousSize: the file's size before; only a longer file needs cutting after the write.
static bool writeAll(int fd, const QByteArray &data, off_t previousSize)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t put = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    // A file that held 10 bytes and now gets 6 would keep its last 4 old bytes unless it is cut to
    // 6 here; a file that grows needs no cut.
    return previousSize <= off_t(data.size()) || ::ftruncate(fd, off_t(data.size())) == 0;
}

CacheFileResult writeCacheFile(const QString &path, const QByteArray &data)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a planted FIFO must not hang the open; it is refused below.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), flags, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            // O_NOFOLLOW makes open fail with ELOOP on a symbolic link. Only the first attempt
            // removes the link, so a link that is there again ends in the failure after the loop.
            if (errno == ELOOP && attempt == 0) {
                qCWarning(lcPlatform) << "replacing a symbolic link at" << path;
                ::unlink(name.constData());
                continue;
            }
            qCWarning(lcPlatform) << "cannot write" << path << ":"
                                  << QString::fromLocal8Bit(std::strerror(errno));
            return CacheFileResult::Failed;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            qCWarning(lcPlatform) << "not a regular file, left alone:" << path;
            return CacheFileResult::Failed;
        }
        if (info.st_nlink > 1 && attempt == 0) {
            // Writing in place would change the other name's file too.
            ::close(fd);
            qCWarning(lcPlatform) << "replacing a second link to another file at" << path;
            ::unlink(name.constData());
            continue;
        }
        // The mask 07777 takes in the special bits too, so a 0644 file or a set-user-id file is
        // brought back to 0600.
        if ((info.st_mode & 07777) != (S_IRUSR | S_IWUSR))
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        CacheFileResult result = CacheFileResult::Unchanged;
        if (info.st_size != off_t(data.size()) || !sameContent(fd, data))
            result = writeAll(fd, data, info.st_size) ? CacheFileResult::Written : CacheFileResult::Failed;
        if (result == CacheFileResult::Failed)
            qCWarning(lcPlatform) << "cannot write" << path << ":"
                                  << QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return result;
    }
    qCWarning(lcPlatform) << "cannot replace" << path;
    return CacheFileResult::Failed;
}
