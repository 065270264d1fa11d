/*
 * A constant table holds one entry per level, and the lookup checks the index and returns a
 * pointer into that table. Callers own nothing and may keep the pointer, since the entries last as
 * long as the program.
 */
#include "game/level_setup.h"

#include <iterator>

#include "game/track.h"

namespace game {

namespace {
// Single-precision end points, widened: (700, 8, 62.9f) is the float nearest 62.9, not 62.9 itself.
constexpr engine::Vec3 at(float x, float y, float z) { return {double(x), double(y), double(z)}; }

// Rows are found by position, not by their first field, so they must stay in level order. Row 12
// names object 14 and row 14 names object 12; sorting by object would give both levels the wrong
// set-up.
const LevelSetup kSetups[] = {
    {0, at(700.0f, 8.0f, 62.9f), 180.0, std::nullopt},          {1, at(1100.0f, -31.0f, 35.4f), 180.0, std::nullopt},
    {2, at(925.0f, -5.5f, 33.0f), 180.0, std::nullopt},         {3, at(3209.0f, 60.0f, 120.0f), 180.0, std::nullopt},
    {4, at(3024.2f, -2.3f, 283.8f), 180.0, std::nullopt},       {5, at(2283.0f, -2.3f, -631.0f), 270.0, std::nullopt},
    {6, at(2551.0f, 152.0f, -19.0f), 180.0, std::nullopt},      {7, at(2861.0f, -25.0f, -5.0f), 180.0, std::nullopt},
    {8, at(2865.0f, -50.0f, 34.7f), 180.0, std::nullopt},       {9, at(2283.0f, -2.3f, -631.0f), 270.0, std::nullopt},
    {10, at(2900.0f, -213.0f, 202.5f), 180.0, std::nullopt},    {11, at(2641.0f, 101.0f, -86.0f), 180.0, std::nullopt},
    {14, at(4750.0f, -339.0f, 181.0f), 180.0, double(-350.0f)}, {13, at(2407.0f, -28.0f, -653.3f), 270.0, std::nullopt},
    {12, at(2280.0f, -380.0f, 103.0f), 180.0, double(-400.0f)},
};
// The lookup checks its index against kLevelCount, so this equality is what keeps it inside the
// table.
static_assert(std::size(kSetups) == kLevelCount, "one set-up for each level");
}  // namespace

const LevelSetup* levelSetup(int level) {
    if (level < 0 || level >= kLevelCount) return nullptr;
    return &kSetups[std::size_t(level)];
}

}  // namespace game
