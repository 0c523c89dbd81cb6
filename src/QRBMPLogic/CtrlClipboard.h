#pragma once
// TEditControllerClipboardMPData: the project's ID clipboard as one list, its logic IDs, then
// its audio IDs, then its pot IDs. It takes IDs and objects that carry them when they are
// dropped on it, never one twice, and removes single entries or all as undo steps.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IBlockValue;
class IBVBaseVector;
class IQRBClass;
class TQRBEditObjectDummy;
}  // namespace Bo_ns

namespace Mpd_ns {
class TClipboard;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeClipboardMPData = 0x1120079;
inline constexpr std::uint32_t kClipboardActionClear = 100;
// The project's clipboard-changed notice.
inline constexpr std::uint32_t kClipboardMsgChanged = 0x400 + 52;

bool RegisterClipboardMPDataController();

class TEditControllerClipboardMPData : public TEditControllerMPBOBase {
 public:
  TEditControllerClipboardMPData(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerClipboardMPData() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Clipboard MPData"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override;
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  // The clipboard, whose three lists the removals change.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeClipboardMPData); }

  // The drop of the source objects of parameters; rebuilds the list when IDs came.
  bool DoDropObject(TQRBEditCtrlDragObject* parameters);
  // Whether the object is an ID or carries IDs the clipboard can take.
  bool CheckDragAccept(TQRBEditCtrlDragObject* parameters);
  // One object's IDs into the clipboard, none twice; the number of IDs added.
  std::uint32_t AddToClipboard(Bo_ns::IQRBEditObject* object);
  // The ID a row or a dropped object stands for (a logic, audio or pot ID), or null.
  Bo_ns::IBlockValue* IDOf(Bo_ns::IQRBEditObject* element);
  // The object that provides the first selected entry's signal, or null.
  Bo_ns::IBlockObject* SelectedSource();
  Mpd_ns::TClipboard* GetClipboard() const { return clipboard_; }

 protected:
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;

 private:
  bool RemoveIDs(TQRBEditCtrlDragObject* parameters);
  bool ClearAll();
  std::uint32_t IDCount() const;

  // One row object per ID kind and value for the controller's life: a selection kept over a
  // rebuild never points at a freed row.
  std::map<std::uint64_t, std::unique_ptr<Bo_ns::TQRBEditObjectDummy>> rows_;
  Mpd_ns::TClipboard* clipboard_ = nullptr;
  Bo_ns::IBVBaseVector* logicIDs_ = nullptr;
  Bo_ns::IBVBaseVector* audioIDs_ = nullptr;
  Bo_ns::IBVBaseVector* potIDs_ = nullptr;
};

}  // namespace Qrbobjedit
