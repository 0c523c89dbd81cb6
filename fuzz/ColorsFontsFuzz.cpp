// Feeds arbitrary bytes to the readers of the project's colours and fonts: the first byte picks
// the block format (binary, 32-bit binary, big binary, XML, JSON), the second the object (the
// palette collection, the dark palette, a colour code of the master palette, the font list, a
// font, a colour reference), the rest is the object's block, read into a new project and
// finished by the after-load procedures. What reads is saved again and must read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/ColorRef.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
constexpr int kObjectKinds = 6;

struct Target {
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  std::unique_ptr<Mpd_ns::TColorRef> reference;

  Bo_ns::IBlockObject* Object(int kind) {
    auto* node = dynamic_cast<Mpd_ns::TGlobalData*>(project.GetGlobalData());
    auto* palettes = node ? dynamic_cast<Mpd_ns::TColorPalettes*>(node->GetPalettes()) : nullptr;
    if (!palettes || palettes->Size() < 2) return nullptr;
    switch (kind) {
      case 0: return palettes;
      case 1: return palettes->PaletteAt(1);
      case 2: return palettes->PaletteAt(0)->FindCode(22);
      case 3: return dynamic_cast<Bo_ns::IBlockObject*>(node->GetFonts());
      case 4: return node->GetFonts()->GetByIndex(0);
      default:
        if (!reference) reference = std::make_unique<Mpd_ns::TColorRef>(node, nullptr);
        return reference.get();
    }
  }
};

std::uint32_t Weight(Bo_ns::IBlockObject* object) {
  if (auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(object)) return list->Size();
  if (auto* palette = dynamic_cast<Mpd_ns::IColorPalette*>(object))
    return palette->GetColorCodes()->Size();
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  const int kind = data[1] % kObjectKinds;
  Target target;
  Bo_ns::IBlockObject* object = target.Object(kind);
  if (!object) return 0;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 2, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"QC9", object);
  target.project.RunAfterLoadProcs(Mpd_ns::plsFixing);
  target.project.RunAfterLoadProcs(Mpd_ns::plsFinalize);
  if (status < 999) {
    const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QC9", object, kFlags);
    Target other;
    Bo_ns::IBlockObject* again = other.Object(kind);
    Platform::MemoryStream reread(saved);
    FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"QC9", again) < 999);
    FuzzCheck(Weight(again) == Weight(object));
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Target source;
  if (!source.Object(0)) return seeds;
  auto* palettes = dynamic_cast<Mpd_ns::TColorPalettes*>(source.Object(0));
  palettes->AddColorCode(0xFF3A5F0Bu);
  palettes->PaletteAt(1)->SetColor(16, 0xFF101418u);
  if (auto* font = dynamic_cast<Bo_ns::IQRBPropertyManager*>(
          dynamic_cast<Bo_ns::IBOBaseVector*>(source.Object(3))->InsertNew(-1)))
    font->SetPropertyUInt32(L"Points", 44);
  const char* const formats[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  const char* const kinds[kObjectKinds] = {"palettes", "palette", "code", "fonts", "font", "ref"};
  for (int kind = 0; kind < kObjectKinds; ++kind)
    for (int format = 0; format < kModelFormats; ++format) {
      const std::vector<std::uint8_t> bytes =
          SaveModelBlock(format, L"QC9", source.Object(kind), kFlags);
      std::string input{static_cast<char>(format), static_cast<char>(kind)};
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string("seed-") + kinds[kind] + "-" + formats[format], input);
    }
  return seeds;
}
