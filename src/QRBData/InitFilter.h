#pragma once
// The init pass: walks one object's field description and either sets every streamed value to
// zero (mode 3) or announces each owned child object for deletion (mode 4). Block objects run
// it for clearing their values and, before they are deleted, for releasing what they own.
#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class TInitFilter : public PassFilterBase {
 public:
  // mode: BF_DIR_CLEAR_VALUES (3) or BF_DIR_RELEASE_OWNED (4), kept as the direction.
  explicit TInitFilter(std::int32_t mode);
  ~TInitFilter() override;

  // Runs the pass over the object; the name is not used.
  std::int16_t Read(const wchar_t* name, IBlockObject* object) override;
  // Status only: the init pass does not run through Write.
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;
  // The object's DoIOObject with this pass, under the object's write lock.
  void DoIOBlock(IBlockObject* object);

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
  // Mode 4 announces the child's deletion; mode 3 forgets a child given with an ID. The pass
  // never descends into a child.
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;

  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  std::int32_t EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) override;

 private:
  bool Clearing() const { return GetDirection() == BF_DIR_CLEAR_VALUES; }
  // Zeroes the value in mode 3; answers the list end or the status.
  template <typename T>
  std::int16_t Zero(T* value);
};

}  // namespace Bo_ns
