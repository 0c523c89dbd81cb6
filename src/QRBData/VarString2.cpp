#include "QRBData/VarString2.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyData.h"
#include "QRBData/VarStringDef.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/QRBAppBase.h"

namespace Bo_ns {

namespace {

// How the form's buffer was come by, in the flag byte that the filter hands back.
constexpr std::uint8_t kOwnBuffer = 1;
constexpr std::uint8_t kThreadBuffer = 2;

// A big form does not fit the filters' scratch, and reading the hardware database moves
// thousands of them: each thread keeps one buffer for it in place of a 64 KiB allocation each.
struct BigFormBuffer {
  std::unique_ptr<std::uint8_t[]> bytes;
  bool inUse = false;
};
thread_local BigFormBuffer bigForm;
constexpr std::size_t kBigFormSize = 2 + 65535;

std::uint8_t* TakeFormBuffer(std::size_t needed, std::uint8_t* flag) {
  if (flag && !bigForm.inUse && needed <= kBigFormSize) {
    if (!bigForm.bytes) bigForm.bytes = std::make_unique<std::uint8_t[]>(kBigFormSize);
    bigForm.inUse = true;
    *flag = kThreadBuffer;
    return bigForm.bytes.get();
  }
  if (flag) *flag = kOwnBuffer;
  return new std::uint8_t[std::max<std::size_t>(needed, 1)];
}

void ReleaseFormBuffer(void* bytes, std::uint8_t flag) {
  if (flag == kThreadBuffer) bigForm.inUse = false;
  else if (flag) delete[] static_cast<std::uint8_t*>(bytes);
}

IQRBClass* CreateVarString2(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TBVarString2(parent, info);
}

bool IsLeadByte(unsigned char b) { return b < 0x80 || (b >= 0xC2 && b <= 0xFD); }

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC2 || lead > 0xFD) return 1;
  if (lead <= 0xDF) return 2;
  if (lead <= 0xEF) return 3;
  if (lead <= 0xF7) return 4;
  if (lead <= 0xFB) return 5;
  return 6;
}

// Cuts the text to at most maxChars UTF-8 characters (none when negative) and maxBytes bytes
// (none when not positive), removing whole characters from the end. True when it cut.
bool CutToUtf8Limits(std::wstring& text, std::int32_t maxChars, std::int32_t maxBytes) {
  // An ASCII text within both limits, the usual one, has nothing to cut: a character is a byte.
  const std::size_t size = text.size();
  if ((maxChars < 0 || size <= static_cast<std::size_t>(maxChars)) &&
      (maxBytes <= 0 || size <= static_cast<std::size_t>(maxBytes)) &&
      std::all_of(text.begin(), text.end(),
                  [](wchar_t ch) { return static_cast<std::uint32_t>(ch) < 0x80; }))
    return false;
  std::string bytes = Platform::ToUtf8(text);
  std::int64_t count = 0;
  for (unsigned char b : bytes)
    if (IsLeadByte(b)) ++count;
  bool removed = false;
  while (count > 0 && ((maxChars >= 0 && count > maxChars) ||
                       (maxBytes > 0 && bytes.size() > static_cast<std::size_t>(maxBytes)))) {
    std::size_t last = bytes.size();
    while (last > 0 && !IsLeadByte(static_cast<unsigned char>(bytes[last - 1]))) --last;
    if (last == 0) break;
    bytes.resize(last - 1);
    --count;
    removed = true;
  }
  if (removed) text = Platform::FromUtf8(bytes);
  return removed;
}

// The longest prefix of UTF-8 bytes that fits and ends on a character boundary.
std::size_t Utf8PrefixLength(const std::string& bytes, std::size_t capacity) {
  if (bytes.size() <= capacity) return bytes.size();
  std::size_t end = 0;
  while (end < capacity) {
    std::size_t next = end + SequenceLength(static_cast<unsigned char>(bytes[end]));
    if (next > capacity) break;
    end = next;
  }
  return end;
}

