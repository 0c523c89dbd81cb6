#pragma once
// TQRBEdit_ComboBox ("ComboBox"): a reference property of the selected object as a drop-down
// list of the objects it may refer to, each with its picture where its owner names one; a
// choice writes the chosen object through the controller.
#include <string>
#include <vector>

#include <QPixmap>

#include "Mixplan/QRBEditorBase.h"

class QComboBox;

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_ComboBox : public TQRBEditorBase {
 public:
  TQRBEdit_ComboBox(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                    TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_ComboBox() override;

  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  // Gives each line its 16 x 16 picture; the list shows pictures only when one was loaded.
  void InitImages(QComboBox* box);
  // The choice of line index, as the list's change event makes it.
  void OnChange(int index);

  QComboBox* GetComboBox() const { return box_; }
  const std::vector<QPixmap>& GetImages() const { return images_; }
  bool ShowsImages() const { return showImages_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QComboBox* box_ = nullptr;
  std::vector<QPixmap> images_;
  bool showImages_ = false;
};

// The prefix under which the program's bitmaps are found among its Qt resources.
inline constexpr const char* kBitmapResourcePrefix = ":/QRBBitmaps/";

}  // namespace Qrbobjedit
