#include "Mixplan/MP5EditorProvider.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Mixplan/MP5App.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

Qrbobjedit::TMPCtrlFactory* EditorContainerProvider::Factory() {
  if (factory_) return factory_;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app && app->AsMP5App() ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

Qrbobjedit::IQRBEditControllerFactory* EditorContainerProvider::GetControllerFactory() { return Factory(); }

Qrbobjedit::IQRBEC_Container* EditorContainerProvider::CreateECContainer() {
  Qrbobjedit::TMPCtrlFactory* factory = Factory();
  return factory ? factory->CreateECContainer() : nullptr;
}

void EditorContainerProvider::ReleaseECContainer(Qrbobjedit::IQRBEC_Container* container) {
  if (!container) return;
  // A container outliving the application is freed here; the factory's release only frees.
  if (Qrbobjedit::TMPCtrlFactory* factory = Factory()) factory->ReleaseECContainer(container);
  else delete container;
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
