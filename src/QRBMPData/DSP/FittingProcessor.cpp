/*
 * Fits a device's audio processing onto its DSPs and reports whether it all found room and how
 * heavy the load is. UpdateFitting drives a pass: the DSP list is rebuilt from the device's
 * modules, the device's objects are copied into content_, process blocks are made from that copy
 * into unassigned_, and the Place methods hand them over to DSPs. content_, consts_, mask_ and the
 * two lists are shared by these steps, so the DSPs must be prepared before blocks are built and
 * blocks built before they are placed. order_ selects one of two strategies, which changes the
 * order of placing, the splitting done beforehand and the rating of DSPs. The lookups by block ID
 * near the end answer from content_ and from the device itself.
 */
#include "QRBMPData/DSP/FittingProcessor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

// Indexed by TFitConst, both when PrepareDSPs fills consts_ and when the stagebox type is read, so
// an entry must stand at the place of its enumerator. A new constant needs its name at the same
// position, otherwise the names after it feed the wrong constants.
const wchar_t* const FIT_CONST_NAMES[FC_COUNT] = {
    L"RESOURCE.FIT_MACRO_PROC_SUMBLOCK",      L"RESOURCE.FIT_MACRO_PROC_SUMLINE",
    L"RESOURCE.FIT_MACRO_PROC_CFLINE",        L"RESOURCE.FIT_MACRO_PROC_OFBLOCK",
    L"RESOURCE.FIT_MACRO_PROC_OFLINE",        L"RESOURCE.FIT_MACRO_PROC_SOFBLOCK",
    L"RESOURCE.FIT_MACRO_PROC_SOFLINE",       L"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK",
    L"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE",  L"RESOURCE.SUM_INPUTS_DIVIDER",
    L"RESOURCE.MAX_SUM_LINES",                L"RESOURCE.SOF_INPUTS_DIVIDER",
    L"RESOURCE.MIN_SOF_COUNT",                L"RESOURCE.MIN_OF_COUNT",
    L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT",   L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP",
    L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU", L"RESOURCE.FIT_MACRO_PROC_LOUDNESS",
    L"RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL",  L"RESOURCE.FIT_MACRO_PROC_FIXED_PROC",
    L"RESOURCE.FIT_MACRO_PROC_FADER_PROC",    L"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC",
    L"RESOURCE.FIT_MACRO_PROC_DOWNMIX",
};

namespace {

// Preferred DSPs of devices that are not network devices, for sum blocks (A) and the rest (D).
const std::uint32_t kFitPreferenceA[] = {0x0900, 0x0A02, 0x1402, 0x1E02, 0x0A00,
                                         0x0A01, 0x1400, 0x1401, 0x1E00, 0x1E01};
const std::uint32_t kFitPreferenceD[] = {0x0900, 0x0A00, 0x0A01, 0x1400, 0x1401,
                                         0x1E00, 0x1E01, 0x0A02, 0x1402, 0x1E02};
// Filter modes under which the DSPs are not written.
constexpr std::uint32_t kFitSkipModes = 0x1C00;
// The module number that divides the two sides of stagebox control.
constexpr std::uint32_t kFitStageboxSide = 21;
// Function IDs of the level-detect sections of the built-in cost table.
constexpr std::uint32_t kFitLoudnessMeter = 0x34;
constexpr std::uint32_t kFitTruePeak = 0x3E;
constexpr std::uint32_t kFitVUMeter = 0x41;
constexpr std::uint32_t kFitLevelMeter = 0x29;
// A split that keeps producing blocks ends here; a sound device never comes near it.
constexpr int kFitMaxSplits = 4096;

std::uint32_t FitBlockID(IBlockObject* object) { return object ? object->GetID() : 0; }

IMPObject* FitModel(IBlockObject* object) { return dynamic_cast<IMPObject*>(object); }

// Gives 0 for a null object, for one without properties and for one lacking the named property, so
// callers can't tell a missing value from a stored 0.
std::uint32_t FitProperty(IBlockObject* object, const wchar_t* name) {
  auto* values = dynamic_cast<IQRBPropertyManager*>(object);
  return values && values->HasProperty(name, false) ? values->GetPropertyUInt32(name) : 0;
}

// A sum bus answers its format itself; other objects by their "Format" property.
std::uint32_t FitBusFormat(IBlockObject* object) {
  if (auto* bus = object ? dynamic_cast<ISumBus*>(object) : nullptr) return bus->GetBusFormat();
  return FitProperty(object, L"Format");
}

// A bus's line is numbered by its sum-bus index in the device's audio system, the number the
// device knows the bus by, not by its place in its own list.
std::uint32_t FitBusIndex(IAudio* audio, IBlockObject* object) {
  auto* bus = audio && object ? dynamic_cast<ISumBus*>(object) : nullptr;
  const std::int32_t index = bus ? audio->GetBusIndex(bus) : -1;
  return index >= 0 ? static_cast<std::uint32_t>(index) : 0;
}

// The bus of a line's ID (a sum-bus index); null when the device has none by that index.
IBlockObject* FitBusAt(IAudio* audio, std::uint32_t index) {
  // The second part of what GetBusByIndex returns is dropped; a null audio system or an unknown
  // index ends in null, which FitBusFormat and FitDescription both accept.
  ISumBus* bus = audio ? audio->GetBusByIndex(static_cast<std::int32_t>(index)).first : nullptr;
  return bus ? dynamic_cast<IBlockObject*>(bus) : nullptr;
}

IBlockObject* FitByID(IBOBaseVector* list, std::uint32_t id) {
  for (std::uint32_t i = 0; list && i < list->Size(); ++i)
    if (IBlockObject* at = list->GetByIndex(i); at && at->GetID() == id) return at;
  return nullptr;
}

bool FitDescription(IBlockObject* object, std::wstring& name) {
  IMPObject* model = FitModel(object);
  if (!model) return false;
  name = model->GetDescription(0);
  return true;
}

// A constant of 0 matches nothing. ReadConst gives 0 for a constant that can't be found, and
// without this test a block whose type is still 0 would pass for that kind.
bool FitIs(std::uint32_t type, std::uint32_t constant) { return constant != 0 && type == constant; }

}  // namespace

// Counts layers and not faders: two faders with layers {yes, yes, no, no} and {yes, no, no, no}
// give 3. ComputeLoad sets this figure against RESOURCE.MAX_FADERS.
std::uint32_t TFitContent::CountLayersInUse() const {
  std::uint32_t count = 0;
  for (const Fader& fader : faders)
    for (bool layer : fader.hasLayer) count += layer ? 1 : 0;
  return count;
}

