// Feeds arbitrary bytes to the reader of a device block: the first byte picks the block format
// (binary, 32-bit binary, big binary, XML, JSON) and with bit 7 a network device, which reads
// its logic container and the logic objects in it; the rest is the stream read into a new
// device, over the compiled-in sample database. What reads is written again and must read back,
// and a network device's I/O overview lists as many units as it counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBData/UndoManager.h"
#include "TFTSchemeSeed.h"
#include "support/BlockFormats.h"

namespace {

bool RoundTrip(int format, Mpd_ns::TBaseDevice& from, Mpd_ns::TBaseDevice& to) {
  Platform::MemoryStream saved;
  if (MakeModelFilter(format, &saved)->Write(L"QX9", &from) >= 999) return false;
  saved.SetPosition(0);
  return MakeModelFilter(format, &saved)->Read(L"QX9", &to) < 999;
}

// A device made in a list of the kind: a network device knows itself by its list's ID (13)
// and only then makes its logic container.
class TDeviceList {
 public:
  explicit TDeviceList(bool net)
      : list_(net ? &Mpd_ns::CLSID_TNetDevice : &Mpd_ns::CLSID_TBaseDevice, nullptr, net ? 13 : 64,
              L"Device", 0) {}
  Mpd_ns::TBaseDevice* Make() {
    Bo_ns::IBlockObject* made = list_.InsertNew(-1);
    if (made) made->SetID(64, 0);
    return dynamic_cast<Mpd_ns::TBaseDevice*>(made);
  }

