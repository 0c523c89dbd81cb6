/*
 * Lists the resource files of the active project and adds, replaces, exports and removes them
 * within a size and a count limit. Rows carry a file ID, and ItemOfElement looks the file up by it
 * at each use. The add command (action 100) and dropped files both end in action 1, whose
 * DoAddElement checks the whole set before it adds a file. The limits are tested against
 * usedSize_, a stored total that RefreshUsedSize must renew after a change. The user font lives in
 * the same file store under a reserved ID and is kept out of the list.
 */
#include "QRBMPLogic/CtrlFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Streams.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockStream.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPFileTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kFilesLogWarning = 0x20003;
constexpr std::uint32_t kFilesMsgOperationFailed = 0xA0020066;
constexpr const wchar_t* kUserFontLabel = L"User Font File";

// Gives null for a null object and for an object of another type, so lookups can be passed in
// without a test of their own.
Mpd_ns::TMPFileRessourceInfo* FilesItemOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(object) : nullptr;
}

// A row stands for its file by the file's ID, so that it outlives an undo that rebuilds items.
std::int32_t FilesRowID(Bo_ns::IQRBEditObject* element) {
  // An element that is not one of this list's rows gives -1, which ItemOfElement rejects before it
  // looks for a file.
  auto* row = element ? dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(element) : nullptr;
  return row ? row->GetValue() : -1;
}

// The file names travel as the captions of the source objects. Null parameters give an empty list,
// the same as no sources.
std::vector<std::wstring> FilesSourceNames(TQRBEditCtrlDragObject* parameters) {
  std::vector<std::wstring> names;
  if (!parameters) return names;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i) names.emplace_back(sources.GetItem(i).GetCaption());
  return names;
}

// Judges by the content, not by the file name. The stream is set back to 0 after writing, because
// the type is read from its start.
bool FilesIsFont(const std::vector<std::uint8_t>& bytes) {
  Bo_ns::TQRBMemoryStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), bytes.size());
  stream.SetPosition(0);
  return Mpd_ns::IsFontFileType(Mpd_ns::GetStreamFileType(stream));
}

}  // namespace

std::wstring FilesReasonText(std::int32_t code) { return Mpd_ns::GetRessourceCheckKey(code); }

namespace {
TDropFileNameReader dropFileNameReader = nullptr;
}  // namespace

// The reader is one pointer shared by the whole process. Until it is set, FilesOfDropData returns
// no names, and CanDrop and Drop then take nothing.
void SetDropFileNameReader(TDropFileNameReader reader) { dropFileNameReader = reader; }

std::vector<std::wstring> FilesOfDropData(const QMimeData* data) {
  return data && dropFileNameReader ? dropFileNameReader(data) : std::vector<std::wstring>();
}

TEditControllerFiles::TEditControllerFiles(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  SupportedActionsRef() |= TECActionIDs{1, 7, 50, 52, 58, 100, 101, 103, 104};
  // The rows are the list's own: the selection keeps copies that outlive a new list.
  OptionsRef().Include(eco_OwnedObjects);
  // The undo set is the supported set with 101 to 104 added. GetUndoObject gives out an object
  // just for actions in this set.
  TECActionIDs undo = GetSupportedActions();
  for (std::uint32_t id : {101u, 102u, 103u, 104u}) undo.Include(id);
  SetUndoActions(undo);
  // Asks the application to send the two font messages to this window; DoHandleECMsg turns them
  // into actions 101 and 103. Without an application or a window handle nothing is registered.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    if (const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle())) {
      app->SetMessageDispatching(kFilesMsgSelectFont, window, true, false);
      app->SetMessageDispatching(kFilesMsgClearFont, window, true, false);
    }
}

// Takes back the two registrations of the constructor, so that no font message is sent to a window
// whose controller is gone.
TEditControllerFiles::~TEditControllerFiles() {
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    if (const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle())) {
      app->SetMessageDispatching(kFilesMsgSelectFont, window, false, false);
      app->SetMessageDispatching(kFilesMsgClearFont, window, false, false);
    }
}

// Walks from the application to the file manager of the active project, and a missing link on the
// way gives null. The result is true just when this is a context other than the present one, so an
// unchanged project causes no switch.
bool TEditControllerFiles::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::IMPProject* project = app ? app->GetActiveProject() : nullptr;
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Mpd_ns::IMPFileManager* files = extra ? extra->GetFileManager() : nullptr;
  out = files ? files->AsMPO()->AsBO() : nullptr;
  return out != nullptr && out != GetContext();
}

