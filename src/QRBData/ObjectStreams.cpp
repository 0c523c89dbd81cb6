// Reading and writing a block object through a binary stream in its own binary format, copying
// one object into another through memory, comparing objects by the CRC-32 of their streams and
// checking that the IDs of children are unique.
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/TreeObject.h"
#include "QRBData/UID.h"
#include "QRBData/XMLFilter.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

const wchar_t* const kCopyBlockName = L"BO";
const wchar_t* const kDebugElement = L"DebugObject";

struct FilterDeleter {
  void operator()(TBlockFilter* filter) const {
    if (filter) filter->Release();
  }
};
using FilterPtr = std::unique_ptr<TBlockFilter, FilterDeleter>;

// Null for a binary format that has no filter.
FilterPtr MakeBinaryFilter(std::uint8_t format, Platform::Stream* stream, std::uint32_t mode,
                           const TBlockFilterVersion* versions) {
  switch (format) {
    case 0: return FilterPtr(new TBinaryFilter(stream, mode, versions));
    case 1: return FilterPtr(new TBigBinaryFilter(stream, mode, versions));
    case 2: return FilterPtr(new TBinaryFilter32(stream, mode | BF_MODE_UTF16, versions));
    default: return FilterPtr();
  }
}

void LogFilterError(TBlockFilter* filter) {
  const TBlockMsg* worst = filter->GetWorstMessage();
  std::wstring text;
  filter->GetMessagesText(text);
  (void)worst;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"Error: %s", text.c_str());
}

// Sets the copy-in-progress option for the lifetime of the guard, also when an exception passes.
class CopyMark {
 public:
  CopyMark(IBlockObject* a, IBlockObject* b) : a_(a), b_(b) {
    a_->SetOptions(a_->GetOptions() | BO_OPT_COPY_IN_PROGRESS);
    b_->SetOptions(b_->GetOptions() | BO_OPT_COPY_IN_PROGRESS);
  }
  ~CopyMark() {
    a_->SetOptions(a_->GetOptions() & ~BO_OPT_COPY_IN_PROGRESS);
    b_->SetOptions(b_->GetOptions() & ~BO_OPT_COPY_IN_PROGRESS);
  }
  CopyMark(const CopyMark&) = delete;
  CopyMark& operator=(const CopyMark&) = delete;

 private:
  IBlockObject* a_;
  IBlockObject* b_;
};

}  // namespace

bool TBlockObject::FromBinaryStream(Platform::Stream* stream, bool keepPosition,
                                    const TBlockFilterVersion* versions, std::uint32_t extraMode) {
  if (!stream) return false;
  const std::uint32_t mode = 0x09u | extraMode | (keepPosition ? BF_MODE_KEEP_POSITION : 0u);
  FilterPtr filter = MakeBinaryFilter(GetBinaryFormat(), stream, mode, versions);
  if (!filter) return false;
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TBlockObject::FromBinaryStream"));
  if (versions && versions->useProgressMonitor) filter->SetUseProgressMonitor(true);
  const std::int16_t status = filter->Read(GetClassName().c_str(), this);
  if (status >= 999) LogFilterError(filter.get());
  return status < 999;
}

bool TBlockObject::ToBinaryStream(Platform::Stream* stream, bool keepPosition,
                                  const TBlockFilterVersion* versions) {
  if (!stream) return false;
  const std::uint32_t mode = 0x09u | (keepPosition ? BF_MODE_KEEP_POSITION : 0u);
  FilterPtr filter = MakeBinaryFilter(GetBinaryFormat(), stream, mode, versions);
  std::int16_t status = 999;
  if (!filter) return false;
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::ToBinaryStream"));
  status = filter->Write(GetClassName().c_str(), this);
  if (status >= 999) LogFilterError(filter.get());
  return status < 999;
}

std::int16_t TBlockObject::FromBuffer(const void* buffer, std::size_t count,
                                      const TBlockFilterVersion* versions) {
  if (!buffer && count) return 999;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes, bytes + count));
  FilterPtr filter = MakeBinaryFilter(GetBinaryFormat(), &stream, BF_MODE_NO_FILE_HEADER, versions);
  // Nothing was read: callers treat anything at or above 999 as failure.
  if (!filter) return 999;
  return filter->Read(kCopyBlockName, this);
}

