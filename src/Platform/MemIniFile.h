#pragma once
// An ini file held in memory: sections of name=value lines, read from a list of lines and
// answered by look-ups. Section and key names match without regard to case unless the file is
// switched to case-sensitive matching. Nothing is ever written back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

using StringList = std::vector<std::wstring>;

class MemIniFile {
 public:
  MemIniFile();
  virtual ~MemIniFile();
  MemIniFile(const MemIniFile&) = delete;
  MemIniFile& operator=(const MemIniFile&) = delete;

  // Replaces every section by those of the lines. Lines are trimmed; empty lines and lines
  // beginning with ';' are skipped; "[name]" opens a section; spaces around the first '=' are
  // dropped; lines before the first section belong to none and are ignored.
  void SetStrings(const StringList& lines);
  void Clear();

  bool GetCaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);

  // The value of the first line named ident in section; defaultValue when there is none.
  std::wstring ReadString(const std::wstring& section, const std::wstring& ident,
                          const std::wstring& defaultValue) const;
  // Decimal, or hexadecimal with "0x" or "$"; a value that is no 32-bit integer gives defaultValue.
  std::int32_t ReadInteger(const std::wstring& section, const std::wstring& ident,
                           std::int32_t defaultValue) const;
  // An integer value other than 0 is true; a value that is no integer gives defaultValue.
  bool ReadBool(const std::wstring& section, const std::wstring& ident, bool defaultValue) const;

  // The section names in text order.
  void ReadSections(StringList& strings) const;
  // The names of the subsections of section ("section\child..."); all sections for an empty one.
  virtual void ReadSections(const std::wstring& section, StringList& strings) const;
  // The names of the name=value lines of section, in text order.
  void ReadSection(const std::wstring& section, StringList& strings) const;
  // The lines of section as they are held ("name=value").
  void ReadSectionValues(const std::wstring& section, StringList& strings) const;
  bool SectionExists(const std::wstring& section) const;
  bool ValueExists(const std::wstring& section, const std::wstring& ident) const;

 private:
  struct Section;
  const Section* FindSection(const std::wstring& name) const;
  bool SameName(const std::wstring& a, const std::wstring& b) const;

  std::vector<std::unique_ptr<Section>> sections_;
  bool caseSensitive_ = false;
};

}  // namespace Platform
