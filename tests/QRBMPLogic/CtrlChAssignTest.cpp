// Channel assignment on a real network device of the built-in sample database: the assign
// state of a fader for a channel (the device's limit, the layer order, the wizard's last
// assignment, the free addresses), the drops of channels and faders each one undo step undone
// byte-equal, the chain kept for a channel of the same pool, the source list of unassigned
// channels, and a layer's chain with the plug-ins the device may add to it.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/DebugSink.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilterRefSystem.h"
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
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// The fader list with its address checks asked of a scripted provider over the real one.
class ScriptedChAssFader : public TEditControllerChAssFader {
 public:
  // Controller without a parent whose address answers a test can switch off through the flags of
  // the scripted provider.
  ScriptedChAssFader() : TEditControllerChAssFader(nullptr, nullptr) {}
  // Wraps the real provider the first time one is found and returns the same wrapper from then on,
  // so flags set by a test last across calls. If the base class finds none, null is passed on and
  // no wrapper is made.
  Mpd_ns::IAllocProvider* FindAllocProvider(Mpd_ns::IFaderCh* channel) override {
    Mpd_ns::IAllocProvider* real = TEditControllerChAssFader::FindAllocProvider(channel);
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until FindAllocProvider has found a real provider, so a test has to trigger an address
  // check before it uses this.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// Fixture with a network device, its first virtual mixer and the two lists of the assignment page:
// the faders as the target and the fader channels as the source. Both lists share one clipboard
// and the app's undo manager, and their callbacks are connected so that a double click assigns and
// a drop on the source list unassigns. If the device or mixer cannot be had, the constructor stops
// early and both lists stay null, which is why the tests check the mixer first.
struct ChAssScope {
  explicit ChAssScope(std::uint32_t faderCount = 4, std::uint32_t channelCount = 4) {
#if QRB_MPLOGIC_CONTROL_TYPES
    // The number parameters of the chain's actions.
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    if (!mixer) return;
    // The inserts are bracketed as one edit, so the whole arrangement is a single undo step.
    app.Undo()->BeginEdit();
    mixer->InsertFaders(faderCount);
    for (std::uint32_t i = 0; i < channelCount; ++i) mixer->InsertFaderChannel(-1);
    app.Undo()->EndEdit(L"Faders and channels");
    faders = std::make_unique<ScriptedChAssFader>();
    Start(*faders, mixer->GetFaders()->AsBO());
    sources = std::make_unique<TEditControllerChAssFCh>(nullptr, nullptr);
    Start(*sources, mixer->GetFaderChannels()->AsBO());
    // The frame's wiring of the two lists.
    sources->OnDblClick = [this](TEditControllerChAssFCh*) { faders->OnAssign(nullptr); };
    // The handler asks the list for the dropped fader while the drop is running, because that
    // pointer is null again afterwards. The fader list's selection plays no part in it.
    sources->OnDrop = [this](TEditControllerChAssFCh* list) { faders->UnassignFader(list->GetDroppedFader()); };
  }
  // Both lists leave edit mode while the mixer, the clipboard and the other list still exist. The
  // null checks cover a constructor that returned early.
  ~ChAssScope() {
    if (faders) faders->SetEditMode(cmOff);
    if (sources) sources->SetEditMode(cmOff);
  }
  // Common setup for the lists of this scope, of the derived one and of single tests. Edit mode,
  // clipboard and undo manager are in place before the context arrives.
  template <class T>
  void Start(T& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  Mpd_ns::IFader* Fader(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(static_cast<std::int32_t>(index)));
  }
  Mpd_ns::IFaderCh* Channel(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetItem(static_cast<std::int32_t>(index)));
  }
  Bo_ns::IQRBClass* AsClass(Mpd_ns::IFaderCh* channel) { return dynamic_cast<Bo_ns::IQRBClass*>(channel); }
  // An edit of its own outside the controllers.
  bool Place(std::uint32_t fader, std::uint8_t layer, std::uint32_t channel) {
    // Opens and closes its own edit, so a test can take back a placement with one Undo. The lists
    // are not told, hence the UpdateObjectsList calls after it in many tests.
    app.Undo()->BeginEdit();
    const bool done = Fader(fader)->SetLayerChannel(layer, Channel(channel), nullptr);
    app.Undo()->EndEdit(L"Place");
    return done;
  }
  // Looks the layer up by its ID and appends the plug-ins in the given order, all in one undo
  // step. It returns nothing because a fatal assertion can stand only in a void function.
  void Chain(std::uint32_t fader, std::uint8_t layerID, const std::vector<std::uint8_t>& ids) {
    auto* layer = dynamic_cast<Mpd_ns::ILayer*>(Fader(fader)->GetLayers()->GetByID(layerID));
    ASSERT_NE(layer, nullptr);
    app.Undo()->BeginEdit();
    for (std::uint8_t id : ids) layer->InsertDSPPlugin(-1, id);
    app.Undo()->EndEdit(L"Chain");
  }
  // Gives the plug-in IDs in chain order, and an empty vector for a layer without a chain.
  std::vector<std::uint8_t> ChainOf(std::uint32_t fader, std::uint8_t layer) {
    std::vector<std::uint8_t> ids;
    Fader(fader)->GetLayerDSPPluginIDs(layer, ids);
    return ids;
  }
  // Exports the device to a scratch file and reads it back, so two states can be compared in full.
  // The write times in the header are masked, since otherwise two exports of the same state could
  // differ. Later calls reuse the file name, which is harmless because the bytes are returned as a
  // copy.
  std::string DeviceBytes() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "chass.qx9").string());
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Gives an empty name if there is no step, so a comparison fails instead of reading through
  // null.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // A drag of the object onto the row of the list.
  TQRBEditCtrlDragObject* DragOnto(TQRBEditControllerBase& target, Bo_ns::IQRBEditObject* object,
                                   std::int32_t row) {
    // The new drag may already carry source objects of its own controller, so they are cleared and
    // the given object is the sole source. In some tests this controller is the one dragged from,
    // and another list receives the drop.
    TQRBEditCtrlDragObject* drag = target.CreateActionParams(0, nullptr, false, true);
    drag->ClearSrcObjects();
    drag->AddSrcObject(object, false, nullptr);
    drag->TargetIndex = row;
    return drag;
  }
  // These two overloads cross from the mixer interfaces to the edit object that a drag carries.
  // The cast gives null if the object does not implement it.
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::IFader* fader) { return dynamic_cast<Bo_ns::IQRBEditObject*>(fader); }
  Bo_ns::IQRBEditObject* Edit(Mpd_ns::IFaderCh* channel) { return dynamic_cast<Bo_ns::IQRBEditObject*>(channel); }

  // The app comes first and the two lists last, so destruction runs from the lists through the
  // clipboard to the app they depend on.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<ScriptedChAssFader> faders;
  std::unique_ptr<TEditControllerChAssFCh> sources;
};

