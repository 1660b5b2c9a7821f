// What a start checks before the main window opens: a shared folder that is not the user's own is
// not used, and a second client on one shared folder gives way to the first.

#include "app/mainwindow.h"
#include "app/startchecks.h"
#include "platform/instanceguard.h"
#include "platform/sharedfolder.h"
#include "profiles/serverinfo.h"
#include "profiles/serverstore.h"
#include "testenv.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const ServerInfo stored {QStringLiteral("10.0.0.7"), QStringLiteral("80"), QStringLiteral("alice"),
    QStringLiteral("Pw1"), QString(), QStringLiteral("1024x768"), QStringLiteral("24"),
    QStringLiteral("yes")};

// Name, size and modification time of everything in a folder, or of a file.
QStringList snapshot(const QString &path)
{
    QStringList entries;
    const QFileInfoList infos = QFileInfo(path).isFile()
        ? QFileInfoList {QFileInfo(path)}
        : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        entries << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                + info.lastModified().toString(Qt::ISODateWithMs);
    }
    return entries;
}

int mode(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void usableFolder_data();
    void usableFolder();
    void refusedFolder_data();
    void refusedFolder();
    void secondClientGivesWay();
};

void TestStartup::usableFolder_data()
{
    QTest::addColumn<int>("modeBefore"); // -1: the folder is missing

    QTest::newRow("missing: created owner-only") << -1;
    QTest::newRow("open to everyone: tightened") << 0777;
    QTest::newRow("sticky and open to the group: tightened") << 01770;
    QTest::newRow("owner-only: kept") << 0700;
}

void TestStartup::usableFolder()
{
    QFETCH(int, modeBefore);

    TestEnvironment env;
    const QString folder = env.sharedFolder();
    if (modeBefore >= 0) {
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(modeBefore)), 0);
    }
    const SharedFolderState state = checkSharedFolder();
    QCOMPARE(state.folder, folder);
    QCOMPARE(int(state.problem), int(SharedFolderProblem::None));
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(sharedFolderPath(), folder);
}

void TestStartup::refusedFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a link to a folder of the user")
        << "link" << int(SharedFolderProblem::Link) << "它是一个符号链接";
    QTest::newRow("owned by another user")
        << "foreign" << int(SharedFolderProblem::OtherOwner) << "它属于另一个用户";
    QTest::newRow("a file") << "file" << int(SharedFolderProblem::NotAFolder) << "它不是文件夹";
}

// The folder is named to the user; the client starts with no profiles and keeps its files apart,
// so that nothing in or behind the refused folder is read or written.
void TestStartup::refusedFolder()
{
    QFETCH(QString, kind);
    QFETCH(int, problem);
    QFETCH(QString, reason);

    TestEnvironment env;
    const QString folder = env.sharedFolder();
    const QString folderPath = folder.chopped(1);
    QVERIFY(QDir().mkpath(QFileInfo(folderPath).path()));
    // What the refused place holds: a store with a profile.
    QString holder = folderPath;
    if (kind == QLatin1String("link")) {
        holder = env.path(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(holder));
        QVERIFY(QFile::link(holder, folderPath));
    } else if (kind == QLatin1String("foreign")) {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(QDir().mkpath(folderPath));
        QVERIFY(::chown(QFile::encodeName(folderPath).constData(), 65534, 65534) == 0);
    } else {
        QVERIFY(writeFile(folderPath, "not a folder\n"));
    }
    if (kind != QLatin1String("file"))
        QVERIFY(saveServerStore({stored}, nullptr, holder + QStringLiteral("/Serverset.conf")));
    const QStringList before = snapshot(holder);

    QCOMPARE(int(checkSharedFolder().problem), problem);
    InstanceGuard guard;
    {
        MessageBoxAnswerer answerer;
        QVERIFY(passStartChecks(&guard));
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("warning"));
        QVERIFY2(answerer.boxes.at(0).text.contains(folder + QStringLiteral("：") + reason),
            qPrintable(answerer.boxes.at(0).text));
    }

    QVERIFY(!sharedFolderPath().startsWith(folderPath));
    MainWindow window;
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("ServercomboBox"))->count(), 0);
    QVERIFY(saveServerStore({stored, stored}));
    QVERIFY(QFileInfo::exists(serverStorePath()));
    QCOMPARE(snapshot(holder), before);
    QVERIFY(kind != QLatin1String("link") || QFileInfo(folderPath).isSymLink());
    // The private folder lasts as long as the process: the next case starts without a store.
    QVERIFY(QFile::remove(serverStorePath()));
}

// The first client is the real program; the second start gives way before it writes anything, and
// the first is asked to come forward. Once the first has died, a start goes ahead.
void TestStartup::secondClientGivesWay()
{
    TestEnvironment env;
    writeProfiles({stored});
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(env.workFolder());
    first.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray log;
    connect(&first, &QProcess::readyReadStandardError, this, [&] { log += first.readAllStandardError(); });
    first.start(QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/vuzedu"), QStringList());
    QVERIFY(first.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("this client holds the shared folder"), 20000);

    const QStringList before = snapshot(env.sharedFolder());
    {
        InstanceGuard second;
        MessageBoxAnswerer answerer;
        QVERIFY(!passStartChecks(&second));
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("info"));
        QCOMPARE(answerer.boxes.at(0).text, QStringLiteral("客户端已经在运行。"));
    }
    QCOMPARE(snapshot(env.sharedFolder()), before);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("asks this client to come forward"), 10000);

    // A crash leaves the lock file behind; the next start sees that its holder is gone.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    InstanceGuard next;
    QSignalSpy knocked(&next, &InstanceGuard::activationRequested);
    {
        MessageBoxAnswerer answerer;
        QVERIFY(passStartChecks(&next));
        QCOMPARE(answerer.boxes.size(), 0);
    }
    // And it is the one a later start now reaches.
    InstanceGuard later;
    QCOMPARE(int(later.claim(env.sharedFolder())), int(InstanceGuard::Claim::Taken));
    QVERIFY(knocked.wait(10000));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
