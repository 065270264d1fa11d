// How the game looks in the window: the garage's five cars each with a shape of its own and their
// card of name and stat bars, the car's shadow, tyre smoke and skid marks, the splash of a fall,
// the sea to the horizon, the speed lines of a fast car and the track's kerbs, ramp stripes and
// panels, checked by the pixels of screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/files.h"
#include "engine/graphics_preset.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/lighting.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sea.h"
#include "engine/ui.h"
#include "game/car_models.h"
#include "game/level_setup.h"
#include "game/nos.h"
#include "game/progress.h"
#include "game/smooth_camera_orbit1.h"
#include "game/track_lines.h"
#include "physics/rigidbody.h"
#include "scenes/build_list.h"
#include "tests/window/window_test.h"

namespace {

using window_testing::Rgb;

constexpr int kGameplayScene = 5;
// Where the garage shows its car, in window pixels from the top-left.
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kShowroom{380, 180, 900, 520};
// A view pitched this far down (degrees, 60 degrees high) sees the horizon on this row.
constexpr double kPitch = 12.0;
constexpr int kHorizonRow = 228;

class LooksWindowTest : public window_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The looks under test: the sun's shadows and the track's grain are drawn from medium up.
        engine::Graphics::setPreset(engine::GraphicsPreset::Medium);
        engine::Files::configure({.assetFolder = STUNT_ASSET_FOLDER, .dataFolder = dataFolder()});
        scenes::addBuildList();
    }

    // The gameplay scene's garage at the start of `level`.
    void openGarage(int level) {
        engine::Prefs::setInt(game::keys::kLevelNumber, level);
        if (started_) {
            engine::SceneManager::load(kGameplayScene);
        } else {
            runtime().start(kGameplayScene);
            started_ = true;
        }
        stepFrames(3);
    }

    // The garage's car handed to the player, standing at the start of `level`.
    void drive(int level) {
        openGarage(level);
        ASSERT_TRUE(engine::Ui::press("ModleSelctionBtn"));
        ASSERT_TRUE(engine::Ui::press("game_start"));
        stepFrames(3);
    }
    // The garage's camera taken off its orbit and the garage's panel hidden, to look at the track.
    engine::Object& freeCamera() {
        engine::Object* eye = engine::findObject("CarsCam");
        EXPECT_TRUE(eye);
        eye->getComponent<SmoothCameraOrbit1>()->setEnabled(false);
        engine::findObject("CarSelectionPanel")->setActive(false);
        return *eye;
    }
    static std::size_t particlesOf(const char* pool) {
        const engine::Object* holder = engine::findObject(pool);
        const auto* particles = holder ? holder->getComponent<engine::Particles>() : nullptr;
        return particles ? particles->alive().size() : 0;
    }

private:
    bool started_ = false;
};

// Which pixels of the showroom's middle differ from the empty showroom's: the car's outline.
std::vector<bool> outline(const engine::Texture& shot, const engine::Texture& empty) {
    std::vector<bool> mask;
    for (int y = kShowroom.y0; y < kShowroom.y1; ++y)
        for (int x = kShowroom.x0; x < kShowroom.x1; ++x) {
            const std::uint8_t *a = shot.pixel(x, y), *b = empty.pixel(x, y);
            mask.push_back(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60);
        }
    return mask;
}

TEST_F(LooksWindowTest, EachCarOfTheGarageHasItsOwnShapeAndItsCard) {
    openGarage(0);
    std::vector<engine::Texture> shots;
    for (int model = 0; model < game::kCarModelCount; ++model) {
        if (model > 0) {
            ASSERT_TRUE(engine::Ui::press("NextModleBtn"));
        }
        stepFrames(40);
        shots.push_back(screenshot("garage_car" + std::to_string(model)));
    }
    engine::findObject("Car4")->setActive(false);
    const engine::Texture empty = screenshot("garage_empty");

    std::vector<std::vector<bool>> outlines;
    for (const engine::Texture& shot : shots) outlines.push_back(outline(shot, empty));
    for (int a = 0; a < game::kCarModelCount; ++a) {
        const auto area = std::count(outlines[std::size_t(a)].begin(), outlines[std::size_t(a)].end(), true);
        EXPECT_GT(area, 20000) << "car " << a << " stands in the showroom";
        for (int b = a + 1; b < game::kCarModelCount; ++b) {
            long both = 0, either = 0;
            for (std::size_t i = 0; i < outlines[0].size(); ++i) {
                both += outlines[std::size_t(a)][i] && outlines[std::size_t(b)][i];
                either += outlines[std::size_t(a)][i] || outlines[std::size_t(b)][i];
            }
            EXPECT_LT(double(both) / double(either), 0.85) << "cars " << a << " and " << b << " share an outline";
        }
    }
    // The card: the first car's speed bar is the shortest, the last car's the longest.
    const auto barLength = [this](const engine::Texture& shot) {
        return count(shot, 1000, 92, 1240, 108, [](Rgb c) { return c.r > 200 && c.g > 100 && c.b < 70; }) / 16;
    };
    EXPECT_NEAR(barLength(shots[0]), 60, 6);
    EXPECT_NEAR(barLength(shots[4]), 200, 6);
}

int luma(Rgb c) { return (2 * c.r + 5 * c.g + c.b) / 8; }

// The pixels of a horizontal or vertical line from (x0, y0) up to (x1, y1), ends included.
std::vector<Rgb> pixelsAlong(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
    std::vector<Rgb> line;
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const std::uint8_t* p = shot.pixel(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        line.push_back({p[0], p[1], p[2]});
    }
    return line;
}

// How often a line of pixels goes from colour `a` to colour `b` or back; pixels of neither are skipped.
int switches(const std::vector<Rgb>& line, const std::function<bool(Rgb)>& a, const std::function<bool(Rgb)>& b) {
    int count = 0, last = 0;
    for (Rgb c : line) {
        const int now = a(c) ? 1 : b(c) ? 2 : 0;
        if (now == 0) continue;
        if (last != 0 && now != last) ++count;
        last = now;
    }
    return count;
}

// How many thin dark lines a line of pixels crosses: runs darker than the pixels 4 to both sides.
int seamsCrossed(const std::vector<Rgb>& line) {
    int count = 0;
    bool inSeam = false;
    for (std::size_t i = 4; i + 4 < line.size(); ++i) {
        const bool dark = luma(line[i]) + 10 < std::min(luma(line[i - 4]), luma(line[i + 4]));
        if (dark && !inSeam) ++count;
        inSeam = dark;
    }
    return count;
}

