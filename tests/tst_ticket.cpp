// The launch ticket as read from its reply file, the target it names, and the program and argument
// lists built from it: pure functions, no window and no network.

#include "launch/launchticket.h"
#include "peers/brokersim/scramble.h"
#include "platform/hostresolver.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The fields of a ticket in declaration order, so that a whole ticket compares at once.
QStringList fields(const LaunchTicket &ticket)
{
    // QCOMPARE on two of these lists reports the first index that differs, so a failing row points
    // at a field by its position here: index 0 is result, index 8 is sessionId, index 9 is
    // sessionTtl. A field of LaunchTicket that is left out of this list is never compared by
    // readsTicket.
    return {ticket.result, ticket.appId, ticket.serverAddress, ticket.loginUser, ticket.loginPassword,
        ticket.loginDomain, ticket.velShellPath, ticket.serverIpType, ticket.sessionId, ticket.sessionTtl};
}

// Builds a granted ticket (result "0") with an app id, a host:port address, a session id and a
// TTL, and leaves the login fields and velShellPath empty. Only serverIpType is taken as a
// parameter, because the argument tests branch on it; each test then overwrites the other fields
// it needs.
LaunchTicket ticketWith(const QString &serverIpType)
{
    LaunchTicket ticket;
    ticket.result = QStringLiteral("0");
    ticket.appId = QStringLiteral("17");
    ticket.serverAddress = QStringLiteral("rds.example:3389");
    ticket.serverIpType = serverIpType;
    ticket.sessionId = QStringLiteral("S-4711");
    ticket.sessionTtl = QStringLiteral("3600");
    return ticket;
}

// The fixed switches that remoteShellArgument puts between /S:<type> and the session id. The text
// ends in /E:, so the session id follows it with no blank between them.
const QString shellTail = QStringLiteral(" /D:C1D1E1F1H2 /M:I5d2a9b47 /H:0 /I:1 /E:");

} // namespace

// Registers the enum so that QTest::addColumn<Refusal> and QFETCH in checksTicketForType can carry
// it. Without this declaration that column does not compile.
Q_DECLARE_METATYPE(PreparedLaunch::Refusal)

class TestTicket : public QObject
{
    Q_OBJECT

private slots:
    // Each test slot comes after a slot with the same name plus _data. QtTest runs the _data slot
    // first to build the table of rows, and the test then reads one row at a time with QFETCH, so
    // the two names must match.
    void readsTicket_data();
    void readsTicket();
    void grantAndSessionForm_data();
    void grantAndSessionForm();
    void splitsServerAddress_data();
    void splitsServerAddress();
    void picksLastIpv4Address_data();
    void picksLastIpv4Address();
    void rdesktopArguments_data();
    void rdesktopArguments();
    void remoteShellArgumentText();
    void freeRdpArguments_data();
    void freeRdpArguments();
    void shellValuesKeepSwitches_data();
    void shellValuesKeepSwitches();
    void userNameNotOptions_data();
    void userNameNotOptions();
    void checksTicketForType_data();
    void checksTicketForType();
};

