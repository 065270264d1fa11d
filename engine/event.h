// Event<Args...>: a list of subscribers called in order of subscription when the event is raised.
//
//     engine::Event<> crossbtn;
//     auto token = crossbtn.subscribe([] { showBanner(); });
//     crossbtn.raise();
//     crossbtn.unsubscribe(token);
//
// Raising calls the subscribers present when it starts; ones unsubscribed meanwhile are skipped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Token = std::uint64_t;  // 0 is never a token
    using Handler = std::function<void(Args...)>;

    Token subscribe(Handler handler) {
        const Token token = nextToken_++;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    void unsubscribe(Token token) {
        for (auto& entry : entries_)
            if (entry->token == token) entry->removed = true;
        std::erase_if(entries_, [token](const auto& entry) { return entry->token == token; });
    }

    void clear() {
        for (auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }

    void raise(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->handler(args...);
    }

    int count() const { return int(entries_.size()); }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token nextToken_ = 1;
};

}  // namespace engine
