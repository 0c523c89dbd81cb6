// The configuration wizard as a user reaches it in the running program, on the sample's wizard
// console next to a network device: the device's tree row shows the wizard host with its caption
// and its nine tabs (none for a device outside wizard modes 1 and 2, nine again once it is back
// in one), the tab bar switches pages (one page frame alive, each new one with a new name, a tab
// without a page class leaves no frame), and a page on the page base registered here for
// "System Settings" reads its boxes without writing, keeps the cue and talk-dim rules, writes a
// click on a box the sample database knows as one undoable step that Ctrl+Z takes back, and the
// state clicked survives save and reopen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBData/ObjectsList.h"
#include "support/LogCapture.h"
#include "support/SampleWizardDevice.h"

namespace {

using Mixplan::TMPMainForm;

constexpr const wchar_t* kR174Known = L"WIZARD_SYSSET_SHOWLAYERB_COND1";

// A system-settings page on the page base: boxes for the cue and talk-dim rules (unknown to the
// sample database), the box the sample database knows, and two logic links. Every box written
// is recorded with the state it was written with.
class R174SysPage : public Mixplan::TMPWizardBase {
 public:
  explicit R174SysPage(QWidget* owner) : TMPWizardBase(owner) {
    for (const char* name : {"SHOWLAYERB_COND1", "SPK1_CUETO", "SPK1_CUESPLIT", "SPK1_LEVEL",
                             "HP1_TALK2_DIM1", "HP1_TALK2_DIM2", "HP1_OTHER"}) {
      auto* box = new QCheckBox(QString::fromLatin1(name), this);
      box->setObjectName(QString::fromLatin1(name));
      box->setGeometry(10, 10 + 24 * static_cast<int>(boxes.size()), 200, 22);
      boxes.push_back(box);
    }
    for (const char* name : {"HP1_COND2", "SPK1_DIM"}) {
      auto* link = new QRBLogicFrame::TQRBLogicLink(this);
      link->setObjectName(QString::fromLatin1(name));
      link->setGeometry(230, 10 + 24 * static_cast<int>(links.size()), 200, 22);
      links.push_back(link);
    }
    ++made;
  }
  ~R174SysPage() override { ++freed; }

  std::wstring GetElementPrefix() override { return L"WIZARD_SYSSET"; }
  void InitFrame() override {
    ++binds;
    BindControls();
  }
  void WriteCheckBox(QCheckBox* box) override {
    writes.emplace_back(box->objectName().toStdString(), box->isChecked());
    TMPWizardBase::WriteCheckBox(box);
  }

  QCheckBox* Box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  }
  QRBLogicFrame::TQRBLogicLink* Link(const char* name) const {
    return findChild<QRBLogicFrame::TQRBLogicLink*>(QString::fromLatin1(name),
                                                     Qt::FindDirectChildrenOnly);
  }

  std::vector<QCheckBox*> boxes;
  std::vector<QRBLogicFrame::TQRBLogicLink*> links;
  std::vector<std::pair<std::string, bool>> writes;
  int binds = 0;
  static int made;
  static int freed;
};

int R174SysPage::made = 0;
int R174SysPage::freed = 0;

const std::vector<std::wstring> kR174Tabs = {
    L"Hardware",          L"System Settings", L"I/O Settings",
    L"Console",           L"Channel Assigment", L"Monitoring",
    L"Buses",             L"On Air Switch",   L"Authorisation"};

std::vector<std::wstring> R174TabTexts(QTabBar* tabs) {
  std::vector<std::wstring> out;
  if (!tabs) return out;
  for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i).toStdWString());
  return out;
}

// The tree row of the device, found by selecting each device row in turn.
QModelIndex R174DeviceRow(TMPMainForm& form, Mpd_ns::IBaseDevice* device) {
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  for (int i = 0; i < QrbTest::TreeDeviceCount(model); ++i) {
    const QModelIndex row = QrbTest::TreeDeviceIndex(model, i);
    form.TreeFrame()->Tree()->setCurrentIndex(row);
    QrbTest::Pump();
    if (form.App()->GetCurrentDevice() == device) return row;
  }
  return {};
}

