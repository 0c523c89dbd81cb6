#pragma once
// The two process-wide registries of block objects: AllInstances, the set of every live block
// object (leaks are reported from it at shutdown), and UniqueNames, the map from unique path to
// object through which objects are found by name. Also the start and end of the object
// framework.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

class IBlockObject;
class TBlockObject;
class TObjectsList;

// The set of live block objects. Every construction and destruction passes through it, so it
// costs O(1) per object and takes no process-wide lock. An object in the block objects' pool is a
// bit in its chunk's mark array, set and cleared atomically; any other pointer is spread by its
// page over shards, each an open-addressed table of page bit masks under a lock of its own.
class TBoPtrSet {
 public:
  TBoPtrSet();
  ~TBoPtrSet();
  TBoPtrSet(const TBoPtrSet&) = delete;
  TBoPtrSet& operator=(const TBoPtrSet&) = delete;

  // False when the pointer was already there.
  bool insert(IBlockObject* object);
  std::size_t erase(IBlockObject* object);
  std::size_t count(IBlockObject* object) const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Every member, ordered by address.
  std::vector<IBlockObject*> Sorted() const;

 private:
  struct Shard;
  struct ChunkMarks;
  static constexpr unsigned kShardBits = 6;
  static Shard& ShardOf(const std::unique_ptr<Shard[]>& shards, IBlockObject* object);
  // The marks of the pool chunk of that number, made on its first object.
  ChunkMarks* MakeMarks(std::int32_t index);
  std::unique_ptr<Shard[]> shards_;
  // By chunk number (BlockObjectPool.h).
  std::unique_ptr<std::atomic<ChunkMarks*>[]> chunkMarks_;
};
// Keyed by UTF-8: a path of ASCII names takes a byte a character, not four, and the byte order
// of UTF-8 is the order of the characters.
using TBoNameMap = std::map<std::string, TBlockObject*>;

// Class IDs of the classes built into the object framework.
inline constexpr TQRBClassID ClassID_TObjectTag =
    MakeClassID(0x6460D5DC, 0x1094, 0x4C7A, {0x99, 0x95, 0x30, 0x92, 0x9C, 0xB8, 0x15, 0x10});
inline constexpr TQRBClassID ClassID_TObjectGroup =
    MakeClassID(0x35570782, 0x17B5, 0x4531, {0xA9, 0x44, 0xF6, 0x49, 0x03, 0x81, 0x63, 0x22});
inline constexpr TQRBClassID ClassID_TBVarString2 =
    MakeClassID(0x710645F4, 0x780E, 0x40BD, {0xB0, 0xAC, 0xA8, 0x8A, 0x98, 0x21, 0x15, 0xE2});
inline constexpr TQRBClassID ClassID_TItemIDProvider =
    MakeClassID(0x49EBDD21, 0x83EE, 0x4943, {0xA8, 0x6A, 0x5E, 0x2E, 0x6F, 0x85, 0x62, 0xA7});
inline constexpr TQRBClassID ClassID_TBlockMsg =
    MakeClassID(0xE44B3784, 0x321E, 0x4405, {0x99, 0x0B, 0xC2, 0x9D, 0xA2, 0xD6, 0x5C, 0x20});
inline constexpr TQRBClassID ClassID_TUID =
    MakeClassID(0xC7AF67BA, 0x1FBE, 0x4920, {0xAC, 0xDC, 0x4F, 0x76, 0x51, 0x56, 0x47, 0xBA});
inline constexpr TQRBClassID ClassID_TQRBEditObjectDummy =
    MakeClassID(0x05234141, 0xC277, 0x4DD7, {0xAE, 0x4C, 0xAC, 0x43, 0xCC, 0xC9, 0x5E, 0xEE});
inline constexpr TQRBClassID ClassID_TUIDAuto =
    MakeClassID(0xB92B523D, 0x043B, 0x45B1, {0x94, 0x07, 0xBC, 0x5A, 0x02, 0x65, 0x6F, 0xDE});
inline constexpr TQRBClassID ClassID_TQRBResultInfo =
    MakeClassID(0x885DBAE8, 0x8A24, 0x4FDB, {0x88, 0x49, 0xCD, 0xAE, 0x08, 0x0C, 0x2F, 0xEF});
inline constexpr TQRBClassID ClassID_THexUintIDs =
    MakeClassID(0x36A96391, 0xD43F, 0x4125, {0x96, 0xE4, 0xD1, 0x1F, 0x47, 0x76, 0xBF, 0x88});
inline constexpr TQRBClassID ClassID_TBlockStream =
    MakeClassID(0xF8C51269, 0x02CF, 0x4A9D, {0xBB, 0x87, 0x06, 0xA0, 0xBD, 0xC1, 0x4B, 0x02});
inline constexpr TQRBClassID ClassID_TPassword =
    MakeClassID(0x7E8ED85C, 0xADD7, 0x429A, {0xB7, 0xAF, 0xF2, 0xB4, 0xC8, 0x2F, 0x7A, 0x72});

// Null before InitQRBData and after DeinitQRBData. RegistryLock() guards its creation and
// destruction; the set guards its members itself.
extern TBoPtrSet* AllInstances;

// Both locks and the name map live from first use to the end of the process.
Qrbutil_ns::TQRBSyncObject& RegistryLock();
Qrbutil_ns::TQRBSyncObject& NameMapLock();
// Guarded by NameMapLock(); keys are upper-case unique paths in UTF-8.
TBoNameMap& UniqueNames();

// Leading "$" characters are ignored and the look-up ignores case ("$dev3.unit12").
IBlockObject* GetBlockObjectByUniqueName(const std::wstring& name);
// Lists the elements of the object vector registered under name (root itself for an empty
// name): the list's count afterwards, the vector's size without a list, 0 for no vector.
unsigned FillObjectsListByUniqueName(IBlockObject* root, TObjectsList* list,
                                     const std::wstring& name);

bool IsQRBDataInitialized();
// Creates the class broker and the instance registry and registers the built-in classes; runs once.
void InitQRBData();
// Reports every block object still alive, then tears the framework down.
void DeinitQRBData();

}  // namespace Bo_ns
