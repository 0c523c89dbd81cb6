#pragma once
// TDefaultParamFrm: the "Channel Parameter Defaults" page of a virtual mixer: the default DSP
// plug-ins its fader channels start from, listed by the controller of the channel parameter
// defaults, and the parameters of the selected ones on a plug-in configuration page beside.
#include <memory>

#include "Mixplan/BaseFrame.h"

class QGroupBox;
class QSplitter;

namespace Qrbobjedit {
struct TQRBEditCtrlBaseInit;
class TEditControllerChParamDefault;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TDSPPluginCfgFrm;

class TDefaultParamFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDefaultParamFrm(QWidget* owner);
  ~TDefaultParamFrm() override;

  Qrbobjedit::TEditControllerChParamDefault* GetController() const { return controller_; }
  TDSPPluginCfgFrm* GetPage() const { return page_; }

  QGroupBox* GroupBox1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTDefaultParams = nullptr;
  QSplitter* Splitter1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;

 private:
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init_;
  Qrbobjedit::TEditControllerChParamDefault* controller_ = nullptr;
  TDSPPluginCfgFrm* page_ = nullptr;
};

}  // namespace Mixplan