Mixplan::TWizardFrm* R174Select(TMPMainForm& form, const QModelIndex& row) {
  form.TreeFrame()->Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
}

void R174ClickTab(QTabBar* tabs, int index) {
  ASSERT_NE(tabs, nullptr);
  ASSERT_LT(index, tabs->count());
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QrbTest::Pump();
}

bool R174IsWizard(Mpd_ns::IBaseDevice* device) {
  return device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizType") == 1;
}

// A click on the box's indicator, where a user clicks it.
void R174ClickBox(QCheckBox* box) {
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  QrbTest::Pump();
}

Mpd_ns::IBaseDevice* R174WizardDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project->GetNetDevices();
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(devices->Size()); ++i)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
        device && R174IsWizard(device))
      return device;
  return nullptr;
}

Mpd_ns::IBaseDevice* R174PlainDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project->GetNetDevices();
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(devices->Size()); ++i)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
        device && !R174IsWizard(device))
      return device;
  return nullptr;
}

std::wstring R174Caption(Mpd_ns::IBaseDevice* device) {
  return device->GetDeviceTypeText() + L" \"" + device->AsMPO()->GetDescription(0) + L"\"";
}

TEST(Review174Wizard, TheWizardConsolesRowShowsTheHostWhosePagesSwitchWriteUndoAndSurviveReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review174.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The page class of "System Settings" is this file's page.
    Mixplan::RegisterFrameClass<R174SysPage>(L"TWizMPSysSettingsFrm");
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::TNetDevice* added = QrbTest::AddSampleWizardDevice(manager);
    ASSERT_NE(added, nullptr);
    {
      Bo_ns::TUndoManager* setup = manager.GetActiveProject()->GetUndoManager();
      setup->BeginEdit();
      const bool functions = QrbTest::AddWizardOutputFunctions(added);
      setup->EndEdit(L"Output functions");
      ASSERT_TRUE(functions);
    }
    tree->Refresh();
    form.resize(1200, 760);
    form.show();
    QApplication::setActiveWindow(&form);
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("review174.qp9")));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();

    Mpd_ns::IBaseDevice* wizard = R174WizardDevice(form);
    Mpd_ns::IBaseDevice* plain = R174PlainDevice(form);
    ASSERT_NE(wizard, nullptr) << "the reopened project holds the wizard console";
    ASSERT_NE(plain, nullptr) << "the reopened project holds the network device";
    const QModelIndex wizardRow = R174DeviceRow(form, wizard);
    const QModelIndex plainRow = R174DeviceRow(form, plain);
    ASSERT_TRUE(wizardRow.isValid());
    ASSERT_TRUE(plainRow.isValid());
    EXPECT_EQ(dynamic_cast<Mixplan::TWizardFrm*>(R174Select(form, plainRow)), nullptr)
        << "the network device is not shown by the wizard host";

    // Outside modes 1 and 2 the host has no tab; back in mode 2 it has the nine.
    wizard->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 3);
    Mixplan::TWizardFrm* host = R174Select(form, wizardRow);
    ASSERT_NE(host, nullptr) << form.PanelRightText().toStdString();
    EXPECT_TRUE(R174TabTexts(host->WizardTabs()).empty()) << "mode 3 gives no pages";
    EXPECT_EQ(host->GetManager()->GetCurrentFrame(), nullptr);
    R174Select(form, plainRow);
    wizard->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 2);
    host = R174Select(form, wizardRow);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(R174TabTexts(host->WizardTabs()), kR174Tabs) << "mode 3, then 2";
    R174Select(form, plainRow);
    wizard->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", 1);
    host = R174Select(form, wizardRow);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(R174TabTexts(host->WizardTabs()), kR174Tabs) << "mode 1";

    // The host as the user sees it.
    EXPECT_EQ(host->GetCurrentDevice(), wizard);
    EXPECT_EQ(host->GetFrameCaption(), R174Caption(wizard))
        << Platform::ToUtf8(host->GetFrameCaption());
    QTabBar* tabs = host->WizardTabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_TRUE(tabs->tabRect(0).height() == 30 || tabs->height() == 30)
        << "tab height 30: tab " << tabs->tabRect(0).height() << ", bar " << tabs->height();
    QWidget* hint = host->GetHintControl();
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(dynamic_cast<QLineEdit*>(hint), nullptr) << "the hint control is the help text field";
    EXPECT_FALSE(hint->isVisibleTo(host)) << "the help panel is hidden";
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(host->GetManager()->GetCurrentFrame(), nullptr)
        << "\"Hardware\" has no page class here: its tab stays empty";

    // "System Settings" by the tab bar: the page is made, gets the controller and reads its
    // boxes without writing a thing.
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    Mpd_ns::IWizardData* data = wizard->GetWizardData();
    ASSERT_NE(data, nullptr);
    const bool initial = data->IsLogicIDAtDefinition(kR174Known);
    Bo_ns::IUndoStep* stepBefore = undo->GetLastStep();
    const std::int32_t counterBefore = Mixplan::TSubFrameManager::GetFrameCounter();
    R174ClickTab(tabs, 1);
    auto* page = dynamic_cast<R174SysPage*>(host->GetManager()->GetCurrentFrame());
    ASSERT_NE(page, nullptr) << "the registered page of \"System Settings\"";
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(page->GetController(), &host->GetController());
    EXPECT_EQ(page->GetCurrentDevice(), wizard);
    EXPECT_EQ(page->binds, 1);
    EXPECT_TRUE(page->writes.empty()) << "reading the boxes writes nothing";
    EXPECT_EQ(undo->GetLastStep(), stepBefore) << "reading the boxes makes no undo step";
    EXPECT_FALSE(page->IsUpdating());
    EXPECT_EQ(page->GetElementID(page->Box("SHOWLAYERB_COND1")), std::wstring(kR174Known));
    EXPECT_EQ(page->Box("SHOWLAYERB_COND1")->isChecked(), initial);
    EXPECT_GT(Mixplan::TSubFrameManager::GetFrameCounter(), counterBefore);
    const std::string firstName = page->objectName().toStdString();
    EXPECT_EQ(firstName.rfind("Wizard_", 0), 0u) << firstName;
    EXPECT_EQ(firstName.substr(firstName.rfind('_') + 1),
              std::to_string(Mixplan::TSubFrameManager::GetFrameCounter() - 1))
        << firstName;
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(host->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review174-system-settings.png")));

    // The cue rule: three rows on boxes the sample database does not know (their writes are
    // ignored, so each clicked box reads back unchecked).
    struct CueRow {
      const char* checked;  // set before the click, without a write
      const char* clicked;
      std::vector<std::pair<std::string, bool>> writes;
    };
    const std::vector<CueRow> cueRows = {
        {"SPK1_CUETO", "SPK1_CUESPLIT", {{"SPK1_CUETO", false}, {"SPK1_CUESPLIT", true}}},
        {"SPK1_CUESPLIT", "SPK1_CUETO", {{"SPK1_CUESPLIT", false}, {"SPK1_CUETO", true}}},
        {nullptr, "SPK1_CUESPLIT", {{"SPK1_CUESPLIT", true}}},
        {"SPK1_CUESPLIT", "SPK1_LEVEL", {{"SPK1_CUESPLIT", false}, {"SPK1_LEVEL", true}}},
        {"SPK1_CUETO", "SPK1_LEVEL", {{"SPK1_LEVEL", true}}},
    };
    for (const CueRow& row : cueRows) {
      SCOPED_TRACE(std::string(row.checked ? row.checked : "-") + " then " + row.clicked);
      for (QCheckBox* box : page->boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
      }
      if (row.checked) {
        const QSignalBlocker quiet(page->Box(row.checked));
        page->Box(row.checked)->setChecked(true);
      }
      page->writes.clear();
      ASSERT_TRUE(page->Box(row.clicked)->isVisible());
      ASSERT_TRUE(page->rect().contains(page->Box(row.clicked)->geometry().center()))
          << page->width() << "x" << page->height();
      R174ClickBox(page->Box(row.clicked));
      QrbTest::Pump();
      EXPECT_EQ(page->writes, row.writes);
      EXPECT_FALSE(page->Box(row.clicked)->isChecked())
          << "read back: the sample database has no such element";
      EXPECT_FALSE(page->IsUpdating());
    }

    // The talk-dim rule: the link HP1_COND2 changed unchecks both checked HP1_TALK2_DIM boxes
    // (writing each); SPK1_DIM, whose name ends in no digit, changes none. A link without a
    // source turns the info colour.
    for (QCheckBox* box : page->boxes) {
      const QSignalBlocker quiet(box);
      box->setChecked(box->objectName().startsWith(QLatin1String("HP1_")));
    }
    page->writes.clear();
    page->LogicLinkChanged(page->Link("HP1_COND2"));
    QrbTest::Pump();
    EXPECT_EQ(page->writes, (std::vector<std::pair<std::string, bool>>{{"HP1_TALK2_DIM1", false},
                                                                       {"HP1_TALK2_DIM2", false}}));
    EXPECT_FALSE(page->Box("HP1_TALK2_DIM1")->isChecked());
    EXPECT_FALSE(page->Box("HP1_TALK2_DIM2")->isChecked());
    EXPECT_TRUE(page->Box("HP1_OTHER")->isChecked()) << "no other box of the group";
    for (QCheckBox* box : page->boxes) {
      const QSignalBlocker quiet(box);
      box->setChecked(true);
    }
    page->writes.clear();
    page->LogicLinkChanged(page->Link("SPK1_DIM"));
    QrbTest::Pump();
    EXPECT_TRUE(page->writes.empty()) << "SPK1_DIM changes no box";
    for (QCheckBox* box : page->boxes) EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    const QPalette app = QApplication::palette();
    ASSERT_NE(app.color(QPalette::ToolTipBase), app.color(QPalette::Button))
        << "the two colours must differ for the check to mean anything";
    QRBLogicFrame::TQRBLogicLink* cleared = page->Link("HP1_COND2");
    cleared->SetLogicID(nullptr);
    page->LogicLinkChanged(cleared);
    QrbTest::Pump();
    const QImage shot = cleared->grab().toImage();
    const QColor shown = shot.pixelColor(shot.width() - 6, shot.height() / 2);
    EXPECT_EQ(shown.rgb(), app.color(QPalette::ToolTipBase).rgb())
        << "shown " << shown.name().toStdString() << ", palette "
        << cleared->palette().color(cleared->backgroundRole()).name().toStdString() << ", ToolTipBase "
        << app.color(QPalette::ToolTipBase).name().toStdString();

    // A click on the box the sample database knows: one undo step; Ctrl+Z takes it back.
    for (QCheckBox* box : page->boxes) {
      const QSignalBlocker quiet(box);
      box->setChecked(false);
    }
    page->ReadCheckBoxes();
    QCheckBox* known = page->Box("SHOWLAYERB_COND1");
    ASSERT_EQ(known->isChecked(), initial);
    page->writes.clear();
    stepBefore = undo->GetLastStep();
    R174ClickBox(known);
    QrbTest::Pump();
    EXPECT_EQ(page->writes, (std::vector<std::pair<std::string, bool>>{{"SHOWLAYERB_COND1", !initial}}));
    EXPECT_EQ(data->IsLogicIDAtDefinition(kR174Known), !initial) << "the click reaches the wizard data";
    EXPECT_EQ(known->isChecked(), !initial);
    EXPECT_NE(undo->GetLastStep(), stepBefore) << "the click is an undo step";
    QApplication::setActiveWindow(&form);
    known->setFocus();
    QTest::keyClick(known, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The undo may give the project new device objects: the device is looked up again.
    wizard = R174WizardDevice(form);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetWizardData()->IsLogicIDAtDefinition(kR174Known), initial)
        << "Ctrl+Z takes the click back";

    // Another tab frees the page; a tab without a page class leaves no frame; back on
    // "System Settings" a new page with a new name shows the state again.
    host = dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
    EXPECT_NE(host, nullptr) << "the wizard host is still shown after Ctrl+Z";
    if (!host) host = R174Select(form, R174DeviceRow(form, wizard));
    ASSERT_NE(host, nullptr);
    if (host->WizardTabs()->currentIndex() != 1) {
      ADD_FAILURE() << "after Ctrl+Z the tab is " << host->WizardTabs()->currentIndex();
      R174ClickTab(host->WizardTabs(), 1);
    }
    tabs = host->WizardTabs();
    QPointer<Mixplan::TBaseFrame> old = host->GetManager()->GetCurrentFrame();
    const int freedBefore = R174SysPage::freed;
    R174ClickTab(tabs, 3);
    EXPECT_TRUE(old.isNull()) << "the page left is freed";
    EXPECT_EQ(R174SysPage::freed, freedBefore + (old.isNull() ? 1 : 0));
    EXPECT_EQ(host->GetManager()->GetCurrentFrame(), nullptr) << "\"Console\" has no page class here";
    EXPECT_EQ(tabs->currentIndex(), 3);
    R174ClickTab(tabs, 1);
    page = dynamic_cast<R174SysPage*>(host->GetManager()->GetCurrentFrame());
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->objectName().toStdString(), firstName) << "a new page gets a new name";
    EXPECT_EQ(page->Box("SHOWLAYERB_COND1")->isChecked(), initial);
    // Clicked again, saved and reopened.
    R174ClickBox(page->Box("SHOWLAYERB_COND1"));
    QrbTest::Pump();
    ASSERT_EQ(wizard->GetWizardData()->IsLogicIDAtDefinition(kR174Known), !initial);
    form.Action("FileSave")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IBaseDevice* reopened = R174WizardDevice(form);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetWizardData()->IsLogicIDAtDefinition(kR174Known), !initial)
        << "the clicked state survives save and reopen";
    const QModelIndex reopenedRow = R174DeviceRow(form, reopened);
    ASSERT_TRUE(reopenedRow.isValid());
    host = R174Select(form, reopenedRow);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetCurrentDevice(), reopened);
    EXPECT_EQ(host->GetFrameCaption(), R174Caption(reopened));
    EXPECT_EQ(R174TabTexts(host->WizardTabs()), kR174Tabs);
    R174ClickTab(host->WizardTabs(), 1);
    page = dynamic_cast<R174SysPage*>(host->GetManager()->GetCurrentFrame());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurrentDevice(), reopened);
    EXPECT_EQ(page->Box("SHOWLAYERB_COND1")->isChecked(), !initial);
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review174-reopened.png")));
    Mixplan::RegisterFrameClass(L"TWizMPSysSettingsFrm", Mixplan::TFrameFactory());
  });
  EXPECT_EQ(exitCode, 0);
}

