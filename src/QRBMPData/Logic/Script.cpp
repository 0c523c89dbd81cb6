/*
 * Keeps a script as properties and holds two of them in step with others. A change of the text
 * clears "Tested" through a callback, and SetLabel rebuilds the firmware label from the block ID
 * and the filtered label. AssignFrom has to work around both: it restores the flags after the text
 * and copies the firmware label instead of deriving it.
 */
#include "QRBMPData/Logic/Script.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/CharFilter.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoRestoring.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

// Holds the underscore too, so the character SetLabel puts in for a refused one passes the filter
// itself.
const TCharFilter CharFilterScriptName(
    L"CharFilterScriptName", 3,
    L"0123456789abcdefghijlkmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");

namespace {

// Built on the first call and kept until the program ends, because the property tables take its
// address.
ttyp_u& ScriptTextType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 4096, 16, nullptr));
  return type;
}
ttyp_u& ScriptFWLabelType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 16, 64, nullptr));
  return type;
}

}  // namespace

IQRBClass* CreateScript(IBlockObject* parent, TQRBClassInfo*&) { return new TScript(parent); }

TScript::TScript(IBlockObject* owner) : TMPObject(owner, 0, 0, 0) {
  SetClassInfo(&CLSID_TScript);
  // The slot for the callback before a change is empty; the one after it gets this object as its
  // context.
  const tacc scriptAccess(1, 1, TQRBChangeCallback{},
                          TQRBChangeCallback{&TScript::AfterScriptChange, this});
  // The value type is a whole byte, while the storage below takes bit 0 of flags_.
  const ttyp bit(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Source", LogicIDPropertyType(this, L"Source", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Script", &ScriptTextType(), tstorValue, scriptAccess, &tpresPlain},
      {L"Tested", bit, tstor(&flags_, 0, 1), taccReadWrite, &tpresPlain},
      {L"FWLabel", &ScriptFWLabelType(), tstorValue, &taccReadWrite, &tpresPlain},
      // A run-time text: no storage, so it is never saved.
      {L"Status", &ttypString127, tstorNone, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  flags_ = 0;
  RefreshCachedValues();
}

TScript::~TScript() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Static, so the object arrives as the context pointer. Events of other kinds are ignored.
void TScript::AfterScriptChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                TQRBPropertyData&, int kind) {
  if (kind == PROP_EVENT_AFTER_CHANGE) static_cast<TScript*>(self)->SetPropertyUInt8(L"Tested", 0);
}

void TScript::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  if (filter->GetDirection() != BF_DIR_READ) return;
  RefreshCachedValues();
  // An undo puts back a recorded state, and "Status" is recorded in none: the answer of a later
  // verification would stand beside the "Tested" of an earlier one.
  if (IsUndoRestoring()) SetPropertyText(L"Status", L"");
}

// With block ID 12, "Door 1" stays the label and gives the firmware label "12Door_1". The result
// is also true when a character was replaced, even if both stored texts stay the same.
bool TScript::SetLabel(const std::wstring& text) {
  const bool labelChanged = TMPObject::SetLabel(text);
  std::wstring firmware = text;
  const bool replaced = CharFilterScriptName.ReplaceInvalid(firmware, L'_');
  const int set = SetPropertyText(L"FWLabel", std::to_wstring(GetID()) + firmware);
  return labelChanged || replaced || set == PROP_SET_CHANGED;
}

bool TScript::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TScript*>(source);
  if (!other || other == this) return false;
  TLogicID* to = GetLogicIDProperty(this, L"Source");
  TLogicID* from = GetLogicIDProperty(other, L"Source");
  if (to && from) to->AssignFrom(static_cast<ILogicID*>(from));
  // Read up front and put back below, since setting "Script" may clear the tested bit.
  const std::uint8_t flags = other->flags_;
  // Assigned to the label object directly and not through SetLabel, which would build the firmware
  // label from this script's own ID. A copy of script 12 therefore keeps "12Door_1" under any ID.
  GetLabel()->Assign(other->GetLabel());
  SetPropertyText(L"Script", other->GetPropertyText(L"Script", nullptr, L""));
  SetPropertyText(L"FWLabel", other->GetPropertyText(L"FWLabel", nullptr, L""));
  // After the text: its change clears the flag the copy carries over.
  flags_ = flags;
  RefreshCachedValues();
  return true;
}

}  // namespace Mpd_ns
