/*
 * Runs the game as a child process on a folder of documents and turns the trace it prints into a
 * report of ad moments, rewards, cached house ads and problems. runPreview drives this:
 * readOptions checks the command line, runGame starts the game with its output sent to files in a
 * temporary folder, and readTrace splits the trace into TraceLine records. Independent passes over
 * those records build the sections of a JSON report, which is dumped as it is or handed to
 * printText. The temporary folder also holds the game's data, so it has to be read before it is
 * removed at the end.
 */
#include "app/qrtcfg/preview.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>

#include "app/qrtcfg/arguments.h"

// Handed to posix_spawn in runGame, so the game inherits the tool's environment unchanged.
extern char** environ;

namespace qrtcfg {

// The declaration in preview.h gives this constant external linkage, which a const at namespace
// scope would not have by itself. The 45 and 600 seconds in the text repeat kDefaultSeconds and
// kScriptSeconds, so they have to be changed together.
const std::string_view kPreviewHelp = R"(usage: qrtcfg preview [--script FILE] [--seconds S] [--json] DIR

Runs the game headless on the documents of DIR, as "stunt --documents DIR" serves them (DIR holds
config/account.xml, config/game.xml and the house-ad pictures the documents name under
http://127.0.0.1:8642/), from a fresh data folder, and reports what the first session met:
  document   the document kind the session used (Local, AGlobal or Global)
  moments    each ad moment: the interstitial placement, banner, rewarded video or start-up ad
             asked for, the ad delay it waited, the network calls and house screens it reached
             and the events mediation reported ("ADShow Facebook", "ADShow Not AT ALL")
  rewards    the cash credited and the daily and video rewards
  house ads  the icons, GIFs and full-screen pictures the session cached
  problems   every log line that signals a problem, with how often it came
  checks     what the game said before and after the run: lint findings, missing files

  --script FILE  the play script ("stunt --help" describes it); by default the player agrees on
                 the consent screen, closes the start-up house picture and answers the menu's
                 first panels
  --seconds S    seconds of the session, on the game's virtual clock (default 45; with --script,
                 600 or until the script quits)
  --json         the report as one JSON object

Exit status: 0 reported, 1 the game stopped with an error (the report shows what it met), 2 bad
usage or a game that cannot be started.
)";

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Played when no --script is given. The game takes a script by path, so runPreview first writes
// this text into its temporary folder.
constexpr std::string_view kDefaultScript =
    "at 0 await On_tickbutton\n"
    "at 0 await On_consentokbutton\n"
    "at 0 await on_CloseButton\n"
    "at 1 await GetReward\n"
    "at 1 await RateLater\n"
    "at 1 await OnDailyRewardButtonClicked\n"
    "at 1 await Claim\n"
    "at 1 await CloseDailyReward\n";
constexpr double kDefaultSeconds = 45.0;
constexpr double kScriptSeconds = 600.0;
// The kinds the game is asked to trace, as one comma-separated argument. The passes below compare
// TraceLine::kind with these words; a pass looking for a kind that is missing here would find no
// lines and report nothing, without an error.
constexpr const char* kTraceKinds = "log,scene,mediation,analytics,store,ad";

// Parts of log lines that signal a problem, compared in lower case.
constexpr std::string_view kProblemMarks[] = {"error",         "fail",   "invalid", "not xml", "not found",
                                              "not available", "cannot", "refused", "no fill", "filenotfound"};

// One trace line of the form SECONDS, tab, KIND, tab, TEXT. The passes rely on the records keeping
// the order of the trace, as adMoments decides by position what belongs to which ad.
struct TraceLine {
    double seconds = 0.0;
    std::string kind;
    std::string text;
};

