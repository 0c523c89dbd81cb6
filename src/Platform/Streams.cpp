#include "Platform/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "Platform/HugePages.h"

namespace Platform {

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;
// Keeps single system calls well inside ssize_t.
constexpr std::size_t kMaxIoChunk = std::size_t{1} << 30;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::int64_t AddClamped(std::int64_t base, std::int64_t offset) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(base, offset, &result)) {
    return offset < 0 ? 0 : std::numeric_limits<std::int64_t>::max();
  }
  return std::max<std::int64_t>(result, 0);
}

}  // namespace

// ---- Stream ----

void Stream::ReadBuffer(void* buffer, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    std::size_t n = Read(bytes + done, count - done);
    if (n == 0) throw StreamError("Stream read error");
    done += n;
  }
}

void Stream::WriteBuffer(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    std::size_t n = Write(bytes + done, count - done);
    if (n == 0) throw StreamError("Stream write error");
    done += n;
  }
}

std::int64_t Stream::CopyFrom(Stream& source, std::int64_t count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Bytes already in memory go over in one write, without passing through a chunk.
  if (auto* memory = dynamic_cast<MemoryStream*>(&source);
      memory && memory != this && memory->Size() - memory->Position() >= count) {
    WriteBuffer(memory->Memory() + memory->Position(), static_cast<std::size_t>(count));
    memory->Seek(count, SeekOrigin::Current);
    return count;
  }
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(
      std::min<std::int64_t>(count, static_cast<std::int64_t>(kCopyChunk))));
  std::int64_t left = count;
  while (left > 0) {
    auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= static_cast<std::int64_t>(n);
  }
  return count;
}

namespace {

// Past this capacity the allocator maps a stream's buffer fresh from the system on every growth,
// and each of its pages costs a fault when first written.
constexpr std::size_t kLargeBuffer = kHugePageBuffer;

// The buffer of the last stream this thread let go that had grown past kSpareMin, for the next one
// that grows as far: a buffer of that size lies outside the heap, or at the top that the heap
// trims when it is freed, and every page of a fresh one costs a fault when first written, on
// every save and every copy of an object tree. Buffers from kLargeBuffer on have huge pages.
constexpr std::size_t kSpareMin = std::size_t{64} << 10;
// A stream takes no spare of more than twice what its growth asks for (which is twice what it
// holds already): streams that live long (undo states) would hold the rest for nothing.
constexpr std::size_t kSpareOversize = 2;

// Trivially destroyed, so that streams destroyed after the thread's own objects (in other
// thread-local objects) find the state still there and keep nothing.
enum : std::uint8_t { kSpareNone, kSpareLive, kSpareGone };
constinit thread_local std::vector<std::uint8_t>* t_spare = nullptr;
constinit thread_local std::uint8_t t_spareState = kSpareNone;

struct SpareReaper {
  ~SpareReaper() {
    delete t_spare;
    t_spare = nullptr;
    t_spareState = kSpareGone;
  }
};

std::vector<std::uint8_t>* Spare() {
  if (t_spareState == kSpareLive) return t_spare;
  if (t_spareState == kSpareGone) return nullptr;
  thread_local SpareReaper reaper;
  static_cast<void>(reaper);
  t_spare = new std::vector<std::uint8_t>;
  t_spareState = kSpareLive;
  return t_spare;
}

// Moves the content into the thread's spare buffer when that holds needed bytes without being far
// larger; false leaves the growth to the caller.
bool TakeSpareBuffer(std::vector<std::uint8_t>& data, std::size_t needed) {
  if (needed < kSpareMin || needed >= kLargeBuffer || t_spareState != kSpareLive) return false;
  std::vector<std::uint8_t>& spare = *t_spare;
  const std::size_t room = spare.capacity();
  if (room < needed || room <= data.capacity() || room / kSpareOversize > needed) return false;
  spare.assign(data.begin(), data.end());
  data.swap(spare);
  std::vector<std::uint8_t>().swap(spare);
  return true;
}

// Keeps the buffer of a stream that goes as the thread's spare when it is larger than the spare.
void KeepSpareBuffer(std::vector<std::uint8_t>& data) {
  const std::size_t room = data.capacity();
  if (room < kSpareMin || room >= kLargeBuffer) return;
  std::vector<std::uint8_t>* spare = Spare();
  if (!spare || spare->capacity() >= room) return;
  data.clear();
  spare->swap(data);
}

// Grows a large buffer to twice its capacity with huge pages asked for, so that writing tens of
// megabytes costs a fault per 2 MB rather than per 4 KB; without them it is an ordinary growth.
void GrowLarge(std::vector<std::uint8_t>& data, std::size_t needed) {
  std::vector<std::uint8_t> bigger;
  bigger.reserve(HugePageAllocationSize(std::max(needed, data.capacity() * 2)));
  AdviseHugePages(bigger.data(), bigger.capacity());
  bigger.assign(data.begin(), data.end());
  data.swap(bigger);
}

// Makes room past the capacity for size bytes at least: from the spare where it fits, with huge
// pages where it is large, else left to the vector's own growth.
void Grow(std::vector<std::uint8_t>& data, std::size_t size) {
  if (TakeSpareBuffer(data, std::max(size, data.capacity() * 2))) return;
  if (size >= kLargeBuffer) GrowLarge(data, size);
}

}  // namespace

