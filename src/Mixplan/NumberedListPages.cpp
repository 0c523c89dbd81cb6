// The numbered lists with limits as list pages: the input pools of an audio system, the PGM
// routing rules of a mixer, and the global resources of the global data with the subscribers of
// the selected resource beside them.
#include "Mixplan/ListPagesFrame.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPLogic/CtrlNumberedLists.h"

namespace Mixplan {

namespace {

// The most characters an input pool's name takes.
constexpr std::int32_t kInputPoolLabelLength = 7;

Bo_ns::IBlockObject* InputPoolsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !audio; at = at->GetParent())
    audio = dynamic_cast<Mpd_ns::IAudio*>(at);
  Bo_ns::IBOBaseVector* pools = audio ? audio->GetInputPools() : nullptr;
  return pools ? pools->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* PGMRulesContextOf(Bo_ns::IBlockObject* object) {
  // The fader-channel frame shows a mixer or one of its channels.
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !mixer; at = at->GetParent())
    mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at);
  if (!mixer) {
    auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
    Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
    mixer = child ? child->GetVirtualMixer() : nullptr;
  }
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  return rules ? rules->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* GlobalResourcesContextOf(Bo_ns::IBlockObject* object) {
  auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  return resources ? resources->GetBlockObject() : nullptr;
}

}  // namespace

void RegisterNumberedListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterNumberedListControllers();

  TListPageDef pools;
  pools.caption = L"Input Pools";
  pools.name = L"InputPools";
  pools.controllerKind = Qrbobjedit::kCtrlTypeInputPool;
  pools.columns = {{L"No.", 50}, {L"Name", 200}};
  pools.buttons = {1, 7};
  pools.contextOf = &InputPoolsContextOf;
  pools.labelMaxLength = kInputPoolLabelLength;
  pools.trailing = true;
  RegisterListPage(L"TAudioSystemFrm", std::move(pools));

  TListPageDef rules;
  rules.caption = L"PGM Routing Rules";
  rules.name = L"PGMRules";
  rules.controllerKind = Qrbobjedit::kCtrlTypePGMRules;
  rules.columns = {{L"No.", 50}, {L"Name", 200}};
  rules.buttons = {1, 7};
  rules.contextOf = &PGMRulesContextOf;
  rules.trailing = true;
  // Beside the mixer's fader channels: the mixer's own row keeps its property page.
  RegisterListPage(L"TFaderChannelFrm", std::move(rules));

  const std::vector<TListPageDef>* before = ListPagesOf(L"TGlobalControlFrm");
  const auto resourcesPage = static_cast<std::int32_t>(before ? before->size() : 0);
  TListPageDef resources;
  resources.caption = L"Global Resources";
  resources.name = L"GlobalResources";
  resources.controllerKind = Qrbobjedit::kCtrlTypeGlobalRes;
  resources.columns = {{L"No.", 50}, {L"Name", 200}};
  resources.buttons = {1, 7};
  resources.contextOf = &GlobalResourcesContextOf;
  resources.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(resources));

  TListPageDef subscribers;
  subscribers.caption = L"Resource Subscribers";
  subscribers.name = L"ResourceSubscribers";
  subscribers.controllerKind = Qrbobjedit::kCtrlTypeGlobalResSub;
  subscribers.columns = {{L"No.", 50}, {L"Name", 200}};
  subscribers.buttons = {1, 7};
  subscribers.contextMasterPage = resourcesPage;
  subscribers.besidePrevious = true;
  subscribers.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(subscribers));
}

}  // namespace Mixplan
