/*
 * Keeps a project's media files as two parallel sets, descriptive items in a file database and
 * their bytes in a container, and joins the two by block ID. Additions pass a count and size
 * check, create an item, let it take the bytes, and drop it again if that fails. Successful
 * additions and removals advance the container version, which is stored with the object and
 * written along with the container. Reading an object back ends with a pass that restores the
 * pairing when item IDs are zero or repeated. The additions leave their result code in
 * lastResult_, so it must be read before the next addition.
 */
#include "QRBMPData/Project/MPFileManager.h"

#include <sys/stat.h>

#include <chrono>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyDescription.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace fs = std::filesystem;

namespace {

// These IDs are given to the children when they are created and passed again in DoIOObject, so
// both places must keep using the same values. They are part of the stored form.
constexpr std::uint32_t kFileDBID = 2;
constexpr std::uint32_t kContainerID = 3;
constexpr std::uint32_t kFontInfoID = 10;

std::uint32_t Now() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

// Stands in for the font-information object of the XML class "CLASS_MP5_FONT_FILE_INFO" until
// the XML-defined model objects exist: the block keeps its place in the stored form. It carries
// the user font's description: "Name" ("(None)" without a font), "URL", "Version", "Filesize".
class TMPFontFileInfo : public TMPObject {
 public:
  TMPFontFileInfo(Bo_ns::IBlockObject* parent, std::uint32_t id)
      : TMPObject(parent, id, 0, 0),
        xmlClass_(this, 64, L"CLASS_MP5_FONT_FILE_INFO", 0, nullptr),
        name_(this, 4096, L"(None)", 0, nullptr),
        url_(this, 4096, L"", 0, nullptr) {
    using namespace Bo_ns;
    // The 4096 in the string types matches the capacity given to the string members in the
    // initializer list, so change the two together.
    TQRBPropertyInfoTypesEx d[] = {
        {L"Name", &ttypString4096, tstor(&name_), &taccReadWrite, &tpresPlain},
        {L"URL", &ttypString4096, tstor(&url_), &taccReadWrite, &tpresPlain},
        {L"Version", &ttypUInt32, tstor(&version_, 0, 32), &taccReadWrite, &tpresPlain},
        {L"Filesize", &ttypUInt32, tstor(&fileSize_, 0, 32), &taccReadWrite, &tpresPlain},
    };
    AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
    version_ = 0;
    fileSize_ = 0;
    RefreshCachedValues();
  }
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFontFileInfo"; }
  // One routine serves both reading and writing, the filter's direction deciding which. The order
  // and names of the values therefore define the stored form. Cached values are refreshed after a
  // read because the fields were changed directly, behind the property system.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    Bo_ns::TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    values->DoIOValue(L"XMLClass", &xmlClass_);
    values->DoIOValue(L"Name", &name_);
    values->DoIOValue(L"URL", &url_);
    values->DoIOUInt32(L"Version", &version_);
    values->DoIOUInt32(L"Filesize", &fileSize_);
    EndIO(values);
    if (filter->GetDirection() == Bo_ns::BF_DIR_READ) RefreshCachedValues();
  }

 private:
  Bo_ns::TBVarString2 xmlClass_;
  Bo_ns::TBVarString2 name_;
  Bo_ns::TBVarString2 url_;
  std::uint32_t version_ = 0;
  std::uint32_t fileSize_ = 0;
};

Bo_ns::IQRBClass* CreateFileManager(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TMPFileManager(parent, 0);
}

}  // namespace

// Runs for each manager constructed while a broker exists, so the IsRegistered test keeps this
// class from being registered a second time.
void RegisterFileManagerClasses(Bo_ns::TQRBClassBroker& broker) {
  Filedb::RegisterFileDBManagerClass(broker);
  RegisterFileRessourceInfoClass(broker);
  if (!broker.IsRegistered(&ClassID_TMPFileManager))
    broker.Register(&ClassID_TMPFileManager, &CreateFileManager, "Mpd_ns::TMPFileManager");
}

