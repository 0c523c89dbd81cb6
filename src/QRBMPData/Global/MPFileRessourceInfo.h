#pragma once
// One resource file of a project (a picture or a font of its TFT views): the item the project's
// file database holds. It keeps the file's name (its label), type and a CRC-32 "Hash" of the
// content; the bytes lie in the file manager's container, under the item's block ID, or on disk
// in the resource folder. A name never leads out of that folder: names with a path, "..", or a
// link that resolves outside are refused, and a file's size is checked before any of it is read.
// Its fixed properties "Label" (the name, editable), "FileType" and "Hash" (both read only) are
// what the editors of a selected file show; the item's block holds the same three values.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBInstaller/FileDB.h"

namespace Platform {
class Stream;
}

namespace Bo_ns {
class TBlockStream;
class TItemIDProvider;
class TQRBMemoryStream;
}  // namespace Bo_ns

namespace Mpd_ns {

// {A8625A3C-8456-491D-ABEE-AC4E9C486E02}
inline constexpr Bo_ns::TQRBClassID ClassID_TMPFileRessourceInfo = Bo_ns::MakeClassID(
    0xA8625A3C, 0x8456, 0x491D, {0xAB, 0xEE, 0xAC, 0x4E, 0x9C, 0x48, 0x6E, 0x02});

// The most a single resource file, and all of a project's together, may hold: 70 MiB.
inline constexpr std::uint64_t kMaxRessourceBytes = 73400320;
inline constexpr std::uint32_t kMaxRessourceFiles = 70;

// Whether a resource name stays inside its folder: a plain file name, no separator, no "." or
// "..", no control characters. The reason for a refusal goes to reason.
bool IsPlainRessourceName(const std::wstring& name, std::wstring* reason = nullptr);
// The file of a resource name in folder: false unless the name is plain and the real path
// (links resolved) lies inside the real folder.
bool ResolveRessourceFile(const std::filesystem::path& folder, const std::wstring& name,
                          std::filesystem::path& file, std::wstring* reason = nullptr);

class IMPFileManager;
class TMPFileRessourceStream;

class IMPFileRessourceInfo {
 public:
  virtual Bo_ns::IItemIDProviding* GetIDProviding() = 0;
  // The file manager three levels up (item, item list, file database); null outside one.
  virtual IMPFileManager* GetFileManager() = 0;
  // The file in the manager's resource folder; empty unless the label with the type's extension
  // is a plain file name inside the folder.
  virtual std::wstring GetFilePath() = 0;
  virtual bool LoadContentFromFile(const std::wstring& fileName) = 0;
  virtual bool LoadContentFromStream(Platform::Stream* stream) = 0;
  // Detects the type and the hash from the bytes; true when either changed.
  virtual bool UpdateProperties() = 0;
  virtual bool ImportFile(const std::wstring& fileName) = 0;
  virtual bool ImportStream(Platform::Stream* stream) = 0;
  virtual bool ReloadFromFile() = 0;
  virtual bool SaveToFile(bool checkHash) = 0;
  // The bytes; null when the container holds none for this item.
  virtual Bo_ns::TBlockStream* GetStream() = 0;
  // A read-only view of the bytes, valid until they change; empty without bytes.
  virtual std::span<const std::uint8_t> GetStreamAdapter() = 0;

  virtual std::wstring GetLabel() = 0;
  virtual std::uint32_t GetHash() = 0;
  virtual std::uint32_t GetFileType() = 0;
  virtual std::uint32_t GetFileSize() = 0;

 protected:
  ~IMPFileRessourceInfo() = default;
};

// The item's label as its two faces ask for it: the text (IMPFileRessourceInfo) and the label
// object that editors rename (the edit object). Each face's GetLabel answers through its own slot.
class TMPFileRessourceLabelText : public IMPFileRessourceInfo {
 public:
  std::wstring GetLabel() final { return RessourceLabelText(); }

 protected:
  virtual std::wstring RessourceLabelText() = 0;
  ~TMPFileRessourceLabelText() = default;
};

class TMPFileRessourceEditObject : public Bo_ns::TQRBEditObject {
 public:
  Bo_ns::TBVarString2* GetLabel() final { return RessourceLabelString(); }

