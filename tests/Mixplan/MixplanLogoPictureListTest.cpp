// The logo picture list of a wizard console in the running program, as a user reaches it: the
// console's row in the project tree, the wizard's "System Settings" tab. The tab is a page of
// this test's own that carries the sample's "GUI_WIZARD_SYSSET_LOGO" editor (its control, label
// and options) over the console, bound to the console's "LogoID". PNG resource files added to the
// project are offered with their previews; a choice is one undo step, Ctrl+Z takes it back, and
// the chosen logo is kept through saving and reopening.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditPicture.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "services/EditorContainerProvider.h"
#include "support/LogCapture.h"
#include "support/SampleWizardDevice.h"

namespace logo_picture_list_test {

using Mixplan::TMPMainForm;

// The system-settings tab: the logo editor of the sample's GUI definition over the wizard's
// console, through a property-page controller of the console.
class TLogoSettingsPage : public Mixplan::TMPWizardBase {
 public:
  explicit TLogoSettingsPage(QWidget* owner) : TMPWizardBase(owner), logo(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    // No layout manages the inside of this surface, so InitFrame has to give the editor's panel
    // its geometry by hand.
    surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("PnlLogo"));
    surface->setMinimumSize(420, 90);
    layout->addWidget(surface);
    layout->addStretch(1);
  }
  ~TLogoSettingsPage() override {
    // The editor was created with a pointer to logo, so it goes first; edit mode is then switched
    // off with no editor left on the controller.
    editor.reset();
    logo.SetEditMode(Qrbobjedit::cmOff);
  }
  // Each early return leaves a trace the test can tell apart: definition stays null when the
  // device, the provider or the control is absent, while a null editor alone means that the
  // control could not be created.
  void InitFrame() override {
    Mpd_ns::IBaseDevice* device = GetController() ? GetController()->GetDevice() : nullptr;
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    Qrbapp::IQRBEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    Bo_ns::IQRBXMLDefinitionProvider* definitions = provider ? provider->GetDefinitionSource() : nullptr;
    if (!device || !definitions) return;
    Bo_ns::TObjectsList controls(this, L"_LogoDefs");
    definitions->ListGUIFrameControls(L"TMPFILEMANAGER", L"GUI_WIZARD_SYSSET_LOGO", &controls);
    // An empty list and a first entry of another class both give null. The list is local but the
    // pointer is kept in a member, so it relies on the definition outliving the list.
    definition = controls.Count() ? dynamic_cast<Hwinfo_ns::TXMLGUIControlDef*>(controls.GetItem(0).GetQRBClass())
                                  : nullptr;
    if (!definition) return;
    Mpd_ns::IMPProject* project = device->AsMPO()->GetProject();
    // The controller gets the project's own undo manager, the one whose step count the test
    // compares before and after a choice.
    logo.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    logo.SetEditMode(Qrbobjedit::cmEdit);
    logo.SetContext(device->AsMPO()->AsBO(), true, nullptr);
    logo.SelectByIndex(0);
    // The class of the control comes from the definition's "Control" text, not from this page, so
    // List() casts to find out whether it really is the picture list.
    editor.reset(Qrbobjedit::CreateEditor(definition->GetPropertyText(L"Control", nullptr, L""), nullptr, surface,
                                          &logo, L"LogoID"));
    if (!editor) return;
    editor->SetDefinition(definition);
    editor->SetActive(true);
    editor->SetLabel(definition->GetPropertyText(L"Label", nullptr, L""));
    // Placed as a property page places its one editor: its default size at the panel's top.
    editor->ApplyDefaultSize();
    // The panel takes the larger width and the stored height: on a surface 420 wide, a stored
    // width of 300 gives 420 and one of 500 gives 500. The stored values are read after the
    // default size is applied.
    editor->GetPanel()->setGeometry(0, 0, std::max(surface->width(), editor->GetStoredWidth()),
                                    editor->GetStoredHeight());
    editor->GetPanel()->show();
  }
  // Null before InitFrame has made an editor, and also when the definition named some other
  // control, because the cast fails in both cases.
  QComboBox* List() const {
    auto* select = dynamic_cast<Qrbobjedit::TQRBEdit_PictureSelect*>(editor.get());
    return select ? select->GetList() : nullptr;
  }

  QWidget* surface = nullptr;
  Hwinfo_ns::TXMLGUIControlDef* definition = nullptr;
  Qrbobjedit::TEditControllerPropMan logo;
  // Declared after logo, so it is also destroyed before it; keep this order, since the editor
  // holds logo's address.
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor;
};

// Pumps events for at most 1000 rounds and returns at once when the condition already holds. The
// condition is evaluated again for the result, so it must be free of side effects; this also lets
// a change made by the last round count.
bool PumpUntilTrue(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// Looks the console up afresh through the active project, so it also works after a reopen, when
// device pointers from the earlier project must not be used. Index 1 is the second net device, the
// one the test adds after building the sample project; with fewer than two the result is null.
Mpd_ns::IBaseDevice* LogoConsoleOf(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 1 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(1)) : nullptr;
}

