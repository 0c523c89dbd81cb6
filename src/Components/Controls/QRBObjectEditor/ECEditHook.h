#pragma once
// The process-wide edit hook of the editor: told, on the main thread, of every action of any
// controller that records an undo step or deletes (state eatActionEnter before anything is saved
// or changed, eatActionDone when the step has ended), and of the main window's undo (controller
// null, action kEditHookUndo). Enter and done always come in pairs; nested edits nest them.
#include <cstdint>
#include <functional>

namespace Qrbobjedit {

class TQRBEditControllerBase;

using TEditHook =
    std::function<void(TQRBEditControllerBase* controller, std::uint32_t actionID, std::uint32_t state)>;

inline constexpr std::uint32_t kEditHookUndo = 0xFFFFFFFFu;

// Returns the hook's id for RemoveEditHook; 0 for an empty hook.
std::uint32_t AddEditHook(TEditHook hook);
void RemoveEditHook(std::uint32_t id);
// Tells every hook; a hook removed by an earlier one is not told.
void NotifyEditHooks(TQRBEditControllerBase* controller, std::uint32_t actionID, std::uint32_t state);

}  // namespace Qrbobjedit
