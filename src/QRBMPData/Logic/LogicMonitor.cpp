/*
 * Stores the project's logic monitor as a tree: the monitor holds a vector of sets, and a set
 * holds a label and a vector of watched logic IDs. Both DoIOObject methods pass the object's own
 * values block first and then its child list, which a filter flag can leave out.
 */
#include "QRBMPData/Logic/LogicMonitor.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

const wchar_t* const kMonitoredLabel = L"Monitored LogicSource";

// A set calls this while constructing ids_, when its TMPObject base is already complete. Without a
// project the IDs get a null register.
TBVIVector<TLogicID>::TRegister* MonitorSetRegistry(IMPObject* object) {
  IMPProject* project = object->GetProject();
  return project ? project->GetValueRegistry(1) : nullptr;
}

}  // namespace

IQRBClass* CreateMPLogicMonitorSet(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMPLogicMonitorSet(parent);
}

IBlockObject* MakeProjectLogicMonitor(IBlockObject* project, std::uint32_t id) {
  return new TMPLogicMonitor(project, id);
}

// ---- set

TMPLogicMonitorSet::TMPLogicMonitorSet(IBlockObject* owner)
    : TMPObject(owner, 0, 0, 0),
      ids_(this, 2, L"MonitoredLogicID", MonitorSetRegistry(this), kMonitoredLabel, 0) {
  SetClassInfo(&CLSID_TMPLogicMonitorSet);
}

// The elements have this set as their owner, so they go while it is still whole.
TMPLogicMonitorSet::~TMPLogicMonitorSet() { ids_.ClearWithoutNotify(); }

void TMPLogicMonitorSet::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* ids = &ids_;
    filter->DoIONamedBO(L"&LogicIDs", &ids, 2);
  }
  // Runs even when the child list was skipped, so the IDs present carry the label after either
  // path.
  ids_.LabelLogicIDs(kMonitoredLabel);
}

// ---- monitor

TMPLogicMonitor::TMPLogicMonitor(IBlockObject* owner, std::uint32_t id)
    : TMPObject(owner, id, 0, 0),
      sets_(&CLSID_TMPLogicMonitorSet, this, 2, L"LMS", 0x80) {}

void TMPLogicMonitor::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* sets = &sets_;
    filter->DoIONamedBO(L"&MonitorSets", &sets, 2);
  }
}

}  // namespace Mpd_ns
