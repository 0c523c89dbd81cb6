#pragma once
// The small types every edit controller and its users share: the 256-bit sets of option
// numbers and action ids, the edit modes, options, state bits and update reasons, and the
// window messages of a controller's own window.
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <set>

namespace Qrbobjedit {

// A set of small numbers (0 to 255): option numbers, action ids.
class TECNumberSet {
 public:
  TECNumberSet() = default;
  TECNumberSet(std::initializer_list<unsigned> numbers) {
    for (unsigned n : numbers) Include(n);
  }
  void Include(unsigned n) {
    if (n < 256) bits_.set(n);
  }
  void Exclude(unsigned n) {
    if (n < 256) bits_.reset(n);
  }
  bool Contains(unsigned n) const { return n < 256 && bits_.test(n); }
  bool IsEmpty() const { return bits_.none(); }
  std::size_t Count() const { return bits_.count(); }
  TECNumberSet& operator|=(const TECNumberSet& other) {
    bits_ |= other.bits_;
    return *this;
  }
  // The difference: the numbers of other leave this set.
  TECNumberSet& operator-=(const TECNumberSet& other) {
    bits_ &= ~other.bits_;
    return *this;
  }
  bool operator==(const TECNumberSet& other) const { return bits_ == other.bits_; }

 private:
  std::bitset<256> bits_;
};

using TECOptions = TECNumberSet;
using TECActionIDs = TECNumberSet;
// Flat indices or list indices, ascending.
using TECIndexSet = std::set<std::uint32_t>;

// Edit modes; 6 to 8 print as "INVALID".
enum TQRBECEditMode : std::uint8_t {
  cmEdit = 0,
  cmOff = 1,
  cmRestore = 2,
  cmHibernate = 3,
  cmSleep = 4,
  cmWakeUp = 5,
};
inline constexpr std::uint8_t kNoSavedEditMode = 255;
const wchar_t* GetEditModeName(std::uint8_t mode);
// Whether the mode is one of the sleeping modes (hibernate, sleep, wake up).
inline bool IsSleepingMode(std::uint8_t mode) {
  return mode == cmHibernate || mode == cmSleep || mode == cmWakeUp;
}

// Option numbers of the option set.
enum : unsigned {
  eco_SortAscending = 1,
  eco_SortDescending = 2,
  eco_AutoSelect = 3,
  eco_TreeList = 4,
  eco_OwnedObjects = 5,
  eco_VisualizerExtras = 6,
  eco_KeepContextInfo = 7,
  eco_TopLevel = 10,
  eco_NeverTopLevel = 11,
  eco_DragOverReason = 13,
  eco_AnnounceChanges = 14,
  eco_DropTarget = 15,
  eco_SelectPasted = 16,
  eco_NotifyActionStates = 17,
  eco_SelectedChildOnly = 100,
  eco_TreeSelectionPaint = 101,
};

// State bits of the controller.
enum : std::uint32_t {
  ecs_GUIUpdatePending = 0x1,
  ecs_SelectionChanged = 0x2,
  ecs_UpdateGUIBegin = 0x4,
  ecs_VisualizerCall = 0x8,
  ecs_SettingContext = 0x10,
  ecs_UpdatingObjectsList = 0x20,
  ecs_HibernatedByRequest = 0x40,
  ecs_OwnAutoSelect = 0x80,
  ecs_ClearingSelection = 0x100,
  ecs_RefillingGUI = 0x200,
  ecs_MoveLevels = 0x400,
  ecs_Deselecting = 0x800,
  ecs_ReleasingElement = 0x1000,
  ecs_ChangingMode = 0x2000,
  ecs_Hibernating = 0x4000,
  ecs_UnlockingGUI = 0x8000,
  ecs_SelectionFrozen = 0x10000,
};

// Update reasons, and the masks of them that the links use.
enum : std::uint32_t {
  surComplete = 0,
  surContext = 0x1,
  surSelection = 0x2,
  surGUIUpdate = 0x4,
  surContextFMS = 0x8,
  surExecActions = 0x10,
  surModeChangeFMM = 0x20,
  surBeginAction = 0x40,
  surStopedAction = 0x80,
  surDoneAction = 0x100,
  surDoDragOver = 0x200,
  surGUIUpdateBE = 0x400,
};
inline constexpr std::uint32_t kDefaultUpdateReasons = 7;
inline constexpr std::uint32_t kMasterUpdateReasons = 0x1E7;
inline constexpr std::uint32_t kContextMasterUpdateReasons = 0x16C;
inline constexpr std::uint32_t kNotTopLevelReasons = surContextFMS | surModeChangeFMM;
inline constexpr std::uint32_t kAllUpdateReasons = 0xFFFFFFFF;
// The name of an update reason, "<UNKNOWN UpdtReason>" for any other value.
const wchar_t* GetUpdateReasonName(std::uint32_t reason);
// The reasons that select the slaves told of an action state (0 to 7).
std::uint32_t GetActionStateReasons(std::uint32_t state);

// Action states while an action runs.
enum : std::uint32_t {
  eatInvalid = 0,
  eatActionBegin = 1,
  eatActionEnter = 2,
  eatActionSucceeded = 3,
  eatActionNotHandled = 4,
  eatActionFailed = 5,
  eatActionDone = 6,
  eatActionStopped = 7,
  // The state's own spelling, as listeners name it.
  eatActionSucceded = eatActionSucceeded,
};
// "eatActionBegin" ... "eatActionStopped"; null for a value outside 0..7.
const wchar_t* GetActionStateName(std::uint32_t state);
// The identity of an executed action of a controller kind outside the object editor.
std::uint32_t GetActionUID(std::uint32_t controllerTypeID, std::uint32_t actionID);

// Messages of a controller's own window (WM_USER + 200 to + 211) and the one a controller
// sends to the application window after its lists were rebuilt.
inline constexpr std::uint32_t QRB_WM_EC_NONE = 1224;
inline constexpr std::uint32_t QRB_WM_EC_HIBERNATION = 1231;
inline constexpr std::uint32_t QRB_WM_EC_VISUALIZER = 1232;
inline constexpr std::uint32_t QRB_WM_EC_DATA_CHANGED = 1233;
inline constexpr std::uint32_t QRB_WM_EC_ANNOUNCE_CHANGES = 1234;
inline constexpr std::uint32_t QRB_WM_EC_EXECUTE_ACTION = 1235;

}  // namespace Qrbobjedit
