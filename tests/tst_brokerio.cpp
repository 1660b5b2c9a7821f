// A broker request from sending to its reply file, the window's decoders of the ticket values read
// back from such a file, and the masking of secrets in the log.

#include "app/mainwindow.h"
#include "broker/brokerrequest.h"
#include "broker/logmask.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"
#include "platform/sharedfolder.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Every message logged while a test runs, so that a test can prove no secret reached the log.
QStringList loggedMessages;
// Handler that was active before initTestCase installed recordMessage; each message is passed on
// to it, so test output still shows the log.
QtMessageHandler previousHandler = nullptr;

// Records the text before forwarding it, so cleanup can search every message of the current test
// row even if the forwarded handler aborts on a fatal message.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    loggedMessages.append(message);
    previousHandler(type, context, message);
}

// Built around the secret with '&', '#', a blank and '+', which all need escaping in a URL.
// Percent-encoding leaves the secret's letters intact, as in "Pw%26%23S3cret +" in the masking
// rows, so a search for the secret also catches an encoded copy.
const QString secret = QStringLiteral("S3cret");
const QString password = QStringLiteral("Pw&#") + secret + QStringLiteral(" +");

// Every field except the port is fixed, so a test that needs a different broker changes only the
// port text.
BrokerLogin desktopLogin(const QString &port)
{
    return BrokerLogin {QStringLiteral("http://127.0.0.1"), port, QStringLiteral("velagent/agent.xgi"),
        QStringLiteral("alice"), password, QStringLiteral("CORP")};
}

// Sends a composed URL as the handlers do, waits for the manager's finished() and returns the body
// and, where wanted, why the request failed.
QByteArray fetch(QObject *owner, const QString &urlText, RequestFailure *failure = nullptr)
{
    // The spy watches the manager rather than the reply. If nothing arrives in 10 s, the non-empty
    // "no reply" makes every body comparison fail visibly, and failure is left as it was. Body and
    // failure are read before releaseCall, because the reply may be gone after it.
    const BrokerCall call = sendBrokerGet(owner, urlText);
    QSignalSpy finished(call.manager, &QNetworkAccessManager::finished);
    if (!finished.wait(10000))
        return QByteArray("no reply");
    const QByteArray body = replyBody(call.reply);
    if (failure)
        *failure = requestFailure(call.reply);
    releaseCall(call.reply);
    return body;
}

// The limits of one test, restored when it ends.
auto limitRequests(const BrokerLimits &limits)
{
    // The guard is returned by value and restores the old limits when destroyed. A caller must
    // keep it in a named variable, as the tests do with restoreLimits; a discarded temporary would
    // restore the limits at the end of the same statement.
    const BrokerLimits previous = brokerLimits();
    setBrokerLimits(limits);
    return qScopeGuard([previous] { setBrokerLimits(previous); });
}

// A broker that answers any request with a fixed head and then its body, all at once or one byte
// every dripMs, and closes the connection once the body is out.
class RawBroker
{
public:
    // Each new connection gets its own readyRead handler. The head, body and drip interval are
    // captured by value, so the lambdas do not depend on the constructor's arguments staying
    // alive.
    RawBroker(const QByteArray &head, const QByteArray &body, int dripMs = 0)
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, head, body, dripMs] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, body, dripMs] {
                // The answer waits until the blank line that ends the request headers appears in a
                // read. The "answered" property stops a second answer if more data comes on the
                // same socket.
                if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                // Each head line in the test data already ends in "\r\n"; this extra pair ends the
                // header block, so the body follows directly.
                socket->write(head + "\r\n");
                if (dripMs == 0) {
                    socket->write(body);
                    socket->disconnectFromHost();
                    return;
                }
                // Parented to the socket, so the timer stops and is deleted with its connection.
                auto *drip = new QTimer(socket);
                QObject::connect(drip, &QTimer::timeout, socket, [socket, body] {
                    // The count of bytes already sent lives on the socket as a property, so each
                    // connection drips from its own position.
                    const int sent = socket->property("sent").toInt();
                    // Once sent passes the body's end, mid returns an empty array and nothing more
                    // is written. This path never calls disconnectFromHost, so the request ends
                    // only through the client's own limits.
                    socket->write(body.mid(sent, 1));
                    socket->setProperty("sent", sent + 1);
                });
                drip->start(dripMs);
            });
        });
        // Listens on a free loopback port chosen by the system; port() reports it after listen.
        server.listen(QHostAddress::LocalHost);
    }

    QString port() const { return QString::number(server.serverPort()); }

