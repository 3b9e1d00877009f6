#include "app/display_guard.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_heldMessages;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] != '\0';
}

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_heldMessages.emplace_back(type, message);
        return;
    }
    (void)context;
    ReportNoDisplay();
    std::fflush(stdout);
    std::_Exit(1); // no abort; nothing of the program has run yet
}

} // namespace

bool DisplayNamed() {
    return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("QT_QPA_PLATFORM");
}

void ReportNoDisplay() {
    // The displays that were named and could not be reached, or neither.
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || value[0] == '\0')
            continue;
        if (!named.empty())
            named += ", ";
        named += std::string(variable) + "=" + value + " ist nicht erreichbar";
    }
    if (named.empty())
        named = "DISPLAY und WAYLAND_DISPLAY sind leer";
    std::fprintf(stderr,
                 "Keine grafische Anzeige gefunden (%s). Norvalo braucht eine "
                 "Arbeitsoberfläche: Melden Sie sich an einer an oder leiten Sie die Anzeige "
                 "weiter (ssh -X).\n",
                 named.c_str());
}

DisplayGuard::DisplayGuard() {
    g_heldMessages.clear();
    g_previousHandler = qInstallMessageHandler(guardHandler);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(g_previousHandler);
    const QMessageLogContext context;
    for (const auto& [type, message] : g_heldMessages) {
        if (g_previousHandler)
            g_previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    g_heldMessages.clear();
}
