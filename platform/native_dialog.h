// NativeDialogPlugin: the native-dialog plug-in, a system dialog with a title, a message and two
// buttons, reporting the pressed button through a static completion event.
//
// A dialog is created and shown in one call and may be given a URL; its first button opens that
// URL (through Device::openUrl) before the result is reported. Results reach the completion
// handlers in a later frame, never inside the press. Several dialogs may be open; the last one is
// on top. Who presses: headless, a scripted user answers each dialog after a few real seconds
// (DialogSettings, the answers used in order, the last one repeating); windowed, the backend draws
// openDialogs() and calls press() for the player's click.
//
//     int id = platform::NativeDialogPlugin::createAndShow("Update", "New levels!", "Ok", "Cancel");
//     platform::NativeDialogPlugin::setUrl(id, "https://store.example/store/apps/details?id=x");
//     int token = platform::NativeDialogPlugin::addCompletionHandler([](platform::DialogResult r) { ... });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The plug-in's result values.
enum class DialogResult { OK = 0, YES = 1, Cancel = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

// What the user does with a dialog.
enum class DialogAnswer {
    First,   // presses the first button: opens the URL, reports OK
    Second,  // presses the second button: reports Cancel
    Close,   // dismisses the dialog (back key): reports CLOSED
    None,    // leaves it open (a test or the player answers)
};

struct DialogSettings {
    // Scripted answers in the order dialogs are created; the last one repeats. Empty = None.
    std::vector<DialogAnswer> answers = {DialogAnswer::First};  // "first" | "second" | "close" | "none"
    double answerSeconds = 2.0;                                 // real seconds the scripted user takes to answer, >= 0
};

// A dialog on screen, for the windowed backend.
struct DialogView {
    int id = 0;
    std::string title;
    std::string message;
    std::string firstButton;
    std::string secondButton;
    std::string url;  // "" = the first button opens nothing
};

class NativeDialogPlugin {
public:
    using CompletionHandler = std::function<void(DialogResult result)>;

    static void configure(const DialogSettings& settings);

    // Creates a dialog and shows it at once; returns its id.
    static int createAndShow(std::string_view title, std::string_view message, std::string_view firstButton,
                             std::string_view secondButton);
    // Gives a created dialog the URL its first button opens; ignored once the dialog is gone.
    static void setUrl(int id, std::string_view url);

    // Answers an open dialog (None does nothing); ignored once the dialog is gone.
    static void press(int id, DialogAnswer answer);
    static const std::vector<DialogView>& openDialogs();

    // The completion event; returns a token for removeCompletionHandler().
    static int addCompletionHandler(CompletionHandler handler);
    static void removeCompletionHandler(int token);
};

// The plug-in's integer result value.
constexpr int toInt(DialogResult result) { return static_cast<int>(result); }

}  // namespace platform
