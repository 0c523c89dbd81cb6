#include "QRBData/Property.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ConfidentialValues.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

std::atomic<unsigned> propertyCount{0};

// A field of a signed type takes its top bit as sign bit, unless it is as wide as the value.
std::int64_t SignExtend(std::uint32_t field, int width, int valueBits) {
  if (width > 0 && width < valueBits && width < 32 && (field & (1u << (width - 1))))
    return static_cast<std::int64_t>(field) - (std::int64_t{1} << width);
  return field;
}

// The read value of a field in the property's type; false for a type the storage cannot give.
bool FieldToData(std::uint16_t type, std::uint32_t field, int width, TQRBPropertyData& out) {
  switch (type) {
    case VT_BOOL: out = field != 0; return true;
    case VT_I1: out = static_cast<std::int8_t>(SignExtend(field, width, 8)); return true;
    case VT_UI1: out = static_cast<std::uint8_t>(field); return true;
    case VT_I2: out = static_cast<std::int16_t>(SignExtend(field, width, 16)); return true;
    case VT_UI2: out = static_cast<std::uint16_t>(field); return true;
    case VT_I4: out = static_cast<std::int32_t>(SignExtend(field, width, 32)); return true;
    case VT_UI4: out = field; return true;
    default: return false;
  }
}

std::uint32_t ReadWord(const void* base, int bits) {
  switch (bits) {
    case 8: return *static_cast<const std::uint8_t*>(base);
    case 16: return *static_cast<const std::uint16_t*>(base);
    default: return *static_cast<const std::uint32_t*>(base);
  }
}

void WriteWord(void* base, int bits, std::uint32_t word) {
  switch (bits) {
    case 8: *static_cast<std::uint8_t*>(base) = static_cast<std::uint8_t>(word); break;
    case 16: *static_cast<std::uint16_t*>(base) = static_cast<std::uint16_t>(word); break;
    default: *static_cast<std::uint32_t*>(base) = word; break;
  }
}

std::uint32_t WordMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1); }

// The number a value gives to a field: numbers as they are, objects through their number.
bool FieldNumber(const TQRBPropertyData& value, std::uint32_t& number) {
  if (IsIntegerTypeCode(value.GetType())) {
    number = static_cast<std::uint32_t>(value.GetRawValue());
    return true;
  }
  if (value.GetType() == VT_USERDEFINED) {
    if (auto* hex = dynamic_cast<THexNum<std::uint32_t>*>(value.GetObject()))
      number = hex->GetValue();
    else number = value.ToUInt32();
    return true;
  }
  return false;
}

// Whether the number fits width bits at position of a word with mask; a negative number of a
// signed value fits when the field gives it back when read.
bool FitsBits(std::uint32_t number, bool negativeSigned, std::uint16_t position,
              std::uint16_t width, std::uint32_t mask, int wordBits) {
  std::uint64_t allowed = mask & WordMask(wordBits);
  if (negativeSigned) {
    auto v = static_cast<std::int32_t>(number);
    if (width >= 32) return true;
    if (width == 0 || v < -(std::int64_t{1} << (width - 1))) return false;
    number &= static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
  }
  std::uint64_t shifted = static_cast<std::uint64_t>(number) << position;
  return (shifted & ~allowed) == 0;
}

std::uint32_t FieldBits(std::uint32_t number, bool negativeSigned, std::uint16_t width) {
  if (negativeSigned && width < 32)
    number &= static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
  return number;
}

bool IsNegativeSigned(const TQRBPropertyData& value) {
  switch (value.GetType()) {
    case VT_I1: return value.ToInt8() < 0;
    case VT_I2: return value.ToInt16() < 0;
    case VT_I4: return value.ToInt32() < 0;
    default: return false;
  }
}

// Normalises a signed value to its 32-bit pattern, so that fields wider than the value work.
std::uint32_t SignedPattern(const TQRBPropertyData& value) {
  switch (value.GetType()) {
    case VT_I1: return static_cast<std::uint32_t>(static_cast<std::int32_t>(value.ToInt8()));
    case VT_I2: return static_cast<std::uint32_t>(static_cast<std::int32_t>(value.ToInt16()));
    default: return value.ToUInt32();
  }
}

bool IsFloatTypeCode(std::uint16_t type) { return type == VT_R4 || type == VT_R8; }

}  // namespace

std::uint64_t CacheBits(std::uint16_t code, const TQRBPropertyData& value) {
  const std::uint16_t given = value.GetType();
  if (IsFloatTypeCode(code) && IsIntegerTypeCode(given)) {
    const bool isSigned = given == VT_I1 || given == VT_I2 || given == VT_I4 || given == VT_BOOL;
    const double number = isSigned
                              ? static_cast<double>(static_cast<std::int32_t>(SignedPattern(value)))
                              : static_cast<double>(value.ToUInt32());
    return TQRBPropertyData(number).GetRawValue();
  }
  if (IsIntegerTypeCode(code) && IsFloatTypeCode(given)) {
    double number = value.ToDouble();
    if (!(number == number)) number = 0;  // NaN
    number = std::clamp(number, -2147483648.0, 4294967295.0);
    auto whole = static_cast<std::int64_t>(number);
    const std::uint64_t mask = (code == VT_I1 || code == VT_UI1)                      ? 0xFFu
                               : (code == VT_I2 || code == VT_UI2 || code == VT_BOOL) ? 0xFFFFu
                                                                                      : 0xFFFFFFFFu;
    return static_cast<std::uint64_t>(whole) & mask;
  }
  if (IsIntegerTypeCode(code) && IsIntegerTypeCode(given)) {
    // A narrow signed number keeps its sign in a wider property, and a narrow signed property
    // holds its own width, so that the same number always gives the same bytes.
    std::uint64_t bits = value.GetRawValue();
    if (given == VT_I1 || given == VT_I2) bits = SignedPattern(value);
    if (code == VT_I1) bits &= 0xFFu;
    else if (code == VT_I2) bits &= 0xFFFFu;
    return bits;
  }
  return value.GetRawValue();
}

