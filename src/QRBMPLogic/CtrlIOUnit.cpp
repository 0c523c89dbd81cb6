/*
 * Lists the keys, displays and encoders of an IO unit and its sub-units as numbered items, and
 * handles dragging, mounting and connecting on them. FillElementList leads through
 * FillIdentObjectsList to ListUnitItems, which takes the items from the hardware database and
 * numbers them; EditObjectToMPObject goes back from such a number to the project object. A drag is
 * first tested in CanAcceptDrop, which leaves an action number in the drag object, and HandleDrop
 * then executes that action. The unit edit controller does the editing and reports back through
 * UEC_HandelEditStop, which rebuilds the list. The selected items in itemSelection_ and the linked
 * partsBrowser_ are shared by these paths.
 */
#include "QRBMPLogic/CtrlIOUnit.h"

#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "Components/QRBMPControls/QRBUnitsLink/PartsBrowseViewIntf.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UID.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kIOUnitCategory = L"EditController";
constexpr std::uint32_t kActionKeyAuth = 120;

TQRBEditControllerBase* CreateIOUnit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMPIOUnit(container, init);
}

// The block ID cut to 16 bits, the width of the unit number in an item ident; 0 for no unit.
std::uint16_t IOUnitNumberOf(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// Asks the unit's port manager first and falls back to the ID of the device the unit belongs to.
// Only the low byte is kept; 0 when there is neither.
std::uint8_t IOUnitDeviceByte(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
  if (ports) return static_cast<std::uint8_t>(ports->GetDeviceNumber());
  Mpd_ns::IBaseDevice* device = unit ? unit->AsMPO()->GetDevice() : nullptr;
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

// The offset resource of a sub-unit's place in its parent; the marker and a missing value are 0.
std::uint32_t IOUnitPlaceOffset(Mpd_ns::IIOUnit* unit, const wchar_t* name) {
  // Each link of this chain may be missing, and the result is then 0, which the caller can add
  // without shifting the item numbers.
  Hwinfo_ns::IHWPartCombi* combi = unit ? unit->GetSubPartCombi() : nullptr;
  Hwinfo_ns::IHWInfo* info = combi ? combi->GetInfo() : nullptr;
  Bo_ns::IQRBPropertyManager* props = info ? info->GetPropertyManager() : nullptr;
  if (!props || !props->HasProperty(name, false)) return 0;
  const std::uint32_t value = props->GetPropertyUInt32(name);
  return value == kIOUnitOffsetMarker ? 0 : value;
}

// The classes a project object may refer to that this controller lists: TKey and TIOUnit.
constexpr Bo_ns::TQRBClassID kIOUnitKeyClassID = Bo_ns::MakeClassID(
    0x87111385, 0x3019, 0x4573, {0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50});
constexpr Bo_ns::TQRBClassID kIOUnitUnitClassID = Bo_ns::MakeClassID(
    0x052976A7, 0x92F8, 0x4357, {0xBA, 0xF7, 0x87, 0x3C, 0x8D, 0xE8, 0x55, 0xAB});
// The master link to a parts browser: its update reasons and the actions it forwards.
constexpr std::uint32_t kIOUnitBrowserReasons = 0x210;
// Built on the first call and shared afterwards. SetPartsBrowser passes the same set for linking
// and unlinking, so both calls name the same actions.
const TECActionIDs& IOUnitBrowserActions() {
  static const TECActionIDs ids{7, 100, 101, 102, 103, 105, 106, 107, 108};
  return ids;
}
// The process-wide default of the item types.
std::uint32_t& IOUnitDefaultIdentTypes() {
  static std::uint32_t value = 1;
  return value;
}

// The number of a hardware item is the ID of the block object behind its info; 0 when the entry
// carries neither.
std::uint32_t IOUnitItemNumber(const Bo_ns::TListObject& entry) {
  Hwinfo_ns::IHWInfo* info = entry.GetHWInfo<Hwinfo_ns::IHWInfo>();
  Bo_ns::IBlockObject* object = info ? info->GetBlockObject() : nullptr;
  return object ? object->GetID() : 0;
}

}  // namespace

bool RegisterIOUnitController() { return RegisterControllerClass(kCtrlTypeIOUnit, &CreateIOUnit); }

namespace {
const bool ioUnitRegistered = RegisterIOUnitController();
}  // namespace

TEditControllerMPIOUnit::TEditControllerMPIOUnit(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TQRBEditCtrlOUnitBase(container, init) {
  (void)ioUnitRegistered;
  SupportedActionsRef().Include(kActionKeyAuth);
  // Only an init record of this controller's own type carries painter modes and item types; with
  // another record both members keep their defaults.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitIOUnit*>(init)) {
    painterModes_ = record->painterModes;
    identTypes_ = record->itemTypes;
  }
}

TEditControllerMPIOUnit::~TEditControllerMPIOUnit() = default;

// The types are a bit mask that FillIdentObjectsList tests kind by kind. An unchanged mask raises
// no events; otherwise the list is rebuilt first, so the handlers called after it already see the
// new items.
std::uint32_t TEditControllerMPIOUnit::SetIdentTypes(std::uint32_t types) {
  if (types == identTypes_) return types;
  identTypes_ = types;
  UpdateObjectsList();
  FireItemSelectionChanged();
  if (OnSelectableTypesChanged) OnSelectableTypesChanged();
  return types;
}

void TEditControllerMPIOUnit::FireItemSelectionChanged() {
  if (OnItemSelectionChanged) OnItemSelectionChanged(this);
}

std::uint32_t TEditControllerMPIOUnit::GetDefaultIdentTypes() { return IOUnitDefaultIdentTypes(); }

void TEditControllerMPIOUnit::SetPartsBrowser(TQRBEditControllerBase* browser) {
  if (browser == partsBrowser_) return;
  // There may be no edit controller yet. The browser is kept in partsBrowser_ all the same, and
  // CreateUnitEditController hands it over later.
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  // The old browser is taken out completely before the new one is looked at, so at most one
  // browser is linked at a time.
  if (partsBrowser_) {
    if (edit) edit->SetPartsBrowseView(nullptr);
    UpdateMasterLink(partsBrowser_, false, kIOUnitBrowserReasons, IOUnitBrowserActions());
    partsBrowser_ = nullptr;
  }
  auto* view = browser ? dynamic_cast<Unitslink_ns::TQRBPartsBrowseViewInterf*>(browser) : nullptr;
  // A null browser, or one without the browse view interface, ends here: the old link is gone and
  // none replaces it.
  if (!view) return;
  partsBrowser_ = browser;
  UpdateMasterLink(browser, true, kIOUnitBrowserReasons, IOUnitBrowserActions());
  if (edit) edit->SetPartsBrowseView(view);
}

void TEditControllerMPIOUnit::MountPart(std::uint32_t partTypeID, Hwinfo_ns::IHWPartInfo* part,
                                        const std::wstring& name) {
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  // Without an edit controller nothing is mounted and no selection event is raised.
  if (!edit) return;
  edit->MountPart(partTypeID, part, itemSelection_, name);
  FireItemSelectionChanged();
}

void TEditControllerMPIOUnit::MoveItemSelection(const Mpd_ns::TBUnitItemIdent& ident) {
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  if (!edit) return;
  edit->MoveItemSelection(ident, itemSelection_);
  FireItemSelectionChanged();
}

void TEditControllerMPIOUnit::ClearItemSelection() {
  itemSelection_.clear();
  FireItemSelectionChanged();
}

// Keys and IO units are accepted as they are. Another object may be a reference to one: its UID is
// looked up among the keys and then the units, and on success the caller's pointer is replaced by
// the object found. When the result is false the pointer is unchanged.
bool TEditControllerMPIOUnit::ContainsObject(Bo_ns::IQRBEditObject*& object) {
  if (!object) return false;
  if (dynamic_cast<Mpd_ns::IKey*>(object) || dynamic_cast<Mpd_ns::IIOUnit*>(object)) return true;
  auto* block = dynamic_cast<Bo_ns::IBlockObject*>(object);
  Bo_ns::TQRBDataObjectsProvider* provider = Bo_ns::GetQRBDataObjectsProvider();
  Bo_ns::TUID uid;
  if (!block || !provider || !block->GetUIDAsTUID(&uid)) return false;
  for (const Bo_ns::TQRBClassID* classID : {&kIOUnitKeyClassID, &kIOUnitUnitClassID}) {
    Bo_ns::IBlockObject* found = nullptr;
    if (!provider->FindReferencedObject(classID, &uid, found, static_cast<std::uint32_t>(-1)) ||
        !found)
      continue;
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(found);
    // The class ID alone is not enough: the object found must also be an edit object and really be
    // a key or a unit, else the next class is tried.
    if (!edit || !(dynamic_cast<Mpd_ns::IKey*>(found) || dynamic_cast<Mpd_ns::IIOUnit*>(found)))
      continue;
    object = edit;
    return true;
  }
  return false;
}

// Returns -1 for a drag of another type and the source count when it is not exactly one, so three
// sources give 3 and nothing is executed. With one source the result is 1 or 0 for the action
// CanAcceptDrop chose; 0 thus also stands for an empty drag.
std::int32_t TEditControllerMPIOUnit::HandleDrop(TQRBEditCtrlDragObject* drag) {
  auto* unitDrag = drag ? dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(drag) : nullptr;
  if (!unitDrag) return -1;
  const std::uint32_t count = unitDrag->SrcObjects().Count();
  if (count != 1) return static_cast<std::int32_t>(count);
  return ExecuteAction(unitDrag->ActionID, unitDrag) ? 1 : 0;
}

// The return value says whether the drag was dealt with here, not whether it may be dropped; that
// verdict is in Accept. For a drag it deals with, ActionID and Kind are left ready for HandleDrop.
bool TEditControllerMPIOUnit::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  auto* unitDrag = drag ? dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(drag) : nullptr;
  if (!unitDrag) return TQRBEditCtrlOUnitBase::CanAcceptDrop(drag);
  // The same drag object is tested again as the mouse moves, so the verdict of the last position
  // must be cleared first.
  unitDrag->Accept = false;
  unitDrag->Result = Unitslink_ns::uer_UnknownResult;
  bool handled = false;
  Bo_ns::TObjectsList& sources = unitDrag->SrcObjects();
  if (sources.Count() == 1) {
    Bo_ns::IQRBEditObject* first = sources.GetItem(0).TryGetEditObject();
    Mpd_ns::TBUnitItemIdent* sourceIdent = UnitItemIdentOf(first);
    // A source is either an item of a unit or a part, never both: once the source has an ident,
    // the part is ignored.
    Hwinfo_ns::IHWPartInfo* part = sourceIdent ? nullptr : unitDrag->Part;
    Mpd_ns::TBUnitItemIdent* hit =
        unitDrag->HitObjects().Count() > 0
            ? UnitItemIdentOf(unitDrag->HitObjects().GetItem(0).TryGetEditObject())
            : nullptr;
    // Puts a question of the given kind to the edit controller, which answers in unitDrag->Result.
    // Without a controller Result stays as it was, which is why it is reset before a test whose
    // answer counts as the verdict.
    auto test = [&](std::int32_t kind) {
      unitDrag->Kind = kind;
      bool done = false;
      if (Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true))
        edit->OnEditCB(unitDrag, &done);
    };
    auto identOf = [](const Mpd_ns::TBUnitItemIdent& ident) {
      return Mpd_ns::TUnitItemIdent(ident.GetDevice(), ident.GetUnit(), ident.GetPort());
    };
    // A part over an item: the item hit becomes the source ident, and the controller is asked
    // whether the part may be connected there. Yes selects action 106 with the real edit kind; no
    // leaves action 105 with the kind that only asks.
    if (part && hit) {
      unitDrag->SetSrcIdent(identOf(*hit));
      unitDrag->SrcItemType = hit->GetType();
      unitDrag->ActionID = 105;
      test(Unitslink_ns::uet_AddConnectPartAccept);
      if (unitDrag->Result == Unitslink_ns::uer_Accepted) {
        unitDrag->ActionID = 106;
        unitDrag->Kind = Unitslink_ns::uet_AddConnectPart;
      } else {
        unitDrag->Kind = Unitslink_ns::uet_AddConnectPartAccept;
      }
      MountPart(part->GetTypeID(), part, L"MOUNT");
      handled = true;
    } else if ((!part || unitDrag->DragState != eds_Enter) && sourceIdent && hit) {
      // Unit number 0 stands for an item that belongs to no unit, so there is no connection to
      // move.
      if (sourceIdent->GetUnit() != 0) {
        unitDrag->SetDstIdent(identOf(*sourceIdent));
        unitDrag->DstItemType = sourceIdent->GetType();
        unitDrag->SetSrcIdent(Mpd_ns::TUnitItemIdent());
        unitDrag->ActionID = 105;
        // First asks whether the dragged item's port is connected at all; the empty source ident
        // leaves the other end open. Only a connected port can be moved or disconnected.
        test(Unitslink_ns::uet_IsPortConnected);
        if (unitDrag->Result == Unitslink_ns::uer_PortConnected) {
          MoveItemSelection(*sourceIdent);
          // The target decides the edit. From an item of unit 3 to one of unit 5 it is a
          // reconnect, action 107; to a target with unit number 0 it is a disconnect, action 108.
          const bool toUnit = hit->GetUnit() != 0;
          unitDrag->SetDstIdent(identOf(*sourceIdent));
          unitDrag->SetSrcIdent(identOf(*hit));
          // Result still holds uer_PortConnected from the first question and must not be mistaken
          // for the answer to the second.
          unitDrag->Result = Unitslink_ns::uer_UnknownResult;
          test(toUnit ? Unitslink_ns::uet_ReConnectUnitAccept : Unitslink_ns::uet_DisconnectUnitAccept);
          if (unitDrag->Result == Unitslink_ns::uer_Accepted) {
            unitDrag->ActionID = toUnit ? 107 : 108;
            unitDrag->Kind = toUnit ? Unitslink_ns::uet_ReConnectUnit : Unitslink_ns::uet_DisconnectUnit;
          } else {
            unitDrag->ActionID = 105;
            unitDrag->Kind =
                toUnit ? Unitslink_ns::uet_ConnectUnitAccept : Unitslink_ns::uet_DisconnectUnitAccept;
          }
        }
      }
      handled = true;
    } else if (part && unitDrag->DragState == eds_Enter && !hit) {
      // A part that enters without an item under it is mounted already, but no test is run, so the
      // drop is not accepted yet.
      MountPart(part->GetTypeID(), part, L"MOUNT");
      handled = true;
    }
  } else if (sources.Count() > 1) {
    // Several sources at once are refused here without asking the base class: Result was not
    // touched, so Accept becomes false. An empty source list does go to the base class.
    handled = true;
  }
  unitDrag->Accept = unitDrag->Result == Unitslink_ns::uer_Accepted;
  if (!handled) return TQRBEditCtrlOUnitBase::CanAcceptDrop(drag);
  return true;
}

