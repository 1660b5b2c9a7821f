#pragma once

#include <QLoggingCategory>

// One category per subsystem, so that QT_LOGGING_RULES can switch on exactly what is wanted,
// e.g. QT_LOGGING_RULES="velmar.broker.debug=true". No category ever carries a secret.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcCodec)
Q_DECLARE_LOGGING_CATEGORY(lcProfiles)
Q_DECLARE_LOGGING_CATEGORY(lcBroker)
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)
Q_DECLARE_LOGGING_CATEGORY(lcChannel)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
