// PGM routing rules of a real mixer: a new rule's mask and item ID, the two words of the mask,
// the undo step of a change and none for the same mask, the mixer it answers, and the stream
// without children.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The members depend on each other in declaration order: s makes device, and device gives mixer. A
// missing device leaves mixer null, so one assert on mixer covers both.
struct RuleScope {
  RuleScope()
      : device(s.AddSampleDevice(L"Hall")), mixer(device ? device->GetVirtualMixer(0) : nullptr) {}
  TPGMRoutingRule* NewRule() {
    return dynamic_cast<TPGMRoutingRule*>(mixer->GetPGMRules()->InsertNew(-1));
  }
  TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  IVirtualMixer* mixer;
};

}  // namespace

TEST(PGMRoutingRule, ANewRuleDeniesNothingAndHasAnItemIDOfItsSchema) {
  RuleScope r;
  ASSERT_NE(r.mixer, nullptr);
  TPGMRoutingRule* first = r.NewRule();
  TPGMRoutingRule* second = r.NewRule();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetDenyMask(), 0u);
  EXPECT_EQ(first->GetTypeName(), L"PGM Rule");
  // Both IDs must lie in 1 to 20 and differ, so the second rule's ID has to take account of the
  // first rule in the same list.
  const std::uint32_t a = first->GetItemIDProvider()->GetID();
  const std::uint32_t b = second->GetItemIDProvider()->GetID();
  EXPECT_GE(a, 1u);
  EXPECT_LE(a, 20u);
  EXPECT_GE(b, 1u);
  EXPECT_LE(b, 20u);
  EXPECT_NE(a, b);
  EXPECT_EQ(first->GetMixerNumber(), r.mixer->GetMixerNumber());
  EXPECT_EQ(first->GetVirtualMixer(), r.mixer);
  // The number is that of the mixer holding the rule, so setting it answers false and changes
  // nothing. A rule without a parent has no mixer to ask and answers VMIXER_NONE and null.
  EXPECT_FALSE(first->SetMixerNumber(3));
  EXPECT_EQ(first->GetMixerNumber(), r.mixer->GetMixerNumber());
  TPGMRoutingRule loose(nullptr);
  EXPECT_EQ(loose.GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(loose.GetVirtualMixer(), nullptr);
  EXPECT_EQ(loose.GetItemIDProvider(), nullptr);
}

TEST(PGMRoutingRule, TheMaskIsTwoWordsAndAChangeRecordsOneStep) {
  struct Case {
    std::uint64_t mask;
    bool changed;
    std::uint32_t low;
    std::uint32_t high;
  };
  // Word 0 holds the low 32 bits and word 1 the high ones: bit 40 is bit 8 of the high word, 256.
  // The order counts, since the second case is unchanged only because it repeats the first. The
  // third sets bit 31, the top bit of the low word, next to a high word of 1.
  const Case cases[] = {
      {std::uint64_t{1} << 40, true, 0, 256},
      {std::uint64_t{1} << 40, false, 0, 256},
      {0x00000001'80000005, true, 0x80000005, 1},
      {0, true, 0, 0},
  };
  RuleScope r;
  ASSERT_NE(r.mixer, nullptr);
  TPGMRoutingRule* rule = r.NewRule();
  ASSERT_NE(rule, nullptr);
  for (const Case& c : cases) {
    const TUndoStep* previous = r.Undo()->GetLastUndoStep();
    // Each set has an edit of its own. An edit in which nothing changed leaves the last step as it
    // was, which the repeated mask relies on.
    r.Undo()->BeginEdit();
    EXPECT_EQ(rule->SetDenyMask(c.mask), c.changed) << c.mask;
    r.Undo()->EndEdit(L"Mask");
    const TUndoStep* step = r.Undo()->GetLastUndoStep();
    EXPECT_EQ(step != previous, c.changed) << c.mask;
    EXPECT_EQ(rule->DenyList().GetValueAt(0), c.low) << c.mask;
    EXPECT_EQ(rule->DenyList().GetValueAt(1), c.high) << c.mask;
    EXPECT_EQ(rule->GetDenyMask(), c.mask);
  }
  // The last recorded step is the change to 0, so one undo brings back the third mask.
  r.Undo()->Undo();
  auto* restored = dynamic_cast<TPGMRoutingRule*>(r.mixer->GetPGMRules()->GetByIndex(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetDenyMask(), 0x00000001'80000005u);
}

TEST(PGMRoutingRule, WithoutChildrenOnlyTheValuesAreWritten) {
  RuleScope r;
  ASSERT_NE(r.mixer, nullptr);
  TPGMRoutingRule* rule = r.NewRule();
  ASSERT_NE(rule, nullptr);
  rule->SetLabel(L"No Aux");
  // The deny words are a named child of the rule, so this mode drops them and the label is the one
  // value left.
  QrbTest::RecordingFilter bare(BF_DIR_WRITE, BF_MODE_SKIP_NAMED_CHILDREN);
  rule->DoIOObject(&bare);
  EXPECT_EQ(bare.ValueNames(), (std::vector<std::wstring>{L"ObjectLabel"}));
  EXPECT_TRUE(bare.OpsOfKind(QrbTest::OpKind::BeginBO).empty());
  QrbTest::RecordingFilter full;
  // Without the mode the same rule opens exactly one child block, the deny list.
  rule->DoIOObject(&full);
  ASSERT_EQ(full.OpsOfKind(QrbTest::OpKind::BeginBO).size(), 1u);
  EXPECT_EQ(full.OpsOfKind(QrbTest::OpKind::BeginBO).front().name, L"&PGMDeny");
  TPGMRoutingRule copy(nullptr);
  // A mask of 6 is not the default 0, so the copy below can have it only from the child list, not
  // from its own construction.
  ASSERT_TRUE(rule->SetDenyMask(6));
  ASSERT_TRUE(copy.AssignFrom(rule));
  EXPECT_EQ(copy.GetDenyMask(), 6u);
  EXPECT_EQ(copy.GetLabel()->GetText(), L"No Aux");
}