IQRBClass* CreateFittingProcessor(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TFittingProcessor(parent));
}

TFittingProcessor::TFittingProcessor(IBlockObject* owner)
    : TMPObject(owner, 16, 0, 0),
      dsps_(&CLSID_TDSP, this, 2, L"DSP", 0),
      unassigned_(&CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0) {
  SetClassInfo(&CLSID_TFittingProcessor, TQRBVarParam());
}

TFittingProcessor::~TFittingProcessor() {
  unassigned_.Clear();
  dsps_.Clear();
}

// ---- the device's processing

void TFittingProcessor::GatherContent(TFitContent& content) {
  // Starts from an empty copy, so a processor without a device leaves no content behind from an
  // earlier pass.
  content = TFitContent();
  IBaseDevice* device = GetDevice();
  if (!device) return;
  if (ILogic* logic = device->GetLogic())
    if (IBOBaseVector* detects = logic->GetLevelDetects())
      for (std::uint32_t i = 0; i < detects->Size(); ++i) {
        IBlockObject* detect = detects->GetByIndex(i);
        if (!detect) continue;
        content.levelDetects.push_back(
            {detect->GetID(), FitProperty(detect, L"Mode"), FitProperty(detect, L"Format")});
      }
  auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
  if (audio) {
    TMPObjectVec* chains = audio->GetFixedProcs();
    for (std::uint32_t i = 0; i < chains->Size(); ++i) {
      auto* chain = dynamic_cast<IFixedProc*>(chains->GetByIndex(i));
      if (!chain) continue;
      TFitContent::FixedProc entry;
      entry.id = FitBlockID(chains->GetByIndex(i));
      IBOBaseVector* fcts = chain->GetFcts();
      for (std::uint32_t j = 0; fcts && j < fcts->Size(); ++j)
        entry.types.push_back(FitProperty(fcts->GetByIndex(j), L"Type"));
      content.fixedProcs.push_back(entry);
    }
    TMPObjectVec* downmixes = audio->GetDownmixes();
    for (std::uint32_t i = 0; i < downmixes->Size(); ++i) {
      auto* downmix = dynamic_cast<IDownmix*>(downmixes->GetByIndex(i));
      if (!downmix) continue;
      TFitContent::Downmix entry;
      entry.id = FitBlockID(downmixes->GetByIndex(i));
      IBOBaseVector* plugins = downmix->GetPlugins();
      for (std::uint32_t j = 0; plugins && j < plugins->Size(); ++j)
        if (auto* plugin = dynamic_cast<IDSPPlugin*>(plugins->GetByIndex(j)))
          entry.functions.push_back(plugin->GetPluginID());
      content.downmixes.push_back(entry);
    }
    IBOBaseVector* faders = audio->GetFaders();
    for (std::uint32_t i = 0; faders && i < faders->Size(); ++i) {
      auto* fader = dynamic_cast<IFader*>(faders->GetByIndex(i));
      if (!fader) continue;
      TFitContent::Fader entry;
      entry.id = FitBlockID(faders->GetByIndex(i));
      // The mixer number kept here is what ties the fader to its mixer further down, so the faders
      // have to be gathered before the mixers.
      entry.mixer = fader->GetMixerNumber();
      for (std::uint32_t k = 0; k < 4; ++k)
        entry.hasLayer[k] = fader->GetLayerDSPPluginIDs(k, entry.plugins[k]);
      content.faders.push_back(entry);
    }
    IBOBaseVector* channels = audio->GetFaderChannels();
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (IBlockObject* channel = channels->GetByIndex(i);
          channel && FitProperty(channel, L"MultiChannel") != 0)
        content.mcFaderChannels.push_back(channel->GetID());
    TMPObjectVec* ofs = audio->GetOutputFcts();
    for (std::uint32_t i = 0; i < ofs->Size(); ++i)
      content.outputFcts.push_back(FitBlockID(ofs->GetByIndex(i)));
    TMPObjectVec* sofs = audio->GetSuperOutputFcts();
    for (std::uint32_t i = 0; i < sofs->Size(); ++i) {
      auto* sof = dynamic_cast<ISuperOutputFct*>(sofs->GetByIndex(i));
      IBOBaseVector* inputs = sof ? sof->GetInputs() : nullptr;
      // An object that isn't an ISuperOutputFct is still listed, with 0 inputs; BuildProcessBlocks
      // raises the block's factor to at least 2 anyway.
      content.superOutputFcts.push_back(
          {FitBlockID(sofs->GetByIndex(i)), inputs ? inputs->Size() : 0u});
    }
    content.pgmBuses = audio->GetPgmBuses() ? audio->GetPgmBuses()->Size() : 0;
    content.cleanFeeds = audio->GetCleanFeeds() ? audio->GetCleanFeeds()->Size() : 0;
  }
  if (TMPObjectVec* mixers = device->GetVirtualMixers())
    for (std::uint32_t i = 0; i < mixers->Size(); ++i) {
      auto* mixer = dynamic_cast<IVirtualMixer*>(mixers->GetByIndex(i));
      if (!mixer) continue;
      TFitContent::Mixer entry;
      entry.id = FitBlockID(mixers->GetByIndex(i));
      entry.name = mixer->GetMixerName();
      const std::uint8_t number = mixer->GetMixerNumber();
      // Own faders and layers in use are found by comparing mixer numbers with the faders gathered
      // above. The layer count becomes the sum block's factor, while the fader count decides
      // whether the mixer gets a block at all.
      std::uint32_t ownFaders = 0;
      for (const TFitContent::Fader& fader : content.faders)
        if (fader.mixer == number) {
          ++ownFaders;
          for (bool layer : fader.hasLayer) entry.layersInUse += layer ? 1 : 0;
        }
      IMPRedirector* faderView = mixer->GetFaders();
      // The mixer's own view of its faders takes precedence, and a negative count is raised to 0
      // before the cast, which would otherwise turn -1 into over four billion faders. The
      // number-based count serves when there is no view.
      entry.faders = faderView ? static_cast<std::uint32_t>(std::max(faderView->GetCount(), 0))
                               : ownFaders;
      // Appends the sum-bus index of each bus in the view, which later becomes the ID of its line.
      // Buses of format 2 also raise mcBuses, and since the lambda runs for sum buses and clean
      // feeds, that count covers both.
      auto buses = [&](IMPRedirector* view, std::vector<std::uint32_t>& out) {
        for (std::int32_t j = 0; view && j < view->GetCount(); ++j) {
          auto* bus = dynamic_cast<IBlockObject*>(view->GetItem(j));
          if (!bus) continue;
          out.push_back(FitBusIndex(audio, bus));
          if (FitBusFormat(bus) == 2) ++entry.mcBuses;
        }
      };
      if (audio) {
        buses(mixer->GetSumBuses(), entry.buses);
        buses(mixer->GetCleanFeeds(), entry.cleanFeeds);
      }
      for (std::uint32_t j = 0; j < mixer->GetFaderChannelCount(); ++j) {
        IFaderCh* channel = mixer->GetFaderChannel(j);
        IMPObject* model = channel ? channel->AsMPO() : nullptr;
        if (model && FitProperty(model->AsBO(), L"MultiChannel") != 0) ++entry.mcFaderChannels;
      }
      entry.automix = FitProperty(mixers->GetByIndex(i), L"AutomixOn") != 0;
      content.mixers.push_back(entry);
    }
  // Talkback is gathered for a matrix device alone. On other devices talkbackHere stays false and
  // BuildProcessBlocks makes no talkback block.
  content.talkbackHere = device->IsMatrixDevice();
  if (content.talkbackHere) {
    IMPProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    if (ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr)
      talkback->ListMemberIDs(content.talkbackMembers);
  }
}

