/*
 * Provides two list controllers, one for a single display of an IO unit and one for the lines of a
 * display. The first takes its unit from the key carrier that a master controller shows and its
 * display index from the master's selection, and it switches the display between independent and
 * default through an action with parameters. The second maps columns to line properties and to
 * lists of the hardware database, which supply both the cell captions and the editor's choices.
 * Its edits return through EditChanged and SetValue, and its editors come from a factory that has
 * to be set beforehand.
 */
#include "QRBMPLogic/CtrlDisplay.h"

#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kDisplayActSwitch = 100;
// Busy states in which the check box of the display frame changes nothing.
constexpr std::uint32_t kDisplayBusyStates = 0x8030;

TQRBEditControllerBase* CreateDisplayCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDisplay(container, init);
}

TQRBEditControllerBase* CreateDisplayLineCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDisplayLine(container, init);
}

Mpd_ns::IIOUnit* DisplayUnitOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
}

Mpd_ns::IDisplay* DisplayOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IDisplay*>(object) : nullptr;
}

// The unit of the carrier whose keys the master shows; a master whose window does not answer is
// asked directly.
Mpd_ns::IIOUnit* DisplayMasterUnit(TQRBEditControllerBase* master, TQRBEditControllerBase* asking) {
  if (!master) return nullptr;
  Mpd_ns::IKeyCarrier* carrier = GetKeyCarrierContextFromEC(master, asking);
  if (!carrier) {
    // The request lives on the stack and the master fills in its carrier through the pointer. This
    // works because DoHandleECMsg is called directly and has returned before the request is read.
    TKeyCarrierRequest request{asking, nullptr};
    master->DoHandleECMsg(kMsgKeyCarrierRequest, reinterpret_cast<Platform::WParam>(&request), 0);
    carrier = request.carrier;
  }
  // A carrier that is not an IO unit counts as none.
  return carrier ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier) : nullptr;
}

// The master's first selected element as its object.
Bo_ns::IBlockObject* DisplayFirstSelectedObject(TQRBEditControllerBase* master) {
  if (!master || master->GetSelectedCount() == 0) return nullptr;
  auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(master);
  Bo_ns::TListObject* entry = master->GetSelectedLO();
  // When GetSelectedLO gives no entry, the first one of the selection list stands in.
  if (!entry) {
    Bo_ns::TObjectsList& selection = master->GetSelectedList();
    if (selection.Count() == 0) return nullptr;
    entry = &selection.GetItem(0);
  }
  return resolver ? resolver->ResolveListObject(entry) : master->GetBO(entry);
}

// The display that the master's first selected element stands for: the element's object, or the
// display of a unit item ident of the displays kind on the ident's unit (else the carrier unit).
Mpd_ns::IDisplay* DisplaySelected(TQRBEditControllerBase* master, Mpd_ns::IIOUnit* carrier) {
  if (Mpd_ns::IDisplay* display = DisplayOf(DisplayFirstSelectedObject(master))) return display;
  Mpd_ns::TBUnitItemIdent* ident = master ? UnitItemIdentOf(master->GetFirstSelected()) : nullptr;
  // Ident ports count from 1 and GetDisplay counts from 0, so port 1 becomes display 0. Port 0 is
  // refused because subtracting 1 from it would wrap to a huge unsigned index.
  if (!ident || ident->GetType() != kIOUnitItemDisplays || ident->GetPort() == 0) return nullptr;
  // The ident's unit of the carrier's device; the carrier itself when the device has none.
  Mpd_ns::IBaseDevice* device = carrier ? carrier->AsMPO()->GetDevice() : nullptr;
  Mpd_ns::IIOUnit* unit = device ? device->GetIOUnit(ident->GetUnit()) : nullptr;
  // This also covers a device that has no unit under the ident's number.
  if (!unit) unit = carrier;
  return unit ? unit->GetDisplay(ident->GetPort() - 1u) : nullptr;
}

// The result points at the master's own entry, so it is meant for immediate use and not for
// keeping.
Bo_ns::TListObject* DisplayFirstSelectedEntry(TQRBEditControllerBase* master) {
  if (!master || master->GetSelectedCount() == 0) return nullptr;
  if (Bo_ns::TListObject* entry = master->GetSelectedLO()) return entry;
  Bo_ns::TObjectsList& selection = master->GetSelectedList();
  return selection.Count() > 0 ? &selection.GetItem(0) : nullptr;
}

// Being a function static, the factory is constructed on first use, so SetEditorFactory works even
// during the static initialisation of another source file.
TEditControllerDisplayLine::TEditorFactory& DisplayLineEditorFactory() {
  static TEditControllerDisplayLine::TEditorFactory factory;
  return factory;
}

Bo_ns::IQRBPropertyManager* DisplayLineProperties(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
}

}  // namespace