void IBlockObject::CopyFrom(IBlockObject* destination, IBlockObject* source,
                            const TBlockFilterVersion* versions) {
  if (!source || !destination) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"IBlockObject::CopyFrom - got INVALID Source, Dest: %s",
        destination ? destination->GetClassName().c_str() : L"INVALID");
    return;
  }
  Platform::MemoryStream stream;
  FilterPtr filter(new TBinaryFilter32(&stream, BF_MODE_OBJECT_COPY, versions));
  CopyMark mark(source, destination);
  filter->Write(kCopyBlockName, source);
  stream.Seek(0, Platform::SeekOrigin::Begin);
  filter->Open(&stream, 0xC000u, versions);
  filter->Read(kCopyBlockName, destination);
}

void TBlockObject::CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions) {
  IBlockObject::CopyFrom(this, source, versions);
}

bool TBlockObject::IsEqualTo(IBlockObject* other, const TBlockFilterVersion* versions) {
  if (!other) return false;
  Platform::MemoryStream otherStream;
  Platform::MemoryStream ownStream;
  {
    TBinaryFilter32 filter(&otherStream, BF_MODE_NO_FILE_HEADER, versions);
    filter.Write(kCopyBlockName, other);
  }
  {
    TBinaryFilter32 filter(&ownStream, BF_MODE_NO_FILE_HEADER, versions);
    filter.Write(kCopyBlockName, this);
  }
  otherStream.Seek(0, Platform::SeekOrigin::Begin);
  ownStream.Seek(0, Platform::SeekOrigin::Begin);
  return Qrbutil_ns::CalcStreamCRC32(otherStream, 0) == Qrbutil_ns::CalcStreamCRC32(ownStream, 0);
}

std::wstring TBlockObject::GetDebugText(const TBlockFilterVersion* versions) {
  Platform::MemoryStream stream;
  {
    TXMLFilter filter(&stream, 9, versions);
    filter.Write(kDebugElement, this);
  }
  const std::vector<std::uint8_t>& bytes = stream.Bytes();
  // The document is UTF-16LE behind a byte-order mark, which the text leaves out.
  const std::size_t skip = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE ? 2 : 0;
  if (bytes.size() <= skip) return std::wstring();
  return Platform::FromUtf16LE(bytes.data() + skip, bytes.size() - skip);
}

void TBlockObject::DebugToFile(const std::wstring& fileName, const TBlockFilterVersion* versions) {
  try {
    Platform::FileStream file(std::filesystem::path(fileName), Platform::FileStream::Mode::Create);
    TXMLFilter filter(&file, 0, versions);
    filter.Write(kDebugElement, this);
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"Error: %s",
                                             Platform::FromUtf8(error.what()).c_str());
  }
}

bool TBlockObject::ValidateChildIDs() {
  std::map<std::uint32_t, std::deque<IBlockObject*>> byID;
  std::deque<IBlockObject*> children;
  {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::ValidateChildIDs"));
    if (TBoPtrQueue* list = GetChildList()) children.assign(list->begin(), list->end());
  }
  for (IBlockObject* child : children) byID[child->GetID()].push_back(child);
  int duplicated = 0;
  for (const auto& [id, objects] : byID)
    if (id != 0 && objects.size() > 1) ++duplicated;
  bool valid = true;
  if (duplicated > 0) {
    std::wstring report;
    for (const auto& [id, objects] : byID) {
      if (objects.size() < 2) continue;
      report += Platform::FormatW(L"\nchild-id(%u) exist %u times for objects:", id,
                                  static_cast<unsigned>(objects.size()));
      for (IBlockObject* child : objects) {
        TUID uid;
        child->GetUIDAsTUID(&uid);
        report += Platform::FormatW(L"\n%s, uid%s", child->GetClassName().c_str(),
                                    uid.GetAsText().c_str());
      }
    }
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002,
        L"TBlockObject::ValidateChildIDs: Object of class %s (ID %d) contains childs(sum %u) with "
        L"*%i* none unique ids:%s",
        GetClassName().c_str(), static_cast<int>(GetID()), static_cast<unsigned>(children.size()),
        duplicated, report.c_str());
    valid = false;
  }
  for (IBlockObject* child : children)
    if (!child->ValidateChildIDs()) valid = false;
  return valid;
}

std::wstring IDSetToText(const std::set<std::uint32_t>& ids) {
  std::wstring text = L"[";
  for (std::uint32_t id : ids) text += Platform::FormatW(L"%d-", static_cast<int>(id));
  return text + L"]";
}

unsigned FillListWithEditObjects(ITreeObject* node, TObjectsList* list) {
  if (!node || !list) return 0;
  unsigned added = 0;
  for (unsigned i = 0; i < node->GetTreeChildCount(); ++i) {
    auto* editObject = dynamic_cast<IQRBEditObject*>(node->GetTreeChild(i));
    if (!editObject) continue;
    list->Add(TListObject(editObject));
    ++added;
  }
  return added;
}

}  // namespace Bo_ns
