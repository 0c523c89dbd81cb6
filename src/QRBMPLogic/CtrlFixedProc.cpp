/*
 * Runs three lists of audio processings: fixed processings, switchable inserts and 5.1 downmixes.
 * TEditControllerFixedProc carries the shared behaviour, and the two derived classes vary it
 * through the listed class, the source action and their own paste or context rules. InitContext
 * derives the vector, its audio system, the device and the limit from the context; the tests for
 * adding and pasting rest on these, so it has to run before they can answer yes. A chosen source
 * returns through the link's callback and is written to the selection by SetSource.
 */
#include "QRBMPLogic/CtrlFixedProc.h"

#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateFixedProcList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerFixedProc(container, init);
}
TQRBEditControllerBase* CreateSwInsertList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSwInserts(container, init);
}
TQRBEditControllerBase* CreateDownmixList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDownmix(container, init);
}

// Null stands for an element without a "Source" as well as for a value that is no audio ID.
// SelectSource hands it on, and the window then starts without a current source.
Mpd_ns::TAudioID* ProcessingSourceOf(Bo_ns::IQRBEditObject* element) {
  auto* object = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  Bo_ns::IQRBClass* value = properties ? properties->GetPropertyObject(L"Source", true) : nullptr;
  return value ? dynamic_cast<Mpd_ns::TAudioID*>(value) : nullptr;
}

// The limit of the audio system's model object. A name the hardware does not give falls back
// on the constants file's bare name.
std::int32_t ProcessingListLimit(Mpd_ns::IMPObject* model, const wchar_t* key) {
  // Without a model the limit is 0, which leaves no room for adding.
  if (!model) return 0;
  std::int32_t limit = model->GetConst(key);
  const std::wstring name(key);
  const std::wstring prefix = L"RESOURCE.";
  // For a key "RESOURCE.X" that gives 0, the second try asks for "X". A key without the prefix
  // gets no second try.
  if (limit <= 0 && name.compare(0, prefix.size(), prefix) == 0)
    limit = model->GetConst(name.substr(prefix.size()).c_str());
  // Negative results become 0 here, because the callers cast the limit to an unsigned type, where
  // -1 would turn into a huge limit.
  return limit > 0 ? limit : 0;
}

}  // namespace

bool RegisterFixedProcControllers() {
  // Each result has its own variable, so that a failed registration does not keep the following
  // ones from running, as a chain of && calls would.
  const bool fixed = RegisterControllerClass(kCtrlTypeFixedProc, &CreateFixedProcList);
  const bool inserts = RegisterControllerClass(kCtrlTypeSwInserts, &CreateSwInsertList);
  const bool downmixes = RegisterControllerClass(kCtrlTypeDownmix, &CreateDownmixList);
  return fixed && inserts && downmixes;
}

namespace {
// Registers all three lists during static initialisation; the constructor's mention of the
// constant keeps it from counting as unused.
const bool fixedProcListsRegistered = RegisterFixedProcControllers();
}  // namespace

// --- fixed processings -------------------------------------------------------------------------

TEditControllerFixedProc::TEditControllerFixedProc(IQRBEC_Container* container,
                                                   TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)fixedProcListsRegistered;
  // Actions 50, 52, 53 and 54 get no entry in DoCreateActions, but they are supported and
  // IsActionEnabled answers for them.
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 4, 100, 50, 54, 53, 52};
  if (auto* single = dynamic_cast<TQRBEditCtrlInitTypeSingleSource*>(init)) {
    sourceFrame_ = single->sourceFrame;
    link_ = single->link;
  }
  // A source the page's link field takes is the selection's source.
  if (link_)
    link_->OnAssign = [this](IQRBAudioSourceLink* sender) {
      // Nothing is assigned in edit mode cmOff. An id that is no TAudioID becomes null in the cast
      // below, and SetSource refuses null.
      Mpd_ns::IAudioID* id = sender && GetEditMode() != cmOff ? sender->GetAudioID() : nullptr;
      if (id) SetSource(dynamic_cast<const Mpd_ns::TAudioID*>(id));
    };
}

TEditControllerFixedProc::~TEditControllerFixedProc() {
  // The link may outlive this controller, and its callback holds a plain pointer to it, so it has
  // to be taken off here.
  if (link_) link_->OnAssign = nullptr;
}

// The class ID steers pasting: CanPasteAt compares the clipboard's class with it, and only for
// this class does it go on to check the device's function limits.
const Bo_ns::TQRBClassID& TEditControllerFixedProc::ListedClassID() const { return Mpd_ns::CLSID_TFixedProc; }

