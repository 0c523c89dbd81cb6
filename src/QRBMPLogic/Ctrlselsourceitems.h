#pragma once
// TEditControllerSelSourceItems: the entries of the selector source list its context master
// (the source-list controller) has selected. The entries of all lists of the audio system share
// "RESOURCE.MAX_SEL_SOURCES_OVERALL". An entry is added or inserted at the selected one and its
// left source chosen at once through the audio source window; a row with a page break is twice
// as high with its texts in the lower half; audio IDs dropped on a row become its left or right
// source, and one dropped below the last row adds an entry with it.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
class IAudioID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::int32_t kSelSourceRowHeight = 18;
inline constexpr std::int32_t kSelSourceTextAboveBottom = 17;

// The entries of a source list, of the list an entry belongs to, or the entries vector itself;
// null for anything else.
Bo_ns::IBlockObject* SelSourceItemsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerSelSourceItems : public TEditControllerMPBOBase {
 public:
  TEditControllerSelSourceItems(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Tells the audio source window to let go of the controller (1141, lParam 1).
  ~TEditControllerSelSourceItems() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // The entries of the list the master has selected alone; none otherwise.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  std::wstring GetCaption() override { return std::wstring(); }
  std::wstring GetElementTypeName() override { return L"Selector List Item"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Add, then the choice of the new entry's left source.
  void OnAdd(TQRBECAction* sender);
  // One undo step "Insert Selector List Item": Add, the new entry moved to the selected one's
  // place, then the choice of its left source.
  void Insert(TQRBECAction* sender);
  // 101/102: the audio source window offers sources for "SourceLeft"/"SourceRight".
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // The source lists beside count the entries: their rows are shown again after a change.
  void DoAfterExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                            bool success, bool& refresh) override;
  // A double click: columns up to 2 choose the left source, column 3 the right one.
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override;
  // 18, doubled for an entry with a page break.
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas*, std::int32_t& height) override;
  // Columns from 1: the text 17 pixels above the cell's bottom.
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  // Sets the drag's Accept; always answered.
  bool CanAcceptDrop(TQRBEditCtrlDragObject* drag);
  // Carries a drop out; true when something changed.
  bool HandleDrop(TQRBEditCtrlDragObject* drag);
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return CanAcceptDrop(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return HandleDrop(drag); }
  // A new entry from a drop of one audio ID takes it as the source of the drop's column.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The position of the new entry, counted from 0.
  std::uint32_t GetNewElementNumber() override;
  std::uint32_t GetControllerTypeID() override;

  // The property a column writes: -1 to 2 "SourceLeft", 3 "SourceRight", others none.
  static const wchar_t* ColumnProperty(std::int32_t column);
  Mpd_ns::IAudio* GetAudioSystem() const { return audio_; }
  std::uint32_t GetMaximum() const { return maximum_; }
  // The maximum less the sources of every list of the audio system; 0 or below when full.
  std::int64_t GetCapacity();

 private:
  bool RequestSource(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  bool IsOwnDrag(TQRBEditCtrlDragObject* drag);

  Mpd_ns::IAudio* audio_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
