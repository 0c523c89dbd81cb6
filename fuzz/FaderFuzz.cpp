// Feeds arbitrary bytes to the reader of a device's audio system with fader strips and their
// layers: the first byte picks the block format (binary, 32-bit binary, big binary, XML, JSON),
// the second whether the children are read too. Every layer read holds one pot address and
// answers its texts and chain queries; the system saves and reads back with the same strips,
// layers and chains.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Project/MPObject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

// The audio system takes the owner's address, so the owner must stay the first member.
struct AudioHolder {
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TAudio audio{&owner, 8};
};

// Flattens strips, layers and chains into one row of numbers. Each list's size stands before its
// contents, so an entry that moved from one layer to the next changes the row: a layer for channel
// 1 with the chain 10, 14 gives 1, 2, 10, 14.
std::vector<std::uint32_t> Shape(Mpd_ns::TAudio& audio) {
  Bo_ns::IBOBaseVector* faders = audio.GetFaders();
  std::vector<std::uint32_t> shape = {faders->Size()};
  for (std::uint32_t i = 0; i < faders->Size(); ++i) {
    auto* fader = dynamic_cast<Mpd_ns::TFader*>(faders->GetByIndex(i));
    if (!fader) continue;
    shape.push_back(fader->GetMixerNumber());
    shape.push_back(fader->GetLayers()->Size());
    for (std::uint32_t k = 0; k < fader->GetLayers()->Size(); ++k) {
      auto* layer = dynamic_cast<Mpd_ns::TLayer*>(fader->GetLayers()->GetByIndex(k));
      if (!layer) continue;
      shape.push_back(layer->GetPropertyUInt32(L"FaderChID"));
      shape.push_back(layer->Chain().Size());
      for (std::uint32_t p = 0; p < layer->Chain().Size(); ++p)
        shape.push_back(layer->Chain().GetValueAt(p));
    }
  }
  return shape;
}

// Asks a layer for everything derived from its state. The plugin count is asked for the chain's
// first entry, or for 0 when the chain is empty, since there is no entry to fetch then. The calls
// must leave the layer as it was read, because it is saved and compared afterwards.
void ExerciseLayer(Mpd_ns::TLayer* layer, bool children) {
  FuzzCheck(layer->GetPotProviderID(0, 0)->GetAddrRange() == 1);
  (void)layer->GetDescription(0);
  (void)layer->GetName();
  (void)layer->CountDSPPlugin(layer->Chain().Size() ? layer->Chain().GetValueAt(0) : 0);
  // A layer must find its strip after a read, not only after an insertion.
  FuzzCheck(layer->GetFader() != nullptr);
  // The chain belongs to the named children: when these are skipped it must be empty, otherwise
  // any length will do.
  FuzzCheck(children || layer->Chain().Size() == 0);
  // Indexes outside the chain change nothing.
  const std::uint32_t size = layer->Chain().Size();
  // The size is the first index past the end, and for an empty chain that is 0. Both calls must
  // refuse it.
  FuzzCheck(!layer->RemoveDSPPlugin(static_cast<std::int32_t>(size)));
  FuzzCheck(!layer->SortDSPPlugins(0, static_cast<std::int32_t>(size)));
  FuzzCheck(layer->Chain().Size() == size);
  for (const wchar_t* name : {L"FaderChID", L"InsertSource", L"BaseLogicProviderID"})
    (void)layer->GetPropertyText(name, nullptr, L"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  // Only bit 0 counts; the other bits of the second byte have no effect.
  const bool skipChildren = data[1] & 1;
  const std::uint32_t flags = kFlags | (skipChildren ? Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN : 0);
  AudioHolder held;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 2, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, flags)->Read(L"Audio", &held.audio);
  // A failed read ends the run here, so only systems read with a status below 999 are exercised
  // and saved.
  if (status >= 999) return 0;
  Bo_ns::IBOBaseVector* faders = held.audio.GetFaders();
  for (std::uint32_t i = 0; i < faders->Size(); ++i) {
    auto* fader = dynamic_cast<Mpd_ns::TFader*>(faders->GetByIndex(i));
    if (!fader) continue;
    (void)fader->GetDescription(nullptr);
    for (std::uint32_t k = 0; k < fader->GetLayers()->Size(); ++k)
      if (auto* layer = dynamic_cast<Mpd_ns::TLayer*>(fader->GetLayers()->GetByIndex(k)))
        ExerciseLayer(layer, !skipChildren);
  }

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Audio", &held.audio, kFlags);
  Platform::MemoryStream again(saved);
  AudioHolder reread;
  // Reads without the skip flag even if the first read had it, so that chains wrongly written to
  // the block would show in the comparison.
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Audio", &reread.audio);
  FuzzCheck(second < 999);
  FuzzCheck(Shape(reread.audio) == Shape(held.audio));
  return 0;
}

// Builds a small system and saves it once in each format, behind the same two control bytes that
// the fuzz entry reads.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  AudioHolder held;
  Mpd_ns::TAudio& audio = held.audio;
  for (std::uint32_t n = 0; n < 2; ++n) {
    auto* fader = dynamic_cast<Mpd_ns::TFader*>(audio.GetFaders()->InsertNew(-1));
    if (!fader) continue;
    fader->SetID(n, 0);
    fader->SetMixerNumber(static_cast<std::uint8_t>(n));
    // Strip n gets n + 1 layers, so the seeds hold a strip with one layer and a strip with two.
    for (std::uint32_t id = 0; id <= n; ++id) {
      auto* layer = dynamic_cast<Mpd_ns::TLayer*>(fader->GetLayers()->InsertNew(-1));
      if (!layer) continue;
      // The IDs are 0 and 2, so a layer's ID is not always its index in the list.
      layer->SetID(id * 2, 0);
      // Gives channel 1 to the first strip and channels 2 and 3 to the second, so no two layers
      // share a channel.
      layer->SetPropertyUInt32(L"FaderChID", n + id + 1);
      layer->AddDSPPlugin(10);
      // Only a second layer gets this plugin, which gives chains of one and of two entries.
      if (id) layer->AddDSPPlugin(14);
    }
  }
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Audio", &audio, kFlags);
    std::string input(1, static_cast<char>(format));
    // A zero second byte keeps the children, and with them the chains, in the read.
    input.push_back('\0');
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
