// The picture tests draw with Qt's painter and fonts, which want one QGuiApplication.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "HWDBGui/QtPictureCodec.h"

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "hwdbgui_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    Hwinfo_gui::InstallQtPictureCodec();
  }
  void TearDown() override {
    Hwinfo_ns::SetHWPictureCodec(nullptr);
    app_.reset();
  }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace
