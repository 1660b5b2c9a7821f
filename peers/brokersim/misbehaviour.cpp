/*
 * Parses a MODE[:COMMAND] misbehaviour spec: the text after the colon must name a command, and the
 * text before it must name a mode. If either part is unknown, the result is nothing.
 */
#include "misbehaviour.h"

std::optional<Misbehaviour> parseMisbehaviour(const QString &spec)
{
    const int colon = spec.indexOf(QLatin1Char(':'));
    // With no colon, left(-1) returns the whole spec as the mode.
    const QString mode = spec.left(colon);
    Misbehaviour misbehaviour;

    if (colon >= 0) {
        const QByteArray name = spec.mid(colon + 1).toUtf8();
        // Names are matched exactly against commandName, so "drop:GETAppList" targets AppList and
        // "drop:getapplist" fails.
        for (const BrokerCommand command :
            {BrokerCommand::Config, BrokerCommand::AppList, BrokerCommand::Launch, BrokerCommand::Power}) {
            if (commandName(command) == name)
                misbehaviour.command = command;
        }
        if (!misbehaviour.command)
            return std::nullopt;
    }

    if (mode.startsWith(QLatin1String("delay="))) {
        bool isNumber = false;
        misbehaviour.mode = Misbehaviour::Mode::Delay;
        // mid(6) skips "delay="; "delay=500" gives 500, and "delay=" alone fails toInt.
        misbehaviour.delayMs = mode.mid(6).toInt(&isNumber);
        if (!isNumber || misbehaviour.delayMs < 0)
            return std::nullopt;
    } else if (mode == QLatin1String("drop")) {
        misbehaviour.mode = Misbehaviour::Mode::Drop;
    } else if (mode == QLatin1String("http500")) {
        misbehaviour.mode = Misbehaviour::Mode::Http500;
    } else if (mode == QLatin1String("empty")) {
        misbehaviour.mode = Misbehaviour::Mode::Empty;
    } else if (mode == QLatin1String("oversize")) {
        misbehaviour.mode = Misbehaviour::Mode::Oversize;
    } else {
        return std::nullopt;
    }
    return misbehaviour;
}
