#pragma once
// The drop-down list that a controller's choice cell editor becomes in a tree: installed for the
// whole process by the first tree visualizer.
namespace Qrbobjedit {

void InstallCellChoiceEditLink();

}  // namespace Qrbobjedit
