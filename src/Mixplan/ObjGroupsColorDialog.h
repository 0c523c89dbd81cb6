#pragma once
// The colour dialog of the object groups' "Color..." action: the program's colour dialog on the
// active window, installed for the edit controller, which knows no widgets.
namespace Mixplan {

void InstallObjGroupsColorDialog();

}  // namespace Mixplan
