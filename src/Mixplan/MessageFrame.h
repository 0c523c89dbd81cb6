#pragma once
// TMessageFrm: the Messages page of the tool dock, the project's findings (hardware fitting and
// project validation results) with a tick box each. The first column's header box shows whether
// all, some or none are ticked and ticks or clears them all; "Move to Archive" writes the
// ticked findings into the project diary and takes them off the list, as one undo step.
#include <cstdint>
#include <memory>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/ToolPageQuery.h"

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bo_ns {
class IQRBResultInfos;
}

namespace Mpd_ns {
class IMPProject;
}

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbobjedit {
class TEditControllerMessages;
}

namespace Mixplan {

class TMessageFrm : public TBaseFrame, public IToolPageCount {
  Q_OBJECT

 public:
  explicit TMessageFrm(QWidget* owner);
  ~TMessageFrm() override;

  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam,
                            Platform::LParam lParam) override;
  std::uint32_t GetToolPageCount() override;

  void SetProject(Mpd_ns::IMPProject* project);
  // Lists the findings again, keeping the ticks of those still there.
  void Refresh();
  // Ticked, mixed or clear by the ticks.
  Qt::CheckState HeaderCheckState() const { return headerState_; }
  bool HeaderClickable() const;
  // A click on the header box: ticks all when it then shows ticked or mixed, else clears all.
  void HeaderBoxClick();
  void MoveToArchive();
  bool IsActive() const { return active_; }

  QTreeWidget* Tree() const { return tree_; }
  QToolButton* MoveButton() const { return moveButton_; }
  // The message list controller the list, the ticks and "Move to Archive" work through.
  Qrbobjedit::TEditControllerMessages* Controller() const { return controller_.get(); }

 private:
  Bo_ns::IQRBResultInfos* Infos() const;
  void UpdateHeaderBox();

  QTreeWidget* tree_ = nullptr;
  QToolButton* moveButton_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
  Qt::CheckState headerState_ = Qt::Unchecked;
  bool active_ = false;
  bool filling_ = false;
  std::unique_ptr<Qrbobjedit::TEditControllerMessages> controller_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
};

}  // namespace Mixplan
