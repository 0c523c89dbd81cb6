/*
 * Four list controllers edit a project's snapshot data: the snapshot types, the channel setups
 * each type may be stored in, the channel that each snapshot channel maps to in a mixer, and the
 * mixer snapshots. They are registered with the controller factory while this file's statics are
 * initialised. In each of them GetDefaultContext turns the base's object into the block to show,
 * and InitContext then caches the vector, device or global data behind that context. The text,
 * check and action methods work from these cached pointers, so they give blanks or do nothing
 * until a context is set. Changes to positions, labels and mappings run as undo steps where an
 * undo manager is found, followed by a list refresh.
 */
#include "QRBMPLogic/CtrlSnapshots.h"

#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/SnapshotType.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kSnapshotActionGroup = L"";
// Setup numbers are 8-bit: a row past the last of them stands for no position of a record.
constexpr std::int32_t kSnapshotLastSetup = 255;

// The four creators share one signature so that their addresses can be given to
// RegisterControllerClass. The caller receives a raw pointer; nothing here keeps or deletes it.
TQRBEditControllerBase* CreateChSnapController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChSnap(container, init);
}
TQRBEditControllerBase* CreateChSnapPosController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChSnapPos(container, init);
}
TQRBEditControllerBase* CreateChMappingController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChMapping(container, init);
}
TQRBEditControllerBase* CreateMxSnapController(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMxSnap(container, init);
}

// Doubles as a type test: a null object and an object that is no device both give null, so callers
// need one check only.
Mpd_ns::IBaseDevice* SnapshotDeviceOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr;
}

Mpd_ns::IGlobalData* SnapshotGlobalOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
}

// Accepts null, so a chain of lookups can be passed in without a check at each link.
Bo_ns::IBlockObject* SnapshotVectorBlock(Bo_ns::IBOBaseVector* vector) {
  return vector ? vector->GetBlockObject() : nullptr;
}

// The owner of a listed vector: its block object's parent.
Bo_ns::IBlockObject* SnapshotVectorOwner(Bo_ns::IBOBaseVector* vector) {
  // A vector without a block and a block without a parent both end in null, which the InitContext
  // methods read as "no owner".
  Bo_ns::IBlockObject* block = SnapshotVectorBlock(vector);
  return block ? block->GetParent() : nullptr;
}

// List elements arrive as edit objects, while IDs and list positions belong to the block
// interface; this crosses from one to the other.
Bo_ns::IBlockObject* SnapshotElementBlock(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
}

// The provider action on the named ID-set property: the base reads the property's name from
// the parameter of that name, which the callers of 201 and 226 leave out.
void SnapshotNameProperty(TQRBEditCtrlDragObject* parameters, const wchar_t* property) {
  // Only an empty parameter is filled in, so a property name the caller did pass is kept.
  if (parameters && parameters->GetParamStr(property).empty())
    parameters->SetParam(property, std::wstring(property));
}

// An element without a property manager gives an empty text, which leaves its cell blank.
std::wstring SnapshotPropertyText(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
  auto* manager = element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
  return manager ? manager->GetPropertyText(property, nullptr, std::wstring()) : std::wstring();
}

// The name of the channel's edit object comes first; the channel's own name is used when no edit
// object can be reached from it.
std::wstring FaderChannelCaption(Mpd_ns::IFaderCh* channel) {
  if (!channel) return std::wstring();
  Mpd_ns::IMPObject* model = channel->AsMPO();
  auto* edit = model ? dynamic_cast<Bo_ns::IQRBEditObject*>(model->AsBO()) : nullptr;
  return edit ? edit->GetName() : channel->GetFaderChName();
}

Mpd_ns::TMixerSnapshotChannel* SnapshotChannelOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(element) : nullptr;
}

// 0 means "not mapped". An index past the end of the map reads as 0 too, so a map with fewer
// entries than there are mixer columns is still readable.
std::uint16_t SnapshotMapValue(Mpd_ns::TMixerSnapshotChannel* channel, std::uint32_t index) {
  if (!channel) return 0;
  Bo_ns::TBVVector<std::uint16_t>& map = channel->GetChannelMap();
  return index < map.Size() ? map[index] : 0;
}

// The pointer lives inside the function so that it is set up on first use. It can therefore be set
// from another file's static initialisation, whatever order the files are initialised in.
IChMappingEditorGUI*& MappingEditorGUI() {
  static IChMappingEditorGUI* gui = nullptr;
  return gui;
}

}  // namespace

// The registration call stands left of && in each line, so a failure does not skip the later ones.
// If the first call gives false, the other three types are still registered and the result is
// false.
bool RegisterSnapshotControllers() {
  bool done = RegisterControllerClass(kCtrlTypeChSnap, &CreateChSnapController);
  done = RegisterControllerClass(kCtrlTypeChSnapPos, &CreateChSnapPosController) && done;
  done = RegisterControllerClass(kCtrlTypeChMapping, &CreateChMappingController) && done;
  return RegisterControllerClass(kCtrlTypeMxSnap, &CreateMxSnapController) && done;
}

namespace {
// The initialiser is run for its side effect, the registration. The value is merely named by the
// constructors, which ignore it.
const bool snapshotsRegistered = RegisterSnapshotControllers();
}  // namespace

// The pointer is stored without taking ownership, so the object has to stay alive until another
// one or null is set. With null, mapping cells get no editor and finished edits are dropped.
void SetChMappingEditorGUI(IChMappingEditorGUI* gui) { MappingEditorGUI() = gui; }
IChMappingEditorGUI* GetChMappingEditorGUI() { return MappingEditorGUI(); }

// ---- channel snapshot types

TEditControllerChSnap::TEditControllerChSnap(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)snapshotsRegistered;
  // Added to what the base already supports. That 201 is in this set is also what makes
  // InitOptions list it as undoable.
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 7, 50, 52, 53, 201};
}

TEditControllerChSnap::~TEditControllerChSnap() = default;

// Takes either the global data itself or a device, whose project leads to the global data. For
// both kinds the answer is true even when no type list can be reached, and out is then null. For
// other objects the answer is false and out stays as the base left it.
bool TEditControllerChSnap::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  // The base's object is taken, whatever it answered.
  (void)TEditControllerMPBOBase::GetDefaultContext(out, remote);
  Bo_ns::IBlockObject* object = out;
  Mpd_ns::IGlobalData* global = SnapshotGlobalOf(object);
  const bool known = global || SnapshotDeviceOf(object);
  if (Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(object)) {
    Mpd_ns::IMPObject* model = device->AsMPO();
    Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
    global = project ? project->GetGlobalData() : nullptr;
  }
  if (known) out = SnapshotVectorBlock(global ? global->GetSnapshotTypes() : nullptr);
  return known;
}

std::uint32_t TEditControllerChSnap::TypeCount() const { return vector_ ? vector_->Size() : 0; }

// The cases listed here pass through the OnActionEnabled hook at the end, whose answer replaces
// the computed one. Other actions return straight from the base and do not reach that hook here.
bool TEditControllerChSnap::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // Room for one more type is needed: with a maximum of 8, adding is enabled at 7 types and
    // disabled at 8.
    case 1: enabled = vector_ && TypeCount() < Maximum(); break;
    case 3:
    case 201: enabled = GetSelectedCount() > 0; break;
    // The clipboard's count with the list's stays within the maximum; no cut of this list.
    case 4: enabled = vector_ && TypeCount() < Maximum() && CanPasteWithin(TypeCount(), Maximum()); break;
    case 7: {
      // The type with ID 1 must stay, so one such element disables removal for the whole
      // selection. GetNewElementID matches this by asking for IDs from 2 up.
      enabled = GetSelectedCount() > 0;
      const Bo_ns::TObjectsList selected(GetCurrentSelectionList());
      for (auto it = selected.BeginConst(); enabled && it != selected.EndConst(); ++it) {
        Bo_ns::IBlockObject* block = SnapshotElementBlock(it->TryGetEditObject());
        if (block && block->GetID() == 1) enabled = false;
      }
      break;
    }
    case 50:
    case 52: enabled = true; break;
    case 53: enabled = GetEditMode() == cmEdit; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerChSnap::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // The number shown is the place in the list, counted from 1: index 0 gives "1". An element
      // that is not in the list, or a missing list, gives a blank cell.
      const std::int32_t index = vector_ ? vector_->GetIndexOf(SnapshotElementBlock(element)) : -1;
      return index >= 0 ? std::to_wstring(index + 1) : std::wstring();
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// The target is not looked at; a clipboard that holds snapshot types is enough. Whether they fit
// is decided for action 4 in IsActionEnabled.
bool TEditControllerChSnap::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == Mpd_ns::CLSID_TSnapshotType;
}

