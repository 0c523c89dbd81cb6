/*
 * Builds the project page and keeps it in step with the active project. The constructor creates
 * the widgets, then a property controller, a history controller that has it as context master, and
 * two editor containers that work on it. InitFrame selects the project, sets the caption and turns
 * message dispatching on; ExitFrame clears the editors and turns it off. Selection changes reach
 * FillInformation through a callback, tab changes reach UpdateEditorActivation, and list-change
 * messages reach the history through WndProc. The destructor releases the dependants before the
 * property controller.
 */
#include "Mixplan/ProjectFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <ctime>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/EditorContainerProvider.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

// Dispatching subscribes to this number and WndProc compares with it, so the two have to stay the
// same.
constexpr std::uint32_t kProjectFrameMsgListChanged = 1326;
constexpr std::uint32_t kProjectFrameMsgHistoryWindow = 1131;

Mpd_ns::TMP5App* ProjectFrameApp() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App() : nullptr;
}

// Null when there is no application or no active project, so callers have to check the result.
Mpd_ns::IMPProject* ProjectFrameActiveProject() {
  Mpd_ns::TMP5App* app = ProjectFrameApp();
  return app ? app->GetActiveProject() : nullptr;
}

// Gives null for an object that is not a project, which lets callers pass whatever is selected.
Mpd_ns::IMPProject* ProjectFrameProjectOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IMPProject*>(object) : nullptr;
}

}  // namespace

std::wstring TProjectFrm::VersionText(std::uint32_t version) {
  return Platform::FormatW(L"%d.%d.%d.%d", static_cast<int>((version >> 24) & 0xFF),
                           static_cast<int>((version >> 16) & 0xFF), static_cast<int>((version >> 8) & 0xFF),
                           static_cast<int>(version & 0xFF));
}

// Takes seconds since the epoch and gives local time.
std::wstring TProjectFrm::TimeText(std::uint32_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  const char* text = std::ctime(&time);
  // The text is copied at once because ctime returns a shared static buffer that a later call
  // overwrites. A null result becomes an empty string.
  std::string local = text ? text : "";
  // ctime ends its text with a line break, which would not belong in a one-line field.
  if (!local.empty() && local.back() == '\n') local.pop_back();
  return QString::fromLocal8Bit(local.c_str()).toStdWString();
}

