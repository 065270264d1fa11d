#include "platform/native_dialog.h"

#include <gtest/gtest.h>

#include "platform/device.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::DialogAnswer;
using platform::DialogResult;
using platform::NativeDialogPlugin;

class NativeDialogTest : public platform_tests::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A scripted answer of None leaves the dialog open, so the tests decide themselves when to
        // press a button.
        NativeDialogPlugin::configure({.answers = {DialogAnswer::None}});
        token_ = NativeDialogPlugin::addCompletionHandler([this](DialogResult r) {
            results_.push_back(r);
            linksAtReport_.push_back(platform::Device::linksOpened().size());
        });
    }

    int show(std::string_view url = "https://store.example/store/apps/details?id=com.example.game") {
        int id = NativeDialogPlugin::createAndShow("New game", "Try it", "Ok", "Cancel");
        NativeDialogPlugin::setUrl(id, url);
        return id;
    }

    int token_ = 0;
    std::vector<DialogResult> results_;
    std::vector<std::size_t> linksAtReport_;
};

TEST_F(NativeDialogTest, EachAnswerReportsItsResultInALaterFrame) {
    struct Case {
        DialogAnswer answer;
        DialogResult result;
        // The number is checked besides the enumerator, so changing the enum's values makes this
        // test fail.
        int value;
        std::vector<std::string> links;
    };
    const std::string url = "https://store.example/store/apps/details?id=com.example.game";
    const Case cases[] = {
        {DialogAnswer::First, DialogResult::OK, 0, {url}},
        {DialogAnswer::Second, DialogResult::Cancel, 2, {}},
        {DialogAnswer::Close, DialogResult::CLOSED, 6, {}},
    };
    for (const Case& c : cases) {
        results_.clear();
        // The device's list of links is not cleared between the cases, so the length is noted here
        // and only the links added after it are compared below.
        std::size_t linksBefore = platform::Device::linksOpened().size();
        int id = show();
        ASSERT_EQ(NativeDialogPlugin::openDialogs().size(), 1u);
        EXPECT_EQ(NativeDialogPlugin::openDialogs()[0].title, "New game");
        EXPECT_EQ(NativeDialogPlugin::openDialogs()[0].firstButton, "Ok");
        EXPECT_EQ(NativeDialogPlugin::openDialogs()[0].url, url);

        NativeDialogPlugin::press(id, c.answer);
        EXPECT_TRUE(results_.empty()) << "reported inside the press";
        EXPECT_TRUE(NativeDialogPlugin::openDialogs().empty());
        stepFrames(1);
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_EQ(results_[0], c.result);
        EXPECT_EQ(platform::toInt(results_[0]), c.value);
        const auto& links = platform::Device::linksOpened();
        EXPECT_EQ(std::vector<std::string>(links.begin() + static_cast<std::ptrdiff_t>(linksBefore), links.end()),
                  c.links);
    }
}

TEST_F(NativeDialogTest, TheFirstButtonOpensTheUrlBeforeReporting) {
    int id = show();
    NativeDialogPlugin::press(id, DialogAnswer::First);
    stepFrames(1);
    // The handler saw one link already open when it was called. A zero here would mean that the
    // result was reported first.
    ASSERT_EQ(linksAtReport_, std::vector<std::size_t>{1});
}

TEST_F(NativeDialogTest, AFirstButtonWithoutUrlOpensNothing) {
    int id = NativeDialogPlugin::createAndShow("Title", "Message", "Ok", "Cancel");
    NativeDialogPlugin::press(id, DialogAnswer::First);
    stepFrames(1);
    EXPECT_EQ(results_, std::vector<DialogResult>{DialogResult::OK});
    EXPECT_TRUE(platform::Device::linksOpened().empty());
}

TEST_F(NativeDialogTest, AnsweredOrUnknownDialogsIgnorePresses) {
    int id = show();
    NativeDialogPlugin::press(id, DialogAnswer::None);
    EXPECT_EQ(NativeDialogPlugin::openDialogs().size(), 1u);
    NativeDialogPlugin::press(id, DialogAnswer::Second);
    // The dialog was answered by the press before, so this one must neither replace the Cancel
    // result nor open the url.
    NativeDialogPlugin::press(id, DialogAnswer::First);
    NativeDialogPlugin::press(id + 100, DialogAnswer::First);
    stepFrames(2);
    EXPECT_EQ(results_, std::vector<DialogResult>{DialogResult::Cancel});
    EXPECT_TRUE(platform::Device::linksOpened().empty());
}

TEST_F(NativeDialogTest, ARemovedHandlerIsNotCalled) {
    int id = show();
    NativeDialogPlugin::press(id, DialogAnswer::Second);
    // The handler is removed after the press but before the frame that reports it, so a result
    // that is already on its way must not reach it either.
    NativeDialogPlugin::removeCompletionHandler(token_);
    stepFrames(2);
    EXPECT_TRUE(results_.empty());
}

TEST_F(NativeDialogTest, TheScriptedUserAnswersInOrderAndRepeatsTheLastAnswer) {
    NativeDialogPlugin::configure({.answers = {DialogAnswer::Second, DialogAnswer::First}, .answerSeconds = 2.0});
    show();
    stepReal(1.9);
    EXPECT_TRUE(results_.empty());
    EXPECT_EQ(NativeDialogPlugin::openDialogs().size(), 1u);
    stepReal(0.2);
    EXPECT_EQ(results_, std::vector<DialogResult>{DialogResult::Cancel});

    show();
    show();
    // Both dialogs were opened at the same moment and are due after 2.0 seconds. The first takes
    // the script's second answer; the script is then used up, so the other repeats that answer and
    // both open their link.
    stepReal(2.2);
    EXPECT_EQ(results_, (std::vector<DialogResult>{DialogResult::Cancel, DialogResult::OK, DialogResult::OK}));
    EXPECT_EQ(platform::Device::linksOpened().size(), 2u);
}

}  // namespace
