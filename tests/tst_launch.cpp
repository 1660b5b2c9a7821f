// Session launch from end to end: a login against the broker simulator, a double click, the
// GETApplication request the simulator logs, and the remote-desktop stand-ins, which record the
// exact argument list they were started with.

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "broker/powerstate.h"
#include "launch/launchticket.h"
#include "launch/winsowdialog.h"
#include "profiles/serverinfo.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMutex>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

constexpr int waitMs = 20000;

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("S3cret");
const QString target = QStringLiteral("127.0.0.1:3389"); // the ticket's localhost:3389, resolved
const QString shellTail = QStringLiteral(" /D:C1D1E1F1H2 /M:I5d2a9b47 /H:0 /I:1 /E:");

QString md5Text(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A ticket in the simulator's plain form; it scrambles the credentials and the shell path.
QByteArray plainTicket(const QByteArray &serverIpType, const QByteArray &sessionId = "S-4711",
    const QByteArray &result = "0", const QByteArray &serverAddress = "localhost:3389")
{
    return "[result]\nresult=" + result
        + "\n[Application]\nApp_id=17\nApp_type_mode=1\n[Server]\nServer_address=" + serverAddress
        + "\nLogin_user=ann\nLogin_password=Pw-1\nLogin_domain=CORP\nVelShellPath=C:\\Velmar\\velshell.exe\n"
          "ServerIPType="
        + serverIpType + "\n[Farm]\nSessionID=" + sessionId + "\nSessionTTL=3600\n";
}

// A ticket with the line "key=..." replaced by "key=value".
QByteArray withValue(QByteArray ticket, const QByteArray &key, const QByteArray &value)
{
    const int start = ticket.indexOf("\n" + key + '=') + 1;
    const int end = ticket.indexOf('\n', start);
    return ticket.replace(start, end - start, key + '=' + value);
}

QStringList macFreeRdpArguments(
    const QString &serverIpType, const QString &session = QStringLiteral("S-4711"))
{
    const QString shell = QStringLiteral("C:\\Velmar\\velshell.exe /N:17 /U:") + user + QStringLiteral(" /P:")
        + md5Text(password) + QStringLiteral(" /T:3600 /S:") + serverIpType + shellTail + session;
    QStringList args {"/u:ann", "/bpp:16bpp", "/size:800x600"};
    if (serverIpType == QLatin1String("2"))
        args << QStringLiteral("/load-balance-info:AGS:") + session;
    args << QStringLiteral("/p:Pw-1") << QStringLiteral("/shell:") + shell;
    if (serverIpType != QLatin1String("2"))
        args << QStringLiteral("/sec:rdp");
    return args << QStringLiteral("/v:") + target;
}

QStringList rdesktopArguments(const QString &serverIpType, const QString &session = QStringLiteral("S-4711"))
{
    QStringList args {"-u", "-f", "ann", "-p", "Pw-1", "-d", "CORP"};
    if (serverIpType == QLatin1String("2"))
        args << QStringLiteral("-y") << session;
    return args << target;
}

// An argument list as one line of text, so that a failed comparison shows it.
QString asText(const QStringList &arguments)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
}

// The argument lists (asText) the stand-ins recorded at their start, in order.
QStringList startedWith(const QString &recordPath, const QString &program)
{
    QStringList starts;
    const QList<QJsonObject> entries = readStandinRecord(recordPath);
    for (const QJsonObject &entry : entries) {
        if (entry.value(QStringLiteral("program")).toString() == program
            && entry.contains(QStringLiteral("args")))
            starts << asText(entry.value(QStringLiteral("args")).toVariant().toStringList());
    }
    return starts;
}

// Every line the client writes to its log (from any thread), for the check that no secret is
// among them.
QMutex logMutex;
QStringList logLines;
QtMessageHandler testLibHandler = nullptr;

void keepLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        const QMutexLocker locker(&logMutex);
        logLines << message;
    }
    testLibHandler(type, context, message);
}

QStringList loggedLines()
{
    const QMutexLocker locker(&logMutex);
    return logLines;
}

// Children of this process that have ended but were never waited for.
int zombieChildren()
{
    int zombies = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) == "Z" && fields.at(1) == self)
            ++zombies;
    }
    return zombies;
}

