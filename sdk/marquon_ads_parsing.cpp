// The configuration parser: the entry points the boot and the download hand documents to, and
// getIDs with its tables (sdk/config_tables.h).
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/xml_check.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"
#include "sdk/config_tables.h"
#include "sdk/document_kind.h"
#include "sdk/ids_element_observer.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/utils_qrt_sdk.h"

namespace sdk {
namespace {
// Built on first use, so the registration below and a setter called during static initialisation
// both find a constructed object.
IdsElementObserver& observer() {
    static IdsElementObserver instance;
    return instance;
}
const bool registered = engine::ProcessState::add([] { observer() = nullptr; });
}  // namespace

// An empty observer switches the notification off; readElement tests for that before it calls.
void setIdsElementObserver(IdsElementObserver o) { observer() = std::move(o); }
const IdsElementObserver& idsElementObserver() { return observer(); }
}  // namespace sdk

namespace {

using sdk::AttributeRow;
using sdk::Rule;

// The attributes of one element, sorted for look-up (one allocation per element; the online
// game document has well over a hundred attributes). Names are ordered by length first: most
// of them share long prefixes, and their lengths tell them apart at once.
class Attributes {
public:
    // The entries are views into the parsed document's own text, so an Attributes object has to go
    // before xmlDocument is reset or loaded again.
    explicit Attributes(pugi::xml_node element) {
        for (pugi::xml_attribute a : element.attributes()) byName_.emplace_back(a.name(), a.value());
        std::sort(byName_.begin(), byName_.end(),
                  [](const Entry& x, const Entry& y) { return before(x.first, y.first); });
    }
    // Null means the attribute is absent; an attribute written with an empty value gives a
    // non-null pointer to an empty view. The pointer leads into byName_ and ends with this object.
    const std::string_view* find(std::string_view name) const {
        auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                                   [](const Entry& e, std::string_view n) { return before(e.first, n); });
        return it != byName_.end() && it->first == name ? &it->second : nullptr;
    }

private:
    using Entry = std::pair<std::string_view, std::string_view>;
    // The sort and the binary search must share this order, or find misses names that are there.
    // Length decides first, so "zz" comes before "aaa"; names of equal length compare by their
    // characters.
    static bool before(std::string_view x, std::string_view y) {
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    }
    std::vector<Entry> byName_;
};

// Logs the failure and returns it in one go, so a reader can leave with a single return statement.
engine::Status missing(std::string_view attribute) {
    std::string error = "QRT SDK::Invalid configuration, attribute not found: " + std::string(attribute);
    engine::Log::write(error);
    return engine::fail(std::move(error));
}

// One matching letter anywhere is enough: with "fF", both "false" and "Off" match.
bool containsAny(std::string_view text, std::string_view letters) {
    return text.find_first_of(letters) != std::string_view::npos;
}

// Applies one table row to its target. The rule decides which members of the row are used, so a
// row needs a valid text or flag pointer according to its rule.
engine::Status readRow(const AttributeRow& row, const Attributes& attributes) {
    const std::string_view* text = attributes.find(row.attribute);
    switch (row.rule) {
        case Rule::Required:
            // Leaves before the write, so the target keeps its earlier value when the attribute is
            // absent.
            if (!text) return missing(row.attribute);
            *row.text = *text;
            break;
        case Rule::Unscrambled:
            if (!text) return missing(row.attribute);
            *row.text = MarquonAds::decryptID(*text);
            break;
        // Here row.other is the replacement value itself, while under Else it names a second
        // attribute.
        case Rule::Default:
            *row.text = text ? *text : row.other;
            if (!text && !row.absentLine.empty()) engine::Log::write(row.absentLine);
            break;
        // An absent attribute is no error and leaves the target as it was.
        case Rule::Keep:
            if (text) *row.text = *text;
            break;
        case Rule::Else:
            // The second name is tried when the first attribute is absent; one that is present but
            // empty still wins and stores an empty text.
            if (!text) text = attributes.find(row.other);
            if (!text) return missing(row.other);
            *row.text = *text;
            break;
        case Rule::Flag: *row.flag = text ? sdk::readsTrue(*text) : row.absentFlag; break;
        case Rule::RequiredFlag:
            if (!text) return missing(row.attribute);
            *row.flag = sdk::readsTrue(*text);
            break;
        // An absent attribute still replaces the placement's order, with the list held in
        // row.other.
        case Rule::Order: MarquonAds::setdata_orderstring(row.mpId, text ? *text : row.other); break;
        // A non-empty value that readsTrue refuses and that has no "f" or "F" changes nothing, so
        // the flag keeps what an earlier document gave it.
        case Rule::Override:
            if (!text) {
                engine::Log::write("OverrideFlag attribute not found");
                *row.flag = false;
            } else if (text->empty()) {
                engine::Log::write("OverrideFlag attribute have no value");
                *row.flag = false;
            } else if (sdk::readsTrue(*text)) {
                *row.flag = true;
            } else if (containsAny(*text, "fF")) {
                *row.flag = false;
            }
            break;
    }
    return engine::done();
}

