// The mixer's consoles, faders, fader channels and layers, and the dealing of its fader strips
// to the fader units of its consoles ("PFader").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

namespace {

// Used by GetMaxFaderLayers when there is no device or its constant is 0.
constexpr std::uint8_t kConsolesDefaultLayers = 4;
// A round of pass 1 serves at most one unit, so this also bounds the units one mixer can be dealt.
// It ends the loop even when a round does not move the position on.
constexpr std::uint32_t kConsolesDealRounds = 128;
// Marks a unit whose value pass 2 fetches from a neighbour. If no neighbour is found, the value
// below replaces it.
constexpr std::uint8_t kConsolesPFaderFromMount = 0xFE;
constexpr std::uint8_t kConsolesPFaderNone = 0xFF;
// The ID type of the "Pool" schema, whose global provider stands for no pool.
constexpr std::uint32_t kConsolesNoPoolIDType = 91;

// One unit of a console's list, read once per recalculation.
struct TDealtUnit {
  TIOUnit* unit = nullptr;
  // The port through which pass 2 reaches the unit this one hangs on.
  std::uint32_t port = 0;
  // Strips of the unit's hardware part, 0 if it has no part info. Pass 1 advances by this number.
  std::uint32_t faders = 0;
  // "HasFader" on, no default unit, no sub-unit, not the excluded object.
  bool takesFaders = false;
  // Kept apart from takesFaders because pass 2 skips only the excluded unit, not the others that
  // take no faders.
  bool excluded = false;
};

std::uint32_t ConsolesFaderCount(IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  return part ? part->GetStripCount() : 0;
}

IFader* ConsolesFaderOf(Bo_ns::IBlockObject* element) {
  return element ? dynamic_cast<IFader*>(element) : nullptr;
}

}  // namespace

std::uint8_t TVirtualMixer::GetMaxFaderLayers() {
  IBaseDevice* device = GetDevice();
  // The result is cut to 8 bits, and the layer loops of this class count in the same type.
  const std::int32_t value =
      device ? device->AsMPO()->GetConst(L"RESOURCE.MAX_DEVICE_FADER_LAYERS") : 0;
  return value == 0 ? kConsolesDefaultLayers : static_cast<std::uint8_t>(value);
}

// ---- consoles

IConsoleNet* TVirtualMixer::InsertConsole() {
  IBaseDevice* device = GetDevice();
  TConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr;
  Bo_ns::IBlockObject* made = consoles ? consoles->InsertNew(-1) : nullptr;
  auto* console = made ? dynamic_cast<IConsoleNet*>(made) : nullptr;
  if (!console) return nullptr;
  // The console and its unit each carry the mixer number. RecalcPhysicalFaders groups by the
  // unit's number, so setting the console's alone would not bring its strips to this mixer.
  console->AsVirtualMixerChild()->SetMixerNumber(GetMixerNumber());
  if (IIOUnit* unit = console->GetConsoleUnit()) {
    if (IVirtualMixerVirtualChild* child = unit->AsVirtualMixerChild())
      child->SetMixerNumber(GetMixerNumber());
    // The number counts every console of the device, whichever mixer it serves.
    const std::vector<IConsoleNet*> all = ListDeviceConsoles(device);
    // Stays 0 if the console is not in the list, which gives the label "Console 1"; the third
    // console of the device becomes "Console 3".
    std::int32_t index = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == console) index = static_cast<std::int32_t>(i);
    unit->AsMPO()->AsEO()->SetLabel(Platform::FormatW(L"Console %d", index + 1));
  }
  return console;
}

void TVirtualMixer::DeleteConsole(std::int32_t viewIndex) {
  // The index counts within this mixer's view, not in the device's console list. RemoveMembers
  // relies on this when it deletes index 0 repeatedly.
  Bo_ns::IQRBEditObject* item = consoleNets_.GetItem(viewIndex);
  auto* console = item ? dynamic_cast<Bo_ns::IBlockObject*>(item) : nullptr;
  if (console)
    if (IBaseDevice* device = GetDevice()) device->DeleteConsoleNet(console);
  // Runs even if nothing was deleted, since the faders are dealt anew over the consoles that
  // remain.
  RecalcPhysicalFaders(nullptr);
}

// ---- faders

IFader* TVirtualMixer::InsertFaders(std::uint32_t count) {
  IAudio* audio = GetAudioSystem();
  Bo_ns::IBOBaseVector* faders = audio ? audio->GetFaders() : nullptr;
  if (!faders) return nullptr;
  // The entry covers the device's whole fader list and is made once, before the first insert.
  if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(faders), L"Insert Faders", L"", L"");
  IFader* first = nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    IFader* fader = ConsolesFaderOf(faders->InsertNew(-1));
    // A failed insert ends the loop but keeps the faders made so far; the caller still gets the
    // first of them, or null if there is none.
    if (!fader) break;
    if (IVirtualMixerVirtualChild* child = fader->AsVirtualMixerVirtualChild())
      child->SetMixerNumber(GetMixerNumber());
    if (!first) first = fader;
  }
  // Dealt once after the loop, when all new faders carry their mixer number.
  RecalcPhysicalFaders(nullptr);
  return first;
}

