#include "QRBUtil/InfoFormatter.h"

#include <cstdarg>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"

namespace Qrbinfo_ns {

TQRBInfoFormatter::TQRBInfoFormatter() = default;
TQRBInfoFormatter::~TQRBInfoFormatter() = default;

void TQRBInfoFormatter::PrintMessage(std::uint32_t level, const wchar_t* format, ...) {
  if (!Passes(level) || !format) return;
  va_list args;
  va_start(args, format);
  std::wstring text = Platform::FormatWNV(4095, format, args);
  va_end(args);
  OutputMessage(level, text.c_str());
}

void TQRBInfoFormatter::OutputMessage(std::uint32_t level, const wchar_t* text) {
  if ((level & messageMask_ & 0xFFFFFF00u) == 0 || (level & 0xFFu) > (messageMask_ & 0xFFu)) return;
  Platform::DebugOutput(text ? text : L"");
}

TQRBInfoFormatter& InfoFormatter() {
  static TQRBInfoFormatter instance;
  return instance;
}

bool InfoFormatterActive() { return true; }

}  // namespace Qrbinfo_ns
