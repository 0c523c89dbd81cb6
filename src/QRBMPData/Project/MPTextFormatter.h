#pragma once
// The formatter through which a project turns a stored text (a key function's text) into the
// text it shows, asked of the project object itself.
#include <string>

namespace Mpd_ns {

class IMPObject;

class IMPTextFormatter {
 public:
  virtual std::wstring FormatText(const std::wstring& text, IMPObject* context) = 0;

 protected:
  ~IMPTextFormatter() = default;
};

}  // namespace Mpd_ns
