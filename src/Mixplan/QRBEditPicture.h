#pragma once
// The picture editors: TQRBEdit_PictureSelect ("PictureSelect"), a combo box whose entries show
// previews of the pictures their objects carry, on a background the user can switch, and
// TQRBEdit_PictureView ("PictureView"), the picture a property holds as a stream, scaled into
// a grey frame with its size and colour depth as text.
#include <QColor>
#include <QImage>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace Bo_ns {
class IQRBClass;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

// The three background buttons of both editors (white, grey, black), 25 x 25 at 120, 95, 70.
struct TPictureColorButtons {
  QPushButton* white = nullptr;
  QPushButton* grey = nullptr;
  QPushButton* black = nullptr;
};

// A picture decoded from its bytes; a null image when they are no picture.
QImage DecodePicture(std::span<const std::uint8_t> bytes);
// The bytes of the picture an entry's object carries: a project resource file itself, or the
// file item that owns an item-ID provider; empty for any other object.
std::span<const std::uint8_t> PictureBytesOf(Bo_ns::IQRBClass* object);
// The name of a picture's colour depth, as the view's info text gives it.
std::wstring PictureDepthName(const QImage& image);

class TQRBEdit_PictureSelect : public TQRBEditorBase {
 public:
  TQRBEdit_PictureSelect(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                         TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_PictureSelect() override;

  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  // The choice of an entry: its object is written into the bound property.
  void OnChange(int index);
  // A background button's click.
  void SetBackground(const QColor& colour);
  // The preview of an entry's object, decoded once per update; null when it has none.
  const QImage& PreviewOf(Bo_ns::IQRBClass* object);

  QComboBox* GetList() const { return list_; }
  const TPictureColorButtons& GetColorButtons() const { return buttons_; }
  bool AreColorButtonsShown() const { return colorButtonsShown_; }
  QColor GetBackground() const { return background_; }
  std::uint32_t GetPreviewWidth() const { return previewWidth_; }
  std::uint32_t GetPreviewHeight() const { return previewHeight_; }
  std::uint32_t GetMarginsOption() const { return margins_; }
  bool IsShowingText() const { return showText_; }
  std::int32_t GetTextHeight() const { return textHeight_; }
  std::int32_t GetEntryHeight() const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QComboBox* list_ = nullptr;
  TPictureColorButtons buttons_;
  std::uint32_t previewWidth_ = 16;
  std::uint32_t previewHeight_ = 16;
  std::uint32_t margins_ = 2;
  std::int32_t labelSize_ = -1;
  bool showText_ = true;
  bool colorButtonsShown_ = true;
  std::int32_t textHeight_ = 0;
  QColor background_;
  std::map<Bo_ns::IQRBClass*, QImage> previews_;
  bool warned_ = false;
};

class TQRBEdit_PictureView : public TQRBEditorBase {
 public:
  TQRBEdit_PictureView(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_PictureView() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  QLabel* GetImage() const { return image_; }
  QLabel* GetInfoLabel() const { return info_; }
  QWidget* GetFramePanel() const { return frame_; }
  const TPictureColorButtons& GetColorButtons() const { return buttons_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QLabel* image_ = nullptr;
  QLabel* info_ = nullptr;
  QWidget* frame_ = nullptr;
  TPictureColorButtons buttons_;
  bool warned_ = false;
};

}  // namespace Qrbobjedit
