#pragma once
// TClipBoardFrm: the project clipboard below the project tree, the logic, audio and pot IDs the
// user keeps at hand. Its menu removes the selected entries or all as one undo step, and shows an
// entry's source in the object navigator (message 1078 to the application window).
#include <memory>

#include "Mixplan/BaseFrame.h"

class QMenu;
class QTreeWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IMPProject;
class TClipboard;
}  // namespace Mpd_ns

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbobjedit {
class TEditControllerClipboardMPData;
}

namespace Mixplan {

class TClipBoardFrm : public TBaseFrame {
  Q_OBJECT

 public:
  // The entry's list (0 logic, 1 audio, 2 pot) and its index there, on column 0.
  static constexpr int kRoleKind = 0x0100 + 1;
  static constexpr int kRoleIndex = 0x0100 + 2;

  explicit TClipBoardFrm(QWidget* owner);
  ~TClipBoardFrm() override;

  // With a project the list shows its clipboard; without one it is empty and off.
  void SetProject(Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* GetProject() const { return project_; }
  // Reads the clipboard again.
  void Refresh();

  QTreeWidget* Tree() const { return tree_; }
  // The clipboard contents controller the list and the menu work through.
  Qrbobjedit::TEditControllerClipboardMPData* Controller() const { return controller_.get(); }
  QMenu* ClipBoardMenu() const { return menu_; }
  // The object that provides the first selected entry's signal, or null.
  Bo_ns::IBlockObject* SelectedSource();
  void ShowInNavigator();
  void RemoveSelected();
  void RemoveAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Mpd_ns::TClipboard* Clipboard() const;
  // The controller's selection becomes the tree's.
  void SelectInController();

  QTreeWidget* tree_ = nullptr;
  QMenu* menu_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::unique_ptr<Qrbobjedit::TEditControllerClipboardMPData> controller_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
};

}  // namespace Mixplan
