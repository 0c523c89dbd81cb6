/*
 * Fills combo boxes, tab bars and text controls from an edit controller and passes the user's
 * choice or typing back to it. A refill has two halves: DoClearView empties the control or marks
 * it as waiting, and DoEndUpdateView fills it, so the second must follow the first wherever the
 * first switched painting off. Combo items and tabs carry the address of their element. Changes
 * made by a fill must not come back as user input: the combo box blocks its signals, the other two
 * raise filling_. Signal connections live on the hook object, so deleting the hook cuts them all.
 * The creators at the end make a visualizer only for a control of their own kind.
 */
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ECTextProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "Components/Controls/QRBVisualizers/TFTViewVisualizer.h"
#include "Components/Controls/QRBVisualizers/VisualizerHook.h"

namespace Qrbobjedit {

namespace {

// The item holds a bare address and owns nothing, so it is only good while the element lives.
QVariant ElementData(Bo_ns::IQRBEditObject* element) {
  return QVariant::fromValue(reinterpret_cast<quintptr>(element));
}

// An item without data yields 0 and so null, which callers have to test for.
Bo_ns::IQRBEditObject* ElementOf(const QVariant& data) {
  return reinterpret_cast<Bo_ns::IQRBEditObject*>(data.value<quintptr>());
}

// Runs the closing step of a fill also when the fill throws.
template <typename F>
struct TFinally {
  F step;
  // Destructors are noexcept by default, so a step that throws ends the program.
  ~TFinally() { step(); }
};
// Lets the type of the lambda be deduced from the braces; before C++20 an aggregate has no such
// deduction of its own.
template <typename F>
TFinally(F) -> TFinally<F>;

// Returning a reference to the static lets one function serve for both reading and installing the
// adjuster, and it is initialized on first use whatever the start-up order.
TCBVisualizer::TDropDownAdjuster& DropDownAdjuster() {
  static TCBVisualizer::TDropDownAdjuster adjuster = nullptr;
  return adjuster;
}

// Qt's tab bar lays all its visible tabs out at every tab it inserts, renames or removes (an
// insert also hit-tests the mouse position against the laid-out tabs), so that a fill of n
// tabs costs n layouts of up to n tabs. A hidden tab costs a layout almost nothing, and showing
// a tab, or hiding one that is not the current one, only marks the layout as out of date. So
// before its first change the fill hides every tab, the current one last, works on hidden
// tabs, and at its end shows them all again and has the bar lay them out once.
class TTabBarLayoutDeferral {
 public:
  explicit TTabBarLayoutDeferral(QTabBar* tabs) : tabs_(tabs) {}
  ~TTabBarLayoutDeferral() {
    // A fill that changed nothing never called Defer and so costs no layout.
    if (!deferred_) return;
    for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabVisible(i, true);
    // Renaming a tab to its own text lays the bar out and tells its layout of the new size.
    if (tabs_->count() > 0) tabs_->setTabText(tabs_->count() - 1, tabs_->tabText(tabs_->count() - 1));
  }
  // A copy would run the closing step a second time.
  TTabBarLayoutDeferral(const TTabBarLayoutDeferral&) = delete;
  TTabBarLayoutDeferral& operator=(const TTabBarLayoutDeferral&) = delete;

  // Called before each change of the tabs.
  void Defer() {
    if (deferred_) return;
    deferred_ = true;
    // Read before anything is hidden, since hiding the current tab changes the current index. With
    // four tabs and current 1 the order is 3, 2, 0, then 1, so the bar finds no visible tab to
    // switch to in between.
    const int current = tabs_->currentIndex();
    for (int i = tabs_->count() - 1; i >= 0; --i)
      if (i != current) tabs_->setTabVisible(i, false);
    if (current >= 0) tabs_->setTabVisible(current, false);
  }
  // An added tab is hidden until the end.
  void Added(int index) { tabs_->setTabVisible(index, false); }

