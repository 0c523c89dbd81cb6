// The landed model checked once more on a real network device of the built-in sample
// database in the started program: the sum lines that the DSP fitting hands to the device, the
// fitting processor of a reopened project, copies of TFT elements, the wizard's fader count on a
// core that is no wizard core, a container type's chosen design, the names of downmix plug-ins
// and of the fitter, the classes that carry a documentation tag, and the fitting state after a
// cable is removed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/UndoManager.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/InfoFormatter.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/MessageBoxRecorder.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace review_mends_ii {

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

constexpr std::uint32_t kDSPModule = 3101;  // "ORX DSP-2"
constexpr std::uint32_t kFader4 = 2101;
constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFrame4 = 2001;
constexpr std::uint32_t kPSU48 = 1501;
constexpr std::uint32_t kCore = 1;

IBaseDevice* DeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TAudio* AudioOf(IMPProject* project) {
  IBaseDevice* device = DeviceOf(project);
  return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// A new element at the end of the list, with the lowest free ID when it took none.
template <typename T>
T* Append(IMPProject* project, Bo_ns::IBOBaseVector* list) {
  auto* vector = dynamic_cast<TMPObjectVec*>(list);
  if (!vector) return nullptr;
  project->GetUndoManager()->SaveObject(vector, L"Insert", L"", L"");
  const std::uint32_t next = vector->GetHighestUniqueID(1, 0xFFFF);
  Bo_ns::IBlockObject* made = vector->InsertNew(-1);
  if (made && made->GetID() == 0) made->SetID(next, 0);
  return dynamic_cast<T*>(made);
}

// The device's DSP fitting without its hardware gate: the units of these cases are not cabled
// and powered, so the device's own processor would stop at the failed hardware fitting.
class TReviewFitter : public TFittingProcessor {
 public:
  using TFittingProcessor::TFittingProcessor;
  ~TReviewFitter() override {
    GetUnassigned()->Clear();
    GetDSPs()->Clear();
  }

 protected:
  std::int32_t RunHardwareFitting() override { return 4; }
};

// The sum lines of every sum block of a fitting, placed or not, by the block's (mixer's) ID;
// the first line of each block apart, as the block's "FirstBusIndex" names it.
struct TSumLines {
  std::map<std::uint32_t, std::multiset<std::uint32_t>> lines;
  std::map<std::uint32_t, std::set<std::uint32_t>> firsts;
};

void CollectSumBlock(TDSPProcessBlock* block, std::uint32_t sumType, TSumLines& out) {
  if (!block || sumType == 0 || block->GetProcessTypeID() != sumType) return;
  const std::uint32_t id = block->GetID();
  const std::int32_t count = block->CountSubProcs(DSP_SUBPROC_STANDARD);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* line = dynamic_cast<TDSPProcessBlock*>(block->GetSubProc(i, DSP_SUBPROC_STANDARD));
    if (!line) continue;
    out.lines[id].insert(line->GetID());
    if (i == 0) out.firsts[id].insert(line->GetID());
  }
  if (count == 0) out.lines[id];
}

TSumLines SumLinesOf(TFittingProcessor& fitter) {
  TSumLines out;
  const std::uint32_t sumType = fitter.GetSumBlockType();
  TMPObjectVec* unassigned = fitter.GetUnassigned();
  for (std::uint32_t i = 0; i < unassigned->Size(); ++i)
    CollectSumBlock(dynamic_cast<TDSPProcessBlock*>(unassigned->GetByIndex(i)), sumType, out);
  TMPObjectVec* dsps = fitter.GetDSPs();
  for (std::uint32_t d = 0; d < dsps->Size(); ++d) {
    auto* dsp = dynamic_cast<TDSP*>(dsps->GetByIndex(d));
    if (!dsp) continue;
    TMPObjectVec& placed = dsp->GetSubProcList();
    for (std::uint32_t i = 0; i < placed.Size(); ++i)
      CollectSumBlock(dynamic_cast<TDSPProcessBlock*>(placed.GetByIndex(i)), sumType, out);
  }
  return out;
}

// What each mixer with faders must carry: the sum-bus index of each of its PGM buses and clean
// feeds in the device's audio system, and the index of its first bus.
TSumLines ExpectedSumLines(IBaseDevice* device, std::wstring& text) {
  TSumLines out;
  IAudio* audio = device->GetAudio();
  TMPObjectVec* mixers = device->GetVirtualMixers();
  for (std::uint32_t m = 0; audio && mixers && m < mixers->Size(); ++m) {
    auto* mixer = dynamic_cast<IVirtualMixer*>(mixers->GetByIndex(m));
    if (!mixer) continue;
    IMPRedirector* faders = mixer->GetFaders();
    const std::int32_t faderCount = faders ? faders->GetCount() : 0;
    const std::uint32_t id = mixers->GetByIndex(m)->GetID();
    text += Platform::FormatW(L"mixer %u (number %u) faders %d lines", id,
                              mixer->GetMixerNumber(), faderCount);
    if (faderCount <= 0) {
      text += L" -\n";
      continue;
    }
    bool first = true;
    for (IMPRedirector* view : {mixer->GetSumBuses(), mixer->GetCleanFeeds()})
      for (std::int32_t j = 0; view && j < view->GetCount(); ++j) {
        auto* bus = dynamic_cast<ISumBus*>(view->GetItem(j));
        if (!bus) continue;
        const std::int32_t index = audio->GetBusIndex(bus);
        text += Platform::FormatW(L" %d", index);
        out.lines[id].insert(static_cast<std::uint32_t>(index));
        if (first) out.firsts[id].insert(static_cast<std::uint32_t>(index));
        first = false;
      }
    out.lines[id];
    text += L"\n";
  }
  return out;
}

std::wstring LinesText(const TSumLines& lines) {
  std::wstring text;
  for (const auto& [id, set] : lines.lines) {
    text += Platform::FormatW(L"block %u:", id);
    for (std::uint32_t line : set) text += Platform::FormatW(L" %u", line);
    auto first = lines.firsts.find(id);
    if (first != lines.firsts.end())
      for (std::uint32_t f : first->second) text += Platform::FormatW(L" (first %u)", f);
    text += L"\n";
  }
  return text;
}

// ---- the sum lines carry the sum-bus indexes of the device's audio system

