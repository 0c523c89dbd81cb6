/*
 * Converts numbers and length-limited strings between their value, their text and the bytes a
 * block filter streams. THexNum shows a number as hex text and streams it with its bytes reversed.
 * TBBaseString holds the text and cuts it at the first zero character and at N; TBVarString
 * streams it behind a length byte, TBString as a zero-padded field of fixed width. For the
 * strings, GetStreamData hands out a buffer that the object owns, and SetStreamData ends the
 * exchange by taking over the bytes when reading and tidying up in both directions.
 */
#include "QRBData/BString.h"

#include <cstdarg>
#include <cstring>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/Util.h"

namespace Bo_ns {

const wchar_t* TypeNameOfByte() { return L"byte"; }
const wchar_t* TypeNameOfWord() { return L"word"; }
const wchar_t* TypeNameOfUInt() { return L"uint"; }
const wchar_t* TypeNameOfInt64() { return L"__int64"; }

// Fills the digits from the right, four bits at a time, and drops bits above the given width. For
// 31 and one byte, F goes to index 3 and 1 to index 2, giving "0x1F"; with two bytes the result is
// "0x001F".
std::wstring HexText(std::uint64_t value, int bytes) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text(2 + 2 * bytes, L'0');
  text[1] = L'x';
  for (int i = 0; i < 2 * bytes; ++i) text[text.size() - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
  return text;
}

// ---- THexNum<T> ----

namespace {
// The argument only selects the overload by its type; its value is not used.
const wchar_t* TypeNameOf(std::uint8_t) { return TypeNameOfByte(); }
const wchar_t* TypeNameOf(std::uint16_t) { return TypeNameOfWord(); }
const wchar_t* TypeNameOf(std::uint32_t) { return TypeNameOfUInt(); }
const wchar_t* TypeNameOf(std::int64_t) { return TypeNameOfInt64(); }

// Narrow numbers keep the low bits of the 32-bit result.
template <typename T>
bool NumberFromText(const std::wstring& text, T& value) {
  std::int32_t number = 0;
  if (!TextToInt32(text, number)) return false;
  // A parsed 300 becomes 44 in an 8-bit number, and -1 becomes 255.
  value = static_cast<T>(static_cast<std::uint32_t>(number));
  return true;
}

// A 64-bit number reads all 64 bits, so that it comes back from its own text.
template <>
bool NumberFromText<std::int64_t>(const std::wstring& text, std::int64_t& value) {
  return TextToInt64(text, value);
}
}  // namespace

template <typename T>
std::wstring THexNum<T>::GetTypeName() {
  return TypeNameOf(T{});
}

template <typename T>
std::wstring THexNum<T>::GetAsText(bool) {
  // The mask removes the upper bits that widening to 64 bits may add. Eight-byte numbers need
  // their own case, since shifting a 64-bit one by 64 is undefined.
  return HexText(static_cast<std::uint64_t>(value_) &
                     (sizeof(T) == 8 ? ~0ull : ((1ull << (8 * sizeof(T))) - 1)),
                 sizeof(T));
}

// True only when the value changed; unreadable text and an equal number both answer false, and
// unreadable text leaves the value alone.
template <typename T>
bool THexNum<T>::SetAsText(const std::wstring& text) {
  T value{};
  if (!NumberFromText(text, value)) return false;
  bool changed = value != value_;
  value_ = value;
  return changed;
}

// Only numbers of the same width can be equal: a byte 5 and a word 5 are not. Null gives false.
template <typename T>
bool THexNum<T>::IsEqual(IBlockValue* other) {
  if (other == this) return true;
  auto* number = dynamic_cast<THexNum<T>*>(other);
  return number && number->GetValue() == GetValue();
}

// The caller's scratch must have room for sizeof(T) bytes. The reversal is done there, so value_
// stays as it is; on a little-endian machine 0x1234 goes out as 12 34.
template <typename T>
void* THexNum<T>::GetStreamData(TBlockFilter*, bool, std::uint8_t*, void* scratch, std::int32_t) {
  std::memcpy(scratch, &value_, sizeof(T));
  Qrbutil_ns::ReverseBytes(scratch, sizeof(T));
  return scratch;
}

template <typename T>
void THexNum<T>::SetStreamData(TBlockFilter*, bool, std::uint8_t, bool reading, void* bytes) {
  if (!reading) return;
  // Reversed in a copy, so that the caller's buffer stays unchanged.
  unsigned char copy[sizeof(T)];
  std::memcpy(copy, bytes, sizeof(T));
  Qrbutil_ns::ReverseBytes(copy, sizeof(T));
  std::memcpy(&value_, copy, sizeof(T));
}

// The member bodies are in this file, so a number type missing from this list would not link
// elsewhere.
template class THexNum<std::uint8_t>;
template class THexNum<std::uint16_t>;
template class THexNum<std::uint32_t>;
template class THexNum<std::int64_t>;

// ---- TBBaseString<N,M> ----

template <int N, int M>
TBBaseString<N, M>::TBBaseString(const std::wstring& text) : text_(text) {
  TBBaseString::Normalize(false);
}

// The limit counts UTF-16 units, so a character outside the basic plane takes two. With limit 16,
// a text of "ab", a zero and "cd" becomes "ab" and the answer is true. The stream copy is cut by
// bytes on its own, and its shortening does not affect the answer.
template <int N, int M>
bool TBBaseString<N, M>::NormalizeTo(std::size_t limit) {
  const std::size_t before = text_.size();
  std::size_t nul = text_.find(L'\0');
  if (nul != std::wstring::npos) text_.resize(nul);
  if (Platform::Utf16Length(text_) > limit) text_ = Platform::CutToUtf16Units(text_, limit);
  std::size_t zero = streamCopy_.find('\0');
  if (zero != std::string::npos) streamCopy_.resize(zero);
  if (streamCopy_.size() > limit) streamCopy_.resize(limit);
  return text_.size() != before;
}

template <int N, int M>
bool TBBaseString<N, M>::Normalize(bool) {
  return NormalizeTo(N);
}

template <int N, int M>
void TBBaseString<N, M>::Clear() {
  text_.clear();
}

template <int N, int M>
std::wstring TBBaseString<N, M>::GetText() {
  // A read can change the object: text that Format left too long is cut here.
  Normalize(false);
  return text_;
}

template <int N, int M>
std::int32_t TBBaseString<N, M>::AsInteger() {
  std::int32_t value = 0;
  // Unreadable text gives the lowest 32-bit number, which a caller cannot tell from the text
  // "-2147483648".
  if (!TextToInt32(text_, value)) return static_cast<std::int32_t>(0x80000000u);
  return value;
}

// Compares after the cut: if the first N characters are the ones already held, a longer text
// answers false. The early return also covers being passed text_ itself, which the move below
// would empty.
template <int N, int M>
bool TBBaseString<N, M>::SetText(const std::wstring& text) {
  if (text == text_) return false;
  std::wstring before = std::move(text_);
  text_ = text;
  Normalize(false);
  return text_ != before;
}

// Hands the stored, possibly cut text back through the argument. Unlike SetText, it answers true
// whenever the given text differed from the held one, even if the cut makes them equal.
template <int N, int M>
bool TBBaseString<N, M>::ApplyText(std::wstring& text) {
  if (text == text_) return false;
  text_ = text;
  Normalize(false);
  text = text_;
  return true;
}

template <int N, int M>
std::wstring TBBaseString<N, M>::AssignText(const std::wstring& text) {
  if (text != text_) {
    text_ = text;
    Normalize(false);
  }
  return text_;
}

// The count is in wchar_t and the characters need no terminator; null or a count of 0 or less
// empties the text.
template <int N, int M>
void TBBaseString<N, M>::SetWide(const wchar_t* chars, std::int32_t count) {
  if (chars && count > 0) text_.assign(chars, static_cast<std::size_t>(count));
  else text_.clear();
  Normalize(false);
}

template <int N, int M>
void TBBaseString<N, M>::SetAnsi(const char* chars, std::int32_t count) {
  if (chars && count > 0)
    text_ = Platform::FromCp1252(std::string_view(chars, static_cast<std::size_t>(count)));
  else text_.clear();
  Normalize(false);
}

template <int N, int M>
std::string TBBaseString<N, M>::GetAnsiText() {
  return Platform::ToCp1252(text_);
}

// UTF-16 units, which can be more than text_.size() where wchar_t is 32 bits wide.
template <int N, int M>
std::int32_t TBBaseString<N, M>::Length() {
  return static_cast<std::int32_t>(Platform::Utf16Length(text_));
}

template <int N, int M>
std::wstring TBBaseString<N, M>::GetTypeName() {
  return Platform::FormatW(L"TBBaseString<%d>", N);
}

template <int N, int M>
bool TBBaseString<N, M>::IsEqual(IBlockValue* other) {
  if (other == this) return true;
  auto* string = dynamic_cast<TBBaseString<N, M>*>(other);
  return string && string->text_ == text_;
}

template <int N, int M>
TBBaseString<N, M>& TBBaseString<N, M>::operator=(const std::wstring& text) {
  text_ = text;
  Normalize(false);
  return *this;
}

template <int N, int M>
TBBaseString<N, M>& TBBaseString<N, M>::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  // Stored without a cut; a later Normalize, such as the one in GetText, brings it down to N.
  text_ = Platform::FormatWV(format, args);
  va_end(args);
  return *this;
}

