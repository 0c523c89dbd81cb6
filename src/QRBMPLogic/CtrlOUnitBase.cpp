/*
 * Keeps the context of a unit list (device, unit, port) and keeps it in step with a context master
 * on one side and a unit edit controller on the other. GetContextFromMaster turns the master's
 * selection into a unit or device, and InitContext stores it through SetIOUnit, SetDevice and
 * SetPort, which reset one another and so depend on their order. The list then holds either the
 * one context unit or the units of the device. Selections travel both ways: DoOnSelectChange hands
 * them to the unit edit controller, and OnPainterItemSelected brings its reports back, with
 * identifiers compared by their packed key. The unit edit controller is created when first asked
 * for and dropped in the off and sleep modes, so code that runs in those modes must not ask for
 * it.
 */
#include "QRBMPLogic/CtrlOUnitBase.h"

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The logic-ID flags of a unit destination.
constexpr std::uint32_t kOUnitLogicIDFlags = 5;

// The cast goes across the object's interfaces at run time, so a context object that is a device
// rather than a unit comes back as null; InitContext tells the two apart this way.
Mpd_ns::IIOUnit* OUnitAsUnit(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
}

Mpd_ns::IBaseDevice* OUnitAsDevice(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr;
}

// The object ID narrowed to the 16 bits a unit has in an identifier; 0 stands for no unit.
std::uint16_t OUnitNumber(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// Narrowed to 8 bits, as the device field of an identifier is filled from it; 0 stands for no
// device.
std::uint8_t OUnitDeviceNumber(Mpd_ns::IBaseDevice* device) {
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

// Packs both words of an identifier into one number, the first word in the upper 32 bits, so that
// two identifiers can be compared whole: first word 1 and second word 2 give 0x0000000100000002.
std::uint64_t OUnitIdentKey(const Mpd_ns::TBUnitItemIdent& ident) {
  const Mpd_ns::TBUnitItemIdent::TIdent whole = ident.GetIdent();
  return (static_cast<std::uint64_t>(whole.FirstWord()) << 32) | whole.SecondWord();
}

// Null for a missing controller, for an empty selection and for a first element that is no
// identifier, so InitContext needs a single test.
Mpd_ns::TBUnitItemIdent* OUnitFirstIdent(TQRBEditControllerBase* controller) {
  if (!controller || controller->GetSelectedCount() == 0) return nullptr;
  return UnitItemIdentOf(controller->GetFirstSelected());
}

}  // namespace

Mpd_ns::TBUnitItemIdent* UnitItemIdentOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::TBUnitItemIdent*>(element) : nullptr;
}

