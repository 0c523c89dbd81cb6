/*
 * Lets a user build the chain of DSP plug-ins on a fader layer from the functions a device can
 * run. The layer controller turns clicks, drops and action buttons into parameters for actions 100
 * to 102; DoOnAction hands these to the layer and then rebuilds the rows. The second controller
 * lists matching table entries and leaves the choice to its owner's callbacks. The table entry
 * links the two: a row of the available list is a TDSPFunction, which a drop on the chain
 * recognises by type and reduces to a function ID. Both read their DSP mask in InitContext, so
 * that has to run before lookups and lists can match.
 */
#include "QRBMPLogic/CtrlDSPPlugins.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kDSPPluginsLayerNotify = 1326;

TQRBEditControllerBase* CreateDSPPluginsLayer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDSPPluginsLayer(container, init);
}

// The processor's mask; before its first fitting has read the device's DSP modules, the
// device's own constant, from which the processor reads it.
std::int32_t DSPMaskOfDevice(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IFittingProcessor* processor = device ? device->GetFittingProcessor() : nullptr;
  // A fitted mask of 0 counts as not known yet and leads to the constant. A null device ends with
  // 0, because neither source can be asked.
  const std::int32_t fitted = processor ? static_cast<std::int32_t>(processor->GetDSPPluginMask()) : 0;
  if (fitted != 0 || !device || !device->AsMPO()) return fitted;
  return device->AsMPO()->GetConst(L"RESOURCE.DSP_PLUGIN_MASK");
}

// An element of another type gives null, which is how a drop tells a table entry from a foreign
// row.
const Dspfunctions_ns::TDSPFunction* DSPEntryOfElement(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<const Dspfunctions_ns::TDSPFunction*>(element) : nullptr;
}

// A drag with several sources is judged by its first one alone.
Bo_ns::IQRBEditObject* DSPFirstSource(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() == 0) return nullptr;
  return drag->SrcObjects().GetItem(0).TryGetEditObject();
}

}  // namespace

bool RegisterDSPPluginsControllers() {
  return RegisterControllerClass(kCtrlTypeDSPPluginsLayer, &CreateDSPPluginsLayer);
}

namespace {
// The constant exists for the side effect of its initialiser: the class is registered during
// static initialisation, so the factory's table must be usable by then.
const bool dspPluginsRegistered = RegisterDSPPluginsControllers();
}  // namespace

const Dspfunctions_ns::TDSPFunction* DSPPluginEntry(std::uint32_t functionID, std::uint32_t mask) {
  return Dspfunctions_ns::DSPFunctionsInfo().FindFunction(functionID, mask);
}

std::wstring DSPPluginLabel(const Dspfunctions_ns::TDSPFunction* entry) {
  if (!entry) return L"(unknown)";
  // Bit 0x04 decides the mark: GroupID 0x06 gives "Label(*)", while 0x08 gives the plain label.
  return (entry->GroupID & 0x04) != 0 ? entry->Label + L"(*)" : entry->Label;
}

// ---- the chain of a layer

TEditControllerDSPPluginsLayer::TEditControllerDSPPluginsLayer(IQRBEC_Container* container,
                                                               TQRBEditCtrlBaseInit* init)
    : TQRBEditControllerBlockValue(container, init) {
  (void)dspPluginsRegistered;
  // The supported set is extended before the undo set is built, because the undo set takes in what
  // GetSupportedActions returns.
  SupportedActionsRef() |= TECActionIDs{53, 54, 100, 101, 102};
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  undo |= TECActionIDs{100, 101, 102};
  SetUndoActions(undo);
}

// Finds the row by pointer identity in the root list. EntryOf uses the result as an index into the
// value vector, so rows and vector must keep the same order.
std::int32_t TEditControllerDSPPluginsLayer::IndexOf(Bo_ns::IQRBEditObject* element) {
  if (!ValueElementOf(element)) return -1;
  Bo_ns::TObjectsList* root = GetRootList();
  for (std::uint32_t i = 0; root && i < root->Count(); ++i)
    if (root->GetItem(i).TryGetEditObject() == element) return static_cast<std::int32_t>(i);
  return -1;
}

