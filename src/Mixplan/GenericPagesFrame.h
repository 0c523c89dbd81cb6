#pragma once
// TGenericPagesFrame: a popup frame that edits a vector of objects as tabbed pages: one tab per
// object, and below the tabs the editors of the selected tab's object (an XML GUI frame over the
// frame's own controller, of a kind its creator names, made through the controller factory).
// The creator sets the controller's context to the vector, selects a page and shows the frame
// with ShowPopup.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Mixplan/BaseFrame.h"

class QTabBar;

namespace Qrbobjedit {
class TQRBEditControllerBase;
struct TQRBEditCtrlBaseInit;
}  // namespace Qrbobjedit

namespace Mixplan {

class TXMLGUIFrm;

class TGenericPagesFrame : public TBaseFrame {
  Q_OBJECT

 public:
  TGenericPagesFrame(QWidget* owner, const std::wstring& caption, std::uint32_t controllerKind);
  ~TGenericPagesFrame() override;

  // The hosting popup window enables its OK button.
  void GetEnabledResults(std::set<int>& results) override;
  std::wstring GetPopupCaption() override { return GetFrameCaption(); }

  Qrbobjedit::TQRBEditControllerBase* GetController() const { return controller_; }
  TXMLGUIFrm* PageFrame() const { return pageFrame_; }
  // Before the tab changes the focus goes to the tab control, so that an editor that still holds
  // it writes its value into the current object first. The change is always allowed.
  void TabControlChanging(bool& allowChange);

  QWidget* PanelBase = nullptr;
  QTabBar* TabControl = nullptr;
  QWidget* PanelEdit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Release();

  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init_;
  Qrbobjedit::TQRBEditControllerBase* controller_ = nullptr;
  TXMLGUIFrm* pageFrame_ = nullptr;
};

}  // namespace Mixplan