void TEditControllerChSnap::DoCreateActions() {
  // The handler numbers do not follow the action IDs: action 3 runs OnActionExecute4 and action 4
  // runs OnActionExecute6. The lambdas capture this, so the actions must not be executed after the
  // controller is gone.
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", kSnapshotActionGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"",
            kSnapshotActionGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X",
            kSnapshotActionGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C",
            kSnapshotActionGroup);
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kSnapshotActionGroup);
}

void TEditControllerChSnap::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Read after the base has run, then extended and written back, so 201 joins the base's undoable
  // actions instead of replacing them.
  TECActionIDs undo = GetUndoActions();
  if (GetSupportedActions().Contains(201)) undo.Include(201);
  SetUndoActions(undo);
}

// Refreshes the cached list, global data and type limit, and answers true if at least one of them
// differs from before.
bool TEditControllerChSnap::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // The global data is found through the list's owner. A list that hangs under anything else
  // leaves global_ null and the limit at 0.
  Mpd_ns::IGlobalData* global = SnapshotGlobalOf(SnapshotVectorOwner(vector));
  auto* owner = global ? dynamic_cast<Mpd_ns::IMPObject*>(SnapshotVectorOwner(vector)) : nullptr;
  const std::int32_t read = owner ? owner->GetConst(L"RESOURCE.MAX_CHANNEL_SETUP_TYPES") : 0;
  // A missing or negative constant becomes 0, so the stored limit is never below zero.
  const std::int32_t maximum = read > 0 ? read : 0;
  bool changed = false;
  if (vector != vector_) {
    vector_ = vector;
    changed = true;
  }
  if (global != global_) {
    global_ = global;
    changed = true;
  }
  if (maximum != maxTypes_) {
    maxTypes_ = maximum;
    changed = true;
  }
  return changed;
}

// The search starts at 2 because ID 1 belongs to the type that cannot be removed. 0 reports that
// there was no list or ID space to ask.
std::uint32_t TEditControllerChSnap::GetNewElementID() {
  Bo_ns::IIDSpace* space = vector_ ? vector_->GetIDSpace() : nullptr;
  return space ? space->GetLowestUniqueID(2) : 0;
}

bool TEditControllerChSnap::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                         Bo_ns::IQRBEditObject* source) {
  // The ID is picked before the base adds the element, because afterwards the new element's own ID
  // would count as taken.
  const std::uint32_t id = GetNewElementID();
  if (!TEditControllerMPBOBase::DoAddElement(element, parameters, source)) return false;
  Bo_ns::IBlockObject* block = SnapshotElementBlock(element);
  // An ID below 2 means none was found, and the element keeps the one it has. Otherwise a
  // differing ID is replaced: if 3 was picked and the element came with 5, the 5 is given up first
  // and 3 is set.
  if (block && id >= 2 && block->GetID() != id) {
    block->InvalidateID();
    block->SetID(id, 0);
  }
  return true;
}

bool TEditControllerChSnap::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                       bool& refresh) {
  if (actionID != 201) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  SnapshotNameProperty(parameters, L"AuthGroup");
  // Set before the provider runs, so the action counts as handled even when the provider answers
  // false. refresh stays as the caller passed it.
  handled = true;
  return DoPropertyProviderAction(parameters, 201, L"AuthGroup");
}

// ---- storage positions

TEditControllerChSnapPos::TEditControllerChSnapPos(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      rows_(std::make_unique<Mpd_ns::TMPObjectVec>(&Mpd_ns::CLSID_TSnapshotPosition, nullptr, 0, L"Vector", 0)) {
  (void)snapshotsRegistered;
  SupportedActionsRef().Include(52);
}

TEditControllerChSnapPos::~TEditControllerChSnapPos() {
  // The lists let go of the rows before the rows go.
  ClearObjectLists();
  rows_.reset();
}

// The context is the device's own block here, not a vector inside it, since the rows come from
// rows_. Without a device the answer is false and out keeps the base's object.
bool TEditControllerChSnapPos::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  (void)TEditControllerMPBOBase::GetDefaultContext(out, remote);
  Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(out);
  if (!device) return false;
  Mpd_ns::IMPObject* model = device->AsMPO();
  out = model ? model->AsBO() : out;
  return true;
}

bool TEditControllerChSnapPos::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != 52) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  // Action 52 does not depend on the edit mode or the selection; only the hook can disable it.
  bool enabled = true;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerChSnapPos::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IBlockObject* block = SnapshotElementBlock(element);
  if (!block) return std::wstring();
  // A row's ID is its setup position counted from 0, as numbered in InitContext. The first row has
  // ID 0 and shows "1".
  const std::uint32_t position = block->GetID();
  switch (column) {
    case 0: return std::to_wstring(position + 1);
    case 2:
      // The device is asked with an 8-bit number. Without this check position 256 would be cut to
      // 0 and show the text of the first setup.
      if (!device_ || position > static_cast<std::uint32_t>(kSnapshotLastSetup)) return std::wstring();
      return device_->GetChannelSetupText(static_cast<std::uint8_t>(position));
    default: return std::wstring();
  }
}

