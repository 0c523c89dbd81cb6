// Feeds arbitrary bytes to the readers of fixed processing and of the DSP frame: the first byte
// picks the block format (binary, 32-bit binary, big binary, XML, JSON), the second whether the
// rest is a fixed processing with its functions or a DSP frame. What reads builds its
// description and special info, is saved again and must read back alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/DSP/FixedProc.h"

namespace {

constexpr std::uint32_t kFixedFrameFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

// Adds up the sizes of what the getters return, so that building the texts has a result the caller
// can check. List entries that are not a TFixedProcFct are skipped.
std::size_t FixedFrameTexts(Mpd_ns::TFixedProc& proc) {
  std::size_t length = proc.GetDescription(0).size() + proc.GetSpecialInfo();
  for (std::uint32_t i = 0; i < proc.Fcts().Size(); ++i)
    if (auto* fct = dynamic_cast<Mpd_ns::TFixedProcFct*>(proc.Fcts().GetByIndex(i)))
      length += fct->GetPropertyText(L"Type", nullptr, L"").size() + fct->Params().Size();
  return length;
}

std::size_t FixedFrameTexts(Mpd_ns::TDSPFrame& frame) {
  std::size_t length = 0;
  for (const wchar_t* name : {L"SyncSource1", L"SyncSource2", L"Sync44kHz", L"VariSpeed"})
    length += frame.GetPropertyText(name, nullptr, L"").size();
  return length;
}

template <typename Object>
void FixedFrameRoundTrip(int format, const std::uint8_t* data, std::size_t size) {
  Object object(nullptr);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  const std::int16_t status =
      MakeModelFilter(format, &stream, kFixedFrameFlags)->Read(L"DSP", &object);
  // Runs before the status test, so an object left half filled by a failed read must give its
  // texts too. The bound is 2 to the power of 40.
  FuzzCheck(FixedFrameTexts(object) < (std::size_t{1} << 40));
  if (status >= 999) return;
  // The input itself is not compared, since different bytes may describe the same object. The
  // first save is the reference: read into a new object and saved again, it must give the same
  // bytes.
  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"DSP", &object, kFixedFrameFlags);
  Object again(nullptr);
  Platform::MemoryStream reread(saved);
  FuzzCheck(MakeModelFilter(format, &reread, kFixedFrameFlags)->Read(L"DSP", &again) < 999);
  FuzzCheck(SaveModelBlock(format, L"DSP", &again, kFixedFrameFlags) == saved);
}

// Gives the frame a constructor that takes just the owner, because the round trip builds both of
// its types as Object(nullptr).
struct TFuzzFrame : Mpd_ns::TDSPFrame {
  explicit TFuzzFrame(Bo_ns::IBlockObject* owner) : Mpd_ns::TDSPFrame(owner, 0) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  // An input of exactly two bytes goes on, with an empty block.
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  // Only the lowest bit counts: 1, 3 and 255 pick the frame, 0 and 2 the fixed processing.
  if (data[1] & 1) FixedFrameRoundTrip<TFuzzFrame>(format, data + 2, size - 2);
  else FixedFrameRoundTrip<Mpd_ns::TFixedProc>(format, data + 2, size - 2);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Mpd_ns::TFixedProc proc(nullptr);
  proc.InitAfterInsert();
  proc.SetLabel(L"Delay");
  for (std::uint8_t type : {10, 10, 22}) {
    auto* fct = dynamic_cast<Mpd_ns::TFixedProcFct*>(proc.Fcts().InsertNew(-1));
    if (!fct) continue;
    fct->SetPropertyUInt8(L"Type", type);
    const std::uint32_t word = 0x100500FAu;
    fct->Params().Insert(0, &word);
  }
  TFuzzFrame frame(nullptr);
  frame.SetPropertyUInt8(L"VariSpeed", 1);
  frame.SetPropertyInt32(L"SyncSource1", 2);
  const char* const names[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (int format = 0; format < kModelFormats; ++format)
    for (int kind = 0; kind < 2; ++kind) {
      const std::vector<std::uint8_t> bytes =
          kind ? SaveModelBlock(format, L"DSP", &frame, kFixedFrameFlags)
               : SaveModelBlock(format, L"DSP", &proc, kFixedFrameFlags);
      // The leading bytes are the plain numbers, which the remainder and the bit test map to
      // themselves: format 3 with kind 1 is stored as 3 and 1 and leads back to XML and the frame.
      std::string input(1, static_cast<char>(format));
      input += static_cast<char>(kind);
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string(kind ? "seed-frame-" : "seed-fixedproc-") + names[format],
                         input);
    }
  proc.Fcts().Clear();
  return seeds;
}
