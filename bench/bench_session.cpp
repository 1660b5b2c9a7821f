// Time from the activation of an entry to the first remote frame on the client's display, beside
// xfreerdp started by hand with the same options against the same server, alternating in one run.
//
//   cmake --build build --target bench_session && build/bench/bench_session [--type Desktop|Application]
//   [--rounds N]
//
// Everything runs on virtual displays (Xvfb): a "remote" one painted magenta and served by
// freerdp-shadow-cli on loopback, and the client's, on which the benchmark watches a few pixels
// at the top left corner, where the FreeRDP window opens, turn magenta.

#include "../peers/standins/handover.h"
#include "../tests/mainwindowinspector.h"
#include "../tests/remotedesktop.h"
#include "../tests/testenv.h"

#include "profiles/serverinfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QListWidget>
#include <QLoggingCategory>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// This is the limit for a frame to appear and for it to go again. A frame that never appears makes
// waitForFrame return -1. A frame that never goes ends the run through fail().
constexpr int frameWaitMs = 30000;
// run() waits this long before each measured run, so the server is at rest when the clock starts.
constexpr int settleMs = 1000;
const QString user = QStringLiteral("demo");
const QString password = QStringLiteral("Demo#2026");

// This is at file scope so fail() can stop the client's Xvfb from anywhere. main() starts it
// before QApplication exists, because DISPLAY has to point at it first.
RemoteDesktop::VirtualDisplay clientDisplay;

bool remoteFrameShown()
{
    // Window id 0 grabs the whole screen of the client's display, and this takes a 4x4 patch at
    // (8,8), near the corner where the FreeRDP window opens.
    const QImage corner = QGuiApplication::primaryScreen()->grabWindow(0, 8, 8, 4, 4).toImage();
    const QColor colour = corner.pixelColor(1, 1);
    // Thresholds are used instead of an exact #ff00ff, so small colour shifts along the remote
    // path still count as magenta.
    return colour.red() > 200 && colour.green() < 60 && colour.blue() > 200;
}

// Milliseconds from the start of clock to the first remote frame, or -1.
qint64 waitForFrame(const QElapsedTimer &clock)
{
    // qWaitFor keeps running the event loop while it polls, so the client's own window goes on
    // working during the measurement.
    return QTest::qWaitFor(remoteFrameShown, frameWaitMs) ? clock.elapsed() : -1;
}

// This is declared ahead because waitForFrameGone calls it before its definition.
void fail(const QString &message);

void waitForFrameGone()
{
    // Waiting until the corner is no longer magenta keeps the next round from seeing the old
    // window and stopping its clock at once.
    if (!QTest::qWaitFor([] { return !remoteFrameShown(); }, frameWaitMs))
        fail(QStringLiteral("the FreeRDP window did not go"));
}

// The list is taken by value, so sorting leaves the caller's list alone. It must not be empty;
// main() keeps rounds at one or more.
QString statistics(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper middle value. For example, with four times it takes
    // index 2.
    const qint64 median = times.at(times.size() / 2);
    return QStringLiteral("min %1 ms, median %2 ms, max %3 ms")
        .arg(times.first())
        .arg(median)
        .arg(times.last());
}

qint64 median(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    // This uses the same middle index as statistics(), so the printed ratio matches the printed
    // medians.
    return times.at(times.size() / 2);
}

void fail(const QString &message)
{
    std::fprintf(stderr, "bench_session: %s\n", qPrintable(message));
    // The client's display is stopped before exiting, since the normal shutdown at the end of
    // main() is skipped.
    clientDisplay.stop();
    std::exit(1);
}

class SessionBench
{
public:
    SessionBench(const QString &type, int rounds)
        : type(type)
        , rounds(rounds)
    {
    }

    void run();

private:
    void startRemote();
    void logIn();
    qint64 clientRound();
    qint64 handRound();
    void endClientSession();
    QStringList lastStandinArgs() const;

    QString type;
    int rounds;
    // This is a throwaway HOME for the run. The config folder, the pid folder, the magenta picture
    // and the shadow server's folder all live under it.
    QTemporaryDir home;
    RemoteDesktop::VirtualDisplay remote;
    RemoteDesktop::ShadowServer server;
    // startRemote() picks the port and logIn() writes it into the ticket, so startRemote() must
    // run first.
    quint16 port = 0;
    // These are created in run() only after the environment variables are set. run() resets the
    // window before the simulator.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<BrokerSim> sim;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MessageBoxAnswerer> answerer;
    QString pidDir;
    QString appId;
};

