/*
 * Inputs are read whole into one string, and outputs are written whole from one. Both directions
 * first ask isStream whether the name means a standard stream, and touch the file system only if
 * it does not. Read and write failures come back as text in the returned Result or Status. No
 * state is shared, so the calls need no particular order.
 */
#include "app/qrtcfg/text_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace qrtcfg {

namespace {
bool isStream(std::string_view name) { return name.empty() || name == "-"; }
}  // namespace

std::string displayName(std::string_view name, bool output) {
    if (isStream(name)) return output ? "standard output" : "standard input";
    return std::string(name);
}

engine::Result<std::string> readInput(std::string_view name) {
    if (isStream(name)) {
        std::ostringstream all;
        all << std::cin.rdbuf();
        if (std::cin.bad()) return engine::fail("standard input: cannot read");
        return all.str();
    }
    std::error_code error;
    // On Linux a directory can be opened as a stream and fails only when read, so it is turned
    // away first. A missing path gives false here and gets its message from the open below.
    if (std::filesystem::is_directory(name, error)) return engine::fail(std::string(name) + ": is a directory");
    std::ifstream in{std::string(name), std::ios::binary};
    if (!in) return engine::fail(std::string(name) + ": cannot open: " + std::strerror(errno));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return engine::fail(std::string(name) + ": cannot read");
    return content;
}

engine::Status writeOutput(std::string_view name, std::string_view content) {
    if (isStream(name)) {
        std::cout.write(content.data(), static_cast<std::streamsize>(content.size()));
        std::cout.flush();
        if (!std::cout) return engine::fail("standard output: cannot write");
        return engine::done();
    }
    const std::filesystem::path target{std::string(name)};
    // The suffix goes on the full path, so both names share a folder and the rename stays within
    // one file system: out/a.json is first written as out/a.json.qrtcfg-tmp.
    std::filesystem::path temporary = target;
    temporary += ".qrtcfg-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return engine::fail(std::string(name) + ": cannot write: " + std::strerror(errno));
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushing brings buffered write errors into the stream's state while the old target is
        // still untouched.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary);
            return engine::fail(std::string(name) + ": cannot write");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary);
        return engine::fail(std::string(name) + ": cannot write: " + error.message());
    }
    return engine::done();
}

}  // namespace qrtcfg