// Rows are applied in table order up to the first failure. There is no rollback: the targets of
// the rows before the failing one keep their new values.
engine::Status readRows(std::span<const AttributeRow> rows, const Attributes& attributes, XML kind) {
    for (const AttributeRow& row : rows) {
        // A skipped row is not looked up at all, so even a Required attribute may be absent
        // outside the Global kind.
        if (row.onlyGlobal && kind != XML::Global) continue;
        if (engine::Status s = readRow(row, attributes); !s) return s;
    }
    return engine::done();
}

// Table B: the backfill switch and the cross-promotion summary.
engine::Status readTableB(const Attributes& attributes, XML kind) {
    const std::string_view* backfill = attributes.find(sdk::kBackFillAttribute);
    if (!backfill) return missing(sdk::kBackFillAttribute);
    // Three outcomes: a true value switches backfill on; any other value switches it off outside
    // Global; under Global it takes an "n" or "N" to switch it off, and without one the earlier
    // setting stays.
    if (sdk::readsTrue(*backfill)) {
        MarquonAds::isBackFilledEnabled = true;
    } else if (containsAny(*backfill, "nN") || kind != XML::Global) {
        MarquonAds::isBackFilledEnabled = false;
    }

    // Joined aside, so a missing package leaves CrossPromoPackages as it was. Empty packages keep
    // their separators: "a", "" and "c" give "a**c".
    std::string joined;
    for (std::size_t i = 0; i < sdk::kCrossPromoPackageCount; ++i) {
        const std::string_view* package = attributes.find(sdk::kPackageAttributes[i]);
        if (!package) return missing(sdk::kPackageAttributes[i]);
        if (i > 0) joined += '*';
        joined += *package;
    }
    MarquonAds::CrossPromoPackages = std::move(joined);
    return engine::done();
}

// A candidate URL joins the list when it names a product that is not installed.
void examineCandidate(const Attributes& attributes, std::string_view attribute, std::vector<std::string>& list) {
    const std::string_view* url = attributes.find(attribute);
    if (!url) return;
    // Set for each candidate present, before it is judged, so GUR ends with the last one examined
    // whether or not it joined a list.
    MarquonAds::GUR = *url;
    std::optional<std::string> name = MarquonAds::GetProductName(*url);
    // A URL without a product name is dropped. Nothing looks for duplicates, so the same URL under
    // two attributes is listed twice.
    if (name && !MarquonAds::isapppresent(*name)) list.emplace_back(*url);
}

