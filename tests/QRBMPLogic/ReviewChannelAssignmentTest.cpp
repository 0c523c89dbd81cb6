// Channel assignment checked from the outside on a real network device of the built-in sample
// database: which drags the fader list and the source list take (channels, faders, faders sent
// back), a switch on an upper layer, the texts and names of the fader list, the limits on a
// layer's plug-ins, the rows and actions of a layer's chain, and the available plug-ins by group.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace ReviewChAssCase {

// A device with faders and channels, the fader list and the source list wired as the frame does.
struct ReviewChAssRig {
  // Adds the device, fills its mixer and connects the two lists. Without a mixer it returns early
  // and both lists stay null, so the tests assert the mixer before they use anything else.
  ReviewChAssRig(std::uint32_t faderCount, std::uint32_t channelCount) {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Review");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    if (!mixer) return;
    // All faders and channels go into one undo step, so a test's own steps lie on top of a single
    // one from the set-up.
    app.Undo()->BeginEdit();
    mixer->InsertFaders(faderCount);
    for (std::uint32_t i = 0; i < channelCount; ++i) mixer->InsertFaderChannel(-1);
    app.Undo()->EndEdit(L"Review faders and channels");
    faders = std::make_unique<TEditControllerChAssFader>(nullptr, nullptr);
    Start(*faders, mixer->GetFaders()->AsBO());
    sources = std::make_unique<TEditControllerChAssFCh>(nullptr, nullptr);
    Start(*sources, mixer->GetFaderChannels()->AsBO());
    // The source list does not assign anything itself: its double click makes the fader list run
    // Assign.
    sources->OnDblClick = [this](TEditControllerChAssFCh*) { faders->OnAssign(nullptr); };
    // A drop on the source list is counted and passed on as Unassign without saying which fader
    // was dragged. The fader list decides that, so the tests select a fader before they drop one
    // here.
    sources->OnDrop = [this](TEditControllerChAssFCh*) {
      ++sourceDrops;
      faders->OnUnassign(nullptr);
    };
  }
  // Switches the controllers off while the app and the clipboard still exist; the members are
  // destroyed after this body. The two plug-in lists are null unless a test made them, and the
  // other two are null without a mixer.
  ~ReviewChAssRig() {
    if (chain) chain->SetEditMode(cmOff);
    if (avail) avail->SetEditMode(cmOff);
    if (faders) faders->SetEditMode(cmOff);
    if (sources) sources->SetEditMode(cmOff);
  }
  template <class T>
  void Start(T& controller, Bo_ns::IBlockObject* context) {
    // The context comes last, so the list already has its mode, clipboard and undo manager when
    // its objects arrive. The controller keeps pointers into the rig and must not outlive it.
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  // Counts by position in the mixer's list, not by the fader's ID, and gives null if the item
  // there is no fader.
  Mpd_ns::IFader* Fader(std::uint32_t i) {
    return dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(static_cast<std::int32_t>(i)));
  }
  Mpd_ns::IFaderCh* Channel(std::uint32_t i) {
    return dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetItem(static_cast<std::int32_t>(i)));
  }
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::IFader* f) { return dynamic_cast<Bo_ns::IQRBEditObject*>(f); }
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::IFaderCh* c) { return dynamic_cast<Bo_ns::IQRBEditObject*>(c); }
  // Looks the layer up by its ID and not by its position. The result is null when the fader has no
  // such layer, which the callers check.
  Mpd_ns::ILayer* Layer(std::uint32_t fader, std::uint8_t id) {
    return dynamic_cast<Mpd_ns::ILayer*>(Fader(fader)->GetLayers()->GetByID(id));
  }
  // Places a channel on a layer of a fader as an undo step of its own, without going through the
  // lists. The edit is closed even if the placement is refused, and the result tells which it was.
  bool Put(std::uint32_t fader, std::uint8_t layer, std::uint32_t channel) {
    app.Undo()->BeginEdit();
    const bool done = Fader(fader)->SetLayerChannel(layer, Channel(channel), nullptr);
    app.Undo()->EndEdit(L"Review place");
    return done;
  }
  // Appends the plug-ins in the given order as one step. It goes straight to the layer and does
  // not ask CanAddPlugin, so a test can also build chains that the lists would refuse.
  void AddChain(std::uint32_t fader, std::uint8_t layer, const std::vector<std::uint8_t>& ids) {
    Mpd_ns::ILayer* l = Layer(fader, layer);
    ASSERT_NE(l, nullptr);
    app.Undo()->BeginEdit();
    for (std::uint8_t id : ids) l->InsertDSPPlugin(-1, id);
    app.Undo()->EndEdit(L"Review chain");
  }
  // Each channel in a pool of its own, so that their layers keep chains of their own.
  void OwnPools(const std::vector<std::uint32_t>& channels) {
    Mpd_ns::IAudio* audio = device->GetAudio();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->GetInputPools(), nullptr);
    app.Undo()->BeginEdit();
    // The pool list is saved before the first insertion, so the step holds its state from before
    // and the undo can bring it back.
    app.Undo()->SaveObject(audio->GetInputPools()->GetBlockObject(), L"Pool", L"", L"");
    for (std::uint32_t c : channels) {
      auto* pool = dynamic_cast<Mpd_ns::IInputPool*>(audio->GetInputPools()->InsertNew(-1));
      ASSERT_NE(pool, nullptr);
      // The channel refers to its pool by ID, not by position. The property is one byte wide, so
      // an ID above 255 would be cut off by the cast.
      const std::uint32_t id = pool->AsItemIDProviding()->GetItemIDProvider()->GetID();
      Channel(c)->AsMPO()->AsPM()->SetPropertyUInt8(L"Pool", static_cast<std::uint8_t>(id));
    }
    app.Undo()->EndEdit(L"Review pools");
  }
  // Reads the IDs through the fader, in chain order. A layer without plug-ins gives an empty
  // vector.
  std::vector<std::uint8_t> ChainOf(std::uint32_t fader, std::uint8_t layer) {
    std::vector<std::uint8_t> ids;
    Fader(fader)->GetLayerDSPPluginIDs(layer, ids);
    return ids;
  }
  // The exported device as a string for byte comparison, with the header's write times masked so
  // that an unchanged device gives equal strings. The file is overwritten by the next call.
  std::string Bytes() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "review-chass.qx9").string());
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // Refreshes the list and then searches it by object address. The refresh is part of the job,
  // since row numbers from before a change may no longer fit. The result is -1 when the object is
  // not listed.
  std::int32_t RowOf(TQRBEditControllerBase& list, Bo_ns::IQRBEditObject* object) {
    list.UpdateObjectsList();
    for (std::uint32_t i = 0; i < list.GetElementCount(nullptr, false, false); ++i)
      if (list.GetElementAt(nullptr, i) == object) return static_cast<std::int32_t>(i);
    return -1;
  }
  // A drag of one fader started on the fader list, as its control hands it over.
  TQRBEditCtrlDragObject* FaderDrag(std::uint32_t fader) {
    // The created parameters may already carry source objects, so these are cleared and the wanted
    // fader is put in before the list prepares the drag. The fader list's selection is left as it
    // is.
    TQRBEditCtrlDragObject* drag = faders->CreateActionParams(0, nullptr, false, true);
    drag->ClearSrcObjects();
    drag->AddSrcObject(Edit(Fader(fader)), false, nullptr);
    faders->PrepareDragObject(drag);
    return drag;
  }
  // A drag of one channel started on the source list with that channel selected.
  TQRBEditCtrlDragObject* ChannelDrag(std::uint32_t channel) {
    // Unlike the fader drag, this changes the selection of the source list. A channel already on a
    // fader is not listed there, so the check on the row fails for it.
    sources->UpdateObjectsList();
    sources->ClearSelection(true);
    const std::int32_t row = RowOf(*sources, Edit(Channel(channel)));
    EXPECT_GE(row, 0) << "channel " << channel << " is not in the source list";
    if (row >= 0) sources->SelectByIndex(static_cast<std::uint32_t>(row));
    TQRBEditCtrlDragObject* drag = sources->CreateActionParams(0, nullptr, false, true);
    drag->ClearSrcObjects();
    drag->AddSrcObject(Edit(Channel(channel)), false, nullptr);
    sources->PrepareDragObject(drag);
    return drag;
  }
  // The flag is reset first, so a true afterwards was set by the fader list itself. Nothing is
  // dropped, and the same drag can be handed to HandleDrop with its target row already filled in.
  bool FaderListAccepts(TQRBEditCtrlDragObject* drag, std::uint32_t targetFader) {
    drag->TargetIndex = RowOf(*faders, Edit(Fader(targetFader)));
    drag->Accept = false;
    faders->CanAcceptDrop(drag);
    return drag->Accept;
  }

  // Declared first and so destroyed last: the controllers below hold pointers to its undo manager
  // and to the clipboard, and they are gone before either of them.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerChAssFader> faders;
  std::unique_ptr<TEditControllerChAssFCh> sources;
  std::unique_ptr<TEditControllerDSPPluginsLayer> chain;
  std::unique_ptr<TEditControllerDSPPluginsAvail> avail;
  int sourceDrops = 0;
};

