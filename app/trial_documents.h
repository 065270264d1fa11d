// Trying configuration documents in the game before they are deployed.
//
// `stunt --documents DIR` serves DIR in place of the demo documents; before the run the documents
// are checked with the configuration tool's lint (its findings go to standard error as
// FILE:LINE:COLUMN: severity: message) and each missing or plain document is reported. The run
// goes on whatever the findings: the game meets the documents as a phone would.
//
// `stunt --server URL` routes the documents' address to another server; URL comes from the
// command line, so only a plain http or https address is taken.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/result.h"

namespace app {

// The server address as a prefix for routed addresses, ending in "/"; fails unless it is http or
// https with a host, without blanks, control characters, query or fragment.
engine::Result<std::string> serverAddress(std::string_view url);

// Reports on standard error, before the run, what the boot will meet in `folder`: the account and
// game documents that are missing or plain, then the lint findings of the local configuration
// and the two documents, in boot order, as the tool `qrtcfg` beside the game prints them.
void checkDocumentFolder(const std::filesystem::path& folder, const std::filesystem::path& localConfiguration,
                         engine::PlatformKind platform);

}  // namespace app