// ---- the sub-frame manager on a host of three page classes and one that throws, with the
// program's frame class registry.

struct R174PageLog {
  std::vector<std::string> made;
  std::vector<std::int32_t> params;
  int freed = 0;
};
R174PageLog r174Pages;

class R174Page : public Mixplan::TBaseFrame {
 public:
  R174Page(QWidget* owner, const char* kind) : TBaseFrame(owner) { r174Pages.made.push_back(kind); }
  ~R174Page() override { ++r174Pages.freed; }
  void SetFrameParam(std::int32_t value) override {
    r174Pages.params.push_back(value);
    TBaseFrame::SetFrameParam(value);
  }
};

class R174Host : public Mixplan::TBaseFrame {
 public:
  explicit R174Host(QWidget* owner) : TBaseFrame(owner) {
    tabs = new QTabBar(this);
    panel = new QWidget(this);
    resize(400, 300);
  }
  void GetSubFrames(Bo_ns::TObjectsList& list) override {
    std::int32_t value = 10;
    for (const std::wstring& name : pages)
      list.Add(Bo_ns::TListObject(static_cast<Qrbapp::FrameClass*>(Mixplan::FindFrameClass(name)),
                                  value++, name.c_str()));
  }
  Mixplan::ISubFrameManager* GetSubFrameManager() override { return manager.get(); }

