/*
 * Lists the units of one device that can serve as web consoles and gives a unit its web console
 * configuration when its row is selected. InitContext caches the web configuration and the
 * accepted part types in data_, FillChildList builds the rows from that cache, and GetElementText
 * and DoCanSelect then work on the row objects. InitContext therefore has to run before the list
 * is filled, and without a web configuration the list stays empty. A row holds either the bare
 * unit or its configuration, and in both cases the row value is the unit's ID.
 */
#include "QRBMPLogic/CtrlConsoleList.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Qrbobjedit {

namespace {

// Posted to itself after a selection made a configuration.
constexpr std::uint32_t kConsoleListRefreshMessage = 0x0400 + 945;

Mpd_ns::IMPObject* ConsoleListModelOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
}

// The unit a row names: a configuration's unit, the owner of a sub-unit or component.
Mpd_ns::IIOUnit* ConsoleListNamedUnit(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IIOUnit* unit = nullptr;
  if (auto* config = element ? dynamic_cast<Mpd_ns::IWebConsoleConfig*>(element) : nullptr)
    unit = config->AsMPO()->GetIOUnit();
  else if (element)
    unit = dynamic_cast<Mpd_ns::IIOUnit*>(element);
  // Climbs to the outermost owner, trying the parent unit first and the package unit when there is
  // no parent. A component inside a sub-unit of a desk takes two steps and yields the desk. The
  // limit of eight steps ends the walk even if the owners form a ring.
  for (int depth = 0; unit && depth < 8; ++depth) {
    Mpd_ns::IIOUnit* owner = unit->GetParentUnit();
    if (!owner) owner = unit->GetPackageUnit();
    if (!owner || owner == unit) break;
    unit = owner;
  }
  return unit;
}

}  // namespace

TEditControllerConsoleList::TEditControllerConsoleList(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init), data_(new TConsoleListData) {
  // A selection makes a configuration: only the user's own click selects a row.
  OptionsRef().Exclude(eco_AutoSelect);
}

TEditControllerConsoleList::~TEditControllerConsoleList() {
  delete data_;
  data_ = nullptr;
}

bool TEditControllerConsoleList::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  // Action 52 bypasses the base class check: it is enabled unless the OnActionEnabled handler
  // answers otherwise.
  if (actionID != 52) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  bool enabled = true;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerConsoleList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  if (!element) return std::wstring();
  // Columns 0 and -1 both give the name of the outermost owner, so a configuration's row and its
  // unit's row read the same.
  if (column == 0 || column == -1) {
    Mpd_ns::IIOUnit* unit = ConsoleListNamedUnit(element);
    auto* named = unit ? dynamic_cast<Bo_ns::IQRBEditObject*>(unit) : nullptr;
    return named ? named->GetName() : std::wstring();
  }
  static const wchar_t* const kColumns[] = {L"Enabled", L"Caption", L"ViewOnly", L"AuthGroup"};
  // Columns 1 to 4 map to entries 0 to 3 of the table, so column 2 reads "Caption". The range test
  // has to come before the table is indexed below.
  if (column < 1 || column > 4 || !dynamic_cast<Mpd_ns::IWebConsoleConfig*>(element))
    return std::wstring();
  Mpd_ns::IMPObject* config = ConsoleListModelOf(element);
  Bo_ns::IQRBPropertyManager* properties = config ? config->AsPM() : nullptr;
  return properties ? properties->GetPropertyValueText(kColumns[column - 1], 0, L"") : std::wstring();
}

Mpd_ns::IBaseDevice* TEditControllerConsoleList::CurrentDevice() {
  // Walks from the default context up through the parents. At each step the object may be a device
  // itself or a model object that knows its device, and the nearest match wins.
  for (Bo_ns::IBlockObject* object = FindDefaultContext(); object; object = object->GetParent()) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
    if (Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr) return device;
  }
  return nullptr;
}

bool TEditControllerConsoleList::GetContextFromMaster(TQRBEditControllerBase*,
                                                      Bo_ns::IBlockObject*& out) {
  return GetDefaultContext(out, nullptr);
}

bool TEditControllerConsoleList::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                   TQRBEditControllerBase*) {
  Mpd_ns::IBaseDevice* device = CurrentDevice();
  out = device ? device->AsMPO()->AsBO() : nullptr;
  // The result tells whether the context would change, not whether a device exists: for the device
  // already shown, out is filled but the answer is false.
  return out != nullptr && out != GetContext();
}