TMPFileManager::TMPFileManager(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0),
      fileDB_(nullptr),
      container_(nullptr),
      fontInfo_(nullptr),
      ressourcePath_(this, 4096, L"", 0, nullptr) {
  // Registration comes before the children are created, because the file database is handed the
  // class ID of its items and that class should be known to the broker by then. Without a broker
  // the step is skipped and the children are still built.
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
    RegisterFileManagerClasses(*broker);
  fileDB_ = new Filedb::TQRBFileDBManager(this, kFileDBID, nullptr, nullptr,
                                          &ClassID_TMPFileRessourceInfo);
  container_ = new TMPFileRessourceContainer(this, kContainerID);
  fontInfo_ = new TMPFontFileInfo(this, kFontInfoID);
  DescribeProperties();
}

// The manager owns its three children through raw pointers. Each one is announced while it is
// still a complete object and deleted right after, so the announcement must stay ahead of the
// delete.
TMPFileManager::~TMPFileManager() {
  for (Bo_ns::IBlockObject* child :
       {static_cast<Bo_ns::IBlockObject*>(fileDB_), static_cast<Bo_ns::IBlockObject*>(container_),
        static_cast<Bo_ns::IBlockObject*>(fontInfo_)}) {
    Bo_ns::AnnounceDelete(child);
    delete child;
  }
}

void TMPFileManager::DescribeProperties() {
  using namespace Bo_ns;
  // RessourceInfo has no storage and an empty setter: its text is computed by GetRessourceInfo at
  // each query. The getter is a static function, so the manager travels along as the untyped
  // pointer that it casts back.
  const tacc info(TQRBGetter{&TMPFileManager::GetRessourceInfo, this}, TQRBVarParam(), TQRBSetter{},
                  TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"RessourcePath", &ttypString4096, tstor(&ressourcePath_), &taccReadWrite, &tpresPlain},
      {L"RessourceInfo", &ttypString4096, &tstorNone, info, &tpresPlain},
      {L"WithContent", &ttypBool, tstor(&withContent_, 0, 1), &taccReadWrite, &tpresPlain},
      {L"OverwriteExisting", &ttypBool, tstor(&overwriteExisting_, 0, 1), &taccReadWrite,
       &tpresPlain},
      {L"ContainerVersion", &ttypUInt32, tstor(&containerVersion_, 0, 32), &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  withContent_ = 0;
  overwriteExisting_ = 0;
  containerVersion_ = 0;
  RefreshCachedValues();
}

bool TMPFileManager::GetRessourceInfo(void* self, Bo_ns::TQRBPropertyData& out,
                                      const Bo_ns::TQRBVarParam&) {
  auto* manager = static_cast<TMPFileManager*>(self);
  // Both operands are converted to double before dividing, since an integer division would lose
  // the fraction. Content that fills half of kMaxRessourceBytes gives 50.0, printed as "50.0%".
  const double percent = 100.0 * static_cast<double>(manager->GetContentSize()) /
                         static_cast<double>(kMaxRessourceBytes);
  out = Bo_ns::TQRBPropertyData(Platform::FormatW(
      L"%d of max. %d Files, Ressource memory usage: %3.1f%%",
      static_cast<int>(manager->GetFileCount()), static_cast<int>(kMaxRessourceFiles), percent));
  return true;
}

// Stores the manager's own values first and then its children. WithContent and OverwriteExisting
// are properties but are not part of this form, so they are not carried through a write and a
// read.
void TMPFileManager::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"RessourcePath", &ressourcePath_);
  values->DoIOUInt32(L"ContainerVersion", &containerVersion_);
  EndIO(values);
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) RefreshCachedValues();
  // With this flag set the children are not visited, and the pairing at the end is skipped as
  // well.
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  // The children are passed through local copies of the pointers, so the members keep pointing to
  // the objects made in the constructor, whatever the call does with its argument.
  Bo_ns::IBlockObject* db = fileDB_;
  filter->DoIONamedBO(L"FileDB", &db, kFileDBID);
  Bo_ns::IBlockObject* container = container_;
  filter->DoIONamedBO(L"FContainer", &container, kContainerID);
  Bo_ns::IBlockObject* font = fontInfo_;
  filter->DoIONamedBO(L"&FontInfo.AsBO()", &font, kFontInfoID);
  // Pairing has to come last, as it compares the items of the file database with the streams of
  // the container and needs both to have been read.
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) PairItemsWithBytes();
}

