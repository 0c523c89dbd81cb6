#pragma once
// A block filter for tests: writing records every operation an object's description makes, in
// order (kind, name, value as text, ID, status); reading replays such a record into objects,
// answering the status words a binary stream would (1 at the end of a block, 3 at the end of
// an announced list, 100 for a value that is not there, 2 for a child with another ID).
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"

namespace QrbTest {

enum class OpKind {
  Value,
  UInt8,
  UInt16,
  UInt32,
  Int8,
  WChar,
  Int16,
  Int32,
  Int64,
  Double,
  Bool,
  Stream,
  BeginBO,        // DoIONamedBO: a child object block opens
  EndBO,          // ... and closes
  BeginSubBlock,  // an object's own block (BeginIO), e.g. "Values"
  EndSubBlock,
  ExpectListEnd,
  Properties,
};

const char* OpKindName(OpKind kind);

struct RecordedOp {
  OpKind kind = OpKind::Value;
  std::wstring name;
  // Numbers in decimal, bools "1"/"0", doubles with full precision, streams as hex bytes,
  // block values their GetAsText(false).
  std::wstring value;
  std::uint32_t id = 0;      // block ID of BeginBO / BeginSubBlock
  std::uint32_t option = 0;  // block option of BeginSubBlock / EndSubBlock
  std::int16_t status = 0;   // what the operation returned
  int depth = 0;             // nesting of BeginBO / BeginSubBlock around the operation

  bool operator==(const RecordedOp& other) const = default;
};

// A script entry for replay.
RecordedOp MakeOp(OpKind kind, std::wstring name, std::wstring value = std::wstring(),
                  std::uint32_t id = 0);

class RecordingFilter : public Bo_ns::TBlockFilterBase {
 public:
  // Records (direction 2) or replays (direction 1) with the given mode flags.
  explicit RecordingFilter(std::int32_t direction = Bo_ns::BF_DIR_WRITE, std::uint32_t flags = 0);
  // Replays the given record.
  explicit RecordingFilter(std::vector<RecordedOp> script, std::uint32_t flags = 0);

  const std::vector<RecordedOp>& Ops() const { return ops_; }
  // The recorded operations of one kind, or the names of all value operations.
  std::vector<RecordedOp> OpsOfKind(OpKind kind) const;
  std::vector<std::wstring> ValueNames() const;
  // One line per operation: "<depth spaces><kind> <name>=<value> #<id> -> <status>".
  std::string Dump() const;
  // Replay position: how many script entries were consumed.
  std::size_t Consumed() const { return next_; }

  std::wstring GetFilterName() const override { return L"RecordingFilter"; }
  // Write: the object as one named block (BeginBO name ... EndBO). Read: replays one.
  std::int16_t Read(const wchar_t* name, Bo_ns::IBlockObject* object) override;
  std::int16_t Write(const wchar_t* name, Bo_ns::IBlockObject* object) override;

  std::int16_t DoIOValue(const wchar_t* name, Bo_ns::IBlockValue* value, const void* key) override;
  std::int16_t DoIOUInt8(const wchar_t* name, std::uint8_t* value) override;
  std::int16_t DoIOUInt16(const wchar_t* name, std::uint16_t* value) override;
  std::int16_t DoIOUInt32(const wchar_t* name, std::uint32_t* value) override;
  std::int16_t DoIOInt8(const wchar_t* name, std::int8_t* value) override;
  std::int16_t DoIOWChar(const wchar_t* name, wchar_t* value) override;
  std::int16_t DoIOInt16(const wchar_t* name, std::int16_t* value) override;
  std::int16_t DoIOInt32(const wchar_t* name, std::int32_t* value) override;
  std::int16_t DoIOInt64(const wchar_t* name, std::int64_t* value) override;
  std::int16_t DoIODouble(const wchar_t* name, double* value) override;
  std::int16_t DoIOBool(const wchar_t* name, bool* value) override;
  std::int16_t DoIOStream(const wchar_t* name, Platform::Stream* stream) override;
  std::int16_t DoIONamedBO(const wchar_t* name, Bo_ns::IBlockObject** object,
                           std::uint32_t id) override;
  std::int16_t DoIOProperties(Bo_ns::IQRBPropertyManager* manager) override;
  void ExpectListEnd() override;

  // The filter is its own sub-filter; blocks show up as BeginSubBlock / EndSubBlock entries.
  void BeginSubBlock(Bo_ns::TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  std::int32_t EndSubBlock(Bo_ns::TBlockFilter*& subFilter, std::uint32_t option) override;
  void BeginCompressedBlock(Bo_ns::TBlockFilter*&) override {}
  void EndCompressedBlock(Bo_ns::TBlockFilter*&) override {}

 private:
  bool Reading() const { return GetDirection() != Bo_ns::BF_DIR_WRITE; }
  void Record(OpKind kind, const wchar_t* name, std::wstring value, std::int16_t status,
              std::uint32_t id = 0, std::uint32_t option = 0);
  // Reading: the next script entry when it is of that kind and name, else null with the
  // status a stream would answer in *missStatus (3 after ExpectListEnd, else 100, raised).
  const RecordedOp* Take(OpKind kind, const wchar_t* name, std::int16_t* missStatus);
  // Status after a value was read: 1 when the enclosing block ends right after it.
  std::int16_t StatusAfterRead() const;
  // Skips the rest of the current block up to its end entry; true when anything was skipped.
  bool SkipToBlockEnd();
  template <typename T>
  std::int16_t DoNumber(OpKind kind, const wchar_t* name, T* value);

  std::vector<RecordedOp> ops_;
  std::vector<RecordedOp> script_;
  std::size_t next_ = 0;
  int depth_ = 0;
};

}  // namespace QrbTest
