#include "HWDB/XMLParser/Parts/DrawingClasses.h"

#include "HWDB/XMLParser/Parts/DrawingClassIDs.h"
#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/XMLImport.h"

namespace Hwinfo_ns {

namespace {

template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* CreateDrawing(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object = new T(parent);
  object->GetClassInfo()->SetClassID(ID);
  return object;
}

struct DrawingClassRow {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

const DrawingClassRow kDrawingClassRows[] = {
    {&ClassID_THWMetafile, &CreateDrawing<THWMetafile, &ClassID_THWMetafile>,
     "Hwinfo_ns::THWMetafile"},
    {&ClassID_THWPaintCmd, &CreateDrawing<THWPaintCmd, &ClassID_THWPaintCmd>,
     "Hwinfo_ns::THWPaintCmd"},
    {&ClassID_THWPartView, &CreateDrawing<THWPartView, &ClassID_THWPartView>,
     "Hwinfo_ns::THWPartView"},
    {&ClassID_THWViewAssistant, &CreateDrawing<THWViewAssistant, &ClassID_THWViewAssistant>,
     "Hwinfo_ns::THWViewAssistant"},
    {&ClassID_THWViewTemplate, &CreateDrawing<THWViewTemplate, &ClassID_THWViewTemplate>,
     "Hwinfo_ns::THWViewTemplate"},
    {&ClassID_THWViewElem, &CreateDrawing<THWViewElem, &ClassID_THWViewElem>,
     "Hwinfo_ns::THWViewElem"},
    {&ClassID_THWAssistedKey, &CreateDrawing<THWAssistedKey, &ClassID_THWAssistedKey>,
     "Hwinfo_ns::THWAssistedKey"},
};

// A handler's null result skips the element with everything nested in it.
TXMLElementAction IntoOrSkip(IHWInfo* result) {
  TXMLElementAction action = XMLElementInto(result);
  action.skipChildren = result == nullptr;
  return action;
}

// The handlers that were registered for RELATION and KEY before these: relations inside views
// and view assistants and keys of view assistants are ours, every other place stays with them.
TXMLElementHandler previousRelation = nullptr;
TXMLElementHandler previousKey = nullptr;

TXMLElementAction OnDraw(TXMLImport&, xmlNode* element, IHWInfo* current) {
  auto* view = dynamic_cast<THWPartView*>(current);
  if (!view) return XMLElementRefused(L"<DRAW> is only valid in <VIEW>");
  return XMLElementInto(view->AddPaintCmd(element));
}

TXMLElementAction OnRelation(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (auto* view = dynamic_cast<THWPartView*>(current)) {
    view->AddKeyValue(element);
    return TXMLElementAction();
  }
  if (auto* assistant = dynamic_cast<THWViewAssistant*>(current)) {
    assistant->AddList(element);
    return TXMLElementAction();
  }
  if (previousRelation) return previousRelation(import, element, current);
  return XMLElementRefused(L"<RELATION> is only valid in part definition, view or XMLClass");
}

TXMLElementAction OnViewAssistant(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (current) return XMLElementRefused(L"<viewassistant> is only valid in <ROOT>");
  IHWInfoRoot* root = import.GetDataSetRoot();
  return IntoOrSkip(root ? IHWViewAssistant::Add(root->GetHWInfo(), element) : nullptr);
}

TXMLElementAction OnViewTemplate(TXMLImport&, xmlNode* element, IHWInfo* current) {
  if (!dynamic_cast<THWViewAssistant*>(current))
    return XMLElementRefused(L"<viewtemplate> is only valid in <viewassistant>");
  return IntoOrSkip(IHWViewTemplate::Add(current, element));
}

TXMLElementAction OnViewElement(TXMLImport&, xmlNode* element, IHWInfo* current) {
  if (!dynamic_cast<THWViewTemplate*>(current))
    return XMLElementRefused(L"<viewelement> is only valid in <viewtemplate>");
  return IntoOrSkip(IHWViewElem::Add(current, element));
}

TXMLElementAction OnKey(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (dynamic_cast<THWViewAssistant*>(current))
    return IntoOrSkip(IHWAssistedKey::Add(current, element));
  if (previousKey) return previousKey(import, element, current);
  return XMLElementRefused();
}

IHWPartView* AsPartView(IHWInfo* element) { return dynamic_cast<THWPartView*>(element); }

// At the end of a part's import its views hand their commands to the data set's store.
void MovePartViewCommands(THWPartInfo& part) {
  THWDBObjectVector& views = part.GetViews();
  for (std::uint32_t i = 0; i < views.Size(); ++i)
    if (auto* view = dynamic_cast<THWPartView*>(views.GetInfoAt(i))) view->MoveCmdsToDataSet();
}

bool importStepAdded = false;

}  // namespace

void RegisterDrawingClasses() {
  THWPartInfo::SetPartViewCast(&AsPartView);
  if (!importStepAdded) {
    importStepAdded = true;
    THWPartInfo::AddImportStep(&MovePartViewCommands);
  }
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker())
    for (const DrawingClassRow& row : kDrawingClassRows)
      if (!broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  // The handlers stay for the process: registered again, the chains would loop.
  static bool handlersRegistered = false;
  if (handlersRegistered) return;
  handlersRegistered = true;
  TXMLImport::RegisterElement(L"DRAW", &OnDraw);
  TXMLImport::RegisterElement(L"VIEWASSISTANT", &OnViewAssistant);
  TXMLImport::RegisterElement(L"VIEWTEMPLATE", &OnViewTemplate);
  TXMLImport::RegisterElement(L"VIEWELEMENT", &OnViewElement);
  const std::pair<const wchar_t*, std::pair<TXMLElementHandler, TXMLElementHandler*>> chained[] = {
      {L"RELATION", {&OnRelation, &previousRelation}}, {L"KEY", {&OnKey, &previousKey}}};
  for (const auto& [name, entry] : chained) {
    *entry.second = TXMLImport::GetElementHandler(name);
    TXMLImport::RegisterElement(name, entry.first);
  }
}

void UnregisterDrawingClasses() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker) return;
  for (const DrawingClassRow& row : kDrawingClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
