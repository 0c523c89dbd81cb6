#pragma once
// TUserFrm: the device users of the project's administration ("User Accounts"): the list of
// users with its buttons on the left, and "Edit User" with the user's groups ("Member of
// Groups", ticked) and the user's property editors ("GUI_DEVICEUSER") on the right, enabled only
// while a device user is selected. The lists are the pages registered under the frame's class;
// each enable takes the object selected in the project tree.
#include "Mixplan/GlobalControlFrm.h"

class QGroupBox;

namespace Mixplan {

class TUserFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TUserFrm(QWidget* owner);
  ~TUserFrm() override;

  TPage* UsersPage() const { return users_; }
  TPage* GroupsPage() const { return groups_; }
  // Enables "Edit User" for the user controller's first selected element.
  void ShowSelection();

  QGroupBox* UserListBox = nullptr;
  QGroupBox* UserEditBox = nullptr;
  QGroupBox* GroupBoxGroups = nullptr;
  QWidget* Panel4 = nullptr;
  QMenu* PopupMenu = nullptr;

 private:
  TPage* users_ = nullptr;
  TPage* groups_ = nullptr;
};

// Puts the frame class in place of the list frame of the same name.
void RegisterUserFrame();

}  // namespace Mixplan
