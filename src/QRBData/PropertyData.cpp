/*
 * Keeps one value of changing kind as a type code, flags and an eight-byte value part, and strings
 * such values together as parameter lists. Numbers sit in the value part itself, while text and
 * objects sit behind a pointer held there. Typed assignments go through TypedAssign and copies
 * through Assign, and both release the old content through Clear before storing the new. A text
 * buffer belongs to its value; an object belongs to it only under PD_FLAG_OWNS_OBJECT, which
 * Assign sets when it has made a clone. Readers convert from the stored type on request, and the
 * parameter lists copy their elements with Assign, sharing objects rather than cloning them.
 */
#include "QRBData/PropertyData.h"

#include <cstring>
#include <cwchar>

#include "Platform/Format.h"
#include "QRBData/BString.h"
#include "QRBData/BlockValue.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

namespace {

// Returns a new[] buffer even for null text, which becomes an empty string, so a text value can
// own its buffer and Clear can release it with delete[].
wchar_t* CopyText(const wchar_t* text) {
  std::size_t length = text ? std::wcslen(text) : 0;
  auto* copy = new wchar_t[length + 1];
  if (length) std::wmemcpy(copy, text, length);
  copy[length] = L'\0';
  return copy;
}

std::uint64_t PointerBits(const void* pointer) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace

TQRBPropertyData::TQRBPropertyData(bool value) : type_(VT_BOOL), value_(value ? 1u : 0u) {}
// The cast to the unsigned type of the same width keeps the upper bytes zero: -1 is held as 0xFF,
// not as eight bytes of 0xFF. Convert and operator== both count on this form.
TQRBPropertyData::TQRBPropertyData(std::int8_t value)
    : type_(VT_I1), value_(static_cast<std::uint8_t>(value)) {}
TQRBPropertyData::TQRBPropertyData(std::uint8_t value) : type_(VT_UI1), value_(value) {}
TQRBPropertyData::TQRBPropertyData(std::int16_t value)
    : type_(VT_I2), value_(static_cast<std::uint16_t>(value)) {}
TQRBPropertyData::TQRBPropertyData(std::uint16_t value) : type_(VT_UI2), value_(value) {}
TQRBPropertyData::TQRBPropertyData(std::int32_t value)
    : type_(VT_I4), value_(static_cast<std::uint32_t>(value)) {}
TQRBPropertyData::TQRBPropertyData(std::uint32_t value) : type_(VT_UI4), value_(value) {}
// A float value carries its number as an eight-byte double, like every other reader and
// writer of the value part (stores, streams, texts, defaults) takes it.
TQRBPropertyData::TQRBPropertyData(float value) : type_(VT_R4) {
  double wide = value;
  std::memcpy(&value_, &wide, 8);
}
TQRBPropertyData::TQRBPropertyData(double value) : type_(VT_R8) { std::memcpy(&value_, &value, 8); }
// Stores the pointer without the ownership flag, so Clear leaves the object alone and its owner
// must keep it alive while this value refers to it.
TQRBPropertyData::TQRBPropertyData(IQRBClass* object)
    : type_(VT_USERDEFINED), value_(PointerBits(object)) {}
// Clear has no branch for VT_PTR: the memory behind the pointer stays the caller's to release.
TQRBPropertyData::TQRBPropertyData(void* pointer) : type_(VT_PTR), value_(PointerBits(pointer)) {}
TQRBPropertyData::TQRBPropertyData(const wchar_t* text)
    : type_(VT_LPWSTR), value_(PointerBits(CopyText(text))) {}
// Goes through the null-terminated form, so text after an embedded null character is dropped.
TQRBPropertyData::TQRBPropertyData(const std::wstring& text) : TQRBPropertyData(text.c_str()) {}

// Text gets a buffer of its own, but an object is shared without ownership: the copy must not be
// used after the object's owner has deleted it.
TQRBPropertyData::TQRBPropertyData(const TQRBPropertyData& other) { Assign(other, false); }

TQRBPropertyData& TQRBPropertyData::operator=(const TQRBPropertyData& other) {
  Assign(other, false);
  return *this;
}

TQRBPropertyData::~TQRBPropertyData() { Clear(); }

// The lock is checked before Clear, so a refused assignment throws with the old value intact. An
// empty value accepts any type even when locked, which lets a reader lock a fresh value and have
// it filled once.
void TQRBPropertyData::TypedAssign(std::uint16_t type, std::uint64_t bits) {
  if (type_ != VT_EMPTY && (flags_ & PD_FLAG_TYPE_LOCK) && type_ != type) {
    throw EQRBPropDataTypeErr(
        Platform::FormatW(L"operator TQRBPropertyData::= - invalid sourcetype(%s), expected(%s)",
                          GetPropertyTypeName(type).c_str(), GetPropertyTypeName(type_).c_str()));
  }
  Clear();
  type_ = type;
  value_ = bits;
}

TQRBPropertyData& TQRBPropertyData::operator=(const wchar_t* text) {
  // The copy is made after the type check, so a refused assignment allocates nothing.
  TypedAssign(VT_LPWSTR, 0);
  // Until this store the value is VT_LPWSTR with a null pointer. Clear and GetTextChars both
  // accept that state, so it stays usable if the allocation throws.
  value_ = PointerBits(CopyText(text));
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(bool value) {
  TypedAssign(VT_BOOL, value ? 1u : 0u);
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::uint8_t value) {
  TypedAssign(VT_UI1, value);
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::int8_t value) {
  TypedAssign(VT_I1, static_cast<std::uint8_t>(value));
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::int16_t value) {
  TypedAssign(VT_I2, static_cast<std::uint16_t>(value));
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::uint16_t value) {
  TypedAssign(VT_UI2, value);
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::int32_t value) {
  TypedAssign(VT_I4, static_cast<std::uint32_t>(value));
  return *this;
}
TQRBPropertyData& TQRBPropertyData::operator=(std::uint32_t value) {
  TypedAssign(VT_UI4, value);
  return *this;
}
// Clear has reset the flags by the time the pointer is stored, so the new object is not owned even
// if the previous one was.
TQRBPropertyData& TQRBPropertyData::operator=(IQRBClass* object) {
  TypedAssign(VT_USERDEFINED, PointerBits(object));
  return *this;
}

// Must run before type_, flags_ or value_ are overwritten, since those three decide what is freed.
// It resets the flags too, so a caller that wants to keep one has to save it first, as Assign
// does.
void TQRBPropertyData::Clear() {
  if (type_ == VT_LPWSTR) {
    delete[] reinterpret_cast<wchar_t*>(static_cast<std::uintptr_t>(value_));
  } else if (type_ == VT_USERDEFINED && (flags_ & PD_FLAG_OWNS_OBJECT)) {
    delete reinterpret_cast<IQRBClass*>(static_cast<std::uintptr_t>(value_));
  }
  type_ = VT_EMPTY;
  flags_ = 0;
  reserved_ = 0;
  value_ = 0;
}

// Takes over the source's type and flags without consulting the type lock. With clone set, an
// object is duplicated; otherwise both values point to the same one.
void TQRBPropertyData::Assign(const TQRBPropertyData& source, bool clone) {
  // Without this check, an owned object would be deleted by Clear and its dead pointer stored
  // back.
  if (&source == this) return;
  // The clone option belongs to the receiving value: it is saved across Clear and joined with the
  // source's flags, then selects the argument given to Clone.
  std::uint16_t cloneOption = flags_ & PD_FLAG_CLONE_OPTION;
  // The source may be owned by what this value releases; take its content first.
  std::uint16_t type = source.type_;
  std::uint16_t flags = static_cast<std::uint16_t>(source.flags_ | cloneOption);
  std::uint64_t bits = source.value_;
  wchar_t* text = type == VT_LPWSTR ? CopyText(source.GetTextChars()) : nullptr;
  Clear();
  type_ = type;
  flags_ = flags;
  // CopyText does not return null, so a text value takes its own copy here and never the source's
  // buffer, which would otherwise be freed twice.
  value_ = text ? PointerBits(text) : bits;
  if (type_ == VT_USERDEFINED) {
    IQRBClass* object = GetObject();
    if (clone && object) {
      IQRBClass* copy = object->Clone((flags_ & PD_FLAG_CLONE_OPTION) ? 4u : 0u);
      value_ = PointerBits(copy);
      // Clone may hand back the object itself or null. Ownership is taken just for a distinct new
      // object; owning the original would delete it under its real owner.
      SetFlag(PD_FLAG_OWNS_OBJECT, copy != object && copy != nullptr);
    } else {
      // The flags came from the source and may include its ownership. Dropping it here keeps two
      // values from deleting the same object.
      SetFlag(PD_FLAG_OWNS_OBJECT, false);
    }
  }
}

void TQRBPropertyData::SetFlag(std::uint16_t mask, bool on) {
  if (on) flags_ |= mask;
  else flags_ &= static_cast<std::uint16_t>(~mask);
}

// Types must match before contents are compared: a VT_I4 of 5 and a VT_UI4 of 5 are unequal. Block
// values are compared through IsEqual, edit objects through IsSameObject.
bool TQRBPropertyData::operator==(const TQRBPropertyData& other) const {
  if (type_ != other.type_) return false;
  if (type_ == VT_USERDEFINED) {
    IQRBClass* a = GetObject();
    IQRBClass* b = other.GetObject();
    auto* va = dynamic_cast<IBlockValue*>(a);
    auto* vb = dynamic_cast<IBlockValue*>(b);
    if (va && vb) return va->IsEqual(vb);
    auto* ea = dynamic_cast<IQRBEditObject*>(a);
    auto* eb = dynamic_cast<IQRBEditObject*>(b);
    if (ea && eb) return ea->IsSameObject(eb);
    return true;
  }
  if (type_ == VT_LPWSTR) return std::wcscmp(GetTextChars(), other.GetTextChars()) == 0;
  // Compares the raw eight bytes. Integers work because they are held zero-extended; floating
  // values compare by bit pattern, so 0.0 and -0.0 differ, and plain pointers compare by address.
  return value_ == other.value_;
}

// Gives null for other types, so callers can pass the result straight to dynamic_cast, which turns
// null into null, without checking the type first.
IQRBClass* TQRBPropertyData::GetObject() const {
  if (type_ != VT_USERDEFINED) return nullptr;
  return reinterpret_cast<IQRBClass*>(static_cast<std::uintptr_t>(value_));
}

// Does not format numbers: a VT_I4 of 5 gives an empty string, as does an object that is not a
// block value.
std::wstring TQRBPropertyData::GetText() const {
  if (type_ == VT_LPWSTR) return GetTextChars();
  if (type_ == VT_USERDEFINED) {
    if (auto* value = dynamic_cast<IBlockValue*>(GetObject())) return value->GetAsText(false);
  }
  return std::wstring();
}

// Lends a pointer instead of copying, so it must not be kept past a change of the value. Null
// means the value has no text form here, as distinct from an empty text.
const wchar_t* TQRBPropertyData::GetTextChars() const {
  if (type_ == VT_LPWSTR) {
    auto* text = reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(value_));
    return text ? text : L"";
  }
  if (type_ == VT_USERDEFINED) {
    if (auto* string = dynamic_cast<TBVarString2*>(GetObject())) return string->TextRef().c_str();
  }
  return nullptr;
}

// Tries the number objects, then the string object, and otherwise converts the value part. A null
// object fails each cast and ends in the default case as 0.
template <typename T>
T TQRBPropertyData::Convert() const {
  if (type_ == VT_USERDEFINED) {
    IQRBClass* object = GetObject();
    if (auto* n32 = dynamic_cast<THexNum<std::uint32_t>*>(object))
      return static_cast<T>(n32->GetValue());
    if (auto* n16 = dynamic_cast<THexNum<std::uint16_t>*>(object))
      return static_cast<T>(n16->GetValue());
    if (auto* n8 = dynamic_cast<THexNum<std::uint8_t>*>(object))
      return static_cast<T>(n8->GetValue());
    if (auto* string = dynamic_cast<TBVarString2*>(object))
      return static_cast<T>(string->AsInteger());
  }
  // Signed values are held zero-extended: their number is taken at their own width.
  switch (type_) {
    // Example: an 8-bit -1 is held as 0xFF. Narrowed to int8_t it is -1 again, so ToInt32 gives -1
    // and ToUInt16 gives 0xFFFF; taken directly, the value part would give 255.
    case VT_I1: return static_cast<T>(static_cast<std::int8_t>(value_));
    case VT_I2: return static_cast<T>(static_cast<std::int16_t>(value_));
    case VT_I4: return static_cast<T>(static_cast<std::int32_t>(value_));
    default: return static_cast<T>(value_);
  }
}

// Narrowing keeps the low bits without a range check: the 0x7FFFFFFF that GetPropertyAs uses for a
// missing property becomes 255 here and -1 in ToInt16.
std::uint8_t TQRBPropertyData::ToUInt8() const { return Convert<std::uint8_t>(); }
std::int8_t TQRBPropertyData::ToInt8() const { return Convert<std::int8_t>(); }
std::uint16_t TQRBPropertyData::ToUInt16() const { return Convert<std::uint16_t>(); }
std::int16_t TQRBPropertyData::ToInt16() const { return Convert<std::int16_t>(); }
std::uint32_t TQRBPropertyData::ToUInt32() const { return Convert<std::uint32_t>(); }
std::int32_t TQRBPropertyData::ToInt32() const { return Convert<std::int32_t>(); }

// Objects are converted at 64 bits so that no set bit is lost: 0x100 narrowed to eight bits would
// read as false.
bool TQRBPropertyData::ToBool() const {
  if (type_ == VT_USERDEFINED) return Convert<std::uint64_t>() != 0;
  return value_ != 0;
}

// Reinterprets the value part without looking at the type. It is meaningful for VT_R4 and VT_R8,
// which both hold a double there; an integer is not converted.
double TQRBPropertyData::ToDouble() const {
  double d;
  std::memcpy(&d, &value_, sizeof d);
  return d;
}

void* TQRBPropertyData::GetPointer() const {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value_));
}

