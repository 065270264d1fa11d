/*
 * Turns JSON text into a PlatformSettings value and hands that value to the classes it configures.
 * Loading reads the file and passes its text to parse, which runs one reader per section over a
 * shared root and then the readers supplied by the caller. Faults gather in the field readers and
 * are checked once at the end, so a caller gets either complete settings or an error. Nothing is
 * configured until apply is called with the result.
 */
#include "platform/settings_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Upper bound of every scripted delay, so a typo cannot park a run for days.
constexpr double maxDelaySeconds = 3600;

void readDevice(JsonFields& f, DeviceSettings& s) {
    f.choice("platform", s.platform,
             {{"android", engine::PlatformKind::Android}, {"desktop", engine::PlatformKind::Desktop}})
        .field("packageIdentifier", s.packageIdentifier)
        .field("productName", s.productName)
        .field("developerName", s.developerName)
        .field("installedPackages", s.installedPackages)
        .choice("network", s.network,
                {{"none", Reachability::NotReachable},
                 {"carrier", Reachability::ViaCarrierDataNetwork},
                 {"wifi", Reachability::ViaLocalAreaNetwork}})
        .field("currentActivity", s.currentActivity)
        .field("launchBrowser", s.launchBrowser)
        .field("screenHeight", s.screenHeightPixels, 1, 100000);
}

void readAnalytics(JsonFields& f, AnalyticsSettings& s) {
    f.field("facebookAppId", s.facebookAppId).field("facebookInitSeconds", s.facebookInitSeconds, 0.0, maxDelaySeconds);
}

void readDialogs(JsonFields& f, DialogSettings& s) {
    f.choices("answers", s.answers,
              {{"first", DialogAnswer::First},
               {"second", DialogAnswer::Second},
               {"close", DialogAnswer::Close},
               {"none", DialogAnswer::None}})
        .field("answerSeconds", s.answerSeconds, 0.0, maxDelaySeconds);
}

void readDailyRewards(JsonFields& f, DailyRewardsSettings& s) {
    // Read into a separate list that replaces the default days as a whole; without the key the
    // defaults stay.
    if (f.has("days")) {
        std::vector<DailyPrize> days;
        f.objects("days", [&](JsonFields& day, std::size_t) {
            // A new prize for each entry, so a key left out takes the default of DailyPrize and
            // not the value of the day before.
            DailyPrize prize;
            day.field("unit", prize.unit).field("amount", prize.amount);
            days.push_back(prize);
        });
        // Tested only while no fault has been found, since a faulty list may also come out empty.
        if (f.ok() && days.empty()) f.fail("days", "expected at least one day");
        s.days = std::move(days);
    }
    f.field("claimIntervalSeconds", s.claimIntervalSeconds, 1.0, 1e9)
        .field("streakResetSeconds", s.streakResetSeconds, 1.0, 1e9)
        .field("autoClaim", s.autoClaim)
        .field("claimSeconds", s.claimSeconds, 0.0, maxDelaySeconds);
    // Compared after both fields are read, because either may still hold its default. An interval
    // of 100 with a reset of 50 is refused, while 100 with 100 passes.
    if (f.ok() && s.streakResetSeconds < s.claimIntervalSeconds) {
        f.fail("streakResetSeconds", "expected at least claimIntervalSeconds");
    }
}

void readMovie(JsonFields& f, MovieSettings& s) {
    f.field("durationSeconds", s.durationSeconds, 0.0, maxDelaySeconds)
        .field("touchAfterSeconds", s.touchAfterSeconds, -1.0, maxDelaySeconds);
}

}  // namespace

engine::Result<PlatformSettings> SettingsFile::parse(std::string_view text, std::string_view source,
                                                     const std::vector<SettingsSection>& sections) {
    auto document = JsonFields::parse(text, source);
    if (!document) return engine::fail(document.error());

    PlatformSettings settings;
    JsonFields root(*document, std::string(source));
    root.object("device", [&](JsonFields& f) { readDevice(f, settings.device); })
        .object("analytics", [&](JsonFields& f) { readAnalytics(f, settings.analytics); })
        .object("dialogs", [&](JsonFields& f) { readDialogs(f, settings.dialogs); })
        .object("dailyRewards", [&](JsonFields& f) { readDailyRewards(f, settings.dailyRewards); })
        .object("movie", [&](JsonFields& f) { readMovie(f, settings.movie); });
    // Has to run before finish(), which refuses keys that no reader has asked for.
    for (const SettingsSection& section : sections) root.object(section.name, section.read);

    engine::Status status = root.finish();
    if (!status) return engine::fail(status.error());
    return settings;
}

engine::Result<PlatformSettings> SettingsFile::load(const std::filesystem::path& file,
                                                    const std::vector<SettingsSection>& sections) {
    // Only the last path component, so an error from a/b/settings.json begins with
    // "settings.json".
    std::string source = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::fail(source + ": cannot read " + file.string());
    std::ostringstream text;
    // For an empty file this marks text as failed and not in, so the empty string goes on to
    // parse.
    text << in.rdbuf();
    if (in.bad()) return engine::fail(source + ": cannot read " + file.string());
    return parse(text.str(), source, sections);
}

// Covers the five built-in sections. Sections read through a SettingsSection are not part of
// PlatformSettings, so their modules must put them into effect themselves.
void SettingsFile::apply(const PlatformSettings& settings) {
    Device::configure(settings.device);
    FacebookSdk::configure(settings.analytics);
    NativeDialogPlugin::configure(settings.dialogs);
    DailyRewards::configure(settings.dailyRewards);
    MoviePlayer::configure(settings.movie);
}

}  // namespace platform
