/*
 * Keeps the open dialogs, the scripted answers and the completion handlers in one shared state.
 * Creating a dialog appends it to the open list and, unless its scripted answer is None, starts a
 * real-time timer that ends in press(), the same way in that a player's click uses. press() takes
 * the dialog off the list and posts the result to the main thread, where raise() calls the
 * handlers. Timers and posts carry the generation they were made in and do nothing once it has
 * changed.
 */
#include "platform/native_dialog.h"

#include <algorithm>
#include <map>

#include "engine/main_thread.h"
#include "engine/process_state.h"
#include "platform/device.h"

namespace platform {

namespace {

struct DialogState {
    DialogSettings settings;
    std::vector<DialogView> open;
    int nextId = 1;
    std::size_t created = 0;
    std::map<int, NativeDialogPlugin::CompletionHandler> handlers;
    int nextToken = 1;
    // Bumped by every reset, so timers and posts of an earlier launch do nothing.
    int generation = 0;
};

DialogState& state() {
    static DialogState s;
    return s;
}

// The old generation is read before the state is overwritten, because the assignment puts it back
// to 0. Ids start again at 1 after a reset, so without the generation an old timer could answer a
// new dialog with the same id.
const bool registered = engine::ProcessState::add([] {
    int generation = state().generation + 1;
    state() = DialogState{};
    state().generation = generation;
});

// With answers First and Close, indexes 0, 1 and 2 give First, Close and Close. The empty case
// must return first, since size() - 1 would wrap around there.
DialogAnswer scriptedAnswer(std::size_t index) {
    const std::vector<DialogAnswer>& answers = state().settings.answers;
    if (answers.empty()) return DialogAnswer::None;
    return answers[std::min(index, answers.size() - 1)];
}

void raise(DialogResult result) {
    // Handlers may add or remove handlers; each one present when raised and still present when its
    // turn comes is called.
    std::vector<int> tokens;
    // Tokens only grow and the map is sorted by them, so handlers run in the order they were
    // added.
    for (const auto& [token, handler] : state().handlers) tokens.push_back(token);
    for (int token : tokens) {
        auto it = state().handlers.find(token);
        if (it == state().handlers.end()) continue;
        // The call goes through a copy, because a handler that removes itself erases the stored
        // function while it runs.
        NativeDialogPlugin::CompletionHandler handler = it->second;
        handler(result);
    }
}

}  // namespace

void NativeDialogPlugin::configure(const DialogSettings& settings) { state().settings = settings; }

int NativeDialogPlugin::createAndShow(std::string_view title, std::string_view message, std::string_view firstButton,
                                      std::string_view secondButton) {
    DialogState& s = state();
    int id = s.nextId++;
    s.open.push_back(DialogView{
        id, std::string(title), std::string(message), std::string(firstButton), std::string(secondButton), {}});
    DialogAnswer answer = scriptedAnswer(s.created++);
    if (answer != DialogAnswer::None) {
        int generation = s.generation;
        // If the player answers before the timer fires, press() no longer finds the id and
        // returns.
        engine::RealTimer::after(s.settings.answerSeconds, [generation, id, answer] {
            if (state().generation == generation) press(id, answer);
        });
    }
    return id;
}

void NativeDialogPlugin::setUrl(int id, std::string_view url) {
    for (DialogView& dialog : state().open) {
        if (dialog.id == id) dialog.url = url;
    }
}

void NativeDialogPlugin::press(int id, DialogAnswer answer) {
    if (answer == DialogAnswer::None) return;
    DialogState& s = state();
    auto it = std::find_if(s.open.begin(), s.open.end(), [id](const DialogView& d) { return d.id == id; });
    if (it == s.open.end()) return;
    // Moved out before the erase, which invalidates the iterator; the URL is still needed below.
    DialogView dialog = std::move(*it);
    s.open.erase(it);

    DialogResult result = DialogResult::CLOSED;
    if (answer == DialogAnswer::First) {
        if (!dialog.url.empty()) Device::openUrl(dialog.url);
        result = DialogResult::OK;
    } else if (answer == DialogAnswer::Second) {
        result = DialogResult::Cancel;
    }
    int generation = s.generation;
    engine::MainThread::post([generation, result] {
        if (state().generation == generation) raise(result);
    });
}

const std::vector<DialogView>& NativeDialogPlugin::openDialogs() { return state().open; }

int NativeDialogPlugin::addCompletionHandler(CompletionHandler handler) {
    int token = state().nextToken++;
    state().handlers.emplace(token, std::move(handler));
    return token;
}

void NativeDialogPlugin::removeCompletionHandler(int token) { state().handlers.erase(token); }

}  // namespace platform
