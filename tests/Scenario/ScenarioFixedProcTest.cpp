// Fixed processing, the DSP frame and the DSP fitting of a real network device end to end: a
// chain with two EQs (each with the defaults of its instance) and the frame's sync settings are
// added and set, each edit undoing to the byte-equal project; the project saved and opened again
// in every format holds the same chain and settings, its device's processor has its constants and
// DSPs again before any fitting, fits again with the same load, and the log stays free of errors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/RecordingFilter.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Both tests insert this unit type into the new device. The first test's expected mask 4, block
// type 0x1205 and four prepared DSPs were set for a device holding it, so another module here
// needs new expectations there.
constexpr std::uint32_t kFixedScenarioDSPModule = 3101;

// The device's DSP fitting without its hardware gate: the scenario's units are not cabled and
// powered, so the device's own processor stops at the failed hardware fitting (load 101).
class TFixedScenarioFitter : public TFittingProcessor {
 public:
  using TFittingProcessor::TFittingProcessor;
  // Runs ahead of the base destructor, so both lists are emptied while the processor is still
  // complete. Callers must read the DSPs and the unassigned blocks before the fitter leaves its
  // scope.
  ~TFixedScenarioFitter() override {
    GetUnassigned()->Clear();
    GetDSPs()->Clear();
  }

 protected:
  // The fixed result stands in for the base's hardware step, so UpdateFitting goes on to the DSP
  // part whatever the state of the units.
  std::int32_t RunHardwareFitting() override { return 4; }
};

// Takes the first network device and gives null for a null project or an object of another class.
// It is looked up afresh on each call, so the same helper serves the edited project and an opened
// one.
IBaseDevice* FixedScenarioDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The list stays the device's own. Null comes back if the device, its TAudio or the list is
// missing, which the record treats as having no chains.
TMPObjectVec* FixedScenarioChains(IMPProject* project) {
  IBaseDevice* device = FixedScenarioDevice(project);
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  return audio ? audio->GetFixedProcs() : nullptr;
}

// The frame's settings, every chain with its functions and words, and the load of a fitting.
std::wstring FixedScenarioRecord(IMPProject* project, bool blockIDs) {
  IBaseDevice* device = FixedScenarioDevice(project);
  // A missing part becomes a marker in the text instead of a failure here. Two projects that both
  // lack it would compare equal, which is why the test also searches the first record for definite
  // lines.
  if (!device) return L"<no device>";
  std::wstring text;
  // The source is written as its number and as its display text, so a value that survives but
  // resolves to another name still shows up as a difference.
  if (auto* frame = dynamic_cast<TDSPFrame*>(device->GetDSPFrame()))
    text += Platform::FormatW(L"frame slot1 %u source1 %d (%s) options 0x%02X power 0x%02X\n",
                              frame->GetPropertyUInt32(L"SyncSlot1"),
                              static_cast<int>(frame->GetPropertyInt32(L"SyncSource1")),
                              frame->GetPropertyText(L"SyncSource1", nullptr, L"").c_str(),
                              frame->GetSyncOptions(), frame->GetPowerSupply());
  else text += L"<no frame>\n";
  TMPObjectVec* chains = FixedScenarioChains(project);
  // The null check sits in the loop condition, so a device without a chain list just adds no chain
  // lines.
  for (std::uint32_t i = 0; chains && i < chains->Size(); ++i) {
    auto* chain = dynamic_cast<TFixedProc*>(chains->GetByIndex(i));
    if (!chain) continue;
    text += L"chain '" + chain->GetDescription(0) + L"'";
    // The caller decides whether block numbers take part in the comparison; the first test's own
    // record asks for them and finds "id 1".
    if (blockIDs) text += Platform::FormatW(L" id %u", chain->GetID());
    text += Platform::FormatW(L" stereo %d ranges %u\n", chain->IsStereo() ? 1 : 0,
                              chain->GetAudioIDProviderCount());
    for (std::uint32_t f = 0; f < chain->Fcts().Size(); ++f) {
      auto* fct = dynamic_cast<TFixedProcFct*>(chain->Fcts().GetByIndex(f));
      if (!fct) continue;
      text += Platform::FormatW(L"  fct %u type %u", f, fct->GetType());
      // The words are written in order and as eight hex digits. The two EQs have the same type but
      // differ in their word, 0x100500FA against 0x100501F4, so swapped functions or lost instance
      // defaults change the text.
      for (std::uint32_t w = 0; w < fct->Params().Size(); ++w)
        text += Platform::FormatW(L" 0x%08X", fct->Params().GetValueAt(w));
      text += L"\n";
    }
  }
  // This is the device's own processor, still bound by the hardware fitting; the fitter created
  // further down is a separate object for the same device.
  IFittingProcessor* own = device->GetFittingProcessor();
  if (!own) return text + L"<no fitting processor>\n";
  // Before any fitting: what the processor prepared from the device's modules.
  text += Platform::FormatW(L"prepared mask %u OF block 0x%X DSPs %u\n", own->GetDSPPluginMask(),
                            own->GetOFBlockType(), own->GetDSPs() ? own->GetDSPs()->Size() : 0u);
  // Must come after the prepared line above: once a fitting has run, the text could no longer show
  // that the constants and DSPs were there beforehand.
  const bool ownFitted = own->UpdateFitting(true);
  text += Platform::FormatW(L"device fitted %d load %.4f\n", ownFitted ? 1 : 0, own->GetLoad());
  // Built on the device's block object and local to this function, so its results are independent
  // of those the device's own processor holds.
  TFixedScenarioFitter fitter(device->AsMPO()->AsBO());
  // The load goes into the text with four decimals, so two fittings count as alike when they agree
  // to that precision.
  const bool fitted = fitter.UpdateFitting(true);
  text += Platform::FormatW(L"fitted %d load %.4f DSPs %u unassigned %u\n", fitted ? 1 : 0,
                            fitter.GetLoad(), fitter.GetDSPs()->Size(),
                            fitter.GetUnassigned()->Size());
  return text;
}

// The sum blocks of a fitting of the device without its hardware gate: each mixer's block by
// the mixer's place, with the IDs of its bus lines (fillers left out), and each block's
// "FirstBusIndex" as the block writes it.
std::wstring FixedScenarioSumLines(IMPProject* project, bool) {
  // The unnamed bool is there so that this function has the same signature as FixedScenarioRecord
  // and can be handed to ExpectTheSameAfterSaveAndOpen as well. The text holds bus line IDs in
  // either case.
  IBaseDevice* device = FixedScenarioDevice(project);
  if (!device) return L"<no device>";
  TFixedScenarioFitter fitter(device->AsMPO()->AsBO());
  // Without a completed fitting the DSPs say nothing reliable about the sum blocks, so a marker is
  // returned that cannot match the expected lines.
  if (!fitter.UpdateFitting(true)) return L"<not fitted>";
  // Keyed by the block's ID, which is the mixer's ID. The blocks turn up in the order of the DSPs,
  // and the last loop brings them into the order of the mixers.
  std::map<std::uint32_t, std::wstring> blocks;
  for (std::uint32_t i = 0; i < fitter.GetDSPs()->Size(); ++i) {
    auto* dsp = dynamic_cast<TDSP*>(fitter.GetDSPs()->GetByIndex(i));
    // With an object that is no TDSP, dsp is null and the condition ends the loop before the count
    // is asked for.
    for (std::int32_t b = 0; dsp && b < dsp->CountSubProcs(DSP_SUBPROC_ANY); ++b) {
      IDSPProcessBlock* block = dsp->GetSubProc(b, DSP_SUBPROC_ANY);
      // A DSP holds other process blocks too; the fitter itself tells which type is the sum block.
      if (!block || block->GetProcessTypeID() != fitter.GetSumBlockType()) continue;
      const std::uint32_t mixer = block->AsMPO()->AsBO()->GetID();
      // The index operator creates the entry at the first block and finds it again later, so a
      // mixer whose lines are spread over several blocks has their texts joined.
      std::wstring& text = blocks[mixer];
      // Lines are taken in block order, and an ID of 0xFFFF marks a filler, which is passed over.
      for (std::int32_t l = 0; l < block->CountSubProcs(DSP_SUBPROC_STANDARD); ++l)
        if (IDSPProcessBlock* line = block->GetSubProc(l, DSP_SUBPROC_STANDARD);
            line && line->AsMPO()->AsBO()->GetID() != 0xFFFF)
          text += Platform::FormatW(L" %u", line->AsMPO()->AsBO()->GetID());
      // The block is written into a recording filter, so the index comes from what is really
      // output and not from a getter. The filter is new for each block, so no earlier block's
      // writes are found again.
      QrbTest::RecordingFilter written;
      written.Write(L"Block", block->AsMPO()->AsBO());
      for (const QrbTest::RecordedOp& op : written.OpsOfKind(QrbTest::OpKind::UInt16))
        if (op.name == L"FirstBusIndex") text += L" first " + op.value;
    }
  }
  std::wstring text;
  TMPObjectVec* mixers = device->GetVirtualMixers();
  // A mixer without a sum block gets an empty entry from the map and is still listed, as "mixer 1
  // lines" with nothing behind it, so a lost block is visible.
  for (std::uint32_t m = 0; mixers && m < mixers->Size(); ++m)
    text +=
        Platform::FormatW(L"mixer %u lines", m) + blocks[mixers->GetByIndex(m)->GetID()] + L"\n";
  return text;
}

}  // namespace