TEST(ReviewMendsIIDSPFitting, EachSumLineIsNamedByItsBusesSumBusIndexInTheDevice) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDSPModule, 30), nullptr);
  EXPECT_TRUE(build.Edit(L"Add mixer \"Second\"", [&] {
    IVirtualMixer* mixer = DeviceOf(build.Project())->AddVirtualMixer();
    return mixer && mixer->GetMixerNumber() == 1;
  }));
  // A fader in each mixer. Made outside the builder's undo check: the undo of a fader put into
  // mixer 1 does not give the project back byte for byte today, which is no matter of this case.
  for (std::uint8_t m : {std::uint8_t{0}, std::uint8_t{1}}) {
    auto* fader = Append<TFader>(build.Project(), AudioOf(build.Project())->GetFaders());
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(fader->SetMixerNumber(m));
    ASSERT_EQ(fader->GetMixerNumber(), m);
  }
  // Buses added after those each mixer is made with, so that a bus's place in its own list is
  // not its sum-bus index: a PGM bus of mixer 0 behind the bus of mixer 1, and a clean feed of
  // each mixer.
  EXPECT_TRUE(build.Edit(L"Add PGM bus \"Late\" to mixer 0", [&] {
    auto* bus = Append<TSumBus>(build.Project(), AudioOf(build.Project())->GetPgmBuses());
    if (!bus || !bus->SetLabel(L"Late")) return false;
    bus->SetMixerNumber(0);
    return bus->GetMixerNumber() == 0;
  }));
  for (std::uint8_t m : {std::uint8_t{0}, std::uint8_t{1}})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add clean feed to mixer %u", m).c_str(), [&] {
      auto* feed =
          Append<TCleanFeedBus>(build.Project(), AudioOf(build.Project())->GetCleanFeeds());
      if (!feed || !feed->SetLabel(Platform::FormatW(L"Feed %u", m))) return false;
      feed->SetMixerNumber(m);
      return feed->GetMixerNumber() == m;
    }));

  const auto check = [&](IMPProject* project, const char* where) {
    SCOPED_TRACE(where);
    IBaseDevice* device = DeviceOf(project);
    ASSERT_NE(device, nullptr);
    std::wstring mixers;
    const TSumLines expected = ExpectedSumLines(device, mixers);
    SCOPED_TRACE(Platform::ToUtf8(mixers));
    // Both mixers have faders and lines, and some bus stands elsewhere in its own list than
    // among the sum buses; without that the case would show nothing.
    ASSERT_EQ(expected.lines.size(), 2u);
    for (const auto& [id, set] : expected.lines) ASSERT_FALSE(set.empty()) << id;
    TReviewFitter fitter(device->AsMPO()->AsBO());
    fitter.UpdateFitting(true);
    ASSERT_NE(fitter.GetSumBlockType(), 0u);
    const TSumLines got = SumLinesOf(fitter);
    EXPECT_EQ(Platform::ToUtf8(LinesText(got)), Platform::ToUtf8(LinesText(expected)));
  };
  check(manager->GetActiveProject(), "the built project");
  const std::wstring file = app.File("SumLines.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    check(opened, "the reopened project");
    reader.CloseProject();
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- the fitting processor of a reopened device is prepared

TFixedProc* ChainOf(IMPProject* project) {
  TAudio* audio = AudioOf(project);
  return audio ? dynamic_cast<TFixedProc*>(audio->GetFixedProcs()->GetByIndex(0)) : nullptr;
}

TEST(ReviewMendsIIDSPFitting, AReopenedDeviceHasItsMaskConstantsAndDSPsAndANewFunctionItsWords) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDSPModule, 30), nullptr);
  auto* processor = dynamic_cast<TFittingProcessor*>(build.Device(0)->GetFittingProcessor());
  ASSERT_NE(processor, nullptr);
  // The built device is prepared as a read one must be.
  processor->PrepareDSPs();
  ASSERT_EQ(processor->GetDSPPluginMask(), 4u);
  const std::uint32_t sumBlock = processor->GetSumBlockType();
  const std::uint32_t dsps = processor->GetDSPs()->Size();
  ASSERT_GT(dsps, 0u);
  EXPECT_TRUE(build.Edit(L"Add the fixed processing \"Voice\" with two EQs", [&] {
    TMPObjectVec* chains = AudioOf(build.Project())->GetFixedProcs();
    build.Project()->GetUndoManager()->SaveObject(chains, L"Insert", L"", L"");
    auto* chain = dynamic_cast<TFixedProc*>(chains->InsertNewObject(-1));
    if (!chain) return false;
    chain->SetID(1, 0);
    chain->SetLabel(L"Voice");
    for (int i = 0; i < 2; ++i) {
      auto* fct = dynamic_cast<TFixedProcFct*>(chain->Fcts().InsertNewObject(-1));
      if (!fct || fct->SetPropertyUInt8(L"Type", 10) != Bo_ns::PROP_SET_CHANGED) return false;
    }
    return chain->Fcts().Size() == 2;
  }));
  TFixedProc* built = ChainOf(manager->GetActiveProject());
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->Fcts().Size(), 2u);
  ASSERT_GT(dynamic_cast<TFixedProcFct*>(built->Fcts().GetByIndex(1))->Params().Size(), 0u);

  const std::wstring file = app.File("Prepared.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  IBaseDevice* device = DeviceOf(opened);
  ASSERT_NE(device, nullptr);
  IFittingProcessor* read = device->GetFittingProcessor();
  ASSERT_NE(read, nullptr);
  // Before any fitting: the mask, the constants and the (empty) DSPs are there.
  EXPECT_EQ(read->GetDSPPluginMask(), 4u);
  EXPECT_EQ(read->GetSumBlockType(), sumBlock);
  EXPECT_EQ(read->GetDSPs()->Size(), dsps);
  // A third EQ typed in the reopened project takes the defaults of instance index 2.
  TFixedProc* chain = ChainOf(opened);
  ASSERT_NE(chain, nullptr);
  auto* fct = dynamic_cast<TFixedProcFct*>(chain->Fcts().InsertNewObject(-1));
  ASSERT_NE(fct, nullptr);
  EXPECT_EQ(fct->SetPropertyUInt8(L"Type", 10), Bo_ns::PROP_SET_CHANGED);
  ASSERT_GT(fct->Params().Size(), 0u) << "the typed function got no parameter words";
  EXPECT_EQ(fct->Params().GetValueAt(0), 0x100503E8u);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- copied TFT elements take addresses and IDs of their own

TTFTScheme* SchemeOf(IMPProject* project) {
  IBaseDevice* device = DeviceOf(project);
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

TTFTView* ViewNamed(IMPProject* project, const std::wstring& label) {
  TTFTScheme* scheme = SchemeOf(project);
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i)
    if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
        view && view->GetLabel() && view->GetLabel()->GetText() == label)
      return view;
  return nullptr;
}

// A new view of the device's scheme with the label, recorded in the open undo step.
TTFTView* AddLabelledView(IMPProject* project, const wchar_t* label) {
  TTFTScheme* scheme = SchemeOf(project);
  if (!scheme) return nullptr;
  project->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()),
                                        L"Add", L"", L"");
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  return view && view->SetLabel(label) ? view : nullptr;
}

TTFTControl* ControlAt(TTFTView* view, std::uint32_t index) {
  return view ? dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(index)) : nullptr;
}

std::uint16_t LogicAddress(TTFTControl* button) {
  auto* lpid = button ? dynamic_cast<ILogicProviderID*>(button->GetPropertyObject(L"LPID"))
                      : nullptr;
  return lpid ? lpid->GetFirstAddress() : 0;
}

// Every button of the views with its logic address, one line each, and whether two share one.
std::wstring ButtonAddresses(const std::vector<TTFTView*>& views, bool& shared) {
  std::wstring text;
  std::map<std::uint16_t, int> seen;
  for (std::uint32_t v = 0; v < views.size(); ++v)
    for (std::uint32_t e = 0; views[v] && e < views[v]->GetControls()->Size(); ++e) {
      TTFTView* view = views[v];
      TTFTControl* control = ControlAt(view, e);
      if (!control || control->GetElemType() != TFT_ELEM_BUTTON) continue;
      const std::uint16_t address = LogicAddress(control);
      text += Platform::FormatW(L"view %u element %u address %u\n", v, control->GetID(),
                                address);
      ++seen[address];
    }
  shared = seen.count(0) != 0 ||
           std::any_of(seen.begin(), seen.end(), [](const auto& entry) { return entry.second > 1; });
  return text;
}

