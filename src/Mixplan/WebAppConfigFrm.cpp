/*
 * Provides the frames for a device's web application settings. In TWebAppConfigFrm a page value
 * travels from SetFrameParam through SetValue and GUIDefNameOf to the editor container, while
 * WebConfigContext supplies the object to edit, both to the controller's callback and to
 * ContextFor. TWebAppListFrm instead takes a list page built by its base class and regroups the
 * list and its editors; its two subclasses add a frame class name, a controller kind and an object
 * name. RegisterWebAppFrames registers the console page definition first and then the frame
 * classes.
 */
#include "Mixplan/WebAppConfigFrm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlConsoleList.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Mixplan {

namespace {

// The current object must itself be a device; something selected below a device gives null here.
Mpd_ns::IBaseDevice* WebAppCurrentDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(1) : nullptr;
  auto* device = current ? dynamic_cast<Mpd_ns::IBaseDevice*>(current) : nullptr;
  return device && device->AsMPO() ? device : nullptr;
}

// The argument is ignored. The console list works on the application's current device, which is
// asked for separately from the current object used by WebAppCurrentDevice.
Bo_ns::IBlockObject* WebAppDeviceContextOf(Bo_ns::IBlockObject*) {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IBaseDevice* device = app ? app->GetCurrentDevice() : nullptr;
  return device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
}

}  // namespace

// ---- TWebAppConfigFrm