TQRBEditCtrlOUnitBase::TQRBEditCtrlOUnitBase(IQRBEC_Container* container,
                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      unitCtxtIdents_(std::make_unique<Bo_ns::TObjectsList>(this, L"UnitCtxtIdents")) {
  // With the two loops this gives 7, 50, 100 to 103, 105 to 116, 118, 119 and 121 to 124; 104, 117
  // and 120 are not added here.
  TECActionIDs supported{7, 50, 100, 101, 102, 103};
  for (std::uint32_t id = 105; id <= 116; ++id) supported.Include(id);
  for (std::uint32_t id : {118u, 119u, 121u, 122u, 123u, 124u}) supported.Include(id);
  // ORed in, so that the actions the base has already entered stay supported.
  SupportedActionsRef() |= supported;
  // Another kind of init record, or none, leaves the view kind at 0.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitIOUnitBase*>(init)) viewKind_ = record->viewKind;
}

// The unit edit controller holds callbacks that capture this object, so it has to go while the
// object still exists.
TQRBEditCtrlOUnitBase::~TQRBEditCtrlOUnitBase() {
  ReleaseLogicID();
  ReleaseUnitEditController();
  unitCtxtIdents_->FreeEditObjects();
}

// ---- context

bool TQRBEditCtrlOUnitBase::SetDevice(Mpd_ns::IBaseDevice* device, bool rebuild) {
  // The same device returns early and leaves unit and port untouched.
  if (device == device_) return false;
  device_ = device;
  SetIOUnit(nullptr, false);
  if (rebuild) UpdateObjectsList();
  return true;
}

bool TQRBEditCtrlOUnitBase::SetIOUnit(Mpd_ns::IIOUnit* unit, bool rebuild) {
  if (unit == unit_) {
    // Choosing the unit already held goes back from a port to the unit as a whole. The result is
    // false even when the port changed, so a caller that needs to know must compare ports itself.
    if (unit_) SetPort(0, rebuild);
    return false;
  }
  // The inner steps run without a rebuild, so the list is built once, at the end, when all three
  // values fit together.
  SetPort(0, false);
  Mpd_ns::IBaseDevice* device = unit ? unit->AsMPO()->GetDevice() : nullptr;
  // A unit of another device: the old unit is let go first. The device's change lets go of the
  // unit too, and with the old unit still held that would take the device away again, leaving
  // the new unit without its device.
  if (unit && unit_ && device != device_) SetIOUnit(nullptr, false);
  // Must come before the unit is stored, because a change of device lets go of the unit held. From
  // unit 3 of device A to unit 5 of device B, the step above leaves device and unit null, this
  // sets B, and only then is unit 5 stored. A null unit clears the device as well.
  SetDevice(device, false);
  unit_ = unit;
  if (rebuild) UpdateObjectsList();
  return true;
}

bool TQRBEditCtrlOUnitBase::SetPort(std::uint16_t port, bool rebuild) {
  if (port == port_) return false;
  port_ = port;
  // The remembered far end belongs to the old port, so it is reset; UpdateContextRemoteIdent fills
  // it again for the new one.
  remoteIdent_.SetIdent(Mpd_ns::TBUnitItemIdent::TIdent{});
  if (rebuild) UpdateObjectsList();
  return true;
}

bool TQRBEditCtrlOUnitBase::SetItemStatusFilter(std::uint32_t value) {
  if (value == itemStatusFilter_) return false;
  itemStatusFilter_ = value;
  // Without a unit edit controller the value is just kept; CreateUnitEditController applies it
  // later.
  if (unitEditCtrl_) unitEditCtrl_->SetItemStatusMask(value);
  return true;
}

Mpd_ns::IIOUnit* TQRBEditCtrlOUnitBase::GetCurrentIOUnit() {
  if (GetSelectedCount() == 0) return nullptr;
  // Goes through EditObjectToMPObject, so a selected identifier yields the object it refers to,
  // and a unit row yields itself.
  Mpd_ns::IMPObject* object = EditObjectToMPObject(GetFirstSelected());
  return object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
}

void TQRBEditCtrlOUnitBase::GetContextIdent(Mpd_ns::TBUnitItemIdent& ident) {
  Mpd_ns::TBUnitItemIdent::TIdent whole;
  // Device 2 with unit 5 and port 3 gives 2, 5, 3; device 2 without a unit gives device 0 and unit
  // 0, so the identifier alone does not tell which device is the context.
  whole.device = device_ && unit_ ? OUnitDeviceNumber(device_) : 0;
  whole.unit = OUnitNumber(unit_);
  whole.index = port_;
  whole.type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;
  ident.SetIdent(whole);
}

std::uint32_t TQRBEditCtrlOUnitBase::GetSelectedItemTypes() {
  if (GetSelectedCount() == 0) return 0;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  // A first entry without an object makes the whole answer 0. Later entries that are no
  // identifiers merely add nothing: a key (2) and a display (4) give 6.
  if (selection.Count() == 0 || !selection.GetItem(0).TryGetEditObject()) return 0;
  std::uint32_t types = 0;
  for (std::uint32_t i = 0; i < selection.Count(); ++i)
    if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(selection.GetItem(i).TryGetEditObject()))
      types |= ident->GetType();
  return types;
}

