#pragma once
// The built-in 16 x 16 "link" icon of the logic controllers' image lists.
class QIcon;

namespace Mp_ctrls {

// Loads the icon from its built-in icon-file bytes; false without an icon.
bool LoadLinkIcon(QIcon* icon);

}  // namespace Mp_ctrls
