// CrossbtnRegistration: one scene host's handler on mediation's house-ad-closed event, crossbtn.
//
// A host adds its handler when it first starts and removes it whenever it is disabled (which the
// engine also does before destroying it), so a host that is gone never stays registered. Adding
// again after a removal is the host's choice; the scene hosts do not.
//
//     registration_.add([] { game::loadMediatedBanner(); });   // in start()
//     registration_.remove();                                  // in onDisable()
#pragma once

#include <functional>

#include "engine/event.h"

namespace hosts {

class CrossbtnRegistration {
public:
    CrossbtnRegistration() = default;
    CrossbtnRegistration(const CrossbtnRegistration&) = delete;
    CrossbtnRegistration& operator=(const CrossbtnRegistration&) = delete;

    void add(std::function<void()> handler);
    // Removes the handler, if there is one.
    void remove();
    bool registered() const { return token_ != 0; }

private:
    engine::Event<>::Token token_ = 0;
};

}  // namespace hosts