bool TQRBEditCtrlOUnitBase::IsAmongCtxtIdents(const Mpd_ns::TBUnitItemIdent& ident) const {
  // The whole key counts, so two ports of the same unit are different identifiers here.
  const std::uint64_t key = OUnitIdentKey(ident);
  for (std::uint32_t i = 0; i < unitCtxtIdents_->Count(); ++i) {
    Mpd_ns::TBUnitItemIdent* known =
        UnitItemIdentOf(unitCtxtIdents_->GetItemConst(i).TryGetEditObject());
    if (known && OUnitIdentKey(*known) == key) return true;
  }
  return false;
}

// ---- the unit edit controller

void TQRBEditCtrlOUnitBase::CreateUnitEditController() {
  // An existing controller is kept and merely set up again, so a second call neither leaks nor
  // replaces it.
  if (!unitEditCtrl_) unitEditCtrl_ = new Unitslink_ns::TQRBUnitEditController(L"IOUnit");
  unitEditCtrl_->SetItemStatusMask(itemStatusFilter_);
  unitEditCtrl_->SetDevice(device_);
  Mpd_ns::TBUnitItemIdent ident;
  GetContextIdent(ident);
  // The context port is dropped here: a fresh controller starts with the unit as a whole selected.
  ident.SetPort(0);
  unitEditCtrl_->SetSelectedIdent(ident, false);
  // The undo manager is fetched at each request instead of being stored, so the controller gets
  // whichever one is current.
  unitEditCtrl_->OnGetUndoManager = [this](void*) { return GetUndoManager(); };
  // The report is answered with true whether or not an element of the list matched it.
  unitEditCtrl_->OnSelect = [this](void* sender, const Mpd_ns::TBUnitItemIdent& selected,
                                   bool& result) {
    OnPainterItemSelected(sender, selected);
    result = true;
  };
}

bool TQRBEditCtrlOUnitBase::IsContextConnected() {
  // Port 0 means the unit as a whole, which has no connection to ask about; leaving here also
  // avoids creating a unit edit controller for nothing.
  if (port_ == 0 || !unit_) return false;
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true);
  return edit && edit->IsUnitPortConnected(port_);
}

bool TQRBEditCtrlOUnitBase::UpdateContextRemoteIdent() {
  // Without a connection the last remembered far end stays as it is; SetPort is what clears it.
  if (!IsContextConnected()) return false;
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = unit_->GetPeerAtPort(port_, peerPort);
  Mpd_ns::TBUnitItemIdent::TIdent reported;
  reported.device = OUnitDeviceNumber(device_);
  reported.type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;
  reported.unit = OUnitNumber(peer);
  reported.index = static_cast<std::uint16_t>(peerPort);
  Mpd_ns::TBUnitItemIdent::TIdent known = remoteIdent_.GetIdent();
  // The type is levelled before the comparison, so a difference in type alone does not count as a
  // change.
  known.type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;
  remoteIdent_.SetIdent(known);
  if (known == reported) return false;
  remoteIdent_.SetIdent(reported);
  return true;
}

// The base leaves the identifier as reported; a derived class can map it to the one its list
// holds.
bool TQRBEditCtrlOUnitBase::AdjustPainterIdent(Mpd_ns::TBUnitItemIdent&) { return false; }

