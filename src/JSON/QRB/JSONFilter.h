#pragma once
// The JSON form of an object tree: one member per value, a nested object per child object,
// arrays for lists; the document model, reader and writer are the JSON library's.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/TextBlockFilter.h"

namespace Json {
class Value;
}

namespace Bo_ns {

class TJSONFilter : public TextBlockFilter {
 public:
  TJSONFilter(Platform::Stream* stream, std::uint32_t flags, const TBlockFilterVersion* versions);
  // A sub-filter: starts on the parent's current value.
  explicit TJSONFilter(TBlockFilter* parent);
  ~TJSONFilter() override;

  std::wstring GetFilterName() const override { return L"TJSONFilter"; }
  std::int16_t Read(const wchar_t* name, IBlockObject* object) override;
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;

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

  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  // Also when writing: lists become arrays.
  void ExpectListEnd() override { SetListEndExpected(true); }
  void DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option, bool idGiven,
                     std::int32_t sizeHint, bool extendedSize) override;
  bool HasChildBlock(const wchar_t* name) override;

  // The document of the last run (the root filter's).
  const Json::Value* GetDocument() const { return root_.get(); }

 protected:
  std::int16_t WriteValueText(const wchar_t* name, const std::string& text) override;
  // A member that is no string is a mistyped value (102).
  bool ReadValueText(const wchar_t* name, std::string& text) override;
  // With the switch an item-ID reference writes its number in front of its provider's text,
  // which alone names nothing a read could take back.
  bool ValueTextSwitch() const override { return true; }
  const char* NamedBOLockLabel() const override;
  bool ClearsContainerOfMissingBlock() const override { return true; }
  void ReleaseSubFilter(TextBlockFilter* subFilter) override;
  void AfterSubBlock(std::uint32_t option) override;

 private:
  // Stores a member value (writing); takes care of lists.
  void WriteMember(const wchar_t* name, Json::Value value);
  // The member value to read, or null (with the status raised) when there is nothing to read.
  const Json::Value* ReadMember(const wchar_t* name);
  template <typename T>
  std::int16_t DoIOHex(const wchar_t* name, T* value, std::uint64_t bits);

  std::unique_ptr<Json::Value> root_;  // the root filter's document
  Json::Value* current_ = nullptr;
  Json::Value* parent_ = nullptr;
  Json::Value* listHolder_ = nullptr;
  std::int32_t listIndex_ = -1;
};

}  // namespace Bo_ns
