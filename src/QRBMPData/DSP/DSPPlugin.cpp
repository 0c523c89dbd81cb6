#include "QRBMPData/DSP/DSPPlugin.h"

#include "QRBMPData/Project/MPDataTImplInst.h"

namespace Mpd_ns {

TDSPPlugin::TDSPPlugin(Bo_ns::IBlockObject* owner)
    : IQRBClass(&CLSID_TDSPPlugin), TBaseDSPPlugin(owner) {
  SetUniqueNamePrefix(L"DSPPLUGIN");
}

Bo_ns::IQRBClass* CreateDSPPlugin(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  auto* block = parent ? dynamic_cast<Bo_ns::TBlockObject*>(parent) : nullptr;
  auto* plugin = new TDSPPlugin(block ? static_cast<Bo_ns::IBlockObject*>(block) : nullptr);
  plugin->IQRBClass::SetClassInfo(&CLSID_TDSPPlugin);
  return plugin;
}

}  // namespace Mpd_ns
