// Fixed processing, the DSP frame and the fitting of a device on the real classes of the sample
// network device: a new chain's signals and bits, the Stereo hook, excluded functions, the
// per-instance defaults of the Type hook, the old EQ quality, the frame's fields and sync-source
// choices, and a fitted device with DSPs holding blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

namespace {

using namespace Mpd_ns;
using Dspfunctions_ns::DSPFunctionsInfo;
using Dspfunctions_ns::TDSPFunctionsInfo;

// The module InsertUnit puts into the sample device to give it DSPs. With it in place the tests
// find plug-in mask 4 and at least two DSPs.
constexpr std::uint32_t kFixedSampleDSPModule = 3101;

// The device's fitting without its hardware gate: the sample's units are not cabled and powered,
// so its hardware fitting fails, while everything the DSP fitting reads is the device's own.
class TFixedUngatedFitter : public TFittingProcessor {
 public:
  using TFittingProcessor::TFittingProcessor;
  // Clears the blocks and DSPs while the object is still a whole TFixedUngatedFitter; in the base
  // destructor, virtual calls would no longer reach this class.
  ~TFixedUngatedFitter() override {
    GetUnassigned()->Clear();
    GetDSPs()->Clear();
  }

 protected:
  // 4 is the result that lets the DSP fitting go ahead. The device's own processor gets a
  // different one and stops with load 101.
  std::int32_t RunHardwareFitting() override { return 4; }
};

// Holds a sample project with one device, its audio part and the loaded function table, plus
// helpers that add objects to them. The member s has to stay declared before device, because
// members are initialised in declaration order and device is made by calling s. If the device or
// its audio is missing, audio stays null.
struct FixedScope {
  FixedScope() : device(s.AddSampleDevice(L"Hall")) {
    DSPFunctionsInfo().ReadLines(TDSPFunctionsInfo::GetBuiltInText());
    audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  }
  ~FixedScope() { DSPFunctionsInfo().Clear(); }
  template <typename T>
  T* Insert(TMPObjectVec* list) {
    T* made = list ? dynamic_cast<T*>(list->InsertNewObject(-1)) : nullptr;
    // Takes the lowest free ID from 1 upwards, so the first chain of a test is "FP 1" and the next
    // has ID 2. The search runs after the insertion, so the new object is already in the list
    // while IDs are tried.
    std::uint32_t id = 1;
    while (list && list->GetByID(id)) ++id;
    if (made) made->SetID(id, 0);
    return made;
  }
  IIOUnit* InsertUnit() { return QrbTest::InsertSampleUnit(device, kFixedSampleDSPModule, 30); }
  TFixedProc* NewChain() { return Insert<TFixedProc>(audio->GetFixedProcs()); }
  // The type is set through the property rather than directly, because the property's hook is what
  // fills in the default parameter words. The function goes to the end of the chain, so the order
  // of the calls settles which instance of its type it is.
  TFixedProcFct* AddFct(TFixedProc* chain, std::uint8_t type) {
    auto* fct = dynamic_cast<TFixedProcFct*>(chain->Fcts().InsertNewObject(-1));
    if (fct) fct->SetPropertyUInt8(L"Type", type);
    return fct;
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio = nullptr;
};

// Returns all words in order, so that a comparison also catches a missing or an extra word.
std::vector<std::uint32_t> FixedWords(TFixedProcFct* fct) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < fct->Params().Size(); ++i) words.push_back(fct->Params().GetValueAt(i));
  return words;
}