  QTabBar* tabs = nullptr;
  QWidget* panel = nullptr;
  std::vector<std::wstring> pages;
  std::unique_ptr<Mixplan::TSubFrameManager> manager;
};

TEST(Review174Wizard, TheSubFrameManagerKeepsOnePageNamesEachNewOneAndReportsAFailedSwitch) {
  Mixplan::RegisterFrameClass(L"R174PageA", [](QWidget* o) -> Mixplan::TBaseFrame* { return new R174Page(o, "A"); });
  Mixplan::RegisterFrameClass(L"R174PageB", [](QWidget* o) -> Mixplan::TBaseFrame* { return new R174Page(o, "B"); });
  Mixplan::RegisterFrameClass(L"R174PageC", [](QWidget* o) -> Mixplan::TBaseFrame* { return new R174Page(o, "C"); });
  Mixplan::RegisterFrameClass(L"R174Throws", [](QWidget*) -> Mixplan::TBaseFrame* {
    throw std::runtime_error("page broke");
  });
  r174Pages = {};
  auto* host = Mixplan::CreateFrame<R174Host>(nullptr);
  host->pages = {L"R174PageA", L"R174PageB", L"R174PageC", L"R174Unbuilt", L"R174Throws"};
  Mixplan::RegisterFrameClass(L"R174Unbuilt", Mixplan::TFrameFactory());
  host->manager = std::make_unique<Mixplan::TSubFrameManager>(host, L"Host", host->tabs, host->panel);
  Mixplan::TSubFrameManager& manager = *host->manager;
  host->show();
  EXPECT_EQ(host->tabs->count(), 5);
  EXPECT_EQ(host->tabs->tabText(1).toStdWString(), L"R174PageB");
  EXPECT_EQ(manager.GetCurrentFrame(), nullptr) << "no page before the host is enabled";
  EXPECT_TRUE(r174Pages.made.empty());

  // Enabled twice: one page, enabled both times.
  host->EnableFrame();
  QPointer<Mixplan::TBaseFrame> first = manager.GetCurrentFrame();
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first->IsFrameEnabled());
  EXPECT_EQ(first->parentWidget(), host->panel);
  host->DisableFrame();
  EXPECT_FALSE(first.isNull()) << "a disabled host keeps its page";
  EXPECT_FALSE(first->IsFrameEnabled());
  host->EnableFrame();
  EXPECT_EQ(manager.GetCurrentFrame(), first.data()) << "enabled again: the same page";
  EXPECT_TRUE(first->IsFrameEnabled());
  EXPECT_EQ(r174Pages.made, (std::vector<std::string>{"A"}));
  EXPECT_EQ(r174Pages.params, (std::vector<std::int32_t>{10}));

  // The user picks the second tab: the old page goes, "Host_<class>_<n>" is made with its value.
  const std::int32_t counter = Mixplan::TSubFrameManager::GetFrameCounter();
  QTest::mouseClick(host->tabs, Qt::LeftButton, {}, host->tabs->tabRect(1).center());
  QrbTest::Pump();
  EXPECT_TRUE(first.isNull()) << "the page left is freed";
  EXPECT_EQ(r174Pages.freed, 1);
  QPointer<Mixplan::TBaseFrame> second = manager.GetCurrentFrame();
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(r174Pages.made.back(), "B");
  EXPECT_EQ(r174Pages.params.back(), 11);
  EXPECT_TRUE(second->IsFrameEnabled());
  EXPECT_TRUE(host->panel->isVisible());
  const std::string secondName = second->objectName().toStdString();
  EXPECT_EQ(secondName.rfind("Host_", 0), 0u) << secondName;
  EXPECT_EQ(secondName.substr(secondName.rfind('_') + 1), std::to_string(counter)) << secondName;
  EXPECT_EQ(Mixplan::TSubFrameManager::GetFrameCounter(), counter + 1);

  // The tab without a factory makes no page (the counter still moves); a negative index none.
  QTest::mouseClick(host->tabs, Qt::LeftButton, {}, host->tabs->tabRect(3).center());
  QrbTest::Pump();
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(manager.GetCurrentFrame(), nullptr);
  EXPECT_EQ(manager.GetCurrentIndex(), 3);
  EXPECT_EQ(Mixplan::TSubFrameManager::GetFrameCounter(), counter + 2);
  manager.ShowPage(-1);
  EXPECT_EQ(manager.GetCurrentFrame(), nullptr);
  EXPECT_TRUE(host->panel->isVisible());

  // The tab already current after its page was released: a new page of the class, a new name.
  manager.ShowPage(2);
  QPointer<Mixplan::TBaseFrame> third = manager.GetCurrentFrame();
  ASSERT_FALSE(third.isNull());
  const std::string thirdName = third->objectName().toStdString();
  manager.ReleaseCurrent();
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(manager.GetCurrentIndex(), 2) << "releasing keeps the index";
  manager.ShowPage(2);
  ASSERT_NE(manager.GetCurrentFrame(), nullptr);
  EXPECT_EQ(r174Pages.made.back(), "C");
  EXPECT_NE(manager.GetCurrentFrame()->objectName().toStdString(), thirdName);

  // An index at or past the tab count becomes 0.
  manager.ShowPage(7);
  EXPECT_EQ(host->tabs->currentIndex(), 0);
  EXPECT_EQ(r174Pages.made.back(), "A");

  // A throwing page: reported, raised again, the parent shown again.
  manager.ShowPage(1);
  {
    QrbTest::LogCapture log;
    const QSignalBlocker quiet(host->tabs);
    host->tabs->setCurrentIndex(4);
    EXPECT_ANY_THROW(manager.TabControlChange());
    EXPECT_TRUE(host->panel->isVisible()) << "the parent is shown again after a failed switch";
    EXPECT_TRUE(log.Contains(L"TSubFrameManager::TabControlChange")) << "the failed switch is reported";
    EXPECT_TRUE(log.Contains(L"SwitchFrame(TabControl->TabIndex)"));
  }

  // Rebuilt after the pages shrank below the tab index: page 0.
  manager.ShowPage(2);
  ASSERT_EQ(host->tabs->currentIndex(), 2);
  host->pages = {L"R174PageB", L"R174PageA"};
  manager.Rebuild();
  EXPECT_EQ(host->tabs->count(), 2);
  EXPECT_EQ(host->tabs->currentIndex(), 0);
  EXPECT_EQ(r174Pages.made.back(), "B") << "page 0 of the new set";
  // Rebuilt with the index still in range: kept.
  manager.ShowPage(1);
  manager.Rebuild();
  EXPECT_EQ(host->tabs->currentIndex(), 1);
  EXPECT_EQ(r174Pages.made.back(), "A");

  const int made = static_cast<int>(r174Pages.made.size());
  Mixplan::FreeFrame(host);
  EXPECT_EQ(r174Pages.freed, made) << "every page made is freed, the last with the host";
  for (const wchar_t* name : {L"R174PageA", L"R174PageB", L"R174PageC", L"R174Throws"})
    Mixplan::RegisterFrameClass(name, Mixplan::TFrameFactory());
}

}  // namespace
