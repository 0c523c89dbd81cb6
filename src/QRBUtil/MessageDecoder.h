#pragma once
// A debugging aid: the symbolic names of window and component message numbers, and decoders
// that turn one message into a line of text for debug output. The numbers stay as data; the
// program's own dispatcher does not use them.
#include <cstdint>
#include <map>
#include <string>

namespace Qrbutil_ns {

// One message as a window procedure sees it. lParam may carry a pointer (style changes).
struct TDecodedMessage {
  std::uint32_t Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
};

// The old and new styles of a style-change message, which its lParam points to.
struct TStyleStruct {
  std::uint32_t styleOld = 0;
  std::uint32_t styleNew = 0;
};

struct TMessageDecoder;
using TMessageDecodeFn = void (*)(const TMessageDecoder* entry, const TDecodedMessage* msg,
                                  std::wstring& out);

struct TMessageDecoder {
  const wchar_t* name = nullptr;
  TMessageDecodeFn decoder = nullptr;
};

void DecodeDefault(const TMessageDecoder* entry, const TDecodedMessage* msg, std::wstring& out);
void DecodeStyleChange(const TMessageDecoder* entry, const TDecodedMessage* msg, std::wstring& out);
void DecodeScroll(const TMessageDecoder* entry, const TDecodedMessage* msg, std::wstring& out);

// The registry of all known messages by number, filled on first use.
const std::map<std::uint32_t, const TMessageDecoder*>& MessageDecoders();
// The record of a number, or null when it is not registered.
const TMessageDecoder* FindMessageDecoder(std::uint32_t message);
// The text of one message; an unregistered number is shown as "0x%04X" in place of a name
// with both parameters.
std::wstring DecodeMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace Qrbutil_ns
