// The Audience Network ID chain: the custom, the plain and the all placement ID of one
// placement, tried in that order as requests fail. Its step is the adapter's two flags check1
// and check2 (both false: custom; check1 only: plain; both: all).
//
//     interID = IdChain{custom, plain, all}.at(check1, check2);
//     if (advanceChain(check1, check2)) load();   // after a failure; false: the chain is spent
#pragma once

#include <string>

namespace adapters {

struct IdChain {
    const std::string& custom;
    const std::string& plain;
    const std::string& all;

    const std::string& at(bool check1, bool check2) const { return !check1 ? custom : !check2 ? plain : all; }
};

// Moves the chain to its next step after a failure; false when it was at its last step.
inline bool advanceChain(bool& check1, bool& check2) {
    if (!check1) return check1 = true;
    if (!check2) return check2 = true;
    return false;
}

}  // namespace adapters
