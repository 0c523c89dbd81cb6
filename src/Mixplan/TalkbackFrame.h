#pragma once
// TTalkbackFrm: the frame of the project's talkback system. Its grid shows the talkback matrix
// through the talkback controller: the members as rows (sources) and columns (destinations), each
// data cell with its connection state and, for a connection, the "Prio" and "List" boxes, all
// clicked directly. The buttons add and remove members and set the list entries of the selected
// member's row.
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QPushButton;

namespace Bo_ns {
class IBlockObject;
}

namespace Qrb_ctrls {
class TECActionBinder;
class TQRBGrid;
}  // namespace Qrb_ctrls

namespace Qrbobjedit {
class TEditControllerTalkback;
}

namespace Mixplan {

class TTalkbackStateImages;

// Makes "TTalkbackFrm" the frame class of the talkback system's row. The program's frame table
// does not enter it: the row shows the system's property editors.
void RegisterTalkbackFrame();

class TTalkbackFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TTalkbackFrm(QWidget* owner);
  ~TTalkbackFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override { return L"Talkback"; }
  void InitFrame() override;

  Qrb_ctrls::TQRBGrid* Grid() const { return grid_; }
  Qrbobjedit::TEditControllerTalkback* Controller() const { return controller_; }
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }
  void UpdateActions();

 private:
  void ShowMatrix(Bo_ns::IBlockObject* matrix);

  Qrb_ctrls::TQRBGrid* grid_ = nullptr;
  Qrbobjedit::TEditControllerTalkback* controller_ = nullptr;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  std::unique_ptr<TTalkbackStateImages> images_;
  std::vector<QPushButton*> buttons_;
  Bo_ns::IBlockObject* lastMatrix_ = nullptr;
};

}  // namespace Mixplan
