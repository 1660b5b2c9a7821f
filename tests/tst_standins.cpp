// The remote-desktop stand-ins: what they record, MacFreeRDP's side of the local message channel,
// and the command they would hand a real RDP client.

#include "testenv.h"

#include "../peers/standins/handover.h"
#include "../peers/standins/sessionend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Lets QTest data columns carry RealClient and FreeRdpRun values, so QFETCH can read them back in
// the hand-over and failure-reason tests.
Q_DECLARE_METATYPE(RealClient)
Q_DECLARE_METATYPE(FreeRdpRun)

namespace {

// STAGE_DIR is a string-literal macro joined to the rest at compile time; rdesktop2 sits directly
// in the bundle's MacOS folder, while MacFreeRDP sits one bundle deeper.
const QString rdesktop2Path = QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/rdesktop2");
const QString macFreeRdpPath
    = QStringLiteral(STAGE_DIR "/vuzedu.app/Contents/MacOS/MacFreeRDP.app/Contents/MacOS/MacFreeRDP");

// Generous bound for anything a stand-in does; the tests never depend on how fast it is.
constexpr int waitMs = 20000;

// The messages MacFreeRDP sends on the channel, in order. The tests append each readAll() result
// as one element, so this list only matches if every message arrives in a read of its own.
const QStringList greetings = {QStringLiteral("logon"), QStringLiteral("startshell"),
    QStringLiteral("SHELLOK"), QStringLiteral("APPSTART"), QStringLiteral("A+8B")};

// rdesktop2 arguments full of quotes, semicolons, command substitution, backticks, backslashes and
// spaces, plus an empty domain. They must be recorded unchanged. Index 4 is the password, which
// must never reach standard error.
QStringList hostileDesktopArgs()
{
    return {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann o'neil \"jr\""),
        QStringLiteral("-p"), QStringLiteral("p; rm -rf ~ $(id) `id` \\ \"q\" 'r'"), QStringLiteral("-d"),
        QString(), QStringLiteral("-y"), QStringLiteral("sess ion;$(x)"), QStringLiteral("10.0.0.5:3389")};
}

// The arguments MacFreeRDP receives. Index 2 is the size and the last entry is the target, both
// replaced by some tests. "/p:" carries the password that the hand-over must move to standard
// input. "/bpp:16bpp" is turned into "/bpp:16" on the way.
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

// The record entry MacFreeRDP writes for text it read from the channel.
QJsonObject received(const QString &text)
{
    return {{QStringLiteral("program"), QStringLiteral("MacFreeRDP")}, {QStringLiteral("received"), text}};
}

// Starts from this process's environment, so PATH and display variables are inherited. REAL is "0"
// here, and the tests that want a hand-over remove it again.
QProcessEnvironment standinEnvironment(const QString &recordPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMAR_STANDIN_RECORD"), recordPath);
    env.insert(QStringLiteral("VELMAR_STANDIN_REAL"), QStringLiteral("0"));
    return env;
}

} // namespace

// Each slot with a _data twin runs once per row that its twin adds.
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
    void failureReasons_data();
    void failureReasons();
    void macFreeRdpTellsTheRealSession_data();
    void macFreeRdpTellsTheRealSession();
    void rdesktop2TellsAFailure_data();
    void rdesktop2TellsAFailure();
};

void TestStandins::rdesktop2RecordsArgumentsVerbatim_data()
{
    QTest::addColumn<bool>("handOver");
    QTest::newRow("plain stand-in") << false;
    QTest::newRow("hand-over on, no real client in PATH") << true;
}

