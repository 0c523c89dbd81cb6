#pragma once
// The commands of one drawing and the state of one embedding level while a part view is built:
// TPaintCmdStorage owns every command and files it under several keys (embedding item, owner
// unit, item, remote item, embedding item of a sub view) so that rendering, selection,
// highlighting and blinking find them; TEmbedViewContext carries one build. The commands client
// is told of each command that enters or leaves a storage. Free of Qt.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "Platform/Guid.h"

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWInfoDB;
class IHWPartInfo;
class IHWPartView;
}  // namespace Hwinfo_ns
namespace Qrbutil_ns {
class TQRBSyncObject;
}

namespace Unitpainter_ns {

class TQRBUnitPainter;

// Group kinds.
enum : std::uint32_t {
  PCG_OWNER = 1,
  PCG_TOOLS = 2,
  PCG_PLAIN = 4,
  PCG_UNUSED = 16,
  PCG_FORMATTED = 32,
  PCG_ITEM = 64,
  PCG_COMPATIBLE = 128,
  PCG_BLINKING = 256,
};

// The reference-counted client that hears of every command the painter stores and drops; its
// answer to AddCmd is the index of the data node it linked to the command, or -1.
inline constexpr Platform::Guid IID_IQRBUnitPainterCmdsClient =
    Platform::Guid{{0x9E, 0xDC, 0xB3, 0xC1, 0x33, 0x56, 0x73, 0x49, 0x8A, 0x46, 0xFA, 0xB6, 0x98,
                    0xBF, 0x5D, 0xBD}};

class IQRBUnitPainterCmdsClient {
 public:
  virtual std::int32_t QueryInterface(const Platform::Guid& iid, void** object) = 0;
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;
  virtual void AttachPainter(TQRBUnitPainter* painter) = 0;
  virtual void DetachPainter(TQRBUnitPainter* painter) = 0;
  virtual void BeginCmdsUpdate(TQRBUnitPainter* painter) = 0;
  virtual void ClearCmds(TQRBUnitPainter* painter) = 0;
  virtual void EndCmdsUpdate(TQRBUnitPainter* painter) = 0;
  virtual std::int32_t AddCmd(TPaintCmd* command) = 0;
  virtual void RemoveCmd(std::int32_t nodeIndex, TPaintCmd* command) = 0;

 protected:
  ~IQRBUnitPainterCmdsClient() = default;
};

struct TPaintCmdsGroup {
  bool Sorted = false;
  std::wstring Name;
  std::uint32_t Kind = PCG_PLAIN;
  std::vector<TPaintCmd*> Cmds;
  Mpd_ns::TUnitItemIdent ElemID;
  Bo_ns::IBlockObject* Unit = nullptr;
  Qrbpaint_ns::TQRBRect Bounds;
  std::set<std::uint32_t> ItemIdents;
  double Scale = 1.0;
  std::uint32_t Index = 0;
};

using TPaintCmdsMap = std::map<std::uint32_t, TPaintCmdsGroup>;

class TPaintCmdStorage {
 public:
  TPaintCmdStorage();
  ~TPaintCmdStorage();
  TPaintCmdStorage(const TPaintCmdStorage&) = delete;
  TPaintCmdStorage& operator=(const TPaintCmdStorage&) = delete;

  TPaintCmd* StoreCmd(std::uint32_t key, const TPaintCmd& command, bool withItemMaps);
  TPaintCmd* StoreToolCmd(const TPaintCmd& command);
  void Clear();
  void ClearTools();
  // Takes one stored command out of every group and tells the client; the last stored command
  // also leaves the store, any other stays behind as an empty command so that the pointers to
  // the others keep.
  void RemoveCmd(TPaintCmd* command);
  void SetCmdsClient(IQRBUnitPainterCmdsClient* client) { CmdsClient = client; }

