#pragma once
// TIOOptionsFrm: the options of one signal of a hardware unit, an I/O channel or a GPI/GPO, as a
// stack of small panels. Which panels appear the hardware database lists per IO type of the
// signal; every change is one undo step through the host's signal list or the frame's own
// property controller.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IBaseDevice;
class IFaderCh;
class IIOLogic;
class IIOUnit;
class IMPChannel;
class IMPObject;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TEditControllerFaderChs;
class TEditControllerPropMan;
class TQRBEditorContainer;
class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
class TQRBEditCtrlOUnitBase;
}  // namespace Qrbobjedit

namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mixplan {

class TIOOptionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TIOOptionsFrm(QWidget* owner);
  ~TIOOptionsFrm() override;

  // Around a selection change of the host's signal list: the panels are rebuilt at its end.
  void OnEnterGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller);
  void OnEndGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller);
  void SetCurrentObject(Mpd_ns::IMPObject* object, bool force);
  void UpdatePanels(bool force);

  std::uint8_t GetIOType() const { return ioType_; }
  const std::wstring& GetIOTypeName() const { return ioTypeName_; }
  Mpd_ns::IMPObject* GetCurrentObject() const { return object_; }
  std::vector<std::wstring> ShownPanelNames() const { return shown_; }
  Qrbobjedit::TEditControllerPropMan* GetPropertyController() const { return properties_; }
  Qrbobjedit::TQRBEditCtrlOUnitBase* GetUnitItemController() const { return unitItems_; }
  Qrbobjedit::TEditControllerFaderChs* GetFaderChannelController() const { return faderChs_; }
  Qrbobjedit::TQRBEditorContainer* GetFaderChannelEditors() const { return faderEditors_.get(); }
  // The fader channel whose "Source" is the current channel's first audio ID.
  Mpd_ns::IFaderCh* GetCurrentFaderChannel() const { return fader_; }
  // The items of the input headroom: -6 up to the end that the unit's "RESOURCE.MAX_DBU" and
  // "MaxLevelIn" allow; an output runs from -30 to 0.
  static void Headroom250Range(bool output, std::int32_t maxDbu, std::int32_t maxLevelIn, std::int32_t& first,
                               std::int32_t& last);

  void InitFrame() override {}
  void ExitFrame() override {}
  void PanelShown(QWidget* panel) override;

  // ---- controls, by their component names
  QGroupBox* GroupBox1 = nullptr;
  QLabel* InfoLabel = nullptr;
  QLineEdit* LabelEdit = nullptr;
  QComboBox* cbFormat = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label14 = nullptr;
  QRBSourceFrames::TQRBAudioLink* ASourceL = nullptr;
  QRBSourceFrames::TQRBAudioLink* ASourceR = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button3 = nullptr;
  QComboBox* cbSrc = nullptr;
  QComboBox* cbSDISrc = nullptr;
  QLabel* Label21 = nullptr;
  QComboBox* cbSDIAudiogroup = nullptr;
  QComboBox* cbDigiMode = nullptr;
  QComboBox* cbDigiOutMode = nullptr;
  QComboBox* cbDither = nullptr;
  QComboBox* cbGPI = nullptr;
  std::array<QCheckBox*, 5> ML{};
  QRBLogicFrame::TQRBLogicLink* GPOSource = nullptr;
  QPushButton* Button2 = nullptr;
  QComboBox* cbHeadroom = nullptr;
  QComboBox* cbHeadroom250 = nullptr;
  QCheckBox* ckbAddInputPool = nullptr;
  QWidget* PanelFaderCh = nullptr;
  QCheckBox* ckDirectACI = nullptr;
  QCheckBox* ckbAddToSelectorList1 = nullptr;
  QCheckBox* ckbAddToSelectorList2 = nullptr;
  QCheckBox* cb4060_48V = nullptr;
  QCheckBox* cbChFixed = nullptr;
  QRBSourceFrames::TQRBAudioLink* ALSubscription = nullptr;
  QPushButton* Button4 = nullptr;
  QCheckBox* cbSendTrap = nullptr;
  QLabel* GUNLabel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* MakePanel(const char* name, int height);
  QComboBox* AddCombo(QWidget* panel, const QString& caption, const char* name, QLabel** label = nullptr);
  QCheckBox* AddCheck(QWidget* panel, const QString& caption, const char* name);
  void InitComboBox(QComboBox* box, const wchar_t* group);
  void SelectValue(QComboBox* box, const wchar_t* property);
  std::int32_t ReadInt(const wchar_t* property) const;
  void ReadDeviceLimits();
  // A change of a property of the selected signal through the property controller.
  void SetSignalProperty(const wchar_t* property, std::int32_t value);
  void ComboChosen(QComboBox* box, const wchar_t* property);
  Qrbobjedit::TQRBEditCtrlDragObject* MasterParameters(Qrbobjedit::TQRBEditControllerBase* master,
                                                       std::uint32_t actionID, void* sender);
  void CheckChosen(QCheckBox* box, const wchar_t* property);
  void FormatChosen(int index);
  void SDIChosen(bool audioGroup);
  void MuteLogicClicked(int index);
  void Headroom250Chosen();
  void FillMuteLogics();
  void FillHeadroom250();
  void FillSources();
  void FillFaderChannel();
  void AddInputPoolClicked();
  // The fader-channel controller over the list of the channel's mixer, its fader channel
  // selected; the editors shown while it has one.
  void UpdateFaderChannelPanel();
  void FaderEditorsResized();
  void SelectorListClicked(int index);
  void FillSelectorLists();
  void FillGPOSource();
  void GPOSourceChosen();
  void ShowGPOSourceWindow();
  void SubscriptionChosen();
  Mpd_ns::IFaderCh* FindFaderChannel() const;
  Bo_ns::IBlockObject* FaderChannelContext() const;
  void SourceChosen(QRBSourceFrames::TQRBAudioLink* link, bool right);
  void ShowSourceWindow(bool right);
  bool HasSelection(Qrbobjedit::TQRBEditControllerBase* controller) const;
  Mpd_ns::IIOUnit* CurrentUnit() const;
  void LayoutPanels();

  Qrbobjedit::TEditControllerPropMan* properties_ = nullptr;
  Qrbobjedit::TQRBEditCtrlOUnitBase* unitItems_ = nullptr;
  Qrbobjedit::TEditControllerFaderChs* faderChs_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> faderEditors_;
  Mpd_ns::IFaderCh* fader_ = nullptr;
  QWidget* Bevel1 = nullptr;
  Mpd_ns::IMPObject* object_ = nullptr;
  Mpd_ns::IMPChannel* channel_ = nullptr;
  Mpd_ns::IIOLogic* logic_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::uint32_t muteLogicCount_ = 0;
  std::uint32_t faderChannelCount_ = 0;
  std::uint8_t ioType_ = 255;
  std::wstring ioTypeName_;
  bool updating_ = false;
  bool guiLocked_ = false;
  std::int32_t headroomMax_ = 0;
  std::int32_t headroomLevelIn_ = 0;
  std::vector<std::wstring> shown_;
  std::vector<std::wstring> shownNames_;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace Mixplan