TWebAppConfigFrm::TWebAppConfigFrm(QWidget* owner) : TDevicePropertyPageFrm(owner) {
  setObjectName(QStringLiteral("WebAppConfigFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumSize(304, 201);
  layout->addWidget(Panel1, 1);
  BuildEditors(Panel1);
  // The callback captures nothing and looks the context up afresh at each call, so it follows the
  // current object without being set again.
  if (controller_)
    controller_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                   Bo_ns::IBlockObject*& out) { return WebConfigContext(out); };
}

TWebAppConfigFrm::~TWebAppConfigFrm() {
  // The controller must not ask for a context through this page's callback while the page is being
  // torn down.
  if (controller_) controller_->OnGetContext = nullptr;
}

// Values without a case, 3 among them, give an empty name, which SetValue takes as no change of
// definition.
std::wstring TWebAppConfigFrm::GUIDefNameOf(std::int32_t value) {
  switch (value) {
    case 1: return L"SNAPSHOTMANAGER_CONFIG_FRAME";
    case 2: return L"LABELSAPP_CONFIG_FRAME";
    case 4: return L"SYSTEMAPP_CONFIG_FRAME";
    case 5: return L"RESTAPI_CONFIG_FRAME";
    default: return std::wstring();
  }
}

// The two results differ: true with a null object means a device without a web configuration,
// false means no device at all. The output is written in either case, so callers need not preset
// it.
bool TWebAppConfigFrm::WebConfigContext(Bo_ns::IBlockObject*& out) {
  Mpd_ns::IBaseDevice* device = WebAppCurrentDevice();
  Mpd_ns::IWebConfig* web = device ? device->GetWebConfig() : nullptr;
  out = web ? web->AsBO() : nullptr;
  return device != nullptr;
}

// The device passed in is not used; the context depends on the application's current object. The
// boolean can be dropped because null already covers both failures.
Bo_ns::IBlockObject* TWebAppConfigFrm::ContextFor(Mpd_ns::IBaseDevice*) {
  Bo_ns::IBlockObject* context = nullptr;
  WebConfigContext(context);
  return context;
}

void TWebAppConfigFrm::SetFrameParam(std::int32_t value) {
  TDevicePropertyPageFrm::SetFrameParam(value);
  SetValue(value);
}

void TWebAppConfigFrm::SetValue(std::int32_t value) {
  // The value is stored before the name is checked. After 2 and then 3, GetValue reports 3 while
  // the editors still use LABELSAPP_CONFIG_FRAME.
  value_ = value;
  const std::wstring name = GUIDefNameOf(value);
  // A value that names no definition keeps the one chosen before.
  if (name.empty() || name == guiDefName_) return;
  guiDefName_ = name;
  if (editors_) editors_->SetGUIDefName(name);
}

void TWebAppConfigFrm::InitFrame() {
  TDevicePropertyPageFrm::InitFrame();
  // Without a definition chosen the page has nothing to show.
  if (editors_ && guiDefName_.empty()) editors_->SetActive(false);
}

void TWebAppConfigFrm::ExitFrame() {
  TDevicePropertyPageFrm::ExitFrame();
  if (editors_) editors_->Clear();
}

// ---- the list pages

TWebAppListFrm::TWebAppListFrm(QWidget* owner, const std::wstring& frameClass, std::uint32_t kind)
    : TListPagesFrm(owner, frameClass) {
  page_ = PageOfKind(kind);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // The regrouping needs the page widget to sit directly in the frame's own vertical layout.
  // Otherwise the base layout stays and Panel1 and Panel5 remain null.
  if (!page_ || !page_->controller || !box || box->indexOf(page_->widget) < 0) return;
  Panel1 = new QGroupBox(QStringLiteral("Configuration"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // replaceWidget returns the layout item of the widget taken out, and that item belongs to the
  // caller. Deleting it frees the item alone; the list widget is placed in the group box below.
  delete box->replaceWidget(page_->widget, Panel1);
  auto* groupLayout = new QVBoxLayout(Panel1);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  groupLayout->addWidget(page_->widget);
  page_->tree->setObjectName(QStringLiteral("VSTDisplays"));
  Panel5 = new QWidget(Panel1);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto* panelLayout = new QVBoxLayout(Panel5);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  if (QScrollArea* host = page_->editors ? page_->editors->GetHostFrame() : nullptr) {
    // The splitter has to be read before the next line, which makes Panel5 the parent of the host.
    // Panel5 then takes the host's former place in the splitter.
    auto* splitter = qobject_cast<QSplitter*>(host->parentWidget());
    panelLayout->addWidget(host);
    if (splitter) splitter->addWidget(Panel5);
    else groupLayout->addWidget(Panel5, 1);
  } else {
    // Without editors Panel5 is still created, empty, so that it exists whenever Panel1 does.
    groupLayout->addWidget(Panel5, 1);
  }
}

void TWebAppListFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  if (page_ && page_->controller) SetFrameCaption(page_->controller->GetName());
}

TTWebAppConfigConsolesFrm::TTWebAppConfigConsolesFrm(QWidget* owner)
    : TWebAppListFrm(owner, L"TTWebAppConfigConsolesFrm", Qrbobjedit::kCtrlTypeConsoleList) {
  // The object name has one leading T less than the frame class name. The list pages are looked up
  // by the latter, so the two are not interchangeable.
  setObjectName(QStringLiteral("TWebAppConfigConsolesFrm"));
}

TTWebAppConfigViewsFrm::TTWebAppConfigViewsFrm(QWidget* owner)
    : TWebAppListFrm(owner, L"TTWebAppConfigViewsFrm", Qrbobjedit::kCtrlTypeTFTDisplayList) {
  setObjectName(QStringLiteral("TWebAppConfigViewsFrm"));
}

void RegisterWebAppFrames() {
  static bool pagesDone = false;
  // Two guards keep a second Consoles page out: the flag covers repeated calls, the lookup covers
  // a page already registered for this class. The frame classes below are registered on each call.
  if (!pagesDone && !ListPagesOf(L"TTWebAppConfigConsolesFrm")) {
    pagesDone = true;
    TListPageDef consoles;
    consoles.caption = L"Consoles";
    consoles.name = L"Consoles";
    consoles.columns = {{L"Unit", 160}, {L"Enabled", 70}, {L"Caption", 140}, {L"View only", 80}, {L"User groups", 160}};
    consoles.contextOf = &WebAppDeviceContextOf;
    // This must be the kind TTWebAppConfigConsolesFrm passes to its base, which finds its page by
    // it.
    consoles.controllerKind = Qrbobjedit::kCtrlTypeConsoleList;
    consoles.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
      return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerConsoleList(container, init));
    };
    consoles.nameField = false;
    RegisterListPage(L"TTWebAppConfigConsolesFrm", std::move(consoles));
  }
  RegisterFrameClass<TWebAppConfigFrm>(L"TWebAppConfigFrm");
  RegisterFrameClass<TTWebAppConfigConsolesFrm>(L"TTWebAppConfigConsolesFrm");
  RegisterFrameClass<TTWebAppConfigViewsFrm>(L"TTWebAppConfigViewsFrm");
}

}  // namespace Mixplan
