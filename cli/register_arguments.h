#pragma once
// The words and options of a register command: `--opt value` and
// `--opt=value` alike, anywhere after the command's words.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct RegisterArguments {
    std::vector<std::string> words; // the command's words and positional values
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    const std::string* value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags.count(name) != 0; }
};

// Reads `args`; options named in `valued` take a value, those in `flagNames`
// none (the output format and the file are always known). On a mistake
// nothing, with `error` set to a German message.
std::optional<RegisterArguments> ParseRegisterArguments(const std::vector<std::string>& args,
                                                        const std::set<std::string>& valued,
                                                        const std::set<std::string>& flagNames,
                                                        std::string* error);
