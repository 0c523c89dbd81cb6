/*
 * Fills and edits two lists: the channel plug-in defaults of a virtual mixer and the plug-ins of
 * its automix groups. The first shows a fixed set of rows, each drawn from the mixer's own default
 * plug-in or, where it has none, from a placeholder the controller owns; its edits go straight to
 * the mixer's default list. The second packs a tag and a value into action parameters, lets
 * DoOnAction apply them to the groups, and learns through lastChanged_ whether anything changed.
 * Both wrap their changes in one undo edit and hold a GUI lock while they work.
 */
#include "QRBMPLogic/CtrlDSPParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateChParamDefaultList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerChParamDefault(container, init);
}

TQRBEditControllerBase* CreateAutoMixGroupList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerAutoMixGroup(container, init);
}

// The fixed channel plug-in instances, type in the high byte and instance in the low byte.
std::vector<std::uint16_t> ChParamRowIDs() {
  // The order of the add calls is the row order of the list, since the constructor makes one
  // placeholder per ID in this sequence. An ID is type * 256 + instance, so type 10 with instance
  // 2 gives 2562 (0x0A02).
  std::vector<std::uint16_t> ids;
  ids.reserve(TEditControllerChParamDefault::kRowCount);
  // Both ends of the instance range are included, so add(10, 1, 4) yields 0x0A01 to 0x0A04.
  auto add = [&ids](std::uint16_t type, std::uint16_t first, std::uint16_t last) {
    for (std::uint16_t instance = first; instance <= last; ++instance)
      ids.push_back(static_cast<std::uint16_t>(type * 256u + instance));
  };
  add(10, 1, 4);
  add(21, 1, 2);
  for (std::uint16_t type : {11, 12, 13, 14, 16, 17, 18, 19, 22, 23, 47}) add(type, 1, 1);
  add(3, 1, 2);
  // Forty-eight rows, 0x0401 to 0x0430; the instance has to fit the low byte, or it would spill
  // into the type.
  add(4, 1, 48);
  return ids;
}

constexpr std::uint32_t kEQPluginType = 10;
// Must agree with the instances ChParamRowIDs lists for type 10, as SetKeyParameter writes
// instances 1 to this number when it sets all of them.
constexpr std::uint32_t kEQInstances = 4;
// The automix plug-in a reset gives a group.
constexpr std::uint16_t kAutomixPluginType = 61;
constexpr std::uint32_t kActionSetParameter = 100;
constexpr std::uint32_t kActionResetPlugin = 101;

// Whether the plug-in's words are those a plug-in of its ID has from its descriptions alone.
bool ChParamAtFirmwareDefaults(Mpd_ns::IDSPPlugin* plugin, std::uint16_t type, std::uint8_t instance) {
  // A scratch plug-in without an owner supplies the reference values; it is freed on return and
  // does not enter any list.
  auto fresh = std::make_unique<Mpd_ns::TDSPPlugin>(nullptr);
  fresh->InitPlugin(type, instance);
  const Qrbdspinfo_ns::TDSPPluginInfo* info = plugin->GetPluginInfo();
  // Without plug-in info, or with a word count of zero or less, nothing is compared and the answer
  // is true.
  const std::uint32_t words = info && info->WordCount > 0 ? static_cast<std::uint32_t>(info->WordCount) : 0u;
  for (std::uint32_t w = 0; w < words; ++w)
    if (plugin->GetParamLong(w) != fresh->GetParamLong(w)) return false;
  return true;
}

// The plug-in's ID and words, to tell whether a reset changed it.
std::vector<std::uint32_t> AutomixPluginState(Mpd_ns::IDSPPlugin* plugin) {
  // The ID comes first so that a plug-in of another type or instance counts as different even when
  // its words happen to match.
  std::vector<std::uint32_t> state{plugin->AsBO()->GetID()};
  const Qrbdspinfo_ns::TDSPPluginInfo* info = plugin->GetPluginInfo();
  const std::uint32_t words = info && info->WordCount > 0 ? static_cast<std::uint32_t>(info->WordCount) : 0u;
  for (std::uint32_t w = 0; w < words; ++w) state.push_back(plugin->GetParamLong(w));
  return state;
}

// Registers both classes during static initialisation. The constructors name this constant in a
// void expression, which has no effect at run time.
const bool dspParamsRegistered = RegisterDSPParamControllers();

}  // namespace

bool RegisterDSPParamControllers() {
  // Both results are stored before they are combined, so a failed first registration does not skip
  // the second.
  const bool defaults = RegisterControllerClass(kCtrlTypeChParamDefault, &CreateChParamDefaultList);
  const bool automix = RegisterControllerClass(kCtrlTypeAutoMixGroup, &CreateAutoMixGroupList);
  return defaults && automix;
}