// The order matters: the processor is prepared before functions are added, the edits come next,
// and the record taken from the edited project is checked before the save and open comparison.
TEST(ScenarioFixedProc, AChainWithTwoEQsAndTheFramesSyncSurviveTheSaveAndTheOpenAndFitAlike) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFixedScenarioDSPModule, 30), nullptr);
  IFittingProcessor* fitter = build.Device(0)->GetFittingProcessor();
  ASSERT_NE(fitter, nullptr) << "the device has no real fitting processor";
  // As after a read, the processor holds its constants: the functions take the device's mask.
  auto* processor = dynamic_cast<TFittingProcessor*>(fitter);
  ASSERT_NE(processor, nullptr);
  processor->PrepareDSPs();
  // Stops the test early if the mask differs, since the functions added below take it and the
  // expected words rest on it.
  ASSERT_EQ(fitter->GetDSPPluginMask(), 4u);

  EXPECT_TRUE(build.Edit(L"Add the fixed processing \"Voice\" with two EQs", [&] {
    TMPObjectVec* chains = FixedScenarioChains(build.Project());
    // The list has to be saved before the insertion, so that the undo step holds it without the
    // new chain.
    build.Project()->GetUndoManager()->SaveObject(chains, L"Insert", L"", L"");
    auto* chain = dynamic_cast<TFixedProc*>(chains->InsertNewObject(-1));
    if (!chain) return false;
    // The number and the label both appear in the description, which the record later shows as "FP
    // 1 Voice".
    chain->SetID(1, 0);
    chain->SetLabel(L"Voice");
    // The same type is used twice on purpose, as it is the instance that makes the defaults
    // differ. A set that does not report a change ends the edit as failed.
    for (std::uint8_t type : {10, 10}) {
      auto* fct = dynamic_cast<TFixedProcFct*>(chain->Fcts().InsertNewObject(-1));
      if (!fct || fct->SetPropertyUInt8(L"Type", type) != Bo_ns::PROP_SET_CHANGED) return false;
    }
    return chain->Fcts().Size() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Set the frame's sync source and options", [&] {
    auto* frame = dynamic_cast<TDSPFrame*>(FixedScenarioDevice(build.Project())->GetDSPFrame());
    // Each value has to differ from what a new frame holds, because a setter that reports anything
    // but a change makes the whole edit fail. The frame's options are then read back as one value,
    // 0x90.
    return frame && frame->SetPropertyUInt8(L"SyncSlot1", 3) == Bo_ns::PROP_SET_CHANGED &&
           frame->SetPropertyInt32(L"SyncSource1", 2) == Bo_ns::PROP_SET_CHANGED &&
           frame->SetPropertyUInt8(L"VariSpeed", 1) == Bo_ns::PROP_SET_CHANGED &&
           frame->SetPropertyUInt8(L"Sync44kHz", 1) == Bo_ns::PROP_SET_CHANGED;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = FixedScenarioRecord(project, true);
  // Attaches the full record to any failure further down, so a missed search shows what the text
  // really was.
  SCOPED_TRACE(Platform::ToUtf8(record));
  EXPECT_NE(record.find(L"frame slot1 3 source1 2 (Word clock) options 0x90 power 0x10"),
            std::wstring::npos);
  EXPECT_NE(record.find(L"chain 'FP 1 Voice' id 1 stereo 1 ranges 2"), std::wstring::npos);
  // One search string spans both lines, so the functions must also follow each other directly and
  // in this order.
  EXPECT_NE(record.find(L"  fct 0 type 10 0x100500FA\n  fct 1 type 10 0x100501F4"),
            std::wstring::npos);
  // The closing line break keeps a count such as 40 from passing as 4.
  EXPECT_NE(record.find(L"prepared mask 4 OF block 0x1205 DSPs 4\n"), std::wstring::npos);
  EXPECT_NE(record.find(L"device fitted 0 load 101.0000"), std::wstring::npos);
  // The leading line break ties the match to the start of a line; without it "device fitted 1
  // load" would satisfy the search too. The load itself is left open here and compared after the
  // open.
  EXPECT_NE(record.find(L"\nfitted 1 load"), std::wstring::npos);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "FixedProc", &FixedScenarioRecord);
  // Read last, so that messages logged while saving and opening count as well.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioFixedProc, SumLinesAndTheFirstBusIndexAreTheDevicesBusIndexesAcrossTwoMixers) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFixedScenarioDSPModule, 30), nullptr);
  // Fetches the audio node anew at each use instead of keeping a pointer across edits. It needs
  // the device to exist, which the assertions above ensure.
  auto audioOf = [&] {
    return dynamic_cast<TAudio*>(FixedScenarioDevice(build.Project())->GetAudio());
  };
  // Saves the list for the undo step and then inserts, in that order. The result is null if the
  // list is of another class, and callers cast it to the type they expect.
  auto insert = [&](Bo_ns::IBOBaseVector* list) -> Bo_ns::IBlockObject* {
    auto* vector = dynamic_cast<TMPObjectVec*>(list);
    if (!vector) return nullptr;
    build.Project()->GetUndoManager()->SaveObject(vector, L"Insert", L"", L"");
    return list->InsertNew(-1);
  };
  // The new device already has mixer 0, so the added one must report number 1.
  EXPECT_TRUE(build.Edit(L"Add mixer \"Studio\"", [&] {
    IVirtualMixer* mixer = FixedScenarioDevice(build.Project())->AddVirtualMixer();
    return mixer && mixer->GetMixerNumber() == 1;
  }));
  // The device's own buses go: the case's are P1 and P2 and the clean feed C1 in mixer 0, P3 in
  // mixer 1, which the device numbers 0, 1, 2 and 3.
  EXPECT_TRUE(build.Edit(L"Clear the buses", [&] {
    TAudio* audio = audioOf();
    for (Bo_ns::IBOBaseVector* buses : {audio->GetPgmBuses(), audio->GetCleanFeeds()}) {
      auto* list = dynamic_cast<TMPObjectVec*>(buses);
      if (!list) return false;
      // Each list is saved just before it is emptied, so the undo can bring its buses back.
      build.Project()->GetUndoManager()->SaveObject(list, L"Clear", L"", L"");
      list->Resize(0);
    }
    return audio->GetPgmBuses()->Size() == 0 && audio->GetCleanFeeds()->Size() == 0;
  }));
  // The first entry sets the pair type and the others convert to it. Label and mixer are copied
  // into the lambda by name, since C++17 does not let it capture structured bindings directly.
  for (const auto& [label, mixer] : {std::pair{L"P1", 0}, {L"P2", 0}, {L"P3", 1}})
    EXPECT_TRUE(build.Edit((std::wstring(L"Add PGM bus ") + label).c_str(),
                           [&, label = label, mixer = mixer] {
                             auto* bus = dynamic_cast<TSumBus*>(insert(audioOf()->GetPgmBuses()));
                             if (!bus) return false;
                             // The size already counts the new bus, so P1, P2 and P3 get the IDs
                             // 0, 1 and 2. P3's own ID thus differs from its device index 3, which
                             // lets the test tell the two apart.
                             bus->SetID(audioOf()->GetPgmBuses()->Size() - 1, 0);
                             bus->SetMixerNumber(static_cast<std::uint8_t>(mixer));
                             return bus->SetLabel(label);
                           }));
  // C1 is added after P3 but belongs to mixer 0, so the device counts it as index 2 and P3 moves
  // to 3.
  EXPECT_TRUE(build.Edit(L"Add clean feed C1", [&] {
    auto* feed = dynamic_cast<TCleanFeedBus*>(insert(audioOf()->GetCleanFeeds()));
    if (!feed) return false;
    feed->SetMixerNumber(0);
    return feed->SetLabel(L"C1");
  }));
  for (std::uint8_t mixer : {0, 1})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add a fader strip to mixer %u", mixer).c_str(), [&] {
      auto* strip = dynamic_cast<TFader*>(insert(audioOf()->GetFaders()));
      if (!strip) return false;
      strip->SetMixerNumber(mixer);
      return true;
    }));
  // A failed EXPECT does not end the test, but a fatal failure raised inside a helper only leaves
  // that helper, so it is checked for here.
  if (HasFatalFailure()) return;

  const std::wstring lines = FixedScenarioSumLines(build.Project(), true);
  // Mixer 0 uses up the indexes 0, 1 and 2, so the first bus of mixer 1 is 3. An index counted per
  // mixer would give 0 there.
  EXPECT_EQ(Platform::ToUtf8(lines), "mixer 0 lines 0 1 2 first 0\nmixer 1 lines 3 first 3\n");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "SumLines", &FixedScenarioSumLines);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
