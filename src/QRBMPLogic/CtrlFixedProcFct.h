#pragma once
// TEditControllerFixedProcFct: the DSP functions of one fixed processing, the one selected in its
// master list. It inserts functions of the pending cost-table entry (the choice in the list of
// available functions), removes and reorders them and starts the configuration of one. Whether a
// function type may join the chain at all (CanAddFunction) weighs the types the device allows,
// the chain's and the device's limits, the type's own limits and the exclusions of the chain.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Dspfunctions_ns {
class TDSPFunction;
}

namespace Mpd_ns {
class IBaseDevice;
class IFixedProc;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterFixedProcFctController();

// Whether the functions of the fixed processings, added to the device's own, keep every type
// within the type's "MaxPerDevice" (0: no limit), counted as CanAddFunction counts them.
bool FixedProcFctsFitDevice(Mpd_ns::IBaseDevice* device, const std::vector<Mpd_ns::IFixedProc*>& added);

inline constexpr std::uint32_t kCtrlTypeFixedProcFct = 0x112002E;

class TEditControllerFixedProcFct : public TEditControllerMPBOBase {
 public:
  TEditControllerFixedProcFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFixedProcFct() override;

  // The selected fixed processing of the master gives its function vector.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  std::wstring GetElementTypeName() override { return L"Fixed Proc. Function"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the "Type" text, column 1 the entry's ticks.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  // A double click (and Configure) on a row runs action 101 for that row's function.
  void DoElementDblClick(std::int32_t row, std::int32_t column);
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    DoElementDblClick(flatIndex, column);
  }
  // Own rows reorder; an entry of the available list is inserted at the drop row.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The functions are numbered by their place: a move renumbers them.
  void SortByOptions() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFixedProcFct); }

  // A new function of the pending entry before the selected one (appended without a selection),
  // in one undo step "Insert Fixed Proc. Function".
  virtual bool InsertPendingFunction();

  void SetPendingFunction(const Dspfunctions_ns::TDSPFunction* entry) { pending_ = entry; }
  const Dspfunctions_ns::TDSPFunction* GetPendingFunction() const { return pending_; }
  // The function that Insert adds, as the list of available functions hands it over.
  void SetInsertFunction(const Dspfunctions_ns::TDSPFunction* entry) { SetPendingFunction(entry); }
  // Whether the function may join the chain (the available list's check of a row).
  bool CheckInsert(const Dspfunctions_ns::TDSPFunction* entry) { return CanAddFunction(entry); }
  void CanAddFunction(const Dspfunctions_ns::TDSPFunction* entry, bool& allowed);
  bool CanAddFunction(const Dspfunctions_ns::TDSPFunction* entry) {
    bool allowed = true;
    CanAddFunction(entry, allowed);
    return allowed;
  }

  Mpd_ns::IFixedProc* GetFixedProc() const { return fixedProc_; }
  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::int32_t GetMaxFunctions() const { return maxFunctions_; }
  std::int32_t GetDSPMask() const { return dspMask_; }
  const Bo_ns::TObjectsList& GetAllowedList() const { return *allowed_; }

 private:
  const Dspfunctions_ns::TDSPFunction* EntryOf(Bo_ns::IQRBEditObject* element);
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);
  bool BelowLimit() const;
  // Add, the "Type" write and the move to the position (-1: none) in one undo step.
  bool InsertFunction(const Dspfunctions_ns::TDSPFunction* entry, std::int32_t position);

  Mpd_ns::IFixedProc* fixedProc_ = nullptr;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::int32_t maxFunctions_ = 0;
  std::int32_t dspMask_ = 0;
  const Dspfunctions_ns::TDSPFunction* pending_ = nullptr;
  std::unique_ptr<Bo_ns::TObjectsList> allowed_;
};

}  // namespace Qrbobjedit
