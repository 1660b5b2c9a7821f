// Start-up benchmark (not a test): from the start of the process to its main window painted, for
// the staged client beside a plain Qt widgets program showing a window of the same size with a
// menu bar and a tab widget (startup_floor). Both run on the same platform and write the debug
// line "main window painted" of velmar.app once their window has painted; the time runs from just
// before the process is started to that line arriving on its standard error. The two alternate,
// and which goes first alternates too.
//   cmake --build build --target bench_startup
//   unshare -n sh -c 'ip link set lo up; build/bench/bench_startup 30'
// A second argument chooses another platform, e.g. "xcb" on the X display of DISPLAY.
// The client runs from the stage folder with a data folder of its own and no profiles, so that it
// shows its login form and logs in nowhere; it listens on fixed local ports, hence the private
// network namespace when anything else may hold them.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int warmUp = 2;
constexpr int timeoutMs = 20000;

struct Series
{
    QVector<double> ms;

    double median() const
    {
        QVector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const int n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
    void print(const char *name) const
    {
        const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
        std::printf("%-40s min %7.1f  median %7.1f  max %7.1f ms  (%d runs)\n", name, *low, median(), *high,
            int(ms.size()));
    }
};

struct Program
{
    QString executable;
    QString workingFolder;
};

// Milliseconds from the start of the process to its "main window painted" line; negative when the
// line never came.
double timeToPainted(const Program &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(program.workingFolder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    process.start(program.executable, QStringList());
    double result = -1;
    QByteArray pending;
    while (clock.elapsed() < timeoutMs && process.waitForReadyRead(timeoutMs)) {
        pending += process.readAllStandardError();
        if (pending.contains("main window painted")) {
            result = clock.nsecsElapsed() / 1e6;
            break;
        }
        pending = pending.mid(pending.lastIndexOf('\n') + 1);
    }
    process.kill();
    process.waitForFinished();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    const QString platform = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("offscreen");
    if (rounds < 1) {
        std::fprintf(stderr, "usage: bench_startup [ROUNDS [PLATFORM]]\n");
        return 2;
    }

    QTemporaryDir data;
    QTemporaryDir config;
    QTemporaryDir temporary; // where the killed client's local socket is left behind
    if (!data.isValid() || !config.isValid() || !temporary.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmar.app.debug=true"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    const Program client {
        QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/vuzedu"), QStringLiteral(STAGE_DIR)};
    const Program floor {QStringLiteral(FLOOR_PATH), QStringLiteral(STAGE_DIR)};
    // A killed client leaves its lock behind; a client that quits removes it.
    const QString lock = data.path() + QStringLiteral("/velmar/Shared/vuzedu.lock");

    Series clientTimes;
    Series floorTimes;
    Series ratios;
    for (int round = -warmUp; round < rounds; ++round) {
        double clientMs = 0;
        double floorMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool clientTurn = (turn == 0) == (round % 2 == 0);
            const double ms = timeToPainted(clientTurn ? client : floor, environment);
            if (ms < 0) {
                std::fprintf(stderr, "the %s painted no window\n", clientTurn ? "client" : "floor");
                return 1;
            }
            (clientTurn ? clientMs : floorMs) = ms;
            QFile::remove(lock);
        }
        if (round < 0)
            continue;
        clientTimes.ms.append(clientMs);
        floorTimes.ms.append(floorMs);
        ratios.ms.append(clientMs / floorMs);
    }

    std::printf("process start to the main window painted, %d rounds, order alternating, platform %s\n",
        rounds, qPrintable(platform));
    clientTimes.print("client (vuzedu, login form)");
    floorTimes.print("floor (window, menu bar, tab widget)");
    std::printf("ratio of medians %.2fx, median of the rounds' ratios %.2fx\n",
        clientTimes.median() / floorTimes.median(), ratios.median());
    return 0;
}
