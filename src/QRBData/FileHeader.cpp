#include "QRBData/FileHeader.h"

#include <algorithm>
#include <cstring>

#include "Platform/Clock.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockValue.h"

namespace Bo_ns {

namespace {

// A 32-bit header word as a block value: four bytes most significant first, text "0x" and
// eight upper-case hexadecimal digits, as every 32-bit hex number streams.
class HeaderWord final : public IBlockValue {
 public:
  explicit HeaderWord(std::uint32_t* word) : word_(word) {}
  ~HeaderWord() = default;

  std::wstring GetTypeName() override { return L"uint"; }
  void Clear() override { *word_ = 0; }
  void Reset() override { *word_ = 0; }
  std::wstring GetAsText(bool) override { return Platform::FormatW(L"0x%08X", *word_); }
  bool SetAsText(const std::wstring& text) override {
    std::wstring t = Platform::Trim(text);
    int base = 10;
    std::size_t start = 0;
    if (t.size() > 2 && t[0] == L'0' && (t[1] == L'x' || t[1] == L'X')) base = 16, start = 2;
    else if (t.size() > 1 && t[0] == L'$') base = 16, start = 1;
    if (start >= t.size()) return false;
    std::uint64_t value = 0;
    for (std::size_t i = start; i < t.size(); ++i) {
      wchar_t c = t[i];
      int digit;
      if (c >= L'0' && c <= L'9') digit = c - L'0';
      else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
      else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
      else return false;  // no number: the old value stays
      value = (value * base + static_cast<std::uint64_t>(digit)) & 0xFFFFFFFFu;
    }
    bool changed = *word_ != static_cast<std::uint32_t>(value);
    *word_ = static_cast<std::uint32_t>(value);
    return changed;
  }
  std::int32_t GetValueKind() override { return BV_KIND_HEX_NUMBER; }
  std::int32_t GetLength() override { return 1; }
  bool IsEqual(IBlockValue* other) override {
    auto* o = dynamic_cast<HeaderWord*>(other);
    return o && *o->word_ == *word_;
  }
  void* GetStreamData(TBlockFilter*, bool, std::uint8_t*, void* scratch, std::int32_t) override {
    auto* b = static_cast<std::uint8_t*>(scratch);
    b[0] = static_cast<std::uint8_t>(*word_ >> 24);
    b[1] = static_cast<std::uint8_t>(*word_ >> 16);
    b[2] = static_cast<std::uint8_t>(*word_ >> 8);
    b[3] = static_cast<std::uint8_t>(*word_);
    return scratch;
  }
  void SetStreamData(TBlockFilter*, bool, std::uint8_t, bool reading, void* bytes) override {
    if (!reading) return;
    auto* b = static_cast<const std::uint8_t*>(bytes);
    *word_ = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
             (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  }
  void ReservedHook() override {}
  std::int32_t GetFixedSize(TBlockFilter*, bool) override { return 4; }
  bool IsBigSize() override { return false; }

 private:
  std::uint32_t* word_;
};

// The file ID as a block value: a fixed-size text of four characters, stored in 8 bits padded
// with zero bytes; a read text ends at its first zero.
class HeaderFileID final : public IBlockValue {
 public:
  static constexpr std::size_t kLength = kFileIDLength;
  explicit HeaderFileID(std::wstring text) : text_(Normalized(std::move(text))) {}
  ~HeaderFileID() = default;

  const std::wstring& Text() const { return text_; }

  std::wstring GetTypeName() override { return L"TBVarString2[4]"; }
  void Clear() override { text_.clear(); }
  void Reset() override { text_.clear(); }
  std::wstring GetAsText(bool) override { return text_; }
  bool SetAsText(const std::wstring& text) override {
    std::wstring next = Normalized(text);
    bool changed = next != text_;
    text_ = std::move(next);
    return changed;
  }
  std::int32_t GetLength() override { return static_cast<std::int32_t>(text_.size()); }
  bool IsEqual(IBlockValue* other) override {
    auto* o = dynamic_cast<HeaderFileID*>(other);
    return o && o->text_ == text_;
  }
  void* GetStreamData(TBlockFilter*, bool wide, std::uint8_t*, void* scratch,
                      std::int32_t scratchSize) override {
    auto* b = static_cast<std::uint8_t*>(scratch);
    std::size_t size = wide ? 2 * kLength : kLength;
    if (scratchSize < static_cast<std::int32_t>(size)) return scratch;
    std::memset(b, 0, size);
    std::string bytes = wide ? Platform::ToUtf16LE(text_) : Platform::ToCp1252(text_);
    std::memcpy(b, bytes.data(), std::min(bytes.size(), size));
    return scratch;
  }
  void SetStreamData(TBlockFilter*, bool wide, std::uint8_t, bool reading, void* bytes) override {
    if (!reading) return;
    auto* b = static_cast<const char*>(bytes);
    if (wide) text_ = Normalized(Platform::FromUtf16LE(b, 2 * kLength));
    else text_ = Normalized(Platform::FromCp1252(std::string_view(b, kLength)));
  }
  void ReservedHook() override {}
  std::int32_t GetFixedSize(TBlockFilter*, bool wide) override {
    return static_cast<std::int32_t>(wide ? 2 * kLength : kLength);
  }
  bool IsBigSize() override { return false; }