std::wstring GetPropertyTypeName(std::uint16_t type) {
  // The type code is the index, so the placeholder at 15 has to stay: it keeps VT_I1 at 16 and the
  // names after it in place.
  static const wchar_t* const kNames[32] = {
      L"VT_EMPTY",   L"VT_NULL",    L"VT_I2",      L"VT_I4",        L"VT_R4",     L"VT_R8",
      L"VT_CY",      L"VT_DATE",    L"VT_BSTR",    L"VT_DISPATCH",  L"VT_ERROR",  L"VT_BOOL",
      L"VT_VARIANT", L"VT_UNKNOWN", L"VT_DECIMAL", L"!!NOT USED!!", L"VT_I1",     L"VT_UI1",
      L"VT_UI2",     L"VT_UI4",     L"VT_I8",      L"VT_UI8",       L"VT_INT",    L"VT_UINT",
      L"VT_VOID",    L"VT_HRESULT", L"VT_PTR",     L"VT_SAFEARRAY", L"VT_CARRAY", L"VT_USERDEFINED",
      L"VT_LPSTR",   L"VT_LPWSTR"};
  struct Extended {
    std::uint16_t code;
    const wchar_t* name;
  };
  static const Extended kExtended[] = {{36, L"VT_RECORD"},
                                       {37, L"VT_INT_PTR"},
                                       {38, L"VT_UINT_PTR"},
                                       {64, L"VT_FILETIME"},
                                       {65, L"VT_BLOB"},
                                       {66, L"VT_STREAM"},
                                       {67, L"VT_STORAGE"},
                                       {68, L"VT_STREAMED_OBJECT"},
                                       {69, L"VT_STORED_OBJECT"},
                                       {70, L"VT_BLOB_OBJECT"},
                                       {71, L"VT_CF"},
                                       {72, L"VT_CLSID"},
                                       {73, L"VT_VERSIONED_STREAM"},
                                       {0xFFF, L"VT_BSTR_BLOB"},
                                       {0x1000, L"VT_VECTOR"},
                                       {0x2000, L"VT_ARRAY"},
                                       {0x4000, L"VT_BYREF"},
                                       {0x8000, L"VT_RESERVED"},
                                       {0xFFFF, L"VT_ILLEGAL"}};
  if (type < 32) return kNames[type];
  // Matches whole codes, not bit combinations: 0x2000 gives VT_ARRAY, but 0x2003 gives the unknown
  // text.
  for (const auto& entry : kExtended)
    if (entry.code == type) return entry.name;
  return L"Unknown Datatype";
}