bool TEditControllerConsoleList::IsWebConsoleType(std::uint32_t partType) const {
  for (std::uint32_t i = 0; i < data_->partTypes.Count(); ++i)
    if (static_cast<std::uint32_t>(data_->partTypes.GetItem(i).GetValue()) == partType) return true;
  return false;
}

bool TEditControllerConsoleList::InitContext(TQRBEditControllerBase*) {
  if (!data_) return false;
  // Cleared before anything else, so a device without a web configuration does not inherit the
  // part types read for the previous one.
  data_->partTypes.Clear();
  Bo_ns::IBlockObject* context = GetContext();
  device_ = context ? dynamic_cast<Mpd_ns::IBaseDevice*>(context) : nullptr;
  Mpd_ns::IWebConfig* web = device_ ? device_->GetWebConfig() : nullptr;
  // Compares web configurations, not devices: going from one device without a web configuration to
  // another returns false, although device_ has moved on.
  const bool changed = web != data_->webConfig;
  data_->webConfig = web;
  if (web)
    if (Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB())
      database->ListKeyTerms(L"WebEnabled_Consoles", data_->partTypes, nullptr);
  return changed;
}

void TEditControllerConsoleList::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                               std::uint16_t level) {
  // The list is flat: a request for the children of a row, meaning a level above 0 with a parent,
  // adds nothing.
  if (!list || (level != 0 && parent) || !data_ || !data_->webConfig || !device_) return;
  Mpd_ns::TMPObjectVec* units = device_->GetIOUnits();
  Bo_ns::IBOBaseVector* configs = data_->webConfig->GetWebConsoleConfigs();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    Bo_ns::IBlockObject* block = units->GetByIndex(i);
    auto* unit = block ? dynamic_cast<Mpd_ns::IIOUnit*>(block) : nullptr;
    if (!unit || unit->HasReservedID() || !IsWebConsoleType(unit->GetTypeID())) continue;
    // A configuration is found by its unit's ID, so the two must share that number. This lookup
    // goes to the existing configurations and leaves a unit without one as a bare row.
    Bo_ns::IBlockObject* config = configs ? configs->GetByID(block->GetID()) : nullptr;
    auto* element = dynamic_cast<Bo_ns::IQRBEditObject*>(config ? config : block);
    if (!element) continue;
    list->Add(Bo_ns::TListObject(element));
    list->Last().SetValue(static_cast<std::int32_t>(block->GetID()));
  }
}

bool TEditControllerConsoleList::DoCanSelect(Bo_ns::IQRBEditObject*& element) {
  if (!element || !data_) return false;
  // The index stays -1 when the element is not found in the list. Such an element can still be
  // selected, but no configuration is made for it because there is no row to update.
  std::int32_t index = -1;
  GetElementInfo(element, nullptr, &index, nullptr);
  auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(element);
  if (index < 0 || !unit || dynamic_cast<Mpd_ns::IWebConsoleConfig*>(element) || !data_->webConfig)
    return true;
  auto* block = dynamic_cast<Bo_ns::IBlockObject*>(element);
  if (!block) return true;
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // Falls back to the undo manager found through the unit. With neither, the configuration is
  // still made, just without an undo step.
  if (!undo) undo = FindUndoManagerOf(block);
  if (undo) undo->BeginEdit();
  Mpd_ns::IWebConsoleConfig* config = data_->webConfig->GetWebConsoleConfig(block->GetID());
  if (undo) undo->EndEdit(L"Add Web Unit");
  auto* made = config ? dynamic_cast<Bo_ns::IQRBEditObject*>(config->AsMPO()) : nullptr;
  if (made) {
    // The element is passed by reference, so the caller goes on to select the new configuration
    // instead of the unit it asked about.
    element = made;
    Bo_ns::TListObject entry(made);
    entry.SetValue(static_cast<std::int32_t>(block->GetID()));
    // The new entry keeps the unit's ID as its value, as FillChildList would have set it, and
    // takes the same position in the list.
    ReplaceElementObject(static_cast<std::uint32_t>(index), entry, nullptr);
    // The tree's node still holds the unit: once the selection is made the rows are shown
    // again, so that the configuration's row shows chosen.
    PostECMsg(kConsoleListRefreshMessage, 0, 0);
  }
  return true;
}

Platform::LResult TEditControllerConsoleList::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                          Platform::LParam lParam) {
  if (message != kConsoleListRefreshMessage) return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
  OnUpdateGUI();
  return 1;
}

}  // namespace Qrbobjedit
