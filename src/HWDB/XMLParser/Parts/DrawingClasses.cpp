/*
 * Connects the drawing classes to the class broker and to the XML import. RegisterDrawingClasses
 * enters a factory for each class and a table of XML elements, whose handlers either create a
 * child of the current object or pass the element's data to it. When a part has been imported, an
 * extra step moves the paint commands of its views to the data set. UnregisterDrawingClasses takes
 * back the factories alone.
 */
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

// With the ID as a template argument each class gets a plain function that fits TQRBCreateFunction
// and needs no further data.
template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* CreateDrawing(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object = new T(parent);
  // The ID is set before the object is handed out, because the caller sees it only as an
  // IQRBClass.
  static_cast<Bo_ns::IQRBClass*>(object)->SetClassInfo(ID);
  return object;
}

struct DrawingClassRow {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

// Each row names its ID twice, as the key and as the template argument. The two must agree, or
// objects would carry another ID than the one they are registered under.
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
  // For example, a VIEWTEMPLATE whose Add returns null takes its VIEWELEMENT children with it.
  action.skipChildren = result == nullptr;
  return action;
}

TXMLElementAction OnDraw(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // The cast result is used unchecked, here and in the two relation handlers. Each relies on the
  // XMLCurrentIs test in its table row, so none may be put in a row without it.
  return XMLElementInto(dynamic_cast<THWPartView*>(current)->AddPaintCmd(element));
}

TXMLElementAction OnViewRelation(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // The relation becomes data of the view itself, so there is no new object to step into.
  dynamic_cast<THWPartView*>(current)->AddKeyValue(element);
  return TXMLElementAction();
}

TXMLElementAction OnAssistantRelation(TXMLImport&, xmlNode* element, IHWInfo* current) {
  dynamic_cast<THWViewAssistant*>(current)->AddList(element);
  return TXMLElementAction();
}

TXMLElementAction OnViewAssistant(TXMLImport& import, xmlNode* element, IHWInfo*) {
  IHWInfoRoot* root = import.GetDataSetRoot();
  // Without a data set root there is nothing to attach the assistant to, and the whole element is
  // skipped.
  return IntoOrSkip(root ? IHWViewAssistant::Add(root->GetHWInfo(), element) : nullptr);
}

TXMLElementAction OnViewTemplate(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return IntoOrSkip(IHWViewTemplate::Add(current, element));
}

TXMLElementAction OnViewElement(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return IntoOrSkip(IHWViewElem::Add(current, element));
}

TXMLElementAction OnAssistedKey(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return IntoOrSkip(IHWAssistedKey::Add(current, element));
}

// For a tag valid in one place only, the row with the test and handler stands before the
// "(elsewhere)" row, which has neither and carries the message instead. RELATION has two handlers,
// told apart by the class of the current object.
const TXMLElementRow kDrawingElements[] = {
    {L"DRAW", L"THWPartView", &XMLCurrentIs<THWPartView>, &OnDraw, L"THWPartView::AddPaintCmd"},
    {L"DRAW", L"(elsewhere)", nullptr, nullptr, L"<DRAW> is only valid in <VIEW>"},
    {L"VIEWASSISTANT", L"(top level)", &XMLAtTopLevel, &OnViewAssistant,
     L"IHWViewAssistant::Add"},
    {L"VIEWASSISTANT", L"(elsewhere)", nullptr, nullptr,
     L"<viewassistant> is only valid in <ROOT>"},
    {L"VIEWTEMPLATE", L"THWViewAssistant", &XMLCurrentIs<THWViewAssistant>, &OnViewTemplate,
     L"IHWViewTemplate::Add"},
    {L"VIEWTEMPLATE", L"(elsewhere)", nullptr, nullptr,
     L"<viewtemplate> is only valid in <viewassistant>"},
    {L"VIEWELEMENT", L"THWViewTemplate", &XMLCurrentIs<THWViewTemplate>, &OnViewElement,
     L"IHWViewElem::Add"},
    {L"VIEWELEMENT", L"(elsewhere)", nullptr, nullptr,
     L"<viewelement> is only valid in <viewtemplate>"},
    {L"RELATION", L"THWPartView", &XMLCurrentIs<THWPartView>, &OnViewRelation,
     L"THWPartView::AddKeyValue"},
    {L"RELATION", L"THWViewAssistant", &XMLCurrentIs<THWViewAssistant>, &OnAssistantRelation,
     L"THWViewAssistant::AddList"},
    {L"KEY", L"THWViewAssistant", &XMLCurrentIs<THWViewAssistant>, &OnAssistedKey,
     L"IHWAssistedKey::Add"},
};

// Gives null for an element of another class.
IHWPartView* AsPartView(IHWInfo* element) { return dynamic_cast<THWPartView*>(element); }

// At the end of a part's import its views hand their commands to the data set's store.
void MovePartViewCommands(THWPartInfo& part) {
  THWDBObjectVector& views = part.GetViews();
  // Entries that are not THWPartView objects are passed over.
  for (std::uint32_t i = 0; i < views.Size(); ++i)
    if (auto* view = dynamic_cast<THWPartView*>(views.GetInfoAt(i))) view->MoveCmdsToDataSet();
}

bool importStepAdded = false;

}  // namespace

void RegisterDrawingClasses() {
  THWPartInfo::SetPartViewCast(&AsPartView);
  // Registration may run more than once, but a second copy of the step would run the move twice
  // for each part. The flag is not reset by UnregisterDrawingClasses, because the step stays in
  // place then.
  if (!importStepAdded) {
    importStepAdded = true;
    THWPartInfo::AddImportStep(&MovePartViewCommands);
  }
  // Classes the broker already knows keep their present factory.
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker())
    for (const DrawingClassRow& row : kDrawingClassRows)
      if (!broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  TXMLImport::RegisterElements(kDrawingElements);
}

void UnregisterDrawingClasses() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  // Without a broker there are no factories to withdraw.
  if (!broker) return;
  for (const DrawingClassRow& row : kDrawingClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
