#pragma once
// IVSTInplaceEdit: what a controller implements to let the tree visualizer edit its cells in
// place. The visualizer finds it on the controller by dynamic cast; a controller without it
// gets no cell editing. The tree and the editor are only named here, so a controller that
// implements the interface needs no widget header unless it builds an editor of its own.
#include <cstdint>
#include <memory>

class QWidget;

namespace Bo_ns {
class IQRBEditObject;
}

namespace VTControls {
class IVTEditLink;
class TVTFilterableStringTree;
}  // namespace VTControls

namespace Qrbobjedit {

class IVSTInplaceEdit {
 public:
  // Makes the editor of the cell. A link left empty gets the visualizer's plain text editor,
  // which starts with the cell's text.
  virtual void CreateEditor(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                            std::int32_t column, std::shared_ptr<VTControls::IVTEditLink>& editLink) = 0;
  // Whether the cell may be edited; allowed comes in true.
  virtual void Editing(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                       std::int32_t column, bool& allowed) = 0;
  // The edit was accepted: the editor control holds the new value (the plain text editor is a
  // QLineEdit).
  virtual void EditChanged(VTControls::TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject* element,
                           std::int32_t column, QWidget* editorControl) = 0;

 protected:
  ~IVSTInplaceEdit() = default;
};

}  // namespace Qrbobjedit