// ---- parameter lists ------------------------------------------------------------------------

TQRBVarParam::TQRBVarParam(const TQRBPropertyData& v1) { CopyFrom(&v1, 1); }
TQRBVarParam::TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2) {
  const TQRBPropertyData* list[] = {&v1, &v2};
  values_ = new TQRBPropertyData[2];
  for (int i = 0; i < 2; ++i) values_[i].Assign(*list[i], false);
  count_ = 2;
}
TQRBVarParam::TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2,
                           const TQRBPropertyData& v3) {
  const TQRBPropertyData* list[] = {&v1, &v2, &v3};
  values_ = new TQRBPropertyData[3];
  for (int i = 0; i < 3; ++i) values_[i].Assign(*list[i], false);
  count_ = 3;
}
TQRBVarParam::TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2,
                           const TQRBPropertyData& v3, const TQRBPropertyData& v4) {
  const TQRBPropertyData* list[] = {&v1, &v2, &v3, &v4};
  values_ = new TQRBPropertyData[4];
  for (int i = 0; i < 4; ++i) values_[i].Assign(*list[i], false);
  count_ = 4;
}
TQRBVarParam::TQRBVarParam(const TQRBPropertyData* values, std::uint8_t count) {
  CopyFrom(values, count);
}
TQRBVarParam::TQRBVarParam(const TQRBVarParam& other) { CopyFrom(other.values_, other.count_); }
TQRBVarParam::TQRBVarParam(TQRBVarParam&& other) noexcept
    : count_(other.count_), values_(other.values_) {
  // The emptied source then frees nothing in its destructor, and the array has one owner.
  other.count_ = 0;
  other.values_ = nullptr;
}
TQRBVarParam& TQRBVarParam::operator=(const TQRBVarParam& other) {
  // On self-assignment Free would destroy the very elements that CopyFrom is about to read.
  if (&other != this) {
    Free();
    CopyFrom(other.values_, other.count_);
  }
  return *this;
}
TQRBVarParam& TQRBVarParam::operator=(TQRBVarParam&& other) noexcept {
  if (&other != this) {
    Free();
    count_ = other.count_;
    values_ = other.values_;
    other.count_ = 0;
    other.values_ = nullptr;
  }
  return *this;
}
TQRBVarParam::~TQRBVarParam() { Free(); }