// Each result is stored before they are combined. Calling both inside one && expression would skip
// the second registration when the first fails.
bool RegisterDisplayControllers() {
  const bool display = RegisterControllerClass(kCtrlTypeDisplay, &CreateDisplayCtrl);
  const bool lines = RegisterControllerClass(kCtrlTypeDisplayLine, &CreateDisplayLineCtrl);
  return display && lines;
}

// ---- TEditControllerDisplay

TEditControllerDisplay::TEditControllerDisplay(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // The switch has to be supported before InitOptions runs, because that merges the supported
  // actions into the undo set.
  SupportedActionsRef().Include(kDisplayActSwitch);
  TEditControllerDisplay::InitOptions();
}

TEditControllerDisplay::~TEditControllerDisplay() = default;

// Adds the supported actions to the undo actions the base has set, instead of replacing them. The
// switch is also included by name, so it is in the undo set even if it is missing from the
// supported ones.
void TEditControllerDisplay::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  undo.Include(kDisplayActSwitch);
  SetUndoActions(undo);
}

// The switch is enabled in every state; SwitchIndependent refuses it when it finds no display.
bool TEditControllerDisplay::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID == kDisplayActSwitch) return true;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

std::wstring TEditControllerDisplay::GetActionName(std::uint32_t actionID) {
  if (actionID == kDisplayActSwitch) return L"Switch Independante";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

bool TEditControllerDisplay::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                        bool& handled, bool& refresh) {
  if (actionID != kDisplayActSwitch)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // Set even when the switch then fails, so the action counts as dealt with here; only refresh
  // depends on the outcome.
  handled = true;
  const bool done = SwitchIndependent(parameters);
  refresh = done;
  return done;
}

bool TEditControllerDisplay::SwitchIndependent(TQRBEditCtrlDragObject* parameters) {
  // The list entry holds the display object itself, so selection and lists are emptied before the
  // unit changes its display.
  ClearSelection(false);
  ClearObjectLists();
  if (!parameters) return false;
  const bool independent = parameters->GetParamBool(L"Value");
  const std::int32_t id = parameters->GetParamInt(L"DisplayID");
  Bo_ns::IQRBClass* reference = parameters->GetParamObj(L"PIOUnit");
  auto* unit = reference ? dynamic_cast<Mpd_ns::IIOUnit*>(reference) : nullptr;
  // A reference that names no unit: the unit the controller lists.
  if (!unit) unit = unit_;
  // The sign is tested before the cast, which would turn the -1 that stands for no display into
  // 4294967295.
  Mpd_ns::IDisplay* display = unit && id >= 0 ? unit->GetDisplay(static_cast<std::uint32_t>(id)) : nullptr;
  if (!display) return false;
  const bool done = independent ? unit->MakeDisplayIndependent(display, static_cast<std::uint32_t>(id))
                                : unit->MakeDisplayDefault(display);
  if (done) UpdateObjectsList();
  return done;
}

// The context supplies only the unit; the display index is the value of the master's selected
// entry. It is reset to -1 first, so that a selection without a display leaves no index from an
// earlier context. Without a remote controller the context master is asked.
bool TEditControllerDisplay::InitContext(TQRBEditControllerBase* remote) {
  TQRBEditControllerBase* master = remote ? remote : GetContextMaster();
  unit_ = DisplayUnitOf(GetContext());
  displayID_ = -1;
  if (unit_ && DisplaySelected(master, unit_))
    if (Bo_ns::TListObject* entry = DisplayFirstSelectedEntry(master)) displayID_ = entry->GetValue();
  return true;
}

// False means that the master shows no unit or has nothing selected. True with a null out means
// that something is selected but it is no display. What is handed out is the unit, in which
// InitContext then finds the display through the selection.
bool TEditControllerDisplay::GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) {
  out = nullptr;
  Mpd_ns::IIOUnit* unit = DisplayMasterUnit(master, this);
  if (!unit || master->GetSelectedCount() == 0) return false;
  if (DisplaySelected(master, unit)) out = unit->AsMPO()->AsBO();
  return true;
}

// The list is flat and has at most one row: the display, with its index as the entry's value.
// Nothing is added below a parent.
void TEditControllerDisplay::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                           std::uint16_t level) {
  if (!list || (level != 0 && parent)) return;
  Mpd_ns::IDisplay* display = GetDisplay();
  Mpd_ns::IMPObject* object = display ? display->AsDisplayMPO() : nullptr;
  if (!object) return;
  list->Add(Bo_ns::TListObject(object->AsEO(), displayID_, L""));
}

// The display is looked up by its index on each call, so no stored pointer can go stale when the
// switch changes the unit's display.
Mpd_ns::IDisplay* TEditControllerDisplay::GetDisplay() const {
  if (!unit_ || displayID_ < 0) return nullptr;
  return unit_->GetDisplay(static_cast<std::uint32_t>(displayID_));
}

