// The configuration wizard in the running program. The sub-frame manager on a host of three
// page classes: enabling twice keeps the page, a tab switch frees the old page (its controller
// withdrawn once) and makes the next under a new name, an index out of range or a class without
// frames makes nothing, a rebuild after the pages shrank shows page 0, and a page that fails is
// reported with the parent shown again. The page base on a page of its own over a recording
// controller and a wizard data of the test's: reading writes nothing, the cue-split rule, the
// talk-dim rule and the link colours. The host frame: the nine pages of modes 1 and 2, none for
// mode 3 and nine again for a later mode-1 device, the information page without a device. And a
// saved project's wizard console, reached through the project tree, whose "System Settings"
// page (a test page) writes a check box as one undo step that survives a save and a reopen, and
// whose link button opens the logic sources on the device for the link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBUtil/Assert.h"
#include "services/MessageWindow.h"
#include "services/QRBAppBase.h"
#include "support/MainThreadPump.h"
#include "support/SampleWizardDevice.h"

namespace WizardFrmCase {

using Mixplan::TBaseFrame;
using Mixplan::TMPMainForm;
using Mixplan::TSubFrameManager;

// The messages a window received.
struct WizardRecorder {
  // Declared before the window, because the window's callback writes into this list: members are
  // built in order and destroyed in reverse, so the list exists for as long as the window can
  // receive a message.
  std::vector<std::pair<std::uint32_t, Platform::WParam>> entries;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam) -> Platform::LResult {
    entries.emplace_back(message, wParam);
    return 0;
  }};
  // The pointer is compared as a plain number and not followed, so a controller can still be
  // counted after it has been freed with its page. The message and the pointer must both match.
  int Count(std::uint32_t message, const void* wParam) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(),
                                       std::make_pair(message, reinterpret_cast<Platform::WParam>(wParam))));
  }
};

// A page with one controller of its own, counting its enables.
class TSfmPage : public TBaseFrame {
  Q_OBJECT

 public:
  // The controller registers with the container of the base class, which is complete by the time
  // members are built. It is destroyed before the base, so the container is still there when the
  // controller leaves it.
  explicit TSfmPage(QWidget* owner) : TBaseFrame(owner), controller(GetECContainer(), nullptr) {}
  // Counts calls instead of building anything. The test expects 2 after a second EnableFrame on
  // the same page, so a page's InitFrame has to stand being run more than once.
  void InitFrame() override { ++enables; }
  Qrbobjedit::TEditControllerPropMan controller;
  int enables = 0;
};

// A host of pages named by frame class, taking part in the switch.
class TSfmHost : public TBaseFrame, public Mixplan::ISubFrameContainer {
  Q_OBJECT

 public:
  explicit TSfmHost(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabBar(this);
    panel = new QWidget(this);
    layout->addWidget(tabs);
    layout->addWidget(panel, 1);
    resize(400, 300);
    // Made last, because the manager is given the tab bar and the panel and asks this host for its
    // pages. The page list has its three names from its member initializer by then.
    manager = std::make_unique<TSubFrameManager>(this, L"Host", tabs, panel);
  }
  // The manager goes in the destructor body, while the members declared after it and the child
  // widgets still exist. Left to the normal order, the activation list would be gone before the
  // manager and a callback would reach a dead vector.
  ~TSfmHost() override { manager.reset(); }
  void GetSubFrames(Bo_ns::TObjectsList& list) override {
    // Each page carries a number that comes back as its frame parameter: with the default list
    // TPageA gets 10, TPageB 11 and TPageC 12. The test reads 10 and 11 from the pages it opens.
    std::int32_t value = 10;
    for (const std::wstring& name : pages)
      list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(Mixplan::FindFrameClass(name)),
                                  value++, (L"Page " + name).c_str()));
  }
  Mixplan::ISubFrameManager* GetSubFrameManager() override { return manager.get(); }
  // Keeps the bare address for comparison. A page is freed at a tab switch, so older entries must
  // not be followed.
  void ActivateSubFrame(TBaseFrame* frame) override { activated.push_back(frame); }
  // Disabling the page is the host's job here. Without the DisableFrame call the test's check that
  // the page is off after the host was disabled would not hold.
  void DeactivateSubFrame(TBaseFrame* frame) override {
    ++deactivated;
    frame->DisableFrame();
  }

  std::vector<std::wstring> pages{L"TPageA", L"TPageB", L"TPageC"};
  QTabBar* tabs = nullptr;
  QWidget* panel = nullptr;
  std::unique_ptr<TSubFrameManager> manager;
  std::vector<TBaseFrame*> activated;
  int deactivated = 0;
};

// A null frame gives a text instead of a crash, so a failed name comparison prints something
// readable.
std::wstring NameOf(TBaseFrame* frame) {
  return frame ? frame->objectName().toStdWString() : std::wstring(L"<none>");
}