// --- channel parameter defaults ----------------------------------------------------------------

TEditControllerChParamDefault::TEditControllerChParamDefault(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      placeholders_(std::make_unique<Mpd_ns::TDSPPluginVec>(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 0, L"Vector", 0)) {
  (void)dspParamsRegistered;
  SupportedActionsRef() |= TECActionIDs{52, 100};
  // Each ID is split back into its parts: 0x0A01 becomes type 10, instance 1. These placeholders
  // stay at their initial values, because edits go to plug-ins in the mixer's list instead.
  for (const std::uint16_t id : ChParamRowIDs()) {
    auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(placeholders_->InsertNew(-1));
    if (plugin) plugin->InitPlugin(static_cast<std::uint16_t>(id >> 8), static_cast<std::uint8_t>(id & 0xFF));
  }
}

TEditControllerChParamDefault::~TEditControllerChParamDefault() {
  // The rows leave the list before their placeholders go.
  ClearSelection(false);
  // placeholders_ is a member of this class and is destroyed right after this body, before the
  // base class, so clearing in the base destructor would come too late for rows that point into
  // it.
  ClearObjectLists();
}

Mpd_ns::IDSPPlugin* TEditControllerChParamDefault::GetPlaceholder(std::uint32_t row) const {
  if (!placeholders_ || row >= placeholders_->Size()) return nullptr;
  return dynamic_cast<Mpd_ns::IDSPPlugin*>(placeholders_->GetByIndex(row));
}

bool TEditControllerChParamDefault::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID == 52 || actionID == 100) return true;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

// Column 0 names the plug-in and column 1 shows its values; a null element, one that is no
// plug-in, or another column gives an empty text.
std::wstring TEditControllerChParamDefault::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  auto* plugin = element ? dynamic_cast<Mpd_ns::IDSPPlugin*>(element) : nullptr;
  if (!plugin) return std::wstring();
  const std::uint32_t id = plugin->AsBO()->GetID();
  const std::uint32_t type = (id >> 8) & 0xFF;
  const std::uint32_t instance = id & 0xFF;
  if (column == 0) {
    const Qrbdspinfo_ns::TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo(static_cast<std::int32_t>(type));
    std::wstring name = info && info->Name ? std::wstring(info->Name) : std::wstring(L"(unknown Plugin)");
    // Instance 255 gets the bare name, before the bus ranges and the numbered types are
    // considered.
    if (instance == 255) return name;
    // Instance 1 covers 32 buses and any other 16: instance 1 reads "1 - 32", instance 2 gives (2
    // - 1) * 32 + 1 = 33 and 32 + 16 = 48, thus "33 - 48".
    if (type == 3) {
      const int first = static_cast<int>((instance - 1) * 32 + 1);
      const int last = static_cast<int>((instance - 1) * 32 + (instance == 1 ? 32 : 16));
      return Platform::FormatW(L"Program Buses %d - %d", first, last);
    }
    // These types have several rows and need the instance to tell them apart; the other types in
    // the row table have a single instance.
    if (type == 4 || type == 10 || type == 21) name += std::to_wstring(instance);
    return name;
  }
  if (column == 1) {
    // The values are looked up by ID in the mixer's list rather than read from the element,
    // because the element may be a placeholder, whose values the mixer does not hold.
    Bo_ns::IBOBaseVector* own = mixer_ ? mixer_->GetDSPPluginDefaults() : nullptr;
    auto* mine = own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
    return mine ? mine->GetParamsText() : std::wstring(L"(not provided, using device defaults)");
  }
  return std::wstring();
}

// Returns true just when the mixer differs from the current one. A context that is no virtual
// mixer sets mixer_ to null, after which the list stays empty and edits are refused.
bool TEditControllerChParamDefault::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* mixer = context ? dynamic_cast<Mpd_ns::IVirtualMixer*>(context) : nullptr;
  if (mixer == mixer_) return false;
  mixer_ = mixer;
  return true;
}

