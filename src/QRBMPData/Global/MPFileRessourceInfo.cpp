/*
 * Describes one resource file of a project by label, type and CRC, while its bytes lie in the file
 * manager's container under the same block ID. New bytes go into the container stream first, and
 * type and CRC are then derived from them. Saving moves the bytes to the resource folder and
 * empties the memory; they are loaded back from there before a write that carries content. The
 * manager is reached through the item's parents, so an item outside a project's file list has no
 * content and no path. File names are resolved so that they stay directly inside the resource
 * folder.
 */
#include "QRBMPData/Global/MPFileRessourceInfo.h"

#include <sys/stat.h>

#include "Platform/Streams.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyDescription.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPFileTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

namespace fs = std::filesystem;

namespace {

Bo_ns::IQRBClass* CreateRessourceInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TMPFileRessourceInfo(parent);
}

// Lets a check set its reason and return in one statement. The reason is optional and is left
// untouched when the check passes.
bool Refuse(std::wstring* reason, const wchar_t* text) {
  if (reason) *reason = text;
  return false;
}

TMPFileRessourceInfo* RessourceOfProvider(Bo_ns::IItemIDProvider* provider) {
  // Null also when the provider belongs to some other kind of object; the texts then fall back to
  // the base class.
  return provider ? dynamic_cast<TMPFileRessourceInfo*>(provider->GetOwner()) : nullptr;
}

// A resource file reads as its name, so that a list of the project's files offers each by its
// label.
class TRessourceItemIDText final : public Bo_ns::TGetObjectIDText {
 public:
  TRessourceItemIDText() : TGetObjectIDText(L"(None)") {}
  std::wstring GetText(std::uint32_t id, Bo_ns::IItemIDProvider* provider, Bo_ns::IQRBClass* context) override {
    if (TMPFileRessourceInfo* file = RessourceOfProvider(provider)) return file->GetName();
    return TGetObjectIDText::GetText(id, provider, context);
  }
  // Has to agree with GetText: whenever that would give a file's name, this says there is a text.
  bool HasText(std::uint32_t id, Bo_ns::IItemIDProvider* provider, Bo_ns::IQRBClass* context) override {
    return RessourceOfProvider(provider) || TGetObjectIDText::HasText(id, provider, context);
  }
};

// The file database's item schema with the text of the resource files.
Bo_ns::TObjectIDSchema* RessourceItemSchema() {
  // The schema keeps a pointer to the text object and each provider is given the schema's address,
  // so all three are statics that outlast the items. Name, key and ID range are taken from the
  // file database's schema; only the text differs.
  static TRessourceItemIDText text;
  static const Bo_ns::TObjectIDSchema* files = Filedb::GetFileItemSchema();
  static Bo_ns::TObjectIDSchema schema(files->name, files->key, files->lowestID, files->highestID, files->noneID,
                                       &text, files->resetID, files->type, files->converter, files->generator);
  return &schema;
}

}  // namespace

// Accepts a bare file name only: "logo.png" passes, while "a/logo.png", ".." and "C:logo.png" are
// refused. The backslash and the drive letter are refused on every platform, so a name means the
// same everywhere.
bool IsPlainRessourceName(const std::wstring& name, std::wstring* reason) {
  if (name.empty()) return Refuse(reason, L"the name is empty");
  if (name == L"." || name == L"..") return Refuse(reason, L"the name names a folder");
  for (wchar_t ch : name) {
    if (ch == L'/' || ch == L'\\') return Refuse(reason, L"the name holds a path");
    if (ch < 0x20 || ch == 0x7F) return Refuse(reason, L"the name holds a control character");
  }
  // Looks at the second character only, so "C:x" is refused and "ab:c" is not. The size test keeps
  // one-letter names from being read past their end.
  if (name.size() >= 2 && name[1] == L':') return Refuse(reason, L"the name holds a drive");
  return true;
}

bool ResolveRessourceFile(const fs::path& folder, const std::wstring& name, fs::path& file,
                          std::wstring* reason) {
  if (!IsPlainRessourceName(name, reason)) return false;
  std::error_code ec;
  // The folder must exist, and its links are resolved here so that the comparison below sets two
  // resolved paths side by side.
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return Refuse(reason, L"the resource folder does not exist");
  // The file itself need not exist yet, as before a first save. If it is a link, the link is
  // followed: with the folder /data/res and a link to /other/a.png the parent becomes /other and
  // the name is refused.
  const fs::path target = fs::weakly_canonical(base / fs::path(name), ec);
  if (ec || target.parent_path() != base)
    return Refuse(reason, L"the name leads out of the resource folder");
  // Set only on success; on a refusal the caller's path stays as it was.
  file = target;
  return true;
}