private:
    QTcpServer server;
};

// Owner bits only, with no group or other access. The User bits are listed as well because
// QFileInfo also reports them for the process's own user, who owns the file here.
const QFileDevice::Permissions ownerReadWrite
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

class TestBrokerIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void getWritesTheReplyFile();
    void failedRequestLeavesAnEmptyReplyFile_data();
    void failedRequestLeavesAnEmptyReplyFile();
    void replyLimits_data();
    void replyLimits();
    void replyFileReplacesAPlantedLink();
    void windowDecodesTheTicketValues_data();
    void windowDecodesTheTicketValues();
    void masking_data();
    void masking();

private:
    // Created once in initTestCase and kept for the whole run.
    std::unique_ptr<TestEnvironment> environment;
    // A single directory shared by every test of the run, so files one test writes there, such as
    // config.txt, are still present for later tests that start a simulator on it.
    QTemporaryDir scenario;
};

void TestBrokerIo::initTestCase()
{
    // QSignalSpy needs the QNetworkReply pointer argument of QNetworkAccessManager::finished
    // registered as a metatype before it can record the signal.
    qRegisterMetaType<QNetworkReply *>();
    environment = std::make_unique<TestEnvironment>();
    // Debug lines too, whatever the environment says: they are the ones that carry URLs and bodies.
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.*.debug=true"));
    // Installed after the filter rules, so the debug lines that carry URLs and bodies also reach
    // recordMessage.
    previousHandler = qInstallMessageHandler(recordMessage);
}

void TestBrokerIo::init()
{
    // Runs before each test function and each data row, so cleanup only judges messages from that
    // row.
    loggedMessages.clear();
}

void TestBrokerIo::cleanup()
{
    // Any message containing the secret fails the row it was logged in, and the message itself is
    // shown as the reason.
    for (const QString &message : qAsConst(loggedMessages))
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

void TestBrokerIo::getWritesTheReplyFile()
{
    // A value with commas, which the INI reader splits, must come back whole.
    const QByteArray config = "[info]\nVirtulType=Desktop\nAgentPage=velagent/agent.xgi\nNote=a,b,c\n";
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("config.txt")), config));
    BrokerSim sim({QStringLiteral("--scenario"), scenario.path()});
    QVERIFY(sim.isRunning());

    QObject owner;
    // QPointer turns null when the object is deleted, which lets the test check the release
    // without touching freed memory.
    const BrokerCall call
        = sendBrokerGet(&owner, probeUrl(QStringLiteral("http://127.0.0.1"), sim.portText()));
    const QPointer<QNetworkAccessManager> manager = call.manager;
    const QPointer<QNetworkReply> reply = call.reply;
    QSignalSpy finished(call.manager, &QNetworkAccessManager::finished);
    QVERIFY(finished.wait(10000));
    const QByteArray body = replyBody(call.reply);
    releaseCall(call.reply);
    // Once the handler has run, neither the reply nor its manager outlives it.
    QTRY_VERIFY_WITH_TIMEOUT(manager.isNull() && reply.isNull(), 10000);
    QCOMPARE(body, config);

    const QString path = sharedFilePath(QStringLiteral("test.ini"));
    QVERIFY(writeReplyFile(path, body));
    QCOMPARE(readFile(path), config);
    // The reply file must be created readable and writable by its owner only.
    QCOMPARE(QFileInfo(path).permissions(), ownerReadWrite);
    const QSettings file(path, QSettings::IniFormat);
    QCOMPARE(iniText(file, QStringLiteral("info/VirtulType")), QStringLiteral("Desktop"));
    QCOMPARE(iniText(file, QStringLiteral("info/AgentPage")), QStringLiteral("velagent/agent.xgi"));
    QCOMPARE(iniText(file, QStringLiteral("info/Note")), QStringLiteral("a,b,c"));
    // A key absent from the file reads as a null QString rather than failing.
    QCOMPARE(iniText(file, QStringLiteral("info/Missing")), QString());
}

