/*
 * Edits the list of logic functions that hangs below a logic node, with adding, removing,
 * clipboard actions and a per-device limit. InitContext derives the function vector, its logic
 * node and the limit from the current context, and the enabling tests, the add path and the
 * caption all work from these three fields. An add runs from OnAdd, which reports refusals to the
 * user, to DoAddElement, which checks again and inserts under a free ID. The logic ID for source
 * trees is made on demand from the vector and must be released before the context changes or the
 * controller dies, because a source window may still hold it.
 */
#include "QRBMPLogic/CtrlLogicFct.h"

#include <set>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

// The flag of a logic-function source.
constexpr std::uint32_t kLogicFctSourceFlag = 4;
constexpr const wchar_t* kLogicFctCategory = L"EditController";

// Matches the signature the controller factory expects; the new controller passes to the caller.
TQRBEditControllerBase* CreateLogicFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerLogicFct(container, init);
}

// Climbs from the vector to its block object and on to that object's parent, which must be a logic
// node. Null at any step gives null, so this also tells whether a vector holds logic functions of
// a node.
Mpd_ns::ILogic* LogicOfVector(Bo_ns::IBOBaseVector* vector) {
  Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  return parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
}

}  // namespace

bool RegisterLogicFctController() { return RegisterControllerClass(kCtrlTypeLogicFct, &CreateLogicFct); }

namespace {
// The initialiser performs the registration as a side effect during static initialisation. The
// value matters to nobody; the constructor merely names it so that it counts as used.
const bool logicFctRegistered = RegisterLogicFctController();
}  // namespace

// Does nothing without a process application. The message carries the controller in a record and
// the kind of source window as its second parameter.
void ReleaseSourceWindow(TQRBEditControllerBase* controller, std::intptr_t window) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  // The record lives on this stack frame, so its address is valid only until the call returns; a
  // receiver must not keep it. The cast makes the stored pointer the one for the controller
  // interface.
  TSourceWindowRelease record{static_cast<IQRBEditController*>(controller), nullptr};
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgReleaseSourceWindow,
                            reinterpret_cast<Platform::WParam>(&record), window);
}

Bo_ns::IQRBEditObject* InsertUnderFreeID(Bo_ns::IBOBaseVector* vector) {
  if (!vector) return nullptr;
  // The IDs in use are gathered before the insertion, so whatever ID the new element starts with
  // cannot block a number.
  std::set<std::uint32_t> used;
  for (std::uint32_t i = 0; i < vector->Size(); ++i)
    if (Bo_ns::IBlockObject* object = vector->GetByIndex(i)) used.insert(object->GetID());
  // Counting starts at 1, so 0 is never assigned. With 1, 2 and 4 in use the new element gets 3;
  // with 1, 2 and 3 it gets 4.
  std::uint32_t id = 1;
  while (used.count(id) != 0) ++id;
  Bo_ns::IBlockObject* created = vector->InsertNew(-1);
  if (!created) return nullptr;
  created->InvalidateID();
  created->SetID(id, 0);
  return dynamic_cast<Bo_ns::IQRBEditObject*>(created);
}

// A function is first replaced by its parent, then the result must be a vector whose own parent is
// a logic node. A vector of some other kind is therefore turned down.
Bo_ns::IBlockObject* LogicFctContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (dynamic_cast<Mpd_ns::ILogicFct*>(object)) object = object->GetParent();
  auto* vector = object ? dynamic_cast<Bo_ns::IBOBaseVector*>(object) : nullptr;
  return vector && LogicOfVector(vector) ? object : nullptr;
}

TEditControllerLogicFct::TEditControllerLogicFct(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)logicFctRegistered;
  // IsActionEnabled has a case for each of these IDs, and the two must be kept in step.
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 4, 50, 54, 53, 52};
}

// The release happens in this body because the source window is handed a pointer to this
// controller, which must still be whole at that moment.
TEditControllerLogicFct::~TEditControllerLogicFct() { ReleaseLogicID(); }

// The result is an untyped pointer, so the cast to the requested interface is essential: with two
// base classes that part can lie at a different address than the object itself.
void* TEditControllerLogicFct::GetInterface(const Platform::Guid& id) {
  if (id == IID_IQRBLogicTreeDest) return static_cast<IQRBLogicTreeDest*>(this);
  return TEditControllerMPBOBase::GetInterface(id);
}

// Narrows the base class's choice to a function vector. Unlike a plain pass-through, the output
// becomes null when the base finds nothing or finds an unsuitable object.
bool TEditControllerLogicFct::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  const bool base = TEditControllerMPBOBase::GetDefaultContext(found, remote);
  out = base ? LogicFctContextOf(found) : nullptr;
  return out != nullptr;
}

// A device whose type text is "X" and whose description is "Main" gives: X "Main", Logic
// Functions. Without a node or a device object a fixed text is returned instead.
std::wstring TEditControllerLogicFct::GetCaption() {
  Mpd_ns::IMPObject* node = logicNode_ ? logicNode_->AsMPO() : nullptr;
  if (!node) return L"<NO Logic Context!>";
  Mpd_ns::IBaseDevice* device = node->GetDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return L", Logic Functions";
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) +
         L"\", Logic Functions";
}

std::uint32_t TEditControllerLogicFct::FunctionCount() {
  return functions_ ? functions_->Size() : 0;
}