TProjectFrm::TProjectFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("ProjectFrm"));
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  auto* panelProject = new QWidget(this);
  panelProject->setObjectName(QStringLiteral("PanelProject"));
  frameLayout->addWidget(panelProject);
  auto* projectLayout = new QVBoxLayout(panelProject);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  ProjectPages = new QTabWidget(panelProject);
  ProjectPages->setObjectName(QStringLiteral("ProjectPages"));
  projectLayout->addWidget(ProjectPages);

  // "Project Information": the information group over the identification editors.
  auto* po = new QWidget(ProjectPages);
  po->setObjectName(QStringLiteral("PO"));
  ProjectPages->addTab(po, QStringLiteral("Project Information"));
  // The page scrolls in a small window rather than making the main window taller.
  auto* poOuter = new QVBoxLayout(po);
  poOuter->setContentsMargins(0, 0, 0, 0);
  auto* poScroll = new QScrollArea(po);
  poScroll->setObjectName(QStringLiteral("ScrollBoxPO"));
  // Lets the content grow with the scroll area; without it the panel would keep its own size.
  poScroll->setWidgetResizable(true);
  poScroll->setFrameShape(QFrame::NoFrame);
  poOuter->addWidget(poScroll);
  auto* poContent = new QWidget(poScroll);
  poContent->setObjectName(QStringLiteral("PanelPO"));
  poScroll->setWidget(poContent);
  auto* poLayout = new QVBoxLayout(poContent);
  auto* information = new QGroupBox(QStringLiteral("Information"), poContent);
  information->setObjectName(QStringLiteral("GroupBox2"));
  auto* grid = new QGridLayout(information);
  // Each field takes two grid columns, one for the label and one for the editor: field column 1
  // puts its label in grid column 2 and its editor in grid column 3. The editors are read-only,
  // since FillInformation is what writes them.
  auto field = [&](int row, int column, const char* labelName, const QString& caption, const char* editName) {
    auto* label = new QLabel(caption, information);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(information);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    grid->addWidget(label, row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
  };
  LastEditor = field(0, 0, "Label1", QStringLiteral("Last Editor:"), "LastEditor");
  ProjectVersion = field(0, 1, "Label2", QStringLiteral("Project Version:"), "ProjectVersion");
  LastEdit = field(1, 0, "Label3", QStringLiteral("Last Edit:"), "LastEdit");
  FileVersion = field(1, 1, "Label4", QStringLiteral("File Version:"), "FileVersion");
  // Only the editor columns stretch, the left one twice as much as the right one, so the labels
  // keep their natural width.
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
  auto* latest = new QLabel(QStringLiteral("Latest Actions:"), information);
  latest->setObjectName(QStringLiteral("Label5"));
  Button1 = new QPushButton(QStringLiteral("More ..."), information);
  Button1->setObjectName(QStringLiteral("Button1"));
  grid->addWidget(latest, 2, 0);
  grid->addWidget(Button1, 2, 3, Qt::AlignRight);
  VSTHistory = new VTControls::TVTFilterableStringTree(information);
  VSTHistory->setObjectName(QStringLiteral("VSTHistory"));
  VSTHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTHistory->setMinimumHeight(110);
  // Spans the four grid columns, so the list runs below both pairs of fields.
  grid->addWidget(VSTHistory, 3, 0, 1, 4);
  poLayout->addWidget(information, 1);
  auto* panelIdent = new QWidget(poContent);
  panelIdent->setObjectName(QStringLiteral("PanelProjectIdent"));
  auto* identLayout = new QVBoxLayout(panelIdent);
  identLayout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Project Identification"), panelIdent);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  identLayout->addWidget(GroupBox1);
  poLayout->addWidget(panelIdent, 1);

  // "Global Settings".
  auto* settings = new QWidget(ProjectPages);
  settings->setObjectName(QStringLiteral("TabSheet1"));
  ProjectPages->addTab(settings, QStringLiteral("Global Settings"));
  auto* settingsLayout = new QVBoxLayout(settings);
  PanelProjectNetwork = new QWidget(settings);
  PanelProjectNetwork->setObjectName(QStringLiteral("PanelProjectNetwork"));
  auto* networkLayout = new QVBoxLayout(PanelProjectNetwork);
  networkLayout->setContentsMargins(0, 0, 0, 0);
  settingsLayout->addWidget(PanelProjectNetwork, 1);

  PopupMenuDL = new QMenu(this);
  PopupMenuDL->setObjectName(QStringLiteral("PopupMenuDL"));
  PopupMenuDL->addAction(QStringLiteral("Add ..."))->setObjectName(QStringLiteral("Add1"));
  PopupMenuDL->addAction(QStringLiteral("Remove"))->setObjectName(QStringLiteral("Remove1"));

  // The property controller edits the active project and reports the project frame's kind.
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  properties_ = new Qrbobjedit::TEditControllerPropMan(container, nullptr);
  properties_->Initialize();
  // The container is told only after Initialize, and may be null, in which case the controller
  // works without one. The history controller below follows the same order.
  if (container) container->OnControllerCreated(properties_);
  // The active project is looked up on each call instead of being stored, so a project change
  // needs no update here. Without a project the context is null, yet the callback still returns
  // true.
  properties_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
    Mpd_ns::IMPProject* project = ProjectFrameActiveProject();
    out = project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
    return true;
  };
  // This callback holds the frame's address, so the destructor has to remove it before the frame
  // is gone.
  properties_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { FillInformation(selection); };
  properties_->OnGetControllerTypeID = [](Qrbobjedit::IQRBEditController*, std::uint32_t& id) {
    id = kProjectFrameTypeID;
    return true;
  };
  properties_->SetSelectionAnnouncement(true);

  Qrbobjedit::TQRBEditCtrlBaseInit init;
  init.control = static_cast<QWidget*>(VSTHistory);
  history_ = new Qrbobjedit::TEditControllerHistoryEdit(container, &init);
  history_->Initialize();
  if (container) container->OnControllerCreated(history_);
  Qrbobjedit::TECOptions options = history_->GetOptions();
  options.Include(Qrbobjedit::kHistoryOptionCompact);
  history_->SetOptions(options);
  // Ties the history to the property controller, which therefore has to be created first and
  // released last.
  history_->SetContextMaster(properties_);

  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // Without an application the provider is null, and the containers below are still created with
  // it.
  auto* provider = app ? app->GetEditorContainerProvider() : nullptr;
  identEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, GroupBox1,
                                                                     properties_, provider);
  // The name selects the set of editors and differs between the two containers, although both work
  // on the same property controller.
  identEditors_->SetGUIDefName(L"PROJECT_FRAME_IDENT");
  // The host frame may be missing, so it is placed in the layout only when there is one.
  if (QScrollArea* host = identEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("IdentEditors"));
    host->setFrameShape(QFrame::NoFrame);
    host->setMinimumHeight(90);
    groupLayout->addWidget(host);
  }
  networkEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, PanelProjectNetwork, properties_, provider);
  networkEditors_->SetGUIDefName(L"PROJECT_FRAME_NETWORK");
  if (QScrollArea* host = networkEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("NetworkEditors"));
    host->setFrameShape(QFrame::NoFrame);
    networkLayout->addWidget(host);
  }

  // Connected last, so adding the tabs above, which changes the current page, does not call the
  // handler while the frame is half built.
  connect(ProjectPages, &QTabWidget::currentChanged, this, [this](int) { ProjectPagesChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The order matters: message dispatching stops first, then the editor containers go, since they
// work on properties_, then the history is cut from its master, and only then are the controllers
// released.
TProjectFrm::~TProjectFrm() {
  BeforeDestruction();
  Dispatching(false);
  identEditors_.reset();
  networkEditors_.reset();
  if (history_) history_->SetContextMaster(nullptr);
  if (properties_) {
    // With the callbacks cleared, a selection change during the release can no longer call into
    // the frame being destroyed.
    properties_->FOnMultiSelect = nullptr;
    properties_->OnGetContext = nullptr;
    properties_->OnGetControllerTypeID = nullptr;
  }
  Qrbobjedit::TQRBEditControllerBase* history = history_;
  // The member is cleared before the release, so code that runs meanwhile and tests history_ finds
  // null, not a controller on its way out. The same holds for properties_ below.
  history_ = nullptr;
  ReleaseDeviceFrameController(history);
  Qrbobjedit::TQRBEditControllerBase* properties = properties_;
  properties_ = nullptr;
  ReleaseDeviceFrameController(properties);
}

// Subscribes this window to the list-change message or ends that. A repeated call with the same
// value does nothing, so InitFrame, ExitFrame and the destructor may call it without keeping
// count.
void TProjectFrm::Dispatching(bool on) {
  if (dispatching_ == on) return;
  auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp());
  // Without an application the flag stays as it was, so a later call tries again.
  if (!app) return;
  app->SetMessageDispatching(kProjectFrameMsgListChanged, Handle(), on, true);
  dispatching_ = on;
}

// Prepares the page each time it is entered. It does nothing when a controller is missing, and it
// may run again after ExitFrame, because that leaves the controllers in place.
void TProjectFrm::InitFrame() {
  if (!properties_ || !history_) return;
  // The controller edits the project it found on entering edit mode; its edits are steps of
  // that project.
  Bo_ns::IBlockObject* context = properties_->GetContext();
  if (properties_->GetEditMode() == Qrbobjedit::cmEdit) {
    properties_->SetUndoManager(properties_->GetContextUndoManager());
    // A selection that already exists is kept; only an empty one is filled with the project
    // itself.
    if (context && properties_->GetSelectedCount() == 0)
      if (Bo_ns::IQRBEditObject* element = properties_->FindListObject(context, nullptr, nullptr)) {
        // The lock covers just the Select call and ends with this block, before the caption and
        // the fields are set.
        Qrbobjedit::TECGUILockScope lock(*properties_);
        properties_->Select(element, true);
      }
  }
  // 1. The caption names the project.
  if (Mpd_ns::IMPProject* project = ProjectFrameProjectOf(context)) {
    Mpd_ns::IMPObject* object = project->AsMPO();
    Bo_ns::IQRBEditObject* edit = object ? object->AsEO() : nullptr;
    SetFrameCaption(L"Project \"" + (edit ? edit->GetName() : std::wstring()) + L"\"");
  }
  // 2. The diary shows what developers see in developer mode.
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  history_->SetDeveloperView(app && app->GetQRBMode() > 0);
  // 3. The message list's changes reach the frame.
  Dispatching(true);
  // 4. and 5.
  ProjectPages->setCurrentIndex(0);
  // Called directly because setCurrentIndex emits no signal when page 0 is already current, which
  // would leave the editors inactive after an entry.
  UpdateEditorActivation();
  // Fills the fields even when nothing was selected above, so they do not depend on the selection
  // callback having run.
  FillInformation(properties_->GetCurrentSelectionList());
}

// Empties the editors and stops the messages, but keeps both controllers, so InitFrame can start
// again from them.
void TProjectFrm::ExitFrame() {
  if (identEditors_) identEditors_->Clear();
  if (networkEditors_) networkEditors_->Clear();
  Dispatching(false);
}

// Visibility follows the page alone, while activity also needs edit mode. On page 1 in edit mode
// the network editors are visible and active and the identification editors are neither; on page 0
// outside edit mode the identification editors are visible but inactive.
void TProjectFrm::UpdateEditorActivation() {
  if (!properties_) return;
  const bool editing = properties_->GetEditMode() == Qrbobjedit::cmEdit;
  const int page = ProjectPages->currentIndex();
  if (identEditors_) {
    if (QScrollArea* host = identEditors_->GetHostFrame()) host->setVisible(page == 0);
    identEditors_->SetActive(editing && page == 0);
  }
  if (networkEditors_) {
    if (QScrollArea* host = networkEditors_->GetHostFrame()) host->setVisible(page == 1);
    networkEditors_->SetActive(editing && page == 1);
  }
}

void TProjectFrm::ProjectPagesChange() { UpdateEditorActivation(); }

// The frame opens nothing itself; it passes the request to the main window as a message without
// parameters.
void TProjectFrm::Button1Click() {
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), kProjectFrameMsgHistoryWindow, 0, 0);
}

