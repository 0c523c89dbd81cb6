/*
 * Runs the process-wide application object: it registers services, sets up the GUI side and routes
 * window messages to callbacks and to the windows registered for them. CreateMP5App builds the
 * instance and its constructor adds the services; Init does the larger set-up and opens or creates
 * a project, and Done takes that down again. Project events are sent as a window message that
 * DoHandleMsg passes to ProjectChangeControl. The nesting depth counted there also decides whether
 * object notices are held back.
 */
#include "Mixplan/MP5App.h"

#include "Mixplan/FrameClasses.h"
#include "Mixplan/DisplayLineEditors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <thread>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Mixplan/CatalogFrm.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5EditorProvider.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBServiceOpenGL.h"
#include "services/QRBServiceWeb.h"

namespace Mpd_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

// Set by the TMP5App constructor and cleared by its destructor; a plain pointer that owns nothing.
IQrbMP5App* processMP5App = nullptr;
// Held true while one thread is inside CreateMP5App; other callers wait on it.
std::atomic<bool> creating{false};

// A service of the GUI side that has nothing to set up in this program: it starts and stops
// for its own ID only.
class TGUISideService : public Qrbapp::TQRBAppServiceBase {
 public:
  explicit TGUISideService(const Platform::Guid& id) : id_(id) {}
  bool Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) override { return id == id_; }
  bool Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) override { return id == id_; }

 private:
  Platform::Guid id_;
};

}  // namespace

IQrbMP5App* GetProcessMP5App() { return processMP5App; }

// Callers are taken one at a time: a second one waits, then finds the first one's object and gets
// true without building another. If just one of the two process pointers is set, nothing is built
// and the answer is false.
bool CreateMP5App() {
  while (creating.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!GetProcessQRBApp() && !processMP5App) {
    try {
      // The new pointer is not stored here, because the constructor publishes the object through
      // processMP5App itself.
      new TMP5App(0);
    } catch (...) {
      // The constructor sets the pointer early, and no destructor runs for an object whose
      // constructor throws. Without this line the pointer would keep naming a destroyed object.
      processMP5App = nullptr;
    }
  }
  const bool result = GetProcessQRBApp() && processMP5App;
  creating = false;
  return result;
}

// Init marks each of these messages as dispatchable, so that DispatchMsg can pass them on to
// registered windows. 1328, for example, is the one MP5AppKeyFunctionsChanged sends.
const std::vector<std::uint32_t>& TMP5App::DispatchableMessages() {
  static const std::vector<std::uint32_t> messages{1328, 1074, 1329, 1424, 1327, 1227,
                                                   1226, 1233, 1326, 1034, 1142, 1333,
                                                   1340, 1339, 1341, 1342, 1237, 1332};
  return messages;
}

namespace {

// The object is compared by address with the current application before it is used, so a call for
// one that is no longer current sends nothing. The change code travels in wParam.
void MP5AppKeyFunctionsChanged(void* object, std::int32_t code) {
  auto* app = static_cast<TMP5App*>(object);
  if (app && app == processMP5App)
    Qrbapp::SendWindowMessage(app->GetHandle(), 1328, static_cast<Platform::WParam>(code), 0);
}

}  // namespace

