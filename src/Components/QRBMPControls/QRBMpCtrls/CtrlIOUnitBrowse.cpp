/*
 * Fills a tree or list with a device's units and their ports, in a shape that browseMode_ selects,
 * and answers the edit control's questions about its rows. Setters store a new mode, filter,
 * project or mask and call UpdateObjectsList, which refills the rows unless editing is off.
 * FillChildList creates rows through MakeNode; the other overrides later read a row's kind from
 * word1, its numbers from the ident and its source from the model object. filterObjects_, the part
 * types found for the keyword, serves the part menu, action 7 and mode 7. Cleared rows move to
 * retired_ and are freed only after an update that finds no action running.
 */
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"

#include <QMenu>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mp_ctrls {

namespace {

Hwinfo_ns::IHWInfoDB* BrowseDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

// 0 stands for no unit. The ID is cut to 16 bits, the width MakeNode takes, so IDs above 65535
// would wrap: 65537 would read as 1.
std::uint16_t BrowseUnitNumber(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

std::wstring BrowseUnitName(Mpd_ns::IIOUnit* unit) {
  return unit ? unit->AsMPO()->AsEO()->GetName() : std::wstring(L"<NO DataObject>");
}

}  // namespace

// Null for a null element and for a row of another class, so callers test the result instead of
// the element.
TCtrlIOUnitBrowseData* BrowseNodeOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TCtrlIOUnitBrowseData*>(element) : nullptr;
}

// A missing or foreign element reads as kBrowseNodeNone, the kind that the placeholder row of mode
// 1 also carries.
std::uint32_t BrowseNodeKind(Bo_ns::IQRBEditObject* element) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  return node ? node->word1 : kBrowseNodeNone;
}

// Pairs of port number and display text, in the order the unit lists them; empty for no unit. The
// text is the interface name, else the entry's caption, else a made-up one such as "Port 3", so it
// is never blank.
std::vector<std::pair<std::uint32_t, std::wstring>> ListUnitPorts(Mpd_ns::IIOUnit* unit) {
  std::vector<std::pair<std::uint32_t, std::wstring>> ports;
  if (!unit) return ports;
  Bo_ns::TObjectsList interfaces(nullptr, L"BrowsePorts");
  unit->ListPortItems(0x400, interfaces, false);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const Bo_ns::TListObject& entry = interfaces.GetItemConst(i);
    const auto port = static_cast<std::uint32_t>(entry.GetValue());
    // Port 0 in an ident means the unit itself, as AddUnitNode writes it. A port row numbered 0
    // could not be told from its unit's row in FindIdentElement.
    if (port == 0) continue;
    std::wstring text = unit->GetInterfaceName(port);
    if (text.empty()) text = entry.GetCaption();
    if (text.empty()) text = Platform::FormatW(L"Port %u", port);
    ports.emplace_back(port, text);
  }
  return ports;
}

TQRBEditCtrlIOUnitBrowse::TQRBEditCtrlIOUnitBrowse(Qrbobjedit::IQRBEC_Container* container,
                                                   Qrbobjedit::TQRBEditCtrlBaseInit* init)
    : TQRBEditCtrlOUnitBase(container, init),
      filterObjects_(std::make_unique<Bo_ns::TObjectsList>(nullptr, L"FltrObjs")) {
  // Any init record of the base type is accepted. Without the browse record the filter and the
  // mode keep their defaults.
  if (auto* record = dynamic_cast<TQRBEditCtrlInitIOUnitBrowse*>(init)) {
    partsFilter_ = record->partsFilter;
    browseMode_ = record->browseMode;
  }
}

// The lists are emptied here, while this class's overrides and members still exist; from the base
// destructor a virtual call would no longer reach ClearList of this class.
TQRBEditCtrlIOUnitBrowse::~TQRBEditCtrlIOUnitBrowse() { ClearObjectLists(); }

