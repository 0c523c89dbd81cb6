#include "QRBMPData/DSP/DSP.h"

#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

TDSP::TDSP(Bo_ns::IBlockObject* owner) : TDSPProcessBlock(owner, DSP_PROCESS_TYPE) {
  SetClassInfo(&CLSID_TDSP);
}

void TDSP::InitResources(const TDSPResource& capacity) {
  SetDSPPluginMask(static_cast<std::uint32_t>(GetConst(L"RESOURCE.DSP_PLUGIN_MASK")));
  TakeCapacity(capacity);
}

void TDSP::AddProcessBlock(IDSPProcessBlock* block) {
  auto* placed = block ? dynamic_cast<TDSPProcessBlock*>(block) : nullptr;
  if (!placed || placed == this) return;
  TMPObjectVec& subs = GetSubProcList();
  for (std::uint32_t i = 0; i < subs.Size(); ++i) {
    auto* sub = dynamic_cast<TDSPProcessBlock*>(subs.GetByIndex(i));
    if (sub && sub->GetProcessTypeID() == 0x2003) {
      subs.Delete(static_cast<int>(i));
      break;
    }
  }
  // A block has one owner: it leaves the list it stood in (the unassigned list, as a rule).
  if (auto* from = dynamic_cast<Bo_ns::IBOBaseVector*>(placed->GetParent()))
    if (from != static_cast<Bo_ns::IBOBaseVector*>(&subs))
      if (const int at = from->GetIndexOf(placed); at >= 0) from->RemoveAt(at);
  subs.InsertElem(static_cast<std::uint32_t>(-1), placed, true);
  TSubProcClassMap classes = GetSubProcClasses();
  classes[DSP_SUBPROC_ANY].insert(placed->GetProcessTypeID());
  classes[DSP_SUBPROC_STANDARD].insert(placed->GetProcessTypeID());
  SetSubProcClasses(classes);
  MarkStale();
}

TDSPModuleChannels TDSP::GetModuleChannelCapacity() {
  IFittingProcessor* processor = FindFittingProcessor();
  TDSPModule* module = processor ? processor->GetModule(GetID() >> 8) : nullptr;
  return module ? module->GetChannelCapacity() : TDSPModuleChannels();
}

TDSPModuleChannels TDSP::GetModuleChannelsUsed() {
  TDSPModuleChannels used;
  auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
  if (!list) {
    const TDSPResource own = GetResources();
    return TDSPModuleChannels(own.values[TDSPResource::CH_IN], own.values[TDSPResource::CH_OUT]);
  }
  for (std::uint32_t i = 0; i < list->Size(); ++i) {
    auto* dsp = dynamic_cast<TDSP*>(list->GetByIndex(i));
    if (!dsp || (dsp->GetID() >> 8) != (GetID() >> 8)) continue;
    const TDSPResource r = dsp->GetResources();
    used.Add(0, r.values[TDSPResource::CH_IN]);
    used.Add(1, r.values[TDSPResource::CH_OUT]);
  }
  return used;
}

TDSPModuleChannels TDSP::GetModuleChannelsFree() {
  return TDSPModuleChannels(GetModuleChannelCapacity(), GetModuleChannelsUsed());
}

double TDSP::GetFreeFigure() {
  const TDSPResource capacity = GetCapacity();
  const TDSPResource available = GetFree();
  const double r = available.GetFigure(capacity);
  const double c = GetModuleChannelsFree().GetFigure(GetModuleChannelCapacity());
  return r + c;
}

void TDSP::DoIOObject(Bo_ns::TBlockFilter* filter) {
  if (filter->GetDirection() != Bo_ns::BF_DIR_WRITE) return;
  const TDSPResource used = GetResources();
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  std::uint16_t in = static_cast<std::uint16_t>(used.values[TDSPResource::CH_IN]);
  std::uint16_t out = static_cast<std::uint16_t>(used.values[TDSPResource::CH_OUT]);
  values->DoIOUInt16(L"ChannelsIn", &in);
  values->DoIOUInt16(L"ChannelsOut", &out);
  EndIO(values);
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN))
    Bo_ns::DoIOOwnedBO(filter, L"&SubProcs", &GetSubProcList(), 0);
}

Bo_ns::IQRBClass* CreateDSP(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TDSP(parent);
}

// ---- the module side

std::uint32_t TDSPModule::GetModuleNumber() {
  auto* object = dynamic_cast<IMPObject*>(this);
  return object && object->AsBO() ? object->AsBO()->GetID() : 0;
}

void TDSPModule::InitDSP(IDSP* dsp) {
  if (!dsp || !dsp->AsMPO()) return;
  const std::uint32_t slot = dsp->AsMPO()->AsBO()->GetID() & 0xFF;
  dsp->InitResources(GetDSPResources(slot));
}

}  // namespace Mpd_ns
