/*
 * Builds a small two-level block tree for streaming in either direction: the root puts its own
 * value between BeginIO and EndIO, then hands the node vector to the filter as a named child
 * block.
 */
#pragma once
// A root with one value and a vector of test nodes, for the UID and stream tests.
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"
#include "support/TestObjects.h"

namespace QrbTest {

class TUIDTestRoot : public Bo_ns::TBlockObject {
 public:
  explicit TUIDTestRoot(std::uint32_t id)
      : TBlockObject(nullptr, id, false, 0), nodes(this, 2, L"Node", 0) {}
  // Clears the nodes in the destructor body, while the vector and the root's base part are still
  // alive.
  ~TUIDTestRoot() override { nodes.Clear(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TUIDTestRoot"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOUInt32(L"Value", &value);
    EndIO(filter);
    Bo_ns::IBlockObject* vector = &nodes;
    filter->DoIONamedBO(L"&Nodes", &vector, nodes.GetID());
  }
  TTestNode* Add(std::uint32_t id, std::uint32_t dword) {
    auto* node = dynamic_cast<TTestNode*>(nodes.InsertNew(-1));
    // Replaces whatever ID the insertion gave the node, so tests can choose the IDs in a path.
    node->SetID(id, 0);
    node->dwordValue = dword;
    return node;
  }

  std::uint32_t value = 0;
  Bo_ns::TBOVector<TTestNode> nodes;
};

}  // namespace QrbTest