// The first provider is made without an item register, since the project is not known yet;
// JoinProjectRegister replaces it.
TMPFileRessourceInfo::TMPFileRessourceInfo(Bo_ns::IBlockObject* parent)
    : Bo_ns::IQRBClass(&ClassID_TMPFileRessourceInfo),
      TBlockObject(parent, 0, false, 0),
      TQRBPropertyManager(parent),
      label_(this, 255, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      provider_(new Bo_ns::TItemIDProvider(this, nullptr, nullptr, RessourceItemSchema(), nullptr)) {
  DescribeProperties();
}

void TMPFileRessourceInfo::DescribeProperties() {
  using namespace Bo_ns;
  // The type and the hash follow the bytes: they are read through getters and set by no editor.
  const tacc hash(TQRBGetter{&TMPFileRessourceInfo::GetHashValue, this}, TQRBVarParam(), TQRBSetter{},
                  TQRBVarParam());
  const tacc type(TQRBGetter{&TMPFileRessourceInfo::GetFileTypeValue, this}, TQRBVarParam(), TQRBSetter{},
                  TQRBVarParam());
  // The label is edited directly in label_. Type and hash have no storage of their own and go
  // through the static getters, which receive this item as their self pointer.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &ttypString4096, tstor(&label_), &taccReadWrite, &tpresPlain},
      {L"FileType", &ttypUInt32, &tstorNone, type, &tpresPlain},
      {L"Hash", &ttypUInt32, &tstorNone, hash, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

bool TMPFileRessourceInfo::GetHashValue(void* self, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&) {
  // Hands out the stored CRC without computing it; it is as recent as the last UpdateProperties or
  // filter read.
  out = Bo_ns::TQRBPropertyData(static_cast<TMPFileRessourceInfo*>(self)->hash_);
  return true;
}

bool TMPFileRessourceInfo::GetFileTypeValue(void* self, Bo_ns::TQRBPropertyData& out,
                                            const Bo_ns::TQRBVarParam&) {
  out = Bo_ns::TQRBPropertyData(static_cast<TMPFileRessourceInfo*>(self)->fileType_);
  return true;
}

std::wstring TMPFileRessourceInfo::GetXMLClassName() {
  if (IsFontFileType(fileType_)) return L"FILEITEM_TYPE.FONT";
  if (fileType_ == RFT_PNG) return L"FILEITEM_TYPE.IMAGE";
  return L"FILEITEM_TYPE.GENERIC";
}

TMPFileRessourceInfo::~TMPFileRessourceInfo() { delete provider_; }

void TMPFileRessourceInfo::InitAfterInsert() {
  // ID 0 means that none was given yet. The lowest free one from the schema's lower bound upwards
  // is taken; without a list or an ID space the item keeps 0.
  if (GetID() == 0) {
    auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
    if (Bo_ns::IIDSpace* space = list ? list->GetIDSpace() : nullptr)
      SetID(space->GetLowestUniqueID(Filedb::GetFileItemSchema()->lowestID), 0);
  }
  // Comes after the ID is set, because joining marks a valid ID as assigned in the new provider.
  JoinProjectRegister();
}

void TMPFileRessourceInfo::DoAfterLoading(Bo_ns::TBlockFilter* filter) {
  TBlockObject::DoAfterLoading(filter);
  // A loaded item may already sit in a project, so it tries to join here as well.
  JoinProjectRegister();
}

// A reference to the item (a device's logo, a picture of a TFT element) finds it through the
// register of the item's project, which is known only once the item is in a project's file list:
// the provider made with the item is then made again inside that register.
void TMPFileRessourceInfo::JoinProjectRegister() {
  // The exchange happens once; later calls must not replace a provider that others may already
  // refer to.
  if (providerJoined_) return;
  IMPFileManager* manager = GetFileManager();
  IMPObject* owner = manager ? manager->AsMPO() : nullptr;
  IMPProject* project = owner ? owner->GetProject() : nullptr;
  Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
  // Outside a project the first provider stays in use, and a later call tries again.
  if (!items) return;
  // A pointer that GetItemIDProvider returned before this moment is no longer valid afterwards.
  delete provider_;
  provider_ =
      new Bo_ns::TItemIDProvider(this, nullptr, items, RessourceItemSchema(), nullptr);
  // The new provider knows nothing of the ID the item already has, so it is told here.
  if (IsIDValid()) provider_->MarkIDAssigned();
  providerJoined_ = true;
}

Bo_ns::IItemIDProvider* TMPFileRessourceInfo::GetItemIDProvider() { return provider_; }

std::wstring TMPFileRessourceInfo::GetName() {
  const std::wstring label = label_.GetText();
  // An item with ID 7 and an empty label reads as "(File 7)".
  return label.empty() ? Platform::FormatW(L"(File %d)", static_cast<int>(GetID())) : label;
}

IMPFileManager* TMPFileRessourceInfo::GetFileManager() {
  Bo_ns::IBlockObject* level = this;
  // The manager is the third parent up from the item. If the nesting of the file list changes,
  // this count has to follow; until then the cast gives null for any other object found there.
  for (int i = 0; i < 3 && level; ++i) level = level->GetParent();
  return level ? dynamic_cast<IMPFileManager*>(level) : nullptr;
}

// Finds the bytes by the item's block ID, so changing the ID parts the item from its content.
// Loading passes true and gets a new empty stream when none exists; pure lookups pass false and
// leave the container unchanged.
TMPFileRessourceStream* TMPFileRessourceInfo::ContainerStream(bool make) {
  auto* manager = dynamic_cast<TMPFileManager*>(GetFileManager());
  TMPFileRessourceContainer* container = manager ? manager->GetContainer() : nullptr;
  TMPFileSet* set = container ? container->GetMainSet() : nullptr;
  if (!set) return nullptr;
  return make ? set->GetOrAddStream(GetID()) : set->GetStreamByID(GetID());
}

Bo_ns::TBlockStream* TMPFileRessourceInfo::GetStream() {
  TMPFileRessourceStream* stream = ContainerStream(false);
  return stream ? stream->GetStream() : nullptr;
}

Bo_ns::TQRBMemoryStream* TMPFileRessourceInfo::GetContent() {
  Bo_ns::TBlockStream* stream = GetStream();
  if (!stream) return nullptr;
  // This is the container's own stream, not a copy, so its position is shared by all users and is
  // set back for each caller.
  stream->GetStream()->SetPosition(0);
  return stream->GetStream();
}

std::uint32_t TMPFileRessourceInfo::GetFileSize() {
  Bo_ns::TBlockStream* stream = GetStream();
  return stream ? static_cast<std::uint32_t>(stream->GetStream()->Size()) : 0;
}

std::span<const std::uint8_t> TMPFileRessourceInfo::GetStreamAdapter() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPFileRessourceInfo::GetStreamAdapter"));
  Bo_ns::TBlockStream* stream = GetStream();
  if (!stream || stream->GetStream()->Size() == 0) return {};
  // The span points into the container's buffer without copying, so it holds only until the bytes
  // are loaded anew, emptied or removed.
  return {stream->GetStream()->Memory(), static_cast<std::size_t>(stream->GetStream()->Size())};
}

// Gives an empty string when there is no manager, the folder does not exist or the name is
// refused; callers take that as "no file".
std::wstring TMPFileRessourceInfo::GetFilePath() {
  auto* manager = dynamic_cast<TMPFileManager*>(GetFileManager());
  if (!manager) return {};
  std::wstring name = label_.GetText();
  // The label may already carry its type's extension (a file added by its name).
  const std::wstring extension = manager->GetFileExtension(fileType_);
  if (!extension.empty()) {
    // Accepts extensions with or without the dot. Label "logo" with extension "png" gives
    // "logo.png"; "Logo.PNG" stays as it is, because case is ignored.
    const std::wstring suffix = extension.front() == L'.' ? extension : L"." + extension;
    // The length is tested first, since the subtraction for substr would wrap around for a name
    // shorter than the suffix.
    if (name.size() < suffix.size() ||
        Platform::CompareNoCase(name.substr(name.size() - suffix.size()), suffix) != 0)
      name += suffix;
  }
  fs::path file;
  if (!ResolveRessourceFile(fs::path(manager->GetRessourcePath()), name, file)) return {};
  return file.wstring();
}

void TMPFileRessourceInfo::ContentChanged() {
  if (IMPFileManager* manager = GetFileManager()) manager->Touch();
}

// Derives type and CRC from the bytes in memory and tells whether either changed. Call it only
// while the bytes are loaded: once SaveToFile has emptied the stream, it would set the type to
// RFT_NONE and the CRC to 0.
bool TMPFileRessourceInfo::UpdateProperties() {
  Bo_ns::TQRBMemoryStream* data = GetContent();
  std::uint32_t type = RFT_NONE;
  std::uint32_t hash = 0;
  if (data && data->Size() > 0) {
    IMPFileManager* manager = GetFileManager();
    // The manager's own detection goes first; the general one serves items outside a file list.
    type = manager ? manager->GetStreamType(data) : GetStreamFileType(*data);
    hash = Qrbutil_ns::CalcCrc32(data->Memory(), static_cast<std::size_t>(data->Size()));
  }
  const bool changed = type != fileType_ || hash != hash_;
  fileType_ = type;
  hash_ = hash;
  return changed;
}

bool TMPFileRessourceInfo::LoadContentFromFile(const std::wstring& fileName) {
  TMPFileRessourceStream* stream = ContainerStream(true);
  // False also when the file loaded well but has the type and CRC the item already had; the
  // manager is then not touched.
  if (!stream || !stream->LoadFromFile(fileName) || !UpdateProperties()) return false;
  ContentChanged();
  return true;
}

bool TMPFileRessourceInfo::LoadContentFromStream(Platform::Stream* source) {
  TMPFileRessourceStream* stream = ContainerStream(true);
  if (!stream) return false;
  stream->LoadFromStream(source);
  // Loading the same bytes again leaves the manager untouched.
  if (UpdateProperties()) ContentChanged();
  return true;
}

bool TMPFileRessourceInfo::ImportFile(const std::wstring& fileName) {
  const bool loaded = LoadContentFromFile(fileName);
  // A failed load returns before type and CRC are derived, so they are brought into line here with
  // the bytes now held.
  const bool updated = UpdateProperties();
  return loaded || updated;
}

bool TMPFileRessourceInfo::ImportStream(Platform::Stream* stream) {
  const bool loaded = LoadContentFromStream(stream);
  UpdateProperties();
  return loaded;
}

bool TMPFileRessourceInfo::ReloadFromFile() {
  const std::wstring path = GetFilePath();
  std::error_code ec;
  // Tested before LoadFromFile, which empties the stream at its start: when the file is missing,
  // the bytes in memory survive.
  if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return false;
  TMPFileRessourceStream* stream = ContainerStream(true);
  // Type and CRC are not derived again here, so hash_ keeps describing the content it was last
  // computed or read for.
  return stream && stream->LoadFromFile(path);
}

// Moves the bytes to the resource folder. Without checkHash an existing file is accepted as it is
// and never overwritten; with it, the file's CRC is compared with hash_ and a differing file is
// replaced.
bool TMPFileRessourceInfo::SaveToFile(bool checkHash) {
  const std::wstring path = GetFilePath();
  if (path.empty()) return false;
  const fs::path file(path);
  std::error_code ec;
  const bool exists = fs::is_regular_file(file, ec);
  std::uint32_t onDisk = 0;
  if (exists && checkHash) {
    std::vector<std::uint8_t> bytes;
    if (!Qrbutil_ns::ReadRegularFile(file, bytes)) return false;
    onDisk = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  }
  TMPFileRessourceStream* stream = ContainerStream(false);
  // Without bytes in memory there is nothing to write: a file on disk is never replaced by none.
  const bool hasBytes = stream && stream->GetSize() > 0;
  // With bytes in memory, hash_ 7 and a file of CRC 5, the file is written when checkHash is set;
  // a missing file is written either way.
  const bool write = hasBytes && (!exists || (checkHash && onDisk != hash_));
  // With nothing to write, success means that the file is there and, if checked, has the item's
  // CRC. The bytes in memory are kept on this path.
  if (!write) return exists && (!checkHash || onDisk == hash_);
  // Written beside the file and renamed into place, so that a failed write leaves the old one.
  fs::path temporary = file;
  // Appends to the whole name, so "logo.png" becomes "logo.png.part" in the same folder and the
  // rename stays within one file system.
  temporary += ".part";
  try {
    Bo_ns::TQRBMemoryStream* data = stream->GetStream()->GetStream();
    {
      // The inner block closes the file before it is renamed.
      Platform::FileStream out(temporary, Platform::FileStream::Mode::Create);
      out.WriteBuffer(data->Memory(), static_cast<std::size_t>(data->Size()));
    }
    fs::rename(temporary, file);
  } catch (const std::exception&) {
    // The form with an error code does not throw, so a failed clean-up still ends in the plain
    // false below.
    fs::remove(temporary, ec);
    return false;
  }
  // Only after the rename are the bytes known to be on disk. Type and CRC stay, as they still
  // describe the file.
  stream->Empty();
  return true;
}

void TMPFileRessourceInfo::PrepareWrite(Bo_ns::TBlockFilter* filter) {
  if (filter->GetDirection() != Bo_ns::BF_DIR_WRITE) return;
  auto* manager = dynamic_cast<TMPFileManager*>(GetFileManager());
  // Saved bytes live on disk only, so they are fetched back when the manager carries content. The
  // result is not needed: without a file, the bytes in memory are used as they are.
  if (manager && manager->CarriesContent()) ReloadFromFile();
}

bool TMPFileRessourceInfo::RemoveContent() {
  auto* manager = dynamic_cast<TMPFileManager*>(GetFileManager());
  TMPFileRessourceContainer* container = manager ? manager->GetContainer() : nullptr;
  TMPFileSet* set = container ? container->GetMainSet() : nullptr;
  // Removes only the container's stream; the file on disk and the item's type and CRC stay.
  return set && set->DeleteStream(GetID());
}

void TMPFileRessourceInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  PrepareWrite(filter);
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Label", &label_);
  values->DoIOUInt32(L"Hash", &hash_);
  values->DoIOUInt32(L"FileType", &fileType_);
  EndIO(values);
  // The read wrote straight into the members behind the properties, so cached property values are
  // renewed afterwards.
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) RefreshCachedValues();
}