// Removes as many faders as the unit has strips, from the end of this mixer's view, and returns
// how many are left. With 20 faders and a unit of 8 strips, places 19 down to 12 go and 12 remain.
std::int32_t TVirtualMixer::DeleteFaders(IIOUnit* unit) {
  const std::uint32_t n = ConsolesFaderCount(unit);
  IAudio* audio = GetAudioSystem();
  Bo_ns::IBOBaseVector* faders = audio ? audio->GetFaders() : nullptr;
  // A mixer with fewer faders than the unit has strips is left as it is; there is no partial
  // deletion.
  if (!faders || static_cast<std::uint32_t>(faders_.GetCount()) < n) return faders_.GetCount();
  if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(faders), L"Delete Faders", L"", L"");
  for (std::uint32_t i = 0; i < n; ++i) {
    // Read again in each round, because the view shrinks with the device list it shows.
    const std::int32_t count = faders_.GetCount();
    Bo_ns::IBlockObject* last = count > 0 ? faders_.GetByIndex(count - 1) : nullptr;
    if (!last) break;
    faders->DeleteObject(last);
  }
  // The unit is excluded from the dealing, so it takes no faders even if it is still mounted on
  // its console.
  RecalcPhysicalFaders(unit ? unit->AsMPO() : nullptr);
  return faders_.GetCount();
}

// ---- fader channels

IFaderCh* TVirtualMixer::InsertFaderChannel(std::int32_t index) {
  IAudio* audio = GetAudioSystem();
  IFaderCh* channel = audio ? audio->AddFaderCh(index) : nullptr;
  if (!channel) return nullptr;
  if (IVirtualMixerVirtualChild* child = channel->AsVirtualMixerVirtualChild())
    child->SetMixerNumber(GetMixerNumber());
  Bo_ns::IBOBaseVector* pools = audio->GetInputPools();
  // With no input pools in the device the channel's "Pool" property is not touched.
  if (pools && pools->Size() != 0) {
    Bo_ns::IItemIDProvider* pool = nullptr;
    // The pool with ID 1 is preferred; if it gives no provider, the global one that stands for no
    // pool is used.
    if (auto* first = dynamic_cast<Bo_ns::IItemIDProviding*>(pools->GetByID(1)))
      pool = first->GetItemIDProvider();
    if (!pool) {
      IMPProject* project = GetProject();
      IIDProviderCollection* global = project ? project->GetIDProviderCollection() : nullptr;
      pool = global ? global->GetStaticProvider(kConsolesNoPoolIDType) : nullptr;
    }
    if (pool) channel->AsMPO()->AsPM()->SetPropertyObject(L"Pool", pool->AsClass());
  }
  return channel;
}

bool TVirtualMixer::DeleteFaderChannel(std::uint32_t id) {
  IAudio* audio = GetAudioSystem();
  return audio && audio->DeleteFaderCh(id);
}

std::uint32_t TVirtualMixer::CountMultiChannels() {
  std::uint32_t count = 0;
  for (std::int32_t i = 0; i < faderChs_.GetCount(); ++i) {
    auto* channel = dynamic_cast<IFaderCh*>(faderChs_.GetByIndex(static_cast<std::uint32_t>(i)));
    IMPObject* object = channel ? channel->AsMPO() : nullptr;
    if (object && object->AsPM()->GetPropertyBool(L"MultiChannel")) ++count;
  }
  return count;
}

// ---- layers

std::uint32_t TVirtualMixer::CountUsedFaderLayers() {
  // Counts pairs of fader and layer that hold a channel, so one fader can count several times.
  // GetUsedFaderLayer walks the same pairs in the same order, which makes 0 to this count minus 1
  // its valid range.
  const std::uint8_t layers = GetMaxFaderLayers();
  std::uint32_t count = 0;
  for (std::int32_t i = 0; i < faders_.GetCount(); ++i)
    if (IFader* fader = ConsolesFaderOf(faders_.GetByIndex(static_cast<std::uint32_t>(i))))
      for (std::uint8_t j = 0; j < layers; ++j)
        if (fader->GetFaderChannel(j)) ++count;
  return count;
}