// The console selected in the tree and the wizard's "System Settings" tab chosen by a click.
TLogoSettingsPage* OpenLogoSettings(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = LogoConsoleOf(form);
  if (!device) return nullptr;
  // The devices were added through the project manager and not through the tree, so the tree is
  // refreshed before the console's row is selected.
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  QrbTest::Pump();
  auto* frame = dynamic_cast<Mixplan::TWizardFrm*>(form.GetActiveFrame());
  // A fatal assertion needs a function returning void, so the failure is recorded here and the
  // null return lets the caller stop.
  EXPECT_NE(frame, nullptr) << "the console's row shows the wizard";
  if (!frame || frame->WizardTabs()->count() < 2) return nullptr;
  QTabBar* tabs = frame->WizardTabs();
  // Tab 1 is the second tab, which the count check above guarantees; the click goes to the middle
  // of its rectangle in the tab bar's coordinates.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QrbTest::Pump();
  // The cast succeeds only if the wizard created the page class that the test registers, so null
  // also reports that another frame was shown.
  return dynamic_cast<TLogoSettingsPage*>(frame->GetManager()->GetCurrentFrame());
}

// Gives the first entry with exactly this text, or -1 for no match or a null list. Callers check
// for -1 before using the result as a row.
int EntryCalled(QComboBox* list, const QString& text) {
  for (int i = 0; list && i < list->count(); ++i)
    if (list->itemText(i) == text) return i;
  return -1;
}

QString EntryTexts(QComboBox* list) {
  QStringList texts;
  for (int i = 0; list && i < list->count(); ++i) texts << list->itemText(i);
  return texts.join(QStringLiteral(", "));
}

// The entry chosen as a user chooses it: the list opened and the entry clicked.
void ChooseEntry(QComboBox* list, int index) {
  // The popup must be open and laid out before the view can tell where an entry lies.
  list->showPopup();
  QrbTest::Pump();
  QAbstractItemView* view = list->view();
  const QModelIndex entry = view->model()->index(index, 0);
  // visualRect is in viewport coordinates, so an entry further down a long list has to be scrolled
  // into view before it can be clicked.
  view->scrollTo(entry);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
  QrbTest::Pump();
}

std::wstring LogoLabel(Mpd_ns::IBaseDevice* device) {
  auto* file = device ? dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(
                            device->AsMPO()->GetReferencedObject(L"LogoID"))
                      : nullptr;
  return file ? file->GetLabel() : std::wstring(L"<none>");
}

// The caller gives the two pictures different sizes, 32x16 and 16x16, so that a preview's size
// tells which file it came from.
bool WritePng(const std::filesystem::path& path, QColor colour, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image.save(QString::fromStdString(path.string()), "PNG");
}

}  // namespace logo_picture_list_test

using namespace logo_picture_list_test;

