// The wizard's definitions of the hardware database: where below the device the pieces the
// wizard edits live, and the logic and audio IDs that its keywords name.
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Prefix of the wizard's constant names. GetWizardConst and GetWizardMaxNumber join it to the name
// with a dot, while GetWizardPort passes group and name as separate arguments.
const wchar_t* const kWizardConstGroup = L"WIZARDTYPE";

// Checks a cached pointer before use. IsBlockObject has to come before the cast, because
// dynamic_cast reads the object itself and the pointer may have been stored long before this call.
template <class T>
T* WizardDefinitionsLive(IBlockObject* block) {
  if (!block || !IBlockObject::IsBlockObject(block, "TWizardData")) return nullptr;
  return dynamic_cast<T*>(block);
}

IQRBPropertyManager* WizardDefinitionsProperties(IBlockObject* block) {
  return dynamic_cast<IQRBPropertyManager*>(block);
}

// Reads the logic ID that a condition holds in its "Condition" property. The answer is null when
// the object has no property manager or the property holds no ILogicID, so callers check it before
// use.
ILogicID* WizardDefinitionsConditionID(IBlockObject* condition) {
  IQRBPropertyManager* properties = WizardDefinitionsProperties(condition);
  return properties ? dynamic_cast<ILogicID*>(properties->GetPropertyObject(L"Condition")) : nullptr;
}

// Finds a logic function's input by position. A negative index is refused before the conversion to
// unsigned, so the size comparison works on the real number; with 4 sources, 0 to 3 are valid and
// 4 gives null.
TLogicID* WizardDefinitionsInput(IBlockObject* function, std::int32_t index) {
  auto* logic = dynamic_cast<TLogicFct*>(function);
  if (!logic || index < 0 || static_cast<std::uint32_t>(index) >= logic->Sources().Size())
    return nullptr;
  return logic->Sources().At(static_cast<std::uint32_t>(index));
}

// GetLogicIDAtDefinition returns this shared entry on all its failure paths, in place of a bare
// null pointer.
ILogicID* WizardDefinitionsEmptyLogicID() { return EmptyLogicIDs[0]; }

}  // namespace

void TWizardData::ListTerms(const std::wstring& keyword, TObjectsList& list) {
  // Clearing first means that a missing database leaves an empty list. Callers therefore need only
  // test Count(), and can reuse one list for several keywords without terms left over from the
  // previous one.
  list.Clear();
  if (Hwinfo_ns::IHWInfoDB* database = Database()) database->ListKeyTerms(keyword, list, nullptr);
}

// A result of 0 is ambiguous: the database may be missing, the name unresolved, or the constant
// really 0.
std::int32_t TWizardData::GetWizardConst(const std::wstring& name) {
  Hwinfo_ns::IHWInfoDB* database = Database();
  if (!database) return 0;
  const Hwinfo_ns::TConstValue value =
      database->GetDefineByName(std::wstring(kWizardConstGroup) + L"." + name);
  return value.State == Hwinfo_ns::CONST_STATE_RESOLVED ? value.Value : 0;
}

std::uint32_t TWizardData::GetWizardPort(const std::wstring& name) {
  Hwinfo_ns::IHWInfoDB* database = Database();
  return database ? database->GetDefinePort(kWizardConstGroup, name) : 0;
}

// The database answers 0x7FFFFFFF for a maximum it does not define; the wizard counts up to its
// maxima, so an undefined one (a core that is no wizard core) is 0.
std::uint32_t TWizardData::GetWizardMaxNumber(const std::wstring& name) {
  Hwinfo_ns::IHWInfoDB* database = Database();
  if (!database) return 0;
  // For the name "X" the lookup is "WIZARDTYPE.X_MAXNUMBER"; callers pass the name without the
  // suffix.
  const Hwinfo_ns::TConstValue value =
      database->GetDefineByName(std::wstring(kWizardConstGroup) + L"." + name + L"_MAXNUMBER");
  return value.State == Hwinfo_ns::CONST_STATE_RESOLVED ? static_cast<std::uint32_t>(value.Value)
                                                        : 0;
}

// Takes a path relative to the device and looks it up by its full unique name. With a device at
// "A.B", the path "C.D" is searched as "A.B.C.D".
IBlockObject* TWizardData::FindObjectAtPath(const std::wstring& path) {
  IBaseDevice* device = OwnerDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  IBlockObject* block = object ? object->AsBO() : nullptr;
  if (!block || path.empty()) return nullptr;
  const std::wstring root = block->GetUniquePath();
  // With an empty root the joined name would begin with a dot and no longer be anchored below the
  // device, so the search is given up.
  if (root.empty()) return nullptr;
  IBlockObject* found = GetBlockObjectByUniqueName(root + L"." + path);
  return found && IBlockObject::IsBlockObject(found, "TWizardData::FindObjectAtPath") ? found
                                                                                     : nullptr;
}

