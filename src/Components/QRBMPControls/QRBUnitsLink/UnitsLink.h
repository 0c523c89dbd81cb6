#pragma once
// TQRBUnitEditController: the controller between the I/O units of one device and the views that
// show and edit them (the unit painter, the parts browser). It keeps the device, the selected
// unit and port and the views, answers the views' questions through its two callback
// interfaces and runs the unit edits, each in one undo step of the manager that the undo-manager
// query answers. Main thread only; no GUI.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitsEditViewIntf.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/PartsBrowseViewIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Bo_ns {
class IUndoManager;
class TObjectsList;
}

namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
class TIOUnit;
}  // namespace Mpd_ns

class IQRBAsyncExec;

namespace Unitslink_ns {

class TUECFilterCompat;

using Unitpainter_ns::TQRBUnitsEditViewCBInterf;
using Unitpainter_ns::TQRBUnitsEditViewInterf;
using Unitpainter_ns::TUnitItemIdentList;

class TQRBUnitEditController : public TQRBUnitsEditViewCBInterf,
                               public TQRBPartsBrowseViewCBInterf {
 public:
  using TNotifyEvent = std::function<void(void* sender)>;
  using TSelectEvent =
      std::function<void(void* sender, const Mpd_ns::TBUnitItemIdent& ident, bool& result)>;
  using TUndoManagerQuery = std::function<Bo_ns::IUndoManager*(void* sender)>;

  // The name stands in the action's name "actQRB%s_UnitNew".
  explicit TQRBUnitEditController(const std::wstring& name = std::wstring());
  virtual ~TQRBUnitEditController();
  TQRBUnitEditController(const TQRBUnitEditController&) = delete;
  TQRBUnitEditController& operator=(const TQRBUnitEditController&) = delete;

  const std::wstring& GetName() const { return name_; }
  Qrbobjedit::TQRBECActionList& Actions() { return actions_; }
  // The "New unit" action.
  Qrbobjedit::TQRBECAction* GetNewUnitAction() const { return newUnitAction_; }

  virtual void SetPartsBrowseView(TQRBPartsBrowseViewInterf* view);
  virtual void Shutdown();
  virtual std::int32_t DeleteUnit(Mpd_ns::IIOUnit* unit);
  virtual bool SetUnitMode(Mpd_ns::IIOUnit* unit, std::uint32_t mode, std::uint32_t mask);
  virtual std::uint32_t GetItemStatusMask() { return itemStatusMask_; }
  virtual void SetItemStatusMask(std::uint32_t mask);

  // ---- TQRBUnitsEditViewCBInterf
  void OnEditCB(Bo_ns::IQRBEditObject* edit, bool* handled) override;
  std::int32_t AcceptEditCB(Bo_ns::IQRBEditObject* edit, std::uint32_t a, std::uint32_t b,
                            std::uint32_t c) override;
  void NotifyEditCB(Bo_ns::IQRBEditObject*, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) override {}
  void OnViewSelectionChanged(TQRBUnitsEditViewInterf* view) override;
  void GetConnectableUnits(const Mpd_ns::TUnitItemIdent& ident, TUnitItemIdentList& list,
                           bool checkPort) override;
  std::uint32_t ListConnectableUnits(const Mpd_ns::TUnitItemIdent& ident,
                                     Bo_ns::TObjectsList* list, bool checkPort) override;
  void GetCompatibleUnits(std::uint32_t partType, std::uint32_t modeBits,
                          const std::wstring& resource, TUnitItemIdentList& list) override;
  bool AddView(TQRBUnitsEditViewInterf* view) override;
  void RemoveView(TQRBUnitsEditViewInterf* view) override;
  std::uint32_t GetUnitCount() override;
  Mpd_ns::IIOUnit* GetUnit(std::uint32_t index) override;
  Mpd_ns::IIOUnit* GetUnitByID(std::uint32_t id) override;
  Mpd_ns::TUnitItemIdent GetConnectedIdent(bool toParent) override;
  std::uint32_t GetSelectedItemType() override;
  bool IsUnitPortConnected(std::uint32_t port) override;
  bool IsSelectedPortConnected() override;
  Mpd_ns::IIOUnit* GetSelectedUnit() override { return selectedUnit_; }
  const Mpd_ns::TBUnitItemIdent* GetSelectedIdent() override { return &selectedIdent_; }
  std::int32_t ConnectUnit(const Mpd_ns::TUnitItemIdent& ident) override;
  std::int32_t ReConnectUnit(const Mpd_ns::TUnitItemIdent& ident) override;
  std::int32_t DisconnectUnit() override;
  std::int32_t GetLastEditResult() override { return lastEditResult_; }

  virtual bool IsTopLevelUnit(std::uint32_t unitID);
  // The painter's item selection of a unit's items: carried to a moved item, and a part
  // mounted at it. The painter that shows the selection does both; without it they change
  // nothing.
  virtual void MoveItemSelection(const Mpd_ns::TBUnitItemIdent& /*ident*/,
                                 TUnitItemIdentList& /*selection*/) {}
  virtual void MountPart(std::uint32_t /*partTypeID*/, Hwinfo_ns::IHWPartInfo* /*part*/,
                         TUnitItemIdentList& /*selection*/, const std::wstring& /*name*/) {}

  // ---- TQRBPartsBrowseViewCBInterf
  void RequestCompatibleParts(const TPartIDModeIDList& parts,
                              TPartIDModeIDList& compatible) override;
  bool AddPart(TQRBPartsBrowseViewInterf* view, std::uint32_t partType,
               std::uint32_t mode) override;
  void OnPartsBrowseViewShutdown(TQRBPartsBrowseViewInterf* view) override;
  void OnPartDragBegin(Hwinfo_ns::IHWPartInfo* part) override;
  void OnPartDragDropped(Hwinfo_ns::IHWPartInfo* part) override;
  void OnPartDragCanceled(Hwinfo_ns::IHWPartInfo* part) override;
  bool IsTopLevelPartUnit(std::uint32_t unitID) override { return IsTopLevelUnit(unitID); }
  bool DeletePartUnit(std::uint32_t unitID) override;

  virtual void HandlePartDragBegin(Hwinfo_ns::IHWPartInfo*, bool*, bool*) {}
  virtual void HandlePartDragDropped(Hwinfo_ns::IHWPartInfo*, bool*, bool*) {}
  virtual void HandlePartDragCanceled(Hwinfo_ns::IHWPartInfo*, bool*, bool*) {}
  virtual void SetDevice(Mpd_ns::IBaseDevice* device);
  virtual void SetSelectedIdent(const Mpd_ns::TBUnitItemIdent& ident, bool flag);
  // Nothing without a parts-browse view. In the background the filter task runs on its executor
  // (synchronously when it has none); for the foreground the view first shows an empty list.
  virtual void UpdateCompatibleParts(bool inBackground);
  virtual void BeforeEditCB(Bo_ns::IQRBEditObject*, bool*, bool*) {}
  virtual void HandleOnAfterEditCB(Bo_ns::IQRBEditObject* edit, bool* updateViews, bool handled);
  virtual void GetCompatibleUnitsOfPart(std::uint32_t partType, std::uint32_t modeBits,
                                        const std::wstring& resource, TUnitItemIdentList& list);
  // A synchronous run of the filter task over the parts (the parts-browse view's listed parts
  // take their place when there is a view); a background run is canceled first.
  virtual void DoListCompatibleParts(const TPartIDModeIDList& parts, TPartIDModeIDList& compatible);
  // The modes of the selected unit's part that it may be switched to; a mode that is offered but
  // cannot be chosen gets sub-value 1. Always uer_Success.
  std::int32_t FilterSwitchableModes(Bo_ns::TObjectsList* modes);
  // The compatible-parts filter "AT_UEC_FCP".
  TUECFilterCompat* GetFilterTask() const { return filterTask_.get(); }
  virtual std::int32_t DoAcceptEdit() { return uer_NotAccepted; }
  // Attaches the filter task to the controller's executor (none: the task runs synchronously).
  virtual void DoChangeAsyncManager();
  virtual void OnItemStatusMaskChanged() { UpdateCompatibleParts(false); }

  void SetAsyncExecutor(IQRBAsyncExec* executor);
  IQRBAsyncExec* GetAsyncExecutor() const { return executor_; }
  void UpdateViews();
  void NotifyBeginDeleteUnit();
  void NotifyEndDeleteUnit();
  bool FindConnectedUnit(Mpd_ns::IIOUnit* unit, std::uint32_t port, bool toParent,
                         std::uint32_t& outPort, Mpd_ns::IIOUnit*& outUnit);
  bool FindAutoConnectUnit(Mpd_ns::IIOUnit* unit, std::uint32_t interfaceID,
                           std::uint32_t& outPort, Mpd_ns::IIOUnit*& outUnit);
  // True when the unit's model object is in the device's unit list.
  bool IsDeviceUnit(Mpd_ns::IIOUnit* unit);

  // The two checks that several kinds share.
  static std::int32_t UEC_AreUnitsConnected(Mpd_ns::IBaseDevice* device,
                                            const Mpd_ns::TUnitItemIdent& first,
                                            const Mpd_ns::TUnitItemIdent& second);
  static std::int32_t UEC_CheckPortConnected(Mpd_ns::IBaseDevice* device,
                                             const Mpd_ns::TUnitItemIdent& ident);
  // True when the part needs no connection, or a top-level unit of the device can take it.
  bool IsPartAddable(Hwinfo_ns::IHWPartInfo* part);

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::int32_t GetLastEditKind() const { return lastEditKind_; }
  const std::vector<TQRBUnitsEditViewInterf*>& GetViews() const { return views_; }
  TQRBPartsBrowseViewInterf* GetPartsBrowseView() const { return partsBrowseView_; }

  TNotifyEvent OnEditStop;
  TNotifyEvent OnEditBegin;
  TSelectEvent OnSelect;
  TNotifyEvent OnViewUpdate;
  TUndoManagerQuery OnGetUndoManager;

 protected:
  // The undo step of one edit: opened on the manager the query answers, closed with the
  // caption when the edit ends.
  class TEditStep {
   public:
    TEditStep(TQRBUnitEditController& owner, const wchar_t* caption);
    ~TEditStep();
    TEditStep(const TEditStep&) = delete;
    TEditStep& operator=(const TEditStep&) = delete;
    void SetCaption(const wchar_t* caption) { caption_ = caption; }

   private:
    TQRBUnitEditController& owner_;
    Bo_ns::IUndoManager* manager_;
    const wchar_t* caption_;
    bool filterStopped_ = false;
  };

  void RunKind(TQRBUnitDragCtrlObj& edit);
  void RunAddConnectPart(TQRBUnitDragCtrlObj& edit);
  void RunConnectUnit(TQRBUnitDragCtrlObj& edit);
  void RunReConnectUnit(TQRBUnitDragCtrlObj& edit);
  void RunSwapUnits(TQRBUnitDragCtrlObj& edit);
  std::int32_t ConnectSelectedTo(const Mpd_ns::TUnitItemIdent& ident, bool checkPort);
  // The first top-level unit of the device, in the device's order, that can take the part.
  // The first top-level unit that takes the part type, never the unit given as excepted.
  Mpd_ns::IIOUnit* FindFreeTopLevelUnit(std::uint32_t partType, Mpd_ns::IIOUnit* except = nullptr);
  void Record(std::int32_t kind, std::int32_t result);

  std::wstring name_;
  std::vector<TQRBUnitsEditViewInterf*> views_;
  Mpd_ns::TBUnitItemIdent selectedIdent_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  TQRBPartsBrowseViewInterf* partsBrowseView_ = nullptr;
  Qrbobjedit::TQRBECActionList actions_;
  Qrbobjedit::TQRBECAction* newUnitAction_ = nullptr;
  IQRBAsyncExec* executor_ = nullptr;
  std::unique_ptr<IQRBAsyncService> executorLender_;
  Mpd_ns::IIOUnit* selectedUnit_ = nullptr;
  std::int32_t lastEditKind_ = uet_Unkown;
  std::int32_t lastEditResult_ = uer_UnknownResult;
  std::uint32_t itemStatusMask_ = 0;
  TQRBAsyncTaskPtr<TUECFilterCompat> filterTask_;
};

// The "BMP_UECACTS" strip: six images of 20 x 20 pixels in a 60 x 40 bitmap.
inline constexpr const wchar_t* kUECActionImages = L"BMP_UECACTS";

}  // namespace Unitslink_ns
