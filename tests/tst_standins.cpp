// The remote-desktop stand-ins: what they record, MacFreeRDP's side of the local message channel,
// and the command they would hand a real RDP client.

#include "testenv.h"

#include "../peers/standins/handover.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(RealClient)

namespace {

const QString rdesktop2Path = QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/rdesktop2");
const QString macFreeRdpPath
    = QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/MacFreeRDP.app/Contents/MacOS/MacFreeRDP");

// Generous bound for anything a stand-in does; the tests never depend on how fast it is.
constexpr int waitMs = 20000;

const QStringList greetings = {QStringLiteral("logon"), QStringLiteral("startshell"),
    QStringLiteral("SHELLOK"), QStringLiteral("APPSTART"), QStringLiteral("A+8B")};

QStringList hostileDesktopArgs()
{
    return {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann o'neil \"jr\""),
        QStringLiteral("-p"), QStringLiteral("p; rm -rf ~ $(id) `id` \\ \"q\" 'r'"), QStringLiteral("-d"),
        QString(), QStringLiteral("-y"), QStringLiteral("sess ion;$(x)"), QStringLiteral("10.0.0.5:3389")};
}

QStringList appArgs()
{
    return {QStringLiteral("/u:demo"), QStringLiteral("/bpp:16bpp"), QStringLiteral("/size:1280x800"),
        QStringLiteral("/load-balance-info:AGS:4711"), QStringLiteral("/p:Pw 7;$(x)"),
        QStringLiteral("/shell:app.exe /N:17 /U:demo /S:\"C:\\My Files\""), QStringLiteral("/sec:rdp"),
        QStringLiteral("/v:127.0.0.1:3389")};
}

QJsonObject invocation(const QString &program, const QStringList &args)
{
    return {{QStringLiteral("program"), program}, {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
}

QJsonObject received(const QString &text)
{
    return {{QStringLiteral("program"), QStringLiteral("MacFreeRDP")}, {QStringLiteral("received"), text}};
}

QProcessEnvironment standinEnvironment(const QString &recordPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_STANDIN_RECORD"), recordPath);
    env.remove(QStringLiteral("VELMAR_STANDIN_REAL"));
    return env;
}

} // namespace

class TestStandins : public QObject
{
    Q_OBJECT

private slots:
    void rdesktop2RecordsArgumentsVerbatim_data();
    void rdesktop2RecordsArgumentsVerbatim();
    void macFreeRdpPlaysTheChannel_data();
    void macFreeRdpPlaysTheChannel();
    void macFreeRdpWithoutListenerStillRecords();
    void handoverKeepsPasswordOffCommandLine_data();
    void handoverKeepsPasswordOffCommandLine();
};

void TestStandins::rdesktop2RecordsArgumentsVerbatim_data()
{
    QTest::addColumn<bool>("handOver");
    QTest::newRow("plain stand-in") << false;
    QTest::newRow("hand-over asked, no real client in PATH") << true;
}

void TestStandins::rdesktop2RecordsArgumentsVerbatim()
{
    QFETCH(bool, handOver);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    QProcessEnvironment env = standinEnvironment(record);
    if (handOver) {
        const QString emptyBin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(emptyBin));
        env.insert(QStringLiteral("PATH"), emptyBin);
        env.insert(QStringLiteral("VELMAR_STANDIN_REAL"), QStringLiteral("1"));
    }

    const QStringList args = hostileDesktopArgs();
    QProcess standin;
    standin.setProcessEnvironment(env);
    standin.start(rdesktop2Path, args);
    QVERIFY2(standin.waitForFinished(waitMs), qPrintable(standin.errorString()));
    QCOMPARE(standin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(standin.exitCode(), 0);

    QCOMPARE(readStandinRecord(record), QList<QJsonObject> {invocation(QStringLiteral("rdesktop2"), args)});
    const QByteArray stderrText = standin.readAllStandardError();
    QCOMPARE(!stderrText.isEmpty(), handOver);
    QVERIFY(!stderrText.contains(args.at(4).toUtf8()));
}

void TestStandins::macFreeRdpPlaysTheChannel_data()
{
    QTest::addColumn<bool>("clientCloses");
    QTest::newRow("session time runs out") << false;
    QTest::newRow("client closes the channel") << true;
}

void TestStandins::macFreeRdpPlaysTheChannel()
{
    QFETCH(bool, clientCloses);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    QStringList reads;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        peer = server.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, this, [&] { reads << QString::fromUtf8(peer->readAll()); });
    });

    QProcessEnvironment env = standinEnvironment(record);
    env.insert(QStringLiteral("VELMAR_STANDIN_CHANNEL_PORT"), QString::number(server.serverPort()));
    env.insert(QStringLiteral("VELMAR_STANDIN_STEP_MS"), QStringLiteral("150"));
    // Long enough to be sure the channel's own end is what stops the stand-in in the second row.
    env.insert(QStringLiteral("VELMAR_STANDIN_SESSION_MS"),
        clientCloses ? QStringLiteral("600000") : QStringLiteral("3000"));
    const QStringList args = appArgs();
    QProcess standin;
    standin.setProcessEnvironment(env);
    standin.start(macFreeRdpPath, args);
    QVERIFY2(standin.waitForStarted(waitMs), qPrintable(standin.errorString()));

    QTRY_COMPARE_WITH_TIMEOUT(reads, greetings, waitMs);
    QCOMPARE(readStandinRecord(record).value(0), invocation(QStringLiteral("MacFreeRDP"), args));

    peer->write("TrayIcon");
    QTRY_VERIFY_WITH_TIMEOUT(
        readStandinRecord(record).contains(received(QStringLiteral("TrayIcon"))), waitMs);

    if (clientCloses)
        peer->disconnectFromHost();
    else
        QTRY_COMPARE_WITH_TIMEOUT(reads, greetings + QStringList {QStringLiteral("close")}, waitMs);
    // The stand-in may already be gone while the event loop ran, so wait on its state.
    QTRY_COMPARE_WITH_TIMEOUT(standin.state(), QProcess::NotRunning, waitMs);
    QCOMPARE(standin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(standin.exitCode(), 0);
    QCOMPARE(readStandinRecord(record),
        (QList<QJsonObject> {
            invocation(QStringLiteral("MacFreeRDP"), args), received(QStringLiteral("TrayIcon"))}));
}

