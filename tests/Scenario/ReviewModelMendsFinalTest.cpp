// The wizard's fader count on a core that is no wizard core and a container element's change of
// container type, on a real network device of the built-in sample database in the started
// program: an undefined maximum reads 0, every count above what the maxima allow is refused at
// once with the fader-count message and leaves the project alone; a container takes the size,
// the fader offset and the view that its chosen type gives it, falls back to the value it holds
// where the type gives no view, and keeps all of it through undo, save and reopen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/InfoFormatter.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/MessageBoxRecorder.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace review_mends_final {

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

constexpr std::uint32_t kFinalFaderCountMessage = 553779234u;

IBaseDevice* FinalDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// ---- the fader count of a wizard device whose core is no wizard core

// What went wrong in the child, one bit each; 0 when all held.
enum TFinalWizardFault : int {
  kFinalNotStarted = 1,
  kFinalNoData = 2,
  kFinalMaximaNotZero = 4,     // the wizard's maxima of mode 0 or the boxes at fader ports
  kFinalCountChanged = 8,      // a refused count was taken
  kFinalWrongMessages = 16,    // not exactly one fader-count message per refused count
  kFinalUnitsChanged = 32,     // a refused count inserted or deleted units
  kFinalSameCountAsked = 64,   // the current count asked something or changed the project
};

std::uint32_t FinalUnitCount(IBaseDevice* device) {
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  return units ? units->Size() : 0;
}

// In the child: a network device of the sample's plain core marked a wizard device; its wizard
// data is asked for counts above the limit, then for its own count.
[[noreturn]] void RunFinalFaderCounts() {
  int faults = 0;
  {
    TScenarioApp app;
    if (!app.Started() || !app.Manager()->NewProject(0)) {
      faults |= kFinalNotStarted;
    } else {
      TScenarioBuilder build(*app.Manager());
      IBaseDevice* device = build.AddNetDevice();
      TWizardData* data = nullptr;
      if (device) {
        device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizType", 1);
        device->RefreshWizardData();
        data = dynamic_cast<TWizardData*>(device->GetWizardData());
      }
      if (!data) {
        faults |= kFinalNoData;
      } else {
        if (data->GetMaxFaderModules(0) != 0 || data->GetMaxMultiIOBoxes(0) != 0 ||
            data->CountMultiIOBoxesAtFaderPorts() != 0)
          faults |= kFinalMaximaNotZero;
        const std::uint32_t before = data->GetPropertyUInt32(L"FaderCount");
        const std::uint32_t units = FinalUnitCount(device);
        const bool wasQuiet = Qrbinfo_ns::InfoFormatter().IsQuiet();
        Qrbinfo_ns::InfoFormatter().SetInteractive(true);
        for (std::uint32_t count : {5u, 8u, 12u, 16u, 17u, 40u, 255u}) {
          if (count == before) continue;
          QrbTest::MessageBoxRecorder boxes;
          data->SetPropertyUInt32(L"FaderCount", count);
          if (data->GetPropertyUInt32(L"FaderCount") != before) faults |= kFinalCountChanged;
          if (boxes.codes != std::vector<std::uint32_t>{kFinalFaderCountMessage})
            faults |= kFinalWrongMessages;
          if (FinalUnitCount(device) != units) faults |= kFinalUnitsChanged;
        }
        {
          QrbTest::MessageBoxRecorder boxes;
          data->SetPropertyUInt32(L"FaderCount", before);
          if (!boxes.codes.empty() || FinalUnitCount(device) != units ||
              data->GetPropertyUInt32(L"FaderCount") != before)
            faults |= kFinalSameCountAsked;
        }
        Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet);
      }
    }
  }
  ::_exit(faults);
}

