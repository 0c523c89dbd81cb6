#pragma once
// TFaderChannelFrm: the fader channels of a mixer. "Defined Channels" lists them with their
// number, name, source and a column whose meaning the controller chooses; "Add", "Insert" and
// "Remove" below the list and its popup menu run the controller's actions; the editor area on
// the right shows the properties of the selected channels. The list is the fader-channel list
// page registered under the frame's class; the class's other pages follow as further tabs.
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QAction;
class QGroupBox;
class QMenu;
class QWidget;

namespace Qrbobjedit {
class TEditControllerFaderChs;
}

namespace Mixplan {

// Makes "TFaderChannelFrm" the frame of the fader-channel rows, over the list pages registered
// under that name.
void RegisterFaderChannelFrame();

class TFaderChannelFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TFaderChannelFrm(QWidget* owner);
  ~TFaderChannelFrm() override;

  std::wstring GetFrameCaption() override;
  void InitFrame() override;

  Qrbobjedit::TEditControllerFaderChs* Controller() const { return channels_; }
  TPage* ChannelPage() const { return page_; }
  QMenu* PopupMenu() const { return popup_; }
  // The popup item of the object name ("mnuAdd", "mnuSortAsc", ...); null when none.
  QAction* MenuItem(const QString& name) const;
  QWidget* PanelRight() const { return panelRight_; }

 private:
  void Arrange();
  void BuildPopup();
  void EditModeChanged();
  void ColumnModeText(const std::wstring& text);

  TPage* page_ = nullptr;
  Qrbobjedit::TEditControllerFaderChs* channels_ = nullptr;
  QMenu* popup_ = nullptr;
  QWidget* panelRight_ = nullptr;
};

}  // namespace Mixplan
