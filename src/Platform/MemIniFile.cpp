#include "Platform/MemIniFile.h"

#include "Platform/Text.h"

namespace Platform {

struct MemIniFile::Section {
  struct Line {
    std::wstring text;   // as held: "name=value", or a line without '='
    std::size_t equals;  // position of the first '=', npos when there is none
    std::wstring Name() const {
      return equals == std::wstring::npos ? std::wstring() : text.substr(0, equals);
    }
  };
  std::wstring name;
  std::vector<Line> lines;
};

MemIniFile::MemIniFile() = default;
MemIniFile::~MemIniFile() = default;

bool MemIniFile::SameName(const std::wstring& a, const std::wstring& b) const {
  return caseSensitive_ ? a == b : CompareNoCase(a, b) == 0;
}

void MemIniFile::SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }

void MemIniFile::Clear() { sections_.clear(); }

void MemIniFile::SetStrings(const StringList& lines) {
  std::vector<std::unique_ptr<Section>> sections;
  Section* current = nullptr;
  for (const std::wstring& raw : lines) {
    const std::wstring line = Trim(raw);
    if (line.empty() || line[0] == L';') continue;
    if (line.front() == L'[' && line.back() == L']' && line.size() >= 2) {
      auto section = std::make_unique<Section>();
      section->name = Trim(std::wstring_view(line).substr(1, line.size() - 2));
      current = section.get();
      sections.push_back(std::move(section));
      continue;
    }
    if (!current) continue;
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring::npos) {
      current->lines.push_back({line, std::wstring::npos});
    } else {
      std::wstring name = Trim(std::wstring_view(line).substr(0, equals));
      std::wstring text = name + L'=' + Trim(std::wstring_view(line).substr(equals + 1));
      current->lines.push_back({std::move(text), name.size()});
    }
  }
  sections_ = std::move(sections);
}

const MemIniFile::Section* MemIniFile::FindSection(const std::wstring& name) const {
  // A repeated section name finds its first occurrence, as look-ups by name do.
  for (const auto& section : sections_) {
    if (SameName(section->name, name)) return section.get();
  }
  return nullptr;
}

std::wstring MemIniFile::ReadString(const std::wstring& section, const std::wstring& ident,
                                    const std::wstring& defaultValue) const {
  if (const Section* found = FindSection(section)) {
    for (const auto& line : found->lines) {
      if (line.equals != std::wstring::npos && SameName(line.Name(), ident)) {
        return line.text.substr(line.equals + 1);
      }
    }
  }
  return defaultValue;
}

std::int32_t MemIniFile::ReadInteger(const std::wstring& section, const std::wstring& ident,
                                     std::int32_t defaultValue) const {
  std::int32_t value = 0;
  return TextToInt32(ReadString(section, ident, std::wstring()), value) ? value : defaultValue;
}

bool MemIniFile::ReadBool(const std::wstring& section, const std::wstring& ident,
                          bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void MemIniFile::ReadSections(StringList& strings) const {
  strings.clear();
  for (const auto& section : sections_) strings.push_back(section->name);
}

void MemIniFile::ReadSections(const std::wstring& section, StringList& strings) const {
  strings.clear();
  const std::wstring prefix = section.empty() ? std::wstring() : section + L'\\';
  for (const auto& candidate : sections_) {
    if (candidate->name.size() >= prefix.size() &&
        SameName(candidate->name.substr(0, prefix.size()), prefix)) {
      strings.push_back(candidate->name);
    }
  }
}

void MemIniFile::ReadSection(const std::wstring& section, StringList& strings) const {
  strings.clear();
  if (const Section* found = FindSection(section)) {
    for (const auto& line : found->lines) {
      if (line.equals != std::wstring::npos) strings.push_back(line.Name());
    }
  }
}

void MemIniFile::ReadSectionValues(const std::wstring& section, StringList& strings) const {
  strings.clear();
  if (const Section* found = FindSection(section)) {
    for (const auto& line : found->lines) strings.push_back(line.text);
  }
}

bool MemIniFile::SectionExists(const std::wstring& section) const {
  return FindSection(section) != nullptr;
}

bool MemIniFile::ValueExists(const std::wstring& section, const std::wstring& ident) const {
  if (const Section* found = FindSection(section)) {
    for (const auto& line : found->lines) {
      if (line.equals != std::wstring::npos && SameName(line.Name(), ident)) return true;
    }
  }
  return false;
}

}  // namespace Platform
