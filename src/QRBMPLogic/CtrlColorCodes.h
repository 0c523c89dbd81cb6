#pragma once
// TEditControllerColorCodes: the project's colour codes as rows of a grid with one column per
// colour scheme, each cell showing that scheme's colour of the code. It adds codes (in every
// scheme at once) and removes those above the built-in ones; the scheme chosen in the palettes
// controller decides which scheme's code the editors below the grid show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IColorPalette;
class IColorPalettes;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeColorCodes = 0x1120074;
// The palettes controller (kCtrlTypePalettes) is the one whose adds and deletes of schemes
// rebuild the grid.
// Colour codes up to this ID are built in and cannot be removed.
inline constexpr std::uint32_t kLastFixedColorCode = 36;
inline constexpr std::uint32_t kNewColorCodeValue = 0xFF000000u;
inline constexpr std::int32_t kPendingSchemeNone = 0x7FFFFFFA;

// One grid column: caption, width in pixels, column options.
struct TVSTHeaderInfo {
  enum : std::uint32_t { coVisible = 0x1, coEnabled = 0x2, coAllowFocus = 0x4, coResizable = 0x8 };
  std::wstring caption;
  std::int32_t width = 0;
  std::uint32_t options = 0;
};

class TEditControllerColorCodes : public TEditControllerMPBOBase {
 public:
  TEditControllerColorCodes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerColorCodes() override;

  // The active project's colour palettes.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"Color Type Configuration"; }
  std::wstring GetElementTypeName() override { return L"Color Code"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // Column 0 the code's ID, 1 its name; the canvas draws them with the colours of the schemes.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  // Only the codes of the scheme with ID 0 make rows.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  bool CanShowElement(Bo_ns::IQRBEditObject* element) override;
  bool IsSelected(Bo_ns::IQRBEditObject* element) override;
  void DoCreateActions() override;
  // The row's code of the current scheme takes the row's place.
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void DoAfterContextChanged(TQRBEditControllerBase* remote) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeColorCodes); }

  // Chooses the scheme whose codes the selection shows; true when it changed.
  bool SetCurrentScheme(std::int32_t index);
  std::int32_t GetCurrentScheme() const { return current_; }
  std::int32_t GetPendingScheme() const { return pending_; }
  Mpd_ns::IColorPalettes* GetPalettes() const { return palettes_; }
  std::uint32_t SchemeCount() const;
  // The header of the last grid set-up: "#", "Name", then one column per scheme captioned by
  // its name and as wide as the name + 20.
  const std::vector<TVSTHeaderInfo>& GetHeader() const { return header_; }
  // The grid's text width of a caption (the GUI measures in the grid's font); without it a
  // caption counts 7 pixels a character.
  std::function<std::int32_t(const std::wstring&)> OnTextWidth;
  // Applies a new header to the grid.
  std::function<void(const std::vector<TVSTHeaderInfo>&)> OnApplyHeader;

 private:
  Mpd_ns::IColorPalette* SchemeAt(std::uint32_t index) const;
  void SetUpGrid();
  std::uint32_t FirstSchemeCodeCount() const;

  Mpd_ns::IColorPalettes* palettes_ = nullptr;
  Mpd_ns::IColorPalette* first_ = nullptr;
  bool canAdd_ = false;
  std::int32_t current_ = 0;
  std::int32_t pending_ = 0;
  std::vector<TVSTHeaderInfo> header_;
};

}  // namespace Qrbobjedit
