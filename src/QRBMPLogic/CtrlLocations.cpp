/*
 * Shows a project's locations in one list and, for the location selected there, two device trees
 * of units: those standing at it and those standing nowhere. InitContext of a unit list turns the
 * selection into a project and a location ID, from which FillChildList lists devices at the top
 * and matching units below each. AssignSelection starts the list's action, DoOnAction hands it to
 * SetUnitsLocation, and that writes the new ID into the units inside one undo bracket. Filling and
 * the visibility test share the set of devices that received units, so a device shows only after
 * its children were filled.
 */
#include "QRBMPLogic/CtrlLocations.h"

#include <cwctype>
#include <map>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/LocationName.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kLocationsGroup = L"";
constexpr const wchar_t* kLocationProperty = L"LocationID";

// Null when the process application is not an MP application or has no active project;
// GetDefaultContext relies on this instead of testing both itself.
Mpd_ns::IMPProject* LocationsActiveProject() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetActiveProject() : nullptr;
}

// Compares without regard to case, one character at a time, so "uop_location" equals
// "UOP_LOCATION". The second string must not be null.
bool LocationsSameName(const std::wstring& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  // Both strings must end together; without this test "UOP" would match "UOP_LOCATION" as a mere
  // prefix.
  return i == a.size() && !b[i];
}

// Has the database fill a temporary list with the options the part offers under the keyword in
// this mode, then searches the captions for the wanted option.
bool LocationsPartHasOption(Hwinfo_ns::IHWInfoDB& database, Hwinfo_ns::IHWPartInfo* part, std::uint32_t modeBits,
                            const wchar_t* keyword, const wchar_t* option) {
  Bo_ns::TObjectsList options(nullptr, L"LOC_Opts");
  database.ListPartOptions(part, modeBits, keyword, options);
  for (std::uint32_t i = 0; i < options.Count(); ++i)
    if (LocationsSameName(options.GetItemConst(i).GetCaption(), option)) return true;
  return false;
}

// A unit without a model object or property manager yields 0, the same value as a unit that stands
// nowhere.
std::uint32_t LocationsUnitPlace(Mpd_ns::IIOUnit* unit) {
  Mpd_ns::IMPObject* model = unit ? unit->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = model ? model->AsPM() : nullptr;
  return properties ? properties->GetPropertyUInt32(kLocationProperty) : 0;
}

}  // namespace

bool UnitTakesLocation(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  if (!part || !database) return false;
  // The unit can be used without a further test here, because a part was found and only a non-null
  // unit can supply one.
  const std::uint32_t modeBits = unit->GetModeBits();
  // Either keyword is enough. The second list is fetched only when the first lacks the option.
  return LocationsPartHasOption(*database, part, modeBits, L"UnitOptions", L"UOP_LOCATION") ||
         LocationsPartHasOption(*database, part, modeBits, L"PanelOptions", L"OP_LOCATION");
}

// --- the locations -----------------------------------------------------------------------------

TEditControllerLocation::TEditControllerLocation(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // Each of these IDs has its own case in IsActionEnabled; an ID added here without one would be
  // decided by the base class.
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 52, 53, 54};
}

TEditControllerLocation::~TEditControllerLocation() = default;

// Ignores the remote controller and takes the locations of the active project. On failure the
// output argument keeps its former value, so callers must look at the result.
bool TEditControllerLocation::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = LocationsActiveProject();
  Mpd_ns::TMPObjectVec* locations = project ? project->GetLocationNames() : nullptr;
  Bo_ns::IBlockObject* block = locations ? static_cast<Bo_ns::IBOBaseVector*>(locations)->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

bool TEditControllerLocation::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: {
      Bo_ns::IBOBaseVector* vector = GetContextVector();
      // Adding stays possible up to the limit: with 199 locations it is enabled, with 200 it is
      // not.
      enabled = vector && vector->Size() < kMaxLocations;
      break;
    }
    case 7: enabled = GetSelectedCount() > 0; break;
    case 50:
    // Several locations may be selected; the first selected one is edited.
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // An attached handler gets the computed state and has the last word. IDs left to the base class
  // have already returned and do not pass through this line.
  return OnActionEnabled ? OnActionEnabled(this, actionID, enabled) : enabled;
}

