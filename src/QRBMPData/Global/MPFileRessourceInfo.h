#pragma once
// One resource file of a project (a picture or a font of its TFT views): the item the project's
// file database holds. It keeps the file's name (its label), type, size, a CRC-32 "Hash" of the
// content and, when the project carries its resources, the content itself. A name never leads
// out of the resource folder: names with a path, "..", or a link that resolves outside are
// refused, and a file's size is checked before any of it is read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "QRBData/BlockObject.h"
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

class IMPFileRessourceInfo {
 public:
  virtual std::wstring GetLabel() = 0;
  virtual std::uint32_t GetHash() = 0;
  virtual std::uint32_t GetFileType() = 0;
  virtual std::uint32_t GetFileSize() = 0;
  virtual Bo_ns::TQRBMemoryStream* GetContent() = 0;

 protected:
  ~IMPFileRessourceInfo() = default;
};

class TMPFileRessourceInfo : public Bo_ns::IQRBClass,
                             public Bo_ns::TBlockObject,
                             public Filedb::IQRBFileDBItem,
                             public Bo_ns::IItemIDProviding,
                             public IMPFileRessourceInfo {
 public:
  explicit TMPFileRessourceInfo(Bo_ns::IBlockObject* parent);
  ~TMPFileRessourceInfo() override;
  TMPFileRessourceInfo(const TMPFileRessourceInfo&) = delete;
  TMPFileRessourceInfo& operator=(const TMPFileRessourceInfo&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileRessourceInfo"; }
  // "Values" (Label, Hash, FileType, FileSize), then the content as "&Content" when the owner
  // carries its resources (WithContent) and the item has it.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // A new item takes the lowest free item number of its list.
  void InitAfterInsert() override;

  // IQRBFileDBItem
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  bool SetLabel(const std::wstring& label) override { return label_.SetText(label); }
  Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // IMPFileRessourceInfo
  std::wstring GetLabel() override { return label_.GetText(); }
  std::uint32_t GetHash() override { return hash_; }
  std::uint32_t GetFileType() override { return fileType_; }
  std::uint32_t GetFileSize() override { return fileSize_; }
  Bo_ns::TQRBMemoryStream* GetContent() override;

  // Takes the content of the file and checks it; the check's code (1 accepted, see the
  // manager's result codes). The file is not read when it is too big.
  std::int32_t TakeFile(const std::filesystem::path& file, std::uint64_t maxBytes);
  // Takes the content from the stream's position to its end and checks it.
  std::int32_t TakeStream(Platform::Stream& stream, std::uint64_t maxBytes);
  // Loads the content of the file of this item's label from the resource folder (a project
  // that does not carry its resources); the check's code.
  std::int32_t LoadFromFolder(const std::filesystem::path& folder, std::uint64_t maxBytes);
  bool HasContent();

 private:
  std::int32_t CheckContent();

  Bo_ns::TBVarString2 label_;
  std::uint32_t hash_ = 0;
  std::uint32_t fileType_ = 0;
  std::uint32_t fileSize_ = 0;
  Bo_ns::TBlockStream* content_;
  Bo_ns::TItemIDProvider* provider_;
};

// Enters the class with the class broker (once).
void RegisterFileRessourceInfoClass(Bo_ns::TQRBClassBroker& broker);

}  // namespace Mpd_ns
