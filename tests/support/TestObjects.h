#pragma once
// Small block-object classes for the object-model tests: a node with a few values and owned
// child objects, a stand-in object vector, and an observer that records what it is told.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QRBData/BlockObject.h"

namespace QrbTest {

// Every BeforeDelete of a TTestNode appends the node's tag here, in call order.
std::vector<std::wstring>& BeforeDeleteLog();

// A node with one value of each common width in "Values", then its owned children as "&Child".
class TTestNode : public Bo_ns::TBlockObject {
 public:
  TTestNode(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint16_t options = 0,
            std::wstring tag = std::wstring())
      : TBlockObject(parent, id, false, options), tag_(std::move(tag)) {}
  // Copies the block-object part and the values; owned children stay with the original.
  TTestNode(const TTestNode& other)
      : TBlockObject(other),
        wordValue(other.wordValue),
        dwordValue(other.dwordValue),
        tag_(other.tag_) {}
  ~TTestNode() override;

  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestNode"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void BeforeDelete() override;
  void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) override;
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;

  // A child this node owns and streams; destroyed with the node.
  TTestNode* AddOwned(std::uint32_t id, std::uint16_t options = 0,
                      const std::wstring& tag = std::wstring());

  std::uint8_t byteValue = 0;
  std::uint16_t wordValue = 0;
  std::uint32_t dwordValue = 0;
  std::int32_t intValue = 0;
  bool boolValue = false;
  double doubleValue = 0.0;
  // When set, BeforeIDChange replaces the new ID by this one.
  std::uint32_t forcedNewID = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> idChanges;  // AfterIDChange (old, new)
  int beforeIDChangeCalls = 0;
  std::vector<std::unique_ptr<TTestNode>> owned;
  const std::wstring& Tag() const { return tag_; }

 private:
  std::wstring tag_;
};

// A class that states a name without a namespace.
class TPlainNode : public Bo_ns::TBlockObject {
 public:
  explicit TPlainNode(Bo_ns::IBlockObject* parent, std::uint32_t id = 0)
      : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TPlainNode"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
};

// Stands in for an object vector: the container views the block object asks its parent for.
class TTestVector : public Bo_ns::TBlockObject, public Bo_ns::IBOBaseVector {
 public:
  TTestVector(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
      : TBlockObject(parent, id, false, 0), elemName_(elemName) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestVector"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  const wchar_t* GetElemName() override { return elemName_; }
  void ReserveID(Bo_ns::IBlockObject* element, std::uint32_t oldID) override {
    reserved.emplace_back(element, oldID);
  }
  int GetIndexOf(Bo_ns::IBlockObject* element) override;

  std::vector<std::pair<Bo_ns::IBlockObject*, std::uint32_t>> reserved;

 private:
  const wchar_t* elemName_;
};

// Records what the process-wide observer of block objects is told, while installed.
class TRecordingObserver : public Bo_ns::IQRBDataObjects {
 public:
  TRecordingObserver();
  ~TRecordingObserver();
  void ObjectDestroyed(Bo_ns::IBlockObject* object) override;
  void ObjectDeleted(Bo_ns::IBlockObject* object) override;
  void ObjectIDChanged(Bo_ns::IBlockObject* object, std::uint32_t oldID,
                       std::uint32_t newID) override;

  struct Event {
    std::wstring kind;
    Bo_ns::IBlockObject* object;
    std::uint32_t oldID;
    std::uint32_t newID;
  };
  std::vector<Event> events;

 private:
  Bo_ns::IQRBDataObjects* previous_;
};

// Starts the object framework for one test and ends it again.
struct TFrameworkScope {
  TFrameworkScope();
  ~TFrameworkScope();
};

}  // namespace QrbTest
