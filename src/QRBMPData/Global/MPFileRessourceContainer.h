#pragma once
// The resource container of a project's file manager: the resource files grouped into named
// file sets, streamed with the project as "FContainer", and written for the devices as a
// container stream (file kind ".qc8", root block "QRC8") whose write time is the version of
// the resources.
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"

namespace Platform {
class Stream;
}

namespace Filedb {
class TQRBFileDBManager;
}

namespace Mpd_ns {

class IMPFileSet {
 public:
  virtual std::wstring GetName() = 0;
  virtual Bo_ns::TBVVector<std::uint32_t>& GetItemIDs() = 0;
  virtual bool AddItem(std::uint32_t itemID) = 0;

 protected:
  ~IMPFileSet() = default;
};

class TMPFileSet : public Bo_ns::TBlockObject, public IMPFileSet {
 public:
  TMPFileSet(Bo_ns::IBlockObject* parent, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileSet"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::wstring GetName() override { return name_.GetText(); }
  bool SetName(const std::wstring& name) { return name_.SetText(name); }
  Bo_ns::TBVVector<std::uint32_t>& GetItemIDs() override { return items_; }
  bool AddItem(std::uint32_t itemID) override;

 private:
  Bo_ns::TBVarString2 name_;
  Bo_ns::TBVVector<std::uint32_t> items_;
};

class TMPFileRessourceContainer : public Bo_ns::TBlockObject {
 public:
  TMPFileRessourceContainer(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint32_t version);
  ~TMPFileRessourceContainer() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPFileRessourceContainer"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The set at that index, null beyond the last.
  TMPFileSet* GetFileSet(std::uint32_t index);
  // The set of that name (compared without case), null when there is none.
  IMPFileSet* FindFileSet(const std::wstring& name);
  TMPFileSet* AddFileSet(const std::wstring& name);
  std::uint32_t GetFileSetCount();

  // Writes the container stream: the sets and the files of the database, the version as the
  // stream's write time. True when it was written.
  bool Write(Platform::Stream& stream, std::uint32_t version, Filedb::TQRBFileDBManager* files);

 private:
  std::uint32_t version_;
  Bo_ns::TBOVector<TMPFileSet, 0, 0> sets_;
};

}  // namespace Mpd_ns
