#pragma once
// The scenario's two halves: the builder, which makes a project the way a user does (each edit
// one undo step, checked to undo to the byte-equal project and to give the same model when made
// again), and the record, what of a project must survive a save and an open, written as text so
// that a difference reads as a diff. A model object that the program gains adds its edit to the
// builder and its lines to the record.
//   TScenarioBuilder build(*manager);
//   Mpd_ns::IBaseDevice* core = build.AddNetDevice();
//   build.InsertUnit(0, kAIO8, 10);
//   build.Connect(0, 10, 1, 1, 1);
//   EXPECT_EQ(TProjectRecord::Of(opened).Text(), TProjectRecord::Of(saved).Text());
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}
namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
class IMPProject;
class TMPProject;
class TMPProjectManager;
}  // namespace Mpd_ns

namespace QrbTest {

struct TUnitRecord {
  std::uint32_t id = 0;
  std::uint32_t index = 0;
  std::uint32_t type = 0;
  std::uint32_t modeBits = 0;
  std::wstring label;
};

// One end of a cable as the unit at that end records it.
struct TConnectionRecord {
  std::uint32_t unit = 0;
  std::uint32_t unitIndex = 0;
  std::uint32_t port = 0;
  std::uint32_t peerUnit = 0;
  std::uint32_t peerPort = 0;
  bool automatic = false;
};

struct TDeviceRecord {
  std::uint32_t id = 0;
  std::uint8_t kind = 0;
  std::wstring name;
  std::vector<TUnitRecord> units;
  std::vector<TConnectionRecord> connections;
};

struct TProjectRecord {
  std::vector<TDeviceRecord> devices;

  static TProjectRecord Of(Mpd_ns::IMPProject* project);
  // One line per device, unit and cable end, in list order. Without block IDs (the JSON form
  // carries none) devices and units are named by their place in their lists instead, and a
  // cable's own port, its block ID, is left out; its peer is a value of the cable and stays.
  std::wstring Text(bool blockIDs = true) const;
  const TDeviceRecord* Device(std::uint32_t index) const {
    return index < devices.size() ? &devices[index] : nullptr;
  }
};

// The project in the binary form, as the undo history must give it back.
std::vector<std::uint8_t> ProjectBytes(Mpd_ns::IMPProject* project);

// Every value of the tree that the open's validation would find invalid, one line each: where
// it is (the names and IDs of the objects down to it), its name and the validation's answer.
std::vector<std::wstring> ValidationFindings(Bo_ns::IBlockObject* root);

// A project read on its own from a saved file, as the manager's temporary projects are.
std::unique_ptr<Mpd_ns::TMPProject> ReadProjectFile(const std::wstring& file, bool json,
                                                    std::uint32_t version,
                                                    std::int16_t* status = nullptr);

class TScenarioBuilder {
 public:
  explicit TScenarioBuilder(Mpd_ns::TMPProjectManager& manager) : manager_(manager) {}

  Mpd_ns::IMPProject* Project();
  Mpd_ns::IBaseDevice* Device(std::uint32_t index);
  Mpd_ns::IIOUnit* Unit(std::uint32_t device, std::uint32_t unitID);

  // One user edit: recorded as one undo step named caption, undone (the project must come back
  // byte for byte) and made again (the model must come out as the first time). Objects are
  // reached through the project inside edit, since an undo may replace them.
  bool Edit(const wchar_t* caption, const std::function<bool()>& edit);

  // The edits of the scenario.
  Mpd_ns::IBaseDevice* AddNetDevice();
  Mpd_ns::IIOUnit* InsertUnit(std::uint32_t device, std::uint32_t part, std::uint32_t id);
  bool Connect(std::uint32_t device, std::uint32_t unitA, std::uint32_t portA,
               std::uint32_t unitB, std::uint32_t portB);
  bool Rename(std::uint32_t device, std::uint32_t unitID, const std::wstring& label);
  bool SetModeBits(std::uint32_t device, std::uint32_t unitID, std::uint32_t bits,
                   std::uint32_t mask);

  // The edits made so far, by caption.
  const std::vector<std::wstring>& Steps() const { return steps_; }

 private:
  Mpd_ns::TMPProjectManager& manager_;
  std::vector<std::wstring> steps_;
};

}  // namespace QrbTest