std::int32_t TMPFileRessourceInfo::CheckContent() {
  Bo_ns::TQRBMemoryStream* data = GetContent();
  if (!data) return RFS_CANNOT_ANALYZE;
  // The checks below rely on fileType_, which has to match the present bytes first.
  UpdateProperties();
  std::int32_t result = RFS_UNSUPPORTED_FILE;
  // A PNG is examined further, whereas a font is accepted on its detected type alone.
  if (fileType_ == RFT_PNG) result = CheckPictureStream(*data, fileType_);
  else if (IsFontFileType(fileType_)) result = RFS_OK;
  // The checks may have moved the shared position.
  data->SetPosition(0);
  return result;
}

std::int32_t TMPFileRessourceInfo::TakeFile(const fs::path& file, std::uint64_t maxBytes) {
  struct stat info {};
  // A link is followed to its target, which must be a regular file.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return RFS_CANNOT_ANALYZE;
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return RFS_FILE_TOO_BIG;
  std::vector<std::uint8_t> bytes;
  // The read limit is one above maxBytes: with 100 allowed, a result of 101 bytes can be told from
  // a full 100.
  if (!Qrbutil_ns::ReadRegularFile(file, bytes, static_cast<std::size_t>(maxBytes) + 1))
    return RFS_CANNOT_ANALYZE;
  // The file may have grown after it was measured.
  if (bytes.size() > maxBytes) return RFS_FILE_TOO_BIG;
  Platform::MemoryStream source(std::move(bytes));
  TMPFileRessourceStream* stream = ContainerStream(true);
  if (!stream || !stream->LoadFromStream(&source)) return RFS_CANNOT_ANALYZE;
  // Also brings type and CRC up to date, through UpdateProperties.
  return CheckContent();
}

