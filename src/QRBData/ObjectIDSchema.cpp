#include "QRBData/ObjectIDSchema.h"

#include "QRBData/ObjectsList.h"

namespace Bo_ns {

std::wstring TGetObjectIDText::GetText(std::uint32_t, IItemIDProvider*, IQRBClass*) {
  return text_ ? text_ : L"";
}

bool TGetObjectIDText::HasText(std::uint32_t, IItemIDProvider*, IQRBClass*) { return false; }

std::uint32_t GetItemIDStorageSize(std::uint8_t kind) {
  switch (kind) {
    case IDCONV_DEFAULT: return 4;
    case IDCONV_BYTE: return 1;
    case IDCONV_WORD: return 2;
    case IDCONV_UINT: return 4;
    default: return 0;
  }
}

std::uint32_t TItemIDConverter::GetStorageSize(TBlockFilter* filter, IQRBClass* owner) {
  return GetItemIDStorageSize(GetStorageKind(filter, owner));
}

std::wstring TItemIDConverter::GetDescription(int column) {
  switch (column) {
    case 0:
    case 1: return std::to_wstring(GetStorageSize(nullptr, nullptr));
    case 2: return L"No modification";
    case 3: return L"No transformation";
    default: return std::wstring();
  }
}

IItemIDConverter* GetByteConverter() {
  static TItemIDConverter converter(IDCONV_BYTE);
  return &converter;
}

IItemIDConverter* GetWordConverter() {
  static TItemIDConverter converter(IDCONV_WORD);
  return &converter;
}

IItemIDConverter* GetUIntConverter() {
  static TItemIDConverter converter(IDCONV_UINT);
  return &converter;
}

TObjectIDSchema::TObjectIDSchema(const wchar_t* name, std::int32_t key, std::uint32_t lowestID,
                                 std::uint32_t highestID, std::uint32_t noneID, const wchar_t* text,
                                 std::uint32_t resetID, std::int32_t type,
                                 IItemIDConverter* converter, void* generator)
    : TObjectIDSchema(name, key, lowestID, highestID, noneID, new TGetObjectIDText(text), resetID,
                      type, converter, generator) {
  ownsTextGetter = true;
}

TObjectIDSchema::TObjectIDSchema(const wchar_t* name, std::int32_t key, std::uint32_t lowestID,
                                 std::uint32_t highestID, std::uint32_t noneID,
                                 TGetObjectIDText* textGetter, std::uint32_t resetID,
                                 std::int32_t type, IItemIDConverter* converter, void* generator)
    : name(name),
      key(key),
      lowestID(lowestID),
      highestID(highestID),
      noneID(noneID),
      textGetter(textGetter),
      resetID(resetID),
      type(type),
      generator(generator),
      converter(converter),
      ownsTextGetter(false) {}

TObjectIDSchema::~TObjectIDSchema() {
  if (ownsTextGetter) delete textGetter;
}

TQRBNativeTypeDef::TQRBNativeTypeDef(std::int32_t dataType, std::uint32_t lowest,
                                     std::uint32_t highest, IItemIDConverter* converter)
    : TBaseQRBDataTypeDef(&EmptyClassID, dataType),
      lowest_(lowest),
      highest_(highest),
      converter_(converter) {}

void RegisterNativeTypeDefs(TQRBClassBroker& broker) {
  struct Entry {
    const wchar_t* name;
    std::int32_t type;
    std::uint32_t lowest, highest;
    IItemIDConverter* converter;
  };
  const Entry entries[] = {
      {L"BOOL", 17, 0, 1, GetByteConverter()},
      {L"BYTE", 17, 0, 0xFF, GetByteConverter()},
      {L"WORD", 18, 0, 0xFFFF, GetWordConverter()},
      {L"UINT", 19, 0, 0xFFFFFFFFu, GetUIntConverter()},
      {L"CHAR", 16, 0x80, 0x7F, GetByteConverter()},
      {L"SHORT", 2, 0x8000, 0x7FFF, GetWordConverter()},
      {L"INT", 3, 0x80000000u, 0x7FFFFFFF, GetUIntConverter()},
  };
  for (const auto& e : entries) {
    if (broker.FindTypeDef(e.name)) continue;
    broker.RegisterTypeDef(e.name, new TQRBNativeTypeDef(e.type, e.lowest, e.highest, e.converter));
  }
}

TIDBitmap::TIDBitmap(std::uint16_t size)
    : bits_(new std::uint32_t[size / 32 + 1]), size_(size), list_(new TObjectsList()) {
  Clear();
}

TIDBitmap::~TIDBitmap() {
  delete[] bits_;
  delete list_;
}

void TIDBitmap::Clear() {
  for (int i = 0; i < size_ / 32 + 1; ++i) bits_[i] = 0;
  count_ = 0;
  list_->Clear();
}

bool TIDBitmap::Set(std::uint16_t n) {
  if (n >= size_) return false;
  std::uint32_t bit = 1u << (n % 32);
  if (bits_[n / 32] & bit) return false;
  bits_[n / 32] |= bit;
  ++count_;
  list_->Add(TListObject(static_cast<std::int32_t>(n), L"", 0));
  return true;
}

bool TIDBitmap::Reset(std::uint16_t n) {
  if (count_ == 0 || n >= size_) return false;
  std::uint32_t bit = 1u << (n % 32);
  if (!(bits_[n / 32] & bit)) return false;
  bits_[n / 32] &= ~bit;
  --count_;
  std::int32_t index = list_->IndexOfValue(n);
  if (index >= 0) list_->Erase(list_->Begin() + index);
  return true;
}

bool TIDBitmap::Test(std::uint16_t n) const {
  return count_ != 0 && n < size_ && (bits_[n / 32] & (1u << (n % 32))) != 0;
}

TObjectsList& TIDBitmap::GetList(TObjectsList& out) const {
  out = *list_;
  return out;
}

}  // namespace Bo_ns