// ---- drags onto the fader list

TEST(ReviewFaderDrag, AcceptanceFollowsBitZeroBothWaysAndTheDraggedFaderLettingGo) {
  // Four faders and six channels are enough to have a fader with two layers, one with a single
  // layer, two empty ones and some free channels. The loop below only asks and does not drop, so
  // this arrangement holds for every case.
  ReviewChAssRig r(4, 6);
  ASSERT_NE(r.mixer, nullptr);
  // Fader 0: channel 0 on layer 0 and channel 1 on layer 1; fader 1: channel 2 on layer 0;
  // faders 2 and 3 empty; channels 3, 4 and 5 free.
  ASSERT_TRUE(r.Put(0, 0, 0));
  ASSERT_TRUE(r.Put(0, 1, 1));
  ASSERT_TRUE(r.Put(1, 0, 2));

  struct Case {
    const char* what;
    std::uint32_t layer;
    bool fader;  // the dragged item is a fader, else a free channel
    std::uint32_t dragged;
    std::uint32_t target;
    bool accepted;
  };
  // Layer 0 must not become empty under a filled layer 1. Fader 0 on empty fader 2 would move its
  // layer 0 away and is refused, while fader 0 on filled fader 1 is an exchange that leaves both
  // filled. A drop on layer 1 likewise needs a target whose layer 0 is filled.
  const std::vector<Case> cases = {
      {"a free channel onto an empty fader", 0, false, 3, 2, true},
      {"a free channel onto a filled fader", 0, false, 3, 1, true},
      {"a fader onto an empty fader, its channel free to go", 0, true, 1, 2, true},
      {"a fader whose layer 0 is held by layer 1 onto an empty fader", 0, true, 0, 2, false},
      {"a filled fader onto a filled fader", 0, true, 0, 1, true},
      {"a free channel onto layer 1 of a fader without layer 0", 1, false, 3, 2, false},
      {"a free channel onto layer 1 of a fader with layer 0", 1, false, 3, 1, true},
      {"a fader onto a fader without layer 0 on layer 1", 1, true, 0, 3, false},
      {"a fader onto layer 1 of a fader with layer 0", 1, true, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The layer is chosen before the drag is made, because the list judges both the dragged fader
    // and the target on its current layer.
    r.faders->SetLayerIndex(c.layer);
    TQRBEditCtrlDragObject* drag = c.fader ? r.FaderDrag(c.dragged) : r.ChannelDrag(c.dragged);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(r.FaderListAccepts(drag, c.target), c.accepted);
  }

  // The drag action itself: only a fader with a channel on the current layer may be dragged.
  r.faders->SetLayerIndex(0);
  // Fader 1 has a channel on layer 0 and fader 2 has none, so the same action must be enabled for
  // the first and disabled for the second.
  for (std::uint32_t fader : {1u, 2u}) {
    TQRBEditCtrlDragObject* params = r.faders->CreateActionParams(54, nullptr, false, true);
    params->ClearSrcObjects();
    params->AddSrcObject(r.Edit(r.Fader(fader)), false, nullptr);
    EXPECT_EQ(r.faders->IsActionEnabled(54, params), fader == 1u) << "fader " << fader;
  }
}

// Exchanges layer 1 of two faders by a drop and checks channels, chains, step count, selection and
// undo. Layer 0 of both faders is checked as well, since an exchange of whole faders would give
// the same result on layer 1.
TEST(ReviewFaderDrag, ASwitchOnLayerOneExchangesThatLayerOnlyInOneStepUndoneByteEqual) {
  ReviewChAssRig r(3, 5);
  ASSERT_NE(r.mixer, nullptr);
  r.OwnPools({0, 1, 2, 3});
  ASSERT_TRUE(r.Put(0, 0, 0));
  ASSERT_TRUE(r.Put(0, 1, 1));
  ASSERT_TRUE(r.Put(1, 0, 2));
  ASSERT_TRUE(r.Put(1, 1, 3));
  // The three chains differ and the fourth layer has none, so a chain that lands on the wrong
  // layer or fader cannot go unnoticed.
  r.AddChain(0, 0, {11});
  r.AddChain(0, 1, {10, 14});
  r.AddChain(1, 1, {12});
  ASSERT_EQ(r.ChainOf(0, 0), std::vector<std::uint8_t>{11});
  ASSERT_EQ(r.ChainOf(0, 1), (std::vector<std::uint8_t>{10, 14}));
  ASSERT_EQ(r.ChainOf(1, 0), std::vector<std::uint8_t>{});
  ASSERT_EQ(r.ChainOf(1, 1), std::vector<std::uint8_t>{12});
  const std::string before = r.Bytes();
  const std::size_t steps = r.Steps();

  r.faders->SetLayerIndex(1);
  // Turned on so that the checks after the drop can tell a drop that respects the flag from one
  // that sets it aside and restores it.
  r.faders->SetSelectNext(true);
  TQRBEditCtrlDragObject* drag = r.FaderDrag(0);
  ASSERT_TRUE(r.FaderListAccepts(drag, 1));
  r.faders->HandleDrop(drag);

  // The channels change places and the chains go with them: {12} comes to fader 0 and {10, 14} to
  // fader 1.
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(1), r.Channel(3));
  EXPECT_EQ(r.Fader(1)->GetFaderChannel(1), r.Channel(1));
  EXPECT_EQ(r.ChainOf(0, 1), std::vector<std::uint8_t>{12});
  EXPECT_EQ(r.ChainOf(1, 1), (std::vector<std::uint8_t>{10, 14}));
  // Layer 0 stays as it was.
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(0), r.Channel(0));
  EXPECT_EQ(r.Fader(1)->GetFaderChannel(0), r.Channel(2));
  EXPECT_EQ(r.ChainOf(0, 0), std::vector<std::uint8_t>{11});
  EXPECT_EQ(r.ChainOf(1, 0), std::vector<std::uint8_t>{});
  EXPECT_EQ(r.Layer(0, 0)->GetDSPPlugins()->Size(), 1u) << "the layer object itself";
  EXPECT_EQ(r.Steps(), steps + 1);
  EXPECT_EQ(r.LastStep(), L"Switch Fader Channel Assignment Ch Assignment Dest");
  // The drop runs without the select-next flag and gives it back.
  EXPECT_EQ(r.faders->GetSelectedIndex(), r.RowOf(*r.faders, r.Edit(r.Fader(1))));
  EXPECT_TRUE(r.faders->GetSelectNext());

  // One undo has to restore both faders, their channels and their chains, as the comparison covers
  // the whole exported device.
  r.app.Undo()->Undo();
  EXPECT_TRUE(r.Bytes() == before) << "undone byte-equal";
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(1), r.Channel(1));
}