 private:
  Mpd_ns::TMPObjectVec list_;
};

// The compiled-in sample database for the whole process, as the program reads devices with it:
// a unit whose part it does not describe makes the read fail.
struct TDeviceSampleDatabase {
  TDeviceSampleDatabase() : db(Sources()) {
    Mpd_ns::RegisterMPMessages();
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
    Mpd_ns::SetModelHWInfoDB(db.Get());
  }
  ~TDeviceSampleDatabase() { Mpd_ns::SetModelHWInfoDB(nullptr); }
  static Hwinfo_ns::THWDBSources Sources() {
    Hwinfo_ns::THWDBSources sources = 0;
    Hwinfo_ns::SetHWDBSource(sources, Hwinfo_ns::HWDB_SRC_INTERNAL, true);
    return sources;
  }
  QrbTest::ScopedHWDB db;
};

bool StartDeviceSampleDatabase() {
  static TDeviceSampleDatabase sample;
  return sample.db.Get() != nullptr;
}

int ReadDevice(int format, bool net, Platform::MemoryStream& stream) {
  TDeviceList list(net);
  Mpd_ns::TBaseDevice* device = list.Make();
  if (!device || MakeModelFilter(format, &stream)->Read(L"QX9", device) >= 999) return 0;
  // Characters the name filter refuses may be replaced on the first save; from then on the
  // device must stream unchanged.
  Mpd_ns::TBaseDevice* again = list.Make();
  FuzzCheck(again && RoundTrip(format, *device, *again));
  Mpd_ns::TBaseDevice* third = list.Make();
  FuzzCheck(third && RoundTrip(format, *again, *third));
  FuzzCheck(third->GetName() == again->GetName());
  FuzzCheck(third->GetLastChange() == again->GetLastChange());
  // The overview of what was read counts as it lists, whatever the units are.
  if (Mpd_ns::IIOConfig* overview = device->GetIOConfig())
    for (std::uint32_t filter : {0xC0000001u, 0xC0000002u, 0x4000u, 0x11u}) {
      Bo_ns::TObjectsList listed;
      FuzzCheck(overview->ListUnits(filter, listed, 0) == listed.Count());
    }
  return 0;
}

// Two logic functions (the second ANDs the first on an interlock bus), a delay after the
// second, a clock logic and a script.
void AddLogicObjects(Mpd_ns::TBaseDevice& device) {
  auto* logic = dynamic_cast<Mpd_ns::TLogic*>(device.GetLogic());
  if (!logic) return;
  auto add = [](Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
    Bo_ns::IBlockObject* made = vector->InsertNew(-1);
    if (made) made->SetID(id, 0);
    return made;
  };
  auto* first = dynamic_cast<Mpd_ns::TLogicFct*>(add(logic->GetLogicFcts(), 1));
  auto* second = dynamic_cast<Mpd_ns::TLogicFct*>(add(logic->GetLogicFcts(), 2));
  if (!first || !second) return;
  first->SetLabel(L"Door open");
  second->SetPropertyUInt8(L"And", 1);
  second->SetPropertyUInt8(L"InterlockOn", 1);
  second->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  second->SetSourceID(0, first->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue());
  if (auto* delay = dynamic_cast<Mpd_ns::TLogicDelay*>(add(logic->GetLogicDelays(), 1)))
    delay->SetPropertyUInt16(L"TriggerDelay", 25);
  if (auto* clock = dynamic_cast<Mpd_ns::TClockLogic*>(add(logic->GetClockLogics(), 1)))
    clock->SetPropertyUInt32(L"StartTime", 30615);
  if (auto* script = dynamic_cast<Mpd_ns::TScript*>(add(logic->GetScripts(), 3))) {
    script->SetLabel(L"Door bell");
    script->SetPropertyText(L"Script", L"ring()");
  }
}

// A mute logic, a routing that it mutes, an output function of two conditions and a super
// output function of two inputs.
void AddOutputObjects(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  auto* system = audio ? dynamic_cast<Bo_ns::IBlockObject*>(audio->AsBO()) : nullptr;
  if (!system) return;
  auto list = [&](const wchar_t* name) {
    return dynamic_cast<Mpd_ns::TMPObjectVec*>(system->GetChildByElemName(name));
  };
  if (Mpd_ns::TMPObjectVec* mutes = list(L"MuteLogic"))
    if (Mpd_ns::IMPObject* mute = mutes->InsertNewObject(-1)) mute->AsEO()->SetLabel(L"Red");
  if (Mpd_ns::TMPObjectVec* routings = list(L"OutputRouting"))
    if (auto* routing = dynamic_cast<Mpd_ns::TOutputRouting*>(routings->InsertNewObject(-1))) {
      routing->SetID(0x8010, 0);
      routing->SetMuteLogics(1);
    }
  if (Mpd_ns::TMPObjectVec* functions = list(L"OF"))
    if (auto* function = dynamic_cast<Mpd_ns::TOutputFct*>(functions->InsertNewObject(-1))) {
      function->SetID(1, 0);
      function->SetLabel(L"Mic L");
      function->GetConditions()->InsertNew(-1);
      function->GetConditions()->RecalcIDs(0);
    }
  if (Mpd_ns::TMPObjectVec* functions = list(L"SuperOutputFct"))
    if (auto* function = dynamic_cast<Mpd_ns::TSuperOutputFct*>(functions->InsertNewObject(-1))) {
      function->SetID(1, 0);
      function->SetLabel(L"Bus");
      function->GetInputs()->Resize(2);
      function->GetInputs()->RecalcIDs(0);
    }
}

// Three virtual keys of two mixers, each with its key; the first shows a view and is pressed
// by the second's signal.
void AddVirtualKeys(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::TMPObjectVec* carriers = device.GetVirtualKeys();
  Mpd_ns::TVirtualKeysCarrier* made[3] = {};
  for (std::uint32_t i = 0; i < 3; ++i) {
    made[i] = dynamic_cast<Mpd_ns::TVirtualKeysCarrier*>(carriers->InsertNew(-1));
    if (!made[i]) return;
    made[i]->SetID(i + 1, 0);
    made[i]->SetMixerNumber(i == 2 ? 1 : 0);
    made[i]->AddKey();
  }
  if (auto* key = dynamic_cast<Mpd_ns::TKey*>(made[0]->GetKeyByID(1))) key->SetFunction(0xA001);
  if (Mpd_ns::ILogicID* signal = made[1]->GetKeysProviderID()->GetFirstLogicID())
    made[0]->SetPropertyUInt32(L"TriggerLogicID", signal->GetValue());
}

// A level detect in loudness mode on 5.1, a selector, a source list of one source and a
// selector logic.
void AddSelectorObjects(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  auto* system = audio ? dynamic_cast<Bo_ns::IBlockObject*>(audio->AsBO()) : nullptr;
  auto* logic = dynamic_cast<Mpd_ns::TLogic*>(device.GetLogic());
  if (!system || !logic) return;
  auto list = [&](const wchar_t* name) {
    return dynamic_cast<Mpd_ns::TMPObjectVec*>(system->GetChildByElemName(name));
  };
  if (auto* detect = dynamic_cast<Mpd_ns::TLevelDetect*>(logic->GetLevelDetects()->InsertNew(-1))) {
    detect->SetID(1, 0);
    detect->SetLabel(L"Studio");
    detect->SetPropertyUInt32(L"Mode", 2);
    detect->SetPropertyUInt32(L"Format", 2);
  }
  if (Mpd_ns::TMPObjectVec* selectors = list(L"Selector"))
    if (auto* selector = dynamic_cast<Mpd_ns::TSelector*>(selectors->InsertNewObject(-1))) {
      selector->SetID(1, 0);
      selector->SetLabel(L"Mics");
      selector->SetPropertyUInt8(L"AcceptExternal", 1);
    }
  if (Mpd_ns::TMPObjectVec* lists = list(L"SelList"))
    if (auto* sources = dynamic_cast<Mpd_ns::TSelSourceList*>(lists->InsertNewObject(-1))) {
      sources->SetID(1, 0);
      sources->SetLabel(L"Sources");
      if (auto* source = dynamic_cast<Mpd_ns::TSelSource*>(sources->GetSources()->InsertNew(-1)))
        source->SetPropertyUInt8(L"Pagebreak", 1);
    }
  if (Bo_ns::IBlockObject* made = logic->GetSelectorLogics()->InsertNew(-1)) made->SetID(1, 0);
}

// Two soft pots with their pots and a pot control of the first one, which writes the pot's
// external information behind its values.
void AddPotObjects(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  auto* system = audio ? dynamic_cast<Bo_ns::IBlockObject*>(audio->AsBO()) : nullptr;
  auto* logic = dynamic_cast<Mpd_ns::TLogic*>(device.GetLogic());
  auto* softPots =
      system ? dynamic_cast<Mpd_ns::TMPObjectVec*>(system->GetChildByElemName(L"SoftPot")) : nullptr;
  if (!softPots || !logic) return;
  Mpd_ns::TSoftPot* first = nullptr;
  for (std::uint8_t store : {1, 0}) {
    auto* soft = dynamic_cast<Mpd_ns::TSoftPot*>(softPots->InsertNewObject(-1));
    if (!soft) return;
    soft->SetPropertyUInt8(L"Store", store);
    if (!first) first = soft;
  }
  auto* control = dynamic_cast<Mpd_ns::TPotControl*>(logic->GetPotControls()->InsertNew(-1));
  if (!control) return;
  control->SetID(1, 0);
  control->SetLabel(L"Fade");
  control->SetPropertyUInt16(L"BlendTime", 25);
  control->SetPropertyObject(L"PotID", first->GetPotProvider()->GetFirstPotID()->AsClass());
}

// An aux bus with the limiter on, a clean feed with a label, a snapshot loadable to the first
// mixer, a snapshot channel map and, on a device that has a first mixer, a PGM rule that denies
// routing 40 (a device outside a project has none).
void AddMixerObjects(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  if (!audio || !audio->GetPgmBuses() || !audio->GetCleanFeeds()) return;
  if (auto* bus = dynamic_cast<Mpd_ns::TSumBus*>(audio->GetPgmBuses()->InsertNew(-1))) {
    bus->SetMixerNumber(0);
    bus->SetBusType(Mpd_ns::SUMBUS_TYPE_AUX);
    bus->SetLabel(L"Monitor");
    bus->SetPropertyUInt8(L"LimiterOn", 1);
  }
  if (auto* feed = dynamic_cast<Mpd_ns::TCleanFeedBus*>(audio->GetCleanFeeds()->InsertNew(-1))) {
    feed->SetMixerNumber(0);
    feed->SetLabel(L"N-1");
  }
  if (auto* snapshot =
          dynamic_cast<Mpd_ns::TMixerSnapshot*>(device.GetMixerSnapshots()->InsertNew(-1)))
    snapshot->SetPropertyUInt32(L"LoadableTo", 1);
  if (auto* map =
          dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(device.GetSnapshotChannels()->InsertNew(-1)))
    map->SetChannel(5, 1);
  Mpd_ns::IVirtualMixer* mixer = device.GetVirtualMixer(0);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  if (auto* rule = rules ? dynamic_cast<Mpd_ns::TPGMRoutingRule*>(rules->InsertNew(-1)) : nullptr) {
    rule->SetLabel(L"No Aux");
    rule->SetDenyMask(std::uint64_t{1} << 40);
  }
}

// A second mixer beside the first, each with a bus, a clean feed, a snapshot loadable to it, a
// channel map entry and a PGM rule of its own.
void AddTwoMixerObjects(Mpd_ns::TBaseDevice& device) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  if (!audio || !audio->GetPgmBuses() || !audio->GetCleanFeeds()) return;
  // A device made outside a project has no mixer yet.
  for (int k = 0; k < 2 && device.GetVirtualMixers()->Size() < 2; ++k) device.AddVirtualMixer();
  for (std::uint8_t m = 0; m < 2; ++m) {
    if (auto* bus = dynamic_cast<Mpd_ns::TSumBus*>(audio->GetPgmBuses()->InsertNew(-1))) {
      bus->SetMixerNumber(m);
      bus->SetBusType(m == 0 ? Mpd_ns::SUMBUS_TYPE_AUX : Mpd_ns::SUMBUS_TYPE_PFL);
      bus->SetLabel(m == 0 ? L"Aux A" : L"PFL B");
    }
    if (auto* feed = dynamic_cast<Mpd_ns::TCleanFeedBus*>(audio->GetCleanFeeds()->InsertNew(-1))) {
      feed->SetMixerNumber(m);
      feed->SetLabel(m == 0 ? L"N-1 A" : L"N-1 B");
    }
    if (auto* snapshot =
            dynamic_cast<Mpd_ns::TMixerSnapshot*>(device.GetMixerSnapshots()->InsertNew(-1)))
      snapshot->SetPropertyUInt32(L"LoadableTo", 1u << m);
    if (auto* map = dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(
            device.GetSnapshotChannels()->InsertNew(-1)))
      map->SetChannel(static_cast<std::uint16_t>(3 + m), m);
    Mpd_ns::IVirtualMixer* mixer = device.GetVirtualMixer(m);
    Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
    if (auto* rule = rules ? dynamic_cast<Mpd_ns::TPGMRoutingRule*>(rules->InsertNew(-1)) : nullptr) {
      rule->SetLabel(m == 0 ? L"Rule A" : L"Rule B");
      rule->SetDenyMask((std::uint64_t{1} << (40 + m)) | 1u);
    }
  }
}

