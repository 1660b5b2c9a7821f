// The application list, from a GETAppList reply arriving to its rows painted, beside a floor that
// does only the unavoidable part of the same work: keep the reply file, decode each icon's hex,
// write each icon file once with a plain write, load each image for its row, fill a list widget.
//
//   bench_applist                  times at 100, 1000, 5000 and 20000 entries, opening a folder
//                                  of 1000, the longest stretch of GUI-thread work at 5000 entries,
//                                  and the peak memory of both sides (each in its own process)
//   bench_applist --rss SIDE N     one list of N entries by SIDE (client or floor); prints the
//                                  peak resident memory in KiB
//
// Every reply has N entries at the top level, each with its own 4 KiB PNG icon and a GBK name, and
// a folder per 20 entries that lists those 20 again. Each run starts from an empty shared folder.

#include "app/mainwindow.h"
#include "mainwindowinspector.h"
#include "testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int iconKinds = 64;

// A PNG of noise of about 4 KiB.
QByteArray noisePng(quint32 seed)
{
    QImage image(36, 36, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray listReply(int entries, int folderSize = 20, bool topLevel = true)
{
    static std::vector<QByteArray> icons;
    if (icons.empty()) {
        for (int k = 0; k < iconKinds; ++k)
            icons.push_back(noisePng(quint32(4711 + k)).toHex());
    }
    const QByteArray name = QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("财务桌面"));
    QByteArray text = "[DirList]\n";
    const int folders = entries / folderSize;
    for (int d = 0; d < folders; ++d)
        text += "DIR" + QByteArray::number(d) + "=Folder" + QByteArray::number(d) + '\n';
    for (int d = 0; d < folders; ++d) {
        text += "[Folder" + QByteArray::number(d) + "]\napplist=Apps" + QByteArray::number(d) + "\nid=F"
            + QByteArray::number(d) + "\nname=" + name + "\n[Apps" + QByteArray::number(d) + "]\n";
        for (int e = 0; e < folderSize; ++e)
            text += "APP" + QByteArray::number(e) + "=E" + QByteArray::number(d * folderSize + e) + '\n';
    }
    text += "[AppList_NULL]\n";
    for (int e = 0; topLevel && e < entries; ++e)
        text += "APP" + QByteArray::number(e) + "=E" + QByteArray::number(e) + '\n';
    for (int e = 0; e < entries; ++e) {
        text += "[E" + QByteArray::number(e) + "]\nico=" + icons[size_t(e % iconKinds)] + "\nico_name=e"
            + QByteArray::number(e) + ".png\nname=" + name + "\napp_id=VM-" + QByteArray::number(e)
            + "\ndesktop_power_statue=2\nServerId=S1\n";
    }
    return text;
}

// The floor: a single pass over the reply's lines that keeps what the rows need.
struct FloorEntry
{
    QByteArray ico;
    QByteArray icoName;
    QByteArray name;
};

struct FloorList
{
    QHash<QByteArray, FloorEntry> entries;
    QHash<QByteArray, QList<QByteArray>> lists; // app-list group -> entry groups
    QList<QByteArray> folders; // DIRn values
    QHash<QByteArray, QByteArray> folderNames;
};

FloorList floorParse(const QByteArray &body)
{
    FloorList list;
    QByteArray group;
    FloorEntry *entry = nullptr;
    int pos = 0;
    while (pos < body.size()) {
        int end = body.indexOf('\n', pos);
        if (end < 0)
            end = body.size();
        const QByteArray line = QByteArray::fromRawData(body.constData() + pos, end - pos);
        pos = end + 1;
        if (line.startsWith('[')) {
            group = line.mid(1, line.size() - 2);
            entry = nullptr;
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = QByteArray::fromRawData(line.constData() + eq + 1, line.size() - eq - 1);
        if (group == "DirList") {
            list.folders.append(value);
        } else if (key.startsWith("APP")) {
            list.lists[group].append(value);
        } else if (key == "ico" || key == "ico_name" || key == "name") {
            if (key == "name" && group.startsWith("Folder")) {
                list.folderNames.insert(group, value);
                continue;
            }
            if (!entry)
                entry = &list.entries[group];
            (key == "ico" ? entry->ico : key == "ico_name" ? entry->icoName : entry->name) = value;
        }
    }
    return list;
}

void floorBuild(QListWidget *rows, const QByteArray &body, const QString &shared, const QString &work)
{
    QFile reply(shared + QStringLiteral("test2.ini"));
    if (reply.open(QIODevice::WriteOnly | QIODevice::Truncate))
        reply.write(body);
    reply.close();
    const FloorList list = floorParse(body);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QString bundlePicture = work + QStringLiteral("/vuzedu.app/Contents/MacOS/myfolder.bmp");
    const QIcon folderIcon(bundlePicture);
    for (const QByteArray &folder : list.folders) {
        QFile::copy(
            bundlePicture, work + QLatin1Char('/') + QString::fromLatin1(folder) + QStringLiteral(".bmp"));
        new QListWidgetItem(folderIcon, gbk->toUnicode(list.folderNames.value(folder)), rows);
    }
    // Each icon file once: the folders' entries first, then the top level (same entries here).
    QHash<QByteArray, QIcon> written;
    const auto iconOf = [&](const FloorEntry &entry) {
        const auto found = written.constFind(entry.icoName);
        if (found != written.constEnd())
            return *found;
        const QByteArray bytes = QByteArray::fromHex(entry.ico);
        QFile file(shared + QString::fromLatin1(entry.icoName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        const QIcon icon(QPixmap::fromImage(QImage::fromData(bytes)));
        written.insert(entry.icoName, icon);
        return icon;
    };
    for (auto group = list.lists.cbegin(); group != list.lists.cend(); ++group) {
        if (group.key() == "AppList_NULL")
            continue;
        for (const QByteArray &name : group.value())
            iconOf(list.entries.value(name));
    }
    for (const QByteArray &name : list.lists.value("AppList_NULL")) {
        const FloorEntry entry = list.entries.value(name);
        new QListWidgetItem(iconOf(entry), gbk->toUnicode(entry.name), rows);
    }
}

// Opening a folder in the floor: read the reply file, find the folder's entries, load their icon
// files, fill the list.
void floorOpenFolder(QListWidget *rows, const QString &shared, const QByteArray &appList)
{
    rows->clear();
    QFile reply(shared + QStringLiteral("test2.ini"));
    reply.open(QIODevice::ReadOnly);
    const QByteArray body = reply.readAll();
    const FloorList list = floorParse(body);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    for (const QByteArray &name : list.lists.value(appList)) {
        const FloorEntry entry = list.entries.value(name);
        new QListWidgetItem(
            QIcon(shared + QString::fromLatin1(entry.icoName)), gbk->toUnicode(entry.name), rows);
    }
}

void emptyFolders(const TestEnvironment &env)
{
    for (const QString &folder : {env.sharedFolder(), env.workFolder()}) {
        QDir dir(folder);
        const QStringList names = dir.entryList(
            {QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.ini")}, QDir::Files);
        for (const QString &name : names)
            dir.remove(name);
    }
}

// The application, timing every event that the GUI thread handles from its event loop: the
// longest of them is the longest time the window could not answer.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth > 0 || !measuring)
            return QApplication::notify(receiver, event);
        ++depth;
        QElapsedTimer clock;
        clock.start();
        const bool result = QApplication::notify(receiver, event);
        longest = std::max(longest, clock.nsecsElapsed() / 1e6);
        --depth;
        return result;
    }

    bool measuring = false;
    double longest = 0;

private:
    int depth = 0;
};

BenchApplication *benchApp()
{
    return static_cast<BenchApplication *>(QCoreApplication::instance());
}

// The longest stretch of GUI-thread work from start() on, the call that starts the work included.
class StretchMeter
{
public:
    void start()
    {
        benchApp()->longest = 0;
        benchApp()->measuring = true;
        clock.start();
    }
    // The work started outside the event loop, at start(), and ran until the loop was next entered.
    void firstStretchDone() { first = clock.nsecsElapsed() / 1e6; }
    double stop()
    {
        benchApp()->measuring = false;
        return std::max(first, benchApp()->longest);
    }

private:
    QElapsedTimer clock;
    double first = 0;
};

// The client side: one window, a reply handled as its request had just finished.
class Client
{
public:
    Client()
    {
        window.show();
        list = window.findChild<QListWidget *>(QStringLiteral("listWidget"));
    }

    // Milliseconds from the reply to the list painted.
    double build(const QByteArray &body, StretchMeter *meter = nullptr)
    {
        Inspector::clearApplicationList(window);
        QApplication::processEvents();
        if (meter)
            meter->start();
        QEventLoop loop;
        const auto connection
            = QObject::connect(&window, &MainWindow::appListShown, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        Inspector::showAppListReply(window, body);
        if (meter)
            meter->firstStretchDone();
        loop.exec();
        window.repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);
        return ms;
    }

    double openFolder()
    {
        QElapsedTimer timer;
        timer.start();
        Inspector::activate(window, 0);
        window.repaint();
        return timer.nsecsElapsed() / 1e6;
    }

    MainWindow window;
    QListWidget *list = nullptr;
};

// The floor side: a window of the same size around a plain list widget.
class Floor
{
public:
    explicit Floor(const TestEnvironment &env)
        : env(env)
    {
        window.setFixedSize(338, 659); // the client window's size
        list = new QListWidget(&window);
        window.setCentralWidget(list);
        window.show();
    }

    double build(const QByteArray &body)
    {
        list->clear();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        floorBuild(list, body, env.sharedFolder(), env.workFolder());
        window.repaint();
        return timer.nsecsElapsed() / 1e6;
    }

    double openFolder()
    {
        QElapsedTimer timer;
        timer.start();
        floorOpenFolder(list, env.sharedFolder(), "Apps0");
        window.repaint();
        return timer.nsecsElapsed() / 1e6;
    }

    const TestEnvironment &env;
    QMainWindow window;
    QListWidget *list = nullptr;
};

struct Stats
{
    double min, median, max;
};

Stats statsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void printRow(const char *what, const std::vector<double> &client, const std::vector<double> &floor)
{
    const Stats c = statsOf(client);
    const Stats f = statsOf(floor);
    std::printf("| %s | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f | %.2fx |\n", what, c.min, c.median, c.max,
        f.min, f.median, f.max, c.median / f.median);
    std::fflush(stdout);
}

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

int rssRun(const QString &side, int entries)
{
    TestEnvironment env;
    const QByteArray body = listReply(entries);
    if (side == QLatin1String("client")) {
        Client client;
        client.build(body);
    } else {
        Floor floor(env);
        floor.build(body);
    }
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

long childRss(const QString &side, int entries)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--rss"), side, QString::number(entries)});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.*=false\nqt.*=false"));
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--rss"))
        return rssRun(args.at(2), args.at(3).toInt());

    TestEnvironment env;
    Client client;
    Floor floor(env);
    std::printf("| figure (ms) | client min / median / max | floor min / median / max | ratio (median) |\n"
                "|---|---|---|---|\n");
    for (const int entries : {100, 1000, 5000, 20000}) {
        const QByteArray body = listReply(entries);
        const int runs = entries >= 20000 ? 5 : 7;
        std::vector<double> clientMs, floorMs;
        for (int run = 0; run < runs; ++run) {
            emptyFolders(env);
            clientMs.push_back(client.build(body));
            emptyFolders(env);
            floorMs.push_back(floor.build(body));
        }
        printRow(
            qPrintable(QStringLiteral("reply to list painted, %1 entries").arg(entries)), clientMs, floorMs);
        if (client.list->count() != entries + entries / 20 || floor.list->count() != entries + entries / 20)
            std::printf(
                "(row counts differ: client %d, floor %d)\n", client.list->count(), floor.list->count());
    }

    {
        const QByteArray body = listReply(1000, 1000, false);
        std::vector<double> clientMs, floorMs;
        for (int run = 0; run < 5; ++run) {
            emptyFolders(env);
            client.build(body);
            clientMs.push_back(client.openFolder());
            emptyFolders(env);
            floor.build(body);
            floorMs.push_back(floor.openFolder());
        }
        printRow("opening a folder of 1000 entries", clientMs, floorMs);
    }

    {
        const QByteArray body = listReply(5000);
        std::vector<double> clientMs, floorMs;
        for (int run = 0; run < 3; ++run) {
            emptyFolders(env);
            StretchMeter clientMeter;
            client.build(body, &clientMeter);
            clientMs.push_back(clientMeter.stop());
            emptyFolders(env);
            // The floor's work is one stretch of the GUI thread from start to end.
            floorMs.push_back(floor.build(body));
        }
        printRow("longest GUI-thread stretch, 5000 entries", clientMs, floorMs);
    }

    for (const int entries : {5000, 20000}) {
        std::vector<double> clientKiB, floorKiB;
        for (int run = 0; run < 3; ++run) {
            clientKiB.push_back(childRss(QStringLiteral("client"), entries) / 1024.0);
            floorKiB.push_back(childRss(QStringLiteral("floor"), entries) / 1024.0);
        }
        printRow(
            qPrintable(QStringLiteral("peak memory (MiB), %1 entries").arg(entries)), clientKiB, floorKiB);
    }
    return 0;
}
