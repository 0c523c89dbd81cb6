// Starts the data side of the application the way the program does (the hardware database's
// sources switched on before start-up), optionally makes a project with a network device and a
// cabled unit, saves it in the working folder and opens it again, shuts the application down and
// exits: what the process prints at exit is the test's finding.
//   qrb_app_lifetime [-project] [-static | -global | -heap | -leak]
// -static keeps the application object until the process's static objects go (-global: one
// made before main), -heap deletes it before main returns, -leak never deletes it; without
// any of them it lives on main's stack.
#include <cstdio>
#include <cstring>
#include <optional>

#include "HWDB/XMLParser/Store/ServiceHWDBIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

std::optional<Mpd_ns::TMPAppBase> globalApp;

bool HasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

int Run(Mpd_ns::TMPAppBase& app, bool project) {
  auto* hwdb =
      dynamic_cast<Qrbsvc_hwdb::IQRBServiceHWDB*>(app.GetService(Mpd_ns::SID_QRBHWDB, false));
  if (!hwdb) return 3;
  for (int member : {3, 1, 2}) hwdb->SetSource(member, true);
  if (!app.StartUp()) return 4;
  if (project) {
    Mpd_ns::TMPProjectManager* manager = app.GetProjManager();
    if (!manager || !manager->NewProject(0)) return 5;
    Mpd_ns::IBaseDevice* device = manager->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    if (!device || !device->GetIOUnit(1)) return 6;
    // A unit cabled to the core, the project saved in both formats and opened again.
    Mpd_ns::IIOUnit* unit = device->InsertIOUnit(1101, 0, 0, 0, 0, 0, 0);
    if (!unit) return 7;
    device->ConnectPartToInterface(unit, device->GetIOUnit(1), 5, false);
    if (!manager->SaveProject(L"lifetime.qx9", true, true)) return 8;
    if (!manager->SaveProjectJSON(L"lifetime.json", true, true)) return 9;
    if (!manager->BeginOpenProject(L"lifetime.qx9", Bo_ns::TBlockFilterProgress{})) return 10;
    manager->FinishOpenProject(0);
  }
  app.Shutdown();
  std::puts("shut down");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool project = HasArgument(argc, argv, "-project");
  if (HasArgument(argc, argv, "-static")) {
    static Mpd_ns::TMPAppBase app;
    return Run(app, project);
  }
  if (HasArgument(argc, argv, "-global")) return Run(globalApp.emplace(), project);
  if (HasArgument(argc, argv, "-leak")) return Run(*new Mpd_ns::TMPAppBase, project);
  if (HasArgument(argc, argv, "-heap")) {
    auto* app = new Mpd_ns::TMPAppBase;
    const int result = Run(*app, project);
    delete app;
    return result;
  }
  Mpd_ns::TMPAppBase app;
  return Run(app, project);
}