// The track's surfaces: the kerbs in red and white blocks, the ramp's diagonal warning stripes and
// the seams between the tube's and the half-pipe's panels, each seen from a camera set over it.
TEST_F(LooksWindowTest, TheTrackShowsKerbsRampStripesAndPanels) {
    constexpr int kLevel = 4;  // a half-pipe, a ramp and a tube
    openGarage(kLevel);
    const auto line = game::TrackLines::of(game::levelSetup(kLevel)->levelObject);
    ASSERT_TRUE(line);
    const auto middleOf = [&](game::SegmentKind kind) {
        const auto& segments = line->track().segments;
        const auto found =
            std::find_if(segments.begin(), segments.end(), [kind](const auto& s) { return s.kind == kind; });
        EXPECT_NE(found, segments.end());
        const int s = int(found - segments.begin());
        return line->at((line->points()[std::size_t(line->firstPointOf(s))].distance +
                         line->points()[std::size_t(line->lastPointOf(s))].distance) /
                        2);
    };
    engine::Object& eye = freeCamera();
    // The camera `right` metres right of the line and `up` above it; looking straight down, the
    // picture's top is the road ahead.
    const auto look = [&](const game::LinePoint& at, double right, double up, double pitch, const char* name) {
        const engine::Vec3 side = glm::cross(engine::Vec3(0.0, 1.0, 0.0), game::headingVector(at.yaw));
        eye.transform().setPosition(at.position + side * right + engine::Vec3(0.0, up, 0.0));
        eye.transform().setEulerAngles({pitch, at.yaw, 0.0});
        return screenshot(name);
    };

    // A kerb from 5 m above: blocks of red and white down the middle of the picture.
    const double edge = line->track().width / 2 - 0.3;
    const engine::Texture kerb = look(line->at(70.0), edge, 5.0, 90.0, "track_kerb");
    const auto red = [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    const auto white = [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 160; };
    EXPECT_GE(switches(pixelsAlong(kerb, 640, 10, 640, 710), red, white), 4) << "blocks along the kerb";

    // A ramp from 8 m above: orange and black stripes along its middle, and diagonal, so a line
    // 2.5 m to the side meets the other colour on many of the same rows.
    const engine::Texture ramp = look(middleOf(game::SegmentKind::Ramp), 0.0, 8.0, 90.0, "track_ramp");
    const auto orange = [](Rgb c) { return c.r > 150 && c.g > 70 && c.b < 80; };
    const auto black = [](Rgb c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    const std::vector<Rgb> middle = pixelsAlong(ramp, 640, 10, 640, 710), aside = pixelsAlong(ramp, 840, 10, 840, 710);
    EXPECT_GE(switches(middle, orange, black), 6) << "stripes up the ramp";
    int crossed = 0;
    for (std::size_t y = 0; y < middle.size(); ++y)
        crossed += (orange(middle[y]) && black(aside[y])) || (black(middle[y]) && orange(aside[y]));
    EXPECT_GT(crossed, 150) << "the stripes run slanted";

    // Inside the tube, looking along it: the seams between its panels cross a row of the left wall.
    const engine::Texture tube = look(middleOf(game::SegmentKind::Tube), 0.0, 5.0, 0.0, "track_tube");
    EXPECT_GE(seamsCrossed(pixelsAlong(tube, 0, 360, 480, 360)), 4) << "seams round the tube";
    // The half-pipe from above: the seams between its panels cross a row of its trough.
    const engine::Texture pipe = look(middleOf(game::SegmentKind::HalfPipe), 0.0, 16.0, 90.0, "track_half_pipe");
    int most = 0;
    for (int y : {300, 360, 420}) most = std::max(most, seamsCrossed(pixelsAlong(pipe, 200, y, 1080, y)));
    EXPECT_GE(most, 4) << "seams along the half-pipe";
}

// Driving: the car's shadow lies on the road beside it, and a handbrake turn leaves smoke in the
// air and marks on the road.
TEST_F(LooksWindowTest, TheCarCastsItsShadowAndAHandbrakeTurnSmokes) {
    drive(0);
    engine::Input::setAxis("Vertical", 1.0);
    stepScaled(2.5);
    // The same moment with and without shadows: the road around the car darkens only with them.
    const auto shadowed = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 48 && std::abs(c.r - c.b) < 14; };
    const engine::Texture lit = screenshot("chase_view");
    engine::Graphics::setPreset(engine::GraphicsPreset::Low);
    const engine::Texture flat = screenshot("chase_view_low");
    engine::Graphics::setPreset(engine::GraphicsPreset::Medium);
    const int withShadow = count(lit, 480, 340, 800, 520, shadowed),
              without = count(flat, 480, 340, 800, 520, shadowed);
    EXPECT_GT(withShadow, without + 800) << withShadow << " shadowed pixels against " << without;

    engine::Input::setKey(engine::Key::Space, true);
    engine::Input::setAxis("Horizontal", 1.0);
    stepScaled(0.8);
    const engine::Texture turn = screenshot("handbrake_turn");
    EXPECT_GT(particlesOf("TyreSmoke"), 20u);
    EXPECT_GT(particlesOf("SkidMarks"), 10u);
    // Smoke: pale grey, brighter than the road and greyer than the sky and the sea.
    const auto smoke = [](Rgb c) {
        return c.r > 110 && c.r < 225 && std::abs(c.r - c.g) < 10 && std::abs(c.g - c.b) < 14;
    };
    EXPECT_GT(count(turn, 240, 200, 1040, 700, smoke), 4000);
}

// How many pixels of the 3D view sit halfway up a step between their neighbours, across or down
// (a ramp of three pixels): what an edge blended over more than one pixel shows.
int steppedEdges(const engine::Texture& shot) {
    const auto light = [&](int x, int y) {
        const std::uint8_t* c = shot.pixel(x, y);
        return c[0] + c[1] + c[2];
    };
    const auto ramp = [](int a, int b, int c) { return (a - b > 24 && b - c > 24) || (b - a > 24 && c - b > 24); };
    int count = 0;
    for (int y = 160; y < 719; ++y)
        for (int x = 1; x < 1279; ++x)
            count += ramp(light(x - 1, y), light(x, y), light(x + 1, y)) ||
                     ramp(light(x, y - 1), light(x, y), light(x, y + 1));
    return count;
}

// High draws the moment medium draws with its edges smoothed: the same sky, sea, smoke and marks
// (its world is multisampled, its particles drawn into a layer of their own, both composed with
// the sky), differing only along the edges of things and of shadows, where high blends.
TEST_F(LooksWindowTest, HighDrawsTheSamePictureWithItsEdgesSmoothed) {
    drive(0);
    engine::Input::setAxis("Vertical", 1.0);
    stepScaled(2.5);
    engine::Input::setKey(engine::Key::Space, true);
    engine::Input::setAxis("Horizontal", 1.0);
    stepScaled(0.8);
    const engine::Texture medium = redrawn("turn_medium");
    engine::Graphics::setPreset(engine::GraphicsPreset::High);
    const engine::Texture high = redrawn("turn_high");
    engine::Graphics::setPreset(engine::GraphicsPreset::Medium);

    // The sky and the sea as medium draws them.
    EXPECT_TRUE(window_testing::near(average(high, 0, 150, 1280, 200), average(medium, 0, 150, 1280, 200), 2));
    EXPECT_TRUE(window_testing::near(average(high, 1000, 260, 1280, 360), average(medium, 1000, 260, 1280, 360), 4));
    // The smoke of the turn, hidden where the car stands in front of it.
    const auto smoke = [](Rgb c) {
        return c.r > 110 && c.r < 225 && std::abs(c.r - c.g) < 10 && std::abs(c.g - c.b) < 14;
    };
    const int smokeHigh = count(high, 240, 200, 1040, 700, smoke),
              smokeMedium = count(medium, 240, 200, 1040, 700, smoke);
    EXPECT_GT(smokeHigh, smokeMedium * 4 / 5) << smokeHigh << " smoke pixels against " << smokeMedium;
    EXPECT_LT(smokeHigh, smokeMedium * 5 / 4) << smokeHigh << " smoke pixels against " << smokeMedium;
    // Edges blend over more pixels, and little else differs.
    const int rampsHigh = steppedEdges(high), rampsMedium = steppedEdges(medium);
    EXPECT_GT(rampsHigh, rampsMedium * 5 / 4) << rampsHigh << " blended edge pixels against " << rampsMedium;
    int differ = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Rgb a = pixel(medium, x, y), b = pixel(high, x, y);
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48;
        }
    EXPECT_LT(differ, 1280 * 720 * 3 / 100);
}

