// The floor for bench_soak: the same five requests per cycle (config.txt, GETAppList, PowerOperate,
// GETAppList, GETApplication) against the broker simulator with plain Qt, a new network access
// manager per request released with its reply, as the client does it, and nothing else. Its
// growth per cycle is what Qt's networking itself costs.
//   tools/in-private-net.sh build/bench/bench_soak_floor 500
#include "bench/soakmemory.h"
#include "tests/testenv.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int warmUp = 20;

// One GET through a new manager; the body's size, or -1 when the request failed.
qint64 fetch(const QString &url)
{
    auto *manager = new QNetworkAccessManager;
    QNetworkReply *reply = manager->get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 size = reply->error() == QNetworkReply::NoError ? reply->readAll().size() : -1;
    reply->deleteLater();
    manager->deleteLater();
    return size;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 500;

    BrokerSim sim;
    if (!sim.isRunning()) {
        std::fprintf(stderr, "the broker simulator did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://") + sim.host() + QLatin1Char(':') + sim.portText();
    const QString login = QStringLiteral("&Language=EN&User=demo&PWD=Demo%232026&Domain=");
    const QStringList urls = {base + QStringLiteral("/config.txt"),
        base + QStringLiteral("/velagent/agent.xgi?CMD=GETAppList") + login
            + QStringLiteral("&AuthFlag=&AuthType=0&Policy=1,n,n,y,n"),
        base + QStringLiteral("/velagent/agent.xgi?CMD=PowerOperate") + login
            + QStringLiteral("&AuthFlag=&AuthType=0&SvrId=SRV-B&DesktopId=1002&Operation=3"),
        base + QStringLiteral("/velagent/agent.xgi?CMD=GETAppList") + login
            + QStringLiteral("&AuthFlag=&AuthType=0&Policy=1,n,n,y,n"),
        base + QStringLiteral("/velagent/agent.xgi?CMD=GETApplication") + login
            + QStringLiteral("&Auth_Flag=null&AppID=VM-1002&Computer=Mac&Finger=M7F31C0A2")};

    qint64 startKiB = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == warmUp)
            startKiB = residentKiB();
        for (const QString &url : urls) {
            if (fetch(url) <= 0) {
                std::fprintf(stderr, "cycle %d: no answer to %s\n", cycle, qPrintable(url));
                return 1;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const qint64 endKiB = residentKiB();
    const int measured = cycles - warmUp;
    std::printf("floor: %d cycles (%d measured after %d to warm up), resident %lld KiB -> %lld KiB, "
                "%.1f KiB per cycle, %d requests\n",
        cycles, measured, warmUp, startKiB, endKiB, measured > 0 ? double(endKiB - startKiB) / measured : 0.0,
        sim.requests().size());
    return 0;
}
