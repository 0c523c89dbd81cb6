#pragma once
// The combo box editors of the display-line grid: a hidden TQRBComboBox parented to the grid,
// filled with the entries of the database list of the cell, wrapped in a grid edit link.

namespace Mixplan {

// Installs the editors for every display-line controller.
void InstallDisplayLineEditors();

}  // namespace Mixplan
