// NativeDialog: one native operating-system dialog (title, message, two buttons, a URL), handed to
// the native-dialog plug-in.
//
// The first button opens the URL before the plug-in reports its result through its completion
// event (platform/native_dialog.h); whoever shows a dialog listens there.
//
//     NativeDialog dialog("New Game Available", "Do you want to download a new version ?");
//     dialog.SetUrlString("https://store.example/store/apps/details?id=com.example.game");
//     dialog.init();
#pragma once

#include <string>

class NativeDialog {
public:
    std::string title;
    std::string message;
    std::string yesButton;
    std::string noButton;
    std::string urlString;

    // Buttons "Ok" and "Cancel".
    NativeDialog(std::string title, std::string message);
    NativeDialog(std::string title, std::string message, std::string yes, std::string no);

    void SetUrlString(std::string url);
    // Creates and shows the dialog, and gives it the stored URL.
    void init();
};
