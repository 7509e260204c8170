#include "setup/SetupDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include "setup/AboutBox.h"
#include "setup/Installation.h"
#include "setup/MessageDialog.h"

namespace tavu::setup {

namespace {

const QString START = QStringLiteral("Start Installation");

QString welcomeText() {
  return QStringLiteral(
             "Welcome to Norvane(R) TAVU(TM) Viewer installation. \n---\n"
             " To install TAVU(TM) Viewer, read the License, accept it \n and press \"%1\" button")
      .arg(START);
}

// A read-only text of the dialog, centred, that the focus passes by.
QTextEdit* centredDisplay(QWidget* parent) {
  auto* display = new QTextEdit(parent);
  display->setReadOnly(true);
  display->setFocusPolicy(Qt::NoFocus);
  display->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  return display;
}

}  // namespace

SetupDialog::SetupDialog(InstallFolders folders, SetupLog& log)
    : folders_(std::move(folders)),
      log_(log),
      welcome_(centredDisplay(this)),
      terms_(new QPlainTextEdit(this)),
      progress_(centredDisplay(this)),
      accept_(new QCheckBox(QStringLiteral("I accept license terms"), this)),
      start_(new QPushButton(START, this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
  setWindowTitle(QStringLiteral("TAVU installation"));
  setWindowIcon(QIcon(QStringLiteral(":/setup/TavuViewer_icon.png")));
  buildLayout();
  auto* about = new QAction(QStringLiteral("&About svg_setup..."), this);
  connect(about, &QAction::triggered, this, &SetupDialog::showAboutBox);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  welcome_->setPlainText(welcomeText());
  welcome_->moveCursor(QTextCursor::Start);
  // The licence is for reading: Tab leaves it for the acceptance box.
  terms_->setReadOnly(true);
  terms_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  terms_->setTabChangesFocus(true);
  start_->setDefault(true);
  start_->setEnabled(false);
  connect(accept_, &QCheckBox::toggled, this, &SetupDialog::updateStartButton);
  connect(start_, &QPushButton::clicked, this, &SetupDialog::startInstallation);
  connect(exit_, &QPushButton::clicked, this, &SetupDialog::reject);
  setTabOrder(terms_, accept_);
  setTabOrder(accept_, start_);
  setTabOrder(start_, exit_);
}

SetupDialog::~SetupDialog() {
  if (thread_) thread_->wait();
}

void SetupDialog::buildLayout() {
  auto* picture = new QLabel(this);
  picture->setPixmap(windowIcon().pixmap(160, 160));
  picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture->setFixedWidth(180);
  auto* column = new QVBoxLayout;
  welcome_->setFixedHeight(70);
  column->addWidget(welcome_);
  column->addWidget(terms_, 1);
  progress_->setFixedHeight(48);
  column->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(accept_);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(exit_);
  column->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picture);
  layout->addLayout(column, 1);
  resize(720, 480);
}

bool SetupDialog::loadLicense() {
  const QString path = folders_.licenseFile();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    MessageDialog(QStringLiteral("TAVU Licence file not found! \n\n %1 \n\n Setup will exit.").arg(path), this).exec();
    return false;
  }
  terms_->setPlainText(QString::fromUtf8(file.readAll()));
  terms_->moveCursor(QTextCursor::Start);
  return true;
}

void SetupDialog::showAboutBox() { AboutBox(this).exec(); }

// Enabled exactly while the terms are accepted, and never twice.
void SetupDialog::updateStartButton() { start_->setEnabled(accept_->isChecked() && !installing_); }

void SetupDialog::startInstallation() {
  if (installing_ || !accept_->isChecked()) return;
  installing_ = true;
  updateStartButton();
  exit_->setEnabled(false);
  installation_ = std::make_unique<Installation>(folders_, *this, log_);
  thread_.reset(QThread::create([this] { installation_->run(); }));
  thread_->start();
}

void SetupDialog::setProgress(const QString& text) {
  QMetaObject::invokeMethod(
      this, [this, text] { progress_->setPlainText(text); }, Qt::QueuedConnection);
}

void SetupDialog::showMessage(const QString& text) {
  QMetaObject::invokeMethod(
      this, [this, &text] { MessageDialog(text, this).exec(); }, Qt::BlockingQueuedConnection);
}

void SetupDialog::enableStart() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        installing_ = false;
        updateStartButton();
      },
      Qt::QueuedConnection);
}

bool SetupDialog::openPage(const QUrl& page) {
  bool opened = false;
  QMetaObject::invokeMethod(
      this, [&page] { return QDesktopServices::openUrl(page); }, Qt::BlockingQueuedConnection, &opened);
  return opened;
}

void SetupDialog::finish(int status) {
  QMetaObject::invokeMethod(
      this, [this, status] { done(status); }, Qt::QueuedConnection);
}

void SetupDialog::reject() {
  if (!installing_) done(EXIT_STATUS);
}

}  // namespace tavu::setup
