/*
 * Parses configuration documents, then lets the ad mediation act on a list of calls without a
 * device and prints what happens as JSON lines. parseOptions turns the command line into Options;
 * simulate feeds the documents to the parser, sets up sandbox networks that fill as asked and
 * starts the adapters. After each call it runs frames until things have settled, while
 * printTraced, attached as trace listener, writes the output. The parsed ad identifiers are shared
 * static fields, so the order has to stay: parse, tag the identifiers, configure the sandbox,
 * start the adapters.
 */
#include "app/qrtcfg/simulate.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "adapters/ad_manager_template.h"
#include "app/qrtcfg/arguments.h"
#include "app/qrtcfg/documents.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "mediation/ad_networks.h"
#include "mediation/ads_main_manager_controller.h"
#include "mediation/ads_utils.h"
#include "mediation/house_ad_sources.h"
#include "platform/ad_network.h"
#include "platform/sandbox/ad_screen.h"
#include "platform/sandbox/sandbox.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_event.h"
#include "sdk/ad_ids.h"

namespace qrtcfg {

namespace {
// The help text; NETWORKS stands for the networks' names in --ready (readyNetwork below).
constexpr std::string_view kHelpText =
    R"(usage: qrtcfg simulate [--pass P] [--platform android|desktop] [--installed PKG]...
                       [--ready LIST]... [--set NAME=N]... DOC... -- CALL...

Replays mediation decisions for a configuration without a device. The documents are parsed as by
"qrtcfg parse"; then the mediation controller and every network's adapter run headless over the
sandbox ad networks, and each CALL is made on the controller in turn.

