/*
 * Combines a list of source logic IDs with one provided address, and presents label, provider
 * block, bus and two flag bits as properties. The constructor ties the flag properties to bits of
 * flags_, while the bus lives in the property table alone. AssignFrom copies flags_ directly and
 * refreshes the cached values afterwards. Teardown has a fixed order: properties first, then the
 * provider block, then the sources.
 */
#include "QRBMPData/Logic/LogicFct.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kLogicFctProviderType = 6;
const wchar_t* const kLogicFctSourceLabel = L"LF LogicSource";

// Null for a function outside a project. The constructor calls this from its initialiser list,
// which works because the TMPObject base is already built by then.
TBVIVector<TLogicID>::TRegister* LogicFctRegistry(IMPObject* object) {
  IMPProject* project = object->GetProject();
  return project ? project->GetValueRegistry(1) : nullptr;
}

}  // namespace

IQRBClass* CreateLogicFct(IBlockObject* parent, TQRBClassInfo*&) { return new TLogicFct(parent); }

TLogicFct::TLogicFct(IBlockObject* owner)
    : TMPObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING),
      sources_(this, 2, L"LogicSrcID", LogicFctRegistry(this), kLogicFctSourceLabel, 0) {
  SetClassInfo(&CLSID_TLogicFct);
  block_ = std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this), kLogicFctProviderType,
                                              std::uint16_t{1}, std::uint8_t{1}, nullptr);
  SetUniqueNamePrefix(L"LF");
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  // A new function is on bus 1: the bus's type starts there, so that making one records no
  // property change.
  const ttyp bus(VT_UI1, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp bit(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  // The last two entries name a start bit and a width in flags_: bit 6 is LOGICFCT_INTERLOCK_ON
  // (0x40) and bit 7 is LOGICFCT_AND (0x80), so with both set flags_ holds 0xC0.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"ProviderID", providerType, tstor(static_cast<IQRBClass*>(block_.get())), readOnly,
       &tpresPlain},
      {L"InterlockBus", bus, tstorValue, taccReadWrite, &tpresPlain},
      {L"InterlockOn", bit, tstor(&flags_, 6, 1), taccReadWrite, &tpresPlain},
      {L"And", bit, tstor(&flags_, 7, 1), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  flags_ = 0;
  RefreshCachedValues();
}

TLogicFct::~TLogicFct() {
  // The block leaves its lists before the property table that shows it goes.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  block_.reset();
  sources_.ClearWithoutNotify();
}

ILogicProviderID* TLogicFct::GetLogicProvider(std::uint32_t, std::uint8_t) { return block_.get(); }

// The temporary has no owner, registry or project; it only carries the value into the source's
// AssignFrom. False can also mean that the source already held this value.
bool TLogicFct::SetSourceID(std::uint32_t index, std::uint32_t value) {
  TLogicID* source = sources_.At(index);
  if (!source) return false;
  TLogicID wanted(value, 0);
  return source->AssignFrom(static_cast<ILogicID*>(&wanted));
}

void TLogicFct::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : {L"Label", L"ProviderID", L"InterlockBus", L"InterlockOn", L"And"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  // The source list goes through filter itself, after the BeginIO and EndIO pair, and is left out
  // when the filter skips named children.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* sources = &sources_;
    filter->DoIONamedBO(L"&LogicSrcIDs", &sources, 2);
  }
  // Runs after the list, so that IDs just read in carry the label too.
  sources_.LabelLogicIDs(kLogicFctSourceLabel);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

bool TLogicFct::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TLogicFct*>(source);
  if (!other || other == this) return false;
  sources_.CopyValues(other->sources_);
  flags_ = other->flags_;
  SetPropertyUInt8(L"InterlockBus", other->GetPropertyUInt8(L"InterlockBus"));
  GetLabel()->Assign(other->GetLabel());
  // flags_ was written past the property table, so the cached values have to be renewed.
  RefreshCachedValues();
  return true;
}

void TLogicFct::BeforeDelete() {
  // The block drops its logic IDs while the function is still whole, before the base class's
  // delete step.
  block_->RemoveLogicIDs();
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
