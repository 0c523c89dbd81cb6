/*
 * Supplies a small model in memory and recorders that a test connects to a controller itself. Data
 * runs from the root through FillChildList into the controller's list, the top level by the base
 * class and deeper levels from each item's kids. Calls the other way end in the visualizer, slave
 * and undo recorders, whose public counters and vectors the tests read. The visualizer creator and
 * the UID receiver are registered outside the fixture objects, so their scope objects must live
 * while a controller relies on them.
 */
#pragma once
// The fixture of the edit-controller tests: a root with a vector of named items, each item
// with owned children of its own (a tree three levels deep), a controller that lists that
// tree, a visualizer and a slave that record what they are told, and UID look-ups answered
// from the fixture's root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"

namespace QrbTest {

// Has two bases: the block object gives it a parent and an ID, the edit object is what the
// controller's lists refer to.
class TECItem : public Bo_ns::TBlockObject, public Bo_ns::TQRBEditObject {
 public:
  explicit TECItem(Bo_ns::IBlockObject* parent, std::uint32_t id = 0)
      : TBlockObject(parent, id, false, 0) {}
  // The kids go first, while the parent they were given is still a whole TECItem; each kid clears
  // its own kids in the same way.
  ~TECItem() override { kids.clear(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TECItem"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetName() override { return name; }
  bool SetLabel(const std::wstring& label) override {
    name = label;
    return true;
  }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  // The returned pointer stays valid when more kids are added: a growing vector moves the owning
  // pointers, not the items.
  TECItem* AddKid(std::uint32_t id, const std::wstring& kidName) {
    kids.push_back(std::make_unique<TECItem>(this, id));
    kids.back()->name = kidName;
    return kids.back().get();
  }

  std::wstring name;
  std::vector<std::unique_ptr<TECItem>> kids;
};

class TECItems : public Bo_ns::TBOVector<TECItem> {
 public:
  TECItems(Bo_ns::IBlockObject* parent, std::uint32_t id) : TBOVector(parent, id, L"Item", 0) {}
  // The vector makes the item itself, so the ID and the name can only be given afterwards.
  TECItem* Add(std::uint32_t id, const std::wstring& name) {
    auto* item = dynamic_cast<TECItem*>(InsertNew(-1));
    item->SetID(id, 0);
    item->name = name;
    return item;
  }
};

class TECRoot : public Bo_ns::TBlockObject {
 public:
  // The root takes ID 1 and its vector 2; TECTree numbers its items from 10 and so stays clear of
  // both.
  explicit TECRoot(std::uint32_t id = 1) : TBlockObject(nullptr, id, false, 0), items(this, 2) {}
  ~TECRoot() override { items.Clear(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TECRoot"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  TECItems items;
};

// A root with three items; A has A1 (with A1a, A1b) and A2, B has none, C has C1.
struct TECTree {
  // Parents are made before their kids. The tens of an ID tell the top item and the units count
  // down its branch, depth first: A is 10, A1 11, A1a 12, A1b 13 and A2 14.
  TECTree() {
    a = root.items.Add(10, L"A");
    a1 = a->AddKid(11, L"A1");
    a1a = a1->AddKid(12, L"A1a");
    a1b = a1->AddKid(13, L"A1b");
    a2 = a->AddKid(14, L"A2");
    b = root.items.Add(20, L"B");
    c = root.items.Add(30, L"C");
    c1 = c->AddKid(31, L"C1");
  }
  TECRoot root;
  // Shortcuts into the tree that own nothing; they are good only while root holds the items.
  TECItem *a, *a1, *a1a, *a1b, *a2, *b, *c, *c1;
};

// Lists the context vector, and below an item its kids.
class TECTestController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  explicit TECTestController(Qrbobjedit::IQRBEC_Container* container = nullptr,
                             Qrbobjedit::TQRBEditCtrlBaseInit* init = nullptr)
      : TQRBEditControllerBlockObject(container, init) {}
  std::uint32_t GetControllerTypeID() override { return typeID; }
  // With A as parent at level 1 this adds A1 and A2; with B it adds nothing. A missing parent, or
  // one whose edit object is no TECItem, also adds nothing.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override {
    // Counted before any test of the level or parent, so calls that list nothing count as well.
    ++fills;
    if (level == 0) {
      TQRBEditControllerBlockObject::FillChildList(list, parent, level);
      return;
    }
    auto* item = dynamic_cast<TECItem*>(parent ? parent->TryGetEditObject() : nullptr);
    if (!item) return;
    // The cast picks the edit-object base, the one TryGetEditObject is asked for when the entry
    // comes back as a parent.
    for (auto& kid : item->kids) list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(kid.get())));
  }
  std::wstring GetCaption() override { return GetContext() ? L"Items" : L""; }
  void SetOption(unsigned option, bool on) {
    Qrbobjedit::TECOptions options = GetOptions();
    if (on) options.Include(option);
    else options.Exclude(option);
    // The change was made on a local copy and takes effect only by this call.
    SetOptions(options);
  }
  void Support(unsigned actionID) { SupportedActionsRef().Include(actionID); }

