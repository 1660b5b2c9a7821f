/*
 * Reads the command line and either prints the scrambled forms of some text and exits, or checks
 * each server option into BrokerOptions. If the checks pass, it starts BrokerServer and runs the
 * event loop. Bad input and a failed start log a critical message and end with exit code 2.
 */
#include "brokerserver.h"
#include "scramble.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Logs the message and returns 2, which main passes on as the process's exit code.
int fail(const QString &message)
{
    qCCritical(lcBrokerSim).noquote() << message;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brokersim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the broker on 127.0.0.1 for the client's tests and demo."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on, 0 picks a free one."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption typeOption(QStringLiteral("type"), QStringLiteral("Desktop or Application."),
        QStringLiteral("TYPE"), QStringLiteral("Desktop"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
        QStringLiteral("Folder whose files override the answers."), QStringLiteral("DIR"));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("File to append each request target to."), QStringLiteral("FILE"));
    const QCommandLineOption userOption(
        QStringLiteral("user"), QStringLiteral("The only user accepted."), QStringLiteral("NAME"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"), QStringLiteral("The only password accepted."), QStringLiteral("PW"));
    const QCommandLineOption misbehaveOption(QStringLiteral("misbehave"),
        QStringLiteral("MODE[:COMMAND]; MODE is delay=MS, drop, http500, empty or oversize, COMMAND "
                       "is config, GETAppList, GETApplication or PowerOperate. May be repeated."),
        QStringLiteral("SPEC"));
    const QCommandLineOption scrambleHexOption(QStringLiteral("scramble-hex"),
        QStringLiteral("Print TEXT in the hex-of-Base64 ticket form and exit."), QStringLiteral("TEXT"));
    const QCommandLineOption scrambleBase64Option(QStringLiteral("scramble-b64"),
        QStringLiteral("Print TEXT in the Base64 ticket form and exit."), QStringLiteral("TEXT"));
    parser.addOptions({portOption, typeOption, scenarioOption, logOption, userOption, passwordOption,
        misbehaveOption, scrambleHexOption, scrambleBase64Option});
    parser.process(app);

    // The scramble options never start the server; if both are given, the hex form is printed
    // first. The text is taken as UTF-8.
    if (parser.isSet(scrambleHexOption) || parser.isSet(scrambleBase64Option)) {
        QTextStream out(stdout);
        if (parser.isSet(scrambleHexOption))
            out << scrambleHexOfBase64(parser.value(scrambleHexOption).toUtf8()) << '\n';
        if (parser.isSet(scrambleBase64Option))
            out << scrambleBase64(parser.value(scrambleBase64Option).toUtf8()) << '\n';
        return 0;
    }

    bool portIsNumber = false;
    const uint port = parser.value(portOption).toUInt(&portIsNumber);
    // The range check is needed because the quint16 cast would wrap: 70000 would become 4464.
    if (!portIsNumber || port > 65535)
        return fail(QStringLiteral("invalid port: %1").arg(parser.value(portOption)));

    BrokerOptions options;
    options.type = parser.value(typeOption).toUtf8();
    // The comparison is case-sensitive, so "desktop" is rejected.
    if (options.type != "Desktop" && options.type != "Application")
        return fail(QStringLiteral("type must be Desktop or Application"));

    options.scenarioDir = parser.value(scenarioOption);
    // An empty value means no scenario; a named folder must exist before the server starts.
    if (!options.scenarioDir.isEmpty() && !QDir(options.scenarioDir).exists())
        return fail(QStringLiteral("no scenario folder %1").arg(options.scenarioDir));

    options.logPath = parser.value(logOption);
    // Either option alone turns checking on; the unset option's value is then an empty string.
    options.checkCredentials = parser.isSet(userOption) || parser.isSet(passwordOption);
    options.user = parser.value(userOption);
    options.password = parser.value(passwordOption);

    const QStringList specs = parser.values(misbehaveOption);
    // Specs are kept in command-line order, and one invalid spec stops the start.
    for (const QString &spec : specs) {
        const std::optional<Misbehaviour> misbehaviour = parseMisbehaviour(spec);
        if (!misbehaviour)
            return fail(QStringLiteral("invalid misbehaviour: %1").arg(spec));
        options.misbehaviours.append(*misbehaviour);
    }

    BrokerServer broker(options);
    if (!broker.start(quint16(port)))
        return fail(broker.errorString());
    // The server answers only while the event loop runs.
    return app.exec();
}
