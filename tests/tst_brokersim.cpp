/*
 * Runs the brokersim executable as a child process and checks the HTTP answers it gives. Broker
 * starts the process on a system-chosen port, reads that port from the first line the process
 * prints, and sends GET requests without any proxy; get() collects each answer as a Reply of
 * error, status, content type and body. INI answers are read back through IniFile, which writes
 * the text to a temporary file and opens it with QSettings in GBK. Ticket values are turned back
 * into plain text by fromHexForm and fromBase64Form, which undo the hex, base64 and running-key
 * layers in that order. Tests of argument checking and of the --scramble options run the process
 * directly and check only its exit and output.
 */
#include "testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// Desktop requests carry the password as typed, while the Application-type requests below send its
// MD5 hex instead; credentials() shows that each broker type refuses the other form.
const QByteArray desktopQuery = "Language=EN&User=alice&PWD=secret&Domain=CORP&AuthFlag=&AuthType=0";
const QByteArray configText = "[info]\nVirtulType=Desktop\nAgentPage=velagent/agent.xgi\n";

QByteArray agentTarget(const QByteArray &command, const QByteArray &rest = QByteArray())
{
    // The command goes first and the shared login parameters after it; rest is appended last, so
    // it must begin with '&'.
    return "/velagent/agent.xgi?CMD=" + command + '&' + desktopQuery + rest;
}

QByteArray desktopList()
{
    return agentTarget("GETAppList", "&Policy=1,n,n,y,n");
}

QByteArray desktopLaunch(const QByteArray &appId)
{
    return agentTarget("GETApplication", "&AppID=" + appId + "&Computer=Mac&Finger=M7F31C0A2&Auth_Flag=null");
}

QByteArray md5Hex(const QString &password)
{
    // QByteArray::toHex gives lower-case hex digits, and the hash is taken over the UTF-8 bytes,
    // so a non-ASCII password hashes its encoded form.
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
}

// The client's side of the ticket cipher.
QByteArray unscramble(const QByteArray &scrambled)
{
    // Each byte is XORed with bits 8 to 15 of the key. The key then advances using the scrambled
    // byte, so a byte depends on all the scrambled bytes before it. With the starting key 6173,
    // 6173 >> 8 is 24, so the first byte is XORed with 0x18. Arithmetic in quint32 wraps modulo
    // 2^32.
    QByteArray plain;
    quint32 key = 6173;
    for (const char byte : scrambled) {
        const quint32 s = quint8(byte);
        plain.append(char(s ^ ((key >> 8) & 0xFF)));
        key = (s + key) * 5318 + 8126;
    }
    return plain;
}

QByteArray fromBase64Form(const QByteArray &value)
{
    return unscramble(QByteArray::fromBase64(value));
}

// The hex form is hex text of base64 text of scrambled bytes, so hex is undone first.
QByteArray fromHexForm(const QByteArray &value)
{
    return fromBase64Form(QByteArray::fromHex(value));
}

struct Reply
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status arrived, as with a dropped connection.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// One brokersim process, and a client to talk to it.
class Broker
{
public:
    // Without this, a proxy set in the environment could receive requests meant for 127.0.0.1.
    Broker() { manager.setProxy(QNetworkProxy::NoProxy); }

    ~Broker()
    {
        // Killing and then waiting ensures that no simulator outlives its test, even when start
        // failed part-way.
        process.kill();
        process.waitForFinished();
    }

    // Starts the process and reads the port it announces.
    bool start(const QStringList &arguments)
    {
        // Errors go straight to the test output, while standard output is kept for reading the
        // port and for printed().
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QString::fromUtf8(BROKERSIM_PATH),
            QStringList {QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        // Reads until the first complete line arrives; anything after it stays in output for
        // printed(). The loop gives up if 10 s pass with nothing to read.
        while (!output.contains('\n')) {
            if (!process.waitForReadyRead(10000))
                return false;
            output += process.readAllStandardOutput();
        }
        const QByteArray first = output.left(output.indexOf('\n'));
        if (!first.startsWith("listening on "))
            return false;
        // "listening on " is 13 characters, so for "listening on 40123" the port is 40123.
        // toUShort returns 0 on a bad number, which makes start fail.
        port = first.mid(13).toUShort();
        return port != 0;
    }

    // Everything the process printed so far.
    QByteArray printed()
    {
        output += process.readAllStandardOutput();
        return output;
    }

    QNetworkReply *send(const QByteArray &target)
    {
        return manager.get(
            QNetworkRequest(QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(port) + target)));
    }