// Sorts the object at a path into one of two kinds. At most one output is non-null, and on false
// both are null. The results stay IBlockObject pointers so that callers can cast them to the
// interface they need.
bool TWizardData::FindLogicTarget(const std::wstring& path, IBlockObject*& condition,
                                  IBlockObject*& function) {
  condition = function = nullptr;
  IBlockObject* found = FindObjectAtPath(path);
  // The condition test comes first, so an object offering both interfaces is treated as a
  // condition.
  if (dynamic_cast<IOFCondition*>(found)) condition = found;
  else if (dynamic_cast<ILogicFct*>(found)) function = found;
  return condition || function;
}

// Turns a term into a logic ID number in one of two ways. A caption that names a condition yields
// the number of the ID held there; any other caption, even one naming a logic function, yields a
// number built from the device ID and the term's value.
std::uint32_t TWizardData::ResolveLogicTerm(const TListObject& term) {
  IBlockObject* condition = nullptr;
  IBlockObject* function = nullptr;
  if (FindLogicTarget(term.GetCaption(), condition, function) && condition) {
    ILogicID* id = WizardDefinitionsConditionID(condition);
    // The callers that compare numbers treat 0 as no match.
    return id ? id->GetValue() : 0;
  }
  IBaseDevice* device = OwnerDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  const std::uint32_t deviceID = object ? object->AsBO()->GetID() : 0;
  // The device ID fills the top byte and the term's value the lower 24 bits: device 5 and value
  // 0x1234 give 0x05001234. The masks keep a wider value from spilling into the device byte.
  return ((deviceID & 0xFFu) << 24) | (static_cast<std::uint32_t>(term.GetValue()) & 0x00FFFFFFu);
}

// ---- the definitions read once after each reset

void TWizardData::LoadWizardDefinitions() {
  // The getters below call this first, so the database is read on first use. Lookups that found
  // nothing are remembered too, and are not tried again until the flag is cleared.
  if (definitionsLoaded_) return;
  ListTerms(L"WIZARD_MAINVIEWS", mainViews_);
  TObjectsList terms;
  ListTerms(L"WIZARD_POTENTIOMETER_CUESPLIT", terms);
  IBlockObject* pot = terms.Count() ? FindObjectAtPath(terms.GetItemConst(0).GetCaption()) : nullptr;
  // The cast only tests the type. The pointer is kept as IBlockObject because the getter must
  // check it again before casting.
  cueSplitPot_ = dynamic_cast<IEncoder*>(pot) ? pot : nullptr;
  ListTerms(L"WIZARD_TXS_TFTVIEW_ELEMENTS", terms);
  IBaseDevice* device = OwnerDevice();
  // The first term's value is the ID of the TFT view; the second and third carry the IDs of the
  // on-air and off-air keys.
  if (terms.Count() && device) {
    ITFTView* view = device->GetTFTView(static_cast<std::uint32_t>(terms.GetItemConst(0).GetValue()));
    IKeyCarrier* carrier = view ? view->AsKeyCarrier() : nullptr;
    if (carrier) {
      // An index past the end gives null, so a list of two terms still yields the on-air key and
      // leaves the off-air key null.
      auto keyAt = [&](std::uint32_t index) -> IBlockObject* {
        if (index >= terms.Count()) return nullptr;
        const auto id = static_cast<std::uint32_t>(terms.GetItemConst(index).GetValue());
        if (IKey* key = carrier->GetKeyByID(id)) return dynamic_cast<IBlockObject*>(key);
        // A TFT view's keys are its own list's, by their IDs.
        IBOBaseVector* keys = carrier->GetKeys();
        IBlockObject* key = keys ? keys->GetByID(id) : nullptr;
        return dynamic_cast<IKey*>(key) ? key : nullptr;
      };
      onAirKey_ = keyAt(1);
      offAirKey_ = keyAt(2);
    }
  }
  // Set before the remaining lookups, so a nested call during them returns at once instead of
  // starting the load again. Such a call would find the members below not yet refilled.
  definitionsLoaded_ = true;
  ListTerms(L"WizMode_PACoreTypeWizModes", coreTypeModes_);
  // Only the first term of the keyword counts. An object at its path that is no IOutputFct is
  // treated like a missing one.
  auto outputFctAt = [&](const wchar_t* keyword) -> IBlockObject* {
    ListTerms(keyword, terms);
    IBlockObject* found = terms.Count() ? FindObjectAtPath(terms.GetItemConst(0).GetCaption()) : nullptr;
    return dynamic_cast<IOutputFct*>(found) ? found : nullptr;
  };
  leftOnAirOF_ = outputFctAt(L"WIZARD_ONAIRSWITCH_OF_SOURCE_LEFT");
  rightOnAirOF_ = outputFctAt(L"WIZARD_ONAIRSWITCH_OF_SOURCE_RIGHT");
}