const Dspfunctions_ns::TDSPFunction* TEditControllerDSPPluginsLayer::EntryOf(Bo_ns::IQRBEditObject* element) {
  Bo_ns::IBVBaseVector* vector = GetContextValueVector();
  const std::int32_t index = IndexOf(element);
  // The rows can be older than the chain, so an index past the end of the vector gives null
  // instead of a read out of range.
  if (!vector || index < 0 || static_cast<std::uint32_t>(index) >= vector->Size()) return nullptr;
  return DSPPluginEntry(vector->GetValueAt(static_cast<std::uint32_t>(index)),
                        static_cast<std::uint32_t>(dspMask_));
}

bool TEditControllerDSPPluginsLayer::IsActionEnabled(std::uint32_t actionID,
                                                     TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 53: enabled = true; break;
    case 54: {
      Bo_ns::IQRBEditObject* first = DSPFirstSource(parameters);
      enabled = first && IsElementEnabled(first);
      break;
    }
    case 100: {
      // A dropped entry names its own function; otherwise the pending one is added.
      const std::int32_t dropped = parameters ? parameters->GetParamInt(L"PluginID") : 0;
      // Only an ID above 0 counts as named: 12 is used as it is, while 0 or a negative number
      // falls back to pendingFunction_.
      const std::int32_t id = dropped > 0 ? dropped : pendingFunction_;
      const Dspfunctions_ns::TDSPFunction* entry =
          id >= 0 ? DSPPluginEntry(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(dspMask_)) : nullptr;
      // The handler receives true and may clear it. Without a handler nothing can be added, the
      // opposite of the available list, where a missing handler allows the entry.
      enabled = entry && OnCanAddPlugin;
      if (enabled) OnCanAddPlugin(entry, enabled);
      break;
    }
    case 101: enabled = IsElementEnabled(GetFirstSelected()); break;
    default: return TQRBEditControllerBlockValue::IsActionEnabled(actionID, parameters);
  }
  // The owner's event has the last word on 53, 54, 100 and 101. Other actions, 102 among them,
  // have already returned with the base class's answer.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerDSPPluginsLayer::GetElementText(Bo_ns::IQRBEditObject* element,
                                                            std::int32_t column) {
  const std::int32_t index = IndexOf(element);
  if (index < 0) return std::wstring();
  const Dspfunctions_ns::TDSPFunction* entry = EntryOf(element);
  switch (column) {
    // Positions count from 0 but are shown from 1. A function the table lacks still gets its row,
    // with "(unknown)" and 0 ticks.
    case 0: return std::to_wstring(index + 1);
    case 1: return DSPPluginLabel(entry);
    case 2: return std::to_wstring(entry ? entry->Resources.values[Mpd_ns::TDSPResource::TICKS] : 0);
    default: return std::wstring();
  }
}

std::int32_t TEditControllerDSPPluginsLayer::GetImageIndex(Bo_ns::IQRBEditObject* element,
                                                           std::int32_t column) {
  const Dspfunctions_ns::TDSPFunction* entry = column == 0 ? EntryOf(element) : nullptr;
  return entry ? entry->Icon : -1;
}

// Action 102 gets no button because it needs two positions, which HandleDrop supplies. The
// callbacks capture this, so the actions must not run after the controller is gone.
void TEditControllerDSPPluginsLayer::DoCreateActions() {
  AddAction(100, L"ECA_LAYER_PLUGIN_ASSIGN", L"ECA_LAYER_PLUGIN_ASSIGN",
            [this](TQRBECAction*) { AddPendingPlugin(); }, L"", L"");
  AddAction(101, L"ECA_LAYER_PLUGIN_UNASSIGN", L"ECA_LAYER_PLUGIN_UNASSIGN",
            [this](TQRBECAction*) { RemoveSelectedPlugin(); }, L"", L"");
}

std::wstring TEditControllerDSPPluginsLayer::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case 100: return L"Add Ch Processing";
    case 101: return L"Remove Ch Processing";
    case 102: return L"Change Ch Processing Order";
    default: return TQRBEditControllerBlockValue::GetActionName(actionID);
  }
}

// Both arguments are ignored: the removal takes the selected index, so the selection must already
// be on the clicked row.
void TEditControllerDSPPluginsLayer::DoElementDblClick(std::int32_t, std::int32_t) {
  RemoveSelectedPlugin();
}