void TFittingProcessor::GatherModules(std::vector<TDSPModule*>& modules) {
  IBaseDevice* device = GetDevice();
  if (!device) return;
  TObjectsList list;
  device->ListDSPModules(&list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(list.GetItem(i).GetObject<IBlockObject>());
    if (TDSPModule* module = unit ? unit->AsDSPModule() : nullptr) modules.push_back(module);
  }
}

// With a null module the constant is looked up for the processor itself. The last argument makes 0
// the answer for a constant that isn't there, which is why users of these values treat 0 as not
// set.
std::int32_t TFittingProcessor::ReadConst(const wchar_t* name, TDSPModule* module) {
  auto* unit = dynamic_cast<IIOUnit*>(module);
  return GetConst(name, unit ? unit->AsMPO() : static_cast<IMPObject*>(this), 0);
}

std::int32_t TFittingProcessor::RunHardwareFitting() {
  IBaseDevice* device = GetDevice();
  return device ? device->UpdateHWFitting(false) : 0;
}

bool TFittingProcessor::IsNetDevice() {
  IBaseDevice* device = GetDevice();
  return device && device->GetDeviceKind() == DEVKIND_NET;
}

// Returns an empty list without a hardware database or for an empty group name;
// CountFunctionInstances then counts the function by itself.
std::vector<std::uint32_t> TFittingProcessor::ListPluginGroup(const std::wstring& group) {
  std::vector<std::uint32_t> ids;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || group.empty()) return ids;
  TObjectsList terms;
  database->ListKeyTerms(group, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i)
    ids.push_back(static_cast<std::uint32_t>(terms.GetItem(i).GetValue()));
  return ids;
}

// ---- lists

TDSP* TFittingProcessor::DSPAt(std::uint32_t index) {
  return dynamic_cast<TDSP*>(dsps_.GetByIndex(index));
}

TDSPProcessBlock* TFittingProcessor::UnassignedAt(std::uint32_t index) {
  return dynamic_cast<TDSPProcessBlock*>(unassigned_.GetByIndex(index));
}

TDSPModule* TFittingProcessor::GetModule(std::uint32_t number) {
  for (TDSPModule* module : modules_)
    if (module && module->GetModuleNumber() == number) return module;
  return nullptr;
}

// The block is put into unassigned_ before its ID and type are set, and from then on the placing
// loops can find it by type. A block made here that no Place method looks for would stay in the
// list without making the pass fail.
TDSPProcessBlock* TFittingProcessor::NewBlock(std::uint32_t id, std::uint32_t type) {
  auto* block = new TDSPProcessBlock(&unassigned_);
  unassigned_.InsertElem(static_cast<std::uint32_t>(-1), block, true);
  block->SetID(id, 0);
  block->SetProcessTypeID(type);
  return block;
}

// The pointer leads into content_.mixers and is good only until the next GatherContent, which
// replaces the whole content.
const TFitContent::Mixer* TFittingProcessor::FindMixer(std::uint32_t id) const {
  for (const TFitContent::Mixer& mixer : content_.mixers)
    if (mixer.id == id) return &mixer;
  return nullptr;
}

// ---- fitting

bool TFittingProcessor::UpdateFitting(bool) {
  Qrbinfo_ns::TFunctionProf profile(L"TFittingProcessor::UpdateFitting", this, 0, true);
  bool ok = true;
  // On a network device the hardware fitting comes first, and any state other than FITSTATE_FITTED
  // ends the update without a pass. ran_ is set regardless, so IsFitted doesn't try again on each
  // call.
  if (IsNetDevice()) ok = RunHardwareFitting() == FITSTATE_FITTED;
  ran_ = true;
  if (ok) {
    ok = RunPass();
    if (!ok) {
      // A failed pass is repeated with the other strategy. If that works, order_ keeps the new
      // value and the next update tries it first; if it fails too, order_ goes back to what it
      // was. For example, order_ 0 fails, 1 succeeds, and the following update starts with 1.
      order_ ^= 1u;
      ok = RunPass();
      if (!ok) order_ ^= 1u;
    }
  }
  fitted_ = ok;
  // 101.0 marks a failed fitting with a figure just above full load.
  load_ = ok ? ComputeLoad() : 101.0;
  return ok;
}

// Each pass starts from nothing, because a failed one leaves some blocks on DSPs and others
// unassigned. Order 0 places output and mixing blocks while the DSPs are empty and fills the gaps
// with fixed blocks; order 1 places the fixed blocks first. The && chain stops at the first kind
// that doesn't fit.
bool TFittingProcessor::RunPass() {
  PrepareDSPs();
  GatherContent(content_);
  if (!BuildProcessBlocks()) return false;
  if (order_ == 0)
    return PlaceOutputBlocks() && PlaceSumBlocks() && PlaceStageboxBlocks() && PlaceFixedBlocks();
  return PlaceFixedBlocks() && PlaceStageboxBlocks() && PlaceOutputBlocks() && PlaceSumBlocks();
}

bool TFittingProcessor::IsFitted() {
  // Devices other than network devices count as fitted without running anything. For a network
  // device the first call runs the whole fitting, and later calls return the stored result.
  if (!IsNetDevice()) return true;
  if (!ran_) return UpdateFitting(false);
  return fitted_;
}

