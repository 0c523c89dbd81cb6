// The frame base in the running program: the enable and disable cycle over controllers with
// and without option 10, asleep and in edit mode; their announcement after construction and
// withdrawal before destruction, each once, as a recording window of the application sees
// them; the containers' descriptions; the modified notice on a clock of the test's own; the
// caption notice; the forwarded message 1234; panels shown by name; the styles and stored
// layouts of trees and splitters; a form kept on the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mp5eccontainer.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::TBaseFrame;
using Mixplan::TMPMainForm;
using Qrbobjedit::TEditControllerPropMan;

// The messages a window received, in order.
struct Recorder {
  struct Entry {
    std::uint32_t message;
    Platform::WParam wParam;
    Platform::LParam lParam;
  };
  std::vector<Entry> entries;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam lParam) -> Platform::LResult {
    entries.push_back({message, wParam, lParam});
    return 0;
  }};
  int Count(std::uint32_t message, const void* wParam = nullptr) const {
    int count = 0;
    for (const Entry& entry : entries)
      if (entry.message == message && (!wParam || entry.wParam == reinterpret_cast<Platform::WParam>(wParam)))
        ++count;
    return count;
  }
};

// A timer on the test's clock: it fires once the interval has passed since it was enabled.
class ManualTimer : public Mixplan::IFrameTimer {
 public:
  void SetInterval(int milliseconds) override { interval = milliseconds; }
  void SetEnabled(bool on) override {
    enabled = on;
    elapsed = 0;
  }
  bool IsEnabled() const override { return enabled; }
  void Advance(int milliseconds) {
    if (!enabled) return;
    elapsed += milliseconds;
    if (elapsed >= interval && OnTimer) OnTimer();
  }
  int interval = 0;
  int elapsed = 0;
  bool enabled = false;
};

class NamedObject : public Mpd_ns::TMPObject {
 public:
  NamedObject(std::uint32_t id, const std::wstring& label) : TMPObject(nullptr, id, 0, 0) {
    SetLabel(label);
  }
};

// A sub-frame manager that counts what the frame asks of it.
struct CountingManager : Mixplan::ISubFrameManager {
  void EnableCurrent() override { ++enabled; }
  void DisableCurrent() override { ++disabled; }
  int enabled = 0;
  int disabled = 0;
};

// A frame of four property-page controllers as members, the recipe's way.
class TCycleTestFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TCycleTestFrm(QWidget* owner)
      : TBaseFrame(owner),
        managed(GetECContainer(), nullptr),
        driven(GetECContainer(), nullptr),
        sleeping(GetECContainer(), nullptr),
        editing(GetECContainer(), nullptr) {
    // Option 11 takes option 10 away: the frame drives this controller itself.
    Qrbobjedit::TECOptions options = driven.GetOptions();
    options.Include(Qrbobjedit::eco_NeverTopLevel);
    driven.SetOptions(options);
    editing.OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*,
                                  Qrbobjedit::TQRBEditControllerBase*, Bo_ns::IBlockObject*& out) {
      ++contextAsked;
      out = context;
      return true;
    };
  }
  void InitFrame() override { ++inits; }
  void ExitFrame() override { ++exits; }
  Mixplan::ISubFrameManager* GetSubFrameManager() override { return manager; }
  Qrbapp::WindowHandle GetMainWindowHandle() override { return mainWindow; }

  TEditControllerPropMan managed;
  TEditControllerPropMan driven;
  TEditControllerPropMan sleeping;
  TEditControllerPropMan editing;
  Mixplan::ISubFrameManager* manager = nullptr;
  Bo_ns::IBlockObject* context = nullptr;
  Qrbapp::WindowHandle mainWindow = 0;
  int inits = 0;
  int exits = 0;
  int contextAsked = 0;
};