// files_ holds the interface, but the file store, the container and the font description are
// reached through the concrete class. Callers must expect null.
Mpd_ns::TMPFileManager* TEditControllerFiles::Manager() const {
  return files_ ? dynamic_cast<Mpd_ns::TMPFileManager*>(files_) : nullptr;
}

std::uint32_t TEditControllerFiles::FileCount() const {
  Mpd_ns::TMPFileManager* manager = Manager();
  return manager ? manager->GetFileCount() : 0;
}

// The total is stored so that IsActionEnabled need not ask for it at each call. It is 0 without a
// file manager.
void TEditControllerFiles::RefreshUsedSize() { usedSize_ = files_ ? files_->GetContentSize() : 0; }

bool TEditControllerFiles::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // Adding is offered while both totals are below their limits; a total equal to its limit
    // already turns it off. Whether a given set of files fits is decided later in CheckFilesFrom.
    case 1:
    case 100: enabled = files_ && usedSize_ < kFilesSizeLimit && FileCount() < kFilesCountLimit; break;
    case 101:
    case 103: enabled = files_ != nullptr; break;
    case 7:
    case 102:
    case 104: enabled = GetSelectedCount() > 0; break;
    case 50:
    case 52:
    case 53:
    case 58: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The callback gets the result worked out so far and has the last word. Actions left to the base
  // return earlier and do not pass through here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

void TEditControllerFiles::DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                                 std::uint32_t actionID, std::uint32_t state,
                                                 TQRBEditCtrlDragObject* parameters) {
  // Of the file actions, 100 is left out of the refresh because it runs action 1, which has its
  // own done state, and 104 because an export changes no stored file.
  if (sender == this) {
    // The used size follows every change of the files, so the limits hold at once after it.
    if (state == eatActionDone && (actionID == 1 || actionID == 7 || (actionID >= 101 && actionID <= 103)))
      RefreshUsedSize();
    // ChangeFile takes the file to replace from the hit objects, so they are filled from the
    // selection when the action is entered. Old hits are cleared first, since ChangeFile accepts
    // exactly one.
    if (actionID == 102 && state == eatActionEnter && parameters) {
      parameters->ClearHitObjects();
      Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
      for (std::uint32_t i = 0; i < selection.Count(); ++i)
        if (Bo_ns::IQRBEditObject* element = selection.GetItem(i).TryGetEditObject())
          parameters->AddHitObject(element, static_cast<std::int64_t>(i));
    }
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// ID and label are read from the file itself at each call. A row whose file is gone shows empty
// text.
std::wstring TEditControllerFiles::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Mpd_ns::TMPFileRessourceInfo* item = ItemOfElement(element);
  if (!item) return std::wstring();
  switch (column) {
    case 0: return std::to_wstring(item->GetID());
    case 1: return item->GetLabel();
    default: return std::wstring();
  }
}

void TEditControllerFiles::DoCreateActions() {
  // The commands from 100 on share this handler, which leads to OnActionExecute, while add and
  // remove use handlers of their own.
  auto run = [this](TQRBECAction* sender) { OnActionExecute(sender); };
  AddAction(1, L"ECA_ADD", L"Add", [this](TQRBECAction* sender) { OnAdd(sender); }, L"", L"");
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(100, L"ECA_SELECT_ADD", L"Add...", run, L"", L"");
  AddAction(101, L"ECA_SELECT_FONT", L"Select ...", run, L"", L"");
  AddAction(103, L"ECA_CLEAR_FONT", L"Clear", run, L"", L"");
  AddAction(102, L"ECA_SELECT_CHANGE_FILE", L"Select ...", run, L"", L"");
  AddAction(104, L"ECA_EXPORT", L"Export ...", run, L"", L"");
}

// The file manager's own edit object leads to the manager, and a row leads to its file. Other
// elements go to the base.
Bo_ns::IBlockObject* TEditControllerFiles::GetElementObject(Bo_ns::IQRBEditObject* element,
                                                            std::uint32_t actionID) {
  if (files_ && element && element == files_->AsMPO()->AsEO()) return files_->AsMPO()->AsBO();
  if (Mpd_ns::TMPFileRessourceInfo* item = ItemOfElement(element)) return item;
  return TEditControllerMPBOBase::GetElementObject(element, actionID);
}

// Uses the value of the entry as the file ID, as FillChildList sets it. The value is trusted as an
// ID just when the entry has an edit object; otherwise, or if the ID is not found, the base
// decides.
Bo_ns::IBlockObject* TEditControllerFiles::ResolveListObject(const Bo_ns::TListObject* entry) {
  if (!entry) return nullptr;
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  if (entry->TryGetEditObject() && vector)
    if (Bo_ns::IBlockObject* item = vector->GetByID(static_cast<std::uint32_t>(entry->GetValue()))) return item;
  return TEditControllerMPBOBase::ResolveListObject(entry);
}

// Unlike ResolveListObject, this takes the ID from the entry's element and not from the value of
// the entry.
Bo_ns::IBlockObject* TEditControllerFiles::GetBO(const Bo_ns::TListObject* entry) {
  if (Mpd_ns::TMPFileRessourceInfo* item = entry ? ItemOfElement(entry->TryGetEditObject()) : nullptr) return item;
  return TEditControllerMPBOBase::GetBO(entry);
}

// Looks the file up anew by its ID, so a row kept from before an undo finds the item that exists
// now, and null if there is none.
Mpd_ns::TMPFileRessourceInfo* TEditControllerFiles::ItemOfElement(Bo_ns::IQRBEditObject* element) {
  const std::int32_t id = FilesRowID(element);
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  return id >= 0 && vector ? FilesItemOf(vector->GetByID(static_cast<std::uint32_t>(id))) : nullptr;
}

// This is the whole file store, including the user font; FillChildList has to filter that one out.
Bo_ns::IBOBaseVector* TEditControllerFiles::GetContextVector() {
  Mpd_ns::TMPFileManager* manager = Manager();
  Filedb::TQRBFileDBManager* db = manager ? manager->GetFileDB() : nullptr;
  return db ? db->GetFiles() : nullptr;
}

// Undo works on the file manager as a whole, whichever file the action touches, because files can
// be added and removed as well as changed.
Bo_ns::IBlockObject* TEditControllerFiles::GetUndoObject(std::uint32_t actionID) {
  if (!files_ || !GetUndoActions().Contains(actionID)) return nullptr;
  return files_->AsMPO()->AsBO();
}

std::wstring TEditControllerFiles::GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  switch (actionID) {
    case 100: return L"Add Files";
    case 101: return L"Select User Font";
    case 102: return L"Change File";
    case 103: return L"Clear User Font";
    case 104: return L"Export File";
    default: return TEditControllerMPBOBase::GetUndoCaption(actionID, parameters);
  }
}