// Part types of the compiled-in sample database: the master core, a MADI box (whose signals are
// the ones routings are kept for) and a stream box.
constexpr std::uint32_t kDeviceSeedCore = 185;
constexpr std::uint32_t kDeviceSeedMADI64 = 1301;
constexpr std::uint32_t kDeviceSeedStream32 = 1401;

Mpd_ns::IIOUnit* InsertDeviceSeedUnit(Mpd_ns::IBaseDevice* device, std::uint32_t type,
                                      std::uint32_t id) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(type) : nullptr;
  if (!device || !part) return nullptr;
  return device->InsertIOUnit(type, id, part->GetDefaultModeBits(), 0xFFFFFFFF, 0, 0, 0);
}

std::vector<Mpd_ns::TIOChannel*> DeviceSeedChannels(Mpd_ns::IIOUnit* unit, bool output) {
  std::vector<Mpd_ns::TIOChannel*> list;
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i)))
      if (channel->GetAudioID(0).IsOutput() == output) list.push_back(channel);
  return list;
}

// Whether a device read from a seed holds the seed's four routings, one of them muted by mute
// logic 3 where the format is asked to, and a stream configuration with the subscription's text.
// The XML form reads the routings' mute logics back as none.
bool HoldsRoutingsAndSubscription(Mpd_ns::TBaseDevice& device, bool muteLogics) {
  Mpd_ns::IAudio* audio = device.GetAudio();
  Bo_ns::IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  Bo_ns::IBOBaseVector* configs = audio ? audio->GetAES67StreamConfigs() : nullptr;
  if (!routings || routings->Size() != 4 || !configs) return false;
  bool muted = false;

  for (std::uint32_t i = 0; i < routings->Size(); ++i)
    if (auto* routing = dynamic_cast<Mpd_ns::IOutputRouting*>(routings->GetByIndex(i)))
      muted = muted || (routing->GetMuteLogics() & 0x08) != 0;
  if (muteLogics && !muted) return false;
  for (std::uint32_t i = 0; i < configs->Size(); ++i)
    if (auto* config = dynamic_cast<Mpd_ns::IMPObject*>(configs->GetByIndex(i)))
      if (config->AsPM()->GetPropertyText(L"Source", nullptr, L"") == L"Studio B@Net") return true;
  return false;
}

