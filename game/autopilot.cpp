#include "game/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "game/level_setup.h"
#include "game/track_lines.h"
#include "physics/physics_world.h"
#include "physics/vehicle.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The speed at the lip of a ramp that lands the car `reach` metres on, `drop` metres lower,
// leaving at `grade` (rise per metre): the flight y = x·tanθ − g·x² / (2·v²·cos²θ) meets −drop.
double jumpSpeed(double grade, double reach, double drop) {
    const double gravity = -physics::Physics::settings().gravity.y;
    const double theta = std::atan(grade);
    const double c = std::cos(theta);
    return std::sqrt(gravity * reach * reach / (2.0 * c * c * (reach * std::tan(theta) + drop)));
}

bool grounded(const physics::VehicleController& car) {
    return car.groundedFL || car.groundedFR || car.groundedRL || car.groundedRR;
}

}  // namespace

std::vector<double> Autopilot::speedPlan(const DrivingLine& line, const AutopilotSettings& settings) {
    const auto& points = line.points();
    const auto& segments = line.track().segments;
    std::vector<double> limit(points.size(), settings.cruiseSpeed);
    for (int s = 0; s < line.segmentCount(); ++s) {
        const Segment& segment = segments[std::size_t(s)];
        double speed = settings.cruiseSpeed;
        switch (segment.kind) {
            case SegmentKind::Curve:
                speed = std::min(speed, std::sqrt(settings.lateralAcceleration * segment.radius));
                break;
            case SegmentKind::Bridge:
            case SegmentKind::HalfPipe: speed = std::min(speed, settings.narrowSpeed); break;
            case SegmentKind::Ramp: {
                // Aim a little way down the landing, or past the edge of a flat one.
                const Segment& gap = segments[std::size_t(s) + 1];
                const Segment* landing = std::size_t(s) + 2 < segments.size() ? &segments[std::size_t(s) + 2] : nullptr;
                double reach = gap.length * settings.landingReach + settings.landingMargin;
                double drop = -gap.rise;
                if (landing && landing->kind == SegmentKind::Landing) {
                    const double u = settings.landingAim;
                    reach = gap.length + landing->length * u;
                    drop -= landing->rise * u * (2.0 - u);
                }
                // Enter the ramp fast enough to still have the jump's speed at the top.
                const double lip = jumpSpeed(2.0 * segment.rise / segment.length, reach, drop);
                speed = std::sqrt(lip * lip - 2.0 * physics::Physics::settings().gravity.y * segment.rise);
                break;
            }
            case SegmentKind::Gap:
                speed = limit[std::size_t(line.firstPointOf(s))];  // nothing to do in the air
                break;
            default: break;
        }
        if (segment.speed) speed = *segment.speed;
        for (int i = line.firstPointOf(s); i <= line.lastPointOf(s); ++i)
            limit[std::size_t(i)] = i == line.firstPointOf(s) ? std::min(limit[std::size_t(i)], speed) : speed;
    }
    limit.back() = 0.0;
    // Slow down ahead of every limit, no harder than the braking the plan allows.
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        const double run = points[i + 1].distance - points[i].distance;
        limit[i] = std::min(limit[i], std::sqrt(limit[i + 1] * limit[i + 1] + 2.0 * settings.braking * run));
    }
    return limit;
}

void Autopilot::engage(bool on) {
    engine::Object* car = nullptr;
    for (engine::Object* candidate : engine::findObjectsWithTag("Player"))
        if (candidate->getComponent<physics::VehicleController>()) {
            car = candidate;
            break;
        }
    if (!car) return;
    auto* pilot = car->getComponent<Autopilot>();
    if (!on) {
        if (pilot) pilot->setEnabled(false);
        return;
    }
    const LevelSetup* setup = levelSetup(engine::Prefs::getInt("level_number"));
    auto line = setup ? TrackLines::of(setup->levelObject) : nullptr;
    if (!line) return;
    if (!pilot) pilot = car->addComponent<Autopilot>();
    pilot->line = std::move(line);
    pilot->setEnabled(true);
}

void Autopilot::start() {
    if (line) plan_ = speedPlan(*line, settings);
}

void Autopilot::fixedUpdate() {
    auto* car = object().getComponent<physics::VehicleController>();
    if (!line || !car || plan_.empty()) return;
    const engine::Transform& transform = object().transform();
    const engine::Vec3 position = transform.position();
    nearest_ = line->nearest(position, nearest_);
    const LinePoint& here = line->points()[std::size_t(nearest_)];
    const double speed = car->forwardSpeed();

    // Steering: aim at a point ahead, turned into the wheel angle whose arc reaches it.
    const double ahead = settings.lookAhead + std::max(speed, 0.0) * settings.lookAheadTime;
    const engine::Vec3 target = line->at(here.distance + ahead).position;
    const engine::Vec3 local = glm::inverse(transform.rotation()) * (target - position);
    const double alpha = std::atan2(local.x, local.z);
    const double wheel = std::atan(2.0 * settings.wheelBase * std::sin(alpha) / ahead) * 180.0 / kPi;
    const double steer = grounded(*car) ? std::clamp(wheel / settings.fullLock, -1.0, 1.0) : 0.0;

    // Speed: what the plan wants a little ahead, so that the car is up to it in time.
    const LinePoint& last = line->points().back();
    const double toEnd = last.distance - here.distance;
    double throttle = 0.0;
    if (toEnd > settings.stopDistance || std::abs(speed) > 0.5) {
        const double lead = std::max(speed, 0.0) * 0.3;
        const LinePoint planned = line->at(here.distance + lead);
        const auto index = std::size_t(line->nearest(planned.position, nearest_));
        throttle = std::clamp(settings.throttleGain * (plan_[index] - speed), -1.0, 1.0);
        // Near the end, never reverse: let the brakes bring it to rest.
        if (toEnd <= settings.stopDistance && speed < 0.5) throttle = 0.0;
    } else if (!arrived_) {
        arrived_ = true;
        engine::Log::write("Autopilot: stopped at the end point");
    }
    engine::Input::setAxis("Horizontal", steer);
    engine::Input::setAxis("Vertical", throttle);
}

void Autopilot::onDisable() {
    engine::Input::setAxis("Horizontal", 0.0);
    engine::Input::setAxis("Vertical", 0.0);
}

}  // namespace game
