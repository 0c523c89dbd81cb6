// The program's mixer and its units: default units made at the top of the unit-ID range and
// found again, deleted when the last unit of the mixer that shared one goes, and the mounted
// units that follow a unit into the mixer, now or after the project's hardware update.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/MixerConsoleScope.h"

namespace {

using Mpd_ns::IIOUnit;
using Mpd_ns::TIOUnit;
using Mpd_ns::TVirtualMixer;
using QrbTest::MixerConsoleScope;

std::uint32_t IDOf(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }

std::uint8_t MixerOf(IIOUnit* unit) { return unit->AsVirtualMixerChild()->GetMixerNumber(); }

TEST(MixerDefaultUnits, TheHighestFreeIDIsTakenAndAnotherMixersUnitIsSkipped) {
  struct Case {
    const char* what;
    // A unit of the Fader8 part at 0xFFFE in this mixer (0), another one (1) or none (255).
    std::uint8_t occupantMixer;
    std::uint32_t fader8ID;
    std::uint32_t hubID;
  };
  const Case cases[] = {
      {"an empty range", 255, 0xFFFF, 0xFFFE},
      {"another mixer's unit at 0xFFFE", 1, 0xFFFF, 0xFFFD},
      {"the mixer's own unit at 0xFFFE", 0, 0xFFFE, 0xFFFF},
  };
  for (const Case& c : cases) {
    MixerConsoleScope s;
    TVirtualMixer* mixer = s.Mixer(0);
    s.Mixer(1);
    if (c.occupantMixer != 255) s.Add(0xFFFE, QrbTest::kFader8Part, c.occupantMixer);
    const std::uint32_t before = s.units->Size();
    EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kFader8Part, false),
              c.occupantMixer == 0 ? dynamic_cast<IIOUnit*>(s.units->GetByID(0xFFFE)) : nullptr)
        << c.what;
    EXPECT_EQ(s.units->Size(), before) << c.what << ": nothing made without the flag";
    IIOUnit* fader8 = mixer->GetDefaultUnit(QrbTest::kFader8Part, true);
    IIOUnit* hub = mixer->GetDefaultUnit(QrbTest::kHubPart6, true);
    ASSERT_TRUE(fader8 && hub) << c.what;
    EXPECT_EQ(IDOf(fader8), c.fader8ID) << c.what;
    EXPECT_EQ(IDOf(hub), c.hubID) << c.what;
    for (IIOUnit* unit : {fader8, hub}) {
      EXPECT_EQ(MixerOf(unit), 0) << c.what;
      // A unit that was found keeps its own value.
      if (unit == fader8 && c.occupantMixer == 0) continue;
      EXPECT_EQ(unit->AsMPO()->AsPM()->GetPropertyUInt16(L"DefaultUnitId"), IDOf(unit))
          << c.what;
    }
    EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kFader8Part, true), fader8) << c.what;
    EXPECT_EQ(s.units->Size(), before + (c.occupantMixer == 0 ? 1u : 2u)) << c.what;
  }
}

TEST(MixerDefaultUnits, AFullRangeMakesNoUnitAndAnswersNull) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  s.Mixer(1);
  for (std::uint32_t id = 0xFF01; id <= 0xFFFF; ++id)
    ASSERT_NE(s.Add(id, QrbTest::kPlainModulePart, 1), nullptr);
  const std::uint32_t before = s.units->Size();
  EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kFader8Part, true), nullptr);
  EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kFader8Part, true), nullptr);
  EXPECT_EQ(s.units->Size(), before);
}

TEST(MixerDefaultUnits, ASharedDefaultUnitStaysUntilItsLastUserGoes) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  TIOUnit* a = s.Add(11, QrbTest::kFader8Part, 0);
  TIOUnit* b = s.Add(12, QrbTest::kFader8Part, 0);
  IIOUnit* shared = a->GetDefaultUnit(true);
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(b->GetDefaultUnit(false), shared);
  const std::uint32_t sharedID = IDOf(shared);

  mixer->DeleteDefaultUnit(a);
  EXPECT_NE(s.units->GetByID(sharedID), nullptr) << "b still uses it";
  b->SetMixer(255);
  s.Undo()->BeginEdit();
  mixer->DeleteDefaultUnit(a);
  s.Undo()->EndEdit(L"Release");
  EXPECT_EQ(s.units->GetByID(sharedID), nullptr);
  // The unit's own removal records its further steps after this one.
  ASSERT_FALSE(s.LastStepLabels().empty());
  EXPECT_EQ(s.LastStepLabels().front(), L"Delete DefaultUnit");
  s.Undo()->Undo();
  EXPECT_NE(s.units->GetByID(sharedID), nullptr) << "undo brings it back";
}

