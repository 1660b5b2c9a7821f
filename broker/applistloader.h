#pragma once

#include "broker/applist.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVector>

#include <atomic>
#include <memory>

class QThread;

// Where a list reply goes on disk.
struct AppListSources
{
    QString replyFile; // the reply file, written whole
    QString sharedFolder; // icon files go here; ends with "/"
    QString workingFolder; // folder pictures are copied here
    QString folderPicture; // the bundle's folder picture
};

// One row ready to be shown: its record and its icon (null for none).
struct AppListRow
{
    pixinfo record;
    QImage icon;
};

// A list reply made ready for the window: the folders, and the rows in order, folders first.
struct AppListRows
{
    QList<AppFolder> folders;
    QVector<AppListRow> rows;
};

// Does the slow part of a list reply: writes the reply file, reads the reply from the bytes in
// memory, writes the icon files (each once) and copies the folder pictures, and decodes the icons
// for the rows. A reply file that cannot be written gives an empty list. Stops early, with an
// empty result, once cancelled is set. Needs no window: runs on a worker thread.
AppListRows prepareAppList(
    const QByteArray &body, const AppListSources &sources, const std::atomic_bool &cancelled);

// Runs prepareAppList on a worker thread, so that the window keeps answering while a large list
// is read. A newer start or a cancel makes the pending result go unreported; the thread ends on
// its own, or is waited for when the loader is destroyed.
class AppListLoader : public QObject
{
    Q_OBJECT

public:
    explicit AppListLoader(QObject *parent = nullptr);
    ~AppListLoader() override;

    void start(const QByteArray &body, const AppListSources &sources);
    void cancel();
    bool isBusy() const { return current != nullptr; }

signals:
    // On the loader's thread, for the latest start only.
    void ready(const AppListRows &rows);

private:
    struct Job
    {
        std::atomic_bool cancelled {false};
        AppListRows rows;
    };
    std::shared_ptr<Job> current;
    QList<QPair<QThread *, std::shared_ptr<Job>>> running;
};
