/*
 * Stores the number by which a value refers to an item and keeps the item register informed of it.
 * Setters announce the change, store the number and announce the result; SetIDNotify also tells
 * the property, while SetIDRaw does not. UpdateCache is the gate for these announcements and drops
 * them for temporary references and for those without a register. The definition supplies the
 * schema, and with it the none ID, the registry set and the converter that decides the stored size
 * and value.
 */
#include "QRBData/ItemIDRefBase.h"

#include <atomic>

#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

// Counted by every thread that makes or ends a reference.
std::atomic<int> liveReferences{0};

constexpr std::uint32_t kRefLogLevel = 0x20000006;

// This and the helpers below are free functions because the constructors call them for the base
// class, before the members of TItemIDRefBase exist.
TObjectIDSchema* SchemaOf(IQRBItemIDDef* definition) {
  return definition ? definition->GetSchema() : nullptr;
}

// Null when the register or the schema is missing; the reference then belongs to no schema's set.
TRegisteredValues* SchemaSet(IItemRegister* reg, IQRBItemIDDef* definition) {
  TObjectIDSchema* schema = SchemaOf(definition);
  return reg && schema ? reg->GetSchemaReferences(schema) : nullptr;
}

std::uint32_t NoneOf(IQRBItemIDDef* definition) {
  TObjectIDSchema* schema = SchemaOf(definition);
  return schema ? schema->noneID : 0;
}

IItemRegister* RegisterParam(const TQRBClassInfo* info) {
  return info ? static_cast<IItemRegister*>(info->GetParam(0).GetPointer()) : nullptr;
}

IQRBItemIDDef* DefinitionParam(const TQRBClassInfo* info) {
  auto* typeDef =
      info ? static_cast<TBaseQRBDataTypeDef*>(info->GetParam(1).GetPointer()) : nullptr;
  // The parameter was stored as a TBaseQRBDataTypeDef pointer, so it is cast back to that type
  // first and only then asked for its item-ID interface.
  return Qrbutil_ns::InterfaceCast<IQRBItemIDDef>(typeDef);
}

}  // namespace

TQRBVarParam MakeItemIDParams(IItemRegister* reg, IQRBItemIDDef* definition, std::uint32_t options,
                              const TQRBPropertyData& initial) {
  // The order is fixed by the readers: 0 the register, 1 the type definition, 2 the options, then
  // the initial value.
  return TQRBVarParam(
      TQRBPropertyData(static_cast<void*>(reg)),
      TQRBPropertyData(static_cast<void*>(definition ? definition->AsTypeDef() : nullptr)),
      TQRBPropertyData(options), initial);
}

// Fills in parameters that are still empty and leaves given ones alone. The register is the
// nearest one found from the owner upwards; if there is none, the parameter stays empty and
// references made from it announce nothing.
bool InitItemIDRefTypeDef(TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                          IQRBPropertyManager*, TQRBClassInfo* info) {
  auto* itemDef = Qrbutil_ns::InterfaceCast<IQRBItemIDDef>(definition);
  if (!info || !itemDef) return true;
  if (!info->GetParam(0).GetPointer()) {
    for (IBlockObject* object = owner; object; object = object->GetParent()) {
      if (auto* reg = dynamic_cast<IItemRegister*>(object)) {
        info->SetParam(0, TQRBPropertyData(static_cast<void*>(reg)));
        break;
      }
    }
  }
  if (!info->GetParam(1).GetPointer())
    info->SetParam(1, TQRBPropertyData(static_cast<void*>(definition)));
  if (info->GetParam(2).GetType() == VT_EMPTY)
    info->SetParam(2, TQRBPropertyData(std::uint32_t{0}));
  return true;
}

TQRBItemIDDef::TQRBItemIDDef(TObjectIDSchema* schema, TObjectIDFilter* filter,
                             std::uint32_t options, IObjectIDSort* sorter,
                             const wchar_t* propertyNames)
    : TBaseQRBDataTypeDef(&ClassID_TItemID, TYPE_OBJECT),
      schema_(schema),
      filter_(filter),
      sorter_(sorter),
      options_(options),
      propertyNames_(propertyNames) {}