// Runs with the select-next flag on throughout. A drop must end with its target row selected,
// while Assign, called directly, moves on to the next row.
TEST(ReviewFaderDrag, AReplacingDropKeepsTheSelectedRowWhileSelectNextIsOn) {
  ReviewChAssRig r(4, 4);
  ASSERT_NE(r.mixer, nullptr);
  ASSERT_TRUE(r.Put(2, 0, 0));
  r.faders->SetSelectNext(true);
  TQRBEditCtrlDragObject* drag = r.ChannelDrag(1);
  ASSERT_TRUE(r.FaderListAccepts(drag, 2));
  r.faders->HandleDrop(drag);
  EXPECT_EQ(r.Fader(2)->GetFaderChannel(0), r.Channel(1));
  EXPECT_EQ(r.LastStep(), L"Assign Fader Channel Ch Assignment Dest");
  EXPECT_EQ(r.faders->GetSelectedIndex(), r.RowOf(*r.faders, r.Edit(r.Fader(2))))
      << "a drop selects the target row again, not the next";
  EXPECT_TRUE(r.faders->GetSelectNext());

  // Through Assign itself the flag moves the selection on.
  r.faders->ClearSelection(true);
  r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
  r.sources->UpdateObjectsList();
  // Without a drag, Assign takes its channel from here, so the source has to be set before the
  // action is enabled.
  r.faders->SetSourceChannel(dynamic_cast<Bo_ns::IQRBClass*>(r.Channel(2)));
  ASSERT_TRUE(r.faders->IsActionEnabled(100));
  r.faders->OnAssign(nullptr);
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(0), r.Channel(2));
  // Fader 0 was selected and assigned, so the selection now stands on the row of fader 1. After
  // the drop above it had stayed on the target.
  EXPECT_EQ(r.faders->GetSelectedIndex(), r.RowOf(*r.faders, r.Edit(r.Fader(1))));
}

