#pragma once
// The colour dialog of the object groups' "Color..." action: a QColorDialog on the main
// window, installed for the edit controller, which knows no widgets.
namespace Mixplan {

void InstallObjGroupsColorDialog();

}  // namespace Mixplan
