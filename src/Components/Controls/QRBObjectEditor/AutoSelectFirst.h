#pragma once
// TAutoSelectFirst: what a controller selects when it has nothing selected after a context
// change, an add or a delete: the selection of the context when it was last left, the first
// element that can be shown, or the neighbour of a deleted element.
#include <cstdint>
#include <map>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"

namespace Qrbobjedit {

// Saved selections, keyed by the CRC-32 of a context's UID.
struct TAutoSelectFirstData {
  std::map<std::uint32_t, TECIndexSet> selections;
};

class TAutoSelectFirst : public IAutoSelectBase {
 public:
  TAutoSelectFirst();
  ~TAutoSelectFirst() override;

  void PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                     std::uint32_t& actionID) override;
  std::int32_t FindSelectable(TQRBEditControllerBase* controller, std::int32_t start,
                              std::int32_t& lower, std::int32_t& upper, std::int32_t& step) override;
  void SaveSelectionInfos(TQRBEditControllerBase* controller) override;
  bool LoadSelectionInfos(TQRBEditControllerBase* controller, TECIndexSet& indices) override;
  void ClearSelectionInfos() override;
  bool LoadSelectionInfosByUID(Bo_ns::IUID* uid, TECIndexSet& indices) override;

  std::size_t CountSavedSelections() const { return data_->selections.size(); }

 private:
  std::unique_ptr<TAutoSelectFirstData> data_;
};

}  // namespace Qrbobjedit