// Table C: the cross-promotion packages and lists.
engine::Status readTableC(const Attributes& attributes) {
    using M = MarquonAds;
    // The order is tied to sdk::kPackageAttributes: the attribute at index i fills the pointer at
    // index i.
    const std::array<std::string*, 10> packages{&M::PackageA, &M::PackageB, &M::PackageC, &M::PackageD, &M::PackageE,
                                                &M::PackageF, &M::PackageG, &M::PackageH, &M::PackageI, &M::PackageJ};
    // All ten packages are read before a list is cleared, so a missing one fails while the lists
    // still hold their previous content; the packages before it are already overwritten.
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const std::string_view* package = attributes.find(sdk::kPackageAttributes[i]);
        if (!package) return missing(sdk::kPackageAttributes[i]);
        *packages[i] = *package;
    }
    // The lists are emptied first because examineCandidate appends; otherwise entries of an
    // earlier document would stay.
    M::arlistgif.clear();
    for (std::string_view attribute : sdk::kGifIconAttributes) examineCandidate(attributes, attribute, M::arlistgif);
    M::arlistfullinster.clear();
    for (std::string_view attribute : sdk::kFullInsterAttributes) {
        examineCandidate(attributes, attribute, M::arlistfullinster);
    }
    // On Android the package attributes go through the same not-installed test as the other
    // candidates. Elsewhere they are copied by position with no such test, and arlist is not
    // touched.
    if (engine::Application::platform() == engine::PlatformKind::Android) {
        M::arlist.clear();
        for (std::string_view attribute : sdk::kPackageAttributes) examineCandidate(attributes, attribute, M::arlist);
    } else {
        for (std::size_t i = 0; i < packages.size(); ++i) M::arrpackages[i] = *packages[i];
    }
    return engine::done();
}

// Closing announcements of one element, and the advance of the document kind.
void announceAndAdvance(XML kind) {
    // A reference, because the assignments below must change the shared kind that the next element
    // and NetworkHandler::seturl read. The parameter is the kind this element was read as.
    XML& xmltype = sdk::DocumentKind::xmltype;
    if (kind == XML::Global) {
        engine::Log::write("Globalxml type complete");
        sdk::reportAdEvent("OnlineGame XML Available");
    }
    // The kind moves at most one step per element, from Local to AGlobal to Global, and stays at
    // Global. The step is per element, not per document: a second IDs element in a Local document
    // is read as AGlobal.
    if (xmltype == XML::Local) {
        xmltype = XML::AGlobal;
        engine::Log::write("localadscomplete");
        sdk::reportAdEvent("InGame XML Available");
    } else if (xmltype == XML::AGlobal && MarquonAds::isadIDS_loadcounter != 0) {
        xmltype = XML::Global;
        // Back to zero, the counter blocks this branch until init or an offline setConfig sets it
        // again. The initialised flag is cleared before getIDs reaches InitializeAllAdNetworks.
        MarquonAds::isadIDS_loadcounter = 0;
        MarquonAds::marquonAdsSdk_initialized = false;
        engine::Log::write("Acount type complete");
        sdk::reportAdEvent("Account XML Available");
    }
}

engine::Status readElement(pugi::xml_node ids) {
    // Taken once at the start, since announceAndAdvance changes the shared kind and all tables of
    // one element must be read under the same one.
    const XML kind = sdk::DocumentKind::xmltype;
    // The observer sees the element before any field changes, and so also sees elements that fail
    // later on.
    if (const auto& look = sdk::idsElementObserver()) look(ids, kind);
    const Attributes attributes(ids);
    // An AGlobal document skips tables A and D, so their attributes may be absent from it.
    const bool identifiers = kind == XML::Local || kind == XML::Global;

    if (identifiers) {
        if (engine::Status s = readRows(sdk::tableA(), attributes, kind); !s) return s;
    }
    if (engine::Status s = readTableB(attributes, kind); !s) return s;
    // The pointer cannot be null, because readTableB has already failed if the attribute is
    // absent; keep this after it. The attribute is read again since isBackFilledEnabled may, under
    // Global, still hold an earlier document's setting.
    if (kind != XML::Local && sdk::readsTrue(*attributes.find(sdk::kBackFillAttribute))) {
        if (engine::Status s = readTableC(attributes); !s) return s;
    }
    if (identifiers) {
        if (engine::Status s = readRows(sdk::tableD(), attributes, kind); !s) return s;
    }
    // Reached once every table has been read. After a failure the kind stays put, and the next
    // document is read as the same kind.
    announceAndAdvance(kind);
    UtilsQrtSdk::Log(MarquonAds::CrossPromoPackages.value_or(""));
    return engine::done();
}

}  // namespace