bool TEditControllerFiles::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* files = context ? dynamic_cast<Mpd_ns::IMPFileManager*>(context) : nullptr;
  const bool changed = files != files_;
  // The new file manager must be in place before the size is read, or the limits would be tested
  // against the files of the previous project.
  files_ = files;
  RefreshUsedSize();
  return changed;
}

void TEditControllerFiles::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t level) {
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  if (!list || level != 0 || !vector) return;
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    Mpd_ns::TMPFileRessourceInfo* item = FilesItemOf(vector->GetByIndex(i));
    // IDs from the user font's upwards are not listed, so the font can be changed just through
    // actions 101 and 103 and not removed as a row.
    if (!item || item->GetID() >= kUserFontFileID) continue;
    const auto id = static_cast<std::int32_t>(item->GetID());
    Bo_ns::TQRBEditObjectDummy element(item->GetLabel(), id, nullptr);
    // The ID is stored twice on purpose: ResolveListObject reads it from the row and FilesRowID
    // from the element, so both must hold the same number.
    Bo_ns::TListObject row(id, item->GetLabel(), 0);
    row.SetEditObject(&element, true);
    list->Add(std::move(row));
  }
}

// Tests the files as additions to what is stored now.
bool TEditControllerFiles::CheckFiles(const std::vector<std::wstring>& files, bool showMessage) {
  return CheckFilesFrom(files, showMessage, usedSize_, FileCount());
}

