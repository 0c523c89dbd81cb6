/*
 * Carries at most one virtual key, numbered 1, together with its trigger logic, mixer, access
 * group and a logic block of one address. Insertion refuses a second key and a read cuts the list
 * down to one, which is why the other methods can simply look up key 1. Insertion and deletion
 * save the key list to the undo recorder before they change it, so an undo finds the earlier
 * state. Storing handles the carrier's own values first, then the keys as a named child.
 */
#include "QRBMPData/Panel/VirtualKeysCarrier.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateVirtualKeysCarrier(IBlockObject* parent, TQRBClassInfo*&) {
  return new TVirtualKeysCarrier(parent);
}

TVirtualKeysCarrier::TVirtualKeysCarrier(IBlockObject* owner)
    : TKeyCarrier(owner, 0, L"TVirtualKeysCarrier", 2) {
  SetClassInfo(&CLSID_TVirtualKeysCarrier);
  UpdateKeysProvider();
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // MixerID and KeysProviderID are stored in the carrier's own members, so setting or reading them
  // changes those members directly. The other two keep their values in the property.
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID", ttyp(L"MP5_MIXER", self, manager), tstor(&mixerID_, 0, 8), taccReadWrite,
       &tpresPlain},
      {L"TriggerLogicID", LogicIDPropertyType(this, L"Trigger Logic", 2), tstorValue,
       taccReadWrite, &tpresPlain},
      {L"AccessGroup", ttyp(L"MP5_ACCESS_GROUP", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"KeysProviderID", ttyp(&CLSID_TLogicProviderID, TQRBVarParam()),
       tstor(static_cast<IQRBClass*>(keysProviderID_.get())), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // A new property writes its type's default into its place: a new carrier belongs to no mixer.
  mixerID_ = VMIXER_NONE;
  SetUniqueNamePrefix(L"VIRTUALKEY");
}

TVirtualKeysCarrier::~TVirtualKeysCarrier() = default;

// Both arguments are ignored, since the carrier has a single block for its key.
ILogicProviderID* TVirtualKeysCarrier::GetLogicProvider(std::uint32_t, std::uint8_t) {
  return keysProviderID_.get();
}

// Runs at construction and after the values pass through DoIOObject, so the block is set back to
// one address whatever a read brought in.
void TVirtualKeysCarrier::UpdateKeysProvider() {
  if (keysProviderID_) keysProviderID_->SetLength(1, true, false);
}

IKey* TVirtualKeysCarrier::GetKeyByID(std::uint32_t number) {
  IBlockObject* key = static_cast<IBOBaseVector&>(keys_).GetByID(number);
  return key ? dynamic_cast<IKey*>(key) : nullptr;
}

IKey* TVirtualKeysCarrier::GetKeyByIndex(std::uint32_t index) {
  return index < keys_.Size() ? dynamic_cast<IKey*>(keys_.GetByIndex(index)) : nullptr;
}

// The number matters for the lookup alone. Asking an empty carrier for key 2 inserts key 1 and
// returns it; asking for key 2 when key 1 exists returns null, because InsertKey refuses a second
// key.
IKey* TVirtualKeysCarrier::GetOrInsertKey(std::uint32_t number, bool) {
  if (IKey* key = GetKeyByID(number)) return key;
  return InsertKey();
}

IKey* TVirtualKeysCarrier::InsertKey() {
  if (keys_.Size() != 0) return nullptr;
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(&keys_, L"Insert VKey", L"", L"");
  auto* key = dynamic_cast<TKey*>(keys_.InsertNew(-1));
  if (!key) return nullptr;
  key->SetID(1, 0);
  // The key's signal is placed at once, at offset 0 of the carrier's keys block, as a read
  // places it.
  key->SetLogicAddress(1);
  return key;
}

// The key is found again by its ID in this carrier's list, so pass a key that belongs to this
// carrier. On success the caller's pointer is cleared, as the object behind it is gone; on false
// it is left alone.
bool TVirtualKeysCarrier::DeleteKey(IKey*& key) {
  IBlockObject* object = key && key->AsMPO() ? key->AsMPO()->AsBO() : nullptr;
  if (!object || !IBlockObject::IsBlockObject(object, "QRBMPData/VirtualKeys:138")) return false;
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(&keys_, L"Delete VKey", L"", L"");
  if (IBlockObject* own = static_cast<IBOBaseVector&>(keys_).GetByID(object->GetID()))
    keys_.DeleteObject(own);
  key = nullptr;
  return true;
}

bool TVirtualKeysCarrier::DeleteOnlyKey() {
  IKey* key = GetKeyByID(1);
  return key && DeleteKey(key);
}

// Function 0 is allowed for every number but 0, even if no such key exists. Any other function
// needs the key: with key 1 alone, number 2 and function 5 give false.
bool TVirtualKeysCarrier::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  if (number == 0) return false;
  if (function == 0) return true;
  IKey* key = GetKeyByID(number);
  return key && key->IsFunctionAllowed(function);
}

