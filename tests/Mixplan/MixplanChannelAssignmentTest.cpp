// Channel assignment in the running program, on a saved sample project with three fader
// channels and two faders of "Mixer 1": "Channel Assignment" under the mixer shows the faders
// beside the unassigned channels; a double click on a channel with a fader selected assigns it,
// the channel leaves the list and the next is selected; a double click on an available plug-in
// adds it to the fader layer's chain, Ctrl+Z takes it back; the assignment stays through a save
// and a reopen.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"

namespace ChannelAssignmentCase {

using Mixplan::TMPMainForm;

// Looks at the direct children only and compares the whole text. The parent is expanded and events
// are pumped before the rows are counted, so rows that appear on expanding are included.
QModelIndex FindChildRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Tries the children of parent before any grandchild, then repeats this for each child. With depth
// running from 0 to 2, a match can lie up to three levels below the starting parent; otherwise the
// index is invalid.
QModelIndex FindDeep(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  if (QModelIndex direct = FindChildRow(tree, parent, text); direct.isValid()) return direct;
  if (depth >= 2) return {};
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = FindDeep(tree, model.index(row, 0, parent), text, depth + 1); deeper.isValid())
      return deeper;
  return {};
}

// Looks for the assignment row below the mixer's row rather than below the device, so that a row
// with the same text elsewhere is not taken. The searches leave the branches expanded, which the
// click needs. Null means that a row was not found or that the active frame is of another type.
Mixplan::TListPagesFrm* OpenChannelAssignment(TMPMainForm& form) {
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
  const QModelIndex mixerRow = FindDeep(tree, device, L"Mixer 1");
  if (!mixerRow.isValid()) return nullptr;
  const QModelIndex row = FindDeep(tree, mixerRow, L"Channel Assignment");
  if (!row.isValid()) return nullptr;
  QTreeView& view = *tree.Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Walks from the active project on every call and keeps nothing, so it can be used again after
// another project has been opened.
Mpd_ns::IVirtualMixer* FirstMixer(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// The index counts from 0: index 0 is what the tests call fader 1. Null when there is no mixer or
// the item is not a fader.
Mpd_ns::IFader* MixerFader(TMPMainForm& form, std::int32_t index) {
  Mpd_ns::IVirtualMixer* mixer = FirstMixer(form);
  return mixer ? dynamic_cast<Mpd_ns::IFader*>(mixer->GetFaders()->GetItem(index)) : nullptr;
}

// Reads fader 1, layer A from the project data, not from the list on screen. 0xFFFFFFFF stands for
// no fader or no channel.
std::uint32_t ShownChannelID(TMPMainForm& form) {
  Mpd_ns::IFader* fader = MixerFader(form, 0);
  Mpd_ns::IFaderCh* channel = fader ? fader->GetFaderChannel(0) : nullptr;
  return channel ? channel->AsMPO()->AsBO()->GetID() : 0xFFFFFFFFu;
}

// The point is in viewport coordinates and in column 0, so the mouse events must go to
// tree->viewport(), and the row must be scrolled into view.
QPoint RowCenter(QTreeView* tree, int row) {
  return tree->visualRect(tree->model()->index(row, 0)).center();
}

void ClickRow(QTreeView* tree, int row) {
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowCenter(tree, row));
  QrbTest::Pump();
}

// The point is taken once, before the first click, so both events land on the same spot even if
// the list reacts to the plain click. Callers must look up rows again afterwards, since the double
// click can remove the row.
void DoubleClickRow(QTreeView* tree, int row) {
  const QPoint at = RowCenter(tree, row);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// Compares the whole text of column 0 of the top-level rows; -1 when there is none, which callers
// check before they click.
int RowOf(QTreeView* tree, const QString& text) {
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (tree->model()->data(tree->model()->index(row, 0)).toString() == text) return row;
  return -1;
}

TEST(MixplanChannelAssignment, ADoubleClickAssignsAChannelAndAddsAPluginThatCtrlZTakesBackAndAReopenKeeps) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("channel-assignment.qp9").string());
  // The two start out different, so if the program part stops early the final comparison fails
  // instead of passing on two untouched values.
  std::uint32_t assigned = 0, reopened = 1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = FirstMixer(form);
    ASSERT_NE(mixer, nullptr);
    // One edit around all the inserts makes them a single undo step, apart from the assignment and
    // the plug-in that the test adds later.
    undo->BeginEdit();
    for (int i = 0; i < 3; ++i) ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    undo->EndEdit(L"Channels and faders");
    form.resize(1400, 800);
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    // The name has to be in place before trigger(), as the dialog asks for it while the action
    // runs. Each Save As in this test gets its own entry.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // This save happens before anything is assigned; it shows that the file can be written, while
    // the save at the end carries the assignment.
    ASSERT_TRUE(std::filesystem::exists(folders.File("channel-assignment.qp9")));

    Mixplan::TListPagesFrm* frame = OpenChannelAssignment(form);
    ASSERT_NE(frame, nullptr) << "\"Channel Assignment\" under \"Mixer 1\"";
    Mixplan::TListPagesFrm::TPage* faders = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFader);
    Mixplan::TListPagesFrm::TPage* sources = frame->PageOfKind(Qrbobjedit::kCtrlTypeChAssFCh);
    Mixplan::TListPagesFrm::TPage* chain = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsLayer);
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    ASSERT_TRUE(faders && sources && chain && avail);
    ASSERT_NE(frame->findChild<QTabBar*>(QStringLiteral("LayerTabs")), nullptr);
    // The two groups, their captioned lists and the lists' columns.
    const std::map<QString, QStringList> headers{
        {QStringLiteral("Faders:"), {QStringLiteral("Fader #"), QStringLiteral("Assigned Channel"), QStringLiteral("Input Pool")}},
        {QStringLiteral("Defined Channels:"), {QStringLiteral("#"), QStringLiteral("Channel"), QStringLiteral("Input Pool")}},
        {QStringLiteral("Selected DSP Functions:"), {QStringLiteral("Order"), QStringLiteral("Type"), QStringLiteral("Resource")}},
        {QStringLiteral("Available DSP Functions:"), {QStringLiteral("Type"), QStringLiteral("Resource")}}};
    // The order of this array is what ties the pages to the label names and the list names below:
    // entry i of each belongs to the same list, for example faders, "Label4" and "FadersList".
    // Change them together.
    const Mixplan::TListPagesFrm::TPage* inOrder[] = {faders, sources, chain, avail};
    for (std::size_t i = 0; i < 4; ++i) {
      const char* labels[] = {"Label4", "Label5", "Label1", "Label2"};
      auto* caption = frame->findChild<QLabel*>(QString::fromLatin1(labels[i]));
      ASSERT_NE(caption, nullptr);
      // Checked first because at() throws for a caption that is not in the map.
      ASSERT_EQ(headers.count(caption->text()), 1u) << caption->text().toStdString();
      const QStringList& expected = headers.at(caption->text());
      QAbstractItemModel* model = inOrder[i]->tree->model();
      // More columns than expected are allowed; only the leading ones are compared.
      ASSERT_GE(model->columnCount(), expected.size()) << caption->text().toStdString();
      for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), expected[c]) << caption->text().toStdString();
    }
    auto* assignmentGroup = frame->findChild<QGroupBox*>(QStringLiteral("GroupBoxAssignment"));
    auto* configuration = frame->findChild<QGroupBox*>(QStringLiteral("GroupBoxConfig"));
    ASSERT_TRUE(assignmentGroup && configuration);
    EXPECT_EQ(assignmentGroup->title(), QStringLiteral("Fader Assignment"));
    EXPECT_EQ(configuration->title(), QStringLiteral("Fader Configuration"));
    // The form's names of the lists and of the buttons in their panels.
    const char* lists[] = {"FadersList", "ChannelsList", "SelectedFcts", "AvailFcts"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(inOrder[i]->tree->objectName(), QString::fromLatin1(lists[i]));
    for (const char* panel : {"PanelFaders", "PanelChannels", "PanelDSPSelected", "PanelDSPAvail"})
      EXPECT_NE(frame->findChild<QWidget*>(QString::fromLatin1(panel)), nullptr) << panel;
    auto* panelBtns = frame->findChild<QWidget*>(QStringLiteral("PanelBtns"));
    ASSERT_NE(panelBtns, nullptr);
    // Searched from the panel and not from the frame, so that the test also proves which panel
    // holds the button.
    auto* assignBtn = panelBtns->findChild<QPushButton*>(QStringLiteral("ChAssignBtn"));
    ASSERT_NE(assignBtn, nullptr);
    EXPECT_EQ(assignBtn->text(), QStringLiteral("Assign"));
    EXPECT_NE(panelBtns->findChild<QPushButton*>(QStringLiteral("ChUnassignBtn")), nullptr);
    auto* fctBtns = frame->findChild<QWidget*>(QStringLiteral("PanelFctBtns"));
    ASSERT_NE(fctBtns, nullptr);
    EXPECT_NE(fctBtns->findChild<QPushButton*>(QStringLiteral("FctSelectBtn")), nullptr);
    // Two faders and three channels, as inserted; the three become two once a channel is assigned.
    ASSERT_EQ(faders->tree->model()->rowCount(), 2);
    ASSERT_EQ(sources->tree->model()->rowCount(), 3);

    // Without a fader the lists of a layer's functions are off; a fader selected turns them on.
    faders->controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(chain->widget->isEnabled()) << "no fader: the layer's functions are off";
    EXPECT_FALSE(avail->widget->isEnabled());
    // A fader selected, a double click on the first channel assigns it.
    ClickRow(faders->tree, 1);
    ClickRow(faders->tree, 0);
    EXPECT_TRUE(chain->widget->isEnabled()) << "a fader: its layer's functions";
    EXPECT_TRUE(avail->widget->isEnabled());
    // Read before the double click, because the channel then leaves the list and element 0 is
    // another one. Column 0 shows the channel's ID, which is why the text can be compared with the
    // number from the project data.
    const std::wstring first = sources->controller->GetElementText(sources->controller->GetElementAt(nullptr, 0), 0);
    DoubleClickRow(sources->tree, 0);
    assigned = ShownChannelID(form);
    EXPECT_EQ(std::to_wstring(assigned), first) << "the first channel on fader 1";
    EXPECT_EQ(sources->tree->model()->rowCount(), 2) << "it leaves the source list";
    // The index is 0 again although the channel is another: the assigned row is gone and the one
    // below has moved up.
    EXPECT_EQ(sources->controller->GetSelectedIndex(), 0) << "the next channel is offered";
    EXPECT_FALSE(faders->tree->model()->data(faders->tree->model()->index(0, 1)).toString().isEmpty());

    // The fader's layer shows its chain; a double click on "EQ" adds it.
    ClickRow(faders->tree, 0);
    // The chain page's controller is kept for the layer tab check further down, where the same
    // object must report no layer.
    auto* layerChain = dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsLayer*>(chain->controller);
    ASSERT_NE(layerChain, nullptr);
    ASSERT_NE(layerChain->GetLayer(), nullptr) << "the chain of the selected fader's layer";
    const int eq = RowOf(avail->tree, QStringLiteral("EQ"));
    ASSERT_GE(eq, 0);
    DoubleClickRow(avail->tree, eq);
    // One row in the chain, with the type in column 1, because column 0 is "Order"; in the
    // available list the type is column 0.
    ASSERT_EQ(chain->tree->model()->rowCount(), 1);
    EXPECT_EQ(chain->tree->model()->data(chain->tree->model()->index(0, 1)).toString(), QStringLiteral("EQ"));
    EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/mixplan-channel-assignment.png")));

    // Ctrl+Z takes the plug-in back.
    std::vector<std::uint8_t> ids;
    MixerFader(form, 0)->GetLayerDSPPluginIDs(0, ids);
    // The braces make a vector with the single element 10, not ten elements.
    EXPECT_EQ(ids, std::vector<std::uint8_t>{10});
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    // Focus goes to the chain's tree in an active window, so that Ctrl+Z arrives the way it does
    // for a user working in that list.
    chain->tree->setFocus();
    QTest::keyClick(chain->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The same vector, still holding the 10, is passed again; the check for empty relies on the
    // call replacing its contents.
    MixerFader(form, 0)->GetLayerDSPPluginIDs(0, ids);
    EXPECT_TRUE(ids.empty()) << "Ctrl+Z";
    EXPECT_EQ(ShownChannelID(form), assigned) << "the assignment is a step of its own";

    // The layer tabs: layer B of the fader shows no channel, and its chain is none.
    auto* layerTabs = frame->findChild<QTabBar*>(QStringLiteral("LayerTabs"));
    // tabRect is in the tab bar's own coordinates, so the click goes to the tab bar itself. Tab 1
    // is layer index 1.
    QTest::mouseClick(layerTabs, Qt::LeftButton, {}, layerTabs->tabRect(1).center());
    QrbTest::Pump();
    auto* assignment = dynamic_cast<Qrbobjedit::TEditControllerChAssFader*>(faders->controller);
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->GetLayerIndex(), 1u);
    EXPECT_TRUE(faders->tree->model()->data(faders->tree->model()->index(0, 1)).toString().isEmpty());
    // The fader is still selected here; the chain is empty because the layer shown has none, not
    // because the selection was lost.
    EXPECT_EQ(layerChain->GetLayer(), nullptr) << "fader 1 has no layer B";
    QTest::mouseClick(layerTabs, Qt::LeftButton, {}, layerTabs->tabRect(0).center());
    QrbTest::Pump();
    EXPECT_EQ(assignment->GetLayerIndex(), 0u);

    // Saved and reopened.
    dialogs.names.push_back(file);
    // The first save holds no assignment, so the project is written again to the same file before
    // it is read back.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // A new project takes the place of the old one first, so that the ID read at the end comes
    // from the file and not from the project still in memory.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    // Goes through the active project again. The mixer, undo manager and frame pointers from
    // before belong to the project that was replaced and must not be used from here on.
    reopened = ShownChannelID(form);
  });
  EXPECT_EQ(exitCode, 0);
  // Equal IDs mean the same channel: the check right after the double click already ruled out that
  // assigned is the value for no channel.
  EXPECT_EQ(reopened, assigned);
}

