// The landed model checked once more on real network devices of the built-in sample database in
// the started program: the signal a new transparent label shows on, the pot names that follow
// the labels of up/down elements, and the starting values of the channels of a new unit, which
// must be those that the channels' own properties give them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace review_mends_last {

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

IBaseDevice* LastDeviceAt(IMPProject* project, std::uint32_t index) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(index))
                 : nullptr;
}

TTFTView* LastViewNamed(IBaseDevice* device, const std::wstring& label) {
  auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i)
    if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
        view && view->GetLabel() && view->GetLabel()->GetText() == label)
      return view;
  return nullptr;
}

// A new view of the device's scheme, labelled, recorded in the open undo step.
TTFTView* LastAddView(IMPProject* project, IBaseDevice* device, const std::wstring& label) {
  auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  if (!scheme) return nullptr;
  project->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()),
                                        L"Add", L"", L"");
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  return view && view->SetLabel(label) ? view : nullptr;
}

TTFTControl* LastControlAt(TTFTView* view, std::uint32_t index) {
  return view ? dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(index)) : nullptr;
}

// A pot's stored name, its "Label" value.
std::string LastPotLabel(IEncoder* pot) {
  Bo_ns::IQRBPropertyManager* values =
      pot && pot->AsMPObject() ? pot->AsMPObject()->AsPM() : nullptr;
  return values ? Platform::ToUtf8(values->GetPropertyValueText(L"Label", 0, L"")) : "(no pot)";
}

// ---- the signal of a new transparent label

// Each device's new transparent label takes that device's own running signal in "Logic1",
// however many devices the project has; a signal the user chose instead is one undo step and
// survives the save and the open, which does not give the stored label a new signal.
TEST(ReviewTransparentLabelSignal, EachDevicesNewLabelTakesItsOwnSignalAndAChosenOneSurvivesTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  std::uint32_t running[2] = {LastDeviceAt(project, 0)->GetNewLogicID(3),
                              LastDeviceAt(project, 1)->GetNewLogicID(3)};
  EXPECT_NE(running[0] & 0xFFFF, 0u);
  EXPECT_NE(running[1] & 0xFFFF, 0u);
  EXPECT_NE(running[0], running[1]) << "two devices answer the same signal";
  // Asked again, a device names the same signal.
  EXPECT_EQ(LastDeviceAt(project, 0)->GetNewLogicID(3), running[0]);

  for (std::uint32_t d = 0; d < 2; ++d)
    EXPECT_TRUE(build.Edit(L"Add a view with two transparent labels", [&] {
      IMPProject* now = build.Project();
      TTFTView* view = LastAddView(now, LastDeviceAt(now, d), Platform::FormatW(L"Labels %u", d));
      return view && view->AddControl(TFT_ELEM_TRANSPARENT, TTFTRect{0, 0, 20, 10}, -1) &&
             view->AddControl(TFT_ELEM_TRANSPARENT, TTFTRect{30, 0, 50, 10}, -1);
    }));
  // What every label of the project shows on, view by view.
  const auto signalsOf = [](IMPProject* of) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t d = 0; d < 2; ++d)
      for (std::uint32_t e = 0; e < 2; ++e) {
        TTFTControl* label =
            LastControlAt(LastViewNamed(LastDeviceAt(of, d), Platform::FormatW(L"Labels %u", d)), e);
        values.push_back(label ? label->GetPropertyUInt32(L"Logic1") : 0xDEADu);
      }
    return values;
  };
  EXPECT_EQ(signalsOf(project),
            (std::vector<std::uint32_t>{running[0], running[0], running[1], running[1]}));

  // The user clears the first label's signal of the first device.
  EXPECT_TRUE(build.Edit(L"Clear the label's signal", [&] {
    IMPProject* now = build.Project();
    TTFTControl* label = LastControlAt(LastViewNamed(LastDeviceAt(now, 0), L"Labels 0"), 0);
    return label && label->SetPropertyUInt32(L"Logic1", 0) == Bo_ns::PROP_SET_CHANGED &&
           label->GetPropertyUInt32(L"Logic1") == 0;
  }));
  const std::vector<std::uint32_t> chosen{0, running[0], running[1], running[1]};
  EXPECT_EQ(signalsOf(project), chosen);

  const std::wstring file = app.File("TransparentSignals.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(signalsOf(opened), chosen) << "the open gave a stored label another signal";
  EXPECT_EQ(LastDeviceAt(opened, 1)->GetNewLogicID(3), running[1]);
  // A label added to the reopened project takes its device's signal as a new one does.
  TScenarioBuilder more(reader);
  EXPECT_TRUE(more.Edit(L"Add a transparent label", [&] {
    TTFTView* view = LastViewNamed(LastDeviceAt(more.Project(), 1), L"Labels 1");
    return view && view->AddControl(TFT_ELEM_TRANSPARENT, TTFTRect{60, 0, 80, 10}, -1);
  }));
  TTFTControl* added = LastControlAt(LastViewNamed(LastDeviceAt(opened, 1), L"Labels 1"), 2);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetPropertyUInt32(L"Logic1"), running[1]);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// An element that becomes a transparent label sets up the label's "Logic1" as a new label does:
