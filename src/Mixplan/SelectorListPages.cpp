// The list pages of a mixer's snapshot logics and its timers beside its fader channels
// ("TFaderChannelFrm"), the timers' settings in the editors below the list. The mixer's own row
// keeps its property page. The selectors and the selector source lists are the audio system's
// pages (SelectorFrames.cpp, LogicListFrames.cpp).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/ObjGroupsColorDialog.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"

namespace Mixplan {

namespace {

// The mixer a row of the fader-channel frame stands for: the mixer above the object, or the
// mixer of a fader channel.
Mpd_ns::IVirtualMixer* SelectorPagesMixerOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return mixer;
  auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
  Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

Bo_ns::IBlockObject* SelectorPagesSnapshotsOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = SelectorPagesMixerOf(object);
  return mixer ? Qrbobjedit::SnapshotLogicsContextOf(mixer->AsBO()) : nullptr;
}

Bo_ns::IBlockObject* SelectorPagesTimersOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = SelectorPagesMixerOf(object);
  return mixer ? Qrbobjedit::TimersContextOf(mixer->AsBO()) : nullptr;
}

}  // namespace

void RegisterSelectorListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  (void)Qrbobjedit::RegisterSelectorControllers();
  (void)Qrbobjedit::RegisterSnapshotLogicControllers();
  // The object groups' colours are chosen in the program's dialog.
  InstallObjGroupsColorDialog();

  TListPageDef snapshots;
  snapshots.caption = L"Snapshot Logics";
  snapshots.name = L"SnapshotLogics";
  snapshots.controllerKind = Qrbobjedit::kCtrlTypeSnapshotLogic;
  snapshots.columns = {{L"No.", 50}, {L"Name", 220}};
  snapshots.buttons = {1, 7};
  snapshots.contextOf = &SelectorPagesSnapshotsOf;
  snapshots.trailing = true;
  RegisterListPage(L"TFaderChannelFrm", std::move(snapshots));

  TListPageDef timers;
  timers.caption = L"Timers";
  timers.name = L"Timers";
  timers.controllerKind = Qrbobjedit::kCtrlTypeTimer;
  timers.columns = {{L"No.", 50}, {L"Name", 220}};
  timers.contextOf = &SelectorPagesTimersOf;
  // The settings of the selected timer below the list.
  timers.guiDefName = L"GUI_TIMER_LOGIC";
  timers.trailing = true;
  RegisterListPage(L"TFaderChannelFrm", std::move(timers));
}

}  // namespace Mixplan