// Resets what the previous pass left and builds a fresh TDSP for each DSP of each module. It is
// also run after a read, so that the DSPs, mask and constants exist before the first fitting.
void TFittingProcessor::PrepareDSPs() {
  for (std::int32_t& value : consts_) value = 0;
  mask_ = 0;
  fixedMacroTypes_.clear();
  unassigned_.Clear();
  dsps_.Clear();
  modules_.clear();
  GatherModules(modules_);
  moduleCount_ = static_cast<std::int32_t>(modules_.size());
  for (TDSPModule* module : modules_) {
    // Mask and constants come from the first module that reports a non-zero mask. Until one does,
    // each module overwrites the constants of the one before.
    if (mask_ == 0) {
      mask_ = static_cast<std::uint32_t>(ReadConst(L"RESOURCE.DSP_PLUGIN_MASK", module));
      for (int c = 0; c < FC_COUNT; ++c) consts_[c] = ReadConst(FIT_CONST_NAMES[c], module);
    }
    for (std::int32_t i = 0; i < module->GetDSPCount(); ++i) {
      auto* dsp = new TDSP(&dsps_);
      dsps_.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
      // The ID holds the module number above the low byte and the DSP's place in the module within
      // it: DSP 2 of module 10 gets 10 * 256 + 2 = 0x0A02. The preference tables list such IDs,
      // and dividing by 256 gives the module back, as the stagebox and load code do.
      dsp->SetID(module->GetModuleNumber() * 256 + static_cast<std::uint32_t>(i), 0);
      module->InitDSP(dsp);
    }
  }
  // Collects the types that PlaceFixedBlocks handles. It has to follow the module loop, since that
  // loop fills the constants.
  for (TFitConst c : {FC_LEVELDETECT, FC_LEVELDETECT_TP, FC_LEVELDETECT_VU, FC_LOUDNESS,
                      FC_FIXED_PROC, FC_FADER_PROC, FC_MC_FADER_PROC, FC_DOWNMIX})
    fixedMacroTypes_.insert(Const(c));
}

