#pragma once

#include <QLoggingCategory>

// Logging categories for the failures the window keeps to itself (a banner
// file that cannot be read, a link that starts nothing, a settings file that
// cannot be written, a table that stays closed). All are off by default and
// log at info level: QT_LOGGING_RULES="norvalo.*=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcBanner)
Q_DECLARE_LOGGING_CATEGORY(lcWebAddress)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcTables)
