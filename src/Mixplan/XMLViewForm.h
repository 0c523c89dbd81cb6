#pragma once
// TXMLViewFrm: the "XML View" window, an object of the project written by the XML block filter
// and shown as an XML tree. F5 writes it again; "Copy to Clipboard" copies the selected node's
// XML text.
#include <QWidget>

class QAction;
class QLabel;

namespace Bo_ns {
class IBlockObject;
}

namespace VTControls {
class TXMLTree;
}

namespace Mixplan {

class TXMLViewFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TXMLViewFrm(QWidget* owner);
  ~TXMLViewFrm() override;

  void SetObject(Bo_ns::IBlockObject* object) { object_ = object; }
  Bo_ns::IBlockObject* GetObject() const { return object_; }
  // Writes the object again; an object deleted meanwhile changes nothing.
  void RefreshXMLExecute();
  void ActCopyClipboardExecute();
  bool ActCopyClipboardUpdate() const;

  VTControls::TXMLTree* Tree() const { return tree_; }
  QString StatusText() const;
  QAction* RefreshAction() const { return refresh_; }
  QAction* CopyAction() const { return copy_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  VTControls::TXMLTree* tree_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* refresh_ = nullptr;
  QAction* copy_ = nullptr;
  Bo_ns::IBlockObject* object_ = nullptr;
};

}  // namespace Mixplan