// Each row holds the raw bytes of a reply file and the ten fields expected back, in the order that
// fields() returns them. A section or key that is missing reads as an empty string.
void TestTicket::readsTicket_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected");

    // The login, password, domain and shell values come back exactly as written, because reading
    // does not decode them; checkLaunchTicket decodes them later. App_type_mode is read by no
    // field, so it is ignored.
    QTest::newRow("granting ticket") << QByteArray("[result]\nresult=0\n"
                                                   "[Application]\nApp_id=17\nApp_type_mode=1\n"
                                                   "[Server]\nServer_address=rds.example:3389\n"
                                                   "Login_user=5A41\nLogin_password=4B42\nLogin_domain=4C43\n"
                                                   "VelShellPath=QUJD\nServerIPType=2\n"
                                                   "[Farm]\nSessionID=S-4711\nSessionTTL=3600\n")
                                     << QStringList {"0", "17", "rds.example:3389", "5A41", "4B42", "4C43",
                                            "QUJD", "2", "S-4711", "3600"};
    // An empty reply is not an error: every field comes back empty. granted() is then false,
    // because result must be exactly "0".
    QTest::newRow("empty reply") << QByteArray() << QStringList {"", "", "", "", "", "", "", "", "", ""};
    // A non-zero result with no other sections still fills result, so the caller can tell a
    // refusal from an empty reply.
    QTest::newRow("refusal only") << QByteArray("[result]\nresult=5\n")
                                  << QStringList {"5", "", "", "", "", "", "", "", "", ""};
    // The INI reader would split at the comma or stop at the semicolon; the ticket keeps the text.
    QTest::newRow("comma and quoted semicolon")
        << QByteArray("[result]\nresult=0\n[Farm]\nSessionID=a,b\nSessionTTL=\"1; 2\"\n")
        << QStringList {"0", "", "", "", "", "", "", "", "a,b", "1; 2"};
    // A lone quote is text: the values after it are still read, and nothing gains a line break.
    QTest::newRow("quote inside a value")
        << QByteArray("[result]\nresult=0\n[Farm]\nSessionID=ab\"cd\nSessionTTL=3600\n")
        << QStringList {"0", "", "", "", "", "", "", "", "ab\"cd", "3600"};
    // The UTF-8 byte-order mark before the first section is skipped, and one pair of surrounding
    // quotes is removed. So "0" becomes 0, and "1"7" becomes 1"7, with the inner quote kept.
    QTest::newRow("byte-order mark, quoted values")
        << QByteArray("\xef\xbb\xbf[result]\nresult=\"0\"\n[Application]\nApp_id=\"1\"7\"\n")
        << QStringList {"0", "1\"7", "", "", "", "", "", "", "", ""};
    // Section and key names must match exactly. [server] and server_address are both passed over,
    // so serverAddress stays empty even though two lines give an address.
    QTest::newRow("keys are case-sensitive")
        << QByteArray("[result]\nresult=0\n[server]\nServer_address=x:1\n[Server]\nserver_address=y:2\n")
        << QStringList {"0", "", "", "", "", "", "", "", "", ""};
}

// Both entry points read the same bytes: parseLaunchTicket reads them from memory and
// readLaunchTicket reads them from a file. Any difference between the two paths fails the row.
void TestTicket::readsTicket()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    // QTemporaryDir deletes the folder and the file when dir goes out of scope, so each row starts
    // without the file left by the previous row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("17.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing the file flushes the written bytes before readLaunchTicket opens it by name.
    file.close();

    QCOMPARE(fields(parseLaunchTicket(ini)), expected);
    QCOMPARE(fields(readLaunchTicket(file.fileName())), expected);
}

// Each text is tried both as result and as ServerIPType. The rows show that both checks compare
// the text exactly, with no trimming and no number parsing: "02", "00" and " 0" are refused even
// though each one reads as a number.
void TestTicket::grantAndSessionForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("carriesSession");

    QTest::newRow("0") << QStringLiteral("0") << true << false;
    QTest::newRow("2") << QStringLiteral("2") << false << true;
    QTest::newRow("leading zero") << QStringLiteral("02") << false << false;
    QTest::newRow("two zeros") << QStringLiteral("00") << false << false;
    QTest::newRow("blank after") << QStringLiteral("2 ") << false << false;
    QTest::newRow("blank before") << QStringLiteral(" 0") << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

// "result" grants only as exactly "0", and ServerIPType selects the session form only as exactly "2".
void TestTicket::grantAndSessionForm()
{
    QFETCH(QString, text);
    QFETCH(bool, granted);
    QFETCH(bool, carriesSession);
    LaunchTicket ticket;
    // The same text goes into both fields, so one row tests both comparisons at once.
    ticket.result = text;
    ticket.serverIpType = text;
    QCOMPARE(ticket.granted(), granted);
    QCOMPARE(ticket.carriesSession(), carriesSession);
}

