/*
 * Drives the application object through start-up, project creation and shutdown, and checks what
 * it exposes at each stage. Class registrations and the formatter's interactive state are shared
 * by the whole process, so a test must leave both as it found them. The two helper structs handle
 * the settings folder and the interactive flag through their destructors, while the class
 * registrations go away with the explicit Shutdown call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ScratchFolder.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Settings of the test's own, so that the machine's developer mode does not leak in.
struct TSettingsFolder {
  // The folder member exists before this body runs and is destroyed after the destructor body, so
  // the variable is set only while the folder exists. The last argument, 1, replaces a value
  // already in the environment.
  TSettingsFolder() { setenv("QRB_CONFIG_DIR", folder.Path().c_str(), 1); }
  ~TSettingsFolder() { unsetenv("QRB_CONFIG_DIR"); }
  QrbTest::ScratchFolder folder;
};

// The application's start-up answers every later message box of the process automatically;
// the tests give the formatter back the interactive state a fresh process has.
struct TInteractiveAgain {
  ~TInteractiveAgain() { Qrbinfo_ns::InfoFormatter().SetInteractive(true); }
};

TEST(DataApplication, StartUpRegistersTheClassesAndCreatesTheProjectManager) {
  TSettingsFolder settings;
  TInteractiveAgain interactive;
  // The second pass uses a new application object in the same process, so it fails if Shutdown
  // leaves something behind that blocks another start.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    TMPAppBase app;
    EXPECT_EQ(app.GetKinds(), 0x0E);
    EXPECT_EQ(app.GetProjManager(), nullptr);
    EXPECT_EQ(app.GetActiveProject(), nullptr);
    EXPECT_EQ(app.GetUndoManager(), nullptr);
    ASSERT_TRUE(app.StartUp());
    EXPECT_TRUE(IsMPTypesRegistered());
    ASSERT_NE(FindQRBClassBroker(), nullptr);
    EXPECT_TRUE(FindQRBClassBroker()->IsRegistered(&CLSID_TMPProject));
    // Lower case here, upper case in the class factory tests: both spellings must find the type.
    EXPECT_NE(FindQRBClassBroker()->FindTypeDef(L"mp5_logicid"), nullptr);
    ASSERT_NE(app.GetProjManager(), nullptr);
    EXPECT_EQ(app.AsMPBase(), &app);
    EXPECT_EQ(app.GetConfigObject(), nullptr);
    EXPECT_NE(app.GetService(SID_QRBMPData, false), nullptr);
    app.Shutdown();
    EXPECT_FALSE(IsMPTypesRegistered());
  }
}

TEST(DataApplication, UIDRequestResolvesInTheActiveProjectOnly) {
  TSettingsFolder settings;
  TInteractiveAgain interactive;
  TMPAppBase app;
  ASSERT_TRUE(app.StartUp());
  TUID uid;
  TUIDRequest request;
  // The request holds the address of uid, and the message the address of the request. Filling uid
  // later therefore changes what is asked without building a new message.
  request.uid = &uid;
  Qrbapp::WindowMessage message{QRB_MSG_UID_REQUEST, reinterpret_cast<Platform::WParam>(&request),
                                0, 0};
  // No project yet: the request stays unanswered.
  EXPECT_FALSE(app.DoHandleMsg(message));
  EXPECT_EQ(request.result, nullptr);
  ASSERT_TRUE(app.GetProjManager()->NewProject(0));
  ASSERT_NE(app.GetActiveProject(), nullptr);
  {
    auto* child = dynamic_cast<TBlockObject*>(app.GetActiveProject()->GetLocationNames());
    ASSERT_NE(child, nullptr);
    child->GetUIDAsTUID(&uid);
    EXPECT_TRUE(app.DoHandleMsg(message));
    // The cast selects the IBlockObject part of the child, so the comparison is made on that
    // interface's address.
    EXPECT_EQ(request.result, static_cast<IBlockObject*>(child));
    EXPECT_NE(app.GetUndoManager(), nullptr);
    EXPECT_NE(app.GetItemRegister(), nullptr);
  }
  app.Shutdown();
}

}  // namespace
