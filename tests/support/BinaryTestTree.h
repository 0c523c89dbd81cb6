#pragma once
// One object tree that exercises every part of the binary block formats: a value of every
// width, an 8-bit and a UTF-8 string, an object vector, a value vector, a compressed child and
// (on request) a trailing block that no reader asks for.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"
#include "support/TestObjects.h"

namespace QrbTest {

using TNodeVector = Bo_ns::TBOVector<TTestNode>;

// Block IDs of the root's children; all fit the 8-bit format.
constexpr std::uint32_t kTreeNodesID = 0x20;
constexpr std::uint32_t kTreeValuesID = 0x21;
constexpr std::uint32_t kTreePackedID = 0x22;
constexpr std::uint32_t kTreeUnknownID = 0x30;

class TBinaryTestTree : public Bo_ns::TBlockObject {
 public:
  explicit TBinaryTestTree(std::uint32_t id = 7);
  ~TBinaryTestTree() override;

  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TBinaryTestTree"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void ClearWithoutNotify() override;

  // Fills every field with distinct values (nodes: number of vector elements).
  void Fill(int nodes = 3);
  // Field by field; on a difference, what differs.
  std::wstring Diff(TBinaryTestTree& other);

  std::uint8_t u8 = 0;
  std::int8_t i8 = 0;
  std::uint16_t u16 = 0;
  std::int16_t i16 = 0;
  std::uint32_t u32 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  double dbl = 0.0;
  bool flag = false;
  wchar_t wch = 0;
  Bo_ns::TBVarString2 ansiText;
  Bo_ns::TBVarString2 utf8Text;
  TNodeVector nodes;
  Bo_ns::TBVVector<std::uint32_t> numbers;
  TTestNode packed;  // written with block option 0x02
  // Written after the known children when set; readers never ask for it.
  bool writeUnknown = false;
  TTestNode unknown;
};

}  // namespace QrbTest
