// The command lines of the tool's commands. Every option takes a value, as "--name V" or
// "--name=V"; "--help" and "-h" ask for the command's help; any other word, and "-" (a standard
// stream), is an argument; "--" ends the options, and every word after it is an argument of a
// second group (the CALLs of simulate).
//
//     const CommandLine line = readCommandLine(args, {"--pass"}, [&](const std::string& name,
//                                                                    const std::string& value) { ... });
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/qrtcfg/documents.h"

namespace qrtcfg {

// Bad usage: its message goes to standard error with a pointer to the help.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::vector<std::string> arguments;    // the words before "--", in order
    std::vector<std::string> afterDashes;  // the words after "--", in order
    bool help = false;
};

// Reads the arguments in order, handing each option whose name is in `known` to `take` with its
// value as soon as it is met. Throws UsageError for any other option and for an option without
// a value (what `take` throws passes through).
CommandLine readCommandLine(const std::vector<std::string>& args, const std::vector<std::string_view>& known,
                            const std::function<void(const std::string& name, const std::string& value)>& take);

// Applies --pass, --platform or --installed to the run options; false for any other name.
// Throws UsageError for an empty pass phrase or an unknown platform.
bool applyRunOption(RunOptions& options, const std::string& name, const std::string& value);

}  // namespace qrtcfg
