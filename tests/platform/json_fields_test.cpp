/*
 * Tests reading a JSON settings text into typed variables, where unknown keys, wrong types and
 * numbers out of range are refused with a message that names the key path. The helper readSample
 * parses the text, walks the nested sections through callbacks and returns the result of finish(),
 * so good and faulty texts go through the same reader. Text that is not JSON stops it before the
 * walk, while faults in the content come out at finish(). The last test uses the reader directly
 * for sections whose keys are not known beforehand.
 */
#include "platform/json_fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

enum class Net { None, Wifi };

// The defaults for count, chance, name and net differ from zero, empty or the first enumerator, so
// a field that was left alone can be told from one that was overwritten with a blank value.
struct Sample {
    bool flag = false;
    int count = 3;
    double chance = 0.5;
    std::string name = "default";
    std::vector<std::string> names;
    Net net = Net::Wifi;
    std::vector<int> items;
};

engine::Status readSample(std::string_view text, Sample& sample) {
    auto document = platform::JsonFields::parse(text, "settings.json");
    if (!document) return engine::fail(document.error());
    platform::JsonFields root(*document, "settings.json");
    // The callbacks fill the sample while the walk is still going on, so after a failed status it
    // may hold part of the values. Check the status before using it.
    root.object("device", [&](platform::JsonFields& device) {
        device.field("flag", sample.flag)
            .field("count", sample.count, 0, 10)
            .field("chance", sample.chance, 0.0, 1.0)
            .field("name", sample.name)
            .field("names", sample.names)
            .choice("network", sample.net, {{"none", Net::None}, {"wifi", Net::Wifi}});
        device.objects("items", [&](platform::JsonFields& item, std::size_t) {
            // Declared inside the callback so that each item starts from 0. An item without the
            // key then adds 0 instead of the value of the item before it, as {} does in the first
            // test.
            int value = 0;
            item.field("value", value);
            sample.items.push_back(value);
        });
    });
    // The callbacks return nothing, so this is where a fault found in any section reaches the
    // caller.
    return root.finish();
}

TEST(JsonFields, ReadsPresentKeysAndKeepsDefaultsForAbsentOnes) {
    Sample sample;
    // The chance is written as the whole number 1 to show that a fractional field takes it too.
    // The name is missing, so its default has to survive.
    auto status = readSample(R"({"device": {"flag": true, "count": 7, "chance": 1, "names": ["a", "b"],
                                            "network": "none", "items": [{"value": 4}, {}]}})",
                             sample);
    ASSERT_TRUE(status) << status.error();
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.count, 7);
    EXPECT_DOUBLE_EQ(sample.chance, 1.0);
    EXPECT_EQ(sample.name, "default");
    EXPECT_EQ(sample.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sample.net, Net::None);
    EXPECT_EQ(sample.items, (std::vector<int>{4, 0}));
}

TEST(JsonFields, RefusesFaultsWithTheirKeyPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault, and the messages are compared in full. Keys are joined by dots and
    // list positions count from 0, as in device.items[1].valu; a fault in the root itself has no
    // path after the source name.
    const Case cases[] = {
        {R"({"devise": {}})", "settings.json: devise: unknown key"},
        {R"({"device": {"flag": true, "netwrk": "wifi"}})", "settings.json: device.netwrk: unknown key"},
        {R"({"device": {"network": "lte"}})", "settings.json: device.network: expected one of none, wifi"},
        {R"({"device": {"network": 1}})", "settings.json: device.network: expected one of none, wifi"},
        {R"({"device": {"flag": 1}})", "settings.json: device.flag: expected true or false"},
        {R"({"device": {"count": "7"}})", "settings.json: device.count: expected a whole number"},
        {R"({"device": {"count": 2.5}})", "settings.json: device.count: expected a whole number"},
        {R"({"device": {"count": 11}})", "settings.json: device.count: expected a whole number from 0 to 10"},
        {R"({"device": {"chance": 1.5}})", "settings.json: device.chance: expected a number from 0 to 1"},
        {R"({"device": {"name": null}})", "settings.json: device.name: expected a string"},
        {R"({"device": {"names": ["a", 2]}})", "settings.json: device.names[1]: expected a string"},
        {R"({"device": {"items": [{"value": 1}, {"valu": 2}]}})", "settings.json: device.items[1].valu: unknown key"},
        {R"({"device": []})", "settings.json: device: expected an object"},
        {R"([1, 2])", "settings.json: expected an object"},
    };
    for (const Case& c : cases) {
        Sample sample;
        auto status = readSample(c.text, sample);
        ASSERT_FALSE(status) << c.text;
        EXPECT_EQ(status.error(), c.error) << c.text;
    }
}

TEST(JsonFields, ReportsInvalidJsonWithTheSourceName) {
    Sample sample;
    auto status = readSample(R"({"device": )", sample);
    ASSERT_FALSE(status);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The parser's own detail may follow and is not pinned down.
    EXPECT_EQ(status.error().rfind("settings.json: not valid JSON", 0), 0u) << status.error();
}

TEST(JsonFields, EntriesAreReadByNameAndTakenSectionsAreNotUnknown) {
    auto document = platform::JsonFields::parse(
        R"({"units": {"ca-app-1": {"fill": 0}, "ca-app-2": {"fill": 1}}, "networks": {"anything": 1}})",
        "settings.json");
    ASSERT_TRUE(document);
    platform::JsonFields root(*document, "settings.json");
    std::vector<std::pair<std::string, double>> units;
    root.entries("units", [&](std::string_view name, platform::JsonFields& unit) {
        // The data holds only 0 and 1, so a -1 in the result would show that the key was not read.
        double fill = -1;
        unit.field("fill", fill);
        units.emplace_back(std::string(name), fill);
    });
    // Taking a section hands it over raw and counts it as handled. That is why finish() succeeds
    // below although no field inside it was declared.
    const nlohmann::json* networks = root.take("networks");
    ASSERT_NE(networks, nullptr);
    EXPECT_EQ((*networks)["anything"], 1);
    ASSERT_TRUE(root.finish());
    EXPECT_EQ(units, (std::vector<std::pair<std::string, double>>{{"ca-app-1", 0.0}, {"ca-app-2", 1.0}}));
}

}  // namespace
