// The local message channel over real loopback sockets: the progress box, the floating window and
// its clicks, the relay from port 29999, "close" and the X11 processes, and who may connect.

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "launch/winsowdialog.h"
#include "platform/processreaper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <unistd.h>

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
bool attach(MainWindow &w, Peer &peer, quint16 port, const QHostAddress &address = QHostAddress::LocalHost)
{
    peer.socket.connectToHost(address, port);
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
void deliver(MainWindow &w, quint16 port, const QByteArray &message,
    const QHostAddress &address = QHostAddress::LocalHost)
{
    Peer peer;
    QVERIFY2(attach(w, peer, port, address), qPrintable(peer.socket.errorString()));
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

// The listening TCP sockets of this network namespace on a port, as the kernel reports them
// (Linux), by address.
QStringList listeningAddresses(quint16 port)
{
    QStringList addresses;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines.mid(1)) {
            // sl local_address rem_address st ...; an address is hex words in host byte order.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || fields.at(3) != "0A")
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.size() != 2 || local.at(1).toUInt(nullptr, 16) != port)
                continue;
            QByteArray bytes = QByteArray::fromHex(local.at(0));
            for (int word = 0; word + 4 <= bytes.size(); word += 4)
                std::reverse(bytes.begin() + word, bytes.begin() + word + 4);
            QHostAddress address;
            if (bytes.size() == 4)
                address.setAddress(qFromBigEndian<quint32>(bytes.constData()));
            else if (bytes.size() == 16)
                address.setAddress(reinterpret_cast<const quint8 *>(bytes.constData()));
            addresses << address.toString();
        }
    }
    addresses.sort();
    return addresses;
}

// A copy of a program: /proc reports the file a process runs with links resolved, so a link would
// not do.
bool copyProgram(const QString &from, const QString &to)
{
    return QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(from, to)
        && QFile::setPermissions(to,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
}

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
    void sessionEnd_data();
    void sessionEnd();
    void progressBoxFitsOverWindow();
    void bundleOfExecutable_data();
    void bundleOfExecutable();
    void closeEndsX11ProcessesOnly();
    void listensOnLoopbackOnly();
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

void TestChannel::sessionEnd_data()
{
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<QStringList>("warnings");

    const QByteArrayList started {"logon", "startshell", "SHELLOK", "APPSTART", "A+8B"};
    QTest::newRow("normal end") << started + QByteArrayList {"close"} << QStringList();
    QTest::newRow("failure with its reason")
        << QByteArrayList {"logon", "SESSIONERROR:nothing listens on 10.0.0.5:3389", "close"}
        << QStringList {"远程应用未能启动：nothing listens on 10.0.0.5:3389"};
    QTest::newRow("failure before logon, UTF-8 reason") << QByteArrayList {"SESSIONERROR:证书已更改", "close"}
                                                        << QStringList {"远程应用未能启动：证书已更改"};
    QTest::newRow("reason without control characters or markup")
        << QByteArrayList {"logon", "SESSIONERROR:<b>bad</b>\r\nline\x01\x7f end", "close"}
        << QStringList {"远程应用未能启动：<b>bad</b> line end"};
    QTest::newRow("long reason cut") << QByteArrayList {"SESSIONERROR:" + QByteArray(500, 'x'), "close"}
                                     << QStringList {"远程应用未能启动：" + QString(200, QLatin1Char('x'))};
    QTest::newRow("ended before its application, no reason")
        << QByteArrayList {"logon", "startshell", "close"} << QStringList {"远程应用未能启动。"};
    QTest::newRow("reason after the application started")
        << started + QByteArrayList {"SESSIONERROR:late", "close"} << QStringList();
    QTest::newRow("unknown texts ignored")
        << started + QByteArrayList {"sessionerror:x", "SESSIONERRORx", "closed", "close"} << QStringList();
}

// "close" ends the progress box; a session that never reached its application says why.
void TestChannel::sessionEnd()
{
    QFETCH(QByteArrayList, messages);
    QFETCH(QStringList, warnings);

    MessageBoxAnswerer answerer;
    Inspector::beginLaunch(*window);
    QPointer<MessageDialog> dialog = Inspector::progressDialog(*window);
    for (const QByteArray &message : qAsConst(messages))
        deliver(*window, statusPort, message);

    QVERIFY(!Inspector::progressDialog(*window));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->isVisible(), waitMs);
    QVERIFY(!Inspector::floatWindow(*window));
    if (!warnings.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), warnings, waitMs);
    // Whatever comes after the end stays quiet.
    deliver(*window, statusPort, "close");
    QTest::qWait(100);
    QCOMPARE(answerer.texts(), warnings);
    for (const MessageBoxAnswerer::Box &box : qAsConst(answerer.boxes))
        QCOMPARE(box.title, QStringLiteral("warning"));
}

