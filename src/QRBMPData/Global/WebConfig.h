#pragma once
// The web remote configuration of a device: which web applications the device offers and who
// may use them, and one entry per unit shown as a web view or offered as a web console. An
// entry carries the block ID of its unit. A console entry's "Export" is the JSON description
// of the console and the modules cabled to it, rebuilt before every write.
#include <cstdint>
#include <string>

#include "QRBData/ConfidentialValues.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

// {EBA50865-0009-42AA-8438-E64C8B2534A1}
inline constexpr Bo_ns::TQRBClassID CLSID_TWebUnitConfig = Bo_ns::MakeClassID(
    0xEBA50865, 0x0009, 0x42AA, {0x84, 0x38, 0xE6, 0x4C, 0x8B, 0x25, 0x34, 0xA1});
// {CE7586C1-8E34-4DD5-A351-8A0C240E49D6}
inline constexpr Bo_ns::TQRBClassID CLSID_TWebConsoleConfig = Bo_ns::MakeClassID(
    0xCE7586C1, 0x8E34, 0x4DD5, {0xA3, 0x51, 0x8A, 0x0C, 0x24, 0x0E, 0x49, 0xD6});

// The longest "Export" the text value holds.
constexpr std::size_t WEB_EXPORT_MAX_CHARS = 32768;
// A unit whose part names no view size gets this one.
constexpr std::uint16_t WEB_DEFAULT_VIEW_WIDTH = 213;
constexpr std::uint16_t WEB_DEFAULT_VIEW_HEIGHT = 135;

class TWebConfig : public TMPXMLObject, public IWebConfig, public Bo_ns::IConfidentialValues {
 public:
  explicit TWebConfig(Bo_ns::IBlockObject* parent);
  ~TWebConfig() override;
  TWebConfig(const TWebConfig&) = delete;
  TWebConfig& operator=(const TWebConfig&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TWebConfig"; }
  std::wstring GetTypeName() override { return L"Web Config"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The web access's password digest.
  bool IsConfidentialValue(const std::wstring& name) override;

  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  IWebUnitConfig* GetWebUnitConfig(std::uint32_t unitID) override;
  IWebConsoleConfig* GetWebConsoleConfig(std::uint32_t unitID) override;
  bool DeleteWebConfig(std::uint32_t unitID) override;
  Bo_ns::IBOBaseVector* GetWebUnitConfigs() override { return &units_; }
  Bo_ns::IBOBaseVector* GetWebConsoleConfigs() override { return &consoles_; }

 private:
  // An entry list comes after the device's unit list in the lock order (an entry asks for its
  // unit while it streams, a unit's delete takes out its entries): the unit list is its outer
  // lock, taken before it by every record, read and delete that starts at an entry.
  class TEntries : public TMPObjectVec {
   public:
    TEntries(const Bo_ns::TQRBClassID* elemClassID, TWebConfig* owner, std::uint32_t id,
             const wchar_t* elemName);
    Qrbutil_ns::IQRBSyncObject* GetOuterLock() override;

   private:
    TWebConfig* owner_;
  };

  void RegisterProperties();
  // The entry of the unit in the vector, made when the unit exists and has none.
  IMPObject* GetEntry(TMPObjectVec& vector, std::uint32_t unitID, bool withView);

  TEntries units_;
  TEntries consoles_;
  std::uint32_t flags_ = 0;
};

class TWebUnitConfig : public TMPXMLObject, public IWebUnitConfig {
 public:
  explicit TWebUnitConfig(Bo_ns::IBlockObject* parent);
  ~TWebUnitConfig() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TWebUnitConfig"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The device's unit whose ID is the entry's block ID.
  IIOUnit* GetIOUnit() override;

  IMPObject* AsMPO() override { return this; }

 private:
  std::uint32_t flags_ = 0;
};

class TWebConsoleConfig : public TMPXMLObject, public IWebConsoleConfig {
 public:
  explicit TWebConsoleConfig(Bo_ns::IBlockObject* parent);
  ~TWebConsoleConfig() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TWebConsoleConfig"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // A write rebuilds "Export" from the unit; an entry without its unit keeps the last one.
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  IIOUnit* GetIOUnit() override;

  IMPObject* AsMPO() override { return this; }

  // The JSON description of the console as "Export" holds it, styled when it fits the limit,
  // else compact, else "{}" (logged and added to the project's result infos); empty when the
  // unit is missing.
  std::wstring BuildExport(std::size_t limit = WEB_EXPORT_MAX_CHARS);

 private:
  std::uint32_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateWebConfig(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateWebUnitConfig(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateWebConsoleConfig(Bo_ns::IBlockObject* parent,
                                         Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