TEST(MixplanLogoPictureList, AnAddedPngIsOfferedChosenAsOneStepUndoneAndKeptThroughReopening) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("logo.qp9").string());
  const std::filesystem::path red = folders.File("RedLogo.png");
  const std::filesystem::path blue = folders.File("BlueLogo.png");
  ASSERT_TRUE(WritePng(red, Qt::red, 32, 16));
  ASSERT_TRUE(WritePng(blue, Qt::blue, 16, 16));
  // Capturing starts before the program runs, so that the checks at the end see the lines of the
  // whole run.
  QrbTest::LogCapture log;
  // A failed ASSERT inside this lambda leaves only the lambda; the exit code and the log are still
  // checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Registered before any wizard is opened, because OpenLogoSettings expects the system settings
    // tab to hold this class.
    Mixplan::RegisterFrameClass<TLogoSettingsPage>(L"TWizMPSysSettingsFrm");
    form.resize(1000, 650);
    form.show();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    {
      Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
      // Adding, naming and equipping the console share one edit, so they form a single undo step
      // that stays apart from the later logo choice.
      undo->BeginEdit();
      Mpd_ns::IBaseDevice* device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      ASSERT_NE(device, nullptr);
      device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
      QrbTest::MakeSampleWizardConsole(device);
      undo->EndEdit(L"Add wizard console");
    }
    // Two pictures added to the project's resource files, one edit each.
    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    Mpd_ns::TMPFileManager* files = Mpd_ns::ProjectFiles::FindFileManager(project->AsMPO()->AsBO());
    ASSERT_NE(files, nullptr);
    for (const std::filesystem::path& picture : {red, blue}) {
      Bo_ns::TUndoManager* undo = project->GetUndoManager();
      undo->BeginEdit();
      // The file manager is saved into the step before AddFile changes it, so the step holds the
      // state to go back to.
      undo->SaveObject(files, L"Insert", L"", L"");
      Mpd_ns::TMPFileRessourceInfo* added = nullptr;
      EXPECT_TRUE(files->AddFile(Platform::FromUtf8(picture.string()), added)) << picture.string();
      undo->EndEdit(L"Add file");
    }

    // The page is opened only after both files are in the project, so they are there when the list
    // is filled.
    TLogoSettingsPage* page = OpenLogoSettings(form);
    ASSERT_NE(page, nullptr) << "the console shows the wizard with its system settings";
    ASSERT_NE(page->definition, nullptr) << "the sample defines the logo list";
    QComboBox* list = page->List();
    ASSERT_NE(list, nullptr) << "the definition's control is the picture list";
    EXPECT_TRUE(list->isVisible());
    auto* caption = page->findChild<QLabel*>(QStringLiteral("EditorLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Logo"));
    const int redEntry = EntryCalled(list, QStringLiteral("RedLogo.png"));
    const int blueEntry = EntryCalled(list, QStringLiteral("BlueLogo.png"));
    // Asserted, not just expected, because the row is used below for the preview and the click;
    // the message lists the entries that were offered.
    ASSERT_GE(redEntry, 0) << EntryTexts(list).toStdString();
    ASSERT_GE(blueEntry, 0) << EntryTexts(list).toStdString();
    auto* select = dynamic_cast<Qrbobjedit::TQRBEdit_PictureSelect*>(page->editor.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->PreviewOf(Qrbobjedit::ComboObjectAt(list, redEntry)).size(),
              QSize(32, 16))
        << "the entry's object is the resource file, whose picture is the preview";

    // A choice is one undo step that marks the project modified; Ctrl+Z takes it back.
    Mpd_ns::IBaseDevice* device = LogoConsoleOf(form);
    ASSERT_NE(device, nullptr);
    const std::wstring before = LogoLabel(device);
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    // The project already has steps for the console and the two files, so the choice is measured
    // as a difference and not as an absolute count.
    const std::size_t steps = undo->GetStepCount();
    ChooseEntry(list, redEntry);
    EXPECT_EQ(LogoLabel(device), L"RedLogo.png");
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logo-chosen.png")));
    list->showPopup();
    QrbTest::Pump();
    // The open popup is a window of its own and would not appear in a grab of the main form.
    EXPECT_TRUE(list->view()->window()->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logo-list.png")));
    list->hidePopup();
    QrbTest::Pump();
    // The popup may have taken the activation, and the Ctrl+Z shortcut needs the main window to be
    // active.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(LogoLabel(device), before) << "Ctrl+Z restores the logo";
    // Without this, the comparison above could pass with a logo that was already set before the
    // choice.
    EXPECT_EQ(before, L"<none>") << "the console had no logo";
    ASSERT_NE(page->List(), nullptr);
    EXPECT_EQ(page->List()->currentText(), QStringLiteral("(None)")) << "the list follows the undo";

    // Chosen again, saved, reopened: the console's logo is the blue picture, shown in the list.
    list = page->List();
    ASSERT_NE(list, nullptr);
    ChooseEntry(list, EntryCalled(list, QStringLiteral("BlueLogo.png")));
    EXPECT_EQ(LogoLabel(device), L"BlueLogo.png");
    // The scripted dialog takes its file name from this queue, so the name is pushed before the
    // command is triggered.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The command can still be running when trigger() returns, so the test waits until it has
    // finished and the next action is enabled.
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    // An empty project in between makes the wait after the open meaningful: with the old project
    // still active, its console would already read "BlueLogo.png".
    form.Action("FileNew")->trigger();
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(PumpUntilTrue([&] { return LogoLabel(LogoConsoleOf(form)) == L"BlueLogo.png"; }))
        << Platform::ToUtf8(LogoLabel(LogoConsoleOf(form)));
    // The load's repairs leave the logo alone.
    Bo_ns::IQRBResultInfos* infos = Mpd_ns::ProjectFiles::ResultInfosOf(manager.GetActiveProject());
    // Upper case makes the searches below independent of spelling, so "LogoID" is found as
    // "LOGOID". No result list counts as no repairs.
    const std::wstring repairs = infos ? Platform::ToUpper(infos->GetText()) : std::wstring();
    EXPECT_EQ(repairs.find(L"LOGOID"), std::wstring::npos) << Platform::ToUtf8(repairs);
    EXPECT_EQ(repairs.find(L"FILEITEM"), std::wstring::npos) << Platform::ToUtf8(repairs);
    // The page and list from before belong to the closed project's console, so both are fetched
    // again.
    page = OpenLogoSettings(form);
    ASSERT_NE(page, nullptr);
    list = page->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), QStringLiteral("BlueLogo.png"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logo-reopened.png")));
  });
  EXPECT_EQ(exitCode, 0);
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"cannot be decoded"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}