template class TBBaseString<1, 0>;
template class TBBaseString<16, 0>;
template class TBBaseString<32, 0>;
template class TBBaseString<100, 0>;
template class TBBaseString<127, 0>;
template class TBBaseString<255, 0>;

// ---- TBVarString<N> ----

template <int N>
TBVarString<N>::TBVarString(const std::wstring& text) {
  this->text_ = text;
  TBVarString::Normalize(false);
}

// The stream buffer is left out, as it serves only the exchange its own object has under way.
template <int N>
TBVarString<N>& TBVarString<N>::operator=(const TBVarString& other) {
  if (this != &other) {
    this->text_ = other.text_;
    this->streamCopy_ = other.streamCopy_;
  }
  return *this;
}

template <int N>
std::wstring TBVarString<N>::GetTypeName() {
  return Platform::FormatW(L"TBVarString<%d>", N);
}

template <int N>
TBVarString<N>& TBVarString<N>::operator=(const std::wstring& text) {
  this->text_ = text;
  Normalize(false);
  return *this;
}

template <int N>
bool TBVarString<N>::Normalize(bool wide) {
  // A short string's wide form carries every character it holds, zeros included.
  if (wide && 2 * N <= 255) return false;
  // The object keeps all N characters; only the wide stream form is cut (GetStreamData).
  return this->NormalizeTo(N);
}

