#pragma once
// TAutoMixFrm: the "Automix" page of a virtual mixer: the mixer's general automix settings at the
// top, its automix groups on the left and, for the selected group, its settings and the
// parameters of its automix plug-in on the right.
#include <memory>

#include "Mixplan/BaseFrame.h"

class QGroupBox;
class QSplitter;

namespace Qrbobjedit {
struct TQRBEditCtrlBaseInit;
class TEditControllerAutoMixGroup;
class TEditControllerPropMan;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TDSPPluginCfgFrm;

class TAutoMixFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TAutoMixFrm(QWidget* owner);
  ~TAutoMixFrm() override;

  // Both editor containers are active exactly while the property controller edits.
  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerPropMan* GetPropController() const { return properties_; }
  Qrbobjedit::TEditControllerAutoMixGroup* GetGroupController() const { return groups_; }
  Qrbobjedit::TQRBEditorContainer* GetAutomixEditors() const { return automixEditors_.get(); }
  Qrbobjedit::TQRBEditorContainer* GetGroupEditors() const { return groupEditors_.get(); }
  TDSPPluginCfgFrm* GetPage() const { return page_; }

  QWidget* Panel6 = nullptr;
  QWidget* Panel1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel5 = nullptr;
  QGroupBox* GroupBoxLDList = nullptr;
  QWidget* PanelLDList = nullptr;
  VTControls::TVTFilterableStringTree* VSTAMXGroups = nullptr;
  QWidget* PanelAMXGroupDetails = nullptr;
  QGroupBox* GroupBox2 = nullptr;

 private:
  Qrbobjedit::TEditControllerPropMan* properties_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> automixEditors_;
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init_;
  Qrbobjedit::TEditControllerAutoMixGroup* groups_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> groupEditors_;
  TDSPPluginCfgFrm* page_ = nullptr;
};

}  // namespace Mixplan
