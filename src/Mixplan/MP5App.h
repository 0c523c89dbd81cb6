#pragma once
// TMP5App: the program's application object. On top of the data side it registers the GUI
// application and the OpenGL, dialog and web services, owns the user settings and the editor
// registry, turns the program's window messages into the events the main window installs and
// keeps the nesting of project changes, and at the start of "QRBMPGUIApp" loads the project of
// the command line or a new one.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Mixplan/MP5AppECC.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "services/MPConfig.h"
#include "services/MPFrameInfo.h"

class TQRBCommunicationClient;
namespace Qrbcslib_ns {
class IUDPMsgV6;
}

namespace Inst_ns {
class IQRBInstaller;
}

namespace Qrbobjedit {
class IQRBAppNavigate;
class IQRBEditController;
class TEditControllerMPBOBase;
class TMP5AppCtrlFactory;
class TMPCtrlFactory;
class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit

namespace Bo_ns {
class IBlockObject;
}

namespace Mixplan {
class EditorContainerProvider;
}

class QObject;

namespace Mpd_ns {

class TMP5App;
class IAudioID;
class ILogicID;
class IPotID;
class IMPProjectManager;
class IMPObject;
class IBaseDevice;

// What the application keeps of running controller actions and of the focus.
struct TMP5AppData {
  std::deque<Qrbobjedit::TQRBEditCtrlDragObject*> paramStack;
  std::map<std::uint32_t, std::int32_t> runningActions;
  void* lastFocused = nullptr;
  void* lastSelected = nullptr;
};

// The ID of the GUI application ("QRBMPGUIApp") and of the three GUI-side services.
inline constexpr Platform::Guid IID_IQrbMP5App = Bo_ns::MakeClassID(
    0x1F640D9C, 0xAC8B, 0x4516, {0x9D, 0xDE, 0x16, 0xC4, 0x39, 0x5B, 0x23, 0xC1});
inline constexpr Platform::Guid SID_QRBSvcOpenGL = Bo_ns::MakeClassID(
    0x0A2F7929, 0x789D, 0x4D2E, {0x84, 0xC8, 0x88, 0x20, 0x3A, 0x99, 0x52, 0x91});
inline constexpr Platform::Guid SID_QRBSvcDialogs = Bo_ns::MakeClassID(
    0x957669F2, 0xCF76, 0x4E1C, {0xB5, 0xEB, 0xEE, 0x41, 0x3C, 0xD0, 0xD6, 0x5B});
inline constexpr Platform::Guid SID_QRBSvcWeb = Bo_ns::MakeClassID(
    0x2D346ACF, 0xB4B4, 0x41BE, {0xA3, 0x80, 0xFF, 0xCB, 0x51, 0xBB, 0x85, 0xE0});

// Window messages of the program (WM_USER + n).
inline constexpr std::uint32_t QRB_WM_MP5APP_PROJECT_CHANGE_CTRL = 1327;
inline constexpr std::uint32_t QRB_WM_EC_DATA_CHANGED = 1233;

// The GUI application as the rest of the program sees it.
class IQrbMP5App {
 public:
  virtual TMP5App* AsMP5App() = 0;
  virtual Qrbapp::IMPConfig& GetConfig() = 0;
  virtual IQRBMPAppBase* GetMPAppBase() = 0;
  // The project tree's selection: selector 0 the selected object, 1 the nearest object at or
  // above it that is a node of the tree; null without a project tree.
  virtual Bo_ns::IBlockObject* GetCurrentObject(std::int32_t selector) = 0;
  // The device of the selected object, found walking up from it; null when there is none.
  virtual IBaseDevice* GetCurrentDevice() = 0;

 protected:
  ~IQrbMP5App() = default;
};

// The process's GUI application, or null.
IQrbMP5App* GetProcessMP5App();
// Creates TMP5App once; true when the application object and the GUI application exist.
bool CreateMP5App();

class TMP5App : public TMPAppBase, public IQrbMP5App {
 public:
  explicit TMP5App(std::int32_t appKind = 0);
  ~TMP5App() override;

