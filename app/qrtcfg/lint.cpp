/*
 * Checks configuration documents by running the SDK's own parser over them and looking at each IDs
 * element at the moment the parser reads it. lintDocuments feeds the documents in the order given
 * to one ParserRun, because an earlier document decides as which kind a later one is read. An
 * observer set for the time of each feed hands the element and its kind to an ElementChecker,
 * which compares the attributes with the SDK's tables and appends to the shared list of findings.
 * Faults of a whole document are added around the feed, and printFinding turns one finding into a
 * line of text.
 */
#include "app/qrtcfg/lint.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string_view>

#include "app/demo_server.h"
#include "app/qrtcfg/text_files.h"
#include "engine/application.h"
#include "engine/xml_check.h"
#include "mediation/ad_networks.h"
#include "platform/ad_network.h"
#include "platform/device.h"
#include "sdk/config_tables.h"
#include "sdk/document_kind.h"
#include "sdk/ids_element_observer.h"
#include "sdk/marquon_ads.h"

namespace qrtcfg {

namespace {

using sdk::AttributeRow;
using sdk::Rule;

std::string quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Counts the line feeds before the offset: in "<a>\n<IDs" the name starts at offset 5, with one
// line feed before it, so the result is 2. A negative offset means the position is unknown and
// gives 0, which printFinding leaves out; one past the end is cut to the text's length.
int lineAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(offset));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The column (from 1, in bytes) of the element that starts at `offset`: pugixml gives the offset
// of its name, one past the "<".
int columnAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 1) return 0;
    const std::size_t at = std::min(text.size(), static_cast<std::size_t>(offset) - 1);
    // The search starts one byte before the "<" and runs backwards to the line feed that ends the
    // previous line. In "<a>\n<IDs" the "<" is at 4 and the line feed at 3, so the column is 1; on
    // the first line nothing is found and the line starts at 0.
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    return static_cast<int>(at - (lineStart == std::string_view::npos ? 0 : lineStart + 1)) + 1;
}

// Every attribute some document kind reads.
const std::set<std::string_view>& knownAttributes() {
    // Built once, on first use. The set holds views and not copies, so the names in the SDK's
    // tables must live as long as the program uses it.
    static const std::set<std::string_view> known = [] {
        std::set<std::string_view> names;
        for (const AttributeRow& row : sdk::tableA()) names.insert(row.attribute);
        for (const AttributeRow& row : sdk::tableD()) names.insert(row.attribute);
        names.insert(sdk::kBackFillAttribute);
        for (auto list : {sdk::kPackageAttributes, sdk::kGifIconAttributes, sdk::kFullInsterAttributes}) {
            names.insert(list.begin(), list.end());
        }
        return names;
    }();
    return known;
}

// The keys each placement's dispatcher recognises (mediation's table of networks), and what to
// call it in a message.
struct Dispatcher {
    std::string_view name;
    std::vector<std::string_view> keys;
};
// Collects the keys of the networks that pass the test. A network with an empty key is left out,
// since an order list has no way to name it.
Dispatcher dispatcherOf(std::string_view name, bool (*recognises)(const mediation::MediatedNetwork&)) {
    Dispatcher d{name, {}};
    for (const platform::AdNetworkInfo& info : platform::kAdNetworks)
        if (!info.key.empty() && recognises(mediation::mediatedNetwork(info.network))) d.keys.push_back(info.key);
    return d;
}
const Dispatcher& dispatcherFor(sdk::PlacementKind kind) {
    using mediation::MediatedNetwork;
    // Each list is derived once from mediation's own table, so a network that gains or loses an
    // adapter there changes what the checker accepts without an edit here.
    static const Dispatcher interstitial =
        dispatcherOf("interstitial", [](const MediatedNetwork& n) { return n.interstitial != nullptr; });
    static const Dispatcher banner =
        dispatcherOf("banner", [](const MediatedNetwork& n) { return n.banner != nullptr; });
    static const Dispatcher video =
        dispatcherOf("rewarded-video", [](const MediatedNetwork& n) { return n.rewarded != nullptr; });
    static const Dispatcher native = dispatcherOf("native", [](const MediatedNetwork& n) { return n.native; });
    switch (kind) {
        case sdk::PlacementKind::Interstitial: return interstitial;
        case sdk::PlacementKind::Banner: return banner;
        case sdk::PlacementKind::RewardedVideo: return video;
        case sdk::PlacementKind::Native: return native;
    }
    return interstitial;
}

