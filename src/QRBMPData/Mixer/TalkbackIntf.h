#pragma once
// The talkback member and the talkback matrix as the rest of the model uses them; the talkback
// system's interface lives with the mixer's (MixerIntf.h).
#include <cstdint>
#include <string>

namespace Bo_ns {
class IItemIDProviding;
}

namespace Mpd_ns {

class IBaseDevice;
class ILogicIDProviding;
class IMPObject;
class IMPObjectVec;
class ISignalProvidingObject;

class ITalkbackMember {
 public:
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  // The matrix device of the project's talkback system; null without one.
  virtual IBaseDevice* GetMatrixDevice() = 0;

 protected:
  ~ITalkbackMember() = default;
};

// Bits of a matrix entry: the connection state in bits 0-5, the talkback-list flag, priority.
constexpr std::uint8_t TB_ENTRY_STATE_MASK = 0x3F;
constexpr std::uint8_t TB_ENTRY_LIST_FLAG = 0x40;
constexpr std::uint8_t TB_ENTRY_PRIORITY = 0x80;
constexpr std::uint8_t TB_STATE_NONE = 0;
constexpr std::uint8_t TB_STATE_CONNECTED = 1;
constexpr std::uint8_t TB_STATE_CONNECTED_KEY = 2;
constexpr std::uint8_t TB_STATE_KEY_ONLY = 3;

// Rows are the talking members, columns the members talked to, both in member-list order.
class ITalkbackMatrix {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IMPObjectVec* GetMembers() = 0;
  // Marks the entries that have talkback keys (state 2 or 3) and unmarks the others.
  virtual void UpdateFromKeys() = 0;
  virtual std::uint8_t GetEntry(std::uint32_t row, std::uint32_t column) = 0;
  virtual void ToggleConnection(std::uint32_t row, std::uint32_t column) = 0;
  virtual void TogglePriority(std::uint32_t row, std::uint32_t column) = 0;
  virtual void ToggleListEntry(std::uint32_t row, std::uint32_t column) = 0;
  virtual void ClearListFlags(std::uint32_t row) = 0;
  virtual void SetListFlags(std::uint32_t row) = 0;
  virtual void ListFlagsFromKeys(std::uint32_t row) = 0;
  // Adds the other matrix's members this one lacks; messages gains a line for each member
  // that both have with other data. Answers the other matrix's member count.
  virtual std::uint32_t ImportMembers(ITalkbackMatrix* other, std::wstring& messages) = 0;

 protected:
  ~ITalkbackMatrix() = default;
};

}  // namespace Mpd_ns