void TestBrokerIo::failedRequestLeavesAnEmptyReplyFile_data()
{
    // Each row names the simulator's --misbehave modes, the RequestFailure kind expected, and the
    // HTTP status expected, which is 0 when no status arrives.
    QTest::addColumn<QStringList>("misbehaviour"); // empty: no broker on the port at all
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("unreachable broker") << QStringList() << int(RequestFailure::Refused) << 0;
    QTest::newRow("silent broker") << QStringList {QStringLiteral("delay=60000")}
                                   << int(RequestFailure::TimedOut) << 0;
    QTest::newRow("HTTP 500") << QStringList {QStringLiteral("http500")} << int(RequestFailure::HttpStatus)
                              << 500;
    QTest::newRow("dropped connection")
        << QStringList {QStringLiteral("drop")} << int(RequestFailure::Closed) << 0;
    // An empty 200 answer is no failure, yet it still yields an empty body and so an empty reply
    // file.
    QTest::newRow("empty answer") << QStringList {QStringLiteral("empty")} << int(RequestFailure::None) << 0;
}

void TestBrokerIo::failedRequestLeavesAnEmptyReplyFile()
{
    QFETCH(QStringList, misbehaviour);
    QFETCH(int, failure);
    QFETCH(int, httpStatus);

    std::unique_ptr<BrokerSim> sim;
    QString port;
    // The server listens only to obtain a free port. It is destroyed at the end of this block,
    // before the request, so nothing listens there and the connection is refused.
    if (misbehaviour.isEmpty()) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = QString::number(closed.serverPort());
    } else {
        QStringList arguments;
        for (const QString &mode : qAsConst(misbehaviour))
            arguments << QStringLiteral("--misbehave") << mode;
        sim = std::make_unique<BrokerSim>(arguments);
        QVERIFY(sim->isRunning());
        port = sim->portText();
    }

    // The previous reply must not be read again as if it were this one.
    const QString path = sharedFilePath(QStringLiteral("test2.ini"));
    QVERIFY(writeFile(path, "[info]\nVirtulType=Desktop\n"));
    QCOMPARE(iniText(QSettings(path, QSettings::IniFormat), QStringLiteral("info/VirtulType")),
        QStringLiteral("Desktop"));

    // The first limit is short enough that the silent broker's 60 s delay ends as TimedOut well
    // inside fetch's 10 s wait. The body limit keeps its default.
    const auto restoreLimits = limitRequests({500, 60000, BrokerLimits().maxBody});
    QObject owner;
    RequestFailure why;
    const QByteArray body = fetch(&owner, appListUrlDesktop(desktopLogin(port)), &why);
    QCOMPARE(body, QByteArray());
    QCOMPARE(int(why.kind), failure);
    QCOMPARE(why.httpStatus, httpStatus);

    // An empty body still rewrites the file, replacing the planted "Desktop" entry.
    QVERIFY(writeReplyFile(path, body));
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(readFile(path), QByteArray());
    QCOMPARE(iniText(QSettings(path, QSettings::IniFormat), QStringLiteral("info/VirtulType")), QString());
}