TEST(FixedProc, ANewChainIsStereoWithTwoStereoRangesAndNoSnapshotNumber) {
  FixedScope f;
  ASSERT_NE(f.audio, nullptr);
  TFixedProc* chain = f.NewChain();
  ASSERT_NE(chain, nullptr);
  EXPECT_TRUE(chain->IsStereo());
  ASSERT_EQ(chain->GetAudioIDProviderCount(), 2u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain->GetAudioIDProvider(i)->GetProviderType(), FIXEDPROC_PROVIDER_TYPE);
    EXPECT_EQ(chain->GetAudioIDProvider(i)->GetFormat(), AUDIOFMT_STEREO);
    // Range 0 is the chain's input and range 1 its output.
    EXPECT_EQ(chain->GetAudioIDProvider(i)->IsOutput(), i == 1);
  }
  // Before any fitting the minimal OF count is 0: bit 0 stays clear, and nothing divides by it.
  EXPECT_EQ(chain->GetSpecialInfo(), 0x02);
  EXPECT_EQ(chain->GetPropertyUInt32(L"SpecialInfo"), 0x02u);
  EXPECT_EQ(chain->GetTypeName(), L"FP");
  chain->SetLabel(L"Voice");
  // The description is the type name, the ID and the label, with blanks between them. A chain
  // without a label keeps the last blank, which is why the sample fitting below expects "FP 1 ".
  EXPECT_EQ(chain->GetDescription(0), L"FP 1 Voice");
  // A snapshot number names a position of a snapshot type that does not exist.
  chain->SetPropertyUInt32(L"SnapshotNr", 3);
  // Setting the number takes the value from 0x02 to 0x04: bit 1 goes and bit 2 comes, so the two
  // are not set together here.
  EXPECT_EQ(chain->GetSpecialInfo(), 0x04);
}

TEST(FixedProc, StereoOffMakesTheRangesMonoAndStereoOnTakesTheSourcePairsFirstSignal) {
  FixedScope f;
  TFixedProc* chain = f.NewChain();
  TFixedProc* other = f.NewChain();
  ASSERT_TRUE(chain && other);
  auto* source = dynamic_cast<TAudioID*>(chain->GetSource());
  ASSERT_NE(source, nullptr);
  IAudioID* pair = other->GetAudioID(1, 1);
  ASSERT_NE(pair, nullptr);
  // The source gets a signal of the other chain first, so that the Stereo hook has an assigned
  // source to change and not an empty one.
  source->AssignFrom(pair);

  // A new chain is stereo, so writing 0 is a real change and is reported as one. The same holds
  // for the 1 written further down.
  EXPECT_EQ(chain->SetPropertyUInt8(L"Stereo", 0), Bo_ns::PROP_SET_CHANGED);
  EXPECT_FALSE(chain->IsStereo());
  // A mono chain does not hold its source to a place in a pair, and the preferred sub-channel
  // reads 0xFF. Going back to stereo makes it 0 and moves the source itself to sub-channel 0, so
  // the input starts with the first signal of the pair.
  EXPECT_EQ(source->GetPreferredSubChannel(), 0xFF);
  for (std::uint32_t i = 0; i < chain->GetAudioIDProviderCount(); ++i)
    EXPECT_EQ(chain->GetAudioIDProvider(i)->GetFormat(), AUDIOFMT_MONO);
  EXPECT_EQ(chain->SetPropertyUInt8(L"Stereo", 1), Bo_ns::PROP_SET_CHANGED);
  EXPECT_EQ(source->GetPreferredSubChannel(), 0);
  EXPECT_EQ(source->GetSubChannel(), 0u);
  for (std::uint32_t i = 0; i < chain->GetAudioIDProviderCount(); ++i)
    EXPECT_EQ(chain->GetAudioIDProvider(i)->GetFormat(), AUDIOFMT_STEREO);
}

TEST(FixedProc, AFunctionUnknownForTheDevicesMaskIsExcludedAndTheFilterFindsDelays) {
  FixedScope f;
  TFixedProc* chain = f.NewChain();
  ASSERT_NE(chain, nullptr);
  // Type 0x77 is not in the function table and counts as excluded, while type 10, the EQ, is
  // allowed. Neither a DSP module nor a fitting is needed for this answer.
  EXPECT_TRUE(chain->IsFctExcluded(0x77));
  EXPECT_FALSE(chain->IsFctExcluded(10));
  EXPECT_EQ(chain->CountFctsOfType(22), 0u);
  f.AddFct(chain, 22);
  EXPECT_EQ(chain->CountFctsOfType(22), 1u);
}

