// Words of a line of a text format of ours (track descriptions, play scripts): the runs of
// characters between blanks (space, tab, and a carriage return left by a Windows line end), and
// the quoting of a word in the messages that say what is wrong with a line.
//
//     for (std::string_view word : engine::words("at 3.5  press OnPlay\r")) ...  // "at" "3.5" "press" "OnPlay"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Views into `line`: they live as long as the text it views.
std::vector<std::string_view> words(std::string_view line);

// A word as error messages show it: 'word'.
std::string quoted(std::string_view word);

}  // namespace engine
