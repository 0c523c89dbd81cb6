#pragma once
// TEditControllerFiles: the resource files of the project's file manager (pictures and fonts of
// the TFT views) in a grid of ID and label, and the project's user font. Files are added from
// disk through its actions or by a drop of local files, removed, given new content and exported;
// the user font is stored and cleared. Every change is one undo step of the file manager. The
// limits of 70 files and 70 MiB hold for every way in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/EditControllerOLEDragDrop.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IMPFileManager;
class TMPFileManager;
class TMPFileRessourceInfo;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeFiles = 0x112007D;
// The resource ID of the user font; the grid lists only files below it.
inline constexpr std::uint32_t kUserFontFileID = 1000;
inline constexpr std::uint32_t kFilesSizeLimit = 73400320;
inline constexpr std::uint32_t kFilesCountLimit = 70;
// The application messages that run "Select ..." (user font) and "Clear" (WM_USER+309, +316).
inline constexpr std::uint32_t kFilesMsgSelectFont = 0x400 + 309;
inline constexpr std::uint32_t kFilesMsgClearFont = 0x400 + 316;

// The text key of a resource check's result code; "(unknown)" for any other code.
std::wstring FilesReasonText(std::int32_t code);
// Reads the local files of dropped data (its file URLs); the GUI side installs it, as the
// controllers know no drag data of their own. Without one nothing dropped carries files.
using TDropFileNameReader = std::vector<std::wstring> (*)(const QMimeData* data);
void SetDropFileNameReader(TDropFileNameReader reader);
// The local files of dropped data; empty when it carries none.
std::vector<std::wstring> FilesOfDropData(const QMimeData* data);

class TEditControllerFiles : public TEditControllerMPBOBase, public IEditControllerOLEDragDrop {
 public:
  TEditControllerFiles(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFiles() override;

  // The active project's file manager.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Files"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // Column 0 the file's ID, column 1 its label.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  Bo_ns::IBlockObject* GetElementObject(Bo_ns::IQRBEditObject* element, std::uint32_t actionID) override;
  // A row's file, found by its ID.
  Bo_ns::IBlockObject* ResolveListObject(const Bo_ns::TListObject* entry) override;
  // A row stands for its file: the editors of the selection edit the file's properties.
  Bo_ns::IBlockObject* GetBO(const Bo_ns::TListObject* entry) override;
  Mpd_ns::TMPFileRessourceInfo* ItemOfElement(Bo_ns::IQRBEditObject* element);
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // Keeps the context as file manager and reads the used size.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // Action 1: the parameters' source captions are the files to add.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  // The files below the user font's ID.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  // Every undo step saves the whole file manager: items and bytes go back together.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  // The steps of the file dialogs' actions read as what they did, not as an action number.
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFiles); }

  // IEditControllerOLEDragDrop: drops of local files onto the grid.
  std::int32_t DragEnter(const QMimeData*, std::uint32_t, std::int32_t, std::int32_t, std::uint32_t&) override {
    return 0;
  }
  std::int32_t CanDrop(const QMimeData* data, std::uint32_t shiftState, std::int32_t x, std::int32_t y,
                       std::uint32_t& effect) override;
  std::int32_t Drop(const QMimeData* data, std::uint32_t shiftState, std::int32_t x, std::int32_t y,
                    std::uint32_t& effect) override;
  std::int32_t DragLeave() override { return 0; }
  std::uintptr_t GetDropWindow() override { return GetWindowHandle(); }

  // The check of files to add: each accepted by the file manager and all of them within the
  // limits together with the files there; the message 0xA0020066 names the reason when asked.
  bool CheckFiles(const std::vector<std::wstring>& files, bool showMessage);
  // The reason code of the last check (1 accepted).
  std::int32_t GetLastCheckResult() const { return lastCheck_; }
  void RefreshUsedSize();
  std::uint32_t GetUsedSize() const { return usedSize_; }
  Mpd_ns::IMPFileManager* GetFileManager() const { return files_; }
  // A stored font must pass this test of its bytes as well (the GUI installs one that loads the
  // font); without one any TrueType or OpenType file passes.
  std::function<bool(const std::vector<std::uint8_t>& bytes)> OnCheckFont;

 private:
  Mpd_ns::TMPFileManager* Manager() const;
  // The check from a used size and a number of files.
  bool CheckFilesFrom(const std::vector<std::wstring>& files, bool showMessage, std::uint64_t size,
                      std::uint32_t count);
  std::uint32_t FileCount() const;
  bool StoreUserFont(TQRBEditCtrlDragObject* parameters);
  bool ClearUserFont();
  bool ChangeFile(TQRBEditCtrlDragObject* parameters);
  bool ExportFile(TQRBEditCtrlDragObject* parameters);

  Mpd_ns::IMPFileManager* files_ = nullptr;
  std::uint32_t usedSize_ = 0;
  std::int32_t lastCheck_ = 1;
};

}  // namespace Qrbobjedit
