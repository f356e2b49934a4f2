#pragma once
// Log category of the start-up; quiet unless enabled through Qt's logging rules
// (for example "vyxtrelda.startup.info=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)