// A network device of a project over the compiled-in sample database: a MADI box whose first
// output takes the pair of its first input and whose second output the left sides of inputs 2
// and 3, and a stream box whose first stream input subscribes a stream; written in each format
// and kept only where a device read from it again holds the routings and the subscription.
void AddRoutedDeviceSeeds(std::vector<std::pair<std::string, std::string>>& seeds,
                          const char* const names[]) {
  if (!StartDeviceSampleDatabase()) return;
  {
    Mpd_ns::TMPProjectManager manager(false);
    manager.SetVersion(0x09020100);
    manager.NewProject(0);
    auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(
        manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    if (device && project) {
      device->SetPropertyText(L"Name", L"Core_R");
      if (!device->GetIOUnit(1)) InsertDeviceSeedUnit(device, kDeviceSeedCore, 1);
      Mpd_ns::IIOUnit* core = device->GetIOUnit(1);
      Mpd_ns::IIOUnit* stream = InsertDeviceSeedUnit(device, kDeviceSeedStream32, 10);
      Mpd_ns::IIOUnit* madi = InsertDeviceSeedUnit(device, kDeviceSeedMADI64, 12);
      if (core && stream) stream->ConnectPart(1, core, 1, false);
      const std::vector<Mpd_ns::TIOChannel*> outputs = DeviceSeedChannels(madi, true);
      const std::vector<Mpd_ns::TIOChannel*> inputs = DeviceSeedChannels(madi, false);
      const std::vector<Mpd_ns::TIOChannel*> streams = DeviceSeedChannels(stream, false);
      Bo_ns::TUndoManager* undo = project->GetUndoManager();
      undo->BeginEdit();
      if (outputs.size() >= 2 && inputs.size() >= 3) {
        Mpd_ns::TAudioID left = inputs[0]->GetAudioID(0);
        Mpd_ns::TAudioID right = inputs[0]->GetAudioID(1);
        Mpd_ns::TAudioID second = inputs[1]->GetAudioID(0);
        Mpd_ns::TAudioID third = inputs[2]->GetAudioID(0);
        outputs[0]->SetSubChannelSource(&left, 0);
        outputs[0]->SetSubChannelSource(&right, 1);
        outputs[1]->SetSubChannelSource(&second, 0);
        outputs[1]->SetSubChannelSource(&third, 1);
        outputs[1]->SetMuteLogic(3, 1);
      }
      if (!streams.empty()) streams[0]->SetPropertyText(L"DefaultSubscr", L"Studio B@Net");
      undo->EndEdit(L"Routings and a subscription");
      for (int format = 0; format < kModelFormats; ++format) {
        Platform::MemoryStream saved;
        MakeModelFilter(format, &saved)->Write(L"QX9", device);
        saved.SetPosition(0);
        TDeviceList list(true);
        Mpd_ns::TBaseDevice* back = list.Make();
        if (!back || MakeModelFilter(format, &saved)->Read(L"QX9", back) >= 999 ||
            !HoldsRoutingsAndSubscription(*back, format != 3))
          continue;
        std::string bytes(1, static_cast<char>(0x80 | format));
        bytes.append(saved.Bytes().begin(), saved.Bytes().end());
        seeds.emplace_back(std::string("seed-netdevice-routings-") + names[format], bytes);
      }
    }
    manager.CloseProject();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  StartDeviceSampleDatabase();
  if (size == 0) return 0;
  const int format = data[0] & 0x7F;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  return ReadDevice(format, (data[0] & 0x80) != 0, stream);
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  const char* const names[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (int format = 0; format < kModelFormats; ++format) {
    Mpd_ns::TBaseDevice device(nullptr, 64);
    device.SetPropertyText(L"Name", L"Core_A");
    device.SetPropertyText(L"ProjectID", L"ABCD");
    device.SetPropertyUInt32(L"LastChange", 1234);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", &device);
    std::string bytes(1, static_cast<char>(format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-device-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_B");
    AddLogicObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-logic-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_T");
    AddSeedTFTScheme(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-tft-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_C");
    AddOutputObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-outputs-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_V");
    AddVirtualKeys(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-virtualkeys-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_S");
    AddSelectorObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-selectors-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_P");
    AddPotObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-pots-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_M");
    AddMixerObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-buses-") + names[format], bytes);
  }
  for (int format = 0; format < kModelFormats; ++format) {
    TDeviceList list(true);
    Mpd_ns::TBaseDevice* device = list.Make();
    if (!device) continue;
    device->SetPropertyText(L"Name", L"Core_N");
    AddTwoMixerObjects(*device);
    Platform::MemoryStream stream;
    MakeModelFilter(format, &stream)->Write(L"QX9", device);
    std::string bytes(1, static_cast<char>(0x80 | format));
    bytes.append(stream.Bytes().begin(), stream.Bytes().end());
    seeds.emplace_back(std::string("seed-netdevice-mixers-") + names[format], bytes);
  }
  AddRoutedDeviceSeeds(seeds, names);
  return seeds;
}
