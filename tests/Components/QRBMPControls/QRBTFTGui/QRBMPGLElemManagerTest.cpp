/*
 * Exercises a registry that maps element IDs to records of renderer elements, on a real off-screen
 * window, and the fade arithmetic those records do. The registry and the renderer's tree have to
 * stay in step, so the tests compare the registry's count with the child count of the window's
 * root after creating, releasing, clearing and changing windows. A scope object owns the window
 * and the registry and supplies a clock that the fade tests calculate from. Records leave the
 * registry through the destroy signal of their element, whichever side started the release.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "QRBTFT/TFTRender.h"
#include "QRBUtil/SignalSlot.h"
#include "support/ProtocolLog.h"

namespace {

using Qrbmpgl::MakeElemID;
using Qrbmpgl::TGLElemInfo;
using Qrbmpgl::TQRBMPGLElemManager;
using Qrbtft::ITFTRenderElement;

// A real renderer window and a registry on it whose clock the test sets.
struct GLRegistryScope {
  GLRegistryScope() : window(Qrbtft::CreateTFTOffScreen(900, 900, 0)), manager(std::make_unique<TQRBMPGLElemManager>(window)) {
    // The registry asks for the time through this lambda, which captures the scope itself. A
    // copied scope would leave its registry reading the other object's clock, so copying is
    // deleted below.
    manager->SetTickSource([this] { return now; });
  }
  ~GLRegistryScope() {
    // The registry's destructor releases its elements, so it must run while the window still
    // exists. Left to member destruction it would run after this body, when the window is already
    // gone.
    manager.reset();
    Qrbtft::DestroyTFTWindow(window);
  }
  GLRegistryScope(const GLRegistryScope&) = delete;
  GLRegistryScope& operator=(const GLRegistryScope&) = delete;

  // The display root (4096, 0), the view area (4097, 0) under it, and n controls of two parts
  // in the view area.
  void BuildView(std::uint32_t controls) {
    // A null parent puts the element directly under the window's root. The tree built here adds 2
    // + 2 * controls records: three controls make 8.
    TGLElemInfo* root = manager->CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0);
    TGLElemInfo* area = manager->CreateElem(MakeElemID(4097, 0), root->GetElement(), 1000, 0);
    for (std::uint32_t item = 1; item <= controls; ++item) {
      TGLElemInfo* main = manager->CreateElem(MakeElemID(item, 0), area->GetElement(), 1, 0);
      manager->CreateElem(MakeElemID(item, 6), main->GetElement(), 1000, 0);
    }
  }

  Qrbtft::ITFTRenderWindow* window;
  std::unique_ptr<TQRBMPGLElemManager> manager;
  // Large enough that the ticks the tests take before a fade's start do not wrap below zero.
  std::uint32_t now = 100000;
};

TEST(GLElemManager, MakeElemIDPutsThePartIntoTheLowFourBits) {
  // The item is shifted left by four bits and the part added: 4103 is 0x1007, which becomes
  // 0x10070, and part 4 makes 0x10074.
  EXPECT_EQ(MakeElemID(4096, 0), 0x10000u);
  EXPECT_EQ(MakeElemID(4103, 4), 0x10074u);
  EXPECT_EQ(MakeElemID(0x12345, 11), 0x12345Bu);
}

TEST(GLElemManager, CreatingAnIDTwiceGivesTheFirstRecordAndNoSecondElement) {
  GLRegistryScope scope;
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TGLElemInfo* first = scope.manager->CreateElem(MakeElemID(7, 0), nullptr, 1, 0x002);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetElement()->GetKind(), 1u);
  EXPECT_EQ(first->GetElement()->GetX(), 0.0f);
  EXPECT_EQ(first->GetElement()->GetWidth(), 0.0f);
  EXPECT_EQ(first->GetElemID(), 0x70u);
  // The position serves as a marker: a replaced element or one initialised again would be back at
  // 0.
  first->GetElement()->SetPos(3, 4);
  TGLElemInfo* again = scope.manager->CreateElem(MakeElemID(7, 0), nullptr, 1000, 0x280);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->GetKind(), 1u);
  EXPECT_EQ(again->GetMode(), 0x002u);
  EXPECT_EQ(again->GetElement()->GetX(), 3.0f);  // not put back to (0, 0)
  EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), 1u);
  EXPECT_EQ(scope.manager->GetCount(), 1u);
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"GLRender: Added elem 7/0 ("));
}

TEST(GLElemManager, ASecondInsertKeepsTheFirstRecordAndSaysSo) {
  GLRegistryScope scope;
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TGLElemInfo* first = scope.manager->CreateElem(MakeElemID(9, 1), nullptr, 1, 0);
  // The element comes straight from the window's factory because CreateElem would hand back the
  // first record for this ID and never reach a second insert. The record's constructor is what
  // tries to register it.
  ITFTRenderElement* element = scope.window->GetElementFactory()->CreateElement(1000, nullptr);
  // The second record lost the ID; it stays the caller's.
  auto* second = new TGLElemInfo(scope.manager.get(), MakeElemID(9, 1), 1000, element, 0);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(9, 1)), first);
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"GLElemMngr::InsertElem -> STILL in list, ElemID: 0x00000091"));
  // Its element destroyed, the losing record does not take the first one with it.
  element->Release();
  // A record that lost its ID clears its pointer when the element goes but does not delete itself,
  // unlike a registered one. That is why the test still has to delete it.
  EXPECT_EQ(second->GetElement(), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(9, 1)), first);
  delete second;
}

TEST(GLElemManager, ClearRemovesTheDisplayRootsTreeAndItsRecords) {
  struct Case {
    std::uint32_t controls;
  };
  // No controls, one and many: with 40 the registry holds 2 + 80 + 1 = 83 records before the
  // clear.
  for (Case c : {Case{0}, Case{1}, Case{40}}) {
    GLRegistryScope scope;
    scope.manager->Clear();  // empty: nothing happens
    EXPECT_EQ(scope.manager->GetCount(), 0u);
    scope.BuildView(c.controls);
    // Created with a null parent, this element is a sibling of the display root and not below it,
    // so clearing the root's tree must pass it by.
    TGLElemInfo* outside = scope.manager->CreateElem(MakeElemID(5000, 0), nullptr, 1, 0);
    EXPECT_EQ(scope.manager->GetCount(), 2 + 2 * c.controls + 1);
    scope.manager->Clear();
    // Only the record outside the display root's tree is left.
    EXPECT_EQ(scope.manager->GetCount(), 1u) << c.controls;
    EXPECT_EQ(scope.manager->FindElem(MakeElemID(5000, 0)), outside);
    EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), 1u);
  }
}

TEST(GLElemManager, ReleasingAnElementRemovesTheRecordsOfItsSubtree) {
  GLRegistryScope scope;
  scope.BuildView(3);
  TGLElemInfo* control = scope.manager->FindElem(MakeElemID(2, 0));
  // The renderer destroys the control and its selection frame; each record deletes itself and
  // its slot inside the destroy signal.
  control->GetElement()->Release();
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(2, 0)), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(2, 6)), nullptr);
  EXPECT_NE(scope.manager->FindElem(MakeElemID(1, 6)), nullptr);
  // BuildView(3) made 8 records; control 2 took its main part and its part 6 with it, leaving 6.
  EXPECT_EQ(scope.manager->GetCount(), 6u);
  // An unknown ID: nothing.
  scope.manager->RemoveElem(MakeElemID(777, 0));
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(777, 0)), nullptr);
  EXPECT_EQ(scope.manager->GetCount(), 6u);
  // Removing a record releases its element and the records below follow.
  scope.manager->RemoveElem(MakeElemID(4097, 0));
  // Of the 6 records, the view area and the two parts each of controls 1 and 3 go, which leaves
  // the display root.
  EXPECT_EQ(scope.manager->GetCount(), 1u);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(4096, 0))->GetElement()->GetChildCount(), 0u);
}

TEST(GLElemManager, AnotherWindowEmptiesTheRegistryAndTheSameOneDoesNot) {
  GLRegistryScope scope;
  scope.BuildView(2);
  EXPECT_FALSE(scope.manager->SetRenderer(scope.window));
  EXPECT_EQ(scope.manager->GetCount(), 6u);
  Qrbtft::ITFTRenderWindow* other = Qrbtft::CreateTFTOffScreen(100, 100, 4);
  EXPECT_TRUE(scope.manager->SetRenderer(other));
  EXPECT_EQ(scope.manager->GetCount(), 0u);
  // The old window's elements are released as well; dropping just the records would leave them in
  // its tree.
  EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), 0u);
  EXPECT_EQ(scope.manager->GetRenderer(), other);
  scope.manager->CreateElem(MakeElemID(1, 0), nullptr, 1, 0);
  EXPECT_EQ(other->GetRootElement()->GetChildCount(), 1u);
  // The window goes first: its element's destroy signal takes the record.
  Qrbtft::DestroyTFTWindow(other);
  EXPECT_EQ(scope.manager->GetCount(), 0u);
  // Hands the scope's own window back, so that the registry is not torn down with the destroyed
  // one as its renderer.
  scope.manager->SetRenderer(scope.window);
}

TEST(GLElemManager, QueuedSlotsGoAtTheNextCreateAndTheDestructorReleasesEveryElement) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Qrbtft::ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(100, 100, 0);
  {
    // The inner block ends the registry before the window, so the root's child count can be read
    // after the destructor has run.
    TQRBMPGLElemManager manager(window);
    int released = 0;
    // The slot deletes itself in Release, so it must come from the heap and belongs to the queue
    // once handed over. The counter is raised first because its pointer is a member of the object
    // being deleted.
    struct CountedSlot final : Qrb::Signalslot::TBaseSlot {
      explicit CountedSlot(int* counter) : TBaseSlot(nullptr), counter_(counter) {}
      std::int32_t Invoke(std::int32_t, std::int32_t) override { return 0; }
      void Release() override {
        ++*counter_;
        delete this;
      }
      int* counter_;
    };
    manager.QueueSlotRelease(new CountedSlot(&released));
    manager.QueueSlotRelease(new CountedSlot(&released));
    EXPECT_EQ(released, 0);
    manager.CreateElem(MakeElemID(1, 0), nullptr, 1, 0);
    EXPECT_EQ(released, 2);
    manager.QueueSlotRelease(new CountedSlot(&released));
    manager.CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0);
    // Both elements sit directly under the root, and the first lies outside the display root's
    // tree. Clear would leave that one; the destructor must not.
    EXPECT_EQ(window->GetRootElement()->GetChildCount(), 2u);
    EXPECT_EQ(released, 3);
  }
  EXPECT_EQ(window->GetRootElement()->GetChildCount(), 0u);
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"GLElemMngrr: destroy Slot(0x"));
  Qrbtft::DestroyTFTWindow(window);
}

TEST(GLElemInfo, FadeValuesFollowTheTicks) {
  GLRegistryScope scope;
  TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(1, 0), nullptr, 1, 0);
  const std::uint32_t start = scope.now + 100;
  // With a delay of 100 and a duration of 200, channel 3 runs from now + 100 to now + 300.
  info->StartFade(3, 0xFF0000FFu, 0x000000FFu, 100, 200);
  info->StartFade(4, 0x11223344u, 0x55667788u, 0, 0);
  struct Case {
    std::uint32_t channel;
    std::uint32_t tick;
    std::uint32_t colour;
    bool busy;
  };
  // The weight w is elapsed * 256 / duration and each byte moves by its difference * w / 256,
  // rounded toward zero. At start + 50, w is 64 and 255 * 64 / 256 gives 63, so the top byte is
  // 255 - 63 = 0xC0.
  const Case cases[] = {
      {4, start - 500, 0x55667788u, false},  // duration 0: the to-colour, never busy
      {4, start + 500, 0x55667788u, false},
      {3, start - 1, 0xFF0000FFu, true},     // before the start
      {3, start + 50, 0xC00000FFu, true},    // a quarter: w 64, alpha 255 - 255 * 64 / 256
      {3, start + 100, 0x800000FFu, true},   // half: w 128
      {3, start + 200, 0x000000FFu, true},   // the end itself: w 256
      {3, start + 201, 0x000000FFu, false},  // after the end
  };
  for (const Case& c : cases) {
    // Reading a running fade raises the busy flag and it stays up, so a busy row would colour the
    // next one without this reset.
    scope.manager->ResetFlags();
    EXPECT_EQ(info->GetFadeValue(c.channel, c.tick), c.colour) << c.channel << " " << c.tick - start;
    EXPECT_EQ((scope.manager->GetFlags() & Qrbmpgl::kGLElemManagerBusy) != 0, c.busy) << c.tick - start;
  }
  // Rising bytes round toward zero too: 0x00 -> 0xFF at a quarter is 63.
  info->StartFade(2, 0x00000000u, 0xFF000000u, 0, 256);
  EXPECT_EQ(info->GetFadeValue(2, scope.now + 64), 0x3F000000u);
  // Channel 5 and up change nothing.
  info->StartFade(5, 1, 2, 3, 4);
  info->StartFade(17, 1, 2, 3, 4);
  // The neighbouring last channel is unchanged, so an out-of-range channel does not write beyond
  // or into it.
  EXPECT_EQ(info->GetFade(4).to, 0x55667788u);
  EXPECT_EQ(info->GetFade(5).duration, 0u);
  EXPECT_EQ(info->GetFadeValue(5, scope.now), 0u);
}

TEST(GLElemInfo, SetModeStartsTheSelectionFades) {
  // The delay is relative to the tick of the SetMode call; the comparison below adds the clock to
  // it.
  struct Channel {
    std::uint32_t from, to, delay, duration;
  };
  const Channel none{0, 0, 0, 0};
  const Channel in[3] = {{0x000000FFu, 0x800000FFu, 0, 150}, {0x00FFFFFFu, 0xFFFFFFFFu, 0, 150},
                         {0x000000FFu, 0x800000FFu, 0, 150}};
  const Channel out[3] = {{0x800000FFu, 0x000000FFu, 0, 150}, {0xFFFFFFFFu, 0x00FFFFFFu, 0, 150},
                          {0x800000FFu, 0x000000FFu, 0, 150}};
  const Channel later[3] = {{0x800000FFu, 0x000000FFu, 4000, 2500}, {0xFFFFFFFFu, 0x00FFFFFFu, 4000, 2500},
                            {0x800000FFu, 0x000000FFu, 4000, 2500}};
  struct Case {
    const char* name;
    std::uint32_t old;
    std::uint32_t mode;
    std::uint32_t stored;
    const Channel* fades;  // null: no fade started
  };
  // Selecting from 0x000 stores 0x082, because 0x080 is added to the 0x002 asked for. The fades
  // follow 0x080 as well: it alone starts a fade in, and losing it while 0x002 stays starts the
  // late fade out, 4000 ticks on.
  const Case cases[] = {
      {"select", 0x000, 0x002, 0x082, in},
      {"deselect", 0x082, 0x000, 0x000, out},
      {"deselect a moved one", 0x282, 0x200, 0x200, out},
      {"moved while selected", 0x082, 0x282, 0x282, nullptr},
      {"selected and unmoved", 0x082, 0x002, 0x002, later},
      {"moved, not selected", 0x000, 0x080, 0x080, in},
      {"no change", 0x002, 0x002, 0x002, nullptr},
  };
  for (const Case& c : cases) {
    GLRegistryScope scope;
    // The old mode goes in through creation, which stores it as given and starts no fade. The rows
    // without fades depend on that.
    TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(1, 0), nullptr, 1, c.old);
    info->SetMode(c.mode);
    EXPECT_EQ(info->GetMode(), c.stored) << c.name;
    for (std::uint32_t channel = 0; channel < 5; ++channel) {
      // Channels 3 and 4 must stay empty in each case, whatever the first three do.
      const Channel expected = c.fades && channel < 3 ? c.fades[channel] : none;
      const Qrbmpgl::TGLFadeChannel fade = info->GetFade(channel);
      EXPECT_EQ(fade.from, expected.from) << c.name << " channel " << channel;
      EXPECT_EQ(fade.to, expected.to) << c.name << " channel " << channel;
      EXPECT_EQ(fade.duration, expected.duration) << c.name << " channel " << channel;
      if (expected.duration != 0) {
        EXPECT_EQ(fade.start, scope.now + expected.delay) << c.name << " channel " << channel;
      }
    }
  }
}

}  // namespace
