/*
 * Lets C callers log through the process's protocol object and read its mask; null strings print
 * as empty text.
 */
#include "QRBUtil/QIFF.h"

#include "QRBUtil/InfoFormatter.h"

extern "C" void QIFF_Log(const wchar_t* module, std::uint32_t level, const wchar_t* text) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(level, L"%s %s", module ? module : L"",
                                           text ? text : L"");
}

extern "C" std::uint32_t QIFF_GetMsgFilter() {
  return *Qrbinfo_ns::InfoFormatter().GetMessageMask();
}
