#include "support/ProjectFakes.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"

namespace QrbTest {

using namespace Bo_ns;

const TQRBClassID kHistoryItemID =
    MakeClassID(0xBCD74D0B, 0x1CCE, 0x4F7E, {0x8B, 0xC6, 0x2E, 0xB0, 0x55, 0x46, 0x0F, 0x31});

namespace {

ttyp_u& MessageType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 4096, 0x10, nullptr));
  return type;
}

// A model object with named properties that it streams in "Values".
class TPropertyModel : public Mpd_ns::TMPObject {
 public:
  TPropertyModel(IBlockObject* parent, TQRBClassInfo* info) : TMPObject(parent, info) {}
  void Add(const wchar_t* name, ttyp& type) {
    TQRBPropertyInfoTypesEx description(name, &type, &tstorValue, &taccReadWrite, &tpresPlain);
    AddProperty(description, PROP_GROUP_FIXED_NAME);
  }
  void DoIOObject(TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    for (std::uint32_t i = 0; i < GetPropertyCount(); ++i) filter->DoIOProperty(GetPropertyAt(i));
    EndIO(filter);
  }
};

class THistoryItemStandIn : public TPropertyModel {
 public:
  THistoryItemStandIn(IBlockObject* parent, TQRBClassInfo* info) : TPropertyModel(parent, info) {
    Add(L"Message", MessageType());
    Add(L"Hidden", ttypBool);
    Add(L"MPVersion", ttypUInt32);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::THistoryItemStandIn"; }
};

class TLocationNameStandIn : public TPropertyModel {
 public:
  TLocationNameStandIn(IBlockObject* parent, TQRBClassInfo* info) : TPropertyModel(parent, info) {
    Add(L"Label", MessageType());
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TLocationNameStandIn"; }
};

IQRBClass* CreateHistoryItem(IBlockObject* parent, TQRBClassInfo*& info) {
  return new THistoryItemStandIn(parent, info);
}
IQRBClass* CreateLocationName(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TLocationNameStandIn(parent, info);
}

IBlockObject* MakeHistory(IBlockObject* project, std::uint32_t) {
  return new THistoryStandIn(project);
}
IBlockObject* MakeLogicMonitor(IBlockObject* project, std::uint32_t) {
  return new TLogicMonitorStandIn(project);
}
IBlockObject* MakeGlobalData(IBlockObject* project, std::uint32_t) {
  return new TGlobalDataStandIn(project);
}

}  // namespace

THistoryStandIn::THistoryStandIn(IBlockObject* parent)
    : TMPObject(parent, 11, 0, 0), items(&kHistoryItemID, this, 1, L"History", 0) {}

void THistoryStandIn::DoIOObject(TBlockFilter* filter) {
  IBlockObject* vector = &items;
  filter->DoIONamedBO(L"&Items", &vector, 1);
}

void TLogicMonitorStandIn::DoIOObject(TBlockFilter* filter) {
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  filter->DoIOUInt32(L"Sets", &sets);
  EndIO(filter);
}

void TGlobalDataStandIn::DoIOObject(TBlockFilter* filter) {
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  filter->DoIOUInt32(L"HWVersion", &hwVersion);
  EndIO(filter);
}

ProjectChildrenScope::ProjectChildrenScope(bool withLogicMonitor) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  if (!broker->IsRegistered(&kHistoryItemID))
    broker->Register(&kHistoryItemID, &CreateHistoryItem, "QrbTest::THistoryItem");
  if (!broker->IsRegistered(&Mpd_ns::CLSID_TLocationName))
    broker->Register(&Mpd_ns::CLSID_TLocationName, &CreateLocationName, "QrbTest::TLocationName");
  Mpd_ns::SetProjectChildFactory(Mpd_ns::TProjectChild::History, &MakeHistory);
  Mpd_ns::SetProjectChildFactory(Mpd_ns::TProjectChild::LogicMonitor,
                                 withLogicMonitor ? &MakeLogicMonitor : nullptr);
  Mpd_ns::SetProjectChildFactory(Mpd_ns::TProjectChild::GlobalData, &MakeGlobalData);
}

ProjectChildrenScope::~ProjectChildrenScope() {
  // The program's own children come back for the tests that follow.
  Mpd_ns::ResetProjectChildFactory(Mpd_ns::TProjectChild::History);
  Mpd_ns::ResetProjectChildFactory(Mpd_ns::TProjectChild::LogicMonitor);
  Mpd_ns::ResetProjectChildFactory(Mpd_ns::TProjectChild::GlobalData);
}

}  // namespace QrbTest
