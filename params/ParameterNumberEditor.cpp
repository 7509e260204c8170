#include "params/ParameterNumberEditor.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include "params/DecimalText.h"
#include "params/ParameterBasic.h"
#include "params/ScrollableTextField.h"
#include "speechui/Guarded.h"
#include "util/ButtonBitmap.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

struct ArrowPictures {
  QIcon upPressed, upReleased, downPressed, downReleased;
};

// Loaded once for every numeric editor.
const ArrowPictures& arrowPictures() {
  static const ArrowPictures pictures{
      QIcon(ParameterNumberEditor::imagesRoot + "arrow_up_pressed.png"),
      QIcon(ParameterNumberEditor::imagesRoot + "arrow_up_released.png"),
      QIcon(ParameterNumberEditor::imagesRoot + "arrow_down_pressed.png"),
      QIcon(ParameterNumberEditor::imagesRoot + "arrow_down_released.png"),
  };
  return pictures;
}

}  // namespace

// One per arrow button: a press steps at once and, where the editor
// repeats, again after firstDelay and then every repeatDelay while the
// button is held. The repeat ends with the release, when the button is
// hidden (its editor or dialog hidden or closed), when its window loses the
// activation or the mouse grab, and at a tick that finds the mouse button
// up: a lost release never runs a value to its limit.
class ParameterNumberEditor::ButtonMouseListener : public QObject {
 public:
  static constexpr int firstDelay = 300, repeatDelay = 100;

  ButtonMouseListener(ParameterNumberEditor& editor, int sign, QObject* parent)
      : QObject(parent), editor(editor), sign(sign), repeater(new QTimer(this)) {
    repeater->setSingleShot(true);
    repeater->setTimerType(Qt::PreciseTimer);
    connect(repeater, &QTimer::timeout, this, [this] { guarded([this] { repeat(); }); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    guarded([&] { handle(event); });
    return false;
  }

 private:
  void handle(QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
          press(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        break;
      case QEvent::MouseMove:
        if (pressed) drag(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::Hide:
      case QEvent::WindowDeactivate:
      case QEvent::UngrabMouse:
        end();
        break;
      default:
        break;
    }
  }

  void press(int y) {
    end();
    if (!editor.commitText()) return;
    pressed = true;
    mouseDownY = y;
    isReallyDragging = false;
    editor.doIncrement(sign);
    if (editor.repeats()) repeater->start(firstDelay);
  }

  void repeat() {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      end();
      return;
    }
    editor.doIncrement(sign);
    repeater->start(repeatDelay);
  }

  void drag(int y) {
    if (!isReallyDragging) {
      if (std::abs(y - mouseDownY) < dragCutoff) return;
      isReallyDragging = true;
      repeater->stop();
      editor.startDrag();
    }
    editor.dragBy(mouseDownY - y);
  }

  void end() {
    repeater->stop();
    pressed = false;
    isReallyDragging = false;
  }

  ParameterNumberEditor& editor;
  const int sign;
  QTimer* repeater;
  bool pressed = false;
  int mouseDownY = 0;
  bool isReallyDragging = false;
};

ParameterNumberEditor::ParameterNumberEditor(ParameterBasic& parameter, bool integerMode, QWidget* parent)
    : QWidget(parent),
      parameter(parameter),
      textField(new ScrollableTextField(parameter.getValue(), parameter.getDescriptionKey(), integerMode, this)),
      buttonUp(makeArrow(+1)),
      buttonDown(makeArrow(-1)) {
  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(buttonUp);
  arrows->addWidget(buttonDown);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(textField, 1);
  layout->addLayout(arrows);
  textField->addValueChangedListener(this);
  setFocusProxy(textField);
}

ParameterNumberEditor::~ParameterNumberEditor() { textField->removeValueChangedListener(this); }

ButtonBitmap* ParameterNumberEditor::makeArrow(int sign) {
  const ArrowPictures& pictures = arrowPictures();
  auto* button = sign > 0 ? new ButtonBitmap(pictures.upPressed, pictures.upReleased, QString(), nullptr, {}, this)
                          : new ButtonBitmap(pictures.downPressed, pictures.downReleased, QString(), nullptr, {}, this);
  button->installEventFilter(new ButtonMouseListener(*this, sign, button));
  return button;
}

void ParameterNumberEditor::setValue(const QString& text) { textField->setText(text); }

QString ParameterNumberEditor::getValue() const { return textField->text(); }

bool ParameterNumberEditor::holdsValidText() const {
  return decimal_text::toFiniteDouble(textField->text()).has_value();
}

void ParameterNumberEditor::valueChanged(const QVariant&) {
  if (commitText()) informListeners();
}

void ParameterNumberEditor::updateEditor() { textField->setText(parameter.getValue()); }

bool ParameterNumberEditor::commitText() {
  const QString text = textField->text();
  if (!decimal_text::toFiniteDouble(text)) {
    out().println(parameter.getName() + ": not a number: " + text);
    return false;
  }
  parameter.setValue(text);
  updateEditor();
  return true;
}

void ParameterNumberEditor::informListeners() {
  valueListeners.inform(QVariant::fromValue<ParameterField*>(this));
}

}  // namespace tavu
