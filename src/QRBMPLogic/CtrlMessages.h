#pragma once
// TEditControllerMessages: the project's findings as a two-column grid, the validation results
// stored in the project with an archive tick each, then the current hardware-fitting results of
// every device (no tick). "Move to Archive" writes the ticked findings into the project diary
// and takes them out of the project, as one undo step with the diary entries.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IQRBResultInfo;
}

namespace Mpd_ns {
class IMPProject;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeMessages = 0x1120072;
inline constexpr std::uint32_t kMessagesActionMoveToArchive = 100;
// Application messages the list follows: project change control (1 begins, 3 ends), the data
// fixed notice and the application notice record.
inline constexpr std::uint32_t kMessagesMsgProjectChange = 0x400 + 303;
inline constexpr std::uint32_t kMessagesMsgDataFixed = 0x400 + 53;
inline constexpr std::uint32_t kMessagesMsgAppNotice = 0x400 + 400;

bool RegisterMessagesController();

class TEditControllerMessages : public TEditControllerMPBOBase {
 public:
  TEditControllerMessages(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMessages() override;

  std::wstring GetElementTypeName() override { return L"Messages"; }
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                       std::int32_t& height) override;
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  bool IsElementEnabled(Bo_ns::IQRBEditObject*) override { return true; }
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeMessages); }
  // A double click on a row: the project tree shows the message's object.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;

  // Ticks (state 2) or clears every selected stored message.
  void SetCheckState(std::int32_t state);
  // The project's stored messages, or with marked the ticked ones.
  std::uint32_t GetMessageCount(bool marked);
  // Ticks or clears every stored message; whether the ticked count changed.
  bool MarkAllForArchive(bool flag);
  bool MoveToArchive(TQRBEditCtrlDragObject* parameters);
  // Severity, time, device, object, property and message, as the grid shows them.
  static std::wstring FormatMessageText(Bo_ns::IQRBResultInfo* info);
  // The height of the style's check indicator, the least line height.
  void SetIndicatorHeight(std::int32_t height) { indicatorHeight_ = height; }

 protected:
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  void DoVisualizerMessage(Platform::WParam wParam) override;

 private:
  Mpd_ns::IMPProject* Project();
  std::int32_t LineHeight(IElementCanvas* canvas);
  void Dispatch(std::uint32_t message, bool on);

  std::int32_t markedCount_ = 0;
  std::int32_t indicatorHeight_ = 13;
  bool noticesRegistered_ = false;
};

}  // namespace Qrbobjedit
