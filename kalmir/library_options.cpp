#include "kalmir/library_options.h"

#include <algorithm>

namespace kalmir {

LibraryOptions& LibraryOptions::instance() {
    static LibraryOptions options;
    return options;
}

LibraryOptions::LibraryOptions()
    : m_names{kOptionPrintToFile, kOptionPrintLastLine, kOptionLockWait, kOptionPrintHeadLines},
      m_values(m_names.size()) {}

bool LibraryOptions::set(const std::string& name, const char* value) {
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    if (it == m_names.end())
        return false;
    m_values[static_cast<size_t>(it - m_names.begin())] = value ? value : "";
    return true;
}

std::string LibraryOptions::value(const std::string& name) const {
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? std::string()
                               : m_values[static_cast<size_t>(it - m_names.begin())];
}

int LibraryOptions::lockWaitMs(int fallback) const {
    const std::string text = value(kOptionLockWait);
    if (text.empty() || text.size() > 7 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return std::stoi(text);
}

} // namespace kalmir
