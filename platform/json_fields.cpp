/*
 * Reads JSON objects strictly, turning type, range and spelling faults into one error text that
 * carries the key path. Typed reads fetch their value through take(), which also notes the key as
 * asked for; whatever was never asked for is reported once the object's reader is done. Nested
 * readers write into the root's error text, so a fault at any depth stops the reads that follow at
 * every level. The root must end with finish(), which checks its own keys and hands the error
 * over; nested objects are checked right after their callback.
 */
#include "platform/json_fields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Stream output keeps six significant digits and drops trailing zeros: 1920.0 prints as "1920",
// where std::to_string would give "1920.000000". Large bounds are rounded, 1234567 to
// "1.23457e+06".
std::string formatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

JsonFields::JsonFields(const nlohmann::json& object, std::string source)
    : JsonFields(object, std::move(source), {}, nullptr) {}

// The root passes a null error and so points at its own text; a nested reader gets its parent's
// pointer. As error_ may point into the object itself, a copied reader would write to the wrong
// text, hence the deleted copies. A value that is not an object leaves object_ null, which the
// other methods must test before use.
JsonFields::JsonFields(const nlohmann::json& object, std::string source, std::string path, std::string* error)
    : object_(&object), source_(std::move(source)), path_(std::move(path)), error_(error ? error : &ownError_) {
    if (!object.is_object()) {
        object_ = nullptr;
        failAt(path_, "expected an object");
    }
}

engine::Result<nlohmann::json> JsonFields::parse(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message names the byte position of the fault.
        return engine::fail(std::string(source) + ": not valid JSON: " + e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // A number past the range of a double (1e400): its message quotes the number.
        return engine::fail(std::string(source) + ": a number out of range: " + e.what());
    }
}

std::string JsonFields::keyPath(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

void JsonFields::failAt(const std::string& path, std::string_view message) {
    // The first fault wins, since later ones may only follow from it. Messages must not be empty
    // in effect: a non-empty text is what ok() takes as failure.
    if (!error_->empty()) return;
    *error_ = source_ + ": " + (path.empty() ? std::string() : path + ": ") + std::string(message);
}

void JsonFields::fail(std::string_view key, std::string_view message) { failAt(keyPath(key), message); }

// Does not mark the key as read, so a key that is only probed here is still reported as unknown.
bool JsonFields::has(std::string_view key) const { return object_ && object_->contains(key); }

// The key is noted even when absent, and only once if read again. The returned pointer refers into
// the caller's document and lives no longer than that. Null means absent or already failed, so
// typed reads simply return and leave the variable alone.
const nlohmann::json* JsonFields::take(std::string_view key) {
    if (!ok() || !object_) return nullptr;
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    return &*it;
}

std::vector<std::string> JsonFields::unreadKeys() const {
    std::vector<std::string> keys;
    if (!object_) return keys;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) keys.push_back(it.key());
    }
    return keys;
}

void JsonFields::checkUnknown() {
    if (!ok()) return;
    std::vector<std::string> unknown = unreadKeys();
    if (!unknown.empty()) failAt(keyPath(unknown.front()), "unknown key");
}

engine::Status JsonFields::finish() {
    checkUnknown();
    if (!ok()) return engine::fail(*error_);
    return engine::done();
}

JsonFields& JsonFields::field(std::string_view key, bool& out) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    if (!value->is_boolean()) {
        fail(key, "expected true or false");
    } else {
        out = value->get<bool>();
    }
    return *this;
}

JsonFields& JsonFields::field(std::string_view key, std::string& out) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    if (!value->is_string()) {
        fail(key, "expected a string");
    } else {
        out = value->get<std::string>();
    }
    return *this;
}

JsonFields& JsonFields::field(std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    if (!value->is_array()) {
        fail(key, "expected an array of strings");
        return *this;
    }
    // Collected aside so that a bad element leaves the caller's list whole. For ["a", 3] the error
    // path ends in "[1]" and out keeps its earlier contents.
    std::vector<std::string> items;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& item = (*value)[i];
        if (!item.is_string()) {
            failAt(keyPath(key) + "[" + std::to_string(i) + "]", "expected a string");
            return *this;
        }
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return *this;
}

bool JsonFields::readNumber(std::string_view key, double& out, double min, double max) {
    const nlohmann::json* value = take(key);
    if (!value) return false;
    if (!value->is_number()) {
        fail(key, "expected a number");
        return false;
    }
    double number = value->get<double>();
    if (!std::isfinite(number) || number < min || number > max) {
        fail(key, "expected a number from " + formatNumber(min) + " to " + formatNumber(max));
        return false;
    }
    out = number;
    return true;
}