// A pasted button and the buttons of a copied view drive logic addresses of their own, also
// after a save and reopen; a copied container names its own view and element; a copied
// up/down element makes a pot of its own, whose encoder is the copy.
TEST(ReviewMendsIITFTCopy, CopiedButtonsContainersAndUpDownsTakeAddressesAndIDsOfTheirOwn) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  TTFTScheme* scheme = SchemeOf(project);
  ASSERT_NE(scheme, nullptr);
  auto* keys = dynamic_cast<TTFTView*>(scheme->AddView());
  auto* copies = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_TRUE(keys && copies);
  keys->SetLabel(L"Keys");
  copies->SetLabel(L"Copies");
  // The view copy takes the source's label: the copy is found by its own again below.

  auto add = [](TTFTView* view, std::uint16_t type, std::int32_t left, std::int32_t top) {
    return dynamic_cast<TTFTControl*>(
        view->AddControl(type, TTFTRect{left, top, left + 20, top + 10}, -1));
  };
  TTFTControl* first = add(keys, TFT_ELEM_BUTTON, 0, 0);
  TTFTControl* second = add(keys, TFT_ELEM_BUTTON, 30, 0);
  ASSERT_TRUE(first && second);
  ASSERT_NE(LogicAddress(first), 0);
  ASSERT_NE(LogicAddress(first), LogicAddress(second));

  // A copy of a button in its own view, as the editor's paste makes it.
  TTFTControl* pasted = add(keys, TFT_ELEM_BUTTON, 60, 0);
  ASSERT_NE(pasted, nullptr);
  ASSERT_TRUE(pasted->AssignFrom(first));
  EXPECT_NE(LogicAddress(pasted), LogicAddress(first)) << "the copy drives its source's address";
  EXPECT_NE(LogicAddress(pasted), 0);

  // A copy of the whole view: its buttons take blocks of their own too.
  ASSERT_TRUE(copies->AssignFrom(keys));
  copies->SetLabel(L"Copies");
  bool shared = false;
  std::wstring addresses = ButtonAddresses({keys, copies}, shared);
  EXPECT_FALSE(shared) << Platform::ToUtf8(addresses);

  // A copied container names its own view and element.
  TTFTControl* container = add(keys, TFT_ELEM_CONTAINER, 0, 20);
  TTFTControl* containerCopy = add(keys, TFT_ELEM_CONTAINER, 40, 20);
  ASSERT_TRUE(container && containerCopy);
  ASSERT_TRUE(containerCopy->AssignFrom(container));
  auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(
      containerCopy->GetPropertyObject(L"ContainerIDProvider"));
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetID(), keys->GetID() << 16 | containerCopy->GetID());

  // Saved and reopened, every button still drives an address of its own.
  const std::wstring file = app.File("TFTCopies.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  TTFTView* keysRead = ViewNamed(opened, L"Keys");
  TTFTView* copiesRead = ViewNamed(opened, L"Copies");
  ASSERT_TRUE(keysRead && copiesRead);
  bool sharedRead = false;
  const std::wstring read = ButtonAddresses({keysRead, copiesRead}, sharedRead);
  EXPECT_FALSE(sharedRead) << Platform::ToUtf8(read);
  EXPECT_EQ(Platform::ToUtf8(read), Platform::ToUtf8(addresses));
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");

  // A copied up/down element gets a pot of its own.
  TTFTControl* upDown = add(keys, TFT_ELEM_UPDOWN, 0, 40);
  TTFTControl* upDownCopy = add(keys, TFT_ELEM_UPDOWN, 40, 40);
  ASSERT_TRUE(upDown && upDownCopy);
  ASSERT_TRUE(upDownCopy->AssignFrom(upDown));
  auto* sourcePots = dynamic_cast<IPotProviderID*>(upDown->GetPropertyObject(L"PotProviderID"));
  auto* pots = dynamic_cast<IPotProviderID*>(upDownCopy->GetPropertyObject(L"PotProviderID"));
  EXPECT_NE(sourcePots, nullptr) << "the up/down element has no pot provider";
  EXPECT_NE(pots, nullptr) << "the copied up/down element has no pot provider";
  if (pots && sourcePots) {
    EXPECT_NE(pots->GetEncoder(), nullptr) << "the copied up/down element has no pot";
    EXPECT_NE(pots->GetEncoder(), sourcePots->GetEncoder());
  }
}

// ---- the roles of a TFT element

// A button provides its logic block and no pot; an up/down element provides its pot provider,
// and is the encoder of that provider's pot, with the provider's kind; a picture provides
// neither. The reopened project's elements answer the same.
TEST(ReviewMendsIITFTElement, AButtonProvidesItsLogicBlockAndAnUpDownItsPotWhoseEncoderItIs) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with a button, an up/down element and a picture", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Roles");
    return view && view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1) &&
           view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 20, 20, 40}, -1) &&
           view->AddControl(TFT_ELEM_PICTURE, TTFTRect{40, 0, 60, 20}, -1);
  }));
  const auto expectRoles = [](IMPProject* project) {
    TTFTView* view = ViewNamed(project, L"Roles");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetControls()->Size(), 3u);
    TTFTControl* button = ControlAt(view, 0);
    TTFTControl* upDown = ControlAt(view, 1);
    TTFTControl* picture = ControlAt(view, 2);
    ASSERT_TRUE(button && upDown && picture);
    ASSERT_EQ(upDown->GetElemType(), TFT_ELEM_UPDOWN);
    ITFTControl* asButton = button;
    ITFTControl* asUpDown = upDown;
    ITFTControl* asPicture = picture;
    EXPECT_EQ(asButton->AsKeyCarrier(), static_cast<IKeyCarrier*>(button));
    EXPECT_EQ(asButton->AsItemIDProviding(), static_cast<Bo_ns::IItemIDProviding*>(button));

    ASSERT_NE(asButton->AsLogicIDProviding(), nullptr);
    EXPECT_EQ(asButton->AsLogicIDProviding()->GetLogicProviderCount(0), 1u);
    EXPECT_EQ(asButton->AsLogicIDProviding()->GetLogicProvider(0, 0),
              dynamic_cast<ILogicProviderID*>(button->GetPropertyObject(L"LPID")));
    EXPECT_NE(asButton->AsLogicIDProviding()->GetLogicProvider(0, 0), nullptr);
    EXPECT_EQ(asButton->AsPotIDProviding()->GetPotProviderCount(0), 0u);

    auto* pots = dynamic_cast<IPotProviderID*>(upDown->GetPropertyObject(L"PotProviderID"));
    ASSERT_NE(pots, nullptr);
    ASSERT_NE(asUpDown->AsPotIDProviding(), nullptr);
    EXPECT_EQ(asUpDown->AsPotIDProviding()->GetPotProviderCount(0), 1u);
    EXPECT_EQ(asUpDown->AsPotIDProviding()->GetPotProviderID(0, 0), pots);
    EXPECT_EQ(asUpDown->AsLogicIDProviding()->GetLogicProviderCount(0), 0u);
    IEncoder* encoder = pots->GetEncoder();
    EXPECT_EQ(encoder, static_cast<IEncoder*>(upDown)) << "the provider's encoder is its element";
    if (encoder) {
      EXPECT_EQ(encoder->GetPotProvider(), pots);
      EXPECT_EQ(encoder->GetPotKind(), pots->GetType());
      EXPECT_EQ(encoder->AsMPObject(), static_cast<IMPObject*>(upDown));
      EXPECT_EQ(Platform::ToUtf8(encoder->GetEncoderText(0)),
                Platform::ToUtf8(upDown->TMPXMLObject::GetName()));
    }

    EXPECT_EQ(asPicture->AsLogicIDProviding()->GetLogicProviderCount(0), 0u);
    EXPECT_EQ(asPicture->AsPotIDProviding()->GetPotProviderCount(0), 0u);
    EXPECT_EQ(static_cast<IEncoder*>(picture)->GetPotProvider(), nullptr);
    EXPECT_EQ(static_cast<IEncoder*>(picture)->GetPotKind(), 0u);
  };
  expectRoles(manager->GetActiveProject());
  const std::wstring file = app.File("TFTRoles.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  expectRoles(opened);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// The repair of overlapping pots reaches an up/down element through its pot provider: the
// IDs' repair deletes the element's pot at its address, the names' repair makes it again under
// the element's name. Both are undone as one edit.
TEST(ReviewMendsIITFTElement, AnUpDownsEncoderRepairsDeleteAndRemakeItsPotUnderItsName) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with an up/down element", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Pots");
    auto* upDown = view ? dynamic_cast<TTFTControl*>(
                              view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 0, 20, 20}, -1))
                        : nullptr;
    return upDown && upDown->SetLabel(L"Volume");
  }));
  IMPProject* project = manager->GetActiveProject();
  TTFTControl* upDown = ControlAt(ViewNamed(project, L"Pots"), 0);
  ASSERT_NE(upDown, nullptr);
  IPotProviderID* pots = upDown->GetPotProvider();
  ASSERT_NE(pots, nullptr);
  IBaseDevice* device = DeviceOf(project);
  const std::uint16_t address = pots->GetFirstAddress();
  ASSERT_NE(address, 0);
  EXPECT_TRUE(build.Edit(L"Repair the up/down element's pot", [&] {
    TTFTControl* element = ControlAt(ViewNamed(build.Project(), L"Pots"), 0);
    IFixEncoders* repair = element;
    repair->FixEncoderIDs();
    const bool deleted = DeviceOf(build.Project())->GetPotByID(address) == nullptr;
    repair->FixEncoderNames();
    IEncoder* pot = DeviceOf(build.Project())->GetPotByID(address);
    EXPECT_TRUE(deleted) << "the IDs' repair left the pot";
    EXPECT_NE(pot, nullptr) << "the names' repair made no pot";
    return deleted && pot && pot->AsMPObject()->GetLabel()->GetText() == L"Volume";
  }));
  IEncoder* pot = device->GetPotByID(address);
  ASSERT_NE(pot, nullptr);
  EXPECT_EQ(Platform::ToUtf8(pot->AsMPObject()->GetLabel()->GetText()), "Volume");
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A pot's stored name: its "Label" value, which a save and an undo keep.
std::string PotLabel(IEncoder* pot) {
  Bo_ns::IQRBPropertyManager* values = pot && pot->AsMPObject() ? pot->AsMPObject()->AsPM() : nullptr;
  return values ? Platform::ToUtf8(values->GetPropertyValueText(L"Label", 0, L"")) : std::string();
}