// Answers 2 for a ticked row and 0 for an unticked one. No device, no chosen type, no record for
// the type and a position past 255 all count as unticked.
std::int32_t TEditControllerChSnapPos::GetElementCheckState(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IBlockObject* block = SnapshotElementBlock(element);
  if (!block || !device_ || snapshotType_ == 0) return 0;
  const std::uint32_t position = block->GetID();
  if (position > static_cast<std::uint32_t>(kSnapshotLastSetup)) return 0;
  Mpd_ns::TMPObjectVec* positions = device_->GetSnapshotChannelPositions();
  // Looked up with GetByID, not with GetSnapshotChannelPos, because merely drawing the ticks must
  // not bring a record into being.
  auto* record = positions ? dynamic_cast<Mpd_ns::ISnapshotPosition*>(positions->GetByID(snapshotType_)) : nullptr;
  return record && record->IsAllowed(static_cast<std::uint8_t>(position)) ? 2 : 0;
}

// State 2 allows the position, any other value forbids it. The noted click is used up on both
// paths, so it cannot decide the rows of a later change.
void TEditControllerChSnapPos::SetElementCheckState(std::int32_t state) {
  if (GetEditMode() != cmEdit) {
    clickedRow_ = -1;
    return;
  }
  SetPositionsAllowed(state == 2);
}

void TEditControllerChSnapPos::SetSnapshotType(std::uint32_t typeID) {
  // 0 stands for "no type chosen" and leaves the rows unticked. The rows are the same for every
  // type, so a change of type needs a repaint of the ticks but no new rows.
  if (typeID == snapshotType_) return;
  snapshotType_ = typeID;
  if (GetEditMode() != cmOff) UpdateGUI(true);
}

bool TEditControllerChSnapPos::SetPositionsAllowed(bool allowed) {
  // Taken and reset before the first return, so a refused call leaves no old click behind.
  const std::int32_t clicked = clickedRow_;
  clickedRow_ = -1;
  // A controller that does not edit (sleeping, restoring, off) changes nothing.
  if (!device_ || snapshotType_ == 0 || GetEditMode() != cmEdit) return false;
  // The rows: the clicked one alone when it is not selected, else every selected one.
  std::vector<std::uint32_t> rows;
  // With rows 2 and 5 selected, a click on 5 changes both, while a click on 7 changes row 7 alone.
  // When no click was noted, or the row is no longer there, the selection is used.
  Bo_ns::IQRBEditObject* clickedElement =
      clicked >= 0 ? GetElementAt(nullptr, static_cast<std::uint32_t>(clicked)) : nullptr;
  if (clickedElement && !IsSelected(clickedElement)) {
    if (Bo_ns::IBlockObject* block = SnapshotElementBlock(clickedElement)) rows.push_back(block->GetID());
  } else {
    const Bo_ns::TObjectsList selected(GetCurrentSelectionList());
    for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it)
      if (Bo_ns::IBlockObject* block = SnapshotElementBlock(it->TryGetEditObject())) rows.push_back(block->GetID());
  }
  Mpd_ns::TMPObjectVec* positions = device_->GetSnapshotChannelPositions();
  Mpd_ns::IMPObject* model = device_->AsMPO();
  Bo_ns::IUndoManager* undo = GetUndoManager();
  // Without a manager of its own the controller looks for one from the device's block. If that
  // fails too, the change is made without an undo step.
  if (!undo) undo = FindUndoManagerOf(model ? model->AsBO() : nullptr);
  if (undo) undo->BeginEdit();
  // Where the type's record is made or dropped, the step keeps the device's records as they were.
  auto* existing = positions ? dynamic_cast<Mpd_ns::ISnapshotPosition*>(positions->GetByID(snapshotType_)) : nullptr;
  if (undo && positions && !existing)
    undo->SaveObject(positions, L"Modify Ch Snapshot Storage Position", L"", L"");
  bool changed = false;
  Mpd_ns::ISnapshotPosition* record = device_->GetSnapshotChannelPos(snapshotType_);
  // SetAllowed stands left of ||, so it runs for each row; with changed first, the loop would stop
  // setting positions after the first success. Positions past 255 are skipped because they do not
  // fit the 8-bit argument.
  if (record) {
    for (std::uint32_t position : rows)
      if (position <= static_cast<std::uint32_t>(kSnapshotLastSetup))
        changed = record->SetAllowed(static_cast<std::uint8_t>(position), allowed) || changed;
  }
  LockGUI();
  try {
    // The lists are emptied before the record may be released and are filled again by
    // UpdateObjectsList. The GUI lock spans the gap, so the empty state lies within it.
    ClearObjectLists();
    // A record that was there at the start and has no allowed position left is about to go, so the
    // vector is saved ahead of the release. If the record was missing at the start, the vector was
    // already saved above.
    if (undo && positions && existing && record && !record->IsAnyAllowed())
      undo->SaveObject(positions, L"Modify Ch Snapshot Storage Position", L"", L"");
    device_->ReleaseSnapshotChannelPos(snapshotType_);
    UpdateObjectsList();
  } catch (...) {
    // The lock and the undo step are both closed before the exception goes on; otherwise the GUI
    // would stay locked and later edits would land in this step.
    UnlockGUI();
    if (undo) undo->EndEdit(L"Modify Ch Snapshot Storage Position");
    throw;
  }
  UnlockGUI();
  if (undo) undo->EndEdit(L"Modify Ch Snapshot Storage Position");
  return changed;
}

