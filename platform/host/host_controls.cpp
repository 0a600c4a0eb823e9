// Standard controls as Qt widgets. The model is the truth: the widgets
// show the model's state (SyncControl), and a person's mouse and keys on
// them go to the model as input, whose controls then notify their parents
// exactly as they would without a screen.
#include <QCheckBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_host.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"

namespace win::host::detail {

namespace {

using win::detail::Find;
using win::detail::WindowRecord;

// A static rectangle or frame, in the system colour its style names.
class StaticFrame : public QWidget {
 public:
  StaticFrame(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    DWORD type = static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)) & 0x0F;
    int index = type == SS_BLACKRECT || type == SS_BLACKFRAME ? COLOR_WINDOWFRAME
                : type == SS_GRAYRECT || type == SS_GRAYFRAME ? COLOR_BACKGROUND
                                                              : COLOR_WINDOW;
    COLORREF c = GetSysColor(index);
    QColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
    QPainter p(this);
    if (type >= SS_BLACKFRAME) {
      p.setPen(colour);
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
      p.fillRect(rect(), colour);
    }
  }

 private:
  HWND hwnd_;
};

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  std::string s = name;
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

QString Qt8(const std::string& ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

std::string ModelText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// The "&" of a mnemonic is Qt's as well for buttons; a label shows it
// underlined only with a buddy, so the marks are taken out there.
std::string WithoutMnemonics(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

// A multi-line edit holds CR LF in the model and LF in Qt: positions map.
int QtPosition(const std::string& text, int pos) {
  int crs = 0;
  for (int i = 0; i < pos && i < static_cast<int>(text.size()); ++i)
    if (text[static_cast<size_t>(i)] == '\r') ++crs;
  return pos - crs;
}
int ModelPosition(const std::string& text, int qtPos) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (seen == qtPos) return static_cast<int>(i);
    if (text[i] != '\r') ++seen;
  }
  return static_cast<int>(text.size());
}

// Watches a control's widget: input to the model, focus to the model.
class ControlFilter : public QObject {
 public:
  ControlFilter(HWND hwnd, Kind kind, QObject* parent) : QObject(parent), hwnd_(hwnd), kind_(kind) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    HostWindow* h = Host(hwnd_);
    if (!h || !IsWindow(hwnd_)) return false;
    QWidget* widget = h->widget;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // The program's own accelerators and mnemonics decide.
        event->accept();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return ForwardKey(event);
      case QEvent::InputMethod:
        if (kind_ == Kind::Edit || kind_ == Kind::Multiline) ComposedText(static_cast<QInputMethodEvent*>(event));
        return false;
      case QEvent::Wheel:
        // Windows' combo boxes have no wheel to turn their selection.
        return kind_ == Kind::ComboBox;
      case QEvent::FocusIn:
        if (!h->syncing && GetFocus() != hwnd_ && !(kind_ == Kind::ComboBox && GetParent(GetFocus()) == hwnd_)) {
          SetFocus(hwnd_);
          Wake();
        }
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return Mouse(h, widget, object, static_cast<QMouseEvent*>(event));
      default: return false;
    }
  }

 private:
  bool Mouse(HostWindow* h, QWidget* widget, QObject* object, QMouseEvent* e) {
    switch (kind_) {
      case Kind::Edit:
      case Kind::Multiline:
        // Qt places the caret where the person clicked; the model's
        // selection follows (EM_SETSEL, which notifies nobody).
        if (e->type() == QEvent::MouseButtonPress && GetFocus() != hwnd_) SetFocus(hwnd_);
        QMetaObject::invokeMethod(widget, [hwnd = hwnd_] { SelectionToModel(hwnd); }, Qt::QueuedConnection);
        return false;
      case Kind::ListBox: {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
          return e->type() != QEvent::MouseMove;
        auto* list = static_cast<QListWidget*>(widget);
        QPoint at = e->position().toPoint();
        if (object != list->viewport()) at = list->viewport()->mapFrom(static_cast<QWidget*>(object), at);
        QListWidgetItem* item = list->itemAt(at);
        if (!item) return true;
        ClickListRowInModel(hwnd_, list->row(item));
        Wake();
        return true;
      }
      default:
        (void)h;
        if (object != widget) return false;
        ForwardMouse(hwnd_, widget, e, false);
        return true;
    }
  }

  // Text an input method composed: what it commits is typed into the
  // model, character by character as from keys, and comes back to the
  // widget as the model's text; the widget itself only shows what is
  // still being composed.
  void ComposedText(QInputMethodEvent* e) {
    QString committed = e->commitString();
    if (!committed.isEmpty() || e->replacementLength() != 0) e->setCommitString(QString());
    if (!committed.isEmpty()) {
      FeedTypedText(committed);
      Wake();
    }
    // Should the widget have changed its text on its own (a selection
    // taken away as composing began), the model's comes back.
    QMetaObject::invokeMethod(parent(), [hwnd = hwnd_] { ModelTextBack(hwnd); }, Qt::QueuedConnection);
  }

  HWND hwnd_;
  Kind kind_;

 public:
  static void ModelTextBack(HWND hwnd) {
    HostWindow* h = Host(hwnd);
    if (!h || !IsWindow(hwnd)) return;
    std::string text = ModelText(hwnd);
    QString shown;
    if (auto* line = qobject_cast<QLineEdit*>(h->widget)) {
      shown = line->text();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(h->widget)) {
      shown = edit->toPlainText();
      std::string lf;
      for (char c : text)
        if (c != '\r') lf += c;
      text = lf;
    } else {
      return;
    }
    if (shown != Qt8(text)) SyncControl(h);
  }

  static void SelectionToModel(HWND hwnd) {
    HostWindow* h = Host(hwnd);
    if (!h || h->syncing || !IsWindow(hwnd)) return;
    int start = 0, end = 0;
    if (auto* line = qobject_cast<QLineEdit*>(h->widget)) {
      if (line->hasSelectedText()) {
        start = line->selectionStart();
        end = start + static_cast<int>(line->selectedText().size());
      } else {
        start = end = line->cursorPosition();
      }
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(h->widget)) {
      std::string model = ModelText(hwnd);
      QTextCursor c = text->textCursor();
      start = ModelPosition(model, c.selectionStart());
      end = ModelPosition(model, c.selectionEnd());
    } else {
      return;
    }
    ++h->syncing;
    SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
    --h->syncing;
  }
};

}  // namespace

