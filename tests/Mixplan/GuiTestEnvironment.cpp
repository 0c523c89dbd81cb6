// Every GUI test needs one QApplication for the whole program run.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// The offscreen platform cannot raise windows and says so for every box; other messages pass.
QtMessageHandler previousHandler = nullptr;
void QuietOffscreenHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support raise()"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "mixplan_tests";
    static char* argv[] = {name, nullptr};
    previousHandler = qInstallMessageHandler(QuietOffscreenHandler);
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
