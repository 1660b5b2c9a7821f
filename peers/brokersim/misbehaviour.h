#pragma once

#include "request.h"

#include <QString>

#include <optional>

// A fault the broker plays on purpose, for every request or for one command only.
struct Misbehaviour
{
    enum class Mode { Delay, Drop, Http500, Empty, Oversize };

    Mode mode = Mode::Drop;
    int delayMs = 0;
    std::optional<BrokerCommand> command;

    bool appliesTo(BrokerCommand requested) const { return !command || *command == requested; }
};

// Reads MODE or MODE:COMMAND, e.g. "delay=500", "drop:GETAppList"; nothing if the text is invalid.
std::optional<Misbehaviour> parseMisbehaviour(const QString &spec);
