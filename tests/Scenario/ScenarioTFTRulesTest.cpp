// The rules of TFT elements in a real project: a button list whose grid follows its buttons, a
// container element sized by its container type, meters and overlapping elements with their
// levels; every edit undoes, and the views come back from the saved project in every format.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_tft_rules {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;

constexpr std::uint32_t kAIO8 = 1101;

// Gives null for a null project or when the first device has no scheme of the expected type; the
// helpers below pass that null on.
TTFTScheme* RulesScheme(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                         : nullptr;
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

// Indexes follow the order of adding: 0 is Desk, 1 is Page 1, 2 is Page 2.
TTFTView* RulesViewAt(IMPProject* project, std::uint32_t index) {
  TTFTScheme* scheme = RulesScheme(project);
  return scheme ? dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(index)) : nullptr;
}

// On Desk, index 0 is the button list, 1 the container element and 2 to 4 the meters, in the order
// of the AddControl calls.
TTFTControl* ElementAt(IMPProject* project, std::uint32_t view, std::uint32_t index) {
  TTFTView* v = RulesViewAt(project, view);
  return v ? dynamic_cast<TTFTControl*>(v->GetControls()->GetByIndex(index)) : nullptr;
}

// Turns a size into edges: 90, 40, 20, 60 becomes 90, 40, 110, 100, the form in which the record
// prints it.
TTFTRect RulesRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// The values the rules set, one line per element; the levels come from a fresh cell map.
std::wstring RulesRecord(IMPProject* project, bool blockIDs) {
  TTFTScheme* scheme = RulesScheme(project);
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    // Must run before ZLevel is read below. It runs for a reopened project as well, so both sides
    // of a comparison have their levels worked out the same way.
    view->RebuildCellMap();
    text += Platform::FormatW(L"view %u %s\n", i, view->GetName().c_str());
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* c = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      const TTFTRect r = c->GetRect(2);
      text += Platform::FormatW(L"  %u at %d %d %d %d level %u", e, r.left, r.top, r.right,
                                r.bottom, c->GetPropertyUInt32(L"ZLevel"));
      // A JSON document read on its own keeps the geometry only.
      for (const wchar_t* name : {L"buttoncount_x", L"buttoncount_y", L"ButtonWidth", L"FaderOffset"})
        if (blockIDs && c->HasProperty(name, false))
          text += Platform::FormatW(L" %s %u", name, c->GetPropertyUInt32(name));
      // Elements without a ViewID, such as the meters, print nothing here, so their lines end
      // right after the level.
      if (blockIDs && c->HasProperty(L"ViewID", false))
        text += Platform::FormatW(L" ViewID %u ContainerTypeID %u", c->GetPropertyUInt32(L"ViewID"),
                                  c->GetPropertyUInt32(L"ContainerTypeID"));
      text += L"\n";
    }
  }
  return text;
}

TEST(ScenarioTFTRules, ElementsWhoseRulesRanComeBackFromTheSavedProject) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  // The first edit uses the scheme without testing it for null, so the test must stop here if
  // there is none.
  ASSERT_NE(RulesScheme(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Add a container type and views", [&] {
    TTFTScheme* scheme = RulesScheme(build.Project());
    // Has to precede FindOrAddContainerType, so that the list is saved without the new type.
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()),
        L"Add a container type and views", L"", L"");
    auto* pages = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_CENTRAL, false));
    if (!pages || pages->SetPropertyUInt8(L"Width", 60) != 1 ||
        pages->SetPropertyUInt8(L"Height", 40) != 1)
      return false;
    // The order of the labels fixes the view indexes that the rest of the test relies on.
    for (const wchar_t* label : {L"Desk", L"Page 1", L"Page 2"}) {
      ITFTView* view = scheme->AddView();
      if (!view || !view->AsMPO()->AsEO()->SetLabel(label)) return false;
    }
    // Only the two pages change their view type; Desk keeps the one it was created with.
    return RulesViewAt(build.Project(), 1)->SetPropertyUInt8(L"viewtype", 1) == 1 &&
           RulesViewAt(build.Project(), 2)->SetPropertyUInt8(L"viewtype", 1) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT elements", [&] {
    TTFTView* desk = RulesViewAt(build.Project(), 0);
    // The positions decide the levels. The first meter (90 to 110, 40 to 100) covers a corner of
    // the button list (0 to 100, 0 to 50) and gets level 1. The second (100 to 120, 60 to 120)
    // lies below the list but overlaps the first meter and gets level 2. The third starts at 130,
    // touches nothing and stays at 0, as does the container at 220.
    return desk && desk->AddControl(TFT_ELEM_BUTTONLIST2, RulesRect(0, 0, 100, 50), -1) &&
           desk->AddControl(TFT_ELEM_CONTAINER, RulesRect(220, 100, 20, 20), -1) &&
           desk->AddControl(TFT_ELEM_PPM, RulesRect(90, 40, 20, 60), -1) &&
           desk->AddControl(TFT_ELEM_LOUDNESS, RulesRect(100, 60, 20, 60), -1) &&
           desk->AddControl(TFT_ELEM_PPM51, RulesRect(130, 60, 20, 60), -1);
  }));
  EXPECT_TRUE(build.Edit(L"Lay out the button list", [&] {
    TTFTControl* list = ElementAt(build.Project(), 0, 0);
    // A button of 15 and a space of 5 take 20, which fits the list's width of 100 five times: the
    // buttoncount_x of 5 expected below. The count is never set here, so it has to come from the
    // rule.
    return list && list->SetPropertyUInt8(L"SpaceX", 5) == 1 &&
           list->SetPropertyUInt8(L"ButtonWidth", 15) == 1 &&
           list->SetPropertyUInt8(L"ButtonHeight", 0) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Choose the container type", [&] {
    TTFTControl* container = ElementAt(build.Project(), 0, 1);
    // Type 1 must exist already, which is why this edit follows the first. The element was added
    // 20 by 20 and is expected as 220 to 250 by 100 to 140, so choosing the type resizes it.
    return container && container->SetPropertyUInt32(L"ContainerTypeID", 1) == 1;
  }));
  if (HasFatalFailure()) return;

  const std::wstring record = RulesRecord(build.Project(), true);
  // Each piece is searched for on its own, so a failure names the line that is missing. The
  // container's piece stops after "ViewID " and leaves the numbers behind it open; the meters'
  // pieces include the line end, so any extra property would fail them.
  for (const wchar_t* line :
       {L"  0 at 0 0 100 50 level 0 buttoncount_x 5 buttoncount_y 49 ButtonWidth 15\n",
        L"  1 at 220 100 250 140 level 0 FaderOffset 255 ViewID ", L"  2 at 90 40 110 100 level 1\n",
        L"  3 at 100 60 120 120 level 2\n", L"  4 at 130 60 150 120 level 0\n"})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);
  // The record function is handed over to be run on the reopened projects too, so it may depend on
  // nothing but its arguments.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTRules", &RulesRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_tft_rules
