/*
 * Lists the audio links of the open project, one row per link with a running number and the device
 * and channel at both ends. InitContext caches the links object and the active project, and
 * GetElementText resolves a link's raw audio IDs through that project. DoAddElement takes a
 * prepared link from the action parameters, either directly or wrapped in a TDeviceLinkParam, and
 * has the links object make its own from it. Both cached pointers are borrowed and change only in
 * InitContext.
 */
#include "QRBMPLogic/CtrlDeviceLinks.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateDeviceLinksList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerDeviceLinks(container, init);
}

// Made once, kept to the program's end.
const std::wstring& DevLinkNoDataText() {
  static const std::wstring* text = new std::wstring(L"<NO DeviceLink Data>");
  return *text;
}

const std::wstring& DevLinkTypeName() {
  static const std::wstring* text = new std::wstring(L"Device Link");
  return *text;
}

// {6E2B41D9-3C7A-4B58-A1F6-92D04E7B5C13}
const Bo_ns::TQRBClassID CLSID_TDeviceLinkParam =
    Bo_ns::MakeClassID(0x6E2B41D9, 0x3C7A, 0x4B58, {0xA1, 0xF6, 0x92, 0xD0, 0x4E, 0x7B, 0x5C, 0x13});

// The cast also covers a process without an application object, so null means no application, one
// of another kind, or no active project.
Mpd_ns::IMPProject* DevLinkActiveProject() {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  return app ? app->GetActiveProject() : nullptr;
}

// The device number is the top byte of the audio ID, so 0x02008001 looks up device 2. A link whose
// device cannot be found gets an empty cell.
std::wstring DevLinkDeviceName(Mpd_ns::IMPProject* project, std::uint32_t audioID) {
  Mpd_ns::IBaseDevice* device = project ? project->GetDevice(audioID >> 24) : nullptr;
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  Bo_ns::IQRBEditObject* edit = model ? model->AsEO() : nullptr;
  return edit ? edit->GetName() : std::wstring();
}

std::wstring DevLinkChannelText(Mpd_ns::IMPProject* project, std::uint32_t audioID) {
  Mpd_ns::TAudioID id(project, audioID);
  return id.GetChannelName();
}

}  // namespace

// Keeps a bare pointer, so the link has to outlive this parameter and its clones.
TDeviceLinkParam::TDeviceLinkParam(Mpd_ns::TDeviceLink* link)
    : Bo_ns::IQRBClass(&CLSID_TDeviceLinkParam), link_(link) {}

// The copy refers to the same link, and its class identity is set anew instead of being copied.
TDeviceLinkParam::TDeviceLinkParam(const TDeviceLinkParam& other)
    : Bo_ns::IQRBClass(&CLSID_TDeviceLinkParam), Bo_ns::IDataObjRef(), link_(other.link_) {}

TDeviceLinkParam::~TDeviceLinkParam() = default;

Bo_ns::IQRBClass* TDeviceLinkParam::GetDataObject() const { return link_; }

// A source that is null or of another class leaves the current reference in place and gives false.
bool TDeviceLinkParam::Assign(Bo_ns::IQRBClass* other) {
  auto* param = other ? dynamic_cast<TDeviceLinkParam*>(other) : nullptr;
  if (!param) return false;
  link_ = param->link_;
  return true;
}

bool RegisterDeviceLinksController() {
  return RegisterControllerClass(kCtrlTypeDeviceLinks, &CreateDeviceLinksList);
}

namespace {
const bool deviceLinksRegistered = RegisterDeviceLinksController();
}  // namespace

// A links object is returned as it is; from any other object the parent chain is climbed until a
// project turns up. Null, or an object outside a project, falls back to the active project, so the
// result need not belong to the object passed in.
Bo_ns::IBlockObject* DeviceLinksContextOf(Bo_ns::IBlockObject* object) {
  if (object && dynamic_cast<Mpd_ns::IDeviceLinks*>(object)) return object;
  Mpd_ns::IMPProject* project = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !project; at = at->GetParent())
    project = dynamic_cast<Mpd_ns::IMPProject*>(at);
  if (!project) project = DevLinkActiveProject();
  Mpd_ns::TDeviceLinks* links = Mpd_ns::TDeviceLinks::OfProject(project);
  return links ? static_cast<Bo_ns::IBlockObject*>(links) : nullptr;
}

TEditControllerDeviceLinks::TEditControllerDeviceLinks(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)deviceLinksRegistered;
  DevLinkNoDataText();
  DevLinkTypeName();
  // Several links are selected for one Remove.
  SupportedActionsRef() |= TECActionIDs{1, 7, 52};
}

