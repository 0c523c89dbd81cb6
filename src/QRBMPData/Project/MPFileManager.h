#pragma once
// The resource files of a project (pictures and fonts of its TFT views): the file database
// with one item per file, the resource container that holds their bytes and writes the
// container stream for the devices, and the change stamp "ContainerVersion". A file is
// accepted only after its check; counts and sizes are held to the container's limits before
// any byte of a file is read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPFileTypes.h"
#include "QRBMPData/Project/MPObject.h"

namespace Platform {
class Stream;
}

namespace Filedb {
class TQRBFileDBManager;
}

namespace Mpd_ns {

class IMPFileSet;
class TMPFileRessourceContainer;
class TMPFileRessourceInfo;
class TMPFileSet;

// {669DA156-DA27-4814-8838-AC6DCED163C7}
inline constexpr Bo_ns::TQRBClassID ClassID_TMPFileManager = Bo_ns::MakeClassID(
    0x669DA156, 0xDA27, 0x4814, {0x88, 0x38, 0xAC, 0x6D, 0xCE, 0xD1, 0x63, 0xC7});

// The caller of MergeFrom decides per incoming resource: 3 reuse an equal one, 2 copy it.
class IMPRessourceMergeHandler {
 public:
  // Asked for each source item (kind 2: a resource file); false skips it. May change decision.
  virtual bool AcceptRessource(std::int32_t kind, std::uint32_t sourceID,
                               std::int32_t& decision) = 0;
  // 1: items may be copied.
  virtual std::int32_t GetMergeMode() = 0;
  virtual void RessourceMerged(std::int32_t kind, std::uint32_t sourceID, std::int32_t decision,
                               TMPFileRessourceInfo* target) = 0;

 protected:
  ~IMPRessourceMergeHandler() = default;
};

class IMPFileManager {
 public:
  virtual ~IMPFileManager() = default;
  virtual Filedb::TQRBFileDBManager* GetFileDB() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual std::uint32_t GetContentSize() = 0;
  virtual bool AddFile(const std::wstring& fileName, TMPFileRessourceInfo*& item) = 0;
  virtual bool AddFileFromStream(const std::wstring& name, Platform::Stream* stream,
                                 TMPFileRessourceInfo*& item, std::uint32_t options) = 0;
  virtual bool RemoveFile(TMPFileRessourceInfo* item) = 0;
  virtual void Touch() = 0;
  // The container's file set of that block ID (the one in use has 0); null when none has it.
  virtual TMPFileSet* GetFileSet(std::uint32_t blockID) = 0;
  virtual IMPFileSet* FindFileSet(std::uint32_t blockID) = 0;
  virtual std::int32_t CheckFile(const std::wstring& fileName) = 0;
  virtual std::uint32_t GetFileType(const std::wstring& fileName) = 0;
  virtual std::uint32_t GetStreamType(Platform::Stream* stream) = 0;
  virtual std::wstring GetFileExtension(std::uint32_t type) = 0;
  virtual bool WriteContainer(Platform::Stream* stream, TMPFileRessourceContainer* container) = 0;
  virtual bool StreamObject(Bo_ns::IBlockObject* object, Platform::Stream* stream) = 0;
  virtual bool MergeFrom(IMPFileManager* source, IMPRessourceMergeHandler* handler) = 0;
  virtual IMPObject* GetFontInfo() = 0;
};

class TMPFileManager : public TMPObject, public IMPFileManager, public IMPRessourceCarrier {
 public:
  TMPFileManager(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TMPFileManager() override;
  TMPFileManager(const TMPFileManager&) = delete;
  TMPFileManager& operator=(const TMPFileManager&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileManager"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  Filedb::TQRBFileDBManager* GetFileDB() override { return fileDB_; }
  IMPObject* AsMPO() override { return this; }
  std::uint32_t GetContentSize() override;
  bool AddFile(const std::wstring& fileName, TMPFileRessourceInfo*& item) override;
  bool AddFileFromStream(const std::wstring& name, Platform::Stream* stream,
                         TMPFileRessourceInfo*& item, std::uint32_t options) override;
  bool RemoveFile(TMPFileRessourceInfo* item) override;
  void Touch() override;
  TMPFileSet* GetFileSet(std::uint32_t blockID) override;
  IMPFileSet* FindFileSet(std::uint32_t blockID) override;
  std::int32_t CheckFile(const std::wstring& fileName) override;
  std::uint32_t GetFileType(const std::wstring& fileName) override;
  std::uint32_t GetStreamType(Platform::Stream* stream) override;
  std::wstring GetFileExtension(std::uint32_t type) override;
  bool WriteContainer(Platform::Stream* stream, TMPFileRessourceContainer* container) override;
  bool StreamObject(Bo_ns::IBlockObject* object, Platform::Stream* stream) override;
  bool MergeFrom(IMPFileManager* source, IMPRessourceMergeHandler* handler) override;
  IMPObject* GetFontInfo() override;

  bool CarriesContent() override { return withContent_ != 0; }
  // The picture check of a stream of that type.
  std::int32_t CheckPicture(Platform::Stream& stream, std::uint32_t type);
  // The code of the last AddFile or AddFileFromStream (the reason of a refusal).
  std::int32_t GetLastResult() const { return lastResult_; }
  // Loads every item's content that is not in memory from the resource folder (its file path);
  // the number of items that could not be loaded.
  std::uint32_t LoadContentFromFolder();
  std::uint32_t GetFileCount();
  TMPFileRessourceInfo* GetFile(std::uint32_t index);
  std::wstring GetRessourcePath() { return ressourcePath_.GetText(); }
  std::uint32_t GetContainerVersion() const { return containerVersion_; }
  TMPFileRessourceContainer* GetContainer() { return container_; }

 private:
  void DescribeProperties();
  static bool GetRessourceInfo(void* self, Bo_ns::TQRBPropertyData& out,
                               const Bo_ns::TQRBVarParam& params);
  // -996/-997/-998 when a file of that size would break the limits, else 1.
  std::int32_t CheckLimits(std::uint64_t size);
  TMPFileRessourceInfo* NewItem();
  // Removes an item that was refused, with its bytes.
  void Drop(TMPFileRessourceInfo* item);
  // After a read whose items came without numbers of their own.
  void PairItemsWithBytes();

  Filedb::TQRBFileDBManager* fileDB_;
  TMPFileRessourceContainer* container_;
  TMPObject* fontInfo_;
  Bo_ns::TBVarString2 ressourcePath_;
  std::uint32_t containerVersion_ = 0;
  std::uint8_t withContent_ = 0;
  std::uint8_t overwriteExisting_ = 0;
  std::int32_t lastResult_ = RFS_NONE;
};

// Enters the manager, its file database and its items with the class broker (once each).
void RegisterFileManagerClasses(Bo_ns::TQRBClassBroker& broker);

}  // namespace Mpd_ns
