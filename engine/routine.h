// Routines: resumable functions (C++20 coroutines) that a behaviour starts and the frame loop
// resumes. A routine waits with co_await on one of the waits below, on another routine (which runs
// to its end first), or on anything with `bool isDone() const` (a web request, a decode job),
// directly or through a pointer.
//
//     engine::Routine Marquee::scroll(double seconds) {        // parameters by value
//         co_await engine::WaitRealSeconds{seconds};
//         engine::WaitUntil ready{[this] { return loaded; }};  // build it first...
//         co_await ready;                                      // ...then await it
//         co_await fadeOut();                                 // a child routine
//     }
//     startRoutine(scroll(2.0));
//
// A started routine runs at once until its first wait. A wait is over at the earliest in the next
// frame (EndOfFrame: at the end of the current one); the frame loop resumes routines after the
// update hooks. Routines stop when their object is deactivated or destroyed, or by stopRoutine.
//
// GCC 12 rules (its coroutine support has known faults): never put a capturing lambda or other
// temporary with captures inside a co_await expression, build it in its own statement (for
// WaitUntil the compiler enforces it); take routine parameters by value; lambdas that are
// coroutines capture nothing.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct WaitSeconds {
    double seconds;  // scaled seconds: stands still while the time scale is 0
};
struct WaitRealSeconds {
    double seconds;  // real seconds: runs on while the game is paused
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;  // checked once per frame
};

template <typename T>
concept DoneQueryable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
template <typename T>
concept DonePointer = requires(const T& t) {
    { t->isDone() } -> std::convertible_to<bool>;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Scaled, Real, Frame, EndOfFrame, Condition, Child };
    Kind kind = Kind::None;
    double until = 0.0;      // Scaled / Real deadline
    std::int64_t frame = 0;  // frame in which the routine suspended
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        Handle child;  // the routine this one awaits (owned by the awaiter in this frame)
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        // Only named conditions: GCC 12 destroys a temporary with captures inside a co_await
        // expression twice, so `co_await WaitUntil{...}` does not compile.
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(const WaitUntil&& w) = delete;

        template <DoneQueryable T>
        std::suspend_always await_transform(const T& target) {
            return waitFor([&target] { return bool(target.isDone()); });
        }
        template <DonePointer T>
        std::suspend_always await_transform(const T& target) {
            return waitFor([copy = target] { return bool(copy->isDone()); });
        }

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);

    private:
        std::suspend_always waitFor(std::function<bool()> condition);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    // Hands the coroutine over to a new owner (the scheduler or an awaiting parent).
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;

    bool await_ready() const noexcept { return false; }
    // Runs the child until its first wait. A child that finishes at once does not suspend the parent
    // (no symmetric transfer, so chains of routines that finish at once cannot grow the stack).
    bool await_suspend(Handle parent);
    void await_resume();
};

// Identifies a started routine, for Behaviour::stopRoutine. 0 is no routine.
using RoutineId = std::uint64_t;

}  // namespace engine
