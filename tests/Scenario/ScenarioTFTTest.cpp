// The TFT scheme of a real device in the running data side: container types, views with
// elements, a click order, flexible key positions and renamed days are each one undo step, and
// the scheme comes back from the saved project in every format as it was.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_tft {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;
using Bo_ns::IBlockObject;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;

TTFTScheme* SchemeOf(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                         : nullptr;
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

TTFTView* ViewAt(IMPProject* project, std::uint32_t index) {
  TTFTScheme* scheme = SchemeOf(project);
  return scheme ? dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(index)) : nullptr;
}

// The scheme of the project's first device, one line per item. A JSON document keeps no block
// IDs, and it names the element types, container types and intentions by their items' texts,
// which its reader leaves unresolved: those are compared in the binary file only.
std::wstring TFTRecord(IMPProject* project, bool blockIDs) {
  const bool references = blockIDs;
  TTFTScheme* scheme = SchemeOf(project);
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  for (const wchar_t* day : {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"})
    text += scheme->GetPropertyText(day, nullptr, L"?") + L" ";
  text += L"\n";
  IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(types->GetByIndex(i));
    text += Platform::FormatW(L"type %u intention %u %s %u x %u\n", blockIDs ? type->GetID() : i,
                              references ? type->GetPropertyUInt8(L"Intention") : 0u,
                              type->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              type->GetPropertyUInt8(L"Width"), type->GetPropertyUInt8(L"Height"));
  }
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    text += Platform::FormatW(L"view %u %s type %u group %u %d x %d clicks %d:",
                              blockIDs ? view->GetID() : i, view->GetName().c_str(),
                              references ? view->GetViewType() : 0u,
                              view->GetPropertyUInt8(L"GroupID"), references ? view->GetWidth() : 0,
                              references ? view->GetHeight() : 0,
                              static_cast<int>(view->GetClickCount()));
    for (std::uint32_t c = 0; c < view->GetClickOrder().Size(); ++c)
      text += Platform::FormatW(L" %u", view->GetClickOrder().GetValueAt(c));
    text += L"\n";
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      const TTFTRect rect = control->GetRect(2);
      text += references
                  ? Platform::FormatW(L"  element %u type %u %s [%s]\n", control->GetID(),
                                      control->GetElemType(), control->GetTypeName().c_str(),
                                      control->GetPropertyText(L"SizeInfo", nullptr, L"").c_str())
                  : Platform::FormatW(L"  element %u at %d %d %d %d\n", e, rect.left, rect.top,
                                      rect.right, rect.bottom);
    }
    IBOBaseVector* positions = view->GetFlexKeyPosInfos();
    for (std::uint32_t p = 0; p < positions->Size(); ++p) {
      auto* position = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->GetByIndex(p));
      text += Platform::FormatW(L"  position %u sub %u\n", blockIDs ? position->GetID() : p,
                                position->GetPropertyUInt16(L"FlexKeySubIdx"));
    }
  }
  return text;
}

TTFTRect Rect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

TEST(ScenarioTFT, TheSchemeOfARealDeviceIsEditedUndoneAndComesBackFromTheSavedProject) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(SchemeOf(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Rename the days", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    return scheme->SetPropertyText(L"sun", L"Dom") == 1 && scheme->SetPropertyText(L"SAT", L"Sab") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add container types", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add container types",
        L"", L"");
    auto* strip =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
    auto* centre =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(2, TCIT_CENTRAL, false));
    return strip && centre && strip->SetPropertyText(L"Label", L"Strip") == 1 &&
           strip->SetPropertyUInt8(L"Width", 60) == 1 && strip->SetPropertyUInt8(L"Height", 40) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT views", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    for (const wchar_t* label : {L"Free", L"Strip view", L"Meters"}) {
      ITFTView* view = scheme->AddView();
      if (!view || !view->AsMPO()->AsEO()->SetLabel(label)) return false;
    }
    return ViewAt(build.Project(), 1)->SetPropertyUInt8(L"viewtype", 1) == 1 &&
           ViewAt(build.Project(), 2)->SetPropertyUInt8(L"GroupID", 2) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT elements", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    TTFTView* strip = ViewAt(build.Project(), 1);
    return free && strip && free->AddControl(TFT_ELEM_BUTTON, Rect(0, 0, 20, 10), -1) &&
           free->AddControl(TFT_ELEM_PICTURE, Rect(10, 20, 30, 20), -1) &&
           free->AddControl(3, Rect(50, 10, 40, 40), -1) &&
           strip->AddControl(TFT_ELEM_BUTTON, Rect(2, 2, 20, 10), -1);
  }));
  EXPECT_TRUE(build.Edit(L"Set the click order", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    build.Project()->GetUndoManager()->SaveObject(free, L"Set the click order", L"", L"");
    IBOBaseVector* controls = free->GetControls();
    return free->ToggleClickOrder(dynamic_cast<ITFTControl*>(controls->GetByIndex(2))) &&
           free->ToggleClickOrder(dynamic_cast<ITFTControl*>(controls->GetByIndex(0)));
  }));
  EXPECT_TRUE(build.Edit(L"Add flexible key positions", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    auto* positions = dynamic_cast<TMPObjectVec*>(free->GetFlexKeyPosInfos());
    build.Project()->GetUndoManager()->SaveObject(positions, L"Add flexible key positions", L"",
                                                  L"");
    return positions->InsertNewObject(-1) && positions->InsertNewObject(-1);
  }));
  EXPECT_TRUE(build.Edit(L"Delete Flexible Key Pos Info", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    IBlockObject* first = free->GetFlexKeyPosInfos()->GetByIndex(0);
    return first && free->DeleteFlexKeyPosInfo(first->GetID());
  }));
  if (HasFatalFailure()) return;

  const std::wstring record = TFTRecord(build.Project(), true);
  for (const wchar_t* line :
       {L"Dom Mon Tue Wed Thu Fri Sab \n", L" Strip 60 x 40\n", L" Strip view type 1 group 0 60 x 40",
        L" clicks 2: 2 0\n", L"Position: 10 x 20, Size: 30 x 20(150 x 100 px)]\n",
        L" Meters type 255 group 2 "})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFT", &TFTRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_tft
