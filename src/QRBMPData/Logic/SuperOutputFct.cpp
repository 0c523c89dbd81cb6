/*
 * Implements a three-level tree: a function owns a list of inputs, each input is a list of
 * sources, and each source holds its values as properties. IDs follow list positions from 0, so
 * code that fills a list renumbers it, and the source with ID 0 is treated as the default one.
 * Copying runs down the same tree, level by level. Making a right channel is such a copy followed
 * by a shift of every copied audio source. The function's own audio signal is created on insertion
 * and cleared before deletion.
 */
#include "QRBMPData/Logic/SuperOutputFct.h"

#include <algorithm>
#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

TAudioIDCreationInfo kSuperOutputFctSignal(SUPER_OUTPUT_FCT_PROVIDER_TYPE, AUDIOFMT_MONO, 1,
                                           false);
// The constructor gives the inputs list this child ID and DoIOObject names the list with the same
// one, so the two uses must stay equal.
constexpr std::uint32_t kSOFInputsChildID = 2;
// A hostile or mistyped constant must not make a function of millions of inputs.
constexpr std::int32_t kSOFMaxInputs = 256;

// This is the order in which DoIOObject passes the values to the filter. It differs from the
// registration order in the constructor, where ConditionID comes first, so changing either list
// does not change the other.
const wchar_t* const kSOFSourceFields[] = {L"SourceID", L"Level", L"PotID", L"ConditionID"};

// Sources and inputs keep the order of their list; their IDs follow it from 0.
void RenumberSOFSources(IBOBaseVector* inputs) {
  // Only the sources inside each input are numbered here; the caller numbers the inputs
  // themselves.
  for (std::uint32_t i = 0; i < inputs->Size(); ++i)
    if (auto* input = dynamic_cast<TSOFSources*>(inputs->GetByIndex(i))) input->RecalcIDs(0);
}

// Changes the audio IDs in place, so the sources must already be copied into the input. On an
// empty input it does nothing.
void MoveSOFInputToRightChannel(TSOFSources* input) {
  for (std::uint32_t j = 0; j < input->Size(); ++j)
    if (auto* source = dynamic_cast<TSOFSource*>(input->GetByIndex(j)))
      MoveAudioIDToRightChannel(dynamic_cast<IAudioID*>(source->GetPropertyObject(L"SourceID")));
}

}  // namespace

IQRBClass* CreateSuperOutputFct(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSuperOutputFct(parent);
}

IQRBClass* CreateSOFInputs(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSOFInputs(parent, 0, L"INPUT", BO_OPT_UNIQUE_NAMING);
}

IQRBClass* CreateSOFSources(IBlockObject* parent, TQRBClassInfo*&) {
  return new TSOFSources(parent, 0, L"SOURCE", BO_OPT_UNIQUE_NAMING);
}

IQRBClass* CreateSOFSource(IBlockObject* parent, TQRBClassInfo*&) { return new TSOFSource(parent); }

// ---- inputs list and input

TSOFInputs::TSOFInputs(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                       std::uint16_t options)
    : TMPObjectVec(&CLSID_TSOFSources, parent, id, elemName, options) {
  SetClassInfo(&CLSID_TSOFInputs);
}

TSOFSources::TSOFSources(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                         std::uint16_t options)
    : TMPObjectVec(&CLSID_TSOFSource, parent, id, elemName, options) {
  SetClassInfo(&CLSID_TSOFSources);
  SetUniqueNamePrefix(L"INPUT");
}

std::wstring TSOFSources::GetName() {
  // IDs count from 0 and captions from 1, so the input with ID 0 reads "Input 1".
  return Platform::FormatW(L"Input %d", static_cast<int>(GetID() + 1));
}

bool TSOFSources::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSOFSources*>(source);
  if (!other || other == this) return false;
  // The type check comes first, so a wrong source leaves the list untouched. Clearing also drops a
  // default source that an earlier ID change has put in; otherwise the copies would be added to
  // it.
  Clear();
  for (std::uint32_t j = 0; j < other->Size(); ++j) {
    IBlockObject* added = InsertNew(-1);
    // Numbering before the copy means that a source already has its final ID when its values
    // arrive: the third one is 2 by then. AcceptsLogicSource decides by that ID.
    RecalcIDs(0);
    auto* to = dynamic_cast<TSOFSource*>(added);
    auto* from = dynamic_cast<TSOFSource*>(other->GetByIndex(j));
    if (to && from) to->AssignFrom(from);
  }
  return true;
}

