#pragma once
// The one value type in which every property value travels: a small tagged variant laid out
// like an OLE VARIANT (type code, flag word, reserved word, eight value bytes), and the
// parameter lists of the property description parts.
#include <cstdint>
#include <string>

#include "QRBUtil/Assert.h"

namespace Bo_ns {

class IQRBClass;

// Type codes (VARTYPE numbers).
constexpr std::uint16_t VT_EMPTY = 0;
constexpr std::uint16_t VT_I2 = 2;
constexpr std::uint16_t VT_I4 = 3;
constexpr std::uint16_t VT_R4 = 4;
constexpr std::uint16_t VT_R8 = 5;
constexpr std::uint16_t VT_BOOL = 11;
constexpr std::uint16_t VT_I1 = 16;
constexpr std::uint16_t VT_UI1 = 17;
constexpr std::uint16_t VT_UI2 = 18;
constexpr std::uint16_t VT_UI4 = 19;
constexpr std::uint16_t VT_PTR = 26;
constexpr std::uint16_t VT_USERDEFINED = 29;
constexpr std::uint16_t VT_LPWSTR = 31;

// Flag word.
constexpr std::uint16_t PD_FLAG_TYPE_LOCK = 0x0001;
constexpr std::uint16_t PD_FLAG_CLONE_OPTION = 0x0002;
constexpr std::uint16_t PD_FLAG_OWNS_OBJECT = 0x0080;
constexpr std::uint16_t PD_FLAG_VALUE_TYPE = 0x0100;
constexpr std::uint16_t PD_FLAG_SILENT = 0x4000;
constexpr std::uint16_t PD_FLAG_INITIALISING = 0x8000;

// True for the plain number codes 2, 3, 11 and 16 to 19.
inline bool IsIntegerTypeCode(std::uint16_t type) {
  return type == VT_I2 || type == VT_I4 || type == VT_BOOL || (type >= VT_I1 && type <= VT_UI4);
}

// A typed assignment of another type to a type-locked value.
class EQRBPropDataTypeErr : public Qrbutil_ns::Exception {
 public:
  explicit EQRBPropDataTypeErr(const std::wstring& message) : Qrbutil_ns::Exception(message) {}
};

class TQRBPropertyData {
 public:
  TQRBPropertyData() = default;
  explicit TQRBPropertyData(bool value);
  explicit TQRBPropertyData(std::int8_t value);
  explicit TQRBPropertyData(std::uint8_t value);
  explicit TQRBPropertyData(std::int16_t value);
  explicit TQRBPropertyData(std::uint16_t value);
  explicit TQRBPropertyData(std::int32_t value);
  explicit TQRBPropertyData(std::uint32_t value);
  explicit TQRBPropertyData(float value);
  explicit TQRBPropertyData(double value);
  explicit TQRBPropertyData(IQRBClass* object);
  explicit TQRBPropertyData(void* pointer);
  explicit TQRBPropertyData(const wchar_t* text);
  explicit TQRBPropertyData(const std::wstring& text);
  TQRBPropertyData(const TQRBPropertyData& other);
  TQRBPropertyData& operator=(const TQRBPropertyData& other);
  ~TQRBPropertyData();

  TQRBPropertyData& operator=(const wchar_t* text);
  TQRBPropertyData& operator=(bool value);
  TQRBPropertyData& operator=(std::uint8_t value);
  TQRBPropertyData& operator=(std::int8_t value);
  TQRBPropertyData& operator=(std::int16_t value);
  TQRBPropertyData& operator=(std::uint16_t value);
  TQRBPropertyData& operator=(std::int32_t value);
  TQRBPropertyData& operator=(std::uint32_t value);
  TQRBPropertyData& operator=(IQRBClass* object);

  void Assign(const TQRBPropertyData& source, bool clone);
  void Clear();
  void SetFlag(std::uint16_t mask, bool on);
  std::uint16_t GetFlags() const { return flags_; }
  std::uint16_t GetType() const { return type_; }
  // Changes only the type code; the value bytes stay (a property's cache keeps its own type).
  void SetType(std::uint16_t type) { type_ = type; }

  bool operator==(const TQRBPropertyData& other) const;
  bool operator!=(const TQRBPropertyData& other) const { return !(*this == other); }

  IQRBClass* GetObject() const;
  std::wstring GetText() const;
  const wchar_t* GetTextChars() const;
  std::uint8_t ToUInt8() const;
  std::int8_t ToInt8() const;
  std::uint16_t ToUInt16() const;
  std::int16_t ToInt16() const;
  std::uint32_t ToUInt32() const;
  std::int32_t ToInt32() const;
  // Decided for this platform: the whole value counts, not only its low 16 bits.
  bool ToBool() const;
  // The eight value bytes as a double, whatever the type code (a VT_R4 value holds a double too).
  double ToDouble() const;
  // Pointer-sized on this platform, so that no address is cut.
  void* GetPointer() const;

  // The eight value bytes: streamed in place by the filters and compared by the properties.
  std::uint64_t GetRawValue() const { return value_; }
  void SetRawValue(std::uint64_t value) { value_ = value; }
  std::uint64_t* GetValuePart() { return &value_; }

 private:
  void TypedAssign(std::uint16_t type, std::uint64_t bits);
  template <typename T>
  T Convert() const;

  std::uint16_t type_ = VT_EMPTY;
  std::uint16_t flags_ = 0;
  std::uint32_t reserved_ = 0;
  std::uint64_t value_ = 0;
};

// The printable name of a type code ("VT_UI1", "!!NOT USED!!", "Unknown Datatype").
std::wstring GetPropertyTypeName(std::uint16_t type);

// A parameter list of a description part.
class TQRBVarParam {
 public:
  TQRBVarParam() = default;
  explicit TQRBVarParam(const TQRBPropertyData& v1);
  TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2);
  TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2, const TQRBPropertyData& v3);
  TQRBVarParam(const TQRBPropertyData& v1, const TQRBPropertyData& v2, const TQRBPropertyData& v3,
               const TQRBPropertyData& v4);
  TQRBVarParam(const TQRBPropertyData* values, std::uint8_t count);
  TQRBVarParam(const TQRBVarParam& other);
  TQRBVarParam(TQRBVarParam&& other) noexcept;
  TQRBVarParam& operator=(const TQRBVarParam& other);
  TQRBVarParam& operator=(TQRBVarParam&& other) noexcept;
  virtual ~TQRBVarParam();

  std::uint8_t GetCount() const { return count_; }
  // The shared empty value beyond the count.
  const TQRBPropertyData& GetParam(std::uint32_t index) const;
  const TQRBPropertyData& operator[](std::uint32_t index) const { return GetParam(index); }
  // Grows the list with empty values up to index when it is shorter (at most 255 entries).
  void SetParam(std::uint32_t index, const TQRBPropertyData& value);

 private:
  void CopyFrom(const TQRBPropertyData* values, std::uint8_t count);
  void Free();

  std::uint8_t count_ = 0;
  TQRBPropertyData* values_ = nullptr;
};

}  // namespace Bo_ns