  TPaintCmdsGroup* FindEmbedKeyGroup(std::uint32_t key);
  TPaintCmdsGroup* FindOwnerGroup(std::uint32_t key);
  TPaintCmdsGroup* GetOrAddOwnerGroup(const Mpd_ns::TUnitItemIdent& ident, Bo_ns::IBlockObject* unit);
  TPaintCmdsGroup* FindItemGroup(std::uint32_t key);
  TPaintCmdsGroup* GetOrAddItemGroup(std::uint32_t key);
  TPaintCmdsGroup* FindRemoteItemGroup(std::uint32_t key);
  // The first command of the item's group with that category and both idents; the empty
  // command when there is none.
  TPaintCmd* FindCmd(const Mpd_ns::TUnitItemIdent& item, std::uint32_t category,
                     const Mpd_ns::TUnitItemIdent& remote, const Mpd_ns::TUnitItemIdent& embed);

  // A deque: a stored command never moves, so pointers to it stay valid until Clear.
  std::deque<TPaintCmd> Cmds;
  std::deque<TPaintCmd> ToolCmds;
  TPaintCmdsMap ByEmbedKey;
  TPaintCmdsMap ByOwner;
  TPaintCmdsMap ByItem;
  TPaintCmdsMap ByRemoteItem;
  TPaintCmdsMap ByEmbedItem;
  TPaintCmdsGroup ToolsGroup;
  TPaintCmdsGroup UnusedGroup;
  TPaintCmdsGroup FormattedGroup;
  TPaintCmdsGroup CompatibleGroup;
  TPaintCmdsGroup BlinkingGroup;
  IQRBUnitPainterCmdsClient* CmdsClient = nullptr;
  // Goes up whenever a command enters or leaves the store (tool commands aside), so that a
  // frame drawn from an earlier content is never shown for a later one.
  std::uint64_t Generation = 0;

 private:
  static TPaintCmdsGroup* Find(TPaintCmdsMap& map, std::uint32_t key);
  static TPaintCmdsGroup& GetOrAdd(TPaintCmdsMap& map, std::uint32_t key, std::uint32_t kind);
};

// Offsets of the item numbers of an embedded sub-part (from the combination that places it).
struct TEmbedOffsets {
  std::uint32_t KeyOffset = 0;
  std::uint32_t EncoderOffset = 0;
  std::uint32_t DisplayOffset = 0;
};

class TPaintCmdPersistProvIntf;

struct TEmbedViewContext {
  TEmbedViewContext(TPaintCmdStorage* storage, Hwinfo_ns::IHWInfoDB* db, std::uint32_t viewID,
                    const std::wstring& filter, Qrbutil_ns::TQRBSyncObject* lock,
                    std::uint8_t device = 0, std::uint16_t unit = 0)
      : Storage(storage), DataBase(db), ViewID(viewID), IFTypeFilter(filter), Lock(lock),
        Ident(device, unit, 0) {}

  TPaintCmdStorage* Storage;
  Hwinfo_ns::IHWInfoDB* DataBase;
  std::uint32_t ViewID;
  std::wstring IFTypeFilter;
  Qrbutil_ns::TQRBSyncObject* Lock;
  Mpd_ns::TUnitItemIdent Ident;
  std::uint32_t CmdCounter = 0;
  TPaintCmdPersistProvIntf* Visitor = nullptr;
  double Scale = 1.0;
  // How deep the build is nested; a level below the limit is not built, and logged once.
  std::uint32_t Depth = 0;
  bool DepthLogged = false;
};

// An export visitor of a view build: it sees every view (phase 1 at its start, 4 at its end)
// and every stored command.
class TPaintCmdPersistProvIntf {
 public:
  virtual void PrepareCmd(TPaintCmd* command) = 0;
  virtual void VisitView(Hwinfo_ns::IHWPartView* view, Hwinfo_ns::IHWPartInfo* part,
                         Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                         std::int32_t phase, const Qrbpaint_ns::TQRBPoint& position) = 0;
  virtual void VisitCmd(Hwinfo_ns::IHWPartView* view, Bo_ns::IBlockObject* unit,
                        TPaintCmd* command, const TEmbedOffsets* offsets, std::int32_t flags) = 0;

 protected:
  ~TPaintCmdPersistProvIntf() = default;
};

}  // namespace Unitpainter_ns