// Finds the n-th used pair, counted from 0. If the first fader has channels on layers 0 and 2 and
// the second on layer 1, then n = 1 gives the first fader with layer 2, and n = 2 the second with
// layer 1.
IFader* TVirtualMixer::GetUsedFaderLayer(std::uint32_t n, std::uint8_t& layerID) {
  const std::uint8_t layers = GetMaxFaderLayers();
  std::uint32_t seen = 0;
  // One past the last layer, which is what the caller gets along with null when n is too large.
  layerID = layers;
  for (std::int32_t i = 0; i < faders_.GetCount(); ++i) {
    IFader* fader = ConsolesFaderOf(faders_.GetByIndex(static_cast<std::uint32_t>(i)));
    if (!fader) continue;
    for (std::uint8_t j = 0; j < layers; ++j) {
      if (!fader->GetFaderChannel(j)) continue;
      if (seen++ == n) {
        layerID = j;
        return fader;
      }
    }
  }
  return nullptr;
}

// The place of a layer in the row of all layers of this mixer's faders. With 4 layers per fader,
// the layer at index 2 of the third fader gives 4 + 4 + 2 = 10. A layer that is not found, or
// null, gives the total, one past the last place.
std::int32_t TVirtualMixer::GetLayerIndex(ILayer* layer) {
  IFader* holder = layer ? layer->GetFader() : nullptr;
  Bo_ns::IBlockObject* wanted = layer ? layer->AsBO() : nullptr;
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < faders_.GetCount(); ++i) {
    IFader* fader = ConsolesFaderOf(faders_.GetByIndex(static_cast<std::uint32_t>(i)));
    Bo_ns::IBOBaseVector* vector = fader ? fader->GetLayers() : nullptr;
    if (!vector) continue;
    // Other faders' layers count as a block; only the holder's own are compared one by one.
    if (fader != holder) {
      sum += static_cast<std::int32_t>(vector->Size());
      continue;
    }
    for (std::uint32_t j = 0; j < vector->Size(); ++j) {
      if (vector->GetByIndex(j) == wanted) return sum;
      ++sum;
    }
  }
  return sum;
}

std::uint16_t TVirtualMixer::GetLayerFaderNumber(ILayer* layer) {
  IFader* holder = layer ? layer->GetFader() : nullptr;
  // A layer of another mixer's fader (or of none) has no number here.
  if (!holder || GetFaderIndex(holder) < 0) return 0;
  return static_cast<std::uint16_t>(GetLayerIndex(layer));
}

// Lists the layers in the order GetLayerIndex counts them and returns how many were added. Earlier
// entries of the list are dropped.
std::uint32_t TVirtualMixer::FillLayerList(Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  list->Clear();
  std::int32_t index = 0;
  for (std::int32_t i = 0; i < faders_.GetCount(); ++i) {
    IFader* fader = ConsolesFaderOf(faders_.GetByIndex(static_cast<std::uint32_t>(i)));
    Bo_ns::IBOBaseVector* vector = fader ? fader->GetLayers() : nullptr;
    for (std::uint32_t j = 0; vector && j < vector->Size(); ++j) {
      auto* layer = dynamic_cast<ILayer*>(vector->GetByIndex(j));
      // Skipped elements use up no place, so the places in the list run without gaps.
      if (!layer) continue;
      list->Add(Bo_ns::TListObject(layer->AsMPO()->AsEO(),
                                   static_cast<std::int32_t>(layer->AsBO()->GetID()), L"",
                                   index++));
    }
  }
  return static_cast<std::uint32_t>(index);
}

// ---- physical faders

