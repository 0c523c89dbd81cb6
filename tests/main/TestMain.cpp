// The main of every test program: like every entry point of the system it fixes the main
// thread first, so that no worker a test starts can be taken for it. What the tests write of
// settings, data and state stays in the program's own temporary folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/Dispatcher.h"
#include "support/ProgramFolders.h"

int main(int argc, char** argv) {
  const QrbTest::TestProgramFolders folders;
  Platform::Dispatcher::Instance().SetMainThread();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
