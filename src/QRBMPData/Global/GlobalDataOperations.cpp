// The operations of the global data node on its lists: find or create, deletability and delete
// of global logics, pots and labels, the default snapshot type, the automation global logics,
// subscriber numbers and the import of global logics.
#include <algorithm>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Global/GlobalPot.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/Logic/GlobalLabelIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Finds, creates, deletes and imports the numbered objects in the global data node's lists. The
// getters for logics, pots and labels create a missing number, so a caller that only wants to look
// must search the vector instead. Each delete first asks its matching check and then records an
// undo step before it touches the vector. The checks read labels, sources, references and object
// tags, partly through the helpers below. The remaining methods fill in default entries, hand out
// subscriber numbers and answer what a device is used for.
bool GlobalOpsLabelEmpty(IMPObject* object) {
  return object->GetLabel()->GetText().empty();
}

// The text of a named text property; empty when the object has none.
std::wstring GlobalOpsPropertyText(IMPObject* object, const wchar_t* name) {
  IQRBPropertyManager* properties = object->AsPM();
  if (!properties || !properties->HasProperty(name, false)) return {};
  return properties->GetPropertyText(name, nullptr, std::wstring());
}

bool GlobalOpsPotAssigned(IMPObject* object) {
  // A property object that is null or of another class leaves pot null, which counts as not
  // assigned.
  auto* pot = dynamic_cast<IPotID*>(object->AsPM()->GetPropertyObject(L"SourcePot"));
  return pot && pot->IsAssigned();
}

// True when the named reference points at something, even if its target cannot be resolved at the
// moment. A reference that resolves counts at once; otherwise the bare ID decides.
bool GlobalOpsReferenceSet(IMPObject* object, const wchar_t* name) {
  auto* reference = dynamic_cast<IItemIDRefBase*>(object->AsPM()->GetPropertyObject(name));
  if (!reference || !reference->IsSet()) return false;
  if (reference->GetProvider(nullptr)) return true;
  // Only a number of the schema's range names an object; none, the reset value and the
  // undefined default name nothing.
  IQRBItemIDDef* definition = reference->GetDefinition();
  TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
  const std::uint32_t id = reference->GetID();
  if (!schema) return id != 0;
  // With a schema range of 1 to 100 and a noneID of 0, for example, an unresolved 100 still counts
  // as set, while 0 and 101 do not.
  return id != schema->noneID && id >= schema->lowestID && id <= schema->highestID;
}

}  // namespace

// The find-or-create and delete methods call this before they change the vector, so that the step
// is taken from the list as it was. Outside a project, or without an undo manager, the change goes
// ahead unrecorded.
void TGlobalData::SaveVectorUndo(IBlockObject* vector, const wchar_t* caption) {
  if (!GetProject()) return;
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(vector, caption, L"", L"");
}

ILogicProviderID* TGlobalData::GetLogicProviderID() { return logicProvider_; }

IPotProviderID* TGlobalData::GetPotProviderID() { return potProvider_; }

// A plain lookup: unlike the getters for logics, pots and labels, it makes nothing when the ID is
// not there.
IBlockObject* TGlobalData::GetGlobalResource(std::uint32_t id) {
  return globalResources_.TBOBaseVector::GetByID(id);
}

// ---- find or create

IGlobalLogic* TGlobalData::GetGlobalLogic(std::uint32_t number) {
  // The qualified call uses the base vector's lookup by ID directly, bypassing any override in the
  // derived vector.
  if (auto* found = dynamic_cast<IGlobalLogic*>(globalLogics_.TBOBaseVector::GetByID(number)))
    return found;
  SaveVectorUndo(&globalLogics_, L"Add Global Logic");
  IMPObject* made = globalLogics_.InsertNewObject(-1);
  if (!made) return nullptr;
  // The object is inserted at -1 and only then gets its number, so the list has to be sorted after
  // this line, not before it.
  made->AsBO()->SetID(number, 0);
  globalLogics_.Sort(1);
  return dynamic_cast<IGlobalLogic*>(made);
}

IEncoder* TGlobalData::GetGlobalPot(std::uint32_t number) {
  IBlockObject* found = globalPots_.TBOBaseVector::GetByID(number);
  if (!found) {
    SaveVectorUndo(&globalPots_, L"Add Global Potentiometer");
    IMPObject* made = globalPots_.InsertNewObject(-1);
    found = made ? made->AsBO() : nullptr;
  }
  if (!found) return nullptr;
  // Runs for a found pot as well, where it sets the number the pot already has; only a new pot
  // really changes here. The list is not sorted afterwards, unlike the global logics.
  found->SetID(number, 0);
  return dynamic_cast<IEncoder*>(found);
}

IGlobalLabel* TGlobalData::GetGlobalLabel(std::uint32_t number) {
  IBlockObject* found = globalLabels_.TBOBaseVector::GetByID(number);
  if (!found) {
    SaveVectorUndo(&globalLabels_, L"Add Global Label");
    IMPObject* made = globalLabels_.InsertNewObject(-1);
    found = made ? made->AsBO() : nullptr;
  }
  if (!found) return nullptr;
  found->SetID(number, 0);
  return dynamic_cast<IGlobalLabel*>(found);
}

