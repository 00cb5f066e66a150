// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its five commands.
#include "Unit1.h"

#include "ui_Unit1.h"

#include "Accessibility.h"
#include "ErrorBox.h"
#include "WindowPlacement.h"
#include "window_design.h"
#include "window_text.h"

#include <QDir>
#include <QFont>
#include <QIcon>

#include <algorithm>

namespace {

// The window is designed for "MS Sans Serif", which Linux does not have. Liberation Sans is
// the closest in width, so every caption keeps fitting where it was placed.
void SubstituteDesignFont() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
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

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    SubstituteDesignFont();
    LinkIconResource();
    vridomat::ui::InstallAccessibleControls();
    ui->setupUi(this);
    setWindowIcon(WindowIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    new vridomat::ui::WindowPlacement(this, {vridomat::design::kLeft, vridomat::design::kTop});
    for (QLabel* label : {ui->lblOkrypt, ui->lblKrypt, ui->lblSteg}) {
        label->adjustSize();
    }
    FitStepBox();
    ui->mmoKrypt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A screen reader follows a label to its buddy; the step box's edit line is the spin button
    // that takes the focus, while the box around it is an unnamed frame.
    ui->lblSteg->setBuddy(ui->SpinEdit1->focusProxy());
    ui->mmoOkrypt->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::FitStepBox() {
    // The step box keeps its designed size wherever the style's edit box shows the widest value
    // in it. A style with more padding (Adwaita) would leave no room for the value at all, so
    // there the box grows as little as it must: to the right towards Töm textrutor, then to the
    // left towards its label, and down to the foot of the buttons beside it, keeping clear of
    // them all.
    constexpr int kClearance = 8;
    TSpinEdit* box = ui->SpinEdit1;
    const QSize needed = box->minimumSizeHint();
    QRect place = box->geometry();
    int missing = needed.width() - place.width();
    if (missing > 0) {
        const int toTheRight = std::clamp(
            ui->cmdErase->geometry().left() - kClearance - 1 - place.right(), 0, missing);
        place.setRight(place.right() + toTheRight);
        missing -= toTheRight;
        const int toTheLeft =
            std::clamp(place.left() - kClearance - 1 - ui->lblSteg->geometry().right(), 0, missing);
        place.setLeft(place.left() - toTheLeft);
    }
    if (needed.height() > place.height()) {
        place.setBottom(
            std::min(place.top() + needed.height() - 1, ui->cmdErase->geometry().bottom()));
    }
    box->setGeometry(place);
}

void TForm1::cmdEraseClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] {
        ui->mmoOkrypt->SetText({});
        ui->mmoKrypt->SetText({});
    });
}

void TForm1::cmdAvslutaClick(QObject* /*Sender*/) {
    close();
}

void TForm1::cmdKopieraClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] { ui->mmoKrypt->CopySelection(); });
}

void TForm1::cmdKonverteraClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] {
        const QString source = ui->mmoOkrypt->Text();
        QString result(source.size(), Qt::Uninitialized);
        vridomat::ShiftWindowText(vridomat::AsUnits(source.data(), source.size()),
                                  ui->SpinEdit1->Value(),
                                  reinterpret_cast<char16_t*>(result.data()));
        ui->mmoKrypt->SetText(result);
    });
}

void TForm1::cmdKlistrainClick(QObject* /*Sender*/) {
    vridomat::ui::RunShowingErrors(this, [this] { ui->mmoOkrypt->Paste(); });
}
