#pragma once
// The front end's table of user messages, shown by code through the runtime protocol
// (InfoFormatter().ShowMessageID). The entry function registers it at start; registering a
// code again replaces its text.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBUtil/MessageTable.h"

namespace Qrbapp {

// The number of entries (one code stands in it twice, with the same text).
inline constexpr int kAppMessageCount = 94;
// Code of the download failure, whose text names the download server's domain.
inline constexpr std::uint32_t QRB_MSG_DOWNLOAD_FAILED = 0xA0020072;

// The entries in order, with the download text for the domain; the texts stay valid for the
// rest of the run.
std::vector<Qrbinfo_ns::MessageTableEntry> GetAppMessageTable(const std::wstring& downloadDomain);
// Registers the table with the runtime protocol.
bool RegisterAppMessageTable(const std::wstring& downloadDomain);

}  // namespace Qrbapp
