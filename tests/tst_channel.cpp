// The local message channel over real loopback sockets: the progress box, the floating window and
// its clicks, the relay from port 29999, "close" and the X11 processes, and who may connect.

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "launch/winsowdialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkInterface>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr quint16 statusPort = 19999;
constexpr quint16 relayPort = 29999;
constexpr int waitMs = 10000;

// A program of the session: connects to the window's port on 127.0.0.1 and keeps what comes back.
class Peer
{
public:
    QTcpSocket socket;
    QByteArray received;

    Peer()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    }
};

// Connects a peer and waits until the window holds exactly this connection on that port.
bool attach(MainWindow &w, Peer &peer, quint16 port)
{
    peer.socket.connectToHost(QHostAddress::LocalHost, port);
    if (!peer.socket.waitForConnected(waitMs))
        return false;
    const quint16 localPort = peer.socket.localPort();
    return QTest::qWaitFor(
        [&] {
            const QTcpSocket *held = Inspector::peer(w, port);
            return held && held->peerPort() == localPort;
        },
        waitMs);
}

// Sends one message on a connection of its own and closes it. The window reads a connection's
// bytes before it notices the close, so once it has released the connection the message has been
// handled, whether it had an effect or not.
void deliver(MainWindow &w, quint16 port, const QByteArray &message)
{
    Peer peer;
    QVERIFY2(attach(w, peer, port), qPrintable(peer.socket.errorString()));
    peer.socket.write(message);
    QVERIFY(peer.socket.waitForBytesWritten(waitMs));
    peer.socket.disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(Inspector::peer(w, port) == nullptr, waitMs);
}

int progressValue(MessageDialog *dialog)
{
    return dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value();
}

QString progressLabel(MessageDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
}

enum class Gesture { LeftClick, DoubleClick, RightClick };

} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void progressFollowsMessages_data();
    void progressFollowsMessages();
    void ignoredBeforeLaunchAndWithoutPeer();
    void showIconOnce_data();
    void showIconOnce();
    void trayIconAfterSingleClickOnly_data();
    void trayIconAfterSingleClickOnly();
    void relaysRunApp_data();
    void relaysRunApp();
    void closeEndsX11ProcessesOnly();
    void refusesNonLoopbackConnection();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<MainWindow> window;
};

void TestChannel::init()
{
    env = std::make_unique<TestEnvironment>();
    window = std::make_unique<MainWindow>();
    // Ports 19999 and 29999 are fixed: another test run on this machine may hold them.
    QVERIFY2(Inspector::listening(*window), "ports 19999/29999 are taken; run again");
}

void TestChannel::cleanup()
{
    window.reset();
    env.reset();
}

void TestChannel::progressFollowsMessages_data()
{
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("shown");

    const QString shellLabel = QStringLiteral("正在启动shell会话");
    const QString appLabel = QStringLiteral("正在启动虚拟应用");
    const QString doneLabel = QStringLiteral("启动虚拟应用成功");
    const QString untouched = QStringLiteral("TextLabel");
    QTest::newRow("logon") << QByteArrayList {"logon"} << 30 << shellLabel << true;
    QTest::newRow("startshell") << QByteArrayList {"logon", "startshell"} << 50 << shellLabel << true;
    QTest::newRow("SHELLOK") << QByteArrayList {"logon", "startshell", "SHELLOK"} << 65 << appLabel << true;
    QTest::newRow("APPSTART hides") << QByteArrayList {"logon", "startshell", "SHELLOK", "APPSTART"} << 100
                                    << doneLabel << false;
    QTest::newRow("text ends at a zero byte")
        << QByteArrayList {QByteArray("logon\0tail", 10)} << 30 << shellLabel << true;
    QTest::newRow("line feed after the word") << QByteArrayList {"logon\n"} << 0 << untouched << false;
    QTest::newRow("capitals") << QByteArrayList {"LOGON"} << 0 << untouched << false;
    QTest::newRow("word inside a text") << QByteArrayList {"xlogon"} << 0 << untouched << false;
    QTest::newRow("two words in one read") << QByteArrayList {"logonstartshell"} << 0 << untouched << false;
    QTest::newRow("close leaves the box") << QByteArrayList {"logon", "close"} << 30 << shellLabel << true;
}

void TestChannel::progressFollowsMessages()
{
    QFETCH(QByteArrayList, messages);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(bool, shown);

    Inspector::beginLaunch(*window);
    MessageDialog *dialog = Inspector::progressDialog(*window);
    for (const QByteArray &message : qAsConst(messages))
        deliver(*window, statusPort, message);

    QCOMPARE(progressValue(dialog), value);
    QCOMPARE(progressLabel(dialog), label);
    QCOMPARE(dialog->isVisible(), shown);
}

// Progress words before any launch has made the box, and a relay with no session connected,
// leave the client as it was.
void TestChannel::ignoredBeforeLaunchAndWithoutPeer()
{
    for (const QByteArray &message : QByteArrayList {"logon", "startshell", "SHELLOK", "APPSTART"})
        deliver(*window, statusPort, message);
    QVERIFY(window->findChildren<MessageDialog *>().isEmpty());

    deliver(*window, relayPort, "RUNAPP early");
    Peer session;
    QVERIFY(attach(*window, session, statusPort));
    deliver(*window, relayPort, "RUNAPP late");
    QTRY_COMPARE_WITH_TIMEOUT(session.received, QByteArray("RUNAPP late"), waitMs);
}

void TestChannel::showIconOnce_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::newRow("A+8B alone") << QByteArray("A+8B");
    QTest::newRow("A+8B and more") << QByteArray("A+8B:17");
}

