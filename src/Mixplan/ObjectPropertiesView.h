#pragma once
// The properties of the object the project tree selects, on the right of the main window where
// no editor frame covers it: an editor container over a property-page controller whose context
// is that object.
#include <QWidget>
#include <memory>

#include "QRBMPLogic/CtrlPropMan.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Qrbapp {
class IQRBEditorContainerProvider;
}

namespace Qrbobjedit {
class IQRBEC_Container;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class ObjectPropertiesView : public QWidget {
 public:
  explicit ObjectPropertiesView(QWidget* parent);
  ~ObjectPropertiesView() override;

  // Shows the object's properties; null hides them.
  void ShowObject(Bo_ns::IBlockObject* object);
  Bo_ns::IBlockObject* GetObject() const { return object_; }
  Qrbobjedit::TEditControllerPropMan& Controller() { return *controller_; }
  Qrbobjedit::TQRBEditorContainer* Container() const { return editors_.get(); }

 private:
  Qrbobjedit::IQRBEC_Container* ecContainer_ = nullptr;
  Qrbapp::IQRBEditorContainerProvider* provider_ = nullptr;
  std::unique_ptr<Qrbobjedit::TEditControllerPropMan> controller_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  Bo_ns::IBlockObject* object_ = nullptr;
};

}  // namespace Mixplan