bool TEditControllerDSPPluginsLayer::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject() || drag->ActionInfo.Originator == this) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  // The control is tested for null first; otherwise a drag without a sender would match a
  // controller without a visualizer.
  return control && (drag->Sender == control || drag->GetControl() == control);
}

// The verdict is in drag->Accept. The return value only says that there was a drag to judge, so it
// is true for a refused drag as well.
bool TEditControllerDSPPluginsLayer::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  drag->Accept = IsOwnDrag(drag) || DSPEntryOfElement(DSPFirstSource(drag)) != nullptr;
  return true;
}

bool TEditControllerDSPPluginsLayer::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  // A reorder takes its start from the selection and not from the drag's sources. An own drag with
  // no selection or no layer falls through to the test below and is refused there, so it never
  // inserts anything.
  if (layer_ && IsOwnDrag(drag) && GetSelectedIndex() >= 0) {
    TQRBEditCtrlDragObject* parameters = CreateActionParams(102, nullptr, false, true);
    if (!parameters) return false;
    parameters->SetParam<std::int32_t>(L"IndexFrom", GetSelectedIndex());
    parameters->SetParam<std::int32_t>(L"IndexTo", drag->TargetIndex);
    return ExecuteAction(102, parameters);
  }
  const Dspfunctions_ns::TDSPFunction* entry = DSPEntryOfElement(DSPFirstSource(drag));
  if (!entry || IsOwnDrag(drag)) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(100, nullptr, false, true);
  if (!parameters) return false;
  // DoOnAction reads these values back by the same names, so a renamed parameter has to change in
  // both places.
  parameters->SetParam<std::int32_t>(L"Index", drag->TargetIndex);
  parameters->SetParam<std::int32_t>(L"PluginID", static_cast<std::int32_t>(entry->FunctionID));
  return ExecuteAction(100, parameters);
}

bool TEditControllerDSPPluginsLayer::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                bool& handled, bool& refresh) {
  if (actionID != 100 && actionID != 101 && actionID != 102)
    return TQRBEditControllerBlockValue::DoOnAction(actionID, parameters, handled, refresh);
  // Set before the checks, so the three actions count as handled even when a missing layer or
  // missing parameters make them fail.
  handled = true;
  if (!layer_ || !parameters) return false;
  bool result = false;
  if (actionID == 100) {
    const std::int32_t index = parameters->GetParamInt(L"Index");
    const std::int32_t id = parameters->GetParamInt(L"PluginID");
    // The range is tested before the narrowing cast, since 256 would otherwise become 0 and insert
    // a different function.
    result = id >= 0 && id <= 0xFF && layer_->InsertDSPPlugin(index, static_cast<std::uint8_t>(id));
    UpdateObjectsList();
  } else if (actionID == 101) {
    // The index is read first, then the selection, the rows and the action's sources are emptied,
    // so that none of them still refers to an element of the chain while the layer removes it.
    const std::int32_t index = parameters->GetParamInt(L"Index");
    ClearSelection(true);
    ClearObjectLists();
    parameters->ClearSrcObjects();
    {
      // The inner block releases this GUI lock before the list is rebuilt.
      TECGUILockScope lock(*this);
      result = layer_->RemoveDSPPlugin(index);
    }
    // Runs whatever the result, because the lists were emptied above and a failed removal would
    // otherwise leave the view blank.
    UpdateObjectsList();
  } else {
    const std::int32_t from = parameters->GetParamInt(L"IndexFrom");
    const std::int32_t to = parameters->GetParamInt(L"IndexTo");
    // The same order as for a removal, with the hit objects emptied too, as a drop can bring them
    // along.
    ClearSelection(true);
    ClearObjectLists();
    parameters->ClearSrcObjects();
    parameters->ClearHitObjects();
    result = layer_->SortDSPPlugins(from, to);
    UpdateObjectsList();
  }
  return result;
}