TEST(CtrlChAssign, TheAssignStateFollowsTheLayerOrderAndTheFreeAddresses) {
  ChAssScope s(4, 4);
  ASSERT_NE(s.mixer, nullptr);
  ASSERT_EQ(s.mixer->GetFaders()->GetCount(), 4);
  TEditControllerChAssFader& f = *s.faders;
  // A positive limit makes sure that the zero states below come from layers and addresses, not
  // from a device that takes no assignments.
  ASSERT_GT(f.GetMaxAssignments(), 0);
  ASSERT_TRUE(s.Place(0, 0, 0));
  ASSERT_TRUE(s.Place(1, 0, 1));

  // Layer 0: the empty fader 2 may take channel 2; the filled fader 0 may take it and let its
  // own go.
  EXPECT_EQ(f.GetAssignState(s.Fader(2), s.Channel(2)), 1u);
  // The state is made of two bits: 1 means the fader can take the channel, 2 means it can let its
  // present one go. A filled fader with both open gives 1 + 2 = 3.
  EXPECT_EQ(f.GetAssignState(s.Fader(0), s.Channel(2)), 3u);
  EXPECT_EQ(f.GetAssignCount(), 2u);
  // Without a channel there is nothing to take, so just the bit for letting go is left. Without a
  // fader the state is 0.
  EXPECT_EQ(f.GetAssignState(s.Fader(0), nullptr), 2u);
  EXPECT_EQ(f.GetAssignState(nullptr, s.Channel(2)), 0u);

  // Layer 1: a fader without layer 0 takes nothing; layer 0 cannot be freed under layer 1.
  f.SetLayerIndex(1);
  EXPECT_EQ(f.GetAssignState(s.Fader(2), s.Channel(2)), 0u) << "no layer 0 on fader 2";
  EXPECT_EQ(f.GetAssignState(s.Fader(0), s.Channel(2)), 1u);
  ASSERT_TRUE(s.Place(0, 1, 2));
  // Layer 1 of fader 0 is now filled and nothing lies above it, so it can be both replaced and
  // freed.
  EXPECT_EQ(f.GetAssignState(s.Fader(0), s.Channel(3)), 3u);
  f.SetLayerIndex(0);
  // Replacing the channel keeps layer 0 filled and stays possible, while freeing it would leave
  // layer 1 without its base. So bit 2 drops out and 3 becomes 1. Fader 1 has no layer 1 and keeps
  // 3.
  EXPECT_EQ(f.GetAssignState(s.Fader(0), s.Channel(3)), 1u) << "layer 1 blocks freeing layer 0";
  EXPECT_EQ(f.GetAssignState(s.Fader(1), s.Channel(3)), 3u);

  // No free logic or pot addresses: nothing can be assigned, freeing still can.
  s.faders->GetAssignState(s.Fader(1), s.Channel(3));
  ASSERT_NE(s.faders->scripted, nullptr);
  s.faders->scripted->logicFree = false;
  // Fader 1 had state 3 for this channel. Without a free logic address the bit for taking goes,
  // and 3 - 1 = 2 remains.
  EXPECT_EQ(f.GetAssignState(s.Fader(1), s.Channel(3)), 2u);
  s.faders->scripted->logicFree = true;
  s.faders->scripted->potFree = false;
  // Logic addresses are free again here, so missing pot addresses alone are enough to refuse.
  // Fader 2 is empty and has nothing to let go, which leaves 0.
  EXPECT_EQ(f.GetAssignState(s.Fader(2), s.Channel(3)), 0u);
  s.faders->scripted->potFree = true;
}

TEST(CtrlChAssign, AtTheDeviceLimitOnlyAFilledLayerTakesAChannel) {
  // Two more than the limit of 48, so indices 48 and 49 are a fader and channels that stay
  // unassigned after the fill.
  ChAssScope s(50, 50);
  ASSERT_NE(s.mixer, nullptr);
  TEditControllerChAssFader& f = *s.faders;
  const auto limit = static_cast<std::uint32_t>(f.GetMaxAssignments());
  ASSERT_EQ(limit, 48u) << "the sample's RESOURCE.MAX_FADERS";
  // The 48 placements form one edit and go straight to the faders, past the list's own checks.
  s.app.Undo()->BeginEdit();
  for (std::uint32_t i = 0; i < limit; ++i) s.Fader(i)->SetLayerChannel(0, s.Channel(i), nullptr);
  s.app.Undo()->EndEdit(L"Fill");
  EXPECT_EQ(f.GetAssignState(s.Fader(limit), s.Channel(limit)), 0u) << "an empty layer at the limit";
  EXPECT_EQ(f.GetAssignCount(), limit);
  EXPECT_EQ(f.GetAssignState(s.Fader(0), s.Channel(limit)), 3u) << "replacing keeps the count";
  // Channel 49 takes the place of channel 0 on fader 0. One goes and one comes, so the count stays
  // at 48.
  ASSERT_TRUE(s.Place(0, 0, limit + 1)) << "a replacement at the limit";
  EXPECT_EQ(f.GetAssignCount(), limit);
  // Freeing fader 1 brings the count to 47, and the empty fader 48 that was refused above may now
  // take a channel.
  s.app.Undo()->BeginEdit();
  s.Fader(1)->SetLayerChannel(0, nullptr, nullptr);
  s.app.Undo()->EndEdit(L"Free");
  EXPECT_EQ(f.GetAssignState(s.Fader(limit), s.Channel(limit)), 1u) << "one below the limit";
}

