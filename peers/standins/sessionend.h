#pragma once

// How a real RDP client's run ended, told in words a user understands. Pure functions over what
// the client printed and its exit code, Qt Core only, so that the tests can include this header.

#include <QString>
#include <QStringList>

#include <optional>

// xfreerdp's exit codes that matter here (FreeRDP 2, client/X11/xf_client.h).
namespace FreeRdpExit {
constexpr int success = 0;
constexpr int disconnect = 1;
constexpr int logoff = 2;
constexpr int idleTimeout = 3;
constexpr int logonTimeout = 4;
constexpr int connectionReplaced = 5;
constexpr int connectionDenied = 7;
constexpr int disconnectByUser = 11;
constexpr int parseArguments = 128;
constexpr int connectionFailed = 131;
constexpr int authFailure = 132;
constexpr int negotiationFailure = 133;
constexpr int logonFailure = 134;
constexpr int accountLockedOut = 135;
constexpr int dnsError = 139;
constexpr int dnsNameNotFound = 140;
constexpr int connectFailed = 141;
constexpr int tlsConnectFailed = 143;
constexpr int transportFailed = 147;
constexpr int passwordExpired = 148;
} // namespace FreeRdpExit

// What xfreerdp prints once it has connected and set up its picture (its INFO log line).
inline bool freeRdpConnectedLine(const QString &line)
{
    return line.contains(QLatin1String("Local framebuffer format"));
}

// After this warning xfreerdp asks whether to trust the new certificate and waits for an answer
// that nobody gives: whoever runs it must end it.
inline bool freeRdpCertificateChangedLine(const QString &line)
{
    return line.contains(QLatin1String("REMOTE HOST IDENTIFICATION HAS CHANGED"));
}

struct FreeRdpRun
{
    QString target; // "host:port" as given with /v:
    int exitCode = 0;
    bool crashed = false; // ended by a signal
    QString output; // everything it printed
    bool connected = false;
    bool progressVisible = false; // its output came line by line, so "connected" can be trusted
    bool certificateChanged = false;
    bool timedOut = false; // no connection within the stand-in's deadline
    int timeoutSeconds = 0;
    // Whether a TCP connection to the target succeeds after the failure; unknown when not probed.
    std::optional<bool> listening;
    QString knownHostsFile; // where xfreerdp keeps the certificates it trusts
};

// Transport failures, after which a look at the target tells "nothing there" from "it hung up".
inline bool freeRdpTransportFailure(int exitCode)
{
    return exitCode == FreeRdpExit::connectionFailed || exitCode == FreeRdpExit::connectFailed
        || exitCode == FreeRdpExit::transportFailed;
}

// ": " and the text of the last error line xfreerdp printed, or "." when there is none.
inline QString lastFreeRdpError(const QString &output)
{
    const QString marker = QStringLiteral("[ERROR]");
    const int at = output.lastIndexOf(marker);
    if (at < 0)
        return QStringLiteral(".");
    QString line = output.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0);
    const int dash = line.indexOf(QLatin1String(" - "));
    if (dash >= 0)
        line = line.mid(dash + 3);
    line = line.trimmed();
    return line.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + line;
}

// The reason to show the user, or an empty text for a session that ended normally.
inline QString freeRdpFailureReason(const FreeRdpRun &run)
{
    const QString &target = run.target;
    const auto printed = [&run](const char *text) { return run.output.contains(QLatin1String(text)); };
    if (run.certificateChanged) {
        return QStringLiteral("The certificate of %1 has changed since the last connection, so the "
                              "connection was not made. If the server's certificate was replaced on "
                              "purpose, remove its line from %2.")
            .arg(target, run.knownHostsFile);
    }
    if (run.timedOut) {
        return QStringLiteral("%1 did not answer as a remote desktop server within %2 seconds.")
            .arg(target)
            .arg(run.timeoutSeconds);
    }
    if (run.crashed)
        return QStringLiteral("The remote desktop client for %1 stopped unexpectedly.").arg(target);
    switch (run.exitCode) {
    case FreeRdpExit::success:
    case FreeRdpExit::disconnect:
    case FreeRdpExit::logoff:
    case FreeRdpExit::disconnectByUser:
        if (run.connected || !run.progressVisible)
            return QString();
        // It gave up before connecting, for example without a display to show the session on.
        return QStringLiteral("The remote desktop client ended before it connected to %1%2")
            .arg(target, lastFreeRdpError(run.output));
    default:
        break;
    }
    if (run.exitCode == FreeRdpExit::authFailure || run.exitCode == FreeRdpExit::logonFailure
        || run.exitCode == FreeRdpExit::accountLockedOut || run.exitCode == FreeRdpExit::passwordExpired
        || printed("ERRCONNECT_AUTHENTICATION_FAILED") || printed("ERRCONNECT_LOGON_FAILURE")
        || printed("ERRCONNECT_WRONG_PASSWORD")) {
        return QStringLiteral("%1 did not accept the user name or password.").arg(target);
    }
    if (run.exitCode == FreeRdpExit::negotiationFailure
        || printed("ERRCONNECT_SECURITY_NEGO_CONNECT_FAILED")) {
        return QStringLiteral("%1 refused the negotiation: its security settings do not match the session's.")
            .arg(target);
    }
    if (run.exitCode == FreeRdpExit::idleTimeout || run.exitCode == FreeRdpExit::logonTimeout)
        return QStringLiteral("%1 ended the session: its time ran out.").arg(target);
    if (run.exitCode == FreeRdpExit::connectionReplaced)
        return QStringLiteral("%1 ended the session: another connection took it over.").arg(target);
    if (run.exitCode == FreeRdpExit::parseArguments)
        return QStringLiteral("The remote desktop client did not accept the session's options for %1.")
            .arg(target);
    if (run.exitCode == FreeRdpExit::dnsError || run.exitCode == FreeRdpExit::dnsNameNotFound)
        return QStringLiteral("The address of %1 cannot be resolved.").arg(target);
    if (run.connected) {
        if (freeRdpTransportFailure(run.exitCode))
            return QStringLiteral("The connection to %1 was lost.").arg(target);
        return QStringLiteral("The session with %1 ended with an error (code %2).")
            .arg(target)
            .arg(run.exitCode);
    }
    if (run.listening == false)
        return QStringLiteral("Nothing is listening on %1: no remote desktop server runs there.").arg(target);
    if (run.exitCode == FreeRdpExit::connectionDenied || run.exitCode == FreeRdpExit::tlsConnectFailed
        || printed("ERRINFO_SERVER_DENIED_CONNECTION")) {
        return QStringLiteral("%1 refused the connection.").arg(target);
    }
    // The server took the connection and hung up before any certificate: it refused the request
    // itself (for example load-balance information it does not know).
    if (freeRdpTransportFailure(run.exitCode) && !printed("Certificate"))
        return QStringLiteral("%1 refused the negotiation and closed the connection.").arg(target);
    return QStringLiteral("Could not connect to %1 (code %2).").arg(target).arg(run.exitCode);
}

// rdesktop says little in its exit code; its last line of output is the best account there is.
inline QString rdesktopFailureReason(const QString &target, int exitCode, bool crashed, const QString &output)
{
    if (!crashed && exitCode == 0)
        return QString();
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last = lines.isEmpty() ? QString() : lines.constLast().trimmed();
    if (last.isEmpty())
        return QStringLiteral("Could not connect to %1 (code %2).").arg(target).arg(exitCode);
    return QStringLiteral("Could not connect to %1: %2").arg(target, last);
}