TItemIDRefBase::TItemIDRefBase(const TQRBClassID* classID, IBlockObject* owner, IItemRegister* reg,
                               std::uint32_t options, IQRBItemIDDef* definition, bool temporary)
    : IQRBClass(classID),
      THexNumRegistered<std::uint32_t>(NoneOf(definition), owner, SchemaSet(reg, definition)),
      definition_(definition),
      register_(reg),
      options_(options) {
  // Set before Constructed, whose announcement to the register is suppressed for temporary
  // references.
  if (temporary) GetClassInfo()->SetFlag(ITEMID_FLAG_TEMP_VALUE, true);
  Constructed();
}

TItemIDRefBase::TItemIDRefBase(const TQRBClassID* classID, IBlockObject* owner, TQRBClassInfo* info)
    : IQRBClass(info),
      THexNumRegistered<std::uint32_t>(NoneOf(DefinitionParam(info)), owner,
                                       SchemaSet(RegisterParam(info), DefinitionParam(info))),
      definition_(DefinitionParam(info)),
      register_(RegisterParam(info)),
      options_(info ? info->GetParam(2).ToUInt32() : 0) {
  // A shared class description is left in place even when its class differs, because other
  // references use it too.
  if (!(*GetClassInfo()->GetClassID() == *classID) &&
      !GetClassInfo()->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    SetClassInfo(classID);
  Constructed();
}

void TItemIDRefBase::Constructed() {
  IBlockObject* owner = GetOwner();
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kRefLogLevel))
    log.PrintMessage(kRefLogLevel, L"ItemID (%p) '%s.%s' constructed",
                     static_cast<IItemIDRefBase*>(this),
                     owner ? owner->GetClassName().c_str() : L"(TEMPVALUE)", GetName().c_str());
  // The derived constructor has not run yet at this point, so a register called from here sees the
  // object only as a TItemIDRefBase.
  UpdateCache(IDCACHE_REFERENCE_REGISTERED);
  liveReferences.fetch_add(1, std::memory_order_relaxed);
}

TItemIDRefBase::~TItemIDRefBase() {
  // The parent binding is released first and the end announced next, while register_ and
  // definition_ are still set; UpdateCache and the log text need them. The fields are cleared
  // last.
  if (register_ && GetParentProvider()) register_->BindReferenceParent(this, nullptr);
  UpdateCache(IDCACHE_REFERENCE_UNREGISTERED);
  liveReferences.fetch_sub(1, std::memory_order_relaxed);
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (log.Passes(kRefLogLevel)) {
    IBlockObject* owner = GetOwner();
    log.PrintMessage(kRefLogLevel, L"ItemID (%p) '%s.%s' destroyed",
                     static_cast<IItemIDRefBase*>(this),
                     owner ? owner->GetClassName().c_str() : L"(TEMPVALUE)", GetName().c_str());
  }
  property_ = nullptr;
  definition_ = nullptr;
  register_ = nullptr;
  options_ = 0;
}

int TItemIDRefBase::GetLiveCount() { return liveReferences.load(std::memory_order_relaxed); }

TObjectIDSchema* TItemIDRefBase::GetSchema() { return SchemaOf(definition_); }

IQRBClass* TItemIDRefBase::GetOwnerClass() {
  return Qrbutil_ns::InterfaceCast<IQRBClass>(GetOwner());
}

bool TItemIDRefBase::IsTemporary() { return GetClassInfo()->IsFlagSet(ITEMID_FLAG_TEMP_VALUE); }

// The parent goes in before the number, so that the register, when told of the number, finds the
// copy under the right parent. SetIDRaw is enough here because the copy's property need not hear
// of it.
IQRBClass* TItemIDRefBase::CloneWith(std::uint32_t flags) {
  TItemIDRefBase* copy = CreateSame((flags & 0x04) != 0);
  // A copy names the same item: under the same parent.
  if (IItemIDProvider* parent = GetParentProvider()) copy->SetParentProvider(parent);
  copy->SetIDRaw(GetID());
  return copy;
}

