/*
 * Checks the broker request URLs in two ways: against exact expected texts, and by sending them to
 * a local broker simulator and comparing the request targets it records. composedText pins each
 * builder's output character for character, including the percent-encoding of values.
 * brokerAddress covers when a typed address gains a scheme. The two simulator tests send through
 * fetch, which waits for each reply, then read the simulator's recorded targets in send order.
 * framePartsFromOutside checks which agent page and port texts the two validators accept.
 */
#include "broker/brokerrequest.h"
#include "broker/replyfile.h"
#include "broker/requesturls.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Agent page passed into every login below; the expected texts show it after the port in every
// request except the Application launch, whose page is fixed.
const QString agentPage = QStringLiteral("velagent/agent.xgi");

// Lower-case hex MD5 of the password's UTF-8 bytes; the Application rows put this text in the PWD
// field instead of the password.
QString md5Text(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Fields go in the order address, port, page, user, secret, domain. The domain defaults to empty,
// which the Application logins use, and their expected URLs carry no Domain parameter.
BrokerLogin login(const QString &address, const QString &port, const QString &user, const QString &secret,
    const QString &domain = QString())
{
    return BrokerLogin {address, port, agentPage, user, secret, domain};
}

// Sends one composed URL and returns the body of its reply.
QByteArray fetch(const QString &urlText)
{
    // Passed to sendBrokerGet as the owner for this one call and destroyed when fetch returns.
    QObject owner;
    const BrokerCall call = sendBrokerGet(&owner, urlText);
    // The spy is attached before waiting, so the finished signal delivered by the event loop
    // during wait is recorded.
    QSignalSpy finished(call.reply, &QNetworkReply::finished);
    // Waits at most ten seconds. On timeout it returns a non-empty marker, so a row that expects
    // an empty body cannot pass by timing out.
    if (!finished.wait(10000))
        return QByteArray("no reply");
    const QByteArray body = replyBody(call.reply);
    // The body is read out before the reply is released.
    releaseCall(call.reply);
    return body;
}

// What the tolerant parser makes of a URL text, as the request line's target.
QByteArray tolerantTarget(const QString &text)
{
    // Keeps only the encoded path and query, which is the form the simulator records as the
    // request target; for example, a blank in the query comes out as %20.
    return brokerUrl(text).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

} // namespace

class TestRequestUrls : public QObject
{
    Q_OBJECT

private slots:
    void composedText_data();
    void composedText();
    void brokerAddress_data();
    void brokerAddress();
    void reservedCharactersReachTheBroker_data();
    void reservedCharactersReachTheBroker();
    void plainValuesAsTheTolerantParserSendsThem_data();
    void plainValuesAsTheTolerantParserSendsThem();
    void framePartsFromOutside_data();
    void framePartsFromOutside();
};

// All rows share one address and port. The Desktop login carries the plain password and the domain
// CORP; the Application login carries the MD5 text as its secret and has no domain.
void TestRequestUrls::composedText_data()
{
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("expected");

    const QString address = QStringLiteral("http://10.1.2.3");
    const QString port = QStringLiteral("8080");
    const QString md5 = md5Text(QStringLiteral("s3cret"));
    const BrokerLogin desktop
        = login(address, port, QStringLiteral("alice"), QStringLiteral("s3cret"), QStringLiteral("CORP"));
    const BrokerLogin application = login(address, port, QStringLiteral("alice"), md5);

    // The probe takes no login and asks for config.txt at the root of the address and port.
    QTest::newRow("probe") << probeUrl(address, port) << "http://10.1.2.3:8080/config.txt";
    QTest::newRow("GETAppList, Desktop")
        << appListUrlDesktop(desktop)
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=alice&PWD=s3cret"
           "&Domain=CORP&AuthFlag=&AuthType=0&Policy=1,n,n,y,n";
    // The expected text keeps " HTTP/1.1" after the Policy value; the simulator test below shows
    // it arriving as part of the query.
    QTest::newRow("GETAppList, Application")
        << appListUrlApplication(application)
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=GETAppList&Language=EN&User=alice&PWD=" + md5
            + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n HTTP/1.1";
    // The Desktop launch sends Auth_Flag=null where the other Desktop requests send AuthFlag= and
    // AuthType=0.
    QTest::newRow("GETApplication, Desktop")
        << launchUrlDesktop(desktop, QStringLiteral("VM-7"))
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=GETApplication&Language=EN&User=alice&PWD=s3cret"
           "&Domain=CORP&Auth_Flag=null&AppID=VM-7&Computer=Mac&Finger=M7F31C0A2";
    // The page here is RODIDUDO.xgi, not the login's agent page.
    QTest::newRow("GETApplication, Application")
        << launchUrlApplication(application, QStringLiteral("17"))
        << "http://10.1.2.3:8080/RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=alice&PWD=" + md5
            + "&AuthFlag=&AuthType=0&AppID=17&Computer=Mac&Finger=M9b03f1e";
    QTest::newRow("PowerOperate")
        << powerOperateUrl(desktop, QStringLiteral("S1"), QStringLiteral("42"), QStringLiteral("3"))
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=PowerOperate&Language=EN&User=alice&PWD=s3cret"
           "&Domain=CORP&AuthFlag=&AuthType=0&SvrId=S1&DesktopId=42&Operation=3";

    // Values are query components: nothing in them can end or split the query.
    const BrokerLogin reserved = login(
        address, port, QStringLiteral("bob & co"), QStringLiteral("a&b#c+d%e=f g"), QStringLiteral("D/1?"));
    // Each reserved character becomes its percent form: '&' becomes %26, '#' %23, '+' %2B, '%'
    // %25, '=' %3D, a blank %20, '/' %2F and '?' %3F. So "bob & co" is sent as bob%20%26%20co.
    QTest::newRow("reserved characters in values")
        << launchUrlDesktop(reserved, QStringLiteral("A&B"))
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=GETApplication&Language=EN&User=bob%20%26%20co"
           "&PWD=a%26b%23c%2Bd%25e%3Df%20g&Domain=D%2F1%3F&Auth_Flag=null&AppID=A%26B&Computer=Mac"
           "&Finger=M7F31C0A2";
    // The server and desktop ids are encoded the same way as the login values.
    QTest::newRow("reserved characters in the power ids")
        << powerOperateUrl(desktop, QStringLiteral("S#1"), QStringLiteral("4=2"), QStringLiteral("1"))
        << "http://10.1.2.3:8080/velagent/agent.xgi?CMD=PowerOperate&Language=EN&User=alice&PWD=s3cret"
           "&Domain=CORP&AuthFlag=&AuthType=0&SvrId=S%231&DesktopId=4%3D2&Operation=1";
}

void TestRequestUrls::composedText()
{
    QFETCH(QString, composed);
    QFETCH(QString, expected);
    QCOMPARE(composed, expected);
}

// Each typed address goes through brokerAddress and then probeUrl with port 80.
void TestRequestUrls::brokerAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("probe");
    QTest::newRow("no scheme") << "10.0.0.5"
                               << "http://10.0.0.5:80/config.txt";
    QTest::newRow("http://") << "http://10.0.0.5"
                             << "http://10.0.0.5:80/config.txt";
    QTest::newRow("http:// not at the start") << "broker/http://x"
                                              << "broker/http://x:80/config.txt";
    QTest::newRow("upper-case scheme gains a second") << "HTTP://10.0.0.5"
                                                      << "http://HTTP://10.0.0.5:80/config.txt";
    QTest::newRow("https:// kept") << "https://broker"
                                   << "https://broker:80/config.txt";
}

