// Reading and writing the tool's inputs and outputs: files by name, "-" (or no name) for the
// standard streams. Errors carry the file name so they can go to standard error as they are.
#pragma once

#include <string>
#include <string_view>

#include "engine/result.h"

namespace qrtcfg {

// The display name of an input or output ("standard input" for "-").
std::string displayName(std::string_view name, bool output);

engine::Result<std::string> readInput(std::string_view name);
// Files are written beside the target and renamed into place, so a failure leaves no half file.
engine::Status writeOutput(std::string_view name, std::string_view content);

}  // namespace qrtcfg