void TestBrokerIo::replyLimits_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<int>("dripMs");
    QTest::addColumn<int>("failure");

    // Matches the third field of the limits replyLimits sets, so these rows test against 1 MiB
    // rather than the default.
    const int limit = 1024 * 1024;
    const QByteArray length = "HTTP/1.1 200 OK\r\nContent-Length: ";
    const QByteArray unannounced = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    // Exactly 1048576 bytes is accepted in full; one byte more, announced in Content-Length, is
    // refused.
    QTest::newRow("at the limit") << length + QByteArray::number(limit) + "\r\n"
                                  << limit << 0 << int(RequestFailure::None);
    QTest::newRow("announced over the limit") << length + QByteArray::number(limit + 1) + "\r\n"
                                              << limit + 1 << 0 << int(RequestFailure::TooLarge);
    // With no Content-Length, only counting the bytes as they arrive can stop a 3 MiB body.
    QTest::newRow("over the limit without a length")
        << unannounced << 3 * limit << 0 << int(RequestFailure::TooLarge);
    // Every byte comes well within the time allowed without progress, but the whole never does.
    QTest::newRow("dripping past the deadline") << length + "100000\r\n"
                                                << 100000 << 100 << int(RequestFailure::TimedOut);
}

// A reply is read up to 64 MiB and for 60 s at most (here shortened); a broker that breaks a
// limit ends as a failed request with an empty body.
void TestBrokerIo::replyLimits()
{
    QFETCH(QByteArray, head);
    QFETCH(int, bodySize);
    QFETCH(int, dripMs);
    QFETCH(int, failure);

    // With a 100 ms drip, the 100000-byte body needs about 10000 s. Each byte arrives well inside
    // the 1000 ms allowed without progress, so only the 2000 ms overall deadline can end it.
    const auto restoreLimits = limitRequests({1000, 2000, 1024 * 1024});
    const QByteArray body(bodySize, 'x');
    RawBroker broker(head, body, dripMs);
    QObject owner;
    RequestFailure why;
    QElapsedTimer clock;
    clock.start();
    const QByteArray received
        = fetch(&owner, probeUrl(QStringLiteral("http://127.0.0.1"), broker.port()), &why);
    QCOMPARE(int(why.kind), failure);
    // Every failed row must leave an empty body, not a partial one.
    QCOMPARE(received, failure == int(RequestFailure::None) ? body : QByteArray());
    // Not ended by the time without progress: bytes kept coming.
    if (dripMs > 0)
        QVERIFY(clock.elapsed() > 1500);
}

void TestBrokerIo::replyFileReplacesAPlantedLink()
{
    // The link target sits in a separate temporary directory, so the test can prove afterwards
    // that its contents were not changed through the link.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(target, "not yours\n"));
    const QString path = sharedFilePath(QStringLiteral("17.ini"));
    // Removes any 17.ini left by an earlier test, so QFile::link can create the link at that path.
    QFile::remove(path);
    QVERIFY(QFile::link(target, path));

    QVERIFY(writeReplyFile(path, "[result]\nresult=0\n"));
    QVERIFY(!QFileInfo(path).isSymLink());
    // Exactly one warning names the replaced link.
    QCOMPARE(loggedMessages.filter(QStringLiteral("replacing a link at")).size(), 1);
    QCOMPARE(readFile(path), QByteArray("[result]\nresult=0\n"));
    QCOMPARE(QFileInfo(path).permissions(), ownerReadWrite);
    // The write replaced the link itself instead of following it.
    QCOMPARE(readFile(target), QByteArray("not yours\n"));
}

void TestBrokerIo::windowDecodesTheTicketValues_data()
{
    QTest::addColumn<bool>("lowerCase");
    QTest::newRow("upper-case hex as sent") << false;
    QTest::newRow("lower-case hex") << true;
}