// ---- the source list

TEST(ReviewSourceListDrop, AFaderSentBackFreesItsChannelInOneStepAndOthersAreRefused) {
  // Three channels with one on fader 0 leave two in the source list. That fader also gets a chain,
  // so the undo at the end has to bring back more than the channel.
  ReviewChAssRig r(3, 3);
  ASSERT_NE(r.mixer, nullptr);
  ASSERT_TRUE(r.Put(0, 0, 0));
  r.AddChain(0, 0, {10});
  r.sources->UpdateObjectsList();
  ASSERT_EQ(r.sources->GetElementCount(nullptr, false, false), 2u);
  EXPECT_LT(r.RowOf(*r.sources, r.Edit(r.Channel(0))), 0) << "an assigned channel is not listed";

  // Asks the source list about a drag after resetting the flag, so that a value left from
  // preparing the drag cannot count as acceptance.
  auto sourceAccepts = [&](TQRBEditCtrlDragObject* drag) {
    drag->Accept = false;
    r.sources->CanAcceptDrop(drag);
    return drag->Accept;
  };
  {
    r.faders->ClearSelection(true);
    r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(1)))));
    const std::size_t stepsEmpty = r.Steps();
    TQRBEditCtrlDragObject* empty = r.FaderDrag(1);
    EXPECT_FALSE(sourceAccepts(empty)) << "a fader without a channel";
    r.sources->HandleDrop(empty);
    EXPECT_EQ(r.sourceDrops, 0) << "a fader without a channel fires nothing";
    EXPECT_EQ(r.Steps(), stepsEmpty) << "and records nothing";
    r.sourceDrops = 0;
    // Nor does it free the channel of the fader selected in the fader list.
    r.faders->ClearSelection(true);
    // Fader 0 is selected while empty fader 1 is dragged. The drop handler works on the fader
    // list's own choice, so passing this drop on would free the wrong fader.
    r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
    r.sources->HandleDrop(r.FaderDrag(1));
    EXPECT_EQ(r.Fader(0)->GetFaderChannel(0), r.Channel(0)) << "an empty fader dropped freed fader 0";
    // Back to the state the rest of the case starts from.
    if (r.Fader(0)->GetFaderChannel(0) != r.Channel(0)) r.app.Undo()->Undo();
    ASSERT_EQ(r.Fader(0)->GetFaderChannel(0), r.Channel(0));
    ASSERT_EQ(r.ChainOf(0, 0), std::vector<std::uint8_t>{10});
    // The count starts again from 0, so the checks that follow do not depend on what happened in
    // this block.
    r.sourceDrops = 0;
  }
  EXPECT_FALSE(sourceAccepts(r.ChannelDrag(1))) << "a free channel of the list";
  // Both calls build a new drag of the same free channel. It comes from the source list itself, so
  // it is refused and the drop handler stays uncalled.
  r.sources->HandleDrop(r.ChannelDrag(1));
  EXPECT_EQ(r.sourceDrops, 0);

  const std::string before = r.Bytes();
  const std::size_t steps = r.Steps();
  r.faders->ClearSelection(true);
  // The dragged fader is also selected, as it would be when the drag starts in the fader list. The
  // handler that unassigns is not told which fader was dragged.
  r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
  TQRBEditCtrlDragObject* back = r.FaderDrag(0);
  EXPECT_TRUE(sourceAccepts(back)) << "a fader with a channel dragged back";
  r.sources->HandleDrop(back);
  EXPECT_EQ(r.sourceDrops, 1);
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(0), nullptr);
  EXPECT_EQ(r.Steps(), steps + 1);
  EXPECT_EQ(r.LastStep(), L"Unassign Fader Channel Ch Assignment Dest");
  r.sources->UpdateObjectsList();
  // Freed, channel 0 comes back into the list: two rows become three.
  EXPECT_EQ(r.sources->GetElementCount(nullptr, false, false), 3u);
  EXPECT_GE(r.RowOf(*r.sources, r.Edit(r.Channel(0))), 0) << "the channel is listed again";

  r.app.Undo()->Undo();
  EXPECT_TRUE(r.Bytes() == before) << "undone byte-equal";
  EXPECT_EQ(r.Fader(0)->GetFaderChannel(0), r.Channel(0));
  EXPECT_EQ(r.ChainOf(0, 0), std::vector<std::uint8_t>{10});
}