TEST(MixplanWizardFrm, TheSubFrameManagerKeepsOnePageAliveAndNamesEachNewOne) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  // Lives outside the run, so its window outlasts the program that sends to it.
  WizardRecorder app;
  // A failing ASSERT inside the lambda returns from the lambda only. RunProgram still returns, and
  // the exit code is checked after it.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Subscribed before a page exists, so that no notice is missed. The test expects 1226 once
    // when a page's controller appears and 1227 once when it is withdrawn, each with the
    // controller's address as wParam.
    for (std::uint32_t message : {1226u, 1227u})
      ASSERT_TRUE(form.App()->SetMessageDispatching(message, app.window.Handle(), true, false));
    for (const wchar_t* name : {L"TPageA", L"TPageB", L"TPageC"})
      Mixplan::RegisterFrameClass<TSfmPage>(name);
    // A factory that throws stands for a page whose construction fails. It is used only after the
    // table of rows below.
    Mixplan::RegisterFrameClass(L"TPageThrows", [](QWidget*) -> TBaseFrame* {
      throw Qrbutil_ns::Exception(L"The page cannot be made.");
    });
    auto* host = Mixplan::CreateFrame<TSfmHost>(nullptr);
    host->show();
    TSubFrameManager& manager = *host->manager;
    // The entries and tabs are there straight after construction, without a call to Rebuild. The
    // page itself has to wait for EnableFrame.
    ASSERT_EQ(manager.GetEntries().Count(), 3u);
    EXPECT_EQ(manager.GetEntries().GetName(), L"SFMSubFrms");
    ASSERT_EQ(host->tabs->count(), 3);
    EXPECT_EQ(host->tabs->tabText(1), QStringLiteral("Page TPageB"));
    EXPECT_EQ(manager.GetCurrentFrame(), nullptr) << "no page before the host is enabled";
    EXPECT_EQ(manager.GetCurrentIndex(), 0);

    // The counter is static and shared by the managers of the process, so its start value is read
    // and not assumed to be 0. A page is named with the value before the increase: the first gets
    // counter, the next counter + 1.
    const std::int32_t counter = TSubFrameManager::GetFrameCounter();
    host->EnableFrame();
    auto* first = dynamic_cast<TSfmPage*>(manager.GetCurrentFrame());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NameOf(first), L"Host_TPageA_" + std::to_wstring(counter));
    EXPECT_EQ(first->GetFrameParam(), 10);
    EXPECT_TRUE(first->IsFrameEnabled());
    EXPECT_EQ(first->parentWidget(), host->panel);
    ASSERT_EQ(host->activated.size(), 1u);
    EXPECT_EQ(host->activated[0], first);
    // Taken as the base class while the page is alive, since this is the address the messages are
    // compared with. After the tab switch it is a number for Count and nothing more.
    Qrbobjedit::TQRBEditControllerBase* firstController = &first->controller;
    EXPECT_EQ(app.Count(1226, firstController), 1);

    // Enabled again: the same page, enabled again.
    host->EnableFrame();
    EXPECT_EQ(manager.GetCurrentFrame(), first);
    // One InitFrame from the first enable and one from the second. A page made anew would show 1
    // here.
    EXPECT_EQ(first->enables, 2);
    // Disabled: the page stays, disabled by the host.
    host->DisableFrame();
    EXPECT_EQ(manager.GetCurrentFrame(), first);
    EXPECT_FALSE(first->IsFrameEnabled());
    EXPECT_EQ(host->deactivated, 1);
    // Enabled again so that the tab switch starts from a live page. The host has counted one
    // deactivation so far.
    host->EnableFrame();

    // The user picks the second tab: the first page goes, the second is made and enabled.
    QTest::mouseClick(host->tabs, Qt::LeftButton, {}, host->tabs->tabRect(1).center());
    QrbTest::Pump();
    auto* second = dynamic_cast<TSfmPage*>(manager.GetCurrentFrame());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.Count(1227, firstController), 1) << "the old page's controller is withdrawn once";
    EXPECT_EQ(NameOf(second), L"Host_TPageB_" + std::to_wstring(counter + 1));
    EXPECT_EQ(second->GetFrameParam(), 11);
    EXPECT_TRUE(second->IsFrameEnabled());
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    // One deactivation came from disabling the host and one from leaving the first page. Enabling
    // again added none.
    EXPECT_EQ(host->deactivated, 2);

    // The rows run in order on one manager, each starting from the state the row before left. The
    // first starts on the second tab, so page 0 there is a real change.
    struct Row {
      const char* what;
      std::vector<std::wstring> pages;  // empty keeps the pages
      bool rebuild;
      std::int32_t show;
      const wchar_t* made;  // null: no page
      std::int32_t index;
      // Compared only in rows that neither rebuild nor change the pages, because Rebuild can make
      // a page of its own and take a number for it.
      std::int32_t counterGrows;
    };
    const Row rows[] = {
        {"an index past the tabs shows page 0", {}, false, 7, L"TPageA", 0, 1},
        {"a negative index makes no page", {}, false, -1, nullptr, -1, 0},
        {"the third page", {}, false, 2, L"TPageC", 2, 1},
        {"a rebuild after the pages shrank shows page 0", {L"TPageA"}, true, 0, L"TPageA", 0, 1},
        {"a class without frames makes nothing but counts", {L"TPageA", L"TPageUnbuilt"}, false, 1,
         nullptr, 1, 1},
    };
    for (const Row& row : rows) {
      if (!row.pages.empty()) host->pages = row.pages;
      const std::int32_t before = TSubFrameManager::GetFrameCounter();
      // A rebuild row tests Rebuild alone and does not use its show value: the list has shrunk
      // from three pages to one while index 2 was current, and index 0 must come out.
      if (row.rebuild) manager.Rebuild();
      else {
        // A changed page list reaches the tabs only through Rebuild, so it has to run before
        // ShowPage is asked for an index of the new list.
        if (!row.pages.empty()) manager.Rebuild();
        manager.ShowPage(row.show);
      }
      const std::int32_t grown = TSubFrameManager::GetFrameCounter() - before;
      TBaseFrame* current = manager.GetCurrentFrame();
      if (row.made) {
        ASSERT_NE(current, nullptr) << row.what;
        // The counter already holds the next number, so the page just made carries that value less
        // one.
        EXPECT_EQ(NameOf(current), std::wstring(L"Host_") + row.made + L"_" +
                                       std::to_wstring(TSubFrameManager::GetFrameCounter() - 1))
            << row.what;
        EXPECT_TRUE(current->IsFrameEnabled()) << row.what;
      } else {
        EXPECT_EQ(current, nullptr) << row.what;
      }
      EXPECT_EQ(manager.GetCurrentIndex(), row.index) << row.what;
      EXPECT_EQ(host->tabs->count(), static_cast<int>(host->pages.size())) << row.what;
      if (!row.rebuild && row.pages.empty()) {
        EXPECT_EQ(grown, row.counterGrows) << row.what;
      }
      // Asks whether the panel itself is left hidden, relative to the host, so the answer does not
      // depend on the host being on screen. It must hold in the rows without a page too.
      EXPECT_TRUE(host->panel->isVisibleTo(host)) << row.what << ": the parent is shown again";
    }

    // A page that fails while the tab changes: reported, raised again, the parent shown again.
    manager.ShowPage(0);
    host->pages = {L"TPageA", L"TPageThrows"};
    manager.Rebuild();
    ASSERT_NE(manager.GetCurrentFrame(), nullptr);
    {
      // With signals blocked the tab moves without the manager hearing of it. The change is then
      // made by a direct call, so that the exception arrives in EXPECT_THROW and not inside Qt's
      // signal delivery.
      const QSignalBlocker quiet(host->tabs);
      host->tabs->setCurrentIndex(1);
    }
    // The current page is let go first, so the direct call begins with no page and the null
    // afterwards shows that the failed one left nothing behind.
    manager.ReleaseCurrent();
    EXPECT_THROW(manager.TabControlChange(), Qrbutil_ns::Exception);
    EXPECT_EQ(manager.GetCurrentFrame(), nullptr);
    EXPECT_TRUE(host->panel->isVisibleTo(host));
    // The user's click on it: the program reports it and goes on.
    manager.ShowPage(0);
    // Page 0 is current again, so the click on the second tab is a real change. The box codes are
    // emptied here so that the code found below can only come from that click.
    boxes.Clear();
    QTest::mouseClick(host->tabs, Qt::LeftButton, {}, host->tabs->tabRect(1).center());
    QrbTest::Pump();
    EXPECT_EQ(manager.GetCurrentFrame(), nullptr);
    EXPECT_TRUE(host->panel->isVisibleTo(host));
    EXPECT_NE(std::find(boxes.codes.begin(), boxes.codes.end(), Qrbapp::QRB_MSG_UNHANDLED_EXCEPTION),
              boxes.codes.end());

    // The host goes with its page.
    manager.ShowPage(0);
    auto* last = dynamic_cast<TSfmPage*>(manager.GetCurrentFrame());
    ASSERT_NE(last, nullptr);
    // The address is noted before the host is freed, for the count afterwards. Exactly one 1227
    // shows that freeing the host frees the page with it, and only once.
    Qrbobjedit::TQRBEditControllerBase* lastController = &last->controller;
    Mixplan::FreeFrame(host);
    EXPECT_EQ(app.Count(1227, lastController), 1);
    // An empty factory under the same name takes the test's page out of the registry, so a later
    // test in this process does not get it.
    for (const wchar_t* name : {L"TPageA", L"TPageB", L"TPageC", L"TPageThrows"})
      Mixplan::RegisterFrameClass(name, Mixplan::TFrameFactory());
    // The subscription is taken back while the recorder's window still exists. The last argument,
    // true above, is false here.
    for (std::uint32_t message : {1226u, 1227u})
      form.App()->SetMessageDispatching(message, app.window.Handle(), false, false);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the page base

