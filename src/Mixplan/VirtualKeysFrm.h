#pragma once
// TVirtualKeysFrm: the virtual keys of a mixer. " Virtual Keys " lists them with "Add" and
// "Remove"; " Key Options " shows the selected virtual key's editors ("GUI_VIRTUALKEY") above
// the editors of its key, both active only while a virtual key is selected. The key list
// follows the virtual key chosen; the virtual key list follows the key's function and property
// edits. The lists are the pages registered under the frame's class.
#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QTabWidget;

namespace Mixplan {

class TVirtualKeysFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TVirtualKeysFrm(QWidget* owner);
  ~TVirtualKeysFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override;

  TPage* KeysPage() const { return virtualKeys_; }
  TPage* KeyPage() const { return keys_; }
  Qrbobjedit::TQRBEditorContainer* VirtualKeyEditors() const;
  Qrbobjedit::TQRBEditorContainer* KeyEditors() const;
  // Both option containers active only while a virtual key is selected.
  void ShowSelection();

  QGroupBox* GroupBoxKeys = nullptr;
  QGroupBox* GroupBoxOptions = nullptr;
  QWidget* pnVirtualKeyOptions = nullptr;

 private:
  TPage* virtualKeys_ = nullptr;
  TPage* keys_ = nullptr;
};

void RegisterVirtualKeysFrame();

}  // namespace Mixplan
