#pragma once
// The key-function catalogue: the process-wide index of the key functions and key-function
// groups that the hardware database defines, as a tree under the root relation "KFTreeRoot",
// with the module and mode filters that decide on which carriers a function may be used.
// It holds no project data, is built on the first query (or by LoadKeyFunctions) and is used
// on the main thread only; ClearKeyFunctions empties it so that it is read again after the
// database changed.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"

namespace Mpd_ns {
class IKeyCarrier;
class IMPIDProvider;
}  // namespace Mpd_ns

namespace Keyfunctions_ns {

// Kinds of a node.
constexpr std::int32_t KF_KIND_NONE = -1;
constexpr std::int32_t KF_KIND_GROUP = 1;
constexpr std::int32_t KF_KIND_FUNCTION = 2;
// ID types of the two item definitions the tree is made of.
constexpr std::int32_t KF_IDTYPE_FUNCTION = 85;
constexpr std::int32_t KF_IDTYPE_GROUP = 86;
// The value of a list entry whose name does not resolve.
constexpr std::int32_t KF_UNRESOLVED = 0x7FFFFFFA;

// Codes of the change callback.
constexpr std::int32_t KF_CHANGE_LOADING = 1;
constexpr std::int32_t KF_CHANGE_LOADED = 2;
constexpr std::int32_t KF_CHANGE_CLEARING = 4;
constexpr std::int32_t KF_CHANGE_CLEARED = 5;
constexpr std::int32_t KF_CHANGE_ATTACHED = 6;
constexpr std::int32_t KF_CHANGE_DETACHED = 7;

using TKFChangeCallback = void (*)(void* object, std::int32_t code);

// One key function.
struct TKFInfo {
  std::uint16_t FunctionID = 0;
  // The display text, the database's language string for the name.
  std::wstring Text;
  // "KEYFUNCTION", a dot and the function's name.
  std::wstring Name;
  // The indexes of the nodes at which the function occurs.
  std::set<std::int32_t> Nodes;
  std::uint8_t Ungrouped = 0;
  // The definition's "Flags" (bit 0: offered only on a key that already holds the function).
  std::uint32_t Flags = 0;
};

// One group; group 0 is the root group "KFTreeRoot".
struct TKFGroupInfo {
  // "KEYFUNCTIONGROUP", a dot and the group's name.
  std::wstring Name;
  std::wstring Text;
  // The group's "Functions" list resolved: caption = entry name, value = item ID
  // (KF_UNRESOLVED when the name does not resolve).
  Bo_ns::TObjectsList Functions;
};

// One node of the tree; as an edit object its text is its entry's text, which cannot be set.
class TKFStructInfo : public Bo_ns::TQRBEditObject {
 public:
  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  std::int32_t Kind = KF_KIND_NONE;
  // The item definition of the entry, null when there is none. Its item, with the class's
  // properties, is made on the first call of AsMPO or AsItemIDProviding.
  Mpd_ns::IMPIDProvider* Definition = nullptr;
  // Position of the entry in the function table (kind 2) or the group table (kind 1).
  std::int32_t Index = -1;
  // Index of the parent node; -1 for a top-level node.
  std::int32_t Parent = -1;
  std::int32_t OwnIndex = -1;
  std::vector<std::int32_t> Children;
  // Indexes into the pools of mode sets and module sets; -1 = no filter.
  std::int32_t ModeFilter = -1;
  std::int32_t ModulesAllowed = -1;
  std::int32_t ModulesDenied = -1;
};

// The subtree of one top-level group: its nodes lie above RootIndex, up to LastIndex.
struct TKFRootInfo {
  std::int32_t LastIndex = -1;
  std::int32_t RootIndex = -1;
};

// The record of one build.
struct TKFLoadInfo {
  std::int32_t Depth = -1;
  // Group names (upper-cased) already expanded in the current top-level subtree.
  std::set<std::wstring> Visited;
  std::wstring Diagnostics;
};

using TKFInfos = std::deque<TKFInfo>;
using TKFStructInfos = std::deque<TKFStructInfo>;
using TKFGroupInfos = std::deque<TKFGroupInfo>;
using TKFIdInfoIndexMap = std::map<std::uint16_t, std::int32_t>;
// Keyed by the upper-cased name: the database's names do not depend on case, and the root
// relation's terms arrive upper-cased.
using TKFGroupNameInfoIndexMap = std::map<std::wstring, std::int32_t>;
using TKFSIdxRootInfo = std::map<std::int32_t, TKFRootInfo>;

// Builds the catalogue unless it is loaded (with force, clears it first); the loaded flag.
// Without a hardware database nothing is built.
bool LoadKeyFunctions(bool force = false);
// Empties every table when the catalogue is loaded.
void ClearKeyFunctions();

// The node, or the invalid node outside the node table; never null.
TKFStructInfo* GetNode(std::int32_t index);
// The text of a function (kind 2) or group (kind 1) by table index, or a fixed text.
std::wstring GetInfoText(std::int32_t kind, std::int32_t index);
// By index: the entry at that position; else the entry with that function ID; the invalid
// entry when there is none; never null.
TKFInfo* GetInfo(std::uint32_t value, bool byIndex);

// The text of a static value of the function's definition ("DEFAULTLABEL", "RawString"); empty
// when the function or the value is unknown.
std::wstring GetDefinitionText(std::uint32_t functionID, const wchar_t* name);

bool NodeAllowsMode(std::int32_t mode, const TKFStructInfo* node);
bool NodeAllowsModule(std::uint32_t panelType, const TKFStructInfo* node);
// The answer of the function's first valid node.
bool InfoAllowsMode(std::int32_t mode, const TKFInfo* info);
bool InfoAllowsModule(std::uint32_t panelType, const TKFInfo* info);
// The node test for the node and each of its ancestors; false for a negative index.
bool NodeChainAllowsMode(std::int32_t mode, std::int32_t node);
bool NodeChainAllowsModule(std::uint32_t panelType, std::int32_t node);
// The first top-level node that allows both; false when none does.
bool FindTopLevelNode(std::int32_t mode, std::uint32_t panelType, std::int32_t& node);

// The function's text; with the group flag and a carrier, prefixed with the text of the group
// in which the function first fits the carrier and "->".
std::wstring GetFunctionText(std::uint32_t functionID, bool group, Mpd_ns::IKeyCarrier* carrier);
// The one mode of the top-level group of a function that occurs at one node only, else 0.
std::int32_t GetSingleMode(std::uint32_t functionID);
// The function's first node inside the top-level node's subtree, or -1.
std::int32_t FindNodeInTree(std::int32_t topLevelNode, std::uint32_t functionID);

// Whether the name of a group that holds the function contains the text (both upper-cased).
bool IsInGroupNamed(const TKFInfo* info, const std::wstring& text);
bool IsTalkbackFunction(const TKFInfo* info);
bool IsResourceFunction(const TKFInfo* info);

// Installs the change callback (null for none); false when the pair is the current one.
bool SetChangeCallback(TKFChangeCallback callback, void* object);

}  // namespace Keyfunctions_ns
