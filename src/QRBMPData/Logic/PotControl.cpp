/*
 * Keeps the settings of a pot control as named properties, streams them and copies them. The
 * constructor registers the names, and both the streaming and AssignFrom look the values up by the
 * same names, so a renamed property must change in all three places. The second blend setting
 * repeats the names of the first with a "2" at the end, while the pot exists once for both.
 * Construction, reading and copying each end by refreshing the cached values.
 */
#include "QRBMPData/Logic/PotControl.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The block ID of the external pot information behind the values.
constexpr std::uint32_t kPotControlEPIBlock = 2;
// Sets the order of the values in the stream. A name that is not registered is passed over without
// a placeholder.
const wchar_t* const kPotControlValues[] = {
    L"Label",    L"LogicID",  L"PotID",      L"BlendTime",  L"BlendMode",
    L"TargetLevel", L"LogicID2", L"BlendTime2", L"BlendMode2", L"TargetLevel2"};

// Draws on the same register number as PotIDPropertyType but under the type name for blendable
// pots. Without an owner or project the register is null and the type is still built.
ttyp PotControlPotType(IMPObject* owner, const wchar_t* caption) {
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  const TQRBVarParam params(
      TQRBPropertyData(static_cast<void*>(project ? project->GetValueRegistry(3) : nullptr)),
      TQRBPropertyData(std::wstring(caption)));
  return ttyp(L"MP5_POT_BLENDABLE", owner ? owner->AsBO() : nullptr, params);
}

}  // namespace

IQRBClass* CreatePotControl(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TPotControl(parent));
}

TPotControl::TPotControl(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING, L"TPotControl") {
  SetClassInfo(&CLSID_TPotControl, TQRBVarParam());
  SetUniqueNamePrefix(L"PC");
  // The blend mode type takes this object in two roles, as block object and as property manager,
  // so it is converted to each base beforehand.
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Counted in tenths of a second: the initial 50 is 5.0 seconds and the limit of 65535 is 6553.5
  // seconds.
  const ttyp time(VT_UI2, std::uint16_t{50}, std::uint16_t{0}, std::uint16_t{65535});
  const ttyp level(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"LogicID", LogicIDPropertyType(this, L"Start Condition", 2), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"PotID", PotControlPotType(this, L"Control"), tstorValue, taccReadWrite, &tpresPlain},
      {L"BlendTime", time, tstorValue, taccReadWrite, PresSeconds01},
      {L"BlendMode", ttyp(L"MP5_POT_BLENDMODE", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"TargetLevel", level, tstorValue, taccReadWrite, &tpresPlain},
      {L"LogicID2", LogicIDPropertyType(this, L"Start Condition", 2), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"BlendTime2", time, tstorValue, taccReadWrite, PresSeconds01},
      {L"BlendMode2", ttyp(L"MP5_POT_BLENDMODE", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"TargetLevel2", level, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Comes after AddProperties, when the properties to refresh from exist.
  RefreshCachedValues();
}

// Empties the list from the front while this object is still whole, since the blend mode types
// were given pointers to it.
TPotControl::~TPotControl() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TPotControl::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kPotControlValues)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  // Writing and reading part here. The extra block may be left out on writing, so reading looks at
  // the next block ID before it skips anything.
  if (filter->GetDirection() == BF_DIR_WRITE) {
    auto* pot = dynamic_cast<IPotID*>(GetPropertyObject(L"PotID"));
    // Lives on the stack, so it is valid for this one call and must not be kept by anyone.
    TExtPotInfo info(static_cast<IBlockObject*>(this), pot, kPotControlEPIBlock);
    if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
      IBlockObject* block = &info;
      filter->DoIONamedBO(L"&EPI", &block, kPotControlEPIBlock);
    }
    // Writing has changed no value, so there is nothing to refresh.
    return;
  }
  // The external information is the device's; it is never read back.
  if (filter->GetResult() == BF_OK && filter->PeekBlockID() == kPotControlEPIBlock)
    filter->SkipBlock(kPotControlEPIBlock, true);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

// Another kind of object, null or this object itself gives false and changes nothing.
bool TPotControl::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TPotControl*>(source);
  if (!other || other == this) return false;
  CopyIDProperty(this, other, L"LogicID");
  CopyIDProperty(this, other, L"PotID");
  GetLabel()->Assign(other->GetLabel());
  // Two passes: the empty suffix handles "BlendTime", "TargetLevel" and "BlendMode", the second
  // "BlendTime2", "TargetLevel2" and "BlendMode2".
  for (const wchar_t* suffix : {L"", L"2"}) {
    const std::wstring time = std::wstring(L"BlendTime") + suffix;
    const std::wstring level = std::wstring(L"TargetLevel") + suffix;
    const std::wstring mode = std::wstring(L"BlendMode") + suffix;
    // The suffix is empty in the first pass, whose "LogicID" was copied above, so this copies
    // "LogicID2" alone.
    if (*suffix) CopyIDProperty(this, other, (std::wstring(L"LogicID") + suffix).c_str());
    SetPropertyUInt16(time, other->GetPropertyUInt16(time));
    SetPropertyInt8(level, other->GetPropertyInt8(level));
    SetPropertyUInt32(mode, other->GetPropertyUInt32(mode));
  }
  RefreshCachedValues();
  return true;
}

}  // namespace Mpd_ns