void TVirtualMixer::RecalcPhysicalFaders(IMPObject* excluded) {
  // The work covers the whole device, not just this mixer: all its consoles are read and each of
  // its mixers is dealt.
  IBaseDevice* device = GetDevice();
  if (!device) return;
  // The values are derived, but they are stored with the units: the edit that changes them
  // saves the units it changes, so that its undo brings the old values back.
  Bo_ns::IUndoManager* undo = GetProjectUndoManager();
  auto setPFader = [undo](TIOUnit* unit, std::uint8_t value) {
    // Unchanged units are neither written nor saved, so a recalculation without effect leaves no
    // undo entries.
    if (unit->GetPropertyUInt8(L"PFader") == value) return;
    if (undo) undo->SaveObject(unit, L"Set PFader", L"PFader", std::to_wstring(value));
    unit->SetPropertyUInt8(L"PFader", value);
  };
  // The console map: mixer number of the console's unit x 65536 + the console's place.
  std::map<std::uint32_t, std::vector<TDealtUnit>> consoles;
  const std::vector<IConsoleNet*> all = ListDeviceConsoles(device);
  for (std::size_t c = 0; c < all.size(); ++c) {
    IIOUnit* root = all[c] ? all[c]->GetConsoleUnit() : nullptr;
    IVirtualMixerVirtualChild* rootChild = root ? root->AsVirtualMixerChild() : nullptr;
    if (!rootChild) continue;
    Bo_ns::TObjectsList mounted(this, L"VM_RCLCFMS_UL");
    ListConsoleMountedUnits(all[c], &mounted);
    // Mixer number 2 and place 3 give 2 x 65536 + 3 = 131075. The map is sorted by key, so the
    // consoles of one mixer lie next to each other in device order, as pass 1 needs.
    std::vector<TDealtUnit>& units =
        consoles[rootChild->GetMixerNumber() * 65536u + static_cast<std::uint32_t>(c)];
    for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
      const Bo_ns::TListObject& entry = mounted.GetItem(i);
      auto* unit = dynamic_cast<TIOUnit*>(entry.GetMPObject<IMPObject>());
      if (!unit) continue;
      TDealtUnit dealt;
      dealt.unit = unit;
      dealt.port = static_cast<std::uint32_t>(entry.GetSubValue());
      // An excluded unit still enters the list, but with takesFaders off, so the units after it
      // move up in the dealing.
      dealt.excluded = excluded && static_cast<IMPObject*>(unit) == excluded;
      dealt.faders = ConsolesFaderCount(unit);
      dealt.takesFaders =
          !dealt.excluded && unit->HasFader() && !unit->HasReservedID() && unit->GetChildId() == 0;
      units.push_back(dealt);
    }
  }

  // Pass 1: each mixer's faders go to its fader units in console order, a block per unit.
  TMPObjectVec* mixers = device->GetVirtualMixers();
  for (std::uint32_t m = 0; mixers && m < mixers->Size(); ++m) {
    auto* mixer = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(m));
    if (!mixer) continue;
    const auto faderCount = static_cast<std::uint32_t>(mixer->faders_.GetCount());
    std::uint32_t pos = 0;
    // With 20 faders and units of 8, 8 and 4 strips, the rounds start at positions 0, 8 and 16,
    // and the units get the IDs of the faders there. Position 20 then ends the loop. Units beyond
    // the last fader are not written here.
    for (std::uint32_t round = 0; round < kConsolesDealRounds && pos < faderCount; ++round) {
      Bo_ns::IBlockObject* element = mixer->faders_.GetByIndex(pos);
      IFader* fader = ConsolesFaderOf(element);
      if (!fader) break;
      const std::uint32_t number = fader->GetMixerNumber();
      std::uint32_t run = 0;
      bool found = false;
      // Starts at the first key of this mixer number and stops at the first key of another.
      for (auto it = consoles.lower_bound(number * 65536u);
           it != consoles.end() && it->first / 65536u == number && !found; ++it) {
        for (TDealtUnit& dealt : it->second) {
          if (!dealt.takesFaders) continue;
          // run adds up the strips of the units passed so far, and pos those of the units already
          // dealt, so they meet at the next unit due.
          if (run == pos) {
            // A unit stores only the ID of its first fader, cut to 8 bits.
            setPFader(dealt.unit, static_cast<std::uint8_t>(element->GetID()));
            pos += dealt.faders;
            found = true;
            break;
          }
          run += dealt.faders;
        }
      }
      // Nothing changed: every further round would search in vain as well.
      if (!found) break;
    }
  }

  // Pass 2: a unit that takes its value from a neighbour copies the unit n ports back on the
  // unit it hangs on.
  for (auto& [key, units] : consoles) {
    // This pass has to follow the dealing, because it copies values that pass 1 may just have set.
    for (TDealtUnit& dealt : units) {
      if (dealt.excluded) continue;
      TIOUnit* unit = dealt.unit;
      // The distance in ports to the neighbour; below 1 there is none to copy from.
      const std::int32_t n = unit->GetPropertyInt32(L"DiffPFaderAssoc");
      if (n < 1 || unit->GetPropertyUInt8(L"PFader") != kConsolesPFaderFromMount ||
          unit->GetKeyCarrierKind() == 1)
        continue;
      std::uint32_t hubPort = 0;
      // Yields the unit at the other end of the port, and in hubPort the port used on that side.
      TIOUnit* hub = unit->GetPeerAtPort(dealt.port, hubPort);
      std::uint8_t value = kConsolesPFaderNone;
      // Port 5 with a distance of 2 gives port 3. A distance larger than the port wraps round to a
      // high number, such as 65535 for port 1 and distance 2, and the interface test below decides
      // whether that port exists.
      const auto back = static_cast<std::uint16_t>(hubPort - static_cast<std::uint32_t>(n));
      if (hub && hub->GetInterfaceAtPort(back)) {
        std::uint32_t ignored = 0;
        if (TIOUnit* neighbour = hub->GetPeerAtPort(back, ignored))
          value = neighbour->GetPropertyUInt8(L"PFader");
      }
      // Without a hub, an interface or a neighbour there, the unit gets the value for none in
      // place of the marker.
      setPFader(unit, value);
    }
  }
}

}  // namespace Mpd_ns