// False for a null or unchanged definition. The change is announced while the old definition is
// still in place, and only then does the reference move to the new schema's set. The number is
// kept, so IsSet compares it with the new schema's none ID from here on.
bool TItemIDRefBase::SetDefinition(IQRBItemIDDef* definition) {
  if (!definition || definition == definition_) return false;
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  definition_ = definition;
  MoveToRegistry(SchemaSet(register_, definition));
  // A shared class description belongs to the property type of every such reference.
  TQRBClassInfo* info = GetClassInfo();
  if (!info->IsFlagSet(TQRBClassInfo::FLAG_SHARED))
    info->SetParam(1, TQRBPropertyData(static_cast<void*>(definition->AsTypeDef())));
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
  return true;
}

// The number stays the same, but under another parent it may name another item, so the register
// gets the same pair of announcements as for a new number.
void TItemIDRefBase::SetParentProvider(IItemIDProvider* parent) {
  if (parent == GetParentProvider()) return;
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  parent_.store(parent, std::memory_order_release);
  if (register_) register_->BindReferenceParent(this, parent);
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
}

bool TItemIDRefBase::IsSet() { return GetID() != NoneOf(definition_); }

// Four bytes unless the schema's converter says otherwise for this filter and owner. The stream
// methods treat any size other than 1 or 2 as four bytes.
std::uint32_t TItemIDRefBase::GetBinarySize(TBlockFilter* filter) {
  TObjectIDSchema* schema = GetSchema();
  if (!schema || !schema->converter) return 4;
  return schema->converter->GetStorageSize(filter, GetOwnerClass());
}

std::int32_t TItemIDRefBase::GetFixedSize(TBlockFilter* filter, bool) {
  return static_cast<std::int32_t>(GetBinarySize(filter));
}

void* TItemIDRefBase::GetStreamData(TBlockFilter* filter, bool, std::uint8_t*, void* scratch,
                                    std::int32_t) {
  auto* bytes = static_cast<std::uint8_t*>(scratch);
  const std::uint32_t id = GetID();
  // High byte first: ID 0x1234 gives 12 34 in two bytes and 34 in one, where the upper bits are
  // dropped. The scratch buffer needs room for four bytes.
  switch (GetBinarySize(filter)) {
    case 1: bytes[0] = static_cast<std::uint8_t>(id); break;
    case 2:
      bytes[0] = static_cast<std::uint8_t>(id >> 8);
      bytes[1] = static_cast<std::uint8_t>(id);
      break;
    default:
      // Also for "not stored": a reading filter moves no bytes and the current value comes back.
      bytes[0] = static_cast<std::uint8_t>(id >> 24);
      bytes[1] = static_cast<std::uint8_t>(id >> 16);
      bytes[2] = static_cast<std::uint8_t>(id >> 8);
      bytes[3] = static_cast<std::uint8_t>(id);
      break;
  }
  return scratch;
}

