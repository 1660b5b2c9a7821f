#include "broker/applistloader.h"

#include "broker/iconfile.h"
#include "broker/replyfile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>

// One reply at a time writes the reply file and the icons: a cancelled job gives way to the newer
// one at its next entry, and never writes after it.
static QMutex jobOrder;

// An icon as written for one entry; later entries of the same name and data reuse it.
struct WrittenIcon
{
    QByteArray hex;
    QImage image;
};

// Decodes and saves an entry's icon unless an earlier entry saved the same data under that name.
static QImage iconOf(const AppListEntry &entry, const QString &path, QHash<QString, WrittenIcon> *written)
{
    if (path.isEmpty())
        return QImage();
    const auto found = written->constFind(path);
    if (found != written->constEnd() && found->hex == entry.iconHex)
        return found->image;
    const QImage image = saveIconFile(entry.iconHex, path);
    written->insert(path, {entry.iconHex, image});
    return image;
}

AppListRows prepareAppList(
    const QByteArray &body, const AppListSources &sources, const std::atomic_bool &cancelled)
{
    AppListRows result;
    if (!writeReplyFile(sources.replyFile, body))
        return result;
    const AppListFile file = parseAppList(body);

    QHash<QString, QImage> pictures;
    for (const AppListFolderGroup &group : file.folders) {
        AppFolder folder;
        AppListRow row;
        row.record = folderRow(group, sources.folderPicture, &folder);
        row.record.folder = result.folders.size();
        QString picture = folder.iconPath;
        if (picture != sources.folderPicture) {
            picture = sources.workingFolder + QLatin1Char('/') + folder.iconPath;
            QFile::copy(sources.folderPicture, picture);
        }
        if (!pictures.contains(picture))
            pictures.insert(picture, QImage(picture));
        row.icon = pictures.value(picture);
        result.folders.append(folder);
        result.rows.append(row);
    }

    // The icons of the folders' entries, for when a folder is opened, then the top level.
    QHash<QString, WrittenIcon> written;
    for (const AppListEntry &entry : file.folderEntries) {
        if (cancelled)
            return AppListRows();
        iconOf(entry, entryIconPath(entry.iconName, sources.sharedFolder), &written);
    }
    result.rows.reserve(result.rows.size() + file.topLevel.size());
    for (const AppListEntry &entry : file.topLevel) {
        if (cancelled)
            return AppListRows();
        AppListRow row;
        row.record = entryRow(entry, sources.sharedFolder);
        row.icon = iconOf(entry, row.record.iconPath, &written);
        result.rows.append(row);
    }
    return result;
}

AppListLoader::AppListLoader(QObject *parent)
    : QObject(parent)
{
}

AppListLoader::~AppListLoader()
{
    cancel();
    for (const auto &job : qAsConst(running)) {
        job.second->cancelled = true;
        job.first->wait();
        delete job.first;
    }
}

void AppListLoader::start(const QByteArray &body, const AppListSources &sources)
{
    cancel();
    auto job = std::make_shared<Job>();
    current = job;
    QThread *thread = QThread::create([job, body, sources] {
        const QMutexLocker lock(&jobOrder);
        if (!job->cancelled)
            job->rows = prepareAppList(body, sources, job->cancelled);
    });
    running.append({thread, job});
    connect(thread, &QThread::finished, this, [this, thread, job] {
        for (int i = 0; i < running.size(); ++i) {
            if (running.at(i).first == thread)
                running.removeAt(i);
        }
        thread->deleteLater();
        if (job != current || job->cancelled)
            return;
        current.reset();
        const AppListRows rows = std::move(job->rows);
        emit ready(rows);
    });
    thread->start();
}

void AppListLoader::cancel()
{
    if (current)
        current->cancelled = true;
    current.reset();
}