void TEditControllerMPIOUnit::OnObjectRemoved(TQRBEditControllerBase* object) {
  // The controller going away may be the context master; the pointer is dropped so that it is not
  // used afterwards.
  if (object && object == GetContextMaster()) SetContextMaster(nullptr);
}

void TEditControllerMPIOUnit::UEC_HandelEditStop(void* sender) {
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerMPIOUnit::UEC_HandelEditStop", this, 0, true);
  std::int32_t kind = Unitslink_ns::uet_Unkown;
  std::int32_t result = Unitslink_ns::uer_UnknownResult;
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  // The sender arrives untyped. If it is not the edit controller, it must be a pointer to an
  // IQRBEditObject, since the static_cast cannot check this and the dynamic_cast after it reads
  // the object.
  if (sender && sender == edit) {
    kind = edit->GetLastEditKind();
    result = edit->GetLastEditResult();
  } else if (auto* drag = sender ? dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(
                                       static_cast<Bo_ns::IQRBEditObject*>(sender))
                                 : nullptr) {
    kind = drag->Kind;
    result = drag->Result;
  }
  // Failed edits and mere accept questions leave the list as it is; only a successful edit of one
  // of the kinds below rebuilds it.
  if (result != Unitslink_ns::uer_Success) return;
  switch (kind) {
    case 4:
    case 12:
    case 16:
    case 21:
    case 22:
    case 23:
    case 24:
      UpdateObjectsList();
      profile.AddCheckpoint(L"UpdateObjectsList()", false);
      break;
    default: break;
  }
}