std::int32_t TEditControllerChSnapPos::ReadStoragePositions(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  const std::int32_t count = model ? model->GetConst(L"RESOURCE.MAX_CHANNEL_SETUPS") : 0;
  // Negative values become 0 here because InitContext casts the count to unsigned, where -1 would
  // turn into a huge number of rows.
  return count > 0 ? count : 0;
}

bool TEditControllerChSnapPos::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(GetContext());
  const std::int32_t count = device ? ReadStoragePositions(device) : 0;
  bool changed = false;
  if (device != device_) {
    device_ = device;
    changed = true;
  }
  if (count != storagePositions_) {
    storagePositions_ = count;
    changed = true;
  }
  // The order matters: the lists and the selection let go of the rows before Resize may destroy
  // some of them. The IDs are then renumbered from 0, since the text and check methods read them
  // as setup positions.
  if (changed) {
    ClearObjectLists();
    ClearSelection(true);
    rows_->Resize(static_cast<std::uint32_t>(storagePositions_));
    if (Bo_ns::IIDSpace* space = rows_->GetIDSpace()) space->RecalcIDs(0);
  }
  return changed;
}

void TEditControllerChSnapPos::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                             std::uint16_t level) {
  // The list is flat, so a request for the children of a row adds nothing.
  if (!list || (level != 0 && parent) || !device_) return;
  // Every row holds its own placeholder: the device's records come and go with the ticks, the
  // rows stay.
  const std::uint32_t count = rows_->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IBlockObject* row = rows_->GetByIndex(i);
    auto* element = row ? dynamic_cast<Bo_ns::IQRBEditObject*>(row) : nullptr;
    if (!element) continue;
    Bo_ns::TListObject item(element);
    // The item carries the row's ID, that is, its setup position counted from 0.
    item.SetValue(static_cast<std::int32_t>(row->GetID()));
    list->Add(item);
  }
}

// wParam carries the new check state only. The row it applies to was noted in clickedRow_ by
// DoHandleECMsg.
void TEditControllerChSnapPos::DoVisualizerMessage(Platform::WParam wParam) {
  SetElementCheckState(static_cast<std::int32_t>(wParam));
}

Platform::LResult TEditControllerChSnapPos::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                          Platform::LParam lParam) {
  // lParam holds the row plus one, so that 0 can mean "no row": 1 gives row 0, 5 gives row 4 and 0
  // gives -1. It is noted before the base gets the message, so that it is in place when the check
  // state is applied.
  if (message == QRB_WM_EC_VISUALIZER) clickedRow_ = lParam > 0 ? static_cast<std::int32_t>(lParam - 1) : -1;
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

// ---- snapshot channel mapping

TEditControllerChMapping::TEditControllerChMapping(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)snapshotsRegistered;
  // Several rows may be selected: "(none)" clears them together.
  SupportedActionsRef().Include(52);
}

TEditControllerChMapping::~TEditControllerChMapping() = default;

