#pragma once
// TWizMPChAssignFrm: the wizard's "Channel Assigment" page. The defined fader channels of the
// wizard device beside its faders, one fader layer per tab: a selected channel goes onto the
// selected fader with the assign button (or a double click, or a drop), and a fader's channel
// goes back with the unassign button (or a drop on the channel list). The page edits through its
// own two channel assignment controllers; it takes no wizard controller from its host.
#include <cstdint>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Mixplan/BaseFrame.h"

class QGroupBox;
class QLabel;
class QSplitter;
class QTabBar;
class QToolButton;

namespace Mpd_ns {
class IBaseDevice;
}

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbobjedit {
class TEditControllerChAssFader;
class TEditControllerChAssFCh;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TWizMPChAssignFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TWizMPChAssignFrm(QWidget* owner);
  ~TWizMPChAssignFrm() override;

  // Takes the device from the channel list's context, the "AutoSelectNext" setting, the caption,
  // and builds the layer tabs again; the tab chosen stays while it still exists.
  void InitFrame() override;
  void ExitFrame() override {}
  void SelectObject(Bo_ns::IBlockObject*) override {}

  // The chosen tab's index goes to the fader list as its layer.
  void LayerTabsChange();

  // The layer tabs a device shows: the smaller of its two layer limits, raised to the layers its
  // faders use.
  static std::uint32_t LayerCountOf(Mpd_ns::IBaseDevice* device);

  Qrbobjedit::TEditControllerChAssFCh* ChannelController() const { return channels_.get(); }
  Qrbobjedit::TEditControllerChAssFader* FaderController() const { return faders_.get(); }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::uint32_t GetLayerTabCount() const { return layerTabCount_; }
  Qrb_ctrls::TECActionBinder* Binder() const { return binder_.get(); }

  // ---- controls, by their component names
  QTabBar* LayerTabs = nullptr;
  QWidget* PanelAssignment = nullptr;
  QGroupBox* GroupBoxAssignment = nullptr;
  QWidget* PanelFaders = nullptr;
  QSplitter* Splitter3 = nullptr;
  QWidget* PanelChannels = nullptr;
  QLabel* Label4 = nullptr;
  VTControls::TVTFilterableStringTree* FadersList = nullptr;
  QWidget* PanelBtns = nullptr;
  QToolButton* ChAssignBtn = nullptr;
  QToolButton* ChUnassignBtn = nullptr;
  QLabel* Label5 = nullptr;
  VTControls::TVTFilterableStringTree* ChannelsList = nullptr;

 private:
  // The channel controller's selection handed to the fader controller.
  void ChannelsMultiSelect();
  // The partner steps the channel list runs on the fader list.
  void AssignChannel();
  void UnassignChannel();
  // After an assignment the next channel is chosen; after either the channel list is redrawn.
  void FaderActionState(std::uint32_t actionID, std::uint32_t state);

  Qrbobjedit::TQRBEditCtrlBaseInit channelsInit_;
  Qrbobjedit::TQRBEditCtrlBaseInit fadersInit_;
  std::unique_ptr<Qrbobjedit::TEditControllerChAssFCh> channels_;
  std::unique_ptr<Qrbobjedit::TEditControllerChAssFader> faders_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::uint32_t layerTabCount_ = 0;
};

}  // namespace Mixplan
