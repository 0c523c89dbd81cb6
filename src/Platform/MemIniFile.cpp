#include "Platform/MemIniFile.h"

#include "Platform/Text.h"

namespace Platform {

struct MemIniFile::Section {
  struct Line {
    std::wstring text;     // as held: "name=value", or a line without '='
    std::size_t equals;    // position of the first '=', npos when there is none
    std::wstring Name() const { return equals == std::wstring::npos ? std::wstring() : text.substr(0, equals); }
  };
  std::wstring name;
  std::vector<Line> lines;
};

namespace {

// Integer syntax of the classic ini reader: optional blanks and sign, then decimal digits or
// hexadecimal digits after "$", "0x" or "x"; nothing may follow.
bool ParseInteger(const std::wstring& text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  bool hex = false;
  if (i < text.size() && text[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    hex = true;
    i += 2;
  } else if (i < text.size() && (text[i] == L'x' || text[i] == L'X')) {
    hex = true;
    ++i;
  }
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const wchar_t ch = text[i];
    unsigned digit;
    if (ch >= L'0' && ch <= L'9') {
      digit = static_cast<unsigned>(ch - L'0');
    } else if (hex && ch >= L'a' && ch <= L'f') {
      digit = static_cast<unsigned>(ch - L'a' + 10);
    } else if (hex && ch >= L'A' && ch <= L'F') {
      digit = static_cast<unsigned>(ch - L'A' + 10);
    } else {
      return false;
    }
    magnitude = magnitude * (hex ? 16 : 10) + digit;
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal covers all 32 bits: "0xFFFFFFFF" is -1.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (magnitude > limit) return false;
  value = negative ? static_cast<std::int32_t>(0 - static_cast<std::int64_t>(magnitude))
                   : static_cast<std::int32_t>(magnitude);
  return true;
}

}  // namespace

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
  return ParseInteger(ReadString(section, ident, std::wstring()), value) ? value : defaultValue;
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
