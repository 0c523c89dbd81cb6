#pragma once
// Selector source lists of a device's audio system: a named, ordered list of sources, each a
// left and a right audio signal with a label and a page break, from which a selector picks one.
// A list is numbered by its item ID, which is its block ID.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class IAudioID;

// {A5C76804-C91B-438E-8C19-3BD12DCDB0B2}
inline constexpr Bo_ns::TQRBClassID CLSID_TSelSource = Bo_ns::MakeClassID(
    0xA5C76804, 0xC91B, 0x438E, {0x8C, 0x19, 0x3B, 0xD1, 0x2D, 0xCD, 0xB0, 0xB2});

class ISelSource {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ISelSource() = default;
};

class ISelSourceList {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IMPObject* FindSource(IAudioID* id) = 0;
  virtual IMPObject* FindSourcePair(IAudioID* left, IAudioID* right) = 0;
  virtual Bo_ns::IBOBaseVector* GetSources() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~ISelSourceList() = default;
};

class TSelSource : public TMPXMLObject, public ISelSource {
 public:
  explicit TSelSource(Bo_ns::IBlockObject* parent);
  ~TSelSource() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSelSource"; }

  IMPObject* AsMPO() override { return this; }

  // "Values" with label, both sources and the flag byte as "Pagebreak".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"RI"; }
  bool IsLogicRelated() override { return true; }
  // The owning list's description, ".", and the label.
  std::wstring GetDescription(int flags) override;
  // Label and both sources; a copy never takes the page break.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;

  IAudioID* GetLeft();
  IAudioID* GetRight();
  std::uint8_t GetFlags() const { return flags_; }

 private:
  // The first left source also sets the right one and, while it is empty, the label.
  static void AfterLeftChange(void* self, Bo_ns::IQRBProperty*,
                              const Bo_ns::TQRBPropertyData& oldValue,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::uint8_t flags_ = 0;
  // The two source IDs, owned by their properties for the whole life of the source: a list's
  // search reads them without a look-up by name.
  IAudioID* left_ = nullptr;
  IAudioID* right_ = nullptr;
};

// The sources of a list. Renumbering leaves the sources ahead of the first one out of place
// alone: a removal renumbers only what follows it, and the unique names of the others stay.
class TSelSourceVector : public TMPObjectVec {
 public:
  template <typename... Args>
  explicit TSelSourceVector(Args&&... args) : TMPObjectVec(std::forward<Args>(args)...) {
    SetNumbersNewElements(true);
  }
  void RecalcIDs(std::uint32_t start) override;
};

class TSelSourceList : public TMPObject, public ISelSourceList, public Bo_ns::IItemIDProviding {
 public:
  explicit TSelSourceList(Bo_ns::IBlockObject* parent);
  ~TSelSourceList() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSelSourceList"; }

  IMPObject* AsMPO() override { return this; }
  // The first live source whose left is the ID and whose right is its stereo partner (the ID
  // at sub-channel 1 for a stereo signal, else the ID itself); null when none matches.
  IMPObject* FindSource(IAudioID* id) override;
  IMPObject* FindSourcePair(IAudioID* left, IAudioID* right) override;
  Bo_ns::IBOBaseVector* GetSources() override { return &sources_; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  // Null while the list belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // "ObjectLabel", then the sources unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"RS"; }
  bool IsLogicRelated() override { return true; }
  // The label, and a copy of every source of the other list behind the own ones.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  TSelSourceVector sources_;
};

Bo_ns::IQRBClass* CreateSelSource(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSelSourceList(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
