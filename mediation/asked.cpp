/*
 * Writes one "mediation" trace line per announced operation; while nobody listens it returns
 * before building any text.
 */
#include "mediation/asked.h"

#include <string>

#include "engine/trace.h"

namespace mediation {

void announceAsked(std::string_view operation, std::string_view argument) {
    if (!engine::Trace::listening()) return;
    std::string text = "ask ";
    text.append(operation);
    if (!argument.empty()) text.append(" ").append(argument);
    engine::Trace::emit("mediation", text);
}

}  // namespace mediation