// ecContainer_ is built from factory_.get(), so factory_ must be declared ahead of it in the
// class: C++ initialises members in declaration order, not in the order of this list.
TMP5App::TMP5App(std::int32_t appKind)
    : TMPAppBase(appKind),
      factory_(std::make_unique<Qrbobjedit::TMP5AppCtrlFactory>()),
      ecContainer_(std::make_unique<TQRBMP5App_ECC>(factory_.get())) {
  Qrbinfo_ns::TQRBFI trace(L"TMP5App::TMP5App");
  ecContainer_->SetApplicationSource([this]() -> IQrbMP5App* { return this; });
  Qrbinfo_ns::TFunctionProf profile(L"TMP5App::TMP5App", this, 0, true);
  // Published before the services are added, so code that runs while they are created can already
  // reach the application through GetProcessMP5App.
  processMP5App = this;
  // Registers one service under its name and ID and records a profile checkpoint, so the start-up
  // time of each service can be told apart.
  auto add = [this, &profile](const wchar_t* name, Qrbapp::IQRBAppService* service,
                              const Platform::Guid& id, const wchar_t* checkpoint) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = name;
    info.service = service;
    info.interfaceID = id;
    AddService(info);
    profile.AddCheckpoint(checkpoint, false);
  };
  add(L"QRBMPGUIApp", AsService(), IID_IQrbMP5App, L"AddService(QRBMPGUIApp)");
  // The TFT renderer is linked in: the OpenGL service finds its entry points here.
  static const Qrbsvc_ogl::TTFTLibrary linkedTFTRenderer{&Qrbtft::SetD3DCompilerDll,
                                                         &Qrbtft::CreateTFTOffScreen,
                                                         &Qrbtft::DestroyTFTWindow};
  // The table is static, so the pointer handed over stays valid after this constructor returns. It
  // is set before Create, so the service can find the entry points from its start.
  Qrbsvc_ogl::SetTFTLibrary(&linkedTFTRenderer);
  if (Qrbsvc_ogl::IQRBServiceOpenGL* opengl = Qrbsvc_ogl::IQRBServiceOpenGL::Create(this)) {
    // guiServices_ takes ownership, and AddService gets the same object as a plain pointer. When
    // Create returns null the service is left out and start-up goes on.
    guiServices_.emplace_back(opengl->AsService());
    add(L"QRBSvcOpenGL", guiServices_.back().get(), SID_QRBSvcOpenGL, L"QRBSvcOpenGL");
  }
  guiServices_.push_back(std::make_unique<TGUISideService>(SID_QRBSvcDialogs));
  add(L"QRBSvcDialogs", guiServices_.back().get(), SID_QRBSvcDialogs, L"QRBSvcDialogs");
  // The web service's catalogue window is ours; its client is linked in.
  Qrbsvc_web::SetCatalogueDialog(&Mixplan::RunCatalogFrm);
  if (Qrbsvc_web::IQRBServiceWeb* web = Qrbsvc_web::IQRBServiceWeb::Create(this)) {
    guiServices_.emplace_back(web->AsService());
    add(L"QRBSvcWeb", guiServices_.back().get(), Qrbsvc_web::IQRBServiceWeb::GetServiceID(), L"QRBSvcWeb");
  }
}

TMP5App::~TMP5App() {
  // The callback carries this object's address, so it is withdrawn before any member goes.
  Keyfunctions_ns::SetChangeCallback(nullptr, nullptr);
  Qrbsvc_web::SetCatalogueDialog(nullptr);
  // The controllers still in the container outlive it: none keeps pointing at it.
  if (ecContainer_) ecContainer_->DetachAll();
  // The root's notification handler captures this object, so the root is destroyed while the
  // object is still whole. After Done it is already empty and the reset does nothing.
  root_.reset();
  // An object that is not the published one leaves the pointer alone.
  if (processMP5App == this) processMP5App = nullptr;
}

// The client is created and configured on the first call; later calls return the same one, which
// this object owns.
TQRBCommunicationClient* TMP5App::GetCommClient() {
  if (!commClient_) {
    commClient_ = std::make_unique<TQRBCommunicationClient>(this, false);
    commClient_->SetDeviceGeneration(dgLM9900);
    commClient_->SetPeriodicReadBroadcasts(true);
    commClient_->SetTimerInterval(10);
    commClient_->SetShortClient(L"MP5");
    // The handler looks up OnCommUDPReceived when a message arrives, so that callback may be set
    // or changed after the client exists. OnProgress below works the same way.
    commClient_->OnUDPV6Received = [this](TQRBCommunicationClient* sender, Qrbcslib_ns::IUDPMsgV6* message) {
      if (OnCommUDPReceived) OnCommUDPReceived(sender, message);
    };
    commClient_->OnProgress = [this](TQRBCommunicationClient* sender, int bytes, int sum, int total) {
      if (OnCommProgress) OnCommProgress(sender, bytes, sum, total);
    };
  }
  return commClient_.get();
}

// 0.0 marks a scale not worked out yet; once found, the value is stored and reused by later calls.
double TMP5App::GetDisplayScale() {
  if (displayScale_ == 0.0) {
    // The cast gives null when there is no application object or just a console one; primaryScreen
    // is asked only when a GUI application exists.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // 96 dpi counts as scale 1, so 144 dpi gives 144 / 96 = 1.5. A missing screen or a dpi of zero
    // or less also gives 1.0, which keeps the stored value from staying at the 0.0 marker.
    displayScale_ = dpi > 0.0 ? dpi / 96.0 : 1.0;
  }
  return displayScale_;
}

