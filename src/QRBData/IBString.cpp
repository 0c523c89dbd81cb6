/*
 * Keeps a numbered name in step with its two outside forms, a line of text and a fixed binary
 * record. Text that is set, assigned or decoded goes through Normalize before it is used again,
 * and the ID travels beside it untouched. Writing a record takes a pair of calls: GetStreamData
 * builds the bytes in buffer_, and SetStreamData drops them afterwards. The same SetStreamData
 * decodes a record when it is reading.
 */
#include "QRBData/IBString.h"

#include <cstring>

#include "Platform/Format.h"
#include "Platform/Text.h"

namespace Bo_ns {

namespace {
// Overloads picked by the type of the argument alone; GetTypeName passes T{} and the value is
// ignored.
const wchar_t* NumberTypeName(std::uint32_t) { return TypeNameOfUInt(); }
const wchar_t* NumberTypeName(std::uint16_t) { return TypeNameOfWord(); }

int HexDigitValue(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}
}  // namespace

template <typename T, int N>
TIBString<T, N>::TIBString(const wchar_t* text) {
  this->text_ = text ? text : L"";
  this->Normalize(false);
}

// buffer_ is left out: it belongs to a record being written from this object, not to its value.
template <typename T, int N>
TIBString<T, N>& TIBString<T, N>::operator=(const TIBString& other) {
  if (this != &other) {
    TBString<N>::operator=(other);
    id_ = other.id_;
  }
  return *this;
}

template <typename T, int N>
void TIBString<T, N>::Reset() {
  this->Clear();
  id_ = 0;
}

template <typename T, int N>
std::wstring TIBString<T, N>::GetText() {
  this->Normalize(false);
  return HexText(id_, sizeof(T) == 2 ? 2 : 4) + L" " + this->text_;
}

template <typename T, int N>
bool TIBString<T, N>::SetText(const std::wstring& text) {
  const T idBefore = id_;
  const std::wstring textBefore = this->text_;
  const std::size_t space = text.find(L' ');
  // Without a space the whole text counts as the number, and the string becomes empty.
  const std::wstring number = space == std::wstring::npos ? text : text.substr(0, space);
  std::wstring string = space == std::wstring::npos ? std::wstring() : text.substr(space + 1);

  // The hexadecimal digits that end the number text; only the lowest digits of T count.
  constexpr int kDigits = sizeof(T) == 2 ? 4 : 8;
  std::uint32_t id = 0;
  int shift = 0;
  // Read from the last character back, so the x of the prefix ends the loop: "0x0000001F Bus"
  // gives F, then 1 shifted by 4, then zeros, hence ID 0x1F.
  for (std::size_t i = number.size(); i > 0; --i) {
    int digit = HexDigitValue(number[i - 1]);
    if (digit < 0) break;
    // Shifting a 32-bit value by 32 or more is undefined, so further digits are passed over; with
    // a 16-bit T, "0x00012345" gives 0x2345.
    if (shift < 4 * kDigits) id |= static_cast<std::uint32_t>(digit) << shift;
    shift += 4;
  }
  id_ = static_cast<T>(id);
  this->text_ = std::move(string);
  this->Normalize(false);
  // Compared after Normalize, so the answer concerns the text as stored, not as passed in.
  return id_ != idBefore || this->text_ != textBefore;
}

template <typename T, int N>
std::wstring TIBString<T, N>::GetTypeName() {
  return Platform::FormatW(L"TIBFixString<%s, %d>", NumberTypeName(T{}), N);
}

template <typename T, int N>
TIBString<T, N>& TIBString<T, N>::operator=(const std::wstring& text) {
  this->text_ = text;
  this->Normalize(false);
  return *this;
}

template <typename T, int N>
void* TIBString<T, N>::GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t*, void*,
                                     std::int32_t) {
  this->PadTo(N);
  const std::size_t size = static_cast<std::size_t>(GetFixedSize(filter, wide));
  buffer_.reset(new std::uint8_t[size]());
  // The ID goes out highest byte first on every platform: 0x12345678 becomes 12 34 56 78.
  // SetStreamData reads it back in that order.
  for (std::size_t i = 0; i < sizeof(T); ++i)
    buffer_[i] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(id_) >> (8 * (sizeof(T) - 1 - i)));
  std::string chars = wide ? Platform::ToUtf16LE(this->text_) : Platform::ToCp1252(this->text_);
  // Brings the characters to exactly the room behind the ID, cutting or zero-filling, so that the
  // copy cannot run past the buffer.
  chars.resize(wide ? 2 * N : N, '\0');
  std::memcpy(buffer_.get() + sizeof(T), chars.data(), chars.size());
  // The object keeps ownership; the pointer holds until the next GetStreamData or SetStreamData.
  return buffer_.get();
}

template <typename T, int N>
void TIBString<T, N>::SetStreamData(TBlockFilter*, bool wide, std::uint8_t, bool reading,
                                    void* bytes) {
  if (reading && bytes) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    const char* chars = reinterpret_cast<const char*>(b + sizeof(T));
    this->text_ = wide ? Platform::FromUtf16LE(chars, 2 * N)
                       : Platform::FromCp1252(std::string_view(chars, N));
    std::uint32_t id = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) id = (id << 8) | b[i];
    id_ = static_cast<T>(id);
  }
  // Freed only after decoding, as bytes may be the very buffer that GetStreamData handed out.
  buffer_.reset();
  this->Normalize(false);
}

// The template bodies are visible only here, so a further combination of T and N needs a line here
// and its extern twin in the header.
template class TIBString<std::uint32_t, 32>;
template class TIBString<std::uint32_t, 16>;
template class TIBString<std::uint16_t, 16>;

}  // namespace Bo_ns
