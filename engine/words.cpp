#include "engine/words.h"

namespace engine {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !blank(line[j])) ++j;
        if (j > i) result.push_back(line.substr(i, j - i));
        i = j;
    }
    return result;
}

std::string quoted(std::string_view word) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on "'" + std::string(...) in release builds.
    std::string text = "'";
    text.append(word).append("'");
    return text;
}

}  // namespace engine