QStringList launchRequests(const BrokerSim &sim)
{
    return sim.requests().filter(QStringLiteral("CMD=GETApplication"));
}

QString programFor(const QString &type)
{
    return type == QLatin1String("Desktop") ? QStringLiteral("rdesktop2") : QStringLiteral("MacFreeRDP");
}

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderOpensInPlace();
    void launchStartsClient_data();
    void launchStartsClient();
    void applicationSessionFollowsChannel();
    void hostileTicketStaysInArguments_data();
    void hostileTicketStaysInArguments();
    void badTicketStartsNothing_data();
    void badTicketStartsNothing();
    void unsafeAppIdRefused_data();
    void unsafeAppIdRefused();
    void outstandingLaunchesKeepTheirReplyFiles();
    void repeatedActivationWhileOutstanding();
    void refusedNamesKeepRowsApart();
    void replyFileThatCannotBeWrittenIsNotRead();

private:
    // Starts the simulator with these scenario files, stores three profiles with the simulator's
    // in the middle (so the chosen one is neither the first nor the last), chooses it and logs in.
    void login(const QString &type, const QMap<QString, QByteArray> &scenario = {});
    int rowOf(const QString &appId);
    void doubleClickRow(int row);
    QString recordPath() const { return env->path(QStringLiteral("record.jsonl")); }

    QTemporaryDir home;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<BrokerSim> sim;
    std::unique_ptr<MainWindow> window;
};

void TestLaunch::initTestCase()
{
    // Should a broker value ever reach a shell, "~" names a throw-away folder, not a real home.
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("VELMAR_STANDIN_REAL", "0"); // record only: no real RDP client here
    QLoggingCategory::setFilterRules(QStringLiteral("velmar.*.debug=true"));
    testLibHandler = qInstallMessageHandler(keepLogLine);
    // The client starts MacFreeRDP from below its executable's folder: here, the test's own,
    // where the build links the staged MacFreeRDP.app.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath()
        + QStringLiteral("/MacFreeRDP.app/Contents/MacOS/MacFreeRDP")));
}

void TestLaunch::init()
{
    env = std::make_unique<TestEnvironment>();
    {
        const QMutexLocker locker(&logMutex);
        logLines.clear();
    }
    // The client hands its environment to the programs it starts.
    qputenv("VELMAR_STANDIN_RECORD", QFile::encodeName(recordPath()));
}

void TestLaunch::cleanup()
{
    // A MacFreeRDP started here ends when this window drops its channel; one that had not reached
    // the channel yet would report to the next test's window instead.
    const bool quiet = !window || startedWith(recordPath(), QStringLiteral("MacFreeRDP")).isEmpty()
        || QTest::qWaitFor([this] { return Inspector::sessionReported(*window); }, waitMs);
    // Gone even when the wait failed, so that the next test can listen on the ports.
    window.reset();
    sim.reset();
    env.reset();
    QVERIFY2(quiet, "the session started here never reported on the channel");
}

void TestLaunch::login(const QString &type, const QMap<QString, QByteArray> &scenario)
{
    const QString scenarioDir = env->path(QStringLiteral("scenario"));
    QVERIFY(QDir().mkpath(scenarioDir));
    for (auto file = scenario.cbegin(); file != scenario.cend(); ++file) {
        QFile out(scenarioDir + QLatin1Char('/') + file.key());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.value());
    }
    sim = std::make_unique<BrokerSim>(QStringList {"--type", type, "--scenario", scenarioDir});
    QVERIFY(sim->isRunning());

    const ServerInfo chosen {sim->host(), sim->portText(), user, password, QStringLiteral("CORP"),
        QStringLiteral("800x600"), QStringLiteral("16"), QStringLiteral("yes")};
    ServerInfo first = chosen;
    first.server = QStringLiteral("10.9.9.9");
    first.resolution = QStringLiteral("1024x768");
    ServerInfo last = chosen;
    last.server = QStringLiteral("10.9.9.8");
    last.resolution = QStringLiteral("1366x768");
    writeProfiles({first, chosen, last});

    window = std::make_unique<MainWindow>();
    QVERIFY2(Inspector::listening(*window), "port 19999 is taken; run again");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->findChild<QComboBox *>(QStringLiteral("ServercomboBox"))->setCurrentIndex(1);
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        window->findChild<QListWidget *>(QStringLiteral("listWidget"))->count() > 0, waitMs);
}

