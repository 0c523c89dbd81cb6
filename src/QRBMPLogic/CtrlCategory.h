#pragma once
// TEditControllerCategory: the project's categories, listed by ID and label. It adds, removes,
// cuts, copies and pastes them as undoable actions within the hardware database's
// "MAX_CATEGORIES", and never pastes categories back into the list they were cut from.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeCategory = 0x112007E;

// Enters the class in the controller factory's table.
bool RegisterCategoryController();

class TEditControllerCategory : public TEditControllerMPBOBase {
 public:
  TEditControllerCategory(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerCategory() override;

  // The categories of the active project's global data.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Category"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the category's ID, column 1 its label.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only categories.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Takes the category vector and reads the limit anew.
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeCategory); }

  Bo_ns::IBOBaseVector* GetCategoryVector() const { return categories_; }
  std::uint32_t GetLimit() const { return limit_; }

 private:
  std::uint32_t CategoryCount() const;

  Bo_ns::IBOBaseVector* categories_ = nullptr;
  std::uint32_t limit_ = 0;
};

}  // namespace Qrbobjedit