namespace {

// Whether an integer value lies within the range of a property type that has one. A signed
// value gives its number; an unsigned one its number, except that a 32-bit pattern given to a
// signed type is read as the signed number it holds.
bool InTypeRange(const ttyp* type, const TQRBPropertyData& value) {
  if (!type || !type->HasRange() || !IsIntegerTypeCode(value.GetType())) return true;
  const std::uint16_t code = type->GetTypeCode();
  const bool signedType = code == VT_I1 || code == VT_I2 || code == VT_I4;
  const bool signedNumber = IsNegativeSigned(value) || (signedType && value.GetType() == VT_UI4);
  const std::int64_t number = signedNumber ? static_cast<std::int32_t>(SignedPattern(value))
                                           : static_cast<std::int64_t>(value.ToUInt32());
  // A signed type holds its bounds as bit patterns of its own width (0xE2 is -30 of a byte).
  const auto bound = [&](std::uint32_t pattern) -> std::int64_t {
    switch (code) {
      case VT_I1: return static_cast<std::int8_t>(pattern);
      case VT_I2: return static_cast<std::int16_t>(pattern);
      case VT_I4: return static_cast<std::int32_t>(pattern);
      default: return static_cast<std::int64_t>(pattern);
    }
  };
  const std::int64_t lowest = bound(type->GetMinimum());
  const std::int64_t highest = bound(type->GetMaximum());
  return number >= lowest && number <= highest;
}

}  // namespace

// ---- the base --------------------------------------------------------------------------------

namespace {

std::uintptr_t Tagged(const void* address, std::uintptr_t tag) {
  return reinterpret_cast<std::uintptr_t>(address) | tag;
}

}  // namespace

std::uint8_t IQRBProperty::GetWriteMode() {
  const tacc* access = GetDescription().GetAccess();
  return access ? access->GetWriteMode() : 0;
}

TQRBPropertyBase::TQRBPropertyBase(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx& description)
    : description_(Tagged(new TQRBPropertyInfoTypesEx(std::move(description)), kOwnedDescription)),
      owner_(owner) {
  ++propertyCount;
}

TQRBPropertyBase::TQRBPropertyBase(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx* description)
    : description_(Tagged(description, 0)), owner_(owner) {
  ++propertyCount;
}

TQRBPropertyBase::TQRBPropertyBase(IQRBPropertyManager* owner, const TQRBSharedDescription& shared)
    : description_(Tagged(&shared, kSharedDescription)), owner_(owner) {
  ++propertyCount;
}

TQRBPropertyBase::~TQRBPropertyBase() {
  const std::uintptr_t d = description_.load(std::memory_order_acquire);
  if (d & kOwnedDescription) delete reinterpret_cast<TQRBPropertyInfoTypesEx*>(d & ~kDescriptionTags);
  --propertyCount;
}

TQRBPropertyInfoTypesEx& TQRBPropertyBase::GetDescription() {
  std::uintptr_t d = description_.load(std::memory_order_acquire);
  if (d & kSharedDescription) {
    const TDescribed at = Snapshot();
    auto* own = new TQRBPropertyInfoTypesEx(*at.description, at.shift);
    const std::uintptr_t mine = Tagged(own, kOwnedDescription);
    // Two threads may ask at once: the first copy stays.
    if (description_.compare_exchange_strong(d, mine, std::memory_order_acq_rel)) d = mine;
    else delete own;
  }
  return *reinterpret_cast<TQRBPropertyInfoTypesEx*>(d & ~kDescriptionTags);
}

std::uint8_t TQRBPropertyBase::GetWriteMode() {
  const tacc* access = Described().GetAccess();
  return access ? access->GetWriteMode() : 0;
}

unsigned TQRBPropertyBase::GetInstancesCount() { return propertyCount.load(); }

bool TQRBPropertyBase::SetOwner(IQRBPropertyManager* owner) {
  if (owner == owner_) return false;
  // A shared description reaches this object through the owner's place: another owner needs the
  // property's own.
  if (SharesDescription()) GetDescription();
  owner_ = owner;
  return true;
}

void TQRBPropertyBase::SetIndex(std::uint16_t index) {
  if (index == index_) return;
  index_ = index;
  if (owner_) owner_->PropertyIndexChanged(this);
}