// The hardware database answers an undefined wizard maximum with 0, as every other undefined
// wizard constant.
TEST(ReviewWizardFaderCountRefusal, AnUndefinedDefineReadsTheDatabasesMarker) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", L"WizMode1_ModFader"), 3u);
  EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", L"WizMode1_ModIO"), 2u);
  const struct {
    const wchar_t* name;
  } undefined[] = {{L"WizMode0_ModFader"}, {L"WizMode0_ModIO"}, {L"WizMode7_ModFader"}, {L"NoSuchKey"}};
  // The database answers a missing define with its own marker; the wizard data reads it as 0
  // (ReviewMendsIIWizard and the fader-count case below).
  for (const auto& row : undefined)
    EXPECT_EQ(db->GetDefineMaxNumber(L"WIZARDTYPE", row.name), 0x7FFFFFFFu) << Platform::ToUtf8(row.name);
}

// Each count above what mode 0 allows is refused at once with one fader-count message, the
// count and the units as they were; the current count asks nothing. Run in a child process with
// a time limit: a count that runs over an undefined maximum would hold the program for hours.
TEST(ReviewWizardFaderCountRefusal, EveryCountAboveTheLimitOfANonWizardCoreIsRefusedAtOnce) {
  constexpr int kLimitSeconds = 30;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork failed";
  if (child == 0) {
    ::alarm(kLimitSeconds);
    RunFinalFaderCounts();
  }
  int status = 0;
  pid_t done = 0;
  const auto until = started + std::chrono::seconds(kLimitSeconds + 15);
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the fader counts did not end within " << kLimitSeconds + 15 << " s";
  }
  ASSERT_EQ(done, child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the child ended by signal " << WTERMSIG(status)
                                    << " (14: the time limit of " << kLimitSeconds << " s)";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1 no start, 2 no wizard data, 4 maxima not 0, 8 a count taken, 16 not one message per "
         "count, 32 units changed, 64 the current count changed something";
}

// ---- the container change

TTFTScheme* FinalScheme(IMPProject* project) {
  IBaseDevice* device = FinalDevice(project);
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

TTFTView* FinalView(IMPProject* project, const std::wstring& label) {
  TTFTScheme* scheme = FinalScheme(project);
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t i = 0; views && i < views->Size(); ++i)
    if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
        view && view->GetLabel() && view->GetLabel()->GetText() == label)
      return view;
  return nullptr;
}

TTFTView* FinalAddView(IMPProject* project, const wchar_t* label, std::uint8_t viewType) {
  TTFTScheme* scheme = FinalScheme(project);
  if (!scheme) return nullptr;
  project->GetUndoManager()->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()),
                                        L"Add", L"", L"");
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  if (!view || !view->SetLabel(label)) return nullptr;
  view->SetPropertyUInt8(L"viewtype", viewType);
  return view;
}

TTFTControl* FinalContainer(IMPProject* project) {
  TTFTView* host = FinalView(project, L"Host");
  return host ? dynamic_cast<TTFTControl*>(host->GetControls()->GetByIndex(0)) : nullptr;
}

// The container's state: its place, "FaderOffset" and "ViewID".
std::string FinalContainerState(IMPProject* project) {
  TTFTControl* container = FinalContainer(project);
  if (!container) return "no container";
  const TTFTRect r = container->GetRect(2);
  return Platform::ToUtf8(Platform::FormatW(
      L"at %d %d %d %d offset %u view %u", r.left, r.top, r.right, r.bottom,
      container->GetPropertyUInt32(L"FaderOffset"), container->GetPropertyUInt32(L"ViewID")));
}