TEST(CtrlChAssign, AWizardBuiltDeviceKeepsItsLastAssignment) {
  ChAssScope s(3, 3);
  ASSERT_NE(s.mixer, nullptr);
  TEditControllerChAssFader& f = *s.faders;
  ASSERT_TRUE(s.Place(0, 0, 0));
  ASSERT_TRUE(s.Place(1, 0, 1));
  Bo_ns::IQRBPropertyManager* pm = s.device->AsMPO()->AsPM();
  // The property marks the device as built by the wizard, and the rule under test depends on it
  // alone.
  pm->SetPropertyUInt8(L"WizType", 1);
  ASSERT_TRUE(s.device->IsWizTypePropertyOne());
  EXPECT_EQ(f.GetAssignState(s.Fader(0), nullptr), 2u) << "two assignments";
  s.app.Undo()->BeginEdit();
  s.Fader(1)->SetLayerChannel(0, nullptr, nullptr);
  s.app.Undo()->EndEdit(L"Free");
  // One assignment is left and the mark is set, so fader 0 may not let go. With the mark back at 0
  // the same question gives 2 again.
  EXPECT_EQ(f.GetAssignState(s.Fader(0), nullptr), 0u) << "the last one stays";
  pm->SetPropertyUInt8(L"WizType", 0);
  EXPECT_EQ(f.GetAssignState(s.Fader(0), nullptr), 2u);
}