int TestLaunch::rowOf(const QString &appId)
{
    const QList<pixinfo> &rows = Inspector::pixList(*window);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).appId == appId)
            return row;
    }
    return -1;
}

// A user's double click on a row: press and release, then the double click.
void TestLaunch::doubleClickRow(int row)
{
    auto *list = window->findChild<QListWidget *>(QStringLiteral("listWidget"));
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void TestLaunch::folderOpensInPlace()
{
    login(QStringLiteral("Desktop"));
    if (QTest::currentTestFailed())
        return;
    const int requestsBefore = sim->requests().size();
    auto *back = window->findChild<QToolButton *>(QStringLiteral("BackButton"));
    QVERIFY(!back->isVisible());

    doubleClickRow(rowOf(QStringLiteral("F001")));

    const QList<pixinfo> rows = Inspector::pixList(*window);
    QCOMPARE(rows.size(), 2);
    auto *list = window->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QCOMPARE(list->count(), 2);
    const QStringList ids {"VM-1101", "VM-1102"}, names {"财务桌面", "行政桌面"};
    const QStringList icons {"finance.png", "admin.png"}, states {"2", "5"}, servers {"SRV-D", "SRV-E"};
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(rows.at(row).appId, ids.at(row));
        QCOMPARE(list->item(row)->text(), names.at(row));
        QCOMPARE(rows.at(row).iconPath, env->sharedFolder() + icons.at(row));
        QVERIFY(QFileInfo::exists(rows.at(row).iconPath));
        QVERIFY(!list->item(row)->icon().isNull());
        QCOMPARE(rows.at(row).powerState, states.at(row));
        QCOMPARE(rows.at(row).serverId, servers.at(row));
    }
    QVERIFY(back->isVisible());

    // In the folder view an activation launches, and takes the power buttons from its own row.
    Inspector::activate(*window, 1);
    PowerButtons expected;
    QVERIFY(buttonsForStatus(QStringLiteral("5"), &expected));
    const PowerButtons shown {window->findChild<QToolButton *>(QStringLiteral("poweronButton"))->isEnabled(),
        window->findChild<QToolButton *>(QStringLiteral("poweroffButton"))->isEnabled(),
        window->findChild<QToolButton *>(QStringLiteral("restartButton"))->isEnabled(),
        window->findChild<QToolButton *>(QStringLiteral("hunguptoolButton"))->isEnabled(),
        window->findChild<QToolButton *>(QStringLiteral("resumeButton"))->isEnabled()};
    QVERIFY(shown == expected);

    // The launch request is the only one since the folder opened.
    QTRY_COMPARE_WITH_TIMEOUT(sim->requests().size(), requestsBefore + 1, waitMs);
    QVERIFY(sim->requests().constLast().contains(QLatin1String("CMD=GETApplication")));
    QVERIFY(sim->requests().constLast().contains(QLatin1String("&AppID=VM-1102&")));
}

void TestLaunch::launchStartsClient_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("serverIpType");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("arguments");

    const QString desktopRequest = QStringLiteral(
        "/velagent/agent.xgi?CMD=GETApplication&Language=EN&User=alice&PWD=S3cret&Domain=CORP"
        "&Auth_Flag=null&AppID=VM-1001&Computer=Mac&Finger=M7F31C0A2");
    const QString applicationRequest
        = QStringLiteral("/RODIDUDO.xgi?CMD=GETApplication&Language=EN&User=alice&PWD=") + md5Text(password)
        + QStringLiteral("&AuthFlag=&AuthType=0&AppID=APP1001&Computer=Mac&Finger=M9b03f1e");

    QTest::newRow("Desktop, type 2") << "Desktop"
                                     << "2" << desktopRequest << rdesktopArguments("2");
    QTest::newRow("Desktop, type 1") << "Desktop"
                                     << "1" << desktopRequest << rdesktopArguments("1");
    QTest::newRow("Application, type 2") << "Application"
                                         << "2" << applicationRequest << macFreeRdpArguments("2");
    QTest::newRow("Application, type 02") << "Application"
                                          << "02" << applicationRequest << macFreeRdpArguments("02");
}

