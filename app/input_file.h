// Reading a file a user names on a command line (a script, a settings file, a document).
//
// Only a regular file of at most a given size is read. Anything else (a folder, a FIFO, a device
// such as /dev/zero, a file of /proc that cannot be read) is refused with a one-line reason, and
// the open never blocks, so a bad name stops the program at once instead of hanging or aborting it.
//
//     auto text = app::readInputFile("play.txt", app::kMaxScriptBytes);
//     if (!text) { std::fprintf(stderr, "stunt: %s\n", text.error().c_str()); return 2; }
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace app {

// The whole file; the error names the file and says what is wrong with it.
engine::Result<std::string> readInputFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace app