// Turns content_ into unassigned process blocks, splits those too large for one DSP, and returns
// false when there is no DSP for existing content or a function exceeds its limit per device.
// Nothing is placed here. Blocks are sized by their own GetResources, so lines, factors and
// padding must be in place before the splitting loops compare them.
bool TFittingProcessor::BuildProcessBlocks() {
  const TFitContent& c = content_;
  const auto mixers = static_cast<std::int32_t>(c.mixers.size());
  const std::uint32_t dspCount = dsps_.Size();
  // The number of talkback blocks that splitting may reach: one for each DSP, but 2 when there is
  // a single DSP.
  const std::int32_t tbTarget = dspCount == 1 ? 2 : static_cast<std::int32_t>(dspCount);
  TDSP* best = GetMostFreeDSP();
  unassigned_.Clear();
  std::int64_t chLimit = 0;
  std::int64_t ticksLimit = 0;
  if (best) {
    // The limits above which a block is split, taken from the DSP with the most room and cut to
    // whole numbers. With 64 module inputs the channel limit is 44 (44.8 cut), and with 1010 ticks
    // the tick limit is 858 (858.5 cut). Splitting below full capacity leaves room for other
    // blocks beside a large one.
    chLimit = static_cast<std::int64_t>(0.7 * best->GetModuleChannelCapacity().inputs);
    ticksLimit = static_cast<std::int64_t>(0.85 * best->GetCapacity().Get(TDSPResource::TICKS));
  } else if (!c.levelDetects.empty() || !c.fixedProcs.empty() ||
             (c.pgmBuses + c.cleanFeeds) * c.faders.size() != 0 || c.talkbackHere ||
             !c.outputFcts.empty() || !c.superOutputFcts.empty()) {
    return false;
  }
  // Splitting of sum and output blocks aims at one block for each mixer or module, whichever are
  // more: 3 mixers on 2 modules give 3.
  const std::int32_t target = std::max(mixers, moduleCount_);

  for (const TFitContent::LevelDetect& detect : c.levelDetects) {
    if (detect.mode == 2) {
      TDSPProcessBlock* block = NewBlock(detect.id, Const(FC_LOUDNESS));
      if (detect.format == 2) {
        block->AddSubProc(0x2201, DSP_SUBPROC_STANDARD);
        block->AddSubProc(0x2201, DSP_SUBPROC_STANDARD);
        block->AddSubProc(54, DSP_SUBPROC_STANDARD);
        block->AddSubProc(54, DSP_SUBPROC_STANDARD);
      }
      continue;
    }
    auto* block = new TDSPProcessBlock(&unassigned_);
    unassigned_.InsertElem(static_cast<std::uint32_t>(-1), block, true);
    block->SetID(detect.id, 0);
    if (detect.mode == 0) block->SetProcessTypeID(Const(FC_LEVELDETECT));
    else if (detect.mode == 1) block->SetProcessTypeID(Const(FC_LEVELDETECT_TP));
    else if (detect.mode == 3) block->SetProcessTypeID(Const(FC_LEVELDETECT_VU));
  }
  for (const TFitContent::FixedProc& chain : c.fixedProcs) {
    TDSPProcessBlock* block = NewBlock(chain.id, Const(FC_FIXED_PROC));
    // A sub-process gets its place in the chain as its ID. When AddSubProc returns null for one
    // entry its number is left out, not reused: if the second of three fails, the others keep 0
    // and 2.
    for (std::size_t i = 0; i < chain.types.size(); ++i)
      if (IDSPProcessBlock* sub = block->AddSubProc(chain.types[i] & 0xFF, DSP_SUBPROC_STANDARD))
        sub->AsMPO()->AsBO()->SetID(static_cast<std::uint32_t>(i), 0);
  }
  for (const TFitContent::Downmix& downmix : c.downmixes) {
    TDSPProcessBlock* block = NewBlock(downmix.id, Const(FC_DOWNMIX));
    for (std::uint32_t function : downmix.functions)
      block->AddSubProc(function, DSP_SUBPROC_STANDARD);
  }
  // Layers form the outer loop, so the layer 0 blocks of all faders are created before those of
  // layer 1. FindHeaviestFixedBlock keeps the first of equally heavy blocks in list order, so this
  // order can decide which is placed first.
  for (std::uint32_t k = 0; k < 4; ++k)
    for (const TFitContent::Fader& fader : c.faders) {
      if (!fader.hasLayer[k]) continue;
      // Each layer in use becomes its own block and can go to a different DSP from the fader's
      // other layers. The ID packs both numbers: layer 2 of fader 5 is 5 * 256 + 2 = 1282.
      TDSPProcessBlock* block = NewBlock(fader.id * 256 + k, Const(FC_FADER_PROC));
      for (std::size_t i = 0; i < fader.plugins[k].size(); ++i)
        if (IDSPProcessBlock* sub = block->AddSubProc(fader.plugins[k][i], DSP_SUBPROC_STANDARD))
          sub->AsMPO()->AsBO()->SetID(static_cast<std::uint32_t>(i), 0);
    }
  for (std::uint32_t channel : c.mcFaderChannels) NewBlock(channel, Const(FC_MC_FADER_PROC));
  std::int32_t sumBlocks = 0;
  for (const TFitContent::Mixer& mixer : c.mixers) {
    // A mixer without faders gets no sum block, even if it has buses, and doesn't count towards
    // sumBlocks.
    if (mixer.faders == 0) continue;
    TDSPProcessBlock* block = NewBlock(mixer.id, Const(FC_SUMBLOCK));
    // Adds a line per bus and gives it the bus index as its ID, by which FindBlockObjectName later
    // finds the bus. The multi-channel counts go to each line as well as to the block below.
    auto lines = [&](const std::vector<std::uint32_t>& ids, std::uint32_t type) {
      for (std::uint32_t id : ids)
        if (IDSPProcessBlock* line = block->AddSubProc(type, DSP_SUBPROC_STANDARD)) {
          line->AsMPO()->AsBO()->SetID(id, 0);
          line->SetMultiChannel(mixer.mcBuses, mixer.mcFaderChannels);
        }
    };
    lines(mixer.buses, Const(FC_SUMLINE));
    lines(mixer.cleanFeeds, Const(FC_CFLINE));
    block->SetMFact(mixer.layersInUse);
    block->SetMultiChannel(mixer.mcBuses, mixer.mcFaderChannels);
    block->PadLines(Const(FC_SUMLINE), 2);
    ++sumBlocks;
  }
  std::int32_t tbBlocks = 0;
  if (c.talkbackHere && !c.talkbackMembers.empty()) {
    TDSPProcessBlock* block = NewBlock(1, Const(FC_TALKBACKBLOCK));
    for (std::uint32_t member : c.talkbackMembers)
      if (IDSPProcessBlock* line = block->AddSubProc(Const(FC_TALKBACKLINE), DSP_SUBPROC_STANDARD))
        line->AsMPO()->AsBO()->SetID(member, 0);
    block->SetMFact(static_cast<std::uint32_t>(c.talkbackMembers.size()));
    block->PadLines(Const(FC_TALKBACKLINE), 2);
    tbBlocks = 1;
  }
  // Halts at the goal, when no block of the type is left, when the largest is within the tick
  // limit, or when a block can't be split. Picking the largest afresh each round lets a part that
  // is still too big be split again. count is taken by reference because Split needs the current
  // number of blocks.
  auto splitWhile = [&](std::uint32_t type, std::int32_t& count, std::int32_t goal) {
    while (count < goal) {
      TDSPProcessBlock* block = FindLargestUnassigned(type, TDSPResource::TICKS);
      if (!block || block->GetResources().Get(TDSPResource::TICKS) <= ticksLimit) break;
      if (!block->Split(TDSPResource::TICKS, goal, count)) break;
      ++count;
    }
  };
  // Sum blocks are split ahead only in order 0; in order 1 PlaceSumBlocks splits them when no DSP
  // takes them whole. Talkback blocks are split ahead in both orders.
  if (order_ == 0) splitWhile(Const(FC_SUMBLOCK), sumBlocks, target);
  splitWhile(Const(FC_TALKBACKBLOCK), tbBlocks, tbTarget);

  std::int32_t ofBlocks = 0;
  const std::int32_t blockSize = ReadConst(L"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", nullptr);
  TDSPProcessBlock* current = nullptr;
  // Fills one block with output functions until its real lines, without fillers, reach blockSize,
  // then starts another. With a size of 16 and 40 functions this gives blocks of 16, 16 and 8. A
  // size of 0 is never reached after adding a line, so all functions then share one block.
  for (std::uint32_t of : c.outputFcts) {
    if (!current) {
      current = NewBlock(0, Const(FC_OFBLOCK));
      ++ofBlocks;
    }
    current->AddLine(static_cast<std::uint16_t>(of), Const(FC_OFLINE), 2, -1,
                     DSP_SUBPROC_STANDARD);
    if (current->CountSubProcs(DSP_SUBPROC_STANDARD) - current->CountFillers() == blockSize)
      current = nullptr;
  }
  if (!c.superOutputFcts.empty()) {
    TDSPProcessBlock* block = NewBlock(0, Const(FC_SOFBLOCK));
    // Super output functions share one block whose factor is their largest input count, but at
    // least 2: inputs of 1, 6 and 4 give 6. The block also counts in ofBlocks, because the loop
    // below splits both kinds towards one target.
    std::uint32_t n = 2;
    for (const TFitContent::SuperOutputFct& sof : c.superOutputFcts) {
      n = std::max(n, sof.inputs);
      block->AddLine(static_cast<std::uint16_t>(sof.id), Const(FC_SOFLINE), 2, -1,
                     DSP_SUBPROC_STANDARD);
    }
    block->SetMFact(n);
    ++ofBlocks;
  }
  for (int guard = 0; order_ == 0 && ofBlocks < target && guard < kFitMaxSplits; ++guard) {
    TDSPProcessBlock* a = FindLargestUnassigned(Const(FC_OFBLOCK), TDSPResource::CH_IN);
    TDSPProcessBlock* b = FindLargestUnassigned(Const(FC_SOFBLOCK), TDSPResource::CH_IN);
    TDSPProcessBlock* block = a;
    // Takes whichever kind needs more input channels; on a tie the output function block goes
    // first. The tests for null cover devices with just one kind or neither.
    if (!a || (b && b->GetResources().Get(TDSPResource::CH_IN) >
                        a->GetResources().Get(TDSPResource::CH_IN)))
      block = b;
    if (!block || block->GetResources().Get(TDSPResource::CH_IN) <= chLimit) break;
    if (!block->Split(TDSPResource::TICKS, target, ofBlocks)) break;
    ++ofBlocks;
  }

  // Gathers the functions used by all blocks and refuses the fitting when one occurs more often
  // than its MaxPerDevice, where 0 means no limit. The occurrences are counted from content_, so
  // splitting blocks doesn't raise them.
  TObjectsList types;
  for (std::uint32_t i = 0; i < unassigned_.Size(); ++i)
    if (TDSPProcessBlock* block = UnassignedAt(i)) block->CollectFunctionIDs(&types);
  for (std::uint32_t i = 0; i < types.Count(); ++i) {
    const auto type = static_cast<std::uint32_t>(types.GetItem(i).GetValue());
    const Dspfunctions_ns::TDSPFunction* function =
        Dspfunctions_ns::DSPFunctionsInfo().FindFunction(type, mask_);
    if (function && function->MaxPerDevice != 0 &&
        function->MaxPerDevice < static_cast<std::int32_t>(CountFunctionInstances(type)))
      return false;
  }
  return true;
}

