// The wizard's page switch offscreen: a host of two wizard pages, each of 60 link fields (30
// logic, 30 audio) and 100 check boxes, behind a tab bar; one switch is the old page's release
// and destruction, the new page's construction, its controller and its bindings. A switch
// stays under 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlWizard.h"

namespace {

// Measures a tab change from the signal to the drained event queue. The host owns one edit
// controller and a sub-frame manager laid over its tab bar and panel; the manager gets its pages
// from GetSubFrames. Activation lends the controller to a page and deactivation takes it back, so
// the controller outlives the pages. Both tab names are registered for the same page class, so a
// switch costs the same work in either direction. The names must be registered before a host lists
// its pages.
class TBenchWizardPage : public Mixplan::TMPWizardBase {
 public:
  explicit TBenchWizardPage(QWidget* owner) : TMPWizardBase(owner) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 30; ++i) {
      auto* logic = new QRBLogicFrame::TQRBLogicLink(this);
      // Four links share a group number: i = 29 gives LOGIC7_COND1.
      logic->setObjectName(QStringLiteral("LOGIC%1_COND%2").arg(i / 4).arg(i % 4));
      grid->addWidget(logic, i, 0);
      auto* audio = new QRBSourceFrames::TQRBAudioLink(this);
      audio->setObjectName(QStringLiteral("AUDIO%1_SRC%2").arg(i / 4).arg(i % 4));
      grid->addWidget(audio, i, 1);
    }
    for (int i = 0; i < 100; ++i) {
      auto* box = new QCheckBox(QStringLiteral("Option %1").arg(i), this);
      box->setObjectName(QStringLiteral("GRP%1_OPTION%2").arg(i / 10).arg(i % 10));
      // The boxes fill columns 2 to 5 beside the links, 30 to a column: i = 99 lands in row 9,
      // column 5.
      grid->addWidget(box, i % 30, 2 + i / 30);
    }
  }
  std::wstring GetElementPrefix() override { return L"WIZARD_BENCH"; }
  void InitFrame() override { BindControls(); }
};

class TBenchWizardHost : public Mixplan::TBaseFrame, public Mixplan::ISubFrameContainer {
 public:
  explicit TBenchWizardHost(QWidget* owner)
      : TBaseFrame(owner), controller(GetECContainer(), &init) {
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabBar(this);
    panel = new QWidget(this);
    layout->addWidget(tabs);
    layout->addWidget(panel, 1);
    resize(740, 464);
    manager = std::make_unique<Mixplan::TSubFrameManager>(this, L"Bench", tabs, panel);
  }
  // The manager goes first, while the controller, tab bar and panel still exist; the two widgets
  // are Qt children, deleted only in the base destructor.
  ~TBenchWizardHost() override { manager.reset(); }
  void GetSubFrames(Bo_ns::TObjectsList& list) override {
    for (const wchar_t* name : {L"TBenchWizardPageA", L"TBenchWizardPageB"})
      list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(Mixplan::FindFrameClass(name)), 0, name));
  }
  Mixplan::ISubFrameManager* GetSubFrameManager() override { return manager.get(); }
  void ActivateSubFrame(Mixplan::TBaseFrame* frame) override {
    if (auto* page = dynamic_cast<Mixplan::IMPWizardFrame*>(frame)) page->SetController(&controller);
  }
  void DeactivateSubFrame(Mixplan::TBaseFrame* frame) override {
    // The controller is withdrawn before the frame is disabled; frames without the wizard
    // interface are just disabled.
    if (auto* page = dynamic_cast<Mixplan::IMPWizardFrame*>(frame)) page->SetController(nullptr);
    frame->DisableFrame();
  }

  // Must stay declared before controller, whose constructor receives its address.
  Qrbobjedit::TQRBEditCtrlBaseInit init;
  Qrbobjedit::TEditControllerWizard controller;
  QTabBar* tabs = nullptr;
  QWidget* panel = nullptr;
  std::unique_ptr<Mixplan::TSubFrameManager> manager;
};

void BM_WizardPageSwitch(benchmark::State& state) {
  auto* host = Mixplan::CreateFrame<TBenchWizardHost>(nullptr);
  host->show();
  host->EnableFrame();
  int index = 0;
  for (auto _ : state) {
    // Runs 1, 0, 1 and so on; QTabBar signals only a real change of index, so setting the same tab
    // twice would measure nothing.
    index = 1 - index;
    // The user's tab change: the old page goes, the new one is made, handed the controller and
    // bound.
    host->tabs->setCurrentIndex(index);
    // Events the switch has posted, such as layout and repaint, are counted in its time.
    QApplication::processEvents();
    if (!host->manager->GetCurrentFrame()) state.SkipWithError("no page was made");
  }
  state.SetItemsProcessed(state.iterations());
  Mixplan::FreeFrame(host);
}
BENCHMARK(BM_WizardPageSwitch)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication, which reads it while being constructed; the last argument 0 keeps a
  // platform the caller has already chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Bo_ns::InitQRBData();
  Mixplan::RegisterFrameClass<TBenchWizardPage>(L"TBenchWizardPageA");
  Mixplan::RegisterFrameClass<TBenchWizardPage>(L"TBenchWizardPageB");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