void TestStandins::rdesktop2RecordsArgumentsVerbatim()
{
    QFETCH(bool, handOver);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    QProcessEnvironment env = standinEnvironment(record);
    if (handOver) {
        // Replacing PATH entirely, rather than prepending to it, keeps any installed xfreerdp or
        // rdesktop out of reach.
        const QString emptyBin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(emptyBin));
        env.insert(QStringLiteral("PATH"), emptyBin);
        env.remove(QStringLiteral("VELMAR_STANDIN_REAL"));
    }

    const QStringList args = hostileDesktopArgs();
    QProcess standin;
    standin.setProcessEnvironment(env);
    standin.start(rdesktop2Path, args);
    QVERIFY2(standin.waitForFinished(waitMs), qPrintable(standin.errorString()));
    QCOMPARE(standin.exitStatus(), QProcess::NormalExit);
    QCOMPARE(standin.exitCode(), 0);

    // Exactly one entry, with every argument byte for byte, including the empty domain.
    QCOMPARE(readStandinRecord(record), QList<QJsonObject> {invocation(QStringLiteral("rdesktop2"), args)});
    const QByteArray stderrText = standin.readAllStandardError();
    QCOMPARE(!stderrText.isEmpty(), handOver);
    // The password is the fifth argument; neither row may print it.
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
    // The invocation is recorded first, before anything has been received.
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
    // Both endings are normal, with exit code 0, and the record holds exactly the invocation and
    // the one received text.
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
    // It says on standard error that it could not connect, yet still exits 0 and keeps its record.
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

    // The password contains a space and "-d", so it must be taken as the single value after -p,
    // not read as further options.
    const QString password = QStringLiteral("S3cret -d x");
    const QStringList desktop = {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann"),
        QStringLiteral("-p"), password, QStringLiteral("-d"), QStringLiteral("CORP"), QStringLiteral("-y"),
        QStringLiteral("4711"), QStringLiteral("10.1.2.3:3389")};
    // xfreerdp gets no /p. Instead "/from-stdin:force" makes it read the password, which is
    // written to its standard input followed by a newline. The -y session becomes
    // "/load-balance-info:".
    QTest::newRow("rdesktop2 to xfreerdp")
        << "rdesktop2" << RealClient::FreeRdp << desktop << password
        << QStringList {QStringLiteral("/u:ann"), QStringLiteral("/d:CORP"),
               QStringLiteral("/v:10.1.2.3:3389"), QStringLiteral("/from-stdin:force"),
               QStringLiteral("/cert:tofu"), QStringLiteral("/load-balance-info:4711")}
        << QByteArray("S3cret -d x\n");
    // Without a domain FreeRDP still asks for the password alone.
    QTest::newRow("rdesktop2 to xfreerdp, empty domain, no session")
        << "rdesktop2" << RealClient::FreeRdp
        << QStringList {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann"),
               QStringLiteral("-p"), password, QStringLiteral("-d"), QString(),
               QStringLiteral("10.1.2.3:3389")}
        << password
        << QStringList {QStringLiteral("/u:ann"), QStringLiteral("/v:10.1.2.3:3389"),
               QStringLiteral("/from-stdin:force"), QStringLiteral("/cert:tofu")}
        << QByteArray("S3cret -d x\n");
    // For rdesktop, "-p -" takes the password from standard input. The session after -y has no
    // place in this command.
    QTest::newRow("rdesktop2 to rdesktop")
        << "rdesktop2" << RealClient::Rdesktop << desktop << password
        << QStringList {QStringLiteral("-u"), QStringLiteral("ann"), QStringLiteral("-d"),
               QStringLiteral("CORP"), QStringLiteral("-p"), QStringLiteral("-"),
               QStringLiteral("10.1.2.3:3389")}
        << QByteArray("S3cret -d x\n");
    // The arguments keep their order, with "/bpp:16bpp" shortened to "/bpp:16" and "/p:" dropped;
    // "/from-stdin:force" and "/cert:tofu" come last.
    QTest::newRow("MacFreeRDP to xfreerdp")
        << "MacFreeRDP" << RealClient::FreeRdp << appArgs() << QStringLiteral("Pw 7;$(x)")
        << QStringList {QStringLiteral("/u:demo"), QStringLiteral("/bpp:16"),
               QStringLiteral("/size:1280x800"), QStringLiteral("/load-balance-info:AGS:4711"),
               QStringLiteral("/shell:app.exe /N:17 /U:demo /S:\"C:\\My Files\""), QStringLiteral("/sec:rdp"),
               QStringLiteral("/v:127.0.0.1:3389"), QStringLiteral("/from-stdin:force"),
               QStringLiteral("/cert:tofu")}
        << QByteArray("Pw 7;$(x)\n");
    // FreeRDP refuses an empty size (no profile stored): it is left to FreeRDP's default.
    QStringList noSize = appArgs();
    // Index 2 is the size argument; with nothing after the colon, it disappears from the command
    // altogether.
    noSize[2] = QStringLiteral("/size:");
    QTest::newRow("MacFreeRDP to xfreerdp, empty size")
        << "MacFreeRDP" << RealClient::FreeRdp << noSize << QStringLiteral("Pw 7;$(x)")
        << QStringList {QStringLiteral("/u:demo"), QStringLiteral("/bpp:16"),
               QStringLiteral("/load-balance-info:AGS:4711"),
               QStringLiteral("/shell:app.exe /N:17 /U:demo /S:\"C:\\My Files\""), QStringLiteral("/sec:rdp"),
               QStringLiteral("/v:127.0.0.1:3389"), QStringLiteral("/from-stdin:force"),
               QStringLiteral("/cert:tofu")}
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

    // macFreeRdpHandover takes no RealClient, so the client column only matters for the rdesktop2
    // rows.
    const HandoverCommand command
        = standin == QLatin1String("rdesktop2") ? rdesktop2Handover(args, client) : macFreeRdpHandover(args);
    QCOMPARE(command.arguments, expectedArgs);
    QCOMPARE(command.input, expectedInput);
    // No argument contains the password even as part of a longer string, which also covers forms
    // such as "/p:…".
    for (const QString &arg : command.arguments)
        QVERIFY2(!arg.contains(password), qPrintable(arg));
}