std::uint32_t TQRBPropertyBase::GetHash(std::uint32_t flags) {
  if (hash_ == 0) {
    std::string text = Platform::ToCp1252(Described().GetName());
    std::uint16_t type = Described().GetType() ? Described().GetType()->GetTypeCode() : 0;
    if (flags & 1) text += "_" + std::to_string(type);
    if (flags & 2) {
      std::wstring valueText;
      GetText(valueText, nullptr);
      text += "_" + Platform::ToCp1252(valueText);
    }
    hash_ = Qrbutil_ns::CalcCrc32(text.data(), text.size());
  }
  return hash_;
}

void TQRBPropertyBase::Upgrade(IDataUpgradeInfo* info) {
  ttyp* type = Described().GetType();
  if (type && type->GetConverter()) type->GetConverter()->Upgrade(info, this);
}

// ---- reading and writing ---------------------------------------------------------------------

namespace {

// The description placed before the property in one block, so that it is made first.
struct TDescriptionHolder {
  explicit TDescriptionHolder(TQRBPropertyInfoTypesEx& made) : held(std::move(made)) {}
  TQRBPropertyInfoTypesEx held;
};

class TQRBMPropertyWithDescription : private TDescriptionHolder, public TQRBMProperty {
 public:
  TQRBMPropertyWithDescription(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx& description)
      : TDescriptionHolder(description), TQRBMProperty(owner, &held) {}
  static void* operator new(std::size_t size) { return AllocateBlockObject(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    FreeBlockObject(memory, size);
  }
};

}  // namespace

TQRBMProperty* TQRBMProperty::MakeWithDescription(IQRBPropertyManager* owner,
                                                  TQRBPropertyInfoTypesEx& description) {
  return new TQRBMPropertyWithDescription(owner, description);
}

TQRBMProperty::TQRBMProperty(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx& description)
    : TQRBPropertyBase(owner, description) {
  Init();
}

TQRBMProperty::TQRBMProperty(IQRBPropertyManager* owner, TQRBPropertyInfoTypesEx* description)
    : TQRBPropertyBase(owner, description) {
  Init();
}

TQRBMProperty::TQRBMProperty(IQRBPropertyManager* owner, const TQRBSharedDescription& shared)
    : TQRBPropertyBase(owner, shared) {
  Init();
}

void TQRBMProperty::Init() {
  cache_.SetFlag(PD_FLAG_INITIALISING, true);
  try {
    InitCache();
  } catch (...) {
    cache_.SetFlag(PD_FLAG_INITIALISING, false);
    throw;
  }
  cache_.SetFlag(PD_FLAG_INITIALISING, false);
}

void TQRBMProperty::MakeValueObject() {
  ttyp* type = Described().GetType();
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!type || !type->GetClassInfo() || !broker) return;
  TQRBClassInfo* info = type->GetClassInfo();
  IQRBClass* object = nullptr;
  try {
    object = broker->Create(info->GetClassID(), Qrbutil_ns::InterfaceCast<IBlockObject>(owner_), info, false);
  } catch (const ClassBrokerError& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"TQRBMProperty::InitCache - %s: %s",
                                             Described().GetName().c_str(),
                                             error.Message().c_str());
    return;
  }
  if (!object) return;
  std::uint16_t keep = cache_.GetFlags() & PD_FLAG_INITIALISING;
  cache_ = object;
  cache_.SetFlag(static_cast<std::uint16_t>(PD_FLAG_OWNS_OBJECT | keep), true);
  if (object->IsValueType()) cache_.SetFlag(PD_FLAG_VALUE_TYPE, true);
  if (object->GetClassInfo() == type->GetClassInfo())
    type->SetFlag(TTYP_CLASSINFO_CREATED, (type->GetFlags() & TTYP_CLASSINFO_OWNED) == 0);
  if (auto* attach = Qrbutil_ns::InterfaceCast<IQRBPropertyCache>(object)) attach->AttachProperty(this);
}

namespace {
thread_local bool t_keepFieldValues = false;
}  // namespace

TKeepFieldValues::TKeepFieldValues() : was_(t_keepFieldValues) { t_keepFieldValues = true; }
TKeepFieldValues::~TKeepFieldValues() { t_keepFieldValues = was_; }

void TQRBMProperty::InitCache() {
  ttyp* type = Described().GetType();
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  if (!type || !storage) return;
  std::uint16_t code = type->GetTypeCode();
  std::uint16_t keep = cache_.GetFlags() & PD_FLAG_INITIALISING;
  // The cache of a field holds the field's address under the type code: never under a code
  // whose value the cache would own and free.
  if (!Described().FitsStorage()) return;
  switch (storage->GetKind()) {
    case TSTOR_NONE:
    case TSTOR_VALUE:
      if ((code >= VT_I2 && code <= VT_R8) || code == VT_BOOL ||
          (code >= VT_I1 && code <= VT_UI4)) {
        cache_.SetType(code);
        cache_.SetRawValue(type->GetDefault().GetRawValue());
      } else if (code == VT_USERDEFINED) {
        MakeValueObject();
      }
      break;
    case TSTOR_OBJECT:
      if (code == VT_USERDEFINED) {
        cache_ = static_cast<IQRBClass*>(storage->GetBase());
        cache_.SetFlag(keep, true);
      }
      break;
    case TSTOR_BITS8:
    case TSTOR_BITS16:
    case TSTOR_BITS32:
    case TSTOR_VECTOR:
      if (code == VT_USERDEFINED) {
        MakeValueObject();
        if (storage->GetKind() != TSTOR_VECTOR) RefreshCache();
      } else {
        cache_.SetType(code);
        cache_.SetRawValue(reinterpret_cast<std::uintptr_t>(storage->GetBase()));
        // Registering a field property sets the field to the description's default.
        if (!t_keepFieldValues) Store(type->GetDefault());
        if (storage->GetKind() != TSTOR_VECTOR) RefreshCache();
      }
      break;
    default: break;
  }
}

