/*
 * Holds a dialog's texts and URL until init passes them to the native-dialog plug-in, so
 * SetUrlString must come first.
 */
#include "hosts/native_dialog.h"

#include <utility>

#include "platform/native_dialog.h"

NativeDialog::NativeDialog(std::string title, std::string message)
    : NativeDialog(std::move(title), std::move(message), "Ok", "Cancel") {}

NativeDialog::NativeDialog(std::string title, std::string message, std::string yes, std::string no)
    : title(std::move(title)), message(std::move(message)), yesButton(std::move(yes)), noButton(std::move(no)) {}

void NativeDialog::SetUrlString(std::string url) { urlString = std::move(url); }

void NativeDialog::init() {
    const int id = platform::NativeDialogPlugin::createAndShow(title, message, yesButton, noButton);
    // Needs the id that createAndShow returns, so the URL can only follow the dialog's creation.
    platform::NativeDialogPlugin::setUrl(id, urlString);
}
