// The list pages of the links between devices: "TControlLinkFrm", the control links of a device
// with, beside them, the conditions of the selected link (their "Add" opens the "Logic Sources"
// window on the new condition's trigger, a double click on a trigger cell on that trigger); and
// "TDeviceLinkFrm" ("Linked Devices"), the project's device links with both ends. Its "Add ..."
// has no link prepared on this page, so it adds nothing; "Remove" removes the selected links.
#include "Mixplan/ListPagesFrame.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"

namespace Mixplan {

void RegisterLinkListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterControlLinkController();
  Qrbobjedit::RegisterControlLinkConditionController();
  Qrbobjedit::RegisterDeviceLinksController();

  TListPageDef links;
  links.caption = L"Control Links";
  links.name = L"ControlLinks";
  links.controllerKind = Qrbobjedit::kCtrlTypeControlLink;
  links.columns = {{L"#", 40}, {L"Label", 84}};
  links.buttons = {1, 7};
  links.contextOf = &Qrbobjedit::ControlLinksContextOf;
  // A link's row is short, its conditions' rows are long: the links keep their smallest width,
  // the conditions take the rest. Neither list has editors below it: both take the page's
  // height.
  links.listOnly = true;
  RegisterListPage(L"TControlLinkFrm", std::move(links));

  TListPageDef conditions;
  conditions.caption = L"Conditions";
  conditions.name = L"ControlLinkConditions";
  conditions.controllerKind = Qrbobjedit::kCtrlTypeControlLinkCondition;
  // The condition (trigger) column is as wide as the drop row's text.
  conditions.columns = {{L"#", 36}, {L"Condition", 292}, {L"Remote Address", 112}, {L"Remote Module", 100}};
  conditions.buttons = {1, 7};
  conditions.contextMasterPage = 0;
  conditions.besidePrevious = true;
  conditions.widthShare = 1;
  conditions.listOnly = true;
  RegisterListPage(L"TControlLinkFrm", std::move(conditions));

  TListPageDef deviceLinks;
  deviceLinks.caption = L"Linked Devices";
  deviceLinks.name = L"DeviceLinks";
  deviceLinks.controllerKind = Qrbobjedit::kCtrlTypeDeviceLinks;
  deviceLinks.columns = {{L"No.", 40},  {L"Source Device", 150}, {L"", 10},     {L"Source Channel", 180},
                         {L"Target Device", 150}, {L"", 10},     {L"Target Channel", 180}};
  deviceLinks.buttons = {1, 7};
  deviceLinks.contextOf = &Qrbobjedit::DeviceLinksContextOf;
  RegisterListPage(L"TDeviceLinkFrm", std::move(deviceLinks));
}

}  // namespace Mixplan