std::wstring TEditControllerLocation::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0) {
    // The index starts at -1, so an element for which no row is reported shows as 0, while row
    // index 4 shows as 5.
    std::int32_t index = -1;
    GetElementInfo(element, nullptr, &index, nullptr);
    return std::to_wstring(index + 1);
  }
  return column == 1 ? element->GetName() : std::wstring();
}

void TEditControllerLocation::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kLocationsGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kLocationsGroup);
}

// --- the unit lists ----------------------------------------------------------------------------

TEditControllerUnitsLocationBase::TEditControllerUnitsLocationBase(IQRBEC_Container* container,
                                                                   TQRBEditCtrlBaseInit* init,
                                                                   std::uint32_t actionID)
    : TEditControllerMPBOBase(container, init), actionID_(actionID) {
  // The action ID arrives as a constructor argument because a virtual call made here would not yet
  // reach the derived class. For the same reason the action's name and caption are asked for only
  // in DoCreateActions.
  SupportedActionsRef() |= TECActionIDs{actionID, 52};
}

TEditControllerUnitsLocationBase::~TEditControllerUnitsLocationBase() = default;

// The list's own action needs both a selected location and at least one selected unit or row. The
// location is required even for removal, although the target ID is then 0.
bool TEditControllerUnitsLocationBase::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  if (actionID == 52)
    enabled = true;
  else if (actionID == actionID_)
    enabled = locationID_ != 0 && GetSelectedCount() > 0;
  else
    return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  return OnActionEnabled ? OnActionEnabled(this, actionID, enabled) : enabled;
}

std::wstring TEditControllerUnitsLocationBase::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) {
  return element ? element->GetName() : std::wstring();
}

// Anything that is not a device, units included, is visible. A device is looked up by its pointer
// in the set that FillChildList builds, so before its children are filled it counts as empty and
// stays hidden.
bool TEditControllerUnitsLocationBase::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  if (!element || !dynamic_cast<Mpd_ns::IBaseDevice*>(element)) return true;
  return filledDevices_.count(element) != 0;
}

void TEditControllerUnitsLocationBase::DoCreateActions() {
  AddAction(actionID_, ActionName(), ActionCaption(), [this](TQRBECAction*) { AssignSelection(); }, L"",
            kLocationsGroup);
}

bool TEditControllerUnitsLocationBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                  bool& handled, bool& refresh) {
  // Other actions are declined with the handled flag untouched; only the list's own action is
  // claimed.
  if (actionID != actionID_) return false;
  handled = true;
  (void)refresh;
  return SetUnitsLocation(parameters);
}

void TEditControllerUnitsLocationBase::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_TreeList);
}

// Both fields are cleared first, so that a lost selection, or a first selected element that is no
// location, leaves the list empty instead of showing units of the previous place. Only the first
// selected location counts.
bool TEditControllerUnitsLocationBase::InitContext(TQRBEditControllerBase* remote) {
  project_ = nullptr;
  locationID_ = 0;
  Bo_ns::IQRBEditObject* first = remote ? remote->GetFirstSelected() : nullptr;
  auto* location = first ? dynamic_cast<Mpd_ns::ILocationName*>(first) : nullptr;
  if (location) {
    project_ = location->AsMPO()->GetProject();
    locationID_ = location->AsMPO()->AsBO()->GetID();
  }
  return true;
}

bool TEditControllerUnitsLocationBase::TakesPart(Mpd_ns::IIOUnit* unit) { return UnitTakesLocation(unit); }