// Overwrites values_ without releasing it, so an existing list must call Free first. A null array
// counts as empty whatever count says, which keeps count_ at 0 whenever values_ is null.
void TQRBVarParam::CopyFrom(const TQRBPropertyData* values, std::uint8_t count) {
  count_ = values ? count : 0;
  values_ = count_ ? new TQRBPropertyData[count_] : nullptr;
  for (std::uint8_t i = 0; i < count_; ++i) values_[i].Assign(values[i], false);
}

void TQRBVarParam::Free() {
  delete[] values_;
  values_ = nullptr;
  count_ = 0;
}

void TQRBVarParam::SetParam(std::uint32_t index, const TQRBPropertyData& value) {
  // The count is eight bits wide, so 254 is the last usable index: 255 would need a count of 256,
  // which wraps to 0. Larger indexes are ignored without a report.
  if (index > 0xFE) return;
  // Grows just far enough for the index and leaves skipped places empty: setting index 3 in a list
  // of one makes four elements, with 1 and 2 as VT_EMPTY.
  if (index >= count_) {
    auto count = static_cast<std::uint8_t>(index + 1);
    auto* values = new TQRBPropertyData[count];
    for (std::uint8_t i = 0; i < count_; ++i) values[i].Assign(values_[i], false);
    delete[] values_;
    values_ = values;
    count_ = count;
  }
  values_[index].Assign(value, false);
}

// An index past the end gives a shared empty value, so callers can read optional parameters
// without checking the count. A reference into the list ends when SetParam grows it or the list is
// reassigned.
const TQRBPropertyData& TQRBVarParam::GetParam(std::uint32_t index) const {
  static const TQRBPropertyData kEmpty;
  return index < count_ ? values_[index] : kEmpty;
}

}  // namespace Bo_ns
