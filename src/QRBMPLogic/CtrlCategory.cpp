/*
 * Shows the active project's categories and decides when they may be added, cut, copied, pasted or
 * removed. InitContext stores the category vector and the limit of its owner, and IsActionEnabled
 * compares the two each time an action is queried. The actions made here only forward to the base
 * class's handlers, so the rules particular to categories are the limit, the clipboard's class
 * test and the column texts. Until InitContext has found a vector, adding and pasting stay
 * disabled.
 */
#include "QRBMPLogic/CtrlCategory.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Global/Category.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kCategoryActionGroup = L"";

TQRBEditControllerBase* CreateCategoryController(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init) {
  return new TEditControllerCategory(container, init);
}

}  // namespace

bool RegisterCategoryController() {
  return RegisterControllerClass(kCtrlTypeCategory, &CreateCategoryController);
}

namespace {
const bool categoryRegistered = RegisterCategoryController();
}  // namespace

TEditControllerCategory::TEditControllerCategory(IQRBEC_Container* container,
                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)categoryRegistered;
  // 1 adds, 3 copies, 4 pastes, 5 cuts and 7 removes, as DoCreateActions binds them. 50 and 52 get
  // no action there, but IsActionEnabled answers both with true.
  SupportedActionsRef() |= TECActionIDs{1, 3, 4, 5, 7, 50, 52};
}

TEditControllerCategory::~TEditControllerCategory() = default;

// False when the categories already are the context, so a repeated call does not ask for the same
// context again.
bool TEditControllerCategory::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                                TQRBEditControllerBase*) {
  out = nullptr;
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  Bo_ns::IBOBaseVector* categories = global ? global->GetCategories() : nullptr;
  out = categories ? categories->GetBlockObject() : nullptr;
  return out != nullptr && out != GetContext();
}

std::uint32_t TEditControllerCategory::CategoryCount() const {
  return categories_ ? categories_->Size() : 0;
}

bool TEditControllerCategory::IsActionEnabled(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // With a limit of 8, the eighth category can still be added at a count of 7, but at 8 the
    // action is off. A limit of 0 keeps it off altogether.
    case 1: enabled = categories_ && CategoryCount() < limit_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: enabled = categories_ && CanPasteWithin(CategoryCount(), limit_); break;
    case 50:
    case 52: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The callback has the last word on the actions decided here. Those left to the base returned
  // before this point.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerCategory::GetElementText(Bo_ns::IQRBEditObject* element,
                                                     std::int32_t column) {
  // A null element is covered too, since the cast of a null pointer gives null and the text stays
  // empty.
  auto* category = dynamic_cast<Mpd_ns::ICategory*>(element);
  Mpd_ns::IMPObject* object = category ? category->AsMPO() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  if (!block) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(block->GetID());
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

// The target plays no part: what counts is a filled clipboard whose content has the category
// class.
bool TEditControllerCategory::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == Mpd_ns::CLSID_TCategory;
}

void TEditControllerCategory::DoCreateActions() {
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"",
            kCategoryActionGroup);
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kCategoryActionGroup);
  AddAction(5, L"ECA_CUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kCategoryActionGroup);
  AddAction(3, L"ECA_COPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kCategoryActionGroup);
  AddAction(4, L"ECA_PASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kCategoryActionGroup);
}

// A changed limit counts as a change even when the vector is the same, because adding and pasting
// depend on both.
bool TEditControllerCategory::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* categories = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = context ? context->GetParent() : nullptr;
  auto* owner = parent ? dynamic_cast<Mpd_ns::IMPObject*>(parent) : nullptr;
  const std::int32_t limit = owner ? owner->GetConst(L"MAX_CATEGORIES") : 0;
  // A missing owner, zero or a negative constant all become 0. Without the test, -1 would turn
  // into 4294967295 and lift the limit.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  const bool changed = categories != categories_ || maximum != limit_;
  categories_ = categories;
  limit_ = maximum;
  return changed;
}

}  // namespace Qrbobjedit