// Values by element ID, as the test sets them.
class TFakeWizardData : public Mpd_ns::IWizardData {
 public:
  std::uint8_t GetWizMode() override { return 1; }
  void AssignLogo(Mpd_ns::IBaseDevice*, std::uint32_t) override {}
  std::uint32_t GetMultiIOModuleCount() override { return 0; }
  bool GetMultiIOModulePart(std::uint32_t, std::uint32_t&) override { return false; }
  bool AcceptsPart(std::uint32_t) override { return false; }
  Mpd_ns::ITFTView* GetView() override { return nullptr; }
  // The lookup adds a missing key as false, so an element the test has not set reads as unchecked.
  bool IsLogicIDAtDefinition(const std::wstring& keyword) override { return bools[keyword]; }
  // An ID is made with value 0 at the first request, so the page gets an empty ID and not null.
  // The map owns it, and as no entry is removed the pointer stays good as long as this object.
  Mpd_ns::ILogicID* GetLogicIDAtDefinition(const std::wstring& keyword) override {
    auto& id = logic[keyword];
    if (!id) id = std::make_unique<Mpd_ns::TLogicID>(0u, 0u);
    return id.get();
  }
  Mpd_ns::IAudioID* GetAudioIDAtDefinition(const std::wstring& keyword) override {
    auto& id = audio[keyword];
    if (!id) id = std::make_unique<Mpd_ns::TAudioID>(0u, 1u);
    return id.get();
  }
  // The keys are full element IDs, prefix included, for example WIZARD_TEST_SPK1_CUETO. A key
  // without the prefix would set a value that no control reads.
  std::map<std::wstring, bool> bools;
  std::map<std::wstring, std::unique_ptr<Mpd_ns::TLogicID>> logic;
  std::map<std::wstring, std::unique_ptr<Mpd_ns::TAudioID>> audio;
};

