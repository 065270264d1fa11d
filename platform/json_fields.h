// JsonFields: a strict reader of one JSON object into typed variables.
//
// Settings documents are outside input, so a misspelt key or a value of the wrong type must be a
// clear error, never a silent default. Each read names a key and a variable; an absent key leaves
// the variable (its documented default) alone, a present one must have the right type. Nested
// objects are read with object(), arrays of objects with objects(), objects keyed by free names
// (ad-unit ids and the like) with entries(). When a reader is done, every key it was not asked for
// is an error, so the first fault found is reported with its full key path:
//
//     platform::JsonFields root(document, "settings.json");
//     root.object("device", [&](platform::JsonFields& device) {
//         device.field("packageIdentifier", settings.packageIdentifier)
//               .choice("network", settings.network, {{"none", Reachability::NotReachable},
//                                                     {"wifi", Reachability::ViaLocalAreaNetwork}});
//     });
//     engine::Status status = root.finish();
//     // "settings.json: device.network: expected one of none, wifi"
//
// After the first error every further read does nothing, so a reader can go on without checking.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/result.h"

namespace platform {

class JsonFields {
public:
    template <typename T>
    struct Choice {
        std::string_view name;  // the text in the document
        T value;
    };

    // `object` must outlive the reader. `source` names the document in errors ("settings.json").
    JsonFields(const nlohmann::json& object, std::string source);
    JsonFields(const JsonFields&) = delete;
    JsonFields& operator=(const JsonFields&) = delete;

    // Parses a whole document; the error names the source and the position.
    static engine::Result<nlohmann::json> parse(std::string_view text, std::string_view source);

    bool has(std::string_view key) const;

    JsonFields& field(std::string_view key, bool& out);
    JsonFields& field(std::string_view key, std::string& out);
    JsonFields& field(std::string_view key, std::vector<std::string>& out);
    // Any JSON number; an integer in the document is fine for a double.
    JsonFields& field(std::string_view key, double& out);
    JsonFields& field(std::string_view key, float& out);
    // A number within [min, max].
    JsonFields& field(std::string_view key, double& out, double min, double max);
    JsonFields& field(std::string_view key, float& out, float min, float max);

    // A whole number that fits T (1.5 and 1e3 are refused; "1.0" is not a number).
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonFields& field(std::string_view key, T& out) {
        return field(key, out, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonFields& field(std::string_view key, T& out, T min, T max) {
        std::int64_t value = 0;
        if (readInteger(key, value, static_cast<std::int64_t>(min), clampToInt64(max))) {
            out = static_cast<T>(value);
        }
        return *this;
    }

    // A string that must be one of the names given.
    template <typename T>
    JsonFields& choice(std::string_view key, T& out, std::initializer_list<Choice<T>> choices) {
        std::vector<std::string_view> names;
        for (const Choice<T>& c : choices) names.push_back(c.name);
        int index = readChoice(key, names);
        if (index >= 0) out = choices.begin()[index].value;
        return *this;
    }

    // An array of strings, each one of the names given.
    template <typename T>
    JsonFields& choices(std::string_view key, std::vector<T>& out, std::initializer_list<Choice<T>> choices) {
        std::vector<std::string_view> names;
        for (const Choice<T>& c : choices) names.push_back(c.name);
        std::vector<int> indexes;
        if (readChoices(key, names, indexes)) {
            std::vector<T> values;
            for (int index : indexes) values.push_back(choices.begin()[index].value);
            out = std::move(values);
        }
        return *this;
    }

    // A nested object, read by `read` and then checked for unknown keys.
    JsonFields& object(std::string_view key, const std::function<void(JsonFields&)>& read);
    // An array of objects; each element is read by `read` with its index.
    JsonFields& objects(std::string_view key, const std::function<void(JsonFields&, std::size_t index)>& read);
    // An object whose keys are free names, each holding an object read by `read`.
    JsonFields& entries(std::string_view key, const std::function<void(std::string_view name, JsonFields&)>& read);

    // The raw value of a key, marked as read; null when absent or after an error. For values the
    // typed reads do not cover, and for sections another module reads.
    const nlohmann::json* take(std::string_view key);
    // Every key of this object that has not been read yet, in document order.
    std::vector<std::string> unreadKeys() const;

    // Reports a fault of a present key's value (a check the typed reads cannot make).
    void fail(std::string_view key, std::string_view message);

    bool ok() const { return error_->empty(); }
    // Checks this object for unknown keys and returns the first error of the whole document.
    engine::Status finish();

private:
    JsonFields(const nlohmann::json& object, std::string source, std::string path, std::string* error);

    std::string keyPath(std::string_view key) const;
    void failAt(const std::string& path, std::string_view message);
    void checkUnknown();
    bool readInteger(std::string_view key, std::int64_t& out, std::int64_t min, std::int64_t max);
    bool readNumber(std::string_view key, double& out, double min, double max);
    int readChoice(std::string_view key, const std::vector<std::string_view>& names);
    bool readChoices(std::string_view key, const std::vector<std::string_view>& names, std::vector<int>& out);
    int matchChoice(const std::string& path, const nlohmann::json& value, const std::vector<std::string_view>& names);

    template <typename T>
    static std::int64_t clampToInt64(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            return value > static_cast<T>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(value);
        } else {
            return static_cast<std::int64_t>(value);
        }
    }

    const nlohmann::json* object_;  // null when the value is not an object (an error is set)
    std::string source_;
    std::string path_;  // key path of this object, "" for the document root
    std::string ownError_;
    std::string* error_;             // the root's error text, shared by nested readers
    std::vector<std::string> read_;  // keys asked for
};

}  // namespace platform
