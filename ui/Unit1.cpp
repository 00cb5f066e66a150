// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls made from the design, and Qt's events handed to the form model.
#include "Unit1.h"

#include "Accessibility.h"
#include "Announcement.h"
#include "ErrorBox.h"
#include "TButton.h"
#include "TMemo.h"
#include "TSpinEdit.h"
#include "WindowPlacement.h"
#include "window_design.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <vector>

namespace {

namespace design = vridomat::design;
using vridomat::Id;

// The window is designed for "MS Sans Serif", which Linux does not have. Liberation Sans is
// the closest in width, so every caption keeps fitting where it was placed. What it lacks comes
// from Symbola first, which draws the pictures of control characters as their names in a box
// ("ESC"): the system's fallback, FreeFont, draws them as faint specks at this size, ␀, ␛ and ␡
// alike.
void SubstituteDesignFont() {
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Symbola"});
}

QString FromUnits(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QFont DesignFont(bool bold) {
    QFont font;
    font.setFamilies({Latin1(design::kFontFamily)});
    font.setPointSize(design::kFontPoints);
    font.setBold(bold);
    return font;
}

// A key as the model knows it; `text` keeps what it types alive for the model's call.
vridomat::KeyPress KeyPressOf(const QKeyEvent* event, QString& text) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    vridomat::KeyPress key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.key = vridomat::Key::Enter;
        break;
    case Qt::Key_Escape:
        key.key = vridomat::Key::Escape;
        break;
    case Qt::Key_Up:
        key.key = vridomat::Key::Up;
        break;
    case Qt::Key_Down:
        key.key = vridomat::Key::Down;
        break;
    default:
        break;
    }
    key.alt = (mods & Qt::AltModifier) != 0;
    key.ctrl = (mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    text = key.key == vridomat::Key::Other ? event->text() : QString();
    // A letter key names its letter whatever Alt or Shift make it type, as Qt's accelerators do.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && !key.ctrl) {
        text = QChar(u'a' + (event->key() - Qt::Key_A));
    }
    key.text = {reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size())};
    // The user's decimal separator, not the program's: the window is Swedish whatever the user's
    // locale, the keyboard habits are the user's.
    const QString separator = QLocale::system().decimalPoint();
    key.decimalSeparator = separator.size() == 1 ? separator.front().unicode() : 0;
    return key;
}

} // namespace

// The icon's resource lives in this static library; nothing else refers to it, so without this
// call the linker leaves it out and the window has no icon. Qt's macro must be used outside any
// namespace.
static void LinkIconResource() {
    Q_INIT_RESOURCE(vridomat);
}

namespace {

// The icon at every size it is drawn in, so that a task switcher or a dock at a high dpi shows
// it sharp instead of the 32 × 32 one blown up.
QIcon WindowIcon() {
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& file : icons.entryList(QDir::Files)) {
        icon.addFile(icons.filePath(file));
    }
    return icon;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), model_(*this, {u"\n"}), beep_(&QApplication::beep) {
    SubstituteDesignFont();
    LinkIconResource();
    vridomat::ui::InstallAccessibleControls();
    MakeControls();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    new vridomat::ui::WindowPlacement(this, {design::kLeft, design::kTop});
    FitStepBox();
    repeat_.setSingleShot(true);
    connect(&repeat_, &QTimer::timeout, this, [this] { model_.RepeatTimerFired(); });
    mmoOkrypt_->setFocus();
}

TForm1::~TForm1() = default;

// The controls of the design in its order (which screen readers list them in), each at its
// place in its font, with its caption; the boxes named by their labels, the focus in the
// design's Tab order.
void TForm1::MakeControls() {
    setObjectName("Form1");
    setWindowTitle(FromUnits(design::kTitle));
    setWindowIcon(WindowIcon());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(DesignFont(true));
    resize(design::kClientWidth, design::kClientHeight);

    QHash<Id, QWidget*> made;
    for (const design::Control& control : design::kControls) {
        const QString caption = FromUnits(control.caption);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case design::Kind::Label:
            widget = new QLabel(caption, this);
            break;
        case design::Kind::Memo: {
            auto* memo = new TMemo(this);
            memo->Bind(&model_, control.id);
            memo->setReadOnly(control.readOnly);
            if (control.readOnly) {
                memo->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
            }
            memo->setAccessibleName(caption);
            (control.id == Id::mmoOkrypt ? mmoOkrypt_ : mmoKrypt_) = memo;
            keyTakers_.insert(memo, control.id);
            widget = memo;
            break;
        }
        case design::Kind::Button: {
            auto* button = new TButton(this);
            button->setText(caption);
            connect(button, &TButton::OnClick, this, [this, id = control.id] { model_.Press(id); });
            keyTakers_.insert(button, control.id);
            widget = button;
            break;
        }
        case design::Kind::StepBox:
            SpinEdit1_ = new TSpinEdit(this);
            SpinEdit1_->Bind(&model_);
            SpinEdit1_->setAccessibleName(caption);
            keyTakers_.insert(SpinEdit1_->focusProxy(), control.id);
            widget = SpinEdit1_;
            break;
        }
        widget->setObjectName(Latin1(control.name));
        widget->setGeometry(control.left, control.top, control.width, control.height);
        if (!control.bold) {
            widget->setFont(DesignFont(false));
        }
        made.insert(control.id, widget);
    }
    for (const design::Control& control : design::kControls) {
        if (control.kind == design::Kind::Label) {
            auto* label = static_cast<QLabel*>(made.value(control.id));
            label->adjustSize();
            // A screen reader follows a label to its box: the step box's edit line is the spin
            // button that takes the focus, while the box around it is an unnamed frame.
            QWidget* box = made.value(control.names);
            label->setBuddy(box->focusProxy() != nullptr ? box->focusProxy() : box);
        }
    }
    std::vector<const design::Control*> focusable;
    for (const design::Control& control : design::kControls) {
        if (control.tabOrder >= 0) {
            focusable.push_back(&control);
        }
    }
    std::sort(focusable.begin(), focusable.end(),
              [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < focusable.size(); ++i) {
        setTabOrder(made.value(focusable[i - 1]->id), made.value(focusable[i]->id));
    }
    for (QObject* taker : keyTakers_.keys()) {
        taker->installEventFilter(this);
    }
}

