/*
 * Implements an output function, its conditions and the helpers that copy ID properties from one
 * model object to another. The function keeps its conditions in a vector and renumbers them after
 * construction, reading and copying, because a condition recognises itself as the default one by
 * its ID 0. A copy runs from the function's AssignFrom or TakeRFromL through CopyConditions into
 * the condition's AssignFrom, and from there to CopyIDProperty. The right-channel variant differs
 * in the label and in the audio sources, which it shifts after the plain copy.
 */
#include "QRBMPData/Logic/OutputFct.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

TAudioIDCreationInfo kOutputFctSignal(OUTPUT_FCT_PROVIDER_TYPE, AUDIOFMT_MONO, 1, false);
// Used both to build the vector and to name its block in DoIOObject, so the two cannot drift
// apart.
constexpr std::uint32_t kOFConditionsChildID = 2;
// Bit 0 of options_, the same bit the "Priority" property is stored in.
constexpr std::uint32_t kOFPriorityBit = 1;

// The order in which a condition's properties pass through the filter, on writing and on reading
// alike.
const wchar_t* const kOFConditionFields[] = {L"Condition", L"Source1", L"Source2", L"Level1",
                                             L"Level2",    L"Pot1",    L"Pot2"};

}  // namespace

// The target's type picks the way to copy: audio ID, then logic ID, then the general Assign. A
// target of the first two kinds whose source is of another kind stays as it is and does not fall
// through to Assign. A property missing on either side changes nothing.
void CopyIDProperty(TMPObject* to, TMPObject* from, const wchar_t* name) {
  IQRBClass* target = to->GetPropertyObject(name);
  IQRBClass* source = from->GetPropertyObject(name);
  if (!target || !source) return;
  if (auto* audio = dynamic_cast<IAudioID*>(target)) {
    if (auto* other = dynamic_cast<IAudioID*>(source)) audio->AssignFrom(other);
    return;
  }
  if (auto* logic = dynamic_cast<TLogicID*>(target)) {
    if (auto* other = dynamic_cast<ILogicID*>(source)) logic->AssignFrom(other);
    return;
  }
  target->Assign(source);
}

// Without an owner or a project the register pointer is null and the type is still built.
ttyp AudioIDPropertyType(IMPObject* owner, const wchar_t* caption, std::int32_t flags) {
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  return ttyp(&CLSID_TAudioID,
              TQRBVarParam(TQRBPropertyData(static_cast<void*>(
                               project ? project->GetValueRegistry(2) : nullptr)),
                           TQRBPropertyData(std::wstring(caption)), TQRBPropertyData(flags)));
}

ttyp PotIDPropertyType(IMPObject* owner, const wchar_t* caption) {
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  const TQRBVarParam params(
      TQRBPropertyData(static_cast<void*>(project ? project->GetValueRegistry(3) : nullptr)),
      TQRBPropertyData(std::wstring(caption)));
  return ttyp(L"MP5_POTENTIOMETER", owner ? owner->AsBO() : nullptr, params);
}

// A mono source, or a stereo one already on sub-channel 1, stays where it is. Null is accepted, so
// callers can pass the result of a dynamic_cast unchecked.
void MoveAudioIDToRightChannel(IAudioID* id) {
  if (id && id->GetFormat() == AUDIOFMT_STEREO && id->GetSubChannel() == 0) id->SetSubChannel(1);
}

// "Out L" gives "Out R"; "Out l", "Out" and an empty label come back unchanged.
std::wstring RightChannelLabel(const std::wstring& left) {
  std::wstring right = left;
  if (!right.empty() && right.back() == L'L') right.back() = L'R';
  return right;
}

IQRBClass* CreateOutputFct(IBlockObject* parent, TQRBClassInfo*&) { return new TOutputFct(parent); }

IQRBClass* CreateOFCondition(IBlockObject* parent, TQRBClassInfo*&) {
  return new TOFCondition(parent);
}

// ---- output function

TOutputFct::TOutputFct(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      TSignalProvidingObject(this, nullptr, 0),
      conditions_(&CLSID_TOFCondition, this, kOFConditionsChildID, L"OFCONDITION", 0) {
  SetClassInfo(&CLSID_TOutputFct);
  SetUniqueNamePrefix(L"OF");
  IBlockObject* self = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Priority", ttyp(L"MP5_OF_PRIO", self, this), tstor(&options_, 0, 1), &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Starts from zero whatever registering the properties has stored in the priority bit.
  options_ = 0;
  // A new function has one condition from the start; the renumbering gives it ID 0 and so makes it
  // the default.
  conditions_.Resize(1);
  conditions_.RecalcIDs(0);
}

// The properties go while the members they store into, such as options_, still exist.
TOutputFct::~TOutputFct() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TOutputFct::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  // Label and options go straight to the filter in a fixed order, not by way of the properties;
  // the child blocks follow outside this block.
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  values->DoIOUInt32(L"Options", &options_);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* conditions = &conditions_;
    filter->DoIONamedBO(L"&OFConditions", &conditions, kOFConditionsChildID);
    IBlockObject* providers = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &providers, AUDIOID_PROVIDERS_CHILD_ID);
  }
  if (filter->GetDirection() == BF_DIR_READ) conditions_.RecalcIDs(0);
}

