/*
 * Shows a list of GUI frames as tabs that share one editor container, which moves to whichever
 * page is current. DoBeginUpdate makes the tabs from the bound name; OnPageChange creates the
 * container on first need, puts it on the page and gives it the frame name. Each page's object
 * name holds its frame name and is also the key for the caption lookup. Either the editor or the
 * widgets may be destroyed first, and the page callbacks together with pagesGone_ settle who drops
 * the container.
 */
#include "Mixplan/QRBEditPageControl.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

inline constexpr std::uint32_t kPageInfoControllerKind = 0x1120003;
inline constexpr std::int32_t kEdPageTop = 5;

// A tab's page. Going away before its editor (when the widgets are torn down first), it lets the
// editor release the page container while the container's host, a child of a page, still lives.
class TTabSheet : public QWidget {
 public:
  explicit TTabSheet(std::function<void()> released) : released_(std::move(released)) {}
  ~TTabSheet() override {
    if (released_) released_();
  }
  // Called by the editor's destructor, so that a page outliving the editor does not call back into
  // it.
  void Forget() { released_ = nullptr; }

 private:
  std::function<void()> released_;
};

// Splits at commas, trims blanks and tabs and drops empty pieces: "A, ,B " gives "A" and "B".
// Order and duplicates are kept.
std::vector<std::wstring> SplitNames(const std::wstring& text) {
  std::vector<std::wstring> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no comma left, find gives npos; limiting it to the text size makes the next start size
    // + 1, which ends the loop. Unlimited, npos + 1 would wrap to 0 and start over.
    const std::size_t comma = std::min(text.find(L',', start), text.size());
    std::wstring name = text.substr(start, comma - start);
    const auto first = name.find_first_not_of(L" \t");
    const auto last = name.find_last_not_of(L" \t");
    name = first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1);
    if (!name.empty()) names.push_back(name);
    start = comma + 1;
  }
  return names;
}

