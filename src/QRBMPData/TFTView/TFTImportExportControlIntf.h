#pragma once
// One import of a device's TFT data (views, palettes, fonts, pictures) into another device. A
// control that overrides nothing carries no TFT data: it finds nothing to refuse, imports
// nothing and produced nothing.
#include <cstdint>

namespace Mpd_ns {

class IBaseDevice;
class IMPObject;

// The object kind under which GetImported finds a palette.
constexpr std::int32_t TFT_OBJECT_KIND_PALETTE = 6;

class ITFTImportExportControl {
 public:
  virtual ~ITFTImportExportControl() = default;
  // Exports source's TFT data, prepares its import from target's own TFT items with the policy
  // (1 a base configuration, 2 a device replace) and analyses it: 0, or the analysis's code.
  virtual std::int32_t PrepareImport(IBaseDevice* /*source*/, IBaseDevice* /*target*/,
                                     std::int32_t /*policy*/) {
    return 0;
  }
  // Imports what PrepareImport analysed into its target.
  virtual void Import() {}
  // What the import produced for an ID of the imported data, by object kind (6: palettes).
  virtual IMPObject* GetImported(std::int32_t /*kind*/, std::uint32_t /*id*/) { return nullptr; }
  // The message under which a refused import is shown: the import's general refusal, with its
  // error text, for a code the control does not name.
  virtual std::uint32_t GetMessageCode(std::int32_t /*status*/) { return 0xA1020001; }
};

}  // namespace Mpd_ns
