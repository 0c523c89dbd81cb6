// One QApplication for the whole run of a widget test program, on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

namespace QrbTest {

// The offscreen platform cannot raise windows and says so for every box; other messages pass.
inline QtMessageHandler& PreviousQtMessageHandler() {
  static QtMessageHandler previous = nullptr;
  return previous;
}

inline void QuietOffscreenHandler(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support raise()"))) return;
  if (QtMessageHandler previous = PreviousQtMessageHandler()) previous(type, context, message);
}

class TQtApplicationEnvironment : public ::testing::Environment {
 public:
  explicit TQtApplicationEnvironment(std::string programName) : name_(std::move(programName)) {}
  void SetUp() override {
    argv_[0] = name_.data();
    // A program that made its own application object keeps it: Qt allows only one.
    if (QApplication::instance()) return;
    PreviousQtMessageHandler() = qInstallMessageHandler(QuietOffscreenHandler);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::string name_;
  // QApplication keeps references to both for its whole life.
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app_;
};

}  // namespace QrbTest