// The base class makes the controller; this adds what was set before it existed, the status filter
// and the parts browser.
void TEditControllerMPIOUnit::CreateUnitEditController() {
  TQRBEditCtrlOUnitBase::CreateUnitEditController();
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  if (!edit) return;
  edit->SetItemStatusMask(GetItemStatusFilter());
  edit->OnViewUpdate = [](void*) {};
  // A handler already set by the base class is kept. The lambda holds this controller's pointer,
  // so the edit controller must not call it after this one is gone.
  if (!edit->OnEditStop) edit->OnEditStop = [this](void* sender) { UEC_HandelEditStop(sender); };
  if (partsBrowser_)
    if (auto* view = dynamic_cast<Unitslink_ns::TQRBPartsBrowseViewInterf*>(partsBrowser_))
      edit->SetPartsBrowseView(view);
}

void TEditControllerMPIOUnit::DoAfterExecuteAction(std::uint32_t actionID,
                                                   TQRBEditCtrlDragObject* parameters,
                                                   bool& handled, bool success, bool& refresh) {
  // Clears the selection whether or not the action succeeded, and before the base class runs, so
  // code called from there finds it empty.
  if (actionID == 101 || actionID == 102) itemSelection_.clear();
  TQRBEditCtrlOUnitBase::DoAfterExecuteAction(actionID, parameters, handled, success, refresh);
}

