// The include rule of the folders: a source or header includes only its own folder and the
// folders listed before it in the root CMakeLists.txt, never one listed after it and never tests/
// or bench/. The layer list is read from the root CMakeLists.txt, so it has one home. And each
// folder's library links exactly the folders its files include, so the link graph is the include
// graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// The layers, lowest first: the add_subdirectory lines that follow the "Layers, lowest first"
// comment of the root CMakeLists.txt, up to the first line that is none.
std::vector<std::string> layersOf(const fs::path& root) {
    std::ifstream in(root / "CMakeLists.txt");
    const std::regex subdirectory(R"(^\s*add_subdirectory\((\w+)\)\s*$)");
    std::vector<std::string> layers;
    bool listing = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.find("Layers, lowest first") != std::string::npos) {
            listing = true;
        } else if (listing && std::regex_match(line, m, subdirectory)) {
            layers.push_back(m[1]);
        } else if (listing) {
            break;
        }
    }
    return layers;
}

// Every quoted include of every source and header in the layer folders that names a layer above
// its own, or tests/ or bench/, as "file:line: includes "path"".
std::vector<std::string> upwardIncludes(const fs::path& root, const std::vector<std::string>& layers) {
    const std::regex include(R"re(^\s*#\s*include\s*"(([^"/]+)/[^"]*)")re");
    std::vector<std::string> found;
    for (std::size_t own = 0; own < layers.size(); ++own) {
        if (!fs::is_directory(root / layers[own])) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / layers[own])) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp" || extension == ".in")) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
                const std::string folder = m[2];
                const auto layer = std::find(layers.begin(), layers.end(), folder);
                const bool above = layer != layers.end() ? std::size_t(layer - layers.begin()) > own
                                                         : folder == "tests" || folder == "bench";
                if (above) {
                    found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": includes \"" +
                                    std::string(m[1]) + "\"");
                }
            }
        }
    }
    return found;
}

// The other layer folders that the sources and headers of `folder` include.
std::set<std::string> includedFolders(const fs::path& root, const std::string& folder,
                                      const std::vector<std::string>& layers) {
    const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/)re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".in")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
            if (m[1] != folder && std::find(layers.begin(), layers.end(), m[1]) != layers.end()) found.insert(m[1]);
        }
    }
    return found;
}

// The folders that `folder`'s library links, read from its "stunt_library(<folder> DEPS ...)" line
// (the stunt::<name> words); nullopt when the folder makes no such library (app/ makes executables).
std::optional<std::set<std::string>> linkedFolders(const fs::path& root, const std::string& folder) {
    std::ifstream in(root / folder / "CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::regex library("stunt_library\\(" + folder + "\\b([^)]*)\\)");
    std::smatch m;
    if (!std::regex_search(all, m, library)) return std::nullopt;
    const std::string arguments = m[1];
    const std::regex dependency(R"(stunt::(\w+))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), dependency); it != std::sregex_iterator();
         ++it)
        found.insert((*it)[1]);
    return found;
}

// "folder: links X but includes none of it" and "folder: includes X but does not link it" for
// every library whose links differ from its includes.
std::vector<std::string> linkMismatches(const fs::path& root, const std::vector<std::string>& layers) {
    std::vector<std::string> found;
    for (const std::string& folder : layers) {
        if (!fs::is_directory(root / folder)) continue;
        const auto linked = linkedFolders(root, folder);
        if (!linked) continue;
        const std::set<std::string> included = includedFolders(root, folder, layers);
        for (const std::string& name : *linked)
            if (!included.count(name)) found.push_back(folder + ": links " + name + " but includes none of it");
        for (const std::string& name : included)
            if (!linked->count(name)) found.push_back(folder + ": includes " + name + " but does not link it");
    }
    return found;
}

TEST(Layering, IncludesPointDownTheFolderList) {
    const fs::path root = STUNT_SOURCE_DIR;
    const std::vector<std::string> layers = layersOf(root);
    ASSERT_EQ(layers.front(), "engine");
    ASSERT_EQ(layers.back(), "app");
    std::string report;
    for (const std::string& line : upwardIncludes(root, layers)) report += line + "\n";
    EXPECT_EQ(report, "") << "includes that point up the folder list (" << root / "CMakeLists.txt"
                          << "):\n"
                          << report;
}

// A small tree with one include of each kind: only the upward ones are named.
TEST(Layering, NamesEachUpwardIncludeWithItsFileAndLine) {
    const testing_support::ScratchFolder tree("layering");
    const auto write = [&](const fs::path& name, const std::string& text) {
        fs::create_directories((tree.path() / name).parent_path());
        std::ofstream(tree.path() / name) << text;
    };
    write("CMakeLists.txt",
          "project(x)\n# Layers, lowest first: ...\nadd_subdirectory(low)\nadd_subdirectory(high)\n\n"
          "add_subdirectory(tests)\n");
    write("low/a.h", "#pragma once\n#include <vector>\n#include \"low/b.h\"\n  #  include \"high/c.h\"  // no\n");
    write("low/deep/d.cpp", "#include \"low/a.h\"\n\n#include \"tests/support/x.h\"\n");
    write("high/c.h", "#include \"low/a.h\"\n#include \"high/e.h\"\n#include \"local.h\"\n");
    write("tests/t.cpp", "#include \"high/c.h\"\n");

    const std::vector<std::string> layers = layersOf(tree.path());
    EXPECT_EQ(layers, (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(upwardIncludes(tree.path(), layers),
              (std::vector<std::string>{"low/a.h:4: includes \"high/c.h\"",
                                        "low/deep/d.cpp:3: includes \"tests/support/x.h\""}));
}

TEST(Layering, EachLibraryLinksExactlyTheFoldersItIncludes) {
    const fs::path root = STUNT_SOURCE_DIR;
    std::string report;
    for (const std::string& line : linkMismatches(root, layersOf(root))) report += line + "\n";
    EXPECT_EQ(report, "") << "a folder's stunt_library DEPS must name the folders its files include:\n" << report;
}

// A small tree whose high folder links a folder it never includes and includes one it does not link.
TEST(Layering, NamesEachLinkThatDiffersFromTheIncludes) {
    const testing_support::ScratchFolder tree("linking");
    const auto write = [&](const fs::path& name, const std::string& text) {
        fs::create_directories((tree.path() / name).parent_path());
        std::ofstream(tree.path() / name) << text;
    };
    write("CMakeLists.txt",
          "# Layers, lowest first\nadd_subdirectory(low)\nadd_subdirectory(mid)\nadd_subdirectory(high)\n");
    write("low/CMakeLists.txt", "stunt_library(low DEPS Threads::Threads)\n");
    write("low/a.h", "#pragma once\n#include \"low/b.h\"\n");
    write("mid/CMakeLists.txt", "stunt_library(mid DEPS stunt::low)\n");
    write("mid/m.h", "#include \"low/a.h\"\n");
    write("high/CMakeLists.txt", "stunt_library(high DEPS\n  stunt::low)\n");
    write("high/h.cpp", "#include \"mid/m.h\"\n#include <vector>\n");

    EXPECT_EQ(linkMismatches(tree.path(), layersOf(tree.path())),
              (std::vector<std::string>{"high: links low but includes none of it",
                                        "high: includes mid but does not link it"}));
}

}  // namespace
