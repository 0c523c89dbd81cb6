// The tool dock of the running program: the "Utilities" bar stands under the editor frame over the
// tool pages, which span the editor area's width and show their four tabs in full; a click on the
// bar collapses the pages to the bar and a second click brings them back; a dock collapsed at exit
// opens expanded at its first height.
#include <gtest/gtest.h>

#include <QImage>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/ZiverezSplitter.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;

struct TDockParts {
  Mixplan::TExtSplitter* bar = nullptr;
  QWidget* dock = nullptr;
  QWidget* editor = nullptr;
  QTabWidget* pages = nullptr;
};

TDockParts ToolDockParts(TMPMainForm& form) {
  TDockParts parts;
  parts.bar = form.findChild<Mixplan::TExtSplitter*>(QStringLiteral("DockSplitter"));
  parts.dock = form.findChild<QWidget*>(QStringLiteral("DockPanel"));
  parts.editor = form.findChild<QWidget*>(QStringLiteral("PanelEditor"));
  parts.pages = form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
  return parts;
}

QRect ToolDockPlace(TMPMainForm& form, QWidget* widget) {
  return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

void ToolDockSave(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Shows the window with a sample project and the first device's I/O configuration frame on the
// right.
void ToolDockShowDevice(TMPMainForm& form) {
  ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
  Mixplan::TTreeFrm* tree = form.TreeFrame();
  tree->Refresh();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
  const QModelIndex device = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
  ASSERT_TRUE(device.isValid());
  tree->Tree()->expand(device);
  QrbTest::Pump();
  QModelIndex overview;
  for (int row = 0; row < tree->Model()->rowCount(device) && !overview.isValid(); ++row)
    if (QrbTest::TreeText(*tree->Model(), tree->Model()->index(row, 0, device)) == L"I/O Overview")
      overview = tree->Model()->index(row, 0, device);
  ASSERT_TRUE(overview.isValid());
  tree->Tree()->scrollTo(overview);
  QrbTest::Pump();
  QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    tree->Tree()->visualRect(overview).center());
  QrbTest::Pump();
  ASSERT_NE(form.GetActiveFrame(), nullptr) << "the I/O configuration frame shows";
}

void ToolDockClick(Mixplan::TExtSplitter* bar) {
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(40, bar->height() / 2));
  QrbTest::Pump();
}

TEST(MixplanToolDock, TheUtilitiesBarUnderTheEditorCollapsesAndRestoresTheToolPages) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ToolDockShowDevice(form);
    if (HasFatalFailure()) return;
    const TDockParts parts = ToolDockParts(form);
    ASSERT_NE(parts.bar, nullptr);
    ASSERT_NE(parts.dock, nullptr);
    ASSERT_NE(parts.editor, nullptr);
    ASSERT_NE(parts.pages, nullptr);
    Mixplan::TZiverezSplitter* splitter = form.DockSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->fCaption.toStdString(), "Utilities");
    ASSERT_TRUE(parts.bar->isVisible());
    ASSERT_TRUE(parts.dock->isVisible());
    EXPECT_EQ(parts.bar->height(), qRound(form.logicalDpiY() * 15 / 96.0));

    // Editor, bar and dock stand one under the other, all as wide as the editor area.
    const QRect editor = ToolDockPlace(form, parts.editor);
    const QRect bar = ToolDockPlace(form, parts.bar);
    const QRect dock = ToolDockPlace(form, parts.dock);
    EXPECT_EQ(bar.top(), editor.bottom() + 1);
    EXPECT_EQ(dock.top(), bar.bottom() + 1);
    EXPECT_EQ(bar.left(), editor.left());
    EXPECT_EQ(dock.left(), editor.left());
    EXPECT_EQ(bar.width(), editor.width());
    EXPECT_EQ(dock.width(), editor.width());
    EXPECT_GT(editor.width(), form.width() / 2);
    const int height = parts.dock->height();
    EXPECT_GT(height, 100);

    // The four tabs in full: each as wide as its caption needs, none cut at the bar's end.
    QTabBar* tabs = parts.pages->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    for (int i = 0; i < tabs->count(); ++i) {
      EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
          << tabs->tabText(i).toStdString();
      EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << tabs->tabText(i).toStdString();
    }
    EXPECT_FALSE(splitter->IsMinimized());
    const qint64 expandedIcon = splitter->ShownIcon().cacheKey();
    ToolDockSave(form, "mixplan-tooldock-expanded");

    // A click collapses the pages to the bar, which stays at the bottom.
    const int editorHeight = parts.editor->height();
    ToolDockClick(parts.bar);
    EXPECT_TRUE(splitter->IsMinimized());
    EXPECT_EQ(parts.dock->height(), 0);
    EXPECT_TRUE(parts.bar->isVisible());
    EXPECT_EQ(parts.editor->height(), editorHeight + height);
    EXPECT_NE(splitter->ShownIcon().cacheKey(), expandedIcon) << "the icon follows the state";
    ToolDockSave(form, "mixplan-tooldock-collapsed");

    // A second click brings back the height the pages had.
    ToolDockClick(parts.bar);
    EXPECT_FALSE(splitter->IsMinimized());
    EXPECT_EQ(parts.dock->height(), height);
    EXPECT_EQ(parts.editor->height(), editorHeight);
    EXPECT_EQ(splitter->ShownIcon().cacheKey(), expandedIcon);
  });
  EXPECT_EQ(exitCode, 0);
}

