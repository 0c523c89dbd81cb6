#pragma once
// TSplashScreenForm: the window that stands on top while the program starts, with its picture,
// version, variant and the start-up tasks in its progress monitor tree.
#include <QWidget>

class QLabel;

namespace Mixplan {

class TProgressMonTreeFrm;

class TSplashScreenForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashScreenForm(QWidget* owner = nullptr);
  ~TSplashScreenForm() override;

  void FormShow();
  void FormDeactivate();
  TProgressMonTreeFrm* ProgMon() const { return progMon_; }
  // Whether the picture was loaded.
  bool HasPicture() const;
  // The resource of the picture.
  static const char* PictureResource();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* picture_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* dbgInfo_ = nullptr;
  QLabel* appVariant_ = nullptr;
  TProgressMonTreeFrm* progMon_ = nullptr;
  bool monitorInstalled_ = false;
};

}  // namespace Mixplan