// A device is enough for a true answer; if it has no snapshot channels, out becomes null. Without
// a device the answer is false and out is left alone.
bool TEditControllerChMapping::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  (void)TEditControllerMPBOBase::GetDefaultContext(out, remote);
  Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(out);
  if (!device) return false;
  Mpd_ns::TMPObjectVec* channels = device->GetSnapshotChannels();
  out = channels ? channels->GetBlockObject() : nullptr;
  return true;
}

std::wstring TEditControllerChMapping::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0) {
    const std::int32_t index = vector_ ? vector_->GetIndexOf(SnapshotElementBlock(element)) : -1;
    return index >= 0 ? std::to_wstring(index + 1) : std::wstring();
  }
  // Columns 1 and -1 both give the channel's name. From column 2 on, each column is one mixer:
  // column 2 reads map entry 0 and column 4 reads entry 2.
  if (column == 1 || column == -1) return element->GetName();
  if (column < 2) return std::wstring();
  const std::uint16_t value = SnapshotMapValue(SnapshotChannelOf(element), static_cast<std::uint32_t>(column - 2));
  Mpd_ns::IAudio* audio = device_ ? device_->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  // 0 is never looked up, as it means "not mapped". An ID that leads to no fader channel shows
  // "(unknown)", which keeps a dangling mapping apart from an empty one.
  Bo_ns::IBlockObject* found = channels && value != 0 ? channels->GetByID(value) : nullptr;
  if (auto* channel = found ? dynamic_cast<Mpd_ns::IFaderCh*>(found) : nullptr) return FaderChannelCaption(channel);
  return value != 0 ? L"(unknown)" : L"(none)";
}

bool TEditControllerChMapping::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(SnapshotVectorOwner(vector));
  bool changed = false;
  if (vector != vector_) {
    vector_ = vector;
    changed = true;
  }
  if (device != device_) {
    device_ = device;
    changed = true;
  }
  // The element may belong to the list that was just replaced, so it must not be carried over.
  if (changed) editedElement_ = nullptr;
  return changed;
}

// Describes the editor without creating a widget: a text field for the name, a choice list for a
// mixer column. An element that is no snapshot channel, or a column that cannot be edited, gets
// the default description.
TChMappingCellEditor TEditControllerChMapping::DescribeCellEditor(Bo_ns::IQRBEditObject* element,
                                                                   std::int32_t column) {
  TChMappingCellEditor editor;
  Mpd_ns::TMixerSnapshotChannel* channel = SnapshotChannelOf(element);
  if (!channel) return editor;
  if (column == 1) {
    editor.maxLength = kSnapshotChannelLabelLength;
    editor.text = element->GetName();
    return editor;
  }
  if (column < 2 || !device_) return editor;
  const auto index = static_cast<std::uint32_t>(column - 2);
  editor.list = true;
  // Item 0 is always "(none)" with ID 0, so it is the preset choice. It is also the sole item when
  // the device has no mixer at this index.
  editor.items.emplace_back(L"(none)", 0u);
  editor.selected = 0;
  Mpd_ns::TMPObjectVec* mixers = device_->GetVirtualMixers();
  Bo_ns::IBlockObject* mixerBlock = mixers ? mixers->GetByIndex(index) : nullptr;
  auto* mixer = mixerBlock ? dynamic_cast<Mpd_ns::IVirtualMixer*>(mixerBlock) : nullptr;
  if (!mixer) return editor;
  // The channels the other snapshot channels map in this mixer.
  std::vector<std::uint16_t> used;
  const std::uint32_t rows = vector_ ? vector_->Size() : 0;
  used.reserve(rows);
  for (std::uint32_t r = 0; r < rows; ++r) {
    Bo_ns::IBlockObject* other = vector_->GetByIndex(r);
    auto* otherChannel = other ? dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(other) : nullptr;
    if (!otherChannel || otherChannel == channel) continue;
    // 0 is not collected, because several rows may be unmapped at the same time.
    if (const std::uint16_t value = SnapshotMapValue(otherChannel, index)) used.push_back(value);
  }
  // binary_search below requires a sorted range.
  std::sort(used.begin(), used.end());
  const std::uint16_t current = SnapshotMapValue(channel, index);
  const std::uint32_t count = mixer->GetFaderChannelCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::IFaderCh* fader = mixer->GetFaderChannel(i);
    if (!fader) continue;
    const std::uint32_t id = fader->GetFaderChID();
    // A channel used by another row is left out, unless this row maps it as well. If other rows
    // use 3 and 7 and this one has 7, then 3 is missing from the list while 7 is offered and
    // preselected.
    if (std::binary_search(used.begin(), used.end(), static_cast<std::uint16_t>(id)) && id != current) continue;
    // Taken before the item is appended, so the current size is the index the item will get: with
    // "(none)" and one channel present, it is 2.
    if (id == current && current != 0) editor.selected = static_cast<std::int32_t>(editor.items.size());
    editor.items.emplace_back(FaderChannelCaption(fader), id);
  }
  return editor;
}