TEST(MixplanBaseFrame, TheCycleWakesAndRestsOnlyTheManagedControllersAndAnnouncesEachOnce) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  Recorder app;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    for (std::uint32_t message : {1226u, 1227u})
      ASSERT_TRUE(form.App()->SetMessageDispatching(message, app.window.Handle(), true, false));
    NamedObject object(5, L"Options");

    auto* frame = new TCycleTestFrm(nullptr);
    // Nothing is announced before the frame is complete.
    EXPECT_EQ(app.Count(1226), 0);
    frame->AfterConstruction();
    for (auto* controller : {&frame->managed, &frame->driven, &frame->sleeping, &frame->editing}) {
      EXPECT_EQ(app.Count(1226, static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller)), 1);
      EXPECT_TRUE(controller->GetOptions().Contains(Mpd_ns::kEcoAnnounced));
      EXPECT_TRUE(controller->IsInitialized());
    }
    frame->GetECContainer()->AnnounceControllers(nullptr);
    frame->GetECContainer()->InitControllers(&frame->managed);
    EXPECT_EQ(app.Count(1226), 4) << "announcing again sends nothing";

    frame->context = &object;
    frame->sleeping.Hibernate();
    ASSERT_EQ(frame->sleeping.GetEditMode(), Qrbobjedit::cmSleep);
    frame->editing.SetEditMode(Qrbobjedit::cmEdit);
    const int askedBefore = frame->contextAsked;

    struct Row {
      const char* what;
      TEditControllerPropMan* controller;
      std::uint8_t enabled;
      std::uint8_t disabled;
    };
    const Row rows[] = {
        {"option 10, off", &frame->managed, Qrbobjedit::cmEdit, Qrbobjedit::cmOff},
        {"without option 10, off", &frame->driven, Qrbobjedit::cmOff, Qrbobjedit::cmOff},
        {"option 10, asleep", &frame->sleeping, Qrbobjedit::cmSleep, Qrbobjedit::cmSleep},
        {"option 10, editing", &frame->editing, Qrbobjedit::cmEdit, Qrbobjedit::cmOff},
    };
    frame->EnableFrame();
    EXPECT_TRUE(frame->IsFrameEnabled());
    for (const Row& row : rows) EXPECT_EQ(row.controller->GetEditMode(), row.enabled) << row.what;
    // The controller already editing worked out its context again and shows it.
    EXPECT_EQ(frame->contextAsked, askedBefore + 1);
    EXPECT_EQ(frame->editing.GetContextObject(), static_cast<Mpd_ns::IMPObject*>(&object));
    EXPECT_EQ(frame->inits, 1);
    frame->DisableFrame();
    EXPECT_FALSE(frame->IsFrameEnabled());
    for (const Row& row : rows) EXPECT_EQ(row.controller->GetEditMode(), row.disabled) << row.what;
    EXPECT_EQ(frame->exits, 1);

    // Enabled twice without a disable: the second time the contexts are read again.
    frame->EnableFrame();
    const int asked = frame->contextAsked;
    frame->EnableFrame();
    EXPECT_GT(frame->contextAsked, asked);
    EXPECT_EQ(frame->inits, 3);

    // With a sub-frame manager the current sub-frame is enabled and disabled in place of the
    // frame's own exit.
    CountingManager manager;
    frame->manager = &manager;
    frame->EnableFrame();
    frame->DisableFrame();
    EXPECT_EQ(manager.enabled, 1);
    EXPECT_EQ(manager.disabled, 1);
    EXPECT_EQ(frame->exits, 1);
    frame->manager = nullptr;

    // Before destruction every announced controller is withdrawn once and switched off.
    frame->editing.SetEditMode(Qrbobjedit::cmEdit);
    std::vector<Qrbobjedit::TQRBEditControllerBase*> controllers{
        &frame->managed, &frame->driven, &frame->sleeping, &frame->editing};
    frame->BeforeDestruction();
    for (auto* controller : controllers) {
      EXPECT_EQ(app.Count(1227, controller), 1);
      EXPECT_FALSE(controller->GetOptions().Contains(Mpd_ns::kEcoAnnounced));
      EXPECT_EQ(controller->GetContainer(), nullptr) << "detached";
    }
    EXPECT_EQ(frame->editing.GetEditMode(), Qrbobjedit::cmOff);
    frame->GetECContainer()->WithdrawControllers(nullptr);
    EXPECT_EQ(app.Count(1227), 4) << "withdrawing again sends nothing";
    delete frame;
    EXPECT_EQ(app.Count(1227), 4);

    // A container whose controllers were never announced withdraws nothing.
    Mpd_ns::TQRBECContainerMP5 loose;
    TEditControllerPropMan unannounced(&loose, nullptr);
    unannounced.SetEditMode(Qrbobjedit::cmEdit);
    loose.ReleaseControllers(nullptr);
    EXPECT_EQ(app.Count(1227), 4);
    EXPECT_EQ(unannounced.GetEditMode(), Qrbobjedit::cmEdit);
    // A controller of another container is ignored.
    Mpd_ns::TQRBECContainerMP5 other;
    other.AnnounceControllers(&unannounced);
    EXPECT_EQ(app.Count(1226), 4);
    for (std::uint32_t message : {1226u, 1227u})
      form.App()->SetMessageDispatching(message, app.window.Handle(), false, false);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanBaseFrame, ContainersDescribeThemselvesByTheirOwners) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    auto address = [](const void* container) {
      return Platform::ToUtf8(Platform::FormatW(
          L"(0x%08x)", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(container))));
    };
    QFrame plain;
    plain.setObjectName(QStringLiteral("PlainFrame"));
    QWidget window;
    TCycleTestFrm* frame = Mixplan::CreateFrame<TCycleTestFrm>(nullptr);
    Mpd_ns::TQRBECContainerMP5 byPlainFrame(&plain), byWindow(&window), none;
    Mpd_ns::TQRBECContainerMP5BF noFrame(nullptr, nullptr);
    NamedObject owner(3, L"Owner Object");
    Mpd_ns::TQRBMP5_ECC_EOOwned byObject(owner.AsEO()), noObject;
    Qrbobjedit::TQRBECContainerBase base;
    struct Row {
      const char* what;
      std::wstring description;
      std::string expected;
    };
    const Row rows[] = {
        {"base", base.GetName(), "ECContainerBase" + address(&base)},
        {"plain frame", byPlainFrame.Describe(), "PlainFrame" + address(&byPlainFrame)},
        {"window", byWindow.Describe(), "QWidget" + address(&byWindow)},
        {"no owner", none.Describe(), "NO COMP-OWNER ECC"},
        {"frame", frame->GetECContainer()->GetDescription(), "TCycleTestFrm" + address(frame->GetECContainer())},
        {"no frame", noFrame.Describe(), "NO BaseFrame ECC"},
        {"edit object", byObject.Describe(), "Owner Object" + address(&byObject)},
        {"no edit object", noObject.Describe(), "NO EO-OWNER ECC"},
        {"application", form.App()->GetECContainer().Describe(), "NO EO-OWNER ECC"},
    };
    for (const Row& row : rows) EXPECT_EQ(Platform::ToUtf8(row.description), row.expected) << row.what;
    EXPECT_EQ(form.App()->GetECContainer().GetApplication(), Mpd_ns::GetProcessMP5App());
    EXPECT_EQ(byWindow.GetClipboard(), form.App()->GetClipboard());
    // The unit is started once with the program: the plain frame's text is there.
    EXPECT_LT(Mpd_ns::Mp5eccontainer::GetInitCount(), 0);
    Mpd_ns::Mp5eccontainer::Initialize();
    Mpd_ns::Mp5eccontainer::Finalize();
    EXPECT_EQ(Mpd_ns::Mp5eccontainer::PlainFrameClassName(), L"TFrame");
    Mixplan::FreeFrame(frame);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanBaseFrame, NoticesReachTheMainWindowOnceAndTheFrameForwardsItsMessage) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  Recorder main;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm&) {
    TCycleTestFrm* frame = Mixplan::CreateFrame<TCycleTestFrm>(nullptr);
    frame->mainWindow = main.window.Handle();
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* clock = timer.get();
    frame->SetNotifyTimer(std::move(timer));
    EXPECT_EQ(clock->interval, 100);
    NamedObject first(1, L"First"), second(2, L"Second");

    // Two calls 50 ms apart: one message 100 ms after the second, with the second object.
    frame->NotifyModified(&first, true);
    clock->Advance(50);
    frame->NotifyModified(&second, true);
    clock->Advance(50);
    EXPECT_EQ(main.Count(1129), 0);
    clock->Advance(49);
    EXPECT_EQ(main.Count(1129), 0);
    clock->Advance(1);
    ASSERT_EQ(main.Count(1129), 1);
    EXPECT_EQ(main.entries.back().wParam,
              reinterpret_cast<Platform::WParam>(static_cast<Mpd_ns::IMPObject*>(&second)));
    EXPECT_EQ(main.entries.back().lParam, 1);
    EXPECT_EQ(frame->GetPendingObject(), nullptr);
    EXPECT_FALSE(clock->IsEnabled());
    // Without restart nothing is sent by itself.
    frame->PostModification(&first, false);
    clock->Advance(500);
    EXPECT_EQ(main.Count(1129), 1);
    EXPECT_EQ(frame->GetPendingObject(), static_cast<Mpd_ns::IMPObject*>(&first));

    // A caption change is told once; the same text again is not.
    EXPECT_TRUE(frame->SetFrameCaption(L"Test Frame"));
    EXPECT_FALSE(frame->SetFrameCaption(L"Test Frame"));
    EXPECT_EQ(main.Count(1143, static_cast<QWidget*>(frame)), 1);
    EXPECT_EQ(frame->GetFrameCaption(), L"Test Frame");

    // 1234 goes on to the controllers of option 10 (they switch on their change notices) and
    // is answered 1.
    EXPECT_EQ(Qrbapp::SendWindowMessage(frame->Handle(), 1234, 1, 0), 1);
    EXPECT_TRUE(frame->managed.GetOptions().Contains(Qrbobjedit::eco_AnnounceChanges));
    EXPECT_FALSE(frame->driven.GetOptions().Contains(Qrbobjedit::eco_AnnounceChanges));
    Mixplan::FreeFrame(frame);
  });
  EXPECT_EQ(exitCode, 0);
}