void TestBrokerIo::windowDecodesTheTicketValues()
{
    QFETCH(bool, lowerCase);

    // Plain values that the simulator scrambles on the way out, one of them far longer than the
    // old 1024-byte work areas.
    const QByteArray user = "张三 & co";
    // 1000 repeats of a three-byte UTF-8 character make the password more than 3000 bytes long.
    const QByteArray longPassword = "Pw#1=" + QByteArray("密").repeated(1000);
    const QByteArray domain = "域";
    const QByteArray shell = "C:\\Program Files\\Velmar\\velshell.exe";
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("ticket.ini")),
        "[result]\nresult=0\n[Application]\nApp_id=17\n[Server]\nServer_address=localhost:3389\n"
        "Login_user="
            + user + "\nLogin_password=" + longPassword + "\nLogin_domain=" + domain
            + "\nVelShellPath=" + shell + "\n"));
    BrokerSim sim({QStringLiteral("--scenario"), scenario.path()});
    QVERIFY(sim.isRunning());

    QObject owner;
    const QByteArray body
        = fetch(&owner, launchUrlDesktop(desktopLogin(sim.portText()), QStringLiteral("17")));
    QVERIFY(!body.isEmpty());
    const QString path = sharedFilePath(QStringLiteral("17.ini"));
    QVERIFY(writeReplyFile(path, body));
    const QSettings reply(path, QSettings::IniFormat);

    MainWindow window;
    const QList<QPair<QString, QByteArray>> hexValues {
        {QStringLiteral("Login_user"), user},
        {QStringLiteral("Login_password"), longPassword},
        {QStringLiteral("Login_domain"), domain},
    };
    // Sixteen 'Z' bytes after the buffer reveal any write past the size the decoder is given.
    const int sentinel = 16;
    for (const auto &value : hexValues) {
        QByteArray hex = iniText(reply, QStringLiteral("Server/") + value.first).toLatin1();
        if (lowerCase)
            hex = hex.toLower();
        // The buffer the launch handling passes: 3 * floor((floor(L / 2) + 4) / 4) + 1 zero bytes.
        const int size = 3 * ((hex.size() / 2 + 4) / 4) + 1;
        QByteArray out(size, '\0');
        out.append(QByteArray(sentinel, 'Z'));
        window.mydecode(hex.constData(), out.data(), size);
        QCOMPARE(out.left(value.second.size()), value.second);
        // The decoded text must fill the front of the buffer, the remainder up to size must stay
        // zero, and the sentinels must be untouched. This assumes the plain value fits within
        // size.
        QCOMPARE(out.mid(value.second.size()),
            QByteArray(size - value.second.size(), '\0') + QByteArray(sentinel, 'Z'));
    }

    QByteArray base64 = iniText(reply, QStringLiteral("Server/VelShellPath")).toLatin1();
    // Three bytes per four base64 characters, less one byte for each trailing '='. For example, 12
    // characters ending in one '=' give 3 * 3 - 1 = 8 bytes.
    const int m = 3 * ((base64.size() + 3) / 4) - int(base64.endsWith('=')) - int(base64.endsWith("=="));
    QByteArray out(m + 1, '\0');
    out.append(QByteArray(sentinel, 'Z'));
    // The extra byte over m must hold a terminating zero, which the final comparison requires.
    window.mydecodewithoutOX(base64.constData(), out.data(), m + 1);
    QCOMPARE(out, shell + '\0' + QByteArray(sentinel, 'Z'));
}

