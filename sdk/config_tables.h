// The attribute tables of the configuration format, in the order the parser reads them.
//
// Table A (identifiers and flags, documents of kind Local and Global) and table D (addresses and
// developer name, Local and Global) are data: one row per attribute with its reading rule and its
// target field. Their rows stand beside the fields they fill, in sdk/config_fields.def. Table B
// (BackFillEnabled, PackageA..E, every kind) and table C (cross-promotion lists, Global and
// AGlobal with backfill on) are read by MarquonAds::getIDs directly from the attribute lists
// below. The configuration tool reads the same tables to check documents.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace sdk {

enum class Rule {
    Required,      // must be present; its text is used unchanged
    Unscrambled,   // must be present; its text goes through MarquonAds::decryptID
    Default,       // absent: the text `other`
    Keep,          // absent: the field keeps its value
    Else,          // absent: the text of attribute `other`, which must then be present
    Flag,          // absent: absentFlag; present: true when the text contains t or T
    RequiredFlag,  // must be present; true when the text contains t or T
    Order,         // network order of placement mpId; absent: the default order `other`
    Override,      // the OverrideFlag rule: warnings when absent or empty; t -> true, f -> false, else keep
};

// What a text attribute's value looks like, as "qrtcfg lint" checks it; Any: not checked.
enum class ValueShape {
    Any,
    AdmobUnit,            // ca-app-pub-<16 digits>/<10 digits>
    AudiencePlacement,    // <digits>_<digits>
    Number,               // digits
    ChartboostApp,        // 24 hexadecimal digits
    ChartboostSignature,  // 40 hexadecimal digits
    Address,              // an http, https or file address
    Percentage,           // an integer
    Seconds,              // a decimal number
};

struct AttributeRow {
    std::string_view attribute;
    Rule rule;
    std::string* text = nullptr;    // target of the text rules
    bool* flag = nullptr;           // target of the flag rules
    std::string_view other{};       // default text, fall-back attribute, or default order
    bool absentFlag = false;        // Flag: the value when absent
    int mpId = -1;                  // Order: the placement, 0..5
    bool onlyGlobal = false;        // read only from the online game document (kind Global)
    std::string_view absentLine{};  // written to the log when the attribute is absent
    ValueShape shape = ValueShape::Any;
};

std::span<const AttributeRow> tableA();
std::span<const AttributeRow> tableD();

inline constexpr std::string_view kBackFillAttribute = "BackFillEnabled";
// Table B joins the first five into CrossPromoPackages; table C requires all ten.
inline constexpr std::array<std::string_view, 10> kPackageAttributes{"PackageA", "PackageB", "PackageC", "PackageD",
                                                                     "PackageE", "PackageF", "PackageG", "PackageH",
                                                                     "PackageI", "PackageJ"};
inline constexpr std::size_t kCrossPromoPackageCount = 5;
inline constexpr std::array<std::string_view, 10> kGifIconAttributes{"GICONUR",   "GICONUR_A", "GICONUR_B", "GICONUR_C",
                                                                     "GICONUR_D", "GICONUR_E", "GICONUR_F", "GICONUR_G",
                                                                     "GICONUR_H", "GICONUR_I"};
inline constexpr std::array<std::string_view, 10> kFullInsterAttributes{
    "FullInsterUR_A", "FullInsterUR_B", "FullInsterUR_C", "FullInsterUR_D", "FullInsterUR_E",
    "FullInsterUR_F", "FullInsterUR_G", "FullInsterUR_H", "FullInsterUR_I", "FullInsterUR_J"};

// The placements of the order table (MarquonAds::ni's mp_id, the enumerator's value): each reads
// its network order from one attribute of table A and takes a default order when that is absent.
// The mediation controller walks the list of a placement with the dispatcher of its kind.
enum class Placement { Selection, Gp, Exit, Banner, RewardVideo, Native, Count };
enum class PlacementKind { Interstitial, Banner, RewardedVideo, Native };

struct PlacementInfo {
    Placement placement;
    std::string_view name;          // how tools and the F1 monitor name it
    std::string_view attribute;     // the order attribute of table A
    std::string_view defaultOrder;  // the order when the attribute is absent
    PlacementKind kind;             // which dispatcher reads the list's keys
};

inline constexpr int kPlacementCount = static_cast<int>(Placement::Count);
inline constexpr std::array<PlacementInfo, kPlacementCount> kPlacements{{
    {Placement::Selection, "selection", "SelectionAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin",
     PlacementKind::Interstitial},
    {Placement::Gp, "gp", "GpAdOrder", "fb,admob,unityad,chartboost,ironsource,applovin", PlacementKind::Interstitial},
    {Placement::Exit, "exit", "ExitAdOrder", "fb,unityad,chartboost,ironsource,applovin", PlacementKind::Interstitial},
    {Placement::Banner, "banner", "BannerAdOrder", "admob,fb,applovin,unity", PlacementKind::Banner},
    {Placement::RewardVideo, "rewarded video", "RewardVideoAdOrder", "admob,fb,unityad,chartboost,ironsource,applovin",
     PlacementKind::RewardedVideo},
    {Placement::Native, "native", "NativeAdOrder", "admob,fb", PlacementKind::Native},
}};

// The placement's number in the order table (mp_id).
constexpr int mpIdOf(Placement placement) { return static_cast<int>(placement); }
constexpr const PlacementInfo& placementInfo(int mpId) { return kPlacements[static_cast<std::size_t>(mpId)]; }

namespace detail {
consteval bool onePlacementRowEach() {
    for (std::size_t i = 0; i < kPlacements.size(); ++i)
        if (static_cast<std::size_t>(kPlacements[i].placement) != i) return false;
    return true;
}
}  // namespace detail
static_assert(detail::onePlacementRowEach(), "one row per Placement, in the enumeration's order");

// How a configuration flag reads: true when the text contains "t" or "T" anywhere.
inline bool readsTrue(std::string_view text) { return text.find_first_of("tT") != std::string_view::npos; }

}  // namespace sdk
