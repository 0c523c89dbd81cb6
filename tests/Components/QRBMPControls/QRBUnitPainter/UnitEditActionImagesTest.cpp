// The unit edit controller's action images: six 20 x 20 images from the painter's resources.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitEditActionImages.h"

namespace {

// Collects the icons that LoadUECActionImages hands over, so the test can render each at 20 x 20
// and look at its pixels. AddImage takes an untyped pointer and reads it as a QIcon without a
// check, keeps a copy and returns its index, 0 for the first.
struct TUecImageList : Qrbobjedit::IECImageList {
  std::int32_t AddImage(const void* image) override {
    icons.push_back(*static_cast<const QIcon*>(image));
    return static_cast<std::int32_t>(icons.size()) - 1;
  }
  std::int32_t GetImageCount() override { return static_cast<std::int32_t>(icons.size()); }
  std::vector<QIcon> icons;
};

TEST(UnitEditActionImages, SixDrawnImagesJoinTheActionList) {
  Qrbobjedit::TQRBECActionList actions;
  TUecImageList images;
  // A null image list must give 0; the same action list is then loaded again with a real one.
  EXPECT_EQ(Unitpainter_ns::LoadUECActionImages(actions, nullptr), 0);
  ASSERT_EQ(Unitpainter_ns::LoadUECActionImages(actions, &images), 6);
  EXPECT_EQ(actions.GetImages(), &images);
  std::vector<QImage> drawn;
  for (const QIcon& icon : images.icons) {
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(20, 20).toImage();
    EXPECT_EQ(image.size(), QSize(20, 20));
    // Counts the pixels with some alpha among 400, so an icon that is not null but blank fails.
    int opaque = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 10);
    drawn.push_back(image);
  }
  for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << i;
}

}  // namespace
