#pragma once
// TQRBLogicTreeBuilder: the background task "AT_LOGICTREE" that builds the logic source tree of
// one TQRBLogicFrame. Its begin step copies the frame's tree settings; the executor thread lays
// out every node of a detached tree (devices, key carriers, mixers, categories, sources) and
// hides what the destination does not accept; the end step, on the main thread, hands the
// nodes to the frame's tree, selects the wanted source and updates the frame's panels. The
// worker never touches a widget, and reads only its copy of the settings and the project.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDTexts.h"

namespace Bo_ns {
class IBlockObject;
}
namespace Mpd_ns {
class IBaseDevice;
class IKeyCarrier;
class ILogicID;
class IMPObject;
class IMPProject;
class IVirtualMixer;
}  // namespace Mpd_ns
namespace Platform {
class Dispatcher;
}

namespace QRBLogicFrame {

struct TLogicTreeData;
struct TLSNode;

// What the builder asks of the frame that owns it, on the main thread: the frame's tree
// settings, the end of a drag that refers to the old nodes, and the steps of a build.
class ILogicTreeHost {
 public:
  virtual const TLogicTreeData& GetTreeData() const = 0;
  virtual void DoEndDrag() = 0;
  // A rebuild begins: the old nodes go.
  virtual void BeginBuild() = 0;
  // A rebuild ended: the new nodes, laid out and filtered.
  virtual void PublishTree(std::unique_ptr<TLSNode> root) = 0;
  // Every build's end, with the builder's copy of the settings.
  virtual void EndBuild(const TLogicTreeData& copy) = 0;
  virtual void CancelBuild() = 0;

 protected:
  ~ILogicTreeHost() = default;
};

// The shared empty logic ID of the model, or one of this library's without an application.
Mpd_ns::ILogicID* SharedEmptyLogicID();
// The number of the device; 0 for none.
std::uint32_t DeviceNumberOf(Mpd_ns::IBaseDevice* device);

// Flags of the tree settings.
inline constexpr std::uint32_t kLTFlagInitialised = 0x2;
inline constexpr std::uint32_t kLTFlagAllDevices = 0x8000;
inline constexpr std::uint32_t kLTFlagFlankPanel = 0x10000;
inline constexpr std::uint32_t kLTFlagShowAllPanel = 0x20000;

// The progress of a build, posted to the application's dispatch window.
inline constexpr std::uint32_t kMsgLogicTreeProgress = 1357;

// Node kinds: 0 to 31 sources, 129 to 172 categories.
inline constexpr std::uint8_t kLSKindDevice = 129;
inline constexpr std::uint8_t kLSKindUnitKeys = 130;
inline constexpr std::uint8_t kLSKindStatusLogics = 132;
inline constexpr std::uint8_t kLSKindGPIs = 133;
inline constexpr std::uint8_t kLSKindLogicPorts = 169;
inline constexpr std::uint8_t kLSKindMixer = 156;
inline constexpr std::uint8_t kLSKindMixerKeys = 157;
inline constexpr std::uint8_t kLSKindTFTKeys = 167;
inline constexpr std::uint8_t kLSKindGlobalResource = 170;
inline constexpr std::uint8_t kLSKindVirtualKeys = 171;
inline constexpr std::uint8_t kLSKindMixerVirtualKeys = 172;

struct TLSTableEntry {
  const wchar_t* text;
  std::uint8_t kind;
};
// The first three roots, the 24 device categories and the 9 mixer categories, in order.
extern const TLSTableEntry kLogicTableA[3];
extern const TLSTableEntry kLogicTableB[24];
extern const TLSTableEntry kLogicTableC[9];
// The system function numbers: 17 under "System Functions", then 11 under "Generic for TFT".
extern const std::uint8_t kSystemFunctionTable[28];
inline constexpr std::uint32_t kChannelOffFunction = 28;
inline constexpr std::uint32_t kMixerFunctionCount = 18;

// The frame's record of tree settings; the builder works on a copy of it.
struct TLogicTreeData {
  ILogicTreeHost* frame = nullptr;
  Mpd_ns::IMPProject* project = nullptr;
  std::uint32_t selectID = 0;
  Mpd_ns::ILogicID* destination = nullptr;
  bool hideUnlabeled = false;
  std::uint32_t progress = 0;
  std::uint32_t deviceID = 0;
  std::uint32_t flags = 0;
  bool rebuild = false;
};

// The data of one tree node.
struct TLSNodeData {
  TLSNodeData();
  ~TLSNodeData();
  TLSNodeData(const TLSNodeData&) = delete;
  TLSNodeData& operator=(const TLSNodeData&) = delete;

