#pragma once
// TQRBPortsFrm: the frame of the "Select link source" dialog. Its tree, driven by the device
// link ports controller, lists devices, their linkable units and the units' ports; the frame
// switches it between choosing a source output and a destination input, offers the link
// direction for the destination, and ends the dialog with Select (or a double click on a port)
// or Cancel.
#include <QFrame>
#include <cstdint>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Mpd_ns {
class IAudioID;
}
namespace Mp_ctrls {
struct TPortNodeData;
}
namespace Qrbobjedit {
class IQRBEC_Container;
class TEditControllerDeviceLinkPortsTree;
class TMPCtrlFactory;
struct TQRBEditCtrlBaseInit;
}  // namespace Qrbobjedit
namespace VTControls {
class TVTFilterableStringTree;
}

namespace QRBSourceFrames {

struct TQRBPortsFrmData {
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init;
  std::int32_t linkKind = 98;
  std::uint32_t kind = 0;
  Qrbobjedit::TEditControllerDeviceLinkPortsTree* controller = nullptr;
};

class TQRBPortsFrm : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kDefaultWidth = 242;
  static constexpr int kDefaultHeight = 562;
  static constexpr int kMinimumHeight = 300;

  TQRBPortsFrm(QWidget* owner, Qrbobjedit::TMPCtrlFactory* factory);
  ~TQRBPortsFrm() override;
  TQRBPortsFrm(const TQRBPortsFrm&) = delete;
  TQRBPortsFrm& operator=(const TQRBPortsFrm&) = delete;

  // Kind 2 chooses a source output, 4 a destination input, 0 resets the frame.
  void Setup(std::uint32_t kind, std::uint32_t excludedDevice, std::int32_t linkKind,
             Mpd_ns::IAudioID* chosen, bool force);
  void SetOptionsVisible(bool value);
  // The selected port; null when the selection is no port node.
  const Mp_ctrls::TPortNodeData* GetSelectedPort() const;
  bool IsBidirectional() const;
  void SetLinkDirection(int index);
  Qrbobjedit::IQRBEC_Container* GetContainer() const { return container_; }
  Qrbobjedit::TEditControllerDeviceLinkPortsTree* Controller() const { return data_->controller; }
  VTControls::TVTFilterableStringTree* Tree() const { return tree_; }
  QPushButton* SelectButton() const { return select_; }
  QGroupBox* LinkDirectionBox() const { return linkDirection_; }
  QWidget* PanelOptions() const { return panelOptions_; }

  // The dialog's result: 1 chosen, 2 cancelled, 0 open.
  int GetModalResult() const { return modalResult_; }
  void SetModalResult(int result);

  // ---- handlers
  void UpdateButtons();
  void SelectClick();
  void CancelClick();
  void VSTDblClick();

 private:
  Qrbobjedit::TMPCtrlFactory* factory_ = nullptr;
  Qrbobjedit::IQRBEC_Container* container_ = nullptr;
  std::unique_ptr<TQRBPortsFrmData> data_;
  VTControls::TVTFilterableStringTree* tree_ = nullptr;
  QWidget* panelOptions_ = nullptr;
  QGroupBox* linkDirection_ = nullptr;
  QRadioButton* directions_[2] = {};
  QWidget* panelButtons_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int modalResult_ = 0;
};

}  // namespace QRBSourceFrames
