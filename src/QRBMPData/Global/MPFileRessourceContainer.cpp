/*
 * Keeps the bytes of a project's resource files in memory and streams them through block filters.
 * The container holds one file set, the set holds one stream object per block ID, and each stream
 * object wraps a block stream with a CRC cached beside it. Bytes enter from a file, from a stream
 * or by a filter read; every path drops the cached CRC, which is computed again on demand. The
 * container restores its single set after construction and after reads, because GetMainSet finds
 * the set by block ID 0. On a write the container ID is computed from the stream IDs before the
 * values go out.
 */
#include "QRBMPData/Global/MPFileRessourceContainer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"

namespace Mpd_ns {

namespace {

// kContentID and kFileSetsID each appear twice, in the vector's constructor and in the DoIONamedBO
// call that streams it; change both uses together by changing the constant.
constexpr std::uint32_t kBytesID = 2;
constexpr std::uint32_t kContentID = 2;
constexpr std::uint32_t kFileSetsID = 2;
// CRC-32 trailer, first-call handling, the given write time kept.
constexpr std::uint32_t kContainerStreamMode = 0x2006;

Bo_ns::IQRBClass* CreateFileSet(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TMPFileSet(parent);
}

Bo_ns::IQRBClass* CreateRessourceStream(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TMPFileRessourceStream(parent);
}

}  // namespace

void RegisterFileRessourceContainerClasses(Bo_ns::TQRBClassBroker& broker) {
  // Each container constructor calls this, so a class already entered is skipped and repeated
  // calls do nothing.
  if (!broker.IsRegistered(&ClassID_TMPFileSet))
    broker.Register(&ClassID_TMPFileSet, &CreateFileSet, "Mpd_ns::TMPFileSet");
  if (!broker.IsRegistered(&ClassID_TMPFileRessourceStream))
    broker.Register(&ClassID_TMPFileRessourceStream, &CreateRessourceStream,
                    "Mpd_ns::TMPFileRessourceStream");
}

// ---- TMPFileRessourceStream ----

TMPFileRessourceStream::TMPFileRessourceStream(Bo_ns::IBlockObject* parent)
    : Bo_ns::IQRBClass(&ClassID_TMPFileRessourceStream),
      TBlockObject(parent, 0, false, 0),
      bytes_(new Bo_ns::TBlockStream(this, kBytesID)) {}

TMPFileRessourceStream::~TMPFileRessourceStream() {
  // The announcement takes the block stream itself, so it has to come before the delete.
  Bo_ns::AnnounceDelete(bytes_);
  delete bytes_;
}

void TMPFileRessourceStream::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  // The cached CRC belongs to the bytes held before the read. It is dropped ahead of the skip
  // test, so it goes even when the named child is not read.
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) hash_ = 0;
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* bytes = bytes_;
  filter->DoIONamedBO(L"FileStream", &bytes, 0);
}

std::uint32_t TMPFileRessourceStream::GetHash() {
  // Zero doubles as "not computed yet". The cache is dropped only by a filter read and by Empty,
  // which both load methods call first; an empty stream simply runs through here again at each
  // call.
  if (hash_ != 0) return hash_;
  // Over all bytes whatever the position a load left: the hash names the content.
  Bo_ns::TQRBMemoryStream* data = bytes_->GetStream();
  hash_ = data->Size() > 0 ? Qrbutil_ns::CalcCrc32(data->Memory(), static_cast<std::size_t>(
                                                                       data->Size()))
                           : 0;
  return hash_;
}

std::uint32_t TMPFileRessourceStream::GetSize() {
  return static_cast<std::uint32_t>(bytes_->GetStream()->Size());
}

void TMPFileRessourceStream::Empty() {
  bytes_->GetStream()->Clear();
  hash_ = 0;
}

