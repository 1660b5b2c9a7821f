// A real session from end to end, headless: a "remote" virtual display served by FreeRDP's shadow
// server, the broker simulator handing out a ticket for it, and the client's main window on a
// second virtual display logging in and launching through the real stand-ins, which hand over to
// xfreerdp. The test looks at the client's display as a user would: the FreeRDP window, and the
// stand-in's message when the session cannot start.

#include "mainwindowinspector.h"
#include "remotedesktop.h"
#include "testenv.h"

#include "profiles/serverinfo.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Bounds for a slow, busy machine; nothing here depends on how fast it is.
constexpr int sessionWaitMs = 45000;
constexpr int waitMs = 20000;

const QString user = QStringLiteral("demo");
const QString password = QStringLiteral("Demo#2026");

// The client's display, started before the application object so that its windows go there.
RemoteDesktop::VirtualDisplay clientDisplay;
QString skipReason; // only missing packages skip the test
QString failReason;

QByteArray ticket(quint16 port, const QByteArray &serverIpType, const QByteArray &session = "S-4711")
{
    return "[result]\nresult=0\n[Application]\nApp_id=17\n[Server]\nServer_address=127.0.0.1:"
        + QByteArray::number(port)
        + "\nLogin_user=demo\nLogin_password=Demo#2026\nLogin_domain=\n"
          "VelShellPath=C:\\Program Files\\Velmar\\velshell.exe\nServerIPType="
        + serverIpType + "\n[Farm]\nSessionID=" + session + "\nSessionTTL=3600\n";
}

// A load-balance routing token for 127.0.0.1:port as a plain RDP server takes it: "Cookie: msts="
// with address and port in network byte order read as little-endian numbers.
QByteArray routingToken(quint16 port)
{
    return "Cookie: msts=16777343." + QByteArray::number((port & 0xff) << 8 | port >> 8) + ".0000";
}

} // namespace

class TestSessionE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void applicationSessionEndsWithTheServer();
    void desktopSessionCarriesItsRoutingToken();
    void desktopFailureIsShown();

private:
    quint16 startRemote();
    void endFailureWindows();
    void login(const QString &type, const QByteArray &ticketText);
    void activate(const QString &appId);
    QList<QJsonObject> failures() const;

    QTemporaryDir home;
    QString pidDir;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<BrokerSim> sim;
    std::unique_ptr<MainWindow> window;
    RemoteDesktop::VirtualDisplay remote;
    RemoteDesktop::ShadowServer server;
    // Whatever the client says about a session's end is answered, so that no box stops the test.
    std::unique_ptr<MessageBoxAnswerer> answerer;
};

void TestSessionE2e::initTestCase()
{
    if (!skipReason.isEmpty())
        QSKIP(qPrintable(skipReason));
    QVERIFY2(failReason.isEmpty(), qPrintable(failReason));
    QVERIFY(home.isValid());
    // xfreerdp keeps the certificates it trusts below the user's configuration folder: here, a
    // throw-away one.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("VELMAR_STANDIN_REAL", "1");
    qputenv("VELMAR_STANDIN_STEP_MS", "100");
    pidDir = home.filePath(QStringLiteral("pids"));
    QVERIFY(QDir().mkpath(pidDir));
    qputenv("VELMAR_STANDIN_PID_DIR", QFile::encodeName(pidDir));
}

void TestSessionE2e::init()
{
    env = std::make_unique<TestEnvironment>();
    answerer = std::make_unique<MessageBoxAnswerer>();
    qputenv("VELMAR_STANDIN_RECORD", QFile::encodeName(env->path(QStringLiteral("record.jsonl"))));
}

void TestSessionE2e::cleanup()
{
    RemoteDesktop::endStandins(pidDir);
    window.reset();
    answerer.reset();
    sim.reset();
    env.reset();
    server.stop();
    remote.stop();
}

// The "remote" desktop: a virtual display and the shadow server on a free port, which it returns.
quint16 TestSessionE2e::startRemote()
{
    const int number = RemoteDesktop::freeDisplay({clientDisplay.number()});
    if (number < 0 || !remote.start(number, QStringLiteral("800x600")))
        return 0;
    const quint16 port = RemoteDesktop::freePort();
    return server.start(remote.name(), port, home.filePath(QStringLiteral("shadow"))) ? port : 0;
}

// Ends rdesktop2 with its message window, by its id; the window goes with it.
void TestSessionE2e::endFailureWindows()
{
    QVERIFY(!RemoteDesktop::standinPids(pidDir).isEmpty());
    RemoteDesktop::endStandins(pidDir);
    QTRY_VERIFY_WITH_TIMEOUT(
        RemoteDesktop::visibleWindows(clientDisplay.name(), QStringLiteral("Remote desktop")).isEmpty(),
        waitMs);
}

void TestSessionE2e::login(const QString &type, const QByteArray &ticketText)
{
    const QString scenario = env->path(QStringLiteral("scenario"));
    QVERIFY(QDir().mkpath(scenario));
    QVERIFY(writeFile(scenario + QStringLiteral("/ticket.ini"), ticketText));
    sim = std::make_unique<BrokerSim>(
        QStringList {QStringLiteral("--type"), type, QStringLiteral("--scenario"), scenario,
            QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    QVERIFY(sim->isRunning());
    writeProfiles({{sim->host(), sim->portText(), user, password, QString(), QStringLiteral("800x600"),
        QStringLiteral("16"), QStringLiteral("yes")}});

    window = std::make_unique<MainWindow>();
    QVERIFY2(Inspector::listening(*window), "port 19999 is taken; run again");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        window->findChild<QListWidget *>(QStringLiteral("listWidget"))->count() > 0, waitMs);
}

void TestSessionE2e::activate(const QString &appId)
{
    const QList<pixinfo> &rows = Inspector::pixList(*window);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).appId == appId) {
            Inspector::activate(*window, row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(appId)));
}

