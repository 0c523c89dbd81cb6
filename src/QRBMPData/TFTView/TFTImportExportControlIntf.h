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

  // The two passes through which fonts, colour codes and palettes of another project are
  // merged; elements are keyed by kind << 16 | number.
  // 0 the analysing pass, 1 the importing pass.
  virtual int GetPass() { return 0; }
  // Registers or updates an element's planned action.
  virtual void SetElem(std::uint32_t /*kind*/, std::uint32_t /*number*/, std::uint32_t /*action*/) {}
  // The planned action; false when the control has no entry for the element.
  virtual bool GetAction(std::uint32_t /*kind*/, std::uint32_t /*number*/,
                         std::uint32_t& /*action*/) {
    return false;
  }
  // What was done, with the object now standing for the element (null for none).
  virtual void SetResult(std::uint32_t /*kind*/, std::uint32_t /*number*/,
                         std::uint32_t /*action*/, IMPObject* /*object*/) {}
};

// Kinds of merged elements.
constexpr std::uint32_t TFT_IMPORT_COLOR_CODE = 1;
constexpr std::uint32_t TFT_IMPORT_FONT = 5;
constexpr std::uint32_t TFT_IMPORT_PALETTE = 6;
// Actions: 0 refused, 2 add, 3 use an equal element, 4 use the element of the same number.
constexpr std::uint32_t TFT_IMPORT_REFUSE = 0;
constexpr std::uint32_t TFT_IMPORT_ADD = 2;
constexpr std::uint32_t TFT_IMPORT_USE_EQUAL = 3;
constexpr std::uint32_t TFT_IMPORT_USE_SAME_NUMBER = 4;

}  // namespace Mpd_ns
