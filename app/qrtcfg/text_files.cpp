/*
 * Moves whole documents between memory and either a named file or a standard stream. isStream
 * makes that choice for reading, writing and naming alike, so an empty name and "-" behave the
 * same. Failures built here are returned as values whose text begins with the input's or output's
 * name.
 */
#include "app/qrtcfg/text_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/input_file.h"

namespace qrtcfg {

namespace {
bool isStream(std::string_view name) { return name.empty() || name == "-"; }

// The most the game downloads of a document; a file the tool reads is held to the same.
constexpr std::size_t kMaxDocumentBytes = 32u << 20;
}  // namespace

std::string displayName(std::string_view name, bool output) {
    if (isStream(name)) return output ? "standard output" : "standard input";
    return std::string(name);
}

engine::Result<std::string> readInput(std::string_view name) {
    if (isStream(name)) {
        std::string all;
        char buffer[64 * 1024];
        // The last chunk is usually short: read then reports failure although gcount is above
        // zero, and without the second test those bytes would be lost. For 70000 bytes the first
        // pass takes 65536 and the second 4464.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            all.append(buffer, std::size_t(std::cin.gcount()));
            if (all.size() > kMaxDocumentBytes)
                return engine::fail("standard input: too large (the limit is " + std::to_string(kMaxDocumentBytes) +
                                    " bytes)");
        }
        // Reaching the end sets the fail state too, so only bad() tells a read error from a normal
        // end.
        if (std::cin.bad()) return engine::fail("standard input: cannot read");
        return all;
    }
    return app::readInputFile(std::string(name), kMaxDocumentBytes);
}

engine::Status writeOutput(std::string_view name, std::string_view content) {
    if (isStream(name)) {
        std::cout.write(content.data(), static_cast<std::streamsize>(content.size()));
        std::cout.flush();
        if (!std::cout) return engine::fail("standard output: cannot write");
        return engine::done();
    }
    const std::filesystem::path target{std::string(name)};
    std::filesystem::path temporary = target;
    // Extends the file name itself: out.json becomes out.json.qrtcfg-tmp in the same directory.
    temporary += ".qrtcfg-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return engine::fail(std::string(name) + ": cannot write: " + std::strerror(errno));
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary);
            return engine::fail(std::string(name) + ": cannot write");
        }
    }
    // The block above has closed the stream, so the complete file is what gets renamed.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary);
        return engine::fail(std::string(name) + ": cannot write: " + error.message());
    }
    return engine::done();
}

}  // namespace qrtcfg
