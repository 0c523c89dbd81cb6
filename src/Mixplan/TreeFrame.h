#pragma once
// TTreeFrm: the project tree at the left of the main window. Its view VST_ProjectNav shows the
// project's devices with their I/O units; the rows come from an edit controller in the
// application's controller container, which lists the project as a tree and rebuilds the rows
// once per outermost GUI lock. A unit renamed in place is one step of the project's undo
// history, and a selection is reported to the main window.
#include <QAbstractItemModel>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan {

// The tree's controller is the factory's plain project-object controller: the frame tells it
// how to list the project's devices and, below each, its I/O units.
using ProjectNavController = Qrbobjedit::TEditControllerMPBOBase;
// Makes the frame's kind of project tree controller out of a plain one.
void SetUpProjectNavController(ProjectNavController& controller);

// The devices of a project and their units, read from the controller's lists once per rebuild.
class TProjectNavModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TProjectNavModel(QObject* parent = nullptr);

  // Reads the rows again from the controller's lists; without controller the tree is empty.
  void Rebuild(Qrbobjedit::TQRBEditControllerBase* controller, Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* Project() const { return project_; }
  // Where the row of the object stands, invalid when it has none.
  QModelIndex IndexOf(Mpd_ns::IMPObject* object) const;
  int RebuildCount() const { return rebuilds_; }
  // The row's object was renamed elsewhere (through the controller).
  void NotifyRenamed(const QModelIndex& index) { emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole}); }
  Mpd_ns::IMPObject* ObjectOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct DeviceRow {
    Mpd_ns::IMPObject* device = nullptr;
    std::vector<Mpd_ns::IMPObject*> units;
  };
  Mpd_ns::IMPProject* project_ = nullptr;
  std::vector<DeviceRow> devices_;
  int rebuilds_ = 0;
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

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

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
  QTreeView* Tree() const { return tree_; }
  TProjectNavModel* Model() const { return model_; }
  ProjectNavController* Controller() const { return controller_; }
  // The rows and the current row follow the controller (its visualizer calls these).
  void RebuildRows();
  void ShowControllerSelection();
  // A row chosen in the view: alone, or with Ctrl added to (or taken from) the selection where
  // the controller selects several elements.
  void ClickRow(const QModelIndex& index, bool control);

  // Called with the object selected in the tree (the main window's message 1134).
  std::function<void(Mpd_ns::IMPObject*)> OnSelect;

 private:
  TProjectNavView* tree_;
  TProjectNavModel* model_;
  // Made by the application's controller factory and handed back to it.
  ProjectNavController* controller_ = nullptr;
  bool followingController_ = false;
};

}  // namespace Mixplan
