#pragma once
// The frame shared by the pass filters: filters without a stream or a file format that walk an
// object tree through the same DoIOObject description and do one job on the way. Each pass
// derives from this frame and overrides the operations where it does its work.
#include <exception>
#include <string>

#include "QRBData/BlockFilter.h"

namespace Bo_ns {

class PassFilterBase : public TBlockFilterBase {
 public:
  struct Setup {
    const wchar_t* name;         // GetFilterName
    const char* className;       // names the pass in exception reports ("TInitFilter")
    std::int32_t filterType;     // GetFilterType
    std::int32_t direction;      // stored directly; never changes
    std::uint32_t flags;         // mode flags (every pass has 0x10)
    bool guardDoIO;              // run DoIOObject inside the exception guard
    bool mergeSubMessages;       // EndSubBlock merges the sub-filter's messages
    const char* writeLockLabel;  // lock-site label of Write
  };

  explicit PassFilterBase(const Setup& setup);
  ~PassFilterBase() override;

  std::wstring GetFilterName() const override { return name_; }
  // Status only; a pass runs through Write.
  std::int16_t Read(const wchar_t* name, IBlockObject* object) override;
  // Runs the pass over the object under its lock; the name is not used.
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;

  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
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
  // Visits the child with the same pass (no sub-filter, no lock on the child).
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;

  // A pass is its own sub-filter.
  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  std::int32_t EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) override;
  void BeginCompressedBlock(TBlockFilter*&) override {}
  void EndCompressedBlock(TBlockFilter*&) override {}

 protected:
  // A pass has no data to run out of, so the item after ExpectListEnd ends the list (3) at
  // once; without this a container that reads on until a status of 1 or more never stops.
  // Returns true (with the status in *status) when that item was consumed as the list end.
  bool TakeListEnd(std::int16_t* status);
  // The object's DoIOObject with this pass, inside the exception guard when the pass has one.
  void RunDoIO(IBlockObject* object, const char* function, int line);

 private:
  std::wstring name_;
  const char* className_;
  bool guardDoIO_;
  bool mergeSubMessages_;
  const char* writeLockLabel_;
};

// Runs object->DoIOObject(filter); an exception raised inside is logged with the place and
// the condition "BO->DoIOObject(this)" and raised again as a runtime_error carrying that
// report.
void GuardedDoIOObject(IBlockObject* object, TBlockFilter* filter, const char* file,
                       const char* function, int line);
// The guard's answer to an exception that left DoIOObject: logs the report and raises it.
[[noreturn]] void RaiseDoIOObjectReport(const std::exception& e, const char* file,
                                        const char* function, int line);

}  // namespace Bo_ns