// ---- deletability and delete

bool TGlobalData::CanDeleteGlobalLogic(std::uint32_t number) {
  // An unknown number answers false, the same as a logic still in use, so false does not tell a
  // caller that the logic exists. To be deletable a logic needs an empty label, no assigned source
  // and no object tag.
  auto* logic = dynamic_cast<TGlobalLogic*>(globalLogics_.TBOBaseVector::GetByID(number));
  if (!logic || !GlobalOpsLabelEmpty(logic)) return false;
  if (logic->GetSource() && logic->GetSource()->IsAssigned()) return false;
  return !logic->HasObjectTag();
}

bool TGlobalData::CanDeleteGlobalPot(std::uint32_t number) {
  auto* pot = dynamic_cast<TGlobalPot*>(globalPots_.TBOBaseVector::GetByID(number));
  if (!pot || !GlobalOpsLabelEmpty(pot)) return false;
  if (GlobalOpsPotAssigned(pot)) return false;
  return !pot->HasObjectTag();
}

bool TGlobalData::CanDeleteGlobalLabel(std::uint32_t number) {
  auto* label = dynamic_cast<TMPObject*>(globalLabels_.TBOBaseVector::GetByID(number));
  if (!label || !GlobalOpsLabelEmpty(label)) return false;
  // A label has no source to test; its master device, value and name must all be unset instead. An
  // object lacking the "Value" or "Name" property passes that test, because its text reads as
  // empty.
  if (GlobalOpsReferenceSet(label, L"MasterDevice")) return false;
  if (!GlobalOpsPropertyText(label, L"Value").empty()) return false;
  if (!GlobalOpsPropertyText(label, L"Name").empty()) return false;
  return !label->HasObjectTag();
}

bool TGlobalData::DeleteGlobalLogic(std::uint32_t number) {
  // The check also proves that the number exists, so no empty undo step is recorded and the lookup
  // below finds an object.
  if (!CanDeleteGlobalLogic(number)) return false;
  SaveVectorUndo(&globalLogics_, L"Delete Global Logic");
  globalLogics_.DeleteObject(globalLogics_.TBOBaseVector::GetByID(number));
  return true;
}

bool TGlobalData::DeleteGlobalPot(std::uint32_t number) {
  if (!CanDeleteGlobalPot(number)) return false;
  SaveVectorUndo(&globalPots_, L"Delete Global Pot");
  globalPots_.DeleteObject(globalPots_.TBOBaseVector::GetByID(number));
  return true;
}

bool TGlobalData::DeleteGlobalLabel(std::uint32_t number) {
  if (!CanDeleteGlobalLabel(number)) return false;
  SaveVectorUndo(&globalLabels_, L"Delete Global Label");
  globalLabels_.DeleteObject(globalLabels_.TBOBaseVector::GetByID(number));
  return true;
}

// ---- defaults

void TGlobalData::InitSnapshotTypes() {
  // A list with any entry is left alone, so repeated calls add the default type at most once.
  if (snapshotTypes_.Size() != 0) return;
  // Without the snapshot type's class there is nothing to make, and no step to record.
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (!broker || !broker->IsRegistered(&CLSID_TSnapshotType)) return;
  SaveVectorUndo(&snapshotTypes_, L"Init SnapshotTypes");
  IMPObject* made = snapshotTypes_.InsertNewObject(-1);
  if (auto* type = made ? dynamic_cast<TMPObject*>(made->AsBO()) : nullptr)
    type->SetLabel(L"(default)");
}

void TGlobalData::InitAutomationGlobalLogics() {
  const std::int32_t count = GetConst(L"AUTOMATION_GLOBALLOGIC_RANGE");
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  const std::wstring text = database ? database->GetText(L"STR_PLAYOUTSYSTEM") : std::wstring();
  // GetGlobalLogic creates the numbers that are missing, so this loop both fills the range and
  // names it. A count of zero or less does nothing.
  for (std::int32_t i = 1; i <= count; ++i) {
    IGlobalLogic* logic = GetGlobalLogic(static_cast<std::uint32_t>(i));
    auto* object = logic ? dynamic_cast<TMPObject*>(logic->AsMPO()->AsBO()) : nullptr;
    // Only empty labels are filled, which keeps user texts and makes a second run harmless to
    // them. With the text "Playout", logic 3 becomes "Playout 3"; without a database the text is
    // empty and the label is a space and the number.
    if (object && GlobalOpsLabelEmpty(object))
      object->SetLabel(Platform::FormatW(L"%s %d", text.c_str(), static_cast<int>(i)));
  }
}

void TGlobalData::RehomeSubscribers(bool keepAddresses) {
  for (std::uint32_t i = 0; i < globalResources_.Size(); ++i)
    if (auto* resource = dynamic_cast<TGlobalResource*>(globalResources_.GetByIndex(i)))
      resource->RehomeSubscribers(keepAddresses);
}

// ---- subscriber numbers