// Turns an opaque sRGB colour into its relative luminance, from 0 for black to 1 for white; the
// alpha of the pixel is ignored. The three weights add up to 1, with green counting most.
double ChAssLuminance(QRgb rgb) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    // Undoes the sRGB curve, with a straight piece near black: v = 10 gives 0.0392 and takes the
    // division, v = 11 gives 0.0431 and takes the power.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double ChAssContrast(QRgb a, QRgb b) {
  const double la = ChAssLuminance(a), lb = ChAssLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a row's text on its bar in a grab of the tree's viewport: the bar is the
// row's most common colour, the text the pixels that stand out most from it.
double RowTextContrast(QTreeView* tree, int row) {
  const QImage image = tree->viewport()->grab().toImage();
  // Only the cell of column 0 is measured. One pixel is cut off at the top and the bottom to keep
  // the edges of the row out of the count.
  const QRect rect = tree->visualRect(tree->model()->index(row, 0)).adjusted(0, 1, 0, -1);
  std::map<QRgb, int> counts;
  // Columns are held to the width of the image. Setting the alpha bits makes pixels of equal
  // colour count as one entry whatever their alpha.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = std::max(0, rect.left()); x <= rect.right() && x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  // No pixel to measure gives 0, below any real contrast, so the caller's check fails.
  if (counts.empty()) return 0;
  // Takes for granted that the background covers more pixels than any single text colour. On a tie
  // the first entry in the map's order is taken.
  const QRgb bar = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  // Smoothed edges of letters lie between text and bar and score lower, so the maximum picks the
  // full text colour. A single pixel is enough to set it, so any other mark in the cell would
  // count as text too.
  for (const auto& [colour, n] : counts) best = std::max(best, ChAssContrast(colour, bar));
  return best;
}