 private:
  QTabBar* tabs_;
  bool deferred_ = false;
};

// Announces the selection when the control takes the focus.
QObject* MakeEnterHook(QWidget* control, TVisualizerBase* visualizer) {
  // The lambda keeps a plain pointer to the visualizer, so the hook must not outlive it; the
  // destructors see to that. Answering false leaves the event to the control.
  return new TVisualizerHook(control, [visualizer, control](QObject* watched, QEvent* event) {
    if (watched == control && event->type() == QEvent::FocusIn) visualizer->NotifySelection(control);
    return false;
  });
}

}  // namespace

// ---- combo box

TCBVisualizer::TCBVisualizer(TQRBEditControllerBase* controller, QComboBox* combo)
    : TVisualizerBase(controller), combo_(combo) {
  if (!combo) return;
  hook_ = MakeEnterHook(combo, this);
  // Qt sends activated only for a choice by the user, not for setCurrentIndex. The hook is the
  // connection's context, so the connection ends with it.
  QObject::connect(combo, &QComboBox::activated, hook_, [this](int index) { OnSelect(index); });
}

// The pointer reads null when the hook is already gone, and deleting null does nothing.
TCBVisualizer::~TCBVisualizer() { delete hook_.data(); }

// The cast to QWidget* comes before the one to void*, because WidgetOf turns such a pointer back
// into a QWidget*.
void* TCBVisualizer::GetControl() { return static_cast<QWidget*>(combo_.data()); }
QWidget* TCBVisualizer::ControlWidget() { return combo_.data(); }

void TCBVisualizer::SetDropDownAdjuster(TDropDownAdjuster adjuster) { DropDownAdjuster() = adjuster; }

void TCBVisualizer::DoClearView(TQRBEditControllerBase*) {
  if (!combo_) return;
  // Painting stays off until the closing step of DoEndUpdateView.
  combo_->setUpdatesEnabled(false);
  const QSignalBlocker quiet(combo_.data());
  combo_->clear();
}

void TCBVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  if (!combo_) return;
  QComboBox* combo = combo_.data();
  TQRBEditControllerBase* controller = GetController();
  // Declared before the closing step and so destroyed after it: setCurrentIndex in that step is
  // still silent.
  const QSignalBlocker quiet(combo);
  TFinally finish{[combo, controller] {
    Bo_ns::IQRBEditObject* selected = controller ? controller->GetFirstSelected() : nullptr;
    std::int32_t index = -1;
    // The item is found by its element and not by the controller's index, because null elements
    // get no item. With elements A, null, B the element B is item 1 though its index is 2. Without
    // a selection the index stays -1 and the box shows no choice.
    for (std::int32_t i = 0; selected && i < combo->count() && index < 0; ++i)
      if (ElementOf(combo->itemData(i)) == selected) index = i;
    combo->setCurrentIndex(index);
    combo->setEnabled(combo->count() > 0);
    // Called once the items are in, as a width can only be measured from them, and before painting
    // resumes.
    if (DropDownAdjuster()) DropDownAdjuster()(combo);
    combo->setUpdatesEnabled(true);
  }};
  // The closing step still runs here, so painting comes back on without a controller too.
  if (!controller) return;
  const std::uint32_t count = controller->GetElementCount(controller->GetRootListObject(), false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i);
    if (element) combo->addItem(QString::fromStdWString(element->GetName()), ElementData(element));
  }
}

// A negative index only clears the box's own choice and leaves the controller's selection alone.
// The selection is announced in either case.
void TCBVisualizer::OnSelect(std::int32_t index) {
  if (!combo_) return;
  if (index < 0) {
    combo_->setCurrentIndex(-1);
  } else if (TQRBEditControllerBase* controller = GetController()) {
    if (Bo_ns::IQRBEditObject* element = ElementOf(combo_->itemData(index))) controller->Select(element, true);
  }
  NotifySelection(combo_.data());
}

std::uint32_t TCBVisualizer::DoGetElementCount() {
  return combo_ ? static_cast<std::uint32_t>(combo_->count()) : 0;
}

// ---- tab bar

TTABVisualizer::TTABVisualizer(TQRBEditControllerBase* controller, QTabBar* tabs)
    : TVisualizerBase(controller), tabs_(tabs) {
  if (!tabs) return;
  hook_ = MakeEnterHook(tabs, this);
  // Unlike activated, currentChanged is also sent when code adds, removes or selects tabs, hence
  // the test of filling_.
  QObject::connect(tabs, &QTabBar::currentChanged, hook_, [this](int index) {
    if (!filling_) OnChange(index);
  });
}

TTABVisualizer::~TTABVisualizer() { delete hook_.data(); }

void* TTABVisualizer::GetControl() { return static_cast<QWidget*>(tabs_.data()); }
QWidget* TTABVisualizer::ControlWidget() { return tabs_.data(); }

void TTABVisualizer::DoClearView(TQRBEditControllerBase*) {
  if (!tabs_) return;
  tabs_->setUpdatesEnabled(false);
  // The tabs stay until the fill: it gives the kept ones their new texts and elements and adds
  // or removes only the difference. Until then the bar counts no elements.
  pendingFill_ = true;
}

void TTABVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  if (!tabs_) return;
  QTabBar* tabs = tabs_.data();
  filling_ = true;
  // Declared outside the inner block, so filling_ stays set while the deferral shows the tabs
  // again and while the current tab is chosen below.
  TFinally finish{[this, tabs] {
    filling_ = false;
    pendingFill_ = false;
    tabs->setUpdatesEnabled(true);
  }};
  TQRBEditControllerBase* controller = GetController();
  {
    // The block ends the deferral before setCurrentIndex, which then works on visible tabs that
    // are laid out.
    TTabBarLayoutDeferral deferral(tabs);
    // Tabs below this index already match their elements. With tabs a, b, c, d and elements a, x
    // the first tab is left alone, b is renamed to x, and then tabs 3 and 2 are removed.
    int kept = 0;
    if (controller) {
      for (std::uint32_t i = 0; i < controller->GetElementCount(controller->GetRootListObject(), false, false); ++i) {
        Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i);
        if (!element) continue;
        const QString text = QString::fromStdWString(controller->GetElementText(element, 0));
        if (kept < tabs->count()) {
          // An unchanged text is not set again, since that would cost a layout.
          if (tabs->tabText(kept) != text) {
            deferral.Defer();
            tabs->setTabText(kept, text);
          }
        } else {
          deferral.Defer();
          deferral.Added(tabs->addTab(text));
        }
        // Renewed even when the text is the same, because another element may bear that text. A
        // tab just added has this index too, as it was appended when the count equalled kept.
        tabs->setTabData(kept, ElementData(element));
        ++kept;
      }
    }
    // Without a controller nothing was kept, so this empties the bar.
    while (tabs->count() > kept) {
      deferral.Defer();
      tabs->removeTab(tabs->count() - 1);
    }
  }
  if (!controller) return;
  const std::int32_t selected = controller->GetSelectedIndex();
  // An index outside the tabs falls back to the first tab: 5 with three tabs gives 0, and an empty
  // bar gets -1. The controller does not hear of the fallback, because filling_ is still set.
  tabs->setCurrentIndex(selected >= 0 && selected < tabs->count() ? selected : (tabs->count() > 0 ? 0 : -1));
}

// The bar reports -1 when it has no current tab; that is announced but selects nothing.
void TTABVisualizer::OnChange(std::int32_t index) {
  if (!tabs_) return;
  if (TQRBEditControllerBase* controller = GetController(); controller && index >= 0 && index < tabs_->count())
    controller->SelectByIndex(static_cast<std::uint32_t>(index));
  NotifySelection(tabs_.data());
}

std::uint32_t TTABVisualizer::DoGetElementCount() {
  return tabs_ && !pendingFill_ ? static_cast<std::uint32_t>(tabs_->count()) : 0;
}

// ---- text

TVisualizerText::TVisualizerText(TQRBEditControllerBase* controller, QWidget* control)
    : TVisualizerBase(controller), control_(control) {
  if (!control) return;
  // At most one of the three typed pointers gets set, and the other methods branch on which one it
  // is. A widget of another kind leaves all three null and only has its focus announced.
  rich_ = qobject_cast<QTextEdit*>(control);
  if (!rich_) plain_ = qobject_cast<QPlainTextEdit*>(control);
  if (!rich_ && !plain_) line_ = qobject_cast<QLineEdit*>(control);
  hook_ = MakeEnterHook(control, this);
  auto changed = [this] {
    if (!filling_) OnTextChanged();
  };
  // Qt accepts a slot with fewer arguments than the signal, so the one lambda also serves the line
  // edit's signal, which carries the text.
  if (rich_) QObject::connect(rich_.data(), &QTextEdit::textChanged, hook_, changed);
  else if (plain_) QObject::connect(plain_.data(), &QPlainTextEdit::textChanged, hook_, changed);
  else if (line_) QObject::connect(line_.data(), &QLineEdit::textChanged, hook_, changed);
}

TVisualizerText::~TVisualizerText() { delete hook_.data(); }

void* TVisualizerText::GetControl() { return control_.data(); }

IQRBECTextProvider* TVisualizerText::Provider() {
  TQRBEditControllerBase* controller = GetController();
  return controller ? static_cast<IQRBECTextProvider*>(controller->GetInterface(IID_IQRBECTextProvider)) : nullptr;
}

// A control without the property gives an invalid variant, which converts to 0, so it works on the
// text with tag 0.
std::int32_t TVisualizerText::Tag() const { return control_ ? control_->property("Tag").toInt() : 0; }