void TestStandins::failureReasons_data()
{
    QTest::addColumn<FreeRdpRun>("run");
    QTest::addColumn<QString>("reason");

    const QString target = QStringLiteral("10.0.0.5:3389");
    // Every row shares this target, progressVisible set to true and a known-hosts path. Rows
    // change only the fields their case depends on.
    const auto ran = [&target](int exitCode, const char *output, bool connected) {
        FreeRdpRun run;
        run.target = target;
        run.exitCode = exitCode;
        run.output = QString::fromLatin1(output);
        run.connected = connected;
        run.progressVisible = true;
        run.knownHostsFile = QStringLiteral("/home/ann/.config/freerdp/known_hosts2");
        return run;
    };
    // Lines as xfreerdp 2.11 prints them.
    const char tlsWarning[] = "[WARN][com.freerdp.crypto] - Certificate verification failure 'self-signed "
                              "certificate (18)' at stack position 0\n";
    const char transportRead[] = "[ERROR][com.freerdp.core] - transport_read_layer:freerdp_set_last_error_ex "
                                 "ERRCONNECT_CONNECT_TRANSPORT_FAILED [0x0002000D]\n";

    // A run that connected and then ended with code 0 or 2 yields an empty reason, so nothing is
    // reported.
    QTest::newRow("ended by the user or the server") << ran(0, tlsWarning, true) << QString();
    QTest::newRow("logged off") << ran(2, tlsWarning, true) << QString();
    // The reason for a changed certificate names the run's knownHostsFile, so the user knows which
    // line to remove.
    FreeRdpRun changed = ran(143, tlsWarning, false);
    changed.certificateChanged = true;
    QTest::newRow("certificate changed")
        << changed
        << QStringLiteral("The certificate of 10.0.0.5:3389 has changed since the last connection, so the "
                          "connection was not made. If the server's certificate was replaced on purpose, "
                          "remove its line from /home/ann/.config/freerdp/known_hosts2.");
    // The reason carries timeoutSeconds: 15 gives "within 15 seconds".
    FreeRdpRun silent = ran(0, "", false);
    silent.timedOut = true;
    silent.timeoutSeconds = 15;
    QTest::newRow("no answer")
        << silent
        << QStringLiteral("10.0.0.5:3389 did not answer as a remote desktop server within 15 seconds.");
    // A logon failure signalled by exit code 134 and one found only in the output under code 131
    // lead to the same words.
    QTest::newRow("wrong password") << ran(134,
        "[ERROR][com.freerdp.core] - ERRCONNECT_LOGON_FAILURE [0x00020014]\n",
        false) << QStringLiteral("10.0.0.5:3389 did not accept the user name or password.");
    QTest::newRow("authentication failed, told only in the output")
        << ran(131, "[ERROR][com.freerdp.core] - ERRCONNECT_AUTHENTICATION_FAILED [0x00020009]\n", false)
        << QStringLiteral("10.0.0.5:3389 did not accept the user name or password.");
    QTest::newRow("security negotiation refused")
        << ran(133, "[ERROR][com.freerdp.core.nego] - Protocol Security Negotiation Failure\n", false)
        << QStringLiteral(
               "10.0.0.5:3389 refused the negotiation: its security settings do not match the session's.");
    // Both rows exit 147 with the same transport error. Only the listening field decides between
    // "nothing is listening" and a refused negotiation.
    FreeRdpRun closed = ran(147, transportRead, false);
    closed.listening = false;
    QTest::newRow("nothing listening")
        << closed
        << QStringLiteral("Nothing is listening on 10.0.0.5:3389: no remote desktop server runs there.");
    FreeRdpRun hungUp = ran(147, transportRead, false);
    hungUp.listening = true;
    QTest::newRow("request refused, connection closed")
        << hungUp << QStringLiteral("10.0.0.5:3389 refused the negotiation and closed the connection.");
    // Exit 143 with nothing but the certificate warning, and no connection, counts as a refused
    // connection.
    QTest::newRow("TLS refused") << ran(143, tlsWarning, false)
                                 << QStringLiteral("10.0.0.5:3389 refused the connection.");
    QTest::newRow("taken over by another connection") << ran(5, tlsWarning,
        true) << QStringLiteral("10.0.0.5:3389 ended the session: another connection took it over.");
    // Code 131 with a transport error means a lost connection here only because the run had
    // connected; compare the authentication row, which also uses code 131.
    QTest::newRow("server gone during the session")
        << ran(131, transportRead, true) << QStringLiteral("The connection to 10.0.0.5:3389 was lost.");
    // An unrecognised error is quoted from the text after " - ", with trailing whitespace trimmed.
    // "failed to open display: \n" becomes "failed to open display:".
    QTest::newRow("gave up before connecting")
        << ran(1, "[ERROR][com.freerdp.client.x11] - failed to open display: \n", false)
        << QStringLiteral("The remote desktop client ended before it connected to 10.0.0.5:3389: failed to "
                          "open display:");
}