// The graphics preset is stepped from the settings panel, kept in the store, and the next frame
// draws with it: high and medium with the sun's shadow map, low without.
TEST_F(LooksWindowTest, TheSettingsPanelStepsTheGraphicsPreset) {
    drive(0);
    ASSERT_TRUE(engine::Ui::press("Controls_Setting"));
    stepFrames(1);
    const engine::Object* button = engine::findObject("Graphics");
    ASSERT_TRUE(button);
    const auto label = [button] { return std::string(button->findChild("Label")->getComponent<engine::Text>()->text); };
    EXPECT_EQ(label(), "GRAPHICS: MEDIUM");
    EXPECT_GT(window().sceneStats().shadowTriangles, 0u);
    const struct {
        engine::GraphicsPreset preset;
        const char* name;
        const char* label;
        bool shadows;
    } steps[] = {{engine::GraphicsPreset::High, "high", "GRAPHICS: HIGH", true},
                 {engine::GraphicsPreset::Low, "low", "GRAPHICS: LOW", false},
                 {engine::GraphicsPreset::Medium, "medium", "GRAPHICS: MEDIUM", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(engine::Ui::press("SetGraphics"));
        stepFrames(1);
        EXPECT_EQ(window().graphics(), step.preset);
        EXPECT_EQ(engine::Prefs::getString(engine::kGraphicsPresetKey), step.name);
        EXPECT_EQ(label(), step.label);
        EXPECT_EQ(window().sceneStats().shadowTriangles > 0, step.shadows);
    }
}

// How many pixels of the box `lit` draws brighter than `plain`, by more than the noise of a redraw.
int brightened(const engine::Texture& lit, const engine::Texture& plain, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t *a = lit.pixel(x, y), *b = plain.pixel(x, y);
            count += (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]) > 12;
        }
    return count;
}

