#include "platform/diagnostics.h"

// Warnings and worse would show without a rule; nothing here logs them.
Q_LOGGING_CATEGORY(lcBanner, "norvalo.banner", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWebAddress, "norvalo.web", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "norvalo.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTables, "norvalo.tables", QtWarningMsg)