TEST(FixedProc, EachEQTakesTheDefaultsOfItsInstanceIndex) {
  FixedScope f;
  ASSERT_NE(f.device->GetFittingProcessor(), nullptr);
  ASSERT_NE(f.InsertUnit(), nullptr);
  // As after a read: the constants and DSPs are there before the first fitting.
  auto* processor = dynamic_cast<TFittingProcessor*>(f.device->GetFittingProcessor());
  ASSERT_NE(processor, nullptr);
  // Has to run before the functions are added: the Type hook looks up the defaults while the type
  // is being set, and the lookup needs the plug-in mask of the DSP module.
  processor->PrepareDSPs();
  ASSERT_EQ(processor->GetDSPPluginMask(), 4u);
  TFixedProc* chain = f.NewChain();
  TFixedProcFct* first = f.AddFct(chain, 10);
  TFixedProcFct* between = f.AddFct(chain, 16);
  TFixedProcFct* second = f.AddFct(chain, 10);
  ASSERT_TRUE(first && between && second);
  EXPECT_EQ(FixedWords(first), (std::vector<std::uint32_t>{0x100500FA}));
  EXPECT_EQ(FixedWords(between), (std::vector<std::uint32_t>{0x0000F600}));
  // The instance index counts functions of the same type, not places in the chain. The second EQ
  // is third in the chain, but takes the defaults of EQ instance 1, and the function of type 16
  // between them does not move the count. The two EQ words differ in their low half, 0x00FA
  // against 0x01F4.
  EXPECT_EQ(FixedWords(second), (std::vector<std::uint32_t>{0x100501F4}));
  EXPECT_EQ(second->GetTypeName(), L"DSP Proc");
  EXPECT_EQ(second->GetPropertyText(L"Type", nullptr, L""), L"EQ");

  // Outside a device the type changes and the words stay.
  TFixedProcFct loose(nullptr);
  const std::uint32_t word = 7;
  loose.Params().Insert(0, &word);
  loose.SetPropertyUInt8(L"Type", 10);
  EXPECT_EQ(loose.GetType(), 10);
  EXPECT_EQ(FixedWords(&loose), (std::vector<std::uint32_t>{7}));
}

