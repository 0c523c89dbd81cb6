#pragma once
// Text encodings of the log file and their byte-order marks.
#include <string>
#include <string_view>

namespace Qrbinfo_ns {

enum class LogTextEncoding {
  kUtf8,      // EF BB BF, the default
  kUtf16LE,   // FF FE
  kUtf16BE,   // FE FF
  kAnsi1252,  // no byte-order mark
};

// The byte-order mark a new file of this encoding starts with.
std::string_view LogEncodingPreamble(LogTextEncoding encoding);
// The text as the file stores it.
std::string EncodeLogText(LogTextEncoding encoding, std::wstring_view text);

}  // namespace Qrbinfo_ns