// Keeps the lines that have two tabs and start with a number and drops the others silently, so
// stray text on the game's standard output does not stop the report. Tabs after the second one
// stay part of the text.
std::vector<TraceLine> readTrace(std::string_view trace) {
    std::vector<TraceLine> lines;
    while (!trace.empty()) {
        const std::size_t end = std::min(trace.find('\n'), trace.size());
        const std::string_view line = trace.substr(0, end);
        // The last line may lack its newline. Then end is already the size of the trace, and the
        // min keeps remove_prefix from being asked for more characters than there are, which it
        // does not allow.
        trace.remove_prefix(std::min(end + 1, trace.size()));
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;
        TraceLine parsed;
        if (std::from_chars(line.data(), line.data() + tab1, parsed.seconds).ec != std::errc()) continue;
        parsed.kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
        parsed.text = line.substr(tab2 + 1);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // tolower is defined for the values of unsigned char, while a plain char from UTF-8 text can
    // be negative. The parameter type of the lambda does the conversion.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// A mark may stand anywhere in the line, so "fail" also finds "Failed" and "failure". The marks
// themselves are compared unchanged and have to be written in lower case, or they would match
// nothing.
bool signalsProblem(std::string_view line) {
    const std::string lower = lowerCase(line);
    return std::any_of(std::begin(kProblemMarks), std::end(kProblemMarks),
                       [&](std::string_view mark) { return lower.find(mark) != std::string::npos; });
}

// Calls that take an ad down or reload one are not what a moment reached.
bool showsSomething(std::string_view operation) {
    // Expects the operation without its network. "hide" has to stand at the start, "destroy" may
    // stand anywhere, and "loadbanner" has to be the whole name: HideBanner is left out, while
    // LoadBannerAd counts.
    const std::string lower = lowerCase(operation);
    return !lower.starts_with("hide") && lower.find("destroy") == std::string::npos && lower != "loadbanner";
}

bool isHouseScreen(std::string_view scene) { return scene == "FullScreenAd" || scene == "GifAd"; }

// Each ad moment of the trace, in order (see preview.h). What follows a moment's ask belongs to it
// until the next ask, except that an interstitial's delayed ask (Load_Instertitial...) comes back
// to it and what follows belongs to it again.
ordered_json adMoments(const std::vector<TraceLine>& lines) {
    ordered_json moments = ordered_json::array();
    // Position of the moment that collects what follows, empty until the first one opens. It is an
    // index and not a reference because push_back can move the elements of the array.
    std::optional<std::size_t> current;
    auto open = [&](const TraceLine& line, const char* kind, std::string what) {
        moments.push_back({{"seconds", line.seconds},
                           {"kind", kind},
                           {"what", std::move(what)},
                           {"reached", ordered_json::array()},
                           {"events", ordered_json::array()}});
        current = moments.size() - 1;
    };
    // Dereferences current unchecked, so a caller has to open a moment or test current first.
    auto reach = [&](std::string what) { moments[*current]["reached"].push_back(std::move(what)); };
    for (const TraceLine& line : lines) {
        if (line.kind == "mediation" && line.text.starts_with("ask ")) {
            const std::string ask = line.text.substr(4);
            if (ask.starts_with("showAd ")) {
                open(line, "interstitial", ask.substr(7));
            } else if (ask.starts_with("Load_Banner") || ask.starts_with("request_")) {
                open(line, "banner", ask);
            } else if (ask.starts_with("loadReward")) {
                open(line, "rewarded video", ask);
            } else if (ask.starts_with("Load_Instertitial")) {
                // Searches backwards for the newest interstitial without a delay, since a banner
                // may have been asked for in between. With showAd at 10.0, Load_Banner_Ad at 11.0
                // and Load_Instertitial at 12.5, the interstitial gets a delay of 2.5 and becomes
                // current again. When none is waiting, current stays as it was.
                for (std::size_t i = moments.size(); i-- > 0;) {
                    ordered_json& moment = moments[i];
                    if (moment["kind"] != "interstitial" || moment.contains("delay")) continue;
                    moment["delay"] = line.seconds - moment["seconds"].get<double>();
                    current = i;
                    break;
                }
            }
        } else if (line.kind == "ad" && line.text == "startapp call StartAppWrapper.showSplash()") {
            open(line, "start-up", "StartApp splash");
            reach("startapp.showSplash");
        } else if (line.kind == "analytics" && line.text.starts_with("flurry ")) {
            // The event name can contain spaces and a value follows it, so the cut is at the last
            // space: "flurry ADShow Facebook 1" gives "ADShow Facebook".
            const std::string event = line.text.substr(7, line.text.rfind(' ') - 7);
            if (current && (event.starts_with("ADShow") || event.starts_with("RewardVideo")))
                moments[*current]["events"].push_back(event);
        } else if (!current && line.kind != "scene") {
            // Before the first moment there is nothing to attach a line to, and the branches below
            // dereference current. Scene lines go on, because a house screen can open a moment
            // itself.
            continue;
        } else if (line.kind == "mediation" && line.text.starts_with("call ")) {
            const std::string call = line.text.substr(5);
            // The operation is what follows the first dot. Without a dot, find gives npos and
            // adding 1 wraps to 0, so the whole call is tested.
            if (showsSomething(call.substr(call.find('.') + 1))) reach(call);
        } else if (line.kind == "ad" && moments[*current]["kind"] == "banner" &&
                   line.seconds == moments[*current]["seconds"].get<double>() &&
                   line.text.find(" call ") != std::string::npos && line.text.find(".create(") != std::string::npos) {
            // A banner the network's SDK is asked to create in the frame of the ask, with its size
            // and place.
            reach(line.text.substr(0, line.text.find(' ')) + " " + line.text.substr(line.text.find(" call ") + 6));
        }
        if (line.kind == "scene" && line.text.starts_with("load ")) {
            // The search starts behind "load ", so name is where the third word begins: "load 3
            // GifAd additive" gives name 7 and scene "GifAd". When the line ends after the name,
            // substr stops at the end of the text.
            const std::size_t name = line.text.find(' ', 5) + 1;
            const std::string scene = line.text.substr(name, line.text.find(' ', name) - name);
            if (!isHouseScreen(scene)) continue;
            // The house picture outside an interstitial is the boot's (its impression is reported
            // once the picture is on screen, after the load).
            const bool interstitial = current && moments[*current]["kind"] == "interstitial";
            // A full-screen picture outside an interstitial opens a moment of its own, whatever is
            // current. A GIF opens one when nothing or a banner is current; otherwise it counts as
            // reached by the current moment.
            if (scene == "FullScreenAd" && !interstitial) {
                open(line, "start-up", "house full-screen picture");
            } else if (!current || moments[*current]["kind"] == "banner") {
                open(line, "house screen", scene);
            }
            reach("house screen " + scene);
        }
    }
    return moments;
}

// The document kind each stage of the boot's chain completed, and the last one.
ordered_json documentKind(const std::vector<TraceLine>& lines) {
    // The texts are compared whole, so they have to keep the exact spelling of the log lines. The
    // stage seen last gives the kind, while completed lists the matches in trace order; "none"
    // remains when no stage completed.
    static const std::pair<std::string_view, std::string_view> kStages[] = {
        {"localadscomplete", "Local"}, {"Acount type complete", "AGlobal"}, {"Globalxml type complete", "Global"}};
    std::string kind = "none";
    ordered_json completed = ordered_json::array();
    for (const TraceLine& line : lines) {
        if (line.kind != "log") continue;
        for (const auto& [text, name] : kStages) {
            if (line.text != text) continue;
            kind = name;
            completed.push_back({{"seconds", line.seconds}, {"log", text}});
        }
    }
    return {{"kind", kind}, {"completed", completed}};
}

// A cash line holds the new total and not the amount paid, so the change is worked out against the
// total before it. Counting starts at 0 because the session runs on a fresh data folder.
ordered_json rewards(const std::vector<TraceLine>& lines) {
    ordered_json paid = ordered_json::array();
    long long cash = 0;
    for (const TraceLine& line : lines) {
        std::string what;
        if (line.kind == "store" && line.text.starts_with("cashin=")) {
            // to_string writes a minus sign itself, so just the plus is added by hand. Totals of
            // 500 and then 450 give "cash +500 (500)" and "cash -50 (450)"; storing the same total
            // again gives "+0".
            const long long now = std::atoll(line.text.c_str() + 7);
            what = "cash " + std::string(now >= cash ? "+" : "") + std::to_string(now - cash) + " (" +
                   std::to_string(now) + ")";
            cash = now;
        } else if (line.kind == "store" && line.text.starts_with("MY_REWARD_KEY=")) {
            what = "daily reward " + line.text.substr(14);
        } else if (line.kind == "analytics" && line.text.starts_with("flurry Video Reward")) {
            what = "video reward";
        } else {
            continue;
        }
        paid.push_back({{"seconds", line.seconds}, {"what", what}});
    }
    return paid;
}

// Log lines that signal a problem, each once with its first time and count, in order.
ordered_json problems(const std::vector<TraceLine>& lines) {
    ordered_json found = ordered_json::array();
    // Maps a log text to its position in found. emplace leaves an existing entry alone, so for a
    // repeat added is false and at->second leads to the first occurrence, whose time is kept.
    std::map<std::string, std::size_t> index;
    for (const TraceLine& line : lines) {
        if (line.kind != "log" || !signalsProblem(line.text)) continue;
        const auto [at, added] = index.emplace(line.text, found.size());
        if (added) {
            found.push_back({{"seconds", line.seconds}, {"log", line.text}, {"count", 1}});
        } else {
            found[at->second]["count"] = found[at->second]["count"].get<int>() + 1;
        }
    }
    return found;
}

// The house ads the session left in its data folder, by product: icons (PRODUCT.png), GIFs
// (PRODUCT_gif_.txt with its frames) and full-screen pictures (PRODUCT%fullinster.png).
ordered_json houseAds(const fs::path& dataFolder) {
    // Sets keep the names sorted and free of duplicates, so the report does not depend on the
    // order in which the folder is listed.
    std::set<std::string> icons, gifs, pictures;
    std::error_code error;
    // With the error code passed in, a missing folder yields no entries instead of an exception,
    // and the three lists stay empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        // This test comes first because full-screen names also end in ".png" and would otherwise
        // count as icons. The numbers cut off are the lengths of the endings: 15 for
        // "%fullinster.png", 9 for "_gif_.txt" and 4 for ".png".
        if (name.ends_with("%fullinster.png")) {
            pictures.insert(name.substr(0, name.size() - 15));
        } else if (name.ends_with("_gif_.txt")) {
            gifs.insert(name.substr(0, name.size() - 9));
        } else if (name.ends_with(".png") && name.find("_gif_") == std::string::npos) {
            icons.insert(name.substr(0, name.size() - 4));
        }
    }
    return {{"icons", icons}, {"gifs", gifs}, {"pictures", pictures}};
}

std::string readWhole(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so the caller sees no difference
    // between a missing file and an empty one.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the game wrote on standard error, without the demo server's counts of what it answered.
std::vector<std::string> checks(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && !line.starts_with("demo server answered ")) lines.emplace_back(line);
    }
    return lines;
}

