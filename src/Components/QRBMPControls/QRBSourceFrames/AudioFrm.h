#pragma once
// TQRBAudioFrm: the audio source browser. It shows the signal sources of one device (or of all
// devices) as a tree grouped by function, hides what the destination audio ID does not accept,
// and hands the chosen source to its drop source: an audio link field, a control that takes
// source drops, or an edit controller's parameter object that names the property to write.
// The user picks by Assign, by double click or by dragging a source out of the tree.
#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTNodeModel.h"
#include "Platform/Dispatcher.h"
#include "QRBData/UndoRollbackWatch.h"
#include "QRBMPData/Audio/AudioID.h"

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace Qrbapp {
class MessageWindow;
}

namespace Qrbobjedit {
class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit

namespace Bo_ns {
class IBOBaseVector;
}

namespace Mpd_ns {
class IBaseDevice;
class IMPProject;
class ISignalProvidingObject;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace VTControls {
class TVTFilterableStringTree;
}

namespace QRBSourceFrames {

class TAudioSourceTree;
class TQRBAudioLink;

// Node kinds of the tree: 0 the "none" entry, 1 to 64 a source (its provider type), 1000 a
// node with nothing to show; categories, devices, mixers and units above that.
inline constexpr std::uint32_t kASKindNone = 0;
inline constexpr std::uint32_t kASKindUnitPort = 63;
inline constexpr std::uint32_t kASKindEmpty = 1000;
inline constexpr std::uint32_t kASKindTableA = 1100;  // + row of table A
inline constexpr std::uint32_t kASKindTableB = 1200;  // + row of table B
inline constexpr std::uint32_t kASKindDevice = 1300;
inline constexpr std::uint32_t kASKindMixer = 1301;
inline constexpr std::uint32_t kASKindIOUnit = 1302;

// The device-level categories (table A) and the mixer-level ones (table B), in their order.
extern const wchar_t* const kAudioTableA[15];
extern const wchar_t* const kAudioTableB[5];

// The data of one tree node.
struct TASNodeData {
  TASNodeData();
  ~TASNodeData();
  TASNodeData(const TASNodeData&) = delete;
  TASNodeData& operator=(const TASNodeData&) = delete;
  // Empties the ID list; device and mixer become null.
  void Clear();

  std::wstring text;
  // Detached: never registered, and its end is announced to nobody.
  Mpd_ns::TAudioID audioID;
  std::uint32_t kind = kASKindEmpty;
  bool named = false;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  // The sources of a category node, as raw values with their provider's context.
  std::vector<std::unique_ptr<Mpd_ns::TAudioID>> ids;
  // An I/O unit port: the channel object and sub-channel the node stands for.
  Bo_ns::IBlockObject* channel = nullptr;
};

// Where a chosen source goes: a control (a link field, a tree, any control that takes source
// drops) or a controller's parameter object whose "DropProperty" names the property to write.
struct TAudioDropSource {
  TAudioDropSource() = default;
  TAudioDropSource(std::nullptr_t) {}
  TAudioDropSource(QObject* object) : control(object) {}
  TAudioDropSource(Qrbobjedit::TQRBEditCtrlDragObject* object) : dragObject(object) {}
  bool IsNull() const { return !control && !dragObject; }
  bool operator==(const TAudioDropSource& other) const {
    return control == other.control && dragObject == other.dragObject;
  }
  QObject* control = nullptr;
  Qrbobjedit::TQRBEditCtrlDragObject* dragObject = nullptr;
};

// The owner of a destination that goes away: its controller, its drop source, either may be null.
struct TAudioDestinationPair {
  Qrbobjedit::TQRBEditControllerBase* controller = nullptr;
  QObject* dropSource = nullptr;
};

class TQRBAudioFrm : public QFrame, public Bo_ns::IUndoRollbackWatcher {
  Q_OBJECT

 public:
  explicit TQRBAudioFrm(QWidget* owner = nullptr);
  ~TQRBAudioFrm() override;
  TQRBAudioFrm(const TQRBAudioFrm&) = delete;
  TQRBAudioFrm& operator=(const TQRBAudioFrm&) = delete;

  // ---- what owners call
  // deviceNumber 0 keeps the current device; the destination is never null (the empty audio
  // ID for none).
  void Setup(std::uint32_t deviceNumber, TAudioDropSource dropSource, bool forceRebuild,
             Mpd_ns::IAudioID* destination);
  bool SetupFromObject(Mpd_ns::IMPObject* object, TAudioDropSource dropSource,
                       Mpd_ns::IAudioID* destination);
  void ShowPopupForm();
  QWidget* GetOwnerForm();
  // Null releases whatever is set; true when the frame let go.
  bool ReleaseDestination(const TAudioDestinationPair* pair);
  // ReleaseDestination(null), and the last selected value is forgotten.
  void ClearContext();
  void Reset();
  void Reload();
  void Refresh() { Reload(); }
  void MarkForRebuild() { rebuildPending_ = true; }
  void SetHideUnlabeled(bool value);
  bool GetHideUnlabeled() const { return hideUnlabeled_; }
  void ClearBtnClick();
  void SetDropSource(TAudioDropSource object);
  // Written directly by the owning form.
  bool AutoSelectNext = false;