TEST(FixedProc, AnEQOfAFileBefore9_0_4_0TakesTheNewQualityScale) {
  FixedScope f;
  // The old values 0 and 1 share one new value. From there on, higher old values give lower new
  // ones: 2 becomes 18 and 31 becomes 3.
  EXPECT_EQ(UpgradeEQQuality(0), 28u);
  EXPECT_EQ(UpgradeEQQuality(1), 28u);
  EXPECT_EQ(UpgradeEQQuality(2), 18u);
  EXPECT_EQ(UpgradeEQQuality(31), 3u);
  struct Case {
    std::uint32_t version;
    std::uint32_t quality;
    std::uint32_t read;
  } cases[] = {{0x09000300, 0, 28}, {0x09000300, 1, 28}, {0x09000300, 31, 3},
               {0x09000400, 1, 1},  {0x09010000, 31, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TFixedProcFct fct(nullptr);
    fct.SetPropertyUInt8(L"Type", 10);
    // The quality sits from bit 15 upwards, and the other bits are set so that damage to them
    // would show. For quality 1 the word is 0xA0008003; read from an old file it becomes 28,
    // giving 0xA00E0003.
    const std::uint32_t word = 0xA0000003u | (c.quality << 15);
    fct.Params().Insert(0, &word);
    Platform::MemoryStream stream;
    Bo_ns::TBlockFilterVersion versions;
    // The writer is given the old version, while the reader below is given none. The reader can
    // learn it only from the stream, as it would from a real file.
    versions.fileVersion = c.version;
    Bo_ns::TBinaryFilter32(&stream, 0, &versions).Write(L"FCT", &fct);
    TFixedProcFct read(nullptr);
    Platform::MemoryStream in(stream.Bytes());
    // The function read into is new and has no type or words of its own, so what it holds
    // afterwards comes from the stream.
    ASSERT_LT(Bo_ns::TBinaryFilter32(&in, 0, nullptr).Read(L"FCT", &read), 999);
    ASSERT_EQ(read.Params().Size(), 1u);
    EXPECT_EQ(read.Params().GetValueAt(0), 0xA0000003u | (c.read << 15));
  }
}

TEST(FixedProc, TheStoredFormHoldsTheValuesThenTheFunctionsThenTheRanges) {
  FixedScope f;
  TFixedProc* chain = f.NewChain();
  ASSERT_NE(chain, nullptr);
  // Lists the fields in the order in which they are written, limited to the five named here. Other
  // fields are passed over, so the test fixes the relative order of these five and leaves room for
  // more between them. End marks are skipped and repeats in a row are folded, so a sub-block
  // appears once.
  auto names = [&](std::uint32_t flags) {
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
    chain->DoIOObject(&filter);
    std::vector<std::wstring> found;
    for (const QrbTest::RecordedOp& op : filter.Ops()) {
      if (op.kind == QrbTest::OpKind::EndSubBlock || op.kind == QrbTest::OpKind::EndBO) continue;
      const std::wstring name = Platform::ToUpper(op.name);
      if ((name == L"&FCTS" || name == L"&APIDS" || name == L"STEREO" || name == L"LABEL" ||
           name == L"SNAPSHOTNR") &&
          (found.empty() || found.back() != name))
        found.push_back(name);
    }
    return found;
  };
  EXPECT_EQ(names(0), (std::vector<std::wstring>{L"LABEL", L"STEREO", L"SNAPSHOTNR", L"&FCTS",
                                                 L"&APIDS"}));
  // With flag 0x800 the plain values are still written, but the two sub-blocks are left out.
  EXPECT_EQ(names(0x800), (std::vector<std::wstring>{L"LABEL", L"STEREO", L"SNAPSHOTNR"}));
}

TEST(DSPFrame, ANewFrameHasPowerSupply0x10AndOptionBitsInOneByte) {
  FixedScope f;
  auto* frame = dynamic_cast<TDSPFrame*>(f.device->GetDSPFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetID(), 6u);
  EXPECT_EQ(frame->GetDescription(0), L"DSP Frame I/O");
  // Collects the written operations that carry a value as "name=value". Sub-block ends and
  // operations without a value are dropped, so the list below is the complete set of fields in
  // stored order.
  auto values = [&] {
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, 0);
    frame->DoIOObject(&filter);
    std::vector<std::wstring> found;
    for (const QrbTest::RecordedOp& op : filter.Ops())
      if (op.kind != QrbTest::OpKind::EndSubBlock && !op.value.empty())
        found.push_back(op.name + L"=" + op.value);
    return found;
  };
  EXPECT_EQ(values(), (std::vector<std::wstring>{
                          L"DSPFrameType=0", L"SyncOptions.Value=0", L"SyncSlot1=0",
                          L"SyncSource1=0", L"SyncSlot2=0", L"SyncSource2=0",
                          L"PowerSupply.Value=16", L"PowerSupplyExtra.Value=0",
                          L"SyncOptions2.Value=0"}));
  frame->SetPropertyUInt8(L"BNC1_WC_Phase0", 1);
  frame->SetPropertyUInt8(L"VariSpeed", 1);
  // The options share one byte: BNC1_WC_Phase0 is 0x01 and VariSpeed is 0x10, together 0x11.
  // Switching VariSpeed off again must leave the other bit as it was, hence 0x01.
  EXPECT_EQ(frame->GetSyncOptions(), 0x11);
  frame->SetPropertyUInt8(L"VariSpeed", 0);
  EXPECT_EQ(frame->GetSyncOptions(), 0x01);
  std::vector<std::wstring> names;
  for (std::uint32_t i = 0; i < frame->GetPropertyCount(); ++i)
    names.push_back(frame->GetPropertyAt(i)->GetDescription().GetName());
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(Platform::ToUpper(names.front()), L"SYNCSLOT1");
  EXPECT_EQ(Platform::ToUpper(names.back()), L"SYNC44KHZ");
}

