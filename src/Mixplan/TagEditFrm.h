#pragma once
// The object tags of a project. TTagEditFrm stands on the main window's "Documentation" page: it
// tags whatever the user selected in any list with the project's object groups (a tick per
// group) and edits the documentation text of a single tagged element. TTObjectTagFrm is the
// general settings' "Object Tags" page: the groups with add, remove, label and colour.
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/GlobalControlFrm.h"

class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QAction;

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mpd_ns {
class TQRBECContainerMP5;
}

namespace Qrbobjedit {
class TEditControllerObjGroups;
class TQRBEditControllerBase;
}  // namespace Qrbobjedit

namespace Mixplan {

class TTagEditFrm final : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TTagEditFrm(QWidget* owner);
  ~TTagEditFrm() override;

  // Announces the frame's own controllers; the tree keeps its own look, no layout is read.
  void AfterConstruction();
  // Withdraws and detaches the own controllers; no layout is saved.
  void BeforeDestruction();

  // Tags the controller's selection (its nearest taggable owners); true when a single element
  // is tagged. Without a controller, or while the tag controller is not in cmEdit, nothing is.
  bool ShowSelection(Qrbobjedit::TQRBEditControllerBase* controller, Bo_ns::IBlockObject* object);
  // The documentation text typed: the single tagged element's description, one undo step.
  void Memo1Change();

  Qrbobjedit::TEditControllerObjGroups* Controller() const { return controller_; }
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override;

  QGroupBox* GroupBox1 = nullptr;
  VTControls::TVTFilterableStringTree* Tree = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 private:
  // A selected tag row (an object below a group) selects its object in the project tree.
  void TagRowSelected();
  void ShowDescription(const QString& text);

  std::unique_ptr<Mpd_ns::TQRBECContainerMP5> ownContainer_;
  Qrbobjedit::TEditControllerObjGroups* controller_ = nullptr;
  bool constructed_ = false;
  bool destructing_ = false;
  bool showing_ = false;
};

class TTObjectTagFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TTObjectTagFrm(QWidget* owner);
  ~TTObjectTagFrm() override;

  void InitFrame() override;
  Qrbobjedit::TEditControllerObjGroups* Controller() const { return controller_; }
  // TagLabel and its colour follow the first selected group; Panel1 only with a group.
  void ShowGroup();

  QGroupBox* GroupBoxTags = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnRemove = nullptr;
  VTControls::TVTFilterableStringTree* VSTTags = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* mnuAdd = nullptr;
  QAction* mnuRemove = nullptr;
  QGroupBox* GroupBoxEdit = nullptr;
  QLineEdit* TagLabel = nullptr;
  QPushButton* btnColor = nullptr;
  QWidget* Panel1 = nullptr;

 private:
  Qrbobjedit::TEditControllerObjGroups* controller_ = nullptr;
};

// Registers the "Object Tags" page's list and frame class.
void RegisterObjectTagFrame();

}  // namespace Mixplan