TEST(CtrlChAssign, DropsAssignReplaceSwitchAndUnassignEachOneStepUndoneByteEqual) {
  ChAssScope s(3, 4);
  ASSERT_NE(s.mixer, nullptr);
  TEditControllerChAssFader& f = *s.faders;
  TEditControllerChAssFCh& src = *s.sources;
  // Channels 0 and 1 in one input pool, 2 and 3 in none.
  Mpd_ns::IAudio* audio = s.device->GetAudio();
  ASSERT_NE(audio->GetInputPools(), nullptr);
  s.app.Undo()->BeginEdit();
  s.app.Undo()->SaveObject(audio->GetInputPools()->GetBlockObject(), L"Pool", L"", L"");
  Bo_ns::IBlockObject* made = audio->GetInputPools()->InsertNew(-1);
  auto* pool = made ? dynamic_cast<Mpd_ns::IInputPool*>(made) : nullptr;
  ASSERT_NE(pool, nullptr);
  // The channels refer to their pool through this ID, which is narrowed to the 8 bits of the Pool
  // property.
  const std::uint32_t poolID = pool->AsItemIDProviding()->GetItemIDProvider()->GetID();
  for (std::uint32_t c : {0u, 1u})
    s.Channel(c)->AsMPO()->AsPM()->SetPropertyUInt8(L"Pool", static_cast<std::uint8_t>(poolID));
  s.app.Undo()->EndEdit(L"Pool");
  // The edits above went past the list, so it is refreshed before its rows are counted. No channel
  // is assigned yet, so the four of them show.
  src.UpdateObjectsList();
  ASSERT_EQ(src.GetElementCount(nullptr, false, false), 4u);
  // These two checks secure the premise of the drops below: channel 0 resolves to a pool, and
  // channel 2 does not resolve to the same one. Without that, the kept and the dropped chain would
  // prove nothing.
  ASSERT_NE(s.Channel(0)->AsMPO()->GetReferencedProvider(L"Pool"), nullptr);
  ASSERT_NE(s.Channel(0)->AsMPO()->GetReferencedProvider(L"Pool"), s.Channel(2)->AsMPO()->GetReferencedProvider(L"Pool"));
  EXPECT_EQ(src.GetElementText(src.GetElementAt(nullptr, 0), 0),
            std::to_wstring(s.Channel(0)->AsMPO()->AsBO()->GetID()));

  // One drop of the table: its trace text, the action that returns whether it was accepted and
  // carried out, the expected name of the undo step, and the checks made before the step is
  // undone.
  struct Drop {
    const char* what;
    std::function<bool()> run;
    std::wstring step;
    std::function<void()> check;
  };
  // Serves both as the chain laid on the fader before a drop and as the chain expected after it.
  std::vector<std::uint8_t> chain{10, 14};
  const std::vector<Drop> drops = {
      {"a source channel onto an empty fader",
       [&] {
         TQRBEditCtrlDragObject* drag = s.DragOnto(f, s.Edit(s.Channel(0)), 0);
         // CanAcceptDrop writes its answer into the drag, and HandleDrop runs only if that answer
         // was yes, just as in a real drag.
         f.CanAcceptDrop(drag);
         return drag->Accept && f.HandleDrop(drag);
       },
       L"Assign Fader Channel Ch Assignment Dest",
       [&] {
         EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), s.Channel(0));
         // The list shows unassigned channels, so after a refresh channel 0 is gone and 4 - 1 = 3
         // rows remain.
         src.UpdateObjectsList();
         EXPECT_EQ(src.GetElementCount(nullptr, false, false), 3u) << "it leaves the source list";
       }},
      {"a channel of the same pool onto the filled fader: the chain stays",
       [&] {
         TQRBEditCtrlDragObject* drag = s.DragOnto(f, s.Edit(s.Channel(1)), 0);
         f.CanAcceptDrop(drag);
         return drag->Accept && f.HandleDrop(drag);
       },
       L"Assign Fader Channel Ch Assignment Dest",
       [&] {
         // Channel 1 shares the pool of channel 0, so the processing set up for the old channel is
         // kept for the new one.
         EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), s.Channel(1));
         EXPECT_EQ(s.ChainOf(0, 0), chain);
       }},
      {"a channel of no pool onto the filled fader: the chain goes",
       [&] {
         TQRBEditCtrlDragObject* drag = s.DragOnto(f, s.Edit(s.Channel(2)), 0);
         f.CanAcceptDrop(drag);
         return drag->Accept && f.HandleDrop(drag);
       },
       L"Assign Fader Channel Ch Assignment Dest",
       [&] {
         EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), s.Channel(2));
         EXPECT_TRUE(s.ChainOf(0, 0).empty());
       }},
      {"a fader onto a filled fader: channels and chains change places",
       [&] {
         TQRBEditCtrlDragObject* drag = s.DragOnto(f, s.Edit(s.Fader(1)), 0);
         f.CanAcceptDrop(drag);
         return drag->Accept && f.HandleDrop(drag);
       },
       L"Switch Fader Channel Assignment Ch Assignment Dest",
       [&] {
         // Before the drop fader 0 had channel 0 with the chain 10, 14, and fader 1 had channel 3
         // with the chain 12. Afterwards both the channels and the chains have crossed over.
         EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), s.Channel(3));
         EXPECT_EQ(s.Fader(1)->GetFaderChannel(0), s.Channel(0));
         EXPECT_EQ(s.ChainOf(0, 0), (std::vector<std::uint8_t>{12}));
         EXPECT_EQ(s.ChainOf(1, 0), chain);
       }},
      {"a fader back onto the source list",
       [&] {
         // Here the selected fader and the dragged one are the same. A later test drags a fader
         // that is not selected.
         s.faders->ClearSelection(true);
         s.faders->SelectByIndex(0);
         TQRBEditCtrlDragObject* drag = s.DragOnto(src, s.Edit(s.Fader(0)), 0);
         src.CanAcceptDrop(drag);
         return drag->Accept && src.HandleDrop(drag);
       },
       L"Unassign Fader Channel Ch Assignment Dest",
       [&] { EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), nullptr); }},
  };
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const Drop& drop = drops[i];
    SCOPED_TRACE(drop.what);
    // Each drop starts from its own arrangement.
    if (i == 1 || i == 2) {
      // Both drops replace channel 0 on fader 0 and differ just in the new channel: the same pool
      // for index 1, no pool for index 2.
      ASSERT_TRUE(s.Place(0, 0, 0));
      s.Chain(0, 0, chain);
    }
    if (i == 3) {
      ASSERT_TRUE(s.Place(0, 0, 0));
      s.Chain(0, 0, chain);
      ASSERT_TRUE(s.Place(1, 0, 3));
      s.Chain(1, 0, {12});
    }
    if (i == 4) {
      // The fader needs a channel here, because an empty one cannot be dropped on the source list.
      ASSERT_TRUE(s.Place(0, 0, 3));
    }
    // The arrangement was made past the list, so it is refreshed before the drop looks up its
    // target row.
    f.UpdateObjectsList();
    // The bytes and the step count are taken after the arrangement, so the drop alone accounts for
    // the one new step and one Undo must lead back to these bytes.
    const std::string before = s.DeviceBytes();
    const std::size_t steps = s.Steps();
    EXPECT_TRUE(drop.run());
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), drop.step);
    drop.check();
    s.app.Undo()->Undo();
    // Compared inside EXPECT_TRUE, so a failure does not print two whole device files.
    EXPECT_TRUE(s.DeviceBytes() == before) << "undone byte-equal";
    // Back to no assignment for the next drop.
    s.app.Undo()->BeginEdit();
    // The drops use layer 0 alone. Clearing layers 0 to 3 makes the next arrangement independent
    // of what this one left behind.
    for (std::uint32_t k = 0; k < 3; ++k)
      for (std::uint8_t l = 0; l < 4; ++l)
        if (s.Fader(k)->GetFaderChannel(l)) s.Fader(k)->SetLayerChannel(l, nullptr, nullptr);
    s.app.Undo()->EndEdit(L"Clear");
  }
}