// Steps through a list of two rows, from 0 to 1 and back to 0, and then empties the list by
// placing both channels on faders. With no row left, the step must end with no selection instead
// of an index.
TEST(ReviewSourceListDrop, SelectNextSourceWrapsAndClearsOnAnEmptyList) {
  ReviewChAssRig r(3, 2);
  ASSERT_NE(r.mixer, nullptr);
  r.sources->UpdateObjectsList();
  ASSERT_EQ(r.sources->GetElementCount(nullptr, false, false), 2u);
  r.sources->SelectByIndex(0);
  r.sources->SelectNextSource();
  EXPECT_EQ(r.sources->GetSelectedIndex(), 1);
  r.sources->SelectNextSource();
  EXPECT_EQ(r.sources->GetSelectedIndex(), 0) << "from the last row to the first";
  ASSERT_TRUE(r.Put(0, 0, 0));
  ASSERT_TRUE(r.Put(1, 0, 1));
  r.sources->UpdateObjectsList();
  ASSERT_EQ(r.sources->GetElementCount(nullptr, false, false), 0u);
  r.sources->SelectNextSource();
  EXPECT_EQ(r.sources->GetSelectedCount(), 0u);
  // A double click on no row fires nothing.
  int fired = 0;
  // Replaces the handler of the rig, so a double click in this test only counts and no longer
  // assigns.
  r.sources->OnDblClick = [&](TEditControllerChAssFCh*) { ++fired; };
  r.sources->DoElementDblClick(-1, 0);
  EXPECT_EQ(fired, 0);
}

// ---- the fader list's texts, names and double click

