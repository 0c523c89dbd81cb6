#pragma once
// The pass that walks a tree as a writer would and counts what a writer would write; its
// counts size the save's progress display and estimate a tree's stream size.
#include <cstdint>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

struct TResultAnaFilter {
  std::uint32_t subBlocks = 0;
  std::uint32_t objects = 0;
  std::uint32_t nullChildren = 0;
  std::uint32_t filledContainers = 0;
  std::uint32_t emptyContainersWalked = 0;
  std::uint32_t emptyContainersSkipped = 0;
  std::uint32_t variableTexts = 0;
  std::uint32_t otherValues = 0;
  std::uint32_t values8 = 0;
  std::uint32_t values16 = 0;
  std::uint32_t values32 = 0;
  std::uint32_t values64 = 0;
  std::uint32_t doubles = 0;
  std::uint32_t streams = 0;
  std::uint32_t streamBytes = 0;
  std::uint32_t textCharacters = 0;
  std::uint32_t fixedByteSizes = 0;
  std::uint32_t properties = 0;
  std::int64_t durationMs = 0;
  std::uint32_t spare[2] = {0, 0};

  void Clear() { *this = TResultAnaFilter(); }
  std::uint32_t GetProgressTotal() const {
    return objects + filledContainers + emptyContainersWalked;
  }
};

class TAnalyseFilter : public PassFilterBase {
 public:
  explicit TAnalyseFilter(std::int32_t direction);
  ~TAnalyseFilter() override;

  void Reset();
  // Counts from zero on every run; the name is not used.
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;
  void GetAnaResult(TResultAnaFilter& result);

  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperties(IQRBPropertyManager* manager) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }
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
  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;

 private:
  // Adds one to the counter when the pass writes; answers the status.
  std::int16_t Count(std::uint32_t& counter);
  TResultAnaFilter result_;
  std::int64_t startMs_ = 0;
};

}  // namespace Bo_ns