// Does nothing while all item IDs are nonzero and distinct. A single zero or repeated ID makes it
// renumber all items, not just the clashing ones, and move the matching streams to the new IDs.
void TMPFileManager::PairItemsWithBytes() {
  std::set<std::uint32_t> ids;
  bool clash = false;
  for (std::uint32_t i = 0; i < GetFileCount(); ++i)
    if (TMPFileRessourceInfo* item = GetFile(i))
      clash = clash || item->GetID() == 0 || !ids.insert(item->GetID()).second;
  TMPFileSet* set = container_->GetMainSet();
  if (!clash || !set) return;
  // A form that keeps no block IDs reads every item and stream as 0: the items are numbered
  // again and each finds its bytes by their hash; bytes that no item claims go.
  std::vector<TMPFileRessourceStream*> streams;
  // The streams are gathered into a list first, so that deleting some of them later cannot shift
  // the indexes of a running loop.
  Bo_ns::IBOBaseVector* content = set->GetContent();
  for (std::uint32_t i = 0; i < content->Size(); ++i)
    if (auto* stream = dynamic_cast<TMPFileRessourceStream*>(content->GetByIndex(i)))
      streams.push_back(stream);
  // A stream can be claimed once. Two items with the same hash and two equal streams therefore get
  // one stream each, rather than both settling on the first.
  std::vector<TMPFileRessourceStream*> claimed;
  for (std::uint32_t i = 0; i < GetFileCount(); ++i) {
    TMPFileRessourceInfo* item = GetFile(i);
    if (!item) continue;
    // The new ID follows the position: with a lowestID of 100, items 0, 1 and 2 become 100, 101
    // and 102. An entry skipped as null leaves its number unused.
    item->SetID(Filedb::GetFileItemSchema()->lowestID + i, 0);
    for (TMPFileRessourceStream* stream : streams) {
      // Empty streams are passed over even if the hash agrees. They stay unclaimed and are deleted
      // in the last loop.
      if (stream->GetSize() == 0 || stream->GetHash() != item->GetHash() ||
          std::find(claimed.begin(), claimed.end(), stream) != claimed.end())
        continue;
      claimed.push_back(stream);
      stream->SetID(item->GetID(), 0);
      break;
    }
  }
  for (TMPFileRessourceStream* stream : streams)
    if (std::find(claimed.begin(), claimed.end(), stream) == claimed.end())
      content->DeleteObject(stream);
}

std::uint32_t TMPFileManager::GetFileCount() { return fileDB_->GetFiles()->Size(); }

// Gives null for an entry of another class, which is why the loops over the files test the result
// before using it.
TMPFileRessourceInfo* TMPFileManager::GetFile(std::uint32_t index) {
  return dynamic_cast<TMPFileRessourceInfo*>(fileDB_->GetFiles()->GetByIndex(index));
}

// Sums in 64 bits and caps the result at 0xFFFFFFFF, so a very large total reads as "very large"
// instead of wrapping round to a small number that would pass the limit check.
std::uint32_t TMPFileManager::GetContentSize() {
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < GetFileCount(); ++i)
    if (TMPFileRessourceInfo* item = GetFile(i))
      total += item->GetFileSize();
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
}

// Tests the count, then the single size, then the total, and returns the first limit that is
// broken. Reaching a byte limit exactly is allowed: with a maximum of 100 and 60 in use, 40 more
// bytes pass and 41 do not. As size is already bounded when the sum is formed, the 64-bit addition
// cannot overflow.
std::int32_t TMPFileManager::CheckLimits(std::uint64_t size) {
  if (GetFileCount() >= kMaxRessourceFiles) return RFS_EXCEEDS_CONTAINER_MAXITEMS;
  if (size > kMaxRessourceBytes) return RFS_FILE_TOO_BIG;
  if (GetContentSize() + size > kMaxRessourceBytes) return RFS_EXCEEDS_CONTAINER_MAXSIZE;
  return RFS_OK;
}

// If the database yields an entry that is not a TMPFileRessourceInfo, that entry is deleted again,
// so a null result leaves no stray item behind.
TMPFileRessourceInfo* TMPFileManager::NewItem() {
  Filedb::IQRBFileDBItem* added = fileDB_->GetOrAddFileItem(L"", 0);
  auto* item = added ? dynamic_cast<TMPFileRessourceInfo*>(added->GetBlockObject()) : nullptr;
  if (added && !item) fileDB_->DeleteFileItem(added->GetBlockObject()->GetID());
  return item;
}

