/*
 * Keeps the two functions the GUI side installs and forwards each request to them, answering false
 * while one is not installed or the tree or editor is null.
 */
#include "Components/Controls/QRBObjectEditor/CellChoiceEditor.h"

#include <atomic>

namespace Qrbobjedit {

namespace {

std::atomic<TCellChoiceEditorMaker> cellChoiceMaker{nullptr};
std::atomic<TCellChoiceEditorReader> cellChoiceReader{nullptr};

}  // namespace

void SetCellChoiceEditorFunctions(TCellChoiceEditorMaker maker, TCellChoiceEditorReader reader) {
  cellChoiceMaker = maker;
  cellChoiceReader = reader;
}

bool MakeCellChoiceEditor(VTControls::TVTFilterableStringTree* tree, const TCellChoiceList& choices,
                          std::shared_ptr<VTControls::IVTEditLink>& editLink) {
  // Read once, so that the test and the call use the same function even when another is installed
  // in between.
  TCellChoiceEditorMaker maker = cellChoiceMaker;
  if (!maker || !tree) return false;
  maker(tree, choices, editLink);
  return editLink != nullptr;
}

bool ReadCellChoiceEditor(QWidget* editor, std::int64_t& value) {
  TCellChoiceEditorReader reader = cellChoiceReader;
  return reader && editor && reader(editor, value);
}

}  // namespace Qrbobjedit
