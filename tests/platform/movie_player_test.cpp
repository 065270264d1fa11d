#include "platform/movie_player.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/application.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::MoviePlayer;

class MoviePlayerTest : public platform_tests::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // play() refuses an asset that is not there, so a file of this name has to exist; its
        // content is no real movie. The temporary stream closes at the end of the statement, so
        // the file is complete before a test starts.
        std::ofstream(assetFolder() / "loading.mp4") << "movie";
    }
};

TEST_F(MoviePlayerTest, PlaysForTheScriptedDurationWithTheGameCovered) {
    MoviePlayer::configure({.durationSeconds = 3.0});
    ASSERT_TRUE(MoviePlayer::play("loading.mp4"));
    EXPECT_TRUE(MoviePlayer::isPlaying());
    EXPECT_EQ(MoviePlayer::current()->asset, "loading.mp4");
    EXPECT_TRUE(engine::Application::isCovered());
    // A second movie does not start while one plays.
    EXPECT_FALSE(MoviePlayer::play("loading.mp4"));

    stepReal(2.9);
    EXPECT_TRUE(MoviePlayer::isPlaying());
    stepReal(0.2);
    EXPECT_FALSE(MoviePlayer::isPlaying());
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_EQ(MoviePlayer::finishedCount(), 1);
}

TEST_F(MoviePlayerTest, ATouchCancelsOnlyACancellableMovie) {
    MoviePlayer::configure({.durationSeconds = 3.0});
    ASSERT_TRUE(MoviePlayer::play("loading.mp4", /*cancelOnTouch=*/false));
    MoviePlayer::touch();
    EXPECT_TRUE(MoviePlayer::isPlaying());
    stepReal(3.1);
    EXPECT_FALSE(MoviePlayer::isPlaying());

    ASSERT_TRUE(MoviePlayer::play("loading.mp4"));
    stepReal(1.0);
    MoviePlayer::touch();
    EXPECT_FALSE(MoviePlayer::isPlaying());
    EXPECT_FALSE(engine::Application::isCovered());

    // The first play's end timer must not end a later movie early.
    ASSERT_TRUE(MoviePlayer::play("loading.mp4"));
    // The second movie was cancelled after 1.0 of its 3.0 seconds, so its timer would still be due
    // 2.0 seconds into this one. At 2.5 seconds that moment has passed and the movie must still be
    // playing.
    stepReal(2.5);
    EXPECT_TRUE(MoviePlayer::isPlaying());
    // One movie ran to its end and one was cancelled by touch; both count as finished.
    EXPECT_EQ(MoviePlayer::finishedCount(), 2);
}

TEST_F(MoviePlayerTest, AScriptedTouchEndsTheMovieEarly) {
    MoviePlayer::configure({.durationSeconds = 10.0, .touchAfterSeconds = 1.0});
    ASSERT_TRUE(MoviePlayer::play("loading.mp4"));
    stepReal(1.1);
    EXPECT_FALSE(MoviePlayer::isPlaying());
    EXPECT_EQ(MoviePlayer::finishedCount(), 1);
}

TEST_F(MoviePlayerTest, AMissingAssetPlaysNothing) {
    EXPECT_FALSE(MoviePlayer::play("intro.mp4"));
    EXPECT_FALSE(MoviePlayer::isPlaying());
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_TRUE(logged("MoviePlayer: no movie asset intro.mp4"));
}

}  // namespace