// Shapes of identifiers: each text row of the attribute tables says its own (sdk/config_fields.def);
// the cross-promotion lists, which getIDs reads by its own code, are addresses.
struct Shape {
    std::regex pattern;
    std::string_view description;
};
// Null means that the value may have any form. The patterns are static because building a
// std::regex is costly and this is asked for each attribute; they are matched against the whole
// value, so they need no anchors.
const Shape* shapeOf(sdk::ValueShape shape) {
    using sdk::ValueShape;
    static const Shape admobUnit{std::regex("ca-app-pub-[0-9]{16}/[0-9]{10}"),
                                 "an AdMob ad unit (ca-app-pub-<16 digits>/<10 digits>)"};
    static const Shape placement{std::regex("[0-9]+_[0-9]+"), "an Audience Network placement (<digits>_<digits>)"};
    static const Shape digits{std::regex("[0-9]+"), "a number"};
    static const Shape chartboostApp{std::regex("[0-9a-f]{24}"), "a Chartboost app ID (24 hexadecimal digits)"};
    static const Shape chartboostSignature{std::regex("[0-9a-f]{40}"),
                                           "a Chartboost signature (40 hexadecimal digits)"};
    static const Shape address{std::regex("(https?|file)://[^\\s]+"), "an http, https or file address"};
    static const Shape integer{std::regex("-?[0-9]+"), "an integer percentage"};
    // Digits are needed on both sides of the point: "2.5" and "3" fit, ".5" and "2." do not.
    static const Shape seconds{std::regex("[0-9]+(\\.[0-9]+)?"), "a number of seconds"};
    switch (shape) {
        case ValueShape::Any: return nullptr;
        case ValueShape::AdmobUnit: return &admobUnit;
        case ValueShape::AudiencePlacement: return &placement;
        case ValueShape::Number: return &digits;
        case ValueShape::ChartboostApp: return &chartboostApp;
        case ValueShape::ChartboostSignature: return &chartboostSignature;
        case ValueShape::Address: return &address;
        case ValueShape::Percentage: return &integer;
        case ValueShape::Seconds: return &seconds;
    }
    return nullptr;
}
// Finds the expected form by attribute name. Rows of form Any are not entered, so they end as null
// just like unknown names. The cross-promotion lists are entered last, so for a name also in a
// table the address form would win.
const Shape* shapeFor(std::string_view attribute) {
    static const std::map<std::string_view, sdk::ValueShape> byName = [] {
        std::map<std::string_view, sdk::ValueShape> m;
        for (const auto& table : {sdk::tableA(), sdk::tableD()})
            for (const AttributeRow& row : table)
                if (row.shape != sdk::ValueShape::Any) m[row.attribute] = row.shape;
        for (auto list : {sdk::kPackageAttributes, sdk::kGifIconAttributes, sdk::kFullInsterAttributes})
            for (std::string_view name : list) m[name] = sdk::ValueShape::Address;
        return m;
    }();
    auto it = byName.find(attribute);
    return it == byName.end() ? nullptr : shapeOf(it->second);
}

// Upper and lower case are equal here, so "TRUE" passes; "1", "yes" and "true " with a blank do
// not. The unsigned char parameter keeps bytes above 127 from reaching tolower as negative
// numbers.
bool isCanonicalFlag(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "true" || lower == "false";
}

