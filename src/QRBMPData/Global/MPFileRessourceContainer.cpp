#include "QRBMPData/Global/MPFileRessourceContainer.h"

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBInstaller/FileDB.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"

namespace Bo_ns {
template class TBOVector<Mpd_ns::TMPFileSet, 0, 0>;
}

namespace Mpd_ns {

namespace {

// What a container stream holds: the version, the sets, and per file its label, type and bytes.
class TContainerImage : public Bo_ns::TBlockObject {
 public:
  TContainerImage(TMPFileRessourceContainer* container, Filedb::TQRBFileDBManager* files,
                  std::uint32_t version)
      : TBlockObject(nullptr, 0, false, 0),
        container_(container),
        files_(files),
        version_(version) {}
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TContainerImage"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    Bo_ns::TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    values->DoIOUInt32(L"Version", &version_);
    EndIO(values);
    Bo_ns::IBlockObject* sets = container_;
    filter->DoIONamedBO(L"&Sets", &sets, container_->GetID());
    if (!files_) return;
    Bo_ns::IBOBaseVector* items = files_->GetFiles();
    for (std::uint32_t i = 0; i < items->Size(); ++i) {
      auto* item = dynamic_cast<TMPFileRessourceInfo*>(items->GetByIndex(i));
      if (!item) continue;
      std::uint32_t id = item->GetID();
      Bo_ns::TBlockFilter* file = filter;
      BeginIO(file, L"&File", id, 0, -1, false);
      Bo_ns::TBVarString2 label(nullptr, 255, item->GetLabel(), Bo_ns::VS_BIG_SIZE, nullptr);
      std::uint32_t type = item->GetFileType();
      file->DoIOValue(L"Label", &label);
      file->DoIOUInt32(L"FileType", &type);
      item->GetContent()->SetPosition(0);
      file->DoIOStream(L"*Content", item->GetContent());
      EndIO(file);
    }
  }

 private:
  TMPFileRessourceContainer* container_;
  Filedb::TQRBFileDBManager* files_;
  std::uint32_t version_;
};

}  // namespace

// ---- TMPFileSet ----

TMPFileSet::TMPFileSet(Bo_ns::IBlockObject* parent, std::uint32_t id)
    : TBlockObject(parent, id, false, 0),
      name_(this, 64, L"", 0, nullptr),
      items_(this, 2, L"Item", 0) {}

void TMPFileSet::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Name", &name_);
  EndIO(values);
  Bo_ns::IBlockObject* items = &items_;
  filter->DoIONamedBO(L"&Items", &items, 2);
}

bool TMPFileSet::AddItem(std::uint32_t itemID) {
  if (items_.Contains(itemID)) return false;
  items_.Insert(items_.Size(), &itemID);
  return true;
}

// ---- TMPFileRessourceContainer ----

TMPFileRessourceContainer::TMPFileRessourceContainer(Bo_ns::IBlockObject* parent, std::uint32_t id,
                                                     std::uint32_t version)
    : TBlockObject(parent, id, false, 0), version_(version), sets_(this, 2, L"FileSet", 0) {}

TMPFileRessourceContainer::~TMPFileRessourceContainer() { sets_.Clear(); }

void TMPFileRessourceContainer::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"Version", &version_);
  EndIO(values);
  Bo_ns::IBlockObject* sets = &sets_;
  filter->DoIONamedBO(L"&FileSets", &sets, 2);
}

TMPFileSet* TMPFileRessourceContainer::GetFileSet(std::uint32_t index) {
  return index < sets_.Size() ? sets_[index] : nullptr;
}

IMPFileSet* TMPFileRessourceContainer::FindFileSet(const std::wstring& name) {
  for (std::uint32_t i = 0; i < sets_.Size(); ++i)
    if (TMPFileSet* set = sets_[i]; set && Platform::CompareNoCase(set->GetName(), name) == 0)
      return set;
  return nullptr;
}

TMPFileSet* TMPFileRessourceContainer::AddFileSet(const std::wstring& name) {
  auto* set = dynamic_cast<TMPFileSet*>(sets_.InsertNew(-1));
  if (set) {
    set->SetID(sets_.Size(), 0);
    set->SetName(name);
  }
  return set;
}

std::uint32_t TMPFileRessourceContainer::GetFileSetCount() { return sets_.Size(); }

bool TMPFileRessourceContainer::Write(Platform::Stream& stream, std::uint32_t version,
                                      Filedb::TQRBFileDBManager* files) {
  TContainerImage image(this, files, version);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version_ << 24;
  versions.lowestSoftwareVersion = versions.fileVersion;
  Bo_ns::TBinaryFilter32 filter(&stream, 0x42 | Bo_ns::BF_MODE_KEEP_WRITE_TIME, &versions);
  *filter.GetWriteTimeRef() = version;
  return filter.Write(L"QRC8", &image) < Bo_ns::BF_FIRST_ERROR;
}

}  // namespace Mpd_ns
