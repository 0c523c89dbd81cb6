#pragma once
// One import of TFT data (views, container types, palettes, colours, fonts, pictures) into a
// device: a table of elements keyed by kind and ID, each with its action and the object it
// became, filled in two passes (ANALYSE, then IMPORT) by the areas that hold the elements.
#include <cstdint>

namespace Mpd_ns {

class IMPObject;

// Element kinds (`TTFTRefType`).
constexpr std::uint32_t TFT_REF_VIEW = 0;
constexpr std::uint32_t TFT_REF_COLOR = 1;
constexpr std::uint32_t TFT_REF_FILE = 2;
constexpr std::uint32_t TFT_REF_LOGIC = 3;
constexpr std::uint32_t TFT_REF_ENCODER = 4;
constexpr std::uint32_t TFT_REF_FONT = 5;
constexpr std::uint32_t TFT_REF_PALETTE = 6;
constexpr std::uint32_t TFT_REF_CONTAINER_TYPE = 7;
// The container type that stands for the built-in type.
constexpr std::uint32_t TFT_REF_BUILTIN_CONTAINER_TYPE = 255;

// Actions (`TTFTImportAction`).
constexpr std::uint32_t TFT_ACTION_NONE = 0;
constexpr std::uint32_t TFT_ACTION_EXPORT = 1;
constexpr std::uint32_t TFT_ACTION_IMPORT = 2;
constexpr std::uint32_t TFT_ACTION_MERGE = 3;
constexpr std::uint32_t TFT_ACTION_KEEP = 4;

// Modes.
constexpr std::int32_t TFT_MODE_ANALYSE = 0;
constexpr std::int32_t TFT_MODE_IMPORT = 1;

// The names the colour, palette and font areas use for the same kinds and actions.
constexpr std::uint32_t TFT_IMPORT_COLOR_CODE = TFT_REF_COLOR;
constexpr std::uint32_t TFT_IMPORT_FONT = TFT_REF_FONT;
constexpr std::uint32_t TFT_IMPORT_PALETTE = TFT_REF_PALETTE;
constexpr std::uint32_t TFT_IMPORT_REFUSE = TFT_ACTION_NONE;
constexpr std::uint32_t TFT_IMPORT_ADD = TFT_ACTION_IMPORT;
constexpr std::uint32_t TFT_IMPORT_USE_EQUAL = TFT_ACTION_MERGE;
constexpr std::uint32_t TFT_IMPORT_USE_SAME_NUMBER = TFT_ACTION_KEEP;

class ITFTImportExportControl {
 public:
  virtual ~ITFTImportExportControl() = default;
  virtual ITFTImportExportControl* GetSelf() { return this; }
  virtual void SetMode(std::int32_t /*mode*/) {}
  // 0 the analysing pass, 1 the importing pass.
  virtual std::int32_t GetMode() { return TFT_MODE_ANALYSE; }
  // Registers an element or replaces its action; action 0 on an entry erases it. False only
  // when an existing entry's action was replaced.
  virtual bool SetElem(std::uint32_t /*kind*/, std::uint32_t /*id*/, std::uint32_t /*action*/) {
    return false;
  }
  // False when the control has no entry for the element.
  virtual bool GetElem(std::uint32_t /*kind*/, std::uint32_t /*id*/, std::uint32_t& /*action*/) {
    return false;
  }
  // What was done, with the object now standing for the element (null for none); false when
  // the element has no entry.
  virtual bool SetResult(std::uint32_t /*kind*/, std::uint32_t /*id*/, std::uint32_t /*action*/,
                         IMPObject* /*object*/) {
    return false;
  }
  virtual bool GetResult(std::uint32_t /*kind*/, std::uint32_t /*id*/, std::uint32_t& /*action*/,
                         IMPObject*& /*object*/) {
    return false;
  }
  virtual std::uint32_t CountElems(std::uint32_t /*kind*/, std::uint32_t /*action*/) { return 0; }
};

}  // namespace Mpd_ns