// The host is the text before the first colon and the port is the text after it. A port that is
// not a number, or is empty, still counts as valid and gives 0. Anything after a second colon is
// dropped: rds:3389:7 gives rds and 3389. A missing colon or an empty host makes the address
// invalid.
void TestTicket::splitsServerAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("name and port") << QStringLiteral("rds.example:3389") << true
                                   << QStringLiteral("rds.example") << 3389;
    QTest::newRow("address and port")
        << QStringLiteral("10.0.0.5:3390") << true << QStringLiteral("10.0.0.5") << 3390;
    QTest::newRow("port not a number") << QStringLiteral("rds:abc") << true << QStringLiteral("rds") << 0;
    QTest::newRow("empty port") << QStringLiteral("rds:") << true << QStringLiteral("rds") << 0;
    QTest::newRow("third piece ignored")
        << QStringLiteral("rds:3389:7") << true << QStringLiteral("rds") << 3389;
    QTest::newRow("no colon") << QStringLiteral("rds.example") << false << QString() << 0;
    QTest::newRow("empty") << QString() << false << QString() << 0;
    QTest::newRow("empty host") << QStringLiteral(":3389") << false << QString() << 0;
}

void TestTicket::splitsServerAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);

    QString foundHost;
    int foundPort = 0;
    QCOMPARE(splitServerAddress(address, &foundHost, &foundPort), valid);
    // Host and port are compared only for valid rows; for an invalid row only the returned false
    // is checked.
    if (valid) {
        QCOMPARE(foundHost, host);
        QCOMPARE(foundPort, port);
    }
}

void TestTicket::picksLastIpv4Address_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList {"10.0.0.5"} << QStringLiteral("10.0.0.5");
    QTest::newRow("last of several") << QStringList {"10.0.0.5", "10.0.0.6", "10.0.0.7"}
                                     << QStringLiteral("10.0.0.7");
    QTest::newRow("IPv6 after it") << QStringList {"10.0.0.5", "::1", "fe80::1"}
                                   << QStringLiteral("10.0.0.5");
    QTest::newRow("IPv6 only") << QStringList {"::1"} << QString();
}

void TestTicket::picksLastIpv4Address()
{
    QFETCH(QStringList, addresses);
    QFETCH(QString, expected);
    QList<QHostAddress> list;
    // qAsConst stops the range-for loop from detaching the implicitly shared QStringList.
    for (const QString &text : qAsConst(addresses))
        list << QHostAddress(text);
    QCOMPARE(lastIpv4Address(list), expected);
}

// The expected rdesktop2 arguments run in this order: -u, -f, the user name, -p and the password,
// -d and the domain, then the target last. The -y session pair comes before the target only when
// the type is exactly "2"; "02" and an empty type give the same list as type 1.
void TestTicket::rdesktopArguments_data()
{
    QTest::addColumn<QString>("serverIpType");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QStringList>("expected");

    const QString target = QStringLiteral("10.0.0.5:3389");
    QTest::newRow("type 2 carries the session")
        << "2"
        << "ann"
        << "Pw1"
        << "CORP"
        << "S-4711" << QStringList {"-u", "-f", "ann", "-p", "Pw1", "-d", "CORP", "-y", "S-4711", target};
    QTest::newRow("type 1") << "1"
                            << "ann"
                            << "Pw1"
                            << "CORP"
                            << "S-4711" << QStringList {"-u", "-f", "ann", "-p", "Pw1", "-d", "CORP", target};
    QTest::newRow("type 02") << "02"
                             << "ann"
                             << "Pw1"
                             << "CORP"
                             << "S-4711"
                             << QStringList {"-u", "-f", "ann", "-p", "Pw1", "-d", "CORP", target};
    QTest::newRow("empty type") << ""
                                << "ann"
                                << "Pw1"
                                << "CORP"
                                << "S-4711"
                                << QStringList {"-u", "-f", "ann", "-p", "Pw1", "-d", "CORP", target};
    // An empty domain stays an (empty) argument of its own, so "-d" never swallows the next option.
    QTest::newRow("empty domain") << "2"
                                  << "ann"
                                  << "Pw1"
                                  << ""
                                  << "S-4711"
                                  << QStringList {
                                         "-u", "-f", "ann", "-p", "Pw1", "-d", "", "-y", "S-4711", target};
    // These values hold quotes, blanks, option-like words and shell characters. Each one must come
    // back as a single list element, unchanged and unquoted, in its usual position.
    const QString user = QStringLiteral("ann \"x\" -d EVIL");
    const QString password = QStringLiteral("p; rm -rf ~ $(id) `id` & \"q\"");
    const QString domain = QStringLiteral("CORP /drive:home,/");
    const QString session = QStringLiteral("s -u root");
    QTest::newRow("hostile values stay in their arguments")
        << "2" << user << password << domain << session
        << QStringList {"-u", "-f", user, "-p", password, "-d", domain, "-y", session, target};
}