// Runs `program` with `args`, its standard output and error into files; the exit status, or -1
// (after saying why) when it cannot be started or does not exit.
int runGame(const fs::path& program, const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
            std::ostream& errors) {
    // argv holds pointers into these strings, so the vector has to be complete before the first
    // pointer is taken and must not change until the game is started. The program's own path comes
    // first and a null pointer ends the list, as posix_spawn expects.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input the game cannot wait for the terminal or consume input meant
    // for the tool. The actions run in the child, so the tool's own streams stay as they are.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why the message below uses error and
    // not errno.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errors << "qrtcfg: cannot start the game " << program.string() << ": " << std::strerror(error) << '\n';
        return -1;
    }
    int status = 0;
    // A signal delivered to the tool can interrupt the wait. Trying again keeps the child from
    // being left running with its status unread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // WEXITSTATUS has a meaning for a child that exited by itself; one ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game is built beside the tool.
fs::path gameProgram() {
    std::error_code error;
    // canonical resolves links, so the game is looked for next to the real executable even when
    // the tool is called through a symbolic link. If that fails, the bare name remains, which
    // posix_spawn takes relative to the working directory.
    const fs::path executable = fs::canonical("/proc/self/exe", error);
    return error ? fs::path("stunt") : executable.parent_path() / "stunt";
}