void TQRBEditCtrlOUnitBase::OnPainterItemSelected(void* sender,
                                                  const Mpd_ns::TBUnitItemIdent& reported) {
  // Reports from any other sender, such as a unit edit controller that has since been replaced,
  // are ignored.
  if (!sender || sender != unitEditCtrl_) return;
  Mpd_ns::TBUnitItemIdent ident(reported);
  AdjustPainterIdent(ident);
  Mpd_ns::TBUnitItemIdent* first = GetSelectedCount() > 0 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
  // Stops the echo: a selection made here is passed on by DoOnSelectChange, and a report of that
  // same item ends at this line.
  if (first && OUnitIdentKey(*first) == OUnitIdentKey(ident)) return;
  const std::uint32_t count = GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::TBUnitItemIdent* element = UnitItemIdentOf(GetElementAt(nullptr, i));
    // Rows that are units carry no identifier and never match; when nothing matches, the selection
    // stays as it was.
    if (element && OUnitIdentKey(*element) == OUnitIdentKey(ident)) {
      ClearSelection(false);
      SelectByIndex(i);
      return;
    }
  }
}

void TQRBEditCtrlOUnitBase::DoOnSelectChange() {
  TEditControllerMPBOBase::DoOnSelectChange();
  Mpd_ns::TBUnitItemIdent* first = GetSelectedCount() > 0 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
  // A selected unit row has no identifier to pass on, so the unit edit controller keeps its own
  // selection. An empty selection does go on, as an empty identifier.
  if (GetSelectedCount() > 0 && !first) return;
  // Switched off or asleep the controller keeps no unit edit controller.
  if (GetEditMode() == cmOff || IsSleepingMode(GetEditMode())) return;
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true);
  if (!edit) return;
  const Mpd_ns::TBUnitItemIdent empty;
  const Mpd_ns::TBUnitItemIdent& wanted = first ? *first : empty;
  if (OUnitIdentKey(*edit->GetSelectedIdent()) != OUnitIdentKey(wanted))
    edit->SetSelectedIdent(wanted, false);
}

bool TQRBEditCtrlOUnitBase::DoAutoSelect(std::set<std::uint32_t>& indices) {
  // False hands the choice back to GetSavedSelection, which then asks the base for the stored
  // selection.
  if (GetEditMode() != cmEdit || unitCtxtIdents_->Count() == 0) return false;
  Mpd_ns::TBUnitItemIdent* wanted =
      UnitItemIdentOf(unitCtxtIdents_->GetItemConst(0).TryGetEditObject());
  // True without an index still counts as an answer, so the stored selection is not used; the same
  // holds when the loop finds no match.
  if (!wanted) return true;
  const std::uint32_t count = GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, i);
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
    auto* unit = !ident && element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr;
    // An identifier row must match in full, a unit row by unit number alone: a wanted port 3 of
    // unit 5 selects the row of unit 5. Unit 0 is excluded because it means no unit.
    const bool matches = ident ? OUnitIdentKey(*ident) == OUnitIdentKey(*wanted)
                               : unit && wanted->GetUnit() != 0 &&
                                     OUnitNumber(unit) == wanted->GetUnit();
    if (matches) {
      indices.insert(i);
      break;
    }
  }
  return true;
}

bool TQRBEditCtrlOUnitBase::GetSavedSelection(std::set<std::uint32_t>& indices) {
  if (DoAutoSelect(indices)) return true;
  return TEditControllerMPBOBase::GetSavedSelection(indices);
}

Unitslink_ns::TQRBUnitEditController* TQRBEditCtrlOUnitBase::GetUnitEditController(bool create) {
  // The creating call is virtual, so a derived class can supply its own controller; with create
  // false the result may be null.
  if (create && !unitEditCtrl_) CreateUnitEditController();
  return unitEditCtrl_;
}

void TQRBEditCtrlOUnitBase::Adopt(Unitslink_ns::TQRBUnitEditController* controller) {
  // Adopting the controller already held must do nothing, since the release below would delete the
  // very object being taken over.
  if (controller == unitEditCtrl_) return;
  ReleaseUnitEditController();
  unitEditCtrl_ = controller;
}

void TQRBEditCtrlOUnitBase::ReleaseUnitEditController() {
  if (!unitEditCtrl_) return;
  unitEditCtrl_->Shutdown();
  delete unitEditCtrl_;
  // Cleared so that a second release does nothing and the next GetUnitEditController(true) builds
  // a new one.
  unitEditCtrl_ = nullptr;
}