    // Waits up to 30 s for the reply. The Reply is filled in whether or not the wait succeeded, so
    // a reply that never finishes shows up in its error and body.
    Reply get(const QByteArray &target)
    {
        QNetworkReply *reply = send(target);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(30000);
        Reply result {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
        // deleteLater is needed because the reply is still in use by the manager's event handling;
        // its data has already been copied into result.
        reply->deleteLater();
        return result;
    }

    QProcess process;
    QNetworkAccessManager manager;
    QByteArray output;
    quint16 port = 0;
};

// The served INI text read the way the client reads it.
struct IniFile
{
    explicit IniFile(const QByteArray &content)
    {
        // QSettings reads INI only from a file. The codec is set before any value is read, so
        // names in Chinese come out as the client reads them. The members are destroyed in reverse
        // order, so the settings close before the directory is removed.
        writeFile(dir.filePath(QStringLiteral("answer.ini")), content);
        settings.reset(new QSettings(dir.filePath(QStringLiteral("answer.ini")), QSettings::IniFormat));
        settings->setIniCodec("GBK");
    }

    QString value(const QString &key) const { return settings->value(key).toString(); }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
};

} // namespace

class TestBrokerSim : public QObject
{
    Q_OBJECT

private slots:
    void config_data();
    void config();
    void unknownRequest_data();
    void unknownRequest();
    void invalidArguments_data();
    void invalidArguments();
    void appList_data();
    void appList();
    void credentials_data();
    void credentials();
    void launch_data();
    void launch();
    void powerOperation();
    void logHoldsRawTarget();
    void scramble_data();
    void scramble();
    void scenarioLaunch_data();
    void scenarioLaunch();
    void scenarioTicket();
    void scenarioConfigMovesAgentPage();
    void misbehave_data();
    void misbehave();
    void delayBlocksNoOtherRequest();
};

void TestBrokerSim::config_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("desktop") << "Desktop" << configText;
    QTest::newRow("application") << "Application"
                                 << QByteArray(
                                        "[info]\nVirtulType=Application\nAgentPage=velagent/agent.xgi\n");
}

// The broker type given on the command line decides VirtulType; the agent page stays the same for
// both types.
void TestBrokerSim::config()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, expected);
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--type"), type}));

    const Reply reply = broker.get("/config.txt");
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, QByteArray("text/plain"));
    QCOMPARE(reply.body, expected);
}

void TestBrokerSim::unknownRequest_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("other file") << QByteArray("/index.html");
    QTest::newRow("unknown command") << agentTarget("GETNothing");
    QTest::newRow("list on the application page")
        << QByteArray("/RODIDUDO.xgi?CMD=GETAppList&" + desktopQuery);
    QTest::newRow("list on another page") << QByteArray("/agent.xgi?CMD=GETAppList&" + desktopQuery);
}

void TestBrokerSim::unknownRequest()
{
    // Paths other than config.txt, unknown commands, and a list request on any page but the agent
    // page all get 404 with no body.
    QFETCH(QByteArray, target);
    Broker broker;
    QVERIFY(broker.start({}));

    const Reply reply = broker.get(target);
    QCOMPARE(reply.status, 404);
    QVERIFY(reply.body.isEmpty());
}

void TestBrokerSim::invalidArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("type") << QStringList {QStringLiteral("--type"), QStringLiteral("Server")};
    QTest::newRow("port") << QStringList {QStringLiteral("--port"), QStringLiteral("70000")};
    QTest::newRow("mode") << QStringList {QStringLiteral("--misbehave"), QStringLiteral("slow")};
    QTest::newRow("command") << QStringList {
        QStringLiteral("--misbehave"), QStringLiteral("drop:GETNothing")};
    QTest::newRow("delay") << QStringList {QStringLiteral("--misbehave"), QStringLiteral("delay=soon")};
    QTest::newRow("scenario") << QStringList {
        QStringLiteral("--scenario"), QStringLiteral("/nonexistent/scenario")};
}