  --ready LIST     comma list of what fills: NETWORK.KIND, NETWORK one of NETWORKS
                   and KIND one of interstitial, video, banner, optionally with "=P": then each load fills by chance, with probability
                   P (0 to 1, the sandbox's seeded draws, so a replay repeats); and the house
                   sources gif (a decoded GIF is cached) and fullscreen (the first house picture
                   is cached). Every other load fails, also when its ad unit is the same as that
                   of a kind that fills (absent identifiers are all empty).
  --set NAME=N     starts a controller counter at N (0 to 1000000; ban_attempt 0 to 2):
                   count_Network, max_attempt, lastattempt, countlastattempt, ban_attempt
  --pass P, --platform KIND, --installed PKG   as for "qrtcfg parse"

CALLs:
  selection, gp, exit   the interstitial placement, called directly (no ad-call delay)
  banner                Load_Banner_Ad
  hide_banner           hide_Banner
  video                 loadReward_VideoAd, as the watch-video screen asks for it: the
                        subscribers of videocomplete cleared and one subscribed, which prints
                        {"t":"videocomplete"} each time the event is raised

Loads that fill complete, and shown ads close (rewarded videos watched to their end), before
the next CALL starts. Every network's adapter runs, so a network not named in --ready is asked
to load and stays not ready.

Output: JSON lines in the order things happen: {"t":"debug","text":S} for debug lines,
{"t":"call","name":"NETWORK.OPERATION"} for each adapter or SDK operation mediation calls,
{"t":"event","name":S} for each ad event, {"t":"scene","load":N} for each house screen opened,
{"t":"videocomplete"} each time a video CALL's subscriber is told of a reward,
{"t":"shown","network":NETWORK,"kind":K} for each full-screen ad that was on screen (K one of
interstitial, rewardedVideo, splash; NETWORK as the sandbox settings name it),
and at the end of each CALL {"t":"state",...} with the five counters. The adapters start (and
make their first loads) before the first CALL; that is not printed.

Exit status: 0 done, 1 the parser rejected a document (the simulation runs on what it kept),
2 bad usage or a document that cannot be read or decrypted.
)";
}  // namespace

std::string simulateHelp() {
    std::string keys;
    // Built from the same table and trace names that readyNetwork searches, so the help lists the
    // names --ready accepts.
    for (const platform::AdNetworkInfo& n : platform::kAdNetworks) {
        if (!keys.empty()) keys += ", ";
        keys += mediation::traceName(n.network);
    }
    std::string help(kHelpText);
    // Replaces the first "NETWORKS" in the text, eight characters long, which stands in the
    // --ready paragraph. If that word were taken out of kHelpText, find would give npos and
    // replace would throw std::out_of_range.
    help.replace(help.find("NETWORKS"), 8, keys);
    return help;
}

namespace {

namespace sb = platform::sandbox;

// addCounter checks names against this list and setCounter applies them. A name added here alone
// would be accepted and then have no effect; kCalls and call() depend on each other in the same
// way.
constexpr std::string_view kCounters[] = {"count_Network", "max_attempt", "lastattempt", "countlastattempt",
                                          "ban_attempt"};
// configuredAdUnits and adUnits test for the first two and take anything else as a banner, so a
// further kind needs changes there as well.
constexpr std::string_view kKinds[] = {"interstitial", "video", "banner"};
constexpr std::string_view kCalls[] = {"selection", "gp", "exit", "banner", "hide_banner", "video"};

// Real seconds that pass after each CALL (and after the start-up): loads report in the frame
// after they were asked for, so chains of retries settle well within it.
constexpr double kSettleSeconds = 1.0;
// Length of a sandbox rewarded video in the simulation, real seconds.
constexpr double kVideoSeconds = 0.05;
// Largest starting value of a counter: far beyond any the game reaches, and far enough below the
// int range that the few steps each CALL adds cannot overflow it.
constexpr int kMaxCounter = 1000000;
// The banner round robin's steps: 0 AdMob, 1 Audience Network, 2 AppLovin. The game reaches no other.
constexpr int kMaxBanAttempt = 2;

// The network named NETWORK in --ready: its key, or "startapp".
std::optional<sb::Network> readyNetwork(std::string_view name) {
    // The match is exact, case included. addReady refuses a name that gives nullopt, which is why
    // configureSandbox can dereference the result without a test.
    for (const platform::AdNetworkInfo& info : platform::kAdNetworks)
        if (mediation::traceName(info.network) == name) return info.network;
    return std::nullopt;
}

template <std::size_t N>
bool oneOf(std::string_view value, const std::string_view (&list)[N]) {
    // The array length is deduced from the argument, so the lists above can grow without a count
    // to keep in step.
    for (std::string_view item : list)
        if (item == value) return true;
    return false;
}

// What the command line asked for. parseOptions has checked names and ranges, and simulate relies
// on that. Both maps hold one value per name, so a repeated --ready entry or --set replaces the
// earlier value.
struct Options {
    RunOptions run;
    std::map<std::string, double> ready;  // "admob.interstitial" -> fill probability, "gif", ...
    // A counter that is not named is absent here and keeps the value it has in the controller
    // after start-up.
    std::map<std::string, int> counters;
    std::vector<std::string> documents;
    std::vector<std::string> calls;
    bool help = false;
};

// Takes one --ready value apart at its commas. In "admob.video=0.5,gif" the first item loses its
// "=0.5" and is stored as "admob.video" with 0.5; start then moves past the comma to "gif", which
// gets 1.0. An empty item, as after a trailing comma, matches no entry and is refused.
void addReady(Options& options, std::string_view list) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        std::string item(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        double probability = 1.0;
        if (const std::size_t equals = item.find('='); equals != std::string::npos) {
            const std::string number = item.substr(equals + 1);
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), probability);
            // from_chars has to reach the end of the number, so "0.5x" is refused. Stating the
            // range as a negated test also catches NaN, for which both comparisons are false.
            if (error != std::errc() || end != number.data() + number.size() ||
                !(probability >= 0.0 && probability <= 1.0))
                throw UsageError("--ready " + item + ": P must be a number from 0 to 1");
            item.resize(equals);
        }
        const std::size_t dot = item.find('.');
        // A house source is either cached or not, so it takes no probability: "gif=0.5" is
        // refused, while "gif=1" means the same as "gif". With a dot, both the network and the
        // kind have to be known.
        const bool valid =
            (dot == std::string::npos && probability == 1.0 && (item == "gif" || item == "fullscreen")) ||
            (dot != std::string::npos && readyNetwork(std::string_view(item).substr(0, dot)) &&
             oneOf(std::string_view(item).substr(dot + 1), kKinds));
        if (!valid) throw UsageError("--ready: unknown entry \"" + item + "\"");
        options.ready[item] = probability;
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

void addCounter(Options& options, std::string_view setting) {
    // Without an equals sign, equals is npos and name is the whole setting. The check below throws
    // in that case before equals + 1 is used.
    const std::size_t equals = setting.find('=');
    const std::string name(setting.substr(0, equals));
    if (equals == std::string_view::npos || !oneOf(name, kCounters))
        throw UsageError(
            "--set needs NAME=N with NAME one of count_Network, max_attempt, lastattempt, "
            "countlastattempt, ban_attempt");
    const std::string_view number = setting.substr(equals + 1);
    int value = 0;
    // A number too large for int comes back as an error and leaves value at 0, so the error has to
    // be tested as well as the limits.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Negative counters name no slot or source: the controller would never get past them.
    if (error != std::errc() || end != number.data() + number.size() || value < 0 || value > kMaxCounter)
        throw UsageError("--set " + name + ": N must be a whole number, 0 or more and at most " +
                         std::to_string(kMaxCounter));
    // This counter has the tighter limit: 3 passes the general check above but is refused here.
    if (name == "ban_attempt" && value > kMaxBanAttempt) throw UsageError("--set ban_attempt: N must be 0, 1 or 2");
    options.counters[name] = value;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    // Set before the arguments are read, so that --pass can replace it.
    options.run.passPhrase = AGameUtils::Cipher_Passwords;
    CommandLine line = readCommandLine(args, {"--pass", "--platform", "--installed", "--ready", "--set"},
                                       [&options](const std::string& name, const std::string& value) {
                                           // applyRunOption has the first go at an option and
                                           // tells whether it took it. Of the names listed above,
                                           // --ready and --set are then left, so the else branch
                                           // can take --set without testing the name.
                                           if (applyRunOption(options.run, name, value)) return;
                                           if (name == "--ready") {
                                               addReady(options, value);
                                           } else {
                                               addCounter(options, value);
                                           }
                                       });
    // A misspelt CALL has to be caught here, before a document is read, because call() does
    // nothing for a name it does not know.
    for (const std::string& call : line.afterDashes)
        if (!oneOf(call, kCalls)) throw UsageError("unknown CALL " + call);
    options.documents = std::move(line.arguments);
    options.calls = std::move(line.afterDashes);
    options.help = line.help;
    // Help skips the two checks below, so it can be asked for without documents or calls.
    if (options.help) return options;
    if (options.documents.empty()) throw UsageError("simulate needs at least one document");
    if (options.calls.empty()) throw UsageError("simulate needs \"--\" followed by at least one CALL");
    return options;
}

// The configured ad-unit identifiers of one kind, for the networks that have them.
std::vector<std::string*> configuredAdUnits(sb::Network network, std::string_view kind) {
    // The result points at the static fields themselves, because tagAdUnitsByKind changes the
    // identifiers through it. Networks without configured identifiers get an empty list.
    const bool inter = kind == "interstitial", video = kind == "video";
    if (network == sb::Network::AdMob) {
        if (inter) return {&AdIDs::AdmobInterID, &AdIDs::AdmobInter_CustomID, &AdIDs::AdmobInter_HighID};
        if (video) return {&AdIDs::AdmobVideoID};
        return {&AdIDs::AdmobNormalBannerID};
    }
    if (network == sb::Network::AudienceNetwork) {
        if (inter)
            return {&AdIDs::FBInterID,      &AdIDs::FBInter_CustomID,      &AdIDs::FBInter_AllID,
                    &AdIDs::FBInterPanelID, &AdIDs::FBInterPanel_CustomID, &AdIDs::FBInterPanel_AllID,
                    &AdIDs::FBInterExitID,  &AdIDs::FBInterExit_CustomID,  &AdIDs::FBInterExit_AllID};
        if (video) return {&AdIDs::FBVideoID, &AdIDs::FBVideoID_Custom, &AdIDs::FBVideoID_All};
        return {&AdIDs::FBBannerID};
    }
    return {};
}

// The sandbox tells ad units apart only by identifier, and kinds often share one (every absent
// identifier is empty), so a kind that fills would fill the others too. In the simulation each
// kind's identifiers carry the kind in front ("video:ca-app-pub-..."), which keeps them apart.
void tagAdUnitsByKind() {
    // Has to run exactly once per parse, as a second run would put the kind in front again. With
    // no AdMob identifiers configured, the video unit becomes "video:" and the banner unit
    // "banner:", so one can fill while the other fails.
    for (sb::Network network : {sb::Network::AdMob, sb::Network::AudienceNetwork})
        for (std::string_view kind : kKinds)
            for (std::string* id : configuredAdUnits(network, kind)) *id = std::string(kind) + ":" + *id;
}

// The sandbox ad units behind NETWORK.KIND: the configured identifiers of the networks that
// have them (tagged by kind), the sandbox's kind names for the others (none: no such kind).
std::vector<std::string> adUnits(sb::Network network, std::string_view kind) {
    // Position of the kind among the three names passed to named below; whatever is neither
    // interstitial nor video counts as the banner.
    const int k = kind == "interstitial" ? 0 : kind == "video" ? 1 : 2;
    // A null name stands for a kind the network does not have here. It gives an empty list, so
    // configureSandbox changes no ad unit for it.
    auto named = [k](const char* inter, const char* video, const char* banner) {
        const char* unit = k == 0 ? inter : k == 1 ? video : banner;
        return unit ? std::vector<std::string>{unit} : std::vector<std::string>{};
    };
    // The two networks with configured identifiers have them read at the time of the call, so the
    // tags are part of the result once tagAdUnitsByKind has run. Count is not a network and ends
    // at the empty list.
    switch (network) {
        case sb::Network::AdMob:
        case sb::Network::AudienceNetwork: {
            std::vector<std::string> units;
            for (const std::string* id : configuredAdUnits(network, kind)) units.push_back(*id);
            return units;
        }
        case sb::Network::UnityAds: return named("video", "rewardedVideo", "banner");
        case sb::Network::Chartboost: return named("interstitial", "rewardedVideo", nullptr);
        case sb::Network::StartApp: return named("fullpage", "rewardedVideo", nullptr);
        case sb::Network::IronSource: return named("interstitial", "rewardedVideo", nullptr);
        case sb::Network::AppLovin: return named("interstitial", "rewardedInterstitial", "banner");
        case sb::Network::Count: break;
    }
    return {};
}

void configureSandbox(const std::map<std::string, double>& ready) {
    // Starts with networks on which nothing fills, then raises the probability of single ad units.
    // With "admob.video=0.5", AdMob's video unit gets 0.5, while its banner and interstitial units
    // stay at the network's 0.
    sb::SandboxSettings settings;
    settings.rewardedVideoSeconds = kVideoSeconds;
    for (sb::Network n : sb::allNetworks) {
        sb::NetworkSettings& network = settings.network(n);
        network.fillProbability = 0.0;
        // kSettleSeconds relies on this: with a longer latency, the answer to a load could arrive
        // after its CALL has ended and be printed among the lines of the next one.
        network.minLatencySeconds = network.maxLatencySeconds = 0.0;
    }
    for (const auto& [item, probability] : ready) {
        const std::size_t dot = item.find('.');
        // These entries name no ad network; simulate passes them on through HouseSources instead.
        if (dot == std::string::npos) continue;  // a house source
        const sb::Network network = *readyNetwork(std::string_view(item).substr(0, dot));
        for (const std::string& unit : adUnits(network, std::string_view(item).substr(dot + 1)))
            settings.network(network).adUnits[unit].fillProbability = probability;
    }
    sb::Sandbox::configure(settings);
    // Nobody is there to close a full-screen ad, so a scripted viewer does it. Complete watches
    // rewarded videos to their end, which is what earns the reward that a video CALL listens for.
    sb::AdScreen::setViewer({sb::ViewerAction::Complete, 0.0});
}

// The house sources, as --ready says.
struct HouseSources : mediation::GifHouseAds, mediation::FullScreenHouseAd {
    // Fixed answers to what mediation asks of the house sources. simulate sets both from --ready
    // before it publishes the object, and they stay the same for the whole run.
    bool gif = false;
    bool fullScreen = false;
    bool hasDecodedGif() const override { return gif; }
    bool isFirstAvailable() const override { return fullScreen; }
};

// Turns the trace of the run into the output lines.
void printTraced(std::ostream& out, std::string_view kind, std::string_view text) {
    // A branch that recognises the trace line fills this in. The others return before the output
    // at the end, so trace lines of no interest leave no empty JSON line behind.
    nlohmann::ordered_json line;
    if (kind == "log") {
        line = {{"t", "debug"}, {"text", text}};
    } else if (kind == "mediation" && text.starts_with("call ")) {
        line = {{"t", "call"}, {"name", text.substr(5)}};
    } else if (kind == "analytics" && text.starts_with("flurry ")) {
        // "flurry <name> <value>": every ad event reaches Flurry exactly once.
        const std::string_view rest = text.substr(7);
        // The name can contain spaces, so the value is cut off at the last one: "ADShow fullscreen
        // 1" gives "ADShow fullscreen".
        line = {{"t", "event"}, {"name", rest.substr(0, rest.rfind(' '))}};
    } else if (kind == "ad" && text.find(" viewer ") != std::string_view::npos) {
        // "<network> viewer <act>(<kind>,<ad unit>)": the scripted viewer takes every full-screen
        // ad off the screen with one act (complete here, or close and skip by hand).
        const std::size_t viewer = text.find(" viewer ");
        // In "admob viewer complete(video,x)" viewer is 5 and open is 21. The act is then the 21 -
        // 5 - 8 = 8 characters from position 13, "complete", where 8 is also the length of "
        // viewer ".
        const std::size_t open = text.find('(', viewer);
        if (open == std::string_view::npos) return;
        const std::string_view act = text.substr(viewer + 8, open - viewer - 8);
        // Letting other acts of the viewer through would print more than one line for the same ad.
        if (act != "complete" && act != "close" && act != "skip") return;
        const std::string_view rest = text.substr(open + 1);
        // The kind ends at the comma, or at the closing bracket when no ad unit follows it.
        line = {
            {"t", "shown"}, {"network", text.substr(0, viewer)}, {"kind", rest.substr(0, rest.find_first_of(",)"))}};
    } else if (kind == "scene" && text.ends_with(" additive")) {
        // The scene number is the second word: "load 3 GifAd additive" gives 3. Scenes other than
        // the two house screens are left out even when they are loaded additively.
        const std::string_view rest = text.substr(text.find(' ') + 1);
        const int index = std::stoi(std::string(rest.substr(0, rest.find(' '))));
        if (index != mediation::kGifHouseAdScene && index != mediation::kFullScreenHouseAdScene) return;
        line = {{"t", "scene"}, {"load", index}};
    } else {
        return;
    }
    out << line.dump() << '\n';
}

// Closes the output of a CALL, so that a reader can tell where its lines stop. simulate prints it
// after settling, so the counters include the effect of retries.
void printState(std::ostream& out, const AdsMainManagerController& c) {
    nlohmann::ordered_json line = {{"t", "state"},
                                   {"count_Network", c.count_Network},
                                   {"max_attempt", c.max_attempt},
                                   {"lastattempt", c.lastattempt},
                                   {"countlastattempt", c.countlastattempt},
                                   {"ban_attempt", c.ban_attempt}};
    out << line.dump() << '\n';
}

// Starts one CALL and does not wait for what it sets off, so settle has to follow before the state
// is printed. parseOptions has already refused names that match none of these tests.
void call(AdsMainManagerController& c, const std::string& name, std::ostream& out) {
    if (name == "selection") c.Load_Instertitial_Selection_Ad();
    if (name == "gp") c.Load_Instertitial_GP_Ad();
    if (name == "exit") c.Load_Instertitial();
    if (name == "banner") c.Load_Banner_Ad();
    if (name == "hide_banner") c.hide_Banner();
    if (name == "video") {
        // Clearing comes before subscribing so that one subscriber is left. Without it, a second
        // video CALL would add another, and a single reward would print two lines.
        AdsMainManagerController::removeall_rewardevent();
        AdsMainManagerController::videocomplete.subscribe([&out] { out << R"({"t":"videocomplete"})" << '\n'; });
        c.loadReward_VideoAd();
    }
}

// Runs frames for one second of the engine's clock, which leaves ample room for a rewarded video
// of 0.05 seconds and the loads around it. It goes by the clock alone and does not look whether
// something is still pending.
void settle(engine::Runtime& runtime) {
    const double until = engine::Time::realtimeSinceStartup() + kSettleSeconds;
    while (engine::Time::realtimeSinceStartup() < until) runtime.step();
}

// Takes names from kCounters and values that addCounter has limited, so nothing is checked again
// here.
void setCounter(AdsMainManagerController& c, const std::string& name, int value) {
    if (name == "count_Network") c.count_Network = value;
    if (name == "max_attempt") c.max_attempt = value;
    if (name == "lastattempt") c.lastattempt = value;
    if (name == "countlastattempt") c.countlastattempt = value;
    if (name == "ban_attempt") c.ban_attempt = value;
}

int simulate(const Options& options, std::ostream& out, std::ostream& err) {
    // Read everything first: a bad input stops the run before anything runs.
    std::vector<Document> documents;
    for (const std::string& name : options.documents) {
        // The documents are kept in the order of the command line, which is also the order in
        // which the parser gets them.
        engine::Result<Document> document = loadDocument(name, options.run.passPhrase);
        if (!document) {
            err << "qrtcfg: " << document.error() << '\n';
            return 2;
        }
        documents.push_back(std::move(*document));
    }

    // The runtime first: making it starts a fresh launch, which the parser run then configures.
    auto runtime = std::make_unique<engine::Runtime>();
    auto run = ParserRun::start(options.run);
    if (!run) {
        err << "qrtcfg: " << run.error() << '\n';
        return 2;
    }
    int status = 0;
    for (const Document& document : documents) {
        // A rejected document does not end the loop. Later ones are still fed and the calls still
        // run, but the exit status stays 1 even if those succeed.
        if (engine::Status parsed = (*run)->feed(document); !parsed) {
            err << "qrtcfg: " << document.name << ": " << parsed.error() << '\n';
            status = 1;
        }
    }

    // Mediation opens the house screens by scene number, so the numbers have to be in the build.
    // The scenes need no content, as just their loading is printed.
    auto empty = [](engine::Scene&) {};
    engine::SceneManager::addToBuild(0, "Simulation", empty);
    engine::SceneManager::addToBuild(mediation::kGifHouseAdScene, "GifAd", empty);
    // The house picture reports its impression itself once it is on screen; here it always is.
    engine::SceneManager::addToBuild(mediation::kFullScreenHouseAdScene, "FullScreenAd",
                                     [](engine::Scene&) { sdk::reportAdEvent("ADShow fullscreen"); });
    runtime->start(0);
    // From here the order matters: tagging changes the identifiers the parser left,
    // configureSandbox takes the tagged ones as keys, and both have to be done before
    // createAdManager brings in the adapters, which then make their first loads.
    tagAdUnitsByKind();
    configureSandbox(options.ready);
    // Published by address below, so this object has to live for as long as mediation can ask it.
    HouseSources house;
    house.gif = options.ready.count("gif") > 0;
    house.fullScreen = options.ready.count("fullscreen") > 0;
    mediation::HouseAdSources::gif.publish(&house);
    mediation::HouseAdSources::fullScreen.publish(&house);

    engine::createObject("AdsUtils")->addComponent<AdsUtils>();
    adapters::createAdManager({});
    // Lets the adapters start and finish their first loads before the counters are set and the
    // listener is attached. Otherwise start-up could change the starting values and would show in
    // the output.
    settle(*runtime);
    // instance is dereferenced without a test, so this has to stay after the ad manager has been
    // created.
    AdsMainManagerController& controller = *AdsMainManagerController::instance;
    for (const auto& [name, value] : options.counters) setCounter(controller, name, value);
    // Each CALL's lines end with its state line, after what it started has settled.
    engine::Trace::setListener(
        [&out](double, std::string_view kind, std::string_view text) { printTraced(out, kind, text); });
    for (const std::string& name : options.calls) {
        call(controller, name, out);
        settle(*runtime);
        printState(out, controller);
    }
    // Detached before the teardown, whose trace lines belong to no CALL. The listener also holds a
    // reference to out, so it must not stay behind when this function returns.
    engine::Trace::setListener(nullptr);
    // Done by hand because runtime is declared before house: left to the end of the scope, house
    // would be destroyed first, while the objects of the runtime still exist.
    runtime.reset();
    return status;
}

}  // namespace

int runSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    // The try covers the reading of options alone. Bad usage becomes a message and status 2 here,
    // while simulate reports unreadable or rejected documents through its own return value.
    try {
        options = parseOptions(args);
    } catch (const UsageError& error) {
        err << "qrtcfg: " << error.what() << "\n(run \"qrtcfg simulate --help\" for usage)\n";
        return 2;
    }
    if (options.help) {
        out << simulateHelp();
        return 0;
    }
    return simulate(options, out, err);
}

}  // namespace qrtcfg