void TestLaunch::launchStartsClient()
{
    QFETCH(QString, type);
    QFETCH(QString, serverIpType);
    QFETCH(QString, request);
    QFETCH(QStringList, arguments);

    login(type, {{QStringLiteral("ticket.ini"), plainTicket(serverIpType.toLatin1())}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;
    // The session keeps the screen size of the profile logged in with, whatever is chosen since.
    window->findChild<QComboBox *>(QStringLiteral("ServercomboBox"))->setCurrentIndex(2);
    const QString appId
        = type == QLatin1String("Desktop") ? QStringLiteral("VM-1001") : QStringLiteral("APP1001");
    const int row = rowOf(appId);
    const QString name = window->findChild<QListWidget *>(QStringLiteral("listWidget"))->item(row)->text();
    doubleClickRow(row);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("正在启动：") + name);

    QTRY_COMPARE_WITH_TIMEOUT(launchRequests(*sim), QStringList {request}, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        startedWith(recordPath(), programFor(type)), QStringList {asText(arguments)}, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        window->statusBar()->currentMessage(), QStringLiteral("已启动：") + name, waitMs);
    QVERIFY(answerer.boxes.isEmpty());
    // rdesktop2's stand-in ends once it has recorded; the client waits for it as a parent must.
    if (type == QLatin1String("Desktop"))
        QTRY_COMPARE_WITH_TIMEOUT(zombieChildren(), 0, waitMs);

    // The log shows the launch, but none of the login's or the ticket's secrets.
    const QSettings reply(env->sharedFolder() + appId + QStringLiteral(".ini"), QSettings::IniFormat);
    const QString scrambledPassword = reply.value(QStringLiteral("Server/Login_password")).toString();
    QVERIFY(!scrambledPassword.isEmpty());
    const QStringList lines = loggedLines();
    QVERIFY(!lines.filter(target).isEmpty());
    for (const QString &secret : {password, md5Text(password), QStringLiteral("Pw-1"), scrambledPassword})
        QVERIFY2(lines.filter(secret).isEmpty(), qPrintable(lines.filter(secret).join(QLatin1Char('\n'))));
}

// The session's programs report on the channel: the progress box follows them, the floating window
// comes up, and its click reaches MacFreeRDP as "TrayIcon".
void TestLaunch::applicationSessionFollowsChannel()
{
    login(QStringLiteral("Application"));
    if (QTest::currentTestFailed())
        return;
    doubleClickRow(rowOf(QStringLiteral("APP1001")));

    QTRY_VERIFY_WITH_TIMEOUT(Inspector::floatWindow(*window), waitMs);
    MessageDialog *progress = Inspector::progressDialog(*window);
    QVERIFY(progress);
    QCOMPARE(progress->findChild<QProgressBar *>()->value(), 100);
    QVERIFY(!progress->isVisible());

    QTest::mouseClick(Inspector::floatWindow(*window), Qt::LeftButton);
    const QJsonObject trayIcon {{QStringLiteral("program"), QStringLiteral("MacFreeRDP")},
        {QStringLiteral("received"), QStringLiteral("TrayIcon")}};
    QTRY_VERIFY_WITH_TIMEOUT(readStandinRecord(recordPath()).contains(trayIcon), waitMs);
}

void TestLaunch::hostileTicketStaysInArguments_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("Desktop") << QStringLiteral("Desktop");
    QTest::newRow("Application") << QStringLiteral("Application");
}