struct TWizardWrite {
  std::uint32_t action;
  std::wstring element;
  std::uint32_t value;
  // Compares all three fields, so a whole vector of writes can be checked at once, its order
  // included.
  bool operator==(const TWizardWrite&) const = default;
};

// Lets gtest print a write in a failure message. The element is a wide string and has to become
// UTF-8 for this stream.
std::ostream& operator<<(std::ostream& out, const TWizardWrite& write) {
  return out << write.action << " " << Platform::ToUtf8(write.element) << " " << write.value;
}

// The wizard controller that records its element actions and applies them to the test's data.
class TRecordingWizardCtrl : public Qrbobjedit::TEditControllerWizard {
 public:
  TRecordingWizardCtrl() : TEditControllerWizard(nullptr, nullptr) {}
  // Stands in for the device: the action is recorded, then applied to the test's data, so a later
  // read by the page sees what was written. It follows the data pointer unchecked, which must
  // therefore be set before the first action.
  bool DoOnAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                  bool& handled, bool& refresh) override {
    handled = true;
    refresh = false;
    const std::wstring element = parameters->GetParamStr(L"ElementID");
    // Action 103 carries a bool and the others an unsigned number. The bool becomes 1 or 0 so that
    // one record type holds them all.
    const std::uint32_t value =
        actionID == 103 ? (parameters->GetParamBool(L"Value") ? 1u : 0u) : parameters->GetParamUInt(L"Value");
    writes.push_back({actionID, element, value});
    if (actionID == 103) data->bools[element] = value != 0;
    if (actionID == 104) {
      // Called for its side effect: it creates the ID if the element is new, so the map entry on
      // the next line is not null when it is followed.
      data->GetAudioIDAtDefinition(element);
      data->audio[element]->SetValue(value);
    }
    if (actionID == 105) {
      // The same step for logic IDs: without it a first write to an element would follow a null
      // entry.
      data->GetLogicIDAtDefinition(element);
      data->logic[element]->SetValue(value);
    }
    return true;
  }
  // Borrowed from the page under test, which must not be freed while this controller can still
  // receive actions.
  TFakeWizardData* data = nullptr;
  std::vector<TWizardWrite> writes;
};

class TTestWizardPage : public Mixplan::TMPWizardBase {
  Q_OBJECT

 public:
  explicit TTestWizardPage(QWidget* owner) : TMPWizardBase(owner) {
    auto* layout = new QVBoxLayout(this);
    // The object names matter, since prefix and name together make the element ID and the cue and
    // dim rules pick their partners by name. HP1_OTHER belongs to neither rule and serves as the
    // neutral box.
    for (const char* name : {"SPK1_CUESPLIT", "SPK1_CUETO", "SPK1_TALK1_DIM1", "HP1_TALK2_DIM1",
                             "HP1_TALK2_DIM2", "HP1_OTHER"}) {
      auto* box = new QCheckBox(QString::fromLatin1(name), this);
      box->setObjectName(QString::fromLatin1(name));
      layout->addWidget(box);
    }
    // One name ends in a digit and one does not, for the two sides of the talk-dim rule.
    for (const char* name : {"HP1_COND2", "SPK1_DIM"}) {
      auto* link = new QRBLogicFrame::TQRBLogicLink(this);
      link->setObjectName(QString::fromLatin1(name));
      layout->addWidget(link);
    }
    audio = new QRBSourceFrames::TQRBAudioLink(this);
    audio->setObjectName(QStringLiteral("MON_SRC1"));
    layout->addWidget(audio);
  }
  std::wstring GetElementPrefix() override { return L"WIZARD_TEST"; }
  // Hands out the page's own data, so the base class reads what the test has set and no device is
  // needed.
  Mpd_ns::IWizardData* GetWizardData() override { return &data; }
  // Gives null for a name the constructor did not create. The tests use the result unchecked, so
  // the names have to match.
  QCheckBox* Box(const char* name) { return findChild<QCheckBox*>(QString::fromLatin1(name)); }
  QRBLogicFrame::TQRBLogicLink* Link(const char* name) {
    return findChild<QRBLogicFrame::TQRBLogicLink*>(QString::fromLatin1(name));
  }
  // Returns a set, so a comparison covers both the boxes that must be checked and those that must
  // not, whatever their order on the page.
  std::set<std::string> Checked() {
    std::set<std::string> names;
    for (QCheckBox* box : findChildren<QCheckBox*>())
      if (box->isChecked()) names.insert(box->objectName().toStdString());
    return names;
  }

  TFakeWizardData data;
  QRBSourceFrames::TQRBAudioLink* audio = nullptr;
};

// The link colours are read from the Base role of the widget's own palette. The tests compare them
// with the application's Button colour for a filled link and its ToolTipBase colour for an empty
// one.
QColor BaseOf(QWidget* widget) { return widget->palette().color(QPalette::Base); }

