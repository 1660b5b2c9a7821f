/*
 * Defines the subsystems' logging categories; each shows info messages and above by default, and
 * debug ones only when QT_LOGGING_RULES enables them.
 */
#include "app/logging.h"

Q_LOGGING_CATEGORY(lcApp, "velmar.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCodec, "velmar.codec", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProfiles, "velmar.profiles", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBroker, "velmar.broker", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLaunch, "velmar.launch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcChannel, "velmar.channel", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "velmar.platform", QtInfoMsg)
