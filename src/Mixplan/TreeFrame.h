#pragma once
// TTreeFrm: the project tree at the left of the main window. Its view VST_ProjectNav shows the
// project's devices with their I/O units over a model of its own; a unit renamed in place is
// one step of the project's undo history, and a selection is reported to the main window.
#include <QAbstractItemModel>
#include <QWidget>
#include <functional>
#include <vector>

class QTreeView;

namespace Mpd_ns {
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan {

// The devices of a project and their units, read once per rebuild.
class TProjectNavModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TProjectNavModel(QObject* parent = nullptr);

  // Reads the project's devices and units again; null empties the tree.
  void SetProject(Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* Project() const { return project_; }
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
};

class TTreeFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TTreeFrm(QWidget* owner);

  // Before (true) and after (false) the project in memory is replaced.
  void ProjectChange(bool before);
  // Re-reads the active project (after an undo changed the objects).
  void Refresh();
  void EnableFrame();
  Mpd_ns::IMPObject* GetSelectedObject() const;
  QTreeView* Tree() const { return tree_; }
  TProjectNavModel* Model() const { return model_; }

  // Called with the object selected in the tree (the main window's message 1134).
  std::function<void(Mpd_ns::IMPObject*)> OnSelect;

 private:
  QTreeView* tree_;
  TProjectNavModel* model_;
};

}  // namespace Mixplan