// A unit that leaves its mixer (to none, to another mixer, or by its deletion) takes the mixer's
// default unit with it when no other unit of the mixer uses it any more; a master module uses
// none, so its leaving keeps the default unit of the modules that still use it.
TEST(MixerDefaultUnits, AUnitLeavingTheMixerReleasesTheDefaultUnitWhenItWasTheLastToUseIt) {
  struct Step {
    const char* what;
    std::uint32_t unitID;
    // The mixer the unit moves to; 0 deletes the unit.
    std::uint8_t to;
    bool kept;
  };
  const Step steps[] = {
      {"the master module leaves", 13, 255, true},
      {"a module moves to another mixer", 11, 1, true},
      {"the last user is deleted", 12, 0, false},
  };
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  s.Mixer(1);
  TIOUnit* a = s.Add(11, QrbTest::kFader8Part, 0);
  s.Add(12, QrbTest::kFader8Part, 0);
  TIOUnit* master = s.Add(13, QrbTest::kFader8Part, 0);
  master->SetPropertyUInt8(L"PFader", 255);
  ASSERT_EQ(master->GetUnitKind(), 2u) << "a master module";
  IIOUnit* shared = a->GetDefaultUnit(true);
  ASSERT_NE(shared, nullptr);
  const std::uint32_t sharedID = IDOf(shared);
  for (const Step& step : steps) {
    s.Undo()->BeginEdit();
    if (step.to == 0) {
      EXPECT_TRUE(s.device->DeleteIOUnit(step.unitID)) << step.what;
    } else {
      auto* unit = dynamic_cast<TIOUnit*>(s.units->GetByID(step.unitID));
      ASSERT_NE(unit, nullptr) << step.what;
      EXPECT_TRUE(unit->SetMixer(step.to)) << step.what;
    }
    s.Undo()->EndEdit(L"Leave");
    const std::vector<std::wstring> labels = s.LastStepLabels();
    const bool recorded =
        std::find(labels.begin(), labels.end(), L"Delete DefaultUnit") != labels.end();
    EXPECT_EQ(s.units->GetByID(sharedID) != nullptr, step.kept) << step.what;
    EXPECT_EQ(recorded, !step.kept) << step.what;
  }
  EXPECT_EQ(mixer->GetDefaultUnit(QrbTest::kFader8Part, false), nullptr);
  s.Undo()->Undo();
  EXPECT_NE(s.units->GetByID(sharedID), nullptr) << "undo brings it back";
  EXPECT_NE(s.units->GetByID(12), nullptr);
}

// The search and the making are one step: two threads asking at once for the same type get the
// one unit that either of them made. Each round starts both at once from a fresh core.
TEST(MixerDefaultUnits, TwoThreadsAskingAtOnceGetOneUnitOfEachType) {
  for (int round = 0; round < 8; ++round) {
    MixerConsoleScope s;
    TVirtualMixer* mixer = s.Mixer(0);
    const std::uint32_t before = s.units->Size();
    std::atomic<int> ready{0};
    IIOUnit* got[2][2] = {};
    auto ask = [&](int who) {
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
      got[who][0] = mixer->GetDefaultUnit(QrbTest::kFader8Part, true);
      got[who][1] = mixer->GetDefaultUnit(QrbTest::kHubPart6, true);
    };
    std::thread other(ask, 1);
    ask(0);
    other.join();
    ASSERT_TRUE(got[0][0] && got[0][1]) << "round " << round;
    EXPECT_EQ(got[0][0], got[1][0]) << "round " << round;
    EXPECT_EQ(got[0][1], got[1][1]) << "round " << round;
    EXPECT_EQ(s.units->Size(), before + 2) << "round " << round;
    EXPECT_EQ(IDOf(got[0][0]) + IDOf(got[0][1]), 0xFFFFu + 0xFFFEu) << "round " << round;
  }
}

TEST(MixerMountedUnits, MountedUnitsFollowTheUnitNowOrAfterTheHardwareUpdate) {
  for (const bool updating : {false, true}) {
    MixerConsoleScope s;
    TVirtualMixer* mixer = s.Mixer(0);
    TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
    TIOUnit* hub = s.Mount(desk, 1, 11, QrbTest::kHubPart6);
    TIOUnit* leaf = s.Mount(hub, 2, 12, QrbTest::kPlainModulePart);
    TIOUnit* loose = s.Add(13, QrbTest::kPlainModulePart);
    // Mounting made them follow the desk already: they start outside the mixer.
    hub->SetMixer(255);
    leaf->SetMixer(255);
    s.project.SetHWInfoUpdateRunning(updating);
    std::set<std::uint32_t> reached;
    EXPECT_EQ(mixer->AssignMountedUnits(desk, &reached), !updating);
    s.project.SetHWInfoUpdateRunning(false);
    if (updating) {
      EXPECT_EQ(MixerOf(hub), 255) << "only remembered";
      EXPECT_TRUE(reached.empty());
      EXPECT_EQ(mixer->GetUnits(), (std::set<std::uint32_t>{10}));
      mixer->UpdateMountedUnits();
    } else {
      EXPECT_EQ(reached, (std::set<std::uint32_t>{11, 12}));
    }
    EXPECT_EQ(MixerOf(hub), 0);
    EXPECT_EQ(MixerOf(leaf), 0);
    EXPECT_EQ(MixerOf(loose), 255);
    EXPECT_FALSE(mixer->AssignMountedUnits(desk, nullptr)) << "nothing changes a second time";
  }
}

TEST(MixerMountedUnits, ARememberedUnitDeletedBeforeTheUpdateIsSkipped) {
  MixerConsoleScope s;
  TVirtualMixer* mixer = s.Mixer(0);
  TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
  TIOUnit* gone = s.Add(20, QrbTest::kDeskPart, 0);
  TIOUnit* module = s.Mount(desk, 1, 11, QrbTest::kPlainModulePart);
  module->SetMixer(255);
  s.project.SetHWInfoUpdateRunning(true);
  mixer->AssignMountedUnits(gone, nullptr);
  mixer->AssignMountedUnits(desk, nullptr);
  s.project.SetHWInfoUpdateRunning(false);
  ASSERT_TRUE(s.device->DeleteIOUnit(20));
  mixer->UpdateMountedUnits();
  EXPECT_EQ(MixerOf(module), 0);
}

}  // namespace
