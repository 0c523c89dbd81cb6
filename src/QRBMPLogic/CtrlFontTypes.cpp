/*
 * Offers the fonts of the active project for editing and decides which actions are open on them.
 * GetDefaultContext walks from the application down to the font vector; InitContext then takes
 * from the context the vector and its limit, two cached values on which the add and paste checks
 * in IsActionEnabled rest. The edits themselves run in the base class.
 */
#include "QRBMPLogic/CtrlFontTypes.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

TEditControllerFontTypes::TEditControllerFontTypes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 53, 54};
}

TEditControllerFontTypes::~TEditControllerFontTypes() = default;

bool TEditControllerFontTypes::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* fonts = global ? global->GetFonts() : nullptr;
  out = fonts ? fonts->GetBlockObject() : nullptr;
  // False also when the fonts are the context already, so that an unchanged default does not count
  // as a new one; out is filled all the same.
  return out != nullptr && out != GetContext();
}

bool TEditControllerFontTypes::FirstSelectedRemovable() {
  // An empty selection, or a first row that is no model object, answers false and so closes both
  // cut and remove.
  if (GetSelectedCount() == 0) return false;
  auto* font = dynamic_cast<Mpd_ns::IMPObject*>(GetFirstSelected());
  return font && font->AsPM()->GetPropertyUInt32(L"Fixed") == 0;
}

bool TEditControllerFontTypes::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // With a limit of 8 the add is open at 7 fonts and closed at 8. Widening the size keeps the
    // comparison signed, so that the initial maximum of -1 closes the action instead of turning
    // into a huge number.
    case 1: enabled = fonts_ && static_cast<std::int64_t>(fonts_->Size()) < maximum_; break;
    // A cut takes the font types away as a remove does: a fixed one stays.
    case 5:
    case 7: enabled = FirstSelectedRemovable(); break;
    case 4:
      // The maximum is tested before the cast, because -1 would become a huge unsigned limit.
      enabled = fonts_ && maximum_ > 0 && CanPasteWithin(fonts_->Size(), static_cast<std::uint32_t>(maximum_));
      break;
    case 50:
    case 53:
    case 54: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // A handler has the last word on the cases above; the default case has already returned with the
  // base's answer.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerFontTypes::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  auto* font = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  Bo_ns::IBlockObject* block = font ? font->AsBO() : nullptr;
  if (!block) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(block->GetID());
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

bool TEditControllerFontTypes::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == Mpd_ns::CLSID_TFontInfo;
}

void TEditControllerFontTypes::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", L"");
}

void TEditControllerFontTypes::DoAfterContextChanged(TQRBEditControllerBase* remote) {
  TEditControllerMPBOBase::DoAfterContextChanged(remote);
  OptionsRef().Include(eco_AutoSelect);
}

bool TEditControllerFontTypes::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* fonts = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = context ? context->GetParent() : nullptr;
  auto* owner = parent ? dynamic_cast<Mpd_ns::IMPObject*>(parent) : nullptr;
  const std::int32_t limit = owner ? owner->GetConst(L"$MAX_FONT_TYPES") : 0;
  const std::int32_t maximum = fonts ? (limit > 0 ? limit : 0) : 0;
  // Compared before the members are overwritten. A new limit alone counts as a change, even with
  // the same vector.
  const bool changed = fonts != fonts_ || maximum != maximum_;
  fonts_ = fonts;
  maximum_ = maximum;
  return changed;
}

}  // namespace Qrbobjedit
