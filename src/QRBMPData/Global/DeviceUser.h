#pragma once
// A login of the installation's devices and web applications. The devices check the name and
// the password by their CRC-32 values: the project keeps those check values and never the clear
// password, which is reduced to its check value as soon as it is set or read from a file.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ConfidentialValues.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class IQRBProperty;
class TItemIDProvider;
class TQRBPropertyData;
}  // namespace Bo_ns

namespace Mpd_ns {

// Files before this version carry users without a token.
constexpr std::uint32_t DEVICEUSER_VERSION_TOKEN = 0x09006400;
// Where the default PIN is kept in the settings store; 0x7395 unless set.
inline constexpr const wchar_t* DEVICEUSER_SETTINGS_KEY = L"Software\\QRB\\Mixplan\\DeviceUsers";
inline constexpr const wchar_t* DEVICEUSER_SETTINGS_PIN = L"DefaultPIN";
constexpr std::uint16_t DEVICEUSER_BUILTIN_PIN = 0x7395;

// The PIN a new user gets and that UpdateToken leaves without a password.
std::uint16_t DeviceUserDefaultPIN();
// Whether the text has a UTF-16 code unit outside the characters the devices can show.
bool HasCharsOutsideDeviceTable(const std::wstring& text);

class TDeviceUser : public TMPXMLObject,
                    public IDeviceUser,
                    public Bo_ns::IItemIDProviding,
                    public Bo_ns::IConfidentialValues {
 public:
  explicit TDeviceUser(Bo_ns::IBlockObject* parent);
  ~TDeviceUser() override;
  TDeviceUser(const TDeviceUser&) = delete;
  TDeviceUser& operator=(const TDeviceUser&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDeviceUser"; }
  std::wstring GetTypeName() override { return L"User"; }
  // "(User n)", n the block ID without bit 15.
  std::wstring GetDefaultName() override;
  bool IsLogicRelated() override { return true; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // A write recomputes the name's check value.
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  IMPObject* AsMPO() override { return this; }
  bool UpdateToken() override;
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // The PIN, its text, the token, the password and its check value.
  bool IsConfidentialValue(const std::wstring& propertyName) override;

  // Takes a clear password: its check value and whether it holds characters the devices lack.
  bool SetPassword(const std::wstring& text);

 private:
  void RegisterProperties();
  static void NameBefore(void* object, Bo_ns::IQRBProperty* property,
                         const Bo_ns::TQRBPropertyData& oldValue,
                         Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint8_t flags_ = 0;
  // Recomputed at every write, where a change must not become an undo step of its own.
  std::uint32_t userCRC_ = 0;
  // The password part of "SpecialInfo", known from the last password set in this session.
  bool passwordSpecial_ = false;
};

Bo_ns::IQRBClass* CreateDeviceUser(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