MemoryStream::~MemoryStream() { KeepSpareBuffer(data_); }

// ---- MemoryStream ----

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = origin == SeekOrigin::Begin     ? 0
                      : origin == SeekOrigin::Current ? pos_
                                                      : Size();
  pos_ = origin == SeekOrigin::Begin ? std::max<std::int64_t>(offset, 0) : AddClamped(base, offset);
  return pos_;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
  if (count == 0 || pos_ >= Size()) return 0;
  std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(Size() - pos_));
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += static_cast<std::int64_t>(n);
  return n;
}

std::size_t MemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return 0;
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() - pos_)) {
    throw StreamError("Out of memory while expanding memory stream");
  }
  const std::int64_t end = pos_ + static_cast<std::int64_t>(count);
  if (pos_ == Size()) {
    // An append copies the bytes once, where a resize would fill them with zeros first.
    try {
      const auto size = static_cast<std::size_t>(end);
      if (size > data_.capacity()) Grow(data_, size);
      const auto* from = static_cast<const std::uint8_t*>(buffer);
      data_.insert(data_.end(), from, from + count);
    } catch (const std::bad_alloc&) {
      throw StreamError("Out of memory while expanding memory stream");
    } catch (const std::length_error&) {
      throw StreamError("Out of memory while expanding memory stream");
    }
    pos_ = end;
    return count;
  }
  // Writing after a seek beyond the end fills the gap with zeros.
  if (end > Size()) SetSize(end);
  std::memcpy(data_.data() + pos_, buffer, count);
  pos_ = end;
  return count;
}

void MemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw StreamError("Invalid stream size");
  try {
    const auto size = static_cast<std::size_t>(newSize);
    if (size > data_.capacity()) Grow(data_, size);
    data_.resize(size);
  } catch (const std::bad_alloc&) {
    throw StreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw StreamError("Out of memory while expanding memory stream");
  }
  if (pos_ > newSize) pos_ = newSize;
}

void MemoryStream::Reserve(std::int64_t size) {
  if (size <= 0 || static_cast<std::uint64_t>(size) <= data_.capacity()) return;
  try {
    const auto wanted = static_cast<std::size_t>(size);
    if (wanted >= kLargeBuffer) GrowLarge(data_, wanted);
    else if (!TakeSpareBuffer(data_, wanted)) data_.reserve(wanted);
  } catch (const std::bad_alloc&) {
    throw StreamError("Out of memory while expanding memory stream");
  } catch (const std::length_error&) {
    throw StreamError("Out of memory while expanding memory stream");
  }
}

void MemoryStream::LoadFromFile(const std::filesystem::path& path) {
  FileStream file(path, FileStream::Mode::Read);
  LoadFromStream(file);
}

void MemoryStream::SaveToFile(const std::filesystem::path& path) const {
  FileStream file(path, FileStream::Mode::Create);
  file.WriteBuffer(data_.data(), data_.size());
}

void MemoryStream::LoadFromStream(Stream& source) {
  source.SetPosition(0);
  const std::int64_t size = source.Size();
  // Read into a new buffer first: a failed read leaves the content as it was.
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::exception&) {
    throw StreamError("Out of memory while expanding memory stream");
  }
  source.ReadBuffer(bytes.data(), bytes.size());
  data_ = std::move(bytes);
  pos_ = 0;
}

// ---- FileStream ----

FileStream::FileStream(const std::filesystem::path& path, Mode mode) : path_(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  const char* what = mode == Mode::Create ? "Cannot create file " : "Cannot open file ";
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw StreamError(what + Quoted(path) + ". " + ErrnoText(errno));
  // A directory opens read-only on Linux; it is no file to stream.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw StreamError(what + Quoted(path) + ". " + ErrnoText(EISDIR));
  }
}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t FileStream::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    throw StreamError("Cannot get size of " + Quoted(path_) + ". " + ErrnoText(errno));
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t FileStream::Position() const {
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0)
    throw StreamError("Cannot get position in " + Quoted(path_) + ". " + ErrnoText(errno));
  return static_cast<std::int64_t>(pos);
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t target = 0;
  switch (origin) {
    case SeekOrigin::Begin: target = std::max<std::int64_t>(offset, 0); break;
    case SeekOrigin::Current: target = AddClamped(Position(), offset); break;
    case SeekOrigin::End: target = AddClamped(Size(), offset); break;
  }
  off_t pos = ::lseek(fd_, static_cast<off_t>(target), SEEK_SET);
  if (pos < 0) throw StreamError("Cannot seek in " + Quoted(path_) + ". " + ErrnoText(errno));
  return static_cast<std::int64_t>(pos);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, bytes + done, std::min(count - done, kMaxIoChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StreamError("Cannot read from " + Quoted(path_) + ". " + ErrnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t FileStream::Write(const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, bytes + done, std::min(count - done, kMaxIoChunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StreamError("Cannot write to " + Quoted(path_) + ". " + ErrnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void FileStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw StreamError("Invalid stream size");
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(newSize));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) throw StreamError("Cannot set size of " + Quoted(path_) + ". " + ErrnoText(errno));
  // As in the memory stream, the position stays unless it now lies beyond the end.
  if (Position() > newSize) Seek(newSize, SeekOrigin::Begin);
}

}  // namespace Platform
