/*
 * Implements test objects that leave a trace of what the object model does to them: nodes log
 * deletions and ID changes, and the observer turns notifications into events. The deletion log is
 * shared by the whole process, so entries stay until a caller clears them. Framework scopes share
 * a user count that decides when the framework starts and ends.
 */
#include "TestObjects.h"

#include <algorithm>

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"

namespace QrbTest {

std::vector<std::wstring>& BeforeDeleteLog() {
  static std::vector<std::wstring> log;
  return log;
}

TTestNode::~TTestNode() {
  // Owned children go first, while this node is still a complete parent.
  owned.clear();
}

void TTestNode::DoIOObject(Bo_ns::TBlockFilter* filter) {
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  filter->DoIOUInt8(L"Byte", &byteValue);
  filter->DoIOUInt16(L"Word", &wordValue);
  filter->DoIOUInt32(L"DWord", &dwordValue);
  filter->DoIOInt32(L"Int", &intValue);
  filter->DoIOBool(L"Bool", &boolValue);
  filter->DoIODouble(L"Double", &doubleValue);
  EndIO(filter);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  // Walks the children already owned, so a read reaches only those added beforehand.
  for (auto& child : owned) {
    Bo_ns::IBlockObject* object = child.get();
    filter->DoIONamedBO(L"&Child", &object, 0);
  }
}

void TTestNode::BeforeDelete() {
  BeforeDeleteLog().push_back(tag_);
  TBlockObject::BeforeDelete();
}

void TTestNode::BeforeIDChange(std::uint32_t, std::uint32_t* newID) {
  ++beforeIDChangeCalls;
  // Zero means nothing is forced, so an ID of 0 cannot be forced.
  if (forcedNewID != 0) *newID = forcedNewID;
}

void TTestNode::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  idChanges.emplace_back(oldID, newID);
}

TTestNode* TTestNode::AddOwned(std::uint32_t id, std::uint16_t options, const std::wstring& tag) {
  // Each child is a separate allocation, so the returned pointer survives later growth of the
  // vector.
  owned.push_back(std::make_unique<TTestNode>(this, id, options, tag));
  return owned.back().get();
}

int TTestVector::GetIndexOf(Bo_ns::IBlockObject* element) {
  Bo_ns::TBoPtrQueue* children = GetChildList();
  // No child list gives the same -1 as an element not found.
  if (!children) return -1;
  auto it = std::find(children->begin(), children->end(), element);
  return it == children->end() ? -1 : static_cast<int>(it - children->begin());
}

// Observers must end in reverse order of creation, as each puts back the one it replaced.
TRecordingObserver::TRecordingObserver() : previous_(Bo_ns::SetDataObjectsObserver(this)) {}

TRecordingObserver::~TRecordingObserver() { Bo_ns::SetDataObjectsObserver(previous_); }

void TRecordingObserver::ObjectDestroyed(Bo_ns::IBlockObject* object) {
  events.push_back({L"destroyed", object, 0, 0});
}

void TRecordingObserver::ObjectDeleted(Bo_ns::IBlockObject* object) {
  events.push_back({L"deleted", object, 0, 0});
}

void TRecordingObserver::ObjectIDChanged(Bo_ns::IBlockObject* object, std::uint32_t oldID,
                                         std::uint32_t newID) {
  events.push_back({L"idchanged", object, oldID, newID});
}

// Scopes nest (a second project manager inside the first): the outermost one starts and ends
// the framework, so an inner one leaves the outer one's classes and types in place.
namespace {
int& FrameworkScopeUsers() {
  static int users = 0;
  return users;
}
}  // namespace

TFrameworkScope::TFrameworkScope() {
  // Two nested scopes count 0 to 1 (start), 1 to 2, then 2 to 1 and 1 to 0 (end).
  if (FrameworkScopeUsers()++ == 0) Bo_ns::InitQRBData();
}

TFrameworkScope::~TFrameworkScope() {
  if (--FrameworkScopeUsers() == 0) Bo_ns::DeinitQRBData();
}

}  // namespace QrbTest