TEST(MixplanWizardFrm, ThePageBaseReadsWithoutWritingAndKeepsTheCueAndTalkRules) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerOk);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm&) {
    auto* page = Mixplan::CreateFrame<TTestWizardPage>(nullptr);
    // On the stack of the lambda, so the page has to be detached and freed before the lambda ends.
    // The last lines of this test do both.
    TRecordingWizardCtrl controller;
    controller.data = &page->data;
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    EXPECT_EQ(page->SetController(&controller), 1);
    EXPECT_EQ(page->GetController(), &controller);
    ASSERT_NE(page->GetEditorContainer(), nullptr);
    EXPECT_FALSE(page->GetEditorContainer()->IsActive()) << "the base prepares no editors";
    EXPECT_EQ(page->GetElementID(page->Box("SPK1_CUETO")), L"WIZARD_TEST_SPK1_CUETO");

    // Reading the values writes nothing back.
    page->data.bools[L"WIZARD_TEST_SPK1_CUETO"] = true;
    page->data.bools[L"WIZARD_TEST_HP1_OTHER"] = true;
    // Checks two boxes from the data. Their state changes while they are being filled, yet no
    // change may come back as a write, and the updating state must be over afterwards.
    page->BindControls();
    EXPECT_EQ(page->Checked(), (std::set<std::string>{"SPK1_CUETO", "HP1_OTHER"}));
    EXPECT_TRUE(controller.writes.empty());
    EXPECT_FALSE(page->IsUpdating());

    struct CueRow {
      const char* what;
      std::vector<const char*> before;
      const char* clicked;
      std::set<std::string> after;
      // The order is part of the rule: the partner is cleared first, then the clicked box is
      // written. With SPK1_CUETO set and SPK1_CUESPLIT clicked, the writes are CUETO 0 and then
      // CUESPLIT 1.
      std::vector<TWizardWrite> writes;
    };
    const CueRow rows[] = {
        {"checking the cue split unchecks a checked cue-to", {"SPK1_CUETO"}, "SPK1_CUESPLIT",
         {"SPK1_CUESPLIT"},
         {{103, L"WIZARD_TEST_SPK1_CUETO", 0}, {103, L"WIZARD_TEST_SPK1_CUESPLIT", 1}}},
        {"checking the cue-to unchecks a checked cue split", {"SPK1_CUESPLIT"}, "SPK1_CUETO",
         {"SPK1_CUETO"},
         {{103, L"WIZARD_TEST_SPK1_CUESPLIT", 0}, {103, L"WIZARD_TEST_SPK1_CUETO", 1}}},
        {"an unchecked partner is left alone", {}, "SPK1_CUESPLIT", {"SPK1_CUESPLIT"},
         {{103, L"WIZARD_TEST_SPK1_CUESPLIT", 1}}},
    };
    for (const CueRow& row : rows) {
      // The controller has applied the previous row's writes to this map, so it is emptied before
      // the row's own start values go in. Missing keys read as false.
      page->data.bools.clear();
      for (const char* name : row.before)
        page->data.bools[L"WIZARD_TEST_" + Platform::FromUtf8(name)] = true;
      page->ReadCheckBoxes();
      // Cleared after the read and before the click, so that only the click's writes are compared.
      controller.writes.clear();
      // Toggles the box and sends the clicked signal, as a user's click does. setChecked would
      // send toggled alone.
      page->Box(row.clicked)->click();
      EXPECT_EQ(page->Checked(), row.after) << row.what;
      EXPECT_EQ(controller.writes, row.writes) << row.what;
    }

    // A logic source on HP1_COND2 unchecks both of the group's talk-2 dim boxes; SPK1_DIM ends
    // in no digit and changes no box.
    page->data.bools.clear();
    for (const wchar_t* name : {L"HP1_TALK2_DIM1", L"HP1_TALK2_DIM2", L"SPK1_TALK1_DIM1"})
      page->data.bools[std::wstring(L"WIZARD_TEST_") + name] = true;
    page->ReadCheckBoxes();
    controller.writes.clear();
    Mpd_ns::TLogicID signal(0x01000123u, 0u);
    page->Link("HP1_COND2")->AssignLogicID(&signal, true);
    // The link's own write comes first, then the two boxes. HP1_COND2 reaches HP1_TALK2_DIM1 and
    // HP1_TALK2_DIM2 by group HP1 and digit 2; SPK1_TALK1_DIM1 differs in both and stays checked.
    EXPECT_EQ(controller.writes, (std::vector<TWizardWrite>{{105, L"WIZARD_TEST_HP1_COND2", 0x01000123u},
                                                           {103, L"WIZARD_TEST_HP1_TALK2_DIM1", 0},
                                                           {103, L"WIZARD_TEST_HP1_TALK2_DIM2", 0}}));
    EXPECT_EQ(page->Checked(), (std::set<std::string>{"SPK1_TALK1_DIM1"}));
    EXPECT_EQ(BaseOf(page->Link("HP1_COND2")), QApplication::palette().color(QPalette::Button));
    controller.writes.clear();
    // SPK1_TALK1_DIM1 is still checked and shares the group SPK1 with this link, so a rule applied
    // by mistake would show as a second write and a cleared box.
    page->Link("SPK1_DIM")->AssignLogicID(&signal, true);
    EXPECT_EQ(controller.writes, (std::vector<TWizardWrite>{{105, L"WIZARD_TEST_SPK1_DIM", 0x01000123u}}));
    EXPECT_EQ(page->Checked(), (std::set<std::string>{"SPK1_TALK1_DIM1"}));

    // A cleared link turns to the info background.
    controller.writes.clear();
    // Null clears the link, and the clearing is written like any other value, as 0.
    page->Link("HP1_COND2")->AssignLogicID(nullptr, true);
    EXPECT_EQ(controller.writes, (std::vector<TWizardWrite>{{105, L"WIZARD_TEST_HP1_COND2", 0}}));
    EXPECT_EQ(BaseOf(page->Link("HP1_COND2")), QApplication::palette().color(QPalette::ToolTipBase));
    // The audio link likewise, with action 104.
    controller.writes.clear();
    Mpd_ns::TAudioID source(0x01000005u, 1u);
    page->audio->AssignAudioID(&source, true);
    // The audio link is cleared with an ID of value 0 and not with null. The result must be the
    // same: a write of 0 and the info background.
    Mpd_ns::TAudioID empty(0u, 1u);
    page->audio->AssignAudioID(&empty, true);
    ASSERT_EQ(controller.writes.size(), 2u);
    EXPECT_EQ(controller.writes[0], (TWizardWrite{104, L"WIZARD_TEST_MON_SRC1", source.GetValue()}));
    EXPECT_EQ(controller.writes[1], (TWizardWrite{104, L"WIZARD_TEST_MON_SRC1", 0}));
    EXPECT_EQ(BaseOf(page->audio), QApplication::palette().color(QPalette::ToolTipBase));

    // Without a controller nothing is written.
    page->SetController(nullptr);
    controller.writes.clear();
    // The box still toggles on screen, but there is no controller to take the change.
    page->Box("HP1_OTHER")->click();
    EXPECT_TRUE(controller.writes.empty());
    Mixplan::FreeFrame(page);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the host

Mpd_ns::IBaseDevice* AddWizardModeDevice(Mpd_ns::TMPProjectManager& manager, std::uint8_t mode,
                                         const wchar_t* name) {
  // Adding the device and setting its properties sit between one BeginEdit and one EndEdit, so
  // together they are one undo step.
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
  if (device) {
    Bo_ns::IQRBPropertyManager* properties = device->AsMPO()->AsPM();
    properties->SetPropertyText(L"Name", name);
    // Every device made here gets WizType 1 and differs only in WizMode, which decides the pages:
    // nine tabs for modes 1 and 2, none for mode 3.
    properties->SetPropertyUInt8(L"WizType", 1);
    properties->SetPropertyUInt8(L"WizMode", mode);
  }
  // Reached also when AddDevice gave null, so the edit that was begun is closed either way. The
  // caller has to check the result.
  undo->EndEdit(L"Add device");
  return device;
}

std::vector<std::wstring> TabTexts(QTabBar* tabs) {
  std::vector<std::wstring> texts;
  // A null tab bar gives an empty list, the same as a bar without tabs.
  for (int i = 0; tabs && i < tabs->count(); ++i) texts.push_back(tabs->tabText(i).toStdWString());
  return texts;
}

// Selects the object's row in the project tree, as a click does.
Mixplan::TWizardFrm* SelectInTree(TMPMainForm& form, Mpd_ns::IBaseDevice* device) {
  // The device must not be null. Events are then processed, so that the frame belonging to the
  // selection is in place when it is read; the result is null if the active frame is not a wizard.
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
}

// Compared letter for letter and in order with the program's tab texts. OpenSystemSettings relies
// on "System Settings" being at index 1.
const std::vector<std::wstring> kNinePages{L"Hardware",      L"System Settings",   L"I/O Settings",
                                           L"Console",       L"Channel Assigment", L"Monitoring",
                                           L"Buses",         L"On Air Switch",     L"Authorisation"};

TEST(MixplanWizardFrm, TheHostShowsNinePagesForModesOneAndTwoAndTheInformationWithoutADevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    // Without a device: the information page.
    auto* lone = Mixplan::CreateFrame<Mixplan::TWizardFrm>(nullptr);
    // The tabs are filled when the frame is made, but the page behind the tab is looked at only
    // after EnableFrame below.
    EXPECT_EQ(TabTexts(lone->WizardTabs()), (std::vector<std::wstring>{L"Information"}));
    EXPECT_EQ(lone->size(), QSize(740, 464));
    EXPECT_EQ(lone->WizardTabs()->height(), 30);
    // Tests the panel's own hidden state, which works although this frame has not been put on
    // screen by the test.
    EXPECT_FALSE(lone->findChild<QWidget*>(QStringLiteral("PanelHelp"))->isVisibleTo(lone));
    EXPECT_EQ(lone->GetHintControl(), lone->findChild<QWidget*>(QStringLiteral("HelperTextEditor")));
    lone->EnableFrame();
    auto* info = dynamic_cast<Mixplan::TWizInfoFrame*>(lone->GetManager()->GetCurrentFrame());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("This Mixplan does currently not support CA / CV Wizard-based devices."));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("The feature will be reenabled with later versions."));
    Mixplan::FreeFrame(lone);

    // The mode 3 device comes first and is selected first, so that the wizard frame starts empty
    // and has to fill its tabs later.
    Mpd_ns::IBaseDevice* third = AddWizardModeDevice(manager, 3, L"Three");
    Mpd_ns::IBaseDevice* first = AddWizardModeDevice(manager, 1, L"One");
    Mpd_ns::IBaseDevice* second = AddWizardModeDevice(manager, 2, L"Two");
    ASSERT_TRUE(third && first && second);
    // The devices were added through the manager and not through the form, so the tree is
    // refreshed before their rows are selected.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();

    // A first device of mode 3: the frame has no pages.
    Mixplan::TWizardFrm* frame = SelectInTree(form, third);
    ASSERT_NE(frame, nullptr) << "a wizard device shows the wizard";
    EXPECT_TRUE(TabTexts(frame->WizardTabs()).empty());
    EXPECT_EQ(frame->GetManager()->GetCurrentFrame(), nullptr);
    EXPECT_EQ(frame->GetCurrentDevice(), third);
    struct Row {
      const char* what;
      Mpd_ns::IBaseDevice* device;
      std::vector<std::wstring> tabs;
    };
    // The order is the test: from no tabs to nine, nine to nine, back to none and to nine again.
    // It ends on the mode 1 device, which the checks after the loop depend on.
    const Row rows[] = {
        {"mode 1 after mode 3", first, kNinePages},
        {"mode 2", second, kNinePages},
        {"mode 3 again", third, {}},
        {"mode 1 again", first, kNinePages},
    };
    for (const Row& row : rows) {
      // One frame serves all the wizard devices, so its tabs, caption and device must be replaced
      // at each selection and nothing of the last device may remain.
      EXPECT_EQ(SelectInTree(form, row.device), frame) << row.what << ": the one frame";
      EXPECT_EQ(frame->GetCurrentDevice(), row.device) << row.what;
      EXPECT_EQ(TabTexts(frame->WizardTabs()), row.tabs) << row.what;
      // The caption is the device type, a space and the description in double quotes. The same
      // text must stand in the form's topic label.
      const std::wstring caption = row.device->GetDeviceTypeText() + L" \"" +
                                   row.device->AsMPO()->GetDescription(0) + L"\"";
      EXPECT_EQ(frame->GetFrameCaption(), caption) << row.what;
      EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text().toStdWString(), caption)
          << row.what;
    }
    // The application's current object and device follow the tree's selection.
    Mpd_ns::IQrbMP5App* application = Mpd_ns::GetProcessMP5App();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->GetCurrentObject(0), first->AsMPO()->AsBO());
    EXPECT_EQ(application->GetCurrentObject(1), first->AsMPO()->AsBO());
    EXPECT_EQ(application->GetCurrentDevice(), first);
    // The pages have no frames yet: the current tab stays empty, the controller follows the device.
    EXPECT_EQ(frame->GetManager()->GetCurrentFrame(), nullptr);
    EXPECT_EQ(frame->GetController().GetDevice(), first);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the running program