TEST(DSPFrame, TheSyncSourcesComeFromTheControllerDomainsParts) {
  FixedScope f;
  auto* frame = dynamic_cast<TDSPFrame*>(f.device->GetDSPFrame());
  ASSERT_NE(frame, nullptr);
  Bo_ns::TObjectsList list;
  ASSERT_TRUE(frame->GetSyncSourceList(L"SYNC_SOURCE0", &list));
  std::vector<std::wstring> texts;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    texts.push_back(std::to_wstring(list.GetItem(i).GetValue()) + L" " + list.GetItem(i).GetCaption());
  // Every unit of the controller domain adds its part's entries.
  ASSERT_GE(texts.size(), 3u);
  // Only the first three entries are compared, because further units of the domain may add more
  // after them. The size check above keeps begin() + 3 inside the vector.
  EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 3),
            (std::vector<std::wstring>{L"0 Internal", L"1 MADI 1", L"2 Word clock"}));
  frame->SetPropertyInt32(L"SyncSource1", 2);
  // The text of a source is the caption of the list entry with its value. The second source has no
  // entry with value 1, so its text falls back to the bare number.
  EXPECT_EQ(frame->GetPropertyText(L"SyncSource1", nullptr, L""), L"Word clock");
  frame->SetPropertyInt32(L"SyncSource2", 1);
  EXPECT_EQ(frame->GetPropertyText(L"SyncSource2", nullptr, L""), L"1")
      << "MADI 1 is no choice of the second source";
  // A frame outside a device has no controller domain to ask.
  TDSPFrame loose(nullptr, 0);
  Bo_ns::TObjectsList none;
  // Without a device the call returns false and leaves the list empty, instead of failing on the
  // missing domain.
  EXPECT_FALSE(loose.GetSyncSourceList(L"SYNC_SOURCE0", &none));
  EXPECT_EQ(none.Count(), 0u);
}

// The lines of the sum blocks placed on the fitter's DSPs, by line type.
std::vector<std::uint32_t> FixedSumLineTypes(IFittingProcessor* fitter, std::int32_t& blocks) {
  std::vector<std::uint32_t> types;
  blocks = 0;
  for (std::uint32_t i = 0; i < fitter->GetDSPs()->Size(); ++i) {
    auto* dsp = dynamic_cast<TDSP*>(fitter->GetDSPs()->GetByIndex(i));
    for (std::int32_t b = 0; dsp && b < dsp->CountSubProcs(DSP_SUBPROC_ANY); ++b) {
      IDSPProcessBlock* block = dsp->GetSubProc(b, DSP_SUBPROC_ANY);
      if (!block || block->GetProcessTypeID() != 0x1214) continue;
      ++blocks;
      for (std::int32_t l = 0; l < block->CountSubProcs(DSP_SUBPROC_STANDARD); ++l)
        if (IDSPProcessBlock* line = block->GetSubProc(l, DSP_SUBPROC_STANDARD))
          types.push_back(line->GetProcessTypeID());
    }
  }
  return types;
}

