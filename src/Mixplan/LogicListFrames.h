#pragma once
// The logic list frames: a list of one kind of logic object in its group on the left and, on the
// right, the selected element's label field or the editors of its properties. TMuteLogicFrm and
// TMonitorFunctionsFrm (the selectors) and TSelectorSourceListFrm are pages of the audio system
// frame; TCombiLogicFrm, TSnapshotLogicFrm and TTimerFrm pages of the virtual mixer frame;
// TLevelDetectFrm the frame of a level detect. Each list is the list page registered under the
// frame's class, its controller constructed by the frame.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace Mpd_ns {
class IAudio;
}

namespace Qrbobjedit {
class TEditControllerPropMan;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class TLogicListFrm : public TListPagesFrm {
  Q_OBJECT

 public:
  enum class TExit { kNothing, kDeactivate, kClear };
  struct TShape {
    std::uint32_t kind = 0;
    const char* listName = "";
    const char* listCaption = "";
    const char* listGroupName = "";
    // The detail group; null caption: the editors without a group of their own.
    const char* detailCaption = nullptr;
    const char* detailName = "";
    // The panel of the editor container; null: the detail is the label field.
    const char* editorPanel = nullptr;
    const char* labelEdit = nullptr;
    // The most characters the label field takes.
    std::int32_t labelLength = 16;
    // The page's name field stays above the list where the detail is an editor container.
    bool keepNameField = false;
    // The list's popup menu under the form's name; null keeps the page's.
    const char* popupName = nullptr;
    // The list header in the frame's font.
    bool headerFont = false;
    std::vector<std::pair<std::uint32_t, const char*>> buttons;
    std::vector<std::pair<std::uint32_t, const char*>> menu;
    // The Remove item (action 7) answers the Del key.
    bool removeOnDel = false;
    bool captionOnInit = false;
    TExit exit = TExit::kNothing;
    // The list's context for the application's current object; null when there is none.
    std::function<Bo_ns::IBlockObject*(Bo_ns::IBlockObject*)> contextOf;
    // The logic interface whose elements get the label field enabled (label detail only).
    std::function<bool(Bo_ns::IQRBEditObject*)> isElement;
    // An object that gives no context empties the list (the pages of the audio system frame);
    // otherwise the list keeps what it shows.
    bool emptyWithoutContext = false;
    // The detail group holds the editors and keeps the editors' readable width.
    bool wideDetail = false;
  };

  TLogicListFrm(QWidget* owner, const std::wstring& frameClass, TShape shape);
  ~TLogicListFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  TPage* ListPage() const { return page_; }
  Qrbobjedit::TQRBEditControllerBase* Controller() const { return page_ ? page_->controller : nullptr; }
  QGroupBox* ListGroup() const { return listGroup_; }
  QGroupBox* DetailGroup() const { return detail_; }
  QLineEdit* LabelEdit() const { return label_; }
  Qrbobjedit::TQRBEditorContainer* Editors() const;
  // The context the list takes for the application's current object (selector 1).
  Bo_ns::IBlockObject* CurrentContext() const;

 protected:
  // Sets the list's context from the application's current object: none when the object does
  // not give one.
  void TakeCurrentContext();
  QSplitter* Sides() const { return sides_; }

 private:
  void Arrange();
  void ShowLabel();

  TShape shape_;
  TPage* page_ = nullptr;
  QSplitter* sides_ = nullptr;
  QGroupBox* listGroup_ = nullptr;
  QGroupBox* detail_ = nullptr;
  QLineEdit* label_ = nullptr;
};

class TMuteLogicFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TMuteLogicFrm(QWidget* owner);
};

class TCombiLogicFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TCombiLogicFrm(QWidget* owner);
};

class TSnapshotLogicFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TSnapshotLogicFrm(QWidget* owner);
};

class TLevelDetectFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TLevelDetectFrm(QWidget* owner);
  void SelectObject(Bo_ns::IBlockObject* object) override;
};

class TMonitorFunctionsFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TMonitorFunctionsFrm(QWidget* owner);
};

class TTimerFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TTimerFrm(QWidget* owner);
  ~TTimerFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerPropMan* MixerController() const { return mixer_; }
  Qrbobjedit::TQRBEditorContainer* MixerEditors() const { return mixerEditors_.get(); }

 private:
  Qrbobjedit::TEditControllerPropMan* mixer_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> mixerEditors_;
};

// The level detect frame's context: the nearest object vector at or above the object handed in
// (stepping up only from a handed object); without one the current object, tested once.
Bo_ns::IBlockObject* LevelDetectFrameContextOf(Bo_ns::IBlockObject* handed, Bo_ns::IBlockObject* current);

// The count label of the selector source lists: "Too many Entries (remove %d )" above the
// maximum, else the free number followed by " Entries available".
QString SelSourceCountText(std::int64_t maximum, std::int64_t used);

void RegisterLogicListFrames();

}  // namespace Mixplan