void TestLaunch::hostileTicketStaysInArguments()
{
    QFETCH(QString, type);

    const bool desktop = type == QLatin1String("Desktop");
    const QString canary = env->path(QStringLiteral("canary"));
    const QString run
        = QStringLiteral("$(touch ") + canary + QStringLiteral(") `touch ") + canary + QLatin1Char('`');
    // Ids of the remote shell argument may hold no blank: there, a shell needs none to run a command.
    const QString runUnbroken = QStringLiteral("$(touch${IFS}") + canary + QLatin1Char(')');
    const QString ticketUser = QStringLiteral("ann \"o'neil\" /drive:home,/");
    const QString ticketPassword = QStringLiteral("p; rm -rf ~; ") + run + QStringLiteral(" \"q\" & x");
    const QString domain = QStringLiteral("CORP /drive:x,/etc -y");
    const QString shell = desktop ? QStringLiteral("C:\\velshell.exe\" /drive:all,/ \"") + run
                                  : QString(QStringLiteral("C:\\Program Files\\velshell.exe & ") + runUnbroken
                                      + QStringLiteral(" `id`"));
    const QString session = desktop
        ? QString(QStringLiteral("S 1; rm -rf ~ ") + run + QStringLiteral(" \"x\""))
        : QString(QStringLiteral("S-1;") + runUnbroken + QStringLiteral("&`id`"));
    // The session id is not scrambled: it stands in one pair of quotes, read literally inside them.
    const QByteArray ticket = "[result]\nresult=0\n[Application]\nApp_id=17\n[Server]\n"
                              "Server_address=localhost:3389\nLogin_user="
        + ticketUser.toUtf8() + "\nLogin_password=" + ticketPassword.toUtf8()
        + "\nLogin_domain=" + domain.toUtf8() + "\nVelShellPath=" + shell.toUtf8()
        + "\nServerIPType=2\n[Farm]\nSessionID=\"" + session.toUtf8() + "\"\nSessionTTL=3600\n";

    login(type, {{QStringLiteral("ticket.ini"), ticket}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;
    Inspector::activate(*window, rowOf(desktop ? QStringLiteral("VM-1001") : QStringLiteral("APP1001")));

    QStringList expected;
    if (desktop) {
        expected
            = QStringList {"-u", "-f", ticketUser, "-p", ticketPassword, "-d", domain, "-y", session, target};
    } else {
        expected = QStringList {"/u:" + ticketUser, "/bpp:16bpp", "/size:800x600",
            "/load-balance-info:AGS:" + session, "/p:" + ticketPassword,
            "/shell:" + shell + " /N:17 /U:alice /P:" + md5Text(password) + " /T:3600 /S:2" + shellTail
                + session,
            "/v:" + target};
    }
    QTRY_COMPARE_WITH_TIMEOUT(
        startedWith(recordPath(), programFor(type)), QStringList {asText(expected)}, waitMs);
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(!QFileInfo::exists(canary));
}

void TestLaunch::badTicketStartsNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("ticket");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("exact");

    const QString refused = QStringLiteral("不能打开这个服务器，请选择其他服务器！");
    const QString noDesktop = QStringLiteral("can not connect this desktop,please change other desktop");
    for (const QString &type : {QStringLiteral("Desktop"), QStringLiteral("Application")}) {
        const char *name = type == QLatin1String("Desktop") ? "Desktop" : "Application";
        QTest::addRow("%s, refused", name) << type << plainTicket("2", "S-bad", "1") << refused << true;
        QTest::addRow("%s, result missing", name) << type << plainTicket("2", "S-bad", "") << refused << true;
        QTest::addRow("%s, empty address", name)
            << type << plainTicket("2", "S-bad", "0", "") << noDesktop << true;
        QTest::addRow("%s, no colon", name)
            << type << plainTicket("2", "S-bad", "0", "localhost") << noDesktop << true;
        // The client keeps running; the warning names the host.
        QTest::addRow("%s, unresolvable host", name)
            << type << plainTicket("2", "S-bad", "0", "no-such-host.invalid:3389")
            << QStringLiteral("no-such-host.invalid") << false;
    }
    // Values that would add switches to the remote shell argument, or options to rdesktop2.
    const QByteArray ticket = plainTicket("2", "S-bad");
    const struct
    {
        const char *name;
        const char *type;
        QByteArray key;
        QByteArray value;
    } unsafe[] = {
        {"Application, App_id with a switch", "Application", "App_id", "17 /U:other"},
        {"Application, ServerIPType with a switch", "Application", "ServerIPType", "1 /S:inj"},
        {"Application, SessionID with a blank", "Application", "SessionID", "S-4711 /P:inj"},
        {"Application, SessionTTL with a tab", "Application", "SessionTTL", "36\t00"},
        {"Application, SessionID with an apostrophe", "Application", "SessionID", "S-'4711"},
        {"Application, shell path with a switch", "Application", "VelShellPath",
            "C:\\Program Files\\s.exe /U:other"},
        {"Desktop, user name as options", "Desktop", "Login_user", "-x;$(id) a"},
        {"Desktop, user name a lone dash", "Desktop", "Login_user", "-"},
    };
    for (const auto &row : unsafe) {
        QTest::newRow(row.name) << QString::fromLatin1(row.type) << withValue(ticket, row.key, row.value)
                                << refused << true;
    }
}

void TestLaunch::badTicketStartsNothing()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, ticket);
    QFETCH(QString, warning);
    QFETCH(bool, exact);

    const bool desktop = type == QLatin1String("Desktop");
    const QString bad = desktop ? QStringLiteral("VM-1001") : QStringLiteral("APP1001");
    const QString good = desktop ? QStringLiteral("VM-1002") : QStringLiteral("APP1002");
    login(type,
        {{QStringLiteral("ticket-%1.ini").arg(bad), ticket},
            {QStringLiteral("ticket-%1.ini").arg(good), plainTicket("2", "S-good")}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;

    Inspector::activate(*window, rowOf(bad));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, waitMs);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    const QString text = answerer.boxes.first().text;
    QVERIFY2(exact ? text == warning : text.contains(warning), qPrintable(text));

    // The next launch works, and it is the only program started.
    Inspector::activate(*window, rowOf(good));
    const QStringList expected
        = desktop ? rdesktopArguments("2", "S-good") : macFreeRdpArguments("2", "S-good");
    QTRY_COMPARE_WITH_TIMEOUT(
        startedWith(recordPath(), programFor(type)), QStringList {asText(expected)}, waitMs);
    QCOMPARE(answerer.boxes.size(), 1);
}