TEST(FittingProcessorSample, TheSampleDeviceFitsItsMixerBusesOutputFunctionsLevelDetectsAndChains) {
  FixedScope f;
  // The device's own processor stops at the hardware fitting of the uncabled sample.
  ASSERT_NE(f.device->GetFittingProcessor(), nullptr);
  // Shows why the test needs its own fitter: the real hardware fitting is not passed, so this call
  // fails with load 101 before any block is placed.
  EXPECT_FALSE(f.device->GetFittingProcessor()->UpdateFitting(true));
  EXPECT_EQ(f.device->GetFittingProcessor()->GetLoad(), 101.0);
  // A second processor over the same device, separate from the one the device holds. It is
  // declared after the scope, so it is destroyed while the device and the function table still
  // exist.
  TFixedUngatedFitter ungated(f.device);
  IFittingProcessor* fitter = &ungated;
  ASSERT_NE(f.device->GetVirtualMixer(0), nullptr);
  ASSERT_NE(f.InsertUnit(), nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_NE(f.Insert<TMPObject>(f.audio->GetOutputFcts()), nullptr);
  auto* detects = dynamic_cast<TMPObjectVec*>(f.device->GetLogic()->GetLevelDetects());
  ASSERT_NE(detects, nullptr);
  // Each of the three modes stands for a different meter function, so the device fits three kinds
  // of level detect and not three of one kind.
  for (std::uint32_t mode : {0u, 1u, 3u}) {
    auto* detect = f.Insert<TMPObject>(detects);
    ASSERT_NE(detect, nullptr);
    detect->SetPropertyUInt32(L"Mode", mode);
  }
  TFixedProc* chain = f.NewChain();
  f.AddFct(chain, 10);
  f.AddFct(chain, 10);
  // Two fader strips, two aux buses and a clean feed of the first mixer: a mixer without faders
  // gets no sum block.
  for (int i = 0; i < 2; ++i) {
    auto* strip = dynamic_cast<TFader*>(f.audio->GetFaders()->InsertNew(-1));
    ASSERT_NE(strip, nullptr);
    // The strips belong to the audio part, and the mixer number is what makes them count for a
    // mixer. The check after the loop confirms that the first mixer now sees both, since without
    // faders it would get no sum block.
    strip->SetMixerNumber(0);
  }
  ASSERT_EQ(f.device->GetVirtualMixer(0)->GetFaders()->GetCount(), 2);
  // The mixer's buses are the case's own: those it was made with go.
  f.audio->GetPgmBuses()->Resize(0);
  for (const wchar_t* label : {L"Monitor", L"Foldback"}) {
    auto* bus = dynamic_cast<TSumBus*>(f.audio->GetPgmBuses()->InsertNew(-1));
    ASSERT_NE(bus, nullptr);
    bus->SetMixerNumber(0);
    ASSERT_TRUE(bus->SetBusType(SUMBUS_TYPE_AUX));
    bus->SetLabel(label);
  }
  auto* feed = dynamic_cast<TCleanFeedBus*>(f.audio->GetCleanFeeds()->InsertNew(-1));
  ASSERT_NE(feed, nullptr);
  feed->SetMixerNumber(0);
  feed->SetLabel(L"N-1");
  ASSERT_EQ(f.device->GetVirtualMixer(0)->GetSumBuses()->GetCount(), 2);

  ASSERT_TRUE(fitter->UpdateFitting(true));
  EXPECT_TRUE(fitter->IsFitted());
  EXPECT_EQ(fitter->GetDSPPluginMask(), 4u);
  EXPECT_EQ(fitter->GetOFBlockType(), 0x1205u);
  EXPECT_GT(fitter->GetMinOFCount(), 0);
  ASSERT_GE(fitter->GetDSPs()->Size(), 2u);
  std::int32_t placed = 0;
  for (std::uint32_t i = 0; i < fitter->GetDSPs()->Size(); ++i)
    placed += dynamic_cast<TDSP*>(fitter->GetDSPs()->GetByIndex(i))->CountSubProcs(DSP_SUBPROC_ANY);
  // One sum block, one block for the three output functions, three level detects and one chain
  // make six. The check allows more, because a block may be split.
  EXPECT_GE(placed, 6) << "a sum block, an OF block, three level detects and a chain";
  std::int32_t sumBlocks = 0;
  std::vector<std::uint32_t> lines = FixedSumLineTypes(fitter, sumBlocks);
  EXPECT_GE(sumBlocks, 1) << "the mixer's sum block is on a DSP";
  // 0x1215 is the type of a bus line and 0x1210 that of a clean feed line. Counting by type keeps
  // the two apart although they share the mixer's sum block.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), 0x1215u), 2) << "one line per bus";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), 0x1210u), 1) << "one line for the clean feed";
  EXPECT_EQ(fitter->GetUnassigned()->Size(), 0u);
  EXPECT_GT(fitter->GetLoad(), 0.0);
  EXPECT_LT(fitter->GetLoad(), 100.0);
  EXPECT_GT(fitter->GetTotalTicks(), 0);
  // Both EQs of the one chain count, so the result goes by functions and not by blocks.
  EXPECT_EQ(fitter->CountFunctionInstances(10), 2);
  std::wstring name;
  auto* lookups = dynamic_cast<IDSPBlockLookups*>(fitter);
  ASSERT_NE(lookups, nullptr);
  // A chain is looked up by its ID, a sum bus by its index. Index 1 is therefore the second bus
  // made above, Foldback.
  EXPECT_TRUE(lookups->FindBlockObjectName(IDSPBlockLookups::FIXED_PROCESSING, chain->GetID(), name));
  EXPECT_EQ(name, L"FP 1 ");
  EXPECT_TRUE(lookups->FindBlockObjectName(IDSPBlockLookups::SUM_BUS, 1, name));
  EXPECT_NE(name.find(L"Foldback"), std::wstring::npos) << Platform::ToUtf8(name);
  EXPECT_TRUE(lookups->FindBlockObjectName(IDSPBlockLookups::CLEAN_FEED, 0, name));
}

// Each sum block placed on the fitter's DSPs: its ID (the mixer's) and the IDs of its lines
// that stand for a bus (fillers, 0xFFFF, left out), ordered by the mixer's ID.
std::map<std::uint32_t, std::vector<std::uint32_t>> FixedSumBlockLines(IFittingProcessor* fitter) {
  std::map<std::uint32_t, std::vector<std::uint32_t>> blocks;
  for (std::uint32_t i = 0; i < fitter->GetDSPs()->Size(); ++i) {
    auto* dsp = dynamic_cast<TDSP*>(fitter->GetDSPs()->GetByIndex(i));
    for (std::int32_t b = 0; dsp && b < dsp->CountSubProcs(DSP_SUBPROC_ANY); ++b) {
      IDSPProcessBlock* block = dsp->GetSubProc(b, DSP_SUBPROC_ANY);
      if (!block || block->GetProcessTypeID() != fitter->GetSumBlockType()) continue;
      std::vector<std::uint32_t>& lines = blocks[block->AsMPO()->AsBO()->GetID()];
      for (std::int32_t l = 0; l < block->CountSubProcs(DSP_SUBPROC_STANDARD); ++l)
        if (IDSPProcessBlock* line = block->GetSubProc(l, DSP_SUBPROC_STANDARD);
            line && line->AsMPO()->AsBO()->GetID() != 0xFFFF)
          lines.push_back(line->AsMPO()->AsBO()->GetID());
    }
  }
  return blocks;
}

TEST(FittingProcessorSample, SumLinesAreNumberedByTheDevicesBusIndexAcrossItsMixers) {
  FixedScope f;
  TFixedUngatedFitter ungated(f.device);
  IFittingProcessor* fitter = &ungated;
  ASSERT_NE(f.InsertUnit(), nullptr);
  ASSERT_NE(f.device->GetVirtualMixer(0), nullptr);
  while (f.device->GetVirtualMixers()->Size() < 2) ASSERT_NE(f.device->AddVirtualMixer(), nullptr);
  // The IDs are taken from the mixers rather than assumed to be 0 and 1, because
  // FixedSumBlockLines keys its result by mixer ID.
  const std::uint32_t mixer0 = f.device->GetVirtualMixers()->GetByIndex(0)->GetID();
  const std::uint32_t mixer1 = f.device->GetVirtualMixers()->GetByIndex(1)->GetID();
  // One fader strip in each mixer, so that both get a sum block.
  for (std::uint8_t mixer : {0, 1}) {
    auto* strip = dynamic_cast<TFader*>(f.audio->GetFaders()->InsertNew(-1));
    ASSERT_NE(strip, nullptr);
    strip->SetMixerNumber(mixer);
  }
  // PGM buses P1 and P2 and the clean feed C1 in mixer 0, P3 in mixer 1: the device numbers
  // them P1 0, P2 1, C1 2, P3 3.
  f.audio->GetPgmBuses()->Resize(0);
  // The clean feeds are emptied along with the buses. Both share one numbering, so a feed the
  // device was made with would shift the indexes expected below.
  f.audio->GetCleanFeeds()->Resize(0);
  std::vector<TSumBus*> buses;
  for (std::uint8_t mixer : {0, 0, 1}) {
    auto* bus = dynamic_cast<TSumBus*>(f.audio->GetPgmBuses()->InsertNew(-1));
    ASSERT_NE(bus, nullptr);
    bus->SetMixerNumber(mixer);
    buses.push_back(bus);
  }
  auto* feed = dynamic_cast<TCleanFeedBus*>(f.audio->GetCleanFeeds()->InsertNew(-1));
  ASSERT_NE(feed, nullptr);
  feed->SetMixerNumber(0);
  feed->SetLabel(L"C1");
  buses[2]->SetLabel(L"P3");
  // Checks the device's numbering before the fitting relies on it. It goes mixer by mixer, with a
  // mixer's clean feeds after its buses, so C1 comes before P3 although P3 was inserted first.
  ASSERT_EQ(f.audio->GetBusIndex(feed), 2);
  ASSERT_EQ(f.audio->GetBusIndex(buses[2]), 3);

  ASSERT_TRUE(fitter->UpdateFitting(true));
  const auto blocks = FixedSumBlockLines(fitter);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks.at(mixer0), (std::vector<std::uint32_t>{0, 1, 2}));
  // The line of P3 has number 3, not 0: the count goes on from mixer 0 and does not start again
  // with each mixer.
  EXPECT_EQ(blocks.at(mixer1), (std::vector<std::uint32_t>{3}));
  // The report names a line's bus by that index.
  auto* lookups = dynamic_cast<IDSPBlockLookups*>(fitter);
  ASSERT_NE(lookups, nullptr);
  std::wstring name;
  EXPECT_TRUE(lookups->FindBlockObjectName(IDSPBlockLookups::CLEAN_FEED, 2, name));
  EXPECT_NE(name.find(L"C1"), std::wstring::npos) << Platform::ToUtf8(name);
  EXPECT_TRUE(lookups->FindBlockObjectName(IDSPBlockLookups::SUM_BUS, 3, name));
  EXPECT_NE(name.find(L"P3"), std::wstring::npos) << Platform::ToUtf8(name);

  // What the device is sent: each sum block's first bus index.
  QrbTest::RecordingFilter written;
  // Writes the whole processor into a recording filter, so that the values can be read by field
  // name without decoding a stream.
  written.Write(L"Fitter", &ungated);
  std::vector<std::wstring> first;
  for (const QrbTest::RecordedOp& op : written.OpsOfKind(QrbTest::OpKind::UInt16))
    if (op.name == L"FirstBusIndex") first.push_back(op.value);
  // The blocks are written in the order of their DSPs, which the placement decides. Sorting makes
  // the check independent of that. The values are texts, but with one digit each they sort as
  // numbers would.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::wstring>{L"0", L"3"}));
}

