#pragma once
// The resource container of a project's file manager: the bytes of the resource files, one
// stream per file item in the one file set, matched to the item by block ID. It is streamed
// with the project and written for the devices as a container stream of its own (root block
// "QRC8"), whose container ID names the set's present content.
#include <cstdint>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Platform {
class Stream;
}

namespace Bo_ns {
class TBlockStream;
struct TBlockFilterVersion;
}  // namespace Bo_ns

namespace Mpd_ns {

// {77E1C227-02E2-489D-8E78-CB64AB27CEE1}
inline constexpr Bo_ns::TQRBClassID ClassID_TMPFileSet = Bo_ns::MakeClassID(
    0x77E1C227, 0x02E2, 0x489D, {0x8E, 0x78, 0xCB, 0x64, 0xAB, 0x27, 0xCE, 0xE1});
// {72730525-F46A-4E75-B238-A62B83D065BB}
inline constexpr Bo_ns::TQRBClassID ClassID_TMPFileRessourceStream = Bo_ns::MakeClassID(
    0x72730525, 0xF46A, 0x4E75, {0xB2, 0x38, 0xA6, 0x2B, 0x83, 0xD0, 0x65, 0xBB});

class IMPFileRessourceStream {
 public:
  virtual Bo_ns::TBlockStream* GetStream() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // The CRC-32 of the bytes, computed on the first call after a load; 0 for no bytes.
  virtual std::uint32_t GetHash() = 0;
  // False when the file is no regular file, cannot be read or is larger than a resource may
  // be; the bytes are then empty.
  virtual bool LoadFromFile(const std::wstring& fileName) = 0;
  // The stream's whole content; false when it cannot be read.
  virtual bool LoadFromStream(Platform::Stream* stream) = 0;

 protected:
  ~IMPFileRessourceStream() = default;
};

class TMPFileRessourceStream : public Bo_ns::IQRBClass,
                               public Bo_ns::TBlockObject,
                               public IMPFileRessourceStream {
 public:
  explicit TMPFileRessourceStream(Bo_ns::IBlockObject* parent);
  ~TMPFileRessourceStream() override;
  TMPFileRessourceStream(const TMPFileRessourceStream&) = delete;
  TMPFileRessourceStream& operator=(const TMPFileRessourceStream&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileRessourceStream"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  Bo_ns::TBlockStream* GetStream() override { return bytes_; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  std::uint32_t GetHash() override;
  bool LoadFromFile(const std::wstring& fileName) override;
  bool LoadFromStream(Platform::Stream* stream) override;
  std::uint32_t GetSize();
  // Empties the bytes (they live on disk then).
  void Empty();

 private:
  Bo_ns::TBlockStream* bytes_;
  std::uint32_t hash_ = 0;
};

class IMPFileSet {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetContent() = 0;
  // The first stream of the content, in vector order, with that hash; null when none has it.
  virtual TMPFileRessourceStream* FindStream(std::uint32_t hash) = 0;

 protected:
  ~IMPFileSet() = default;
};

class TMPFileSet : public TMPObject, public IMPFileSet {
 public:
  explicit TMPFileSet(Bo_ns::IBlockObject* parent);
  ~TMPFileSet() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileSet"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetContent() override { return &content_; }
  TMPFileRessourceStream* FindStream(std::uint32_t hash) override;
  // The stream of that block ID, null when there is none.
  TMPFileRessourceStream* GetStreamByID(std::uint32_t id);
  // The stream of that block ID, appended when there is none.
  TMPFileRessourceStream* GetOrAddStream(std::uint32_t id);
  // False when there was none.
  bool DeleteStream(std::uint32_t id);

 private:
  Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> content_;
};

class IMPFileRessourceContainer {
 public:
  virtual IMPObject* AsMPO() = 0;
  // Writes the container as a "QRC8" stream with that write time; true on success.
  virtual bool WriteToStream(Platform::Stream* stream, std::uint32_t writeTime) = 0;
  virtual bool ReadFromStream(Platform::Stream* stream) = 0;
  // The CRC-32 of the UTF-16 text of the set's stream block IDs in order, as "%u" texts run
  // together: equal for equal content lists ("1","23" and "12","3" alike).
  virtual std::uint32_t ComputeContainerID() = 0;
  // Appends the set, or a new one for null; the appended set.
  virtual IMPFileSet* AddFileSet(IMPFileSet* set) = 0;
  // The set of that block ID, null when there is none.
  virtual IMPFileSet* GetFileSet(std::uint32_t blockID) = 0;

 protected:
  ~IMPFileRessourceContainer() = default;
};

class TMPFileRessourceContainer : public TMPObject, public IMPFileRessourceContainer {
 public:
  TMPFileRessourceContainer(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TMPFileRessourceContainer() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileRessourceContainer"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IMPObject* AsMPO() override { return this; }
  bool WriteToStream(Platform::Stream* stream, std::uint32_t writeTime) override;
  bool ReadFromStream(Platform::Stream* stream) override;
  std::uint32_t ComputeContainerID() override;
  IMPFileSet* AddFileSet(IMPFileSet* set) override;
  IMPFileSet* GetFileSet(std::uint32_t blockID) override;
  // On a write, the container ID becomes that of the present content.
  virtual void PrepareWrite(Bo_ns::TBlockFilter* filter);

  std::uint32_t GetContainerID() const { return containerID_; }
  std::uint32_t GetFileSetCount() { return fileSets_.Size(); }
  // The set the rest of the system uses (block ID 0); null when a read left none of that ID.
  TMPFileSet* GetMainSet();
  // The version record of the container stream: file 1.0.0.0, firmware 8.0.0.0.
  static const Bo_ns::TBlockFilterVersion& StreamVersions();

 private:
  // Exactly one set, as after construction: surplus sets go from the end.
  void KeepOneSet();

  std::uint32_t containerID_ = 0;
  TMPObjectVec fileSets_;
};

// Enters the set and stream classes with the class broker (once each).
void RegisterFileRessourceContainerClasses(Bo_ns::TQRBClassBroker& broker);

}  // namespace Mpd_ns