bool TEditControllerLogicFct::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // A limit of 0, which InitContext sets when no positive limit is known, keeps Add disabled
    // even for an empty vector.
    case 1: enabled = functions_ && FunctionCount() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Pasting is judged against the same count and limit as adding; what the clipboard holds is
    // examined separately in CanPasteAt.
    case 4: enabled = functions_ && CanPasteWithin(FunctionCount(), maximum_); break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // An attached handler may overrule the state computed above, and through DoAddElement its
  // refusal also stops an insertion.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerLogicFct::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t column) {
  auto* function = dynamic_cast<Mpd_ns::ILogicFct*>(element);
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  // Elements that are no logic functions show only their name in column 1, and only while marked;
  // their other cells stay blank.
  if (!object) {
    if (column == 1 && element && IsElementMarked(element)) return element->GetName();
    return std::wstring();
  }
  Bo_ns::IQRBPropertyManager* properties = object->AsPM();
  switch (column) {
    case 0: {
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    case 2: return properties->GetPropertyUInt8(L"And") != 0 ? L"AND" : L"OR";
    case 3:
      // A blank cell means the interlock is off. When it is on the bus number is shown, so bus 0
      // appears as "0" and remains distinguishable from off.
      if (properties->GetPropertyUInt8(L"InterlockOn") == 0) return std::wstring();
      return std::to_wstring(static_cast<unsigned>(properties->GetPropertyUInt8(L"InterlockBus")));
    default: return std::wstring();
  }
}

// The cheap tests come first: a filled clipboard, then the class of its content. Only then are the
// ID ranges compared with the target.
bool TEditControllerLogicFct::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TLogicFct) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerLogicFct::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kLogicFctCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kLogicFctCategory);
  // A dash entry without a handler, so executing it does nothing.
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kLogicFctCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kLogicFctCategory);
  // The digits in the handler names are not action IDs: Copy is action 3 but runs
  // OnActionExecute4, and Paste is action 4 but runs OnActionExecute6.
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kLogicFctCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kLogicFctCategory);
}

// Follows node, device and device object in turn. Null from any of them makes OnAdd skip the
// address check instead of refusing the add.
Mpd_ns::IAllocProvider* TEditControllerLogicFct::FindAllocProvider() {
  Mpd_ns::IMPObject* node = logicNode_ ? logicNode_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = node ? node->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  return deviceObject ? deviceObject->GetAllocProvider() : nullptr;
}

// Each refusal shows its own message and ends the attempt, so the user sees at most one. The
// address check comes first and therefore decides which message appears when both conditions fail.
void TEditControllerLogicFct::OnAdd(TQRBECAction*) {
  if (!functions_) return;
  Mpd_ns::IAllocProvider* provider = FindAllocProvider();
  if (provider && !provider->CanAllocLogicBlocks(1, 1)) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgNoLogicAddress, L"O");
    return;
  }
  if (FunctionCount() >= maximum_) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxLogicFcts, L"");
    return;
  }
  ExecuteAction(1, nullptr);
}

// The verdict is left in the drag object's Accept field; the return value is true even for a
// foreign or null drag object and says nothing about acceptance.
bool TEditControllerLogicFct::CanAcceptDrop(TQRBEditCtrlDragObject* dragObject) {
  if (dragObject) dragObject->Accept = dragObject->GetController() == this;
  return true;
}

void TEditControllerLogicFct::InitOptions() {
  // No sort option: the list keeps the vector's order, which the user sets by dragging.
  TEditControllerMPBOBase::InitOptions();
}

bool TEditControllerLogicFct::InitContext(TQRBEditControllerBase*) {
  // The logic ID was built from the old vector, so it goes before the fields are replaced. This
  // happens even if the context turns out to be the same, and the next GetLogicID makes a fresh
  // one.
  ReleaseLogicID();
  Bo_ns::IBlockObject* context = GetContext();
  auto* functions = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Mpd_ns::ILogic* node = LogicOfVector(functions);
  Mpd_ns::IMPObject* nodeObject = node ? node->AsMPO() : nullptr;
  const std::int32_t limit = nodeObject ? nodeObject->GetConst(L"RESOURCE.MAX_LOGIC_FUNCTIONS_ENH") : 0;
  // Negative limits are cut to 0 before the conversion; -1 cast directly would become 4294967295
  // and lift the limit altogether.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  bool changed = false;
  // Each field is compared separately, so the result is true even if only one differs, for example
  // the same vector and node with a limit that went from 16 to 32.
  if (functions != functions_) {
    functions_ = functions;
    changed = true;
  }
  if (node != logicNode_) {
    logicNode_ = node;
    changed = true;
  }
  if (maximum != maximum_) {
    maximum_ = maximum;
    changed = true;
  }
  return changed;
}

bool TEditControllerLogicFct::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                           TQRBEditCtrlDragObject* parameters,
                                           Bo_ns::IQRBEditObject*) {
  // The test is repeated here because this method can be reached without OnAdd, whose checks would
  // then not have run.
  if (!functions_ || !IsActionEnabled(1, parameters)) return false;
  element = InsertUnderFreeID(functions_);
  return element != nullptr;
}

// Later calls return the same object until ReleaseLogicID. The controller keeps ownership, so
// callers must neither delete the pointer nor use it after a context change.
Mpd_ns::ILogicID* TEditControllerLogicFct::GetLogicID() {
  if (!functions_) return nullptr;
  if (!destination_)
    destination_ = new Mpd_ns::TLogicID(functions_->GetBlockObject(), nullptr, std::wstring(),
                                        kLogicFctSourceFlag);
  return destination_;
}

Mpd_ns::ILogicID* TEditControllerLogicFct::GetLogicIDIfMade() const { return destination_; }

void TEditControllerLogicFct::ReleaseLogicID() {
  if (!destination_) return;
  // A source window that holds the ID lets go before it goes.
  ReleaseSourceWindow(this, kSourceWindowLogic);
  delete destination_;
  // Clearing the pointer lets GetLogicID build a new ID and turns a second release, such as the
  // one from the destructor, into a no-op.
  destination_ = nullptr;
}

}  // namespace Qrbobjedit
