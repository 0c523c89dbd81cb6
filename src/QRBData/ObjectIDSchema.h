#pragma once
// Kinds of item numbers (ID schemas), the converters that decide how wide a stored number is,
// the data type definition of plain numbers with a range, and a small set of 16-bit numbers.
// Classes: TObjectIDSchema, TItemIDConverter, TQRBNativeTypeDef, TIDBitmap.
#include <cstdint>
#include <string>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IDataUpgradeInfo;
class IQRBProperty;
class IItemIDProvider;
class TBlockFilter;
class TObjectsList;

// Texts of special IDs; the base has one text for every ID.
class TGetObjectIDText {
 public:
  explicit TGetObjectIDText(const wchar_t* text) : text_(text) {}
  virtual ~TGetObjectIDText() = default;
  virtual std::wstring GetText(std::uint32_t id, IItemIDProvider* provider, IQRBClass* context);
  virtual bool HasText(std::uint32_t id, IItemIDProvider* provider, IQRBClass* context);
  // Whether the getter has a text of its own for the value (HasText under its other name).
  bool HandlesValue(std::uint32_t id, IItemIDProvider* provider, IQRBClass* context) {
    return HasText(id, provider, context);
  }

 private:
  const wchar_t* text_;
};

// Storage kinds of a converter.
constexpr std::uint8_t IDCONV_DEFAULT = 0;
constexpr std::uint8_t IDCONV_BYTE = 1;
constexpr std::uint8_t IDCONV_WORD = 2;
constexpr std::uint8_t IDCONV_UINT = 3;
constexpr std::uint8_t IDCONV_NOT_STORED = 4;

class IItemIDConverter {
 public:
  virtual std::uint8_t GetStorageKind(TBlockFilter* filter, IQRBClass* owner) = 0;
  virtual std::uint32_t GetStorageSize(TBlockFilter* filter, IQRBClass* owner) = 0;
  virtual std::uint32_t Convert(TBlockFilter* filter, IQRBClass* owner,
                                const std::uint32_t* storedValue) = 0;
  virtual void Upgrade(IDataUpgradeInfo* info, IQRBProperty* property) = 0;
  virtual std::wstring GetDescription(int column) = 0;
  virtual ~IItemIDConverter() = default;

  // The same operations under the names the readers of item-ID values use: the width code of
  // the stored value, its byte count, the value to keep of a value read, and the upgrade.
  std::uint8_t GetWidthCode(TBlockFilter* filter, IQRBClass* owner) {
    return GetStorageKind(filter, owner);
  }
  std::uint32_t GetSize(TBlockFilter* filter, IQRBClass* owner) {
    return GetStorageSize(filter, owner);
  }
  std::uint32_t ConvertValue(TBlockFilter* filter, IQRBClass* owner, std::uint32_t value) {
    return Convert(filter, owner, &value);
  }
  void UpgradeValue(IDataUpgradeInfo* info, IQRBProperty* property) { Upgrade(info, property); }
};

class TItemIDConverter : public IItemIDConverter {
 public:
  explicit TItemIDConverter(std::uint8_t kind) : kind_(kind) {}
  std::uint8_t GetStorageKind(TBlockFilter*, IQRBClass*) override { return kind_; }
  std::uint32_t GetStorageSize(TBlockFilter* filter, IQRBClass* owner) override;
  std::uint32_t Convert(TBlockFilter*, IQRBClass*, const std::uint32_t* storedValue) override {
    return storedValue ? *storedValue : 0;
  }
  void Upgrade(IDataUpgradeInfo*, IQRBProperty*) override {}
  std::wstring GetDescription(int column) override;

 private:
  std::uint8_t kind_;
};

// Byte count of a storage kind (0 for "not stored" and unknown kinds).
std::uint32_t GetItemIDStorageSize(std::uint8_t kind);

// The process-wide converters.
IItemIDConverter* GetByteConverter();
IItemIDConverter* GetWordConverter();
IItemIDConverter* GetUIntConverter();

class TObjectIDSchema {
 public:
  // Owns a text getter made from the text.
  TObjectIDSchema(const wchar_t* name, std::int32_t key, std::uint32_t lowestID,
                  std::uint32_t highestID, std::uint32_t noneID, const wchar_t* text,
                  std::uint32_t resetID, std::int32_t type, IItemIDConverter* converter,
                  void* generator);
  // Uses the getter without owning it.
  TObjectIDSchema(const wchar_t* name, std::int32_t key, std::uint32_t lowestID,
                  std::uint32_t highestID, std::uint32_t noneID, TGetObjectIDText* textGetter,
                  std::uint32_t resetID, std::int32_t type, IItemIDConverter* converter,
                  void* generator);
  TObjectIDSchema(const TObjectIDSchema&) = delete;
  TObjectIDSchema& operator=(const TObjectIDSchema&) = delete;
  ~TObjectIDSchema();

  const wchar_t* name;
  std::int32_t key;
  std::uint32_t lowestID;
  std::uint32_t highestID;
  std::uint32_t noneID;
  TGetObjectIDText* textGetter;
  std::uint32_t resetID;
  std::int32_t type;
  void* generator;
  IItemIDConverter* converter;
  bool ownsTextGetter;
};

// A plain number type with a range and a converter.
class TQRBNativeTypeDef : public TBaseQRBDataTypeDef {
 public:
  TQRBNativeTypeDef(std::int32_t dataType, std::uint32_t lowest, std::uint32_t highest,
                    IItemIDConverter* converter);
  std::uint32_t GetLowest() const { return lowest_; }
  std::uint32_t GetHighest() const { return highest_; }
  IItemIDConverter* GetConverter() const { return converter_; }

 private:
  std::uint32_t lowest_;
  std::uint32_t highest_;
  IItemIDConverter* converter_;
};

// Enters the plain number types "BOOL" ... "INT" into the broker (the first entry of a name stays).
void RegisterNativeTypeDefs(TQRBClassBroker& broker);

class TIDBitmap {
 public:
  explicit TIDBitmap(std::uint16_t size);
  TIDBitmap(const TIDBitmap&) = delete;
  TIDBitmap& operator=(const TIDBitmap&) = delete;
  ~TIDBitmap();

  void Clear();
  bool Set(std::uint16_t n);
  bool Reset(std::uint16_t n);
  bool Test(std::uint16_t n) const;
  TObjectsList& GetList(TObjectsList& out) const;
  std::uint16_t Count() const { return count_; }

 private:
  std::uint32_t* bits_;
  std::uint16_t count_ = 0;
  std::uint16_t size_;
  TObjectsList* list_;
};

}  // namespace Bo_ns
