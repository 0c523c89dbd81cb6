#pragma once
// TPortOptionsFrm: one port of a hardware unit: its name, the compatible ports of other units
// with the buttons that connect and disconnect it, and up to two check boxes whose meaning the
// hardware database gives per interface. The panels shown are the interface's "PortOptions"
// (else the database's "DefaultPortOptions"); its connect controller follows a master, the
// I/O configuration frame's browser.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace Bo_ns {
class IQRBEditObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {
class IIOUnit;
class IMPObject;
}  // namespace Mpd_ns

namespace Hwinfo_ns {
class IHWInterface;
}

namespace Qrbobjedit {
class TQRBEditCtrlOUnitConnect;
}

namespace Unitslink_ns {
class TQRBUnitDragCtrlObj;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TPortOptionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TPortOptionsFrm(QWidget* owner);
  ~TPortOptionsFrm() override;

  void SetConnectMode(std::int32_t mode);
  std::int32_t GetConnectMode() const { return connectMode_; }
  // Shows the port of the owner's unit with the key's unit number; the same port again only
  // when forced.
  void ShowPort(Mpd_ns::IMPObject* owner, bool force, const Mpd_ns::TBUnitItemIdent& key);
  // The refresh after the connect controller's context or port changed.
  void Refresh();
  // The buttons follow the selection of the compatible ports.
  void UpdateButtons();
  // Connect, connect to another or disconnect, by what the element is; true when the
  // connection changed.
  bool ConnectElement(Bo_ns::IQRBEditObject* element);
  // The operation (5 connect, 11 reconnect, 7 disconnect) and action of an element.
  void ClassifyElement(Bo_ns::IQRBEditObject* element, std::int32_t& operation, std::uint32_t& actionID);
  std::vector<std::wstring> ShownPanelNames() const { return shown_; }
  Qrbobjedit::TQRBEditCtrlOUnitConnect* GetController() const { return connect_; }
  Mpd_ns::IIOUnit* GetShownUnit() const;

  void InitFrame() override;
  void PanelShown(QWidget* panel) override;

  // ---- controls, by their component names
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* EditName = nullptr;
  QToolButton* sbtnCon = nullptr;
  QToolButton* sbtnDCon = nullptr;
  VTControls::TVTFilterableStringTree* VSTCmpIdts = nullptr;
  QLabel* TxtConPort = nullptr;
  // Under the port's name: the port it is connected to now.
  QLabel* LblConnected = nullptr;
  QCheckBox* PO_CB1 = nullptr;
  QCheckBox* PO_CB2 = nullptr;
  QLabel* CB1Dbg1 = nullptr;
  QLabel* CB1Dbg2 = nullptr;
  QLabel* CB2Dbg1 = nullptr;
  QLabel* CB2Dbg2 = nullptr;

 public slots:
  void sbtnConClick();
  void sbtnDConClick();
  void PO_CB1Click(QCheckBox* sender);
  void EditNameExit();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* MakePanel(const QString& name, int height);
  void FillCheckBox(QCheckBox* box, QLabel* enabledLabel, QLabel* checkedLabel, const wchar_t* keyword);
  Hwinfo_ns::IHWInterface* ShownInterface() const;
  void LayoutPanels();
  void ShowConnected();
  bool eventFilter(QObject* watched, QEvent* event) override;

  Qrbobjedit::TQRBEditCtrlOUnitConnect* connect_ = nullptr;
  std::unique_ptr<Unitslink_ns::TQRBUnitDragCtrlObj> drag_;
  Mpd_ns::IMPObject* owner_ = nullptr;
  Mpd_ns::TBUnitItemIdent key_;
  bool shownOnce_ = false;
  std::int32_t connectedIndex_ = -1;
  std::int32_t connectMode_ = -1;
  // The boxes whose click handler is installed.
  bool cb1Active_ = false;
  bool cb2Active_ = false;
  std::vector<std::wstring> shown_;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace Mixplan