// The other function must not be this one, since the Clear would empty the source; both callers
// check that first.
void TOutputFct::CopyConditions(TOutputFct* other, bool toRightChannel) {
  conditions_.Clear();
  for (std::uint32_t i = 0; i < other->conditions_.Size(); ++i) {
    auto* from = dynamic_cast<TOFCondition*>(other->conditions_.GetByIndex(i));
    IBlockObject* added = conditions_.InsertNew(-1);
    // Must come before AssignFrom, which asks for the ID: the first copy gets 0 and drops its
    // logic signal, the second gets 1 and keeps it.
    conditions_.RecalcIDs(0);
    auto* to = dynamic_cast<TOFCondition*>(added);
    // The inserted condition stays with its initial values, so the later ones keep their
    // positions.
    if (!from || !to) continue;
    to->AssignFrom(from);
    if (!toRightChannel) continue;
    // After AssignFrom, which would otherwise overwrite the shifted sub-channels with the left
    // ones.
    for (const wchar_t* name : {L"Source1", L"Source2"})
      MoveAudioIDToRightChannel(dynamic_cast<IAudioID*>(to->GetPropertyObject(name)));
  }
}

bool TOutputFct::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TOutputFct*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  // Takes over the priority bit alone; the other bits of options_ and this function's own signal
  // stay.
  SetPropertyUInt32(L"Priority", other->options_ & kOFPriorityBit);
  CopyConditions(other, false);
  return true;
}

void TOutputFct::TakeRFromL(IOutputFct* left) {
  auto* other = dynamic_cast<TOutputFct*>(left);
  if (!other || other == this) return;
  // Recorded before the first change, so that undo returns to the state before the copy.
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(this, L"TakeRFromL", L"", L"");
  SetLabel(RightChannelLabel(other->GetLabel()->GetText()));
  SetPropertyUInt32(L"Priority", other->options_ & kOFPriorityBit);
  CopyConditions(other, true);
}

void TOutputFct::InitAfterInsert() {
  // The signal is created before the audio check, so the function has it even when no device audio
  // is found.
  GetProviderList()->Create(&kOutputFctSignal, 1, GetDevice());
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!audio) return;
  std::int32_t maximum = 0, used = 0;
  bool allowed = false, anyLow = false;
  audio->GetOutputFctBudget(maximum, used, allowed, anyLow);
  // A high-priority function counts two units: as a low one it fits a budget it would
  // overflow by one.
  if (allowed && anyLow && used - maximum == 1) SetPropertyUInt32(L"Priority", 1);
}

void TOutputFct::BeforeDelete() {
  GetProviderList()->ClearProviders();
  TMPObject::BeforeDelete();
}

// ---- condition

TOFCondition::TOFCondition(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TOFCondition") {
  SetClassInfo(&CLSID_TOFCondition);
  SetUniqueNamePrefix(L"OFCONDITION");
  // Both levels share this type: the full range of a signed byte, starting at 0.
  const ttyp level(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  // The names must match kOFConditionFields, because DoIOObject looks them up there and passes
  // over one it does not find.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Condition", LogicIDPropertyType(this, L"Condition", 2), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Source1", AudioIDPropertyType(this, L"Source1", 255), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Source2", AudioIDPropertyType(this, L"Source2", 255), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Level1", level, tstorValue, taccReadWrite, &tpresPlain},
      {L"Level2", level, tstorValue, taccReadWrite, &tpresPlain},
      {L"Pot1", PotIDPropertyType(this, L"Pot1"), tstorValue, taccReadWrite, &tpresPlain},
      {L"Pot2", PotIDPropertyType(this, L"Pot2"), tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TOFCondition::~TOFCondition() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TOFCondition::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kOFConditionFields)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
}

// The parent is the vector and its parent the function; null when either is missing or the owner
// is of another kind.
IOutputFct* TOFCondition::GetOutputFct() {
  IBlockObject* list = GetParent();
  IBlockObject* owner = list ? list->GetParent() : nullptr;
  return dynamic_cast<IOutputFct*>(owner);
}

bool TOFCondition::AcceptsLogicSource(ILogicID* reference, ILogicID* source) {
  // Refused here before the base class is asked; conditions with other IDs follow its rules.
  if (GetID() == 0) return false;
  return TMPXMLObject::AcceptsLogicSource(reference, source);
}

std::wstring TOFCondition::GetTypeName() {
  IOutputFct* function = GetOutputFct();
  return function ? function->AsMPO()->GetTypeName() : L"OFCond";
}

std::wstring TOFCondition::GetDescription(int flags) {
  IOutputFct* function = GetOutputFct();
  if (!function) return L"unknown OF";
  // Counted from 1 for display: ID 0 reads " Cond 1", ID 2 reads " Cond 3".
  return function->AsMPO()->GetDescription(flags) +
         Platform::FormatW(L" Cond %d", static_cast<int>(GetID() + 1));
}

bool TOFCondition::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TOFCondition*>(source);
  if (!other || other == this) return false;
  for (const wchar_t* name : {L"Condition", L"Source1", L"Source2", L"Pot1", L"Pot2"})
    CopyIDProperty(this, other, name);
  // After the loop, because the copy has just brought in the other condition's logic signal.
  // Sources, pots and levels stay copied for the default condition too.
  if (GetID() == 0)
    if (TLogicID* condition = GetLogicIDProperty(this, L"Condition")) condition->SetValue(0);
  SetPropertyInt8(L"Level1", other->GetPropertyInt8(L"Level1"));
  SetPropertyInt8(L"Level2", other->GetPropertyInt8(L"Level2"));
  return true;
}

}  // namespace Mpd_ns