// The context is the chain itself, so the layer is looked for in its parent. A context whose
// parent is no layer leaves layer_ null, which turns the editing methods into no-ops.
bool TEditControllerDSPPluginsLayer::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  Bo_ns::IBlockObject* parent = context ? context->GetParent() : nullptr;
  auto* layer = parent ? dynamic_cast<Mpd_ns::ILayer*>(parent) : nullptr;
  bool changed = layer != layer_;
  layer_ = layer;
  Mpd_ns::IMPObject* object = layer_ ? layer_->AsMPO() : nullptr;
  const std::int32_t mask = object ? DSPMaskOfDevice(object->GetDevice()) : 0;
  // The mask can change while the layer stays the same, for instance when a fitting yields another
  // one. Table lookups depend on it, so that counts as a change too.
  if (mask != dspMask_) changed = true;
  dspMask_ = mask;
  return changed;
}

void TEditControllerDSPPluginsLayer::NotifyMainWindow(std::uint32_t, TQRBEditCtrlDragObject* parameters) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  // The pointer is converted to the base class before it becomes an integer, so the receiver must
  // cast it back to exactly TQRBEditControllerBase*. The action ID is not sent.
  Qrbapp::SendWindowMessage(app->GetHandle(), kDSPPluginsLayerNotify,
                            reinterpret_cast<Platform::WParam>(static_cast<TQRBEditControllerBase*>(this)),
                            reinterpret_cast<Platform::LParam>(parameters));
}

void TEditControllerDSPPluginsLayer::UpdateContextInfo() {
  if (GetContext())
    if (Bo_ns::IUndoManager* undo = TEditControllerMPBOBase::FindUndoManagerOf(GetContext()))
      SetUndoManager(undo);
}

void TEditControllerDSPPluginsLayer::AddPendingPlugin() {
  if (!layer_) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(100, nullptr, false, true);
  if (!parameters) return;
  // Adding needs no selection, unlike removing: the selected index goes to InsertDSPPlugin
  // unchanged, even when it is negative.
  parameters->SetParam<std::int32_t>(L"Index", GetSelectedIndex());
  parameters->SetParam<std::int32_t>(L"PluginID", pendingFunction_);
  ExecuteAction(100, parameters);
}

// Serves both the action button and the double click. A negative index means that no row is
// selected, and the call then does nothing.
void TEditControllerDSPPluginsLayer::RemoveSelectedPlugin() {
  const std::int32_t selected = GetSelectedIndex();
  if (!layer_ || selected < 0) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(101, nullptr, false, true);
  if (!parameters) return;
  parameters->SetParam<std::int32_t>(L"Index", selected);
  ExecuteAction(101, parameters);
}

void TEditControllerDSPPluginsLayer::SetPendingPlugin(std::int32_t functionID) {
  if (functionID == pendingFunction_) return;
  pendingFunction_ = functionID;
  // Whether action 100 is enabled depends on the pending function, hence the GUI update after a
  // change. An unchanged ID has already returned, and in mode cmOff only the value is stored.
  if (GetEditMode() != cmOff) UpdateGUI(true);
}

// ---- the functions a device can run

TEditControllerDSPPluginsAvail::TEditControllerDSPPluginsAvail(IQRBEC_Container* container,
                                                               TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{54};
}

// Reduces whatever the base class finds to its device: a fader through its own object, a
// redirector through its parent, anything else directly. The result is the device's block object,
// which InitContext casts back to IBaseDevice. When the base class finds nothing, out is left
// untouched.
bool TEditControllerDSPPluginsAvail::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                       TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  Mpd_ns::IMPObject* object = nullptr;
  if (auto* fader = dynamic_cast<Mpd_ns::IFader*>(found)) object = fader->AsMPO();
  else if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(found))
    object = redirector->AsBO() ? dynamic_cast<Mpd_ns::IMPObject*>(redirector->AsBO()->GetParent()) : nullptr;
  else object = dynamic_cast<Mpd_ns::IMPObject*>(found);
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  out = deviceObject ? deviceObject->AsBO() : nullptr;
  return out != nullptr;
}