std::string secondsText(double seconds) {
    char text[32];
    // The number is padded to nine characters so that times line up in a column: 12.5 becomes
    // three spaces and "12.500 s". duration gives the same without padding, for use within a
    // sentence.
    std::snprintf(text, sizeof text, "%9.3f s", seconds);
    return text;
}

std::string duration(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

std::string joined(const ordered_json& list, std::string_view separator) {
    std::string text;
    for (const auto& item : list) {
        if (!text.empty()) text += separator;
        text += item.get<std::string>();
    }
    return text;
}

// The report is const here, so operator[] cannot add a key and a missing one is undefined
// behaviour. The keys used below have to be filled by runPreview and its passes; delay, which a
// moment may lack, is tested with contains first.
void printText(const ordered_json& report, std::ostream& out) {
    out << "preview of " << report["documents"].get<std::string>() << ": " << duration(report["seconds"])
        << " of a first session\n";
    out << "document kind used: " << report["document"]["kind"].get<std::string>() << '\n';
    out << "ad moments:\n";
    for (const auto& moment : report["moments"]) {
        out << "  " << secondsText(moment["seconds"]) << "  " << moment["kind"].get<std::string>() << " "
            << moment["what"].get<std::string>();
        if (moment.contains("delay")) out << ", asked " << duration(moment["delay"]) << " later";
        out << ": " << (moment["reached"].empty() ? "nothing reached" : joined(moment["reached"], ", "));
        if (!moment["events"].empty()) out << " [" << joined(moment["events"], ", ") << "]";
        out << '\n';
    }
    if (report["moments"].empty()) out << "  none\n";
    out << "rewards:\n";
    for (const auto& reward : report["rewards"])
        out << "  " << secondsText(reward["seconds"]) << "  " << reward["what"].get<std::string>() << '\n';
    if (report["rewards"].empty()) out << "  none\n";
    const ordered_json& cached = report["houseAds"];
    out << "house ads cached: " << cached["icons"].size() << " icons, " << cached["gifs"].size() << " GIFs, "
        << cached["pictures"].size() << " full-screen pictures\n";
    for (const char* kind : {"icons", "gifs", "pictures"})
        if (!cached[kind].empty()) out << "  " << kind << ": " << joined(cached[kind], ", ") << '\n';
    out << "problems:\n";
    for (const auto& problem : report["problems"]) {
        out << "  " << secondsText(problem["seconds"]) << "  " << problem["log"].get<std::string>();
        if (problem["count"].get<int>() > 1) out << " (" << problem["count"].get<int>() << " times)";
        out << '\n';
    }
    if (report["problems"].empty()) out << "  none\n";
    out << "checks:\n";
    for (const auto& line : report["checks"]) out << "  " << line.get<std::string>() << '\n';
    if (report["checks"].empty()) out << "  none\n";
}

struct PreviewOptions {
    fs::path documents;
    fs::path script;  // empty: the default script
    // Left empty when --seconds is not given, because the default depends on whether a script was
    // named; runPreview chooses it.
    std::optional<double> seconds;
    bool json = false;
};

// Takes the arguments by value because it removes --json from its own copy before readCommandLine
// sees them. Bad usage leaves as a UsageError, which runPreview passes on to its caller.
PreviewOptions readOptions(std::vector<std::string> args, bool& help) {
    PreviewOptions options;
    // --json is the tool's one option without a value.
    const auto json = std::remove(args.begin(), args.end(), "--json");
    // remove shifts the kept arguments forward in their order and returns the new end, so the two
    // differ exactly when --json was found. This has to be read before erase, which invalidates
    // the iterators.
    options.json = json != args.end();
    args.erase(json, args.end());
    const CommandLine line =
        readCommandLine(args, {"--script", "--seconds"}, [&](const std::string& name, const std::string& value) {
            if (name == "--script") {
                options.script = value;
                return;
            }
            double seconds = 0.0;
            const auto read = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The whole value has to be used up, so "45s" is refused although 45 could be read
            // from it. The negated comparison also refuses NaN, for which seconds >= 0.0 is false.
            if (read.ec != std::errc() || read.ptr != value.data() + value.size() || !(seconds >= 0.0))
                throw UsageError("--seconds needs a number of seconds, not " + value);
            options.seconds = seconds;
        });
    help = line.help;
    // Returning before the folder is checked lets --help work without one.
    if (help) return options;
    if (line.arguments.size() != 1 || !line.afterDashes.empty()) throw UsageError("preview needs one folder");
    options.documents = line.arguments[0];
    std::error_code error;
    if (!fs::is_directory(options.documents, error))
        throw UsageError("preview needs a folder of documents, not " + options.documents.string());
    return options;
}

}  // namespace

int runPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool help = false;
    const PreviewOptions options = readOptions(args, help);
    if (help) {
        out << kPreviewHelp;
        return 0;
    }
    // mkdtemp replaces the six X in place and creates the folder, so runs at the same time do not
    // share data. pattern holds the real name after the call, which is why work is set later.
    std::string pattern = (fs::temp_directory_path() / "qrtcfg-preview-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        err << "qrtcfg: cannot create a temporary folder: " << std::strerror(errno) << '\n';
        return 2;
    }
    const fs::path work = pattern;
    fs::path script = options.script;
    if (script.empty()) {
        script = work / "first_session.txt";
        std::ofstream(script) << kDefaultScript;
    }
    // An explicit --seconds wins in both cases. The test looks at options.script because script
    // has been filled in by now even when the user named none.
    const double seconds = options.seconds.value_or(options.script.empty() ? kDefaultSeconds : kScriptSeconds);
    char secondsArgument[32];
    std::snprintf(secondsArgument, sizeof secondsArgument, "%g", seconds);
    // The data folder is named but not created here, so the session starts without saved state.
    // The game's standard output becomes the trace, and its standard error becomes the checks
    // section.
    const int status =
        runGame(gameProgram(),
                {"--headless", "--documents", options.documents.string(), "--data", (work / "data").string(),
                 "--script", script.string(), "--seconds", secondsArgument, "--trace", kTraceKinds},
                work / "trace.txt", work / "stderr.txt", err);
    const std::string trace = readWhole(work / "trace.txt");
    const std::string gameErrors = readWhole(work / "stderr.txt");
    int result = 0;
    if (status == 2 || status < 0) {
        err << gameErrors;  // the game refused its command line (a bad script), or did not run
        result = 2;
    } else {
        const std::vector<TraceLine> lines = readTrace(trace);
        // The length is the time of the last trace line and not the seconds asked for, so a
        // session that quit early shows it; an empty trace gives 0. ordered_json keeps the
        // sections in the order written here.
        ordered_json report = {{"documents", options.documents.string()},
                               {"seconds", lines.empty() ? 0.0 : lines.back().seconds},
                               {"document", documentKind(lines)},
                               {"moments", adMoments(lines)},
                               {"rewards", rewards(lines)},
                               {"houseAds", houseAds(work / "data")},
                               {"problems", problems(lines)},
                               {"checks", checks(gameErrors)}};
        if (options.json) {
            out << report.dump(2) << '\n';
        } else {
            printText(report, out);
        }
        // The report has been written by now, so a session that failed still shows what it met
        // before the status turns to 1.
        if (status != 0) {
            err << "qrtcfg: the game stopped with exit status " << status << '\n';
            result = 1;
        }
    }
    std::error_code ignored;
    // What the report needs has been read by now. The error code keeps a failed clean-up from
    // throwing or changing the result.
    fs::remove_all(work, ignored);
    return result;
}

}  // namespace qrtcfg
