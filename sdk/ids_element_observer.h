// A look at every IDs element as the parser reads it, with the document kind it is read as.
//
// The configuration tool's checker uses it to examine each element under exactly the rules the
// parser applies; the game sets none. One observer at a time; reset at every launch.
#pragma once

#include <functional>
#include <pugixml.hpp>

#include "sdk/document_kind.h"

namespace sdk {

using IdsElementObserver = std::function<void(pugi::xml_node ids, XML kind)>;

// Called by MarquonAds::getIDs just before it reads each element; empty to stop.
void setIdsElementObserver(IdsElementObserver observer);
const IdsElementObserver& idsElementObserver();

}  // namespace sdk