 private:
  static std::wstring Normalized(std::wstring text) {
    std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    if (text.size() > kLength) text.resize(kLength);
    return text;
  }
  std::wstring text_;
};

std::uint32_t Cleared(std::uint32_t version) { return version & ~kVersionIgnoredBit; }

}  // namespace

std::wstring FormatVersionWord(std::uint32_t version) {
  return Platform::FormatW(
      L"%d.%d.%d.%d", static_cast<int>(version >> 24), static_cast<int>((version >> 16) & 0xFF),
      static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
}

void DoFileHeader(TBlockFilterBase& filter) {
  TBlockFilterVersion& versions = *filter.GetVersions();
  if (filter.GetFlags() & BF_MODE_NO_FILE_HEADER) {
    versions.fileVersionRead = 0;
    versions.lowestSoftwareVersionRead = 0;
    versions.lowestFirmwareVersionRead = 0;
    return;
  }
  const bool reading = filter.GetDirection() != BF_DIR_WRITE;
  // The file ID is always 8-bit, also in files whose texts are UTF-16.
  const bool wasUtf16 = (filter.GetFlags() & BF_MODE_UTF16) != 0;
  if (wasUtf16) filter.SetUTF16Text(false);

  HeaderFileID fileID(filter.GetFileID());
  filter.DoIOValue(L"FileID", &fileID, nullptr);
  if (fileID.Text() != filter.GetFileID()) {
    filter.AddMessage(BF_WRONG_FILE_ID, L"");
    if (wasUtf16) filter.SetUTF16Text(true);
    return;
  }

  HeaderWord fileVersion(reading ? &versions.fileVersionRead : &versions.fileVersion);
  filter.DoIOValue(L"FileVersion", &fileVersion, nullptr);
  filter.SetStatus(0);

  if (!(filter.GetFlags() & BF_MODE_KEEP_WRITE_TIME))
    *filter.GetWriteTimeRef() =
        static_cast<std::uint32_t>(Platform::NowUnixMicroseconds() / 1000000);
  HeaderWord writeTime(filter.GetWriteTimeRef());
  filter.DoIOValue(L"WriteTime", &writeTime, nullptr);

  HeaderWord software(reading ? &versions.lowestSoftwareVersionRead
                              : &versions.lowestSoftwareVersion);
  filter.DoIOValue(L"LowestSoftwareVersion", &software, nullptr);
  HeaderWord firmware(reading ? &versions.lowestFirmwareVersionRead
                              : &versions.lowestFirmwareVersion);
  filter.DoIOValue(L"LowestFirmwareVersion", &firmware, nullptr);

  if (reading) {
    const std::uint32_t read = versions.fileVersionRead;
    // A third number of 99 or more marks a file written by a preview version.
    if ((read & 0xFF00u) > 0x62FFu && read != versions.fileVersion &&
        !(filter.GetFlags() & BF_MODE_NO_PREVIEW_CHECK))
      filter.AddMessage(BF_PREVIEW_VERSION, L"");
    if (Cleared(versions.fileVersion) < Cleared(versions.lowestSoftwareVersionRead))
      filter.AddMessage(BF_SOFTWARE_TOO_OLD, L"");
    else if (Cleared(read) < Cleared(versions.lowestReadableVersion))
      filter.AddMessage(BF_FILE_TOO_OLD, L"");
  }
  if (filter.GetResult() == BF_END_OF_BLOCK) filter.SetStatus(0);
  if (wasUtf16) filter.SetUTF16Text(true);
}

TBlockFilterVersion& ProjectFileVersions() {
  static TBlockFilterVersion record;
  return record;
}
TBlockFilterVersion& HWDBFileVersions() {
  static TBlockFilterVersion record;
  return record;
}
TBlockFilterVersion& InstallerDBVersions() {
  static TBlockFilterVersion record;
  return record;
}
TBlockFilterVersion& DeviceMessageVersions() {
  static TBlockFilterVersion record;
  return record;
}

}  // namespace Bo_ns