void TestTicket::rdesktopArguments()
{
    QFETCH(QString, serverIpType);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, domain);
    QFETCH(QString, sessionId);
    QFETCH(QStringList, expected);

    LaunchTicket ticket = ticketWith(serverIpType);
    ticket.sessionId = sessionId;
    // The target is passed apart from ticket.serverAddress and appears last, as given. The program
    // path is the work folder joined with the bundle path inside it.
    const LaunchCommand command = rdesktopCommand(
        QStringLiteral("/opt/work"), {user, password, domain}, ticket, QStringLiteral("10.0.0.5:3389"));
    QCOMPARE(command.program, QStringLiteral("/opt/work/vuzedu.app/Contents/MacOS/rdesktop2"));
    QCOMPARE(command.arguments, expected);
}

void TestTicket::remoteShellArgumentText()
{
    // The argument is built as one string: the shell path, /N: with the app id, /U: with the user,
    // /P: with the given md5, /T: with the TTL, /S: with the type, then shellTail and the session
    // id. Blanks in the path are not quoted.
    const LaunchTicket ticket = ticketWith(QStringLiteral("1"));
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const ShellSession session {
        QStringLiteral("C:\\Program Files\\Velmar\\velshell.exe"), QStringLiteral("alice"), md5};
    QCOMPARE(remoteShellArgument(session, ticket),
        QStringLiteral("C:\\Program Files\\Velmar\\velshell.exe /N:17 /U:alice /P:") + md5
            + QStringLiteral(" /T:3600 /S:1") + shellTail + QStringLiteral("S-4711"));
}

// MacFreeRDP gets each value joined to its switch inside a single argument. Type "2" adds
// /load-balance-info:AGS: with the session id after /size. Any other type adds /sec:rdp just
// before the target instead. /bpp is always 16bpp in these rows.
void TestTicket::freeRdpArguments_data()
{
    QTest::addColumn<QString>("serverIpType");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("shellArgument");
    QTest::addColumn<QStringList>("expected");

    const QString shell = QStringLiteral("C:\\Program Files\\velshell.exe /N:17 /E:S-4711");
    const QString target = QStringLiteral("/v:10.0.0.5:3389");
    QTest::newRow("type 2: load balance, no sec")
        << "2"
        << "ann"
        << "Pw1"
        << "1024x768" << shell
        << QStringList {"/u:ann", "/bpp:16bpp", "/size:1024x768", "/load-balance-info:AGS:S-4711", "/p:Pw1",
               "/shell:" + shell, target};
    QTest::newRow("other type: sec, no load balance")
        << "0"
        << "ann"
        << "Pw1"
        << "1024x768" << shell
        << QStringList {
               "/u:ann", "/bpp:16bpp", "/size:1024x768", "/p:Pw1", "/shell:" + shell, "/sec:rdp", target};
    // An empty resolution still gives /size: with nothing after it; the argument is not dropped.
    QTest::newRow("empty resolution")
        << "1"
        << "ann"
        << "Pw1"
        << "" << shell
        << QStringList {"/u:ann", "/bpp:16bpp", "/size:", "/p:Pw1", "/shell:" + shell, "/sec:rdp", target};
    // The quotes and /drive text stay inside their own /u: or /shell: argument, and the expected
    // list has no separate /drive element.
    const QString user = QStringLiteral("ann\" /drive:home,/ \"");
    const QString password = QStringLiteral("p w; rm -rf ~ $(id)");
    const QString hostileShell = QStringLiteral("x.exe\" /drive:all,/ \"y");
    QTest::newRow("hostile values stay in their arguments")
        << "2" << user << password << "800x600" << hostileShell
        << QStringList {"/u:" + user, "/bpp:16bpp", "/size:800x600", "/load-balance-info:AGS:S-4711",
               "/p:" + password, "/shell:" + hostileShell, target};
}