// Puts the first `room` characters of a text as bytes while the text is ASCII that the filter
// (none: any) allows: the same bytes in UTF-8 and in code page 1252, none replaced. Answers how
// many characters of the text are such; the whole text's size when all are.
std::size_t PutPlainText(const std::wstring& text, const TCharFilter* filter, std::uint8_t* out,
                         std::size_t room) {
  const bool anyAllowed = !filter || filter->AllowsAnyOnSet();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t ch = text[i];
    if (static_cast<std::uint32_t>(ch) >= 0x80) return i;
    if (!anyAllowed && !filter->IsValidChar(ch, CF_PURPOSE_SET)) return i;
    if (i < room) out[i] = static_cast<std::uint8_t>(ch);
  }
  return n;
}

void PutBigEndian16(std::uint8_t* at, std::size_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
}

}  // namespace

TBVarString2::TBVarString2(IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info), owner_(owner) {
  // The type parameters are text, maximum length, options and filter; missing ones keep the
  // defaults.
  const TQRBClassInfo* params = GetClassInfo();
  const int count = params->GetParamCount();
  if (count >= 2)
    maxLength_ = static_cast<std::uint16_t>(
        std::clamp<std::int64_t>(params->GetParam(1).ToInt32(), 0, 0xFFFF));
  if (count >= 3) options_ = params->GetParam(2).ToUInt16();
  if (count >= 4) filter_ = static_cast<const TCharFilter*>(params->GetParam(3).GetPointer());
  if (count >= 1) text_ = params->GetParam(0).GetText();
  LimitInitialText();
}

TBVarString2::TBVarString2(IBlockObject* owner)
    : IQRBClass(SharedClassInfoOf(&ClassID_TBVarString2)), owner_(owner) {}

TBVarString2::TBVarString2(IBlockObject* owner, std::uint16_t maxLength, const std::wstring& text,
                           std::uint16_t options, const TCharFilter* filter)
    : IQRBClass(SharedClassInfoOf(&ClassID_TBVarString2)),
      filter_(filter),
      maxLength_(maxLength),
      options_(options),
      owner_(owner),
      text_(text) {
  LimitInitialText();
}

void TBVarString2::LimitInitialText() {
  if (options_ & VS_UTF8) CutToUtf8Limits(text_, GetMaxByteLength(false), 0);
  else LimitLength();
}

TBVarString2::TBVarString2(IBlockObject* owner, std::uint16_t maxLength, const wchar_t* text,
                           std::uint16_t options, const TCharFilter* filter)
    : TBVarString2(owner, maxLength, std::wstring(text ? text : L""), options, filter) {}

TBVarString2::TBVarString2(const std::wstring& text, std::uint16_t maxLength, std::uint16_t options)
    : TBVarString2(nullptr, maxLength, text, options, nullptr) {}

TBVarString2::TBVarString2(const TBVarString2& other)
    : IQRBClass(other),
      IBlockValue(),
      TBBaseStringIntf(),
      filter_(other.filter_),
      maxLength_(other.maxLength_),
      options_(other.options_),
      owner_(other.owner_),
      text_(other.text_) {}

TBVarString2::~TBVarString2() = default;

bool TBVarString2::Assign(IQRBClass* other) {
  auto* string = dynamic_cast<TBVarString2*>(other);
  return string ? AssignString(*string) : false;
}

IQRBClass* TBVarString2::Clone() {
  // The copy is built the way the broker builds every string: from a class info that the type
  // definition filled with this string's parameters.
  TQRBClassBroker* broker = FindQRBClassBroker();
  const TQRBClassID* classID = GetClassInfo()->GetClassID();
  if (!broker || !broker->IsRegistered(classID))
    return new TBVarString2(nullptr, maxLength_, text_, options_, filter_);
  auto* info = new TQRBClassInfo(*GetClassInfo());
  TQRBVarStringDef definition(maxLength_, options_, filter_);
  VarStringTypeDef(&definition, nullptr, nullptr, info);
  info->SetParam(0, TQRBPropertyData(text_));
  try {
    return broker->Create(classID, nullptr, info, false);
  } catch (...) {
    delete info;
    throw;
  }
}

void TBVarString2::Clear() {
  text_.clear();
  NotifyChange();
}

void TBVarString2::Reset() {
  text_.clear();
  NotifyChange();
}

bool TBVarString2::IsEqual(IBlockValue* other) {
  if (other == this) return true;
  auto* string = dynamic_cast<TBVarString2*>(other);
  return string && string->text_ == text_;
}