void TQRBEditCtrlOUnitBase::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  // Tested after the base has run, because the new mode is passed by reference and the base may
  // alter it.
  if (newMode == cmOff || newMode == cmSleep) ReleaseUnitEditController();
}

// ---- logic tree destination

Mpd_ns::ILogicID* TQRBEditCtrlOUnitBase::GetLogicID() {
  if (!device_) return nullptr;
  // The cached ID stays tied to the device it was made for; InitContext releases it so that the
  // next call uses the device then current.
  if (!logicID_)
    logicID_ = new Mpd_ns::TLogicID(device_->AsMPO()->AsBO(), nullptr, std::wstring(),
                                    kOUnitLogicIDFlags);
  return logicID_;
}

void TQRBEditCtrlOUnitBase::ReleaseLogicID() {
  delete logicID_;
  logicID_ = nullptr;
}

void* TQRBEditCtrlOUnitBase::GetInterface(const Platform::Guid& id) {
  // The cast must come before the conversion to a void pointer: the destination interface is a
  // second base class, so its address can differ from that of the object itself.
  if (id == IID_IQRBLogicTreeDest) return static_cast<IQRBLogicTreeDest*>(this);
  return TEditControllerMPBOBase::GetInterface(id);
}

// ---- texts

std::wstring TQRBEditCtrlOUnitBase::GetCaption() {
  if (!device_) return L"IOUnits (context object invalid)";
  Mpd_ns::IMPObject* object = device_->AsMPO();
  return device_->GetDeviceTypeText() + L" \"" + object->GetDescription(0) + L"\", IOUnits";
}

std::wstring TQRBEditCtrlOUnitBase::GetElementTypeName() {
  Mpd_ns::TBUnitItemIdent* ident =
      GetSelectedCount() > 0 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
  if (!ident) return L"Empty IOUnitIdent";
  std::wstring kind;
  // The port test comes first, so an identifier that answers to both tests is named as a port.
  if (ident->IsPort()) {
    kind = L"IOUnit Port";
  } else if (ident->IsUnit()) {
    kind = L"IOUnit";
  } else if ((ident->GetType() & 0x0E) != 0) {
    // The mask 0x0E lets through 2, 4, 8 and their combinations; a combination such as 6 matches
    // no case and is named UNKNOWN.
    switch (ident->GetType()) {
      case 2: kind = L"IOUnit Key"; break;
      case 4: kind = L"IOUnit Display"; break;
      case 8: kind = L"IOUnit Encoder"; break;
      default: kind = L"IOUnit Item UNKNOWN"; break;
    }
  } else {
    kind = L"Empty IOUnitIdent";
  }
  Bo_ns::IQRBEditObject* ref = ident->GetRefObject();
  // The name of the object referred to goes before the identifier's own.
  const std::wstring name = ref ? ref->GetName() : ident->GetName();
  return kind + L"(" + name + L")";
}

std::wstring TQRBEditCtrlOUnitBase::GetElementText(Bo_ns::IQRBEditObject* element,
                                                   std::int32_t column) {
  if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element)) {
    if (!ident->GetLabelText().empty()) return ident->GetLabelText();
    // An item without a label of its own reads as its kind and number.
    const wchar_t* kind = nullptr;
    switch (ident->GetType()) {
      case 2: kind = L"Key"; break;
      case 4: kind = L"Display"; break;
      case 8: kind = L"Encoder"; break;
      default: break;
    }
    // Type 2 with port number 7 and no label reads "Key 7". Other types have no such text and
    // return their empty label.
    return kind ? Platform::FormatW(L"%s %u", kind, static_cast<unsigned>(ident->GetPort()))
                : ident->GetLabelText();
  }
  // A unit of the device's list reads as its name, the caption its entry holds (the base has
  // no text for it).
  if (auto* unit = element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr)
    return unit->AsMPO()->AsEO()->GetName();
  return TEditControllerMPBOBase::GetElementText(element, column);
}