void TSOFSources::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  TMPObjectVec::AfterIDChange(oldID, newID);
  // The default source is made here and not in the constructor. The size check keeps a later ID
  // change from adding another one to a filled input.
  if (Size() == 0) InsertNew(-1);
  RecalcIDs(0);
}

// ---- source

TSOFSource::TSOFSource(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TSOFCondition") {
  SetClassInfo(&CLSID_TSOFSource);
  SetUniqueNamePrefix(L"SOFSOURCE");
  // The property is signed although its storage, level_, is an unsigned byte: SOF_LEVEL_OFF, -101,
  // lies there as 155. Read the level through the property, as GetLevelText does, to get the sign
  // back.
  const ttyp level(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  TQRBPropertyInfoTypesEx d[] = {
      {L"ConditionID", LogicIDPropertyType(this, L"Condition", 2), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"SourceID", AudioIDPropertyType(this, L"Source", 255), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"Level", level, tstor(&level_, 0, 8), taccReadWrite, &tpresPlain},
      {L"PotID", PotIDPropertyType(this, L"PotID"), tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  level_ = 0;
}

// Level is bound to level_, so the properties are removed while that member still exists.
TSOFSource::~TSOFSource() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TSOFSource::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kSOFSourceFields)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
}

// Climbs from the source to its input, then to the inputs list, then to the function. A missing
// parent at any step gives null, as does an owner of another type, so callers have to check the
// result.
ISuperOutputFct* TSOFSource::GetSuperOutputFct() {
  IBlockObject* input = GetParent();
  IBlockObject* inputs = input ? input->GetParent() : nullptr;
  IBlockObject* owner = inputs ? inputs->GetParent() : nullptr;
  return dynamic_cast<ISuperOutputFct*>(owner);
}

// The ID alone marks the default source, so a source that is renumbered to 0 refuses logic sources
// from then on.
bool TSOFSource::AcceptsLogicSource(ILogicID* reference, ILogicID* source) {
  if (GetID() == 0) return false;
  return TMPXMLObject::AcceptsLogicSource(reference, source);
}

std::wstring TSOFSource::GetTypeName() {
  ISuperOutputFct* function = GetSuperOutputFct();
  return function ? function->AsMPO()->GetTypeName() : L"OFCond";
}

// The cast to the concrete class is needed because GetDescriptionOf is not part of
// ISuperOutputFct.
std::wstring TSOFSource::GetDescription(int) {
  auto* function = dynamic_cast<TSuperOutputFct*>(GetSuperOutputFct());
  return function ? function->GetDescriptionOf(this) : L"unknown SOF";
}

bool TSOFSource::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSOFSource*>(source);
  if (!other || other == this) return false;
  TLogicID* condition = GetLogicIDProperty(this, L"ConditionID");
  TLogicID* theirs = GetLogicIDProperty(other, L"ConditionID");
  // Each reference is copied only if both sides have its object; a missing one is passed over and
  // the rest still go across.
  if (condition && theirs) condition->AssignFrom(static_cast<ILogicID*>(theirs));
  auto* audio = dynamic_cast<IAudioID*>(GetPropertyObject(L"SourceID"));
  auto* theirAudio = dynamic_cast<IAudioID*>(other->GetPropertyObject(L"SourceID"));
  if (audio && theirAudio) audio->AssignFrom(theirAudio);
  IQRBClass* pot = GetPropertyObject(L"PotID");
  IQRBClass* theirPot = other->GetPropertyObject(L"PotID");
  if (pot && theirPot) pot->Assign(theirPot);
  SetPropertyInt8(L"Level", other->GetPropertyInt8(L"Level"));
  return true;
}

// A level of -6 gives "-6 dB" and -101 gives "Off". The pot's text is added in either case, so a
// source that is off can still show its pot.
std::wstring TSOFSource::GetLevelText() {
  const std::int8_t level = GetPropertyInt8(L"Level");
  std::wstring text = level == SOF_LEVEL_OFF ? std::wstring(L"Off")
                                             : Platform::FormatW(L"%d dB", static_cast<int>(level));
  auto* pot = dynamic_cast<TPotID*>(GetPropertyObject(L"PotID"));
  if (pot && pot->IsAssigned()) text += L" + " + pot->GetEditText();
  return text;
}

// ---- super output function