// A user's deletion of an up/down element deletes its pot with it, in the same undo step: the
// undo brings element and pot back byte for byte, the redo takes both again. The deletions of
// an undo's restore do not release anything: the pot survives the undo of the element's
// insertion and its redo. A deleted container and button leave the project as it was before
// they came.
TEST(ReviewMendsIITFTElement, ADeletedUpDownTakesItsPotAlongAndTheUndoBringsBothBack) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with an up/down element, a container and a button", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Gone");
    auto* upDown = view ? dynamic_cast<TTFTControl*>(
                              view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 0, 20, 20}, -1))
                        : nullptr;
    return upDown && upDown->SetLabel(L"Volume") &&
           view->AddControl(TFT_ELEM_CONTAINER, TTFTRect{40, 0, 80, 40}, -1) &&
           view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 50, 20, 60}, -1);
  }));
  IMPProject* project = manager->GetActiveProject();
  TTFTControl* upDown = ControlAt(ViewNamed(project, L"Gone"), 0);
  ASSERT_NE(upDown, nullptr);
  ASSERT_NE(upDown->GetPotProvider(), nullptr);
  const std::uint16_t address = upDown->GetPotProvider()->GetFirstAddress();
  ASSERT_NE(address, 0);
  ASSERT_NE(DeviceOf(project)->GetPotByID(address), nullptr)
      << "the insertion's undo and redo lost the pot";
  const std::string potName = PotLabel(DeviceOf(project)->GetPotByID(address));
  EXPECT_EQ(potName, "UpDown");
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);

  // Deleted as an edit controller deletes an element of its context: the vector recorded, the
  // element taken out of it.
  const auto deleteAt = [&](std::uint32_t index) {
    TTFTView* view = ViewNamed(build.Project(), L"Gone");
    auto* controls = view ? dynamic_cast<Bo_ns::IBlockObject*>(view->GetControls()) : nullptr;
    TTFTControl* element = ControlAt(view, index);
    if (!controls || !element) return false;
    build.Project()->GetUndoManager()->SaveObject(controls, L"Delete", L"", L"");
    view->GetControls()->DeleteObject(element);
    return true;
  };
  EXPECT_TRUE(build.Edit(L"Delete the up/down element", [&] { return deleteAt(0); }));
  EXPECT_EQ(DeviceOf(project)->GetPotByID(address), nullptr) << "the deleted element's pot stays";
  EXPECT_EQ(ViewNamed(project, L"Gone")->GetControls()->Size(), 2u);

  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  undo->Undo();
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo does not give the project back";
  IEncoder* pot = DeviceOf(project)->GetPotByID(address);
  ASSERT_NE(pot, nullptr) << "the undo did not bring the pot back";
  EXPECT_EQ(PotLabel(pot), potName);
  TTFTControl* back = ControlAt(ViewNamed(project, L"Gone"), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPotProvider()->GetEncoder(), static_cast<IEncoder*>(back));

  // The container and the button go as well, each one step that the undo gives back.
  EXPECT_TRUE(build.Edit(L"Delete the container", [&] { return deleteAt(1); }));
  EXPECT_TRUE(build.Edit(L"Delete the button", [&] { return deleteAt(1); }));
  EXPECT_EQ(ViewNamed(project, L"Gone")->GetControls()->Size(), 1u);
  EXPECT_NE(DeviceOf(project)->GetPotByID(address), nullptr)
      << "another element's deletion took the up/down element's pot";
  undo->Undo();
  undo->Undo();
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undos do not give the project back";

  // Saved and reopened, the restored element still has its pot.
  const std::wstring file = app.File("TFTDeleted.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(DeviceOf(opened)->GetPotByID(address), nullptr);
  EXPECT_EQ(ViewNamed(opened, L"Gone")->GetControls()->Size(), 3u);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A new up/down element's pot is named after its type, "UpDown", in the pot's stored label: a
// save and reopen keep it, and the element's name given by the names' repair replaces it.
TEST(ReviewMendsIITFTElement, ANewUpDownsPotIsNamedAfterItsType) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with an up/down element", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Named");
    return view && view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 0, 20, 20}, -1);
  }));
  IMPProject* project = manager->GetActiveProject();
  TTFTControl* upDown = ControlAt(ViewNamed(project, L"Named"), 0);
  ASSERT_TRUE(upDown && upDown->GetPotProvider());
  const std::uint16_t address = upDown->GetPotProvider()->GetFirstAddress();
  IEncoder* pot = DeviceOf(project)->GetPotByID(address);
  ASSERT_NE(pot, nullptr) << "a new up/down element has no pot";
  EXPECT_EQ(PotLabel(pot), "UpDown");

  const std::wstring file = app.File("TFTPotName.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(PotLabel(DeviceOf(opened)->GetPotByID(address)), "UpDown");
    reader.CloseProject();
  }

  EXPECT_TRUE(build.Edit(L"Name the up/down element and repair its pot's name", [&] {
    TTFTControl* element = ControlAt(ViewNamed(build.Project(), L"Named"), 0);
    if (!element || !element->SetLabel(L"Gain")) return false;
    static_cast<IFixEncoders*>(element)->FixEncoderNames();
    return true;
  }));
  EXPECT_EQ(PotLabel(DeviceOf(project)->GetPotByID(address)), "Gain");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(PotLabel(DeviceOf(opened)->GetPotByID(address)), "Gain");
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Relabelling an up/down element renames its pot in the same undo step, also after a save and
// reopen; the undo gives the project back as it was, pot name and all.
TEST(ReviewMendsIITFTElement, RelabellingAnUpDownRenamesItsPotAndTheUndoNamesItBack) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with an up/down element", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Relabel");
    return view && view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 0, 20, 20}, -1);
  }));
  IMPProject* project = manager->GetActiveProject();
  TTFTControl* upDown = ControlAt(ViewNamed(project, L"Relabel"), 0);
  ASSERT_TRUE(upDown && upDown->GetPotProvider());
  const std::uint16_t address = upDown->GetPotProvider()->GetFirstAddress();
  ASSERT_EQ(PotLabel(DeviceOf(project)->GetPotByID(address)), "UpDown");
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);

  const auto relabel = [&] {
    return build.Edit(L"Label the up/down element", [&] {
      TTFTControl* element = ControlAt(ViewNamed(build.Project(), L"Relabel"), 0);
      return element && element->SetPropertyText(L"label", L"Gain") == Bo_ns::PROP_SET_CHANGED;
    });
  };
  EXPECT_TRUE(relabel());
  EXPECT_EQ(PotLabel(DeviceOf(project)->GetPotByID(address)), "Gain")
      << "the pot keeps its name when its element is labelled";
  project->GetUndoManager()->Undo();
  EXPECT_EQ(PotLabel(DeviceOf(project)->GetPotByID(address)), "UpDown");
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo does not give the project back";

  EXPECT_TRUE(relabel());
  const std::wstring file = app.File("TFTPotRelabel.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(PotLabel(DeviceOf(opened)->GetPotByID(address)), "Gain");
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A new transparent label shows while its device runs: its "Logic1" names the device's "Device
// Running" signal. A saved one keeps the signal it was given, and the undo of its insertion
// leaves the project as it was.
TEST(ReviewMendsIITFTElement, ANewTransparentLabelShowsWhileItsDeviceRuns) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  IBaseDevice* device = build.AddNetDevice();
  ASSERT_NE(device, nullptr);
  IMPProject* project = manager->GetActiveProject();
  auto* signals = dynamic_cast<ILogicIDProviding*>(device->GetLogic());
  ILogicProviderID* running = signals ? signals->GetLogicProvider(3, 0) : nullptr;
  ASSERT_TRUE(running && running->GetFirstLogicID());
  const std::uint32_t expected = running->GetFirstLogicID()->GetValue();
  ASSERT_NE(expected & 0xFFFF, 0u) << "the device's system functions have no addresses";
  EXPECT_EQ(device->GetNewLogicID(3), expected);
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);

  const auto addLabel = [&] {
    return build.Edit(L"Add a view with a transparent label", [&] {
      TTFTView* view = AddLabelledView(build.Project(), L"Shown");
      return view && view->AddControl(TFT_ELEM_TRANSPARENT, TTFTRect{0, 0, 20, 10}, -1);
    });
  };
  EXPECT_TRUE(addLabel());
  TTFTControl* label = ControlAt(ViewNamed(project, L"Shown"), 0);
  ASSERT_TRUE(label && label->HasProperty(L"Logic1", false));
  EXPECT_EQ(label->GetPropertyUInt32(L"Logic1"), expected);
  auto* logic = dynamic_cast<ILogicID*>(label->GetPropertyObject(L"Logic1"));
  ASSERT_NE(logic, nullptr);
  EXPECT_NE(Platform::ToUtf8(logic->GetDisplayName(false, false)).find("Device Running"),
            std::string::npos)
      << Platform::ToUtf8(logic->GetDisplayName(false, false));
  project->GetUndoManager()->Undo();
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo does not give the project back";

  EXPECT_TRUE(addLabel());
  const std::wstring file = app.File("TFTTransparent.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  TTFTControl* reopened = ControlAt(ViewNamed(opened, L"Shown"), 0);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetPropertyUInt32(L"Logic1"), expected);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A new element's fader selection is its definition's default 0x40FC (mode 1, bits 0-13 0xFC):
// the mode-1 field that comes with it keeps its storage's bits. The value survives a save and
// reopen; a mode written afterwards still sets the selection its rule gives.
TEST(ReviewMendsIITFTElement, ANewElementsFaderSelectionIsItsDefinitionsDefault) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with a button, a picture and a meter", [&] {
    TTFTView* view = AddLabelledView(build.Project(), L"Faders");
    return view && view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1) &&
           view->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 20, 20, 30}, -1) &&
           view->AddControl(TFT_ELEM_PPM, TTFTRect{40, 0, 60, 60}, -1);
  }));
  const auto selections = [](IMPProject* project) {
    std::wstring text;
    TTFTView* view = ViewNamed(project, L"Faders");
    for (std::uint32_t i = 0; view && i < view->GetControls()->Size(); ++i) {
      TTFTControl* control = ControlAt(view, i);
      text += Platform::FormatW(L"%u: 0x%04X mode %u accdummy %d\n", i,
                                control->GetPropertyUInt32(L"PFaderSel"),
                                control->GetPropertyUInt32(L"Mode"),
                                control->HasProperty(L"ACCDummy", false) ? 1 : 0);
    }
    return Platform::ToUtf8(text);
  };
  const std::string expected =
      "0: 0x40FC mode 1 accdummy 1\n1: 0x40FC mode 1 accdummy 1\n2: 0x40FC mode 1 accdummy 1\n";
  EXPECT_EQ(selections(manager->GetActiveProject()), expected);

  const std::wstring file = app.File("TFTFaderSel.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(selections(opened), expected);
  reader.CloseProject();

  EXPECT_TRUE(build.Edit(L"Set the button's fader mode to 2", [&] {
    TTFTControl* button = ControlAt(ViewNamed(build.Project(), L"Faders"), 0);
    return button && button->SetPropertyUInt8(L"Mode", 2) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_EQ(ControlAt(ViewNamed(manager->GetActiveProject(), L"Faders"), 0)
                ->GetPropertyUInt32(L"PFaderSel"),
            0x8000u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A container's "ContainerSizeInfo" tells the chosen container type's extent, "Not available"
// without one; it is shown, not stored: the saved project reads the same.
TEST(ReviewMendsIITFTElement, AContainerTellsItsTypesExtentInItsSizeInfo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  std::uint32_t typeID = 0;
  EXPECT_TRUE(build.Edit(L"Add a container type and a view with a container", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    auto* types = scheme ? dynamic_cast<TMPObjectVec*>(scheme->GetContainerTypes()) : nullptr;
    if (!types) return false;
    build.Project()->GetUndoManager()->SaveObject(types, L"Insert", L"", L"");
    auto* type = dynamic_cast<TTFTContainerType*>(types->InsertNewNumbered(-1));
    if (!type) return false;
    type->SetPropertyUInt32(L"Width", 60);
    type->SetPropertyUInt32(L"Height", 30);
    typeID = type->GetID();
    TTFTView* view = AddLabelledView(build.Project(), L"Holder");
    return view && view->AddControl(TFT_ELEM_CONTAINER, TTFTRect{0, 0, 40, 40}, -1);
  }));
  ASSERT_NE(typeID, 0u);
  IMPProject* project = manager->GetActiveProject();
  TTFTControl* container = ControlAt(ViewNamed(project, L"Holder"), 0);
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(container->HasProperty(L"ContainerSizeInfo", false))
      << "the sample's container class has no size info";
  EXPECT_TRUE(build.Edit(L"Choose the container type", [&] {
    TTFTControl* element = ControlAt(ViewNamed(build.Project(), L"Holder"), 0);
    return element &&
           element->SetPropertyUInt32(L"ContainerTypeID", typeID) == Bo_ns::PROP_SET_CHANGED;
  }));
  container = ControlAt(ViewNamed(project, L"Holder"), 0);
  EXPECT_EQ(Platform::ToUtf8(container->GetPropertyText(L"ContainerSizeInfo", nullptr, L"")),
            "60 x 30");
  EXPECT_EQ(container->GetPropertyUInt32(L"Width"), 60u);
  EXPECT_EQ(container->GetPropertyUInt32(L"Height"), 30u);
  EXPECT_TRUE(build.Edit(L"Choose no container type", [&] {
    TTFTControl* element = ControlAt(ViewNamed(build.Project(), L"Holder"), 0);
    return element && element->SetPropertyUInt32(L"ContainerTypeID", 0) == Bo_ns::PROP_SET_CHANGED;
  }));
  container = ControlAt(ViewNamed(project, L"Holder"), 0);
  EXPECT_EQ(Platform::ToUtf8(container->GetPropertyText(L"ContainerSizeInfo", nullptr, L"")),
            "Not available");
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- the wizard's fader count on a core that is no wizard core

// The outcome of the fader-count change, as the child process tells it by its exit code.
enum TWizardOutcome : int {
  kWizRefused = 0,        // refused at once with the fader-count message, the count unchanged
  kWizNoMessage = 1,      // no message or another one
  kWizCountChanged = 2,   // the fader count changed
  kWizNoData = 3,         // the device gave no wizard data
  kWizNotStarted = 4,     // the program did not start
};

// In the child: a network device of the sample's plain core, marked a wizard device, whose
// wizard data is asked for 16 faders.
[[noreturn]] void RunFaderCountChild() {
  int outcome = kWizNotStarted;
  {
    TScenarioApp app;
    if (app.Started() && app.Manager()->NewProject(0)) {
      TScenarioBuilder build(*app.Manager());
      IBaseDevice* device = build.AddNetDevice();
      outcome = kWizNoData;
      if (device) {
        device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", 1);
        device->RefreshWizardData();
        auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
        if (data) {
          const std::uint32_t before = data->GetPropertyUInt32(L"FaderCount");
          // The started application answers boxes itself, as the program does only while it
          // starts; the user sees this one.
          QrbTest::MessageBoxRecorder boxes;
          const bool wasQuiet = Qrbinfo_ns::InfoFormatter().IsQuiet();
          Qrbinfo_ns::InfoFormatter().SetInteractive(true);
          data->SetPropertyUInt32(L"FaderCount", before == 16 ? 12 : 16);
          Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet);
          if (data->GetPropertyUInt32(L"FaderCount") != before) outcome = kWizCountChanged;
          else if (boxes.codes != std::vector<std::uint32_t>{553779234u} ||
                   boxes.texts[0].find(
                       L"Remove the last APC Connection to increase the fader count!") ==
                       std::wstring::npos)
            outcome = kWizNoMessage;
          else outcome = kWizRefused;
        }
      }
    }
  }
  ::_exit(outcome);
}

// The count is left as it was at once, and the user is told so with the fader-count message.
TEST(ReviewMendsIIWizard, AnUndefinedMaximumIsZeroAndTheFaderCountOfANonWizardCoreIsRefusedAtOnce) {
  {
    TScenarioApp app;
    ASSERT_TRUE(app.Started());
    Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", L"WizMode1_ModFader"), 3u);
    // The database answers 0x7FFFFFFF for a maximum it does not define; the wizard reads such a
    // maximum as 0 (its own maxima, below).
    EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", L"WizMode0_ModFader"), 0x7FFFFFFFu);
    EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", L"NoSuchKey"), 0x7FFFFFFFu);
  }
  // The change runs in a child process with a time limit: a count that loops over an undefined
  // maximum would otherwise hold the test program for hours.
  constexpr int kLimitSeconds = 20;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork failed";
  if (child == 0) {
    ::alarm(kLimitSeconds);
    RunFaderCountChild();
  }
  int status = 0;
  pid_t done = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds + 15);
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the fader-count change did not end within " << kLimitSeconds + 15 << " s";
  }
  ASSERT_EQ(done, child);
  if (WIFSIGNALED(status)) {
    FAIL() << "the fader-count change did not end within " << kLimitSeconds
           << " s (the child ended by signal " << WTERMSIG(status) << ")";
  }
  ASSERT_TRUE(WIFEXITED(status));
  const int outcome = WEXITSTATUS(status);
  EXPECT_EQ(outcome, kWizRefused)
      << "1: no fader-count message, 2: the count changed, 3: no wizard data, 4: no start";
}

// ---- a chosen container design stays chosen and gives its extent

TEST(ReviewMendsIITFTContainerType, AChosenDesignStaysAndGivesTheTypeAndItsViewsItsExtent) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  TTFTScheme* scheme = SchemeOf(manager->GetActiveProject());
  ASSERT_NE(scheme, nullptr);
  auto* type =
      dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  ASSERT_NE(type, nullptr);
  type->SetLabel(L"Strip type");
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  view->SetLabel(L"Strip");
  view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  ASSERT_EQ(view->GetContainerType(), type);

  int designs = 0;
  std::uint32_t chosen = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  for (std::uint32_t design : {1u, 2u}) {
    SCOPED_TRACE(design);
    // Another extent first, so that the design's must be taken.
    type->SetPropertyUInt32(L"Size", 0);
    type->SetPropertyUInt8(L"Width", 61);
    type->SetPropertyUInt8(L"Height", 41);
    type->SetPropertyUInt32(L"Size", design);
    Bo_ns::IBlockObject* referenced = type->GetReferencedObject(L"Size");
    auto* designObject = dynamic_cast<Bo_ns::IQRBPropertyManager*>(referenced);
    if (!designObject || !designObject->HasProperty(L"Width", false) ||
        !designObject->HasProperty(L"Height", false))
      continue;
    ++designs;
    chosen = design;
    width = designObject->GetPropertyUInt8(L"Width");
    height = designObject->GetPropertyUInt8(L"Height");
    EXPECT_EQ(type->GetPropertyUInt32(L"Size"), design) << "the chosen design was reset";
    EXPECT_EQ(type->GetPropertyUInt32(L"Width"), width);
    EXPECT_EQ(type->GetPropertyUInt32(L"Height"), height);
    EXPECT_EQ(view->GetWidth(), static_cast<std::int32_t>(width));
    EXPECT_EQ(view->GetHeight(), static_cast<std::int32_t>(height));
  }
  if (designs == 0) {
    GTEST_SKIP() << "no TFT design of the hardware database has a \"Width\" and a \"Height\": "
                    "the size rule of a chosen design cannot be shown";
  }

  const std::wstring file = app.File("ContainerDesign.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  TTFTScheme* read = SchemeOf(opened);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetContainerTypes()->Size(), 1u);
  auto* readType = dynamic_cast<TTFTContainerType*>(read->GetContainerTypes()->GetByIndex(0));
  ASSERT_NE(readType, nullptr);
  EXPECT_EQ(readType->GetPropertyUInt32(L"Size"), chosen);
  EXPECT_EQ(readType->GetPropertyUInt32(L"Width"), width);
  EXPECT_EQ(readType->GetPropertyUInt32(L"Height"), height);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// The sample's designs carry no extent, so a design of the test's own stands in: an element of
// another view, whose "Width" and "Height" the design gives, registered as the preview type of
// its own ID. Choosing it gives the container type and its view its extent, and the width's
// write leaves the choice alone (it resets "Size" when it runs its rule).
TEST(ReviewMendsIITFTContainerType, AChosenDesignSurvivesTheWidthAndHeightItGives) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  TTFTScheme* scheme = SchemeOf(project);
  ASSERT_NE(scheme, nullptr);
  auto* type =
      dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  ASSERT_NE(type, nullptr);
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  auto* designs = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_TRUE(view && designs);
  view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  ASSERT_EQ(view->GetContainerType(), type);

  constexpr std::uint32_t kDesign = 9;
  auto* shape = dynamic_cast<TTFTControl*>(
      designs->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 0, 20, 20}, -1));
  ASSERT_NE(shape, nullptr);
  shape->SetID(kDesign, 0);
  ASSERT_TRUE(shape->SetSize(37, 23));
  Bo_ns::TItemIDProvider design(shape, nullptr, project->AsIR(), &IDSchemeTFTPreviewType, nullptr);
  design.MarkIDAssigned();
  ASSERT_EQ(design.GetID(), kDesign);

  type->SetPropertyUInt32(L"Size", 0);
  type->SetPropertyUInt8(L"Width", 61);
  type->SetPropertyUInt8(L"Height", 41);
  type->SetPropertyUInt32(L"Size", kDesign);
  ASSERT_EQ(type->GetReferencedObject(L"Size"), static_cast<Bo_ns::IBlockObject*>(shape))
      << "the design is not the one chosen";
  EXPECT_EQ(type->GetPropertyUInt32(L"Size"), kDesign) << "the chosen design was reset";
  EXPECT_EQ(type->GetPropertyUInt32(L"Width"), 37u);
  EXPECT_EQ(type->GetPropertyUInt32(L"Height"), 23u);
  EXPECT_EQ(view->GetWidth(), 37);
  EXPECT_EQ(view->GetHeight(), 23);
  EXPECT_EQ(view->GetPropertyUInt32(L"designtype"), kDesign);

  // A width of its own, typed afterwards, gives up the design.
  type->SetPropertyUInt8(L"Width", 40);
  EXPECT_EQ(type->GetPropertyUInt32(L"Size"), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- a view's shared preview settings, its button references and its stored provider ID

// Every view reads and writes the preview palette and group that the project's global data
// keeps for all views, and the reopened project's views read the values written through one
// view; "FlexKeyPosButtons" is the view's own references object; the view interface answers
// the stored keys provider ID.
TEST(ReviewMendsIITFTView, ViewsShareThePreviewSettingsOfTheGlobalDataAndAnswerTheirOwnParts) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  const auto viewsOf = [](IMPProject* project) {
    return std::make_pair(ViewNamed(project, L"Preview A"), ViewNamed(project, L"Preview B"));
  };
  EXPECT_TRUE(build.Edit(L"Add two views", [&] {
    return AddLabelledView(build.Project(), L"Preview A") &&
           AddLabelledView(build.Project(), L"Preview B");
  }));
  IMPProject* project = manager->GetActiveProject();
  auto [a, b] = viewsOf(project);
  ASSERT_TRUE(a && b);
  Bo_ns::IQRBPropertyManager* global = project->GetGlobalData()->AsPM();
  for (const wchar_t* name : {L"__TFTPreviewPalette", L"__TFTPreviewGroup"}) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    EXPECT_TRUE(a->HasProperty(name, false));
    EXPECT_EQ(a->GetPropertyUInt32(name), global->GetPropertyUInt32(name + 2));
  }
  // A display group other than the one the global data shows, written through view A.
  const std::uint32_t group = global->GetPropertyUInt32(L"TFTPreviewGroup") == 255 ? 1 : 255;
  EXPECT_TRUE(build.Edit(L"Preview another display group", [&] {
    auto [first, second] = viewsOf(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        build.Project()->GetGlobalData()->AsBO(), L"Set", L"", L"");
    return first->SetPropertyUInt32(L"__TFTPreviewGroup", group) == Bo_ns::PROP_SET_CHANGED &&
           second->GetPropertyUInt32(L"__TFTPreviewGroup") == group;
  }));
  EXPECT_EQ(global->GetPropertyUInt32(L"TFTPreviewGroup"), group);
  EXPECT_EQ(b->GetPropertyUInt32(L"__TFTPreviewGroup"), group);

  EXPECT_EQ(a->GetPropertyObject(L"FlexKeyPosButtons"), a->GetFlexKeyButtonRefs()->AsCO());
  EXPECT_NE(a->GetPropertyObject(L"FlexKeyPosButtons"), b->GetPropertyObject(L"FlexKeyPosButtons"));
  ITFTView* asView = a;
  EXPECT_EQ(asView->GetKeysProviderID(), 0u) << "a new view stores no keys provider ID";

  const std::wstring file = app.File("TFTPreview.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  auto [readA, readB] = viewsOf(opened);
  ASSERT_TRUE(readA && readB);
  EXPECT_EQ(readA->GetPropertyUInt32(L"__TFTPreviewGroup"), group);
  EXPECT_EQ(readB->GetPropertyUInt32(L"__TFTPreviewGroup"), group);
  EXPECT_EQ(readB->GetPropertyUInt32(L"__TFTPreviewPalette"),
            opened->GetGlobalData()->AsPM()->GetPropertyUInt32(L"TFTPreviewPalette"));
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- the names of a downmix's plug-ins and of the fitter

TEST(ReviewMendsIINames, ADownmixsPlugInsAreNamedAsPlugInsAndTheFitterIsTheFitter) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add downmix 1", [&] {
    auto* downmix = Append<TDownmix>(build.Project(), AudioOf(build.Project())->GetDownmixes());
    return downmix && downmix->SetLabel(L"Downmix 1") && downmix->GetPlugins()->Size() > 0;
  }));
  auto* downmix = dynamic_cast<TDownmix*>(AudioOf(manager->GetActiveProject())->GetDownmixes()->GetByIndex(0));
  ASSERT_NE(downmix, nullptr);
  downmix->SetUniqueName();
  ASSERT_GT(downmix->GetPlugins()->Size(), 0u);
  for (std::uint32_t i = 0; i < downmix->GetPlugins()->Size(); ++i) {
    Bo_ns::IBlockObject* plugin = downmix->GetPlugins()->GetByIndex(i);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetUniqueName(), L"DSPPLUGIN" + std::to_wstring(plugin->GetID()));
  }

  // The device's hardware fitter answers its display text "Fitter".
  IBaseDevice* device = build.Device(0);
  device->ResetFittingState();
  device->UpdateHWFitting(false);
  Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
  ASSERT_NE(fitter, nullptr);
  auto* info = dynamic_cast<Hwinfo_ns::IHWInfo*>(fitter);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetClassName(), L"Fitter");
}