// Called once for the top level and once for each parent entry. The level argument is not used;
// the kind of the parent object decides what is listed.
void TEditControllerUnitsLocationBase::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                     std::uint16_t) {
  if (!list || !project_ || locationID_ == 0) return;
  Bo_ns::IQRBEditObject* parentObject = parent ? parent->TryGetEditObject() : nullptr;
  // Units have no entries below them.
  if (parentObject && dynamic_cast<Mpd_ns::IIOUnit*>(parentObject)) return;
  auto* device = parentObject ? dynamic_cast<Mpd_ns::IBaseDevice*>(parentObject) : nullptr;
  // The top level's parent is the context's entry (the location).
  if (!device) {
    // A new top-level fill starts the record over, since devices that had units for the previous
    // location may have none now. All devices are listed here, and IsElementVisible later hides
    // those that got no units.
    filledDevices_.clear();
    Mpd_ns::TMPObjectVec* devices = project_->GetAllDevices();
    for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
      Bo_ns::IBlockObject* block = devices->GetByIndex(i);
      auto* listed = block ? dynamic_cast<Mpd_ns::IBaseDevice*>(block) : nullptr;
      auto* element = listed ? dynamic_cast<Bo_ns::IQRBEditObject*>(block) : nullptr;
      if (element) list->Add(Bo_ns::TListObject(element));
    }
    return;
  }
  Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
  if (!units) return;
  // This is the selected location's ID in one list and 0 in the other, so the same loop serves
  // both.
  const std::uint32_t listed = ListedID();
  // Most units share a few parts: a part's answer is asked of the database once per fill.
  std::map<std::pair<Hwinfo_ns::IHWPartInfo*, std::uint32_t>, bool> partTakes;
  bool any = false;
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    Bo_ns::IBlockObject* block = units->GetByIndex(i);
    auto* unit = block ? dynamic_cast<Mpd_ns::IIOUnit*>(block) : nullptr;
    // The place is compared before the part is examined, so units belonging to the other list cost
    // no database query.
    if (!unit || LocationsUnitPlace(unit) != listed) continue;
    // The mode bits belong to the key because the options are queried by part and mode together;
    // two units with one part but different modes may get different answers.
    const auto key = std::make_pair(unit->GetPartInfo(), unit->GetModeBits());
    auto found = partTakes.find(key);
    if (found == partTakes.end()) found = partTakes.emplace(key, TakesPart(unit)).first;
    if (!found->second) continue;
    auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(block);
    if (!element) continue;
    list->Add(Bo_ns::TListObject(element));
    // Must follow the Add directly, as it stores the unit's ID in the entry that was just
    // appended.
    list->Last().SetValue(static_cast<std::int32_t>(block->GetID()));
    any = true;
  }
  // Recorded only when a unit really went into the list; a device whose units all failed a test
  // stays out of the set.
  if (any) filledDevices_.insert(parentObject);
}

bool TEditControllerUnitsLocationBase::AssignSelection() {
  // The parameters carry the selected rows as source objects, which SetUnitsLocation walks
  // through.
  TQRBEditCtrlDragObject* parameters = CreateActionParams(actionID_, nullptr, true, true);
  if (!parameters || !ExecuteAction(actionID_, parameters)) return false;
  // The location list shows anew, and with it both unit lists.
  if (TQRBEditControllerBase* master = GetContextMaster()) master->UpdateGUI(true);
  return true;
}

// Devices among the sources are skipped, as are units already at the target. With three selected
// units of which one already has the target ID, two are saved and changed and the result is true.
bool TEditControllerUnitsLocationBase::SetUnitsLocation(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || locationID_ == 0) return false;
  const std::uint32_t target = TargetID();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // Gives "Remove Location" for the located list and "Add Location" for the unlocated one, as the
  // name of the undo step.
  const std::wstring caption = std::wstring(ActionCaption()) + L" " + GetElementTypeName();
  if (undo) undo->BeginEdit();
  bool changed = false;
  for (auto it = parameters->SrcObjects().Begin(); it != parameters->SrcObjects().End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* unit = element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr;
    Bo_ns::IQRBPropertyManager* properties = unit ? unit->AsMPO()->AsPM() : nullptr;
    if (!properties || properties->GetPropertyUInt32(kLocationProperty) == target) continue;
    // The save has to precede the property write, otherwise undo would record the new place
    // instead of the old one.
    if (undo) undo->SaveObject(unit->AsMPO()->AsBO(), caption.c_str(), std::wstring(), std::wstring());
    properties->SetPropertyUInt32(kLocationProperty, target);
    changed = true;
  }
  // Every BeginEdit is closed here. When no unit changed the edit is cancelled, so no empty step
  // is left for the user to undo.
  if (undo) {
    if (changed)
      undo->EndEdit(caption);
    else
      undo->CancelEdit(caption);
  }
  if (changed) UpdateObjectsList();
  return changed;
}

}  // namespace Qrbobjedit