TEST(CtrlChAssign, DragsAreRefusedWhereTheTargetCannotTakeThem) {
  ChAssScope s(3, 3);
  ASSERT_NE(s.mixer, nullptr);
  TEditControllerChAssFader& f = *s.faders;
  ASSERT_TRUE(s.Place(0, 0, 0));
  f.UpdateObjectsList();
  std::vector<std::wstring> lines;
  Platform::SetDebugOutputEnabled(true);
  // The fader list writes a line about a drag it examines. The lines are collected here, and the
  // former capture is kept to be put back.
  auto previous = Platform::SetDebugOutputCapture([&](const std::wstring& line) { lines.push_back(line); });
  // Asks for the verdict without handling the drop, so the arrangement stays the same for the
  // drags that follow.
  auto accepts = [&](TEditControllerChAssFader& into, Bo_ns::IQRBEditObject* object, std::int32_t row) {
    TQRBEditCtrlDragObject* drag = s.DragOnto(into, object, row);
    into.CanAcceptDrop(drag);
    return drag->Accept;
  };
  EXPECT_TRUE(accepts(f, s.Edit(s.Fader(0)), 1)) << "a fader with a channel onto an empty one";
  EXPECT_FALSE(accepts(f, s.Edit(s.Fader(1)), 0)) << "a fader without a channel";
  EXPECT_FALSE(accepts(f, s.Edit(s.Fader(0)), 0)) << "a fader onto itself";
  EXPECT_TRUE(accepts(f, s.Edit(s.Channel(1)), 2));
  // The three faders occupy rows 0 to 2, so row 7 has no target.
  EXPECT_FALSE(accepts(f, s.Edit(s.Channel(1)), 7)) << "below the last row";
  // The capture refers to the local vector of lines, so it has to be replaced before that vector
  // goes out of scope.
  Platform::SetDebugOutputCapture(previous);
  ASSERT_FALSE(lines.empty());
  // The first line belongs to the first drag, fader 0 onto the empty fader 1. It names a fader as
  // the source and -1 for the destination, which has no channel.
  EXPECT_NE(lines.front().find(L"SrcFader"), std::wstring::npos);
  EXPECT_NE(lines.front().find(L"DstCh-1"), std::wstring::npos);
  // The source list takes an assigned channel and a fader, never a free channel.
  TEditControllerChAssFCh& src = *s.sources;
  auto sourceAccepts = [&](Bo_ns::IQRBEditObject* object) {
    TQRBEditCtrlDragObject* drag = s.DragOnto(src, object, 0);
    src.CanAcceptDrop(drag);
    return drag->Accept;
  };
  // Channel 0 sits on fader 0, so both the channel and its fader can be sent back. Channel 1 is
  // unassigned and has nothing to undo.
  EXPECT_TRUE(sourceAccepts(s.Edit(s.Channel(0))));
  EXPECT_TRUE(sourceAccepts(s.Edit(s.Fader(0))));
  EXPECT_FALSE(sourceAccepts(s.Edit(s.Channel(1))));
  // Other dragged items are ignored by the fader list.
  TQRBEditCtrlDragObject* drag = s.DragOnto(f, s.mixer->AsMPO()->AsEO(), 1);
  // The mixer is neither a fader nor a channel, so HandleDrop returns false even though
  // CanAcceptDrop was not asked first.
  EXPECT_FALSE(f.HandleDrop(drag));
}

TEST(CtrlChAssign, AFaderSentBackToTheSourceListFreesItsOwnChannelNotTheSelectedOne) {
  ChAssScope s(3, 3);
  ASSERT_NE(s.mixer, nullptr);
  ASSERT_TRUE(s.Place(0, 0, 0));
  ASSERT_TRUE(s.Place(1, 0, 1));
  s.faders->UpdateObjectsList();
  s.sources->UpdateObjectsList();
  // Fader 1 selected; fader 0 dragged from the fader list onto the source list.
  s.faders->ClearSelection(true);
  s.faders->SelectByIndex(1);
  // Taken after both placements, so the two undos at the end should arrive exactly here.
  const std::string before = s.DeviceBytes();
  const std::size_t steps = s.Steps();
  // Sends the drag through the fader list's PrepareDragObject, which takes out a fader without a
  // channel. The row is -1 because the fader list is the source here, not the target.
  auto dragOf = [&](std::uint32_t fader) {
    TQRBEditCtrlDragObject* drag = s.DragOnto(*s.faders, s.Edit(s.Fader(fader)), -1);
    s.faders->PrepareDragObject(drag);
    return drag;
  };
  TQRBEditCtrlDragObject* drag = dragOf(0);
  // Preset to the opposite of the expected answer, so the check passes only if CanAcceptDrop
  // really sets it. The refusals below preset true for the same reason.
  drag->Accept = false;
  s.sources->CanAcceptDrop(drag);
  EXPECT_TRUE(drag->Accept);
  EXPECT_TRUE(s.sources->HandleDrop(drag));
  EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), nullptr) << "the dropped fader lets its channel go";
  EXPECT_EQ(s.Fader(1)->GetFaderChannel(0), s.Channel(1)) << "the selected fader keeps its own";
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.sources->GetDroppedFader(), nullptr) << "named only during the drop";

  // The empty fader 2 carries nothing and frees nothing; nor does fader 0 now.
  for (std::uint32_t empty : {2u, 0u}) {
    // Fader 2 was empty from the start and fader 0 has just become so. In both cases the drag
    // arrives without objects, is refused and adds no undo step.
    TQRBEditCtrlDragObject* none = dragOf(empty);
    EXPECT_EQ(none->SrcObjects().Count(), 0u) << "fader " << empty;
    none->Accept = true;
    s.sources->CanAcceptDrop(none);
    EXPECT_FALSE(none->Accept) << "fader " << empty;
    EXPECT_FALSE(s.sources->HandleDrop(none)) << "fader " << empty;
  }
  EXPECT_EQ(s.Fader(1)->GetFaderChannel(0), s.Channel(1));
  EXPECT_EQ(s.Steps(), steps + 1);

  // Layer 0 under a filled layer 1 stays: the drop is taken but changes nothing.
  ASSERT_TRUE(s.Place(1, 1, 2));
  // Counted after the placement on layer 1, so that step is not taken for one made by the refused
  // unassignment.
  const std::size_t blocked = s.Steps();
  EXPECT_FALSE(s.faders->UnassignFader(s.Fader(1)));
  EXPECT_EQ(s.Fader(1)->GetFaderChannel(0), s.Channel(1));
  EXPECT_EQ(s.Steps(), blocked);
  // Two steps are to be taken back: the placement on layer 1 and the unassignment of fader 0. The
  // refused attempt left none.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == before) << "undone byte-equal";
}