// A frame of option panels in a scroll box, a tree of two columns and a splitter.
class TLayoutTestFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TLayoutTestFrm(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("ScrollBox1"));
    auto* client = new QWidget;
    client->resize(300, 600);
    box->setWidget(client);
    layout->addWidget(box);
    for (const char* name : {"PanelA", "PanelB", "PanelC"}) {
      auto* panel = new QFrame(client);
      panel->setObjectName(QString::fromLatin1(name));
      panel->setFrameShape(QFrame::Box);
      panel->resize(280, name[5] == 'A' ? 40 : 60);
      panels.push_back(panel);
      RegisterPanel(panel);
    }
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    tree = new VTControls::TVTFilterableStringTree(splitter);
    tree->setObjectName(QStringLiteral("VST_Options"));
    tree->SetColumns({QStringLiteral("Name"), QStringLiteral("Value")});
    tree->SetHeaderVisible(true);
    splitter->addWidget(tree);
    splitter->addWidget(new QWidget(splitter));
    layout->addWidget(splitter);
  }
  void PanelShown(QWidget* panel) override {
    shownOrder.push_back(panel->objectName().toStdString());
    arrangingSeen = IsArrangingPanels();
  }
  void PanelVisibilityChanged(QWidget* panel, bool visible) override {
    told.emplace_back(panel->objectName().toStdString(), visible);
  }

  QScrollArea* box = nullptr;
  QSplitter* splitter = nullptr;
  VTControls::TVTFilterableStringTree* tree = nullptr;
  std::vector<QFrame*> panels;
  std::vector<std::string> shownOrder;
  std::vector<std::pair<std::string, bool>> told;
  bool arrangingSeen = false;
};