void TestBrokerSim::invalidArguments()
{
    // A rejected argument must end the process normally with a non-zero code before it ever
    // announces a port. 70000 is above the largest TCP port, 65535.
    QFETCH(QStringList, arguments);
    QProcess process;
    process.start(QString::fromUtf8(BROKERSIM_PATH), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    QVERIFY(!process.readAllStandardOutput().contains("listening on"));
}

void TestBrokerSim::appList_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("topNames");
    QTest::addColumn<QStringList>("topStatuses");
    QTest::newRow("desktops") << "Desktop"
                              << QStringList {QStringLiteral("办公桌面"), QStringLiteral("设计工作站"),
                                     QStringLiteral("测试桌面")}
                              << QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
    QTest::newRow("applications") << "Application"
                                  << QStringList {QStringLiteral("记事本"), QStringLiteral("计算器"),
                                         QStringLiteral("画图")}
                                  << QStringList {QString(), QString(), QString()};
}

void TestBrokerSim::appList()
{
    QFETCH(QString, type);
    QFETCH(QStringList, topNames);
    QFETCH(QStringList, topStatuses);
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--type"), type}));

    // A desktop broker takes the typed password and an application broker takes its MD5 hex; the
    // application target is sent with its Policy value exactly as written.
    const Reply reply = broker.get(type == QLatin1String("Desktop")
            ? desktopList()
            : QByteArray("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=alice&PWD="
                + md5Hex(QStringLiteral("secret")) + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n%20HTTP/1.1"));
    QCOMPARE(reply.status, 200);
    const IniFile list(reply.body);

    QCOMPARE(list.value(QStringLiteral("DirList/DIR0")), QStringLiteral("Office"));
    QCOMPARE(list.value(QStringLiteral("DirList/DIR1")), QStringLiteral("Tools"));
    QVERIFY(list.value(QStringLiteral("DirList/DIR2")).isEmpty());
    QCOMPARE(list.value(QStringLiteral("Office/name")), QStringLiteral("办公软件"));
    QCOMPARE(list.value(QStringLiteral("Tools/name")), QStringLiteral("工具"));

    QStringList entries;
    // Reads APP0, APP1 and so on until the first empty value, and adds each name to entries so the
    // loop below can check every listed item once.
    const auto listed = [&list, &entries](const QString &group) {
        QStringList names;
        for (int i = 0; !list.value(group + QStringLiteral("/APP") + QString::number(i)).isEmpty(); ++i)
            names.append(list.value(group + QStringLiteral("/APP") + QString::number(i)));
        entries += names;
        return names;
    };
    // Each directory's applist value names the INI group that holds its entries.
    QCOMPARE(listed(list.value(QStringLiteral("Office/applist"))).size(), 2);
    QCOMPARE(listed(list.value(QStringLiteral("Tools/applist"))).size(), 1);
    const QStringList top = listed(QStringLiteral("AppList_NULL"));
    QCOMPARE(top.size(), 3);
    for (int i = 0; i < top.size(); ++i) {
        QCOMPARE(list.value(top[i] + QStringLiteral("/name")), topNames[i]);
        QCOMPARE(list.value(top[i] + QStringLiteral("/desktop_power_statue")), topStatuses[i]);
    }

    QSet<QString> icons;
    QSet<QString> serverIds;
    bool upperCase = false;
    bool lowerCase = false;
    for (const QString &entry : qAsConst(entries)) {
        QVERIFY(!list.value(entry + QStringLiteral("/app_id")).isEmpty());
        QVERIFY(!list.value(entry + QStringLiteral("/name")).isEmpty());
        const QString hex = list.value(entry + QStringLiteral("/ico"));
        upperCase = upperCase || hex.contains(QRegularExpression(QStringLiteral("[A-F]")));
        lowerCase = lowerCase || hex.contains(QRegularExpression(QStringLiteral("[a-f]")));
        // The image format is taken from the file extension in ico_name, and each icon must decode
        // to 32 by 32 pixels.
        const QImage icon = QImage::fromData(QByteArray::fromHex(hex.toLatin1()),
            list.value(entry + QStringLiteral("/ico_name")).section(QLatin1Char('.'), -1).toLatin1());
        QCOMPARE(icon.size(), QSize(32, 32));
        icons.insert(hex.toLower());
        serverIds.insert(list.value(entry + QStringLiteral("/ServerId")));
    }
    // Every listed entry must have a distinct icon. Upper- and lower-case hex must both appear
    // across the list, and every entry must carry a non-empty ServerId.
    QCOMPARE(icons.size(), entries.size());
    QVERIFY(upperCase && lowerCase);
    QVERIFY(!serverIds.contains(QString()));
}

void TestBrokerSim::credentials_data()
{
    const QString password = QStringLiteral("Pässwort");
    // QUrl::toPercentEncoding encodes the UTF-8 bytes, so the 'ä' is sent as "%C3%A4".
    const QByteArray encoded = QUrl::toPercentEncoding(password);
    const QByteArray applicationList = "/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=alice&PWD=";
    const QByteArray policy = "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n%20HTTP/1.1";
    const QByteArray desktopAuth
        = "Language=EN&User=alice&PWD=" + encoded + "&Domain=CORP&AuthFlag=&AuthType=0";

    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("desktop list accepted")
        << "Desktop" << QByteArray("/velagent/agent.xgi?CMD=GETAppList&" + desktopAuth)
        << QByteArray("[DirList]\n");
    // desktopList sends "secret", which is not the password this broker is started with.
    QTest::newRow("desktop list wrong password") << "Desktop" << desktopList() << QByteArray();
    QTest::newRow("desktop list wrong user")
        << "Desktop" << QByteArray("/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=bob&PWD=" + encoded)
        << QByteArray();
    QTest::newRow("desktop list with the hash")
        << "Desktop" << QByteArray(applicationList + md5Hex(password) + policy) << QByteArray();
    QTest::newRow("application list accepted")
        << "Application" << QByteArray(applicationList + md5Hex(password) + policy)
        << QByteArray("[DirList]\n");
    QTest::newRow("application list with the password")
        << "Application" << QByteArray(applicationList + encoded + policy) << QByteArray();
    QTest::newRow("desktop launch accepted")
        << "Desktop" << QByteArray("/velagent/agent.xgi?CMD=GETApplication&" + desktopAuth + "&AppID=VM-1001")
        << QByteArray("[result]\nresult=0\n");
    QTest::newRow("launch refused") << "Desktop" << desktopLaunch("VM-1001")
                                    << QByteArray("[result]\nresult=3\n");
    QTest::newRow("power refused") << "Desktop"
                                   << agentTarget("PowerOperate", "&SvrId=SRV-A&DesktopId=1001&Operation=3")
                                   << QByteArray("[Result]\nResult=2\n");
}

void TestBrokerSim::credentials()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, expected);
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--type"), type, QStringLiteral("--user"), QStringLiteral("alice"),
        QStringLiteral("--password"), QStringLiteral("Pässwort")}));

    const Reply reply = broker.get(target);
    QCOMPARE(reply.status, 200);
    // An empty expected body means the broker must refuse by answering 200 with nothing; otherwise
    // the body must start with the expected text.
    QCOMPARE(reply.body.isEmpty(), expected.isEmpty());
    QVERIFY2(reply.body.startsWith(expected), reply.body.left(200).constData());
}

