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
  links.columns = {{L"No.", 50}, {L"Name", 260}};
  links.buttons = {1, 7};
  links.contextOf = &Qrbobjedit::ControlLinksContextOf;
  RegisterListPage(L"TControlLinkFrm", std::move(links));

  TListPageDef conditions;
  conditions.caption = L"Conditions";
  conditions.name = L"ControlLinkConditions";
  conditions.controllerKind = Qrbobjedit::kCtrlTypeControlLinkCondition;
  conditions.columns = {{L"No.", 40}, {L"Trigger", 220}, {L"Remote Address", 130}, {L"Remote Module", 110}};
  conditions.buttons = {1, 7};
  conditions.contextMasterPage = 0;
  conditions.besidePrevious = true;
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