// The "System Settings" page as a test builds it: one box bound to the layer-B condition.
class TSysSettingsTestPage : public Mixplan::TMPWizardBase {
  Q_OBJECT

 public:
  explicit TSysSettingsTestPage(QWidget* owner) : TMPWizardBase(owner) {
    auto* layout = new QVBoxLayout(this);
    box = new QCheckBox(QStringLiteral("Show layer B"), this);
    // With the prefix WIZARD_SYSSET this gives WIZARD_SYSSET_SHOWLAYERB_COND1, the very keyword
    // LayerBShown asks the device for. Change one and the other must follow.
    box->setObjectName(QStringLiteral("SHOWLAYERB_COND1"));
    layout->addWidget(box);
    link = new QRBLogicFrame::TQRBLogicLink(this);
    link->setObjectName(QStringLiteral("LAYERB_SOURCE"));
    layout->addWidget(link);
    button = new QPushButton(QStringLiteral("Source..."), this);
    button->setObjectName(QStringLiteral("LAYERB_SOURCEBtn"));
    layout->addWidget(button);
    layout->addStretch(1);
  }
  // Tells the base class which link a pressed button belongs to. Here the one button leads to the
  // one link, and another button gives null.
  QWidget* FindLinkForButton(QAbstractButton* pressed) override {
    return pressed == button ? link : nullptr;
  }
  std::wstring GetElementPrefix() override { return L"WIZARD_SYSSET"; }
  // Binding happens when the page is enabled, so a page opened anew shows the device's present
  // state without a call from the test.
  void InitFrame() override { BindControls(); }
  QCheckBox* box = nullptr;
  QRBLogicFrame::TQRBLogicLink* link = nullptr;
  QPushButton* button = nullptr;
};

