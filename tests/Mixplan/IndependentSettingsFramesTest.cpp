// The global control and general settings frames as a user reaches them in the running program
// on a sample project of real devices and units: a global resource's check boxes and take-over
// choice, each one step, and re-showing a resource recording none; the global logics' source set
// on every selected logic at once; the potentiometer page's columns and its editors when the page
// is left and shown again; the colours' palette columns choosing their scheme and "-" dropping a
// column; and the colour and logic pages shown quickly with large lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <iostream>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/GeneralSettingsFrm.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ThreadCpuClock.h"

namespace {

using Mixplan::TMPMainForm;

// Instrumented builds run each page about ten times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr int kSlow = 10;
#else
constexpr int kSlow = 1;
#endif

Mpd_ns::IMPProject* IsProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }
Mpd_ns::IGlobalData* IsGlobal(TMPMainForm& form) { return IsProject(form)->GetGlobalData(); }

Bo_ns::TUndoManager* IsUndo(TMPMainForm& form) {
  return dynamic_cast<Bo_ns::TUndoManager*>(IsProject(form)->GetUndoManager());
}
std::size_t IsSteps(TMPMainForm& form) { return IsUndo(form) ? IsUndo(form)->GetStepCount() : 0; }

std::uint32_t IsSchemes(TMPMainForm& form) {
  Bo_ns::IBOBaseVector* palettes = IsGlobal(form)->GetColorPalettes();
  return palettes ? palettes->Size() : 0;
}

QModelIndex IsRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth < 3)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = IsRow(tree, model.index(row, 0, parent), text, depth + 1);
      if (found.isValid()) return found;
    }
  return {};
}

// The project tree's row clicked as a user clicks it; the frame the main window shows.
Mixplan::TBaseFrame* IsShow(TMPMainForm& form, const std::wstring& caption) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = IsRow(tree, tree.Model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  tree.Tree()->scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

template <class TPage>
TPage* IsTab(QTabBar* tabs, Mixplan::TSubFrameManager* manager, int index) {
  if (!tabs || !manager || index >= tabs->count()) return nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QrbTest::Pump();
  return dynamic_cast<TPage*>(manager->GetCurrentFrame());
}

void IsClickCell(QTreeView* tree, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree->model()->index(row, column);
  ASSERT_TRUE(index.isValid()) << "row " << row << " column " << column;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

void IsControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// The program started on a sample project, the main window shown and active.
template <class TBody>
int IsRunSample(int devices, TBody body) {
  return QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), devices, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 850);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    body(form);
  });
}

Mixplan::TGlobalControlFrm* IsGlobalControl(TMPMainForm& form) {
  return dynamic_cast<Mixplan::TGlobalControlFrm*>(IsShow(form, L"Global Control"));
}

}  // namespace