TSuperOutputFct::TSuperOutputFct(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      TSignalProvidingObject(this, nullptr, 0),
      inputs_(this, kSOFInputsChildID, L"Input", BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TSuperOutputFct);
  SetUniqueNamePrefix(L"SOF");
  // The clamp bounds the number of inputs before anything is allocated: a constant of 300 gives
  // 256 inputs, and a negative one gives none instead of turning into a huge unsigned size.
  const std::int32_t count =
      std::clamp<std::int32_t>(GetConst(L"RESOURCE.SOF_INPUTS_DIVIDER"), 0, kSOFMaxInputs);
  inputs_.Resize(static_cast<std::uint32_t>(count));
  inputs_.RecalcIDs(0);
}

TSuperOutputFct::~TSuperOutputFct() = default;

void TSuperOutputFct::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt8(L"Options", &options_);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* inputs = &inputs_;
    filter->DoIONamedBO(L"&Inputs", &inputs, kSOFInputsChildID);
    IBlockObject* providers = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &providers, AUDIOID_PROVIDERS_CHILD_ID);
  }
  // Positions win over the IDs that came with the data. This also runs when the children were
  // skipped, and then it numbers the lists already present.
  if (filter->GetDirection() == BF_DIR_READ) {
    inputs_.RecalcIDs(0);
    RenumberSOFSources(&inputs_);
  }
}

bool TSuperOutputFct::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSuperOutputFct*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  inputs_.Clear();
  for (std::uint32_t i = 0; i < other->inputs_.Size(); ++i) {
    auto* from = dynamic_cast<TSOFSources*>(other->inputs_.GetByIndex(i));
    auto* to = dynamic_cast<TSOFSources*>(inputs_.InsertNew(-1));
    if (!from || !to) continue;
    // The source's ID is taken over as it is, not recounted. It is set before the contents are
    // copied, because an ID change may add a default source, which the copy then clears away.
    to->SetID(from->GetID(), 0);
    to->AssignFrom(from);
  }
  return true;
}

void TSuperOutputFct::TakeRFromL(ISuperOutputFct* left) {
  auto* other = dynamic_cast<TSuperOutputFct*>(left);
  if (!other || other == this) return;
  // The state is saved before the first change, so that undo brings back the old label and inputs.
  // Without an undo manager the change is made all the same.
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(this, L"TakeRFromL", L"", L"");
  SetLabel(RightChannelLabel(other->GetLabel()->GetText()));
  inputs_.Clear();
  for (std::uint32_t i = 0; i < other->inputs_.Size(); ++i) {
    auto* from = dynamic_cast<TSOFSources*>(other->inputs_.GetByIndex(i));
    auto* to = dynamic_cast<TSOFSources*>(inputs_.InsertNew(-1));
    if (!to) continue;
    if (from) to->AssignFrom(from);
    // The order matters: the left sources are copied first, then the inputs are numbered, and only
    // then are the copied audio IDs moved to the right channel. The left function itself is not
    // altered.
    inputs_.RecalcIDs(0);
    MoveSOFInputToRightChannel(to);
  }
}

// The signal is created for the device that the function belongs to at this moment, so this has to
// run after the function has its place there.
void TSuperOutputFct::InitAfterInsert() {
  GetProviderList()->Create(&kSuperOutputFctSignal, 1, GetDevice());
}

void TSuperOutputFct::BeforeDelete() {
  GetProviderList()->ClearProviders();
  TMPObject::BeforeDelete();
}

// Searches by identity and counts by position, not by ID: the first source of the second input
// ends in ".Input 2 - Source 1". A null part skips the loop and gets the base description, as does
// a part that belongs to another function.
std::wstring TSuperOutputFct::GetDescriptionOf(IBlockObject* part) {
  for (std::uint32_t i = 0; part && i < inputs_.Size(); ++i) {
    auto* input = dynamic_cast<TSOFSources*>(inputs_.GetByIndex(i));
    if (!input) continue;
    if (static_cast<IBlockObject*>(input) == part)
      return Platform::FormatW(L"%s.Input %d", GetLabel()->GetText().c_str(),
                               static_cast<int>(i + 1));
    for (std::uint32_t j = 0; j < input->Size(); ++j)
      if (input->GetByIndex(j) == part)
        return Platform::FormatW(L"%s.Input %d - Source %d", GetName().c_str(),
                                 static_cast<int>(i + 1), static_cast<int>(j + 1));
  }
  return TMPObject::GetDescription(0);
}

}  // namespace Mpd_ns
