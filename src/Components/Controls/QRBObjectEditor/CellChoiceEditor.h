#pragma once
// A cell editor that offers a list of choices (a drop-down list) to a controller that edits its
// cells in place. Controllers are free of widgets: they describe the choices, and the tree's
// library, which installs the two functions below, makes the drop-down list and reads the
// chosen value back from it. Without them no editor is made and no value is read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace VTControls {
class IVTEditLink;
class TVTFilterableStringTree;
}  // namespace VTControls

namespace Qrbobjedit {

struct TCellChoice {
  std::wstring text;
  std::int64_t value = 0;
};

struct TCellChoiceList {
  std::vector<TCellChoice> items;
  // The item shown first; -1 for none.
  std::int32_t itemIndex = -1;
};

// Makes a hidden drop-down list of the choices with the tree as parent and hands it to the tree
// through a new edit link.
using TCellChoiceEditorMaker = void (*)(VTControls::TVTFilterableStringTree* tree, const TCellChoiceList& choices,
                                        std::shared_ptr<VTControls::IVTEditLink>& editLink);
// The value of the chosen item of such an editor; false when the control is none of them or has
// no item chosen.
using TCellChoiceEditorReader = bool (*)(QWidget* editor, std::int64_t& value);

void SetCellChoiceEditorFunctions(TCellChoiceEditorMaker maker, TCellChoiceEditorReader reader);
bool MakeCellChoiceEditor(VTControls::TVTFilterableStringTree* tree, const TCellChoiceList& choices,
                          std::shared_ptr<VTControls::IVTEditLink>& editLink);
bool ReadCellChoiceEditor(QWidget* editor, std::int64_t& value);

}  // namespace Qrbobjedit
