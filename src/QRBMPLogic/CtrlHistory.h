#pragma once
// TEditControllerHistoryEdit: the project diary as a grid, newest entry first, each row the
// entry's time stamp, user and text over several lines. It adds entries (empty or made from the
// pending user note), sets and reverts the note as undo steps and copies entries as text.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IMPHistory;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeHistory = 0x1120055;
inline constexpr std::uint32_t kHistoryActionFromNote = 100;
// Controller option: only the five newest visible entries.
inline constexpr unsigned kHistoryOptionCompact = 8;

bool RegisterHistoryController();

class TEditControllerHistoryEdit : public TEditControllerMPBOBase {
 public:
  TEditControllerHistoryEdit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerHistoryEdit() override;

  std::wstring GetElementTypeName() override { return L"History"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas,
                       std::int32_t& height) override;
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  void DoCreateActions() override;
  Bo_ns::IBlockObject* GetElementObject(Bo_ns::IQRBEditObject* element, std::uint32_t actionID) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeHistory); }

  void SetShowHiddenLevel(std::uint8_t level);
  std::uint8_t GetShowHiddenLevel() const { return showHidden_; }
  // Developers see the hidden entries too; the list is rebuilt when the view changes.
  void SetDeveloperView(bool on);
  bool GetDeveloperView() const { return developerView_; }
  std::wstring GetUserNote();
  // One undo step "Set User Note Text"; whether the note changed.
  bool SetUserNote(const std::wstring& text);
  void LoadSavedNote();
  bool IsNoteModified();
  bool HasNote();
  // Back to the note as last loaded, one undo step "Revert History Text".
  void RevertNote();
  bool NewMessage();
  bool AddMessageFromNote();
  // The selected visible entries as text blocks; also put on the clipboard when one is set.
  std::wstring CopyToClipboardText();

  Mpd_ns::IMPHistory* GetHistory() const { return history_; }

 private:
  bool WriteNote(const std::wstring& text, const wchar_t* caption);

  // The hidden level shown: the set level, at least 1 in the developer view.
  std::uint8_t ShownHiddenLevel() const { return developerView_ && showHidden_ < 1 ? 1 : showHidden_; }

  std::uint8_t showHidden_ = 0;
  bool developerView_ = false;
  std::wstring savedNote_;
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IMPHistory* history_ = nullptr;
};

// Where copied history text goes; the GUI puts it on the system clipboard.
using THistoryClipboardSink = void (*)(const std::wstring& text);
THistoryClipboardSink SetHistoryClipboardSink(THistoryClipboardSink sink);

}  // namespace Qrbobjedit