// The settings keep no height of a collapsed dock: the next start shows the dock at its first
// height, expanded, and the bar collapses and restores it again.
TEST(MixplanToolDock, ADockCollapsedAtExitOpensExpandedAtItsFirstHeight) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  int first = 0;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ToolDockShowDevice(form);
              if (HasFatalFailure()) return;
              const TDockParts parts = ToolDockParts(form);
              ASSERT_NE(parts.bar, nullptr);
              first = parts.dock->height();
              ToolDockClick(parts.bar);
              EXPECT_EQ(parts.dock->height(), 0);
            }),
            0);
  ASSERT_GT(first, 100);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ToolDockShowDevice(form);
              if (HasFatalFailure()) return;
              const TDockParts parts = ToolDockParts(form);
              ASSERT_NE(parts.bar, nullptr);
              EXPECT_EQ(parts.dock->height(), first);
              EXPECT_FALSE(form.DockSplitter()->IsMinimized());
              ToolDockClick(parts.bar);
              EXPECT_TRUE(form.DockSplitter()->IsMinimized());
              EXPECT_EQ(parts.dock->height(), 0);
              ToolDockClick(parts.bar);
              EXPECT_EQ(parts.dock->height(), first);
              ToolDockSave(form, "mixplan-tooldock-reopened");
            }),
            0);
}

// The editor frame over the dock at the default window size: the editor has at least half of
// the height, the dock its first height.
void ToolDockExpectEditorRoom(TMPMainForm& form, int dockHeight, const char* when) {
  const TDockParts parts = ToolDockParts(form);
  ASSERT_NE(parts.editor, nullptr);
  ASSERT_NE(parts.dock, nullptr);
  auto* host = form.findChild<QSplitter*>(QStringLiteral("DockHost"));
  ASSERT_NE(host, nullptr);
  EXPECT_GE(parts.editor->height() * 2, host->height()) << when;
  EXPECT_EQ(parts.dock->height(), dockHeight) << when;
}

TEST(MixplanToolDock, TheEditorTakesTheRoomAtStartAndAfterANewProject) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    EXPECT_EQ(form.size(), QSize(1100, 750)) << "the default size";
    const TDockParts parts = ToolDockParts(form);
    ASSERT_NE(parts.bar, nullptr);
    const int first = form.DockSplitter()->RestoreSize();
    EXPECT_GT(first, 100);
    ToolDockExpectEditorRoom(form, first, "at start, on the new project's page");
    ToolDockSave(form, "mixplan-tooldock-start");

    ToolDockShowDevice(form);
    if (HasFatalFailure()) return;
    ToolDockExpectEditorRoom(form, first, "on a device's frame");
    ToolDockClick(parts.bar);
    EXPECT_EQ(parts.dock->height(), 0);
    ToolDockClick(parts.bar);
    ToolDockExpectEditorRoom(form, first, "after a collapse and an expand");

    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    ToolDockExpectEditorRoom(form, first, "after New Project");
    ToolDockSave(form, "mixplan-tooldock-newproject");
  });
  EXPECT_EQ(exitCode, 0);
}

// A dock height kept at exit comes back while it leaves the editor half the height; a larger one
// (such as the height a dock at the right of the window kept under the same name) leaves the dock
// at its first height. The bar restores the height the dock opened with.
TEST(MixplanToolDock, AKeptDockHeightComesBackOnlyWhenTheEditorKeepsHalfTheHeight) {
  struct TCase {
    int fromBottom;  // the kept dock height: the host's height less this, or this itself
    bool large;
  };
  for (const TCase& kept : {TCase{170, false}, TCase{150, true}}) {
    SCOPED_TRACE(kept.large ? "large" : "small");
    QrbTest::ProgramFolders folders;
    QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
    QrbTest::ScriptedDialogs dialogs;
    int first = 0, stored = 0;
    ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
                ToolDockShowDevice(form);
                if (HasFatalFailure()) return;
                first = form.DockSplitter()->RestoreSize();
                auto* host = form.findChild<QSplitter*>(QStringLiteral("DockHost"));
                ASSERT_NE(host, nullptr);
                const QList<int> sizes = host->sizes();
                ASSERT_EQ(sizes.size(), 2);
                const int total = sizes[0] + sizes[1];
                stored = kept.large ? total - kept.fromBottom : kept.fromBottom;
                host->setSizes({total - stored, stored});
                QrbTest::Pump();
                // The editor's least height may leave the dock a little lower.
                stored = ToolDockParts(form).dock->height();
                EXPECT_EQ(stored * 2 > total, kept.large);
              }),
              0);
    ASSERT_GT(first, 100);
    ASSERT_NE(stored, first);
    ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
                ToolDockShowDevice(form);
                if (HasFatalFailure()) return;
                const int expected = kept.large ? first : stored;
                ToolDockExpectEditorRoom(form, expected, "after the restart");
                const TDockParts parts = ToolDockParts(form);
                ToolDockClick(parts.bar);
                EXPECT_EQ(parts.dock->height(), 0);
                ToolDockClick(parts.bar);
                EXPECT_EQ(parts.dock->height(), expected) << "the bar brings back the opening height";
              }),
              0);
  }
}

}  // namespace