void TEditControllerChParamDefault::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                  std::uint16_t level) {
  // The list is flat: a call for a deeper level with a parent adds nothing.
  if (!list || (level != 0 && parent) || !mixer_ || !placeholders_) return;
  Bo_ns::IBOBaseVector* own = mixer_->GetDSPPluginDefaults();
  for (std::uint32_t row = 0; row < placeholders_->Size(); ++row) {
    Bo_ns::IBlockObject* placeholder = placeholders_->GetByIndex(row);
    if (!placeholder) continue;
    const std::uint32_t id = placeholder->GetID();
    Bo_ns::IBlockObject* mine = own ? own->GetByID(id) : nullptr;
    auto* shown = dynamic_cast<Mpd_ns::IDSPPlugin*>(mine ? mine : placeholder);
    if (!shown) continue;
    // The row's value is the plug-in ID, not its position. SetDefaultParameter and ResetToDefaults
    // read it back from the selection, so a row can still be identified after its object has been
    // deleted or replaced.
    list->Add(Bo_ns::TListObject(static_cast<std::int32_t>(id), L""));
    list->Last().SetEditObject(shown->AsEO(), false);
  }
}

std::int32_t TEditControllerChParamDefault::GetMaxBuses() {
  Mpd_ns::IMPObject* object = mixer_ ? mixer_->AsMPO() : nullptr;
  return object ? object->GetConst(L"RESOURCE.MAX_BUSES") : 0;
}

bool TEditControllerChParamDefault::SetParameter(std::uint32_t tag, std::int32_t value) {
  return SetDefaultParameter(tag & 0xFF, value);
}

// Takes the key apart as type in bits 16 to 23, instance in bits 8 to 15 and parameter index in
// the low byte. Key 0x0A0205 sets parameter 5 of type 10, instance 2. The return value tells
// whether the mixer's list or a plug-in in it changed.
bool TEditControllerChParamDefault::SetKeyParameter(std::uint32_t key, std::int32_t value) {
  Bo_ns::IBOBaseVector* list = mixer_ ? mixer_->GetDSPPluginDefaults() : nullptr;
  if (!list) return false;
  const auto type = static_cast<std::uint16_t>((key >> 16) & 0xFF);
  const std::uint32_t keyInstance = (key >> 8) & 0xFF;
  const auto index = static_cast<std::int32_t>(key & 0xFF);
  // Parameter 0 of type 10 is shared by its instances: key 0x0A0200 writes instances 1 to 4, not
  // just 2, and creates those the mixer lacks.
  const bool allEQs = type == kEQPluginType && index == 0;
  const std::uint32_t first = allEQs ? 1 : keyInstance;
  const std::uint32_t last = allEQs ? kEQInstances : keyInstance;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  Bo_ns::IBlockObject* listBlock = list->GetBlockObject();
  bool changed = false;
  for (std::uint32_t instance = first; instance <= last; ++instance) {
    const std::uint32_t id = instance + type * 256u;
    Bo_ns::IBlockObject* block = list->GetByID(id);
    bool made = false;
    if (!block) {
      // The list is saved before the insertion, so that undo returns to a list without the new
      // plug-in.
      if (undo && listBlock) undo->SaveObject(listBlock, L"Set", L"Ch Parameter", L"");
      block = list->InsertNew(-1);
      auto* fresh = block ? dynamic_cast<Mpd_ns::IDSPPlugin*>(block) : nullptr;
      if (!fresh) continue;
      fresh->InitPlugin(type, static_cast<std::uint8_t>(instance));
      made = true;
    }
    auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(block);
    if (!plugin) continue;
    Qrbdspinfo_ns::TDSPParamInfo info;
    // The formatted value serves as text for the undo entry; it is empty if the plug-in does not
    // describe this index.
    const std::wstring text =
        plugin->GetParamInfo(index, info) ? Qrbdspinfo_ns::FormatDSPParamValue(info, value, true, false) : std::wstring();
    // Has to come before SetParm, as the saved state must still hold the old value.
    if (undo) undo->SaveObject(block, L"Set", L"Ch Parameter", text);
    const bool set = plugin->SetParm(index, value, false);
    if (ChParamAtFirmwareDefaults(plugin, type, static_cast<std::uint8_t>(instance))) {
      // The mixer keeps no plug-in that the device's defaults describe already; one made for
      // this value alone changes nothing.
      if (undo && listBlock) undo->SaveObject(listBlock, L"Reset", L"Ch Parameter", L"");
      // From here on block and plugin must not be used, hence the continue below. Removing a
      // plug-in that existed before counts as a change.
      list->DeleteObject(block);
      changed = changed || !made;
      continue;
    }
    // A plug-in made here that differs from the defaults counts as a change, whatever SetParm
    // returned.
    changed = changed || made || set;
  }
  return changed;
}

