// The same inputs give the same bits: a car driving over a ramp among falling crates, run twice in
// this process and once in another, leaves identical positions behind.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/input.h"
#include "engine/time.h"
#include "physics/physics_world.h"
#include "tests/physics/physics_fixture.h"
#include "tests/support/test_files.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

// Name of the environment variable through which the parent process tells its child where to
// write. Its presence is also what marks a process as the child, so it keeps the child from
// starting a child of its own.
constexpr const char* kChildOutput = "STUNT_REPLAY_OUTPUT";

class ReplayTest : public PhysicsTest {
protected:
    // Runs the scripted drive in a fresh scene and returns the bits of every position on the way.
    std::string drive() {
        engine::SceneManager::addToBuild(0, "Physics", [](engine::Scene&) {});
        runtime().start(0);
        track();
        engine::Object* ramp = engine::createObject("Ramp");
        ramp->transform().setPosition({0, 1.0, 40});
        ramp->addComponent<physics::MeshCollider>()->mesh =
            std::make_shared<const engine::Mesh>(engine::Mesh::wedge({8, 2, 10}));
        physics::VehicleController* car = makeCar({0, 1.0, 0});
        std::vector<engine::Object*> things{&car->object()};
        for (int i = 0; i < 8; ++i)
            things.push_back(box("Crate", {-6.0 + 1.5 * i, 3.0 + i, 60.0 + 2 * i}, {1, 1, 1}, 20.0));

        std::ostringstream bits;
        // Samples are taken at frames 29, 59 and so on up to 419, which gives 14 lines. Each line
        // holds 7 numbers for each of 9 objects, the car and eight crates.
        for (int frame = 0; frame < 420; ++frame) {
            const double t = engine::Time::time();
            // The inputs are a function of the engine clock, so two runs match only if their
            // clocks read the same at each frame. Full throttle gives way to braking at 5 seconds,
            // and the sine steering joins in after 3.5, so both overlap for a while.
            engine::Input::setAxis("Vertical", t < 5.0 ? 1.0 : -1.0);
            engine::Input::setAxis("Horizontal", t > 3.5 ? 0.3 * std::sin(t * 3.0) : 0.0);
            stepFrames(1);
            if (frame % 30 != 29) continue;
            for (engine::Object* thing : things) {
                const Vec3 p = thing->transform().position();
                const engine::Quat q = thing->transform().rotation();
                // The raw bits are written in hex because decimal output could round away a
                // difference in the last places.
                for (double v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                    bits << std::hex << std::bit_cast<std::uint64_t>(v) << ' ';
            }
            bits << '\n';
        }
        return bits.str();
    }
};

TEST_F(ReplayTest, SameInputsGiveBitIdenticalPositionsHereAndInAnotherProcess) {
    const std::string first = drive();
    // The child stops here, after one drive. The comparisons belong to the parent.
    if (const char* output = std::getenv(kChildOutput)) {
        std::ofstream(output) << first;
        return;
    }
    freshLaunch();
    EXPECT_EQ(drive(), first);

    const std::filesystem::path output = testing_support::testFolder("stunt-replay") / "positions.txt";
    std::filesystem::create_directories(output.parent_path());
    // The variable is set for this one command, and the filter limits the child to this fixture.
    // Its output is discarded, so a failure inside it shows up as a non-zero exit status.
    const std::string command = std::string(kChildOutput) + "='" + output.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ReplayTest.* > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // If the child left no file, the text read here stays empty and the comparison below fails.
    std::ifstream in(output);
    std::stringstream other;
    other << in.rdbuf();
    EXPECT_EQ(other.str(), first);
    std::filesystem::remove_all(output.parent_path());
}

}  // namespace
