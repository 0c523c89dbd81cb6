#pragma once
// TEditControllerFontTypes: the font types of the TFT displays (the project's global fonts),
// listed by ID and caption. It adds them within the hardware database's "$MAX_FONT_TYPES",
// removes and cuts only those that are not fixed, and copies and pastes font types.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeFontTypes = 0x1120073;

class TEditControllerFontTypes : public TEditControllerMPBOBase {
 public:
  TEditControllerFontTypes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFontTypes() override;

  // The font types of the active project's global data.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"Font Type Configuration"; }
  std::wstring GetElementTypeName() override { return L"Font Type"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the font type's ID, column 1 its caption.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only font types.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  void DoAfterContextChanged(TQRBEditControllerBase* remote) override;
  // Takes the font vector and reads the maximum anew.
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFontTypes); }

  Bo_ns::IBOBaseVector* GetFontVector() const { return fonts_; }
  std::int32_t GetMaximum() const { return maximum_; }

 private:
  // Whether the first selected font type may go: its "Fixed" is 0.
  bool FirstSelectedRemovable();

  Bo_ns::IBOBaseVector* fonts_ = nullptr;
  std::int32_t maximum_ = -1;
};

}  // namespace Qrbobjedit