void TItemIDRefBase::SetStreamData(TBlockFilter* filter, bool, std::uint8_t, bool reading,
                                   void* data) {
  // When writing, the bytes came from GetStreamData and the number has not changed, so there is
  // nothing to take back.
  if (!reading) return;
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t value;
  switch (GetBinarySize(filter)) {
    case 1: value = bytes[0]; break;
    case 2: value = (static_cast<std::uint32_t>(bytes[0]) << 8) | bytes[1]; break;
    default:
      value = (static_cast<std::uint32_t>(bytes[0]) << 24) |
              (static_cast<std::uint32_t>(bytes[1]) << 16) |
              (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
      break;
  }
  TObjectIDSchema* schema = GetSchema();
  // The converter sees the number as it was stored and returns the one to keep. StoreNumber is
  // called directly, so the property is not told here.
  StoreNumber(schema && schema->converter
                  ? schema->converter->Convert(filter, GetOwnerClass(), &value)
                  : value);
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
}

void TItemIDRefBase::AfterRead(TBlockFilter* filter) {
  std::uint32_t value = GetID();
  TObjectIDSchema* schema = GetSchema();
  // Goes through SetIDNotify, so the property hears of a number that the converter changes; an
  // unchanged one sends nothing.
  SetIDNotify(schema && schema->converter
                  ? schema->converter->Convert(filter, GetOwnerClass(), &value)
                  : value);
}

// False when the number is already the same, in which case the register hears nothing.
bool TItemIDRefBase::SetIDRaw(std::uint32_t id) {
  if (id == GetID()) return false;
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  StoreNumber(id);
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
  return true;
}

// The property hears first, then the register, both while the old number can still be read; after
// the store they are told in the same order. An equal number returns false without any call.
bool TItemIDRefBase::SetIDNotify(std::uint32_t id) {
  if (id == GetID()) return false;
  TQRBPropertyData data;
  data.SetFlag(PD_FLAG_CLONE_OPTION, true);
  NotifyChanging(data);
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  StoreNumber(id);
  NotifyChanged(data);
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
  return true;
}

void TItemIDRefBase::NotifyChanging(TQRBPropertyData& data) {
  if (property_) property_->BeforeValueUpdate(nullptr, data);
}

void TItemIDRefBase::NotifyChanged(TQRBPropertyData& data) {
  if (property_) property_->AfterValueUpdate(data);
}

// The definition's filter may name a default other than the none ID, so a cleared reference can
// still count as set.
void TItemIDRefBase::Clear() {
  TObjectIDFilter* filter = definition_ ? definition_->GetFilter() : nullptr;
  SetIDNotify(filter ? filter->GetDefault(this) : NoneOf(definition_));
}

// Null only detaches. A new property is sent its cached value as an update at once, between the
// register's two announcements.
void TItemIDRefBase::SetPropertyCache(IQRBProperty* property) {
  property_ = property;
  if (!property) return;
  UpdateCache(IDCACHE_REFERENCE_CHANGING);
  NotifyChanged(property->GetCachedValue());
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
}

// Options of 0 matter to UpdateCache, which may then hold back announcements, so a change here
// affects later calls. The register is not told of the change itself.
bool TItemIDRefBase::SetOptions(std::uint32_t options) {
  if (options == options_) return false;
  options_ = options;
  // A shared class description belongs to the property type of every such reference.
  TQRBClassInfo* info = GetClassInfo();
  if (!info->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) info->SetParam(2, TQRBPropertyData(options));
  return true;
}

bool TItemIDRefBase::OwnerUID(IUID* uid) {
  auto* owner = dynamic_cast<TBlockObject*>(GetOwner());
  return owner && uid && owner->GetUID(uid);
}

void TItemIDRefBase::UpdateCache(int kind) {
  if (!register_ || IsTemporary()) return;
  // Holds back just the announcement after a change, and just while the reference has no options
  // of its own; the one before the change, registration and unregistration still go through.
  if (kind == IDCACHE_REFERENCE_CHANGED && definition_ &&
      (definition_->GetOptions() & ITEMIDDEF_NO_RELINK) && options_ == 0)
    return;
  register_->UpdateCache(this, kind);
}

// The property's name, else the schema's, else an empty text; the log lines call this before any
// property is attached.
std::wstring TItemIDRefBase::GetName() {
  if (property_) return property_->GetName();
  TObjectIDSchema* schema = GetSchema();
  return schema && schema->name ? schema->name : L"";
}

// Sources are tried in turn: a reference of the same kind, a provider, a text. False also covers a
// source that carries the number already held. Text 17 is passed on as number 17, and text that is
// no number as kNoNumber together with the text itself.
bool TItemIDRefBase::AssignFrom(IQRBClass* other, TItemIDRefBase* sameKind) {
  if (!other) return false;
  if (sameKind) return SetIDNotify(sameKind->GetID());
  if (auto* provider = dynamic_cast<IItemIDProvider*>(other)) return SetIDNotify(provider->GetID());
  auto* string = dynamic_cast<TBVarString2*>(other);
  if (!string) return false;
  const std::wstring text = string->GetText();
  if (text.empty()) return false;
  std::int32_t number = kNoNumber;
  if (!Platform::TextToInt32(text, number)) number = kNoNumber;
  return SetIDNotify(IDOfText(text, number));
}

// Ignores the text and reinterprets the sign: -1 becomes 0xFFFFFFFF.
std::uint32_t TItemIDRefBase::IDOfText(const std::wstring&, std::int32_t number) {
  return static_cast<std::uint32_t>(number);
}

}  // namespace Bo_ns