void WatchControl(QWidget* widget, HWND hwnd, Kind kind) {
  auto* filter = new ControlFilter(hwnd, kind, widget);
  widget->installEventFilter(filter);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->installEventFilter(filter);
  widget->setFocusPolicy(kind == Kind::Label || kind == Kind::GroupBox || kind == Kind::StaticFrame ? Qt::NoFocus
                                                                                             : Qt::ClickFocus);
}

QWidget* MakeControl(HWND hwnd, QWidget* parent, Kind* kind) {
  WindowRecord* w = Find(hwnd);
  if (!w) return nullptr;
  std::string cls = ClassOf(hwnd);
  std::string parentClass = ClassOf(w->parent);
  DWORD style = w->style;
  QWidget* widget = nullptr;
  if (cls == "scrollbar") return MakeScrollBarControl(hwnd, parent, kind);
  if (cls == "button") {
    switch (style & 0x0F) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: widget = new QPushButton(parent); *kind = Kind::Button; break;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE: widget = new QCheckBox(parent); *kind = Kind::CheckBox; break;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(parent);
        // Exclusivity is the model's: each radio button shows its own check.
        radio->setAutoExclusive(false);
        widget = radio;
        *kind = Kind::Radio;
        break;
      }
      case BS_GROUPBOX: widget = new QGroupBox(parent); *kind = Kind::GroupBox; break;
      default: return nullptr;
    }
  } else if (cls == "combobox") {
    return MakeComboControl(hwnd, parent, kind);
  } else if (cls == "edit") {
    if (style & ES_MULTILINE) {
      auto* text = new QPlainTextEdit(parent);
      text->setFrameStyle(style & WS_BORDER ? QFrame::Box : QFrame::NoFrame);
      widget = text;
      *kind = Kind::Multiline;
    } else {
      auto* line = new QLineEdit(parent);
      // A combo box's edit is framed as its field.
      line->setFrame((style & WS_BORDER) != 0 || parentClass == "combobox");
      if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
      if (style & ES_CENTER) line->setAlignment(Qt::AlignHCenter);
      if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight);
      widget = line;
      *kind = Kind::Edit;
    }
  } else if (cls == "listbox" && parentClass != "combobox") {
    return MakeListControl(hwnd, parent, kind);
  } else if (cls == "static") {
    DWORD type = style & 0x0F;
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
      widget = new StaticFrame(hwnd, parent);
      *kind = Kind::StaticFrame;
      WatchControl(widget, hwnd, *kind);
      return widget;
    }
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
      return nullptr;
    auto* label = new QLabel(parent);
    label->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
    label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    widget = label;
    *kind = Kind::Label;
  } else {
    return nullptr;
  }
  WatchControl(widget, hwnd, *kind);
  return widget;
}