void TestStandins::failureReasons()
{
    QFETCH(FreeRdpRun, run);
    QFETCH(QString, reason);
    QCOMPARE(freeRdpFailureReason(run), reason);
}

namespace {

// A stand-in for xfreerdp itself: keeps what it read on standard input, prints output, then
// exits with a code or waits as xfreerdp waits for an answer.
QString writeFakeFreeRdp(const QTemporaryDir &dir, const QByteArray &output, const QByteArray &ending)
{
    // The script reads one line from standard input, which is the password, and saves it in
    // stdin.txt. It then prints output.txt and runs ending as a shell command, such as "exit 147"
    // or a sleep.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    writeFile(dir.filePath(QStringLiteral("output.txt")), output);
    const QString script = bin + QStringLiteral("/xfreerdp");
    writeFile(script,
        "#!/bin/sh\nread -r line\nprintf '%s\\n' \"$line\" > '" + QFile::encodeName(dir.path())
            + "/stdin.txt'\ncat '" + QFile::encodeName(dir.path()) + "/output.txt'\n" + ending + '\n');
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return bin;
}

QProcessEnvironment handOverEnvironment(const QTemporaryDir &dir, const QString &bin)
{
    QProcessEnvironment env = standinEnvironment(dir.filePath(QStringLiteral("record.jsonl")));
    env.remove(QStringLiteral("VELMAR_STANDIN_REAL"));
    env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    return env;
}

quint16 closedPort()
{
    // The probe closes when it is destroyed on return, so the returned port has no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

void TestStandins::macFreeRdpTellsTheRealSession_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QStringList>("told"); // all of it, or how it ends after a failure

    // Each expected text may hold %1 for the target port and %2 for the temporary folder, filled
    // in by the test.
    const QStringList starting
        = {QStringLiteral("logon"), QStringLiteral("startshell"), QStringLiteral("SHELLOK")};
    // "Password: " comes first because xfreerdp prompts before its log lines. A clean end sends
    // the whole progress followed by "close".
    QTest::newRow("connected, then ended normally")
        << QByteArray("Password: [INFO][com.freerdp.gdi] - Local framebuffer format  PIXEL_FORMAT_BGRX32\n")
        << QByteArray("sleep 1; exit 0")
        << starting
            + QStringList {QStringLiteral("APPSTART"), QStringLiteral("A+8B"), QStringLiteral("close")};
    // xfreerdp then asks whether to trust the new certificate and waits for ever.
    QTest::newRow("certificate changed")
        << QByteArray(
               "[ERROR][com.freerdp.crypto] - @    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
               "Do you trust the above certificate? (Y/T/N) ")
        << QByteArray("exec sleep 60")
        << QStringList {QStringLiteral("SESSIONERROR:The certificate of 127.0.0.1:%1 has changed since the "
                                       "last connection, so the connection was not made. If the server's "
                                       "certificate was replaced on purpose, remove its line from "
                                       "%2/config/freerdp/known_hosts2."),
               QStringLiteral("close")};
    QTest::newRow("nothing listening")
        << QByteArray("[ERROR][com.freerdp.core] - transport_write:freerdp_set_last_error_ex "
                      "ERRCONNECT_CONNECT_TRANSPORT_FAILED [0x0002000D]\n")
        << QByteArray("exit 147")
        << QStringList {
               QStringLiteral(
                   "SESSIONERROR:Nothing is listening on 127.0.0.1:%1: no remote desktop server runs there."),
               QStringLiteral("close")};
}

// The channel hears the real client's progress, and a failure in words before "close".
void TestStandins::macFreeRdpTellsTheRealSession()
{
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, ending);
    QFETCH(QStringList, told);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = writeFakeFreeRdp(dir, output, ending);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    QStringList reads;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        peer = server.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, this, [&] { reads << QString::fromUtf8(peer->readAll()); });
    });

    // The first arg() fills %1 and the second fills %2; a text without these placeholders is left
    // as it is.
    const quint16 target = closedPort();
    for (QString &text : told)
        text = text.arg(target).arg(dir.path());
    QStringList args = appArgs();
    // The last argument is the "/v:" target, now pointing at the closed port.
    args.last() = QStringLiteral("/v:127.0.0.1:%1").arg(target);
    QProcessEnvironment env = handOverEnvironment(dir, bin);
    env.insert(QStringLiteral("VELMAR_STANDIN_CHANNEL_PORT"), QString::number(server.serverPort()));
    env.insert(QStringLiteral("VELMAR_STANDIN_STEP_MS"), QStringLiteral("150"));
    QProcess standin;
    standin.setProcessEnvironment(env);
    standin.start(macFreeRdpPath, args);
    QVERIFY2(standin.waitForStarted(waitMs), qPrintable(standin.errorString()));

    QTRY_COMPARE_WITH_TIMEOUT(standin.state(), QProcess::NotRunning, waitMs);
    // A failure cuts the progress short: the client hears it at once, after "logon" at least.
    if (told.first().startsWith(QLatin1String("SESSIONERROR:"))) {
        // After a failure, only the first message and the last two are checked. How much progress
        // was sent in between is left open.
        QCOMPARE(reads.value(0), QStringLiteral("logon"));
        QCOMPARE(reads.mid(reads.size() - 2), told);
    } else {
        QCOMPARE(reads, told);
    }
    QCOMPARE(standin.exitStatus(), QProcess::NormalExit);
    // The script saw exactly the password and a newline on its standard input.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("stdin.txt"))), QByteArray("Pw 7;$(x)\n"));
    QVERIFY(!standin.readAllStandardError().contains("Pw 7"));
}

