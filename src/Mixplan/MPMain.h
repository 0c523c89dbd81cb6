#pragma once
// TMPMainForm: the main window. It creates and starts the application object, installs the
// application's events, builds the project tree and the tool pages, applies the settings,
// answers the program's window messages, runs the project file commands (new, open, save,
// recent files, close query) and the undo entry, and at the end takes everything down in order.
#include <QMainWindow>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBData/QrbClassBroker.h"
#include "services/MPFrameInfo.h"
#include "services/MessageWindow.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class TQRBCommunicationClient;

namespace Bo_ns {
class IBlockObject;
class IUndoManager;
class TAnalyseFilter;
class TBlockFilter;
struct TResultAnaFilter;
}  // namespace Bo_ns

namespace Mpd_ns {
class IBaseDevice;
class IMPObject;
class TMP5App;
}  // namespace Mpd_ns

namespace Mixplan {

class TBaseFrame;
class ObjectPropertiesView;
class TProgressDlg;
struct TDeviceTransferInfo;
class TTreeFrm;
class TZiverezSplitter;
class TAboutDlg;
class TPrintoutDlg;
class TNavigatorFrm;
class TSearchFrm;
class TTagEditFrm;
class TMessageFrm;
class TClipBoardFrm;
class TXMLViewFrm;
class TValidationForm;
class TProcessingFrm;
class TTickStatsFrm;
class THistoryFrm;

// One page of the tool-window page control.
struct TToolTabInfo {
  QWidget* sheet = nullptr;
  std::wstring caption;
  Qrbapp::WindowHandle handle = 0;
};

class TMPMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMPMainForm(QWidget* owner = nullptr);
  ~TMPMainForm() override;