// The control's font (WM_GETFONT; the system font when it has none), as
// the drawing layer draws it: the control was sized for it. A combo box's
// popup list follows its combo box's font.
static void ShowModelFont(HostWindow* h) {
  if (h->kind == Kind::ScrollBar) return;
  HWND hwnd = h->hwnd;
  QFont font = gdi_host::HostFont(static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  // The program's procedure answered: the window may be gone.
  if (!IsWindow(hwnd) || Host(hwnd) != h) return;
  if (h->widget->font() != font) h->widget->setFont(font);
}

void ShowModelFonts(HWND top) {
  WindowRecord* w = Find(top);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (HostWindow* h = Host(child); h && h->kind != Kind::Frame && h->kind != Kind::Surface) ShowModelFont(h);
    ShowModelFonts(child);
  }
}

void SyncControl(HostWindow* h) {
  HWND hwnd = h->hwnd;
  WindowRecord* w = Find(hwnd);
  if (!w || !h->widget) return;
  ++h->syncing;
  ShowModelFont(h);
  std::string text = ModelText(hwnd);
  switch (h->kind) {
    case Kind::Button: {
      auto* b = static_cast<QPushButton*>(h->widget.data());
      b->setText(Qt8(text));
      b->setDefault((w->style & 0x0F) == BS_DEFPUSHBUTTON);
      b->setDown(SendMessage(hwnd, BM_GETSTATE, 0, 0) & 0x0004);
      break;
    }
    case Kind::CheckBox: {
      auto* b = static_cast<QCheckBox*>(h->widget.data());
      b->setText(Qt8(text));
      DWORD type = w->style & 0x0F;
      b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      LRESULT check = SendMessage(hwnd, BM_GETCHECK, 0, 0);
      b->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
      break;
    }
    case Kind::Radio: {
      auto* b = static_cast<QRadioButton*>(h->widget.data());
      b->setText(Qt8(text));
      b->setChecked(SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0);
      break;
    }
    case Kind::GroupBox: static_cast<QGroupBox*>(h->widget.data())->setTitle(Qt8(text)); break;
    case Kind::Label:
      static_cast<QLabel*>(h->widget.data())->setText(Qt8(w->style & SS_NOPREFIX ? text : WithoutMnemonics(text)));
      break;
    case Kind::Edit: {
      auto* line = static_cast<QLineEdit*>(h->widget.data());
      QString shown = Qt8(text);
      if (line->text() != shown) line->setText(shown);
      line->setReadOnly((w->style & ES_READONLY) != 0);
      DWORD sel = static_cast<DWORD>(SendMessage(hwnd, EM_GETSEL, 0, 0));
      int start = LOWORD(sel), end = HIWORD(sel);
      if (start == end) line->setCursorPosition(start);
      else line->setSelection(start, end - start);
      break;
    }
    case Kind::Multiline: {
      auto* edit = static_cast<QPlainTextEdit*>(h->widget.data());
      std::string lf;
      for (char c : text)
        if (c != '\r') lf += c;
      QString shown = Qt8(lf);
      if (edit->toPlainText() != shown) edit->setPlainText(shown);
      edit->setReadOnly((w->style & ES_READONLY) != 0);
      DWORD sel = static_cast<DWORD>(SendMessage(hwnd, EM_GETSEL, 0, 0));
      QTextCursor c = edit->textCursor();
      c.setPosition(QtPosition(text, LOWORD(sel)));
      c.setPosition(QtPosition(text, HIWORD(sel)), QTextCursor::KeepAnchor);
      edit->setTextCursor(c);
      break;
    }
    case Kind::ListBox: SyncListControl(h); break;
    case Kind::ComboBox: SyncComboControl(h); break;
    case Kind::ScrollBar: SyncScrollBar(h); break;
    default: break;
  }
  --h->syncing;
}

}  // namespace win::host::detail
