// Signal: an SDK event that several handlers may be attached to, each through a Connection.
//
// Used where an SDK object or event is shared by the whole process (AdMob's rewarded-video object,
// Chartboost's rewarded-video-completed event): attaching twice means two calls, as with the
// SDKs, and a handler stops when its Connection is disconnected or destroyed, so a handler
// owned by a destroyed object is never called.
//
//     platform::sandbox::Connection c = Chartboost::didCompleteRewardedVideo().connect(fn);
//     c.disconnect();   // or let it go out of scope
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::sandbox {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto fn = std::exchange(disconnect_, nullptr)) fn();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Handler handler) {
        const int id = slots_->next++;
        slots_->handlers.emplace(id, std::move(handler));
        return Connection([weak = std::weak_ptr<Slots>(slots_), id] {
            if (auto slots = weak.lock()) slots->handlers.erase(id);
        });
    }

    // Calls every handler attached now, in the order of attaching; a handler disconnected by an
    // earlier one in the same emit is not called.
    void emit(Args... args) const {
        std::vector<int> ids;
        for (const auto& [id, handler] : slots_->handlers) ids.push_back(id);
        for (int id : ids) {
            auto it = slots_->handlers.find(id);
            if (it == slots_->handlers.end()) continue;
            Handler handler = it->second;  // a copy: the handler may disconnect itself
            handler(args...);
        }
    }

    std::size_t size() const { return slots_->handlers.size(); }

private:
    struct Slots {
        std::map<int, Handler> handlers;
        int next = 1;
    };
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace platform::sandbox