void TEditControllerMPIOUnit::SetKeyAuthView(bool on) {
  if (on == keyAuthView_) return;
  keyAuthView_ = on;
}

// Returns how many items of one type the unit's hardware part has and, unless noOffsets is set,
// appends an ident for each to the list. With noOffsets the list is not touched. A missing
// database or part gives 0.
std::uint32_t TEditControllerMPIOUnit::ListUnitItems(Bo_ns::TObjectsList* list,
                                                     Mpd_ns::IIOUnit* unit, std::uint32_t type,
                                                     bool noOffsets) {
  Mpd_ns::IMPObject* object = unit ? unit->AsMPO() : nullptr;
  Hwinfo_ns::IHWInfoDB* db = object ? object->GetHWInfoDB() : nullptr;
  if (!db) return 0;
  std::uint32_t partType = 0;
  std::uint32_t modeBits = 0;
  unit->GetHWPartNumbers(partType, modeBits);
  Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(partType);
  if (!part) return 0;
  Bo_ns::TObjectsList items(this, L"IOUnitItems");
  const wchar_t* offsetName = L"KeyOffset";
  std::uint32_t offset = 0;
  switch (type) {
    case kIOUnitItemKeys: db->ListKeyInfos(part, modeBits, items); break;
    case kIOUnitItemDisplays:
      db->ListDisplayInfos(part, modeBits, items);
      offsetName = L"DisplayOffset";
      // Display and encoder numbers start at 1 in an ident, while key numbers take the hardware
      // number as it is.
      offset = 1;
      break;
    default:
      db->ListEncoderInfos(part, modeBits, items);
      offsetName = L"EncoderOffset";
      offset = 1;
      break;
  }
  const std::uint32_t count = items.Count();
  if (noOffsets || count == 0) return count;
  // The items of a sub-unit are listed under its parent: they carry the parent's number, shifted
  // by the place the sub-unit takes in it. The device byte still comes from the unit itself.
  Mpd_ns::IIOUnit* parent = unit->GetChildId() != 0 ? unit->GetParentUnit() : nullptr;
  if (parent) offset += IOUnitPlaceOffset(unit, offsetName);
  Mpd_ns::IIOUnit* owner = parent ? parent : unit;
  const std::uint16_t unitNumber = IOUnitNumberOf(owner);
  const std::uint8_t device = IOUnitDeviceByte(unit);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A display with hardware number 2 in a sub-unit whose DisplayOffset is 4 gets 2 + 1 + 4 = 7.
    const std::uint32_t item = IOUnitItemNumber(items.GetItemConst(i)) + offset;
    Mpd_ns::TBUnitItemIdent ident(unitNumber, static_cast<std::uint16_t>(item),
                                  static_cast<std::uint16_t>(type), owner->AsMPO(), device);
    // The row value of a display counts from 0 again, so the display with ident number 7 has row
    // value 6. Keys and encoders use the ident number itself.
    const std::int32_t value =
        static_cast<std::int32_t>(type == kIOUnitItemDisplays ? item - 1 : item);
    list->Add(Bo_ns::TListObject(value, L""));
    list->Last().SetEditObject(&ident, true);
  }
  return count;
}

std::uint32_t TEditControllerMPIOUnit::FillIdentObjectsList(Bo_ns::TObjectsList* list,
                                                            Mpd_ns::IIOUnit* unit, bool noOffsets) {
  if (!list || !unit) return 0;
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerMPIOUnit::FillIdentObjectsList", this, 0,
                                    true);
  Mpd_ns::IBaseDevice* device = unit->AsMPO()->GetDevice();
  // The unit comes first and then its sub-units, found through the device. Without a device only
  // the unit is listed, and a sub-unit ID that leads back to the unit is skipped so that its items
  // do not appear twice.
  std::vector<Mpd_ns::IIOUnit*> units{unit};
  if (auto* subUnits = dynamic_cast<Bo_ns::IBVBaseVector*>(unit->GetSubUnitIDs())) {
    for (std::uint32_t i = 0; i < subUnits->Size(); ++i) {
      Mpd_ns::IIOUnit* sub = device ? device->GetIOUnit(subUnits->GetValueAt(i)) : nullptr;
      if (sub && sub != unit) units.push_back(sub);
    }
  }
  std::uint32_t total = 0;
  static constexpr struct {
    std::uint32_t type;
    const wchar_t* checkpoint;
  } kinds[] = {{kIOUnitItemKeys, L"Filled Key Idents"},
               {kIOUnitItemDisplays, L"Filled Display Idents"},
               {kIOUnitItemEncoders, L"Filled Encoder Idents"}};
  // The outer loop runs over the kinds, so the list holds the keys of all the units first, then
  // their displays, then their encoders. Kinds not set in identTypes_ are neither listed nor
  // counted.
  for (const auto& kind : kinds) {
    if ((identTypes_ & kind.type) == 0) continue;
    for (Mpd_ns::IIOUnit* each : units) total += ListUnitItems(list, each, kind.type, noOffsets);
    profile.AddCheckpoint(kind.checkpoint, false);
  }
  return total;
}