std::uint32_t TGlobalData::GetFreeSubscriberID(std::uint32_t lowest, std::uint32_t highest) {
  // Without global resources the answer is 0, which differs from the 0xFFFFFFFF returned when the
  // range has no free number.
  if (globalResources_.Size() == 0) return 0;
  std::vector<std::uint32_t> used;
  // Starts at lowest, so numbers below the range never pull it down; numbers above the range do
  // raise it and so lead to the gap search.
  std::uint32_t top = lowest;
  for (std::uint32_t i = 0; i < globalResources_.Size(); ++i) {
    auto* resource = dynamic_cast<IGlobalResource*>(globalResources_.GetByIndex(i));
    IBOBaseVector* subscribers = resource ? resource->GetSubscribers() : nullptr;
    for (std::uint32_t k = 0; subscribers && k < subscribers->Size(); ++k) {
      IBlockObject* subscriber = subscribers->GetByIndex(k);
      if (!subscriber) continue;
      used.push_back(subscriber->GetID());
      top = std::max(top, subscriber->GetID());
    }
  }
  // Going on after the highest number is preferred to filling gaps: for the range 1 to 100 with 3
  // and 7 used, the answer is 8 although 1 is free.
  if (lowest < top && top < highest) return top + 1;
  // From here on top is either still lowest or has reached highest. An inverted range is turned
  // away first, because the unsigned subtraction below would wrap.
  if (highest < lowest) return 0xFFFFFFFF;
  // With n numbers used, the lowest free one lies within the first n + 1 of the range.
  const std::uint64_t span =
      std::min<std::uint64_t>(std::uint64_t{highest} - lowest + 1, used.size() + 1);
  // For the range 1 to 5 with 1, 2 and 5 used, span is min(5, 4) = 4; 1 and 2 are marked, 5 lies
  // outside the span, and 3 is returned.
  std::vector<bool> taken(static_cast<std::size_t>(span), false);
  for (std::uint32_t id : used)
    if (id >= lowest && std::uint64_t{id} - lowest < span) taken[id - lowest] = true;
  for (std::uint64_t i = 0; i < span; ++i)
    if (!taken[static_cast<std::size_t>(i)]) return static_cast<std::uint32_t>(lowest + i);
  return 0xFFFFFFFF;
}

// ---- import

void TGlobalData::ImportGlobalLogics(IGlobalData* other, std::wstring& text) {
  IBOBaseVector* theirs = other ? other->GetGlobalLogics() : nullptr;
  // Importing a node into itself, or from one without a list, ends here and also skips the
  // talkback import at the bottom.
  if (!theirs || theirs == &globalLogics_) return;
  for (std::uint32_t i = 0; i < theirs->Size(); ++i) {
    auto* source = dynamic_cast<TGlobalLogic*>(theirs->GetByIndex(i));
    if (!source) continue;
    const std::uint32_t number = source->GetID();
    // A number that exists on both sides keeps this project's logic. A differing label or source
    // value only adds a line to the text for the user.
    if (auto* mine = dynamic_cast<TGlobalLogic*>(globalLogics_.TBOBaseVector::GetByID(number))) {
      const bool match = mine->GetLabel()->GetText() == source->GetLabel()->GetText() &&
                         mine->GetSource()->GetValue() == source->GetSource()->GetValue();
      if (!match)
        text += Platform::FormatW(L"Global Logic GL %d: Existent and imported data don't match.\n",
                                  static_cast<int>(number));
      continue;
    }
    IMPObject* made = globalLogics_.InsertNewObject(-1);
    if (!made) continue;
    made->AsBO()->CopyFrom(source, nullptr);
    // Set after the copy, so that the logic ends up with the source's number whatever CopyFrom
    // does with the ID.
    made->AsBO()->SetID(number, 0);
  }
  ITalkbackSystem* talkback = GetTalkbackSystem();
  if (talkback && other->GetTalkbackSystem()) talkback->Import(other->GetTalkbackSystem(), text);
}

// ---- what the device model asks

bool TGlobalData::IsResourceMaster(IBaseDevice* device) {
  // Without this test a null device would match any resource whose master is null.
  if (!device) return false;
  for (std::uint32_t i = 0; i < globalResources_.Size(); ++i)
    if (auto* resource = dynamic_cast<IGlobalResource*>(globalResources_.GetByIndex(i)))
      if (resource->GetMaster() == device) return true;
  return false;
}

std::uint32_t TGlobalData::GetHighestGlobalLogicID(IBaseDevice* device) {
  if (!device) return 0;
  std::uint32_t highest = 0;
  for (std::uint32_t i = 0; i < globalLogics_.Size(); ++i) {
    auto* logic = dynamic_cast<TGlobalLogic*>(globalLogics_.GetByIndex(i));
    TLogicID* source = logic ? logic->GetSource() : nullptr;
    // Only assigned sources count. If logics 4 and 9 take their source from the device and 12 from
    // another one, the answer is 9; with no match it stays 0.
    if (source && source->IsAssigned() && source->GetDevice() == device)
      highest = std::max(highest, logic->GetID());
  }
  return highest;
}

}  // namespace Mpd_ns