std::wstring TBVarString2::GetTypeName() {
  return Platform::FormatW(L"TBVarString2[%d]", static_cast<int>(maxLength_));
}

std::wstring TBVarString2::GetText() {
  // A read leaves the stored text as it is: readers share their lock, and a cut in place would
  // write the text another reader is copying.
  std::wstring scratch;
  return LimitedText(scratch);
}

const std::wstring& TBVarString2::LimitedText(std::wstring& scratch) const {
  if (WithinLimits()) return text_;
  scratch = text_;
  CutToLimits(scratch);
  return scratch;
}

bool TBVarString2::WithinLimits() const {
  const std::size_t size = text_.size();
  if (options_ & VS_UTF8) {
    // An ASCII text within both limits, the usual one: a character is a byte.
    const auto maxBytes = static_cast<std::size_t>(GetMaxByteLength(false));
    return size <= maxLength_ && (maxBytes == 0 || size <= maxBytes) &&
           std::all_of(text_.begin(), text_.end(),
                       [](wchar_t ch) { return static_cast<std::uint32_t>(ch) < 0x80; });
  }
  if (size > maxLength_) return false;
  return std::none_of(text_.begin(), text_.end(), [](wchar_t ch) {
    const auto c = static_cast<std::uint32_t>(ch);
    return c == 0 || c - 0x10000u < 0x100000u;
  });
}

bool TBVarString2::SetText(const std::wstring& text) {
  const bool changed = StoreText(text);
  if (changed) NotifyChange();
  return changed;
}

bool TBVarString2::StoreText(const std::wstring& text) {
  if (text == text_) return false;
  const std::wstring before = text_;
  text_ = text;
  bool cut = false;
  // With UTF8 the stored text may hold as many characters as the byte form does; GetText
  // applies the maximum length.
  if (options_ & VS_UTF8) cut = CutToUtf8Limits(text_, GetMaxByteLength(false), 0);
  else LimitLength();
  return cut || text_ != before;
}

bool TBVarString2::ApplyText(std::wstring& text) {
  if (text == text_) return false;
  SetText(text);
  text = text_;
  return true;
}

std::string TBVarString2::GetAnsiText() { return Platform::ToCp1252(text_); }

std::int32_t TBVarString2::Length() {
  return static_cast<std::int32_t>(Platform::Utf16Length(text_));
}

bool TBVarString2::TryToInt(std::int32_t& value) {
  const std::wstring text = GetText();
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  if (i >= text.size()) return false;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    number = number * 10 + (text[i] - L'0');
    if (number > limit) return false;
  }
  value = static_cast<std::int32_t>(negative ? -number : number);
  return true;
}

std::int32_t TBVarString2::Evaluate() {
  IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator();
  if (!evaluator) return 0x7FFFFFFF;
  TQRBPropertyData value;
  evaluator->Evaluate(GetText(), owner_, value);
  return IsIntegerTypeCode(value.GetType()) ? value.ToInt32() : 0x7FFFFFFF;
}

std::int32_t TBVarString2::ToInt() {
  std::int32_t value = 0;
  return TryToInt(value) ? value : std::numeric_limits<std::int32_t>::min();
}

bool TBVarString2::AssignString(TBVarString2& other) { return SetText(other.GetText()); }

std::wstring TBVarString2::AssignAndGet(const std::wstring& text) {
  SetText(text);
  return text_;
}

void TBVarString2::SetTextFromBuffer(const wchar_t* chars, std::int32_t count) {
  SetText(chars && count > 0 ? std::wstring(chars, static_cast<std::size_t>(count))
                             : std::wstring());
}

void TBVarString2::SetTextFromAnsi(const char* bytes, std::int32_t count) {
  SetText(bytes && count > 0
              ? Platform::FromCp1252(std::string_view(bytes, static_cast<std::size_t>(count)))
              : std::wstring());
}

void TBVarString2::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  text_ = Platform::FormatWV(format, args);
  va_end(args);
}

TBVarString2& TBVarString2::AssignFrom(const std::wstring& text) {
  SetText(text);
  return *this;
}

std::int32_t TBVarString2::GetMaxByteLength(bool utf16) const {
  std::int32_t factor = 1;
  if (utf16) factor = 2;
  else if ((options_ & VS_UTF8) && !(options_ & VS_UTF8_BYTE_LIMIT)) factor = 4;
  return std::min<std::int32_t>(factor * maxLength_, (options_ & VS_BIG_SIZE) ? 65535 : 255);
}