void TestBrokerIo::masking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    // The expected text keeps everything before "PWD=" and every parameter after the password;
    // only the value becomes "****".
    const QString desktopUrl = appListUrlDesktop(desktopLogin(QStringLiteral("80")));
    QTest::newRow("URL: typed password")
        << "url" << QStringList {desktopUrl}
        << QStringList {desktopUrl.section(QStringLiteral("PWD="), 0, 0)
               + "PWD=****&Domain=CORP&AuthFlag=&AuthType=0&Policy=1,n,n,y,n"};
    QTest::newRow("URL: MD5 text")
        << "url"
        << QStringList {"http://h:80/"
                        "RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=u&PWD=0cc175b9c0f1b6a831c399e26977"
                        "2661&AuthFlag=&AuthType=0&AppID=1&Computer=Mac&Finger=M9b03f1e"}
        << QStringList {
               "http://h:80/RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=u&PWD=****&AuthFlag=&AuthType=0"
               "&AppID=1&Computer=Mac&Finger=M9b03f1e"};
    // The parameter name matches in any letter case, and even an empty value is replaced.
    QTest::newRow("URL: any case, empty password") << "url" << QStringList {"http://h:80/a?cmd=X&pwd=&User=u"}
                                                   << QStringList {"http://h:80/a?cmd=X&pwd=****&User=u"};
    QTest::newRow("URL inside an error text")
        << "url"
        << QStringList {"Error transferring http://h/a?CMD=GETAppList&User=u&PWD=Pw%26%23S3cret +&Domain=D - "
                        "server "
                        "replied: Internal Server Error"}
        << QStringList {
               "Error transferring http://h/a?CMD=GETAppList&User=u&PWD=****&Domain=D - server replied: "
               "Internal Server Error"};

    QTest::newRow("launch reply: ticket credentials")
        << "body"
        << QStringList {"[result]\nresult=0\n[Server]\nServer_address=10.0.0.9:3389\nLogin_user=2F53\n"
                        "Login_password=4142\nLogin_domain=3031\nVelShellPath=L1MwOVc2NlQ=\n"}
        << QStringList {"[result]\nresult=0\n[Server]\nServer_address=10.0.0.9:3389\nLogin_user=****\n"
                        "Login_password=****\nLogin_domain=****\nVelShellPath=L1MwOVc2NlQ=\n"};
    // The expected text shows masked lines losing their trailing "\r" and the blank after '=',
    // while lines that are not masked keep their "\r\n".
    QTest::newRow("reply: blanks, any case, CRLF")
        << "body" << QStringList {"  Login_password = 4142\r\nlogin_USER=x\r\nresult=0\r\n"}
        << QStringList {"  Login_password =****\nlogin_USER=****\nresult=0\r\n"};
    // The whole quoted value, quotes included, becomes "****".
    QTest::newRow("store text: password") << "body" << QStringList {"[Server0]\nUserPassword=\"cHc=\"\n"}
                                          << QStringList {"[Server0]\nUserPassword=****\n"};

    QTest::newRow("rdesktop2: ticket credentials")
        << "arguments"
        << QStringList {"-u", "-f", "alice", "-p", "Pw#1", "-d", "CORP", "-y", "S-4711", "10.0.0.9:3389"}
        << QStringList {"-u", "-f", "****", "-p", "****", "-d", "****", "-y", "S-4711", "10.0.0.9:3389"};
    // The argument after -f, -p or -d is masked even when it looks like an option, and a masked
    // value is never read as an option itself.
    QTest::newRow("rdesktop2: values that look like options")
        << "arguments" << QStringList {"-u", "-f", "-p", "-p", "-d", "-d", "-f", "10.0.0.9:3389"}
        << QStringList {"-u", "-f", "****", "-p", "****", "-d", "****", "10.0.0.9:3389"};
    // Inside the /shell value only /P: is masked; /U:bob and the other switches stay as they are.
    QTest::newRow("MacFreeRDP: ticket credentials and the MD5 text in the shell")
        << "arguments"
        << QStringList {"/u:alice", "/bpp:16bpp", "/size:1024x768", "/load-balance-info:AGS:S-4711",
               "/p:Pw#1",
               "/shell:C:\\velshell.exe /N:17 /U:bob /P:0cc175b9c0f1b6a831c399e269772661 /T:3600 /S:2 "
               "/D:C1D1E1F1H2 /M:I5d2a9b47 /H:0 /I:1 /E:S-4711",
               "/v:10.0.0.9:3389"}
        << QStringList {"/u:****", "/bpp:16bpp", "/size:1024x768", "/load-balance-info:AGS:S-4711", "/p:****",
               "/shell:C:\\velshell.exe /N:17 /U:bob /P:**** /T:3600 /S:2 /D:C1D1E1F1H2 /M:I5d2a9b47 "
               "/H:0 /I:1 /E:S-4711",
               "/v:10.0.0.9:3389"};
}

void TestBrokerIo::masking()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);

    // The kind column picks the masking function under test. The body case goes through Latin-1 in
    // both directions, so only single-byte text survives the comparison unchanged.
    if (kind == QLatin1String("url"))
        QCOMPARE(maskedUrl(input.value(0)), expected.value(0));
    else if (kind == QLatin1String("body"))
        QCOMPARE(QString::fromLatin1(maskedReplyBody(input.value(0).toLatin1())), expected.value(0));
    else
        QCOMPARE(maskedArguments(input), expected);
}

QTEST_MAIN(TestBrokerIo)

#include "tst_brokerio.moc"