// Speed lines: none standing or slow; from 25 m/s pale streaks rush past the sides and the top of
// the view, more and longer the faster the car goes and more again during a boost, while the middle
// of the view (the car and the road ahead) stays clear; a pause leaves none standing over its panel.
TEST_F(LooksWindowTest, SpeedLinesRushPastTheEdgesOfTheViewAtSpeed) {
    const struct {
        const char* name;
        double speed;  // metres per second along the car's heading, then full throttle
        bool boost;
    } cases[] = {{"standing", 0.0, false},
                 {"slow", 20.0, false},
                 {"fast", 35.0, false},
                 {"faster", 48.0, false},
                 {"boosting", 48.0, true}};
    drive(0);
    engine::Object* car = engine::findObject("Car0");
    ASSERT_TRUE(car);
    const engine::Vec3 start = car->transform().position();
    const engine::Quat heading = car->transform().rotation();
    int previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the start of the straight.
        car->transform().setPosition(start);
        car->transform().setRotation(heading);
        car->getComponent<physics::Rigidbody>()->setVelocity(car->transform().forward() * c.speed);
        nos::NOS = c.boost;
        engine::Input::setAxis("Vertical", 1.0);
        stepScaled(0.5);
        // One moment drawn with and without the streaks.
        const engine::Texture with = screenshot(std::string("speed_lines_") + c.name);
        engine::Object* lines = engine::findObject("SpeedLines");
        ASSERT_TRUE(lines);
        lines->setActive(false);
        const engine::Texture without = redrawn(std::string("speed_lines_") + c.name + "_hidden");
        lines->setActive(true);
        const int edges = brightened(with, without, 0, 0, 260, 720) + brightened(with, without, 1020, 0, 1280, 720) +
                          brightened(with, without, 260, 0, 1020, 140);
        EXPECT_EQ(brightened(with, without, 440, 220, 840, 500), 0) << "the middle of the view";
        if (c.speed < 25.0) {
            EXPECT_EQ(particlesOf("SpeedLines"), 0u);
            EXPECT_EQ(edges, 0);
        } else {
            EXPECT_LE(particlesOf("SpeedLines"), 48u) << "a few dozen thin strips at most";
            EXPECT_GT(edges, previous * 5 / 4 + 300) << "streak pixels at the edges";
        }
        previous = edges;
    }
    ASSERT_TRUE(engine::Ui::press("OnPause"));
    stepFrames(1);
    EXPECT_EQ(particlesOf("SpeedLines"), 0u);
    nos::NOS = false;
}

// A car that falls into the sea throws up a splash.
TEST_F(LooksWindowTest, AFallIntoTheSeaSplashes) {
    drive(0);
    engine::Input::setAxis("Vertical", -1.0);  // backwards off the start, as a player who reverses
    const engine::Object* car = engine::findObject("Car0");
    ASSERT_TRUE(car);
    const engine::Sea* sea = engine::findComponent<engine::Sea>();
    ASSERT_TRUE(sea);
    const double level = sea->transform().position().y;
    ASSERT_TRUE(stepUntil([&] { return car->transform().position().y < level + 2.0; }, 20.0));
    const engine::Texture before = screenshot("fall_before");
    ASSERT_TRUE(stepUntil([] { return particlesOf("Spray") > 0; }, 5.0));
    stepScaled(0.3);
    const engine::Texture splash = screenshot("fall_splash");
    const auto foam = [](Rgb c) { return c.r > 200 && c.g > 210 && c.b > 220; };
    EXPECT_GT(count(splash, 0, 0, 1280, 720, foam), count(before, 0, 0, 1280, 720, foam) + 3000);
}