// The device part of the idents that MakeNode writes, cut to 8 bits; 0 without a device.
std::uint8_t TQRBEditCtrlIOUnitBrowse::DeviceNumber() {
  Mpd_ns::IBaseDevice* device = GetDevice();
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

void TQRBEditCtrlIOUnitBrowse::SetBrowseMode(std::uint32_t mode) {
  if (mode == browseMode_) return;
  browseMode_ = mode;
  // A port tree announces no selected object to the application.
  SetSelectionAnnouncement(mode != 4 && mode != 6);
  // With editing off only the value is stored; FillChildList reads the mode at the next update.
  if (GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
}

void TQRBEditCtrlIOUnitBrowse::SetPartsFilter(Bo_ns::IBlockObject* filter) {
  if (filter == partsFilter_) return;
  partsFilter_ = filter;
  if (GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
}

// Returns whether the project changed. With rebuild false the caller has to see to the refill, as
// InitContext does by passing the result on.
bool TQRBEditCtrlIOUnitBrowse::SetProject(Mpd_ns::IMPProject* project, bool rebuild) {
  if (project == project_) return false;
  project_ = project;
  if (rebuild && GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
  return true;
}

void TQRBEditCtrlIOUnitBrowse::SetFilterKeyword(const std::wstring& keyword) {
  if (keyword == keyword_) return;
  keyword_ = keyword;
  // Cleared before the lookup, so an empty keyword or an absent database leaves no types. Action 7
  // takes the empty list as no restriction, while mode 7 then shows no unit at all.
  filterObjects_->Clear();
  if (Hwinfo_ns::IHWInfoDB* database = BrowseDatabase(); database && !keyword.empty())
    database->ListKeyTerms(keyword, *filterObjects_, nullptr);
  if (GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
}

// FillChildList tests the mask for kBrowseFilterPorts; without that bit, units get no port rows
// below them.
void TQRBEditCtrlIOUnitBrowse::SetItemMask(std::uint32_t mask) {
  if (mask == itemMask_) return;
  itemMask_ = mask;
  if (GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
}

// Offers the given types, or those of the keyword filter when types is null. Each entry carries
// the part type as its value and the mode as its sub-value, and both callbacks read them back from
// there.
void TQRBEditCtrlIOUnitBrowse::BuildTreeMenu(QMenu* parent, const TPartChosen& chosen,
                                             const TPartState& state,
                                             const Bo_ns::TObjectsList* types) {
  Bo_ns::TObjectsList list(nullptr, L"BrowseMenuTypes");
  const Bo_ns::TObjectsList& source = types ? *types : *filterObjects_;
  Hwinfo_ns::IHWInfoDB* database = BrowseDatabase();
  // Only parts whose item status passes the filter are offered.
  for (std::uint32_t i = 0; i < source.Count(); ++i) {
    const Bo_ns::TListObject& entry = source.GetItemConst(i);
    const auto typeID = static_cast<std::uint32_t>(entry.GetValue());
    Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(typeID) : nullptr;
    Bo_ns::TQRBPropertyManager* values = part && part->GetHWInfo() ? part->GetHWInfo()->GetPropertyManager() : nullptr;
    // A part that states no ItemStatus counts as status 1. The test below is bitwise: against a
    // filter of 1, status 3 passes and status 2 is dropped.
    const std::uint32_t status =
        values && values->HasProperty(L"ItemStatus", false) ? values->GetPropertyUInt32(L"ItemStatus") : 1;
    // Without a database no part is found, so the menu list stays empty.
    if (!part || (status & GetItemStatusFilter()) == 0) continue;
    Bo_ns::TListObject copy(static_cast<std::int32_t>(typeID), entry.GetCaption());
    copy.SetSubValue(entry.GetSubValue());
    list.Add(copy);
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%s - ListSize(%u)",
                                            L"TQRBEditCtrlIOUnitBrowse::BuildTreeMenu", list.Count());
  FillItemIDMenu(
      parent,
      [chosen](QAction* entry) {
        // chosen is captured by value because an entry may be triggered after this method has
        // returned, when the reference parameter can be gone.
        Bo_ns::TListObject* element = MenuEntryElement(entry);
        if (element && chosen)
          chosen(static_cast<std::uint32_t>(element->GetValue()),
                 static_cast<std::uint32_t>(element->GetSubValue()));
      },
      [state, database](void*, Bo_ns::TListObject& element, std::uint32_t, std::wstring& caption,
                        std::int32_t& image, bool& enabled) {
        // A part without a mode of that number reads as its name alone.
        const auto typeID = static_cast<std::uint32_t>(element.GetValue());
        const auto modeID = static_cast<std::uint32_t>(element.GetSubValue());
        Hwinfo_ns::IHWPartInfo* part = database ? database->GetPartInfo(typeID) : nullptr;
        if (part && part->GetHWInfo()) {
          const std::wstring name = part->GetHWInfo()->GetClassName();
          const std::wstring mode = part->GetModeName(&modeID);
          // Name "A" with mode "B" gives "A B"; an empty mode, or one equal to the name, gives
          // just "A".
          caption = mode.empty() || mode == name ? name : name + L" " + mode;
        }
        // Called after the caption is set, so the caller has the last word on whether the entry is
        // enabled and on its image.
        if (state)
          state(static_cast<std::uint32_t>(element.GetValue()),
                static_cast<std::uint32_t>(element.GetSubValue()), enabled, image);
      },
      nullptr, list);
}

// Needs a device to add to, a database that knows the type, and action 106 enabled in the present
// state.
bool TQRBEditCtrlIOUnitBrowse::CanAddPart(std::uint32_t typeID) {
  Hwinfo_ns::IHWInfoDB* database = BrowseDatabase();
  return GetDevice() && database && database->GetPartInfo(typeID) && IsActionEnabled(106);
}

bool TQRBEditCtrlIOUnitBrowse::AddPart(std::uint32_t typeID) {
  if (!CanAddPart(typeID)) return false;
  // Receives the ident of the new unit but is not read here; selecting a new unit is left to
  // DoAfterExecuteAction, which handles action 106.
  Mpd_ns::TBUnitItemIdent created;
  return AddAndConnectPart(typeID, nullptr, nullptr, &created);
}

bool TQRBEditCtrlIOUnitBrowse::ExchangeUnitType(std::uint32_t typeID, std::uint32_t modeID) {
  if (!GetCurrentIOUnit()) return false;
  return SetIOUnitType(typeID, &modeID, nullptr);
}

bool TQRBEditCtrlIOUnitBrowse::SelectNextElement() {
  // GetFirstSelected is asked only once a selection is known to exist. With several rows selected,
  // the step starts from the first of them.
  if (GetSelectedCount() == 0) return false;
  Qrbobjedit::TECGUILockScope lock(*this);
  return SelectNext(GetFirstSelected());
}

// Searches the rows by unit and port number. The device number is not compared, so the first row
// with both numbers wins; null when none has them. The list keeps owning the returned row.
Bo_ns::IQRBEditObject* TQRBEditCtrlIOUnitBrowse::FindIdentElement(const Mpd_ns::TBUnitItemIdent& ident) {
  const std::uint32_t count = GetElementCount(nullptr, true, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::TListObject* entry = GetListObjectAt(i, nullptr);
    TCtrlIOUnitBrowseData* node = entry ? BrowseNodeOf(entry->TryGetEditObject()) : nullptr;
    // Group rows are built with unit 0 and port 0 and would otherwise match an ident that names no
    // unit.
    if (!node || node->word1 == kBrowseNodeGroup) continue;
    if (node->GetUnit() == ident.GetUnit() && node->GetPort() == ident.GetPort()) return node;
  }
  return nullptr;
}

// ---- overrides

bool TQRBEditCtrlIOUnitBrowse::IsActionEnabled(std::uint32_t actionID,
                                               Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (actionID == 7) {
    // Action 7 is offered only in modes 2 and 7, and only when the first selected row is a unit. A
    // port row is refused although it has a unit behind it.
    if (browseMode_ != 2 && browseMode_ != 7) return false;
    if (BrowseNodeKind(GetSelectedCount() ? GetFirstSelected() : nullptr) != kBrowseNodeUnit) return false;
    Mpd_ns::IIOUnit* unit = GetCurrentIOUnit();
    if (!unit || !TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters)) return false;
    // The unit's type must be among the filtered types, unless there are none. With types 12 and
    // 15 listed, a unit of type 20 disables the action; with an empty list it does not.
    return filterObjects_->Count() == 0 ||
           filterObjects_->ContainsValue(static_cast<std::int32_t>(unit->GetTypeID()));
  }
  // Mode 6 offers action 54 unconditionally; elsewhere it depends on action 53 being supported.
  if (actionID == 54) return browseMode_ == 6 || IsActionSupported(53);
  return TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
}

void TQRBEditCtrlIOUnitBrowse::DoAfterExecuteAction(std::uint32_t actionID,
                                                    Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                                                    bool& handled, bool success, bool& refresh) {
  // The base runs first, so the handled and refresh values set at the end of this method override
  // its own.
  TQRBEditCtrlOUnitBase::DoAfterExecuteAction(actionID, parameters, handled, success, refresh);
  if (actionID != 106 || !success) return;
  // The new unit is the selection.
  auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(parameters);
  if (!drag) return;
  // The rows must be refilled before the search, since the new unit has no row until then.
  UpdateObjectsList();
  Mpd_ns::TBUnitItemIdent wanted;
  wanted.SetFromPortIdent(drag->GetDstIdent());
  // The destination ident may name a port, but unit rows carry port 0: unit 5, port 2 has to be
  // looked up as unit 5, port 0.
  wanted.SetPort(0);
  if (Bo_ns::IQRBEditObject* element = FindIdentElement(wanted)) {
    Qrbobjedit::TECGUILockScope lock(*this);
    ClearSelection(false);
    Select(element, true);
  }
  // Set even when no row was found, because the lists have been refilled in either case.
  handled = true;
  refresh = true;
}

std::wstring TQRBEditCtrlIOUnitBrowse::GetElementText(Bo_ns::IQRBEditObject* element,
                                                      std::int32_t column) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  if (!node) return L"dataobject invalid";
  // The second column is filled only by AddPortNodes for a port table, with the connected unit; in
  // other rows nothing here sets it.
  if (column == 1) return node->texts[1];
  // A unit's name follows renames and undos.
  if (node->word1 == kBrowseNodeUnit)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(node->GetModelObject())) return BrowseUnitName(unit);
  // Groups and ports, unlike units, show the text they were given when the row was made.
  return node->texts[0];
}

bool TQRBEditCtrlIOUnitBrowse::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  if (!node) return false;
  // Mode 7 creates a row for every unit of the device and does its filtering here, by part type.
  // The other modes show all their rows.
  if (browseMode_ != 7) return true;
  auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(node->GetModelObject());
  return unit && filterObjects_->ContainsValue(static_cast<std::int32_t>(unit->GetTypeID()));
}

// Outside mode 3 the answer does not depend on children: even a port row, which never gets any,
// reports true.
bool TQRBEditCtrlIOUnitBrowse::CanExpandElement(Bo_ns::IQRBEditObject* element) {
  if (browseMode_ == 3) return TQRBEditCtrlOUnitBase::CanExpandElement(element);
  return true;
}

bool TQRBEditCtrlIOUnitBrowse::SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  auto* unit = node ? dynamic_cast<Mpd_ns::IIOUnit*>(node->GetModelObject()) : nullptr;
  // The kind has to be tested as well as the unit, because port rows also hold their unit as model
  // object. Without the test, relabelling a port would rename the unit.
  if (!unit || node->word1 != kBrowseNodeUnit) return TQRBEditCtrlOUnitBase::SetElementLabel(element, text);
  // The label goes to the unit itself instead of the row, and GetElementText then reads the new
  // name from it.
  return TQRBEditCtrlOUnitBase::SetElementLabel(unit->AsMPO()->AsEO(), text);
}

void TQRBEditCtrlIOUnitBrowse::InitOptions() {
  TQRBEditCtrlOUnitBase::InitOptions();
  Qrbobjedit::TECOptions options = GetOptions();
  options.Include(Qrbobjedit::eco_OwnedObjects);
  // Modes 6 and 7 are flat lists of ports and of units; the rest are shown as trees.
  if (browseMode_ != 6 && browseMode_ != 7) options.Include(Qrbobjedit::eco_TreeList);
  else options.Exclude(Qrbobjedit::eco_TreeList);
  SetOptions(options);
}

bool TQRBEditCtrlIOUnitBrowse::InitContext(Qrbobjedit::TQRBEditControllerBase* remote) {
  bool changed = TQRBEditCtrlOUnitBase::InitContext(remote);
  Bo_ns::IBlockObject* context = GetContext();
  // The |= always runs SetProject, even when the base has already reported a change; a
  // short-circuiting || would skip it and keep the old project. A context that is no project sets
  // it to null.
  changed |= SetProject(context ? dynamic_cast<Mpd_ns::IMPProject*>(context) : nullptr, false);
  return changed;
}

// Creates a row, adds it to the list and returns it so the caller can complete it. The list entry
// holds the row from then on; the caller must not delete it, and ClearList takes it back.
TCtrlIOUnitBrowseData* TQRBEditCtrlIOUnitBrowse::MakeNode(Bo_ns::TObjectsList* list, std::uint32_t kind,
                                                          std::uint16_t unit, std::uint16_t port,
                                                          Mpd_ns::IMPObject* object,
                                                          const std::wstring& name, std::int32_t value) {
  auto* node = new TCtrlIOUnitBrowseData(nullptr);
  Mpd_ns::TBUnitItemIdent::TIdent ident;
  ident.device = DeviceNumber();
  ident.unit = unit;
  // The ident's index carries the port number, with 0 for a row that stands for a unit or a group.
  ident.index = port;
  ident.type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT;
  node->SetIdent(ident);
  node->word1 = kind;
  node->SetModelObject(object);
  node->SetLabelText(name);
  node->texts[0] = name;
  list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(node), value, name.c_str()));
  return node;
}

void TQRBEditCtrlIOUnitBrowse::AddUnitNode(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit) {
  // Lets callers pass the result of a dynamic_cast directly; objects that are no units simply give
  // no row.
  if (!unit) return;
  MakeNode(list, kBrowseNodeUnit, BrowseUnitNumber(unit), 0, unit->AsMPO(), BrowseUnitName(unit),
           static_cast<std::int32_t>(BrowseUnitNumber(unit)));
}

// Adds one row per named port. With table set, each connected port also gets the peer's numbers
// and a text for the second column. A null unit yields no ports, so the loop body never uses it.
void TQRBEditCtrlIOUnitBrowse::AddPortNodes(Bo_ns::TObjectsList* list, Mpd_ns::IIOUnit* unit, bool table) {
  for (const auto& [port, text] : ListUnitPorts(unit)) {
    TCtrlIOUnitBrowseData* node = MakeNode(list, kBrowseNodePort, BrowseUnitNumber(unit),
                                           static_cast<std::uint16_t>(port), unit->AsMPO(), text,
                                           static_cast<std::int32_t>(port));
    if (!table) continue;
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* peer = unit->GetPeerAtPort(port, peerPort);
    if (!peer) continue;
    // A peer that sits inside another unit is reported as the top unit holding it, so the number
    // and name below are those of the outer unit.
    if (Mpd_ns::IIOUnit* top = peer->GetTopUnit(); top && top != peer && peer->GetParentUnit()) peer = top;
    node->portIdent.unit = BrowseUnitNumber(peer);
    node->portIdent.port = static_cast<std::uint16_t>(peerPort);
    std::wstring connected = BrowseUnitName(peer) + L"." + peer->GetInterfaceName(peerPort);
    Bo_ns::IQRBPropertyManager* properties = peer->AsMPO()->AsPM();
    // A unit without a mounting location names none.
    const bool located = properties && properties->HasProperty(L"LocationID", false) &&
                         properties->GetPropertyUInt32(L"LocationID") != 0;
    const std::wstring location =
        located ? properties->GetPropertyText(L"LocationID", nullptr, std::wstring()) : std::wstring();
    // The result reads like "K2.X1 (Rack 1)", or "K2.X1" when the peer has no location.
    if (!location.empty()) connected += L" (" + location + L")";
    node->texts[1] = connected;
  }
}

