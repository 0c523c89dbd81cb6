#pragma once
// TControlLinkFrm: the control links of a device's logic to remote devices. The list of links on
// the left; on the right the selected link's properties above the list of its trigger conditions
// with the properties of the selected condition. The two lists are the list pages registered
// under the frame's class, the conditions following the link list when one link is selected.
#include <memory>
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QWidget;

namespace Mpd_ns {
class ILogic;
}

namespace Mixplan {

// Makes "TControlLinkFrm" the frame of its row, over the list pages registered under that name.
void RegisterControlLinkFrame();

class TControlLinkFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TControlLinkFrm(QWidget* owner);
  ~TControlLinkFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override;

  TPage* LinkPage();
  TPage* ConditionPage();
  // The device logic of the listed links, while it is still there; null otherwise.
  Mpd_ns::ILogic* Logic();
  // The editors of the selected link and of the selected condition.
  Qrbobjedit::TQRBEditorContainer* LinkEditors() { return linkEditors_.get(); }
  Qrbobjedit::TQRBEditorContainer* ConditionEditors() { return conditionEditors_.get(); }

 private:
  void Arrange();

  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> linkEditors_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> conditionEditors_;
};

}  // namespace Mixplan