  // ---- the tree's work
  void UpdateTreeContent();
  void SetRootNodeCount();
  bool ApplyFilter(VTControls::PVirtualNode root);
  bool NodeMatches(VTControls::PVirtualNode node);
  VTControls::PVirtualNode FindSourceNode(std::uint32_t value);
  bool FocusSource(std::uint32_t value);
  void SelectNextSource();
  // Ordinal, by UTF-16 code units as unsigned numbers: < 0, 0, > 0.
  static int VSTCompareNodes(const std::wstring& a, const std::wstring& b);
  // The sources of the object's providers of that type (filter 255: any mixer); the list size.
  static std::uint32_t CollectProviderIDs(Mpd_ns::ISignalProvidingObject* object,
                                          std::uint8_t providerType, TASNodeData& node,
                                          std::uint8_t filter, bool append);
  static std::uint32_t CollectContainerIDs(Bo_ns::IBOBaseVector* container,
                                           std::uint8_t providerType, TASNodeData& node,
                                           std::uint8_t filter);

  // ---- handlers
  void AssignClick();
  void CloseClick();
  void ShowAllDevsBoxClick();
  void mnuFollowDestinationClick();
  void VST_AudioFrmChange(VTControls::PVirtualNode node);
  // A double click at the point of the tree's viewport assigns the node there.
  void VST_AudioFrmDblClick(const QPoint& at);
  // Hands the source of the frame's drag object to the linked controller as a drop with
  // "DropProperty" and "AssignDirect".
  void DropOnController(Qrbobjedit::TQRBEditCtrlDragObject* source);
  // Fills the drag object with the selected source; false when nothing can be dragged.
  bool VST_AudioFrmStartDrag();
  void DoEndDrag();
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam,
                            Platform::LParam lParam);

  // ---- undo rollbacks: the nodes point into the project, which a rollback may free. The frame
  // lets go of them before, and a shown frame is built again after.
  void UndoRollbackBegins(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;
  void UndoRollbackEnded(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;

  // ---- state
  VTControls::TVTFilterableStringTree* Tree() const;
  TASNodeData* NodeData(VTControls::PVirtualNode node) const;
  Mpd_ns::IMPProject* GetProject();
  std::uint32_t GetDevice() const { return device_; }
  Mpd_ns::IAudioID* GetDestination() const { return destination_; }
  std::uint32_t GetFlags() const { return flags_; }
  bool IsRebuildPending() const { return rebuildPending_; }
  bool IsFollowDestination() const { return followDestination_; }
  std::uint32_t GetLastSelectedValue() const { return lastSelectedValue_; }
  TAudioDropSource GetDropSource() const;
  Qrbobjedit::TQRBEditControllerBase* GetController() const { return controller_; }
  const std::wstring& GetDropProperty() const { return dropProperty_; }
  Qrbobjedit::TQRBEditCtrlDragObject* GetDragObject();
  // The caption the frame gives its parent: "Audio - " and the device's name.
  QString GetCaption() const { return caption_; }
  // How many times the content was built from the root.
  int GetRebuildCount() const { return rebuildCount_; }

 private:
  void InitFlags() { flags_ = 2; }
  void InitNode(VTControls::PVirtualNode parent, VTControls::PVirtualNode node);
  void InitChildren(VTControls::PVirtualNode node);
  std::uint32_t CountChildren(TASNodeData& data);
  // Every node of the tree initialised with its children.
  void InitAll();
  bool IsAssignable(VTControls::PVirtualNode node) const;
  Mpd_ns::IBaseDevice* CurrentDevice();
  void UpdateAssignEnabled();

  TAudioSourceTree* tree_ = nullptr;
  QWidget* showAllPanel_ = nullptr;
  QCheckBox* showAllDevsBox_ = nullptr;
  QWidget* panelButtons_ = nullptr;
  QPushButton* assign_ = nullptr;
  QPushButton* close_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* mnuFollowDestination_ = nullptr;

  Mpd_ns::IMPProject* project_ = nullptr;
  QPointer<QObject> dropSource_;
  bool followDestination_ = true;
  bool hideUnlabeled_ = false;
  std::uint32_t device_ = 0;
  Mpd_ns::IAudioID* destination_ = nullptr;
  std::uint32_t flags_ = 0;
  bool updating_ = false;
  bool rebuildPending_ = true;
  Qrbobjedit::TQRBEditControllerBase* controller_ = nullptr;
  std::wstring dropProperty_;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlDragObject> dragObject_;
  std::uint32_t lastSelectedValue_ = 0;
  // The destination a controller's action re-targets the frame with; it is the frame's own.
  std::unique_ptr<Mpd_ns::TAudioID> retarget_;
  std::unique_ptr<Qrbapp::MessageWindow> window_;
  bool reloadPosted_ = false;
  QString caption_;
  int rebuildCount_ = 0;
};

}  // namespace QRBSourceFrames