void TestTicket::freeRdpArguments()
{
    QFETCH(QString, serverIpType);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, resolution);
    QFETCH(QString, shellArgument);
    QFETCH(QStringList, expected);

    // The domain is passed empty, and no expected list in these rows holds a domain argument.
    const LaunchCommand command = freeRdpCommand(QStringLiteral("/opt/bin"), {user, password, QString()},
        resolution, shellArgument, ticketWith(serverIpType), QStringLiteral("10.0.0.5:3389"));
    QCOMPARE(command.program, QStringLiteral("/opt/bin/MacFreeRDP.app/Contents/MacOS/MacFreeRDP"));
    QCOMPARE(command.arguments, expected);
}

// Each row puts one value into one field and names the field that unsafeShellValue must report, or
// gives an empty string if the value passes. In the id fields, any whitespace, quote, NUL or C1
// control is refused, while punctuation such as / : { } ; $ is allowed. In the shell path, blanks
// are allowed, but a blank followed by a slash and a letter of either case counts as a switch.
void TestTicket::shellValuesKeepSwitches_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unsafe"); // the field named as unsafe, or empty

    const QString shell = QStringLiteral("VelShellPath");
    QTest::newRow("plain ticket") << "SessionID"
                                  << "S-4711"
                                  << "";
    QTest::newRow("id with punctuation") << "SessionID"
                                         << "S-47/11:{a,b};$x"
                                         << "";
    QTest::newRow("empty id") << "SessionTTL"
                              << ""
                              << "";
    QTest::newRow("App_id with a switch") << "App_id"
                                          << "17 /U:x"
                                          << "App_id";
    QTest::newRow("ServerIPType with a switch") << "ServerIPType"
                                                << "1 /S:inj"
                                                << "ServerIPType";
    QTest::newRow("SessionTTL with a blank") << "SessionTTL"
                                             << "3600 "
                                             << "SessionTTL";
    QTest::newRow("SessionID with a tab") << "SessionID"
                                          << "S\t1"
                                          << "SessionID";
    QTest::newRow("SessionID with a line feed") << "SessionID"
                                                << "S\n/U:x"
                                                << "SessionID";
    // U+3000 is a blank outside ASCII, and the id check refuses it just as it refuses a space.
    QTest::newRow("SessionID with an ideographic blank")
        << "SessionID" << QString::fromUtf8("S\u30001") << "SessionID";
    QTest::newRow("SessionID with a double quote") << "SessionID"
                                                   << "S\"1"
                                                   << "SessionID";
    QTest::newRow("SessionID with an apostrophe") << "SessionID"
                                                  << "S'1"
                                                  << "SessionID";
    // The NUL is appended as a QChar, because a NUL written inside the string literal would end
    // the literal there.
    QTest::newRow("App_id with a NUL")
        << "App_id" << QString(QStringLiteral("17")).append(QChar(0)) << "App_id";
    // C1 controls (U+0080 to U+009F) too: a terminal or the remote side may act on them.
    QTest::newRow("SessionID with a C1 next-line")
        << "SessionID" << QString(QStringLiteral("S")).append(QChar(0x85)) << "SessionID";
    QTest::newRow("shell path with blanks") << shell << "C:\\Program Files\\My Shell\\s.exe"
                                            << "";
    QTest::newRow("shell path with a slash after a letter") << shell << "C:/Program Files/s.exe"
                                                            << "";
    // A slash followed by a digit, or a slash at the very end, is not read as a switch, so these
    // paths pass.
    QTest::newRow("shell path, blank then slash then digit") << shell << "C:\\a /1"
                                                             << "";
    QTest::newRow("shell path with a switch") << shell << "C:\\s.exe /U:other" << shell;
    QTest::newRow("shell path with a lower-case switch") << shell << "C:\\s.exe /n:1" << shell;
    QTest::newRow("shell path with a quote") << shell << "C:\\s.exe\" x" << shell;
    QTest::newRow("shell path with a line break") << shell << "C:\\s.exe\r\nx" << shell;
    QTest::newRow("shell path ending in a blank and a slash") << shell << "C:\\s.exe /"
                                                              << "";
}