void TForm1::FitStepBox() {
    // The step box keeps its designed size wherever the style's edit box shows the widest value
    // in it. A style with more padding (Adwaita) would leave no room for the value at all, so
    // there the box grows as little as it must: to the right towards Töm textrutor, then to the
    // left towards its label, and down to the foot of the buttons beside it, keeping clear of
    // them all.
    constexpr int kClearance = 8;
    TSpinEdit* box = SpinEdit1_;
    const QSize needed = box->minimumSizeHint();
    QRect place = box->geometry();
    int missing = needed.width() - place.width();
    if (missing > 0) {
        const int toTheRight = std::clamp(findChild<QWidget*>("cmdErase")->geometry().left() -
                                              kClearance - 1 - place.right(),
                                          0, missing);
        place.setRight(place.right() + toTheRight);
        missing -= toTheRight;
        const int toTheLeft = std::clamp(place.left() - kClearance - 1 -
                                             findChild<QWidget*>("lblSteg")->geometry().right(),
                                         0, missing);
        place.setLeft(place.left() - toTheLeft);
    }
    if (needed.height() > place.height()) {
        place.setBottom(std::min(place.top() + needed.height() - 1,
                                 findChild<QWidget*>("cmdErase")->geometry().bottom()));
    }
    box->setGeometry(place);
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Another window taking over ends an arrow's press: its release would come to that window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        model_.ArrowCancelled();
    }
}

void TForm1::SetBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const auto taker = keyTakers_.constFind(watched);
    if (taker == keyTakers_.constEnd() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return false;
    }
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QString text;
    const vridomat::KeyPress key = KeyPressOf(keyEvent, text);
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt would give an Alt+letter to its own accelerators before the control sees it; a key
        // the model takes goes to the control, and so to the model, instead.
        // A key that would only be swallowed is left to the accelerators, which also know a
        // button's letter on another keyboard layout.
        const vridomat::KeyAction::Kind action = vridomat::RouteKey(*taker, key).kind;
        if (action != vridomat::KeyAction::Pass && action != vridomat::KeyAction::Swallow) {
            event->accept();
            return true;
        }
        return false;
    }
    return model_.KeyPressed(*taker, key);
}

void TForm1::cmdEraseClick(QObject* /*Sender*/) {
    model_.cmdEraseClick();
}

void TForm1::cmdAvslutaClick(QObject* /*Sender*/) {
    model_.cmdAvslutaClick();
}

void TForm1::cmdKopieraClick(QObject* /*Sender*/) {
    model_.cmdKopieraClick();
}

void TForm1::cmdKonverteraClick(QObject* /*Sender*/) {
    model_.cmdKonverteraClick();
}

void TForm1::cmdKlistrainClick(QObject* /*Sender*/) {
    model_.cmdKlistrainClick();
}

TMemo* TForm1::Memo(Id box) const {
    return box == Id::mmoOkrypt ? mmoOkrypt_ : mmoKrypt_;
}

std::u16string TForm1::Text(Id box) {
    if (box == Id::SpinEdit1) {
        return SpinEdit1_->Text().toStdU16String();
    }
    return Memo(box)->OwnText().toStdU16String();
}

void TForm1::SetText(Id box, std::u16string_view shown) {
    if (box == Id::SpinEdit1) {
        SpinEdit1_->Show(FromUnits(shown));
        return;
    }
    Memo(box)->Show(shown);
}

bool TForm1::EditedSinceSet(Id box) {
    return Memo(box)->EditedSinceShown();
}

vridomat::Selection TForm1::SelectionOf(Id box) {
    return Memo(box)->SelectionShown();
}

void TForm1::SelectAll(Id /*box*/) {
    SpinEdit1_->SelectAll();
}

void TForm1::Focus(Id /*control*/) {
    SpinEdit1_->FocusByMouse();
}

void TForm1::PutOnClipboard(std::u16string_view text) {
    QApplication::clipboard()->setText(FromUnits(text));
}

bool TForm1::PasteAtCaret(Id box) {
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (clipboard == nullptr || !clipboard->hasText()) {
        return false;
    }
    Memo(box)->paste();
    return true;
}

void TForm1::Announce(std::u16string_view message) {
    vridomat::ui::Announce(message);
}

void TForm1::Beep() {
    beep_();
}

void TForm1::Close() {
    close();
}

void TForm1::ShowError(std::u16string_view title, std::u16string_view message) {
    vridomat::ui::ShowErrorBox(this, FromUnits(title), FromUnits(message));
}

void TForm1::StartRepeatTimer(int milliseconds) {
    repeat_.start(milliseconds);
}

void TForm1::StopRepeatTimer() {
    repeat_.stop();
}