// Passing 0xFFFF as the type accepts blocks of any type. The first block is taken whatever its
// value, so one that needs 0 of the amount is still found; the placing loops rely on this, as they
// take null to mean that nothing is left. Ties go to the earlier block.
TDSPProcessBlock* TFittingProcessor::FindLargestUnassigned(std::uint32_t type, int amount) {
  TDSPProcessBlock* best = nullptr;
  std::int32_t largest = 0;
  for (std::uint32_t i = 0; i < unassigned_.Size(); ++i) {
    TDSPProcessBlock* block = UnassignedAt(i);
    if (!block || (type != 0xFFFF && block->GetProcessTypeID() != type)) continue;
    const std::int32_t value = block->GetResources().Get(amount);
    if (!best || value > largest) {
      best = block;
      largest = value;
    }
  }
  return best;
}

// Weighs a block's needs against the given capacity in one figure, so that a block short on memory
// and one short on ticks can be compared. As in FindLargestUnassigned, a figure of 0 still finds a
// block.
TDSPProcessBlock* TFittingProcessor::FindHeaviestFixedBlock(const TDSPResource& capacity) {
  TDSPProcessBlock* best = nullptr;
  double heaviest = 0.0;
  for (std::uint32_t i = 0; i < unassigned_.Size(); ++i) {
    TDSPProcessBlock* block = UnassignedAt(i);
    if (!block || fixedMacroTypes_.count(block->GetProcessTypeID()) == 0) continue;
    const double figure = block->GetResources().GetFigure(capacity);
    if (!best || figure > heaviest) {
      best = block;
      heaviest = figure;
    }
  }
  return best;
}

// Null means there are no DSPs; a completely full one is still returned. The figure is also stored
// on each DSP, replacing any rate left there by FindDSPForBlock.
TDSP* TFittingProcessor::GetMostFreeDSP() {
  TDSP* best = nullptr;
  double most = 0.0;
  for (std::uint32_t i = 0; i < dsps_.Size(); ++i) {
    TDSP* dsp = DSPAt(i);
    if (!dsp) continue;
    const double figure = dsp->GetFreeFigure();
    dsp->SetFitFigure(figure);
    if (!best || figure > most) {
      best = dsp;
      most = figure;
    }
  }
  return best;
}

// Rates each DSP for the block and returns the best, or null when none can take it. The rates are
// stored as fit figures because the preference search below reads them again.
TDSP* TFittingProcessor::FindDSPForBlock(TDSPProcessBlock* block, const std::uint32_t* preferred,
                                         std::size_t n) {
  TDSP* best = nullptr;
  double bestRate = 0.0;
  for (std::uint32_t i = 0; i < dsps_.Size(); ++i) {
    TDSP* dsp = DSPAt(i);
    if (!dsp) continue;
    const double rate = RateDSPForBlock(dsp, block);
    dsp->SetFitFigure(rate);
    if (rate != 0.0 && (!best || rate > bestRate)) {
      best = dsp;
      bestRate = rate;
    }
  }
  if (!best || n == 0 || !preferred) return best;
  TDSP* chosen = nullptr;
  // A preferred DSP that fits wins over a better-rated one outside the table, and among preferred
  // ones the higher rate wins, with the table's order settling ties. With table A and rates of 0.4
  // for 0x0900, 0.4 for 0x0A02 and 0.9 for an unlisted DSP, 0x0900 is chosen. The overall best is
  // used when no listed DSP fits.
  for (std::size_t p = 0; p < n; ++p)
    for (std::uint32_t i = 0; i < dsps_.Size(); ++i) {
      TDSP* dsp = DSPAt(i);
      if (!dsp || dsp->GetID() != preferred[p]) continue;
      const double rate = dsp->GetFitFigure();
      if ((!chosen && rate != 0.0) || (chosen && rate > chosen->GetFitFigure())) chosen = dsp;
    }
  return chosen ? chosen : best;
}

// Returns 0.0 when the block can't go on the DSP, and otherwise a rate where higher is better.
// Limits on count and lines are tested first, then the DSP's own resources, then the channels of
// its module.
double TFittingProcessor::RateDSPForBlock(TDSP* dsp, TDSPProcessBlock* block) {
  if (!dsp || !block) return 0.0;
  const std::uint32_t type = block->GetProcessTypeID();
  const Dspfunctions_ns::TDSPFunction& function = block->GetFunction();
  if (function.MaxPerDSP != 0 && dsp->CountByType(type) >= function.MaxPerDSP) return 0.0;
  const bool sumLike = FitIs(type, Const(FC_SUMBLOCK)) || FitIs(type, Const(FC_TALKBACKBLOCK));
  if (sumLike) {
    if (block->CountSubProcs(DSP_SUBPROC_STANDARD) > consts_[FC_MAX_SUM_LINES]) return 0.0;
    // A DSP holding a sum or talkback block with the same ID and type is ruled out, so two blocks
    // of one mixer can't end up on the same DSP.
    if (dsp->FindSubProc(block->GetID(), type)) return 0.0;
  }
  TDSPResource after = dsp->GetFreeWith(block);
  for (int i = TDSPResource::PMEM; i <= TDSPResource::COUNT; ++i)
    if (after.Get(i) < 0) return 0.0;
  const TDSPResource need = block->GetResources();
  TDSPResource before = dsp->GetFree();
  TDSPResource capacity = dsp->GetCapacity();
  // Channels belong to the module and are shared by its DSPs, so the module's figures replace the
  // DSP's own before the comparison. With 10 module inputs free and 12 needed, the result is -2
  // and the DSP is refused, however empty it is.
  const TDSPModuleChannels channels = dsp->GetModuleChannelCapacity();
  const TDSPModuleChannels free = dsp->GetModuleChannelsFree();
  capacity.Set(TDSPResource::CH_IN, channels.inputs);
  capacity.Set(TDSPResource::CH_OUT, channels.outputs);
  before.Set(TDSPResource::CH_IN, free.inputs);
  before.Set(TDSPResource::CH_OUT, free.outputs);
  after.Set(TDSPResource::CH_IN, free.inputs - need.Get(TDSPResource::CH_IN));
  after.Set(TDSPResource::CH_OUT, free.outputs - need.Get(TDSPResource::CH_OUT));
  if (after.Get(TDSPResource::CH_IN) < 0 || after.Get(TDSPResource::CH_OUT) < 0) return 0.0;
  // Order 1 groups blocks with similar ones. The added 1.0 lets a DSP with a similarity of 0 still
  // count as fitting, since 0.0 stands for refusal.
  if (order_ != 0) return dsp->GetSimilarity(block) + 1.0;
  double rate = before.GetFitWeight(after, capacity, true);
  // Dividing by the number of like blocks already there, plus one, spreads them over the DSPs. A
  // weight of 0.9 on a DSP with two sum or talkback blocks drops to 0.3 and loses to 0.5 on a DSP
  // with none. Output and super output blocks are counted together in the same way.
  if (sumLike)
    rate /= dsp->CountByType(Const(FC_SUMBLOCK)) + dsp->CountByType(Const(FC_TALKBACKBLOCK)) + 1;
  else if (FitIs(type, Const(FC_OFBLOCK)) || FitIs(type, Const(FC_SOFBLOCK)))
    rate /= dsp->CountByType(Const(FC_OFBLOCK)) + dsp->CountByType(Const(FC_SOFBLOCK)) + 1;
  return rate;
}