// The values that build the remote shell argument never add a switch to it.
void TestTicket::shellValuesKeepSwitches()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, unsafe);

    // Type "2" and a plain shell path pass the check on their own, so a non-empty result can only
    // name the field that the row changed.
    LaunchTicket ticket = ticketWith(QStringLiteral("2"));
    QString shell = QStringLiteral("C:\\velshell.exe");
    // Any field name not listed here, which means VelShellPath in these rows, replaces the shell
    // path instead of a ticket field.
    if (field == QLatin1String("App_id"))
        ticket.appId = value;
    else if (field == QLatin1String("ServerIPType"))
        ticket.serverIpType = value;
    else if (field == QLatin1String("SessionTTL"))
        ticket.sessionTtl = value;
    else if (field == QLatin1String("SessionID"))
        ticket.sessionId = value;
    else
        shell = value;
    QCOMPARE(unsafeShellValue(ticket, shell), unsafe);
}

// A leading dash is refused, whether the dash stands alone or is doubled. A dash inside the name
// and an empty name both pass.
void TestTicket::userNameNotOptions_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain") << "ann" << true;
    QTest::newRow("dash inside") << "ann-marie" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("option and command") << "-x;$(id) a" << false;
    QTest::newRow("lone dash") << "-" << false;
    QTest::newRow("long option") << "--help" << false;
}

void TestTicket::userNameNotOptions()
{
    QFETCH(QString, user);
    QFETCH(bool, safe);
    QCOMPARE(isSafeUserName(user), safe);
}