// Empties the object first, so a failed load leaves no bytes rather than the former ones. The file
// is read in two passes: up to the measured size straight into the buffer, then whatever was added
// since.
bool TMPFileRessourceStream::LoadFromFile(const std::wstring& fileName) {
  Empty();
  const int fd = Qrbutil_ns::OpenRegularFileForReading(std::filesystem::path(fileName));
  if (fd < 0) return false;
  // The bytes go straight into the stream's buffer, sized once from the file: a resource of tens
  // of megabytes is neither grown piece by piece nor copied a second time.
  Bo_ns::TQRBMemoryStream* data = bytes_->GetStream();
  struct stat info {};
  // The limit is tested on the measured size before memory is set aside for it.
  bool ok = ::fstat(fd, &info) == 0 && info.st_size >= 0 &&
            static_cast<std::uint64_t>(info.st_size) <= kMaxRessourceBytes;
  // Growing the buffer can throw. Catching here turns that into a plain failure and still lets the
  // descriptor be closed below.
  try {
    const auto size = ok ? static_cast<std::size_t>(info.st_size) : 0;
    if (size > 0) data->SetSize(static_cast<std::int64_t>(size));
    std::size_t got = 0;
    while (ok && got < size) {
      const ssize_t n = ::read(fd, data->Memory() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      // A read of 0 bytes before the measured size is reached means the file shrank; that is no
      // error, and the buffer is cut to what arrived.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // With 100 bytes measured and 80 read, the size drops to 80, so no unread tail counts as
    // content.
    if (ok && got < size) data->SetSize(static_cast<std::int64_t>(got));
    // A file that grew after it was measured is read on, as long as it stays inside the limit.
    std::uint8_t more[65536];
    // For an unchanged file this loop makes a single read that returns 0. For one measured at 100
    // bytes and now 130 long it appends the other 30.
    while (ok) {
      const ssize_t n = ::read(fd, more, sizeof more);
      if (n < 0 && errno == EINTR) continue;
      // A negative count is ruled out before it is added to the size, and the limit is tested
      // before the piece is appended, so the stream never passes it.
      if (n < 0 || static_cast<std::uint64_t>(data->Size() + n) > kMaxRessourceBytes) ok = false;
      if (!ok || n == 0) break;
      // The first pass wrote through the raw pointer, which does not move the stream's position;
      // without this step the piece could land on bytes already read.
      data->SetPosition(data->Size());
      data->WriteBuffer(more, static_cast<std::size_t>(n));
    }
  } catch (const std::exception&) {
    ok = false;
  }
  ::close(fd);
  if (!ok) {
    // Drops a partly read file, so that a caller never finds half a resource.
    Empty();
    return false;
  }
  data->SetPosition(0);
  return true;
}

bool TMPFileRessourceStream::LoadFromStream(Platform::Stream* stream) {
  Empty();
  if (!stream) return false;
  try {
    // Rewinds the source, so the whole of it is taken wherever the caller left its position.
    stream->SetPosition(0);
    Bo_ns::TQRBMemoryStream* data = bytes_->GetStream();
    // An empty source is a success that leaves the object without bytes.
    if (stream->Size() > 0) data->CopyFrom(*stream, stream->Size());
    data->SetPosition(0);
  } catch (const std::exception&) {
    Empty();
    return false;
  }
  return true;
}

// ---- TMPFileSet ----

TMPFileSet::TMPFileSet(Bo_ns::IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0),
      content_(&ClassID_TMPFileRessourceStream, this, kContentID, L"Fileset", 0) {
  // Unlike the stream class, which hands its class ID to its base constructor, the set enters its
  // own after TMPObject is built.
  SetClassInfo(&ClassID_TMPFileSet);
}

// Clearing in the destructor body lets the streams go while their parent set is still whole.
TMPFileSet::~TMPFileSet() { content_.Clear(); }

void TMPFileSet::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* content = &content_;
  filter->DoIONamedBO(L"&Content", &content, kContentID);
}

// The first search computes the CRC of each stream it passes; later ones use the cached values. A
// hash of 0 matches the first stream without bytes.
TMPFileRessourceStream* TMPFileSet::FindStream(std::uint32_t hash) {
  for (std::uint32_t i = 0; i < content_.Size(); ++i)
    if (auto* stream = dynamic_cast<TMPFileRessourceStream*>(content_.GetByIndex(i));
        stream && stream->GetHash() == hash)
      return stream;
  return nullptr;
}

TMPFileRessourceStream* TMPFileSet::GetStreamByID(std::uint32_t id) {
  for (std::uint32_t i = 0; i < content_.Size(); ++i)
    if (auto* stream = dynamic_cast<TMPFileRessourceStream*>(content_.GetByIndex(i));
        stream && stream->GetID() == id)
      return stream;
  return nullptr;
}

TMPFileRessourceStream* TMPFileSet::GetOrAddStream(std::uint32_t id) {
  if (TMPFileRessourceStream* stream = GetStreamByID(id)) return stream;
  auto* stream = dynamic_cast<TMPFileRessourceStream*>(content_.InsertNew(-1));
  // The new stream gets its ID only after insertion, and it is this ID that lets the next
  // GetStreamByID find it. It starts without bytes.
  if (stream) stream->SetID(id, 0);
  return stream;
}

bool TMPFileSet::DeleteStream(std::uint32_t id) {
  TMPFileRessourceStream* stream = GetStreamByID(id);
  if (!stream) return false;
  content_.DeleteObject(stream);
  return true;
}

// ---- TMPFileRessourceContainer ----

const Bo_ns::TBlockFilterVersion& TMPFileRessourceContainer::StreamVersions() {
  // Built once and kept for the whole run, since filters are handed its address. Each byte is one
  // part of a version: 0x08000000 is 8.0.0.0.
  static const Bo_ns::TBlockFilterVersion versions = [] {
    Bo_ns::TBlockFilterVersion record;
    record.fileVersion = 0x01000000;
    record.lowestSoftwareVersion = 0x01000000;
    record.lowestFirmwareVersion = 0x08000000;
    record.lowestReadableVersion = 0x01000000;
    return record;
  }();
  return versions;
}

TMPFileRessourceContainer::TMPFileRessourceContainer(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0),
      fileSets_(&ClassID_TMPFileSet, this, kFileSetsID, L"RessourceFileStream", 0) {
  // fileSets_ knows its element type only as a class ID, so the classes are entered before
  // KeepOneSet asks for a new set.
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
    RegisterFileRessourceContainerClasses(*broker);
  KeepOneSet();
}

TMPFileRessourceContainer::~TMPFileRessourceContainer() { fileSets_.Clear(); }

void TMPFileRessourceContainer::KeepOneSet() {
  while (fileSets_.Size() > 1) fileSets_.Delete(static_cast<int>(fileSets_.Size()) - 1);
  // A set made here gets block ID 0, the one GetMainSet looks for. A set that is already there
  // keeps its ID, whatever it is.
  if (fileSets_.Size() == 0)
    if (Bo_ns::IBlockObject* set = fileSets_.InsertNew(-1)) set->SetID(0, 0);
}

void TMPFileRessourceContainer::PrepareWrite(Bo_ns::TBlockFilter* filter) {
  // On a read containerID_ is left alone, because the value in the stream replaces it.
  if (filter->GetDirection() == Bo_ns::BF_DIR_WRITE) containerID_ = ComputeContainerID();
}

void TMPFileRessourceContainer::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // Must run before the values block, which writes containerID_.
  PrepareWrite(filter);
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"ContainerID", &containerID_);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* sets = &fileSets_;
  filter->DoIONamedBO(L"&FileSets", &sets, kFileSetsID);
  // The stream may have brought no set or several; one is left either way.
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) KeepOneSet();
}