  // ---- start-up and shut-down
  // The command line the application reads at its start, argument 0 the program.
  void SetCommandLine(std::vector<std::wstring> arguments) { commandLine_ = std::move(arguments); }
  void StartMixplan();
  void MP5APP_HandleStartup();
  void OnOptionsChanged(QObject* sender);
  // What the developer mode shows: older imports, the GraphViz button, the expert tools.
  void ApplyDeveloperMode();
  void UpdateStatus();
  // Whether the hardware database holds a data set newer than the one in use.
  bool HasNewerDataSet() const;
  void MP5App_OnObjectsModified(void* controller, void* parameters);
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);
  void FileExitExecute(QObject* sender);
  // The "Audio Sources" window shown, restored from minimised.
  void ShowAudioSourcesExecute(QObject* sender);
  // The "Logic Sources" window shown, restored from minimised.
  void ShowLogicSourcesExecute(QObject* sender);
  void ShowPotSourcesExecute(QObject* sender);
  void ShowKeyFunctionsExecute(QObject* sender);
  void Shutdown();

  // ---- options, about box
  // The options dialog on the page (0 when out of range); OK saves the settings and applies them.
  void ShowOptions(int page);
  void OptionsConfigurationExecute(QObject* sender);
  void HelpAboutExecute(QObject* sender);
  TAboutDlg* AboutDlg() const { return aboutDlg_; }
  // Project > Print ...: the print dialog, made on first use and kept.
  void FilePrintExecute(QObject* sender);
  TPrintoutDlg* PrintoutDlg() const { return printoutDlg_; }

  // ---- project file commands
  void FileNewExecute(QObject* sender);
  void FileOpenExecute(QObject* sender);
  void FileSaveExecute(QObject* sender);
  bool FileSaveAsExecute(QObject*) { return DoFileSaveAs(); }
  bool DoFileSaveAs();
  void FileSaveCopyAsExecute(QObject* sender);
  void LRUListClick(QAction* entry);
  bool CheckModified();
  // Where the open and save dialogs start: the folder of the project's file, else the last
  // folder a dialog ended in, else the user's home folder.
  std::wstring DialogFolder() const;
  void RememberDialogFolder(const std::wstring& fileName);
  void DoFileOpen(std::int32_t kind, const std::wstring& fileName);
  bool DoFileSave(std::int32_t kind, bool saveAs, bool copy = false);
  static void LoadProgress(void* form, Bo_ns::TBlockFilter* filter, std::uint32_t maximum,
                           std::uint32_t position);
  Platform::LResult MP5App_OnProjectChangeControl(std::int32_t code);
  void PreProjectChange();
  void ProjectChange();
  void RebuildRecentFiles();

  // ---- undo
  void UndoCallback(Bo_ns::IUndoManager* sender, const std::wstring& text, std::int16_t kind);
  void ActnUndoExecute(QObject* sender);

  // ---- editor area: one frame at a time on the right, one instance per frame class
  // The frame of the object's class (or of its nearest owner's); false only when the active
  // frame refused to be left.
  bool ShowFrame(Bo_ns::IBlockObject* object);
  bool ShowFrame(Mpd_ns::IMPObject* object);
  // A null class shows no frame (with a null object the right side is empty).
  void ShowFrame(const Qrbapp::FrameClass* frameClass, Bo_ns::IBlockObject* object);
  // The frame of the data class's table entry, made on first use; these are not editor frames.
  TBaseFrame* GetFrame(const Bo_ns::TQRBClassID* classID);
  // Frees the editor frames; with keepActive the active one stays.
  void FreeViews(bool keepActive);
  TBaseFrame* GetActiveFrame() const { return ActiveFrame; }
  // The editor frame made for the class, null when none is kept.
  TBaseFrame* FindEditorFrame(const Qrbapp::FrameClass* frameClass) const;
  QWidget* PanelRight() const { return panelRight_; }
  // The properties of an object no editor frame shows; made on first use.
  ObjectPropertiesView* PropertiesView();
  // The text that shows where no frame covers the right side.
  QString PanelRightText() const;
  // Editor frames made in this run (they are named "Frame" and this count).
  static int GetCreatedFrameCount();
  void UpdateFittingBars(bool force);
  // How many times the DSP fitting display was asked to refresh.
  int GetFittingBarsUpdates() const { return fittingBarsUpdates_; }
  // The DSP capacity panel under the project tree.
  TProcessingFrm* ProcessingFrame() const { return processingFrm_; }
  QWidget* PanelResources() const { return panelResources_; }
  // "Project Statistics": the statistics window, made on first use, over the active project.
  void ActnStatsExecute(QObject* sender);
  TTickStatsFrm* StatsWindow() const { return statsFrm_; }
  // The progress dialog of a phase; delayed shows it only after a second.
  void BeginTransferStatus(const std::wstring& text, std::int32_t delayed);
  void EndTransferStatus();
  TProgressDlg* ProgressDlg() const { return progressDlg_; }
  // "History ..." (and message 1131): the diary window, modal, inside one undo step
  // "Edit project diary" of the active project.
  void ActnShowHistoryExecute(QObject* sender);
  THistoryFrm* HistoryWindow() const { return historyFrm_; }
  THistoryFrm* GetHistoryFrm();

  // ---- device transfer
  void TransferLoadToDeviceExecute(QObject* sender);
  void TransferLoadToDeviceForcedExecute(QObject* sender);
  void TransferLoadFromDeviceExecute(QObject* sender);
  void ViewMaintenanceExecute(QObject* sender);
  void LoadToDevice(bool forced);
  bool CheckDeviceBeforeTransfer(Mpd_ns::IBaseDevice* device, bool readOnly, bool forced,
                                 TDeviceTransferInfo& info);
  bool ReadDeviceInfo(Mpd_ns::IBaseDevice* device, TDeviceTransferInfo& info);
  bool ConnectToDevice(const std::wstring& caption);
  void DCCProgress(TQRBCommunicationClient* sender, int bytes, int bytesSum, int bytesTotal);
  void DevicesChange();
  // How many message pumps of the transfer commands run now.
  static int TransferBusyCount();
  // The application's client with the window's progress event; null when there is none.
  TQRBCommunicationClient* CommClient();
  // The tool windows let go of the project's objects, and take the active project again.
  void DeinitNoneControllerGUIControls();
  void InitNoneControllerGUIControls();
  // The action hook of the tool pages (phase 2 before, 6 after an action).
  void ToolPagesActionNotify(std::uint32_t phase, std::uint32_t actionID);

  // ---- the tool windows of the dock
  // Registers (or unregisters) the frames on the tool pages and the caption updates.
  void RegisterToolPages(bool on);
  // The tab captions from the frames' counts (message 1233).
  void UpdateToolTabCaptions();
  // "Search... (BETA)": the search page shown, its edit field focused.
  void ActnSearchExecute(QObject* sender);
  // "&XML View": the selected object in the XML view window.
  void ShowXMLExecute(QObject* sender);
  TNavigatorFrm* Navigator() const { return navigator_; }
  TSearchFrm* SearchFrame() const { return searchFrame_; }
  // The documentation window on the "Documentation" page.
  TTagEditFrm* TagEditFrame() const { return tagEditFrm_; }
  TMessageFrm* MessageFrame() const { return messageFrame_; }
  TClipBoardFrm* ClipBoardFrame() const { return clipBoardFrame_; }
  TXMLViewFrm* XMLView() const { return xmlView_; }
  // "Test coverage" (Expert Tools): the coverage window, made once, shown with a fresh snapshot.
  void Action1Execute(QObject* sender);
  TValidationForm* ValidationWindow() const { return validationForm_; }
  QTabWidget* ToolPages() const { return toolPages_; }

  // ---- parts tests and the entry reach
  Mpd_ns::TMP5App* App() const { return FMP5App; }
  TTreeFrm* TreeFrame() const { return treeFrame_; }
  TZiverezSplitter* DockSplitter() const { return dockSplitter_.get(); }
  QAction* Action(const char* name) const;
  QString StatusPanelText(int panel) const;
  QTimer* AutoSaveTimer() const { return autoSave_; }
  QMenu* ProjectMenu() const { return projectMenu_; }
  QAction* LRUList() const { return lruList_; }
  Qrbapp::WindowHandle Handle() const { return window_ ? window_->Handle() : 0; }
  // How deep LoadProgress calls are nested now.
  int ProgressNesting() const { return progressNesting_; }
  // True while a project is being replaced or written. The message loop runs meanwhile
  // (LoadProgress, the manager's message boxes); a second new, open, save, undo or close that
  // arrives then waits, a close until the command has ended.
  bool IsFileCommandRunning() const { return fileCommandDepth_ > 0; }
  bool IsShutDown() const { return shutDown_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The first show places the window as the settings keep it.
  void showEvent(QShowEvent* event) override;
  // A right click on a menu entry puts its long hint on the clipboard.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHelpMenu();
  void BuildHistoryAction();
  void BuildActions();
  void BuildTransferActions();
  void UpdateTransferActions();
  Mpd_ns::IBaseDevice* SelectedDevice();
  // One run of the message queue inside a transfer, counted in TransferBusyCount.
  void PumpTransferMessages();
  void BuildWindow();
  // The window's size, place and state and the widths of the panes beside the editor area, in
  // the user settings.
  void RestorePlacement();
  void SavePlacement();
  QAction* MakeAction(const char* name, const QString& caption, QMenu* menu);
  void UpdateActions();
  void SetCaptionFromProject();
  Platform::LResult SendToApp(std::uint32_t message, Platform::WParam wParam);
  // A file name with the kind's extension when it has none.
  static std::wstring WithExtension(const std::wstring& name, std::int32_t kind);

  Mpd_ns::TMP5App* FMP5App = nullptr;
  std::unique_ptr<Qrbapp::MessageWindow> window_;
  std::unique_ptr<std::map<int, TToolTabInfo>> toolTabs_;
  double screenScale_ = 1.0;
  TTreeFrm* treeFrame_ = nullptr;
  TBaseFrame* ActiveFrame = nullptr;
  std::map<const Qrbapp::FrameClass*, TBaseFrame*> editorFrames_;
  std::map<const Qrbapp::FrameClass*, TBaseFrame*> toolFrames_;
  std::unique_ptr<Bo_ns::TAnalyseFilter> analyseFilter_;
  std::unique_ptr<Bo_ns::TResultAnaFilter> analyseResult_;
  bool openGLHeld_ = false;
  bool shutDown_ = false;
  bool placementRestored_ = false;
  int progressNesting_ = 0;
  int fileCommandDepth_ = 0;
  int fittingBarsUpdates_ = 0;
  QWidget* panelResources_ = nullptr;
  TProcessingFrm* processingFrm_ = nullptr;
  TTickStatsFrm* statsFrm_ = nullptr;
  THistoryFrm* historyFrm_ = nullptr;
  friend struct TFileCommandScope;
  bool transferActive_ = false;
  TProgressDlg* progressDlg_ = nullptr;
  TQRBCommunicationClient* wiredClient_ = nullptr;
  std::wstring openDialogFileName_;
  std::vector<std::wstring> commandLine_;

  QMenu* projectMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* optionsMenu_ = nullptr;
  QMenu* expertMenu_ = nullptr;
  QAction* lruList_ = nullptr;
  QAction* lruSeparator_ = nullptr;
  QToolButton* tbGraphViz_ = nullptr;
  QWidget* panelTree_ = nullptr;
  QWidget* panel2_ = nullptr;
  QWidget* dummy_ = nullptr;
  QLabel* deviceTopicLabel_ = nullptr;
  QWidget* panelRight_ = nullptr;
  QLabel* panelRightText_ = nullptr;
  ObjectPropertiesView* propertiesView_ = nullptr;
  QWidget* dockPanel_ = nullptr;
  // The "Utilities" bar over the tool dock.
  std::unique_ptr<TZiverezSplitter> dockSplitter_;
  QTabWidget* toolPages_ = nullptr;
  // The tool windows of the dock (the clipboard under the project tree).
  void CreateToolFrames();
  void FreeToolFrames();
  void ToolPageChanged(int index);
  TNavigatorFrm* navigator_ = nullptr;
  TSearchFrm* searchFrame_ = nullptr;
  TTagEditFrm* tagEditFrm_ = nullptr;
  TMessageFrm* messageFrame_ = nullptr;
  TClipBoardFrm* clipBoardFrame_ = nullptr;
  TXMLViewFrm* xmlView_ = nullptr;
  TValidationForm* validationForm_ = nullptr;
  QWidget* panel3_ = nullptr;
  int currentToolPage_ = -1;
  QLabel* statusPanels_[3] = {};
  QTimer* autoSave_ = nullptr;
  QTimer* idle_ = nullptr;
  TAboutDlg* aboutDlg_ = nullptr;
  TPrintoutDlg* printoutDlg_ = nullptr;
};

// Marks a project file command of the main window for as long as it runs. When the last one
// ends the file commands are enabled again at once, not at the next idle update, so a command
// that follows at once is not lost on a disabled action.
struct TFileCommandScope {
  explicit TFileCommandScope(TMPMainForm& form) : form(form) { ++form.fileCommandDepth_; }
  ~TFileCommandScope() {
    if (--form.fileCommandDepth_ > 0) return;
    try {
      form.UpdateActions();
    } catch (...) {
      // The idle update enables them then.
    }
  }
  TFileCommandScope(const TFileCommandScope&) = delete;
  TFileCommandScope& operator=(const TFileCommandScope&) = delete;
  TMPMainForm& form;
};

// The CRCs a device keeps of the parts of its configuration that need an audio reload: the DSP
// fitting, the "Fader" list and the "FixedProc" list, computed as the device does; false
// without a device.
bool DeviceConfigCRCs(Mpd_ns::IBaseDevice* device, std::uint32_t crcs[3]);

// The main window of the process, null before it is made and after it has gone.
TMPMainForm* GetMPMainForm();
// After the message loop: the main window's shut-down, then every remaining top-level window.
void FreeRemainingForms();

}  // namespace Mixplan