void TEditControllerChMapping::CreateCellEditor(VTControls::TVTFilterableStringTree* tree,
                                                Bo_ns::IQRBEditObject* element, std::int32_t column,
                                                std::shared_ptr<VTControls::IVTEditLink>& link) {
  IChMappingEditorGUI* gui = GetChMappingEditorGUI();
  // On each of these conditions link stays as the caller passed it. Column 0 and below have no
  // editor.
  if (!gui || !tree || !SnapshotChannelOf(element) || column < 1) return;
  gui->MakeEditor(tree, DescribeCellEditor(element, column), link);
}

void TEditControllerChMapping::CanEditCell(Bo_ns::IQRBEditObject*, std::int32_t column, bool& mayEdit) {
  // Only the row number is closed to editing. The edit mode is not looked at here; RenameChannel
  // and SetMapping check it before they change anything.
  mayEdit = column != 0;
}

void TEditControllerChMapping::CellEdited(Bo_ns::IQRBEditObject* element, std::int32_t column, QWidget* control) {
  IChMappingEditorGUI* gui = GetChMappingEditorGUI();
  if (!gui || !SnapshotChannelOf(element) || !control) return;
  bool renamed = false;
  LockGUI();
  try {
    if (column == 1) {
      std::wstring text;
      if (gui->EditorText(control, text)) renamed = RenameChannel(element, text);
    } else if (column >= 2) {
      std::uint32_t id = 0;
      if (gui->EditorItem(control, id)) {
        // Tells SetMapping which row was edited, since that need not be the first selected one. It
        // is cleared after the call and also in the catch block, so a later SetMapping does not
        // act on an old row.
        editedElement_ = element;
        SetMapping(static_cast<std::uint32_t>(column - 2), static_cast<std::uint16_t>(id));
        editedElement_ = nullptr;
      }
    }
  } catch (...) {
    editedElement_ = nullptr;
    UnlockGUI();
    throw;
  }
  UnlockGUI();
  // The list's objects stay the same: the views that show the renamed row's name (the name
  // field among them) hear of it here.
  if (renamed) UpdateGUI(true);
}

// Answers true only if the label was really changed, which CellEdited uses to decide on a full GUI
// update.
bool TEditControllerChMapping::RenameChannel(Bo_ns::IQRBEditObject* element, const std::wstring& text) {
  Bo_ns::IBlockObject* block = SnapshotElementBlock(element);
  if (!block || !SnapshotChannelOf(element) || GetEditMode() != cmEdit) return false;
  // A text that is too long is refused as a whole, not shortened. An unchanged name is refused as
  // well, so it leaves no undo step.
  if (text.size() > static_cast<std::size_t>(kSnapshotChannelLabelLength)) return false;
  if (element->GetName() == text) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (!undo) undo = FindUndoManagerOf(block);
  if (undo) {
    undo->BeginEdit();
    // Saved before SetLabel, so that the step holds the old name.
    undo->SaveObject(block, L"Rename MX Snapshot Channel Mapping", L"", L"");
  }
  const bool changed = element->SetLabel(text);
  if (undo) undo->EndEdit(L"Rename MX Snapshot Channel Mapping");
  UpdateObjectsList();
  return changed;
}

