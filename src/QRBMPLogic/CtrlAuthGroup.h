#pragma once
// TEditControllerAuthGroup: the project's user groups, either as a check list beside a master
// controller (a tick shows and sets whether the master's first selected object, through its
// "AuthGroup" property, belongs to the group) or as a plain selection list that starts with the
// entry of the groups' "Any User" provider.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IItemIDProvider;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeAuthGroup = 0x1120039;
// Every row has a check box (with a master and selection mode off).
inline constexpr unsigned kAuthGroupOptionCheckBoxes = 8;
// The master's action that sets or clears a group in its selection's "AuthGroup".
inline constexpr std::uint32_t kActionSetAuthGroup = 201;

// Enters the class in the controller factory's table.
bool RegisterAuthGroupController();

class TEditControllerAuthGroup : public TEditControllerMPBOBase {
 public:
  TEditControllerAuthGroup(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerAuthGroup() override;

  // The user groups of the active project's administration data.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Authorisation Group"; }
  // Column 0 the row number, columns -1 and 1 the label.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // A group in use (labelled) or any group with show all groups; in selection mode also the
  // provider's own entry.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  // Runs the master's action 201 for the first selected group ("Value" true for 2).
  void SetCheckState(std::int32_t state);
  // Finds the "Any User" provider and takes the group vector.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The groups, whatever the master's selection is.
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  // In selection mode the provider's entry comes first.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void DoVisualizerMessage(Platform::WParam wParam) override;
  // A change of the master's selection shows the ticks anew.
  void DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeAuthGroup); }

  // Only stored: the caller refreshes the list.
  void SetSelectionMode(bool on) { selectionMode_ = on; }
  void SetShowAllGroups(bool on) { showAllGroups_ = on; }
  bool GetSelectionMode() const { return selectionMode_; }
  bool GetShowAllGroups() const { return showAllGroups_; }
  Bo_ns::IItemIDProvider* GetIDProvider() const { return idProvider_; }
  Bo_ns::IBOBaseVector* GetGroupVector() const { return groups_; }

 private:
  Bo_ns::IQRBEditObject* ProviderEditObject() const;

  Bo_ns::IItemIDProvider* idProvider_ = nullptr;
  bool selectionMode_ = false;
  bool showAllGroups_ = false;
  Bo_ns::IBOBaseVector* groups_ = nullptr;
};

}  // namespace Qrbobjedit
