#pragma once
// TValidationForm: the "Test coverage" window of the Expert Tools menu. It hosts the coverage
// controller over the active project: which configurations of key functions, TFT elements and
// model classes the project holds. "Refresh" takes a new snapshot; the check button lists the
// properties and values below each configuration from the next refresh on.
#include <QIcon>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bo_ns {
class IQRBEditObject;
}

namespace Mpd_ns {
class IMPProject;
class TQRBECContainerMP5;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TEditControllerValidation;
}

namespace Mixplan {

class TValidationForm : public QWidget {
  Q_OBJECT

 public:
  explicit TValidationForm(QWidget* owner);
  ~TValidationForm() override;

  // The project whose snapshot "Refresh" takes; null empties the tree.
  void SetProject(Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* GetProject() const { return project_; }
  void RefreshClick();
  void ToolButton2Click();

  QTreeWidget* Tree() const { return tree_; }
  QToolButton* RefreshButton() const { return refresh_; }
  QToolButton* DetailsButton() const { return details_; }
  Qrbobjedit::TEditControllerValidation* Controller() const { return controller_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormShow();
  void FormHide();
  void FormActivate();
  // Empties the tree widget, remembering which rows were open.
  void ClearTree();
  // The tree widget shows the controller's element lists.
  void Rebuild();
  void AddRows(QTreeWidgetItem* parentItem, Bo_ns::IQRBEditObject* parent);

  QIcon images_[4];
  // The rows open before a refresh, by their path of keys.
  QSet<QString> expanded_;
  QTreeWidget* tree_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QToolButton* details_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::unique_ptr<Mpd_ns::TQRBECContainerMP5> container_;
  std::unique_ptr<Qrbobjedit::TEditControllerValidation> controller_;
};

}  // namespace Mixplan
