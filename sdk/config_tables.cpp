#include "sdk/config_tables.h"

#include <algorithm>

#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/build_settings.h"
#include "sdk/marquon_ads.h"

namespace sdk {

namespace {
constexpr std::string_view kIronSourceAbsentLine = "!!!!!!!!  Here We Go !!!!!!!";

// One constructor per reading rule, so that each row of the field list reads as its rule. The
// row's target is filled in from the field the row stands beside.
constexpr AttributeRow required(std::string_view a) { return {.attribute = a, .rule = Rule::Required}; }
constexpr AttributeRow unscrambled(std::string_view a) { return {.attribute = a, .rule = Rule::Unscrambled}; }
constexpr AttributeRow byDefault(std::string_view a, std::string_view value, std::string_view absentLine = {}) {
    return {.attribute = a, .rule = Rule::Default, .other = value, .absentLine = absentLine};
}
constexpr AttributeRow keep(std::string_view a) { return {.attribute = a, .rule = Rule::Keep}; }
constexpr AttributeRow orElse(std::string_view a, std::string_view fallback) {
    return {.attribute = a, .rule = Rule::Else, .other = fallback};
}
constexpr AttributeRow flag(std::string_view a, bool absent) {
    return {.attribute = a, .rule = Rule::Flag, .absentFlag = absent};
}
constexpr AttributeRow requiredFlag(std::string_view a) { return {.attribute = a, .rule = Rule::RequiredFlag}; }
constexpr AttributeRow overrideFlag(std::string_view a) { return {.attribute = a, .rule = Rule::Override}; }
constexpr AttributeRow order(Placement placement) {
    const PlacementInfo& p = kPlacements[static_cast<std::size_t>(placement)];
    return {.attribute = p.attribute, .rule = Rule::Order, .other = p.defaultOrder, .mpId = mpIdOf(placement)};
}
constexpr AttributeRow shaped(ValueShape shape, AttributeRow row) {
    row.shape = shape;
    return row;
}
constexpr AttributeRow onlyGlobal(AttributeRow row) {
    row.onlyGlobal = true;
    return row;
}

// Who reads a field of the list (sdk/config_fields.def).
enum class Table { A, B, C, D, none };

// What a row fills: the field beside it, a text or a flag, or nothing of its own.
enum class Target { text, flag, none };

struct Entry {
    Table table;
    AttributeRow row;
    Target target;
};

constexpr Entry entry(Table table, AttributeRow row, std::string& field) {
    row.text = &field;
    return {table, row, Target::text};
}
constexpr Entry entry(Table table, AttributeRow row, bool& field) {
    row.flag = &field;
    return {table, row, Target::flag};
}
template <typename Field>
constexpr Entry entry(Table table, AttributeRow row, Field&) {  // lists and optionals: read by getIDs' own code
    return {table, row, Target::none};
}
constexpr Entry entry(Table table, AttributeRow row) { return {table, row, Target::none}; }

constexpr Entry kEntries[] = {
#define STUNT_AD_ID(name, initial, table, reading) entry(Table::table, reading, AdIDs::name),
#define STUNT_SDK_FIELD(type, name, initial, table, reading) entry(Table::table, reading, MarquonAds::name),
#define STUNT_APP_FIELD(name, initial, table, reading) entry(Table::table, reading, AGameUtils::name),
#define STUNT_ROW(table, reading) entry(Table::table, reading),
#include "sdk/config_fields.def"
};

// A row's rule and what it fills agree: the text rules fill a text field, the flag rules a
// flag, an order row nothing of its own.
constexpr bool targetFits(const Entry& e) {
    if (e.table != Table::A && e.table != Table::D) return true;
    switch (e.row.rule) {
        case Rule::Required:
        case Rule::Unscrambled:
        case Rule::Default:
        case Rule::Keep:
        case Rule::Else: return e.target == Target::text;
        case Rule::Flag:
        case Rule::RequiredFlag:
        case Rule::Override: return e.target == Target::flag;
        case Rule::Order: return e.target == Target::none;
    }
    return false;
}
static_assert(std::ranges::all_of(kEntries, targetFits),
              "a row of sdk/config_fields.def reads into a field of another kind");

template <Table table>
constexpr auto rowsOf() {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const Entry& e : kEntries) n += e.table == table;
        return n;
    }();
    std::array<AttributeRow, count> rows{};
    std::size_t i = 0;
    for (const Entry& e : kEntries) {
        if (e.table == table) rows[i++] = e.row;
    }
    return rows;
}

constexpr auto kTableA = rowsOf<Table::A>();
constexpr auto kTableD = rowsOf<Table::D>();
}  // namespace

std::span<const AttributeRow> tableA() { return kTableA; }
std::span<const AttributeRow> tableD() { return kTableD; }

}  // namespace sdk