std::wstring TQRBEditCtrlOUnitBase::GetUndoCaption(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters) {
  // Depends on NoteRemovedUnit having run before the removal; without a noted name the base's
  // caption is used.
  if (actionID != 7 || removedUnitName_.empty())
    return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
  return GetActionName(actionID) + L" \"" + removedUnitName_ + L"\"";
}

void TQRBEditCtrlOUnitBase::NoteRemovedUnit(TQRBEditCtrlDragObject* parameters) {
  // Cleared first, so that a removal without a unit row does not carry the name of an earlier one.
  removedUnitName_.clear();
  Bo_ns::IQRBEditObject* first = nullptr;
  // The source objects of the parameters go before the selection, which is looked at only when
  // there are none.
  if (parameters && parameters->SrcObjects().Count() > 0)
    first = parameters->SrcObjects().GetItem(0).TryGetEditObject();
  else if (GetSelectedCount() > 0)
    first = GetFirstSelected();
  // A unit row is the unit itself; an identifier names its kind in the element type name.
  auto* unit = first && !UnitItemIdentOf(first) ? dynamic_cast<Mpd_ns::IIOUnit*>(first) : nullptr;
  // The name is copied now because the unit itself may be gone by the time the caption is asked
  // for.
  if (unit) removedUnitName_ = unit->AsMPO()->AsEO()->GetName();
}

bool TQRBEditCtrlOUnitBase::SetElementLabel(Bo_ns::IQRBEditObject* element,
                                            const std::wstring& text) {
  auto* unit = element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr;
  if (!unit) return TEditControllerMPBOBase::SetElementLabel(element, text);
  Bo_ns::IQRBPropertyManager* properties = unit->AsMPO()->AsPM();
  // A unit without a property manager, or a write that reports 0 or less, counts as failed.
  return properties && properties->SetPropertyText(L"Label", text) > 0;
}

// ---- context set-up

void TQRBEditCtrlOUnitBase::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  TECActionIDs undo = GetUndoActions();
  undo.Include(7);
  // Action 105 is supported but not added to the undo set here, which is why this range starts at
  // 106 and not at 105 as in the constructor.
  for (std::uint32_t id = 106; id <= 116; ++id) undo.Include(id);
  for (std::uint32_t id : {118u, 119u, 121u, 122u, 123u, 124u}) undo.Include(id);
  SetUndoActions(undo);
}

