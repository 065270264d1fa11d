// qrtcfg preview: what a first session of the game meets on a folder of documents.
//
// Runs the game (stunt, built beside the tool) headless from a fresh data folder with
// `--documents DIR`, plays a script (by default the consent, the start-up ads and the menu's
// first panels), reads its trace and reports:
//   document   the document kind the session ended up using (Local, AGlobal or Global)
//   moments    each ad moment: the ad the game asked for (an interstitial placement after the
//              ad delay, a banner, a rewarded video, a start-up ad), the network calls and house
//              screens it reached and the events mediation reported for it
//   rewards    the welcome, daily and video rewards and the cash credited
//   house ads  the icons, GIFs and full-screen pictures the session cached
//   problems   every log line that signals a problem, with how often it came
//   checks     what the game said before and after the run (lint findings, missing files)
// as text, or as one JSON object with --json.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qrtcfg {

extern const std::string_view kPreviewHelp;

// Runs "qrtcfg preview" with the arguments after the command name. Exit status: 0 the session
// ran and was reported, 1 the game stopped with an error (the report shows what it met), 2 bad
// usage or a game that cannot be started.
int runPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qrtcfg