TEST(MixplanChannelAssignment, AtTheDefaultSizeEveryColumnShowsAndASelectedDisabledPlugInReads) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    Mpd_ns::IVirtualMixer* mixer = FirstMixer(form);
    ASSERT_NE(mixer, nullptr);
    undo->BeginEdit();
    for (int i = 0; i < 3; ++i) ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    ASSERT_NE(mixer->InsertFaders(2), nullptr);
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
    ASSERT_NE(channel, nullptr);
    // A channel sits on fader 1 from the start, which gives the faders' list an assigned text to
    // measure and gives Add a layer to work on. It belongs to the same undo step as the inserts,
    // so the single undo further down does not touch it.
    ASSERT_TRUE(MixerFader(form, 0)->SetLayerChannel(0, channel, nullptr));
    undo->EndEdit(L"Channels and faders");
    // The window as the program opens it.
    form.show();
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    Mixplan::TListPagesFrm* frame = OpenChannelAssignment(form);
    ASSERT_NE(frame, nullptr);
    QrbTest::Pump();
    for (std::uint32_t kind : {Qrbobjedit::kCtrlTypeChAssFader, Qrbobjedit::kCtrlTypeChAssFCh,
                               Qrbobjedit::kCtrlTypeDSPPluginsLayer, Qrbobjedit::kCtrlTypeDSPPluginsAvail}) {
      Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(kind);
      ASSERT_NE(page, nullptr);
      QHeaderView* header = page->tree->header();
      const int width = page->tree->viewport()->width();
      for (int column = 0; column < header->count(); ++column) {
        // The right edge in viewport coordinates: a column that starts at 120 and is 80 wide ends
        // at 200, and a viewport of at least 200 shows it whole.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        const QString caption = page->tree->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(right, width) << "kind " << kind << " column " << caption.toStdString();
        // A column can lie inside the viewport and still cut off its caption, so the width is also
        // held against the caption's text.
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption))
            << "kind " << kind << " column " << caption.toStdString();
      }
      // A scroll range with maximum 0 means that there is nothing to the right to scroll to.
      EXPECT_EQ(page->tree->horizontalScrollBar()->maximum(), 0) << "kind " << kind;
      // The texts of the rows fit their cells.
      const QFontMetrics metrics = page->tree->fontMetrics();
      for (int row = 0; row < page->tree->model()->rowCount(); ++row)
        for (int column = 0; column < header->count(); ++column) {
          const QModelIndex index = page->tree->model()->index(row, column);
          const QString text = page->tree->model()->data(index).toString();
          if (text.isEmpty()) continue;
          // Six pixels are added for the space around the text in its cell: a text 94 wide needs a
          // cell of at least 100.
          EXPECT_LE(metrics.horizontalAdvance(text) + 6, page->tree->visualRect(index).width())
              << "kind " << kind << " row " << row << " " << text.toStdString();
        }
    }
    EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/mixplan-channel-assignment-default.png")));

    // Add and Remove of the chain are buttons of its page.
    Mixplan::TListPagesFrm::TPage* chain = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsLayer);
    // Searched from the chain page's widget, so a button of that name elsewhere in the frame would
    // not do.
    auto* add = chain->widget->findChild<QPushButton*>(QStringLiteral("FctSelectBtn"));
    auto* remove = chain->widget->findChild<QPushButton*>(QStringLiteral("FctUnselectBtn"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(add->isVisible() && remove->isVisible());
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
    // A plug-in selected in the available list is what Add adds to the selected fader's layer.
    Mixplan::TListPagesFrm::TPage* plugins = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    const int eqRow = RowOf(plugins->tree, QStringLiteral("EQ"));
    ASSERT_GE(eqRow, 0);
    ClickRow(plugins->tree, eqRow);
    EXPECT_TRUE(add->isEnabled()) << "a plug-in selected";
    // The test has not clicked a fader, so Add works on the one the frame selected when it opened;
    // the check below expects the plug-in on fader 1.
    QTest::mouseClick(add, Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(chain->tree->model()->rowCount(), 1);
    EXPECT_EQ(chain->tree->model()->data(chain->tree->model()->index(0, 1)).toString(), QStringLiteral("EQ"));
    std::vector<std::uint8_t> ids;
    MixerFader(form, 0)->GetLayerDSPPluginIDs(0, ids);
    EXPECT_EQ(ids, std::vector<std::uint8_t>{10});
    // Undo is called directly here, without the keyboard. The pointer still holds because the same
    // project has stayed open through this test.
    undo->Undo();
    QrbTest::Pump();
    MixerFader(form, 0)->GetLayerDSPPluginIDs(0, ids);
    EXPECT_TRUE(ids.empty()) << "undone";

    // A plug-in that cannot join the chain, selected, still reads.
    Mixplan::TListPagesFrm::TPage* avail = frame->PageOfKind(Qrbobjedit::kCtrlTypeDSPPluginsAvail);
    // Despite its name this is not the "EQ" row but the first row whose plug-in is disabled. The
    // loop stops as soon as one is found, and -1 means that there was none.
    int eq = -1;
    for (int row = 0; row < avail->tree->model()->rowCount() && eq < 0; ++row)
      if (!avail->controller->IsElementEnabled(avail->controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row))))
        eq = row;
    ASSERT_GE(eq, 0) << "a disabled plug-in";
    // The row must be inside the viewport both for the click and for the contrast, which is
    // measured on a grab of the viewport.
    avail->tree->scrollTo(avail->tree->model()->index(eq, 0));
    QrbTest::Pump();
    ClickRow(avail->tree, eq);
    // Current row and selection are also set through the model, so the measurement does not depend
    // on whether a click selects a disabled element.
    avail->tree->setCurrentIndex(avail->tree->model()->index(eq, 0));
    avail->tree->selectionModel()->select(avail->tree->model()->index(eq, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QrbTest::Pump();
    ASSERT_TRUE(avail->tree->selectionModel()->isRowSelected(eq, QModelIndex()));
    // Measured before and after setFocus, as a tree can paint a selected row in other colours when
    // it has the focus. The text must pass 3.0 both times.
    EXPECT_GE(RowTextContrast(avail->tree, eq), 3.0) << "unfocused";
    avail->tree->setFocus();
    QrbTest::Pump();
    EXPECT_GE(RowTextContrast(avail->tree, eq), 3.0) << "focused";
    EXPECT_TRUE(avail->tree->viewport()->grab().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/mixplan-channel-assignment-disabled-row.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace ChannelAssignmentCase