  // ---- IQrbMP5App
  TMP5App* AsMP5App() override { return this; }
  Qrbapp::IMPConfig& GetConfig() override { return config_; }
  IQRBMPAppBase* GetMPAppBase() override { return this; }
  Bo_ns::IBlockObject* GetCurrentObject(std::int32_t selector) override;
  IBaseDevice* GetCurrentDevice() override;
  IQRBMPAppBase* GetMPAppBaseInterface() { return this; }
  Qrbapp::IQRBAppService* AsServiceBase() { return AsService(); }
  std::wstring GetAppName() const { return L"MP5App"; }
  Bo_ns::IQRBPropertyManager* GetConfigObject() override { return &config_; }
  // The screen factor: the screen's logical pixels per inch / 96, taken on first use and kept.
  double GetDisplayScale() override;
  // Sets the kept factor (tests lay editors out at another density); 0 takes it anew.
  void SetDisplayScale(double factor) { displayScale_ = factor; }
  Qrbapp::IQRBEditorContainerProvider* GetEditorContainerProvider() override;

  bool Init(const Qrbapp::TQRBClassID& id) override;
  bool Done(const Qrbapp::TQRBClassID& id) override;
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override;

  // The main window; true when it changed.
  bool SetMainForm(void* form);
  void* GetMainForm() const { return mainForm_; }
  void SetProjectReplacing(bool replacing) { projectReplacing_ = replacing; }
  bool IsProjectReplacing() const { return projectReplacing_; }
  // The support-file installer, null when it is not registered.
  Inst_ns::IQRBInstaller* GetInstallerService();
  // The communication client, made on first use so that a start without a device server
  // neither waits for one nor starts one.
  TQRBCommunicationClient* GetCommClient();
  // The client when it has been made, else null (nothing is made or installed).
  TQRBCommunicationClient* FindCommClient() const { return commClient_.get(); }
  // What the shared client hears, passed on when assigned: its newer-generation messages other
  // than device errors, and the progress of its transfers.
  std::function<void(TQRBCommunicationClient*, Qrbcslib_ns::IUDPMsgV6*)> OnCommUDPReceived;
  std::function<void(TQRBCommunicationClient*, int, int, int)> OnCommProgress;

  // The command line that Init reads, argument 0 the program.
  void SetCommandLine(std::vector<std::wstring> arguments) { arguments_ = std::move(arguments); }
  const std::vector<std::wstring>& GetCommandLine() const { return arguments_; }

  // Editor registry of the frames per data class.
  // A later entry of the same class ID replaces the earlier.
  void SetGUIEditorInfo(const Bo_ns::TQRBClassID* classID, const Qrbapp::TMPFrameInfo& info);
  void RegisterGUIEditor(const Bo_ns::TQRBClassID* classID, const Qrbapp::TMPFrameInfo& info) {
    SetGUIEditorInfo(classID, info);
  }
  const Qrbapp::TMPFrameInfo& GetGUIEditorInfo(const Bo_ns::TQRBClassID* classID);
  bool IsNoEditor(const Qrbapp::TMPFrameInfo& info) const;

  // The application's controller container; it lives as long as the application object.
  TQRBMP5App_ECC& GetECContainer() { return *ecContainer_; }
  Qrbobjedit::TMPCtrlFactory* GetCtrlFactory();
  Qrbobjedit::IQRBEditClipboard* GetClipboard() { return ecContainer_->GetEditClipboard(); }
  // The controller through which the application takes part in the controller network.
  Qrbobjedit::TEditControllerMPBOBase* GetRootController() const { return root_.get(); }
  // The first announced project tree controller, null before one.
  Qrbobjedit::TQRBEditControllerBase* GetTreeController() const { return treeController_; }
  // The controllers announced with 1226 and not withdrawn, in the order of their announcement.
  const std::vector<Qrbobjedit::TQRBEditControllerBase*>& GetRegisteredControllers() const {
    return registered_;
  }
  Qrbobjedit::IQRBEditController* FindRegisteredController(std::uint32_t typeID);
  Qrbobjedit::IQRBAppNavigate* GetAppNavigate();
  // The model object of the project tree's first selected element or of its owners.
  IMPObject* GetSelectedObject();
  bool SendTreeRequest(Platform::WParam wParam);
  // Selects the object's row in the project tree (1228 to the tree's controller).
  bool SelectInProjectTree(Bo_ns::IBlockObject* object) {
    return SendTreeRequest(reinterpret_cast<Platform::WParam>(object));
  }
  // Message 1231 to the tree controller and the controllers of option 10.
  void BroadcastControllerEvent(Platform::WParam wParam, std::uint16_t kind);
  TMP5AppData* GetAppData() { return data_.get(); }

  // How many project changes are open (message 1327).
  std::int32_t GetProjectChangeDepth() const { return projectChangeDepth_; }