void TestBrokerSim::launch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("known");
    QTest::newRow("desktop") << "Desktop" << desktopLaunch("VM-1003") << true;
    QTest::newRow("application") << "Application"
                                 << QByteArray("/RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=alice&PWD="
                                        + md5Hex(QStringLiteral("x"))
                                        + "&AuthFlag=&AuthType=0&AppID=APP1002&Computer=Mac&Finger=M9b03f1e")
                                 << true;
    QTest::newRow("unknown id") << "Desktop" << desktopLaunch("VM-4242") << false;
    QTest::newRow("application id on a desktop broker") << "Desktop" << desktopLaunch("APP1002") << false;
    QTest::newRow("no id") << "Desktop" << agentTarget("GETApplication") << false;
}

void TestBrokerSim::launch()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, target);
    QFETCH(bool, known);
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--type"), type}));

    const Reply reply = broker.get(target);
    QCOMPARE(reply.status, 200);
    // Unknown ids, an application id on a desktop broker, and a request with no AppID at all each
    // get result=5.
    if (!known) {
        QCOMPARE(reply.body, QByteArray("[result]\nresult=5\n"));
        return;
    }
    const IniFile ticket(reply.body);
    QCOMPARE(ticket.value(QStringLiteral("result/result")), QStringLiteral("0"));
    QCOMPARE(ticket.value(QStringLiteral("Application/App_id")), QStringLiteral("17"));
    QCOMPARE(ticket.value(QStringLiteral("Server/Server_address")), QStringLiteral("localhost:3389"));
    // The login values arrive in hex form and the shell path in base64 form; both decode to fixed
    // plain text.
    QCOMPARE(fromHexForm(ticket.value(QStringLiteral("Server/Login_user")).toLatin1()), QByteArray("demo"));
    QCOMPARE(fromHexForm(ticket.value(QStringLiteral("Server/Login_password")).toLatin1()),
        QByteArray("Demo#2026"));
    QCOMPARE(
        fromHexForm(ticket.value(QStringLiteral("Server/Login_domain")).toLatin1()), QByteArray("VELMAR"));
    QCOMPARE(fromBase64Form(ticket.value(QStringLiteral("Server/VelShellPath")).toLatin1()),
        QByteArray("C:\\Program Files\\Velmar\\velshell.exe"));
    QCOMPARE(ticket.value(QStringLiteral("Farm/SessionID")), QStringLiteral("S-4711"));
}