// Places sum blocks from the most ticks down, and turns to talkback once no sum block is left. The
// loop ends only because AddProcessBlock takes the block out of unassigned_; a block left there
// would be picked again. The other Place methods depend on this too.
bool TFittingProcessor::PlaceSumBlocks() {
  const bool preferring = !IsNetDevice();
  for (;;) {
    TDSPProcessBlock* block = FindLargestUnassigned(Const(FC_SUMBLOCK), TDSPResource::TICKS);
    if (!block) block = FindLargestUnassigned(Const(FC_TALKBACKBLOCK), TDSPResource::TICKS);
    if (!block) return true;
    for (int guard = 0;; ++guard) {
      TDSP* dsp = FindDSPForBlock(block, preferring ? kFitPreferenceA : nullptr,
                                  preferring ? std::size(kFitPreferenceA) : 0);
      if (dsp) {
        dsp->AddProcessBlock(block);
        break;
      }
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2005, L"VM %d mixing block splitting from %d lines", static_cast<int>(block->GetID()),
          static_cast<int>(block->CountSubProcs(DSP_SUBPROC_STANDARD)));
      // No DSP takes the block whole, so it is split to suit the DSP with the most room and the
      // new part is tried next. What remains must stay in unassigned_, where the outer loop finds
      // it again. The pass fails when no further split is possible or the guard is reached.
      auto* split = dynamic_cast<TDSPProcessBlock*>(block->SplitForDSP(GetMostFreeDSP()));
      if (!split || guard >= kFitMaxSplits) return false;
      block = split;
    }
  }
}

// Output blocks aren't split at this point: in order 0 that was done while building, and in order
// 1 they have to fit as built. One block without a DSP fails the pass.
bool TFittingProcessor::PlaceOutputBlocks() {
  for (;;) {
    TDSPProcessBlock* block = FindLargestUnassigned(Const(FC_OFBLOCK), TDSPResource::TICKS);
    if (!block) block = FindLargestUnassigned(Const(FC_SOFBLOCK), TDSPResource::TICKS);
    if (!block) return true;
    TDSP* dsp = FindDSPForBlock(block, nullptr, 0);
    if (!dsp) return false;
    dsp->AddProcessBlock(block);
  }
}

bool TFittingProcessor::PlaceStageboxBlocks() {
  const auto type = static_cast<std::uint32_t>(ReadConst(FIT_CONST_NAMES[FC_STAGEBOXCTRL], nullptr));
  for (;;) {
    TDSPProcessBlock* block = FindLargestUnassigned(type, TDSPResource::TICKS);
    if (!block) return true;
    // A block of module 21 goes with the DSPs of modules up to 21.
    const bool lowSide = block->GetID() / 256 <= kFitStageboxSide;
    TDSP* taker = nullptr;
    for (std::uint32_t i = 0; i < dsps_.Size() && !taker; ++i) {
      TDSP* dsp = DSPAt(i);
      if (dsp && (dsp->GetID() / 256 <= kFitStageboxSide) == lowSide && dsp->CanTakeBlock(block))
        taker = dsp;
    }
    if (!taker) return false;
    taker->AddProcessBlock(block);
  }
}

bool TFittingProcessor::PlaceFixedBlocks() {
  const bool preferring = !IsNetDevice();
  TDSP* mostFree = GetMostFreeDSP();
  // The capacity is copied once before any fixed block is placed, so all blocks are weighed on the
  // same scale although the most free DSP changes as they are handed out.
  const TDSPResource capacity = mostFree ? mostFree->GetCapacity() : TDSPResource();
  std::int32_t n = 0;
  for (;;) {
    TDSPProcessBlock* block = FindHeaviestFixedBlock(capacity);
    if (!block) return true;
    // Records the order of placing in the block, counting from 1; a block that didn't pass through
    // here keeps the default 0.
    block->SetFitIndex(++n);
    TDSP* dsp = FindDSPForBlock(block, preferring ? kFitPreferenceD : nullptr,
                                preferring ? std::size(kFitPreferenceD) : 0);
    if (!dsp) return false;
    dsp->AddProcessBlock(block);
  }
}

// Returns the load in percent of the scarcest resource, not an average: 40% of the ticks and 75%
// of the inputs in use give 75. The sums run over the whole device, so a single full DSP doesn't
// show by itself.
double TFittingProcessor::ComputeLoad() {
  double used[9] = {};
  double capacity[9] = {};
  std::set<std::uint32_t> modulesSeen;
  for (std::uint32_t i = 0; i < dsps_.Size(); ++i) {
    TDSP* dsp = DSPAt(i);
    if (!dsp) continue;
    const TDSPResource resources = dsp->GetResources();
    const TDSPResource capacities = dsp->GetCapacity();
    for (int k = 0; k <= TDSPResource::IGNORE; ++k) {
      used[k] += resources.Get(k);
      capacity[k] += capacities.Get(k);
    }
    // Channel figures are the same module totals whichever DSP is asked, so they are added once
    // per module. Without this test a module with three DSPs would count its channels three times.
    if (!modulesSeen.insert(dsp->GetID() / 256).second) continue;
    const TDSPModuleChannels channelsUsed = dsp->GetModuleChannelsUsed();
    const TDSPModuleChannels channelCapacity = dsp->GetModuleChannelCapacity();
    used[6] += channelsUsed.inputs;
    used[7] += channelsUsed.outputs;
    capacity[6] += channelCapacity.inputs;
    capacity[7] += channelCapacity.outputs;
  }
  used[8] = content_.CountLayersInUse();
  capacity[8] = ReadConst(L"RESOURCE.MAX_FADERS", nullptr);
  // While the layers in use stay within the maximum they weigh a tenth less, so 100 of 100 read as
  // 90%. Beyond it the full figure stands: 110 of 100 read as 110%.
  if (capacity[8] != 0.0 && used[8] / capacity[8] <= 1.0) used[8] *= 0.9;
  double load = 0.0;
  for (int k = 0; k < 9; ++k)
    if (used[k] != 0.0 && capacity[k] != 0.0) load = std::max(load, 100.0 * used[k] / capacity[k]);
  return load;
}