// Tests the files in order against running totals that start from size and count, and stops at the
// first that fails. With one place left, two files fail at the second although each would fit
// alone. An empty list passes.
bool TEditControllerFiles::CheckFilesFrom(const std::vector<std::wstring>& files, bool showMessage,
                                          std::uint64_t size, std::uint32_t count) {
  std::int32_t result = Mpd_ns::RFS_OK;
  for (const std::wstring& name : files) {
    // Without a file manager no file can be judged, so the set is refused.
    const std::int32_t code = files_ ? files_->CheckFile(name) : Mpd_ns::RFS_CANNOT_ANALYZE;
    if (code != Mpd_ns::RFS_OK) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(kFilesLogWarning, L"File %s not accepted as resource. Reason: %d",
                                               name.c_str(), static_cast<int>(code));
      result = std::min(result, code);
    }
    if (result != Mpd_ns::RFS_OK) break;
    std::error_code error;
    // With the error code passed in, a missing or unreadable file is reported in it instead of by
    // an exception.
    const std::uintmax_t bytes = std::filesystem::file_size(std::filesystem::path(name), error);
    // A file that cannot be opened is no resource: the limits are not skipped for the rest.
    if (error) {
      result = Mpd_ns::RFS_CANNOT_ANALYZE;
      break;
    }
    size += bytes;
    ++count;
    // A set that reaches a limit exactly still passes; one byte or one file more does not. Size is
    // tested first, so it is the reason given when both are exceeded.
    if (size > kFilesSizeLimit) result = Mpd_ns::RFS_EXCEEDS_CONTAINER_MAXSIZE;
    else if (count > kFilesCountLimit) result = Mpd_ns::RFS_EXCEEDS_CONTAINER_MAXITEMS;
  }
  // The outcome is kept for success too, so a later check replaces an earlier failure.
  lastCheck_ = result;
  if (showMessage && result != Mpd_ns::RFS_OK) {
    // A single file is named in the message; for several, the log line tells which one was refused
    // if the file check itself failed.
    const std::wstring who = files.size() == 1 ? files.front() : std::wstring(L"One of the files");
    const std::wstring reason = FilesReasonText(result);
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kFilesMsgOperationFailed, L"", who.c_str(), reason.c_str());
  }
  return result == Mpd_ns::RFS_OK;
}

bool TEditControllerFiles::DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                                        Bo_ns::IQRBEditObject*) {
  // The new rows are made with the list that follows; none is handed out before.
  element = nullptr;
  if (!files_ || !parameters || !IsActionEnabled(1, parameters)) return false;
  const std::vector<std::wstring> names = FilesSourceNames(parameters);
  // The whole set is checked before the first file is added, so a set that does not fit adds
  // nothing instead of a part of it.
  if (names.empty() || !CheckFiles(names, true)) return false;
  bool added = false;
  for (const std::wstring& name : names) {
    Mpd_ns::TMPFileRessourceInfo* item = nullptr;
    // A file that cannot be added is passed over and the rest still go in. The result is true as
    // soon as one was added.
    if (!files_->AddFile(name, item) || !item) continue;
    added = true;
  }
  return added;
}

bool TEditControllerFiles::DeleteElementFromContext(TListObjectInfo& entry) {
  Mpd_ns::TMPFileManager* manager = Manager();
  // The file is found before the entry lets go of its object, because ResolveListObject looks up
  // the ID just for entries that have one.
  Mpd_ns::TMPFileRessourceInfo* item = entry.listObject ? FilesItemOf(ResolveListObject(entry.listObject)) : nullptr;
  if (!manager || !manager->GetContainer() || !item) return false;
  entry.listObject->ReleaseObject();
  return manager->RemoveFile(item);
}