void SessionBench::startRemote()
{
    // The client's display number is excluded, so the remote desktop gets a display of its own.
    const int number = RemoteDesktop::freeDisplay({clientDisplay.number()});
    if (number < 0 || !remote.start(number, QStringLiteral("800x600")))
        fail(QStringLiteral("no virtual display for the remote desktop"));
    const QString picture = home.filePath(QStringLiteral("magenta.png"));
    QProcess convert;
    convert.start(QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("800x600"), QStringLiteral("xc:#ff00ff"), picture});
    QProcess show;
    QProcessEnvironment showEnv = QProcessEnvironment::systemEnvironment();
    // Only the display program gets the remote DISPLAY, so it paints the remote root window and
    // not the client's screen.
    showEnv.insert(QStringLiteral("DISPLAY"), remote.name());
    show.setProcessEnvironment(showEnv);
    // The picture must exist before display is started, so convert is checked first.
    if (!convert.waitForFinished(20000) || convert.exitCode() != 0)
        fail(QStringLiteral("imagemagick's convert is needed to paint the remote display"));
    show.start(QStringLiteral("display"), {QStringLiteral("-window"), QStringLiteral("root"), picture});
    // This wait lets the root window be painted before the shadow server starts serving it.
    show.waitForFinished(20000);
    port = RemoteDesktop::freePort();
    if (!server.start(remote.name(), port, home.filePath(QStringLiteral("shadow"))))
        fail(QStringLiteral("the shadow server did not start"));
}

