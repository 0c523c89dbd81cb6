#pragma once
// The hardware fitter of a device: what the database sets when it hands one out, and what the
// model's named constants ask of it.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {

class IHWConfigPart;
class IHWFitPart;
class IHWInfo;
class IHWInfoRoot;

// One connection between two configured parts as the fitter takes it: side 0 is the part and
// port that offer it, side 1 the far end.
struct THWConnectRecord {
  IHWConfigPart* part = nullptr;
  std::uint32_t port = 0;
  IHWConfigPart* connectedPart = nullptr;
  std::uint32_t remotePort = 0;
  bool operator==(const THWConnectRecord&) const = default;
  std::uint32_t GetPort(int side) const { return side == 0 ? port : remotePort; }
  IHWConfigPart* GetPart(int side) const { return side == 0 ? part : connectedPart; }
};
using THWConfigConnect = THWConnectRecord;

// The kinds of logic ID that the fitter hands out for a unit's 48 V power.
constexpr std::uint32_t HWFIT_LOGIC_48V_STATE = 0x14000000;
constexpr std::uint32_t HWFIT_LOGIC_48V_SWITCH = 0x18000000;
constexpr std::uint32_t HWFIT_LOGIC_48V_SUPPLY = 0x1C000000;

// What DoFit answers.
constexpr std::int32_t HWFIT_STATE_FAILED = 3;
constexpr std::int32_t HWFIT_STATE_FITTED = 4;

// The flag word with which model objects ask the fitter for a unit's resource value.
constexpr std::uint32_t HWFIT_RESOURCE_FLAGS = 0x10000000;

class IHWFitter {
 public:
  virtual IHWInfo* GetInfo() = 0;
  virtual TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                       std::uint32_t flags) = 0;
  virtual TConstValue GetGlobalConst(std::uint32_t nameID) = 0;
  virtual void SetDSRoot(IHWInfoRoot* root) = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual std::wstring GetName() = 0;
  // Stores the progress callback; false, and nothing changes, when that one is set already.
  virtual bool SetEventHandler(THWFittingCallback callback, void* data) = 0;

  // ---- fitting a device: its units and their connections in, the result and answers out.
  // A fitter that overrides none of them takes nothing, fits nothing and knows no resource.
  // A null part is ignored; a connection equal to one already held is not added again.
  virtual void AddPart(IHWConfigPart* /*part*/) {}
  virtual void AddConnection(const THWConnectRecord& /*record*/) {}
  // The resource on a port of a part, and a part's own amount of it; empty values (state 0)
  // when the part or the port is unknown.
  virtual TConstValue GetPortResource(std::uint32_t /*partID*/, std::uint32_t /*port*/,
                                      const std::wstring& /*name*/) {
    return TConstValue();
  }
  virtual TConstValue GetPartResource(std::uint32_t /*partID*/, const std::wstring& /*name*/,
                                      std::uint32_t /*flag*/) {
    return TConstValue();
  }
  // HWFIT_STATE_FITTED when everything fits, else HWFIT_STATE_FAILED.
  virtual std::int32_t DoFit(bool /*flag*/) { return HWFIT_STATE_FAILED; }
  virtual void GetMessages(Bo_ns::TObjectsList& /*list*/) {}
  // Kept with each item's value replaced by the CRC-32 of its caption.
  virtual void SetIgnoredResources(const Bo_ns::TObjectsList& /*list*/) {}
  virtual std::uint32_t GetLogicID(std::uint32_t /*unitID*/, const std::wstring& /*resource*/,
                                   std::uint32_t /*kind*/) {
    return 0;
  }
  virtual bool Test48VFirst(std::uint32_t /*unitID*/, const std::wstring& /*resource*/) {
    return false;
  }
  virtual bool Test48VSecond(std::uint32_t /*unitID*/, const std::wstring& /*resource*/) {
    return false;
  }

  // ---- what the fit parts and connections ask of their fitter.
  // Whether the resource of that name ID takes no part in the fitting.
  virtual bool IsResourceIgnored(std::uint32_t /*id*/) { return false; }
  // The rank of a part type in the order in which parts are checked; -1 when unranked.
  virtual std::int32_t GetErrorRank(std::int32_t /*partType*/) { return -1; }
  // Whether the debug log follows the fit part, or the resource.
  virtual bool IsUnitLogged(std::uint32_t /*partID*/) { return true; }
  virtual bool IsResourceLogged(std::uint32_t /*id*/) { return true; }
  // The fit part bound to the configured part; null when none is.
  virtual IHWFitPart* FindPart(IHWConfigPart* /*part*/) { return nullptr; }

  // ---- the results of the last fitting.
  // One item per fit part that has results (its first in the sorted order), and one for the
  // first result that names no part.
  virtual void GetResults(Bo_ns::TObjectsList* /*list*/) {}
  // The text of the first result after sorting, without code; empty without results.
  virtual std::wstring GetFirstMessage() { return std::wstring(); }
  // Whether the part's resource stays with it (no active connection carries the part's own),
  // and whether one of its own conditions provides it; false for an unknown part.
  virtual bool IsResourceLocal(std::uint32_t /*partID*/, const std::wstring& /*name*/) {
    return false;
  }
  virtual bool ProvidesResource(std::uint32_t /*partID*/, const std::wstring& /*name*/) {
    return false;
  }
  // Which resources and units the debug log and the chart follow.
  virtual void SetLogFilter(const Bo_ns::TObjectsList* /*resources*/,
                            const Bo_ns::TObjectsList* /*units*/) {}
  // Writes the fitting chart "DeviceTree.txt" and renders it as "tree<index>.svg".
  virtual void WriteChart(bool /*withResources*/, std::int32_t /*index*/) {}
  virtual void GetMessageText(std::wstring& out, const TIOUnitFitResult* /*result*/,
                              bool /*withCode*/) {
    out.clear();
  }

 protected:
  ~IHWFitter() = default;
};

}  // namespace Hwinfo_ns