bool TEditControllerDisplay::IsDisplayIndependent() const {
  Mpd_ns::IDisplay* display = GetDisplay();
  // unit_ needs no test here, because GetDisplay returns a display only when unit_ is set.
  return display && unit_->IsIndependentDisplay(display);
}

void TEditControllerDisplay::SetDisplayIndependent(bool independent) {
  if (HasState(kDisplayBusyStates) || !unit_) return;
  // Remembered so that the same context can be set again after the action, which has emptied the
  // selection and the lists.
  Bo_ns::IBlockObject* context = GetContext();
  {
    // The inner block limits the lock to the action, so it has ended before SetContext runs.
    TECGUILockScope lock(*this);
    TQRBEditCtrlDragObject parameters(nullptr, this);
    // The three names must match those that SwitchIndependent reads; without DisplayID or with a
    // wrong name the intended display is not found.
    parameters.SetParam(L"Value", independent);
    parameters.SetParam(L"DisplayID", displayID_);
    parameters.SetParam(L"PIOUnit", dynamic_cast<Bo_ns::IQRBClass*>(unit_->AsMPO()->AsBO()));
    parameters.ActionID = kDisplayActSwitch;
    ExecuteAction(kDisplayActSwitch, &parameters);
  }
  SetContext(context, true, nullptr);
}

// ---- TEditControllerDisplayLine

void TEditControllerDisplayLine::SetEditorFactory(TEditorFactory factory) {
  // One factory serves all line controllers. CreateEditor and EditChanged fetch it on each call,
  // so a new one also takes effect for controllers that exist already.
  DisplayLineEditorFactory() = std::move(factory);
}

TEditControllerDisplayLine::TEditControllerDisplayLine(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {}

TEditControllerDisplayLine::~TEditControllerDisplayLine() = default;

// A context that is no display is left to the base.
Bo_ns::IBOBaseVector* TEditControllerDisplayLine::GetContextVector() {
  if (Mpd_ns::IDisplay* display = DisplayOf(GetContext())) return display->GetLines();
  return TEditControllerMPBOBase::GetContextVector();
}

// Null for a column other than 1 to 3 is what makes SetValue, CellText and CreateEditor turn that
// column away.
const wchar_t* TEditControllerDisplayLine::PropertyOfColumn(std::int32_t column) {
  switch (column) {
    case 1: return L"LineMode";
    case 2: return L"LineParm";
    case 3: return L"LineLayer";
    default: return nullptr;
  }
}

// These are names of control actions that RunConfigControlAction runs to fill a list. The columns
// must stay in step with PropertyOfColumn, because a property's value is looked up in the list of
// the same column.
const wchar_t* TEditControllerDisplayLine::ListOfColumn(std::int32_t column) {
  switch (column) {
    case 1: return L"DLM_LIST_MODES";
    case 2: return L"DLM_LIST_ENCODERS";
    case 3: return L"DLM_LIST_LAYERS";
    default: return nullptr;
  }
}

// Counts what the database lists for this line. A missing database or an unsuitable element also
// gives 0, which GetElementText takes as the sign to leave column 2 empty.
std::uint32_t TEditControllerDisplayLine::CountEncoderModes(Bo_ns::IQRBEditObject* element) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  auto* context = element ? dynamic_cast<Bo_ns::IQRBClass*>(element) : nullptr;
  if (!db || !context) return 0;
  Bo_ns::TObjectsList modes(nullptr, L"DLM_UsesEncoder");
  db->RunConfigControlAction(L"DLM_USES_ENCODER", HWCA_EVENT_INIT, &modes, context);
  return modes.Count();
}

std::wstring TEditControllerDisplayLine::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IQRBPropertyManager* line = DisplayLineProperties(element);
  if (!line) return std::wstring();
  switch (column) {
    case 0: {
      // The index is shown without adding 1, and a negative index gives an empty cell.
      const std::int32_t index = GetElementIndex(element);
      return index >= 0 ? std::to_wstring(index) : std::wstring();
    }
    case 1:
    case 3: return CellText(element, column);
    case 2:
      if (CountEncoderModes(element) == 0) return std::wstring();
      return CellText(element, column);
    default: return std::wstring();
  }
}