void TestRequestUrls::brokerAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, probe);
    // The leading :: reaches the free function, because the slot of the same name hides it inside
    // the class.
    QCOMPARE(probeUrl(::brokerAddress(typed), QStringLiteral("80")), probe);
}

void TestRequestUrls::reservedCharactersReachTheBroker_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("Desktop: password") << "Desktop"
                                       << "alice"
                                       << "a&b#c+d%e=f g";
    QTest::newRow("Desktop: user name") << "Desktop"
                                        << "bob & co#1+%="
                                        << "pw";
    // The non-ASCII values are sent as percent-encoded UTF-8.
    QTest::newRow("Desktop: non-ASCII") << "Desktop" << QStringLiteral("张三") << QStringLiteral("密码#1 +");
    // Application logins send only the MD5 hex of the password, so this row checks only how the
    // user name is encoded.
    QTest::newRow("Application: user name") << "Application"
                                            << "bob & co#1+%="
                                            << "Pw&#1";
}

void TestRequestUrls::reservedCharactersReachTheBroker()
{
    QFETCH(QString, type);
    QFETCH(QString, user);
    QFETCH(QString, password);

    // The simulator accepts only these credentials: a refused GETAppList gets an empty list.
    BrokerSim sim({QStringLiteral("--type"), type, QStringLiteral("--user"), user,
        QStringLiteral("--password"), password});
    // The simulator is started with exactly this row's type, user and password.
    QVERIFY(sim.isRunning());
    const QString address = QStringLiteral("http://") + sim.host();
    // Builds the GETAppList URL for the row's login type. Application hashes the typed password,
    // so a changed password also changes the PWD it sends.
    auto composed = [&](const QString &typedPassword) {
        return type == QLatin1String("Desktop")
            ? appListUrlDesktop(login(address, sim.portText(), user, typedPassword, QStringLiteral("CORP")))
            : appListUrlApplication(login(address, sim.portText(), user, md5Text(typedPassword)));
    };

    // A non-empty list means the simulator accepted the credentials.
    QVERIFY(!fetch(composed(password)).isEmpty());
    // Only the first recorded target is checked; it belongs to the accepted request.
    const QString target = sim.requests().value(0);
    // The value must appear exactly as QUrl::toPercentEncoding gives it and be closed by '&', so
    // no reserved character in it ended or split the parameter.
    QVERIFY2(
        target.contains(QStringLiteral("&User=") + QString::fromLatin1(QUrl::toPercentEncoding(user)) + '&'),
        qPrintable(target));
    // Only Desktop sends the typed password itself; a hex digest has nothing to encode.
    if (type == QLatin1String("Desktop")) {
        QVERIFY2(target.contains(
                     QStringLiteral("&PWD=") + QString::fromLatin1(QUrl::toPercentEncoding(password)) + '&'),
            qPrintable(target));
    }

    // The same request with a different password is refused, so acceptance above meant something.
    QCOMPARE(fetch(composed(password + QLatin1Char('x'))), QByteArray());
}

