// EmailCompose: the e-mail compose plug-in's activity class.
//
// The game reaches the plug-in as it would reach a Java class: by the activity class's name, whose
// static "instance" it asks for, and then "sendEmail" with four strings. The class name is a build
// setting (the CMake cache variable STUNT_EMAIL_ACTIVITY_CLASS); asking for any other name, or on a
// platform without activity classes (desktop), finds nothing.
//
// The plug-in gives the four strings this meaning: product name, package identifier, version and
// recipient. Composing records the mail (for tests and the windowed backend) and opens a "mailto:"
// link addressed to the recipient through Device::openUrl, so the trace shows it as a link.
//
//     if (auto* mail = platform::EmailCompose::instance(platform::EmailCompose::activityClassName()))
//         mail->sendEmail(product, package, "1.0", "feedback@example.com");
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ComposedEmail {
    std::string productName;
    std::string packageName;
    std::string version;
    std::string recipient;
    std::string link;  // the "mailto:" link opened for it
};

class EmailCompose {
public:
    // The build's activity class name.
    static std::string_view activityClassName();
    // The activity class's static "instance"; null when no class of that name exists.
    static EmailCompose* instance(std::string_view activityClassName);

    void sendEmail(std::string_view productName, std::string_view packageName, std::string_view version,
                   std::string_view recipient);

    // Every mail composed since launch, in order.
    static const std::vector<ComposedEmail>& composed();
};

}  // namespace platform
