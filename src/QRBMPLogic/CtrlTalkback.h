#pragma once
// TEditControllerTalkback: the talkback matrix of the project's talkback system as a square
// grid, the members as the rows (sources) and the columns (destinations). Each data cell shows
// its connection state as an image and, for a connection, two small boxes, "Prio" (only where
// the destination has a red-light logic) and "List", each clicked directly. It also adds and
// removes members, sets the list entries of a row in one step and opens the audio and logic
// source pickers for a member's source and red-light logic.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/CtrlVMixers.h"

namespace Mpd_ns {
class ITalkbackMatrix;
class ITalkbackSystem;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IElementImages;

inline constexpr std::uint32_t kCtrlTypeTalkback = 0x112005A;
inline constexpr std::int32_t kTalkbackDefaultColWidth = 66;
inline constexpr std::int32_t kTalkbackFirstColWidth = 110;
inline constexpr std::int32_t kTalkbackBoxSize = 13;

// Enters the class in the controller factory's table.
bool RegisterTalkbackController();

// The init record of the talkback frame: its audio and logic source pickers with their modes.
struct TQRBEditCtrlInitTypeSingleLogicSingleAud : TQRBEditCtrlBaseInit {
  IQRBTalkSourcePicker* audioFrame = nullptr;
  std::uint32_t audioMode = 0;
  IQRBLogicSourcePicker* logicFrame = nullptr;
  std::uint32_t logicMode = 0;
};

class TEditControllerTalkback : public TEditControllerMPBOBase {
 public:
  TEditControllerTalkback(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerTalkback() override;

  std::wstring GetElementTypeName() override { return L"Talkback"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Row and column counted from 0 with the header at 0: the corner, the members' names in the
  // headers, nothing in the data cells.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  // The placeholder at index 0 only fills the header.
  bool CanShowElement(Bo_ns::IQRBEditObject* element) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  // The placeholder "Source\Dest", then the members in their order.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  // A member added or removed changes the entries too: the entries are kept for the undo before
  // the members, so that the undo puts the members back first and then their entries.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeTalkback); }

  void SetImageList(IElementImages* images) { images_ = images; }
  // The dots per inch the column widths are made for; 0 takes the grid screen's.
  void SetScreenDpi(std::int32_t dpi);
  std::int32_t GetDefaultColWidth() const;
  std::int32_t GetFirstColWidth() const;

  // A click on part 0, 1 or 2 of the cell whose code is (destination << 16) | source: one edit
  // of the matrix with its caption.
  void OnCellClick(std::int32_t code, std::int32_t part);
  void SelectAudioSource(TQRBECAction* sender);
  void SelectLogicSource(TQRBECAction* sender);

  Mpd_ns::ITalkbackMatrix* GetMatrix() const { return matrix_; }
  Mpd_ns::ITalkbackSystem* GetSystem() const { return system_; }
  std::uint32_t GetMemberLimit() const { return memberLimit_; }

 protected:
  void DoSetVisualizer(IVisualizer* visualizer, bool flag) override;

 private:
  std::uint32_t MemberCount();
  void SaveEntries(const wchar_t* edit, const wchar_t* property);
  void SaveEntriesAndMembers(const wchar_t* edit);
  bool SetRowListEntries(std::uint32_t actionID);
  bool HasRedLightLogic(std::uint32_t member);
  void ApplyColumnWidths();
  std::int32_t ScreenDpi() const;

  Mpd_ns::ITalkbackMatrix* matrix_ = nullptr;
  Mpd_ns::ITalkbackSystem* system_ = nullptr;
  std::uint32_t memberLimit_ = 0;
  IElementImages* images_ = nullptr;
  IQRBTalkSourcePicker* audioFrame_ = nullptr;
  std::uint32_t audioMode_ = 0;
  IQRBLogicSourcePicker* logicFrame_ = nullptr;
  std::uint32_t logicMode_ = 0;
  std::int32_t dpi_ = 0;
};

}  // namespace Qrbobjedit
