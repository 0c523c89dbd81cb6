#include "HWDB/XMLParser/Store/HWDBClasses.h"

#include <memory>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Parts/DrawingClasses.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "HWDB/XMLParser/Parts/PartClasses.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"
#include "HWDB/XMLParser/Store/HWConfigControlAction.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Platform/DebugSink.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"

namespace Hwinfo_ns {

namespace {

bool registered = false;

template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object;
  if constexpr (std::is_same_v<T, THWInfoRoot>) object = new T(parent, nullptr);
  else object = new T(parent);
  static_cast<Bo_ns::IQRBClass*>(object)->SetClassInfo(ID);
  return object;
}

struct Row {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

// The classes of the database in registration order; a class joins the table when it exists.
const Row kRows[] = {
    {&ClassID_THWRelation, &Create<THWRelation, &ClassID_THWRelation>, "Hwinfo_ns::THWRelation"},
    {&ClassID_THWStringInfo, &Create<THWStringInfo, &ClassID_THWStringInfo>,
     "Hwinfo_ns::THWStringInfo"},
    {&ClassID_THWStringList, &Create<THWStringList, &ClassID_THWStringList>,
     "Hwinfo_ns::THWStringList"},
    {&ClassID_THWInfoRoot, &Create<THWInfoRoot, &ClassID_THWInfoRoot>, "Hwinfo_ns::THWInfoRoot"},
    {&ClassID_THWDefine, &Create<THWDefine, &ClassID_THWDefine>, "Hwinfo_ns::THWDefine"},
    {&ClassID_THWChangeMessage, &Create<THWChangeMessage, &ClassID_THWChangeMessage>,
     "Hwinfo_ns::THWChangeMessage"},
    {&ClassID_TXMLClass, &Create<TXMLClass, &ClassID_TXMLClass>, "Hwinfo_ns::TXMLClass"},
    {&ClassID_TXMLPropertyGroup, &Create<TXMLPropertyGroup, &ClassID_TXMLPropertyGroup>,
     "Hwinfo_ns::TXMLPropertyGroup"},
    {&ClassID_TXMLProperty, &Create<TXMLProperty, &ClassID_TXMLProperty>,
     "Hwinfo_ns::TXMLProperty"},
    {&ClassID_TXMLGUIFrameDef, &Create<TXMLGUIFrameDef, &ClassID_TXMLGUIFrameDef>,
     "Hwinfo_ns::TXMLGUIFrameDef"},
    {&ClassID_TXMLGUIControlDef, &Create<TXMLGUIControlDef, &ClassID_TXMLGUIControlDef>,
     "Hwinfo_ns::TXMLGUIControlDef"},
    {&ClassID_THWFitter, &Create<THWFitter, &ClassID_THWFitter>, "Hwinfo_ns::THWFitter"},
    {&ClassID_THWFitPart, &Create<THWFitPart, &ClassID_THWFitPart>, "Hwinfo_ns::THWFitPart"},
    {&ClassID_THWFitConnect, &Create<THWFitConnect, &ClassID_THWFitConnect>,
     "Hwinfo_ns::THWFitConnect"},
    {&ClassID_THWFitCondition, &Create<THWFitCondition, &ClassID_THWFitCondition>,
     "Hwinfo_ns::THWFitCondition"},
    {&ClassID_THWConfigControlActionBehavior,
     &Create<THWConfigControlActionBehavior, &ClassID_THWConfigControlActionBehavior>,
     "Hwinfo_ns::THWConfigControlActionBehavior"},
    {&ClassID_THWConfigControlAction,
     &Create<THWConfigControlAction, &ClassID_THWConfigControlAction>,
     "Hwinfo_ns::THWConfigControlAction"},
};

// The ID schema of the fitters, alive for the whole run.
Bo_ns::TObjectIDSchema& FitterSchema() {
  static Bo_ns::TObjectIDSchema schema(L"HWFitter", 0x1001, 1, 254, 0, L"(None)", 255, 4,
                                       Bo_ns::GetUIntConverter(), nullptr);
  return schema;
}

}  // namespace

void RegisterHWDBClasses() {
  if (registered) return;
  registered = true;
  if (!Bo_ns::GetQRBClassBroker()) Platform::DebugOutput(L"Class Broker not initialized!");
  for (const Row& row : kRows) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (broker && !broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  }
  // The members and drawings first: the part's element handlers hand on to theirs.
  RegisterPartMemberClasses();
  RegisterDrawingClasses();
  RegisterPartClasses();
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker()) {
    static Bo_ns::TNoFilter noFilter;
    if (!broker->FindTypeDef(L"HWI_HWFITTER"))
      broker->RegisterTypeDef(L"HWI_HWFITTER",
                              new Bo_ns::TQRBItemIDDef(&FitterSchema(), &noFilter, 0));
  }
}

void UnregisterHWDBClasses() {
  if (!registered) return;
  registered = false;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker) return;
  for (const Row& row : kRows) broker->Unregister(row.id);
  UnregisterDrawingClasses();
  UnregisterPartClasses();
  UnregisterPartMemberClasses();
}

bool AreHWDBClassesRegistered() { return registered; }

}  // namespace Hwinfo_ns
