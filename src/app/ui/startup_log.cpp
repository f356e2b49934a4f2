/*
 * Defines the start-up category; only warnings and above show by default.
 */
#include "app/ui/startup_log.h"

Q_LOGGING_CATEGORY(lcStartup, "vyxtrelda.startup", QtWarningMsg)