std::uint32_t* TQRBMProperty::FindVectorElement(bool grow) {
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  auto* owner = dynamic_cast<IBlockObject*>(owner_);
  if (!owner) return nullptr;
  auto* vector =
      dynamic_cast<TBVVector<std::uint32_t>*>(owner->GetChildByID(storage->GetChildID()));
  if (!vector) return nullptr;
  std::uint32_t index = storage->GetElementIndex();
  if (index >= vector->Size()) {
    if (!grow) return nullptr;
    std::uint32_t zero = 0;
    vector->Resize(index + 1, &zero);
  }
  return &(*vector)[index];
}

bool TQRBMProperty::ReadStorage(TQRBPropertyData& out, bool clone) {
  ttyp* type = Described().GetType();
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  if (!type || !storage) return false;
  std::uint16_t code = type->GetTypeCode();
  std::uint8_t kind = storage->GetKind();
  switch (kind) {
    case TSTOR_BITS8:
    case TSTOR_BITS16:
    case TSTOR_BITS32: {
      if (code == VT_USERDEFINED) {
        LoadFieldIntoObject();
        if (&out != &cache_) out.Assign(cache_, clone);
        return true;
      }
      bool allowed = kind == TSTOR_BITS8 ? (code == VT_BOOL || code == VT_I1 || code == VT_UI1)
                     : kind == TSTOR_BITS16
                         ? (code == VT_I2 || code == VT_BOOL || (code >= VT_I1 && code <= VT_UI2))
                         : IsIntegerTypeCode(code);
      if (!allowed || !storage->GetBase()) return false;
      std::uint32_t word = ReadWord(storage->GetBase(), storage->GetWordBits());
      std::uint32_t field = (word & storage->GetMask()) >> storage->GetPosition();
      return FieldToData(code, field, storage->GetWidth(), out);
    }
    case TSTOR_OBJECT:
      if (code != VT_USERDEFINED) return false;
      {
        TQRBPropertyData holder(static_cast<IQRBClass*>(storage->GetBase()));
        out.Assign(holder, clone);
      }
      return true;
    case TSTOR_VECTOR: {
      if (!IsIntegerTypeCode(code)) return false;
      std::uint32_t* element = FindVectorElement(false);
      if (!element) {
        out.Assign(type->GetDefault(), false);
        return true;
      }
      std::uint32_t field = (*element & storage->GetMask()) >> storage->GetPosition();
      return FieldToData(code, field, storage->GetWidth(), out);
    }
    case TSTOR_NONE:
    case TSTOR_VALUE:
      if ((code >= VT_I2 && code <= VT_R8) || code == VT_BOOL ||
          (code >= VT_I1 && code <= VT_UI4) || code == VT_USERDEFINED) {
        out.Assign(cache_, clone);
        return true;
      }
      return false;
    default: return false;
  }
}

void TQRBMProperty::LoadFieldIntoObject() {
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  auto* reference = Qrbutil_ns::InterfaceCast<IItemIDRefBase>(cache_.GetObject());
  if (!reference || !storage->GetBase()) return;
  std::uint32_t word = ReadWord(storage->GetBase(), storage->GetWordBits());
  reference->SetID((word & storage->GetMask()) >> storage->GetPosition(), false);
}

namespace {

// The properties whose getter runs on this thread. The getter's number, handed to the value
// object, makes the object ask for the old value: that read answers the cache instead of calling
// the getter again. Kept per thread: a getter runs without the property table's lock, so another
// thread may read the same property meanwhile.
thread_local std::vector<const TQRBMProperty*> runningGetters;

bool InGetter(const TQRBMProperty* property) {
  return std::find(runningGetters.begin(), runningGetters.end(), property) !=
         runningGetters.end();
}

// Of those, the properties whose value object this thread is handing the getter's value to,
// under the property table's lock.
thread_local std::vector<const TQRBMProperty*> handingOver;

bool HandingOver(const TQRBMProperty* property) {
  return std::find(handingOver.begin(), handingOver.end(), property) != handingOver.end();
}

// A stored value is written under its owner's locks (the object's, then its property table's, as
// a save takes them) and read under the property table's lock (and the outer lock the table
// names); a read that reaches the object's children also takes the object's lock, which comes
// first. Change handlers and the undo record run outside them: they reach other objects (a
// parent's list, another tree) and the undo record saves this one.
class TValueLock {
 public:
  TValueLock(IQRBPropertyManager* owner, bool store, bool withObject, const char* site) {
    if (auto* manager = Qrbutil_ns::InterfaceCast<TQRBPropertyManager>(owner))
      lock_.emplace(*manager, store, site, withObject);
  }

 private:
  std::optional<TQRBPropertyManager::TLock> lock_;
};

}  // namespace