// These values hold only unreserved or non-ASCII characters, so a composed URL and the same text
// put together by hand should reach the broker alike.
void TestRequestUrls::plainValuesAsTheTolerantParserSendsThem_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("id");
    QTest::newRow("letters and digits") << "alice"
                                        << "Secret123"
                                        << "CORP"
                                        << "VM42";
    QTest::newRow("unreserved marks") << "Ann-Marie_o.k~"
                                      << "p-w_d.~"
                                      << "dom.a-b"
                                      << "id_1~";
    QTest::newRow("Chinese") << QStringLiteral("张三") << QStringLiteral("密码") << QStringLiteral("域")
                             << QStringLiteral("应用1");
}

void TestRequestUrls::plainValuesAsTheTolerantParserSendsThem()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, domain);
    QFETCH(QString, id);

    // A simulator with its default options; only the targets it records are used here, not whether
    // it accepts the login.
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    const QString address = QStringLiteral("http://") + sim.host();
    const QString port = sim.portText();
    const QString md5 = md5Text(password);
    const BrokerLogin desktop = login(address, port, user, password, domain);
    const BrokerLogin application = login(address, port, user, md5);

    // Each composed URL next to the same frame with the values put in as they are.
    const QString start = address + QLatin1Char(':') + port + QLatin1Char('/');
    const QString agent = start + agentPage;
    const QList<QPair<QString, QString>> requests {
        {appListUrlDesktop(desktop),
            agent + "?CMD=GETAppList&Language=EN&User=" + user + "&PWD=" + password + "&Domain=" + domain
                + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n"},
        {appListUrlApplication(application),
            agent + "?CMD=GETAppList&Language=EN&User=" + user + "&PWD=" + md5
                + "&AuthFlag=&AuthType=0&Policy=1,n,n,y,n HTTP/1.1"},
        {launchUrlDesktop(desktop, id),
            agent + "?CMD=GETApplication&Language=EN&User=" + user + "&PWD=" + password + "&Domain=" + domain
                + "&Auth_Flag=null&AppID=" + id + "&Computer=Mac&Finger=M7F31C0A2"},
        {launchUrlApplication(application, id),
            start + "RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=" + user + "&PWD=" + md5
                + "&AuthFlag=&AuthType=0&AppID=" + id + "&Computer=Mac&Finger=M9b03f1e"},
        {powerOperateUrl(desktop, id, id, QStringLiteral("2")),
            agent + "?CMD=PowerOperate&Language=EN&User=" + user + "&PWD=" + password + "&Domain=" + domain
                + "&AuthFlag=&AuthType=0&SvrId=" + id + "&DesktopId=" + id + "&Operation=2"},
    };
    // Reply bodies are ignored here; the test checks only what the simulator received.
    for (const auto &request : requests)
        fetch(request.first);

    const QStringList received = sim.requests();
    // One recorded target for each request sent.
    QCOMPARE(received.size(), requests.size());
    // Each target must equal what the tolerant parser makes of the hand-built text; for example,
    // the Chinese user appears as UTF-8 percent-encoding in both.
    for (int i = 0; i < requests.size(); ++i)
        QCOMPARE(received.at(i).toUtf8(), tolerantTarget(requests.at(i).second));
    // The blank before HTTP/1.1 is part of the query, not a second request line.
    QVERIFY(received.at(1).endsWith(QStringLiteral("&Policy=1,n,n,y,n%20HTTP/1.1")));
}