// Answers whether the form changed: setting the same pointer again returns false.
bool TMP5App::SetMainForm(void* form) {
  if (mainForm_ == form) return false;
  mainForm_ = form;
  return true;
}

// Null when the service is not there or is of another type, so callers must test the result.
Inst_ns::IQRBInstaller* TMP5App::GetInstallerService() {
  return dynamic_cast<Inst_ns::IQRBInstaller*>(GetService(SID_QRBInstaller, false));
}

// A second registration for the same class replaces the first; a null class ID is ignored.
void TMP5App::SetGUIEditorInfo(const Bo_ns::TQRBClassID* classID,
                               const Qrbapp::TMPFrameInfo& info) {
  if (classID) editors_[*classID] = info;
}

// A null or unknown class is logged and answered with the shared empty info, so the reference is
// valid in either case. IsNoEditor recognises that answer.
const Qrbapp::TMPFrameInfo& TMP5App::GetGUIEditorInfo(const Bo_ns::TQRBClassID* classID) {
  if (classID) {
    auto found = editors_.find(*classID);
    if (found != editors_.end()) return found->second;
  }
  InfoFormatter().PrintMessage(
      0x105, L"TMP5App::GetGUIEditorInfo - NO Editor configured for DataClass(%s)",
      classID ? classID->ToString().c_str() : L"");
  return Qrbapp::GetEmptyFrameInfo();
}

// Compares addresses, not contents. Pass the reference that GetGUIEditorInfo returned: a copy of
// the empty info has another address and would count as a configured editor.
bool TMP5App::IsNoEditor(const Qrbapp::TMPFrameInfo& info) const {
  return &info == &Qrbapp::GetEmptyFrameInfo();
}

Qrbapp::IQRBEditorContainerProvider* TMP5App::GetEditorContainerProvider() {
  // Process-wide: editors and containers may outlive the application object at shutdown.
  static Mixplan::EditorContainerProvider provider;
  return &provider;
}

// The base runs for whatever ID comes in, and for other IDs its answer is returned. For the
// application's own ID the result is true even if the installer reports an error or no project
// opens. The order matters: types and editors are registered first, then the data and the root
// controller are made, and the project comes last.
bool TMP5App::Init(const Qrbapp::TQRBClassID& id) {
  const bool base = TMPAppBase::Init(id);
  if (id != IID_IQrbMP5App) return base;
  Qrbinfo_ns::TQRBFI trace(L"TMP5App::Init");
  // The data side answered boxes automatically while it started; from here the user answers.
  InfoFormatter().SetInteractive(true);
  Qrbinfo_ns::TFunctionProf profile(L"TMP5App::Init", this, 0, true);
  for (std::uint32_t message : DispatchableMessages()) SetMessageDispatchable(message, true);
  // The source requests and releases come to the application's window, which hands them to the
  // main window's callbacks.
  for (std::uint32_t message : {1127u, 1128u, 1137u, 1138u, 1139u, 1140u, 1141u, 1357u}) SetMessageDispatchable(message, true);
  // The object editor's controls describe their values with the types' default descriptions.
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterBasicEditors();
  Qrbobjedit::RegisterMPLogicTypes();
  Mp_ctrls::RegisterMpCtrlsClasses();
  // The hardware parts tree: its kind in the controller factory, its thumbnails and timer.
  Qrbobjedit::RegisterHWPartsTreeController();
  Qrbobjedit::InstallHWPartsTreeGui();
  // The combo box editors of the display-line grid.
  Mixplan::InstallDisplayLineEditors();
  // The key-function catalogue's events reach the windows that follow it as message 1328.
  Keyfunctions_ns::SetChangeCallback(&MP5AppKeyFunctionsChanged, this);
  // The pictures of the hardware drawings (images and metafiles) are decoded with Qt.
  Hwinfo_gui::InstallQtPictureCodec();
  Qrbobjedit::RegisterProjectEditors();
  // Controllers bound to combo boxes, tab bars, rich text views and grids get their views.
  Qrbobjedit::TCBVisualizer::SetDropDownAdjuster(&Qrbobjedit::AdjustComboDropDownWidth);
  Qrbobjedit::RegisterControlVisualizers();
  // Message 1028 hands out this object's address and 1029 looks up its running actions.
  data_ = std::make_unique<TMP5AppData>();
  // The root controller has no object of its own: it hears the actions of the controllers it
  // is linked to.
  root_ = std::make_unique<Qrbobjedit::TEditControllerMPBOBase>(ecContainer_.get(), nullptr);
  // Passes on the master controller, not the first argument.
  root_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*,
                                      Qrbobjedit::TQRBEditControllerBase* master,
                                      std::uint32_t actionID, std::uint32_t state,
                                      Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    RootActionNotify(master, actionID, state, parameters);
  };
  root_->SetEditMode(Qrbobjedit::cmEdit);
  // Controllers announced before the root existed are linked now; every controller of the
  // container not announced yet is announced.
  for (Qrbobjedit::TQRBEditControllerBase* controller : registered_) LinkRoot(controller);
  ecContainer_->OnControllerCreated(nullptr);
  // The function captures this object, so Done must clear it again.
  Qrbobjedit::SetAppNavigateSource([this] { return GetAppNavigate(); });
  Mixplan::RegisterFrameTable(*this);

  Qrbinfo_ns::TOPMRunable task;
  task.Start(L"Load Hardware repository", 1);
  task.Step(1);
  if (TMPProjectManager* manager = GetProjManager()) {
    // Set before a project is opened or created below, so the events of that first project already
    // reach ProjectEvent, which gets this object back as its user data.
    manager->SetEventHandler(TMPProjectEventHandler{&TMP5App::ProjectEvent, this});
    manager->SetVersion(GetAppVersion());
  }
  config_.Load();

  if (Inst_ns::IQRBInstaller* installer = GetInstallerService()) {
    try {
      // A failed install is shown to the user and start-up continues; the catch covers
      // Qrbutil_ns::Exception and types derived from it.
      installer->InstallItem(2);
    } catch (const Qrbutil_ns::Exception& error) {
      InfoFormatter().ShowMessageBox(
          0,
          Platform::FormatW(L"A component Install/Update Failed!\n\nErr: %s",
                            error.Message().c_str()),
          L"O");
    }
  }
  // Called before the project below is opened or created, so a handler should not count on finding
  // that project.
  if (OnStartup) {
    OnStartup(nullptr);
    profile.AddCheckpoint(L"OnStartup(NULL)", false);
  }
  const bool loaded = LoadCommandLineProject();
  // Covers both an absent project argument and one that did not open.
  if (!loaded && GetProjManager()) GetProjManager()->NewProject(0);
  task.Finish(true);
  return true;
}

// Argument 0 is skipped as the program's own name, so at least two are needed. Switches and paths
// that are not regular files are passed over, and the first real file decides: with "-x", a
// missing path, A and B, just A is tried, even if it is rejected.
bool TMP5App::LoadCommandLineProject() {
  TMPProjectManager* manager = GetProjManager();
  if (!manager || arguments_.size() < 2) return false;
  Qrbinfo_ns::TOPMRunable task;
  task.Start(Platform::FormatW(L"Load %s configurations", L"Mixplan9"), 10);
  bool loaded = false;
  for (std::size_t i = 1; i < arguments_.size(); ++i) {
    const std::wstring& argument = arguments_[i];
    if (!argument.empty() && argument[0] == L'-') continue;
    std::error_code error;
    const std::filesystem::path path{Platform::ToUtf8(argument)};
    // This overload reports trouble through the error code instead of throwing, so a path that
    // can't be examined is simply skipped.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    const std::int32_t kind = Qrbutil_ns::GetFileType(path);
    // The two project kinds are accepted in every mode, PFT_BTI only from mode 1 upwards.
    const bool accepted = kind == PFT_PROJECT_QP8 || kind == PFT_PROJECT ||
                          (kind == PFT_BTI && GetQRBMode() >= 1);
    if (!accepted) {
      InfoFormatter().ShowMessageID(0xA102000B, L"O", argument.c_str());
    } else if (manager->BeginOpenProject(argument, Bo_ns::TBlockFilterProgress{})) {
      // Its answer says whether the data was corrected on the way, not whether it opened.
      manager->FinishOpenProject(static_cast<std::int32_t>(GetQRBMode()));
      loaded = manager->GetActiveProject() != nullptr;
    } else {
      // A failed begin is closed with a discard, the counterpart of FinishOpenProject.
      manager->DiscardOpenProject();
    }
    break;
  }
  task.Finish(true);
  return loaded;
}

// Takes down what Init built. Project events are cut off first, then the controllers are withdrawn
// while the root still exists, and only after that do the root and the data go.
bool TMP5App::Done(const Qrbapp::TQRBClassID& id) {
  const bool base = TMPAppBase::Done(id);
  if (id != IID_IQrbMP5App) return base;
  if (TMPProjectManager* manager = GetProjManager())
    manager->SetEventHandler(TMPProjectEventHandler{});
  // Switched off here but kept alive until the controllers below have been released and detached.
  if (root_) root_->SetEditMode(Qrbobjedit::cmOff);
  Qrbobjedit::SetAppNavigateSource(nullptr);
  config_.Save();
  // The controllers of the windows outlive the application's end: each is withdrawn once and
  // none keeps the container.
  ecContainer_->OnControllerReleased(nullptr);
  ecContainer_->DetachAll();
  if (Qrbobjedit::IQRBEditClipboard* clipboard = ecContainer_->GetEditClipboard()) clipboard->Clear();
  root_.reset();
  data_.reset();
  // These refer to controllers that belong to others, so they are cleared, not deleted.
  treeController_ = nullptr;
  lastFocusController_ = nullptr;
  registered_.clear();
  Qrb_ctrls::ReleaseControlTypes();
  // Dropping the callbacks also frees whatever they captured. Each is tested before DoHandleMsg or
  // ProjectChangeControl calls it, so a late message does not run into an empty one.
  OnStartup = nullptr;
  OnShowSelection = nullptr;
  OnBusy = nullptr;
  OnProjectChangeControl = nullptr;
  OnObjectsModified = nullptr;
  OnDevicesChange = nullptr;
  OnFocusChanged = nullptr;
  OnActionNotify = nullptr;
  OnAudioSourceRequest = nullptr;
  OnLogicSourceRequest = nullptr;
  OnLinkFieldRequest = nullptr;
  OnSelectSource = nullptr;
  return true;
}

// Translates the manager's events into change codes: 1, 3 and 5 become a begin (1), 2, 4 and 6 an
// end (3), 8 becomes 5 and 9 becomes 6. Other events are ignored. It sends the message and waits,
// because the answer has to be checked.
void TMP5App::ProjectEvent(void* userData, IMPProjectManager*, std::int32_t event) {
  auto* app = static_cast<TMP5App*>(userData);
  std::int32_t code = 0;
  switch (event) {
    case 1: case 3: case 5: code = 1; break;
    case 2: case 4: case 6: code = 3; break;
    case 8: code = 5; break;
    case 9: code = 6; break;
    default: return;
  }
  const Platform::LResult answer = app->SendMessage(QRB_WM_MP5APP_PROJECT_CHANGE_CTRL,
                                                    static_cast<Platform::WParam>(code), 0);
  // 50 is the answer for success; ProjectChangeControl also gives it when it stays silent.
  if (answer != 50)
    InfoFormatter().PrintMessage(
        0x2002, L"QRB_WM_MP5APP_PROJECT_CHANGE_CTRL code(%i) failed with return(%i)!", code,
        static_cast<int>(answer));
}

// Announces only the outermost begin and end of nested changes. The codes 1, 1, 3, 3 take the
// depth through 1, 2, 1, 0, and just the first and the last are announced. Codes 5 and 6 are
// answered with 50 and go no further.
Platform::LResult TMP5App::ProjectChangeControl(std::int32_t code) {
  // 101 stands for "nobody answered". A successful dispatch turns it into 50, while any other
  // answer from the callback is kept.
  Platform::LResult result = 101;
  bool notify = true;
  if (code == 1) {
    // Tested before the count goes up, whereas the end tests after it goes down: both look for
    // depth 0, the state outside all changes.
    notify = projectChangeDepth_ == 0;
    ++projectChangeDepth_;
  } else if (code == 3) {
    // An end without its begin would leave the count below zero, and every later change
    // would go unannounced; it is logged and ignored.
    if (projectChangeDepth_ == 0) {
      InfoFormatter().PrintMessage(0x2002, L"TMP5App - project change ended without a begin");
      return 50;
    }
    --projectChangeDepth_;
    notify = projectChangeDepth_ == 0;
  } else if (code == 5 || code == 6) {
    notify = false;
  }
  if (!notify) return 50;
  if (OnProjectChangeControl) result = OnProjectChangeControl(code);
  if (DispatchMsg(QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, static_cast<Platform::WParam>(code), 0) &&
      result == 101)
    result = 50;
  return result;
}

// The result tells whether wParam named an announced link field. On false DoHandleMsg goes on to
// its other reading of the message; on true the message is finished, even if no callback is set.
bool TMP5App::LinkFieldRequest(Qrbapp::WindowMessage& message) {
  void* id = nullptr;
  std::intptr_t kind = 0;
  QObject* field = Qrbobjedit::FindAnnouncedLinkField(message.wParam, &id, &kind);
  if (!field) return false;
  // The ID is the one the field announced; a message that names another one asks for nothing.
  if (reinterpret_cast<void*>(message.lParam) != id) return true;
  // These three numbers are requests; their partners 1127, 1137 and 1139 are releases and give
  // false.
  const bool show = message.message == 1128 || message.message == 1138 || message.message == 1140;
  if (OnLinkFieldRequest) OnLinkFieldRequest(static_cast<std::int32_t>(kind), field, id, show);
  return true;
}

// True means the message is finished here. Pointers travel as integers in wParam and lParam, and
// reinterpret_cast checks nothing, so a sender must store exactly the type read here. A drag
// object must be sent as an IQRBEditObject pointer; the dynamic_cast then gives null if it is of
// another kind.
bool TMP5App::DoHandleMsg(Qrbapp::WindowMessage& message) {
  switch (message.message) {
    case QRB_WM_MP5APP_PROJECT_CHANGE_CTRL:
      message.result = ProjectChangeControl(static_cast<std::int32_t>(message.wParam));
      return true;
    case 1229:
      if (OnShowSelection) OnShowSelection(reinterpret_cast<void*>(message.lParam));
      return true;
    case 1325: {
      const auto* text = reinterpret_cast<const wchar_t*>(message.lParam);
      // wParam packs two flags, the first in its high word and the second in its low word:
      // 0x00010000 gives true and false. A null text is passed on as an empty one.
      if (OnBusy)
        OnBusy(((message.wParam >> 16) & 0xFFFF) != 0, (message.wParam & 0xFFFF) != 0,
               text ? text : L"");
      return true;
    }
    case 1326:
      if (OnObjectsModified)
        OnObjectsModified(reinterpret_cast<void*>(message.wParam),
                          reinterpret_cast<void*>(message.lParam));
      DispatchMsg(message.message, message.wParam, message.lParam);
      return true;
    case Qrbobjedit::QRB_WM_EC_PARAMS_RUNNING:
      ParamsRunning(dynamic_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(
          reinterpret_cast<Bo_ns::IQRBEditObject*>(message.wParam)));
      message.result = 1;
      return true;
    case 1028:
      // The data stays owned by the application; the answer is 0 before Init has made it and after
      // Done.
      message.result = reinterpret_cast<Platform::LResult>(data_.get());
      return true;
    case 1029: {
      auto* parameters = dynamic_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(
          reinterpret_cast<Bo_ns::IQRBEditObject*>(message.wParam));
      // The ID inside ActionInfo wins when it is not zero; otherwise the object's own ActionID is
      // used.
      const std::uint32_t action =
          parameters ? (parameters->ActionInfo.ActionID ? parameters->ActionInfo.ActionID
                                                        : parameters->ActionID)
                     : 0;
      message.result = data_ && parameters && data_->runningActions.count(action) ? 1 : 0;
      return true;
    }
    case 1078:
      message.result = FocusChanged(message.wParam, message.lParam);
      return true;
    case 1137:
    case 1138:
      // Link fields are tried first, since wParam is read as a drag object only if no field claims
      // it. A release (1137) passes null for that object.
      if (LinkFieldRequest(message)) return true;
      if (OnAudioSourceRequest)
        OnAudioSourceRequest(message.message == 1138
                                 ? dynamic_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(
                                       reinterpret_cast<Bo_ns::IQRBEditObject*>(message.wParam))
                                 : nullptr,
                             reinterpret_cast<IAudioID*>(message.lParam), message.message == 1138);
      return true;
    case 1127:
    case 1128:
      // The same order as for the audio messages: a link field first, then the general callback,
      // with null on a release.
      if (LinkFieldRequest(message)) return true;
      if (OnLogicSourceRequest)
        OnLogicSourceRequest(message.message == 1128
                                 ? dynamic_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(
                                       reinterpret_cast<Bo_ns::IQRBEditObject*>(message.wParam))
                                 : nullptr,
                             reinterpret_cast<ILogicID*>(message.lParam), message.message == 1128);
      return true;
    case 1139:
    case 1140:
      // A link field's request names an announced field; any other 1140 (a global pot's request
      // for its source) goes to the windows registered for it.
      if (LinkFieldRequest(message)) return true;
      // A 1139 that no link field claims ends here without further effect.
      if (message.message == 1140)
        message.result = DispatchMsg(message.message, message.wParam, message.lParam) ? 1 : 0;
      return true;
    case 1141:
      // Without a handler the answer is 0.
      message.result = OnSelectSource
                           ? OnSelectSource(reinterpret_cast<const void*>(message.wParam),
                                            static_cast<std::int32_t>(message.lParam))
                           : 0;
      return true;
    case 1080: {
      auto* uid = reinterpret_cast<Bo_ns::TUID*>(message.wParam);
      Bo_ns::IBlockObject* object = nullptr;
      if (uid && GetActiveProject()) object = Bo_ns::IBlockObject::GetObjectByUID(uid);
      if (object) SendTreeRequest(reinterpret_cast<Platform::WParam>(object));
      // A nonzero lParam hands the UID over to this handler, which deletes it after the lookup,
      // whether or not an object was found. With zero the sender keeps it.
      if (message.lParam) delete uid;
      return true;
    }
    case Qrbobjedit::kMsgControllerCreated: {
      auto* controller = reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(message.wParam);
      // Registered before the windows are told, so a window that reacts to the message finds the
      // registration done.
      RegisterController(controller);
      DispatchMsg(message.message, message.wParam, 0);
      return true;
    }
    case Qrbobjedit::kMsgControllerReleased: {
      auto* controller = reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(message.wParam);
      // Withdrawn before the windows hear of it, so the application's own registration is gone
      // when they react.
      UnregisterController(controller);
      DispatchMsg(message.message, message.wParam, 0);
      return true;
    }
    case 1076:
    case 1142:
      // Object notices are held back while a project change is open.
      if (projectChangeDepth_ > 0) return true;
      // Outside a change the message is reported as not handled, and the base class handler is not
      // asked.
      return false;
    default:
      return TMPAppBase::DoHandleMsg(message);
  }
}