// The box lies inside the screen and over the main window, and its bar leaves its texts alone.
void TestChannel::progressBoxFitsOverWindow()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Inspector::beginLaunch(*window);
    MessageDialog *dialog = Inspector::progressDialog(*window);
    deliver(*window, statusPort, "logon");
    deliver(*window, statusPort, "startshell");
    QVERIFY(dialog->isVisible());

    const QRect box = dialog->frameGeometry();
    QVERIFY2(window->screen()->availableGeometry().contains(box),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(window->frameGeometry().intersects(box));
    QVERIFY(box.width() <= window->frameGeometry().width());

    auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
    auto *percent = dialog->findChild<QLabel *>(QStringLiteral("percentLabel"));
    QVERIFY(!bar->isTextVisible());
    QCOMPARE(percent->text(), QStringLiteral("50%"));
    QVERIFY(!bar->geometry().intersects(label->geometry()));
    QVERIFY(!bar->geometry().intersects(percent->geometry()));
    QVERIFY(label->height() >= label->sizeHint().height());
}

void TestChannel::bundleOfExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");

    QTest::newRow("bundle program") << "/Applications/Utilities/X11.app/Contents/MacOS/X11" << true;
    QTest::newRow("directly inside") << "/opt/X11.app/X11" << true;
    QTest::newRow("the folder's name as file name") << "/opt/X11.app" << false;
    QTest::newRow("name inside a file name") << "/home/a/notes-about-X11.app.txt" << false;
    QTest::newRow("longer folder name") << "/opt/MyX11.app/Contents/MacOS/X11" << false;
    QTest::newRow("other case") << "/opt/x11.app/Contents/MacOS/X11" << false;
    QTest::newRow("empty") << "" << false;
}

void TestChannel::bundleOfExecutable()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(liesInBundle(path, QStringLiteral("X11.app")), inside);
}

// "close" ends the programs that run from inside an X11.app folder, by what they run, not by what
// their command line says, and only the user's own.
void TestChannel::closeEndsX11ProcessesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Readable by everyone, so that another user can run the program too.
    QVERIFY(QFile::setPermissions(dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
    const QString x11Program = dir.filePath(QStringLiteral("X11.app/Contents/MacOS/X11"));
    QVERIFY(copyProgram(QStandardPaths::findExecutable(QStringLiteral("sleep")), x11Program));
    for (const char *folder : {"X11.app", "X11.app/Contents", "X11.app/Contents/MacOS"})
        QVERIFY(QFile::setPermissions(dir.filePath(QLatin1String(folder)), QFile::permissions(dir.path())));

    QProcess x11;
    QProcess argvDecoy; // says it is an X11.app program
    QProcess argumentDecoy; // names X11.app in an argument
    QProcess bystander;
    QProcess otherUser; // runs the X11.app program as another user
    x11.start(x11Program, {QStringLiteral("600")});
    argvDecoy.start(QStringLiteral("/bin/bash"), {"-c", "exec -a /x/X11.app/X11 sleep 600"});
    argumentDecoy.start(QStringLiteral("/bin/sh"), {"-c", "sleep 600; :", "sh", "notes-about-X11.app.txt"});
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const bool canSwitchUser = ::geteuid() == 0 && !setpriv.isEmpty();
    if (canSwitchUser) {
        otherUser.start(
            setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", x11Program, QStringLiteral("600")});
    }
    QList<QProcess *> survivors {&argvDecoy, &argumentDecoy, &bystander};
    if (canSwitchUser)
        survivors << &otherUser;
    QVERIFY(x11.waitForStarted(waitMs));
    for (QProcess *process : qAsConst(survivors))
        QVERIFY(process->waitForStarted(waitMs));
    // The decoys have become what they pretend (bash has run exec), and the other user's program
    // runs the copy.
    QTest::qWait(200);

    deliver(*window, statusPort, "A+8B");
    QPointer<WinsowDialog> floating = Inspector::floatWindow(*window);
    QVERIFY(floating);

    deliver(*window, statusPort, "close");
    QVERIFY(!Inspector::floatWindow(*window));
    QVERIFY(floating.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(x11.state(), QProcess::NotRunning, waitMs);
    QCOMPARE(x11.exitStatus(), QProcess::CrashExit);
    QTest::qWait(200);
    for (QProcess *process : qAsConst(survivors)) {
        QVERIFY2(process->state() == QProcess::Running, qPrintable(process->arguments().join(' ')));
        process->kill();
        process->waitForFinished(waitMs);
    }

    // The client goes on: the next session's window comes up again.
    deliver(*window, statusPort, "A+8B");
    QVERIFY(Inspector::floatWindow(*window));
    if (!canSwitchUser)
        QSKIP("not root, or no setpriv: another user's process could not be made");
}

// Each port has a listener on 127.0.0.1 and one on ::1, and none on any other address.
void TestChannel::listensOnLoopbackOnly()
{
    if (!QFileInfo::exists(QStringLiteral("/proc/net/tcp")))
        QSKIP("the kernel's socket table is not readable here");
    const QStringList loopbacks {QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    QCOMPARE(listeningAddresses(statusPort), loopbacks);
    QCOMPARE(listeningAddresses(relayPort), loopbacks);

    // A session program that reaches "localhost" as ::1 is heard on both ports.
    Inspector::beginLaunch(*window);
    deliver(*window, statusPort, "logon", QHostAddress::LocalHostIPv6);
    QCOMPARE(progressValue(Inspector::progressDialog(*window)), 30);
    Peer session;
    QVERIFY(attach(*window, session, statusPort, QHostAddress::LocalHostIPv6));
    deliver(*window, relayPort, "RUNAPP six", QHostAddress::LocalHostIPv6);
    QTRY_COMPARE_WITH_TIMEOUT(session.received, QByteArray("RUNAPP six"), waitMs);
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
