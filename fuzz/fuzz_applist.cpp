// The application-list reply as the broker may send it, through the client's own reader: the body
// read in memory, the reply and icon files written to a private shared folder, folder pictures
// copied, icons decoded within the client's size limits, and every folder opened as the window
// opens it. Inputs are large (folder groups named many times, long APPn runs), so a run also
// catches work that grows faster than the reply: every list it yields stays within the lines the
// reply holds.
#include "broker/applistloader.h"
#include "broker/iconfile.h"
#include "fuzz/fuzzinput.h"

#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>

static QTemporaryDir *runFolder;

// An entry's icon is a plain file in the shared folder, or none.
static void checkIconPath(const QString &path, const QString &sharedFolder)
{
    FUZZ_CHECK(path.isEmpty()
        || (path.startsWith(sharedFolder) && !path.mid(sharedFolder.size()).contains(QLatin1Char('/'))));
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Refused names and icons are logged as warnings: thousands a second would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.*=false"));
    runFolder = new QTemporaryDir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    if (!picture.save(runFolder->filePath(QStringLiteral("folder.bmp"))))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    // A fresh shared folder for every input, so that no icon of an earlier one is taken for its own.
    const QString shared = runFolder->filePath(QStringLiteral("shared"));
    const QString working = runFolder->filePath(QStringLiteral("working"));
    QDir(shared).removeRecursively();
    QDir(working).removeRecursively();
    if (!QDir().mkpath(shared) || !QDir().mkpath(working))
        abort();
    const AppListSources sources {shared + QStringLiteral("/test2.ini"), shared + QLatin1Char('/'), working,
        runFolder->filePath(QStringLiteral("folder.bmp"))};

    const std::atomic_bool cancelled {false};
    const AppListRows list = prepareAppList(body, sources, cancelled);
    // Every folder and every row stands for a DIRn or APPn line of its own.
    const int lines = body.count('=');
    FUZZ_CHECK(list.folders.size() <= lines);
    FUZZ_CHECK(list.rows.size() <= 2 * lines);
    for (const AppListRow &row : list.rows) {
        FUZZ_CHECK(row.icon.width() <= maxIconSide && row.icon.height() <= maxIconSide);
        if (row.record.folder < 0)
            checkIconPath(row.record.iconPath, sources.sharedFolder);
    }

    // A folder opens from the reply file, as the window opens it: a few distinct ones, each once.
    QSet<QString> opened;
    for (const AppFolder &folder : list.folders) {
        if (opened.size() == 4)
            break;
        if (opened.contains(folder.appListGroup))
            continue;
        opened.insert(folder.appListGroup);
        const QList<AppListEntry> entries = readFolderEntries(sources.replyFile, folder.appListGroup);
        FUZZ_CHECK(entries.size() <= lines);
        for (const AppListEntry &entry : entries)
            checkIconPath(entryRow(entry, sources.sharedFolder).iconPath, sources.sharedFolder);
    }
    return 0;
}
