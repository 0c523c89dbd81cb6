#pragma once
// An ini file read from a built-in text or from a file and never written back; the limit and
// cost tables read their ini files, or their built-in default texts, through it.
#include <cstdint>
#include <string>

#include "Platform/MemIniFile.h"

namespace Qrbutil_ns {

class TStringIniFile : public Platform::MemIniFile {
 public:
  // text holds length 8-bit characters in code page 1252: the ini text itself, or with
  // isFileName the name of the file to read. A terminating zero counted in length does no harm.
  TStringIniFile(const char* text, std::int32_t length, bool isFileName);

  // Replaces all sections by those of the text, or of the file it names. A file is decoded by
  // its byte-order mark (UTF-8, UTF-16), else as code page 1252. A file that cannot be read
  // throws Platform::StreamError and leaves the sections as they were.
  void LoadText(const std::wstring& text, bool isFileName);

  using Platform::MemIniFile::ReadSections;
  void ReadSections(const std::wstring& section, Platform::StringList& strings) const override;
};

}  // namespace Qrbutil_ns