void TEditControllerMPIOUnit::FillElementList(Bo_ns::TObjectsList* list) {
  if (GetIOUnit()) FillIdentObjectsList(list, GetIOUnit(), false);
}

// The way back from a listed item to its project object, using the numbers ListUnitItems gave out.
// Encoders, and items for which nothing is found, are left to the base class.
Mpd_ns::IMPObject* TEditControllerMPIOUnit::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
  Bo_ns::IQRBEditObject* ref = ident ? ident->GetRefObject() : nullptr;
  auto* unit = ref ? dynamic_cast<Mpd_ns::IIOUnit*>(ref) : nullptr;
  if (unit) {
    switch (ident->GetType()) {
      case kIOUnitItemKeys:
        if (Mpd_ns::IKey* key = unit->GetKeyByID(ident->GetPort())) return key->AsMPO();
        break;
      case kIOUnitItemDisplays:
        // Display numbers start at 1 here, so 0 names no display, and subtracting 1 from it would
        // wrap to a huge index.
        if (ident->GetPort() == 0) break;
        if (Mpd_ns::IDisplay* display = unit->GetDisplay(ident->GetPort() - 1u)) {
          Mpd_ns::IMPObject* object = display->AsMPObject();
          if (!object) object = display->AsDisplayMPO();
          if (object) return object;
        }
        break;
      default: break;
    }
  }
  return TQRBEditCtrlOUnitBase::EditObjectToMPObject(element);
}

std::wstring TEditControllerMPIOUnit::GetActionName(std::uint32_t actionID) {
  if (actionID == kActionKeyAuth) return L"Show Key authorization";
  if (actionID == 7) return L"Delete selected IOUnit";
  return TQRBEditCtrlOUnitBase::GetActionName(actionID);
}

bool TEditControllerMPIOUnit::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  if (actionID != kActionKeyAuth) return TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
  // Showing key authorization changes only the view, so it is enabled without asking the base
  // class; a handler may still switch it off.
  bool enabled = true;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TEditControllerMPIOUnit::DoCreateActions() {
  AddAction(7, L"ECA_IOUNIT_DELETE", GetActionName(7),
            [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", kIOUnitCategory);
  TQRBECAction* auth = AddAction(kActionKeyAuth, L"ECA_CHK_KEY_AUTH_STATE",
                                 L"Show Key authorization",
                                 [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
                                 kIOUnitCategory);
  if (auth) {
    auth->AutoCheck = true;
    // The check mark starts from the current state, so a rebuilt action list agrees with the view.
    auth->Checked = keyAuthView_;
  }
}

bool TEditControllerMPIOUnit::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                         bool& handled, bool& refresh) {
  if (actionID != kActionKeyAuth)
    return TQRBEditCtrlOUnitBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  TQRBECAction* action = GetActionList() ? GetActionList()->Find(kActionKeyAuth) : nullptr;
  // The action's Checked state is copied, not inverted. Only when there is no such action, as in a
  // call without a GUI, is the flag itself flipped.
  SetKeyAuthView(action ? action->Checked : !keyAuthView_);
  return true;
}

void TEditControllerMPIOUnit::InitOptions() {
  TQRBEditCtrlOUnitBase::InitOptions();
  OptionsRef().Include(eco_OwnedObjects);
  // The undo set is copied, extended by actions 100 and 105 and written back, so the actions the
  // base class entered stay in it.
  TECActionIDs undo = GetUndoActions();
  undo.Include(100);
  undo.Include(105);
  SetUndoActions(undo);
}

bool TEditControllerMPIOUnit::InitContext(TQRBEditControllerBase* remote) {
  const bool changed = TQRBEditCtrlOUnitBase::InitContext(remote);
  // Set again after the base class has run, so the option holds whatever a context change did to
  // the options; the result is still the base class's.
  OptionsRef().Include(eco_OwnedObjects);
  return changed;
}

}  // namespace Qrbobjedit
