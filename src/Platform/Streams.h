#pragma once
// Byte streams with the behaviour the system's file code relies on: size, position, seek,
// read, write, set size and copy from another stream. Classes: Stream, MemoryStream, FileStream.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

enum class SeekOrigin { Begin, Current, End };

// Thrown where a stream cannot do what was asked (a file that does not open, a read past the
// end where the caller demanded all bytes). Callers that answer with a status catch it.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Stream {
 public:
  virtual ~Stream() = default;
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  // Returns the new position; seeking before the start clamps to 0.
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes count bytes; returns how many were written.
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual void SetSize(std::int64_t newSize) = 0;

  void SetPosition(std::int64_t pos) { Seek(pos, SeekOrigin::Begin); }
  // Reads exactly count bytes or throws StreamError.
  void ReadBuffer(void* buffer, std::size_t count);
  // Writes exactly count bytes or throws StreamError.
  void WriteBuffer(const void* buffer, std::size_t count);
  // Copies count bytes from source's current position; count 0 copies the whole source from its
  // start. Returns the number of bytes copied.
  std::int64_t CopyFrom(Stream& source, std::int64_t count);
};

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
  MemoryStream(const MemoryStream&) = default;
  MemoryStream(MemoryStream&&) noexcept = default;
  MemoryStream& operator=(const MemoryStream&) = default;
  MemoryStream& operator=(MemoryStream&&) noexcept = default;
  // A buffer of some hundred kilobytes stays with the thread for its next stream that grows as
  // far (see TakeSpareBuffer in the source).
  ~MemoryStream() override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  std::int64_t Position() const override { return pos_; }
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  void SetSize(std::int64_t newSize) override;

  // The next count bytes in place, the position moved past them; null when fewer are left. The
  // block readers take their fixed-width fields this way, without a call per value.
  [[gnu::always_inline]] const std::uint8_t* ReadInPlace(std::size_t count) {
    // The position is never negative; past the end nothing is left.
    const std::int64_t left = Size() - pos_;
    if (count > static_cast<std::size_t>(INT64_MAX) || static_cast<std::int64_t>(count) > left)
      return nullptr;
    const std::uint8_t* at = data_.data() + pos_;
    pos_ += static_cast<std::int64_t>(count);
    return at;
  }

  // The same for a caller that knows the count bytes to be there: the block readers check a
  // whole block against the size once.
  [[gnu::always_inline]] const std::uint8_t* TakeInPlace(std::size_t count) {
    const std::uint8_t* at = data_.data() + pos_;
    pos_ += static_cast<std::int64_t>(count);
    return at;
  }

  // Appends count bytes where the position stands at the end and the buffer has room, without
  // the growth checks of Write; false, with nothing written, sends the caller to Write. The block
  // writers put their small fields in this way.
  bool TryAppend(const void* bytes, std::size_t count) {
    if (pos_ != static_cast<std::int64_t>(data_.size()) || data_.capacity() - data_.size() < count)
      return false;
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    data_.insert(data_.end(), from, from + count);
    pos_ += static_cast<std::int64_t>(count);
    return true;
  }

  // TryAppend of a count the caller's compiler knows: a field's few bytes go in without a
  // library call.
  template <std::size_t kCount>
  [[gnu::always_inline]] bool TryAppendFew(const std::uint8_t* bytes) {
    if (pos_ != static_cast<std::int64_t>(data_.size()) || data_.capacity() - data_.size() < kCount)
      return false;
    for (std::size_t i = 0; i < kCount; ++i) data_.push_back(bytes[i]);
    pos_ += static_cast<std::int64_t>(kCount);
    return true;
  }

  // Makes room for size bytes in all without changing the content, so that appending up to
  // there (TryAppend) grows nothing.
  void Reserve(std::int64_t size);

  std::uint8_t* Memory() { return data_.data(); }
  const std::uint8_t* Memory() const { return data_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }
  // Loads the whole file; throws StreamError when it cannot be read.
  void LoadFromFile(const std::filesystem::path& path);
  // Writes the whole content; throws StreamError when the file cannot be written.
  void SaveToFile(const std::filesystem::path& path) const;
  void LoadFromStream(Stream& source);

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t pos_ = 0;
};

class FileStream : public Stream {
 public:
  enum class Mode {
    Read,       // existing file, read only (others may read and write: "deny none")
    ReadWrite,  // existing file, read and write
    Create,     // create or truncate, read and write
  };
  // Throws StreamError when the file cannot be opened.
  FileStream(const std::filesystem::path& path, Mode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  std::int64_t Size() const override;
  std::int64_t Position() const override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  void SetSize(std::int64_t newSize) override;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace Platform