JsonFields& JsonFields::field(std::string_view key, double& out) {
    // The lower bound is lowest(), not min(), which for floating types is the smallest positive
    // normal value and would refuse zero and negatives.
    return field(key, out, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
}

JsonFields& JsonFields::field(std::string_view key, float& out) {
    return field(key, out, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
}

JsonFields& JsonFields::field(std::string_view key, double& out, double min, double max) {
    readNumber(key, out, min, max);
    return *this;
}

JsonFields& JsonFields::field(std::string_view key, float& out, float min, float max) {
    double number = 0;
    // The range was checked as a double, so the narrowing cast cannot overflow; it may still
    // round.
    if (readNumber(key, number, min, max)) out = static_cast<float>(number);
    return *this;
}

bool JsonFields::readInteger(std::string_view key, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const nlohmann::json* value = take(key);
    if (!value) return false;
    bool inRange = false;
    std::int64_t number = 0;
    // The unsigned case must come first, because is_number_integer() is also true for unsigned
    // values. Comparing with the int64 maximum before casting keeps 9223372036854775808 from
    // wrapping to a negative number and passing a signed range check. A value such as 1.5 is
    // stored as floating point and falls to the last branch.
    if (value->is_number_unsigned()) {
        auto u = value->get<std::uint64_t>();
        inRange = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                  static_cast<std::int64_t>(u) >= min && static_cast<std::int64_t>(u) <= max;
        number = static_cast<std::int64_t>(u);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
        inRange = number >= min && number <= max;
    } else {
        fail(key, "expected a whole number");
        return false;
    }
    if (!inRange) {
        fail(key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = number;
    return true;
}

// Returns the position in names, which the choice templates use as the index into their own list,
// so both must keep the same order. Matching is exact, including case. A value that is not a
// string gets the same message as an unknown name.
int JsonFields::matchChoice(const std::string& path, const nlohmann::json& value,
                            const std::vector<std::string_view>& names) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) return static_cast<int>(i);
        }
    }
    std::string message = "expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) message += ", ";
        message += names[i];
    }
    failAt(path, message);
    return -1;
}

int JsonFields::readChoice(std::string_view key, const std::vector<std::string_view>& names) {
    const nlohmann::json* value = take(key);
    // An absent key gives -1 without an error, while a bad value gives -1 with one; in both cases
    // the caller keeps its default.
    if (!value) return -1;
    return matchChoice(keyPath(key), *value, names);
}

bool JsonFields::readChoices(std::string_view key, const std::vector<std::string_view>& names, std::vector<int>& out) {
    const nlohmann::json* value = take(key);
    if (!value) return false;
    if (!value->is_array()) {
        fail(key, "expected an array of strings");
        return false;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
        int index = matchChoice(keyPath(key) + "[" + std::to_string(i) + "]", (*value)[i], names);
        // Indexes found before the fault stay in out, so callers must ignore it when false is
        // returned. An empty array succeeds with no indexes.
        if (index < 0) return false;
        out.push_back(index);
    }
    return true;
}

JsonFields& JsonFields::object(std::string_view key, const std::function<void(JsonFields&)>& read) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    // The child borrows the value and the shared error text, so the callback must not keep the
    // reader after it returns.
    JsonFields child(*value, source_, keyPath(key), error_);
    if (child.ok()) read(child);
    child.checkUnknown();
    return *this;
}

JsonFields& JsonFields::objects(std::string_view key, const std::function<void(JsonFields&, std::size_t index)>& read) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    if (!value->is_array()) {
        fail(key, "expected an array of objects");
        return *this;
    }
    // Testing ok() here stops at the first faulty element, so read is not called for those after
    // it.
    for (std::size_t i = 0; i < value->size() && ok(); ++i) {
        JsonFields child((*value)[i], source_, keyPath(key) + "[" + std::to_string(i) + "]", error_);
        if (child.ok()) read(child, i);
        child.checkUnknown();
    }
    return *this;
}

JsonFields& JsonFields::entries(std::string_view key,
                                const std::function<void(std::string_view name, JsonFields&)>& read) {
    const nlohmann::json* value = take(key);
    if (!value) return *this;
    if (!value->is_object()) {
        fail(key, "expected an object");
        return *this;
    }
    // Any key is accepted at this level, since the names are data; only the keys inside each entry
    // are checked as known or unknown.
    for (auto it = value->begin(); it != value->end() && ok(); ++it) {
        JsonFields child(it.value(), source_, keyPath(key) + "." + it.key(), error_);
        if (child.ok()) read(it.key(), child);
        child.checkUnknown();
    }
    return *this;
}

}  // namespace platform