QList<QJsonObject> TestSessionE2e::failures() const
{
    QList<QJsonObject> found;
    for (const QJsonObject &entry : readStandinRecord(env->path(QStringLiteral("record.jsonl")))) {
        if (entry.contains(QStringLiteral("failure")))
            found << entry;
    }
    return found;
}

// The application form: the session's progress reaches the client, the FreeRDP window shows the
// remote display, and when the server goes away the client's progress box and floating window go.
void TestSessionE2e::applicationSessionEndsWithTheServer()
{
    const quint16 port = startRemote();
    QVERIFY2(port, "the remote desktop did not start");

    // ServerIPType "1": RDP security and no load-balance information, which a plain server takes.
    login(QStringLiteral("Application"), ticket(port, "1"));
    activate(QStringLiteral("APP1001"));

    const QString title = QStringLiteral("FreeRDP: 127.0.0.1:%1").arg(port);
    QTRY_VERIFY_WITH_TIMEOUT(
        !RemoteDesktop::visibleWindows(clientDisplay.name(), title).isEmpty(), sessionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        Inspector::floatWindow(*window) && Inspector::floatWindow(*window)->isVisible(), waitMs);
    QVERIFY(Inspector::progressDialog(*window));
    QVERIFY(!Inspector::progressDialog(*window)->isVisible());
    QVERIFY(failures().isEmpty());

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(RemoteDesktop::visibleWindows(clientDisplay.name(), title).isEmpty(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!Inspector::floatWindow(*window), waitMs);
    // "close" ends the progress box with the session.
    QVERIFY(!Inspector::progressDialog(*window));
    QTRY_VERIFY_WITH_TIMEOUT(RemoteDesktop::standinPids(pidDir).isEmpty(), waitMs);
    QCOMPARE(failures().value(0).value(QStringLiteral("failure")).toString(),
        QStringLiteral("The connection to 127.0.0.1:%1 was lost.").arg(port));
}

// The desktop form with a ticket for a port where nothing listens: rdesktop2, started detached,
// shows why in a window of its own on the client's display.
void TestSessionE2e::desktopFailureIsShown()
{
    const quint16 port = RemoteDesktop::freePort();
    login(QStringLiteral("Desktop"), ticket(port, "1"));
    activate(QStringLiteral("VM-1001"));

    QTRY_VERIFY_WITH_TIMEOUT(
        !RemoteDesktop::visibleWindows(clientDisplay.name(), QStringLiteral("Remote desktop")).isEmpty(),
        waitMs);
    const QList<QJsonObject> told = failures();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().value(QStringLiteral("program")).toString(), QStringLiteral("rdesktop2"));
    QCOMPARE(told.first().value(QStringLiteral("failure")).toString(),
        QStringLiteral("Nothing is listening on 127.0.0.1:%1: no remote desktop server runs there.")
            .arg(port));

    endFailureWindows();
}

// The desktop form with the session as a routing token: the client hands it to rdesktop2 after
// -y, the stand-in to xfreerdp as load-balance information, and the server takes it. Once the
// server has gone, rdesktop2 says so in its own window.
void TestSessionE2e::desktopSessionCarriesItsRoutingToken()
{
    const quint16 port = startRemote();
    QVERIFY2(port, "the remote desktop did not start");
    login(QStringLiteral("Desktop"), ticket(port, "2", routingToken(port)));
    activate(QStringLiteral("VM-1001"));

    const QString title = QStringLiteral("FreeRDP: 127.0.0.1:%1").arg(port);
    QTRY_VERIFY_WITH_TIMEOUT(
        !RemoteDesktop::visibleWindows(clientDisplay.name(), title).isEmpty(), sessionWaitMs);
    const QJsonArray args = readStandinRecord(env->path(QStringLiteral("record.jsonl")))
                                .value(0)
                                .value(QStringLiteral("args"))
                                .toArray();
    QVERIFY(args.contains(QString::fromLatin1(routingToken(port))));
    QVERIFY(failures().isEmpty());

    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(RemoteDesktop::visibleWindows(clientDisplay.name(), title).isEmpty(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        !RemoteDesktop::visibleWindows(clientDisplay.name(), QStringLiteral("Remote desktop")).isEmpty(),
        waitMs);
    QCOMPARE(failures().value(0).value(QStringLiteral("failure")).toString(),
        QStringLiteral("The connection to 127.0.0.1:%1 was lost.").arg(port));
    endFailureWindows();
}

int main(int argc, char *argv[])
{
    const QStringList missing = RemoteDesktop::missingPrograms();
    if (!missing.isEmpty()) {
        skipReason = QStringLiteral("a real session needs %1 (tools/install-deps.sh installs them)")
                         .arg(missing.join(QStringLiteral(", ")));
    } else {
        const int number = RemoteDesktop::freeDisplay();
        if (number < 0 || !clientDisplay.start(number, QStringLiteral("1280x1024")))
            failReason = QStringLiteral("no virtual display could be started for the client");
    }
    if (clientDisplay.running()) {
        qputenv("DISPLAY", clientDisplay.name().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TestSessionE2e test;
        status = QTest::qExec(&test, argc, argv);
    }
    clientDisplay.stop();
    return status;
}

#include "tst_session_e2e.moc"