// Null when the database names no pot or the cached object no longer passes the check, so callers
// must test the result.
IEncoder* TWizardData::GetCueSplitPot() {
  LoadWizardDefinitions();
  return WizardDefinitionsLive<IEncoder>(cueSplitPot_);
}

IKey* TWizardData::GetOnAirKey() {
  LoadWizardDefinitions();
  return WizardDefinitionsLive<IKey>(onAirKey_);
}

IKey* TWizardData::GetOffAirKey() {
  LoadWizardDefinitions();
  return WizardDefinitionsLive<IKey>(offAirKey_);
}

IOutputFct* TWizardData::GetLeftOnAirOutputFct() {
  LoadWizardDefinitions();
  return WizardDefinitionsLive<IOutputFct>(leftOnAirOF_);
}

IOutputFct* TWizardData::GetRightOnAirOutputFct() {
  LoadWizardDefinitions();
  return WizardDefinitionsLive<IOutputFct>(rightOnAirOF_);
}

// The reference is to the member itself, whose contents are replaced when the definitions are
// loaded again. Copy the list to keep a particular state.
const TObjectsList& TWizardData::GetMainViewTerms() {
  LoadWizardDefinitions();
  return mainViews_;
}

const TObjectsList& TWizardData::GetCoreTypeModeTerms() {
  LoadWizardDefinitions();
  return coreTypeModes_;
}

// ---- logic and audio IDs at a definition

ILogicID* TWizardData::GetLogicIDAtDefinition(const std::wstring& keyword) {
  TObjectsList terms;
  ListTerms(keyword, terms);
  IBlockObject* condition = nullptr;
  IBlockObject* function = nullptr;
  // The first term's caption is the target's path. A condition needs no more, while a function
  // also needs a second term whose value is the input's index.
  if (!terms.Count() || !FindLogicTarget(terms.GetItemConst(0).GetCaption(), condition, function))
    return WizardDefinitionsEmptyLogicID();
  if (condition) {
    ILogicID* id = WizardDefinitionsConditionID(condition);
    return id ? id : WizardDefinitionsEmptyLogicID();
  }
  if (terms.Count() < 2) return WizardDefinitionsEmptyLogicID();
  TLogicID* input = WizardDefinitionsInput(function, terms.GetItemConst(1).GetValue());
  return input ? static_cast<ILogicID*>(input) : WizardDefinitionsEmptyLogicID();
}

// Only a condition can supply an audio ID, from its "Source1" property. A path that leads to a
// logic function gives EmptyAudioID, just like a missing definition.
IAudioID* TWizardData::GetAudioIDAtDefinition(const std::wstring& keyword) {
  TObjectsList terms;
  ListTerms(keyword, terms);
  IBlockObject* condition = nullptr;
  IBlockObject* function = nullptr;
  if (!terms.Count() || !FindLogicTarget(terms.GetItemConst(0).GetCaption(), condition, function) ||
      !condition)
    return EmptyAudioID;
  IQRBPropertyManager* properties = WizardDefinitionsProperties(condition);
  auto* id = properties ? dynamic_cast<IAudioID*>(properties->GetPropertyObject(L"Source1")) : nullptr;
  return id ? id : EmptyAudioID;
}

bool TWizardData::SetAudioIDAtDefinition(const std::wstring& keyword, IAudioID* id) {
  if (!id) return false;
  TObjectsList terms;
  ListTerms(keyword, terms);
  IBlockObject* condition = nullptr;
  IBlockObject* function = nullptr;
  if (!terms.Count() || !FindLogicTarget(terms.GetItemConst(0).GetCaption(), condition, function) ||
      !condition)
    return false;
  IQRBPropertyManager* properties = WizardDefinitionsProperties(condition);
  auto* object = dynamic_cast<IQRBClass*>(id);
  // The property takes an object, so an ID that is no IQRBClass is refused. Answers of 0 or more
  // count as set.
  return properties && object && properties->SetPropertyObject(L"Source1", object) >= 0;
}