  // Open to change, so that a derived controller can give itself another type ID in its
  // constructor.
  std::uint32_t typeID = 0x7E570001;
  int fills = 0;
};

// Records the calls of a controller on its visualizer.
struct TECRecordingVisualizer : Qrbobjedit::IVisualizer {
  explicit TECRecordingVisualizer(void* control) : control(control) {}
  void* GetControl() override { return control; }
  // Only counts the call; the visualizer neither deletes itself nor forgets its control.
  void ReleaseController() override { ++released; }
  void UpdateView(Qrbobjedit::TQRBEditControllerBase*) override { ++updates; }
  void BeginUpdateView(Qrbobjedit::TQRBEditControllerBase*) override { ++begins; }
  void EndUpdateView(Qrbobjedit::TQRBEditControllerBase*) override { ++ends; }
  // Keeps a copy of each set in call order, so a test can look at it after the caller's set is
  // gone.
  void UpdateElements(const Qrbobjedit::TECIndexSet& indices) override {
    elementUpdates.push_back(indices);
  }
  std::uint32_t GetViewOptions() override { return viewOptions; }
  void SetViewOptions(std::uint32_t options) override { viewOptions = options; }
  std::uint32_t GetElementCount() override { return 1; }
  void UpdateImages() override {}
  void ScrollToElement(std::uint32_t) override {}
  std::uint32_t GetViewState() override { return 0; }

  void* control;
  int released = 0, updates = 0, begins = 0, ends = 0;
  std::vector<Qrbobjedit::TECIndexSet> elementUpdates;
  std::uint32_t viewOptions = 0;
};

// The control the recording visualizer is made for; the last one made is kept.
struct TECTestControl {};
// Returns a reference, so the same call serves to read and to set the pointer. It owns nothing and
// is not reset when the visualizer is destroyed, so use it only while that one lives.
inline TECRecordingVisualizer*& LastRecordingVisualizer() {
  static TECRecordingVisualizer* last = nullptr;
  return last;
}
inline Qrbobjedit::IVisualizer* CreateRecordingVisualizer(Qrbobjedit::TQRBEditControllerBase*,
                                                          void* control) {
  auto* visualizer = new TECRecordingVisualizer(control);
  LastRecordingVisualizer() = visualizer;
  return visualizer;
}
// Unregisters in the destructor, so the creator is also removed when a failed ASSERT leaves the
// test early.
struct TECVisualizerScope {
  TECVisualizerScope() { Qrbobjedit::RegisterVisualizerCreator(&CreateRecordingVisualizer); }
  ~TECVisualizerScope() { Qrbobjedit::UnregisterVisualizerCreator(&CreateRecordingVisualizer); }
};

// Records what its masters tell it; takes the reasons it is given.
struct TECRecordingSlave : Qrbobjedit::IQRBEditControllerSlave {
  // Gives the same answer whatever master or reasons it is asked about. The answer starts at 0, so
  // set reasons before AddSlave, as TECValueFixture does.
  std::uint32_t GetUpdateReasons(Qrbobjedit::TQRBEditControllerBase*, std::uint32_t) override {
    return reasons;
  }
  void OnUpdate(Qrbobjedit::TQRBEditControllerBase*, std::uint32_t reason) override {
    received.push_back(reason);
  }
  void RemoveFromMaster(Qrbobjedit::TQRBEditControllerBase* master) override {
    ++removals;
    if (master) master->RemoveSlave(this);
  }
  std::uint32_t reasons = 0;
  std::vector<std::uint32_t> received;
  int removals = 0;
};

// Answers UID look-ups from one root, as the application answers them from its project.
class TECUIDResolver {
 public:
  // The receiver keeps the plain root pointer. Declare the resolver after the root, so that it is
  // destroyed, and the receiver removed, first.
  explicit TECUIDResolver(Bo_ns::TBlockObject* root) {
    id_ = Platform::Dispatcher::Instance().RegisterReceiver(
        Bo_ns::QRB_MSG_UID_REQUEST, [root](std::uint32_t, Platform::WParam wParam, Platform::LParam) {
          // The message carries the address of the request. The object found is written into it,
          // and the return value says only whether there was one: 1 or 0.
          auto* request = reinterpret_cast<Bo_ns::TUIDRequest*>(wParam);
          if (!request || !request->uid) return Platform::LResult{0};
          request->result = root->GetByUID(request->uid);
          return Platform::LResult{request->result ? 1 : 0};
        });
  }
  ~TECUIDResolver() { Platform::Dispatcher::Instance().UnregisterReceiver(id_); }