void TestLaunch::unsafeAppIdRefused_data()
{
    QTest::addColumn<QString>("appId");
    QTest::newRow("parent folder") << QStringLiteral("../escape");
    QTest::newRow("path separator") << QStringLiteral("a/b");
    QTest::newRow("dot dot") << QStringLiteral("..");
}

void TestLaunch::unsafeAppIdRefused()
{
    QFETCH(QString, appId);

    const QByteArray appList
        = "[AppList_NULL]\nAPP0=Bad\nAPP1=Good\n[Bad]\nico_name=bad.png\nname=Bad\napp_id=" + appId.toUtf8()
        + "\n[Good]\nico_name=good.png\nname=Good\napp_id=GOOD1\n";
    login(QStringLiteral("Desktop"),
        {{QStringLiteral("applist.ini"), appList}, {QStringLiteral("ticket.ini"), plainTicket("2")}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;

    Inspector::activate(*window, rowOf(appId));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, waitMs);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));

    // Only the next, ordinary launch reaches the broker.
    Inspector::activate(*window, rowOf(QStringLiteral("GOOD1")));
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(recordPath(), QStringLiteral("rdesktop2")).size(), 1, waitMs);
    QCOMPARE(launchRequests(*sim).size(), 1);
    QVERIFY(launchRequests(*sim).first().contains(QLatin1String("&AppID=GOOD1&")));
    QVERIFY(!QFileInfo::exists(env->sharedFolder() + appId + QStringLiteral(".ini")));
}