// Counts a function together with the others of its plug-in group, so a limit per device holds for
// the group as a whole; without a group it is counted alone. A function missing from the cost
// table for this mask counts as 0.
std::int32_t TFittingProcessor::CountFunctionInstances(std::uint32_t functionID) {
  const Dspfunctions_ns::TDSPFunction* function =
      Dspfunctions_ns::DSPFunctionsInfo().FindFunction(functionID, mask_);
  if (!function) return 0;
  std::vector<std::uint32_t> group = ListPluginGroup(function->PluginGroup);
  if (group.empty()) group.push_back(functionID);
  auto inGroup = [&](std::uint32_t id) {
    return std::find(group.begin(), group.end(), id) != group.end();
  };
  std::int32_t count = 0;
  for (const TFitContent::FixedProc& chain : content_.fixedProcs)
    for (std::uint32_t type : chain.types) count += inGroup(type & 0xFF) ? 1 : 0;
  for (const TFitContent::Fader& fader : content_.faders)
    for (const std::vector<std::uint8_t>& layer : fader.plugins)
      for (std::uint8_t id : layer) count += inGroup(id) ? 1 : 0;
  for (const TFitContent::LevelDetect& detect : content_.levelDetects) {
    // Level detects carry no function ID, so their mode is translated into one, and modes other
    // than 1, 2 and 3 count as the level meter. The result is compared with the function itself
    // and not with its group.
    const std::uint32_t counted = detect.mode == 2   ? kFitLoudnessMeter
                                  : detect.mode == 1 ? kFitTruePeak
                                  : detect.mode == 3 ? kFitVUMeter
                                                     : kFitLevelMeter;
    count += counted == functionID ? 1 : 0;
  }
  return count;
}

std::int32_t TFittingProcessor::GetTotalTicks() {
  std::int32_t ticks = 0;
  for (std::uint32_t i = 0; i < dsps_.Size(); ++i)
    if (TDSP* dsp = DSPAt(i)) ticks += dsp->GetResources().Get(TDSPResource::TICKS);
  return ticks;
}

std::int32_t TFittingProcessor::GetTotalMemory() {
  std::int32_t memory = 0;
  for (std::uint32_t i = 0; i < dsps_.Size(); ++i)
    if (TDSP* dsp = DSPAt(i))
      memory += dsp->GetResources().Get(TDSPResource::PMEM) +
                dsp->GetResources().Get(TDSPResource::DMEM);
  return memory;
}

// ---- the device's objects by a block's ID

bool TFittingProcessor::FindBlockObjectName(TKind kind, std::uint32_t id, std::wstring& name) {
  IBaseDevice* device = GetDevice();
  if (!device) return false;
  auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
  ILogic* logic = device->GetLogic();
  switch (kind) {
    case MIXER:
      // The name gathered for the last pass is used first, and the device's mixer list is asked
      // only for a mixer that isn't in content_. The other kinds are looked up on the device
      // directly.
      if (const TFitContent::Mixer* mixer = FindMixer(id)) {
        name = mixer->name;
        return true;
      }
      return FitDescription(FitByID(device->GetVirtualMixers(), id), name);
    case FIXED_PROCESSING:
      return audio && FitDescription(FitByID(audio->GetFixedProcs(), id), name);
    case LEVEL_DETECT:
      return logic && FitDescription(FitByID(logic->GetLevelDetects(), id), name);
    case SUM_BUS:
    // A bus line's ID is a sum-bus index, so it goes through FitBusAt instead of the search by
    // object ID that the other lists use.
    case CLEAN_FEED: return audio && FitDescription(FitBusAt(audio, id), name);
    case OUTPUT_FUNCTION:
      return audio && FitDescription(FitByID(audio->GetOutputFcts(), id), name);
    case SUPER_OUTPUT_FUNCTION:
      return audio && FitDescription(FitByID(audio->GetSuperOutputFcts(), id), name);
    case DOWNMIX:
      return audio && FitDescription(FitByID(audio->GetDownmixes(), id), name);
    case TALKBACK_MEMBER:
      return false;
  }
  return false;
}

std::uint32_t TFittingProcessor::GetBlockObjectFormat(TKind kind, std::uint32_t id) {
  IBaseDevice* device = GetDevice();
  if (!device) return 0;
  auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
  if ((kind == SUM_BUS || kind == CLEAN_FEED) && audio) return FitBusFormat(FitBusAt(audio, id));
  // The format comes from the gathered content, so it is the one the blocks were built with, even
  // if the device has changed since. Unknown IDs and other kinds give 0.
  if (kind == LEVEL_DETECT)
    for (const TFitContent::LevelDetect& detect : content_.levelDetects)
      if (detect.id == id) return detect.format;
  return 0;
}

bool TFittingProcessor::IsMixerAutomixOn(std::uint32_t mixerID) {
  const TFitContent::Mixer* mixer = FindMixer(mixerID);
  return mixer && mixer->automix;
}

std::uint32_t TFittingProcessor::GetMixerMultiChannelCount(std::uint32_t mixerID) {
  const TFitContent::Mixer* mixer = FindMixer(mixerID);
  return mixer ? mixer->mcFaderChannels : 0;
}

// ---- stream

void TFittingProcessor::AfterRead(TBlockFilter*) {
  // DoIOObject sets the flag when this object is really read, and clearing it here makes the
  // rebuild run once per read. The DSPs aren't taken from the stream, so they are created again
  // from the device's modules, without any blocks on them until the next fitting.
  if (!blockRead_) return;
  blockRead_ = false;
  PrepareDSPs();
}

void TFittingProcessor::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_READ) blockRead_ = true;
  // The DSP list is written as a result and skipped on reading. Either of the two mode tests also
  // keeps it out of the output.
  if (filter->GetDirection() != BF_DIR_READ && !(filter->GetFlags() & kFitSkipModes) &&
      !(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* dsps = &dsps_;
    filter->DoIONamedBO(L"&DSPs", &dsps, 2);
  }
  // Puts the ID back to 16, the number the constructor passes to its base, after reading and
  // writing alike.
  SetID(16, 0);
}

}  // namespace Mpd_ns