 private:
  Platform::Dispatcher::ReceiverId id_;
};

// Records what a controller asks of its undo manager.
class TECRecordingUndo : public Bo_ns::IUndoManager {
 public:
  void ClearHistory() override {}
  void BeginEdit() override {
    ++nesting;
    calls.push_back(L"Begin");
  }
  // Counts calls, not different objects: saving one object twice gives 2. The caption must not be
  // null, as it is appended to a string.
  void SaveObject(Bo_ns::IBlockObject*, const wchar_t* caption, const std::wstring&,
                  const std::wstring&) override {
    ++saved;
    calls.push_back(std::wstring(L"Save ") + caption);
  }
  void DiscardSaved() override { saved = 0; }
  bool CancelEdit(const std::wstring&) override { return false; }
  void EndEdit(const std::wstring& caption) override {
    // Only the outermost end clears the count. After Begin, Begin, Save, End the nesting is 1 and
    // saved is still 1; the next End brings both to 0. Each end needs its begin, or the nesting
    // goes below zero and IsIdle stays false.
    if (--nesting == 0) saved = 0;
    calls.push_back(L"End " + caption);
  }
  void Undo() override {}
  void FillStepList(Bo_ns::TUndoStepList*, std::int32_t) override {}
  void GetHistoryText(std::wstring&, std::int32_t) override {}
  Bo_ns::IUndoStep* GetLastStep() override { return nullptr; }
  std::wstring GetStatusText() override { return {}; }
  void SetProgressCallback(Bo_ns::TUndoEvent) override {}
  void SetRestoredCallback(Bo_ns::TUndoEvent) override {}
  // Ignores which object is asked about and gives the count for all saves.
  std::int32_t CountObjectSaved(Bo_ns::IBlockObject*) override { return saved; }
  std::int32_t GetSavedObjectCount(bool) override { return saved; }
  bool IsIdle() override { return nesting == 0; }
  std::wstring GetLastError() override { return {}; }

  int nesting = 0;
  int saved = 0;
  std::vector<std::wstring> calls;
};

// A tag that has only its group colours (0x00BBGGRR).
class TECColourTag : public Bo_ns::IObjectTag {
 public:
  TECColourTag() = default;
  explicit TECColourTag(std::vector<std::uint32_t> groupColors) : colors(std::move(groupColors)) {}
  bool AddGroup(const std::uint8_t&) override { return false; }
  bool RemoveGroup(std::uint8_t) override { return false; }
  bool HasGroup(const std::uint8_t&) override { return false; }
  void SetObject(Bo_ns::IBlockObject*) override {}
  Bo_ns::IBlockObject* GetObject() override { return nullptr; }
  // Replaces what the caller's list held. In this byte order 0x000000FF is pure red and 0x00FF0000
  // pure blue.
  void GetGroupColors(Bo_ns::TObjectTagColors& out) override { out.assign(colors.begin(), colors.end()); }
  Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
  Bo_ns::TBVarString2* GetDescription() override { return nullptr; }
  bool IsEmpty() override { return colors.empty(); }
  Bo_ns::IBlockObject* AsBO() override { return nullptr; }
  Bo_ns::IBVBaseVector* GetGroupIDs() override { return nullptr; }
  const Bo_ns::IBVBaseVector* GetGroupIDs() const override { return nullptr; }
  Bo_ns::IUIDAuto* GetUIDAuto() override { return nullptr; }

  std::vector<std::uint32_t> colors;
};

}  // namespace QrbTest
