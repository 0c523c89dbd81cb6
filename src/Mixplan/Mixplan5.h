#pragma once
// The program's entry: names the main thread, registers the message tables, creates the main
// window, lets it start the application, runs the message loop and takes everything down.
// main only calls it, so that tests start the whole program in-process.
#include <functional>

namespace Mixplan {

class TMPMainForm;

struct TMixplanHooks {
  // After the GUI services are installed and before the main window starts the application.
  std::function<void()> beforeStart;
  // Once the message loop runs, with the started main window.
  std::function<void(TMPMainForm&)> inLoop;
  // Whether the splash screen stands over the start; painting it starts the painter's threads.
  bool showSplash = true;
};

// The host of the online catalogue, named in the download failure text.
inline constexpr const wchar_t* kDownloadDomain = L"catalogue.qrb-mixplan.invalid";

// Returns the exit code, 0 also after an exception ended the loop.
int wWinMain(int argc, char** argv, const TMixplanHooks& hooks = {});

}  // namespace Mixplan
