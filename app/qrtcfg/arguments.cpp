/*
 * Sorts command-line words into options, arguments and the group after "--", and applies the
 * options that shape a parser run. Options take effect as they are met, so those before a bad word
 * have already reached the callback when the exception leaves.
 */
#include "app/qrtcfg/arguments.h"

#include <algorithm>
#include <optional>

namespace qrtcfg {

CommandLine readCommandLine(const std::vector<std::string>& args, const std::vector<std::string_view>& known,
                            const std::function<void(const std::string& name, const std::string& value)>& take) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            line.afterDashes.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-" || !arg.starts_with("-")) {
            line.arguments.push_back(arg);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only the first "=" splits: "--pass=a=b" gives the value "a=b", and "--pass=" gives an
        // empty value, which differs from a missing one.
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) throw UsageError("unknown option " + name);
        if (!value) {
            if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
            // The next word is the value whatever it looks like, so "--pass --help" does not ask
            // for help. Advancing i keeps the loop from reading that word again.
            value = args[++i];
        }
        take(name, *value);
    }
    return line;
}

bool applyRunOption(RunOptions& options, const std::string& name, const std::string& value) {
    if (name == "--pass") {
        if (value.empty()) throw UsageError("the pass phrase must not be empty");
        options.passPhrase = value;
    } else if (name == "--platform") {
        if (value == "android") {
            options.platform = engine::PlatformKind::Android;
        } else if (value == "desktop") {
            options.platform = engine::PlatformKind::Desktop;
        } else {
            throw UsageError("--platform must be android or desktop, not " + value);
        }
    } else if (name == "--installed") {
        // Repeats add up here, while a later --pass or --platform replaces the earlier one.
        options.installed.push_back(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace qrtcfg
