#include "Mixplan/MP5EditorProvider.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

Qrbobjedit::IQRBEditControllerFactory* EditorContainerProvider::GetControllerFactory() { return factory_; }

Qrbobjedit::IQRBEC_Container* EditorContainerProvider::CreateECContainer() {
  return factory_ ? factory_->CreateECContainer() : nullptr;
}

void EditorContainerProvider::ReleaseECContainer(Qrbobjedit::IQRBEC_Container* container) {
  if (factory_ && container) factory_->ReleaseECContainer(container);
}

Bo_ns::IBlockObject* EditorContainerProvider::CreateTempObject(const std::wstring& className) {
  return new Mpd_ns::TMPXMLObject(nullptr, 0, 0, 0, className);
}

void EditorContainerProvider::ReleaseTempObject(Bo_ns::IBlockObject* object) {
  delete dynamic_cast<Mpd_ns::TMPXMLObject*>(object);
}

Bo_ns::IQRBXMLDefinitionProvider* EditorContainerProvider::GetDefinitionSource() {
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  return database ? database->GetXMLDefinitionProvider() : nullptr;
}

std::int32_t EditorContainerProvider::EvaluateExpression(const std::wstring& text,
                                                         Bo_ns::IQRBClass* object) {
  return Hwinfo_ns::TStringParser::Evaluate(object, text, std::wstring(), 0);
}

}  // namespace Mixplan