  // The events the main window installs (empty until then).
  std::function<void(void*)> OnStartup;
  std::function<void(void* object)> OnShowSelection;
  std::function<void(bool high, bool low, const std::wstring& text)> OnBusy;
  std::function<Platform::LResult(std::int32_t code)> OnProjectChangeControl;
  std::function<void(void* controller, void* parameters)> OnObjectsModified;
  std::function<void()> OnDevicesChange;
  // (controller, focused object, 0) -> handled.
  std::function<bool(void* controller, void* object, std::int32_t)> OnFocusChanged;
  // (action object, master, parameters, phase, action id) after the network's own steps.
  std::function<bool(void* object, Qrbobjedit::TQRBEditControllerBase* master,
                     Qrbobjedit::TQRBEditCtrlDragObject* parameters, std::uint32_t phase,
                     std::uint32_t actionID)>
      OnActionNotify;
  // The audio source request (1137 with the empty ID, 1138 with the action parameters and the
  // property's ID): (parameters or null, destination, show).
  std::function<void(Qrbobjedit::TQRBEditCtrlDragObject*, IAudioID*, bool)> OnAudioSourceRequest;
  // The logic source request (1127 with nothing, 1128 with the action parameters and the
  // property's logic ID): (parameters or null, destination or null, show).
  std::function<void(Qrbobjedit::TQRBEditCtrlDragObject*, ILogicID*, bool)> OnLogicSourceRequest;
  // A link field of a property page asks its source window to follow it (1127/1128 logic,
  // 1137/1138 audio, 1139/1140 pot): (kind 1 audio, 2 logic, 3 pot, the field, its ID, show).
  std::function<void(std::int32_t kind, QObject* field, void* id, bool show)> OnLinkFieldRequest;
  // A source window's target goes away (1141): (record or null, browser kind 1 audio, 2 logic,
  // 3 pot) -> 1 when the window let it go.
  std::function<Platform::LResult(const void* record, std::int32_t kind)> OnSelectSource;

  // The 60 action UIDs after which the DSP fitting display is refreshed.
  static const std::set<std::uint32_t>& DSPUpdateFittingSet();
  // Whether an action UID ((type ID & 0xFFFF) << 16 | action ID) is in that set; a property
  // change (58) counts only for "PFader".
  bool IsDSPUpdateFittingAction(std::uint32_t actionUID, Qrbobjedit::TQRBEditCtrlDragObject* parameters);

  // The 17 messages made dispatchable by Init, in order.
  static const std::vector<std::uint32_t>& DispatchableMessages();

 private:
  static void ProjectEvent(void* userData, IMPProjectManager* sender, std::int32_t code);
  // Opens the first existing file of the command line; true when a project was loaded.
  bool LoadCommandLineProject();
  // Hands a request whose wParam names an announced link field to OnLinkFieldRequest; false
  // when wParam is no such field.
  bool LinkFieldRequest(Qrbapp::WindowMessage& message);
  Platform::LResult ProjectChangeControl(std::int32_t code);
  void DeleteGUIServices();
  void RegisterController(Qrbobjedit::TQRBEditControllerBase* controller);
  void UnregisterController(Qrbobjedit::TQRBEditControllerBase* controller);
  // The root controller's links to an announced controller.
  void LinkRoot(Qrbobjedit::TQRBEditControllerBase* controller);
  void RootActionNotify(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t actionID,
                        std::uint32_t phase, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void ParamsRunning(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  Platform::LResult FocusChanged(Platform::WParam wParam, Platform::LParam lParam);

  Qrbapp::TMPConfig config_;
  std::unique_ptr<Qrbobjedit::TMP5AppCtrlFactory> factory_;
  std::unique_ptr<TQRBMP5App_ECC> ecContainer_;
  std::unique_ptr<TMP5AppData> data_;
  std::unique_ptr<Qrbobjedit::TEditControllerMPBOBase> root_;
  Qrbobjedit::TQRBEditControllerBase* treeController_ = nullptr;
  Qrbobjedit::TQRBEditControllerBase* lastFocusController_ = nullptr;
  std::vector<Qrbobjedit::TQRBEditControllerBase*> registered_;
  void* mainForm_ = nullptr;
  bool projectReplacing_ = false;
  std::int32_t projectChangeDepth_ = 0;
  double displayScale_ = 0.0;
  std::vector<std::wstring> arguments_;
  std::map<Platform::Guid, Qrbapp::TMPFrameInfo> editors_;
  std::vector<std::unique_ptr<Qrbapp::IQRBAppService>> guiServices_;
  std::unique_ptr<TQRBCommunicationClient> commClient_;
};

}  // namespace Mpd_ns