TEST(MixplanBaseFrame, PanelsAreShownByNameStylesAppliedAndLayoutsKeptPerFrameClass) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm&) {
    TLayoutTestFrm* frame = Mixplan::CreateFrame<TLayoutTestFrm>(nullptr);
    frame->resize(400, 500);
    frame->show();
    QrbTest::Pump();

    struct Row {
      const char* what;
      std::vector<std::wstring> names;
      std::vector<std::string> shown;
    };
    const Row rows[] = {
        {"a prefix and a dot, capitals, a repeat", {L"x.PanelA", L"PANELB", L"PanelA"}, {"PanelA", "PanelB"}},
        {"list order counts", {L"panelc", L"PanelA"}, {"PanelC", "PanelA"}},
        {"an unknown name is skipped", {L"Other", L"y.z.PanelB"}, {}},
    };
    for (const Row& row : rows) {
      frame->shownOrder.clear();
      frame->told.clear();
      frame->ShowPanels(row.names);
      EXPECT_EQ(frame->shownOrder, row.shown) << row.what;
      EXPECT_FALSE(frame->IsArrangingPanels()) << row.what;
      EXPECT_EQ(frame->told.size(), 3u) << row.what << ": every registered panel is told";
      for (QFrame* panel : frame->panels) {
        const std::string name = panel->objectName().toStdString();
        const bool shown = std::find(row.shown.begin(), row.shown.end(), name) != row.shown.end();
        EXPECT_EQ(panel->isVisibleTo(frame), shown) << row.what << " " << name;
        EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
      }
    }
    // Shown ones stack in list order; the scroll box gets their height + 10.
    frame->ShowPanels(std::vector<std::wstring>{L"x.PanelA", L"PANELB"});
    EXPECT_TRUE(frame->arrangingSeen);
    EXPECT_EQ(frame->panels[0]->y(), 0);
    EXPECT_EQ(frame->panels[1]->y(), 40);
    EXPECT_EQ(frame->box->height(), 40 + 60 + 10);
    // A text that names no panel skips; "y.z.PanelB" is "z.PanelB" after the first dot.

    // Styles: the splitter's handle, the tree's header.
    EXPECT_EQ(frame->splitter->handleWidth(), 5);
    EXPECT_FALSE(frame->splitter->childrenCollapsible());
    EXPECT_TRUE(frame->splitter->styleSheet().contains(QStringLiteral("QSplitter::handle")));
    EXPECT_FALSE(frame->tree->header()->sectionsMovable());
    EXPECT_EQ(frame->tree->AdditionalColor().GetColor(0), 0xFFFFFFu);

    // A disabled frame stores its tree's columns under the class name; a new frame of the
    // class gets them back; a hidden tree keeps what was stored.
    frame->tree->header()->resizeSection(0, 123);
    frame->EnableFrame();
    frame->DisableFrame();
    frame->tree->hide();
    frame->tree->header()->resizeSection(0, 50);
    frame->DisableFrame();
    Mixplan::FreeFrame(frame);
    TLayoutTestFrm* again = Mixplan::CreateFrame<TLayoutTestFrm>(nullptr);
    EXPECT_EQ(again->tree->header()->sectionSize(0), 123);
    Mixplan::FreeFrame(again);

    // A form outside every monitor comes back to the middle of the screen.
    QWidget tool;
    tool.resize(200, 100);
    tool.move(20000, 20000);
    tool.show();
    Mixplan::KeepFormOnScreen(&tool);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(tool.pos(), QPoint(screen.left() + (screen.width() - 200) / 2,
                                 screen.top() + (screen.height() - 100) / 2));
    const QPoint kept(screen.left() + 10, screen.top() + 10);
    tool.move(kept);
    Mixplan::KeepFormOnScreen(&tool);
    EXPECT_EQ(tool.pos(), kept);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

#include "MixplanBaseFrameTest.moc"