bool TMPFileManager::AddFile(const std::wstring& fileName, TMPFileRessourceInfo*& item) {
  item = nullptr;
  const fs::path file(fileName);
  struct stat info {};
  // Directories, devices and missing paths are refused here, before an item is created that would
  // have to be dropped.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    lastResult_ = RFS_CANNOT_ANALYZE;
    return false;
  }
  lastResult_ = CheckLimits(static_cast<std::uint64_t>(info.st_size));
  if (lastResult_ != RFS_OK) return false;
  TMPFileRessourceInfo* added = NewItem();
  if (!added) {
    lastResult_ = RFS_CANNOT_ANALYZE;
    return false;
  }
  // The label is the last path component, so "/data/fonts/a.ttf" is listed as "a.ttf".
  added->SetLabel(file.filename().wstring());
  // Passes on the room that is left: with a maximum of 100 and 30 in use the limit is 70. The
  // inner min keeps the unsigned subtraction from wrapping if the total is already above the
  // maximum.
  lastResult_ = added->TakeFile(
      file, kMaxRessourceBytes - std::min<std::uint64_t>(GetContentSize(), kMaxRessourceBytes));
  if (lastResult_ == RFS_OK) item = added;
  else Drop(added);
  if (item) Touch();
  return item != nullptr;
}

// Undoes a failed addition. The content goes first, while the item still exists to find it; the
// pointer must not be used afterwards.
void TMPFileManager::Drop(TMPFileRessourceInfo* item) {
  item->RemoveContent();
  fileDB_->DeleteFileItem(item->GetID());
}

bool TMPFileManager::AddFileFromStream(const std::wstring& name, Platform::Stream* stream,
                                       TMPFileRessourceInfo*& item, std::uint32_t) {
  item = nullptr;
  if (!stream || !IsPlainRessourceName(name)) {
    lastResult_ = RFS_CANNOT_ANALYZE;
    return false;
  }
  // Rewinds first, because the caller may have left the stream at any position. MergeFrom, for
  // example, hands over the content stream of another manager's item.
  stream->SetPosition(0);
  lastResult_ = CheckLimits(static_cast<std::uint64_t>(stream->Size()));
  if (lastResult_ != RFS_OK) return false;
  TMPFileRessourceInfo* added = NewItem();
  if (!added) {
    lastResult_ = RFS_CANNOT_ANALYZE;
    return false;
  }
  added->SetLabel(name);
  lastResult_ = added->TakeStream(*stream, kMaxRessourceBytes);
  if (lastResult_ == RFS_OK) item = added;
  else Drop(added);
  if (item) Touch();
  return item != nullptr;
}

bool TMPFileManager::RemoveFile(TMPFileRessourceInfo* item) {
  // The index lookup refuses items that belong to another manager, whose ID might match a
  // different file in this database.
  if (!item || fileDB_->GetFiles()->GetIndexOf(item) < 0) return false;
  item->RemoveContent();
  if (!fileDB_->DeleteFileItem(item->GetID())) return false;
  Touch();
  return true;
}

void TMPFileManager::Touch() {
  // The version always moves forward, even if the clock was set back. With version 1000, a clock
  // at 1005 gives 1005, while a clock at 1000 or 900 gives 1001.
  const std::uint32_t now = Now();
  // Two changes within a second still tell apart.
  containerVersion_ = now > containerVersion_ ? now : containerVersion_ + 1;
  RefreshCachedValues();
}

TMPFileSet* TMPFileManager::GetFileSet(std::uint32_t blockID) {
  return dynamic_cast<TMPFileSet*>(container_->GetFileSet(blockID));
}

IMPFileSet* TMPFileManager::FindFileSet(std::uint32_t blockID) {
  return container_->GetFileSet(blockID);
}

std::int32_t TMPFileManager::CheckPicture(Platform::Stream& stream, std::uint32_t type) {
  return CheckPictureStream(stream, type);
}