void TestStandins::macFreeRdpWithoutListenerStillRecords()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();

    QProcessEnvironment env = standinEnvironment(record);
    env.insert(QStringLiteral("VELMAR_STANDIN_CHANNEL_PORT"), QString::number(closedPort));
    const QStringList args = appArgs();
    QProcess standin;
    standin.setProcessEnvironment(env);
    standin.start(macFreeRdpPath, args);
    QVERIFY2(standin.waitForFinished(waitMs), qPrintable(standin.errorString()));
    QCOMPARE(standin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(standin.exitCode(), 0);
    QVERIFY(!standin.readAllStandardError().isEmpty());
    QCOMPARE(readStandinRecord(record), QList<QJsonObject> {invocation(QStringLiteral("MacFreeRDP"), args)});
}

void TestStandins::handoverKeepsPasswordOffCommandLine_data()
{
    QTest::addColumn<QString>("standin");
    QTest::addColumn<RealClient>("client");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("expectedArgs");
    QTest::addColumn<QByteArray>("expectedInput");

    const QString password = QStringLiteral("S3cret -d x");
    const QStringList desktop = {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann"),
        QStringLiteral("-p"), password, QStringLiteral("-d"), QStringLiteral("CORP"), QStringLiteral("-y"),
        QStringLiteral("4711"), QStringLiteral("10.1.2.3:3389")};
    QTest::newRow("rdesktop2 to xfreerdp")
        << "rdesktop2" << RealClient::FreeRdp << desktop << password
        << QStringList {QStringLiteral("/u:ann"), QStringLiteral("/d:CORP"),
               QStringLiteral("/v:10.1.2.3:3389"), QStringLiteral("/from-stdin:force"),
               QStringLiteral("/load-balance-info:4711")}
        << QByteArray("S3cret -d x\n");
    // Without a domain FreeRDP still asks for the password alone.
    QTest::newRow("rdesktop2 to xfreerdp, empty domain, no session")
        << "rdesktop2" << RealClient::FreeRdp
        << QStringList {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann"),
               QStringLiteral("-p"), password, QStringLiteral("-d"), QString(),
               QStringLiteral("10.1.2.3:3389")}
        << password
        << QStringList {QStringLiteral("/u:ann"), QStringLiteral("/v:10.1.2.3:3389"),
               QStringLiteral("/from-stdin:force")}
        << QByteArray("S3cret -d x\n");
    QTest::newRow("rdesktop2 to rdesktop")
        << "rdesktop2" << RealClient::Rdesktop << desktop << password
        << QStringList {QStringLiteral("-u"), QStringLiteral("ann"), QStringLiteral("-d"),
               QStringLiteral("CORP"), QStringLiteral("-p"), QStringLiteral("-"),
               QStringLiteral("10.1.2.3:3389")}
        << QByteArray("S3cret -d x\n");
    QTest::newRow("MacFreeRDP to xfreerdp")
        << "MacFreeRDP" << RealClient::FreeRdp << appArgs() << QStringLiteral("Pw 7;$(x)")
        << QStringList {QStringLiteral("/u:demo"), QStringLiteral("/bpp:16"),
               QStringLiteral("/size:1280x800"), QStringLiteral("/load-balance-info:AGS:4711"),
               QStringLiteral("/shell:app.exe /N:17 /U:demo /S:\"C:\\My Files\""), QStringLiteral("/sec:rdp"),
               QStringLiteral("/v:127.0.0.1:3389"), QStringLiteral("/from-stdin:force")}
        << QByteArray("Pw 7;$(x)\n");
}

void TestStandins::handoverKeepsPasswordOffCommandLine()
{
    QFETCH(QString, standin);
    QFETCH(RealClient, client);
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(QStringList, expectedArgs);
    QFETCH(QByteArray, expectedInput);

    const HandoverCommand command
        = standin == QLatin1String("rdesktop2") ? rdesktop2Handover(args, client) : macFreeRdpHandover(args);
    QCOMPARE(command.arguments, expectedArgs);
    QCOMPARE(command.input, expectedInput);
    for (const QString &arg : command.arguments)
        QVERIFY2(!arg.contains(password), qPrintable(arg));
}

QTEST_GUILESS_MAIN(TestStandins)
#include "tst_standins.moc"
