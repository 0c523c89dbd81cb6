// The list pages of the project's global data ("Global Control"): the global pots and the
// global labels, one row per number, and the project's categories with their records' buttons.
// The selected row's editors show below each list.
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlGlobalControls.h"

namespace Mixplan {

namespace {

// The categories of the global data shown.
Bo_ns::IBlockObject* GlobalControlCategoriesOf(Bo_ns::IBlockObject* object) {
  auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
  Bo_ns::IBOBaseVector* categories = global ? global->GetCategories() : nullptr;
  return categories ? categories->GetBlockObject() : nullptr;
}

// The global data shown, for the two numbered lists; null leaves them as they are.
Bo_ns::IBlockObject* GlobalControlDataOf(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IGlobalData*>(object) ? object : nullptr;
}

}  // namespace

void RegisterGlobalControlListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef pots;
  pots.caption = L"Global Potentiometer";
  pots.name = L"GlobalPots";
  pots.controllerKind = Qrbobjedit::kCtrlTypeGlobalPot;
  pots.columns = {{L"ID", 60}, {L"Caption", 200}, {L"Source", 260}};
  pots.contextOf = &GlobalControlDataOf;
  RegisterListPage(L"TGlobalControlFrm", std::move(pots));

  // The factory makes no label list: the frame builds it.
  TListPageDef labels;
  labels.caption = L"Global Labels";
  labels.name = L"GlobalLabels";
  labels.controllerKind = Qrbobjedit::kCtrlTypeGlobalLabel;
  labels.columns = {{L"ID", 60}, {L"Name", 160}, {L"Value", 160}, {L"Master", 120}, {L"Used by", 200}};
  labels.contextOf = &GlobalControlDataOf;
  labels.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(
        new Qrbobjedit::TEditControllerGlobalLabel(container, init));
  };
  RegisterListPage(L"TGlobalControlFrm", std::move(labels));

  TListPageDef categories;
  categories.caption = L"Categories";
  categories.name = L"Categories";
  categories.controllerKind = Qrbobjedit::kCtrlTypeCategory;
  categories.columns = {{L"ID", 60}, {L"Label", 260}};
  categories.buttons = {1, 7, 5, 3, 4};
  categories.contextOf = &GlobalControlCategoriesOf;
  RegisterListPage(L"TGlobalControlFrm", std::move(categories));
}

}  // namespace Mixplan
