/*
 * Holds the shared document kind, returns it to Local on a process-state reset, and turns kinds
 * into text.
 */
#include "sdk/document_kind.h"

#include "engine/process_state.h"

namespace sdk {

XML DocumentKind::xmltype = XML::Local;

namespace {
const bool registered = engine::ProcessState::add([] { DocumentKind::xmltype = XML::Local; });
}

std::string_view xmlName(XML kind) {
    switch (kind) {
        case XML::Local: return "Local";
        case XML::Global: return "Global";
        case XML::AGlobal: return "AGlobal";
    }
    // Reached only by values outside the enumerators.
    return "Local";
}

}  // namespace sdk