bool containsAny(std::string_view text, std::string_view letters) {
    return text.find_first_of(letters) != std::string_view::npos;
}

// The path an address names on the demo server ("promo/a.png"), if it is one of the demo server's.
std::optional<std::string_view> demoServerPath(std::string_view address) {
    const demo::DemoServerSettings demo;
    const std::string prefix = "http://" + demo.host + ":" + std::to_string(demo.documentsPort) + "/";
    if (!address.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = address.substr(prefix.size());
    return rest.substr(0, rest.find_first_of("?#"));
}

// Whether the demo server answers `path` with a file of `folder`; it serves no path that climbs out.
bool demoServerServes(const std::filesystem::path& folder, std::string_view path) {
    const std::filesystem::path relative(path);
    // Refuses a ".." in any place, even where the path as a whole would stay inside the folder, as
    // in "promo/../config/game.xml".
    for (const auto& part : relative)
        if (part == "..") return false;
    std::error_code error;
    // The overload with an error code makes a path that cannot be examined count as not served
    // instead of throwing.
    return std::filesystem::is_regular_file(folder / relative, error);
}

// Checks one IDs element; a new object is made for each, since the sets below gather what belongs
// to that element. It keeps views into the parser's document and a reference to the caller's
// findings, so it may be used only while the observer call lasts.
class ElementChecker {
public:
    ElementChecker(std::vector<Finding>& findings, std::string file, int line, int column, std::string where,
                   std::filesystem::path demoFolder)
        : findings_(findings),
          file_(std::move(file)),
          line_(line),
          column_(column),
          where_(std::move(where)),
          demoFolder_(std::move(demoFolder)) {}

    void check(pugi::xml_node ids, XML kind) {
        // emplace keeps the first of two attributes with the same name, so the value checks see
        // only that one.
        for (pugi::xml_attribute a : ids.attributes()) attributes_.emplace(a.name(), a.value());
        kind_ = kind;
        // Only a local or global document is checked against the identifier tables; for other
        // kinds just the back-fill switch and the cross-promotion lists remain.
        const bool identifiers = kind == XML::Local || kind == XML::Global;
        const std::string_view* backfill = find(sdk::kBackFillAttribute);
        // The full cross-promotion lists count as read only outside the local document and only
        // while back-fill reads as true. With it off, missing list entries are no error and the
        // ones present are reported as not read.
        const bool lists = kind != XML::Local && backfill && sdk::readsTrue(*backfill);

        std::vector<const AttributeRow*> rowsA;
        if (identifiers) {
            for (const AttributeRow& row : sdk::tableA()) {
                // Rows marked onlyGlobal are dropped for a local document here, so none of the
                // later steps has to ask again.
                if (!row.onlyGlobal || kind == XML::Global) rowsA.push_back(&row);
            }
        }
        // Must come before checkNames, which reports each attribute that is not in the set filled
        // here.
        collectRead(rowsA, identifiers, lists);
        checkNames(ids);
        checkRequired(rowsA, identifiers, lists);
        for (const AttributeRow* row : rowsA) checkRow(*row);
        if (backfill) checkBackFill(*backfill);
        if (lists) checkCandidates();
        if (identifiers) {
            for (const AttributeRow& row : sdk::tableD()) checkShape(row.attribute);
        }
        if (!demoFolder_.empty()) checkDemoServerPaths();
    }

private:
    const std::string_view* find(std::string_view name) const {
        auto it = attributes_.find(name);
        return it == attributes_.end() ? nullptr : &it->second;
    }

    void add(Severity severity, std::string message) {
        // The false sets these findings apart from those of lintDocuments that concern a run or
        // document that could not be started or loaded, which carry true.
        findings_.push_back({severity, file_, line_, where_ + std::move(message), false, column_});
    }

    void collectRead(const std::vector<const AttributeRow*>& rowsA, bool identifiers, bool lists) {
        for (const AttributeRow* row : rowsA) {
            read_.insert(row->attribute);
            if (row->rule == Rule::Else) read_.insert(row->other);
        }
        read_.insert(sdk::kBackFillAttribute);
        // The first kCrossPromoPackageCount package attributes are read whether or not back-fill
        // is on; the rest of the list is added only with `lists`.
        for (std::size_t i = 0; i < sdk::kCrossPromoPackageCount; ++i) read_.insert(sdk::kPackageAttributes[i]);
        if (lists) {
            for (auto list : {sdk::kPackageAttributes, sdk::kGifIconAttributes, sdk::kFullInsterAttributes}) {
                read_.insert(list.begin(), list.end());
            }
        }
        if (identifiers) {
            for (const AttributeRow& row : sdk::tableD()) read_.insert(row.attribute);
        }
    }

    void checkNames(pugi::xml_node ids) {
        for (pugi::xml_attribute a : ids.attributes()) {
            const std::string_view name = a.name();
            // Two degrees: a name that no kind knows, such as a misspelt one, is a warning, while
            // a name that another kind reads is only a note, because one document may hold
            // attributes for several kinds.
            if (!knownAttributes().contains(name)) {
                add(Severity::Warning, "attribute " + std::string(name) + " is read by no document kind");
            } else if (!read_.contains(name)) {
                add(Severity::Note, "attribute " + std::string(name) + " is not read in a document read as " +
                                        std::string(sdk::xmlName(kind_)));
            }
        }
    }

    void requirePresent(std::string_view name) {
        // Only absence counts; an attribute that is present but empty passes here.
        if (!find(name)) add(Severity::Error, "required attribute " + std::string(name) + " is missing");
    }

    void checkRequired(const std::vector<const AttributeRow*>& rowsA, bool identifiers, bool lists) {
        for (const AttributeRow* row : rowsA) {
            switch (row->rule) {
                case Rule::Required:
                case Rule::Unscrambled:
                case Rule::RequiredFlag: requirePresent(row->attribute); break;
                case Rule::Else:
                    // One of the pair is enough, so the error comes only when both are missing.
                    if (!find(row->attribute) && !find(row->other)) {
                        add(Severity::Error, "attribute " + std::string(row->attribute) + " is missing and so is " +
                                                 std::string(row->other) + ", which stands in for it");
                    }
                    break;
                default: break;
            }
        }
        requirePresent(sdk::kBackFillAttribute);
        for (std::size_t i = 0; i < sdk::kPackageAttributes.size(); ++i) {
            // Mirrors collectRead: the leading packages are required in each kind, the others only
            // with the lists on. The GIF and full-screen lists are never required, just checked
            // when present.
            if (i < sdk::kCrossPromoPackageCount || lists) requirePresent(sdk::kPackageAttributes[i]);
        }
        if (identifiers) {
            for (const AttributeRow& row : sdk::tableD()) requirePresent(row.attribute);
        }
    }

    void flagReads(std::string_view name, std::string_view text, std::string_view reading) {
        add(Severity::Warning, std::string(name) + "=" + quoted(text) + " " + std::string(reading) +
                                   ": a flag is true only when its text contains \"t\" or \"T\"");
    }

    void checkRow(const AttributeRow& row) {
        const std::string_view* text = find(row.attribute);
        // An absent attribute is no matter for this step; checkRequired has already reported it if
        // it had to be there.
        if (!text) return;
        const std::string name(row.attribute);
        switch (row.rule) {
            case Rule::Flag:
            case Rule::RequiredFlag:
                if (!isCanonicalFlag(*text)) {
                    flagReads(name, *text, sdk::readsTrue(*text) ? "reads as true" : "reads as false");
                }
                break;
            case Rule::Override:
                if (text->empty()) {
                    add(Severity::Warning, name + " is empty and reads as false");
                } else if (!isCanonicalFlag(*text)) {
                    // An override has three outcomes: "yes" holds neither t nor f and leaves the
                    // earlier document's value in place, "off" holds an f and switches it off, and
                    // a text with a t switches it on even if it also holds an f.
                    flagReads(name, *text,
                              sdk::readsTrue(*text)      ? "reads as true"
                              : containsAny(*text, "fF") ? "reads as false"
                                                         : "keeps the value of the earlier document");
                }
                break;
            case Rule::Order: checkOrder(row, *text); break;
            case Rule::Unscrambled:
                if (MarquonAds::decryptID(*text).empty()) {
                    add(Severity::Warning,
                        name + " is too short to unscramble (5 characters or more) and becomes \"\"");
                }
                break;
            default: checkShape(row.attribute); break;
        }
    }

    void checkBackFill(std::string_view text) {
        if (isCanonicalFlag(text)) return;
        // Outside a global document a text that does not read as true is false. In a global one it
        // needs an "n" or "N" for that: "no" reads as false, while "0" leaves the earlier
        // document's value.
        std::string_view reading = sdk::readsTrue(text) ? "reads as true"
                                   : containsAny(text, "nN") || kind_ != XML::Global
                                       ? "reads as false"
                                       : "keeps the value of the earlier document";
        flagReads(sdk::kBackFillAttribute, text, reading);
    }

    void checkOrder(const AttributeRow& row, std::string_view text) {
        // The same key can be right in one list and wrong in another, so the keys come from the
        // dispatcher of the row's own kind of placement.
        const Dispatcher& dispatcher = dispatcherFor(sdk::placementInfo(row.mpId).kind);
        const std::string name(row.attribute);
        int position = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(',', start);
            // Tested before the next entry is taken, so a list of exactly kMaxOrderEntries entries
            // leaves the loop at its last comma search and draws no warning. The pieces are
            // counted over the whole text, dropped ones included.
            if (position == kMaxOrderEntries) {
                const auto pieces = std::count(text.begin(), text.end(), ',') + 1;
                add(Severity::Warning, name + ": " + std::to_string(pieces) + " entries; the parser keeps the first " +
                                           std::to_string(kMaxOrderEntries) + " and drops the rest");
                break;
            }
            // At the last entry `comma` is npos; the length is then larger than what is left and
            // substr cuts it to the end of the text. An empty list still gives one empty entry at
            // position 0, and "a," gives "a" and an empty one at position 1.
            const std::string_view key = text.substr(start, comma - start);
            const std::string at = " at position " + std::to_string(position);
            if (key.empty()) {
                // The tests run from the most specific cause to the most general, so an entry gets
                // one warning: a key with a blank would also fail the lookup below, but the
                // message about blanks says why.
                add(Severity::Warning, name + ": empty network name" + at + "; the walk skips it");
            } else if (key.find_first_of(" \t\r\n") != std::string_view::npos) {
                add(Severity::Warning, name + ": network name " + quoted(key) + at +
                                           " contains blanks; keys are compared exactly, so the " +
                                           std::string(dispatcher.name) + " dispatcher does not recognise it");
            } else if (std::find(dispatcher.keys.begin(), dispatcher.keys.end(), key) == dispatcher.keys.end()) {
                std::string hint = key == "unity" && sdk::placementInfo(row.mpId).kind != sdk::PlacementKind::Banner
                                       ? " (the Unity Ads key is \"unityad\")"
                                       : "";
                add(Severity::Warning, name + ": " + quoted(key) + at + " is not a key the " +
                                           std::string(dispatcher.name) + " dispatcher recognises" + hint);
            }
            if (comma == std::string_view::npos) break;
            start = comma + 1;
            ++position;
        }
    }

    void checkCandidates() {
        // The installed-app test is made only for Android; on other platforms an installed app
        // draws no note.
        const bool android = engine::Application::platform() == engine::PlatformKind::Android;
        for (auto list : {sdk::kGifIconAttributes, sdk::kFullInsterAttributes, sdk::kPackageAttributes}) {
            for (std::string_view attribute : list) {
                const std::string_view* url = find(attribute);
                if (!url) continue;
                checkShape(attribute);
                std::optional<std::string> product = MarquonAds::GetProductName(*url);
                // Without a product name there is nothing to look up on the device, so the two
                // findings exclude each other.
                if (!product) {
                    add(Severity::Warning, std::string(attribute) + "=" + quoted(*url) +
                                               " names no product (its last path segment needs an extension); "
                                               "the parser skips it");
                } else if (android && MarquonAds::isapppresent(*product)) {
                    add(Severity::Note,
                        std::string(attribute) + ": " + *product + " is installed on the device and is not promoted");
                }
            }
        }
    }

    void checkDemoServerPaths() {
        for (const auto& [name, text] : attributes_) {
            const std::optional<std::string_view> path = demoServerPath(text);
            // An address elsewhere and the server's bare address, whose path is empty, are passed
            // over. The loop covers all attributes of the element, including those the parser does
            // not read.
            if (!path || path->empty() || demoServerServes(demoFolder_, *path)) continue;
            add(Severity::Warning,
                std::string(name) + " names " + std::string(*path) + " on the demo server, which does not serve it");
        }
    }

    void checkShape(std::string_view attribute) {
        const std::string_view* text = find(attribute);
        // Empty values are accepted. This also protects the blank test below: for an empty text
        // size() - 1 would wrap to npos and equal the result of a search that found nothing.
        if (!text || text->empty()) return;
        // Several steps may reach the same attribute, as checkRow and checkCandidates do; the set
        // lets only the first one report on it.
        if (!checkedShapes_.insert(attribute).second) return;
        const std::string name(attribute);
        if (text->find_first_of(" \t\r\n") == 0 || text->find_last_of(" \t\r\n") == text->size() - 1) {
            add(Severity::Warning, name + "=" + quoted(*text) + " has blanks at its ends, which are kept");
            // Stops here because most patterns would fail on the same blanks and add a second
            // warning with the same cause.
            return;
        }
        const Shape* shape = shapeFor(attribute);
        if (shape && !std::regex_match(text->begin(), text->end(), shape->pattern)) {
            add(Severity::Warning,
                name + "=" + quoted(*text) + " does not look like " + std::string(shape->description));
        }
    }

    std::vector<Finding>& findings_;
    std::string file_;
    int line_;
    int column_;
    std::string where_;
    XML kind_ = XML::Local;
    // Name and value both point into the parsed document's memory; nothing is copied.
    std::map<std::string_view, std::string_view> attributes_;
    std::set<std::string_view> read_;
    std::set<std::string_view> checkedShapes_;
    std::filesystem::path demoFolder_;
};

}  // namespace