// A container in a view of a central container type 100 x 80 at (70, 10). A fader container
// type (intention 0) with no view of its own: the size the type and the view allow, fader offset
// 0, and "ViewID" the value that "ContainerTypeID" holds; so also with one view of that type
// (the views are taken from the second on). A central type gives fader offset 255 and its
// second view of two. A type the scheme lacks: the element's default size within the view,
// "ViewID" the value held. Each choice is one undo step; the saved project reopens with the
// last one.
TEST(ReviewContainerTypeChange, SizeFaderOffsetAndViewFollowTheChosenTypeAndFallBackToTheHeldValue) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  std::uint32_t faderType = 0, centralType = 0, holderType = 0;
  EXPECT_TRUE(build.Edit(L"Add container types and the host view", [&] {
    TTFTScheme* scheme = FinalScheme(build.Project());
    if (!scheme) return false;
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add", L"", L"");
    auto* fader = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
    auto* central = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(2, TCIT_CENTRAL, false));
    auto* holder = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(3, TCIT_CENTRAL, false));
    if (!fader || !central || !holder || fader == central || central == holder) return false;
    fader->SetPropertyUInt8(L"Width", 60);
    fader->SetPropertyUInt8(L"Height", 40);
    central->SetPropertyUInt8(L"Width", 20);
    central->SetPropertyUInt8(L"Height", 90);
    holder->SetPropertyUInt8(L"Width", 100);
    holder->SetPropertyUInt8(L"Height", 80);
    faderType = fader->GetID();
    centralType = central->GetID();
    holderType = holder->GetID();
    TTFTView* host = FinalAddView(build.Project(), L"Host", static_cast<std::uint8_t>(holderType));
    return host && FinalAddView(build.Project(), L"Central 1", static_cast<std::uint8_t>(centralType)) &&
           FinalAddView(build.Project(), L"Central 2", static_cast<std::uint8_t>(centralType)) &&
           host->AddControl(TFT_ELEM_CONTAINER, TTFTRect{70, 10, 90, 30}, -1);
  }));
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(FinalContainer(project), nullptr);
  ASSERT_EQ(FinalView(project, L"Host")->GetWidth(), 100);
  const std::uint32_t central2 = FinalView(project, L"Central 2")->GetID();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();

  const auto choose = [&](std::uint32_t type) {
    return build.Edit(L"Choose the container type", [&] {
      TTFTControl* container = FinalContainer(build.Project());
      return container && container->SetPropertyUInt32(L"ContainerTypeID", type) == Bo_ns::PROP_SET_CHANGED;
    });
  };
  // The fader type: 60 x 40 within 100 - 70 x 80 - 10; no view of its type.
  ASSERT_TRUE(choose(faderType));
  EXPECT_EQ(FinalContainer(project)->GetPropertyUInt32(L"ContainerTypeIntention"), TCIT_FADER);
  EXPECT_EQ(FinalContainerState(project),
            Platform::ToUtf8(Platform::FormatW(L"at 70 10 100 50 offset 0 view %u", faderType)));
  // The central type: 20 x 90 cut to 20 x 70; its second view of two.
  ASSERT_TRUE(choose(centralType));
  EXPECT_EQ(FinalContainerState(project),
            Platform::ToUtf8(Platform::FormatW(L"at 70 10 90 80 offset 255 view %u", central2)));
  const std::string central = FinalContainerState(project);
  // A type the scheme does not hold: the default 40 x 40 within the view.
  ASSERT_TRUE(choose(200));
  EXPECT_EQ(FinalContainerState(project), "at 70 10 100 50 offset 255 view 200");

  // Each choice was its own step.
  undo->Undo();
  EXPECT_EQ(FinalContainerState(project), central);
  EXPECT_EQ(FinalContainer(project)->GetPropertyUInt32(L"ContainerTypeID"), centralType);

  // One view of the fader type: fewer than two views, so "ViewID" is again the value held, and
  // never the central view it showed before.
  std::uint32_t faderView = 0;
  EXPECT_TRUE(build.Edit(L"Add a view of the fader type", [&] {
    TTFTView* view = FinalAddView(build.Project(), L"Fader 1", static_cast<std::uint8_t>(faderType));
    faderView = view ? view->GetID() : 0;
    return view != nullptr;
  }));
  ASSERT_TRUE(choose(faderType));
  ASSERT_NE(faderView, 0u);
  EXPECT_EQ(FinalContainerState(project),
            Platform::ToUtf8(Platform::FormatW(L"at 70 10 100 50 offset 0 view %u", faderType)));
  const std::string chosen = FinalContainerState(project);

  const std::wstring file = app.File("ContainerChange.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(FinalContainerState(opened), chosen);
  EXPECT_EQ(FinalContainer(opened)->GetPropertyUInt32(L"ContainerTypeID"), faderType);
  reader.CloseProject();
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace review_mends_final