bool TQRBMProperty::ReadGetter(TQRBPropertyData& out, bool clone) {
  std::ptrdiff_t shift = 0;
  const tacc* access = AccessOf(shift);
  if (!access->HasGetter()) return true;
  if (InGetter(this)) {
    // The value object's announcement of the getter's value asks for the old value as a copy
    // while this thread holds the property lock: the copy (a value, no child of the object) is
    // taken under that lock alone, as the object's lock would come after it, against the order.
    TValueLock lock(owner_, false, clone && !HandingOver(this), "TQRBMProperty::ReadGetter");
    if (&out != &cache_) out.Assign(cache_, clone);
    return true;
  }
  // Held while the delivered value is handed to the cached object, whose change reports read
  // the old value back through here.
  runningGetters.push_back(this);
  struct Reset {
    ~Reset() { runningGetters.pop_back(); }
  } reset;
  // The getter is the object's own code and may reach other objects (its list, its device):
  // it runs without this object's property lock, which comes after theirs.
  TQRBPropertyData delivered;
  if (!access->CallGetterAt(shift, delivered)) return false;
  if (Described().GetType()->GetTypeCode() != VT_USERDEFINED) {
    out.Assign(delivered, false);
    return true;
  }
  if (delivered.GetType() == VT_USERDEFINED) {
    out.Assign(delivered, clone);
    return true;
  }
  // The cached value object is shared by every reader.
  TValueLock lock(owner_, false, false, "TQRBMProperty::ReadGetter");
  handingOver.push_back(this);
  struct EndHandOver {
    ~EndHandOver() { handingOver.pop_back(); }
  } endHandOver;
  if (delivered.GetType() == VT_LPWSTR) {
    auto* value = dynamic_cast<IBlockValue*>(cache_.GetObject());
    if (!value) return false;
    value->SetAsText(delivered.GetTextChars());
    out.Assign(cache_, false);
    return true;
  }
  if (IsIntegerTypeCode(delivered.GetType())) {
    auto* reference = dynamic_cast<IItemIDRefBase*>(cache_.GetObject());
    if (!reference) return false;
    reference->SetID(delivered.ToUInt32(), true);
    out.Assign(cache_, false);
    return true;
  }
  return false;
}

bool TQRBMProperty::ReadValue(TQRBPropertyData& out, bool clone) {
  bool answer = true;
  const tacc* access = Described().GetAccess();
  if (!access) return false;
  try {
    switch (access->GetReadMode()) {
      case 1: {
        // A vector element is found through the object's child list, and a value object's copy
        // may join the object's children: both under the object's lock.
        tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
        const ttyp* type = Described().GetType();
        TValueLock lock(owner_, false,
                        (storage && storage->GetKind() == TSTOR_VECTOR) ||
                            (clone && type && type->GetTypeCode() == VT_USERDEFINED),
                        "TQRBMProperty::ReadValue");
        answer = ReadStorage(out, clone);
        break;
      }
      case 2: answer = ReadGetter(out, clone); break;
      default: answer = false; break;
    }
  } catch (const EQRBPropDataTypeErr&) {
    // A type-locked output keeps its value; the read counts as done.
  }
  return answer;
}

// Only a getter or a bit field's load changes the value object: a plain read of any other storage
// hands out what the object holds and leaves it as it was.
bool TQRBMProperty::ReadRefreshesValueObject() {
  const tacc* access = Described().GetAccess();
  if (!access) return false;
  if (access->GetReadMode() == 2) return true;
  if (access->GetReadMode() != 1) return false;
  const tstor* storage = Described().GetStorage();
  const ttyp* type = Described().GetType();
  if (!storage || !type || type->GetTypeCode() != VT_USERDEFINED) return false;
  return storage->GetKind() >= TSTOR_BITS8 && storage->GetKind() <= TSTOR_BITS32;
}

bool TQRBMProperty::GetValue(TQRBPropertyData& out) {
  return ReadValue(out, false) && out.GetType() != VT_EMPTY;
}

namespace {

// A value object whose text is its own state (a string, or a password's mask), read without
// reaching another object: its text is taken under the property lock that its stores hold, so a
// read never meets a half-assigned text. An ID's text asks its provider or its schema, other
// objects with locks of their own, and is formatted outside the lock.
bool TextIsOwnState(const TQRBPropertyData& value) {
  IQRBClass* object = value.GetObject();
  if (!object) return false;
  if (dynamic_cast<IItemIDRefBase*>(object) || dynamic_cast<IItemIDProvider*>(object)) return false;
  if (dynamic_cast<TBBaseStringIntf*>(object)) return true;
  auto* blockValue = Qrbutil_ns::InterfaceCast<IBlockValue>(object);
  if (!blockValue) return false;
  switch (blockValue->GetValueKind()) {
    case BV_KIND_BOUNDED_STRING:
    case BV_KIND_FIXED_STRING:
    case BV_KIND_VAR_STRING:
    case BV_KIND_PASSWORD: return true;
    default: return false;
  }
}

}  // namespace

bool TQRBMProperty::GetText(std::wstring& text, const TQRBPropertyData* value) {
  tpres* presentation = Described().GetPresentation();
  if (!presentation) return false;
  TQRBPropertyData current;
  // A getter runs without the lock, so the value is read before it is taken.
  if (!value) {
    ReadValue(current, false);
    value = &current;
  }
  if (!TextIsOwnState(*value)) return presentation->FormatValue(owner_, *value, text);
  TValueLock lock(owner_, false, false, "TQRBMProperty::GetText");
  return presentation->FormatValue(owner_, *value, text);
}