// it names the device's running signal. The change is one undo step, and the saved project
// reopens with the signal.
TEST(ReviewTransparentLabelSignal, AnElementThatBecomesATransparentLabelTakesTheSignal) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  IMPProject* project = manager->GetActiveProject();
  const std::uint32_t running = LastDeviceAt(project, 0)->GetNewLogicID(3);
  ASSERT_NE(running & 0xFFFF, 0u);
  EXPECT_TRUE(build.Edit(L"Add a view with a picture", [&] {
    IMPProject* now = build.Project();
    TTFTView* view = LastAddView(now, LastDeviceAt(now, 0), L"Changed");
    return view && view->AddControl(TFT_ELEM_PICTURE, TTFTRect{0, 0, 20, 10}, -1);
  }));
  TTFTControl* element = LastControlAt(LastViewNamed(LastDeviceAt(project, 0), L"Changed"), 0);
  ASSERT_NE(element, nullptr);
  ASSERT_FALSE(element->HasProperty(L"Logic1", false));
  EXPECT_TRUE(build.Edit(L"Make the picture a transparent label", [&] {
    TTFTControl* now = LastControlAt(LastViewNamed(LastDeviceAt(build.Project(), 0), L"Changed"), 0);
    return now && now->SetElemType(TFT_ELEM_TRANSPARENT) &&
           now->GetElemType() == TFT_ELEM_TRANSPARENT;
  }));
  element = LastControlAt(LastViewNamed(LastDeviceAt(project, 0), L"Changed"), 0);
  ASSERT_TRUE(element && element->HasProperty(L"Logic1", false));
  EXPECT_EQ(element->GetPropertyUInt32(L"Logic1"), running);

  const std::wstring file = app.File("BecameTransparent.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  TTFTControl* read = LastControlAt(LastViewNamed(LastDeviceAt(opened, 0), L"Changed"), 0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetElemType(), TFT_ELEM_TRANSPARENT);
  EXPECT_EQ(read->GetPropertyUInt32(L"Logic1"), running);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- the pot of an up/down element follows its label

// Each up/down element's label names its own pot and no other, in the edit's own undo step,
// also in a reopened project; an empty label gives the pot the empty name.
TEST(ReviewUpDownPotName, EachLabelNamesOnlyItsOwnPotAlsoInAReopenedProject) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"Add a view with two up/down elements", [&] {
    IMPProject* now = build.Project();
    TTFTView* view = LastAddView(now, LastDeviceAt(now, 0), L"Pots");
    return view && view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{0, 0, 20, 20}, -1) &&
           view->AddControl(TFT_ELEM_UPDOWN, TTFTRect{30, 0, 50, 20}, -1);
  }));
  IMPProject* project = manager->GetActiveProject();
  std::uint16_t addresses[2] = {};
  for (std::uint32_t e = 0; e < 2; ++e) {
    TTFTControl* element = LastControlAt(LastViewNamed(LastDeviceAt(project, 0), L"Pots"), e);
    ASSERT_TRUE(element && element->GetPotProvider());
    addresses[e] = element->GetPotProvider()->GetFirstAddress();
    ASSERT_NE(addresses[e], 0);
  }
  ASSERT_NE(addresses[0], addresses[1]);
  const auto names = [&](IMPProject* of) {
    IBaseDevice* device = LastDeviceAt(of, 0);
    return std::vector<std::string>{LastPotLabel(device->GetPotByID(addresses[0])),
                                    LastPotLabel(device->GetPotByID(addresses[1]))};
  };
  using TNames = std::vector<std::string>;
  EXPECT_EQ(names(project), (TNames{"UpDown", "UpDown"}));

  // One user edit, as one undo step.
  const auto relabel = [](TScenarioBuilder& on, std::uint32_t index, const wchar_t* text) {
    Bo_ns::TUndoManager* undo = on.Project()->GetUndoManager();
    undo->BeginEdit();
    TTFTControl* element =
        LastControlAt(LastViewNamed(LastDeviceAt(on.Project(), 0), L"Pots"), index);
    const bool done =
        element && element->SetPropertyText(L"label", text) == Bo_ns::PROP_SET_CHANGED;
    undo->EndEdit(L"Label an up/down element");
    return done;
  };
  struct TStep {
    std::uint32_t element;
    const wchar_t* label;
    TNames after;
  } steps[] = {
      {0, L"Gain", {"Gain", "UpDown"}},
      {1, L"Trim", {"Gain", "Trim"}},
      {0, L"Gain 2", {"Gain 2", "Trim"}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(Platform::ToUtf8(step.label));
    const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);
    const TNames namesBefore = names(project);
    EXPECT_TRUE(relabel(build, step.element, step.label));
    EXPECT_EQ(names(project), step.after);
    // One undo step takes label and pot name back together.
    project->GetUndoManager()->Undo();
    EXPECT_EQ(names(project), namesBefore);
    EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo does not give the project back";
    EXPECT_TRUE(relabel(build, step.element, step.label));
    EXPECT_EQ(names(project), step.after);
  }

  const std::wstring file = app.File("UpDownPotNames.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(names(opened), (TNames{"Gain 2", "Trim"}));
  TScenarioBuilder more(reader);
  const std::vector<std::uint8_t> openedBytes = QrbTest::ProjectBytes(opened);
  EXPECT_TRUE(relabel(more, 1, L"Fader"));
  EXPECT_EQ(names(opened), (TNames{"Gain 2", "Fader"})) << "a reopened element's label does not name its pot";
  opened->GetUndoManager()->Undo();
  EXPECT_EQ(names(opened), (TNames{"Gain 2", "Trim"}));
  EXPECT_TRUE(QrbTest::ProjectBytes(opened) == openedBytes);
  EXPECT_TRUE(relabel(more, 1, L"Fader"));
  // The pot is given the label's text as it stands, the empty one too.
  EXPECT_TRUE(relabel(more, 0, L""));
  EXPECT_EQ(names(opened), (TNames{"", "Fader"}));
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// ---- the starting values of a new unit's channels

// What a channel holds of its own: its two data words and its label, read from its fields.
struct TLastChannelStart {
  std::uint16_t data = 0;
  std::uint16_t data2 = 0;
  std::wstring label;
  bool operator==(const TLastChannelStart&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TLastChannelStart& start) {
  return out << Platform::ToUtf8(Platform::FormatW(L"{0x%04x, 0x%04x, \"", start.data, start.data2))
             << Platform::ToUtf8(start.label) << "\"}";
}

std::vector<TIOChannel*> LastChannelsOf(IIOUnit* unit) {
  std::vector<TIOChannel*> channels;
  Bo_ns::IBOBaseVector* list = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t c = 0; list && c < list->Size(); ++c)
    if (auto* channel = dynamic_cast<TIOChannel*>(list->GetByIndex(c))) channels.push_back(channel);
  return channels;
}

std::vector<TLastChannelStart> StartsOf(IIOUnit* unit) {
  std::vector<TLastChannelStart> starts;
  for (TIOChannel* channel : LastChannelsOf(unit))
    starts.push_back({channel->GetData(), channel->GetData2(), channel->TMPObject::GetLabel()->GetText()});
  return starts;
}

// A Stream-32's new channels take their starting values without making their property tables
// too, its stream outputs with their unique labels.
TEST(ReviewNewUnitChannels, AStreamUnitsNewChannelsMakeNoPropertyTables) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  std::size_t channels = 0;
  std::size_t made = 0;
  EXPECT_TRUE(build.Edit(L"Insert a unit", [&] {
    Hwinfo_ns::IHWPartInfo* info = GetModelHWInfoDB()->GetPartInfo(1401);
    IIOUnit* unit = info ? build.Device(0)->InsertIOUnit(1401, 100, info->GetDefaultModeBits(), 0xFFFFFFFF)
                         : nullptr;
    for (TIOChannel* channel : LastChannelsOf(unit)) {
      ++channels;
      made += channel->MadeOnDemand() ? 1 : 0;
    }
    return unit != nullptr;
  }));
  EXPECT_GT(channels, 0u);
  EXPECT_EQ(made, 0u) << "of " << channels << " new channels, these made their property tables";
}