void TQRBEditCtrlIOUnitBrowse::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                             std::uint16_t level) {
  if (!list) return;
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::IIOUnit* unit = GetIOUnit();
  // At level 0, or when the parent is not a row of this control, parentNode is null and the root
  // rows are built; otherwise the children of that row.
  TCtrlIOUnitBrowseData* parentNode =
      level != 0 && parent ? BrowseNodeOf(parent->TryGetEditObject()) : nullptr;
  if (!parentNode) {
    switch (browseMode_) {
      case 1: {
        Mpd_ns::TMPObjectVec* devices = project_ ? project_->GetNetDevices() : nullptr;
        for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
          auto* other = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
          if (!other || other == device) continue;
          TCtrlIOUnitBrowseData* node =
              MakeNode(list, kBrowseNodeGroup, 0, 0, other->AsMPO(), other->AsMPO()->AsEO()->GetName(),
                       static_cast<std::int32_t>(other->AsMPO()->AsBO()->GetID()));
          // Each device's node names its own device.
          node->SetDevice(static_cast<std::uint8_t>(other->AsMPO()->AsBO()->GetID()));
        }
        // Keeps the list from being blank. Its kind matches none of the child branches and it has
        // no model object, so it neither expands nor resolves to anything.
        if (list->Count() == 0) MakeNode(list, kBrowseNodeNone, 0, 0, nullptr, L"(no other devices present)", 0);
        break;
      }
      case 2:
      case 5:
        // The device becomes the row's model object, and the child branch further down takes the
        // units from it.
        if (device) MakeNode(list, kBrowseNodeGroup, 0, 0, device->AsMPO(), L"All Units", 0);
        break;
      case 3:
        if (device && unit) AddUnitNode(list, unit);
        break;
      case 4:
        if (device && unit)
          for (const auto& [port, text] : ListUnitPorts(unit))
            if (port == GetPort())
              MakeNode(list, kBrowseNodePort, BrowseUnitNumber(unit), static_cast<std::uint16_t>(port),
                       unit->AsMPO(), text, static_cast<std::int32_t>(port));
        break;
      case 6:
        if (device && unit) AddPortNodes(list, unit, true);
        break;
      case 7: {
        Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
        // Takes sub-units too, unlike the tree below a group, which keeps to top-level units.
        for (std::uint32_t i = 0; units && i < units->Size(); ++i)
          AddUnitNode(list, dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i)));
        break;
      }
      default:
        break;
    }
    return;
  }
  // In mode 5 the group row is the only one: it fails this test, is no unit either, and so gets no
  // children.
  if (parentNode->word1 == kBrowseNodeGroup && browseMode_ != 5) {
    auto* owner = dynamic_cast<Mpd_ns::IBaseDevice*>(parentNode->GetModelObject());
    Mpd_ns::TMPObjectVec* units = owner ? owner->GetIOUnits() : nullptr;
    for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
      auto* child = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
      // Sub-units and components show with the unit that holds them.
      if (child && child->IsTopLevel()) AddUnitNode(list, child);
    }
    return;
  }
  if (parentNode->word1 == kBrowseNodeUnit && (itemMask_ & kBrowseFilterPorts)) {
    auto* owner = dynamic_cast<Mpd_ns::IIOUnit*>(parentNode->GetModelObject());
    if (owner) AddPortNodes(list, owner, false);
  }
}

