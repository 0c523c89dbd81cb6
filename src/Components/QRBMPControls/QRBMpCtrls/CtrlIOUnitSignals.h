#pragma once
// TQRBEditCtrlIOUnitSignals: the signals of the unit (or port) selected in a unit browser, its
// context master: the audio channels and GPIO logics the filter word selects, one flat row
// each in seven columns ("Tag", "Original Label", "Label", "Stereo", "Info", "Source",
// "Mute"). A row is renamed (action 8), a channel switched between mono and stereo (177), an
// audio ID dropped on an output channel becomes its source (175), a logic ID on an output
// logic its source (176), a stream name a stream input's subscription (179); 178 sets mute
// logics and 180 asks the application to show a row's source.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBMPLogic/CtrlOUnitBase.h"

namespace Mpd_ns {
class IMPChannel;
class TAudioID;
}  // namespace Mpd_ns

namespace Mp_ctrls {

class TCtrlIOUnitBrowseData;

inline constexpr std::uint32_t kCtrlTypeIOUnitSignals = 0x1120061;

// The columns of the signal list, in order.
struct TIOUnitSignalColumn {
  const wchar_t* caption;
  std::int32_t width;
  std::int32_t field;
};
const std::vector<TIOUnitSignalColumn>& IOUnitSignalColumns();

class TQRBEditCtrlIOUnitSignals : public Qrbobjedit::TQRBEditCtrlOUnitBase {
 public:
  TQRBEditCtrlIOUnitSignals(Qrbobjedit::IQRBEC_Container* container,
                            Qrbobjedit::TQRBEditCtrlBaseInit* init);
  ~TQRBEditCtrlIOUnitSignals() override;

  // The frame's filter word; a changed one rebuilds unless the controller is switched off.
  void SetSignalFilter(std::uint32_t filter);
  void SetItemMask(std::uint32_t filter) { SetSignalFilter(filter); }
  std::uint32_t GetSignalFilter() const { return filter_; }

  // The signal object of a row; null for any other element.
  static Mpd_ns::IMPObject* SignalOf(Bo_ns::IQRBEditObject* element);
  // The cached text of a row's field (0..6).
  std::wstring GetFieldText(Bo_ns::IQRBEditObject* element, std::int32_t field);
  // Whether the row's field can be edited in place: the label always, the stereo cell for a
  // channel whose I/O type offers a format choice.
  bool CanEditCell(Bo_ns::IQRBEditObject* element, std::int32_t field);
  // An accepted cell edit: a rename (8) for the label, 177 for the stereo cell (0 mono, 1 stereo).
  bool ApplyCellEdit(Bo_ns::IQRBEditObject* element, std::int32_t field, const std::wstring& text);

  // ---- overrides
  std::wstring GetElementTypeName() override { return L"IOUnit Signal"; }
  bool IsActionEnabled(std::uint32_t actionID,
                       Qrbobjedit::TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  bool CanAcceptDrag(Qrbobjedit::TQRBEditCtrlDragObject* drag) override;
  bool DropOwnObjects(Qrbobjedit::TQRBEditCtrlDragObject* drag) override;
  bool DoOnAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                  bool& handled, bool& refresh) override;
  void DoOnNotifyActionState(Qrbobjedit::TQRBEditControllerBase* master,
                             Qrbobjedit::TQRBEditControllerBase* sender, std::uint32_t actionID,
                             std::uint32_t state,
                             Qrbobjedit::TQRBEditCtrlDragObject* parameters) override;
  // The rows are signals, not unit items: the unit edit controller keeps the unit's ident.
  void DoOnSelectChange() override;
  void InitOptions() override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void ClearList(Bo_ns::TObjectsList* list) override;
  void UpdateObjectsList() override;
  Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeIOUnitSignals); }

 private:
  void FillRowTexts(TCtrlIOUnitBrowseData& node);
  // The targets of 175 and 176: the selection when more than one row is selected, there is no
  // hit object or the first one is selected; else the hit objects.
  void CollectTargets(Qrbobjedit::TQRBEditCtrlDragObject* parameters, bool countSelection,
                      std::vector<Bo_ns::IQRBEditObject*>& targets);
  bool AssignAudioSource(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool AssignLogicSource(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool ChangeStereo(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool SetMuteLogics(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool SetStreamSubscription(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool ShowSource(Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void RefreshRowsOf(const std::vector<Bo_ns::IQRBEditObject*>& rows);

  std::uint32_t filter_ = 0;
  std::vector<std::unique_ptr<TCtrlIOUnitBrowseData>> retired_;
};

}  // namespace Mp_ctrls