 protected:
  virtual Bo_ns::TBVarString2* RessourceLabelString() = 0;
};

class TMPFileRessourceInfo : public Bo_ns::IQRBClass,
                             public Bo_ns::TBlockObject,
                             public Bo_ns::TQRBPropertyManager,
                             public TMPFileRessourceEditObject,
                             public Filedb::IQRBFileDBItem,
                             public Bo_ns::IItemIDProviding,
                             public TMPFileRessourceLabelText {
 public:
  explicit TMPFileRessourceInfo(Bo_ns::IBlockObject* parent);
  ~TMPFileRessourceInfo() override;
  TMPFileRessourceInfo(const TMPFileRessourceInfo&) = delete;
  TMPFileRessourceInfo& operator=(const TMPFileRessourceInfo&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileRessourceInfo"; }
  // "Values" (Label, Hash, FileType) only: the bytes live in the manager's container.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // A new item takes the lowest free item number of its list.
  void InitAfterInsert() override;
  void DoAfterLoading(Bo_ns::TBlockFilter* filter) override;

  // IQRBFileDBItem and the edit object
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  bool SetLabel(const std::wstring& label) override { return label_.SetText(label); }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // IMPFileRessourceInfo
  Bo_ns::IItemIDProviding* GetIDProviding() override { return this; }
  IMPFileManager* GetFileManager() override;
  std::wstring GetFilePath() override;
  bool LoadContentFromFile(const std::wstring& fileName) override;
  bool LoadContentFromStream(Platform::Stream* stream) override;
  bool UpdateProperties() override;
  bool ImportFile(const std::wstring& fileName) override;
  bool ImportStream(Platform::Stream* stream) override;
  bool ReloadFromFile() override;
  bool SaveToFile(bool checkHash) override;
  Bo_ns::TBlockStream* GetStream() override;
  std::span<const std::uint8_t> GetStreamAdapter() override;
  // The label's text.
  std::wstring GetLabel() const { return const_cast<Bo_ns::TBVarString2&>(label_).GetText(); }
  std::uint32_t GetHash() override { return hash_; }
  std::uint32_t GetFileType() override { return fileType_; }
  std::uint32_t GetFileSize() override;

  // The label, or "(File %d)" with the block ID for an item without one.
  std::wstring GetName() override;
  // The class of the hardware database's definitions that the item's editors come from:
  // "FILEITEM_TYPE.FONT" for a font, "FILEITEM_TYPE.IMAGE" for a picture, else
  // "FILEITEM_TYPE.GENERIC".
  std::wstring GetXMLClassName();
  // Before a write that carries the content: the bytes of the file on disk.
  virtual void PrepareWrite(Bo_ns::TBlockFilter* filter);
  // Drops the item's bytes from the container; false when it held none.
  bool RemoveContent();
  // The bytes as a stream, null without any (the stream at position 0).
  Bo_ns::TQRBMemoryStream* GetContent();
  bool HasContent() { return GetFileSize() > 0; }

  // Takes the content of the file and checks it; the check's code (1 accepted, see the
  // manager's result codes). The file is not read when it is too big.
  std::int32_t TakeFile(const std::filesystem::path& file, std::uint64_t maxBytes);
  // Takes the content from the stream's position to its end and checks it.
  std::int32_t TakeStream(Platform::Stream& stream, std::uint64_t maxBytes);

 private:
  std::int32_t CheckContent();
  // The stream of this item in the container's set, made when make is set.
  TMPFileRessourceStream* ContainerStream(bool make);
  void ContentChanged();
  void DescribeProperties();
  std::wstring RessourceLabelText() override { return GetLabel(); }
  Bo_ns::TBVarString2* RessourceLabelString() override { return &label_; }
  static bool GetHashValue(void* self, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&);
  static bool GetFileTypeValue(void* self, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&);

  Bo_ns::TBVarString2 label_;
  std::uint32_t hash_ = 0;
  std::uint32_t fileType_ = 0;
  Bo_ns::TItemIDProvider* provider_;
  // Whether the provider answers through the register of the item's project.
  bool providerJoined_ = false;
  void JoinProjectRegister();
};

// Enters the class with the class broker (once).
void RegisterFileRessourceInfoClass(Bo_ns::TQRBClassBroker& broker);

}  // namespace Mpd_ns