namespace {

// A text given to a property of a plain integer type names its number: signed types read it as
// the classic conversion does (hexadecimal as the bit pattern), unsigned ones up to 0xFFFFFFFF.
// A number that the type's width cannot hold does not fit; a text that is no number is no edit.
int PropertyTextAsInteger(std::uint16_t code, const TQRBPropertyData& text,
                          TQRBPropertyData& number) {
  const std::wstring_view chars = text.GetTextChars();
  std::int64_t lowest = 0;
  std::int64_t highest = 0xFFFFFFFFll;
  std::int64_t parsed = 0;
  switch (code) {
    case VT_I1: lowest = -0x80; highest = 0x7F; break;
    case VT_I2:
    case VT_BOOL: lowest = -0x8000; highest = 0x7FFF; break;
    case VT_I4: lowest = -0x80000000ll; highest = 0x7FFFFFFF; break;
    case VT_UI1: highest = 0xFF; break;
    case VT_UI2: highest = 0xFFFF; break;
    default: break;
  }
  if (lowest < 0) {
    std::int32_t signedNumber = 0;
    if (!Platform::TextToInt32(chars, signedNumber)) return PROP_SET_UNCHANGED;
    parsed = signedNumber;
  } else if (!Platform::TextToInt64(chars, parsed)) {
    return PROP_SET_UNCHANGED;
  }
  if (parsed < lowest || parsed > highest) return PROP_SET_DOES_NOT_FIT;
  if (parsed < 0 || parsed <= 0x7FFFFFFF)
    number = TQRBPropertyData(static_cast<std::int32_t>(parsed));
  else
    number = TQRBPropertyData(static_cast<std::uint32_t>(parsed));
  number.SetFlag(text.GetFlags() & (PD_FLAG_SILENT | PD_FLAG_INITIALISING), true);
  return PROP_SET_CHANGED;
}

}  // namespace

int TQRBMProperty::SetValue(const TQRBPropertyData& value) {
  tpres* presentation = Described().GetPresentation();
  TQRBPropertyData converted;
  if (!presentation || !presentation->ConvertInput(owner_, value, converted)) return 1;
  // A text reaches a plain number only as the number it names, never as its characters' address.
  const ttyp* type = Described().GetType();
  if (converted.GetType() == VT_LPWSTR && type && IsIntegerTypeCode(type->GetTypeCode())) {
    TQRBPropertyData number;
    const int parsed = PropertyTextAsInteger(type->GetTypeCode(), converted, number);
    if (parsed != PROP_SET_CHANGED) return parsed;
    return Set(number);
  }
  return Set(converted);
}

void TQRBMProperty::RefreshCache() {
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  if (!storage) return;
  std::uint8_t kind = storage->GetKind();
  if (kind == TSTOR_NONE || kind == TSTOR_BITS8 || kind == TSTOR_BITS16 || kind == TSTOR_BITS32) {
    // A value object in the cache of kind 0 is the value itself; in a field it loads the field.
    if (kind == TSTOR_NONE && Described().GetType() &&
        Described().GetType()->GetTypeCode() == VT_USERDEFINED)
      return;
    // Its callers hold the locks a store takes (the table's refresh the table's, a save the
    // object's): a stored field is read without taking them again.
    const tacc* access = Described().GetAccess();
    if (access && access->GetReadMode() == 1) {
      try {
        ReadStorage(cache_, false);
      } catch (const EQRBPropDataTypeErr&) {
      }
      return;
    }
    ReadValue(cache_, false);
  }
}

bool TQRBMProperty::FitsField(const TQRBPropertyData& value) const {
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  std::uint8_t kind = storage->GetKind();
  bool field = (kind >= TSTOR_BITS8 && kind <= TSTOR_BITS32) || kind == TSTOR_VECTOR;
  if (!field || Described().GetAccess()->GetWriteMode() != 1) return true;
  // A field holds only numbers of its type's range, though its bits may hold more.
  if (!InTypeRange(Described().GetType(), value)) return false;
  std::uint32_t number = 0;
  if (!FieldNumber(value, number)) return true;
  bool negative = IsNegativeSigned(value);
  if (negative) number = SignedPattern(value);
  return FitsBits(number, negative, storage->GetPosition(), storage->GetWidth(), storage->GetMask(),
                  storage->GetWordBits());
}

void TQRBMProperty::CallChange(bool before, const TQRBPropertyData& oldValue,
                               TQRBPropertyData& newValue) {
  std::ptrdiff_t shift = 0;
  const tacc* access = AccessOf(shift);
  if (!access) return;
  const TQRBChangeCallback callback =
      before ? access->GetBeforeAt(shift) : access->GetAfterAt(shift);
  if (callback)
    callback.function(callback.object, this, oldValue, newValue,
                      before ? PROP_EVENT_BEFORE_CHANGE : PROP_EVENT_AFTER_CHANGE);
}

