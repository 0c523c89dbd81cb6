/*
 * Supplies editors with controller containers, temporary objects, XML definitions, item lookups,
 * texts and expression values from the running program. Container calls go through Factory, item
 * calls through the register the reference belongs to or else the open project's, and definitions
 * and texts come from the hardware database. If the source a call needs is not there, it returns
 * null or an empty text, or leaves the given list as it was.
 */
#include "Mixplan/MP5EditorProvider.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Mixplan/MP5App.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

// A factory held by the provider takes precedence. Otherwise the application's is looked up on
// each call and not kept, so the provider holds no pointer that could outlive the application.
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

// The caller owns the new object and gives it back through ReleaseTempObject, which deletes it as
// the class created here.
Bo_ns::IBlockObject* EditorContainerProvider::CreateTempObject(const std::wstring& className) {
  return new Mpd_ns::TMPXMLObject(nullptr, 0, 0, 0, className);
}

void EditorContainerProvider::ReleaseTempObject(Bo_ns::IBlockObject* object) {
  // For null or an object of another class the cast yields null, and deleting null does nothing,
  // so such an object stays with its owner.
  delete dynamic_cast<Mpd_ns::TMPXMLObject*>(object);
}

Bo_ns::IQRBXMLDefinitionProvider* EditorContainerProvider::GetDefinitionSource() {
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  return database ? database->GetXMLDefinitionProvider() : nullptr;
}

Bo_ns::IItemRegister* EditorContainerProvider::GetItemRegister() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  return mp5 ? mp5->GetItemRegister() : nullptr;
}

namespace {

// The register the reference lives in (the open project's for its objects, the hardware
// database's for its defines), else the open project's.
Bo_ns::IItemRegister* RegisterFor(Bo_ns::IItemRegister* project, Bo_ns::IItemIDRefBase* reference) {
  Bo_ns::IItemRegister* own = reference ? reference->GetRegister() : nullptr;
  return own ? own : project;
}

}  // namespace

Bo_ns::IQRBClass* EditorContainerProvider::FindItemObject(Bo_ns::IItemIDRefBase* reference,
                                                          std::uint32_t id) {
  Bo_ns::IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
  Bo_ns::IItemRegister* items = RegisterFor(GetItemRegister(), reference);
  // The schema is what both lookups below search by, so a definition without one ends here with
  // null.
  if (!definition || !definition->GetSchema() || !items) return nullptr;
  // A reference with a path finds the item on its path; a number the path does not hold is
  // looked up by the number alone.
  Bo_ns::IItemIDProvider* provider = items->FindProvider(definition->GetSchema(), reference, &id);
  // Null in place of the reference drops the path. For ID 5 the first call looks for 5 on the
  // reference's path, and only if that finds nothing is 5 looked up without it.
  if (!provider) provider = items->FindProvider(definition->GetSchema(), nullptr, &id);
  return provider ? provider->AsClass() : nullptr;
}

// The GUID is not used: the reference's definition alone decides what is listed. Unlike
// FindItemObject, this passes a definition without a schema on to the register.
void EditorContainerProvider::ListItems(Bo_ns::IQRBClass* object, Bo_ns::IItemIDRefBase* reference,
                                        const Platform::Guid&, Bo_ns::TObjectsList& list) {
  Bo_ns::IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
  Bo_ns::IItemRegister* items = RegisterFor(GetItemRegister(), reference);
  if (!definition || !items) return;
  items->FilterObjectProviderIDs(object, definition, list);
}

std::wstring EditorContainerProvider::GetGlobalText(const std::wstring& stringID) {
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  // An empty ID gives an empty text without a query to the database.
  return database && !stringID.empty() ? database->GetText(stringID) : std::wstring();
}

std::int32_t EditorContainerProvider::EvaluateExpression(const std::wstring& text,
                                                         Bo_ns::IQRBClass* object) {
  return Hwinfo_ns::TStringParser::Evaluate(object, text, std::wstring(), 0);
}

}  // namespace Mixplan
