#pragma once
// One data set of the hardware database as other subsystems hold it: its identity record and
// what it owns (parts, defines, relations, drawings, XML class definitions, change notes).
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"

namespace Bo_ns {
class IBOBaseVector;
class TGlobalDefBuffer;
class TObjectsList;
}  // namespace Bo_ns

namespace Platform {
class MemoryStream;
}

namespace Hwinfo_ns {

class IHWInfo;
class IHWPartInfo;
class IHWFctBlock;
class IHWDefines;
class IHWMetafiles;

// Data source codes of a data set.
constexpr std::uint32_t HWDB_SOURCE_INTERNAL = 1;
constexpr std::uint32_t HWDB_SOURCE_EXTERNAL = 2;
constexpr std::uint32_t HWDB_SOURCE_XML = 3;

struct THWInfoRootInfo {
  std::uint32_t Version = 0;  // also the data set's block ID; shown as V<byte 2>.<byte 1>.<byte 0>
  std::uint32_t Timestamp = 0;  // DOS file date and time
  std::uint32_t DataSource = 0;
  std::wstring Comment;
};

class IHWInfoRoot {
 public:
  // Counts the change notes with lower < version <= upper; with a list, one entry per note.
  virtual std::uint32_t GetChangeMessages(std::uint32_t upper, std::uint32_t lower,
                                          std::uint32_t unused, Bo_ns::TObjectsList* list) = 0;
  virtual IHWInfo* GetHWInfo() = 0;
  virtual TConstValue GetDefineValueByName(const std::wstring& name) = 0;
  virtual TConstValue GetDefineValueByID(std::uint32_t id) = 0;
  virtual THWInfoRootInfo& GetRootInfo() = 0;
  // The data set's block exactly as it was read; null before it was read.
  virtual Platform::MemoryStream* GetCachedStream() = 0;
  virtual IHWPartInfo* GetPart(std::uint32_t partTypeID) = 0;
  virtual bool FindDefine(const std::wstring& name) = 0;
  virtual IHWFctBlock* GetFctBlockByArticleNo(std::int32_t articleNo) = 0;
  virtual IHWDefines* GetDefines() = 0;
  virtual IHWMetafiles* GetMetafiles() = 0;
  virtual bool ReleasePaintCmdImages() = 0;
  virtual Bo_ns::IBOBaseVector* GetPaintCmds() = 0;
  virtual Bo_ns::TGlobalDefBuffer* GetXMLDefBuffer() = 0;
  virtual Bo_ns::IBOBaseVector* GetViewAssistants() = 0;

 protected:
  ~IHWInfoRoot() = default;
};

}  // namespace Hwinfo_ns