bool TEditControllerChMapping::SetMapping(std::uint32_t index, std::uint16_t value) {
  if (GetEditMode() != cmEdit || !vector_) return false;
  // A channel lands on the edited row only, "(none)" on every selected row.
  std::vector<Mpd_ns::TMixerSnapshotChannel*> rows;
  // editedElement_ is set while CellEdited runs; for other calls the first selected row stands in.
  Bo_ns::IQRBEditObject* edited = editedElement_ ? editedElement_ : GetFirstSelected();
  // With rows 1 to 3 selected and row 2 edited, choosing channel 12 sets row 2 alone, while
  // "(none)" clears all three. Giving one channel to several rows would clash with
  // DescribeCellEditor, which hides channels that other rows use.
  if (value != 0) {
    if (Mpd_ns::TMixerSnapshotChannel* channel = SnapshotChannelOf(edited)) rows.push_back(channel);
  } else {
    const Bo_ns::TObjectsList selected(GetCurrentSelectionList());
    for (auto it = selected.BeginConst(); it != selected.EndConst(); ++it)
      if (Mpd_ns::TMixerSnapshotChannel* channel = SnapshotChannelOf(it->TryGetEditObject())) rows.push_back(channel);
  }
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (!undo) undo = FindUndoManagerOf(SnapshotVectorBlock(vector_));
  bool changed = false;
  for (Mpd_ns::TMixerSnapshotChannel* channel : rows) {
    Bo_ns::TBVVector<std::uint16_t>& map = channel->GetChannelMap();
    // Rows whose map has no such entry or already holds the value are passed over, so they add
    // nothing to the undo step.
    if (index >= map.Size() || map[index] == value) continue;
    // The step is opened at the first real change, with changed marking it as open. A call that
    // alters nothing therefore leaves no empty step, and EndEdit below runs only if BeginEdit did.
    if (!changed && undo) undo->BeginEdit();
    if (undo) undo->SaveObject(&map, L"Set", L"MX Snapshot Channel Mapping", L"");
    map[index] = value;
    changed = true;
  }
  if (changed) {
    if (undo) undo->EndEdit(L"Set MX Snapshot Channel Mapping");
    UpdateObjectsList();
  }
  return changed;
}

// This and the next two methods are the tree's edit callbacks. They drop the tree where it is not
// needed and pass the rest on to the cell methods above.
void TEditControllerChMapping::CreateEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                                            std::int32_t column, std::shared_ptr<VTControls::IVTEditLink>& link) {
  CreateCellEditor(tree, element, column, link);
}

void TEditControllerChMapping::Editing(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                       std::int32_t column, bool& allowed) {
  CanEditCell(element, column, allowed);
}

void TEditControllerChMapping::EditChanged(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                           std::int32_t column, QWidget* control) {
  CellEdited(element, column, control);
}

// ---- mixer snapshots

TEditControllerMxSnap::TEditControllerMxSnap(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)snapshotsRegistered;
  SupportedActionsRef() |= TECActionIDs{52, 201, 226};
  // Read, extended and written back, so the base's own undoable actions stay in the set.
  TECActionIDs undo = GetUndoActions();
  undo.Include(201);
  undo.Include(226);
  SetUndoActions(undo);
}

TEditControllerMxSnap::~TEditControllerMxSnap() = default;

bool TEditControllerMxSnap::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  (void)TEditControllerMPBOBase::GetDefaultContext(out, remote);
  // A single mixer snapshot is accepted as well as a device; its model leads to the device that
  // holds it.
  Mpd_ns::IBaseDevice* device = SnapshotDeviceOf(out);
  if (!device)
    if (auto* snapshot = out ? dynamic_cast<Mpd_ns::IMixerSnapshot*>(out) : nullptr)
      device = snapshot->AsMPO() ? snapshot->AsMPO()->GetDevice() : nullptr;
  if (!device) return false;
  Mpd_ns::TMPObjectVec* snapshots = device->GetMixerSnapshots();
  out = snapshots ? snapshots->GetBlockObject() : nullptr;
  // Unlike the other controllers here, a device without a snapshot list gives false, not true with
  // a null out.
  return out != nullptr;
}

std::wstring TEditControllerMxSnap::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      const std::int32_t index = vector_ ? vector_->GetIndexOf(SnapshotElementBlock(element)) : -1;
      return index >= 0 ? std::to_wstring(index + 1) : std::wstring();
    }
    case 1: return element->GetName();
    // Columns 2 and 3 show the same two properties that DoOnAction sets, so the names have to
    // match in both places.
    case 2: return SnapshotPropertyText(element, L"AuthGroup");
    case 3: return SnapshotPropertyText(element, L"LoadableTo");
    default: return std::wstring();
  }
}

bool TEditControllerMxSnap::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // Compared before vector_ is overwritten, otherwise the change would go unnoticed.
  const bool changed = vector != vector_;
  vector_ = vector;
  return changed;
}

bool TEditControllerMxSnap::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                       bool& refresh) {
  // Picks the property the action works on; null means the action is not handled here and goes to
  // the base.
  const wchar_t* property = actionID == 201 ? L"AuthGroup" : actionID == kActionSetLoadableTo ? L"LoadableTo" : nullptr;
  if (!property) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  SnapshotNameProperty(parameters, property);
  handled = true;
  // The list is refreshed only if the provider reports success, while the action counts as handled
  // either way.
  refresh = DoPropertyProviderAction(parameters, actionID, property);
  return refresh;
}

}  // namespace Qrbobjedit
