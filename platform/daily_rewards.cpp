#include "platform/daily_rewards.h"

#include <chrono>
#include <cstdlib>
#include <map>

#include "engine/key_value_store.h"
#include "engine/main_thread.h"
#include "engine/process_state.h"

namespace platform {

namespace {

constexpr std::string_view lastDayKey = "DailyRewardsLastClaimDay";
// Epoch seconds exceed what an int or a float key holds exactly, so the time is stored as text.
constexpr std::string_view lastTimeKey = "DailyRewardsLastClaimTime";

struct RewardsState {
    DailyRewardsSettings settings;
    DailyRewards::Clock clock;
    bool panelShown = false;
    std::map<int, DailyRewards::PrizeClaimedHandler> handlers;
    int nextToken = 1;
    // Bumped by every reset and every panel opening, so a scripted claim of an earlier opening
    // (or launch) does nothing.
    int opening = 0;
};

RewardsState& state() {
    static RewardsState s;
    return s;
}

const bool registered = engine::ProcessState::add([] {
    int opening = state().opening + 1;
    state() = RewardsState{};
    state().opening = opening;
});

double now() {
    if (state().clock) return state().clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct LastClaim {
    int day;
    double time;
};

// The stored last claim; none before the first claim or when the stored values are unusable.
std::optional<LastClaim> lastClaim() {
    if (!engine::Prefs::hasKey(lastDayKey) || !engine::Prefs::hasKey(lastTimeKey)) return std::nullopt;
    std::string text = engine::Prefs::getString(lastTimeKey);
    char* end = nullptr;
    double time = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    int day = engine::Prefs::getInt(lastDayKey, -1);
    if (day < 0) return std::nullopt;
    // A clock set back below the last claim would lock the calendar until it caught up again;
    // count the claim as made now instead.
    double current = now();
    if (time > current) {
        time = current;
        engine::Prefs::setString(lastTimeKey, std::to_string(time));
    }
    return LastClaim{day, time};
}

void scheduleScriptedClaim() {
    const DailyRewardsSettings& settings = state().settings;
    if (!settings.autoClaim) return;
    int opening = state().opening;
    engine::RealTimer::after(settings.claimSeconds, [opening] {
        if (state().opening != opening || !state().panelShown) return;
        if (DailyRewards::isClaimAvailable()) (void)DailyRewards::claim();
        DailyRewards::hidePanel();
    });
}

}  // namespace

void DailyRewards::configure(const DailyRewardsSettings& settings) { state().settings = settings; }

const DailyRewardsSettings& DailyRewards::settings() { return state().settings; }

void DailyRewards::setClock(Clock clock) { state().clock = std::move(clock); }

void DailyRewards::showPanel() {
    if (state().panelShown) return;
    state().panelShown = true;
    ++state().opening;
    scheduleScriptedClaim();
}

void DailyRewards::hidePanel() { state().panelShown = false; }

bool DailyRewards::isPanelShown() { return state().panelShown; }

int DailyRewards::currentDay() {
    const DailyRewardsSettings& settings = state().settings;
    std::optional<LastClaim> last = lastClaim();
    if (!last || settings.days.empty()) return 0;
    if (now() - last->time >= settings.streakResetSeconds) return 0;
    return (last->day + 1) % static_cast<int>(settings.days.size());
}

double DailyRewards::secondsUntilClaim() {
    std::optional<LastClaim> last = lastClaim();
    if (!last) return 0;
    double wait = last->time + state().settings.claimIntervalSeconds - now();
    return wait > 0 ? wait : 0;
}

bool DailyRewards::isClaimAvailable() { return !state().settings.days.empty() && secondsUntilClaim() == 0; }

engine::Status DailyRewards::claim() {
    if (state().settings.days.empty()) return engine::fail("the calendar has no days");
    if (!isClaimAvailable()) return engine::fail("no prize available yet");
    int day = currentDay();
    // The claim and what the handlers credit for it are one transaction: a crash never uses up a
    // day without its prize, nor pays a prize twice.
    engine::Prefs::Transaction claimed;
    engine::Prefs::setInt(lastDayKey, day);
    engine::Prefs::setString(lastTimeKey, std::to_string(now()));
    engine::Prefs::save();

    // Handlers may add or remove handlers; each one present when raised and still present when its
    // turn comes is called.
    std::vector<int> tokens;
    for (const auto& [token, handler] : state().handlers) tokens.push_back(token);
    for (int token : tokens) {
        auto it = state().handlers.find(token);
        if (it == state().handlers.end()) continue;
        PrizeClaimedHandler handler = it->second;
        handler(day);
    }
    return engine::done();
}

std::optional<DailyPrize> DailyRewards::prize(int day) {
    const std::vector<DailyPrize>& calendar = state().settings.days;
    if (day < 0 || day >= static_cast<int>(calendar.size())) return std::nullopt;
    return calendar[static_cast<std::size_t>(day)];
}

const std::vector<DailyPrize>& DailyRewards::days() { return state().settings.days; }

int DailyRewards::addPrizeClaimedHandler(PrizeClaimedHandler handler) {
    int token = state().nextToken++;
    state().handlers.emplace(token, std::move(handler));
    return token;
}

void DailyRewards::removePrizeClaimedHandler(int token) { state().handlers.erase(token); }

}  // namespace platform