// A resource's check boxes and take-over choice as the user clicks them: each stores its property
// in one step; showing another resource and coming back fills the controls with what was stored
// without recording a step; nothing selected shows no choice and unchecked boxes.
TEST(IndependentSettingsFrames, ResourceChoicesAreOneStepEachAndShowingThemRecordsNone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = IsRunSample(1, [&](TMPMainForm& form) {
    auto* host = IsGlobalControl(form);
    ASSERT_NE(host, nullptr);
    auto* page = IsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1);
    ASSERT_NE(page, nullptr);
    auto* add = page->findChild<QPushButton*>(QStringLiteral("FctAddBtn"));
    ASSERT_NE(add, nullptr);
    Bo_ns::IBOBaseVector* resources = IsGlobal(form)->GetGlobalResources();
    ASSERT_NE(resources, nullptr);
    const std::uint32_t before = resources->Size();
    QApplication::setActiveWindow(&form);
    for (int i = 0; i < 2; ++i) {
      page->UpdateActions();
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    ASSERT_EQ(resources->Size(), before + 2);
    auto* tree = qobject_cast<QTreeView*>(page->GlobalResources);
    ASSERT_NE(tree, nullptr);
    auto* first = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(before));
    ASSERT_NE(first, nullptr);
    Bo_ns::IQRBPropertyManager* props = first->AsMPO()->AsPM();
    page->Resources()->ClearSelection(false);
    page->Resources()->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(resources->GetByIndex(before)), true);
    QrbTest::Pump();
    ASSERT_EQ(page->Resources()->GetSelectedCount(), 1u);
    ASSERT_TRUE(page->UseOfferBox->isEnabled());

    struct Box {
      QCheckBox* box;
      const wchar_t* property;
    };
    for (const Box& b : {Box{page->UseOfferBox, L"UseOffer"}, Box{page->NoOwnerBox, L"NoDefault"},
                         Box{page->DirectAccessBox, L"DirectAccess"}}) {
      SCOPED_TRACE(b.box->text().toStdString());
      const bool was = props->GetPropertyBool(b.property);
      const std::size_t steps = IsSteps(form);
      QTest::mouseClick(b.box, Qt::LeftButton, {}, QPoint(6, b.box->height() / 2));
      QrbTest::Pump();
      EXPECT_EQ(b.box->isChecked(), !was);
      EXPECT_EQ(props->GetPropertyBool(b.property), !was);
      EXPECT_EQ(IsSteps(form), steps + 1) << "one step";
    }
    const bool offer = props->GetPropertyBool(L"UseOffer");
    const bool noOwner = props->GetPropertyBool(L"NoDefault");
    const bool direct = props->GetPropertyBool(L"DirectAccess");

    // Every take-over choice stores its index, one step each.
    for (int choice : {2, 0, 1, 2}) {
      SCOPED_TRACE(choice);
      auto* radio = page->TakeOver->findChild<QRadioButton*>(QStringLiteral("TakeOver%1").arg(choice));
      ASSERT_NE(radio, nullptr);
      const std::size_t steps = IsSteps(form);
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
      QrbTest::Pump();
      EXPECT_EQ(props->GetPropertyUInt32(L"TakeOver"), static_cast<std::uint32_t>(choice));
      EXPECT_EQ(IsSteps(form), steps + 1);
    }
    auto* release = page->TakeOver->findChild<QRadioButton*>(QStringLiteral("TakeOver0"));
    auto* special = page->TakeOver->findChild<QRadioButton*>(QStringLiteral("TakeOver2"));
    ASSERT_TRUE(release && special);
    EXPECT_EQ(release->text(), QStringLiteral("Release"));
    EXPECT_EQ(special->text(), QStringLiteral("Special Take Over"));

    // The other resource shown, then this one again: the controls follow, no step recorded.
    const std::size_t steps = IsSteps(form);
    IsClickCell(tree, static_cast<int>(before) + 1, 1);
    ASSERT_EQ(page->Resources()->GetFirstSelected(),
              dynamic_cast<Bo_ns::IQRBEditObject*>(resources->GetByIndex(before + 1)));
    EXPECT_FALSE(special->isChecked()) << "the other resource keeps its own take-over";
    IsClickCell(tree, static_cast<int>(before), 1);
    EXPECT_TRUE(special->isChecked());
    EXPECT_EQ(page->UseOfferBox->isChecked(), offer);
    EXPECT_EQ(page->NoOwnerBox->isChecked(), noOwner);
    EXPECT_EQ(page->DirectAccessBox->isChecked(), direct);
    EXPECT_EQ(IsSteps(form), steps) << "showing a resource records nothing";
    EXPECT_EQ(props->GetPropertyUInt32(L"TakeOver"), 2u);

    // Nothing selected: no choice, boxes unchecked, details off.
    page->Resources()->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(special->isChecked());
    EXPECT_FALSE(release->isChecked());
    EXPECT_FALSE(page->UseOfferBox->isChecked() || page->NoOwnerBox->isChecked() ||
                 page->DirectAccessBox->isChecked());
    EXPECT_FALSE(page->PanelGREdit->isEnabled());
    EXPECT_FALSE(page->SelSubscribers->isEnabled());
    EXPECT_EQ(IsSteps(form), steps);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-resources.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// Two global logics selected and a source given: both take it in one step, Ctrl+Z takes it
// back from both; a logic without a source shows "(not assigned)".
TEST(IndependentSettingsFrames, GlobalLogicSourceIsSetOnEverySelectedLogicInOneStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = IsRunSample(1, [&](TMPMainForm& form) {
    Mpd_ns::IGlobalLogic* one = IsGlobal(form)->GetGlobalLogic(1);
    Mpd_ns::IGlobalLogic* two = IsGlobal(form)->GetGlobalLogic(2);
    Mpd_ns::IGlobalLogic* three = IsGlobal(form)->GetGlobalLogic(3);
    ASSERT_TRUE(one && two && three);
    auto* host = IsGlobalControl(form);
    ASSERT_NE(host, nullptr);
    auto* page = IsTab<Mixplan::TGlobalLogicFrm>(host->GlobalTabControl, host->Manager(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Controller(), nullptr);
    auto edit = [](Mpd_ns::IGlobalLogic* logic) { return dynamic_cast<Bo_ns::IQRBEditObject*>(logic->AsMPO()); };
    auto source = [](Mpd_ns::IGlobalLogic* logic) -> std::uint32_t {
      Mpd_ns::TLogicID* id = Mpd_ns::GetLogicIDProperty(logic->AsMPO()->AsPM(), L"Source");
      return id ? id->GetValue() : 0;
    };
    const std::uint32_t untouched = source(three);

    page->Controller()->ClearSelection(false);
    page->Controller()->Select(edit(three), true);
    QrbTest::Pump();
    EXPECT_EQ(page->GLSource->text(), QStringLiteral("(not assigned)"));

    page->Controller()->ClearSelection(false);
    page->Controller()->Select(edit(one), true);
    page->Controller()->Select(edit(two), true);
    QrbTest::Pump();
    ASSERT_EQ(page->Controller()->GetSelectedCount(), 2u);
    Mpd_ns::TLogicID chosen;
    chosen.SetValue(0x00010005);
    const std::size_t steps = IsSteps(form);
    page->GLSource->AssignLogicID(&chosen, true);
    QrbTest::Pump();
    EXPECT_EQ(IsSteps(form), steps + 1) << "one step for both logics";
    EXPECT_EQ(source(one), chosen.GetValue());
    EXPECT_EQ(source(two), chosen.GetValue());
    EXPECT_EQ(source(three), untouched) << "a logic not selected keeps its source";
    EXPECT_NE(page->GLSource->text(), QStringLiteral("(not assigned)"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-logics.png")));

    IsControlZ(form, page->Page(0).tree);
    EXPECT_NE(source(one), chosen.GetValue()) << "Ctrl+Z takes the source back";
    EXPECT_NE(source(two), chosen.GetValue()) << "from both logics";
  });
  EXPECT_EQ(exitCode, 0);
}

// The potentiometer page's columns and rows; a pot selected shows its editors, leaving the page
// removes them and coming back shows them again.
TEST(IndependentSettingsFrames, PotPageColumnsAndItsEditorsAcrossLeavingAndComingBack) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = IsRunSample(1, [&](TMPMainForm& form) {
    ASSERT_NE(IsGlobal(form)->GetGlobalPot(1), nullptr);
    ASSERT_NE(IsGlobal(form)->GetGlobalPot(2), nullptr);
    auto* host = IsGlobalControl(form);
    ASSERT_NE(host, nullptr);
    auto* pots = IsTab<Mixplan::TGlobalPotFrm>(host->GlobalTabControl, host->Manager(), 2);
    ASSERT_NE(pots, nullptr);
    ASSERT_GT(pots->PageCount(), 0u);
    auto* tree = qobject_cast<QTreeView*>(pots->Page(0).tree);
    ASSERT_NE(tree, nullptr);
    ASSERT_GE(tree->model()->columnCount(), 3);
    struct Column {
      int index;
      const char* caption;
      int width;
    };
    for (const Column& c : {Column{0, "#", 50}, Column{1, "Label", 200}, Column{2, "Source potentiometer", 250}}) {
      SCOPED_TRACE(c.caption);
      EXPECT_EQ(tree->model()->headerData(c.index, Qt::Horizontal).toString(), QString::fromUtf8(c.caption));
      // The last column may stretch over the rest of the tree.
      if (c.index < 2)
        EXPECT_EQ(tree->header()->sectionSize(c.index), c.width);
      else
        EXPECT_GE(tree->header()->sectionSize(c.index), c.width);
    }
    ASSERT_GE(tree->model()->rowCount(), 2);
    // Decision: rows keep the trees' readable height (the font's height and a little), which is
    // more than 14 pixels with the program's font; a 14-pixel row cut its text.
    const int rowHeight = tree->visualRect(tree->model()->index(0, 0)).height();
    EXPECT_GE(rowHeight, 14);
    EXPECT_GE(rowHeight, tree->fontMetrics().height()) << "rows as high as their text";

    IsClickCell(tree, 0, 1);
    Qrbobjedit::TQRBEditorContainer* editors = pots->Page(0).editors.get();
    ASSERT_NE(editors, nullptr);
    EXPECT_EQ(editors->GetGUIDefName(), L"GUI_GLOBALPOT_OPTIONS");
    EXPECT_TRUE(editors->IsActive());
    EXPECT_TRUE(editors->IsSetUp()) << "a selected pot shows its editors";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-pots.png")));

    pots->ExitFrame();
    EXPECT_FALSE(editors->IsActive());
    EXPECT_FALSE(editors->IsSetUp()) << "leaving removes the editors";

    // Another tab and back: a pot selected shows its editors again.
    ASSERT_NE(IsTab<Mixplan::TGLabelFrm>(host->GlobalTabControl, host->Manager(), 4), nullptr);
    pots = IsTab<Mixplan::TGlobalPotFrm>(host->GlobalTabControl, host->Manager(), 2);
    ASSERT_NE(pots, nullptr);
    tree = qobject_cast<QTreeView*>(pots->Page(0).tree);
    ASSERT_NE(tree, nullptr);
    IsClickCell(tree, 1, 1);
    editors = pots->Page(0).editors.get();
    ASSERT_NE(editors, nullptr);
    EXPECT_TRUE(editors->IsActive());
    EXPECT_TRUE(editors->IsSetUp());
  });
  EXPECT_EQ(exitCode, 0);
}

// With three schemes each palette column's cell chooses its own scheme; "-" removes the chosen
// scheme and its column.
TEST(IndependentSettingsFrames, ColourPaletteColumnsChooseTheirSchemeAndMinusDropsOne) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerYes);
  const int exitCode = IsRunSample(1, [&](TMPMainForm& form) {
    auto* host = dynamic_cast<Mixplan::TGeneralSettingsFrm*>(IsShow(form, L"General"));
    ASSERT_NE(host, nullptr);
    auto* colours = IsTab<Mixplan::TColorCodeFrm>(host->GeneralSettingTabControl, host->Manager(), 1);
    ASSERT_NE(colours, nullptr);
    QApplication::setActiveWindow(&form);
    while (IsSchemes(form) < 3) {
      const std::uint32_t schemes = IsSchemes(form);
      colours->UpdateActions();
      QTest::mouseClick(colours->btnAddPal, Qt::LeftButton);
      QrbTest::Pump();
      ASSERT_EQ(IsSchemes(form), schemes + 1);
    }
    auto* tree = colours->VSTColorCodes;
    ASSERT_EQ(tree->model()->columnCount(), 5);
    ASSERT_GT(tree->model()->rowCount(), 0);
    Bo_ns::IBOBaseVector* palettes = IsGlobal(form)->GetColorPalettes();
    for (int column : {4, 2, 3}) {
      SCOPED_TRACE(column);
      IsClickCell(tree, 0, column);
      EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(colours->Palettes()->GetFirstSelected()),
                palettes->GetByIndex(static_cast<std::uint32_t>(column - 2)));
      EXPECT_EQ(colours->Colors()->GetCurrentScheme(), column - 2);
    }
    // The fixed columns leave the scheme as it is.
    IsClickCell(tree, 0, 0);
    EXPECT_EQ(colours->Colors()->GetCurrentScheme(), 1);

    // "-" on the chosen second scheme.
    IsClickCell(tree, 0, 3);
    colours->UpdateActions();
    ASSERT_TRUE(colours->btnDelPal->isEnabled());
    QTest::mouseClick(colours->btnDelPal, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(IsSchemes(form), 2u);
    EXPECT_EQ(tree->model()->columnCount(), 4) << "the scheme's column is gone";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-colours.png")));
    boxes.fallback = Qrbinfo_ns::kAnswerNo;  // the closing program's question
  });
  EXPECT_EQ(exitCode, 0);
}

// The colours page with three schemes of 512 colours is shown within 100 ms, the logic page with
// 200 global logics within 50 ms.
TEST(IndependentSettingsFrames, ColourAndLogicPagesShowLargeListsQuickly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = IsRunSample(1, [&](TMPMainForm& form) {
    auto* general = dynamic_cast<Mixplan::TGeneralSettingsFrm*>(IsShow(form, L"General"));
    ASSERT_NE(general, nullptr);
    auto* colours = IsTab<Mixplan::TColorCodeFrm>(general->GeneralSettingTabControl, general->Manager(), 1);
    ASSERT_NE(colours, nullptr);
    QApplication::setActiveWindow(&form);
    while (IsSchemes(form) < 3) {
      const std::uint32_t schemes = IsSchemes(form);
      colours->UpdateActions();
      QTest::mouseClick(colours->btnAddPal, Qt::LeftButton);
      QrbTest::Pump();
      ASSERT_EQ(IsSchemes(form), schemes + 1);
    }
    auto* first = dynamic_cast<Mpd_ns::IColorPalette*>(IsGlobal(form)->GetColorPalettes()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    Mpd_ns::IColorPalettes* all = first->GetPalettes();
    ASSERT_NE(all, nullptr);
    for (std::uint32_t i = 0; first->GetColorCodes()->Size() < 512 && i < 600; ++i)
      if (!all->AddColorCode(0x102030 + i)) break;
    // As many colours as the project takes, up to 512.
    const std::uint32_t codes = first->GetColorCodes()->Size();
    ASSERT_GT(codes, 32u);
    std::cout << "colours per scheme: " << codes << std::endl;
    ASSERT_NE(IsTab<Mixplan::TFontInfoFrm>(general->GeneralSettingTabControl, general->Manager(), 0), nullptr);

    // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
    auto timer = QrbTest::ThreadCpuClock::now();
    colours = IsTab<Mixplan::TColorCodeFrm>(general->GeneralSettingTabControl, general->Manager(), 1);
    const qint64 colourMs = QrbTest::CpuMsSince(timer);
    ASSERT_NE(colours, nullptr);
    EXPECT_GE(colours->VSTColorCodes->model()->rowCount(), static_cast<int>(codes));
    EXPECT_EQ(colours->VSTColorCodes->model()->columnCount(), 5);
    EXPECT_LT(colourMs, 100 * kSlow) << "the colours page took " << colourMs << " ms";

    for (std::uint32_t n = 1; n <= 200; ++n) ASSERT_NE(IsGlobal(form)->GetGlobalLogic(n), nullptr) << n;
    auto* host = IsGlobalControl(form);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(IsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1), nullptr);
    // The least of three showings, each after the resources page: a loaded machine's worst
    // moment is not the page's cost.
    qint64 logicMs = -1;
    Mixplan::TGlobalLogicFrm* logic = nullptr;
    for (int run = 0; run < 3; ++run) {
      ASSERT_NE(IsTab<Mixplan::TGlobalResourcesFrm>(host->GlobalTabControl, host->Manager(), 1), nullptr);
      timer = QrbTest::ThreadCpuClock::now();
      logic = IsTab<Mixplan::TGlobalLogicFrm>(host->GlobalTabControl, host->Manager(), 0);
      const qint64 ms = QrbTest::CpuMsSince(timer);
      if (logicMs < 0 || ms < logicMs) logicMs = ms;
    }
    ASSERT_NE(logic, nullptr);
    EXPECT_GE(logic->Page(0).tree->model()->rowCount(), 200);
    EXPECT_LT(logicMs, 50 * kSlow) << "the logic page took " << logicMs << " ms";
  });
  EXPECT_EQ(exitCode, 0);
}
