#include "kalmir/last_error.h"

#include "kalmir/kalmir.h"

namespace kalmir {

namespace {
int32_t g_lastError = KALMIR_ERROR_NONE;
} // namespace

void setLastError(int32_t code) {
    g_lastError = code;
}

int32_t lastError() {
    return g_lastError;
}

const char* lastErrorText() {
    switch (g_lastError) {
    case KALMIR_ERROR_NONE:
        return "";
    case KALMIR_ERROR_INVALID_HANDLE:
        return "Ungültige Tabellenkennung";
    case KALMIR_ERROR_INVALID_ID:
        return "Unbekannter Datensatz oder unbekannte Kategorie";
    case KALMIR_ERROR_INVALID_FIELD:
        return "Ungültige Feldnummer";
    case KALMIR_ERROR_INVALID_VIEW:
        return "Unbekannte Ansicht";
    case KALMIR_ERROR_INVALID_ARGUMENT:
        return "Ungültiges Argument";
    case KALMIR_ERROR_NOT_A_TABLE:
        return "Die Datei fehlt, ist leer, beschädigt oder keine Tabelle";
    case KALMIR_ERROR_IO:
        return "Fehler beim Lesen oder Schreiben der Tabelle";
    case KALMIR_ERROR_REFUSED:
        return "Der Vorgang ist nicht zulässig";
    case KALMIR_ERROR_NOT_SUPPORTED:
        return "Diese Funktion wird nicht unterstützt";
    case KALMIR_ERROR_READ_ONLY:
        return "Die Tabelle ist nur zum Lesen geöffnet";
    case KALMIR_ERROR_BUSY:
        return "Die Tabelle wird gerade von einem anderen Programm benutzt";
    default:
        return "Unbekannter Fehler";
    }
}

} // namespace kalmir
