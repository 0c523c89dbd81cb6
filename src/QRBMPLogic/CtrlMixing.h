#pragma once
// TEditControllerMixing: the buses of one virtual mixer (its PGM, AUX and PFL sum buses, then its
// clean feeds), added by type within the device's bus limits, removed, cut, copied, pasted,
// sorted and dragged; a column shows the property the user picked on the bus editors.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeMixing = 0x1120023;
// The add actions: 100 PGM, 101 PFL, 102 AUX, 103 clean feed.
inline constexpr std::uint32_t kActionAddPGMBus = 100;
inline constexpr std::uint32_t kActionAddPFLBus = 101;
inline constexpr std::uint32_t kActionAddAUXBus = 102;
inline constexpr std::uint32_t kActionAddCleanFeed = 103;

// Enters the class in the controller factory's table.
bool RegisterMixingController();

// The mixer's sum buses as the container that moves and sorts them.
class TMixingBusContainer;

class TEditControllerMixing : public TEditControllerMPBOBase {
 public:
  TEditControllerMixing(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMixing() override;

  std::wstring GetElementTypeName() override { return L"Bus"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the position, 1 the bus type, 2 the description, 3 the picked property.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Sum buses and clean feeds only.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // The mixer's sum buses: a sort leaves the clean feeds last.
  Bo_ns::IBBaseContainer* GetSortableContainer(std::int32_t level) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // The mixer and its limits, recounted.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A virtual mixer only.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  // The mixer deletes the bus (with its own undo record).
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // Recounted, then the mixer's sum buses and clean feeds.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  // The mixer's own records make the undo steps of adds and deletes.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeMixing); }

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  std::int32_t GetBusCount() const { return busCount_; }
  std::int32_t GetBusObjectCount() const { return busObjectCount_; }
  std::int32_t GetPFLCount() const { return pflCount_; }
  bool IsCleanFeedPossible() const { return cleanFeedPossible_; }
  std::int32_t GetMaxBuses() const { return maxBuses_; }
  std::int32_t GetMaxPFLBuses() const { return maxPFLBuses_; }
  std::int32_t GetMaxBusObjects() const { return maxBusObjects_; }

 private:
  void Recount();
  bool CanDrag(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);

  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  std::int32_t maxBuses_ = 0;
  std::int32_t maxCleanFeeds_ = 0;
  std::int32_t maxPFLBuses_ = 0;
  std::int32_t cleanFeedProviderIDs_ = 0;
  std::int32_t maxBusObjects_ = 0;
  std::int32_t busCount_ = 0;
  std::int32_t busObjectCount_ = 0;
  std::int32_t pflCount_ = 0;
  bool cleanFeedPossible_ = false;
  std::unique_ptr<TMixingBusContainer> busContainer_;
};

}  // namespace Qrbobjedit