void TestBrokerSim::powerOperation()
{
    Broker broker;
    QVERIFY(broker.start({}));
    const QByteArray desk1 = "&SvrId=SRV-A&DesktopId=1001&Operation=5";

    // A known desktop gets Result=0 and an unknown id gets Result=1.
    QCOMPARE(broker.get(agentTarget("PowerOperate", desk1)).body, QByteArray("[Result]\nResult=0\n"));
    QCOMPARE(broker.get(agentTarget("PowerOperate", "&SvrId=SRV-A&DesktopId=9999&Operation=5")).body,
        QByteArray("[Result]\nResult=1\n"));

    // The list requested afterwards shows the new power state 5, so the process keeps power
    // changes across requests.
    const IniFile list(broker.get(desktopList()).body);
    QCOMPARE(list.value(QStringLiteral("AppList_NULL/APP0")), QStringLiteral("Desk1"));
    QCOMPARE(list.value(QStringLiteral("Desk1/app_id")), QStringLiteral("VM-1001"));
    QCOMPARE(list.value(QStringLiteral("Desk1/desktop_power_statue")), QStringLiteral("5"));
}

void TestBrokerSim::logHoldsRawTarget()
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("requests.log"));
    Broker broker;
    // The user name holds an '&' and a '+': accepted only if the value is decoded exactly once
    // and '+' is left alone.
    QVERIFY(broker.start({QStringLiteral("--type"), QStringLiteral("Application"), QStringLiteral("--log"),
        logPath, QStringLiteral("--user"), QStringLiteral("a&b+c"), QStringLiteral("--password"),
        QStringLiteral("pw")}));
    // "a%26b+c" must decode to the configured "a&b+c": %26 becomes '&', and '+' stays a plus
    // rather than a blank.
    const QByteArray list = "/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=a%26b+c&PWD="
        + md5Hex(QStringLiteral("pw")) + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n%20HTTP/1.1";

    QVERIFY(broker.get("/config.txt").status == 200);
    QVERIFY(broker.get(list).body.startsWith("[DirList]"));

    // The log file holds one raw target per line, in request order, exactly as sent.
    QCOMPARE(readFile(logPath), QByteArray("/config.txt\n" + list + '\n'));
    // QTRY re-reads standard output until the line appears, since the process's output may arrive
    // after the reply.
    QTRY_VERIFY(broker.printed().contains("\nrequest " + list + '\n'));
}

void TestBrokerSim::scramble_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hexForm");
    const QString text = QStringLiteral("C:\\Programme\\Grüße 桌面\\velshell.exe");
    QTest::newRow("hex") << "--scramble-hex" << text << true;
    QTest::newRow("base64") << "--scramble-b64" << text << false;
    QTest::newRow("hex of nothing") << "--scramble-hex" << QString() << true;
}

void TestBrokerSim::scramble()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(bool, hexForm);
    QProcess process;
    process.start(QString::fromUtf8(BROKERSIM_PATH), {option, text});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);

    const QByteArray printed = process.readAllStandardOutput().trimmed();
    // Hex output must use upper-case digits only.
    if (hexForm)
        QCOMPARE(printed, printed.toUpper());
    // Both forms must decode back to the UTF-8 text given, and empty text must round-trip to
    // nothing.
    QCOMPARE(QString::fromUtf8(hexForm ? fromHexForm(printed) : fromBase64Form(printed)), text);
}

