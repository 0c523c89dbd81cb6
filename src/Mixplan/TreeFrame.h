#pragma once
// TTreeFrm: the project tree at the left of the main window. Its view VST_ProjectNav shows the
// project as one root node with its general data, global data and devices below it; the rows
// and their texts come from the project tree controller, read when the view asks for them. The
// frame binds its menus and buttons to the controller's device actions, asks before a removal,
// shows a busy text while long actions run and reports a selection to the main window.
#include <QAbstractItemModel>
#include <QTreeView>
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

namespace Mixplan {

using ProjectNavController = Qrbobjedit::TCtrlMPProjectTree;

// The controller's lists as an item model: each index refers to a list entry of the
// controller, and texts and images are asked of the controller when the view paints a row.
class TProjectNavModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TProjectNavModel(QObject* parent = nullptr);

  // Reads the rows again from the controller's lists; without controller the tree is empty.
  void Rebuild(Qrbobjedit::TQRBEditControllerBase* controller, Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* Project() const { return project_; }
  // Where the row of the object stands, invalid when it has none.
  QModelIndex IndexOf(Mpd_ns::IMPObject* object) const;
  QModelIndex IndexOfElement(Bo_ns::IQRBEditObject* element) const;
  int RebuildCount() const { return rebuilds_; }
  // The rows of the controller's flat indices are drawn again.
  void RowsChanged(const Qrbobjedit::TECIndexSet& flatIndices);
  // How many rows were told to draw again since the last rebuild.
  int ChangedRowCount() const { return changedRows_; }
  Mpd_ns::IMPObject* ObjectOf(const QModelIndex& index) const;
  Bo_ns::IQRBEditObject* ElementOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  Bo_ns::TObjectsList* ChildrenOf(const QModelIndex& parent) const;
  QModelIndex IndexOfEntry(Bo_ns::TListObject* entry) const;

  Qrbobjedit::TQRBEditControllerBase* controller_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::vector<Bo_ns::TListObject*> byFlatIndex_;
  int rebuilds_ = 0;
  int changedRows_ = 0;
};

// The view of the project tree: a click goes to the controller, which decides what is
// selected, and the view shows the controller's selection again afterwards.
class TProjectNavView : public QTreeView {
  Q_OBJECT

 public:
  explicit TProjectNavView(QWidget* parent);
  // Whether Ctrl was held by the press being handled.
  bool ControlHeld() const { return controlHeld_; }
  void SetRowHandled() { rowHandled_ = true; }

  std::function<void(const QModelIndex&, bool control)> OnClickRow;
  std::function<void()> OnSyncSelection;
  std::function<void(const QPoint& global)> OnPopup;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool controlHeld_ = false;
  bool rowHandled_ = false;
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
  QTreeView* Tree() const { return tree_; }
  TProjectNavModel* Model() const { return model_; }
  ProjectNavController* Controller() const { return controller_; }
  QMenu* PopupMenuTree() const { return popupMenuTree_; }
  QMenu* PopupMenuAdd() const { return popupMenuAdd_; }
  // The rows and the current row follow the controller (its visualizer calls these).
  void RebuildRows();
  void ShowControllerSelection();
  // A row chosen in the view: alone, or with Ctrl added to (or taken from) the selection where
  // the controller selects several elements.
  void ClickRow(const QModelIndex& index, bool control);
  // Runs one of the controller's actions as its menu entry does.
  bool RunTreeAction(std::uint32_t actionID);
  // Opens PopupMenuAdd below AddBtn.
  void AddObjectExecute();
  // The menus' and buttons' enabled states from the controller.
  void UpdateActionStates();

  // Whether the action may run (the questions asked before it).
  bool BeforeTreeAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void AfterTreeAction(Qrbobjedit::TQRBEditControllerBase* controller,
                       Qrbobjedit::TQRBEditCtrlDragObject* parameters, std::uint32_t kind,
                       std::uint32_t actionID);

  // Called with the object selected in the tree (the main window's message 1134).
  std::function<void(Mpd_ns::IMPObject*)> OnSelect;

 private:
  void BuildMenus();
  void EndBusy(std::uint32_t actionID);

  TProjectNavView* tree_;
  TProjectNavModel* model_;
  QPushButton* addBtn_ = nullptr;
  QPushButton* removeBtn_ = nullptr;
  QMenu* popupMenuTree_ = nullptr;
  QMenu* popupMenuAdd_ = nullptr;
  // The busy texts by action ID.
  std::map<std::uint32_t, std::wstring> busyTexts_;
  std::uint32_t busyAction_ = 0;
  ProjectNavController* controller_ = nullptr;
  bool followingController_ = false;
};

}  // namespace Mixplan
