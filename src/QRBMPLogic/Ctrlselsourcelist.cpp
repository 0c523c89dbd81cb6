#include "QRBMPLogic/Ctrlselsourcelist.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {
constexpr const wchar_t* kSelSrcListCategory = L"EditController";
}  // namespace

Bo_ns::IBlockObject* SelSrcListsContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (dynamic_cast<Mpd_ns::ISelSourceList*>(object)) object = object->GetParent();
  auto* audio = object ? dynamic_cast<Mpd_ns::IAudio*>(object) : nullptr;
  if (!audio) {
    auto* vector = object ? dynamic_cast<Bo_ns::IBOBaseVector*>(object) : nullptr;
    Mpd_ns::IAudio* owner = SelectorAudioOfVector(vector);
    return owner && owner->GetSelSourceLists() == vector ? object : nullptr;
  }
  Bo_ns::IBOBaseVector* lists = audio->GetSelSourceLists();
  return lists ? lists->GetBlockObject() : nullptr;
}

TEditControllerSelSrcList::TEditControllerSelSrcList(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)RegisterSelectorControllers;
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52, 53, 54};
}

std::uint32_t TEditControllerSelSrcList::GetControllerTypeID() { return kCtrlTypeSelSrcList; }

bool TEditControllerSelSrcList::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                  TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  out = SelSrcListsContextOf(found);
  return out != nullptr;
}

bool TEditControllerSelSrcList::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 1: enabled = vector_ && vector_->Size() < maximum_; break;
    case 3:
    case 5:
    case 7:
    case 53: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = vector_ && CanPasteWithin(vector_->Size(), maximum_); break;
    case 50:
    case 52:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerSelSrcList::GetElementText(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  auto* list = element ? dynamic_cast<Mpd_ns::ISelSourceList*>(element) : nullptr;
  if (!list) {
    if (column == 1 && element && IsElementMarked(element)) return element->GetName();
    return std::wstring();
  }
  if (column != 2) return SelectorRowText(*this, element, column);
  Bo_ns::IBOBaseVector* sources = list->GetSources();
  const std::uint32_t count = sources ? sources->Size() : 0;
  return count == 1 ? std::wstring(L"1 Entry") : std::to_wstring(count) + L" Entries";
}

bool TEditControllerSelSrcList::CanPasteAt(Bo_ns::IBlockObject* target) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || clipboard->GetCount() == 0) return false;
  if (clipboard->GetClassID() != Mpd_ns::CLSID_TSelSourceList) return false;
  return CanPasteIDRanges(target);
}

void TEditControllerSelSrcList::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kSelSrcListCategory);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kSelSrcListCategory);
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kSelSrcListCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kSelSrcListCategory);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kSelSrcListCategory);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kSelSrcListCategory);
}

void TEditControllerSelSrcList::OnAdd(TQRBECAction*) {
  if (!vector_) return;
  if (vector_->Size() >= maximum_) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxSelectorSources, L"");
    return;
  }
  ExecuteAction(1, nullptr);
}

void TEditControllerSelSrcList::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // A new list is selected, so that its entries stand beside it.
  OptionsRef().Include(eco_AutoSelect);
}

bool TEditControllerSelSrcList::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Mpd_ns::IAudio* audio = SelectorAudioOfVector(vector);
  const std::uint32_t maximum = SelectorLimitOf(audio, L"RESOURCE.MAX_SEL_SOURCE_LISTS");
  const bool changed = vector != vector_ || audio != audio_ || maximum != maximum_;
  vector_ = vector;
  audio_ = audio;
  maximum_ = maximum;
  return changed;
}

}  // namespace Qrbobjedit