void TestBrokerSim::scenarioLaunch_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("appId");
    QTest::addColumn<QString>("served");
    const QString launch = QStringLiteral("launch.ini");
    const QString ticket = QStringLiteral("ticket.ini");
    // The rows show this order of precedence: launch-<id>.ini, then launch.ini, then
    // ticket-<id>.ini, then ticket.ini. A file for another id is ignored, and launch.ini answers
    // even ids the broker does not know.
    QTest::newRow("launch.ini") << QStringList {launch} << QByteArray("VM-1001") << launch;
    QTest::newRow("launch.ini for an unknown id") << QStringList {launch} << QByteArray("NOPE") << launch;
    QTest::newRow("per id wins") << QStringList {launch, QStringLiteral("launch-VM-1001.ini")}
                                 << QByteArray("VM-1001") << QStringLiteral("launch-VM-1001.ini");
    QTest::newRow("other id's file") << QStringList {launch, QStringLiteral("launch-VM-1002.ini")}
                                     << QByteArray("VM-1001") << launch;
    QTest::newRow("launch wins over ticket")
        << QStringList {QStringLiteral("ticket-VM-1001.ini"), launch} << QByteArray("VM-1001") << launch;
    QTest::newRow("ticket per id") << QStringList {ticket, QStringLiteral("ticket-VM-1001.ini")}
                                   << QByteArray("VM-1001") << QStringLiteral("ticket-VM-1001.ini");
    QTest::newRow("ticket.ini") << QStringList {ticket} << QByteArray("VM-1001") << ticket;
}

void TestBrokerSim::scenarioLaunch()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, appId);
    QFETCH(QString, served);
    QTemporaryDir scenario;
    // Without keys to scramble, a ticket is served as it was written, so each file names itself.
    const auto content = [](const QString &name) -> QByteArray {
        return "[result]\nresult=0\n[Origin]\nfile=" + name.toUtf8() + '\n';
    };
    for (const QString &name : qAsConst(files))
        QVERIFY(writeFile(scenario.filePath(name), content(name)));
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--scenario"), scenario.path()}));

    QCOMPARE(broker.get(desktopLaunch(appId)).body, content(served));
}

void TestBrokerSim::scenarioTicket()
{
    QTemporaryDir scenario;
    const QByteArray plain = "[result]\nresult=0\n[Server]\nServer_address=10.1.2.3:3390\nLogin_user=jürgen\n"
                             "Login_password=p=ss; w\nLogin_domain=\nVelShellPath=D:\\Shell\\桌面.exe\n"
                             "[Farm]\nSessionID=S-1\n[Server]\nServerIPType=1\n";
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("ticket.ini")), plain));
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--scenario"), scenario.path()}));

    // The served ticket is compared line by line with the plain text. Keys keep their order,
    // including the repeated [Server] section and the empty Login_domain value.
    const QList<QByteArray> lines = broker.get(desktopLaunch("VM-1001")).body.split('\n');
    const QList<QByteArray> plainLines = plain.split('\n');
    QCOMPARE(lines.size(), plainLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray key = lines[i].left(lines[i].indexOf('='));
        QCOMPARE(key, plainLines[i].left(plainLines[i].indexOf('=')));
        const QByteArray value = lines[i].mid(key.size() + 1);
        // Only the shell path and the Login_ values are scrambled; every other line must come back
        // unchanged.
        if (key == "VelShellPath")
            QCOMPARE(fromBase64Form(value), QByteArray("D:\\Shell\\桌面.exe"));
        else if (key.startsWith("Login_"))
            QCOMPARE(fromHexForm(value), plainLines[i].mid(key.size() + 1));
        else
            QCOMPARE(lines[i], plainLines[i]);
    }

    // The folder is read on every request.
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("launch.ini")), "[result]\nresult=7\n"));
    // The launch.ini written after the first request takes over from ticket.ini at once, because
    // launch.ini has the higher precedence and the folder is read again on each request.
    QCOMPARE(broker.get(desktopLaunch("VM-1001")).body, QByteArray("[result]\nresult=7\n"));
}