// Shows the first selected object if it is a project and ignores the rest of the selection. Each
// field is written on every call, so values of an earlier project do not remain.
void TProjectFrm::FillInformation(const Bo_ns::TObjectsList& selection) {
  Mpd_ns::IMPProject* project = nullptr;
  // The count is checked first because item 0 does not exist in an empty list. An item without an
  // edit object gives null through both casts.
  if (selection.Count() > 0)
    project = ProjectFrameProjectOf(dynamic_cast<Bo_ns::IBlockObject*>(selection.GetItemConst(0).TryGetEditObject()));
  Mpd_ns::IMPObject* object = project ? project->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  LastEditor->setText(properties ? QString::fromStdWString(properties->GetPropertyText(L"LastEditor", nullptr, L""))
                                 : QString());
  // Without a project this is 0, and TimeText then gives the start of the epoch in local time.
  const std::uint32_t changed = properties ? properties->GetPropertyUInt32(L"LastChange") : 0;
  LastEdit->setText(QString::fromStdWString(TimeText(changed)));
  Mpd_ns::TMP5App* app = ProjectFrameApp();
  Mpd_ns::TMPProjectManager* manager = app ? app->GetProjManager() : nullptr;
  FileVersion->setText(QString::fromStdWString(VersionText(manager && project ? manager->GetFileVersion() : 0)));
  ProjectVersion->setText(QString::fromStdWString(VersionText(project ? project->GetFileVersion() : 0)));
}

// Handles the list-change message that Dispatching subscribed to and hands other messages to the
// base class.
Platform::LResult TProjectFrm::WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  if (message == kProjectFrameMsgListChanged) {
    // The message carries the address of the controller whose list changed, so the sender has to
    // keep that controller alive until the call returns.
    auto* controller = reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(wParam);
    // Only a change in the message controller concerns the history, and only while the history is
    // in edit mode. Other list changes are consumed as well, with the result 0.
    if (controller && history_ && controller->GetControllerTypeID() == Qrbobjedit::kCtrlTypeMessages &&
        history_->GetEditMode() == Qrbobjedit::cmEdit)
      history_->UpdateObjectsList();
    return 0;
  }
  return TBaseFrame::WndProc(message, wParam, lParam);
}

// The class is registered when this function is called, not by a static object, so the call has to
// come before the frame is requested under this name.
void RegisterProjectFrame() { RegisterFrameClass<TProjectFrm>(L"TProjectFrm"); }

}  // namespace Mixplan