bool TQRBEditCtrlOUnitBase::InitContext(TQRBEditControllerBase* remote) {
  // The logic ID was made for the device held so far, which may change below.
  ReleaseLogicID();
  Bo_ns::IBlockObject* context = GetContext();
  Mpd_ns::IIOUnit* unit = OUnitAsUnit(context);
  Mpd_ns::IBaseDevice* device = OUnitAsDevice(context);
  Mpd_ns::TBUnitItemIdent* remoteIdent = OUnitFirstIdent(remote);
  bool changed;
  if (unit) {
    changed = SetIOUnit(unit, false);
    if (remoteIdent) {
      // Must follow SetIOUnit, which puts the port back to 0. With unit and port 3 unchanged, the
      // port therefore goes 3, 0, 3 and this step reports a change.
      if (remoteIdent->IsPort()) changed |= SetPort(remoteIdent->GetPort(), false);
      // Moving from one key to another on the same unit changes neither unit nor port, so the
      // remembered identifiers are what reveals it. They are compared here, before the refresh
      // below replaces them.
      changed |= !IsAmongCtxtIdents(*remoteIdent);
    }
  } else if (device) {
    // Letting go of the unit also clears the device, so the device has to be set after this and
    // not before.
    changed = SetIOUnit(nullptr, false);
    changed |= SetDevice(device, false);
  } else {
    // Clearing the device lets go of the unit as well.
    changed = SetDevice(nullptr, false);
  }
  Mpd_ns::TBUnitItemIdent ident;
  GetContextIdent(ident);
  // Catches the case where the context is unchanged but the unit edit controller is missing or has
  // moved to another device or item.
  const bool shown = unitEditCtrl_ && unitEditCtrl_->GetDevice() == device_ &&
                     OUnitIdentKey(*unitEditCtrl_->GetSelectedIdent()) == OUnitIdentKey(ident);
  // Switched off or asleep the controller keeps no unit edit controller.
  const bool resting = GetEditMode() == cmOff || IsSleepingMode(GetEditMode());
  if (!resting && (changed || !shown)) {
    Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true);
    edit->SetDevice(device_);
    edit->SetSelectedIdent(ident, false);
    // The objects are freed while the entries still exist; after Clear there would be no entry
    // left to reach them through.
    unitCtxtIdents_->FreeEditObjects();
    unitCtxtIdents_->Clear();
    if (remoteIdent) {
      Bo_ns::TObjectsList& selection = remote->GetSelectedList();
      for (std::uint32_t i = 0; i < selection.Count(); ++i) {
        Mpd_ns::TBUnitItemIdent* selected = UnitItemIdentOf(selection.GetItem(i).TryGetEditObject());
        // The remote selection may be mixed; entries that are no identifiers are not remembered.
        if (!selected) continue;
        unitCtxtIdents_->Add(Bo_ns::TListObject(0, L""));
        unitCtxtIdents_->Last().SetEditObject(selected, true);
      }
    } else {
      // Without a remote identifier the unit edit controller's own selection becomes the single
      // remembered one, so DoAutoSelect still has something to look for.
      Mpd_ns::TBUnitItemIdent current(*edit->GetSelectedIdent());
      unitCtxtIdents_->Add(Bo_ns::TListObject(0, L""));
      unitCtxtIdents_->Last().SetEditObject(&current, true);
    }
  }
  // Asking for the far end could create a unit edit controller through IsContextConnected, which
  // must not happen while resting.
  if (resting) return changed;
  // The update stands on the left so that it runs even when a change is already known; the other
  // way round it would be skipped and the far end would stay outdated.
  return UpdateContextRemoteIdent() || changed;
}

bool TQRBEditCtrlOUnitBase::GetContextFromMaster(TQRBEditControllerBase* master,
                                                 Bo_ns::IBlockObject*& out) {
  // False means that the present context stays and the out value is not set.
  if (!master || master != GetContextMaster()) return false;
  const std::uint32_t count = master->GetSelectedCount();
  if (count > 1) return false;
  // An empty selection is a real answer: true with null clears the context, whereas several
  // selected elements leave it as it is.
  if (count == 0) {
    out = nullptr;
    return true;
  }
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(master->GetFirstSelected());
  // The identifier was already taken over by the last InitContext, so the context need not change.
  if (ident && IsAmongCtxtIdents(*ident)) return false;
  auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(master);
  // A master of the same family resolves the entry itself; for any other, the plain object lookup
  // has to do.
  Bo_ns::IBlockObject* object =
      resolver ? resolver->ResolveListObject(master->GetSelectedLO()) : master->GetBO(master->GetSelectedLO());
  if (OUnitAsUnit(object) || OUnitAsDevice(object)) {
    out = object;
    return true;
  }
  if (!ident) {
    // A row that is no identifier and did not resolve can still be answered by a unit controller
    // through its current unit.
    auto* unitMaster = dynamic_cast<TQRBEditCtrlOUnitBase*>(master);
    Mpd_ns::IIOUnit* unit = unitMaster ? unitMaster->GetCurrentIOUnit() : nullptr;
    if (!unit) return false;
    out = unit->AsMPO()->AsBO();
    return true;
  }
  // An identifier that resolved to nothing: the master's device knows its unit.
  auto* unitMaster = dynamic_cast<TQRBEditCtrlOUnitBase*>(master);
  // A master that is no unit controller has no device to offer, so the one held here is used.
  Mpd_ns::IBaseDevice* device = unitMaster ? unitMaster->GetDevice() : device_;
  // Device 0 in the identifier means unspecified and passes; any other number must be that of the
  // device, or a unit of the same number on another device would be picked.
  if (!device || (ident->GetDevice() != 0 && ident->GetDevice() != OUnitDeviceNumber(device)))
    return false;
  if (ident->GetUnit() != 0) {
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(ident->GetUnit());
    if (!unit) return false;
    out = unit->AsMPO()->AsBO();
    return true;
  }
  // With unit number 0 the identifier names no unit, so the device itself becomes the context.
  out = device->AsMPO()->AsBO();
  return true;
}