// The fitting pairs of type and action, each packed into one number and built once on first use.
// The type fills the upper 16 bits and the action the lower, so an action ID must stay below
// 0x10000 or it would run into the type.
const std::set<std::uint32_t>& TMP5App::DSPUpdateFittingSet() {
  static const std::set<std::uint32_t> set = [] {
    struct Row {
      std::uint32_t type;
      std::vector<std::uint32_t> actions;
    };
    // Type 0x31 with action 7, for example, becomes 0x00310007.
    const Row rows[] = {{0x27, {1, 5, 7, 4, 58}},
                        {0x31, {1, 7, 5, 4}},
                        {0x1C, {1, 7, 5, 4}},
                        {0x2D, {1, 7, 5, 4}},
                        {0x4B, {100, 101, 102}},
                        {0x4C, {100, 101}},
                        {0x2E, {1, 7, 5, 4, 2, 101}},
                        {0x21, {105}},
                        {0x65, {100, 101, 102, 103, 105, 7, 110, 111}},
                        {0x5C, {7, 106, 107, 108, 110, 109, 111, 112}},
                        {0x57, {109}},
                        {0x4F, {58, 7, 106, 107, 108, 110, 109, 111, 112, 152, 113, 151}},
                        {0x4E, {1, 7}}};
    std::set<std::uint32_t> uids;
    for (const Row& row : rows)
      for (std::uint32_t action : row.actions) uids.insert((row.type << 16) | action);
    return uids;
  }();
  return set;
}

// Membership in the set is enough except for action 58, which also depends on the property being
// changed. 0x0027003A carries action 0x3A = 58, so it fits only when PropertyName is "PFader";
// without parameters it does not fit.
bool TMP5App::IsDSPUpdateFittingAction(std::uint32_t actionUID,
                                       Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!DSPUpdateFittingSet().count(actionUID)) return false;
  if ((actionUID & 0xFFFF) != 58) return true;
  return parameters && parameters->GetParamStr(L"PropertyName") == L"PFader";
}

}  // namespace Mpd_ns
