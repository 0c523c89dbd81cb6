#pragma once
// Message tables of the runtime protocol: subsystems register static arrays of codes and
// printf-style texts at start and ask for boxes by code through
// InfoFormatter().ShowMessageID(code, letters, ...). Bits 29-31 of a code are the kind of box
// (1 Warning, 3 Confirmation, 4 Information, 5 Error). The tables must outlive the program's
// use of them: texts are not copied.
#include <cstdint>

namespace Qrbinfo_ns {

struct MessageTableEntry {
  std::uint32_t code;
  const wchar_t* text;  // may be null
};

// Kind of box of a message code.
constexpr int MessageKind(std::uint32_t code) { return static_cast<int>((code >> 29) & 7); }

}  // namespace Qrbinfo_ns