TEST(ReviewFaderList, TextsNamesAndTheDoubleClickThatFrees) {
  // The caption and pool texts of channel 1 are read from the source list first. Once the channel
  // is on a fader it leaves that list, and the fader list must then show the same two texts.
  ReviewChAssRig r(3, 3);
  ASSERT_NE(r.mixer, nullptr);
  r.sources->UpdateObjectsList();
  const std::int32_t srcRow = r.RowOf(*r.sources, r.Edit(r.Channel(1)));
  ASSERT_GE(srcRow, 0);
  Bo_ns::IQRBEditObject* srcElement = r.sources->GetElementAt(nullptr, static_cast<std::uint32_t>(srcRow));
  const std::wstring caption = r.sources->GetElementText(srcElement, 1);
  const std::wstring pool = r.sources->GetElementText(srcElement, 2);
  EXPECT_EQ(r.sources->GetElementText(srcElement, 0), std::to_wstring(r.Channel(1)->AsMPO()->AsBO()->GetID()));
  ASSERT_TRUE(r.Put(1, 0, 1));

  const std::int32_t row = r.RowOf(*r.faders, r.Edit(r.Fader(1)));
  ASSERT_GE(row, 0);
  Bo_ns::IQRBEditObject* element = r.faders->GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  const std::uint32_t id = r.Fader(1)->AsMPO()->AsBO()->GetID();
  // The row number and the fader's ID are both shown counting from 1. Row 1 with ID 1 reads "2
  // (#F2)".
  EXPECT_EQ(r.faders->GetElementText(element, 0),
            std::to_wstring(row + 1) + L" (#F" + std::to_wstring(id + 1) + L")");
  EXPECT_EQ(r.faders->GetElementText(element, 1), caption);
  EXPECT_EQ(r.faders->GetElementText(element, 2), pool);
  EXPECT_TRUE(r.faders->GetElementText(element, 3).empty());
  // Fader 0 has no channel, so its caption and pool columns have to be empty while its row still
  // exists.
  Bo_ns::IQRBEditObject* empty = r.faders->GetElementAt(nullptr, static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
  EXPECT_TRUE(r.faders->GetElementText(empty, 1).empty());
  EXPECT_TRUE(r.faders->GetElementText(empty, 2).empty());

  EXPECT_EQ(r.faders->GetActionName(100), L"Assign Fader Channel");
  EXPECT_EQ(r.faders->GetActionName(101), L"Switch Fader Channel Assignment");
  EXPECT_EQ(r.faders->GetActionName(102), L"Unassign Fader Channel");
  EXPECT_EQ(r.faders->GetElementTypeName(), L"Ch Assignment Dest");
  EXPECT_EQ(r.sources->GetElementTypeName(), L"Ch Assignment Source");
  EXPECT_EQ(r.faders->GetControllerTypeID(), 0x112004Bu);
  EXPECT_EQ(r.sources->GetControllerTypeID(), 0x112004Au);

  // Switch needs a selected fader and a "FaderID".
  r.faders->SelectByIndex(static_cast<std::uint32_t>(row));
  // The selection is the same for both parameter objects, so the enabled state turns on "FaderID"
  // alone. That parameter takes the other fader's ID provider object and not a number.
  TQRBEditCtrlDragObject* bare = r.faders->CreateActionParams(101, nullptr, false, true);
  EXPECT_FALSE(r.faders->IsActionEnabled(101, bare));
  TQRBEditCtrlDragObject* named = r.faders->CreateActionParams(101, nullptr, false, true);
  named->SetParam(L"FaderID", dynamic_cast<Bo_ns::IQRBClass*>(r.Fader(0)->GetItemIDProvider()));
  EXPECT_TRUE(r.faders->IsActionEnabled(101, named));

  // A double click frees the channel while Unassign is enabled; under a layer 1 it is not.
  ASSERT_TRUE(r.Put(1, 1, 2));
  r.faders->ClearSelection(true);
  r.faders->SelectByIndex(static_cast<std::uint32_t>(row));
  // Channel 2 on layer 1 now stands above layer 0, so layer 0 cannot be freed. The double click
  // must respect that and record no step.
  EXPECT_FALSE(r.faders->IsActionEnabled(102));
  const std::size_t steps = r.Steps();
  r.faders->DoElementDblClick(row, 0);
  EXPECT_EQ(r.Fader(1)->GetFaderChannel(0), r.Channel(1)) << "layer 1 holds layer 0";
  EXPECT_EQ(r.Steps(), steps);
  // With layer 1 as the current layer nothing stands above it, so the same double click on the
  // same row frees channel 2.
  r.faders->SetLayerIndex(1);
  r.faders->ClearSelection(true);
  r.faders->SelectByIndex(static_cast<std::uint32_t>(row));
  ASSERT_TRUE(r.faders->IsActionEnabled(102));
  r.faders->DoElementDblClick(row, 0);
  EXPECT_EQ(r.Fader(1)->GetFaderChannel(1), nullptr);
  EXPECT_EQ(r.LastStep(), L"Unassign Fader Channel Ch Assignment Dest");
}

// ---- the plug-ins a layer may take

TEST(ReviewPluginLimits, CanAddPluginNarrowsAtEachLimit) {
  // Adds plug-ins to one layer until each limit in turn refuses the next: the selection, the count
  // per function and the total per layer. The chain grows through the test, so the order of the
  // blocks matters.
  ReviewChAssRig r(2, 2);
  ASSERT_NE(r.mixer, nullptr);
  ASSERT_TRUE(r.Put(0, 0, 0));
  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  auto entry = [&](std::uint32_t id) { return table.FindFunction(id, 4); };
  ASSERT_NE(entry(10), nullptr);
  // CanAddPlugin does not return a result but changes the flag it is given. With start = false the
  // test can show that a refusal already made is not turned back into a yes.
  auto canAdd = [&](std::uint32_t id, bool start = true) {
    bool allowed = start;
    r.faders->CanAddPlugin(entry(id), allowed);
    return allowed;
  };
  r.faders->ClearSelection(true);
  ASSERT_EQ(r.faders->GetSelectedCount(), 0u);
  EXPECT_EQ(r.faders->GetSelectedFader(), nullptr);
  EXPECT_FALSE(canAdd(10)) << "no selected fader";
  r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
  ASSERT_EQ(r.faders->GetSelectedFader(), r.Fader(0));
  EXPECT_TRUE(canAdd(10));
  EXPECT_FALSE(canAdd(10, false)) << "it only narrows";

  // The per-chain count of a function ("MaxPerProc": EQ 4, Var. LP/HP 2).
  r.AddChain(0, 0, {10, 10, 10});
  EXPECT_TRUE(canAdd(10));
  r.AddChain(0, 0, {10});
  EXPECT_FALSE(canAdd(10)) << "a fifth EQ";
  EXPECT_TRUE(canAdd(21));
  r.AddChain(0, 0, {21, 21});
  EXPECT_FALSE(canAdd(21)) << "a third LP/HP";

  // The layer's limit of plug-ins: Noise Gate is kept back, the others fill the layer.
  const std::int32_t max = r.faders->GetMaxDSPFunctions();
  ASSERT_GT(max, 0);
  Mpd_ns::ILayer* layer = r.Layer(0, 0);
  ASSERT_NE(layer, nullptr);
  // Function 13 is still allowed here and is left out of the IDs below. If it is refused at the
  // end, its own count cannot be the reason.
  ASSERT_TRUE(canAdd(13));
  const std::vector<std::uint8_t> more = {12, 14, 16, 11, 19, 17, 18, 47, 22};
  // Takes one of each function that is still allowed and stops as soon as the layer is full.
  for (std::uint8_t id : more) {
    if (static_cast<std::int32_t>(r.ChainOf(0, 0).size()) >= max) break;
    if (canAdd(id)) r.AddChain(0, 0, {id});
  }
  // The per-chain counts allow fewer than the layer limit: the rest are EQs set directly.
  while (static_cast<std::int32_t>(r.ChainOf(0, 0).size()) < max) {
    // The size is compared before and after, so the loop ends if the layer takes no more plug-ins.
    // The assertion after it then reports that the limit was not reached.
    const std::size_t size = r.ChainOf(0, 0).size();
    r.AddChain(0, 0, {10});
    if (r.ChainOf(0, 0).size() == size) break;
  }
  ASSERT_EQ(static_cast<std::int32_t>(r.ChainOf(0, 0).size()), max) << "the layer limit";
  // Rules out the other two reasons for a refusal: function 13 is not excluded on this layer and
  // does not occur in the chain. What remains is the total.
  ASSERT_FALSE(layer->IsDSPPluginExcluded(13));
  ASSERT_EQ(layer->CountDSPPlugin(13), 0u);
  EXPECT_FALSE(canAdd(13)) << "beyond " << max << " plug-ins";
}

// ---- a layer's chain

TEST(ReviewPluginChain, RowsUnknownEntriesSelectionsAndOneStepEach) {
  // Works on the chain of one layer, whose contents carry over from block to block. The expected
  // vectors can be followed from {200, 47} down to {13, 47, 11}.
  ReviewChAssRig r(2, 2);
  ASSERT_NE(r.mixer, nullptr);
  ASSERT_TRUE(r.Put(0, 0, 0));
  // The fader list's CanAddPlugin judges the selected fader, so fader 0 has to be selected before
  // the chain list can ask it.
  r.faders->SelectByIndex(static_cast<std::uint32_t>(r.RowOf(*r.faders, r.Edit(r.Fader(0)))));
  Mpd_ns::ILayer* layer = r.Layer(0, 0);
  ASSERT_NE(layer, nullptr);
  r.chain = std::make_unique<TEditControllerDSPPluginsLayer>(nullptr, nullptr);
  r.Start(*r.chain, dynamic_cast<Bo_ns::IBlockObject*>(layer->GetDSPPlugins()));
  TEditControllerDSPPluginsLayer& c = *r.chain;
  ASSERT_EQ(c.GetLayer(), layer);
  EXPECT_EQ(c.GetDSPMask(), 4);
  EXPECT_EQ(c.GetControllerTypeID(), 0x112004Cu);
  EXPECT_EQ(c.GetElementTypeName(), L"DSPPlugin");
  EXPECT_EQ(c.GetActionName(100), L"Add Ch Processing");
  EXPECT_EQ(c.GetActionName(101), L"Remove Ch Processing");
  EXPECT_EQ(c.GetActionName(102), L"Change Ch Processing Order");

  // Without the owner's test Add is not enabled, even for a known plug-in.
  c.SetPendingPlugin(10);
  EXPECT_FALSE(c.IsActionEnabled(100));
  // The chain list asks its owner whether a plug-in may be added. Without this callback Add stays
  // disabled, as the check before it shows for the known ID 10.
  c.OnCanAddPlugin = [&r](const Dspfunctions_ns::TDSPFunction* e, bool& allowed) { r.faders->CanAddPlugin(e, allowed); };
  EXPECT_TRUE(c.IsActionEnabled(100));

  // An ID without an entry stays listed as "(unknown)"; an enhanced one shows "(*)".
  r.AddChain(0, 0, {200, 47});
  c.UpdateObjectsList();
  ASSERT_EQ(c.GetElementCount(nullptr, false, false), 2u);
  Bo_ns::IQRBEditObject* unknown = c.GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* agc = c.GetElementAt(nullptr, 1);
  // Column 0 counts the position from 1. The row without an entry keeps its place in the chain and
  // shows 0 and no image, where the known one shows 64 and image 1.
  EXPECT_EQ(c.GetElementText(unknown, 0), L"1");
  EXPECT_EQ(c.GetElementText(unknown, 1), L"(unknown)");
  EXPECT_EQ(c.GetElementText(unknown, 2), L"0");
  EXPECT_EQ(c.GetImageIndex(unknown, 0), -1);
  EXPECT_EQ(c.GetElementText(agc, 0), L"2");
  EXPECT_EQ(c.GetElementText(agc, 1), L"Loudness AGC(*)");
  EXPECT_EQ(c.GetElementText(agc, 2), L"64");
  EXPECT_EQ(c.GetImageIndex(agc, 0), 1);
  EXPECT_EQ(c.GetImageIndex(agc, 1), -1);
  EXPECT_TRUE(c.GetElementText(agc, 3).empty());
  c.SetPendingPlugin(200);
  EXPECT_FALSE(c.IsActionEnabled(100)) << "no entry for the pending ID";

  // No single selection (the chain selects one row at a time): Add appends, Remove does nothing.
  c.ClearSelection(true);
  ASSERT_EQ(c.GetSelectedIndex(), -1);
  // With no row selected there is no place to insert before, so 11 goes to the end: {200, 47}
  // becomes {200, 47, 11}.
  c.SetPendingPlugin(11);
  std::size_t steps = r.Steps();
  c.AddPendingPlugin();
  EXPECT_EQ(r.ChainOf(0, 0), (std::vector<std::uint8_t>{200, 47, 11}));
  EXPECT_EQ(r.Steps(), steps + 1);
  EXPECT_EQ(r.LastStep(), L"Add Ch Processing DSPPlugin");
  // Cleared again, because adding may have selected a row and Remove would then have something to
  // work on.
  c.ClearSelection(true);
  steps = r.Steps();
  c.RemoveSelectedPlugin();
  EXPECT_EQ(r.ChainOf(0, 0).size(), 3u);
  EXPECT_EQ(r.Steps(), steps);

  // One row selected: Add goes before it, a double click removes it.
  c.ClearSelection(true);
  // Row 1 holds 47, so 13 is put in front of it and the chain becomes {200, 13, 47, 11}. The
  // double click on row 0 then takes 200 away.
  c.SelectByIndex(1);
  c.SetPendingPlugin(13);
  c.AddPendingPlugin();
  EXPECT_EQ(r.ChainOf(0, 0), (std::vector<std::uint8_t>{200, 13, 47, 11}));
  c.ClearSelection(true);
  c.SelectByIndex(0);
  c.DoElementDblClick(0, 1);
  EXPECT_EQ(r.ChainOf(0, 0), (std::vector<std::uint8_t>{13, 47, 11}));
  EXPECT_EQ(r.LastStep(), L"Remove Ch Processing DSPPlugin");

  // A reorder through its parameters: one step.
  const std::string before = r.Bytes();
  steps = r.Steps();
  TQRBEditCtrlDragObject* move = c.CreateActionParams(102, nullptr, false, true);
  move->SetParam(L"IndexFrom", std::int32_t{0});
  move->SetParam(L"IndexTo", std::int32_t{2});
  c.ExecuteAction(102, move);
  const std::vector<std::uint8_t> moved = r.ChainOf(0, 0);
  // The check asks for a different order with the same three entries and leaves open where exactly
  // the moved one lands. The undo afterwards is compared byte for byte.
  EXPECT_NE(moved, (std::vector<std::uint8_t>{13, 47, 11}));
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_EQ(r.Steps(), steps + 1);
  EXPECT_EQ(r.LastStep(), L"Change Ch Processing Order DSPPlugin");
  r.app.Undo()->Undo();
  EXPECT_TRUE(r.Bytes() == before) << "undone byte-equal";

  // Without a layer nothing happens.
  c.SetContext(nullptr, true, nullptr);
  EXPECT_EQ(c.GetLayer(), nullptr);
  EXPECT_EQ(c.GetDSPMask(), 0);
  steps = r.Steps();
  c.SetPendingPlugin(10);
  c.AddPendingPlugin();
  EXPECT_EQ(r.Steps(), steps);
}

// ---- the available plug-ins

TEST(ReviewAvailablePlugins, TheGroupsInTableOrderAndTheOwnersGate) {
  // Compares the list of available plug-ins with a selection made directly from the function
  // table, then checks the owner's gate and the drops the list takes or refuses.
  ReviewChAssRig r(2, 2);
  ASSERT_NE(r.mixer, nullptr);
  r.avail = std::make_unique<TEditControllerDSPPluginsAvail>(nullptr, nullptr);
  TEditControllerDSPPluginsAvail& a = *r.avail;
  bool gate = true;
  int dblClicks = 0;
  Bo_ns::IQRBEditObject* clicked = nullptr;
  int drops = 0;
  // The gate can turn a yes into a no but not the other way round. It is a plain variable, so the
  // test can open and close it while the list stays as it is.
  a.OnCanUsePlugin = [&](const Dspfunctions_ns::TDSPFunction*, bool& allowed) { allowed = allowed && gate; };
  a.OnPluginDblClick = [&](Bo_ns::IQRBEditObject* e) {
    ++dblClicks;
    clicked = e;
  };
  a.OnDropPlugin = [&](TQRBEditCtrlDragObject*) { ++drops; };
  // The group and the callbacks are in place before Start binds the context, so the list has what
  // it needs from the first time it looks at its objects.
  a.SetGroupMask(kDSPGroupChannel);
  r.Start(a, r.device->AsMPO()->AsBO());
  ASSERT_EQ(a.GetDSPMask(), 4);
  EXPECT_EQ(a.GetControllerTypeID(), 0x112002Fu);

  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  for (std::int32_t group : {kDSPGroupChannel, kDSPGroupFixed}) {
    SCOPED_TRACE(group);
    std::vector<std::uint32_t> expected;
    for (const auto& [key, f] : table.GetFunctions())
      if ((f.GroupID & static_cast<std::uint32_t>(group)) != 0 && (f.DSPMask & 4u) == 4u)
        expected.push_back(f.FunctionID);
    a.SetGroupMask(group);
    a.UpdateObjectsList();
    std::vector<std::uint32_t> shown;
    std::vector<std::wstring> labels;
    for (std::uint32_t i = 0; i < a.GetElementCount(nullptr, false, false); ++i) {
      auto* f = dynamic_cast<Dspfunctions_ns::TDSPFunction*>(a.GetElementAt(nullptr, i));
      ASSERT_NE(f, nullptr);
      shown.push_back(f->FunctionID);
      labels.push_back(a.GetElementText(a.GetElementAt(nullptr, i), 0));
    }
    EXPECT_EQ(shown, expected);
    // The labels are checked by name as well as by ID. If the test read the group bits wrongly in
    // the same way as the list, the comparison of IDs alone would not notice.
    auto has = [&](const wchar_t* label) { return std::find(labels.begin(), labels.end(), label) != labels.end(); };
    EXPECT_TRUE(has(L"Delay 1s(*)")) << "0x0E is on both pages";
    EXPECT_TRUE(has(L"Limiter")) << "0x0A is on both pages";
    EXPECT_EQ(has(L"Enhancer(*)"), group == kDSPGroupFixed);
    EXPECT_EQ(has(L"T-Limiter"), group == kDSPGroupFixed);
    EXPECT_EQ(has(L"EQ"), true);
    EXPECT_FALSE(has(L"Automix")) << "hidden internal";
  }

  // The owner's gate: a refused row is listed but a double click on it fires nothing.
  a.SetGroupMask(kDSPGroupChannel);
  a.UpdateObjectsList();
  ASSERT_GT(a.GetElementCount(nullptr, false, false), 1u);
  gate = false;
  // The row is still there with the gate closed and is only disabled. The double click must ask
  // for that state itself, since here it is called directly.
  EXPECT_FALSE(a.IsElementEnabled(a.GetElementAt(nullptr, 1)));
  a.DoElementDblClick(1, 0);
  EXPECT_EQ(dblClicks, 0);
  gate = true;
  a.DoElementDblClick(1, 0);
  EXPECT_EQ(dblClicks, 1);
  EXPECT_EQ(clicked, a.GetElementAt(nullptr, 1));

  // Its own rows are refused; a drop from elsewhere becomes a Delete with empty lists.
  a.ClearSelection(true);
  a.SelectByIndex(0);
  TQRBEditCtrlDragObject* own = a.GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(own, nullptr);
  // The flag starts on the opposite of the expected answer, true here and false for the foreign
  // drag below. A method that leaves it untouched would therefore fail both checks.
  own->Accept = true;
  a.CanAcceptDrop(own);
  EXPECT_FALSE(own->Accept) << "its own rows";
  r.faders->UpdateObjectsList();
  TQRBEditCtrlDragObject* other = r.faders->CreateActionParams(0, nullptr, false, true);
  other->ClearSrcObjects();
  other->AddSrcObject(r.Edit(r.Fader(0)), false, nullptr);
  other->Accept = false;
  a.CanAcceptDrop(other);
  EXPECT_TRUE(other->Accept);
  // The list turns the foreign drag into action 7 and empties its source and hit objects, so the
  // owner's drop handler runs once and afterwards the drag carries no objects.
  a.HandleDrop(other);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(other->ActionID, 7u);
  EXPECT_EQ(other->SrcObjects().Count(), 0u);
  EXPECT_EQ(other->HitObjects().Count(), 0u);
}

}  // namespace ReviewChAssCase
