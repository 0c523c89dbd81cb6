#pragma once
// TTreeFrm: the project tree at the left of the main window. Its view VST_ProjectNav shows the
// project as one root node with its general data, global data and devices below it; the rows
// and their texts come from the project tree controller, read when the view asks for them. The
// frame binds its menus and buttons to the controller's device actions, asks before a removal,
// shows a busy text while long actions run and reports a selection to the main window.
#include <QModelIndex>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QRBMPLogic/CtrlMPProjectTree.h"

class QMenu;
class QPushButton;

namespace Mpd_ns {
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TVSTVisualizer;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}  // namespace VTControls

namespace Mixplan {

using ProjectNavController = Qrbobjedit::TCtrlMPProjectTree;
class TCloneStartFrm;
class TTreeFrm;

// The project tree as its rows stand: indices of the tree's own nodes, each node showing the
// list entry its visualizer fetched from the controller.
class TProjectNavModel {
 public:
  explicit TProjectNavModel(TTreeFrm* frame) : frame_(frame) {}

  // Where the row of the object stands, invalid when it has none.
  QModelIndex IndexOf(Mpd_ns::IMPObject* object) const;
  QModelIndex IndexOfElement(Bo_ns::IQRBEditObject* element) const;
  // Refills of the tree (outermost view updates).
  int RebuildCount() const;
  // Rows drawn again since the frame was made.
  int ChangedRowCount() const;
  Mpd_ns::IMPObject* ObjectOf(const QModelIndex& index) const;
  Bo_ns::IQRBEditObject* ElementOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const;
  int rowCount(const QModelIndex& parent = {}) const;
  QVariant data(const QModelIndex& index, int role) const;

 private:
  TTreeFrm* frame_;
};

class TTreeFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TTreeFrm(QWidget* owner);
  ~TTreeFrm() override;

  // Before (true) and after (false) the project in memory is replaced.
  void ProjectChange(bool before);
  // Re-reads the active project (after an undo changed the objects).
  void Refresh();
  void EnableFrame();
  Mpd_ns::IMPObject* GetSelectedObject() const;
  // The controller's selection becomes exactly the object when the tree lists it.
  void SelectTreeObject(Bo_ns::IBlockObject* object);
  QTreeView* Tree() const;
  VTControls::TVTFilterableStringTree* NavTree() const { return tree_; }
  TProjectNavModel* Model() const { return model_.get(); }
  // The tree's visualizer, null once the controller let go of it.
  Qrbobjedit::TVSTVisualizer* Visualizer() const;
  ProjectNavController* Controller() const { return controller_; }
  QMenu* PopupMenuTree() const { return popupMenuTree_; }
  QMenu* PopupMenuAdd() const { return popupMenuAdd_; }
  // Runs one of the controller's actions as its menu entry does.
  bool RunTreeAction(std::uint32_t actionID);
  // Opens PopupMenuAdd below AddBtn.
  void AddObjectExecute();
  // The menus' and buttons' enabled states from the controller.
  void UpdateActionStates();

  // Whether the action may run (the questions asked before it).
  bool BeforeTreeAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  // Shows the dialog that asks for the clones' number and draft; true on "Continue".
  bool AskCloneStart();
  // The dialog of the running clone action.
  TCloneStartFrm* CloneStart() const { return cloneStart_.get(); }
  void AfterTreeAction(Qrbobjedit::TQRBEditControllerBase* controller,
                       Qrbobjedit::TQRBEditCtrlDragObject* parameters, std::uint32_t kind,
                       std::uint32_t actionID);

  // Called with the object selected in the tree (the main window's message 1134).
  std::function<void(Mpd_ns::IMPObject*)> OnSelect;

 private:
  void BuildMenus();
  void EndBusy(std::uint32_t actionID);
  void ViewFilled();
  void ReportSelection();

  VTControls::TVTFilterableStringTree* tree_;
  std::unique_ptr<TProjectNavModel> model_;
  QPushButton* addBtn_ = nullptr;
  QPushButton* removeBtn_ = nullptr;
  QMenu* popupMenuTree_ = nullptr;
  QMenu* popupMenuAdd_ = nullptr;
  // The busy texts by action ID.
  std::map<std::uint32_t, std::wstring> busyTexts_;
  std::uint32_t busyAction_ = 0;
  std::unique_ptr<TCloneStartFrm> cloneStart_;
  ProjectNavController* controller_ = nullptr;
  // Whether the project's node was opened for the project shown.
  bool rootOpened_ = false;
};

}  // namespace Mixplan