void TestRequestUrls::framePartsFromOutside_data()
{
    QTest::addColumn<QString>("part"); // "page" or "port"
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("page: path") << "page"
                                << "velagent/agent.xgi" << true;
    // An empty page is accepted.
    QTest::newRow("page: empty") << "page" << QString() << true;
    QTest::newRow("page: non-ASCII") << "page"
                                     << "代理/agent.xgi" << true;
    // The rejected page rows cover '?', '#', a blank, a no-break space, a tab, a line feed and
    // DEL.
    QTest::newRow("page: query") << "page"
                                 << "AGENT.xgi?CMD=PowerOperate&SvrId=1" << false;
    QTest::newRow("page: fragment") << "page"
                                    << "agent.xgi#" << false;
    QTest::newRow("page: blank") << "page"
                                 << "agent .xgi" << false;
    QTest::newRow("page: no-break space") << "page" << QString::fromUtf8("agent\u00a0.xgi") << false;
    QTest::newRow("page: tab") << "page"
                               << "agent\t.xgi" << false;
    QTest::newRow("page: line feed") << "page"
                                     << "agent.xgi\n"
                                     << false;
    QTest::newRow("page: DEL") << "page"
                               << "agent\x7f.xgi" << false;
    // Accepted ports run from 1 to 65535.
    QTest::newRow("port: 1") << "port"
                             << "1" << true;
    QTest::newRow("port: 65535") << "port"
                                 << "65535" << true;
    // A single leading zero is accepted, but the ten-digit form of 80 further down is not.
    QTest::newRow("port: leading zero") << "port"
                                        << "08080" << true;
    QTest::newRow("port: 0") << "port"
                             << "0" << false;
    QTest::newRow("port: 65536") << "port"
                                 << "65536" << false;
    QTest::newRow("port: empty") << "port" << QString() << false;
    QTest::newRow("port: letters") << "port"
                                   << "abc" << false;
    QTest::newRow("port: number then letters") << "port"
                                               << "80a" << false;
    QTest::newRow("port: sign") << "port"
                                << "+80" << false;
    QTest::newRow("port: blank") << "port"
                                 << " 80" << false;
    QTest::newRow("port: path and parameter") << "port"
                                              << "80/x?User=admin&" << false;
    QTest::newRow("port: many digits") << "port"
                                       << "0000000080" << false;
    // Only ASCII digits count, so these digits are rejected.
    QTest::newRow("port: Arabic-Indic digits") << "port" << QString::fromUtf8("\u0668\u0660") << false;
}

// The agent page comes from the broker and the port from the profile: neither may add a parameter
// or a fragment to the frame.
void TestRequestUrls::framePartsFromOutside()
{
    QFETCH(QString, part);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    // The part column picks which validator the row's text goes to.
    QCOMPARE(part == QLatin1String("page") ? isPlainAgentPage(text) : isPortNumber(text), accepted);
}

// Runs with a core application and its event loop, which the network replies and the signal spy
// need, but with no GUI.
QTEST_GUILESS_MAIN(TestRequestUrls)

#include "tst_requesturls.moc"
