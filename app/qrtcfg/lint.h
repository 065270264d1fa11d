// `qrtcfg lint`: runs the documents through the parser as `parse` does and reports what a careful
// author wants to know before deploying them.
//
// Every IDs element is checked under the document kind the parser actually reads it as:
// missing required attributes (errors: the parser stops there), attributes no kind reads,
// attributes this kind ignores (notes), network keys a dispatcher would not recognise, flags
// whose text reads differently from the usual true/false, candidate URLs without a product name
// and identifiers of the wrong shape (warnings); with the demo server's folder given, addresses on
// the demo server that name a file it does not serve (warnings). A document that is not
// well-formed XML is an error at the line and column where it stops being XML; a finding about an
// element names the line and column of the element's "<". Findings are printed as
//     FILE[:LINE[:COLUMN]]: error|warning|note: message
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/qrtcfg/documents.h"

namespace qrtcfg {

enum class Severity { Note, Warning, Error };

struct Finding {
    Severity severity;
    std::string file;
    int line = 0;  // 0 when the finding is about the whole document
    std::string message;
    bool badInput = false;  // an input that cannot be read or decrypted (reported on standard error)
    int column = 0;         // of the line; 0 when the finding is about the whole line
};

// Checks the documents in boot order; bad inputs (unreadable, undecryptable) are errors too.
// `demoFolder`, when not empty, is the folder the demo server serves (the build's assets/server).
std::vector<Finding> lintDocuments(const std::vector<std::string>& names, const RunOptions& options,
                                   const std::filesystem::path& demoFolder = {});

void printFinding(std::ostream& out, const Finding& finding);

}  // namespace qrtcfg
