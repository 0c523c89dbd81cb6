/*
 * Implements the project-wide logic signals. The base class holds a label and a source signal and
 * decides which sources are acceptable; the derived class adds an address block whose offset is
 * derived from the object's ID. That offset is brought in line whenever the ID changes and again
 * after reading. Both classes put raw pointers to their members into the property table, so
 * members are created before their properties and released after them.
 */
#include "QRBMPData/Global/GlobalLogic.h"

#include "QRBData/BString.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Used twice in the base constructor, for the property's type parameters and for the source
// itself, so that both carry the same flags.
constexpr std::uint32_t kGlobalLogicSourceFlags = LOGICID_GLOBAL;

// Null outside a project; the source is then built without a register.
Bo_ns::TRegisteredValues* GlobalLogicRegister(IMPProject* project) {
  return project ? project->GetValueRegistry(1) : nullptr;
}

// The base word of the node's global-logic block; null outside a project.
std::uint16_t* GlobalLogicBaseWord(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  ILogicProviderID* block = global ? global->GetLogicProviderID() : nullptr;
  return block ? block->GetBaseRef() : nullptr;
}

}  // namespace

// Only JSON carries the ID as a field of its own; for other filter types this does nothing. The
// variable starts with the present ID, which is what gets written.
void StreamGlobalObjectID(TBlockFilter* filter, IBlockObject* object) {
  if (filter->GetFilterType() != BF_TYPE_JSON) return;
  std::uint32_t id = object->GetID();
  filter->DoIOUInt32(L"ID", &id);
  if (filter->GetDirection() == BF_DIR_READ) object->SetID(id, 0);
}

IQRBClass* CreateGlobalLogicBase(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalLogicBase(parent));
}

IQRBClass* CreateGlobalLogic(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalLogic(parent));
}

// ---- TGlobalLogicBase

TGlobalLogicBase::TGlobalLogicBase(IBlockObject* owner) : TMPObject(owner, 0, 1, 0) {
  SetClassInfo(&CLSID_TGlobalLogicBase);
  IMPProject* project = GetProject();
  IBlockObject* self = this;
  // Created ahead of the table below, which stores its address.
  source_ = std::make_unique<TLogicID>(self, GlobalLogicRegister(project), L"Source", 0);
  const TQRBVarParam params(
      TQRBPropertyData(static_cast<void*>(GlobalLogicRegister(project))),
      TQRBPropertyData(std::wstring(L"Source")),
      TQRBPropertyData(static_cast<std::int32_t>(kGlobalLogicSourceFlags)));
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Source", ttyp(L"MP5_LOGICID", self, params),
       tstor(static_cast<IQRBClass*>(source_.get())), &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  source_->AddFlags(kGlobalLogicSourceFlags);
}

TGlobalLogicBase::~TGlobalLogicBase() {
  // The property table refers to the source; it goes first.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  source_.reset();
}

// Refuses a missing source and any other global logic, so global logics cannot be chained. A
// source without a device is accepted. For a device source, the address and the device's limit
// decide.
bool TGlobalLogicBase::AcceptsLogicSource(ILogicID*, ILogicID* source) {
  if (!source) return false;
  const std::uint8_t type = source->GetProviderType();
  if (type == LOGIC_TYPE_GLOBAL_LOGIC) return false;
  // The source names a device only for signals of a device's own objects.
  IBaseDevice* device = type != 0 ? source->GetDevice() : nullptr;
  if (!device) return true;
  ILogic* logic = device->GetLogic();
  ILogicIDProviding* blocks = logic ? logic->AsLogicIDProviding() : nullptr;
  ILogicProviderID* first = blocks ? blocks->GetLogicProvider(0, 0) : nullptr;
  ILogicProviderID* last = blocks ? blocks->GetLogicProvider(2, 0) : nullptr;
  // Both ends are excluded: with first addresses 100 and 102, the addresses 100, 101 and 102 are
  // refused.
  if (first && last) {
    const std::uint16_t address = source->GetAddress();
    if (address >= first->GetFirstAddress() && address <= last->GetFirstAddress()) return false;
  }
  // A limit of 100 admits the global logic with ID 100 but not 101. The sign is tested first,
  // because -1 cast to unsigned would admit every ID.
  const std::int32_t most = device->GetMaxDeviceGlobalLogics(false);
  return most >= 0 && static_cast<std::uint32_t>(most) >= GetID();
}

