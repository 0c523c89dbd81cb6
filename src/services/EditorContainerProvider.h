#pragma once
// What an editor container and its editors need of the application: the controller factory and
// its controller containers, temporary model objects for messages, the GUI definitions of the
// hardware database, the label texts and the condition evaluator. The application object
// answers it; a program without one hands out null and the containers show nothing.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IQRBClass;
class IQRBXMLDefinitionProvider;
}  // namespace Bo_ns

namespace Qrbobjedit {
class IQRBEditControllerFactory;
class IQRBEC_Container;
}  // namespace Qrbobjedit

namespace Qrbapp {

class IQRBEditorContainerProvider {
 public:
  virtual Qrbobjedit::IQRBEditControllerFactory* GetControllerFactory() = 0;
  virtual Qrbobjedit::IQRBEC_Container* CreateECContainer() = 0;
  virtual void ReleaseECContainer(Qrbobjedit::IQRBEC_Container* container) = 0;
  // A model object of the named class that belongs to no project; null when it cannot be made.
  virtual Bo_ns::IBlockObject* CreateTempObject(const std::wstring& className) = 0;
  virtual void ReleaseTempObject(Bo_ns::IBlockObject* object) = 0;
  virtual Bo_ns::IQRBXMLDefinitionProvider* GetDefinitionSource() = 0;
  // The text shown for a caption; second is the object's class name or a default.
  virtual std::wstring TranslateLabel(const std::wstring& text, const std::wstring& second) = 0;
  // A condition over an object; 1 means true.
  virtual std::int32_t EvaluateExpression(const std::wstring& text, Bo_ns::IQRBClass* object) = 0;

 protected:
  ~IQRBEditorContainerProvider() = default;
};

}  // namespace Qrbapp
