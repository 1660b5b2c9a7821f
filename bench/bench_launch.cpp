// Launch latency: from the activation of a desktop entry to its session program started, beside
// floors doing only the unavoidable part of the same work (one loopback GET of the same request,
// then starting the same program, with QProcess::startDetached and with the client's own start),
// alternating in one run against the broker simulator. Also the longest stretch the window's
// thread was busy during a launch.
//
//   cmake --build build --target bench_launch && build/bench/bench_launch [rounds]

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/mainwindow.h"
#include "platform/processstarter.h"
#include "profiles/serverinfo.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("S3cret");
const QString appId = QStringLiteral("VM-1001");
constexpr int timeoutMs = 10000;
constexpr int settleMs = 100;

// Runs the event loop until done() holds; false after timeoutMs.
bool waitUntil(const std::function<bool()> &done)
{
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
    deadline.start(timeoutMs);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !expired;
}

struct Figures
{
    QList<double> ms;

    void print(const char *name) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-34s min %7.2f  median %7.2f  max %7.2f ms  (%d runs)\n", name, sorted.first(),
            median(), sorted.last(), int(sorted.size()));
    }
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const int n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The stand-ins record what they were given and end: no real session is handed over.
    qputenv("VELMAR_STANDIN_REAL", "0");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 40;

    TestEnvironment env;
    qputenv("VELMAR_STANDIN_RECORD", QFile::encodeName(env.path(QStringLiteral("record.jsonl"))));
    BrokerSim sim({QStringLiteral("--type"), QStringLiteral("Desktop")});
    if (!sim.isRunning()) {
        std::fprintf(stderr, "the broker simulator did not start\n");
        return 1;
    }
    writeProfiles({ServerInfo {sim.host(), sim.portText(), user, password, QStringLiteral("CORP"),
        QStringLiteral("1024x768"), QStringLiteral("16"), QStringLiteral("yes")}});

    MainWindow window;
    window.show();
    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    auto *list = window.findChild<QListWidget *>(QStringLiteral("listWidget"));
    if (!waitUntil([list] { return list->count() > 0; })) {
        std::fprintf(stderr, "the login did not finish\n");
        return 1;
    }
    int row = -1;
    for (int r = 0; r < Inspector::pixList(window).size(); ++r) {
        if (Inspector::pixList(window).at(r).appId == appId)
            row = r;
    }
    QStatusBar *status = window.statusBar();

    // The client: activation until the status line says the program has started. The window's
    // thread is watched meanwhile by a 1 ms heartbeat; its longest gap is the longest stall.
    Figures stalls;
    const auto clientLaunch = [&](bool watchThread) -> double {
        double longestGap = 0;
        double lastBeat = 0;
        QElapsedTimer heartbeatClock;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const double now = heartbeatClock.nsecsElapsed() / 1e6;
            longestGap = std::max(longestGap, now - lastBeat);
            lastBeat = now;
        });
        QElapsedTimer clock;
        clock.start();
        heartbeatClock.start();
        if (watchThread)
            heartbeat.start();
        Inspector::activate(window, row);
        const QString starting = status->currentMessage();
        double elapsed = -1;
        const QMetaObject::Connection watch
            = QObject::connect(status, &QStatusBar::messageChanged, [&](const QString &message) {
                  if (elapsed < 0 && !message.isEmpty() && message != starting)
                      elapsed = clock.nsecsElapsed() / 1e6;
              });
        const bool started = waitUntil([&] { return elapsed >= 0; });
        QObject::disconnect(watch);
        if (!started) {
            std::fprintf(stderr, "the client's launch did not start its program\n");
            std::exit(1);
        }
        status->clearMessage();
        if (watchThread)
            stalls.ms << longestGap;
        return elapsed;
    };

    // The same heartbeat on an idle window for as long, to tell the machine's own hiccups apart.
    Figures idleGaps;
    const auto idleWatch = [&](double ms) {
        double longestGap = 0;
        double lastBeat = 0;
        QElapsedTimer clock;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            longestGap = std::max(longestGap, now - lastBeat);
            lastBeat = now;
        });
        clock.start();
        heartbeat.start();
        waitUntil([&] { return clock.nsecsElapsed() / 1e6 >= ms; });
        idleGaps.ms << longestGap;
    };

    // The floor: the same GET on a new connection (the client opens one per request), then the
    // same program with an argument list of the same shape.
    const QString url = QStringLiteral("http://%1:%2/velagent/agent.xgi?CMD=GETApplication&Language=EN&User=")
                            .arg(sim.host(), sim.portText())
        + user + QStringLiteral("&PWD=") + password + QStringLiteral("&Domain=CORP&Auth_Flag=null&AppID=")
        + appId + QStringLiteral("&Computer=Mac&Finger=M7F31C0A2");
    const QString program = env.workFolder() + QStringLiteral("/vuzedu.app/Contents/MacOS/rdesktop2");
    const QStringList arguments {
        "-u", "-f", "ann", "-p", "Pw-1", "-d", "CORP", "-y", "S-4711", "127.0.0.1:3389"};
    const auto floorLaunch = [&](bool spawn) -> double {
        QElapsedTimer clock;
        clock.start();
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
        if (!waitUntil([reply] { return reply->isFinished(); }) || reply->readAll().isEmpty()) {
            std::fprintf(stderr, "the floor's request failed\n");
            std::exit(1);
        }
        reply->deleteLater();
        QString error;
        if (spawn ? startSessionProgram(program, arguments, &error) == 0
                  : !QProcess::startDetached(program, arguments)) {
            std::fprintf(stderr, "the floor could not start %s\n", qPrintable(program));
            std::exit(1);
        }
        return clock.nsecsElapsed() / 1e6;
    };

    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        clientLaunch(false);
        floorLaunch(false);
        floorLaunch(true);
    }
    Figures client;
    Figures floor;
    Figures spawnFloor;
    const auto settle = [] { QTest::qWait(settleMs); };
    for (int round = 0; round < rounds; ++round) {
        // Each started program runs for a while: the next launch waits until it has ended, so
        // that no side shares the processors with another's program. The order rotates.
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
            case 0:
                client.ms << clientLaunch(false);
                break;
            case 1:
                floor.ms << floorLaunch(false);
                break;
            case 2:
                spawnFloor.ms << floorLaunch(true);
                break;
            }
            settle();
        }
    }
    // The heartbeat costs time of its own: the window's thread is watched in rounds of their own.
    for (int round = 0; round < rounds / 2; ++round) {
        const double ms = clientLaunch(true);
        idleWatch(ms);
    }
    std::printf("activation to the session program started, %d rounds, order rotating\n", rounds);
    client.print("client (desktop entry)");
    floor.print("floor: GET + QProcess::startDetached");
    spawnFloor.print("floor: GET + the client's own start");
    // Each round's figures met the same load: their ratios, paired, see less of its noise.
    Figures paired;
    Figures spawnPaired;
    for (int round = 0; round < rounds; ++round) {
        paired.ms << client.ms.at(round) / floor.ms.at(round);
        spawnPaired.ms << client.ms.at(round) / spawnFloor.ms.at(round);
    }
    std::printf("client / startDetached floor: ratio of medians %.2fx, median of the rounds' ratios %.2fx\n",
        client.median() / floor.median(), paired.median());
    std::printf("client / own-start floor:     ratio of medians %.2fx, median of the rounds' ratios %.2fx\n",
        client.median() / spawnFloor.median(), spawnPaired.median());
    std::printf("longest gap of the window thread's 1 ms heartbeat, per launch:\n");
    stalls.print("during a client launch");
    idleGaps.print("idle window, as long");
    // The last stand-ins write their records before their folder goes.
    QTest::qWait(500);
    return 0;
}