// Null data is no error: it only sets the counter, which permits the step from AGlobal to Global
// when an element is next read.
engine::Status MarquonAds::init(std::optional<std::string> data) {
    if (HaltEverything) return engine::done();
    if (!data) {
        isadIDS_loadcounter = 1;
        return engine::done();
    }
    isadIDS_loadcounter = 2;
    // Decrypt returns an empty text on failure, which then passes through the same XML check as
    // any other document.
    return setDataObj(StringCipher::Decrypt(*data, AGameUtils::Cipher_Passwords));
}

engine::Status MarquonAds::setDataObj(std::string obj) {
    // Under Global each document is parsed, because the flag is cleared here first. Under the
    // other kinds a document is ignored while the flag is set.
    if (sdk::DocumentKind::xmltype == XML::Global) isDataRead = false;
    if (HaltEverything) return engine::done();
    UtilsQrtSdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsQrtSdk::Log("Data Already Set...");
        return engine::done();
    }
    dataObj = std::move(obj);
    isDataRead = true;
    engine::Status parsed = ParseJson();
    UtilsQrtSdk::Log("Successfully Read::::");
    return parsed;
}

// Parses without looking at HaltEverything or isDataRead and leaves both unchanged, so it works
// while the SDK is halted or when data has been read before.
engine::Status MarquonAds::temp_parsingxml(std::string obj) {
    dataObj = std::move(obj);
    return ParseJson();
}

engine::Status MarquonAds::ParseJson() {
    // xmlObj is a handle into xmlDocument's tree, so it is cleared before the reset takes that
    // tree away.
    xmlObj = pugi::xml_node();
    xmlDocument.reset();
    const std::string_view text = dataObj ? std::string_view(*dataObj) : std::string_view();
    // pugixml alone would take documents a conforming reader refuses; they are refused here
    // before any field changes.
    std::optional<std::string> fault;
    if (std::optional<engine::XmlFault> strict = engine::checkXml(text)) fault = strict->describe();
    if (!fault) {
        // The buffer is copied, so the tree does not depend on dataObj afterwards. Naming the
        // encoding keeps pugixml from guessing it.
        const pugi::xml_parse_result result =
            xmlDocument.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) fault = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    }
    if (fault) {
        // pugixml can keep a partial tree after a failed load; this drops it.
        xmlDocument.reset();
        std::string error = "QRT SDK::Configuration is not XML: " + *fault;
        engine::Log::write(error);
        return engine::fail(std::move(error));
    }
    xmlObj = xmlDocument.document_element();
    return getIDs();
}

engine::Status MarquonAds::getIDs() {
    // IDs elements are direct children of the root and are read in document order. The first
    // failure returns before the networks are initialised; a document without any IDs element
    // still initialises them.
    for (pugi::xml_node ids = xmlObj.child("IDs"); ids; ids = ids.next_sibling("IDs")) {
        if (engine::Status s = readElement(ids); !s) return s;
    }
    InitializeAllAdNetworks();
    return engine::done();
}

void MarquonAds::setdata_orderstring(int mp_id, std::string_view settempadorderstring) {
    std::erase_if(ni.idnetowrk.adnetwork, [mp_id](const ADNetwork& entry) { return entry.mp_id == mp_id; });
    int position = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = settempadorderstring.find(',', start);
        if (position == kMaxOrderEntries) {
            const auto pieces = std::count(settempadorderstring.begin(), settempadorderstring.end(), ',') + 1;
            engine::Log::write("QRT SDK::order list " + std::to_string(mp_id) + " has " + std::to_string(pieces) +
                               " entries; the first " + std::to_string(kMaxOrderEntries) + " are kept");
            break;
        }
        ni.addata(mp_id, std::string(settempadorderstring.substr(start, comma - start)), position++);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}