void TestChannel::showIconOnce()
{
    QFETCH(QByteArray, first);

    deliver(*window, statusPort, "A+8");
    QVERIFY(!Inspector::floatWindow(*window));

    deliver(*window, statusPort, first);
    WinsowDialog *floating = Inspector::floatWindow(*window);
    QVERIFY(floating);
    QVERIFY(floating->isVisible());
    QCOMPARE(floating->size(), QSize(18, 18));
    // Placed by the form's own 36 x 32 size, at the lower right of the desktop.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(floating->pos(),
        QPoint(screen->virtualGeometry().width() - 36, screen->availableGeometry().height() - 32));

    deliver(*window, statusPort, "A+8B");
    QCOMPARE(Inspector::floatWindow(*window), floating);
    QCOMPARE(window->findChildren<WinsowDialog *>().size(), 1);
}

void TestChannel::trayIconAfterSingleClickOnly_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("pictureMissing");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("left click") << Gesture::LeftClick << false << QByteArray("TrayIcon");
    QTest::newRow("left click, picture missing") << Gesture::LeftClick << true << QByteArray("TrayIcon");
    QTest::newRow("double click") << Gesture::DoubleClick << false << QByteArray();
    QTest::newRow("right click") << Gesture::RightClick << false << QByteArray();
}

void TestChannel::trayIconAfterSingleClickOnly()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, pictureMissing);
    QFETCH(QByteArray, sent);

    if (pictureMissing) {
        const QString bundle = env->workFolder() + QStringLiteral("/diduvivodaderur.app");
        QVERIFY(QFile::remove(bundle));
        QVERIFY(QDir().mkpath(bundle));
    }
    Peer session;
    QVERIFY(attach(*window, session, statusPort));
    session.socket.write("A+8B");
    QTRY_VERIFY_WITH_TIMEOUT(Inspector::floatWindow(*window), waitMs);
    WinsowDialog *floating = Inspector::floatWindow(*window);
    QVERIFY(floating->isVisible());
    QCOMPARE(floating->size(), QSize(18, 18));

    switch (gesture) {
    case Gesture::LeftClick:
        QTest::mouseClick(floating, Qt::LeftButton);
        break;
    case Gesture::DoubleClick:
        // What a widget receives of a double click: press, release, then the double click.
        QTest::mouseClick(floating, Qt::LeftButton);
        QTest::mouseDClick(floating, Qt::LeftButton);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(floating, Qt::RightButton);
        break;
    }
    if (sent.isEmpty()) {
        // Nothing is pending, and a later single click sends exactly one "TrayIcon".
        const QTimer *clickTimer = floating->findChild<QTimer *>();
        QVERIFY(clickTimer);
        QVERIFY(!clickTimer->isActive());
        QTest::mouseClick(floating, Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(session.received, QByteArray("TrayIcon"), waitMs);
}

void TestChannel::relaysRunApp_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("relayed");

    QTest::newRow("RUNAPP alone") << QByteArray("RUNAPP") << true;
    QTest::newRow("RUNAPP with its text") << QByteArray("RUNAPP /N:17 /U:alice \"C:\\a b\"") << true;
    QTest::newRow("lower case") << QByteArray("runapp /N:17") << false;
    QTest::newRow("prefix cut short") << QByteArray("RUNAP") << false;
    QTest::newRow("status word") << QByteArray("logon") << false;
}

void TestChannel::relaysRunApp()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, relayed);

    Inspector::beginLaunch(*window);
    Peer session;
    QVERIFY(attach(*window, session, statusPort));
    deliver(*window, relayPort, message);
    // A later relay shows what went before it on the same connection.
    deliver(*window, relayPort, "RUNAPP mark");
    QTRY_COMPARE_WITH_TIMEOUT(session.received, (relayed ? message : QByteArray()) + "RUNAPP mark", waitMs);
    QCOMPARE(progressValue(Inspector::progressDialog(*window)), 0);
}

void TestChannel::closeEndsX11ProcessesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("X11.app")));
    const QString x11Program = dir.filePath(QStringLiteral("X11.app/sleep"));
    QVERIFY(QFile::link(QStringLiteral("/bin/sleep"), x11Program));
    QProcess x11;
    QProcess bystander;
    x11.start(x11Program, {QStringLiteral("600")});
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    QVERIFY(x11.waitForStarted(waitMs));
    QVERIFY(bystander.waitForStarted(waitMs));

    deliver(*window, statusPort, "A+8B");
    QPointer<WinsowDialog> floating = Inspector::floatWindow(*window);
    QVERIFY(floating);

    deliver(*window, statusPort, "close");
    QVERIFY(!Inspector::floatWindow(*window));
    QVERIFY(floating.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(x11.state(), QProcess::NotRunning, waitMs);
    QCOMPARE(x11.exitStatus(), QProcess::CrashExit);
    QCOMPARE(bystander.state(), QProcess::Running);

    // The client goes on: the next session's window comes up again.
    deliver(*window, statusPort, "A+8B");
    QVERIFY(Inspector::floatWindow(*window));
    bystander.kill();
    bystander.waitForFinished(waitMs);
}

void TestChannel::refusesNonLoopbackConnection()
{
    QHostAddress outside;
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            outside = address;
    }
    if (outside.isNull())
        QSKIP("this machine has no IPv4 address besides loopback");

    QTcpSocket stranger;
    QObject::connect(&stranger, &QTcpSocket::connected, [&stranger] { stranger.write("A+8B"); });
    stranger.connectToHost(outside, statusPort);
    QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QAbstractSocket::UnconnectedState, waitMs);
    QVERIFY(!Inspector::peer(*window, statusPort));
    QVERIFY(!Inspector::floatWindow(*window));
}

QTEST_MAIN(TestChannel)
#include "tst_channel.moc"
