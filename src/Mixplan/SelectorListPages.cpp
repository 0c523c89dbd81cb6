// The list pages of the selectors: under "TAudioSystemFrm" the rotary selectors and the
// selector source lists with the entries of the selected list beside them; beside a mixer's
// fader channels ("TFaderChannelFrm") the mixer's snapshot logics and its timers, whose
// settings stand in the editors below the list. The mixer's own row keeps its property page.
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
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "QRBMPLogic/Ctrlselsourcelist.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"

namespace Mixplan {

namespace {

std::int32_t SelectorPagesCount(const wchar_t* frameClass) {
  const std::vector<TListPageDef>* before = ListPagesOf(frameClass);
  return static_cast<std::int32_t>(before ? before->size() : 0);
}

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

  TListPageDef selectors;
  selectors.caption = L"Selectors";
  selectors.name = L"Selectors";
  selectors.controllerKind = Qrbobjedit::kCtrlTypeSelector;
  selectors.columns = {{L"No.", 50}, {L"Name", 220}};
  selectors.buttons = {1, 7};
  selectors.contextOf = &Qrbobjedit::SelectorsContextOf;
  selectors.trailing = true;
  RegisterListPage(L"TAudioSystemFrm", std::move(selectors));

  const std::int32_t listsPage = SelectorPagesCount(L"TAudioSystemFrm");
  TListPageDef lists;
  lists.caption = L"Selector Source Lists";
  lists.name = L"SelSourceLists";
  lists.controllerKind = Qrbobjedit::kCtrlTypeSelSrcList;
  lists.columns = {{L"No.", 40}, {L"Name", 120}, {L"Entries", 80}};
  lists.buttons = {1, 7};
  lists.contextOf = &Qrbobjedit::SelSrcListsContextOf;
  lists.widthShare = 1;
  lists.trailing = true;
  RegisterListPage(L"TAudioSystemFrm", std::move(lists));

  // The entries of the list selected beside them: a page-break row twice as high, its texts
  // drawn by the controller in the lower half.
  TListPageDef entries;
  entries.caption = L"Selector Sources";
  entries.name = L"SelSources";
  entries.controllerKind = Qrbobjedit::kCtrlTypeSelSourceItems;
  entries.columns = {{L"No.", 36}, {L"Label", 120}, {L"Source Left", 140}, {L"Source Right", 140}};
  entries.buttons = {1, 2, 7};
  entries.contextMasterPage = listsPage;
  entries.besidePrevious = true;
  entries.trailing = true;
  entries.widthShare = 1;
  entries.viewOptions = Qrbobjedit::kViewDrawText | Qrbobjedit::kViewMeasureItems;
  RegisterListPage(L"TAudioSystemFrm", std::move(entries));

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