// ---- list

void TQRBEditCtrlOUnitBase::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                          std::uint16_t level) {
  // The list is flat: a request for the children of an entry adds nothing.
  if (level != 0 && parent) return;
  if (list) FillElementList(list);
}

void TQRBEditCtrlOUnitBase::FillElementList(Bo_ns::TObjectsList* list) {
  auto addUnit = [list](Mpd_ns::IIOUnit* unit) {
    if (!unit) return;
    Mpd_ns::IMPObject* object = unit->AsMPO();
    list->Add(Bo_ns::TListObject(static_cast<std::int32_t>(object->AsBO()->GetID()),
                                 unit->GetUnitName()));
    list->Last().SetEditObject(object->AsEO(), false);
  };
  // A context unit limits the list to itself, even though its device is known too.
  if (unit_) {
    addUnit(unit_);
    return;
  }
  Mpd_ns::TMPObjectVec* vector = device_ ? device_->GetIOUnits() : nullptr;
  auto* units = vector ? static_cast<Bo_ns::IBOBaseVector*>(vector) : nullptr;
  if (!units) return;
  // Vector elements that are no units come back as null and are skipped by addUnit.
  for (std::uint32_t i = 0; i < units->Size(); ++i) addUnit(OUnitAsUnit(units->GetByIndex(i)));
}

bool TQRBEditCtrlOUnitBase::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  Mpd_ns::IIOUnit* unit = nullptr;
  if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element)) {
    // Only an identifier of a whole unit may remove it; a port, key, display or encoder is
    // refused.
    if (!ident->IsUnit() || ident->IsPort()) return false;
    Bo_ns::IQRBEditObject* ref = ident->GetRefObject();
    unit = ref ? dynamic_cast<Mpd_ns::IIOUnit*>(ref) : nullptr;
    // Fallback for an identifier without a usable reference: the device looks the unit up by its
    // number.
    if (!unit && device_) unit = device_->GetIOUnit(ident->GetUnit());
  } else {
    // The rows of the unit list are the units themselves.
    unit = element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr;
  }
  if (!unit) return false;
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true);
  // The row lets go of the unit before it is deleted, so the list entry is not left pointing at
  // it.
  entry.listObject->ReleaseObject();
  // Cleared directly, not through SetIOUnit(nullptr), which would drop the device too; with the
  // device kept, the next fill lists its remaining units.
  if (unit == unit_) unit_ = nullptr;
  return edit->DeleteUnit(unit) == Unitslink_ns::uer_Success;
}

Mpd_ns::IMPObject* TQRBEditCtrlOUnitBase::ListObjectToMPObject(const Bo_ns::TListObject* entry) {
  return entry ? EditObjectToMPObject(entry->TryGetEditObject()) : nullptr;
}

Mpd_ns::IMPObject* TQRBEditCtrlOUnitBase::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  // An identifier is replaced by the object it refers to; without one the result is null.
  if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element)) element = ident->GetRefObject();
  return element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
}

}  // namespace Qrbobjedit