void SessionBench::logIn()
{
    // The simulator reads this folder through --scenario, so the ticket has to be written before
    // the simulator is created.
    const QString scenario = env->path(QStringLiteral("scenario"));
    QDir().mkpath(scenario);
    // Forms a plain RDP server takes: the application form with RDP security, the desktop form
    // without load-balance information.
    writeFile(scenario + QStringLiteral("/ticket.ini"),
        "[result]\nresult=0\n[Application]\nApp_id=17\n[Server]\nServer_address=127.0.0.1:"
            + QByteArray::number(port)
            + "\nLogin_user=demo\nLogin_password=Demo#2026\nLogin_domain=\n"
              "VelShellPath=C:\\Program Files\\Velmar\\velshell.exe\nServerIPType=1\n"
              "[Farm]\nSessionID=S-4711\nSessionTTL=3600\n");
    sim = std::make_unique<BrokerSim>(
        QStringList {QStringLiteral("--type"), type, QStringLiteral("--scenario"), scenario,
            QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    if (!sim->isRunning())
        fail(QStringLiteral("the broker simulator did not start"));
    // The empty domain matches the ticket's empty Login_domain, and 800x600 matches the remote
    // display's size.
    writeProfiles({{sim->host(), sim->portText(), user, password, QString(), QStringLiteral("800x600"),
        QStringLiteral("16"), QStringLiteral("yes")}});
    window = std::make_unique<MainWindow>();
    // This is checked before showing the window, so a taken port fails early with a clear message.
    if (!Inspector::listening(*window))
        fail(QStringLiteral("port 19999 or 29999 is taken"));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        fail(QStringLiteral("the main window did not show"));
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    auto *list = window->findChild<QListWidget *>(QStringLiteral("listWidget"));
    if (!QTest::qWaitFor([list] { return list->count() > 0; }, 20000))
        fail(QStringLiteral("the login did not bring a list"));
    // clientRound() looks up the list row by this id on every round.
    appId = type == QLatin1String("Desktop") ? QStringLiteral("VM-1001") : QStringLiteral("APP1001");
}

qint64 SessionBench::clientRound()
{
    const QList<pixinfo> &rows = Inspector::pixList(*window);
    int row = 0;
    while (row < rows.size() && rows.at(row).appId != appId)
        ++row;
    QElapsedTimer clock;
    // The clock starts before activation, so the figure covers the client's whole path up to the
    // first frame.
    clock.start();
    Inspector::activate(*window, row);
    const qint64 elapsed = waitForFrame(clock);
    // The session ends inside the round, so the time to end it is not counted and the next run
    // finds the corner clear.
    endClientSession();
    return elapsed;
}

void SessionBench::endClientSession()
{
    // The stand-in and its real client, each by the id the stand-in noted.
    RemoteDesktop::endStandins(pidDir);
    waitForFrameGone();
}

QStringList SessionBench::lastStandinArgs() const
{
    const QList<QJsonObject> entries = readStandinRecord(env->path(QStringLiteral("record.jsonl")));
    QStringList args;
    for (const QJsonObject &entry : entries) {
        if (entry.contains(QStringLiteral("args"))) {
            args.clear();
            for (const QJsonValue &value : entry.value(QStringLiteral("args")).toArray())
                args << value.toString();
        }
    }
    return args;
}

// xfreerdp by hand, with exactly the options and standard input the stand-in gave it.
qint64 SessionBench::handRound()
{
    // This relies on a clientRound() having run first so the record holds that round's arguments.
    // The warm-up in run() makes sure of that before the first handRound().
    const QStringList args = lastStandinArgs();
    // The form decides which handover builds the command line and the standard input.
    const HandoverCommand command = type == QLatin1String("Desktop")
        ? rdesktop2Handover(args, RealClient::FreeRdp)
        : macFreeRdpHandover(args);
    QProcess xfreerdp;
    // Forwarding sends xfreerdp's output to the benchmark's own stdout and stderr.
    xfreerdp.setProcessChannelMode(QProcess::ForwardedChannels);
    const QByteArray input = command.input;
    // The input is written once the process is running. Closing the write channel then gives
    // xfreerdp end-of-file on its standard input.
    QObject::connect(&xfreerdp, &QProcess::started, [&xfreerdp, input] {
        xfreerdp.write(input);
        xfreerdp.closeWriteChannel();
    });
    QElapsedTimer clock;
    clock.start();
    xfreerdp.start(QStringLiteral("xfreerdp"), command.arguments);
    const qint64 elapsed = waitForFrame(clock);
    // terminate() asks xfreerdp to end, and the wait gives it up to 10 s, so the window can close
    // before waitForFrameGone().
    xfreerdp.terminate();
    xfreerdp.waitForFinished(10000);
    waitForFrameGone();
    return elapsed;
}

void SessionBench::run()
{
    // All of these are set before TestEnvironment, the simulator and the window are created, so
    // each of them sees the same settings.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("VELMAR_STANDIN_REAL", "1");
    qputenv("VELMAR_STANDIN_STEP_MS", "100");
    pidDir = home.filePath(QStringLiteral("pids"));
    QDir().mkpath(pidDir);
    qputenv("VELMAR_STANDIN_PID_DIR", QFile::encodeName(pidDir));
    // Debug output is turned off so it does not bury the per-round lines.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    env = std::make_unique<TestEnvironment>();
    // The record lives in the TestEnvironment's folder, so its path can only be set once env
    // exists.
    qputenv("VELMAR_STANDIN_RECORD", QFile::encodeName(env->path(QStringLiteral("record.jsonl"))));
    answerer = std::make_unique<MessageBoxAnswerer>();
    startRemote();
    logIn();

    // One round each first, which the figures leave out: the first connection records the
    // server's certificate, and caches warm up.
    if (clientRound() < 0 || handRound() < 0)
        fail(QStringLiteral("no remote frame reached the client's display"));
    QList<qint64> client;
    QList<qint64> hand;
    for (int round = 0; round < rounds; ++round) {
        // Each run starts from a server at rest, and the order changes every round, so that
        // neither side inherits the other's leftovers.
        qint64 viaClient = -1;
        qint64 byHand = -1;
        for (int turn = 0; turn < 2; ++turn) {
            QTest::qWait(settleMs);
            // Even rounds run the client first and odd rounds run xfreerdp first. For example,
            // round 0, turn 0 gives true == true, which runs the client.
            if ((turn == 0) == (round % 2 == 0))
                viaClient = clientRound();
            else
                byHand = handRound();
        }
        // A round counts only if both sides reached a frame. One -1 ends the whole benchmark.
        if (viaClient < 0 || byHand < 0)
            fail(QStringLiteral("no remote frame in round %1").arg(round + 1));
        client << viaClient;
        hand << byHand;
        std::printf("round %d: client %lld ms, xfreerdp by hand %lld ms\n", round + 1, viaClient, byHand);
        // Flushing shows each round at once, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    std::printf("%s form, %d rounds, activation to first remote frame:\n", qPrintable(type), rounds);
    std::printf("  client:            %s\n", qPrintable(statistics(client)));
    std::printf("  xfreerdp by hand:  %s\n", qPrintable(statistics(hand)));
    std::printf(
        "  ratio of medians:  %.2f (target 1.2 at most)\n", double(median(client)) / double(median(hand)));

    // Teardown goes from the client inward: window, simulator, shadow server, then the remote
    // display. main() stops the client display after QApplication is gone.
    window.reset();
    sim.reset();
    server.stop();
    remote.stop();
}

} // namespace

int main(int argc, char *argv[])
{
    // Missing tools are reported before any virtual display is started.
    const QStringList missing = RemoteDesktop::missingPrograms();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "bench_session: needs %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    const int number = RemoteDesktop::freeDisplay();
    if (number < 0 || !clientDisplay.start(number, QStringLiteral("1280x1024"))) {
        std::fprintf(stderr, "bench_session: no virtual display for the client\n");
        return 1;
    }
    // These must be set before QApplication exists, so Qt connects to the client's Xvfb and
    // grabWindow reads that screen.
    qputenv("DISPLAY", clientDisplay.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    {
        QApplication app(argc, argv);
        QCommandLineParser parser;
        const QCommandLineOption typeOption(QStringLiteral("type"), QStringLiteral("Desktop or Application"),
            QStringLiteral("TYPE"), QStringLiteral("Application"));
        const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Measured rounds"),
            QStringLiteral("N"), QStringLiteral("7"));
        parser.addOptions({typeOption, roundsOption});
        parser.addHelpOption();
        parser.process(app);
        // A missing or non-numeric --rounds value gives 0, and qMax raises it to 1, so
        // statistics() never gets an empty list.
        SessionBench bench(parser.value(typeOption), qMax(1, parser.value(roundsOption).toInt()));
        bench.run();
    }
    clientDisplay.stop();
    return 0;
}