// The first byte gives the length in bytes, not characters: "abc" is 3 and three bytes in the
// narrow form, 6 and six bytes in the wide one. The buffer lives until SetStreamData or the next
// call here.
template <int N>
void* TBVarString<N>::GetStreamData(TBlockFilter*, bool wide, std::uint8_t*, void*, std::int32_t) {
  streamBuffer_.reset(new std::uint8_t[257]());
  Normalize(wide);
  std::string bytes;
  if (wide) {
    bytes = Platform::ToUtf16LE(Platform::CutToUtf16Units(this->text_, kWideStreamLimit));
  } else {
    this->streamCopy_ = Platform::ToCp1252(this->text_);
    // The length byte can state no more than 255; streamCopy_ keeps the full conversion.
    bytes = this->streamCopy_.substr(0, 255);
  }
  streamBuffer_[0] = static_cast<std::uint8_t>(bytes.size());
  std::memcpy(streamBuffer_.get() + 1, bytes.data(), bytes.size());
  return streamBuffer_.get();
}

template <int N>
void TBVarString<N>::SetStreamData(TBlockFilter*, bool wide, std::uint8_t, bool reading,
                                   void* bytes) {
  if (reading && bytes) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    const std::size_t length = b[0];
    if (wide) {
      // An odd byte count is rounded down to whole UTF-16 units: 7 reads 6 bytes.
      this->text_ = Platform::FromUtf16LE(b + 1, length / 2 * 2);
    } else {
      this->streamCopy_.assign(reinterpret_cast<const char*>(b + 1), length);
      this->text_ = Platform::FromCp1252(this->streamCopy_);
    }
  }
  // Freed only after the text is taken over, because bytes may point into this buffer.
  streamBuffer_.reset();
  Normalize(wide);
}

template class TBVarString<1>;
template class TBVarString<16>;
template class TBVarString<100>;
template class TBVarString<127>;
template class TBVarString<255>;

// ---- TBString<N> ----

template <int N>
std::wstring TBString<N>::GetTypeName() {
  return Platform::FormatW(L"TBString<%d>", N);
}

template <int N>
TBString<N>& TBString<N>::operator=(const std::wstring& text) {
  this->text_ = text;
  this->Normalize(false);
  return *this;
}

// Brings the text to exactly count UTF-16 units: "abc" padded to 16 gets 13 zeros. The cut comes
// first, since otherwise the unsigned subtraction would wrap for a longer text.
template <int N>
void TBString<N>::PadTo(std::int32_t count) {
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  std::wstring& text = this->text_;
  if (Platform::Utf16Length(text) > n) text = Platform::CutToUtf16Units(text, n);
  text.append(n - Platform::Utf16Length(text), L'\0');
  this->streamCopy_.resize(n, '\0');
}

template <int N>
void* TBString<N>::GetStreamData(TBlockFilter*, bool wide, std::uint8_t*, void*, std::int32_t) {
  // The zeros stay in text_ until the next Normalize, which SetStreamData runs after a write too.
  PadTo(N);
  // The work buffer holds exactly the stream form, so that a reading filter can read into it.
  std::string& bytes = this->streamCopy_;
  bytes = wide ? Platform::ToUtf16LE(this->text_) : Platform::ToCp1252(this->text_);
  // The field has a fixed width whatever the text: for N = 16, 32 bytes wide or 16 narrow.
  bytes.resize(wide ? 2 * N : N, '\0');
  return bytes.data();
}

template <int N>
void TBString<N>::SetStreamData(TBlockFilter*, bool wide, std::uint8_t, bool reading, void* bytes) {
  // No length is stored, so the caller must supply the full 2 * N or N bytes.
  if (reading && bytes) {
    const char* b = static_cast<const char*>(bytes);
    this->text_ =
        wide ? Platform::FromUtf16LE(b, 2 * N) : Platform::FromCp1252(std::string_view(b, N));
  }
  // Drops the padding zeros. It has to follow the conversion, as it may also shorten streamCopy_,
  // into which bytes can point.
  this->Normalize(false);
}

template class TBString<16>;
template class TBString<32>;

}  // namespace Bo_ns
