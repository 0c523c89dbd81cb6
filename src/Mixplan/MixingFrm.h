#pragma once
// TMixingFrm: the "Mixing Functions" page of a virtual mixer: its buses (PGM, PFL and AUX sum
// buses and clean feeds) with the selected bus's details beside the list, and the mixer's
// common talk settings: four talk sources and the talk attenuation.
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Qrbobjedit {
struct TQRBEditCtrlBaseInit;
struct TQRBEditCtrlInitVM;
class TEditControllerMixing;
class TEditControllerVMixers;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TMixingTalkSourcePicker;

class TMixingFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TMixingFrm(QWidget* owner);
  ~TMixingFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  // The handler of the four talk-source fields: the field's "Hint" names the property written.
  void Talk1SrcIDChange(QRBSourceFrames::TQRBAudioLink* sender);
  void TalkAttenuationChange();
  // The mixing controller's header text for column 3.
  void ColumnModeText(const std::wstring& text);

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  Qrbobjedit::TEditControllerMixing* GetMixing() const { return mixing_; }
  Qrbobjedit::TEditControllerVMixers* GetVMixers() const { return vmixers_; }
  Qrbobjedit::TQRBEditorContainer* GetEditors() const { return editors_.get(); }
  Qrb_ctrls::TECActionBinder* GetBinder() const { return binder_.get(); }
  // The enabled states and captions of the bound buttons and menu items.
  void UpdateActions();

  // ---- controls, by their component names
  QWidget* PanelMixingFcts = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QWidget* PanelCommon = nullptr;
  QWidget* PanelExt = nullptr;
  QRBSourceFrames::TQRBAudioLink* Talk1Src = nullptr;
  QRBSourceFrames::TQRBAudioLink* Talk2Src = nullptr;
  QRBSourceFrames::TQRBAudioLink* Talk3Src = nullptr;
  QRBSourceFrames::TQRBAudioLink* Talk4Src = nullptr;
  QPushButton* Talk1SrcSelect = nullptr;
  QPushButton* Talk2SrcSelect = nullptr;
  QPushButton* Talk3SrcSelect = nullptr;
  QPushButton* Talk4SrcSelect = nullptr;
  Qrbpotctrl::TQRBPotCtrl* TalkAttenuation = nullptr;
  QSplitter* Splitter1 = nullptr;
  QGroupBox* BusListBox = nullptr;
  VTControls::TVTFilterableStringTree* Buses = nullptr;
  QWidget* PanelBusDetails = nullptr;
  QPushButton* btnAddPgm = nullptr;
  QPushButton* btnAddPFL = nullptr;
  QPushButton* btnAddAux = nullptr;
  QPushButton* btnAddCF = nullptr;
  QPushButton* btnDel = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* mnuAddPFL = nullptr;
  QAction* mnuAddPGM = nullptr;
  QAction* mnuAddAux = nullptr;
  QAction* mnuAddCF = nullptr;
  QAction* mnuDel = nullptr;
  QAction* mnuCut = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;

 private:
  void FillTalkFields();
  void FitBusDetails();
  void ReleaseControllers();

  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> busesInit_;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlInitVM> vmInit_;
  std::unique_ptr<TMixingTalkSourcePicker> picker_;
  Qrbobjedit::TEditControllerMixing* mixing_ = nullptr;
  Qrbobjedit::TEditControllerVMixers* vmixers_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> talkBinder_;
  // Set while the frame shows values: the controls' changes then write nothing.
  bool filling_ = false;
  bool infoWidthSet_ = false;
};

}  // namespace Mixplan
