#pragma once
// TUnitOptionsFrm: the options of the unit an I/O-unit controller shows, in the panels the
// unit's part lists ("UnitOptions"): its type and description, name, mounting location, power
// figures, operation mode, digital and analog level, headroom and a change of type. It has no
// controller of its own: it follows the one its host hands it, as a slave.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Mpd_ns {
class IIOUnit;
}

namespace Qrbobjedit {
class TEditControllerPropMan;
class TQRBEditControllerBase;
class TQRBEditCtrlOUnitBase;
class TQRBEdSlaveVclAdapter;
}  // namespace Qrbobjedit

namespace Mixplan {

class TPropertyFrm;
class TXMLGUIFrm;

// The power figures of a unit in milliwatts: supply capacity, own consumption, remaining supply.
struct TUnitPowerBudget {
  std::int32_t capacity = 0;
  std::int32_t consumption = 0;
  std::int32_t remaining = 0;
};

// What a unit that knows its power figures answers; a unit without it cannot give them.
class IIOUnitPowerBudget {
 public:
  virtual bool GetPowerBudget(TUnitPowerBudget& budget) = 0;

 protected:
  ~IIOUnitPowerBudget() = default;
};

class TUnitOptionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TUnitOptionsFrm(QWidget* owner);
  ~TUnitOptionsFrm() override;

  void SetController(Qrbobjedit::TQRBEditCtrlOUnitBase* controller);
  Qrbobjedit::TQRBEditCtrlOUnitBase* GetController() const { return controller_; }
  Mpd_ns::IIOUnit* GetUnit() const { return unit_; }
  void DSSlave_Handle_OnUpdate(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason);
  // Builds the panels of the unit when forced or when it is not the current one; shows them.
  void UpdatePanels(Mpd_ns::IIOUnit* unit, bool force);
  // The names of the panels shown, in order.
  std::vector<std::wstring> ShownPanelNames() const;

  // "Power Consumption: ..." of the figures (known false: "(unable to determine)").
  static std::wstring PowerText(bool haveUnit, bool known, const TUnitPowerBudget& budget);
  std::wstring GetPowerText() const;

  void InitFrame() override;
  void ExitFrame() override;
  void PanelShown(QWidget* panel) override;
  void PanelVisibilityChanged(QWidget* panel, bool visible) override;

  // ---- controls, by their component names
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* EditName = nullptr;
  QLineEdit* LinkName = nullptr;
  QComboBox* cbLocation = nullptr;
  QLabel* lblPowerInfo = nullptr;
  QComboBox* cbModes = nullptr;
  QComboBox* cbDigiLevel = nullptr;
  QComboBox* cbAnalogLevel = nullptr;
  QComboBox* cbHeadroom250 = nullptr;
  QComboBox* cbSubTypes = nullptr;
  // The part's bit-field properties in "UOP_Props"; the XML option page made on first use in
  // "UOP_XMLOpt".
  TPropertyFrm* PropertyFrm = nullptr;
  TXMLGUIFrm* XMLOptions = nullptr;
  // The XML option page's own controller: its one element is the selected unit.
  Qrbobjedit::TEditControllerPropMan* GetXMLUnitController() const { return xmlUnit_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The scroll box's viewport resized (its scroll bar shown or hidden): the panels follow its width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakePanel(const QString& name, const QString& caption, QWidget* control, int height = 44);
  void Bind(Qrbobjedit::TQRBEditCtrlOUnitBase* controller);
  void Unbind();
  void FillLevels(QComboBox* box, bool digital);
  void FillModes();
  void FillSubTypes();
  void FillHeadroom();
  void LevelChosen(QComboBox* box, bool digital, int index);
  void ModeChosen(int index);
  void SubTypeChosen(int index);
  void HeadroomChosen(int index);
  void LocationChosen(int index);
  void LayoutPanels();
  void FillProperties(QWidget* panel);
  void ShowXMLOptions(QWidget* panel);

  Qrbobjedit::TQRBEditCtrlOUnitBase* controller_ = nullptr;
  Qrbobjedit::TEditControllerPropMan* xmlUnit_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEdSlaveVclAdapter> adapter_;
  Mpd_ns::IIOUnit* unit_ = nullptr;
  Hwinfo_ns::IHWPartInfo* part_ = nullptr;
  bool filled_ = false;
  // The modes of the unit's part: mode ID and whether choosing it discards output routings.
  std::vector<std::pair<std::uint32_t, bool>> modes_;
  // The replacement types: type ID and mode ID.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> subTypes_;
  std::vector<std::wstring> shown_;
  QGroupBox* GroupBox1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* content_ = nullptr;
  bool filling_ = false;
};

}  // namespace Mixplan