TEST(FittingProcessorSample, AReopenedDeviceHasItsFittingConstantsAndDSPsBeforeTheFirstFitting) {
  FixedScope f;
  QrbTest::ScratchFolder scratch;
  ASSERT_NE(f.InsertUnit(), nullptr);
  TFixedProc* chain = f.NewChain();
  ASSERT_NE(chain, nullptr);
  f.AddFct(chain, 10);
  f.AddFct(chain, 10);
  // What a third EQ gets in the project as it was made, with its processor prepared.
  auto* own = dynamic_cast<TFittingProcessor*>(f.device->GetFittingProcessor());
  ASSERT_NE(own, nullptr);
  own->PrepareDSPs();
  const std::uint32_t dsps = own->GetDSPs()->Size();
  ASSERT_GE(dsps, 2u);
  // This EQ is there to learn the defaults of the third instance. Its words are copied and it is
  // deleted before the project is saved, so the file holds two EQs and the one added after
  // reopening is the third again.
  TFixedProcFct* third = f.AddFct(chain, 10);
  ASSERT_NE(third, nullptr);
  const std::vector<std::uint32_t> words = FixedWords(third);
  ASSERT_FALSE(words.empty());
  chain->Fcts().DeleteObject(third);

  const std::wstring file = scratch.WPath() + L"/Fitting.qp9";
  ASSERT_TRUE(f.s.manager.SaveProject(file, false, true));
  TMPProjectManager reader(false);
  // The reader gets the same program version as the scope that made the project, before it opens
  // the file.
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  ASSERT_NE(reader.GetActiveProject(), nullptr);
  auto* device =
      dynamic_cast<IBaseDevice*>(reader.GetActiveProject()->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  IFittingProcessor* fitter = device->GetFittingProcessor();
  ASSERT_NE(fitter, nullptr);
  // No fitting and no PrepareDSPs call comes before this in the reopened project, so the mask, the
  // block types and the DSPs can come only from what the reading itself did.
  EXPECT_EQ(fitter->GetDSPPluginMask(), 4u);
  EXPECT_EQ(fitter->GetOFBlockType(), 0x1205u);
  EXPECT_EQ(fitter->GetDSPs()->Size(), dsps);
  auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
  ASSERT_NE(audio, nullptr);
  auto* opened = dynamic_cast<TFixedProc*>(audio->GetFixedProcs()->GetByIndex(0));
  ASSERT_NE(opened, nullptr);
  auto* typed = dynamic_cast<TFixedProcFct*>(opened->Fcts().InsertNewObject(-1));
  ASSERT_NE(typed, nullptr);
  typed->SetPropertyUInt8(L"Type", 10);
  // Equal words show that the Type hook found the same constants and the same instance index as in
  // the project as it was made. If the constants were missing at this point, the defaults could
  // not be looked up.
  EXPECT_EQ(FixedWords(typed), words);
  reader.CloseProject();
}

}  // namespace