std::wstring TVirtualKeysCarrier::GetName() {
  IKey* key = GetKeyByID(1);
  return key ? key->GetText() : std::wstring();
}

std::wstring TVirtualKeysCarrier::GetDescription(int flags) {
  std::wstring text = MixerPrefix(flags);
  auto* vector = dynamic_cast<IBOBaseVector*>(GetParent());
  // The index counts from 0 and the text from 1, so the third carrier reads "VKey 3: ". Without a
  // list, -1 gives "VKey 0: ".
  const int position = vector ? vector->GetIndexOf(this) : -1;
  text += Platform::FormatW(L"VKey %d: ", position + 1);
  if (IKey* key = GetKeyByID(1)) text += key->GetText();
  return text;
}

// The mixer and the logic block are not copied, so the target keeps its own address. Key contents
// are copied only when both carriers have a key; none is inserted, and the result is still true.
bool TVirtualKeysCarrier::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TVirtualKeysCarrier*>(source);
  if (!other || other == this) return false;
  TLogicID* to = GetLogicIDProperty(this, L"TriggerLogicID");
  TLogicID* from = GetLogicIDProperty(other, L"TriggerLogicID");
  if (to && from) to->AssignFromEditObject(from);
  TQRBPropertyData group;
  if (other->GetPropertyValue(L"AccessGroup", group)) SetPropertyValue(L"AccessGroup", group);
  auto* key = dynamic_cast<TKey*>(GetKeyByID(1));
  auto* otherKey = dynamic_cast<TKey*>(other->GetKeyByID(1));
  if (key && otherKey) key->AssignFrom(static_cast<IQRBEditObject*>(otherKey));
  return true;
}

void TVirtualKeysCarrier::DoIOObject(TBlockFilter* filter) {
  // BeginIO and EndIO work on this second pointer; filter stays as passed in for the keys below.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : {L"TriggerLogicID", L"KeysProviderID", L"MixerID", L"AccessGroup"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  UpdateKeysProvider();
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* keys = &keys_;
    filter->DoIONamedBO(L"&Keys", &keys, 2);
    if (filter->GetDirection() == BF_DIR_READ) KeepOneKey();
  }
}

// Deleting from the end leaves the first key: of three, index 2 goes, then index 1. If the one
// left has ID 7 it becomes 1, without which GetKeyByID(1) would miss it.
void TVirtualKeysCarrier::KeepOneKey() {
  // A form without block IDs reads the key unnumbered, and a damaged file may hold several:
  // the carrier keeps its first key, as key 1.
  if (keys_.Size() == 0) return;
  while (keys_.Size() > 1) keys_.DeleteObject(keys_.GetByIndex(keys_.Size() - 1));
  if (IBlockObject* key = keys_.GetByIndex(0); key && key->GetID() != 1) key->SetID(1, 0);
}

}  // namespace Mpd_ns
