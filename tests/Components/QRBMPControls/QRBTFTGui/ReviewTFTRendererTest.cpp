/*
 * Tests a registry of render elements together with the off-screen renderer it draws on. The
 * registry maps an element ID to a record that holds a render element, a mode and five fade
 * channels, and the tests read back what creating, clearing, mode changes and renderer swaps leave
 * behind. Time comes from a tick value the test moves by hand, so fade colours and the busy flag
 * can be checked to the exact tick. The later tests go to a window directly and check element
 * kinds, stored facet values and finally the pixels of a composed picture. Windows are created and
 * destroyed by hand, and a registry must let go of its window before that window is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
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
using Qrbmpgl::TGLFadeChannel;
using Qrbmpgl::TQRBMPGLElemManager;
using Qrbtft::ITFTRenderElement;
using Qrbtft::ITFTRenderWindow;

// A renderer window and a registry on it with a clock the test moves.
struct ReviewGLScope {
  // The window is built first because it is declared before the manager, which takes it in its
  // constructor.
  ReviewGLScope()
      : window(Qrbtft::CreateTFTOffScreen(900, 900, 0)), manager(std::make_unique<TQRBMPGLElemManager>(window)) {
    // The tick source reads now through this at each call, so a test that changes now moves the
    // registry's clock at once. It also ties the manager to this object's address.
    manager->SetTickSource([this] { return now; });
  }
  // The manager goes first, while the window and the elements its records point to still exist.
  ~ReviewGLScope() {
    manager.reset();
    Qrbtft::DestroyTFTWindow(window);
  }
  // A copy would carry a tick source bound to the other object and would destroy the same window
  // twice.
  ReviewGLScope(const ReviewGLScope&) = delete;
  ReviewGLScope& operator=(const ReviewGLScope&) = delete;

  // Owned by this scope, though it is a plain pointer: the destructor gives it back. It must stay
  // declared above manager, since members are initialised in declaration order.
  ITFTRenderWindow* window;
  std::unique_ptr<TQRBMPGLElemManager> manager;
  // In milliseconds, and well above 0, so that a tick just before a fade's start does not wrap
  // below zero.
  std::uint32_t now = 50000;
};

// A slot that counts its calls and its release; it may delete itself inside its call.
class ReviewCountingSlot final : public Qrb::Signalslot::TBaseSlot {
 public:
  // calls must point to a live counter, because Invoke adds to it unchecked. releases may be null
  // when a test doesn't care about the release.
  ReviewCountingSlot(int* calls, int* releases, bool deleteSelf)
      : TBaseSlot(nullptr), calls_(calls), releases_(releases), deleteSelf_(deleteSelf) {}
  // The count is raised before the deletion, and after it no member is touched, so returning is
  // still valid. A slot that deletes itself here doesn't add to the release counter.
  std::int32_t Invoke(std::int32_t, std::int32_t) override {
    ++*calls_;
    if (deleteSelf_) delete this;
    return 0;
  }
  // Ends the slot's life whatever deleteSelf_ says. The release counter is raised only here, which
  // lets a test tell a release from a self-deletion.
  void Release() override {
    if (releases_) ++*releases_;
    delete this;
  }

 private:
  int* calls_;
  int* releases_;
  bool deleteSelf_;
};

// The pixel at (x, y) counted from the top of the picture.
std::uint32_t ReviewPixelAt(const std::vector<std::uint32_t>& bottomUp, std::uint32_t width, std::uint32_t height,
                            std::uint32_t x, std::uint32_t y) {
  // The buffer starts with the bottom row. In a 900 x 900 picture the top left pixel (0, 0) is
  // therefore at 899 * 900 + 0 = 809100. The y must be below height, or the unsigned subtraction
  // wraps; the cast comes first so that the product is formed in std::size_t.
  return bottomUp[static_cast<std::size_t>(height - 1 - y) * width + x];
}

// ---------------------------------------------------------------------------------------------
// Fades

TEST(ReviewFadeValues, TicksGiveFromBlendAndToAndBusyAsTheTableSays) {
  ReviewGLScope scope;
  TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(3, 0), nullptr, 1000, 0);
  ASSERT_NE(info, nullptr);
  // Bytes that fall (0xFF -> 0x00) and rise (0x00 -> 0xFF, 0x00 -> 0x80) in one colour.
  const std::uint32_t from = 0xFF0000FFu;
  const std::uint32_t to = 0x00FF8000u;
  // The fourth argument is a delay from the current tick and the fifth the duration: with now at
  // 50000 the fade starts at 51000 and runs until 52000.
  info->StartFade(1, from, to, 1000, 1000);
  const TGLFadeChannel channel = info->GetFade(1);
  EXPECT_EQ(channel.from, from);
  EXPECT_EQ(channel.to, to);
  EXPECT_EQ(channel.start, scope.now + 1000);
  EXPECT_EQ(channel.duration, 1000u);
  const std::uint32_t start = scope.now + 1000;

  struct Case {
    const char* name;
    // An absolute tick on the same clock as now, not an offset into the fade.
    std::uint32_t tick;
    std::uint32_t value;
    // A fade that has not started yet counts as busy too, so the flag says that a change is still
    // to come, not only that one is running.
    bool busy;
  };
  // Per byte from - (from - to) * w / 256, rounding toward zero; w = (tick - start) * 256 / 1000.
  // A quarter: w = 64: 0xFF -> 0xFF - 63 = 0xC0; 0x00 -> 0 + 63 = 0x3F; 0x00 -> 0x80 gives 0x20.
  // A half: w = 128: 0xFF -> 0x80 (255 - 127); 0x00 -> 0x7F; 0x00 -> 0x80 gives 0x40.
  const Case cases[] = {
      {"before the start", start - 1, from, true},
      {"at the start", start, from, true},
      {"a quarter", start + 250, 0xC03F20C0u, true},
      {"a half", start + 500, 0x807F4080u, true},
      {"after the end", start + 1001, to, false},
      {"long after the end", start + 100000, to, false},
  };
  for (const Case& c : cases) {
    // Reading a fade value can raise the busy bit, so the flags are cleared before each read.
    // Otherwise the running cases would leave the bit set for the two cases after the end.
    scope.manager->ResetFlags();
    EXPECT_EQ(info->GetFadeValue(1, c.tick), c.value) << c.name;
    EXPECT_EQ((scope.manager->GetFlags() & Qrbmpgl::kGLElemManagerBusy) != 0, c.busy) << c.name;
  }

  // Duration 0: the to-colour at every tick, and never busy.
  info->StartFade(2, 0x11111111u, 0x22222222u, 500, 0);
  // The fade would start at 50500, so the ticks lie just before, on and just after it, with both
  // ends of the 32-bit range added. A zero duration must be caught before the weight is worked
  // out, since that divides by the duration.
  for (std::uint32_t tick : {0u, scope.now, scope.now + 499, scope.now + 500, scope.now + 501, 0xFFFFFFFFu}) {
    scope.manager->ResetFlags();
    EXPECT_EQ(info->GetFadeValue(2, tick), 0x22222222u) << tick;
    EXPECT_EQ(scope.manager->GetFlags(), 0u) << tick;
  }
}

// Channels run from 0 to 4, and a start on a higher number is ignored. Channel 4 is filled first,
// so an index that was clamped to the last channel would overwrite it and show up, while one that
// wrapped round would show in channels 0 to 3.
TEST(ReviewFadeValues, ChannelFiveAndAboveChangeNothing) {
  ReviewGLScope scope;
  TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(4, 0), nullptr, 1000, 0);
  ASSERT_NE(info, nullptr);
  info->StartFade(4, 0x01020304u, 0x05060708u, 0, 100);
  for (std::uint32_t channel : {5u, 6u, 255u, 0xFFFFFFFFu}) info->StartFade(channel, 0xAAAAAAAAu, 0xBBBBBBBBu, 1, 2);
  for (std::uint32_t channel = 0; channel < 4; ++channel) {
    const TGLFadeChannel fade = info->GetFade(channel);
    EXPECT_EQ(fade.from, 0u) << channel;
    EXPECT_EQ(fade.to, 0u) << channel;
    EXPECT_EQ(fade.duration, 0u) << channel;
  }
  const TGLFadeChannel four = info->GetFade(4);
  EXPECT_EQ(four.from, 0x01020304u);
  EXPECT_EQ(four.to, 0x05060708u);
  // The delay was 0, so the fade starts on the current tick.
  EXPECT_EQ(four.start, scope.now);
  EXPECT_EQ(four.duration, 100u);
}

// ---------------------------------------------------------------------------------------------
// Selection fades of SetMode

TEST(ReviewSelectionFades, SetModeStartsTheFadesOfEachTransition) {
  // The outcomes a mode change can have. kInNow fades in at once over 150 ms, kOutNow fades out at
  // once over 150 ms, and kOutLater waits 4000 ms and then fades out over 2500 ms.
  enum class Fades { kNone, kInNow, kOutNow, kOutLater };
  struct Case {
    const char* name;
    std::uint32_t oldMode;
    std::uint32_t newMode;
    // The mode kept can differ from the one passed. Newly selecting (0x002) also sets the moved
    // bit 0x080, so 0x000 to 0x002 stores 0x082. Deselecting drops the moved bit even when it is
    // passed, so 0x082 to 0x080 stores 0x000. Bit 0x100 is passed through.
    std::uint32_t stored;
    Fades fades;
  };
  // The rows follow from the old and the stored mode. When bit 0x080 newly appears, the fades run
  // in. When bit 0x002 goes, they run out at once. When 0x080 goes while 0x002 stays, they run out
  // later. With none of these, as from 0x080 to 0x000, no fade is started.
  const Case cases[] = {
      {"select", 0x000, 0x002, 0x082, Fades::kInNow},
      {"select with other bits", 0x100, 0x102, 0x182, Fades::kInNow},
      {"deselect", 0x082, 0x000, 0x000, Fades::kOutNow},
      {"deselect while marked moved", 0x082, 0x080, 0x000, Fades::kOutNow},
      {"moved while selected", 0x002, 0x082, 0x082, Fades::kInNow},
      {"selected and moved again", 0x082, 0x082, 0x082, Fades::kNone},
      {"selected and unmoved", 0x082, 0x002, 0x002, Fades::kOutLater},
      {"still selected, still unmoved", 0x002, 0x002, 0x002, Fades::kNone},
      {"moved, not selected", 0x000, 0x080, 0x080, Fades::kInNow},
      {"unselected, move mark goes", 0x080, 0x000, 0x000, Fades::kNone},
  };
  // One row for each of channels 0 to 2: the shown colour, then the same colour with alpha 0. Only
  // the alpha byte moves, for example 0x80 to 0x00 with 0x0000FF unchanged. Fading out goes from
  // the first to the second, fading in the other way.
  const std::uint32_t fadeOut[3][2] = {{0x800000FFu, 0x000000FFu}, {0xFFFFFFFFu, 0x00FFFFFFu}, {0x800000FFu, 0x000000FFu}};
  for (const Case& c : cases) {
    // A new scope for each row leaves all channels at zero, which is what the rows without a fade
    // are checked against.
    ReviewGLScope scope;
    // The mode given at creation is stored as it is and starts no fade: 0x002 stays 0x002 here,
    // whereas SetMode would turn a new selection into 0x082. This makes it possible to begin a row
    // in a state of its own choice.
    TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(9, 0), nullptr, 1, c.oldMode);
    ASSERT_NE(info, nullptr) << c.name;
    ASSERT_EQ(info->GetMode(), c.oldMode) << c.name;
    info->SetMode(c.newMode);
    EXPECT_EQ(info->GetMode(), c.stored) << c.name;
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      const TGLFadeChannel fade = info->GetFade(channel);
      switch (c.fades) {
        case Fades::kNone:
          // The colours are checked besides the duration, so a fade started with duration 0 would
          // be noticed as well.
          EXPECT_EQ(fade.duration, 0u) << c.name << " channel " << channel;
          EXPECT_EQ(fade.from, 0u) << c.name << " channel " << channel;
          EXPECT_EQ(fade.to, 0u) << c.name << " channel " << channel;
          break;
        case Fades::kInNow:
          EXPECT_EQ(fade.from, fadeOut[channel][1]) << c.name << " channel " << channel;
          EXPECT_EQ(fade.to, fadeOut[channel][0]) << c.name << " channel " << channel;
          EXPECT_EQ(fade.start, scope.now) << c.name << " channel " << channel;
          EXPECT_EQ(fade.duration, 150u) << c.name << " channel " << channel;
          break;
        case Fades::kOutNow:
        case Fades::kOutLater: {
          const bool later = c.fades == Fades::kOutLater;
          EXPECT_EQ(fade.from, fadeOut[channel][0]) << c.name << " channel " << channel;
          EXPECT_EQ(fade.to, fadeOut[channel][1]) << c.name << " channel " << channel;
          EXPECT_EQ(fade.start, scope.now + (later ? 4000u : 0u)) << c.name << " channel " << channel;
          EXPECT_EQ(fade.duration, later ? 2500u : 150u) << c.name << " channel " << channel;
          break;
        }
      }
    }
    // Channels 3 and 4 are not the selection's.
    EXPECT_EQ(info->GetFade(3).duration, 0u) << c.name;
    EXPECT_EQ(info->GetFade(4).duration, 0u) << c.name;
  }
}

TEST(ReviewSelectionFades, ASelectedUnmovedElementHoldsThenFadesOut) {
  ReviewGLScope scope;
  TGLElemInfo* info = scope.manager->CreateElem(MakeElemID(10, 0), nullptr, 1, 0);
  ASSERT_NE(info, nullptr);
  info->SetMode(0x002);  // selected: fade in over 150 ms
  const std::uint32_t selectedAt = scope.now;
  scope.manager->ResetFlags();
  // One tick past the 150 ms, the fade in has reached its full colour and no longer raises the
  // busy bit.
  EXPECT_EQ(info->GetFadeValue(1, selectedAt + 150 + 1), 0xFFFFFFFFu);
  EXPECT_EQ(scope.manager->GetFlags(), 0u);
  scope.now += 40;  // the next frame: not moved
  // The same argument as before is still a transition: the first call stored 0x082, so passing
  // 0x002 now takes the moved bit away and starts the late fade out. With now at 50040 it begins
  // at 54040 and ends at 56540.
  info->SetMode(0x002);
  const std::uint32_t heldFrom = scope.now;
  scope.manager->ResetFlags();
  // The last tick before the fade out begins: the colour is still the full one, but the waiting
  // fade keeps the registry busy.
  EXPECT_EQ(info->GetFadeValue(0, heldFrom + 3999), 0x800000FFu);
  EXPECT_NE(scope.manager->GetFlags() & Qrbmpgl::kGLElemManagerBusy, 0u);
  // Half-way through the 2500 ms: alpha 0x80 - 0x80 * 128 / 256 = 0x40.
  EXPECT_EQ(info->GetFadeValue(0, heldFrom + 4000 + 1250), 0x400000FFu);
  scope.manager->ResetFlags();
  EXPECT_EQ(info->GetFadeValue(1, heldFrom + 4000 + 2501), 0x00FFFFFFu);
  EXPECT_EQ(scope.manager->GetFlags(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The registry

TEST(ReviewGLRegistry, CreateTwiceKeepsTheFirstRecordKindModeAndElement) {
  ReviewGLScope scope;
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TGLElemInfo* first = scope.manager->CreateElem(MakeElemID(0x12, 3), nullptr, 27, 0x002);
  ASSERT_NE(first, nullptr);
  ITFTRenderElement* element = first->GetElement();
  ASSERT_NE(element, nullptr);
  // A null parent puts the element directly under the window's root.
  EXPECT_EQ(element->GetParent(), scope.window->GetRootElement());
  EXPECT_EQ(element->GetX(), 0.0f);
  EXPECT_EQ(element->GetY(), 0.0f);
  EXPECT_EQ(element->GetWidth(), 0.0f);
  EXPECT_EQ(element->GetHeight(), 0.0f);
  // Moves the element away from its starting place, so that a second creation setting it up again
  // would be seen in its position.
  element->SetPos(5, 6);
  const std::uint32_t childrenBefore = scope.window->GetRootElement()->GetChildCount();

  // Kind and mode differ from the first call on purpose. For a known ID both are ignored and the
  // existing record is returned, with no new render element made.
  TGLElemInfo* second = scope.manager->CreateElem(MakeElemID(0x12, 3), nullptr, 1, 0x100);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->GetElement(), element);
  EXPECT_EQ(second->GetKind(), 27u);
  EXPECT_EQ(element->GetKind(), 27u);
  EXPECT_EQ(second->GetMode(), 0x002u);
  EXPECT_EQ(element->GetX(), 5.0f);  // not set back to (0, 0)
  EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), childrenBefore);
  EXPECT_EQ(scope.manager->GetCount(), 1u);
  // The log text has to be flushed out of the formatter before the capture is searched. The ID
  // appears in hexadecimal there: 0x12 is written as 12, not 18.
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"GLRender: Added elem 12/3 ("));
}

TEST(ReviewGLRegistry, ClearRemoveAndUnknownIDsFollowTheDestroySignals) {
  struct Case {
    const char* name;
    bool full;
  };
  for (const Case& c : {Case{"empty", false}, Case{"full", true}}) {
    ReviewGLScope scope;
    // Hangs under the window's root beside the display root 4096/0, so Clear must leave it alone.
    TGLElemInfo* outside = scope.manager->CreateElem(MakeElemID(5, 0), nullptr, 1000, 0);
    ASSERT_NE(outside, nullptr);
    if (c.full) {
      TGLElemInfo* root = scope.manager->CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0);
      TGLElemInfo* area = scope.manager->CreateElem(MakeElemID(4097, 0), root->GetElement(), 1000, 0);
      // Each item adds three records, a main element under the area and two under that main
      // element: 20 * 3 = 60. With the display root, the area and the outside record this makes
      // 63.
      for (std::uint32_t item = 1; item <= 20; ++item) {
        TGLElemInfo* main = scope.manager->CreateElem(MakeElemID(item + 10, 0), area->GetElement(), 1, 0);
        ASSERT_NE(main, nullptr);
        scope.manager->CreateElem(MakeElemID(item + 10, 6), main->GetElement(), 1000, 0);
        scope.manager->CreateElem(MakeElemID(item + 10, 1), main->GetElement(), 1001, 0);
      }
      ASSERT_EQ(scope.manager->GetCount(), 1u + 2u + 60u);
    }
    // Unknown IDs do nothing.
    scope.manager->RemoveElem(MakeElemID(777, 5));
    EXPECT_EQ(scope.manager->FindElem(MakeElemID(777, 5)), nullptr) << c.name;
    scope.manager->Clear();
    // Only the display root's tree goes: the record under the window's root stays.
    EXPECT_EQ(scope.manager->GetCount(), 1u) << c.name;
    EXPECT_EQ(scope.manager->FindElem(MakeElemID(5, 0)), outside) << c.name;
    EXPECT_EQ(scope.manager->FindElem(MakeElemID(4096, 0)), nullptr) << c.name;
    // ID 15/6 belongs to item 5 and lies three levels below the display root, so its absence shows
    // that Clear reaches the whole tree. In the empty case it was never there.
    EXPECT_EQ(scope.manager->FindElem(MakeElemID(15, 6)), nullptr) << c.name;
    EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), 1u) << c.name;
    scope.manager->Clear();  // twice is harmless
    EXPECT_EQ(scope.manager->GetCount(), 1u) << c.name;
  }
}

// The records form a chain, top, middle, leaf, with a bare element below. Removing the top
// destroys the elements beneath it, and their destroy signals take the other records out. The
// pointers to those records must not be used afterwards.
TEST(ReviewGLRegistry, RemovingARecordTakesTheRecordsOfItsSubtreeAndSelfDeletingSlotsSurvive) {
  ReviewGLScope scope;
  TGLElemInfo* top = scope.manager->CreateElem(MakeElemID(1, 0), nullptr, 1000, 0);
  TGLElemInfo* middle = scope.manager->CreateElem(MakeElemID(1, 1), top->GetElement(), 1, 0);
  TGLElemInfo* leaf = scope.manager->CreateElem(MakeElemID(1, 2), middle->GetElement(), 1001, 0);
  ASSERT_NE(leaf, nullptr);
  // An element of the subtree without a record, and other listeners that delete themselves.
  ITFTRenderElement* bare = scope.window->GetElementFactory()->CreateElement(1000, leaf->GetElement());
  ASSERT_NE(bare, nullptr);
  int calls = 0;
  // This slot is gone as soon as its call returns, so the signal may not touch a listener again
  // after invoking it.
  bare->GetDestroySignal()->Connect(new ReviewCountingSlot(&calls, nullptr, true));
  middle->GetElement()->GetDestroySignal()->Connect(new ReviewCountingSlot(&calls, nullptr, true));
  TGLElemInfo* sibling = scope.manager->CreateElem(MakeElemID(2, 0), nullptr, 1, 0);
  scope.manager->RemoveElem(MakeElemID(1, 0));
  // One call from the bare element and one from the middle one: destruction reaches elements with
  // and without a record, and each signal fires once.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(1, 0)), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(1, 1)), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(1, 2)), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(2, 0)), sibling);
  EXPECT_EQ(scope.manager->GetCount(), 1u);
  EXPECT_EQ(scope.window->GetRootElement()->GetChildCount(), 1u);

  // The renderer releasing an element of a record: the record removes itself inside the signal.
  TGLElemInfo* again = scope.manager->CreateElem(MakeElemID(3, 0), nullptr, 1, 0);
  scope.manager->CreateElem(MakeElemID(3, 1), again->GetElement(), 1, 0);
  // No call to RemoveElem is needed here: the element's own release is enough to drop its record
  // and that of the child below it.
  again->GetElement()->Release();
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(3, 0)), nullptr);
  EXPECT_EQ(scope.manager->FindElem(MakeElemID(3, 1)), nullptr);
  EXPECT_EQ(scope.manager->GetCount(), 1u);
}

TEST(ReviewGLRegistry, QueuedSlotsGoBeforeTheNextCreateAndAnotherWindowEmptiesTheRegistry) {
  ReviewGLScope scope;
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  int calls = 0;
  int releases = 0;
  auto* queued = new ReviewCountingSlot(&calls, &releases, false);
  // Queueing only stores the slot. Its release waits for the next CreateElem, which empties the
  // queue before it does anything else that the test can see.
  scope.manager->QueueSlotRelease(queued);
  scope.manager->QueueSlotRelease(new ReviewCountingSlot(&calls, &releases, false));
  EXPECT_EQ(releases, 0);
  TGLElemInfo* a = scope.manager->CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(releases, 2);
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"GLElemMngrr: destroy Slot("));
  // Also for an ID already registered.
  scope.manager->QueueSlotRelease(new ReviewCountingSlot(&calls, &releases, false));
  // The queue is emptied even when the ID is known and nothing new is made, so the release doesn't
  // depend on a new record.
  EXPECT_EQ(scope.manager->CreateElem(MakeElemID(4096, 0), nullptr, 1, 0), a);
  EXPECT_EQ(releases, 3);
  // Queued slots are released without ever being invoked.
  EXPECT_EQ(calls, 0);

  // Busy: bit 0 set and reset.
  scope.manager->SetBusy();
  EXPECT_EQ(scope.manager->GetFlags(), Qrbmpgl::kGLElemManagerBusy);
  scope.manager->ResetFlags();
  EXPECT_EQ(scope.manager->GetFlags(), 0u);

  // Setting the window already in use returns false and keeps the records. Only a different window
  // returns true and empties the registry.
  EXPECT_FALSE(scope.manager->SetRenderer(scope.window));
  EXPECT_EQ(scope.manager->GetCount(), 1u);
  ITFTRenderWindow* other = Qrbtft::CreateTFTOffScreen(300, 300, 4);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetFlags(), 4u);
  EXPECT_TRUE(scope.manager->SetRenderer(other));
  EXPECT_EQ(scope.manager->GetRenderer(), other);
  EXPECT_EQ(scope.manager->GetCount(), 0u);
  TGLElemInfo* onOther = scope.manager->CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0);
  ASSERT_NE(onOther, nullptr);
  EXPECT_EQ(onOther->GetElement()->GetParent(), other->GetRootElement());
  // Switching back takes the last record's element out of the other window, and it has to happen
  // before that window is destroyed below, or the registry would still be using it.
  EXPECT_TRUE(scope.manager->SetRenderer(scope.window));
  EXPECT_EQ(scope.manager->GetCount(), 0u);
  EXPECT_EQ(other->GetRootElement()->GetChildCount(), 0u);
  Qrbtft::DestroyTFTWindow(other);
}

// ---------------------------------------------------------------------------------------------
// The renderer's elements and window

TEST(ReviewTFTElements, AliasAndUnknownKindsAndForeignParents) {
  ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(900, 900, 0);
  ITFTRenderWindow* other = Qrbtft::CreateTFTOffScreen(900, 900, 0);
  ASSERT_NE(window, nullptr);
  struct Case {
    std::uint32_t asked;
    std::uint32_t made;
  };
  // Kinds 16, 32 and 33 are other numbers for 10, 8 and 9. Unknown numbers such as 77 or 1002 fall
  // back to kind 1 instead of failing, so a caller that needs to know must read GetKind.
  for (const Case& c : {Case{16, 10}, Case{32, 8}, Case{33, 9}, Case{77, 1}, Case{5, 1}, Case{1002, 1},
                        Case{2002, 1}, Case{29, 29}, Case{2001, 2001}}) {
    ITFTRenderElement* element = window->GetElementFactory()->CreateElement(c.asked, nullptr);
    ASSERT_NE(element, nullptr) << c.asked;
    EXPECT_EQ(element->GetKind(), c.made) << c.asked;
    EXPECT_EQ(element->GetParent(), window->GetRootElement()) << c.asked;
  }
  // A parent of another window makes nothing.
  ITFTRenderElement* foreign = other->GetElementFactory()->CreateElement(1000, nullptr);
  EXPECT_EQ(window->GetElementFactory()->CreateElement(1, foreign), nullptr);
  // The root's release removes its children only.
  const std::uint32_t before = window->GetRootElement()->GetChildCount();
  // One child for each of the nine rows above; the refused creation with a foreign parent has
  // added none.
  EXPECT_EQ(before, 9u);
  int calls = 0;
  window->GetRootElement()->GetChild(0)->GetDestroySignal()->Connect(new ReviewCountingSlot(&calls, nullptr, true));
  // The children are destroyed and their signals fire, but the root itself outlives its release
  // and can still be asked for its child count.
  window->GetRootElement()->Release();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window->GetRootElement()->GetChildCount(), 0u);
  EXPECT_NE(window->GetRootElement(), nullptr);
  // Neither a null name nor a path that doesn't exist may bring the process down; nothing further
  // is checked here.
  Qrbtft::SetD3DCompilerDll(nullptr);
  Qrbtft::SetD3DCompilerDll(L"/nowhere/compiler.so");
  Qrbtft::DestroyTFTWindow(other);
  Qrbtft::DestroyTFTWindow(window);
}

TEST(ReviewTFTElements, ColorRolesAndDefinedColorsKeepTheirValues) {
  ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(900, 900, 0);
  ITFTRenderElement* element = window->GetElementFactory()->CreateElement(2, nullptr);
  ASSERT_NE(element->GetColorFacet(), nullptr);
  auto* colors = element->GetColorFacet();
  const std::uint32_t roles[] = {0, 1, 2, 3, 4, 101, 102};
  colors->SetColor(0x80A0B0C0u, Qrbtft::kTFTRoleAll);
  for (std::uint32_t role : roles) EXPECT_EQ(colors->GetColor(role), 0x80A0B0C0u) << role;
  std::uint32_t value = 0x01000000u;
  // Every role gets its own value before the first one is read, so two roles sharing one store
  // would be noticed. Role 101, for example, holds 0x01000000 + 0x65 = 0x01000065.
  for (std::uint32_t role : roles) colors->SetColor(value + role, role);
  for (std::uint32_t role : roles) EXPECT_EQ(colors->GetColor(role), value + role) << role;

  std::uint32_t argb = 0;
  // A defined colour is only pending until CommitColors; before that, and for a number never
  // defined, the lookup returns false.
  window->DefineColor(0xFF123456u, 17);
  EXPECT_FALSE(window->GetDefinedColor(17, &argb));  // not committed yet
  window->CommitColors();
  EXPECT_TRUE(window->GetDefinedColor(17, &argb));
  EXPECT_EQ(argb, 0xFF123456u);
  EXPECT_FALSE(window->GetDefinedColor(18, &argb));
  Qrbtft::DestroyTFTWindow(window);
}

TEST(ReviewTFTElements, NumberedOperationsClockAndGridKeepTheirValues) {
  ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(900, 900, 0);
  auto* factory = window->GetElementFactory();
  for (std::uint32_t kind : {4u, 29u, 23u, 22u, 10u, 16u, 13u, 21u, 2000u, 2001u}) {
    ITFTRenderElement* element = factory->CreateElement(kind, nullptr);
    Qrbtft::ITFTOperationFacet* ops = element->GetOperationFacet();
    ASSERT_NE(ops, nullptr) << kind;
    std::int32_t a = 0;
    EXPECT_FALSE(ops->GetValue(7, &a)) << kind;
    // An operation is stored under its number alone, or under its number and a channel when three
    // arguments are given. Reading one that was never set returns false, as number 7 does before
    // this line and channel 3 of number 9 does below.
    ops->Operation(7, -3);
    ops->Operation(9, 1, 100);
    ops->Operation(9, 2, 200);
    ops->Operation(9, 1, 111);  // replaces channel 1 only
    // These three numbers have exact binary forms, so they can be compared for equality when read
    // back.
    ops->OperationFloats(8, 1.5f, -2.0f, 3.25f);
    ops->SetOperationText(5, "dB");
    EXPECT_TRUE(ops->GetValue(7, &a)) << kind;
    EXPECT_EQ(a, -3) << kind;
    std::int32_t b = 0;
    EXPECT_TRUE(ops->GetValue(9, 1, &b)) << kind;
    EXPECT_EQ(b, 111) << kind;
    EXPECT_TRUE(ops->GetValue(9, 2, &b)) << kind;
    EXPECT_EQ(b, 200) << kind;
    EXPECT_FALSE(ops->GetValue(9, 3, &b)) << kind;
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(ops->GetFloats(8, &x, &y, &z)) << kind;
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 3.25f);
    ASSERT_NE(ops->GetOperationText(5), nullptr) << kind;
    EXPECT_STREQ(ops->GetOperationText(5), "dB") << kind;
  }
  ITFTRenderElement* clock = factory->CreateElement(3, nullptr);
  Qrbtft::ITFTClockFacet* facet = clock->GetClockFacet();
  ASSERT_NE(facet, nullptr);
  facet->SetDayName(0, "Sonntag");
  facet->SetDayName(6, "Samstag");
  // Day names count from 0 for Sunday, so 4 is Thursday, which 31 December 2026 is. All date and
  // time fields have different values, so a mix-up between two of them would show.
  facet->SetDate(2026, 12, 31, 4);
  facet->SetTime(23, 59, 58);
  EXPECT_STREQ(facet->GetDayName(0), "Sonntag");
  EXPECT_STREQ(facet->GetDayName(6), "Samstag");
  std::uint32_t year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0;
  facet->GetDate(&year, &month, &day, &dayOfWeek);
  facet->GetTime(&hour, &minute, &second);
  EXPECT_EQ(year, 2026u);
  EXPECT_EQ(month, 12u);
  EXPECT_EQ(day, 31u);
  EXPECT_EQ(dayOfWeek, 4u);
  EXPECT_EQ(hour, 23u);
  EXPECT_EQ(minute, 59u);
  EXPECT_EQ(second, 58u);

  ITFTRenderElement* list = factory->CreateElement(24, nullptr);
  Qrbtft::ITFTButtonGridFacet* grid = list->GetButtonGridFacet();
  ASSERT_NE(grid, nullptr);
  // Four columns by two rows give eight buttons, numbered from 1, so 1 and 8 are the first and the
  // last.
  grid->SetGrid(4, 2);
  grid->SetButtonText(1, "One");
  grid->SetButtonText(8, "Eight");
  grid->SetButtonEnabled(8, false);
  std::uint32_t columns = 0, rows = 0;
  grid->GetGrid(&columns, &rows);
  EXPECT_EQ(columns, 4u);
  EXPECT_EQ(rows, 2u);
  EXPECT_STREQ(grid->GetButtonText(1), "One");
  EXPECT_STREQ(grid->GetButtonText(8), "Eight");
  EXPECT_FALSE(grid->GetButtonEnabled(8));
  grid->SetButtonEnabled(1, true);
  EXPECT_TRUE(grid->GetButtonEnabled(1));

  ITFTRenderElement* encoder = factory->CreateElement(2000, nullptr);
  Qrbtft::ITFTEncoderFacet* knob = encoder->GetEncoderFacet();
  ASSERT_NE(knob, nullptr);
  // All three texts are written before any is read, which shows that each number has a text facet
  // of its own.
  for (std::uint32_t sub : {0u, 1u, 7u}) {
    ASSERT_NE(knob->GetTextFacet(sub), nullptr) << sub;
    knob->GetTextFacet(sub)->SetText(sub == 0 ? "Gain" : sub == 1 ? "-6.0" : "dB");
  }
  EXPECT_STREQ(knob->GetTextFacet(0)->GetText(), "Gain");
  EXPECT_STREQ(knob->GetTextFacet(1)->GetText(), "-6.0");
  EXPECT_STREQ(knob->GetTextFacet(7)->GetText(), "dB");
  Qrbtft::DestroyTFTWindow(window);
}

TEST(ReviewTFTPixels, ChildrenSitRelativeToTheirParentAndTheDeeperOneIsInFront) {
  ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(900, 900, 0);
  window->SetSize(900, 900);
  // The box spans 250 cells over 900 pixels, so one cell is 3.6 pixels.
  window->SetViewBox(0, 250, 0, 250);
  window->SetScale(1, 1);
  auto* factory = window->GetElementFactory();
  ITFTRenderElement* back = factory->CreateElement(1000, nullptr);
  back->SetPos(0, 0);
  back->SetSize(250, 250);
  back->GetColorFacet()->SetColor(0xFF101010u, 2);
  ITFTRenderElement* parent = factory->CreateElement(1000, back);
  parent->SetPos(100, 100);
  parent->SetSize(100, 100);
  parent->GetColorFacet()->SetColor(0xFF0000C0u, 2);
  // Two children overlapping at (120..130, 120..130) cells; the later one lies behind.
  ITFTRenderElement* front = factory->CreateElement(1000, parent);
  // Relative to the parent at (100, 100), so this child covers cells 110 to 140 and the next one,
  // placed at (20, 20), covers 120 to 150.
  front->SetPos(10, 10);
  front->SetSize(30, 30);
  front->SetDepth(2.0f);
  front->GetColorFacet()->SetColor(0xFFC00000u, 2);
  ITFTRenderElement* behind = factory->CreateElement(1000, parent);
  behind->SetPos(20, 20);
  behind->SetSize(30, 30);
  behind->SetDepth(1.0f);
  behind->GetColorFacet()->SetColor(0xFF00C000u, 2);
  EXPECT_EQ(front->GetDepth(), 2.0f);

  std::vector<std::uint32_t> pixels(900u * 900u);
  // ReadPixels takes the buffer size in bytes, here 900 * 900 * 4 = 3240000. It returns 1 for a
  // null buffer, 2 for one that is even a single byte short, and 0 on success.
  EXPECT_EQ(window->ReadPixels(nullptr, 900u * 900u * 4u), 1u);
  EXPECT_EQ(window->ReadPixels(pixels.data(), 900u * 900u * 4u - 1u), 2u);
  ASSERT_EQ(window->ReadPixels(pixels.data(), 900u * 900u * 4u), 0u);
  // Turns cells into pixels, so cell 125 is read at pixel 450. The alpha byte is forced to 0xFF,
  // which leaves only the colour to be compared. The buffer is captured by reference, so the same
  // helper serves after each new ReadPixels.
  const auto at = [&](float cellX, float cellY) {
    return ReviewPixelAt(pixels, 900, 900, static_cast<std::uint32_t>(cellX * 3.6f),
                         static_cast<std::uint32_t>(cellY * 3.6f)) | 0xFF000000u;
  };
  EXPECT_EQ(at(50, 50), 0xFF101010u);     // the back
  EXPECT_EQ(at(105, 105), 0xFF0000C0u);   // the parent
  EXPECT_EQ(at(115, 115), 0xFFC00000u);   // the front child only
  EXPECT_EQ(at(125, 125), 0xFFC00000u);   // both children: the deeper one wins
  EXPECT_EQ(at(145, 145), 0xFF00C000u);   // the child behind only
  EXPECT_EQ(at(190, 190), 0xFF0000C0u);   // the parent again
  EXPECT_EQ(at(10, 240), 0xFF101010u);    // near the bottom: rows come bottom-up

  // The depth swapped, the other child comes to the front.
  behind->SetDepth(3.0f);
  // The buffer still holds the earlier picture, so it must be read again after each change to the
  // elements.
  ASSERT_EQ(window->ReadPixels(pixels.data(), 900u * 900u * 4u), 0u);
  EXPECT_EQ(at(125, 125), 0xFF00C000u);
  // The parent moved, its children move with it.
  parent->SetPos(0, 0);
  ASSERT_EQ(window->ReadPixels(pixels.data(), 900u * 900u * 4u), 0u);
  // With the parent at (0, 0) the front child covers cells 10 to 40 and the other 20 to 50, so
  // only the front child lies at 15. The parent now ends at 100, which uncovers the back at 125.
  EXPECT_EQ(at(15, 15), 0xFFC00000u);
  EXPECT_EQ(at(125, 125), 0xFF101010u);
  Qrbtft::DestroyTFTWindow(window);
}

}  // namespace
