#pragma once
// Flat lists of the project's device users, colour palettes and a TFT scheme's container types,
// each within its limit, with the users' token actions; and the list of a device's web-enabled
// TFT displays with their web settings.
#include <cstdint>
#include <string>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAdministration;
class IBaseDevice;
class ITFTScheme;
class IWebConfig;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeUser = 0x112003A;
inline constexpr std::uint32_t kCtrlTypePalettes = 0x112007C;
inline constexpr std::uint32_t kCtrlTypeTFTContainerType = 0x1120084;
inline constexpr std::uint32_t kCtrlTypeTFTDisplayList = 0x1120083;
inline constexpr std::uint32_t kActionUpdateUserToken = 301;
inline constexpr std::uint32_t kActionCopyUserToken = 302;
// The application's messages that run 301 and 302 on the users list.
inline constexpr std::uint32_t kMsgUpdateUserToken = 0x0400 + 317;
inline constexpr std::uint32_t kMsgCopyUserToken = 0x0400 + 318;
inline constexpr std::uint32_t kMaxTFTContainerTypes = 200;

// Enters the users list in the controller factory's table.
bool RegisterUserController();

// Where a copied token goes; the GUI puts it on the system clipboard. Returns the sink before.
using TUserTokenClipboardSink = void (*)(const std::wstring& text);
TUserTokenClipboardSink SetUserTokenClipboardSink(TUserTokenClipboardSink sink);

// The device users of the project's administration.
class TEditControllerUser : public TEditControllerMPBOBase {
 public:
  TEditControllerUser(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerUser() override;

  // The users of the open project's administration.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"User"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the user's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  // A pasted user gets a token of its own, in the paste's undo step.
  void DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* copy) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeUser); }

  // Run 301 and 302 on the current selection; true when the action succeeded.
  bool OnUpdateToken();
  bool OnCopyToken();

  Bo_ns::IBOBaseVector* GetUsers() const { return users_; }
  Mpd_ns::IAdministration* GetAdministration() const { return administration_; }
  std::uint32_t GetLimit() const { return limit_; }

 private:
  std::uint32_t Count() const;
  bool RunOnSelection(std::uint32_t actionID);

  Bo_ns::IBOBaseVector* users_ = nullptr;
  Mpd_ns::IAdministration* administration_ = nullptr;
  std::uint32_t limit_ = 0;
};

// The colour palettes of the project's global data, with "+" and "-".
class TEditControllerPalettes : public TEditControllerMPBOBase {
 public:
  TEditControllerPalettes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPalettes() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Color Palette"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePalettes); }

  Bo_ns::IBOBaseVector* GetPalettes() const { return palettes_; }
  std::uint32_t GetLimit() const { return limit_; }

 private:
  Bo_ns::IBOBaseVector* palettes_ = nullptr;
  std::uint32_t limit_ = 0;
};

// The container types of a device's TFT scheme, at most 200.
class TEditControllerTFTContainerType : public TEditControllerMPBOBase {
 public:
  TEditControllerTFTContainerType(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerTFTContainerType() override;

  // A scheme stands for its container types.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override { return L"TFT View Container Types"; }
  std::wstring GetElementTypeName() override { return L"TFT Container Type"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // Pasted types become the selection.
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeTFTContainerType); }

  Mpd_ns::ITFTScheme* GetScheme() const { return scheme_; }

 private:
  std::uint32_t Count() const;

  Bo_ns::IBOBaseVector* types_ = nullptr;
  Mpd_ns::ITFTScheme* scheme_ = nullptr;
};

// The web-enabled TFT unit part types ("WebEnabled_TFTs", each item's value a part type) and
// the device's web configuration the list was filled for (null without one).
struct TTFTDisplayListData {
  Bo_ns::TObjectsList partTypes;
  Mpd_ns::IWebConfig* webConfig = nullptr;
};

// A device's TFT display units that a web remote may show, each with its web settings.
class TEditControllerTFTDisplayList : public TEditControllerMPBOBase {
 public:
  TEditControllerTFTDisplayList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerTFTDisplayList() override;

  std::wstring GetElementTypeName() override { return L"TFT Display List"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 "<unit name> Display", 1-4 "Enabled", "Caption", "ViewOnly", "AuthGroup" of a
  // configuration (empty for a unit without one).
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A listed unit without web settings gets its configuration, which takes the row.
  bool DoCanSelect(Bo_ns::IQRBEditObject*& element) override;
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The device of the project tree's selection, whatever the master is.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeTFTDisplayList); }

  TTFTDisplayListData* GetData() const { return data_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

 private:
  bool IsWebTFTType(std::uint32_t partType) const;
  Mpd_ns::IBaseDevice* CurrentDevice();

  TTFTDisplayListData* data_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
};

}  // namespace Qrbobjedit
