#pragma once
// What an editor container and its editors need of the application: the controller factory and
// its controller containers, temporary model objects for messages, the GUI definitions of the
// hardware database, the open project's item register, the objects a reference may choose,
// the label texts, the global text database and the condition evaluator. The application
// object answers it; a program without one hands out null and the containers show nothing.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IItemIDRefBase;
class IItemRegister;
class IQRBClass;
class IQRBXMLDefinitionProvider;
class TObjectsList;
}  // namespace Bo_ns

namespace Platform {
struct Guid;
}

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
  // The item register of the open project; null without one.
  virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
  // The object that stands for an item number under the ID definition of a reference, in the
  // open project's register (the reference's own without a project); null when none does.
  virtual Bo_ns::IQRBClass* FindItemObject(Bo_ns::IItemIDRefBase* reference, std::uint32_t id) = 0;
  // The item source: appends the objects that a reference property of an object may refer to
  // as list objects (object, item number, caption). The class ID is the reference's class; the
  // reference itself tells two reference properties of one object apart.
  virtual void ListItems(Bo_ns::IQRBClass* object, Bo_ns::IItemIDRefBase* reference,
                         const Platform::Guid& classID, Bo_ns::TObjectsList& list) = 0;
  // The text shown for a caption; second is the object's class name or a default.
  virtual std::wstring TranslateLabel(const std::wstring& text, const std::wstring& second) = 0;
  // The text of a string ID in the global text database; empty when it holds none.
  virtual std::wstring GetGlobalText(const std::wstring& stringID) = 0;
  // A condition over an object; 1 means true.
  virtual std::int32_t EvaluateExpression(const std::wstring& text, Bo_ns::IQRBClass* object) = 0;

 protected:
  ~IQRBEditorContainerProvider() = default;
};

}  // namespace Qrbapp
