#pragma once
// TQRBLogicFrame: the logic source browser. It shows the logic signals of one device (or of all
// devices) as a tree that its background builder lays out and filters against the destination
// logic ID, offers the flank type where the destination takes one, and hands the chosen source
// to its drop source: a logic link field or another control that takes source drops. The user
// picks by Assign, by double click or by dragging a source out of the tree.
#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/VTControls/VTNodeModel.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Platform/Dispatcher.h"
#include "QRBData/UndoRollbackWatch.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class TQRBAsynchServiceBase;

namespace Qrbapp {
class MessageWindow;
}
namespace Qrbobjedit {
class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit
namespace Mpd_ns {
class IMPObject;
}
namespace VTControls {
class TVTFilterableStringTree;
}

namespace QRBLogicFrame {

class TLogicSourceTree;

// How far, in pixels along either axis, the mouse moves with the button held before a drag of
// a source begins.
inline constexpr int kLogicDragDistance = 5;

// Where a chosen source goes: a control (a link field or any control that takes source drops)
// or a controller's parameter object whose "DropProperty" names the property to write.
struct TLogicDropSource {
  TLogicDropSource() = default;
  TLogicDropSource(std::nullptr_t) {}
  TLogicDropSource(QObject* object) : control(object) {}
  TLogicDropSource(Qrbobjedit::TQRBEditCtrlDragObject* object) : dragObject(object) {}
  QObject* control = nullptr;
  Qrbobjedit::TQRBEditCtrlDragObject* dragObject = nullptr;
};

struct TLogicDestinationPair {
  Qrbobjedit::TQRBEditControllerBase* controller = nullptr;
  QObject* dropSource = nullptr;
};

class TQRBLogicFrame : public QFrame, public ILogicTreeHost, public Bo_ns::IUndoRollbackWatcher {
  Q_OBJECT

 public:
  explicit TQRBLogicFrame(QWidget* owner = nullptr);
  ~TQRBLogicFrame() override;
  TQRBLogicFrame(const TQRBLogicFrame&) = delete;
  TQRBLogicFrame& operator=(const TQRBLogicFrame&) = delete;

  // ---- what owners call
  // The destination null stands for the shared empty logic ID.
  void Setup(std::uint32_t deviceNumber, TLogicDropSource dropSource, bool force,
             Mpd_ns::ILogicID* destination);
  bool SetupFromObject(Mpd_ns::IMPObject* object, TLogicDropSource dropSource,
                       Mpd_ns::ILogicID* destination);
  void ShowPopupForm();
  bool ReleaseDestination(const TLogicDestinationPair* pair);
  // ReleaseDestination(null) and the build stopped.
  void ClearContext();
  void Reset();
  void Reload();
  void Refresh();
  void SetHideUnlabeled(bool value);
  std::uint8_t GetFlankType() const;
  void SetFlankType(std::uint8_t type);
  VTControls::PVirtualNode FindSourceNode(std::uint32_t value);
  bool FocusSource(std::uint32_t value);
  TLSNodeData* GetSelectedSource();
  const TLogicTreeData& GetTreeData() const override { return treeData_; }
  Mpd_ns::IMPProject* GetDevices();
  void SetDropSource(TLogicDropSource source);
  void SetSelectID(const std::uint32_t* value);
  void RestartBuild();
  void StopBuild();
  void SelectNextSource();
  Qrbobjedit::TQRBEditCtrlDragObject* GetDragObject();
  QWidget* GetOwnerForm();
  bool IsOwnerFormVisible();
  // Written directly by the owning form.
  bool AutoSelectNext = false;

  // ---- handlers
  void AssignClick();
  // The chosen source goes to the controller that opened the window, as a drop that names
  // the logic ID the window was opened for.
  void DropOnController(Qrbobjedit::TQRBEditCtrlDragObject* source);
  void CloseClick();
  void ShowAllDevsBoxClick();
  void mnuFollowDestinationClick();
  void VST_LogicFrmChange(VTControls::PVirtualNode node);
  void VST_LogicFrmDblClick(const QPoint& at);
  bool VST_LogicFrmStartDrag();
  // The mouse moved by the offset from where the button went down: with the left button held a
  // drag of the selected source begins after kLogicDragDistance pixels. True when the move
  // ended the wait for a drag (a drag ran, or the selection offers none).
  bool VST_LogicFrmMouseMove(Qt::MouseButtons buttons, const QPoint& moved);
  static int VSTCompareNodes(const std::wstring& a, const std::wstring& b);
  void DoEndDrag() override;
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam,
                            Platform::LParam lParam);

  // ---- the builder's main-thread steps
  void BeginBuild() override;
  void PublishTree(std::unique_ptr<TLSNode> root) override;
  void EndBuild(const TLogicTreeData& copy) override;
  void CancelBuild() override;

  // ---- undo rollbacks: the destination and the nodes point into the project, which a
  // rollback may free. The frame lets go of them before and builds again after, when shown.
  void UndoRollbackBegins(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;
  void UndoRollbackEnded(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;

  // ---- state
  VTControls::TVTFilterableStringTree* Tree() const;
  TLSNodeData* NodeData(VTControls::PVirtualNode node) const;
  TQRBLogicTreeBuilder* Builder() const { return builder_.get(); }
  std::uint32_t GetDevice() const { return treeData_.deviceID; }
  Mpd_ns::ILogicID* GetDestination() const { return treeData_.destination; }
  std::uint32_t GetFlags() const { return treeData_.flags; }
  bool IsRebuildPending() const { return treeData_.rebuild; }
  bool IsFollowDestination() const { return followDestination_; }
  Qrbobjedit::TQRBEditControllerBase* GetController() const { return controller_; }
  QObject* GetDropSource() const { return dropSource_.data(); }
  // Whether a build was started and has not ended or been cancelled.
  bool IsBuilding() const { return building_; }
  // How many drags of a source began.
  int GetDragCount() const { return dragCount_; }
  // How many builds laid the tree out anew.
  int GetRebuildCount() const { return rebuildCount_; }
  QString GetCaption() const { return caption_; }

 private:
  void InitFlags();
  bool IsAssignable(VTControls::PVirtualNode node) const;
  void SetCaption(const QString& text);
  void AddNodes(VTControls::PVirtualNode parent, TLSNode& from);

  TLogicSourceTree* tree_ = nullptr;
  QWidget* panelFlankType_ = nullptr;
  QGroupBox* groupBoxFlank_ = nullptr;
  QRadioButton* flankButtons_[4] = {};
  QWidget* showAllDevsPanel_ = nullptr;
  QCheckBox* showAllDevsBox_ = nullptr;
  QWidget* panelButtons_ = nullptr;
  QPushButton* assign_ = nullptr;
  QPushButton* close_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* mnuFollowDestination_ = nullptr;

  std::unique_ptr<Qrbobjedit::TQRBEditCtrlDragObject> dragObject_;
  TLogicTreeData treeData_;
  // Made with the first build.
  std::unique_ptr<TQRBAsynchServiceBase> service_;
  TQRBAsyncTaskPtr<TQRBLogicTreeBuilder> builder_;
  QPointer<QObject> dropSource_;
  bool followDestination_ = true;
  Qrbobjedit::TQRBEditControllerBase* controller_ = nullptr;
  std::wstring dropProperty_;
  bool updating_ = false;
  bool building_ = false;
  int rebuildCount_ = 0;
  int dragCount_ = 0;
  QString caption_;
  // A controller's report re-targets the frame with the object's own logic ID, or this one.
  std::unique_ptr<Qrbapp::MessageWindow> window_;
};

}  // namespace QRBLogicFrame