// Applies one parameter to every selected row. It needs a mixer and edit mode; an empty selection
// changes nothing and returns false.
bool TEditControllerChParamDefault::SetDefaultParameter(std::uint32_t index, std::int32_t value) {
  if (!mixer_ || GetEditMode() != cmEdit) return false;
  TECIndexSet indices;
  GetSelectionIndices(indices);
  std::vector<std::uint32_t> ids;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  // IDs and indices are copied out first, since the selection and the rows are cleared before the
  // edit.
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
    ids.push_back(static_cast<std::uint32_t>(it->GetValue()));
  bool changed = false;
  {
    TECGUILockScope lock(*this);
    // SetKeyParameter may delete plug-ins the rows point to, so the rows must be gone before the
    // loop starts.
    ClearSelection(true);
    ClearObjectLists();
    Bo_ns::IUndoManager* undo = GetUndoManager();
    struct EditScope {
      Bo_ns::IUndoManager* undo;
      ~EditScope() {
        if (undo) undo->EndEdit(L"Set FaderCh Default Parameter");
      }
    } edit{undo};
    // The edit scope is declared after the lock and so ends first: the undo step is closed while
    // the GUI is still locked, also when an exception leaves the block.
    if (undo) undo->BeginEdit();
    try {
      // ID 0x0A01 with index 3 forms key 0x0A0103. The call stands left of the ||, so later rows
      // are still processed once one has changed.
      for (const std::uint32_t id : ids) changed = SetKeyParameter((id << 8) | (index & 0xFF), value) || changed;
    } catch (...) {
      // Rows and selection are restored before the exception travels on; otherwise the list would
      // stay empty.
      UpdateObjectsList();
      SelectIndices(indices, true, false);
      throw;
    }
  }
  // The rebuilt rows pick up plug-ins that were made or removed. Their order follows
  // placeholders_, which the edit leaves alone, so the saved indices still mean the same rows.
  UpdateObjectsList();
  SelectIndices(indices, true, false);
  // The view shows the rows selected again.
  UpdateGUI(true);
  return changed;
}

// Resetting means deleting the mixer's own plug-in for each selected row; the row then falls back
// to its placeholder. Rows without an own plug-in are skipped, and if that is true of all of them
// the result is false.
bool TEditControllerChParamDefault::ResetToDefaults() {
  if (!mixer_ || GetEditMode() != cmEdit) return false;
  Bo_ns::IBOBaseVector* list = mixer_->GetDSPPluginDefaults();
  if (!list) return false;
  TECIndexSet indices;
  GetSelectionIndices(indices);
  std::vector<std::uint32_t> ids;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
    ids.push_back(static_cast<std::uint32_t>(it->GetValue()));
  bool changed = false;
  {
    TECGUILockScope lock(*this);
    // The rows let go of the plug-ins before the loop deletes them.
    ClearSelection(true);
    ClearObjectLists();
    Bo_ns::IUndoManager* undo = GetUndoManager();
    if (undo) undo->BeginEdit();
    Bo_ns::IBlockObject* listBlock = list->GetBlockObject();
    for (const std::uint32_t id : ids) {
      Bo_ns::IBlockObject* block = list->GetByID(id);
      if (!block) continue;
      if (undo && listBlock) undo->SaveObject(listBlock, L"Reset", L"Ch Parameter", L"");
      list->DeleteObject(block);
      changed = true;
    }
    if (undo) undo->EndEdit(L"Reset Ch Param to FW Default");
  }
  UpdateObjectsList();
  SelectIndices(indices, true, false);
  // The view shows the rows selected again.
  UpdateGUI(true);
  return changed;
}

// --- automix groups ----------------------------------------------------------------------------

TEditControllerAutoMixGroup::TEditControllerAutoMixGroup(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)dspParamsRegistered;
  SupportedActionsRef() |= TECActionIDs{kActionResetPlugin, kActionSetParameter, 52};
}

TEditControllerAutoMixGroup::~TEditControllerAutoMixGroup() = default;

// Turns the base class's default context, which must be a virtual mixer, into that mixer's automix
// group vector. On failure out is left untouched.
bool TEditControllerAutoMixGroup::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(found);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  Bo_ns::IBlockObject* block = groups ? groups->GetBlockObject() : nullptr;
  if (!block) return false;
  out = block;
  return true;
}

bool TEditControllerAutoMixGroup::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID == 52) return true;
  // Both need a selected group; SetParameter and ResetToDefaults ask here first and return false
  // without one.
  if (actionID == kActionSetParameter || actionID == kActionResetPlugin) return GetSelectedCount() != 0;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

