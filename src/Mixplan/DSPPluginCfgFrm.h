#pragma once
// TDSPPluginCfgFrm: the parameters of the DSP plug-ins a host frame's list has selected, as
// controls made from the plug-in type's parameter description: a knob, a check box, a choice
// list or a bus bit field per parameter. Every change goes to the host's plug-in editor, which
// writes it to all selected plug-ins. The page keeps no controller of its own.
#include <cstdint>
#include <set>
#include <vector>

#include <QPointer>

#include "Mixplan/BaseFrame.h"

class QPushButton;
class QWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Qrbdspinfo_ns {
struct TDSPPluginInfo;
}

namespace Qrbobjedit {
class IQRBDSPPluginEditor;
}

namespace Mixplan {

class TDSPPluginCfgFrm : public TBaseFrame {
  Q_OBJECT

 public:
  TDSPPluginCfgFrm(QWidget* owner, Qrbobjedit::IQRBDSPPluginEditor* editor);
  ~TDSPPluginCfgFrm() override;

  // Replaces the generated controls by those of the listed plug-ins (an empty list, or plug-ins
  // of more than one ID, leaves the panel empty).
  void Build(const Bo_ns::TObjectsList& objects);
  void Button1Click();

  // The controls the last build made, in their order; a control's tag is its "Tag" property.
  const std::vector<QWidget*>& GetControls() const { return controls_; }
  // The generated control of a tag; null when none.
  QWidget* ControlOfTag(std::int32_t tag) const;
  std::int32_t GetFocusTag() const { return focusTag_; }
  bool IsBuilding() const { return building_; }

  QWidget* Panel3 = nullptr;
  QPushButton* Button1 = nullptr;
  QWidget* Panel5 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FreeControls();
  void Changed(QWidget* control, std::int32_t value);
  // The tag of the generated control that holds the input focus, -1 when none does.
  std::int32_t FocusedTag() const;
  // The first control of the focus tag that can take the focus gets it, and the tag becomes -1;
  // a tag no control takes stays for the next build.
  void GiveFocusBack();

  Qrbobjedit::IQRBDSPPluginEditor* editor_ = nullptr;
  std::vector<QWidget*> controls_;
  std::int32_t focusTag_ = -1;
  // The control the page gave the focus to, until its focus-in arrives: that is no entering.
  QPointer<QWidget> given_;
  bool building_ = false;
  // Set while a control's change is written: the host's selection report that follows shows the
  // new values in the same controls, so that a knob being turned stays under the mouse.
  bool writing_ = false;
  // A control wrote since the last build; the build's description and plug-in IDs.
  bool wrote_ = false;
  const Qrbdspinfo_ns::TDSPPluginInfo* builtInfo_ = nullptr;
  std::set<unsigned> builtIDs_;
};

}  // namespace Mixplan
