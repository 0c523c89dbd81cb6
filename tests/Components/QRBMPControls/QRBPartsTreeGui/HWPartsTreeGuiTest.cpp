// The hardware parts tree in a string tree on offscreen Qt with the sample database: the hidden
// unit painter renders one thumbnail per part on the 100 ms timer, the part rows grow to the
// thumbnail height and show it, the two-line rows read name and description, and the grabbed
// tree is saved for a look.
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "QRBData/QrbClassBroker.h"
#include "support/SampleDatabaseScope.h"

using namespace Qrbobjedit;

namespace {

Bo_ns::IQRBClass* HWPTGuiCreatePartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new Mp_ctrls::TCtrlHWPartData(parent);
}

struct HWPartsTreeGuiTest : ::testing::Test {
  void SetUp() override {
    Mp_ctrls::RegisterMpCtrlsClasses();
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
      broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &HWPTGuiCreatePartData, "Mp_ctrls::TCtrlHWPartData");
    InstallHWPartsTreeGui();
    RegisterTreeVisualizer();
    link = std::make_unique<THWInfoDBLinkBO>(nullptr, sample.db.Get());
    view.resize(320, 760);
    view.setIconSize(QSize(kHWPartsThumbWidth, kHWPartsThumbHeight));
    view.show();
    TCtrlHWPartsTreeInit init(nullptr, L"UnitTreeRoot");
    tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &init);
    ASSERT_TRUE(tree->SetVisualControl(static_cast<QWidget*>(&view), false));
    thumbnails = dynamic_cast<THWPartThumbnails*>(tree->GetThumbnails());
    ASSERT_NE(thumbnails, nullptr);
    auto* visualizer = dynamic_cast<TVSTVisualizer*>(tree->GetVisualizer());
    ASSERT_NE(visualizer, nullptr);
    THWPartThumbnails* images = thumbnails;
    visualizer->SetImageList([images](std::int32_t index) { return images->GetIcon(index); });
    tree->Initialize();
    tree->SetEditMode(cmEdit);
    tree->SetShowAll(true);
    tree->SetContext(link.get(), true, nullptr);
    view.FullExpand();
    QApplication::processEvents();
  }
  void TearDown() override {
    tree->SetEditMode(cmOff);
    tree->SetVisualControl(nullptr, false);
    tree.reset();
    TCtrlHWPartsTree::SetThumbnailsFactory(nullptr);
    TCtrlHWPartsTree::SetTimerFactory(nullptr);
  }
  // The row of the part's node, found by its text.
  QRect RowOf(const QString& text) {
    const QModelIndexList found =
        view.model()->match(view.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive | Qt::MatchExactly);
    return found.isEmpty() ? QRect() : view.visualRect(found.front());
  }

  QrbTest::SampleDatabaseScope sample;
  std::unique_ptr<THWInfoDBLinkBO> link;
  VTControls::TVTFilterableStringTree view;
  std::unique_ptr<TCtrlHWPartsTree> tree;
  THWPartThumbnails* thumbnails = nullptr;
};

TEST_F(HWPartsTreeGuiTest, ThumbnailsRenderOnePerTickAndTheRowsShowThem) {
  ASSERT_TRUE(RowOf(QStringLiteral("ORX Fader-4")).isValid());
  // The rows asked for their images: every part waits, the timer runs.
  EXPECT_EQ(tree->GetPartsData().PendingParts.size(), 5u);
  EXPECT_TRUE(tree->GetThumbTimer()->IsEnabled());
  EXPECT_EQ(tree->GetThumbTimer()->GetInterval(), 100u);
  QTest::qWait(150);
  EXPECT_LE(thumbnails->GetImageCount(), 2) << "one part per tick";
  EXPECT_TRUE(QTest::qWaitFor([&] { return tree->GetPartsData().PendingParts.empty(); }, 3000));
  QTest::qWait(250);
  EXPECT_FALSE(tree->GetThumbTimer()->IsEnabled());
  EXPECT_EQ(thumbnails->GetImageCount(), 5) << "each part once";
  EXPECT_EQ(tree->GetPartsData().ImageIndexByPart.size(), 5u);
  // A rendered thumbnail is the part's drawing on the transparent background.
  const QImage fader = thumbnails->GetPixmap(tree->GetPartImageIndex(2101)).toImage();
  ASSERT_EQ(fader.size(), QSize(kHWPartsThumbWidth, kHWPartsThumbHeight));
  int drawn = 0;
  for (int y = 0; y < fader.height(); ++y)
    for (int x = 0; x < fader.width(); ++x) drawn += qAlpha(fader.pixel(x, y)) != 0 ? 1 : 0;
  EXPECT_GT(drawn, 100);
  EXPECT_LT(drawn, fader.width() * fader.height());
  // A repaint and a refill render nothing again.
  tree->UpdateObjectsList();
  view.FullExpand();
  QTest::qWait(250);
  EXPECT_EQ(thumbnails->GetImageCount(), 5);

  // The rows took the thumbnail's height without a new layout of the whole tree.
  QApplication::processEvents();
  EXPECT_EQ(RowOf(QStringLiteral("ORX Fader-4")).height(), kHWPartsThumbHeight);
  EXPECT_EQ(RowOf(QStringLiteral("Fader modules")).height(), kHWPartsRowHeight);
  const QImage picture = view.grab().toImage();
  EXPECT_TRUE(picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/hw-parts-tree-thumbnails.png")));
  // The thumbnail stands at the row's left, not in the tree's base colour everywhere.
  const QRect row = RowOf(QStringLiteral("ORX Fader-4"));
  int coloured = 0;
  for (int y = row.top(); y < row.bottom(); ++y)
    for (int x = row.left(); x < row.left() + kHWPartsThumbWidth && x < picture.width(); ++x)
      coloured += picture.pixelColor(x, y) != view.palette().color(QPalette::Base) ? 1 : 0;
  EXPECT_GT(coloured, 100);
}

}  // namespace