TEditControllerDeviceLinks::~TEditControllerDeviceLinks() = default;

// True means that a context other than the current one was found. Links that are the context
// already give false although out is filled, and without a project or links out is null.
bool TEditControllerDeviceLinks::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  Mpd_ns::IMPProject* project = DevLinkActiveProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  out = global ? global->GetDeviceLinks() : nullptr;
  return out != nullptr && out != GetContext();
}

std::wstring TEditControllerDeviceLinks::GetElementTypeName() { return DevLinkTypeName(); }

// The answer for the actions named here is offered to OnActionEnabled, which can overrule it.
// Other actions go to the base and do not reach that hook from here.
bool TEditControllerDeviceLinks::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled = false;
  switch (actionID) {
    case 1:
    case 50:
    case 52: enabled = true; break;
    case 7: enabled = GetSelectedCount() > 0; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerDeviceLinks::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!deviceLinks_) return DevLinkNoDataText();
  auto* link = element ? dynamic_cast<Mpd_ns::TDeviceLink*>(element) : nullptr;
  if (!link) return std::wstring();
  switch (column) {
    case 0: {
      // Rows are numbered from 1, so index 0 reads as 1. If GetElementInfo leaves the index
      // untouched, the cell reads 0.
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: return DevLinkDeviceName(project_, link->GetSource());
    case 3: return DevLinkChannelText(project_, link->GetSource());
    case 4: return DevLinkDeviceName(project_, link->GetTarget());
    case 6: return DevLinkChannelText(project_, link->GetTarget());
    // Columns 2 and 5 stay blank, as does a negative column; a column past 6 shows the no-data
    // text.
    case 2:
    case 5: return std::wstring();
    default: return column > 6 ? DevLinkNoDataText() : std::wstring();
  }
}

// Both actions share one handler, which receives the action as sender and can tell them apart by
// it.
void TEditControllerDeviceLinks::DoCreateActions() {
  AddAction(1, L"ECA_DEVLNK_ADD", L"Add ...", [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
  AddAction(7, L"ECA_DEVLNK_DEL", L"Remove", [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
}

bool TEditControllerDeviceLinks::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* links = context ? dynamic_cast<Mpd_ns::IDeviceLinks*>(context) : nullptr;
  const bool changed = links != deviceLinks_;
  deviceLinks_ = links;
  // The project is looked up only when the links change, which keeps the two paired: without links
  // both are null.
  if (changed) project_ = links ? DevLinkActiveProject() : nullptr;
  return changed;
}

Bo_ns::IBOBaseVector* TEditControllerDeviceLinks::GetContextVector() {
  return deviceLinks_ ? deviceLinks_->AsBOVector() : nullptr;
}

// Without parameters or links, or while action 1 is disabled, nothing is added. On every failure
// element is null.
bool TEditControllerDeviceLinks::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                              Bo_ns::IQRBEditObject*) {
  element = nullptr;
  if (!parameters || !deviceLinks_ || !IsActionEnabled(1, parameters)) return false;
  Bo_ns::IQRBClass* object = parameters->GetParamObj(L"DeviceLink");
  auto* link = object ? dynamic_cast<Mpd_ns::TDeviceLink*>(object) : nullptr;
  // The direct cast is tried first, and only when it fails is the parameter followed as a
  // reference. A reference to nothing or to an object of another class ends in the refusal below.
  if (!link)
    if (auto* reference = object ? dynamic_cast<Bo_ns::IDataObjRef*>(object) : nullptr)
      if (Bo_ns::IQRBClass* referred = reference->GetDataObject()) link = dynamic_cast<Mpd_ns::TDeviceLink*>(referred);
  if (!link) return false;
  // The links take the prepared link as the template of their own new one.
  if (!deviceLinks_->AddDeviceLink(link)) return false;
  // AddDeviceLink returns no pointer to the new link, so it is read back as the last element,
  // which relies on new links being appended. If that element is no edit object, element stays
  // null although the result is true.
  Bo_ns::IBOBaseVector* vector = deviceLinks_->AsBOVector();
  Bo_ns::IBlockObject* last = vector && vector->Size() > 0 ? vector->GetByIndex(vector->Size() - 1) : nullptr;
  element = last ? dynamic_cast<Bo_ns::IQRBEditObject*>(last) : nullptr;
  return true;
}

}  // namespace Qrbobjedit
