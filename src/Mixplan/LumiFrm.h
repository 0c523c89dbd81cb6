#pragma once
// TLumiFrm: the "Console illumination" page of a virtual mixer: the property editors that the
// GUI definition "GUI_CONSOLE_ILLUMINATION" gives for the current mixer, with no list of its own.
#include <memory>

#include "Mixplan/BaseFrame.h"

namespace Qrbobjedit {
class TEditControllerPropMan;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class TLumiFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TLumiFrm(QWidget* owner);
  ~TLumiFrm() override;

  // The editors are active exactly while the controller edits.
  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerPropMan* GetController() const { return controller_; }
  Qrbobjedit::TQRBEditorContainer* GetEditors() const { return editors_.get(); }

  QWidget* Panel6 = nullptr;

 private:
  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
};

}  // namespace Mixplan