std::uint32_t TEditControllerFixedProc::Count() const { return vector_ ? vector_->Size() : 0; }

// With a maximum of 8, a list of 7 has room and a list of 8 has none. Without a vector there is
// never room, whatever the maximum.
bool TEditControllerFixedProc::BelowLimit() const {
  return vector_ && Count() < static_cast<std::uint32_t>(maximum_);
}

std::wstring TEditControllerFixedProc::GetCaption() {
  Mpd_ns::IMPObject* deviceObject = device_ ? device_->AsMPO() : nullptr;
  if (!deviceObject) return std::wstring(CaptionTitle()) + L" (context object invalid)";
  return device_->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " + CaptionTitle();
}

// Without a vector the clipboard's state is left alone and the answer is false.
bool TEditControllerFixedProc::CanPasteHere() {
  // The clipboard's paste state is kept until its content changes; the device's functions may
  // have changed since, so the state is taken afresh.
  if (IQRBEditClipboard* clipboard = vector_ ? GetEditClipboard() : nullptr)
    clipboard->SetPasteState(GetContext(), CanPasteAt(GetContext()) ? 1 : 0);
  return vector_ && CanPasteWithin(Count(), static_cast<std::uint32_t>(maximum_));
}

// The answers decided here pass through OnActionEnabled, which may override them. Actions handed
// to the base class return at once and skip that call here.
bool TEditControllerFixedProc::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = BelowLimit(); break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = CanPasteHere(); break;
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case 100:
      // Action 100 belongs to this list only while SourceActionID names it; a derived list with
      // another source action leaves it to the base class.
      if (SourceActionID() != 100) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
      enabled = vector_ && GetSelectedCount() > 0;
      break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerFixedProc::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // The index counts from 0 and the column from 1, so the first row shows "1". The start value
      // of -1 would show as "0" if no index were filled in.
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

bool TEditControllerFixedProc::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  // The class must match exactly, so a switchable insert on the clipboard cannot go into the list
  // of fixed processings.
  if (!clipboard || clipboard->GetCount() == 0 || clipboard->GetClassID() != ListedClassID()) return false;
  // For the other two lists the matching class is enough, since the limits checked below concern
  // the functions of fixed processings.
  if (ListedClassID() != Mpd_ns::CLSID_TFixedProc) return true;
  // The pasted chains may not take the device over a function's device-wide limit; a cut from
  // this device moves its processings, whose functions the device counts already.
  Bo_ns::TObjectsList objects;
  clipboard->GetObjects(objects);
  const bool cut = clipboard->GetMode() == 5;
  std::vector<Mpd_ns::IFixedProc*> added;
  for (auto it = objects.Begin(); it != objects.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* proc = element ? dynamic_cast<Mpd_ns::IFixedProc*>(element) : nullptr;
    if (!proc) continue;
    Mpd_ns::IMPObject* model = proc->AsMPO();
    // Two processings cut from this device leave the vector empty, so nothing new is counted. The
    // same two copied, or cut from another device, are both counted.
    if (cut && model && model->GetDevice() == device_) continue;
    added.push_back(proc);
  }
  return FixedProcFctsFitDevice(device_, added);
}

// The numbers in the handlers' names are not the action numbers: Copy is action 3 and runs
// OnActionExecute4, Paste is action 4 and runs OnActionExecute6.
void TEditControllerFixedProc::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", L"");
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X", L"");
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C", L"");
  AddAction(4, L"ECA_PASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V", L"");
  // The downmixes take their sources through their own page; they offer no source selection.
  if (SourceActionID() == 100)
    AddAction(100, L"ECA_SOURCE_SEL", L"Source...", [this](TQRBECAction*) { SelectSource(); }, L"", L"");
}

// The context must be a vector whose parent is the audio system. Otherwise all pointers become
// null and the limit 0, which disables adding and pasting.
bool TEditControllerFixedProc::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* audio = parent ? dynamic_cast<Mpd_ns::IAudio*>(parent) : nullptr;
  auto* audioObject = parent ? dynamic_cast<Mpd_ns::IMPObject*>(parent) : nullptr;
  // A parent may be a model object without being an audio system; it must then supply neither the
  // device nor the limit.
  if (!audio) audioObject = nullptr;
  Mpd_ns::IBaseDevice* device = audioObject ? audioObject->GetDevice() : nullptr;
  const std::int32_t maximum = ProcessingListLimit(audioObject, LimitKey());
  // The comparison has to come before the assignments below, which overwrite the old values. A new
  // limit alone counts as a change too.
  const bool changed = vector != vector_ || audio != audio_ || device != device_ || maximum != maximum_;
  vector_ = vector;
  audio_ = audio;
  device_ = device;
  maximum_ = maximum;
  return changed;
}