// ---- the classes that may carry a documentation tag

bool Tag(IMPObject* object, const wchar_t* text) {
  IQRBTaggableObject* taggable = object ? object->AsTO() : nullptr;
  Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(true) : nullptr;
  return tag && tag->GetDescription() && tag->GetDescription()->SetText(text) &&
         taggable->HasObjectTag();
}

// Each listed class carries a tag that finds its object again, also in the reopened project (a
// button's key among them, whose path once led to its element's type definition); a tagged
// global logic or label may not be deleted.
TEST(ReviewMendsIITags, TheListedClassesCarryATagAndATaggedGlobalLogicOrLabelIsKept) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(project->GetTagManager(), nullptr);
  IBaseDevice* device = DeviceOf(project);
  IGlobalData* global = project->GetGlobalData();
  ASSERT_NE(global, nullptr);
  TTFTScheme* scheme = SchemeOf(project);
  ASSERT_NE(scheme, nullptr);

  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  auto* button = dynamic_cast<TTFTControl*>(
      view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1));
  ASSERT_NE(button, nullptr);
  IKey* key = button->GetKey();
  auto* containerType =
      dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  Bo_ns::IBOBaseVector* labels = global->GetGlobalLabels();
  ASSERT_NE(labels, nullptr);
  if (labels->Size() == 0) {
    ASSERT_NE(dynamic_cast<TMPObjectVec*>(labels), nullptr);
    dynamic_cast<TMPObjectVec*>(labels)->InsertNewObject(-1);
  }
  ASSERT_GT(labels->Size(), 0u);
  Bo_ns::IBlockObject* label = labels->GetByIndex(0);
  auto* resources = dynamic_cast<TMPObjectVec*>(global->GetGlobalResources());
  IMPObject* resource = resources ? resources->InsertNewObject(-1) : nullptr;
  IEncoder* globalPot = global->GetGlobalPot(3);
  Bo_ns::IBOBaseVector* logics = global->GetGlobalLogics();
  ASSERT_NE(logics, nullptr);
  ASSERT_GT(logics->Size(), 0u);
  Bo_ns::IBlockObject* logic = logics->GetByIndex(logics->Size() - 1);
  ASSERT_NE(logic, nullptr);
  const std::uint32_t logicNumber = logic->GetID();
  TMPObjectVec* mixers = device->GetVirtualMixers();
  ASSERT_GT(mixers->Size(), 0u);
  TAudio* audio = AudioOf(project);
  ASSERT_NE(audio, nullptr);

  // The global logic and label are free to go: empty labels, nothing holds them.
  IMPObject* logicObject = dynamic_cast<IMPObject*>(logic);
  IMPObject* labelObject = dynamic_cast<IMPObject*>(label);
  ASSERT_TRUE(logicObject && labelObject);
  logicObject->AsEO()->SetLabel(L"");
  labelObject->AsEO()->SetLabel(L"");
  const std::uint32_t labelNumber = label->GetID();
  EXPECT_TRUE(global->CanDeleteGlobalLogic(logicNumber)) << "an untagged global logic";
  EXPECT_TRUE(global->CanDeleteGlobalLabel(labelNumber)) << "an untagged global label";

  struct Row {
    const char* what;
    IMPObject* object;
  };
  const Row rows[] = {
      // Taggable already: shows that the case can tag at all.
      {"a PGM bus (TSumBus)", dynamic_cast<IMPObject*>(audio->GetPgmBuses()->GetByIndex(0))},
      {"a button's key (TKey)", key ? key->AsMPO() : nullptr},
      {"a TFT view (TTFTView)", dynamic_cast<IMPObject*>(view)},
      {"a container type (TTFTContainerType)", dynamic_cast<IMPObject*>(containerType)},
      {"a virtual mixer (TVirtualMixer)", dynamic_cast<IMPObject*>(mixers->GetByIndex(0))},
      {"a global logic (TGlobalLogic)", logicObject},
      {"a global pot (TGlobalPot)", globalPot ? globalPot->AsMPObject() : nullptr},
      {"a global label (TGlobalLabel)", labelObject},
      {"a global resource (TGlobalResource)", resource},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(row.object, nullptr);
    ASSERT_NE(row.object->AsTO(), nullptr);
    EXPECT_TRUE(row.object->AsTO()->CanBeTagged());
    EXPECT_TRUE(Tag(row.object, L"Documented"));
  }

  // Tagged, the global logic and the global label may not be deleted; without the tag again
  // they may.
  EXPECT_FALSE(global->CanDeleteGlobalLogic(logicNumber)) << "a tagged global logic";
  EXPECT_FALSE(global->CanDeleteGlobalLabel(labelNumber)) << "a tagged global label";

  // Reopened, the key, the global logic and the global label still carry their tags, and the
  // tagged global logic and label are still kept.
  const std::wstring file = app.File("Tags.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    TTFTScheme* readScheme = SchemeOf(opened);
    ASSERT_NE(readScheme, nullptr);
    auto* readView = dynamic_cast<TTFTView*>(readScheme->GetViews()->GetByID(view->GetID()));
    ASSERT_NE(readView, nullptr);
    auto* readButton =
        dynamic_cast<TTFTControl*>(readView->GetControls()->GetByID(button->GetID()));
    ASSERT_NE(readButton, nullptr);
    IKey* readKey = readButton->GetKey();
    ASSERT_NE(readKey, nullptr);
    IGlobalData* readGlobal = opened->GetGlobalData();
    auto* readLogic = dynamic_cast<IMPObject*>(readGlobal->GetGlobalLogics()->GetByID(logicNumber));
    auto* readLabel = dynamic_cast<IMPObject*>(readGlobal->GetGlobalLabels()->GetByID(labelNumber));
    ASSERT_TRUE(readLogic && readLabel);
    for (IMPObject* object : {readKey->AsMPO(), dynamic_cast<IMPObject*>(readView), readLogic,
                              readLabel}) {
      SCOPED_TRACE(Platform::ToUtf8(object->AsBO()->GetClassName()));
      EXPECT_TRUE(object->AsTO()->HasObjectTag());
      Bo_ns::IObjectTag* tag = object->AsTO()->AssignObjectTag(false);
      ASSERT_NE(tag, nullptr);
      EXPECT_EQ(Platform::ToUtf8(tag->GetDescription()->GetText()), "Documented");
    }
    EXPECT_FALSE(readGlobal->CanDeleteGlobalLogic(logicNumber));
    EXPECT_FALSE(readGlobal->CanDeleteGlobalLabel(labelNumber));
    reader.CloseProject();
  }

  logicObject->AsTO()->RemoveObjectTag();
  labelObject->AsTO()->RemoveObjectTag();
  EXPECT_TRUE(global->CanDeleteGlobalLogic(logicNumber));
  EXPECT_TRUE(global->CanDeleteGlobalLabel(labelNumber));
}