int TQRBMProperty::Set(const TQRBPropertyData& value) {
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  std::uint8_t kind = storage ? storage->GetKind() : 0xFF;
  bool ownObject = value.GetType() == VT_USERDEFINED && value.GetObject() == cache_.GetObject() &&
                   kind >= TSTOR_BITS8 && kind <= TSTOR_BITS32;
  TQRBPropertyData working(value);
  bool silent = (value.GetFlags() & PD_FLAG_SILENT) != 0;
  TQRBPropertyData oldValue;
  // The old value's object is a temporary copy: it never enters the item register's links.
  oldValue.SetFlag(PD_FLAG_CLONE_OPTION, true);
  const tacc* access = Described().GetAccess();
  if (ownObject) {
    oldValue = value;
  } else {
    // A stored value is read under the property lock; a getter, the object's own code, takes
    // what it needs.
    ReadValue(oldValue, true);
  }
  if (!silent) CallChange(true, oldValue, working);
  int answer = 0;
  if (ownObject || oldValue != working) {
    // Refused before anything is stored: a number outside its type's range, or a value the
    // field cannot hold exactly, is no edit.
    answer = storage && storage->IsValidFor(working) &&
                     InTypeRange(Described().GetType(), working) && FitsField(working)
                 ? 1
                 : PROP_SET_DOES_NOT_FIT;
  }
  // The undo record taken for a value its store then refuses is let go again: a refused value
  // changed nothing and leaves no step.
  IUndoManager* undo = answer == 1 ? dynamic_cast<IUndoManager*>(owner_->GetUndoManager()) : nullptr;
  const std::int32_t savedBefore = undo ? undo->GetSavedObjectCount(false) : 0;
  if (answer == 1) {
    SaveUndoState(oldValue);
    // A setter is the object's own code and may reach other objects; the property table's
    // SetPropertyValue holds the object's locks around the whole edit of such a value.
    TValueLock lock(access && access->GetWriteMode() == 1 ? owner_ : nullptr, true, true,
                    "TQRBMProperty::Set");
    inSet_ = true;
    try {
      answer = Store(working);
    } catch (...) {
      inSet_ = false;
      throw;
    }
    inSet_ = false;
    if (answer != 1 && undo && undo->GetSavedObjectCount(false) > savedBefore) undo->DiscardSaved();
  }
  if (answer != 1) return answer;
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() > 5 &&
      !IsConfidentialValue(owner_, Described().GetName())) {
    if (oldValue.GetType() == VT_EMPTY) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"%S(%s): (init)->(%d)",
                                               "TQRBMProperty::Set", Described().GetName().c_str(),
                                               static_cast<std::int32_t>(working.GetRawValue()));
    } else {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2006, L"%S(%s): (%d)->(%d)", "TQRBMProperty::Set",
                                               Described().GetName().c_str(),
                                               static_cast<std::int32_t>(oldValue.GetRawValue()),
                                               static_cast<std::int32_t>(working.GetRawValue()));
    }
  }
  if (!silent) CallChange(false, oldValue, working);
  return 1;
}

void TQRBMProperty::SaveUndoState(const TQRBPropertyData& value) {
  auto* object = Qrbutil_ns::InterfaceCast<IBlockObject>(owner_);
  if (!object) return;
  IQRBUndoRecorder* undo = owner_->GetUndoManager();
  if (!undo) return;
  std::wstring text;
  if (!IsConfidentialValue(owner_, Described().GetName())) GetText(text, &value);
  undo->SaveObject(object, L"Set", Described().GetName(), text);
}