const TQRBClassDocInfo kPageChildren[] = {
    {L"data", L"Liste der GUI-Frames (durch Komma getrennt)", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_PageControl::TQRBEdit_PageControl(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

// The pages are disarmed before the container is dropped, because their callbacks write to this
// editor.
TQRBEdit_PageControl::~TQRBEdit_PageControl() {
  if (pages_)
    for (int i = 0; i < pages_->count(); ++i)
      if (auto* sheet = dynamic_cast<TTabSheet*>(pages_->widget(i))) sheet->Forget();
  pageContainer_.reset();
}

TQRBEditorBase* TQRBEdit_PageControl::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                             TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_PageControl(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_PageControl::Describe() {
  static const TQRBClassDocInfo doc(L"PageControl", L"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.",
                                    kPageChildren, 5);
  return &doc;
}

bool TQRBEdit_PageControl::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_PageControl));
  return true;
}

// The first page is the container's starting parent, or the tab widget itself when there are no
// pages. Once the pages are being torn down no new container is made and the result is null, so
// callers must test it.
TQRBEditorContainer* TQRBEdit_PageControl::EnsurePageContainer() {
  if (!pageContainer_ && pages_ && !pagesGone_) {
    QWidget* first = pages_->count() > 0 ? pages_->widget(0) : static_cast<QWidget*>(pages_.data());
    pageContainer_ = std::make_unique<TQRBEditorContainer>(kPageInfoControllerKind, first, dataSource_, GetProvider());
    pageContainer_->SetParentContainer(GetContainer());
    pageContainer_->SetGUIDefName(L"");
  }
  return pageContainer_.get();
}

void TQRBEdit_PageControl::DoBeginUpdate() {
  if (pages_ || pagesGone_) return;
  // The bound name is not a property here but the comma-separated list of frames.
  frameNames_ = SplitNames(propertyName_);
  pages_ = new QTabWidget(GetPanel());
  pages_->setObjectName(QStringLiteral("EditorPageControl"));
  pages_->setGeometry(0, kEdPageTop, GetPanel()->width(), 100);
  for (std::size_t i = 0; i < frameNames_.size(); ++i) {
    auto* sheet = new TTabSheet([this] {
      // Set before the reset, so that nothing called while the container goes away can create a
      // new one.
      pagesGone_ = true;
      pageContainer_.reset();
    });
    sheet->setObjectName(QString::fromStdWString(frameNames_[i]));
    auto* label = new QLabel(sheet);
    label->move(0, 0);
    label->setText(QString::fromStdWString(
        Platform::FormatW(L"%i <TabSheet TExt> %s", static_cast<int>(i), frameNames_[i].c_str())));
    pages_->addTab(sheet, QString::fromStdWString(frameNames_[i]));
  }
  // Connected only after the tabs are added, since adding the first tab already makes it current
  // and would emit the signal too early. Selecting index 0 again then emits nothing, hence the
  // direct OnPageChange call below.
  QObject::connect(pages_, &QTabWidget::currentChanged, pages_, [this](int) { OnPageChange(); });
  pages_->show();
  if (pages_->count() > 0) pages_->setCurrentIndex(0);
  OnPageChange();
}

QTabWidget* TQRBEdit_PageControl::GetPageControl() const { return pages_.data(); }

void TQRBEdit_PageControl::OnPageChange() {
  if (!pages_ || changing_ || pagesGone_) return;
  changing_ = true;
  // Lowers the flag on every way out, including the early return below; otherwise one failed
  // change would block all later ones.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{changing_};
  QWidget* page = pages_->currentWidget();
  TQRBEditorContainer* container = EnsurePageContainer();
  if (!page || !container) return;
  if (guiFrame_) guiFrame_->SetFocusedEditor(0);
  page->hide();
  page->show();
  container->SetParentControl(page);
  container->SetGUIDefName(page->objectName().toStdWString());
  // Activate reaches only a container that exists, so one created while the editor is already
  // active gets its state here.
  if (active_) container->SetActive(true);
  FitHost();
  // The new page can need another size, so the old layout marks and position are dropped before
  // the frame works out its bounds.
  layoutFlags_ &= ~(kEdDefaultSize | kEdBasePos | kEdFullPos | kEdSorted);
  position_ = TEditorRect();
  if (guiFrame_) guiFrame_->UpdateBounds();
}

// The host takes the larger of content and page in each direction: content 300 wide and 500 high
// on a page of 400 by 200 gives 400 by 500.
void TQRBEdit_PageControl::FitHost() {
  if (!pages_ || !pageContainer_) return;
  QWidget* page = pages_->currentWidget();
  QScrollArea* host = pageContainer_->GetHostFrame();
  if (!page || !host) return;
  const std::int32_t height = std::max(pageContainer_->GetContentHeight(), page->height());
  const std::int32_t width = std::max(pageContainer_->GetContentWidth(), page->width());
  host->setGeometry(0, 0, width, height);
  host->show();
}

void TQRBEdit_PageControl::DoEndUpdate() {
  TQRBEditorBase::DoEndUpdate();
  if (!pages_) return;
  QWidget* panel = GetPanel();
  // The tabs fill the panel below the top offset of 5: a height of 105 leaves 100, and a height of
  // 3 gives 0 instead of a negative value. The host is fitted afterwards because it depends on the
  // page size.
  pages_->setGeometry(0, kEdPageTop, panel->width(), std::max(0, panel->height() - kEdPageTop));
  FitHost();
}

// Replaces the tab texts with the captions defined for the selected object's class. A frame
// without a caption keeps the text it has, at first the frame name.
void TQRBEdit_PageControl::DoUpdate() {
  if (!pages_ || !dataSource_) return;
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(dataSource_->GetFirstSelected());
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  Bo_ns::IQRBXMLDefinitionProvider* definitions = provider ? provider->GetDefinitionSource() : nullptr;
  if (!xml || !definitions) return;
  const std::wstring className = Platform::ToUpper(xml->GetClassDefName(false));
  for (int i = 0; i < pages_->count(); ++i) {
    const std::wstring caption =
        definitions->GetGUIFrameLabel(className, pages_->widget(i)->objectName().toStdWString());
    if (!caption.empty()) pages_->setTabText(i, QString::fromStdWString(caption));
  }
}

// Adds 20 to the content width and 35 to its height: content of 300 by 200 gives 320 by 235, and
// no container gives 20 by 35.
void TQRBEdit_PageControl::ApplyDefaultSize() {
  TQRBEditorContainer* container = pageContainer_.get();
  const std::int32_t width = (container ? container->GetContentWidth() : 0) + 20;
  const std::int32_t height = (container ? container->GetContentHeight() : 0) + 35;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
}

void TQRBEdit_PageControl::Activate() {
  if (pageContainer_) pageContainer_->SetActive(active_);
  TQRBEditorBase::Activate();
}

}  // namespace Qrbobjedit