void TestBrokerSim::scenarioConfigMovesAgentPage()
{
    QTemporaryDir scenario;
    const QByteArray config = "[info]\r\nVirtulType=Desktop\r\nAgentPage=other/page.xgi\r\n";
    const QByteArray list = "[DirList]\nDIR0=DIR_Null\n[AppList_NULL]\nAPP0=Solo\n[Solo]\napp_id=VM-77\n";
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("config.txt")), config));
    QVERIFY(writeFile(scenario.filePath(QStringLiteral("applist.ini")), list));
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--scenario"), scenario.path()}));

    // The scenario config is served byte for byte, CRLF line endings included, and its AgentPage
    // decides where list and power commands are answered.
    QCOMPARE(broker.get("/config.txt").body, config);
    QCOMPARE(broker.get("/other/page.xgi?CMD=GETAppList&" + desktopQuery).body, list);
    // Once AgentPage moves, the default agent page answers 404.
    QCOMPARE(broker.get(desktopList()).status, 404);
    QCOMPARE(
        broker.get("/other/page.xgi?CMD=PowerOperate&" + desktopQuery + "&DesktopId=77&Operation=2").body,
        QByteArray("[Result]\nResult=0\n"));
    // The launch on the other page still answers, giving result=5, the answer launch() gets for
    // ids the broker does not know.
    QCOMPARE(broker.get("/RODIDUDO.xgi?CMD=GETApplication&" + desktopQuery + "&AppID=VM-1001").body,
        QByteArray("[result]\nresult=5\n"));
}

void TestBrokerSim::misbehave_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A spec is a mode, optionally followed by ':' and the command it applies to; "config" selects
    // the config.txt request.
    QTest::newRow("drop") << "drop" << QByteArray("/config.txt") << 0 << QByteArray();
    QTest::newRow("http500") << "http500" << QByteArray("/config.txt") << 500 << QByteArray();
    QTest::newRow("empty") << "empty" << QByteArray("/config.txt") << 200 << QByteArray();
    QTest::newRow("oversize") << "oversize" << QByteArray("/config.txt") << 200
                              << QByteArray(8 * 1024 * 1024, 'x');
    QTest::newRow("delay") << "delay=300" << QByteArray("/config.txt") << 200 << configText;
    QTest::newRow("for its command") << "http500:GETAppList" << desktopList() << 500 << QByteArray();
    QTest::newRow("not for others") << "http500:GETAppList" << QByteArray("/config.txt") << 200 << configText;
    QTest::newRow("for config") << "drop:config" << QByteArray("/config.txt") << 0 << QByteArray();
    QTest::newRow("for power") << "empty:PowerOperate"
                               << agentTarget("PowerOperate", "&DesktopId=1001&Operation=5") << 200
                               << QByteArray();
}

void TestBrokerSim::misbehave()
{
    QFETCH(QString, spec);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--misbehave"), spec}));

    const Reply reply = broker.get(target);
    // A dropped connection has no status, only an error.
    if (status == 0)
        QVERIFY(reply.error != QNetworkReply::NoError);
    QCOMPARE(reply.status, status);
    // Sizes are compared first and contents only with QVERIFY, so a mismatch on the 8 MiB oversize
    // body does not print megabytes of data.
    QCOMPARE(reply.body.size(), body.size());
    QVERIFY(reply.body == body);
}

void TestBrokerSim::delayBlocksNoOtherRequest()
{
    Broker broker;
    QVERIFY(broker.start({QStringLiteral("--misbehave"), QStringLiteral("delay=2000:GETAppList")}));

    // The slow list request goes out first, and the spy is created before any event loop runs, so
    // its finished signal cannot be missed.
    QNetworkReply *slow = broker.send(desktopList());
    QSignalSpy slowFinished(slow, &QNetworkReply::finished);
    QCOMPARE(broker.get("/config.txt").body, configText);
    // The config answer arriving while the delayed list is still pending shows that the delay
    // holds back only its own command.
    QVERIFY(!slow->isFinished());

    QVERIFY(slowFinished.wait(30000));
    QCOMPARE(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(slow->readAll().startsWith("[DirList]\n"));
    slow->deleteLater();
}

QTEST_GUILESS_MAIN(TestBrokerSim)
#include "tst_brokersim.moc"
