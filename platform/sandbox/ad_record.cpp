/*
 * Keeps one process-wide list of ad events and turns each entry into a line of trace text. add()
 * is the single way in: deliver() looks at a weak pointer to choose between a callback and a drop
 * and then records through add(), while hook() puts that choice off until the function it returns
 * is run. The queries scan the list in order and copy out what matches, except all(), which hands
 * back the list itself.
 */
#include "platform/sandbox/ad_record.h"

#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/trace.h"

namespace platform::sandbox {

namespace {

// A function-local static is built on first use, so the list exists whenever static initialization
// elsewhere first reaches it.
std::vector<AdEvent>& events() {
    static std::vector<AdEvent> list;
    return list;
}

const bool registered = engine::ProcessState::add([] { events().clear(); });

std::string_view kindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Call: return "call";
        case AdEventKind::Callback: return "callback";
        case AdEventKind::Dropped: return "dropped";
        case AdEventKind::Viewer: return "viewer";
        case AdEventKind::Sdk: return "sdk";
    }
    return "?";
}

}  // namespace

std::string AdEvent::text() const {
    std::string out(networkName(network));
    out += ' ';
    out += kindName(kind);
    out += ' ';
    const std::size_t dot = name.find('.');
    // The number goes in before the first dot; a name without a dot is written whole and its
    // object number is left out.
    if (object != 0 && dot != std::string::npos) {
        out += name.substr(0, dot) + "#" + std::to_string(object) + name.substr(dot);
    } else {
        out += name;
    }
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i];
    }
    out += ')';
    return out;
}

void AdRecord::add(Network network, AdEventKind kind, std::string_view name, int object,
                   std::vector<std::string> args) {
    AdEvent event{network, kind, std::string(name), object, std::move(args), engine::Time::realtimeSinceStartup()};
    // The text is built only for a listener, and before the trim below, so trimming never costs a
    // trace line.
    if (engine::Trace::listening()) engine::Trace::emit("ad", event.text());
    // At 100000 entries the oldest 50000 go and the push makes 50001, so the list never grows past
    // 100000. Trimming and growth both move entries, so a reference to an entry from all() must
    // not be kept across add().
    std::vector<AdEvent>& list = events();
    // Dropping the older half at once keeps the cost of trimming constant per entry.
    if (list.size() >= 2 * keptEntries) list.erase(list.begin(), list.begin() + keptEntries);
    list.push_back(std::move(event));
}

void AdRecord::deliver(Network network, std::string_view name, int object, std::vector<std::string> args,
                       const std::weak_ptr<void>& alive, const std::function<void()>& fn) {
    if (alive.expired()) {
        add(network, AdEventKind::Dropped, name, object, std::move(args));
        return;
    }
    // Recorded before fn runs, so calls the handler makes on the SDK come after their cause in the
    // record.
    add(network, AdEventKind::Callback, name, object, std::move(args));
    if (fn) fn();
}

std::function<void()> AdRecord::hook(Network network, std::string name, int object, std::weak_ptr<void> alive,
                                     std::function<void()> fn, std::vector<std::string> args) {
    // Everything is captured by value, so the function can outlive the caller's arguments and run
    // more than once; alive is checked afresh on each run.
    return [=] { deliver(network, name, object, args, alive, fn); };
}

const std::vector<AdEvent>& AdRecord::all() { return events(); }

std::vector<AdEvent> AdRecord::of(Network network, AdEventKind kind) {
    std::vector<AdEvent> out;
    for (const AdEvent& e : events())
        if (e.network == network && e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> AdRecord::names(Network network, AdEventKind kind) {
    std::vector<std::string> out;
    for (const AdEvent& e : events())
        if (e.network == network && e.kind == kind) out.push_back(e.name);
    return out;
}

void AdRecord::clear() { events().clear(); }

}  // namespace platform::sandbox