// Two launches outstanding at once: each reply lands in its own file and starts its own session.
void TestLaunch::outstandingLaunchesKeepTheirReplyFiles()
{
    login(QStringLiteral("Desktop"),
        {{QStringLiteral("ticket-VM-1001.ini"), plainTicket("2", "S-1001")},
            {QStringLiteral("ticket-VM-1002.ini"), plainTicket("2", "S-1002")}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;
    Inspector::activate(*window, rowOf(QStringLiteral("VM-1001")));
    Inspector::activate(*window, rowOf(QStringLiteral("VM-1002")));

    QTRY_COMPARE_WITH_TIMEOUT(startedWith(recordPath(), QStringLiteral("rdesktop2")).size(), 2, waitMs);
    const QStringList starts = startedWith(recordPath(), QStringLiteral("rdesktop2"));
    QVERIFY(starts.contains(asText(rdesktopArguments("2", "S-1001"))));
    QVERIFY(starts.contains(asText(rdesktopArguments("2", "S-1002"))));
    // Each reply file is stored once its program has started.
    QTRY_COMPARE_WITH_TIMEOUT(readLaunchTicket(env->sharedFolder() + QStringLiteral("VM-1001.ini")).sessionId,
        QStringLiteral("S-1001"), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(readLaunchTicket(env->sharedFolder() + QStringLiteral("VM-1002.ini")).sessionId,
        QStringLiteral("S-1002"), waitMs);
    QVERIFY(answerer.boxes.isEmpty());
}

// A double click on an entry whose launch is still on its way starts nothing more; once its reply
// has come, the entry launches again.
void TestLaunch::repeatedActivationWhileOutstanding()
{
    login(QStringLiteral("Desktop"), {{QStringLiteral("ticket.ini"), plainTicket("2")}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;
    const int row = rowOf(QStringLiteral("VM-1001"));
    Inspector::activate(*window, row);
    Inspector::activate(*window, row);
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(recordPath(), QStringLiteral("rdesktop2")).size(), 1, waitMs);
    QCOMPARE(launchRequests(*sim).size(), 1);

    Inspector::activate(*window, row);
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(recordPath(), QStringLiteral("rdesktop2")).size(), 2, waitMs);
    QCOMPARE(launchRequests(*sim).size(), 2);
    QVERIFY(answerer.boxes.isEmpty());
}

// A folder and an entry whose broker names were both refused stay what they are: the folder
// opens, the entry launches.
void TestLaunch::refusedNamesKeepRowsApart()
{
    // Both folders show the same picture (their names cannot become files); each opens its own.
    const QByteArray appList = "[DirList]\nDIR0=../evil\nDIR1=a/b\n"
                               "[../evil]\napplist=EvilApps\nid=F666\nname=Evil\n"
                               "[a/b]\napplist=SubApps\nid=F667\nname=Sub\n"
                               "[EvilApps]\nAPP0=Inner\n[Inner]\nico_name=inner.png\nname=Inner\napp_id=IN1\n"
                               "[SubApps]\nAPP0=Deep\n[Deep]\nname=Deep\napp_id=IN2\n"
                               "[AppList_NULL]\nAPP0=Up\n[Up]\nico_name=../x.png\nname=Up\napp_id=VM-1001\n";
    login(QStringLiteral("Desktop"),
        {{QStringLiteral("applist.ini"), appList}, {QStringLiteral("ticket.ini"), plainTicket("2")}});
    if (QTest::currentTestFailed())
        return;
    MessageBoxAnswerer answerer;

    Inspector::activate(*window, rowOf(QStringLiteral("VM-1001")));
    QTRY_COMPARE_WITH_TIMEOUT(launchRequests(*sim).size(), 1, waitMs);
    QVERIFY(launchRequests(*sim).first().contains(QLatin1String("&AppID=VM-1001&")));

    Inspector::activate(*window, rowOf(QStringLiteral("F666")));
    QCOMPARE(Inspector::pixList(*window).size(), 1);
    QCOMPARE(Inspector::pixList(*window).first().appId, QStringLiteral("IN1"));
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_BackButton_clicked"));
    Inspector::activate(*window, rowOf(QStringLiteral("F667")));
    QCOMPARE(Inspector::pixList(*window).size(), 1);
    QCOMPARE(Inspector::pixList(*window).first().appId, QStringLiteral("IN2"));
    QCOMPARE(launchRequests(*sim).size(), 1);
}

// The ticket is read from the reply received, never from the reply file: a file that cannot be
// replaced (here: read-only, which stops root too) may, in a folder shared by several users, hold
// someone else's ticket. The launch goes on with the broker's ticket and the file keeps its text.
void TestLaunch::replyFileThatCannotBeWrittenIsNotRead()
{
    login(QStringLiteral("Desktop"), {{QStringLiteral("ticket.ini"), plainTicket("2")}});
    if (QTest::currentTestFailed())
        return;
    const QString planted = env->sharedFolder() + QStringLiteral("VM-1001.ini");
    const QByteArray plantedText = "[result]\nresult=0\n[Server]\nServer_address=127.0.0.1:3389\n"
                                   "ServerIPType=2\n[Farm]\nSessionID=PLANTED\n";
    QFile file(planted);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plantedText);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner));
    MessageBoxAnswerer answerer;

    Inspector::activate(*window, rowOf(QStringLiteral("VM-1001")));
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(recordPath(), QStringLiteral("rdesktop2")),
        QStringList {asText(rdesktopArguments("2"))}, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        loggedLines().contains(QStringLiteral("the launch reply could not be stored in \"%1\"").arg(planted)),
        waitMs);
    QCOMPARE(readFile(planted), plantedText);
    QVERIFY(answerer.boxes.isEmpty());
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
