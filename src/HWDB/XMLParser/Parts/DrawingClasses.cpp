#include "HWDB/XMLParser/Parts/DrawingClasses.h"

#include "HWDB/XMLParser/Parts/DrawingClassIDs.h"
#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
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
};

TXMLElementAction Refused(const wchar_t* message) {
  TXMLElementAction action;
  action.refused = true;
  action.message = message;
  return action;
}

TXMLElementAction Into(IHWInfo* result) {
  TXMLElementAction action;
  action.setsCurrent = true;
  action.result = result;
  return action;
}

// The handler that was registered for RELATION before this one: relations inside views are
// ours, every other place stays with it.
TXMLElementHandler previousRelation = nullptr;

TXMLElementAction OnDraw(TXMLImport&, xmlNode* element, IHWInfo* current) {
  auto* view = dynamic_cast<THWPartView*>(current);
  if (!view) return Refused(L"<DRAW> is only valid in <VIEW>");
  return Into(view->AddPaintCmd(element));
}

TXMLElementAction OnRelation(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (auto* view = dynamic_cast<THWPartView*>(current)) {
    view->AddKeyValue(element);
    return TXMLElementAction();
  }
  if (previousRelation) return previousRelation(import, element, current);
  return Refused(L"<RELATION> is only valid in part definition, view or XMLClass");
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
  TXMLImport::RegisterElement(L"DRAW", &OnDraw);
  TXMLElementHandler previous = TXMLImport::GetElementHandler(L"RELATION");
  if (previous != &OnRelation) previousRelation = previous;
  TXMLImport::RegisterElement(L"RELATION", &OnRelation);
}

void UnregisterDrawingClasses() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker) return;
  for (const DrawingClassRow& row : kDrawingClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