// Takes the font's bytes from the block stream of the first source object and its name from the
// caption. Content and size are checked before the stored font is touched, so a refused font
// leaves the present one in place.
bool TEditControllerFiles::StoreUserFont(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::TMPFileManager* manager = Manager();
  if (!manager || !parameters || parameters->SrcObjects().Count() == 0) return false;
  const Bo_ns::TListObject& entry = parameters->SrcObjects().GetItem(0);
  auto* stream = entry.GetBlockStream<Bo_ns::TBlockStream>();
  Bo_ns::TQRBMemoryStream* memory = stream ? stream->GetStream() : nullptr;
  if (!memory || memory->Size() <= 0) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(memory->Size()));
  // The stream is shared with the caller: it is read from the start and set back there for its
  // next reader.
  memory->SetPosition(0);
  memory->Read(bytes.data(), bytes.size());
  memory->SetPosition(0);
  // The content must be a font by its file type, and the callback, if one is set, must accept it
  // too.
  if (!FilesIsFont(bytes) || (OnCheckFont && !OnCheckFont(bytes))) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kFilesLogWarning, L"File %s not accepted as resource. Reason: %d",
                                             entry.GetCaption(), static_cast<int>(Mpd_ns::RFS_UNSUPPORTED_FILE));
    return false;
  }
  Filedb::TQRBFileDBManager* db = manager->GetFileDB();
  Bo_ns::IBlockObject* present = db->GetFiles()->GetByID(kUserFontFileID);
  // The present font is about to be replaced, so its bytes do not count. With 900 bytes used, 200
  // of them the old font, others is 700, and under a limit of 1000 a new font of 300 bytes just
  // fits.
  const std::uint64_t others = static_cast<std::uint64_t>(manager->GetContentSize()) -
                               (present ? FilesItemOf(present)->GetFileSize() : 0);
  if (others + bytes.size() > kFilesSizeLimit) return false;
  Filedb::IQRBFileDBItem* added = db->GetOrAddFileItem(L"", kUserFontFileID);
  Mpd_ns::TMPFileRessourceInfo* item = added ? FilesItemOf(added->GetBlockObject()) : nullptr;
  // The font is found again by its reserved ID alone, so an item that came back under another ID
  // is of no use and is removed.
  if (!item || item->GetID() != kUserFontFileID) {
    if (item) manager->RemoveFile(item);
    return false;
  }
  item->SetLabel(kUserFontLabel);
  Bo_ns::TQRBMemoryStream source;
  source.Write(bytes.data(), bytes.size());
  source.SetPosition(0);
  // The stream may take up no more than the room left beside the other files. If it is refused,
  // the item is removed, so that no font entry without proper content stays behind.
  if (item->TakeStream(source, kFilesSizeLimit - others) != Mpd_ns::RFS_OK) {
    manager->RemoveFile(item);
    return false;
  }
  // The description is written after the bytes are stored, so it does not name a font that failed
  // to load.
  manager->Touch();
  // The texts of the font's description are values, never evaluated: a quote in a name is text.
  if (Mpd_ns::IMPObject* info = manager->GetFontInfo()) {
    Bo_ns::IQRBPropertyManager* pm = info->AsPM();
    pm->SetPropertyText(L"Name", entry.GetCaption());
    pm->SetPropertyText(L"URL", parameters->GetParamStr(L"URL"));
    pm->SetPropertyUInt32(L"Version", parameters->GetParamUInt(L"Version"));
    pm->SetPropertyUInt32(L"Filesize", static_cast<std::uint32_t>(bytes.size()));
  }
  return true;
}

// Succeeds without a stored font as well; the description is then just set to "(None)" again.
bool TEditControllerFiles::ClearUserFont() {
  Mpd_ns::TMPFileManager* manager = Manager();
  if (!manager) return false;
  if (Mpd_ns::TMPFileRessourceInfo* item = FilesItemOf(manager->GetFileDB()->GetFiles()->GetByID(kUserFontFileID)))
    manager->RemoveFile(item);
  if (Mpd_ns::IMPObject* info = manager->GetFontInfo()) {
    Bo_ns::IQRBPropertyManager* pm = info->AsPM();
    pm->SetPropertyText(L"Name", L"(None)");
    pm->SetPropertyUInt32(L"Version", 0);
    pm->SetPropertyUInt32(L"Filesize", 0);
  }
  return true;
}

bool TEditControllerFiles::ChangeFile(TQRBEditCtrlDragObject* parameters) {
  // Needs one file to replace, set as hit object by DoOnNotifyActionState, and one new file name
  // as source.
  if (!parameters || parameters->HitObjects().Count() != 1 || parameters->SrcObjects().Count() != 1) return false;
  Mpd_ns::TMPFileRessourceInfo* item = ItemOfElement(parameters->HitObjects().GetItem(0).TryGetEditObject());
  const std::wstring name = parameters->SrcObjects().GetItem(0).GetCaption();
  if (!item) return false;
  // The replaced file's bytes and place do not count against the new ones.
  const std::uint32_t count = FileCount();
  // With 500 bytes used in 4 files and 120 in the replaced one, the check starts from 380 bytes
  // and 3 files. Both subtractions stop at 0, since an unsigned value would wrap around to a huge
  // total.
  if (!CheckFilesFrom({name}, false, usedSize_ - std::min(usedSize_, item->GetFileSize()), count > 0 ? count - 1 : 0))
    return false;
  std::vector<std::uint8_t> bytes;
  // Reading has a limit of its own, as the file on disk may have grown since the check.
  if (!Qrbutil_ns::ReadRegularFile(std::filesystem::path(name), bytes, kFilesSizeLimit)) return false;
  Bo_ns::TQRBMemoryStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), bytes.size());
  stream.SetPosition(0);
  // The bytes go into the existing item instead of a new one, so the rows that refer to it by its
  // ID need no new number.
  return item->ImportStream(&stream);
}