int TQRBMProperty::Store(const TQRBPropertyData& value) {
  std::ptrdiff_t shift = 0;
  const tacc* access = AccessOf(shift);
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  ttyp* type = Described().GetType();
  if (!access || !storage || !type) return PROP_SET_UNSUPPORTED;
  int answer = PROP_SET_UNSUPPORTED;
  std::uint16_t code = type->GetTypeCode();
  std::uint16_t valueType = value.GetType();
  bool numberValue = IsIntegerTypeCode(valueType);
  switch (access->GetWriteMode()) {
    case 0: answer = PROP_SET_READ_ONLY; break;
    case 1:
      switch (storage->GetKind()) {
        case TSTOR_BITS8:
        case TSTOR_BITS16:
        case TSTOR_BITS32: {
          std::uint32_t number = 0;
          if (!FieldNumber(value, number) || !storage->GetBase()) {
            answer = PROP_SET_UNSUPPORTED;
            break;
          }
          bool negative = IsNegativeSigned(value);
          if (negative) number = SignedPattern(value);
          int bits = storage->GetWordBits();
          if (!FitsBits(number, negative, storage->GetPosition(), storage->GetWidth(),
                        storage->GetMask(), bits)) {
            answer = PROP_SET_DOES_NOT_FIT;
            break;
          }
          std::uint32_t mask = storage->GetMask() & WordMask(bits);
          std::uint32_t word = ReadWord(storage->GetBase(), bits);
          std::uint32_t newBits =
              static_cast<std::uint32_t>(
                  static_cast<std::uint64_t>(FieldBits(number, negative, storage->GetWidth()))
                  << storage->GetPosition()) &
              mask;
          if ((word & mask) == newBits) {
            answer = PROP_SET_UNCHANGED;
            break;
          }
          WriteWord(storage->GetBase(), bits, (word & ~mask) | newBits);
          answer = PROP_SET_CHANGED;
          // Other properties may share the word; only theirs are read again.
          if (owner_)
            owner_->RefreshCachedValuesAt(storage->GetBase(), static_cast<std::size_t>(bits / 8));
          break;
        }
        case TSTOR_OBJECT: {
          if (code != VT_USERDEFINED) {
            answer = 1;
            break;
          }
          auto* object = static_cast<IQRBClass*>(storage->GetBase());
          if (numberValue) {
            bool ok = true;
            if (auto* string = dynamic_cast<TBVarString2*>(object))
              ok = string->SetText(std::to_wstring(value.ToInt32())) && ok;
            if (auto* number = dynamic_cast<THexNumRegistered<std::uint32_t>*>(object))
              ok = number->SetValue(value.ToUInt32()) && ok;
            answer = ok ? 1 : 0;
          } else if (valueType == VT_USERDEFINED) {
            answer = object && object->Assign(value.GetObject()) ? 1 : 0;
          } else if (valueType == VT_LPWSTR) {
            auto* string = dynamic_cast<TBVarString2*>(object);
            answer = !string || string->SetText(value.GetTextChars()) ? 1 : 0;
          } else {
            answer = 1;
          }
          break;
        }
        case TSTOR_VECTOR: {
          if (!IsIntegerTypeCode(code)) {
            answer = 1;
            break;
          }
          std::uint32_t* element = FindVectorElement(true);
          // Without the child vector nothing is touched.
          if (!element) {
            answer = PROP_SET_UNSUPPORTED;
            break;
          }
          std::uint32_t number = static_cast<std::uint32_t>(value.GetRawValue());
          bool negative = IsNegativeSigned(value);
          if (negative) number = SignedPattern(value);
          if (!FitsBits(number, negative, storage->GetPosition(), storage->GetWidth(),
                        storage->GetMask(), 32)) {
            answer = PROP_SET_DOES_NOT_FIT;
            break;
          }
          std::uint32_t mask = storage->GetMask();
          std::uint32_t newBits =
              static_cast<std::uint32_t>(
                  static_cast<std::uint64_t>(FieldBits(number, negative, storage->GetWidth()))
                  << storage->GetPosition()) &
              mask;
          if ((*element & mask) == newBits) {
            answer = PROP_SET_UNCHANGED;
            break;
          }
          *element = (*element & ~mask) | newBits;
          answer = PROP_SET_CHANGED;
          break;
        }
        case TSTOR_NONE:
        case TSTOR_VALUE: {
          if ((code >= VT_I2 && code <= VT_R8) || code == VT_BOOL ||
              (code >= VT_I1 && code <= VT_UI4)) {
            const std::uint64_t bits = CacheBits(code, value);
            if (cache_.GetRawValue() == bits) {
              answer = PROP_SET_UNCHANGED;
            } else {
              cache_.SetRawValue(bits);
              answer = PROP_SET_CHANGED;
            }
          } else if (code == VT_USERDEFINED) {
            IQRBClass* object = cache_.GetObject();
            if (numberValue) {
              auto* hex = dynamic_cast<THexNum<std::uint32_t>*>(object);
              answer =
                  hex ? (hex->SetValue(value.ToUInt32()) ? 1 : 0) : PROP_SET_NOT_A_NUMBER_OBJECT;
            } else if (valueType == VT_USERDEFINED) {
              answer = object && object->Assign(value.GetObject()) ? 1 : 0;
            } else if (valueType == VT_LPWSTR) {
              auto* blockValue = dynamic_cast<IBlockValue*>(object);
              answer = blockValue ? (blockValue->SetAsText(value.GetTextChars()) ? 1 : 0)
                                  : PROP_SET_NOT_A_NUMBER_OBJECT;
            } else {
              answer = 1;
            }
          } else {
            answer = 1;
          }
          break;
        }
        default: answer = PROP_SET_UNSUPPORTED; break;
      }
      break;
    case 2: answer = access->HasSetter() ? (access->CallSetterAt(shift, value) ? 1 : 0) : 1; break;
    default: answer = PROP_SET_UNSUPPORTED; break;
  }
  if ((options_ & PROP_OPT_REFRESH_ALL_AFTER_STORE) && owner_) owner_->RefreshCachedValues();
  return answer;
}

void TQRBMProperty::BeforeValueUpdate(const TQRBPropertyData* trigger, TQRBPropertyData& out) {
  if (inSet_) return;
  if (trigger && (trigger->GetFlags() & PD_FLAG_INITIALISING)) return;
  ReadValue(out, true);
  SaveUndoState(out);
}

void TQRBMProperty::AfterValueUpdate(const TQRBPropertyData& oldValue) {
  if (inSet_) return;
  tstor scratch{TSTOR_NONE};
  const tstor* storage = StorageOf(scratch);
  std::uint8_t kind = storage ? storage->GetKind() : 0xFF;
  if (Described().GetType() && Described().GetType()->GetTypeCode() == VT_USERDEFINED &&
      ((kind >= TSTOR_BITS8 && kind <= TSTOR_BITS32) || kind == TSTOR_VECTOR)) {
    Store(cache_);
  }
  if (!(cache_.GetFlags() & PD_FLAG_INITIALISING)) {
    TQRBPropertyData& current = cache_;
    CallChange(false, oldValue, current);
  }
}

}  // namespace Bo_ns