TEST(CtrlChAssign, TheSourceListOffersTheNextChannelAndTheDoubleClickAssigns) {
  ChAssScope s(3, 3);
  ASSERT_NE(s.mixer, nullptr);
  TEditControllerChAssFader& f = *s.faders;
  TEditControllerChAssFCh& src = *s.sources;
  // With this flag the fader list moves its selection to the next fader after an assignment, so
  // channels can be assigned one after another.
  f.SetSelectNext(true);
  f.SelectByIndex(0);
  src.SelectByIndex(0);
  ASSERT_EQ(f.GetSelectedCount(), 1u);
  ASSERT_EQ(src.GetSelectedCount(), 1u);
  // The fader list does not look into the source list itself. It has to be told which channel an
  // Assign should use.
  f.SetSourceChannel(dynamic_cast<Bo_ns::IQRBClass*>(src.GetFirstSelected()));
  EXPECT_TRUE(f.IsActionEnabled(100));
  // Fader 0 is selected and still empty.
  EXPECT_FALSE(f.IsActionEnabled(102));
  int fired = 0;
  // Keeps the handler set by the scope, so the counter can be put in front of it without losing
  // the assignment it makes.
  auto wired = src.OnDblClick;
  src.OnDblClick = [&](TEditControllerChAssFCh* list) {
    ++fired;
    wired(list);
  };
  // A click outside the rows comes with index -1 and must not reach the handler, or the selected
  // channel would be assigned by accident.
  src.DoElementDblClick(-1, 0);
  EXPECT_EQ(fired, 0) << "no row";
  src.DoElementDblClick(0, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.Fader(0)->GetFaderChannel(0), s.Channel(0));
  EXPECT_TRUE(f.LastAssignDone()) << "the assignment is made";
  EXPECT_EQ(f.GetSelectedIndex(), 1) << "the select-next flag";
  // An Assign that names no channel changes nothing and says so to the one told.
  std::vector<bool> told;
  f.OnAssignDone = [&](TEditControllerChAssFader* fader, std::uint32_t) { told.push_back(fader->LastAssignDone()); };
  // The parameters come from action 100 but carry no channel. The callback still fires once, and
  // LastAssignDone tells it that nothing was assigned.
  TQRBEditCtrlDragObject* none = f.CreateActionParams(100, nullptr, true, true);
  ASSERT_NE(none, nullptr);
  f.ExecuteAction(100, none);
  EXPECT_EQ(told, std::vector<bool>{false}) << "a refused assignment";
  EXPECT_EQ(s.Fader(1)->GetFaderChannel(0), nullptr);
  // The callback refers to the local vector, which is destroyed before the scope and its fader
  // list, so it is taken off here.
  f.OnAssignDone = nullptr;
  // Channel 0 is assigned, so the refreshed list has two rows left and SelectNextSource starts on
  // row 0.
  src.UpdateObjectsList();
  src.SelectNextSource();
  ASSERT_EQ(src.GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(src.GetSelectedIndex(), 0);
  src.SelectByIndex(1);
  src.ClearSelection(true);
  src.SelectByIndex(1);
  // Row 1 is the last of the two rows, so the next one wraps round to row 0.
  src.SelectNextSource();
  EXPECT_EQ(src.GetSelectedIndex(), 0) << "from the last row to the first";
  // The text joins the row number and the fader ID, both counted from 1. A fader with ID 0 in the
  // first row would read "1 (#F1)".
  EXPECT_EQ(f.GetElementText(f.GetElementAt(nullptr, 0), 0),
            Platform::FormatW(L"1 (#F%d)", static_cast<int>(s.Fader(0)->AsMPO()->AsBO()->GetID()) + 1));
  EXPECT_EQ(f.GetElementText(f.GetElementAt(nullptr, 0), 1), s.Channel(0)->AsMPO()->AsEO()->GetName());
  EXPECT_TRUE(f.GetElementText(f.GetElementAt(nullptr, 1), 1).empty());
  EXPECT_EQ(f.GetCaption().find(L"Fader Channel Configuration") != std::wstring::npos, true);
}

// ---- the chain and the available plug-ins

struct ChainScope : ChAssScope {
  // Builds on two faders and two channels, puts channel 0 on layer 0 of fader 0 and opens that
  // layer's chain. Fader 0 is selected because CanAddPlugin takes no fader and leaves the fader
  // list to judge by its own state.
  ChainScope() : ChAssScope(2, 2) {
    if (!mixer) return;
    Place(0, 0, 0);
    faders->UpdateObjectsList();
    faders->SelectByIndex(0);
    auto* layer = dynamic_cast<Mpd_ns::ILayer*>(Fader(0)->GetLayers()->GetByID(0));
    chain = std::make_unique<TEditControllerDSPPluginsLayer>(nullptr, nullptr);
    Start(*chain, layer ? dynamic_cast<Bo_ns::IBlockObject*>(layer->GetDSPPlugins()) : nullptr);
    // The chain and the available list both pass the question to the fader list, so the two give
    // the same verdict on a plug-in.
    chain->OnCanAddPlugin = [this](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
      faders->CanAddPlugin(entry, allowed);
    };
    avail = std::make_unique<TEditControllerDSPPluginsAvail>(nullptr, nullptr);
    // The group is set before the context arrives, so the list knows which page it serves when it
    // gets its device.
    avail->SetGroupMask(kDSPGroupChannel);
    avail->OnCanUsePlugin = [this](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
      faders->CanAddPlugin(entry, allowed);
    };
    // The row that was clicked is ignored, and what gets added is the plug-in pending in the
    // chain. A test has to set that one before the double click.
    avail->OnPluginDblClick = [this](Bo_ns::IQRBEditObject*) { chain->AddPendingPlugin(); };
    // In the same way a drop on this list removes the row selected in the chain, whatever object
    // the drag carries.
    avail->OnDropPlugin = [this](TQRBEditCtrlDragObject*) { chain->RemoveSelectedPlugin(); };
    Start(*avail, device->AsMPO()->AsBO());
  }
  // Runs before the base destructor, so the fader list that the callbacks point to is still there
  // when both lists leave edit mode.
  ~ChainScope() {
    if (chain) chain->SetEditMode(cmOff);
    if (avail) avail->SetEditMode(cmOff);
  }
  // Reads column 1 of the chain in row order, so one comparison covers both the contents and the
  // sequence.
  std::vector<std::wstring> Labels() {
    std::vector<std::wstring> labels;
    for (std::uint32_t i = 0; i < chain->GetElementCount(nullptr, false, false); ++i)
      labels.push_back(chain->GetElementText(chain->GetElementAt(nullptr, i), 1));
    return labels;
  }
  std::unique_ptr<TEditControllerDSPPluginsLayer> chain;
  std::unique_ptr<TEditControllerDSPPluginsAvail> avail;
};

TEST(CtrlDSPPlugins, TheChainInsertsAppendsRemovesAndReordersInOneStepEach) {
  ChainScope s;
  ASSERT_NE(s.chain, nullptr);
  ASSERT_NE(s.chain->GetLayer(), nullptr);
  EXPECT_EQ(s.chain->GetDSPMask(), 4);
  EXPECT_EQ(s.chain->GetElementCount(nullptr, false, false), 0u);
  // The chain is empty and nothing is selected, so this must pass without effect.
  s.chain->RemoveSelectedPlugin();
  // Add appends while nothing is selected; the enabled state follows the fader list's test.
  for (std::int32_t id : {10, 14, 12}) {
    // The pending plug-in decides both the state of action 100 and what AddPendingPlugin inserts,
    // so it is set before either is used.
    s.chain->SetPendingPlugin(id);
    ASSERT_TRUE(s.chain->IsActionEnabled(100)) << id;
    s.chain->AddPendingPlugin();
  }
  EXPECT_EQ(s.ChainOf(0, 0), (std::vector<std::uint8_t>{10, 14, 12}));
  EXPECT_EQ(s.Labels(), (std::vector<std::wstring>{L"EQ", L"Compressor", L"Limiter"}));
  EXPECT_EQ(s.LastStep(), L"Add Ch Processing DSPPlugin");
  s.chain->SetPendingPlugin(14);
  EXPECT_FALSE(s.chain->IsActionEnabled(100)) << "one compressor per chain";
  s.chain->SetPendingPlugin(18);
  EXPECT_FALSE(s.chain->IsActionEnabled(100)) << "not among the device's allowed processing";
  s.chain->SetPendingPlugin(200);
  EXPECT_FALSE(s.chain->IsActionEnabled(100)) << "no cost-table entry";
  // Column 0 is the position counted from 1, so the row with index 1 reads 2.
  EXPECT_EQ(s.chain->GetElementText(s.chain->GetElementAt(nullptr, 1), 0), L"2");
  EXPECT_EQ(s.chain->GetElementText(s.chain->GetElementAt(nullptr, 1), 2), L"37");
  EXPECT_EQ(s.chain->GetImageIndex(s.chain->GetElementAt(nullptr, 0), 0), 6);

  // A dropped entry of the available list goes before row 2.
  s.avail->UpdateObjectsList();
  Bo_ns::IQRBEditObject* gate = nullptr;
  // The row is looked up by its label, so the test does not depend on where the entry stands in
  // the table.
  for (std::uint32_t i = 0; i < s.avail->GetElementCount(nullptr, false, false); ++i)
    if (s.avail->GetElementText(s.avail->GetElementAt(nullptr, i), 0) == L"Noise Gate")
      gate = s.avail->GetElementAt(nullptr, i);
  ASSERT_NE(gate, nullptr);
  const std::size_t steps = s.Steps();
  // The available list makes the drag and the chain receives it. Row 2 is the Limiter, so the gate
  // lands between the Compressor and the Limiter.
  TQRBEditCtrlDragObject* drop = s.DragOnto(*s.avail, gate, 2);
  s.chain->CanAcceptDrop(drop);
  EXPECT_TRUE(drop->Accept);
  EXPECT_TRUE(s.chain->HandleDrop(drop));
  EXPECT_EQ(s.Labels(), (std::vector<std::wstring>{L"EQ", L"Compressor", L"Noise Gate", L"Limiter"}));
  EXPECT_EQ(s.Steps(), steps + 1);

  // With one row selected Add inserts before it; without a single selection it appends and
  // nothing is removed.
  s.chain->ClearSelection(true);
  s.chain->SelectByIndex(1);
  s.chain->SetPendingPlugin(21);
  s.chain->AddPendingPlugin();
  EXPECT_EQ(s.Labels().at(1), L"Var. LP/HP");
  // Takes the inserted plug-in out again. The list is refreshed afterwards because the undo
  // changes the chain behind it.
  s.app.Undo()->Undo();
  s.chain->UpdateObjectsList();
  s.chain->ClearSelection(true);
  s.chain->SetPendingPlugin(11);
  s.chain->AddPendingPlugin();
  EXPECT_EQ(s.Labels().back(), L"Sub Sonic");
  s.chain->ClearSelection(true);
  s.chain->RemoveSelectedPlugin();
  // The four plug-ins and the appended Sub Sonic make five, and with no row selected none of them
  // is taken.
  EXPECT_EQ(s.Labels().size(), 5u) << "no single selection, nothing removed";

  // Reordering by a drag of its own rows: one step, no fitting refresh in the application's set.
  s.chain->ClearSelection(true);
  s.chain->SelectByIndex(0);
  const std::string before = s.DeviceBytes();
  TQRBEditCtrlDragObject* own = s.chain->GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(own, nullptr);
  // The row ends up at index 3 of the new order: EQ leaves row 0, the three rows after it move up
  // by one, and EQ stands between the Limiter and Sub Sonic.
  own->TargetIndex = 3;
  const std::size_t beforeSort = s.Steps();
  EXPECT_TRUE(s.chain->HandleDrop(own));
  EXPECT_EQ(s.Steps(), beforeSort + 1);
  EXPECT_EQ(s.LastStep(), L"Change Ch Processing Order DSPPlugin");
  EXPECT_EQ(s.Labels(), (std::vector<std::wstring>{L"Compressor", L"Noise Gate", L"Limiter", L"EQ", L"Sub Sonic"}));
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == before);
  s.chain->UpdateObjectsList();

  // Remove the selected row through the available list's drop.
  s.chain->ClearSelection(true);
  s.chain->SelectByIndex(1);
  // The dragged row and the selected row are both row 1, the Compressor. The selection decides
  // what is removed.
  TQRBEditCtrlDragObject* back = s.DragOnto(*s.chain, s.chain->GetElementAt(nullptr, 1), 0);
  s.avail->CanAcceptDrop(back);
  EXPECT_TRUE(back->Accept);
  EXPECT_TRUE(s.avail->HandleDrop(back));
  // The available list writes the remove action into the drag while handling it. The drag was made
  // with 0.
  EXPECT_EQ(back->ActionID, 7u);
  EXPECT_EQ(s.Labels(), (std::vector<std::wstring>{L"EQ", L"Noise Gate", L"Limiter", L"Sub Sonic"}));
  EXPECT_EQ(s.LastStep(), L"Remove Ch Processing DSPPlugin");
}