// Each row gives the broker's type, the result and address, and the user, app id and shell in
// plain form, together with the refusal that checkLaunchTicket must return. Which checks apply
// depends on the type.
void TestTicket::checksTicketForType_data()
{
    using Refusal = PreparedLaunch::Refusal;
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("shell");
    QTest::addColumn<Refusal>("refusal");

    const QString desktop = QStringLiteral("Desktop");
    const QString application = QStringLiteral("Application");
    const QString shell = QStringLiteral("C:\\velshell.exe");
    QTest::newRow("desktop") << desktop << "0"
                             << "rds.example:3389"
                             << "ann"
                             << "17"
                             << "" << Refusal::None;
    QTest::newRow("application") << application << "0"
                                 << "rds.example:3389"
                                 << "ann"
                                 << "17" << shell << Refusal::None;
    QTest::newRow("not granted") << desktop << "5"
                                 << "rds.example:3389"
                                 << "ann"
                                 << "17"
                                 << "" << Refusal::NotGranted;
    // A type other than Desktop or Application is refused even when every other value is valid.
    QTest::newRow("unknown type") << "Printer"
                                  << "0"
                                  << "rds.example:3389"
                                  << "ann"
                                  << "17"
                                  << "" << Refusal::UnknownType;
    // An address with no colon fails the host:port split and gives NoAddress.
    QTest::newRow("no address") << desktop << "0"
                                << "rds.example"
                                << "ann"
                                << "17"
                                << "" << Refusal::NoAddress;
    // The user name is an operand of rdesktop2, but follows "/u:" inside one argument of MacFreeRDP.
    QTest::newRow("desktop, user as options") << desktop << "0"
                                              << "rds.example:3389"
                                              << "-x;$(id) a"
                                              << "17"
                                              << "" << Refusal::UnsafeValue;
    QTest::newRow("application, user with a dash") << application << "0"
                                                   << "rds.example:3389"
                                                   << "-x"
                                                   << "17" << shell << Refusal::None;
    // Only the remote shell argument reads the ids as words.
    QTest::newRow("desktop, id with a switch") << desktop << "0"
                                               << "rds.example:3389"
                                               << "ann"
                                               << "17 /U:x"
                                               << "" << Refusal::None;
    QTest::newRow("application, id with a switch") << application << "0"
                                                   << "rds.example:3389"
                                                   << "ann"
                                                   << "17 /U:x" << shell << Refusal::UnsafeValue;
    // 0x9b lies in the C1 range, so a single control after an otherwise valid path refuses the
    // launch.
    QTest::newRow("application, C1 control in the shell path")
        << application << "0"
        << "rds.example:3389"
        << "ann"
        << "17" << shell + QChar(0x9b) << Refusal::UnsafeValue;
}

// Every check before a session starts, on the decoded values, for the broker's type.
void TestTicket::checksTicketForType()
{
    QFETCH(QString, type);
    QFETCH(QString, result);
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, appId);
    QFETCH(QString, shell);
    QFETCH(PreparedLaunch::Refusal, refusal);

    // The login fields are stored with scrambleHexOfBase64 and the shell path with scrambleBase64,
    // as a reply would hold them. This checks that checkLaunchTicket decodes each value before it
    // checks it.
    LaunchTicket ticket = ticketWith(QStringLiteral("1"));
    ticket.result = result;
    ticket.serverAddress = address;
    ticket.appId = appId;
    ticket.loginUser = QString::fromLatin1(scrambleHexOfBase64(user.toUtf8()));
    // The password starts with a dash, yet no row is refused because of it, so the dash rule
    // covers the user name only.
    ticket.loginPassword = QString::fromLatin1(scrambleHexOfBase64("-secret"));
    ticket.loginDomain = QString::fromLatin1(scrambleHexOfBase64("CORP"));
    ticket.velShellPath = QString::fromLatin1(scrambleBase64(shell.toUtf8()));

    const PreparedLaunch launch = checkLaunchTicket(ticket, type);
    QCOMPARE(launch.refusal, refusal);
    // For a refused row only the refusal is compared.
    if (refusal != PreparedLaunch::Refusal::None)
        return;
    QCOMPARE(launch.host, QStringLiteral("rds.example"));
    QCOMPARE(launch.port, 3389);
    QCOMPARE(launch.values.login.user, user);
    QCOMPARE(launch.values.login.password, QStringLiteral("-secret"));
    // Desktop keeps the domain and drops the shell path, and Application does the reverse. In the
    // application rows the domain comes back empty even though the ticket holds CORP.
    const bool desktop = type == QLatin1String("Desktop");
    QCOMPARE(launch.values.login.domain, desktop ? QStringLiteral("CORP") : QString());
    QCOMPARE(launch.values.shell, desktop ? QString() : shell);
    // checkLaunchTicket splits the address into host and port but leaves target empty.
    QVERIFY(launch.target.isEmpty());
}

// No QApplication object is created, and none of these tests opens a window or needs an event
// loop.
QTEST_APPLESS_MAIN(TestTicket)
#include "tst_ticket.moc"