// ---- removing a cable resets the fitting state

TEST(ReviewMendsIIFittingState, RemovingACableResetsTheStateAndTheNextFittingSeesItGone) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kPSU48, 30), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kCore, 1));
  EXPECT_TRUE(build.Connect(0, 20, 5, kCore, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));
  EXPECT_TRUE(build.Connect(0, 30, 1, kCore, 12));
  IBaseDevice* device = build.Device(0);
  device->ResetFittingState();
  ASSERT_EQ(device->UpdateHWFitting(false), Hwinfo_ns::HWFIT_STATE_FITTED);
  ASSERT_EQ(device->GetFittingState(), Hwinfo_ns::HWFIT_STATE_FITTED);

  // The fader leaves its frame: it lacks its mount and its power from now on.
  IIOUnit* fader = build.Unit(0, 21);
  ASSERT_NE(fader, nullptr);
  ASSERT_TRUE(fader->DisconnectPort(1));
  ASSERT_EQ(fader->GetUnitAtPort(1), nullptr);
  EXPECT_EQ(device->GetFittingState(), 0) << "the state of the fitting with the cable stays";
  EXPECT_EQ(device->UpdateHWFitting(false), Hwinfo_ns::HWFIT_STATE_FAILED)
      << "the next fitting answers from the fitter that still holds the removed cable";
  EXPECT_EQ(device->GetFittingState(), Hwinfo_ns::HWFIT_STATE_FAILED);
}

}  // namespace review_mends_ii