void TEditControllerFixedProc::SelectSource() {
  const std::uint32_t selected = GetSelectedCount();
  // Source action 101 needs exactly one selected row, action 100 one or more, and 0 means that the
  // list offers no source window.
  if (selected == 0 || (SourceActionID() == 101 && selected != 1) || SourceActionID() == 0) return;
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first || !sourceFrame_) return;
  // With several rows selected, the window starts from the first one's source, while the choice is
  // later written to the whole selection through the link.
  sourceFrame_->Setup(device_, link_, ProcessingSourceOf(first));
  sourceFrame_->ShowPopupForm();
}

bool TEditControllerFixedProc::SetSource(const Mpd_ns::TAudioID* source) {
  // The link can report a source without SelectSource having run, so the selection and the source
  // action are tested again here.
  if (!source || GetSelectedCount() == 0 || SourceActionID() == 0) return false;
  return SetProperty<const Mpd_ns::TAudioID*>(source, L"Source", this, L"");
}

// --- switchable inserts ------------------------------------------------------------------------

TEditControllerSwInserts::TEditControllerSwInserts(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerFixedProc(container, init) {
  // The base constructor has already entered action 100. It is taken out and replaced by 101, the
  // number under which this list offers its source selection.
  SupportedActionsRef().Exclude(100);
  SupportedActionsRef() |= TECActionIDs{101};
}

TEditControllerSwInserts::~TEditControllerSwInserts() = default;

const Bo_ns::TQRBClassID& TEditControllerSwInserts::ListedClassID() const { return Mpd_ns::CLSID_TSwitchInsert; }

bool TEditControllerSwInserts::CanPasteHere() {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  // The sum is formed in 64 bits, so it cannot wrap round. With a maximum of 10 and 8 inserts, 2
  // more on the clipboard give 10 and fit, while 3 give 11 and are refused.
  const std::uint64_t after = static_cast<std::uint64_t>(Count()) + (clipboard ? clipboard->GetCount() : 0);
  return BelowLimit() && after <= static_cast<std::uint64_t>(GetMaximum()) && GetClipboardState() != 0;
}

bool TEditControllerSwInserts::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1:
    // Action 54 depends on free room here, whereas the base list always enables it.
    case 54: enabled = BelowLimit(); break;
    case 100: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
    case 101: enabled = GetSelectedCount() == 1; break;
    // TEditControllerFixedProc calls OnActionEnabled itself for the actions it decides, so
    // returning directly keeps that call from running twice.
    default: return TEditControllerFixedProc::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Builds the whole set anew instead of calling the base version, which would add Cut, Copy and the
// others a second time. The text keys differ from the base list's, the handlers are the same.
void TEditControllerSwInserts::DoCreateActions() {
  AddAction(1, L"ECA_SRCADD", L"Add...", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
  AddAction(7, L"ECA_SRCDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(0, L"ECA_SRCDUMMMY", L"-", nullptr, L"", L"");
  AddAction(5, L"ECA_SRCCUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); }, L"Ctrl+X", L"");
  AddAction(3, L"ECA_SRCCOPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); }, L"Ctrl+C", L"");
  AddAction(4, L"ECA_SRCPASTE", L"Paste", [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V", L"");
  AddAction(101, L"ECA_SOURCE_SEL", L"Source ...", [this](TQRBECAction*) { SelectSource(); }, L"", L"");
}

// --- 5.1 downmixes -----------------------------------------------------------------------------

TEditControllerDownmix::TEditControllerDownmix(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerFixedProc(container, init) {
  // The shared constructor entered action 100; it is removed because this list has no source
  // selection of its own.
  SupportedActionsRef().Exclude(100);
}

TEditControllerDownmix::~TEditControllerDownmix() = default;

const Bo_ns::TQRBClassID& TEditControllerDownmix::ListedClassID() const { return Mpd_ns::CLSID_TDownmix; }

bool TEditControllerDownmix::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  if (!TEditControllerMPBOBase::GetDefaultContext(out, remote)) return false;
  // The base class may find a single downmix, but the list works on the vector that holds it, so
  // the context moves up to the parent. A downmix without a parent stays as found.
  if (out && dynamic_cast<Mpd_ns::IDownmix*>(out) && out->GetParent()) out = out->GetParent();
  return true;
}

// The type alone decides: any downmix counts, whichever vector holds it, and null gives false.
bool TEditControllerDownmix::ContainsObject(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IDownmix*>(object) != nullptr;
}

}  // namespace Qrbobjedit