// A boost pickup reads as a glowing sign with white chevrons; spikes stand up from a base of
// warning stripes.
TEST_F(LooksWindowTest, BoostPadsAndSpikesReadAtAGlance) {
    openGarage(10);
    engine::Object* eye = engine::findObject("CarsCam");
    ASSERT_TRUE(eye);
    eye->getComponent<SmoothCameraOrbit1>()->setEnabled(false);
    engine::findObject("CarSelectionPanel")->setActive(false);
    const auto lookAt = [&](const engine::Object& target, const char* name) {
        const engine::Transform& t = target.transform();
        eye->transform().setPosition(t.position() - t.forward() * 9.0 + engine::Vec3(0.0, 3.0, 0.0));
        eye->transform().setEulerAngles({15.0, t.eulerAngles().y, 0.0});
        return screenshot(name);
    };
    const engine::Object* level = engine::findObject("Level10");
    ASSERT_TRUE(level);
    const engine::Object* pickup = level->findChild("Boost");
    const engine::Object* spikes = level->findChild("Spikes");
    ASSERT_TRUE(pickup && spikes);
    const engine::Texture boost = lookAt(*pickup, "boost_pad");
    const auto glowing = [](Rgb c) { return c.b > 200 && c.b > c.r + 80 && c.g > 120; };
    const auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(count(boost, 440, 160, 840, 560, glowing), 8000);
    EXPECT_GT(count(boost, 440, 160, 840, 560, white), 2000) << "the chevrons";
    const engine::Texture spike = lookAt(*spikes, "spikes");
    const auto yellow = [](Rgb c) { return c.r > 180 && c.g > 130 && c.b < 60; };
    const auto steel = [](Rgb c) { return c.r > 100 && std::abs(c.r - c.b) < 30 && std::abs(c.r - c.g) < 20; };
    EXPECT_GT(count(spike, 200, 200, 1080, 620, yellow), 3000) << "warning stripes";
    EXPECT_GT(count(spike, 200, 200, 1080, 620, steel), 3000) << "the spikes";
}

// The sea from a chase camera's place over the highest and the lowest road of the high and the
// descending levels: below the horizon line there is sea or the haze over it, never the sky's
// blue, and the sea itself shows.
TEST_F(LooksWindowTest, TheSeaReachesTheHorizonFromTheHighestAndTheLowestRoad) {
    for (const int level : {6, 10, 12, 14}) {
        SCOPED_TRACE("level " + std::to_string(level));
        openGarage(level);
        const auto line = game::TrackLines::of(game::levelSetup(level)->levelObject);
        ASSERT_TRUE(line);
        const auto& points = line->points();
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(), [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
        engine::Object* eye = engine::findObject("CarsCam");
        ASSERT_TRUE(eye);
        eye->getComponent<SmoothCameraOrbit1>()->setEnabled(false);
        engine::findObject("CarSelectionPanel")->setActive(false);
        for (const game::LinePoint* at : {&*high, &*low}) {
            const engine::Vec3 back = -game::headingVector(at->yaw) * 14.0;
            eye->transform().setPosition(at->position + back + engine::Vec3(0.0, 6.0, 0.0));
            eye->transform().setEulerAngles({kPitch, at->yaw, 0.0});
            const engine::Texture shot =
                screenshot("sea_level" + std::to_string(level) + (at == &*high ? "_highest" : "_lowest"));
            const engine::Color haze = engine::Lighting::current().fogColor;
            const int hazeBlue = int((haze.b - haze.r) * 255);
            // Beside the road, from just under the horizon to the bottom of the view.
            const auto skyBelow = [&](Rgb c) { return c.b - c.r > hazeBlue + 20 && c.b > 228; };
            const int belowHorizon = kHorizonRow + 12;
            // Band by band (the sun's glitter on the water may be as bright as the sky, but in specks).
            for (int y = belowHorizon; y < 600; y += 20) {
                EXPECT_FALSE(skyBelow(average(shot, 0, y, 160, y + 20))) << "left, row " << y;
                EXPECT_FALSE(skyBelow(average(shot, 1120, y, 1280, y + 20))) << "right, row " << y;
            }
            const auto sea = [](Rgb c) { return c.b > c.r + 50 && c.b < 200; };
            EXPECT_GT(count(shot, 0, belowHorizon, 1280, 720, sea), 20000) << "the sea shows";
            EXPECT_GT(count(shot, 0, 0, 1280, kHorizonRow - 12, [](Rgb c) { return c.b > c.r + 40; }), 100000)
                << "the sky above the horizon";
        }
    }
}

}  // namespace
