#pragma once
// The data side of the application as the program starts it: the hardware database's sources
// switched on in the main window's order before start-up (so the built-in sample database is
// active), settings and database files in a scratch folder, a new project in the project
// manager. The test program must link the built-in database image (QRBHWDBImage).
//   QrbTest::RunningApp app;
//   Mpd_ns::IBaseDevice* device = app.AddNetDevice();
#include <gtest/gtest.h>

#include <cstdlib>

#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/ServiceHWDBIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ScratchFolder.h"

namespace QrbTest {

class RunningApp {
 public:
  RunningApp() {
    setenv("QRB_CONFIG_DIR", scratch_.Path().c_str(), 1);
    Hwinfo_ns::SetHWDBDataFolder(scratch_.Path());
    app_ = new Mpd_ns::TMPAppBase;
    auto* hwdb = dynamic_cast<Qrbsvc_hwdb::IQRBServiceHWDB*>(
        app_->GetService(Mpd_ns::SID_QRBHWDB, false));
    EXPECT_NE(hwdb, nullptr);
    if (hwdb)
      for (int member : {3, 1, 2}) hwdb->SetSource(member, true);
    started_ = app_->StartUp();
    EXPECT_TRUE(started_);
    EXPECT_TRUE(Manager() && Manager()->NewProject(0));
  }
  ~RunningApp() {
    if (started_) app_->Shutdown();
    delete app_;
    Hwinfo_ns::SetHWDBDataFolder({});
    unsetenv("QRB_CONFIG_DIR");
    // Start-up answers every later message box automatically; a fresh process asks.
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  }
  RunningApp(const RunningApp&) = delete;
  RunningApp& operator=(const RunningApp&) = delete;

  Mpd_ns::TMPAppBase& App() { return *app_; }
  Mpd_ns::TMPProjectManager* Manager() { return app_->GetProjManager(); }
  Mpd_ns::IMPProject* Project() { return Manager() ? Manager()->GetActiveProject() : nullptr; }
  Bo_ns::TUndoManager* Undo() { return Project() ? Project()->GetUndoManager() : nullptr; }
  const ScratchFolder& Scratch() const { return scratch_; }

  // A network device added through the project manager as one undoable edit.
  Mpd_ns::IBaseDevice* AddNetDevice() {
    Bo_ns::TUndoManager* undo = Undo();
    if (!undo) return nullptr;
    undo->BeginEdit();
    Mpd_ns::IBaseDevice* device = Manager()->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    undo->EndEdit(L"Add device");
    return device;
  }

 private:
  ScratchFolder scratch_;
  Mpd_ns::TMPAppBase* app_ = nullptr;
  bool started_ = false;
};

}  // namespace QrbTest