TMPFileSet* TMPFileRessourceContainer::GetMainSet() {
  return dynamic_cast<TMPFileSet*>(fileSets_.TBOBaseVector::GetByID(0));
}

// Only the IDs count, not the bytes: IDs 5 and 12 give the text "512" and a CRC over its 6 bytes,
// and new bytes under the same ID change nothing. No streams give 0.
std::uint32_t TMPFileRessourceContainer::ComputeContainerID() {
  TMPFileSet* set = GetMainSet();
  Bo_ns::IBOBaseVector* content = set ? set->GetContent() : nullptr;
  std::wstring text;
  for (std::uint32_t i = 0; content && i < content->Size(); ++i)
    if (Bo_ns::IBlockObject* stream = content->GetByIndex(i))
      text += Platform::FormatW(L"%u", stream->GetID());
  const std::u16string units = Platform::ToUtf16(text);
  return units.empty() ? 0 : Qrbutil_ns::CalcCrc32(units.data(), units.size() * 2);
}

IMPFileSet* TMPFileRessourceContainer::AddFileSet(IMPFileSet* set) {
  if (!set) return dynamic_cast<TMPFileSet*>(fileSets_.InsertNew(-1));
  // A set of another implementation cannot be held by the vector; it gives null and nothing is
  // inserted. Sets beyond the first last only until the next read, when KeepOneSet cuts them off.
  auto* object = dynamic_cast<TMPFileSet*>(set);
  if (!object) return nullptr;
  fileSets_.InsertElem(fileSets_.Size(), object, true);
  return object;
}

IMPFileSet* TMPFileRessourceContainer::GetFileSet(std::uint32_t blockID) {
  return dynamic_cast<TMPFileSet*>(fileSets_.TBOBaseVector::GetByID(blockID));
}

bool TMPFileRessourceContainer::WriteToStream(Platform::Stream* stream, std::uint32_t writeTime) {
  if (!stream) return false;
  // The resource bytes make nearly all of the stream: its buffer grows once for them.
  if (auto* memory = dynamic_cast<Platform::MemoryStream*>(stream)) {
    // Allows 64 bytes beside each resource and 4096 for the rest: resources of 1000 and 3000 bytes
    // reserve 4000 + 128 + 4096 = 8224 beyond the present size. This is only a reservation; a
    // larger result is still written.
    std::uint64_t bytes = 0;
    if (TMPFileSet* set = GetMainSet())
      for (std::uint32_t i = 0; i < set->GetContent()->Size(); ++i)
        if (auto* item = dynamic_cast<TMPFileRessourceStream*>(set->GetContent()->GetByIndex(i)))
          bytes += item->GetSize() + 64;
    memory->Reserve(memory->Size() + static_cast<std::int64_t>(bytes) + 4096);
  }
  Bo_ns::TBinaryFilter32 filter(stream, kContainerStreamMode, &StreamVersions());
  *filter.GetWriteTimeRef() = writeTime;
  return filter.Write(L"QRC8", this) == Bo_ns::BF_OK;
}

bool TMPFileRessourceContainer::ReadFromStream(Platform::Stream* stream) {
  if (!stream) return false;
  // Mode, version record and root name are the same as in WriteToStream; change them in both
  // places or neither.
  Bo_ns::TBinaryFilter32 filter(stream, kContainerStreamMode, &StreamVersions());
  const bool read = filter.Read(L"QRC8", this) == Bo_ns::BF_OK;
  // A read that broke off still leaves the one set the rest of the system uses.
  KeepOneSet();
  return read;
}

}  // namespace Mpd_ns
