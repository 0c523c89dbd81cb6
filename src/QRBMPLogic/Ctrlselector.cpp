/*
 * Edits the selectors of an audio system and enters the selector, source-list and source-item
 * controllers in the factory table. GetDefaultContext narrows whatever object the base class finds
 * to the selectors vector, and InitContext then caches that vector with its size limit.
 * IsActionEnabled measures adding and pasting against this cached pair, so both actions stay off
 * until InitContext has found a vector and a limit above 0. The free functions that climb to the
 * audio system, read a limit and format a row depend on no selector state, and the source-item
 * controller uses them too.
 */
#include "QRBMPLogic/Ctrlselector.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "QRBMPLogic/Ctrlselsourcelist.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kSelectorCategory = L"EditController";

TQRBEditControllerBase* CreateSelectorCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSelector(container, init);
}
TQRBEditControllerBase* CreateSelSrcListCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSelSrcList(container, init);
}
TQRBEditControllerBase* CreateSelSourceItemsCtrl(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSelSourceItems(container, init);
}

}  // namespace

bool RegisterSelectorControllers() {
  bool done = RegisterControllerClass(kCtrlTypeSelector, &CreateSelectorCtrl);
  // The call stands to the left of done, so && cannot skip it: one failed registration still lets
  // the following class be entered.
  done = RegisterControllerClass(kCtrlTypeSelSrcList, &CreateSelSrcListCtrl) && done;
  done = RegisterControllerClass(kCtrlTypeSelSourceItems, &CreateSelSourceItemsCtrl) && done;
  return done;
}

namespace {
// Initializing this constant performs the registration at program start, without an explicit call.
const bool selectorsRegistered = RegisterSelectorControllers();
}  // namespace

Mpd_ns::IAudio* SelectorAudioOfVector(Bo_ns::IBOBaseVector* vector) {
  Bo_ns::IBlockObject* at = vector ? vector->GetBlockObject() : nullptr;
  // The climb starts at the vector's parent and stops at the nearest audio system; a null vector
  // or a chain without one gives null.
  for (at = at ? at->GetParent() : nullptr; at; at = at->GetParent())
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
  return nullptr;
}

std::uint32_t SelectorLimitOf(Mpd_ns::IAudio* audio, const wchar_t* key) {
  Mpd_ns::IMPObject* object = audio ? audio->AsMPO() : nullptr;
  // A negative constant must not reach the unsigned cast, where -1 would turn into 4294967295
  // places; it becomes 0, which means no room.
  const std::int32_t limit = object ? object->GetConst(key) : 0;
  return limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
}

std::wstring SelectorRowText(TQRBEditControllerBase& controller, Bo_ns::IQRBEditObject* element,
                             std::int32_t column) {
  if (!element) return std::wstring();
  switch (column) {
    case 0: {
      // Stays -1 when the lookup does not fill it in, and the cell is then empty; the first
      // element has index 0 and shows "1".
      std::int32_t index = -1;
      controller.GetElementInfo(element, nullptr, &index, nullptr);
      return index < 0 ? std::wstring() : std::to_wstring(index + 1);
    }
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

Bo_ns::IBlockObject* SelectorsContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  // A selector is swapped for its parent first, so that it goes through the same vector test as a
  // vector passed in directly.
  if (dynamic_cast<Mpd_ns::ISelector*>(object)) object = object->GetParent();
  auto* audio = object ? dynamic_cast<Mpd_ns::IAudio*>(object) : nullptr;
  if (!audio) {
    auto* vector = object ? dynamic_cast<Bo_ns::IBOBaseVector*>(object) : nullptr;
    Mpd_ns::IAudio* owner = SelectorAudioOfVector(vector);
    // Having an audio system above is not enough: another of its vectors, such as the source
    // lists, would pass that test, so the vector must be the very one GetSelectors returns.
    return owner && owner->GetSelectors() == vector ? object : nullptr;
  }
  Bo_ns::IBOBaseVector* selectors = audio->GetSelectors();
  return selectors ? selectors->GetBlockObject() : nullptr;
}

TEditControllerSelector::TEditControllerSelector(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)selectorsRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53, 54};
}

bool TEditControllerSelector::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  // out is written just when the base class found something; an object unrelated to selectors
  // leaves it null and the result false.
  out = SelectorsContextOf(found);
  return out != nullptr;
}

bool TEditControllerSelector::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // With a limit of 4, a vector of 3 can still grow and one of 4 cannot; a limit of 0 keeps
    // adding off.
    case 1: enabled = vector_ && vector_->Size() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    // Only what fits: a paste of more than the places left would stop half way.
    case 4: enabled = vector_ && CanPasteWithin(vector_->Size(), maximum_); break;
    case 50:
    case 52:
    case 53: enabled = true; break;
    case 54: enabled = parameters && parameters->SrcObjects().Count() > 0; break;
    // Actions left to the base class return here and do not pass through the OnActionEnabled call
    // below.
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The handler receives the computed state and has the last word, so it can also enable what the
  // switch turned off.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerSelector::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t column) {
  if (!element || !dynamic_cast<Mpd_ns::ISelector*>(element))
    return TEditControllerMPBOBase::GetElementText(element, column);
  return SelectorRowText(*this, element, column);
}

bool TEditControllerSelector::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  // The class ID must match exactly, which keeps entries copied from a source list out of the
  // selectors.
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TSelector) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerSelector::DoCreateActions() {
  AddAction(1, L"ECA_SRCADD", L"Add...", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kSelectorCategory);
  AddAction(7, L"ECA_SRCDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kSelectorCategory);
  AddAction(5, L"ECA_SRCCUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kSelectorCategory);
  AddAction(3, L"ECA_SRCCOPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kSelectorCategory);
  AddAction(4, L"ECA_SRCPASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kSelectorCategory);
}

bool TEditControllerSelector::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  const std::uint32_t maximum =
      SelectorLimitOf(SelectorAudioOfVector(vector), L"RESOURCE.MAX_ROTARY_SELECTORS");
  // Compared before the cached values are overwritten; the result tells the caller whether the
  // vector or its limit differs from the previous context.
  const bool changed = vector != vector_ || maximum != maximum_;
  vector_ = vector;
  maximum_ = maximum;
  return changed;
}

}  // namespace Qrbobjedit
