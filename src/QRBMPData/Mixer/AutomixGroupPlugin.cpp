/*
 * Answers a DSP plug-in's model-object questions by asking the group that owns it. Context calls
 * such as device, unit, project or constant look the parent up anew through Group() and forward to
 * it, so the plug-in keeps no copy of its context. Streaming takes another path and goes to the
 * inherited binary routines.
 */
#include "QRBMPData/Mixer/AutomixGroupPlugin.h"

namespace Mpd_ns {

using namespace Bo_ns;

// TDSPPlugin is constructed before the members, so its block object can already be handed to both
// of them as their owner.
AutomixGroupPlugin::AutomixGroupPlugin(IBlockObject* group)
    : TDSPPlugin(group),
      values_(static_cast<IBlockObject*>(static_cast<TDSPPlugin*>(this))),
      label_(static_cast<IBlockObject*>(static_cast<TDSPPlugin*>(this)), 0, L"", 0, nullptr) {}

AutomixGroupPlugin::~AutomixGroupPlugin() = default;

// Null when there is no parent or the parent is no model object, which is why each forwarder tests
// the result.
IMPObject* AutomixGroupPlugin::Group() { return dynamic_cast<IMPObject*>(GetParent()); }

IBaseDevice* AutomixGroupPlugin::GetDevice() {
  IMPObject* group = Group();
  return group ? group->GetDevice() : nullptr;
}

IAllocProvider* AutomixGroupPlugin::GetAllocProvider() {
  IMPObject* group = Group();
  return group ? group->GetAllocProvider() : nullptr;
}

IIOUnit* AutomixGroupPlugin::GetIOUnit() {
  IMPObject* group = Group();
  return group ? group->GetIOUnit() : nullptr;
}

IBlockObject* AutomixGroupPlugin::FindUnitItem(const TBUnitItemIdent& key) {
  IMPObject* group = Group();
  return group ? group->FindUnitItem(key) : nullptr;
}

IMPProject* AutomixGroupPlugin::GetProject() {
  IMPObject* group = Group();
  return group ? group->GetProject() : nullptr;
}

// A null context becomes the plug-in itself, so the group still learns for whom it looks the
// constant up.
std::int32_t AutomixGroupPlugin::GetConst(const std::wstring& name, IMPObject* context,
                                          std::int32_t defaultValue, std::uint32_t flags) {
  IMPObject* group = Group();
  return group ? group->GetConst(name, context ? context : this, defaultValue, flags)
               : defaultValue;
}

// A null name becomes an empty string, since a std::wstring must not be built from a null pointer.
std::int32_t AutomixGroupPlugin::GetConst(const wchar_t* name, IMPObject* context,
                                          std::int32_t defaultValue, std::uint32_t flags) {
  return GetConst(std::wstring(name ? name : L""), context, defaultValue, flags);
}

std::wstring AutomixGroupPlugin::GetDescription(int) { return GetParamsText(); }

Hwinfo_ns::IHWInfoDB* AutomixGroupPlugin::GetHWInfoDB() {
  IMPObject* group = Group();
  return group ? group->GetHWInfoDB() : nullptr;
}

// A null stream fails here, before the binary routine runs.
bool AutomixGroupPlugin::ToStream(Platform::Stream* stream, const TBlockFilterVersion* versions) {
  return stream && ToBinaryStream(stream, false, versions);
}

bool AutomixGroupPlugin::FromStream(Platform::Stream* stream,
                                    const TBlockFilterVersion* versions) {
  return stream && FromBinaryStream(stream, false, versions, 0);
}

}  // namespace Mpd_ns
