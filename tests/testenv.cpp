/*
 * Gives each test executable its own data and working folders inside one temporary folder, and
 * runs the broker simulator as a child process. TestEnvironment must be built first, because it
 * points XDG_DATA_HOME at the temporary folder and makes the working folder current. BrokerSim
 * learns its port from the simulator's first output line, and requests() reads back the log file
 * the simulator writes into BrokerSim's own temporary folder. MessageBoxAnswerer polls for visible
 * message boxes and closes them. The free functions read and write files and inspect a main
 * window's widgets for the tests.
 */
#include "testenv.h"

#include "app/showtextdialog.h"
#include "profiles/serverstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>

TestEnvironment::TestEnvironment()
{
    // This is set before anything looks up data locations, so data paths land under root/data, the
    // same path sharedFolder() builds on.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    const QString work = workFolder();
    QDir().mkpath(work);
    // Symbolic links, not copies, so the working folder always shows the staged bundle as it is
    // now.
    for (const char *name : {"vuzedu.app", "diduvivodaderur.app", "images"})
        QFile::link(QStringLiteral(STAGE_DIR "/") + QLatin1String(name),
            work + QLatin1Char('/') + QLatin1String(name));
    // The old current folder is kept so the destructor can restore it. Members are destroyed after
    // the destructor body, so the folder is left before root is removed.
    previousFolder = QDir::currentPath();
    QDir::setCurrent(work);
}

TestEnvironment::~TestEnvironment()
{
    QDir::setCurrent(previousFolder);
}

QString TestEnvironment::sharedFolder() const
{
    return root.path() + QStringLiteral("/data/velmar/Shared/");
}

QString TestEnvironment::workFolder() const
{
    return root.path() + QStringLiteral("/work");
}

QString TestEnvironment::path(const QString &name) const
{
    return root.path() + QLatin1Char('/') + name;
}

BrokerSim::BrokerSim(const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 leaves the choice of port to the simulator. The log path lies in this object's own
    // temporary folder, which requests() reads.
    process.start(QStringLiteral(BROKERSIM_PATH),
        QStringList {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log"),
            folder.filePath(QStringLiteral("requests.log"))}
            + arguments);
    if (!process.waitForStarted(10000))
        return;
    // The first line names the port.
    while (process.state() == QProcess::Running && !process.canReadLine())
        process.waitForReadyRead(10000);
    // If the simulator exits before printing, the line is empty and port stays 0, so isRunning()
    // is false. For "listening on 40123", mid(13) skips the 13 characters of the prefix and leaves
    // 40123.
    const QByteArray line = process.readLine().trimmed();
    if (line.startsWith("listening on "))
        port = line.mid(13).toInt();
}

BrokerSim::~BrokerSim()
{
    stop();
}

QStringList BrokerSim::requests() const
{
    QFile log(folder.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A missing log means nothing was received yet, so the list is empty. SkipEmptyParts drops the
    // empty piece after the last newline.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void BrokerSim::stop()
{
    if (process.state() != QProcess::NotRunning) {
        // The process is killed outright; no clean shutdown is waited for.
        process.kill();
        process.waitForFinished(5000);
    }
}

MessageBoxAnswerer::MessageBoxAnswerer()
{
    // The timer still fires inside a message box's own modal event loop, so boxes opened with
    // exec() are answered too.
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, this, [this] {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                boxes.append({box->windowTitle(), box->text(), box->informativeText()});
                // The box is closed with Ok as the result. The isVisible check above keeps a
                // closed box that is still a top-level widget from being recorded twice.
                box->done(QMessageBox::Ok);
            }
        }
    });
    timer.start();
}

QStringList MessageBoxAnswerer::texts() const
{
    QStringList list;
    for (const Box &box : boxes)
        list.append(box.text);
    return list;
}

void writeProfiles(const QList<ServerInfo> &profiles)
{
    // A failed save fails the running test but returns only from this helper, not from its caller.
    QVERIFY(saveServerStore(profiles));
}

QList<QJsonObject> readStandinRecord(const QString &path)
{
    QList<QJsonObject> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Blank lines are skipped, including the one after the final newline. A line that is not
        // JSON gives an empty object, so each non-blank line still counts as one entry.
        if (!line.isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    }
    return entries;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

const char *const powerButtonNames[5]
    = {"poweronButton", "poweroffButton", "restartButton", "hunguptoolButton", "resumeButton"};

QString buttonStates(QWidget &window)
{
    QString states;
    for (const char *name : powerButtonNames)
        states += window.findChild<QToolButton *>(QLatin1String(name))->isEnabled() ? QLatin1Char('E')
                                                                                    : QLatin1Char('D');
    return states;
}

bool waitBoxShown(QWidget &window)
{
    const QList<ShowTextDialog *> boxes = window.findChildren<ShowTextDialog *>();
    // findChildren searches all descendants, so a visible dialog anywhere under the window counts.
    return std::any_of(boxes.cbegin(), boxes.cend(), [](ShowTextDialog *box) { return box->isVisible(); });
}