bool TEditControllerDSPPluginsAvail::IsActionEnabled(std::uint32_t actionID,
                                                     TQRBEditCtrlDragObject* parameters) {
  if (actionID != 54) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  Bo_ns::IQRBEditObject* first = DSPFirstSource(parameters);
  bool enabled = first && IsElementEnabled(first);
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerDSPPluginsAvail::GetElementText(Bo_ns::IQRBEditObject* element,
                                                            std::int32_t column) {
  // The row is the table entry itself, so no index or mask is needed here, unlike in the chain.
  const Dspfunctions_ns::TDSPFunction* entry = DSPEntryOfElement(element);
  switch (column) {
    case 0: return DSPPluginLabel(entry);
    case 1: return std::to_wstring(entry ? entry->Resources.values[Mpd_ns::TDSPResource::TICKS] : 0);
    default: return std::wstring();
  }
}

std::int32_t TEditControllerDSPPluginsAvail::GetImageIndex(Bo_ns::IQRBEditObject* element,
                                                           std::int32_t column) {
  const Dspfunctions_ns::TDSPFunction* entry = column == 0 ? DSPEntryOfElement(element) : nullptr;
  return entry ? entry->Icon : -1;
}

bool TEditControllerDSPPluginsAvail::IsElementEnabled(Bo_ns::IQRBEditObject* element) {
  if (!OnCanUsePlugin) return true;
  bool allowed = true;
  // The handler gets null for a row that is no table entry and has to cope with that.
  OnCanUsePlugin(DSPEntryOfElement(element), allowed);
  return allowed;
}

// Works on the row passed in, not on the selection. Rows outside the list and disabled entries are
// ignored, so the handler sees only entries that may be used.
void TEditControllerDSPPluginsAvail::DoElementDblClick(std::int32_t row, std::int32_t) {
  if (!OnPluginDblClick || row < 0) return;
  Bo_ns::TObjectsList* root = GetRootList();
  if (!root || static_cast<std::uint32_t>(row) >= root->Count()) return;
  Bo_ns::IQRBEditObject* element = root->GetItem(static_cast<std::uint32_t>(row)).TryGetEditObject();
  if (element && IsElementEnabled(element)) OnPluginDblClick(element);
}

bool TEditControllerDSPPluginsAvail::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject() || drag->ActionInfo.Originator == this) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  return control && (drag->Sender == control || drag->GetControl() == control);
}

bool TEditControllerDSPPluginsAvail::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag || !OnDropPlugin || IsOwnDrag(drag)) return false;
  TECGUILockScope lock(*this);
  drag->ActionID = 7;
  // Sources and hits are emptied before the callback, so the handler cannot learn from them which
  // rows were dropped.
  drag->ClearSrcObjects();
  drag->ClearHitObjects();
  OnDropPlugin(drag);
  return true;
}

bool TEditControllerDSPPluginsAvail::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  drag->Accept = !IsOwnDrag(drag);
  return true;
}

bool TEditControllerDSPPluginsAvail::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* device = context ? dynamic_cast<Mpd_ns::IBaseDevice*>(context) : nullptr;
  bool changed = device != device_;
  device_ = device;
  // A context that is no device gives a null pointer here and so a mask of 0.
  const std::int32_t mask = DSPMaskOfDevice(device_);
  if (mask != dspMask_) changed = true;
  dspMask_ = mask;
  return changed;
}

void TEditControllerDSPPluginsAvail::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                   std::uint16_t level) {
  // The list is flat: a request for the children of a row adds nothing.
  if ((level != 0 && parent) || !list || !GetContext()) return;
  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  const auto group = static_cast<std::uint32_t>(groupMask_);
  const auto mask = static_cast<std::uint32_t>(dspMask_);
  // One pass in the table's order: ascending by DSP mask, then function ID.
  for (const auto& [key, function] : table.GetFunctions()) {
    // A function must cover the whole device mask but share only one bit with the group. With mask
    // 0x03, a DSPMask of 0x07 passes and 0x01 fails; with group 0x06, a GroupID of 0x04 passes and
    // 0x08 fails. The group starts as 0, which matches nothing, so SetGroupMask has to come before
    // the first fill.
    if ((function.DSPMask & mask) != mask || (function.GroupID & group) == 0) continue;
    Bo_ns::TListObject entry;
    // The row points at shared table data. The cast only satisfies the parameter type, and the
    // entry must not be changed through the row.
    entry.SetEditObject(const_cast<Dspfunctions_ns::TDSPFunction*>(&function), false);
    list->Add(entry);
  }
}

}  // namespace Qrbobjedit
