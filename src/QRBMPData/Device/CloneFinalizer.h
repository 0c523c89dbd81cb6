#pragma once
// Brings the stored configurations of a set of clone devices up to date with their drafts, or
// replaces the clones by network devices that hold their drafts' configurations. Owned by the
// project; its draft cache keeps each draft's stream so that an unchanged draft is written
// only once.
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "QRBMPData/Global/GlobalIntf.h"

namespace Platform {
class MemoryStream;
}

namespace Mpd_ns {

class IMPProject;
class TBaseDevice;
class TCloneDevice;

// A draft's stream, the draft's last change when it was written and when a clone was last
// made from it.
struct TMemoryStreamObject {
  TMemoryStreamObject();
  TMemoryStreamObject(const TMemoryStreamObject& other);
  TMemoryStreamObject& operator=(const TMemoryStreamObject& other);
  ~TMemoryStreamObject();

  std::unique_ptr<Platform::MemoryStream> stream;
  std::uint32_t writtenTime = 0;
  std::uint32_t madeTime = 0;
  // Set once the stream holds the draft: a last change of 0 is a time like any other.
  bool written = false;
};

struct TCloneFinalizerData {
  std::set<std::uint32_t> cloneIDs;
  std::map<std::uint32_t, TMemoryStreamObject> draftCache;
};

class TCloneDeviceFinalizer : public ICloneDeviceFinalizer {
 public:
  explicit TCloneDeviceFinalizer(IMPProject* project);
  ~TCloneDeviceFinalizer() override;

  void Clear() override;
  bool SetClone(std::uint32_t deviceID, bool add) override;
  std::uint32_t Run(bool replace, bool force) override;

  const TCloneFinalizerData& GetData() const { return *data_; }

 private:
  // Makes clone C from draft D through the work device; true when C's configuration was written.
  bool MakeClone(TCloneDevice* clone, TBaseDevice* draft, TMemoryStreamObject& entry,
                 TBaseDevice*& work, bool replace, bool force);

  IMPProject* project_;
  std::unique_ptr<TCloneFinalizerData> data_;
};

}  // namespace Mpd_ns