TEST(CtrlDSPPlugins, TheAvailableListTakesTheGroupAndTheDeviceMask) {
  ChainScope s;
  ASSERT_NE(s.avail, nullptr);
  EXPECT_EQ(s.avail->GetDevice(), static_cast<Mpd_ns::IBaseDevice*>(s.device));
  EXPECT_EQ(s.avail->GetDSPMask(), 4);
  // Refreshes the list before reading it, so a group mask set just before takes effect in the
  // labels.
  auto labels = [&] {
    s.avail->UpdateObjectsList();
    std::vector<std::wstring> shown;
    for (std::uint32_t i = 0; i < s.avail->GetElementCount(nullptr, false, false); ++i)
      shown.push_back(s.avail->GetElementText(s.avail->GetElementAt(nullptr, i), 0));
    return shown;
  };
  auto has = [](const std::vector<std::wstring>& list, const std::wstring& label) {
    return std::find(list.begin(), list.end(), label) != list.end();
  };
  // A row is shown if its group value shares a bit with the page. The channel page uses 0x08: 0x0C
  // and 0x0A contain it, 0x02 and 0x06 do not.
  const std::vector<std::wstring> channel = labels();
  EXPECT_TRUE(has(channel, L"EQ"));
  EXPECT_TRUE(has(channel, L"Loudness AGC(*)")) << "0x0C: channel and enhanced fixed";
  EXPECT_FALSE(has(channel, L"T-Limiter")) << "0x02 only";
  EXPECT_FALSE(has(channel, L"Enhancer(*)")) << "0x06 only";
  // The other page uses bit 0x02, which 0x02, 0x06 and 0x0A contain. The Limiter with 0x0A
  // therefore appears on both pages.
  s.avail->SetGroupMask(kDSPGroupFixed);
  const std::vector<std::wstring> fixed = labels();
  EXPECT_TRUE(has(fixed, L"T-Limiter"));
  EXPECT_TRUE(has(fixed, L"Enhancer(*)"));
  EXPECT_TRUE(has(fixed, L"Limiter")) << "0x0A on both pages";
  EXPECT_TRUE(has(channel, L"Limiter"));
  // The table order: ascending by function ID within the mask.
  EXPECT_LT(std::find(fixed.begin(), fixed.end(), L"EQ"), std::find(fixed.begin(), fixed.end(), L"Limiter"));

  // Enabled by the fader list's test: the chain's limits and the device's allowance.
  s.avail->SetGroupMask(kDSPGroupChannel);
  s.avail->UpdateObjectsList();
  // A label that is not found is reported as a failure of its own. Otherwise the false returned
  // here would let the check for a disabled row pass without a row.
  auto enabledOf = [&](const std::wstring& label) {
    for (std::uint32_t i = 0; i < s.avail->GetElementCount(nullptr, false, false); ++i) {
      Bo_ns::IQRBEditObject* e = s.avail->GetElementAt(nullptr, i);
      if (s.avail->GetElementText(e, 0) == label) return s.avail->IsElementEnabled(e);
    }
    ADD_FAILURE() << "no row";
    return false;
  };
  EXPECT_TRUE(enabledOf(L"EQ"));
  EXPECT_FALSE(enabledOf(L"DeEsser 2"));
  // A double click on an enabled row adds it to the chain.
  s.chain->SetPendingPlugin(10);
  for (std::uint32_t i = 0; i < s.avail->GetElementCount(nullptr, false, false); ++i)
    if (s.avail->GetElementText(s.avail->GetElementAt(nullptr, i), 0) == L"EQ")
      s.avail->DoElementDblClick(static_cast<std::int32_t>(i), 0);
  EXPECT_EQ(s.Labels(), std::vector<std::wstring>{L"EQ"});

  // A device whose mask is 0 lists every entry of the group, whatever its DSP family.
  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  // The rows shown are compared with the table's own count for group 8 and the device's mask 4.
  // Mask 0 does not filter by DSP family, so its count can be larger but not smaller.
  EXPECT_EQ(static_cast<std::int32_t>(channel.size()), table.CountFunctions(8, 4));
  EXPECT_GE(table.CountFunctions(8, 0), table.CountFunctions(8, 4));
  TEditControllerDSPPluginsAvail none(nullptr, nullptr);
  none.SetGroupMask(kDSPGroupChannel);
  s.Start(none, nullptr);
  EXPECT_EQ(none.GetElementCount(nullptr, false, false), 0u) << "no device, no rows";
  // This list is local to the test and unknown to the scope's destructors, so it leaves edit mode
  // here.
  none.SetEditMode(cmOff);
}

TEST(CtrlChAssign, TheFactoryMakesTheThreeKindsAndNotTheAvailableList) {
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {kCtrlTypeChAssFader, kCtrlTypeChAssFCh, kCtrlTypeDSPPluginsLayer}) {
    // The unique pointer takes over the controller that the factory made, so it is freed at the
    // end of the loop pass.
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
  }
  // The factory answers with null for this kind, so code that needs the available list constructs
  // it directly, as ChainScope does.
  EXPECT_EQ(factory.CreateControllerByKind(nullptr, kCtrlTypeDSPPluginsAvail, nullptr), nullptr);
}

}  // namespace
