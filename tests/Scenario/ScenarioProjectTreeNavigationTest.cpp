// Navigating the project tree to objects of a real device: where the walk starts for a routing,
// a channel, a key on a panel unit, keys on TFT buttons in a view shown by the scheme
// ("viewtype" 255) and in a view of a container type; the node it reaches; an object without
// node; the same object twice while one navigation (106) runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlMPProjectTree.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace ScenarioProjectTreeNavigationCase {

using namespace Mpd_ns;

constexpr std::uint32_t kNavAIO8 = 1101;
constexpr std::uint32_t kNavFader4 = 2101;

TTFTScheme* NavScheme(IMPProject* project) {
  auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

TTFTView* NavView(IMPProject* project, std::uint32_t index) {
  TTFTScheme* scheme = NavScheme(project);
  return scheme ? dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(index)) : nullptr;
}

Bo_ns::IBlockObject* NavButtonKey(IMPProject* project, std::uint32_t view) {
  TTFTView* shown = NavView(project, view);
  auto* control = shown ? dynamic_cast<TTFTControl*>(shown->GetControls()->GetByIndex(0)) : nullptr;
  IKey* key = control ? control->GetKey() : nullptr;
  return key ? key->AsMPO()->AsBO() : nullptr;
}

// Whether the node is the object or one of the parents the walk goes through.
bool NavOnTheWay(Bo_ns::IBlockObject* object, Bo_ns::IBlockObject* node) {
  for (; object; object = object->GetParent())
    if (object == node) return true;
  return false;
}

TEST(ScenarioProjectTreeNavigation, TheWalkStartsByTheObjectsKindAndReachesItsNearestNode) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  IBaseDevice* device = build.AddNetDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(build.InsertUnit(0, kNavAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kNavFader4, 21), nullptr);
  ASSERT_NE(NavScheme(build.Project()), nullptr);
  // A master holds its part's keys itself.
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] {
    build.Project()->GetUndoManager()->SaveObject(build.Device(0)->GetIOUnits(), L"Set", L"PFader", L"");
    return build.Unit(0, 21)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255) == 1;
  }));

  // Two views with a button each: the first shown by the scheme, the second of container type 1.
  EXPECT_TRUE(build.Edit(L"Add a container type", [&] {
    TTFTScheme* scheme = NavScheme(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add a container type",
        L"", L"");
    return scheme->FindOrAddContainerType(1, TCIT_FADER, false) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Add two TFT views", [&] {
    TTFTScheme* scheme = NavScheme(build.Project());
    return scheme->AddView() && scheme->AddView() &&
           (NavView(build.Project(), 0)->GetViewType() == TFT_VIEWTYPE_NONE ||
            NavView(build.Project(), 0)->SetPropertyUInt8(L"viewtype", TFT_VIEWTYPE_NONE) == 1) &&
           NavView(build.Project(), 1)->SetPropertyUInt8(L"viewtype", 1) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add two TFT buttons", [&] {
    const TTFTRect rect{0, 0, 20, 10};
    return NavView(build.Project(), 0)->AddControl(TFT_ELEM_BUTTON, rect, -1) &&
           NavView(build.Project(), 1)->AddControl(TFT_ELEM_BUTTON, rect, -1);
  }));

  IMPProject* project = build.Project();
  device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  auto* ioConfig = dynamic_cast<Bo_ns::IBlockObject*>(device->GetIOConfig());
  Bo_ns::IBOBaseVector* routings = device->GetAudio() ? device->GetAudio()->GetOutputRoutings() : nullptr;
  ASSERT_NE(routings, nullptr);
  if (routings->Size() == 0) routings->InsertNew(-1);
  ASSERT_GT(routings->Size(), 0u);
  auto* routing = dynamic_cast<Bo_ns::IBlockObject*>(routings->GetByIndex(0));
  IIOUnit* aio = build.Unit(0, 10);
  auto* channel = aio ? dynamic_cast<Bo_ns::IBlockObject*>(aio->GetChannels()->GetByIndex(0)) : nullptr;
  IIOUnit* fader = build.Unit(0, 21);
  IKeyCarrier* carrier = fader ? fader->AsKeyCarrier() : nullptr;
  IKey* firstKey = carrier ? carrier->GetOrInsertKey(1, false) : nullptr;
  Bo_ns::IBlockObject* panelKey = firstKey ? firstKey->AsMPO()->AsBO() : nullptr;
  Bo_ns::IBlockObject* schemeKey = NavButtonKey(project, 0);
  Bo_ns::IBlockObject* typeKey = NavButtonKey(project, 1);
  TTFTScheme* scheme = NavScheme(project);
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->GetContainerTypes()->GetByID(1));
  ASSERT_NE(ioConfig, nullptr);
  ASSERT_NE(routing, nullptr);
  ASSERT_NE(channel, nullptr);
  ASSERT_NE(panelKey, nullptr);
  ASSERT_NE(schemeKey, nullptr);
  ASSERT_NE(typeKey, nullptr);
  ASSERT_NE(type, nullptr);

  Qrbobjedit::TCtrlMPProjectTree tree(nullptr, nullptr);
  tree.SetUndoManager(project->GetUndoManager());
  tree.Initialize();
  tree.SetEditMode(Qrbobjedit::cmEdit);
  tree.SetContext(project->AsMPO()->AsBO(), true, nullptr);

  struct Case {
    const char* what;
    Bo_ns::IBlockObject* object;
    Bo_ns::IBlockObject* start;
  } cases[] = {
      {"an output routing", routing, ioConfig},
      {"a unit's channel", channel, ioConfig},
      {"a key on a panel unit without console", panelKey, panelKey},
      {"a key on a TFT button of a view with viewtype 255", schemeKey, scheme},
      {"a key on a TFT button of a view of a container type", typeKey, type->AsMPObject()->AsBO()},
      {"a TFT view with viewtype 255", NavView(project, 0), scheme},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Qrbobjedit::TCtrlMPProjectBase::NavigationStart(c.object), c.start);
    tree.ClearSelection(false);
    tree.Navigate(c.object);
    EXPECT_EQ(tree.GetRememberedObject(false), c.object);
    // The node reached is the first listed one on the walk from the start upwards.
    Bo_ns::IBlockObject* node = tree.GetRememberedObject(true);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(NavOnTheWay(c.start, node) || NavOnTheWay(c.object, node));
    EXPECT_EQ(tree.GetFirstSelected(), tree.FindListObject(node, nullptr, nullptr));
  }

  // An object without node selects nothing else; the same object twice while the navigation
  // runs changes nothing the second time.
  Bo_ns::IQRBEditObject* shown = tree.GetFirstSelected();
  TMPObject loose(nullptr, 78, 0, 0);
  tree.Navigate(loose.AsBO());
  EXPECT_EQ(tree.GetRememberedObject(true), nullptr);
  EXPECT_EQ(tree.GetFirstSelected(), shown);
  tree.Navigate(channel);
  Bo_ns::IQRBEditObject* reached = tree.GetFirstSelected();
  ASSERT_NE(reached, nullptr);
  tree.Navigate(channel);
  EXPECT_EQ(tree.GetFirstSelected(), reached);
  EXPECT_EQ(tree.GetRememberedObject(false), channel);
  EXPECT_FALSE(tree.SetSelectedBO(channel)) << "the same object again is no new navigation";
  tree.SetEditMode(Qrbobjedit::cmOff);
}

}  // namespace ScenarioProjectTreeNavigationCase
