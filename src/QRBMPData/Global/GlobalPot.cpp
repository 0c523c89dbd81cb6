/*
 * Encoders of the whole installation whose pot address follows their own ID. TGlobalPotBase offers
 * the label and source pot as editable properties; TGlobalPot adds one TPotProviderID block that
 * stands on the base word of the project's global data node. FollowID turns the ID into the
 * block's offset and runs after an ID change and after a read, so that ID and address stay
 * together. BeforeDelete takes the block out of the pot IDs before the base class goes on.
 */
#include "QRBMPData/Global/GlobalPot.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The base word of the node's global-pot block; null outside a project.
std::uint16_t* GlobalPotBaseWord(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  IPotProviderID* block = global ? global->GetPotProviderID() : nullptr;
  return block ? block->GetBasePointer() : nullptr;
}

// A pot outside a project passes a null registry in the type's parameters.
ttyp GlobalPotSourceType(TMPObject* owner) {
  IMPProject* project = owner->GetProject();
  const TQRBVarParam params(
      TQRBPropertyData(static_cast<void*>(project ? project->GetValueRegistry(3) : nullptr)),
      TQRBPropertyData(std::wstring(L"Source")));
  return ttyp(L"MP5_POTENTIOMETER", static_cast<IBlockObject*>(owner), params);
}

}  // namespace

IQRBClass* CreateGlobalPotBase(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalPotBase(parent));
}

IQRBClass* CreateGlobalPot(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TGlobalPot(parent));
}

// ---- TGlobalPotBase

TGlobalPotBase::TGlobalPotBase(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, 0, L"TGlobalPotentiometer") {
  SetClassInfo(&CLSID_TGlobalPotBase);
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"SourcePot", GlobalPotSourceType(this), &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// ---- TGlobalPot

TGlobalPot::TGlobalPot(IBlockObject* owner) : TGlobalPotBase(owner) {
  SetClassInfo(&CLSID_TGlobalPot);
  // The block is handed a pointer to the base word, so the word must outlive it; noBase_, a member
  // declared ahead of block_, does so for a pot without a global data node.
  std::uint16_t* base = GlobalPotBaseWord(GetProject());
  block_ = std::make_unique<TPotProviderID>(static_cast<IMPObject*>(this), POT_KIND_GLOBAL,
                                            base ? base : &noBase_, POT_OFFSET_NOT_REGISTERED);
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TPotProviderID, TQRBVarParam());
  TQRBPropertyInfoTypesEx d(L"PotProviderID", providerType,
                            tstor(static_cast<IQRBClass*>(block_.get())), readOnly, &tpresPlain);
  AddProperty(d, PROP_GROUP_FIXED_NAME);
}

// The properties go first because PotProviderID refers to the object in block_, which must still
// exist while they are removed.
TGlobalPot::~TGlobalPot() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  block_.reset();
}

IPotProviderID* TGlobalPot::GetPotProvider() { return block_.get(); }

std::uint8_t TGlobalPot::GetPotKind() { return block_ ? block_->GetType() : POT_KIND_GLOBAL; }

// IDs count from 1 and offsets from 0: ID 5 gives offset 4, so on a base word of 100 the pot
// stands at address 104. The result is cut to 16 bits.
void TGlobalPot::FollowID(std::uint32_t id) {
  if (block_) block_->SetOffset(static_cast<std::uint16_t>(id - 1));
}

void TGlobalPot::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  TGlobalPotBase::AfterIDChange(oldID, newID);
  FollowID(newID);
}

void TGlobalPot::BeforeDelete() {
  if (block_) block_->RemoveFromPotIDs();
  TGlobalPotBase::BeforeDelete();
}

void TGlobalPot::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  StreamGlobalObjectID(values, this);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  // Kept for the stored form; its value means nothing.
  std::uint16_t dummy = 0;
  values->DoIOUInt16(L"Dummy", &dummy);
  if (IQRBProperty* source = GetProperty(L"SourcePot", false)) values->DoIOProperty(source);
  EndIO(values);
  // StreamGlobalObjectID can change the ID during a read, so the offset is derived only once
  // streaming has finished.
  if (filter->GetDirection() == BF_DIR_READ) FollowID(GetID());
}

}  // namespace Mpd_ns