bool TBVarString2::LimitLength() { return CutToLimits(text_); }

bool TBVarString2::CutToLimits(std::wstring& text) const {
  if (options_ & VS_UTF8) return CutToUtf8Limits(text, maxLength_, GetMaxByteLength(false));
  const std::size_t before = text.size();
  // The UTF-16 length (a character beyond 16 bits takes two units) and the first zero, in one
  // pass.
  std::size_t units = before;
  std::size_t nul = std::wstring::npos;
  for (std::size_t i = 0; i < before; ++i) {
    const auto ch = static_cast<std::uint32_t>(text[i]);
    if (ch - 0x10000u < 0x100000u) ++units;
    else if (ch == 0 && nul == std::wstring::npos) nul = i;
  }
  if (units > maxLength_) text = Platform::CutToUtf16Units(text, maxLength_);
  else if (nul != std::wstring::npos) text.resize(nul);
  return text.size() != before;
}

const TCharFilter* TBVarString2::GetCharFilter() const {
  return filter_ ? filter_ : &CharsAllValid;
}

void TBVarString2::NotifyChange() {
  if (!(options_ & VS_NOTIFY_ON_CHANGE)) return;
  IQRBApp* app = GetProcessQRBApp();
  if (!app) return;
  IQRBClass* ownerClass = owner_ ? dynamic_cast<IQRBClass*>(owner_) : nullptr;
  app->GetDispatcher().SendMessage(QRB_WM_VARSTRING_CHANGED, 0,
                                   reinterpret_cast<Platform::LParam>(ownerClass));
}

std::int32_t TBVarString2::GetFixedSize(TBlockFilter*, bool wide) {
  if (!(options_ & VS_FIXED_SIZE)) return -1;
  return wide ? 2 * maxLength_ : maxLength_;
}

void* TBVarString2::GetStreamData(TBlockFilter* filter, bool wide, std::uint8_t* flag,
                                  void* scratch, std::int32_t scratchSize) {
  const bool fixed = (options_ & VS_FIXED_SIZE) != 0;
  const bool big = !fixed && (options_ & VS_BIG_SIZE) != 0;
  // Room for the largest form a reading filter may move in, prefix included.
  const std::size_t needed = fixed ? static_cast<std::size_t>(GetFixedSize(filter, wide))
                             : big ? 2 + 65535
                                   : 1 + 255;
  auto* buffer = static_cast<std::uint8_t*>(scratch);
  if (!scratch || scratchSize < 0 || static_cast<std::size_t>(scratchSize) < needed) {
    buffer = TakeFormBuffer(needed, flag);
  }
  // A filter moves a prefixed form up to its count, so the count alone needs its start value;
  // a fixed form moves whole, padding included.
  std::memset(buffer, 0, fixed || !filter ? needed : big ? 2 : 1);
  if (!filter || filter->GetDirection() != BF_DIR_WRITE) return buffer;
  // Written is the text within its limits; the stored one stays as it is.
  std::wstring scratchText;
  const std::wstring& text = LimitedText(scratchText);

  if (wide) {
    // A fixed-size form holds the whole maximum length; the prefixed forms what their count can
    // say.
    const std::size_t maxUnits = fixed ? maxLength_ : big ? 32767 : 127;
    std::uint8_t* at = buffer + (big ? 2 : fixed ? 0 : 1);
    // A text of single units only (no surrogates, nothing beyond 16 bits) is its own UTF-16.
    const std::size_t units = std::min(text.size(), maxUnits);
    if (std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(units),
                    [](wchar_t ch) {
                      const auto c = static_cast<std::uint32_t>(ch);
                      return c < 0xD800 || (c >= 0xE000 && c < 0x10000);
                    })) {
      for (std::size_t i = 0; i < units; ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        at[2 * i] = static_cast<std::uint8_t>(c);
        at[2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
      }
      if (big) PutBigEndian16(buffer, 2 * units);
      else if (!fixed) buffer[0] = static_cast<std::uint8_t>(2 * units);
      return buffer;
    }
    const std::string bytes = Platform::ToUtf16LE(Platform::CutToUtf16Units(text, maxUnits));
    at = buffer;
    if (big) {
      PutBigEndian16(buffer, bytes.size());
      at += 2;
    } else if (!fixed) {
      buffer[0] = static_cast<std::uint8_t>(bytes.size());
      at += 1;
    }
    std::memcpy(at, bytes.data(), bytes.size());
    return buffer;
  }

  if (text.empty()) return buffer;
  const TCharFilter* charFilter = GetCharFilter();
  // A copy of an object (a duplicate, an undo state) keeps the text as it is: the filter is for
  // the forms that leave the program.
  const bool copy = (filter->GetFlags() & BF_MODE_OBJECT_COPY) != 0;
  const std::size_t capacity = fixed ? maxLength_ : big ? 65535 : 255;
  std::uint8_t* at = buffer + (big ? 2 : fixed ? 0 : 1);
  const std::size_t plain =
      PutPlainText(text, copy ? nullptr : charFilter, at, std::min(text.size(), capacity));
  if (plain == text.size()) {
    const std::size_t length = std::min(plain, capacity);
    if (big) PutBigEndian16(buffer, length);
    else if (!fixed) buffer[0] = static_cast<std::uint8_t>(length);
    return buffer;
  }
  // What the plain run wrote is what the general way below writes at the same places.
  std::wstring filtered = text;
  if (!copy && charFilter->ReplaceInvalid(filtered, L'_'))
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2004, L"Character Filter '%s' applied to String(%s), Original(%s)", charFilter->GetName(),
        filtered.c_str(), text.c_str());
  std::string bytes =
      (options_ & VS_UTF8) ? Platform::ToUtf8(filtered) : Platform::ToCp1252(filtered);
  const std::size_t length =
      (options_ & VS_UTF8) ? Utf8PrefixLength(bytes, capacity) : std::min(bytes.size(), capacity);
  // The count is the number of bytes that follow, so that a reader takes exactly them.
  if (big) PutBigEndian16(buffer, length);
  else if (!fixed) buffer[0] = static_cast<std::uint8_t>(length);
  std::memcpy(at, bytes.data(), length);
  return buffer;
}