std::int32_t TMPFileManager::CheckFile(const std::wstring& fileName) {
  try {
    Platform::FileStream file(fs::path(fileName), Platform::FileStream::Mode::Read);
    return CheckPicture(file, GetStreamFileType(file));
  } catch (const std::exception&) {
    return RFS_CANNOT_ANALYZE;
  }
}

std::uint32_t TMPFileManager::GetFileType(const std::wstring& fileName) {
  try {
    Platform::FileStream file(fs::path(fileName), Platform::FileStream::Mode::Read);
    return GetStreamFileType(file);
  } catch (const std::exception&) {
    return RFT_NONE;
  }
}

std::uint32_t TMPFileManager::GetStreamType(Platform::Stream* stream) {
  return stream ? GetStreamFileType(*stream) : RFT_NONE;
}

std::wstring TMPFileManager::GetFileExtension(std::uint32_t type) {
  const TMPFileTypeInfo* info = FindFileType(type);
  return info ? info->fileExtension : L"";
}

bool TMPFileManager::WriteContainer(Platform::Stream* stream,
                                    TMPFileRessourceContainer* container) {
  // Null selects the manager's own container. The version written is the manager's in both cases,
  // also for a container passed in.
  TMPFileRessourceContainer* target = container ? container : container_;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"Writing Container %p (%s) to stream",
                                           static_cast<void*>(target),
                                           container ? L"given" : L"internal");
  if (!stream) return false;
  return target->WriteToStream(stream, containerVersion_);
}

bool TMPFileManager::StreamObject(Bo_ns::IBlockObject* object, Platform::Stream* stream) {
  if (!stream || !object) return false;
  return object->ToBinaryStream(stream, false, nullptr);
}

// The handler decides per incoming item. Decision 3 reuses an own file with the same hash and
// turns into 2 if there is none; decision 2 copies the bytes, provided the merge mode is 1 and the
// item has content. The handler is then told the final decision and the target, which is null when
// nothing was reused or added.
bool TMPFileManager::MergeFrom(IMPFileManager* source, IMPRessourceMergeHandler* handler) {
  auto* from = dynamic_cast<TMPFileManager*>(source);
  if (!from || !handler) return true;
  std::multimap<std::uint32_t, TMPFileRessourceInfo*> own;
  for (std::uint32_t i = 0; i < GetFileCount(); ++i)
    if (TMPFileRessourceInfo* item = GetFile(i)) own.emplace(item->GetHash(), item);
  // The incoming items are listed before anything is added, so the loop stays bounded even if
  // source is this same manager.
  std::vector<TMPFileRessourceInfo*> incoming;
  for (std::uint32_t i = 0; i < from->GetFileCount(); ++i)
    if (TMPFileRessourceInfo* item = from->GetFile(i)) incoming.push_back(item);
  for (TMPFileRessourceInfo* item : incoming) {
    std::int32_t decision = 3;
    if (!handler->AcceptRessource(2, item->GetID(), decision)) continue;
    TMPFileRessourceInfo* target = nullptr;
    if (decision == 3) {
      auto found = own.find(item->GetHash());
      if (found != own.end()) target = found->second;
      else decision = 2;
    }
    Bo_ns::TQRBMemoryStream* content = item->GetContent();
    if (decision == 2 && handler->GetMergeMode() == 1 && content) {
      // An added file joins the hash index at once. If two incoming items share a hash and both
      // get decision 3, the first is copied and the second is mapped to that copy.
      if (AddFileFromStream(item->GetLabel(), content, target, 0))
        own.emplace(target->GetHash(), target);
    }
    handler->RessourceMerged(2, item->GetID(), decision, target);
  }
  return true;
}

IMPObject* TMPFileManager::GetFontInfo() { return fontInfo_; }

// Items that already have content are left alone. The result counts the items whose reload failed,
// so 0 means that no reload failed, also when there was nothing to load.
std::uint32_t TMPFileManager::LoadContentFromFolder() {
  std::uint32_t failed = 0;
  for (std::uint32_t i = 0; i < GetFileCount(); ++i) {
    TMPFileRessourceInfo* item = GetFile(i);
    if (!item || item->HasContent()) continue;
    if (!item->ReloadFromFile()) ++failed;
  }
  return failed;
}

}  // namespace Mpd_ns
