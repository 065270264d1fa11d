// The mediation monitor: a tool window over the running game (F1 shows and hides it) that shows
// what mediation works with and what it decided: the server the documents come from, the
// configuration document kind in use, the ad delay, the order lists, each network's readiness per
// ad kind, the controller's counters, and the latest decisions of each placement. It reads and
// never changes; hidden, it costs nothing.
#pragma once

#include <string>

namespace app {

// The address the documents and house ads are fetched from, shown at the top of the monitor.
void setDocumentServer(std::string address);

// Draws the monitor's window in the current Dear ImGui frame.
void drawMediationMonitor();

}  // namespace app
