// The key preview on the real classes: a key of the sample's fader module shown on the cap of
// its hardware key type with its label, the label followed, nothing selected, and the
// registry's row.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <set>
#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "EditorBench.h"
#include "Mixplan/QRBEditKeyPreview.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/SampleNetDevice.h"

namespace key_editors_test {

// A key of the mixer's default unit of the sample's Fader-4 module.
struct TSampleKey {
  TSampleKey() {
    device = scope.AddSampleDevice(L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (!fader) return;
    fader->SetMixer(0);
    auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    key = shared ? dynamic_cast<Mpd_ns::TKey*>(shared->GetOrInsertKey(1, false)) : nullptr;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TKey* key = nullptr;
};

// Whether the control draws anything but its background.
bool Drawn(QWidget& control) {
  const QImage picture = control.grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  return colours.size() > 3;
}

TEST(MixplanKeyEditors, TheRegistryMakesTheKeyPreviewByItsAlias) {
  QrbTest::RegisterAllEditors();
  QWidget surface;
  QrbTest::TListController controller;
  std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
      Qrbobjedit::CreateEditor(L"KeyPreview", nullptr, &surface, &controller, L"Label"));
  ASSERT_NE(dynamic_cast<Qrbobjedit::TQRBEdit_KeyPreview*>(editor.get()), nullptr);
  const Qrbobjedit::TFactoryInfo* info = Qrbobjedit::GetEditorFactoryInfo(Qrbobjedit::EDID_KeyPreview);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->typeName, L"ED_KeyPreview");
}

// The preview shows the key on its type's cap with its label, follows a new label, and
// without a key shows "NO Key provided!" on the default cap, in two lines.
TEST(MixplanKeyEditors, ThePreviewShowsTheKeysCapAndLabelOrNoKey) {
  TSampleKey sample;
  ASSERT_NE(sample.key, nullptr);
  ASSERT_GE(sample.key->SetPropertyText(L"Label", L"PFL\\1"), 0);
  QrbTest::TOneEditorBench bench(L"KeyPreview", L"", {sample.key}, L"Label");
  auto* preview = bench.As<Qrbobjedit::TQRBEdit_KeyPreview>();
  ASSERT_NE(preview, nullptr);
  Unitpainter_ns::TQRBKeyDrawCtrl* control = preview->GetKeyDrawCtrl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->width(), 84);
  EXPECT_EQ(control->GetText(), L"PFL\\1");
  EXPECT_EQ(control->GetKeyType(), sample.key->GetKeyType());
  EXPECT_EQ(control->GetKeyTypeSource(), Mpd_ns::GetModelHWInfoDB());
  Unitpainter_ns::TKeyDrawInfo cap;
  ASSERT_TRUE(Unitpainter_ns::ReadKeyTypeGeometry(sample.key->GetKeyType(), Mpd_ns::GetModelHWInfoDB(), cap));
  EXPECT_EQ(control->GetDrawInfo().PKWidth, cap.PKWidth);
  EXPECT_EQ(control->GetDrawInfo().PKInnerHeight, cap.PKInnerHeight);
  EXPECT_TRUE(Drawn(*control));

  ASSERT_GE(sample.key->SetPropertyText(L"Label", L"ON AIR"), 0);
  preview->Update();
  EXPECT_EQ(control->GetText(), L"ON AIR");

  // Emptied, the control forgets the key type.
  preview->DoUpdateEmpty();
  EXPECT_EQ(control->GetKeyType(), 0u);
  EXPECT_EQ(control->GetKeyTypeSource(), nullptr);
  EXPECT_EQ(control->GetDrawInfo().PKWidth, Unitpainter_ns::TKeyDrawInfo().PKWidth);

  QrbTest::TOnePropertyObject other(7, L"Label", &Bo_ns::ttypString127);
  QrbTest::TOneEditorBench noKey(L"KeyPreview", L"", {&other}, L"Label");
  Unitpainter_ns::TQRBKeyDrawCtrl* empty =
      noKey.As<Qrbobjedit::TQRBEdit_KeyPreview>()->GetKeyDrawCtrl();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetText(), L"NO Key\\provided!") << "the words in the lines that fit the cap";
  EXPECT_EQ(empty->GetKeyType(), 0u);
  EXPECT_TRUE(Drawn(*empty));
}

}  // namespace key_editors_test