// Setting the text sends textChanged before the call returns; filling_ keeps that from being
// stored with the provider.
void TVisualizerText::SetShownText(const QString& text) {
  filling_ = true;
  TFinally done{[this] { filling_ = false; }};
  if (rich_) rich_->setPlainText(text);
  else if (plain_) plain_->setPlainText(text);
  else if (line_) line_->setText(text);
}

void TVisualizerText::DoClearView(TQRBEditControllerBase*) {
  if (rich_ || plain_) {
    QWidget* view = rich_ ? static_cast<QWidget*>(rich_.data()) : plain_.data();
    view->setUpdatesEnabled(false);
    // Must be read before the text is emptied, which moves the cursor to the start.
    caret_ = rich_ ? rich_->textCursor().position() : plain_->textCursor().position();
  }
  SetShownText(QString());
}

void TVisualizerText::DoEndUpdateView(TQRBEditControllerBase*) {
  // The line edit never had its painting switched off nor its caret noted, so it needs no closing
  // step.
  if (!rich_ && !plain_) {
    if (IQRBECTextProvider* provider = Provider()) SetShownText(QString::fromStdWString(provider->GetText(Tag())));
    return;
  }
  TFinally finish{[this] {
    QTextCursor cursor = rich_ ? rich_->textCursor() : plain_->textCursor();
    // The character count includes the closing paragraph separator, so the last valid position is
    // one less. A caret at 10 with the new text "abc" (count 4) is clamped to 3, and an empty text
    // gives 0.
    cursor.setPosition(std::clamp(caret_, 0, static_cast<int>(cursor.document()->characterCount()) - 1));
    // textCursor() hands out a copy, so the moved cursor has to be set back.
    if (rich_) rich_->setTextCursor(cursor);
    else plain_->setTextCursor(cursor);
    (rich_ ? static_cast<QWidget*>(rich_.data()) : plain_.data())->setUpdatesEnabled(true);
  }};
  if (IQRBECTextProvider* provider = Provider()) SetShownText(QString::fromStdWString(provider->GetText(Tag())));
}

void TVisualizerText::OnTextChanged() {
  IQRBECTextProvider* provider = Provider();
  if (!provider) return;
  QString text;
  if (rich_) text = rich_->toPlainText();
  else if (plain_) text = plain_->toPlainText();
  else if (line_) text = line_->text();
  else return;
  // Each change stores the whole text, not the difference.
  provider->SetText(text.toStdWString(), Tag());
}

// ---- the factory's entries

namespace {

// Only valid for a pointer that was a QWidget* when it became void*.
QWidget* WidgetOf(void* control) { return static_cast<QWidget*>(control); }

// Null means that the control is not a combo box; a null control gives null as well. The other
// creators answer the same way for their own kinds.
IVisualizer* CreateCBVisualizer(TQRBEditControllerBase* controller, void* control) {
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(control));
  return combo ? new TCBVisualizer(controller, combo) : nullptr;
}
IVisualizer* CreateTABVisualizer(TQRBEditControllerBase* controller, void* control) {
  auto* tabs = qobject_cast<QTabBar*>(WidgetOf(control));
  return tabs ? new TTABVisualizer(controller, tabs) : nullptr;
}
IVisualizer* CreateGridVisualizer(TQRBEditControllerBase* controller, void* control) {
  auto* grid = qobject_cast<Qrb_ctrls::TQRBGrid*>(WidgetOf(control));
  return grid ? new TGridVisualizer(controller, grid) : nullptr;
}
IVisualizer* CreateTextVisualizer(TQRBEditControllerBase* controller, void* control) {
  auto* rich = qobject_cast<QTextEdit*>(WidgetOf(control));
  return rich ? new TVisualizerText(controller, rich) : nullptr;
}

// The TFT view designer is the control that implements the designer's interface.
IVisualizer* CreateTFTViewVisualizer(TQRBEditControllerBase* controller, void* control) {
  // A cross cast from the widget to an interface beside it; qobject_cast cannot do this, as the
  // interface is neither a QObject nor declared to Qt here.
  auto* designer = dynamic_cast<ITFTConfigCtrl*>(WidgetOf(control));
  return designer ? new TTFTViewVisualizer(controller, designer) : nullptr;
}

}  // namespace

void RegisterControlVisualizers() {
  RegisterVisualizerCreator(&CreateCBVisualizer);
  RegisterVisualizerCreator(&CreateTABVisualizer);
  RegisterVisualizerCreator(&CreateGridVisualizer);
  RegisterVisualizerCreator(&CreateTextVisualizer);
  RegisterVisualizerCreator(&CreateTFTViewVisualizer);
}

}  // namespace Qrbobjedit