void TQRBEditCtrlIOUnitBrowse::ClearList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TCtrlIOUnitBrowseData* node = BrowseNodeOf(it->TryGetEditObject());
    // The entry must let go of the row before Clear, so that retired_ becomes its sole owner. The
    // row pointer is fetched beforehand, while the entry still refers to it.
    it->ReleaseObject();
    if (node) retired_.emplace_back(node);
  }
  list->Clear();
}

void TQRBEditCtrlIOUnitBrowse::UpdateObjectsList() {
  // The old rows have to be replaced before retired_ is emptied. If an action is running, they
  // stay until a later update finds none.
  TQRBEditCtrlOUnitBase::UpdateObjectsList();
  // While an action runs its parameters may still hold rows of the old lists.
  if (!IsActionRunning(0)) retired_.clear();
}

Mpd_ns::IMPObject* TQRBEditCtrlIOUnitBrowse::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  if (!node) return nullptr;
  switch (node->word1) {
    case kBrowseNodeGroup:
      // In mode 5 the group stands for whatever device is current now, not the one it was built
      // from.
      if (browseMode_ == 5 && GetDevice()) return GetDevice()->AsMPO();
      return node->GetModelObject();
    case kBrowseNodeUnit:
    case kBrowseNodeObject:
      return node->GetModelObject();
    case kBrowseNodePort: {
      // A port resolves to its unit, looked up by number in the current device instead of through
      // the stored model object; without a device the result is null.
      Mpd_ns::IIOUnit* unit = GetDevice() ? GetDevice()->GetIOUnit(node->GetUnit()) : nullptr;
      return unit ? unit->AsMPO() : nullptr;
    }
    default:
      return nullptr;
  }
}

bool TQRBEditCtrlIOUnitBrowse::AdjustPainterIdent(Mpd_ns::TBUnitItemIdent& ident) {
  // Mode 7 has unit rows only, so the port is dropped there. The result tells whether the ident
  // was adjusted.
  if (browseMode_ != 7) return false;
  ident.SetPort(0);
  return true;
}

}  // namespace Mp_ctrls
