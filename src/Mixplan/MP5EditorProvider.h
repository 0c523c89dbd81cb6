#pragma once
// The application's side of the editor containers: the controller factory, temporary model
// objects for the containers' messages, the hardware database's GUI definitions, texts and
// string evaluator for the definitions' conditions, and the open project's item register.
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {
class TMPCtrlFactory;
}

namespace Mixplan {

class EditorContainerProvider : public Qrbapp::IQRBEditorContainerProvider {
 public:
  // Without a factory of its own it asks the running application for its factory each time,
  // so that it answers null once the application has gone.
  explicit EditorContainerProvider(Qrbobjedit::TMPCtrlFactory* factory = nullptr) : factory_(factory) {}
  virtual ~EditorContainerProvider() = default;

  Qrbobjedit::IQRBEditControllerFactory* GetControllerFactory() override;
  Qrbobjedit::IQRBEC_Container* CreateECContainer() override;
  void ReleaseECContainer(Qrbobjedit::IQRBEC_Container* container) override;
  Bo_ns::IBlockObject* CreateTempObject(const std::wstring& className) override;
  void ReleaseTempObject(Bo_ns::IBlockObject* object) override;
  Bo_ns::IQRBXMLDefinitionProvider* GetDefinitionSource() override;
  Bo_ns::IItemRegister* GetItemRegister() override;
  Bo_ns::IQRBClass* FindItemObject(Bo_ns::IItemIDRefBase* reference, std::uint32_t id) override;
  void ListItems(Bo_ns::IQRBClass* object, Bo_ns::IItemIDRefBase* reference,
                 const Platform::Guid& classID, Bo_ns::TObjectsList& list) override;
  // Captions are shown as they are: the sample database has no caption translations.
  std::wstring TranslateLabel(const std::wstring& text, const std::wstring&) override { return text; }
  std::wstring GetGlobalText(const std::wstring& stringID) override;
  std::int32_t EvaluateExpression(const std::wstring& text, Bo_ns::IQRBClass* object) override;

 private:
  Qrbobjedit::TMPCtrlFactory* Factory();
  Qrbobjedit::TMPCtrlFactory* factory_;
};

}  // namespace Mixplan
