#pragma once
// Library-wide settings: the application name and the named options of
// KALMIR_SetDefaultOption.

#include <string>
#include <vector>

namespace kalmir {

inline constexpr const char* kOptionPrintToFile = "PrintToFile";
inline constexpr const char* kOptionPrintLastLine = "PrintLastLine";
inline constexpr const char* kOptionPrintHeadLines = "PrintHeadLines";
inline constexpr const char* kOptionLockWait = "LockWait";

class LibraryOptions {
public:
    static LibraryOptions& instance();

    bool set(const std::string& name, const char* value);
    bool reset(const std::string& name) { return set(name, nullptr); }
    std::string value(const std::string& name) const;
    const std::vector<std::string>& names() const { return m_names; }
    // How long a table opened from now on waits for another connection's lock
    // (option "LockWait"), in milliseconds; `fallback` when the option is unset.
    int lockWaitMs(int fallback) const;

    std::string applicationName;

private:
    LibraryOptions();
    std::vector<std::string> m_names;
    std::vector<std::string> m_values;
};

} // namespace kalmir