std::wstring TEditControllerDisplayLine::CellText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IQRBPropertyManager* line = DisplayLineProperties(element);
  const wchar_t* name = PropertyOfColumn(column);
  if (!line || !name) return std::wstring();
  // The caption of the value in the cell's choice list; the modes that use an encoder are
  // listed apart.
  const std::int32_t value = line->GetPropertyInt32(name);
  Bo_ns::TObjectsList items(nullptr, L"DLM_Cell");
  FillEditorItems(element, column, items);
  // The encoder entries are appended after the ordinary modes, so when both lists hold the same
  // value the ordinary entry's caption wins.
  if (column == 1) {
    Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
    Bo_ns::TObjectsList encoders(nullptr, L"DLM_CellEnc");
    if (db) db->RunConfigControlAction(L"DLM_USES_ENCODER", HWCA_EVENT_INIT, &encoders, dynamic_cast<Bo_ns::IQRBClass*>(element));
    for (std::uint32_t i = 0; i < encoders.Count(); ++i) items.Add(encoders.GetItemConst(i));
  }
  // The first entry with the property's value and a non-empty caption supplies the text. A match
  // without a caption does not end the search, and when no entry fits, the property's own text is
  // shown.
  for (std::uint32_t i = 0; i < items.Count(); ++i)
    if (items.GetItemConst(i).GetValue() == value && *items.GetItemConst(i).GetCaption())
      return items.GetItemConst(i).GetCaption();
  return line->GetPropertyText(name, nullptr, L"");
}

bool TEditControllerDisplayLine::CanEdit(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IQRBPropertyManager* line = DisplayLineProperties(element);
  if (!line) return false;
  switch (column) {
    case 1:
    case 3: return true;
    case 2: {
      const std::uint32_t mode = line->GetPropertyUInt32(L"LineMode");
      // The parameter can be edited in modes 5, 6 and 7 only; modes 4 and 8 are refused. Columns 1
      // and 3 do not depend on the mode.
      return mode >= 5 && mode <= 7;
    }
    default: return false;
  }
}

// The element is passed as the context of the action, so one that is no IQRBClass gets no choices.
// The result is the size of the whole list, and the callers here therefore pass a fresh one.
std::int32_t TEditControllerDisplayLine::FillEditorItems(Bo_ns::IQRBEditObject* element, std::int32_t column,
                                                         Bo_ns::TObjectsList& items) {
  const wchar_t* link = ListOfColumn(column);
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  auto* context = element ? dynamic_cast<Bo_ns::IQRBClass*>(element) : nullptr;
  if (!link || !db || !context) return 0;
  db->RunConfigControlAction(link, HWCA_EVENT_INIT, &items, context);
  return static_cast<std::int32_t>(items.Count());
}

bool TEditControllerDisplayLine::SetValue(Bo_ns::IQRBEditObject* element, std::int32_t column, std::int32_t value) {
  const wchar_t* name = PropertyOfColumn(column);
  if (!name || !element) return false;
  bool written = false;
  // The grid edits the row it selected; a caller without a grid gets the row selected here.
  if (!IsGUILocked() && (!IsSelected(element) || GetSelectedCount() != 1)) {
    // SetProperty below is given no element and works on the selection, so this row has to be the
    // only one selected; otherwise the value could reach other rows. While the GUI is locked, the
    // selection is left as it is.
    ClearSelection(false);
    Select(element, false);
  }
  {
    TECGUILockScope lock(*this);
    // The cast keeps the bit pattern, so -1 is passed as 0xFFFFFFFF.
    written = SetProperty(static_cast<std::uint32_t>(value), name, nullptr);
  }
  // Comes after the block so that the lock has ended, and runs whether or not the value was
  // written.
  UpdateGUI(true);
  return written;
}

void TEditControllerDisplayLine::CreateEditor(VTControls::TVTFilterableStringTree* tree,
                                              Bo_ns::IQRBEditObject* element, std::int32_t column,
                                              std::shared_ptr<VTControls::IVTEditLink>& editLink) {
  const TEditorFactory& factory = DisplayLineEditorFactory();
  Bo_ns::IQRBPropertyManager* line = DisplayLineProperties(element);
  // On this return editLink keeps what the caller put into it.
  if (!factory.create || !line || !PropertyOfColumn(column)) return;
  Bo_ns::TObjectsList items(nullptr, L"DLM_Items");
  FillEditorItems(element, column, items);
  // The list is local and ends with this call, so an editor that lives longer cannot keep a
  // reference to it.
  factory.create(tree, items, line->GetPropertyInt32(PropertyOfColumn(column)), editLink);
}

void TEditControllerDisplayLine::Editing(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                         std::int32_t column, bool& allowed) {
  // CanEdit's answer replaces whatever the caller had put into allowed.
  allowed = CanEdit(element, column);
}

void TEditControllerDisplayLine::EditChanged(VTControls::TVTFilterableStringTree*, Bo_ns::IQRBEditObject* element,
                                             std::int32_t column, QWidget* editorControl) {
  const TEditorFactory& factory = DisplayLineEditorFactory();
  std::int32_t value = 0;
  // The same factory that creates the editor reads its value back, so the widget's type stays
  // unknown here. Without a reader, or when reading fails, the line keeps its value.
  if (!factory.read || !factory.read(editorControl, value)) return;
  SetValue(element, column, value);
}

}  // namespace Qrbobjedit
