#include "cli/register_arguments.h"

const std::string* RegisterArguments::value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

std::optional<RegisterArguments> ParseRegisterArguments(const std::vector<std::string>& args,
                                                        const std::set<std::string>& valued,
                                                        const std::set<std::string>& flagNames,
                                                        std::string* error) {
    RegisterArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            parsed.words.push_back(arg);
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const bool takesValue = valued.count(name) || name == "datei" || name == "format";
        if (!takesValue && !flagNames.count(name)) {
            *error = "Die Angabe --" + name + " gibt es hier nicht.";
            return std::nullopt;
        }
        if (!takesValue) {
            if (equals != std::string::npos) {
                *error = "Die Angabe --" + name + " hat keinen Wert.";
                return std::nullopt;
            }
            parsed.flags.insert(name);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            *error = "Nach --" + name + " fehlt der Wert.";
            return std::nullopt;
        }
        if (parsed.values.count(name)) {
            *error = "Die Angabe --" + name + " steht doppelt.";
            return std::nullopt;
        }
        parsed.values[name] = value;
    }
    return parsed;
}
