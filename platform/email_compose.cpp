/*
 * Stands in for a plug-in object looked up by class name, and turns a request to send mail into a
 * "mailto:" link. The look-up yields one shared object or null, so callers must check the result
 * before sending. Composed mails gather in a process-wide list that the process-state reset
 * empties.
 */
#include "platform/email_compose.h"

#include "engine/application.h"
#include "engine/percent_encoding.h"
#include "engine/process_state.h"
#include "platform/device.h"

#ifndef STUNT_EMAIL_ACTIVITY_CLASS
#error "STUNT_EMAIL_ACTIVITY_CLASS is set by platform/CMakeLists.txt"
#endif

namespace platform {

namespace {

std::vector<ComposedEmail>& composedMails() {
    static std::vector<ComposedEmail> mails;
    return mails;
}

const bool registered = engine::ProcessState::add([] { composedMails().clear(); });

}  // namespace

std::string_view EmailCompose::activityClassName() { return STUNT_EMAIL_ACTIVITY_CLASS; }

EmailCompose* EmailCompose::instance(std::string_view className) {
    static EmailCompose activity;
    if (engine::Application::platform() != engine::PlatformKind::Android) return nullptr;
    if (className != activityClassName()) return nullptr;
    return &activity;
}

// Product "Car" with version "1.0" gives the subject "Car 1.0". Subject and body are encoded
// separately, before joining, so that an "&" inside a value cannot start another mailto field.
void EmailCompose::sendEmail(std::string_view productName, std::string_view packageName, std::string_view version,
                             std::string_view recipient) {
    std::string subject = std::string(productName) + " " + std::string(version);
    std::string body = "Package: " + std::string(packageName);
    ComposedEmail mail{std::string(productName), std::string(packageName), std::string(version), std::string(recipient),
                       "mailto:" + engine::percentEncode(recipient, "@") +
                           "?subject=" + engine::percentEncode(subject) + "&body=" + engine::percentEncode(body)};
    composedMails().push_back(mail);
    // Device records and traces this link but never launches it, since "mailto:" is not among its
    // launchable schemes.
    Device::openUrl(mail.link);
}

const std::vector<ComposedEmail>& EmailCompose::composed() { return composedMails(); }

}  // namespace platform
