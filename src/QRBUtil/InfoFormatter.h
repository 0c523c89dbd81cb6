#pragma once
// The runtime protocol: the one log of the process. Every subsystem logs through
// Qrbinfo_ns::InfoFormatter().PrintMessage(level, L"Class::Method - text %s", ...), with the
// Windows printf convention (%s is a wide string). A message that fails the mask test costs
// one test and no formatting.
#include <cstdint>

namespace Qrbinfo_ns {

class TQRBInfoFormatter {
 public:
  TQRBInfoFormatter();
  ~TQRBInfoFormatter();
  TQRBInfoFormatter(const TQRBInfoFormatter&) = delete;
  TQRBInfoFormatter& operator=(const TQRBInfoFormatter&) = delete;

  void PrintMessage(std::uint32_t level, const wchar_t* format, ...);
  void OutputMessage(std::uint32_t level, const wchar_t* text);
  std::uint32_t* GetMessageMask() { return &messageMask_; }
  std::uint32_t GetMessageLevel() const { return messageMask_ & 0xF; }

  bool Passes(std::uint32_t level) const {
    return (level & messageMask_ & 0xFFFFFFF0u) != 0 && (level & 0xFu) <= (messageMask_ & 0xFu);
  }

 private:
  std::uint32_t messageMask_ = 0;
};

// The process-wide instance, built on first use.
TQRBInfoFormatter& InfoFormatter();
// True while the process-wide instance exists and logs.
bool InfoFormatterActive();

}  // namespace Qrbinfo_ns