std::wstring TEditControllerAutoMixGroup::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (column == 0) {
    auto* block = dynamic_cast<Bo_ns::IBlockObject*>(element);
    // Groups are numbered by position from 1, so the first shows "1"; an element outside the
    // vector gets an empty text.
    const int at = vector_ && block ? vector_->GetIndexOf(block) : -1;
    return at >= 0 ? std::to_wstring(at + 1) : std::wstring();
  }
  if (column == 1) return element->GetName();
  return std::wstring();
}

std::wstring TEditControllerAutoMixGroup::GetActionName(std::uint32_t actionID) {
  if (actionID == kActionSetParameter) return L"Set Automix Parameter";
  if (actionID == kActionResetPlugin) return L"Reset Automix Plugin";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

bool TEditControllerAutoMixGroup::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                             bool& handled, bool& updateView) {
  // Without parameters there are no source objects to work on, so these two actions then go to the
  // base class as well.
  if ((actionID != kActionSetParameter && actionID != kActionResetPlugin) || !parameters)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, updateView);
  handled = true;
  // Read as a byte to match SetParameter, which stores the tag as one.
  const std::int32_t tag = parameters->GetParamByte(L"Tag");
  const std::int32_t value = parameters->GetParamInt(L"Value");
  // A parameter change of a group is taken back like any other edit, in one step; a call that
  // changes nothing leaves no step.
  Bo_ns::IUndoManager* undo = GetUndoManager();
  const std::wstring caption = GetActionName(actionID);
  bool changed = false;
  if (undo) undo->BeginEdit();
  // Closes the edit on every way out, exceptions included. Being outside the inner block, it runs
  // after the GUI lock is released.
  struct EditScope {
    Bo_ns::IUndoManager* undo;
    std::wstring caption;
    ~EditScope() {
      if (undo) undo->EndEdit(caption);
    }
  } edit{undo, caption + L" " + GetElementTypeName()};
  {
    TECGUILockScope lock(*this);
    Bo_ns::TObjectsList& sources = parameters->SrcObjects();
    for (auto it = sources.Begin(); it != sources.End(); ++it) {
      Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
      auto* group = element ? dynamic_cast<Mpd_ns::IAutomixGroup*>(element) : nullptr;
      auto* plugin = group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
      if (!plugin) continue;
      // The whole group is saved, not just its plug-in, and before either kind of change.
      if (undo) undo->SaveObject(group->AsMPO()->AsBO(), caption.c_str(), std::wstring(), std::wstring());
      bool set = false;
      if (actionID == kActionSetParameter) {
        set = plugin->SetParm(tag, value, false);
      } else {
        // InitPlugin reports no result here, so a reset is judged by comparing the state before
        // and after it.
        const std::vector<std::uint32_t> before = AutomixPluginState(plugin);
        plugin->InitPlugin(kAutomixPluginType, 0);
        // The group parameter follows the group's ID, also after a reset.
        if (auto* own = dynamic_cast<Mpd_ns::TAutomixGroup*>(group)) own->UpdatePluginGroup();
        // Compared after the group parameter is set again; otherwise a plug-in already at its
        // defaults could look changed merely because the reset had cleared that parameter.
        set = AutomixPluginState(plugin) != before;
      }
      if (!set && undo) undo->DiscardSaved();
      changed = changed || set;
    }
  }
  // The function returns true even when nothing changed, so the real outcome is passed to
  // SetParameter and ResetToDefaults through this member.
  lastChanged_ = changed;
  updateView = changed;
  return true;
}

bool TEditControllerAutoMixGroup::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // An unchanged vector reports false; a context that is not a vector counts as null.
  if (vector == vector_) return false;
  vector_ = vector;
  return true;
}

bool TEditControllerAutoMixGroup::SetParameter(std::uint32_t parameter, std::int32_t value) {
  if (!IsActionEnabled(kActionSetParameter, nullptr)) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionSetParameter, nullptr, true, true);
  if (!parameters) return false;
  // Just the low byte of the parameter is kept: 0x0105 becomes tag 5.
  parameters->SetParam<std::uint8_t>(L"Tag", static_cast<std::uint8_t>(parameter & 0xFF));
  parameters->SetParam<std::int32_t>(L"Value", value);
  // Cleared first so that a true left by an earlier call is not returned if the action does not
  // get as far as DoOnAction.
  lastChanged_ = false;
  return ExecuteAction(kActionSetParameter, parameters) && lastChanged_;
}

bool TEditControllerAutoMixGroup::ResetToDefaults() {
  if (!IsActionEnabled(kActionResetPlugin, nullptr)) return false;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionResetPlugin, nullptr, true, true);
  lastChanged_ = false;
  return parameters && ExecuteAction(kActionResetPlugin, parameters) && lastChanged_;
}

}  // namespace Qrbobjedit
