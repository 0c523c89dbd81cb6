/*
 * Fills, streams and compares one object tree, so that a round trip through a block format can be
 * checked. Fill gives a tree known contents, DoIOObject moves them through a filter in either
 * direction, and Diff names what a second tree holds differently. A member added to the tree needs
 * a line in all three, or its loss in the stream goes unnoticed. The child block IDs set in the
 * constructor are the ones DoIOObject passes to the filter.
 */
#include "support/BinaryTestTree.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"

namespace QrbTest {

TBinaryTestTree::TBinaryTestTree(std::uint32_t id)
    : TBlockObject(nullptr, id, false, 0),
      ansiText(this, 40, L"", 0, nullptr),
      utf8Text(this, 40, L"", Bo_ns::VS_UTF8, nullptr),
      nodes(this, kTreeNodesID, L"Node", 0),
      numbers(this, kTreeValuesID, L"Number", 0),
      packed(this, kTreePackedID),
      unknown(this, kTreeUnknownID) {
  std::uint32_t option = 0x02;
  packed.SetBlockOption(option);
}

// Empties the vector while the other members still exist; they are destroyed only after this body.
TBinaryTestTree::~TBinaryTestTree() { nodes.Clear(); }

void TBinaryTestTree::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // The plain values go between BeginIO and EndIO, the children follow as named blocks of their
  // own. One sequence serves reading and writing, so both directions keep the same order.
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  filter->DoIOUInt8(L"U8", &u8);
  filter->DoIOInt8(L"I8", &i8);
  filter->DoIOUInt16(L"U16", &u16);
  filter->DoIOInt16(L"I16", &i16);
  filter->DoIOUInt32(L"U32", &u32);
  filter->DoIOInt32(L"I32", &i32);
  filter->DoIOInt64(L"I64", &i64);
  filter->DoIODouble(L"Double", &dbl);
  filter->DoIOBool(L"Flag", &flag);
  filter->DoIOWChar(L"Char", &wch);
  filter->DoIOValue(L"Ansi", &ansiText, nullptr);
  filter->DoIOValue(L"Utf8", &utf8Text, nullptr);
  EndIO(filter);
  Bo_ns::IBlockObject* child = &nodes;
  filter->DoIONamedBO(L"&Nodes", &child, kTreeNodesID);
  child = &numbers;
  filter->DoIONamedBO(L"&Numbers", &child, kTreeValuesID);
  child = &packed;
  filter->DoIONamedBO(L"&Packed", &child, kTreePackedID);
  // Tested for writing only, so a read skips this request even with writeUnknown set.
  if (writeUnknown && filter->GetDirection() == Bo_ns::BF_DIR_WRITE) {
    child = &unknown;
    filter->DoIONamedBO(L"&Later", &child, kTreeUnknownID);
  }
}

// Resets the scalars only; strings, vectors and packed keep their contents.
void TBinaryTestTree::ClearWithoutNotify() {
  u8 = 0, i8 = 0, u16 = 0, i16 = 0, u32 = 0, i32 = 0, i64 = 0, dbl = 0, flag = false, wch = 0;
}

void TBinaryTestTree::Fill(int count) {
  u8 = 0xA5;
  i8 = -7;
  u16 = 0xBEEF;
  i16 = -12345;
  u32 = 0xDEADBEEF;
  i32 = -123456789;
  // Negative and wider than 32 bits, so a truncated or unsigned transfer shows up in Diff.
  i64 = -0x123456789ABCDEF;
  dbl = -2.5e-300;
  flag = true;
  wch = 0x20AC;
  ansiText.SetText(L"Caf\u00e9 Stagebox");
  utf8Text.SetText(L"Pult \u00fc\u20ac \u4e2d");
  nodes.Clear();
  // For i = 2 the node gets ID 12, word 0x102, dword 0x30000, int -2, false and 0.5. The byte
  // repeats from i = 256 on.
  for (int i = 0; i < count; ++i) {
    auto* node = static_cast<TTestNode*>(nodes.InsertNew(-1));
    node->SetID(static_cast<std::uint32_t>(10 + i), 1);
    node->byteValue = static_cast<std::uint8_t>(i);
    node->wordValue = static_cast<std::uint16_t>(0x100 + i);
    node->dwordValue = 0x10000u * static_cast<std::uint32_t>(i + 1);
    node->intValue = -i;
    node->boolValue = (i % 2) != 0;
    node->doubleValue = 0.25 * i;
  }
  numbers.Clear();
  for (std::uint32_t v : {1u, 0xFFFFFFFFu, 0x12345678u})
    numbers.Insert(static_cast<std::uint32_t>(-1), &v);
  packed.byteValue = 0x5A;
  packed.wordValue = 0x1234;
  packed.dwordValue = 0xCAFEF00D;
  packed.intValue = 42;
  packed.boolValue = true;
  packed.doubleValue = 3.75;
  unknown.dwordValue = 0x77777777;
}

// Returns an empty string for equal trees, otherwise the names with a space after each, such as
// "u8 i16 ". The unknown child and writeUnknown are not compared.
std::wstring TBinaryTestTree::Diff(TBinaryTestTree& o) {
  std::wstring d;
  auto check = [&d](bool same, const wchar_t* what) {
    if (!same) d += std::wstring(what) + L" ";
  };
  check(u8 == o.u8, L"u8");
  check(i8 == o.i8, L"i8");
  check(u16 == o.u16, L"u16");
  check(i16 == o.i16, L"i16");
  check(u32 == o.u32, L"u32");
  check(i32 == o.i32, L"i32");
  check(i64 == o.i64, L"i64");
  // Exact comparison: a text format has to keep enough digits to restore the same double.
  check(dbl == o.dbl, L"dbl");
  check(flag == o.flag, L"flag");
  check(wch == o.wch, L"wch");
  check(ansiText.GetText() == o.ansiText.GetText(), L"ansi");
  check(utf8Text.GetText() == o.utf8Text.GetText(), L"utf8");
  check(nodes.Size() == o.nodes.Size(), L"nodes.size");
  // Stops at the shorter vector; a difference in length is already reported as nodes.size.
  for (std::uint32_t i = 0; i < nodes.Size() && i < o.nodes.Size(); ++i) {
    TTestNode* a = nodes[i];
    TTestNode* b = o.nodes[i];
    check(a->GetID() == b->GetID() && a->byteValue == b->byteValue &&
              a->wordValue == b->wordValue && a->dwordValue == b->dwordValue &&
              a->intValue == b->intValue && a->boolValue == b->boolValue &&
              a->doubleValue == b->doubleValue,
          L"node");
  }
  check(numbers.Size() == o.numbers.Size(), L"numbers.size");
  for (std::uint32_t i = 0; i < numbers.Size() && i < o.numbers.Size(); ++i)
    check(numbers.GetValueAt(i) == o.numbers.GetValueAt(i), L"number");
  check(packed.byteValue == o.packed.byteValue && packed.wordValue == o.packed.wordValue &&
            packed.dwordValue == o.packed.dwordValue && packed.intValue == o.packed.intValue &&
            packed.boolValue == o.packed.boolValue && packed.doubleValue == o.packed.doubleValue,
        L"packed");
  return d;
}

}  // namespace QrbTest