void TBVarString2::SetStreamData(TBlockFilter*, bool wide, std::uint8_t flag, bool reading,
                                 void* bytes) {
  const auto* b = static_cast<const std::uint8_t*>(bytes);
  if (reading && b) {
    const bool fixed = (options_ & VS_FIXED_SIZE) != 0;
    const bool big = !fixed && (options_ & VS_BIG_SIZE) != 0;
    const bool utf8 = (options_ & VS_UTF8) != 0;
    std::size_t count = fixed ? maxLength_ : big ? (std::size_t{b[0]} << 8 | b[1]) : b[0];
    const std::uint8_t* at = b + (fixed ? 0 : big ? 2 : 1);
    const char* chars = reinterpret_cast<const char*>(at);
    if (wide) {
      text_ = Platform::FromUtf16LE(at, fixed ? 2 * count : count / 2 * 2);
      if (fixed) text_.resize(std::min(text_.size(), text_.find(L'\0')));
    } else if (utf8) {
      // Padding zeros end a fixed-size text in every encoding.
      if (fixed) count = ::strnlen(chars, count);
      text_ = Platform::FromUtf8(std::string_view(chars, count));
    } else {
      // One character of 16 bits for each byte: the limits LimitLength sets cut the bytes, the
      // length first, else the first zero.
      std::size_t kept = count;
      if (kept > maxLength_) kept = maxLength_;
      else if (const void* zero = std::memchr(chars, 0, kept))
        kept = static_cast<std::size_t>(static_cast<const char*>(zero) - chars);
      text_ = Platform::FromCp1252(std::string_view(chars, kept));
      ReleaseFormBuffer(bytes, flag);
      return;
    }
    LimitLength();
  }
  ReleaseFormBuffer(bytes, flag);
}

TBBaseStringIntf* GetEmptyVarString2() {
  static TBVarString2 empty(nullptr);
  return &empty;
}

void RegisterVarString2Class(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TBVarString2))
    broker.Register(&ClassID_TBVarString2, &CreateVarString2, "Bo_ns::TBVarString2",
                    &VarStringTypeDef);
}

}  // namespace Bo_ns