bool TEditControllerFiles::ExportFile(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() != 1) return false;
  const Bo_ns::TListObject& entry = parameters->SrcObjects().GetItem(0);
  // The source may carry the file itself or a row of the list. The caption of the same source is
  // the target path, so an empty one ends the export.
  Mpd_ns::TMPFileRessourceInfo* item = FilesItemOf(entry.GetBlockObject());
  if (!item) item = ItemOfElement(entry.TryGetEditObject());
  const std::wstring target = entry.GetCaption();
  if (!item || target.empty()) return false;
  const std::span<const std::uint8_t> bytes = item->GetStreamAdapter();
  try {
    Platform::FileStream file(std::filesystem::path(target), Platform::FileStream::Mode::Create);
    // A short write counts as failure. For a file without content the write is skipped, and the
    // empty target counts as success.
    if (!bytes.empty() && file.Write(bytes.data(), bytes.size()) != bytes.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Runs the file actions from 100 to 104 and leaves the others to the base. A failed action still
// counts as handled, so the base does not try it again.
bool TEditControllerFiles::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                                      bool& refresh) {
  bool result = false;
  handled = true;
  switch (actionID) {
    case 100: {
      // Action 100 just repackages its file names as sources of a new action 1, so that files from
      // the command and from a drop take the same way with the same checks.
      TQRBEditCtrlDragObject* add = CreateActionParams(1, nullptr, false, true);
      if (!add) break;
      if (parameters)
        for (std::uint32_t i = 0; i < parameters->SrcObjects().Count(); ++i)
          add->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i),
                                                   parameters->SrcObjects().GetItem(i).GetCaption()));
      result = ExecuteAction(1, add);
      break;
    }
    case 101: result = StoreUserFont(parameters); break;
    case 103: result = ClearUserFont(); break;
    case 102: result = ChangeFile(parameters); break;
    case 104: result = ExportFile(parameters); break;
    default: handled = false;
  }
  // Here handled is false again and goes to the base by reference, which sets it for its own
  // actions.
  if (!handled) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // The flag is raised on success and otherwise left as the caller passed it.
  if (result) refresh = true;
  return result;
}

Platform::LResult TEditControllerFiles::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                      Platform::LParam lParam) {
  // The messages bring no font with them: the action starts without parameters, and StoreUserFont
  // returns false if no source has been supplied by the time it runs.
  if (message == kFilesMsgSelectFont) return ExecuteAction(101, nullptr) ? 1 : 0;
  if (message == kFilesMsgClearFont) return ExecuteAction(103, nullptr) ? 1 : 0;
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

// Returns 0 to accept the drag and 1 to refuse it. The check runs without a message box, because
// it happens while the user is still dragging.
std::int32_t TEditControllerFiles::CanDrop(const QMimeData* data, std::uint32_t, std::int32_t, std::int32_t,
                                           std::uint32_t& effect) {
  const std::vector<std::wstring> names = FilesOfDropData(data);
  if (names.empty()) {
    effect = 0;
    return 1;
  }
  return IsActionEnabled(1, nullptr) && CheckFiles(names, false) ? 0 : 1;
}

// Returns 0 whether or not files were added. The names go through action 1, where DoAddElement
// checks them again, this time with a message if they are refused.
std::int32_t TEditControllerFiles::Drop(const QMimeData* data, std::uint32_t, std::int32_t, std::int32_t,
                                        std::uint32_t&) {
  const std::vector<std::wstring> names = FilesOfDropData(data);
  if (names.empty() || !IsActionEnabled(1, nullptr)) return 0;
  TQRBEditCtrlDragObject* add = CreateActionParams(1, nullptr, false, true);
  if (!add) return 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    add->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), names[i]));
  ExecuteAction(1, add);
  return 0;
}

}  // namespace Qrbobjedit
