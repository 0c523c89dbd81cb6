#include "QRBMPData/Global/MPFileRessourceInfo.h"

#include <sys/stat.h>

#include "Platform/Streams.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBMPData/Project/MPFileTypes.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"

namespace Mpd_ns {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kContentBlockID = 1;

Bo_ns::IQRBClass* CreateRessourceInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TMPFileRessourceInfo(parent);
}

bool Refuse(std::wstring* reason, const wchar_t* text) {
  if (reason) *reason = text;
  return false;
}

}  // namespace

bool IsPlainRessourceName(const std::wstring& name, std::wstring* reason) {
  if (name.empty()) return Refuse(reason, L"the name is empty");
  if (name == L"." || name == L"..") return Refuse(reason, L"the name names a folder");
  for (wchar_t ch : name) {
    if (ch == L'/' || ch == L'\\') return Refuse(reason, L"the name holds a path");
    if (ch < 0x20 || ch == 0x7F) return Refuse(reason, L"the name holds a control character");
  }
  if (name.size() >= 2 && name[1] == L':') return Refuse(reason, L"the name holds a drive");
  return true;
}

bool ResolveRessourceFile(const fs::path& folder, const std::wstring& name, fs::path& file,
                          std::wstring* reason) {
  if (!IsPlainRessourceName(name, reason)) return false;
  std::error_code ec;
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return Refuse(reason, L"the resource folder does not exist");
  const fs::path target = fs::weakly_canonical(base / fs::path(name), ec);
  if (ec || target.parent_path() != base)
    return Refuse(reason, L"the name leads out of the resource folder");
  file = target;
  return true;
}

TMPFileRessourceInfo::TMPFileRessourceInfo(Bo_ns::IBlockObject* parent)
    : Bo_ns::IQRBClass(&ClassID_TMPFileRessourceInfo),
      TBlockObject(parent, 0, false, 0),
      label_(this, 255, L"", Bo_ns::VS_BIG_SIZE, nullptr),
      content_(new Bo_ns::TBlockStream(this, kContentBlockID)),
      provider_(new Bo_ns::TItemIDProvider(this, nullptr, nullptr, Filedb::GetFileItemSchema(),
                                           nullptr)) {}

TMPFileRessourceInfo::~TMPFileRessourceInfo() {
  delete provider_;
  Bo_ns::AnnounceDelete(content_);
  delete content_;
}

void TMPFileRessourceInfo::InitAfterInsert() {
  if (GetID() != 0) return;
  auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
  if (Bo_ns::IIDSpace* space = list ? list->GetIDSpace() : nullptr)
    SetID(space->GetLowestUniqueID(Filedb::GetFileItemSchema()->lowestID), 0);
}

Bo_ns::IItemIDProvider* TMPFileRessourceInfo::GetItemIDProvider() { return provider_; }

Bo_ns::TQRBMemoryStream* TMPFileRessourceInfo::GetContent() { return content_->GetStream(); }

bool TMPFileRessourceInfo::HasContent() { return content_->GetStream()->Size() > 0; }

void TMPFileRessourceInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Label", &label_);
  values->DoIOUInt32(L"Hash", &hash_);
  values->DoIOUInt32(L"FileType", &fileType_);
  values->DoIOUInt32(L"FileSize", &fileSize_);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  bool carried = true;
  if (filter->GetDirection() == Bo_ns::BF_DIR_WRITE) {
    carried = false;
    for (Bo_ns::IBlockObject* p = GetParent(); p; p = p->GetParent())
      if (auto* carrier = dynamic_cast<IMPRessourceCarrier*>(p)) {
        carried = carrier->CarriesContent();
        break;
      }
  }
  if (carried) {
    Bo_ns::IBlockObject* content = content_;
    filter->DoIONamedBO(L"&Content", &content, kContentBlockID);
    // What a file says about its content is checked against the content itself.
    if (filter->GetDirection() == Bo_ns::BF_DIR_READ && HasContent()) CheckContent();
  } else {
    // The block stays, empty, so that every reader finds the same layout.
    Bo_ns::TBlockStream empty(nullptr, kContentBlockID);
    Bo_ns::IBlockObject* none = &empty;
    filter->DoIONamedBO(L"&Content", &none, kContentBlockID);
  }
}

std::int32_t TMPFileRessourceInfo::CheckContent() {
  Bo_ns::TQRBMemoryStream* data = content_->GetStream();
  fileSize_ = static_cast<std::uint32_t>(data->Size());
  data->SetPosition(0);
  hash_ = data->Size() > 0 ? Qrbutil_ns::CalcStreamCRC32(*data, 0) : 0;
  fileType_ = GetStreamFileType(*data);
  std::int32_t result = RFS_UNSUPPORTED_FILE;
  if (fileType_ == RFT_PNG) result = CheckPictureStream(*data, fileType_);
  else if (IsFontFileType(fileType_)) result = RFS_OK;
  data->SetPosition(0);
  return result;
}

std::int32_t TMPFileRessourceInfo::TakeFile(const fs::path& file, std::uint64_t maxBytes) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return RFS_CANNOT_ANALYZE;
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return RFS_FILE_TOO_BIG;
  std::vector<std::uint8_t> bytes;
  if (!Qrbutil_ns::ReadRegularFile(file, bytes, static_cast<std::size_t>(maxBytes) + 1))
    return RFS_CANNOT_ANALYZE;
  // The file may have grown after it was measured.
  if (bytes.size() > maxBytes) return RFS_FILE_TOO_BIG;
  Bo_ns::TQRBMemoryStream* data = content_->GetStream();
  data->Clear();
  if (!bytes.empty()) data->WriteBuffer(bytes.data(), bytes.size());
  return CheckContent();
}

std::int32_t TMPFileRessourceInfo::TakeStream(Platform::Stream& stream, std::uint64_t maxBytes) {
  const std::int64_t left = stream.Size() - stream.Position();
  if (left < 0) return RFS_CANNOT_ANALYZE;
  if (static_cast<std::uint64_t>(left) > maxBytes) return RFS_FILE_TOO_BIG;
  Bo_ns::TQRBMemoryStream* data = content_->GetStream();
  data->Clear();
  if (left > 0) data->CopyFrom(stream, left);
  return CheckContent();
}

std::int32_t TMPFileRessourceInfo::LoadFromFolder(const fs::path& folder, std::uint64_t maxBytes) {
  fs::path file;
  if (!ResolveRessourceFile(folder, label_.GetText(), file)) return RFS_CANNOT_ANALYZE;
  return TakeFile(file, maxBytes);
}

void RegisterFileRessourceInfoClass(Bo_ns::TQRBClassBroker& broker) {
  if (broker.IsRegistered(&ClassID_TMPFileRessourceInfo)) return;
  broker.Register(&ClassID_TMPFileRessourceInfo, &CreateRessourceInfo,
                  "Mpd_ns::TMPFileRessourceInfo");
}

}  // namespace Mpd_ns