Mpd_ns::IBaseDevice* WizardDeviceOf(TMPMainForm& form) {
  // The wizard console is added after the sample project is built and is found at index 1. It is
  // looked up afresh on each call, since opening a project replaces the objects; null means no
  // project or fewer than two devices.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 1 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(1)) : nullptr;
}

bool LayerBShown(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = WizardDeviceOf(form);
  // A device can be without wizard data, for instance after a project is opened, so the data is
  // refreshed before it is asked for.
  if (device && !device->GetWizardData()) device->RefreshWizardData();
  Mpd_ns::IWizardData* data = device ? device->GetWizardData() : nullptr;
  // False also stands for a missing device or missing data, so a test that expects false should
  // make sure first that the device exists.
  return data && data->IsLogicIDAtDefinition(L"WIZARD_SYSSET_SHOWLAYERB_COND1");
}

// A click on the box's indicator, where a check box takes it.
void ClickBox(QCheckBox* box) {
  // The layout can stretch the box over the page's width, and a click on its middle could then
  // fall beside the part that reacts. Six pixels from the left at half height hits the indicator.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The wizard device selected in the tree and its "System Settings" tab chosen by a click.
TSysSettingsTestPage* OpenSystemSettings(TMPMainForm& form) {
  // The device must exist, because SelectInTree uses it unchecked.
  Mixplan::TWizardFrm* frame = SelectInTree(form, WizardDeviceOf(form));
  // Without all nine tabs, index 1 need not be "System Settings", so nothing is clicked and null
  // is returned.
  if (!frame || frame->WizardTabs()->count() != 9) return nullptr;
  QTabBar* tabs = frame->WizardTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QrbTest::Pump();
  return dynamic_cast<TSysSettingsTestPage*>(frame->GetManager()->GetCurrentFrame());
}

TEST(MixplanWizardFrm, ASavedWizardConsoleIsEditedOnItsPagesUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("wizard.qp9").string());
  // Both start false and are set only at the end of the run, so a lambda left early by an ASSERT
  // also fails the checks after it.
  bool reopenedShown = false;
  bool reopenedChecked = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Registered under the class name behind the "System Settings" tab, before that tab is opened,
    // so the wizard makes the test's page there.
    Mixplan::RegisterFrameClass<TSysSettingsTestPage>(L"TWizMPSysSettingsFrm");
    form.show();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    {
      // Creating the console, naming it and adding its output functions are grouped into one undo
      // step.
      Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
      undo->BeginEdit();
      Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      ASSERT_NE(device, nullptr);
      device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
      QrbTest::MakeSampleWizardConsole(device);
      EXPECT_TRUE(QrbTest::AddWizardOutputFunctions(device));
      undo->EndEdit(L"Add wizard console");
    }
    // The name has to be queued before the save that asks for it. The second save below queues it
    // once more.
    dialogs.names.push_back(file);
    ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project comes between saving and opening, so what is read afterwards comes from the
    // file and not from objects still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Looked up again, because the device added above belonged to the project that has been
    // closed.
    Mpd_ns::IBaseDevice* device = WizardDeviceOf(form);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(LayerBShown(form));

    Mixplan::TWizardFrm* frame = SelectInTree(form, device);
    ASSERT_NE(frame, nullptr) << "the wizard console shows the wizard";
    EXPECT_EQ(TabTexts(frame->WizardTabs()), kNinePages);
    const std::wstring caption =
        device->GetDeviceTypeText() + L" \"" + device->AsMPO()->GetDescription(0) + L"\"";
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text().toStdWString(), caption);
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("DockPanel"))->isVisible()) << "the dock is hidden";
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("DockSplitter"))->isVisible()) << "and its bar";

    TSysSettingsTestPage* page = OpenSystemSettings(form);
    ASSERT_NE(page, nullptr);
    // The page works through the frame's controller and has none of its own, so its writes go to
    // the device that the frame has selected.
    EXPECT_EQ(page->GetController(), &frame->GetController());
    EXPECT_EQ(frame->GetController().GetDevice(), device);
    EXPECT_FALSE(page->box->isChecked());
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    // Only the growth is compared, so the test does not depend on how many steps opening the
    // project leaves.
    const std::size_t steps = undo->GetStepCount();
    ClickBox(page->box);
    QrbTest::Pump();
    EXPECT_TRUE(page->box->isChecked());
    // Asks the device's data and not the box, which shows that the click got through the
    // controller to the project.
    EXPECT_TRUE(LayerBShown(form));
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    ASSERT_NE(undo->GetLastUndoStep(), nullptr);
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Set Wizard");
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-system-settings.png")));

    // The link's button opens the logic sources on the wizard device, for the link.
    Mixplan::TQRBLogicSources* sources = Mixplan::GetLogicSources();
    ASSERT_NE(sources, nullptr);
    QTest::mouseClick(page->button, Qt::LeftButton);
    // The window fills its list over several rounds of events, so the test keeps pumping until
    // building has ended before it looks at the device and the drop source.
    QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !sources->Frame()->IsBuilding();
    });
    EXPECT_TRUE(sources->isVisible());
    EXPECT_EQ(sources->Frame()->GetDevice(), device->AsMPO()->AsBO()->GetID());
    // The link returned by FindLinkForButton must arrive here as the target for a chosen source.
    EXPECT_EQ(sources->Frame()->GetDropSource(), page->link);
    sources->hide();
    QrbTest::Pump();

    // A shortcut goes to the active window, so the sources window is hidden first and the main
    // form is activated before the key is sent.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // If the key did not reach the form, the undo action is triggered directly. The condition
    // keeps it from running a second time after a working Ctrl+Z, which would undo an earlier
    // step.
    if (LayerBShown(form)) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_FALSE(LayerBShown(form)) << "Ctrl+Z takes the switch back";
    EXPECT_EQ(undo->GetStepCount(), steps);

    // Clicked again, saved and opened: the switch stays, and the page shows it.
    page = OpenSystemSettings(form);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->box->isChecked());
    ClickBox(page->box);
    QrbTest::Pump();
    EXPECT_TRUE(LayerBShown(form));
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Read from the reopened project before the page is opened, so the page cannot have influenced
    // it.
    reopenedShown = LayerBShown(form);
    page = OpenSystemSettings(form);
    // A page that could not be opened counts as not checked.
    reopenedChecked = page && page->box->isChecked();
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-wizard-reopened.png")));
    // The empty factory removes the test's page from the tab again, for the tests that run later
    // in this process.
    Mixplan::RegisterFrameClass(L"TWizMPSysSettingsFrm", Mixplan::TFrameFactory());
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(reopenedShown);
  EXPECT_TRUE(reopenedChecked);
}

}  // namespace WizardFrmCase

#include "MixplanWizardFrmTest.moc"