  std::wstring text;
  // The input logics a category collects for its children ("GPIs", "Status Logics", "Logic
  // Ports"); emptied after the build.
  std::vector<Bo_ns::IBlockObject*> objects;
  // Detached: no registry, its end announced to nobody; never null.
  std::unique_ptr<Mpd_ns::TLogicID> logicID;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  std::uint16_t number = 0;
  std::uint8_t kind = 0;
  bool labelled = false;
  // The key carrier or global resource whose children the node lists.
  Mpd_ns::IKeyCarrier* carrier = nullptr;
  Bo_ns::IBlockObject* object = nullptr;
  Mpd_ns::TLogicSourcePattern pattern;
};

// One node of the tree the worker lays out: its data, its children and whether it shows.
struct TLSNode {
  std::unique_ptr<TLSNodeData> data = std::make_unique<TLSNodeData>();
  std::vector<std::unique_ptr<TLSNode>> children;
  std::uint32_t index = 0;
  bool visible = true;
};

class TQRBLogicTreeBuilder : public TQRBAsyncTaskBase {
 public:
  // frame may be null: a builder that only lays out and filters.
  explicit TQRBLogicTreeBuilder(ILogicTreeHost* frame);
  ~TQRBLogicTreeBuilder() override;
  TQRBLogicTreeBuilder(const TQRBLogicTreeBuilder&) = delete;
  TQRBLogicTreeBuilder& operator=(const TQRBLogicTreeBuilder&) = delete;

  // ---- the task's steps
  void Prepare() override { DoBeginTask(); }
  void Execute() override { TaskRunLoop(); }
  void ProcessResult() override { DoEndTask(); }
  void OnCancel() override { DoCancelTask(); }
  void DoBeginTask();
  void TaskRunLoop();
  void DoEndTask();
  void DoCancelTask();

  // ---- the layout, on the copy of the settings
  // Sets the copy (main thread, while no build runs).
  void SetTreeData(const TLogicTreeData& data);
  const TLogicTreeData& GetTreeData() const { return copy_; }
  std::uint32_t RootCount();
  void VSTInitNode(TLSNode* parent, TLSNode* node);
  std::uint32_t VSTInitChildren(TLSNode* node);
  // Empties the root and lays out the whole tree from it.
  void ExtractLogicSources();
  // Sets the visibility of the node's children (the root's for null); true when one shows.
  bool ApplyFilter(TLSNode* node);
  bool NodeMatches(TLSNode* node);
  bool PatternMatches(const Mpd_ns::TLogicSourcePattern& pattern);
  void ClearNodeLists();
  TLSNode* Root() { return root_.get(); }
  // The tree laid out by the last run; the caller takes it.
  std::unique_ptr<TLSNode> TakeRoot();
  // How many patterns were evaluated against the filter since the cache was emptied.
  std::uint32_t GetEvaluationCount() const { return evaluations_; }
  void SetFilterKey(const Mpd_ns::TLogicDestInfo& key) { filterKey_ = key; }
  void ClearMatchCache() {
    matchCache_.clear();
    evaluations_ = 0;
  }
  // Where progress goes; null posts nothing.
  void SetProgressTarget(Platform::Dispatcher* target) { progressTarget_ = target; }
  // Lets every device's logic source collector make what it keeps (main thread, before a
  // layout on another thread).
  void PrepareCollectors();
  // Posts the percentage of the root node at index when it changed since the last post.
  void ReportProgress(std::uint32_t index, std::uint32_t count);
  // How many nodes the last layout made.
  std::uint32_t GetNodeCount() const { return nodeCount_; }

 private:
  struct TCarrier {
    Mpd_ns::IKeyCarrier* carrier = nullptr;
    Mpd_ns::IMPObject* object = nullptr;
    std::uint8_t kind = 0;
    std::uint16_t number = 0;
    std::wstring text;
  };
  const std::vector<TCarrier>& CarriersOf(Mpd_ns::IBaseDevice* device);
  const std::vector<TCarrier>& MixerCarriersOf(Mpd_ns::IBaseDevice* device, Mpd_ns::IVirtualMixer* mixer);
  Mpd_ns::IBaseDevice* SingleDevice();
  void InitChildrenOf(TLSNode* node);
  void InitKey(TLSNodeData& parent, TLSNodeData& data, std::uint32_t index);

  ILogicTreeHost* frame_;
  TLogicTreeData copy_;
  Mpd_ns::TLogicDestInfo filterKey_;
  std::wstring filterText_;
  std::map<std::wstring, bool> matchCache_;
  std::uint32_t evaluations_ = 0;
  std::unique_ptr<TLSNode> root_;
  Platform::Dispatcher* progressTarget_ = nullptr;
  std::uint32_t nodeCount_ = 0;
  std::uint32_t rootCount_ = 0;
  std::map<Mpd_ns::IBaseDevice*, std::vector<TCarrier>> carriers_;
  std::map<Mpd_ns::IVirtualMixer*, std::vector<TCarrier>> mixerCarriers_;
};

}  // namespace QRBLogicFrame