// Assigns one ID to every target in the list and returns true if at least one accepted it. A
// condition occupies one term, a function two: its path and its input index. A term naming neither
// is skipped and the next is tried as a new entry.
bool TWizardData::SetLogicIDAtDefinition(const std::wstring& keyword, ILogicID* id) {
  if (!id) return false;
  TObjectsList terms;
  ListTerms(keyword, terms);
  bool set = false;
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    IBlockObject* condition = nullptr;
    IBlockObject* function = nullptr;
    if (!FindLogicTarget(terms.GetItemConst(i).GetCaption(), condition, function)) continue;
    if (condition) {
      IQRBPropertyManager* properties = WizardDefinitionsProperties(condition);
      // As an object, so that the condition's acceptance of logic sources decides.
      if (properties && properties->SetPropertyObject(L"Condition", id->AsClass()) >= PROP_SET_UNCHANGED)
        set = true;
      continue;
    }
    if (i + 1 >= terms.Count()) break;
    // The increment here consumes the index term and the loop's own moves past it: a function at 1
    // has its index at 2, and the next entry starts at 3.
    const std::int32_t index = terms.GetItemConst(++i).GetValue();
    // The cast cannot fail, since FindLogicTarget sets the function only after the same cast
    // succeeded.
    auto* logic = dynamic_cast<ILogicFct*>(function);
    if (index >= 0 && logic->SetSourceID(static_cast<std::uint32_t>(index), id->GetValue()))
      set = true;
  }
  return set;
}

// Compares the first entry only. A condition is followed by the expected ID's term; a function by
// its input index and then that term.
bool TWizardData::IsLogicIDAtDefinition(const std::wstring& keyword) {
  TObjectsList terms;
  ListTerms(keyword, terms);
  IBlockObject* condition = nullptr;
  IBlockObject* function = nullptr;
  if (!terms.Count() || !FindLogicTarget(terms.GetItemConst(0).GetCaption(), condition, function))
    return false;
  if (condition) {
    if (terms.Count() < 2) return false;
    const std::uint32_t number = ResolveLogicTerm(terms.GetItemConst(1));
    ILogicID* id = WizardDefinitionsConditionID(condition);
    // Zero is excluded so that an expected ID that did not resolve never matches an empty
    // condition.
    return number != 0 && id && id->GetValue() == number;
  }
  if (terms.Count() < 3) return false;
  TLogicID* input = WizardDefinitionsInput(function, terms.GetItemConst(1).GetValue());
  const std::uint32_t number = ResolveLogicTerm(terms.GetItemConst(2));
  return input && number != 0 && input->GetValue() == number;
}

// An entry that names neither a condition nor a logic function ends the walk: its length is
// unknown, so the terms after it cannot be read as entries.
bool TWizardData::ApplyLogicIDsAtDefinition(const std::wstring& keyword, bool enable) {
  TObjectsList terms;
  ListTerms(keyword, terms);
  // Each entry handled overwrites this, so the return value speaks for the last one. An empty list
  // gives false.
  bool result = false;
  std::uint32_t i = 0;
  // Entries differ in length: two terms for a condition, three for a function. A condition
  // followed by a function fills five terms, with entries starting at 0 and 2.
  while (i < terms.Count()) {
    IBlockObject* condition = nullptr;
    IBlockObject* function = nullptr;
    if (!FindLogicTarget(terms.GetItemConst(i).GetCaption(), condition, function)) break;
    if (condition) {
      if (i + 1 >= terms.Count()) break;
      // Disabling writes 0 to the same targets, without resolving the ID term.
      const std::uint32_t number = enable ? ResolveLogicTerm(terms.GetItemConst(i + 1)) : 0;
      IQRBPropertyManager* properties = WizardDefinitionsProperties(condition);
      const int answer = properties ? properties->SetPropertyValue(
                                          L"Condition", TQRBPropertyData(number))
                                    : 0;
      // An unchanged value is an assignment that holds.
      result = answer >= PROP_SET_UNCHANGED;
      i += 2;
      continue;
    }
    // A function entry cut short ends the walk before anything of it is written; earlier
    // assignments stay in place.
    if (i + 2 >= terms.Count()) break;
    const std::int32_t index = terms.GetItemConst(i + 1).GetValue();
    const std::uint32_t number = enable ? ResolveLogicTerm(terms.GetItemConst(i + 2)) : 0;
    auto* logic = dynamic_cast<ILogicFct*>(function);
    result = index >= 0 && logic->SetSourceID(static_cast<std::uint32_t>(index), number);
    i += 3;
  }
  return result;
}

}  // namespace Mpd_ns
