/*
 * Keeps a process-wide list of creator functions and asks them in order of registration, so the
 * first one to answer a visualizer wins. Neither registration nor lookup takes a lock, so calls
 * must not overlap across threads.
 */
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"

#include <algorithm>
#include <vector>

namespace Qrbobjedit {

namespace {

// A function-local static exists from the first call on, so a creator can register even while
// other globals are still being initialized.
std::vector<TVisualizerCreator>& VisualizerCreators() {
  static std::vector<TVisualizerCreator> creators;
  return creators;
}

}  // namespace

void RegisterVisualizerCreator(TVisualizerCreator creator) {
  auto& creators = VisualizerCreators();
  if (creator && std::find(creators.begin(), creators.end(), creator) == creators.end())
    creators.push_back(creator);
}

void UnregisterVisualizerCreator(TVisualizerCreator creator) {
  auto& creators = VisualizerCreators();
  creators.erase(std::remove(creators.begin(), creators.end(), creator), creators.end());
}

IVisualizer* CreateVisualizer(TQRBEditControllerBase* controller, void* control) {
  if (!control) return nullptr;
  for (TVisualizerCreator creator : VisualizerCreators())
    if (IVisualizer* visualizer = creator(controller, control)) return visualizer;
  return nullptr;
}

}  // namespace Qrbobjedit
