#pragma once
// TFixedProcFrm: the fixed processings of a device's audio system. On the left the chains
// ("Fixed Processings") with Add and Remove and their popup menu; on the right the selected
// chain's basic properties above "Edit Fixed Processing": the chain's functions ("Selected DSP
// Functions") with Insert, Remove and "Configure...", beside the functions that may be added
// ("Available Functions"). "Configure..." opens the DSP parameter dialog on the function; its OK
// is one undo step, its Cancel leaves none. The three lists are the list pages registered under
// the frame's class, arranged in the frame's own layout.
#include "Mixplan/BaseFrame.h"
#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QMenu;
class QPushButton;

namespace Qrbobjedit {
class TEditControllerDSPPluginsAvail;
class TEditControllerFixedProc;
class TEditControllerFixedProcFct;
class TQRBEditCtrlDragObject;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TFixedProcFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TFixedProcFrm(QWidget* owner);
  ~TFixedProcFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;

  Qrbobjedit::TEditControllerFixedProc* FixedProcs() const { return procs_; }
  Qrbobjedit::TEditControllerFixedProcFct* Functions() const { return fcts_; }
  Qrbobjedit::TEditControllerDSPPluginsAvail* Available() const { return avail_; }
  Qrbobjedit::TQRBEditorContainer* Editors() const;

  // Action 101 as the functions controller begins it: true lets the action go on.
  bool ConfigureAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  // "Edit Fixed Processing" follows the chain selection.
  void ChainSelected();

  // ---- controls, by their component names
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QWidget* PanelFPEditBasics = nullptr;
  VTControls::TVTFilterableStringTree* VSTFixedFcts = nullptr;
  VTControls::TVTFilterableStringTree* UsedFcts = nullptr;
  VTControls::TVTFilterableStringTree* AvailFcts = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  TFrameImageList DSPIcons;
  TFrameImageList MaskList;

 private:
  void Arrange();

  Qrbobjedit::TEditControllerFixedProc* procs_ = nullptr;
  Qrbobjedit::TEditControllerFixedProcFct* fcts_ = nullptr;
  Qrbobjedit::TEditControllerDSPPluginsAvail* avail_ = nullptr;
};

// Makes "TFixedProcFrm" the frame class of the fixed processings' row.
void RegisterFixedProcFrame();

}  // namespace Mixplan
