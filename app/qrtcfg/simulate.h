// qrtcfg simulate: replays the mediation decisions of a configuration without a device.
//
// The documents go through the SDK's parser as for "qrtcfg parse"; then the real mediation
// controller and every network's adapter run headless over the sandbox ad networks, with the
// loads that --ready names filling and all others failing, and each CALL is made directly on the
// controller. What happens is printed as JSON lines, in order:
//
//     {"t":"debug","text":"Admob Func Called . . . . ."}
//     {"t":"call","name":"admob.show_interestitial"}
//     {"t":"event","name":"ADShow Admob"}
//     {"t":"scene","load":3}
//     {"t":"state","count_Network":0,"max_attempt":0,"lastattempt":0,"countlastattempt":0,"ban_attempt":0}
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qrtcfg {

// The usage text of "qrtcfg simulate --help", naming every network.
std::string simulateHelp();

// Runs "qrtcfg simulate" with the arguments after the command name. Exit status: 0 done, 1 the
// parser rejected a document (the simulation runs on what it kept), 2 bad usage or a document
// that cannot be read or decrypted.
int runSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qrtcfg
