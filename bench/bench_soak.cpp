// Soak benchmark of the client (not a test): the real main window on the offscreen platform runs
// N cycles of login, power operation (restart, with its list refresh) and launch (GETApplication,
// then rdesktop2) against the broker simulator, and reports its resident memory after a warm-up
// and at the end. bench_soak_floor makes the same requests with plain Qt, for comparison.
//   cmake --build build --target bench_soak bench_soak_floor
//   tools/in-private-net.sh build/bench/bench_soak 500
#include "app/mainwindow.h"
#include "bench/soakmemory.h"
#include "broker/powerstate.h"
#include "profiles/serverinfo.h"
#include "tests/mainwindowinspector.h"
#include "tests/testenv.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int warmUp = 20;
constexpr int stepTimeout = 15000;

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, stepTimeout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 500;

    TestEnvironment env;
    const QString record = env.path(QStringLiteral("standins.jsonl"));
    qputenv("VELMAR_STANDIN_RECORD", QFile::encodeName(record));
    BrokerSim sim;
    if (!sim.isRunning()) {
        std::fprintf(stderr, "the broker simulator did not start\n");
        return 1;
    }
    writeProfiles({{sim.host(), sim.portText(), QStringLiteral("demo"), QStringLiteral("Demo#2026"),
        QString(), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes")}});
    setPowerWaitOverride(1);
    MessageBoxAnswerer answerer;
    MainWindow window;
    window.show();
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *list = window.findChild<QListWidget *>(QStringLiteral("listWidget"));
    auto *ok = window.findChild<QToolButton *>(QStringLiteral("OK_Button"));
    auto *restart = window.findChild<QToolButton *>(QStringLiteral("restartButton"));
    const int desktopRow = 3; // VM-1002 of the demo broker

    qint64 startKiB = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == warmUp)
            startKiB = residentKiB();
        tabs->setCurrentIndex(0);
        ok->click();
        if (!waitFor([&] { return ok->isEnabled() && list->count() > desktopRow; })) {
            std::fprintf(stderr, "cycle %d: no list after the login\n", cycle);
            return 1;
        }
        QListWidget *rows = list;
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(desktopRow)).center());
        restart->click();
        if (!waitFor([&] {
                return !Inspector::waitingForRefresh(window) && !Inspector::waitDialog(window)
                    && list->count() > desktopRow;
            })) {
            std::fprintf(stderr, "cycle %d: no list after the power operation\n", cycle);
            return 1;
        }
        // The record's size rather than its entries: parsing a record that grows every cycle would
        // add the benchmark's own garbage to the figure.
        const qint64 started = QFileInfo(record).size();
        Inspector::activate(window, desktopRow);
        if (!waitFor([&] { return QFileInfo(record).size() > started; })) {
            std::fprintf(stderr, "cycle %d: no session started\n", cycle);
            return 1;
        }
    }
    const qint64 endKiB = residentKiB();
    const int measured = cycles - warmUp;
    std::printf("client: %d cycles (%d measured after %d to warm up), resident %lld KiB -> %lld KiB, "
                "%.1f KiB per cycle, %d requests, %d boxes\n",
        cycles, measured, warmUp, startKiB, endKiB, measured > 0 ? double(endKiB - startKiB) / measured : 0.0,
        sim.requests().size(), answerer.boxes.size());
    return 0;
}
