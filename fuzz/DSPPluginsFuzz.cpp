// Feeds arbitrary bytes to the readers of DSP plug-ins: the first byte picks the block format
// (binary, 32-bit binary, big binary, XML, JSON), the second whether the rest is a plug-in
// vector or a list of plug-in IDs. Every plug-in read builds its name and parameter texts and
// every ID its caption, whatever words and IDs the input holds; what reads is saved again and
// must read back with as many elements.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "QRBDSPData/DSPPluginID.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPDataTImplInst.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

struct Plugins {
  Mpd_ns::TDSPPluginVec vector{&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4, Bo_ns::QRB_ELEMNAME_VECTOR,
                               0};
  ~Plugins() { vector.Clear(); }
};

struct IDs {
  Qrbdspinfo_ns::TDSPPluginIDs list{nullptr, 5, L"DSPFct", 0};
};

std::size_t BuildTexts(Plugins& plugins) {
  std::size_t length = 0;
  for (std::uint32_t i = 0; i < plugins.vector.Size(); ++i) {
    Mpd_ns::IDSPPlugin* plugin = plugins.vector[i];
    FuzzCheck(plugin != nullptr);
    auto* words = dynamic_cast<Qrbdspinfo_ns::TBaseDSPPlugin*>(plugin->AsBO());
    FuzzCheck(words != nullptr);
    length += words->GetPluginName().size() + plugin->GetParamsText().size();
    for (std::int32_t p = 0; p < 32; ++p)
      length += static_cast<std::size_t>(plugin->GetParm(p) & 1);
  }
  return length;
}

std::size_t BuildTexts(IDs& ids) {
  std::size_t length = 0;
  for (Qrbdspinfo_ns::TDSPPluginID& id : ids.list) length += id.GetCaption().size();
  return length;
}

template <typename Holder, typename Object>
void ReadAndSaveAgain(int format, const std::uint8_t* data, std::size_t size,
                      Object Holder::*member) {
  Holder holder;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  const std::int16_t status =
      MakeModelFilter(format, &stream, kFlags)->Read(L"DSP", &(holder.*member));
  FuzzCheck(BuildTexts(holder) < (std::size_t{1} << 40));
  if (status >= 999) return;
  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"DSP", &(holder.*member), kFlags);
  Holder again;
  Platform::MemoryStream reread(saved);
  FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"DSP", &(again.*member)) < 999);
  FuzzCheck((again.*member).Size() == (holder.*member).Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  if (data[1] & 1) ReadAndSaveAgain(format, data + 2, size - 2, &IDs::list);
  else ReadAndSaveAgain(format, data + 2, size - 2, &Plugins::vector);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Plugins plugins;
  const std::uint16_t kinds[] = {0x0A, 0x03, 0x22, 0x3D, 0x09, 0x99};
  for (std::uint16_t kind : kinds) {
    auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(plugins.vector.InsertNew(-1));
    if (plugin) plugin->InitPlugin(kind, 1);
  }
  IDs ids;
  for (std::uint8_t value : {0x0A, 0x16, 0x99, 0x00}) {
    Qrbdspinfo_ns::TDSPPluginID id(&value);
    ids.list.Insert(static_cast<std::uint32_t>(-1), &id);
  }
  const char* const names[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (int format = 0; format < kModelFormats; ++format) {
    for (int kind = 0; kind < 2; ++kind) {
      const std::vector<std::uint8_t> bytes =
          kind ? SaveModelBlock(format, L"DSP", &ids.list, kFlags)
               : SaveModelBlock(format, L"DSP", &plugins.vector, kFlags);
      std::string input(1, static_cast<char>(format));
      input += static_cast<char>(kind);
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string(kind ? "seed-ids-" : "seed-plugins-") + names[format], input);
    }
  }
  return seeds;
}
