#include "QRBMPData/DSP/DSPPlugin.h"

#include "QRBMPData/Project/MPDataTImplInst.h"

namespace Mpd_ns {

TDSPPlugin::TDSPPlugin(Bo_ns::IBlockObject* owner)
    : IQRBClass(&CLSID_TDSPPlugin), TBaseDSPPlugin(nullptr) {
  // Taken before the owner: an element of an object vector would be named by its class name,
  // and a plug-in is "DSPPLUGIN" and its ID wherever it stands.
  SetUniqueNamePrefix(L"DSPPLUGIN");
  if (owner && owner->GetBinaryFormat() != 0) SetBinaryFormat(owner->GetBinaryFormat());
  SetParent(owner);
}

Bo_ns::IQRBClass* CreateDSPPlugin(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  auto* block = parent ? dynamic_cast<Bo_ns::TBlockObject*>(parent) : nullptr;
  auto* plugin = new TDSPPlugin(block ? static_cast<Bo_ns::IBlockObject*>(block) : nullptr);
  plugin->IQRBClass::SetClassInfo(&CLSID_TDSPPlugin);
  return plugin;
}

}  // namespace Mpd_ns