std::vector<Finding> lintDocuments(const std::vector<std::string>& names, const RunOptions& options,
                                   const std::filesystem::path& demoFolder) {
    std::vector<Finding> findings;
    // One run serves all the documents, so what the parser learned from the first is in force for
    // the next. Checking the files one by one can therefore give other findings than checking them
    // together.
    auto run = ParserRun::start(options);
    if (!run) {
        findings.push_back({Severity::Error, "qrtcfg", 0, run.error(), true});
        return findings;
    }
    for (const std::string& name : names) {
        const std::string file = displayName(name, false);
        engine::Result<Document> document = loadDocument(name, options.passPhrase);
        if (!document) {
            findings.push_back({Severity::Error, file, 0, document.error(), true});
            // A document that cannot be loaded is not fed to the parser, and the next ones are
            // checked as if it had not been named.
            continue;
        }
        // A fault does not end the check: the document still goes to the SDK's parser, so the
        // findings show what it makes of such a text.
        if (std::optional<engine::XmlFault> fault = engine::checkXml(document->plain)) {
            findings.push_back({.severity = Severity::Error,
                                .file = file,
                                .line = fault->line,
                                .message = "not XML: " + fault->message,
                                .column = fault->column});
        }
        // A separate parse, only to count the IDs elements in advance. The count decides whether
        // messages are numbered ("IDs element 2: "), and it is compared afterwards with what the
        // SDK's parser visited.
        pugi::xml_document probe;
        const bool xml =
            probe.load_buffer(document->plain.data(), document->plain.size(), pugi::parse_default, pugi::encoding_utf8);
        const auto elements = probe.document_element().children("IDs");
        const int count = static_cast<int>(std::distance(elements.begin(), elements.end()));
        if (xml && count == 0) {
            findings.push_back({Severity::Warning, file, 0, "no IDs element: the document configures nothing"});
        }

        // Taken after the XML check, so that only an error found during the feed holds back the
        // parser's own message further down.
        const std::size_t before = findings.size();
        int seen = 0;
        const std::string plain = document->plain;
        // Called by the parser from within feed, once per IDs element it reads. It refers to
        // variables of this pass of the loop, so it has to be removed before they go out of scope.
        // The offsets are looked up in `plain`, so positions are right as long as the parser works
        // on that same text.
        sdk::setIdsElementObserver([&](pugi::xml_node ids, XML kind) {
            ++seen;
            const int line = lineAt(plain, ids.offset_debug());
            const int column = columnAt(plain, ids.offset_debug());
            const std::string where = count > 1 ? "IDs element " + std::to_string(seen) + ": " : "";
            // Added before the checker runs, so the line saying how the element was read stands
            // above the findings that follow from it.
            findings.push_back({Severity::Note, file, line,
                                where + "read as " + std::string(sdk::xmlName(kind)) +
                                    (count > 1 && seen == 2 ? " (a second IDs element is read as the next kind)" : ""),
                                false, column});
            ElementChecker(findings, file, line, column, where, demoFolder).check(ids, kind);
        });
        // Remembered before the feed, because parsing can move the kind on; the comparison at the
        // end reports the change.
        const XML kindBefore = sdk::DocumentKind::xmltype;
        engine::Status parsed = (*run)->feed(*document);
        sdk::setIdsElementObserver(nullptr);

        const bool reportedError = std::any_of(findings.begin() + static_cast<std::ptrdiff_t>(before), findings.end(),
                                               [](const Finding& f) { return f.severity == Severity::Error; });
        // The parser's own verdict is added only when no error was found for an element, as a
        // missing attribute would otherwise be reported twice.
        if (!parsed && !reportedError) findings.push_back({Severity::Error, file, 0, parsed.error()});
        // The parser raised no error, yet visited none of the elements counted before, so it
        // passed the document over.
        if (parsed && seen == 0 && count > 0) {
            findings.push_back(
                {Severity::Warning, file, 0, "not parsed: an account document was already accepted in this run"});
        }
        if (sdk::DocumentKind::xmltype != kindBefore) {
            findings.push_back(
                {Severity::Note, file, 0,
                 "the document kind moves on to " + std::string(sdk::xmlName(sdk::DocumentKind::xmltype))});
        }
    }
    return findings;
}

void printFinding(std::ostream& out, const Finding& finding) {
    // Indexed by the number of the severity, so the order here must follow the enumeration. A full
    // line reads "game.xml:12:5: warning: ..."; a line of 0 drops both numbers, a column of 0 only
    // the second.
    static constexpr std::array<std::string_view, 3> kSeverity{"note", "warning", "error"};
    out << finding.file;
    if (finding.line > 0) out << ':' << finding.line;
    if (finding.line > 0 && finding.column > 0) out << ':' << finding.column;
    out << ": " << kSeverity[static_cast<int>(finding.severity)] << ": " << finding.message << '\n';
}

}  // namespace qrtcfg