void TestStandins::rdesktop2TellsAFailure_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    QTest::newRow("no display") << QString() << QString();
    // A window there would wait for ever for an answer nobody can give.
    QTest::newRow("offscreen platform") << QStringLiteral(":0") << QStringLiteral("offscreen");
}

// Started detached, rdesktop2 has nobody to tell but the user: it says why, and ends with 1.
// Where no window can be seen, the reason goes to standard error only.
void TestStandins::rdesktop2TellsAFailure()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = writeFakeFreeRdp(
        dir, "[ERROR][com.freerdp.core] - ERRCONNECT_LOGON_FAILURE [0x00020014]\n", "exit 134");
    QProcessEnvironment env = handOverEnvironment(dir, bin);
    // Removing every display variable first means only the row's values decide whether a window
    // can be shown.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess standin;
    standin.setProcessEnvironment(env);
    // An empty domain and no -y: the hand-over gets only a user, a password and a target.
    standin.start(rdesktop2Path,
        {QStringLiteral("-u"), QStringLiteral("-f"), QStringLiteral("ann"), QStringLiteral("-p"),
            QStringLiteral("S3cret"), QStringLiteral("-d"), QString(), QStringLiteral("10.0.0.5:3389")});
    QVERIFY2(standin.waitForFinished(waitMs), qPrintable(standin.errorString()));
    // Exit code 1 reports the failure, even though nothing waits for it.
    QCOMPARE(standin.exitCode(), 1);
    const QByteArray stderrText = standin.readAllStandardError();
    // The reason is prefixed with "rdesktop2: ", and it matches the words freeRdpFailureReason
    // gives for the same logon failure.
    QVERIFY2(stderrText.contains("rdesktop2: 10.0.0.5:3389 did not accept the user name or password."),
        stderrText.constData());
    QVERIFY(!stderrText.contains("S3cret"));
    // The password reached the real client only through standard input.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("stdin.txt"))), QByteArray("S3cret\n"));
}

QTEST_GUILESS_MAIN(TestStandins)
#include "tst_standins.moc"