// Units inserted before a change of the device's levels take the new levels through their made
// properties; units of the same parts inserted after it take them as starting values without
// making their channels' property tables. Both give every channel the same values, the
// headrooms that the levels give the channel's I/O type, and a save and an open keep them.
TEST(ReviewNewUnitChannels, NewUnitsChannelsStartWithTheValuesTheirPropertiesGiveThem) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // AIO-8, AIO-16, DIO-8, MADI-64, Stream-32, MicLink-8.
  const std::vector<std::uint32_t> parts{1101, 1102, 1201, 1301, 1401, 1701};
  // Each unit inserted as one edit; the channels of the new unit that made their tables.
  const auto insert = [&](std::uint32_t part, std::uint32_t id) {
    SCOPED_TRACE(part);
    std::size_t channels = 0;
    std::size_t made = 0;
    EXPECT_TRUE(build.Edit(L"Insert a unit", [&] {
      Hwinfo_ns::IHWPartInfo* info = GetModelHWInfoDB()->GetPartInfo(part);
      IIOUnit* unit = info ? build.Device(0)->InsertIOUnit(part, id, info->GetDefaultModeBits(),
                                                           0xFFFFFFFF)
                           : nullptr;
      for (TIOChannel* channel : LastChannelsOf(unit)) {
        ++channels;
        made += channel->MadeOnDemand() ? 1 : 0;
      }
      return unit != nullptr;
    }));
    EXPECT_GT(channels, 0u);
    EXPECT_EQ(made, 0u) << "of " << channels << " new channels, these made their property tables";
  };
  for (std::uint32_t i = 0; i < parts.size(); ++i) insert(parts[i], 100 + i);
  const std::int8_t digital = -3;
  const std::int8_t analogue = 10;
  EXPECT_TRUE(build.Edit(L"Change the device's levels", [&] {
    Bo_ns::IQRBPropertyManager* values = build.Device(0)->AsMPO()->AsPM();
    return values->SetPropertyInt8(L"LevelDigt", digital) == Bo_ns::PROP_SET_CHANGED &&
           values->SetPropertyInt8(L"LevelAnlg", analogue) == Bo_ns::PROP_SET_CHANGED;
  }));
  for (std::uint32_t i = 0; i < parts.size(); ++i) insert(parts[i], 200 + i);

  std::vector<std::vector<TLastChannelStart>> saved;
  std::size_t digitalChannels = 0;
  std::size_t analogueChannels = 0;
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i]);
    IIOUnit* before = build.Unit(0, 100 + i);
    IIOUnit* after = build.Unit(0, 200 + i);
    ASSERT_TRUE(before && after);
    const std::vector<TLastChannelStart> starts = StartsOf(after);
    EXPECT_EQ(starts, StartsOf(before));
    saved.push_back(StartsOf(before));
    saved.push_back(starts);
    // The headroom that the levels give each channel of the analogue and digital sets.
    const std::vector<TIOChannel*> channels = LastChannelsOf(after);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const std::uint32_t type = channels[c]->GetPropertyUInt32(L"IOType");
      const std::int8_t maxLevel = channels[c]->GetPropertyInt8(L"MaxLevel");
      const auto headroom = static_cast<std::int8_t>(starts[c].data >> 8);
      SCOPED_TRACE(Platform::ToUtf8(channels[c]->GetUniquePath()));
      for (std::uint32_t t : {1u, 2u, 12u, 13u, 14u, 15u, 16u, 18u, 19u, 20u, 21u, 22u, 23u, 26u, 36u, 37u})
        if (type == t) {
          ++digitalChannels;
          EXPECT_EQ(headroom, digital);
        }
      for (std::uint32_t t : {3u, 4u, 5u, 6u, 7u, 24u, 25u, 27u, 28u, 38u})
        if (type == t) {
          ++analogueChannels;
          EXPECT_EQ(headroom, analogue < maxLevel ? analogue - maxLevel : 0);
        }
      EXPECT_EQ(channels[c]->GetPropertyInt8(L"Headroom"), headroom);
    }
  }

  EXPECT_GT(digitalChannels, 0u);
  EXPECT_GT(analogueChannels, 0u);

  const std::wstring file = app.File("NewUnitChannels.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  IBaseDevice* device = LastDeviceAt(opened, 0);
  ASSERT_NE(device, nullptr);
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i]);
    EXPECT_EQ(StartsOf(device->GetIOUnit(100 + i)), saved[2 * i]);
    EXPECT_EQ(StartsOf(device->GetIOUnit(200 + i)), saved[2 * i + 1]);
  }
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A unit's channels take the same starting values whether the unit is the first one of its
// device or joins a device with many units, and the undo of the insertion gives the project
// back byte for byte; the same insertion made again gives the same project.
TEST(ReviewNewUnitChannels, AUnitJoiningAFullDeviceStartsAsTheFirstOneAndUndoesToTheBytes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, 1102, 10), nullptr);
  const std::vector<TLastChannelStart> first = StartsOf(build.Unit(0, 10));
  ASSERT_FALSE(first.empty());
  IMPProject* project = build.Project();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  IBaseDevice* device = build.Device(0);
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  for (std::uint32_t id = 11; id < 51; ++id) {
    undo->BeginEdit();
    ASSERT_NE(device->InsertIOUnit(id % 2 ? 1201 : 1101, id,
                                   database->GetPartInfo(id % 2 ? 1201 : 1101)->GetDefaultModeBits(),
                                   0xFFFFFFFF),
              nullptr);
    undo->EndEdit(L"Insert IOUnit");
  }
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(project);
  undo->BeginEdit();
  IIOUnit* late = device->InsertIOUnit(1102, 60, database->GetPartInfo(1102)->GetDefaultModeBits(),
                                       0xFFFFFFFF);
  undo->EndEdit(L"Insert IOUnit");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(StartsOf(late), first);
  const std::vector<std::uint8_t> inserted = QrbTest::ProjectBytes(project);
  undo->Undo();
  EXPECT_EQ(device->GetIOUnit(60), nullptr);
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == before) << "the undo does not give the project back";
  // Made again, the unit gives the same project.
  undo->BeginEdit();
  IIOUnit* again = device->InsertIOUnit(1102, 60, database->GetPartInfo(1102)->GetDefaultModeBits(),
                                        0xFFFFFFFF);
  undo->EndEdit(L"Insert IOUnit");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(StartsOf(again), first);
  EXPECT_TRUE(QrbTest::ProjectBytes(project) == inserted) << "the same insertion gives another project";
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace review_mends_last