// ---- TGlobalLogic

TGlobalLogic::TGlobalLogic(IBlockObject* owner) : TGlobalLogicBase(owner) {
  SetClassInfo(&CLSID_TGlobalLogic);
  std::uint16_t* base = GlobalLogicBaseWord(GetProject());
  // Outside a project the block refers to the object's own noBase_, so it has a base word to point
  // to in either case.
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                              LOGIC_TYPE_GLOBAL_LOGIC, base ? base : &noBase_,
                                              LOGIC_OFFSET_NOT_PLACED);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  TQRBPropertyInfoTypesEx d(L"LogicProvider", providerType,
                            tstor(static_cast<IQRBClass*>(block_.get())), taccReadWrite,
                            &tpresPlain);
  AddProperty(d, PROP_GROUP_FIXED_NAME);
  // Marks the ID as valid; the block stays unplaced until the first real ID.
  SetID(0xFFFF, 0);
}

// Empties the whole table, including the base class's entries, before the block goes; the loop in
// the base destructor then finds nothing left.
TGlobalLogic::~TGlobalLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  block_.reset();
}

// There is a single block, so both arguments are ignored.
ILogicProviderID* TGlobalLogic::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return block_.get();
}

// IDs count from 1 and offsets from 0: ID 1 gives offset 0 and ID 200 gives 199. An unchanged
// offset is not set again.
void TGlobalLogic::FollowID(std::uint32_t id) {
  const auto offset = static_cast<std::uint16_t>(id - 1);
  if (block_ && block_->GetOffset() != offset) block_->SetOffset(offset, true);
}

// The base runs first because it receives the new ID by pointer and can alter it; the block
// follows the final value.
void TGlobalLogic::BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) {
  TGlobalLogicBase::BeforeIDChange(oldID, newID);
  if (newID) FollowID(*newID);
}

// The ID decides the offset, whatever the streamed LogicProvider property contained.
void TGlobalLogic::AfterRead(TBlockFilter* filter) {
  TGlobalLogicBase::AfterRead(filter);
  FollowID(GetID());
}

bool TGlobalLogic::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"Label, Source");
  return true;
}

// Removes the block's logic IDs while the block still exists; the destructor frees it later.
void TGlobalLogic::BeforeDelete() {
  if (block_) block_->RemoveLogicIDs();
  TGlobalLogicBase::BeforeDelete();
}

// The order of the calls is the stored order: ID (JSON only), label, address block, source.
void TGlobalLogic::DoIOObject(TBlockFilter* filter) {
  StreamGlobalObjectID(filter, this);
  // Older files hold the label as a plain string, which is converted here. Writing takes the other
  // branch and stores the label object.
  if (filter->GetDirection() == BF_DIR_READ && filter->IsFileVersionLower(GLOBAL_VERSION_OBJECT_LABEL)) {
    TBVarString<16> old;
    filter->DoIOValue(L"OldLabel", &old);
    SetLabel(old.GetText());
  } else {
    filter->DoIOValue(L"ObjectLabel", GetLabel());
  }
  if (IQRBProperty* provider = GetProperty(L"LogicProvider", false)) filter->DoIOProperty(provider);
  // The source's value is streamed in place through this pointer, so reading overwrites it
  // directly.
  std::uint32_t* value = GetSource()->GetValueRef();
  filter->DoIOUInt32(L"SourceID", value);
  SetID(GetID(), 0);
}

}  // namespace Mpd_ns