std::int32_t TMPFileRessourceInfo::TakeStream(Platform::Stream& stream, std::uint64_t maxBytes) {
  // Only the part from the present position counts: size 100 at position 40 leaves 60 bytes. A
  // position beyond the end is refused.
  const std::int64_t left = stream.Size() - stream.Position();
  if (left < 0) return RFS_CANNOT_ANALYZE;
  if (static_cast<std::uint64_t>(left) > maxBytes) return RFS_FILE_TOO_BIG;
  Platform::MemoryStream rest;
  // The rest is copied out first because LoadFromStream rewinds its source; given the caller's
  // stream, it would also take the bytes before the position.
  if (left > 0) rest.CopyFrom(stream, left);
  TMPFileRessourceStream* target = ContainerStream(true);
  if (!target || !target->LoadFromStream(&rest)) return RFS_CANNOT_ANALYZE;
  return CheckContent();
}

void RegisterFileRessourceInfoClass(Bo_ns::TQRBClassBroker& broker) {
  // Called even when the item's class is already registered, since the container classes check for
  // themselves.
  RegisterFileRessourceContainerClasses(broker);
  if (broker.IsRegistered(&ClassID_TMPFileRessourceInfo)) return;
  broker.Register(&ClassID_TMPFileRessourceInfo, &CreateRessourceInfo,
                  "Mpd_ns::TMPFileRessourceInfo");
}

}  // namespace Mpd_ns
