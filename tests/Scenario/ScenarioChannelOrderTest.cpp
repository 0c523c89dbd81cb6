// A controller over the fader channels of a real device: a tagged channel shows the colours of
// its groups, a channel renamed through the rename action, the second channel dropped onto the
// fourth, the selection moved to a row and the channels sorted by name are each one undo step
// that undoes to the byte, and the project saved and reopened keeps the new order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioChannelOrderCase {

TMPObjectVec* ChannelsOf(IMPProject* project) {
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
}

// The channels' labels in the vector's order.
std::wstring Order(IMPProject* project) {
  TMPObjectVec* channels = ChannelsOf(project);
  if (!channels) return L"<no fader channels>";
  std::wstring text;
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<TFaderCh*>(channels->GetByIndex(i)))
      text += (text.empty() ? L"" : L", ") + channel->GetLabel()->GetText();
  return text;
}

// Lists the channel vector it is given as context; several selected at a time, drag and move.
class TChannelController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  explicit TChannelController(IMPProject* project) : TQRBEditControllerBlockObject(nullptr, nullptr) {
    SupportedActionsRef().Include(0x34);
    SupportedActionsRef().Include(53);
    SupportedActionsRef().Include(54);
    Initialize();
    SetEditMode(Qrbobjedit::cmEdit);
    SetUndoManager(project->GetUndoManager());
    SetContext(ChannelsOf(project), true, nullptr);
  }
  ~TChannelController() override { SetEditMode(Qrbobjedit::cmOff); }
  std::uint32_t GetControllerTypeID() override { return 0x5CE0002; }
  std::wstring GetElementTypeName() override { return L"Fader Channel"; }
  bool SelectRow(std::uint32_t row) {
    ClearSelection(false);
    return Select(GetElementAt(nullptr, row), true);
  }
};

TEST(ScenarioChannelOrder, ChannelsAreTaggedRenamedDraggedMovedAndSortedInUndoableStepsAndKeepTheirOrder) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Qrb_ctrls::RegisterControlTypes();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(ChannelsOf(build.Project()), nullptr);
  for (std::uint32_t n : {1u, 2u, 3u, 4u})
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Add fader channel %u", n).c_str(), [&] {
      IMPProject* project = build.Project();
      TMPObjectVec* channels = ChannelsOf(project);
      project->GetUndoManager()->SaveObject(channels, L"Insert", L"", L"");
      auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
      return channel && channel->SetLabel(Platform::FormatW(L"Mic %u", n));
    }));
  ASSERT_EQ(Order(build.Project()), L"Mic 1, Mic 2, Mic 3, Mic 4");

  // Mic 3 is tagged with two groups of the project's tag manager: its row shows their colours.
  EXPECT_TRUE(build.Edit(L"Tag Mic 3 as speaker and DJ", [&] {
    IMPProject* project = build.Project();
    Bo_ns::IObjectTagManager* tags = project->GetTagManager();
    auto* channel = dynamic_cast<IMPObject*>(ChannelsOf(project)->GetByIndex(2));
    if (!tags || !channel) return false;
    project->GetUndoManager()->SaveObject(tags->AsBO(), L"Tag", L"", L"");
    Bo_ns::IObjectTag* tag = channel->AsTO()->AssignObjectTag(true);
    return tag && tag->AddGroup(1) && tag->AddGroup(3);
  }));
  {
    TChannelController controller(build.Project());
    Bo_ns::IObjectTag* tag = controller.GetTaggedValue(controller.GetElementAt(nullptr, 2), 0, 2);
    ASSERT_NE(tag, nullptr);
    Bo_ns::TObjectTagColors colors;
    tag->GetGroupColors(colors);
    EXPECT_EQ(std::vector<std::uint32_t>(colors.begin(), colors.end()),
              (std::vector<std::uint32_t>{0x0080FFFF, 0x008CC8FF}))
        << "the default speaker and DJ colours";
    EXPECT_EQ(controller.GetTaggedValue(controller.GetElementAt(nullptr, 1), 0, 1), nullptr);
  }

  EXPECT_TRUE(build.Edit(L"Rename Mic 1 to Host", [&] {
    TChannelController controller(build.Project());
    return controller.SelectRow(0) && controller.RenameTo(L"Host", nullptr) &&
           Order(build.Project()) == L"Host, Mic 2, Mic 3, Mic 4";
  }));
  // The drop of the second row onto the fourth, as a drop of the controller's own rows moves
  // them (by the distance from the drag's source row to its target row).
  EXPECT_TRUE(build.Edit(L"Drag Mic 2 onto Mic 4", [&] {
    TChannelController controller(build.Project());
    return controller.SelectRow(1) && controller.MoveSelectionToIndex(3, 1) &&
           Order(build.Project()) == L"Host, Mic 3, Mic 4, Mic 2";
  }));
  EXPECT_TRUE(build.Edit(L"Move Host and Mic 4 to the end", [&] {
    TChannelController controller(build.Project());
    controller.SelectRow(0);
    controller.Select(controller.GetElementAt(nullptr, 2), true);
    return controller.GetSelectedCount() == 2 && controller.MoveSelection(-1) &&
           Order(build.Project()) == L"Mic 3, Mic 2, Host, Mic 4";
  }));
  EXPECT_TRUE(build.Edit(L"Sort the channels by name", [&] {
    TChannelController controller(build.Project());
    return controller.SortAscending() && Order(build.Project()) == L"Host, Mic 2, Mic 3, Mic 4";
  }));
  EXPECT_TRUE(build.Edit(L"Sort the channels by name, descending", [&] {
    TChannelController controller(build.Project());
    return controller.SortDescending() && Order(build.Project()) == L"Mic 4, Mic 3, Mic 2, Host";
  }));
  EXPECT_TRUE(build.Edit(L"Drag Mic 4 onto Mic 2", [&] {
    TChannelController controller(build.Project());
    return controller.SelectRow(0) && controller.MoveSelectionToIndex(2, 0) &&
           Order(build.Project()) == L"Mic 3, Mic 2, Mic 4, Host";
  }));

  IMPProject* project = manager->GetActiveProject();
  EXPECT_EQ(Order(project), L"Mic 3, Mic 2, Mic 4, Host");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "ChannelOrder", [](IMPProject* opened, bool) {
    return Order(opened);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioChannelOrderCase
